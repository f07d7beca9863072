/*
 * Looks up and stores the numbering method of each voucher type through one fixed table, kTypes,
 * which ties a type's name to the column it is read from and the column it is written to.
 * GetVchNumber and storeNumberingMethod both go through find(), so a type outside the table is
 * neither read nor written.
 */
#include "accounts/VoucherNumbering.h"

namespace vantrel {

namespace {
// An empty `shown` or `stored` means the type has no such column, and the callers test for that
// before building any SQL.
struct TypeColumn {
    const char* type;
    const char* shown;
    const char* stored;
};
// The two columns can differ: "PurchaseReturn" is read from its column but has none to store into,
// so storeNumberingMethod returns false for it, while "POS" reads and writes CashPayment. The row
// order is also the order of numberingTypes().
const TypeColumn kTypes[] = {
    {"Purchase", "Purchase", "Purchase"},
    {"Sale", "Sale", "Sale"},
    {"PurchaseReturn", "PurchaseReturn", ""},
    {"SaleReturn", "SaleReturn", ""},
    {"SaleChallan", "SaleChallan", "SaleChallan"},
    {"PurchaseChallan", "", ""},
    {"Sale Return Challan", "", ""},
    {"Sale Order", "", ""},
    {"Stock Issue", "", ""},
    {"Purchase Order", "", ""},
    {"Stock Receive", "", ""},
    {"Purchase Return Challan", "", ""},
    {"Payment", "Payment", "Payment"},
    {"Receipt", "Receipt", "Receipt"},
    {"Journal", "Journal", "Journal"},
    {"Contra", "", ""},
    {"DebitNote", "", ""},
    {"CreditNote", "", ""},
    {"Call Recorder", "", ""},
    {"POS", "CashPayment", "CashPayment"},
};
// The match is exact, letter case and spaces included: "SaleReturn" is found, "Sale Return" gives
// nullptr.
const TypeColumn* find(const QString& type) {
    for (const TypeColumn& t : kTypes)
        if (type == QLatin1String(t.type)) return &t;
    return nullptr;
}
} // namespace

const QStringList& numberingMethods() {
    static const QStringList m = {QStringLiteral("Automatic"), QStringLiteral("Manual"), QStringLiteral("Not Required"),
                                  QStringLiteral("Daily"), QStringLiteral("TypeWise"), QStringLiteral("Continuous"),
                                  QStringLiteral("Daily Continuous")};
    return m;
}

const QStringList& numberingTypes() {
    static const QStringList t = [] {
        QStringList l;
        for (const TypeColumn& c : kTypes) l << QString::fromLatin1(c.type);
        return l;
    }();
    return t;
}

QString numberingShownColumn(const QString& type) {
    const TypeColumn* t = find(type);
    return t ? QString::fromLatin1(t->shown) : QString();
}

QString numberingStoredColumn(const QString& type) {
    const TypeColumn* t = find(type);
    return t ? QString::fromLatin1(t->stored) : QString();
}

QString GetVchNumber(Database& db, const QString& type) {
    const QString column = numberingShownColumn(type);
    if (column.isEmpty()) return {};
    // The column comes from the fixed table above, never from typed text.
    return db.scalar(QStringLiteral("SELECT %1 FROM VoucherNumbering").arg(Database::quoteIdentifier(column))).toString();
}

bool storeNumberingMethod(Database& db, const QString& type, const QString& method) {
    const QString column = numberingStoredColumn(type);
    if (column.isEmpty()) return false;
    Transaction tx(db);
    // A column name cannot be a bound parameter, so it is quoted into the text, while the method
    // is bound. There is no WHERE because the table holds a single row.
    db.exec(QStringLiteral("UPDATE VoucherNumbering SET %1 = ?").arg(Database::quoteIdentifier(column)), {method});
    tx.commit();
    return true;
}

} // namespace vantrel
