// Bombs and their cross of flames: the arm rules, chains, the bomb count, the
// fuse timings, and bombs that lose their map or their pictures.

#include <algorithm>
#include <ostream>

#include "BombFixture.h"

namespace gametest {
namespace {

// One explosion on the 15 x 11 fixture map, whose outer ring is wall.
struct ArmCase {
    // Also the last part of the generated test name, so it has to be unique and may hold only
    // letters, digits and underscores.
    const char* name;
    // Cells are (column, row) pairs, and the row number grows downwards.
    Cell bomb;
    int power;
    std::vector<Cell> blocks;  // destructible
    std::vector<Cell> walls;   // indestructible
    std::map<Cell, int> fire;  // every flame expected, with its piece
    // A block listed in blocks but not here has to survive the explosion.
    std::vector<Cell> destroyed;
};

// Builds the flames of an explosion that meets no obstacle: piece 1 in the centre and four arms, k
// = 0 to 3 for left, up, right and down. The last cell of an arm gets end piece 2k + 2, the cells
// before it body piece 2k + 3. With power 2 at (7, 5) the right arm, k = 2, puts piece 7 on (8, 5)
// and piece 6 on (9, 5). The ring is not considered, so the cell and power passed in must fit
// inside it.
std::map<Cell, int> cross(Cell c, int power) {
    std::map<Cell, int> out{{c, 1}};
    const int steps[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
    for (int k = 0; k < 4; ++k)
        for (int s = 1; s <= power; ++s)
            out[{c.first + s * steps[k][0], c.second + s * steps[k][1]}] = s == power ? 2 * k + 2 : 2 * k + 3;
    return out;
}

// An end piece appears only where an arm reaches its full power. With power 3 and a block at (5,
// 3), the upward arm from (5, 5) leaves just (5, 4), and that cell keeps body piece 5 instead of
// end piece 4. At power 1 an arm is nothing but its end piece, hence 4, 6 and 8.
const ArmCase kArmCases[] = {
    {"OpenGroundGivesAFullCross", {7, 5}, 2, {}, {}, cross({7, 5}, 2), {}},
    {"AWallOnTheLeftAtPowerOne",
     {5, 5},
     1,
     {{4, 5}},
     {},
     {{{5, 5}, 1}, {{5, 4}, 4}, {{6, 5}, 6}, {{5, 6}, 8}},
     {{4, 5}}},
    {"PowerThreeWithABlockTwoCellsUp",
     {5, 5},
     3,
     {{5, 3}},
     {},
     {{{5, 5}, 1},
      {{4, 5}, 3},
      {{3, 5}, 3},
      {{2, 5}, 2},
      {{5, 4}, 5},
      {{6, 5}, 7},
      {{7, 5}, 7},
      {{8, 5}, 6},
      {{5, 6}, 9},
      {{5, 7}, 9},
      {{5, 8}, 8}},
     {{5, 3}}},
    {"AnIndestructibleBlockerStopsTheArmAndStays",
     {5, 5},
     2,
     {},
     {{6, 5}},
     {{{5, 5}, 1}, {{4, 5}, 3}, {{3, 5}, 2}, {{5, 4}, 5}, {{5, 3}, 4}, {{5, 6}, 9}, {{5, 7}, 8}},
     {}},
    {"TheRingStopsEveryArmNextToACorner",
     {1, 1},
     3,
     {},
     {},
     {{{1, 1}, 1}, {{2, 1}, 7}, {{3, 1}, 7}, {{4, 1}, 6}, {{1, 2}, 9}, {{1, 3}, 9}, {{1, 4}, 8}},
     {}},
    {"PowerTenStopsAtTheRingOnEverySide",
     {7, 5},
     10,
     {},
     {},
     [] {
         // The ring is nearer than ten cells on every side, so no arm gets to its end piece: row 5
         // holds body pieces from column 1 to 13, and column 7 from row 1 to 9.
         std::map<Cell, int> out{{{7, 5}, 1}};
         for (int c = 1; c <= 13; ++c)
             if (c != 7) out[{c, 5}] = c < 7 ? 3 : 7;
         for (int r = 1; r <= 9; ++r)
             if (r != 5) out[{7, r}] = r < 5 ? 5 : 9;
         return out;
     }(),
     {}},
    {"TheFirstObstacleOnlyIsDestroyed",
     {5, 5},
     3,
     {{7, 5}, {8, 5}},
     {},
     [] {
         std::map<Cell, int> out = cross({5, 5}, 3);
         // The obstacle's own cell takes no flame and the cell behind it is shielded, so the right
         // arm keeps only (6, 5) with body piece 7.
         out.erase({7, 5});
         out.erase({8, 5});
         return out;
     }(),
     {{7, 5}}},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ArmCase. Without it a failing case is printed as raw bytes.
void PrintTo(const ArmCase& c, std::ostream* os) {
    *os << c.name;
}

class BombArmTest : public BombTest, public ::testing::WithParamInterface<ArmCase> {};

TEST_P(BombArmTest, FlamesStopWhereTheArmRulesSay) {
    const ArmCase& c = GetParam();
    std::map<Cell, CommonTile*> blocks;
    for (const Cell& b : c.blocks) blocks[b] = block(b.first, b.second);
    // Counted references, so that getParent() can still be asked of a wall that an explosion took
    // off the layer, and the test fails instead of reading freed memory.
    std::vector<fl::RefPtr<EmptyObject>> walls;
    for (const Cell& w : c.walls) walls.emplace_back(wall(w.first, w.second));
    step();
    Bomb* bomb = lay(c.bomb.first, c.bomb.second, Bomb::BombType::Timer, c.power);
    step();
    bomb->bomb();
    step();  // the flames show their first pictures

    const std::map<Cell, int> fire = flames();
    EXPECT_EQ(fire, c.fire);
    // Checked apart from the table: columns 0 and 14 and rows 0 and 10 are the ring, so a mistaken
    // table entry cannot let a flame onto it unnoticed.
    for (const auto& f : fire) {
        EXPECT_TRUE(f.first.first > 0 && f.first.first < 14 && f.first.second > 0 && f.first.second < 10)
            << "flame on the ring at (" << f.first.first << ", " << f.first.second << ")";
    }
    for (const auto& w : walls) EXPECT_EQ(w->getParent(), layer);
    // Blocks crumble over 0.4 s and leave; the ones no arm reached stay.
    step(framesFor(0.5f));
    for (const auto& b : blocks) {
        const bool hit = std::find(c.destroyed.begin(), c.destroyed.end(), b.first) != c.destroyed.end();
        EXPECT_EQ(MapUtil::listContains(mapUtil->getObstacles(), b.second), !hit)
            << "block (" << b.first.first << ", " << b.first.second << ")";
    }
    // Every flame burns 0.9 s and leaves the list with the map.
    step(framesFor(0.5f));
    EXPECT_TRUE(mapUtil->getFlames().empty());
}

// The case name replaces the running index, as in
// Arms/BombArmTest.FlamesStopWhereTheArmRulesSay/OpenGroundGivesAFullCross.
INSTANTIATE_TEST_SUITE_P(Arms, BombArmTest, ::testing::ValuesIn(kArmCases),
                         [](const ::testing::TestParamInfo<ArmCase>& info) { return info.param.name; });

// The right end of the first bomb burns on (4, 5), the cell where the second bomb's left arm would
// begin. Were the flame overwritten, (4, 5) would show body piece 3 instead of 6.
TEST_F(BombTest, ABurningFlameStopsANewArmAndIsLeftAlone) {
    game->setBombNum(2);
    Bomb* first = lay(3, 5, Bomb::BombType::Timer, 1);
    Bomb* second = lay(5, 5, Bomb::BombType::Timer, 2);
    step();
    first->bomb();
    // Held by reference because the parent is read after the flame has left the map.
    fl::RefPtr<MapObject> burning(
        mapUtil->getMapObjectFromMapObjectVector(mapUtil->getFlames(), fl::Vec2(4, 5)));
    ASSERT_TRUE(burning);
    step(framesFor(0.3f));
    second->bomb();
    step();
    const std::map<Cell, int> fire = flames();
    EXPECT_EQ(fire.at({4, 5}), 6);  // still the first bomb's right end
    EXPECT_EQ(mapUtil->getMapObjectFromMapObjectVector(mapUtil->getFlames(), fl::Vec2(4, 5)), burning.get());
    EXPECT_EQ(fire.count({3, 5}), 1u);
    EXPECT_EQ(fire.at({6, 5}), 7);
    EXPECT_EQ(fire.at({7, 5}), 6);
    // The old flame keeps its own timing: it goes 0.9 s after its bomb, before the new ones.
    step(framesFor(0.6f) + 1);
    EXPECT_EQ(burning->getParent(), nullptr);
    EXPECT_FALSE(MapUtil::listContains(mapUtil->getFlames(), burning.get()));
    EXPECT_FALSE(flames().empty());
}

TEST_F(BombTest, TwoBombsSideBySideExplodeOnceEachAndTheCountRisesByTwo) {
    game->setBombNum(2);
    lay(5, 5);
    lay(6, 5);
    EXPECT_EQ(game->getBombNum(), 0);
    // Drops the posts made by laying, so that only those of the explosions are counted.
    posts.clear();
    // Both fuses end in the same frame; the first sets the second off inside its explosion.
    step(framesFor(3.2f) + 2);
    EXPECT_EQ(game->getBombNum(), 2);
    EXPECT_EQ(bombCountPosts(), 2);
    EXPECT_EQ(posts.back(), std::make_pair(static_cast<int>(PlayerInfoParam::TYPE_BOMB_NUM), 2));
    EXPECT_EQ(explosionSounds(), 2);
    EXPECT_TRUE(mapUtil->getBombs().empty());
    EXPECT_TRUE(mapUtil->getObstacles().empty());
    const std::map<Cell, int> fire = flames();
    // Two full crosses would be ten flames. The arms facing each other add none, as each meets the
    // other bomb's cell, which leaves two centres and three outer cells per bomb.
    EXPECT_EQ(fire.size(), 8u);
    EXPECT_EQ(fire.at({5, 5}), 1);
    EXPECT_EQ(fire.at({6, 5}), 1);
    // Longer than a whole fuse, so a second explosion of either bomb would show up in the count or
    // the sounds.
    step(framesFor(4));
    EXPECT_EQ(game->getBombNum(), 2);
    EXPECT_EQ(explosionSounds(), 2);
}

TEST_F(BombTest, ARingOfEightBombsSetOffByOneExplodesEachOnce) {
    const std::vector<Cell> ring = {{4, 4}, {5, 4}, {6, 4}, {6, 5}, {6, 6}, {5, 6}, {4, 6}, {4, 5}};
    game->setBombNum(static_cast<int>(ring.size()));
    Bomb* first = nullptr;
    for (const Cell& c : ring) {
        Bomb* b = lay(c.first, c.second, Bomb::BombType::Timer, 2);
        if (!first) first = b;
    }
    fl::RefPtr<Bomb> handle(first);
    // The pool lets go of its references: the layer and the lists hold the only others.
    step();
    posts.clear();
    // The whole chain runs inside this one call: the counts, sounds and lists below are checked
    // before another frame passes.
    first->bomb();
    EXPECT_EQ(game->getBombNum(), 8);
    EXPECT_EQ(bombCountPosts(), 8);
    EXPECT_EQ(explosionSounds(), 8);
    EXPECT_TRUE(mapUtil->getBombs().empty());
    EXPECT_TRUE(mapUtil->getObstacles().empty());
    step();
    // Four bombs face the hole at (5, 5), and each would mark it differently: 9 from (5, 4) above,
    // 7 from (4, 5), 5 from (5, 6) and 3 from (6, 5). The piece found there therefore tells which
    // arm came first.
    const std::map<Cell, int> fire = flames();
    for (const Cell& c : ring) EXPECT_EQ(fire.at(c), 1);
    // The hole in the ring: (6, 5), set off through (6, 4)'s downward arm, reaches it first with its left
    // arm.
    EXPECT_EQ(fire.at({5, 5}), 3);
    // A second detonation of a bomb that has already gone must change nothing, even while the
    // flames of the first still burn.
    handle->bomb();
    step(framesFor(2));
    EXPECT_EQ(game->getBombNum(), 8);
    EXPECT_EQ(explosionSounds(), 8);
    EXPECT_TRUE(mapUtil->getFlames().empty());
}

// Unlike the ring set off by hand, here every fuse is due in the same frame in which the chain
// reaches its bomb, so each bomb has two causes to explode and may follow only one.
TEST_F(BombTest, EightFusesEndingInOneFrameExplodeEachOnce) {
    const std::vector<Cell> ring = {{4, 4}, {5, 4}, {6, 4}, {6, 5}, {6, 6}, {5, 6}, {4, 6}, {4, 5}};
    game->setBombNum(8);
    for (const Cell& c : ring) lay(c.first, c.second);
    step(framesFor(3.2f) + 2);
    EXPECT_EQ(game->getBombNum(), 8);
    EXPECT_EQ(explosionSounds(), 8);
    EXPECT_TRUE(mapUtil->getBombs().empty());
    step(framesFor(1));
    EXPECT_TRUE(mapUtil->getFlames().empty());
    // Neither bombs nor flames may stay behind as children once they are out of the lists.
    EXPECT_EQ(layer->getChildrenCount(), 0u);
}

TEST_F(BombTest, LayingLowersTheCountAtOnceAndTheExplosionNotTheFlamesGivesItBack) {
    game->setBombNum(1);
    Bomb* bomb = lay(5, 5);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0], std::make_pair(static_cast<int>(PlayerInfoParam::TYPE_BOMB_NUM), 0));
    EXPECT_EQ(game->getBombNum(), 0);
    EXPECT_TRUE(MapUtil::listContains(mapUtil->getBombs(), bomb));
    // Stops three frames short of the fuse; the five frames below then end two frames past it,
    // which leaves room for rounding.
    step(framesFor(3.2f) - 3);
    EXPECT_EQ(game->getBombNum(), 0);
    EXPECT_TRUE(MapUtil::listContains(mapUtil->getObstacles(), bomb));
    step(5);
    EXPECT_EQ(game->getBombNum(), 1);
    EXPECT_EQ(posts.back(), std::make_pair(static_cast<int>(PlayerInfoParam::TYPE_BOMB_NUM), 1));
    EXPECT_FALSE(mapUtil->getFlames().empty());
    EXPECT_TRUE(mapUtil->getBombs().empty());
}

TEST_F(BombTest, ATimerBombNeverExplodesAloneAndOnceDetonatedDoesNothingMore) {
    int timerEvents = 0;
    fl::NotificationCenter::getInstance()->addObserver(
        this, [&timerEvents](fl::Ref*) { ++timerEvents; }, GameEvents::kTimerBombBomb);
    fl::RefPtr<Bomb> bomb(lay(5, 5, Bomb::BombType::Timer));
    // Over nine times the 3.2 s fuse of a normal bomb.
    step(framesFor(30));
    EXPECT_EQ(bomb->getParent(), layer);
    EXPECT_FALSE(bomb->getExploded());
    EXPECT_EQ(game->getBombNum(), 0);
    bomb->bomb();
    EXPECT_TRUE(bomb->getExploded());
    EXPECT_EQ(bomb->getParent(), nullptr);
    EXPECT_EQ(timerEvents, 1);
    EXPECT_EQ(game->getBombNum(), 1);
    // The display presses its button again on the handle it kept.
    bomb->bomb();
    // The message a flame sends to an obstacle it reaches, which has to be as harmless after the
    // explosion as a second press.
    bomb->doTileDestory();
    EXPECT_EQ(timerEvents, 1);
    EXPECT_EQ(game->getBombNum(), 1);
    EXPECT_EQ(explosionSounds(), 1);
}

TEST_F(BombTest, ANormalBombExplodesAfterThreePointTwoSeconds) {
    Bomb* bomb = lay(5, 5);
    fl::RefPtr<Bomb> keep(bomb);
    step(framesFor(3.2f) - 2);
    EXPECT_FALSE(bomb->getExploded());
    EXPECT_TRUE(mapUtil->getFlames().empty());
    step(4);
    EXPECT_TRUE(bomb->getExploded());
    EXPECT_EQ(flames().size(), 5u);
    EXPECT_EQ(_audio->countCalls("playEffect"), 2);  // laid, exploded
}

TEST_F(BombTest, AFlameReachingATimerBombSetsItOffAndTheDisplaysHandleStaysSafe) {
    game->setBombNum(2);
    // Stands for the handle that the display keeps while the bomb lies on the map.
    fl::RefPtr<Bomb> timer(lay(6, 5, Bomb::BombType::Timer));
    lay(5, 5);
    step(framesFor(3.2f) + 2);
    EXPECT_TRUE(timer->getExploded());
    // Any list, parent or pending action still holding the bomb would raise this number.
    EXPECT_EQ(timer->getReferenceCount(), 1u);  // only the handle is left
    timer->bomb();
    EXPECT_EQ(game->getBombNum(), 2);
}

TEST_F(BombTest, ABombThatLeavesWithItsMapLeavesEveryListAndNeverExplodes) {
    fl::RefPtr<Bomb> bomb(lay(5, 5, Bomb::BombType::Normal));
    step();
    // Takes the bomb's parent out of the scene, not the bomb itself, so the bomb has to clear its
    // list entries as it leaves with the layer.
    layer->removeFromParent();
    EXPECT_TRUE(mapUtil->getBombs().empty());
    EXPECT_TRUE(mapUtil->getObstacles().empty());
    step(framesFor(4));
    // Detonating it by hand off the map is refused as well: it is not even marked as exploded.
    bomb->bomb();
    EXPECT_FALSE(bomb->getExploded());
    EXPECT_TRUE(mapUtil->getFlames().empty());
    EXPECT_EQ(explosionSounds(), 0);
}

TEST_F(BombTest, ArmsNeverReachBeyondTheMapsCells) {
    // A bomb on the ring's own cells (where a level lets one lie): the left arm stops at the edge.
    Bomb* bomb = lay(0, 5, Bomb::BombType::Timer, 3);
    step();
    bomb->bomb();
    step();
    // Only the right arm has room. The cells above and below belong to the ring, and column -1
    // does not exist.
    const std::map<Cell, int> expected = {{{0, 5}, 1}, {{1, 5}, 7}, {{2, 5}, 7}, {{3, 5}, 6}};
    EXPECT_EQ(flames(), expected);
}

TEST_F(BombTest, MissingPicturesAreLoggedAndTheBombStillTicksAndExplodes) {
    GameConfig::getInstance()->setSelectRoleName("smurf");  // no strips in the cache
    game->setBombNum(1);
    // Stands on the cell of the right arm, to show that flames without pictures still hurt.
    Player* player = spawnPlayer(6, 5);
    Bomb* bomb = lay(5, 5);
    EXPECT_TRUE(logged("smurf-zd.png"));
    fl::RefPtr<Bomb> keep(bomb);
    step(framesFor(3.2f) - 2);
    EXPECT_FALSE(bomb->getExploded());
    step(4);
    EXPECT_TRUE(bomb->getExploded());
    EXPECT_EQ(flames().size(), 5u);
    EXPECT_EQ(game->getBombNum(), 1);
    // The empty flames still cover their cells.
    EXPECT_FLOAT_EQ(player->getHP(), 49);
    // The burn time does not hang on the pictures: without a strip the flames still leave after
    // 0.9 s.
    step(framesFor(0.9f) + 2);
    EXPECT_TRUE(mapUtil->getFlames().empty());
}

TEST_F(BombTest, TheVikingsFlamesBurnEightTenthsOfASecond) {
    GameConfig::getInstance()->setSelectRoleName("viking");
    std::vector<uint8_t> pixels(64 * 64 * 4, 0);
    fl::Texture* texture = fl::Texture::create(64, 64, pixels.data(), true);
    // One frame for each of the nine flame pieces, because this role's shorter burn time is tested
    // with its pictures present.
    for (int piece = 1; piece <= 9; ++piece)
        addFrame(texture, "viking-zd0" + std::to_string(piece) + ".png",
                 fl::Rect(0, 4 * static_cast<float>(piece), 64, 4));
    Bomb* bomb = lay(5, 5, Bomb::BombType::Timer);
    step();
    bomb->bomb();
    // Counted from the detonation itself; the two calls bracket 0.8 s from two frames before to
    // two frames after.
    step(framesFor(0.8f) - 2);
    EXPECT_EQ(mapUtil->getFlames().size(), 5u);
    step(4);
    EXPECT_TRUE(mapUtil->getFlames().empty());
}

TEST_F(BombTest, FlamesHurtThePlayerStandingInThemAndOnlyWhileTheyBurn) {
    Player* player = spawnPlayer(6, 5);
    Bomb* bomb = lay(5, 5, Bomb::BombType::Timer);
    step(framesFor(1));
    // A bomb that only lies beside the player costs nothing.
    EXPECT_FLOAT_EQ(player->getHP(), 99);
    bomb->bomb();
    step();
    EXPECT_FLOAT_EQ(player->getHP(), 49);
    // Past the hurt blink the flames are gone, and so is the danger.
    step(framesFor(2.5f));
    EXPECT_TRUE(mapUtil->getFlames().empty());
    EXPECT_FLOAT_EQ(player->getHP(), 49);
}

TEST_F(BombTest, AnObstacleOfTheFlamesTypeStopsTheArmUntouched) {
    CommonTile* tile = block(6, 5);
    tile->setType(BombFire::kTypeFire);
    Bomb* bomb = lay(5, 5, Bomb::BombType::Timer, 3);
    step();
    bomb->bomb();
    // Read without a further frame, since only the covered cells matter here and not the pictures.
    const std::map<Cell, int> fire = flames();
    EXPECT_EQ(fire.count({6, 5}), 0u);
    EXPECT_EQ(fire.count({7, 5}), 0u);
    // A full cross of power 3 has 1 + 4 x 3 = 13 flames; the right arm loses all three of its
    // cells.
    EXPECT_EQ(fire.size(), 10u);
    // Not sent doTileDestory: it neither crumbles nor leaves.
    step(framesFor(1));
    EXPECT_TRUE(MapUtil::listContains(mapUtil->getObstacles(), tile));
    EXPECT_EQ(tile->getParent(), layer);
}

TEST_F(BombTest, ABlockHitByTwoArmsInOneFrameCrumblesOnce) {
    int drops = 0;
    fl::NotificationCenter::getInstance()->addObserver(
        this, [&drops](fl::Ref*) { ++drops; }, GameEvents::kCreatePlayerItem);
    game->setBombNum(2);
    block(5, 5);
    // Both bombs are two cells from the block, so each reaches it with the last cell of its arm.
    // The block also keeps them from setting each other off.
    lay(3, 5, Bomb::BombType::Normal, 2);
    lay(7, 5, Bomb::BombType::Normal, 2);
    // The fuse, a margin of two frames, then time for the 0.4 s of crumbling, because the drop is
    // posted only when the block leaves.
    step(framesFor(3.2f) + 2 + framesFor(0.5f));
    EXPECT_EQ(drops, 1);
    EXPECT_TRUE(mapUtil->getObstacles().empty());
}

}  // namespace
}  // namespace gametest
