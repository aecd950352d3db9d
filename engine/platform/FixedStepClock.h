#pragma once
// The game's clock in a window: real time is gathered and handed out in whole
// fixed steps, so the game runs at the same speed whatever the display's rate
// or the machine's load. After a stall, at most a few steps run and the rest
// of the time is dropped rather than run as a burst.

namespace fl {

class FixedStepClock {
public:
    explicit FixedStepClock(double step = 1.0 / 60.0, int maxStepsPerFrame = 4);

    /// Adds `seconds` of real time (negative counts as none); returns how many steps are due now.
    int advance(double seconds);
    double getStep() const { return _step; }
    /// Time gathered that makes no whole step yet.
    double getPending() const { return _pending; }

private:
    double _step;
    int _maxSteps;
    double _pending = 0;
};

}  // namespace fl
