/*
 * Picks the next promotion to show, scanning from the start when the entry reached cannot be used.
 */
#include "promo/PromoRotation.h"

int PromoRotation::Next(int& sequence, const Entries& entries, const Installed& installed) {
    const int count = static_cast<int>(entries.size());
    if (count == 0)
        return -1;
    // With 3 entries, 1 moves to 2 and 2 wraps to 0; a negative index also restarts at 0.
    sequence = sequence < 0 || sequence >= count - 1 ? 0 : sequence + 1;
    const std::optional<std::string>& reached = entries[sequence];
    if (reached && (reached->empty() || !installed(*reached)))
        return sequence;
    for (int i = 0; i < count; ++i) {
        const std::optional<std::string>& entry = entries[i];
        if (entry && !entry->empty() && !installed(*entry)) {
            sequence = i;
            return i;
        }
    }
    return -1;
}
