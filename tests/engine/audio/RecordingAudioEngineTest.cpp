/*
 * Drives RecordingAudioEngine through music and effect calls and checks two sides of it: the text
 * list of calls it has received and the state it reports, such as the current track and the
 * running effects. The music test walks shared step tables on a fresh engine per sequence. The
 * other tests share a fixture that owns one engine and catches log lines in a vector, so a test
 * can tell whether a bad argument was reported or quietly repaired. Effect ids link the parts:
 * playEffect returns one, stopEffect takes one, and activeIds lists those still running.
 */
#include "engine/audio/RecordingAudioEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/engine/audio/MusicSequences.h"

namespace fl {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr const char* kBoom = "music/soundEffect/item_bomb_explode.mp3";
constexpr const char* kLow = "music/soundEffect/player_low_hp.mp3";

class RecordingAudioTest : public ::testing::Test {
protected:
    // The sink writes into this fixture, so it has to be taken out again before the fixture is
    // destroyed.
    void SetUp() override {
        setLogSink([this](LogLevel, const std::string& line) { _log.push_back(line); });
    }
    // Left in place, the sink would push the next logged line into a vector that no longer exists.
    void TearDown() override { setLogSink({}); }

    // Keeps the order of activeEffects, so an ElementsAre check on the result covers starting
    // order as well as membership.
    std::vector<unsigned> activeIds() const {
        std::vector<unsigned> ids;
        for (const auto& e : _audio.activeEffects()) ids.push_back(e.id);
        return ids;
    }

    RecordingAudioEngine _audio;
    std::vector<std::string> _log;
};

// The checks run after every step and not just at the end, so a sequence that goes wrong midway
// and recovers still fails. The two traces name the sequence and the step index in the failure
// text.
TEST(RecordingAudioMusicTest, SequencesLeaveTheTrackAListenerWouldHave) {
    for (const auto& sequence : test::musicSequences()) {
        SCOPED_TRACE(sequence.name);
        RecordingAudioEngine audio;
        for (size_t i = 0; i < sequence.steps.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "after step " << i);
            const test::MusicStep& step = sequence.steps[i];
            test::applyMusicStep(audio, step);
            EXPECT_EQ(audio.isBackgroundMusicPlaying(), step.playing);
            EXPECT_EQ(audio.currentMusic(), step.current);
            // Paused is derived from the other two expectations: a track is named but not playing.
            // With no track named, the engine must report neither playing nor paused.
            EXPECT_EQ(audio.isMusicPaused(), !step.playing && *step.current != '\0');
        }
    }
}

TEST_F(RecordingAudioTest, CallsAreRecordedInOrderAndQueriesAreNot) {
    _audio.preloadBackgroundMusic("music/bg/music_game_cl.mp3");
    _audio.preloadEffect(kBoom);
    _audio.playBackgroundMusic("music/bg/music_game_cl.mp3", true);
    (void)_audio.isBackgroundMusicPlaying();
    _audio.pauseBackgroundMusic();
    _audio.resumeBackgroundMusic();
    unsigned id = _audio.playEffect(kBoom, false, 1.0f, 0.0f, 1.0f);
    // Arguments after the loop flag are pitch, pan and gain, so pitch 0 and pan 2 are the
    // out-of-range ones; gain 0.25 passes through unchanged.
    _audio.playEffect(kLow, true, 0.0f, 2.0f, 0.25f);  // repaired: pitch 1, pan 1
    _audio.stopEffect(id);
    _audio.pauseAllEffects();
    _audio.resumeAllEffects();
    _audio.stopAllEffects();
    _audio.unloadEffect(kBoom);
    _audio.stopBackgroundMusic();

    // Entries show the values after repair, which is why the second effect reads pitch=1 pan=1 and
    // not the 0 and 2 passed in. The list has thirteen entries for fourteen calls, because the
    // query adds none.
    EXPECT_THAT(_audio.calls(),
                ElementsAre("preloadMusic music/bg/music_game_cl.mp3", std::string("preloadEffect ") + kBoom,
                            "playMusic music/bg/music_game_cl.mp3 loop=1", "pauseMusic", "resumeMusic",
                            std::string("playEffect ") + kBoom + " loop=0 pitch=1 pan=0 gain=1 id=1",
                            std::string("playEffect ") + kLow + " loop=1 pitch=1 pan=1 gain=0.25 id=2",
                            "stopEffect 1", "pauseAllEffects", "resumeAllEffects", "stopAllEffects",
                            std::string("unloadEffect ") + kBoom, "stopMusic"));
    EXPECT_EQ(_audio.countCalls("playEffect"), 2);
    EXPECT_EQ(_audio.countCalls("stopEffect"), 1);  // not stopAllEffects
    EXPECT_EQ(_audio.countCalls("stop"), 0);        // whole words only
    // Repairing a pitch or pan is silent; the sink would have caught a line about it.
    EXPECT_TRUE(_log.empty());
}

// Clearing empties the call list alone, so a test can drop its setup calls and go on with the
// music and loops still running.
TEST_F(RecordingAudioTest, ClearCallsKeepsWhatIsPlaying) {
    _audio.playBackgroundMusic("music/bg/a.mp3", true);
    unsigned id = _audio.playEffect(kLow, true, 1, 0, 1);
    _audio.clearCalls();
    EXPECT_TRUE(_audio.calls().empty());
    EXPECT_TRUE(_audio.isBackgroundMusicPlaying());
    EXPECT_TRUE(_audio.isMusicLooping());
    EXPECT_THAT(activeIds(), ElementsAre(id));
}

TEST_F(RecordingAudioTest, LoopingEffectsRunUntilStoppedAndOneShotsEndAtOnce) {
    unsigned loopA = _audio.playEffect(kLow, true, 1, 0, 1);
    // A one-shot takes an id from the same rising sequence as the loops, yet is gone from the
    // active list by the time playEffect returns.
    unsigned once = _audio.playEffect(kBoom, false, 1, 0, 1);
    unsigned loopB = _audio.playEffect(kBoom, true, 1, 0, 1);
    EXPECT_NE(loopA, 0u);
    EXPECT_NE(once, 0u);
    EXPECT_LT(loopA, once);
    EXPECT_LT(once, loopB);
    EXPECT_THAT(activeIds(), ElementsAre(loopA, loopB));

    _audio.stopEffect(once);   // already over
    _audio.stopEffect(12345);  // never existed
    _audio.stopEffect(0);      // the failure id
    EXPECT_THAT(activeIds(), ElementsAre(loopA, loopB));

    _audio.stopEffect(loopA);
    EXPECT_THAT(activeIds(), ElementsAre(loopB));
    _audio.stopAllEffects();
    EXPECT_TRUE(_audio.activeEffects().empty());
}

TEST_F(RecordingAudioTest, EffectsPauseAndResumeTogetherAndNewOnesStartAudible) {
    _audio.playEffect(kLow, true, 1, 0, 1);
    // Pausing acts on the effects running at this moment and is not a mode: the loop started on
    // the next line is not paused.
    _audio.pauseAllEffects();
    _audio.playEffect(kBoom, true, 1, 0, 1);
    ASSERT_EQ(_audio.activeEffects().size(), 2u);
    EXPECT_TRUE(_audio.activeEffects()[0].paused);
    EXPECT_FALSE(_audio.activeEffects()[1].paused);
    _audio.resumeAllEffects();
    EXPECT_FALSE(_audio.activeEffects()[0].paused);
}

TEST_F(RecordingAudioTest, UnloadStopsOnlyThatFilesEffects) {
    // Two loops of one file surround a loop of another, so the unload has to remove both the first
    // and the last entry and keep the middle one.
    _audio.playEffect(kBoom, true, 1, 0, 1);
    unsigned low = _audio.playEffect(kLow, true, 1, 0, 1);
    _audio.playEffect(kBoom, true, 1, 0, 1);
    _audio.unloadEffect(kBoom);
    EXPECT_THAT(activeIds(), ElementsAre(low));
}

TEST_F(RecordingAudioTest, EmptyPathsAreLoggedAndChangeNothing) {
    _audio.playBackgroundMusic("music/bg/a.mp3", true);
    // A failed play must leave the old track alone, including its loop flag: the false passed here
    // may not replace the true from the call before.
    _audio.playBackgroundMusic("", false);
    EXPECT_EQ(_audio.currentMusic(), "music/bg/a.mp3");
    EXPECT_TRUE(_audio.isBackgroundMusicPlaying());
    EXPECT_TRUE(_audio.isMusicLooping());

    EXPECT_EQ(_audio.playEffect("", true, 1, 0, 1), 0u);
    EXPECT_TRUE(_audio.activeEffects().empty());
    // The next good effect still gets a fresh id: failures use none up.
    EXPECT_EQ(_audio.playEffect(kBoom, false, 1, 0, 1), 1u);

    // One line comes from the music call and one from the effect call; the good effect in between
    // adds none.
    ASSERT_EQ(_log.size(), 2u);
    for (const std::string& line : _log) EXPECT_THAT(line, HasSubstr("cannot load sound"));
    EXPECT_EQ(_audio.countCalls("playMusic"), 2);  // recorded all the same
}

}  // namespace
}  // namespace fl
