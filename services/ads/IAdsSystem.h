#pragma once
// What the ad manager asks of an ad back-end. A back-end is a component that the manager adds to
// its own object (see AdsManager::RegisterBackEnd); it derives from engine::Component and from this
// interface. Every call is made on the main thread and none throws: a request the back-end cannot
// serve is refused with one sentence on Events().OnLogSent (never naming a key or unit id).
//
// The first block is what every back-end implements. The second block is served by the AdMob
// back-end only; the defaults are what the LevelPlay back-end answers.
#include "services/ads/AdTypes.h"
#include "services/ads/AdsSystemEvents.h"

namespace Corvane {

class IAdsSystem {
public:
    virtual ~IAdsSystem() = default;

    virtual AdNetwork NetworkName() const = 0;
    // Starts the SDK; the back-end raises OnSDKInitialized when the start has completed.
    virtual void Initialize() = 0;
    virtual bool IsSDKInitialized() const = 0;
    // The back-end holds a banner wish.
    virtual bool ShouldShowBanner() const = 0;
    virtual bool IsBannerShowing() const = 0;
    // Fraction of the screen height, the same whether or not a banner shows; 0 when banners are
    // not used.
    virtual float GetBannerHeight() const = 0;
    // Records the wish and requests a banner.
    virtual void ShowBanner(bool collapsible) = 0;
    // Removes the banner view, so the next ShowBanner requests a fresh one.
    virtual void HideBanner() = 0;
    // Destroys the banner and forgets the wish.
    virtual void DestroyBanner() = 0;
    // ShowInterstitialAd would show an ad now.
    virtual bool WillInterstitialBeShown() const = 0;
    virtual bool IsInterstitialAdLoaded() const = 0;
    // Shows a loaded interstitial or refuses (SDK not started, format not used, full-screen gap not
    // over, nothing loaded).
    virtual void ShowInterstitialAd() = 0;
    virtual bool IsRewardedAdLoaded() const = 0;
    virtual void ShowRewarded() = 0;

    // The events the manager relays.
    virtual AdsSystemEvents& Events() = 0;

    // --- AdMob back-end only ---
    virtual bool IsRewardedInterstitialAdLoaded() const { return false; }
    virtual void ShowRewardedInterstitial() {}
    virtual bool IsAppOpenAdLoaded() const { return false; }
    virtual void ShowAppOpenAd() {}
    // The app is being left by its own doing: the next return shows no app-open ad.
    virtual void SetAppPausedInternally() {}
    virtual bool IsConsentFormModificationReady() const { return false; }
    virtual void ShowConsentForm() {}
    // Stops the SDK before the manager removes this back-end.
    virtual void ShutDown() {}
};

}  // namespace Corvane
