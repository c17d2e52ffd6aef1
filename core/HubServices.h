#pragma once
// The hub's calls into the ad layer and the store review. They pass through this table so that
// tests can watch the order of calls; by default each one reaches the live service and, when that
// service is not there, logs why and does nothing.
#include <functional>

namespace mentis {

struct HubServices {
    std::function<void(bool collapsible)> showBanner;
    std::function<void()> hideBanner;
    std::function<void()> destroyBanner;
    std::function<void()> showInterstitial;
    // Tells the ad layer that the app itself is about to send the user out (store, web page).
    std::function<void()> setAppPausedInternally;
    // The store's in-app review, with the store page as fallback.
    std::function<void()> rate;

    // The table in force.
    static HubServices& Get();
    // A table whose entries reach the live services.
    static HubServices Live();
    // Replaces the table; entries left empty keep their live behaviour.
    static void Set(HubServices services);
    static void Reset() { Set(Live()); }
};

}  // namespace mentis
