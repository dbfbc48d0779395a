#pragma once

// Files for the preference store's tests: a temporary folder, a file's bytes, a checked
// open, child processes killed or on a full disk, and the two
// stores as backends of typed tests.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <type_traits>

#include "TestFiles.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/SqlitePreferenceStore.h"

// A fresh folder under the test temp dir, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        std::string pattern =
            (std::filesystem::path(testing::TempDir()) / "prefs-test-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            ADD_FAILURE() << "mkdtemp failed for " << pattern;
        path_ = pattern;
    }
    ~TempFolder() {
        namespace fs = std::filesystem;
        std::error_code ignored;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// Opens the store at path, expecting a clean open.
inline std::unique_ptr<eng::SqlitePreferenceStore> OpenStore(const std::string& path) {
    std::string message;
    auto store = eng::SqlitePreferenceStore::Open(path, &message);
    EXPECT_NE(store, nullptr) << message;
    EXPECT_EQ(message, "") << "a clean open reports nothing";
    return store;
}

// What a child process said on stderr and how it ended (waitpid's status).
struct ChildOutcome {
    int status = -1;
    std::string output;
};

// Runs body in a forked child with its stderr captured, and waits for it; body's result is
// the child's exit status (4 when it throws). A write past the file size limit fails there
// instead of killing it, so LimitFileSize plays a full disk.
inline ChildOutcome RunInChild(const std::function<int()>& body) {
    ChildOutcome outcome;
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return outcome;
    const pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        dup2(pipeFds[1], STDERR_FILENO);
        signal(SIGXFSZ, SIG_IGN);
        int status = 4;
        try {
            status = body();
        } catch (...) {
        }
        _exit(status);
    }
    close(pipeFds[1]);
    char buffer[4096];
    ssize_t got;
    while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR)) {
        if (got > 0)
            outcome.output.append(buffer, static_cast<std::size_t>(got));
    }
    close(pipeFds[0]);
    if (child < 0 || waitpid(child, &outcome.status, 0) != child)
        outcome.status = -1;
    return outcome;
}

// In a child of RunInChild: no file may grow beyond this many bytes.
inline bool LimitFileSize(rlim_t bytes) {
    const rlimit limit{bytes, bytes};
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

// Runs body in a forked child until it calls ready(), then kills the child with SIGKILL:
// ready() tells the parent and waits there to be killed. Only the store and async-signal-
// safe calls belong in body; never gtest. False (with a failure) when the child did not get
// to ready() within a minute or did not die of the kill.
inline bool KillWhenReady(const std::function<void(const std::function<void()>& ready)>& body) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return false;
    const pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        const int out = pipeFds[1];
        body([out] {
            const char marker = 'R';
            if (write(out, &marker, 1) != 1)
                _exit(3);
            for (;;)
                pause();
        });
        _exit(2);  // body returned without being ready
    }
    close(pipeFds[1]);
    pollfd p{pipeFds[0], POLLIN, 0};
    int polled;
    do {
        polled = poll(&p, 1, 60000);
    } while (polled < 0 && errno == EINTR);
    char marker = 0;
    const bool ready = polled == 1 && read(pipeFds[0], &marker, 1) == 1 && marker == 'R';
    close(pipeFds[0]);
    EXPECT_TRUE(ready) << "the child did not get ready";
    if (child < 0)
        return false;
    kill(child, SIGKILL);
    int status = 0;
    const bool killed =
        waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    EXPECT_TRUE(killed) << "status " << status;
    return ready && killed;
}

// The stores for typed tests. Reopen() is a no-op for the memory store and a close and open
// of the same file for the SQLite store, so every check also runs on what was read back.
struct MemoryBackend {
    std::unique_ptr<eng::PreferenceStore> store = std::make_unique<eng::MemoryPreferenceStore>();
    void Reopen() {}
};

struct SqliteBackend {
    TempFolder folder;
    std::string path = folder.File("prefs.sqlite");
    std::unique_ptr<eng::PreferenceStore> store = OpenStore(path);
    void Reopen() {
        store.reset();
        store = OpenStore(path);
    }
};

struct BackendNames {
    template <typename T>
    static std::string GetName(int) {
        return std::is_same_v<T, MemoryBackend> ? "Memory" : "Sqlite";
    }
};
