// Full-screen formats of the AdMob back-end: load results of every kind (fill, no fill, late,
// never, twice, after the back-end is gone), the one-load-at-a-time scheduler, unit ids by phase,
// the gap between full-screen ads, rewarded flows, revenue, and the app-open ad on return.
#include "AdmobFixture.h"
#include "engine/core/MainThread.h"

using namespace servicetest;
using Corvane::AdFormat;
using M = Corvane::Metrics::AdMetric;

namespace {

using AdmobLoads = AdmobFixture;
using AdmobShows = AdmobFixture;

// Takes one interstitial through six kinds of answer, each on a fresh fake SDK and manager. In
// every case the counts must balance: requests equal fills plus no-fills, so "never" gives 2 = 1 +
// 1, the time-out being counted as a no-fill.
TEST_F(AdmobLoads, EachKindOfLoadResultLeavesTheSchedulerFreeAndCountsOnce) {
    // The first interstitial load gets the case's answer; any later one fills at once.
    struct Case {
        const char* what;
        ScriptedAnswer answer;
        // Times run from the return of startWith, which has already run six frames of 0.1 s. The
        // "late" answer needs 5 s on the script's clock, so it is missing after 1 s and there
        // after 10 s.
        bool loadedAfter1s, loadedAfter10s;
        int noFills, loadsAfter70s;
        const char* sentence;
    };
    // It is const, so later(), twice() and the rest leave it as it is, and each case can build its
    // answer from the same plain fill.
    const ScriptedAnswer fill = ScriptedAnswer::Success();
    const Case cases[] = {
        {"fill", fill, true, true, 0, 1, "[Interstitial.OnLoadedEvent]"},
        {"no fill: asked again once its interval has passed", ScriptedAnswer::Failure(3, "no fill"), false, false, 1,
         2, "[Interstitial.OnFailedToLoadEvent]: Code 3: no fill"},
        {"late", fill.later(5), false, true, 0, 1, "[Interstitial.OnLoadedEvent]"},
        {"twice: the second answer is released unused", fill.twice(), true, true, 0, 1, "[Interstitial.OnLoadedEvent]"},
        {"from another thread", fill.fromOtherThread(), true, true, 0, 1, "[Interstitial.OnLoadedEvent]"},
        {"never: given up after a minute, then asked again", fill.never(), false, false, 1, 2,
         "[Interstitial.OnFailedToLoadEvent]: no answer from the SDK in time; request given up"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sdk = std::make_shared<FakeAdmobSdk>();
        Corvane::RegisterAdmobBackEnd(sdk);
        sdk->script.Script("Load:Interstitial", c.answer);
        int loadedEvents = 0;
        // Subscribed before the start because an answer that comes at once arrives during the
        // start's own frames. The handler writes to a local of this pass, so it has to be
        // unsubscribed before the pass ends.
        auto sub = Corvane::AdsManager::OnInterstitialLoaded.Subscribe([&] { ++loadedEvents; });
        startWith({"useInterstitial"});
        sdk->script.JoinThreads();
        frames(10);
        EXPECT_EQ(backEnd->IsInterstitialAdLoaded(), c.loadedAfter1s);
        wait(9);
        EXPECT_EQ(backEnd->IsInterstitialAdLoaded(), c.loadedAfter10s);
        // 1 + 9 + 60 s make 70 s: long enough for the one-minute time-out and the second request
        // after it, too short for a third.
        wait(60);
        EXPECT_EQ(sdk->loadsOf(Format::Interstitial), c.loadsAfter70s);
        const auto& m = backEnd->GetMetrics(AdFormat::INTERSTITIAL);
        EXPECT_EQ(m.GetValue(M::REQUEST), c.loadsAfter70s);
        EXPECT_EQ(m.GetValue(M::FILL), 1);
        EXPECT_EQ(m.GetValue(M::NOFILL), c.noFills);
        EXPECT_EQ(loadedEvents, 1);
        EXPECT_EQ(said(c.sentence), 1);
        // One live ad in every case, also when the SDK answered twice: the surplus ad must have
        // been destroyed, not just forgotten.
        EXPECT_EQ(sdk->liveAds(), 1);
        Corvane::AdsManager::OnInterstitialLoaded.Unsubscribe(sub);
        engine::GameObject::Destroy(ads->gameObject());
        // TearDown destroys the manager when this pointer is set, so it is cleared to avoid
        // destroying the same object twice.
        ads = nullptr;
        frame();
        EXPECT_EQ(sdk->liveAds(), 0);
        // The log is shared by all passes, and several cases wait for the same sentence exactly
        // once.
        forget();
    }
}

TEST_F(AdmobLoads, AnAnswerAfterTheTimeOutOrAfterTheBackEndIsGoneIsReleasedUnused) {
    // The 75 s are chosen to fall after the one-minute limit. The request is given up at about 60
    // s, its successor fills at once, and the first answer arrives while that second ad is already
    // held.
    sdk->script.Script("Load:Interstitial", ScriptedAnswer::Success().later(75));
    startWith({"useInterstitial"});
    wait(65);  // given up; the next load is answered at once
    ASSERT_EQ(sdk->loadsOf(Format::Interstitial), 2);
    EXPECT_TRUE(backEnd->IsInterstitialAdLoaded());
    wait(15);  // the first answer comes now
    // The fill count stays at 1 and one ad is alive: the late ad neither counts nor takes the
    // place of the loaded one, and it is destroyed.
    EXPECT_EQ(backEnd->GetMetrics(AdFormat::INTERSTITIAL).GetValue(M::FILL), 1);
    EXPECT_EQ(sdk->liveAds(), 1);

    // An answer held until the back-end is gone.
    sdk->script.Script("Load:Rewarded", ScriptedAnswer::Success().held());
    backEnd->ShutDown();
    engine::GameObject::Destroy(ads->gameObject());
    ads = nullptr;
    frame();
    EXPECT_EQ(sdk->liveAds(), 0);
}

// While one load is unanswered no other may start, whatever its format. The held interstitial
// answer keeps the queue blocked, which makes the order of the waiting formats visible once it is
// released.
TEST_F(AdmobLoads, OneLoadAtATimeInTheSchedulersOrder) {
    sdk->script.Script("Load:Interstitial", ScriptedAnswer::Success().held());
    startWith({"useInterstitial", "useRewarded", "useRewardedInterstitial", "useAppOpenAd"});
    wait(30);  // every format is due; the interstitial's answer is held
    ASSERT_EQ(sdk->loads.size(), 1u);
    EXPECT_EQ(sdk->loads[0].format, Format::Interstitial);
    sdk->script.ReleaseHeld();
    // Five frames are enough for three loads in a row, as each of these is answered at once and
    // frees the scheduler for the next.
    frames(5);
    ASSERT_EQ(sdk->loads.size(), 4u);
    EXPECT_EQ(sdk->loads[1].format, Format::AppOpen);
    EXPECT_EQ(sdk->loads[2].format, Format::Rewarded);
    EXPECT_EQ(sdk->loads[3].format, Format::RewardedInterstitial);
    // The app-open request names an orientation, while the interstitial request leaves it empty.
    EXPECT_EQ(sdk->loads[1].orientation, Corvane::AdOrientation::PORTRAIT);
    EXPECT_FALSE(sdk->loads[0].orientation);
}

TEST_F(AdmobLoads, UnitIdsFollowThePhaseAndTestMode) {
    struct Case {
        const char* what;
        int played;
        bool testAds;
        // The settings hold the rewarded id as " rewarded-unit " with blanks around it, so the
        // expected value also shows that ids are trimmed before they reach the SDK.
        std::vector<std::string> units;  // in load order; without ads only the rewarded kind loads
    };
    // The played seconds are stored before the manager starts and decide the tier: 0 gives no
    // interstitial or app-open ad, 150 the high id, 250 the medium one, 5000 the normal one. The
    // test-mode case uses 150 as well, so without the switch it would ask for "inter-high".
    const Case cases[] = {
        {"no ads yet", 0, false, {"rewarded-unit"}},
        {"high tier", 150, false, {"inter-high", "open-unit", "rewarded-unit"}},
        {"medium tier", 250, false, {"inter-medium", "open-unit", "rewarded-unit"}},
        {"normal tier", kNormalPhaseSeconds, false, {"inter-normal", "open-unit", "rewarded-unit"}},
        {"test mode", 150, true, {"test-Interstitial", "test-AppOpen", "test-Rewarded"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sdk = std::make_shared<FakeAdmobSdk>();
        Corvane::RegisterAdmobBackEnd(sdk);
        nlohmann::json a = adsSettings();
        a["useInterstitial"] = a["useRewarded"] = a["useAppOpenAd"] = true;
        a["testAds"] = c.testAds;
        start(a, c.played);
        frames(5);
        std::vector<std::string> units;
        for (auto& l : sdk->loads) units.push_back(l.unitId);
        // Compares the whole list, so an extra load, a missing one or another order fails as much
        // as a wrong id.
        EXPECT_EQ(units, c.units);
        engine::GameObject::Destroy(ads->gameObject());
        ads = nullptr;
        frame();
    }
}

// Lets start, consent and loads all be answered from other threads, then raises the ad's own
// events from one too. Listeners must still be called on the main thread only.
TEST_F(AdmobLoads, EveryAnswerFromOtherThreadsIsHandledOnTheMainThread) {
    for (const char* call : {"Start", "ConsentUpdate", "ConsentFormLoad", "Load:Interstitial", "Load:Rewarded"})
        sdk->script.SetDefault(call, ScriptedAnswer::Success().fromOtherThread());
    bool offMain = false;
    int changes = 0;
    auto sub = Corvane::AdsManager::OnAdStateChanged.Subscribe([&](AdFormat, bool) {
        offMain |= !engine::MainThread::IsMainThread();
        ++changes;
    });
    startWith({"useInterstitial", "useRewarded"});
    // Bounded at 30 frames so that a lost answer fails the checks below instead of hanging the
    // test. Rewarded is waited for because it loads after the interstitial.
    for (int i = 0; i < 30 && !backEnd->IsRewardedAdLoaded(); ++i) {
        sdk->script.JoinThreads();
        frame();
    }
    EXPECT_TRUE(backEnd->IsInterstitialAdLoaded());
    EXPECT_TRUE(backEnd->IsRewardedAdLoaded());
    ads->ShowInterstitialAd();
    // The thread holds its own shared pointer to the ad and is joined at once, so all three events
    // have been raised off the main thread before the next frame deals with them.
    std::thread([ad = sdk->lastAd(Format::Interstitial)] {
        ad->Open();
        ad->Paid({1200, "EUR"});
        ad->Close();
    }).join();
    frames(2);
    EXPECT_EQ(said("[Interstitial.OnClosedEvent]"), 1);
    // Without a minimum number of changes, the check on the thread below would also pass if no
    // listener had been called at all.
    EXPECT_GT(changes, 5);
    EXPECT_FALSE(offMain);
    Corvane::AdsManager::OnAdStateChanged.Unsubscribe(sub);
}

// The gap is 30 s, tested from both sides at 29.9 and 30.1 s. A rewarded ad starts it as an
// interstitial does; an app-open ad does not hold interstitials back.
TEST_F(AdmobShows, TheGapAfterAFullScreenAdHoldsInterstitialsBack) {
    struct Case {
        const char* what;
        Format closed;
        double wait;
        bool shown;
    };
    const Case cases[] = {
        {"29.9 s after an interstitial", Format::Interstitial, 29.9, false},
        {"30.1 s after an interstitial", Format::Interstitial, 30.1, true},
        {"29.9 s after a rewarded ad", Format::Rewarded, 29.9, false},
        {"1 s after an app-open ad", Format::AppOpen, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sdk = std::make_shared<FakeAdmobSdk>();
        Corvane::RegisterAdmobBackEnd(sdk);
        startWith({"useInterstitial", "useRewarded", "useAppOpenAd"});
        frames(10);  // all three loaded
        ASSERT_TRUE(backEnd->WillInterstitialBeShown());  // the first may show at once
        switch (c.closed) {
            case Format::Interstitial: ads->ShowInterstitialAd(); break;
            case Format::Rewarded: ads->ShowRewarded(); break;
            default: ads->ShowAppOpenAd(); break;
        }
        auto shown = sdk->lastAd(c.closed);
        ASSERT_EQ(shown->shows, 1);
        shown->Close();
        // Delivers the close without moving time, so the gap starts here and c.wait measures
        // exactly from it. A normal 0.1 s frame would blur the 29.9 and 30.1 s cases.
        frame(0.f);
        wait(c.wait);
        // Makes sure an ad is ready, a replacement if the interstitial itself was shown. A refusal
        // below can then only come from the gap.
        ASSERT_TRUE(backEnd->IsInterstitialAdLoaded());
        // The last ad may be the first one or its replacement, so the test compares the count
        // before and after the call.
        const int before = sdk->lastAd(Format::Interstitial)->shows;
        EXPECT_EQ(backEnd->WillInterstitialBeShown(), c.shown);
        ads->ShowInterstitialAd();
        EXPECT_EQ(sdk->lastAd(Format::Interstitial)->shows - before, c.shown ? 1 : 0);
        // WillInterstitialBeShown was asked just before, yet the refusal is expected once: asking
        // must not write to the log, only the refused show.
        EXPECT_EQ(said("Max interstitial interval has not been reached. Show interstitial cancelled"), c.shown ? 0 : 1);
        engine::GameObject::Destroy(ads->gameObject());
        ads = nullptr;
        frame();
        forget();
    }
}

TEST_F(AdmobShows, RewardedFlowsGrantTheRewardAndLoadTheNextAtOnce) {
    startWith({"useRewarded", "useRewardedInterstitial"});
    frames(10);
    int rewards = 0, callbacks = 0;
    auto sub = Corvane::AdsManager::OnRewardEarned.Subscribe([&] { ++rewards; });
    // A callback given to the show takes the reward in place of OnRewardEarned, so after the first
    // ad callbacks is 1 and rewards still 0.
    ads->ShowRewarded([&] { ++callbacks; });
    auto rewarded = sdk->lastAd(Format::Rewarded);
    rewarded->Open();
    rewarded->EarnReward();
    frame();
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(rewards, 0);
    wait(25);  // due again by its interval, but not while it is on screen
    EXPECT_EQ(sdk->loadsOf(Format::Rewarded), 1);
    EXPECT_FALSE(rewarded->destroyed);
    rewarded->Close();
    // Closing lifts the block that the ad on screen put on its format: within 0.3 s the next one
    // is requested and the used ad destroyed.
    frames(3);
    EXPECT_EQ(sdk->loadsOf(Format::Rewarded), 2);
    EXPECT_TRUE(rewarded->destroyed);

    ads->ShowRewardedInterstitial();
    sdk->lastAd(Format::RewardedInterstitial)->EarnReward();
    frame();
    EXPECT_EQ(rewards, 1);  // a show without a callback clears the stored one
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(said("[RewardedInterstitial.OnUserEarnedRewardEvent]"), 1);
    Corvane::AdsManager::OnRewardEarned.Unsubscribe(sub);
}

TEST_F(AdmobShows, RevenueCarriesTheAdapterOfTheAdThatEarnedIt) {
    startWith({"useInterstitial", "useBanner"});
    std::vector<std::pair<long long, std::string>> paid;
    auto sub = Corvane::AdsManager::OnPaidEvent_Admob.Subscribe(
        [&](const Corvane::AdValue& v, const std::string& adapter) { paid.emplace_back(v.valueMicros, adapter); });
    ads->ShowBanner(false);
    frames(10);
    ads->ShowInterstitialAd();
    // The adapter is named only after load and show, so the back-end must read it from the ad for
    // the paid event; a name remembered at load time would fail here.
    sdk->lastAd(Format::Interstitial)->adapter = "InterAdapter";
    sdk->lastAd(Format::Interstitial)->Paid({2500, "EUR"});
    sdk->lastBanner()->Paid({40, "EUR"});
    // Both payments are handled in this one frame, and each must keep its own amount, adapter and
    // place in the order.
    frame();
    ASSERT_EQ(paid.size(), 2u);
    EXPECT_EQ(paid[0], (std::pair<long long, std::string>{2500, "InterAdapter"}));
    EXPECT_EQ(paid[1], (std::pair<long long, std::string>{40, "FakeBannerAdapter"}));
    EXPECT_EQ(said("[Interstitial.OnPaidEvent]"), 1);
    EXPECT_EQ(said("[Banner.OnPaidEvent]"), 1);
    Corvane::AdsManager::OnPaidEvent_Admob.Unsubscribe(sub);
}

TEST_F(AdmobShows, EventsOfAReplacedAdAreDropped) {
    startWith({"useInterstitial"});
    frames(10);
    // The shared pointer keeps the fake ad usable after the back-end has released it, which is
    // what allows the late events below.
    auto first = sdk->lastAd(Format::Interstitial);
    first->canShow = false;  // expired in the SDK: the scheduler replaces it once due
    wait(61);
    ASSERT_EQ(sdk->loadsOf(Format::Interstitial), 2);
    ASSERT_TRUE(first->destroyed);
    forget();
    first->Close();  // a callback of the released ad still in flight
    first->Click();
    frame();
    EXPECT_EQ(said("[Interstitial.OnClosedEvent]"), 0);
    EXPECT_EQ(said("[Interstitial.OnClickedEvent]"), 0);
    // Had the late close been accepted, a new 30 s gap would have begun and this would be false.
    EXPECT_TRUE(backEnd->WillInterstitialBeShown());  // no gap restarted by it
}

TEST_F(AdmobShows, AppOpenAdOnReturnToTheForeground) {
    // Each case is a series of these steps. The first return after launch never shows an ad, so
    // every series starts with one Return to get it out of the way.
    enum Step { Return, PausedInternally, FourHoursPass, InterstitialClosed, Wait31 };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        int shows;
        const char* sentence;
    };
    const Case cases[] = {
        {"the first return after launch brings none", {Return}, 0, nullptr},
        {"a later return shows one", {Return, Return}, 1, "AppOpenAd is loaded -> Showing AppOpenAd..."},
        {"not after leaving the app by its own doing", {Return, PausedInternally, Return}, 0,
         "App paused internally/intentionally. Show AppOpenAd cancelled"},
        {"that refusal is spent once", {Return, PausedInternally, Return, Return}, 1, nullptr},
        {"not after four hours", {Return, FourHoursPass, Return}, 0, "AppOpenAd ad not loaded. Show AppOpenAd cancelled"},
        {"not within the gap after a full-screen ad", {Return, InterstitialClosed, Return, Return}, 0,
         "Full-screen gap not over. Show AppOpenAd on return cancelled"},
        {"after the gap again", {Return, InterstitialClosed, Return, Wait31, Return}, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sdk = std::make_shared<FakeAdmobSdk>();
        Corvane::RegisterAdmobBackEnd(sdk);
        // SetUp sets the clock once per test, and the four-hour case moves it on, so each pass
        // sets it back.
        engine::Clock::setFake(1.8e9);
        startWith({"useAppOpenAd", "useInterstitial"});
        frames(10);
        ASSERT_TRUE(backEnd->IsAppOpenAdLoaded());
        // Taken before the steps, so shows counts this one ad and not a later replacement.
        const auto ad = sdk->lastAd(Format::AppOpen);
        for (Step s : c.steps) {
            switch (s) {
                case Return:
                    // No frame follows the resume before the result is read, so the ad must be
                    // shown within the resume itself.
                    engine.SetPaused(true);
                    engine.SetPaused(false);
                    break;
                case PausedInternally: ads->SetAppPausedInternally(); break;
                // Only the clock moves and no frame runs, so the scheduler cannot fetch a new ad
                // first: the return meets the expired one.
                case FourHoursPass: engine::Clock::advanceFake(4 * 3600.0); break;
                case InterstitialClosed:
                    // Because of that mark, the first return afterwards is refused for the
                    // internal pause and uses it up. Only the second one reaches the check of the
                    // gap, hence two returns in that case.
                    ads->ShowInterstitialAd();  // leaves the app "paused internally" as well
                    sdk->lastAd(Format::Interstitial)->Close();
                    frame();
                    break;
                case Wait31: wait(31); break;
            }
        }
        EXPECT_EQ(ad->shows, c.shows);
        // Cases without a sentence are judged by the number of shows alone.
        if (c.sentence) {
            EXPECT_EQ(said(c.sentence), 1) << c.sentence;
        }
        engine::GameObject::Destroy(ads->gameObject());
        ads = nullptr;
        frame();
        forget();
    }
}

TEST_F(AdmobShows, AnExpiredAppOpenAdIsLoadedAnew) {
    startWith({"useAppOpenAd"});
    frames(10);
    ASSERT_EQ(sdk->loadsOf(Format::AppOpen), 1);
    // The ad's age follows the clock and the load interval follows the frames. At 14399 s, 25 s of
    // frames bring no reload; one more clock second makes 14400 and the ad counts as expired.
    engine::Clock::advanceFake(4 * 3600.0 - 1);
    wait(25);
    EXPECT_EQ(sdk->loadsOf(Format::AppOpen), 1);
    engine::Clock::advanceFake(1);
    frames(2);
    EXPECT_EQ(sdk->loadsOf(Format::AppOpen), 2);
    EXPECT_TRUE(backEnd->IsAppOpenAdLoaded());
}

}  // namespace

namespace {

// Drives every format through different outcomes (no fill, no answer, failed show, revenue, normal
// load) so that many kinds of log sentence are written, then searches them all for the configured
// ids.
TEST_F(AdmobShows, NoUnitIdReachesTheAdLog) {
    sdk->script.Script("Load:Rewarded", ScriptedAnswer::Failure(3, "no fill"));
    sdk->script.Script("BannerLoad", ScriptedAnswer::Success().never());
    startWith({"useBanner", "useInterstitial", "useRewarded", "useRewardedInterstitial", "useAppOpenAd"});
    ads->ShowBanner(true);
    frames(10);
    ads->ShowInterstitialAd();
    sdk->lastAd(Format::Interstitial)->FailShow(1, "covered");
    ads->ShowRewardedInterstitial();
    sdk->lastAd(Format::RewardedInterstitial)->Paid({10, "EUR"});
    wait(70);
    // Keeps the search below from passing on an empty or nearly empty log.
    ASSERT_GT(sent.size(), 20u);
    for (const auto& line : sent)
        for (const char* id : {"banner-", "inter-", "rewarded-unit", "ri-unit", "open-unit"})
            EXPECT_EQ(line.find(id), std::string::npos) << line;
}

}  // namespace
