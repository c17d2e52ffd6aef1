// App-open loading screen at start: launch counting by frequency, what holds the start and what
// releases it (close, the wait, a late or refused ad), once per run, and a damaged stored counter.
#include "AdsManagerFixture.h"
#include "services/ads/AppOpenAdLoading.h"

using namespace Corvane;
using servicetest::ServiceAds;

namespace {

// Fixture for the start scene. The tests play the ad side by hand through adOpens() and
// adCloses(), and read the outcome from stops, inits, screen and releasedAt.
class AppOpenStart : public ServiceAds {
protected:
    // Played time and the ads section are in place before start() brings up the ad layer. The null
    // check comes before the first use of fake; a fatal failure here makes gtest skip the test
    // body.
    void SetUp() override {
        ServiceAds::SetUp();
        engine::Prefs::Global().SetInt(AdsManager::PLAYED_TIME_PPKEY, 100000);  // past the phase without ads
        adsSection = {{"useAppOpenAd", true}};
        start();
        ASSERT_NE(fake, nullptr);
        fake->appOpenLoaded = false;
    }
    // One launch of the start scene: the component on an object built inactive, wired, then enabled.
    AppOpenAdLoading* launch(int frequency, bool newRun = true) {
        ads->m_appOpenAdFrequency = frequency;
        // With newRun false the flag is left as it stands, so a caller playing a second start in
        // the same run has to clear it beforehand.
        if (newRun) ads->m_checkForAppOpenAdAtStartup = true;
        stops = inits = 0;
        auto* root = engine::GameObject::Create("Start");
        root->SetActive(false);
        screen = engine::GameObject::Create("LoadingScreen", root);
        auto* l = root->AddComponent<AppOpenAdLoading>();
        l->loadingScreen = screen;
        // Both hooks must be set before SetActive(true): the tests expect them to have been called
        // by the time launch() returns.
        l->m_StopApp = {[this] { ++stops; }};
        l->m_InitApp = {[this] {
            ++inits;
            // Engine time, not wall time, so the release moment follows the simulated ticks
            // exactly.
            releasedAt = engine::Time::state().realtime;
        }};
        root->SetActive(true);
        return l;
    }
    void wait(float seconds) {
        // Runs whole ticks of 0.1 s, so odd lengths round up: wait(1.05f) makes 11 ticks, 1.1 s.
        // The small margin stops the rounding error of the summed floats from adding a tick to
        // even lengths such as wait(3).
        for (float t = 0; t < seconds - 1e-4f; t += 0.1f) engine.Tick(0.1f);
    }
    // The fallback of -99 can't be a valid count, so a key that was never written doesn't pass for
    // a stored 0.
    int stored() { return engine::Prefs::Global().GetInt(AppOpenAdLoading::PP_TIMES_OPENED, -99); }
    void adOpens() { fake->events.OnAdStateChanged.Invoke(AdFormat::APP_OPEN_AD, false); }
    void adCloses() { fake->events.OnAppOpenAdClosed.Invoke(); }

    engine::GameObject* screen = nullptr;
    int stops = 0, inits = 0;
    double releasedAt = 0;
};

}  // namespace

// Frequency 2 stores 1, 0, 1, 0: the count goes back to 0 on the launch that is due, so launches 2
// and 4 show an ad. Frequency -1 makes each launch due and keeps 0, while frequency 0 goes on
// counting and is never due.
TEST_F(AppOpenStart, LaunchesAreCountedAndEveryNthIsDue) {
    struct Case {
        int frequency;
        std::vector<int> storedAfter;  // launch 1, 2, ...
        std::vector<bool> due;
    };
    const Case cases[] = {
        {2, {1, 0, 1, 0}, {false, true, false, true}},
        {-1, {0, 0, 0}, {true, true, true}},
        {0, {1, 2, 3}, {false, false, false}},
        {3, {1, 2, 0, 1}, {false, false, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frequency);
        // Each frequency begins without a stored counter, or the count left by the previous case
        // would shift which launch is due.
        engine::Prefs::Global().DeleteKey(AppOpenAdLoading::PP_TIMES_OPENED);
        for (size_t i = 0; i < c.due.size(); ++i) {
            SCOPED_TRACE(i + 1);
            // The fake's call record runs on through the whole test, so each launch is judged by
            // the difference.
            const int shows = fake->count("ShowAppOpenAd");
            fake->appOpenLoaded = true;
            AppOpenAdLoading* l = launch(c.frequency);
            EXPECT_EQ(stored(), c.storedAfter[i]);
            EXPECT_EQ(stops, 1);
            EXPECT_TRUE(screen->activeSelf());
            // 1.1 s is past the 1 s for which a loaded ad is held back, yet short of the 2 s wait.
            wait(1.05f);
            EXPECT_EQ(fake->count("ShowAppOpenAd") - shows, c.due[i] ? 1 : 0);
            if (c.due[i]) {
                adOpens();
                adCloses();
            } else {
                // Ten more ticks bring the launch to 2.1 s, where a start without a due ad must
                // have been released.
                wait(1.f);
            }
            EXPECT_TRUE(l->Released());
            EXPECT_EQ(inits, 1);
            EXPECT_FALSE(screen->activeSelf());
            engine::GameObject::Destroy(l->gameObject());
        }
    }
}

// Each case launches with frequency -1, so the counter never holds an ad back and only the case's
// own conditions decide.
TEST_F(AppOpenStart, WhatReleasesTheStart) {
    struct Case {
        const char* what;
        bool usedAtAll, newRun, loadedAtCheck;
        // Left null where the release comes at once, since it is not called then.
        std::function<void()> meanwhile;  // after the check, before the wait ends
        float releasedAfter;  // seconds; 0 = at once, without the screen
        int shows;
    };
    const Case cases[] = {
        {"app-open ads not used", false, true, true, nullptr, 0, 0},
        {"second start of the scene in the run", true, false, true, nullptr, 0, 0},
        {"due, loaded: shown after 1 s, released when it closes at 5 s", true, true, true,
         [this] {
             wait(1.05f);
             adOpens();
             // 39 ticks on top of the 11 before make 5.0 s, well past the 3 s at which the
             // watchdog would act.
             wait(3.9f);
             EXPECT_EQ(inits, 0);  // the ad is on screen: the watchdog holds off
             adCloses();
         },
         5, 1},
        {"due, loads after 0.5 s: shown at once", true, true, false,
         [this] {
             wait(0.5f);
             fake->appOpenLoaded = true;
             fake->events.OnAppOpenAdLoaded.Invoke();
             EXPECT_EQ(fake->calls.back(), "ShowAppOpenAd");
             adOpens();
             // 0.5 s and 2.5 s add up to the 3 s expected for the release on close.
             wait(2.5f);
             adCloses();
         },
         3, 1},
        {"due, not loaded within the wait", true, true, false,
         [this] {
             wait(2.05f);
             fake->events.OnAppOpenAdLoaded.Invoke();  // too late: not shown
         },
         2, 0},
        {"due, loaded, the show refused or never opening: the watchdog", true, true, true,
         [this] {
             wait(2.9f);
             EXPECT_EQ(inits, 0);
             wait(0.5f);
         },
         3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Prefs::Global().SetInt(AppOpenAdLoading::PP_TIMES_OPENED, 0);
        ads->m_useAppOpenAd = c.usedAtAll;
        fake->appOpenLoaded = c.loadedAtCheck;
        const int shows = fake->count("ShowAppOpenAd");
        const double t0 = engine::Time::state().realtime;
        // Cleared here because launch() only ever sets this flag.
        if (!c.newRun) ads->m_checkForAppOpenAdAtStartup = false;
        AppOpenAdLoading* l = launch(-1, c.newRun);
        if (c.releasedAfter == 0) {
            EXPECT_EQ(inits, 1);
            EXPECT_FALSE(screen->activeSelf());
        } else {
            EXPECT_TRUE(screen->activeSelf());
            c.meanwhile();
            EXPECT_TRUE(l->Released());
            // The tolerance covers one tick of 0.1 s plus rounding.
            EXPECT_NEAR(releasedAt - t0, c.releasedAfter, 0.15);
        }
        EXPECT_EQ(inits, 1);
        EXPECT_EQ(fake->count("ShowAppOpenAd") - shows, c.shows);
        // Nothing later starts the app a second time.
        adCloses();
        wait(3);
        EXPECT_EQ(inits, 1);
        engine::GameObject::Destroy(l->gameObject());
        engine.Tick(0.1f);
    }
}

// Both kinds of damage must act like a count of 0: with frequency 2 the launch stores 1 and is not
// due. Taking -5 as it is would store -4 instead. The warning must come once, and the app must
// still start.
TEST_F(AppOpenStart, DamagedStoredCounterIsReportedAndCountedAsZero) {
    for (const char* what : {"string", "negative"}) {
        SCOPED_TRACE(what);
        clearLogs();
        if (std::string(what) == "string") engine::Prefs::Global().SetString(AppOpenAdLoading::PP_TIMES_OPENED, "x1");
        else engine::Prefs::Global().SetInt(AppOpenAdLoading::PP_TIMES_OPENED, -5);
        launch(2);
        EXPECT_EQ(stored(), 1);  // launch 1 of a fresh count
        EXPECT_EQ(countLogs("App-open launch counter", engine::LogLevel::Warning), 1);
        wait(2.1f);
        EXPECT_EQ(inits, 1);
    }
}
