#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/RecordingAudioEngine.h"

namespace fl {
namespace {

// A raw pointer on purpose: a static owner would destroy an SDL backend after
// the shell's SDL_Quit. Still reachable at exit, so leak checkers stay quiet.
AudioEngine* g_instance = nullptr;

}  // namespace

AudioEngine* AudioEngine::getInstance() {
    if (!g_instance) g_instance = new RecordingAudioEngine();
    return g_instance;
}

void AudioEngine::setInstance(std::unique_ptr<AudioEngine> engine) {
    destroyInstance();
    g_instance = engine.release();
}

void AudioEngine::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

EffectParams AudioEngine::repairEffectParams(float pitch, float pan, float gain) {
    EffectParams p;
    p.pitch = (std::isfinite(pitch) && pitch > 0.0f) ? pitch : 1.0f;
    p.pan = std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f);
    p.gain = std::isnan(gain) ? 1.0f : std::clamp(gain, 0.0f, 1.0f);
    return p;
}

}  // namespace fl
