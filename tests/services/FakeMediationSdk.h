#pragma once
// A scripted mediation SDK for the LevelPlay back-end's tests. The start, every load and every show
// take their answer from `script` (names below), so it comes now, late, never, twice, from another
// thread or only when the test releases it. Each answer goes to the listener that was set when the
// call was made, as an SDK request in flight holds it: released after the back-end is gone, it
// still arrives. The fake keeps every call and setting, numbers its banner views and counts a
// destroy of a view that is not live as a fault of the caller.
//
// Answer names: "Start", "Load:Interstitial", "Load:Rewarded", "BannerLoad", "Show:Interstitial",
// "Show:Rewarded". A successful show plays the ad through (opened, then closed; a rewarded one
// earns its reward first); a failed one reports its show failure.
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ScriptedSdk.h"
#include "services/sdk/levelplay/MediationSdk.h"

namespace servicetest {

class FakeMediationSdk : public sdk::levelplay::MediationSdk {
public:
    using Listener = sdk::levelplay::MediationListener;
    using ViewId = sdk::levelplay::BannerViewId;

    ~FakeMediationSdk() override { script.JoinThreads(); }

    ScriptedSdk script;
    std::string version = "8.4.0";

    // --- what the back-end did (main thread) ---
    std::vector<std::string> calls;
    std::map<std::string, std::string> metaData;
    std::optional<bool> consent;
    std::string appKey;
    std::vector<bool> pauses;
    std::vector<std::pair<sdk::levelplay::BannerSize, sdk::levelplay::BannerPosition>> bannerLoads;
    std::set<ViewId> liveViews;
    int badBannerDestroys = 0;  // destroy of a view that is not live

    // --- SDK state the back-end reads; a test may set it directly ---
    std::atomic<bool> interstitialReady{false}, rewardedAvailable{false};

    int count(const std::string& call) const {
        int n = 0;
        for (auto& c : calls) n += c == call;
        return n;
    }
    ViewId lastView() const { return nextView_ - 1; }
    std::shared_ptr<Listener> listenerNow() const {
        std::lock_guard lock(mutex_);
        return listener_;
    }
    bool hasListener() const { return listenerNow() != nullptr; }
    // A callback nobody asked for, to the listener set now, on the calling thread.
    template <class Fn>
    void raise(Fn fn) {
        if (auto l = listenerNow()) fn(*l);
    }

    // --- MediationSdk ---
    void SetListener(std::shared_ptr<Listener> listener) override {
        calls.push_back(listener ? "SetListener" : "SetListener(null)");
        std::lock_guard lock(mutex_);
        listener_ = std::move(listener);
    }
    void SetMetaData(const std::string& key, const std::string& value) override {
        calls.push_back("SetMetaData");
        metaData[key] = value;
    }
    void SetConsent(bool c) override {
        calls.push_back("SetConsent");
        consent = c;
    }
    void Start(const std::string& key) override {
        calls.push_back("Start");
        appKey = key;
        answer("Start", [v = version](Listener& l, const ScriptedAnswer&) { l.OnStarted(v); });
    }
    void ValidateIntegration() override { calls.push_back("ValidateIntegration"); }
    void SetPaused(bool paused) override { pauses.push_back(paused); }

    void LoadInterstitial() override {
        calls.push_back("LoadInterstitial");
        answer("Load:Interstitial", [this](Listener& l, const ScriptedAnswer& a) {
            interstitialReady = a.ok;
            if (a.ok) l.OnInterstitialReady();
            else l.OnInterstitialLoadFailed(errorOf(a));
        });
    }
    bool IsInterstitialReady() const override { return interstitialReady; }
    void ShowInterstitial() override {
        calls.push_back("ShowInterstitial");
        answer("Show:Interstitial", [this](Listener& l, const ScriptedAnswer& a) {
            if (!a.ok) return l.OnInterstitialShowFailed(errorOf(a));
            interstitialReady = false;
            l.OnInterstitialOpened();
            l.OnInterstitialShowSucceeded();
            l.OnInterstitialClosed();
        });
    }

    void LoadRewarded() override {
        calls.push_back("LoadRewarded");
        answer("Load:Rewarded", [this](Listener& l, const ScriptedAnswer& a) {
            rewardedAvailable = a.ok;
            if (a.ok) l.OnRewardedAvailable();
            else l.OnRewardedUnavailable();
        });
    }
    bool IsRewardedAvailable() const override { return rewardedAvailable; }
    void ShowRewarded() override {
        calls.push_back("ShowRewarded");
        answer("Show:Rewarded", [this](Listener& l, const ScriptedAnswer& a) {
            if (!a.ok) return l.OnRewardedShowFailed(errorOf(a));
            rewardedAvailable = false;
            l.OnRewardedOpened();
            l.OnRewardedEarned();
            l.OnRewardedClosed();
        });
    }

    ViewId LoadBanner(sdk::levelplay::BannerSize size, sdk::levelplay::BannerPosition position) override {
        calls.push_back("LoadBanner");
        bannerLoads.emplace_back(size, position);
        const ViewId view = nextView_++;
        liveViews.insert(view);
        answer("BannerLoad", [view](Listener& l, const ScriptedAnswer& a) {
            if (a.ok) l.OnBannerLoaded(view);
            else l.OnBannerLoadFailed(view, errorOf(a));
        });
        return view;
    }
    void DestroyBanner(ViewId view) override {
        calls.push_back("DestroyBanner");
        if (liveViews.erase(view) == 0) ++badBannerDestroys;
    }

private:
    static sdk::levelplay::AdError errorOf(const ScriptedAnswer& a) { return {a.code, a.message}; }

    template <class Deliver>
    void answer(const std::string& name, Deliver deliver) {
        script.Answer(name, [held = listenerNow(), deliver](const ScriptedAnswer& a) {
            if (held) deliver(*held, a);
        });
    }

    mutable std::mutex mutex_;
    std::shared_ptr<Listener> listener_;
    ViewId nextView_ = 1;
};

}  // namespace servicetest
