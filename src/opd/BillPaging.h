#pragma once
// Numbering and paging of the itemised bills (the OPD bill, the treatment bill): each kind is
// numbered on its own by VchNo, and the window's |<< < > >>| buttons step through it in that order.

#include "platform/Database.h"

#include <QString>

#include <optional>

namespace vantrel {

enum class BillPage { First, Previous, Next, Last };

// The number a new bill of `kind` is shown: one more than the kind's highest VchNo (1 for none); a
// save takes its own with takeNumber(db, {kind}).
qint64 nextBillVchNo(Database& db, const QString& kind);
// The VoucherID of the bill of `kind` that `page` reaches from `vchNo` (not read for First and
// Last): the lowest or highest number, the next higher or lower one; nullopt when there is none.
std::optional<qint64> pageBill(Database& db, const QString& kind, BillPage page, qint64 vchNo = 0);

} // namespace vantrel
