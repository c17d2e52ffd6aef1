/*
 * Forwards both overloads unchanged to sdk::MediatedNetworkConsent, with the option list alone or
 * with a country and state number; nothing is stored or checked on the way.
 */
#include "services/consent/AdSettings.h"

#include "services/sdk/MediatedNetworkConsent.h"

namespace Corvane::AudienceNetwork {

void AdSettings::SetDataProcessingOptions(const std::vector<std::string>& dataProcessingOptions) {
    sdk::MediatedNetworkConsent::SetAudienceNetworkDataProcessingOptions(dataProcessingOptions);
}

void AdSettings::SetDataProcessingOptions(const std::vector<std::string>& dataProcessingOptions, int country,
                                          int state) {
    sdk::MediatedNetworkConsent::SetAudienceNetworkDataProcessingOptions(dataProcessingOptions, country, state);
}

}  // namespace Corvane::AudienceNetwork
