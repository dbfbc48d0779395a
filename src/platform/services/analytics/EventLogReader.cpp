/*
 * Reads a back end's segments in index order from a remembered position and parses each complete
 * line into an event. The position moves on with every line consumed, parsed or not, and each
 * entry carries the position after its own line, so a caller can save it and resume there with a
 * new reader. The folder is listed afresh on each call, which is how new segments are found.
 */
#include "platform/services/analytics/EventLogReader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/core/Log.h"
#include "platform/services/analytics/EventLog.h"

namespace fs = std::filesystem;

namespace eng {

EventLogReader::EventLogReader(std::string folder, std::string backend)
    : EventLogReader(std::move(folder), std::move(backend), Position{}) {}

// The default position has segment 0, below any real index, so reading starts at the oldest
// segment there is.
EventLogReader::EventLogReader(std::string folder, std::string backend, Position from)
    : folder_(std::move(folder)), backend_(std::move(backend)), position_(from) {}

std::vector<EventLogReader::Entry> EventLogReader::ReadNew(std::size_t maxEvents) {
    std::vector<Entry> entries;
    tornTail_ = 0;
    const auto segments = EventLog::Segments(folder_, backend_);
    for (size_t s = 0; s < segments.size() && entries.size() < maxEvents; ++s) {
        const int index = EventLog::IndexOfSegment(segments[s]);
        if (index < position_.segment)
            continue;
        // Entering a later segment starts at its first byte. This also covers a remembered segment
        // that has since been deleted: from segment 3, with 5 the oldest left, reading goes on at
        // 5, byte 0.
        if (index > position_.segment)
            position_ = {index, 0};
        const bool newest = s + 1 == segments.size();
        std::ifstream in(segments[s], std::ios::binary);
        in.seekg(static_cast<std::streamoff>(position_.offset));
        std::string line;
        while (entries.size() < maxEvents && std::getline(in, line)) {
            if (in.eof()) {  // no newline after it
                tornTail_ = line.size();
                // In the newest segment the offset stays at the start of the unfinished line, so
                // the next call reads it again whole. An older segment is no longer written to, so
                // its tail is given up.
                if (!newest) {
                    Log::Warning("Event log: skipped a torn last line of " + segments[s]);
                    position_.offset += line.size();
                }
                break;
            }
            // The 1 is the newline that getline removed: a line of 99 bytes at offset 200 moves it
            // to 300. This comes before parsing, so a bad line is not read again.
            position_.offset += line.size() + 1;
            std::string error;
            auto event = AnalyticsEvent::FromJsonLine(line, &error);
            if (!event) {
                Log::Warning("Event log: " + segments[s] + " at byte " +
                             std::to_string(position_.offset - line.size() - 1) +
                             " is not an event (" + error + "); skipped");
                continue;
            }
            entries.push_back({std::move(*event), position_});
        }
    }
    return entries;
}

std::vector<std::string> EventLogReader::Backends(const std::string& folder) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string file = entry.path().filename().string();
        // The last dash is the one before the number, so a back end name may itself hold dashes.
        // Segments then confirms that the rest of the name fits, and the set drops repeats.
        const size_t dash = file.rfind('-');
        if (dash != std::string::npos && dash > 0 &&
            !EventLog::Segments(folder, file.substr(0, dash)).empty())
            names.insert(file.substr(0, dash));
    }
    return {names.begin(), names.end()};
}

}  // namespace eng
