#pragma once
// The admission record: the in-patient's account of the patient group (56) and its "Admission"
// voucher, posted through the posting service, with the attachment rows (Barcode, OT2 "Admission").
// A save, modify or delete is one transaction; names are resolved and amounts checked first.
//
//   AdmissionEntry e; e.date = day; e.regdNoText = "7"; e.name = "Asha"; e.doctor = {doctorId, "Dr Rao"}; ...
//   const AdmissionIds ids = saveAdmission(CompanyDb, e, loggedInUser());
//   checkAdmissionDeletable(CompanyDb, ids.accountId, ids.voucherId);
//   deleteAdmission(CompanyDb, ids.accountId, ids.voucherId, loggedInUser());

#include "accounts/VoucherEntry.h"
#include "books/Posting.h"
#include "common/LoginUser.h"
#include "platform/Database.h"

#include "common/VoucherColumns.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vantrel {

inline constexpr qint64 kPatientGroup = voucherColumns::admittedPatient::Group;
inline constexpr qint64 kTreatmentStaffGroup = 99;
inline const QString AdmissionKind = QStringLiteral("Admission");
// The Status of a patient's account once a discharge has settled it.
inline const QString kDischargedStatus = QStringLiteral("Close");
// The doctor and treatment-by lists' first entry: no one named.
inline const QString NotApplicable = QStringLiteral(" N.A.");
// An amount above this is refused as a typing slip (no clinic bill comes near it).
inline constexpr double kLargestAmount = 1e10;

struct AdmissionAttachment {
    int row = 0;    // the grid row it came from (ON1)
    QString title;  // OT1; rows with an empty title are not kept
    QString path;   // OM1
};

struct AdmissionEntry {
    qint64 accountId = 0;  // 0: a new admission
    qint64 voucherId = 0;
    QString status;        // as loaded; a new admission is "Active", a modify keeps the status stored at its save
    QDate date;
    QString time;          // long-time text
    QString regdNoText;
    // The registration box still holds the screen's proposal: a new admission takes the next
    // registration number at the save, inside its write lock.
    bool takeRegdNo = false;
    QString name;
    QString father, mother, address, city, state, mobile, marital, refBy, bloodGroup, bp, adharCardNo, cardNo,
        gender, age, weight;
    // As picked from the lists, by id; a reopened admission's under the names its rows bear now (a row
    // deleted since by the name it stored, no id). A doctor or treatment-by of " N.A." names no one.
    RowPick doctor, treatmentBy, package, ward, bed;
    double amount = 0, discountPercent = 0, discountAmount = 0, net = 0, advance = 0, balance = 0;
    QString notes;
    QString photo;
    QStringList additional;  // up to ten, OT11..OT20 of the voucher
    std::vector<AdmissionAttachment> attachments;
    // The patient's account and the admission voucher as the loader read them.
    HeldRow heldAccount, heldVoucher;
};

struct AdmissionIds {
    qint64 accountId = 0;
    qint64 voucherId = 0;
    QString regdNoText;  // the registration number saved
    HeldRow heldAccount, heldVoucher;  // as the screen now holds them
};

// Highest registration number of group 56 plus 1.
qint64 nextRegdNo(Database& db);
// True when some account already has this registration number.
bool regdNoTaken(Database& db, double regdNo);
// "<regd no as typed> - <name>"
QString admissionAccountName(const QString& regdNoText, const QString& name);

// Saves a new admission (accountId 0) or modifies the admission of entry.accountId/voucherId. Refuses
// with PostingRefused (text, box to focus) and writes nothing when a required box is empty, a name
// matches no master row, the date is outside the year, an amount is too large, the
// package has no income account while a net amount is posted, or (modify) the voucher is not this
// patient's admission. A new admission whose typed registration number some account has already is
// refused with "Patient ID Already Exits" (the error icon, as on Enter in the box), checked under the
// write lock. A modify updates the account in place: columns of other screens survive; it keeps the
// status the account has at the save, and on a discharged patient it refuses a changed net amount or
// advance (the settled balance would move). A doctor, treating staff or package deleted since the
// discharge and left as loaded stays as stored (its name, no id, never a namesake); such a package's
// net is credited to the account its admission voucher credits, refused in words once that is gone.
// A modify or a delete acts only on the account and voucher as they were loaded (books/HeldRows.h).
// The user's rights of the area "Customer" are asked first: add for a new admission, modify for a change.
AdmissionIds saveAdmission(Database& db, const AdmissionEntry& entry, const LoginUser& user);

// The admission of an account, nullopt when there is no such patient account.
std::optional<AdmissionEntry> loadAdmission(Database& db, qint64 accountId);
// The patient account of an "Admission" voucher: its party, when that account names it in ON7.
std::optional<qint64> admissionOfVoucher(Database& db, qint64 voucherId);
// Registration-number order for browsing: first/last, or the one before/after `regdNo`.
enum class Browse { First, Previous, Next, Last };
std::optional<qint64> browseAdmission(Database& db, Browse where, double regdNo);

// An admission is settled once: a document that charges or settles the patient is refused with
// "Patient already Discharged : <name>" (nothing written) once his account is closed by a discharge,
// at this desk or another. Called inside the document's save transaction.
void requireAdmissionOpen(Database& db, qint64 accountId, const QString& focus);

// The one delete rule of an account (books/RowLinks.h refuseAccountDelete): refused (MasterRefused,
// title "Can't be Delete") while any row but those of his own admission voucher holds the account,
// and while it carries a balance from last year (a patient carried in bed).
void checkAdmissionDeletable(Database& db, qint64 accountId, qint64 voucherId);
// The user's delete right ("Customer"), the check again, then account, voucher, ledger and attachment
// rows in one transaction.
void deleteAdmission(Database& db, const HeldRow& account, const HeldRow& voucher, const LoginUser& user);

// The amount boxes as each recomputes when a key is released in it (or Enter brings the focus to it):
// the package amount, the net and the advance the balance (net - advance); the discount per cent the
// discount amount (per cent x amount / 100) and the net (amount - discount), not the balance; the
// discount amount the net and the balance. Results are rounded to paise.
enum class AmountField { Amount, DiscountPercent, DiscountAmount, Net, Advance };
struct AdmissionAmounts {
    double amount = 0, discountPercent = 0, discountAmount = 0, net = 0, advance = 0, balance = 0;
};
AdmissionAmounts recomputeAmounts(AdmissionAmounts a, AmountField box);

} // namespace vantrel
