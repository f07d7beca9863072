#include "books/MasterChecks.h"

#include "platform/Money.h"
#include "platform/TextLength.h"

namespace vantrel {

bool isFixedAccount(qint64 accountId) {
    for (qint64 id : {1, 7, 14, 18, 42, 990, 991})
        if (id == accountId) return true;
    return false;
}

bool isFixedGroup(qint64 groupId) {
    for (qint64 id : {4, 11, 12, 16, 17, 20, 22, 23, 24, 25, 26, 27, 28, 50, 55, 56})
        if (id == groupId) return true;
    return false;
}

void checkLength(const QString& value, const QString& field, const QString& focus) {
    if (visibleLength(value) > kMaxNameLength)
        throw MasterRefused(QStringLiteral("%1 is too long (%2 characters at most)").arg(field).arg(kMaxNameLength), {},
                            Refused::Information, focus);
}

double typedAmount(const QString& text, const QString& field, const QString& focus, Figure figure) {
    if (valLeavesDigits(text))
        throw MasterRefused(QStringLiteral("Enter Valid %1").arg(field), {}, Refused::Information, focus);
    const double v = Val(text);
    const std::optional<qint64> paise = money::toPaise(v);
    if (!paise)
        throw MasterRefused(QStringLiteral("%1 is too large (%2 at most)").arg(field, money::text(money::kMaxAmount)), {},
                            Refused::Information, focus);
    // Money is rounded once here, as the box shows it, so that what is checked and posted is what was seen.
    return figure == Figure::Money ? money::fromPaise(*paise) : v;
}

void refuseWhenUsed(Database& db, const QString& sql, const Params& params, const QString& message, const QString& focus) {
    Recordset rs = db.query(sql, params);
    if (rs.next()) throw MasterRefused(message, QStringLiteral("Can't be Delete"), Refused::Critical, focus);
}

} // namespace vantrel
