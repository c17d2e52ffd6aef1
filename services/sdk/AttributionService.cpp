/*
 * Records attribution events and ad revenue as JSON lines once Start has been given an app token.
 * One shared State holds the started flag and the environment, which is stamped on each record;
 * the Track methods refuse to write until the flag is set. They return the result of the append,
 * so false can also mean that the line could not be written.
 */
#include "services/sdk/AttributionService.h"

#include "engine/core/Log.h"
#include "services/sdk/JsonLinesLog.h"

namespace sdk {
namespace {
JsonLinesLog& eventLog() {
    static JsonLinesLog log("Attribution");
    return log;
}
struct State {
    bool started = false;
    std::string appToken, environment;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

// A refused start leaves the earlier state as it was, so a service already running stays started.
// A second successful start replaces the token and environment, and later records carry the new
// environment.
bool AttributionService::Start(const AttributionConfig& config) {
    if (config.appToken.empty()) {
        engine::Log::warning("Attribution service not started: no app token is set. Start cancelled");
        return false;
    }
    state() = {true, config.appToken, config.environment};
    engine::Log::info("Attribution service started (" + config.environment + ")");
    return true;
}

bool AttributionService::IsStarted() { return state().started; }

bool AttributionService::TrackEvent(const AttributionEvent& event) {
    if (!state().started) {
        engine::Log::warning("Attribution event not sent: the service has not started. Track event cancelled");
        return false;
    }
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (auto& [k, v] : event.callbackParameters) params[k] = v;
    nlohmann::ordered_json line;
    line["t"] = JsonLinesLog::IsoTimeNow();
    line["environment"] = state().environment;
    line["event_token"] = event.token;
    line["callback_params"] = std::move(params);
    return eventLog().append(line);
}

bool AttributionService::TrackAdRevenue(const AttributionAdRevenue& record) {
    if (!state().started) {
        engine::Log::warning("Ad revenue not sent: the attribution service has not started. Track ad revenue cancelled");
        return false;
    }
    nlohmann::ordered_json rev;
    rev["source"] = record.source;
    rev["revenue"] = record.revenue;
    rev["currency"] = record.currency;
    // Optional fields are left out when empty instead of being written as empty texts; source,
    // revenue and currency are written even when empty or zero.
    if (!record.adRevenueNetwork.empty()) rev["network"] = record.adRevenueNetwork;
    if (!record.adRevenueUnit.empty()) rev["unit"] = record.adRevenueUnit;
    if (!record.adRevenuePlacement.empty()) rev["placement"] = record.adRevenuePlacement;
    nlohmann::ordered_json line;
    line["t"] = JsonLinesLog::IsoTimeNow();
    line["environment"] = state().environment;
    line["ad_revenue"] = std::move(rev);
    return eventLog().append(line);
}

void AttributionService::SetLogFile(std::filesystem::path file) { eventLog().setFile(std::move(file)); }
std::filesystem::path AttributionService::LogFile() { return eventLog().file(); }
// Clears the started flag, token and environment; the log file setting stays.
void AttributionService::ResetForTests() { state() = State{}; }

}  // namespace sdk
