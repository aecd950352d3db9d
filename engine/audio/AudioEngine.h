#pragma once
// The one audio interface the game knows: a single background-music track and
// any number of sound effects. Paths are asset names resolved by FileUtils.
// Main thread only.
//
// A sound that cannot be loaded is logged and ignored; no call fails
// loudly. Pausing with nothing playing and resuming with nothing paused do
// nothing.

#include <memory>
#include <string>

namespace fl {

/// Effect parameters after repair: pitch > 0, pan in [-1, 1], gain in [0, 1].
struct EffectParams {
    float pitch = 1.0f;
    float pan = 0.0f;
    float gain = 1.0f;
};

class AudioEngine {
public:
    virtual ~AudioEngine() = default;

    /// The process-wide backend; a silent RecordingAudioEngine until setInstance().
    static AudioEngine* getInstance();
    /// Replaces (and destroys) the current backend; null falls back to a silent one.
    static void setInstance(std::unique_ptr<AudioEngine> engine);
    /// Destroys the current backend. A shell on SDL calls it before SDL_Quit:
    /// the backend is otherwise never destroyed, so exit order cannot bite.
    static void destroyInstance();

    /// Loads the track so that a later play does not stall.
    virtual void preloadBackgroundMusic(const std::string& path) = 0;
    /// Starts `path` from its beginning, replacing any track (playing or paused).
    virtual void playBackgroundMusic(const std::string& path, bool loop) = 0;
    virtual void pauseBackgroundMusic() = 0;
    /// Continues a paused track where it stopped.
    virtual void resumeBackgroundMusic() = 0;
    /// Silences the track; its data stays loaded.
    virtual void stopBackgroundMusic() = 0;
    /// True while a track is audible: started, not paused, not stopped, not over.
    virtual bool isBackgroundMusicPlaying() const = 0;

    virtual void preloadEffect(const std::string& path) = 0;
    /// Plays an effect once or until stopped; returns its id, 0 when nothing plays.
    /// Parameters are repaired with repairEffectParams; pitch may be ignored.
    virtual unsigned playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) = 0;
    /// Stops one effect; an id that ended or never existed is ignored.
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    /// Stops every effect of `path` and frees its data.
    virtual void unloadEffect(const std::string& path) = 0;

    /// NaN takes the neutral value (pan 0, gain 1); pan and gain are clamped to
    /// their ranges; a pitch that is not a positive finite number is 1.
    static EffectParams repairEffectParams(float pitch, float pan, float gain);
};

}  // namespace fl
