// Shows of the four full-screen formats, their ad events, and the app-open ad on return to the
// foreground.
#include "engine/core/Clock.h"
#include "services/ads/AdsManager.h"
#include "services/ads/admob/AdmobAdsSystem.h"
#include "services/ads/admob/AdmobCallbacks.h"
#include "services/ads/admob/AdmobTexts.h"

namespace Corvane {

bool AdmobAdsSystem::IsInterstitialAdLoaded() const { return CanShow(Slot(AdFormat::INTERSTITIAL)); }
bool AdmobAdsSystem::IsRewardedAdLoaded() const { return CanShow(Slot(AdFormat::REWARDED)); }
bool AdmobAdsSystem::IsRewardedInterstitialAdLoaded() const { return CanShow(Slot(AdFormat::REWARDED_INTERSTITIAL)); }

// The age is taken from the epoch clock because m_appOpenAdLoadTime is in epoch seconds; mixing in
// Now(), which is engine time, would make the difference meaningless. The limit is strict: an ad
// loaded at 10:00:00 counts until just before 14:00:00.
bool AdmobAdsSystem::IsAppOpenAdLoaded() const {
    return CanShow(Slot(AdFormat::APP_OPEN_AD)) &&
           engine::Clock::nowEpochSeconds() - m_appOpenAdLoadTime < kAppOpenExpirySeconds;
}

// Asks the same conditions as ShowInterstitialAd without logging or changing state, so a caller
// can decide beforehand. Keep the two in step, or the answer given here will not match what the
// show does.
bool AdmobAdsSystem::WillInterstitialBeShown() const {
    const AdsManager* m = Manager();
    return m && m_isSDKInitialized && IsUsingAdFormat(AdFormat::INTERSTITIAL) &&
           Now() - m_lastTimeFullScreenAdShown > m->TimeBetweenFullScreenAdShow() && IsInterstitialAdLoaded();
}

void AdmobAdsSystem::ShowInterstitialAd() {
    const AdLogContext ctx = AdLogContext::INTERSTITIAL;
    const AdsManager* m = Manager();
    if (!m_isSDKInitialized || !m) return Log("Admob SDK not initialized. Show interstitial cancelled", ctx);
    if (!IsUsingAdFormat(AdFormat::INTERSTITIAL)) return Log("Interstitial is not enabled. Show interstitial cancelled", ctx);
    // A gap exactly reached still refuses. With a gap of 30 and the last ad closed at 100, a call
    // at 130 is turned down and one at 130.1 goes on.
    if (m->TimeBetweenFullScreenAdShow() >= Now() - m_lastTimeFullScreenAdShown)
        return Log("Max interstitial interval has not been reached. Show interstitial cancelled", ctx);
    FullScreenSlot& slot = Slot(AdFormat::INTERSTITIAL);
    if (!CanShow(slot)) return Log("Interstitial not loaded. Show interstitial cancelled", ctx);
    // Raised only after every refusal is past. Set earlier, a show that never happened would cost
    // the player's next return its app-open ad.
    m_appPausedInternally = true;
    Log("Interstitial is loaded -> Showing interstitial...", ctx);
    slot.showing = slot.onScreen = true;
    slot.ad->Show();
}

void AdmobAdsSystem::ShowRewarded() {
    const AdLogContext ctx = AdLogContext::REWARDED;
    if (!m_isSDKInitialized) return Log("Admob SDK not initialized. Show rewarded ad cancelled", ctx);
    if (!IsUsingAdFormat(AdFormat::REWARDED)) return Log("Rewarded ad is not enabled. Show rewarded ad cancelled", ctx);
    if (!IsRewardedAdLoaded()) return Log("Rewarded ad not loaded. Show rewarded ad cancelled", ctx);
    Log("Rewarded ad is loaded -> Showing rewarded ad...", ctx);
    ShowRewardedKind(Slot(AdFormat::REWARDED));
}

void AdmobAdsSystem::ShowRewardedInterstitial() {
    const AdLogContext ctx = AdLogContext::REWARDED_INTERSTITIAL;
    if (!m_isSDKInitialized) return Log("Admob SDK not initialized. Show rewarded interstitial ad cancelled", ctx);
    if (!IsUsingAdFormat(AdFormat::REWARDED_INTERSTITIAL))
        return Log("Rewarded Interstitial ad is not enabled. Show rewarded interstitialad cancelled", ctx);
    if (!IsRewardedInterstitialAdLoaded())
        return Log("Rewarded Interstitial ad not loaded. Show rewarded interstitial ad cancelled", ctx);
    Log("Rewarded Interstitial ad is loaded -> Showing rewarded interstitial ad...", ctx);
    ShowRewardedKind(Slot(AdFormat::REWARDED_INTERSTITIAL));
}

// Shared by both rewarded kinds. The caller must have checked that the slot can show, because
// slot.ad is used here unchecked. The reward arrives through its own callback given to Show, not
// through the listener, yet it carries the ad's tag and passes the same stale check in
// HandleAdEvent.
void AdmobAdsSystem::ShowRewardedKind(FullScreenSlot& slot) {
    m_appPausedInternally = true;
    slot.showing = slot.onScreen = true;
    const AdFormat f = slot.format;
    const uint64_t tag = slot.adTag;
    slot.ad->Show(admobcb::OnMain<const sdk::admob::Reward&>(
        m_alive, [this, f, tag](sdk::admob::Reward) { HandleAdEvent(f, tag, AdEvent::Reward, {}, {}); }));
}

void AdmobAdsSystem::ShowAppOpenAd() {
    const AdLogContext ctx = AdLogContext::APP_OPEN_AD;
    if (!IsUsingAdFormat(AdFormat::APP_OPEN_AD)) return Log("AppOpenAd is not enabled. Show AppOpenAd cancelled", ctx);
    if (m_isShowingAppOpenAd) return Log("AppOpenAd is already being shown. Show AppOpenAd cancelled", ctx);
    // The flag is spent by the refusal, so it blocks one attempt only. It is tested before the
    // load check, so it is used up even when no ad is ready.
    if (m_appPausedInternally) {
        m_appPausedInternally = false;
        return Log("App paused internally/intentionally. Show AppOpenAd cancelled", ctx);
    }
    if (!IsAppOpenAdLoaded()) return Log("AppOpenAd ad not loaded. Show AppOpenAd cancelled", ctx);
    // The manager's startup flag is lowered only once an ad is really about to show; a refused
    // attempt leaves it standing.
    if (AdsManager* m = Manager()) m->m_checkForAppOpenAdAtStartup = false;
    Log("AppOpenAd is loaded -> Showing AppOpenAd...", ctx);
    FullScreenSlot& slot = Slot(AdFormat::APP_OPEN_AD);
    // Marks the show as asked for, while m_isShowingAppOpenAd rises only when the SDK reports the
    // ad open. A close lowers both.
    m_appOpenShowing = true;
    slot.onScreen = true;
    slot.ad->Show();
}

void AdmobAdsSystem::OnApplicationPause(bool paused) {
    if (!IsUsingAdFormat(AdFormat::APP_OPEN_AD) || paused) return;
    // The first return reported after launch belongs to the start of the app and brings no ad. It
    // is counted only while the app-open format is in use, since the check above returns first
    // otherwise.
    if (m_appJustLaunchedPause) {
        m_appJustLaunchedPause = false;
        return;
    }
    // A return right after a full-screen ad closed brings no second ad on top of it. A pending
    // "paused internally" is spent first, so it refuses exactly the return it was meant for.
    const AdsManager* m = Manager();
    // With a gap of 30 and an ad closed at 200, a return at 215 is refused here. If the flag is
    // pending, this check is skipped and ShowAppOpenAd does the refusing, clearing the flag as it
    // does so.
    if (!m_appPausedInternally && m && m->TimeBetweenFullScreenAdShow() >= Now() - m_lastTimeFullScreenAdShown)
        return Log("Full-screen gap not over. Show AppOpenAd on return cancelled", AdLogContext::APP_OPEN_AD);
    ShowAppOpenAd();
}

// Call it after the slot has both its ad and its tag: the tag is copied into each callback, and
// one taken too early would make HandleAdEvent drop the events of this ad.
void AdmobAdsSystem::ListenTo(FullScreenSlot& slot) {
    const AdFormat f = slot.format;
    const uint64_t tag = slot.adTag;
    auto plain = [this, f, tag](AdEvent e) {
        return admobcb::OnMain<>(m_alive, [this, f, tag, e] { HandleAdEvent(f, tag, e, {}, {}); });
    };
    sdk::admob::FullScreenAdListener listener;
    listener.onOpened = plain(AdEvent::Opened);
    listener.onImpression = plain(AdEvent::Impression);
    listener.onClosed = plain(AdEvent::Closed);
    listener.onClicked = plain(AdEvent::Clicked);
    listener.onFailedToShow = admobcb::OnMain<const sdk::admob::SdkError&>(
        m_alive, [this, f, tag](sdk::admob::SdkError e) { HandleAdEvent(f, tag, AdEvent::FailedToShow, e.Describe(), {}); });
    // The SDK passes the value by reference, but OnMain keeps a copy in the queued step, so the
    // value need not outlive the SDK's call.
    listener.onPaid = admobcb::OnMain<const AdValue&>(
        m_alive, [this, f, tag](AdValue v) { HandleAdEvent(f, tag, AdEvent::Paid, {}, v); });
    slot.ad->SetListener(std::move(listener));
}

void AdmobAdsSystem::HandleAdEvent(AdFormat f, uint64_t tag, AdEvent event, const std::string& errorText,
                                   const AdValue& value) {
    FullScreenSlot& slot = Slot(f);
    // An event of an ad object that was released or replaced since.
    if (!slot.ad || slot.adTag != tag) return;
    const AdLogContext ctx = admobtext::ContextOf(f);
    const bool appOpen = f == AdFormat::APP_OPEN_AD;
    switch (event) {
        case AdEvent::Opened:
            Log(admobtext::EventTag(f, admobtext::kOpening), ctx);
            if (appOpen) m_isShowingAppOpenAd = true;
            // Reported as no longer loaded from the moment it opens, since an ad on screen cannot
            // be offered again.
            m_events.OnAdStateChanged.Invoke(f, false);
            break;
        case AdEvent::Impression: Log(admobtext::EventTag(f, admobtext::kImpression), ctx); break;
        case AdEvent::Reward:
            if (f != AdFormat::REWARDED && f != AdFormat::REWARDED_INTERSTITIAL) break;
            // The show counts as done once the reward is earned, but onScreen stays up until the
            // close, so the ad object is not replaced under the player. A rewarded ad closed early
            // gets here without a reward, and the Closed case clears the flag instead.
            slot.showing = false;
            Log(admobtext::EventTag(f, admobtext::kReward), ctx);
            m_events.OnRewardEarned.Invoke();
            break;
        case AdEvent::Closed:
            Log(admobtext::EventTag(f, admobtext::kClosed), ctx);
            slot.onScreen = false;
            if (appOpen) {
                m_events.OnAppOpenAdClosed.Invoke();
                slot.ad.reset();
                slot.adTag = 0;
                m_isShowingAppOpenAd = m_appOpenShowing = false;
            } else {
                // The gap is measured from the close, not the opening, so a 40-second ad does not
                // use up a 30-second gap by itself.
                m_lastTimeFullScreenAdShown = Now();
                slot.showing = false;
                if (f == AdFormat::INTERSTITIAL) m_events.OnInterstitialClosed.Invoke();
            }
            // Comes last, once onScreen is down, because a slot still on screen must not have its
            // ad replaced.
            ForceRequest(slot);
            break;
        case AdEvent::Clicked:
            Log(admobtext::EventTag(f, admobtext::kClicked), ctx);
            // The flag raised by the show is spent by a single return. A click may take the player
            // out of the app once more, so it is raised again.
            m_appPausedInternally = true;
            switch (f) {
                case AdFormat::INTERSTITIAL: m_events.OnInterstitialClicked.Invoke(); break;
                case AdFormat::REWARDED: m_events.OnRewardedClicked.Invoke(); break;
                case AdFormat::REWARDED_INTERSTITIAL: m_events.OnRewardedInterstitialClicked.Invoke(); break;
                case AdFormat::APP_OPEN_AD: m_events.OnAppOpenAdClicked.Invoke(); break;
                case AdFormat::BANNER: break;
            }
            break;
        case AdEvent::FailedToShow:
            // Nothing was seen, so m_lastTimeFullScreenAdShown is left alone and the gap does not
            // start over.
            slot.showing = slot.onScreen = false;
            if (appOpen) m_appOpenShowing = false;
            Log(admobtext::EventTag(f, admobtext::kFailedToShow) + errorText, ctx);
            break;
        case AdEvent::Paid:
            Log(admobtext::EventTag(f, admobtext::kPaid), ctx);
            // The ad object is still there to name its source: the tag check at the top has
            // dropped events of released ads.
            m_events.OnPaidEvent.Invoke(value, slot.ad->SourceInfo().mediationAdapterClassName);
            break;
        // Load answers go through HandleLoadResult, and ListenTo wires neither of these two, so
        // they have no work here.
        case AdEvent::Loaded:
        case AdEvent::FailedToLoad: break;
    }
}

}  // namespace Corvane
