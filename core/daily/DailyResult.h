#pragma once
// The daily result screen's arithmetic: the run's mean, the stored difficulty it moves, and the
// day keys it writes.
#include <optional>
#include <string>
#include <vector>

#include "core/daily/DailyRunRules.h"

namespace engine {
class Prefs;
}

namespace mentis::daily {

// Nearest integer, halves to the even neighbour (89.5 -> 90, 90.5 -> 90).
int RoundHalfToEven(float value);
// The rounded single-precision mean of the slots; absent when a slot holds no score (-1 or
// anything outside 0..100) or there are none.
std::optional<int> MeanScore(const std::vector<int>& slots);
std::string MeanText(int mean);  // "73 / 100"

// Change of the difficulty for a mean, and the new difficulty clamped to 0..29.
int DifficultyChange(int mean);
int UpdatedDifficulty(int current, int mean);

// What a run that ended on `day` leaves in the store, saved once: the done mark and the first-run
// date while missing; with five scores also the new difficulty and the day's mean and games keys.
// Returns the score, absent when a slot holds no score.
std::optional<RunScore> StoreRunResult(const std::vector<int>& results, engine::Prefs& prefs, const DayDate& day);

// The score of the run that has just ended, once: the result screen shows it (and may open the
// rate window) on its first visit; a later visit or a restart gets nothing and moves nothing.
std::optional<RunScore> TakeUnshownScore(RunProgress& progress);

inline bool ShouldOpenRateWindow(bool readyToShow, bool alreadyShown) { return readyToShow && !alreadyShown; }

}  // namespace mentis::daily
