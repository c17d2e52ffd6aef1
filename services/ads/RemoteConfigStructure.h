#pragma once
// The ad settings read from the remote value "AdSettings": phase lengths for high- and low-end
// devices, the memory limit between them, the gap between full-screen ads and what to do on a
// device that hung before.
#include <optional>
#include <string_view>

namespace Corvane {

struct RemoteConfigStructure {
    int TimeNoAds = 100;
    int TimeHighCPM = 100;
    int TimeMediumCPM = 100;
    int RAM_Limit_GB = 2;
    int LowEndTimeNoAds = 200;
    int LowEndTimeHighCPM = 200;
    int LowEndTimeMediumCPM = 200;
    float TimeBetweenFullScreenAds = 30.0f;
    int ActionWithANR = 0;

    // Members the JSON object lacks keep their defaults; a member of the wrong kind is ignored
    // too. nullopt when the text is empty or not a JSON object.
    static std::optional<RemoteConfigStructure> FromJson(std::string_view text);
    // The seven whole-number fields below 0 become 0.
    void RemoveNegatives();
    int GetTimeNoAds(bool isLowMemoryDevice) const { return isLowMemoryDevice ? LowEndTimeNoAds : TimeNoAds; }
    int GetTimeHighCPM(bool isLowMemoryDevice) const { return isLowMemoryDevice ? LowEndTimeHighCPM : TimeHighCPM; }
    int GetTimeMediumCPM(bool isLowMemoryDevice) const {
        return isLowMemoryDevice ? LowEndTimeMediumCPM : TimeMediumCPM;
    }
};

}  // namespace Corvane
