/*
 * Holds the app's start behind a loading screen, driven by two routines and the ad manager's
 * events. The first enable stops the app, counts the launch and starts WaitAndHide, which ends
 * either in AskForAd or in Hide. A load event cancels that wait and goes to AskForAd itself. After
 * that the close event or the watchdog leads to Hide, where m_released lets only the first call
 * start the app.
 */
#include "services/ads/AppOpenAdLoading.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "services/ads/AdsManager.h"
#include "services/config/SettingSection.h"

namespace Corvane {

AppOpenAdLoading::AppOpenAdLoading() {
    mentis::SettingSection("ads").read("appOpenLoadingMaxSeconds", m_maxTimeInSeconds);
    // Written as a negated >= so that a NaN falls back to 2 s just as a negative number does; 0 is
    // accepted.
    if (!(m_maxTimeInSeconds >= 0)) m_maxTimeInSeconds = 2.f;
}

void AppOpenAdLoading::StopApp() {
    for (auto& action : m_StopApp)
        if (action) action();
}

void AppOpenAdLoading::InitApp() {
    for (auto& action : m_InitApp)
        if (action) action();
}

void AppOpenAdLoading::Show() {
    if (engine::GameObject* screen = loadingScreen.get()) screen->SetActive(true);
}

void AppOpenAdLoading::Hide() {
    StopListening();
    if (m_watchdog) StopRoutine(m_watchdog);
    m_watchdog = {};
    if (engine::GameObject* screen = loadingScreen.get()) screen->SetActive(false);
    // The close and the watchdog may both come; the app starts once.
    if (m_released) return;
    // Set before the actions run, so one that comes back into Hide cannot start the app twice.
    m_released = true;
    InitApp();
}

int AppOpenAdLoading::StoredLaunchCount() {
    engine::Prefs& prefs = engine::Prefs::Global();
    if (!prefs.HasKey(PP_TIMES_OPENED)) return 0;
    // A value of another kind reads as each default in turn.
    const int a = prefs.GetInt(PP_TIMES_OPENED, -1), b = prefs.GetInt(PP_TIMES_OPENED, -2);
    // A stored -1 gives two equal reads, so it takes the a < 0 test to reject it.
    if (a != b || a < 0) {
        engine::Log::warning("App-open launch counter in " + prefs.file().string() +
                             " is not a count of launches; counted as 0");
        return 0;
    }
    return a;
}

bool AppOpenAdLoading::IsDue(int n, int frequency) {
    if (frequency == -1) return true;
    if (frequency == 0) return false;
    // With frequency 3 and the counter set to 0 on a due launch, n runs 1, 2, 3 and the third
    // launch is due.
    return n % frequency == 0;
}

void AppOpenAdLoading::Awake() {
    if (engine::GameObject* screen = loadingScreen.get()) screen->SetActive(false);
}

void AppOpenAdLoading::OnEnable() {
    if (m_firstEnableDone) return;
    m_firstEnableDone = true;
    StopApp();
    AdsManager* ads = AdsManager::Instance();
    if (!ads || !ads->IsUsingAdFormat(AdFormat::APP_OPEN_AD) || !ads->m_checkForAppOpenAdAtStartup) {
        // Marked as released here because this path never goes through Hide.
        m_released = true;
        InitApp();
        return;
    }
    // Once per run, even when this scene is loaded again.
    ads->m_checkForAppOpenAdAtStartup = false;
    const int n = StoredLaunchCount() + 1;
    const bool due = IsDue(n, ads->m_appOpenAdFrequency);
    // A due launch restarts the count whether or not an ad then appears, and the count is saved
    // before the wait begins.
    engine::Prefs::Global().SetInt(PP_TIMES_OPENED, due ? 0 : n);
    engine::Prefs::Global().Save();
    bool loaded = false;
    // A launch that is not due subscribes to nothing; it only shows the screen for the full wait.
    if (due) {
        loaded = ads->IsAppOpenAdLoaded();
        if (!loaded)
            m_loadedSub = AdsManager::OnAppOpenAdLoaded.Subscribe([this] { OnAppOpenAdLoaded(); }, this);
        m_closedSub = AdsManager::OnAppOpenAdClosed.Subscribe([this] { OnAppOpenAdClosed(); }, this);
    }
    m_waitForAppOpenAdCR = StartRoutine(WaitAndHide(!due, due && loaded));
}

engine::Routine AppOpenAdLoading::WaitAndHide(bool isFake, bool appOpenAdLoaded) {
    Show();
    if (!isFake && appOpenAdLoaded) {
        co_await engine::waitRealtime(kShowDelaySeconds);
        m_waitForAppOpenAdCR = {};
        AskForAd();
        co_return;
    }
    co_await engine::waitRealtime(m_maxTimeInSeconds);
    // The handle is cleared by the routine itself, so Waiting() turns false and no one stops a
    // routine that is already ending.
    m_waitForAppOpenAdCR = {};
    if (!isFake) StopListeningForLoad();
    Hide();
}

void AppOpenAdLoading::OnAppOpenAdLoaded() {
    // The wait has to stop first, or its time-out would hide the screen and start the app while
    // the ad is opening.
    if (m_waitForAppOpenAdCR) StopRoutine(m_waitForAppOpenAdCR);
    m_waitForAppOpenAdCR = {};
    StopListeningForLoad();
    AskForAd();
}

void AppOpenAdLoading::OnAppOpenAdClosed() { Hide(); }

void AppOpenAdLoading::AskForAd() {
    m_adOpened = false;
    // An opening ad reports its format unavailable; that is the sign it is on screen.
    m_stateSub = AdsManager::OnAdStateChanged.Subscribe(
        [this](AdFormat format, bool isLoaded) {
            if (format == AdFormat::APP_OPEN_AD && !isLoaded) m_adOpened = true;
        },
        this);
    // Started before the show is asked for, so a close that comes inside that call finds the
    // watchdog in Hide and stops it.
    m_watchdog = StartRoutine(ShowWatchdog());
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowAppOpenAd();
}

engine::Routine AppOpenAdLoading::ShowWatchdog() {
    co_await engine::waitRealtime(m_maxTimeInSeconds);
    // Cleared before Hide, which would otherwise stop the routine it is being called from.
    m_watchdog = {};
    if (m_adOpened) co_return;  // on screen: its close releases the start
    engine::Log::info("[Ads] App-open ad did not open; the app starts without it");
    Hide();
}

void AppOpenAdLoading::StopListeningForLoad() {
    if (m_loadedSub) AdsManager::OnAppOpenAdLoaded.Unsubscribe(m_loadedSub);
    m_loadedSub = {};
}

void AppOpenAdLoading::StopListening() {
    StopListeningForLoad();
    if (m_closedSub) AdsManager::OnAppOpenAdClosed.Unsubscribe(m_closedSub);
    if (m_stateSub) AdsManager::OnAdStateChanged.Unsubscribe(m_stateSub);
    m_closedSub = m_stateSub = {};
}

// The handlers capture this and the events are static, so they must not outlive the object.
void AppOpenAdLoading::OnDestroy() { StopListening(); }

}  // namespace Corvane
