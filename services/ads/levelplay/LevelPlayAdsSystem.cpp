// Start, the load scheduler, interstitials, rewarded videos, impressions and metrics of the LevelPlay
// back-end; the banner half is in LevelPlayBanner.cpp.
#include "services/ads/levelplay/LevelPlayAdsSystem.h"

#include "engine/core/Time.h"
#include "services/ads/AdsManager.h"
#include "services/ads/levelplay/LevelPlayCallbackRelay.h"

namespace Corvane {

// The shared pointer owns only a cell holding `this`, not the object, so resetting the cell cuts
// callbacks off without affecting the component's own lifetime.
LevelPlayAdsSystem::LevelPlayAdsSystem(std::shared_ptr<sdk::levelplay::MediationSdk> sdk)
    : m_sdk(std::move(sdk)), m_callbackTarget(std::make_shared<LevelPlayAdsSystem*>(this)) {
    // The height is asked for before the start, too.
    if (const AdsManager* ads = manager()) {
        m_bannerPosition = ads->LevelPlayBannerPosition();
        m_bannerSize = ads->LevelPlayBannerSizeSetting();
    }
}

// A copy shares the SDK but none of the run state: it starts afresh.
LevelPlayAdsSystem::LevelPlayAdsSystem(const LevelPlayAdsSystem& other)
    : Behaviour(other), m_loadTimeoutSeconds(other.m_loadTimeoutSeconds), m_sdk(other.m_sdk),
      m_callbackTarget(std::make_shared<LevelPlayAdsSystem*>(this)) {}

// Releases nothing by hand: the retry routine, the banner view and the listener are taken down in
// OnDestroy.
LevelPlayAdsSystem::~LevelPlayAdsSystem() = default;

const AdsManager* LevelPlayAdsSystem::manager() const { return AdsManager::Instance(); }

// This and the three getters below ask the manager on each call, so a changed setting counts at
// the next check. The fixed seconds apply only while there is no manager.
float LevelPlayAdsSystem::interstitialInterval() const {
    return manager() ? manager()->TimeBetweenInterAdRequests() : 60.f;
}
float LevelPlayAdsSystem::rewardedInterval() const {
    return manager() ? manager()->TimeBetweenRewardedAdRequests() : 20.f;
}
float LevelPlayAdsSystem::bannerInterval() const {
    return manager() ? manager()->TimeBetweenBannerAdRequests() : 60.f;
}
float LevelPlayAdsSystem::fullScreenGap() const {
    return manager() ? manager()->TimeBetweenFullScreenAdShow() : 30.f;
}
double LevelPlayAdsSystem::now() { return engine::Time::timeAsDouble(); }

// Without a manager no format is in use, so requests and shows are cancelled even though the
// intervals have fallback values.
bool LevelPlayAdsSystem::IsUsingAdFormat(AdFormat adFormat) const {
    return manager() && manager()->IsUsingAdFormat(adFormat);
}

void LevelPlayAdsSystem::Log(const std::string& text, AdLogContext context) { m_events.OnLogSent.Invoke(text, context); }

// The count is raised before the event goes out, so listeners receive totals that already include
// this metric.
void LevelPlayAdsSystem::AddMetric(AdFormat format, Metrics::AdMetric metric) {
    Metrics& m = m_metrics[index(format)];
    m.AddMetric(metric);
    m_events.OnMetricsUpdated.Invoke(format, m.GetValue(Metrics::AdMetric::REQUEST),
                                     m.GetValue(Metrics::AdMetric::FILL), m.GetValue(Metrics::AdMetric::NOFILL));
}

// --- start ---

void LevelPlayAdsSystem::Initialize() {
    // Nothing waits at start: every interval and the full-screen gap count as passed.
    m_lastTimeFullScreenAdShown = now() - fullScreenGap();
    // At time 5 with an interval of 60 the stamp becomes -55. The elapsed time then equals the
    // interval, and as Update compares with >, the load falls due as soon as the clock moves on.
    m_lastTimeInterAdRequested = now() - interstitialInterval();
    m_lastTimeRewardedAdRequested = now() - rewardedInterval();
    if (const AdsManager* ads = manager()) {
        m_bannerPosition = ads->LevelPlayBannerPosition();
        m_bannerSize = ads->LevelPlayBannerSizeSetting();
    }
    // Listeners start from "not loaded" for each format, including the two that this back-end does
    // not request.
    for (AdFormat f : {AdFormat::BANNER, AdFormat::INTERSTITIAL, AdFormat::REWARDED, AdFormat::REWARDED_INTERSTITIAL,
                       AdFormat::APP_OPEN_AD})
        m_events.OnAdStateChanged.Invoke(f, false);
    InitLevelPlaySDK();
}

void LevelPlayAdsSystem::InitLevelPlaySDK() {
    // Two flags are needed because the start is answered later: m_sdkStartRequested blocks a
    // second Start while the answer is pending, m_isSDKInitialized after it. A missing SDK sets
    // neither, so a later call can try again.
    if (m_isSDKInitialized || m_sdkStartRequested) return;
    if (!m_sdk) {
        Log("LevelPlay SDK missing. Initialization cancelled", AdLogContext::GENERAL);
        return;
    }
    m_sdkStartRequested = true;
    Log("Initializing LevelPlay SDK...", AdLogContext::GENERAL);
    // Consent is the opposite of the child-directed flag. Both go to the SDK before Start, so that
    // it begins with them already set.
    const bool childDirected = manager() && manager()->TagForChildDirectedTreatment();
    m_sdk->SetMetaData("is_child_directed", childDirected ? "true" : "false");
    m_sdk->SetConsent(!childDirected);
    // Attached before Start, so the report that the SDK has started has a receiver.
    m_sdk->SetListener(std::make_shared<LevelPlayCallbackRelay>(m_callbackTarget));
    // The manager hands the key over trimmed; it is never logged.
    m_sdk->Start(manager() ? manager()->LevelPlayAppKey() : std::string());
}

void LevelPlayAdsSystem::HandleStarted(const std::string& sdkVersion) {
    if (m_isSDKInitialized) return;  // a second report changes nothing
    Log("[OnLevelPlayInitializedEvent]: version " + sdkVersion, AdLogContext::GENERAL);
    // Must be set before the event and the banner replay below, because ShowBanner and the request
    // methods cancel while it is false.
    m_isSDKInitialized = true;
    m_sdk->ValidateIntegration();
    m_events.OnSDKInitialized.Invoke();
    // Replays a banner wish made before the SDK was ready.
    if (m_showBanner) ShowBanner(false);
}

void LevelPlayAdsSystem::OnApplicationPause(bool paused) {
    if (m_sdk) m_sdk->SetPaused(paused);
}

void LevelPlayAdsSystem::OnDestroy() {
    // Late callbacks find no target; the view is released here, once.
    m_callbackTarget.reset();
    // The retry is stopped before the view is released; a routine left running could request a new
    // banner afterwards.
    if (m_bannerRequest) StopRoutine(m_bannerRequest);
    m_bannerRequest = {};
    ReleaseBannerView();
    if (m_sdk) m_sdk->SetListener(nullptr);
}

// --- scheduler ---

void LevelPlayAdsSystem::BeginRequest(AdFormat format) {
    m_currentRequest = format;
    // Unscaled time runs on when the game's time scale is 0, so a load still times out then. The
    // request intervals use now(), which follows game time.
    m_currentRequestSince = engine::Time::unscaledTimeAsDouble();
}

// The format check protects the single slot: a late interstitial answer, arriving after its
// time-out, must not end a rewarded load that has since started.
void LevelPlayAdsSystem::EndRequest(AdFormat format) {
    if (m_currentRequest == format) m_currentRequest.reset();
}

void LevelPlayAdsSystem::CheckLoadTimeout() {
    if (!m_currentRequest) return;
    // With a limit of 60, a load begun at 100 is still awaited at 159.9 and given up at 160.
    if (engine::Time::unscaledTimeAsDouble() - m_currentRequestSince < m_loadTimeoutSeconds) return;
    // Copied first, because the reset on the next line empties the optional.
    const AdFormat format = *m_currentRequest;
    m_currentRequest.reset();
    AddMetric(format, Metrics::AdMetric::NOFILL);
    switch (format) {
        case AdFormat::BANNER:
            Log("Banner request timed out. Waiting for response cancelled", AdLogContext::BANNER);
            m_events.OnBannerFailedToLoad.Invoke();
            // The retry also releases the view that never answered, so its late callbacks fail the
            // id check. A banner already on screen is left alone.
            if (!m_isBannerShowing) StartBannerRetry();
            break;
        // Full-screen formats need no retry routine: Update asks again once the interval since the
        // last request has passed. With a rewarded interval of 20 and a time-out of 60 that is
        // already so here, at normal time scale.
        case AdFormat::INTERSTITIAL:
            Log("Interstitial request timed out. Waiting for response cancelled", AdLogContext::INTERSTITIAL);
            break;
        default:
            Log("Rewarded ad request timed out. Waiting for response cancelled", AdLogContext::REWARDED);
            break;
    }
}

// Drives the full-screen loads. The time-out check runs first so that a slot it frees can be used
// in the same frame; an answer still awaited then stops any further load.
void LevelPlayAdsSystem::Update() {
    if (!m_isSDKInitialized) return;
    CheckLoadTimeout();
    if (m_currentRequest) return;
    const double t = now();
    // Interstitials are looked at first and so win when both formats are due. While an ad is
    // loaded or showing its stamp keeps ageing, so the next load may be due as soon as that ad is
    // gone.
    if (IsUsingAdFormat(AdFormat::INTERSTITIAL) && t - m_lastTimeInterAdRequested > interstitialInterval() &&
        !m_currentRequest && !IsInterstitialAdLoaded() && !m_interstitialShowing)
        RequestInterstitial();
    // An interstitial request of this frame counts as outstanding.
    if (IsUsingAdFormat(AdFormat::REWARDED) && t - m_lastTimeRewardedAdRequested > rewardedInterval() &&
        !m_currentRequest && !IsRewardedAdLoaded() && !m_rewardedShowing)
        RequestRewardedAd();
}

// Only moves the stamp back and sends nothing. Update still holds the load while another is
// outstanding or while this format is loaded or showing.
void LevelPlayAdsSystem::ForceRequestInterstitial() { m_lastTimeInterAdRequested = now() - interstitialInterval(); }
void LevelPlayAdsSystem::ForceRequestRewardedAd() { m_lastTimeRewardedAdRequested = now() - rewardedInterval(); }

// --- interstitial ---

void LevelPlayAdsSystem::RequestInterstitial() {
    constexpr AdLogContext ctx = AdLogContext::INTERSTITIAL;
    // The conditions are checked again here because the method can also be called directly. A
    // cancelled request leaves the time stamp, the slot and the metrics untouched.
    if (!m_isSDKInitialized) return Log("LevelPlay SDK not initialized. Request interstitial cancelled", ctx);
    if (!IsUsingAdFormat(AdFormat::INTERSTITIAL))
        return Log("Interstitial is not enabled. Request interstitial cancelled", ctx);
    if (IsInterstitialAdLoaded()) return Log("Interstitial already loaded. Request interstitial cancelled", ctx);
    if (m_currentRequest) return Log("Interstitial already requested and waiting for response", ctx);
    Log("Requesting interstitial...", ctx);
    // The stamp and the slot are set before the SDK is called, so that its answer finds a request
    // to end.
    m_lastTimeInterAdRequested = now();
    BeginRequest(AdFormat::INTERSTITIAL);
    AddMetric(AdFormat::INTERSTITIAL, Metrics::AdMetric::REQUEST);
    m_sdk->LoadInterstitial();
}

bool LevelPlayAdsSystem::IsInterstitialAdLoaded() const { return m_sdk && m_sdk->IsInterstitialReady(); }

// Makes the same checks as ShowInterstitialAd but without logging. Keep the two alike, or callers
// will be promised an ad that is then refused.
bool LevelPlayAdsSystem::WillInterstitialBeShown() const {
    return m_isSDKInitialized && IsUsingAdFormat(AdFormat::INTERSTITIAL) &&
           now() - m_lastTimeFullScreenAdShown > fullScreenGap() && IsInterstitialAdLoaded();
}

void LevelPlayAdsSystem::ShowInterstitialAd() {
    constexpr AdLogContext ctx = AdLogContext::INTERSTITIAL;
    if (!m_isSDKInitialized) return Log("LevelPlay SDK not initialized. Show interstitial cancelled", ctx);
    if (!IsUsingAdFormat(AdFormat::INTERSTITIAL))
        return Log("Interstitial is not enabled. Show interstitial cancelled", ctx);
    // The gap must be exceeded, not just reached: with a gap of 30 and the last ad closed at 100,
    // a show is refused at 130 and allowed just after it.
    if (!(now() - m_lastTimeFullScreenAdShown > fullScreenGap()))
        return Log("Max interstitial interval has not been reached. Show interstitial cancelled", ctx);
    if (!IsInterstitialAdLoaded()) return Log("Interstitial not loaded. Show interstitial cancelled", ctx);
    Log("Interstitial is loaded -> Showing interstitial...", ctx);
    // Keeps Update from loading another interstitial until the close or show-failed callback
    // clears it.
    m_interstitialShowing = true;
    m_sdk->ShowInterstitial();
}

void LevelPlayAdsSystem::HandleInterstitialReady() {
    Log("[Interstitial.OnAdReadyEvent]", AdLogContext::INTERSTITIAL);
    m_events.OnAdStateChanged.Invoke(AdFormat::INTERSTITIAL, true);
    m_events.OnInterstitialLoaded.Invoke();
    AddMetric(AdFormat::INTERSTITIAL, Metrics::AdMetric::FILL);
    // Freed last, so a listener of the events above that asks for another load is turned away
    // while this request still holds the slot.
    EndRequest(AdFormat::INTERSTITIAL);
}

void LevelPlayAdsSystem::HandleInterstitialLoadFailed(const sdk::levelplay::AdError& error) {
    Log("[Interstitial.OnFailedToLoadEvent]: " + error.ToText(), AdLogContext::INTERSTITIAL);
    m_events.OnAdStateChanged.Invoke(AdFormat::INTERSTITIAL, false);
    // The failure does not move the request stamp: with an interval of 60, a load requested at 100
    // that fails at 103 is repeated only after 160.
    AddMetric(AdFormat::INTERSTITIAL, Metrics::AdMetric::NOFILL);
    EndRequest(AdFormat::INTERSTITIAL);
}

void LevelPlayAdsSystem::HandleInterstitialOpened() {
    Log("[Interstitial.OnAdOpenedEvent]", AdLogContext::INTERSTITIAL);
    // An opened ad is used up, so the format is reported as not loaded although the ad is still on
    // screen.
    m_events.OnAdStateChanged.Invoke(AdFormat::INTERSTITIAL, false);
}

void LevelPlayAdsSystem::HandleInterstitialShowFailed(const sdk::levelplay::AdError& error) {
    // The full-screen stamp is left alone, so a show that failed does not start a new gap.
    m_interstitialShowing = false;
    Log("[Interstitial.OnAdShowFailedEvent]: " + error.ToText(), AdLogContext::INTERSTITIAL);
}

// Only logs: the ad is still up, so the showing flag stays set until it closes.
void LevelPlayAdsSystem::HandleInterstitialShowSucceeded() {
    Log("[Interstitial.OnAdShowSucceededEvent]", AdLogContext::INTERSTITIAL);
}

void LevelPlayAdsSystem::HandleInterstitialClosed() {
    Log("[Interstitial.OnClosedEvent]", AdLogContext::INTERSTITIAL);
    // The gap counts from the closing, not the opening. The stamp is set before the closed event,
    // so a listener asking for another interstitial already meets the new gap.
    m_lastTimeFullScreenAdShown = now();
    m_interstitialShowing = false;
    m_events.OnInterstitialClosed.Invoke();
}

void LevelPlayAdsSystem::HandleInterstitialClicked() {
    Log("[Interstitial.OnAdClickedEvent]", AdLogContext::INTERSTITIAL);
    m_events.OnInterstitialClicked.Invoke();
    // The ad may still be showing, in which case Update waits for the close before it loads.
    ForceRequestInterstitial();
}

// --- rewarded ---

void LevelPlayAdsSystem::RequestRewardedAd() {
    constexpr AdLogContext ctx = AdLogContext::REWARDED;
    if (!m_isSDKInitialized) return Log("LevelPlay SDK not initialized. Request rewarded ad cancelled", ctx);
    if (!IsUsingAdFormat(AdFormat::REWARDED)) return Log("Rewarded is not enabled. Request rewarded cancelled", ctx);
    if (m_currentRequest) return Log("Rewarded ad already requested and waiting for response", ctx);
    Log("Requesting rewarded ad...", ctx);
    m_lastTimeRewardedAdRequested = now();
    BeginRequest(AdFormat::REWARDED);
    AddMetric(AdFormat::REWARDED, Metrics::AdMetric::REQUEST);
    m_sdk->LoadRewarded();
}

bool LevelPlayAdsSystem::IsRewardedAdLoaded() const { return m_sdk && m_sdk->IsRewardedAvailable(); }

// There is no gap check here, unlike for interstitials: a rewarded video may follow another
// full-screen ad directly.
void LevelPlayAdsSystem::ShowRewarded() {
    constexpr AdLogContext ctx = AdLogContext::REWARDED;
    if (!m_isSDKInitialized) return Log("LevelPlay SDK not initialized. Show rewarded ad cancelled", ctx);
    if (!IsUsingAdFormat(AdFormat::REWARDED))
        return Log("Rewarded ad is not enabled. Show rewarded ad cancelled", ctx);
    if (!IsRewardedAdLoaded()) return Log("Rewarded ad not loaded. Show rewarded ad cancelled", ctx);
    Log("Rewarded ad is loaded -> Showing rewarded ad...", ctx);
    m_rewardedShowing = true;
    m_sdk->ShowRewarded();
}

void LevelPlayAdsSystem::HandleRewardedAvailable() {
    Log("[Rewarded.OnAdAvailable]", AdLogContext::REWARDED);
    m_events.OnAdStateChanged.Invoke(AdFormat::REWARDED, true);
    m_events.OnRewardedLoaded.Invoke();
    AddMetric(AdFormat::REWARDED, Metrics::AdMetric::FILL);
    EndRequest(AdFormat::REWARDED);
}

// Rewarded loads have no separate failure callback, so this notice is what counts the no-fill and
// ends the outstanding load.
void LevelPlayAdsSystem::HandleRewardedUnavailable() {
    Log("[Rewarded.OnAdUnavailable]", AdLogContext::REWARDED);
    m_events.OnAdStateChanged.Invoke(AdFormat::REWARDED, false);
    AddMetric(AdFormat::REWARDED, Metrics::AdMetric::NOFILL);
    EndRequest(AdFormat::REWARDED);
}

void LevelPlayAdsSystem::HandleRewardedOpened() {
    Log("[Rewarded.OnAdOpenedEvent]", AdLogContext::REWARDED);
    m_events.OnAdStateChanged.Invoke(AdFormat::REWARDED, false);
}

void LevelPlayAdsSystem::HandleRewardedShowFailed(const sdk::levelplay::AdError& error) {
    m_rewardedShowing = false;
    Log("[Rewarded.OnAdShowFailedEvent]: " + error.ToText(), AdLogContext::REWARDED);
}

void LevelPlayAdsSystem::HandleRewardedEarned() {
    // Cleared here as well as on close, so Update may load the next video before the close
    // arrives.
    m_rewardedShowing = false;
    Log("[Rewarded.OnAdRewardedEvent]", AdLogContext::REWARDED);
    m_events.OnRewardEarned.Invoke();
}

void LevelPlayAdsSystem::HandleRewardedClosed() {
    Log("[Rewarded.OnAdClosedEvent]", AdLogContext::REWARDED);
    // Rewarded videos share this stamp with interstitials: one closed at 200 with a gap of 30
    // holds interstitials back until after 230.
    m_lastTimeFullScreenAdShown = now();
    m_rewardedShowing = false;
    // Without this the next video would wait out the rest of its interval, counted from the last
    // request.
    ForceRequestRewardedAd();
}

void LevelPlayAdsSystem::HandleRewardedClicked() {
    Log("[Rewarded.OnAdClickedEvent]", AdLogContext::REWARDED);
    m_events.OnRewardedClicked.Invoke();
}

// --- impressions ---

void LevelPlayAdsSystem::HandleImpression(const sdk::levelplay::ImpressionRecord& record) {
    ImpressionData data;
    // The amount is passed on as reported, in US dollars, with no conversion.
    data.revenue = record.revenueUsd;
    data.adNetwork = record.adNetwork;
    data.adUnit = record.adUnit;
    data.placement = record.placement;
    m_events.OnImpressionDataReady.Invoke(data);
}

}  // namespace Corvane
