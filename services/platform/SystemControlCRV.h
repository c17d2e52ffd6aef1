#pragma once
// Bridge to the hang tracker: starts it, counts the hangs it reports in the preference store
// across launches, reports each one to analytics, and tells the ad manager whether this device
// has hung before. The ad manager adds it to its own object at start.
#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Button;
class HangTracker;
}  // namespace engine

class SystemControlCRV : public engine::Behaviour<SystemControlCRV> {
public:
    // Hangs recorded on this device (int, default 0).
    static constexpr const char* PP_ANR_AMOUNT = "bKqdyq7u5zITYibD";

    // The time-out defaults to the "hangTracker" section of the settings.
    SystemControlCRV();
    SystemControlCRV(const SystemControlCRV& other);
    ~SystemControlCRV() override;

    static SystemControlCRV* Instance() { return s_instance; }

    // A main thread without a finished frame for this long is a hang.
    float m_timeoutSeconds = 5.f;

    // Hangs recorded before, as loaded at start (a hang of this run counts from the next launch).
    bool HadANR() const { return m_anrCountAtStart > 0; }
    int AnrCount() const { return m_anrCount; }
    // Debug: makes the button non-interactive and stalls the main thread past the time-out.
    void CreateANR(engine::Button* button);
    // Debug: makes the button non-interactive and (re)starts the tracker.
    void InitSystemControlCRV(engine::Button* button);

    // Reports of the tracker, run on the main thread.
    void ANRDetected(const std::string& info);
    void DebugFromJava(const std::string& text);

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    static inline SystemControlCRV* s_instance = nullptr;
    std::unique_ptr<engine::HangTracker> m_SystemControlCRV;
    int m_anrCount = 0;
    int m_anrCountAtStart = 0;
    bool m_enabledOnce = false;
};
