// Day keys, the first-run date and the stored values the daily challenge reads.
#include <gtest/gtest.h>

#include "core/daily/DailyKeys.h"
#include "engine/platform/Prefs.h"
#include "tests/core/daily/DailyTestSupport.h"

namespace mentis::daily::test {
namespace {

// The exact spelling matters because these strings are lookup keys: a padded daily_2025_03_07
// would be another entry, and days already stored under the short form would no longer be found.
TEST(DailyKeys, DayKeysHaveNoLeadingZeros) {
    EXPECT_EQ(DoneKey({2025, 3, 7}), "daily_2025_3_7");
    EXPECT_EQ(MeanKey({2025, 12, 31}), "media_2025_12_31");
    EXPECT_EQ(GamesKey({2026, 1, 1}), "juegos_2026_1_1");
    EXPECT_EQ(FormatFirstRun({2025, 3, 7}), "2025-3-7");
}

TEST(DailyKeys, TodayIsTheLocalDate) {
    ZoneGuard zone("Europe/Madrid");
    // 23:30 UTC on 6 March is already 00:30 on 7 March in Madrid.
    FakeClockGuard clock(1741303800);
    // The key must follow the local date, or a run played just after midnight in Madrid would be
    // stored under the day before.
    EXPECT_EQ(DoneKey(LocalToday()), "daily_2025_3_7");
}

// Parsing checks the shape, three numbers joined by single hyphens, and then that the date exists.
// 29 February is therefore accepted for 2024 and refused for 2025.
TEST(DailyKeys, FirstRunParseTakesOnlyRealDates) {
    struct Case {
        const char* text;
        std::optional<DayDate> expected;
    };
    // Reading is a little wider than writing: padded numbers are accepted although FormatFirstRun
    // does not produce them. Signs, spaces, other separators and a fourth part are refused, and a
    // year too large for an int gives no date instead of a wrapped one.
    const Case cases[] = {
        {"2025-3-7", DayDate{2025, 3, 7}},
        {"2024-2-29", DayDate{2024, 2, 29}},
        {"2025-03-07", DayDate{2025, 3, 7}},
        {"", std::nullopt},
        {"2025-3", std::nullopt},
        {"2025-3-7-1", std::nullopt},
        {"2025/3/7", std::nullopt},
        {"-2025-3-7", std::nullopt},
        {"2025--3-7", std::nullopt},
        {"2025-+3-7", std::nullopt},
        {" 2025-3-7", std::nullopt},
        {"2025-3-7 ", std::nullopt},
        {"2025-13-1", std::nullopt},
        {"2025-0-10", std::nullopt},
        {"2025-2-29", std::nullopt},
        {"2025-4-31", std::nullopt},
        {"99999999999-1-1", std::nullopt},
        {"HOLA", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseFirstRun(c.text), c.expected) << '"' << c.text << '"';
}

TEST(DailyKeys, MalformedStoredValuesAreIgnored) {
    engine::Prefs prefs("");
    const DayDate day{2025, 3, 7};

    // Done key: only the int 1 marks a day.
    for (auto set : {+[](engine::Prefs& p) { p.SetString("daily_2025_3_7", "1"); },
                     +[](engine::Prefs& p) { p.SetInt("daily_2025_3_7", 2); },
                     +[](engine::Prefs& p) { p.SetFloat("daily_2025_3_7", 1.f); }}) {
        set(prefs);
        // Each setter writes to the same key and replaces what the one before it left, so both the
        // type and the value are tested: the text 1, the int 2 and the float 1 all read as not
        // done.
        EXPECT_FALSE(IsDayDone(prefs, day));
    }
    prefs.SetInt("daily_2025_3_7", 1);
    EXPECT_TRUE(IsDayDone(prefs, day));

    // Difficulty: the default unless an int in 0..29.
    struct Diff {
        void (*set)(engine::Prefs&);
        int expected;
    };
    // A value out of range is not pulled to the nearest limit: 30 and -1 both give the default 9,
    // not 29 and 0. The limits themselves are valid, so a stored 0 must not be mistaken for a
    // missing value.
    const Diff diffs[] = {
        {[](engine::Prefs& p) { p.DeleteKey("dificultad_daily"); }, 9},
        {[](engine::Prefs& p) { p.SetString("dificultad_daily", "12"); }, 9},
        {[](engine::Prefs& p) { p.SetInt("dificultad_daily", 30); }, 9},
        {[](engine::Prefs& p) { p.SetInt("dificultad_daily", -1); }, 9},
        {[](engine::Prefs& p) { p.SetInt("dificultad_daily", 0); }, 0},
        {[](engine::Prefs& p) { p.SetInt("dificultad_daily", 29); }, 29},
    };
    for (const Diff& d : diffs) {
        d.set(prefs);
        EXPECT_EQ(StoredDifficulty(prefs), d.expected);
    }

    // First run: an unreadable value reads as none and gives way to the next run's date; a
    // readable one stays.
    for (auto set : {+[](engine::Prefs& p) { p.SetString("Primer_daily", "2025-13-40"); },
                     +[](engine::Prefs& p) { p.SetInt("Primer_daily", 20250307); }}) {
        set(prefs);
        // Both a text that is no real date and a value of the wrong type read as no first run,
        // without the key being removed.
        EXPECT_EQ(StoredFirstRun(prefs), std::nullopt);
        // Missing here means unreadable, not absent: the key exists, yet it is overwritten with
        // the given day. Otherwise one bad value would hide the calendar's marks for good.
        StoreFirstRunIfMissing(prefs, day);
        EXPECT_EQ(prefs.GetString("Primer_daily"), "2025-3-7");
    }
    // The key now holds a readable date, so the later day is not written and the first run keeps
    // its place.
    StoreFirstRunIfMissing(prefs, {2026, 1, 1});
    EXPECT_EQ(prefs.GetString("Primer_daily"), "2025-3-7");
}

}  // namespace
}  // namespace mentis::daily::test
