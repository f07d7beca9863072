/*
 * Numbers and steps through bills of one kind by VchNo; each step is one query that returns a
 * single VoucherID or nothing.
 */
#include "opd/BillPaging.h"

#include "books/Posting.h"

namespace vantrel {

qint64 nextBillVchNo(Database& db, const QString& kind) { return proposedNumber(db, {kind}); }

std::optional<qint64> pageBill(Database& db, const QString& kind, BillPage page, qint64 vchNo) {
    QString sql = QStringLiteral("SELECT VoucherID FROM Voucher WHERE TransactionType = ?");
    Params p{kind};
    switch (page) {
    case BillPage::First: sql += QStringLiteral(" ORDER BY VchNo LIMIT 1"); break;
    case BillPage::Last: sql += QStringLiteral(" ORDER BY VchNo DESC LIMIT 1"); break;
    case BillPage::Next: sql += QStringLiteral(" AND VchNo > ? ORDER BY VchNo LIMIT 1"); break;
    case BillPage::Previous: sql += QStringLiteral(" AND VchNo < ? ORDER BY VchNo DESC LIMIT 1"); break;
    }
    // Only the Next and Previous queries have a second placeholder, so vchNo is bound for those
    // two alone; First and Last would otherwise carry one value too many.
    if (page == BillPage::Next || page == BillPage::Previous) p.push_back(vchNo);
    const QVariant v = db.scalar(sql, p);
    if (!v.isValid() || v.isNull()) return std::nullopt;
    return v.toLongLong();
}

} // namespace vantrel
