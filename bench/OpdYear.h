#pragma once
// A busy clinic year written through the OPD area's own saves (never raw SQL): 100 visits a day for
// 365 days over 3 series and 10 doctors, paid in cash or by bank, some with a discount; every fourth
// visit goes on to an OPD bill of 1 to 4 service lines. Built once into the temp folder under a
// version and reused. Later document kinds add their rows here.

#include <QDate>
#include <QString>

namespace vantrel {
class Database;
}

namespace vantrel::bench {

inline constexpr int OpdYearDays = 365;
inline constexpr int OpdVisitsPerDay = 100;
inline constexpr int OpdYearVisits = OpdYearDays * OpdVisitsPerDay;
inline constexpr int OpdBilledEvery = 4;
inline constexpr int OpdYearBills = OpdYearVisits / OpdBilledEvery;
inline const QDate OpdYearStart{2025, 4, 1};

// Writes the year's masters, its financial year and `days` days of visits and bills into a new company
// (more than a year's days in one longer financial year).
void writeOpdYear(Database& db, int days = OpdYearDays);

// The year's company file (built when missing) and its key.
QString opdYearFile();
QString opdYearKey();

} // namespace vantrel::bench
