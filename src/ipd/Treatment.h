#pragma once
// The treatment bill ("Treatment" voucher): an admitted patient's daily charges on the shared bill
// lines. The patient's account is debited with the bill amount, each income account credited with
// the nets of its lines, each other charge posted to its own account; the debit is built from the
// same nets that are credited, so the voucher always balances. A save, rewrite or delete is one
// transaction through the posting service; every name is resolved before anything is written.
//
//   TreatmentBillInput in; in.date = day; in.patientName = "7 - Asha"; in.lines = {...};
//   const SavedTreatment s = saveTreatmentBill(CompanyDb, in, loggedInUser());
//   rewriteTreatmentBill(CompanyDb, s.voucherId, *loadTreatmentBill(CompanyDb, s.voucherId), user);
//   deleteTreatmentBill(CompanyDb, s.voucherId, user);

#include "books/HeldRows.h"
#include "clinic/ClinicMaster.h"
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

inline const QString kTreatmentKind = QStringLiteral("Treatment");

struct TreatmentBillInput {
    QDate date;
    qint64 vchNo = 0;       // 0 on a new bill: the next number is taken at save
    QString billNo;         // PurchaseBillNo, the number as typed (empty: the number); when typed it gives vchNo
    QString patientName;    // the admitted patient's AccountName
    qint64 patientId = 0;   // his account: the one a saved bill charged; the print reads him by it
    std::vector<BillLine> lines;
    std::vector<BillCharge> charges;
    HeldRow held;           // the saved bill as the loader read it
};

struct SavedTreatment {
    qint64 voucherId = 0;
    qint64 vchNo = 0;
    HeldRow held;           // the bill as the screen now holds it
};

// One more than the highest VchNo of the treatment bills (1 for none).
inline qint64 nextTreatmentVchNo(Database& db) { return nextBillVchNo(db, kTreatmentKind); }

// An admitted patient's account (group 56) found by its exact name, letter case ignored.
struct AdmittedPatient {
    qint64 accountId = 0;
    QString accountName;
    QString status;
    QString name, father, mother, address, city, state, mobile, regdNo, ward, bed, doctor, gender, age, marital;
    QString refBy, bloodGroup, cardNo, treatmentBy;
    QString phone, ot21, ot23;  // left empty by the admission; the bill print carries them
    double net = 0, advance = 0, balance = 0;  // the admission's package net, advance and balance
    QDate admitted;
};
// The patient a document's pick means (books/MasterChecks.h pickedRow): the one picked while he bears
// the name picked under, refused in words once renamed or deleted; typed text (no pick) the one patient
// of that name by the names rule.
std::optional<AdmittedPatient> pickedAdmittedPatient(Database& db, const RowPick& pick, const QString& focus = {});
// Typed text: the one patient of that name.
std::optional<AdmittedPatient> findAdmittedPatient(Database& db, const QString& accountName);
std::optional<AdmittedPatient> admittedPatient(Database& db, qint64 accountId);
// The same columns of the account of that name, whatever its group (what a patient box shows of it).
std::optional<AdmittedPatient> findAccountDetails(Database& db, const QString& accountName);
// What a patient box shows, for what the screen fills beside it: the row picked as it is now; typed
// text the one account of that name (only a patient's when `patientsOnly`).
std::optional<AdmittedPatient> shownPatient(Database& db, const RowPick& pick, bool patientsOnly);
// The patients a list offers, each with his account's id: only patients whose Status is `onlyStatus`
// (when given), or every patient whose Status is not `exceptStatus`; both empty: every patient. By
// AccountName.
std::vector<IdName> admittedPatientRows(Database& db, const QString& onlyStatus, const QString& exceptStatus = {});

// The number a typed bill number stands for: its leading digits, when they are the whole number the
// text reads as ("12A" is 12, "007" is 7); nullopt for text no bill can be known by ("abc", "-3", "0",
// "1.5", a number past the integers' range).
std::optional<qint64> treatmentBillNumber(const QString& typed);

// Refusals are PostingRefused (nothing written): a typed bill number that is none ("Enter Valid Bill
// No.", and on a rewrite an empty one); no line; a patient name that is no admitted patient; a service
// without an income account; a line the bill lines refuse; an other charge that names no bill sundry;
// under the write lock, a bill that charges, or charged, a patient discharged meanwhile ("Patient
// already Discharged : <name>"; a delete the same). The add, modify and delete rights of the "Items"
// area are checked by the action.
// A rewrite or delete acts only on the bill as it was loaded (books/HeldRows.h).
SavedTreatment saveTreatmentBill(Database& db, const TreatmentBillInput& bill, const LoginUser& user);
HeldRow rewriteTreatmentBill(Database& db, const HeldRow& voucher, const TreatmentBillInput& bill, const LoginUser& user);
void deleteTreatmentBill(Database& db, const HeldRow& voucher, const LoginUser& user);

// The saved bill as the screen shows it again; nullopt when no treatment bill has that id.
std::optional<TreatmentBillInput> loadTreatmentBill(Database& db, qint64 voucherId);

// Paging by VchNo among the treatment bills.
inline std::optional<qint64> firstTreatmentBill(Database& db) { return pageBill(db, kTreatmentKind, BillPage::First); }
inline std::optional<qint64> lastTreatmentBill(Database& db) { return pageBill(db, kTreatmentKind, BillPage::Last); }
inline std::optional<qint64> nextTreatmentBill(Database& db, qint64 vchNo) {
    return pageBill(db, kTreatmentKind, BillPage::Next, vchNo);
}
inline std::optional<qint64> previousTreatmentBill(Database& db, qint64 vchNo) {
    return pageBill(db, kTreatmentKind, BillPage::Previous, vchNo);
}

// The treatment register: every treatment line of the period whose service, patient and bill
// number start with the three texts, by date and number. Date, number and patient only on a
// bill's first line.
struct TreatmentRegisterRow {
    qint64 voucherId = 0;
    QString date, vchNo, party;  // empty on a bill's later lines
    QString treatment, remarks;
    money::Amount amount;
};
std::vector<TreatmentRegisterRow> treatmentRegister(Database& db, const QDate& from, const QDate& to, const QString& party,
                                                    const QString& item, const QString& vchNo);

} // namespace vantrel
