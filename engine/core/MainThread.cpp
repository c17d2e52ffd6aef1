/*
 * Queues work under a mutex until RunPending takes it, in posting order.
 */
#include "engine/core/MainThread.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::MainThread {
namespace {
std::mutex g_mutex;
std::vector<std::function<void()>> g_queue;
std::thread::id g_main = std::this_thread::get_id();
std::atomic<void (*)()> g_wake{nullptr};
}  // namespace

void Post(std::function<void()> work) {
    {
        std::lock_guard lock(g_mutex);
        g_queue.push_back(std::move(work));
    }
    // Called after the lock is released, so the handler may use HasPending or Post without
    // blocking on g_mutex.
    if (auto wake = g_wake.load()) wake();
}

bool HasPending() {
    std::lock_guard lock(g_mutex);
    return !g_queue.empty();
}

void SetWakeHandler(void (*wake)()) { g_wake = wake; }

void RunPending() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(g_mutex);
        // Taking the whole queue lets work post more work without a deadlock; that waits for the
        // next RunPending.
        batch.swap(g_queue);
    }
    for (auto& w : batch) w();
}

bool IsMainThread() { return std::this_thread::get_id() == g_main; }
void MarkCurrentAsMain() { g_main = std::this_thread::get_id(); }
}  // namespace engine::MainThread
