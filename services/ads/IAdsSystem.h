#pragma once
// What the ad manager asks of an ad back-end. Every call is made on the main thread; a request the
// back-end cannot serve is refused with one log sentence of its own.
#include "services/ads/AdTypes.h"

namespace Corvane {

class IAdsSystem {
public:
    virtual ~IAdsSystem() = default;

    virtual AdNetwork NetworkName() const = 0;
    // Starts the SDK; the back-end reports when the start has completed.
    virtual void Initialize() = 0;
    virtual bool IsSDKInitialized() const = 0;
    // The back-end holds a banner wish.
    virtual bool ShouldShowBanner() const = 0;
    virtual bool IsBannerShowing() const = 0;
    // Fraction of the screen height; 0 when banners are not used.
    virtual float GetBannerHeight() const = 0;
    virtual void ShowBanner(bool collapsible) = 0;
    virtual void HideBanner() = 0;
    // Destroys the banner and forgets the wish.
    virtual void DestroyBanner() = 0;
    // ShowInterstitialAd would show an ad now.
    virtual bool WillInterstitialBeShown() const = 0;
    virtual bool IsInterstitialAdLoaded() const = 0;
    virtual void ShowInterstitialAd() = 0;
    virtual bool IsRewardedAdLoaded() const = 0;
    virtual void ShowRewarded() = 0;
};

}  // namespace Corvane
