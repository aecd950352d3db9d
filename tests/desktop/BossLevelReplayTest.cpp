// A boss level played twice from one seed, with the generated assets: the
// game object of --stats is the same after the same frames, and the boss has
// fought back (its summons are on the map).

#include <cstdlib>
#include <string>

#include "game/GameConfig.h"
#include "game/GameFixture.h"
#include "game/GameManager.h"
#include "game/MapUtil.h"
#include "platform/desktop/GameStats.h"
#include "scenes/GameScene.h"

namespace gametest {
namespace {

class BossLevelReplayTest : public GameTest {
protected:
    // The level played from its start for `frames` frames; its game object at the end.
    std::string play(const std::string& scene, long seed, int frames) {
        fl::FileUtils::getInstance()->setAssetRoot(std::string(FL_BINARY_DIR) + "/assets");
        GameConfig* config = GameConfig::getInstance();
        config->init();
        config->setSelectRoleName("viking");
        config->setSelectSceneName(scene);
        config->setSelectLevel(12);
        srand48(seed);
        fl::Director::getInstance()->runWithScene(fl::Scene::create());
        GameScene::create()->run();
        step(frames);
        const std::string game = fl::gameStatsMember();
        monstersLeft = static_cast<int>(MapUtil::getInstance()->getMonsters().size());
        fl::Director::destroyInstance();
        MapUtil::getInstance()->dispose();
        fl::AutoreleasePool::getInstance().drain();
        fl::TextureCache::destroyInstance();
        fl::TextureCache::getInstance()->setDeterministic(true);
        return game;
    }
    int monstersLeft = 0;
};

TEST_F(BossLevelReplayTest, OneSeedGivesTheSameGameObjectTwice) {
    for (const char* scene : {"cl", "bc"}) {
        SCOPED_TRACE(scene);
        const std::string first = play(scene, 5, 60 * 30);
        ASSERT_NE(first.find("\"monsters\":"), std::string::npos) << first;
        EXPECT_EQ(play(scene, 5, 60 * 30), first);
        // Both bosses summon: more monsters than the level placed (three) are listed.
        EXPECT_GT(monstersLeft, 3) << first;
    }
}

}  // namespace
}  // namespace gametest
