#pragma once

#include <string>
#include <vector>

namespace eng {

// Moves a preference file that cannot be read out of the way, with the companion files
// SQLite keeps beside it (-wal, -shm, -journal), so a fresh store can start at its path and
// nothing of the old one is lost.
class DamagedStoreFile {
public:
    // Which companions of `path` exist now, to be given to MoveAside later.
    static std::vector<bool> ExistingCompanions(const std::string& path);

    // Renames the file at path to a free "<path>.damaged-<UTC time>[-N]" name, and with it
    // the companions that were there before we opened it. Companions that only our look at
    // the file created (an empty -wal, a -shm index) hold nothing and are removed instead.
    // On success `aside` is the new name; otherwise `reason` says what failed.
    // Removes the companions that were not there before (`companionsBefore`) and that only
    // our look at the file made (an empty -wal, a -shm index), leaving a file we refuse
    // exactly as it was.
    static void RemoveOwnCompanions(const std::string& path,
                                    const std::vector<bool>& companionsBefore);

    static bool MoveAside(const std::string& path, const std::vector<bool>& companionsBefore,
                          std::string& aside, std::string& reason);
};

}  // namespace eng
