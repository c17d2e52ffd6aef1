#pragma once
// The AdMob back-end of the ad manager. It serves banners, interstitials, rewarded and rewarded
// interstitial ads and app-open ads through the AdMob SDK interface: the four full-screen formats
// are loaded ahead by a per-frame scheduler that keeps at most one load outstanding; banners and
// interstitials take their unit id by the ad phase's price tier; interstitials wait for a minimum
// gap after the last full-screen ad; an app-open ad shows when the app comes back to the
// foreground. Every step and every refusal is one sentence on Events().OnLogSent.
//
// The SDK answers on any thread. Each answer is handed to the main thread first and dropped there
// when this back-end is gone, when it belongs to a load that is no longer awaited (answered
// already, timed out) or to an ad object that was replaced since.
//
// Split over files by concern: AdmobAdsSystem.cpp (start, scheduler, loads), AdmobFullScreen.cpp
// (shows and ad events), AdmobBanner.cpp (the banner view), AdmobConsent.cpp (the consent chain).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "services/ads/AdUnitIds.h"
#include "services/ads/IAdsSystem.h"
#include "services/ads/Metrics.h"
#include "services/sdk/admob/AdmobSdk.h"

namespace Corvane {

class AdsManager;

class AdmobAdsSystem : public engine::Behaviour<AdmobAdsSystem>, public IAdsSystem {
public:
    using BannerSize = AdmobBannerSize;

    // An app-open ad older than this counts as not loaded.
    static constexpr double kAppOpenExpirySeconds = 4 * 3600.0;
    // A load with no answer after this long is given up, so one lost answer cannot stop every
    // later load (the slot of the outstanding load would stay taken for good).
    static constexpr double kLoadTimeoutSeconds = 60.0;
    static constexpr float kBannerRetryPollSeconds = 1.f;

    AdmobAdsSystem() = default;
    // A copy is a fresh back-end on the same SDK.
    AdmobAdsSystem(const AdmobAdsSystem& other);
    ~AdmobAdsSystem() override;

    void SetSdk(std::shared_ptr<sdk::admob::AdmobSdk> sdk) { m_sdk = std::move(sdk); }

    // --- IAdsSystem ---
    AdNetwork NetworkName() const override { return AdNetwork::ADMOB; }
    // Settles the consent question first (UpdateConsentInfo); the chain starts the SDK once it is.
    void Initialize() override;
    bool IsSDKInitialized() const override { return m_isSDKInitialized; }
    bool ShouldShowBanner() const override { return m_currentBanner != BannerType::NONE; }
    bool IsBannerShowing() const override { return m_isBannerShowing; }
    float GetBannerHeight() const override;
    void ShowBanner(bool collapsible) override;
    // The banner view is destroyed, not hidden.
    void HideBanner() override { DestroyBanner(); }
    void DestroyBanner() override;
    bool WillInterstitialBeShown() const override;
    bool IsInterstitialAdLoaded() const override;
    void ShowInterstitialAd() override;
    bool IsRewardedAdLoaded() const override;
    void ShowRewarded() override;
    AdsSystemEvents& Events() override { return m_events; }
    bool IsRewardedInterstitialAdLoaded() const override;
    void ShowRewardedInterstitial() override;
    // Loaded, showable and loaded less than four hours ago (UTC wall clock).
    bool IsAppOpenAdLoaded() const override;
    void ShowAppOpenAd() override;
    void SetAppPausedInternally() override { m_appPausedInternally = true; }
    bool IsConsentFormModificationReady() const override { return _isConsentFormModificationReady; }
    void ShowConsentForm() override;
    void ShutDown() override;

    // --- further operations ---
    void UpdateConsentInfo();
    BannerType GetCurrentBanner() const { return m_currentBanner; }
    int CalculateSmartBannerHeightDP() const;
    bool IsUsingAdFormat(AdFormat adFormat) const;
    const Metrics& GetMetrics(AdFormat format) const { return m_metrics[static_cast<int>(format)]; }

protected:
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    // One full-screen format: its ad object and where its load and show stand.
    struct FullScreenSlot {
        FullScreenSlot(AdFormat f, sdk::admob::FullScreenFormat s) : format(f), sdkFormat(s) {}
        AdFormat format;
        sdk::admob::FullScreenFormat sdkFormat;
        std::unique_ptr<sdk::admob::FullScreenAd> ad;
        uint64_t adTag = 0;         // tag of `ad`; events of any other tag are stale
        uint64_t awaitedLoad = 0;   // tag of the load whose answer is awaited, 0 when none
        double loadStartedAt = 0;   // engine time, for the time-out
        double lastRequested = 0;   // engine time of the last load request
        bool showing = false;       // a show is under way (a rewarded kind: until the reward)
        bool onScreen = false;      // shown and not closed yet: never replaced meanwhile
    };
    enum class AdEvent { Loaded, FailedToLoad, Opened, FailedToShow, Impression, Closed, Clicked, Paid, Reward };

    // start, scheduler, loads
    void InitAdsSystem();
    void HandleInitCompleteAction();
    void RunScheduler();
    void CheckLoadTimeOuts();
    void RequestInterstitial();
    void RequestRewardedAd();
    void RequestRewardedInterstitialAd();
    void RequestAppOpenAd();
    void RequestFullScreen(FullScreenSlot& slot);
    void ForceRequest(FullScreenSlot& slot);
    void HandleLoadResult(AdFormat format, uint64_t tag, std::unique_ptr<sdk::admob::FullScreenAd> ad,
                          std::optional<sdk::admob::SdkError> error);
    sdk::admob::LoadRequest RequestBuilder(bool collapsibleBanner) const;
    void AddMetric(AdFormat format, Metrics::AdMetric metric);
    void Log(const std::string& text, AdLogContext context);
    void LogPhase(AdLogContext context);
    double RequestInterval(AdFormat format) const;
    const std::string& UnitIdByTier(const PhasesAdId& ids) const;
    FullScreenSlot& Slot(AdFormat format);
    const FullScreenSlot& Slot(AdFormat format) const;
    bool CanShow(const FullScreenSlot& slot) const;
    static double Now();

    // shows and ad events
    void ShowRewardedKind(FullScreenSlot& slot);
    void HandleAdEvent(AdFormat format, uint64_t tag, AdEvent event, const std::string& errorText,
                       const AdValue& value);
    void ListenTo(FullScreenSlot& slot);

    // banner
    void RequestBanner(bool collapsible);
    void ShowLoadedBanner();
    sdk::admob::BannerSizeDp GetBannerSize() const;
    void HandleBannerEvent(uint64_t tag, AdEvent event, const std::string& errorText, const AdValue& value);
    void StartBannerRetry();
    engine::Routine BannerRetry();
    void DropBannerView();

    // consent
    void LoadConsentForm(bool byUser);
    void OnConsentInfoUpdated(std::optional<sdk::admob::SdkError> error);
    void OnLoadConsentForm(std::shared_ptr<sdk::admob::ConsentForm> form, std::optional<sdk::admob::SdkError> error);
    void OnLoadConsentFormByUser(std::shared_ptr<sdk::admob::ConsentForm> form,
                                 std::optional<sdk::admob::SdkError> error);
    void OnShowForm(std::optional<sdk::admob::SdkError> error);
    void OnForcedShowForm(std::optional<sdk::admob::SdkError> error);
    void SetConsentFormModificationReady();
    void StartWhenConsentSettled();

    AdsManager* Manager() const;

    std::shared_ptr<sdk::admob::AdmobSdk> m_sdk;
    // Expires with this back-end; queued main-thread steps check it.
    std::shared_ptr<char> m_alive = std::make_shared<char>();
    AdsSystemEvents m_events;

    double m_lastTimeFullScreenAdShown = 0;
    std::optional<AdFormat> m_currentRequest;
    bool m_isBannerLoaded = false;
    BannerType m_currentBanner = BannerType::NONE;
    bool m_isBannerSystemRunning = false;
    bool m_isBannerShowing = false;
    engine::RoutineHandle m_bannerRequest;
    bool m_appOpenShowing = false;
    bool m_isShowingAppOpenAd = false;
    double m_appOpenAdLoadTime = 0;  // epoch seconds (UTC)
    bool m_appPausedInternally = false;
    bool m_isSDKInitialized = false;
    bool m_initStarted = false;
    PhasesAdId m_interstitialID, m_bannerID;
    std::string m_rewardedID, m_rewardedInterstitialID, m_appOpenAdID;
    std::unique_ptr<sdk::admob::BannerAd> m_bannerAd;
    uint64_t m_bannerTag = 0;          // tag of m_bannerAd
    double m_bannerLoadStartedAt = 0;  // engine time; 0 when no banner load is awaited
    bool m_bannerLoadAwaited = false;
    std::array<FullScreenSlot, 4> m_slots{{
        {AdFormat::INTERSTITIAL, sdk::admob::FullScreenFormat::Interstitial},
        {AdFormat::REWARDED, sdk::admob::FullScreenFormat::Rewarded},
        {AdFormat::REWARDED_INTERSTITIAL, sdk::admob::FullScreenFormat::RewardedInterstitial},
        {AdFormat::APP_OPEN_AD, sdk::admob::FullScreenFormat::AppOpen},
    }};
    uint64_t m_nextTag = 0;
    std::array<Metrics, 5> m_metrics{};
    bool m_appJustLaunchedPause = true;
    std::shared_ptr<sdk::admob::ConsentForm> _consentForm;
    bool _isConsentFormModificationReady = false;
};

// Registers the AdMob back-end with the ad manager: when the manager chooses the AdMob network it
// adds an AdmobAdsSystem on `sdk` to its object.
void RegisterAdmobBackEnd(std::shared_ptr<sdk::admob::AdmobSdk> sdk);

}  // namespace Corvane
