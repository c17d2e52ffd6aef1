#pragma once
// The daily challenge's calendar dates and preference keys. Day keys use the device's local date,
// each field a plain decimal number ("daily_2025_3_7").
#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Prefs;
}

namespace mentis::daily {

inline constexpr const char* kDonePrefix = "daily_";
inline constexpr const char* kMeanPrefix = "media_";
inline constexpr const char* kGamesPrefix = "juegos_";
inline constexpr const char* kFirstRunKey = "Primer_daily";
inline constexpr const char* kDifficultyKey = "dificultad_daily";
inline constexpr int kDefaultDifficulty = 9;
inline constexpr int kMinDifficulty = 0;
inline constexpr int kMaxDifficulty = 29;

struct DayDate {
    int year = 1970, month = 1, day = 1;  // month 1..12
    auto operator<=>(const DayDate&) const = default;
};

// The local date of the device now (the engine clock, fake in tests).
DayDate LocalToday();
DayDate LocalDateAt(double epochSeconds);
bool IsValidDate(const DayDate& d);
// Monday 1 .. Sunday 7, by the proleptic Gregorian calendar (no time zone involved).
int IsoWeekday(const DayDate& d);

std::string DayKey(std::string_view prefix, const DayDate& d);
inline std::string DoneKey(const DayDate& d) { return DayKey(kDonePrefix, d); }
inline std::string MeanKey(const DayDate& d) { return DayKey(kMeanPrefix, d); }
inline std::string GamesKey(const DayDate& d) { return DayKey(kGamesPrefix, d); }

// "2025-3-7". The parse takes exactly three decimal fields forming a real date; anything else
// (a stray sign, spaces, 2025-2-30) is not a date.
std::string FormatFirstRun(const DayDate& d);
std::optional<DayDate> ParseFirstRun(std::string_view text);

// --- stored values; a value of the wrong kind or out of range is ignored ---
bool IsDayDone(const engine::Prefs& prefs, const DayDate& d);
// The first run's date; absent when never stored or unreadable.
std::optional<DayDate> StoredFirstRun(const engine::Prefs& prefs);
// Stores the date unless a readable first-run date is already there. An unreadable value is
// replaced: otherwise the calendar could never show a completed day again.
void StoreFirstRunIfMissing(engine::Prefs& prefs, const DayDate& d);
// The stored difficulty; the default when absent, not an int or outside 0..29.
int StoredDifficulty(const engine::Prefs& prefs);

}  // namespace mentis::daily
