/*
 * Makes a hidden object without a catalogue entry and keeps it in the obstacle list for as long as
 * it is on the map. Both factories end in createWithSpriteFrame, so a missing frame still gives a
 * blocker.
 */
#include "game/objects/EmptyObject.h"

#include "engine/core/Log.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/MapUtil.h"

EmptyObject* EmptyObject::createWithSpriteFrameName(const std::string& name) {
    fl::SpriteFrameCache* cache = fl::SpriteFrameCache::getInstance();
    fl::SpriteFrame* frame = cache->hasSpriteFrame(name) ? cache->getSpriteFrameByName(name) : nullptr;
    if (!frame) fl::logError("Invalid spriteFrameName: %s", name.c_str());
    return createWithSpriteFrame(frame);
}

EmptyObject* EmptyObject::createWithSpriteFrame(fl::SpriteFrame* frame) {
    auto* obj = new EmptyObject();
    if (!(frame ? obj->initWithSpriteFrame(frame) : obj->init())) {
        delete obj;
        return nullptr;
    }
    // Needed here because initWithMapCell, which does this for catalogue objects, is not used.
    obj->_takeShortcuts();
    // Never placed (it stays at the layer's origin): only its cell counts, so it is not drawn.
    obj->setVisible(false);
    obj->autorelease();
    return obj;
}

void EmptyObject::doTileDestory() {}

void EmptyObject::onEnter() {
    // Without a cell the base step returns early: no placement, no update and no run().
    MapObject::onEnter();
    MapObjectVector& obstacles = _mapBuilder()->getObstacles();
    if (!MapUtil::listContains(obstacles, this)) MapUtil::addToList(obstacles, this);
}

void EmptyObject::onExit() {
    fl::RefPtr<MapObject> keep(this);
    MapObject::onExit();
    MapUtil::removeFromList(_mapBuilder()->getObstacles(), this);
}
