#pragma once

#include <string>

namespace eng {

// Random 128-bit identifiers for the analytics event ids (an install, a run), written as 32
// lowercase hex digits. They come from the kernel's random source, never from the clock or
// the process id, so two runs started in the same second, two processes, or a store copied
// back from a backup never share one.
class RandomId {
public:
    static std::string New128();
    // Whether `text` has the form New128 gives.
    static bool IsWellFormed(const std::string& text);
};

}  // namespace eng
