#pragma once
// The consultation's writer, deleter and loader: one "Patient Entry" voucher with its Inventory
// (prescription), Transaction (services), Ledger (postings through the posting service) and Barcode
// (attachments) rows, and the two-way link to the OPD visit it was taken from (the voucher columns each
// field goes to are in common/VoucherColumns.h). Every save,
// update and delete is one transaction; names are resolved and refused before anything is written.
//
//   Consultation c;  // filled from the screen
//   const qint64 id = saveConsultation(CompanyDb, c);       // new
//   saveConsultation(CompanyDb, c, id);                     // update of `id`
//   deleteConsultation(CompanyDb, id);                      // frees its visit

#include "common/LoginUser.h"
#include "opd/ConsultationCharges.h"
#include "opd/ConsultationPrescription.h"
#include "platform/Database.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vantrel {

inline const QString kPatientEntry = QStringLiteral("Patient Entry");

struct Attachment {
    int row = 0;  // its row in the attachments grid; kept with gaps
    QString title;
    QString path;
};

struct Consultation {
    qint64 vchNo = 0;
    // A new consultation takes the next number at the save, inside its write lock (the number box
    // still holds the screen's proposal, or the screen numbers at the save).
    bool takeNumber = false;
    QDate date;
    qint64 visitId = 0;      // the OPD visit taken up (0: none)
    qint64 copiedFrom = 0;   // a copy of a saved consultation: that consultation (its visit moves to the copy)
    QString visitLine;       // the visit's line as the pending-visit list showed it
    qint64 patientId = 0;
    QString patientIdText;
    QStringList history;     // brief history, past details, investigations, notes, remarks, diagnosis
    QStringList vitals;      // blood pressure, pulse, temperature, weight, oxygen
    QString photo;
    QDate nextVisit;         // DueDate
    QString remarks;         // LongNarration
    std::vector<PrescriptionLine> prescription;
    ChargesEntry charges;
    std::vector<Attachment> attachments;
    // The second layout's admission and discharge pickers; none on the first.
    QDateTime admission;
    QDateTime discharge;
    LoginUser user;
};

// Writes a new consultation (existingId 0) or rewrites `existingId`; returns its VoucherID. Refused
// with PostingRefused (nothing written) for a split the save command does not pass, a service or
// account name that matches nothing, a service without an income
// account, a date outside the financial year, or a user without the add (modify) right of
// "Purchase". A consultation takes its visit only while the visit is pending, its own, or held by the
// consultation it is a copy of (the copy takes its source's visit over); a visit another consultation
// took meanwhile (another desk) is refused in words, nothing written. A visit that is no longer there,
// or that is neither this consultation's (naming it back) nor of its patient number, is not linked
// and copies nothing: a saved consultation then keeps the patient it copied. A rewrite acts only on
// the consultation as it was loaded (books/HeldRows.h). A rewrite's line stored with no row (a head
// deleted since, a medicine typed) and left as loaded keeps its name and no row, never a namesake
// made since; such a service line posts where its stored line posted, refused in words once that
// account is gone.
// `savedVchNo` receives the number it was saved under, `saved` the consultation as the screen now holds it.
qint64 saveConsultation(Database& db, const Consultation& c, const HeldRow& existing = {}, qint64* savedVchNo = nullptr,
                        HeldRow* saved = nullptr);
// Deletes the held consultation and sets its visit pending again, only while the visit still names it.
void deleteConsultation(Database& db, const HeldRow& voucher, const LoginUser& user = {});
// Reads a stored consultation back (the totals as stored); its visit only while the visit names it back.
struct StoredConsultation {
    qint64 voucherId = 0;
    HeldRow held;
    Consultation c;
    ChargeTotals totals;
    bool accountGone = false;  // a payment account number that names no account any more
    bool noVchNo = false, noPatientNo = false;  // the number columns hold no value: empty boxes, not 0
};
std::optional<StoredConsultation> loadConsultation(Database& db, qint64 voucherId);
// The number a new consultation is shown: the highest VchNo of consultations + 1.
qint64 nextConsultationNo(Database& db);

} // namespace vantrel
