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

// Whether the cell of `day` in the shown month is today's: only in today's month and year.
bool isTodayCell(int year, int month, int day, const QDate& today);

// Each day's text: every reminder on its own lines (subject, then its notes), each put in front of
// the ones before it, so the last given stands first.
std::map<int, QString> dayTexts(const std::vector<MonthReminder>& reminders);

} // namespace vantrel
