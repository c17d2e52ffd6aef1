// The banner half of the LevelPlay back-end: one banner view at a time, owned here and released
// once; a failed load is retried after the banner interval while the banner is still wished.
#include <cmath>

#include "engine/platform/Application.h"
#include "services/ads/levelplay/LevelPlayAdsSystem.h"

namespace Corvane {
namespace {

// SMART and any unlisted value become Smart. GetDP falls back the same way, so keep both switches
// in step or the reported height will not match the banner shown.
sdk::levelplay::BannerSize sdkSize(LevelPlayBannerSize size) {
    switch (size) {
        case LevelPlayBannerSize::BANNER: return sdk::levelplay::BannerSize::Standard;
        case LevelPlayBannerSize::LARGE: return sdk::levelplay::BannerSize::Large;
        case LevelPlayBannerSize::RECTANGLE: return sdk::levelplay::BannerSize::Rectangle;
        default: return sdk::levelplay::BannerSize::Smart;
    }
}

sdk::levelplay::BannerPosition sdkPosition(BannerPosition position) {
    return position == BannerPosition::TOP ? sdk::levelplay::BannerPosition::Top
                                           : sdk::levelplay::BannerPosition::Bottom;
}

}  // namespace

void LevelPlayAdsSystem::ShowBanner(bool /*collapsible*/) {
    constexpr AdLogContext ctx = AdLogContext::BANNER;
    // Returns before the wish is recorded, so a format that is not in use leaves nothing for the
    // SDK start to replay.
    if (!IsUsingAdFormat(AdFormat::BANNER)) return Log("Not using banners. Show banner cancelled", ctx);
    m_showBanner = true;
    Log("Banner ENABLED", ctx);
    // The wish stays; the SDK start replays it.
    if (!m_isSDKInitialized) return Log("SDK not initialized. Show banner cancelled", ctx);
    // The flag stays set from the request until DestroyBanner or a retry clears it, so repeated
    // calls create no second view.
    if (m_isBannerSystemRunning)
        return Log("Banner already requested (banner system running). Show banner cancelled", ctx);
    RequestBanner();
}

void LevelPlayAdsSystem::RequestBanner() {
    if (!m_isSDKInitialized || m_isBannerSystemRunning) return;
    m_isBannerSystemRunning = true;
    Log("Requesting banner...", AdLogContext::BANNER);
    ReleaseBannerView();  // one view at a time
    BeginRequest(AdFormat::BANNER);
    AddMetric(AdFormat::BANNER, Metrics::AdMetric::REQUEST);
    // The returned id is what the banner callbacks are matched against; those with another id are
    // ignored.
    m_bannerView = m_sdk->LoadBanner(sdkSize(m_bannerSize), sdkPosition(m_bannerPosition));
}

void LevelPlayAdsSystem::ReleaseBannerView() {
    if (m_bannerView == 0) return;
    const sdk::levelplay::BannerViewId view = m_bannerView;
    // Cleared before the SDK call, so callbacks caused by the destruction no longer match and a
    // second release finds nothing to do.
    m_bannerView = 0;
    if (m_sdk) m_sdk->DestroyBanner(view);
}

void LevelPlayAdsSystem::DestroyBanner() {
    // A retry still waiting would otherwise go on after the banner was turned off.
    if (m_bannerRequest) StopRoutine(m_bannerRequest);
    m_bannerRequest = {};
    m_showBanner = false;
    Log("Banner DISABLED", AdLogContext::BANNER);
    m_isBannerSystemRunning = m_isBannerShowing = m_isBannerLoaded = false;
    // A banner load in flight would otherwise hold the scheduler for good: its answer is dropped.
    EndRequest(AdFormat::BANNER);
    m_events.OnAdStateChanged.Invoke(AdFormat::BANNER, false);
    // Before the SDK has started RequestBanner refuses to load, so there is no view to release.
    if (m_isSDKInitialized) {
        Log("Banner destroyed", AdLogContext::BANNER);
        ReleaseBannerView();
    }
}

void LevelPlayAdsSystem::HandleBannerLoaded(sdk::levelplay::BannerViewId view) {
    // The test for 0 matters because m_bannerView is itself 0 while no view is held, so an id of 0
    // would otherwise match.
    if (view == 0 || view != m_bannerView) return;  // a released view's late answer
    Log("[Banner.OnLoadedEvent]", AdLogContext::BANNER);
    AddMetric(AdFormat::BANNER, Metrics::AdMetric::FILL);
    m_isBannerLoaded = true;
    m_events.OnAdStateChanged.Invoke(AdFormat::BANNER, true);
    EndRequest(AdFormat::BANNER);
    m_events.OnBannerLoaded.Invoke();
    // The SDK shows a loaded banner at once.
    m_isBannerShowing = true;
    m_events.OnBannerShown.Invoke();
}

void LevelPlayAdsSystem::HandleBannerLoadFailed(sdk::levelplay::BannerViewId view,
                                                const sdk::levelplay::AdError& error) {
    if (view == 0 || view != m_bannerView) return;
    Log("[Banner.OnFailedToLoadEvent]: " + error.description, AdLogContext::BANNER);
    AddMetric(AdFormat::BANNER, Metrics::AdMetric::NOFILL);
    EndRequest(AdFormat::BANNER);
    m_events.OnBannerFailedToLoad.Invoke();
    // A failure while a banner is on screen keeps that banner; the retry would take it down.
    if (!m_isBannerShowing) StartBannerRetry();
}

void LevelPlayAdsSystem::HandleBannerNotice(sdk::levelplay::BannerViewId view, const char* sentence, bool clicked) {
    if (view == 0 || view != m_bannerView) return;
    Log(sentence, AdLogContext::BANNER);
    if (clicked) m_events.OnBannerClicked.Invoke();
}

void LevelPlayAdsSystem::StartBannerRetry() {
    // A routine already waiting is replaced, so at most one retry runs and the wait starts over.
    if (m_bannerRequest) StopRoutine(m_bannerRequest);
    m_bannerRequest = StartRoutine(BannerRetry());
}

// Takes the failed banner down, waits, then requests a new one. Clearing m_isBannerSystemRunning
// is essential, as RequestBanner returns at once while it is set.
engine::Routine LevelPlayAdsSystem::BannerRetry() {
    Log("Banner temporarily DISABLED", AdLogContext::BANNER);
    m_isBannerSystemRunning = m_isBannerShowing = false;
    ReleaseBannerView();
    m_isBannerLoaded = false;
    m_events.OnAdStateChanged.Invoke(AdFormat::BANNER, false);
    // After the interval the routine polls until the load slot is free: with an interval of 60, a
    // failure at 100 leads to a first look at 160, then at about 161 if another load is
    // outstanding.
    co_await engine::wait(bannerInterval());
    while (m_currentRequest) co_await engine::wait(kBannerRetryPollSeconds);
    // The routine drops its own handle before requesting, so later code does not try to stop a
    // retry that has finished.
    m_bannerRequest = {};
    if (m_showBanner) RequestBanner();
}

// --- height ---

float LevelPlayAdsSystem::CalculateSmartBannerHeightDP() {
    const engine::ScreenInfo& s = engine::Application::screen();
    // Rounded half to even, as the platform rounds.
    const float d = std::nearbyint(s.dpi / 160.f);
    // At 320 dpi d is 2 and the limit 1440 pixels: a height of 1920 gives 90 and 1280 gives 50. At
    // 400 dpi, 2.5 also rounds to 2, so the limit is the same.
    return static_cast<float>(s.height) > 720.f * d ? 90.f : 50.f;
}

float LevelPlayAdsSystem::GetDP() const {
    switch (m_bannerSize) {
        case LevelPlayBannerSize::BANNER: return 50.f;
        case LevelPlayBannerSize::LARGE: return 90.f;
        case LevelPlayBannerSize::RECTANGLE: return 250.f;
        default: return CalculateSmartBannerHeightDP();
    }
}

float LevelPlayAdsSystem::GetBannerHeight() const {
    if (!IsUsingAdFormat(AdFormat::BANNER)) return 0.f;
    const engine::ScreenInfo& s = engine::Application::screen();
    // Guards the division below when no screen height is known.
    if (s.height <= 0) return 0.f;
    // Gives a fraction of the screen height, using the unrounded density: 250 dp at 320 dpi is 500
    // pixels, which on a 2000-pixel screen is 0.25.
    return GetDP() * (s.dpi / 160.f) / static_cast<float>(s.height);
}

}  // namespace Corvane
