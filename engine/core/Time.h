#pragma once

namespace fl {

/// Durations that end within this many seconds of a frame boundary end on that
/// frame, so that float frame steps never push an ending into the next frame.
constexpr double kTimeEpsilon = 1e-5;

}  // namespace fl
