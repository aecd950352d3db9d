/*
 * Keeps one marker node whose looping picture exists only while the node is entered. init cuts the
 * sheet into a cached animation, onEnter builds a new sprite that repeats it, and onExit takes the
 * sprite away, so each entry starts the loop afresh.
 */
#include "components/PlayerArrow.h"

#include "Util.h"
#include "engine/actions/Animate.h"
#include "engine/actions/CompositeActions.h"
#include "engine/core/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/Animation.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/SpriteFrameCache.h"

namespace {
constexpr int kFrames = 2;
constexpr float kFrameSeconds = 0.3f;
}  // namespace

fl::RefPtr<PlayerArrow> PlayerArrow::s_instance;

PlayerArrow* PlayerArrow::getInstance() {
    // create returns an autoreleased object; the static handle's own reference keeps it alive
    // after the pool lets go.
    if (!s_instance) s_instance = create();
    return s_instance.get();
}

PlayerArrow* PlayerArrow::create() {
    return fl::createAutoreleased<PlayerArrow>();
}

fl::Animation* PlayerArrow::_animation() {
    fl::AnimationCache* cache = fl::AnimationCache::getInstance();
    if (fl::Animation* cached = cache->getAnimation(kAnimationName)) return cached;
    fl::SpriteFrameCache* frames = fl::SpriteFrameCache::getInstance();
    if (!frames->hasSpriteFrame(kFrameName)) {
        fl::logWarn("%s not found; the player marker shows nothing", kFrameName);
        return nullptr;
    }
    fl::SpriteFrame* sheet = frames->getSpriteFrameByName(kFrameName);
    const fl::Size size = sheet->getRect().size;
    // A sheet 80 wide gives w = 40, so the frames are cut at x = 0 and x = 40, both at full
    // height.
    const float w = size.width / kFrames;
    std::vector<fl::SpriteFrame*> cut;
    for (int i = 0; i < kFrames; ++i) {
        if (fl::SpriteFrame* f =
                Util::cutSpriteFrame(sheet, fl::Rect(static_cast<float>(i) * w, 0, w, size.height)))
            cut.push_back(f);
    }
    fl::Animation* animation = fl::Animation::create(cut, kFrameSeconds);
    if (animation) cache->addAnimation(animation, kAnimationName);
    return animation;
}

bool PlayerArrow::init() {
    if (!fl::Node::init()) return false;
    _animation();
    return true;
}

void PlayerArrow::onEnter() {
    fl::Node::onEnter();
    // Clears a picture left from an earlier entry, so two can never be stacked under the same tag.
    removeChildByTag(kPictureTag, true);
    fl::Sprite* picture = fl::Sprite::create();
    if (!picture) return;
    if (fl::Animation* animation = _animation()) {
        // An animation without length gives the endless repeat nothing to advance through, so the
        // sprite is then added without an action.
        if (animation->getDuration() > 0)
            picture->runAction(fl::RepeatForever::create(fl::Animate::create(animation)));
    }
    addChild(picture, 0, kPictureTag);
}

void PlayerArrow::onExit() {
    removeChildByTag(kPictureTag, true);
    fl::Node::onExit();
}
