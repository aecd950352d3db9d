// Pick-up items: the drop roll and its odds, where a drop lands, each effect
// with its score and event, the timed speed boost, and what never collects.

#include <cmath>

#include "BombFixture.h"
#include "engine/nodes/Scene.h"
#include "game/objects/PlayerItem.h"

namespace gametest {
namespace {

// The position in this list is the index that item() and the drop roll use, so the order is part
// of the tests: 0 and 1 are the two coins, 2 the shoe, 3 the power and 4 the bomb.
const std::vector<PlayerItemType> kKinds = {
    {"coin0.png", "coin_small", 0.1f, PlayerInfoParam::TYPE_COIN},
    {"coin1.png", "coin_big", 0.1f, PlayerInfoParam::TYPE_COIN},
    {"speed.png", "speed", 0.3f, PlayerInfoParam::TYPE_SHOE},
    {"power.png", "power", 0.2f, PlayerInfoParam::TYPE_BOMB_POWER},
    {"bomb.png", "bomb", 0.2f, PlayerInfoParam::TYPE_BOMB_NUM},
};

// Adds item pictures, their animations and known starting values to the bomb fixture; the tests
// then place items by hand with item() or let a seeded roll drop them.
class PlayerItemTest : public BombTest {
protected:
    void SetUp() override {
        BombTest::SetUp();
        std::vector<uint8_t> pixels(128 * 128 * 4, 0);
        fl::Texture* texture = fl::Texture::create(128, 128, pixels.data(), true);
        float y = 0;
        // Strips 40 high start at y = 0, 40 and 80; a fourth at 120 would end at 160, beyond the
        // 128 of the texture, so power and bomb start again at 0 and 40.
        for (const auto& kind : kKinds) {
            addFrame(texture, kind.frameName, fl::Rect(0, y, 80, 40));
            y += 40;
            if (y >= 120) y = 0;  // sheets may share pixels; each gets frames of its own
        }
        game->setPlayerItems(kKinds);
        for (const auto& kind : kKinds) game->initPlayerItemAnimations(kind.frameName, kind.name, kind.delay);
        game->setShoe(0);
        // The coin total sits in a shared store, so it is set anew for each test; the expected
        // totals of 200 and 250 count from this 150.
        fl::SettingsStore::getInstance()->setInt("key_coin_num", 150);
    }

    /// An item of kind `index` on (col, row), as a drop puts it there.
    PlayerItem* item(int index, int col, int row) {
        PlayerItem* it = PlayerItem::create();
        it->setItemType(kKinds[static_cast<size_t>(index)]);
        it->setIdx(index);
        it->setLocalZOrder(row * 10);
        // This map object only turns (col, row) into a point; it is not put on the layer.
        it->setPosition(
            MapObject::create(cell("t-石块"))
                ->convertCoordinate2Point(fl::Vec2(static_cast<float>(col), static_cast<float>(row))));
        layer->addChild(it);
        return it;
    }

    // Picks the shoe events out of all the posts, in posting order. The values are the shoe count
    // after each change, so 1, 2, 1, 0 reads as two gained and two run out.
    std::vector<int> shoePosts() const {
        std::vector<int> out;
        for (const auto& p : posts)
            if (p.first == PlayerInfoParam::TYPE_SHOE) out.push_back(p.second);
        return out;
    }
};

struct EffectCase {
    const char* name;
    int index;
    int expectedValue;
    const char* sound;
};

class PlayerItemEffectTest : public PlayerItemTest, public ::testing::WithParamInterface<EffectCase> {};

const EffectCase kEffects[] = {
    {"SmallCoinOn150Stores200", 0, 200, "music/soundEffect/item_get_little_coin.mp3"},
    {"BigCoinOn150Stores250", 1, 250, "music/soundEffect/item_get_big_coin.mp3"},
    {"ShoeCountsOne", 2, 1, "music/soundEffect/item_get_shoe.mp3"},
    {"PowerGoesToTwo", 3, 2, "music/soundEffect/item_get_power.mp3"},
    {"BombGoesToTwo", 4, 2, "music/soundEffect/item_get_bombnum.mp3"},
};

// The item first lies two columns away for three frames to show that nothing happens at a
// distance; then the player is put on its cell and a single frame must do the whole pick-up.
TEST_P(PlayerItemEffectTest, TouchingTheItemGivesItsEffectScoreAndEventOnce) {
    const EffectCase& c = GetParam();
    Player* player = spawnPlayer(3, 5);
    fl::RefPtr<PlayerItem> it(item(c.index, 5, 5));
    step(3);
    EXPECT_EQ(it->getParent(), layer);
    EXPECT_TRUE(posts.empty());
    moveTo(player, 5, 5);
    step();
    EXPECT_EQ(it->getParent(), nullptr);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0], std::make_pair(kKinds[static_cast<size_t>(c.index)].kind, c.expectedValue));
    EXPECT_EQ(game->getGameScore(), 20);
    EXPECT_EQ(_audio->countCalls(std::string("playEffect ") + c.sound), 1);
    const int coins = fl::SettingsStore::getInstance()->getInt("key_coin_num");
    EXPECT_EQ(coins, kKinds[static_cast<size_t>(c.index)].kind == PlayerInfoParam::TYPE_COIN ? c.expectedValue
                                                                                             : 150);
    // The player still stands on the cell; a second pick-up would raise the score to 40.
    step(5);
    EXPECT_EQ(posts.size(), 1u);
    EXPECT_EQ(game->getGameScore(), 20);
}

INSTANTIATE_TEST_SUITE_P(Effects, PlayerItemEffectTest, ::testing::ValuesIn(kEffects),
                         [](const ::testing::TestParamInfo<EffectCase>& info) { return info.param.name; });

// Counted in frames from the first pick-up, at 60 a second: the second shoe comes at 120, the
// count falls to 1 between 597 and 601 and to 0 between 1197 and 1201. So each shoe is worth ten
// seconds, and they are used up one after the other.
TEST_F(PlayerItemTest, TwoShoesTwoSecondsApartBoostOnceAndTheSpeedComesBackAtTwentySeconds) {
    Player* player = spawnPlayer(3, 5);
    item(2, 4, 5);
    item(2, 6, 5);
    step();
    moveTo(player, 4, 5);
    step();
    EXPECT_FLOAT_EQ(player->getSpeed(), kBaseSpeed * 1.3f);
    EXPECT_TRUE(PlayerItem::isBoostRunning());
    step(framesFor(2) - 1);
    moveTo(player, 6, 5);
    step();
    // A shoe during the boost only raises the count.
    EXPECT_FLOAT_EQ(player->getSpeed(), kBaseSpeed * 1.3f);
    EXPECT_EQ(shoePosts(), (std::vector<int>{1, 2}));
    step(framesFor(8) - 3);
    EXPECT_EQ(shoePosts(), (std::vector<int>{1, 2}));
    step(4);
    EXPECT_EQ(shoePosts(), (std::vector<int>{1, 2, 1}));
    EXPECT_FLOAT_EQ(player->getSpeed(), kBaseSpeed * 1.3f);
    step(framesFor(10) - 4);
    EXPECT_FLOAT_EQ(player->getSpeed(), kBaseSpeed * 1.3f);
    step(4);
    EXPECT_EQ(shoePosts(), (std::vector<int>{1, 2, 1, 0}));
    // Compared exactly: the speed must be the old value itself, not one that went through the
    // factor 1.3 and back with a rounding error.
    EXPECT_EQ(player->getSpeed(), kBaseSpeed);
    EXPECT_EQ(game->getShoe(), 0);
    EXPECT_FALSE(PlayerItem::isBoostRunning());
    // Longer than one round of ten seconds, so a timer still running would post a fifth event.
    step(framesFor(15));
    EXPECT_EQ(shoePosts().size(), 4u);
}

// The boost state is asked of the class and not of an item, so it could outlive the scene it began
// in; it has to turn false when that level goes away.
TEST_F(PlayerItemTest, ANewLevelStartsWithoutABoostAndItsBoostRestoresTheBaseSpeed) {
    Player* player = spawnPlayer(3, 5);
    item(2, 4, 5);
    step();
    moveTo(player, 4, 5);
    step();
    ASSERT_TRUE(PlayerItem::isBoostRunning());
    // The next level: a new scene, a new map and player; one shoe is left over.
    game->setPlayer(nullptr);
    scene = fl::Scene::create();
    fl::Director::getInstance()->replaceScene(scene);
    layer = fl::Node::create();
    scene->addChild(layer);
    game->setMapTileLayer(layer);
    step();
    EXPECT_FALSE(PlayerItem::isBoostRunning());
    player = spawnPlayer(3, 5);
    item(2, 4, 5);
    step();
    moveTo(player, 4, 5);
    step();
    EXPECT_FLOAT_EQ(player->getSpeed(), kBaseSpeed * 1.3f);
    // One shoe left from the first level and one new: the boost runs for two rounds of ten
    // seconds, hence the 20 seconds below.
    EXPECT_EQ(game->getShoe(), 2);
    step(framesFor(20) + 2);
    EXPECT_EQ(game->getShoe(), 0);
    EXPECT_EQ(player->getSpeed(), kBaseSpeed);
}

// The count goes from 1 to 0 with the bomb laid, to 1 with the item, and to 2 once the bomb has
// gone off within 3.2 seconds. The item's gain and the bomb's return must not overwrite each
// other.
TEST_F(PlayerItemTest, ABombItemWhileABombLiesRaisesTheCountAtOnceAndTheBombStillGivesItsBack) {
    Player* player = spawnPlayer(3, 5);
    game->setBombNum(1);
    lay(3, 3, Bomb::BombType::Normal);
    EXPECT_EQ(game->getBombNum(), 0);
    item(4, 4, 5);
    step();
    moveTo(player, 4, 5);
    step();
    EXPECT_EQ(game->getBombNum(), 1);
    step(framesFor(3.2f) + 2);
    EXPECT_EQ(game->getBombNum(), 2);
}

TEST_F(PlayerItemTest, AnItemUnderAFlameStaysAndThePlayerCollectsItThere) {
    spawnPlayer(1, 1);
    fl::RefPtr<PlayerItem> it(item(1, 6, 5));
    Bomb* bomb = lay(5, 5, Bomb::BombType::Timer);
    step();
    bomb->bomb();
    // Without a flame on the item's cell the checks below would pass and prove nothing.
    ASSERT_NE(mapUtil->getMapObjectFromMapObjectVector(mapUtil->getFlames(), fl::Vec2(6, 5)), nullptr);
    step(framesFor(1));
    EXPECT_EQ(it->getParent(), layer);
    // Walking through the flame picks the item up.
    Bomb* second = lay(7, 5, Bomb::BombType::Timer);
    step();
    second->bomb();
    moveTo(game->getPlayer(), 6, 5);
    step();
    EXPECT_EQ(it->getParent(), nullptr);
    EXPECT_EQ(fl::SettingsStore::getInstance()->getInt("key_coin_num"), 250);
    // 99 less the 50 of a flame: the player was hurt in the same frame that collected the item.
    EXPECT_FLOAT_EQ(game->getPlayer()->getHP(), 49);
}

TEST_F(PlayerItemTest, OnlyThePlayerCollects) {
    fl::RefPtr<PlayerItem> it(item(0, 5, 5));
    // A walker that is not the player stands on the item.
    MapObject* walker = place(MapObject::create(cell("t-石块")), 5, 5);
    step(framesFor(1));
    // The boxes do overlap, so the item stays because of who stands there and not because of
    // distance.
    EXPECT_TRUE(walker->getBoundingBox().intersectsRect(it->getPickUpBox()));
    EXPECT_EQ(it->getParent(), layer);
    // A player that left the map collects nothing either.
    Player* player = spawnPlayer(5, 5);
    fl::RefPtr<Player> keep(player);
    player->removeFromParent();
    step(framesFor(1));
    EXPECT_EQ(it->getParent(), layer);
    EXPECT_TRUE(posts.empty());
    EXPECT_EQ(fl::SettingsStore::getInstance()->getInt("key_coin_num"), 150);
}

TEST_F(PlayerItemTest, AnItemAppearsThenIdlesAtTheCellsBottomCentre) {
    PlayerItem* it = item(2, 5, 5);
    step();
    EXPECT_EQ(it->getAnchorPoint(), fl::Vec2(0.5f, 0));
    fl::Animation* appear = fl::AnimationCache::getInstance()->getAnimation("speed_0");
    fl::Animation* idle = fl::AnimationCache::getInstance()->getAnimation("speed_1");
    ASSERT_TRUE(appear && idle);
    EXPECT_TRUE(it->isFrameDisplayed(appear->getFrame(0)));
    step(framesFor(0.4f) + 1);
    EXPECT_TRUE(it->isFrameDisplayed(idle->getFrame(0)));
    step(framesFor(0.3f * 5));
    EXPECT_TRUE(it->isFrameDisplayed(idle->getFrame(1)));
}

// --- the drop ---------------------------------------------------------------------

TEST_F(PlayerItemTest, DropOddsOverManySeededRollsStayWithinTheBinomialBound) {
    srand48(20261226);
    constexpr int kRolls = 60000;
    int counts[6] = {};  // index 0 to 4, then "nothing"
    for (int i = 0; i < kRolls; ++i) {
        const int k = PlayerItem::rollDrop();
        ASSERT_GE(k, -1);
        ASSERT_LE(k, 4);
        ++counts[k < 0 ? 5 : k];
    }
    const double odds[6] = {0.1, 0.1, 0.1, 1.0 / 30, 0.1, 17.0 / 30};
    // For power, 60000 / 30 gives a mean of 2000 and a bound of 5 * sqrt(2000 * 29 / 30), about
    // 220; for a small coin they are 6000 and about 367.
    for (int k = 0; k < 6; ++k) {
        const double mean = kRolls * odds[k];
        // Five standard deviations: a fair roll strays further about once in two million runs.
        const double bound = 5 * std::sqrt(kRolls * odds[k] * (1 - odds[k]));
        EXPECT_NEAR(counts[k], mean, bound) << "outcome " << k;
    }
}

// A seed whose first roll drops kind `index`.
long seedDropping(int index) {
    // Tries seeds from 1 upward and ends only on a hit, so `index` must be an outcome the roll can
    // give. The search moves the generator on, so callers seed it again with the result.
    for (long seed = 1;; ++seed) {
        srand48(seed);
        if (PlayerItem::rollDrop() == index) return seed;
    }
}

TEST_F(PlayerItemTest, ADropStandsOnTheTilesCellInItsRowOrder) {
    CommonTile* tile = block(6, 4);
    step();
    srand48(seedDropping(1));
    PlayerItem* it = PlayerItem::dropAt(tile);
    ASSERT_NE(it, nullptr);
    EXPECT_EQ(it->getParent(), layer);
    EXPECT_EQ(it->getIdx(), 1);
    EXPECT_EQ(it->getItemType().name, "coin_big");
    EXPECT_EQ(it->getLocalZOrder(), 40);
    EXPECT_EQ(it->getPosition(), tile->convertCoordinate2Point(fl::Vec2(6, 4)));
}

TEST_F(PlayerItemTest, ADestroyedBlockDropsThroughTheDropEvent) {
    fl::NotificationCenter::getInstance()->addObserver(
        this, [](fl::Ref* tile) { PlayerItem::dropAt(dynamic_cast<MapObject*>(tile)); },
        GameEvents::kCreatePlayerItem);
    CommonTile* tile = block(6, 5);
    // Read before the blast, while the block is still on its cell.
    const fl::Vec2 cellPoint = tile->convertCoordinate2Point(fl::Vec2(6, 5));
    Bomb* bomb = lay(5, 5, Bomb::BombType::Timer);
    step();
    // Seeded last before the blast, so that the drop gets the first number drawn after it.
    srand48(seedDropping(4));
    bomb->bomb();
    step(framesFor(0.5f));
    int items = 0;
    for (fl::Node* child : layer->getChildren()) {
        if (auto* it = dynamic_cast<PlayerItem*>(child)) {
            ++items;
            EXPECT_EQ(it->getItemType().name, "bomb");
            EXPECT_EQ(it->getPosition(), cellPoint);
        }
    }
    EXPECT_EQ(items, 1);
}

TEST_F(PlayerItemTest, ARollBeyondTheKindsListOrAKindWithoutAnimationDropsNothing) {
    CommonTile* tile = block(6, 4);
    step();
    // The roll does not depend on the length of this list, so 4 still comes up and dropAt() has to
    // turn it down.
    game->setPlayerItems({kKinds[0], kKinds[1]});
    srand48(seedDropping(4));
    EXPECT_EQ(PlayerItem::dropAt(tile), nullptr);
    EXPECT_TRUE(logged("beyond the 2 item kinds"));
    // Index 0 is in the list now, but no animation was made under this name.
    game->setPlayerItems({{"ghost.png", "ghost", 0.1f, 3}});
    srand48(seedDropping(0));
    EXPECT_EQ(PlayerItem::dropAt(tile), nullptr);
    EXPECT_TRUE(logged("ghost has no animation"));
    for (fl::Node* child : layer->getChildren()) EXPECT_EQ(dynamic_cast<PlayerItem*>(child), nullptr);
}

}  // namespace
}  // namespace gametest
