// FindTheNew in the daily run: the start panel's level, the daily end button reporting the score
// once, Next before any level ended, no skip button, the back key ignored.
#include "core/daily/DailyRun.h"
#include "engine/platform/Input.h"
#include "tests/games/memory/FindTheNew/FindTheNewTestSupport.h"

namespace mentis::test {
namespace {

class FindTheNewDailyTest : public FindTheNewTest {
protected:
    // The hub as the daily scene leaves it when FindTheNew is the run's first game.
    void StartRun() {
        PastFirstRuns();
        harness->engine().LoadSceneNow("MainMenu");
        harness->Frame();
        GameManager* gm = GameManager::Instance;
        ASSERT_TRUE(gm);
        ASSERT_TRUE(daily::StartNewRun(*gm, {kScene, "NextDailyGame", "DailyChallenge", "MainMenu", "MainMenu"}));
        Settle(1);
        ASSERT_EQ(Scene(), kScene);
        harness->Frame();
        if (AudioManager::Instance) AudioManager::Instance->setEnabled(false);
    }
};

TEST_F(FindTheNewDailyTest, PlayOpensTheFirstUnscoredLevelAndNextReportsItsScoreOnce) {
    engine::Prefs::Global().SetString("FN_level_1", "1#100");
    engine::Prefs::Global().SetString("FN_level_2", "1#0");
    StartRun();
    games::FN_GameManager* g = game();
    EXPECT_TRUE(Active("Canvas/LevelSelector/DailyStart"));
    ASSERT_TRUE(Tap("Canvas/LevelSelector/DailyStart/Panel/PlayButton"));
    Settle();
    ASSERT_TRUE(g->currentLevel_);
    ASSERT_EQ(g->currentLevel_->code_, "2");
    EXPECT_FALSE(Active("Canvas/Game/Header/SkipButton")) << "FindTheNew offers no skip";
    harness->TapKey(engine::KeyCode::Escape);
    Settle();
    EXPECT_EQ(g->activeLayer(), games::FN_Layer::Game) << "the back key is ignored in the run";

    WaitForPlayGrid();
    ASSERT_TRUE(TapCard(NewCards()[0]));
    ASSERT_TRUE(TapCard(OldCards()[0]));
    SettleEnd();
    const std::string buttons = std::string(kEnd) + "Buttons/";
    EXPECT_TRUE(Active(buttons + "NextDailyButton"));
    EXPECT_FALSE(Active(buttons + "NextButton"));
    EXPECT_FALSE(Active(buttons + "RestartButton"));
    EXPECT_EQ(Stored("FN_level_2"), "1#50");

    KeepOnlyNewCalls();
    ASSERT_TRUE(Tap(buttons + "NextDailyButton"));
    g->PressNextLevelButton();  // a second press, as a double tap would make
    EXPECT_EQ(hub().juegosDailyResultados, (std::vector<int>{50, -1, -1, -1, -1}));
    EXPECT_EQ(hub().dailyChallengueGameIndex, 1);
    EXPECT_EQ(services.count("showInterstitial"), 1);
    Settle(1);
    EXPECT_EQ(Scene(), "NextDailyGame");
}

TEST_F(FindTheNewDailyTest, NextBeforeAnyLevelEndedReportsZero) {
    StartRun();
    games::FN_GameManager* g = game();
    ASSERT_TRUE(Tap("Canvas/LevelSelector/DailyStart/Panel/PlayButton"));
    Settle();
    ASSERT_EQ(g->currentLevel_->code_, "1");
    g->PressNextLevelButton();  // the daily Next works on any layer, mid-level too
    EXPECT_EQ(hub().juegosDailyResultados[0], 0);
    EXPECT_EQ(hub().dailyChallengueGameIndex, 1);
    Settle(1);
    EXPECT_EQ(Scene(), "NextDailyGame");
}

}  // namespace
}  // namespace mentis::test
