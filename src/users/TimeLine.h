#pragma once
// The activity log writer: one TimeLine row per document saved, changed, deleted or printed.
//
// Usage, from a document's logic, inside the document's own transaction so the row and the document
// are written or rolled back together:
//
//     Transaction t(db);
//     ... write the Voucher, Ledger and the document's other rows ...
//     GetAddTimeLine(db, {.voucherId = voucherId,
//                         .entryDate = visitDate,                // the document's own date
//                         .kind = QStringLiteral("OPD"),         // "OPD", "OPD Billing", "Quick Payment", ...
//                         .action = TimeLineAction::New,         // New, Modify, Delete or Print
//                         .number = QString::number(vchNo),      // the number as the screen shows it
//                         .description = patientName + QLatin1Char(','),
//                         .amount = total});
//     t.commit();
//
// A print is logged on its own (no transaction needed). The acting user, the login number and the
// computer name come from the session. A failure throws DbError, which rolls the document back too.

#include "platform/Database.h"

#include <QDate>
#include <QString>

namespace vantrel {

namespace TimeLineAction {
inline const QString New = QStringLiteral("New");
inline const QString Modify = QStringLiteral("Modify");
inline const QString Delete = QStringLiteral("Delete");
inline const QString Print = QStringLiteral("Print");
} // namespace TimeLineAction

struct TimeLineEntry {
    qint64 voucherId = 0;     // Voucher.VoucherID of the document
    QDate entryDate{};        // the document's own date
    QString kind{};           // TransactionType, in the log's words
    QString action{};         // one of TimeLineAction
    QString number{};         // the document's number as shown or typed (OT2; also VchNo unless quickEntry)
    QString description{};    // who the document is for
    double amount = 0.0;      // rounded to paise when written
    bool quickEntry = false;  // quick payment or receipt: VchNo, the day and the time stay empty
};

// Appends one row to TimeLine in `db`.
void GetAddTimeLine(Database& db, const TimeLineEntry& entry);

} // namespace vantrel
