// The hooks a game builds on: board animation events, the first-run switch, the change hook,
// the board-series pause and Restart without the rate window.
#include "engine/core/GameObject.h"
#include "games/common/AnimationFunctions.h"
#include "tests/games/template/TemplateTestGame.h"

namespace mentis::test {
namespace {

using games::XX_Action;

TEST_F(TemplateGameTest, BoardAnimationEventsReachTheController) {
    TG_GameManager* g = Open();
    // The relay sits on the Game object, away from the controller, so each message below has to be
    // passed on to arrive.
    auto* relay = g->Game->AddComponent<games::XX_AnimationFunctions>();
    PlayLevel("1");
    EXPECT_TRUE(relay->SendMessage("GenerateNewPanel"));
    EXPECT_EQ(g->panelsGenerated, 1);
    // Sets the phase to Starting and stops the clock, so that Playing and a running clock
    // afterwards can only come from the relayed event.
    g->Pause();
    EXPECT_TRUE(relay->SendMessage("SetPlayingStatus"));
    EXPECT_EQ(g->inGameStatus(), tg::Playing);
    EXPECT_TRUE(g->playClock().running()) << "play goes on from the end of the animation";
    // An unknown name is reported as unhandled rather than swallowed.
    EXPECT_FALSE(relay->SendMessage("NoSuchEvent"));
}

TEST_F(TemplateGameTest, AGameWithoutAFirstRunTutorialOpensOnTheSelector) {
    TestGameConfig::Next().options.firstRunTutorial = false;
    TG_GameManager* g = Open(/*firstRun=*/true);
    EXPECT_EQ(g->activeLayer(), games::XX_Layer::LevelSelector);
    EXPECT_FALSE(Active("Canvas/Tutorial"));
    // With the tutorial switched off the first run is not marked, so TG_launched stays at 0.
    EXPECT_EQ(engine::Prefs::Global().GetInt("TG_launched", 0), 0);
}

TEST_F(TemplateGameTest, TheChangeHookRunsBeforeEachChange) {
    TG_GameManager* g = Open();
    PlayLevel("1");
    EXPECT_EQ(g->boardsBuilt, 1);
    EXPECT_EQ(g->beforeChanges, (std::vector<XX_Action>{XX_Action::OpenLevel}));
    // The hook copies boardsBuilt when it runs. The value starts at -1, so 0 proves both that the
    // hook ran and that it came before the first board.
    EXPECT_EQ(g->boardsAtLastChangeHook, 0) << "before the level was built";
    Finish(60);
    g->PressNextLevelButton();
    Settle();
    g->PressLevelSelectorButton();
    Settle();
    EXPECT_EQ(g->beforeChanges, (std::vector<XX_Action>{XX_Action::OpenLevel, XX_Action::NextLevel, XX_Action::CloseLevel}));
}

TEST_F(TemplateGameTest, ABoardSeriesPausesOnceAndTheTutorialHoldsTheNextBoard) {
    TG_GameManager* g = Open();
    PlayLevel("1");
    // Outlasts the 2 s memorise phase and leaves some play time to be banked.
    Settle(2.4f);
    int next = 0;
    g->NextBoardAfterPause(nullptr, true, [&] { ++next; });
    const float banked = g->storedTime();
    EXPECT_GT(banked, 0.5f);
    Settle(0.5f);
    g->PressTutorialButton();
    // The clock was already stopped by the pause, so opening the tutorial has nothing more to add.
    EXPECT_FLOAT_EQ(g->storedTime(), banked) << "the pause's time is banked once";
    Settle(2);
    EXPECT_EQ(next, 0) << "not under the tutorial";
    g->PressCloseTutorialButton();
    EXPECT_FALSE(g->playClock().running()) << "the tutorial does not restart a clock it did not stop";
    // A short wait is enough, because the pause itself ran out under the tutorial and only the
    // closing was awaited.
    Settle(0.1f);
    EXPECT_EQ(next, 1);
    EXPECT_FLOAT_EQ(g->storedTime(), banked);

    // Left during the pause: no next board.
    g->NextBoardAfterPause(nullptr, true, [&] { ++next; });
    g->PressLevelSelectorButton();
    Settle(2);
    // Still 1 from the first pause: leaving the level drops the waiting callback.
    EXPECT_EQ(next, 1);
}

TEST_F(TemplateGameTest, RestartWithoutTheRateWindow) {
    TG_GameManager* g = Open();
    hub().rateWindowReadyToShow_ = true;
    PlayLevel("1");
    Finish(50);
    // The hub is ready to show its window, and the level has ended; this restart skips that
    // question and goes straight to the change.
    g->RestartWithoutRateCheck();
    Settle();
    EXPECT_FALSE(hub().RateWindow->activeSelf());
    EXPECT_EQ(g->changes.back(), XX_Action::RestartLevel);
}

}  // namespace
}  // namespace mentis::test
