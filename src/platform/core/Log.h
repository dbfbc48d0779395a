#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

// The one logger of the program. Every line is passed to the sink and, by default, to
// stderr; the newest kKeptLines are kept for reading back (scenario checks, tests), in a
// ring whose strings are reused, so a long run neither grows nor fragments the heap.
class Log {
public:
    enum class Level { Info, Warning, Error };
    using Sink = std::function<void(Level, const std::string&)>;

    static void Info(const std::string& line);
    static void Warning(const std::string& line);
    static void Error(const std::string& line);
    static void Write(Level level, const std::string& line);

    // Lines written so far in this run, oldest first.
    static std::vector<std::string> Lines();
    static bool Contains(const std::string& text);
    static void ClearLines();

    static void SetSink(Sink sink);
    static void SetEcho(bool echoToStderr);

    static constexpr size_t kKeptLines = 10000;

private:
    static std::mutex& Mutex();
};

}  // namespace eng
