#pragma once
// The on-screen ad log: every sentence of the ad layer with the real time since start, coloured by
// its context, over the top of the screen, with two debug buttons (low-memory event, hang). Made
// by the ad manager at start only when its debugger setting is on; it survives scene loads. The
// log keeps its latest lines only, so a long run cannot grow it without end.
#include <deque>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "services/ads/AdTypes.h"

namespace engine {
class Button;
class Label;
class GameObject;
}  // namespace engine

namespace Corvane {

class AdsDebugger : public engine::Behaviour<AdsDebugger> {
public:
    static constexpr std::size_t kMaxLines = 200;

    // Builds the "AdsManagerDebugger" object (log text and buttons) and returns its debugger.
    static AdsDebugger* Create();

    engine::Ref<engine::Label> m_debugTexts;
    engine::Ref<engine::Button> ANRButton;

    void DebugPrint(const std::string& text, bool eraseFirst);
    void ClearDebug();
    void OnAdsLog(const std::string& log, AdLogContext context);
    void ForceLowMemory();
    void ANR();
    void EnableUsedAdsInfo() {}
    // The text as shown, one line per sentence.
    std::string Text() const;

    static std::string GetTextColorString(AdLogContext context);
    // Hours (of a day), minutes and seconds of a time span, two digits each, joined by ":".
    static std::string GetTimeString(float timeInSeconds);
    static std::string TimeInt2String(int value);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void refresh();
    std::deque<std::string> lines_;
    engine::Subscription sub_;
    bool greeted_ = false;
};

}  // namespace Corvane
