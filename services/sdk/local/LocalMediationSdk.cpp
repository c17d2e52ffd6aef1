/*
 * Serves interstitial, rewarded and banner ads from the local network through a mediation-style
 * interface with one shared listener. Loads are answered by the ad server on the delivery's thread
 * and posted to the main thread, where slots are filled, views made and the listener called. Each
 * full-screen format has one slot, which a load fills and a show empties. Posted work checks a
 * shared alive flag before it touches this object, since the object may be gone by then.
 */
#include "services/sdk/local/LocalMediationSdk.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/platform/Application.h"
#include "services/sdk/local/HouseAdScreen.h"
#include "services/sdk/local/HouseBannerView.h"

namespace sdk::local {
namespace lp = sdk::levelplay;
using Corvane::AdFormat;

namespace {

lp::AdError ToLevelPlay(const AdError& e) { return {e.code, e.message}; }

// Smart picks by screen height in dp: at 320 dpi the density is 2 and the limit 1440 pixels, so a
// screen 1600 high gets 90 and one 1280 high gets 50. The density is rounded to a whole number, so
// 240 dpi (1.5) also counts as 2.
int HeightDp(lp::BannerSize size) {
    switch (size) {
        case lp::BannerSize::Standard: return 50;
        case lp::BannerSize::Large: return 90;
        case lp::BannerSize::Rectangle: return 250;
        case lp::BannerSize::Smart: break;
    }
    const engine::ScreenInfo& s = engine::Application::screen();
    const int density = static_cast<int>(std::nearbyint(s.dpi / 160.f));
    return s.height > 720 * density ? 90 : 50;
}

lp::ImpressionRecord Impression(const char* unit, const char* placement) {
    // House ads earn nothing, so the record carries no revenue.
    return {"house", unit, placement, std::nullopt};
}

}  // namespace

LocalMediationSdk::LocalMediationSdk(std::shared_ptr<LocalNetwork> network) : net_(std::move(network)) {}

// The flag must fall before anything else, so work already posted to the main thread finds it
// false and leaves. That test and this destructor have to run on the same thread, or the object
// could go between the test and its use.
LocalMediationSdk::~LocalMediationSdk() {
    *alive_ = false;
    if (HouseBannerView* b = banner_.get()) b->Destroy();
    if (HouseAdScreen* s = screen_.get()) s->Dismiss();
}

void LocalMediationSdk::SetListener(std::shared_ptr<Listener> listener) {
    // The pointer is swapped under the lock; calls under way keep the old listener alive through
    // their own copy.
    std::lock_guard lock(mutex_);
    listener_ = std::move(listener);
}

void LocalMediationSdk::SetMetaData(const std::string& key, const std::string& value) {
    // Other keys are ignored, and only the exact text "true" sets the flag; "1" or "True" clears
    // it.
    if (key == "is_child_directed") childDirected_ = value == "true";
}

void LocalMediationSdk::SetConsent(bool consent) { consent_ = consent; }

// Calls the listener on the main thread after at least `seconds`, by way of the delivery. The
// listener is fetched at the last moment, so one set after this call still gets the event, and
// with none set the event is dropped.
void LocalMediationSdk::Tell(double seconds, std::function<void(Listener&)> call) {
    std::weak_ptr<bool> alive = alive_;
    auto* self = this;
    net_->delivery->After(seconds, [alive, self, call = std::move(call)] {
        engine::MainThread::Post([alive, self, call] {
            auto live = alive.lock();
            // Has to come before any use of `self`, which is a plain pointer and may dangle once
            // the flag is false.
            if (!live || !*live) return;
            std::shared_ptr<Listener> l;
            {
                std::lock_guard lock(self->mutex_);
                // Copied so that the call runs outside the lock: a listener may ask
                // IsInterstitialReady or start a show, which take the same mutex.
                l = self->listener_;
            }
            if (l) call(*l);
        });
    });
}

void LocalMediationSdk::Start(const std::string&) {
    // Repeated starts are ignored, so OnStarted is told at most once.
    if (started_) return;
    started_ = true;
    Tell(0.1, [](Listener& l) { l.OnStarted("local house ads 1.0"); });
}

void LocalMediationSdk::ValidateIntegration() { engine::Log::info("Local ad network: integration is complete"); }

// Asks for an ad under a unit id without the test prefix, so the configured fill rate applies. The
// answer is moved to the main thread before this object is touched, which is why the first
// callback only passes its captures on.
void LocalMediationSdk::LoadInterstitial() {
    std::weak_ptr<bool> alive = alive_;
    auto* self = this;
    net_->server->Load(AdFormat::INTERSTITIAL, "house-interstitial", [alive, self](std::optional<ServedAd> ad, AdError e) {
        engine::MainThread::Post([alive, self, ad, e] {
            auto live = alive.lock();
            if (!live || !*live) return;
            std::shared_ptr<Listener> l;
            {
                std::lock_guard lock(self->mutex_);
                // Only a filled request writes the slot: a failed reload leaves an ad loaded
                // earlier ready to show. The slot is set before the listener hears of it, so
                // IsInterstitialReady is already true inside OnInterstitialReady.
                if (ad) self->interstitial_ = ad;
                l = self->listener_;
            }
            if (!l) return;
            if (ad) l->OnInterstitialReady();
            else l->OnInterstitialLoadFailed(ToLevelPlay(e));
        });
    });
}

bool LocalMediationSdk::IsInterstitialReady() const {
    std::lock_guard lock(mutex_);
    return interstitial_.has_value();
}

// Works like LoadInterstitial with the rewarded slot, except that the listener hears only that no
// ad is available, without the error.
void LocalMediationSdk::LoadRewarded() {
    std::weak_ptr<bool> alive = alive_;
    auto* self = this;
    net_->server->Load(AdFormat::REWARDED, "house-rewarded", [alive, self](std::optional<ServedAd> ad, AdError) {
        engine::MainThread::Post([alive, self, ad] {
            auto live = alive.lock();
            if (!live || !*live) return;
            std::shared_ptr<Listener> l;
            {
                std::lock_guard lock(self->mutex_);
                if (ad) self->rewarded_ = ad;
                l = self->listener_;
            }
            if (!l) return;
            if (ad) l->OnRewardedAvailable();
            else l->OnRewardedUnavailable();
        });
    });
}

bool LocalMediationSdk::IsRewardedAvailable() const {
    std::lock_guard lock(mutex_);
    return rewarded_.has_value();
}

void LocalMediationSdk::ShowInterstitial() { Show(false); }
void LocalMediationSdk::ShowRewarded() { Show(true); }

// Takes the ad out of its slot and opens its screen, or reports why it can't. The screen's events
// pass through Tell, so the listener is never called from inside the screen's own callback.
void LocalMediationSdk::Show(bool rewarded) {
    std::optional<ServedAd> ad;
    {
        std::lock_guard lock(mutex_);
        std::optional<ServedAd>& slot = rewarded ? rewarded_ : interstitial_;
        // Copied and cleared under one lock, so two shows cannot take the same ad.
        ad = slot;
        slot.reset();  // one show per loaded ad
    }
    // screen_ is not cleared when an ad closes; the test relies on the reference reading empty
    // once the screen is gone.
    if (!ad || screen_.get()) {
        const lp::AdError error{1, ad ? "Another ad is showing" : "No ad is loaded"};
        if (rewarded) Tell(0, [error](Listener& l) { l.OnRewardedShowFailed(error); });
        else Tell(0, [error](Listener& l) { l.OnInterstitialShowFailed(error); });
        return;
    }
    FullScreenListener screen;
    if (rewarded) {
        // These callbacks hold `this` itself, unlike the posted tasks, so the destructor has to
        // dismiss the screen before the object goes.
        screen.opened = [this] { Tell(0, [](Listener& l) { l.OnRewardedOpened(); }); };
        screen.impression = [this] {
            Tell(0, [](Listener& l) { l.OnImpression(Impression("rewarded_video", "DefaultRewardedVideo")); });
        };
        screen.clicked = [this] { Tell(0, [](Listener& l) { l.OnRewardedClicked(); }); };
        screen.rewarded = [this] { Tell(0, [](Listener& l) { l.OnRewardedEarned(); }); };
        screen.closed = [this] { Tell(0, [](Listener& l) { l.OnRewardedClosed(); }); };
    } else {
        screen.opened = [this] {
            // Both calls share one Tell, which fixes their order: opened, then show succeeded.
            Tell(0, [](Listener& l) {
                l.OnInterstitialOpened();
                l.OnInterstitialShowSucceeded();
            });
        };
        screen.impression = [this] {
            Tell(0, [](Listener& l) { l.OnImpression(Impression("interstitial", "DefaultInterstitial")); });
        };
        screen.clicked = [this] { Tell(0, [](Listener& l) { l.OnInterstitialClicked(); }); };
        screen.closed = [this] { Tell(0, [](Listener& l) { l.OnInterstitialClosed(); }); };
    }
    screen_ = HouseAdScreen::Open(rewarded ? FullScreenKind::Rewarded : FullScreenKind::Interstitial,
                                  HouseAds()[ad->houseAd], net_->settings, std::move(screen));
}

// Returns the new view's id at once; the banner follows when the server answers. The newest id
// becomes the live one, so if views 4 and 5 are requested in quick succession, the answer for 4 is
// dropped and only 5 makes a banner.
lp::BannerViewId LocalMediationSdk::LoadBanner(lp::BannerSize size, lp::BannerPosition position) {
    const lp::BannerViewId view = nextView_++;
    liveView_ = view;
    const float height = BannerHeightFraction(HeightDp(size));
    const bool atTop = position == lp::BannerPosition::Top;
    std::weak_ptr<bool> alive = alive_;
    auto* self = this;
    net_->server->Load(AdFormat::BANNER, "house-banner",
                       [alive, self, view, height, atTop](std::optional<ServedAd> ad, AdError e) {
                           engine::MainThread::Post([alive, self, view, height, atTop, ad, e] {
                               auto live = alive.lock();
                               if (!live || !*live || self->liveView_ != view) return;  // destroyed meanwhile
                               std::shared_ptr<Listener> l;
                               {
                                   std::lock_guard lock(self->mutex_);
                                   l = self->listener_;
                               }
                               if (!ad) {
                                   if (l) l->OnBannerLoadFailed(view, ToLevelPlay(e));
                                   return;
                               }
                               // Runs only once the new ad is there, so a banner already on screen
                               // stays until its replacement is ready, and also when the load
                               // fails.
                               if (HouseBannerView* old = self->banner_.get()) old->Destroy();
                               // A loaded banner shows at once on this network.
                               self->banner_ = HouseBannerView::Create(HouseAds()[ad->houseAd], height, atTop, [self, view] {
                                   self->Tell(0, [view](Listener& l) {
                                       l.OnBannerClicked(view);
                                       l.OnBannerLeftApplication(view);
                                   });
                               });
                               self->banner_->Show();
                               if (l) {
                                   l->OnBannerLoaded(view);
                                   l->OnImpression(Impression("banner", "DefaultBanner"));
                               }
                           });
                       });
    return view;
}

// Only the live view can be destroyed; 0 means there is none, so a repeated call does nothing.
// Setting liveView_ to 0 also cancels a load still under way, as its answer no longer matches.
void LocalMediationSdk::DestroyBanner(lp::BannerViewId view) {
    if (view == 0 || view != liveView_) return;
    liveView_ = 0;
    if (HouseBannerView* b = banner_.get()) b->Destroy();
    banner_ = {};
}

}  // namespace sdk::local
