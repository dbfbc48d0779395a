/*
 * Renames an unreadable store file and its SQLite companions to a free name, or deletes the
 * companions that merely opening it produced. The caller takes a list from ExistingCompanions
 * before it opens the file and hands the same list to MoveAside or RemoveOwnCompanions afterwards,
 * which is how they tell older companions from new ones.
 */
#include "platform/prefs/DamagedStoreFile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iterator>

namespace eng {
namespace {

// The position in this array is the index into the companionsBefore lists, so both loops below
// must walk it in the same order.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    // The stamp takes 16 characters and a terminator, well within the 32 bytes; it has no colons
    // or spaces.
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// lstat does not follow links, so a dangling symbolic link counts as existing. A path that cannot
// be inspected counts as absent.
bool Exists(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

// rename() that fails with EEXIST instead of replacing an existing target.
int RenameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    // EINVAL and ENOSYS mean that the file system or kernel lacks the no-replace flag, so only
    // these go on to the check and plain rename below.
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
#endif
    if (Exists(to)) {
        errno = EEXIST;
        return -1;
    }
    return std::rename(from.c_str(), to.c_str());
}

}  // namespace

std::vector<bool> DamagedStoreFile::ExistingCompanions(const std::string& path) {
    std::vector<bool> found;
    for (const char* suffix : kCompanionSuffixes)
        found.push_back(Exists(path + suffix));
    return found;
}

void DamagedStoreFile::RemoveOwnCompanions(const std::string& path,
                                           const std::vector<bool>& companionsBefore) {
    for (std::size_t i = 0; i < std::size(kCompanionSuffixes); ++i) {
        const std::string suffix = kCompanionSuffixes[i];
        const std::string companion = path + suffix;
        struct stat info;
        if (companionsBefore[i] || lstat(companion.c_str(), &info) != 0)
            continue;
        // A new -wal or -journal that has content stays, since it may hold data; a -shm is only an
        // index and goes whatever its size.
        if (suffix == "-shm" || info.st_size == 0)
            std::remove(companion.c_str());
    }
}

bool DamagedStoreFile::MoveAside(const std::string& path, const std::vector<bool>& companionsBefore,
                                 std::string& aside, std::string& reason) {
    const std::string base = path + ".damaged-" + UtcStamp();
    for (int n = 1;; ++n) {
        // The first try has no number, then come "-2", "-3" and so on, when several files are
        // moved within one second.
        const std::string candidate = n == 1 ? base : base + "-" + std::to_string(n);
        if (RenameNoReplace(path, candidate) == 0) {
            aside = candidate;
            break;
        }
        // Only a taken name is worth another try; any other error, or the 1000th taken name, ends
        // the search with the file still at its path.
        if (errno != EEXIST || n >= 1000) {
            reason = "cannot rename it to " + candidate + ": " + std::strerror(errno);
            return false;
        }
    }
    for (std::size_t i = 0; i < std::size(kCompanionSuffixes); ++i) {
        const std::string suffix = kCompanionSuffixes[i];
        const std::string companion = path + suffix;
        struct stat info;
        if (lstat(companion.c_str(), &info) != 0)
            continue;
        const bool ours = !companionsBefore[i] && (suffix == "-shm" || info.st_size == 0);
        if (ours && std::remove(companion.c_str()) == 0)
            continue;
        // The suffix goes after the new name because SQLite looks for companions at the database's
        // name plus suffix. A failure here returns false although the main file has already moved,
        // and aside is set by then.
        if (RenameNoReplace(companion, aside + suffix) != 0) {
            reason = "moved it to " + aside + " but cannot rename " + companion + " to " + aside +
                     suffix + ": " + std::strerror(errno);
            return false;
        }
    }
    return true;
}

}  // namespace eng
