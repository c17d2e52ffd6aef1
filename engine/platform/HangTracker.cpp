/*
 * Compares the time of the last Beat with the present on a watcher thread, and posts a report to
 * MainThread when the gap reaches the time-out. The posted task holds shared_ rather than the
 * tracker, so it may run after the tracker is gone. running_ and hook_ have no lock, so Start and
 * Stop belong on one thread.
 */
#include "engine/platform/HangTracker.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/MainThread.h"

namespace engine {

HangTracker::HangTracker(Report onHang, double timeoutSeconds)
    : shared_(std::make_shared<Shared>()), timeout_(timeoutSeconds > 0 ? timeoutSeconds : 5.0) {
    shared_->report = std::move(onHang);
    lastBeat_ = Clock::now().time_since_epoch().count();
}

HangTracker::~HangTracker() { Stop(); }

void HangTracker::Start() {
    if (running_) return;
    running_ = true;
    stopping_ = false;
    // Without a fresh beat, the time since construction would count as a stall.
    Beat();
    if (Engine::Exists()) hook_ = Engine::Get().AddHook(Phase::EndOfFrame, [this] { Beat(); }, 1000);
    watcher_ = std::thread([this] { watch(); });
}

void HangTracker::Stop() {
    if (!running_) return;
    running_ = false;
    if (hook_ && Engine::Exists()) Engine::Get().RemoveHook(hook_);
    hook_ = 0;
    {
        std::lock_guard lock(wakeMutex_);
        // Set under wakeMutex_ so the watcher cannot test the flag, miss the notification and
        // sleep on.
        stopping_ = true;
    }
    wake_.notify_all();
    if (watcher_.joinable()) watcher_.join();
    std::lock_guard lock(shared_->mutex);
    shared_->report = nullptr;
}

void HangTracker::Beat() {
    lastBeat_.store(Clock::now().time_since_epoch().count(), std::memory_order_release);
    reported_.store(false, std::memory_order_release);
}

void HangTracker::watch() {
    const auto timeout = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeout_));
    // Checks a few times per time-out; it sleeps in between.
    const auto interval = std::max<Clock::duration>(timeout / 8, std::chrono::milliseconds(5));
    std::unique_lock lock(wakeMutex_);
    // With a 5 s time-out this wakes every 625 ms; it returns true only when stopping.
    while (!wake_.wait_for(lock, interval, [this] { return stopping_; })) {
        const Clock::time_point last{Clock::duration(lastBeat_.load(std::memory_order_acquire))};
        const auto stalled = Clock::now() - last;
        // exchange marks this hang as reported; Beat clears the mark.
        if (stalled < timeout || reported_.exchange(true)) continue;
        char info[96];
        std::snprintf(info, sizeof info, "the main thread has not finished a frame for %.1f s",
                      std::chrono::duration<double>(stalled).count());
        MainThread::Post([shared = shared_, text = std::string(info)] {
            Report report;
            {
                // Copied under the lock but called outside it, so the report may itself call Stop
                // without a deadlock.
                std::lock_guard l(shared->mutex);
                report = shared->report;
            }
            if (report) report(text);
        });
    }
}

void HangTracker::Stall(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace engine
