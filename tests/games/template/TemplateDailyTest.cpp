// The daily run inside a game: the start panel, the level it picks, the daily end buttons, Next
// and Skip writing the game's slot and moving the run on; and the guided test's fixed level.
#include "core/daily/DailyRun.h"
#include "core/guided/CustomExperienceStatic.h"
#include "tests/games/template/TemplateTestGame.h"

namespace mentis::test {
namespace {

using games::XX_Layer;

class TemplateDailyTest : public TemplateGameTest {
protected:
    // The hub as the daily scene leaves it when this game is the run's first.
    void StartRun() {
        // The hub scene is loaded and given a frame before GameManager::Instance is read, because
        // the run is started on that object.
        harness->engine().LoadSceneNow("MainMenu");
        harness->Frame();
        GameManager* gm = GameManager::Instance;
        ASSERT_TRUE(gm);
        // This game comes first and NextDailyGame second, so the scene name alone shows that the
        // run has moved on by one. The five scenes match the five result slots compared in the
        // tests.
        ASSERT_TRUE(daily::StartNewRun(*gm, {tg::kScene, "NextDailyGame", "DailyChallenge", "MainMenu", "MainMenu"}));
        Settle(1);
        ASSERT_EQ(Scene(), tg::kScene);
        harness->Frame();
    }
};

TEST_F(TemplateDailyTest, StartPanelPlaysTheGamesOwnLevelAndNextReportsTheScoreOnce) {
    // Has to be set before StartRun, which loads the game scene itself.
    engine::Prefs::Global().SetInt("TG_launched", 1);
    StartRun();
    TG_GameManager* g = game();
    EXPECT_TRUE(Active("Canvas/LevelSelector/DailyStart"));

    ASSERT_TRUE(Tap("Canvas/LevelSelector/DailyStart/Panel/PlayButton"));
    Settle(2.8f);
    EXPECT_EQ(g->currentLevel_->code_, "1") << "a fresh install plays level 1";
    EXPECT_FALSE(Active("Canvas/LevelSelector/DailyStart"));
    EXPECT_FALSE(Active("Canvas/LevelSelector/TopBar/HomeButton"));
    Finish(73);
    EXPECT_TRUE(Active("Canvas/Game/EndPanel/Panel/Buttons/NextDailyButton"));
    EXPECT_FALSE(Active("Canvas/Game/EndPanel/Panel/Buttons/NextButton"));
    EXPECT_FALSE(Active("Canvas/Game/EndPanel/Panel/Buttons/RestartButton"));

    // Clears the calls recorded so far, so the interstitial count below covers just the two
    // presses of Next.
    KeepOnlyNewCalls();
    ASSERT_TRUE(Tap("Canvas/Game/EndPanel/Panel/Buttons/NextDailyButton"));
    g->PressNextLevelButton();  // a second press, as a double tap would make
    // A slot at -1 has no result yet. If the second press counted too, the index would be 2 and a
    // second interstitial would have been shown.
    EXPECT_EQ(hub().juegosDailyResultados, (std::vector<int>{73, -1, -1, -1, -1}));
    EXPECT_EQ(hub().dailyChallengueGameIndex, 1);
    EXPECT_EQ(services.count("showInterstitial"), 1);
    Settle(1);
    EXPECT_EQ(Scene(), "NextDailyGame");
}

TEST_F(TemplateDailyTest, NoWayOutOfALevelLeavesTheRun) {
    engine::Prefs::Global().SetInt("TG_launched", 1);
    StartRun();
    TG_GameManager* g = game();
    ASSERT_TRUE(Tap("Canvas/LevelSelector/DailyStart/Panel/PlayButton"));
    Settle(2.8f);
    // Back from the board: the run's start panel again, with no Home under it.
    ASSERT_TRUE(Tap("Canvas/Game/Header/SelectorButton"));
    Settle();
    EXPECT_EQ(g->activeLayer(), XX_Layer::LevelSelector);
    EXPECT_TRUE(Active("Canvas/LevelSelector/DailyStart"));
    EXPECT_FALSE(Active("Canvas/LevelSelector/TopBar/HomeButton"));
    EXPECT_TRUE(hub().modoDailyChallengue);
    // Going back to the selector writes nothing: the slot stays at -1, not 0, and the replay below
    // can still fill it with 40.
    EXPECT_EQ(hub().juegosDailyResultados, (std::vector<int>{-1, -1, -1, -1, -1}));

    ASSERT_TRUE(Tap("Canvas/LevelSelector/DailyStart/Panel/PlayButton"));
    Settle(2.8f);
    Finish(40);
    EXPECT_FALSE(Active("Canvas/Game/EndPanel/Panel/Buttons/LevelsButton")) << "the daily Next takes its place";
    ASSERT_TRUE(Tap("Canvas/Game/EndPanel/Panel/Buttons/NextDailyButton"));
    // Read without a Settle after the tap, because the score is written by the press itself; only
    // the scene change needs the second that follows.
    EXPECT_EQ(hub().juegosDailyResultados, (std::vector<int>{40, -1, -1, -1, -1}));
    Settle(1);
    EXPECT_EQ(Scene(), "NextDailyGame");

    // Out of the run the end screen has its Levels button again.
    hub().modoDailyChallengue = false;
    // The run flag is cleared before the game is loaded again, so this level is started and
    // finished as ordinary play.
    Open();
    PlayLevel("1");
    Finish(40);
    EXPECT_TRUE(Active("Canvas/Game/EndPanel/Panel/Buttons/LevelsButton"));
}

TEST_F(TemplateDailyTest, NextBeforeAnyLevelEndedReportsZeroAndSkipReportsZero) {
    engine::Prefs::Global().SetInt("TG_launched", 1);
    StartRun();
    game()->PressNextLevelButton();  // on the selector: the daily Next works on any layer
    // With no level finished, the slot gets 0 and not -1, so the game counts as played and the run
    // still moves on.
    EXPECT_EQ(hub().juegosDailyResultados[0], 0);
    EXPECT_EQ(hub().dailyChallengueGameIndex, 1);

    // The option goes in before StartRun loads the game. Starting a new run also resets the slots
    // and the index, which is why the index below is 1 again and not 2.
    TestGameConfig::Next().options.skipButton = true;
    StartRun();
    TG_GameManager* g = game();
    ASSERT_TRUE(Tap("Canvas/LevelSelector/DailyStart/Panel/PlayButton"));
    Settle(2.8f);
    ASSERT_TRUE(Active("Canvas/Game/Header/SkipButton"));
    KeepOnlyNewCalls();
    ASSERT_TRUE(Tap("Canvas/Game/Header/SkipButton"));
    g->ClickSkipeGame();
    // Comparing the whole list fixes the order, banner hidden before the interstitial, and shows
    // that the second skip made no calls of its own.
    EXPECT_EQ(services.calls, (std::vector<std::string>{"hideBanner", "showInterstitial"}));
    EXPECT_EQ(hub().juegosDailyResultados, (std::vector<int>{0, -1, -1, -1, -1}));
    EXPECT_EQ(hub().dailyChallengueGameIndex, 1);
}

TEST_F(TemplateDailyTest, PlayPicksTheFirstUnscoredLevelBeforeTheFirstLockedOneElseTheLast) {
    // Four rows, one for each record in the cases below.
    TestGameConfig::Next().table = "code\n1\n2\n3\n4\n";
    struct Case {
        std::vector<std::string> records;
        const char* opened;
    };
    // A record reads open flag, then score. In the first case levels 1 and 2 are scored and level
    // 3 is open with 0, so 3 opens. In the second, level 3 is locked and nothing before it is
    // unscored, so the last level, 4, opens although it is locked too.
    for (const Case& c : {Case{{"1#80", "1#60", "1#0", "0#0"}, "3"}, Case{{"1#80", "1#60", "0#0", "0#0"}, "4"}}) {
        // Record keys count from 1, so index 0 writes TG_level_1. Each case rewrites all four,
        // leaving nothing from the case before.
        for (size_t i = 0; i < c.records.size(); ++i)
            engine::Prefs::Global().SetString("TG_level_" + std::to_string(i + 1), c.records[i]);
        engine::Prefs::Global().SetInt("TG_launched", 1);
        StartRun();
        game()->ClickDailyPlay();
        Settle();
        EXPECT_EQ(game()->currentLevel_->code_, c.opened);
    }
}

TEST_F(TemplateDailyTest, GuidedTestOpensItsLevelAtOnceAndNextMovesTheTestOn) {
    using CustomExperience::CustomExperienceStatic;
    engine::Prefs::Global().SetInt(CustomExperienceStatic::PP_GDPR, 1);
    engine::Prefs::Global().SetString(CustomExperienceStatic::PP_CUSTOM_EXPERIENCE_CURRENT_STATE, "Game1");
    TestGameConfig::Next().options.guidedTest = true;
    // The guided level is an index from 0 into the table, so 1 opens the second row, code "2".
    TestGameConfig::Next().guidedLevel = 1;
    // Opened as a first run on purpose: that is when the tutorial would otherwise be expected.
    // Both prefs above have to be in place before this load.
    TG_GameManager* g = Open(/*firstRun=*/true);
    EXPECT_EQ(g->guidedSetups, 1);
    EXPECT_EQ(g->activeLayer(), XX_Layer::Game);
    EXPECT_EQ(g->currentLevel_->code_, "2");
    EXPECT_FALSE(Active("Canvas/LevelSelector"));
    EXPECT_FALSE(Active("Canvas/Tutorial")) << "no first-run tutorial in the guided test";
    harness->TapKey(engine::KeyCode::Escape);
    Settle();
    EXPECT_EQ(g->activeLayer(), XX_Layer::Game) << "the back key is ignored";

    Settle(2.1f);
    Finish(80);
    ASSERT_TRUE(Tap("Canvas/Game/EndPanel/Panel/Buttons/NextButton"));
    // The guided test uses the ordinary Next button, which saves the step from Game1 to Game2 and
    // then returns to the hub.
    EXPECT_EQ(CustomExperienceStatic::GetCurrentExperienceState(), CustomExperience::CustomExperienceState::Game2);
    Settle(1);
    EXPECT_EQ(Scene(), "MainMenu");

    // Once the test has finished the same game opens on its selector.
    CustomExperienceStatic::SaveCurrentState(CustomExperience::CustomExperienceState::Finished);
    // The pointer is taken again because Open loads the scene anew.
    g = Open();
    EXPECT_EQ(g->activeLayer(), XX_Layer::LevelSelector);
    EXPECT_TRUE(Active("Canvas/LevelSelector"));
}

TEST_F(TemplateDailyTest, ARealScoreIsRecordedRoundedAndAZeroCanBeWrittenMidLevel) {
    engine::Prefs::Global().SetInt("TG_launched", 1);
    StartRun();
    TG_GameManager* g = game();
    ASSERT_TRUE(Tap("Canvas/LevelSelector/DailyStart/Panel/PlayButton"));
    Settle(2.8f);
    // Writes the slot without advancing the index, so the result of a level finished later can
    // still replace the 0.
    g->WriteDailyResultNow(0);
    EXPECT_EQ(hub().juegosDailyResultados, (std::vector<int>{0, -1, -1, -1, -1})) << "left now, the game counts 0";
    EXPECT_EQ(hub().dailyChallengueGameIndex, 0) << "and the run stays on it";
    // Exactly on the half: the slot has to read 72, where rounding halves up would give 73.
    g->realScore = 72.5;
    Finish(72);
    g->PressNextLevelButton();
    EXPECT_EQ(hub().juegosDailyResultados, (std::vector<int>{72, -1, -1, -1, -1}));
}

}  // namespace
}  // namespace mentis::test
