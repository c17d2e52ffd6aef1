#pragma once
// What every game shows when a level ends: the score text, the end-text key (by score band and a
// random suffix), the final time, and the shared score rules (time score, rounding).
#include <string>
#include <string_view>

#include "engine/core/Random.h"

namespace mentis::games {

// Band a up to 50, b 51..70, c 71..90, d above 90.
enum class ScoreBand { A, B, C, D };
ScoreBand ScoreBandOf(int score);
char BandLetter(ScoreBand band);  // 'a'..'d'

// The end-text families: P ("PC_levelcompleted_" + band + n), L ("levelcompleted_" + band + n),
// T ("TC_fail" below the game's bar, else "TC_levelcompleted_" + n).
enum class EndTextFamily { P, L, T };
inline constexpr std::string_view kFamilyPPrefix = "PC_levelcompleted_";
inline constexpr std::string_view kFamilyLPrefix = "levelcompleted_";
inline constexpr std::string_view kFamilyTFailKey = "TC_fail";
inline constexpr std::string_view kFamilyTPassPrefix = "TC_levelcompleted_";
// The family-T bars: TapColors passes only a perfect round, Puzzles from 30 on.
inline constexpr int kTapColorsBar = 100;
inline constexpr int kPuzzlesBar = 30;

// Prefix + band letter + n, n drawn from 1..3 (1..2 in band d).
std::string BandedEndTextKey(std::string_view prefix, int score, engine::Random& random = engine::Random::Global());
// "TC_fail" for a score below bar, else "TC_levelcompleted_" + n with n drawn from 1..4.
std::string FamilyTEndTextKey(int score, int bar, engine::Random& random = engine::Random::Global());
// The key of any family; bar matters for T only.
std::string EndTextKey(EndTextFamily family, int score, int bar = kTapColorsBar,
                       engine::Random& random = engine::Random::Global());

// "85/100".
std::string ScoreText(int score);

// The final time: two-digit minutes ":" two-digit seconds ("01:05"), or "60'+" from one hour on.
// The float form truncates the play time to whole seconds; negative or NaN times read as 0.
std::string FinalTimeText(int wholeSeconds);
std::string FinalTimeText(float seconds);
// The running clock of a board: minutes at least two digits, then ":" and two-digit seconds; it
// keeps counting past the hour ("61:05").
std::string RunningTimeText(int wholeSeconds);

// Time score, single precision: t <= T gives 100, t > 2T gives 0, otherwise
// (1 - (t - T) / T) * 100 truncated toward zero and clamped to 0..100. A T of 0 or less never
// divides: t <= T gives 100, anything else 0. A NaN time gives 0.
int TimeScore(float playTime, float expectedTime);
// The variant some games use: 100 - (t - T) * 100 / T clamped to 0..100 as a real, then truncated.
int TimeScoreByDeduction(float playTime, float expectedTime);

// Rounds to the nearest integer, halves to the even one (2.5 -> 2, 3.5 -> 4, -0.5 -> 0); values
// beyond the int range are clamped, NaN gives 0.
int RoundHalfToEven(double value);

// Scores are whole numbers 0..100.
constexpr int ClampScore(int score) { return score < 0 ? 0 : (score > 100 ? 100 : score); }

}  // namespace mentis::games
