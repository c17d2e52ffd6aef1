/*
 * Checks that seeded random generators repeat themselves and stay in range, that starting an
 * engine reseeds the shared generator from the clock, and that local-time arithmetic follows the
 * zone. The clock source and the TZ variable belong to the whole process, so the tests that
 * replace them also put them back: setSource(nullptr) closes each use of the fake clock, and
 * ZoneGuard restores the zone when it leaves scope.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"

using namespace engine;

TEST(Random, SameSeedSameSequenceAndRangesHold) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        int x = a.Range(3, 9);
        EXPECT_EQ(x, b.Range(3, 9));
        EXPECT_GE(x, 3);
        EXPECT_LT(x, 9);
        // The draw from c must happen on every pass, so the result is folded in with |=; a
        // short-circuiting || would stop drawing after the first difference.
        differs |= x != c.Range(3, 9);
        float f = a.Range(-1.f, 1.f);
        // The float draws of b and c are discarded but still needed: they keep all three
        // generators at the same position, so the next integer comparison between a and b is like
        // for like.
        b.Range(-1.f, 1.f);
        c.Range(-1.f, 1.f);
        EXPECT_GE(f, -1.f);
        EXPECT_LE(f, 1.f);
    }
    EXPECT_TRUE(differs);
    EXPECT_EQ(a.Range(5, 5), 5);  // empty range
}

TEST(Random, ShuffleIsAPermutationAndDeterministic) {
    std::vector<int> v{0, 1, 2, 3, 4, 5, 6, 7}, w = v;
    Random a(-7), b(-7);
    a.Shuffle(v);
    b.Shuffle(w);
    EXPECT_EQ(v, w);
    std::sort(w.begin(), w.end());
    EXPECT_EQ(w, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

namespace {
struct ZoneGuard {
    std::string old;
    explicit ZoneGuard(const char* tz) {
        // The value is copied because the setenv call below may invalidate the pointer getenv
        // returned.
        if (const char* o = std::getenv("TZ")) old = o;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~ZoneGuard() {
        if (old.empty()) unsetenv("TZ");
        else setenv("TZ", old.c_str(), 1);
        // The C library has to be told to read TZ again, or local-time conversions could keep
        // using the guard's zone.
        tzset();
    }
};
}  // namespace

// The shared generator is seeded from the clock when an engine starts: two launches a moment apart
// draw differently, the same (fake) instant draws the same.
TEST(Random, EngineStartSeedsTheSharedGeneratorFromTheClock) {
    auto drawsAt = [](double epoch) {
        engine::Clock::setFake(epoch);
        engine::Engine e;
        std::vector<uint32_t> draws;
        for (int i = 0; i < 4; ++i) draws.push_back(engine::Random::Global().NextU32());
        return draws;
    };
    const double t = 1798783200.25;
    const auto first = drawsAt(t);
    EXPECT_EQ(drawsAt(t), first);
    // Near this epoch a double resolves about 0.24 microseconds, so the added millisecond survives
    // and has to reach the seed.
    EXPECT_NE(drawsAt(t + 0.001), first);
    EXPECT_NE(drawsAt(t + 3), first);
    engine::Random zero(0);
    EXPECT_NE(first[0], zero.NextU32());
    engine::Clock::setSource(nullptr);
}

TEST(Clock, SecondsToMidnightCountsRealSecondsAcrossDaylightSaving) {
    ZoneGuard zone("Europe/Madrid");
    struct Case {
        int y, mo, d, h, mi, s;
        double expected;
    } cases[] = {
        {2026, 6, 10, 0, 0, 0, 86400},
        {2026, 6, 10, 5, 3, 9, 86400 - (5 * 3600 + 3 * 60 + 9)},
        {2026, 6, 10, 23, 59, 59, 1},
        {2026, 3, 29, 0, 0, 0, 86400 - 3600},  // spring forward: a 23 h day
        {2026, 10, 25, 0, 0, 0, 86400 + 3600}, // fall back: a 25 h day
    };
    for (const auto& c : cases) {
        // The second case is 5:03:09, or 18189 s into an ordinary day, which leaves 86400 - 18189
        // = 68211 s.
        double t = Clock::fromLocal(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_DOUBLE_EQ(Clock::secondsToNextLocalMidnight(t), c.expected) << c.mo << "/" << c.d << " " << c.h;
    }
}

TEST(Clock, FakeClockAndLocalFields) {
    ZoneGuard zone("UTC");
    Clock::setFake(0);
    auto d = Clock::localNow();
    EXPECT_EQ(d.year, 1970);
    EXPECT_EQ(d.weekday, 4);
    EXPECT_EQ(d.ticks, 621355968000000000LL);
    // Thirty-one days lead from 1 January to 1 February, and 3661.5 s is one hour, one minute and
    // 1.5 s.
    Clock::advanceFake(86400 * 31 + 3661.5);
    d = Clock::localNow();
    EXPECT_EQ(d.month, 2);
    EXPECT_EQ(d.day, 1);
    EXPECT_EQ(d.hour, 1);
    EXPECT_EQ(d.second, 1);
    EXPECT_EQ(d.millisecond, 500);
    EXPECT_EQ(Clock::daysInMonth(2028, 2), 29);
    EXPECT_EQ(Clock::daysInMonth(2100, 2), 28);
    Clock::setSource(nullptr);
}
