/*
 * Turns SDK errors, ad formats and consent statuses into text.
 */
#include "services/sdk/admob/AdmobSdk.h"

namespace sdk::admob {

// Code 3 with message "no fill" gives "Code 3: no fill".
std::string SdkError::Describe() const { return "Code " + std::to_string(code) + ": " + message; }

const char* ToString(FullScreenFormat format) {
    switch (format) {
        case FullScreenFormat::Interstitial: return "Interstitial";
        case FullScreenFormat::Rewarded: return "Rewarded";
        case FullScreenFormat::RewardedInterstitial: return "RewardedInterstitial";
        case FullScreenFormat::AppOpen: return "AppOpen";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "Unknown";
}

const char* ToString(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Unknown: return "UNKNOWN";
        case ConsentStatus::NotRequired: return "NOT_REQUIRED";
        case ConsentStatus::Required: return "REQUIRED";
        case ConsentStatus::Obtained: return "OBTAINED";
    }
    // Such a value reads the same as ConsentStatus::Unknown here.
    return "UNKNOWN";
}

}  // namespace sdk::admob
