#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The widgets' rotation through promotions: advance the index first, then use it, skipping
// games the player already has. Entries are package ids; an empty id is shown when the
// rotation reaches it but never chosen in place of an installed game; an absent record
// (nullopt) counts as one that cannot be shown.
class PromoRotation {
public:
    using Installed = std::function<bool(const std::string&)>;
    using Entries = std::vector<std::optional<std::string>>;

    // Moves `sequence` on (back to 0 at or past the last entry) and returns the entry to
    // show, which may be the first showable one from the start in place of the one reached
    // (`sequence` follows it). -1: nothing can be shown (no entries, or every one is for an
    // installed game or absent).
    static int Next(int& sequence, const Entries& entries, const Installed& installed);
};
