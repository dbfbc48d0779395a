// Feeds arbitrary bytes to the collector as a posted batch of event lines: every line is either
// kept, as a warehouse row that is one valid JSON object with the event's fields, or refused
// with a reason; line numbers stay in order and the answer is valid JSON.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string_view>

#include "collector/EventBatch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const collector::EventBatch batch = collector::EventBatch::Parse(body);
    for (const auto& line : batch.kept) {
        const auto row = nlohmann::json::parse(line.row, nullptr, false);
        if (row.is_discarded() || !row.is_object() || !row.contains("id") ||
            !row["params"].is_string() || (line.backend != "firebase" && line.backend != "engine"))
            std::abort();
        if (line.install.empty() || line.row.size() > 4 * size + 256)
            std::abort();
    }
    std::size_t previous = 0;
    for (const auto& refused : batch.refused) {
        if (refused.line <= previous || refused.why.text.empty() || refused.why.kind.empty())
            std::abort();
        previous = refused.line;
    }
    if (nlohmann::json::parse(batch.AnswerJson(), nullptr, false).is_discarded())
        std::abort();
    return 0;
}
