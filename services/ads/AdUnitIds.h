#pragma once
// Ad unit ids and banner placement values. Unit ids and app keys are configuration: they are read
// from the settings and never written to a log.
#include <string>

namespace Corvane {

// One unit id per price tier.
struct PhasesAdId {
    std::string m_highCPM;
    std::string m_mediumCPM;
    std::string m_normalCPM;
};

// The AdMob unit ids as set in the settings.
struct AdmobPlacementIds {
    PhasesAdId banner;
    PhasesAdId interstitial;
    std::string rewarded;
    std::string rewardedInterstitial;
    std::string appOpen;
};

enum class BannerPosition { TOP = 0, BOTTOM = 1 };
enum class AdmobBannerSize { BANNER = 0, ADAPTIVE = 1 };
// LevelPlay's banner sizes: 50 dp, screen-wide with its height by screen, 90 dp, 250 dp.
enum class LevelPlayBannerSize { BANNER = 0, SMART = 1, LARGE = 2, RECTANGLE = 3 };
enum class AdOrientation { PORTRAIT = 0, LANDSCAPE = 1 };

}  // namespace Corvane
