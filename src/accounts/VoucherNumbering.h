#pragma once
// Numbering methods per voucher kind, one column each in the single VoucherNumbering row.

#include "platform/Database.h"

#include <QString>
#include <QStringList>

namespace vantrel {

const QStringList& numberingMethods();  // "Automatic", "Manual", ...
const QStringList& numberingTypes();    // the voucher types in the list's order

// The column a type shows, and the one OK stores; empty for a type without one.
QString numberingShownColumn(const QString& type);
QString numberingStoredColumn(const QString& type);

// The method stored for a type; empty when the type has no column or the column is empty.
QString GetVchNumber(Database& db, const QString& type);
// Stores `method` for the type; false (nothing written) for a type OK does not store.
bool storeNumberingMethod(Database& db, const QString& type, const QString& method);

} // namespace vantrel
