/*
 * Turns the time left until local midnight into text and signals once when the local date no
 * longer matches the done day.
 */
#include "core/daily/DailyCountdown.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Clock.h"

namespace mentis::daily {

int SecondsLeftToMidnight(double epochSeconds) {
    // The shown second counts as not yet gone, so 23:59:59.7 still shows 00:00:01.
    const double whole = std::floor(epochSeconds);
    return static_cast<int>(std::lround(engine::Clock::secondsToNextLocalMidnight(whole)));
}

std::string CountdownText(int seconds) {
    if (seconds < 0) seconds = 0;
    char buf[32];
    // 3725 seconds become "01:02:05".
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return buf;
}

MidnightCountdown::Tick MidnightCountdown::Update(double epochSeconds) {
    if (LocalDateAt(epochSeconds) == doneDay_) return {false, CountdownText(SecondsLeftToMidnight(epochSeconds))};
    // The first tick on another date returns reload = true; later ones return false, with the text
    // empty in both cases.
    Tick t{!reloadAsked_, {}};
    reloadAsked_ = true;
    return t;
}

}  // namespace mentis::daily
