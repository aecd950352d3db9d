/*
 * Feeds hand-made frame timings to a FrameStatsCollector and checks that its summary averages
 * render time over drawn frames and update time over all frames.
 */
#include <gtest/gtest.h>

#include "engine/platform/HeadlessRunner.h"

namespace fl {
namespace {

// A run that draws only some frames reports render times over those frames alone.
TEST(FrameStatsTest, RenderFiguresCoverTheDrawnFramesOnly) {
    // The drawn frames took 400 and 800, so their mean is 600; dividing by all 12 frames would
    // give 100. The node peak of 7 comes from the first drawn frame.
    FrameStatsCollector collector;
    for (int i = 0; i < 10; ++i) collector.add(100, 0, 5, false);
    collector.add(100, 400, 7, true);
    collector.add(100, 800, 6, true);
    const FrameStats stats = collector.summary();
    EXPECT_EQ(stats.frames, 12u);
    EXPECT_EQ(stats.framesDrawn, 2u);
    EXPECT_DOUBLE_EQ(stats.meanDrawMicros, 600);
    EXPECT_DOUBLE_EQ(stats.p99DrawMicros, 800);
    EXPECT_DOUBLE_EQ(stats.meanUpdateMicros, 100);
    EXPECT_EQ(stats.peakNodes, 7u);
    EXPECT_NE(stats.toJson().find("\"frames\":12,\"frames_drawn\":2,"), std::string::npos) << stats.toJson();
}

// With no drawn frame there is nothing to divide by, and the figures must come out as 0 rather
// than NaN.
TEST(FrameStatsTest, ARunThatDrewNothingHasZeroRenderFigures) {
    FrameStatsCollector collector;
    collector.add(50, 0, 1, false);
    const FrameStats stats = collector.summary();
    EXPECT_EQ(stats.framesDrawn, 0u);
    EXPECT_DOUBLE_EQ(stats.meanDrawMicros, 0);
    EXPECT_DOUBLE_EQ(stats.p99DrawMicros, 0);
}

}  // namespace
}  // namespace fl
