// The guided first-launch test over the main menu: the wait for the data-protection notice, its
// screens, the events it reports, skipping, closing, and resuming after a restart.
#include <chrono>
#include <regex>
#include <thread>

#include "core/guided/CustomExperienceManager.h"
#include "core/guided/CustomExperienceStatic.h"
#include "core/guided/GuidedTestScene.h"
#include "core/menu/NotAvailableScene.h"
#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "services/analytics/AdjustManager.h"
#include "services/analytics/FirebaseManager.h"
#include "services/config/AppSettings.h"
#include "services/consent/GDPR.h"
#include "services/sdk/AnalyticsService.h"
#include "services/sdk/AttributionService.h"
#include "tests/core/HubTestSupport.h"

namespace mentis::test {
namespace {

using CustomExperience::CustomExperienceManager;
using CustomExperience::CustomExperienceStatic;
using engine::GameObject;
using nlohmann::ordered_json;
using Event = std::pair<std::string, ordered_json>;
using Events = std::vector<Event>;

// Runs the guided test as a player meets it: a launch opens the menu, buttons are tapped, time
// passes, and the stored state, visible screens and logged events are compared. The menu scene
// attaches the test anew on each load, so progress passes between menu and games through the
// stored state alone. A restart is played by quitting, writing preferences and launching again, in
// that order. Preferences and the event logs live in files that survive a quit, so a test that
// needs a blank start removes them itself.
constexpr const char* kStateKey = CustomExperienceStatic::PP_CUSTOM_EXPERIENCE_CURRENT_STATE;
constexpr const char* kRoot = "Canvas/CustomExperience";

// Stands in for a taking-part game: asks once on creation, and its Next does what the template's
// does in the test.
class GuidedGameStub : public engine::Behaviour<GuidedGameStub> {
public:
    // Scene name and guided flag for each stub created, in order. It is static because the stubs
    // go away with their scenes; SetUp empties it between tests.
    static inline std::vector<std::pair<std::string, bool>> opened;
    bool guided = false;
    // Advances before going home, so that the menu built next already finds the new state and
    // opens on the following screen. In normal mode the state is left alone.
    void Next() {
        if (guided) CustomExperienceStatic::AdvanceToNextState();
        GameManager::Instance->PressHomeButton();
    }

protected:
    void Awake() override {
        // Read once here and kept, so Next acts on the mode the game was opened in even if the
        // stored state changes meanwhile.
        guided = CustomExperienceStatic::IsOnCustomExperienceMode();
        opened.emplace_back(engine::Engine::Get().activeScene(), guided);
    }
};

Event ev(const char* name, std::initializer_list<std::pair<const char*, const char*>> params = {}) {
    // Starts as an empty object and not as null, so an event without parameters equals a logged
    // one whose params are {}.
    ordered_json j = ordered_json::object();
    for (auto& [k, v] : params) j[k] = v;
    return {name, j};
}

class GuidedTest : public HubLaunches {
protected:
    void SetUp() override {
        HubLaunches::SetUp();
        GuidedGameStub::opened.clear();
        sdk::AnalyticsService::SetDependencyStatusForTests(sdk::DependencyStatus::Available);
        // Gives the completion event the attribution token tokitc1, which the tests later look for
        // in the attribution log.
        AppSettings::Set(AppSettings::Parse(R"({"links": {"privacyPolicy": "https://example.test/privacy/"}, "attribution": {"appToken": "app1", "environment": "sandbox",
            "events": {"initial_test_completed": "tokitc1"}}})", "test"));
    }
    void TearDown() override {
        HubLaunches::TearDown();
        sdk::AnalyticsService::SetLogFile({});
        sdk::AttributionService::SetLogFile({});
        // The settings put in by SetUp are static and would otherwise stay in force for tests that
        // run after this fixture.
        AppSettings::Reload();
    }

    // A launch that opens on the main menu, in a locale of `country`, with analytics ready.
    // With `standIns`, the three games are the screens that stand in for games not built yet.
    void LaunchMenu(const std::string& country, bool standIns = false) {
        // The country comes before the menu is built because it decides whether the notice opens:
        // FR, DE, ES and PT show it on a new install, US does not.
        engine::Application::setLocaleCountryOverride(country);
        StartEngine();
        engine::Engine& e = harness->engine();
        GameObject* servicesObject = GameObject::Create("Services");
        // Keeps the services alive across scene loads, which is why the scenes below build their
        // hub object without services.
        GameObject::DontDestroyOnLoad(servicesObject);
        FirebaseManager::SetDataDir(dir_);
        Corvane::AdjustManager::SetDataDir(dir_);
        auto* analytics = servicesObject->AddComponent<FirebaseManager>();
        servicesObject->AddComponent<Corvane::AdjustManager>();
        // Readiness is awaited in real time, not game time: frames run with short sleeps between
        // them for at most two seconds, and then the assertion reports a service that never got
        // ready.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!analytics->isFirebaseReady() && std::chrono::steady_clock::now() < deadline) {
            harness->Frame();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        ASSERT_TRUE(analytics->isFirebaseReady());

        // The builder runs on each load of the menu, so coming back from a game attaches a new
        // guided test that picks up the stored state.
        e.RegisterScene("MainMenu", [] {
            BuildHubObject({.withServices = false});
            GameObject* canvas = GameObject::Create("Canvas");
            canvas->AddComponent<engine::Canvas>();
            CustomExperience::AttachGuidedTest(canvas);
        });
        for (const std::string& scene : CustomExperience::kGuidedGameScenes)
            e.RegisterScene(scene, [scene, standIns] {
                BuildHubObject({.withServices = false});
                if (standIns) BuildNotAvailableScene(scene);
                else GameObject::Create("Game")->AddComponent<GuidedGameStub>();
            });
        e.LoadSceneNow("MainMenu");
        harness->Frame();
    }

    // Null once the test has closed and its root object is gone; the tests use that as the sign of
    // a finished close.
    CustomExperienceManager* manager() {
        GameObject* o = harness->Find(kRoot);
        return o ? o->GetComponent<CustomExperienceManager>() : nullptr;
    }
    bool shown(const std::string& screen) { return harness->Active(std::string(kRoot) + "/" + screen); }
    // The result follows the order of this list, not the order of appearing, so expected lists
    // must start with Background and end with Skip.
    std::vector<std::string> shownScreens() {
        std::vector<std::string> out;
        for (const char* s : {"Background", "Welcome", "Game1", "Game2", "Game3", "WellDone", "Customizing", "Skip"})
            if (shown(s)) out.push_back(s);
        return out;
    }
    // Looks the screen up without a null check, so call it only while the test is still attached.
    float alpha(const std::string& screen) {
        return harness->Find(std::string(kRoot) + "/" + screen)->GetComponent<engine::CanvasGroup>()->alpha();
    }
    bool noticeOpen() { return harness->Active("Canvas/GDPR/Window"); }
    // Reads the preferences in memory; OnDisk is used where a value must have reached the file.
    std::string stored() { return engine::Prefs::Global().GetString(kStateKey, "<none>"); }
    const std::string& scene() { return harness->engine().activeScene(); }
    // Waits for a scene change through the hub's fade to complete.
    void AwaitScene() { harness->Seconds(kFadeLength + 0.05f); }

    // Reads the whole log file, so events of earlier launches in the same test are included unless
    // the file was removed in between.
    static Events events() {
        Events out;
        for (auto& line : FirebaseManager::ReadEventLog()) out.emplace_back(line["event"], line["params"]);
        return out;
    }
    static Events eventsNamed(const std::string& name) {
        Events out;
        for (auto& e : events())
            if (e.first == name) out.push_back(e);
        return out;
    }
    static std::vector<std::string> attributionTokens() {
        std::vector<std::string> out;
        for (auto& line : Corvane::AdjustManager::ReadEventLog()) out.push_back(line["event_token"]);
        return out;
    }
    // Sets up an install that accepted the notice and stopped at the given state. Call it before
    // LaunchMenu, because the state is read when the menu is built.
    void StoredState(const char* state) {
        Stored([state](engine::Prefs& p) {
            p.SetInt(GDPR::PP_GDPR, 1);
            p.SetString(kStateKey, state);
        });
    }
    // Plays the guided game now open, as its Next button would end it.
    void FinishGuidedGame() {
        auto* game = harness->engine().FindObjectOfType<GuidedGameStub>();
        ASSERT_NE(game, nullptr);
        game->Next();
        AwaitScene();
        // One more frame after the fade, so the newly built menu has shown its screen before the
        // caller looks at it.
        harness->Frame();
    }
};

TEST_F(GuidedTest, NewInstallInEuropeWaitsForTheNoticeThenFadesInTheWelcomeScreen) {
    LaunchMenu("FR");
    // A long wait shows that time alone does not start the test: no screen, state or event may
    // appear before the notice is accepted.
    harness->Seconds(2);
    ASSERT_TRUE(noticeOpen());
    EXPECT_TRUE(shownScreens().empty());
    EXPECT_EQ(stored(), "<none>");
    EXPECT_TRUE(events().empty());

    ASSERT_TRUE(harness->TapObject("Canvas/GDPR/Window/Accept"));
    EXPECT_FALSE(noticeOpen());
    harness->Seconds(0.1f);
    EXPECT_EQ(shownScreens(), (std::vector<std::string>{"Background", "Welcome", "Skip"}));
    // The two checks bracket the fade: below half after 0.1 seconds, complete after 0.7.
    EXPECT_LT(alpha("Welcome"), 0.5f);
    harness->Seconds(0.6f);
    EXPECT_FLOAT_EQ(alpha("Welcome"), 1);
    EXPECT_EQ(stored(), "Welcome");
    EXPECT_EQ(OnDisk().GetString(kStateKey), "Welcome");
    EXPECT_EQ(events(), (Events{ev("initial_test_started")}));
}

TEST_F(GuidedTest, OutsideEuropeANewInstallGetsTheTestAndAnOlderInstallDoesNot) {
    LaunchMenu("US");
    harness->Seconds(0.2f);
    EXPECT_FALSE(noticeOpen());
    // Where no notice is shown the flag is still stored as accepted, and that lets the test begin
    // at once.
    EXPECT_EQ(OnDisk().GetInt(GDPR::PP_GDPR), 1);
    EXPECT_TRUE(shown("Welcome"));
    EXPECT_EQ(stored(), "Welcome");

    // Accepted the notice before the test existed: the test is over before it begins.
    Quit();
    std::filesystem::remove(dir_ / "prefs.json");
    // Clearing the log as well leaves only the second launch's events for the empty check below.
    std::filesystem::remove(FirebaseManager::EventLogFile());
    // Accepted notice with no stored state marks the older install. The menu must then store
    // Finished and attach nothing.
    Stored([](engine::Prefs& p) { p.SetInt(GDPR::PP_GDPR, 1); });
    LaunchMenu("ES");
    harness->Frames(2);
    EXPECT_EQ(manager(), nullptr);
    EXPECT_EQ(harness->Find(kRoot), nullptr);
    EXPECT_EQ(OnDisk().GetString(kStateKey), "Finished");
    EXPECT_TRUE(events().empty());
    EXPECT_FALSE(CustomExperienceStatic::IsOnCustomExperienceMode());
}

TEST_F(GuidedTest, AGuidedGameOpenedWhileTheNoticeWaitsPlaysNormally) {
    LaunchMenu("DE");
    ASSERT_TRUE(noticeOpen());
    GameManager::Instance->CambiarEscena("PairsOfCards");
    AwaitScene();
    ASSERT_EQ(scene(), "PairsOfCards");
    FinishGuidedGame();
    EXPECT_EQ(GuidedGameStub::opened, (std::vector<std::pair<std::string, bool>>{{"PairsOfCards", false}}));
    ASSERT_EQ(scene(), "MainMenu");
    // The game was opened in normal mode, so ending it must not store a state; the notice is still
    // waiting when the menu returns.
    EXPECT_EQ(stored(), "<none>");

    ASSERT_TRUE(harness->TapObject("Canvas/GDPR/Window/Accept"));
    harness->Seconds(0.15f);
    EXPECT_TRUE(shown("Welcome"));
    EXPECT_EQ(stored(), "Welcome");
}

TEST_F(GuidedTest, OneContinueTapMovesOneScreen) {
    StoredState("Welcome");
    LaunchMenu("US");
    harness->Seconds(0.8f);
    // Two taps on the button: the second lands where the next screen's play button fades in.
    ASSERT_TRUE(harness->TapObject(std::string(kRoot) + "/Welcome/Button"));
    // The result is not asserted, because the button may already refuse input. What counts is that
    // neither a second move nor a game start follows.
    harness->TapObject(std::string(kRoot) + "/Welcome/Button");
    harness->Seconds(1);
    EXPECT_EQ(scene(), "MainMenu");
    EXPECT_EQ(stored(), "Game1");
    EXPECT_EQ(shownScreens(), (std::vector<std::string>{"Background", "Game1", "Skip"}));
    EXPECT_FLOAT_EQ(alpha("Game1"), 1);

    // Two calls in one frame.
    Quit();
    StoredState("Welcome");
    LaunchMenu("US");
    // No frame runs between the calls, so the first must block the second by itself. If both
    // counted, the state would go from Welcome past Game1 to Game2.
    manager()->GoToNextScreen();
    manager()->GoToNextScreen();
    harness->Seconds(1);
    EXPECT_EQ(stored(), "Game1");
    EXPECT_EQ(shownScreens(), (std::vector<std::string>{"Background", "Game1", "Skip"}));
}

// A screen change or a close that is cut half-way (its fade killed, the test switched off and on)
// never leaves a shown screen that takes no input.
TEST_F(GuidedTest, ACutFadeOrCloseNeverLeavesADeadScreen) {
    StoredState("Welcome");
    LaunchMenu("US");
    harness->Seconds(0.8f);
    ASSERT_TRUE(harness->TapObject(std::string(kRoot) + "/Welcome/Button"));
    // Stops in the middle of the change, while both the leaving and the arriving screen still have
    // a fade to kill.
    harness->Seconds(0.3f);
    auto* game1 = harness->Find(std::string(kRoot) + "/Game1")->GetComponent<engine::CanvasGroup>();
    auto* welcome = harness->Find(std::string(kRoot) + "/Welcome")->GetComponent<engine::CanvasGroup>();
    engine::Tween::Kill(game1);
    engine::Tween::Kill(welcome);
    harness->Frame();
    // With the fades gone, one frame must be enough to finish the change: full alpha, input on and
    // no change left pending.
    EXPECT_TRUE(game1->interactable());
    EXPECT_FLOAT_EQ(game1->alpha(), 1);
    EXPECT_FALSE(manager()->changingScreen());

    // Skip, then the test switched off and on mid-close: the close still finishes.
    ASSERT_TRUE(harness->TapObject(std::string(kRoot) + "/Skip/Button"));
    // Half a second is well inside the close, which takes between 1.3 and 1.5 seconds in the skip
    // test below.
    harness->Seconds(0.5f);
    GameObject* root = harness->Find(kRoot);
    root->SetActive(false);
    harness->Frame();
    root->SetActive(true);
    harness->Seconds(3);
    EXPECT_EQ(harness->Find(kRoot), nullptr);
    EXPECT_EQ(stored(), "Finished");

    // Switched off and on while it waits for the notice: accepting it still shows the welcome.
    Quit();
    // Clears the notice flag along with the Finished state left by the close, so this launch
    // counts as a new install and opens the notice.
    Stored([](engine::Prefs& p) { p.DeleteAll(); });
    LaunchMenu("ES");
    ASSERT_TRUE(noticeOpen());
    // Looked up again because the earlier pointer belongs to the engine that was quit.
    root = harness->Find(kRoot);
    root->SetActive(false);
    harness->Frame();
    root->SetActive(true);
    ASSERT_TRUE(harness->TapObject("Canvas/GDPR/Window/Accept"));
    harness->Seconds(0.8f);
    EXPECT_TRUE(shown("Welcome"));
    EXPECT_FLOAT_EQ(alpha("Welcome"), 1);
    EXPECT_TRUE(harness->Find(std::string(kRoot) + "/Welcome")->GetComponent<engine::CanvasGroup>()->interactable());
}

TEST_F(GuidedTest, SkipReportsTheLastGamePlayedAndEndsTheTest) {
    struct Case {
        const char* state;
        const char* lastGame;
    };
    // The reported game is the one before the current screen: Game3 means RushHour was the last
    // one done. The third game is reported as CutTheFruit, although its scene is called
    // CortaFruta.
    const Case cases[] = {
        {"Welcome", "None"},          {"Game1", "None"},       {"Game2", "PairsOfCards"},
        {"Game3", "RushHour"},        {"WellDone", "CutTheFruit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        Quit();
        // Without this the skip events of earlier rows would still be in the log and the
        // comparison with a single event would fail.
        std::filesystem::remove(FirebaseManager::EventLogFile());
        StoredState(c.state);
        LaunchMenu("FR");
        // Lets the screen finish fading in, so the skip button takes the tap.
        harness->Seconds(0.8f);
        ASSERT_TRUE(shown(c.state));
        ASSERT_TRUE(harness->TapObject(std::string(kRoot) + "/Skip/Button"));
        // A second skip during the fade-out, and a play tap, do nothing.
        manager()->SkipCustomExperience();
        manager()->StartGame(1);
        EXPECT_EQ(eventsNamed("initial_test_skip"),
                  (Events{ev("initial_test_skip", {{"last_game_completed", c.lastGame}})}));
        harness->Seconds(1.3f);
        EXPECT_NE(manager(), nullptr);
        // The state stays as it was during the fade-out; Finished is stored only when the test
        // closes, somewhere between 1.3 and 1.5 seconds after the tap.
        EXPECT_EQ(stored(), c.state);
        harness->Seconds(0.2f);
        EXPECT_EQ(harness->Find(kRoot), nullptr);
        EXPECT_EQ(OnDisk().GetString(kStateKey), "Finished");
        // The scene fade is off, so the play call made during the close did not start a change to
        // a game.
        EXPECT_EQ(GameManager::Instance->ChangeSceneFade->activeSelf(), false);
        EXPECT_TRUE(eventsNamed("initial_test_completed").empty());
    }
}

TEST_F(GuidedTest, StartGameClampsToTheThreeGames) {
    // Game numbers count from 1 and indexes from 0, with the ends clamped: 2 gives 1, while 5
    // gives 2 and -3 gives 0.
    const std::pair<int, int> cases[] = {{-3, 0}, {0, 0}, {1, 0}, {2, 1}, {3, 2}, {5, 2}};
    for (auto [number, index] : cases) EXPECT_EQ(CustomExperienceManager::GameIndex(number), index) << number;

    StoredState("Game3");
    LaunchMenu("US");
    // Number 5 clamps to index 2, the third game, whose scene is CortaFruta.
    manager()->StartGame(5);
    AwaitScene();
    EXPECT_EQ(scene(), "CortaFruta");
    Quit();
    StoredState("Game1");
    LaunchMenu("US");
    manager()->StartGame(0);
    AwaitScene();
    EXPECT_EQ(scene(), "PairsOfCards");
}

TEST_F(GuidedTest, ClosedOnTheCustomizingScreenTheNextStartFinishesTheTest) {
    StoredState("Customizing");
    LaunchMenu("IT");
    EXPECT_EQ(shownScreens(), (std::vector<std::string>{"Background", "Customizing", "Skip"}));
    // Completion is reported as soon as this screen shows, not when the test closes, so a player
    // who quits here has already been counted.
    auto completed = eventsNamed("initial_test_completed");
    ASSERT_EQ(completed.size(), 1u);
    const std::string seconds = completed[0].second["test_time"];
    // The time taken differs from run to run, so only its form is checked: a string of whole
    // seconds.
    EXPECT_TRUE(std::regex_match(seconds, std::regex("[0-9]+"))) << seconds;
    EXPECT_EQ(attributionTokens(), std::vector<std::string>{"tokitc1"});
    // The skip button goes away and no longer answers.
    harness->Seconds(0.4f);
    EXPECT_FLOAT_EQ(alpha("Skip"), 0);
    // The faded button is bypassed here to show that the manager itself refuses a skip once the
    // test is complete.
    manager()->SkipCustomExperience();
    EXPECT_TRUE(eventsNamed("initial_test_skip").empty());

    // Counted from the launch, the screen is still up at 3.9 seconds and the test is gone at 5.5.
    harness->Seconds(3.5f);
    EXPECT_TRUE(shown("Customizing"));
    harness->Seconds(1.6f);
    EXPECT_EQ(harness->Find(kRoot), nullptr);
    EXPECT_EQ(OnDisk().GetString(kStateKey), "Finished");

    Quit();
    LaunchMenu("IT");
    harness->Seconds(1);
    EXPECT_EQ(harness->Find(kRoot), nullptr);
    // The logs were kept over the restart, so a second report by the new launch would make these
    // counts 2.
    EXPECT_EQ(eventsNamed("initial_test_completed").size(), 1u);
    EXPECT_EQ(attributionTokens().size(), 1u);
}

TEST_F(GuidedTest, FreshInstallWalksThroughTheNoticeTheThreeGamesAndTheLastScreens) {
    LaunchMenu("PT");
    ASSERT_TRUE(harness->TapObject("Canvas/GDPR/Window/Accept"));
    harness->Seconds(0.8f);
    ASSERT_TRUE(harness->TapObject(std::string(kRoot) + "/Welcome/Button"));
    harness->Seconds(1);
    ASSERT_TRUE(shown("Game1"));

    const char* screens[] = {"Game1", "Game2", "Game3"};
    const char* next[] = {"Game2", "Game3", "WellDone"};
    // Each pass plays one screen: its button opens the matching scene, ending the game advances
    // the state, and the rebuilt menu shows the next screen. The screen names must stay in the
    // order of kGuidedGameScenes.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(screens[i]);
        ASSERT_TRUE(harness->TapObject(std::string(kRoot) + "/" + screens[i] + "/Button"));
        AwaitScene();
        ASSERT_EQ(scene(), CustomExperience::kGuidedGameScenes[i]);
        FinishGuidedGame();
        ASSERT_EQ(scene(), "MainMenu");
        EXPECT_EQ(stored(), next[i]);
        EXPECT_EQ(shownScreens(), (std::vector<std::string>{"Background", next[i], "Skip"}));
    }
    ASSERT_TRUE(harness->TapObject(std::string(kRoot) + "/WellDone/Button"));
    harness->Seconds(1);
    EXPECT_TRUE(shown("Customizing"));
    harness->Seconds(5);
    EXPECT_EQ(harness->Find(kRoot), nullptr);
    EXPECT_EQ(OnDisk().GetString(kStateKey), "Finished");

    // The logged time is copied into the expected list, so the comparison below checks names and
    // order without depending on the duration.
    const std::string seconds = eventsNamed("initial_test_completed").at(0).second["test_time"];
    // The menu was rebuilt after each of the three games, yet the start is reported once and each
    // game once.
    EXPECT_EQ(events(), (Events{ev("initial_test_started"),
                                ev("initial_test_process", {{"test_game_completed", "PairsOfCards"}}),
                                ev("initial_test_process", {{"test_game_completed", "RushHour"}}),
                                ev("initial_test_process", {{"test_game_completed", "CutTheFruit"}}),
                                ev("initial_test_completed", {{"test_time", seconds.c_str()}})}));
    EXPECT_EQ(attributionTokens(), std::vector<std::string>{"tokitc1"});
    // Compared before the next game opens, since that one adds a fourth record.
    EXPECT_EQ(GuidedGameStub::opened, (std::vector<std::pair<std::string, bool>>{
                                          {"PairsOfCards", true}, {"RushHour", true}, {"CortaFruta", true}}));

    // After the test the games open in their normal mode.
    GameManager::Instance->CambiarEscena("PairsOfCards");
    AwaitScene();
    EXPECT_FALSE(GuidedGameStub::opened.back().second);
}

// Until the three games exist, their stand-in screens carry the test through.
TEST_F(GuidedTest, FreshInstallWalksThroughTheStandInsOfGamesNotBuiltYet) {
    LaunchMenu("ES", true);
    ASSERT_TRUE(harness->TapObject("Canvas/GDPR/Window/Accept"));
    harness->Seconds(0.8f);
    ASSERT_TRUE(harness->TapObject(std::string(kRoot) + "/Welcome/Button"));
    harness->Seconds(1);

    const char* screens[] = {"Game1", "Game2", "Game3"};
    const char* next[] = {"Game2", "Game3", "WellDone"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(screens[i]);
        ASSERT_TRUE(harness->TapObject(std::string(kRoot) + "/" + screens[i] + "/Button"));
        AwaitScene();
        ASSERT_EQ(scene(), CustomExperience::kGuidedGameScenes[i]);
        // This button does the work of the stub's Next: it advances the state for the awaited game
        // and returns to the menu.
        ASSERT_TRUE(harness->TapObject("Canvas/Panel/ReportZero"));
        AwaitScene();
        harness->Frame();
        ASSERT_EQ(scene(), "MainMenu");
        EXPECT_EQ(stored(), next[i]);
        EXPECT_TRUE(shown(next[i]));
    }
    ASSERT_TRUE(harness->TapObject(std::string(kRoot) + "/WellDone/Button"));
    // One wait covers both the change to the customizing screen and the timed close that follows
    // it.
    harness->Seconds(6);
    EXPECT_EQ(harness->Find(kRoot), nullptr);
    EXPECT_EQ(OnDisk().GetString(kStateKey), "Finished");
    EXPECT_EQ(eventsNamed("initial_test_process").size(), 3u);
    EXPECT_EQ(eventsNamed("initial_test_completed").size(), 1u);

    // After the test a stand-in's score-0 button no longer moves anything.
    GameManager::Instance->CambiarEscena("RushHour");
    AwaitScene();
    ASSERT_TRUE(harness->TapObject("Canvas/Panel/ReportZero"));
    // Gives a scene change time to complete, so still being in RushHour shows that the tap started
    // none.
    AwaitScene();
    EXPECT_EQ(scene(), "RushHour");
    EXPECT_EQ(OnDisk().GetString(kStateKey), "Finished");
}

}  // namespace
}  // namespace mentis::test
