#include "RealGame.h"

#include <cstdlib>
#include <memory>

#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/View.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/TextureCache.h"
#include "game/GameConfig.h"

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
    srand48(seed);
    fl::Director::getInstance()->runWithScene(fl::Scene::create());
}

}  // namespace bench
