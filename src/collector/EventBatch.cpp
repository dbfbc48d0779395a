/*
 * Splits a posted body into lines, has EventLineCheck judge each, and gathers the kept and the
 * refused in posted order. Parse cuts a large body into pieces at line ends and runs ParsePart on
 * them in parallel, giving each the number of its first line so that refusals name the line as the
 * sender counts it. AnswerJson turns the result into the reply.
 */
#include "collector/EventBatch.h"

#include <algorithm>
#include <future>
#include <iterator>
#include <nlohmann/json.hpp>

namespace collector {

namespace {

// The lines of `body`, the first numbered `firstLine`.
EventBatch ParsePart(std::string_view body, std::size_t firstLine) {
    EventBatch batch;
    std::size_t start = 0, number = firstLine - 1;
    while (start < body.size()) {
        std::size_t end = body.find('\n', start);
        if (end == std::string_view::npos)
            end = body.size();
        std::string_view line = body.substr(start, end - start);
        start = end + 1;
        // Counted before blank lines are skipped, so they use up a number too.
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.find_first_not_of(" \t") == std::string_view::npos)
            continue;
        CheckedLine checked;
        EventBatch::Refused refused;
        if (EventLineCheck::Check(line, checked, refused.why)) {
            batch.kept.push_back(std::move(checked));
        } else {
            refused.line = number;
            batch.refused.push_back(std::move(refused));
        }
    }
    return batch;
}

}  // namespace

EventBatch EventBatch::Parse(std::string_view body) {
    // A large batch (a game catching up) is checked in parts side by side, cut at line ends.
    constexpr std::size_t kPartBytes = 256 * 1024;
    // A body under 256 KiB stays in one part, 1 MiB makes 1 + 4 = 5, and from 1.75 MiB on it is 8.
    const std::size_t parts = std::min<std::size_t>(8, 1 + body.size() / kPartBytes);
    if (parts == 1)
        return ParsePart(body, 1);
    std::vector<std::string_view> pieces;
    std::vector<std::size_t> firstLines;
    std::size_t start = 0, line = 1;
    for (std::size_t p = 0; p < parts && start < body.size(); ++p) {
        std::size_t end = p + 1 == parts ? body.size() : start + body.size() / parts;
        end = std::min(end, body.size());
        if (end < body.size()) {
            // Moves the cut just past the next newline, so no line is split between two parts.
            end = body.find('\n', end);
            end = end == std::string_view::npos ? body.size() : end + 1;
        }
        pieces.push_back(body.substr(start, end - start));
        firstLines.push_back(line);
        // The newlines in this piece tell the number at which the next one starts.
        line += static_cast<std::size_t>(
            std::count(body.begin() + static_cast<std::ptrdiff_t>(start),
                       body.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
        start = end;
    }
    std::vector<std::future<EventBatch>> checked;
    for (std::size_t p = 1; p < pieces.size(); ++p)
        checked.push_back(std::async(std::launch::async, ParsePart, pieces[p], firstLines[p]));
    // The calling thread takes the first piece itself; there is one, since a body this large is
    // not empty.
    EventBatch batch = ParsePart(pieces[0], firstLines[0]);
    for (auto& part : checked) {
        // Waiting in the order of the pieces keeps both lists in line order, whichever part
        // finishes first.
        EventBatch more = part.get();
        std::move(more.kept.begin(), more.kept.end(), std::back_inserter(batch.kept));
        std::move(more.refused.begin(), more.refused.end(), std::back_inserter(batch.refused));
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
