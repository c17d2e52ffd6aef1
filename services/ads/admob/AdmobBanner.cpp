// The banner half of the AdMob back-end: one banner view at a time, shown once loaded, torn down
// and asked for again after a wait when it fails, destroyed whenever it is no longer wanted.
#include <algorithm>
#include <cmath>

#include "engine/platform/Application.h"
#include "services/ads/AdsManager.h"
#include "services/ads/admob/AdmobAdsSystem.h"
#include "services/ads/admob/AdmobCallbacks.h"
#include "services/ads/admob/AdmobTexts.h"

namespace Corvane {

namespace {
constexpr AdLogContext kCtx = AdLogContext::BANNER;
}

// The kind asked for is recorded before the start check, so a refusal for a missing start still
// leaves the wish behind, while a refusal for an unused format leaves none. When the banner system
// already runs, only the recorded kind changes; the view on hand stays, and the new kind takes
// effect at the next request BannerRetry makes.
void AdmobAdsSystem::ShowBanner(bool collapsible) {
    if (!IsUsingAdFormat(AdFormat::BANNER)) return Log("Not using banners. Show banner cancelled", kCtx);
    m_currentBanner = collapsible ? BannerType::COLLAPSIBLE : BannerType::NORMAL;
    Log("Banner ENABLED", kCtx);
    // The wish is replayed when the start completes.
    if (!m_isSDKInitialized) return Log("SDK not initialized. Show banner cancelled", kCtx);
    if (m_isBannerSystemRunning)
        return Log("Banner already requested (banner system running). Show banner cancelled", kCtx);
    RequestBanner(collapsible);
}

void AdmobAdsSystem::RequestBanner(bool collapsible) {
    if (!m_isSDKInitialized || m_isBannerSystemRunning || !m_sdk) return;
    const AdsManager* m = Manager();
    // Raised before the load and left up once the banner is loaded and on screen, so a repeated
    // ShowBanner cannot replace a working view. BannerRetry and DestroyBanner lower it; without
    // that, RequestBanner would refuse.
    m_isBannerSystemRunning = true;
    Log("Requesting banner...", kCtx);
    LogPhase(kCtx);
    DropBannerView();
    // The tag is captured by value in the callbacks below, so answers meant for this view can be
    // told from those of a later one. Counting up before use makes the first tag 1, which leaves 0
    // free to mean no view.
    const uint64_t tag = ++m_nextTag;
    m_bannerTag = tag;
    m_bannerAd = m_sdk->CreateBanner(UnitIdByTier(m_bannerID), GetBannerSize(),
                                     m ? m->AdmobBannerPosition() : BannerPosition::BOTTOM);
    // Builds the callbacks that carry no data. OnMain holds only a weak token, so the captured
    // this is not touched once the back-end is gone.
    auto plain = [this, tag](AdEvent e) {
        return admobcb::OnMain<>(m_alive, [this, tag, e] { HandleBannerEvent(tag, e, {}, {}); });
    };
    sdk::admob::BannerListener listener;
    listener.onLoaded = plain(AdEvent::Loaded);
    listener.onImpression = plain(AdEvent::Impression);
    listener.onClicked = plain(AdEvent::Clicked);
    listener.onOpened = plain(AdEvent::Opened);
    listener.onClosed = plain(AdEvent::Closed);
    listener.onFailedToLoad = admobcb::OnMain<const sdk::admob::SdkError&>(
        m_alive, [this, tag](sdk::admob::SdkError e) { HandleBannerEvent(tag, AdEvent::FailedToLoad, e.Describe(), {}); });
    listener.onPaid = admobcb::OnMain<const AdValue&>(
        m_alive, [this, tag](AdValue v) { HandleBannerEvent(tag, AdEvent::Paid, {}, v); });
    // The listener goes in before Load, because the SDK may answer on another thread as soon as
    // the load starts.
    m_bannerAd->SetListener(std::move(listener));
    m_bannerAd->Load(RequestBuilder(collapsible));
    // The banner does not wait for an outstanding full-screen load: it takes the slot over.
    m_currentRequest = AdFormat::BANNER;
    m_bannerLoadAwaited = true;
    m_bannerLoadStartedAt = Now();
    AddMetric(AdFormat::BANNER, Metrics::AdMetric::REQUEST);
}

void AdmobAdsSystem::HandleBannerEvent(uint64_t tag, AdEvent event, const std::string& errorText, const AdValue& value) {
    // Late events of a banner view destroyed since must not act on its successor.
    if (!m_bannerAd || tag != m_bannerTag) return;
    switch (event) {
        case AdEvent::Loaded:
            Log("[Banner.OnLoadedEvent]", kCtx);
            AddMetric(AdFormat::BANNER, Metrics::AdMetric::FILL);
            m_isBannerLoaded = true;
            m_events.OnAdStateChanged.Invoke(AdFormat::BANNER, true);
            // The slot is freed only when the banner holds it; clearing it blindly could release
            // the load of another format.
            if (m_currentRequest == AdFormat::BANNER) m_currentRequest.reset();
            m_bannerLoadAwaited = false;
            m_events.OnBannerLoaded.Invoke();
            // The wish is tested after the listeners ran, since one of them may have called
            // DestroyBanner. A refresh of a banner already on screen needs no second Show.
            if (m_currentBanner != BannerType::NONE && !m_isBannerShowing) ShowLoadedBanner();
            break;
        case AdEvent::FailedToLoad:
            Log("[Banner.OnFailedToLoadEvent]: " + errorText, kCtx);
            AddMetric(AdFormat::BANNER, Metrics::AdMetric::NOFILL);
            if (m_currentRequest == AdFormat::BANNER) m_currentRequest.reset();
            m_bannerLoadAwaited = false;
            m_events.OnBannerFailedToLoad.Invoke();
            // A failed refresh of a banner on screen leaves it there.
            if (!m_isBannerShowing) StartBannerRetry();
            break;
        case AdEvent::Impression: Log("[Banner.OnImpressionEvent]", kCtx); break;
        case AdEvent::Opened: Log("[Banner.OnOpenedEvent]", kCtx); break;
        case AdEvent::Closed: Log("[Banner.OnClosedEvent]", kCtx); break;
        case AdEvent::Clicked:
            Log("[Banner.OnClickedEvent]", kCtx);
            // A click can take the player out of the app. The flag makes ShowAppOpenAd refuse on
            // the way back.
            m_appPausedInternally = true;
            m_events.OnBannerClicked.Invoke();
            break;
        case AdEvent::Paid:
            Log("[Banner.OnPaidEvent]", kCtx);
            m_events.OnPaidEvent.Invoke(value, m_bannerAd->SourceInfo().mediationAdapterClassName);
            break;
        // The banner listener set up in RequestBanner does not send these two; they are listed to
        // complete the switch.
        case AdEvent::FailedToShow:
        case AdEvent::Reward: break;
    }
}

// Needs m_isBannerLoaded and the running flag already set, which is why the Loaded event raises
// its flag before calling here. Each unmet condition ends with its own log sentence and changes
// nothing.
void AdmobAdsSystem::ShowLoadedBanner() {
    if (!IsUsingAdFormat(AdFormat::BANNER)) return Log("Not using banners. Show loaded banner cancelled", kCtx);
    if (m_currentBanner == BannerType::NONE) return Log("Banner should not be shown. Show loaded banner cancelled", kCtx);
    if (!m_isSDKInitialized) return Log("SDK not initialized. Show loaded banner cancelled", kCtx);
    if (!m_isBannerSystemRunning) return Log("Banner system NOT running. Show loaded banner cancelled", kCtx);
    if (!m_isBannerLoaded || !m_bannerAd) return Log("Banner is NOT loaded...", kCtx);
    Log("Banner is loaded -> Showing loaded banner...", kCtx);
    m_bannerAd->Show();
    m_isBannerShowing = true;
    m_events.OnBannerShown.Invoke();
}

void AdmobAdsSystem::StartBannerRetry() {
    // A wait still pending is replaced, so two retries never run side by side.
    if (m_bannerRequest) StopRoutine(m_bannerRequest);
    m_bannerRequest = StartRoutine(BannerRetry());
}

engine::Routine AdmobAdsSystem::BannerRetry() {
    Log("Banner temporarily DISABLED", kCtx);
    // The state is cleared before the wait, so a ShowBanner during the wait can request a banner
    // at once. This routine then wakes to a running system, and RequestBanner turns its request
    // away.
    m_isBannerSystemRunning = m_isBannerShowing = false;
    DropBannerView();
    m_isBannerLoaded = false;
    m_events.OnAdStateChanged.Invoke(AdFormat::BANNER, false);
    co_await engine::wait(static_cast<float>(RequestInterval(AdFormat::BANNER)));
    while (m_currentRequest) co_await engine::wait(kBannerRetryPollSeconds);
    // The handle is dropped before the new request, so a later DestroyBanner or StartBannerRetry
    // does not try to stop a routine that has done its work.
    m_bannerRequest = {};
    if (m_currentBanner != BannerType::NONE) RequestBanner(m_currentBanner == BannerType::COLLAPSIBLE);
}

void AdmobAdsSystem::DestroyBanner() {
    // A retry left waiting would wake later and, if a banner was wanted again by then, act on its
    // own old schedule.
    if (m_bannerRequest) {
        StopRoutine(m_bannerRequest);
        m_bannerRequest = {};
    }
    m_currentBanner = BannerType::NONE;
    Log("Banner DISABLED", kCtx);
    m_isBannerSystemRunning = m_isBannerShowing = m_isBannerLoaded = false;
    m_events.OnAdStateChanged.Invoke(AdFormat::BANNER, false);
    // The banner's load no longer holds the slot: full-screen loads go on.
    if (m_currentRequest == AdFormat::BANNER) m_currentRequest.reset();
    if (m_isSDKInitialized) Log("Banner destroyed", kCtx);
    DropBannerView();
}

// Releases the view and makes its queued events stale, but leaves the wish, the loaded and showing
// flags and the request slot alone. Callers reset those themselves where needed.
void AdmobAdsSystem::DropBannerView() {
    m_bannerAd.reset();
    m_bannerTag = 0;
    m_bannerLoadAwaited = false;
}

sdk::admob::BannerSizeDp AdmobAdsSystem::GetBannerSize() const {
    const AdsManager* m = Manager();
    // Without a manager the adaptive size is the default. The fixed sizes serve the other setting,
    // or a call without an SDK.
    if ((!m || m->AdmobBannerSizeSetting() == BannerSize::ADAPTIVE) && m_sdk) return m_sdk->AnchoredAdaptiveBannerSize();
    return AdsManager::IsTablet() ? sdk::admob::BannerSizeDp::Leaderboard() : sdk::admob::BannerSizeDp::Standard();
}

// Gives the height as a fraction of the screen height, from the settings alone, so it is the same
// whether or not a banner is up. At 480 dpi and 2400 pixels, a 50 dp phone banner gives 50 * 3 /
// 2400 = 0.0625. An adaptive banner is reckoned at 90 dp and capped: on a 1080 pixel high screen
// 270 / 1080 = 0.25 becomes 0.15.
float AdmobAdsSystem::GetBannerHeight() const {
    const AdsManager* m = Manager();
    const engine::ScreenInfo& screen = engine::Application::screen();
    if (!m || !IsUsingAdFormat(AdFormat::BANNER) || screen.height <= 0) return 0.f;
    const bool adaptive = m->AdmobBannerSizeSetting() == BannerSize::ADAPTIVE;
    const float dp = adaptive ? 90.f : (AdsManager::IsTablet() ? 90.f : 50.f);
    const float fraction = dp * (screen.dpi / 160.f) / static_cast<float>(screen.height);
    return adaptive ? std::min(fraction, 0.15f) : fraction;
}

int AdmobAdsSystem::CalculateSmartBannerHeightDP() const {
    const engine::ScreenInfo& screen = engine::Application::screen();
    // The density is rounded to a whole scale before the limits of 400 and 720 dp are applied. At
    // 420 dpi, 2.625 becomes 3, so a height of 2400 exceeds 2160 and gives 90. At the same scale
    // 2160 gives 50 and 1080 gives 32, because both limits belong to the smaller size.
    const int s = static_cast<int>(std::nearbyint(screen.dpi / 160.f));  // half to even
    if (s * 400 >= screen.height) return 32;
    if (s * 720 < screen.height) return 90;
    return 50;
}

}  // namespace Corvane
