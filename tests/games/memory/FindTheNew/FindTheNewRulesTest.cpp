// FindTheNew's rules on a small table of its own: the score of a round, taps after the end, a
// grid without new pictures, and the guarded faults (cards of an earlier board, a stale overlay,
// routines of a board left, too few pictures); the end clip's board curves.
#include "engine/ui/Image.h"
#include "games/memory/FindTheNew/FN_CellResizer.h"
#include "tests/games/common/GamesTestSupport.h"
#include "tests/games/memory/FindTheNew/FindTheNewTestSupport.h"

namespace mentis::test {
namespace {

using games::FN_CardStatus;
using games::FN_InGameStatus;
using games::FN_Layer;

// Levels 1 and 2: eight pictures, four of them new; level 3: nothing new.
constexpr const char* kTable = "code,cardAmount,shownCards,showTime\n1,8,4,1\n2,8,4,1\n3,4,4,1\n";

class FindTheNewRulesTest : public FindTheNewTest {
protected:
    games::FN_GameManager* OpenSmall() {
        FN_TestGameManager::NextTable() = kTable;
        return Open();
    }
    std::vector<FN_CardStatus> Statuses() {
        std::vector<FN_CardStatus> out;
        for (const auto& c : game()->cardsInGame_) out.push_back(c ? c->status_ : FN_CardStatus::Normal);
        return out;
    }
    const std::string kPanel = "Canvas/Game/Board/CanvasGamePanel/Panel";
};

TEST_F(FindTheNewRulesTest, ScoreIsTheShareOfNewPicturesFoundAndNoTapCountsAfterTheEnd) {
    games::FN_GameManager* g = OpenSmall();
    struct Case {
        int found;
        bool thenOld;
        int score;
    };
    for (const Case& c : {Case{0, true, 0}, Case{3, true, 75}, Case{2, true, 50}, Case{4, false, 100}}) {
        SCOPED_TRACE(c.score);
        engine::Prefs::Global().DeleteKey("FN_level_1");
        g->PressLevelSelectorButton();
        Settle();
        PlayLevel("1");
        const std::vector<int> fresh = NewCards(), old = OldCards();
        ASSERT_EQ(fresh.size(), 4u);
        for (int k = 0; k < c.found; ++k) {
            ASSERT_TRUE(TapCard(fresh[k]));
            EXPECT_EQ(g->canPressCard(), k + 1 < 4) << "the level ends with the last new picture";
        }
        if (c.thenOld) {
            ASSERT_TRUE(TapCard(old[0]));
            EXPECT_EQ(Card(old[0])->status_, FN_CardStatus::Failed);
        }
        EXPECT_FALSE(g->canPressCard());
        SettleEnd();
        EXPECT_EQ(Label(std::string(kEnd) + "Score"), std::to_string(c.score) + "/100");
        EXPECT_EQ(Stored("FN_level_1"), "1#" + std::to_string(c.score));

        // Every further tap, old or new, leaves the board, the score and the record alone.
        const std::vector<FN_CardStatus> before = Statuses();
        Sounds();
        for (int i = 0; i < 8; ++i) {
            ASSERT_TRUE(Card(i));
            Card(i)->PressCard();
            g->PressCard(i);
        }
        EXPECT_EQ(Statuses(), before);
        EXPECT_EQ(g->score(), c.score);
        EXPECT_TRUE(Sounds().empty());
        EXPECT_EQ(Stored("FN_level_1"), "1#" + std::to_string(c.score));
    }
}

TEST_F(FindTheNewRulesTest, GridWithoutNewPicturesEndsAtTheFirstTapWithZero) {
    games::FN_GameManager* g = OpenSmall();
    PlayLevel("3");
    Sounds();
    EXPECT_EQ(g->cardsToSolve(), 0);
    EXPECT_TRUE(NewCards().empty());
    ASSERT_TRUE(TapCard(2));
    EXPECT_EQ(Card(2)->status_, FN_CardStatus::Failed);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"fail", "lose"}));
    SettleEnd();
    EXPECT_EQ(Label(std::string(kEnd) + "Score"), "0/100");
}

// The list of the play grid is refilled, never added to: index i is always the card at Card_i.
TEST_F(FindTheNewRulesTest, NewBoardNeverSeesTheCardsOfTheBoardBefore) {
    games::FN_GameManager* g = OpenSmall();
    PlayLevel("1");
    ASSERT_TRUE(TapCard(OldCards()[0]));
    SettleEnd();

    for (const char* way : {"RestartButton", "NextButton"}) {
        SCOPED_TRACE(way);
        ASSERT_TRUE(Tap(std::string(kEnd) + "Buttons/" + way));
        Settle();
        EXPECT_TRUE(g->cardsInGame_.empty()) << "the memorise phase has no play grid";
        WaitForPlayGrid();
        ASSERT_EQ(g->cardsInGame_.size(), 8u);
        for (int i = 0; i < 8; ++i) EXPECT_EQ(g->cardsInGame_[i].get(), Card(i)) << i;
        const int fresh = NewCards()[0];
        g->PressCard(fresh);
        EXPECT_EQ(Card(fresh)->status_, FN_CardStatus::Solved);
        EXPECT_EQ(g->solvedCards(), 1);
        ASSERT_TRUE(TapCard(OldCards()[0]));
        SettleEnd();
        EXPECT_EQ(Label(std::string(kEnd) + "Score"), "25/100");
    }
}

// The overlay's GoToGame belongs to the board that started it: a board left or restarted while it
// ran gets no play grid in its memorise phase.
TEST_F(FindTheNewRulesTest, OverlayOfABoardLeftNeverSwapsAGridIntoTheNextOne) {
    games::FN_GameManager* g = OpenSmall();
    for (const char* way : {"selector", "restart"}) {
        SCOPED_TRACE(way);
        OpenLevel("1");
        // Left in the first frame of the overlay: the screen changes before its GoToGame.
        for (int frame = 0; frame < 120 && !Active("Canvas/Game/Board/BlueFade"); ++frame) harness->Frame();
        ASSERT_TRUE(Active("Canvas/Game/Board/BlueFade"));
        ASSERT_FALSE(g->canPressCard());
        if (std::string(way) == "selector") {
            g->PressLevelSelectorButton();
            Settle();
            ASSERT_EQ(g->activeLayer(), FN_Layer::LevelSelector);
            OpenLevel("1");
        } else {
            g->PressRestartButton();
            Settle();
        }
        EXPECT_FALSE(Active("Canvas/Game/Board/BlueFade"));
        Settle(0.4f);
        EXPECT_EQ(g->phase(), FN_InGameStatus::ShowTime);
        EXPECT_FALSE(g->canPressCard());
        EXPECT_TRUE(harness->Find(std::string(kGrid) + "ShownCard_0"));
        EXPECT_FALSE(harness->Find(std::string(kGrid) + "Card_0"));
        WaitForPlayGrid();
        EXPECT_EQ(g->cardsInGame_.size(), 8u);
        g->PressLevelSelectorButton();
        Settle();
    }
}

TEST_F(FindTheNewRulesTest, LeavingDuringTheMemorisePhaseStopsItsRoutines) {
    games::FN_GameManager* g = OpenSmall();
    OpenLevel("1");
    Settle(0.5f);
    ASSERT_EQ(g->phase(), FN_InGameStatus::ShowTime);
    g->PressLevelSelectorButton();
    Settle();
    Sounds();
    Settle(5);
    EXPECT_TRUE(Sounds().empty()) << "no tick after the level was left";
    EXPECT_FALSE(g->canPressCard());
    EXPECT_FALSE(harness->Find("Canvas/Game/Board/BlueFade")->activeSelf());
}

TEST_F(FindTheNewRulesTest, TooFewPicturesPlayAScaledDownGridAndSayWhy) {
    games::FN_GameManager* g = OpenSmall();
    g->cardSprites_.resize(6);
    games::testing::LogCapture log;
    PlayLevel("1");
    EXPECT_EQ(g->cardsInGame_.size(), 6u);
    EXPECT_EQ(NewCards().size(), 2u);
    EXPECT_EQ(g->cardsToSolve(), 2);
    ASSERT_FALSE(log.lines.empty());
    EXPECT_NE(log.lines.back().find("level 1 is played with 6 pictures"), std::string::npos) << log.lines.back();
    for (int i : NewCards()) ASSERT_TRUE(TapCard(i));
    SettleEnd();
    EXPECT_EQ(Label(std::string(kEnd) + "Score"), "100/100");
}

// The end clip shrinks the board and lifts it above the end panel; the next board starts whole.
TEST_F(FindTheNewRulesTest, EndClipShrinksAndLiftsTheBoardAndTheNextBoardStartsWhole) {
    games::FN_GameManager* g = OpenSmall();
    const float f = games::MainCameraAspectFactor();
    const float panelY = games::FN_CellResizer::Layout(8)->panelY.at(f);
    PlayLevel("1");
    ASSERT_TRUE(TapCard(OldCards()[0]));
    SettleEnd();
    engine::Transform& panel = harness->Find(kPanel)->transform();
    EXPECT_NEAR(panel.localScale().x, games::FN_EndScale(8).at(f), 1e-5f);
    EXPECT_NEAR(panel.localScale().y, games::FN_EndScale(8).at(f), 1e-5f);
    EXPECT_NEAR(panel.anchoredPosition().y, games::FN_GameManager::kEndPanelY, 1e-4f);

    g->PressRestartButton();
    Settle();
    EXPECT_EQ(panel.localScale().x, 1);
    EXPECT_NEAR(panel.anchoredPosition().y, panelY, 1e-4f);
    EXPECT_FALSE(Active(kEnd));
}

}  // namespace
}  // namespace mentis::test
