/*
 * Shows the ad layer's log on a canvas of its own. Create builds the panel, the text and the two
 * buttons; while the component is enabled it listens to the ad manager's log event, stamps and
 * colours each sentence and adds it to a bounded list. Every change of that list rewrites the
 * whole text through refresh. The buttons pass their presses to the ad manager, if there is one.
 */
#include "services/ads/AdsDebugger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "services/ads/AdsManager.h"

namespace Corvane {
namespace {

constexpr int kSortingOrder = 32000;

engine::GameObject* rectChild(const char* name, engine::GameObject* parent, engine::Vec2 min, engine::Vec2 max) {
    auto* o = engine::GameObject::Create(name, parent);
    o->transform().stretch();
    o->transform().setAnchors(min, max);
    return o;
}

engine::Button* debugButton(engine::GameObject* parent, const char* name, const char* caption, engine::Vec2 min,
                            engine::Vec2 max) {
    auto* o = rectChild(name, parent, min, max);
    o->AddComponent<engine::Image>()->setColor(engine::Color(0.15f, 0.15f, 0.2f, 0.9f));
    auto* button = o->AddComponent<engine::Button>();
    auto* label = rectChild("Text", o, {0, 0}, {1, 1})->AddComponent<engine::Label>();
    label->setText(caption);
    label->setFontSize(28);
    label->setColor(engine::Color::white());
    label->setAlignment(engine::TextAnchor::MiddleCenter);
    // The caption covers the whole button, so it must let touches through to it.
    label->setRaycastTarget(false);
    return button;
}

}  // namespace

AdsDebugger* AdsDebugger::Create() {
    auto* root = engine::GameObject::Create("AdsManagerDebugger");
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->setSortingOrder(kSortingOrder);
    auto* panel = rectChild("Log", root, {0.f, 0.55f}, {1.f, 1.f});
    auto* back = panel->AddComponent<engine::Image>();
    back->setColor(engine::Color(0, 0, 0, 0.6f));
    // The panel lies over the upper part of the game, which has to stay playable beneath it.
    back->setRaycastTarget(false);
    auto* text = rectChild("Text", panel, {0.02f, 0.02f}, {0.98f, 0.98f})->AddComponent<engine::RichLabel>();
    text->setFontSize(20);
    text->setWrap(true);
    text->setAlignment(engine::TextAnchor::LowerLeft);
    text->setRaycastTarget(false);

    auto* debugger = root->AddComponent<AdsDebugger>();
    debugger->m_debugTexts = text;
    auto* lowMemory = debugButton(root, "LowMemoryButton", "Low memory", {0.55f, 0.48f}, {0.77f, 0.54f});
    lowMemory->onClick.Subscribe([debugger] { debugger->ForceLowMemory(); }, debugger);
    debugger->ANRButton = debugButton(root, "ANRButton", "ANR", {0.78f, 0.48f}, {0.98f, 0.54f});
    debugger->ANRButton->onClick.Subscribe([debugger] { debugger->ANR(); }, debugger);
    return debugger;
}

void AdsDebugger::OnEnable() {
    // Enabling can happen more than once, but the greeting erases the log, so repeating it would
    // lose the lines gathered so far.
    if (!greeted_) {
        greeted_ = true;
        engine::GameObject::DontDestroyOnLoad(gameObject());
        DebugPrint(engine::Application::productName() + " " + engine::Application::version(), true);
    }
    sub_ = AdsManager::OnLogSent.Subscribe(
        [this](const std::string& log, AdLogContext context) { OnAdsLog(log, context); }, this);
}

void AdsDebugger::OnDisable() {
    // The subscribed function holds this object, so it must not stay in the static event while the
    // component is disabled; OnEnable subscribes afresh.
    AdsManager::OnLogSent.Unsubscribe(sub_);
    sub_ = {};
}

void AdsDebugger::DebugPrint(const std::string& text, bool eraseFirst) {
    if (eraseFirst) lines_.clear();
    // Adding to a full log makes 201 lines for a moment, and the loop then drops the oldest.
    lines_.push_back(text);
    while (lines_.size() > kMaxLines) lines_.pop_front();
    refresh();
}

void AdsDebugger::ClearDebug() {
    lines_.clear();
    refresh();
}

void AdsDebugger::OnAdsLog(const std::string& log, AdLogContext context) {
    // Each colour tag is closed within its own line, so dropping old lines from the front never
    // leaves a tag open for the rest.
    DebugPrint("<color=white>[" + GetTimeString(engine::Time::realtimeSinceStartup()) + "] </color>" +
                   GetTextColorString(context) + log + "</color>",
               false);
}

void AdsDebugger::ForceLowMemory() {
    if (AdsManager* ads = AdsManager::Instance()) ads->ForceLowMemoryEvent();
}

void AdsDebugger::ANR() {
    if (AdsManager* ads = AdsManager::Instance()) ads->ForceANR(ANRButton.get());
}

std::string AdsDebugger::Text() const {
    std::string out;
    for (const auto& l : lines_) out += l + "\n";
    return out;
}

void AdsDebugger::refresh() {
    // The label may not be set yet, for instance if OnEnable greets before Create has assigned it.
    // The lines are kept all the same and appear at the next refresh.
    if (m_debugTexts) m_debugTexts->setText(Text());
}

std::string AdsDebugger::GetTextColorString(AdLogContext context) {
    switch (context) {
        case AdLogContext::BANNER: return "<color=#00FFFF>";
        case AdLogContext::INTERSTITIAL: return "<color=#00FF00>";
        case AdLogContext::REWARDED: return "<color=yellow>";
        case AdLogContext::REWARDED_INTERSTITIAL: return "<color=#FF7F00>";
        case AdLogContext::APP_OPEN_AD: return "<color=#FF80FF>";
        // GENERAL comes here too and shares white with any unknown value.
        default: return "<color=white>";
    }
}

std::string AdsDebugger::GetTimeString(float timeInSeconds) {
    // Fractions are cut off and a negative time counts as 0, so 3725.9 gives "01:02:05". The hours
    // start again after a day: 90000 seconds are 25 hours and read "01:00:00".
    long long total = timeInSeconds > 0 ? static_cast<long long>(timeInSeconds) : 0;
    int hours = static_cast<int>((total / 3600) % 24);
    int minutes = static_cast<int>((total / 60) % 60);
    int seconds = static_cast<int>(total % 60);
    return TimeInt2String(hours) + ":" + TimeInt2String(minutes) + ":" + TimeInt2String(seconds);
}

std::string AdsDebugger::TimeInt2String(int value) {
    // Pads a single digit, 7 to "07"; the caller passes values from 0 to 59, so two digits are
    // always enough.
    return value > 9 ? std::to_string(value) : "0" + std::to_string(value);
}

}  // namespace Corvane
