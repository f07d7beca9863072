#pragma once
// OPD visits: one "OPD Entry" voucher with its fee lines, the patient's row on a first visit and
// the activity row, written together or not at all. The screen, the import and the busy-year
// generator all save through here.
//
//   OpdVisit v;                       // texts as the desk typed them
//   v.date = today; v.series = {0, "General"}; v.doctorName = "Dr. Rao"; v.paymentMode = "Cash";
//   v.patientName = "Asha"; v.fee = "200"; v.takeNumbers = v.takePatientId = true;  // taken at save
//   const SavedVisit s = saveOpdVisit(CompanyDb, v, loggedInUser());
//   v.voucherId = s.voucherId; ... saveOpdVisit(CompanyDb, v, user);  // a modify keeps the key
//
// Refusals are MasterRefused (the message, the box to go back to) and leave the books untouched.

#include "accounts/VoucherEntry.h"
#include "books/HeldRows.h"
#include "books/MasterChecks.h"
#include "books/Posting.h"
#include "common/LoginUser.h"
#include "platform/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vantrel {

inline const QString kOpdKind = QStringLiteral("OPD Entry");

struct OpdVisit {
    qint64 voucherId = 0;   // 0 for a new visit
    QDate date;
    QDate nextVisitDate;    // DueDate; the visit date when not set
    QDate dob;              // DOB; not written when not set
    // Slip and OPD numbers as typed. A new visit takes a number at the save, inside its write
    // transaction, for each box that still holds the screen's proposal (takeSlipNo, takeOpdNo;
    // takeNumbers for both), so two desks never share one. A typed number that another visit of
    // the series (the OPD number: of the series on that day) holds is refused there.
    QString vchNo;
    QString opdNo;
    bool takeNumbers = false;
    bool takeSlipNo = false;
    bool takeOpdNo = false;
    // The patient the same way: takePatientNo for the number, takePatientIdText for the ID text
    // (the prefix and the number saved), takePatientId for both (a new patient).
    bool takePatientId = false;
    bool takePatientNo = false;
    bool takePatientIdText = false;
    // 0: the patient whose PatientID1 is patientId1, else a new one under it; with no ID text either,
    // a new patient with an ID of his own. A number and ID text that another patient holds are refused.
    qint64 patientId = 0;
    QString patientId1;
    QString patientNoText;  // the patient number box as it reads ("0012"); the slip prints it
    RowPick series;         // as picked from the list, by id; a saved visit's as it stands
    QString doctorName;
    QString paymentMode;
    QString title, patientName, guardianTitle, fatherName, address, city, mobile;
    QString age, ageUnit, gender, marital, patientType, refBy, remarks, bloodGroup, photo;
    QString bloodPressure, pulse, temperature, weight, oxygen, department;
    QString fee;            // as typed
    QString discount;       // as typed; blank is 0
    QStringList additional; // up to ten additional fields (OT11..OT20)
    // What a saved visit holds besides (the loader fills them). The doctor and the payment mode are
    // those the boxes hold, as saved or as picked since: the save takes them while the boxes show
    // their names (clinic/Doctors.h documentDoctor, accounts/VoucherEntry.h heldAccount), else the names.
    qint64 stockId = 0;
    AccountPick doctor, payment;
    // A row of a workbook: saved without the desk's checks (name, fee, numbers, patient ID) and
    // without an activity row; the books' checks stay.
    bool imported = false;
    // The saved visit as the loader read it (a voucherId set without it: the visit as it stands).
    HeldRow held;
};

struct SavedVisit {
    qint64 voucherId = 0;
    HeldRow held;           // the visit as the screen now holds it
    qint64 vchNo = 0;
    qint64 opdNo = 0;
    qint64 patientId = 0;
    QString patientId1;
};

// What the visit's names stand for, as the save looks them up: the series with its income account,
// the doctor (0 when none is named) and the payment mode.
struct OpdVisitIds {
    qint64 seriesId = 0;
    qint64 incomeAccountId = 0;
    QString incomeAccountName;
    qint64 doctorId = 0;
    qint64 paymentId = 0;
};

// The checks a save makes, in the order the desk sees them, and the ids the save would write; throws
// MasterRefused.
OpdVisitIds checkOpdVisit(Database& db, const OpdVisit& visit);
// Writes the visit (new when voucherId is 0, else a rewrite of the held visit under the same key) with
// its activity row ("New" or "Modify") in one transaction. Needs the add right, and for a modify the
// modify right. A reopened visit keeps the payment account it posts to, whatever was renamed since.
SavedVisit saveOpdVisit(Database& db, const OpdVisit& visit, const LoginUser& user);
// Deletes the visit's Voucher and Ledger rows (its patient stays registered; a consultation that took
// it keeps its own rows) with the "Delete" activity row, which names the visit as `shown` (the
// screen's boxes at the click). Refused without the delete right.
void deleteOpdVisit(Database& db, const HeldRow& voucher, const OpdVisit& shown, const LoginUser& user);
// The "Print" activity row of what the screen shows (a saved visit or not), naming the visit held.
// Refused without the print right, and (nothing written) when the held visit went or was saved again
// since it was loaded.
void logOpdPrint(Database& db, const HeldRow& visit, const OpdVisit& shown, const LoginUser& user);
// The visit as saved, for modification; nullopt when there is no such OPD visit.
std::optional<OpdVisit> loadOpdVisit(Database& db, qint64 voucherId);

// How visits number: the slip number (VchNo) per series, the OPD number (ON1) per series and day,
// the series by its id.
NumberRule opdSlipNumbering(qint64 seriesId);
NumberRule opdNoNumbering(const QDate& date, qint64 seriesId);
// The next numbers a screen proposes, 1 more than the highest stored in their scope (the series the
// name gives by the names rule).
qint64 nextOpdSlipNo(Database& db, const RowPick& series);
qint64 nextOpdNo(Database& db, const QDate& date, const RowPick& series);
qint64 nextPatientId(Database& db);
QString patientIdPrefix(Database& db);   // Options.OT9
QString patientIdText(const QString& prefix, qint64 patientId);

// The visit date a new screen opens on, by the company's choice (accounts/EntryDates.h); a latest-date
// choice whose date cannot be read gives today, as when nothing is saved. nullopt for no choice.
std::optional<QDate> opdDefaultVisitDate(Database& db, const QDate& today = QDate::currentDate());

// The text of the ledger lines: "Pt. Name : Abc,Slip No.: 12".
QString opdNarration(const QString& patientName, qint64 vchNo);

} // namespace vantrel
