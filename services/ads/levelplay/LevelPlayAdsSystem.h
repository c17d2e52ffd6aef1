#pragma once
// The LevelPlay back-end: serves banners, interstitials and rewarded videos through the mediation
// SDK (services/sdk/levelplay). It starts the SDK with the app key and the child-directed flag,
// loads interstitials and rewarded videos ahead with a per-frame scheduler that keeps at most one
// load outstanding (each load gives up after a time-out), keeps one banner view with a timed retry
// after a failed load, holds interstitials back for a gap after the last full-screen ad, counts
// requests, fills and no-fills per format and passes impression records on for revenue.
//
// SDK callbacks may come from any thread: each is posted to the main thread and dropped there when
// this back-end is gone. The banner view is owned here and released once; callbacks of a view that
// was released are dropped by its id.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "services/ads/AdUnitIds.h"
#include "services/ads/IAdsSystem.h"
#include "services/ads/Metrics.h"
#include "services/sdk/levelplay/MediationSdk.h"

namespace Corvane {

class AdsManager;
class LevelPlayCallbackRelay;

class LevelPlayAdsSystem : public engine::Behaviour<LevelPlayAdsSystem>, public IAdsSystem {
public:
    // A load with no answer after this many seconds of real time is given up as a no-fill.
    static constexpr float kDefaultLoadTimeoutSeconds = 60.f;
    // While a load is outstanding, the banner retry looks again this often.
    static constexpr float kBannerRetryPollSeconds = 1.f;

    explicit LevelPlayAdsSystem(std::shared_ptr<sdk::levelplay::MediationSdk> sdk);
    LevelPlayAdsSystem(const LevelPlayAdsSystem& other);
    ~LevelPlayAdsSystem() override;

    // --- IAdsSystem ---
    AdNetwork NetworkName() const override { return AdNetwork::LEVELPLAY; }
    void Initialize() override;
    bool IsSDKInitialized() const override { return m_isSDKInitialized; }
    bool ShouldShowBanner() const override { return m_showBanner; }
    bool IsBannerShowing() const override { return m_isBannerShowing; }
    float GetBannerHeight() const override;
    // `collapsible` is ignored: this network has no collapsible banner.
    void ShowBanner(bool collapsible) override;
    void HideBanner() override { DestroyBanner(); }
    void DestroyBanner() override;
    bool WillInterstitialBeShown() const override;
    bool IsInterstitialAdLoaded() const override;
    void ShowInterstitialAd() override;
    bool IsRewardedAdLoaded() const override;
    void ShowRewarded() override;
    AdsSystemEvents& Events() override { return m_events; }

    // --- further operations ---
    void InitLevelPlaySDK();
    bool IsUsingAdFormat(AdFormat adFormat) const;
    void RequestInterstitial();
    void RequestRewardedAd();
    void RequestBanner();
    // Make the format's next load due on the next frame.
    void ForceRequestInterstitial();
    void ForceRequestRewardedAd();
    // Banner height in dp for the configured size.
    float GetDP() const;
    static float CalculateSmartBannerHeightDP();
    void AddMetric(AdFormat format, Metrics::AdMetric metric);
    const Metrics& MetricsOf(AdFormat format) const { return m_metrics[index(format)]; }
    std::optional<AdFormat> CurrentRequest() const { return m_currentRequest; }
    bool IsBannerLoaded() const { return m_isBannerLoaded; }
    bool IsBannerSystemRunning() const { return m_isBannerSystemRunning; }
    bool IsBannerRetryRunning() const { return static_cast<bool>(m_bannerRequest); }

    float m_loadTimeoutSeconds = kDefaultLoadTimeoutSeconds;

protected:
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    friend class LevelPlayCallbackRelay;

    // --- SDK callbacks, on the main thread ---
    void HandleStarted(const std::string& sdkVersion);
    void HandleImpression(const sdk::levelplay::ImpressionRecord& record);
    void HandleBannerLoaded(sdk::levelplay::BannerViewId view);
    void HandleBannerLoadFailed(sdk::levelplay::BannerViewId view, const sdk::levelplay::AdError& error);
    void HandleBannerNotice(sdk::levelplay::BannerViewId view, const char* sentence, bool clicked);
    void HandleInterstitialReady();
    void HandleInterstitialLoadFailed(const sdk::levelplay::AdError& error);
    void HandleInterstitialOpened();
    void HandleInterstitialShowFailed(const sdk::levelplay::AdError& error);
    void HandleInterstitialShowSucceeded();
    void HandleInterstitialClosed();
    void HandleInterstitialClicked();
    void HandleRewardedAvailable();
    void HandleRewardedUnavailable();
    void HandleRewardedOpened();
    void HandleRewardedShowFailed(const sdk::levelplay::AdError& error);
    void HandleRewardedEarned();
    void HandleRewardedClosed();
    void HandleRewardedClicked();

    engine::Routine BannerRetry();
    void StartBannerRetry();
    // Destroys the banner view this back-end holds, if any; its later callbacks are dropped.
    void ReleaseBannerView();
    // Marks `format` outstanding from now on.
    void BeginRequest(AdFormat format);
    // Ends the outstanding load when it is `format`'s.
    void EndRequest(AdFormat format);
    void CheckLoadTimeout();
    void Log(const std::string& text, AdLogContext context);

    static int index(AdFormat f) { return static_cast<int>(f); }
    const AdsManager* manager() const;
    float interstitialInterval() const;
    float rewardedInterval() const;
    float bannerInterval() const;
    float fullScreenGap() const;
    static double now();

    std::shared_ptr<sdk::levelplay::MediationSdk> m_sdk;
    AdsSystemEvents m_events;
    // Callbacks reach this back-end only while this lives; reset on destroy.
    std::shared_ptr<LevelPlayAdsSystem*> m_callbackTarget;
    bool m_sdkStartRequested = false;

    double m_lastTimeFullScreenAdShown = 0;
    std::optional<AdFormat> m_currentRequest;
    double m_currentRequestSince = 0;  // real time
    BannerPosition m_bannerPosition = BannerPosition::BOTTOM;
    LevelPlayBannerSize m_bannerSize = LevelPlayBannerSize::SMART;
    sdk::levelplay::BannerViewId m_bannerView = 0;  // 0: none held
    bool m_isBannerLoaded = false;
    bool m_showBanner = false;
    bool m_isBannerSystemRunning = false;
    bool m_isBannerShowing = false;
    engine::RoutineHandle m_bannerRequest;
    double m_lastTimeInterAdRequested = 0;
    bool m_interstitialShowing = false;
    double m_lastTimeRewardedAdRequested = 0;
    bool m_rewardedShowing = false;
    bool m_isSDKInitialized = false;
    std::array<Metrics, 3> m_metrics{};
};

}  // namespace Corvane
