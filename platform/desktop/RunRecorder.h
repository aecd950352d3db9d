#pragma once
// Recording a run and checking one played back.
//
// RunRecorder hears every input event that enters the engine from outside
// (window, script, automated player) with the frame it is fed in, and after
// the updates of every 60th frame notes the game state's hash. Its replay
// (`take`) plays back to the same state: same seed, same stored values, same
// events at the same frames, fed through the same path as live input.
//
// ReplayChecker runs beside a replay and compares the state after each
// checked frame with the recorded hash; at the first difference it logs the
// frame and ends the run, so a replay made with other assets or another build
// never passes for the recorded run.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/events/InputTap.h"
#include "engine/platform/InputScript.h"
#include "platform/desktop/Replay.h"

namespace fl {

class Director;
class SettingsStore;

/// The start of a run as a replay holds it: `level` "scene:n" or "none", `role` "" for the
/// stored selection ("none"), and every value `store` holds now.
Replay replayStart(uint32_t seed, const std::string& level, const std::string& role,
                   const SettingsStore& store);
/// Puts the replay's stored values into `store`; false (logged) for a value the store refuses.
bool restoreStoredValues(const Replay& replay, SettingsStore* store);

class RunRecorder : public InputTap {
public:
    /// A check every this many frames.
    static constexpr uint64_t kCheckEvery = 60;

    /// `start` holds the seed, level, role and stored values the run starts from.
    /// Becomes `director`'s input tap and checks the state at the end of each frame's updates.
    RunRecorder(Director* director, Replay start);
    ~RunRecorder() override;
    RunRecorder(const RunRecorder&) = delete;
    RunRecorder& operator=(const RunRecorder&) = delete;

    void tapTouch(TouchPhase phase, int touchId, const Vec2& location) override;
    void tapKey(KeyCode key, KeyCode physical, bool pressed) override;
    void tapStick(float x, float y) override;

    /// Notes a press and release of `key` now, standing for what the window did without input
    /// (a pause on focus loss is the P key's pause: a replay has no focus to lose).
    void notePress(KeyCode key);

    /// The run so far as a replay: it ends after the frames run until now, with a last
    /// check of the state now.
    Replay take() const;
    /// Called once when a loss panel comes up (after that frame's updates).
    void setOnLoss(std::function<void()> fn) { _onLoss = std::move(fn); }

private:
    void endOfFrame();
    void add(const std::string& event);

    Director* _director;
    Replay _replay;
    bool _lossShown = false;
    bool _frameDone = false;  // true while the loss handler runs after a frame's updates
    std::function<void()> _onLoss;
};

class ReplayChecker {
public:
    /// Where in-frame events are fed again: where the automated player steers from.
    static constexpr int kInFramePriority = -2000;

    /// Checks `replay`'s state hashes and feeds its in-frame events during their frames.
    ReplayChecker(Director* director, const Replay& replay);
    ~ReplayChecker();
    ReplayChecker(const ReplayChecker&) = delete;
    ReplayChecker& operator=(const ReplayChecker&) = delete;

    /// After the run: checks what is left against the state now. False when the run
    /// departed from the recorded one (logged, with the first frame that differs).
    bool finish();
    bool hasDeparted() const { return _departed; }
    /// How many checks matched.
    size_t getPassed() const { return _passed; }

private:
    void endOfFrame();
    void depart(uint64_t frame, const std::string& why);

    Director* _director;
    std::vector<ReplayCheck> _checks;
    InputScript _inFrame;
    size_t _next = 0;
    size_t _passed = 0;
    bool _departed = false;
};

}  // namespace fl
