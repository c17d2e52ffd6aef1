// The run's mean, the difficulty it moves and the keys its end writes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "core/daily/DailyResult.h"
#include "engine/platform/Prefs.h"

namespace mentis::daily::test {
namespace {

TEST(DailyResult, MeanRoundsHalvesToEven) {
    const std::pair<float, int> rounding[] = {{89.5f, 90}, {90.5f, 90}, {0.5f, 0}, {1.5f, 2}, {89.4f, 89}, {89.6f, 90}};
    for (auto [v, expected] : rounding) EXPECT_EQ(RoundHalfToEven(v), expected) << v;

    struct Case {
        std::vector<int> slots;
        std::optional<int> mean;
    } cases[] = {
        {{100, 100, 100, 100, 50}, 90},
        {{90, 90, 90, 90, 89}, 90},  // 89.8
        {{0, 0, 0, 0, 0}, 0},
        {{89, 90}, 90},  // 89.5
        {{90, 91}, 90},  // 90.5
        {{100, 100, 100, 100, -1}, std::nullopt},
        {{100, 101}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(MeanScore(c.slots), c.mean) << ::testing::PrintToString(c.slots);
    EXPECT_EQ(MeanText(73), "73 / 100");
}

TEST(DailyResult, DifficultyTableAndClamp) {
    const std::pair<int, int> changes[] = {
        {100, 4}, {90, 4}, {89, 2}, {75, 2}, {74, 1}, {55, 1}, {54, 0},
        {45, 0},  {44, -1}, {25, -1}, {24, -2}, {10, -2}, {9, -4}, {0, -4},
    };
    for (auto [mean, change] : changes) EXPECT_EQ(UpdatedDifficulty(15, mean), 15 + change) << mean;

    struct Case {
        int current, mean, expected;
    } clamps[] = {{28, 95, 29}, {29, 100, 29}, {2, 5, 0}, {0, 0, 0}, {1, 20, 0}, {9, 0, 5}};
    for (const Case& c : clamps) EXPECT_EQ(UpdatedDifficulty(c.current, c.mean), c.expected) << c.current << "/" << c.mean;
}

TEST(DailyResult, TheRunIsStoredOnceAtItsEndAndShownOnce) {
    const auto file = std::filesystem::temp_directory_path() / ("mentis-daily-" + std::to_string(::getpid()) + ".json");
    std::filesystem::remove(file);
    engine::Prefs prefs(file);
    RunProgress progress;
    std::vector<int> results = {0, 0, 0, 0, 0};

    // A visit with no run that just ended (a later visit, a restart) gets nothing.
    EXPECT_EQ(TakeUnshownScore(progress), std::nullopt);

    EndRun(progress, results, prefs, {2025, 3, 7});
    // Everything is on disk the moment the run ends, before any result screen.
    const engine::Prefs disk(file);
    EXPECT_EQ(disk.GetInt("dificultad_daily"), 5);
    EXPECT_EQ(disk.GetString("Primer_daily"), "2025-3-7");
    EXPECT_EQ(disk.GetInt("daily_2025_3_7"), 1);
    EXPECT_EQ(disk.GetInt("media_2025_3_7", -1), 0);
    EXPECT_TRUE(disk.HasKey("juegos_2025_3_7"));
    EXPECT_EQ(disk.GetString("juegos_2025_3_7", "x"), "");

    EXPECT_EQ(TakeUnshownScore(progress), (RunScore{0, 5}));
    // The screen shown again, or a second end: the difficulty moved once.
    EXPECT_EQ(TakeUnshownScore(progress), std::nullopt);
    EndRun(progress, results, prefs, {2025, 3, 7});
    EXPECT_EQ(engine::Prefs(file).GetInt("dificultad_daily"), 5);

    // A run that ended with an unplayed slot marks the day but scores nothing.
    progress.Restart();
    results = {80, 80, -1, -1, -1};
    EndRun(progress, results, prefs, {2025, 3, 8});
    EXPECT_EQ(TakeUnshownScore(progress), std::nullopt);
    EXPECT_EQ(engine::Prefs(file).GetInt("daily_2025_3_8"), 1);
    EXPECT_FALSE(prefs.HasKey("media_2025_3_8"));
    EXPECT_EQ(prefs.GetInt("dificultad_daily"), 5);
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace mentis::daily::test
