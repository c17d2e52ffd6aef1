#include "services/ads/AdsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Corvane {

void AdsManager::Awake() {
    if (s_instance && s_instance != this) {
        engine::Log::warning("AdsManager: one is already live; this second one removes itself");
        engine::GameObject::Destroy(this);
        return;
    }
    s_instance = this;
    engine::GameObject::DontDestroyOnLoad(gameObject());
}

void AdsManager::OnDestroy() {
    if (s_instance == this) s_instance = nullptr;
}

void AdsManager::Log(const std::string& text, AdLogContext context, bool console) {
    if (console) engine::Log::info("[Ads] " + text);
    OnLogSent.Invoke(text, context);
}

const char* AdsManager::gateReason() const {
    if (noAdsGateClosed()) return "no ads in this phase";
    if (!m_adsSystem) return "no ad network chosen yet";
    return nullptr;
}

void AdsManager::ShowBanner(bool collapsible) {
    // Recorded first, so a request made too early is replayed once ads can show.
    m_currentBanner = collapsible ? BannerType::COLLAPSIBLE : BannerType::NORMAL;
    const char* reason = gateReason();
    if (!reason && m_isBannerResetRunning) reason = "a banner reset is running";
    if (reason) {
        Log(std::string("Banner not shown: ") + reason + ". Show banner cancelled, the wanted banner is kept",
            AdLogContext::BANNER, true);
        return;
    }
    // The LevelPlay back-end has no collapsible banner.
    m_adsSystem->ShowBanner(m_adsSystem->NetworkName() == AdNetwork::LEVELPLAY ? false : collapsible);
}

void AdsManager::HideBanner() {
    m_currentBanner = BannerType::NONE;
    if (const char* reason = gateReason()) {
        Log(std::string("Banner not hidden: ") + reason + ". Hide banner cancelled", AdLogContext::BANNER, true);
        return;
    }
    m_adsSystem->HideBanner();
}

void AdsManager::DestroyBanner() {
    m_currentBanner = BannerType::NONE;
    if (const char* reason = gateReason()) {
        Log(std::string("Banner not destroyed: ") + reason + ". Destroy banner cancelled", AdLogContext::BANNER,
            true);
        return;
    }
    m_adsSystem->DestroyBanner();
}

void AdsManager::ShowInterstitialAd() {
    if (const char* reason = gateReason()) {
        Log(std::string("Interstitial not shown: ") + reason + ". Show interstitial cancelled",
            AdLogContext::INTERSTITIAL, true);
        return;
    }
    m_adsSystem->ShowInterstitialAd();
}

float AdsManager::GetBannerHeight() const { return m_adsSystem ? m_adsSystem->GetBannerHeight() : 0.f; }

void AdsManager::SetAppPausedInternally() {
    // Only the AdMob back-end shows app-open ads and takes this mark; with LevelPlay or no
    // back-end there is no app-open ad to skip on return.
}

void AdsManager::ShowRewarded() {
    m_rewardedCallback = nullptr;
    if (!m_adsSystem) {
        Log("Rewarded ad not shown: no ad network chosen yet. Show rewarded cancelled", AdLogContext::REWARDED, true);
        return;
    }
    m_adsSystem->ShowRewarded();
}

void AdsManager::ShowRewarded(std::function<void()> callback) {
    m_rewardedCallback = std::move(callback);
    if (!m_adsSystem) {
        Log("Rewarded ad not shown: no ad network chosen yet. Show rewarded cancelled", AdLogContext::REWARDED, true);
        return;
    }
    m_adsSystem->ShowRewarded();
}

bool AdsManager::IsRewardedAdLoaded() const { return m_adsSystem && m_adsSystem->IsRewardedAdLoaded(); }

bool AdsManager::IsInterstitialAdLoaded() const {
    return !noAdsGateClosed() && m_adsSystem && m_adsSystem->IsInterstitialAdLoaded();
}

bool AdsManager::IsBannerShowing() const { return m_adsSystem && m_adsSystem->IsBannerShowing(); }

std::optional<AdNetwork> AdsManager::GetSelectedAdNetwork() const {
    if (!m_adsSystem) return std::nullopt;
    return m_adsSystem->NetworkName();
}

}  // namespace Corvane
