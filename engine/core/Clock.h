#pragma once
// Wall clock and local calendar. Tests install a fake source of epoch seconds;
// local fields follow the process time zone (TZ), daylight-saving changes included.
#include <cstdint>
#include <functional>

namespace engine {

struct LocalDateTime {
    int year = 1970, month = 1, day = 1;  // month 1..12
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    int weekday = 4;    // 0 Sunday .. 6 Saturday
    int64_t ticks = 0;  // 100 ns units since 0001-01-01 00:00 local time
};

class Clock {
public:
    // Seconds since the Unix epoch (UTC), from the system or the installed fake.
    static double nowEpochSeconds();
    static LocalDateTime localNow();
    static LocalDateTime toLocal(double epochSeconds);
    // Epoch seconds of a local calendar time (mktime semantics, DST resolved by the zone).
    static double fromLocal(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    // Real seconds from `epochSeconds` to the next local midnight.
    static double secondsToNextLocalMidnight(double epochSeconds);
    static int daysInMonth(int year, int month);

    using Source = std::function<double()>;
    static void setSource(Source source);  // nullptr restores the system clock
    // Convenience for tests: a fixed time that advances only when told.
    static void setFake(double epochSeconds);
    static void advanceFake(double seconds);
    static bool isFake();
};

}  // namespace engine
