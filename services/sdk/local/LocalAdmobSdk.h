#pragma once
// The local network behind the AdMob back-end's SDK interface: house ads for the four full-screen
// formats and the banner, and the network's own consent form. Like the real SDK it answers on a
// thread of its own (the network's worker), never inside the call that asked.
#include <memory>

#include "services/sdk/admob/AdmobSdk.h"
#include "services/sdk/local/LocalNetwork.h"

namespace sdk::local {

class LocalAdmobSdk final : public sdk::admob::AdmobSdk {
public:
    explicit LocalAdmobSdk(std::shared_ptr<LocalNetwork> network);

    void Start(std::function<void(const sdk::admob::StartReport&)> onComplete) override;
    std::string VersionString() const override;
    std::string TestBannerUnitId() const override;
    std::string TestUnitId(sdk::admob::FullScreenFormat format) const override;
    void SetRequestSettings(const sdk::admob::RequestSettings& settings) override;
    void SetPauseAppWhileAdShows(bool) override {}
    void LoadFullScreen(sdk::admob::FullScreenFormat format, const std::string& unitId,
                        const sdk::admob::LoadRequest& request, std::optional<Corvane::AdOrientation> orientation,
                        sdk::admob::FullScreenLoadCallback onResult) override;
    std::unique_ptr<sdk::admob::BannerAd> CreateBanner(const std::string& unitId, sdk::admob::BannerSizeDp size,
                                                       Corvane::BannerPosition position) override;
    sdk::admob::BannerSizeDp AnchoredAdaptiveBannerSize() const override;
    void UpdateConsentInfo(const sdk::admob::ConsentQuery& query,
                           std::function<void(std::optional<sdk::admob::SdkError>)> onUpdated) override;
    sdk::admob::ConsentStatus GetConsentStatus() const override;
    bool IsConsentFormAvailable() const override;
    void LoadConsentForm(sdk::admob::ConsentFormCallback onLoaded) override;

    bool childDirected() const { return childDirected_; }

private:
    std::shared_ptr<LocalNetwork> net_;
    bool childDirected_ = false;
};

}  // namespace sdk::local
