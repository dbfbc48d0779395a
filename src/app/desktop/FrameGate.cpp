/*
 * Remembers the last signature let through; an invalidation forces one frame past it.
 */
#include "app/desktop/FrameGate.h"

bool FrameGate::Due(std::uint64_t signature) {
    if (!invalid_ && signature == shown_)
        return false;
    invalid_ = false;
    shown_ = signature;
    return true;
}
