#pragma once
// The one entry point of the ad layer. The hub and the app's screens talk to it and never to an
// ad SDK. On start it waits for the remote configuration, reads "AdSettings", picks the network
// for the run (by the locale country and by hangs recorded on earlier runs), adds that back-end to
// its own object and starts it. On the AdMob network it also runs the ad phases: played seconds,
// kept across launches, move the run from a phase without ads through three price tiers.
//
// Every call is made on the main thread; none throws or reports an error to its caller: a request
// that cannot be served is dropped with one sentence for the ad log. Keys and unit ids are never
// logged.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "services/ads/AdRevenue.h"
#include "services/ads/AdTypes.h"
#include "services/ads/AdUnitIds.h"
#include "services/ads/IAdsSystem.h"
#include "services/ads/RemoteConfigStructure.h"

namespace engine {
class Button;
}

namespace Corvane {

// The device's locale country and the region drawn from it, found once per run.
struct LocationInfo {
    std::string _countryCode;  // as the platform gives it; empty when unknown
    Region _region = Region::NON_RUSSIA;
};

class AdsManager : public engine::Behaviour<AdsManager> {
public:
    using RemoteConfigStructure = Corvane::RemoteConfigStructure;
    enum class ActionsWithANR { NONE = 0, CHANGE_TO_LEVELPLAY = 1, NOADS = 2 };

    static constexpr const char* REMOTE_CONFIG_JSON_NAME = "AdSettings";
    // Played seconds that drive the phases (int, default 0).
    static constexpr const char* PLAYED_TIME_PPKEY = "tSy6F9)@LCBjldNik1+d86%";
    static constexpr float kPhaseTickSeconds = 10.f;
    static constexpr float kBannerResetSeconds = 10.f;

    // Settings default to the "ads" section of the app settings.
    AdsManager();

    // The live manager; a second one removes itself on creation.
    static AdsManager* Instance() { return s_instance; }

    // How a back-end of a network is made: it adds its component to `object` and returns it, or
    // returns nullptr when it cannot. With no factory registered for a network, no back-end is
    // created for it and the run has no ads.
    using BackEndFactory = std::function<IAdsSystem*(engine::GameObject& object)>;
    static void RegisterBackEnd(AdNetwork network, BackEndFactory factory);
    static void ClearBackEnds();

    // --- settings (scene values; defaults from the settings file) ---
    bool m_enableDebugger = false;
    bool m_testAds = false;
    bool m_tagForChildDirectedTreatment = false;
    bool m_useBanner = false, m_useInterstitial = false, m_useRewarded = false, m_useRewardedInterstitial = false,
         m_useAppOpenAd = false;
    float m_timeBetweenBannerAdRequests = 60;
    float m_timeBetweenInterstitialRequests = 60;
    float m_timeBetweenRewardedAdRequests = 20;
    float m_timeBetweenRewardedInterstitialAdRequests = 20;
    float m_timeBetweenAppOpenAdRequests = 20;
    BannerPosition m_admobBannerPosition = BannerPosition::BOTTOM;
    AdmobBannerSize m_admobBannerSize = AdmobBannerSize::ADAPTIVE;
    AdOrientation m_appOpenAdOrientation = AdOrientation::PORTRAIT;
    int m_appOpenAdFrequency = 2;
    bool m_checkForAppOpenAdAtStartup = true;
    AdmobPlacementIds m_admobIdsAndroid;
    std::string m_androidLevelPlayAppKey;
    BannerPosition m_levelPlayBannerPosition = BannerPosition::BOTTOM;
    LevelPlayBannerSize m_levelPlayBannerSize = LevelPlayBannerSize::SMART;

    // --- events (an event with no listener is skipped) ---
    static inline engine::Event<> OnConsentFormModificationReady;
    static inline engine::Event<std::optional<AdPhase>> OnAdPhaseChanged;
    static inline engine::Event<Region> OnRegionDetected;
    static inline engine::Event<std::optional<AdNetwork>> OnAdNetworkSelected;
    static inline engine::Event<> OnSDKInitialized;
    static inline engine::Event<const AdValue&, const std::string&> OnPaidEvent_Admob;
    static inline engine::Event<const ImpressionData&> OnPaidEvent_LevelPlay;
    // Every sentence of the ad layer, for the on-screen ad log.
    static inline engine::Event<const std::string&, AdLogContext> OnLogSent;
    static inline engine::Event<> OnBannerLoaded, OnBannerFailedToLoad, OnBannerShown, OnBannerClicked;
    static inline engine::Event<> OnInterstitialLoaded, OnInterstitialClosed, OnInterstitialClicked;
    static inline engine::Event<> OnRewardEarned, OnRewardedLoaded, OnRewardedClicked;
    static inline engine::Event<> OnRewardedInterstitialLoaded, OnRewardedInterstitialClicked;
    static inline engine::Event<> OnAppOpenAdLoaded, OnAppOpenAdClosed, OnAppOpenAdClicked;
    static inline engine::Event<AdFormat, bool> OnAdStateChanged;
    static inline engine::Event<AdFormat, int, int, int> OnMetricsUpdated;

    // --- entry points of the hub and the app's screens ---
    // Records the wanted banner (COLLAPSIBLE or NORMAL) whatever follows, then asks the back-end
    // for it unless the phase has no ads, a banner reset runs or there is no back-end. The wish is
    // replayed when the SDK has started, when ads begin and after a banner reset.
    void ShowBanner(bool collapsible);
    // Forget the wanted banner, then hide / destroy the back-end's banner where ads are on.
    void HideBanner();
    void DestroyBanner();
    // Banner height as a fraction of the screen height; 0 without a back-end.
    float GetBannerHeight() const;
    // Fire and forget: no result, no completion.
    void ShowInterstitialAd();
    // The app is about to be left by its own doing (outside page, store): the AdMob back-end
    // shows no app-open ad on return.
    void SetAppPausedInternally();
    // A tablet: the screen's sides are closer than 2:1 and its diagonal is above 6.5 inches.
    static bool IsTablet();

    // --- further operations ---
    bool IsBannerShowing() const;
    bool ShouldShowBanner() const;
    bool IsInterstitialAdLoaded() const;
    bool WillInterstitialBeShown() const;
    bool IsRewardedAdLoaded() const;
    // Rewarded ads are not held back by the phase. Without a callback a granted reward raises
    // OnRewardEarned; with one, the callback runs instead, and stays until the next ShowRewarded
    // or ShowRewardedInterstitial replaces or clears it.
    void ShowRewarded();
    void ShowRewarded(std::function<void()> callback);
    bool IsRewardedInterstitialAdLoaded() const;
    void ShowRewardedInterstitial();
    void ShowRewardedInterstitial(std::function<void()> callback);
    int GetAppOpenAdFrequency() const { return m_appOpenAdFrequency; }
    bool IsAppOpenAdLoaded() const;
    void ShowAppOpenAd();
    bool IsConsentFormModificationReady() const;
    void ShowConsentForm();
    bool IsUsingAdFormat(AdFormat adFormat) const;
    bool IsSDKInitialized() const;
    bool IsAdNetworkSelected() const { return m_isAdNetworkSelected; }
    std::optional<AdNetwork> GetSelectedAdNetwork() const;
    // Debug: the low-memory handler as if the system had reported low memory.
    void ForceLowMemoryEvent() { HandleLowMemory(); }
    // Debug: asks the hang tracker to stall the main thread (only while the ad log is enabled).
    void ForceANR(engine::Button* button);
    // Turns every format off and drops a wished banner.
    void EmergencyStopShowingAds();
    // Replaces a running AdMob back-end by the LevelPlay back-end; the phase keeps its value.
    engine::Routine StopAdmobAndInitLevelPlay();

    // --- read-only state ---
    const std::optional<LocationInfo>& GetLocationInfo() const { return m_locationInfo; }
    bool TestAds() const { return m_testAds; }
    bool TagForChildDirectedTreatment() const { return m_tagForChildDirectedTreatment; }
    std::optional<AdPhase> CurrentAdPhase() const { return m_currentAdPhase; }
    BannerType CurrentBanner() const { return m_currentBanner; }
    bool UseBanner() const { return m_useBanner; }
    bool UseInterstitial() const { return m_useInterstitial; }
    bool UseRewarded() const { return m_useRewarded; }
    bool UseRewardedInterstitial() const { return m_useRewardedInterstitial; }
    bool UseAppOpenAd() const { return m_useAppOpenAd; }
    float TimeBetweenBannerAdRequests() const { return m_timeBetweenBannerAdRequests; }
    float TimeBetweenInterAdRequests() const { return m_timeBetweenInterstitialRequests; }
    float TimeBetweenRewardedAdRequests() const { return m_timeBetweenRewardedAdRequests; }
    float TimeBetweenRewardedInterstitialAdRequests() const { return m_timeBetweenRewardedInterstitialAdRequests; }
    float TimeBetweenAppOpenAdRequests() const { return m_timeBetweenAppOpenAdRequests; }
    float TimeBetweenFullScreenAdShow() const { return adsInfo.TimeBetweenFullScreenAds; }
    BannerPosition AdmobBannerPosition() const { return m_admobBannerPosition; }
    AdmobBannerSize AdmobBannerSizeSetting() const { return m_admobBannerSize; }
    AdOrientation AppOpenAdOrientation() const { return m_appOpenAdOrientation; }
    const PhasesAdId& AdmobBannerID() const { return m_admobBannerID; }
    const PhasesAdId& AdmobInterstitialID() const { return m_admobInterstitialID; }
    const std::string& AdmobRewardedID() const { return m_admobRewardedID; }
    const std::string& AdmobRewardedInterstitialID() const { return m_admobRewardedInterstitialID; }
    const std::string& AdmobAppOpenAdID() const { return m_admobAppOpenAdID; }
    const std::string& LevelPlayAppKey() const { return m_levelPlayAppKey; }
    BannerPosition LevelPlayBannerPosition() const { return m_levelPlayBannerPosition; }
    LevelPlayBannerSize LevelPlayBannerSizeSetting() const { return m_levelPlayBannerSize; }
    const RemoteConfigStructure& AdsInfo() const { return adsInfo; }
    bool IsLowMemoryDevice() const { return m_isLowMemoryDevice; }
    // Whether "AdSettings" was read from the remote values (false: the defaults are in force).
    bool AdsInfoFromRemote() const { return m_adsInfoFromRemote; }
    int LastStoredTime() const { return m_lastStoredTime; }
    bool StartUpFinished() const { return m_startUpFinished; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnLowMemory() override { HandleLowMemory(); }

private:
    engine::Routine StartUp();
    void GetAdsInfoFromRemoteConfig();
    void AddAdsSystem();
    void ReadLocationInfo();
    IAdsSystem* CreateBackEnd(AdNetwork network);
    void SetIdsAndRegisterToEvents();
    void SetAdIds();
    void RegisterToEvents();
    void UnregisterFromEvents();
    void InitializeSDK();
    void InitAdmobPhases();
    engine::Routine PhaseClock(float tickSeconds);
    void AdvancePhase();
    engine::Routine ResetBannerSystem();
    void HandleLowMemory();
    void Log(const std::string& text, AdLogContext context, bool console);
    void ReplayBannerWish();

    // The back-end while its component lives.
    IAdsSystem* backEnd() const { return m_adsComponent ? m_adsSystem : nullptr; }
    bool isAdmob() const;
    // Closed while the phase is known and is NO_ADS.
    bool noAdsGateClosed() const { return m_currentAdPhase && *m_currentAdPhase == AdPhase::NO_ADS; }
    // Names what stops a banner or interstitial request now, or nullptr when nothing does.
    const char* gateReason() const;

    static inline AdsManager* s_instance = nullptr;

    IAdsSystem* m_adsSystem = nullptr;
    engine::Ref<engine::Component> m_adsComponent;
    bool m_isAdNetworkSelected = false;
    std::optional<LocationInfo> m_locationInfo;
    RemoteConfigStructure adsInfo;
    bool m_adsInfoFromRemote = false;
    bool m_isLowMemoryDevice = false;
    std::optional<AdPhase> m_currentAdPhase;
    int m_lastStoredTime = 0;
    BannerType m_currentBanner = BannerType::NONE;
    bool m_isBannerResetRunning = false;
    std::function<void()> m_rewardedCallback;
    bool m_hasLowMemoryWarning = false;
    PhasesAdId m_admobBannerID, m_admobInterstitialID;
    std::string m_admobRewardedID, m_admobRewardedInterstitialID, m_admobAppOpenAdID;
    std::string m_levelPlayAppKey;
    engine::RoutineHandle m_phaseClock;
    bool m_startUpStarted = false;
    bool m_startUpFinished = false;
    std::vector<std::function<void()>> m_unsubscribe;
};

}  // namespace Corvane
