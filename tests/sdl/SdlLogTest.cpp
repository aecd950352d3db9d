// SDL's messages arrive in the engine's log with the engine's levels.
#include "engine/sdl/SdlLog.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace fl {
namespace {

TEST(SdlLogTest, SdlMessagesGoThroughTheEngineLogAtTheirLevel) {
    routeSdlLogThroughEngineLog();
    routeSdlLogThroughEngineLog();  // twice is once
    std::vector<std::pair<LogLevel, std::string>> lines;
    setLogSink([&](LogLevel level, const std::string& line) { lines.emplace_back(level, line); });
    // By default SDL drops low-priority messages in categories such as audio and video, so the
    // warning and the info line would not reach the sink.
    SDL_LogSetAllPriority(SDL_LOG_PRIORITY_INFO);
    SDL_LogWarn(SDL_LOG_CATEGORY_AUDIO, "device %d is gone", 3);
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "broken");
    SDL_LogInfo(SDL_LOG_CATEGORY_VIDEO, "hello");
    // The sink refers to the local `lines`, and sink and priorities are global, so both are put
    // back before an assertion can leave the test.
    setLogSink({});
    SDL_LogResetPriorities();
    ASSERT_EQ(lines.size(), 3u);
    // The audio category is named in the prefix, while application and video messages get plain
    // "SDL:".
    EXPECT_EQ(lines[0], std::make_pair(LogLevel::Warn, std::string("SDL audio: device 3 is gone")));
    EXPECT_EQ(lines[1], std::make_pair(LogLevel::Error, std::string("SDL: broken")));
    EXPECT_EQ(lines[2], std::make_pair(LogLevel::Info, std::string("SDL: hello")));
    EXPECT_EQ(logLevelForSdlPriority(SDL_LOG_PRIORITY_VERBOSE), LogLevel::Debug);
    EXPECT_EQ(logLevelForSdlPriority(SDL_LOG_PRIORITY_CRITICAL), LogLevel::Error);
}

}  // namespace
}  // namespace fl
