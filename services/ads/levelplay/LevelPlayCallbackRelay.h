/*
 * Adapts the SDK's listener interface to the ad back-end without owning it. The overrides are
 * public for the SDK to call, and they all funnel into the private post, the one place that
 * decides whether a handler still runs.
 */
#pragma once
// The listener the LevelPlay back-end hands to the mediation SDK. Callbacks may arrive on any
// thread; each is posted to the main thread and runs there only while the back-end still lives.
#include <functional>
#include <memory>

#include "services/sdk/levelplay/MediationSdk.h"

namespace Corvane {

// A forward declaration is enough here because the class is used only by reference and pointer;
// the source file that calls the handlers includes the full type.
class LevelPlayAdsSystem;

class LevelPlayCallbackRelay final : public sdk::levelplay::MediationListener {
public:
    // An empty weak pointer is accepted; every callback is then posted and dropped.
    explicit LevelPlayCallbackRelay(std::weak_ptr<LevelPlayAdsSystem*> target) : target_(std::move(target)) {}

    void OnStarted(const std::string& sdkVersion) override;
    void OnImpression(const sdk::levelplay::ImpressionRecord& record) override;

    void OnBannerLoaded(sdk::levelplay::BannerViewId view) override;
    void OnBannerLoadFailed(sdk::levelplay::BannerViewId view, const sdk::levelplay::AdError& error) override;
    void OnBannerClicked(sdk::levelplay::BannerViewId view) override;
    void OnBannerScreenPresented(sdk::levelplay::BannerViewId view) override;
    void OnBannerScreenDismissed(sdk::levelplay::BannerViewId view) override;
    void OnBannerLeftApplication(sdk::levelplay::BannerViewId view) override;

    void OnInterstitialReady() override;
    void OnInterstitialLoadFailed(const sdk::levelplay::AdError& error) override;
    void OnInterstitialOpened() override;
    void OnInterstitialShowFailed(const sdk::levelplay::AdError& error) override;
    void OnInterstitialShowSucceeded() override;
    void OnInterstitialClosed() override;
    void OnInterstitialClicked() override;

    void OnRewardedAvailable() override;
    void OnRewardedUnavailable() override;
    void OnRewardedOpened() override;
    void OnRewardedShowFailed(const sdk::levelplay::AdError& error) override;
    void OnRewardedEarned() override;
    void OnRewardedClosed() override;
    void OnRewardedClicked() override;

private:
    void post(std::function<void(LevelPlayAdsSystem&)> handler);

    // Points to a cell with the back-end's address, not to the back-end itself. Whoever owns the
    // cell can stop delivery by freeing it or by setting the address to null.
    std::weak_ptr<LevelPlayAdsSystem*> target_;
};

}  // namespace Corvane
