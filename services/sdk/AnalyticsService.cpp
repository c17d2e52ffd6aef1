/*
 * Answers dependency checks with a settable status and turns each event into one JSON line. Both
 * the status and the log are process-wide; the status is atomic and the log locks itself, so
 * callers need no lock of their own.
 */
#include "services/sdk/AnalyticsService.h"

#include <atomic>

#include "services/sdk/JsonLinesLog.h"

namespace sdk {
namespace {
JsonLinesLog& eventLog() {
    static JsonLinesLog log("Analytics");
    return log;
}
std::atomic<DependencyStatus> g_status{DependencyStatus::Available};
}  // namespace

const char* Name(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "Unknown";
}

std::thread AnalyticsService::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    // Read before the thread starts, so a status set afterwards does not change this answer.
    DependencyStatus status = g_status.load();
    return std::thread([done = std::move(done), status] {
        if (done) done(status);
    });
}

void AnalyticsService::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
    // Starts as an object so that an event without parameters is written with {} rather than null.
    // A repeated name keeps its first position and takes the last value.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (auto& [k, v] : parameters) params[k] = v;
    nlohmann::ordered_json line;
    line["t"] = JsonLinesLog::IsoTimeNow();
    line["event"] = name;
    line["params"] = std::move(params);
    eventLog().append(line);
}

void AnalyticsService::SetLogFile(std::filesystem::path file) { eventLog().setFile(std::move(file)); }
std::filesystem::path AnalyticsService::LogFile() { return eventLog().file(); }
void AnalyticsService::SetDependencyStatusForTests(DependencyStatus status) { g_status = status; }

}  // namespace sdk
