#pragma once
// Runs independent jobs on several threads. Results must be stored by index, so the order in
// which threads finish never shows in any output.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace forge {

template <typename F>
void parallelFor(std::size_t count, F&& job) {
    std::size_t threads = std::min<std::size_t>(count, std::max(1u, std::min(8u, std::thread::hardware_concurrency())));
    if (threads <= 1) {
        for (std::size_t i = 0; i < count; ++i) job(i);
        return;
    }
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> pool;
    for (std::size_t t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            for (std::size_t i = next++; i < count; i = next++) job(i);
        });
    for (auto& th : pool) th.join();
}

}  // namespace forge
