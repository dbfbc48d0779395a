#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

// The one logger of the program. Every line is kept for the run (scenario checks read
// them back; only the newest 200000 are kept) and passed to the sink; by default lines also
// go to stderr.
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

private:
    static std::mutex& Mutex();
};

}  // namespace eng
