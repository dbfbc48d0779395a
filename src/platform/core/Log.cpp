#include "platform/core/Log.h"

#include <cstdio>
#include <deque>

namespace eng {
namespace {
// A long session on the desktop keeps the newest lines only.
constexpr size_t kMaxLines = 200000;

struct State {
    std::deque<std::string> lines;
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
        s.lines.push_back(line);
        if (s.lines.size() > kMaxLines)
            s.lines.pop_front();
        sink = s.sink;
        if (s.echo) {
            const char* prefix = level == Level::Error     ? "[error] "
                                 : level == Level::Warning ? "[warn] "
                                                           : "";
            std::fprintf(stderr, "%s%s\n", prefix, line.c_str());
        }
    }
    if (sink)
        sink(level, line);
}

std::vector<std::string> Log::Lines() {
    std::lock_guard lock(Mutex());
    const auto& lines = GetState().lines;
    return {lines.begin(), lines.end()};
}

bool Log::Contains(const std::string& text) {
    std::lock_guard lock(Mutex());
    for (const auto& l : GetState().lines) {
        if (l.find(text) != std::string::npos)
            return true;
    }
    return false;
}

void Log::ClearLines() {
    std::lock_guard lock(Mutex());
    GetState().lines.clear();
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
