/*
 * Supplies the wording for an ad log: fixed sentences for the SDK start and for timed-out loads,
 * and event tags built from a format name and a suffix. The log context that goes with a tag is
 * derived from the same format. Nothing here keeps state, so calls may come in any order.
 */
#pragma once
// Event tags and shared sentences of the AdMob back-end's ad log.
#include <string>

#include "services/ads/AdTypes.h"

namespace Corvane::admobtext {

inline constexpr const char* kSdkStarting = "Starting the Admob SDK...";
inline constexpr const char* kSdkStarted = "Admob SDK started. Version: ";
inline constexpr const char* kLoadTimedOut = "no answer from the SDK in time; request given up";

// Suffixes of "[<format>.<event>]".
inline constexpr const char* kLoaded = "OnLoadedEvent]";
inline constexpr const char* kFailedToLoad = "OnFailedToLoadEvent]: ";
inline constexpr const char* kOpening = "OnOpeningEvent]";
inline constexpr const char* kImpression = "OnDidRecordImpressionEvent]";
inline constexpr const char* kReward = "OnUserEarnedRewardEvent]";
inline constexpr const char* kClosed = "OnClosedEvent]";
inline constexpr const char* kClicked = "OnClickedEvent]";
inline constexpr const char* kFailedToShow = "OnFailedToShowEvent]: ";
inline constexpr const char* kPaid = "OnPaidEvent]";

// The cast is unchecked and relies on AdLogContext holding one entry ahead of the formats, in
// AdFormat's order: format value 0 gives context 1. Reordering either enum silently shifts the
// contexts.
inline AdLogContext ContextOf(AdFormat format) { return static_cast<AdLogContext>(static_cast<int>(format) + 1); }

// The suffix closes the bracket: INTERSTITIAL with kFailedToLoad gives
// "[Interstitial.OnFailedToLoadEvent]: ", ready for the error text to be appended.
inline std::string EventTag(AdFormat format, const char* suffix) {
    const char* name = "Banner";
    switch (format) {
        case AdFormat::BANNER: name = "Banner"; break;
        case AdFormat::INTERSTITIAL: name = "Interstitial"; break;
        case AdFormat::REWARDED: name = "Rewarded"; break;
        case AdFormat::REWARDED_INTERSTITIAL: name = "RewardedInterstitial"; break;
        case AdFormat::APP_OPEN_AD: name = "AppOpenAd"; break;
    }
    return std::string("[") + name + "." + suffix;
}

}  // namespace Corvane::admobtext
