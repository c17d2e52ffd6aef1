/*
 * Turns a daily run's scores and position into plain values for the start panel, without touching
 * scene objects.
 */
#include "core/daily/DailyStepPanel.h"

namespace mentis::daily {

std::array<DotMark, kRunLength> StepDots(const std::vector<int>& results) {
    std::array<DotMark, kRunLength> dots;
    dots.fill(DotMark::Pending);
    for (int k = 0; k < kRunLength && k < static_cast<int>(results.size()); ++k) {
        // A negative score means not played: 80, 50, -1 gives Passed, NotPassed, Next, then
        // Pending.
        if (results[k] < 0) {
            dots[k] = DotMark::Next;
            break;
        }
        dots[k] = results[k] > kPassScore ? DotMark::Passed : DotMark::NotPassed;
    }
    return dots;
}

std::optional<std::size_t> StepEntry(int runIndex, std::size_t listSize) {
    if (runIndex < 0 || static_cast<std::size_t>(runIndex) >= listSize) return std::nullopt;
    return static_cast<std::size_t>(runIndex);
}

StepMarker StepMarkerFor(int runIndex, int num) {
    // At run index 2, markers 1 and 2 are Completed and 3 is Current.
    if (runIndex + 1 == num) return StepMarker::Current;
    if (runIndex >= num) return StepMarker::Completed;
    return StepMarker::Hidden;
}

}  // namespace mentis::daily
