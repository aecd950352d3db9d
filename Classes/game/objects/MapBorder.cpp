/*
 * Makes frame pieces from a sprite frame instead of a catalogue entry and registers them with the
 * map builder on entering. Both factories end in createWithSpriteFrame, which sets the type
 * itself.
 */
#include "game/objects/MapBorder.h"

#include "engine/core/Log.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/MapUtil.h"

MapBorder* MapBorder::createWithSpriteFrameName(const std::string& name) {
    fl::SpriteFrameCache* cache = fl::SpriteFrameCache::getInstance();
    fl::SpriteFrame* frame = cache->hasSpriteFrame(name) ? cache->getSpriteFrameByName(name) : nullptr;
    if (!frame) fl::logError("Invalid spriteFrameName: %s", name.c_str());
    return createWithSpriteFrame(frame);
}

MapBorder* MapBorder::createWithSpriteFrame(fl::SpriteFrame* frame) {
    auto* obj = new MapBorder();
    if (!(frame ? obj->initWithSpriteFrame(frame) : obj->init())) {
        // Not yet in the autorelease pool, so a failed piece must be deleted here.
        delete obj;
        return nullptr;
    }
    obj->_takeShortcuts();
    obj->setType(kType);
    obj->autorelease();
    return obj;
}

void MapBorder::onEnter() {
    // The map builder has placed the piece; the base placement would move it.
    fl::Sprite::onEnter();
    scheduleUpdateWithPriority(kUpdatePriority);
    MapObjectVector& borders = _mapBuilder()->getBorders();
    // The check keeps a piece that enters again from being listed twice.
    if (!MapUtil::listContains(borders, this)) MapUtil::addToList(borders, this);
}
