// Whole-game logic on the busiest level (md 11: the most objects, traps and
// monsters of any level), with nothing drawn: one iteration is one frame of the
// director's loop at a fixed 1/60 s (goal: 2,000 frames a second and more on one
// core). And the automated player's work per frame on the same level once it has
// played a while: reading the game's state and planning one step (goal: 0.2 ms
// at most).

#include <benchmark/benchmark.h>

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
#include "scenes/GameScene.h"
#include "tools/autoplay/AutoPlayer.h"

namespace {

void frame() {
    fl::Director::getInstance()->mainLoop(1.0f / 60);
}

struct BusiestRun {
    explicit BusiestRun(bool autoplay) {
        bench::prepareRealGame("md", 11, 11);
        if (autoplay) player = std::make_unique<autoplay::AutoPlayer>(fl::Director::getInstance());
        GameScene::create()->run();
        for (int i = 0; i < 1200 && !GameManager::getInstance()->getPlayer(); ++i) frame();
        // Into the level's busy middle: bombs laid, monsters about.
        for (int i = 0; i < 900 && ok(); ++i) frame();
    }
    ~BusiestRun() {
        player.reset();
        bench::tearDownRealGame();
    }
    static bool ok() {
        GameManager* game = GameManager::getInstance();
        return game->getPlayer() && game->getMapTileLayer() && !game->getIsGameOver();
    }
    std::unique_ptr<autoplay::AutoPlayer> player;
};

void BM_BusiestLevelLogicFrame(benchmark::State& state) {
    BusiestRun run(false);
    if (!BusiestRun::ok()) {
        state.SkipWithError("the level did not start (are the generated assets built?)");
        return;
    }
    const int before = GameManager::getInstance()->getBattleTime();
    for (auto _ : state) frame();
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    // The level's own clock: seconds of play the timed frames made.
    state.counters["played_s"] = static_cast<double>(GameManager::getInstance()->getBattleTime() - before);
    state.counters["over"] = GameManager::getInstance()->getIsGameOver() ? 1 : 0;
    state.counters["objects"] = static_cast<double>(MapUtil::getInstance()->getObstacles().size());
}
BENCHMARK(BM_BusiestLevelLogicFrame)->Unit(benchmark::kMicrosecond);

void BM_AutoplayReadAndPlan(benchmark::State& state) {
    BusiestRun run(true);
    if (!BusiestRun::ok()) {
        state.SkipWithError("the level did not start or was lost before the timing");
        return;
    }
    autoplay::GridPlanner planner;
    int steps = 0;
    for (auto _ : state) {
        // The game (steered by the automated player) moves on untimed; then one reading and plan.
        state.PauseTiming();
        if (BusiestRun::ok()) frame();
        state.ResumeTiming();
        bool ok = false;
        const autoplay::Snapshot s = run.player->snapshot(&ok);
        const autoplay::Decision d = planner.plan(s);
        steps += d.step != autoplay::Step::None ? 1 : 0;
        benchmark::DoNotOptimize(steps);
    }
    state.counters["over"] = BusiestRun::ok() ? 0 : 1;
    state.counters["bombs"] = static_cast<double>(MapUtil::getInstance()->getBombs().size());
    state.counters["monsters"] = static_cast<double>(MapUtil::getInstance()->getMonsters().size());
}
BENCHMARK(BM_AutoplayReadAndPlan)->Unit(benchmark::kMicrosecond);

}  // namespace
