// The menu's settings panel (language cycling, fonts, sound, links) and the older panel opened
// through the hub (flags, sound after its animation, notifications, social pages, back key).
#include "core/menu/Ctrl_MainMenu.h"
#include "core/menu/MainMenuScene.h"
#include "core/settings/Ctrl_Settings.h"
#include "core/settings/Settings.h"
#include "core/settings/SettingsPanels.h"
#include "engine/render/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "tests/core/menu/MenuTestSupport.h"

namespace mentis::test {
namespace {
using engine::GameObject;
using texts::LanguageCode;

class MenuSettings : public MenuLaunches {
protected:
    // Launches the main menu and opens the panel through the menu's controller, then runs one
    // frame with the panel open. The result is null when the Ctrl_Settings component cannot be
    // found, so a test that uses it straight away asserts on it first.
    Ctrl_Settings* OpenPanel() {
        Open("MainMenu");
        Ctrl_MainMenu::Instance->MostrarSettings(true);
        harness->Frame();
        return Get<Ctrl_Settings>("Canvas/Settings");
    }
    // Reads the live global preferences. The cycling test checks this beside OnDisk(), so a
    // language that was set but not saved would show up as a difference between the two.
    std::string StoredLanguage() { return engine::Prefs::Global().GetString("Language"); }
    std::string Shown() { return harness->LabelText("Canvas/Settings/Panel/Language/Text"); }
    // The tests compare this pointer by address with &Fonts::Normal() and &Fonts::Russian(), so a
    // label has to refer to the shared font chain itself; a copy with the same fonts would not
    // match.
    const engine::FontChain* FontOf(const std::string& path) { return Get<engine::Label>(path)->font(); }
};

TEST_F(MenuSettings, LanguagesCycleWithWrapAroundAndAreStoredAtOnce) {
    Ctrl_Settings* panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    struct Case {
        LanguageCode from;
        bool next;
        LanguageCode to;
    };
    // The list runs from EN to NL. Next from NL wraps to EN and Previous from EN wraps to NL,
    // while the other cases step between neighbours inside the list, such as RU back to PT.
    const Case cases[] = {
        {LanguageCode::EN, true, LanguageCode::ES},  {LanguageCode::NL, true, LanguageCode::EN},
        {LanguageCode::EN, false, LanguageCode::NL}, {LanguageCode::RU, false, LanguageCode::PT},
        {LanguageCode::IT, true, LanguageCode::KR},  {LanguageCode::JP, true, LanguageCode::NL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(texts::LanguageName(c.from)) + (c.next ? " next" : " previous"));
        // Each case starts from a language set on the hub, not by the panel. The step must
        // therefore count from the hub's current language and not from the position where the
        // previous case ended.
        GameManager::Instance->SetLanguage(c.from);
        c.next ? panel->NextIdioma() : panel->PreviousIdioma();
        // No frame runs between the press and these checks, so the hub, the stored value, the
        // saved copy and the label must all be up to date when the call returns.
        EXPECT_EQ(GameManager::Instance->language_, c.to);
        EXPECT_EQ(StoredLanguage(), texts::LanguageName(c.to));
        EXPECT_EQ(OnDisk().GetString("Language"), texts::LanguageName(c.to));
        EXPECT_EQ(Shown(), texts::NativeLanguageName(c.to));
    }
    // The buttons do the same.
    GameManager::Instance->SetLanguage(LanguageCode::EN);
    ASSERT_TRUE(harness->TapObject("Canvas/Settings/Panel/Next"));
    EXPECT_EQ(GameManager::Instance->language_, LanguageCode::ES);
    ASSERT_TRUE(harness->TapObject("Canvas/Settings/Panel/Previous"));
    EXPECT_EQ(GameManager::Instance->language_, LanguageCode::EN);
}

TEST_F(MenuSettings, LanguageOutsideTheOfferedListStartsAgainAtEitherEndAndShowsItsOwnName) {
    Ctrl_Settings* panel = OpenPanel();
    // Two languages but a single name, with the hub on DE, which is in neither list. With no
    // position to step from, Next starts at the first entry, ES, and Previous at the last, FR. The
    // label falls back to the native name both for DE and for FR, whose position 1 has no entry in
    // lIdiomasString.
    panel->lIdiomas = {LanguageCode::ES, LanguageCode::FR};
    panel->lIdiomasString = {"Español"};  // one name short
    GameManager::Instance->SetLanguage(LanguageCode::DE);
    panel->ActualizarIdioma();
    EXPECT_EQ(Shown(), texts::NativeLanguageName(LanguageCode::DE));
    panel->NextIdioma();
    EXPECT_EQ(GameManager::Instance->language_, LanguageCode::ES);
    EXPECT_EQ(Shown(), "Español");
    panel->NextIdioma();
    EXPECT_EQ(GameManager::Instance->language_, LanguageCode::FR);
    EXPECT_EQ(Shown(), texts::NativeLanguageName(LanguageCode::FR));  // no name of its own in the list
    GameManager::Instance->SetLanguage(LanguageCode::DE);
    panel->PreviousIdioma();
    EXPECT_EQ(GameManager::Instance->language_, LanguageCode::FR);
    // Positions outside the list change nothing.
    panel->SetIdioma(2);
    // With two languages the valid positions are 0 and 1, so 2 is just past the end and -1 just
    // before the start.
    panel->SetIdiomaDropdown(-1);
    EXPECT_EQ(GameManager::Instance->language_, LanguageCode::FR);
}

TEST_F(MenuSettings, RussianSwitchesEveryLabelToItsFontsOnTheNextFrame) {
    Ctrl_Settings* panel = OpenPanel();
    const std::string title = "Canvas/Settings/Panel/Title";
    // A label on one of the menu's own cards, outside the settings panel, so that the font switch
    // is checked across the scene and not just in the panel that caused it.
    const std::string card = std::string(menu::kCardsPath) + "/Area_memory/Titulos/Title";
    GameManager::Instance->SetLanguage(LanguageCode::PT);
    // Gives the labels the frame they need to take over the Portuguese text, so the check made
    // right after the next switch has a known old value to find.
    harness->Frame();
    EXPECT_EQ(FontOf(title), &engine::Fonts::Normal());

    panel->NextIdioma();  // PT -> RU
    EXPECT_EQ(GameManager::Instance->language_, LanguageCode::RU);
    EXPECT_EQ(harness->LabelText(title), "Configurações");  // labels follow on their next frame
    harness->Frame();
    EXPECT_EQ(harness->LabelText(title), "Настройки");
    EXPECT_EQ(harness->LabelText(card), "Память");
    for (const std::string& path : {title, card}) EXPECT_EQ(FontOf(path), &engine::Fonts::Russian()) << path;
    // This label shows the language's own name, which the panel writes itself, and its font has to
    // follow the language like that of the translated labels.
    EXPECT_EQ(FontOf("Canvas/Settings/Panel/Language/Text"), &engine::Fonts::Russian());

    // Leaving Russian must bring the normal fonts back. Labels that switched to the Russian chain
    // and stayed there would pass everything above.
    panel->NextIdioma();  // RU -> DE
    harness->Frame();
    EXPECT_EQ(harness->LabelText(title), "Einstellungen");
    for (const std::string& path : {title, card}) EXPECT_EQ(FontOf(path), &engine::Fonts::Normal()) << path;
}

TEST_F(MenuSettings, SoundSwitchIsStoredShownAndReported) {
    Ctrl_Settings* panel = OpenPanel();
    // The events below are read back from the analytics log, so analytics has to be ready before
    // the first tap.
    WaitForAnalytics();
    auto* icon = Get<engine::Image>("Canvas/Settings/Panel/Sound");
    ASSERT_TRUE(AudioManager::Instance->GetVolume());
    EXPECT_EQ(icon->sprite(), panel->sSonidoOn);
    struct Step {
        bool on;
        const char* button;
    };
    // The steps build on each other: sound starts on, the first tap turns it off and the second
    // turns it on again.
    for (Step s : {Step{false, "sound_off"}, Step{true, "sound_on"}}) {
        SCOPED_TRACE(s.button);
        // The launch may have logged events of its own, so the count is relative: each tap must
        // add exactly one event, and that event is the last in the log.
        const std::size_t before = Events().size();
        ASSERT_TRUE(harness->TapObject("Canvas/Settings/Panel/Sound"));
        EXPECT_EQ(AudioManager::Instance->GetVolume(), s.on);
        // The default of -1 tells a key that was not saved apart from a saved 0.
        EXPECT_EQ(OnDisk().GetInt("SoundAndMusic", -1), s.on ? 1 : 0);
        EXPECT_EQ(icon->sprite(), s.on ? panel->sSonidoOn : panel->sSonidoOff);
        const auto events = Events();
        ASSERT_EQ(events.size(), before + 1);
        EXPECT_EQ(events.back(), (LoggedEvent{"button_tap", {{"button_name", s.button}, {"screen_name", "settings_screen"}}}));
    }
}

TEST_F(MenuSettings, RateMoreGamesAndVersion) {
    OpenPanel();
    EXPECT_TRUE(harness->Active("Canvas/Settings/Panel/Actions/MoreGames"));
    // No ad network offers its consent form here: its button stays hidden.
    EXPECT_FALSE(harness->Active("Canvas/Settings/Panel/Actions/ModifyConsent"));
    EXPECT_EQ(harness->LabelText("Canvas/Settings/Panel/Version"), engine::Application::version());
    // Drops the calls recorded during the launch, so that the count below covers this tap alone.
    services.calls.clear();
    ASSERT_TRUE(harness->TapObject("Canvas/Settings/Panel/Actions/Rate"));
    EXPECT_EQ(services.count("rate"), 1);
    ASSERT_TRUE(harness->TapObject("Canvas/Settings/Panel/Actions/MoreGames"));
    // The address is the developerPage link from the settings given in SetUp, and the URL opener
    // installed there records it instead of opening it.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://store.example/dev/mentis"}));
    // No button sound of its own.
    EXPECT_EQ(ButtonSounds(), 0);
    ASSERT_TRUE(harness->TapObject("Canvas/Settings/Panel/Close"));
    EXPECT_FALSE(harness->Active("Canvas/Settings"));
    // The menu keeps its own flag beside the active state of the object. Both are checked, because
    // hiding the panel without clearing the flag would leave the menu believing it is still open.
    EXPECT_FALSE(Ctrl_MainMenu::Instance->settingsOpened);
}

// --- the older panel, in the legacy menu ---

class OlderSettings : public MenuLaunches {
protected:
    // Unlike OpenPanel above, this only loads the scene and leaves the panel unopened, so each
    // test chooses how the hub opens it.
    Settings* OpenScene() {
        Open("LegacyMenu");
        return Get<Settings>("Canvas/Settings");
    }
    // Collects the names of the flags whose Selector is switched on, in child order. A list,
    // unlike a single name, also exposes two flags marked at once or none. activeSelf looks at the
    // Selector's own switch and ignores its parents, so the answer does not depend on the panel
    // being visible. A missing Flags object gives an empty list.
    std::vector<std::string> SelectedFlags() {
        std::vector<std::string> out;
        GameObject* flags = harness->Find("Canvas/Settings/Panel/Flags");
        for (int i = 0; flags && i < flags->childCount(); ++i)
            if (GameObject* sel = flags->child(i)->FindChild("Selector"); sel && sel->activeSelf())
                out.push_back(flags->child(i)->name());
        return out;
    }
};

TEST_F(OlderSettings, ButtonsReactOnlyWhileTheHubHasThePanelOpen) {
    Settings* panel = OpenScene();
    ASSERT_NE(panel, nullptr);
    GameManager* gm = GameManager::Instance;
    EXPECT_EQ(gm->Settings.get(), panel->gameObject());
    // The handlers are called directly because the rule lies in them: while the hub is not in
    // settings, sound stays on, no page opens and the language stays EN, even though the DE flag
    // passed here is a valid one.
    panel->PressSoundButton();
    panel->PressFacebookButton();
    panel->PressLanguageButton(harness->Find("Canvas/Settings/Panel/Flags/DE"));
    EXPECT_TRUE(AudioManager::Instance->GetVolume());
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(gm->language_, LanguageCode::EN);

    ASSERT_TRUE(harness->TapObject("Canvas/SettingsButton"));
    EXPECT_TRUE(gm->inSettings_);
    EXPECT_TRUE(harness->Active("Canvas/Settings"));
    EXPECT_EQ(ButtonSounds(), 1);
    EXPECT_EQ(SelectedFlags(), (std::vector<std::string>{"EN"}));
    gm->PressSettingsButton();  // already open: no second sound
    EXPECT_EQ(ButtonSounds(), 1);

    // The sound button waits for the opening animation.
    panel->PressSoundButton();
    EXPECT_TRUE(AudioManager::Instance->GetVolume());
    // Runs slightly past the opening time, so the animation has finished before the tap. The same
    // button that was ignored a moment ago now turns the sound off and saves 0.
    harness->Seconds(kOlderPanelOpenTime + 0.05f);
    ASSERT_TRUE(harness->TapObject("Canvas/Settings/Panel/Sound"));
    EXPECT_FALSE(AudioManager::Instance->GetVolume());
    EXPECT_EQ(OnDisk().GetInt("SoundAndMusic", -1), 0);

    ASSERT_TRUE(harness->TapObject("Canvas/Settings/Panel/Flags/DE/Flag"));
    EXPECT_EQ(gm->language_, LanguageCode::DE);
    EXPECT_EQ(OnDisk().GetString("Language"), "DE");
    EXPECT_EQ(SelectedFlags(), (std::vector<std::string>{"DE"}));
    // An object named XX matches no language. Pressing it must keep DE, the language chosen just
    // before, instead of falling back to some default.
    GameObject* odd = GameObject::Create("XX", harness->Find("Canvas/Settings/Panel/Flags"));
    panel->PressLanguageButton(odd);
    EXPECT_EQ(gm->language_, LanguageCode::DE);

    ASSERT_TRUE(harness->TapObject("Canvas/Settings/Panel/FollowUs"));
    ASSERT_TRUE(harness->TapObject("Canvas/Settings/Panel/Community"));
    // The whole list can be compared because it was checked to be empty before the panel opened.
    // FollowUs gives the facebook link from SetUp and Community the instagram one, in the order of
    // the taps.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://social.example/mentis", "https://pictures.example/mentis"}));
    // The hub's own rate and more-games stay quiet while the panel is open.
    services.calls.clear();
    gm->PressRateButton();
    gm->PressMoreGamesButton();
    EXPECT_EQ(services.count("rate"), 0);
    // The two entries are the social pages from above, so the more-games press added none.
    EXPECT_EQ(opened.size(), 2u);

    harness->TapKey(engine::KeyCode::Escape);
    EXPECT_FALSE(gm->inSettings_);
    EXPECT_FALSE(harness->Active("Canvas/Settings"));
}

TEST_F(OlderSettings, NotificationSwitchFlipsTheStoredValue) {
    Settings* panel = OpenScene();
    const std::string mark = "Canvas/Settings/Panel/Notifications/On";
    GameManager::Instance->OpenSettings();
    harness->Frame();
    EXPECT_TRUE(harness->Active(mark));
    // The switch starts on with no value written by this test, so the first press stores 0 and the
    // second stores 1 again. The mark is read right after each press, with no frame in between.
    for (int expected : {0, 1}) {
        panel->ClickActivarNotificaciones();
        EXPECT_EQ(OnDisk().GetInt(Settings::PP_NOTIFICATIONS, -1), expected);
        EXPECT_EQ(harness->Find(mark)->activeSelf(), expected == 1);
    }
}

TEST_F(OlderSettings, LeavingTheSceneWithThePanelOpenLeavesTheHubUsable) {
    OpenScene();
    GameManager* gm = GameManager::Instance;
    gm->OpenSettings();
    ASSERT_TRUE(gm->inSettings_);
    // Changes scene without closing the panel first. The hub lives on in the next scene, so a
    // leftover inSettings_ would keep its own buttons quiet there.
    gm->CambiarEscena("MainMenu");
    AfterFade();
    ASSERT_EQ(scene(), "MainMenu");
    EXPECT_FALSE(gm->inSettings_);
    services.calls.clear();
    // The rate button does nothing while the hub is in settings, so the one call counted here
    // shows that it has really left that state.
    gm->PressRateButton();
    EXPECT_EQ(services.count("rate"), 1);
    // A scene without the panel cannot open it.
    gm->OpenSettings();
    // The main menu has a settings panel too, but with Ctrl_Settings on it and not the older
    // Settings. The hub must therefore stay out of settings, or its buttons would go quiet with
    // nothing on screen to close.
    EXPECT_FALSE(gm->inSettings_);
}

}  // namespace
}  // namespace mentis::test
