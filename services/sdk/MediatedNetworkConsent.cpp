/*
 * Keeps the latest consent values given for the ad networks in one process-wide record. Setters
 * overwrite their own fields, Recorded exposes the whole, and ResetForTests returns it to nothing
 * given. No lock guards it.
 */
#include "services/sdk/MediatedNetworkConsent.h"

namespace sdk {
namespace {

MediatedConsentRecord& record() {
    static MediatedConsentRecord r;
    return r;
}

}  // namespace

void MediatedNetworkConsent::SetAppLovinUserConsent(bool consent) { record().appLovinUserConsent = consent; }
void MediatedNetworkConsent::SetAppLovinAgeRestrictedUser(bool restricted) {
    record().appLovinAgeRestrictedUser = restricted;
}
void MediatedNetworkConsent::SetPangleGdprConsent(int consent) { record().pangleGdprConsent = consent; }

void MediatedNetworkConsent::SetVungleConsent(VungleConsentStatus status, const std::string& consentMessageVersion) {
    record().vungleConsentStatus = status;
    record().vungleConsentMessageVersion = consentMessageVersion;
}

void MediatedNetworkConsent::SetAudienceNetworkDataProcessingOptions(const std::vector<std::string>& options) {
    record().audienceNetworkDataProcessingOptions = options;
    // This overload carries no location, so a country and state left by an earlier call are
    // dropped; otherwise new options would be paired with an old place.
    record().audienceNetworkCountry.reset();
    record().audienceNetworkState.reset();
    ++record().audienceNetworkCalls;
}

void MediatedNetworkConsent::SetAudienceNetworkDataProcessingOptions(const std::vector<std::string>& options,
                                                                     int country, int state) {
    record().audienceNetworkDataProcessingOptions = options;
    record().audienceNetworkCountry = country;
    record().audienceNetworkState = state;
    ++record().audienceNetworkCalls;
}

// A reference to the live record: later setters and ResetForTests show through it, so copy it to
// keep a snapshot.
const MediatedConsentRecord& MediatedNetworkConsent::Recorded() { return record(); }
void MediatedNetworkConsent::ResetForTests() { record() = {}; }

}  // namespace sdk
