// The "game" member of --stats reads the running game's own state.

#include "platform/desktop/GameStats.h"

#include "game/GameConfig.h"
#include "game/GameFixture.h"
#include "game/GameManager.h"
#include "game/MapUtil.h"
#include "game/objects/Player.h"

namespace gametest {
namespace {

class GameStatsTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        GameManager* game = GameManager::getInstance();
        game->setMapLayer(nullptr);
        game->setPlayer(nullptr);
        game->setGameResult(GameManager::GameResult::Playing);
        game->setBattleTime(0);
        game->setGameScore(0);
        MapUtil::getInstance()->dispose();
    }
    void TearDown() override {
        GameManager::getInstance()->setMapLayer(nullptr);
        GameManager::getInstance()->setPlayer(nullptr);
        MapUtil::getInstance()->dispose();
        GameTest::TearDown();
    }
};

TEST_F(GameStatsTest, NothingBeforeALevelRuns) {
    EXPECT_EQ(fl::gameStatsMember(), "");
    EXPECT_EQ(fl::withJsonMember("{\"frames\":3}", fl::gameStatsMember()), "{\"frames\":3}");
}

TEST_F(GameStatsTest, LevelStateIsReadWhenAskedFor) {
    GameConfig::getInstance()->setSelectSceneName("md");
    GameConfig::getInstance()->setSelectLevel(4);
    fl::SettingsStore::getInstance()->setInt("key_coin_num", 450);
    GameManager* game = GameManager::getInstance();
    fl::Node* map = fl::Node::create();
    game->setMapLayer(map);
    for (int i = 0; i < 2; ++i) {
        auto* monster = new MapObject();
        monster->autorelease();
        MapUtil::addToList(MapUtil::getInstance()->getMonsters(), monster);
    }
    EXPECT_EQ(fl::gameStatsMember(),
              "\"game\":{\"level\":\"md:4\",\"result\":\"playing\",\"time\":0,\"score\":0,\"coins\":450,"
              "\"monsters\":2}");

    // Later changes show: nothing is copied at the start. A won level also shows what it stored
    // (nothing here).
    auto* player = new Player();
    player->autorelease();
    player->setCol(7);
    player->setRow(3);
    player->setHP(49.5f);
    game->setPlayer(player);
    game->setGameResult(GameManager::GameResult::Won);
    game->setBattleTime(95);
    game->score(1234);
    MapUtil::getInstance()->getMonsters().clear();
    EXPECT_EQ(fl::gameStatsMember(),
              "\"game\":{\"level\":\"md:4\",\"result\":\"won\",\"time\":95,\"score\":1234,\"coins\":450,"
              "\"monsters\":0,\"stars\":0,\"best\":0,\"player\":{\"col\":7,\"row\":3,\"hp\":49.5}}");
    game->setGameResult(GameManager::GameResult::Lost);
    EXPECT_NE(fl::gameStatsMember().find("\"result\":\"lost\""), std::string::npos);
}

TEST_F(GameStatsTest, MemberJoinsTheStatisticsObject) {
    const struct {
        const char* json;
        const char* want;
    } cases[] = {
        {"{\"frames\":3}", "{\"frames\":3,\"game\":{}}"},
        {"{}", "{\"game\":{}}"},
        {"not json", "not json"},
    };
    for (const auto& c : cases) EXPECT_EQ(fl::withJsonMember(c.json, "\"game\":{}"), c.want) << c.json;
}

}  // namespace
}  // namespace gametest
