/*
 * Writes each line to a ring of recent lines, to stderr if echo is on, and to the sink if one is
 * set. The ring, sink and echo flag form one shared state, which is touched only under the mutex.
 * Reading back copies or searches the ring under that same lock.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace eng {
namespace {

// The newest lines, oldest first from `next` once the ring is full. A line written over an
// old one reuses that string's storage.
class LineRing {
public:
    void Add(const std::string& line) {
        if (lines_.size() < Log::kKeptLines) {
            lines_.push_back(line);
            return;
        }
        lines_[next_].assign(line);
        next_ = (next_ + 1) % lines_.size();
    }
    template <class Visit>
    bool AnyOf(Visit visit) const {
        // Until the ring is full next_ is 0, so this same walk also reads a partly filled ring
        // oldest first.
        for (size_t i = 0; i < lines_.size(); ++i) {
            if (visit(lines_[(next_ + i) % lines_.size()]))
                return true;
        }
        return false;
    }
    size_t size() const { return lines_.size(); }
    void Clear() {
        lines_.clear();
        // Without this reset, a ring filled again would be read from its middle.
        next_ = 0;
    }

private:
    std::vector<std::string> lines_;
    size_t next_ = 0;
};

struct State {
    LineRing lines;
    Log::Sink sink;
    bool echo = true;
};
State& GetState() {
    static State s;
    return s;
}
}  // namespace

std::mutex& Log::Mutex() {
    static std::mutex m;
    return m;
}

void Log::Info(const std::string& line) {
    Write(Level::Info, line);
}
void Log::Warning(const std::string& line) {
    Write(Level::Warning, line);
}
void Log::Error(const std::string& line) {
    Write(Level::Error, line);
}

void Log::Write(Level level, const std::string& line) {
    Sink sink;
    {
        std::lock_guard lock(Mutex());
        State& s = GetState();
        s.lines.Add(line);
        sink = s.sink;
        if (s.echo) {
            const char* prefix = level == Level::Error     ? "[error] "
                                 : level == Level::Warning ? "[warn] "
                                                           : "";
            std::fprintf(stderr, "%s%s\n", prefix, line.c_str());
        }
    }
    // Called on a copy after the lock is released: the mutex is not recursive, so a sink that logs
    // would otherwise deadlock. A sink just replaced may still receive this line.
    if (sink)
        sink(level, line);
}

std::vector<std::string> Log::Lines() {
    std::lock_guard lock(Mutex());
    const LineRing& ring = GetState().lines;
    std::vector<std::string> lines;
    lines.reserve(ring.size());
    ring.AnyOf([&lines](const std::string& l) {
        lines.push_back(l);
        // Never stops the walk, so every line is copied.
        return false;
    });
    return lines;
}

bool Log::Contains(const std::string& text) {
    std::lock_guard lock(Mutex());
    return GetState().lines.AnyOf(
        [&text](const std::string& l) { return l.find(text) != std::string::npos; });
}

void Log::ClearLines() {
    std::lock_guard lock(Mutex());
    GetState().lines.Clear();
}

void Log::SetSink(Sink sink) {
    std::lock_guard lock(Mutex());
    GetState().sink = std::move(sink);
}

void Log::SetEcho(bool echo) {
    std::lock_guard lock(Mutex());
    GetState().echo = echo;
}

}  // namespace eng
