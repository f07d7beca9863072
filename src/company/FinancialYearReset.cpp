/*
 * Reads and rewrites the financial-year dates of a database already open.
 */
#include "company/FinancialYearReset.h"

#include "platform/Dates.h"

namespace vantrel {

bool readFinancialYear(Database& db, QDate& start, QDate& end) {
    try {
        Recordset rs = db.query(QStringLiteral("SELECT StartDate, EndDate FROM FinancialYear"));
        bool any = false;
        while (rs.next()) {
            start = rs.date(QStringLiteral("StartDate"));
            end = rs.date(QStringLiteral("EndDate"));
            any = true;
        }
        return any;
    } catch (const DbError&) {
        // The caller gets the same false as for an empty table; only the log tells a failed read
        // apart.
        logCaught(QStringLiteral("financial year of '%1'").arg(db.path()));
        return false;
    }
}

void resetFinancialYear(Database& db, const QDate& start, const QDate& end) {
    Transaction tx(db);
    // An empty table stays empty: no row is inserted and nothing is thrown.
    db.exec(QStringLiteral("UPDATE FinancialYear SET StartDate = ?, EndDate = ?"), {isoDate(start), isoDate(end)});
    tx.commit();
}

} // namespace vantrel
