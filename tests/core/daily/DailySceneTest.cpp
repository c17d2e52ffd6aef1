// The daily scene played headless: Play, five games, the end of the run, the result screen, the
// countdown to midnight, the calendar and the way home.
#include <algorithm>

#include "core/daily/DailyCountdown.h"
#include "core/daily/DailyRun.h"
#include "core/daily/DailyScene.h"
#include "core/daily/DailyScreens.h"
#include "core/menu/NotAvailableScene.h"
#include "core/SetText.h"
#include "engine/runtime/Assets.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "tests/core/HubTestSupport.h"
#include "tests/core/daily/DailyTestSupport.h"

namespace mentis::test {
namespace {
using daily::AnalyticsEvent;
using engine::Clock;
using engine::GameObject;

// Each test drives the real daily scene through taps and a fake clock, while analytics events,
// attribution calls and scene loads are collected in the fields for checking.
class DailyScene : public HubLaunches {
protected:
    void SetUp() override {
        HubLaunches::SetUp();
        // Both callbacks hold a pointer to this fixture, so TearDown has to reset the services
        // before the fixture is destroyed.
        daily::DailyServices::Set({[this](const AnalyticsEvent& e) { events.push_back(e); },
                                   [this] { ++attributions; }});
    }
    void TearDown() override {
        HubLaunches::TearDown();
        daily::DailyServices::Reset();
    }

    // Opens the menu at a local time, then the daily scene through the fade. Every game of the hub's
    // lists is a scene holding a hub object and a marker.
    GameManager* OpenDaily(int y, int mo, int d, int h, int mi, int s, bool standIns = false) {
        // The clock starts one fade early. The AfterFade at the end of this method plays the same
        // length, so the daily scene is open at the time the test asked for.
        epoch = Clock::fromLocal(y, mo, d, h, mi, s) - (kFadeLength + 0.1);
        StartEngine();
        engine::Engine& e = harness->engine();
        // Returns a scene builder, not a scene. The name is captured by value because the builder
        // runs later, when the scene is loaded.
        auto withHub = [](std::string name) {
            return [name] {
                BuildHubObject({.withServices = false});
                GameObject::Create(name + "Marker");
            };
        };
        e.RegisterScene("MainMenu", withHub("MainMenu"));
        e.RegisterScene("DailyChallenge", daily::BuildDailyChallengeScene);
        // The list starts with the menu's own load, so a test that counts loads clears it first.
        e.sceneLoaded.Subscribe([this](const std::string& n) { loads.push_back(n); });
        e.LoadSceneNow("MainMenu");
        // The game manager comes with the hub object that the menu scene builds, so the menu has
        // to be loaded before its instance and game lists can be read.
        GameManager* gm = GameManager::Instance;
        if (standIns) RegisterNotAvailableScenes(e);
        else
            for (const auto* list : {&gm->lNombreMemoria, &gm->lNombresRazonamiento, &gm->lNombresAtencion,
                                     &gm->lNombresVisuoespacial, &gm->lNombresCoordinacion})
                for (const auto& game : *list) e.RegisterScene(game, withHub(game));
        // The click only starts the fade; the daily scene is active once the next call has played
        // it out.
        daily::ClickDailyChallenge(*gm);
        AfterFade();
        return gm;
    }
    // The extra tenth of a second carries the clock past the end of the fade, so the scene change
    // has happened on return.
    void AfterFade() { harness->Seconds(kFadeLength + 0.1f); }
    const std::string& scene() { return harness->engine().activeScene(); }
    std::vector<std::string> eventNames() const {
        std::vector<std::string> n;
        for (auto& e : events) n.push_back(e.name);
        return n;
    }
    // Each game of the run ends with its score; a second tap on Next is refused.
    void PlayRun(GameManager* gm, const std::vector<int>& scores) {
        // Fewer than five scores leave the run open, so a test can set the clock before it reports
        // the last game itself.
        for (int k = 0; k < static_cast<int>(scores.size()); ++k) {
            // ASSERT macros leave just this helper. The calling test goes on after a failure here,
            // so its later checks may fail as a result.
            ASSERT_EQ(scene(), gm->juegosDailyChallengue[k]);
            ASSERT_TRUE(daily::ReportGameResult(*gm, k, scores[k]));
            // The second report comes before the fade has ended, while the same game scene is
            // still shown, as a double tap would.
            EXPECT_FALSE(daily::ReportGameResult(*gm, k, scores[k]));
            AfterFade();
        }
    }

    // As a member it is set before SetUp and lasts through TearDown, so all local times in a test
    // are Madrid times.
    daily::test::ZoneGuard zone{"Europe/Madrid"};
    std::vector<AnalyticsEvent> events;
    std::vector<std::string> loads;
    int attributions = 0;
};

TEST_F(DailyScene, ARunPlaysFiveGamesMarksTheDayAndScoresItOnce) {
    // The difficulty is stored before the engine starts, so that the scene finds it when Play is
    // tapped.
    Stored([](engine::Prefs& p) { p.SetInt("dificultad_daily", 12); });
    GameManager* gm = OpenDaily(2025, 6, 10, 12, 0, 0);
    EXPECT_TRUE(harness->Active("Canvas/BtnPlay"));
    EXPECT_FALSE(harness->Active("Canvas/BtnCantPlay"));
    EXPECT_FALSE(harness->Active("Canvas/Timer"));
    EXPECT_FALSE(harness->Active("Canvas/Resultado"));

    ASSERT_TRUE(harness->TapObject("Canvas/BtnPlay"));
    EXPECT_EQ(events.at(0), daily::StartEvent());
    // Mode, level and the drawn games are set by the tap itself, before the fade: the game scene
    // needs them when it loads.
    EXPECT_TRUE(gm->modoDailyChallengue);
    EXPECT_EQ(gm->dailyChallengueNivel, 12);
    ASSERT_EQ(gm->juegosDailyChallengue.size(), 5u);
    // The first-run date is written at Play, not at the end, so even a run that is given up sets
    // where the calendar begins.
    EXPECT_EQ(engine::Prefs::Global().GetString("Primer_daily"), "2025-6-10");
    AfterFade();

    PlayRun(gm, {100, 100, 100, 100, 50});
    EXPECT_EQ(scene(), "DailyChallenge");
    EXPECT_FALSE(gm->modoDailyChallengue);
    EXPECT_EQ(gm->juegosDailyResultados, (std::vector<int>{100, 100, 100, 100, 50}));
    // One start, one report for each of the five games and one completion. The refused second taps
    // in PlayRun add no events.
    EXPECT_EQ(eventNames(), (std::vector<std::string>{"daily_start", "daily_procces", "daily_procces", "daily_procces",
                                                      "daily_procces", "daily_procces", "daily_completed"}));
    // Event 0 is the start, so event 5 belongs to the fifth game. Its parameters are the area, the
    // game and the score, in that order.
    EXPECT_EQ(events[5].params[1].second, gm->juegosDailyChallengue[4]);
    EXPECT_EQ(events[5].params[2].second, "50");
    EXPECT_EQ(attributions, 1);

    // The result screen over the done screen, and what reached the disk.
    EXPECT_TRUE(harness->Active("Canvas/Resultado"));
    // The mean is (4 * 100 + 50) / 5 = 90.
    EXPECT_EQ(harness->LabelText("Canvas/Resultado/Panel/Media"), "90 / 100");
    EXPECT_EQ(harness->LabelText("Canvas/Resultado/Panel/Juego4/Puntos"), "50");
    // Each row shows its own game's icon.
    for (int k = 0; k < 5; ++k) {
        const std::string row = "Canvas/Resultado/Panel/Juego" + std::to_string(k);
        const auto icon = harness->Find(row + "/Icono")->GetComponent<engine::Image>()->sprite();
        // Without this check two sprites that both failed to load would compare as equal.
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon, engine::LoadSprite("Sprites/Menu/Games/" + gm->juegosDailyChallengue[k])) << row;
    }
    EXPECT_TRUE(harness->Active("Canvas/BtnCantPlay"));
    EXPECT_FALSE(harness->Active("Canvas/BtnPlay"));
    // The expected text is worked out from the fake clock, because the time now depends on how
    // long the fades took.
    EXPECT_EQ(harness->LabelText("Canvas/Timer"),
              daily::CountdownText(daily::SecondsLeftToMidnight(Clock::nowEpochSeconds())));
    engine::Prefs disk = OnDisk();
    // A mean of 90 raises the difficulty by 4, from 12 to 16.
    EXPECT_EQ(disk.GetInt("dificultad_daily"), 16);
    EXPECT_EQ(disk.GetInt("daily_2025_6_10"), 1);
    EXPECT_EQ(disk.GetInt("media_2025_6_10", -1), 90);

    // Coming back later shows the done screen only, and the difficulty stays.
    daily::ClickDailyChallenge(*gm);
    AfterFade();
    // The score was taken when the result was first shown, so a new visit finds none, and the
    // difficulty is not moved a second time.
    EXPECT_FALSE(harness->Active("Canvas/Resultado"));
    EXPECT_EQ(OnDisk().GetInt("dificultad_daily"), 16);
}

TEST_F(DailyScene, ARunCanBeFinishedByHandThroughTheStandInScenes) {
    GameManager* gm = OpenDaily(2025, 6, 10, 12, 0, 0, true);
    ASSERT_TRUE(harness->TapObject("Canvas/BtnPlay"));
    AfterFade();
    for (int k = 0; k < 5; ++k) {
        ASSERT_EQ(scene(), gm->juegosDailyChallengue[k]);
        // The button reports a score of 0 for the current game, which advances the run like any
        // other result.
        ASSERT_TRUE(harness->TapObject("Canvas/Panel/ReportZero"));
        AfterFade();
    }
    EXPECT_EQ(scene(), "DailyChallenge");
    // A slot holding 0 is a played game, unlike the -1 of a fresh slot, so a run of zeros is
    // complete and marks its day.
    EXPECT_EQ(gm->juegosDailyResultados, (std::vector<int>{0, 0, 0, 0, 0}));
    EXPECT_EQ(OnDisk().GetInt("daily_2025_6_10"), 1);
}

TEST_F(DailyScene, ReplayRunsTheSameGamesAgain) {
    GameManager* gm = OpenDaily(2025, 6, 10, 12, 0, 0);
    harness->TapObject("Canvas/BtnPlay");
    AfterFade();
    PlayRun(gm, {10, 20, 30, 40, 50});
    // This is a copy, so the comparison after Replay still holds the old games even if the
    // manager's list is drawn again.
    const std::vector<std::string> games = gm->juegosDailyChallengue;
    events.clear();

    ASSERT_TRUE(harness->TapObject("Canvas/Resultado/Panel/BtnReplay"));
    EXPECT_EQ(gm->juegosDailyChallengue, games);
    // The slots are emptied at the tap; results left from the last run would make the new reports
    // be refused.
    EXPECT_EQ(gm->juegosDailyResultados, daily::FreshResults());
    EXPECT_TRUE(gm->modoDailyChallengue);
    EXPECT_TRUE(events.empty());  // no daily_start, nothing drawn
    AfterFade();
    EXPECT_EQ(scene(), games[0]);
    PlayRun(gm, {90, 90, 90, 90, 90});
    EXPECT_EQ(harness->LabelText("Canvas/Resultado/Panel/Media"), "90 / 100");

    // OK asks for the interstitial first, then fades home.
    gm->_timeLeftToShowAds = -1;
    services.calls.clear();
    ASSERT_TRUE(harness->TapObject("Canvas/Resultado/Panel/BtnOk"));
    AfterFade();
    EXPECT_EQ(scene(), "MainMenu");
    // Comparing the whole list checks the order too: the interstitial is asked for before the
    // banner is removed, and nothing else is called.
    EXPECT_EQ(services.calls, (std::vector<std::string>{"showInterstitial", "destroyBanner"}));
}

TEST_F(DailyScene, RunEndingJustBeforeMidnightMarksThatDayOnly) {
    GameManager* gm = OpenDaily(2025, 6, 10, 23, 59, 50);
    harness->TapObject("Canvas/BtnPlay");
    AfterFade();
    PlayRun(gm, {60, 60, 60, 60});
    // The fifth game ends at 23:59:59.8; the daily scene loads after midnight.
    Clock::setFake(Clock::fromLocal(2025, 6, 10, 23, 59, 59) + 0.8);
    // The day is fixed when the fifth game reports, 0.2 seconds before midnight. The fade that
    // follows ends on the 11th, so a date read by the result screen would mark the wrong day.
    daily::ReportGameResult(*gm, 4, 60);
    AfterFade();
    engine::Prefs disk = OnDisk();
    EXPECT_EQ(disk.GetInt("daily_2025_6_10"), 1);
    EXPECT_EQ(disk.GetInt("media_2025_6_10", -1), 60);
    EXPECT_FALSE(disk.HasKey("daily_2025_6_11"));
    // The new day is open to play, with the result of the run just ended on top.
    EXPECT_TRUE(harness->Active("Canvas/BtnPlay"));
    EXPECT_TRUE(harness->Active("Canvas/Resultado"));
}

TEST_F(DailyScene, DoneScreenCountsDownAndReloadsOnceAtMidnight) {
    Stored([](engine::Prefs& p) { p.SetInt("daily_2025_3_29", 1); });
    OpenDaily(2025, 3, 29, 23, 59, 50);
    EXPECT_TRUE(harness->Active("Canvas/BtnCantPlay"));
    // Loads made while opening the scene are dropped, so what is left in the list can come only
    // from the countdown.
    loads.clear();

    // The label follows the clock once a second, whenever in the second the scene opened.
    Clock::setFake(Clock::fromLocal(2025, 3, 29, 23, 59, 57));
    for (const char* text : {"00:00:03", "00:00:02", "00:00:01"}) {
        harness->Seconds(1.f);
        EXPECT_EQ(harness->LabelText("Canvas/Timer"), text);
    }
    EXPECT_TRUE(loads.empty());
    harness->Seconds(1.f);
    AfterFade();
    // The extra three seconds run on the reloaded scene. If the new day asked again, the list
    // would hold a second entry.
    harness->Seconds(3.f);
    EXPECT_EQ(loads, std::vector<std::string>{"DailyChallenge"});
    // The stored mark belongs to the 29th, so after the reload the scene finds the 30th unplayed
    // and offers Play in place of the timer.
    EXPECT_TRUE(harness->Active("Canvas/BtnPlay"));
    EXPECT_FALSE(harness->Active("Canvas/BtnCantPlay"));
    EXPECT_FALSE(harness->Active("Canvas/Timer"));
}

TEST_F(DailyScene, ResultOfARunEndingBeforeMidnightStaysThroughIt) {
    GameManager* gm = OpenDaily(2025, 6, 10, 23, 59, 40);
    harness->TapObject("Canvas/BtnPlay");
    AfterFade();
    PlayRun(gm, {60, 60, 60, 60});
    Clock::setFake(Clock::fromLocal(2025, 6, 10, 23, 59, 57));
    daily::ReportGameResult(*gm, 4, 60);
    // The day is on disk before the fade to the result screen has ended.
    EXPECT_EQ(OnDisk().GetInt("daily_2025_6_10"), 1);
    EXPECT_EQ(OnDisk().GetInt("media_2025_6_10", -1), 60);
    AfterFade();
    ASSERT_TRUE(harness->Active("Canvas/Resultado"));
    loads.clear();
    // Six seconds from 23:59:57 are enough to cross midnight, whatever the fade has added.
    harness->Seconds(6.f);
    // A reload here would lose the result, because its score can be taken just once. The scene
    // therefore stays loaded while the panel is open.
    EXPECT_TRUE(loads.empty());
    EXPECT_TRUE(harness->Active("Canvas/Resultado"));
    EXPECT_EQ(harness->LabelText("Canvas/Resultado/Panel/Media"), "60 / 100");
    // Play is offered beneath the result for the new day, without the scene having been loaded
    // again.
    EXPECT_TRUE(harness->Active("Canvas/BtnPlay"));
}

TEST_F(DailyScene, HomeLeavesDailyModeWithoutAFade) {
    GameManager* gm = OpenDaily(2025, 6, 10, 12, 0, 0);
    gm->modoDailyChallengue = true;  // a run left unfinished
    services.calls.clear();
    ASSERT_TRUE(harness->TapObject("Canvas/BtnHome"));
    // One frame is enough because Home changes the scene directly; AfterFade is left out on
    // purpose so that a fade would make the next check fail.
    harness->Frame();
    EXPECT_EQ(scene(), "MainMenu");
    EXPECT_FALSE(gm->modoDailyChallengue);
    EXPECT_EQ(services.count("destroyBanner"), 1);
    EXPECT_FALSE(gm->ChangeSceneFade->activeSelf());
}

TEST_F(DailyScene, CalendarShowsStoredDaysAndMovesByMonth) {
    Stored([](engine::Prefs& p) {
        p.SetString("Primer_daily", "2025-5-20");
        p.SetInt("daily_2025_5_28", 1);
        p.SetInt("daily_2025_6_3", 1);
    });
    OpenDaily(2025, 6, 10, 12, 0, 0);
    GameObject* grid = harness->Find("Canvas/Calendario/Grid");
    ASSERT_NE(grid, nullptr);
    // Finds a cell by the day it shows, passing over cells whose day label is hidden. The grid is
    // searched on each call, so the same helper works after the month has changed, and it gives
    // null for a day that is not there.
    auto cell = [&](int day) -> GameObject* {
        for (int i = 0; i < grid->childCount(); ++i)
            if (harness->LabelText(grid->child(i)->path() + "/Dia") == std::to_string(day) &&
                grid->child(i)->FindChild("Dia")->activeSelf())
                return grid->child(i);
        return nullptr;
    };
    // Reads the text code and not the text shown, so the check does not depend on the language.
    auto monthCode = [&] {
        return harness->Find("Canvas/Calendario/Mes/Titulo/NombreMes")->GetComponent<SetText>()->textCode;
    };
    auto year = [&] { return harness->LabelText("Canvas/Calendario/Mes/Titulo/Anio"); };
    auto arrowAlpha = [&](const char* name) {
        return harness->Find(std::string("Canvas/Calendario/Mes/") + name)->GetComponent<engine::Image>()->color().a;
    };
    // June 2025 starts on a Sunday: six blanks, thirty days, six weeks.
    EXPECT_EQ(grid->childCount(), 42);
    EXPECT_EQ(monthCode(), "Junio");
    EXPECT_EQ(year(), "2025");
    ASSERT_NE(cell(3), nullptr);
    EXPECT_TRUE(cell(3)->FindChild("Realizado")->activeSelf());
    // 4 June comes after the first run on 20 May and before today, with nothing stored, so it
    // shows as missed.
    EXPECT_TRUE(cell(4)->FindChild("NoRealizado")->activeSelf());
    EXPECT_TRUE(cell(10)->FindChild("Hoy")->activeSelf());
    // 11 June is tomorrow, and future days are drawn at the dimmed alpha.
    EXPECT_FLOAT_EQ(cell(11)->FindChild("Dia")->GetComponent<engine::Label>()->color().a, 0.35f);
    EXPECT_FLOAT_EQ(arrowAlpha("FlechaSig"), 0.35f);

    ASSERT_TRUE(harness->TapObject("Canvas/Calendario/Mes/FlechaAnt"));
    harness->Frame();
    EXPECT_EQ(monthCode(), "Mayo");
    EXPECT_TRUE(cell(28)->FindChild("Realizado")->activeSelf());
    // 19 May is the day before the first run, so it is dimmed although it lies in the past.
    EXPECT_FLOAT_EQ(cell(19)->FindChild("Dia")->GetComponent<engine::Label>()->color().a, 0.35f);
    // May is before the current month, so the next arrow, which leads back to June, is now the
    // bright one.
    EXPECT_FLOAT_EQ(arrowAlpha("FlechaSig"), 1.f);
    EXPECT_FLOAT_EQ(arrowAlpha("FlechaAnt"), 0.35f);
    // Back past January: the year shown goes with the month.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(harness->TapObject("Canvas/Calendario/Mes/FlechaAnt"));
    harness->Frame();
    // Five steps back from May 2025 pass April, March, February and January and end in December
    // 2024. The previous arrow is dim all the way but still takes taps: dimming changes its look,
    // not its use.
    EXPECT_EQ(monthCode(), "Diciembre");
    EXPECT_EQ(year(), "2024");
}

}  // namespace
}  // namespace mentis::test
