#include "appointments/MonthCalendar.h"

namespace vantrel {

int daysPerMonth(int month, int year) {
    switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12: return 31;
    case 4: case 6: case 9: case 11: return 30;
    case 2: return QDate::isLeapYear(year) ? 29 : 28;
    default: return 0;
    }
}

MonthGrid monthGrid(int year, int month) {
    MonthGrid g{};
    const int n = daysPerMonth(month, year);
    if (n == 0) return g;
    const int first = QDate(year, month, 1).dayOfWeek() % 7;  // Sunday = 0
    for (int day = 1; day <= n; ++day) {
        const int cell = first + day - 1;
        g[cell / 7][cell % 7] = day;
    }
    return g;
}

bool isTodayCell(int year, int month, int day, const QDate& today) {
    return today.year() == year && today.month() == month && today.day() == day;
}

std::map<int, QString> dayTexts(const std::vector<MonthReminder>& reminders) {
    std::map<int, QString> out;
    // Each reminder goes in front of the day's text, so the last one given stands first.
    for (const MonthReminder& r : reminders) {
        QString& t = out[r.reminderDate.day()];
        QString one = r.subject;
        if (!r.notes.isEmpty()) one += QLatin1Char('\n') + r.notes;
        t = t.isEmpty() ? one : one + QLatin1Char('\n') + t;
    }
    return out;
}

} // namespace vantrel
