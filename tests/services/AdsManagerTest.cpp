// Ad manager: the start-up routine against a scripted back-end (network choice by country and
// recorded hangs, device memory, "AdSettings"), the ad phases on a fake clock, the banner wish and
// its replays, relays, rewards, low memory, and the one-instance rules.
#include <climits>

#include "AdsManagerFixture.h"
#include "FakeAdsSystem.h"
#include "FakeMediationSdk.h"
#include "ServiceTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Prefs.h"
#include "services/ads/AdsManager.h"
#include "services/ads/levelplay/LevelPlayAdsSystem.h"
#include "services/ads/levelplay/LevelPlayBackEnd.h"
#include "services/analytics/FirebaseManager.h"
#include "services/platform/SystemControlCRV.h"
#include "services/sdk/HttpsFetch.h"

using namespace Corvane;
using servicetest::FakeAdsSystem;
using servicetest::ServiceAds;
using servicetest::ServiceFixture;

namespace {

// Runs the ad manager through its start-up and daily use against back-ends that record each call.
// The fixture's start() puts analytics and the manager on one object and ticks until the start-up
// routine ends; tick() then moves played time on by one phase step. Tests read three things: the
// calls counted by the back-end, the sentences and phases sent through static events, and the
// played seconds in the preferences. Inputs such as country, memory and stored seconds must be set
// before start(). Tests that loop over cases destroy the manager after each round, because a
// second live manager removes itself.
constexpr const char* kPlayed = AdsManager::PLAYED_TIME_PPKEY;

}  // namespace

TEST_F(ServiceAds, PhasesFollowPlayedSecondsOnTheFakeClock) {
    struct Case {
        const char* what;
        int stored;
        int memoryMB;
        std::string adSettings;
        AdPhase atStart;
        std::vector<std::pair<int, AdPhase>> after;  // (ticks since start, phase)
    };
    // Each tick adds 10 s. With the default settings a high-end device changes phase at 100, 200
    // and 300 s, and a low-end one stays without ads until 200 s. The limit itself belongs to the
    // next phase: from 150 s, four ticks give 190 and HIGH_CPM, five give 200 and MEDIUM_CPM. In
    // the overflow case 2000000000 + 2000000000 exceeds an int, yet 2100000000 must still fall
    // between the first limit and the second.
    const Case cases[] = {
        {"150 s on a high-end device", 150, 4096, "{}", AdPhase::HIGH_CPM,
         {{4, AdPhase::HIGH_CPM}, {5, AdPhase::MEDIUM_CPM}, {14, AdPhase::MEDIUM_CPM}, {15, AdPhase::NORMAL_CPM}}},
        {"a new low-end install", 0, 1024, "{}", AdPhase::NO_ADS, {{19, AdPhase::NO_ADS}, {20, AdPhase::HIGH_CPM}}},
        {"no time without ads", 0, 4096, R"({"TimeNoAds":0})", AdPhase::HIGH_CPM, {{10, AdPhase::MEDIUM_CPM}}},
        {"a negative time without ads counts as 0", 0, 4096, R"({"TimeNoAds":-40})", AdPhase::HIGH_CPM, {}},
        {"exactly the memory limit is high-end", 0, 2048, "{}", AdPhase::NO_ADS,
         {{9, AdPhase::NO_ADS}, {10, AdPhase::HIGH_CPM}}},
        {"one megabyte less is low-end", 0, 2047, "{}", AdPhase::NO_ADS, {{10, AdPhase::NO_ADS}, {20, AdPhase::HIGH_CPM}}},
        {"a phase of 0 is passed at once", 90, 4096, R"({"TimeHighCPM":0})", AdPhase::NO_ADS,
         {{1, AdPhase::MEDIUM_CPM}}},
        {"lengths whose sum overflows an int", 2100000000, 4096,
         R"({"TimeNoAds":2000000000,"TimeHighCPM":2000000000,"TimeMediumCPM":2000000000})", AdPhase::HIGH_CPM,
         {{1, AdPhase::HIGH_CPM}}},
        {"past every phase", 5000, 4096, "{}", AdPhase::NORMAL_CPM, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh store per case keeps the seconds played in one case out of the next.
        engine::Prefs::SetGlobal(std::make_unique<engine::Prefs>(""));
        engine::Prefs::Global().SetInt(kPlayed, c.stored);
        engine::Application::setSystemMemoryOverride(c.memoryMB);
        start(c.adSettings);
        ASSERT_EQ(ads->CurrentAdPhase(), c.atStart);
        int done = 0;
        for (auto [ticks, phase] : c.after) {
            // The table counts ticks from the start, so only the difference is played: after 5, an
            // entry of 14 means 9 more.
            tick(ticks - done);
            done = ticks;
            EXPECT_EQ(ads->CurrentAdPhase(), phase) << "after " << ticks << " ticks";
        }
        // Played time is stored on every tick, not just at a phase change, so the stored value can
        // be compared after any number of ticks.
        EXPECT_EQ(engine::Prefs::Global().GetInt(kPlayed), c.stored + 10 * done);
        if (ads->CurrentAdPhase() == AdPhase::NORMAL_CPM) {
            tick(3);  // the clock has stopped
            EXPECT_EQ(engine::Prefs::Global().GetInt(kPlayed), c.stored + 10 * done);
        }
        // The manager must be gone before the next start(), or the new one would remove itself as
        // a duplicate.
        engine::GameObject::Destroy(ads->gameObject());
        engine.Tick(0.016f);
        sent.clear();
        phases.clear();
    }
}

TEST_F(ServiceAds, EachAdvanceIsAnnouncedAndSaved) {
    // One tick takes 90 s to 100 s, which ends the time without ads. HIGH_CPM has length 0 and
    // ends at the same moment, so a single tick passes through two phases and must announce both,
    // in order.
    engine::Prefs::Global().SetInt(kPlayed, 90);
    start(R"({"TimeHighCPM":0})");
    EXPECT_TRUE(phases.empty());  // the first phase comes without an event
    tick();
    ASSERT_EQ(phases.size(), 2u);
    EXPECT_EQ(phases[0], AdPhase::HIGH_CPM);
    EXPECT_EQ(phases[1], AdPhase::MEDIUM_CPM);
    EXPECT_TRUE(said("HighCPM phase started"));
    EXPECT_TRUE(said("MediumCPM phase started"));
}

TEST_F(ServiceAds, LowEndDeviceRefusesEverythingWithoutAdsAndRequestsTheWishedBannerWhenAdsBegin) {
    engine::Application::setSystemMemoryOverride(1024);
    start();
    EXPECT_TRUE(ads->IsLowMemoryDevice());
    EXPECT_TRUE(said("Low-end device (Limit: 2GB)"));
    tick(5);
    // The refused call still records the wish for a banner, and that wish is what leads to the
    // request at the end of this test.
    ads->ShowBanner(false);
    ads->ShowInterstitialAd();
    ads->ShowAppOpenAd();
    EXPECT_FALSE(ads->IsInterstitialAdLoaded());
    EXPECT_FALSE(ads->WillInterstitialBeShown());
    EXPECT_FALSE(ads->IsAppOpenAdLoaded());
    // 5 + 14 = 19 ticks are 190 s, one tick short of the low-end limit of 200 s, so nothing may
    // have reached the back-end yet.
    tick(14);
    EXPECT_EQ(fake->count("ShowBanner"), 0);
    EXPECT_EQ(fake->count("ShowInterstitialAd"), 0);
    EXPECT_EQ(fake->count("ShowAppOpenAd"), 0);
    tick();
    EXPECT_EQ(ads->CurrentAdPhase(), AdPhase::HIGH_CPM);
    // The banner is requested once without a new ShowBanner call: the phase change picks up the
    // recorded wish.
    EXPECT_EQ(fake->count("ShowBanner"), 1);
    EXPECT_TRUE(ads->IsInterstitialAdLoaded());
}

TEST_F(ServiceAds, NetworkChoiceByCountryAndRecordedHangs) {
    struct Case {
        const char* what;
        std::string country;
        int hangs;
        int action;
        std::optional<AdNetwork> network;
        bool phases;
        const char* sentence;
    };
    // A recorded hang brings the action into play: 0 carries on, 1 moves to LevelPlay, 2 turns ads
    // off, and an unknown value such as 7 carries on with the choice by country. Without a hang
    // the action is ignored. The country must match RU exactly; lower case or an empty string
    // leads to AdMob. Phases run with AdMob and not with LevelPlay.
    const Case cases[] = {
        {"Spain", "ES", 0, 0, AdNetwork::ADMOB, true, "Country: ES, Region: NON_RUSSIA"},
        {"Russia", "RU", 0, 0, AdNetwork::LEVELPLAY, false, "Country: RU, Region: RUSSIA"},
        {"lower-case ru is not Russia", "ru", 0, 0, AdNetwork::ADMOB, true, "Country: ru, Region: NON_RUSSIA"},
        {"unknown country", "", 0, 0, AdNetwork::ADMOB, true, "Country: UNKNOWN, Region: NON_RUSSIA"},
        {"hang, carry on", "ES", 1, 0, AdNetwork::ADMOB, true, "User experienced ANRs before, but Ads will continue normally"},
        {"hang, move to LevelPlay", "ES", 1, 1, AdNetwork::LEVELPLAY, false,
         "User experienced ANRs before, Ads will be served by LevelPlay"},
        {"hang, no ads", "ES", 2, 2, std::nullopt, false, "User experienced ANRs before, Ads will be disabled"},
        {"hang with an unknown action", "RU", 1, 7, AdNetwork::LEVELPLAY, false,
         "User experienced ANRs before, but Ads will continue normally"},
        {"no hang, the action is not used", "ES", 0, 2, AdNetwork::ADMOB, true, "Country: ES, Region: NON_RUSSIA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Prefs::SetGlobal(std::make_unique<engine::Prefs>(""));
        engine::Prefs::Global().SetInt(SystemControlCRV::PP_ANR_AMOUNT, c.hangs);
        engine::Application::setLocaleCountryOverride(c.country);
        // Cleared so that the null check below cannot pass on the pointer left by the previous
        // round.
        fake = nullptr;
        std::vector<std::optional<AdNetwork>> selected;
        // Subscribed before start(), because the choice is announced while the start-up routine
        // runs.
        auto sub = AdsManager::OnAdNetworkSelected.Subscribe([&](std::optional<AdNetwork> n) { selected.push_back(n); });
        start(R"({"ActionWithANR":)" + std::to_string(c.action) + "}");
        AdsManager::OnAdNetworkSelected.Unsubscribe(sub);
        EXPECT_TRUE(said(c.sentence));
        // True even when ads are disabled: it says that the decision has been made, not that a
        // network was picked. The event is likewise raised once with an empty value.
        EXPECT_TRUE(ads->IsAdNetworkSelected());
        EXPECT_EQ(ads->GetSelectedAdNetwork(), c.network);
        ASSERT_EQ(selected.size(), 1u);
        EXPECT_EQ(selected[0], c.network);
        EXPECT_EQ(ads->CurrentAdPhase().has_value(), c.phases);
        if (!c.network) {
            EXPECT_TRUE(said("AdsSystem could not be created, Ads will not be shown this session"));
            EXPECT_FALSE(ads->IsUsingAdFormat(AdFormat::BANNER));
        } else {
            ASSERT_NE(fake, nullptr);
            EXPECT_EQ(fake->count("Initialize"), 1);
        }
        if (!c.phases && c.network) {
            // Every gate is open and played seconds stand still.
            ads->ShowBanner(true);
            EXPECT_EQ(fake->count("ShowBanner"), 1);  // LevelPlay never gets a collapsible banner
            tick(3);
            EXPECT_EQ(engine::Prefs::Global().GetInt(kPlayed), 0);
        }
        engine::GameObject::Destroy(ads->gameObject());
        engine.Tick(0.016f);
        sent.clear();
    }
}

TEST_F(ServiceAds, AdSettingsRead) {
    struct Case {
        const char* what;
        std::string adSettings;
        bool fromRemote;
        RemoteConfigStructure expected;
    };
    RemoteConfigStructure defaults;
    RemoteConfigStructure partly = defaults;
    // The two negative phase lengths are raised to 0, while the pause between full-screen ads and
    // the action keep their negative values as read.
    partly.TimeNoAds = 0;
    partly.LowEndTimeHighCPM = 0;
    partly.TimeBetweenFullScreenAds = -3.5f;
    partly.ActionWithANR = -1;
    // An empty string leaves the "AdSettings" key out of the remote document altogether. A list is
    // valid JSON but not an object, so it is turned down like garbage and the defaults stay whole.
    const Case cases[] = {
        {"absent", "", false, defaults},
        {"garbage", "not json {", false, defaults},
        {"a list", "[1,2]", false, defaults},
        {"negatives", R"({"TimeNoAds":-10,"LowEndTimeHighCPM":-1,"TimeBetweenFullScreenAds":-3.5,"ActionWithANR":-1})",
         true, partly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(c.adSettings);
        EXPECT_EQ(ads->AdsInfoFromRemote(), c.fromRemote);
        // The two spaces in the first sentence are part of the text and must match exactly.
        EXPECT_TRUE(said(c.fromRemote ? "AdsInfo  retrieved from RemoteConfig" : "AdsInfo NOT retrieved from RemoteConfig"));
        const RemoteConfigStructure& got = ads->AdsInfo();
        EXPECT_EQ(got.TimeNoAds, c.expected.TimeNoAds);
        EXPECT_EQ(got.LowEndTimeHighCPM, c.expected.LowEndTimeHighCPM);
        EXPECT_EQ(got.TimeBetweenFullScreenAds, c.expected.TimeBetweenFullScreenAds);
        EXPECT_EQ(got.ActionWithANR, c.expected.ActionWithANR);
        EXPECT_EQ(ads->TimeBetweenFullScreenAdShow(), c.expected.TimeBetweenFullScreenAds);
        engine::GameObject::Destroy(ads->gameObject());
        engine.Tick(0.016f);
        sent.clear();
    }
}

TEST_F(ServiceAds, BannerWishBeforeTheBackEndIsReplayedOnceTheSdkHasStarted) {
    struct Case {
        const char* what;
        FakeAdsSystem::Start mode;
        bool hideMeanwhile;
        int expectedRequests;
    };
    const Case cases[] = {
        {"slow start", FakeAdsSystem::Start::AfterFrames, false, 1},
        {"start answered on another thread", FakeAdsSystem::Start::FromOtherThread, false, 1},
        {"hidden before the start", FakeAdsSystem::Start::AfterFrames, true, 0},
        {"a start that never answers", FakeAdsSystem::Start::Never, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Prefs::SetGlobal(std::make_unique<engine::Prefs>(""));
        engine::Prefs::Global().SetInt(kPlayed, 1000);  // past the phase without ads
        startMode = c.mode;
        // The helper start() is not used here, because the manager has to exist for a while
        // without the analytics object it waits for.
        remoteAdSettings("{}");
        auto* go = engine::GameObject::Create("Services");
        ads = go->AddComponent<AdsManager>();
        ads->ShowBanner(false);  // long before the analytics object exists
        EXPECT_EQ(ads->CurrentBanner(), BannerType::NORMAL);
        for (int i = 0; i < 5; ++i) engine.Tick(0.5f);  // polls without analytics: nothing breaks
        go->AddComponent<FirebaseManager>();
        if (c.hideMeanwhile) ads->HideBanner();
        // The start-up routine ends without waiting for the SDK's answer, so this holds even for
        // the start that never answers.
        ASSERT_TRUE(tickUntil([this] { return ads->StartUpFinished(); }, 0.5f));
        ASSERT_NE(fake, nullptr);
        EXPECT_EQ(fake->count("ShowBanner"), 0);  // the SDK has not started yet
        bool relayed = false;
        // The subscription is in place before the frames in which the scripted answer arrives.
        auto sub = AdsManager::OnSDKInitialized.Subscribe([&] { relayed = true; });
        for (int i = 0; i < 10; ++i) engine.Tick(0.016f);
        if (c.mode == FakeAdsSystem::Start::FromOtherThread) {
            // Joining makes sure that the other thread has answered; the tick after it lets the
            // main thread take the answer over.
            fake->joinWorker();
            engine.Tick(0.016f);
            EXPECT_TRUE(fake->initializedOnMainThread);
        }
        AdsManager::OnSDKInitialized.Unsubscribe(sub);
        EXPECT_EQ(relayed, c.mode != FakeAdsSystem::Start::Never);
        // The wish is looked up when the SDK reports its start, not when it was made: hiding in
        // between leaves nothing to request.
        EXPECT_EQ(fake->count("ShowBanner"), c.expectedRequests);
        EXPECT_EQ(ads->IsSDKInitialized(), c.mode != FakeAdsSystem::Start::Never);
        engine::GameObject::Destroy(go);
        engine.Tick(0.016f);
    }
}

TEST_F(ServiceAds, BannerResetAsksAgainUnderTheNewTier) {
    // At 150 s the phase is HIGH_CPM, so the five ticks below reach 200 s and the change to
    // MEDIUM_CPM.
    engine::Prefs::Global().SetInt(kPlayed, 150);
    start();
    ads->ShowBanner(true);
    EXPECT_EQ(fake->count("ShowBanner(collapsible)"), 1);
    fake->bannerShowing = false;  // asked for, never came up
    tick(5);                      // MEDIUM_CPM: reset
    EXPECT_EQ(fake->count("DestroyBanner"), 1);
    ads->ShowBanner(true);  // only recorded while the reset runs
    EXPECT_EQ(fake->count("ShowBanner(collapsible)"), 1);
    // The reset spans two steps: the banner is destroyed at the phase change and requested again a
    // tick later. The ShowBanner call in between adds no request of its own, so the count goes
    // from 1 to 2, not 3.
    tick();
    EXPECT_EQ(fake->count("ShowBanner(collapsible)"), 2);

    // A banner hidden during a reset does not come back.
    fake->bannerShowing = false;
    // The clock stands at 210 s after the last tick, so nine more ticks make 300 s.
    tick(9);  // NORMAL_CPM at 300 s
    EXPECT_EQ(ads->CurrentAdPhase(), AdPhase::NORMAL_CPM);
    EXPECT_EQ(fake->count("DestroyBanner"), 2);
    ads->HideBanner();
    // Played time has stopped by now, but the frame still runs, and it is where the reset would
    // have asked for the banner again.
    tick();
    EXPECT_EQ(fake->count("ShowBanner(collapsible)"), 2);
}

TEST_F(ServiceAds, RewardGoesToTheStoredCallbackUntilAPlainShowClearsIt) {
    start();
    int events = 0, callbacks = 0;
    auto sub = AdsManager::OnRewardEarned.Subscribe([&] { ++events; });
    ads->ShowRewarded([&] { ++callbacks; });
    fake->grantReward();
    fake->grantReward();  // stays stored
    // While a callback is stored, it takes each reward in place of the OnRewardEarned event, so a
    // reward is not handed out twice.
    EXPECT_EQ(callbacks, 2);
    EXPECT_EQ(events, 0);
    // A show without a callback drops the stored one; otherwise this reward would go to the caller
    // of the earlier show.
    ads->ShowRewarded();
    fake->grantReward();
    EXPECT_EQ(callbacks, 2);
    EXPECT_EQ(events, 1);
    AdsManager::OnRewardEarned.Unsubscribe(sub);
    EXPECT_EQ(fake->count("ShowRewarded"), 2);
}

TEST_F(ServiceAds, BannerHeightDoesNotDependOnTheBannerShowing) {
    EXPECT_EQ(engine::GameObject::Create("Bare")->AddComponent<AdsManager>()->GetBannerHeight(), 0.f);
    // The bare manager is still the one instance and has to go before start() creates another. It
    // is reached through Instance() because no pointer was kept.
    engine::GameObject::Destroy(AdsManager::Instance()->gameObject());
    engine.Tick(0.016f);
    for (const char* country : {"ES", "RU"}) {
        SCOPED_TRACE(country);
        engine::Application::setLocaleCountryOverride(country);
        // 1000 s lies past the time without ads, so with ES the banner can come up at once. With
        // RU there are no phases to wait for.
        engine::Prefs::Global().SetInt(kPlayed, 1000);
        start();
        // Read before any banner is requested, so a layout can reserve the space early and does
        // not jump when the banner appears.
        const float hidden = ads->GetBannerHeight();
        ads->ShowBanner(false);
        EXPECT_TRUE(ads->IsBannerShowing());
        EXPECT_EQ(ads->GetBannerHeight(), hidden);
        EXPECT_GT(hidden, 0.f);
        engine::GameObject::Destroy(ads->gameObject());
        engine.Tick(0.016f);
    }
}

TEST_F(ServiceAds, RelaysAndTheAppPausedMark) {
    engine::Prefs::Global().SetInt(kPlayed, 1000);
    start();
    int loaded = 0, paid = 0;
    std::vector<std::string> logs;
    auto s1 = AdsManager::OnInterstitialLoaded.Subscribe([&] { ++loaded; });
    auto s2 = AdsManager::OnPaidEvent_Admob.Subscribe([&](const AdValue& v, const std::string&) { paid += v.valueMicros; });
    // The back-end raises events on its own object and the manager passes them on through its
    // static ones, so the subscribers above need not know which back-end is running.
    fake->events.OnInterstitialLoaded.Invoke();
    fake->events.OnPaidEvent.Invoke({1500, "EUR"}, "adapter");
    fake->events.OnLogSent.Invoke("Interstitial loaded", AdLogContext::INTERSTITIAL);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(paid, 1500);
    EXPECT_TRUE(said("Interstitial loaded"));
    EXPECT_EQ(countLogs("Interstitial loaded"), 0);  // back-end sentences go to the ad log only
    ads->SetAppPausedInternally();
    EXPECT_EQ(fake->count("SetAppPausedInternally"), 1);

    // Disabled, the manager no longer relays.
    ads->setEnabled(false);
    fake->events.OnInterstitialLoaded.Invoke();
    EXPECT_EQ(loaded, 1);
    AdsManager::OnInterstitialLoaded.Unsubscribe(s1);
    AdsManager::OnPaidEvent_Admob.Unsubscribe(s2);
}

TEST_F(ServiceAds, EmergencyStopAndTheSwitchToLevelPlay) {
    engine::Prefs::Global().SetInt(kPlayed, 150);
    start();
    ads->ShowBanner(false);
    // The stop drops the wish as well as the banner, so no later phase change or reset has
    // anything to bring back.
    ads->EmergencyStopShowingAds();
    EXPECT_EQ(ads->CurrentBanner(), BannerType::NONE);
    EXPECT_EQ(fake->count("DestroyBanner"), 1);
    for (AdFormat f : {AdFormat::BANNER, AdFormat::INTERSTITIAL, AdFormat::REWARDED, AdFormat::REWARDED_INTERSTITIAL,
                       AdFormat::APP_OPEN_AD})
        EXPECT_FALSE(ads->IsUsingAdFormat(f));

    // Creating the next back-end overwrites fake, so the old pointer is kept here for the checks
    // that follow.
    FakeAdsSystem* admob = fake;
    ads->StartRoutine(ads->StopAdmobAndInitLevelPlay());
    // The routine runs up to its first wait inside StartRoutine, so the shutdown is visible before
    // any tick. After the tick below, the old pointer is compared but no longer followed.
    EXPECT_EQ(admob->count("ShutDown"), 1);
    engine.Tick(0.016f);
    ASSERT_NE(fake, admob);
    EXPECT_EQ(ads->GetSelectedAdNetwork(), AdNetwork::LEVELPLAY);
    EXPECT_EQ(fake->count("Initialize"), 1);
    const int stored = engine::Prefs::Global().GetInt(kPlayed);
    tick(3);
    EXPECT_EQ(engine::Prefs::Global().GetInt(kPlayed), stored);  // the clock has stopped
    EXPECT_EQ(ads->CurrentAdPhase(), AdPhase::HIGH_CPM);          // and the phase kept its value
}

TEST_F(ServiceAds, LowMemoryIsReportedOncePerRunWithTheMemoryRoundedHalfToEven) {
    FirebaseManager::SetDataDir(dataDir);
    struct Case {
        int mb;
        const char* gb;
    };
    // Divided by 1024, the cases are 2.5, 3.5 and about 3.9 GB. Halves go to the even neighbour,
    // which gives 2 and 4, where ordinary rounding would turn 2.5 into 3.
    for (Case c : {Case{2560, "2"}, Case{3584, "4"}, Case{4000, "4"}}) {
        engine::Application::setSystemMemoryOverride(c.mb);
        // The event log is a file that outlives the manager, so it is removed to count only this
        // round's events.
        std::filesystem::remove(FirebaseManager::EventLogFile());
        start();
        // Two triggers follow each other, one by hand and one from the engine, and together they
        // may log one event. A new manager in the next round may report again.
        ads->ForceLowMemoryEvent();
        engine.NotifyLowMemory();
        auto lines = FirebaseManager::ReadEventLog();
        int lowMemory = 0;
        for (auto& l : lines)
            if (l["event"] == "low_memory") {
                ++lowMemory;
                EXPECT_EQ(l["params"]["memory"], c.gb) << c.mb;
                EXPECT_EQ(l["params"]["action"], "none");
                // "action" would come first in alphabetical order, so this holds only while
                // parameters keep the order in which they were added.
                EXPECT_EQ(l["params"].begin().key(), "memory");
            }
        EXPECT_EQ(lowMemory, 1) << c.mb;
        engine::GameObject::Destroy(ads->gameObject());
        engine.Tick(0.016f);
    }
}

TEST_F(ServiceAds, WithoutRemoteValuesNoBackEndIsEverCreated) {
    mentis::AppSettings s;
    // This source uses plain http, unlike the https address in the fixture, and no remote values
    // arrive. Without them the start-up routine does not reach the choice of a network.
    s.setSection("remoteConfig", {{"source", "http://config.example.test/refused.json"}});
    mentis::AppSettings::Set(s);
    auto* go = engine::GameObject::Create("Services");
    go->AddComponent<FirebaseManager>();
    ads = go->AddComponent<AdsManager>();
    // 20 ticks of 0.5 s give the routine 10 s, so the checks do not pass merely because it had no
    // time to run.
    for (int i = 0; i < 20; ++i) engine.Tick(0.5f);
    EXPECT_FALSE(ads->IsAdNetworkSelected());
    EXPECT_EQ(fake, nullptr);
    // With no back-end behind them, these calls have to return quietly, and the getters below
    // answer with zero, false or an empty value.
    ads->ShowBanner(false);
    ads->ShowInterstitialAd();
    ads->ShowRewarded();
    EXPECT_EQ(ads->GetBannerHeight(), 0.f);
    EXPECT_FALSE(ads->IsSDKInitialized());
    EXPECT_EQ(ads->CurrentAdPhase(), std::nullopt);
    EXPECT_TRUE(said("Banner not shown: no ad network chosen yet. Show banner cancelled, the wanted banner is kept"));
}

TEST_F(ServiceAds, SecondManagerRemovesItselfAndTheFirstOutlivesSceneLoads) {
    engine.RegisterScene("A", [] { engine::GameObject::Create("AdsInScene")->AddComponent<AdsManager>(); });
    engine.RegisterScene("B", [] {});
    engine.LoadSceneNow("A");
    AdsManager* first = AdsManager::Instance();
    ASSERT_NE(first, nullptr);

    auto* other = engine::GameObject::Create("Other");
    other->AddComponent<AdsManager>();
    // Only the duplicate component goes, at once and without a tick; the object that carried it is
    // kept.
    EXPECT_EQ(other->GetComponent<AdsManager>(), nullptr);
    EXPECT_FALSE(other->destroyed());

    engine.LoadSceneNow("B");
    engine.Tick(0.016f);
    // The first manager was created inside scene A, yet it survives the load of B as the same
    // instance.
    EXPECT_EQ(AdsManager::Instance(), first);
    EXPECT_FALSE(first->destroyed());

    engine::GameObject::Destroy(first->gameObject());
    // The instance is cleared by Destroy itself, before any tick, so a new manager can take its
    // place right away.
    EXPECT_EQ(AdsManager::Instance(), nullptr);
}

TEST_F(ServiceAds, WantedBannerIsRecordedAndEveryRefusalSaysWhy) {
    struct Step {
        const char* what;
        std::function<void(AdsManager&)> call;
        BannerType wanted;
        const char* sentence;
        AdLogContext context;
    };
    const char* kept = "Banner not shown: no ad network chosen yet. Show banner cancelled, the wanted banner is kept";
    // The steps share one manager and build on each other: the wish left by one is the starting
    // point of the next. That is why the interstitial step expects COLLAPSIBLE and the rewarded
    // step expects NONE, the state left by destroy.
    const Step steps[] = {
        {"show normal", [](AdsManager& a) { a.ShowBanner(false); }, BannerType::NORMAL, kept, AdLogContext::BANNER},
        {"show collapsible", [](AdsManager& a) { a.ShowBanner(true); }, BannerType::COLLAPSIBLE, kept,
         AdLogContext::BANNER},
        {"interstitial keeps the wish", [](AdsManager& a) { a.ShowInterstitialAd(); }, BannerType::COLLAPSIBLE,
         "Interstitial not shown: no ad network chosen yet. Show interstitial cancelled", AdLogContext::INTERSTITIAL},
        {"hide", [](AdsManager& a) { a.HideBanner(); }, BannerType::NONE,
         "Banner not hidden: no ad network chosen yet. Hide banner cancelled", AdLogContext::BANNER},
        {"show again", [](AdsManager& a) { a.ShowBanner(false); }, BannerType::NORMAL, kept, AdLogContext::BANNER},
        {"destroy", [](AdsManager& a) { a.DestroyBanner(); }, BannerType::NONE,
         "Banner not destroyed: no ad network chosen yet. Destroy banner cancelled", AdLogContext::BANNER},
        {"rewarded", [](AdsManager& a) { a.ShowRewarded(); }, BannerType::NONE,
         "Rewarded ad not shown: no ad network chosen yet. Show rewarded cancelled", AdLogContext::REWARDED},
    };
    // There is no analytics object and no tick, so no network can be chosen while the steps run.
    auto* manager = engine::GameObject::Create("Ads")->AddComponent<AdsManager>();
    EXPECT_EQ(manager->CurrentAdPhase(), std::nullopt);
    for (const Step& s : steps) {
        // Both records are emptied before each call, so the counts of exactly one below belong to
        // this step alone.
        sent.clear();
        clearLogs();
        s.call(*manager);
        EXPECT_EQ(manager->CurrentBanner(), s.wanted) << s.what;
        ASSERT_EQ(sent.size(), 1u) << s.what;
        EXPECT_EQ(sent[0].first, s.sentence) << s.what;
        EXPECT_EQ(sent[0].second, s.context) << s.what;
        EXPECT_EQ(countLogs(s.sentence), 1) << s.what;  // and on the console
    }
}

TEST_F(ServiceAds, RussiaRunsTheLevelPlayBackEndOverItsSdkWithTheKeyTrimmedAndNeverLogged) {
    auto sdk = std::make_shared<servicetest::FakeMediationSdk>();
    // Takes the place of the fixture's scripted back-end for LevelPlay, so the real back-end runs
    // here on top of a fake SDK.
    RegisterLevelPlayBackEnd(sdk);
    engine::Application::setLocaleCountryOverride("RU");
    // Must be set before start(), which copies this section into the settings. The key is padded
    // with spaces and a tab that must be gone when it reaches the SDK.
    adsSection = {{"useBanner", true}, {"useInterstitial", true}, {"levelPlayAppKeyAndroid", "  lp-key-7f3a9c \t"}};
    std::vector<ImpressionData> paid;
    auto paidSub = AdsManager::OnPaidEvent_LevelPlay.Subscribe([&](const ImpressionData& d) { paid.push_back(d); });
    // The answer to the SDK start is held back, so start() returns with a back-end in place but no
    // SDK ready.
    sdk->script.Script("Start", servicetest::ScriptedAnswer::Success().held());
    start();
    auto* lp = ads->gameObject()->GetComponent<LevelPlayAdsSystem>();
    ASSERT_NE(lp, nullptr);
    EXPECT_EQ(ads->GetSelectedAdNetwork(), AdNetwork::LEVELPLAY);
    EXPECT_FALSE(ads->CurrentAdPhase().has_value());
    EXPECT_EQ(sdk->appKey, "lp-key-7f3a9c");

    // A banner wished before the SDK is up comes with the start; impressions reach the manager.
    ads->ShowBanner(true);
    sdk->script.ReleaseHeld();
    // The released answer takes effect in this tick, which also sends the one banner load for the
    // wish recorded above.
    engine.Tick(0.016f);
    ASSERT_TRUE(ads->IsSDKInitialized());
    ASSERT_EQ(sdk->count("LoadBanner"), 1);
    // The callback is raised on the SDK's side; the manager's event and the showing state are
    // checked after the next tick.
    sdk->raise([](sdk::levelplay::MediationListener& l) { l.OnImpression({"house", "banner", "menu", 0.001}); });
    engine.Tick(0.016f);
    EXPECT_TRUE(ads->IsBannerShowing());
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0].placement, "menu");

    // The hub destroys the banner before a scene load: no view is left, none destroyed twice,
    // and the back-end lives on with the manager.
    engine.RegisterScene("Next", [] {});
    ads->DestroyBanner();
    engine.LoadSceneNow("Next");
    engine.Tick(0.016f);
    EXPECT_TRUE(sdk->liveViews.empty());
    EXPECT_EQ(sdk->badBannerDestroys, 0);
    EXPECT_EQ(ads->gameObject()->GetComponent<LevelPlayAdsSystem>(), lp);
    // After the destroy and the scene load, a new wish leads to a second load, so the back-end is
    // still usable.
    ads->ShowBanner(false);
    EXPECT_EQ(sdk->count("LoadBanner"), 2);

    AdsManager::OnPaidEvent_LevelPlay.Unsubscribe(paidSub);
    // The search uses just the start of the key, so a shortened or untrimmed copy would be found
    // too, both in the ad log and on the console.
    for (auto& [text, ctx] : sent) EXPECT_EQ(text.find("lp-key"), std::string::npos) << text;
    EXPECT_EQ(countLogs("lp-key"), 0);
}
