/*
 * Sends named events and ad revenue to the attribution service. The constructor copies tokens from
 * the settings into rows, Awake turns the rows into a lookup table, and the first OnEnable fixes
 * the app token and, if wanted, starts the service. From then on paid-ad events flow in through
 * two subscriptions, while game code sends named events through the static Send.
 */
#include "services/analytics/AdjustManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "services/ads/AdsManager.h"
#include "services/config/AppSettings.h"
#include "services/sdk/AttributionService.h"
#include "services/sdk/JsonLinesLog.h"

// The returned text is the lookup key for the event token, so it must match the event name in the
// settings exactly.
const char* ToString(AdjustCallConstants constant) {
    switch (constant) {
        case AdjustCallConstants::ad_impression: return "ad_impression";
        case AdjustCallConstants::ad_reward: return "ad_reward";
        case AdjustCallConstants::daily_completed: return "daily_completed";
        case AdjustCallConstants::initial_test_completed: return "initial_test_completed";
    }
    // Reached only by a value that is not an enumerator, such as a cast 3, since the values run 0,
    // 1, 2, 4.
    return "unknown";
}

namespace Corvane {
namespace {
constexpr const char* kEventLogName = "attribution_events.jsonl";
}

AdjustManager::AdjustManager() {
    const auto& settings = mentis::AppSettings::Get();
    androidToken = settings.adjustAppToken();
    setupEnviroment = settings.adjustEnvironment();
    for (auto& [name, token] : settings.adjustTokens()) adjustCalls.push_back({name, token, ""});
}

void AdjustManager::Awake() {
    if (s_instance && s_instance != this) {
        engine::Log::warning("AdjustManager: one is already live; this second one removes itself");
        engine::GameObject::Destroy(this);
        return;
    }
    // Set only after the duplicate test, so a second manager never replaces the live one.
    s_instance = this;
    // On a repeated callName, emplace keeps the first row. Rows changed after this point have no
    // effect on sending.
    for (auto& row : adjustCalls) AdjustCallsDictionary.emplace(row.callName, row.adjustCodeAndroid);
}

void AdjustManager::OnEnable() {
    if (enabledOnce_) return;
    enabledOnce_ = true;
    // Copied once, so a later change to androidToken is not picked up.
    appToken = androidToken;
    if (initializeAutomatically) AdjustInitialization();
}

void AdjustManager::OnDestroy() {
    // The test matters when a duplicate is destroyed: the live manager must stay registered.
    if (s_instance == this) s_instance = nullptr;
}

void AdjustManager::AdjustInitialization() {
    sdk::AttributionService::Start({appToken, setupEnviroment});
    // A repeated call starts the service again but must not subscribe twice, or each paid ad would
    // be reported twice.
    if (listening_) return;
    listening_ = true;
    // Tied to this component, so a removed wrapper is no longer called.
    AdsManager::OnPaidEvent_Admob.Subscribe(
        [this](const AdValue& v, const std::string& adapter) { AdmobOnPaidEvent(v, adapter); }, this);
    AdsManager::OnPaidEvent_LevelPlay.Subscribe([this](const ImpressionData& d) { LevelPlayOnPaidEvent(d); }, this);
}

// Converts micro-units to whole currency units: 2500000 becomes 2.5. The adapter name is not used.
void AdjustManager::AdmobOnPaidEvent(const AdValue& adValue, const std::string&) {
    sdk::AttributionAdRevenue record("admob_sdk");
    // Single precision, as the revenue is reported.
    record.revenue = static_cast<float>(adValue.valueMicros) / 1000000.0f;
    record.currency = adValue.currencyCode;
    sdk::AttributionService::TrackAdRevenue(record);
}

void AdjustManager::LevelPlayOnPaidEvent(const ImpressionData& impressionData) {
    sdk::AttributionAdRevenue record("ironsource_sdk");
    record.revenue = impressionData.revenue.value_or(0.0);
    record.currency = "USD";
    record.adRevenueNetwork = impressionData.adNetwork;
    record.adRevenueUnit = impressionData.adUnit;
    record.adRevenuePlacement = impressionData.placement;
    sdk::AttributionService::TrackAdRevenue(record);
}

void AdjustManager::SendEvent(AdjustCallConstants constant, const std::optional<Parameters>& eventParameters) {
    auto it = AdjustCallsDictionary.find(ToString(constant));
    // An empty token counts the same as a missing one. The warning gives the event name only.
    if (it == AdjustCallsDictionary.end() || it->second.empty()) {
        engine::Log::warning(std::string("Attribution event ") + ToString(constant) +
                             " not sent: no event token is set for it. Send event cancelled");
        return;
    }
    sdk::AttributionEvent event(it->second);
    if (eventParameters)
        for (auto& [key, value] : *eventParameters) event.AddCallbackParameter(key, value);
    sdk::AttributionService::TrackEvent(event);
}

void AdjustManager::Send(AdjustCallConstants constant, const std::optional<Parameters>& eventParameters) {
    if (s_instance) s_instance->SendEvent(constant, eventParameters);
}

void AdjustManager::SetDataDir(const std::filesystem::path& dataDir) {
    // The empty case is handled apart because joining an empty folder with the name would give a
    // relative path in the working directory.
    sdk::AttributionService::SetLogFile(dataDir.empty() ? std::filesystem::path() : dataDir / kEventLogName);
}

std::filesystem::path AdjustManager::EventLogFile() { return sdk::AttributionService::LogFile(); }

std::vector<nlohmann::ordered_json> AdjustManager::ReadEventLog() {
    return sdk::JsonLinesLog::Read(EventLogFile());
}

}  // namespace Corvane
