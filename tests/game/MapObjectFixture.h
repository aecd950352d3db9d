#pragma once
// Shared set-up for the catalogue and map-object tests: the small level data
// of tests/fixtures/map/catalogue as the asset root, a fresh map builder on a
// 15 x 11 map, the entries' pictures as frames of one texture made here, and
// a running scene with a layer standing in for the map's object layer.

#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Texture.h"
#include "engine/resources/SpriteFrame.h"
#include "game/GameConfig.h"
#include "game/MapCell.h"
#include "game/MapUtil.h"
#include "game/objects/MapObject.h"

namespace gametest {

inline std::string mapFixture(const std::string& folder) {
    return std::string(FL_SOURCE_DIR) + "/tests/fixtures/map/" + folder;
}

class MapObjectTest : public GameTest {
protected:
    // Where each picture of the fixture catalogue lies in the test texture.
    static constexpr float kBlockX = 64, kBlockY = 32;

    void SetUp() override {
        GameTest::SetUp();
        fl::FileUtils::getInstance()->setAssetRoot(mapFixture("catalogue"));
        MapUtil::getInstance()->dispose();
        mapUtil = MapUtil::getInstance();
        mapUtil->setMapSize(fl::Size(15, 11));
        std::vector<uint8_t> pixels(512 * 512 * 4, 0);
        fl::Texture* texture = fl::Texture::create(512, 512, pixels.data(), true);
        addFrame(texture, "t_block.png", fl::Rect(kBlockX, kBlockY, 320, 160));
        addFrame(texture, "t_ground.png", fl::Rect(0, 200, 320, 80));
        addFrame(texture, "t_tower.png", fl::Rect(160, 272, 160, 240));
        addFrame(texture, "t_house.png", fl::Rect(0, 0, 480, 160));
        addFrame(texture, "t_other.png", fl::Rect(400, 0, 80, 40));
        addFrame(texture, "cl_shui13.png", fl::Rect(400, 40, 80, 80));
        addFrame(texture, "t_border.png", fl::Rect(400, 120, 100, 80));
        scene = fl::Scene::create();
        fl::Director::getInstance()->runWithScene(scene);
        layer = fl::Node::create();
        scene->addChild(layer);
        step();
        _log.clear();
    }

    void TearDown() override {
        // Before the base tear-down, whose pool drain frees what a re-read makes.
        MapUtil::getInstance()->dispose();
        GameTest::TearDown();
    }

    static void addFrame(fl::Texture* texture, const std::string& name, const fl::Rect& rect) {
        fl::SpriteFrameCache::getInstance()->addSpriteFrame(fl::SpriteFrame::create(texture, rect), name);
    }

    MapCell* cell(const std::string& name) const {
        MapCell* c = mapUtil->getMapCellByName(name);
        EXPECT_NE(c, nullptr) << name;
        return c;
    }

    /// Sets type (the entry's), column and row as the map builder does, and adds it to the layer.
    template <class T>
    T* place(T* object, int col, int row) {
        EXPECT_NE(object, nullptr);
        if (!object) return nullptr;
        if (object->getMapCell()) object->setType(object->getMapCell()->getCellType());
        object->setCol(col);
        object->setRow(row);
        layer->addChild(object);
        return object;
    }

    static int framesFor(float seconds) { return static_cast<int>(seconds * 60.0f + 0.5f); }

    MapUtil* mapUtil = nullptr;
    fl::Scene* scene = nullptr;
    fl::Node* layer = nullptr;
};

}  // namespace gametest
