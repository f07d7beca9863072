#pragma once
// The discharge settlement ("Discharge" voucher): the admitted patient's running bill (the
// admission's package and every line charged to the account), the ledger balance, the discount and
// the receipt split over cash, two cards, an e-wallet and a cheque. The save posts the discount and
// the payments against the patient's account, writes one Transaction row per bill line and closes
// the account, all in one transaction; the delete opens the account again.
//
//   DischargeInput in; in.patientName = "7 - Asha"; in.balance = patientBalance(db, id).balance; ...
//   in.pay.cash = 1000; in.receipt = in.pay.total();
//   const SavedDischarge s = saveDischarge(CompanyDb, in, loggedInUser());

#include "platform/RowPick.h"
#include "books/HeldRows.h"
#include "clinic/ClinicMaster.h"
#include "common/LoginUser.h"
#include "platform/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vantrel {

inline const QString kDischargeKind = QStringLiteral("Discharge");

// One line of the running bill: the package of the admission or a treatment line.
struct RunningBillLine {
    qint64 sourceVoucherId = 0;  // the admission's or the treatment bill's VoucherID
    QDate date;
    qint64 vchNo = 0;
    QString item;
    QString description;
    double qty = 0;
    double price = 0;
    double amount = 0;
};
// The admission's package line(s) by date, then every Inventory line charged to the account; first
// a line "Opening Balance" (dated the year's first day, no document) when the account has an opening,
// as a patient carried over from last year has.
std::vector<RunningBillLine> runningBill(Database& db, qint64 accountId);
// The path of the patient's photo kept with the admission (empty when none).
QString admissionPhoto(Database& db, qint64 accountId);

struct PatientBalance {
    double debit = 0;
    double credit = 0;
    double balance = 0;  // debit - credit
};
// The account's opening in the books (a debit opening counts with the debits, a credit one with the
// credits) and every Ledger row of the account, except those of `exceptVoucherId` (the discharge
// being changed).
PatientBalance patientBalance(Database& db, qint64 accountId, qint64 exceptVoucherId = 0);

struct DischargePayments {
    double cash = 0, card1 = 0, card2 = 0, eWallet = 0, cheque = 0;
    RowPick card1Account, card2Account, eWalletAccount, bankAccount;  // the accounts picked, by id
    QString chequeNo, bankName;
    QDate chequeDate;
    double total() const;  // the receipt the split gives, to paise
};

// What the amount boxes show: net balance = balance - discount, final = net - receipt.
struct DischargeAmounts {
    double net = 0;
    double receipt = 0;
    double finalBalance = 0;
};
DischargeAmounts dischargeAmounts(double balance, double discount, const DischargePayments& pay);

struct DischargeInput {
    QDate date;
    QString time;              // the discharge time, "HH:mm:ss"
    qint64 vchNo = 0;          // 0 on a new discharge: the next number is taken at save
    QString slipNo;            // PurchaseBillNo
    // The slip box still holds the screen's proposal: a new discharge takes the next number at the
    // save, inside its write lock, as both its VchNo and its slip number.
    bool takeNumber = false;
    QString narration;
    QString patientName;
    qint64 patientId = 0;      // the patient's account: the one a saved discharge posted to; the print reads him by it
    QDate admitted;            // the admission date kept with a saved discharge (a save takes the patient's)
    double debit = 0, credit = 0, balance = 0;  // the patient's ledger as shown
    double discount = 0;
    double receipt = 0;        // the receipt shown; the posting takes the split's total
    double net = 0;            // as the screen shows it (as stored, reopened); the save computes its own
    double finalBalance = 0;   // the unpaid remainder as the screen shows it, typed or computed: saved as it is
    DischargePayments pay;
    std::vector<RunningBillLine> lines;
    HeldRow held;              // the saved discharge as the loader read it
};

struct SavedDischarge {
    qint64 voucherId = 0;
    qint64 vchNo = 0;
    QString slipNo;
    HeldRow held;              // the discharge as the screen now holds it
};

// The number a new discharge is shown: one more than the highest VchNo of the discharges (1 for none).
qint64 nextDischargeVchNo(Database& db);
// The accounts the payment pickers offer: groups 12 and 28 and the groups directly under them.
std::vector<IdName> dischargeBankAccounts(Database& db);

// The screen's checks of an entry, in their order: an empty patient name ("Party Name is not
// Valid"), an empty slip number ("Enter Slip No."), a card, e-wallet or cheque amount above 0 without
// its account (the message under the program's title).
void checkDischargeEntry(const DischargeInput& in);

// Refusals (nothing written, the patient left as he was), in this order: an empty patient name,
// an empty slip number, a payment above 0 without its account (the message under the program's
// title); then an unknown patient, a negative amount, an account name that finds no account; under
// the write lock a patient discharged meanwhile ("Patient already Discharged : <name>"), a balance
// other than the one shown (another document posted to him since), a date outside the year. The
// add, modify and delete rights of the "Discharge" area are checked by the action.
// A rewrite or delete acts only on the discharge as it was loaded (books/HeldRows.h).
SavedDischarge saveDischarge(Database& db, const DischargeInput& in, const LoginUser& user);
HeldRow rewriteDischarge(Database& db, const HeldRow& voucher, const DischargeInput& in, const LoginUser& user);
// Removes the discharge's rows and sets the patient's Status back to "Active".
void deleteDischarge(Database& db, const HeldRow& voucher, const LoginUser& user);

// The saved discharge as the screen shows it again; nullopt when no discharge has that id.
std::optional<DischargeInput> loadDischarge(Database& db, qint64 voucherId);

// The discharge book: discharges of the period, narrowed by two (field, prefix) conditions, the
// field being "PatientName", "VchNo" or "DoctorName"; by date and number.
struct DischargeBookRow {
    qint64 voucherId = 0;
    QDate date;
    qint64 vchNo = 0;
    qint64 accountId = 0;
    QString regdNo, name, city, mobile, doctor;
    money::Amount balance, receipt;
    money::Amount net() const { return balance - receipt; }
};
struct DischargeBookCondition {
    QString field;
    QString text;
};
std::vector<DischargeBookRow> dischargeBook(Database& db, const QDate& from, const QDate& to, const DischargeBookCondition& first,
                                            const DischargeBookCondition& second);

} // namespace vantrel
