#pragma once
// Decides once per run whether this launch shows an app-open ad (every n-th launch, n being the ad
// manager's app-open frequency: -1 every launch, 0 never), and covers the start with a loading
// screen while it waits. The app's start is held back (m_StopApp) until the ad has closed or the
// wait is over, then released (m_InitApp), exactly once.
//
// An ad that was asked for but never opens (the show refused, or the SDK failing to show it) sends
// no close: a watchdog releases the start when the ad has not opened m_maxTimeInSeconds after the
// show was asked for.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace Corvane {

class AppOpenAdLoading : public engine::Behaviour<AppOpenAdLoading> {
public:
    // Launches counted since the last one that was due (int, default 0).
    static constexpr const char* PP_TIMES_OPENED = "AtWC^xq3xzjA2qMX3rD$j$Q";
    // Before a loaded ad is shown, the screen stays up this long.
    static constexpr float kShowDelaySeconds = 1.f;

    // The wait defaults to the "ads" settings' "appOpenLoadingMaxSeconds" (2 s when not given).
    AppOpenAdLoading();

    engine::Ref<engine::GameObject> loadingScreen;
    // Longest wait for an ad not loaded yet, the screen time of a launch without an ad, and the
    // longest wait for an asked-for ad to open.
    float m_maxTimeInSeconds = 2.f;
    std::vector<std::function<void()>> m_StopApp;
    std::vector<std::function<void()>> m_InitApp;

    void StopApp();
    void InitApp();
    void Show();
    // Stops listening, switches the screen off and releases the app's start (once).
    void Hide();
    void OnAppOpenAdLoaded();
    void OnAppOpenAdClosed();

    // The stored launch counter; a value that is not a count is reported and read as 0.
    static int StoredLaunchCount();
    // Whether launch n (1 = the first counted) is due under frequency f.
    static bool IsDue(int n, int frequency);

    bool Released() const { return m_released; }
    bool Waiting() const { return static_cast<bool>(m_waitForAppOpenAdCR); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    engine::Routine WaitAndHide(bool isFake, bool appOpenAdLoaded);
    engine::Routine ShowWatchdog();
    void AskForAd();
    void StopListeningForLoad();
    void StopListening();

    engine::RoutineHandle m_waitForAppOpenAdCR;
    engine::RoutineHandle m_watchdog;
    engine::Subscription m_loadedSub, m_closedSub, m_stateSub;
    bool m_firstEnableDone = false;
    bool m_released = false;
    bool m_adOpened = false;
};

}  // namespace Corvane
