/*
 * Writes one activity log row from a document's entry plus the session's user, login number and
 * computer name, leaving the transaction to the caller.
 */
#include "users/TimeLine.h"

#include "common/Session.h"
#include "common/SharedRoutines.h"
#include "platform/Dates.h"
#include "platform/Money.h"

#include <QDateTime>

namespace vantrel {

namespace {
// Gives a null value instead of 0 when the text is no whole number: " 12 " becomes 12, while
// "A-12" or an empty text leaves the column NULL. The typed form of a document number is still
// kept in OT2.
QVariant wholeNumber(const QString& text) {
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    return ok ? QVariant(n) : QVariant();
}
} // namespace

void GetAddTimeLine(Database& db, const TimeLineEntry& entry) {
    // The clock is read once, so OD1 and EntryTime describe the same moment even when the row is
    // written around midnight.
    const QDateTime now = QDateTime::currentDateTime();
    db.insert(QStringLiteral("TimeLine"),
              {{QStringLiteral("VoucherID"), entry.voucherId},
               {QStringLiteral("EntryDate"), entry.entryDate.isValid() ? QVariant(isoDate(entry.entryDate)) : QVariant()},
               {QStringLiteral("OD1"), entry.quickEntry ? QVariant() : QVariant(isoDate(now.date()))},
               {QStringLiteral("EntryTime"),
                entry.quickEntry ? QVariant() : QVariant(longTime(now.time()))},
               {QStringLiteral("UserID"), wholeNumber(Session.LoginUserID)},
               {QStringLiteral("UserName"), Session.LoginUserName},
               {QStringLiteral("LoginNo"), Session.SessionLoginNo},
               {QStringLiteral("TransactionType"), entry.kind},
               {QStringLiteral("ActionTaken"), entry.action},
               {QStringLiteral("VchNo"), entry.quickEntry ? QVariant() : wholeNumber(entry.number)},
               {QStringLiteral("Description"), entry.description},
               {QStringLiteral("TotalAmount"), money::round(entry.amount)},
               {QStringLiteral("OT1"), GetComputerNameText()},
               {QStringLiteral("OT2"), entry.number}});
}

} // namespace vantrel
