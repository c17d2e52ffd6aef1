// Start-up of the hub object: first run, later launches, stored settings and their fallbacks.
#include <clocale>
#include <cmath>
#include <fstream>

#include "core/AudioManager.h"
#include "core/GameTextsContainer.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/ui/Label.h"
#include "tests/core/HubTestSupport.h"

namespace mentis::test {
namespace {
using engine::GameObject;
using texts::LanguageCode;

// Keeps the low 32 bits of the tick count and reads them as signed, so about half of all moments
// give a negative seed: low bits 0xFFFFFFFE come out as -2. Callers compare it with a stored seed,
// which matches only while the clock still reads what it read at the launch.
int32_t SeedAt(const engine::LocalDateTime& t) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(t.ticks) & 0xffffffffu));
}

// The store holds tutorial flags but no "Launched" key, and that missing key is what makes this a
// first run. One flag is expected to be cleared and the other to survive, so a reset that wiped
// everything would fail here too.
TEST_F(HubLaunches, FirstRunResetsTheStoreAndSavesTheDrawnSeed) {
    engine::Application::setSystemLanguageOverride("de");
    Stored([](engine::Prefs& p) { p.SetInt("TC_launched", 1); p.SetInt("WS_launched", 1); });

    GameManager* gm = Launch();
    ASSERT_NE(gm, nullptr);
    const int32_t expectedSeed = SeedAt(engine::Clock::localNow());
    EXPECT_EQ(gm->language_, LanguageCode::DE);
    EXPECT_TRUE(AudioManager::Instance->GetVolume());
    EXPECT_NE(GameTextsContainer::Instance, nullptr);
    EXPECT_FALSE(gm->IsInvoking("OpenRateWindow"));
    EXPECT_FLOAT_EQ(gm->_timeLeftToShowAds, 300.f);
    EXPECT_EQ(gm->lNombreMemoria.size(), 8u);
    EXPECT_EQ(gm->lNombresCoordinacion.back(), "Laberinto");

    // Nothing else has saved yet: the seed and the reset must already be on disk.
    engine::Prefs disk = OnDisk();
    EXPECT_EQ(disk.GetInt("Launched"), 1);
    EXPECT_EQ(disk.GetString("Language"), "DE");
    EXPECT_EQ(disk.GetInt("SoundAndMusic"), 1);
    EXPECT_EQ(disk.GetInt("PP_GameOrder"), expectedSeed);
    // The default of -5 tells a stored 0 from a key that was deleted; the reset has to write the
    // 0.
    EXPECT_EQ(disk.GetInt("TC_launched", -5), 0);  // memory games' tutorials shown again
    EXPECT_EQ(disk.GetInt("WS_launched"), 1);      // other games untouched
    // These are read from memory, not from disk: the start writes the session count without saving
    // it.
    EXPECT_EQ(engine::Prefs::Global().GetInt("Sessions"), 1);
    EXPECT_EQ(engine::Prefs::Global().GetInt("CrossShownOnce", 9), 0);
    EXPECT_FALSE(engine::Prefs::Global().HasKey("TimeToCross"));
}

// Covers launches two to five over one store. The rate window is scheduled at each start until the
// player declines it for good.
TEST_F(HubLaunches, LaterLaunchesCountSessionsKeepTheSeedAndOpenTheRateWindow) {
    Launch();
    const int seed = engine::Prefs::Global().GetInt("PP_GameOrder");
    Quit();
    epoch += 12345.678;  // another moment: a redraw would give another seed

    for (int launch = 2; launch <= 3; ++launch) {
        GameManager* gm = Launch();
        auto* window = GameObject::Create("RateWindow");
        // The window is attached after the launch, which works because its opening is a delayed
        // call that has not run yet.
        window->SetActive(false);
        gm->RateWindow = window;
        EXPECT_EQ(engine::Prefs::Global().GetInt("Sessions"), launch);
        EXPECT_EQ(engine::Prefs::Global().GetInt("PP_GameOrder"), seed);
        // The two waits bracket the delay: still closed after 0.75 s, open by 0.85 s.
        harness->Seconds(0.75f);
        EXPECT_FALSE(window->activeSelf());
        harness->Seconds(0.1f);
        EXPECT_TRUE(window->activeSelf()) << "launch " << launch;
        gm->PressCloseRateWindow();  // not answered: asked again next time
        EXPECT_FALSE(window->activeSelf());
    }

    GameManager* gm = Launch();
    gm->PressDontAskRateWindow();
    // Declining is saved at once, without waiting for a pause or a quit, so the next launch
    // schedules nothing.
    EXPECT_EQ(OnDisk().GetInt("RateShown"), 1);
    Launch();
    EXPECT_FALSE(GameManager::Instance->IsInvoking("OpenRateWindow"));
}

TEST_F(HubLaunches, StoredLanguageDecidesTheLanguageAndFallbacksAreWrittenBack) {
    struct Case {
        const char* stored;  // nullptr: no key at all
        LanguageCode running;
        const char* onDisk;
    };
    // Only an exact, upper-case code of a language that has texts is kept. "ID" and "CN" are known
    // codes without texts, "es" fails on case, and "7" is not taken as an enum number; all of
    // these run in English.
    const Case cases[] = {
        {"ES", LanguageCode::ES, "ES"}, {"RU", LanguageCode::RU, "RU"}, {"NL", LanguageCode::NL, "NL"},
        {"ID", LanguageCode::EN, "EN"}, {"CN", LanguageCode::EN, "EN"}, {"es", LanguageCode::EN, "EN"},
        {"7", LanguageCode::EN, "EN"},  {"", LanguageCode::EN, "EN"},   {nullptr, LanguageCode::EN, "EN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(missing)");
        Stored([&](engine::Prefs& p) {
            p.DeleteAll();
            // Marks the store as already launched. On a first run the system language would decide
            // instead, and the missing-key case would not reach the English fallback.
            p.SetInt("Launched", 1);
            if (c.stored) p.SetString("Language", c.stored);
        });
        GameManager* gm = Launch();
        EXPECT_EQ(gm->language_, c.running);
        // The default text would show up here if the fallback were applied in memory but never
        // written back.
        EXPECT_EQ(OnDisk().GetString("Language", "(missing)"), c.onDisk);
        const bool russian = c.running == LanguageCode::RU;
        EXPECT_EQ(gm->GetFont(), russian ? &engine::Fonts::Russian() : &engine::Fonts::Normal());
        EXPECT_EQ(gm->GetProFont(), russian ? &engine::Fonts::Russian() : &engine::Fonts::Normal());
        // Quitting saves the settings, so it has to happen before the next case fills the store.
        Quit();
    }
}

TEST_F(HubLaunches, SetLanguageRefusesLanguagesWithoutTexts) {
    GameManager* gm = Launch();
    // Russian is set first so that a refused call which quietly fell back to English would be
    // noticed, in memory as well as on disk.
    ASSERT_TRUE(gm->SetLanguage(LanguageCode::RU));
    EXPECT_EQ(gm->GetFont(), &engine::Fonts::Russian());
    EXPECT_EQ(OnDisk().GetString("Language"), "RU");
    for (LanguageCode refused : {LanguageCode::ID, LanguageCode::CN, static_cast<LanguageCode>(12)}) {
        EXPECT_FALSE(gm->SetLanguage(refused));
        EXPECT_EQ(gm->language_, LanguageCode::RU);
        EXPECT_EQ(OnDisk().GetString("Language"), "RU");
    }
}

// Two launches over partly filled stores: the first keeps unusual values that are present, the
// second shows which values count as missing.
TEST_F(HubLaunches, SettingsOfAnOlderInstallAndItsOddValues) {
    Stored([](engine::Prefs& p) {
        p.SetInt("Launched", 1);  // an install that never counted sessions nor stored sound
        p.SetString("Language", "FR");
        p.SetInt("PP_GameOrder", -7);
        p.SetInt("CrossShownOnce", 5);
    });
    GameManager* gm = Launch();
    engine::Prefs* p = &engine::Prefs::Global();
    // A missing sound key reads as off here, whereas a first run stores 1 and starts with sound
    // on.
    EXPECT_FALSE(AudioManager::Instance->GetVolume());
    // With no stored count the install is treated as having had one session already, so this
    // launch is number 2 and the rate window is due.
    EXPECT_EQ(p->GetInt("Sessions"), 2);
    EXPECT_EQ(p->GetInt("PP_GameOrder"), -7);  // a negative seed is a seed
    EXPECT_EQ(p->GetInt("CrossShownOnce"), 5);
    EXPECT_FALSE(gm->crossPromoFirstTimeShown);
    EXPECT_TRUE(gm->IsInvoking("OpenRateWindow"));
    Quit();

    Stored([](engine::Prefs& stored) {
        stored.DeleteKey("CrossShownOnce");
        // -1 is the one negative value shown to mean "no seed": it is replaced by a fresh draw,
        // while -7 above was kept.
        stored.SetInt("PP_GameOrder", -1);
    });
    Launch();
    // The global store can be replaced by another object, so the pointer is fetched again after
    // the relaunch.
    p = &engine::Prefs::Global();
    EXPECT_EQ(p->GetInt("CrossShownOnce", 9), 0);
    // On a later launch a missing "CrossShownOnce" also starts the 600 s wait; a first run leaves
    // "TimeToCross" unset.
    EXPECT_FLOAT_EQ(p->GetFloat("TimeToCross"), 600.f);
    EXPECT_EQ(OnDisk().GetInt("PP_GameOrder"), SeedAt(engine::Clock::localNow()));
}

TEST_F(HubLaunches, PauseAndQuitSaveWhatTheStartWroteUnsaved) {
    Launch();
    Launch();  // second launch: the session count is written but not saved at start
    EXPECT_EQ(OnDisk().GetInt("Sessions"), 1);
    harness->engine().SetPaused(true);
    EXPECT_EQ(OnDisk().GetInt("Sessions"), 2);
    harness->engine().SetPaused(false);
    // A new value after the pause has saved 2, so finding 40 on disk proves that quitting saves by
    // itself.
    engine::Prefs::Global().SetInt("Sessions", 40);
    Quit();
    EXPECT_EQ(OnDisk().GetInt("Sessions"), 40);
}

TEST_F(HubLaunches, ASecondHubObjectRemovesItselfAndLeavesTheFirstAlone) {
    GameManager* gm = Launch();
    gm->modoDailyChallengue = true;
    gm->SetLanguage(LanguageCode::IT);
    auto* copyObject = GameObject::Create("GameManager");
    auto* copy = copyObject->AddComponent<GameManager>();
    // The copy is marked destroyed while its component is still being added, but is not freed
    // until later, which is why its pointer can still be compared below.
    EXPECT_TRUE(copyObject->destroyed());
    EXPECT_EQ(GameManager::Instance, gm);
    EXPECT_NE(copy, gm);
    // Still 8 names and one audio manager: the copy must leave before it fills the lists or adds
    // components a second time.
    EXPECT_EQ(gm->lNombreMemoria.size(), 8u);
    EXPECT_EQ(gm->gameObject()->GetComponents<AudioManager>().size(), 1u);
    // Lets the pending destruction run, then checks that it did not disturb the first hub's state.
    harness->Frame();
    EXPECT_EQ(gm->language_, LanguageCode::IT);
    EXPECT_TRUE(gm->modoDailyChallengue);
}

TEST_F(HubLaunches, DailyClockRunsOnlyInDailyMode) {
    GameManager* gm = Launch();
    harness->Seconds(1);
    EXPECT_EQ(gm->dailyTotaltime, 0.f);
    gm->modoDailyChallengue = true;
    harness->Seconds(2);
    // The tolerance of 0.05 s is three frames of 1/60 s.
    EXPECT_NEAR(gm->dailyTotaltime, 2.f, 0.05f);
}

TEST_F(HubLaunches, DebugPanelShowsOneLineOfProductAndVersion) {
    // The panel is wired up in the callback so that the hub finds its label when it starts; it
    // begins hidden to show that the start itself turns it on.
    GameManager* gm = Launch([](GameManager& g) {
        auto* panel = GameObject::Create("DebugPanel");
        GameObject::Create("Text", panel)->AddComponent<engine::Label>();
        panel->SetActive(false);
        g.DebugObject = panel;
        g.activateDebugTexts = true;
    });
    ASSERT_TRUE(gm->debugText_);
    EXPECT_TRUE(gm->DebugObject->activeSelf());
    EXPECT_EQ(gm->debugText_->text(),
              engine::Application::productName() + " " + engine::Application::version() + "\n");
    // The version line already takes one line of the page, so one print fewer than the page size
    // fills it. The next print clears the page and stands alone.
    for (int i = 1; i < GameManager::kDebugLinesPerPage; ++i) gm->DebugPrint("x");
    gm->DebugPrint("after a full page");
    EXPECT_EQ(gm->debugText_->text(), "after a full page\n");
}

TEST(HubGetFloat, ReadsDotDecimalsWhateverTheLocale) {
    // A locale that writes 0,5 must not change how 0.5 reads.
    const char* had = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because the text returned by setlocale may be overwritten by the next setlocale call.
    const std::string saved = had ? had : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    struct Case {
        const char* text;
        float expected;
    };
    // -1 is the fallback passed in, and no accepted text has that value. The whole text must be a
    // finite number, with spaces around it allowed: "1.5x" is refused rather than read as 1.5, and
    // "1e999" is refused because it overflows.
    const Case cases[] = {
        {"0.5", 0.5f},  {"-3.25", -3.25f}, {"+2", 2.f},   {" 7.5 ", 7.5f},  {"1e2", 100.f}, {"42", 42.f},
        {"0,5", -1.f},  {"1,000.5", -1.f}, {"abc", -1.f}, {"", -1.f},      {"nan", -1.f}, {"inf", -1.f},
        {"1.5x", -1.f}, {"1e999", -1.f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(GameManager::GetFloat(c.text, -1), c.expected) << c.text;
    std::setlocale(LC_NUMERIC, saved.c_str());
}

// A data folder that cannot be written is said once in the log and once on screen; the app runs on.
TEST_F(HubLaunches, UnwritableDataFolderIsReportedOnceAndShownOnScreen) {
    for (bool writable : {false, true}) {
        SCOPED_TRACE(writable ? "usable folder" : "a file where the folder should be");
        StartEngine();
        std::ofstream(dir_ / "blocker") << "not a folder";
        // A path below a regular file can never be created, so every save fails. The store is
        // swapped in before the scene loads, so the hub meets the failure during its own start.
        if (!writable) engine::Prefs::SetGlobal(std::make_unique<engine::Prefs>(dir_ / "blocker" / "prefs.json"));
        std::vector<std::string> errors;
        // The sink collects errors into a local vector by reference, so the old sink has to be put
        // back before the vector goes out of scope.
        auto old = engine::Log::setSink([&](engine::LogLevel l, std::string_view m) {
            if (l == engine::LogLevel::Error) errors.emplace_back(m);
        });
        harness->engine().RegisterScene("MainMenu", [] { BuildHubObject({.withServices = false}); });
        harness->engine().LoadSceneNow("MainMenu");
        harness->Seconds(0.5f);
        // Forces one more save after the start; in the unwritable pass it fails too and must not
        // add a second error.
        engine::Prefs::Global().SetInt("x", 1);
        engine::Prefs::Global().Save();
        engine::Log::setSink(old);
        EXPECT_EQ(harness->Active("GameManager/DataNotice"), !writable);
        EXPECT_EQ(errors.size(), writable ? 0u : 1u);
        if (writable) continue;
        EXPECT_NE(errors[0].find("progress is not kept"), std::string::npos) << errors[0];
        EXPECT_EQ(harness->LabelText("GameManager/DataNotice/Panel/Message"),
                  "Your progress cannot be saved on this device: the data folder cannot be written. You can play, "
                  "but nothing will be kept.");
        harness->TapKey(engine::KeyCode::Escape);
        EXPECT_FALSE(harness->Active("GameManager/DataNotice"));
        fs::remove(dir_ / "blocker");
    }
}

}  // namespace
}  // namespace mentis::test
