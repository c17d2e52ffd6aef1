// The shipped "PC_Levels": every row reads, stays inside the game's ranges, codes run 1..N, and
// difficulty never drops from one level to the next; the picture folders hold enough.
#include <gtest/gtest.h>

#include <string>

#include "games/common/LevelTable.h"
#include "games/memory/PairsOfCards/PC_CellResizer.h"
#include "games/memory/PairsOfCards/PC_Level.h"
#include "tests/games/common/GamesTestSupport.h"
#include "tests/games/common/LevelDataSupport.h"

namespace mentis::games {
namespace {

using namespace testing;

// The game's own reader, plus what only the shipped data promises: a face-up time for every
// board, rows x cols filling the grid, and BW written as 0 or 1.
PC_Level parsePcRow(LevelRowReader& r) {
    PC_Level row = PC_Level::Parse(r);
    if (!r.ok()) return row;
    if (row.showTime_ <= 0) r.Fail(3, "showTime not above 0");
    if (row.rows_ * row.cols_ != row.cardAmount_) r.Fail(5, "rows x cols is not the card count");
    if (const int bw = r.Int(7); bw != 0 && bw != 1) r.Fail(7, "BW not 0 or 1");
    return row;
}

TEST(LevelTablesData, PairsOfCards) {
    LogCapture log;
    const auto table = readShipped("PC_Levels", parsePcRow);
    expectCodesOneToN(table);
    EXPECT_TRUE(log.lines.empty());

    // More cards, one layout step at a time; at one count, less time to look and to play, and
    // greyscale only after colour.
    for (std::size_t i = 1; i < table.levels.size(); ++i) {
        const PC_Level& a = table.levels[i - 1];
        const PC_Level& b = table.levels[i];
        const int step = countStep(PC_CellResizer::kCardCounts, a.cardAmount_, b.cardAmount_);
        EXPECT_TRUE(step == 0 || step == 1) << "level " << b.code_;
        if (step == 0) {
            EXPECT_LE(b.showTime_, a.showTime_) << "level " << b.code_;
            EXPECT_LE(b.minTime_, a.minTime_) << "level " << b.code_;
            EXPECT_GE(b.BW_, a.BW_) << "level " << b.code_;
        } else {
            EXPECT_GE(b.minTime_, a.minTime_) << "level " << b.code_;  // more pairs need more time
        }
    }
}

// A board draws cardAmount / 2 pictures from its family (from every family with Random).
TEST(LevelTablesData, PairsOfCardsPictureFoldersHoldEnoughForEveryLevel) {
    const auto pc = readShipped("PC_Levels", parsePcRow);
    for (const PC_Level& row : pc.levels) {
        for (int family = 0; family < kPC_PictureFamilies; ++family) {
            if (row.family_ != PC_Families::Random && static_cast<int>(row.family_) != family) continue;
            const std::string folder = "PC_Cards/" + std::string(kPC_FamilyNames[family]);
            EXPECT_GE(picturesIn(folder), static_cast<std::size_t>(row.cardAmount_ / 2))
                << folder << ", level " << row.code_;
        }
    }
}

}  // namespace
}  // namespace mentis::games
