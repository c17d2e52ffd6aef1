// What a finished level leaves behind (best score, next level unlocked) and which level plays next.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Prefs.h"
#include "games/common/LevelList.h"
#include "tests/games/common/GamesTestSupport.h"

namespace mentis::games {
namespace {

using testing::TestLevel;
constexpr LevelStatus U = LevelStatus::Unlocked;
constexpr LevelStatus L = LevelStatus::Locked;

// Levels 1..n as the loader leaves them on a fresh install, with their records stored.
struct Game {
    // Code 1 starts open and the others locked, in the list and in the store alike, so a test that
    // wants the two to disagree must change one side itself.
    explicit Game(int n) : store("PC_level_", &prefs) {
        for (int i = 1; i <= n; ++i) {
            TestLevel level;
            level.code_ = std::to_string(i);
            level.status_ = i == 1 ? U : L;
            levels.push_back(level);
            prefs.SetString("PC_level_" + level.code_, i == 1 ? "1#0" : "0#0");
        }
    }
    // Writes the list entry and the record together. The code counts from 1 and the list from 0,
    // so set(3, ...) changes levels[2]; this holds only while no entry has been erased, and the
    // code must lie in 1..n.
    void set(int code, LevelStatus status, int score) {
        levels[code - 1].status_ = status;
        levels[code - 1].score_ = score;
        store.SaveLevelData(std::to_string(code), status, score);
    }
    // The fallback text cannot be mistaken for a record, so a comparison with a record fails
    // plainly when the key is absent.
    std::string record(int code) const { return prefs.GetString("PC_level_" + std::to_string(code), "(none)"); }

    // Must stay declared above store: members are constructed in declaration order, and store is
    // handed the address of prefs.
    engine::Prefs prefs{""};
    ProgressStore store;
    std::vector<TestLevel> levels;
};

TEST(LevelListSaveBest, StoredBestNeverDecreases) {
    Game game(3);
    EXPECT_EQ(SaveBestResult(game.store, game.levels[0], 90), 90);
    EXPECT_EQ(game.record(1), "1#90");
    EXPECT_EQ(SaveBestResult(game.store, game.levels[0], 40), 90);  // a poorer replay after Restart
    EXPECT_EQ(game.record(1), "1#90");
    // The list entry takes the best that now stands, not the 40 just played.
    EXPECT_EQ(game.levels[0].score_, 90);

    // The list entry is stale (opened before a better result was stored): the store still wins.
    game.prefs.SetString("PC_level_2", "1#95");
    // The entry still says Locked with score 0 while the store holds 95, so the result is the
    // larger of 95 and 60, and the entry's status is brought up to date as well.
    EXPECT_EQ(SaveBestResult(game.store, game.levels[1], 60), 95);
    EXPECT_EQ(game.record(2), "1#95");
    EXPECT_EQ(game.levels[1].status_, U);

    // 140 is cut to the top score of 100. Code 3 was still locked, so saving a result also opens
    // the level: "0#0" becomes "1#100".
    EXPECT_EQ(SaveBestResult(game.store, game.levels[2], 140), 100);
    EXPECT_EQ(game.record(3), "1#100");
}

TEST(LevelListUnlockNext, FinishedLevelUnlocksTheNextWonOrLost) {
    Game game(10);
    game.set(3, U, 0);
    // The last argument is the position of the finished level, not its code: position 2 is code 3,
    // so code 4 opens. True means that a record was newly unlocked.
    EXPECT_TRUE(UnlockNextLevel(game.store, game.levels, 2));  // level 3 lost with 0
    EXPECT_EQ(game.record(4), "1#0");
    EXPECT_EQ(game.levels[3].status_, U);
    // One finished level opens one further level; code 5 stays locked.
    EXPECT_EQ(game.record(5), "0#0");
}

TEST(LevelListUnlockNext, UnlockedNextLevelKeepsItsScore) {
    Game game(5);
    game.set(3, U, 70);
    // Finishing position 1 points at code 3, which is already open. Writing a new "1#0" here would
    // lose the 70.
    EXPECT_FALSE(UnlockNextLevel(game.store, game.levels, 1));
    EXPECT_EQ(game.record(3), "1#70");

    // Locked in a stale list, unlocked in the store: the record is left alone and the list follows.
    game.prefs.SetString("PC_level_5", "1#55");
    EXPECT_FALSE(UnlockNextLevel(game.store, game.levels, 3));
    EXPECT_EQ(game.record(5), "1#55");
    EXPECT_EQ(game.levels[4].status_, U);
    EXPECT_EQ(game.levels[4].score_, 55);
}

TEST(LevelListUnlockNext, UnreadableNextRecordOpensButIsKeptUntilAScore) {
    Game game(4);
    game.prefs.SetString("PC_level_2", "1;85");
    // The answer is false because nothing is written, although the list entry does open. The
    // player can go on while the unreadable text stays in the store.
    EXPECT_FALSE(UnlockNextLevel(game.store, game.levels, 0));
    EXPECT_EQ(game.levels[1].status_, U);
    EXPECT_EQ(game.record(2), "1;85");
    // "1;85" has no '#', so it yields no earlier best. The 30 therefore wins and replaces the
    // text; the 85 is not salvaged.
    EXPECT_EQ(SaveBestResult(game.store, game.levels[1], 30), 30);
    EXPECT_EQ(game.record(2), "1#30");
}

TEST(LevelListUnlockNext, NothingAfterTheLastLevel) {
    Game game(3);
    const std::string before = game.record(3);
    // Position 2 is the last entry and position 7 lies beyond the list; both must answer false
    // without creating a record for a code that does not exist.
    EXPECT_FALSE(UnlockNextLevel(game.store, game.levels, 2));
    EXPECT_FALSE(UnlockNextLevel(game.store, game.levels, 7));
    EXPECT_FALSE(game.prefs.HasKey("PC_level_4"));
    EXPECT_EQ(game.record(3), before);

    Game empty(0);
    EXPECT_FALSE(UnlockNextLevel(empty.store, empty.levels, 0));
}

TEST(LevelListUnlockNext, FollowsTheListWhenARowWasSkipped) {
    Game game(4);
    // From here on position and code differ: position 2 holds code 4.
    game.levels.erase(game.levels.begin() + 2);  // row 3 was malformed: codes 1, 2, 4
    // The next level is the next entry of the list, not the code plus one: after code 2 comes code
    // 4.
    EXPECT_TRUE(UnlockNextLevel(game.store, game.levels, 1));
    EXPECT_EQ(game.record(4), "1#0");
    EXPECT_EQ(NextLevelIndex(game.levels, 1), 2u);
    EXPECT_EQ(NextLevelIndex(game.levels, 2), std::nullopt);
}

TEST(LevelListDailyPlay, PicksTheLastUnscoredLevelBeforeTheFirstLocked) {
    Game fresh(5);
    EXPECT_EQ(DailyPlayLevelIndex(fresh.levels), 0u);

    Game playing(5);
    playing.set(1, U, 80);
    playing.set(2, U, 40);
    playing.set(3, U, 0);
    // Codes 1 to 3 are open and 4 is locked; of the open ones only code 3, at position 2, has no
    // score.
    EXPECT_EQ(DailyPlayLevelIndex(playing.levels), 2u);

    Game allScored(5);
    allScored.set(1, U, 80);
    allScored.set(2, U, 40);
    // Codes 1 and 2 have scores and 3 is locked, so no unscored level comes before the first
    // locked one and the fallback applies.
    EXPECT_EQ(DailyPlayLevelIndex(allScored.levels), 4u);  // the last level, locked or not

    Game none(0);
    EXPECT_EQ(DailyPlayLevelIndex(none.levels), std::nullopt);
}

TEST(LevelListUnlockNext, ListsOfSharedRecords) {
    engine::Prefs prefs("");
    ProgressStore store("PC_level_", &prefs);
    // The same functions must accept lists of pointers to levels; SaveBestResult takes the level
    // itself, hence the dereference below.
    std::vector<std::shared_ptr<TestLevel>> levels;
    for (const char* code : {"1", "2"}) {
        levels.push_back(std::make_shared<TestLevel>());
        levels.back()->code_ = code;
    }
    levels[0]->status_ = U;
    EXPECT_EQ(DailyPlayLevelIndex(levels), 0u);
    EXPECT_EQ(SaveBestResult(store, *levels[0], 70), 70);
    // This test stored no record for code 2 beforehand, so the unlock has to create it.
    EXPECT_TRUE(UnlockNextLevel(store, levels, 0));
    EXPECT_EQ(levels[1]->status_, U);
    EXPECT_EQ(prefs.GetString("PC_level_2"), "1#0");
    EXPECT_EQ(IndexOfLevel(levels, "2"), 1u);
}

}  // namespace
}  // namespace mentis::games
