#pragma once
// Runs independent jobs on a few threads. Jobs write only to their own slot,
// so results do not depend on which thread ran what.

#include <cstddef>
#include <functional>

namespace assetgen {

/// Calls job(i) for every i in [0, count), on up to `threads` threads (at
/// least one; 0 means one per core). Returns when all are done.
void parallelFor(size_t count, int threads, const std::function<void(size_t)>& job);

}  // namespace assetgen
