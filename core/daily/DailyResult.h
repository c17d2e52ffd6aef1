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

// Whether the screen has a run to score: one that has just ended with five scores. Showing the
// screen again (a later visit, a restart with no run in memory) must not move the difficulty.
bool HasRunToScore(const RunProgress& progress, const std::vector<int>& results);

struct RunScore {
    int mean = 0;
    int difficulty = kDefaultDifficulty;
};
// Scores the run once: stores the new difficulty, the first-run date while missing, and the done,
// mean and games keys of the day the run ended; saves the store. Absent when there is no run to score.
std::optional<RunScore> ScoreRun(RunProgress& progress, const std::vector<int>& results, engine::Prefs& prefs);

inline bool ShouldOpenRateWindow(bool readyToShow, bool alreadyShown) { return readyToShow && !alreadyShown; }

}  // namespace mentis::daily
