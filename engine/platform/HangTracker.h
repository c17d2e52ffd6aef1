#pragma once
// Watches the main thread for hangs: a watcher thread notices when no frame has finished for the
// time-out (5 s by default) and reports it once per hang, through the main-thread dispatcher, so
// the report runs on the main thread as soon as it is free again. A frame finishing ends the hang;
// the next stall is a new one.
//
// Frames are counted by an end-of-frame hook of the running engine; Stop (or destruction) removes
// the hook and ends the watcher. Reports already posted are dropped once the tracker has stopped.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

class HangTracker {
public:
    using Report = std::function<void(const std::string& info)>;

    explicit HangTracker(Report onHang, double timeoutSeconds = 5.0);
    ~HangTracker();
    HangTracker(const HangTracker&) = delete;
    HangTracker& operator=(const HangTracker&) = delete;

    // Starts watching (once); counts frames of the running engine from now on.
    void Start();
    void Stop();
    bool running() const { return running_; }
    // A finished frame (the end-of-frame hook calls it).
    void Beat();
    double timeoutSeconds() const { return timeout_; }

    // Blocks the calling thread for `seconds`: provokes a hang on purpose (debug).
    static void Stall(double seconds);

private:
    void watch();

    struct Shared {
        std::mutex mutex;
        Report report;  // cleared on Stop
    };
    using Clock = std::chrono::steady_clock;

    std::shared_ptr<Shared> shared_;
    double timeout_;
    std::atomic<Clock::rep> lastBeat_;
    std::atomic<bool> reported_{false};
    std::mutex wakeMutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    bool running_ = false;
    int hook_ = 0;
    std::thread watcher_;
};

}  // namespace engine
