/*
 * Plays one music track and up to kChannels effects at a time through SDL_mixer. Sounds are loaded
 * on first use and kept by path, and a path that failed is remembered so that later plays give up
 * at once. playEffect() sets up a free channel, starts it and files a new id under it;
 * stopEffect() and effectStatus() find the channel again by that id. The mixer's state is global,
 * so create() allows one object at a time, and the destructor frees the sounds before it closes
 * the device.
 */
#include "engine/sdl/SdlMixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/sdl/SdlLog.h"

namespace fl {
namespace {

// Set by the constructor and cleared at the end of the destructor. A second object would share the
// device and its channels, and the first to go would close them for both.
bool g_open = false;

struct LoadedMusic {
    // The mixer decodes from these bytes while the track plays, so they live
    // exactly as long as the Mix_Music.
    std::vector<uint8_t> bytes;
    // This struct does not free it. ~SdlMixerAudio() does so while the bytes still exist.
    Mix_Music* music = nullptr;
};

}  // namespace

struct SdlMixerAudio::Impl {
    std::unordered_map<std::string, std::unique_ptr<LoadedMusic>> music;
    std::unordered_map<std::string, Mix_Chunk*> chunks;
    // Paths that failed once: logged once, never read again.
    std::unordered_set<std::string> failedMusic;
    std::unordered_set<std::string> failedEffects;
    // The id last started on each channel; a reused channel drops the old id,
    // so stopping an effect that ended never cuts a newer one.
    std::vector<unsigned> channelIds = std::vector<unsigned>(kChannels, 0);
    unsigned lastId = 0;
    bool pitchNoted = false;

    void fail(std::unordered_set<std::string>& failed, const std::string& path, const std::string& why) {
        failed.insert(path);
        logWarn("cannot load sound %s: %s", path.c_str(), why.c_str());
    }

    // The whole file, or false with the reason.
    static bool readSound(const std::string& path, std::size_t maxBytes, std::vector<uint8_t>* out,
                          std::string* why) {
        FileUtils* files = FileUtils::getInstance();
        std::string full = path.empty() ? std::string() : files->fullPathForFilename(path);
        if (full.empty()) {
            *why = "file not found";
            return false;
        }
        *out = files->getDataFromFile(full, maxBytes);
        if (out->empty()) {
            *why = "empty, unreadable or larger than " + std::to_string(maxBytes) + " bytes";
            return false;
        }
        return true;
    }

    // The game's music is MP3 (WAV and Ogg are taken too). The format is told
    // from the first bytes and named to the mixer, so a broken file is
    // reported by its own decoder, not by whichever decoder guessed last.
    static bool musicType(const std::vector<uint8_t>& b, Mix_MusicType* type, std::string* why) {
        auto starts = [&](const char* magic, size_t n) {
            return b.size() >= n && std::memcmp(b.data(), magic, n) == 0;
        };
        // An MPEG frame begins with eleven set bits: the whole first byte and the top three of the
        // second. FF FB passes, as FB & E0 is E0; FF D8 does not, as D8 & E0 is C0.
        if (starts("ID3", 3) || (b.size() >= 2 && b[0] == 0xFF && (b[1] & 0xE0) == 0xE0)) {
            *type = MUS_MP3;
        } else if (starts("RIFF", 4)) {
            *type = MUS_WAV;
        } else if (starts("OggS", 4)) {
            *type = MUS_OGG;
        } else {
            *why = "not an MP3 file (no ID3 tag or MPEG frame header at its start)";
            return false;
        }
        return true;
    }

    // Returns the cached track, or reads, checks and opens it. The map keeps ownership of the
    // result. Nothing takes a path out of failedMusic again, so a failed track is not retried
    // while this object lives.
    LoadedMusic* loadMusic(const std::string& path) {
        auto it = music.find(path);
        if (it != music.end()) return it->second.get();
        if (failedMusic.count(path)) return nullptr;
        auto loaded = std::make_unique<LoadedMusic>();
        std::string why;
        if (!readSound(path, kMaxMusicBytes, &loaded->bytes, &why)) {
            fail(failedMusic, path, why);
            return nullptr;
        }
        Mix_MusicType type = MUS_NONE;
        if (!musicType(loaded->bytes, &type, &why)) {
            fail(failedMusic, path, why);
            return nullptr;
        }
        // The stream reads loaded->bytes in place and copies nothing. Moving the unique_ptr into
        // the map leaves the vector's storage where it is, so the track stays valid.
        SDL_RWops* rw = SDL_RWFromConstMem(loaded->bytes.data(), static_cast<int>(loaded->bytes.size()));
        // The 1 gives the stream to the mixer, which closes it even when loading fails.
        loaded->music = rw ? Mix_LoadMUSType_RW(rw, type, 1) : nullptr;
        if (!loaded->music) {
            const char* decoder = type == MUS_MP3 ? "MP3" : type == MUS_WAV ? "WAV" : "Ogg";
            fail(failedMusic, path, formatString("the %s decoder refused it: %s", decoder, Mix_GetError()));
            return nullptr;
        }
        return music.emplace(path, std::move(loaded)).first->second.get();
    }

    // Works like loadMusic() with one difference: the mixer decodes an effect completely while
    // loading it, so the file's bytes may go when this returns.
    Mix_Chunk* loadChunk(const std::string& path) {
        auto it = chunks.find(path);
        if (it != chunks.end()) return it->second;
        if (failedEffects.count(path)) return nullptr;
        std::vector<uint8_t> bytes;
        std::string why;
        if (!readSound(path, kMaxEffectBytes, &bytes, &why)) {
            fail(failedEffects, path, why);
            return nullptr;
        }
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!chunk) {
            fail(failedEffects, path, Mix_GetError());
            return nullptr;
        }
        chunks.emplace(path, chunk);
        return chunk;
    }

    // Picking the channel here (not with -1) lets volume and panning be set
    // before the first sample is mixed.
    static int freeChannel() {
        for (int ch = 0; ch < kChannels; ++ch) {
            if (!Mix_Playing(ch)) return ch;  // paused channels count as playing
        }
        return -1;
    }

    // Channels that never played or were stopped hold 0, so an id of 0 is turned away first;
    // otherwise it would match one of them.
    int channelOf(unsigned id) const {
        if (id == 0) return -1;
        for (int ch = 0; ch < kChannels; ++ch) {
            if (channelIds[static_cast<size_t>(ch)] == id) return ch;
        }
        return -1;
    }

    unsigned nextId() {
        // Past the largest unsigned value the counter wraps to 0, is raised once more and goes on
        // with 1.
        if (++lastId == 0) ++lastId;  // 0 means failure
        return lastId;
    }
};

std::unique_ptr<SdlMixerAudio> SdlMixerAudio::create() {
    if (g_open) {
        logError("audio: an SdlMixerAudio is already open");
        return nullptr;
    }
    // SDL counts these calls, so each success needs its own SDL_QuitSubSystem(): below if the
    // device does not open, otherwise in the destructor.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logWarn("audio disabled: %s", SDL_GetError());
        return nullptr;
    }
    // WAV needs no decoder library; without MP3 only the game's sounds fail.
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) logWarn("audio: no MP3 decoder: %s", Mix_GetError());
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logWarn("audio disabled: %s", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    return std::unique_ptr<SdlMixerAudio>(new SdlMixerAudio());
}

bool SdlMixerAudio::install() {
    // Comes before create(), so that messages from opening the device already reach the engine's
    // log.
    routeSdlLogThroughEngineLog();
    std::unique_ptr<SdlMixerAudio> audio = create();
    // Without a device setInstance() is not called, and the instance in use stays as it was.
    if (!audio) return false;
    setInstance(std::move(audio));
    return true;
}

SdlMixerAudio::SdlMixerAudio() : _impl(std::make_unique<Impl>()) {
    g_open = true;
}

// The order matters: sounds are freed while the device is open, each Mix_Music before
// _impl.reset() releases the bytes it reads, and the flag is cleared last.
SdlMixerAudio::~SdlMixerAudio() {
    // Freeing halts whatever still plays.
    for (auto& entry : _impl->chunks) Mix_FreeChunk(entry.second);
    for (auto& entry : _impl->music) Mix_FreeMusic(entry.second->music);
    _impl.reset();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_open = false;
}

void SdlMixerAudio::preloadBackgroundMusic(const std::string& path) {
    _impl->loadMusic(path);
}

void SdlMixerAudio::playBackgroundMusic(const std::string& path, bool loop) {
    LoadedMusic* m = _impl->loadMusic(path);
    if (!m) return;
    // Mix_PlayMusic() counts plays, so 1 is once, while Mix_PlayChannel() in playEffect() counts
    // repeats, so there 0 is once. In both -1 loops without end.
    if (Mix_PlayMusic(m->music, loop ? -1 : 1) != 0) {
        logWarn("cannot play sound %s: %s", path.c_str(), Mix_GetError());
    }
}

// With no track these only flip the mixer's pause flag, which the next play
// clears (the music sequences check it).
void SdlMixerAudio::pauseBackgroundMusic() {
    Mix_PauseMusic();
}

void SdlMixerAudio::resumeBackgroundMusic() {
    Mix_ResumeMusic();
}

void SdlMixerAudio::stopBackgroundMusic() {
    Mix_HaltMusic();
}

bool SdlMixerAudio::isBackgroundMusicPlaying() const {
    // The mixer counts a paused track as playing, so the pause is asked for separately.
    return Mix_PlayingMusic() && !Mix_PausedMusic();
}

void SdlMixerAudio::preloadEffect(const std::string& path) {
    _impl->loadChunk(path);
}

unsigned SdlMixerAudio::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    EffectParams p = repairEffectParams(pitch, pan, gain);
    Mix_Chunk* chunk = _impl->loadChunk(path);
    if (!chunk) return 0;
    if (p.pitch != 1.0f && !_impl->pitchNoted) {
        _impl->pitchNoted = true;
        logDebug("audio: effect pitch is not supported and is ignored");
    }
    int ch = Impl::freeChannel();
    // The new effect gives way when every channel is busy; none that is already running is cut
    // short.
    if (ch < 0) {
        logDebug("audio: all %d channels busy, %s not played", kChannels, path.c_str());
        return 0;
    }
    // A channel keeps its volume from one sound to the next, so it is set on each play: a gain of
    // 0.5 gives 64 of the mixer's 128.
    Mix_Volume(ch, static_cast<int>(std::lround(p.gain * MIX_MAX_VOLUME)));
    uint8_t left = 255, right = 255;
    stereoLevels(p.pan, &left, &right);
    Mix_SetPanning(ch, left, right);
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
        logWarn("cannot play sound %s: %s", path.c_str(), Mix_GetError());
        return 0;
    }
    // An id is given out only after the channel has started, so an effect that did not start
    // returns 0 and leaves channelIds alone.
    unsigned id = _impl->nextId();
    _impl->channelIds[static_cast<size_t>(ch)] = id;
    return id;
}

void SdlMixerAudio::stopEffect(unsigned id) {
    int ch = _impl->channelOf(id);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    _impl->channelIds[static_cast<size_t>(ch)] = 0;
}

void SdlMixerAudio::stopAllEffects() {
    // Here and in the two methods below -1 means all channels. Music is not on a channel and goes
    // on.
    Mix_HaltChannel(-1);
    std::fill(_impl->channelIds.begin(), _impl->channelIds.end(), 0u);
}

void SdlMixerAudio::pauseAllEffects() {
    Mix_Pause(-1);
}

void SdlMixerAudio::resumeAllEffects() {
    Mix_Resume(-1);
}

// Does nothing more if the effect is not loaded. The ids of channels halted here stay in
// channelIds until the channel is used again, and effectStatus() reports them as not playing.
void SdlMixerAudio::unloadEffect(const std::string& path) {
    _impl->failedEffects.erase(path);  // a repaired file may be tried again
    auto it = _impl->chunks.find(path);
    if (it == _impl->chunks.end()) return;
    Mix_FreeChunk(it->second);  // halts the channels playing it first
    _impl->chunks.erase(it);
}

SdlMixerAudio::EffectStatus SdlMixerAudio::effectStatus(unsigned id) const {
    EffectStatus s;
    int ch = _impl->channelOf(id);
    // An id stays with its channel after the effect has ended, so finding it is not enough. An
    // ended or unknown effect gives the default status.
    if (ch < 0 || !Mix_Playing(ch)) return s;
    s.playing = true;
    s.paused = Mix_Paused(ch) != 0;
    // A volume of -1 asks for the current value without changing it.
    s.volume = Mix_Volume(ch, -1);
    return s;
}

// Lowers only the side the sound moves away from: a pan of 0.5 gives left 128, rounded from 127.5,
// and right 255, while -1 gives left 255 and right 0.
void SdlMixerAudio::stereoLevels(float pan, uint8_t* left, uint8_t* right) {
    pan = repairEffectParams(1.0f, pan, 1.0f).pan;
    auto level = [](float f) { return static_cast<uint8_t>(std::lround(255.0f * f)); };
    *left = pan <= 0.0f ? 255 : level(1.0f - pan);
    *right = pan >= 0.0f ? 255 : level(1.0f + pan);
}

}  // namespace fl
