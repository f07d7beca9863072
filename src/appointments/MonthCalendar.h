#pragma once
// The month scheduler's grid: six week rows by seven day columns, Sunday first, and the text each
// day cell shows.

#include "appointments/Reminders.h"

#include <QDate>
#include <QString>

#include <array>
#include <map>
#include <vector>

namespace vantrel {

// Day numbers by row and column (Sunday = column 0); 0 marks a cell outside the month.
using MonthGrid = std::array<std::array<int, 7>, 6>;

// 31, 30, or 28/29 for February by the Gregorian rule; 0 for a month outside 1..12.
int daysPerMonth(int month, int year);
MonthGrid monthGrid(int year, int month);

// Whether a cell of day `day` takes today's style: its number is today's day of the month, whichever
// month and year are shown.
bool isTodayCell(int day, const QDate& today);

// Each day's text: every reminder as its subject, a line break and its notes, each put in front of
// the ones before it with nothing between, so the last given stands first.
std::map<int, QString> dayTexts(const std::vector<MonthReminder>& reminders);

// A place and size in twips (15 to a pixel at 96 dots per inch).
struct TwipsRect {
    int left = 0, top = 0, width = 0, height = 0;
    int right() const { return left + width; }
    int bottom() const { return top + height; }
    bool operator==(const TwipsRect&) const = default;
};

// Where the scheduler's parts stand in a window `width` twips wide under a banner `banner` high:
// the header, the seven column heads, the 6 x 7 day cells ([row][column], Sunday = 0), the frame
// round them and the current-date line. Only places and widths follow the window; heights stay.
struct SchedulerLayout {
    TwipsRect header;
    std::array<TwipsRect, 7> heads;
    std::array<std::array<TwipsRect, 7>, 6> cells;
    TwipsRect frame;
    TwipsRect currentDateCaption;
    TwipsRect currentDate;
};
SchedulerLayout schedulerLayout(int width, int banner);

} // namespace vantrel
