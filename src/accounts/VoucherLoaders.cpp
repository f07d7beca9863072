#include "accounts/VoucherLoaders.h"

#include "common/Documents.h"
#include "common/SharedRoutines.h"
#include "platform/Numbers.h"

#include <QLocale>

#include <cmath>

namespace vantrel {

bool OpenVoucherForEdit(Database& db, const QVariant& selected) {
    const QString text = selected.toString().trimmed();
    if (text.isEmpty()) return false;
    bool isNumber = false;
    const double number = QLocale::c().toDouble(text, &isNumber);
    if (!isNumber || !std::isfinite(number)) throw AppError(kTypeMismatch, QStringLiteral("Type mismatch"));
    // No voucher has an id beyond the whole numbers.
    const std::optional<qint64> whole = wholeNumber(number);
    if (!whole) return false;
    const qint64 id = *whole;
    const QVariant kind = db.scalar(QStringLiteral("SELECT TransactionType FROM Voucher WHERE VoucherID = ?"), {id});
    // A deleted voucher, and a kind no screen opens ("Sale", "Purchase"...), open nothing, silently.
    if (!kind.isValid()) return false;
    return Documents::open(kind.toString(), id);
}

Recordset documentVoucher(Database& db, qint64 voucherId, const QString& kind) {
    return db.query(QStringLiteral("SELECT * FROM Voucher WHERE VoucherID = ? AND TransactionType = ?"), {voucherId, kind});
}

} // namespace vantrel
