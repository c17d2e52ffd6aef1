/*
 * Decides what a daily run does next, without touching scenes or sending anything. DrawRun picks
 * the games, AcceptResult fills the current slot and advances the index, and PlanStep turns that
 * index into a load, an end or nothing. EndRun closes the progress record and stores the result,
 * while the event builders return plain data for the caller to send.
 */
#include "core/daily/DailyRunRules.h"

#include <algorithm>
#include <charconv>

#include "core/daily/DailyResult.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Prefs.h"

namespace mentis::daily {

std::vector<std::string> DrawRun(const CategoryLists& categories, engine::Random& random) {
    std::vector<std::string> games;
    for (const auto& list : categories.lists) {
        if (list.empty()) {
            engine::Log::error("Daily: a category has no games; no run drawn");
            return {};
        }
        // Passing the size as the upper bound relies on Range leaving that bound out.
        games.push_back(list[random.Range(0, static_cast<int>(list.size()))]);
    }
    return games;
}

std::vector<int> FreshResults() { return std::vector<int>(kRunLength, kNotPlayed); }

std::optional<std::string> CategoryName(const CategoryLists& categories, const std::string& scene) {
    // Analytics tests coordination before visuospatial.
    static const std::pair<int, const char*> order[] = {
        {0, "Memory"}, {1, "Reasoning"}, {2, "Attention"}, {4, "Coordination"}, {3, "Visuospatial"}};
    for (auto [i, name] : order) {
        const auto& list = categories.lists[i];
        if (std::find(list.begin(), list.end(), scene) != list.end()) return name;
    }
    return std::nullopt;
}

bool AcceptResult(std::vector<int>& results, int& runIndex, int gameIndex, int score) {
    // The range tests come before the slot is read, so a bad index is refused without touching the
    // vector.
    if (gameIndex != runIndex || gameIndex < 0 || gameIndex >= static_cast<int>(results.size()) ||
        results[gameIndex] != kNotPlayed) {
        engine::Log::warning("Daily: refused a result for game " + std::to_string(gameIndex) + " at run step " +
                             std::to_string(runIndex));
        return false;
    }
    results[gameIndex] = std::clamp(score, 0, 100);
    ++runIndex;
    return true;
}

AnalyticsEvent StartEvent() { return {"daily_start", {{"daily_started", "sessions"}}}; }

AnalyticsEvent GameReportEvent(const CategoryLists& categories, const std::vector<std::string>& games,
                               const std::vector<int>& results, int k) {
    AnalyticsEvent e{"daily_procces", {}};
    // An index outside the run gives an empty scene name, and further down a score of -1, instead
    // of reading past either list.
    const std::string scene = k >= 0 && k < static_cast<int>(games.size()) ? games[k] : std::string();
    if (auto area = CategoryName(categories, scene)) e.params.emplace_back("area_completed", *area);
    e.params.emplace_back("game_completed", scene);
    const int score = k >= 0 && k < static_cast<int>(results.size()) ? results[k] : kNotPlayed;
    e.params.emplace_back("score", std::to_string(score));
    return e;
}

std::string FloatText(float value) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    // to_chars writes no terminating zero, so the string is built from the two ends of the written
    // text.
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

AnalyticsEvent CompletedEvent(float totalSeconds) { return {"daily_completed", {{"time", FloatText(totalSeconds)}}}; }

StepPlan PlanStep(int runIndex, const std::vector<std::string>& games, const RunProgress& progress) {
    const int n = static_cast<int>(games.size());
    if (progress.ended || n == 0 || runIndex < 0) return {};
    // Index 0 loads the first game with nothing to report; index 3 reports game 2 and loads game
    // 3. With five games, index 5 falls through to the end and reports game 4.
    if (runIndex < n) return {StepPlan::Kind::LoadGame, runIndex >= 1 ? runIndex - 1 : -1, games[runIndex]};
    return {StepPlan::Kind::EndRun, n - 1, {}};
}

void EndRun(RunProgress& progress, const std::vector<int>& results, engine::Prefs& prefs, const DayDate& today) {
    // A second call must not store again, as the difficulty would move twice for one run.
    if (progress.ended) return;
    progress.ended = true;
    progress.endDay = today;
    progress.unshownScore = StoreRunResult(results, prefs, today);
}

}  // namespace mentis::daily
