#pragma once
// Shared set-up for the bomb, flame and item tests: the map-object fixture
// (a 15 x 11 map whose outer ring is wall) with the selected role's bomb and
// flame strips as frames of one texture, the layer as the game state's map
// tile layer, sound effects on, and a record of every "update_player_info".

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "GameEvents.h"
#include "MapObjectFixture.h"
#include "engine/events/NotificationCenter.h"
#include "engine/resources/Animation.h"
#include "engine/resources/AnimationCache.h"
#include "engine/storage/SettingsStore.h"
#include "game/GameManager.h"
#include "game/PlayerInfoParam.h"
#include "game/objects/Bomb.h"
#include "game/objects/BombFire.h"
#include "game/objects/CommonTile.h"
#include "game/objects/EmptyObject.h"
#include "game/objects/Player.h"

namespace gametest {

constexpr float kBaseSpeed = 4;

using Cell = std::pair<int, int>;  // (column, row)

class BombTest : public MapObjectTest {
protected:
    void SetUp() override {
        MapObjectTest::SetUp();
        fl::SettingsStore::getInstance()->setBool("key_effect_enabled", true);
        GameConfig::getInstance()->setSelectRoleName("vampire");
        std::vector<uint8_t> pixels(256 * 256 * 4, 0);
        fl::Texture* texture = fl::Texture::create(256, 256, pixels.data(), true);
        // Every strip has a rectangle of its own, so the picture a flame shows tells its piece.
        addFrame(texture, "vampire-zd.png", fl::Rect(0, 0, 16, 8));
        addFrame(texture, "vampire-timer-zd.png", fl::Rect(0, 8, 16, 8));
        for (int piece = 1; piece <= 9; ++piece)
            addFrame(texture, fireName(piece), fl::Rect(0, 16 + 8 * static_cast<float>(piece), 72, 8));
        game = GameManager::getInstance();
        game->setMapTileLayer(layer);
        game->setBombNum(1);
        game->setBombPower(1);
        game->setGameScore(0);
        game->setPlayer(nullptr);
        playerCell = MapCell::create("t-玩家", "t_block.png", "t", 88, 0.5f, 1.0f);
        fl::NotificationCenter::getInstance()->addObserver(
            this,
            [this](fl::Ref* payload) {
                auto* info = static_cast<PlayerInfoParam*>(payload);
                posts.emplace_back(info->getType(), info->getValue());
            },
            GameEvents::kUpdatePlayerInfo);
    }

    void TearDown() override {
        game->setMapTileLayer(nullptr);
        game->setPlayer(nullptr);
        MapObjectTest::TearDown();
    }

    static std::string fireName(int piece) { return "vampire-zd0" + std::to_string(piece) + ".png"; }

    /// Lays a bomb the way the player does: made, on (col, row), bottom-centre anchor, on the layer.
    Bomb* lay(int col, int row, Bomb::BombType type = Bomb::BombType::Normal, int power = 1) {
        game->setBombPower(power);
        Bomb* bomb = Bomb::create(type);
        EXPECT_NE(bomb, nullptr);
        if (!bomb) return nullptr;
        bomb->setLocalZOrder(0);
        bomb->setCol(col);
        bomb->setRow(row);
        bomb->setAnchorPoint(fl::Vec2(0.5f, 0));
        bomb->setPosition(
            bomb->convertCoordinate2Point(fl::Vec2(static_cast<float>(col), static_cast<float>(row))));
        layer->addChild(bomb);
        return bomb;
    }

    /// A player standing on (col, row), its collision box 40 x 40 from its feet.
    Player* spawnPlayer(int col, int row) {
        Player* p = Player::create(playerCell.get());
        EXPECT_NE(p, nullptr);
        p->setType(MapObject::kTypePlayer);
        p->setCol(col);
        p->setRow(row);
        layer->addChild(p);
        p->setWidth(40);
        p->setHeight(40);
        p->setFootPos(0);
        p->setSpeed(kBaseSpeed);
        p->setHP(99);
        moveTo(p, col, row);
        game->setPlayer(p);
        return p;
    }

    void moveTo(Player* p, int col, int row) {
        p->setPosition(
            p->convertCoordinate2Point(fl::Vec2(static_cast<float>(col), static_cast<float>(row))));
    }

    /// A destructible block as the map builder makes one: in the obstacle list, then on the map.
    CommonTile* block(int col, int row) {
        CommonTile* tile = CommonTile::create(cell("t-石块"));
        MapUtil::addToList(mapUtil->getObstacles(), tile);
        return place(tile, col, row);
    }

    /// An indestructible blocker (a building's footprint cell).
    EmptyObject* wall(int col, int row) {
        EmptyObject* blocker = EmptyObject::createWithSpriteFrameName("cl_shui13.png");
        blocker->setCol(col);
        blocker->setRow(row);
        layer->addChild(blocker);
        return blocker;
    }

    /// The flame piece (1 to 9) whose strip a flame shows, 0 for none.
    static int pieceOf(const MapObject* fire) {
        for (int piece = 1; piece <= 9; ++piece) {
            fl::Animation* a = fl::AnimationCache::getInstance()->getAnimation(fireName(piece));
            for (size_t i = 0; a && i < a->getFrameCount(); ++i)
                if (fire->isFrameDisplayed(a->getFrame(i))) return piece;
        }
        return 0;
    }

    /// Every flame in the flame list by cell, with the piece it shows; a cell
    /// that holds two flames fails the test.
    std::map<Cell, int> flames() const {
        std::map<Cell, int> out;
        for (const auto& f : mapUtil->getFlames()) {
            Cell c(f->getCol(), f->getRow());
            EXPECT_EQ(out.count(c), 0u) << "two flames on (" << c.first << ", " << c.second << ")";
            out[c] = pieceOf(f.get());
        }
        return out;
    }

    int explosionSounds() const {
        int n = 0;
        for (const auto& line : _audio->calls())
            if (line.rfind(std::string("playEffect ") + Bomb::kExplodeEffect, 0) == 0) ++n;
        return n;
    }

    int bombCountPosts() const {
        int n = 0;
        for (const auto& p : posts)
            if (p.first == PlayerInfoParam::TYPE_BOMB_NUM) ++n;
        return n;
    }

    GameManager* game = nullptr;
    fl::RefPtr<MapCell> playerCell;
    std::vector<std::pair<int, int>> posts;  // (type, value) of every "update_player_info"
};

}  // namespace gametest
