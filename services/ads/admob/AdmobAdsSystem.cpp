// Start, the per-frame load scheduler and the four full-screen loads of the AdMob back-end.
#include "services/ads/admob/AdmobAdsSystem.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "services/ads/AdsManager.h"
#include "services/ads/admob/AdmobCallbacks.h"
#include "services/ads/admob/AdmobTexts.h"
#include "services/consent/MediatedNetworksUserConsent.h"

namespace Corvane {

// Copies the base and the SDK pointer only; loaded ads and pending loads stay with the source
// object.
AdmobAdsSystem::AdmobAdsSystem(const AdmobAdsSystem& other) : Behaviour(other), m_sdk(other.m_sdk) {}

AdmobAdsSystem::~AdmobAdsSystem() = default;

void AdmobAdsSystem::OnDestroy() {
    // Answers still on their way find the token expired and are dropped with what they carry.
    m_alive.reset();
    m_bannerAd.reset();
    for (auto& slot : m_slots) slot.ad.reset();
}

AdsManager* AdmobAdsSystem::Manager() const { return AdsManager::Instance(); }

double AdmobAdsSystem::Now() { return engine::Time::timeAsDouble(); }

void AdmobAdsSystem::Log(const std::string& text, AdLogContext context) { m_events.OnLogSent.Invoke(text, context); }

// Without a manager or a current phase, an empty text is logged.
void AdmobAdsSystem::LogPhase(AdLogContext context) {
    const AdsManager* m = Manager();
    const auto phase = m ? m->CurrentAdPhase() : std::nullopt;
    Log(phase ? ToString(*phase) : "", context);
}

void AdmobAdsSystem::AddMetric(AdFormat format, Metrics::AdMetric metric) {
    Metrics& m = m_metrics[static_cast<int>(format)];
    m.AddMetric(metric);
    // The counts are read back after the add, because balancing may have raised the requests as
    // well.
    m_events.OnMetricsUpdated.Invoke(format, m.GetValue(Metrics::AdMetric::REQUEST),
                                     m.GetValue(Metrics::AdMetric::FILL), m.GetValue(Metrics::AdMetric::NOFILL));
}

bool AdmobAdsSystem::IsUsingAdFormat(AdFormat adFormat) const {
    const AdsManager* m = Manager();
    return m && m->IsUsingAdFormat(adFormat);
}

// Least number of seconds between two load requests of a format. It is read from the manager on
// each call, so a changed setting counts from the next check; without a manager there is no gap.
double AdmobAdsSystem::RequestInterval(AdFormat format) const {
    const AdsManager* m = Manager();
    if (!m) return 0;
    switch (format) {
        case AdFormat::BANNER: return m->TimeBetweenBannerAdRequests();
        case AdFormat::INTERSTITIAL: return m->TimeBetweenInterAdRequests();
        case AdFormat::REWARDED: return m->TimeBetweenRewardedAdRequests();
        case AdFormat::REWARDED_INTERSTITIAL: return m->TimeBetweenRewardedInterstitialAdRequests();
        case AdFormat::APP_OPEN_AD: return m->TimeBetweenAppOpenAdRequests();
    }
    return 0;
}

const std::string& AdmobAdsSystem::UnitIdByTier(const PhasesAdId& ids) const {
    const AdsManager* m = Manager();
    const auto phase = m ? m->CurrentAdPhase() : std::nullopt;
    if (phase == AdPhase::HIGH_CPM) return ids.m_highCPM;
    if (phase == AdPhase::MEDIUM_CPM) return ids.m_mediumCPM;
    // NO_ADS and a missing phase both end up at the normal tier.
    return ids.m_normalCPM;
}

// The first slot belongs to the format numbered 1. Banners have no slot, and a format numbered 0
// would index -1, so it must not be passed in.
AdmobAdsSystem::FullScreenSlot& AdmobAdsSystem::Slot(AdFormat format) {
    return m_slots[static_cast<int>(format) - 1];
}
const AdmobAdsSystem::FullScreenSlot& AdmobAdsSystem::Slot(AdFormat format) const {
    return m_slots[static_cast<int>(format) - 1];
}

// A held ad can still refuse to show; the scheduler then treats the slot as empty and loads a new
// one.
bool AdmobAdsSystem::CanShow(const FullScreenSlot& slot) const { return slot.ad && slot.ad->CanShow(); }

sdk::admob::LoadRequest AdmobAdsSystem::RequestBuilder(bool collapsibleBanner) const {
    sdk::admob::LoadRequest request;
    const AdsManager* m = Manager();
    // npa=1 is AdMob's request extra for non-personalized ads.
    if (m && m->TagForChildDirectedTreatment()) request.extras["npa"] = "1";
    if (collapsibleBanner && m) {
        switch (m->AdmobBannerPosition()) {
            case BannerPosition::BOTTOM: request.extras["collapsible"] = "bottom"; break;
            case BannerPosition::TOP: request.extras["collapsible"] = "top"; break;
        }
    }
    return request;
}

// --- start ---

void AdmobAdsSystem::Initialize() {
    // The SDK starts only once the consent question is settled: the chain starts it.
    UpdateConsentInfo();
}

void AdmobAdsSystem::InitAdsSystem() {
    const AdsManager* m = Manager();
    // m_initStarted is set only once the manager and the SDK are both present, so a call that came
    // too early can be repeated, while a second full run is ruled out.
    if (!m || !m_sdk || m_initStarted) return;
    m_initStarted = true;

    // Dated one whole gap before time zero, as if the last full-screen ad were already that long
    // ago.
    m_lastTimeFullScreenAdShown = -m->TimeBetweenFullScreenAdShow();
    // Also dated back, so each format is due at the first check after time zero: with an interval
    // of 10 s, 0.5 - (-10) = 10.5, which is above 10.
    for (auto& slot : m_slots) slot.lastRequested = -RequestInterval(slot.format);

    m_sdk->SetPauseAppWhileAdShows(true);

    if (m->TestAds()) {
        const std::string banner = m_sdk->TestBannerUnitId();
        const std::string inter = m_sdk->TestUnitId(sdk::admob::FullScreenFormat::Interstitial);
        // All three tiers share one test unit, so the ad phase makes no difference here.
        m_bannerID = {banner, banner, banner};
        m_interstitialID = {inter, inter, inter};
        m_rewardedID = m_sdk->TestUnitId(sdk::admob::FullScreenFormat::Rewarded);
        m_rewardedInterstitialID = m_sdk->TestUnitId(sdk::admob::FullScreenFormat::RewardedInterstitial);
        m_appOpenAdID = m_sdk->TestUnitId(sdk::admob::FullScreenFormat::AppOpen);
    } else {
        // The manager has trimmed them already.
        m_bannerID = m->AdmobBannerID();
        m_interstitialID = m->AdmobInterstitialID();
        m_rewardedID = m->AdmobRewardedID();
        m_rewardedInterstitialID = m->AdmobRewardedInterstitialID();
        m_appOpenAdID = m->AdmobAppOpenAdID();
    }

    // Gives listeners a known starting point: every format, the banner included, is reported as
    // not loaded.
    for (int f = 0; f <= static_cast<int>(AdFormat::APP_OPEN_AD); ++f)
        m_events.OnAdStateChanged.Invoke(static_cast<AdFormat>(f), false);

    if (m_isSDKInitialized) return;
    Log(admobtext::kSdkStarting, AdLogContext::GENERAL);
    m_sdk->SetRequestSettings({m->TagForChildDirectedTreatment()});
    // The mediated networks get their consent settings before the SDK starts them.
    MediatedNetworksUserConsent::SetConsent(m->TagForChildDirectedTreatment());
    // The callback carries m_alive, so a start that completes after this object is destroyed is
    // dropped.
    m_sdk->Start(admobcb::OnMain<const sdk::admob::StartReport&>(m_alive, 
        [this](const sdk::admob::StartReport&) { HandleInitCompleteAction(); }));
}

void AdmobAdsSystem::HandleInitCompleteAction() {
    if (m_isSDKInitialized) return;  // a start reported twice
    Log(std::string(admobtext::kSdkStarted) + m_sdk->VersionString(), AdLogContext::GENERAL);
    m_isSDKInitialized = true;
    // Serves a banner wish recorded before the start completed. The flag is already set, so code
    // called from here sees a started SDK, and the banner is asked for before listeners hear of
    // the start.
    if (m_currentBanner != BannerType::NONE) ShowBanner(m_currentBanner == BannerType::COLLAPSIBLE);
    m_events.OnSDKInitialized.Invoke();
}

// --- scheduler ---

void AdmobAdsSystem::Update() {
    // Time-outs go first, so a load given up now frees m_currentRequest for the scheduler in the
    // same frame.
    CheckLoadTimeOuts();
    RunScheduler();
}

void AdmobAdsSystem::RunScheduler() {
    // No new load starts while m_currentRequest names one that is still awaited.
    if (!m_isSDKInitialized || m_currentRequest) return;
    const AdsManager* m = Manager();
    if (!m) return;
    const double now = Now();
    // m_currentRequest is tested again for each format because an earlier one in this pass may
    // just have started a load. The order below is therefore the priority. A slot that is showing
    // is skipped, since a request releases the ad it holds.
    auto due = [&](const FullScreenSlot& slot) {
        return IsUsingAdFormat(slot.format) && now - slot.lastRequested > RequestInterval(slot.format) &&
               !m_currentRequest && !slot.showing && !slot.onScreen;
    };
    // The NO_ADS phase holds back only interstitial and app-open loads; the rewarded formats below
    // go on loading. A missing phase also differs from NO_ADS, so it holds nothing back.
    if (m->CurrentAdPhase() != AdPhase::NO_ADS) {
        const FullScreenSlot& inter = Slot(AdFormat::INTERSTITIAL);
        if (due(inter) && !CanShow(inter)) RequestInterstitial();
        const FullScreenSlot& open = Slot(AdFormat::APP_OPEN_AD);
        if (due(open) && !IsAppOpenAdLoaded() && !m_appOpenShowing) RequestAppOpenAd();
    }
    const FullScreenSlot& rewarded = Slot(AdFormat::REWARDED);
    if (due(rewarded) && !CanShow(rewarded)) RequestRewardedAd();
    const FullScreenSlot& ri = Slot(AdFormat::REWARDED_INTERSTITIAL);
    if (due(ri) && !CanShow(ri)) RequestRewardedInterstitialAd();
}

void AdmobAdsSystem::CheckLoadTimeOuts() {
    const double now = Now();
    for (auto& slot : m_slots) {
        // A tag of 0 means that no load is awaited. A load exactly kLoadTimeoutSeconds old is
        // still given its chance.
        if (!slot.awaitedLoad || now - slot.loadStartedAt <= kLoadTimeoutSeconds) continue;
        slot.awaitedLoad = 0;  // an answer that still comes is dropped
        // The mark is cleared only when it names this format, so another format's pending load
        // keeps its own.
        if (m_currentRequest == slot.format) m_currentRequest.reset();
        const AdLogContext ctx = admobtext::ContextOf(slot.format);
        Log(admobtext::EventTag(slot.format, admobtext::kFailedToLoad) + admobtext::kLoadTimedOut, ctx);
        m_events.OnAdStateChanged.Invoke(slot.format, false);
        // A late answer is dropped before it is counted, so a load given up here yields one
        // no-fill and no second result.
        AddMetric(slot.format, Metrics::AdMetric::NOFILL);
    }
    // A banner that takes too long is handled as if the SDK had reported a failed load for the
    // current banner tag.
    if (m_bannerLoadAwaited && now - m_bannerLoadStartedAt > kLoadTimeoutSeconds)
        HandleBannerEvent(m_bannerTag, AdEvent::FailedToLoad, admobtext::kLoadTimedOut, {});
}

// --- loads ---

void AdmobAdsSystem::RequestInterstitial() {
    FullScreenSlot& slot = Slot(AdFormat::INTERSTITIAL);
    const AdLogContext ctx = AdLogContext::INTERSTITIAL;
    // Log returns void, so each refusal can log its reason and leave in one statement.
    if (!m_isSDKInitialized) return Log("Admob SDK not initialized. Request interstitial cancelled", ctx);
    if (!IsUsingAdFormat(slot.format)) return Log("Interstitial is not enabled. Request interstitial cancelled", ctx);
    if (CanShow(slot)) return Log("Interstitial already loaded. Request interstitial cancelled", ctx);
    if (m_currentRequest) return Log("Interstitial already requested and waiting for response", ctx);
    Log("Requesting interstitial...", ctx);
    LogPhase(ctx);
    RequestFullScreen(slot);
}

// A loaded ad is not checked for here, and RequestFullScreen would release it, so callers test
// CanShow first, as the scheduler does.
void AdmobAdsSystem::RequestRewardedAd() {
    FullScreenSlot& slot = Slot(AdFormat::REWARDED);
    const AdLogContext ctx = AdLogContext::REWARDED;
    if (!m_isSDKInitialized) return Log("Admob SDK not initialized. Request rewarded ad cancelled", ctx);
    if (!IsUsingAdFormat(slot.format)) return Log("Rewarded is not enabled. Request rewarded cancelled", ctx);
    if (m_currentRequest) return Log("Rewarded ad already requested and waiting for response", ctx);
    Log("Requesting rewarded ad...", ctx);
    RequestFullScreen(slot);
}

// As with rewarded ads, the caller has to make sure that no usable ad is held.
void AdmobAdsSystem::RequestRewardedInterstitialAd() {
    FullScreenSlot& slot = Slot(AdFormat::REWARDED_INTERSTITIAL);
    const AdLogContext ctx = AdLogContext::REWARDED_INTERSTITIAL;
    if (!m_isSDKInitialized) return Log("Admob SDK not initialized. Request rewarded interstitial ad cancelled", ctx);
    if (!IsUsingAdFormat(slot.format))
        return Log("Rewarded is not enabled. Request rewarded interstitial cancelled", ctx);
    if (m_currentRequest) return Log("Rewarded ad already requested and waiting for response", ctx);
    Log("Requesting rewarded interstitial ad...", ctx);
    RequestFullScreen(slot);
}

void AdmobAdsSystem::RequestAppOpenAd() {
    FullScreenSlot& slot = Slot(AdFormat::APP_OPEN_AD);
    const AdLogContext ctx = AdLogContext::APP_OPEN_AD;
    if (!IsUsingAdFormat(slot.format)) return Log("OpenAppAd is not enabled. Request AppOpenAd cancelled", ctx);
    if (IsAppOpenAdLoaded()) return Log("OpenAppAd already loaded. Request AppOpenAd cancelled", ctx);
    if (m_currentRequest) return Log("AppOpenAd already requested and waiting for response", ctx);
    Log("Requesting App Open Ad...", ctx);
    RequestFullScreen(slot);
}

void AdmobAdsSystem::RequestFullScreen(FullScreenSlot& slot) {
    if (!m_sdk) return;
    // Stamped at the request and not at the answer, so failures are spaced too: with an interval
    // of 10 s and a failure after 3 s, the next try comes a little over 7 s later.
    slot.lastRequested = Now();
    slot.loadStartedAt = slot.lastRequested;
    // The old ad is released before its successor is asked for; events it still sends are stale.
    slot.ad.reset();
    slot.adTag = 0;
    // One counter serves all slots, so a tag names a single load. HandleLoadResult accepts an
    // answer only while its tag equals the slot's awaitedLoad.
    const uint64_t tag = ++m_nextTag;
    slot.awaitedLoad = tag;

    std::string unitId;
    std::optional<AdOrientation> orientation;
    switch (slot.format) {
        case AdFormat::INTERSTITIAL: unitId = UnitIdByTier(m_interstitialID); break;
        case AdFormat::REWARDED: unitId = m_rewardedID; break;
        case AdFormat::REWARDED_INTERSTITIAL: unitId = m_rewardedInterstitialID; break;
        case AdFormat::APP_OPEN_AD:
            unitId = m_appOpenAdID;
            // Only app-open loads pass an orientation; the other formats leave it unset. Portrait
            // is used when there is no manager.
            orientation = Manager() ? Manager()->AppOpenAdOrientation() : AdOrientation::PORTRAIT;
            break;
        case AdFormat::BANNER: break;
    }
    // The mark, the tag and the request count are all in place before the SDK is called, so even
    // an answer given inside that call finds its load registered.
    m_currentRequest = slot.format;
    AddMetric(slot.format, Metrics::AdMetric::REQUEST);
    m_sdk->LoadFullScreen(slot.sdkFormat, unitId, RequestBuilder(false), orientation,
                          admobcb::LoadResultOnMain(m_alive, [this, format = slot.format, tag](auto ad, auto error) {
                              HandleLoadResult(format, tag, std::move(ad), std::move(error));
                          }));
}

// Dates the last request back by exactly one interval. The scheduler tests with a strict >, so the
// slot comes due once the clock moves on: at 100 s with an interval of 30, the stamp is 70, and
// 100 - 70 is not yet above 30.
void AdmobAdsSystem::ForceRequest(FullScreenSlot& slot) { slot.lastRequested = Now() - RequestInterval(slot.format); }

void AdmobAdsSystem::HandleLoadResult(AdFormat format, uint64_t tag, std::unique_ptr<sdk::admob::FullScreenAd> ad,
                                      std::optional<sdk::admob::SdkError> error) {
    FullScreenSlot& slot = Slot(format);
    // A second answer, or one after the load was given up: whatever it carries is released here.
    if (slot.awaitedLoad != tag) return;
    // Clearing the tag makes a repeated answer to the same load fail the test above.
    slot.awaitedLoad = 0;
    if (m_currentRequest == format) m_currentRequest.reset();
    const AdLogContext ctx = admobtext::ContextOf(format);
    // Success takes both an ad and the absence of an error. A failure starts no retry here; the
    // scheduler asks again when the interval is over.
    if (error || !ad) {
        Log(admobtext::EventTag(format, admobtext::kFailedToLoad) + (error ? error->Describe() : "no ad"), ctx);
        m_events.OnAdStateChanged.Invoke(format, false);
        AddMetric(format, Metrics::AdMetric::NOFILL);
        return;
    }
    slot.ad = std::move(ad);
    slot.adTag = tag;
    // Epoch seconds, unlike the engine time that Now() returns for the load timing; the two must
    // not be compared.
    if (format == AdFormat::APP_OPEN_AD) m_appOpenAdLoadTime = engine::Clock::nowEpochSeconds();
    ListenTo(slot);
    Log(admobtext::EventTag(format, admobtext::kLoaded), ctx);
    // The ad, its tag and its listeners are in place before any event goes out, because a listener
    // may show the ad at once, as AppOpenAdLoading does on OnAppOpenAdLoaded.
    m_events.OnAdStateChanged.Invoke(format, true);
    switch (format) {
        case AdFormat::INTERSTITIAL: m_events.OnInterstitialLoaded.Invoke(); break;
        case AdFormat::REWARDED: m_events.OnRewardedLoaded.Invoke(); break;
        case AdFormat::REWARDED_INTERSTITIAL: m_events.OnRewardedInterstitialLoaded.Invoke(); break;
        case AdFormat::APP_OPEN_AD: m_events.OnAppOpenAdLoaded.Invoke(); break;
        case AdFormat::BANNER: break;
    }
    AddMetric(format, Metrics::AdMetric::FILL);
}

// --- shut-down and registration ---

void AdmobAdsSystem::ShutDown() {
    if (!m_isSDKInitialized) return;
    // A recorded wish is forgotten along with its banner; the view is then dropped even when there
    // was no wish.
    if (m_currentBanner != BannerType::NONE) DestroyBanner();
    DropBannerView();
    for (auto& slot : m_slots) {
        slot.ad.reset();
        slot.adTag = 0;
        // The alive token still holds after a shut-down, so it is the cleared tag that makes
        // HandleLoadResult drop an answer still on its way.
        slot.awaitedLoad = 0;
    }
    m_currentRequest.reset();
    // Tells listeners that nothing is loaded any more, after the slots have been emptied.
    for (int f = 0; f <= static_cast<int>(AdFormat::APP_OPEN_AD); ++f)
        m_events.OnAdStateChanged.Invoke(static_cast<AdFormat>(f), false);
}

// The stored factory holds a share of the SDK, which keeps it alive for as long as the
// registration lasts. Without an SDK the factory returns null and adds no component.
void RegisterAdmobBackEnd(std::shared_ptr<sdk::admob::AdmobSdk> sdk) {
    AdsManager::RegisterBackEnd(AdNetwork::ADMOB, [sdk](engine::GameObject& object) -> IAdsSystem* {
        if (!sdk) return nullptr;
        auto* backEnd = object.AddComponent<AdmobAdsSystem>();
        // Handed over before the manager receives the back-end, since InitAdsSystem does nothing
        // without an SDK.
        backEnd->SetSdk(sdk);
        return backEnd;
    });
}

}  // namespace Corvane
