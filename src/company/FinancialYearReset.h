#pragma once
// The open company's financial-year dates, read and rewritten in place.

#include "platform/Database.h"

#include <QDate>

namespace vantrel {

// The dates of the FinancialYear row; false (dates untouched) when there is none or it cannot be read.
bool readFinancialYear(Database& db, QDate& start, QDate& end);
// Rewrites the dates of every FinancialYear row as given; throws DbError and then stores nothing.
void resetFinancialYear(Database& db, const QDate& start, const QDate& end);

} // namespace vantrel
