#pragma once
// Runs the application without a window: fixed 1/60 s steps, as fast as possible.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace fl {

class Application;

struct FrameStats {
    uint64_t frames = 0;
    uint64_t framesDrawn = 0;  // the render figures are over these frames only
    double meanUpdateMicros = 0, p99UpdateMicros = 0;
    double meanDrawMicros = 0, p99DrawMicros = 0;
    size_t peakNodes = 0;
    /// One JSON line.
    std::string toJson() const;
};

/// Gathers per-frame times into FrameStats (shared by the headless and window runners).
class FrameStatsCollector {
public:
    /// One frame; its draw time counts only when it was drawn.
    void add(double updateMicros, double drawMicros, size_t liveNodes, bool drawn = true);
    FrameStats summary() const;

private:
    std::vector<double> _updates, _draws;
    size_t _peakNodes = 0;
};

class HeadlessRunner {
public:
    /// Called before each frame with its index (scripted input goes here).
    using FrameHook = std::function<void(uint64_t frame)>;

    explicit HeadlessRunner(Application* app) : _app(app) {}
    void setFrameHook(FrameHook hook) { _hook = std::move(hook); }
    /// Launches the application and runs `frames` frames (or until the
    /// director ends when `frames` is 0). Returns false when launching failed.
    bool run(uint64_t frames, float step = 1.0f / 60.0f);
    const FrameStats& getStats() const { return _stats; }

private:
    Application* _app;
    FrameHook _hook;
    FrameStats _stats;
};

}  // namespace fl
