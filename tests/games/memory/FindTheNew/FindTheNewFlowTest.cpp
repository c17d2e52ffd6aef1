// FindTheNew played through its screens on the shipped table: the selector, a level's memorise
// phase and play grid, restart, next, the last level and back; the tutorial in each wait; the
// first-run demo; the back key.
#include "engine/platform/Input.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "games/memory/FindTheNew/FN_TutorialScript.h"
#include "tests/games/memory/FindTheNew/FindTheNewTestSupport.h"

namespace mentis::test {
namespace {

using games::FN_CardStatus;
using games::FN_InGameStatus;
using games::FN_Layer;

const std::string kButtons = "Canvas/Game/EndPanel/Panel/Buttons/";

TEST_F(FindTheNewTest, SelectorLevelRestartNextUpToTheLastLevelAndBack) {
    games::FN_GameManager* g = Open();
    ASSERT_EQ(g->LevelCount(), 32);
    EXPECT_EQ(g->activeLayer(), FN_Layer::LevelSelector);

    // Level 1: three pictures, two of them memorised first.
    ASSERT_TRUE(TapLevel("1"));
    Settle();
    ASSERT_EQ(g->activeLayer(), FN_Layer::Game);
    EXPECT_EQ(g->phase(), FN_InGameStatus::Starting);
    EXPECT_EQ(Label("Canvas/Game/Board/CanvasGamePanel/InstructionsText"), Text("TC_memorize"));
    EXPECT_TRUE(Active(std::string(kGrid) + "ShownCard_1"));
    EXPECT_FALSE(Active(std::string(kGrid) + "ShownCard_2"));
    EXPECT_FALSE(Active(std::string(kGrid) + "Card_0"));
    Settle(0.5f);
    EXPECT_EQ(g->phase(), FN_InGameStatus::ShowTime);
    EXPECT_TRUE(Active("Canvas/Game/Board/CanvasGamePanel/ShowTime"));
    EXPECT_EQ(Label("Canvas/Game/Board/CanvasGamePanel/ShowTime/Text"), "5");
    Sounds();
    // Taps on the memorised pictures count for nothing.
    ASSERT_TRUE(Tap(std::string(kGrid) + "ShownCard_0"));
    EXPECT_EQ(g->solvedCards(), 0);
    Settle(5 + kOverlay);
    EXPECT_EQ(g->phase(), FN_InGameStatus::Playing);
    EXPECT_FALSE(Active("Canvas/Game/Board/CanvasGamePanel/ShowTime"));
    EXPECT_EQ(Label("Canvas/Game/Board/CanvasGamePanel/InstructionsText"), Text("FN_tapnew"));
    EXPECT_TRUE(Active("Canvas/Game/Header/TutorialButton"));
    EXPECT_FALSE(Active(std::string(kGrid) + "ShownCard_0"));
    // A tick for each second shown and one as the grid comes.
    EXPECT_EQ(Count(Sounds(), "countdown_tick"), 5);
    ASSERT_EQ(g->cardsInGame_.size(), 3u);
    ASSERT_EQ(NewCards().size(), 1u);

    // The one new picture found: 100 at once.
    ASSERT_TRUE(TapCard(NewCards()[0]));
    EXPECT_EQ(Card(NewCards()[0])->status_, FN_CardStatus::Solved);
    EXPECT_EQ(Card(NewCards()[0])->bgImage_->sprite(), Card(0)->greenBG);
    EXPECT_FALSE(g->canPressCard());
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"ok", "win"}));
    SettleEnd();
    EXPECT_TRUE(Active(kEnd));
    EXPECT_EQ(Label(std::string(kEnd) + "Score"), "100/100");
    EXPECT_EQ(Stored("FN_level_1"), "1#100");
    EXPECT_EQ(Stored("FN_level_2"), "1#0");

    // Restart: a fresh memorise phase; an old picture first scores 0 and keeps the best result.
    ASSERT_TRUE(Tap(kButtons + "RestartButton"));
    Settle();
    EXPECT_FALSE(Active(kEnd));
    EXPECT_EQ(g->phase(), FN_InGameStatus::Starting);
    WaitForPlayGrid();
    Sounds();
    const int old = OldCards()[0];
    ASSERT_TRUE(TapCard(old));
    EXPECT_EQ(Card(old)->status_, FN_CardStatus::Failed);
    EXPECT_EQ(Card(old)->bgImage_->sprite(), Card(old)->redBG);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"fail", "lose"}));
    SettleEnd();
    EXPECT_EQ(Label(std::string(kEnd) + "Score"), "0/100");
    EXPECT_EQ(Stored("FN_level_1"), "1#100");

    // Next: level 2 has two new pictures; one found, then an old one: 50, which is no win.
    ASSERT_TRUE(Tap(kButtons + "NextButton"));
    Settle();
    EXPECT_EQ(g->currentLevel_->code_, "2");
    WaitForPlayGrid();
    ASSERT_EQ(g->cardsInGame_.size(), 4u);
    Sounds();
    ASSERT_TRUE(TapCard(NewCards()[0]));
    EXPECT_TRUE(g->canPressCard());
    ASSERT_TRUE(TapCard(OldCards()[0]));
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"ok", "fail", "lose"}));
    SettleEnd();
    EXPECT_EQ(Label(std::string(kEnd) + "Score"), "50/100");
    EXPECT_EQ(Stored("FN_level_2"), "1#50");

    // Back to the selector, then the last level (open to all): 24 pictures, 12 to find.
    ASSERT_TRUE(Tap(kButtons + "LevelsButton"));
    Settle();
    EXPECT_EQ(g->activeLayer(), FN_Layer::LevelSelector);
    EXPECT_FALSE(g->gameRunning());
    for (int i = 0; i < 2; ++i) harness->Drag({540, 300}, {540, 1500});  // the list's end
    Settle(1);
    PlayLevel("32");
    ASSERT_EQ(g->cardsInGame_.size(), 24u);
    const std::vector<int> fresh = NewCards();
    ASSERT_EQ(fresh.size(), 12u);
    for (int i : fresh) ASSERT_TRUE(TapCard(i));
    EXPECT_EQ(g->solvedCards(), 12);
    SettleEnd();
    EXPECT_EQ(Label(std::string(kEnd) + "Score"), "100/100");

    // Next after the last level: the rebuilt selector shows the stored scores.
    ASSERT_TRUE(Tap(kButtons + "NextButton"));
    Settle();
    EXPECT_EQ(g->activeLayer(), FN_Layer::LevelSelector);
    EXPECT_FALSE(Active("Canvas/Game"));
    EXPECT_FALSE(g->gameRunning());
    EXPECT_TRUE(g->levelScroll_->enabled());
    const std::string selector = "Canvas/LevelSelector/Scroll/Content/";
    EXPECT_EQ(Label(selector + "Level_1_Button/Score"), "100/100");
    EXPECT_EQ(Label(selector + "Level_2_Button/Score"), "50/100");
    EXPECT_EQ(Label(selector + "Level_32_Button/Score"), "100/100");
    EXPECT_FALSE(Active(selector + "Level_3_Button/ScoreBar"));
    EXPECT_EQ(services.count("showInterstitial"), 4);

    // A tutorial opened from the selector now closes back to it.
    ASSERT_TRUE(Tap("Canvas/LevelSelector/TopBar/TutorialButton"));
    EXPECT_EQ(g->activeLayer(), FN_Layer::Tutorial);
    ASSERT_TRUE(Tap("Canvas/Tutorial/CloseButton"));
    EXPECT_EQ(g->activeLayer(), FN_Layer::LevelSelector);
}

// The tutorial button in each wait of a level: only over the play grid, where it pauses the taps.
TEST_F(FindTheNewTest, TutorialOpensOnlyOverThePlayGridAndPausesIt) {
    games::FN_GameManager* g = Open();
    auto tryTutorial = [&] {
        g->PressTutorialButton();
        return g->activeLayer() == FN_Layer::Tutorial;
    };
    ASSERT_TRUE(TapLevel("5"));
    EXPECT_FALSE(tryTutorial()) << "during the fade";
    Settle();
    EXPECT_FALSE(Active("Canvas/Game/Header/TutorialButton"));
    EXPECT_FALSE(tryTutorial()) << "while the pictures are laid out";
    Settle(0.5f);
    ASSERT_EQ(g->phase(), FN_InGameStatus::ShowTime);
    EXPECT_FALSE(tryTutorial()) << "during the memorise phase";
    Settle(5.75f);
    ASSERT_TRUE(Active("Canvas/Game/Board/BlueFade"));
    ASSERT_FALSE(g->canPressCard());
    EXPECT_FALSE(tryTutorial()) << "while the overlay swaps the grid in";
    Settle(kOverlay);
    ASSERT_TRUE(g->canPressCard());

    KeepOnlyNewCalls();
    ASSERT_TRUE(Tap("Canvas/Game/Header/TutorialButton"));
    EXPECT_EQ(g->activeLayer(), FN_Layer::Tutorial);
    EXPECT_EQ(g->phase(), FN_InGameStatus::TutorialOpened);
    EXPECT_EQ(services.calls, (std::vector<std::string>{"hideBanner"}));
    const int fresh = NewCards()[0];
    Card(fresh)->PressCard();
    EXPECT_EQ(Card(fresh)->status_, FN_CardStatus::Normal) << "no tap counts while the tutorial is open";
    ASSERT_TRUE(Tap("Canvas/Tutorial/CloseButton"));
    EXPECT_EQ(g->phase(), FN_InGameStatus::Playing);
    EXPECT_EQ(services.count("showBanner"), 1);
    ASSERT_TRUE(TapCard(fresh));
    EXPECT_EQ(Card(fresh)->status_, FN_CardStatus::Solved);

    // Ended: the tutorial stays shut and the banner hidden.
    ASSERT_TRUE(TapCard(OldCards()[0]));
    EXPECT_FALSE(tryTutorial());
}

TEST_F(FindTheNewTest, FirstRunShowsTheDemoWhichFindsTheFlowerAndTheSneaker) {
    games::FN_GameManager* g = Open(/*firstRun=*/true);
    ASSERT_EQ(g->activeLayer(), FN_Layer::Tutorial);
    const std::string demo = "Canvas/Tutorial/Demo/";
    auto* script = harness->Find("Canvas/Tutorial/Demo")->GetComponent<games::FN_TutorialScript>();
    ASSERT_TRUE(script);
    Settle(0.2f);
    EXPECT_EQ(Label(demo + "Instructions"), Text("TC_memorize"));
    EXPECT_TRUE(Active(demo + "ShownCards"));
    EXPECT_FALSE(Active(demo + "PlayCards"));
    Settle(2.8f);
    EXPECT_EQ(Label(demo + "Instructions"), Text("FN_tapnew"));
    EXPECT_TRUE(Active(demo + "PlayCards"));
    EXPECT_EQ(script->florImage_->sprite(), script->normalBG_);
    Settle(1.2f);
    EXPECT_EQ(script->florImage_->sprite(), script->greenBG_);
    EXPECT_EQ(script->zapatoImage_->sprite(), script->normalBG_);
    EXPECT_EQ(script->Hand->sprite(), script->HandDownSprite);
    Settle(1.5f);
    EXPECT_EQ(script->zapatoImage_->sprite(), script->greenBG_);
    // The loop starts over with both cards white and the first text.
    Settle(2.5f);
    EXPECT_EQ(script->florImage_->sprite(), script->normalBG_);
    EXPECT_EQ(Label(demo + "Instructions"), Text("TC_memorize"));

    ASSERT_TRUE(Tap("Canvas/Tutorial/CloseButton"));
    EXPECT_EQ(g->activeLayer(), FN_Layer::LevelSelector);
    EXPECT_EQ(engine::Prefs::Global().GetInt("FN_launched", 0), 1);
}

TEST_F(FindTheNewTest, BackKeyLeavesTheLevelThenTheGame) {
    games::FN_GameManager* g = Open();
    PlayLevel("1");
    harness->TapKey(engine::KeyCode::Escape);
    Settle();
    EXPECT_EQ(g->activeLayer(), FN_Layer::LevelSelector);
    harness->TapKey(engine::KeyCode::Escape);
    Settle(1);
    EXPECT_EQ(Scene(), "MainMenu");
}

}  // namespace
}  // namespace mentis::test
