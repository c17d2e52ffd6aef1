/*
 * Queues callbacks by due time and runs them one after another on a single worker thread, started
 * by the constructor. After adds an entry and wakes that thread, which otherwise sleeps until the
 * earliest entry is due. The mutex guards both the queue and the stopping flag.
 */
#include "services/sdk/local/AdDelivery.h"

namespace sdk::local {

WorkerDelivery::WorkerDelivery() : thread_([this] { Run(); }) {}

WorkerDelivery::~WorkerDelivery() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        due_.clear();
    }
    wake_.notify_all();
    // Released by its own work: the thread ends by itself once that work returns.
    if (OnWorker()) thread_.detach();
    else thread_.join();
}

void WorkerDelivery::After(double seconds, std::function<void()> work) {
    const auto at = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                       std::chrono::duration<double>(seconds > 0 ? seconds : 0));
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        due_.emplace(at, std::move(work));
    }
    wake_.notify_all();
}

void WorkerDelivery::Run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (due_.empty()) {
            wake_.wait(lock);
            continue;
        }
        auto first = due_.begin();
        // Every wake-up goes back through the loop's checks, since an earlier entry, a stop or a
        // spurious wake may have ended the wait.
        if (Clock::now() < first->first) {
            wake_.wait_until(lock, first->first);
            continue;
        }
        std::function<void()> work = std::move(first->second);
        due_.erase(first);
        // Unlocked, so the work may schedule more.
        lock.unlock();
        work();
        lock.lock();
    }
}

}  // namespace sdk::local
