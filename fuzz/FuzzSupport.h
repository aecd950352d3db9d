#pragma once
// Shared by every fuzz target: the engine's log goes to a sink that drops it
// (a fuzzer runs millions of inputs; stderr would be the bottleneck), and the
// records the loaders hand out auto-released are freed after each input.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"

namespace fuzz {

/// Silences the log once per process.
inline void quietLog() {
    static const bool done = [] {
        fl::setLogSink([](fl::LogLevel, const std::string&) {});
        return true;
    }();
    (void)done;
}

inline std::string asText(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

/// What a loader handed out auto-released goes now, as at the end of a frame.
inline void endFrame() {
    fl::AutoreleasePool::getInstance().drain();
}

}  // namespace fuzz
