#pragma once
// Shared set-up for the door, box, conveyor, trap, spawner and travelling-object
// tests: the catalogue of tests/fixtures/map/objects (or objects-bare) as the
// asset root, a fresh map builder on a 15 x 11 map, the entries' pictures as
// frames of one texture made here, a running scene with a layer standing in for
// the map's object layer, and a player that records the hits it is dealt.

#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Texture.h"
#include "engine/resources/SpriteFrame.h"
#include "game/GameConfig.h"
#include "game/GameManager.h"
#include "game/MapCell.h"
#include "game/MapUtil.h"
#include "game/objects/Player.h"

namespace gametest {

/// A real player whose hits are recorded instead of hurting it, so a test can
/// count every Player::beAttack a trap makes.
class HitCountingPlayer : public Player {
public:
    static HitCountingPlayer* create(MapCell* cell) { return createWithCell<HitCountingPlayer>(cell); }
    void beAttack(float damage) override { hits.push_back(damage); }
    std::vector<float> hits;
};

class ObjectsTest : public GameTest {
protected:
    static constexpr float kTile = 80;
    static constexpr int kCols = 15, kRows = 11;
    static constexpr float kMapHeight = kRows * kTile;

    virtual const char* catalogueFolder() const { return "objects"; }

    void SetUp() override {
        GameTest::SetUp();
        fl::FileUtils::getInstance()->setAssetRoot(std::string(FL_SOURCE_DIR) + "/tests/fixtures/map/" +
                                                   catalogueFolder());
        GameConfig::getInstance()->setSelectSceneName("cl");
        GameConfig::getInstance()->setSelectLevel(1);
        MapUtil::getInstance()->dispose();
        mapUtil = MapUtil::getInstance();
        mapUtil->setMapSize(fl::Size(kCols, kRows));
        gm = GameManager::getInstance();
        gm->setPlayer(nullptr);
        gm->setIsGameOver(false);
        gm->setGameResult(GameManager::GameResult::Playing);
        gm->setBombButtonDisabled(false);
        gm->getSlidingList().clear();
        std::vector<uint8_t> pixels(1024 * 1024 * 4, 0);
        fl::Texture* texture = fl::Texture::create(1024, 1024, pixels.data(), true);
        addFrame(texture, "t_obj.png", fl::Rect(0, 0, 320, 320));
        addFrame(texture, "md_chongzi.png", fl::Rect(320, 0, 320, 320));
        addFrame(texture, "penhuokou_zidan.png", fl::Rect(640, 0, 320, 320));
        addFrame(texture, "wandoujia_zidan.png", fl::Rect(640, 320, 320, 320));
        addFrame(texture, "t_plant.png", fl::Rect(0, 320, 640, 320));
        addFrame(texture, "t_wall.png", fl::Rect(0, 640, 640, 80));
        scene = fl::Scene::create();
        fl::Director::getInstance()->runWithScene(scene);
        layer = fl::Node::create();
        scene->addChild(layer);
        step();
        _log.clear();
    }

    void TearDown() override {
        gm->setPlayer(nullptr);
        gm->setIsGameOver(false);
        gm->getSlidingList().clear();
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

    /// The map builder's object of `name` (in its lists as the builder puts it) on (col, row) of the layer.
    template <class T = MapObject>
    T* build(const std::string& name, int col, int row) {
        MapObject* object = mapUtil->getMapObject(name);
        EXPECT_NE(object, nullptr) << name;
        if (!object) return nullptr;
        object->setRow(row);
        object->setCol(col);
        layer->addChild(object);
        T* typed = dynamic_cast<T*>(object);
        EXPECT_NE(typed, nullptr) << name << " is not of the class its type selects";
        return typed;
    }

    /// The bottom-centre point of a cell.
    static fl::Vec2 cellPoint(float col, float row) {
        return fl::Vec2((col + 0.5f) * kTile, kMapHeight - row * kTile - kTile);
    }

    /// A player on the map and in the game state, its collision box 60 x 60 from 10 points
    /// above its feet. Its own walking and entrance are stopped, so it stands and faces
    /// where a test puts it.
    HitCountingPlayer* addPlayer(int col, int row) {
        HitCountingPlayer* p = HitCountingPlayer::create(cell("玩家"));
        p->setType(MapObject::kTypePlayer);
        p->setCol(col);
        p->setRow(row);
        layer->addChild(p);
        // The entrance is over: the stand that ends it must not undo what a test steers.
        p->stopAllActions();
        p->setWidth(60);
        p->setHeight(60);
        // A foot offset in the role table's range, so that the real grid coordinate reads the cell stood on.
        p->setFootPos(10);
        // Its own walking stays off: it stands and faces where a test puts it.
        p->unscheduleUpdate();
        gm->setPlayer(p);
        standOn(p, static_cast<float>(col), static_cast<float>(row));
        return p;
    }

    /// Puts the player's feet on (col, row): its position, its map-object cell and its grid coordinate.
    static void standOn(Player* p, float col, float row) {
        p->setPosition(cellPoint(col, row));
        p->setCol(static_cast<int>(col));
        p->setRow(static_cast<int>(row));
        *p->getCoordinate() = fl::Vec2(col, row);
    }

    /// How many times the effect `path` was played.
    int effectsPlayed(const std::string& path) const {
        int n = 0;
        for (const std::string& line : _audio->calls()) n += line.rfind("playEffect " + path + " ", 0) == 0;
        return n;
    }

    static int framesFor(float seconds) { return static_cast<int>(seconds * 60.0f + 0.5f); }

    MapUtil* mapUtil = nullptr;
    GameManager* gm = nullptr;
    fl::Scene* scene = nullptr;
    fl::Node* layer = nullptr;
};

}  // namespace gametest
