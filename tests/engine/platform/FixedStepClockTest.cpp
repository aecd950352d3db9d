// The window's game clock: whole 1/60 s steps whatever the display's rate,
// and a stall dropped rather than run as a burst.

#include "engine/platform/FixedStepClock.h"

#include <gtest/gtest.h>

namespace fl {
namespace {

int stepsOver(FixedStepClock& clock, int frames, double frameSeconds) {
    int steps = 0;
    for (int i = 0; i < frames; ++i) steps += clock.advance(frameSeconds);
    return steps;
}

TEST(FixedStepClockTest, OneSecondOfDisplayedFramesIsSixtyStepsAtAnyRate) {
    const struct {
        int hz;
        int mostPerFrame;
    } rates[] = {{144, 1}, {30, 2}, {60, 1}, {120, 1}, {75, 1}, {50, 2}};
    for (const auto& r : rates) {
        SCOPED_TRACE(r.hz);
        FixedStepClock clock;
        int steps = 0, most = 0;
        for (int i = 0; i < r.hz; ++i) {
            int now = clock.advance(1.0 / r.hz);
            steps += now;
            most = std::max(most, now);
        }
        EXPECT_EQ(steps, 60);
        EXPECT_EQ(most, r.mostPerFrame);
        // And the next second the same again: no drift is carried over.
        EXPECT_EQ(stepsOver(clock, r.hz, 1.0 / r.hz), 60);
    }
}

TEST(FixedStepClockTest, FramesOfTimerTicksStillAddUp) {
    // A microsecond timer: 1/144 s arrives as 6944 or 6945 microseconds.
    FixedStepClock clock;
    int steps = 0;
    long long shown = 0;
    for (int i = 1; i <= 144 * 10; ++i) {
        long long now = i * 1000000LL / 144;
        steps += clock.advance(static_cast<double>(now - shown) / 1e6);
        shown = now;
    }
    EXPECT_EQ(steps, 600);
}

TEST(FixedStepClockTest, StallRunsAFewStepsAndDropsTheRest) {
    FixedStepClock clock(1.0 / 60, 4);
    EXPECT_EQ(clock.advance(1.0), 4);
    EXPECT_LT(clock.getPending(), 1.0 / 60);
    // Back to normal frames at once, without catching up on the lost second.
    EXPECT_EQ(stepsOver(clock, 60, 1.0 / 60), 60);
}

TEST(FixedStepClockTest, NoTimeNoStep) {
    FixedStepClock clock;
    EXPECT_EQ(clock.advance(0), 0);
    EXPECT_EQ(clock.advance(-5), 0);  // a clock that went backwards
    EXPECT_EQ(clock.advance(1.0 / 120), 0);
    EXPECT_EQ(clock.advance(1.0 / 120), 1);
}

}  // namespace
}  // namespace fl
