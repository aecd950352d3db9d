/*
 * Checks the text format for scripted input and its playback. InputScript::parse() turns lines of
 * frame, event name and arguments into events sorted by frame, and sets bad lines aside as
 * problems that are also logged. dispatchUpTo() then feeds the events that have come due to an
 * EventDispatcher, which passes them through an optional input filter to the listeners. The
 * fixture captures log lines, so the tests can compare what was reported with what was parsed.
 */
#include "engine/platform/InputScript.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/InputFilter.h"
#include "engine/events/Touch.h"

namespace fl {
namespace {

using Kind = ScriptedEvent::Kind;

class InputScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        setLogSink([this](LogLevel, const std::string& line) { logged.push_back(line); });
    }
    // The sink captures this fixture object, which is gone after the test, so it must be taken out
    // before then.
    void TearDown() override { setLogSink(nullptr); }
    std::vector<std::string> logged;
};

TEST_F(InputScriptTest, GoodLinesBecomeEventsInFrameOrder) {
    InputScript s = InputScript::parse(
        "# header comment\n"
        "\n"
        "   \t\n"
        "  # indented comment\n"
        "12 touch-down 0 100.5 -20\n"
        "3 key-down Escape\r\n"
        "12 touch-move 4 1e2 0\n"
        "0\tkey-up f11\n"
        "3 touch-up 2 0 0",
        "script");
    EXPECT_TRUE(s.getProblems().empty());
    EXPECT_TRUE(logged.empty());
    struct Want {
        uint64_t frame;
        Kind kind;
        int id;
        Vec2 at;
        KeyCode key;
        int line;
    } want[] = {
        {0, Kind::KeyUp, 0, {}, KeyCode::F11, 8},
        {3, Kind::KeyDown, 0, {}, KeyCode::Escape, 6},
        {3, Kind::TouchUp, 2, {0, 0}, KeyCode::Unknown, 9},
        {12, Kind::TouchDown, 0, {100.5f, -20}, KeyCode::Unknown, 5},
        {12, Kind::TouchMove, 4, {100, 0}, KeyCode::Unknown, 7},
    };
    const auto& events = s.getEvents();
    ASSERT_EQ(events.size(), std::size(want));
    for (size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].frame, want[i].frame);
        EXPECT_EQ(events[i].kind, want[i].kind);
        EXPECT_EQ(events[i].line, want[i].line);
        EXPECT_EQ(events[i].key, want[i].key);
        if (want[i].kind != Kind::KeyDown && want[i].kind != Kind::KeyUp) {
            EXPECT_EQ(events[i].touchId, want[i].id);
            EXPECT_EQ(events[i].location, want[i].at);
        }
    }
}

TEST_F(InputScriptTest, MalformedLinesAreLoggedWithTheirNumberAndSkipped) {
    const char* bad[] = {
        "abc touch-down 1 2 3",             // frame not a number
        "-1 key-up a",                      // negative frame
        "5",                                // nothing after the frame
        "5 jump",                           // unknown event
        "5 touch-down 1 2",                 // missing Y
        "5 touch-down 1 2 3 4",             // one too many
        "5 touch-down x 1 2",               // id not a number
        "5 touch-down -2 1 2",              // negative id
        "5 touch-move 1 nan 2",             // not a finite number
        "5 touch-up 1 2 3px",               // trailing rubbish
        "5 key-down",                       // no key
        "5 key-down notakey",               // unknown key
        "5 key-down a b",                   // two keys
        "99999999999999999999 key-down a",  // frame out of range
    };
    // A good line on each side of the bad ones shows that parsing carries on after an error.
    std::string text = "1 key-down a\n";
    for (const char* line : bad) text += std::string(line) + "\n";
    text += "2 key-up a\n";
    InputScript s = InputScript::parse(text, "moves.txt");
    ASSERT_EQ(s.getEvents().size(), 2u) << "the good lines around the bad ones survive";
    ASSERT_EQ(s.getProblems().size(), std::size(bad));
    ASSERT_EQ(logged.size(), std::size(bad));
    for (size_t i = 0; i < std::size(bad); ++i) {
        SCOPED_TRACE(bad[i]);
        int line = static_cast<int>(i) + 2;
        EXPECT_EQ(s.getProblems()[i].line, line);
        EXPECT_NE(logged[i].find("moves.txt:" + std::to_string(line) + ":"), std::string::npos) << logged[i];
    }
}

TEST_F(InputScriptTest, DispatchFeedsEachFrameOnceAndInOrder) {
    EventDispatcher dispatcher;
    std::vector<std::string> heard;
    auto* touches = SingleTouchListener::create();
    touches->onTouchBegan = [&](Touch* t) {
        heard.push_back("down " + std::to_string(t->getId()));
        // Returning true claims the touch, so that its move and end reach this listener as well.
        return true;
    };
    touches->onTouchMoved = [&](Touch* t) { heard.push_back("move " + std::to_string(t->getId())); };
    touches->onTouchEnded = [&](Touch* t) {
        heard.push_back("up " + std::to_string(t->getId()) + " at " +
                        std::to_string(int(t->getLocation().x)));
    };
    dispatcher.addListenerWithFixedPriority(touches, 1);
    auto* keys = KeyboardListener::create();
    keys->onKeyPressed = [&](KeyCode k) { heard.push_back(std::string("key ") + keyCodeName(k)); };
    dispatcher.addListenerWithFixedPriority(keys, 2);

    // The frame 2 key stands after the frame 3 touch in the text, so the expected order also
    // depends on the sort.
    InputScript s = InputScript::parse(
        "1 touch-down 5 10 10\n1 touch-move 5 20 10\n3 touch-up 5 30 10\n"
        "2 key-down left\n",
        "s");
    // The return value is the number of events fed by this call. Up to frame 1 there are two; the
    // jump to frame 5 then delivers those of frames 2 and 3 together.
    EXPECT_EQ(s.dispatchUpTo(0, dispatcher), 0u);
    EXPECT_EQ(s.dispatchUpTo(1, dispatcher), 2u);
    EXPECT_EQ(s.dispatchUpTo(1, dispatcher), 0u) << "a frame is fed once";
    EXPECT_EQ(s.dispatchUpTo(5, dispatcher), 2u) << "frames skipped over are still fed, in order";
    EXPECT_EQ(heard, (std::vector<std::string>{"down 5", "move 5", "key left", "up 5 at 30"}));
    // The callbacks refer to locals of this test, so the listeners are dropped and the autorelease
    // pool is drained before those go out of scope.
    dispatcher.removeAllListeners();
    AutoreleasePool::getInstance().drain();
}

TEST_F(InputScriptTest, ControllerButtonsAndTheStickHaveNames) {
    // Stick axes run from -1 to 1 with both ends allowed: 1 is accepted and 1.5 is a problem.
    // PAD-A shows that button names ignore case.
    InputScript s = InputScript::parse(
        "0 key-down pad-up\n0 key-up PAD-A\n1 key-down pad-start\n2 stick -0.5 1\n"
        "3 stick 1.5 0\n3 stick 0.5\n3 key-down pad-z\n3 stick nan 0\n",
        "pad");
    ASSERT_EQ(s.getEvents().size(), 4u);
    EXPECT_EQ(s.getEvents()[0].key, KeyCode::PadUp);
    EXPECT_EQ(s.getEvents()[1].key, KeyCode::PadA);
    EXPECT_EQ(s.getEvents()[1].kind, Kind::KeyUp);
    EXPECT_EQ(s.getEvents()[2].key, KeyCode::PadStart);
    EXPECT_EQ(s.getEvents()[3].kind, Kind::Stick);
    EXPECT_EQ(s.getEvents()[3].location, Vec2(-0.5f, 1));
    ASSERT_EQ(s.getProblems().size(), 4u);  // beyond full travel, one axis, no such button, not a number
    // Each button's name must parse back to the same key, so a name changed on one side alone
    // fails here.
    for (KeyCode k : {KeyCode::PadUp, KeyCode::PadDown, KeyCode::PadLeft, KeyCode::PadRight, KeyCode::PadA,
                      KeyCode::PadB, KeyCode::PadX, KeyCode::PadY, KeyCode::PadStart, KeyCode::PadBack}) {
        EXPECT_EQ(keyCodeFromName(keyCodeName(k)), k) << keyCodeName(k);
    }
}

TEST_F(InputScriptTest, StickReachesOnlyTheInputFilter) {
    struct Filter : InputFilter {
        bool filterKey(KeyCode k, KeyCode physical, bool) override {
            keys.push_back(std::string(keyCodeName(k)) + "@" + keyCodeName(physical));
            // True swallows the key before the listeners see it, so Up stops here and pad-b goes
            // on.
            return k == KeyCode::Up;
        }
        void filterStick(float x, float y) override { sticks.push_back(Vec2(x, y)); }
        std::vector<std::string> keys;
        std::vector<Vec2> sticks;
    } filter;
    EventDispatcher dispatcher;
    dispatcher.setInputFilter(&filter);
    std::vector<std::string> heard;
    auto* keys = KeyboardListener::create();
    keys->onKeyPressed = [&](KeyCode k) { heard.push_back(keyCodeName(k)); };
    dispatcher.addListenerWithFixedPriority(keys, 1);
    InputScript s = InputScript::parse("0 stick 0.25 -1\n0 key-down up\n0 key-down pad-b\n", "f");
    s.dispatchUpTo(0, dispatcher);
    ASSERT_EQ(filter.sticks.size(), 1u);
    EXPECT_EQ(filter.sticks[0], Vec2(0.25f, -1));
    EXPECT_EQ(filter.keys,
              (std::vector<std::string>{"up@up", "pad-b@pad-b"}));  // a script's keys are by place
    EXPECT_EQ(heard, std::vector<std::string>{"pad-b"});            // the filter took "up"
    // The dispatcher was given a plain pointer to a local object, so it is detached before the
    // test ends.
    dispatcher.setInputFilter(nullptr);
    dispatcher.removeAllListeners();
    AutoreleasePool::getInstance().drain();
}

TEST_F(InputScriptTest, UnreadableFileGivesAnEmptyScriptAndALogLine) {
    // The script starts with an event so that the failed load can be seen to empty it, not merely
    // leave it empty.
    InputScript s = InputScript::parse("1 key-down a\n", "x");
    EXPECT_FALSE(InputScript::load("/nonexistent/fl/input.txt", &s));
    EXPECT_TRUE(s.getEvents().empty());
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("/nonexistent/fl/input.txt"), std::string::npos);

    // The process id keeps test processes running at the same time from sharing one file.
    auto path = std::filesystem::temp_directory_path() / ("fl_input_" + std::to_string(::getpid()) + ".txt");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before load() reads it.
    std::ofstream(path) << "7 key-down space\n";
    EXPECT_TRUE(InputScript::load(path.string(), &s));
    ASSERT_EQ(s.getEvents().size(), 1u);
    EXPECT_EQ(s.getEvents()[0].key, KeyCode::Space);
    std::filesystem::remove(path);

    logged.clear();
    const std::string folder = std::filesystem::temp_directory_path().string();
    // A folder exists but has no text to read, so it gets a message of its own. The script still
    // holds the space key from the load above, and this failure must clear it too.
    EXPECT_FALSE(InputScript::load(folder, &s));
    EXPECT_TRUE(s.getEvents().empty());
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("is a folder, not a file"), std::string::npos) << logged[0];
}

}  // namespace
}  // namespace fl
