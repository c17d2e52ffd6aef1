#pragma once
// Enumerations of the ad layer; the values are stored and index per-format arrays, so they are fixed.

namespace Corvane {

enum class AdFormat { BANNER = 0, INTERSTITIAL = 1, REWARDED = 2, REWARDED_INTERSTITIAL = 3, APP_OPEN_AD = 4 };
enum class AdNetwork { ADMOB = 0, LEVELPLAY = 1 };
enum class AdPhase { NO_ADS = 0, HIGH_CPM = 1, MEDIUM_CPM = 2, NORMAL_CPM = 3 };
enum class Region { RUSSIA = 0, NON_RUSSIA = 1 };
enum class BannerType { NONE = 0, NORMAL = 1, COLLAPSIBLE = 2 };
enum class AdLogContext { GENERAL = 0, BANNER = 1, INTERSTITIAL = 2, REWARDED = 3, REWARDED_INTERSTITIAL = 4, APP_OPEN_AD = 5 };

const char* ToString(AdFormat v);
const char* ToString(AdNetwork v);
const char* ToString(AdPhase v);
const char* ToString(Region v);
const char* ToString(BannerType v);
const char* ToString(AdLogContext v);

}  // namespace Corvane
