// Faults the template guards against: input while a fade runs, the banner after a level's end,
// loaders piling up, an empty level table, times of zero, the rate window and the countdown's
// first digit.
#include "engine/platform/Input.h"
#include "engine/ui/Image.h"
#include "games/common/LevelButtonScript.h"
#include "tests/games/template/TemplateTestGame.h"

namespace mentis::test {
namespace {

using games::XX_Action;
using games::XX_Layer;

// Finds a selector button by the level code in its object name, for example Level_3_Button for
// "3". Returns null when the object or its script is absent.
games::XX_LevelButtonScript* LevelButton(engine::testing::Harness& h, const std::string& code) {
    engine::GameObject* o = h.Find("Canvas/LevelSelector/Scroll/Content/Level_" + code + "_Button");
    return o ? o->GetComponent<games::XX_LevelButtonScript>() : nullptr;
}

TEST_F(TemplateGameTest, WhileTheFadeRunsNoFurtherInputActs) {
    TG_GameManager* g = Open();
    // No Settle follows, so everything up to the next one happens while this first fade is still
    // running.
    ASSERT_TRUE(TapLevel("1"));
    // The overlay takes real taps; presses from code and the back key must be refused as well.
    ASSERT_TRUE(TapLevel("2"));
    // Calling the script directly skips the hit test, so the overlay cannot stop this press and
    // the refusal has to come from the game's own check.
    LevelButton(*harness, "3")->PressLevelButton();
    g->PressTutorialButton();
    g->ClickDailyPlay();
    harness->TapKey(engine::KeyCode::Escape);
    // Lets the fade finish before checking. A press that had been queued instead of refused would
    // show up now as a second change or a second board.
    Settle();
    EXPECT_EQ(g->currentLevel_->code_, "1");
    EXPECT_EQ(g->activeLayer(), XX_Layer::Game);
    EXPECT_EQ(g->boardsBuilt, 1);
    EXPECT_EQ(g->changes, std::vector<XX_Action>{XX_Action::OpenLevel});
    EXPECT_EQ(Scene(), tg::kScene);

    // Two presses of the selector button in one fade: one change, one interstitial.
    g->PressLevelSelectorButton();
    g->PressLevelSelectorButton();
    g->PressRestartButton();
    Settle();
    // Only CloseLevel is added: the second selector press and the restart both fell into the fade
    // of the first press.
    EXPECT_EQ(g->changes, (std::vector<XX_Action>{XX_Action::OpenLevel, XX_Action::CloseLevel}));
    EXPECT_EQ(services.count("showInterstitial"), 1);
}

TEST_F(TemplateGameTest, TutorialClosedAfterTheEndDoesNotBringTheBannerBack) {
    TG_GameManager* g = Open();
    PlayLevel("1");
    // Outlasts the 2 s memorise phase, so the level ends from Playing.
    Settle(2.1f);
    Finish(60);
    // The phase therefore cannot tell a running level from an ended one. Closing the tutorial has
    // to look at the end of the level itself before it asks for the banner.
    ASSERT_EQ(g->inGameStatus(), tg::Playing);  // this game stays in Playing on its end screen
    KeepOnlyNewCalls();
    g->PressTutorialButton();
    ASSERT_EQ(g->activeLayer(), XX_Layer::Tutorial);
    g->PressCloseTutorialButton();
    EXPECT_EQ(g->activeLayer(), XX_Layer::Game);
    EXPECT_EQ(services.count("showBanner"), 0);

    // The next level asks for it again.
    g->PressRestartButton();
    Settle();
    EXPECT_EQ(services.count("showBanner"), 1);
}

TEST_F(TemplateGameTest, ReturnsToTheSelectorKeepOneLoader) {
    for (auto list : {games::LevelListOnReturn::NewLoader, games::LevelListOnReturn::Reload}) {
        // The configuration is set anew before each Open, since each load builds a new manager
        // from it.
        TestGameConfig::Next().options.levelList = list;
        TG_GameManager* g = Open();
        // Several returns are needed to make a leak visible: a loader left behind each time would
        // add up.
        for (int i = 0; i < 3; ++i) {
            PlayLevel("1");
            g->PressLevelSelectorButton();
            Settle();
        }
        harness->Frame();  // destroyed components are freed at the end of a frame
        EXPECT_EQ(g->gameObject()->GetComponents<games::XX_LevelLoader>().size(), 1u);
        // A list that was appended to instead of replaced would hold 12 levels after three
        // returns: the first 3 and 3 more each time.
        EXPECT_EQ(g->LevelCount(), 3);
        // The rebuilt list reads the store again.
        engine::Prefs::Global().SetString("TG_level_3", "1#55");
        PlayLevel("1");
        g->PressLevelSelectorButton();
        Settle();
        // The list counts from 0, so index 2 is the level with code 3.
        EXPECT_EQ(g->levels()[2]->score_, 55);
        EXPECT_EQ(Label("Canvas/LevelSelector/Scroll/Content/Level_3_Button/Score"), "55/100");
        // Locks the level again for the second list option, which shares the store and would
        // otherwise start with the 55 already in it.
        engine::Prefs::Global().SetString("TG_level_3", "0#0");
    }
}

TEST_F(TemplateGameTest, EmptyLevelTableLeavesTheDailyPlayButtonHarmless) {
    // A header row without data rows: the table exists but yields no levels.
    TestGameConfig::Next().table = "code\n";
    TG_GameManager* g = Open();
    hub().modoDailyChallengue = true;
    EXPECT_EQ(g->LevelCount(), 0);
    g->ClickDailyPlay();
    g->PressNextLevelButton();  // reports 0 and moves on
    Settle();
    EXPECT_EQ(g->activeLayer(), XX_Layer::LevelSelector);
    EXPECT_EQ(g->boardsBuilt, 0);
    // Cleared so that the second load starts outside the daily run.
    hub().modoDailyChallengue = false;

    // A missing table too.
    TestGameConfig::Next().table.clear();
    TestGameConfig::Next().options = TestGameConfig::DefaultOptions();
    // An empty table makes LevelTableText return nullopt, so this load meets no table at all,
    // unlike the header without rows above.
    g = Open();
    EXPECT_EQ(g->LevelCount(), 0);
}

TEST_F(TemplateGameTest, TimesOfZeroNeitherDivideNorStall) {
    TestGameConfig::Next().options.start = games::StartOfPlay::Countdown;
    TestGameConfig::Next().options.getReadyTime = 0;
    TestGameConfig::Next().showSeconds = 0;
    TG_GameManager* g = Open();
    PlayLevel("1");
    // PlayLevel only waits out the fade, so a countdown that still took time would leave the phase
    // at Countdown here.
    EXPECT_EQ(g->inGameStatus(), tg::Playing) << "a countdown of 0 s starts play at once";

    // A memorise display of 0 s.
    g->BeginShowTime(tg::ShowTime, 0);
    harness->Frame();
    auto* fill = g->showTime_->GetComponent<engine::Image>();
    // Dividing 0 by 0 would give NaN, which equals nothing, so the comparison with 0 fails in that
    // case too.
    EXPECT_EQ(fill->fillAmount(), 0.f);
    // The text does not drop to 0 even when no time is left.
    EXPECT_EQ(Label(g->showTime_->path() + "/Text"), "1");
}

TEST_F(TemplateGameTest, RateWindowOnlyWhenTheHubAsksAndThenOnce) {
    TG_GameManager* g = Open();
    PlayLevel("1");
    Finish(50);
    g->PressRestartButton();
    Settle();
    EXPECT_FALSE(hub().RateWindow->activeSelf()) << "both flags off by default";
    EXPECT_EQ(g->changes.back(), XX_Action::RestartLevel);

    // Set only after the first restart, so the same level shows both sides: a plain change without
    // the flag, the window with it.
    hub().rateWindowReadyToShow_ = true;
    Finish(50);
    g->PressNextLevelButton();
    Settle();
    EXPECT_TRUE(hub().RateWindow->activeSelf());
    // The last recorded change is still the earlier restart, which means the press for the next
    // level started no change.
    EXPECT_EQ(g->changes.back(), XX_Action::RestartLevel) << "the window instead of the next level";
    hub().PressCloseRateWindow();
    // The level is still on its end screen after the window closes, so the same button can be
    // pressed again.
    g->PressNextLevelButton();
    Settle();
    EXPECT_EQ(g->changes.back(), XX_Action::NextLevel) << "shown once, Next leads on";
    EXPECT_FALSE(hub().RateWindow->activeSelf());
}

TEST_F(TemplateGameTest, CountdownShowsThreeTwoOneThenPlayStarts) {
    TestGameConfig::Next().options.start = games::StartOfPlay::Countdown;
    TG_GameManager* g = Open();
    // PlayLevel is avoided because its Settle would run past frames whose digits have to be
    // recorded.
    ASSERT_TRUE(TapLevel("1"));
    std::vector<std::string> shown;
    const std::string text = g->CountdownTimer_->path() + "/Text";
    // The limit of 300 frames makes a countdown that never ends fail the checks below instead of
    // hanging the test.
    for (int frame = 0; frame < 5 * 60 && g->inGameStatus() != tg::Playing; ++frame) {
        harness->Frame();
        // Records a digit only when it is visible on the Game layer and differs from the last one.
        // Many frames of 3 become one entry, while a stale or extra digit at the start would add
        // an entry and fail the comparison.
        if (g->activeLayer() == XX_Layer::Game && Active(g->CountdownTimer_->path()) &&
            (shown.empty() || shown.back() != Label(text)))
            shown.push_back(Label(text));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_EQ(g->inGameStatus(), tg::Playing);
    EXPECT_FALSE(Active(g->CountdownTimer_->path()));
    EXPECT_TRUE(g->gameRunning());
}

TEST_F(TemplateGameTest, ALevelAfterNextEndsWhenTheGameSetsItUpInItsOwnInitGame) {
    // With this switch InitGame builds the board and starts play without calling
    // GameController::InitGame. The ended flag must therefore be cleared somewhere that runs for
    // such games as well.
    TestGameConfig::Next().ownInitGame = true;
    TG_GameManager* g = Open();
    PlayLevel("1");
    Finish(80);
    ASSERT_EQ(Stored("TG_level_1"), "1#80");
    g->PressNextLevelButton();
    Settle();
    ASSERT_EQ(g->currentLevel_->code_, "2");
    EXPECT_FALSE(g->levelEnded()) << "every level start clears the end of the one before";
    // If the flag were still set, this call would be taken for a second end and level 2 would stay
    // at 1#0.
    Finish(90);
    EXPECT_EQ(Stored("TG_level_2"), "1#90");
    EXPECT_EQ(g->score(), 90);
}

TEST_F(TemplateGameTest, AScreenChangeCancelsTheLevelsDelayedCalls) {
    struct Case {
        const char* name;
        const char* button;  // what the player presses after the call was asked for
        const char* levelAfter;
    };
    const Case cases[] = {
        {"restart", "PressRestartButton", "1"},
        {"back to the selector", "PressLevelSelectorButton", "1"},
    };
    for (const Case& c : cases) {
        TG_GameManager* g = Open();
        PlayLevel("1");
        // Asks for a message in 1.5 s; HandleMessage counts it in lateEnds and ends whatever level
        // it finds.
        g->Invoke("EndLater", 1.5f);
        g->SendMessage(c.button);
        // Twice the delay, so a call that survived the screen change would have arrived by now.
        Settle(3);
        EXPECT_EQ(g->lateEnds, 0) << c.name;
        EXPECT_FALSE(g->levelEnded()) << c.name;
        EXPECT_EQ(Stored("TG_level_1"), "1#0") << c.name << ": nothing scored after the player left";
        // Going back to the selector does not clear the current level, so both cases expect level
        // 1.
        EXPECT_EQ(g->currentLevel_->code_, c.levelAfter) << c.name;
    }
}

TEST_F(TemplateGameTest, EndingStopsThePlayClockAndHappensOnce) {
    TG_GameManager* g = Open();
    PlayLevel("1");
    Settle(2);
    Finish(70);
    // Read after Finish has settled, when the clock must already be standing still.
    const float atEnd = g->PlayTime();
    KeepOnlyNewCalls();
    Settle(2);
    EXPECT_FLOAT_EQ(g->PlayTime(), atEnd) << "the end screen adds no play time";
    // A different score makes a second end visible. The store alone would not show it, because 10
    // is below the best of 70 and would be dropped anyway; score() would change to 10.
    g->scoreToGive = 10;
    g->FinishLevel();
    EXPECT_EQ(g->score(), 70);
    EXPECT_EQ(Stored("TG_level_1"), "1#70");
}

}  // namespace
}  // namespace mentis::test
