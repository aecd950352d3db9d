/*
 * Runs a one-shot damaging effect on one map cell. Set-up caches the animation under the picture's
 * name, and entering the map looks it up by that name, plays it on a child sprite and starts the
 * contact test. When playback ends the whole node is removed, which ends the test too. Column and
 * row must be set before entering, since the position is not updated later.
 */
#include "game/objects/MonsterFire.h"

#include "Util.h"
#include "engine/actions/Animate.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/core/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/Animation.h"
#include "engine/resources/AnimationCache.h"
#include "game/GameManager.h"
#include "game/MapUtil.h"
#include "game/objects/Player.h"

namespace {
constexpr float kTile = MapUtil::kTileSize;
}  // namespace

MonsterFire* MonsterFire::create() {
    return fl::createAutoreleased<MonsterFire>();
}

bool MonsterFire::init() {
    return _initEffect(kPicture, kFrames);
}

bool MonsterFire::_initEffect(const char* picture, int frames) {
    if (!fl::Node::init()) return false;
    setFileName(picture);
    _frames = frames;
    if (!fl::AnimationCache::getInstance()->hasAnimation(picture))
        Util::addAnimation(picture, frames, kFrameDelay);
    return true;
}

void MonsterFire::onEnter() {
    fl::Node::onEnter();
    const float h = MapUtil::getInstance()->getMapSizeInPixle().height;
    setPosition((static_cast<float>(getCol()) + getAnchorPoint().x) * kTile,
                h - (static_cast<float>(getRow()) * kTile + kTile));
    fl::Sprite* sprite = fl::Sprite::create();
    if (sprite) {
        sprite->setAnchorPoint(fl::Vec2(0, 0));
        addChild(sprite, 0, kSpriteTag);
        fl::Animation* animation = fl::AnimationCache::getInstance()->getAnimation(getFileName());
        // Without its picture the effect still lasts its animation's time, unseen.
        fl::FiniteTimeAction* play = animation
                                         ? static_cast<fl::FiniteTimeAction*>(fl::Animate::create(animation))
                                         : fl::DelayTime::create(static_cast<float>(_frames) * kFrameDelay);
        // The callback receives the sprite that runs the sequence, so it removes the parent, the
        // effect itself. Seven frames of 0.15 s give a fire burst 1.05 s.
        sprite->runAction(fl::Sequence::create({play, fl::CallFunc::create([](fl::Node* self) {
                                                    if (fl::Node* effect = self->getParent())
                                                        effect->removeFromParent();
                                                })}));
    }
    scheduleUpdate();
}

void MonsterFire::update(float) {
    Player* player = GameManager::getInstance()->getPlayer();
    if (!player) return;
    const fl::Rect box(getPosition().x, getPosition().y, kTile, kTile);
    // A hit that leaves the player alive shuts out others during its 2 s blink, longer than a
    // burst, so one burst normally costs 20 points once.
    if (player->getBoundingBox().intersectsRect(box)) player->beAttack(kDamage);
}
