#pragma once
// The one entry point of the ad layer. The hub and the app's screens talk to it and never to an
// ad SDK; it keeps the banner the app wants and routes requests to the chosen back-end.
//
// Until a back-end is chosen the run stays in the phase without ads: every request is refused with
// one log sentence, and a wanted banner is only recorded, to be requested once ads can show.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "services/ads/AdTypes.h"
#include "services/ads/IAdsSystem.h"

namespace Corvane {

class AdsManager : public engine::Behaviour<AdsManager> {
public:
    // The live manager; a second one removes itself on creation.
    static AdsManager* Instance() { return s_instance; }

    // Every sentence of the ad layer, for the on-screen ad log.
    static inline engine::Event<const std::string&, AdLogContext> OnLogSent;

    // Records the wanted banner (COLLAPSIBLE or NORMAL) whatever follows, then asks the back-end
    // for it unless ads are off in this phase, a banner reset runs or no back-end is chosen.
    void ShowBanner(bool collapsible);
    // Forget the wanted banner, then hide / destroy the back-end's banner where ads are on.
    void HideBanner();
    void DestroyBanner();
    // Fire and forget: no result, no completion.
    void ShowInterstitialAd();
    // Banner height as a fraction of the screen height; 0 without a back-end.
    float GetBannerHeight() const;
    // The app is about to be left by its own doing (outside page, store); only the AdMob back-end
    // uses it, to skip the app-open ad on return.
    void SetAppPausedInternally();
    // Rewarded ads are not held back by the phase. The callback replaces any earlier one and runs
    // only when a reward is granted; nothing runs when no ad can be shown.
    void ShowRewarded();
    void ShowRewarded(std::function<void()> callback);
    bool IsRewardedAdLoaded() const;
    bool IsInterstitialAdLoaded() const;
    bool IsBannerShowing() const;

    std::optional<AdPhase> CurrentAdPhase() const { return m_currentAdPhase; }
    BannerType CurrentBanner() const { return m_currentBanner; }
    bool IsAdNetworkSelected() const { return m_isAdNetworkSelected; }
    std::optional<AdNetwork> GetSelectedAdNetwork() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Closed while the phase is known and is NO_ADS.
    bool noAdsGateClosed() const { return m_currentAdPhase && *m_currentAdPhase == AdPhase::NO_ADS; }
    // Names what stops a banner or interstitial request now, or nullptr when nothing does.
    const char* gateReason() const;
    void Log(const std::string& text, AdLogContext context, bool console);

    static inline AdsManager* s_instance = nullptr;

    // No back-end is chosen yet, so the run has no ads.
    std::optional<AdPhase> m_currentAdPhase = AdPhase::NO_ADS;
    BannerType m_currentBanner = BannerType::NONE;
    bool m_isBannerResetRunning = false;
    bool m_isAdNetworkSelected = false;
    // A component of this object once chosen.
    IAdsSystem* m_adsSystem = nullptr;
    std::function<void()> m_rewardedCallback;
};

}  // namespace Corvane
