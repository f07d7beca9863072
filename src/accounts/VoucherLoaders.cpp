#include "accounts/VoucherLoaders.h"

#include "books/Posting.h"
#include "common/Documents.h"
#include "platform/Numbers.h"

namespace vantrel {

bool OpenVoucherForEdit(Database& db, const QVariant& selected) {
    const QString text = selected.toString().trimmed();
    if (text.isEmpty()) return false;
    const auto id = static_cast<qint64>(Val(text));
    const QVariant kind = db.scalar(QStringLiteral("SELECT TransactionType FROM Voucher WHERE VoucherID = ?"), {id});
    if (!kind.isValid()) return false;
    if (!Documents::canOpen(kind.toString()))
        throw PostingRefused(QStringLiteral("Documents of type \"%1\" cannot be opened here").arg(kind.toString()));
    return Documents::open(kind.toString(), id);
}

Recordset documentVoucher(Database& db, qint64 voucherId, const QString& kind) {
    return db.query(QStringLiteral("SELECT * FROM Voucher WHERE VoucherID = ? AND TransactionType = ?"), {voucherId, kind});
}

} // namespace vantrel
