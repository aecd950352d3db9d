/*
 * Brings the process-wide singletons a level depends on into a known state and takes them down
 * afterwards. Set-up installs the services first, then the level selection, and starts a scene
 * last; teardown begins with the director. The two belong together as a pair around each level
 * run.
 */
#include "RealGame.h"

#include <cstdlib>
#include <memory>

#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/events/NotificationCenter.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/View.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/TextureCache.h"
#include "engine/storage/SettingsStore.h"
#include "game/GameConfig.h"
#include "game/MapUtil.h"

namespace bench {

void prepareRealGame(const std::string& scene, int level, long seed) {
    fl::setLogSink([](fl::LogLevel, const std::string&) {});
    fl::FileUtils::getInstance()->setAssetRoot(std::string(FL_BINARY_DIR) + "/assets");
    fl::Director::getInstance()->setView(fl::View::create("bench", fl::Size(1280, 800)));
    fl::AudioEngine::setInstance(std::make_unique<fl::RecordingAudioEngine>());
    fl::TextureCache::getInstance()->setDeterministic(true);
    GameConfig* config = GameConfig::getInstance();
    config->init();
    config->setSelectRoleName("vampire");
    config->setSelectSceneName(scene);
    config->setSelectLevel(level);
    // Seeds the generator shared by the whole process, after the config is initialised, so numbers
    // drawn earlier can't shift the sequence the level sees.
    srand48(seed);
    fl::Director::getInstance()->runWithScene(fl::Scene::create());
}

void tearDownRealGame() {
    fl::Director::destroyInstance();
    MapUtil::getInstance()->dispose();
    fl::NotificationCenter::destroyInstance();
    // Comes after the director and map are gone, to release what they left in the pool before the
    // texture cache is destroyed.
    fl::AutoreleasePool::getInstance().drain();
    fl::TextureCache::destroyInstance();
    fl::SettingsStore::destroyInstance();
    // Restored last so that the teardown above stays silent too.
    fl::setLogSink({});
}

}  // namespace bench
