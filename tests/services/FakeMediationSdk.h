#pragma once
// A scripted mediation SDK for the LevelPlay back-end's tests. It keeps every call and setting it
// was given and answers only when the test says so: each answer runs on the calling thread, so a
// test answers late (after ticking the fake clock), never, twice, from a thread of its own, or after
// the back-end is gone. Banner views are numbered; destroying one that is not live is counted as a
// fault of the caller.
#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "services/sdk/levelplay/MediationSdk.h"

namespace servicetest {

class FakeMediationSdk : public sdk::levelplay::MediationSdk {
public:
    using Listener = sdk::levelplay::MediationListener;
    using ViewId = sdk::levelplay::BannerViewId;

    // --- what the back-end did (main thread) ---
    std::vector<std::string> calls;
    std::map<std::string, std::string> metaData;
    std::optional<bool> consent;
    std::string appKey;
    std::vector<bool> pauses;
    std::vector<std::pair<sdk::levelplay::BannerSize, sdk::levelplay::BannerPosition>> bannerLoads;
    std::set<ViewId> liveViews;
    int badBannerDestroys = 0;  // destroy of a view that is not live

    // --- SDK state the back-end reads ---
    std::atomic<bool> interstitialReady{false}, rewardedAvailable{false};

    int count(const std::string& call) const {
        int n = 0;
        for (auto& c : calls) n += c == call;
        return n;
    }
    ViewId lastView() const { return nextView_ - 1; }
    bool hasListener() const { return listenerNow() != nullptr; }
    // The listener as the SDK holds it now (a test may keep it to answer after it was replaced).
    std::shared_ptr<Listener> listenerNow() const {
        std::lock_guard lock(mutex_);
        return listener_;
    }

    // --- answers, on the calling thread ---
    template <class Fn>
    void answer(Fn fn) {
        if (auto l = listenerNow()) fn(*l);
    }
    void started(const std::string& version = "8.4.0") {
        answer([&](Listener& l) { l.OnStarted(version); });
    }
    void interstitialFilled() {
        interstitialReady = true;
        answer([](Listener& l) { l.OnInterstitialReady(); });
    }
    void interstitialNoFill(sdk::levelplay::AdError error = {509, "No ads to show"}) {
        interstitialReady = false;
        answer([&](Listener& l) { l.OnInterstitialLoadFailed(error); });
    }
    // The shown interstitial plays and is closed.
    void interstitialWatched() {
        interstitialReady = false;
        answer([](Listener& l) {
            l.OnInterstitialOpened();
            l.OnInterstitialShowSucceeded();
            l.OnInterstitialClosed();
        });
    }
    void rewardedFilled() {
        rewardedAvailable = true;
        answer([](Listener& l) { l.OnRewardedAvailable(); });
    }
    void rewardedNoFill() {
        rewardedAvailable = false;
        answer([](Listener& l) { l.OnRewardedUnavailable(); });
    }
    void rewardedWatched() {
        rewardedAvailable = false;
        answer([](Listener& l) {
            l.OnRewardedOpened();
            l.OnRewardedEarned();
            l.OnRewardedClosed();
        });
    }
    void bannerLoaded(ViewId view) {
        answer([&](Listener& l) { l.OnBannerLoaded(view); });
    }
    void bannerFailed(ViewId view, sdk::levelplay::AdError error = {606, "No fill"}) {
        answer([&](Listener& l) { l.OnBannerLoadFailed(view, error); });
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
    }
    void ValidateIntegration() override { calls.push_back("ValidateIntegration"); }
    void SetPaused(bool paused) override { pauses.push_back(paused); }
    void LoadInterstitial() override { calls.push_back("LoadInterstitial"); }
    bool IsInterstitialReady() const override { return interstitialReady; }
    void ShowInterstitial() override { calls.push_back("ShowInterstitial"); }
    void LoadRewarded() override { calls.push_back("LoadRewarded"); }
    bool IsRewardedAvailable() const override { return rewardedAvailable; }
    void ShowRewarded() override { calls.push_back("ShowRewarded"); }
    ViewId LoadBanner(sdk::levelplay::BannerSize size, sdk::levelplay::BannerPosition position) override {
        calls.push_back("LoadBanner");
        bannerLoads.emplace_back(size, position);
        liveViews.insert(nextView_);
        return nextView_++;
    }
    void DestroyBanner(ViewId view) override {
        calls.push_back("DestroyBanner");
        if (liveViews.erase(view) == 0) ++badBannerDestroys;
    }

private:
    mutable std::mutex mutex_;
    std::shared_ptr<Listener> listener_;
    ViewId nextView_ = 1;
};

}  // namespace servicetest
