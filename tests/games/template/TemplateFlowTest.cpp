// The template's screens played headless: selector, level, restart, next levels, the way back,
// the first-run tutorial, the tutorial in each wait of a level, and the back key.
#include <functional>
#include <utility>

#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollRect.h"
#include "games/common/LevelButtonScript.h"
#include "tests/games/template/TemplateTestGame.h"

namespace mentis::test {
namespace {

using games::XX_Action;
using games::XX_Layer;

// Path of the end panel's buttons, with the closing slash so that a button name can be appended
// directly.
const std::string kEnd = "Canvas/Game/EndPanel/Panel/Buttons/";

// One continuous run, where each step starts from the state the previous one left. The totals near
// the end count the whole run, so a step added in the middle changes the expected boards, changes
// and interstitials.
TEST_F(TemplateGameTest, SelectorLevelRestartNextUpToTheLastLevelAndBack) {
    TG_GameManager* g = Open();
    EXPECT_EQ(g->activeLayer(), XX_Layer::LevelSelector);
    EXPECT_FALSE(Active("Canvas/Game"));
    // On a fresh store the first level is open and the later ones are locked.
    EXPECT_EQ(Stored("TG_level_1"), "1#0");
    EXPECT_EQ(Stored("TG_level_3"), "0#0");

    ASSERT_TRUE(TapLevel("1"));
    // The change waits for the fade to cover the screen.
    EXPECT_EQ(g->activeLayer(), XX_Layer::LevelSelector);
    EXPECT_TRUE(Active(g->FadeInOut->path()));
    Settle();
    EXPECT_EQ(g->activeLayer(), XX_Layer::Game);
    EXPECT_FALSE(Active(g->FadeInOut->path()));
    EXPECT_EQ(g->currentLevel_->code_, "1");
    EXPECT_EQ(Label("Canvas/Game/Header/LevelLabel"), games::GameController::GetText("level") + " 1");
    EXPECT_EQ(services.count("showBanner"), 1);
    // Settle covers only the fade, so the level is now in its 2 s memorise phase; the next 2.1 s
    // carry it into play.
    EXPECT_EQ(g->inGameStatus(), tg::ShowTime);
    Settle(2.1f);
    EXPECT_EQ(g->inGameStatus(), tg::Playing);
    EXPECT_TRUE(g->gameRunning());

    Finish(40);
    EXPECT_TRUE(Active("Canvas/Game/EndPanel"));
    EXPECT_EQ(Label("Canvas/Game/EndPanel/Panel/Score"), "40/100");
    EXPECT_EQ(Stored("TG_level_1"), "1#40");
    EXPECT_EQ(Stored("TG_level_2"), "1#0");

    // Restart twice; the poorer second result keeps the best one.
    ASSERT_TRUE(Tap(kEnd + "RestartButton"));
    // Has to cover the fade and the 2 s memorise phase together, so that the level is in play
    // before it is ended again.
    Settle(2.8f);
    EXPECT_FALSE(Active("Canvas/Game/EndPanel"));
    EXPECT_EQ(g->boardsBuilt, 2);
    Finish(90);
    ASSERT_TRUE(Tap(kEnd + "RestartButton"));
    Settle(2.8f);
    Finish(30);
    // The store keeps the best result while the end panel shows the latest one: 90 stored, 30
    // displayed.
    EXPECT_EQ(Stored("TG_level_1"), "1#90");
    EXPECT_EQ(Label("Canvas/Game/EndPanel/Panel/Score"), "30/100");

    ASSERT_TRUE(Tap(kEnd + "NextButton"));
    Settle(2.8f);
    EXPECT_EQ(g->currentLevel_->code_, "2");
    Finish(70);
    // Ending level 2 is what opens level 3, which was still 0#0 at the start.
    EXPECT_EQ(Stored("TG_level_3"), "1#0");
    ASSERT_TRUE(Tap(kEnd + "NextButton"));
    Settle(2.8f);
    EXPECT_EQ(g->currentLevel_->code_, "3");
    Finish(100);
    EXPECT_EQ(Stored("TG_level_3"), "1#100");

    // Next after the last level: back to the rebuilt selector.
    ASSERT_TRUE(Tap(kEnd + "NextButton"));
    Settle();
    EXPECT_EQ(g->activeLayer(), XX_Layer::LevelSelector);
    EXPECT_FALSE(Active("Canvas/Game"));
    EXPECT_FALSE(g->gameRunning());
    EXPECT_TRUE(g->levelScroll_->enabled());
    // The rebuilt list shows the stored best, not the 30 of the last attempt.
    EXPECT_EQ(Label("Canvas/LevelSelector/Scroll/Content/Level_1_Button/Score"), "90/100");
    auto* third = harness->Find("Canvas/LevelSelector/Scroll/Content/Level_3_Button")
                      ->GetComponent<games::XX_LevelButtonScript>();
    // Level 3 was ended with the full 100, which gives its button the completed picture.
    EXPECT_EQ(third->buttonImage_->sprite(), third->completedSprite_);
    // One board for the opening, two for the restarts and two for the next levels. The last press
    // of Next builds none.
    EXPECT_EQ(g->boardsBuilt, 5);
    // The sixth entry is NextLevel although it led to the selector: the hook reports the button's
    // action, not the screen it ends on.
    EXPECT_EQ(g->changes, (std::vector<XX_Action>{XX_Action::OpenLevel, XX_Action::RestartLevel,
                                                  XX_Action::RestartLevel, XX_Action::NextLevel,
                                                  XX_Action::NextLevel, XX_Action::NextLevel}));
    // Each way out of a level asks for an interstitial.
    EXPECT_EQ(services.count("showInterstitial"), 5);

    // A tutorial opened from the selector now closes back to it.
    ASSERT_TRUE(Tap("Canvas/LevelSelector/TopBar/TutorialButton"));
    // A level was played earlier in this run, so closing must return to the layer the tutorial was
    // opened from and not to the Game layer.
    EXPECT_EQ(g->activeLayer(), XX_Layer::Tutorial);
    ASSERT_TRUE(Tap("Canvas/Tutorial/CloseButton"));
    EXPECT_EQ(g->activeLayer(), XX_Layer::LevelSelector);
    EXPECT_FALSE(Active("Canvas/Game"));
}

TEST_F(TemplateGameTest, SelectorButtonLeavesTheLevelAndHidesTheBanner) {
    TG_GameManager* g = Open();
    PlayLevel("2");  // the open lock rule: a locked level opens too
    EXPECT_EQ(g->currentLevel_->code_, "2");
    KeepOnlyNewCalls();
    ASSERT_TRUE(Tap("Canvas/Game/Header/SelectorButton"));
    EXPECT_FALSE(g->gameRunning());
    // Compared before the fade has settled: the banner goes at the press itself, while the
    // interstitial is asked for only later in the change.
    EXPECT_EQ(services.calls, (std::vector<std::string>{"hideBanner"}));
    Settle();
    EXPECT_EQ(g->activeLayer(), XX_Layer::LevelSelector);
    EXPECT_EQ(services.count("showInterstitial"), 1);
    // The memorise routine died with the change: play never started behind the selector.
    Settle(3);
    // The phase keeps the value it had when the level was left; returning to the selector does not
    // reset it.
    EXPECT_EQ(g->inGameStatus(), tg::ShowTime);
}

TEST_F(TemplateGameTest, UnlockRuleOpensOnlyUnlockedLevelsUnlessTheHubUnlocksAll) {
    TestGameConfig::Next().category = games::GameCategory::Reasoning;
    TestGameConfig::Next().options = games::OptionsForCategory(games::GameCategory::Reasoning);
    // OptionsForCategory replaces the whole options object, so the mapping to this game's phase
    // numbers has to be put back.
    TestGameConfig::Next().options.phases = TestGameConfig::DefaultOptions().phases;
    // Written before Open, because the buttons take their state from the store when the list is
    // built. Level 2 has no result and stays locked.
    engine::Prefs::Global().SetString("TG_level_1", "1#20");
    TG_GameManager* g = Open();
    auto* locked = harness->Find("Canvas/LevelSelector/Scroll/Content/Level_2_Button")
                       ->GetComponent<games::XX_LevelButtonScript>();
    EXPECT_EQ(locked->buttonImage_->sprite(), locked->lockedSprite_);
    EXPECT_EQ(locked->levelCode_->color(), locked->darkerNumber_);
    EXPECT_FALSE(locked->scoreBar_->activeSelf());
    auto* scored = harness->Find("Canvas/LevelSelector/Scroll/Content/Level_1_Button")
                       ->GetComponent<games::XX_LevelButtonScript>();
    EXPECT_TRUE(scored->scoreBar_->activeSelf());
    // A score of 20 falls into the lowest colour range of the bar.
    EXPECT_EQ(scored->bar_->GetComponent<engine::Image>()->color(), scored->minColor_);

    ASSERT_TRUE(TapLevel("2"));
    // The tap reaches the button, but the lock is checked before a fade starts, so the screen does
    // not even darken.
    EXPECT_FALSE(Active(g->FadeInOut->path())) << "a locked level stays shut";
    // The flag is read when the button is pressed, so it works on a list that was built before it
    // was set.
    hub().unlockAllLevels = true;
    PlayLevel("2");
    EXPECT_EQ(g->currentLevel_->code_, "2");
}

TEST_F(TemplateGameTest, SelectorSwitchedOffOptionHidesTheSelectorDuringALevel) {
    TestGameConfig::Next().options.scroll = games::SelectorScroll::SelectorSwitchedOff;
    TG_GameManager* g = Open();
    PlayLevel("1");
    EXPECT_FALSE(Active("Canvas/LevelSelector"));
    g->PressLevelSelectorButton();
    Settle();
    EXPECT_TRUE(Active("Canvas/LevelSelector"));
    // Switching the object back on is not enough: the scroll view itself must be enabled again as
    // well.
    EXPECT_TRUE(g->levelScroll_->enabled());
}

TEST_F(TemplateGameTest, FirstRunShowsTheTutorialOnceAndClosingItShowsTheSelector) {
    // Open leaves TG_launched unset this time, so the game sees a first run.
    TG_GameManager* g = Open(/*firstRun=*/true);
    EXPECT_EQ(g->activeLayer(), XX_Layer::Tutorial);
    EXPECT_TRUE(Active("Canvas/Tutorial"));
    // The mark is already written while the tutorial is open, so quitting before closing it still
    // counts as the first run.
    EXPECT_EQ(engine::Prefs::Global().GetInt("TG_launched", 0), 1);
    ASSERT_TRUE(TapLevel("1"));  // under the tutorial: the tap lands on the tutorial
    EXPECT_FALSE(Active(g->FadeInOut->path()));
    ASSERT_TRUE(Tap("Canvas/Tutorial/CloseButton"));
    EXPECT_EQ(g->activeLayer(), XX_Layer::LevelSelector);
    EXPECT_FALSE(Active("Canvas/Tutorial"));

    // Loaded directly, because Open would write TG_launched itself and hide whether the game had
    // done so.
    harness->engine().LoadSceneNow(tg::kScene);
    harness->Frame();
    // Fetched again through game(), since the earlier pointer belongs to the scene that was just
    // replaced.
    EXPECT_EQ(game()->activeLayer(), XX_Layer::LevelSelector);
    EXPECT_FALSE(Active("Canvas/Tutorial"));
}

// The tutorial button in each wait of a level: where it opens, and what it pauses.
TEST_F(TemplateGameTest, TutorialOpensOnlyWhereThePlayerMayActAndPausesThePlayClock) {
    TG_GameManager* g = Open();
    // Presses by code, so only the controller's own rule decides, and reports whether the tutorial
    // opened. On success it stays open, and the caller has to close it.
    auto tryTutorial = [&] {
        g->PressTutorialButton();
        return g->activeLayer() == XX_Layer::Tutorial;
    };

    ASSERT_TRUE(TapLevel("1"));
    EXPECT_FALSE(tryTutorial()) << "during the fade";
    Settle();
    EXPECT_FALSE(tryTutorial()) << "during the memorise phase";
    Settle(2.1f);
    ASSERT_EQ(g->inGameStatus(), tg::Playing);

    // Gives the play clock a second to record before it is paused.
    Settle(1);
    const float played = g->PlayTime();
    KeepOnlyNewCalls();
    ASSERT_TRUE(tryTutorial()) << "during play";
    EXPECT_EQ(g->inGameStatus(), tg::TutorialOpened);
    EXPECT_EQ(services.calls, (std::vector<std::string>{"hideBanner"}));
    // OnGameFrame counts these frames, so an unchanged number proves that the game's frame hook
    // was not called.
    const int framesBefore = g->frames;
    Settle(5);
    EXPECT_EQ(g->frames, framesBefore) << "the board's rules rest while the tutorial is open";
    EXPECT_NEAR(g->PlayTime(), played, 1e-4f);
    ASSERT_TRUE(Tap("Canvas/Tutorial/CloseButton"));
    EXPECT_EQ(g->activeLayer(), XX_Layer::Game);
    EXPECT_EQ(g->inGameStatus(), tg::Playing);
    // The recorded calls were cleared before the tutorial opened, so this one comes from closing
    // it.
    EXPECT_EQ(services.count("showBanner"), 1);
    Settle(1);
    // If the 5 s under the tutorial counted, the result would be near played + 6; the tolerance
    // only allows for frame rounding.
    EXPECT_NEAR(g->PlayTime(), played + 1, 0.02f) << "time in the tutorial never counts";

    // With the countdown start the tutorial waits for the countdown to end.
    TestGameConfig::Next().options.start = games::StartOfPlay::Countdown;
    // The changed option needs a new load. The lambda holds g by reference, so it now acts on the
    // new manager.
    g = Open();
    PlayLevel("1");
    EXPECT_EQ(g->inGameStatus(), tg::Countdown);
    EXPECT_FALSE(tryTutorial()) << "during the countdown";
    // Lets the countdown run out, after which the same press is accepted.
    Settle(3);
    EXPECT_EQ(g->inGameStatus(), tg::Playing);
    EXPECT_TRUE(tryTutorial());
}

TEST_F(TemplateGameTest, TutorialFromTheSelectorHoldsTheScrollAndFurtherPhasesCanAllowIt) {
    // Adds the memorise phase to those in which the tutorial may open; by default it is refused
    // there.
    TestGameConfig::Next().options.tutorialAlsoDuring = {tg::ShowTime};
    TG_GameManager* g = Open();
    ASSERT_TRUE(Tap("Canvas/LevelSelector/TopBar/TutorialButton"));
    // The list lies behind the tutorial and must not scroll with a drag made on top of it.
    EXPECT_FALSE(g->levelScroll_->enabled());
    ASSERT_TRUE(Tap("Canvas/Tutorial/CloseButton"));
    EXPECT_TRUE(g->levelScroll_->enabled());

    PlayLevel("1");
    ASSERT_EQ(g->inGameStatus(), tg::ShowTime);
    g->PressTutorialButton();
    EXPECT_EQ(g->activeLayer(), XX_Layer::Tutorial);
    g->PressCloseTutorialButton();
    // Closing restores the phase in which the tutorial was opened, not Playing as a fixed value.
    EXPECT_EQ(g->inGameStatus(), tg::ShowTime);
}

TEST_F(TemplateGameTest, ZeroTimeScaleOptionFreezesTheGameWhileTheTutorialIsOpen) {
    TestGameConfig::Next().options.tutorialTime = games::TutorialTime::BankedAndTimeScaleZero;
    // Without a memorise phase the level is in play at once, where the tutorial may open.
    TestGameConfig::Next().options.start = games::StartOfPlay::AtOnce;
    TG_GameManager* g = Open();
    PlayLevel("1");
    ASSERT_EQ(g->inGameStatus(), tg::Playing);
    g->PressTutorialButton();
    EXPECT_EQ(engine::Time::timeScale(), 0);
    g->PressCloseTutorialButton();
    // The time scale is shared by the whole engine, so it has to be back at 1 or the level would
    // stay frozen.
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

// Each press leaves one layer: the tutorial closes to the selector, a level goes back to the
// selector, and the selector leads out to the main menu.
TEST_F(TemplateGameTest, BackKeyFollowsTheLayer) {
    TG_GameManager* g = Open();
    ASSERT_TRUE(Tap("Canvas/LevelSelector/TopBar/TutorialButton"));
    harness->TapKey(engine::KeyCode::Escape);
    EXPECT_EQ(g->activeLayer(), XX_Layer::LevelSelector);

    PlayLevel("1");
    harness->TapKey(engine::KeyCode::Escape);
    Settle();
    EXPECT_EQ(g->activeLayer(), XX_Layer::LevelSelector);

    harness->TapKey(engine::KeyCode::Escape);
    Settle(1);
    EXPECT_EQ(Scene(), "MainMenu");
}

TEST_F(TemplateGameTest, BackKeyClosesAHubWindowOverTheGameBeforeTheGameSeesIt) {
    // Holds functions instead of pointers, so that each window is looked up in the hub after the
    // scene has been opened.
    const std::pair<const char*, std::function<engine::GameObject*(GameManager&)>> windows[] = {
        {"rate window", [](GameManager& gm) { return gm.RateWindow.get(); }},
        {"progress notice", [](GameManager& gm) { return gm.gameObject()->FindChild("DataNotice"); }},
    };
    for (const auto& [name, window] : windows) {
        SCOPED_TRACE(name);
        TG_GameManager* g = Open();
        PlayLevel("1");
        engine::GameObject* w = window(hub());
        ASSERT_TRUE(w);
        w->SetActive(true);
        harness->Frame();
        harness->TapKey(engine::KeyCode::Escape);
        // Waits long enough for a change of screen to finish. If the key had also reached the
        // game, the layer check below would find the selector.
        Settle();
        EXPECT_FALSE(w->activeSelf()) << "the window closes on the key";
        EXPECT_EQ(g->activeLayer(), XX_Layer::Game) << "and the level goes on";
        harness->TapKey(engine::KeyCode::Escape);
        Settle();
        EXPECT_EQ(g->activeLayer(), XX_Layer::LevelSelector) << "the next press is the game's";
    }
}

TEST_F(TemplateGameTest, BackKeyInTheDailyRunOnlyWithItsOption) {
    for (bool honoured : {false, true}) {
        SCOPED_TRACE(honoured ? "honoured" : "ignored");
        // The expected scene follows the option: ignored, the key leaves the game loaded;
        // honoured, it leads to the main menu.
        TestGameConfig::Next().options.backKeyInDailyRun = honoured;
        Open();
        hub().modoDailyChallengue = true;
        harness->TapKey(engine::KeyCode::Escape);
        Settle(1);
        EXPECT_EQ(Scene(), honoured ? "MainMenu" : tg::kScene);
        // Reset before the next load, so that each pass opens outside the daily run.
        hub().modoDailyChallengue = false;
    }
}

}  // namespace
}  // namespace mentis::test
