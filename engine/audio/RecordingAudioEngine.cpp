/*
 * Stands in for a sound device by logging each command as text and updating a small model of what
 * would be heard. Commands are recorded even when they fail or change nothing, so the call list
 * shows what was asked and the other fields show the result. An empty _music means no track, which
 * is why empty paths must never be stored there.
 */
#include "engine/audio/RecordingAudioEngine.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"

namespace fl {

void RecordingAudioEngine::preloadBackgroundMusic(const std::string& path) {
    record("preloadMusic " + path);
    if (path.empty()) logWarn("cannot load sound \"\": empty path");
}

void RecordingAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    record("playMusic " + path + (loop ? " loop=1" : " loop=0"));
    // Like a file that fails to load: whatever was there stays as it was.
    if (path.empty()) {
        logWarn("cannot load sound \"\": empty path");
        return;
    }
    // Playing the current track again also lands here, so it clears a pause just as a new track
    // does.
    _music = path;
    _musicPaused = false;
    _musicLoop = loop;
}

void RecordingAudioEngine::pauseBackgroundMusic() {
    record("pauseMusic");
    // Without this check, a pause with no track would leave the paused flag set while nothing is
    // there to resume.
    if (!_music.empty()) _musicPaused = true;
}

void RecordingAudioEngine::resumeBackgroundMusic() {
    record("resumeMusic");
    _musicPaused = false;
}

void RecordingAudioEngine::stopBackgroundMusic() {
    record("stopMusic");
    _music.clear();
    _musicPaused = false;
    _musicLoop = false;
}

bool RecordingAudioEngine::isBackgroundMusicPlaying() const {
    return !_music.empty() && !_musicPaused;
}

void RecordingAudioEngine::preloadEffect(const std::string& path) {
    record("preloadEffect " + path);
    if (path.empty()) logWarn("cannot load sound \"\": empty path");
}

unsigned RecordingAudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan,
                                          float gain) {
    // Repaired before anything is recorded, so the line shows the values in effect: a pan of 3 is
    // logged as 1.
    EffectParams p = repairEffectParams(pitch, pan, gain);
    unsigned id = 0;
    if (path.empty()) {
        logWarn("cannot load sound \"\": empty path");
    } else {
        id = ++_lastId;
        if (id == 0) id = ++_lastId;  // 0 means failure, even after wrapping
        // One-shot effects use up an id but are not kept, so a later stop with that id finds
        // nothing to remove.
        if (loop) _effects.push_back({id, path, false});
    }
    char tail[160];
    std::snprintf(tail, sizeof tail, " loop=%d pitch=%g pan=%g gain=%g id=%u", loop ? 1 : 0,
                  static_cast<double>(p.pitch), static_cast<double>(p.pan), static_cast<double>(p.gain), id);
    // The path is joined as a string outside the fixed buffer, so a long path is not cut. A failed
    // play is recorded too, with id=0.
    record("playEffect " + path + tail);
    return id;
}

void RecordingAudioEngine::stopEffect(unsigned id) {
    record("stopEffect " + std::to_string(id));
    _effects.erase(
        std::remove_if(_effects.begin(), _effects.end(), [id](const ActiveEffect& e) { return e.id == id; }),
        _effects.end());
}

void RecordingAudioEngine::stopAllEffects() {
    record("stopAllEffects");
    _effects.clear();
}

void RecordingAudioEngine::pauseAllEffects() {
    record("pauseAllEffects");
    // Touches only the effects running now; a loop started afterwards begins unpaused.
    for (ActiveEffect& e : _effects) e.paused = true;
}

void RecordingAudioEngine::resumeAllEffects() {
    record("resumeAllEffects");
    for (ActiveEffect& e : _effects) e.paused = false;
}

void RecordingAudioEngine::unloadEffect(const std::string& path) {
    record("unloadEffect " + path);
    _effects.erase(std::remove_if(_effects.begin(), _effects.end(),
                                  [&path](const ActiveEffect& e) { return e.path == path; }),
                   _effects.end());
}

int RecordingAudioEngine::countCalls(const std::string& op) const {
    return static_cast<int>(std::count_if(_calls.begin(), _calls.end(), [&op](const std::string& line) {
        // Matches whole words: "stopEffect 3" counts that exact line but not "stopEffect 31", and
        // "play" does not count "playMusic". The size test comes first, so the index is used only
        // when the line is longer than op.
        return line.compare(0, op.size(), op) == 0 && (line.size() == op.size() || line[op.size()] == ' ');
    }));
}

}  // namespace fl
