// The "game" member of --stats reads the running game's own state.

#include "platform/desktop/GameStats.h"

#include <functional>
#include <string>
#include <utility>

#include "game/GameConfig.h"
#include "game/GameFixture.h"
#include "game/GameManager.h"
#include "game/MapUtil.h"
#include "game/objects/Player.h"

namespace gametest {
namespace {

// GameManager and MapUtil are singletons that outlive a test, so the fixture puts the state that
// the statistics read back to a known start and clears the map and player again afterwards.
class GameStatsTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        GameManager* game = GameManager::getInstance();
        game->setMapLayer(nullptr);
        game->setPlayer(nullptr);
        // Result, time and score appear literally in the expected strings, so values left by an
        // earlier test would break the comparisons.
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

// With no map layer set the member is empty, and joining an empty member must leave the object as
// it was, without a stray comma.
TEST_F(GameStatsTest, NothingBeforeALevelRuns) {
    EXPECT_EQ(fl::gameStatsMember(), "");
    EXPECT_EQ(fl::withJsonMember("{\"frames\":3}", fl::gameStatsMember()), "{\"frames\":3}");
}

// The member with its state hash taken out, once it is seen to be 16 hex digits.
std::string withoutHash(const std::string& member) {
    // A missing or malformed hash is reported by text added to the result instead of an assertion,
    // so the caller's comparison fails and prints the whole member.
    const std::string key = ",\"hash\":\"";
    const size_t at = member.find(key);
    if (at == std::string::npos) return member + " (no hash)";
    const std::string hash = member.substr(at + key.size(), 16);
    // The length is tested first: with fewer than 16 characters left, compare would be given a
    // position past the end and throw.
    if (hash.size() != 16 || hash.find_first_not_of("0123456789abcdef") != std::string::npos ||
        member.compare(at + key.size() + 16, 1, "\"") != 0) {
        return member + " (bad hash)";
    }
    // Skips the 16 digits and the closing quote, 17 characters. The key includes the comma before
    // it, so a member ending in "monsters":2,"hash":"..."} becomes "monsters":2} and is still well
    // formed.
    return member.substr(0, at) + member.substr(at + key.size() + 17);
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
    // No player is set and the level is still being played, so the player, stars and best entries
    // are absent here; they appear in the second comparison.
    EXPECT_EQ(withoutHash(fl::gameStatsMember()),
              "\"game\":{\"level\":\"md:4\",\"result\":\"playing\",\"time\":0,\"score\":0,\"coins\":450,"
              "\"monsters\":2}");

    // Later changes show: nothing is copied at the start. A won level also shows what it stored
    // (nothing here).
    auto* player = new Player();
    player->autorelease();
    player->setCol(7);
    player->setRow(3);
    // A half is exact in binary, so it must print as 49.5 with no rounding to allow for.
    player->setHP(49.5f);
    game->setPlayer(player);
    game->setGameResult(GameManager::GameResult::Won);
    game->setBattleTime(95);
    game->score(1234);
    MapUtil::getInstance()->getMonsters().clear();
    EXPECT_EQ(withoutHash(fl::gameStatsMember()),
              "\"game\":{\"level\":\"md:4\",\"result\":\"won\",\"time\":95,\"score\":1234,\"coins\":450,"
              "\"monsters\":0,\"stars\":0,\"best\":0,\"player\":{\"col\":7,\"row\":3,\"hp\":49.5}}");
    game->setGameResult(GameManager::GameResult::Lost);
    EXPECT_NE(fl::gameStatsMember().find("\"result\":\"lost\""), std::string::npos);
}

// Takes the hash of a fixed state, then changes one thing at a time: each change must alter the
// hash and each undo must bring the first one back.
TEST_F(GameStatsTest, StateHashFollowsTheStateInListOrder) {
    GameManager* game = GameManager::getInstance();
    EXPECT_EQ(fl::gameStateText(), "");
    game->setMapLayer(fl::Node::create());
    MapObject* monsters[2];
    for (int i = 0; i < 2; ++i) {
        monsters[i] = new MapObject();
        monsters[i]->autorelease();
        monsters[i]->setCol(2 + i);
        monsters[i]->setRow(5);
        // The monsters stand in cells 2,5 and 3,5 at x 100 and 140, the numbers looked for in the
        // state text below.
        monsters[i]->setPosition(fl::Vec2(100.0f + 40.0f * static_cast<float>(i), 220.0f));
        MapUtil::addToList(MapUtil::getInstance()->getMonsters(), monsters[i]);
    }
    auto* player = new Player();
    player->autorelease();
    player->setCol(1);
    player->setRow(1);
    player->setHP(99);
    game->setPlayer(player);
    const std::string first = fl::gameStateHash();
    EXPECT_EQ(fl::gameStateHash(), first) << "the same state hashes the same";
    // Both lines are searched for as one string, which fixes their order as well as the three
    // decimals of the positions.
    EXPECT_NE(fl::gameStateText().find("monster 2,5 100.000,220.000\nmonster 3,5 140.000,220.000\n"),
              std::string::npos)
        << fl::gameStateText();

    // A named change with its exact reverse. If undo left anything different, the comparison after
    // it would fail and the cases that follow would no longer test a single change.
    struct Change {
        const char* name;
        std::function<void()> apply, undo;
    };
    const Change changes[] = {
        {"the list order",
         [&] {
             // Only the two list entries trade places; neither monster is altered, so the hash can
             // differ through order alone.
             std::swap(MapUtil::getInstance()->getMonsters()[0], MapUtil::getInstance()->getMonsters()[1]);
         },
         [&] {
             std::swap(MapUtil::getInstance()->getMonsters()[0], MapUtil::getInstance()->getMonsters()[1]);
         }},
        {"a monster a hundredth of a point further",
         [&] { monsters[1]->setPosition(fl::Vec2(140.01f, 220.0f)); },
         [&] { monsters[1]->setPosition(fl::Vec2(140.0f, 220.0f)); }},
        {"the player's hp", [&] { player->setHP(98.5f); }, [&] { player->setHP(99); }},
        {"the player's cell", [&] { player->setCol(2); }, [&] { player->setCol(1); }},
        {"the score", [&] { game->setGameScore(10); }, [&] { game->setGameScore(0); }},
        {"the time", [&] { game->setBattleTime(3); }, [&] { game->setBattleTime(0); }},
    };
    for (const Change& c : changes) {
        c.apply();
        EXPECT_NE(fl::gameStateHash(), first) << c.name;
        c.undo();
        EXPECT_EQ(fl::gameStateHash(), first) << c.name << " undone";
    }
    // The hash printed in the statistics must be the one gameStateHash returns for the same state,
    // here with every change undone.
    EXPECT_NE(fl::gameStatsMember().find("\"hash\":\"" + first + "\""), std::string::npos);
    MapUtil::getInstance()->getMonsters().clear();
}

TEST(GameStateHash, IsFnv1a64) {
    // The published FNV-1a 64 values of "" and "a".
    EXPECT_EQ(fl::fnv1a64(""), 0xcbf29ce484222325ull);
    // One byte is enough to tell FNV-1a, which mixes the byte in before multiplying, from FNV-1,
    // which multiplies first.
    EXPECT_EQ(fl::fnv1a64("a"), 0xaf63dc4c8601ec8cull);
}

// The comma is added only when the object already has a member, and text that is not a JSON object
// comes back unchanged.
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
