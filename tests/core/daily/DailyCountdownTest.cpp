// The done screen's countdown to local midnight and its reload when the day changes.
#include <gtest/gtest.h>

#include "core/daily/DailyCountdown.h"
#include "tests/core/daily/DailyTestSupport.h"

namespace mentis::daily::test {
namespace {
using engine::Clock;

// Hours are not wrapped at 24, because a day can last 25 hours when the clocks go back: 90000
// seconds reads 25:00:00.
TEST(DailyCountdown, TextPadsEachField) {
    const std::pair<int, const char*> cases[] = {
        {1, "00:00:01"}, {5 * 3600 + 3 * 60 + 9, "05:03:09"}, {86399, "23:59:59"},
        {86400, "24:00:00"}, {90000, "25:00:00"},
    };
    for (auto [seconds, text] : cases) EXPECT_EQ(CountdownText(seconds), text) << seconds;
}

// The time left is counted in elapsed seconds, not as 24 hours minus the wall clock. At 01:30 on
// 30 March the wall clock suggests 22:30:00, but the skipped hour makes it 21:30:00. Once the
// change has passed, as at 05:03:09, the result equals that of an ordinary day.
TEST(DailyCountdown, CountsRealSecondsToMidnightOnDaylightSavingDays) {
    // The zone has to be in place before the first fromLocal call, since both the conversion and
    // the position of midnight depend on it.
    ZoneGuard zone("Europe/Madrid");
    struct Case {
        int mo, d, h, mi, s;
        const char* text;
    } cases[] = {
        {6, 10, 0, 0, 0, "24:00:00"},
        {6, 10, 5, 3, 9, "18:56:51"},
        {6, 10, 23, 59, 59, "00:00:01"},
        // 30 March: 02:00 jumps to 03:00, a 23-hour day.
        {3, 30, 0, 0, 0, "23:00:00"},
        {3, 30, 1, 30, 0, "21:30:00"},
        {3, 30, 5, 3, 9, "18:56:51"},
        {3, 30, 23, 59, 59, "00:00:01"},
        // 26 October: 03:00 falls back to 02:00, a 25-hour day.
        {10, 26, 0, 0, 0, "25:00:00"},
        {10, 26, 1, 30, 0, "23:30:00"},
        {10, 26, 5, 3, 9, "18:56:51"},
        {10, 26, 23, 59, 59, "00:00:01"},
    };
    for (const Case& c : cases) {
        const double t = Clock::fromLocal(2025, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(CountdownText(SecondsLeftToMidnight(t)), c.text) << c.mo << "/" << c.d << " " << c.h << ":" << c.mi;
    }
    // A part of a second already gone still shows the whole second.
    EXPECT_EQ(SecondsLeftToMidnight(Clock::fromLocal(2025, 6, 10, 23, 59, 59) + 0.7), 1);
}

TEST(DailyCountdown, MidnightAsksForOneReload) {
    ZoneGuard zone("Europe/Madrid");
    FakeClockGuard clock(Clock::fromLocal(2025, 3, 29, 23, 59, 58));
    // The countdown is given the day it was opened on; a later Update whose local date differs
    // from it is what asks for the reload.
    MidnightCountdown countdown(LocalDateAt(Clock::nowEpochSeconds()));

    auto tick = [&] {
        // The clock is read before it moves, so the first tick sees 23:59:58, the second 23:59:59
        // and the third midnight itself.
        auto t = countdown.Update(Clock::nowEpochSeconds());
        Clock::advanceFake(1);
        return t;
    };
    auto t = tick();
    EXPECT_FALSE(t.reload);
    EXPECT_EQ(t.text, "00:00:02");
    EXPECT_EQ(tick().text, "00:00:01");
    t = tick();
    EXPECT_TRUE(t.reload);
    EXPECT_TRUE(t.text.empty());
    EXPECT_TRUE(countdown.reloadAsked());
    // The request is given once. Later ticks on the new day stay silent, so a caller that is still
    // fading out does not start a second load.
    for (int i = 0; i < 3; ++i) {
        t = tick();
        EXPECT_FALSE(t.reload);
        EXPECT_TRUE(t.text.empty());
    }
}

TEST(DailyCountdown, ClockSetBackAlsoCountsAsANewDay) {
    ZoneGuard zone("Europe/Madrid");
    MidnightCountdown countdown({2025, 6, 10});
    // The test is for a different date, not a later one: noon on the 9th asks for a reload when
    // the countdown was opened on the 10th.
    EXPECT_TRUE(countdown.Update(Clock::fromLocal(2025, 6, 9, 12, 0, 0)).reload);
}

}  // namespace
}  // namespace mentis::daily::test
