// Monsters: entering the map, deciding on cell centres, walking, the flame
// contact, the attack loop and its skills, deaths, the bosses and the level's
// end, and the rows and sheets they cannot use.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>

#include "GameEvents.h"
#include "MonsterFixture.h"
#include "engine/resources/Animation.h"
#include "engine/resources/AnimationCache.h"
#include "game/GameManager.h"
#include "game/MonsterProperty.h"
#include "game/objects/MonsterDiCi.h"
#include "game/objects/MonsterFire.h"
#include "scenes/GameScene.h"

namespace gametest {
namespace {

using Cells = std::set<std::pair<int, int>>;

// Two effects on one cell count once, so a smaller set than expected can also mean doubles.
template <class T>
Cells cellsOf(const std::vector<T*>& effects) {
    Cells out;
    for (T* e : effects) out.insert({e->getCol(), e->getRow()});
    return out;
}

// Steps until `done` holds, at most `limit` frames; the frames it took, or -1.
template <class F>
int stepUntil(int limit, F done) {
    // The condition is tested after a frame, never before, so success is at least 1 and callers
    // can simply ask for a result above 0.
    for (int frame = 1; frame <= limit; ++frame) {
        fl::Director::getInstance()->mainLoop(1.0f / 60);
        if (done()) return frame;
    }
    return -1;
}

TEST_F(MonsterTest, EnteringCountsListsAndPlacesTheMonster) {
    // Has to be registered before the monster is made: the post comes while the monster enters the
    // layer, before put() returns.
    int* counts = countPosts(GameEvents::kUpdateMonsterCount);
    Monster* m = putMonster("walker", 3, 3);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(GameManager::getInstance()->getMonsterCount(), 1);
    EXPECT_EQ(*counts, 1);
    EXPECT_TRUE(MapUtil::listContains(MapUtil::getInstance()->getMonsters(), m));
    EXPECT_EQ(m->getPosition(), cellPoint(3, 3));
    // Row 1 has speed 60, and 60 / 30 = 2 points a frame.
    EXPECT_FLOAT_EQ(m->getSpeedRate(), 2.0f);
    // This flag is true while the monster stands on a cell centre, where it may choose a
    // direction, and false during a step.
    EXPECT_TRUE(m->getIsCollison());
    EXPECT_TRUE(m->isUpdateScheduled());
    // run(): walking right until the first decision.
    EXPECT_NE(m->getActionByTag(Monster::kWalkActionTag), nullptr);
    EXPECT_FALSE(m->isBoss());
}

TEST_F(MonsterTest, SheetStripsAreCachedByFileNameAndBossesHaveTheirOwn) {
    putMonster("walker", 2, 2);
    putMonster("ape", 4, 4);
    putMonster("king", 4, 2);
    fl::AnimationCache* cache = fl::AnimationCache::getInstance();
    struct Case {
        const char* key;
        size_t frames;  // 0: not cached
    } cases[] = {
        {"t_walker.png_up", 4},
        {"t_walker.png_down", 4},
        {"t_walker.png_attack", 0},
        {"cl_MB_yuanren.png_attack", 4},
        {"cl_MB_yuanren.png_prepare_attack", 4},
        // The ape's death comes from its second picture, with that picture's own frame count.
        {"cl_MB_yuanren.png_dead", 3},
        // The skeleton king's sheet is five frames wide but its strips have four.
        {"md_MB_kulouwang.png_left", 4},
        {"md_MB_kulouwang.png_dead", 4},
    };
    for (const Case& c : cases) {
        fl::Animation* a = cache->getAnimation(c.key);
        if (c.frames == 0) {
            // The walker's sheet is 320 high, four strips of 80, and has no room for an attack
            // strip. A boss sheet has 960 / 160 = 6.
            EXPECT_EQ(a, nullptr) << c.key;
            continue;
        }
        ASSERT_NE(a, nullptr) << c.key;
        EXPECT_EQ(a->getFrameCount(), c.frames) << c.key;
        // The delay comes from the frame time of 0.1 in the catalogue, so a strip of four frames
        // lasts 0.4 s or 24 frames, a number that later tests rely on.
        EXPECT_FLOAT_EQ(a->getDelayPerUnit(), 0.1f) << c.key;
    }
}

TEST_F(MonsterTest, BoxedInOnFourSidesStaysAndRedrawsEveryFrame) {
    // Fixes the draws, so that the four directions are certain to turn up within the 40 frames
    // below.
    srand48(11);
    for (auto [c, r] : {std::pair{2, 3}, {4, 3}, {3, 2}, {3, 4}}) put("block", c, r);
    Monster* m = putMonster("walker", 3, 3);
    // Kept to compare the pointer at the end: a blocked monster changes its direction each frame,
    // but must not restart its walking animation each time, or the animation would stick at its
    // beginning.
    const fl::Action* animation = m->getActionByTag(Monster::kWalkActionTag);
    std::set<int> directions;
    for (int i = 0; i < 40; ++i) {
        step();
        directions.insert(static_cast<int>(m->getDirection()));
        EXPECT_EQ(m->getPosition(), cellPoint(3, 3));
        EXPECT_TRUE(m->getIsCollison());
    }
    EXPECT_EQ(directions.size(), 4u);
    EXPECT_EQ(m->getActionByTag(Monster::kWalkActionTag), animation);
}

// Which next cells a monster may step into, tried through the smart direction.
TEST_F(MonsterTest, OpenAndBlockedSteps) {
    struct Case {
        const char* what;
        const char* object;  // placed on the next cell, or null
        int col, row;        // the monster's cell
        WalkDirection d;
        bool open;
    } cases[] = {
        {"empty cell", nullptr, 3, 3, WalkDirection::Right, true},
        {"block", "block", 3, 3, WalkDirection::Right, false},
        {"border ring", nullptr, 1, 3, WalkDirection::Left, false},
        {"exit door off the ring", "door", 3, 3, WalkDirection::Up, true},
        {"exit door on the ring", "door", 3, 1, WalkDirection::Up, false},
        {"outside the map", nullptr, 0, 3, WalkDirection::Left, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty map. dispose() also forgets the map's size, so it has to
        // be read again before the monster is placed.
        MapUtil::getInstance()->dispose();
        MapUtil::getInstance()->initMapSize();
        layer->removeAllChildren();
        Monster* m = putMonster("walker", c.col, c.row);
        if (c.object) {
            // The cases use only Right, Left and Up, so the last branch stands for Up. Row numbers
            // grow downwards, which makes Up -1. A case with Down would need its own branch.
            const fl::Vec2 step = c.d == WalkDirection::Right  ? fl::Vec2(1, 0)
                                  : c.d == WalkDirection::Left ? fl::Vec2(-1, 0)
                                                               : fl::Vec2(0, -1);
            MapObject* o = put(c.object, c.col + static_cast<int>(step.x), c.row + static_cast<int>(step.y));
            // The door is an obstacle here, as if it stood in the way.
            if (o->getType() == 36) MapUtil::addToList(MapUtil::getInstance()->getObstacles(), o);
        }
        // With smart walk on, the monster takes the direction given here instead of drawing one. A
        // refused direction is simply tried again.
        m->setSmartWalk(true);
        m->setSmartDirection(c.d);
        step();
        EXPECT_EQ(m->getDirection(), c.d);
        EXPECT_EQ(!m->getIsCollison(), c.open);
        // An open step starts in the same frame as the decision, so a single frame is enough to
        // tell the two outcomes apart.
        EXPECT_EQ(m->getPosition() != cellPoint(c.col, c.row), c.open);
    }
}

TEST_F(MonsterTest, WalksToTheNextCellCentreAndArrivesThere) {
    Monster* m = putMonster("walker", 2, 3);
    m->setSmartWalk(true);
    m->setSmartDirection(WalkDirection::Right);
    // 2 points a frame: 40 frames for a cell.
    step(39);
    // After 39 frames the body has moved 78 of 80 points, but the column changes only on arrival.
    // Until then the monster still belongs to the cell it left.
    EXPECT_EQ(m->getCol(), 2);
    EXPECT_FALSE(m->getIsCollison());
    step();
    EXPECT_EQ(m->getCol(), 3);
    EXPECT_EQ(m->getRow(), 3);
    // An exact comparison: arriving puts the monster on the centre itself, so that rounding does
    // not add up from cell to cell.
    EXPECT_EQ(m->getPosition(), cellPoint(3, 3));
    EXPECT_TRUE(m->getIsCollison());
    // The foot offset puts the body more than 70 % into its row: drawn just above the row's objects.
    EXPECT_EQ(m->getLocalZOrder(), 32);
    // The new direction is taken because the monster stands on a centre now. Given during the
    // step, it would have waited for the arrival.
    m->setSmartDirection(WalkDirection::Down);
    step(40);
    EXPECT_EQ(m->getRow(), 4);
    EXPECT_EQ(m->getPosition(), cellPoint(3, 4));
}

TEST_F(MonsterTest, ARowLessMonsterIsNeitherCountedNorPlacedNorMoved) {
    int* counts = countPosts(GameEvents::kUpdateMonsterCount);
    // The object is still made and returned. It only takes no part: no update, no place in the
    // list and no count, so the level's end does not wait for it.
    Monster* m = putMonster("nameless", 3, 3);
    EXPECT_TRUE(logged("can't find target monster property :nameless"));
    EXPECT_EQ(GameManager::getInstance()->getMonsterCount(), 0);
    EXPECT_EQ(*counts, 0);
    EXPECT_TRUE(MapUtil::getInstance()->getMonsters().empty());
    EXPECT_FALSE(m->isUpdateScheduled());
    step(30);
    EXPECT_EQ(m->getPosition(), fl::Vec2(0, 0));
}

// Rows and sheets a monster cannot walk or animate with: logged, counted, standing, still killable.
TEST_F(MonsterTest, UnusableRowsStandAndCanStillBeKilled) {
    struct Case {
        const char* name;
        const char* log;
    } cases[] = {
        {"still", "never reaches a cell"},
        {"flat", "cannot be animated"},
        {"frozen", "cannot be animated"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _log.clear();
        // The cases share one map and one manager, so the count is compared with its value before
        // this monster.
        const int before = GameManager::getInstance()->getMonsterCount();
        Monster* m = putMonster(c.name, 3, 3);
        // Dying takes the monster off the layer. This reference keeps it alive for the parent
        // check at the end.
        fl::RefPtr<Monster> keep(m);
        EXPECT_TRUE(logged(c.log));
        EXPECT_TRUE(m->getStandsStill());
        EXPECT_EQ(GameManager::getInstance()->getMonsterCount(), before + 1);
        step(60);
        EXPECT_EQ(m->getPosition(), cellPoint(3, 3));
        MapObject* flame = putFlame(3, 3);
        step();
        EXPECT_TRUE(m->getIsDying());
        // The flame would burn on and kill the next case's monster, which is put on the same cell.
        MapUtil::removeFromList(MapUtil::getInstance()->getFlames(), flame);
        // The blink before a monster leaves takes a second. 61 frames are 60 and one to spare.
        step(61);
        EXPECT_EQ(m->getParent(), nullptr);
    }
}

TEST_F(MonsterTest, ASpeedBelowThirtyStillArrives) {
    Monster* m = putMonster("slow", 2, 3);
    m->setSmartWalk(true);
    m->setSmartDirection(WalkDirection::Right);
    EXPECT_FLOAT_EQ(m->getSpeedRate(), 20.0f / 30);
    // Two thirds of a point a frame need 120 frames for 80 points. The steps do not add up to
    // exactly 80 in floating point, so arriving must not depend on hitting the centre precisely;
    // 200 leaves room.
    EXPECT_GT(stepUntil(200, [m] { return m->getCol() == 3; }), 0);
    EXPECT_EQ(m->getPosition(), cellPoint(3, 3));
}

TEST_F(MonsterTest, MissingSheetIsLoggedAndTheMonsterStillWalksAndDies) {
    srand48(3);
    Monster* m = putMonster("unseen", 3, 3);
    EXPECT_TRUE(logged("t_missing.png is not in the loaded atlases"));
    step(30);
    EXPECT_NE(m->getPosition(), cellPoint(3, 3));
    // After 30 frames the monster has covered about 60 of 80 points and stands between two cells,
    // while its column and row still name the one it left. A flame on both the old and the next
    // cell is sure to touch it.
    putFlame(m->getCol(), m->getRow());
    putFlame(m->getNextCoordinate().x, m->getNextCoordinate().y);
    step();
    EXPECT_TRUE(m->getIsDying());
}

TEST_F(MonsterTest, PlacedOnABlockedCellIsLoggedAndDecidesWithoutMoving) {
    srand48(5);
    // (0, 0) is a corner of the border ring and both its neighbours inside the map are ring cells
    // too, so no direction is open. Several directions in the set show that it keeps deciding
    // instead of giving up.
    Monster* m = putMonster("walker", 0, 0);
    EXPECT_TRUE(logged("placed on the blocked cell (0, 0)"));
    std::set<int> directions;
    for (int i = 0; i < 30; ++i) {
        step();
        directions.insert(static_cast<int>(m->getDirection()));
    }
    EXPECT_EQ(m->getPosition(), cellPoint(0, 0));
    EXPECT_GT(directions.size(), 1u);
}

// Contact is the engine's rectangle intersection: edges that only touch do not meet.
TEST_F(MonsterTest, AFlameOnTheCellKillsAndOneInTheNeighbouringCellDoesNot) {
    srand48(1);
    Monster* m = putMonster("walker", 3, 3);
    // Held on its cell: it only ever tries the blocked cell above.
    put("block", 3, 2);
    // Holding the monster still matters here: a single step would carry it into one of the four
    // neighbouring flames and the test would fail for the wrong reason.
    m->setSmartWalk(true);
    m->setSmartDirection(WalkDirection::Up);
    for (auto [c, r] : {std::pair{2, 3}, {4, 3}, {3, 2}, {3, 4}}) putFlame(c, r);
    step(5);
    EXPECT_EQ(m->getPosition(), cellPoint(3, 3));
    EXPECT_FALSE(m->getIsDying());
    putFlame(3, 3);
    step();
    EXPECT_TRUE(m->getIsDying());
}

TEST_F(MonsterTest, RewardComesAtOnceAndTheCounterAfterTheBlink) {
    srand48(2);
    // Entering and leaving both post this event. The value is 1 after the monster is placed and
    // becomes 2 when it is finally gone.
    int* counts = countPosts(GameEvents::kUpdateMonsterCount);
    int* passes = countPosts(GameEvents::kGamePass);
    Monster* m = putMonster("walker", 3, 3);
    fl::RefPtr<Monster> keep(m);
    putFlame(3, 3);
    step();
    EXPECT_TRUE(m->getIsDying());
    // 80 is the reward in row 1. It is added as the death begins, not when the blink ends.
    EXPECT_EQ(GameManager::getInstance()->getGameScore(), 80);
    // Searches the recorded audio calls for the effect's name, so the order of the calls and their
    // other arguments do not matter.
    EXPECT_NE(std::find_if(_audio->calls().begin(), _audio->calls().end(),
                           [](const std::string& call) {
                               return call.find(Monster::kDeathEffect) != std::string::npos;
                           }),
              _audio->calls().end());
    EXPECT_EQ(*counts, 1);
    // The death frame and these 58 stay within the second of blinking, and the two frames below go
    // past it. Until then the monster remains on the layer and in the count.
    step(58);
    EXPECT_EQ(*counts, 1);
    EXPECT_NE(m->getParent(), nullptr);
    step(2);
    EXPECT_EQ(*counts, 2);
    EXPECT_EQ(m->getParent(), nullptr);
    EXPECT_TRUE(MapUtil::getInstance()->getMonsters().empty());
    // The level ends when the monster leaves the list and the list is empty, which is why this
    // comes with the second count and not with the reward.
    EXPECT_EQ(*passes, 1);
    // Dying twice adds nothing.
    m->doTileDestory();
    step(70);
    EXPECT_EQ(GameManager::getInstance()->getGameScore(), 80);
    EXPECT_EQ(*counts, 2);
}

TEST_F(MonsterTest, ABossTakesOneHitPerFrameOfContactAndFlashesOneAtATime) {
    int* hits = countPosts(GameEvents::kUpdateBossHp);
    int* shown = countPosts(GameEvents::kShowBossHp);
    Monster* boss = putMonster("king", 3, 3);
    // The health bar is asked for once, when the boss enters.
    EXPECT_EQ(*shown, 1);
    boss->setSmartWalk(true);
    boss->setSmartDirection(WalkDirection::Up);
    put("block", 3, 2);
    int damage = 0;
    // The local variable is both the key and the target of this observer, so it has to be removed
    // before the function returns.
    fl::NotificationCenter::getInstance()->addObserver(
        &damage, [&damage](fl::Ref* p) { damage += readIntPayload(p); }, GameEvents::kUpdateBossHp);
    putFlame(3, 3);
    step();
    const fl::Action* flash = boss->getActionByTag(Monster::kTintActionTag);
    // Must not be null, because the pointer is compared later and two nulls would pass as the same
    // flash.
    ASSERT_NE(flash, nullptr);
    step(9);
    // Ten frames of contact give ten posts, and 500 / 10 means a damage of 50 a hit. The same
    // flash is still running: a hit during a flash does not start a second one.
    EXPECT_EQ(*hits, 10);
    EXPECT_EQ(damage, 500);
    EXPECT_EQ(boss->getActionByTag(Monster::kTintActionTag), flash);
    // Contact alone does not kill a boss. It only reports the damage and dies when kBossDead is
    // posted.
    EXPECT_FALSE(boss->getIsDying());
    fl::NotificationCenter::getInstance()->removeAllObservers(&damage);
}

TEST_F(MonsterTest, ABossDyingInsideItsFlameTestStopsThereAndDiesOnce) {
    int* counts = countPosts(GameEvents::kUpdateMonsterCount);
    int* passes = countPosts(GameEvents::kGamePass);
    Monster* boss = putMonster("king", 3, 3);
    Monster* other = putMonster("walker", 1, 1);
    fl::RefPtr<Monster> keep(boss);
    // The display: the bar runs out on the third hit.
    int hits = 0;
    fl::NotificationCenter::getInstance()->addObserver(
        &hits,
        [&hits](fl::Ref*) {
            // Posts the death from within the boss's own hit report, that is, while the boss is
            // still going through the flames. Its loop has to notice that it has died in the
            // meantime.
            if (++hits == 3) fl::NotificationCenter::getInstance()->postNotification(GameEvents::kBossDead);
        },
        GameEvents::kUpdateBossHp);
    // Two flames on its body: the second must not be tested once the first killed it.
    putFlame(3, 3);
    putFlame(3, 2);
    step();
    // Both flames touch the body, so the first frame gives two hits. The third comes from the
    // first flame of the next frame; testing the second flame as well would make it four.
    EXPECT_EQ(hits, 2);
    step();
    EXPECT_EQ(hits, 3);
    EXPECT_TRUE(boss->getIsDying());
    EXPECT_FALSE(boss->isUpdateScheduled());
    const fl::Vec2 at = boss->getPosition();
    // A second report of the death must not start the dying again. If it did, the count below
    // would be higher.
    fl::NotificationCenter::getInstance()->postNotification(GameEvents::kBossDead);
    // Dead strip 0.4 s, a second, the fade.
    step(60 * 2);
    EXPECT_EQ(boss->getPosition(), at);
    EXPECT_EQ(boss->getParent(), nullptr);
    // Two posts for the monsters that entered and one for the boss that left.
    EXPECT_EQ(*counts, 2 + 1);
    // The ordinary monster still lives: no level's end yet.
    EXPECT_EQ(*passes, 0);
    EXPECT_FALSE(other->getIsDying());
    fl::NotificationCenter::getInstance()->removeAllObservers(&hits);
}

TEST_F(MonsterTest, TheLastOrdinaryMonsterWhileABossLivesDoesNotEndTheLevel) {
    int* passes = countPosts(GameEvents::kGamePass);
    Monster* boss = putMonster("king", 5, 5);
    putMonster("walker", 2, 2);
    MapObject* flame = putFlame(2, 2);
    step(2);
    MapUtil::removeFromList(MapUtil::getInstance()->getFlames(), flame);
    // Longer than the walker's blink of 60 frames, so it has left the list for certain and only
    // the king remains.
    step(70);
    EXPECT_EQ(MapUtil::getInstance()->getMonsters().size(), 1u);
    EXPECT_EQ(*passes, 0);
    // Stands in for the display, which posts this event when the boss's bar runs out.
    fl::NotificationCenter::getInstance()->postNotification(GameEvents::kBossDead);
    EXPECT_TRUE(boss->getIsDying());
    step(60 * 2);
    EXPECT_TRUE(MapUtil::getInstance()->getMonsters().empty());
    EXPECT_EQ(*passes, 1);
    // A boss adds no reward.
    EXPECT_EQ(GameManager::getInstance()->getGameScore(), 80);
}

// The halt shows the attack strip; the ape prepares its fire, the others attack.
TEST_F(MonsterTest, AttackAnimationByBoss) {
    struct Case {
        const char* name;
        const char* strip;
    } cases[] = {{"ape", "cl_MB_yuanren.png_prepare_attack"}, {"king", "md_MB_kulouwang.png_attack"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        srand48(4);
        Monster* boss = putMonster(c.name, 3, 3);
        // Ten seconds are more than the longest pause of 9. The extra frame in the upper bound
        // below allows for rounding.
        const int frames = stepUntil(60 * 10, [boss] { return boss->getIsHalted(); });
        // The opening pause is 5 to 9 whole seconds.
        EXPECT_GE(frames, 60 * 5);
        EXPECT_LE(frames, 60 * 9 + 1);
        fl::Animation* strip = fl::AnimationCache::getInstance()->getAnimation(c.strip);
        ASSERT_NE(strip, nullptr);
        step();
        // A strip frame lasts 0.1 s or 6 frames, so one frame after the halt the first picture
        // must still be showing.
        EXPECT_TRUE(boss->isFrameDisplayed(strip->getFrame(0)));
        EXPECT_EQ(boss->getActionByTag(Monster::kWalkActionTag), nullptr);
        const fl::Vec2 at = boss->getPosition();
        // The strip takes 24 frames. After 1 + 20 the boss is still halted and must not have
        // moved.
        step(20);
        EXPECT_EQ(boss->getPosition(), at);
        // The next boss goes to the same cell, and the old one would otherwise walk and attack on
        // during its case.
        layer->removeChild(boss);
    }
}

TEST_F(MonsterTest, AHaltMidStepFinishesTheStepBeforeDeciding) {
    // A seed whose first draw, the opening pause, is 5 s: the halt comes after 300 frames.
    long seed = 1;
    // The pause is 5 s plus the remainder of the first draw divided by 5, so a remainder of 0
    // gives the shortest one.
    for (;; ++seed) {
        srand48(seed);
        if (lrand48() % 5 == 0) break;
    }
    srand48(seed);
    Monster* boss = putMonster("king", 1, 3);
    boss->setSmartWalk(true);
    boss->setSmartDirection(WalkDirection::Right);
    // 1 point a frame: 300 frames end 60 points into the fourth step.
    ASSERT_GT(stepUntil(60 * 10, [boss] { return boss->getIsHalted(); }), 0);
    const fl::Vec2 at = boss->getPosition();
    // Cell centres lie at 40, 120, 200 and so on. A halt exactly on one would be a normal place to
    // decide, and the test would say nothing.
    ASSERT_NE(std::fmod(at.x - 40, 80.0f), 0.0f) << "the halt came on a cell centre";
    const int col = boss->getCol();
    // Down would be a sideways step from there, between two rows.
    boss->setSmartDirection(WalkDirection::Down);
    // The halt lasts as long as the strip, 24 frames, so 60 is ample.
    ASSERT_GT(stepUntil(60, [boss] { return !boss->getIsHalted(); }), 0);
    // Down was asked for during the halt but has to wait. Taking it here would leave the boss
    // walking between two columns, where the cell tests no longer fit its position.
    EXPECT_EQ(boss->getDirection(), WalkDirection::Right);
    // At 1 point a frame a whole cell takes 80 frames, so the rest of the step fits within the
    // limit.
    EXPECT_GT(stepUntil(80, [boss] { return boss->getIsCollison(); }), 0);
    EXPECT_EQ(boss->getCol(), col + 1);
    EXPECT_EQ(boss->getPosition(), cellPoint(col + 1, 3));
}

TEST_F(MonsterTest, RingsOfSkillEffectsSkipObjectsAndTheBorder) {
    struct Case {
        const char* what;
        int size;
        int col, row;
        bool fire;
        size_t count;
    } cases[] = {
        {"fire(4): 16 cells around a 5 x 5 square", 4, 3, 3, true, 16 - 1},
        {"fire(5) is fire(4)", 5, 3, 3, true, 16 - 1},
        {"guzhua(2): the 8 cells around", 2, 3, 3, false, 8 - 1},
        {"guzhua(3) is guzhua(2)", 3, 3, 3, false, 8 - 1},
        // At (1, 1) the ring of 2 reaches outside the map: only cells inside and off the ring count.
        {"fire near the corner", 4, 1, 1, true, 5 - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        layer->removeAllChildren();
        // The builder is not disposed between the cases, so the last case's block is cleared by
        // hand. Left in the list, it could take a second cell out of the ring.
        MapUtil::getInstance()->getObstacles().clear();
        Monster* boss = putMonster("king", c.col, c.row);
        // One object on a ring cell.
        const int h = c.size / 2;
        // Integer division makes 5 act like 4 and 3 like 2. A distance of 2 gives the 16 cells
        // around a 5 x 5 square, and 1 gives 8; this block takes one away. From (1, 1) at distance
        // 2 only column 3 with rows 1 to 3 and row 3 with columns 1 and 2 are inside: five cells,
        // less the block on (3, 1).
        put("block", c.col + h, c.row);
        c.fire ? boss->fire(c.size) : boss->guzhua(c.size);
        Cells cells;
        if (c.fire) {
            cells = cellsOf(childrenOf<MonsterFire>());
        } else {
            cells = cellsOf(childrenOf<MonsterDiCi>());
            // The claws are a kind of fire, so the search for fires finds them too. Equal numbers
            // mean that no plain fire was laid and no cell got two.
            EXPECT_TRUE(childrenOf<MonsterFire>().size() == cells.size());
        }
        EXPECT_EQ(cells.size(), c.count);
        for (auto [col, row] : cells) {
            EXPECT_TRUE(std::abs(col - c.col) == h || std::abs(row - c.row) == h) << col << "," << row;
            // The outermost row and column on each side are the border ring, where no effect may
            // stand.
            EXPECT_TRUE(col > 0 && row > 0 && col < kMapCells - 1 && row < kMapCells - 1)
                << col << "," << row;
            EXPECT_FALSE(col == c.col + h && row == c.row);
        }
    }
}

TEST_F(MonsterTest, EffectsLastTheirAnimationAndLeave) {
    struct Case {
        bool fire;
        int frames;
    } cases[] = {{true, 63}, {false, 81}};
    // The fire sheet is 560 wide, seven pictures of 80, and the claws' sheet 720, nine pictures.
    // At nine frames a picture that gives 63 and 81.
    for (const Case& c : cases) {
        MonsterFire* effect = c.fire ? MonsterFire::create() : MonsterDiCi::create();
        fl::RefPtr<MonsterFire> keep(effect);
        effect->setCol(2);
        effect->setRow(4);
        layer->addChild(effect);
        // Effects stand on the cell's bottom left corner, not on the bottom centre as monsters do:
        // column 2 gives 2 x 80 = 160, and row 4 gives five rows of 80 down from the top.
        EXPECT_EQ(effect->getPosition(), fl::Vec2(160, kMapHeight - 400));
        EXPECT_EQ(effect->getFileName(), c.fire ? "cl_MBJ_huo.png" : "md_MBJ-guzhua.png");
        // Checked one frame before the end and one after it, so rounding in the frame times cannot
        // decide the result.
        step(c.frames - 1);
        EXPECT_NE(effect->getParent(), nullptr);
        step(2);
        EXPECT_EQ(effect->getParent(), nullptr);
    }
}

TEST_F(MonsterTest, SummonsThreeWithinTheBoundAndSkipsAMissingCell) {
    srand48(6);
    Monster* caller = putMonster("caller", 3, 3);
    caller->callMonster(1);
    // The caller and the three it summoned. No frame runs in this test, so the new ones are still
    // on the caller's cell when they are checked.
    EXPECT_EQ(MapUtil::getInstance()->getMonsters().size(), 4u);
    EXPECT_EQ(GameManager::getInstance()->getMonsterCount(), 4);
    for (Monster* m : childrenOf<Monster>()) {
        EXPECT_EQ(m->getCol(), 3);
        EXPECT_EQ(m->getRow(), 3);
    }
    // One placed monster: at most placed + 3 = 4 listed (3 x placed is less).
    caller->callMonster(1);
    // Summoned monsters do not raise the bound, which depends on the placed ones only. Otherwise
    // each call would allow the next three.
    EXPECT_EQ(MapUtil::getInstance()->getMonsters().size(), 4u);
    // "猴怪" is not in this catalogue: logged once, nothing made.
    Monster* lost = putMonster("lostcaller", 5, 5);
    lost->callMonster(2);
    lost->callMonster(2);
    size_t lines = 0;
    for (const auto& line : _log) lines += line.find("no catalogue cell named 猴怪") != std::string::npos;
    EXPECT_EQ(lines, 1u);
    // Only the second caller itself was added to the four. Its calls made nothing, although the
    // bound would have allowed more.
    EXPECT_EQ(MapUtil::getInstance()->getMonsters().size(), 5u);
}

TEST_F(MonsterTest, EmptySkillsNeverAttackAndSkillsWithoutStripsAreSkipped) {
    srand48(8);
    Monster* plain = putMonster("walker", 2, 2);
    Monster* skilled = putMonster("skilled", 4, 4);
    EXPECT_TRUE(plain->getSkillList().empty());
    EXPECT_EQ(skilled->getSkillList(), std::vector<int>{1});
    // 20 s are more than twice the longest opening pause, so a monster able to attack would have
    // halted within the loop. ASSERT stops at the first halt instead of reporting it for each
    // remaining frame.
    for (int i = 0; i < 60 * 20; ++i) {
        step();
        ASSERT_FALSE(plain->getIsHalted());
        ASSERT_FALSE(skilled->getIsHalted());
    }
    EXPECT_TRUE(childrenOf<MonsterFire>().empty());
    size_t lines = 0;
    for (const auto& line : _log) lines += line.find("no attack strip") != std::string::npos;
    // The skill is dropped with a single line and not tried again after each pause, which would
    // fill the log.
    EXPECT_EQ(lines, 1u);
}

TEST_F(MonsterTest, LeavingTheMapLeavesTheListWithoutEndingTheLevel) {
    int* passes = countPosts(GameEvents::kGamePass);
    int* counts = countPosts(GameEvents::kUpdateMonsterCount);
    putMonster("walker", 2, 2);
    putMonster("king", 4, 4);
    layer->removeAllChildren();
    EXPECT_TRUE(MapUtil::getInstance()->getMonsters().empty());
    // The two posts are those of entering. Taking the map down empties the list without posting
    // the count or the pass, or leaving a level would look like winning it.
    EXPECT_EQ(*counts, 2);
    EXPECT_EQ(*passes, 0);
    // Nothing of the old map hears a later boss's death.
    fl::NotificationCenter::getInstance()->postNotification(GameEvents::kBossDead);
    // Longer than the 120 frames in which a boss's death is over, so a late reaction from the
    // removed king would show.
    step(200);
    EXPECT_EQ(*passes, 0);
}

TEST_F(MonsterTest, OneSeedPlaysTheSameFramesTwice) {
    auto run = [this]() {
        // The second run has to start from the same state as the first: empty lists, an empty
        // layer, and only then the seed, because monsters may draw as soon as they are made.
        MapUtil::getInstance()->dispose();
        MapUtil::getInstance()->initMapSize();
        layer->removeAllChildren();
        srand48(1234);
        put("block", 3, 2);
        // A braced list is evaluated from left to right, so the monsters enter, and draw, in the
        // same order in both runs.
        std::vector<Monster*> monsters = {putMonster("walker", 1, 1), putMonster("walker", 5, 5),
                                          putMonster("caller", 3, 3)};
        std::vector<float> track;
        for (int i = 0; i < 60 * 12; ++i) {
            step();
            // Asks for the children anew each frame, so summoned monsters are recorded from the
            // moment they appear. A different moment would change the length of the track as well
            // as its values.
            for (Monster* m : childrenOf<Monster>()) {
                track.push_back(m->getPositionX());
                track.push_back(m->getPositionY());
            }
        }
        // Added last, so that back() gives the number of monsters at the end.
        track.push_back(static_cast<float>(MapUtil::getInstance()->getMonsters().size()));
        return track;
    };
    const std::vector<float> first = run();
    const std::vector<float> second = run();
    // Compared without a tolerance: the same seed and the same frame times must give the same
    // numbers to the last bit.
    EXPECT_EQ(first, second);
    // The caller summoned within the twelve seconds: the track covers more than the three.
    EXPECT_GT(first.back(), 3);
}

}  // namespace
}  // namespace gametest

namespace gametest {
namespace {

// The level's door opens when its last monster dies; a level built without
// one must open it as soon as it is built.
TEST_F(MonsterTest, ALevelWithoutMonstersOpensItsDoorAfterTheBuild) {
    // The second case differs from the first in holding a monster entry, but one without a table
    // row, which is not listed and must not keep the door shut.
    struct Case {
        const char* what;
        std::vector<Cell> cells;
        int passes;
    } cases[] = {
        {"no monster", {{"block", 3, 3}}, 1},
        {"a row-less monster only", {{"nameless", 3, 3}}, 1},
        {"a monster", {{"walker", 3, 3}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The placement has to be written before the scene is made, as the level is built from it
        // while the frames run.
        writeAsset("res/map/map1101.sce", placementText(c.cells));
        // A new counter for each case. The earlier ones go on counting too, but are no longer
        // read.
        int* passes = countPosts(GameEvents::kGamePass);
        GameScene::create()->run();
        // The build is spread over frames, so the test waits for the map layer to appear instead
        // of expecting it after run().
        const int frames =
            stepUntil(300, [] { return GameManager::getInstance()->getMapLayer() != nullptr; });
        ASSERT_GT(frames, 0);
        // The tip shows first on this map.
        step(60 * 4);
        // The post must come once and not in each frame: after four seconds a repeated check would
        // have counted far more than 1.
        EXPECT_EQ(*passes, c.passes);
        // Replaces the level with an empty scene, and the frame below carries out the change
        // before the next case writes its file.
        fl::Director::getInstance()->replaceScene(fl::Scene::create());
        step();
    }
}

}  // namespace
}  // namespace gametest
