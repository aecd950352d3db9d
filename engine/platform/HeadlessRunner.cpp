#include "engine/platform/HeadlessRunner.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/director/Director.h"
#include "engine/nodes/Node.h"
#include "engine/platform/Application.h"

namespace fl {
namespace {

void summarise(std::vector<double>& samples, double* mean, double* p99) {
    if (samples.empty()) return;
    double sum = 0;
    for (double s : samples) sum += s;
    *mean = sum / static_cast<double>(samples.size());
    size_t idx = std::min(samples.size() - 1, static_cast<size_t>(static_cast<double>(samples.size()) * 0.99));
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(idx), samples.end());
    *p99 = samples[idx];
}

}  // namespace

std::string FrameStats::toJson() const {
    char buf[320];
    std::snprintf(buf, sizeof buf,
                  "{\"frames\":%llu,\"update_us_mean\":%.1f,\"update_us_p99\":%.1f,\"render_us_mean\":%.1f,"
                  "\"render_us_p99\":%.1f,\"peak_nodes\":%zu}",
                  static_cast<unsigned long long>(frames), meanUpdateMicros, p99UpdateMicros, meanDrawMicros,
                  p99DrawMicros, peakNodes);
    return buf;
}

bool HeadlessRunner::run(uint64_t frames, float step) {
    if (!_app->didFinishLaunching()) return false;
    Director* director = Director::getInstance();
    std::vector<double> updates, draws;
    updates.reserve(static_cast<size_t>(std::min<uint64_t>(frames, 1u << 20)));
    draws.reserve(updates.capacity());
    _stats = FrameStats();
    for (uint64_t i = 0; (frames == 0 || i < frames) && !director->isEnding(); ++i) {
        if (_hook) _hook(i);
        director->mainLoop(step);
        updates.push_back(director->getLastUpdateMicros());
        draws.push_back(director->getLastDrawMicros());
        _stats.peakNodes = std::max(_stats.peakNodes, Node::getLiveCount());
        ++_stats.frames;
    }
    summarise(updates, &_stats.meanUpdateMicros, &_stats.p99UpdateMicros);
    summarise(draws, &_stats.meanDrawMicros, &_stats.p99DrawMicros);
    return true;
}

}  // namespace fl
