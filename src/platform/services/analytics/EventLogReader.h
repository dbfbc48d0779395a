#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/services/analytics/AnalyticsEvent.h"

namespace eng {

// Reads one back end's events from an event log folder (see EventLog), oldest first, and
// remembers how far it has read, so calling again returns only what was written since: the
// viewer follows a running game with it and the uploader keeps its cursor in it.
class EventLogReader {
public:
    // Where reading stands: a segment's index and a byte offset in it.
    struct Position {
        int segment = 0;
        std::uint64_t offset = 0;
        bool operator==(const Position&) const = default;
    };
    struct Entry {
        AnalyticsEvent event;
        Position end;  // just past the event's line
    };

    EventLogReader(std::string folder, std::string backend);
    EventLogReader(std::string folder, std::string backend, Position from);

    // The complete lines written since the last call. A line that is not an event is skipped
    // with a warning naming the file and the line. A last line still without its newline is
    // left for the next call: its writer may be finishing it (TornTail tells its size).
    std::vector<Entry> ReadNew(std::size_t maxEvents = SIZE_MAX);

    Position position() const { return position_; }
    // Bytes of an unfinished last line where reading stopped; a log whose writer has ended
    // holds none unless the writer was killed in the middle of a line.
    std::uint64_t TornTail() const { return tornTail_; }

    // The back ends that have segments in `folder`, by name.
    static std::vector<std::string> Backends(const std::string& folder);

private:
    std::string folder_;
    std::string backend_;
    Position position_;
    std::uint64_t tornTail_ = 0;
};

}  // namespace eng
