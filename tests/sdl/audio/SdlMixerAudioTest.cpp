/*
 * Runs SdlMixerAudio on SDL's dummy audio driver, with small WAV and MP3 files built in memory and
 * written to a temporary folder that serves as the asset root. The fixture sets the driver, the
 * asset root and a log sink before it opens the backend, because opening and loading depend on
 * them. The tests then judge the backend by the ids it returns, by the status it reports and by
 * the captured log, which shows how often a failure was reported. Tests about opening the device
 * use a derived fixture that leaves the backend closed.
 */
#include "engine/sdl/SdlMixerAudio.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/Log.h"
#include "engine/resources/FileUtils.h"
#include "tests/engine/audio/MusicSequences.h"

namespace fl {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Low byte first, as RIFF files store numbers: 8000 is 0x1F40 and is written as 40 1F.
void put16(std::string& out, unsigned v) {
    out.push_back(static_cast<char>(v & 0xFFu));
    out.push_back(static_cast<char>((v >> 8) & 0xFFu));
}
// The low half goes first as well, so 8000 becomes 40 1F 00 00.
void put32(std::string& out, unsigned v) {
    put16(out, v & 0xFFFFu);
    put16(out, v >> 16);
}

// Silent 8-bit mono PCM at 8 kHz. Long enough that nothing ends on its own
// while a test looks at it, since the dummy device plays in real time.
std::string wavFile(double seconds = 30.0) {
    const unsigned rate = 8000;
    const unsigned samples = static_cast<unsigned>(seconds * rate);
    std::string w = "RIFF";
    // The RIFF size counts all that follows it: 4 bytes for "WAVE", 24 for the fmt chunk, 8 for
    // the data chunk's header, then the samples. At one byte per sample, the sample count is also
    // the byte count.
    put32(w, 36 + samples);
    w += "WAVEfmt ";
    put32(w, 16);
    put16(w, 1);  // PCM
    put16(w, 1);  // mono
    put32(w, rate);
    put32(w, rate);  // bytes per second
    put16(w, 1);     // block align
    put16(w, 8);     // bits
    w += "data";
    put32(w, samples);
    // 8-bit WAV samples are unsigned, so silence is the midpoint 0x80 and not 0.
    w.append(samples, static_cast<char>(0x80));
    return w;
}

// Silent MPEG-1 Layer III: 32 kbit/s, 44.1 kHz, mono frames of 104 bytes whose
// side information is all zero (no coded samples), about 26 ms each.
std::string mp3File(double seconds = 30.0) {
    // A frame carries 1152 samples. The cast rounds down and the extra frame makes up for it: 30 s
    // gives 1148.4, so 1149 frames are written.
    const int frames = static_cast<int>(seconds * 44100 / 1152) + 1;
    // The frame length follows from the header below: 144 * 32000 / 44100 is 104.49, cut to 104
    // without padding. If the bit rate or sample rate changes, this must change too, or a decoder
    // looks for the next header in the wrong place.
    std::string frame(104, '\0');
    frame[0] = static_cast<char>(0xFF);
    frame[1] = static_cast<char>(0xFB);  // MPEG-1, Layer III, no CRC
    frame[2] = static_cast<char>(0x10);  // 32 kbit/s, 44100 Hz, no padding
    frame[3] = static_cast<char>(0xC0);  // mono
    std::string m;
    for (int i = 0; i < frames; ++i) m += frame;
    return m;
}

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before the backend opens, as SDL reads the variable when it starts audio. The
        // last argument overwrites a value set from outside.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name keep tests that run in parallel processes out of each
        // other's files.
        _dir = fs::temp_directory_path() /
               ("fl_audio_" + std::to_string(getpid()) + "_" + info->test_suite_name() + "_" + info->name());
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        FileUtils::getInstance()->setAssetRoot(_dir.string());
        // The sink holds this fixture's address, so TearDown has to replace it before the fixture
        // goes away.
        setLogSink([this](LogLevel, const std::string& line) { _log.push_back(line); });
        // The virtual call reaches a derived fixture's answer here because SetUp runs after
        // construction has finished.
        if (openOnSetUp()) {
            _audio = SdlMixerAudio::create();
            // A fatal failure in SetUp makes gtest skip the test body, so the tests can use _audio
            // without a null check.
            ASSERT_NE(_audio, nullptr) << logText();
        }
    }

    void TearDown() override {
        // The backend is closed while the log sink and FileUtils still exist. The next line covers
        // a backend that a test has installed as the global engine.
        _audio.reset();
        AudioEngine::destroyInstance();
        setLogSink({});
        FileUtils::destroyInstance();
        // One test selects a driver that does not exist; this puts the dummy back for whatever
        // runs next in the process.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // With an error code remove_all reports failure instead of throwing, so a folder that
        // cannot be deleted does not fail the test.
        std::error_code ignored;
        fs::remove_all(_dir, ignored);
    }

    virtual bool openOnSetUp() const { return true; }

    // Creates the folders in the name and replaces an existing file. The stream closes on return,
    // so the bytes are on their way to the file system before the backend looks for them.
    void write(const std::string& name, const std::string& bytes) {
        fs::path p = _dir / name;
        fs::create_directories(p.parent_path());
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    void removeFile(const std::string& name) { fs::remove(_dir / name); }

    std::string logText() const {
        std::string all;
        for (const std::string& line : _log) all += line + "\n";
        return all;
    }
    // The colon after the path keeps a longer path with the same beginning from being counted.
    // Each comparison adds 0 or 1.
    int logLinesNaming(const std::string& path) const {
        int n = 0;
        for (const std::string& line : _log)
            n += line.find("cannot load sound " + path + ":") != std::string::npos;
        return n;
    }

    fs::path _dir;
    std::vector<std::string> _log;
    std::unique_ptr<SdlMixerAudio> _audio;
};

constexpr const char* kEffect = "music/soundEffect/long.wav";
constexpr const char* kShort = "music/soundEffect/short.wav";

TEST_F(SdlAudioTest, MusicSequencesMatchTheRecordingBackend) {
    write(test::kTrackA, wavFile());
    write(test::kTrackB, wavFile());
    for (const auto& sequence : test::musicSequences()) {
        SCOPED_TRACE(sequence.name);
        // The old backend has to go first. Assigning the new one directly would call create()
        // while the old one is still open, and create() then returns null.
        _audio.reset();
        _audio = SdlMixerAudio::create();
        ASSERT_NE(_audio, nullptr) << logText();
        for (size_t i = 0; i < sequence.steps.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "after step " << i);
            test::applyMusicStep(*_audio, sequence.steps[i]);
            // The expected state comes with each step of the shared table, so this backend is held
            // to the sequences written for all users of that table.
            EXPECT_EQ(_audio->isBackgroundMusicPlaying(), sequence.steps[i].playing);
        }
    }
    EXPECT_TRUE(_log.empty()) << logText();
}

TEST_F(SdlAudioTest, PreloadedSoundsPlayAfterTheirFilesAreGoneAndStopKeepsThem) {
    const std::string music = "music/bg/music_game_cl.wav";
    write(music, wavFile());
    write(kEffect, wavFile());
    _audio->preloadBackgroundMusic(music);
    _audio->preloadEffect(kEffect);
    // With the files gone, the plays below can succeed only from data kept by the preload calls.
    removeFile(music);
    removeFile(kEffect);

    _audio->playBackgroundMusic(music, true);
    EXPECT_TRUE(_audio->isBackgroundMusicPlaying());
    _audio->stopBackgroundMusic();
    // The second start shows that stopping the track did not drop its preloaded data.
    _audio->playBackgroundMusic(music, true);
    EXPECT_TRUE(_audio->isBackgroundMusicPlaying());

    unsigned id = _audio->playEffect(kEffect, false, 1, 0, 1);
    EXPECT_NE(id, 0u);
    EXPECT_TRUE(_audio->effectStatus(id).playing);
    EXPECT_TRUE(_log.empty()) << logText();
}

TEST_F(SdlAudioTest, HandMadeMp3PlaysAsMusicAndAsEffect) {
    const std::string music = "music/bg/music_game_md.mp3";
    const std::string effect = "music/soundEffect/item_put_bomb.mp3";
    write(music, mp3File());
    write(effect, mp3File(5.0));

    _audio->playBackgroundMusic(music, false);
    EXPECT_TRUE(_audio->isBackgroundMusicPlaying());
    _audio->pauseBackgroundMusic();
    // Paused music counts as not playing, unlike a paused effect, which still reports playing.
    EXPECT_FALSE(_audio->isBackgroundMusicPlaying());
    _audio->resumeBackgroundMusic();
    EXPECT_TRUE(_audio->isBackgroundMusicPlaying());

    unsigned id = _audio->playEffect(effect, false, 1, 0, 1);
    EXPECT_NE(id, 0u);
    EXPECT_TRUE(_audio->effectStatus(id).playing);
    EXPECT_TRUE(_log.empty()) << logText();
}

TEST_F(SdlAudioTest, MissingAndBrokenFilesAreLoggedOnceAndIgnored) {
    const std::string wav = wavFile(1.0);
    // The cut falls after the 12-byte RIFF header and the 24-byte fmt chunk.
    std::string noData = wav.substr(0, 36);  // RIFF and fmt, no data chunk
    std::string random;
    // A fixed start value gives the same junk on each run, so a failure can be repeated. The
    // unsigned product wraps by design, and the top byte is used because the low bits of such a
    // generator repeat after short cycles.
    uint32_t x = 12345;
    for (int i = 0; i < 4096; ++i) {
        x = x * 1664525u + 1013904223u;
        random.push_back(static_cast<char>(x >> 24));
    }
    // The cases go from no file at all to nearly valid ones: mp3_junk starts with a proper frame
    // header, and mp3_cut holds 50 of the 104 bytes of one frame.
    struct Case {
        const char* name;
        bool exists;
        std::string bytes;
    } cases[] = {
        {"missing", false, ""},
        {"empty", true, ""},
        {"text", true, std::string(2000, 'x')},
        {"truncated_header", true, wav.substr(0, 20)},
        {"no_data_chunk", true, noData},
        {"random", true, random},
        {"mp3_junk", true, std::string("\xFF\xFB\x10\xC0") + random},
        {"mp3_cut", true, mp3File(1.0).substr(0, 50)},
    };
    write(test::kTrackA, wavFile());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string music = std::string("music/bg/") + c.name + ".mp3";
        const std::string effect = std::string("music/soundEffect/") + c.name + ".mp3";
        if (c.exists) {
            write(music, c.bytes);
            write(effect, c.bytes);
        }
        // Emptied for each case, so the counts below belong to this case alone.
        _log.clear();

        _audio->preloadEffect(effect);
        // The preload and both plays meet the same bad file, yet one log line is expected in the
        // end, so the failure has to be remembered.
        EXPECT_EQ(_audio->playEffect(effect, true, 1, 0, 1), 0u);
        EXPECT_EQ(_audio->playEffect(effect, false, 1, 0, 1), 0u);

        // Track A still loops from the previous case and would make the check below see music
        // playing.
        _audio->stopBackgroundMusic();
        _audio->preloadBackgroundMusic(music);
        _audio->playBackgroundMusic(music, true);
        EXPECT_FALSE(_audio->isBackgroundMusicPlaying());
        // A track that fails to load leaves the one that plays alone.
        _audio->playBackgroundMusic(test::kTrackA, true);
        _audio->playBackgroundMusic(music, true);
        EXPECT_TRUE(_audio->isBackgroundMusicPlaying());

        EXPECT_EQ(logLinesNaming(effect), 1) << logText();
        EXPECT_EQ(logLinesNaming(music), 1) << logText();
        // One line for the effect and one for the music; track A must add none.
        EXPECT_EQ(_log.size(), 2u) << logText();
    }
    // Good sounds still play after all that.
    write(kEffect, wavFile());
    EXPECT_NE(_audio->playEffect(kEffect, false, 1, 0, 1), 0u);
}

TEST_F(SdlAudioTest, AnEffectFileAboveTheBoundIsRefused) {
    // One byte more than the limit is the smallest size that has to be refused.
    write(kEffect, std::string(SdlMixerAudio::kMaxEffectBytes + 1, '\0'));
    EXPECT_EQ(_audio->playEffect(kEffect, false, 1, 0, 1), 0u);
    EXPECT_EQ(logLinesNaming(kEffect), 1) << logText();
}

TEST_F(SdlAudioTest, EffectsStopOneByOneOrAllAndAStaleIdNeverCutsANewerEffect) {
    write(kEffect, wavFile());
    unsigned looping = _audio->playEffect(kEffect, true, 1, 0, 1);
    unsigned once = _audio->playEffect(kEffect, false, 1, 0, 1);
    ASSERT_NE(looping, 0u);
    ASSERT_NE(once, 0u);
    EXPECT_NE(looping, once);
    EXPECT_TRUE(_audio->effectStatus(looping).playing);
    EXPECT_TRUE(_audio->effectStatus(once).playing);

    _audio->stopEffect(once);
    EXPECT_FALSE(_audio->effectStatus(once).playing);
    EXPECT_TRUE(_audio->effectStatus(looping).playing);

    // The freed channel is taken by the next effect; the old id must not reach it.
    unsigned newer = _audio->playEffect(kEffect, false, 1, 0, 1);
    // This id belongs to an effect already stopped, 0 is what a failed play returns, and the last
    // number came from no play call here. None of them may touch the newer effect.
    _audio->stopEffect(once);
    _audio->stopEffect(0);
    _audio->stopEffect(987654);
    EXPECT_TRUE(_audio->effectStatus(newer).playing);

    _audio->stopAllEffects();
    EXPECT_FALSE(_audio->effectStatus(looping).playing);
    EXPECT_FALSE(_audio->effectStatus(newer).playing);
}

TEST_F(SdlAudioTest, EffectsPauseAndResumeTogetherAndNewOnesStartAudible) {
    write(kEffect, wavFile());
    unsigned first = _audio->playEffect(kEffect, true, 1, 0, 1);
    _audio->pauseAllEffects();
    // A paused effect keeps its channel and reports both playing and paused.
    EXPECT_TRUE(_audio->effectStatus(first).playing);
    EXPECT_TRUE(_audio->effectStatus(first).paused);

    // Pausing acts on the effects that exist at that moment; one started later is not held back by
    // it.
    unsigned second = _audio->playEffect(kEffect, true, 1, 0, 1);
    EXPECT_TRUE(_audio->effectStatus(second).playing);
    EXPECT_FALSE(_audio->effectStatus(second).paused);

    _audio->resumeAllEffects();
    EXPECT_FALSE(_audio->effectStatus(first).paused);
    // Effects and music pause separately.
    write(test::kTrackA, wavFile());
    _audio->playBackgroundMusic(test::kTrackA, true);
    _audio->pauseAllEffects();
    EXPECT_TRUE(_audio->isBackgroundMusicPlaying());
}

TEST_F(SdlAudioTest, GainSetsTheChannelVolume) {
    write(kShort, wavFile(0.2));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The volume is the gain times 128, SDL_mixer's maximum, so 0.25 gives 32. Gains outside 0 to
    // 1 are clamped, and NaN counts as full volume.
    struct Row {
        float gain;
        int volume;
    } rows[] = {{1.0f, 128}, {0.5f, 64}, {0.0f, 0}, {2.0f, 128}, {-1.0f, 0}, {nan, 128}, {0.25f, 32}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "gain " << r.gain);
        // Looping, so the effect cannot end before it is looked at.
        unsigned id = _audio->playEffect(kShort, true, 1, 0, r.gain);
        EXPECT_EQ(_audio->effectStatus(id).volume, r.volume);
        _audio->stopEffect(id);  // the next row reuses the channel
    }
}

TEST(SdlAudioPanTest, CentreKeepsBothSidesAndASideFadesTheOther) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The side panned towards stays at 255 and the other falls with the distance: at 0.5 the left
    // is 255 * 0.5 = 127.5, rounded to 128. A pan of 5 acts like 1, and NaN like the centre.
    struct Row {
        float pan;
        int left, right;
    } rows[] = {{0.0f, 255, 255},  {-1.0f, 255, 0}, {1.0f, 0, 255}, {0.5f, 128, 255},
                {-0.5f, 255, 128}, {5.0f, 0, 255},  {nan, 255, 255}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "pan " << r.pan);
        // No row expects 1, so an output that is never written shows up as a failure.
        uint8_t left = 1, right = 1;
        SdlMixerAudio::stereoLevels(r.pan, &left, &right);
        EXPECT_EQ(left, r.left);
        EXPECT_EQ(right, r.right);
    }
}

TEST_F(SdlAudioTest, RunningOutOfChannelsFailsSoftlyUntilOneIsFree) {
    write(kShort, wavFile(0.2));
    std::vector<unsigned> ids;
    // Looping keeps these 0.2 s sounds on their channels until they are stopped; otherwise early
    // ones could end and free a channel.
    for (int i = 0; i < SdlMixerAudio::kChannels; ++i)
        ids.push_back(_audio->playEffect(kShort, true, 1, 0, 1));
    for (unsigned id : ids) EXPECT_NE(id, 0u);
    // With no channel left the call returns 0, and the empty log at the end shows that this is not
    // reported as a load failure.
    EXPECT_EQ(_audio->playEffect(kShort, true, 1, 0, 1), 0u);
    _audio->stopEffect(ids[5]);
    unsigned again = _audio->playEffect(kShort, true, 1, 0, 1);
    EXPECT_NE(again, 0u);
    EXPECT_TRUE(_audio->effectStatus(again).playing);
    EXPECT_TRUE(_log.empty()) << logText();
}

TEST_F(SdlAudioTest, UnloadStopsTheEffectAndForgetsItsData) {
    write(kEffect, wavFile());
    write(kShort, wavFile(0.2));
    unsigned id = _audio->playEffect(kEffect, true, 1, 0, 1);
    unsigned other = _audio->playEffect(kShort, true, 1, 0, 1);
    _audio->unloadEffect(kEffect);
    // Unloading ends even a looping effect that uses the data, while the effect from another file
    // plays on.
    EXPECT_FALSE(_audio->effectStatus(id).playing);
    EXPECT_TRUE(_audio->effectStatus(other).playing);

    removeFile(kEffect);  // the next play must read the file again
    EXPECT_EQ(_audio->playEffect(kEffect, false, 1, 0, 1), 0u);
    EXPECT_EQ(logLinesNaming(kEffect), 1) << logText();
    // Unloading a path that was never loaded must simply return.
    _audio->unloadEffect("music/soundEffect/never_loaded.mp3");
}

// Leaves _audio null, so each test here calls create() or install() itself under the conditions it
// needs.
class SdlAudioOpenTest : public SdlAudioTest {
protected:
    bool openOnSetUp() const override { return false; }
};

TEST_F(SdlAudioOpenTest, WithoutADeviceTheSilentBackendStays) {
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    EXPECT_EQ(SdlMixerAudio::create(), nullptr);
    // Taken before install(), so that the comparison below shows a failed install leaves the
    // current engine in place.
    AudioEngine* before = AudioEngine::getInstance();
    EXPECT_FALSE(SdlMixerAudio::install());
    EXPECT_EQ(AudioEngine::getInstance(), before);
    EXPECT_NE(dynamic_cast<RecordingAudioEngine*>(before), nullptr);
    // One line comes from create() and one from install().
    ASSERT_EQ(_log.size(), 2u) << logText();
    EXPECT_THAT(_log[0], HasSubstr("audio disabled"));
}

TEST_F(SdlAudioOpenTest, OnlyOneIsOpenAtATimeAndClosingFreesTheDevice) {
    ASSERT_TRUE(SdlMixerAudio::install()) << logText();
    EXPECT_NE(dynamic_cast<SdlMixerAudio*>(AudioEngine::getInstance()), nullptr);
    // The installed engine holds the device, so a second backend is refused with a null pointer
    // and one log line.
    EXPECT_EQ(SdlMixerAudio::create(), nullptr);
    ASSERT_EQ(_log.size(), 1u);
    EXPECT_THAT(_log[0], HasSubstr("already open"));

    // Destroying the global engine closes the device, without which the next create() would be
    // refused again.
    AudioEngine::destroyInstance();
    auto again = SdlMixerAudio::create();
    ASSERT_NE(again, nullptr) << logText();
    write(kEffect, wavFile());
    EXPECT_NE(again->playEffect(kEffect, false, 1, 0, 1), 0u);
}

}  // namespace
}  // namespace fl
