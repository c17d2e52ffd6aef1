#pragma once
// The window's frame loop: frames at the target rate, no draw when nothing changed, and a wait
// in the event queue while nothing is due, so a still screen costs next to nothing.
#include <functional>

namespace engine {

// What the loop needs of the outside world: SDL's clock and event queue in the app, a fake
// clock in tests.
class LoopPlatform {
public:
    virtual ~LoopPlatform() = default;
    virtual double now() = 0;  // seconds, monotonic
    // Returns once an event is queued (at once when one already is) or `seconds` have passed.
    virtual void waitForEvent(double seconds) = 0;
};

class FrameLoop {
public:
    // `frame` runs one frame of the given real seconds and returns whether it presented;
    // `secondsUntilDue` says how long nothing needs a frame (the engine's SecondsUntilDue).
    FrameLoop(LoopPlatform& platform, std::function<bool(float)> frame, std::function<double()> secondsUntilDue);

    // Presenting waits for the display's refresh, so a presented frame needs no wait of ours.
    void setVsync(bool on) { vsync_ = on; }
    // The rate frames are paced at: the application's target frame rate, 60 when it is unknown.
    static int pacedRate();
    // Longest wait without a frame. Game code that counts time in Update sees the wait as one
    // frame, and a frame never lasts longer than the engine's largest step.
    static constexpr double kLongestWait = 0.25;

    // Runs one frame, then waits until the next is due (or an event arrives).
    void Step();

    struct Stats {
        long frames = 0, presented = 0, idleWaits = 0;
    };
    const Stats& stats() const { return stats_; }

private:
    LoopPlatform& platform_;
    std::function<bool(float)> frame_;
    std::function<double()> secondsUntilDue_;
    bool vsync_ = false;
    bool started_ = false;
    double last_ = 0;
    Stats stats_;
};

}  // namespace engine
