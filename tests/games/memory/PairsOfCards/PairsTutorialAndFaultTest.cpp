// The tutorial opened in every wait of a board, and the faults it used to cause: a board left
// with a wrong pair up and no card to press, a board's time banked twice, and a new board that
// still held the cards of the one before.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "tests/games/memory/PairsOfCards/PairsTestSupport.h"

namespace mentis::test {
namespace {

using games::PC_CardStatus;
using games::XX_Layer;

class PairsTutorialTest : public PairsTest {
protected:
    // Calls the button's handler directly instead of tapping, so a refusal comes from the game
    // manager's own state check and not from the button being hidden or covered.
    bool TryTutorial() {
        game()->PressTutorialButton();
        return game()->activeLayer() == XX_Layer::Tutorial;
    }
    void CloseTutorial() { ASSERT_TRUE(Tap("Canvas/Tutorial/CloseButton")); }
};

TEST_F(PairsTutorialTest, OpensOnlyWhileTheBoardIsPlayedAndPausesItsClock) {
    games::PC_GameManager* g = Open();
    // TapLevel and not OpenLevel, because OpenLevel settles through the fade and the next check
    // has to run while it is still going.
    ASSERT_TRUE(TapLevel("1"));
    EXPECT_FALSE(TryTutorial()) << "during the fade";
    Settle();
    EXPECT_FALSE(TryTutorial()) << "board dealt face down";
    Settle(0.6f);
    ASSERT_EQ(g->inGameStatus(), games::ShowTime);
    EXPECT_FALSE(TryTutorial()) << "memorise phase";
    EXPECT_FALSE(Active(g->inGameTutotialButton->path()));
    ASSERT_TRUE(WaitForPlay());

    // One card up: the tutorial pauses the board and the clock.
    const auto pairs = Pairs();
    // Pairs() is ordered by picture index and lists places in ascending order, so this takes both
    // places of the lowest-numbered pair.
    const int first = pairs.begin()->second[0], twin = pairs.begin()->second[1];
    ASSERT_TRUE(TapCard(first));
    Settle(1);
    ASSERT_TRUE(Tap(g->inGameTutotialButton->path()));
    ASSERT_EQ(g->activeLayer(), XX_Layer::Tutorial);
    EXPECT_EQ(g->inGameStatus(), games::TutorialOpened);
    const float played = g->PlayTime();
    EXPECT_GT(played, 1);
    ASSERT_TRUE(TapCard(twin));  // lands on the tutorial screen
    EXPECT_EQ(Card(twin)->status_, PC_CardStatus::Hidden);
    const std::string shown = Label(g->timeText_->gameObject()->path());
    Settle(5);
    EXPECT_FLOAT_EQ(g->PlayTime(), played);
    EXPECT_EQ(Label(g->timeText_->gameObject()->path()), shown) << "the running time stands";
    CloseTutorial();
    EXPECT_EQ(g->inGameStatus(), games::Playing);
    // One second of play is added to the five spent in the tutorial. The clock has to read played
    // + 1; had the tutorial counted, it would read about played + 6.
    Settle(1);
    EXPECT_NEAR(g->PlayTime(), played + 1, 0.05f) << "time in the tutorial never counts";
    ASSERT_TRUE(TapCard(twin));
    EXPECT_EQ(Card(first)->status_, PC_CardStatus::Resolved) << "the turn goes on where it was";
}

TEST_F(PairsTutorialTest, OpenedOverAWrongPairTheBoardTurnsItBackOnceClosed) {
    games::PC_GameManager* g = Open();
    OpenLevel("1");
    ASSERT_TRUE(WaitForPlay());
    const auto [a, b] = WrongPair();
    ASSERT_TRUE(TapCard(a));
    ASSERT_TRUE(TapCard(b));
    // Checked before any Settle: two different cards are up, and the board refuses presses until
    // they have turned back.
    ASSERT_FALSE(g->canPressCard());
    ASSERT_TRUE(TryTutorial()) << "the turn is still in play";
    Settle(2);
    EXPECT_EQ(Card(a)->status_, PC_CardStatus::Shown) << "nothing changes under the tutorial";
    CloseTutorial();
    // Only 0.1 s is given after closing, so the pair has to turn back almost at once.
    Settle(0.1f);
    EXPECT_EQ(Card(a)->status_, PC_CardStatus::Hidden);
    EXPECT_EQ(Card(b)->status_, PC_CardStatus::Hidden);
    EXPECT_TRUE(g->canPressCard()) << "the board takes cards again";
    // The wrong turn counts once; turning the cards back after the tutorial must not add a second
    // error.
    EXPECT_EQ(g->errors(), 1);
    SolveBoard();
    EXPECT_TRUE(g->betweenBoards()) << "and can be finished";
}

TEST_F(PairsTutorialTest, OpenedBetweenBoardsItBanksNoTimeAndHoldsTheNextBoardBack) {
    games::PC_GameManager* g = Open();
    OpenLevel("1");
    ASSERT_TRUE(WaitForPlay());
    Settle(2);
    SolveBoard();
    ASSERT_TRUE(g->betweenBoards());
    // The board's time is already banked when its last pair is found, so this is the value that
    // opening and closing the tutorial must leave alone.
    const float banked = g->storedTime();
    EXPECT_GT(banked, 2);
    Settle(0.5f);
    ASSERT_TRUE(TryTutorial());
    EXPECT_FLOAT_EQ(g->storedTime(), banked) << "the board's time counts once";
    Settle(3);
    // Card(0) still Resolved means the old board is in place, since a fresh deal starts face down.
    // The board number is already 2 because it moves on before the next deal.
    EXPECT_EQ(Card(0)->status_, PC_CardStatus::Resolved) << "no board is dealt under the tutorial";
    EXPECT_EQ(g->rondaAct(), 2);
    CloseTutorial();
    EXPECT_FLOAT_EQ(g->storedTime(), banked);
    Settle(0.1f);
    EXPECT_EQ(g->inGameStatus(), games::Starting);
    EXPECT_EQ(Card(0)->status_, PC_CardStatus::Hidden) << "the next board follows";
    ASSERT_TRUE(WaitForPlay());
    const float playStart = engine::Time::time();
    Settle(1);
    SolveBoard();
    // Both sides use engine time, so frames spent on taps count too. With 2.1 s banked and 1.2 s
    // played on the second board, the total has to be 3.3 s.
    EXPECT_NEAR(g->storedTime(), banked + (engine::Time::time() - playStart), 1e-3f)
        << "the second board adds only its own play";
}

TEST_F(PairsTest, EachBoardHoldsOnlyItsOwnCards) {
    games::PC_GameManager* g = Open();
    OpenLevel("5");
    ASSERT_TRUE(WaitForPlay());
    // These pointers are kept only to compare addresses later; they must not be dereferenced once
    // the next board has been dealt.
    std::vector<engine::GameObject*> before;
    for (int i = 0; i < CardCount(); ++i) before.push_back(Card(i)->gameObject());
    SolveBoard();
    Settle(1.6f);
    engine::GameObject* content = g->cardContainer_.get();
    ASSERT_EQ(CardCount(), 8);
    // CardCount() reads the controller's list and childCount() the scene, so a card dropped from
    // the list but left in the container shows up here.
    EXPECT_EQ(content->childCount(), 8);
    for (int i = 0; i < CardCount(); ++i) {
        ASSERT_TRUE(Card(i)) << "card " << i;
        EXPECT_EQ(Card(i)->gameObject()->parent(), content);
        EXPECT_EQ(std::count(before.begin(), before.end(), Card(i)->gameObject()), 0);
    }
    // The new board plays through its memorise phase and can be finished.
    Settle(1);
    ASSERT_EQ(g->inGameStatus(), games::ShowTime);
    ASSERT_TRUE(WaitForPlay());
    for (int i = 0; i < CardCount(); ++i) EXPECT_EQ(Card(i)->status_, PC_CardStatus::Hidden);
    SolveBoard();
    EXPECT_EQ(g->rondaAct(), 3);

    // Another level, another board.
    ASSERT_TRUE(WaitForPlay());
    // Leaves in the middle of the third board. Level 1 has to end with 6 children; if the 8 old
    // cards stayed, the container would hold 14.
    g->PressLevelSelectorButton();
    Settle();
    OpenLevel("1");
    EXPECT_EQ(CardCount(), 6);
    EXPECT_EQ(g->cardContainer_->childCount(), 6);
}

}  // namespace
}  // namespace mentis::test
