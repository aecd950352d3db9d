/*
 * Makes launcher shots and caches the row animations of both bullet sheets. The first shot cuts
 * the sheets; later ones find the rows cached and only set up a bare sprite.
 */
#include "game/objects/Bullet.h"

#include <string>
#include <vector>

#include "Util.h"
#include "engine/core/Log.h"
#include "engine/resources/Animation.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/SpriteFrameCache.h"

namespace {
constexpr int kGrid = 4;

void cacheSheet(const std::string& sheet) {
    fl::SpriteFrameCache* frames = fl::SpriteFrameCache::getInstance();
    fl::AnimationCache* cache = fl::AnimationCache::getInstance();
    if (!frames->hasSpriteFrame(sheet)) {
        fl::logWarn("%s not found", sheet.c_str());
        return;
    }
    fl::SpriteFrame* picture = frames->getSpriteFrameByName(sheet);
    const fl::Size& size = picture->getOriginalSize();
    // A 128 x 128 sheet gives cells of 32 x 32; row 2 then starts at y 64 and is cached under the
    // sheet's name plus "_2".
    const float w = size.width / kGrid, h = size.height / kGrid;
    for (int row = 0; row < kGrid; ++row) {
        const std::string key = sheet + "_" + std::to_string(row);
        if (cache->hasAnimation(key)) continue;
        std::vector<fl::SpriteFrame*> cells;
        for (int col = 0; col < kGrid; ++col) {
            const fl::Rect part(w * static_cast<float>(col), h * static_cast<float>(row), w, h);
            // A cell that cannot be cut is left out, so its row plays with fewer frames.
            if (fl::SpriteFrame* cell = Util::cutSpriteFrame(picture, part)) cells.push_back(cell);
        }
        if (fl::Animation* animation = fl::Animation::create(cells, Bullet::kFrameSeconds))
            cache->addAnimation(animation, key);
    }
}
}  // namespace

Bullet* Bullet::create(MapCell* cell) {
    return createWithCell<Bullet>(cell);
}

// The map cell is ignored, and a missing sheet is only logged: the bullet is still made.
bool Bullet::initWithMapCell(MapCell*) {
    if (!fl::Sprite::init()) return false;
    _takeShortcuts();
    cacheSheet(kFireSheet);
    cacheSheet(kPeaSheet);
    return true;
}

void Bullet::run() {}
