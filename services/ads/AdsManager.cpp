/*
 * Brings up ads for one run and then stands between the app and a single back-end: calls go down
 * through backEnd(), and the back-end's events come up as the static events. StartUp fixes the
 * order: remote configuration, network choice, ids and subscriptions, phases, SDK. Shared state
 * decides what a call does: the current phase, the wanted banner in m_currentBanner, and the reset
 * flag. A banner request refused for now stays recorded, and ReplayBannerWish sends it through
 * ShowBanner again once something has changed. StopAdmobAndInitLevelPlay repeats the later part of
 * start-up for another network.
 */
#include "services/ads/AdsManager.h"

#include <algorithm>
#include <cfenv>
#include <climits>
#include <cmath>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"
#include "services/ads/AdsDebugger.h"
#include "services/analytics/FirebaseManager.h"
#include "services/config/SettingSection.h"
#include "services/platform/SystemControlCRV.h"

namespace Corvane {
namespace {

// A function-local static is built on first use, so a registration made from another file's static
// initialiser still finds a constructed map.
std::map<AdNetwork, AdsManager::BackEndFactory>& factories() {
    static std::map<AdNetwork, AdsManager::BackEndFactory> f;
    return f;
}

// Text made only of whitespace gives an empty string. Past that check a last non-blank character
// must exist, so `last` needs no test of its own: " ab " gives first 1, last 2 and substr(1, 2).
std::string trimmed(const std::string& s) {
    auto first = s.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string::npos) return "";
    auto last = s.find_last_not_of(" \t\r\n\f\v");
    return s.substr(first, last - first + 1);
}

PhasesAdId trimmed(const PhasesAdId& ids) {
    return {trimmed(ids.m_highCPM), trimmed(ids.m_mediumCPM), trimmed(ids.m_normalCPM)};
}

// %g keeps six significant digits and drops trailing zeros, so 60.0 prints as "60" and 3.70 as
// "3.7".
std::string formatNumber(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Start of each phase in played seconds, summed wide so remote lengths cannot overflow.
struct PhaseBounds {
    long long highStarts, mediumStarts, normalStarts;
};

// Lengths become running sums: 60, 120 and 300 seconds give bounds 60, 180 and 480. Clamping at
// zero keeps the bounds in ascending order, which phaseAt and AdvancePhase rely on.
PhaseBounds boundsOf(const RemoteConfigStructure& info, bool lowEnd) {
    long long t0 = std::max(0, info.GetTimeNoAds(lowEnd));
    long long t1 = std::max(0, info.GetTimeHighCPM(lowEnd));
    long long t2 = std::max(0, info.GetTimeMediumCPM(lowEnd));
    return {t0, t0 + t1, t0 + t1 + t2};
}

// A bound belongs to the phase it opens. With bounds 60, 180 and 480, second 59 is NO_ADS, 60 is
// HIGH_CPM and 480 is NORMAL_CPM. A phase of zero length matches no second and is skipped.
AdPhase phaseAt(long long s, const PhaseBounds& b) {
    if (s < b.highStarts) return AdPhase::NO_ADS;
    if (s < b.mediumStarts) return AdPhase::HIGH_CPM;
    if (s < b.normalStarts) return AdPhase::MEDIUM_CPM;
    return AdPhase::NORMAL_CPM;
}

void readIds(const mentis::SettingSection& ids, AdmobPlacementIds& out) {
    ids.read("bannerHighCPM", out.banner.m_highCPM);
    ids.read("bannerMediumCPM", out.banner.m_mediumCPM);
    ids.read("bannerNormalCPM", out.banner.m_normalCPM);
    ids.read("interstitialHighCPM", out.interstitial.m_highCPM);
    ids.read("interstitialMediumCPM", out.interstitial.m_mediumCPM);
    ids.read("interstitialNormalCPM", out.interstitial.m_normalCPM);
    ids.read("rewarded", out.rewarded);
    ids.read("rewardedInterstitial", out.rewardedInterstitial);
    ids.read("appOpen", out.appOpen);
}

}  // namespace

// Ids and the app key are kept here as they were read; SetAdIds trims them once the network is
// known. Scene values may still replace these fields before start-up uses them.
AdsManager::AdsManager() {
    mentis::SettingSection s("ads");
    s.read("enableDebugger", m_enableDebugger);
    s.read("testAds", m_testAds);
    s.read("tagForChildDirectedTreatment", m_tagForChildDirectedTreatment);
    s.read("useBanner", m_useBanner);
    s.read("useInterstitial", m_useInterstitial);
    s.read("useRewarded", m_useRewarded);
    s.read("useRewardedInterstitial", m_useRewardedInterstitial);
    s.read("useAppOpenAd", m_useAppOpenAd);
    s.read("timeBetweenBannerAdRequests", m_timeBetweenBannerAdRequests);
    s.read("timeBetweenInterstitialRequests", m_timeBetweenInterstitialRequests);
    s.read("timeBetweenRewardedAdRequests", m_timeBetweenRewardedAdRequests);
    s.read("timeBetweenRewardedInterstitialAdRequests", m_timeBetweenRewardedInterstitialAdRequests);
    s.read("timeBetweenAppOpenAdRequests", m_timeBetweenAppOpenAdRequests);
    s.read("appOpenAdFrequency", m_appOpenAdFrequency);
    s.read("checkForAppOpenAdAtStartup", m_checkForAppOpenAdAtStartup);
    readIds(s.child("admobIdsAndroid"), m_admobIdsAndroid);
    s.read("levelPlayAppKeyAndroid", m_androidLevelPlayAppKey);
}

// A second registration for the same network replaces the first. It matters to back-ends created
// afterwards; one that is already running is left as it is.
void AdsManager::RegisterBackEnd(AdNetwork network, BackEndFactory factory) { factories()[network] = std::move(factory); }
void AdsManager::ClearBackEnds() { factories().clear(); }

void AdsManager::Awake() {
    // A duplicate returns before it claims s_instance or asks to outlive the scene. OnEnable
    // compares against s_instance too, so the duplicate starts no routine while it waits to be
    // removed.
    if (s_instance && s_instance != this) {
        engine::Log::warning("AdsManager: one is already live; this second one removes itself");
        engine::GameObject::Destroy(this);
        return;
    }
    s_instance = this;
    engine::GameObject::DontDestroyOnLoad(gameObject());
}

void AdsManager::OnEnable() {
    // The flag keeps a later enable from running start-up twice, which would add a second
    // back-end.
    if (s_instance != this || m_startUpStarted) return;
    m_startUpStarted = true;
    StartRoutine(StartUp());
}

void AdsManager::OnDisable() { UnregisterFromEvents(); }

void AdsManager::OnDestroy() {
    // The test matters when a duplicate is destroyed: it must not clear the pointer to the live
    // manager.
    if (s_instance == this) s_instance = nullptr;
}

// Listeners of OnLogSent get the text in either case; `console` decides only whether it also goes
// to the engine log. Sentences relayed from the back-end pass false.
void AdsManager::Log(const std::string& text, AdLogContext context, bool console) {
    if (console) engine::Log::info("[Ads] " + text);
    OnLogSent.Invoke(text, context);
}

// --- start-up ---

engine::Routine AdsManager::StartUp() {
    if (m_enableDebugger) {
        AdsDebugger::Create();
        co_await engine::endOfFrame();
    }
    // The bridge reads the stored hang count as it is added, before the network choice asks.
    if (!gameObject()->GetComponent<SystemControlCRV>()) gameObject()->AddComponent<SystemControlCRV>();
    co_await engine::endOfFrame();
    Log("Checking the availability of the analytics service", AdLogContext::GENERAL, true);
    // Polled once a second for the whole run; the analytics object may not exist yet.
    for (;;) {
        // Looked up afresh on each round, since the object may appear, or be replaced, between two
        // polls.
        FirebaseManager* fm = FirebaseManager::Instance();
        if (fm && fm->isRemoteReady()) break;
        co_await engine::waitRealtime(1.f);
    }
    // Must come before AddAdsSystem, which reads adsInfo.ActionWithANR to choose the network.
    GetAdsInfoFromRemoteConfig();
    AddAdsSystem();
    if (!backEnd()) {
        Log("AdsSystem could not be created, Ads will not be shown this session", AdLogContext::GENERAL, true);
        // Finished means that start-up has run its course, not that ads are available; without a
        // back-end the flag is set as well.
        m_startUpFinished = true;
        co_return;
    }
    co_await engine::endOfFrame();
    SetIdsAndRegisterToEvents();

    const float memoryGb = static_cast<float>(engine::Application::systemMemoryMB()) / 1024.f;
    Log("Device memory: " + formatNumber(memoryGb) + " GB", AdLogContext::GENERAL, true);
    // Inside Russia this block is skipped, so m_currentAdPhase stays empty and the no-ads gate
    // stays open. The same holds elsewhere when recorded hangs led to LevelPlay, because phases
    // are started for AdMob alone.
    if (m_locationInfo && m_locationInfo->_region == Region::NON_RUSSIA) {
        Log(std::string("AdsInfo ") + (m_adsInfoFromRemote ? "" : "NOT") + " retrieved from RemoteConfig",
            AdLogContext::GENERAL, true);
        // Strictly below the limit counts as low-end: with a limit of 3, a device with 3000 MB
        // (about 2.93 GB) is low-end and one with 3072 MB is not. This has to be set before
        // InitAdmobPhases, since boundsOf picks the phase lengths by it.
        m_isLowMemoryDevice = memoryGb < static_cast<float>(adsInfo.RAM_Limit_GB);
        Log("Time between fullscreen ads: " + formatNumber(adsInfo.TimeBetweenFullScreenAds), AdLogContext::GENERAL,
            true);
        Log(std::string(m_isLowMemoryDevice ? "Low" : "High") + "-end device (Limit: " +
                std::to_string(adsInfo.RAM_Limit_GB) + "GB)",
            AdLogContext::GENERAL, true);
        Log("NoAds time. high-end: " + std::to_string(adsInfo.TimeNoAds) +
                ". low-end: " + std::to_string(adsInfo.LowEndTimeNoAds),
            AdLogContext::GENERAL, true);
        Log("HighCPM time. high-end: " + std::to_string(adsInfo.TimeHighCPM) +
                ". low-end: " + std::to_string(adsInfo.LowEndTimeHighCPM),
            AdLogContext::GENERAL, true);
        Log("MediumCPM time. high-end: " + std::to_string(adsInfo.TimeMediumCPM) +
                ". low-end: " + std::to_string(adsInfo.LowEndTimeMediumCPM),
            AdLogContext::GENERAL, true);
        if (isAdmob()) InitAdmobPhases();
    }
    // Comes last because the SDK's start event replays the wanted banner. By then the ids, the
    // subscriptions and the phase gate must be in place, or a banner could be asked for during
    // NO_ADS.
    InitializeSDK();
    m_startUpFinished = true;
}

void AdsManager::GetAdsInfoFromRemoteConfig() {
    std::string text = FirebaseManager::RemoteValue(REMOTE_CONFIG_JSON_NAME);
    auto parsed = RemoteConfigStructure::FromJson(text);
    m_adsInfoFromRemote = parsed.has_value();
    // Text that does not parse leaves a default-built structure, so the rest of start-up needs no
    // special case. Negative values are removed from either source.
    adsInfo = parsed.value_or(RemoteConfigStructure{});
    adsInfo.RemoveNegatives();
}

void AdsManager::ReadLocationInfo() {
    LocationInfo info;
    info._countryCode = engine::Application::localeCountry();
    Log("Locale country code: " + info._countryCode, AdLogContext::GENERAL, true);
    // Exactly "RU"; an unknown country counts as outside Russia.
    info._region = info._countryCode == "RU" ? Region::RUSSIA : Region::NON_RUSSIA;
    // Stored before OnRegionDetected is raised, so a listener that calls GetLocationInfo finds the
    // value.
    m_locationInfo = info;
    Log("Country: " + (info._countryCode.empty() ? std::string("UNKNOWN") : info._countryCode) +
            ", Region: " + ToString(info._region),
        AdLogContext::GENERAL, false);
    OnRegionDetected.Invoke(info._region);
}

IAdsSystem* AdsManager::CreateBackEnd(AdNetwork network) {
    auto it = factories().find(network);
    if (it == factories().end() || !it->second) return nullptr;
    IAdsSystem* system = it->second(*gameObject());
    // The component pointer lets m_adsComponent follow the object's lifetime, and backEnd()
    // depends on that. A null from the factory also yields null here, and on any failure both
    // members keep their earlier values.
    auto* component = dynamic_cast<engine::Component*>(system);
    if (!component) return nullptr;
    m_adsSystem = system;
    m_adsComponent = component;
    return system;
}

void AdsManager::AddAdsSystem() {
    // The region has to be known before the network choice below dereferences m_locationInfo.
    ReadLocationInfo();
    SystemControlCRV* bridge = SystemControlCRV::Instance();
    bool decided = false;
    if (bridge && bridge->HadANR()) {
        switch (adsInfo.ActionWithANR) {
            case static_cast<int>(ActionsWithANR::NOADS):
                // No back-end is created on this path, so StartUp ends early. The format flags and
                // the banner wish are cleared too, so the getters agree that there are no ads.
                Log("User experienced ANRs before, Ads will be disabled", AdLogContext::GENERAL, true);
                m_useBanner = m_useInterstitial = m_useRewarded = m_useRewardedInterstitial = m_useAppOpenAd = false;
                m_currentBanner = BannerType::NONE;
                decided = true;
                break;
            case static_cast<int>(ActionsWithANR::CHANGE_TO_LEVELPLAY):
                Log("User experienced ANRs before, Ads will be served by LevelPlay", AdLogContext::GENERAL, true);
                CreateBackEnd(AdNetwork::LEVELPLAY);
                // Set even if no LevelPlay back-end could be made; there is no fallback to the
                // regional choice after this.
                decided = true;
                break;
            default:
                Log("User experienced ANRs before, but Ads will continue normally", AdLogContext::GENERAL, true);
                break;
        }
    }
    if (!decided)
        CreateBackEnd(m_locationInfo->_region == Region::RUSSIA ? AdNetwork::LEVELPLAY : AdNetwork::ADMOB);
    // True once the choice has been made, even when it produced no back-end; listeners then
    // receive an empty network.
    m_isAdNetworkSelected = true;
    OnAdNetworkSelected.Invoke(GetSelectedAdNetwork());
}

void AdsManager::SetIdsAndRegisterToEvents() {
    SetAdIds();
    RegisterToEvents();
}

// Fills only the ids of the running network. After a switch to LevelPlay it runs again and takes
// the other branch, because isAdmob() asks the live back-end.
void AdsManager::SetAdIds() {
    if (isAdmob()) {
        m_admobBannerID = trimmed(m_admobIdsAndroid.banner);
        m_admobInterstitialID = trimmed(m_admobIdsAndroid.interstitial);
        m_admobRewardedID = trimmed(m_admobIdsAndroid.rewarded);
        m_admobRewardedInterstitialID = trimmed(m_admobIdsAndroid.rewardedInterstitial);
        m_admobAppOpenAdID = trimmed(m_admobIdsAndroid.appOpen);
    } else {
        m_levelPlayAppKey = trimmed(m_androidLevelPlayAppKey);
    }
}

void AdsManager::RegisterToEvents() {
    IAdsSystem* sys = backEnd();
    if (!sys) return;
    // Drops earlier subscriptions first, so a repeated call does not deliver an event twice.
    UnregisterFromEvents();
    AdsSystemEvents& ev = sys->Events();
    // Copied into every undo step, so each one tests the back-end it subscribed to, even after
    // m_adsComponent has been pointed at another.
    engine::Ref<engine::Component> owner = m_adsComponent;
    // Each subscription is undone only while the back-end (and so its events) still lives.
    auto keep = [this, owner](auto& event, auto handler) {
        auto sub = event.Subscribe(handler, this);
        m_unsubscribe.push_back([owner, &event, sub] {
            if (owner) event.Unsubscribe(sub);
        });
    };
    // `to` can be held by reference because the targets are static events, which do not depend on
    // this object's lifetime.
    auto relay = [&](engine::Event<>& from, engine::Event<>& to) {
        keep(from, [&to] { to.Invoke(); });
    };
    keep(ev.OnSDKInitialized, [this] {
        // Listeners hear of the SDK before the banner is asked for, so they can still change the
        // wish in their handler.
        OnSDKInitialized.Invoke();
        ReplayBannerWish();
    });
    keep(ev.OnLogSent, [this](const std::string& text, AdLogContext ctx) { Log(text, ctx, false); });
    relay(ev.OnBannerLoaded, OnBannerLoaded);
    relay(ev.OnBannerFailedToLoad, OnBannerFailedToLoad);
    relay(ev.OnBannerShown, OnBannerShown);
    relay(ev.OnBannerClicked, OnBannerClicked);
    relay(ev.OnInterstitialLoaded, OnInterstitialLoaded);
    relay(ev.OnInterstitialClosed, OnInterstitialClosed);
    relay(ev.OnInterstitialClicked, OnInterstitialClicked);
    keep(ev.OnRewardEarned, [this] {
        // Read when the reward arrives, not when the ad was requested, so the latest Show call
        // decides who is told.
        if (m_rewardedCallback) m_rewardedCallback();
        else OnRewardEarned.Invoke();
    });
    relay(ev.OnRewardedLoaded, OnRewardedLoaded);
    relay(ev.OnRewardedClicked, OnRewardedClicked);
    keep(ev.OnAdStateChanged, [](AdFormat f, bool loaded) { OnAdStateChanged.Invoke(f, loaded); });
    keep(ev.OnMetricsUpdated, [](AdFormat f, int r, int fi, int n) { OnMetricsUpdated.Invoke(f, r, fi, n); });
    if (isAdmob()) {
        relay(ev.OnConsentFormModificationReady, OnConsentFormModificationReady);
        relay(ev.OnRewardedInterstitialLoaded, OnRewardedInterstitialLoaded);
        relay(ev.OnRewardedInterstitialClicked, OnRewardedInterstitialClicked);
        relay(ev.OnAppOpenAdLoaded, OnAppOpenAdLoaded);
        relay(ev.OnAppOpenAdClosed, OnAppOpenAdClosed);
        relay(ev.OnAppOpenAdClicked, OnAppOpenAdClicked);
        keep(ev.OnPaidEvent,
             [](const AdValue& v, const std::string& adapter) { OnPaidEvent_Admob.Invoke(v, adapter); });
    } else {
        keep(ev.OnImpressionDataReady, [](const ImpressionData& d) { OnPaidEvent_LevelPlay.Invoke(d); });
    }
}

void AdsManager::UnregisterFromEvents() {
    // The list is moved out before it is run, so a nested call finds nothing left to undo. A
    // moved-from vector has no guaranteed content, hence the explicit clear().
    auto undo = std::move(m_unsubscribe);
    m_unsubscribe.clear();
    for (auto& u : undo) u();
}

void AdsManager::InitializeSDK() {
    if (IAdsSystem* sys = backEnd(); sys && !sys->IsSDKInitialized()) sys->Initialize();
}

// --- phases ---

void AdsManager::InitAdmobPhases() {
    m_lastStoredTime = std::max(0, engine::Prefs::Global().GetInt(PLAYED_TIME_PPKEY, 0));
    // Resumes from the stored total: with bounds 60, 180 and 480, a stored 200 starts the run in
    // MEDIUM_CPM. A total already in NORMAL_CPM starts no clock, so played time is no longer
    // counted.
    m_currentAdPhase = phaseAt(m_lastStoredTime, boundsOf(adsInfo, m_isLowMemoryDevice));
    if (*m_currentAdPhase != AdPhase::NORMAL_CPM) m_phaseClock = StartRoutine(PhaseClock(kPhaseTickSeconds));
}

// Time is added after a full wait, so a run that ends in the middle of a tick loses that part.
engine::Routine AdsManager::PhaseClock(float tickSeconds) {
    while (m_currentAdPhase && *m_currentAdPhase != AdPhase::NORMAL_CPM) {
        co_await engine::wait(tickSeconds);
        const int tick = static_cast<int>(tickSeconds);
        // Compares before adding, because signed overflow is undefined; the total stays at INT_MAX
        // once it gets there.
        m_lastStoredTime = m_lastStoredTime > INT_MAX - tick ? INT_MAX : m_lastStoredTime + tick;
        engine::Prefs::Global().SetInt(PLAYED_TIME_PPKEY, m_lastStoredTime);
        AdvancePhase();
    }
    // Clears the handle when the clock ends by itself, so StopAdmobAndInitLevelPlay does not try
    // to stop a finished routine.
    m_phaseClock = {};
}

// Moves one phase per pass and raises one event for each. With bounds 60, 60 and 480, at 60
// seconds the first pass enters HIGH_CPM, the second enters MEDIUM_CPM, and the third stops
// because 60 is below 480.
void AdsManager::AdvancePhase() {
    const PhaseBounds b = boundsOf(adsInfo, m_isLowMemoryDevice);
    bool changed = false;
    // A phase of length 0 is passed through in the same tick.
    while (m_currentAdPhase && *m_currentAdPhase != AdPhase::NORMAL_CPM) {
        const AdPhase from = *m_currentAdPhase;
        const long long ends = from == AdPhase::NO_ADS     ? b.highStarts
                               : from == AdPhase::HIGH_CPM ? b.mediumStarts
                                                           : b.normalStarts;
        if (m_lastStoredTime < ends) break;
        // Relies on the AdPhase values being consecutive, from NO_ADS through HIGH_CPM and
        // MEDIUM_CPM to NORMAL_CPM.
        const AdPhase to = static_cast<AdPhase>(static_cast<int>(from) + 1);
        // Set before the banner is replayed; while the phase still read NO_ADS, ShowBanner would
        // refuse.
        m_currentAdPhase = to;
        changed = true;
        IAdsSystem* sys = backEnd();
        if (to == AdPhase::HIGH_CPM) {
            Log("HighCPM phase started", AdLogContext::GENERAL, true);
            ReplayBannerWish();
        } else {
            Log(to == AdPhase::MEDIUM_CPM ? "MediumCPM phase started" : "NormalCPM phase started",
                AdLogContext::GENERAL, true);
            // A banner asked for under the old tier that has not come up is asked for again.
            if (sys && sys->ShouldShowBanner() && !sys->IsBannerShowing() && !m_isBannerResetRunning)
                StartRoutine(ResetBannerSystem());
        }
        OnAdPhaseChanged.Invoke(to);
    }
    // One save covers all the phases passed in this call; ticks without a change do not ask for
    // one.
    if (changed) engine::Prefs::Global().Save();
}

engine::Routine AdsManager::ResetBannerSystem() {
    m_isBannerResetRunning = true;
    // Goes straight to the back-end, since this class's own DestroyBanner would also forget the
    // wish that is to be replayed.
    if (IAdsSystem* sys = backEnd()) sys->DestroyBanner();
    co_await engine::wait(kBannerResetSeconds);
    // Lowered before the replay, or ShowBanner would refuse its own retry. If HideBanner or
    // DestroyBanner was called during the wait, the wish is NONE and nothing is shown.
    m_isBannerResetRunning = false;
    ReplayBannerWish();
}

void AdsManager::ReplayBannerWish() {
    if (m_currentBanner != BannerType::NONE) ShowBanner(m_currentBanner == BannerType::COLLAPSIBLE);
}

// --- entry points ---

bool AdsManager::isAdmob() const {
    IAdsSystem* sys = backEnd();
    return sys && sys->NetworkName() == AdNetwork::ADMOB;
}

// A null result also means that a back-end exists, which is why callers dereference backEnd()
// straight afterwards. Before start-up the phase is empty, so the second test is the one that
// stops a request.
const char* AdsManager::gateReason() const {
    if (noAdsGateClosed()) return "no ads in this phase";
    if (!backEnd()) return "no ad network chosen yet";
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
    backEnd()->ShowBanner(isAdmob() ? collapsible : false);
}

void AdsManager::HideBanner() {
    // Cleared ahead of the gate, so a hide that is refused still keeps a later replay from
    // bringing the banner up.
    m_currentBanner = BannerType::NONE;
    if (const char* reason = gateReason()) {
        Log(std::string("Banner not hidden: ") + reason + ". Hide banner cancelled", AdLogContext::BANNER, true);
        return;
    }
    backEnd()->HideBanner();
}

void AdsManager::DestroyBanner() {
    m_currentBanner = BannerType::NONE;
    if (const char* reason = gateReason()) {
        Log(std::string("Banner not destroyed: ") + reason + ". Destroy banner cancelled", AdLogContext::BANNER,
            true);
        return;
    }
    backEnd()->DestroyBanner();
}

void AdsManager::ShowInterstitialAd() {
    // Unlike a banner, a refused interstitial is not remembered; the caller has to ask again.
    if (const char* reason = gateReason()) {
        Log(std::string("Interstitial not shown: ") + reason + ". Show interstitial cancelled",
            AdLogContext::INTERSTITIAL, true);
        return;
    }
    backEnd()->ShowInterstitialAd();
}

float AdsManager::GetBannerHeight() const {
    IAdsSystem* sys = backEnd();
    return sys ? sys->GetBannerHeight() : 0.f;
}

void AdsManager::SetAppPausedInternally() {
    if (isAdmob()) backEnd()->SetAppPausedInternally();
}

bool AdsManager::IsTablet() {
    const engine::ScreenInfo& s = engine::Application::screen();
    // Unknown sizes give false and keep zero out of the divisions below. For example, 1600 by 2560
    // at 320 dpi is 5 by 8 inches: ratio 1.6, diagonal about 9.4, so a tablet. At 1080 by 2400 the
    // ratio is about 2.2 and the answer is false at any density.
    if (s.width <= 0 || s.height <= 0 || s.dpi <= 0) return false;
    const float longer = static_cast<float>(std::max(s.width, s.height));
    const float shorter = static_cast<float>(std::min(s.width, s.height));
    const float w = s.width / s.dpi, h = s.height / s.dpi;
    return longer / shorter < 2.f && std::sqrt(w * w + h * h) > 6.5f;
}

bool AdsManager::IsBannerShowing() const {
    IAdsSystem* sys = backEnd();
    return sys && sys->IsBannerShowing();
}

bool AdsManager::ShouldShowBanner() const {
    IAdsSystem* sys = backEnd();
    return sys && sys->ShouldShowBanner();
}

bool AdsManager::IsInterstitialAdLoaded() const {
    // Reports false during NO_ADS even if the back-end holds a loaded ad, so the answer matches
    // what ShowInterstitialAd would do. IsRewardedAdLoaded leaves the phase out, as rewarded ads
    // do.
    return !noAdsGateClosed() && backEnd() && backEnd()->IsInterstitialAdLoaded();
}

bool AdsManager::WillInterstitialBeShown() const {
    return !noAdsGateClosed() && backEnd() && backEnd()->WillInterstitialBeShown();
}

bool AdsManager::IsRewardedAdLoaded() const {
    IAdsSystem* sys = backEnd();
    return sys && sys->IsRewardedAdLoaded();
}

void AdsManager::ShowRewarded() {
    // Cleared even when the request is then dropped, so a callback from an earlier ad cannot run
    // for a later reward.
    m_rewardedCallback = nullptr;
    if (!backEnd()) {
        Log("Rewarded ad not shown: no ad network chosen yet. Show rewarded cancelled", AdLogContext::REWARDED, true);
        return;
    }
    backEnd()->ShowRewarded();
}

void AdsManager::ShowRewarded(std::function<void()> callback) {
    // An empty function acts like no callback at all, because the reward handler tests it before
    // the call.
    m_rewardedCallback = std::move(callback);
    if (!backEnd()) {
        Log("Rewarded ad not shown: no ad network chosen yet. Show rewarded cancelled", AdLogContext::REWARDED, true);
        return;
    }
    backEnd()->ShowRewarded();
}

bool AdsManager::IsRewardedInterstitialAdLoaded() const { return isAdmob() && backEnd()->IsRewardedInterstitialAdLoaded(); }

void AdsManager::ShowRewardedInterstitial() {
    if (!isAdmob()) return;
    m_rewardedCallback = nullptr;
    backEnd()->ShowRewardedInterstitial();
}

void AdsManager::ShowRewardedInterstitial(std::function<void()> callback) {
    // Tested before the callback is stored, so off AdMob a callback set by ShowRewarded stays in
    // place.
    if (!isAdmob()) return;
    m_rewardedCallback = std::move(callback);
    backEnd()->ShowRewardedInterstitial();
}

bool AdsManager::IsAppOpenAdLoaded() const { return !noAdsGateClosed() && isAdmob() && backEnd()->IsAppOpenAdLoaded(); }

void AdsManager::ShowAppOpenAd() {
    if (noAdsGateClosed() || !isAdmob()) return;
    backEnd()->ShowAppOpenAd();
}

bool AdsManager::IsConsentFormModificationReady() const {
    return isAdmob() && backEnd()->IsConsentFormModificationReady();
}

void AdsManager::ShowConsentForm() {
    if (isAdmob()) backEnd()->ShowConsentForm();
}

bool AdsManager::IsUsingAdFormat(AdFormat adFormat) const {
    switch (adFormat) {
        case AdFormat::INTERSTITIAL: return m_useInterstitial;
        case AdFormat::REWARDED: return m_useRewarded;
        case AdFormat::REWARDED_INTERSTITIAL: return m_useRewardedInterstitial;
        case AdFormat::APP_OPEN_AD: return m_useAppOpenAd;
        // Any format not named above is answered with the banner setting.
        default: return m_useBanner;
    }
}

bool AdsManager::IsSDKInitialized() const {
    IAdsSystem* sys = backEnd();
    return sys && sys->IsSDKInitialized();
}

std::optional<AdNetwork> AdsManager::GetSelectedAdNetwork() const {
    IAdsSystem* sys = backEnd();
    // Empty both before the choice and after a failed one; IsAdNetworkSelected tells the two
    // apart.
    if (!sys) return std::nullopt;
    return sys->NetworkName();
}

void AdsManager::ForceANR(engine::Button* button) {
    if (!m_enableDebugger) {
        Log("Hang not provoked: the ad log is off. Force ANR cancelled", AdLogContext::GENERAL, true);
        return;
    }
    if (SystemControlCRV* bridge = SystemControlCRV::Instance()) bridge->CreateANR(button);
}

void AdsManager::EmergencyStopShowingAds() {
    // Nothing in this class turns the flags back on. DestroyBanner forgets the wish even when the
    // phase gate keeps the call from the back-end.
    m_useBanner = m_useInterstitial = m_useRewarded = m_useRewardedInterstitial = m_useAppOpenAd = false;
    if (m_currentBanner != BannerType::NONE) DestroyBanner();
}

void AdsManager::HandleLowMemory() {
    if (m_hasLowMemoryWarning) return;
    // Raised before analytics is looked up, so the first warning is the one that counts, whether
    // or not an event can be sent.
    m_hasLowMemoryWarning = true;
    FirebaseManager* fm = FirebaseManager::Instance();
    if (!fm) return;
    // Rounded half to even, as the platform's default rounding does.
    const int previous = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const long gb = std::lrint(static_cast<double>(engine::Application::systemMemoryMB()) / 1024.0);
    std::fesetround(previous);
    fm->LogEvent("low_memory",
                 {{"memory", std::to_string(gb)}, {"model", engine::Application::deviceModel()}, {"action", "none"}});
}

engine::Routine AdsManager::StopAdmobAndInitLevelPlay() {
    if (!isAdmob()) co_return;
    // The clock stops first, so no tick moves the phase or touches the banner during the swap.
    if (m_phaseClock) StopRoutine(m_phaseClock);
    m_phaseClock = {};
    // Done while the old back-end still lives, so its events are really unsubscribed and nothing
    // it raises while shutting down reaches the app.
    UnregisterFromEvents();
    backEnd()->ShutDown();
    if (engine::Component* old = m_adsComponent.get()) engine::GameObject::Destroy(old);
    // Cleared before the new back-end is made: if that fails, backEnd() gives null instead of the
    // old one, and the two calls after the frame wait do nothing harmful to a missing back-end.
    m_adsSystem = nullptr;
    m_adsComponent.reset();
    CreateBackEnd(AdNetwork::LEVELPLAY);
    m_isAdNetworkSelected = true;
    OnAdNetworkSelected.Invoke(GetSelectedAdNetwork());
    co_await engine::endOfFrame();
    SetIdsAndRegisterToEvents();
    InitializeSDK();
}

}  // namespace Corvane
