/*
 * Spreads indexed jobs over a pool of threads that draw the next index from one shared atomic
 * counter, so a slow job does not hold up the others. With one worker or none, it runs them in
 * order on the calling thread.
 */
#include "tools/assetgen/Parallel.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace assetgen {

void parallelFor(size_t count, int threads, const std::function<void(size_t)>& job) {
    if (threads <= 0) threads = int(std::max(1u, std::thread::hardware_concurrency()));
    size_t workers = std::min(count, size_t(threads));
    if (workers <= 1) {
        for (size_t i = 0; i < count; ++i) job(i);
        return;
    }
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    for (size_t w = 0; w < workers; ++w) {
        pool.emplace_back([&] {
            for (size_t i = next++; i < count; i = next++) job(i);
        });
    }
    // The threads hold references to next, count and job, so they must finish before this function
    // returns.
    for (std::thread& t : pool) t.join();
}

}  // namespace assetgen
