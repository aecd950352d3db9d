/*
 * Checks that, with no display, the SDL message box handler logs the question and returns the
 * default button.
 */
#include "engine/sdl/SdlMessageBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/MessageBox.h"
#include "tests/sdl/SdlTestSupport.h"

namespace fl {
namespace test {
namespace {

TEST(SdlMessageBox, WithoutADisplayItLogsAndAnswersTheDefaultAtOnce) {
    useDisplaylessDrivers();
    std::vector<std::string> logged;
    setLogSink([&](LogLevel, const std::string& line) { logged.push_back(line); });
    installSdlMessageBox(nullptr);
    // The last argument is an index into the buttons, so 1 stands for "Yes".
    int chosen = showMessageBox("Shop", "Buy 100 coins?", {"No", "Yes"}, 1);
    // Handler and sink are global and the sink refers to a local, so both go before any assertion
    // can return.
    setMessageBoxHandler(nullptr);
    setLogSink(nullptr);
    EXPECT_EQ(chosen, 1);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("Buy 100 coins?"), std::string::npos);
    EXPECT_NE(logged[0].find("Yes"), std::string::npos);
}

}  // namespace
}  // namespace test
}  // namespace fl
