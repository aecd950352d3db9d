// The player's per-frame update on the busiest shipped level: every level's
// placement file is built once and the one with the most placed objects is
// entered into a running scene, so the obstacle, monster and flame lists are
// the ones the game builds. Three cases, each in ns per update:
//   walk     back and forth along the player's row (alignments every 80 points)
//   blocked  pushing into an obstacle or the border ring: the look-ahead runs every frame
//   stand    standing still
// Hits are kept from counting (the game-over flag), so every frame pays the
// full flame and monster scans instead of skipping them while blinking.
// Counters: objects, monsters and obstacles of the chosen level.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/View.h"
#include "engine/resources/FileUtils.h"
#include "game/GameConfig.h"
#include "game/GameManager.h"
#include "game/MapUtil.h"
#include "game/objects/Player.h"

namespace {

struct Level {
    std::string scene;
    int level = 0;
    size_t objects = 0;
};

class PlayerWorld {
public:
    PlayerWorld() {
        fl::setLogSink([](fl::LogLevel, const std::string&) {});
        fl::Director::getInstance()->setView(fl::View::create("bench", fl::Size(960, 640)));
        fl::AudioEngine::setInstance(std::make_unique<fl::RecordingAudioEngine>());
        fl::FileUtils::getInstance()->setAssetRoot(FL_ASSET_DIR);
        GameConfig::getInstance()->setSelectRoleName("vampire");
        _scene = fl::Scene::create();
        fl::Director::getInstance()->runWithScene(_scene);
        fl::Director::getInstance()->mainLoop(1.0f / 60);

        Level busiest;
        for (const char* scene : {"cl", "md", "bc", "cl_battle", "md_battle", "bc_battle"}) {
            const int last = std::string(scene).find("battle") != std::string::npos ? 8 : 12;
            for (int level = 1; level <= last; ++level) {
                const size_t n = build(scene, level)->getChildren().size();
                if (n > busiest.objects) busiest = {scene, level, n};
                fl::AutoreleasePool::getInstance().drain();
            }
        }
        _level = busiest;
        _objects = build(busiest.scene, busiest.level);
        GameManager::getInstance()->setMapTileLayer(_objects);
        _scene->addChild(_objects);
        fl::Director::getInstance()->mainLoop(1.0f / 60);
        _player = GameManager::getInstance()->getPlayer();
        GameManager::getInstance()->setIsGameOver(true);
    }

    ~PlayerWorld() {
        GameManager::getInstance()->setMapTileLayer(nullptr);
        GameManager::getInstance()->setIsGameOver(false);
        MapUtil::getInstance()->dispose();
        fl::Director::destroyInstance();
        fl::AutoreleasePool::getInstance().drain();
        fl::setLogSink({});
    }

    Player* player() const { return _player; }
    const Level& level() const { return _level; }

    void report(benchmark::State& state) const {
        MapUtil* map = MapUtil::getInstance();
        state.counters["objects"] = static_cast<double>(_level.objects);
        state.counters["monsters"] = static_cast<double>(map->getMonsters().size());
        state.counters["obstacles"] = static_cast<double>(map->getObstacles().size());
        state.SetLabel(_level.scene + ":" + std::to_string(_level.level));
    }

private:
    static fl::Node* build(const std::string& scene, int level) {
        GameConfig::getInstance()->setSelectSceneName(scene);
        GameConfig::getInstance()->setSelectLevel(level);
        MapUtil::getInstance()->dispose();
        // The data files are read again by the next getInstance after a dispose.
        MapUtil* map = MapUtil::getInstance();
        map->initMapSize();
        return map->getCommonTileLayer();
    }

    fl::Scene* _scene = nullptr;
    fl::Node* _objects = nullptr;
    Player* _player = nullptr;
    Level _level;
};

void runUpdates(benchmark::State& state, PlayerWorld& world, bool turnWhenBlocked) {
    Player* p = world.player();
    for (auto _ : state) {
        p->update(1.0f / 60);
        if (turnWhenBlocked && p->getIsCollision()) p->walk(oppositeDirection(p->getWalkDirection()), true);
    }
    world.report(state);
}

void BM_PlayerWalk(benchmark::State& state) {
    PlayerWorld world;
    if (!world.player()) {
        state.SkipWithError("the busiest level has no player");
        return;
    }
    world.player()->walk(WalkDirection::Right, true);
    runUpdates(state, world, true);
}
BENCHMARK(BM_PlayerWalk)->Unit(benchmark::kNanosecond);

void BM_PlayerBlocked(benchmark::State& state) {
    PlayerWorld world;
    if (!world.player()) {
        state.SkipWithError("the busiest level has no player");
        return;
    }
    Player* p = world.player();
    // Walk up until something stops it (an obstacle or the border ring); from
    // then on every frame looks ahead.
    p->walk(WalkDirection::Up, true);
    fl::Vec2 last(-1, -1);
    for (int i = 0; i < 2000 && p->getPosition() != last; ++i) {
        last = p->getPosition();
        p->update(1.0f / 60);
    }
    runUpdates(state, world, false);
    state.counters["stopped"] = p->getPosition() == last ? 1 : 0;
}
BENCHMARK(BM_PlayerBlocked)->Unit(benchmark::kNanosecond);

void BM_PlayerStand(benchmark::State& state) {
    PlayerWorld world;
    if (!world.player()) {
        state.SkipWithError("the busiest level has no player");
        return;
    }
    runUpdates(state, world, false);
}
BENCHMARK(BM_PlayerStand)->Unit(benchmark::kNanosecond);

}  // namespace
