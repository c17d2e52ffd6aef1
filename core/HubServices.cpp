/*
 * Routes the hub's ad and rating calls through one replaceable table of functions. The default
 * entries look up their service at the moment of the call, so the table can be created before the
 * services exist and keeps working when they come and go.
 */
#include "core/HubServices.h"

#include "engine/core/Log.h"
#include "services/ads/AdsManager.h"
#include "services/promo/RateNativo.h"

namespace mentis {
namespace {

// Runs fn on the live ad manager before returning, which is why callers may capture their
// arguments by reference.
template <class Fn>
void WithAds(const char* what, Fn fn) {
    if (auto* ads = Corvane::AdsManager::Instance())
        fn(*ads);
    else
        engine::Log::info(std::string("Hub: no ad manager is live; ") + what + " skipped");
}

// Built on first use, so it does not depend on static initialisation order.
HubServices& Table() {
    static HubServices table = HubServices::Live();
    return table;
}

}  // namespace

HubServices HubServices::Live() {
    HubServices s;
    s.showBanner = [](bool collapsible) {
        WithAds("show banner", [&](Corvane::AdsManager& a) { a.ShowBanner(collapsible); });
    };
    s.hideBanner = [] { WithAds("hide banner", [](Corvane::AdsManager& a) { a.HideBanner(); }); };
    s.destroyBanner = [] { WithAds("destroy banner", [](Corvane::AdsManager& a) { a.DestroyBanner(); }); };
    s.showInterstitial = [] {
        WithAds("show interstitial", [](Corvane::AdsManager& a) { a.ShowInterstitialAd(); });
    };
    s.setAppPausedInternally = [] {
        WithAds("app-paused notice", [](Corvane::AdsManager& a) { a.SetAppPausedInternally(); });
    };
    s.rate = [] {
        if (auto* r = RateNativo::Instance())
            r->Rate();
        else
            engine::Log::warning("Hub: no review component is live; rating skipped");
    };
    return s;
}

HubServices& HubServices::Get() { return Table(); }

// Starts from the live behaviour, not from the table in force: setting only showBanner and later
// only hideBanner puts showBanner back to live.
void HubServices::Set(HubServices services) {
    HubServices live = Live();
    if (!services.showBanner) services.showBanner = live.showBanner;
    if (!services.hideBanner) services.hideBanner = live.hideBanner;
    if (!services.destroyBanner) services.destroyBanner = live.destroyBanner;
    if (!services.showInterstitial) services.showInterstitial = live.showInterstitial;
    if (!services.setAppPausedInternally) services.setAppPausedInternally = live.setAppPausedInternally;
    if (!services.rate) services.rate = live.rate;
    Table() = std::move(services);
}

}  // namespace mentis
