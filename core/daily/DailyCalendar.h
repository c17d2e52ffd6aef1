#pragma once
// The daily calendar as data: one month's grid, Monday first, with the marks of each day.
#include <array>
#include <string_view>
#include <vector>

#include "core/daily/DailyKeys.h"

namespace engine {
class Prefs;
}

namespace mentis::daily {

inline constexpr float kArrowBright = 1.0f;
inline constexpr float kArrowDim = 0.35f;
inline constexpr float kDimmedDayAlpha = 0.35f;

struct CalendarCell {
    int day = 0;          // 0: a blank filler
    bool done = false;    // that day's run was completed
    bool today = false;
    bool dimmed = false;  // outside first run .. today
    bool missed = false;  // a past day from the first run on whose run was not completed
    bool blank() const { return day == 0; }
};

struct CalendarMonth {
    int year = 1970, month = 1;
    std::string_view nameCode;       // text code of the month's name
    std::vector<CalendarCell> cells;  // whole weeks of seven, Monday first
    float nextArrowAlpha = kArrowDim;
    float prevArrowAlpha = kArrowDim;
    int weeks() const { return static_cast<int>(cells.size()) / 7; }
};

// 1 today's date, 0 a past day from the first run on, -1 a day to dim (future, before the first
// run, or no first run stored).
int DayTime(const DayDate& d, const DayDate& today, const std::optional<DayDate>& firstRun);
// Whether the day shows the done mark: its run was completed and it lies in first run .. today.
bool DayDone(const engine::Prefs& prefs, const DayDate& d, const DayDate& today,
             const std::optional<DayDate>& firstRun);

// Each arrow is bright when it leads towards today's month, comparing year and month together.
CalendarMonth BuildMonth(int year, int month, const DayDate& today, const engine::Prefs& prefs);

// Month navigation across year boundaries, unlimited in both directions.
void NextMonth(int& year, int& month);
void PrevMonth(int& year, int& month);

}  // namespace mentis::daily
