/*
 * Starts one child process for each accepted address and keeps it in a list until its exit status
 * is collected. Open first reaps finished children, then checks the address and spawns the
 * program. Reap and WaitAll share Collect and differ only in whether it blocks. Refusals, failed
 * starts and bad exits end in Failed, which logs before it notifies.
 */
#include "platform/services/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/core/Log.h"

extern char** environ;

namespace eng {
namespace {
// `prefix` must be in lower case, since only the characters of `s` are lowered.
bool StartsWithNoCase(const std::string& s, const char* prefix) {
    const size_t n = std::strlen(prefix);
    if (s.size() < n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i])
            return false;
    }
    return true;
}
}  // namespace

UrlOpener::~UrlOpener() {
    // Whoever listened may be gone by now.
    onFailed = nullptr;
    // Does not block: an opener that is still running is left to itself.
    Reap();
}

bool UrlOpener::IsAllowed(const std::string& url) {
    size_t rest = 0;
    if (StartsWithNoCase(url, "https://"))
        rest = 8;
    else if (StartsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    if (rest >= url.size() || url[rest] == '/')
        return false;  // no host
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

bool UrlOpener::Open(const std::string& url) {
    Reap();
    if (!IsAllowed(url)) {
        Failed(url, "Refused to open the address \"" + url + "\": only http and https");
        return false;
    }
    // The argument list takes pointers to non-const char, so it needs writable copies that live
    // through the call.
    std::string program = program_;
    std::string address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    // The error number is the return value, not errno, hence strerror(rc) below.
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Failed(url, "Could not open the address \"" + url + "\": " + program_ +
                        " failed to start (" + std::strerror(rc) + ")");
        return false;
    }
    children_.push_back({pid, url});
    return true;
}

void UrlOpener::Reap() {
    Collect(false);
}

void UrlOpener::WaitAll() {
    Collect(true);
}

void UrlOpener::Collect(bool wait) {
    std::vector<std::string> failed;
    std::erase_if(children_, [&](const Child& child) {
        int status = 0;
        // With WNOHANG a result of 0 means the child is still running, and its entry stays.
        const pid_t r = waitpid(child.pid, &status, wait ? 0 : WNOHANG);
        // An opener killed by a signal counts as failed, like one with a non-zero exit code.
        if (r == child.pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
            failed.push_back(child.url);
        return r == child.pid || r < 0;
    });
    // Reported once the list is settled, so a report may open another address.
    for (const std::string& url : failed)
        Failed(url, "Could not open the address \"" + url + "\": " + program_ +
                        " ended in failure (no browser?)");
}

void UrlOpener::Failed(const std::string& url, const std::string& why) {
    Log::Warning(why);
    if (onFailed)
        onFailed(url);
}

}  // namespace eng
