#pragma once
// How the local ad network behaves: the "localNetwork" block of the "ads" settings. The network
// serves house ads for the app's own games from its own pictures; nothing leaves the device.
#include <string>

namespace mentis {
class SettingSection;
}

namespace sdk::local {

struct LocalAdSettings {
    // Off by default: the shipped app has no ads at all.
    bool enabled = false;
    // Seconds between a load request and its answer. Short by default: the app-open ad at start
    // has to load within the loading screen's wait, after the ad manager has chosen the network.
    float loadLatencySeconds = 0.1f;
    // Share of load requests that are filled, 0 to 1.
    float fillRate = 0.9f;
    // A loaded app-open ad is stale after this many hours.
    float appOpenExpiryHours = 4.f;
    // The close button of an interstitial appears after this many seconds.
    float interstitialCloseDelaySeconds = 5.f;
    // A rewarded ad must play this long to grant its reward.
    float rewardedWatchSeconds = 15.f;
    // The app-open ad's button to go on to the app appears after this many seconds.
    float appOpenCloseDelaySeconds = 2.f;
    // Seed of the fill draws; 0 draws one from the clock.
    int seed = 0;
    // File in the data folder that keeps the answer to the consent form.
    std::string consentFile = "ad_consent.json";

    // The values of the settings in force; missing keys keep the defaults above, values out of
    // range are reported and brought into range.
    static LocalAdSettings FromAppSettings();
    static LocalAdSettings FromSection(const mentis::SettingSection& section);
};

}  // namespace sdk::local
