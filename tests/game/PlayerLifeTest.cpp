// The player's life: the entrance, breathing, hits from flames, monsters and
// traps with the blink that follows, death per role, revival, and hits that
// come after the level is decided.

#include "GameEvents.h"
#include "PlayerFixture.h"
#include "components/PlayerArrow.h"
#include "engine/events/NotificationCenter.h"
#include "engine/resources/Animation.h"
#include "engine/resources/SpriteFrame.h"
#include "game/GameManager.h"
#include "game/MapUtil.h"
#include "game/objects/Monster.h"

namespace gametest {
namespace {

using WD = WalkDirection;

// A monster caught in its death blink: it no longer hurts on contact.
class DyingMonster : public Monster {
public:
    // Sets _isDying from inside a derived class. After autorelease() nothing here holds the
    // monster, so the caller hands it on at once.
    static DyingMonster* make(MonsterProperty* property, const fl::Vec2& at) {
        auto* m = new DyingMonster();
        m->init();
        m->autorelease();
        m->setMonsterProperty(property);
        m->setPosition(at);
        m->_isDying = true;
        return m;
    }
};

// ready() gives a player past its entrance and blinks() watches one after a hit. Tests that call
// ready() once per case take the observers and the objects down at the end of each round, because
// ready() puts both up again.
class PlayerLifeTest : public PlayerTest {
protected:
    // The player standing on (3, 3) after its entrance, with hits counted from now on.
    Player* ready(const std::string& role = "vampire", int col = 3, int row = 3) {
        Player* p = start({{"player", col, row}}, role);
        EXPECT_NE(p, nullptr);
        if (!p) return nullptr;
        // The entrance holds kNoDirection and ends in None after about 73 frames, so 200 leave
        // ample room.
        stepUntil([p] { return p->getWalkDirection() == WD::None; }, 200);
        listen();
        _audio->clearCalls();
        return p;
    }

    // Steps through a blink; whether the player was hidden at some frame of it.
    bool blinks(int frames) {
        // The loop runs through all its frames even once the player was hidden, because callers
        // also use it to move time on by exactly that many.
        bool hidden = false;
        for (int i = 0; i < frames; ++i) {
            step();
            if (!player->isVisible()) hidden = true;
        }
        return hidden;
    }
};

// Two pictures of 0.2 seconds make a round of 0.4, and three rounds 1.2 seconds, or 72 frames. The
// checks fall on frames 3, 15, 69 and 73: the first picture, the second, the second again in the
// last round, and the breathing after it.
TEST_F(PlayerLifeTest, TheEntranceHopsThreeTimesThenBreathesFacingDown) {
    Player* p = start({{"player", 3, 3}});
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(effects("player_vampire_birth.mp3"), 1);
    EXPECT_EQ(p->getPosition(), at(3, 3));
    // kNoDirection is a value of its own beside WD::None; the change from one to the other marks
    // the end of the entrance.
    EXPECT_EQ(static_cast<int>(p->getWalkDirection()), Player::kNoDirection);
    EXPECT_EQ(p->getHP(), 99);
    EXPECT_TRUE(p->isUpdateScheduled());
    step(3);  // 0.05 s
    EXPECT_TRUE(shows("chuchang", 0));
    step(12);  // 0.25 s
    EXPECT_TRUE(shows("chuchang", 1));
    step(54);  // 1.15 s: third round, second frame
    EXPECT_TRUE(shows("chuchang", 1));
    EXPECT_EQ(static_cast<int>(p->getWalkDirection()), Player::kNoDirection);
    step(4);  // past 1.2 s
    EXPECT_EQ(p->getWalkDirection(), WD::None);
    EXPECT_TRUE(shows("huxi_down", 0));
    EXPECT_NE(p->getActionByTag(Player::kBreathActionTag), nullptr);

    PlayerArrow* arrow = PlayerArrow::getInstance();
    EXPECT_EQ(arrow->getParent(), p);
    EXPECT_EQ(arrow->getAnchorPoint(), fl::Vec2(0.5f, 0));
    EXPECT_EQ(arrow->getPosition(), fl::Vec2(44, 2 * 46 + 12 + 10));
    fl::Node* picture = arrow->getChildByTag(PlayerArrow::kPictureTag);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getNumberOfRunningActions(), 1u);
}

TEST_F(PlayerLifeTest, EachRoleCutsItsRowsFromItsSheets) {
    struct Case {
        const char* role;
        size_t breathing, fall1, fall2, die1, die2;
    } cases[] = {
        {"vampire", 4, 9, 9, 9, 9},
        {"viking", 2, 8, 7, 8, 6},
        {"zombie", 2, 9, 0, 11, 0},
        {"smurf", 2, 8, 8, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.role);
        Player* p = start({{"player", 3, 3}}, c.role);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->getRoleName(), c.role);
        // A missing animation counts as 0 pictures, which is how the table writes a row the role
        // does not have, such as "down_2" of the zombie.
        auto frames = [&c](const char* name) {
            fl::Animation* a = animation(c.role, name);
            return a ? a->getFrameCount() : 0;
        };
        EXPECT_EQ(frames("chuchang"), 2u);
        for (const char* face : {"up", "right", "left", "down"}) {
            EXPECT_EQ(frames((std::string("huxi_") + face).c_str()), c.breathing) << face;
            EXPECT_EQ(frames(face), 8u) << face;
        }
        EXPECT_EQ(frames("down_1"), c.fall1);
        EXPECT_EQ(frames("down_2"), c.fall2);
        EXPECT_EQ(frames("die_1"), c.die1);
        EXPECT_EQ(frames("die_2"), c.die2);
        // Row k of the walking sheet starts k cells of 20 pixels down; frame i, i cells of 16 across.
        fl::Animation* left = animation(c.role, "left");
        ASSERT_NE(left, nullptr);
        // "left" is row 2, after up and right, so picture 3 lies at x = 3 * 16 = 48 and y = 128 +
        // 40 = 168.
        EXPECT_EQ(left->getFrame(3)->getRect(), fl::Rect(3 * 16, 128 + 2 * 20, 16, 20));
        EXPECT_FLOAT_EQ(left->getDuration(), 0.8f);
        EXPECT_FLOAT_EQ(animation(c.role, "chuchang")->getDelayPerUnit(), 0.2f);
        objects->removeFromParent();
        objects = nullptr;
    }
}

TEST_F(PlayerLifeTest, OnlyTheFirstHitOfAFrameCounts) {
    Player* p = ready();
    ASSERT_NE(p, nullptr);
    addFlame(at(3, 3));
    addMonster(at(3, 3), 30, 10);
    step();
    EXPECT_FLOAT_EQ(p->getHP(), 49);
    // A flame costs 50 and this monster 30. A single 50 means that the flame counted and the
    // monster, on the same cell in the same frame, did not.
    EXPECT_EQ(hpPosts, std::vector<int>({50}));
    EXPECT_EQ(effects("player_vampire_attacked.mp3"), 1);
    EXPECT_FALSE(p->getAttackable());
    // Still touching both, but blinking: nothing more for 2 seconds.
    step(119);
    EXPECT_EQ(hpPosts.size(), 1u);
    // The hit fell in the first frame; frame 120 was still inside the blink, and by frame 122
    // contact counts again.
    step(2);
    EXPECT_EQ(hpPosts.size(), 2u) << "hurt again once the blink is over";
}

TEST_F(PlayerLifeTest, FlamesAndMonstersHurtWhereTheirBoxesMeetThePlayers) {
    // The player's box: x 258 to 302, y 252 to 298.
    struct Case {
        const char* what;
        bool flame;
        fl::Vec2 at;
        int power, foot;
        float hp;
    } cases[] = {
        {"a flame on its cell", true, {280, 240}, 0, 0, 49},
        {"a flame on the cell to the left", true, {200, 240}, 0, 0, 99},
        {"a flame whose right edge touches the box", true, {218, 240}, 0, 0, 99},
        {"a flame half a point over the box", true, {218.5f, 240}, 0, 0, 49},
        {"a monster on its cell", false, {280, 240}, 30, 10, 69},
        {"a monster whose box bottom touches the box top", false, {280, 318}, 30, 10, 99},
        {"a monster a point lower", false, {280, 317}, 30, 10, 69},
        {"a monster on the cell below", false, {280, 160}, 30, 10, 99},
    };
    // The player stands at (280, 240), and its box reaches 22 to each side and 46 up from 12 above
    // the feet. The flame at x = 218 reaches 40 to the right and ends at 258, just on the box:
    // touching edges are no hit, half a point of overlap is. The monster's box bottom lies 20
    // below its position here, so 318 gives 298 and only touches, while 317 gives 297 and hurts.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Player* p = ready();
        ASSERT_NE(p, nullptr);
        if (c.flame) {
            addFlame(c.at);
        } else {
            addMonster(c.at, c.power, c.foot);
        }
        step();
        EXPECT_FLOAT_EQ(p->getHP(), c.hp);
        fl::NotificationCenter::getInstance()->removeAllObservers(this);
        objects->removeFromParent();
        objects = nullptr;
    }
}

TEST_F(PlayerLifeTest, MonstersWithoutATableRowOrDyingDoNotHurt) {
    Player* p = ready();
    ASSERT_NE(p, nullptr);
    // No property is set: the contact check has to pass over a monster that has no power to read.
    auto* bare = new Monster();
    bare->init();
    bare->autorelease();
    bare->setPosition(at(3, 3));
    MapUtil::addToList(MapUtil::getInstance()->getMonsters(), bare);
    MonsterProperty* property = MonsterProperty::create();
    properties.emplace_back(property);
    // This power would cost 30, so an HP of 99 shows that _isDying alone keeps the monster from
    // hurting.
    property->setPower(30);
    MapUtil::addToList(MapUtil::getInstance()->getMonsters(), DyingMonster::make(property, at(3, 3)));
    step(5);
    EXPECT_FLOAT_EQ(p->getHP(), 99);
    EXPECT_TRUE(hpPosts.empty());
}

TEST_F(PlayerLifeTest, HitsTellTheDamageCutToAWholeNumberAndBlinkForTwoSeconds) {
    struct Case {
        float damage;
        int posted;
        float hp;
        int sounds;
    } cases[] = {
        {12.7f, 12, 86.3f, 1},
        {0, 0, 99, 0},  // still a hit: invulnerable and blinking, but silent
        {-3.5f, -3, 102.5f, 0},
    };
    // Only the posted number is cut, toward zero: 12.7 posts 12 but costs the full 12.7, and -3.5
    // posts -3 and lifts the HP to 102.5, past the starting 99. The sound needs a damage above 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        Player* p = ready();
        ASSERT_NE(p, nullptr);
        p->beAttack(c.damage);
        EXPECT_EQ(hpPosts, std::vector<int>({c.posted}));
        EXPECT_FLOAT_EQ(p->getHP(), c.hp);
        EXPECT_EQ(effects("attacked"), c.sounds);
        EXPECT_FALSE(p->getAttackable());
        p->beAttack(50);
        EXPECT_EQ(hpPosts.size(), 1u) << "invulnerable while blinking";
        // 119 frames are just short of two seconds; two more end the blink, which has to leave the
        // player visible.
        EXPECT_TRUE(blinks(119));
        EXPECT_FALSE(p->getAttackable());
        step(2);
        EXPECT_TRUE(p->getAttackable());
        EXPECT_TRUE(p->isVisible());
        hpPosts.clear();
        fl::NotificationCenter::getInstance()->removeAllObservers(this);
        objects->removeFromParent();
        objects = nullptr;
    }
}

TEST_F(PlayerLifeTest, AHitOfOneHundredAndFiftyOnNinetyNineKillsOnce) {
    Player* p = ready();
    ASSERT_NE(p, nullptr);
    p->walk(WD::Right, false);
    p->beAttack(150);
    // The HP stops at 0 instead of going to -51, while the event still carries the full 150.
    EXPECT_FLOAT_EQ(p->getHP(), 0);
    EXPECT_EQ(hpPosts, std::vector<int>({150}));
    EXPECT_EQ(effects("player_vampire_attacked.mp3"), 1);
    EXPECT_EQ(effects("player_vampire_death.mp3"), 1);
    EXPECT_EQ(gameOverPosts, 1);
    GameManager* gm = GameManager::getInstance();
    EXPECT_TRUE(gm->getIsGameOver());
    EXPECT_EQ(gm->getGameResult(), GameManager::GameResult::Lost);
    EXPECT_TRUE(p->getIsDead());
    EXPECT_FALSE(p->isUpdateScheduled());
    const fl::Vec2 where = p->getPosition();
    addFlame(at(3, 3));
    p->beAttack(10);
    // Longer than a two-second blink, so it is death and not the blink that holds off the flame.
    step(200);
    EXPECT_EQ(gameOverPosts, 1);
    EXPECT_EQ(hpPosts.size(), 1u);
    EXPECT_EQ(p->getPosition(), where) << "the dead do not walk";
}

TEST_F(PlayerLifeTest, EachRoleDiesWithItsOwnRows) {
    struct Case {
        const char* role;
        int die1, die2;
    } cases[] = {{"vampire", 9, 9}, {"viking", 8, 6}, {"zombie", 11, 0}, {"smurf", 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.role);
        Player* p = ready(c.role);
        ASSERT_NE(p, nullptr);
        p->beAttack(200);
        // Each picture lasts 0.1 seconds, or six frames. This lands in the middle of the first
        // one, and the next step ends just as the row does, at 54 frames for the vampire's nine
        // pictures.
        step(3);
        EXPECT_TRUE(shows("die_1", 0));
        step(6 * c.die1 - 3);  // just into the last frame of "die_1"... and past it
        if (c.die2) {
            step(3);
            EXPECT_TRUE(shows("die_2", 0));
            step(6 * c.die2 + 60);
            EXPECT_TRUE(shows("die_2", static_cast<size_t>(c.die2 - 1))) << "the last frame stays";
        } else {
            step(60);
            EXPECT_TRUE(shows("die_1", static_cast<size_t>(c.die1 - 1))) << "the last frame stays";
        }
        EXPECT_EQ(p->getNumberOfRunningActions(), 0u);
        fl::NotificationCenter::getInstance()->removeAllObservers(this);
        objects->removeFromParent();
        objects = nullptr;
    }
}

TEST_F(PlayerLifeTest, ALethalHitEndsTheFrameSoTheWalkDoesNotRestartOverTheDeath) {
    // Pushing into the top ring restarts the walk every frame; the flame kills first.
    Player* p = ready("vampire", 3, 1);
    ASSERT_NE(p, nullptr);
    p->walk(WD::Up, false);
    step(2);
    p->setHP(40);
    addFlame(at(3, 1));
    step();
    EXPECT_TRUE(p->getIsDead());
    // Going on with the frame after the hit would push into the ring once more, start the walk
    // again and cover the dying pictures.
    EXPECT_EQ(p->getActionByTag(Player::kWalkActionTag), nullptr);
    step(3);
    EXPECT_TRUE(shows("die_1", 0));
}

TEST_F(PlayerLifeTest, ARevivalHealsBlinksAndBreathesFacingDownWhereItDied) {
    Player* p = ready();
    ASSERT_NE(p, nullptr);
    p->walk(WD::Left, false);
    // Four frames at 5 points carry the player 20 off its cell's centre, so a revival back at the
    // starting point would be noticed.
    step(4);
    p->beAttack(150);
    step(30);
    const fl::Vec2 where = p->getPosition();
    hpPosts.clear();
    _audio->clearCalls();

    fl::NotificationCenter::getInstance()->postNotification(GameEvents::kPlayerRevive);
    EXPECT_FLOAT_EQ(p->getHP(), 100);
    // The healing goes out as a hit of -100, which takes the HP from 0 to 100, one more than at
    // the start. Like other hits that are not above 0, it makes no attack sound.
    EXPECT_EQ(hpPosts, std::vector<int>({-100}));
    EXPECT_EQ(effects("attacked"), 0);
    EXPECT_EQ(effects("player_vampire_birth.mp3"), 1);
    EXPECT_EQ(_audio->currentMusic(), "music/bg/music_game_cl.mp3");
    EXPECT_TRUE(_audio->isMusicLooping());
    GameManager* gm = GameManager::getInstance();
    EXPECT_FALSE(gm->getIsGameOver());
    EXPECT_EQ(gm->getGameResult(), GameManager::GameResult::Playing);
    EXPECT_FALSE(p->getIsDead());
    EXPECT_EQ(p->getWalkDirection(), WD::None);
    EXPECT_EQ(p->getWalkSpeed(), fl::Vec2(0, 0));
    EXPECT_TRUE(p->isUpdateScheduled());
    step();
    EXPECT_TRUE(shows("huxi_down", 0));
    EXPECT_EQ(p->getPosition(), where);

    addFlame(where);
    // With the frame stepped above this makes 119. The flame lies on the player all the while and
    // may hurt only once the blink has ended, which the two further frames show.
    EXPECT_TRUE(blinks(118));
    EXPECT_EQ(hpPosts.size(), 1u) << "invulnerable for the blink";
    step(2);
    EXPECT_EQ(hpPosts, std::vector<int>({-100, 50})) << "and hurt again after it";
    p->walk(WD::Up, false);
    step(2);
    EXPECT_NE(p->getPosition(), where) << "walking again";
}

TEST_F(PlayerLifeTest, StandingTwiceLeavesTheBreathingAlone) {
    Player* p = ready();
    ASSERT_NE(p, nullptr);
    step(13);  // 0.217 s into the breathing loop of the entrance's end... its second frame
    ASSERT_TRUE(shows("huxi_down", 1));
    // The player already stands, so the running loop must go on; a restart would fall back to
    // picture 0.
    p->stand();
    step();
    EXPECT_TRUE(shows("huxi_down", 1));
    EXPECT_EQ(p->getNumberOfRunningActions(), 1u);

    p->walk(WD::Left, false);
    step();
    p->stand();
    EXPECT_EQ(p->getWalkDirection(), WD::None);
    EXPECT_EQ(p->getSmartDirection(), WD::Left) << "the steering direction is kept";
    step();
    EXPECT_TRUE(shows("huxi_left", 0)) << "breathing faces the last walk";
    EXPECT_EQ(p->getActionByTag(Player::kWalkActionTag), nullptr);
}

TEST_F(PlayerLifeTest, NoHitCountsOnceTheLevelIsDecided) {
    struct Case {
        const char* what;
        bool over;
        GameManager::GameResult result;
    } cases[] = {
        {"won: swallowed by the exit door", false, GameManager::GameResult::Won},
        {"won and over", true, GameManager::GameResult::Won},
        {"over", true, GameManager::GameResult::Playing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Player* p = ready();
        ASSERT_NE(p, nullptr);
        // Either sign is enough: Won without game over, or game over without a result. Both are
        // set only after ready(), so the entrance still runs on an undecided level.
        GameManager::getInstance()->setIsGameOver(c.over);
        GameManager::getInstance()->setGameResult(c.result);
        addFlame(at(3, 3));
        p->beAttack(200);
        step(5);
        EXPECT_FLOAT_EQ(p->getHP(), 99);
        EXPECT_TRUE(hpPosts.empty());
        EXPECT_EQ(gameOverPosts, 0);
        EXPECT_EQ(GameManager::getInstance()->getGameResult(), c.result);
        // The GameManager is shared, so the next round would otherwise begin on a decided level.
        GameManager::getInstance()->setIsGameOver(false);
        GameManager::getInstance()->setGameResult(GameManager::GameResult::Playing);
        fl::NotificationCenter::getInstance()->removeAllObservers(this);
        objects->removeFromParent();
        objects = nullptr;
    }
}

TEST_F(PlayerLifeTest, TheBombCellIsReadAboveTheFeet) {
    Player* p = ready();
    ASSERT_NE(p, nullptr);
    // Foot offset 12: the cell is read 36 points above the feet, 2 left of the centre.
    struct Case {
        fl::Vec2 offset;
        float col, row;
        int z;
    } cases[] = {
        {{0, 0}, 3, 3, 30},
        {{0, -30}, 3, 3, 32},  // the reference point in the bottom 30 per cent of the
                               // row
        {{0, -50}, 3, 4, 40},
        {{0, 44}, 3, 3, 30},  // the reference point exactly on the row's top edge
        {{0, 45}, 3, 2, 22},
        {{42, 0}, 4, 3, 30},
        {{41, 0}, 3, 3, 30},
    };
    // Cell (3, 3) spans 240 to 320 both ways, and at offset 0 the point read is (278, 276). Offset
    // 44 gives y = 320, still row 3, and 45 gives 321, row 2; but 42 to the right gives x = 320,
    // already column 4. The drawing order is row * 10, plus 2 in the lowest 24 points of the row:
    // -30 gives y = 246 and so 32.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.offset.x << "," << c.offset.y);
        p->setPosition(at(3, 3) + c.offset);
        // No frame is stepped in between, so the cell and the drawing order must come from these
        // calls and not from an update.
        const fl::Vec2* cell = p->getCoordinate();
        EXPECT_EQ(*cell, fl::Vec2(c.col, c.row));
        EXPECT_EQ(p->getLocalZOrder(), c.z);
    }
    EXPECT_EQ(p->getBoundingBox(), fl::Rect(280 + 41 - 22, 240 + 12, 44, 46));
}

}  // namespace
}  // namespace gametest
