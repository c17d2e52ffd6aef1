// PairsOfCards' pure rules: the level score, the deal of a board, the board clip values, the
// reading of a level row and the game's own texts.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/core/Random.h"
#include "games/common/LevelTable.h"
#include "games/memory/PairsOfCards/PC_Level.h"
#include "games/memory/PairsOfCards/PC_Rules.h"
#include "tests/games/common/GamesTestSupport.h"

namespace mentis::games {
namespace {

TEST(PairsRules, FinalScoreWeighsErrorsAndTimeOverEveryBoard) {
    struct Case {
        int errors;
        float time;
        int cards, minTime, boards;
        int score;
    };
    for (const Case& c : {
             Case{3, 60, 12, 60, 4, 82},     // E = 1: e = 0.7 shared by four boards
             Case{0, 60, 12, 60, 4, 100},    // at the target time nothing is deducted
             Case{0, 90, 12, 60, 4, 92},     // 1.5 x the target: the full time share, 0.3 / 4
             Case{0, 75, 12, 60, 4, 96},     // halfway: 0.15 / 4
             Case{40, 900, 12, 60, 4, 75},   // the most four boards can lose
             Case{40, 900, 12, 60, 2, 50},   // and two boards
             Case{1, 20, 8, 40, 4, 91},      // E = 0.5: e = 0.35, under the target time
             Case{0, 0, 6, 0, 4, 100},       // a target of 0 is taken as 1 s and never divides
             Case{5, 10, 6, 30, 0, 30},      // no boards is taken as one
         }) {
        EXPECT_EQ(PC_FinalScore(c.errors, c.time, c.cards, c.minTime, c.boards), c.score)
            << c.errors << " errors, " << c.time << " s, " << c.cards << " cards, " << c.boards << " boards";
    }
}

TEST(PairsRules, DealHoldsEveryPairTwiceWithOneFamilyAndShuffles) {
    engine::Random random(7);
    std::set<std::vector<int>> orders;
    for (int cards : {6, 8, 12, 16, 18, 20, 24}) {
        for (int round = 0; round < 20; ++round) {
            const std::vector<PC_DealtCard> deal = PC_DealCards(cards, random);
            ASSERT_EQ(deal.size(), static_cast<std::size_t>(cards));
            std::map<int, std::vector<int>> families;
            std::vector<int> order;
            for (const PC_DealtCard& d : deal) {
                families[d.pair].push_back(d.family);
                order.push_back(d.pair);
                EXPECT_GE(d.family, 0);
                EXPECT_LT(d.family, kPC_PictureFamilies);
            }
            ASSERT_EQ(families.size(), static_cast<std::size_t>(cards / 2));
            for (const auto& [pair, fs] : families) {
                ASSERT_EQ(fs.size(), 2u) << "pair " << pair;
                EXPECT_EQ(fs[0], fs[1]) << "both cards of a pair come from one family";
                EXPECT_LT(pair, cards / 2);
            }
            if (cards == 12) orders.insert(order);
        }
    }
    EXPECT_GT(orders.size(), 15u) << "boards are dealt anew";
    EXPECT_EQ(PC_DealCards(7, random).size(), 6u) << "an odd card has no twin";
    EXPECT_TRUE(PC_DealCards(-2, random).empty());
}

TEST(PairsRules, BoardClipValuesAreUntruncatedWithTheirOwnRowSpacing) {
    const float f = (0.5625f - 0.46f) / 0.29f;  // a 9:16 phone
    const PC_BoardCurves twelve = PC_BoardCurveValues(12, f);
    EXPECT_NEAR(twelve.spacingX, 5 + f * 15, 1e-4f);
    EXPECT_NEAR(twelve.spacingY, 20, 1e-4f);
    EXPECT_NEAR(twelve.offset, 80 - f * 80, 1e-4f);
    EXPECT_NEAR(twelve.endScale, 0.8f - f * 0.23f, 1e-4f);
    EXPECT_NE(twelve.offset, static_cast<int>(twelve.offset)) << "not truncated like the grid";

    EXPECT_NEAR(PC_BoardCurveValues(8, 0).spacingY, 2, 1e-5f);
    EXPECT_NEAR(PC_BoardCurveValues(8, 1).spacingY, 4, 1e-5f);
    EXPECT_NEAR(PC_BoardCurveValues(18, 1).spacingY, 2, 1e-5f);
    EXPECT_NEAR(PC_BoardCurveValues(16, 0).endScale, 1, 1e-5f);
    EXPECT_NEAR(PC_BoardCurveValues(16, 1).endScale, 0.65f, 1e-5f);
    EXPECT_NEAR(PC_BoardCurveValues(24, 1).spacingX, 25, 1e-5f);
    const PC_BoardCurves none = PC_BoardCurveValues(10, f);
    EXPECT_EQ(none.endScale, 0);
    EXPECT_EQ(none.spacingX, 0);
}

TEST(PairsRules, LevelRowsTheBoardCannotBeBuiltFromAreReportedAndTheOthersKept) {
    testing::LogCapture log;
    const std::string table =
        "code,cardAmount,minTime,showTime,rows,cols,family,BW\r\n"
        "1,6,32,5,3,2,Animales,0\r\n"
        "2,10,30,4,5,2,Comida,0\r\n"      // no layout for 10 cards
        "3,8,0,4,4,2,Hogar,0\r\n"         // a target time of 0
        "4,8,30,-1,4,2,Hogar,0\r\n"       // a negative show time
        "5,8,30,4,4,0,Hogar,0\r\n"        // no columns
        "6,8,30,4,4,2,animales,0\r\n"     // value names are case-sensitive
        "7,8,30,4,4,2,Random\r\n"         // a field short
        "8,24,160,13,6,4,Random,2\r\n";   // BW other than 1: colour
    const auto read = ReadLevelTable(table, "PC_Levels", PC_Level::Parse);
    ASSERT_EQ(read.levels.size(), 2u);
    EXPECT_EQ(read.levels[0].code_, "1");
    EXPECT_EQ(read.levels[0].family_, PC_Families::Animales);
    EXPECT_FALSE(read.levels[0].BW_);
    EXPECT_EQ(read.levels[1].code_, "8");
    EXPECT_EQ(read.levels[1].family_, PC_Families::Random);
    EXPECT_EQ(read.levels[1].cardAmount_, 24);
    EXPECT_EQ(read.levels[1].cols_, 4);
    EXPECT_FALSE(read.levels[1].BW_);
    // Every rejected row is named with its line.
    for (const char* line : {":3:", ":4:", ":5:", ":6:", ":7:", ":8:"}) {
        bool named = false;
        for (const std::string& p : read.problems) named = named || p.find(line) != std::string::npos;
        EXPECT_TRUE(named) << "line " << line;
    }
    EXPECT_FALSE(log.lines.empty());
}

}  // namespace
}  // namespace mentis::games
