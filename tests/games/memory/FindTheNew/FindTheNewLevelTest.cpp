// FindTheNew's level rows and grid: what a row must hold, the column counts, and every shipped
// grid fitting the board under its instruction.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "games/common/LevelTable.h"
#include "games/memory/FindTheNew/FN_GameManager.h"
#include "tests/games/memory/FindTheNew/FindTheNewTestSupport.h"

namespace mentis::test {
namespace {

using games::FN_Level;

TEST(FN_LevelRows, RowsOutsideWhatTheGridCanLayOutAreRejectedWithTheirReason) {
    struct Case {
        const char* row;
        const char* problem;  // empty: the row is kept
    };
    // Fields are numbered from 0 with the code first, so the card count is field 1 and the show
    // time field 3. In "1,6,8,3" both counts are known ones, so only their relation can be the
    // fault.
    const Case cases[] = {
        {"1,12,4,5", ""},
        {"1,4,4,0", ""},  // nothing new to find, and no time to look: still a level
        {"1,5,2,3", "field 1: card count the grid layout does not know"},
        {"1,8,5,3", "field 2: shown count the grid layout does not know"},
        {"1,8,0,3", "field 2: shown count the grid layout does not know"},
        {"1,6,8,3", "field 2: more pictures shown than the grid holds"},
        {"1,8,4,-1", "field 3: showTime below 0"},
        {"1,8,four,3", "field 2"},
        {"1,8,4", "field 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // Each row is read in a table of its own, so a rejected row must leave no levels and
        // exactly one problem.
        const auto table = games::ReadLevelTable(std::string("code,cardAmount,shownCards,showTime\n") + c.row + "\n",
                                                 "FN_Levels", FN_Level::ParseLevel);
        if (*c.problem == 0) {
            ASSERT_EQ(table.levels.size(), 1u);
            EXPECT_TRUE(table.problems.empty());
        } else {
            EXPECT_TRUE(table.levels.empty());
            ASSERT_EQ(table.problems.size(), 1u);
            // The message is searched for the expected text rather than compared whole, so the
            // last two cases can name just the field.
            EXPECT_NE(table.problems[0].find(c.problem), std::string::npos) << table.problems[0];
        }
    }
    // The header names differ from those above and the row still reads, with the values taken in
    // the same order.
    const auto table = games::ReadLevelTable("code,a,b,c\n1,18,8,9\n", "FN_Levels", FN_Level::ParseLevel);
    ASSERT_EQ(table.levels.size(), 1u);
    const FN_Level& l = table.levels[0];
    EXPECT_EQ(l.code_, "1");
    EXPECT_EQ(l.cardAmount_, 18);
    EXPECT_EQ(l.shownCards_, 8);
    EXPECT_EQ(l.showTime_, 9);
    // The row has no column field: the 3 follows from the 18 cards, as in the counts tested below.
    EXPECT_EQ(l.cols_, 3);
}

// The last two pairs, 5 and 1, expect as many columns as cards, which puts them all in a single
// row.
TEST(FN_LevelRows, ColumnCounts) {
    const std::vector<std::pair<int, int>> expected = {{2, 2},  {3, 3},  {4, 2},  {6, 2},  {8, 2}, {12, 3},
                                                       {16, 4}, {18, 3}, {20, 4}, {24, 4}, {5, 5}, {1, 1}};
    for (auto [count, cols] : expected) EXPECT_EQ(FN_Level::GetColumnAmount(count), cols) << count;
}

// Each count the grids use, memorised and played: every card on the board and below its header,
// the instruction above the top row and on the screen.
TEST_F(FindTheNewTest, EveryGridFitsTheBoardBelowItsInstruction) {
    // Each level shows as many pictures as its grid holds, so a single row tests the same count in
    // both phases; a count of 8 gives a row ending in 8,8,0. Nothing new to find and no show time
    // are both allowed by the row reader.
    std::string table = "code,cardAmount,shownCards,showTime\n";
    const auto& counts = games::FN_CellResizer::kCardCounts;
    for (std::size_t i = 0; i < counts.size(); ++i)
        table += std::to_string(i + 1) + "," + std::to_string(counts[i]) + "," + std::to_string(counts[i]) + ",0\n";
    // The table has to be in place before Open starts the game that plays it.
    FN_TestGameManager::NextTable() = table;
    games::FN_GameManager* g = Open();
    const engine::Vec2 screen = engine::Canvas::ScreenSize();
    // Heights grow upward, and the header is taken as the top tenth of the screen: at a height of
    // 1920 the board must end at 1728.
    const float headerBottom = screen.y * 0.9f;

    auto bounds = [&](const std::string& path, float& left, float& right, float& bottom, float& top) {
        engine::Vec2 c[4];
        harness->Find(path)->transform().worldCorners(c);
        // Taking the least and greatest of all four corners gives the edges whatever order the
        // corners come in.
        left = std::min({c[0].x, c[1].x, c[2].x, c[3].x});
        right = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
        bottom = std::min({c[0].y, c[1].y, c[2].y, c[3].y});
        top = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    };
    auto check = [&](const std::string& prefix, int count) {
        SCOPED_TRACE(prefix + std::to_string(count));
        // Starts far below any card, so the first card's top replaces it and the highest top
        // remains after the loop.
        float gridTop = -1e9f;
        for (int i = 0; i < count; ++i) {
            const std::string path = std::string(kGrid) + prefix + std::to_string(i);
            // A missing card would leave bounds with nothing to measure. The assertion leaves only
            // this lambda, so the loop over the counts goes on.
            ASSERT_TRUE(harness->Find(path)) << path;
            float l, r, b, t;
            bounds(path, l, r, b, t);
            EXPECT_GT(t - b, 100) << "a card big enough to tap";
            EXPECT_GE(l, 0);
            EXPECT_LE(r, screen.x);
            EXPECT_GE(b, 0);
            gridTop = std::max(gridTop, t);
        }
        float l, r, b, t;
        bounds("Canvas/Game/Board/CanvasGamePanel/InstructionsText", l, r, b, t);
        // The instruction's lower edge may touch the highest card's top but not go below it.
        EXPECT_GE(b, gridTop) << "the instruction stands clear of the grid";
        EXPECT_LE(t, headerBottom);
        EXPECT_GE(l, 0);
        EXPECT_LE(r, screen.x);
    };
    for (std::size_t i = 0; i < counts.size(); ++i) {
        // Codes were written as index + 1 when the table was built, so this opens the level whose
        // grid holds counts[i] cards.
        const std::string code = std::to_string(i + 1);
        OpenLevel(code);
        harness->Frame();
        // The memorised cards must be measured before WaitForPlayGrid, because the play grid then
        // takes their place.
        check("ShownCard_", counts[i]);
        WaitForPlayGrid();
        harness->Frame();
        check("Card_", counts[i]);
        // Back to the selector, from which the next pass opens its level.
        g->PressLevelSelectorButton();
        Settle();
    }
}

// The cells follow the real screen's shape: a tablet gets the wide sizes, a tall phone the narrow.
TEST_F(FindTheNewTest, CellsFollowTheScreensShape) {
    struct Case {
        int width, height;
        int cell;  // memorising 2 pictures
    };
    // The shapes are 0.75, 0.45 and 0.5625 wide to high. The level has four cards, but the grid is
    // read in its memorise phase, so the sizes are those for 2 pictures.
    for (const Case& c : {Case{768, 1024, 140}, Case{540, 1200, 125}, Case{540, 960, 130}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        engine::testing::HarnessOptions options;
        options.width = c.width;
        options.height = c.height;
        // Every case starts a new harness, since the screen size is given by its options.
        Start(options);
        FN_TestGameManager::NextTable() = "code,cardAmount,shownCards,showTime\n1,4,2,3\n";
        Open();
        OpenLevel("1");
        // kGrid ends in a slash so that card names can be appended; the grid object itself is
        // found without it.
        auto* grid = harness->Find(std::string(kGrid).substr(0, std::string(kGrid).size() - 1))
                         ->GetComponent<engine::GridLayoutGroup>();
        ASSERT_TRUE(grid);
        EXPECT_EQ(grid->cellSize().x, c.cell);
    }
    // The engine keeps a drawn screen for the next harness; the tests after this one draw nothing.
    harness.reset();
    // The renderer is shut down only after the harness has been let go, so no harness is left that
    // could still use it.
    engine::Renderer::Shutdown();
}

}  // namespace
}  // namespace mentis::test
