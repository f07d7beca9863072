/*
 * Reads the logged messages of a span of days from Printing1 into SmsLogRow values.
 */
#include "messaging/SmsLog.h"

#include "platform/Database.h"
#include "platform/Dates.h"

namespace vantrel {

std::vector<SmsLogRow> listSmsLog(Database& smsDb, const QDate& from, const QDate& to) {
    std::vector<SmsLogRow> out;
    // The first ten characters are the date part, so a time behind it cannot push the last day out
    // of the range.
    Recordset rs = smsDb.query(QStringLiteral("SELECT FromDate, ToDate, M2, M3, M4 FROM Printing1 "
                                              "WHERE substr(FromDate, 1, 10) BETWEEN ? AND ? ORDER BY FromDate"),
                               {isoDate(from), isoDate(to)});
    while (rs.next())
        out.push_back({rs.date(QStringLiteral("FromDate")), rs.text(QStringLiteral("ToDate")), rs.text(QStringLiteral("M3")),
                       rs.text(QStringLiteral("M4")), rs.text(QStringLiteral("M2"))});
    return out;
}

} // namespace vantrel
