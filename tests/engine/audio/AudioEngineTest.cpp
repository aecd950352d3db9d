/*
 * Checks who owns the shared audio backend and how effect parameters are brought into range. The
 * instance tests work on one static backend, which getInstance() creates as a silent recording one
 * when none is set, so their fixture destroys it after each test. A backend that raises a flag in
 * its destructor shows the moment when ownership ends. The repair test calls a static function and
 * needs no instance.
 */
#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "engine/audio/RecordingAudioEngine.h"

namespace fl {
namespace {

class AudioInstanceTest : public ::testing::Test {
protected:
    void TearDown() override { AudioEngine::destroyInstance(); }
};

// Tells the test when the backend it handed over is destroyed.
class WatchedAudio : public RecordingAudioEngine {
public:
    // The flag belongs to the caller and is written in the destructor, so it has to outlive the
    // backend.
    explicit WatchedAudio(bool* destroyed) : _destroyed(destroyed) {}
    ~WatchedAudio() override { *_destroyed = true; }

private:
    bool* _destroyed;
};

TEST_F(AudioInstanceTest, DefaultIsOneSilentRecordingBackend) {
    AudioEngine* audio = AudioEngine::getInstance();
    ASSERT_NE(dynamic_cast<RecordingAudioEngine*>(audio), nullptr);
    EXPECT_EQ(AudioEngine::getInstance(), audio);
}

TEST_F(AudioInstanceTest, SetInstanceOwnsTheBackendUntilReplacedOrDestroyed) {
    bool firstGone = false, secondGone = false;
    auto first = std::make_unique<WatchedAudio>(&firstGone);
    // Taken before the move, which leaves the unique_ptr empty. It is used only to compare
    // addresses.
    AudioEngine* firstPtr = first.get();
    AudioEngine::setInstance(std::move(first));
    EXPECT_EQ(AudioEngine::getInstance(), firstPtr);

    AudioEngine::setInstance(std::make_unique<WatchedAudio>(&secondGone));
    EXPECT_TRUE(firstGone);
    EXPECT_FALSE(secondGone);

    AudioEngine::destroyInstance();
    EXPECT_TRUE(secondGone);
}

TEST_F(AudioInstanceTest, AfterDestroyOrNullAFreshSilentBackendAppears) {
    for (bool viaNull : {false, true}) {
        SCOPED_TRACE(viaNull ? "setInstance(nullptr)" : "destroyInstance()");
        // Leaves a recorded call and playing music behind, so a backend that was wrongly kept
        // would fail the checks for an empty one. Comparing addresses would prove little, as a new
        // object may reuse the old one's memory.
        AudioEngine::getInstance()->playBackgroundMusic("music/bg/a.mp3", true);
        if (viaNull) {
            AudioEngine::setInstance(nullptr);
        } else {
            AudioEngine::destroyInstance();
        }
        auto* fresh = dynamic_cast<RecordingAudioEngine*>(AudioEngine::getInstance());
        ASSERT_NE(fresh, nullptr);
        EXPECT_TRUE(fresh->calls().empty());
        EXPECT_FALSE(fresh->isBackgroundMusicPlaying());
    }
}

// A pitch that is zero, negative or not finite becomes 1. Pan is clamped to -1..1 and gain to
// 0..1, so infinities land on the edges, while NaN becomes the neutral 0 for pan and 1 for gain.
TEST(AudioEngineRepairTest, EffectParamsAreRepairedIntoRange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Row {
        float pitch, pan, gain;
        EffectParams want;
    } rows[] = {
        {1.0f, 0.0f, 1.0f, {1.0f, 0.0f, 1.0f}},      // the game's usual call
        {0.5f, -0.25f, 0.3f, {0.5f, -0.25f, 0.3f}},  // in range: kept
        {2.0f, -1.0f, 0.0f, {2.0f, -1.0f, 0.0f}},    // on the edges: kept
        {0.0f, 3.0f, 2.0f, {1.0f, 1.0f, 1.0f}},     {-2.0f, -3.0f, -1.0f, {1.0f, -1.0f, 0.0f}},
        {nan, nan, nan, {1.0f, 0.0f, 1.0f}},        {inf, inf, inf, {1.0f, 1.0f, 1.0f}},
        {-inf, -inf, -inf, {1.0f, -1.0f, 0.0f}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "pitch " << r.pitch << " pan " << r.pan << " gain " << r.gain);
        EffectParams got = AudioEngine::repairEffectParams(r.pitch, r.pan, r.gain);
        // Exact comparison is intended: values in range must pass through unchanged and repaired
        // ones are set to exact limits or defaults.
        EXPECT_EQ(got.pitch, r.want.pitch);
        EXPECT_EQ(got.pan, r.want.pan);
        EXPECT_EQ(got.gain, r.want.gain);
    }
}

}  // namespace
}  // namespace fl
