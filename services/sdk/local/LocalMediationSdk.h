#pragma once
// The local network behind the LevelPlay back-end's mediation SDK interface: house-ad
// interstitials, rewarded videos and banner views. Like the real SDK it answers on the main
// thread, after the network's latency (the network's worker waits, then hands over).
#include <memory>
#include <mutex>
#include <optional>

#include "engine/core/Object.h"
#include "services/sdk/levelplay/MediationSdk.h"
#include "services/sdk/local/LocalNetwork.h"

namespace sdk::local {

class HouseAdScreen;
class HouseBannerView;

class LocalMediationSdk final : public sdk::levelplay::MediationSdk,
                                public std::enable_shared_from_this<LocalMediationSdk> {
public:
    explicit LocalMediationSdk(std::shared_ptr<LocalNetwork> network);
    ~LocalMediationSdk() override;

    void SetListener(std::shared_ptr<sdk::levelplay::MediationListener> listener) override;
    void SetMetaData(const std::string& key, const std::string& value) override;
    void SetConsent(bool consent) override;
    void Start(const std::string& appKey) override;
    void ValidateIntegration() override;
    void SetPaused(bool paused) override { paused_ = paused; }

    void LoadInterstitial() override;
    bool IsInterstitialReady() const override;
    void ShowInterstitial() override;
    void LoadRewarded() override;
    bool IsRewardedAvailable() const override;
    void ShowRewarded() override;

    sdk::levelplay::BannerViewId LoadBanner(sdk::levelplay::BannerSize size,
                                            sdk::levelplay::BannerPosition position) override;
    void DestroyBanner(sdk::levelplay::BannerViewId view) override;

    bool childDirected() const { return childDirected_; }
    bool consent() const { return consent_; }

private:
    using Listener = sdk::levelplay::MediationListener;
    // Runs `call` on the listener on the main thread after `seconds`, unless this SDK is gone.
    void Tell(double seconds, std::function<void(Listener&)> call);
    void Show(bool rewarded);

    std::shared_ptr<LocalNetwork> net_;
    mutable std::mutex mutex_;
    std::shared_ptr<Listener> listener_;
    std::optional<ServedAd> interstitial_, rewarded_;
    bool started_ = false, childDirected_ = false, consent_ = false, paused_ = false;
    // Main thread only.
    sdk::levelplay::BannerViewId nextView_ = 1, liveView_ = 0;
    engine::Ref<HouseBannerView> banner_;
    engine::Ref<HouseAdScreen> screen_;
    // Cleared when this SDK is gone, so answers on their way drop themselves.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace sdk::local
