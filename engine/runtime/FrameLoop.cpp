#include "engine/runtime/FrameLoop.h"

#include <algorithm>

#include "engine/platform/Application.h"

namespace engine {

FrameLoop::FrameLoop(LoopPlatform& platform, std::function<bool(float)> frame, std::function<double()> secondsUntilDue)
    : platform_(platform), frame_(std::move(frame)), secondsUntilDue_(std::move(secondsUntilDue)) {}

int FrameLoop::pacedRate() {
    const int rate = Application::targetFrameRate();
    return rate > 0 ? rate : 60;
}

void FrameLoop::Step() {
    const double period = 1.0 / pacedRate();
    const double start = platform_.now();
    const double dt = started_ ? start - last_ : period;
    started_ = true;
    last_ = start;
    const bool presented = frame_(float(dt));
    ++stats_.frames;
    if (presented) ++stats_.presented;

    const double elapsed = platform_.now() - start;
    double wait = presented && vsync_ ? 0 : period - elapsed;
    if (!presented) {
        // Nothing changed on screen: sleep until the next scheduled moment. The margin makes
        // the frame that wakes land just past it, so what was due runs in that frame.
        const double due = secondsUntilDue_ ? secondsUntilDue_() : 0;
        if (due > period) {
            wait = std::min(due + 0.001, kLongestWait) - elapsed;
            ++stats_.idleWaits;
        }
    }
    if (wait > 0) platform_.waitForEvent(wait);
}

}  // namespace engine
