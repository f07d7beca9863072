#pragma once
// The busy year with the front desk's quick entries added: every day of the financial year some
// quick receipts from the panel customers (a few with a discount) and a quick payment, written
// through the quick entry logic (posting service, activity rows) as the screen writes them.

#include <QString>

namespace vantrel {
class Database;
}

namespace vantrel::bench {

inline constexpr int QuickEntriesPerDay = 12;

// Adds `perDay` quick entries for each day of the company's financial year; returns how many.
int addQuickEntryYear(Database& company, int perDay = QuickEntriesPerDay);

// A copy of the clinic year with the quick entries added (built when missing, under the year's key).
QString quickEntryYearFile();

} // namespace vantrel::bench
