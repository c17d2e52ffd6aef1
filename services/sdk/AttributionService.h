#pragma once
// Stand-in for the attribution service. Tracked events are written to a local JSON-lines file:
//   {"t": "<UTC time>", "environment": "...", "event_token": "<token>", "callback_params": {...}}
// The app token is kept in memory to mark the service as started and is never written anywhere.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace sdk {

struct AttributionConfig {
    std::string appToken;
    std::string environment;  // "sandbox" or "production"
};

struct AttributionEvent {
    explicit AttributionEvent(std::string eventToken) : token(std::move(eventToken)) {}
    void AddCallbackParameter(std::string key, std::string value) {
        callbackParameters.emplace_back(std::move(key), std::move(value));
    }
    std::string token;
    std::vector<std::pair<std::string, std::string>> callbackParameters;
};

// One ad-revenue record: {"t", "environment", "ad_revenue": {"source", "revenue", "currency", ...}}.
struct AttributionAdRevenue {
    explicit AttributionAdRevenue(std::string sourceName) : source(std::move(sourceName)) {}
    std::string source;  // "admob_sdk", "ironsource_sdk"
    double revenue = 0;
    std::string currency;
    std::string adRevenueNetwork, adRevenueUnit, adRevenuePlacement;  // empty when not given
};

class AttributionService {
public:
    // Refused (with a warning) without an app token.
    static bool Start(const AttributionConfig& config);
    static bool IsStarted();
    // Dropped (with a warning) before Start.
    static bool TrackEvent(const AttributionEvent& event);
    // Dropped (with a warning) before Start.
    static bool TrackAdRevenue(const AttributionAdRevenue& record);

    static void SetLogFile(std::filesystem::path file);
    static std::filesystem::path LogFile();
    // Forgets the start (tests).
    static void ResetForTests();
};

}  // namespace sdk
