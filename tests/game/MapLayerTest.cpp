// The map layer's scroll limits and its camera step.

#include "GameFixture.h"
#include "engine/nodes/Scene.h"
#include "game/GameManager.h"
#include "game/MapUtil.h"
#include "scenes/MapLayer.h"

namespace gametest {
namespace {

class MapLayerTest : public GameTest {
protected:
    // A layer entered into a running scene for a map of `cols` x `rows` at scale `s`.
    MapLayer* enter(float cols, float rows, float s, const fl::Vec2& origin = fl::Vec2(-40, 680)) {
        // Size and scale are set before the layer enters the scene, because its scroll limits are
        // worked out from them.
        MapUtil::getInstance()->setMapSize(fl::Size(cols, rows));
        GameManager::getInstance()->setScaleFactor(s);
        MapLayer* layer = MapLayer::create();
        layer->setAnchorPoint(fl::Vec2(0, 1));
        // The position given here is what the layer later reports as its origin, so it has to be
        // set before the scene runs.
        layer->setPosition(origin);
        fl::Scene* scene = fl::Scene::create();
        scene->addChild(layer);
        fl::Director* director = fl::Director::getInstance();
        // Tests that call this in a loop already have a running scene from the round before; that
        // one is replaced, as only the first is started with runWithScene.
        if (director->getRunningScene()) {
            director->replaceScene(scene);
        } else {
            director->runWithScene(scene);
        }
        // One step lets the director bring the scene in, so the layer has entered when it is
        // returned.
        step();
        return layer;
    }
};

// Each limit is (cells - 1) x 80 x scale less the window's side, and not below 0. For 15 columns
// at scale 1.5 in a window 1280 wide that is 14 x 120 - 1280 = 400; for 11 columns at scale 1 it
// would be 800 - 960 = -160, so it is 0.
TEST_F(MapLayerTest, LimitsComeFromTheMapSizeTheScaleAndTheWindow) {
    struct Case {
        float cols, rows, s, winW, winH, horizontal, vertical;
    } cases[] = {
        {13, 9, 1, 960, 640, 0, 0},  // the map never scrolls
        {15, 11, 1, 960, 640, 160, 160},
        {25, 17, 2, 1920, 1280, 1920, 1280},
        {15, 11, 1.5f, 1280, 960, 400, 240},
        {11, 7, 1, 960, 640, 0, 0},  // smaller than the window: nothing to scroll, not less than nothing
    };
    for (const Case& c : cases) {
        // The window is changed before the layer enters, since its size is part of both limits.
        fl::Director::getInstance()->setView(fl::View::create("t", fl::Size(c.winW, c.winH)));
        MapLayer* layer = enter(c.cols, c.rows, c.s);
        EXPECT_FLOAT_EQ(layer->getHorizontalLimit(), c.horizontal) << c.cols << "x" << c.rows;
        EXPECT_FLOAT_EQ(layer->getVerticalLimit(), c.vertical) << c.cols << "x" << c.rows;
        EXPECT_EQ(layer->getOrigin(), fl::Vec2(-40, 680));
        EXPECT_EQ(layer->getScrollOffset(), fl::Vec2(0, 0));
        EXPECT_TRUE(layer->isUpdateScheduled());
    }
}

TEST_F(MapLayerTest, AMapSmallerThanTheWindowStaysInItsCornerWhicheverWayThePlayerWalks) {
    MapLayer* layer = enter(11, 7, 1);
    // Each player stands well off the centre and walks away from it, which would scroll a larger
    // map; here the zero limits alone hold the layer.
    struct Case {
        fl::Vec2 player, speed;
        WalkDirection direction;
    } cases[] = {{{900, 320}, {4, 0}, WalkDirection::Right},
                 {{480, 20}, {0, -4}, WalkDirection::Down},
                 {{40, 320}, {-4, 0}, WalkDirection::Left},
                 {{480, 620}, {0, 4}, WalkDirection::Up}};
    for (const Case& c : cases) {
        for (int i = 0; i < 10; ++i) layer->followPlayer(c.player, false, c.speed, c.direction);
        EXPECT_EQ(layer->getPosition(), fl::Vec2(-40, 680)) << static_cast<int>(c.direction);
    }
}

TEST_F(MapLayerTest, WalkingRightScrollsUntilTheLimitAndWalkingLeftScrollsBackToZero) {
    MapLayer* layer = enter(15, 11, 1);  // horizontal limit 160
    const fl::Vec2 farRight(900, 320), farLeft(40, 320);
    // 30 steps of 4 points scroll by 120. The layer moves against the scroll, so its x goes from
    // -40 to -160.
    for (int i = 0; i < 30; ++i) layer->followPlayer(farRight, false, fl::Vec2(4, 0), WalkDirection::Right);
    EXPECT_FLOAT_EQ(layer->getScrollOffset().x, 120);
    EXPECT_EQ(layer->getPosition(), fl::Vec2(-160, 680));
    // Another 30 steps would make 240, but the offset stops at the limit of 160, which puts the
    // layer at -200.
    for (int i = 0; i < 30; ++i) layer->followPlayer(farRight, false, fl::Vec2(4, 0), WalkDirection::Right);
    EXPECT_FLOAT_EQ(layer->getScrollOffset().x, 160);
    EXPECT_EQ(layer->getPosition(), fl::Vec2(-200, 680));
    // 100 steps back would cover 400 points; the offset stops at 0 and the layer is exactly at its
    // origin again.
    for (int i = 0; i < 100; ++i) layer->followPlayer(farLeft, false, fl::Vec2(-4, 0), WalkDirection::Left);
    EXPECT_FLOAT_EQ(layer->getScrollOffset().x, 0);
    EXPECT_EQ(layer->getPosition(), fl::Vec2(-40, 680));
}

TEST_F(MapLayerTest, WalkingDownScrollsToTheBottomAndUpNeverPastTheTop) {
    MapLayer* layer = enter(15, 11, 2, fl::Vec2(0, 640));  // vertical limit 10 x 160 - 640 = 960
    // The layer starts at the top, so walking up has nothing to scroll and the offset must not
    // turn positive.
    for (int i = 0; i < 10; ++i)
        layer->followPlayer(fl::Vec2(480, 500), false, fl::Vec2(0, 4), WalkDirection::Up);
    EXPECT_FLOAT_EQ(layer->getScrollOffset().y, 0);
    // 200 steps of 8 points would make 1600, more than the limit. The vertical offset counts
    // downward as negative, so it ends at -960 and the layer's y is 640 + 960 = 1600.
    for (int i = 0; i < 200; ++i)
        layer->followPlayer(fl::Vec2(480, 50), false, fl::Vec2(0, -4), WalkDirection::Down);
    EXPECT_FLOAT_EQ(layer->getScrollOffset().y, -960);  // 8 points a step at scale 2, then held
    EXPECT_EQ(layer->getPosition(), fl::Vec2(0, 1600));
    for (int i = 0; i < 20; ++i)
        layer->followPlayer(fl::Vec2(480, 500), false, fl::Vec2(0, 4), WalkDirection::Up);
    // 20 steps up give back 160 of the 960 points.
    EXPECT_FLOAT_EQ(layer->getScrollOffset().y, -800);
}

TEST_F(MapLayerTest, CameraHoldsWhileBlockedStandingStillNearTheCentreOrWalkingTowardIt) {
    // Each row breaks one condition for scrolling. The window's centre is (480, 320), so a player
    // at x 499 is 19 points off it, just inside the zone where the camera holds.
    struct Case {
        const char* what;
        fl::Vec2 player;
        bool blocked;
        fl::Vec2 speed;
        WalkDirection direction;
    } cases[] = {
        {"blocked far right", {900, 320}, true, {4, 0}, WalkDirection::Right},
        {"standing still far right", {900, 320}, false, {0, 0}, WalkDirection::Right},
        {"within 20 points of the centre", {499, 320}, false, {4, 0}, WalkDirection::Right},
        {"walking left on the right half", {900, 320}, false, {-4, 0}, WalkDirection::Left},
        {"walking down on the top half", {480, 600}, false, {0, -4}, WalkDirection::Down},
        {"not walking", {900, 320}, false, {4, 0}, WalkDirection::None},
    };
    for (const Case& c : cases) {
        // A new layer for each case, so that a scroll in one cannot carry over into the next.
        MapLayer* layer = enter(15, 11, 1);
        for (int i = 0; i < 10; ++i) layer->followPlayer(c.player, c.blocked, c.speed, c.direction);
        EXPECT_EQ(layer->getScrollOffset(), fl::Vec2(0, 0)) << c.what;
        EXPECT_EQ(layer->getPosition(), fl::Vec2(-40, 680)) << c.what;
    }
}

}  // namespace
}  // namespace gametest
