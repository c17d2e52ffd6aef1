// PairsOfCards in the daily run (its level, the daily Next, no skip, the back key ignored) and in
// the guided first-launch test (its fixed level with two boards, Next moving the test on).
#include "core/daily/DailyRun.h"
#include "core/guided/CustomExperienceStatic.h"
#include "engine/platform/Input.h"
#include "tests/games/memory/PairsOfCards/PairsTestSupport.h"

namespace mentis::test {
namespace {

using CustomExperience::CustomExperienceState;
using CustomExperience::CustomExperienceStatic;
using games::XX_Layer;

class PairsDailyTest : public PairsTest {
protected:
    // The hub as the daily scene leaves it when this game is the run's first.
    void StartRun() {
        // The hub lives in the main menu, so that scene is loaded and given a frame before the run
        // is started through it. The run then switches to this game by itself, which the scene
        // check confirms before a test goes on.
        Launched();
        harness->engine().LoadSceneNow("MainMenu");
        harness->Frame();
        ASSERT_TRUE(daily::StartNewRun(hub(), {kScene, "NextDailyGame", "DailyChallenge", "MainMenu", "MainMenu"}));
        Settle(1);
        ASSERT_EQ(Scene(), kScene);
        harness->Frame();
    }
};

// Level 1 already has a score of 90 and level 2 is open with 0, so the daily start must pick level
// 2. The stored text is the open flag, then `#`, then the score.
TEST_F(PairsDailyTest, PlayOpensTheFirstUnscoredLevelAndNextReportsTheScoreOnce) {
    engine::Prefs::Global().SetString("PC_level_1", "1#90");
    engine::Prefs::Global().SetString("PC_level_2", "1#0");
    StartRun();
    games::PC_GameManager* g = game();
    EXPECT_TRUE(Active("Canvas/LevelSelector/DailyStart"));
    harness->TapKey(engine::KeyCode::Escape);
    // A second of game time lets a scene change show itself, had the key started one.
    Settle(1);
    EXPECT_EQ(Scene(), kScene) << "the back key is ignored in the daily run";

    ASSERT_TRUE(Tap("Canvas/LevelSelector/DailyStart/Panel/PlayButton"));
    Settle();
    ASSERT_TRUE(g->currentLevel_) << games::LayerName(g->activeLayer());
    EXPECT_EQ(g->currentLevel_->code_, "2");
    EXPECT_FALSE(Active("Canvas/Game/Header/SkipButton")) << "no skip in this game";
    PlayLevelThrough(1);
    const int score = g->score();
    EXPECT_TRUE(Active(kEnd + "NextDailyButton"));
    EXPECT_FALSE(Active(kEnd + "NextButton"));
    EXPECT_FALSE(Active(kEnd + "RestartButton"));

    // Forgets the service calls made so far, so that the interstitial count below covers only what
    // Next causes.
    services.calls.clear();
    ASSERT_TRUE(Tap(kEnd + "NextDailyButton"));
    // A second press before the scene has changed. It must not report again: the index stays at 1,
    // only the first result is filled and a single interstitial is shown.
    g->PressNextLevelButton();
    // Slots that still hold -1 belong to games of the run without a result yet, which keeps them
    // apart from a real score of 0.
    EXPECT_EQ(hub().juegosDailyResultados, (std::vector<int>{score, -1, -1, -1, -1}));
    EXPECT_EQ(hub().dailyChallengueGameIndex, 1);
    EXPECT_EQ(services.count("showInterstitial"), 1);
    Settle(1);
    EXPECT_EQ(Scene(), "NextDailyGame");
}

TEST_F(PairsDailyTest, NextBeforeTheLevelEndsReportsZero) {
    StartRun();
    games::PC_GameManager* g = game();
    ASSERT_TRUE(Tap("Canvas/LevelSelector/DailyStart/Panel/PlayButton"));
    Settle();
    ASSERT_TRUE(WaitForPlay());
    // Solves one board only, so the level is still unfinished when Next is called and the partial
    // play earns 0 rather than a share of the score.
    SolveBoard();
    g->PressNextLevelButton();  // leaving the run in the middle of the level
    EXPECT_EQ(hub().juegosDailyResultados[0], 0);
    EXPECT_EQ(hub().dailyChallengueGameIndex, 1);
    Settle(2);
    EXPECT_EQ(Scene(), "NextDailyGame");
}

class PairsGuidedTest : public PairsTest {
protected:
    // The guided mode needs both settings: the notice flag at 1 and the test's state at this game.
    // Both must be stored before the scene loads; the last test here shows that with either one
    // different the game opens normally.
    void BeginGuidedGame() {
        Launched(/*gameFirstRun=*/true);
        engine::Prefs::Global().SetInt(CustomExperienceStatic::PP_GDPR, 1);
        CustomExperienceStatic::SaveCurrentState(CustomExperienceState::Game1);
    }
};

TEST_F(PairsGuidedTest, ItsLevelOpensAtOnceWithTwoBoardsAndNextMovesTheTestOn) {
    BeginGuidedGame();
    harness->engine().LoadSceneNow(kScene);
    // Set between loading the scene and its first frame, because the level opens in that frame.
    // The value is an index from 0, so 4 opens the level with code 5.
    game()->_customExperienceLevel = 4;
    harness->Frame();
    games::PC_GameManager* g = game();
    EXPECT_EQ(g->activeLayer(), XX_Layer::Game);
    EXPECT_EQ(g->currentLevel_->code_, "5");
    // A normal opening has four boards; the guided test shortens the level to two.
    EXPECT_EQ(g->numRondas, 2);
    EXPECT_FALSE(Active("Canvas/LevelSelector"));
    EXPECT_FALSE(Active("Canvas/Tutorial")) << "no first-run tutorial";
    EXPECT_FALSE(Active("Canvas/Game/Header/SelectorButton"));
    EXPECT_FALSE(Active(kEnd + "LevelsButton"));
    harness->TapKey(engine::KeyCode::Escape);
    Settle();
    EXPECT_EQ(g->activeLayer(), XX_Layer::Game) << "the back key is ignored";

    // The worst two boards still score 50.
    for (int board = 1; board <= 2; ++board) {
        ASSERT_TRUE(WaitForPlay());
        // Three wrong turns on each of two boards make six errors in all, which the score must
        // survive without dropping below 50.
        for (int w = 0; w < 3; ++w) WrongTurn();
        SolveBoard();
    }
    // Gives the end of the level time to bring up its panel before the buttons are checked.
    Settle(1.1f);
    ASSERT_TRUE(g->levelEnded());
    EXPECT_TRUE(Active(kEnd + "RestartButton"));
    EXPECT_FALSE(Active(kEnd + "LevelsButton")) << "the test leaves its level only through Next";
    EXPECT_GE(g->score(), 50);
    EXPECT_EQ(Stored("PC_level_5"), "1#" + std::to_string(g->score()));

    // Restart plays the same level again, two boards.
    ASSERT_TRUE(Tap(kEnd + "RestartButton"));
    Settle();
    EXPECT_EQ(g->currentLevel_->code_, "5");
    // Restart goes back to the first board, and a run without wrong turns then reaches 100, so the
    // earlier six errors are gone.
    EXPECT_EQ(g->rondaAct(), 1);
    PlayLevelThrough(0);
    EXPECT_EQ(g->score(), 100);

    ASSERT_TRUE(Tap(kEnd + "NextButton"));
    // Next moves the stored state from the first game to the second and returns to the main menu,
    // instead of opening the following level as it does in normal play.
    EXPECT_EQ(CustomExperienceStatic::GetCurrentExperienceState(), CustomExperienceState::Game2);
    Settle(1);
    EXPECT_EQ(Scene(), "MainMenu");
}

// Tries the two conditions one at a time: first the right state with the notice flag at 0, then
// the flag at 1 with the test finished. Both must give the selector and four boards.
TEST_F(PairsGuidedTest, WhileTheTestWaitsForTheNoticeOrHasFinishedTheGameOpensNormally) {
    CustomExperienceStatic::SaveCurrentState(CustomExperienceState::Game1);
    engine::Prefs::Global().SetInt(CustomExperienceStatic::PP_GDPR, 0);
    games::PC_GameManager* g = Open();
    EXPECT_EQ(g->activeLayer(), XX_Layer::LevelSelector) << "the notice is not dealt with yet";
    EXPECT_TRUE(Active("Canvas/LevelSelector"));
    EXPECT_EQ(g->numRondas, 4);
    OpenLevel("1");
    EXPECT_TRUE(Active("Canvas/Game/Header/SelectorButton"));

    engine::Prefs::Global().SetInt(CustomExperienceStatic::PP_GDPR, 1);
    CustomExperienceStatic::SaveCurrentState(CustomExperienceState::Finished);
    // Opening again loads a new scene with its own controller, so `g` has to be fetched anew; the
    // old pointer belongs to the scene before.
    g = Open();
    EXPECT_EQ(g->activeLayer(), XX_Layer::LevelSelector);
    EXPECT_EQ(g->numRondas, 4);
}

}  // namespace
}  // namespace mentis::test
