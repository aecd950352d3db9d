/*
 * Turns catalogue entries into sprites, places them on the map and runs their animation loops.
 * initWithMapCell cuts each strip into frames and stores it in the shared AnimationCache under the
 * cell name and animation ID; the getAnimate methods look it up under the same key. onEnter turns
 * column and row into a position and starts run(), whose sequences continue by calling the next
 * step from a callback. Type, column and row must therefore be set before the object enters the
 * map.
 */
#include "game/objects/MapObject.h"

#include <cstdlib>

#include "Util.h"
#include "engine/actions/Animate.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/core/Log.h"
#include "engine/events/NotificationCenter.h"
#include "engine/render/Texture.h"
#include "engine/resources/Animation.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/GameConfig.h"
#include "game/GameManager.h"
#include "game/MapCell.h"
#include "game/MapUtil.h"

namespace {

constexpr float kTile = MapUtil::kTileSize;
// No catalogue strip is longer; a larger count is a broken entry, not a reason to loop for long.
constexpr int kMaxFramesPerAnimation = 256;
// The strike lands this long after the first attack animation ends.
constexpr float kStrikeDelay = 0.2f;

// A rectangle of the picture `frame` shows, given in texture pixels from the
// frame's top-left corner; it may reach past the frame (catalogue strips lie
// side by side in the atlas), not past the texture.
fl::SpriteFrame* cutFrame(fl::SpriteFrame* frame, const fl::Rect& part) {
    const fl::Rect& r = frame->getRect();
    if (!frame->isRotated()) {
        // For a frame at (100, 50), the part (80, 0, 80, 80) is cut at (180, 50).
        return fl::SpriteFrame::create(frame->getTexture(),
                                       fl::Rect(r.origin.x + part.origin.x, r.origin.y + part.origin.y,
                                                part.size.width, part.size.height));
    }
    // A rotated picture lies turned 90 degrees clockwise: its x runs down the texture and its y leftward.
    fl::Rect stored(r.origin.x + (r.size.height - part.origin.y - part.size.height),
                    r.origin.y + part.origin.x, part.size.width, part.size.height);
    // For a rotated frame at (100, 50) with height 80, the part (80, 0, 80, 80) is cut at x 100 +
    // (80 - 0 - 80) = 100 and y 50 + 80 = 130. Width and height are passed unswapped.
    return fl::SpriteFrame::create(frame->getTexture(), stored, true, fl::Vec2(), part.size);
}

}  // namespace

MapObject::MapObject() = default;
MapObject::~MapObject() = default;

MapObject* MapObject::create(MapCell* cell) {
    return createWithCell<MapObject>(cell);
}

void MapObject::setFirstFrame(fl::SpriteFrame* frame) {
    _firstFrame = frame;
}

// Factories that bypass initWithMapCell must call this themselves.
void MapObject::_takeShortcuts() {
    _gameManager = GameManager::getInstance();
    _gameConfig = GameConfig::getInstance();
    _mapUtil = MapUtil::getInstance();
}

MapUtil* MapObject::_mapBuilder() const {
    // Falls back to the singleton when the shortcuts have not been taken.
    return _mapUtil ? _mapUtil : MapUtil::getInstance();
}

// Must join the parts exactly as createAnimation does, or the lookups miss.
std::string MapObject::_animationKey(const std::string& suffix) const {
    MapCell* cell = getMapCell();
    return cell ? cell->getCellName() + "_" + suffix : std::string();
}

// Fails only without an entry or when the sprite itself cannot be set up. A missing picture still
// succeeds, so the object takes its place on the map, but no animations are cut for it.
bool MapObject::initWithMapCell(MapCell* cell) {
    if (!cell) {
        fl::logWarn("map object asked for without a catalogue entry");
        return false;
    }
    if (!fl::Sprite::init()) return false;
    _takeShortcuts();
    fl::SpriteFrameCache* frames = fl::SpriteFrameCache::getInstance();
    const std::string fileName = cell->getFileName();
    if (!frames->hasSpriteFrame(fileName)) {
        fl::logWarn("%s: picture %s is not in the loaded atlases; shown empty", cell->getCellName().c_str(),
                    fileName.c_str());
        return true;
    }
    const CellAnimationList& animations = cell->animations();
    // The empty name makes createAnimation use the animation's own ID.
    for (const auto& animation : animations) createAnimation(cell, animation.get(), "");
    if (!animations.empty()) {
        const CellAnimation* a = animations.front().get();
        // The object first shows frame 0 of its first animation. Catalogue measures are doubled to
        // texture pixels: a width of 40 cuts 80.
        fl::SpriteFrame* first = cutFrame(
            frames->getSpriteFrameByName(fileName),
            fl::Rect(2 * a->getOffsetX(), 2 * a->getOffsetY(), 2.0f * static_cast<float>(a->getWidth()),
                     2.0f * static_cast<float>(a->getHeight())));
        if (first) {
            setFirstFrame(first);
            setSpriteFrame(first);
        }
    }
    return true;
}

void MapObject::createAnimation(MapCell* cell, CellAnimation* animation, std::string name) {
    if (!cell || !animation) return;
    fl::SpriteFrameCache* frames = fl::SpriteFrameCache::getInstance();
    fl::AnimationCache* cache = fl::AnimationCache::getInstance();
    if (name.empty()) name = animation->getID();
    // Built as a string, not into a fixed buffer: long names must not be cut into another entry's key.
    const std::string key = cell->getCellName() + "_" + name;
    // Animations are shared by all objects of an entry: the first one cuts them, later ones stop
    // here.
    if (cache->hasAnimation(key)) return;
    if (!frames->hasSpriteFrame(cell->getFileName())) return;
    fl::SpriteFrame* picture = frames->getSpriteFrameByName(cell->getFileName());

    int count = animation->getFrameNum();
    if (count < 0 || count > kMaxFramesPerAnimation) {
        fl::logWarn("%s: animation %s has %d frames; cut as %d", cell->getCellName().c_str(), name.c_str(),
                    count, count < 0 ? 0 : kMaxFramesPerAnimation);
        // A count of -3 becomes 0 and 300 becomes 256.
        count = count < 0 ? 0 : kMaxFramesPerAnimation;
    }
    const float w = 2.0f * static_cast<float>(animation->getWidth());
    const float h = 2.0f * static_cast<float>(animation->getHeight());
    const float x0 = 2.0f * animation->getOffsetX();
    const float y0 = 2.0f * animation->getOffsetY();
    std::vector<fl::SpriteFrame*> cut;
    for (int i = 0; i < count; ++i) {
        // Frames lie side by side in one row: with a catalogue width of 40, frame 2 starts 160
        // pixels right of x0.
        fl::SpriteFrame* f = cutFrame(picture, fl::Rect(x0 + static_cast<float>(i) * w, y0, w, h));
        if (!f) {
            // The engine has said why; the frames that fit still make an animation.
            fl::logWarn("%s: animation %s stops at frame %d of %d", cell->getCellName().c_str(), name.c_str(),
                        i, count);
            break;
        }
        cut.push_back(f);
    }
    if (fl::Animation* built = fl::Animation::create(cut, animation->getFrameTime()))
        cache->addAnimation(built, key);
}

// Takes a position in the entry's list, whereas getAnimateById takes the ID itself. If the second
// animation has ID 4, index 1 and ID 4 find the same one. Each call makes a new Animate, so
// objects sharing an animation play it independently. Callers must expect null.
fl::Animate* MapObject::getAnimateAt(int index) const {
    MapCell* cell = getMapCell();
    if (!cell) return nullptr;
    const CellAnimationList& animations = cell->animations();
    if (index < 0 || static_cast<size_t>(index) >= animations.size()) {
        fl::logWarn("%s: no animation at index %d (it has %zu)", cell->getCellName().c_str(), index,
                    animations.size());
        return nullptr;
    }
    fl::Animation* animation =
        fl::AnimationCache::getInstance()->getAnimation(_animationKey(animations[index]->getID()));
    return animation ? fl::Animate::create(animation) : nullptr;
}

// Logs nothing itself on a miss, since an entry may lack an ID: doTileAttack and doTileDestory use
// the null to choose their course.
fl::Animate* MapObject::getAnimateById(int id) const {
    if (!getMapCell()) return nullptr;
    fl::Animation* animation =
        fl::AnimationCache::getInstance()->getAnimation(_animationKey(std::to_string(id)));
    return animation ? fl::Animate::create(animation) : nullptr;
}

int MapObject::getArgAt(int index) const {
    MapCell* cell = getMapCell();
    if (!cell) {
        fl::logWarn("argument %d asked of a map object without a catalogue entry; read as 0", index);
        return 0;
    }
    const CellArgList& args = cell->args();
    if (index < 0 || static_cast<size_t>(index) >= args.size()) {
        fl::logWarn("%s: no argument at index %d (it has %zu); read as 0", cell->getCellName().c_str(), index,
                    args.size());
        return 0;
    }
    // Text that does not start with a number also reads as 0, so a caller cannot tell it from a
    // real 0.
    return std::atoi(args[index]->getValue().c_str());
}

// Gives the middle of the cell's bottom edge, with rows counted from the top and y from the
// bottom. With 80-point tiles and a map 800 high, (2, 3) gives x 2.5 * 80 = 200 and y 800 - 240 -
// 80 = 480. It also refreshes the stored map size.
fl::Vec2 MapObject::convertCoordinate2Point(const fl::Vec2& coordinate) {
    setMapSizeInPixle(_mapBuilder()->getMapSizeInPixle());
    const float h = getMapSizeInPixle().height;
    const float x =
        static_cast<float>((static_cast<double>(coordinate.x) + 0.5) * static_cast<double>(kTile));
    return fl::Vec2(x, h - coordinate.y * kTile - kTile);
}

// Relies on the map size stored by onEnter or convertCoordinate2Point. With the same map and
// anchor (0.5, 0), position (200, 480) gives column (200 - 40) / 80 = 2 and row (800 - 480 - 80) /
// 80 = 3.
fl::Vec2 MapObject::getCurrentCoordinate() const {
    const fl::Vec2& p = getPosition();
    const fl::Vec2& a = getAnchorPoint();
    const float h = getMapSizeInPixle().height;
    return fl::Vec2((p.x - a.x * kTile) / kTile, (h - p.y - kTile) / kTile);
}

void MapObject::onEnter() {
    fl::Sprite::onEnter();
    MapCell* cell = getMapCell();
    // An object without an entry only enters the scene: no placement, update or run().
    if (!cell) return;
    setMapSizeInPixle(_mapBuilder()->getMapSizeInPixle());
    const float h = getMapSizeInPixle().height;
    // Catalogue anchors are measured from the picture's top-left corner.
    const fl::Vec2 anchor(cell->getAnchorX(), 1.0f - cell->getAnchorY());
    // The y is flipped because the engine measures anchors from the bottom: a catalogue anchor of
    // (0.5, 1) becomes (0.5, 0).
    setAnchorPoint(anchor);
    const float col = static_cast<float>(getCol());
    const float row = static_cast<float>(getRow());
    // The anchor is added back, so the picture's anchor point falls on the same relative point of
    // the cell.
    setPosition((col + anchor.x) * kTile, h - (row + 1.0f - anchor.y) * kTile);
    const int type = getType();
    if (type != kTypePlayer && type != kTypeGround) scheduleUpdateWithPriority(kUpdatePriority);
    // Lower rows are drawn over higher ones. Row 3 gets 30, or -170 as ground, so ground stays
    // behind the objects near it.
    setLocalZOrder(type == kTypeGround ? (getRow() - 20) * 10 : getRow() * 10);
    // Comes last so that an override of run() can change the draw order or stop the update set
    // above.
    run();
}

void MapObject::onExit() {
    fl::Sprite::onExit();
    // Ends all notifications to an object that has left the map.
    fl::NotificationCenter::getInstance()->removeAllObservers(this);
}

void MapObject::update(float) {}

void MapObject::run() {
    doAnimationWithAttack();
}

void MapObject::onAttack() {}

// The idle animation, or null (silently) for an entry without animations,
// whose picture is not in the loaded atlases, or whose idle strip takes no time.
static fl::Animate* idleAnimate(const MapObject* object) {
    MapCell* cell = object->getMapCell();
    // Checking the list first avoids the warning getAnimateAt logs for a bad index.
    fl::Animate* idle = cell && !cell->animations().empty() ? object->getAnimateAt(0) : nullptr;
    return idle && idle->getDuration() > 0 ? idle : nullptr;
}

// Waits 5 to 19 whole seconds, plays the idle animation once and starts over with a new random
// pause. The callback makes a virtual call, so an override takes over the next round.
void MapObject::doTileAnimation() {
    const float pause = static_cast<float>(lrand48() % 15 + 5);
    fl::CallFunc* again = fl::CallFunc::create([this]() { doTileAnimation(); });
    fl::Animate* idle = idleAnimate(this);
    // Without an idle animation the loop only waits, still at least 5 s a round.
    runAction(idle ? fl::Sequence::create({fl::DelayTime::create(pause), idle, again})
                   : fl::Sequence::create({fl::DelayTime::create(pause), again}));
}

// Plays the idle animation once, then attacks one time in four on average and otherwise idles
// again. doTileAttack normally comes back here when its animations end, which keeps the loop
// going.
void MapObject::doAnimationWithAttack() {
    fl::Animate* idle = idleAnimate(this);
    if (!idle) {
        // Without an idle animation a cycle takes no time and the loop would
        // restart every frame; the object idles quietly and never attacks.
        fl::logWarn("%s: no idle animation to loop; it stands still and never attacks",
                    getMapCell() ? getMapCell()->getCellName().c_str() : "map object");
        doTileAnimation();
        return;
    }
    runAction(fl::Sequence::create({idle, fl::CallFunc::create([this]() {
                                        if (lrand48() % 4 == 0) {
                                            doTileAttack();
                                        } else {
                                            doAnimationWithAttack();
                                        }
                                    })}));
}

// Plays animations 4 and 6 with the strike between them. If the entry has neither, the object
// changes to the idle loop for good and onAttack is not reached from here.
void MapObject::doTileAttack() {
    fl::Animate* first = getAnimateById(4);
    fl::Animate* second = getAnimateById(6);
    if (!first && !second) {
        doTileAnimation();
        return;
    }
    // The strike runs as an action of its own, so onAttack comes 0.2 s after
    // the strike callback: while the second animation plays.
    fl::CallFunc* strike = fl::CallFunc::create([this]() {
        runAction(fl::Sequence::create(
            {fl::DelayTime::create(kStrikeDelay), fl::CallFunc::create([this]() { onAttack(); })}));
    });
    fl::CallFunc* resume = fl::CallFunc::create([this]() { doAnimationWithAttack(); });
    if (first && second) {
        // If the first animation lasts 0.5 s, onAttack comes 0.7 s after the start.
        runAction(fl::Sequence::create({first, strike, second, resume}));
    } else {
        // With one animation the strike is set off before it, so onAttack comes 0.2 s after the
        // start.
        runAction(fl::Sequence::create({strike, first ? first : second, resume}));
    }
}

// Destroys the object only if its entry has animation 2; otherwise the call changes nothing and
// the object stays.
void MapObject::doTileDestory() {
    fl::Animate* destruction = getAnimateById(2);
    if (!destruction) return;
    // Ends the idle and attack loops and drops a strike still waiting, so nothing changes the
    // picture or attacks during the destruction.
    stopAllActions();
    // Removal waits for the animation to end, so until then the object stays on the map and in the
    // lists that its onExit clears.
    runAction(fl::Sequence::create({destruction, fl::RemoveSelf::create()}));
    Util::playEffect(kDestroyEffect, false);
}
