/*
 * Steps through the FinancialYear rows in rowid order, each overwriting the one before, so the
 * highest rowid gives the bounds.
 */
#include "books/FinancialYear.h"

namespace vantrel {

std::optional<YearBounds> financialYearBounds(Database& db) {
    Recordset rs = db.query(QStringLiteral("SELECT StartDate, EndDate FROM FinancialYear ORDER BY rowid"));
    std::optional<YearBounds> out;
    while (rs.next()) out = YearBounds{rs.date(QStringLiteral("StartDate")), rs.date(QStringLiteral("EndDate"))};
    return out;
}

} // namespace vantrel
