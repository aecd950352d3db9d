/*
 * Checks the text form of a replay: reading it into fl::Replay, writing it back, refusing damaged
 * text and going through a file. One good replay, kGood, serves both the field checks and the save
 * and load test, and comparisons are made on toText(), which has to reproduce it exactly. Damaged
 * texts are mostly built from a short valid header with one faulty body, and each must fail with a
 * message naming its fault.
 */
#include "platform/desktop/Replay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Must stay in exactly the form toText() writes, including line order and number format such as
// 120.5 and -1, because it is compared character by character. It holds an int, a bool and a
// string value, both kinds of event and two checks. Frames count from 0, so with "end 600" the
// last frame that can be checked is 599.
const char* kGood =
    "fuselark-replay 1\n"
    "seed 42\n"
    "level cl:1\n"
    "role vampire\n"
    "int key_coin_num 300\n"
    "bool key_sound_enabled 0\n"
    "string note two words\n"
    "events\n"
    "12 key-down right\n"
    "12 touch-down 0 100 120.5\n"
    "40 key-up right\n"
    "in-frame 41 key-down space\n"
    "check 59 0123456789abcdef\n"
    "60 stick 0.5 -1\n"
    "check 599 fedcba9876543210\n"
    "end 600\n";

}  // namespace

TEST(ReplayTest, ReadsWhatItWritesAndKeepsEveryField) {
    fl::Replay r;
    std::string error;
    ASSERT_TRUE(fl::Replay::parse(kGood, &r, &error)) << error;
    EXPECT_EQ(42u, r.seed);
    EXPECT_EQ("cl:1", r.level);
    EXPECT_EQ("vampire", r.role);
    ASSERT_EQ(3u, r.values.size());
    EXPECT_EQ(fl::ReplayValue::Type::Bool, r.values[1].type);
    // A string value runs to the end of its line, so the space belongs to the text and does not
    // end it.
    EXPECT_EQ("two words", r.values[2].text);
    // The in-frame key press counts among the events, while the check lines go to their own list:
    // frames 12, 12, 40, 41 and 60 make five.
    ASSERT_EQ(5u, r.events.size());
    ASSERT_EQ(2u, r.checks.size());
    EXPECT_EQ(599u, r.checks[1].frame);
    EXPECT_EQ("fedcba9876543210", r.checks[1].hash);
    EXPECT_EQ(600u, r.frames);
    // Each kind of event is fed from its own point of the frame, in frame order.
    EXPECT_EQ("12 key-down right\n12 touch-down 0 100 120.5\n40 key-up right\n60 stick 0.5 -1\n",
              r.eventsText());
    EXPECT_EQ("41 key-down space\n", r.inFrameEventsText());
    // events[3] is the in-frame press, and its frame reads the same way as that of an ordinary
    // event.
    EXPECT_EQ(41u, fl::Replay::eventFrame(r.events[3]));
    EXPECT_EQ(kGood, r.toText());

    // What was written must be readable again and give the same text, so saving a loaded replay
    // changes nothing.
    fl::Replay again;
    ASSERT_TRUE(fl::Replay::parse(r.toText(), &again, &error)) << error;
    EXPECT_EQ(r.toText(), again.toText());
}

TEST(ReplayTest, RefusesDamagedReplaysNamingTheFault) {
    struct Case {
        const char* name;
        std::string text;
        const char* fault;  // a part of the error text
    };
    const std::string head = "fuselark-replay 1\nseed 1\nlevel cl:1\nrole smurf\nevents\n";
    // "end 20" allows frames 0 to 19, so an event or a check at 20 is already past the end. A
    // check closes its frame: after "check 3" neither an event at frame 3 nor a second check of it
    // may follow. Both kinds of line share one ascending order, which is why a check at 3 after an
    // event at 9 is refused too.
    const std::vector<Case> cases = {
        {"empty", "", "empty"},
        {"not a replay", "hello\n", "line 1: not a replay"},
        {"another format version", "fuselark-replay 2\n", "format version 2"},
        {"cut off before the end line", head + "3 key-down up\n", "cut off"},
        {"cut off in the header", "fuselark-replay 1\nseed 1\n", "cut off"},
        {"unknown header line", "fuselark-replay 1\nspeed 3\n", "line 2: unknown line"},
        {"events before the level", "fuselark-replay 1\nseed 1\nevents\n", "must come before"},
        {"frames out of order", head + "9 key-down up\n3 key-up up\nend 20\n",
         "line 7: the frames go backwards"},
        {"an event past the end", head + "30 key-down up\nend 20\n", "past the end"},
        {"an unknown event", head + "3 jump\nend 20\n", "line 6: unknown event"},
        {"an unknown key", head + "3 key-down warp\nend 20\n", "no key"},
        {"text after the end", head + "end 20\nmore\n", "after the end"},
        {"a bad bool", "fuselark-replay 1\nbool k 2\n", "0 or 1"},
        {"a bad int", "fuselark-replay 1\nint k x\n", "not a number"},
        {"a seed out of range", "fuselark-replay 1\nseed 99999999999\n", "seed"},
        {"an event at the end frame", head + "20 key-down up\nend 20\n", "past the end"},
        {"a check past the end", head + "check 20 0123456789abcdef\nend 20\n", "past the end"},
        {"a run of no frames", head + "end 0\n", "no frames"},
        {"a short hash", head + "check 5 0123\nend 20\n", "16 hex digits"},
        {"an upper-case hash", head + "check 5 0123456789ABCDEF\nend 20\n", "16 hex digits"},
        {"a check before an earlier event", head + "9 key-down up\ncheck 3 0123456789abcdef\nend 20\n",
         "backwards"},
        {"an event after its frame's check", head + "check 3 0123456789abcdef\n3 key-down up\nend 20\n",
         "after its frame's check"},
        {"two checks of a frame", head + "check 3 0123456789abcdef\ncheck 3 0123456789abcdef\nend 20\n",
         "two checks"},
        {"a bad in-frame event", head + "in-frame 3 key-down warp\nend 20\n", "no key"},
        {"a seed given twice", "fuselark-replay 1\nseed 1\nseed 2\n", "line 3: the seed is given twice"},
        {"a level without a number", "fuselark-replay 1\nlevel cl\n", "SCENE:N"},
    };
    for (const Case& c : cases) {
        fl::Replay r;
        std::string error;
        EXPECT_FALSE(fl::Replay::parse(c.text, &r, &error)) << c.name;
        EXPECT_NE(std::string::npos, error.find(c.fault)) << c.name << ": " << error;
    }
}

TEST(ReplayTest, SavesAtomicallyAndLoadsBack) {
    const std::string path = testing::TempDir() + "replay-test.replay";
    fl::Replay r;
    std::string error;
    ASSERT_TRUE(fl::Replay::parse(kGood, &r, &error)) << error;
    ASSERT_TRUE(r.save(path, &error)) << error;
    fl::Replay back;
    ASSERT_TRUE(fl::Replay::load(path, &back, &error)) << error;
    // Comparing the texts covers every field at once, as toText() writes them all.
    EXPECT_EQ(r.toText(), back.toText());
    // The missing path differs from the saved one only by its suffix, so the failure comes from
    // the file not being there.
    EXPECT_FALSE(fl::Replay::load(path + ".missing", &back, &error));
    EXPECT_NE(std::string::npos, error.find("cannot open"));
}
