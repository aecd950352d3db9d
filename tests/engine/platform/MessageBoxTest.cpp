/*
 * Checks which button index showMessageBox() returns, with and without an installed dialog
 * handler. The handler and the log sink are process-wide settings, so the fixture resets both
 * after each test.
 */
#include "engine/platform/MessageBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace fl {
namespace {

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        setLogSink([this](LogLevel, const std::string& line) { logged.push_back(line); });
    }
    void TearDown() override {
        setMessageBoxHandler(nullptr);
        setLogSink(nullptr);
    }
    std::vector<std::string> logged;
};

TEST_F(MessageBoxTest, WithoutADialogTheClampedDefaultAnswersAndTheMessageIsLogged) {
    // The default is clamped to the button list: with two buttons 7 becomes 1 and -3 becomes 0. An
    // empty list is treated as a single "OK", so 2 becomes 0.
    struct Case {
        std::vector<std::string> buttons;
        int defaultButton, expected;
        const char* shownButton;
    } cases[] = {
        {{"No", "Yes"}, 1, 1, "Yes"},
        {{"No", "Yes"}, 7, 1, "Yes"},
        {{"No", "Yes"}, -3, 0, "No"},
        {{}, 2, 0, "OK"},
    };
    for (const Case& c : cases) {
        logged.clear();
        EXPECT_EQ(showMessageBox("Title", "Body text", c.buttons, c.defaultButton), c.expected);
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_NE(logged[0].find("Body text"), std::string::npos);
        EXPECT_NE(logged[0].find(c.shownButton), std::string::npos) << logged[0];
    }
}

TEST_F(MessageBoxTest, TheDialogsAnswerIsTakenUnlessItCouldNotShowOrAnsweredNonsense) {
    std::vector<std::string> seenButtons;
    int answer = 0;
    // The handler returns whatever `answer` holds at the time of the call, so one handler serves
    // all the cases below.
    setMessageBoxHandler(
        [&](const std::string&, const std::string&, const std::vector<std::string>& buttons, int) {
            seenButtons = buttons;
            return answer;
        });
    answer = 2;
    EXPECT_EQ(showMessageBox("t", "m", {"a", "b", "c"}, 0), 2);
    EXPECT_TRUE(logged.empty()) << "a shown dialog is not logged as unshown";
    // Both -1 and 9 lie outside the indices 0 to 2, so the default 1 is returned instead.
    answer = -1;
    EXPECT_EQ(showMessageBox("t", "m", {"a", "b", "c"}, 1), 1);
    answer = 9;
    EXPECT_EQ(showMessageBox("t", "m", {"a", "b", "c"}, 1), 1);
    EXPECT_EQ(showMessageBox("t", "m", {}, 0), 0);
    EXPECT_EQ(seenButtons, std::vector<std::string>{"OK"}) << "the dialog is never shown without a button";
}

}  // namespace
}  // namespace fl
