#pragma once
// The OPD bill ("OPD Billing" voucher): its numbering, save, rewrite, delete and reload. A save
// resolves every name first (payment mode, series, doctor, services, other charges) and refuses one
// that matches nothing; then the Voucher, Ledger, Inventory, BillSundryTransaction and TimeLine rows
// are written through the posting service in one transaction.
//
//   OpdBillInput in = ...;                         // what the bill window shows
//   const SavedOpdBill s = saveOpdBill(CompanyDb, in, user);
//   const OpdBillInput b = *loadOpdBill(CompanyDb, s.voucherId);
//   const HeldRow held = rewriteOpdBill(CompanyDb, b.held, b, user);   // the bill as it was loaded
//   deleteOpdBill(CompanyDb, held, user);

#include "accounts/VoucherEntry.h"
#include "books/HeldRows.h"
#include "common/LoginUser.h"
#include "opd/BillLines.h"
#include "opd/BillPaging.h"
#include "platform/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vantrel {

inline const QString kOpdBillKind = QStringLiteral("OPD Billing");

struct OpdBillInput {
    QDate date;
    RowPick series;          // as picked from the list, by id; a saved bill's as it stands
    qint64 vchNo = 0;        // 0 on a new bill: the next number is taken at save
    QString billNo;          // as shown; empty on a new bill: formatted from the number
    QString patientId;
    QString patientName;
    QString guardian;        // "S/D/O of"
    QString address;
    QString age;
    QString gender;
    QString bloodGroup;
    QString doctorName;
    QString paymentMode;
    // The doctor and the payment mode the boxes hold, as saved or as picked since: the save takes
    // them while the boxes show their names, else the names.
    AccountPick doctor, payment;
    QString narration;
    QStringList additional;  // up to ten additional fields (OT11..OT20)
    std::vector<BillLine> lines;
    std::vector<BillCharge> charges;
    HeldRow held;            // the saved bill as the loader read it
};

struct SavedOpdBill {
    qint64 voucherId = 0;
    qint64 vchNo = 0;
    QString billNo;
    HeldRow held;            // the bill as the window now holds it
};

// One more than the highest VchNo of the OPD bills (1 for none).
inline qint64 nextOpdBillVchNo(Database& db) { return nextBillVchNo(db, kOpdBillKind); }
// The number in the bill-number format ("0000": 7 -> "0007"); plain when the format is empty.
QString formatOpdBillNo(qint64 vchNo, const QString& format);
// Whether another OPD bill already carries `billNo` (the text as stored).
bool opdBillNoTaken(Database& db, const QString& billNo, qint64 exceptVoucherId = 0);

// The payment modes: accounts of groups 11, 12, 16, 28 and of their direct sub-groups, by name.
std::vector<AccountRef> opdPaymentModes(Database& db);

// Every refusal is PostingRefused; nothing is written then. The user's add (save), modify (rewrite)
// and delete rights of the "Sales" area are checked by the action itself. A rewrite or delete acts
// only on the bill as it was loaded (books/HeldRows.h); a rewrite returns the bill as now held, and
// keeps the payment account the bill posts to, whatever was renamed since.
SavedOpdBill saveOpdBill(Database& db, const OpdBillInput& bill, const LoginUser& user, const QString& billNoFormat = {});
HeldRow rewriteOpdBill(Database& db, const HeldRow& voucher, const OpdBillInput& bill, const LoginUser& user);
void deleteOpdBill(Database& db, const HeldRow& voucher, const LoginUser& user);
// The "Print" row of the activity log.
void logOpdBillPrint(Database& db, const HeldRow& held, const OpdBillInput& bill, const LoginUser& user);

// The saved bill as the window shows it again; nullopt when no OPD bill has that id.
std::optional<OpdBillInput> loadOpdBill(Database& db, qint64 voucherId);

// Paging by VchNo among the OPD bills: first, last, the one after or before `vchNo`.
inline std::optional<qint64> firstOpdBill(Database& db) { return pageBill(db, kOpdBillKind, BillPage::First); }
inline std::optional<qint64> lastOpdBill(Database& db) { return pageBill(db, kOpdBillKind, BillPage::Last); }
inline std::optional<qint64> nextOpdBill(Database& db, qint64 vchNo) { return pageBill(db, kOpdBillKind, BillPage::Next, vchNo); }
inline std::optional<qint64> previousOpdBill(Database& db, qint64 vchNo) {
    return pageBill(db, kOpdBillKind, BillPage::Previous, vchNo);
}

} // namespace vantrel
