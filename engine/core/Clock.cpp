/*
 * Takes the time from the fixed fake if set, else from the installed source, else from the system
 * clock, and converts it to and from local calendar fields through the C library.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace engine {
namespace {
Clock::Source g_source;
bool g_fake = false;
double g_fakeNow = 0;

std::tm localTm(time_t t) {
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}
}  // namespace

double Clock::nowEpochSeconds() {
    if (g_fake) return g_fakeNow;
    if (g_source) return g_source();
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

LocalDateTime Clock::toLocal(double epochSeconds) {
    // Rounding down keeps the fraction positive before the epoch: -0.25 becomes second -1 plus 750
    // ms.
    double whole = std::floor(epochSeconds);
    std::tm tm = localTm(static_cast<time_t>(whole));
    LocalDateTime d;
    d.year = tm.tm_year + 1900;
    d.month = tm.tm_mon + 1;
    d.day = tm.tm_mday;
    d.hour = tm.tm_hour;
    d.minute = tm.tm_min;
    d.second = tm.tm_sec;
    d.millisecond = static_cast<int>((epochSeconds - whole) * 1000.0);
    d.weekday = tm.tm_wday;
    // Local wall-clock seconds since the epoch, then shifted to year 1.
    int64_t localSeconds = static_cast<int64_t>(whole) + tm.tm_gmtoff;
    // Ticks are built from whole seconds and the truncated milliseconds, so anything finer than 1
    // ms is dropped.
    d.ticks = (localSeconds + 62135596800LL) * 10000000LL + static_cast<int64_t>(d.millisecond) * 10000LL;
    return d;
}

LocalDateTime Clock::localNow() { return toLocal(nowEpochSeconds()); }

double Clock::fromLocal(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // Lets mktime work out whether daylight saving applies on that date.
    tm.tm_isdst = -1;
    return static_cast<double>(mktime(&tm));
}

double Clock::secondsToNextLocalMidnight(double epochSeconds) {
    LocalDateTime d = toLocal(epochSeconds);
    // mktime normalises day 32 into the next month.
    double midnight = fromLocal(d.year, d.month, d.day + 1, 0, 0, 0);
    // Both values are epoch seconds, so a day with a clock change can give 23 or 25 hours. Exactly
    // at midnight the result is the whole day ahead.
    return midnight - epochSeconds;
}

int Clock::daysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    // 2000 is a leap year by the last test, while 1900 fails both.
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

void Clock::setSource(Source source) {
    g_source = std::move(source);
    // The fake wins over a source, so it must be switched off for the new one to be read.
    g_fake = false;
}
void Clock::setFake(double epochSeconds) {
    g_fake = true;
    g_fakeNow = epochSeconds;
}
void Clock::advanceFake(double seconds) { g_fakeNow += seconds; }
bool Clock::isFake() { return g_fake || g_source != nullptr; }

}  // namespace engine
