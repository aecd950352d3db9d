/*
 * Describes music playback as data and offers a function that replays one step on a given backend.
 * A sequence is a named list of steps, each pairing an operation with the state expected after it.
 * The function only performs the operation, so the test has to compare that state itself, after
 * each step and before the next. Steps build on the ones before them, so a sequence must run in
 * order from its start, on a backend with no music playing or paused.
 */
#pragma once
// Background-music sequences with what a listener has after each step. Both
// the recording backend's tests and the SDL backend's run them, so the silent
// backend the game tests rely on behaves like the real one.

#include <vector>

#include "engine/audio/AudioEngine.h"

namespace fl {
namespace test {

enum class MusicOp { Play, PlayLoop, Pause, Resume, Stop };

// The two expected fields differ for a paused track: playing is false while current still names
// it. After a stop both are cleared, and that is how a test tells a pause from a stop.
struct MusicStep {
    MusicOp op;
    // Null for the other operations, where applyMusicStep() does not read it.
    const char* track;    // for Play and PlayLoop
    bool playing;         // isBackgroundMusicPlaying() afterwards
    const char* current;  // the track playing or paused afterwards, "" for none
};

struct MusicSequence {
    const char* name;
    std::vector<MusicStep> steps;
};

constexpr const char* kTrackA = "music/bg/a.wav";
constexpr const char* kTrackB = "music/bg/b.wav";

inline const std::vector<MusicSequence>& musicSequences() {
    using Op = MusicOp;
    // Built on the first call and then shared, so callers can keep the reference for the rest of
    // the run.
    static const std::vector<MusicSequence> kSequences = {
        {"pause and resume keep the same track",
         {{Op::PlayLoop, kTrackA, true, kTrackA},
          {Op::Pause, nullptr, false, kTrackA},
          {Op::Resume, nullptr, true, kTrackA}}},
        {"stop ends the track and resume cannot bring it back",
         {{Op::Play, kTrackA, true, kTrackA},
          {Op::Stop, nullptr, false, ""},
          {Op::Resume, nullptr, false, ""},
          {Op::Play, kTrackA, true, kTrackA}}},
        {"pause with nothing playing leaves the next track audible",
         {{Op::Pause, nullptr, false, ""}, {Op::Play, kTrackA, true, kTrackA}}},
        {"resume with nothing paused is harmless",
         {{Op::Resume, nullptr, false, ""},
          {Op::Play, kTrackA, true, kTrackA},
          {Op::Resume, nullptr, true, kTrackA}}},
        {"a new track replaces a paused one and plays",
         {{Op::PlayLoop, kTrackA, true, kTrackA},
          {Op::Pause, nullptr, false, kTrackA},
          {Op::Play, kTrackB, true, kTrackB},
          {Op::Pause, nullptr, false, kTrackB},
          {Op::Resume, nullptr, true, kTrackB}}},
        {"a track stopped while paused does not mute the next",
         {{Op::Play, kTrackA, true, kTrackA},
          {Op::Pause, nullptr, false, kTrackA},
          {Op::Stop, nullptr, false, ""},
          {Op::Play, kTrackB, true, kTrackB}}},
        {"two pauses need one resume",
         {{Op::Play, kTrackA, true, kTrackA},
          {Op::Pause, nullptr, false, kTrackA},
          {Op::Pause, nullptr, false, kTrackA},
          {Op::Resume, nullptr, true, kTrackA}}},
    };
    return kSequences;
}

inline void applyMusicStep(AudioEngine& audio, const MusicStep& step) {
    // There is no default branch, so an operation added to the enum does nothing here until it
    // gets a case of its own.
    switch (step.op) {
        case MusicOp::Play:
            audio.playBackgroundMusic(step.track, false);
            break;
        case MusicOp::PlayLoop:
            audio.playBackgroundMusic(step.track, true);
            break;
        case MusicOp::Pause:
            audio.pauseBackgroundMusic();
            break;
        case MusicOp::Resume:
            audio.resumeBackgroundMusic();
            break;
        case MusicOp::Stop:
            audio.stopBackgroundMusic();
            break;
    }
}

}  // namespace test
}  // namespace fl
