/*
 * Turns calls on the AdMob-style interface into requests to the local ad server and consent
 * service, and their answers into the interface's own types. A load yields an ad object, and
 * showing it opens a house ad screen or banner view whose events go back to the listener through
 * the delivery. Listener state and banner state sit in shared blocks, apart from the ad objects,
 * so answers and events still under way when an ad is destroyed find a block marked dead and stop
 * there.
 */
#include "services/sdk/local/LocalAdmobSdk.h"

#include <mutex>

#include "engine/core/MainThread.h"
#include "engine/platform/Application.h"
#include "engine/core/Object.h"
#include "services/sdk/local/HouseAdScreen.h"
#include "services/sdk/local/HouseBannerView.h"

namespace sdk::local {
namespace admob = sdk::admob;
using Corvane::AdFormat;

namespace {

constexpr const char* kAdapterName = "LocalHouseAdsAdapter";

// Gives nullopt exactly when the code is NONE, so a caller may dereference the result only where
// the error is known to be set.
std::optional<admob::SdkError> ToSdkError(const AdError& e) {
    if (!e) return std::nullopt;
    return admob::SdkError{e.code, e.message};
}

AdFormat ToAdFormat(admob::FullScreenFormat f) {
    switch (f) {
        case admob::FullScreenFormat::Interstitial: return AdFormat::INTERSTITIAL;
        case admob::FullScreenFormat::Rewarded: return AdFormat::REWARDED;
        case admob::FullScreenFormat::RewardedInterstitial: return AdFormat::REWARDED_INTERSTITIAL;
        case admob::FullScreenFormat::AppOpen: return AdFormat::APP_OPEN_AD;
    }
    // Reached only by a value outside the enum; the switch covers each named format.
    return AdFormat::INTERSTITIAL;
}

// Both rewarded formats share one kind of screen, although ToAdFormat keeps them apart for the
// load.
FullScreenKind ToKind(admob::FullScreenFormat f) {
    switch (f) {
        case admob::FullScreenFormat::Rewarded:
        case admob::FullScreenFormat::RewardedInterstitial: return FullScreenKind::Rewarded;
        case admob::FullScreenFormat::AppOpen: return FullScreenKind::AppOpen;
        case admob::FullScreenFormat::Interstitial: break;
    }
    return FullScreenKind::Interstitial;
}

// A listener and whether its ad object still lives; events of a released ad are dropped.
template <class Listener>
struct Events {
    // Guards `listener` and `alive`: they are set from the ad object's side and read on the
    // delivery's thread.
    std::mutex mutex;
    Listener listener;
    bool alive = true;

    void set(Listener l) {
        std::lock_guard lock(mutex);
        listener = std::move(l);
    }
    // Clearing the listener as well as the flag frees whatever its callbacks captured, even while
    // queued events still hold this block.
    void release() {
        std::lock_guard lock(mutex);
        alive = false;
        listener = {};
    }
    // Hands the listener's member `pick` its arguments on the network's thread.
    template <class Pick, class... Args>
    static void Emit(const std::shared_ptr<Events>& self, AdDelivery& delivery, Pick pick, Args... args) {
        // The task holds the block by shared pointer and the arguments by value, so it stays valid
        // after the ad and the caller's variables are gone. The listener is looked up when the
        // task runs, not when it is queued, so one set in between still gets the event.
        delivery.After(0, [self, pick, args...] {
            std::remove_cvref_t<decltype(std::declval<Listener&>().*pick)> fn;
            {
                std::lock_guard lock(self->mutex);
                if (!self->alive) return;
                // The callback is copied under the lock and called after it is let go. Calling it
                // inside would deadlock as soon as a listener called SetListener or destroyed its
                // ad, since both take this mutex.
                fn = self->listener.*pick;
            }
            if (fn) fn(args...);
        });
    }
};

class LocalFullScreenAd final : public admob::FullScreenAd {
public:
    LocalFullScreenAd(std::shared_ptr<LocalNetwork> net, admob::FullScreenFormat format, ServedAd ad)
        : net_(std::move(net)), format_(format), ad_(ad) {}
    ~LocalFullScreenAd() override {
        // Released before the screen is dismissed, so no event that the dismissal sets off reaches
        // the listener of an ad being destroyed.
        events_->release();
        if (HouseAdScreen* s = screen_.get()) s->Dismiss();
    }

    admob::FullScreenFormat Format() const override { return format_; }
    // An ad can be shown once, and freshness is checked at each call, so an app-open ad that was
    // ready after loading can later turn false here.
    bool CanShow() const override { return !shown_ && net_->server->IsFresh(ad_); }
    void SetListener(admob::FullScreenAdListener listener) override { events_->set(std::move(listener)); }

    // Either reports a failure through the listener or uses up the ad and opens its screen.
    // Nothing is reported inside this call: both the failure and the screen's events are queued on
    // the delivery.
    void Show(std::function<void(const admob::Reward&)> onReward) override {
        using E = Events<admob::FullScreenAdListener>;
        AdDelivery& d = *net_->delivery;
        if (!CanShow()) {
            // CanShow fails for two reasons only, so when the ad was not shown before, it must
            // have expired.
            E::Emit(events_, d, &admob::FullScreenAdListener::onFailedToShow,
                    admob::SdkError{1, shown_ ? "The ad was already shown" : "The ad has expired"});
            return;
        }
        // Set before the screen opens and never reset, so a second Show gets the failure above.
        shown_ = true;
        // The screen's callbacks capture these shared pointers and not `this`, because the ad
        // object may be destroyed while the screen can still call them.
        auto ev = events_;
        auto delivery = net_->delivery;
        FullScreenListener l;
        l.opened = [ev, delivery] { E::Emit(ev, *delivery, &admob::FullScreenAdListener::onOpened); };
        l.impression = [ev, delivery] { E::Emit(ev, *delivery, &admob::FullScreenAdListener::onImpression); };
        l.clicked = [ev, delivery] { E::Emit(ev, *delivery, &admob::FullScreenAdListener::onClicked); };
        l.closed = [ev, delivery] { E::Emit(ev, *delivery, &admob::FullScreenAdListener::onClosed); };
        // Without a reward callback the screen's `rewarded` stays empty. The reward does not go
        // through Emit because its callback belongs to this Show and is not a member of the
        // listener.
        if (onReward)
            l.rewarded = [ev, delivery, onReward] {
                delivery->After(0, [ev, onReward] {
                    {
                        std::lock_guard lock(ev->mutex);
                        // The same test as in Emit: a reward still queued when the ad is released
                        // is not granted. The lock ends before onReward runs, so that callback may
                        // use the ad.
                        if (!ev->alive) return;
                    }
                    onReward(admob::Reward{"reward", 1});
                });
            };
        // houseAd indexes HouseAds() directly, so the index the server handed out must still be
        // valid for that list.
        screen_ = HouseAdScreen::Open(ToKind(format_), HouseAds()[ad_.houseAd], net_->settings, std::move(l));
    }
    admob::AdSourceInfo SourceInfo() const override { return {kAdapterName}; }

private:
    std::shared_ptr<LocalNetwork> net_;
    admob::FullScreenFormat format_;
    ServedAd ad_;
    bool shown_ = false;
    std::shared_ptr<Events<admob::FullScreenAdListener>> events_ = std::make_shared<Events<admob::FullScreenAdListener>>();
    engine::Ref<HouseAdScreen> screen_;
};

// A banner that can be loaded again and again. Show and Hide record the wish in the shared View
// and apply it to the engine view if there is one, so they work before, between and after loads.
class LocalBannerAd final : public admob::BannerAd {
public:
    LocalBannerAd(std::shared_ptr<LocalNetwork> net, std::string unitId, float heightFraction, bool atTop)
        : net_(std::move(net)), unitId_(std::move(unitId)), view_(std::make_shared<View>()) {
        view_->heightFraction = heightFraction;
        view_->atTop = atTop;
    }
    ~LocalBannerAd() override {
        events_->release();
        // A load answer already posted to the main thread holds the View too; this flag keeps it
        // from making a banner nobody could remove. It has no lock, so the destructor belongs on
        // the main thread.
        view_->alive = false;
        if (HouseBannerView* v = view_->view.get()) v->Destroy();
    }

    void SetListener(admob::BannerListener listener) override { events_->set(std::move(listener)); }

    // The answer passes through three steps: the server calls back on the delivery's thread, the
    // engine view is made on the main thread, and the events return to the delivery. A failure
    // skips the middle step and leaves a banner from an earlier load in place.
    void Load(const admob::LoadRequest&) override {
        using E = Events<admob::BannerListener>;
        auto ev = events_;
        auto view = view_;
        auto delivery = net_->delivery;
        net_->server->Load(AdFormat::BANNER, unitId_, [ev, view, delivery](std::optional<ServedAd> ad, AdError e) {
            if (!ad) {
                // The server gives an error whenever it gives no ad, which is what makes this
                // dereference valid.
                E::Emit(ev, *delivery, &admob::BannerListener::onFailedToLoad, *ToSdkError(e));
                return;
            }
            // The view is drawn by the engine, so it is made on the main thread; the event then
            // comes from the network's thread like every other.
            const int houseAd = ad->houseAd;
            engine::MainThread::Post([ev, view, delivery, houseAd] {
                if (!view->alive) return;
                // A reload replaces the picture, so the old view has to go first or two banners
                // would lie on top of each other.
                if (HouseBannerView* old = view->view.get()) old->Destroy();
                view->view = HouseBannerView::Create(HouseAds()[houseAd], view->heightFraction, view->atTop, [ev, delivery] {
                    E::Emit(ev, *delivery, &admob::BannerListener::onClicked);
                });
                // Honours a Show that came before the ad had loaded; a Hide in the meantime has
                // cleared the wish again.
                if (view->wantShown) view->view->Show();
                E::Emit(ev, *delivery, &admob::BannerListener::onLoaded);
                E::Emit(ev, *delivery, &admob::BannerListener::onImpression);
            });
        });
    }
    void Show() override {
        view_->wantShown = true;
        if (HouseBannerView* v = view_->view.get()) v->Show();
    }
    void Hide() override {
        view_->wantShown = false;
        if (HouseBannerView* v = view_->view.get()) v->Hide();
    }
    admob::AdSourceInfo SourceInfo() const override { return {kAdapterName}; }

private:
    // Main-thread state of the view, shared with a load answer on its way.
    struct View {
        bool alive = true;
        bool wantShown = false;
        bool atTop = false;
        float heightFraction = 0.08f;
        engine::Ref<HouseBannerView> view;
    };
    std::shared_ptr<LocalNetwork> net_;
    std::string unitId_;
    std::shared_ptr<View> view_;
    std::shared_ptr<Events<admob::BannerListener>> events_ = std::make_shared<Events<admob::BannerListener>>();
};

class LocalConsentForm final : public admob::ConsentForm {
public:
    explicit LocalConsentForm(std::shared_ptr<LocalNetwork> net) : net_(std::move(net)) {}
    void Show(std::function<void(std::optional<admob::SdkError>)> onDismissed) override {
        // Asked for the first time it waits for an answer; reopened, it may be closed.
        const bool reopened = net_->consent->status() == ConsentStatus::OBTAINED;
        net_->consent->ShowForm(reopened, [onDismissed](AdError e) {
            if (onDismissed) onDismissed(ToSdkError(e));
        });
    }

private:
    std::shared_ptr<LocalNetwork> net_;
};

}  // namespace

LocalAdmobSdk::LocalAdmobSdk(std::shared_ptr<LocalNetwork> network) : net_(std::move(network)) {}

// Reports one adapter, the house ads, after a tenth of a second; nothing else has to be started
// first.
void LocalAdmobSdk::Start(std::function<void(const admob::StartReport&)> onComplete) {
    net_->delivery->After(0.1, [onComplete] {
        if (onComplete) onComplete(admob::StartReport{{kAdapterName}});
    });
}

std::string LocalAdmobSdk::VersionString() const { return "local house ads 1.0"; }

std::string LocalAdmobSdk::TestBannerUnitId() const { return std::string(LocalAdServer::kTestUnitPrefix) + "banner"; }

std::string LocalAdmobSdk::TestUnitId(admob::FullScreenFormat format) const {
    return std::string(LocalAdServer::kTestUnitPrefix) + admob::ToString(format);
}

// Of the request settings only the child-directed flag is kept.
void LocalAdmobSdk::SetRequestSettings(const admob::RequestSettings& settings) { childDirected_ = settings.childDirected; }

// The result comes on the delivery's thread, as an ad without an error or an error without an ad.
// The request details and the orientation have no effect here. The callback holds the network by
// shared pointer and not `this`, so the answer can arrive after this object is gone, and the new
// ad keeps the network alive in turn.
void LocalAdmobSdk::LoadFullScreen(admob::FullScreenFormat format, const std::string& unitId,
                                   const admob::LoadRequest&, std::optional<Corvane::AdOrientation>,
                                   admob::FullScreenLoadCallback onResult) {
    auto net = net_;
    net_->server->Load(ToAdFormat(format), unitId, [net, format, onResult](std::optional<ServedAd> ad, AdError e) {
        if (!onResult) return;
        if (!ad) {
            onResult(nullptr, ToSdkError(e));
            return;
        }
        onResult(std::make_unique<LocalFullScreenAd>(net, format, *ad), std::nullopt);
    });
}

// An adaptive banner is reckoned as 90 dp high but takes at most 0.15 of the screen height, which
// matters on low screens; a fixed size is converted from its own height without that cap.
std::unique_ptr<admob::BannerAd> LocalAdmobSdk::CreateBanner(const std::string& unitId, admob::BannerSizeDp size,
                                                             Corvane::BannerPosition position) {
    // As tall as the back-end reckons its banner, so the strip it keeps free fits it exactly.
    const float height = size.adaptive ? std::min(BannerHeightFraction(90), 0.15f) : BannerHeightFraction(size.heightDp);
    return std::make_unique<LocalBannerAd>(net_, unitId, height, position == Corvane::BannerPosition::TOP);
}

// Width in dp is pixels divided by density, with 160 dpi as density 1: 1080 pixels at 480 dpi give
// 1080 / 3 = 360. An unknown dpi of 0 counts as density 1, which avoids a division by zero. The
// height of 90 matches the one CreateBanner uses.
admob::BannerSizeDp LocalAdmobSdk::AnchoredAdaptiveBannerSize() const {
    const engine::ScreenInfo& s = engine::Application::screen();
    const float density = s.dpi > 0 ? s.dpi / 160.f : 1.f;
    return {static_cast<int>(s.width / density), 90, true};
}

void LocalAdmobSdk::UpdateConsentInfo(const admob::ConsentQuery& query,
                                      std::function<void(std::optional<admob::SdkError>)> onUpdated) {
    net_->consent->RequestInfoUpdate(query.underAgeOfConsent, [onUpdated](AdError e) {
        if (onUpdated) onUpdated(ToSdkError(e));
    });
}

// Maps by name, not by number, so the two enums may be numbered differently.
admob::ConsentStatus LocalAdmobSdk::GetConsentStatus() const {
    switch (net_->consent->status()) {
        case ConsentStatus::REQUIRED: return admob::ConsentStatus::Required;
        case ConsentStatus::NOT_REQUIRED: return admob::ConsentStatus::NotRequired;
        case ConsentStatus::OBTAINED: return admob::ConsentStatus::Obtained;
        case ConsentStatus::UNKNOWN: break;
    }
    return admob::ConsentStatus::Unknown;
}

bool LocalAdmobSdk::IsConsentFormAvailable() const { return net_->consent->formAvailable(); }

// A successful load only hands out a form object; the window opens when its Show is called.
void LocalAdmobSdk::LoadConsentForm(admob::ConsentFormCallback onLoaded) {
    auto net = net_;
    net_->consent->LoadForm([net, onLoaded](AdError e) {
        if (!onLoaded) return;
        if (e) onLoaded(nullptr, ToSdkError(e));
        else onLoaded(std::make_shared<LocalConsentForm>(net), std::nullopt);
    });
}

}  // namespace sdk::local
