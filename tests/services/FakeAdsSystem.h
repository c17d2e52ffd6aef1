/*
 * Stands in for an ad SDK by recording calls and keeping plain flags that a test can also set
 * directly. Initialize reads `start` to pick one of four routes; three of them end in
 * completeStart, which sets the ready flag and then raises OnSDKInitialized. Showing a full-screen
 * ad only adds a line to `calls`, so a test raises the outcome itself, for instance with
 * grantReward. Banner calls also track whether a banner is wanted and whether it is up.
 */
#pragma once
// A scripted ad back-end for the manager's tests: its SDK start completes at once, some frames
// later, never, or on another thread (handed to the main thread as a real back-end must); it keeps
// every call it received and serves banners, interstitials and rewards on request.
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MainThread.h"
#include "services/ads/IAdsSystem.h"

namespace servicetest {

class FakeAdsSystem : public engine::Behaviour<FakeAdsSystem>, public Corvane::IAdsSystem {
public:
    enum class Start { Immediate, AfterFrames, Never, FromOtherThread };

    FakeAdsSystem() = default;
    // A std::thread cannot be copied, so the copy is spelled out. Only the network and the start
    // mode carry over: a source with framesToStart = 10 gives a copy that waits 3.
    FakeAdsSystem(const FakeAdsSystem& o) : Behaviour(o), network(o.network), start(o.start) {}
    // Destroying a joinable std::thread ends the program, so the worker is joined first.
    ~FakeAdsSystem() override { joinWorker(); }

    Corvane::AdNetwork network = Corvane::AdNetwork::ADMOB;
    Start start = Start::Immediate;
    int framesToStart = 3;
    float bannerHeight = 0.0625f;
    bool initialized = false, bannerWish = false, bannerShowing = false;
    bool interstitialLoaded = true, rewardedLoaded = true, appOpenLoaded = true, consentFormReady = false;
    bool initializedOnMainThread = false;
    std::vector<std::string> calls;
    Corvane::AdsSystemEvents events;

    // Matches the whole string: a collapsible banner is recorded as "ShowBanner(collapsible)" and
    // does not count as "ShowBanner".
    int count(const std::string& call) const {
        int n = 0;
        for (auto& c : calls) n += c == call;
        return n;
    }
    void grantReward() { events.OnRewardEarned.Invoke(); }
    void joinWorker() {
        if (worker_.joinable()) worker_.join();
    }

    Corvane::AdNetwork NetworkName() const override { return network; }
    void Initialize() override {
        calls.push_back("Initialize");
        switch (start) {
            case Start::Immediate: completeStart(); break;
            case Start::AfterFrames: StartRoutine(startLater()); break;
            case Start::Never: events.OnLogSent.Invoke("SDK start did not answer", Corvane::AdLogContext::GENERAL); break;
            case Start::FromOtherThread:
                // Joining the worker guarantees only that the completion was posted, not that it
                // has run. Assigning over a joinable thread ends the program, so joinWorker must
                // come before a second Initialize in this mode.
                worker_ = std::thread([this] { engine::MainThread::Post([this] { completeStart(); }); });
                break;
        }
    }
    bool IsSDKInitialized() const override { return initialized; }
    bool ShouldShowBanner() const override { return bannerWish; }
    bool IsBannerShowing() const override { return bannerShowing; }
    float GetBannerHeight() const override { return bannerHeight; }
    void ShowBanner(bool collapsible) override {
        calls.push_back(collapsible ? "ShowBanner(collapsible)" : "ShowBanner");
        bannerWish = true;
        // Before the start completes only the wish is kept; completeStart does not raise the
        // banner later.
        bannerShowing = initialized;
    }
    void HideBanner() override {
        calls.push_back("HideBanner");
        // The wish survives a hide; DestroyBanner clears both.
        bannerShowing = false;
    }
    void DestroyBanner() override {
        calls.push_back("DestroyBanner");
        bannerShowing = bannerWish = false;
    }
    bool WillInterstitialBeShown() const override { return initialized && interstitialLoaded; }
    bool IsInterstitialAdLoaded() const override { return interstitialLoaded; }
    void ShowInterstitialAd() override { calls.push_back("ShowInterstitialAd"); }
    bool IsRewardedAdLoaded() const override { return rewardedLoaded; }
    void ShowRewarded() override { calls.push_back("ShowRewarded"); }
    bool IsAppOpenAdLoaded() const override { return appOpenLoaded; }
    void ShowAppOpenAd() override { calls.push_back("ShowAppOpenAd"); }
    void SetAppPausedInternally() override { calls.push_back("SetAppPausedInternally"); }
    bool IsConsentFormModificationReady() const override { return consentFormReady; }
    void ShowConsentForm() override { calls.push_back("ShowConsentForm"); }
    void ShutDown() override { calls.push_back("ShutDown"); }
    Corvane::AdsSystemEvents& Events() override { return events; }

private:
    void completeStart() {
        initializedOnMainThread = engine::MainThread::IsMainThread();
        // Set before the event, so a handler that asks IsSDKInitialized gets true.
        initialized = true;
        events.OnSDKInitialized.Invoke();
    }
    engine::Routine startLater() {
        for (int i = 0; i < framesToStart; ++i) co_await engine::nextFrame();
        completeStart();
    }
    std::thread worker_;
};

}  // namespace servicetest
