// The main menu: cards from the stored level records, the seeded order, icon taps and their
// analytics, the random-game icons, the back key and the exit prompt, the daily button.
#include <algorithm>
#include <map>

#include "core/AnimationFunctions.h"
#include "core/catalog/GameCatalog.h"
#include "core/menu/Ctrl_MainMenu.h"
#include "core/menu/MenuCategories.h"
#include "core/menu/MainMenuScene.h"
#include "core/menu/MenuComponents.h"
#include "core/settings/Ctrl_Settings.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollRect.h"
#include "engine/anim/Animator.h"
#include "tests/core/menu/MenuTestSupport.h"

namespace mentis::test {
namespace {
using engine::GameObject;
using Names = std::vector<std::string>;

// Opens the main menu over prepared preferences and checks what its cards, icons, prompts and
// daily button show and do. Records go in through Stored before Open, since the menu builds its
// cards and order from them; the tests then read the object tree by path and act by taps, keys or
// direct ClickJuego calls. A click only sets the fade's target scene, so AfterFade must run before
// scene() is read. Order tests depend on the stored PP_GameOrder seed and the global random
// generator, which they inspect through copies.
const std::string kCards = menu::kCardsPath;

// Path helpers for the card tree: a card is "Area_" plus its art name, with its icons under Games
// and its texts and bar under Titulos.
class MainMenu : public MenuLaunches {
protected:
    Names Children(const std::string& path) {
        Names out;
        GameObject* o = harness->Find(path);
        for (int i = 0; o && i < o->childCount(); ++i) out.push_back(o->child(i)->name());
        return out;
    }
    Names CardOrder() { return Children(kCards); }
    std::string Card(const std::string& art) { return kCards + "/Area_" + art; }
    // A wrong art name would give an empty list, and two empty lists compare equal; the check in
    // here keeps the order comparisons from passing that way.
    Names IconOrder(const std::string& art) {
        Names icons = Children(Card(art) + "/Games");
        EXPECT_FALSE(icons.empty()) << art;
        return icons;
    }
    Ctrl_IconoJuegoCognitivo* Icon(const std::string& art, const std::string& name) {
        return Get<Ctrl_IconoJuegoCognitivo>(Card(art) + "/Games/" + name);
    }
    // Every level of a game at one score.
    void StoreAll(engine::Prefs& p, const std::string& prefix, int score) {
        // Keys run from 1 to 30 without padding. At score 100 a game adds 30 x 100 = 3000, so a
        // card of six games reaches 18000 and one of eight 24000.
        for (int level = 1; level <= 30; ++level) p.SetString(prefix + std::to_string(level), "1#" + std::to_string(score));
    }
};

TEST_F(MainMenu, CardsShowTheStepTheStoredScoresReach) {
    Stored([&](engine::Prefs& p) {
        // Memory: everything but one point.
        for (const GameEntry* g : catalog::GamesOf(GameCategory::Memory)) StoreAll(p, g->LevelPrefix(), 100);
        // Overwrites one of the records just stored, so it must come after the loop: 24000 - 1 =
        // 23999, the lowest sum that is already the fourth step.
        p.SetString("TC_level_30", "1#99");
        // Reasoning: level 3 of Sumon never stored, so its later levels do not count.
        p.SetString("SU_level_1", "1#60");
        // 60 + 40 gives the 100 expected on the card; if level 4 counted despite the gap, it would
        // show 200.
        p.SetString("SU_level_2", "1#40");
        p.SetString("SU_level_4", "1#100");
        // Visuospatial: two points short of the total, one of them behind a damaged record.
        for (const GameEntry* g : catalog::GamesOf(GameCategory::Visuospatial)) StoreAll(p, g->LevelPrefix(), 100);
        // Two single points are taken off: 18000 - 2 = 17998. The fourth step starts at 17999, so
        // this card is still on the third.
        p.SetString("FG_level_30", "1#99");
        p.SetString("PR_level_30", "1#99");
        // Coordination: a damaged first record counts 0; the levels after it still count.
        p.SetString("CF_level_1", "1-80");
        // The unreadable record before it adds 0 but does not end the count as a missing one does,
        // so the card shows 80.
        p.SetString("CF_level_2", "1#80");
    });
    Open("MainMenu");
    // The step is checked twice, as the text code on the label and as the translated words, so a
    // wrong code and a missing translation fail separately.
    struct Expect {
        const char* art;
        const char* step;
        const char* shown;  // the step's text in English
        const char* score;
        bool bar;
        float fill;
    };
    // The fill is the share of the current step, not of the whole card. For visuospatial the third
    // step runs from 18000 x 0.66 = 11880 to 17999, so 17998 fills 6118 / 6119 of the bar. The
    // attention card has a sum of 0, which hides the bar.
    const Expect cards[] = {
        {"memory", "nivel_4", "Expert", "23999/24000", true, 1},
        {"reasoning", "nivel_1", "Beginner", "100/5940", true, 100 / (18000.f * 0.33f)},
        {"attention", "nivel_1", "Beginner", "0/6930", false, 0},
        {"visuospatial", "nivel_3", "Advanced", "17998/18000", true, (17998 - 18000.f * 0.66f) / (17999 - 18000.f * 0.66f)},
        {"coordination", "nivel_1", "Beginner", "80/5940", true, 80 / (18000.f * 0.33f)},
    };
    for (const Expect& c : cards) {
        SCOPED_TRACE(c.art);
        const std::string card = Card(c.art);
        EXPECT_EQ(CodeOf(card + "/Titulos/Step/Text"), c.step);
        EXPECT_EQ(harness->LabelText(card + "/Titulos/Step/Text"), c.shown);
        EXPECT_EQ(harness->LabelText(card + "/Titulos/Score"), c.score);
        EXPECT_EQ(harness->Active(card + "/Titulos/Progress"), c.bar);
        EXPECT_FLOAT_EQ(Get<engine::Image>(card + "/Titulos/Progress/Fill")->fillAmount(), c.fill);
    }
    // The card pictures keep their 9-slice borders, whichever screen loaded them first.
    EXPECT_TRUE(Get<engine::Image>(Card("memory"))->sprite()->hasBorder());
    EXPECT_TRUE(Get<engine::Image>(Card("memory") + "/Titulos/Progress")->sprite()->hasBorder());
    // Reading the records for the cards writes nothing back.
    EXPECT_FALSE(engine::Prefs::Global().HasKey("SU_level_3"));
    EXPECT_EQ(engine::Prefs::Global().GetString("CF_level_1"), "1-80");
}

TEST_F(MainMenu, CardsAndIconsFollowTheCatalogueAndTheHubLists) {
    Open("MainMenu");
    GameManager* gm = GameManager::Instance;
    // Must stay in the order of menu::Categories(), because the loop below pairs the two by index.
    const std::vector<const std::vector<std::string>*> lists = {&gm->lNombreMemoria, &gm->lNombresRazonamiento,
                                                               &gm->lNombresAtencion, &gm->lNombresVisuoespacial,
                                                               &gm->lNombresCoordinacion};
    EXPECT_EQ(CardOrder(), (Names{"Area_memory", "Area_reasoning", "Area_attention", "Area_visuospatial",
                                  "Area_coordination"}));
    for (std::size_t i = 0; i < lists.size(); ++i) {
        const auto& category = menu::Categories()[i];
        // The hub lists hold only games; the random icon is an extra child at the end of each
        // card.
        Names expected = *lists[i];
        expected.push_back("Random");
        EXPECT_EQ(IconOrder(std::string(category.artName)), expected);
        for (const GameEntry* g : catalog::GamesOf(category.category)) {
            auto* icon = Icon(std::string(category.artName), std::string(g->scene));
            ASSERT_NE(icon, nullptr);
            EXPECT_EQ(icon->juego.area, category.analyticsName);
            EXPECT_EQ(CodeOf(Card(std::string(category.artName)) + "/Games/" + std::string(g->scene) + "/Name"), g->scene);
        }
    }
}

TEST_F(MainMenu, SeededOrderIsTheSameOnEveryVisitWithTheFirstCardAndTheRandomIconsInPlace) {
    // Handed to Open instead of being set afterwards, because the order is settled while the menu
    // is being built.
    const auto on = [](GameManager& gm) { gm.randomOrder = true; };
    Stored([](engine::Prefs& p) {
        p.SetInt("Launched", 1);
        // A fixed seed makes the shuffle repeatable, so the orders taken below can be compared
        // across visits and restarts.
        p.SetInt("PP_GameOrder", 424242);
    });
    Open("MainMenu", on);
    const Names cards = CardOrder();
    std::map<std::string, Names> icons;
    for (const auto& c : menu::Categories()) icons[std::string(c.artName)] = IconOrder(std::string(c.artName));

    EXPECT_EQ(cards.front(), "Area_memory");
    for (const auto& category : menu::Categories()) {
        const std::string art(category.artName);
        SCOPED_TRACE(art);
        EXPECT_EQ(icons[art].back(), "Random");
        // Both lists are sorted before comparing, so only the content counts: shuffling may not
        // lose, double or invent an icon.
        Names shown = icons[art], catalogue{"Random"};
        for (const GameEntry* g : catalog::GamesOf(category.category)) catalogue.emplace_back(g->scene);
        std::sort(shown.begin(), shown.end());
        std::sort(catalogue.begin(), catalogue.end());
        EXPECT_EQ(shown, catalogue);
    }
    // The seed really moves things: not every card and icon list kept the catalogue's order.
    const Names catalogueCards{"Area_memory", "Area_reasoning", "Area_attention", "Area_visuospatial",
                               "Area_coordination"};
    Names memoryCatalogue = GameManager::Instance->lNombreMemoria;
    memoryCatalogue.push_back("Random");
    // A shuffle can leave one list as it was, so a difference in either the cards or the memory
    // icons is enough.
    EXPECT_TRUE(cards != catalogueCards || icons["memory"] != memoryCatalogue);

    // Leaving for a game and coming back.
    Icon("memory", "TapColors")->ClickJuego();
    AfterFade();
    ASSERT_EQ(scene(), "TapColors");
    GameManager::Instance->PressHomeButton();
    AfterFade();
    ASSERT_EQ(scene(), "MainMenu");
    harness->Frame();
    EXPECT_EQ(CardOrder(), cards);
    for (auto& [art, order] : icons) EXPECT_EQ(IconOrder(art), order) << art;

    // And after a restart of the app, hours later.
    Quit();
    // Moved between Quit and the next Open, so the new launch sees a later clock; an order that
    // took its seed from the time would be likely to differ.
    epoch += 5 * 3600;
    Open("MainMenu", on);
    EXPECT_EQ(CardOrder(), cards);
    for (auto& [art, order] : icons) EXPECT_EQ(IconOrder(art), order) << art;
}

TEST_F(MainMenu, WithoutRandomOrderNothingMovesAndTheGeneratorIsNotReseeded) {
    // Keeps a copy of the generator's state from just before the menu is built.
    engine::Random before;
    Open("MainMenu", [&](GameManager&) {
        engine::Random::Global().InitState(777);
        before = engine::Random::Global();
    });
    EXPECT_EQ(CardOrder().back(), "Area_coordination");
    engine::Random probe = engine::Random::Global();
    // One draw from each copy: equal values mean that opening the menu neither reseeded the global
    // generator nor drew from it.
    EXPECT_EQ(probe.NextU32(), before.NextU32());
}

TEST_F(MainMenu, GeneratorIsReseededFromTheClockThreeSecondsIn) {
    // A value of the generator right after a reseed with one of the 1000 millisecond values.
    const auto reseededFromMilliseconds = [] {
        // Draws from a copy, so that probing does not move the global generator on.
        engine::Random probe = engine::Random::Global();
        const uint32_t next = probe.NextU32();
        // Tries each seed from 0 to 999 and compares the first draw. A match needs a generator
        // from which nothing was drawn since the reseed. With evenly spread values, an unrelated
        // state would match about once in 4 million tries (2^32 / 1000).
        for (int ms = 0; ms < 1000; ++ms)
            if (engine::Random(ms).NextU32() == next) return true;
        return false;
    };
    Stored([](engine::Prefs& p) {
        p.SetInt("Launched", 1);
        p.SetInt("PP_GameOrder", 987654321);
    });
    Open("MainMenu", [](GameManager& gm) { gm.randomOrder = true; });
    // Stops 0.1 seconds before the reseed; the next 0.2 seconds end 0.1 after it. The second check
    // has to follow closely, as any draw in between would spoil the match.
    harness->Seconds(Ctrl_MainMenu::kReseedDelay - 0.1f);
    EXPECT_FALSE(reseededFromMilliseconds());
    harness->Seconds(0.2f);
    EXPECT_TRUE(reseededFromMilliseconds());
}

TEST_F(MainMenu, IconTapReportsTheChoiceAndOpensTheGame) {
    Open("MainMenu");
    WaitForAnalytics();
    harness->Seconds(1.2f);  // the card list has slid into place
    ASSERT_TRUE(harness->TapObject(Card("memory") + "/Games/TapColors/Icon"));
    // The card position counts from 0 and the game position from 1, so the first icon of the first
    // card reports "0" and "1". Numbers are sent as text.
    const LoggedEvent tap{"select_game",
                          {{"game_category_name", "Memoria"},
                           {"game_category_position", "0"},
                           {"game_name", "TapColors"},
                           {"game_position", "1"}}};
    // Stops the test here if nothing was logged, since back() on an empty list is undefined.
    ASSERT_FALSE(Events().empty());
    EXPECT_EQ(Events().back(), tap);
    AfterFade();
    EXPECT_EQ(scene(), "TapColors");
}

TEST_F(MainMenu, ReportedPositionsAreWhereTheCardAndIconAreShown) {
    Stored([](engine::Prefs& p) {
        p.SetInt("Launched", 1);
        p.SetInt("PP_GameOrder", 424242);
    });
    Open("MainMenu", [](GameManager& gm) { gm.randomOrder = true; });
    WaitForAnalytics();
    struct Case {
        const char* art;
        const char* game;
        const char* category;
    };
    // The art name finds the card, while the event carries the separate analytics name of the
    // category.
    const Case cases[] = {{"reasoning", "Sudoku", "Razonamiento"},
                          {"attention", "WordSearch", "Atencion"},
                          {"coordination", "Laberinto", "Coordinacion"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.game);
        const Names cards = CardOrder();
        const Names icons = IconOrder(c.art);
        // The expected positions are read from the shuffled tree itself, so the event must report
        // the places on screen and not those in the catalogue.
        const auto cardAt = std::find(cards.begin(), cards.end(), "Area_" + std::string(c.art)) - cards.begin();
        const auto iconAt = std::find(icons.begin(), icons.end(), c.game) - icons.begin();
        // No AfterFade follows, so the three clicks all happen in the same menu; each has to
        // replace the target scene left by the one before.
        Icon(c.art, c.game)->ClickJuego();
        const LoggedEvent expected{"select_game",
                                   {{"game_category_name", c.category},
                                    {"game_category_position", std::to_string(cardAt)},
                                    {"game_name", c.game},
                                    {"game_position", std::to_string(iconAt + 1)}}};
        EXPECT_EQ(Events().back(), expected);
        EXPECT_EQ(GameManager::Instance->ChangeSceneFade->GetComponent<AnimationFunctions>()->sceneToGo, c.game);
    }
}

TEST_F(MainMenu, RandomIconsOpenAGameOfTheirCategoryAndReportNothing) {
    Open("MainMenu");
    WaitForAnalytics();
    const std::size_t eventsBefore = Events().size();
    GameManager* gm = GameManager::Instance;
    const std::pair<const char*, const std::vector<std::string>*> cases[] = {
        {"memory", &gm->lNombreMemoria},       {"reasoning", &gm->lNombresRazonamiento},
        {"attention", &gm->lNombresAtencion},  {"visuospatial", &gm->lNombresVisuoespacial},
        {"coordination", &gm->lNombresCoordinacion}};
    for (auto [art, list] : cases) {
        SCOPED_TRACE(art);
        // The pick is random, so each icon is clicked five times and each result only has to be in
        // its own category's list.
        for (int draw = 0; draw < 5; ++draw) {
            Icon(art, "Random")->ClickJuego();
            const std::string target = gm->ChangeSceneFade->GetComponent<AnimationFunctions>()->sceneToGo;
            EXPECT_NE(std::find(list->begin(), list->end(), target), list->end()) << target;
        }
    }
    // A random icon whose name is no category stays where it is.
    auto* odd = Icon("memory", "Random");
    odd->juego.sNombre = "Unknown";
    // The earlier clicks left a game as the target and started the fade. Setting the target back
    // to the menu means that only the odd icon's click could still lead somewhere else.
    gm->ChangeSceneFade->GetComponent<AnimationFunctions>()->sceneToGo = "MainMenu";
    odd->ClickJuego();
    AfterFade();
    // Covers the 25 random clicks and the odd one together: none of them may log an event.
    EXPECT_EQ(Events().size(), eventsBefore);
    EXPECT_EQ(scene(), "MainMenu");
}

TEST_F(MainMenu, BackKeyClosesTheSettingsFirstThenAsksBeforeQuitting) {
    Open("MainMenu");
    harness->Seconds(1.2f);
    ASSERT_TRUE(harness->TapObject("Canvas/Header/SettingsButton"));
    ASSERT_TRUE(harness->Active("Canvas/Settings"));
    auto* menuCtrl = Ctrl_MainMenu::Instance;
    ASSERT_NE(menuCtrl, nullptr);
    EXPECT_TRUE(menuCtrl->settingsOpened);

    // With the panel open, the first press closes only the panel; the prompt needs a press of its
    // own.
    harness->TapKey(engine::KeyCode::Escape);
    EXPECT_FALSE(harness->Active("Canvas/Settings"));
    EXPECT_FALSE(menuCtrl->settingsOpened);
    EXPECT_FALSE(harness->Active("Canvas/ExitPrompt"));

    harness->TapKey(engine::KeyCode::Escape);
    ASSERT_TRUE(harness->Active("Canvas/ExitPrompt"));
    ASSERT_TRUE(harness->TapObject("Canvas/ExitPrompt/Panel/No"));
    EXPECT_FALSE(harness->Active("Canvas/ExitPrompt"));
    EXPECT_FALSE(engine::Application::quitRequested());

    // Answering No must leave the prompt usable, so it is opened again before Yes is tried.
    harness->TapKey(engine::KeyCode::Escape);
    ASSERT_TRUE(harness->TapObject("Canvas/ExitPrompt/Panel/Yes"));
    EXPECT_TRUE(engine::Application::quitRequested());
}

// The rate window over the menu is the topmost window: the back key closes it and nothing else.
TEST_F(MainMenu, BackKeyClosesTheRateWindowWithoutAskingToQuit) {
    Stored([](engine::Prefs& p) {
        // With these two values stored, the rate window is open by the time the 1.2 seconds below
        // have passed.
        p.SetInt("Launched", 1);
        p.SetInt("Sessions", 1);
    });
    Open("MainMenu");
    harness->Seconds(1.2f);
    ASSERT_TRUE(harness->Active("GameManager/RateWindow"));
    harness->TapKey(engine::KeyCode::Escape);
    EXPECT_FALSE(harness->Active("GameManager/RateWindow"));
    EXPECT_FALSE(harness->Active("Canvas/ExitPrompt"));
    // One more frame, in case the same press were acted on late and opened the prompt after all.
    harness->Frame();
    EXPECT_FALSE(harness->Active("Canvas/ExitPrompt"));
    harness->TapKey(engine::KeyCode::Escape);
    EXPECT_TRUE(harness->Active("Canvas/ExitPrompt"));
}

// The back key that closes the panel is used up, whichever of the two controllers reads it first.
TEST_F(HubLaunches, BackKeyClosingTheSettingsNeverAlsoOpensTheExitPrompt) {
    // Builds the two controllers by hand in both orders, because whichever updates first sees the
    // key first and the result must not depend on that.
    for (bool settingsFirst : {true, false}) {
        SCOPED_TRACE(settingsFirst ? "panel updates first" : "menu updates first");
        StartEngine();
        engine::Engine& e = harness->engine();
        e.BeginConstruction();
        GameObject* first = GameObject::Create(settingsFirst ? "Settings" : "Menu");
        GameObject* second = GameObject::Create(settingsFirst ? "Menu" : "Settings");
        GameObject* menuObject = settingsFirst ? second : first;
        GameObject* panelObject = settingsFirst ? first : second;
        GameObject* prompt = GameObject::Create("ExitPrompt");
        prompt->SetActive(false);
        Ctrl_MainMenu* menuCtrl = nullptr;
        Ctrl_Settings* panel = nullptr;
        // The order of the AddComponent calls is what differs between the passes: the panel is
        // added either before or after the menu, never both.
        if (settingsFirst) panel = panelObject->AddComponent<Ctrl_Settings>();
        menuCtrl = menuObject->AddComponent<Ctrl_MainMenu>();
        if (!settingsFirst) panel = panelObject->AddComponent<Ctrl_Settings>();
        // Each controller refers to the other, so the links can be set only once both exist; this
        // is done before construction ends and the first frame runs.
        panel->mainMenu = menuCtrl;
        menuCtrl->goSettings = panelObject;
        menuCtrl->goExitPrompt = prompt;
        e.EndConstruction();
        harness->Frame();

        menuCtrl->MostrarSettings(true);
        harness->TapKey(engine::KeyCode::Escape);
        EXPECT_FALSE(panelObject->activeSelf());
        EXPECT_FALSE(prompt->activeSelf());
        harness->TapKey(engine::KeyCode::Escape);
        EXPECT_TRUE(prompt->activeSelf());
        // Ends this engine, so the other order starts without objects from this pass.
        Quit();
    }
}

TEST_F(MainMenu, CardListSlidesToTheTopWhenTheMenuOpens) {
    Open("MainMenu");
    auto* view = Get<engine::ScrollRect>("Canvas/Scroll");
    ASSERT_NE(view, nullptr);
    // The tolerance is wide because the slide may already have moved a little by the time the view
    // is read.
    EXPECT_NEAR(view->verticalNormalizedPosition(), Ctrl_AreanAnim::kStartPosition, 0.02f);
    harness->Seconds(Ctrl_AreanAnim::kDuration / 2);
    const float halfway = view->verticalNormalizedPosition();
    // Out-cubic at half time has covered 1 - 0.5^3 = 0.875 of the way, which passes 0.9 from a
    // start position above 0.2.
    EXPECT_GT(halfway, 0.9f);  // out-cubic: most of the way in the first half
    EXPECT_LT(halfway, 1.f);
    harness->Seconds(Ctrl_AreanAnim::kDuration / 2 + 0.05f);
    EXPECT_NEAR(view->verticalNormalizedPosition(), 1.f, 1e-4f);

    // The card scroll helper puts its view at the start; the slide's animation event stops its animator.
    GameObject* holder = harness->Find("Canvas/Scroll");
    auto* animator = holder->AddComponent<engine::Animator>();
    holder->GetComponent<Ctrl_AreanAnim>()->SendMessage("DisableAnim");
    EXPECT_FALSE(animator->enabled());
    // The slide has left the view at 1, so the 0 read two frames later can only come from this
    // helper.
    holder->AddComponent<Ctrl_AreaMenu>()->scrollJuegos = view;
    harness->Frames(2);
    EXPECT_NEAR(view->verticalNormalizedPosition(), 0.f, 1e-4f);
}

TEST_F(MainMenu, StartPlaysTheMusicAndTicksTheDailyButtonWhenTodayIsDone) {
    for (int done : {1, 0}) {
        SCOPED_TRACE(done);
        // The day is taken from the test's own clock value, so the key matches the day the menu
        // takes as today whenever the test runs.
        const engine::LocalDateTime today = engine::Clock::toLocal(epoch);
        Stored([&](engine::Prefs& p) {
            p.SetInt("RateShown", 1);  // no rate window over the menu on later launches
            // Year, month and day are joined without leading zeros. A stored 0 counts as not done,
            // the same as a day still to be played.
            p.SetInt("daily_" + std::to_string(today.year) + "_" + std::to_string(today.month) + "_" +
                         std::to_string(today.day),
                     done);
        });
        Open("MainMenu");
        EXPECT_TRUE(AudioManager::Instance->IsMusicPlaying());
        EXPECT_EQ(harness->Active(std::string(menu::kDailyButtonPath) + "/Check"), done == 1);
        // The play face until today's run is done, then the done face.
        EXPECT_EQ(harness->Active(std::string(menu::kDailyButtonPath) + "/PlayNow"), done == 0);
        EXPECT_EQ(harness->Active(std::string(menu::kDailyButtonPath) + "/Done"), done == 1);
        Quit();
    }
    // The last pass stored 0 for today, so the button is tapped while the daily run is still to be
    // played.
    Open("MainMenu");
    harness->Seconds(1.2f);
    ASSERT_TRUE(harness->TapObject(menu::kDailyButtonPath));
    AfterFade();
    EXPECT_EQ(scene(), "DailyChallenge");
}

}  // namespace
}  // namespace mentis::test
