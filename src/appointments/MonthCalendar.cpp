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

bool isTodayCell(int day, const QDate& today) { return day > 0 && today.day() == day; }

std::map<int, QString> dayTexts(const std::vector<MonthReminder>& reminders) {
    std::map<int, QString> out;
    // Each reminder, its subject and on the next line its notes, goes in front of the day's text,
    // so the last one given stands first and its notes run straight into the subject after it.
    for (const MonthReminder& r : reminders) {
        QString& t = out[r.reminderDate.day()];
        t.prepend(r.subject + QLatin1Char('\n') + r.notes);
    }
    return out;
}

SchedulerLayout schedulerLayout(int width, int banner) {
    SchedulerLayout l;
    l.header = {75, banner + 150, width - 150, 240};
    const int k = l.header.width / 7;
    for (int c = 0; c < 7; ++c)
        l.heads[c] = {c == 0 ? l.header.left : l.heads[c - 1].right(), l.header.top + 240, k, 240};
    // Every cell lines up with the Sunday column's row; cells stand 14 twips apart both ways.
    for (int c = 0; c < 7; ++c) {
        const TwipsRect& head = l.heads[c];
        const int inset = c == 0 ? 0 : 7;
        for (int r = 0; r < 6; ++r) {
            const int top = r == 0 ? head.top + 254 : (c == 0 ? l.cells[r - 1][0].top + 1004 : l.cells[r][c - 1].top);
            l.cells[r][c] = {head.left + inset, top, head.width - 7 - inset, 990};
        }
    }
    l.frame = {l.header.left - 15, l.header.top - 15, l.header.width + 30, 6540};
    l.currentDateCaption = {l.header.left, l.frame.bottom() + 150, 1215, 240};
    l.currentDate = {l.currentDateCaption.right(), l.currentDateCaption.top, 4365, 240};
    return l;
}

} // namespace vantrel
