#pragma once
// What a game's daily start panel shows for the run's state: the step's title and colour, a dot
// per game and the progress-bar markers.
#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "core/daily/DailyRunRules.h"

namespace mentis::daily {

inline constexpr int kPassScore = 50;  // a game passes above this

enum class DotMark { Pending, Passed, NotPassed, Next };

// Dots in run order: scores above 50 pass, 0..50 do not, the first unplayed slot gets the arrow
// and the ones after it stay as they are.
std::array<DotMark, kRunLength> StepDots(const std::vector<int>& results);

// The entry of a per-step list (title codes, colours) for the run index; absent when the index
// has no entry, so a short list or a finished run shows the panel's own defaults.
std::optional<std::size_t> StepEntry(int runIndex, std::size_t listSize);

enum class StepMarker { Hidden, Current, Completed };
// Marker `num` (counted from 1) of the progress bar at run index `runIndex`.
StepMarker StepMarkerFor(int runIndex, int num);

}  // namespace mentis::daily
