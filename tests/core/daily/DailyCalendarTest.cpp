// The calendar's month grid, day marks and arrows.
#include <gtest/gtest.h>

#include "core/daily/DailyCalendar.h"
#include "engine/platform/Prefs.h"

namespace mentis::daily::test {
namespace {

// The day numbers that carry a mark, in grid order.
template <class Pred>
std::vector<int> DaysWhere(const CalendarMonth& m, Pred pred) {
    std::vector<int> days;
    // The blank check comes first, so the predicate is not run on padding cells and their day
    // number 0 never reaches the result.
    for (const CalendarCell& c : m.cells)
        if (!c.blank() && pred(c)) days.push_back(c.day);
    return days;
}
// Both ends are included: Range(16, 30) gives fifteen days. When from is greater than to, the
// result is empty.
std::vector<int> Range(int from, int to) {
    std::vector<int> v;
    for (int d = from; d <= to; ++d) v.push_back(d);
    return v;
}

// Weeks run from Monday to Sunday, so the blanks before day 1 equal the weekday's distance from
// Monday. June 2025 starts on a Sunday: 6 blanks and 30 days take 36 cells, which round up to 6
// weeks of 7.
TEST(DailyCalendar, GridStartsEachMonthInItsWeekdayColumn) {
    struct Case {
        int year, month, leadingBlanks, days, weeks;
        const char* name;
    } cases[] = {
        {2025, 9, 0, 30, 5, "Septiembre"},  // starts on a Monday
        {2025, 6, 6, 30, 6, "Junio"},       // starts on a Sunday
        {2024, 2, 3, 29, 5, "Febrero"},     // leap February
        {2026, 2, 6, 28, 5, "Febrero"},
        {2026, 1, 3, 31, 5, "Enero"},
        {2025, 12, 0, 31, 5, "Diciembre"},
    };
    engine::Prefs prefs("");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month));
        // The date passed as today lies in none of the listed months; this test looks at the name
        // and shape of the grid and leaves the marks to the next one.
        CalendarMonth m = BuildMonth(c.year, c.month, {2025, 1, 15}, prefs);
        EXPECT_EQ(m.nameCode, c.name);
        // A failed ASSERT leaves the whole test, so the cases after a wrong week count do not run.
        ASSERT_EQ(m.weeks(), c.weeks);
        ASSERT_EQ(m.cells.size(), static_cast<size_t>(c.weeks) * 7);
        for (int i = 0; i < static_cast<int>(m.cells.size()); ++i) {
            // Cell i holds day i - leadingBlanks + 1, and padding on either side holds 0. For
            // February 2024, with 3 blanks, cell 3 is day 1, cell 31 is day 29, and cells 0 to 2
            // and 32 to 34 are 0.
            const int expected = i >= c.leadingBlanks && i < c.leadingBlanks + c.days ? i - c.leadingBlanks + 1 : 0;
            EXPECT_EQ(m.cells[i].day, expected) << "cell " << i;
        }
    }
}

TEST(DailyCalendar, MarksFollowTheFirstRunAndToday) {
    engine::Prefs prefs("");
    const DayDate today{2025, 6, 15};
    // With no first-run date stored, past days are neither done nor missed. They are dimmed just
    // like the future ones, which leaves today as the one undimmed day.
    auto noRun = BuildMonth(2025, 6, today, prefs);
    EXPECT_EQ(DaysWhere(noRun, [](auto& c) { return c.today; }), std::vector<int>{15});
    EXPECT_TRUE(DaysWhere(noRun, [](auto& c) { return c.done; }).empty());
    std::vector<int> allButToday = Range(1, 14);
    for (int d : Range(16, 30)) allButToday.push_back(d);
    EXPECT_EQ(DaysWhere(noRun, [](auto& c) { return c.dimmed; }), allButToday);

    prefs.SetString("Primer_daily", "2025-6-10");
    for (int d : {8, 10, 12, 20}) prefs.SetInt("daily_2025_6_" + std::to_string(d), 1);
    // A stored 0 counts as not done: day 13 comes out missed, the same as days 11 and 14, which
    // have no key.
    prefs.SetInt("daily_2025_6_13", 0);
    auto m = BuildMonth(2025, 6, today, prefs);
    // Day 8 lies before the first run and day 20 in the future: neither shows its stored mark.
    EXPECT_EQ(DaysWhere(m, [](auto& c) { return c.done; }), (std::vector<int>{10, 12}));
    // Two spans are dimmed: the days before the first run on the 10th, and the days after today.
    // The 10th itself is a normal day.
    std::vector<int> dimmed = Range(1, 9);
    for (int d : Range(16, 30)) dimmed.push_back(d);
    EXPECT_EQ(DaysWhere(m, [](auto& c) { return c.dimmed; }), dimmed);
    // A day is missed from the first run up to yesterday when it has no done mark. Today has no
    // mark either, but it can still be played, so it is left out.
    EXPECT_EQ(DaysWhere(m, [](auto& c) { return c.missed; }), (std::vector<int>{11, 13, 14}));
    EXPECT_EQ(DaysWhere(m, [](auto& c) { return c.today; }), std::vector<int>{15});

    // An unreadable first-run date reads as none.
    prefs.SetString("Primer_daily", "2025-6-x");
    // The marks of days 10 and 12 are still stored here; losing the first-run date is enough to
    // hide them.
    EXPECT_TRUE(DaysWhere(BuildMonth(2025, 6, today, prefs), [](auto& c) { return c.done; }).empty());
}

TEST(DailyCalendar, NavigationAndArrowsAcrossYears) {
    engine::Prefs prefs("");
    prefs.SetString("Primer_daily", "2025-10-1");
    prefs.SetInt("daily_2025_11_3", 1);
    const DayDate today{2026, 3, 15};

    int year = 2025, month = 12;
    // Year and month are changed in place through references, so stepping over December has to
    // carry into the year as well as wrap the month.
    NextMonth(year, month);
    EXPECT_EQ(std::pair(year, month), std::pair(2026, 1));
    PrevMonth(year, month);
    EXPECT_EQ(std::pair(year, month), std::pair(2025, 12));

    // The bright arrow is the one that leads back towards the current month, and in the current
    // month both are dim. The comparison must take the year before the month: November 2025 is
    // earlier than March 2026 although 11 is greater than 3.
    struct Case {
        int year, month;
        float next, prev;
    } cases[] = {
        {2026, 3, kArrowDim, kArrowDim},     // this month
        {2026, 2, kArrowBright, kArrowDim},  // earlier, same year
        {2026, 4, kArrowDim, kArrowBright},  // later, same year
        {2025, 11, kArrowBright, kArrowDim}, // earlier month number's year before: still earlier
        {2027, 1, kArrowDim, kArrowBright},  // later year, smaller month number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month));
        auto m = BuildMonth(c.year, c.month, today, prefs);
        EXPECT_FLOAT_EQ(m.nextArrowAlpha, c.next);
        EXPECT_FLOAT_EQ(m.prevArrowAlpha, c.prev);
    }
    // 3 November lies between the first run on 1 October 2025 and today in March 2026, so its mark
    // shows even though the year has changed since.
    EXPECT_EQ(DaysWhere(BuildMonth(2025, 11, today, prefs), [](auto& c) { return c.done; }), std::vector<int>{3});
    auto future = BuildMonth(2027, 1, today, prefs);
    // January 2027 is wholly in the future, so each of its 31 days is dimmed and none can be today
    // or missed.
    EXPECT_EQ(DaysWhere(future, [](auto& c) { return c.dimmed; }), Range(1, 31));
    EXPECT_TRUE(DaysWhere(future, [](auto& c) { return c.done || c.today || c.missed; }).empty());
}

}  // namespace
}  // namespace mentis::daily::test
