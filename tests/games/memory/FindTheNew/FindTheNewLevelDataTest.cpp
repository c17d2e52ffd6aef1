// The shipped "FN_Levels": every row reads, stays inside the game's ranges, codes run 1..N, and
// difficulty never drops from one level to the next; the picture folder holds enough.
#include <gtest/gtest.h>

#include <string>

#include "games/common/LevelTable.h"
#include "games/memory/FindTheNew/FN_CellResizer.h"
#include "games/memory/FindTheNew/FN_GameManager.h"
#include "tests/games/common/GamesTestSupport.h"
#include "tests/games/common/LevelDataSupport.h"

namespace mentis::games {
namespace {

using namespace testing;

// The game's own reader, plus what only the shipped data promises: something new to find on
// every grid and a time to look at the pictures.
FN_Level parseFnRow(LevelRowReader& r) {
    FN_Level row = FN_Level::ParseLevel(r);
    if (!r.ok()) return row;
    if (row.shownCards_ >= row.cardAmount_) r.Fail(2, "no new picture to find");
    if (row.showTime_ <= 0) r.Fail(3, "showTime not above 0");
    return row;
}

TEST(LevelTablesData, FindTheNew) {
    LogCapture log;
    const auto table = readShipped("FN_Levels", parseFnRow);
    expectCodesOneToN(table);
    EXPECT_TRUE(log.lines.empty());

    // More pictures to remember, one layout step at a time; with the same set, a larger grid and
    // less time to look.
    for (std::size_t i = 1; i < table.levels.size(); ++i) {
        const FN_Level& a = table.levels[i - 1];
        const FN_Level& b = table.levels[i];
        const int step = countStep(FN_CellResizer::kCardCounts, a.shownCards_, b.shownCards_);
        EXPECT_TRUE(step == 0 || step == 1) << "level " << b.code_;
        if (step == 0) {
            EXPECT_GE(b.cardAmount_, a.cardAmount_) << "level " << b.code_;
            EXPECT_LE(b.showTime_, a.showTime_) << "level " << b.code_;
        }
    }
}

// The play grid takes cardAmount pictures from the folder.
TEST(LevelTablesData, FindTheNewPictureFolderHoldsEnoughForEveryLevel) {
    const auto fn = readShipped("FN_Levels", parseFnRow);
    for (const FN_Level& row : fn.levels)
        EXPECT_GE(picturesIn("FN_Cards"), static_cast<std::size_t>(row.cardAmount_)) << "level " << row.code_;
}

}  // namespace
}  // namespace mentis::games
