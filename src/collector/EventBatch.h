#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "collector/EventLineCheck.h"

namespace collector {

// A posted batch of event lines, one JSON line each (a last line may lack its newline; blank
// lines are skipped), checked line by line: the lines kept and, for the others, their number
// (from 1) and why they were refused.
struct EventBatch {
    struct Refused {
        std::size_t line = 0;
        Refusal why;
    };
    std::vector<CheckedLine> kept;
    std::vector<Refused> refused;

    static EventBatch Parse(std::string_view body);
    // The answer's body: {"accepted":N,"refused":[{"line":L,"reason":"..."},...]}, listing
    // at most `maxListed` refused lines ("refusedCount" gives them all).
    std::string AnswerJson(std::size_t maxListed = 100) const;
};

}  // namespace collector
