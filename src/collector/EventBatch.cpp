#include "collector/EventBatch.h"

#include <nlohmann/json.hpp>

namespace collector {

EventBatch EventBatch::Parse(std::string_view body) {
    EventBatch batch;
    std::size_t start = 0, number = 0;
    while (start < body.size()) {
        std::size_t end = body.find('\n', start);
        if (end == std::string_view::npos)
            end = body.size();
        std::string_view line = body.substr(start, end - start);
        start = end + 1;
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.find_first_not_of(" \t") == std::string_view::npos)
            continue;
        CheckedLine checked;
        Refused refused;
        if (EventLineCheck::Check(line, checked, refused.why)) {
            batch.kept.push_back(std::move(checked));
        } else {
            refused.line = number;
            batch.refused.push_back(std::move(refused));
        }
    }
    return batch;
}

std::string EventBatch::AnswerJson(std::size_t maxListed) const {
    nlohmann::ordered_json answer;
    answer["accepted"] = kept.size();
    answer["refusedCount"] = refused.size();
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < refused.size() && i < maxListed; ++i)
        list.push_back({{"line", refused[i].line}, {"reason", refused[i].why.text}});
    answer["refused"] = std::move(list);
    return answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace collector
