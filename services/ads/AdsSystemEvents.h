#pragma once
// The events a back-end raises, always on the main thread (a back-end whose SDK answers on another
// thread posts the call to the main-thread dispatcher first). The ad manager relays each one under
// an event of its own name. Events marked AdMob are never raised by the LevelPlay back-end.
#include <string>

#include "engine/core/Event.h"
#include "services/ads/AdRevenue.h"
#include "services/ads/AdTypes.h"

namespace Corvane {

struct AdsSystemEvents {
    engine::Event<> OnSDKInitialized;
    // One sentence of the back-end for the ad log; never holds a key, token or unit id.
    engine::Event<const std::string&, AdLogContext> OnLogSent;
    engine::Event<> OnBannerLoaded, OnBannerFailedToLoad, OnBannerShown, OnBannerClicked;
    engine::Event<> OnInterstitialLoaded, OnInterstitialClosed, OnInterstitialClicked;
    engine::Event<> OnRewardEarned, OnRewardedLoaded, OnRewardedClicked;
    engine::Event<AdFormat, bool> OnAdStateChanged;                  // format, is loaded
    engine::Event<AdFormat, int, int, int> OnMetricsUpdated;         // format, requests, fills, no-fills
    engine::Event<const ImpressionData&> OnImpressionDataReady;      // LevelPlay
    engine::Event<> OnConsentFormModificationReady;                  // AdMob
    engine::Event<> OnRewardedInterstitialLoaded, OnRewardedInterstitialClicked;  // AdMob
    engine::Event<> OnAppOpenAdLoaded, OnAppOpenAdClosed, OnAppOpenAdClicked;     // AdMob
    engine::Event<const AdValue&, const std::string&> OnPaidEvent;  // AdMob: value, adapter class name
};

}  // namespace Corvane
