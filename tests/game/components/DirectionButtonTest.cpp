// The direction pad: its angle table, the clamp to the knob's circle, the dead
// zone, touches that start off the knob, a second finger and a cancelled touch.

#include "game/ControlsFixture.h"

namespace gametest {
namespace {

// Drives the direction pad with simulated touches and reads back the knob's place and opacity, the
// lit arrow and the id of the tracked finger. A press on the knob claims the pad for that finger,
// its moves place the knob and choose a direction, and a lift or a cancel sets the pad free again.
// The angle table is also checked directly, without touches. The four constants are the tags of
// the arrows, and a lit arrow of -1 means that no direction has been chosen yet.
constexpr int kUp = 0, kLeft = 1, kRight = 2, kDown = 3;
using fl::TouchPhase;

class DirectionButtonTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        pad = addPad();
        // A fatal failure in SetUp() makes the test framework skip the test body, so no test runs
        // with a null pad.
        ASSERT_NE(pad, nullptr);
    }

    void press(int id, const fl::Vec2& p) { touch(TouchPhase::Began, id, p.x, p.y); }
    void move(int id, const fl::Vec2& p) { touch(TouchPhase::Moved, id, p.x, p.y); }
    void lift(int id, const fl::Vec2& p) { touch(TouchPhase::Ended, id, p.x, p.y); }

    // Leaves the arrows out, because their idle opacity depends on the past: 0 before the first
    // direction is chosen, 128 once one has been used.
    void expectIdle() const {
        EXPECT_EQ(knob(pad)->getPosition(), fl::Vec2(0, 0));
        EXPECT_EQ(knob(pad)->getOpacity(), 128);
    }

    DirectionButton* pad = nullptr;
};

// Angles run counterclockwise from the right, from -180 to 180 degrees. Right covers -45 up to but
// not including 45, so 44 is right and 45 is already up.
struct AngleCase {
    float degrees;
    int arrow;
    WalkDirection direction;
};

// The quadrant boundaries belong to the range that starts there.
const AngleCase kAngles[] = {
    {45, kUp, WalkDirection::Up},       {-45, kRight, WalkDirection::Right},
    {135, kLeft, WalkDirection::Left},  {-135, kDown, WalkDirection::Down},
    {0, kRight, WalkDirection::Right},  {90, kUp, WalkDirection::Up},
    {180, kLeft, WalkDirection::Left},  {-90, kDown, WalkDirection::Down},
    {44, kRight, WalkDirection::Right}, {134, kUp, WalkDirection::Up},
    {-46, kDown, WalkDirection::Down},  {-136, kLeft, WalkDirection::Left},
};

TEST_F(DirectionButtonTest, AngleTableChoosesDirectionAndLightsOnlyItsArrow) {
    for (const AngleCase& c : kAngles) {
        SCOPED_TRACE(c.degrees);
        EXPECT_EQ(DirectionButton::directionForAngle(c.degrees), c.direction);
        // The same pad walks through all the angles, so each step must also dim the arrow lit by
        // the one before.
        pad->walk(c.degrees);
        EXPECT_EQ(litArrow(pad), c.arrow);
        for (int tag = 0; tag < 4; ++tag)
            EXPECT_EQ(arrow(pad, tag)->getOpacity(), tag == c.arrow ? 255 : 128);
    }
}

TEST_F(DirectionButtonTest, FingerOnTheDiagonalsFollowsTheSameTable) {
    // Whole-point drags exactly on the diagonals: the boundary cases of the table, reached by touch.
    const struct {
        // Each drag is about 70.7 points long, beyond the 30-point dead zone and inside the
        // 80-point circle, so neither limit affects the outcome.
        float dx, dy;
        int arrow;
    } cases[] = {{50, 50, kUp}, {50, -50, kRight}, {-50, 50, kLeft}, {-50, -50, kDown}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        press(1, fl::Vec2(kPadCentre, kPadCentre));
        move(1, fl::Vec2(kPadCentre + c.dx, kPadCentre + c.dy));
        EXPECT_EQ(litArrow(pad), c.arrow);
        // Frees the pad, so that the next case's press is claimed again.
        lift(1, fl::Vec2(kPadCentre + c.dx, kPadCentre + c.dy));
    }
}

TEST_F(DirectionButtonTest, KnobIsClampedToItsCircle) {
    // Takes an offset from the pad's centre. Longer ones are shortened to 80 points in the same
    // direction, and fractions are cut towards zero, so -20.4 becomes -20.
    EXPECT_EQ(pad->getLimitPos(fl::Vec2(200, 0)), fl::Vec2(80, 0));
    EXPECT_EQ(pad->getLimitPos(fl::Vec2(0, -300)), fl::Vec2(0, -80));
    EXPECT_EQ(pad->getLimitPos(fl::Vec2(12.7f, -20.4f)), fl::Vec2(12, -20));  // inside: whole points
    const fl::Vec2 diagonal = pad->getLimitPos(fl::Vec2(100, 100));
    EXPECT_EQ(diagonal, fl::Vec2(56, 56));  // 80 cos 45 = 56.57, truncated

    press(1, fl::Vec2(kPadCentre, kPadCentre));
    move(1, fl::Vec2(kPadCentre + 200, kPadCentre));
    EXPECT_EQ(knob(pad)->getPosition(), fl::Vec2(80, 0));
    EXPECT_EQ(knob(pad)->getOpacity(), 255);
    EXPECT_EQ(litArrow(pad), kRight);
}

TEST_F(DirectionButtonTest, DeadZoneMovesTheKnobWithoutChoosingADirection) {
    press(1, onPad(0, 20));
    EXPECT_EQ(knob(pad)->getPosition(), fl::Vec2(20, 0));
    EXPECT_EQ(litArrow(pad), -1);
    // 29 points is still inside the dead zone, and 30 is the first whole distance that steers.
    move(1, onPad(0, 29));
    EXPECT_EQ(litArrow(pad), -1);
    // Until a first direction is chosen the arrows are fully transparent, not just dimmed.
    for (int tag = 0; tag < 4; ++tag) EXPECT_EQ(arrow(pad, tag)->getOpacity(), 0);
    move(1, onPad(0, 30));
    EXPECT_EQ(litArrow(pad), kRight);
    // Back into the dead zone: the player stands, the arrows stay as they were.
    move(1, onPad(90, 10));
    EXPECT_EQ(knob(pad)->getPosition(), fl::Vec2(0, 10));
    EXPECT_EQ(litArrow(pad), kRight);
    EXPECT_EQ(arrow(pad, kRight)->getOpacity(), 255);
}

TEST_F(DirectionButtonTest, PressStartingFarFromCentreButOnTheKnobSteersAtOnce) {
    // 45 points up is within the square's half side of 50 but beyond the dead zone, so the press
    // alone picks a direction without any move.
    press(1, onPad(90, 45));  // inside the knob's 100-point square
    EXPECT_EQ(litArrow(pad), kUp);
    EXPECT_EQ(pad->getTrackedTouch(), 1);
}

TEST_F(DirectionButtonTest, TouchStartingOffTheKnobIsIgnoredEntirely) {
    // The first start is 70 points out: within the knob's 80-point reach, but outside the 50-point
    // half side of its square.
    for (const fl::Vec2& start : {onPad(0, 70), onPad(-90, 90), fl::Vec2(500, 300)}) {
        SCOPED_TRACE(testing::Message() << start.x << "," << start.y);
        press(2, start);  // the base around the knob, then the map
        // This spot would light the right arrow if the pad had claimed the finger.
        move(2, onPad(0, 60));
        EXPECT_EQ(pad->getTrackedTouch(), -1);
        EXPECT_EQ(litArrow(pad), -1);
        expectIdle();
        lift(2, onPad(0, 60));
        expectIdle();
    }
}

TEST_F(DirectionButtonTest, LiftingResetsKnobAndDimsTheArrow) {
    press(1, fl::Vec2(kPadCentre, kPadCentre));
    move(1, onPad(-90, 60));
    ASSERT_EQ(litArrow(pad), kDown);
    lift(1, onPad(-90, 60));
    expectIdle();
    // The arrow falls back to 128, not to the 0 it had before its first use.
    EXPECT_EQ(arrow(pad, kDown)->getOpacity(), 128);
    EXPECT_EQ(pad->getTrackedTouch(), -1);
}

TEST_F(DirectionButtonTest, SecondFingerNeitherStealsTheKnobNorEndsTheFirst) {
    press(1, fl::Vec2(kPadCentre, kPadCentre));
    move(1, onPad(0, 60));
    press(2, onPad(0, 10));  // on the knob's square too
    // Straight up by 60 points would light the up arrow if this finger were followed.
    move(2, onPad(90, 60));
    EXPECT_EQ(litArrow(pad), kRight);
    EXPECT_EQ(knob(pad)->getPosition(), fl::Vec2(60, 0));
    lift(2, onPad(90, 60));
    EXPECT_EQ(knob(pad)->getPosition(), fl::Vec2(60, 0));
    EXPECT_EQ(knob(pad)->getOpacity(), 255);
    EXPECT_EQ(pad->getTrackedTouch(), 1);
    lift(1, onPad(0, 60));
    expectIdle();
    // Free again: the next finger takes it.
    press(3, fl::Vec2(kPadCentre, kPadCentre));
    EXPECT_EQ(pad->getTrackedTouch(), 3);
}

TEST_F(DirectionButtonTest, CancelledTouchEndsLikeALift) {
    press(1, fl::Vec2(kPadCentre, kPadCentre));
    move(1, onPad(180, 70));
    ASSERT_EQ(litArrow(pad), kLeft);
    // No Ended phase follows a cancel, so the cancel itself must release the finger. Otherwise the
    // pad would stay bound to id 1 and finger 4 below would be refused.
    fl::Director::getInstance()->getEventDispatcher()->cancelAllTouches();
    expectIdle();
    EXPECT_EQ(arrow(pad, kLeft)->getOpacity(), 128);
    EXPECT_EQ(pad->getTrackedTouch(), -1);
    press(4, fl::Vec2(kPadCentre, kPadCentre));
    EXPECT_EQ(pad->getTrackedTouch(), 4);
}

TEST_F(DirectionButtonTest, MissingPicturesStillMakeAPadThatSteers) {
    // The fixture's pad was built with its pictures already, so a second one is created after the
    // frames are gone.
    fl::SpriteFrameCache::getInstance()->removeSpriteFrames();
    DirectionButton* bare = DirectionButton::create();
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(logged("Direction.png not found"));
    // Steered directly by angle, since this pad is not added to the layer here.
    bare->walk(90);
    EXPECT_EQ(bare->getCurrentDirectionArrow()->getTag(), kUp);
}

}  // namespace
}  // namespace gametest
