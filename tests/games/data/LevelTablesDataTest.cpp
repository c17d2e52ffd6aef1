// Checks over the shipped level tables of PairsOfCards and FindTheNew: every row reads, stays
// inside the game's ranges, codes run 1..N, and difficulty never drops from one level to the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Resources.h"
#include "games/memory/FindTheNew/FN_CellResizer.h"
#include "games/memory/PairsOfCards/PC_CellResizer.h"
#include "games/common/LevelTable.h"
#include "games/memory/FindTheNew/FN_GameManager.h"
#include "games/memory/PairsOfCards/PC_Level.h"
#include "tests/games/common/GamesTestSupport.h"

namespace mentis::games {
namespace {

using testing::LogCapture;

template <class Parse>
auto readShipped(std::string_view name, Parse parse) {
    const auto oldRoot = engine::Resources::root();
    engine::Resources::SetRoot(MENTIS_RESOURCE_DIR);
    const std::optional<std::string> text = LoadLevelTableText(name);
    engine::Resources::SetRoot(oldRoot);
    EXPECT_TRUE(text.has_value()) << name;
    return ReadLevelTable(text.value_or(""), name, parse);
}

template <class Row>
void expectCodesOneToN(const LevelTable<Row>& table) {
    EXPECT_GE(table.levels.size(), 30u);
    for (const std::string& p : table.problems) ADD_FAILURE() << p;
    if (!table.problems.empty()) return;  // a skipped row would shift every later code
    for (std::size_t i = 0; i < table.levels.size(); ++i) EXPECT_EQ(table.levels[i].code_, std::to_string(i + 1));
}

template <std::size_t N>
int countStep(const std::array<int, N>& counts, int from, int to) {
    const auto a = std::find(counts.begin(), counts.end(), from);
    const auto b = std::find(counts.begin(), counts.end(), to);
    return static_cast<int>(b - a);
}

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

std::size_t picturesIn(const std::string& folder) {
    const auto oldRoot = engine::Resources::root();
    engine::Resources::SetRoot(MENTIS_RESOURCE_DIR);
    const std::size_t n = engine::Resources::ListAll(folder, {".png"}).size();
    engine::Resources::SetRoot(oldRoot);
    return n;
}

// A board draws cardAmount / 2 pictures from its family (from every family with Random), and the
// play grid of FindTheNew cardAmount pictures from its folder.
TEST(LevelTablesData, PictureFoldersHoldEnoughForEveryLevel) {
    const auto pc = readShipped("PC_Levels", parsePcRow);
    for (const PC_Level& row : pc.levels) {
        for (int family = 0; family < kPC_PictureFamilies; ++family) {
            if (row.family_ != PC_Families::Random && static_cast<int>(row.family_) != family) continue;
            const std::string folder = "PC_Cards/" + std::string(kPC_FamilyNames[family]);
            EXPECT_GE(picturesIn(folder), static_cast<std::size_t>(row.cardAmount_ / 2))
                << folder << ", level " << row.code_;
        }
    }
    const auto fn = readShipped("FN_Levels", parseFnRow);
    for (const FN_Level& row : fn.levels)
        EXPECT_GE(picturesIn("FN_Cards"), static_cast<std::size_t>(row.cardAmount_)) << "level " << row.code_;
}

}  // namespace
}  // namespace mentis::games
