// The older flat game grid: the hub fills it from its list, the three button kinds, what a press
// does for real games, placeholders and cross-promotion, and the screen kept awake only in the game.
#include "core/legacy/GameButtonScripts.h"
#include "core/legacy/Menu.h"
#include "core/UiBuild.h"
#include "engine/ui/Image.h"
#include "tests/core/menu/MenuTestSupport.h"

namespace mentis::test {
namespace {
using engine::GameObject;
using Names = std::vector<std::string>;

// Drives the older grid through the hub: each test opens the "LegacyMenu" scene, takes a button or
// the container from it and compares what the hub and the button did with it. The helpers read
// live state, so Open has to come first; FadeOn goes straight through GameManager::Instance. A
// press is judged by its effects: sounds, the scene fade and the links gathered in opened. The
// scene name is read only after AfterFade, because a press merely starts the change.
class LegacyGrid : public MenuLaunches {
protected:
    // Names come back in child order, so comparing the list checks order as well as content. A
    // missing grid gives an empty list, just as an empty grid does.
    Names GridButtons() {
        Names out;
        GameObject* grid = harness->Find("Canvas/Games");
        for (int i = 0; grid && i < grid->childCount(); ++i) out.push_back(grid->child(i)->name());
        return out;
    }
    GameButtonScript* Button(const std::string& name) { return Get<GameButtonScript>("Canvas/Games/" + name); }
    // The fade object being active is the sign that a scene change has begun; the scene itself is
    // still the old one then.
    bool FadeOn() { return GameManager::Instance->ChangeSceneFade->activeSelf(); }
};

TEST_F(LegacyGrid, MenuHandsItsGridToTheHubWhichFillsItInOrder) {
    Open("LegacyMenu");
    GameManager* gm = GameManager::Instance;
    EXPECT_EQ(gm->gamesContainer_.get(), harness->Find("Canvas/Games"));
    EXPECT_TRUE(harness->Active("Canvas/AndroidButtons"));
    EXPECT_FALSE(harness->Active("Canvas/iOSButtons"));
    const Names games{"PairsOfCards_Button", "TapColors_Button",     "ShiningCells_Button", "RiskyRoad_Button",
                      "CookingPizza_Button", "FindTheNew_Button",    "FacesAndNames_Button", "ShoppingList_Button"};
    EXPECT_EQ(GridButtons(), games);  // no cross-promotion entries: no cross-promotion button
    GameButtonScript* tap = Button("TapColors_Button");
    ASSERT_NE(tap, nullptr);
    EXPECT_EQ(tap->game_, MemoryGames::TapColors);
    // No "GameIcons/TapColors" picture: the default icon, no caption.
    ASSERT_NE(tap->defaultIconSprite_, nullptr);
    EXPECT_EQ(tap->gameIconSprite_, tap->defaultIconSprite_);
    EXPECT_EQ(Get<engine::Image>("Canvas/Games/TapColors_Button/Icon")->sprite(), tap->defaultIconSprite_);
    EXPECT_FALSE(harness->Find("Canvas/Games/TapColors_Button/ComingSoon")->activeSelf());
    harness->Frame();
    EXPECT_EQ(harness->LabelText("Canvas/Games/TapColors_Button/Name"), "Color Sequence");

    // Filled again from scratch, now with a cross-promotion entry.
    gm->cressPromoButtons_.push_back({"settings_more_games", nullptr, nullptr, "https://store.example/other", ""});
    gm->games_ = {MemoryGames::FindTheNew, MemoryGames::TapColors};
    // The eight buttons from opening the menu are still in the grid here. Exactly three names
    // afterwards means that filling removes the old buttons first, follows the order of games_ and
    // puts cross-promotion last.
    gm->PopulateGames();
    EXPECT_EQ(GridButtons(), (Names{"FindTheNew_Button", "TapColors_Button", "CrossPromo_Button"}));
    gm->ClearGamesContainer();
    EXPECT_TRUE(GridButtons().empty());

    GameObject* grid = harness->Find("Canvas/Games");
    // Two different start values show which axis is touched: x goes from 12 to 1000 while y keeps
    // its 34.
    grid->transform().setAnchoredPosition({12, 34});
    gm->KeepButtonsOutOfScreen();
    EXPECT_EQ(grid->transform().anchoredPosition().x, 1000);
    EXPECT_EQ(grid->transform().anchoredPosition().y, 34);
}

TEST_F(LegacyGrid, PressesOfRealGamesPlaceholdersAndCrossPromotion) {
    // One row per button kind: how to turn an existing button into that kind, then the sounds,
    // fade and links that one press must cause.
    struct Case {
        const char* what;
        std::function<void(GameButtonScript&)> setUp;
        int sounds;
        bool fades;
        Names urls;
    };
    const std::vector<Case> cases = {
        {"real game", [](GameButtonScript& b) { b.Initialize(MemoryGames::TapColors); }, 1, true, {}},
        {"placeholder", [](GameButtonScript& b) { b.InitializeFakeButton(nullptr); }, 0, false, {}},
        {"cross-promotion",
         [](GameButtonScript& b) {
             b.InitializeCrossPromo(nullptr, "https://store.example/android", "https://store.example/ios",
                                    "settings_more_games");
         },
         0, false, {"https://store.example/android"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one fixture, so links opened by an earlier row must not count for this
        // one.
        opened.clear();
        Open("LegacyMenu");
        // The same ShiningCells button is reused for each row. In the first it is set up again as
        // TapColors, so landing in that scene proves the press follows the latest Initialize and
        // not the object's name.
        GameButtonScript* button = Button("ShiningCells_Button");
        ASSERT_NE(button, nullptr);
        c.setUp(*button);
        ASSERT_TRUE(harness->TapObject("Canvas/Games/ShiningCells_Button/Icon"));
        EXPECT_EQ(ButtonSounds(), c.sounds);
        EXPECT_EQ(FadeOn(), c.fades);
        // Of the two addresses given, the Android one is expected, in line with the Android button
        // row being the active one in this menu.
        EXPECT_EQ(opened, c.urls);
        // Run for the rows without a fade too, so that a scene change starting late would still be
        // noticed.
        AfterFade();
        EXPECT_EQ(scene(), c.fades ? "TapColors" : "LegacyMenu");
        Quit();
    }
}

TEST_F(LegacyGrid, PlaceholderAndCrossPromotionButtonsShowTheirCaption) {
    Open("LegacyMenu");
    GameButtonScript* b = Button("RiskyRoad_Button");
    auto icon = ui::LoadSprite("Sprites/UI/icon_star");
    b->InitializeFakeButton(icon);
    EXPECT_EQ(b->game_, MemoryGames::ComingSoon);
    EXPECT_TRUE(harness->Find("Canvas/Games/RiskyRoad_Button/ComingSoon")->activeSelf());
    // The language is switched before the button is set up, so the caption has to be the Spanish
    // text of the key and not the English one.
    GameManager::Instance->SetLanguage(texts::LanguageCode::ES);
    b->InitializeCrossPromo(icon, "https://a.example", "https://i.example", "settings_more_games");
    EXPECT_EQ(b->game_, MemoryGames::CrossPromotion);
    EXPECT_EQ(b->promo_URL_iOS, "https://i.example");
    EXPECT_EQ(harness->LabelText("Canvas/Games/RiskyRoad_Button/ComingSoon/Text"), "Más juegos");

    // The attention and coordination twins have their own placeholder values and ignore presses.
    auto* holder = GameObject::Create("Twins");
    // The twins sit on a new object that was given no icon or caption children, so their set-up
    // calls have to cope without them.
    auto* att = holder->AddComponent<ATT_GameButtonScript>();
    auto* coo = holder->AddComponent<COO_GameButtonScript>();
    att->InitializeFakeButton(nullptr);
    coo->InitializeFakeButton(nullptr);
    // Compared as plain numbers, because each twin has its own enum: 8 is the attention
    // placeholder, 6 and 7 are the coordination placeholder and cross-promotion. Renumbering an
    // enum fails here.
    EXPECT_EQ(static_cast<int>(att->game_), 8);
    EXPECT_EQ(static_cast<int>(coo->game_), 6);
    coo->InitializeCrossPromo(nullptr, "https://a.example", "", "settings_more_games");
    EXPECT_EQ(static_cast<int>(coo->game_), 7);
    // At the press one twin holds a real game and the other a cross-promotion link, so neither a
    // fade nor an opened link may follow from either kind.
    att->Initialize(AttentionCategoryGames::WordSearch);
    att->PressGameButton();
    coo->PressGameButton();
    EXPECT_FALSE(FadeOn());
    EXPECT_TRUE(opened.empty());
}

TEST_F(LegacyGrid, ScreenStaysAwakeOnlyInTheGameTheGridOpened) {
    Open("LegacyMenu");
    EXPECT_FALSE(engine::Application::neverSleep());
    ASSERT_TRUE(harness->TapObject("Canvas/Games/PairsOfCards_Button/Icon"));
    // The flag is already set by the press, before the fade has finished and the game scene is
    // loaded.
    EXPECT_TRUE(engine::Application::neverSleep());
    AfterFade();
    ASSERT_EQ(scene(), "PairsOfCards");
    EXPECT_TRUE(engine::Application::neverSleep());
    GameManager::Instance->PressHomeButton();
    AfterFade();
    ASSERT_EQ(scene(), "MainMenu");
    EXPECT_FALSE(engine::Application::neverSleep());
}

TEST_F(LegacyGrid, MenuButtonsReachTheHub) {
    Open("LegacyMenu");
    // Calls made while the menu was opening are dropped, so the count of 1 belongs to the tap
    // alone.
    services.calls.clear();
    ASSERT_TRUE(harness->TapObject("Canvas/AndroidButtons/Rate"));
    EXPECT_EQ(services.count("rate"), 1);
    ASSERT_TRUE(harness->TapObject("Canvas/AndroidButtons/MoreGames"));
    EXPECT_EQ(opened, (Names{"https://store.example/dev/mentis"}));
    ASSERT_TRUE(harness->TapObject("Canvas/DailyButton"));
    AfterFade();
    EXPECT_EQ(scene(), "DailyChallenge");
}

}  // namespace
}  // namespace mentis::test
