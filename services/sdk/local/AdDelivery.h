#pragma once
// When and on which thread the local ad network answers. The network never answers inside the
// call that asked: an answer is handed over after a delay, as a remote server's would be.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace sdk::local {

class AdDelivery {
public:
    virtual ~AdDelivery() = default;
    // Runs `work` once, `seconds` from now (0: as soon as possible), never inside this call.
    virtual void After(double seconds, std::function<void()> work) = 0;
};

// Answers on one worker thread of its own, in order of due time. Work still pending when the
// worker is destroyed is dropped, never run.
class WorkerDelivery final : public AdDelivery {
public:
    WorkerDelivery();
    ~WorkerDelivery() override;
    WorkerDelivery(const WorkerDelivery&) = delete;
    WorkerDelivery& operator=(const WorkerDelivery&) = delete;

    void After(double seconds, std::function<void()> work) override;
    // Whether the calling thread is the worker.
    bool OnWorker() const { return std::this_thread::get_id() == thread_.get_id(); }

private:
    void Run();

    using Clock = std::chrono::steady_clock;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::multimap<Clock::time_point, std::function<void()>> due_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace sdk::local
