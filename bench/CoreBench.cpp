// Per-frame cost of the scheduler and the action manager: N nodes in a running
// scene, each with a repeating move and a per-frame update. One iteration is
// one Director::mainLoop(1/60); ns_per_node is the frame time over N.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/TransformActions.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/View.h"

namespace {

// A little arithmetic per frame, as a game object's update would do.
class Drifter : public fl::Node {
public:
    static Drifter* create() { return fl::createAutoreleased<Drifter>(); }
    void update(float dt) override {
        _phase += dt * 3.0f;
        // One subtraction is enough to wrap because a 1/60 s frame adds only 0.05, so the phase
        // stays between 0 and 2π.
        if (_phase > 6.2831853f) _phase -= 6.2831853f;
        // A running average: 98% of the old value plus 2% of the phase, so it never leaves the
        // phase's range.
        _heat = _heat * 0.98f + _phase * 0.02f;
        // Nothing else reads the result, so without this the compiler could drop the arithmetic
        // being timed.
        benchmark::DoNotOptimize(_heat);
    }

private:
    float _phase = 0, _heat = 0;
};

// The two single modes work by exclusion: runFrames skips actions for kUpdatesOnly and updates for
// kActionsOnly, so kBoth passes both tests.
enum Work { kBoth = 0, kActionsOnly = 1, kUpdatesOnly = 2 };

void runFrames(benchmark::State& state, Work work) {
    const int nodes = static_cast<int>(state.range(0));
    fl::Director* director = fl::Director::getInstance();
    director->setView(fl::View::create("bench", fl::Size(960, 640)));
    director->setDrawEnabled(false);
    fl::Scene* scene = fl::Scene::create();
    for (int i = 0; i < nodes; ++i) {
        Drifter* d = Drifter::create();
        // Lays the nodes out in rows of 100: i = 250 gives column 50, row 2, hence (480, 12.8).
        // The second modulo starts over at the first row after 10,000 nodes.
        d->setPosition(static_cast<float>(i % 100) * 9.6f, static_cast<float>(i / 100 % 100) * 6.4f);
        scene->addChild(d);
        if (work != kUpdatesOnly) {
            auto* move = fl::MoveBy::create(0.5f, fl::Vec2(12, 4));
            // The move and its reverse cancel out, so each node is back at its start every second
            // and doesn't wander off during a long run.
            d->runAction(fl::RepeatForever::create(fl::Sequence::create({move, move->reverse()})));
        }
        if (work != kActionsOnly) d->scheduleUpdate();
    }
    director->runWithScene(scene);
    // Run before the timed loop so that the cost of entering isn't counted.
    director->mainLoop(1.0f / 60);  // the scene enters

    double totalNs = 0;
    for (auto _ : state) {
        // Timed by hand around mainLoop alone, because the counter below needs its own total in
        // nanoseconds.
        auto start = std::chrono::steady_clock::now();
        director->mainLoop(1.0f / 60);
        totalNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    }
    // kAvgIterations divides by the iteration count as well: 100 ms in total over 200 iterations
    // of 1000 nodes reports 500 ns.
    state.counters["ns_per_node"] = benchmark::Counter(totalNs / nodes, benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * nodes);

    fl::Director::destroyInstance();
    // Drained after the director is destroyed, so that objects autoreleased during its teardown go
    // too and don't carry over into the next run.
    fl::AutoreleasePool::getInstance().drain();
}

void BM_CoreFrame(benchmark::State& state) { runFrames(state, kBoth); }
void BM_CoreFrameActionsOnly(benchmark::State& state) { runFrames(state, kActionsOnly); }
void BM_CoreFrameUpdatesOnly(benchmark::State& state) { runFrames(state, kUpdatesOnly); }

BENCHMARK(BM_CoreFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CoreFrameActionsOnly)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CoreFrameUpdatesOnly)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
