/*
 * Runs one hang tracker and keeps a count of its reports in the preferences. The first OnEnable()
 * claims the single instance, loads the count and starts the tracker; each report then arrives in
 * ANRDetected(), which saves the new count before passing it to analytics.
 */
#include "services/platform/SystemControlCRV.h"

#include <climits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/HangTracker.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Button.h"
#include "services/analytics/FirebaseManager.h"
#include "services/config/SettingSection.h"

SystemControlCRV::SystemControlCRV() { mentis::SettingSection("hangTracker").read("timeoutSeconds", m_timeoutSeconds); }

// Only the time-out is carried over. The tracker, counts and enabled flag start fresh, so a copy
// goes through its own OnEnable().
SystemControlCRV::SystemControlCRV(const SystemControlCRV& other)
    : Behaviour(other), m_timeoutSeconds(other.m_timeoutSeconds) {}

// Defined here because the unique_ptr needs the complete HangTracker type to delete it, and the
// header only declares that class.
SystemControlCRV::~SystemControlCRV() = default;

void SystemControlCRV::OnEnable() {
    if (m_enabledOnce) return;
    m_enabledOnce = true;
    if (s_instance && s_instance != this) {
        engine::Log::warning("SystemControlCRV: one is already live; this second one removes itself");
        engine::GameObject::Destroy(this);
        return;
    }
    s_instance = this;
    // A negative stored value is read as 0. The second variable keeps the starting count, so
    // HadANR() does not change when this run records a hang.
    m_anrCount = m_anrCountAtStart = std::max(0, engine::Prefs::Global().GetInt(PP_ANR_AMOUNT, 0));
    // Reports reach this component only while it lives: the tracker stops when it goes.
    m_SystemControlCRV = std::make_unique<engine::HangTracker>(
        [this](const std::string& info) { ANRDetected(info); }, m_timeoutSeconds);
    m_SystemControlCRV->Start();
}

void SystemControlCRV::OnDestroy() {
    if (m_SystemControlCRV) m_SystemControlCRV->Stop();
    // A refused second component also passes here and must not clear the first one's pointer.
    if (s_instance == this) s_instance = nullptr;
}

void SystemControlCRV::CreateANR(engine::Button* button) {
    if (button) button->setInteractable(false);
    // One second more than the limit: a time-out of 5 stalls for 6 seconds.
    engine::HangTracker::Stall(m_timeoutSeconds + 1.0);
}

void SystemControlCRV::InitSystemControlCRV(engine::Button* button) {
    if (button) button->setInteractable(false);
    if (m_SystemControlCRV) m_SystemControlCRV->Start();
}

void SystemControlCRV::ANRDetected(const std::string& info) {
    engine::Log::warning("[ANR tracker]: " + info);
    // The count stays at INT_MAX, since going past it would be signed overflow.
    if (m_anrCount < INT_MAX) ++m_anrCount;
    engine::Prefs& prefs = engine::Prefs::Global();
    prefs.SetInt(PP_ANR_AMOUNT, m_anrCount);
    prefs.Save();
    if (FirebaseManager* fm = FirebaseManager::Instance()) fm->LogEvent("ANR", {{"count", std::to_string(m_anrCount)}});
}

void SystemControlCRV::DebugFromJava(const std::string& text) { engine::Log::warning("[FROM JAVA]: " + text); }
