// The stderr form of log lines: time since start and frame number in front.

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "engine/core/Log.h"
#include "tests/engine/EngineFixture.h"

namespace fl {
namespace {

class LogLineTest : public test::EngineTest {};

TEST_F(LogLineTest, StderrLinesCarryMillisecondsAndTheDirectorsFrame) {
    runScene();  // frame 0
    step(4);     // frames 1..4 have run; the next is 5
    testing::internal::CaptureStderr();
    logWarn("loaded %d atlases", 3);
    step();  // frame 5 stamps itself
    logError("second line\n");
    std::string out = testing::internal::GetCapturedStderr();
    std::smatch m;
    std::regex line(
        R"(\[ *(\d+) ms f(\d+)\] \[warn\] loaded 3 atlases\n\[ *(\d+) ms f(\d+)\] \[error\] second line\n)");
    ASSERT_TRUE(std::regex_match(out, m, line)) << out;
    EXPECT_EQ(m[2], "4");
    EXPECT_EQ(m[4], "5");
    EXPECT_LE(std::stod(m[1]), std::stod(m[3])) << "time never runs backwards";
    EXPECT_LE(std::stod(m[3]), logClockMillis() + 0.5) << "rounded to the millisecond";
}

TEST(LogLineFormatTest, RoundsMillisecondsAndEndsEveryLineOnce) {
    EXPECT_EQ(formatLogLine(LogLevel::Info, 1234.6, 56, "hello"), "[  1235 ms f56] [info] hello\n");
    EXPECT_EQ(formatLogLine(LogLevel::Debug, 0.2, 0, "x\n"), "[     0 ms f0] [debug] x\n");
    EXPECT_EQ(formatLogLine(LogLevel::Error, 12345678.0, 999999, ""), "[12345678 ms f999999] [error] \n");
}

}  // namespace
}  // namespace fl
