// Explosions and contact tests on an open 25 x 17 map (its outer ring is wall):
// one bomb of power 10, a chain of 20 bombs side by side set off by the first
// (counter per_explosion: seconds per bomb), and a whole frame with N flames and items on the
// map, whose cost should grow linearly with N.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/View.h"
#include "engine/render/Texture.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/GameConfig.h"
#include "game/GameManager.h"
#include "game/MapCell.h"
#include "game/MapUtil.h"
#include "game/objects/Bomb.h"
#include "game/objects/BombFire.h"
#include "game/objects/Player.h"
#include "game/objects/PlayerItem.h"

namespace {

// A running scene with a layer as the map's tile layer, the role's strips in the frame cache.
struct BombWorld {
    // Sets up the singletons the game objects reach for: a silent log, a view, an audio engine
    // that records, the role, its frames and an empty map. The role name has to match the
    // "vampire" prefix of the frames added below.
    BombWorld() {
        fl::setLogSink([](fl::LogLevel, const std::string&) {});
        fl::Director::getInstance()->setView(fl::View::create("bench", fl::Size(960, 640)));
        fl::AudioEngine::setInstance(std::make_unique<fl::RecordingAudioEngine>());
        GameConfig::getInstance()->setSelectRoleName("vampire");
        // One blank texture serves as the picture for all strips. The lowest one, piece 9, starts
        // at y 80 and is 8 high, so it ends at 88, inside the 128 rows.
        std::vector<uint8_t> pixels(128 * 128 * 4, 0);
        fl::Texture* texture = fl::Texture::create(128, 128, pixels.data(), true);
        auto frame = [texture](const std::string& name, float y, float w) {
            fl::SpriteFrameCache::getInstance()->addSpriteFrame(
                fl::SpriteFrame::create(texture, fl::Rect(0, y, w, 8)), name);
        };
        frame("vampire-zd.png", 0, 16);
        frame("vampire-timer-zd.png", 8, 16);
        for (int piece = 1; piece <= 9; ++piece)
            frame("vampire-zd0" + std::to_string(piece) + ".png", 8 * static_cast<float>(piece + 1), 72);
        MapUtil* map = MapUtil::getInstance();
        // The map is a singleton, so what an earlier benchmark left in it is cleared before the
        // size is set.
        map->dispose();
        map->setMapSize(fl::Size(25, 17));
        scene = fl::Scene::create();
        fl::Director::getInstance()->runWithScene(scene);
        layer = fl::Node::create();
        scene->addChild(layer);
        GameManager::getInstance()->setMapTileLayer(layer);
        step();
    }
    // The shared managers let go of the layer and the player before the director that runs the
    // scene is destroyed. The log sink is reset last, so messages from the teardown stay silent
    // too.
    ~BombWorld() {
        GameManager::getInstance()->setMapTileLayer(nullptr);
        GameManager::getInstance()->setPlayer(nullptr);
        MapUtil::getInstance()->dispose();
        fl::Director::destroyInstance();
        fl::AutoreleasePool::getInstance().drain();
        fl::setLogSink({});
    }
    static void step() { fl::Director::getInstance()->mainLoop(1.0f / 60); }

    // The power is a setting of the game manager and not an argument of the bomb, so it is set
    // before the bomb is made and stays in force for later ones. The layer owns the result, and
    // the pointer must not be used after clear().
    Bomb* lay(int col, int row, int power) {
        GameManager::getInstance()->setBombPower(power);
        Bomb* bomb = Bomb::create(Bomb::BombType::Timer);
        bomb->setCol(col);
        bomb->setRow(row);
        bomb->setAnchorPoint(fl::Vec2(0.5f, 0));
        bomb->setPosition(
            bomb->convertCoordinate2Point(fl::Vec2(static_cast<float>(col), static_cast<float>(row))));
        layer->addChild(bomb);
        return bomb;
    }
    // Draining the pool after the removal lets go of objects that still wait there, so they do not
    // pile up from one iteration to the next.
    void clear() {
        layer->removeAllChildren();
        fl::AutoreleasePool::getInstance().drain();
    }

    fl::Scene* scene = nullptr;
    fl::Node* layer = nullptr;
};

void BM_ExplosionPower10(benchmark::State& state) {
    BombWorld world;
    for (auto _ : state) {
        state.PauseTiming();
        // The middle of the map. Ten cells to each side reach columns 2 to 22, inside the open
        // columns 1 to 23; up and down there are seven open cells before the wall. Laying and
        // clearing are kept out of the timing.
        Bomb* bomb = world.lay(12, 8, 10);
        state.ResumeTiming();
        bomb->bomb();
        state.PauseTiming();
        world.clear();
        state.ResumeTiming();
    }
    // The rate flag divides the count by the time and the invert flag turns that over, which gives
    // seconds per explosion: 1,000 iterations in 0.05 s show as 50 microseconds.
    state.counters["per_explosion"] = benchmark::Counter(
        static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ExplosionPower10)->Unit(benchmark::kMicrosecond);

void BM_ChainOf20Bombs(benchmark::State& state) {
    BombWorld world;
    constexpr int kBombs = 20;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<Bomb*> row;
        // Columns 2 to 21 of row 8 without a gap. A power of 2 spans the single step to the next
        // bomb, so setting off the first one is enough.
        for (int i = 0; i < kBombs; ++i) row.push_back(world.lay(2 + i, 8, 2));
        state.ResumeTiming();
        row.front()->bomb();
        state.PauseTiming();
        world.clear();
        state.ResumeTiming();
    }
    // Counts bombs and not iterations: 100 iterations in 0.1 s are 2,000 bombs at 50 microseconds
    // each.
    state.counters["per_explosion"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kBombs,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ChainOf20Bombs)->Unit(benchmark::kMicrosecond);

// One frame (updates and actions, nothing drawn) with N flames burning and N
// items lying on the map while the player walks among them.
void BM_FrameWithFlamesAndItems(benchmark::State& state) {
    BombWorld world;
    const int n = static_cast<int>(state.range(0));
    PlayerItemType coin{"coin0.png", "coin_small", 0.1f, 3};
    for (int i = 0; i < n; ++i) {
        // Fills the open cells row by row: flame 30 lies at column 8, row 2. There are 23 * 15 =
        // 345 such cells, so even 200 flames each have a cell of their own.
        const int col = 1 + i % 23, row = 1 + (i / 23) % 15;
        BombFire* fire = BombFire::create();
        fire->setCol(col);
        fire->setRow(row);
        fire->setPosition(
            fire->convertCoordinate2Point(fl::Vec2(static_cast<float>(col), static_cast<float>(row))));
        world.layer->addChild(fire);
        PlayerItem* item = PlayerItem::create();
        item->setItemType(coin);
        // Out of the player's reach, so every item tests every frame.
        item->setPosition(fl::Vec2(-1000.0f - static_cast<float>(i) * 100, 0));
        world.layer->addChild(item);
    }
    fl::RefPtr<MapCell> cell = MapCell::create("bench-player", "none.png", "p", 88, 0.5f, 1.0f);
    Player* player = Player::create(cell.get());
    // Without a player the run still goes on, but its frames then lack the player's share of the
    // work.
    if (player) {
        player->setType(MapObject::kTypePlayer);
        player->setCol(12);
        player->setRow(8);
        world.layer->addChild(player);
        GameManager::getInstance()->setPlayer(player);
    }
    // One untimed frame, so that the first update of the new objects is not part of the
    // measurement.
    BombWorld::step();
    for (auto _ : state) BombWorld::step();
    // Read after the last frame, so it tells how many flames were still on the map and whether N
    // held for the whole run.
    state.counters["flames"] = static_cast<double>(MapUtil::getInstance()->getFlames().size());
    state.counters["per_flame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// N doubles from one run to the next. If the cost grows linearly, per_flame does not rise along
// the series.
BENCHMARK(BM_FrameWithFlamesAndItems)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
