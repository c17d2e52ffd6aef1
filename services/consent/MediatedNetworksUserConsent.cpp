/*
 * Turns one child-directed flag into consent values for AppLovin, Pangle, Vungle and the Audience
 * Network. The overload without a parameter takes the flag from the live ad manager and passes it
 * on to the other.
 */
#include "services/consent/MediatedNetworksUserConsent.h"

#include "engine/core/Log.h"
#include "services/ads/AdsManager.h"
#include "services/consent/AdSettings.h"
#include "services/sdk/MediatedNetworkConsent.h"

namespace Corvane {

void MediatedNetworksUserConsent::SetConsent() {
    AdsManager* ads = AdsManager::Instance();
    if (!ads) {
        engine::Log::warning("Mediated networks' consent not set: no ad manager is live");
        return;
    }
    SetConsent(ads->TagForChildDirectedTreatment());
}

// With true, AppLovin gets no consent and an age-restricted user, Pangle gets 0 and Vungle is
// opted out. With false these are reversed.
void MediatedNetworksUserConsent::SetConsent(bool childDirected) {
    using sdk::MediatedNetworkConsent;
    MediatedNetworkConsent::SetAppLovinUserConsent(!childDirected);
    MediatedNetworkConsent::SetAppLovinAgeRestrictedUser(childDirected);
    MediatedNetworkConsent::SetPangleGdprConsent(childDirected ? 0 : 1);
    MediatedNetworkConsent::SetVungleConsent(
        childDirected ? sdk::VungleConsentStatus::OPTED_OUT : sdk::VungleConsentStatus::OPTED_IN, "");
    // An empty option list means no limited data use; a child-directed app leaves it unset.
    if (!childDirected) AudienceNetwork::AdSettings::SetDataProcessingOptions({});
}

}  // namespace Corvane
