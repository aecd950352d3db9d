// The map object base: placement, drawing order, schedules, cached
// animations, arguments and the four animation behaviours, on a fixed step.

#include <cstdlib>

#include "MapObjectFixture.h"
#include "engine/actions/Animate.h"
#include "engine/events/NotificationCenter.h"
#include "engine/resources/Animation.h"
#include "engine/resources/AnimationCache.h"
#include "engine/scheduling/Scheduler.h"

namespace gametest {
namespace {

std::vector<std::string> g_updates;

// A map object that records what the base class drives it to do. Its run()
// starts nothing unless asked, so each test starts the behaviour it looks at.
class Probe : public MapObject {
public:
    enum class Start { Nothing, Idle, AttackLoop };
    static Probe* create(MapCell* cell, Start start = Start::Nothing) {
        Probe* p = createWithCell<Probe>(cell);
        if (p) p->start = start;
        return p;
    }
    void run() override {
        if (start == Start::Idle) doTileAnimation();
        if (start == Start::AttackLoop) doAnimationWithAttack();
    }
    void update(float) override { g_updates.push_back("map object"); }
    void onAttack() override { attackFrames.push_back(fl::Director::getInstance()->getTotalFrames()); }
    void doTileAttack() override {
        ++attacks;
        if (countOnlyAttacks) {
            doAnimationWithAttack();
        } else {
            MapObject::doTileAttack();
        }
    }
    void doTileAnimation() override {
        ++idleLoops;
        MapObject::doTileAnimation();
    }
    void doAnimationWithAttack() override {
        ++attackLoops;
        MapObject::doAnimationWithAttack();
    }

    Start start = Start::Nothing;
    bool countOnlyAttacks = false;
    int attacks = 0, idleLoops = 0, attackLoops = 0;
    std::vector<uint64_t> attackFrames;
};

class OrderNode : public fl::Node {
public:
    static OrderNode* create() { return fl::createAutoreleased<OrderNode>(); }
    void update(float) override { g_updates.push_back("default priority"); }
};

fl::Animation* cached(const std::string& key) {
    return fl::AnimationCache::getInstance()->getAnimation(key);
}

class MapObjectBaseTest : public MapObjectTest {
protected:
    void SetUp() override {
        MapObjectTest::SetUp();
        g_updates.clear();
        GameConfig::getInstance()->setEffectEnable(true);
        _audio->clearCalls();
    }
    // Frames of the picture `frame` of an animation, by index.
    static bool shows(const fl::Sprite* sprite, fl::Animation* animation, size_t index) {
        return animation && index < animation->getFrameCount() &&
               sprite->isFrameDisplayed(animation->getFrame(index));
    }
};

TEST_F(MapObjectBaseTest, PlacementTurnsTheCatalogueAnchorAndStandsOnTheCell) {
    // H = 11 rows x 80 = 880.
    fl::RefPtr<MapCell> right = MapCell::create("t-右中", "t_ground.png", "t", 1, 1.0f, 0.5f);
    struct Case {
        MapCell* cell;
        int col, row;
        fl::Vec2 anchor, position;
    };
    const std::vector<Case> cases = {
        {cell("t-石块"), 3, 4, {0.5f, 0.0f}, {280, 480}},  // bottom centre of the cell
        {cell("t-左上"), 3, 4, {0.0f, 1.0f}, {240, 560}},  // top-left corner of the cell
        {right.get(), 3, 4, {1.0f, 0.5f}, {320, 520}},     // middle of the right edge
        {cell("t-石块"), 0, 10, {0.5f, 0.0f}, {40, 0}},    // bottom-left cell of the map
    };
    for (const auto& c : cases) {
        Probe* p = place(Probe::create(c.cell), c.col, c.row);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->getAnchorPoint(), c.anchor) << c.cell->getCellName();
        EXPECT_EQ(p->getPosition(), c.position) << c.cell->getCellName();
        EXPECT_EQ(p->getMapSizeInPixle(), fl::Size(1200, 880));
        EXPECT_EQ(p->getLocalZOrder(), c.row * 10);
    }
    // With the catalogue's usual anchor the object stands on the cell's reference point.
    Probe* p = place(Probe::create(cell("t-石块")), 7, 2);
    EXPECT_EQ(p->getPosition(), p->convertCoordinate2Point(fl::Vec2(7, 2)));
    EXPECT_EQ(p->getCurrentCoordinate(), fl::Vec2(7, 2));
}

TEST_F(MapObjectBaseTest, CellConversionsFollowTheMapBuildersCurrentSize) {
    Probe* p = place(Probe::create(cell("t-石块")), 1, 1);
    mapUtil->setMapSize(fl::Size(20, 10));
    EXPECT_EQ(p->convertCoordinate2Point(fl::Vec2(2, 3)), fl::Vec2(200, 480));
    EXPECT_EQ(p->getMapSizeInPixle(), fl::Size(1600, 800));
    // Halfway between cells the coordinate is not rounded.
    p->setPosition(p->getPosition() + fl::Vec2(40, -20));
    EXPECT_EQ(p->getCurrentCoordinate(), fl::Vec2(1.5f, 0.25f));
}

TEST_F(MapObjectBaseTest, PlayerAndGroundAreNotScheduledEverythingElseRunsBeforeDefaultPriority) {
    OrderNode* early = OrderNode::create();
    layer->addChild(early);
    early->scheduleUpdate();  // priority 0, scheduled first

    Probe* block = place(Probe::create(cell("t-石块")), 2, 2);
    Probe* ground = place(Probe::create(cell("t-地面")), 3, 3);
    Probe* player = place(Probe::create(cell("玩家")), 4, 4);
    EXPECT_TRUE(block->isUpdateScheduled());
    EXPECT_FALSE(ground->isUpdateScheduled());
    EXPECT_FALSE(player->isUpdateScheduled());
    // Plain ground is drawn 20 rows further back than its row.
    EXPECT_EQ(ground->getLocalZOrder(), (3 - 20) * 10);
    EXPECT_EQ(player->getLocalZOrder(), 40);

    step();
    EXPECT_EQ(g_updates, (std::vector<std::string>{"map object", "default priority"}));
}

TEST_F(MapObjectBaseTest, AnimationsAreCutFromTheEntrysPictureAndCachedByNameAndId) {
    Probe* block = Probe::create(cell("t-石块"));
    ASSERT_NE(block, nullptr);
    fl::Animation* idle = cached("t-石块_0");
    fl::Animation* destruction = cached("t-石块_2");
    ASSERT_NE(idle, nullptr);
    ASSERT_NE(destruction, nullptr);
    ASSERT_EQ(destruction->getFrameCount(), 4u);
    EXPECT_FLOAT_EQ(destruction->getDelayPerUnit(), 0.1f);
    // Half units doubled, strips side by side from the picture's corner in the atlas.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(destruction->getFrame(i)->getRect(), fl::Rect(kBlockX + 80.0f * i, kBlockY + 80, 80, 80))
            << i;
    }
    ASSERT_NE(block->getFirstFrame(), nullptr);
    EXPECT_EQ(block->getFirstFrame()->getRect(), fl::Rect(kBlockX, kBlockY, 80, 80));
    EXPECT_TRUE(block->isFrameDisplayed(block->getFirstFrame()));
    EXPECT_EQ(block->getContentSize(), fl::Size(80, 80));

    // The second entry of the same name finds its keys built and shares them,
    // although its own strips differ.
    Probe* other = Probe::create(mapUtil->getMapCells()[2].get());
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(cached("t-石块_0"), idle);
    EXPECT_EQ(idle->getFrameCount(), 4u);
    EXPECT_EQ(other->getAnimateAt(0)->getAnimation(), idle);
    // Its first frame is its own.
    EXPECT_EQ(other->getFirstFrame()->getRect(), fl::Rect(400, 0, 40, 40));
}

TEST_F(MapObjectBaseTest, BrokenPicturesAndStripsGiveWhatCanBeMade) {
    // A picture missing from the atlases: an empty sprite, nothing cached, logged.
    fl::RefPtr<MapCell> missing = MapCell::create("t-缺图", "absent.png", "t", 1, 0.5f, 1.0f);
    missing->setAnimations({CellAnimation::create("0", 40, 40, 4, 0.2f, 0, 0)});
    Probe* empty = Probe::create(missing.get());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getTexture(), nullptr);
    EXPECT_EQ(cached("t-缺图_0"), nullptr);
    EXPECT_TRUE(logged("t-缺图: picture absent.png is not in the loaded atlases"));

    // A strip running off the texture keeps the frames that fit (5 of 80 pixels from x = 64).
    fl::RefPtr<MapCell> longStrip = MapCell::create("t-长条", "t_block.png", "t", 1, 0.5f, 1.0f);
    longStrip->setAnimations({CellAnimation::create("0", 40, 40, 100, 0.2f, 0, 0),
                              CellAnimation::create("1", 40, 40, 1000000, 0.2f, 0, 0)});
    _log.clear();
    ASSERT_NE(Probe::create(longStrip.get()), nullptr);
    ASSERT_NE(cached("t-长条_0"), nullptr);
    EXPECT_EQ(cached("t-长条_0")->getFrameCount(), 5u);
    EXPECT_TRUE(logged("t-长条: animation 0 stops at frame 5 of 100"));
    EXPECT_TRUE(logged("t-长条: animation 1 has 1000000 frames; cut as 256"));

    // A null entry makes no object.
    EXPECT_EQ(MapObject::create(nullptr), nullptr);
}

TEST_F(MapObjectBaseTest, AnAttackLoopWithNothingToPlayIdlesQuietlyInsteadOfRestartingEveryFrame) {
    // A cycle with no idle animation would take no time: one loop a frame, and a log line with each.
    fl::RefPtr<MapCell> noPicture = MapCell::create("t-缺图", "absent.png", "t", 1, 0.5f, 1.0f);
    noPicture->setAnimations({CellAnimation::create("0", 40, 40, 4, 0.2f, 0, 0)});
    fl::RefPtr<MapCell> emptyStrip = MapCell::create("t-空条", "t_tower.png", "t", 1, 0.5f, 1.0f);
    emptyStrip->setAnimations({CellAnimation::create("0", 40, 40, 0, 0.5f, 0, 0),
                               CellAnimation::create("4", 40, 40, 2, 0.25f, 0, 40)});
    for (MapCell* entry : {noPicture.get(), emptyStrip.get()}) {
        SCOPED_TRACE(entry->getCellName());
        _log.clear();
        srand48(7);
        Probe* p = place(Probe::create(entry, Probe::Start::AttackLoop), 2, 2);
        step(framesFor(30));
        EXPECT_EQ(p->attackLoops, 1);
        EXPECT_EQ(p->attacks, 0);
        EXPECT_TRUE(p->attackFrames.empty());
        // Pauses of 5 to 19 s: two to seven cycles in 30 s.
        EXPECT_GE(p->idleLoops, 2);
        EXPECT_LE(p->idleLoops, 7);
        EXPECT_TRUE(logged(entry->getCellName() + ": no idle animation to loop"));
        EXPECT_FALSE(logged("skipping a null action"));
    }
}

TEST_F(MapObjectBaseTest, AnimationKeysAreNotCutShortByLongNames) {
    // Names longer than any fixed key buffer must keep their keys apart.
    const std::string stem(120, 'n');
    fl::RefPtr<MapCell> a = MapCell::create(stem + "a", "t_block.png", "t", 1, 0.5f, 1.0f);
    fl::RefPtr<MapCell> b = MapCell::create(stem + "b", "t_ground.png", "t", 1, 0.5f, 1.0f);
    a->setAnimations({CellAnimation::create("0", 40, 40, 2, 0.2f, 0, 0)});
    b->setAnimations({CellAnimation::create("0", 40, 40, 3, 0.2f, 0, 0)});
    ASSERT_NE(Probe::create(a.get()), nullptr);
    ASSERT_NE(Probe::create(b.get()), nullptr);
    ASSERT_NE(cached(stem + "a_0"), nullptr);
    ASSERT_NE(cached(stem + "b_0"), nullptr);
    EXPECT_EQ(cached(stem + "a_0")->getFrameCount(), 2u);
    EXPECT_EQ(cached(stem + "b_0")->getFrameCount(), 3u);
}

TEST_F(MapObjectBaseTest, ArgumentsReadAsIntegersAndOutOfRangeReadsZeroWithALogLine) {
    Probe* block = Probe::create(cell("t-石块"));  // "7", no value, "x9", ""
    struct Case {
        int index, value;
        bool logs;
    };
    const std::vector<Case> cases = {{0, 7, false}, {1, 0, false}, {2, 0, false},
                                     {3, 0, false}, {4, 0, true},  {-1, 0, true}};
    for (const auto& c : cases) {
        _log.clear();
        EXPECT_EQ(block->getArgAt(c.index), c.value) << c.index;
        EXPECT_EQ(logged("t-石块: no argument at index"), c.logs) << c.index;
    }
    _log.clear();
    EXPECT_EQ(Probe::create(cell("t-地面"))->getArgAt(0), 0);
    EXPECT_TRUE(logged("t-地面: no argument at index 0 (it has 0)"));
    EXPECT_EQ(Probe::create(cell("t-树屋"))->getArgAt(1), 2);

    _log.clear();
    EXPECT_EQ(block->getAnimateAt(2), nullptr);
    EXPECT_TRUE(logged("t-石块: no animation at index 2 (it has 2)"));
}

TEST_F(MapObjectBaseTest, DestructionPlaysItsAnimationThenRemovesTheObjectWithOneSound) {
    Probe* block = place(Probe::create(cell("t-石块"), Probe::Start::AttackLoop), 2, 2);
    fl::RefPtr<Probe> keep(block);
    block->doTileDestory();
    EXPECT_EQ(_audio->countCalls("playEffect"), 1);
    EXPECT_EQ(_audio->calls().back().rfind(std::string("playEffect ") + MapObject::kDestroyEffect, 0), 0u);

    step(7);  // 0.117 s: the second of four 0.1 s frames
    EXPECT_TRUE(shows(block, cached("t-石块_2"), 1));
    step(framesFor(0.4f) - 7 - 2);
    EXPECT_EQ(block->getParent(), layer);
    step(3);
    EXPECT_EQ(block->getParent(), nullptr);
    EXPECT_EQ(block->attackLoops, 1);  // the attack loop was stopped for the destruction
    EXPECT_EQ(_audio->countCalls("playEffect"), 1);
}

TEST_F(MapObjectBaseTest, AnEntryWithoutDestructionAnimationIsIndestructible) {
    Probe* tower = place(Probe::create(cell("t-炮台"), Probe::Start::AttackLoop), 2, 2);
    const size_t running = tower->getNumberOfRunningActions();
    tower->doTileDestory();
    step(framesFor(3));
    EXPECT_EQ(tower->getParent(), layer);
    EXPECT_EQ(_audio->countCalls("playEffect"), 0);
    EXPECT_EQ(running, 1u);
    EXPECT_GE(tower->getNumberOfRunningActions(), 1u);
}

TEST_F(MapObjectBaseTest, IdleLoopPausesFiveToNineteenWholeSecondsBeforeEachIdleAnimation) {
    srand48(1234);
    const int first = static_cast<int>(lrand48() % 15 + 5);
    const int second = static_cast<int>(lrand48() % 15 + 5);
    srand48(1234);
    Probe* block = place(Probe::create(cell("t-石块"), Probe::Start::Idle), 2, 2);
    fl::Animation* idle = cached("t-石块_0");  // 4 frames of 0.2 s

    const uint64_t t0 = fl::Director::getInstance()->getTotalFrames();
    auto stepTo = [t0](int frame) {
        while (fl::Director::getInstance()->getTotalFrames() - t0 < static_cast<uint64_t>(frame)) step();
    };
    const int firstShown = framesFor(first + 0.2f);  // frame 1 of the idle animation
    stepTo(firstShown - 2);
    EXPECT_FALSE(shows(block, idle, 1));
    stepTo(firstShown + 2);
    EXPECT_TRUE(shows(block, idle, 1));
    EXPECT_EQ(block->idleLoops, 1);

    // After the animation the next cycle draws a new pause; the last frame stays meanwhile.
    stepTo(framesFor(first + 0.8f) + 2);
    EXPECT_EQ(block->idleLoops, 2);
    EXPECT_TRUE(shows(block, idle, 3));
    const int secondStart = framesFor(first + 0.8f + second);
    stepTo(secondStart - 2);
    EXPECT_TRUE(shows(block, idle, 3));
    stepTo(secondStart + 2);
    EXPECT_TRUE(shows(block, idle, 0));
    stepTo(framesFor(first + 0.8f + second + 0.2f) + 2);
    EXPECT_TRUE(shows(block, idle, 1));
}

TEST_F(MapObjectBaseTest, AttackLoopAttacksOnceInFourIdleCyclesDrawnAfterEachCycle) {
    srand48(99);
    int expected = 0;
    for (int i = 0; i < 40; ++i) expected += lrand48() % 4 == 0;
    srand48(99);
    Probe* tower = Probe::create(cell("t-炮台"), Probe::Start::AttackLoop);  // idle: 2 frames of 0.5 s
    tower->countOnlyAttacks = true;
    place(tower, 2, 2);

    step(framesFor(40.5f));
    EXPECT_EQ(tower->attacks, expected);
    EXPECT_GT(expected, 0);
    EXPECT_LT(expected, 40);
    EXPECT_EQ(tower->attackLoops, 41);  // the first, then one per finished cycle
}

TEST_F(MapObjectBaseTest, AttackStrikesWhileTheSecondAnimationPlaysThenResumesTheLoop) {
    Probe* tower = place(Probe::create(cell("t-炮台")), 2, 2);
    fl::Animation* second = cached("t-炮台_6");
    const uint64_t start = fl::Director::getInstance()->getTotalFrames();
    tower->doTileAttack();

    step(framesFor(0.6f));
    EXPECT_TRUE(shows(tower, second, 0));
    EXPECT_TRUE(tower->attackFrames.empty());
    step(framesFor(0.8f) - framesFor(0.6f));
    ASSERT_EQ(tower->attackFrames.size(), 1u);
    // The strike comes at 0.5 s (end of the first animation), onAttack 0.2 s later.
    const int at = static_cast<int>(tower->attackFrames[0] - start);
    EXPECT_GE(at, framesFor(0.7f) - 1);
    EXPECT_LE(at, framesFor(0.7f) + 2);
    EXPECT_EQ(tower->attackLoops, 0);
    EXPECT_TRUE(shows(tower, second, 1));

    step(framesFor(1.1f) - framesFor(0.8f));
    EXPECT_EQ(tower->attackLoops, 1);
    EXPECT_EQ(tower->attackFrames.size(), 1u);
}

TEST_F(MapObjectBaseTest, AttackWithOneAnimationStrikesAtItsStart) {
    Probe* half = place(Probe::create(cell("t-半炮")), 2, 2);  // only ID 6
    const uint64_t start = fl::Director::getInstance()->getTotalFrames();
    half->doTileAttack();
    step(framesFor(0.3f));
    ASSERT_EQ(half->attackFrames.size(), 1u);
    const int at = static_cast<int>(half->attackFrames[0] - start);
    EXPECT_GE(at, framesFor(0.2f) - 1);
    EXPECT_LE(at, framesFor(0.2f) + 2);
    EXPECT_TRUE(shows(half, cached("t-半炮_6"), 1));
    step(framesFor(0.3f));
    EXPECT_EQ(half->attackLoops, 1);
}

TEST_F(MapObjectBaseTest, AttackWithoutAttackAnimationsFallsBackToTheIdleLoopForGood) {
    Probe* block = place(Probe::create(cell("t-石块")), 2, 2);  // IDs 0 and 2 only
    block->doTileAttack();
    EXPECT_EQ(block->idleLoops, 1);
    step(framesFor(45));
    EXPECT_TRUE(block->attackFrames.empty());
    EXPECT_EQ(block->attackLoops, 0);
    EXPECT_GE(block->idleLoops, 3);  // cycles of at most 19.8 s
}

TEST_F(MapObjectBaseTest, LeavingTheMapDropsTheObjectsObservers) {
    Probe* p = place(Probe::create(cell("t-石块")), 1, 1);
    fl::RefPtr<Probe> keep(p);
    auto* center = fl::NotificationCenter::getInstance();
    int heard = 0;
    center->addObserver(
        p, [&heard](fl::Ref*) { ++heard; }, "probe_event");
    center->postNotification("probe_event");
    p->removeFromParent();
    center->postNotification("probe_event");
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(center->isObserving(p, "probe_event"));
}

}  // namespace
}  // namespace gametest
