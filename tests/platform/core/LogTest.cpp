/*
 * Checks the ring of recent lines that the log keeps in memory. Each test writes through the
 * static log and reads back with Lines and Contains. The log is shared by the whole process, so
 * the fixture empties it before and after each test, and the echo stays off only while a test
 * runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace {

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::SetEcho(false);
        eng::Log::ClearLines();
    }
    void TearDown() override {
        eng::Log::ClearLines();
        eng::Log::SetEcho(true);
    }
};

TEST_F(LogTest, KeepsTheNewestLinesOldestFirstOnceTheRingIsFull) {
    const size_t extra = 25;
    for (size_t i = 0; i < eng::Log::kKeptLines + extra; ++i)
        eng::Log::Info("line " + std::to_string(i));
    const std::vector<std::string> lines = eng::Log::Lines();
    ASSERT_EQ(lines.size(), eng::Log::kKeptLines);
    EXPECT_EQ(lines.front(), "line " + std::to_string(extra));
    EXPECT_EQ(lines.back(), "line " + std::to_string(eng::Log::kKeptLines + extra - 1));
    for (size_t i = 1; i < lines.size(); ++i)
        ASSERT_EQ(lines[i], "line " + std::to_string(extra + i));
    EXPECT_FALSE(eng::Log::Contains("line 0"));  // the oldest went first
    EXPECT_TRUE(eng::Log::Contains("line " + std::to_string(extra)));
    EXPECT_TRUE(eng::Log::Contains("line " + std::to_string(eng::Log::kKeptLines + extra - 1)));
}

TEST_F(LogTest, ClearingStartsAnEmptyRunAndTheSinkSeesEveryLine) {
    std::vector<std::string> seen;
    eng::Log::SetSink([&seen](eng::Log::Level, const std::string& line) { seen.push_back(line); });
    eng::Log::Warning("before");
    eng::Log::ClearLines();
    EXPECT_TRUE(eng::Log::Lines().empty());
    EXPECT_FALSE(eng::Log::Contains("before"));
    eng::Log::Error("after");
    // The sink holds a reference to the local vector, so it must go before the vector does.
    eng::Log::SetSink(nullptr);
    EXPECT_EQ(eng::Log::Lines(), std::vector<std::string>{"after"});
    EXPECT_EQ(seen, (std::vector<std::string>{"before", "after"}));
}

}  // namespace
