/*
 * Checks on which 1/60 s step an animation changes the frame a sprite shows, both on its own and
 * inside sequences and repeats. The fixture cuts four numbered frames and one distinct original
 * from a single texture. A helper runs an action on a sprite and records the index shown at once
 * and after each step, and most tests compare that record with a list built from value and count
 * pairs. The moment before the first step counts too, so n steps give n + 1 entries.
 */
#include "engine/actions/Animate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../render/RecordingRendererFixture.h"
#include "../resources/ResourceTestSupport.h"
#include "engine/actions/CompositeActions.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/Animation.h"
#include "engine/resources/SpriteFrame.h"

namespace fl {
namespace {

class AnimateTest : public test::DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        scene = runScene();
        atlas = solidTexture(256, 32);
        // The frames start at x = 0, 32, 64 and 96 and the original at 200, so no two share a
        // rectangle and shown() can tell them apart.
        for (int i = 0; i < 4; ++i) frames.push_back(SpriteFrame::create(atlas, Rect(32.0f * i, 0, 32, 32)));
        original = SpriteFrame::create(atlas, Rect(200, 0, 10, 10));
    }
    void TearDown() override {
        // The fixture's members outlive TearDown(), so their references are dropped by hand before
        // the base class shuts down.
        frames.clear();
        original = RefPtr<SpriteFrame>();
        DrawingTest::TearDown();
    }

    Sprite* newSprite() {
        Sprite* s = Sprite::createWithSpriteFrame(original.get());
        scene->addChild(s);
        return s;
    }
    Animation* animation(float delay, unsigned loops = 1) {
        std::vector<SpriteFrame*> list;
        for (auto& f : frames) list.push_back(f.get());
        return Animation::create(list, delay, loops);
    }
    // Index of the test frame the sprite shows, -1 for the original, -2 for anything else.
    int shown(const Sprite* s) const {
        for (size_t i = 0; i < frames.size(); ++i) {
            if (s->isFrameDisplayed(frames[i].get())) return static_cast<int>(i);
        }
        return s->isFrameDisplayed(original.get()) ? -1 : -2;
    }
    // The frame shown after each of `steps` 1/60 s frames, starting with the moment the action runs.
    std::vector<int> timeline(Sprite* s, Action* a, int steps) {
        // The first entry is taken after runAction() but before any step. A bare Animate must
        // already show its first frame there, while a sequence still shows the original.
        s->runAction(a);
        std::vector<int> seen{shown(s)};
        for (int i = 0; i < steps; ++i) {
            step();
            seen.push_back(shown(s));
        }
        return seen;
    }
    // Spells out a timeline from value and count pairs: {{0, 3}, {1, 2}} becomes 0, 0, 0, 1, 1.
    static std::vector<int> runs(std::initializer_list<std::pair<int, int>> pieces) {
        std::vector<int> out;
        for (auto [value, count] : pieces) out.insert(out.end(), static_cast<size_t>(count), value);
        return out;
    }

    Scene* scene = nullptr;
    Texture* atlas = nullptr;
    std::vector<RefPtr<SpriteFrame>> frames;
    RefPtr<SpriteFrame> original;
};

TEST_F(AnimateTest, FramesChangeExactlyOnTheirFrameStep) {
    struct Case {
        const char* name;
        float delay;
        // Each unit is a multiple of the delay: with 0.1 s, a unit of 2 holds its frame for 12
        // steps instead of 6.
        std::vector<float> units;
        unsigned loops;
        // Two more steps than the animation lasts, so 26 for the 24 steps of 4 x 0.1 s. The last
        // count then covers its own 6 steps, the step that ends the action and the 2 extra ones, 9
        // entries in all, which shows that the final frame stays.
        int steps;
        std::vector<int> expected;  // after 0, 1, 2, ... steps
    } cases[] = {
        // Frame i shows from step 6i: 0.1 s is six 1/60 s steps.
        {"4 x 0.1 s", 0.1f, {1, 1, 1, 1}, 1, 26, runs({{0, 6}, {1, 6}, {2, 6}, {3, 9}})},
        {"4 x 0.05 s", 0.05f, {1, 1, 1, 1}, 1, 14, runs({{0, 3}, {1, 3}, {2, 3}, {3, 6}})},
        {"units 1, 2, 1, 1", 0.1f, {1, 2, 1, 1}, 1, 32, runs({{0, 6}, {1, 12}, {2, 6}, {3, 9}})},
        {"two loops", 0.1f, {1, 1, 1, 1}, 2, 50,
         runs({{0, 6}, {1, 6}, {2, 6}, {3, 6}, {0, 6}, {1, 6}, {2, 6}, {3, 9}})},
    };
    for (const Case& c : cases) {
        Animation* anim = Animation::create({}, c.delay, c.loops);
        for (size_t i = 0; i < c.units.size(); ++i) anim->addSpriteFrame(frames[i].get(), c.units[i]);
        Animate* a = Animate::create(anim);
        ASSERT_NE(a, nullptr);
        float units = 0;
        for (float u : c.units) units += u;
        EXPECT_NEAR(a->getDuration(), units * c.delay * static_cast<float>(c.loops), 1e-6f) << c.name;
        // Holds the action past its end, when the sprite has let go of it, so that isDone() can
        // still be asked below.
        RefPtr<Animate> keep(a);
        EXPECT_EQ(timeline(newSprite(), a, c.steps), c.expected) << c.name;
        EXPECT_TRUE(a->isDone()) << c.name;
    }
}

// Four frames of 0.1 s end on step 24. Entry 23 must still show the last frame, and the original
// may come back only in entry 24.
TEST_F(AnimateTest, EndsOnTheLastFrameOrRestoresTheOriginal) {
    for (bool restore : {false, true}) {
        Animation* anim = animation(0.1f);
        anim->setRestoreOriginalFrame(restore);
        Sprite* s = newSprite();
        RefPtr<Animate> a = Animate::create(anim);
        std::vector<int> seen = timeline(s, a.get(), 25);
        EXPECT_EQ(seen[23], 3);
        EXPECT_EQ(seen[24], restore ? -1 : 3) << "restore " << restore;
        EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
    }
}

// Nesting must not shift the frame changes. After a 0.1 s delay the first frame appears on step 6.
// In the endless case three cycles take 72 steps, so the last entry is already the first frame of
// the fourth. A sequence that skips a null child starts its animation on the first step, so the
// original fills entry 0, but the next change still comes on step 3.
TEST_F(AnimateTest, WorksInsideSequenceRepeatAndRepeatForever) {
    struct Case {
        const char* name;
        RefPtr<Action> action;  // the cases outlive the frames that drain the pool
        int steps;
        std::vector<int> expected;
    } cases[] = {
        {"delay then animate", Sequence::create({DelayTime::create(0.1f), Animate::create(animation(0.1f))}), 31,
         runs({{-1, 6}, {0, 6}, {1, 6}, {2, 6}, {3, 8}})},
        {"repeat twice", Repeat::create(Animate::create(animation(0.1f)), 2), 50,
         runs({{0, 6}, {1, 6}, {2, 6}, {3, 6}, {0, 6}, {1, 6}, {2, 6}, {3, 9}})},
        {"forever", RepeatForever::create(Animate::create(animation(0.1f))), 72,
         runs({{0, 6}, {1, 6}, {2, 6}, {3, 6}, {0, 6}, {1, 6}, {2, 6}, {3, 6}, {0, 6}, {1, 6}, {2, 6}, {3, 6}, {0, 1}})},
        {"null animate skipped", Sequence::create({Animate::create(nullptr), Animate::create(animation(0.05f))}), 13,
         runs({{-1, 1}, {0, 2}, {1, 3}, {2, 3}, {3, 5}})},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.action) << c.name;
        EXPECT_EQ(timeline(newSprite(), c.action.get(), c.steps), c.expected) << c.name;
    }
}

TEST_F(AnimateTest, ReversePlaysTheFramesBackwards) {
    RefPtr<Animate> forward = Animate::create(animation(0.1f, 1));
    auto* back = dynamic_cast<Animate*>(forward->reverse());
    ASSERT_NE(back, nullptr);
    EXPECT_FLOAT_EQ(back->getDuration(), forward->getDuration());
    // The 24 steps give 25 entries, so frame 0, now the last one, has its 6 and one more for the
    // step that ends the action.
    EXPECT_EQ(timeline(newSprite(), back, 24), runs({{3, 6}, {2, 6}, {1, 6}, {0, 7}}));
}

TEST_F(AnimateTest, OnANodeThatIsNotASpriteItOnlyWaits) {
    Node* plain = Node::create();
    scene->addChild(plain);
    // Created before the action runs, so the message is caught whether it is logged at the start
    // or during a step.
    fltest::LogCapture log;
    plain->runAction(Animate::create(animation(0.1f)));
    // The animation lasts 24 steps, so 30 are enough for it to time out on a node that has no
    // frame to change.
    step(30);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(log.has("not a sprite"));
}

}  // namespace
}  // namespace fl
