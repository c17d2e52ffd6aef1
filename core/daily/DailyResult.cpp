/*
 * Turns a finished run's scores into a mean, moves the stored difficulty by it and writes the
 * day's keys. StoreRunResult ties the steps together, and TakeUnshownScore later hands the score
 * out once.
 */
#include "core/daily/DailyResult.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Prefs.h"

namespace mentis::daily {

int RoundHalfToEven(float value) {
    float floor = std::floor(value);
    float diff = value - floor;
    if (diff > 0.5f) return static_cast<int>(floor) + 1;
    if (diff < 0.5f) return static_cast<int>(floor);
    // An exact half: 72.5 has the even floor 72 and stays there, while 73.5 has the odd floor 73
    // and becomes 74.
    int f = static_cast<int>(floor);
    return f % 2 == 0 ? f : f + 1;
}

std::optional<int> MeanScore(const std::vector<int>& slots) {
    if (slots.empty()) return std::nullopt;
    float sum = 0;
    for (int s : slots) {
        if (s < 0 || s > 100) return std::nullopt;
        sum += static_cast<float>(s);
    }
    return RoundHalfToEven(sum / static_cast<float>(slots.size()));
}

std::string MeanText(int mean) { return std::to_string(mean) + " / 100"; }

int DifficultyChange(int mean) {
    // Tested from the top down, so each line needs just its lower bound.
    if (mean >= 90) return 4;
    if (mean >= 75) return 2;
    if (mean >= 55) return 1;
    if (mean >= 45) return 0;
    if (mean >= 25) return -1;
    if (mean >= 10) return -2;
    return -4;
}

int UpdatedDifficulty(int current, int mean) {
    // With 28 stored, a mean of 92 gives 28 + 4 = 32, held at 29.
    return std::clamp(current + DifficultyChange(mean), kMinDifficulty, kMaxDifficulty);
}

std::optional<RunScore> StoreRunResult(const std::vector<int>& results, engine::Prefs& prefs, const DayDate& day) {
    std::optional<RunScore> score;
    const std::optional<int> mean =
        results.size() == static_cast<size_t>(kRunLength) ? MeanScore(results) : std::nullopt;
    StoreFirstRunIfMissing(prefs, day);
    prefs.SetInt(DoneKey(day), 1);
    if (mean) {
        // Reads the old difficulty before the next line overwrites it.
        score = RunScore{*mean, UpdatedDifficulty(StoredDifficulty(prefs), *mean)};
        prefs.SetInt(kDifficultyKey, score->difficulty);
        prefs.SetInt(MeanKey(day), score->mean);
        prefs.SetString(GamesKey(day), "");
    }
    prefs.Save();
    return score;
}

std::optional<RunScore> TakeUnshownScore(RunProgress& progress) {
    std::optional<RunScore> score = progress.unshownScore;
    progress.unshownScore.reset();
    return score;
}

}  // namespace mentis::daily
