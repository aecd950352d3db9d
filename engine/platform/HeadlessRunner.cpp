/*
 * Runs an application's frames in a plain loop and boils their timings down to means and 99th
 * percentiles. run() launches the application, then for each frame calls the hook, the director's
 * main loop and the collector, in that order, so scripted input is in place before the frame that
 * uses it. The figures reach getStats() only after the loop ends; until then they read zero.
 */
#include "engine/platform/HeadlessRunner.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/director/Director.h"
#include "engine/nodes/Node.h"
#include "engine/platform/Application.h"

namespace fl {
namespace {

void summarise(std::vector<double> samples, double* mean, double* p99) {
    // With no samples the outputs keep the zeros FrameStats starts with, as when no frame was
    // drawn.
    if (samples.empty()) return;
    double sum = 0;
    for (double s : samples) sum += s;
    *mean = sum / static_cast<double>(samples.size());
    // The product is cut down to a whole index: 150 samples give 148 (from 148.5), 10 give 9, the
    // largest.
    size_t idx =
        std::min(samples.size() - 1, static_cast<size_t>(static_cast<double>(samples.size()) * 0.99));
    // Only the element at idx needs its sorted place, so a full sort is spared. This reorders the
    // samples, hence the parameter by value.
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(idx), samples.end());
    *p99 = samples[idx];
}

}  // namespace

std::string FrameStats::toJson() const {
    char buf[320];
    std::snprintf(buf, sizeof buf,
                  "{\"frames\":%llu,\"frames_drawn\":%llu,\"update_us_mean\":%.1f,\"update_us_p99\":%.1f,"
                  "\"render_us_mean\":%.1f,"
                  "\"render_us_p99\":%.1f,\"peak_nodes\":%zu}",
                  static_cast<unsigned long long>(frames), static_cast<unsigned long long>(framesDrawn),
                  meanUpdateMicros, p99UpdateMicros, meanDrawMicros, p99DrawMicros, peakNodes);
    return buf;
}

void FrameStatsCollector::add(double updateMicros, double drawMicros, size_t liveNodes, bool drawn) {
    _updates.push_back(updateMicros);
    if (drawn) _draws.push_back(drawMicros);
    _peakNodes = std::max(_peakNodes, liveNodes);
}

FrameStats FrameStatsCollector::summary() const {
    FrameStats stats;
    stats.frames = _updates.size();
    stats.framesDrawn = _draws.size();
    stats.peakNodes = _peakNodes;
    summarise(_updates, &stats.meanUpdateMicros, &stats.p99UpdateMicros);
    summarise(_draws, &stats.meanDrawMicros, &stats.p99DrawMicros);
    return stats;
}

bool HeadlessRunner::run(uint64_t frames, float step) {
    if (!_app->didFinishLaunching()) return false;
    Director* director = Director::getInstance();
    FrameStatsCollector collector;
    _stats = FrameStats();
    // A director that is ending also stops a run with a frame limit, before the hook is called
    // again.
    for (uint64_t i = 0; (frames == 0 || i < frames) && !director->isEnding(); ++i) {
        if (_hook) _hook(i);
        director->mainLoop(step);
        collector.add(director->getLastUpdateMicros(), director->getLastDrawMicros(), Node::getLiveCount(),
                      director->getLastFrameDrawn());
    }
    _stats = collector.summary();
    return true;
}

}  // namespace fl
