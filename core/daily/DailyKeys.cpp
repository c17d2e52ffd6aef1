/*
 * Converts daily dates to and from their stored text, and reads and writes the daily values in the
 * preferences. StoredFirstRun passes the saved string through ParseFirstRun, which accepts valid
 * calendar dates alone, so callers get a usable date or nothing.
 */
#include "core/daily/DailyKeys.h"

#include <charconv>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"

namespace mentis::daily {

DayDate LocalDateAt(double epochSeconds) {
    engine::LocalDateTime t = engine::Clock::toLocal(epochSeconds);
    return {t.year, t.month, t.day};
}

DayDate LocalToday() { return LocalDateAt(engine::Clock::nowEpochSeconds()); }

bool IsValidDate(const DayDate& d) {
    // The month is checked before daysInMonth is asked about it.
    return d.year >= 1 && d.year <= 9999 && d.month >= 1 && d.month <= 12 && d.day >= 1 &&
           d.day <= engine::Clock::daysInMonth(d.year, d.month);
}

int IsoWeekday(const DayDate& d) {
    // Days since 1970-01-01 (a Thursday), from the civil-date algorithm.
    int y = d.year - (d.month <= 2 ? 1 : 0);
    // Years are counted from March, which puts the leap day last; the -399 makes the division
    // round down for negative years.
    int era = (y >= 0 ? y : y - 399) / 400;
    int yoe = y - era * 400;
    int mp = (d.month + 9) % 12;
    int doy = (153 * mp + 2) / 5 + d.day - 1;
    int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    long long days = static_cast<long long>(era) * 146097 + doe - 719468;
    // Day 0 is a Thursday, index 3 from Monday, hence the + 3; the + 7 keeps days before 1970 from
    // going negative. 1 January 2027 is day 20819, remainder 1, so w is 4 and the result 5,
    // Friday.
    long long w = (days % 7 + 7 + 3) % 7;  // 0 Monday
    return static_cast<int>(w) + 1;
}

std::string DayKey(std::string_view prefix, const DayDate& d) {
    std::string key(prefix);
    // Numbers are not padded, so 5 January 2027 ends in "2027_1_5"; another format would no longer
    // find marks already stored.
    key += std::to_string(d.year) + "_" + std::to_string(d.month) + "_" + std::to_string(d.day);
    return key;
}

std::string FormatFirstRun(const DayDate& d) {
    return std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day);
}

std::optional<DayDate> ParseFirstRun(std::string_view text) {
    int fields[3];
    const char* p = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            if (p == end || *p != '-') return std::nullopt;
            ++p;
        }
        // from_chars would take a leading minus; only digits belong here.
        if (p == end || *p < '0' || *p > '9') return std::nullopt;
        auto [next, ec] = std::from_chars(p, end, fields[i]);
        // A number too large for int ends here.
        if (ec != std::errc()) return std::nullopt;
        p = next;
    }
    // Trailing characters reject the whole text.
    if (p != end) return std::nullopt;
    DayDate d{fields[0], fields[1], fields[2]};
    if (!IsValidDate(d)) return std::nullopt;
    return d;
}

bool IsDayDone(const engine::Prefs& prefs, const DayDate& d) { return prefs.GetInt(DoneKey(d), 0) == 1; }

std::optional<DayDate> StoredFirstRun(const engine::Prefs& prefs) {
    std::string text = prefs.GetString(kFirstRunKey, "");
    if (text.empty()) return std::nullopt;
    std::optional<DayDate> d = ParseFirstRun(text);
    if (!d) engine::Log::warning("Daily: ignoring unreadable first-run date \"" + text + "\"");
    return d;
}

void StoreFirstRunIfMissing(engine::Prefs& prefs, const DayDate& d) {
    // An unreadable stored date counts as missing and is overwritten; a valid one is kept.
    if (StoredFirstRun(prefs)) return;
    prefs.SetString(kFirstRunKey, FormatFirstRun(d));
}

int StoredDifficulty(const engine::Prefs& prefs) {
    int d = prefs.GetInt(kDifficultyKey, kDefaultDifficulty);
    // A stored value outside the limits falls back to the default instead of being clamped.
    return d >= kMinDifficulty && d <= kMaxDifficulty ? d : kDefaultDifficulty;
}

}  // namespace mentis::daily
