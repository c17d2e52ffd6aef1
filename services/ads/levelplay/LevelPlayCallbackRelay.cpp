/*
 * Carries the mediation SDK's callbacks over to the ad back-end on the main thread. Each callback
 * method wraps one handler call in a lambda and gives it to post, which queues it and returns, so
 * the back-end does its work outside the SDK's own call. The only state is a weak pointer to a
 * cell holding the back-end's address, and it is looked at when the task runs, not when it is
 * queued.
 */
#include "services/ads/levelplay/LevelPlayCallbackRelay.h"

#include "engine/core/MainThread.h"
#include "services/ads/levelplay/LevelPlayAdsSystem.h"

namespace Corvane {

using sdk::levelplay::AdError;
using sdk::levelplay::BannerViewId;

// The task takes its own copy of the weak pointer, so it no longer needs the relay once it is
// queued.
void LevelPlayCallbackRelay::post(std::function<void(LevelPlayAdsSystem&)> handler) {
    // Posted even from the main thread: the SDK may answer inside the call that asked, before the
    // caller has stored what the answer refers to.
    engine::MainThread::Post([target = target_, handler = std::move(handler)] {
        // Two cases drop the call: the lock fails once the cell is freed, and the second test
        // catches a cell that still exists but holds null. The lock keeps the cell alive, not the
        // back-end it points to, so the back-end must not be destroyed on another thread while a
        // handler runs.
        if (auto alive = target.lock(); alive && *alive) handler(**alive);
    });
}

// Captured by value, as are the records and errors below: the task runs later, when the SDK's
// reference may no longer be valid.
void LevelPlayCallbackRelay::OnStarted(const std::string& sdkVersion) {
    post([sdkVersion](LevelPlayAdsSystem& s) { s.HandleStarted(sdkVersion); });
}
void LevelPlayCallbackRelay::OnImpression(const sdk::levelplay::ImpressionRecord& record) {
    post([record](LevelPlayAdsSystem& s) { s.HandleImpression(record); });
}

void LevelPlayCallbackRelay::OnBannerLoaded(BannerViewId view) {
    post([view](LevelPlayAdsSystem& s) { s.HandleBannerLoaded(view); });
}
void LevelPlayCallbackRelay::OnBannerLoadFailed(BannerViewId view, const AdError& error) {
    post([view, error](LevelPlayAdsSystem& s) { s.HandleBannerLoadFailed(view, error); });
}
// This and the next three callbacks share one handler and differ in the label and the last
// argument, which is true only for the click.
void LevelPlayCallbackRelay::OnBannerClicked(BannerViewId view) {
    post([view](LevelPlayAdsSystem& s) { s.HandleBannerNotice(view, "[Banner.OnAdClickedEvent]", true); });
}
void LevelPlayCallbackRelay::OnBannerScreenPresented(BannerViewId view) {
    post([view](LevelPlayAdsSystem& s) { s.HandleBannerNotice(view, "[Banner.OnAdScreenPresentedEvent]", false); });
}
void LevelPlayCallbackRelay::OnBannerScreenDismissed(BannerViewId view) {
    post([view](LevelPlayAdsSystem& s) { s.HandleBannerNotice(view, "[Banner.OnAdScreenDismissedEvent]", false); });
}
void LevelPlayCallbackRelay::OnBannerLeftApplication(BannerViewId view) {
    post([view](LevelPlayAdsSystem& s) { s.HandleBannerNotice(view, "[Banner.OnAdLeftApplicationEvent]", false); });
}

// Interstitial and rewarded callbacks carry no view id, so their handlers receive at most an
// error.
void LevelPlayCallbackRelay::OnInterstitialReady() {
    post([](LevelPlayAdsSystem& s) { s.HandleInterstitialReady(); });
}
void LevelPlayCallbackRelay::OnInterstitialLoadFailed(const AdError& error) {
    post([error](LevelPlayAdsSystem& s) { s.HandleInterstitialLoadFailed(error); });
}
void LevelPlayCallbackRelay::OnInterstitialOpened() {
    post([](LevelPlayAdsSystem& s) { s.HandleInterstitialOpened(); });
}
void LevelPlayCallbackRelay::OnInterstitialShowFailed(const AdError& error) {
    post([error](LevelPlayAdsSystem& s) { s.HandleInterstitialShowFailed(error); });
}
void LevelPlayCallbackRelay::OnInterstitialShowSucceeded() {
    post([](LevelPlayAdsSystem& s) { s.HandleInterstitialShowSucceeded(); });
}
void LevelPlayCallbackRelay::OnInterstitialClosed() {
    post([](LevelPlayAdsSystem& s) { s.HandleInterstitialClosed(); });
}
void LevelPlayCallbackRelay::OnInterstitialClicked() {
    post([](LevelPlayAdsSystem& s) { s.HandleInterstitialClicked(); });
}

void LevelPlayCallbackRelay::OnRewardedAvailable() {
    post([](LevelPlayAdsSystem& s) { s.HandleRewardedAvailable(); });
}
void LevelPlayCallbackRelay::OnRewardedUnavailable() {
    post([](LevelPlayAdsSystem& s) { s.HandleRewardedUnavailable(); });
}
void LevelPlayCallbackRelay::OnRewardedOpened() {
    post([](LevelPlayAdsSystem& s) { s.HandleRewardedOpened(); });
}
void LevelPlayCallbackRelay::OnRewardedShowFailed(const AdError& error) {
    post([error](LevelPlayAdsSystem& s) { s.HandleRewardedShowFailed(error); });
}
// The reward and the close are posted as separate tasks; nothing here pairs them or makes one wait
// for the other.
void LevelPlayCallbackRelay::OnRewardedEarned() {
    post([](LevelPlayAdsSystem& s) { s.HandleRewardedEarned(); });
}
void LevelPlayCallbackRelay::OnRewardedClosed() {
    post([](LevelPlayAdsSystem& s) { s.HandleRewardedClosed(); });
}
void LevelPlayCallbackRelay::OnRewardedClicked() {
    post([](LevelPlayAdsSystem& s) { s.HandleRewardedClicked(); });
}

}  // namespace Corvane
