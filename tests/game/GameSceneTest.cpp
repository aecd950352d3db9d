// The game scene: its resource lists and resets, the tip before play, the
// map it builds, the one-second clock, and the next level and retry events.

#include "GameEvents.h"
#include "LevelFixture.h"
#include "components/BomberButton.h"
#include "components/DirectionButton.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/View.h"
#include "engine/render/Texture.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/GameConfig.h"
#include "game/GameManager.h"
#include "game/MapUtil.h"
#include "game/objects/Bomb.h"
#include "game/objects/MapObject.h"
#include "game/objects/PlayerItem.h"
#include "scenes/GameScene.h"
#include "scenes/MapLayer.h"

#include <algorithm>

namespace gametest {
namespace {

// Shows the lists the scene hands to the loading layer.
class ListedGameScene : public GameScene {
public:
    static ListedGameScene* create() { return fl::createAutoreleased<ListedGameScene>(); }
    using BaseLayer::_effectList;
    using BaseLayer::_musicList;
    using BaseLayer::_textureList;
};

// Stands in a level's objects layer like a block and notes, as it leaves with
// the map, whether its scene still answers events and whether the game state
// still reaches the map it stands in.
struct ExitNotes {
    bool exited = false;
    bool sceneObserving = false;
    bool mapReachable = false;
};

// Reads its state while it exits, the one moment at which the order of teardown shows: the scene's
// observers must be gone already, while the game state must still hold the layer around this node.
class ExitWitness : public fl::Node {
public:
    // Keeps both pointers without owning them, so the notes must outlive the node's exit. The node
    // is autoreleased and needs a parent to stay alive.
    static ExitWitness* create(GameScene* scene, ExitNotes* notes) {
        ExitWitness* w = fl::createAutoreleased<ExitWitness>();
        w->_scene = scene;
        w->_notes = notes;
        return w;
    }
    // The parent is still set at this point, which the comparison with getParent() below relies
    // on.
    void onExit() override {
        fl::Node::onExit();
        fl::NotificationCenter* center = fl::NotificationCenter::getInstance();
        _notes->exited = true;
        // One remaining registration for one of the three events is enough to set the flag, so
        // false means that the scene has dropped them all.
        _notes->sceneObserving = center->isObserving(_scene, GameEvents::kGameNext) ||
                                 center->isObserving(_scene, GameEvents::kGameRetry) ||
                                 center->isObserving(_scene, GameEvents::kCreatePlayerItem);
        _notes->mapReachable = GameManager::getInstance()->getMapTileLayer() == getParent();
    }

private:
    GameScene* _scene = nullptr;
    ExitNotes* _notes = nullptr;
};

// Runs levels on small written assets: a test picks one with select(), starts it with
// create()->run(), and steps frames until a MapLayer shows that play has begun. The selection,
// counters and map lists live in singletons, so a test sets what it depends on before it creates a
// scene.
class GameSceneTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        GameConfig::getInstance()->init();  // first-run settings: music and effects on
        GameConfig::getInstance()->setSelectRoleName("smurf");
        // These are the maps of three selections used below: "cl" level 1 is 1101, "cl" level 12
        // is 1112 and "md" level 1 is 1201. A test that plays another level has to write its two
        // assets itself, as the boss level does.
        for (const char* map : {"1101", "1201", "1112"}) {
            writeAsset(std::string("map/map") + map + ".tmx", tileMapText(15, 11));
            writeAsset(std::string("res/map/map") + map + ".sce",
                       placementText({{"block", 3, 3}, {"house", 10, 8}}));
        }
    }

    // Must come before GameScene::create(), which already picks the map name and the resource
    // lists from these two settings.
    static void select(const std::string& scene, int level) {
        GameConfig::getInstance()->setSelectSceneName(scene);
        GameConfig::getInstance()->setSelectLevel(level);
    }

    // The game scene is the first child of the director's running fl::Scene, so the lookup goes
    // through that wrapper. Null while nothing runs, while the wrapper is empty, or when its first
    // child is some other kind of node.
    static GameScene* runningGameScene() {
        fl::Scene* scene = fl::Director::getInstance()->getRunningScene();
        if (!scene || scene->getChildren().empty()) return nullptr;
        return dynamic_cast<GameScene*>(scene->getChildren()[0]);
    }

    static MapLayer* mapLayerOf(GameScene* scene) {
        for (fl::Node* child : scene->getChildren()) {
            if (auto* layer = dynamic_cast<MapLayer*>(child)) return layer;
        }
        return nullptr;
    }

    // Steps until the running scene has built its map; the frames it took, or -1.
    static int stepUntilPlaying(int limit, bool* sawTip = nullptr) {
        // Counting from 1 keeps a success above zero, so callers can test for > 0 while -1 stands
        // for running out of frames. Frames without a game scene count towards the limit too.
        for (int frame = 1; frame <= limit; ++frame) {
            step();
            GameScene* scene = runningGameScene();
            if (!scene) continue;
            // The flag is set and not cleared, so a tip seen after a single step is remembered;
            // the caller has to start it at false.
            if (sawTip && scene->getChildByTag(GameScene::kTipTag)) *sawTip = true;
            if (mapLayerOf(scene)) return frame;
        }
        return -1;
    }
};

// The ten false rows from 1201 to 1310 are the exceptions within the range. 2105 and 2308 are
// false for another reason: they lie past its end at 2104, whose own row is still true.
TEST_F(GameSceneTest, TipMapsAreThoseUpTo2104ButTen) {
    struct Case {
        const char* map;
        bool tip;
    } cases[] = {{"1101", true},  {"1112", true},  {"1201", false}, {"1205", false}, {"1209", false},
                 {"1210", false}, {"1211", false}, {"1212", false}, {"1301", false}, {"1302", true},
                 {"1308", false}, {"1309", false}, {"1310", false}, {"1311", true},  {"2101", true},
                 {"2104", true},  {"2105", false}, {"2308", false}};
    for (const Case& c : cases) EXPECT_EQ(GameScene::isShowTip(c.map), c.tip) << c.map;
}

// The story scenes run "cl", "md", "bc" with twelve levels each, and the last one leads back to
// its own level 1. A battle scene stays within itself: 7 goes on to 8, while 8, and also a number
// beyond the range such as 12, goes to 1.
TEST_F(GameSceneTest, NextLevelFollowsTheSceneOrderAfterItsLastLevel) {
    struct Case {
        const char* scene;
        int level;
        const char* nextScene;
        int nextLevel;
    } cases[] = {
        {"cl", 3, "cl", 4},
        {"cl", 12, "md", 1},
        {"md", 12, "bc", 1},
        {"bc", 12, "bc", 1},
        {"cl_battle", 12, "cl_battle", 1},
        {"md_battle", 7, "md_battle", 8},
        // A battle scene has eight levels: after the last one its first comes again.
        {"bc_battle", 8, "bc_battle", 1},
    };
    for (const Case& c : cases) {
        std::string scene = c.scene;
        int level = c.level;
        GameScene::nextSelection(&scene, &level);
        EXPECT_EQ(scene, c.nextScene) << c.scene << " " << c.level;
        EXPECT_EQ(level, c.nextLevel) << c.scene << " " << c.level;
    }
}

// A texture list has 17 base entries, one more for a tip map, two more for a boss level, and the
// role's sheet last. That gives 19 for "cl" 1, 18 for "md" 1, 21 for "cl" 12 and 20 for
// "md_battle" 8.
TEST_F(GameSceneTest, ResourceListsFollowTheLevelAndRole) {
    struct Case {
        const char* scene;
        int level;
        bool tip, boss;
    } cases[] = {{"cl", 1, true, false},
                 {"md", 1, false, false},
                 {"cl", 12, true, true},
                 {"md_battle", 8, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + std::to_string(c.level));
        select(c.scene, c.level);
        ListedGameScene* scene = ListedGameScene::create();
        ASSERT_NE(scene, nullptr);
        const std::vector<std::string>& t = scene->_textureList;
        ASSERT_GE(t.size(), 17u);
        EXPECT_EQ(t.front(), "textures/default-hd");
        EXPECT_EQ(t[16], "textures/zh_cn/locale_4-hd");
        EXPECT_EQ(t.back(), "textures/player_smurf-hd");
        const std::string tip = "textures/zh_cn/" + scene->getMapName() + "-hd";
        EXPECT_EQ(std::count(t.begin(), t.end(), tip), c.tip ? 1 : 0);
        // The first two letters join a story scene with its battle scene: "md_battle" gives "md"
        // and so expects the same music and monster names as "md".
        const std::string letters = std::string(c.scene).substr(0, 2);
        EXPECT_EQ(std::count(t.begin(), t.end(), "textures/monster_" + letters + "_boss-hd"), c.boss ? 1 : 0);
        EXPECT_EQ(std::count(t.begin(), t.end(), "textures/monster_bomb-hd"), c.boss ? 1 : 0);
        EXPECT_EQ(t.size(), 17u + (c.tip ? 1 : 0) + (c.boss ? 2 : 0) + 1);
        // The comparison takes in the whole list, so even a boss level hands over just the scene's
        // own tune here.
        EXPECT_EQ(scene->_musicList, std::vector<std::string>{"music/bg/music_game_" + letters + ".mp3"});
        ASSERT_EQ(scene->_effectList.size(), 17u);
        EXPECT_EQ(scene->_effectList[13], "music/soundEffect/player_smurf_attacked.mp3");
        EXPECT_EQ(scene->_effectList[16], "music/soundEffect/player_smurf_random.mp3");
    }
}

// Gives the counters values that differ from their starting ones, so that the expectations can
// tell a reset from a value left alone. Creating the scene does the resetting; it is not run. The
// shoes, set to 2, have to come through unchanged.
TEST_F(GameSceneTest, InitialisationResetsTheCountersButKeepsTheShoes) {
    GameManager* gm = GameManager::getInstance();
    gm->setBombNum(5);
    gm->setBombPower(4);
    gm->setGameScore(900);
    gm->setBattleTime(77);
    gm->setShoe(2);
    gm->setLvDaiSpeed(fl::Vec2(3, 1));
    gm->setBombButtonDisabled(true);  // the last level's door switched its button off
    select("cl", 1);
    ASSERT_NE(GameScene::create(), nullptr);
    EXPECT_EQ(gm->getBombNum(), 1);
    EXPECT_EQ(gm->getBombPower(), 1);
    EXPECT_EQ(gm->getGameScore(), 0);
    EXPECT_EQ(gm->getBattleTime(), 0);
    EXPECT_EQ(gm->getShoe(), 2);
    EXPECT_EQ(gm->getLvDaiSpeed(), fl::Vec2(0, 0));
    EXPECT_FALSE(gm->getBombButtonDisabled());
    // 960 x 640: both scales are 1.
    EXPECT_FLOAT_EQ(gm->getScaleFactor(), 1);
}

TEST_F(GameSceneTest, TipMapShowsItsTipForThreeSecondsBeforePlay) {
    // A 1280 x 800 window: the tip is scaled by the larger of 1280/960 and 800/640.
    fl::Director::getInstance()->setView(fl::View::create("t", fl::Size(1280, 800)));
    std::vector<uint8_t> pixels(16 * 16 * 4, 0);
    fl::Texture* texture = fl::Texture::create(16, 16, pixels.data(), true);
    fl::SpriteFrame* board = fl::SpriteFrame::create(texture, fl::Rect(0, 0, 16, 16));
    fl::SpriteFrame* words = fl::SpriteFrame::create(texture, fl::Rect(0, 0, 8, 8));
    // The tip finds its pictures in the cache by these names, the second one being the map name,
    // so both have to be registered before the scene gets that far.
    fl::SpriteFrameCache::getInstance()->addSpriteFrame(board, "default.png");
    fl::SpriteFrameCache::getInstance()->addSpriteFrame(words, "1101.png");
    select("cl", 1);
    GameScene::create()->run();
    int frame = 0;
    // The running scene can be null, so it is checked before its children are searched. The cap of
    // 600 turns a tip that fails to appear into a failed assertion instead of an endless loop.
    while (frame < 600 && !(runningGameScene() && runningGameScene()->getChildByTag(GameScene::kTipTag))) {
        step();
        ++frame;
    }
    ASSERT_LT(frame, 600) << "the tip never showed";
    fl::Node* tip = runningGameScene()->getChildByTag(GameScene::kTipTag);
    EXPECT_EQ(tip->getPosition(), fl::Vec2(640, 400));
    // 1280/960 is about 1.33 and 800/640 is 1.25, so the width decides.
    EXPECT_FLOAT_EQ(tip->getScale(), 1280.0f / 960);
    // The board, and the level's own picture above it.
    ASSERT_EQ(tip->getChildrenCount(), 2u);
    EXPECT_TRUE(dynamic_cast<fl::Sprite*>(tip->getChildren()[0])->isFrameDisplayed(board));
    EXPECT_TRUE(dynamic_cast<fl::Sprite*>(tip->getChildren()[1])->isFrameDisplayed(words));
    // At 60 frames a second the three seconds take 180 frames. After 178 the map must still be
    // missing, and after 182 it must be there, which leaves two frames of tolerance on either
    // side.
    step(178);
    EXPECT_EQ(mapLayerOf(runningGameScene()), nullptr);
    step(4);
    ASSERT_NE(mapLayerOf(runningGameScene()), nullptr);
    EXPECT_EQ(runningGameScene()->getChildByTag(GameScene::kTipTag), nullptr);
}

TEST_F(GameSceneTest, MapWithoutTipStartsAsSoonAsItsTexturesAreIn) {
    select("md", 1);
    GameScene::create()->run();
    bool sawTip = false;
    EXPECT_GT(stepUntilPlaying(200, &sawTip), 0);
    EXPECT_FALSE(sawTip);
}

TEST_F(GameSceneTest, StartBuildsTheMapLayerAndStartsTheLevel) {
    select("md", 1);
    GameScene::create()->run();
    ASSERT_GT(stepUntilPlaying(200), 0);
    GameScene* scene = runningGameScene();
    MapLayer* layer = mapLayerOf(scene);
    GameManager* gm = GameManager::getInstance();
    EXPECT_EQ(gm->getMapLayer(), layer);
    EXPECT_EQ(layer->getLocalZOrder(), -1);
    EXPECT_EQ(layer->getAnchorPoint(), fl::Vec2(0, 1));
    // The origin lies half a tile, 40, left of the 960 x 640 view and the same distance above its
    // top edge.
    EXPECT_EQ(layer->getOrigin(), fl::Vec2(-40, 640 + 40));
    EXPECT_FLOAT_EQ(layer->getScale(), 1);
    // 15 columns and 11 rows of 80 each: 15 * 80 = 1200 and 11 * 80 = 880.
    EXPECT_EQ(layer->getContentSize(), fl::Size(1200, 880));
    // Ground, tile map, border, then the objects on top, which bombs and items join later.
    ASSERT_EQ(layer->getChildrenCount(), 4u);
    fl::Node* objects = layer->getChildren()[3];
    EXPECT_EQ(gm->getMapTileLayer(), objects);
    EXPECT_EQ(objects->getChildrenCount(), 2u + 6u);
    EXPECT_EQ(layer->getChildren()[2]->getChildrenCount(), 5u + 5u + 4u + 4u);
    EXPECT_EQ(gm->getMonsterCount(), 0);
    EXPECT_EQ(gm->getPlayerItems().size(), 5u);
    // Pins the order of the kinds as well as their number; the drop test further down likewise
    // expects index 2 to be "speed".
    EXPECT_EQ(gm->getPlayerItems()[3].name, "power");
    EXPECT_EQ(_audio->currentMusic(), "music/bg/music_game_md.mp3");
    EXPECT_FALSE(gm->getIsGameOver());
}

TEST_F(GameSceneTest, ControlsComeAfterTheMapIsBuiltAndBeforeTheMapLayerIsAdded) {
    std::vector<uint8_t> pixels(64 * 64 * 4, 0);
    fl::Texture* texture = fl::Texture::create(64, 64, pixels.data(), true);
    // The bomb button needs its picture: without "bomb_up.png" in the cache it is left out of the
    // scene, and its index below would stay -1.
    for (const char* frame : {"bomb_up.png", "bomb_down.png"})
        fl::SpriteFrameCache::getInstance()->addSpriteFrame(
            fl::SpriteFrame::create(texture, fl::Rect(0, 0, 60, 60)), frame);
    select("md", 1);
    GameScene::create()->run();
    ASSERT_GT(stepUntilPlaying(200), 0);
    GameScene* scene = runningGameScene();
    int button = -1, pad = -1, map = -1;
    const std::vector<fl::Node*>& children = scene->getChildren();
    for (size_t i = 0; i < children.size(); ++i) {
        if (dynamic_cast<BomberButton*>(children[i])) button = static_cast<int>(i);
        if (dynamic_cast<DirectionButton*>(children[i])) pad = static_cast<int>(i);
        if (dynamic_cast<MapLayer*>(children[i])) map = static_cast<int>(i);
    }
    ASSERT_GE(button, 0);
    ASSERT_GE(pad, 0);
    // Children are kept in z-order: the map layer (z -1) sorts first, the controls keep their order.
    EXPECT_EQ(map, 0);
    EXPECT_LT(button, pad);
    EXPECT_EQ(children[static_cast<size_t>(pad)]->getPosition(), fl::Vec2(0, 0));
    EXPECT_EQ(children[static_cast<size_t>(button)]->getPosition(), fl::Vec2(960, 0));
    EXPECT_FLOAT_EQ(children[static_cast<size_t>(pad)]->getScale(), 1);
}

TEST_F(GameSceneTest, LevelWithoutTheBombPictureStillPlaysWithItsPad) {
    // Removed by name so that the result does not depend on what the shared cache already holds.
    // The missing picture may cost the level its bomb button, but not the pad or the start of
    // play.
    fl::SpriteFrameCache::getInstance()->removeSpriteFrameByName("bomb_up.png");
    select("md", 1);
    GameScene::create()->run();
    ASSERT_GT(stepUntilPlaying(200), 0);
    EXPECT_TRUE(logged("the bomb button cannot be made"));
    bool hasPad = false;
    for (fl::Node* child : runningGameScene()->getChildren())
        hasPad |= dynamic_cast<DirectionButton*>(child) != nullptr;
    EXPECT_TRUE(hasPad);
}

TEST_F(GameSceneTest, BossLevelPlaysTheBossTune) {
    // Level 8 of "bc_battle" is map 2308. SetUp() does not write that map, so both assets have to
    // be in place before run().
    select("bc_battle", 8);
    writeAsset("map/map2308.tmx", tileMapText(15, 11));
    writeAsset("res/map/map2308.sce", placementText({{"block", 3, 3}}));
    GameScene::create()->run();
    ASSERT_GT(stepUntilPlaying(200), 0);
    EXPECT_EQ(_audio->currentMusic(), "music/bg/music_game_boss.mp3");
}

TEST_F(GameSceneTest, ClockCountsWholeSecondsOfPlay) {
    select("md", 1);
    GameScene::create()->run();
    ASSERT_GT(stepUntilPlaying(200), 0);
    EXPECT_EQ(GameManager::getInstance()->getBattleTime(), 0);
    // Five seconds are 300 frames; the extra one lets the fifth tick fall due without coming near
    // the sixth at 360.
    step(60 * 5 + 1);
    EXPECT_EQ(GameManager::getInstance()->getBattleTime(), 5);
}

TEST_F(GameSceneTest, RetryStartsTheSameLevelAfreshInANewScene) {
    select("md", 1);
    GameScene::create()->run();
    ASSERT_GT(stepUntilPlaying(200), 0);
    GameScene* first = runningGameScene();
    GameManager::getInstance()->setBombNum(4);
    GameManager::getInstance()->setBombPower(3);
    fl::NotificationCenter::getInstance()->postNotification(GameEvents::kGameRetry);
    // The event is handled inside postNotification(): the old level has lost its children before
    // the next frame, and the step after it brings in the new scene.
    EXPECT_EQ(first->getChildrenCount(), 0u);
    step();
    GameScene* second = runningGameScene();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->getMapName(), "1201");
    EXPECT_EQ(GameManager::getInstance()->getBombNum(), 1);
    EXPECT_EQ(GameManager::getInstance()->getBombPower(), 1);
    ASSERT_GT(stepUntilPlaying(200), 0);
    // The old level's objects left the lists with it: only the new level's blockers are there.
    EXPECT_EQ(MapUtil::getInstance()->getObstacles().size(), 1u + 6u);
}

TEST_F(GameSceneTest, NextLevelAfterTheLastStoryLevelOpensTheNextScene) {
    select("cl", 12);
    GameScene::create()->run();
    // Map 1112 shows a tip, whose three seconds take 180 of the frames, so the limit is 400 where
    // maps without a tip get 200.
    ASSERT_GT(stepUntilPlaying(400), 0);
    fl::NotificationCenter::getInstance()->postNotification(GameEvents::kGameNext);
    step();
    EXPECT_EQ(GameConfig::getInstance()->getSelectSceneName(), "md");
    EXPECT_EQ(GameConfig::getInstance()->getSelectLevel(), 1);
    ASSERT_NE(runningGameScene(), nullptr);
    EXPECT_EQ(runningGameScene()->getMapName(), "1201");
    EXPECT_EQ(GameManager::getInstance()->getPlayer(), nullptr);
}

TEST_F(GameSceneTest, ALeavingLevelAnswersNoEventsFromItsMapAndTheGameStateForgetsTheMap) {
    // A block leaving with the map posts "create_player_item": the finished
    // scene must not answer it, nor a "game_next" or "game_retry" posted then.
    struct Case {
        const char* how;
        void (*leave)();
    } cases[] = {
        {"another screen replaces it",
         [] { fl::Director::getInstance()->replaceScene(fl::Scene::create()); }},
        {"retry", [] { fl::NotificationCenter::getInstance()->postNotification(GameEvents::kGameRetry); }},
        {"next level",
         [] { fl::NotificationCenter::getInstance()->postNotification(GameEvents::kGameNext); }},
    };
    GameManager* gm = GameManager::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        select("md", 1);
        GameScene::create()->run();
        ASSERT_GT(stepUntilPlaying(200), 0);
        GameScene* scene = runningGameScene();
        ASSERT_NE(gm->getMapTileLayer(), nullptr);
        // Declared inside the loop so that each way of leaving starts with false flags. The
        // witness writes here, so it has to exit before this pass ends; the step below sees to
        // that.
        ExitNotes notes;
        gm->getMapTileLayer()->addChild(ExitWitness::create(scene, &notes));

        c.leave();
        // Retry drops the map while its event is still being handled, whereas a replaced scene
        // exits at the frame change; one step covers both.
        step();
        // Comes first, since without an exit the false sceneObserving checked next would prove
        // nothing.
        EXPECT_TRUE(notes.exited);
        EXPECT_FALSE(notes.sceneObserving);
        // Exit hooks of the map's objects still reach their layer; afterwards it is forgotten.
        EXPECT_TRUE(notes.mapReachable);
        EXPECT_EQ(gm->getMapLayer(), nullptr);
        EXPECT_EQ(gm->getMapTileLayer(), nullptr);
    }
}

TEST_F(GameSceneTest, ALevelCutsTheItemSheetsAndDropsTheRolledItemWhereATileWasDestroyed) {
    std::vector<uint8_t> pixels(80 * 40 * 4, 0);
    fl::Texture* texture = fl::Texture::create(80, 40, pixels.data(), true);
    for (const char* sheet : {"coin0.png", "coin1.png", "speed.png", "power.png", "bomb.png"})
        fl::SpriteFrameCache::getInstance()->addSpriteFrame(
            fl::SpriteFrame::create(texture, fl::Rect(0, 0, 80, 40)), sheet);
    select("md", 1);
    GameScene::create()->run();
    ASSERT_GT(stepUntilPlaying(200), 0);
    for (const char* name : {"coin_small_0", "coin_big_1", "speed_1", "power_0", "bomb_1"})
        EXPECT_NE(fl::AnimationCache::getInstance()->getAnimation(name), nullptr) << name;

    fl::Node* objects = GameManager::getInstance()->getMapTileLayer();
    MapObject* block = nullptr;
    // Finds the block by its cell, (3, 3), where SetUp() placed it; the layer holds the house and
    // other objects besides.
    for (fl::Node* child : objects->getChildren()) {
        auto* object = dynamic_cast<MapObject*>(child);
        if (object && object->getCol() == 3 && object->getRow() == 3) block = object;
    }
    ASSERT_NE(block, nullptr);
    // A seed whose first roll drops the speed shoe (index 2).
    long seed = 1;
    // Tries seeds 1, 2, 3 and so on until the first roll gives 2, so the test does not depend on
    // which numbers the generator yields for a fixed seed.
    for (;; ++seed) {
        srand48(seed);
        if (PlayerItem::rollDrop() == 2) break;
    }
    // The search used up the roll, so the generator is set back to the same seed. The handler's
    // roll must be the first draw after this, or the item could differ.
    srand48(seed);
    fl::NotificationCenter::getInstance()->postNotification(GameEvents::kCreatePlayerItem, block);
    PlayerItem* item = nullptr;
    for (fl::Node* child : objects->getChildren())
        if (auto* it = dynamic_cast<PlayerItem*>(child)) item = it;
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getItemType().name, "speed");
    EXPECT_EQ(item->getIdx(), 2);
    EXPECT_EQ(item->getLocalZOrder(), 30);
    EXPECT_EQ(item->getPosition(), block->convertCoordinate2Point(fl::Vec2(3, 3)));
    // A payload that is not a map object drops nothing.
    const size_t before = objects->getChildrenCount();
    // The same seed again: a roll here would drop a speed shoe, so an unchanged count shows that
    // the payload was refused and not that the roll came up empty.
    srand48(seed);
    fl::NotificationCenter::getInstance()->postNotification(GameEvents::kCreatePlayerItem,
                                                            fl::Node::create());
    EXPECT_EQ(objects->getChildrenCount(), before);
}

TEST_F(GameSceneTest, ARetriedLevelStartsWithNoBombsOrFlamesOfTheOldOne) {
    select("md", 1);
    GameScene::create()->run();
    ASSERT_GT(stepUntilPlaying(200), 0);
    GameManager* gm = GameManager::getInstance();
    MapUtil* map = MapUtil::getInstance();
    // A bomb carries both a cell and a position, so the position is worked out from the cell with
    // the bomb's own conversion. The bomb joins the objects layer last, once both are set.
    auto layBomb = [gm](int col, int row) {
        Bomb* bomb = Bomb::create(Bomb::BombType::Timer);
        bomb->setCol(col);
        bomb->setRow(row);
        bomb->setAnchorPoint(fl::Vec2(0.5f, 0));
        bomb->setPosition(
            bomb->convertCoordinate2Point(fl::Vec2(static_cast<float>(col), static_cast<float>(row))));
        gm->getMapTileLayer()->addChild(bomb);
        return bomb;
    };
    gm->setBombNum(2);
    // Held by a RefPtr because the bomb is used again after its level is gone. It lies at column 6
    // and the one set off at column 2, so the blast leaves it unexploded.
    fl::RefPtr<Bomb> waiting(layBomb(6, 6));
    layBomb(2, 6)->bomb();
    ASSERT_FALSE(map->getFlames().empty());
    // The bomb that went off has left the list at once; the one remaining is the waiting one.
    ASSERT_EQ(map->getBombs().size(), 1u);

    fl::NotificationCenter::getInstance()->postNotification(GameEvents::kGameRetry);
    ASSERT_GT(stepUntilPlaying(200), 0);
    EXPECT_TRUE(map->getBombs().empty());
    EXPECT_TRUE(map->getFlames().empty());
    EXPECT_EQ(gm->getBombNum(), 1);
    // The old level's bomb, still held, is off every map: detonating it does nothing.
    waiting->bomb();
    EXPECT_FALSE(waiting->getExploded());
    EXPECT_TRUE(map->getFlames().empty());
}

TEST_F(GameSceneTest, LeavingTheSceneEmptiesTheMapBuilder) {
    select("md", 1);
    GameScene::create()->run();
    ASSERT_GT(stepUntilPlaying(200), 0);
    ASSERT_FALSE(MapUtil::getInstance()->getObstacles().empty());
    // The scene change takes effect with the next frame, so the lists are read after a step. The
    // check above made sure that there was something to clear.
    fl::Director::getInstance()->replaceScene(fl::Scene::create());
    step();
    EXPECT_TRUE(MapUtil::getInstance()->getObstacles().empty());
    EXPECT_TRUE(MapUtil::getInstance()->getBorders().empty());
}

}  // namespace
}  // namespace gametest
