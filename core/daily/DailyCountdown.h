#pragma once
// The done screen's countdown to the next local midnight and its self-reload when the day changes.
#include <string>

#include "core/daily/DailyKeys.h"

namespace mentis::daily {

// Whole real seconds from the start of the current second to the next local midnight: 86400 at
// 00:00:00 of an ordinary day, 1 at 23:59:59, and one hour less or more on daylight-saving days.
int SecondsLeftToMidnight(double epochSeconds);
// "HH:MM:SS", each field at least two digits.
std::string CountdownText(int seconds);

// Follows the day on which the run was found done. Each tick shows the time left until the local
// date differs from that day; the first tick that finds it changed asks for the reload, once.
class MidnightCountdown {
public:
    explicit MidnightCountdown(const DayDate& doneDay) : doneDay_(doneDay) {}
    struct Tick {
        bool reload = false;
        std::string text;  // empty once the day has changed
    };
    Tick Update(double epochSeconds);
    bool reloadAsked() const { return reloadAsked_; }

private:
    DayDate doneDay_;
    bool reloadAsked_ = false;
};

}  // namespace mentis::daily
