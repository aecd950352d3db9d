// The music and effects that assetgen writes into the build's asset root,
// loaded by the game's SDL_mixer backend and decoded by the mixer: every
// file the game plays is there, sounds like something, does not clip, has
// no DC, and plays exactly the samples that were synthesised (the LAME tag's
// delay and padding honoured), so a looping tune has no gap at its seam.

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/sdl/SdlMixerAudio.h"

namespace fl {
namespace {

const char* const kRoles[] = {"vampire", "zombie", "smurf", "viking"};
const char* const kScenes[] = {"cl", "md", "bc"};

// Tunes that loop for as long as a screen is shown.
std::vector<std::string> tunePaths() {
    std::vector<std::string> out = {"music/bg/music_main_bg.mp3", "music/bg/music_game_boss.mp3"};
    for (const char* scene : kScenes) out.push_back(std::string("music/bg/music_game_") + scene + ".mp3");
    return out;
}

std::vector<std::string> effectPaths() {
    std::vector<std::string> out;
    for (const char* name :
         {"ui_click", "ui_item_in", "ui_item_out", "item_get_little_coin", "item_get_big_coin",
          "item_get_bombnum", "item_get_shoe", "item_get_power", "item_use_hp", "item_put_bomb",
          "item_bomb_explode", "scene_item_bombed", "scene_move_box", "monster_bombed_dead", "player_low_hp",
          "ingame_win", "ingame_fail", "play_enter_tongguandian", "ingame_count_number"})
        out.push_back(std::string("music/soundEffect/") + name + ".mp3");
    for (const char* role : kRoles)
        for (const char* line : {"birth", "attacked", "death", "random"})
            out.push_back(std::string("music/soundEffect/player_") + role + "_" + line + ".mp3");
    return out;
}

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What the Xing/LAME tag in the first frame says the stream holds.
struct LameTag {
    bool found = false;
    uint32_t frames = 0;  // audio frames after the tag frame
    int delay = 0, padding = 0;
    long samples() const { return long(frames) * 1152 - delay - padding; }
};

LameTag readLameTag(const std::vector<uint8_t>& b) {
    LameTag tag;
    // MPEG-1 Layer III, 44.1 kHz: side information of 17 bytes (mono) or 32 bytes.
    if (b.size() < 200 || b[0] != 0xFF || (b[1] & 0xFE) != 0xFA || ((b[2] >> 2) & 3) != 0) return tag;
    size_t p = 4 + (((b[3] >> 6) == 3) ? 17 : 32);
    const std::string id(b.begin() + long(p), b.begin() + long(p) + 4);
    if (id != "Xing" && id != "Info") return tag;
    auto be32 = [&](size_t at) {
        return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | b[at + 2] << 8 | b[at + 3];
    };
    const uint32_t flags = be32(p + 4);
    p += 8;
    if (!(flags & 1)) return tag;
    tag.frames = be32(p);
    p += 4;
    if (flags & 2) p += 4;    // bytes
    if (flags & 4) p += 100;  // seek table
    if (flags & 8) p += 4;    // quality
    if (std::string(b.begin() + long(p), b.begin() + long(p) + 4) != "LAME") return tag;
    // Encoder delay and padding: two 12-bit numbers after the version,
    // method, low-pass, replay gain, flags and bit rate.
    const size_t d = p + 21;
    tag.delay = b[d] << 4 | b[d + 1] >> 4;
    tag.padding = (b[d + 1] & 0x0F) << 8 | b[d + 2];
    tag.found = true;
    return tag;
}

// A decoded file at the mixer's output format, one vector per channel in [-1, 1].
struct Decoded {
    std::vector<float> l, r;
    size_t size() const { return l.size(); }
};

struct Levels {
    double peak = 0, rms = 0, mean = 0;
    size_t fullScale = 0;  // samples at the limits of the format: clipped
};

Levels levels(const std::vector<float>& x, size_t from, size_t to) {
    Levels v;
    double sum = 0, sq = 0;
    for (size_t i = from; i < to; ++i) {
        const double s = x[i];
        v.peak = std::max(v.peak, std::fabs(s));
        v.fullScale += std::fabs(s) >= 32767.0 / 32768.0;
        sum += s;
        sq += s * s;
    }
    const double n = double(std::max<size_t>(1, to - from));
    v.mean = sum / n;
    v.rms = std::sqrt(sq / n);
    return v;
}

double db(double x) {
    return 20.0 * std::log10(std::max(x, 1e-9));
}

class GeneratedSoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
#ifndef FL_ASSETGEN_SOUND
        GTEST_SKIP() << "assetgen was built without its sound module";
#endif
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        _root = std::string(FL_BINARY_DIR) + "/assets";
        FileUtils::getInstance()->setAssetRoot(_root);
        setLogSink([this](LogLevel, const std::string& line) { _log += line + "\n"; });
        _audio = SdlMixerAudio::create();
        ASSERT_NE(_audio, nullptr) << _log;
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        ASSERT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 1);
        ASSERT_EQ(frequency, 44100);
        ASSERT_EQ(format, AUDIO_S16SYS);
        ASSERT_EQ(channels, 2);
    }

    void TearDown() override {
        _audio.reset();
        AudioEngine::destroyInstance();
        setLogSink({});
        FileUtils::destroyInstance();
    }

    std::vector<uint8_t> bytesOf(const std::string& path) {
        return readFile(_root + "/" + path);
    }

    // Decoded by the mixer as the backend decodes effects.
    bool decode(const std::vector<uint8_t>& bytes, Decoded* out) {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
        Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!chunk) return false;
        const auto* s = reinterpret_cast<const int16_t*>(chunk->abuf);
        const size_t frames = chunk->alen / 4;
        out->l.resize(frames);
        out->r.resize(frames);
        for (size_t i = 0; i < frames; ++i) {
            out->l[i] = float(s[2 * i]) / 32768.0f;
            out->r[i] = float(s[2 * i + 1]) / 32768.0f;
        }
        Mix_FreeChunk(chunk);
        return true;
    }

    std::string _root;
    std::string _log;
    std::unique_ptr<SdlMixerAudio> _audio;
};

TEST_F(GeneratedSoundsTest, EverySoundTheGamePlaysLoadsWithTheBackend) {
    std::vector<std::string> all = tunePaths();
    for (const std::string& path : all) _audio->preloadBackgroundMusic(path);
    for (const std::string& path : effectPaths()) {
        _audio->preloadEffect(path);
        all.push_back(path);
    }
    EXPECT_EQ(_log, "") << "under " << _root;
    _audio->playBackgroundMusic(tunePaths().front(), true);
    EXPECT_TRUE(_audio->isBackgroundMusicPlaying());
    EXPECT_NE(_audio->playEffect(effectPaths().front(), false, 1.0f, 0.0f, 1.0f), 0u);

    // Each sound is its own: no two files share their bytes.
    std::map<std::vector<uint8_t>, std::string> seen;
    for (const std::string& path : all) {
        auto [it, fresh] = seen.emplace(bytesOf(path), path);
        EXPECT_TRUE(fresh) << path << " is the same file as " << it->second;
    }
}

// The game's code names its sounds as literals, some with the role or the
// scene in "%s"; each of them, filled in every way, is generated.
TEST_F(GeneratedSoundsTest, EverySoundTheGameCodeNamesIsGenerated) {
    namespace fs = std::filesystem;
    const std::regex literal("\"(music/[^\"]*\\.mp3)\"");
    std::set<std::string> named;
    for (const auto& entry : fs::recursive_directory_iterator(std::string(FL_SOURCE_DIR) + "/Classes")) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (std::sregex_iterator m(text.begin(), text.end(), literal), end; m != end; ++m)
            named.insert((*m)[1]);
    }
    ASSERT_FALSE(named.empty()) << "no sound named under Classes/";
    std::set<std::string> expected;
    for (const std::string& p : tunePaths()) expected.insert(p);
    for (const std::string& p : effectPaths()) expected.insert(p);
    for (const std::string& path : named) {
        const size_t hole = path.find("%s");
        std::vector<std::string> filled;
        if (hole == std::string::npos) {
            filled.push_back(path);
        } else {
            const bool byScene = path.rfind("music/bg/", 0) == 0;
            for (const char* word : byScene ? std::vector<const char*>(std::begin(kScenes), std::end(kScenes))
                                            : std::vector<const char*>(std::begin(kRoles), std::end(kRoles)))
                filled.push_back(path.substr(0, hole) + word + path.substr(hole + 2));
        }
        for (const std::string& p : filled) {
            EXPECT_TRUE(expected.count(p)) << p << " is played by the game but not listed here";
            EXPECT_TRUE(fs::is_regular_file(_root + "/" + p))
                << p << " is played by the game but not generated";
        }
    }
}

TEST_F(GeneratedSoundsTest, DecodedSoundsAreExactlyAsLongAsTaggedAndCleanInLevel) {
    std::vector<std::string> all = tunePaths();
    for (const std::string& path : effectPaths()) all.push_back(path);
    for (const std::string& path : all) {
        SCOPED_TRACE(path);
        const std::vector<uint8_t> bytes = bytesOf(path);
        ASSERT_FALSE(bytes.empty()) << "missing or empty under " << _root;
        const LameTag tag = readLameTag(bytes);
        ASSERT_TRUE(tag.found) << "no Xing/LAME tag in the first frame";
        EXPECT_GT(tag.delay, 0);

        Decoded d;
        ASSERT_TRUE(decode(bytes, &d)) << Mix_GetError();
        // The encoder's delay and padding are cut: what plays is what was synthesised.
        EXPECT_EQ(long(d.size()), tag.samples());
        ASSERT_GT(d.size(), 44100u / 20);

        for (const std::vector<float>* channel : {&d.l, &d.r}) {
            const Levels v = levels(*channel, 0, channel->size());
            EXPECT_GT(db(v.rms), -30.0) << "too quiet";
            EXPECT_LT(db(v.rms), -8.0) << "too loud";
            EXPECT_LT(v.peak, 0.995) << "peak " << db(v.peak) << " dB";
            EXPECT_EQ(v.fullScale, 0u) << "clipped samples";
            EXPECT_LT(std::fabs(v.mean), 0.002) << "DC offset";
            // The sound starts at once: a decoder that kept the encoder's
            // delay would play about 1100 samples of silence first.
            EXPECT_GT(levels(*channel, 0, 512).peak, 0.01) << "silent lead-in";
        }
    }
}

TEST_F(GeneratedSoundsTest, TunesLoopWithoutAGapAtTheSeam) {
    for (const std::string& path : tunePaths()) {
        SCOPED_TRACE(path);
        Decoded d;
        ASSERT_TRUE(decode(bytesOf(path), &d)) << Mix_GetError();
        ASSERT_GT(d.size(), 10u * 44100) << "a tune loops over several bars";
        const size_t n = d.size(), frame = 1152, edge = 256;
        for (const std::vector<float>* channel : {&d.l, &d.r}) {
            const std::vector<float>& x = *channel;
            const double whole = levels(x, 0, n).rms;
            // Neither end of the loop is near-silence: the encoder's delay and
            // padding would each leave hundreds of samples of it.
            EXPECT_GT(levels(x, 0, edge).rms, whole * 0.1);
            EXPECT_GT(levels(x, n - edge, n).rms, whole * 0.1);
            // Going round from the last sample to the first is no bigger a step
            // than the tune takes from one sample to the next near the seam.
            float largest = 0.0f;
            for (size_t i = n - 4 * frame; i < n; ++i)
                largest = std::max(largest, std::fabs(x[i] - x[i - 1]));
            for (size_t i = 1; i < 4 * frame; ++i) largest = std::max(largest, std::fabs(x[i] - x[i - 1]));
            EXPECT_LE(std::fabs(x[0] - x[n - 1]), largest);
        }
    }
}

}  // namespace
}  // namespace fl
