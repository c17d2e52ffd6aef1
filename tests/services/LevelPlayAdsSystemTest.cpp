// LevelPlay back-end over a scripted mediation SDK on the fake clock: start and consent flags, the
// load scheduler (one load at a time, time-outs), load answers that come late, twice, from another
// thread or after the back-end is gone, the full-screen gap, rewarded flow, the banner with its
// retry and view ownership, banner height, impressions and metrics.
#include <memory>
#include <thread>

#include "FakeMediationSdk.h"
#include "ServiceTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "engine/platform/Prefs.h"
#include "services/ads/AdsManager.h"
#include "services/ads/levelplay/LevelPlayAdsSystem.h"

using namespace Corvane;
using servicetest::FakeMediationSdk;
using servicetest::ServiceFixture;

namespace {

// Each case gets a fresh AdsManager and back-end on one game object, joined to a scripted SDK, and
// the handlers copy the back-end's events into plain members for the cases to compare. Table cases
// call TearDown and SetUp by hand for each row, so the two together must bring every recorded
// member back to its starting value.
class LevelPlay : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        // Replaces the global preferences object, so values held by the one from the previous case
        // or row do not reach this one.
        engine::Prefs::SetGlobal(std::make_unique<engine::Prefs>(""));
        engine::Time::state().maximumDeltaTime = 100.f;  // one frame may cover a whole interval
        auto* go = engine::GameObject::Create("Ads");
        adsObject = go;
        ads = go->AddComponent<AdsManager>();
        // All three formats start switched on; a case switches off those whose loads would take
        // the scheduler's single slot and disturb its counts.
        ads->m_useBanner = ads->m_useInterstitial = ads->m_useRewarded = true;
        // The fixture keeps its own share of the fake, so calls, live views and held answers can
        // still be looked at after the back-end has been destroyed.
        sdk = std::make_shared<FakeMediationSdk>();
        lp = go->AddComponent<LevelPlayAdsSystem>(sdk);
        auto& ev = lp->Events();
        ev.OnLogSent.Subscribe([this](const std::string& t, AdLogContext) { said.push_back(t); });
        ev.OnAdStateChanged.Subscribe([this](AdFormat f, bool loaded) { states.emplace_back(f, loaded); });
        ev.OnSDKInitialized.Subscribe([this] { ++initialized; });
        ev.OnInterstitialClosed.Subscribe([this] { ++interstitialsClosed; });
        ev.OnRewardEarned.Subscribe([this] { ++rewards; });
        ev.OnBannerShown.Subscribe([this] { ++bannersShown; });
    }
    // The order matters: worker threads are joined first so that no answer arrives during the
    // destruction, then the object goes, then one tick runs what is left, and only then are the
    // records cleared.
    void TearDown() override {
        // Cases that restart the fixture leave no manager or back-end behind.
        if (sdk) sdk->script.JoinThreads();
        // One case destroys the whole object itself, so it is fetched through the Ref and
        // destroyed only if it is still there.
        if (engine::GameObject* o = adsObject.get()) engine::GameObject::Destroy(o);
        ads = nullptr;
        lp = nullptr;
        // A frame of zero length runs pending work without moving the clock. Lines it still logs
        // land in the old records, which are cleared next.
        engine.Tick(0.f);
        said.clear();
        states.clear();
        initialized = interstitialsClosed = rewards = bannersShown = 0;
        engine::Prefs::SetGlobal(std::make_unique<engine::Prefs>(""));
        ServiceFixture::TearDown();
    }

    // Initialize; the start's answer (now, unless scripted otherwise) reaches the main thread.
    void startSdk() {
        lp->Initialize();
        // This same frame also sends the first load of a format in use, so the answer to that load
        // must be scripted before startSdk is called.
        frame();
    }
    void frame(float seconds = 0.016f) { engine.Tick(seconds); }
    // Compares whole lines, and looks at everything said since the last clear. Where an earlier
    // line could satisfy the check, the case clears the record first.
    bool saidLine(const std::string& line) const { return std::find(said.begin(), said.end(), line) != said.end(); }
    int metric(AdFormat f, Metrics::AdMetric m) const { return lp->MetricsOf(f).GetValue(m); }

    engine::Ref<engine::GameObject> adsObject;
    // Points into adsObject, as lp does, so both are usable only while that object lives; TearDown
    // sets them to null.
    AdsManager* ads = nullptr;
    std::shared_ptr<FakeMediationSdk> sdk;
    LevelPlayAdsSystem* lp = nullptr;
    std::vector<std::string> said;
    std::vector<std::pair<AdFormat, bool>> states;
    int initialized = 0, interstitialsClosed = 0, rewards = 0, bannersShown = 0;
};

using M = Metrics::AdMetric;

}  // namespace

using servicetest::ScriptedAnswer;
using Listener = sdk::levelplay::MediationListener;

TEST_F(LevelPlay, StartReportsEveryFormatUnavailableAndSetsChildDirectedFlagsBeforeStarting) {
    for (bool childDirected : {false, true}) {
        SCOPED_TRACE(childDirected);
        // The test framework has already run SetUp once, so tearing down first lets the first row
        // begin exactly like the later ones.
        TearDown();
        SetUp();
        ads->m_tagForChildDirectedTreatment = childDirected;
        sdk->script.Script("Start", ScriptedAnswer::Success().twice());
        lp->Initialize();
        // Initialize itself reports the five formats as not loaded, before any answer from the
        // SDK. The loop below casts 0 to 4, so it also relies on the reports coming in the order
        // of the enum's values.
        ASSERT_EQ(states.size(), 5u);
        for (int f = 0; f < 5; ++f) EXPECT_EQ(states[f], std::make_pair(static_cast<AdFormat>(f), false));
        EXPECT_EQ(sdk->metaData["is_child_directed"], childDirected ? "true" : "false");
        // Consent is the opposite of the child-directed flag: with the flag true the metadata says
        // "true" and consent is false.
        EXPECT_EQ(sdk->consent, !childDirected);
        // Flags and listener are in place before the start.
        const std::vector<std::string> order = {"SetMetaData", "SetConsent", "SetListener", "Start"};
        EXPECT_EQ(sdk->calls, order);
        EXPECT_TRUE(saidLine("Initializing LevelPlay SDK..."));
        EXPECT_FALSE(lp->IsSDKInitialized());  // the answer waits for the main thread's turn

        // A second Initialize does not start again; the doubled start report counts once.
        lp->Initialize();
        frame();
        EXPECT_EQ(sdk->count("Start"), 1);
        EXPECT_EQ(initialized, 1);
        EXPECT_EQ(sdk->count("ValidateIntegration"), 1);
        EXPECT_TRUE(saidLine("[OnLevelPlayInitializedEvent]: version 8.4.0"));
    }
}

TEST_F(LevelPlay, RequestsBeforeTheStartAreRefusedWithTheirSentence) {
    // Leaves the start without an answer, so the back-end stays uninitialized through the whole
    // case.
    sdk->script.Script("Start", ScriptedAnswer::Success().never());
    lp->Initialize();
    lp->RequestInterstitial();
    lp->RequestRewardedAd();
    lp->ShowInterstitialAd();
    lp->ShowRewarded();
    // 100 s is longer than the 60 s and 20 s load intervals, so a scheduler that ran before the
    // start would have sent a load by now and the sum below would not be 0.
    frame(100);
    EXPECT_TRUE(saidLine("LevelPlay SDK not initialized. Request interstitial cancelled"));
    EXPECT_TRUE(saidLine("LevelPlay SDK not initialized. Request rewarded ad cancelled"));
    EXPECT_TRUE(saidLine("LevelPlay SDK not initialized. Show interstitial cancelled"));
    EXPECT_TRUE(saidLine("LevelPlay SDK not initialized. Show rewarded ad cancelled"));
    EXPECT_EQ(sdk->count("LoadInterstitial") + sdk->count("LoadRewarded"), 0);
}

TEST_F(LevelPlay, SchedulerKeepsOneLoadOutstandingAndLoadsOnlyUsedFormats) {
    struct Case {
        const char* what;
        bool interstitials, rewarded;
        std::vector<std::string> loads;  // in order, each answered with a fill when released
    };
    const Case cases[] = {
        {"both: interstitial first, rewarded after its answer", true, true, {"LoadInterstitial", "LoadRewarded"}},
        {"rewarded only", false, true, {"LoadRewarded"}},
        {"interstitials only", true, false, {"LoadInterstitial"}},
        {"neither", false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        ads->m_useInterstitial = c.interstitials;
        ads->m_useRewarded = c.rewarded;
        // Held as the default answer, so each load stays outstanding until the loop releases it,
        // however many a row makes.
        sdk->script.SetDefault("Load:Interstitial", ScriptedAnswer::Success().held());
        sdk->script.SetDefault("Load:Rewarded", ScriptedAnswer::Success().held());
        startSdk();
        std::vector<std::string> loads;
        // Four rounds are more than the two loads the longest row expects, so a load too many
        // would show up in the comparison. With both formats on, round one collects
        // LoadInterstitial and its released fill lets LoadRewarded out for round two.
        for (int i = 0; i < 4; ++i) {
            frame();
            frame();  // a second frame while the load is outstanding requests nothing more
            // Searching backwards from position 0 matches only at the start of the name, so
            // LoadRewarded is kept while SetConsent is passed over.
            for (auto& call : sdk->calls)
                if (call.rfind("Load", 0) == 0) loads.push_back(call);
            // Emptied each round so that a load is collected once and not again in the next round.
            sdk->calls.clear();
            sdk->script.ReleaseHeld();
            frame();
        }
        EXPECT_EQ(loads, c.loads);
        EXPECT_FALSE(lp->CurrentRequest().has_value());
    }
}

TEST_F(LevelPlay, InterstitialLoadAnswers) {
    // What follows one interstitial request, and when the next is made.
    struct Case {
        const char* what;
        ScriptedAnswer answer;
        std::function<void()> meanwhile;  // between the request and the check
        // These are metric values, not SDK calls. In the row answered twice both requests and
        // fills are 2 although LoadInterstitial was called once: the extra fill books a request of
        // its own, so fills do not outnumber requests.
        int requests, fills, noFills;
        bool ready;
        const char* line;
        bool requestedAgainAfter60s;
    };
    const Case cases[] = {
        {"filled", ScriptedAnswer::Success(), nullptr, 1, 1, 0, true, "[Interstitial.OnAdReadyEvent]", false},
        {"no fill", ScriptedAnswer::Failure(509, "No ads to show"), nullptr, 1, 0, 1, false,
         "[Interstitial.OnFailedToLoadEvent]: code 509: No ads to show", true},
        {"filled from another thread", ScriptedAnswer::Success().fromOtherThread(),
         [this] { sdk->script.JoinThreads(); }, 1, 1, 0, true, "[Interstitial.OnAdReadyEvent]", false},
        {"filled 5 s late", ScriptedAnswer::Success().later(5),
         [this] {
             // After 4.9 s the load must still count as outstanding and not as given up. Advance
             // then brings the answer that was due at 5 s, and the frame after this step handles
             // it.
             frame(4.9f);
             EXPECT_EQ(lp->CurrentRequest(), AdFormat::INTERSTITIAL);
             sdk->script.Advance(5);
         },
         1, 1, 0, true, "[Interstitial.OnAdReadyEvent]", false},
        {"answered twice: the counts stay balanced", ScriptedAnswer::Success().twice(), nullptr, 2, 2, 0, true,
         "[Interstitial.OnAdReadyEvent]", false},
        {"never answered: given up after the time-out", ScriptedAnswer::Success().never(),
         [this] {
             // The time-out is changed after the load went out and is still expected to apply to
             // it. At 9.9 s the request is outstanding; 0.2 s later, at 10.1 s, it is given up and
             // counted as a no-fill.
             lp->m_loadTimeoutSeconds = 10;
             frame(9.9f);
             EXPECT_EQ(lp->CurrentRequest(), AdFormat::INTERSTITIAL);
             frame(0.2f);
         },
         1, 0, 1, false, "Interstitial request timed out. Waiting for response cancelled", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        ads->m_useRewarded = false;
        sdk->script.Script("Load:Interstitial", c.answer);
        startSdk();
        ASSERT_EQ(sdk->count("LoadInterstitial"), 1);
        // The request went out in startSdk's frame and the clock has not moved since, so this is
        // the request's own time.
        const double requestedAt = engine::Time::timeAsDouble();
        if (c.meanwhile) c.meanwhile();
        frame();
        EXPECT_EQ(metric(AdFormat::INTERSTITIAL, M::REQUEST), c.requests);
        EXPECT_EQ(metric(AdFormat::INTERSTITIAL, M::FILL), c.fills);
        EXPECT_EQ(metric(AdFormat::INTERSTITIAL, M::NOFILL), c.noFills);
        EXPECT_EQ(lp->IsInterstitialAdLoaded(), c.ready);
        EXPECT_FALSE(lp->CurrentRequest().has_value());
        EXPECT_TRUE(saidLine(c.line));
        // Requested again once its interval has passed since the failed request, not before; a
        // ready one is not requested again.
        sdk->script.SetDefault("Load:Interstitial", ScriptedAnswer::Success().never());
        // Rows use up different amounts of time before this point, so the step is worked out from
        // the request. In the time-out row 10.116 s have passed, and a frame of 48.884 s lands on
        // 59 s, just short of the 60 s interval.
        frame(static_cast<float>(requestedAt + 59 - engine::Time::timeAsDouble()));
        EXPECT_EQ(sdk->count("LoadInterstitial"), 1);
        // Moves to 61 s after the request, past the interval, where only the rows that ended
        // without an ad load again.
        frame(2);
        EXPECT_EQ(sdk->count("LoadInterstitial"), c.requestedAgainAfter60s ? 2 : 1);
    }
}

TEST_F(LevelPlay, AnswersInFlightWhenTheBackEndGoesAreDropped) {
    sdk->script.SetDefault("Load:Interstitial", ScriptedAnswer::Success().held());
    sdk->script.SetDefault("BannerLoad", ScriptedAnswer::Success().held());
    ads->m_useRewarded = false;
    startSdk();
    // The banner load goes out although the interstitial load is still outstanding, so two answers
    // are held when the back-end is destroyed; the release below counts both.
    lp->ShowBanner(false);
    sdk->raise([](Listener& l) { l.OnRewardedEarned(); });  // posted, not yet run
    // Removes the component alone; the game object and its AdsManager stay.
    engine::GameObject::Destroy(lp);
    // From here on any line would have to come from a back-end that is already gone, so the record
    // must stay empty.
    said.clear();
    frame();
    EXPECT_FALSE(sdk->hasListener());
    EXPECT_TRUE(sdk->liveViews.empty());  // the view went with the back-end
    // The SDK still holds the requests' listener and answers them now, from another thread.
    std::thread([this] { EXPECT_EQ(sdk->script.ReleaseHeld(), 2); }).join();
    // Gives anything the late answers posted a chance to run. Without this frame the checks below
    // would pass even if the answers had been queued for handling.
    frame();
    EXPECT_TRUE(said.empty());
    EXPECT_EQ(rewards, 0);
    // The late banner answer must not lead to a second destroy of a view that has already been
    // released.
    EXPECT_EQ(sdk->badBannerDestroys, 0);
}

TEST_F(LevelPlay, CallbacksFromAnotherThreadAreHandledOnTheMainThread) {
    std::vector<bool> onMain;
    lp->Events().OnSDKInitialized.Subscribe([&] { onMain.push_back(engine::MainThread::IsMainThread()); });
    lp->Events().OnInterstitialLoaded.Subscribe([&] { onMain.push_back(engine::MainThread::IsMainThread()); });
    ads->m_useRewarded = false;
    sdk->script.SetDefault("Start", ScriptedAnswer::Success().fromOtherThread());
    sdk->script.SetDefault("Load:Interstitial", ScriptedAnswer::Success().fromOtherThread());
    lp->Initialize();
    // Joining first makes sure the start's answer has been given, so the check below shows that it
    // waits for the main thread and not that the other thread was slow.
    sdk->script.JoinThreads();
    EXPECT_FALSE(lp->IsSDKInitialized());  // not before the main thread has run it
    // Handles the start and sends the load, whose answer again comes from another thread; it is
    // joined and handled by the next frame.
    frame();
    sdk->script.JoinThreads();
    frame();
    // Comparing the whole list also proves that each of the two events was raised exactly once.
    EXPECT_EQ(onMain, (std::vector<bool>{true, true}));
}

TEST_F(LevelPlay, InterstitialWaitsForTheFullScreenGapAfterTheLastClose) {
    struct Case {
        const char* what;
        float sinceClose;
        bool shown;
    };
    // The two rows stand on either side of a 30 s gap.
    const Case cases[] = {{"29.9 s", 29.9f, false}, {"30.1 s", 30.1f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        ads->m_useRewarded = false;
        startSdk();
        // The frame in startSdk sent the load; this one handles its fill.
        frame();
        // The gap counts as passed at start.
        EXPECT_TRUE(lp->WillInterstitialBeShown());
        lp->ShowInterstitialAd();
        EXPECT_TRUE(saidLine("Interstitial is loaded -> Showing interstitial..."));
        frame();
        EXPECT_EQ(interstitialsClosed, 1);
        const double closedAt = engine::Time::timeAsDouble();
        // Marks an ad as ready on the fake directly, without another load, so that in the first
        // row nothing but the gap can refuse the show.
        sdk->interstitialReady = true;
        // Land the clock on the case's distance from the close (in double, as the back-end counts).
        engine::Time::state().time = closedAt + c.sinceClose;
        // Drops the lines of the first show, so a refusal found below belongs to the second one.
        said.clear();
        EXPECT_EQ(lp->WillInterstitialBeShown(), c.shown);
        lp->ShowInterstitialAd();
        // The first show accounts for one call; the second adds another only at 30.1 s.
        EXPECT_EQ(sdk->count("ShowInterstitial"), c.shown ? 2 : 1);
        if (!c.shown) {
            EXPECT_TRUE(saidLine("Max interstitial interval has not been reached. Show interstitial cancelled"));
        }
    }
}

TEST_F(LevelPlay, InterstitialShowRefusalsAndFailures) {
    ads->m_useRewarded = false;
    sdk->script.Script("Load:Interstitial", ScriptedAnswer::Success().held());
    // Scripted answers are used up in order: the first show fails, and the second stays on screen
    // until ReleaseHeld.
    sdk->script.Script("Show:Interstitial", ScriptedAnswer::Failure(1, "Show failed"));
    sdk->script.Script("Show:Interstitial", ScriptedAnswer::Success().held());
    startSdk();
    lp->ShowInterstitialAd();
    EXPECT_TRUE(saidLine("Interstitial not loaded. Show interstitial cancelled"));
    sdk->script.ReleaseHeld();
    frame();
    lp->ShowInterstitialAd();
    frame();
    // A failed show frees the format; the next call tries again.
    EXPECT_TRUE(saidLine("[Interstitial.OnAdShowFailedEvent]: code 1: Show failed"));
    lp->ShowInterstitialAd();
    // The second show goes out while the load count is still 1, so a failed show does not use up
    // the ad that was loaded.
    EXPECT_EQ(sdk->count("ShowInterstitial"), 2);
    // While it shows, nothing more is loaded; a click makes a new load due on the next frame after
    // the close, well inside the 60 s interval.
    frame();
    EXPECT_EQ(sdk->count("LoadInterstitial"), 1);
    // The click comes while the ad is still showing, and the release after it ends the show. The
    // click has to be remembered until the close, because no load may start before that.
    sdk->raise([](Listener& l) { l.OnInterstitialClicked(); });
    sdk->script.ReleaseHeld();
    frame();
    frame();
    EXPECT_EQ(sdk->count("LoadInterstitial"), 2);

    ads->m_useInterstitial = false;
    lp->ShowInterstitialAd();
    EXPECT_TRUE(saidLine("Interstitial is not enabled. Show interstitial cancelled"));
}

TEST_F(LevelPlay, RewardedFlowGrantsTheRewardAndLoadsTheNextAtOnce) {
    ads->m_useInterstitial = false;
    // Only the first load is held. The one after the show takes the default answer and is filled
    // without a release.
    sdk->script.Script("Load:Rewarded", ScriptedAnswer::Success().held());
    startSdk();
    lp->ShowRewarded();
    EXPECT_TRUE(saidLine("Rewarded ad not loaded. Show rewarded ad cancelled"));
    sdk->script.ReleaseHeld();
    frame();
    EXPECT_TRUE(lp->IsRewardedAdLoaded());
    lp->ShowRewarded();
    EXPECT_TRUE(saidLine("Rewarded ad is loaded -> Showing rewarded ad..."));
    frame();
    frame();
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(saidLine("[Rewarded.OnAdRewardedEvent]"));
    // Closing forces the next load, inside the 20 s interval; no full-screen gap for rewarded ads.
    EXPECT_EQ(sdk->count("LoadRewarded"), 2);
    // Handles the fill of the second load, so the next show has an ad to use. Only a few frames of
    // 0.016 s have passed since the first close.
    frame();
    lp->ShowRewarded();
    EXPECT_EQ(sdk->count("ShowRewarded"), 2);
    EXPECT_EQ(metric(AdFormat::REWARDED, M::FILL), 2);
}

TEST_F(LevelPlay, BannerWishedBeforeTheStartIsRequestedWhenTheSdkStarts) {
    sdk->script.Script("BannerLoad", ScriptedAnswer::Success().held());
    // The call is refused, but the wish is kept: ShouldShowBanner is true afterwards and the start
    // acts on it.
    lp->ShowBanner(false);
    EXPECT_TRUE(saidLine("Banner ENABLED"));
    EXPECT_TRUE(saidLine("SDK not initialized. Show banner cancelled"));
    EXPECT_TRUE(lp->ShouldShowBanner());
    startSdk();
    ASSERT_EQ(sdk->count("LoadBanner"), 1);
    // The banner takes the scheduler's slot ahead of the interstitial, which is also in use and
    // has to wait for the banner's answer.
    EXPECT_EQ(lp->CurrentRequest(), AdFormat::BANNER);
    lp->ShowBanner(false);
    EXPECT_TRUE(saidLine("Banner already requested (banner system running). Show banner cancelled"));
    sdk->script.ReleaseHeld();
    frame();
    EXPECT_TRUE(lp->IsBannerShowing());
    EXPECT_EQ(bannersShown, 1);
    // The scheduler is free again: the interstitial load follows in the same frame.
    EXPECT_EQ(lp->CurrentRequest(), AdFormat::INTERSTITIAL);

    ads->m_useBanner = false;
    // The running banner is removed first, so the refusal that follows comes from the switched-off
    // setting and not from a banner already requested.
    lp->DestroyBanner();
    lp->ShowBanner(false);
    EXPECT_TRUE(saidLine("Not using banners. Show banner cancelled"));
    EXPECT_FALSE(lp->ShouldShowBanner());
}

TEST_F(LevelPlay, FailedBannerIsRetriedAfterTheIntervalWaitingForAnOutstandingLoad) {
    // With both other formats off, the banner's own timing can be followed until the case switches
    // interstitials on.
    ads->m_useRewarded = false;
    ads->m_useInterstitial = false;
    // Scripts only the first banner load; the retry gets the default answer and is shown.
    sdk->script.Script("BannerLoad", ScriptedAnswer::Failure(606, "No fill"));
    sdk->script.Script("Load:Interstitial", ScriptedAnswer::Success().held());
    startSdk();
    lp->ShowBanner(false);
    const auto first = sdk->lastView();
    frame();
    EXPECT_TRUE(saidLine("[Banner.OnFailedToLoadEvent]: No fill"));
    EXPECT_TRUE(saidLine("Banner temporarily DISABLED"));
    EXPECT_EQ(sdk->liveViews.count(first), 0u);  // the failed view is released
    // Stops 1 s short of the 60 s retry interval.
    frame(59);
    EXPECT_EQ(sdk->count("LoadBanner"), 1);
    // An interstitial load is outstanding when the wait ends: the banner waits for it, in 1 s steps.
    ads->m_useInterstitial = true;
    frame();
    ASSERT_EQ(lp->CurrentRequest(), AdFormat::INTERSTITIAL);
    // Brings the time since the failure to about 60.5 s, so the retry is due, yet LoadBanner stays
    // at 1 because the interstitial load holds the slot.
    frame(1.5f);
    EXPECT_EQ(sdk->count("LoadBanner"), 1);
    sdk->script.ReleaseHeld();
    frame();
    // The slot is free by now, and one whole 1 s step makes sure the waiting banner looks again.
    frame(1.f);
    EXPECT_EQ(sdk->count("LoadBanner"), 2);
    frame();
    EXPECT_TRUE(lp->IsBannerShowing());
    EXPECT_EQ(metric(AdFormat::BANNER, M::REQUEST), 2);
    EXPECT_EQ(metric(AdFormat::BANNER, M::NOFILL), 1);
    EXPECT_EQ(sdk->badBannerDestroys, 0);
}

TEST_F(LevelPlay, DestroyedBannerViewIsReleasedOnceAndItsLateAnswersAreDropped) {
    ads->m_useInterstitial = ads->m_useRewarded = false;
    // The first answer belongs to the view that is destroyed and the second to its replacement;
    // both are held, and one release gives them in this order.
    sdk->script.Script("BannerLoad", ScriptedAnswer::Failure(606, "No fill").held());
    sdk->script.Script("BannerLoad", ScriptedAnswer::Success().held());
    startSdk();
    lp->ShowBanner(false);
    const auto old = sdk->lastView();
    // Destroyed while its load is outstanding: the scheduler must not wait for it for good.
    lp->DestroyBanner();
    EXPECT_FALSE(lp->CurrentRequest().has_value());
    EXPECT_TRUE(saidLine("Banner destroyed"));
    lp->ShowBanner(false);
    // Answers and clicks are matched by view, so the new banner must have a view of its own for
    // the old one's to be told apart.
    ASSERT_NE(old, sdk->lastView());
    // The released view's late failure comes first and is dropped: no retry, no change.
    sdk->script.ReleaseHeld();
    frame();
    EXPECT_FALSE(lp->IsBannerRetryRunning());
    EXPECT_FALSE(saidLine("[Banner.OnFailedToLoadEvent]: No fill"));
    EXPECT_TRUE(lp->IsBannerShowing());
    // A stale click is dropped too.
    said.clear();
    sdk->raise([old](Listener& l) { l.OnBannerClicked(old); });
    frame();
    EXPECT_TRUE(said.empty());

    // Going away releases the live view, once.
    engine::GameObject::Destroy(lp->gameObject());
    // lp points to a destroyed component from here on, so the remaining checks ask only the fake.
    frame();
    EXPECT_TRUE(sdk->liveViews.empty());
    EXPECT_EQ(sdk->badBannerDestroys, 0);
}

TEST_F(LevelPlay, BannerTimeOutFreesTheSchedulerAndRetries) {
    ads->m_useInterstitial = ads->m_useRewarded = false;
    sdk->script.Script("BannerLoad", ScriptedAnswer::Success().held());
    sdk->script.Script("BannerLoad", ScriptedAnswer::Success().never());
    startSdk();
    lp->ShowBanner(false);
    const auto silent = sdk->lastView();
    // The default time-out is kept here, and 61 s is past it. The silent view must be released as
    // well as the scheduler's slot.
    frame(61);
    EXPECT_TRUE(saidLine("Banner request timed out. Waiting for response cancelled"));
    EXPECT_FALSE(lp->CurrentRequest().has_value());
    EXPECT_EQ(sdk->liveViews.count(silent), 0u);
    // A time-out is retried like a failed load, after the 60 s interval.
    frame(61);
    EXPECT_EQ(sdk->count("LoadBanner"), 2);
    sdk->script.ReleaseHeld();  // the first view answers far too late
    frame();
    // The second load is never answered, so a showing banner could only mean that the first view's
    // late success was accepted.
    EXPECT_FALSE(lp->IsBannerShowing());
}

TEST_F(LevelPlay, BannerHeightFollowsSizeAndScreen) {
    struct Case {
        const char* what;
        LevelPlayBannerSize size;
        int height;
        float dpi;
        float dp;
    };
    // A smart banner is 90 high when the screen is taller than 720 times the rounded dpi / 160,
    // else 50. In the last row 400 / 160 = 2.5 rounds to 2, giving 1440, which 1500 exceeds;
    // rounding up to 3 would give 2160 and choose 50.
    const Case cases[] = {
        {"standard", LevelPlayBannerSize::BANNER, 1920, 480, 50},
        {"large", LevelPlayBannerSize::LARGE, 1920, 480, 90},
        {"rectangle", LevelPlayBannerSize::RECTANGLE, 1920, 480, 250},
        {"smart, tall screen", LevelPlayBannerSize::SMART, 2400, 480, 90},    // 2400 > 720 * 3
        {"smart, short screen", LevelPlayBannerSize::SMART, 2160, 480, 50},   // not above 720 * 3
        {"smart, 2.5 rounds to even 2", LevelPlayBannerSize::SMART, 1500, 400, 90},  // 1500 > 1440
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Application::screen().height = c.height;
        engine::Application::screen().dpi = c.dpi;
        ads->m_levelPlayBannerSize = c.size;
        ads->m_useBanner = true;
        // The rows share one fixture and the start is not repeated, so a changed size or screen
        // has to take effect on a back-end that is already initialized.
        lp->Initialize();
        EXPECT_FLOAT_EQ(lp->GetDP(), c.dp);
        // The result is a share of the screen height and uses the unrounded scale: 50 * 3 / 1920 =
        // 0.078125 in the first row, 90 * 2.5 / 1500 = 0.15 in the last.
        EXPECT_FLOAT_EQ(lp->GetBannerHeight(), c.dp * (c.dpi / 160.f) / c.height);
        ads->m_useBanner = false;
        EXPECT_EQ(lp->GetBannerHeight(), 0.f);
    }
}

TEST_F(LevelPlay, ImpressionRecordsPassUnchangedAndPauseReachesTheSdk) {
    std::vector<ImpressionData> got;
    lp->Events().OnImpressionDataReady.Subscribe([&](const ImpressionData& d) { got.push_back(d); });
    startSdk();
    std::thread([this] {
        sdk->raise([](Listener& l) {
            l.OnImpression({"house", "interstitial", "between_levels", 0.0125});
            l.OnImpression({"house", "banner", "", std::nullopt});
        });
    }).join();
    // The records came from another thread and are handed to subscribers in this frame, in the
    // order they were raised.
    frame();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].adNetwork, "house");
    EXPECT_EQ(got[0].adUnit, "interstitial");
    EXPECT_EQ(got[0].placement, "between_levels");
    // A missing revenue would compare as -1 and fail here. In the second record it must stay
    // missing and not turn into 0.
    EXPECT_DOUBLE_EQ(got[0].revenue.value_or(-1), 0.0125);
    EXPECT_FALSE(got[1].revenue.has_value());

    // No frame is run before the check, so both changes must be passed on within the call and not
    // on a later tick.
    engine.SetPaused(true);
    engine.SetPaused(false);
    EXPECT_EQ(sdk->pauses, (std::vector<bool>{true, false}));
}
