#pragma once
// The silent backend: the default everywhere there is no sound device, and
// the one tests look at. Every call is recorded as one line, in order; the
// queries are not. It also keeps what a listener would hear: the current
// track and whether it is paused, and the looping effects still running.
// Files are never opened, so every sound "loads"; only an empty path fails.
//
// No time passes here: a track never ends by itself, and an effect played
// once is over as soon as it starts (it is only in calls()).
//
// Lines: "preloadMusic P", "playMusic P loop=1", "pauseMusic", "resumeMusic",
// "stopMusic", "preloadEffect P", "playEffect P loop=0 pitch=1 pan=0 gain=1 id=3"
// (the repaired parameters), "stopEffect 3", "stopAllEffects",
// "pauseAllEffects", "resumeAllEffects", "unloadEffect P".

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"

namespace fl {

class RecordingAudioEngine : public AudioEngine {
public:
    struct ActiveEffect {
        unsigned id = 0;
        std::string path;
        bool paused = false;
    };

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

    const std::vector<std::string>& calls() const { return _calls; }
    void clearCalls() { _calls.clear(); }
    /// How many recorded lines start with the word `op` ("playEffect", "pauseMusic").
    int countCalls(const std::string& op) const;

    /// The track playing or paused; "" when none is.
    const std::string& currentMusic() const { return _music; }
    bool isMusicPaused() const { return _musicPaused; }
    bool isMusicLooping() const { return _musicLoop; }
    /// Looping effects not yet stopped, oldest first.
    const std::vector<ActiveEffect>& activeEffects() const { return _effects; }

private:
    void record(std::string line) { _calls.push_back(std::move(line)); }

    std::vector<std::string> _calls;
    std::string _music;
    bool _musicPaused = false;
    bool _musicLoop = false;
    std::vector<ActiveEffect> _effects;
    unsigned _lastId = 0;
};

}  // namespace fl
