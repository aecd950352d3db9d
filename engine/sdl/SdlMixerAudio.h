#pragma once
// The SDL2_mixer backend: music streams from its file's bytes (one track at a
// time), effects are decoded once and cached by path, one mixer channel per
// effect. Only one may be open at a time because the mixer is process-wide.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"

namespace fl {

class SdlMixerAudio : public AudioEngine {
public:
    static constexpr int kChannels = 32;
    static constexpr int kFrequency = 44100;
    // Bounds on the files read into memory; effects are decoded whole.
    static constexpr std::size_t kMaxEffectBytes = 4u * 1024u * 1024u;
    static constexpr std::size_t kMaxMusicBytes = 64u * 1024u * 1024u;

    /// Opens the default device (44100 Hz, stereo). Null, with a log line, when
    /// there is no device or another SdlMixerAudio is open.
    static std::unique_ptr<SdlMixerAudio> create();
    /// Makes a new SdlMixerAudio the current AudioEngine; false (the current
    /// backend kept) when create() fails.
    static bool install();

    ~SdlMixerAudio() override;
    SdlMixerAudio(const SdlMixerAudio&) = delete;
    SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

    void preloadBackgroundMusic(const std::string& path) override;
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void stopBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;

    void preloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void unloadEffect(const std::string& path) override;

    struct EffectStatus {
        bool playing = false;  // started and not over (a paused effect is playing)
        bool paused = false;
        int volume = 0;  // 0..128, the mixer's scale
    };
    /// What the channel of effect `id` is doing; all false once it is over.
    EffectStatus effectStatus(unsigned id) const;

    /// Channel levels (0..255) for a pan: the centre keeps both sides
    /// full, moving to one side fades the other out.
    static void stereoLevels(float pan, std::uint8_t* left, std::uint8_t* right);

private:
    SdlMixerAudio();

    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace fl
