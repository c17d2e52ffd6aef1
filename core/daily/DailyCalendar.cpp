/*
 * Computes a month's calendar grid from the date, the stored first run and the stored done marks,
 * without touching the screen. BuildMonth classifies days through DayTime and DayDone and pads the
 * grid to whole weeks.
 */
#include "core/daily/DailyCalendar.h"

#include "core/texts/TextKeys.h"
#include "engine/core/Clock.h"
#include "engine/platform/Prefs.h"

namespace mentis::daily {

int DayTime(const DayDate& d, const DayDate& today, const std::optional<DayDate>& firstRun) {
    // Today is tested first, so it counts as today even when no first run is stored.
    if (d == today) return 1;
    if (d > today || !firstRun || d < *firstRun) return -1;
    return 0;
}

bool DayDone(const engine::Prefs& prefs, const DayDate& d, const DayDate& today,
             const std::optional<DayDate>& firstRun) {
    if (!firstRun || d < *firstRun || d > today) return false;
    return IsDayDone(prefs, d);
}

CalendarMonth BuildMonth(int year, int month, const DayDate& today, const engine::Prefs& prefs) {
    CalendarMonth m;
    m.year = year;
    m.month = month;
    // An invalid month returns without cells or a name, which also protects the index into
    // kMonthKeys.
    if (month < 1 || month > 12) return m;
    m.nameCode = texts::kMonthKeys[month - 1];

    const std::optional<DayDate> firstRun = StoredFirstRun(prefs);
    const int days = engine::Clock::daysInMonth(year, month);
    // 1 January 2027 is a Friday, weekday 5, so four blanks precede it.
    const int lead = IsoWeekday({year, month, 1}) - 1;
    m.cells.resize(lead);
    for (int day = 1; day <= days; ++day) {
        const DayDate d{year, month, day};
        CalendarCell c;
        c.day = day;
        const int time = DayTime(d, today, firstRun);
        c.today = time == 1;
        c.dimmed = time < 0;
        c.done = DayDone(prefs, d, today, firstRun);
        // Today is never missed, because its time value is 1.
        c.missed = time == 0 && !c.done;
        m.cells.push_back(c);
    }
    // Rounds up to full weeks: 4 blanks and 31 days stay at 35 cells, while 36 would become 42.
    m.cells.resize((m.cells.size() + 6) / 7 * 7);

    // Counting months in one number makes December 2026 (24323) directly precede January 2027
    // (24324).
    const int shown = year * 12 + (month - 1);
    const int now = today.year * 12 + (today.month - 1);
    m.nextArrowAlpha = shown < now ? kArrowBright : kArrowDim;
    m.prevArrowAlpha = shown > now ? kArrowBright : kArrowDim;
    return m;
}

void NextMonth(int& year, int& month) {
    if (++month > 12) {
        month = 1;
        ++year;
    }
}

void PrevMonth(int& year, int& month) {
    if (--month < 1) {
        month = 12;
        --year;
    }
}

}  // namespace mentis::daily
