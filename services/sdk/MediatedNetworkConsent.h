#pragma once
// Consent setters of the ad networks that the AdMob SDK mediates. No such adapters ship on this
// machine, so this layer keeps what was handed to each network; the AdMob side reads nothing back,
// tests and the ad log may. Main thread only.
#include <optional>
#include <string>
#include <vector>

namespace sdk {

enum class VungleConsentStatus { OPTED_IN = 0, OPTED_OUT = 1 };

// What each network was last given; empty where nothing was handed over.
struct MediatedConsentRecord {
    std::optional<bool> appLovinUserConsent;
    std::optional<bool> appLovinAgeRestrictedUser;
    std::optional<int> pangleGdprConsent;  // 1 consent, 0 none
    std::optional<VungleConsentStatus> vungleConsentStatus;
    std::optional<std::string> vungleConsentMessageVersion;
    std::optional<std::vector<std::string>> audienceNetworkDataProcessingOptions;
    // Only when the options were given with a country and a state.
    std::optional<int> audienceNetworkCountry, audienceNetworkState;
    // Number of calls that reached the Audience Network setting.
    int audienceNetworkCalls = 0;
};

class MediatedNetworkConsent {
public:
    static void SetAppLovinUserConsent(bool consent);
    static void SetAppLovinAgeRestrictedUser(bool restricted);
    static void SetPangleGdprConsent(int consent);
    static void SetVungleConsent(VungleConsentStatus status, const std::string& consentMessageVersion);
    static void SetAudienceNetworkDataProcessingOptions(const std::vector<std::string>& options);
    static void SetAudienceNetworkDataProcessingOptions(const std::vector<std::string>& options, int country,
                                                        int state);

    static const MediatedConsentRecord& Recorded();
    static void ResetForTests();
};

}  // namespace sdk
