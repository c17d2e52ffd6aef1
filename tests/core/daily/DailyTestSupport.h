#pragma once
// Time zone and wall clock for the daily tests, both put back afterwards.
#include <cstdlib>
#include <ctime>
#include <string>

#include "engine/core/Clock.h"

namespace mentis::daily::test {

struct ZoneGuard {
    std::string old;
    bool had = false;
    explicit ZoneGuard(const char* tz) {
        if (const char* o = std::getenv("TZ")) {
            old = o;
            had = true;
        }
        setenv("TZ", tz, 1);
        tzset();
    }
    ~ZoneGuard() {
        if (had) setenv("TZ", old.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
};

struct FakeClockGuard {
    explicit FakeClockGuard(double epochSeconds) { engine::Clock::setFake(epochSeconds); }
    ~FakeClockGuard() { engine::Clock::setSource(nullptr); }
};

}  // namespace mentis::daily::test
