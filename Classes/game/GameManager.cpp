/*
 * Creates the one game-state object on first use, adds points to its score, and turns an item's
 * picture sheet into two animations. The sheet comes from the sprite-frame cache, is cut into
 * equal cells, and ends up in the animation cache under a key per row.
 */
#include "game/GameManager.h"

#include "Util.h"
#include "engine/core/Log.h"
#include "engine/resources/Animation.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/SpriteFrameCache.h"

GameManager* GameManager::getInstance() {
    static GameManager* instance = new GameManager();
    return instance;
}

void GameManager::score(float points) {
    // The cast drops the fraction on each call: 10 plus 2.7 stores 12, and the 0.7 does not carry
    // over to the next call.
    _gameScore = static_cast<int>(static_cast<float>(_gameScore) + points);
}

void GameManager::initPlayerItemAnimations(const std::string& frameName, const std::string& name,
                                           float delay) {
    fl::SpriteFrameCache* frames = fl::SpriteFrameCache::getInstance();
    if (!frames->hasSpriteFrame(frameName)) {
        fl::logWarn("%s not found", frameName.c_str());
        return;
    }
    fl::SpriteFrame* sheet = frames->getSpriteFrameByName(frameName);
    const fl::Size& size = sheet->getRect().size;
    // A 200 x 100 sheet gives cells of 50 x 50, with the second row starting at y = 50.
    float w = size.width / 4, h = size.height / 2;
    for (int row = 0; row < 2; ++row) {
        std::vector<fl::SpriteFrame*> cells;
        for (int col = 0; col < 4; ++col) {
            fl::Rect part(w * static_cast<float>(col), h * static_cast<float>(row), w, h);
            if (fl::SpriteFrame* cell = Util::cutSpriteFrame(sheet, part)) cells.push_back(cell);
        }
        std::string key = name + "_" + std::to_string(row);  // "%s_%d"
        if (fl::Animation* animation = fl::Animation::create(cells, row == 0 ? 0.1f : delay)) {
            fl::AnimationCache::getInstance()->addAnimation(animation, key);
        }
    }
}
