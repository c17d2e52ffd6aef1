/*
 * Stands in for the ad SDK by passing each asynchronous request to one ScriptedSdk together with
 * the code to run once an answer comes. A successful load makes a state object held by both the
 * fake and the ad handed to the caller. The caller owns and destroys the ad, while the test keeps
 * the state and raises events through the listener stored there. Consent status is shared in the
 * same way between the SDK and its forms. Requests are recorded before the script is asked, so
 * they can be checked even if no answer ever comes.
 */
#pragma once
// A scripted AdMob SDK for tests. Every load, the start and each consent step takes its answer from
// `script` (names below), so it can come now, late, never, twice, from another thread or after its
// owner is gone. It records what it was asked, keeps count of the ad objects alive, and lets a test
// raise the events of an ad (also of one already destroyed: an SDK callback in flight).
//
// Answer names: "Start", "Load:Interstitial", "Load:Rewarded", "Load:RewardedInterstitial",
// "Load:AppOpen", "BannerLoad", "ConsentUpdate", "ConsentFormLoad", "ConsentFormShow".
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ScriptedSdk.h"
#include "services/sdk/admob/AdmobSdk.h"

namespace servicetest {

namespace fakeadmob {
namespace ad = sdk::admob;

inline ad::SdkError errorOf(const ScriptedAnswer& a) { return {a.code, a.message}; }

// Objects alive, shared with the ad objects so they can outlive the fake.
struct Registry {
    // Atomic because a scripted answer may create an ad on another thread.
    std::atomic<int> liveFullScreen{0}, liveBanners{0}, destroyedFullScreen{0}, destroyedBanners{0};
};

// What outlives an ad object: its listener and what was done to it.
struct FullScreenState {
    ad::FullScreenFormat format{};
    ad::FullScreenAdListener listener;
    std::function<void(const ad::Reward&)> onReward;
    // True from the load until the first Show(), which clears it for good: an ad can be shown
    // once.
    std::atomic<bool> canShow{true};
    std::atomic<int> shows{0};
    std::atomic<bool> destroyed{false};
    std::string adapter = "FakeAdapter";

    // Each event checks its handler first, since calling an empty std::function throws; an owner
    // may leave out the ones it doesn't need.
    void Open() { if (listener.onOpened) listener.onOpened(); }
    void Close() { if (listener.onClosed) listener.onClosed(); }
    void Click() { if (listener.onClicked) listener.onClicked(); }
    void Impression() { if (listener.onImpression) listener.onImpression(); }
    void FailShow(int code, std::string message) {
        if (listener.onFailedToShow) listener.onFailedToShow({code, std::move(message)});
    }
    void Paid(Corvane::AdValue value) { if (listener.onPaid) listener.onPaid(value); }
    // The reward handler arrives with Show(), so before that this does nothing.
    void EarnReward() { if (onReward) onReward({"coins", 1}); }
};

// The thin object the caller owns. Everything a test wants to see or trigger sits in the shared
// state, which stays usable after this object is deleted.
class FakeFullScreenAd : public ad::FullScreenAd {
public:
    FakeFullScreenAd(std::shared_ptr<FullScreenState> s, std::shared_ptr<Registry> r) : state(std::move(s)), reg(std::move(r)) {
        ++reg->liveFullScreen;
    }
    ~FakeFullScreenAd() override {
        // Only marks the state; the listener stays in place, so a test can still raise an event on
        // a destroyed ad.
        state->destroyed = true;
        --reg->liveFullScreen;
        ++reg->destroyedFullScreen;
    }
    ad::FullScreenFormat Format() const override { return state->format; }
    bool CanShow() const override { return state->canShow; }
    void SetListener(ad::FullScreenAdListener l) override { state->listener = std::move(l); }
    // Records the request but raises nothing: the test decides whether the ad opens, fails or
    // closes by calling Open(), FailShow() or Close() on the state.
    void Show(std::function<void(const ad::Reward&)> onReward) override {
        state->onReward = std::move(onReward);
        ++state->shows;
        state->canShow = false;
    }
    ad::AdSourceInfo SourceInfo() const override { return {state->adapter}; }

    std::shared_ptr<FullScreenState> state;
    std::shared_ptr<Registry> reg;
};

struct BannerState {
    std::string unitId;
    ad::BannerSizeDp size;
    Corvane::BannerPosition position{};
    ad::BannerListener listener;
    // Each Load() on the same banner adds an entry, so reloads can be counted and their requests
    // compared.
    std::vector<ad::LoadRequest> loads;
    std::atomic<bool> showing{false};
    std::atomic<int> shows{0};
    std::atomic<bool> destroyed{false};
    std::string adapter = "FakeBannerAdapter";

    void Loaded() { if (listener.onLoaded) listener.onLoaded(); }
    void FailLoad(int code, std::string message) {
        if (listener.onFailedToLoad) listener.onFailedToLoad({code, std::move(message)});
    }
    void Click() { if (listener.onClicked) listener.onClicked(); }
    void Paid(Corvane::AdValue value) { if (listener.onPaid) listener.onPaid(value); }
};

class FakeBanner : public ad::BannerAd {
public:
    FakeBanner(std::shared_ptr<BannerState> s, std::shared_ptr<Registry> r, ScriptedSdk& script)
        : state(std::move(s)), reg(std::move(r)), script_(script) {
        ++reg->liveBanners;
    }
    ~FakeBanner() override {
        state->destroyed = true;
        // A destroyed banner can't remain on screen, even if its owner never called Hide().
        state->showing = false;
        --reg->liveBanners;
        ++reg->destroyedBanners;
    }
    void SetListener(ad::BannerListener l) override { state->listener = std::move(l); }
    void Load(const ad::LoadRequest& request) override {
        state->loads.push_back(request);
        // The callback holds the state and not this, so a late answer still reaches the listener
        // after the banner is deleted without touching freed memory.
        script_.Answer("BannerLoad", [s = state](const ScriptedAnswer& a) {
            if (a.ok)
                s->Loaded();
            else
                s->FailLoad(a.code, a.message);
        });
    }
    void Show() override {
        state->showing = true;
        ++state->shows;
    }
    void Hide() override { state->showing = false; }
    ad::AdSourceInfo SourceInfo() const override { return {state->adapter}; }

    std::shared_ptr<BannerState> state;
    std::shared_ptr<Registry> reg;

private:
    // A plain reference to the script inside the fake SDK, so Load() must not be called once that
    // fake is gone.
    ScriptedSdk& script_;
};

// One object for the SDK and its forms, so a form that finishes changes what GetConsentStatus()
// returns.
struct ConsentShared {
    std::atomic<ad::ConsentStatus> status{ad::ConsentStatus::NotRequired};
    // What a form answered with success leaves behind; a test sets it beforehand to play another
    // outcome.
    std::atomic<ad::ConsentStatus> statusAfterForm{ad::ConsentStatus::Obtained};
    std::atomic<int> formShows{0};
};

class FakeConsentForm : public ad::ConsentForm {
public:
    FakeConsentForm(std::shared_ptr<ConsentShared> c, ScriptedSdk& script) : consent_(std::move(c)), script_(script) {}
    void Show(std::function<void(std::optional<ad::SdkError>)> onDismissed) override {
        ++consent_->formShows;
        script_.Answer("ConsentFormShow", [c = consent_, onDismissed](const ScriptedAnswer& a) {
            // A failed form reports the error and leaves the status as it was.
            if (!a.ok) return onDismissed(errorOf(a));
            // The status changes before the callback runs, so an owner that asks for it from there
            // gets the new one.
            c->status = c->statusAfterForm.load();
            onDismissed(std::nullopt);
        });
    }

private:
    std::shared_ptr<ConsentShared> consent_;
    ScriptedSdk& script_;
};

}  // namespace fakeadmob

class FakeAdmobSdk : public sdk::admob::AdmobSdk {
public:
    using Format = sdk::admob::FullScreenFormat;
    struct LoadCall {
        Format format;
        std::string unitId;
        sdk::admob::LoadRequest request;
        std::optional<Corvane::AdOrientation> orientation;
    };

    // Load and consent form callbacks use this object and its members, so threads still delivering
    // answers must finish before the members are destroyed.
    ~FakeAdmobSdk() override { script.JoinThreads(); }

    ScriptedSdk script;
    std::shared_ptr<fakeadmob::Registry> registry = std::make_shared<fakeadmob::Registry>();
    std::shared_ptr<fakeadmob::ConsentShared> consent = std::make_shared<fakeadmob::ConsentShared>();
    std::atomic<bool> formAvailable{true};
    sdk::admob::BannerSizeDp adaptiveSize{411, 61, true};

    // What was asked (main thread only).
    int starts = 0;
    std::optional<sdk::admob::RequestSettings> settings;
    int settingsBeforeStart = 0;  // SetRequestSettings calls made before the first Start
    bool pauseWhileAdShows = false;
    std::vector<LoadCall> loads;
    std::vector<std::shared_ptr<fakeadmob::BannerState>> banners;  // every banner created, in order
    std::vector<std::optional<sdk::admob::ConsentQuery>> consentQueries;

    void Start(std::function<void(const sdk::admob::StartReport&)> onComplete) override {
        // Counted when asked, not when answered, so settings sent while the start is still pending
        // no longer count as made before it.
        ++starts;
        // The answer's result is ignored: even a refused one completes with a report of one
        // adapter. To play a start that fails, the script has to withhold the answer.
        script.Answer("Start", [onComplete](const ScriptedAnswer&) { onComplete({{"FakeAdapter"}}); });
    }
    std::string VersionString() const override { return "fake-1.0"; }
    std::string TestBannerUnitId() const override { return "test-banner"; }
    std::string TestUnitId(Format format) const override { return std::string("test-") + sdk::admob::ToString(format); }
    void SetRequestSettings(const sdk::admob::RequestSettings& s) override {
        settings = s;
        if (starts == 0) ++settingsBeforeStart;
    }
    void SetPauseAppWhileAdShows(bool pause) override { pauseWhileAdShows = pause; }

    void LoadFullScreen(Format format, const std::string& unitId, const sdk::admob::LoadRequest& request,
                        std::optional<Corvane::AdOrientation> orientation,
                        sdk::admob::FullScreenLoadCallback onResult) override {
        loads.push_back({format, unitId, request, orientation});
        // The answer name is built from the format, so the script can answer each kind of ad
        // differently.
        script.Answer(std::string("Load:") + sdk::admob::ToString(format),
                      [this, format, onResult, reg = registry](const ScriptedAnswer& a) {
                          // A failed load gives no ad and makes no state, so lastAd() keeps
                          // returning the earlier one.
                          if (!a.ok) return onResult(nullptr, fakeadmob::errorOf(a));
                          // Made per answer and not per request, so an answer delivered twice
                          // hands out two separate ads.
                          auto state = std::make_shared<fakeadmob::FullScreenState>();
                          state->format = format;
                          {
                              // The lock covers only the list and is released before onResult: a
                              // callback that called lastAd() under it would lock the same mutex
                              // twice.
                              std::lock_guard lock(mutex_);
                              made_.push_back(state);
                          }
                          onResult(std::make_unique<fakeadmob::FakeFullScreenAd>(state, reg), std::nullopt);
                      });
    }

    std::unique_ptr<sdk::admob::BannerAd> CreateBanner(const std::string& unitId, sdk::admob::BannerSizeDp size,
                                                       Corvane::BannerPosition position) override {
        auto state = std::make_shared<fakeadmob::BannerState>();
        state->unitId = unitId;
        state->size = size;
        state->position = position;
        // Keeps the state alive after the banner is destroyed, so a test can still look at it or
        // raise its events.
        banners.push_back(state);
        return std::make_unique<fakeadmob::FakeBanner>(state, registry, script);
    }
    sdk::admob::BannerSizeDp AnchoredAdaptiveBannerSize() const override { return adaptiveSize; }

    void UpdateConsentInfo(const sdk::admob::ConsentQuery& query,
                           std::function<void(std::optional<sdk::admob::SdkError>)> onUpdated) override {
        consentQueries.push_back(query);
        // Success doesn't alter the status; a test sets consent->status itself to choose what the
        // owner finds afterwards.
        script.Answer("ConsentUpdate", [onUpdated](const ScriptedAnswer& a) {
            if (a.ok)
                onUpdated(std::nullopt);
            else
                onUpdated(fakeadmob::errorOf(a));
        });
    }
    sdk::admob::ConsentStatus GetConsentStatus() const override { return consent->status; }
    bool IsConsentFormAvailable() const override { return formAvailable; }
    void LoadConsentForm(sdk::admob::ConsentFormCallback onLoaded) override {
        script.Answer("ConsentFormLoad", [this, onLoaded](const ScriptedAnswer& a) {
            if (!a.ok) return onLoaded(nullptr, fakeadmob::errorOf(a));
            onLoaded(std::make_shared<fakeadmob::FakeConsentForm>(consent, script), std::nullopt);
        });
    }

    // The last full-screen ad of a format that the SDK handed out (alive or not), or null.
    std::shared_ptr<fakeadmob::FullScreenState> lastAd(Format format) const {
        std::lock_guard lock(mutex_);
        // Searches from the newest backwards, in the order the answers came, which can differ from
        // the order of the requests.
        for (auto it = made_.rbegin(); it != made_.rend(); ++it)
            if ((*it)->format == format) return *it;
        return nullptr;
    }
    // Takes no lock, unlike lastAd(): banners are created directly and not from a scripted answer
    // that may come on another thread.
    std::shared_ptr<fakeadmob::BannerState> lastBanner() const { return banners.empty() ? nullptr : banners.back(); }
    int loadsOf(Format format) const {
        int n = 0;
        for (auto& l : loads) n += l.format == format;
        return n;
    }
    int liveAds() const { return registry->liveFullScreen + registry->liveBanners; }

private:
    // Mutable so that the const lastAd() can lock it.
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<fakeadmob::FullScreenState>> made_;
};

}  // namespace servicetest
