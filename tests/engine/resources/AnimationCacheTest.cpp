/*
 * Checks a shared animation cache: entries are found by name, a second add under the same name
 * replaces the first, and a purge drops only what is idle. Both tests reach the cache through
 * getInstance(), so entries land in shared state and not in a local object. The purge test puts an
 * animation to work on a node in a running scene before the director purges, since that use is all
 * that sets the two entries apart.
 */
#include "engine/resources/AnimationCache.h"

#include <gtest/gtest.h>

#include "../render/RecordingRendererFixture.h"
#include "ResourceTestSupport.h"
#include "engine/actions/Animate.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/Animation.h"
#include "engine/resources/SpriteFrame.h"

namespace fl {
namespace {

using AnimationCacheTest = test::DrawingTest;

TEST_F(AnimationCacheTest, StoresByNameAndReplaces) {
    AnimationCache* cache = AnimationCache::getInstance();
    Texture* t = solidTexture(8, 8);
    Animation* walk = Animation::create({SpriteFrame::create(t, Rect(0, 0, 4, 8)), nullptr}, 0.1f);
    EXPECT_EQ(walk->getFrameCount(), 1u);  // the null frame was skipped
    cache->addAnimation(walk, "vampire_walk");
    EXPECT_EQ(cache->getAnimation("vampire_walk"), walk);
    EXPECT_EQ(cache->getAnimation("zombie_walk"), nullptr);

    Animation* other = Animation::create({SpriteFrame::create(t, Rect(4, 0, 4, 8))}, 0.2f);
    cache->addAnimation(other, "vampire_walk");
    EXPECT_EQ(cache->getAnimation("vampire_walk"), other);
    // Adding under a taken name swaps the entry, so the count stays 1.
    EXPECT_EQ(cache->getAnimationCount(), 1u);
    cache->removeAnimation("vampire_walk");
    EXPECT_FALSE(cache->hasAnimation("vampire_walk"));
}

TEST_F(AnimationCacheTest, PurgeKeepsAnimationsThatArePlaying) {
    AnimationCache* cache = AnimationCache::getInstance();
    Texture* t = solidTexture(8, 8);
    cache->addAnimation(Animation::create({SpriteFrame::create(t, Rect(0, 0, 4, 8))}, 0.1f), "playing");
    cache->addAnimation(Animation::create({SpriteFrame::create(t, Rect(4, 0, 4, 8))}, 0.1f), "idle");
    Scene* scene = runScene();
    Sprite* s = Sprite::create();
    scene->addChild(s);
    s->runAction(Animate::create(cache->getAnimation("playing")));
    // The action has to be under way before the purge.
    step();
    director()->purgeCachedData();
    EXPECT_TRUE(cache->hasAnimation("playing"));
    EXPECT_FALSE(cache->hasAnimation("idle"));
}

}  // namespace
}  // namespace fl
