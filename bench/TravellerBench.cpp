// Rolling objects, holes and dens on the busiest level for them (md_battle 7:
// four snowballs and worms, four graves), with the obstacle list padded by N
// obstacles off the playing field. One iteration is one frame's update of each
// of them, called directly (nothing else of the game runs in the timed loop).
// They ask the obstacle list by cell, so the time per frame should not grow
// with N; BM_ObstacleWalk is the same box test as a walk over the list, for
// comparison.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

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
#include "game/objects/DiDong.h"
#include "game/objects/PlayerContact.h"
#include "game/objects/SnowBallOrWorm.h"
#include "scenes/GameScene.h"

namespace {

void step() {
    fl::Director::getInstance()->mainLoop(1.0f / 60);
}

struct BusiestLevel {
    BusiestLevel() {
        bench::prepareRealGame("md_battle", 7, 7);
        GameScene::create()->run();
        for (int i = 0; i < 1200 && !GameManager::getInstance()->getMapLayer(); ++i) step();
        fl::Node* layer = GameManager::getInstance()->getMapTileLayer();
        if (!layer) return;
        for (int i = 0; i < 120; ++i) step();
        for (fl::Node* child : layer->getChildren()) {
            if (auto* t = dynamic_cast<SnowBallOrWorm*>(child)) movers.emplace_back(t);
            if (auto* s = dynamic_cast<DiDong*>(child)) movers.emplace_back(s);
        }
    }
    ~BusiestLevel() {
        movers.clear();
        padding.clear();
        bench::tearDownRealGame();
    }
    // N obstacles on a cell left of the map, at the end of the list: a walk that
    // finds nothing on a free cell has to pass all of them.
    void pad(int n) {
        MapUtil* map = MapUtil::getInstance();
        for (int i = 0; i < n; ++i) {
            fl::RefPtr<MapObject> o(new MapObject());
            o->release();
            o->setCol(-10);
            o->setRow(-10);
            MapUtil::addToList(map->getObstacles(), o.get());
            padding.push_back(o);
        }
    }
    std::vector<fl::RefPtr<MapObject>> movers;
    std::vector<fl::RefPtr<MapObject>> padding;
};

void BM_TravellersAndSpawnersFrame(benchmark::State& state) {
    BusiestLevel level;
    if (level.movers.empty()) {
        state.SkipWithError("the level did not start (are the generated assets built?)");
        return;
    }
    level.pad(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (const auto& o : level.movers) o->update(1.0f / 60);
    }
    state.counters["obstacles"] = static_cast<double>(MapUtil::getInstance()->getObstacles().size());
    state.counters["objects"] = static_cast<double>(level.movers.size());
}
BENCHMARK(BM_TravellersAndSpawnersFrame)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The rolling objects' box test over every cell of the map, asked by cell and by walking the list.
void obstacleBoxes(benchmark::State& state, bool byCell) {
    BusiestLevel level;
    if (level.movers.empty()) {
        state.SkipWithError("the level did not start (are the generated assets built?)");
        return;
    }
    level.pad(static_cast<int>(state.range(0)));
    MapUtil* map = MapUtil::getInstance();
    const fl::Size size = map->getMapSize();
    const float h = size.height * MapUtil::kTileSize;
    int hits = 0;
    for (auto _ : state) {
        for (int r = 1; r + 1 < static_cast<int>(size.height); ++r) {
            for (int c = 1; c + 1 < static_cast<int>(size.width); ++c) {
                const fl::Rect box(static_cast<float>(c) * 80 + 21, h - static_cast<float>(r) * 80 - 59, 78,
                                   78);
                bool hit = false;
                if (byCell) {
                    hit = PlayerContact::obstacleIntersects(map, box, h);
                } else {
                    for (const auto& o : map->getObstacles()) {
                        const fl::Rect cell(static_cast<float>(o->getCol()) * 80,
                                            h - static_cast<float>(o->getRow()) * 80 - 80, 80, 80);
                        if (cell.intersectsRect(box)) {
                            hit = true;
                            break;
                        }
                    }
                }
                hits += hit;
            }
        }
    }
    benchmark::DoNotOptimize(hits);
    state.counters["obstacles"] = static_cast<double>(map->getObstacles().size());
}
void BM_ObstacleByCell(benchmark::State& state) {
    obstacleBoxes(state, true);
}
void BM_ObstacleWalk(benchmark::State& state) {
    obstacleBoxes(state, false);
}
BENCHMARK(BM_ObstacleByCell)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ObstacleWalk)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
