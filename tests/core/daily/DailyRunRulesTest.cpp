// One daily run: the draw, the reports of each game, the step after it and the end of the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/daily/DailyResult.h"
#include "core/daily/DailyRunRules.h"
#include "engine/core/Random.h"
#include "engine/platform/Prefs.h"
#include "tests/core/daily/DailyTestSupport.h"

namespace mentis::daily::test {
namespace {
using Kind = StepPlan::Kind;

// The position of a list is its meaning: memory, reasoning, attention, visuospatial, coordination.
// Slot k of a run is drawn from list k, so changing the order would change the areas that are
// reported.
CategoryLists Categories() {
    return {{{{"TapColors", "ShoppingList", "RiskyRoad"},
              {"LondonTower", "MasterMind"},
              {"Differences", "WordSearch", "FindTheIntruder"},
              {"Symmetry", "Figures"},
              {"CambioCarril", "Laberinto", "DosPuntos", "CortaFruta"}}}};
}

// GoogleTest builds a new fixture for each test, so changes to the lists, slots or progress do not
// carry over.
class DailyRun : public ::testing::Test {
protected:
    CategoryLists categories = Categories();
    // One game from each list, in list order, as a real draw would give.
    std::vector<std::string> games = {"TapColors", "MasterMind", "WordSearch", "Figures", "Laberinto"};
    std::vector<int> results = FreshResults();
    // The slot that is waiting for its result. It goes from 0 to 5, and 5 means that all five
    // games have reported.
    int index = 0;
    RunProgress progress;
    engine::Prefs prefs{""};
};

TEST_F(DailyRun, DrawTakesOneGameOfEachCategoryInOrder) {
    // The fixed seed makes the draws repeatable, so the check that each game turns up cannot fail
    // by chance from one run to the next.
    engine::Random random(1234);
    std::array<std::set<std::string>, kRunLength> seen;
    for (int draw = 0; draw < 200; ++draw) {
        auto run = DrawRun(categories, random);
        // The size is asserted first because the loop below reads run[i] for all five slots.
        ASSERT_EQ(run.size(), 5u);
        for (int i = 0; i < kRunLength; ++i) {
            const auto& list = categories.lists[i];
            ASSERT_NE(std::find(list.begin(), list.end(), run[i]), list.end()) << run[i];
            seen[i].insert(run[i]);
        }
    }
    // Every game of every list comes up: no entry is out of the draw's reach.
    for (int i = 0; i < kRunLength; ++i) EXPECT_EQ(seen[i].size(), categories.lists[i].size()) << i;

    categories.lists[3].clear();
    // One empty category cancels the whole draw; a run of four games would put the later slots out
    // of step with their categories.
    EXPECT_TRUE(DrawRun(categories, random).empty());
}

TEST_F(DailyRun, EachGameReportsOnceAndTheRunEndsAfterTheFifth) {
    StepPlan plan = PlanStep(index, games, progress);
    EXPECT_EQ(plan.kind, Kind::LoadGame);
    EXPECT_EQ(plan.scene, "TapColors");
    // The report index is the slot just finished, one below the run index. At the start no game
    // has finished, hence -1.
    EXPECT_EQ(plan.reportIndex, -1);  // Play reports nothing

    const int scores[] = {80, 0, 100, 51, 50};
    for (int k = 0; k < kRunLength; ++k) {
        // Accepting a result stores the score and moves the index on, both through references.
        // PlanStep then works from the new index: after slot 0 is accepted it reports 0 and loads
        // game 1.
        ASSERT_TRUE(AcceptResult(results, index, k, scores[k]));
        EXPECT_EQ(index, k + 1);
        EXPECT_EQ(results[k], scores[k]);
        // A second Next or Skip of the same game: nothing moves.
        EXPECT_FALSE(AcceptResult(results, index, k, 7));
        EXPECT_EQ(index, k + 1);
        if (k + 1 < kRunLength) {
            EXPECT_EQ(results[k + 1], kNotPlayed);
        }

        plan = PlanStep(index, games, progress);
        EXPECT_EQ(plan.reportIndex, k);
        if (k + 1 < kRunLength) {
            EXPECT_EQ(plan.kind, Kind::LoadGame);
            EXPECT_EQ(plan.scene, games[k + 1]);
        } else {
            // After the fifth result the index is 5: slot 4 still has to be reported, but there is
            // no scene left to load.
            EXPECT_EQ(plan.kind, Kind::EndRun);
        }
    }
    // Ending the run is recorded in progress. The index stays at 5, so that record is what turns
    // the next plan from EndRun into Nothing.
    EndRun(progress, results, prefs, {2025, 3, 7});
    EXPECT_EQ(prefs.GetInt("daily_2025_3_7"), 1);
    // A further step after the end marks nothing and sends nothing.
    EXPECT_EQ(PlanStep(index, games, progress).kind, Kind::Nothing);
    EXPECT_FALSE(AcceptResult(results, index, 5, 10));
}

TEST_F(DailyRun, RefusedAndClampedReports) {
    struct Case {
        const char* name;
        int runIndex, gameIndex, score;
        bool accepted;
        int stored;
    } cases[] = {
        {"current game", 2, 2, 64, true, 64},
        {"game ahead of the run", 2, 3, 64, false, kNotPlayed},
        {"game behind the run", 2, 1, 64, false, kNotPlayed},
        {"negative index", -1, -1, 64, false, kNotPlayed},
        {"past the last slot", 5, 5, 64, false, kNotPlayed},
        {"score above 100", 2, 2, 150, true, 100},
        {"negative score", 2, 2, -1, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> slots = FreshResults();
        int i = c.runIndex;
        // A report is accepted when its game index equals the run index and lies within the five
        // slots. Scores are limited to 0 to 100 and not refused. A score of -1 has to become 0,
        // because stored as it is it would read as a game not played.
        EXPECT_EQ(AcceptResult(slots, i, c.gameIndex, c.score), c.accepted);
        EXPECT_EQ(i, c.runIndex + (c.accepted ? 1 : 0));
        // Indexes -1 and 5 have no slot, so reading the stored value for those cases would go
        // outside the vector.
        if (c.gameIndex >= 0 && c.gameIndex < kRunLength) {
            EXPECT_EQ(slots[c.gameIndex], c.stored);
        }
    }
    // A slot already holding a score is not overwritten.
    std::vector<int> slots = {70, 30, -1, -1, -1};
    int i = 1;
    // The game index matches the run index here, so it is the filled slot alone that causes the
    // refusal.
    EXPECT_FALSE(AcceptResult(slots, i, 1, 90));
    EXPECT_EQ(slots[1], 30);
}

TEST_F(DailyRun, RunEndingAtMidnightMarksOneDay) {
    ZoneGuard zone("Europe/Madrid");
    FakeClockGuard clock(engine::Clock::fromLocal(2025, 3, 7, 23, 59, 59));
    // These scores add up to 449, a mean of 89.8, which is stored as 90.
    results = {90, 90, 90, 90, 89};
    index = 5;
    EndRun(progress, results, prefs, LocalToday());
    engine::Clock::advanceFake(2);  // the result screen starts after the fade, on the 8th
    // This call passes the 8th, but progress already records the end of the run, so it writes
    // nothing under the new date.
    EndRun(progress, results, prefs, LocalToday());

    auto score = TakeUnshownScore(progress);
    // The second EndRun must not use up the score: it is still waiting for the result screen to
    // take it.
    ASSERT_TRUE(score);
    EXPECT_EQ(prefs.GetInt("daily_2025_3_7"), 1);
    EXPECT_EQ(prefs.GetInt("media_2025_3_7", -1), 90);
    EXPECT_FALSE(prefs.HasKey("daily_2025_3_8"));
    EXPECT_FALSE(prefs.HasKey("media_2025_3_8"));
}

TEST_F(DailyRun, EventsAsSent) {
    EXPECT_EQ(StartEvent(), (AnalyticsEvent{"daily_start", {{"daily_started", "sessions"}}}));

    results = {80, 0, -1, -1, -1};
    // The area comes from the list that holds the game's scene name, and the score from the same
    // slot. A score of 0 is sent as a value, not left out.
    EXPECT_EQ(GameReportEvent(categories, games, results, 1),
              (AnalyticsEvent{"daily_procces",
                              {{"area_completed", "Reasoning"}, {"game_completed", "MasterMind"}, {"score", "0"}}}));
    // A scene in two lists reports coordination before visuospatial; one in none leaves the area out.
    categories.lists[3].push_back("Laberinto");
    results = {1, 2, 3, 4, 55};
    EXPECT_EQ(GameReportEvent(categories, games, results, 4).params.front(),
              (std::pair<std::string, std::string>{"area_completed", "Coordination"}));
    games[0] = "Unknown";
    // With no area found, the parameter is dropped, not sent empty, so the game's name moves to
    // the front of the list.
    EXPECT_EQ(GameReportEvent(categories, games, results, 0).params,
              (std::vector<std::pair<std::string, std::string>>{{"game_completed", "Unknown"}, {"score", "1"}}));

    const std::pair<float, const char*> times[] = {{0.f, "0"}, {12.5f, "12.5"}, {3.1f, "3.1"}, {187.25f, "187.25"}};
    // Times are written in their shortest form: no trailing zeros, and 3.1f gives 3.1 and not the
    // longer digits that appear when the float is widened to a double.
    for (auto [t, text] : times) EXPECT_EQ(CompletedEvent(t), (AnalyticsEvent{"daily_completed", {{"time", text}}}));
}

}  // namespace
}  // namespace mentis::daily::test
