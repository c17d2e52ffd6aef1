/*
 * Turns a finished level's score and time into text keys, display strings and points. End-text
 * keys go from score to band to letter, then add a random number from the generator passed in; the
 * time functions accept out-of-range input and bring it into range before formatting or casting.
 */
#include "games/common/EndOfLevel.h"

#include <climits>
#include <cmath>
#include <cstdio>

namespace mentis::games {

ScoreBand ScoreBandOf(int score) {
    if (score <= 50) return ScoreBand::A;
    if (score <= 70) return ScoreBand::B;
    if (score <= 90) return ScoreBand::C;
    return ScoreBand::D;
}

// Relies on the bands being declared in order from A = 0: band C is 2, and 'a' + 2 is 'c'.
char BandLetter(ScoreBand band) { return static_cast<char>('a' + static_cast<int>(band)); }

std::string BandedEndTextKey(std::string_view prefix, int score, engine::Random& random) {
    const ScoreBand band = ScoreBandOf(score);
    // The upper bound is exclusive, so 4 draws 1 to 3 and 3 draws 1 or 2. A score of 85 falls in
    // band c and may give the prefix followed by "c2".
    const int n = random.Range(1, band == ScoreBand::D ? 3 : 4);
    return std::string(prefix) + BandLetter(band) + std::to_string(n);
}

std::string FamilyTEndTextKey(int score, int bar, engine::Random& random) {
    if (score < bar) return std::string(kFamilyTFailKey);
    return std::string(kFamilyTPassPrefix) + std::to_string(random.Range(1, 5));
}

std::string EndTextKey(EndTextFamily family, int score, int bar, engine::Random& random) {
    switch (family) {
        case EndTextFamily::P: return BandedEndTextKey(kFamilyPPrefix, score, random);
        case EndTextFamily::L: return BandedEndTextKey(kFamilyLPrefix, score, random);
        case EndTextFamily::T: break;
    }
    // Family T leaves the switch and ends here; placed after it, this return also covers a value
    // outside the enum.
    return FamilyTEndTextKey(score, bar, random);
}

std::string ScoreText(int score) { return std::to_string(score) + "/100"; }

std::string FinalTimeText(int wholeSeconds) {
    if (wholeSeconds < 0) wholeSeconds = 0;
    const int minutes = wholeSeconds / 60;
    // 3599 seconds still reads "59:59" and 3600 gives "60'+". Minutes stay below 60 past this
    // point, so the text fits the small buffer.
    if (minutes >= 60) return "60'+";
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes, wholeSeconds % 60);
    return text;
}

std::string FinalTimeText(float seconds) {
    // Anything from an hour on reads the same, so clamp before the cast can overflow.
    if (!(seconds > 0)) return FinalTimeText(0);
    if (seconds >= 3600.0f) return FinalTimeText(3600);
    return FinalTimeText(static_cast<int>(seconds));
}

std::string RunningTimeText(int wholeSeconds) {
    if (wholeSeconds < 0) wholeSeconds = 0;
    // Minutes have no cap here: the largest int gives eight digits of them, which still fits.
    char text[24];
    std::snprintf(text, sizeof text, "%02d:%02d", wholeSeconds / 60, wholeSeconds % 60);
    return text;
}

int TimeScore(float playTime, float expectedTime) {
    if (std::isnan(playTime) || std::isnan(expectedTime)) return 0;
    if (playTime <= expectedTime) return 100;
    // With the test above, this leaves only a positive expectedTime for the division: if it is 0
    // or negative, a playTime above it is also above twice it and returns 0.
    if (playTime > 2.0f * expectedTime) return 0;
    // For 75 seconds against an expected 60, (1 - 15 / 60) * 100 gives 75.
    const float score = (1.0f - (playTime - expectedTime) / expectedTime) * 100.0f;
    return ClampScore(static_cast<int>(score));
}

int TimeScoreByDeduction(float playTime, float expectedTime) {
    if (std::isnan(playTime) || std::isnan(expectedTime)) return 0;
    if (playTime <= expectedTime) return 100;
    if (playTime > 2.0f * expectedTime) return 0;
    // Multiplies before dividing, unlike TimeScore, so single-precision rounding can differ and
    // truncation may then give a neighbouring whole score.
    float score = 100.0f - (playTime - expectedTime) * 100.0f / expectedTime;
    if (score < 0.0f) score = 0.0f;
    if (score > 100.0f) score = 100.0f;
    return static_cast<int>(score);
}

int RoundHalfToEven(double value) {
    if (std::isnan(value)) return 0;
    // Both limits are handled before the final cast, which would be undefined for a value outside
    // the int range.
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    const double lower = std::floor(value);
    const double diff = value - lower;
    double result = lower;
    // On an exact half the even neighbour wins. For -0.5, lower is -1 and fmod gives -1, so the
    // test must be != 0 rather than == 1 to see it as odd and step up to 0.
    if (diff > 0.5 || (diff == 0.5 && std::fmod(lower, 2.0) != 0.0)) result = lower + 1.0;
    return static_cast<int>(result);
}

}  // namespace mentis::games
