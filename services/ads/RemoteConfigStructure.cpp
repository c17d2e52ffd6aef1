/*
 * Reads the remote settings text over a struct that already holds the defaults, one member at a
 * time. Parsing lets negative numbers through; RemoveNegatives is a separate step for the caller.
 */
#include "services/ads/RemoteConfigStructure.h"

#include <algorithm>
#include <climits>
#include <nlohmann/json.hpp>

namespace Corvane {
namespace {

void readInt(const nlohmann::json& j, const char* key, int& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return;
    // Out-of-range numbers are clamped rather than wrapped.
    double v = it->get<double>();
    // The clamp must come before the cast, since converting a double outside the int range is
    // undefined: 3000000000 becomes 2147483647. Fractions are cut, so 2.9 becomes 2.
    out = static_cast<int>(std::clamp(v, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

}  // namespace

std::optional<RemoteConfigStructure> RemoteConfigStructure::FromJson(std::string_view text) {
    // With exceptions turned off, malformed or empty text comes back as a discarded value.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    RemoteConfigStructure r;
    readInt(j, "TimeNoAds", r.TimeNoAds);
    readInt(j, "TimeHighCPM", r.TimeHighCPM);
    readInt(j, "TimeMediumCPM", r.TimeMediumCPM);
    readInt(j, "RAM_Limit_GB", r.RAM_Limit_GB);
    readInt(j, "LowEndTimeNoAds", r.LowEndTimeNoAds);
    readInt(j, "LowEndTimeHighCPM", r.LowEndTimeHighCPM);
    readInt(j, "LowEndTimeMediumCPM", r.LowEndTimeMediumCPM);
    readInt(j, "ActionWithANR", r.ActionWithANR);
    if (auto it = j.find("TimeBetweenFullScreenAds"); it != j.end() && it->is_number())
        r.TimeBetweenFullScreenAds = it->get<float>();
    return r;
}

void RemoteConfigStructure::RemoveNegatives() {
    // ActionWithANR and the float gap are not in this list, so they keep a negative value.
    for (int* v : {&TimeNoAds, &TimeHighCPM, &TimeMediumCPM, &RAM_Limit_GB, &LowEndTimeNoAds, &LowEndTimeHighCPM,
                   &LowEndTimeMediumCPM})
        *v = std::max(*v, 0);
}

}  // namespace Corvane
