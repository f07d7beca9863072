#pragma once
// A busy in-patient year written through the ward's own saves (never raw SQL): 5 admissions a day
// for 365 days, each with three treatment bills of two lines (one with a charge) and a discharge
// settled in cash and by card. Built once into the temp folder under a version and reused.

#include <QDate>
#include <QString>

namespace vantrel {
class Database;
}

namespace vantrel::bench {

inline constexpr int IpdYearDays = 365;
inline constexpr int IpdAdmissionsPerDay = 5;
inline constexpr int IpdBillsPerStay = 3;
inline constexpr int IpdYearAdmissions = IpdYearDays * IpdAdmissionsPerDay;
inline const QDate IpdYearStart{2025, 4, 1};

// Writes the year's masters, its financial year and `days` days of stays into a new company.
void writeIpdYear(Database& db, int days = IpdYearDays);

// The year's company file (built when missing) and its key.
QString ipdYearFile();
QString ipdYearKey();

} // namespace vantrel::bench
