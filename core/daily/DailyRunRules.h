#pragma once
// The rules of one daily run, apart from any scene: the draw of its five games, the reports of
// their results, the step after each game and the events it sends (as data; the caller sends them).
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/daily/DailyKeys.h"

namespace engine {
class Prefs;
class Random;
}  // namespace engine

namespace mentis::daily {

inline constexpr int kRunLength = 5;
inline constexpr int kNotPlayed = -1;

// The game scene names of each category, in run order: memory, reasoning, attention,
// visuospatial, coordination.
struct CategoryLists {
    std::array<std::vector<std::string>, kRunLength> lists;
};

// One name drawn uniformly from each category list, in category order. Empty when a list is empty:
// a run needs a game of every category.
std::vector<std::string> DrawRun(const CategoryLists& categories, engine::Random& random);
std::vector<int> FreshResults();

// The English category name for analytics; absent for a scene in no list.
std::optional<std::string> CategoryName(const CategoryLists& categories, const std::string& scene);

// Stores a game's score in its slot and moves the run on. `gameIndex` is the index the game was
// loaded for: a second report from the same game (a double tap on Next or Skip) finds the run
// already past it and is refused, so it can neither overwrite the next slot nor skip a game.
// Scores outside 0..100 are clamped, as -1 would read as "not played".
bool AcceptResult(std::vector<int>& results, int& runIndex, int gameIndex, int score);

struct AnalyticsEvent {
    std::string name;
    std::vector<std::pair<std::string, std::string>> params;
    bool operator==(const AnalyticsEvent&) const = default;
};

AnalyticsEvent StartEvent();
// "daily_procces" for game k of the run.
AnalyticsEvent GameReportEvent(const CategoryLists& categories, const std::vector<std::string>& games,
                               const std::vector<int>& results, int k);
AnalyticsEvent CompletedEvent(float totalSeconds);
// The shortest text that reads back as the same float ("12.5", "3", "0.1").
std::string FloatText(float value);

// What the run's step does for the run index it finds.
struct StepPlan {
    enum class Kind { LoadGame, EndRun, Nothing } kind = Kind::Nothing;
    int reportIndex = -1;  // the game to report first; -1 none
    std::string scene;     // LoadGame: the game to load
};

// What a finished run scored: its mean and the difficulty it moved the stored one to.
struct RunScore {
    int mean = 0;
    int difficulty = kDefaultDifficulty;
    bool operator==(const RunScore&) const = default;
};

// Memory of the run beyond the hub's fields: whether it has ended, on which local day, and the
// score stored at its end that the result screen has not shown yet.
struct RunProgress {
    bool ended = false;
    std::optional<DayDate> endDay;
    std::optional<RunScore> unshownScore;
    void Restart() { *this = RunProgress{}; }
};

// A run that has ended does nothing on a further step: the day is marked and the completion sent
// once.
StepPlan PlanStep(int runIndex, const std::vector<std::string>& games, const RunProgress& progress);

// The end of the run: one reading of the local date decides the day, so a run ending around
// midnight marks a single day. Everything the run leaves (done mark, first-run date and, with five
// scores, difficulty, mean and games keys) is written and saved together, once, right here: a kill
// at any moment afterwards neither loses the day nor moves the difficulty twice.
void EndRun(RunProgress& progress, const std::vector<int>& results, engine::Prefs& prefs, const DayDate& today);

}  // namespace mentis::daily
