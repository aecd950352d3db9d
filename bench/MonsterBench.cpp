// The game's whole logic per frame (every scheduled update and action, nothing
// drawn) on the shipped boss levels and the busiest story level, and on a generated stress map with ten
// times a boss level's monsters, bombs and flames. The monsters' flame test
// reads the flames by cell, so the stress frame should cost about ten times a
// boss level's, not a hundred.
//
// Each level is played from its start with one seed: loaded, then 10 s of
// play before the frames measured, with the player standing at its start.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "RealGame.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/View.h"
#include "engine/resources/FileUtils.h"
#include "game/GameConfig.h"
#include "game/GameManager.h"
#include "game/MapUtil.h"
#include "game/objects/Bomb.h"
#include "game/objects/BombFire.h"
#include "game/objects/Monster.h"
#include "scenes/GameScene.h"

namespace {

constexpr int kWarmUpFrames = 600;
constexpr int kMeasuredFrames = 1200;

void step() {
    fl::Director::getInstance()->mainLoop(1.0f / 60);
}

// The real game on the generated assets, a level of `scene` running.
struct LevelWorld {
    LevelWorld(const std::string& scene, int level) {
        bench::prepareRealGame(scene, level, 7);
        GameScene::create()->run();
        for (int i = 0; i < 1200 && !GameManager::getInstance()->getMapLayer(); ++i) step();
        ok = GameManager::getInstance()->getMapLayer() != nullptr;
    }
    ~LevelWorld() { bench::tearDownRealGame(); }
    bool ok = false;
};

void measureFrames(benchmark::State& state) {
    for (int i = 0; i < kWarmUpFrames; ++i) step();
    for (auto _ : state) step();
    MapUtil* map = MapUtil::getInstance();
    state.counters["monsters"] = static_cast<double>(map->getMonsters().size());
    state.counters["bombs"] = static_cast<double>(map->getBombs().size());
    state.counters["flames"] = static_cast<double>(map->getFlames().size());
}

void BM_LevelFrame(benchmark::State& state, const char* scene, int level) {
    LevelWorld world(scene, level);
    if (!world.ok) {
        state.SkipWithError("the level did not start (are the generated assets built?)");
        return;
    }
    measureFrames(state);
}
BENCHMARK_CAPTURE(BM_LevelFrame, cl12, "cl", 12)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LevelFrame, md12, "md", 12)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LevelFrame, bc12, "bc", 12)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);

// The level with the most objects, for comparison: 6 monsters and 138 objects.
BENCHMARK_CAPTURE(BM_LevelFrame, cl11, "cl", 11)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);

// A boss level's map grown to ten times its area and filled with ten times
// its monsters (bosses among them), ten times the bombs and flames of a boss
// fight: 100 timer bombs and 130 flames that burn for good, laid in the lower
// half behind a wall of blocks so that the measured frames keep their load.
void BM_StressFrame(benchmark::State& state) {
    LevelWorld world("md", 12);
    if (!world.ok) {
        state.SkipWithError("the level did not start (are the generated assets built?)");
        return;
    }
    MapUtil* map = MapUtil::getInstance();
    GameManager* game = GameManager::getInstance();
    fl::Node* layer = game->getMapTileLayer();
    const int placed = static_cast<int>(map->getMonsters().size());
    // Ten times the area: 79 x 53 cells (the level is 25 x 17).
    constexpr int kCols = 79, kRows = 53, kWallRow = 26;
    map->setMapSize(fl::Size(kCols, kRows));
    auto put = [&](const std::string& name, int col, int row) {
        MapObject* o = map->getMapObject(name);
        if (!o) return;
        o->setCol(col);
        o->setRow(row);
        layer->addChild(o);
    };
    for (int c = 1; c < kCols - 1; ++c) put("md-土堆", c, kWallRow);
    const char* kinds[] = {"木偶", "骷髅兵", "幽灵", "骷髅王"};
    const int monsters = 10 * placed;
    for (int i = 0; i < monsters; ++i) {
        const int col = 2 + (i * 7) % (kCols - 4);
        const int row = 2 + (i * 5) % (kWallRow - 4);
        put(kinds[i % 10 == 0 ? 3 : i % 3], col, row);
    }
    game->setBombNum(1000);
    for (int i = 0; i < 100; ++i) {
        Bomb* bomb = Bomb::create(Bomb::BombType::Timer);
        const int col = 1 + (i * 3) % (kCols - 2), row = kWallRow + 2 + (i / 26) * 2;
        bomb->setCol(col);
        bomb->setRow(row);
        bomb->setAnchorPoint(fl::Vec2(0.5f, 0));
        bomb->setPosition(
            bomb->convertCoordinate2Point(fl::Vec2(static_cast<float>(col), static_cast<float>(row))));
        layer->addChild(bomb);
    }
    for (int i = 0; i < 130; ++i) {
        BombFire* fire = BombFire::create();
        const int col = 1 + (i * 3 + 1) % (kCols - 2), row = kWallRow + 2 + (i / 26) * 2;
        fire->setCol(col);
        fire->setRow(row);
        fire->setPosition(
            fire->convertCoordinate2Point(fl::Vec2(static_cast<float>(col), static_cast<float>(row))));
        layer->addChild(fire);
    }
    measureFrames(state);
}
BENCHMARK(BM_StressFrame)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
