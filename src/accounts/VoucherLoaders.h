#pragma once
// Opening a saved document for modification: OpenVoucherForEdit reads the voucher's kind and hands
// its VoucherID to the opener that the owning area registered with the document dispatcher
// (Documents::registerOpener). An admission's opener is handed the admission's VoucherID too and
// finds the patient account itself.

#include "platform/Database.h"

#include <QVariant>

namespace vantrel {

// `selected` is the identifier picked in a list: a number or a cell's text; its integer part is
// the VoucherID. Empty, a voucher that no longer exists, or a kind that no area opens (matched
// exactly, letter case included: "Sale", "Purchase"): nothing opens, nothing is shown, and false is
// returned. An identifier that is no number: AppError 13 "Type mismatch".
bool OpenVoucherForEdit(Database& db, const QVariant& selected);

// The whole Voucher row of `voucherId` when that voucher is a document of `kind`; read it with
// next(), which is false when there is none (another kind, or deleted meanwhile).
Recordset documentVoucher(Database& db, qint64 voucherId, const QString& kind);

} // namespace vantrel
