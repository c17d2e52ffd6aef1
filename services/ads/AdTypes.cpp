/*
 * Gives the text of an ad-layer enumerator, with one overload per enumeration chosen by the
 * argument's type. The results are string literals: they last for the whole run and the caller
 * must not free them. The switches have no default case, so a compiler can warn when a new
 * enumerator has no name yet.
 */
#include "services/ads/AdTypes.h"

namespace Corvane {

const char* ToString(AdFormat v) {
    switch (v) {
        case AdFormat::BANNER: return "BANNER";
        case AdFormat::INTERSTITIAL: return "INTERSTITIAL";
        case AdFormat::REWARDED: return "REWARDED";
        case AdFormat::REWARDED_INTERSTITIAL: return "REWARDED_INTERSTITIAL";
        case AdFormat::APP_OPEN_AD: return "APP_OPEN_AD";
    }
    // Reached by a number cast to the type without a matching enumerator, such as 7; the caller
    // still gets text and never null.
    return "UNKNOWN";
}

const char* ToString(AdNetwork v) {
    switch (v) {
        case AdNetwork::ADMOB: return "ADMOB";
        case AdNetwork::LEVELPLAY: return "LEVELPLAY";
    }
    return "UNKNOWN";
}

const char* ToString(AdPhase v) {
    switch (v) {
        case AdPhase::NO_ADS: return "NO_ADS";
        case AdPhase::HIGH_CPM: return "HIGH_CPM";
        case AdPhase::MEDIUM_CPM: return "MEDIUM_CPM";
        case AdPhase::NORMAL_CPM: return "NORMAL_CPM";
    }
    return "UNKNOWN";
}

const char* ToString(Region v) {
    switch (v) {
        case Region::RUSSIA: return "RUSSIA";
        case Region::NON_RUSSIA: return "NON_RUSSIA";
    }
    return "UNKNOWN";
}

const char* ToString(BannerType v) {
    switch (v) {
        case BannerType::NONE: return "NONE";
        case BannerType::NORMAL: return "NORMAL";
        case BannerType::COLLAPSIBLE: return "COLLAPSIBLE";
    }
    return "UNKNOWN";
}

// GENERAL takes 0 here, so the values lie one above those of AdFormat: BANNER is 1 here and 0
// there. A cast between the two would name the wrong format.
const char* ToString(AdLogContext v) {
    switch (v) {
        case AdLogContext::GENERAL: return "GENERAL";
        case AdLogContext::BANNER: return "BANNER";
        case AdLogContext::INTERSTITIAL: return "INTERSTITIAL";
        case AdLogContext::REWARDED: return "REWARDED";
        case AdLogContext::REWARDED_INTERSTITIAL: return "REWARDED_INTERSTITIAL";
        case AdLogContext::APP_OPEN_AD: return "APP_OPEN_AD";
    }
    return "UNKNOWN";
}

}  // namespace Corvane
