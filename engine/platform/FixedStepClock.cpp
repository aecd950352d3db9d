#include "engine/platform/FixedStepClock.h"

#include <algorithm>

namespace fl {

namespace {
// Frame times arrive rounded to the timer's ticks: a step that is due up to a
// microsecond early still counts, or 144 frames of 1/144 s would make 59 steps.
constexpr double kTolerance = 1e-6;
}  // namespace

FixedStepClock::FixedStepClock(double step, int maxStepsPerFrame)
    : _step(step > 0 ? step : 1.0 / 60.0), _maxSteps(std::max(1, maxStepsPerFrame)) {}

int FixedStepClock::advance(double seconds) {
    if (seconds > 0) _pending += seconds;
    int steps = 0;
    while (_pending + kTolerance >= _step && steps < _maxSteps) {
        _pending -= _step;
        ++steps;
    }
    // A stall beyond the steps allowed is dropped: the game slows for a moment instead of racing.
    if (steps == _maxSteps && _pending + kTolerance >= _step) _pending = 0;
    return steps;
}

}  // namespace fl
