/*
 * Checks, numbers, saves, reloads and deletes OPD visits, each kept as a voucher with its posting
 * lines. A save checks the right and the entries, then opens a transaction and looks the accounts
 * up again. In it the numbers are settled first, then the patient, and from both the document is
 * built and posted or rewritten. The patient's row and the activity row are written by a callback
 * handed to the posting call, so they belong to the same transaction. StoredVisit carries what a
 * saved visit already holds, so that unchanged numbers and patients pass without a new check.
 */
#include "opd/OpdVisit.h"

#include "accounts/AccountMaster.h"
#include "accounts/EntryDates.h"
#include "accounts/VoucherEntry.h"
#include "books/Posting.h"
#include "accounts/VoucherLoaders.h"
#include "clinic/Doctors.h"
#include "clinic/Series.h"
#include "common/VoucherColumns.h"
#include "platform/Money.h"
#include "platform/Log.h"
#include "platform/Numbers.h"
#include "platform/Dates.h"
#include "users/Rights.h"
#include "users/TimeLine.h"


#include <cmath>

namespace vantrel {

namespace visitCol = voucherColumns::opdVisit;
namespace patientCol = voucherColumns::patient;

namespace {

// Builds the refusal and leaves the throw to the caller. The focus is the name of the box at
// fault, or empty when no single box is.
MasterRefused refused(const QString& text, const QString& focus) {
    return MasterRefused(text, {}, Refused::Information, focus);
}

// The slip and OPD numbers as typed: beyond range or read as another number, refused in words.
qint64 typedSlipNo(const QString& text) { return typedWhole(text, QStringLiteral("Vch No."), QStringLiteral("txtVchNo")); }
// Zero counts as not filled in: checkOpdVisit refuses it for a number that is not taken at the
// save.
qint64 typedOpdNo(const QString& text) { return typedWhole(text, QStringLiteral("OPD No."), QStringLiteral("txtOPDNo")); }

// The accounts a visit posts to, looked up by the names the desk chose.
struct VisitAccounts {
    // Stays 0 when the visit names no doctor.
    qint64 doctorId = 0;
    SeriesRow series;
    AccountRow payment;
};

// Throws at the first name that fails, in the order series, doctor, payment mode. A save runs it
// twice: through checkOpdVisit before the transaction, and again inside it for the accounts that
// are really posted.
VisitAccounts lookUp(Database& db, const OpdVisit& v) {
    VisitAccounts a;
    const std::optional<SeriesRow> series = pickedSeries(db, v.series, QStringLiteral("cboSaleTypeName"));
    if (!series) throw refused(QStringLiteral("Select a Series from the list"), QStringLiteral("cboSaleTypeName"));
    // The fee is credited to this account, so a series without one, or with one that can no longer
    // be loaded, is refused before anything is posted.
    if (series->accountId == 0 || !loadAccount(db, series->accountId))
        throw refused(QStringLiteral("The Series %1 has no income account").arg(series->name), QStringLiteral("cboSaleTypeName"));
    a.series = *series;
    // The doctor is optional, but a name that is filled in must be found.
    if (!v.doctorName.isEmpty()) {
        const std::optional<IdName> doctor = documentDoctor(db, v.voucherId, v.doctorName, v.doctor, QStringLiteral("cboDoctorName"));
        if (!doctor) throw refused(QStringLiteral("Select a Doctor from the list"), QStringLiteral("cboDoctorName"));
        a.doctorId = doctor->id;
    }
    // The payment mode picked; a reopened visit's is the account it posts to, however renamed since.
    const std::optional<AccountRef> payment = pickedOrTypedAccount(db, v.paymentMode, v.payment, v.voucherId, QStringLiteral("cboPartyName"));
    if (!payment) throw refused(QStringLiteral("Select a Payment Mode from the list"), QStringLiteral("cboPartyName"));
    // Just the id and the name are filled in; the other fields of this AccountRow keep their
    // defaults and must not be relied on.
    a.payment.accountId = payment->id;
    a.payment.name = payment->name;
    return a;
}


void checkRight(Database& db, const LoginUser& user, RightAction action) {
    if (!mayDo(db, RightArea::Sales, user.position, action))
        throw refused(QStringLiteral("You are not allowed to do this"), {});
}

struct Amounts {
    double fee = 0;
    double discount = 0;
};

// The fee and the discount in whole paise, as their boxes show them: lines of whole paise balance.
Amounts checkedAmounts(const OpdVisit& v) {
    // Both are rounded before the total is formed, so that the credit of the fee equals the two
    // debits. A fee of 500 and a discount of 50 give a credit of 500 against 450 and 50.
    Amounts a;
    a.fee = money::round(typedCharge(v.fee, QStringLiteral("Charges"), QStringLiteral("txtAmount")));
    a.discount = money::round(typedCharge(v.discount, QStringLiteral("Discount"), QStringLiteral("txtDiscount")));
    // Infinity and NaN are stopped here because later steps would not notice them. A NaN discount,
    // for one, fails the test discount > 0, and its posting line would silently be left out.
    if (!std::isfinite(a.fee)) throw refused(QStringLiteral("Enter Valid Charges"), QStringLiteral("txtAmount"));
    if (!std::isfinite(a.discount)) throw refused(QStringLiteral("Enter Valid Discount"), QStringLiteral("txtDiscount"));
    return a;
}

// Which boxes of a new visit take their numbers at the save.
struct Taken {
    // The patient's number and his ID text are separate flags, as one may be typed while the other
    // is taken.
    bool slipNo = false, opdNo = false, patientNo = false, patientIdText = false;
};

// takeNumbers covers the slip and OPD numbers, takePatientId the patient's number and ID text; the
// narrower flags ask for one box each. The values are matched to Taken by position.
Taken takenAtSave(const OpdVisit& v) {
    // A saved visit takes no new numbers, whatever its flags say: the numbers in its boxes are
    // used.
    if (v.voucherId != 0) return {};
    return {v.takeNumbers || v.takeSlipNo, v.takeNumbers || v.takeOpdNo, v.takePatientId || v.takePatientNo,
            v.takePatientId || v.takePatientIdText};
}

// The numbers and the patient a saved visit holds, so a modify that keeps them is not checked again.
struct StoredVisit {
    // Read from the consultation column of the saved voucher and written back by the rewrite.
    qint64 stockId = 0;
    qint64 vchNo = 0, opdNo = 0, patientId = 0, seriesId = 0;
    QString patientId1;
    QDate date;
};

// A typed number is the visit's own: refused when another visit of the series holds the slip
// number, or the OPD number on the same day. Run inside the save's write lock.
void requireNumbersFree(Database& db, const OpdVisit& v, const SeriesRow& series, const SavedVisit& n, const Taken& taken,
                        const std::optional<StoredVisit>& stored) {
    // The series is compared as well as the number. Slip 12 moved from one series to another is
    // checked again, since the new series may have its own slip 12.
    const bool slipKept = stored && stored->vchNo == n.vchNo && stored->seriesId == series.id;
    // The visit's own row is left out by its id, so a modify does not collide with itself.
    if (!taken.slipNo && !slipKept &&
        db.scalar(QStringLiteral("SELECT 1 FROM Voucher WHERE TransactionType = ? AND SaleTypeID = ? AND VchNo = ? AND VoucherID <> ? LIMIT 1"),
                  {kOpdKind, series.id, n.vchNo, v.voucherId})
            .isValid())
        throw refused(QStringLiteral("Vch No. %1 is already used in the series %2").arg(n.vchNo).arg(series.name), QStringLiteral("txtVchNo"));
    // OPD numbers count within one day of one series, so a change of date also calls for a new
    // check, even when the number stays.
    const bool opdKept = stored && stored->opdNo == n.opdNo && stored->seriesId == series.id && stored->date == v.date;
    if (!taken.opdNo && !opdKept &&
        db.scalar(QStringLiteral("SELECT 1 FROM Voucher WHERE TransactionType = ? AND SaleTypeID = ? AND EntryDate = ? AND %1 = ?"
                                 " AND VoucherID <> ? LIMIT 1")
                      .arg(visitCol::OpdNo),
                  {kOpdKind, series.id, v.date, n.opdNo, v.voucherId})
            .isValid())
        throw refused(QStringLiteral("OPD No. %1 is already used on %2").arg(n.opdNo).arg(typedDate(v.date)), QStringLiteral("txtOPDNo"));
}

// A patient number is one person's: a registered number goes with that patient's ID text only, and
// a new patient's ID text must not be another patient's. A number just taken is nobody's yet.
void requireOwnPatient(Database& db, qint64 patientId, const QString& patientId1, bool numberTaken) {
    const QString sameId = QStringLiteral("PatientID1 = ?");
    // The number and the ID text stand together on one registered patient: this is that patient,
    // and nothing more needs checking.
    if (!numberTaken &&
        db.scalar(QStringLiteral("SELECT 1 FROM Patient WHERE PatientID = ? AND %1 LIMIT 1").arg(sameId), {patientId, patientId1}).isValid())
        return;
    // The number is registered, but under another ID text. With number 7 registered as "P7", a
    // visit typed as 7 with "P9" is refused and told who holds 7. A number just taken skips this
    // step.
    const QVariant holder = numberTaken ? QVariant()
                                        : db.scalar(QStringLiteral("SELECT PatientID1 FROM Patient WHERE PatientID = ? ORDER BY rowid LIMIT 1"),
                                                    {patientId});
    if (holder.isValid())
        throw refused(QStringLiteral("Patient No. %1 is already used by Patient ID %2").arg(patientId).arg(holder.toString()),
                      QStringLiteral("txtPatientID1"));
    // Reached when the number has no Patient row or was just taken, so whoever already has this ID
    // text is somebody else. Without this check two patients could share one ID text.
    const QVariant other = db.scalar(QStringLiteral("SELECT PatientID FROM Patient WHERE %1 ORDER BY rowid LIMIT 1").arg(sameId), {patientId1});
    if (other.isValid())
        throw refused(QStringLiteral("Patient ID %1 is already used by Patient No. %2").arg(patientId1).arg(other.toLongLong()),
                      QStringLiteral("txtPatientID1"));
}

// The patient the visit is filed under, inside the save's write lock: a box that holds the screen's
// proposal takes a new number; typed numbers and IDs name a patient only as his own.
void resolvePatient(Database& db, const OpdVisit& v, const Taken& taken, const std::optional<StoredVisit>& stored, SavedVisit& n) {
    // Starts from what the screen holds; the steps below replace the number or the ID text where
    // needed.
    n.patientId = v.patientId;
    n.patientId1 = v.patientId1;
    // A modify that keeps the visit's patient keeps him as stored.
    if (stored && stored->patientId == n.patientId && stored->patientId1 == n.patientId1) return;
    // No ID text (a sheet's row): the ID the screen gives a number, never the first patient whose ID
    // is empty.
    const bool idFromNumber = taken.patientIdText || v.patientId1.trimmed().isEmpty();
    // A taken number replaces whatever the box holds. A typed number other than 0 falls through
    // both branches and is kept for requireOwnPatient to judge.
    if (taken.patientNo) {
        n.patientId = nextPatientId(db);
    } else if (n.patientId == 0) {
        // No number: the patient of the ID text, else a new one; no ID text either, a new patient.
        const QVariant known = idFromNumber ? QVariant()
                                            : db.scalar(QStringLiteral("SELECT PatientID FROM Patient WHERE PatientID1 = ? ORDER BY rowid LIMIT 1"),
                                                        {v.patientId1});
        // A patient found by his ID text keeps his registered number, so a returning patient is
        // not registered a second time.
        n.patientId = known.isValid() ? known.toLongLong() : nextPatientId(db);
    }
    // Must come after the number is settled, as the text is made from it: prefix "P" and number 42
    // give "P42".
    if (idFromNumber) n.patientId1 = patientIdText(patientIdPrefix(db), n.patientId);
    // A patient found by his ID text passes at the first query there, since his number and text
    // come from the same row.
    requireOwnPatient(db, n.patientId, n.patientId1, taken.patientNo);
}

// Patient's row: only for a number that has none yet (resolvePatient made sure a registered number
// is the visit's own patient).
void addPatientIfNew(Database& db, const OpdVisit& v, qint64 patientId, const QString& patientId1) {
    // A registered patient's row is left as it is: a name or address changed on a visit goes to
    // the voucher, not to Patient.
    if (db.scalar(QStringLiteral("SELECT 1 FROM Patient WHERE PatientID = ?"), {patientId}).isValid()) return;
    db.insert(QStringLiteral("Patient"),
              {{QStringLiteral("PatientID"), patientId},
               {QStringLiteral("PatientID1"), patientId1},
               {QStringLiteral("PatientName"), v.patientName},
               {QStringLiteral("FName"), v.fatherName},
               {QStringLiteral("Address"), v.address},
               {QStringLiteral("City"), v.city},
               {QStringLiteral("Mobile"), v.mobile},
               {QStringLiteral("Gender"), v.gender},
               {QStringLiteral("BGroup"), v.bloodGroup},
               {QStringLiteral("Marital"), v.marital},
               {QStringLiteral("Age"), v.age},
               {QStringLiteral("DOB"), v.dob.isValid() ? QVariant(v.dob) : QVariant()},
               {QStringLiteral("EntryDate"), v.date},
               {QStringLiteral("TransactionType"), kOpdKind}});
}

// Builds the document in memory and writes nothing. The numbers and the patient in n must be
// settled before the call, because the header and the narration carry them.
VoucherDocument visitDocument(const OpdVisit& v, const VisitAccounts& acc, const Amounts& amt, const SavedVisit& n,
                              qint64 stockId, const LoginUser& user) {
    VoucherDocument doc;
    doc.header.kind = kOpdKind;
    doc.header.vchNo = n.vchNo;
    doc.header.entryDate = v.date;
    doc.header.user = user;
    // Rounded once more because a difference of two rounded doubles may be slightly off: 0.3 - 0.1
    // gives 0.19999999999999998, which becomes 0.2 again.
    const double total = money::round(amt.fee - amt.discount);
    // A reference into the document, so the additional fields pushed further down also land in the
    // header.
    ColumnValues& x = doc.header.extra;
    // Without a next visit date the visit's own date is stored as DueDate, and loadOpdVisit then
    // gives that date back as the next visit.
    x = {{QStringLiteral("DueDate"), v.nextVisitDate.isValid() ? v.nextVisitDate : v.date},
         {visitCol::OpdNo, n.opdNo},
         {QStringLiteral("SaleTypeID"), acc.series.id},
         {QStringLiteral("SaleTypeName"), acc.series.name},
         {patientCol::Title, v.title},
         {QStringLiteral("PatientName"), v.patientName},
         {patientCol::GuardianTitle, v.guardianTitle},
         {QStringLiteral("FatherName"), v.fatherName},
         {QStringLiteral("address"), v.address},
         {QStringLiteral("city"), v.city},
         {QStringLiteral("ContactNo1"), v.mobile},
         {QStringLiteral("Age"), v.age},
         {QStringLiteral("Year"), v.ageUnit},
         {QStringLiteral("Gender"), v.gender},
         {QStringLiteral("MaritalStatus"), v.marital},
         {patientCol::Id, n.patientId},
         {patientCol::IdText, n.patientId1},
         {QStringLiteral("DoctorID"), acc.doctorId},
         {visitCol::Consultation, stockId},
         {QStringLiteral("DoctorName"), v.doctorName},
         {QStringLiteral("PatientType"), v.patientType},
         {visitCol::RefBy, v.refBy},
         {visitCol::Remarks, v.remarks},
         {QStringLiteral("DOB"), v.dob.isValid() ? QVariant(v.dob) : QVariant()},
         {QStringLiteral("BasicAmount"), amt.fee},
         {QStringLiteral("MarginDiscount"), amt.discount},
         {QStringLiteral("TotalAmount"), total},
         {QStringLiteral("AccountID"), acc.payment.accountId},
         {QStringLiteral("AccountName"), acc.payment.name},
         {QStringLiteral("BloodGroup"), v.bloodGroup},
         {visitCol::Photo, v.photo},
         {patientCol::BloodPressure, v.bloodPressure},
         {visitCol::Pulse, v.pulse},
         {visitCol::Temperature, v.temperature},
         {visitCol::Weight, v.weight},
         {visitCol::Oxygen, v.oxygen},
         {visitCol::Department, v.department}};
    // All ten columns are given a value, an empty text where the list is shorter, so the row does
    // not depend on how many fields the screen sent.
    for (int i = 0; i < 10; ++i)
        x.push_back({voucherColumns::additional(i), i < v.additional.size() ? v.additional.at(i) : QString()});

    const QString narration = opdNarration(v.patientName, n.vchNo);
    // The series' account is credited with the full fee, before discount. The discount gets its
    // own debit below and is not netted off here.
    doc.lines.push_back(PostingLine::credit(acc.series.accountId, amt.fee).withNarration(narration).withOtherSide(v.patientName));
    doc.lines.push_back(PostingLine::debit(acc.payment.accountId, total).withNarration(narration).withOtherSide(v.patientName));
    // Without a discount the total equals the fee, and the two lines above already balance.
    if (amt.discount > 0)
        doc.lines.push_back(PostingLine::debit(kDiscountAccount, amt.discount).withNarration(narration).withOtherSide(v.patientName));
    return doc;
}

// The row shared by saving, deleting and printing. Its amount is the fee before discount, not the
// total that was posted.
TimeLineEntry activity(qint64 voucherId, const QDate& date, const QString& action, qint64 vchNo, const QString& name, double fee) {
    return {.voucherId = voucherId,
            .entryDate = date,
            .kind = QStringLiteral("OPD"),
            .action = action,
            .number = QString::number(vchNo),
            .description = name + QLatin1Char(','),
            .amount = fee};
}

} // namespace

// Slip 12 ends the text with ",Slip No.: 12". The same text goes on each posting line of the
// visit.
QString opdNarration(const QString& patientName, qint64 vchNo) {
    return QStringLiteral("Pt. Name : %1,Slip No.: %2").arg(patientName).arg(vchNo);
}

// With no Options row the prefix is empty, and patientIdText then gives the bare number.
QString patientIdPrefix(Database& db) {
    return db.scalar(QStringLiteral("SELECT OT9 FROM Options LIMIT 1")).toString();
}

QString patientIdText(const QString& prefix, qint64 patientId) { return prefix + QString::number(patientId); }

NumberRule opdSlipNumbering(qint64 seriesId) { return {kOpdKind, seriesId}; }
// Adds the day and the OPD number's column to the rule. The scope, one series on one day, is the
// same that requireNumbersFree tests for typed numbers.
NumberRule opdNoNumbering(const QDate& date, qint64 seriesId) { return {kOpdKind, seriesId, date, visitCol::OpdNo}; }

namespace {
// The series a box names (the one spelt so, else the one of the name); 0, which no visit keeps, for none.
qint64 seriesNamed(Database& db, const RowPick& series) {
    const std::optional<SeriesRow> s = shownSeries(db, series, QStringLiteral("cboSaleTypeName"));
    return s ? s->id : 0;
}
} // namespace

// Proposes a number for the box. The save does not rely on it when the number is to be taken: it
// calls takeNumber with the same rule for the series it looked up.
qint64 nextOpdSlipNo(Database& db, const RowPick& series) { return proposedNumber(db, opdSlipNumbering(seriesNamed(db, series))); }
qint64 nextOpdNo(Database& db, const QDate& date, const RowPick& series) {
    return proposedNumber(db, opdNoNumbering(date, seriesNamed(db, series)));
}

qint64 nextPatientId(Database& db) {
    // One above the highest number, so 42 after 41, and 1 while Patient is empty. Nothing is
    // reserved: the same number comes back until a row with it is inserted, which is why the save
    // asks for it inside its transaction.
    return db.scalar(QStringLiteral("SELECT IFNULL(MAX(PatientID), 0) + 1 FROM Patient")).toLongLong();
}

// Throws at the first entry that fails and writes nothing. Imported visits skip the tests for
// empty boxes, but their name length, amounts, series, doctor and payment mode are still checked.
OpdVisitIds checkOpdVisit(Database& db, const OpdVisit& v) {
    if (!v.imported) {
        if (v.patientName.isEmpty()) throw refused(QStringLiteral("Fill Up PatientName"), QStringLiteral("txtPatientName"));
        if (v.fee.isEmpty()) throw refused(QStringLiteral("Fill Up Charges"), QStringLiteral("txtAmount"));
        // Boxes whose number is taken at the save may be empty or outdated, so their contents are
        // not looked at.
        const Taken taken = takenAtSave(v);
        if (!taken.opdNo && typedOpdNo(v.opdNo) == 0) throw refused(QStringLiteral("Enter OPD No."), QStringLiteral("txtOPDNo"));
        if (!taken.slipNo && typedSlipNo(v.vchNo) == 0) throw refused(QStringLiteral("Enter OPD No."), QStringLiteral("txtVchNo"));
        if (!taken.patientIdText && v.patientId1.trimmed().isEmpty())
            throw refused(QStringLiteral("Enter Patient ID"), QStringLiteral("txtPatientID1"));
    }
    checkLength(v.patientName, QStringLiteral("Patient Name"), QStringLiteral("txtPatientName"));
    // Called for its refusals; the amounts are dropped here and worked out again by the save.
    checkedAmounts(v);
    const VisitAccounts a = lookUp(db, v);
    // Matched to the fields of OpdVisitIds by position.
    return {a.series.id, a.series.accountId, a.series.accountName, a.doctorId, a.payment.accountId};
}

// Adds a visit when voucherId is 0 and rewrites the saved one otherwise. The result gives the
// numbers really used, which may differ from those the screen proposed, and the held row for the
// next save.
SavedVisit saveOpdVisit(Database& db, const OpdVisit& v, const LoginUser& user) {
    const bool isNew = v.voucherId == 0;
    checkRight(db, user, isNew ? RightAction::Add : RightAction::Modify);
    // Done before the transaction opens, so an entry that is plainly wrong is refused without
    // taking the write lock.
    checkOpdVisit(db, v);
    const Amounts amt = checkedAmounts(v);

    Transaction t(db);
    // Comes before the other steps, so that a visit that no longer matches the loaded one takes no
    // numbers and adds no patient.
    if (!isNew) requireHeldVoucher(db, heldOr(v.voucherId, v.held), RowUse::Save);
    // Looked up again inside the write lock, as they stand now.
    const VisitAccounts acc = lookUp(db, v);
    SavedVisit n;
    std::optional<StoredVisit> stored;
    if (!isNew) {
        // The transaction type is part of the condition, so the id of another kind of voucher is
        // refused and not rewritten as a visit.
        Recordset old = db.query(QStringLiteral("SELECT %1, VchNo, %2, SaleTypeID, EntryDate, %3, %4 FROM Voucher"
                                                " WHERE VoucherID = ? AND TransactionType = ?")
                                     .arg(visitCol::Consultation, visitCol::OpdNo, patientCol::Id, patientCol::IdText),
                                 {v.voucherId, kOpdKind});
        if (!old.next()) throw refused(QStringLiteral("This visit no longer exists"), {});
        // A consultation's link is kept whatever the screen held.
        stored = StoredVisit{old.integer(visitCol::Consultation), old.integer(QStringLiteral("VchNo")), old.integer(visitCol::OpdNo),
                             old.integer(patientCol::Id), old.integer(QStringLiteral("SaleTypeID")), old.text(patientCol::IdText),
                             old.date(QStringLiteral("EntryDate"))};
    }
    const qint64 stockId = stored ? stored->stockId : 0;
    const Taken taken = takenAtSave(v);
    // Numbers are taken inside the transaction, so they are settled together with the voucher that
    // uses them.
    n.vchNo = taken.slipNo ? takeNumber(db, opdSlipNumbering(acc.series.id)) : typedSlipNo(v.vchNo);
    n.opdNo = taken.opdNo ? takeNumber(db, opdNoNumbering(v.date, acc.series.id)) : typedOpdNo(v.opdNo);
    // Must follow the two lines above, as it compares the final numbers. Those just taken are
    // skipped through their flags.
    requireNumbersFree(db, v, acc.series, n, taken, stored);
    resolvePatient(db, v, taken, stored, n);

    // Built last, when the slip number, OPD number and patient are all final.
    const VoucherDocument doc = visitDocument(v, acc, amt, n, stockId, user);
    // Handed to the posting call below, which gives it the voucher's id. It refers to local
    // variables, so it must not be kept beyond this save.
    auto own = [&](Database& d, qint64 voucherId) {
        addPatientIfNew(d, v, n.patientId, n.patientId1);
        // An imported visit adds its patient like any other but writes no activity row.
        if (!v.imported)
            GetAddTimeLine(d, activity(voucherId, v.date, isNew ? TimeLineAction::New : TimeLineAction::Modify, n.vchNo,
                                       v.patientName, amt.fee));
    };
    // Both branches leave the visit as now held in n.held; the caller needs it for a later rewrite
    // or delete.
    if (isNew) {
        n.voucherId = postVoucher(db, doc, own, &n.held);
    } else {
        n.voucherId = v.voucherId;
        n.held = rewriteVoucher(db, heldOr(v.voucherId, v.held), doc, own);
    }
    t.commit();
    return n;
}

// The voucher is found by the held row's id. What the screen shows is used for the activity row
// alone.
void deleteOpdVisit(Database& db, const HeldRow& voucher, const OpdVisit& shown, const LoginUser& user) {
    checkRight(db, user, RightAction::Delete);
    const qint64 voucherId = voucher.id;
    Transaction t(db);
    // The comparison with the loaded row is made here when the caller has loaded one; the check of
    // id and kind below is made in either case.
    if (voucher.loaded) requireHeldVoucher(db, voucher, RowUse::Delete);
    if (!db.scalar(QStringLiteral("SELECT 1 FROM Voucher WHERE VoucherID = ? AND TransactionType = ?"), {voucherId, kOpdKind}).isValid())
        throw refused(QStringLiteral("This visit no longer exists"), {});
    // Number, name and fee are those on the screen, not read back from the voucher.
    const TimeLineEntry row = activity(voucherId, shown.date, TimeLineAction::Delete, wholeValue(shown.vchNo), shown.patientName,
                                       money::round(Val(shown.fee)));
    // The activity row is written from within the delete, so both belong to one transaction.
    deleteVoucher(db, voucher, [&](Database& d, qint64) { GetAddTimeLine(d, row); });
    t.commit();
}

// Needs the print right. The check that the visit may be printed and the activity row share a
// transaction, so the row is written for the visit just checked.
void logOpdPrint(Database& db, const HeldRow& visit, const OpdVisit& shown, const LoginUser& user) {
    checkRight(db, user, RightAction::Print);
    Transaction t(db);
    requirePrintable(db, kVoucherRows, visit);
    GetAddTimeLine(db, activity(visit.id, shown.date, TimeLineAction::Print, wholeValue(shown.vchNo), shown.patientName,
                                money::round(Val(shown.fee))));
    t.commit();
}

std::optional<OpdVisit> loadOpdVisit(Database& db, qint64 voucherId) {
    Recordset rs = documentVoucher(db, voucherId, kOpdKind);
    if (!rs.next()) return std::nullopt;
    auto s = [&](const char* c) { return rs.text(QLatin1String(c)); };
    // Amounts are shown rounded the way checkedAmounts rounds them, so saving an untouched visit
    // again gives the same fee and discount.
    auto plain = [](double d) { return numberText(money::round(d)); };
    OpdVisit v;
    v.voucherId = voucherId;
    // Taken from the same record as the fields below, so the held row and the shown values
    // describe the same state of the visit.
    v.held = heldFrom(rs, kVoucherRows);
    v.date = rs.date(QStringLiteral("EntryDate"));
    v.nextVisitDate = rs.date(QStringLiteral("DueDate"));
    v.dob = rs.date(QStringLiteral("DOB"));
    v.vchNo = QString::number(rs.integer(QStringLiteral("VchNo")));
    v.opdNo = QString::number(rs.integer(visitCol::OpdNo));
    v.patientId = rs.integer(patientCol::Id);
    v.patientId1 = rs.text(patientCol::IdText);
    // The id goes with the name as it was saved, so the series can be found by more than its
    // spelling.
    v.series = {rs.integer(QStringLiteral("SaleTypeID")), s("SaleTypeName")};
    v.doctorName = s("DoctorName");
    v.paymentMode = s("AccountName");
    v.title = rs.text(patientCol::Title);
    v.patientName = s("PatientName");
    v.guardianTitle = rs.text(patientCol::GuardianTitle);
    v.fatherName = s("FatherName");
    v.address = s("address");
    v.city = s("city");
    v.mobile = s("ContactNo1");
    v.age = s("Age");
    v.ageUnit = s("Year");
    v.gender = s("Gender");
    v.marital = s("MaritalStatus");
    v.patientType = s("PatientType");
    v.refBy = rs.text(visitCol::RefBy);
    v.remarks = rs.text(visitCol::Remarks);
    v.bloodGroup = s("BloodGroup");
    v.photo = rs.text(visitCol::Photo);
    v.bloodPressure = rs.text(patientCol::BloodPressure);
    v.pulse = rs.text(visitCol::Pulse);
    v.temperature = rs.text(visitCol::Temperature);
    v.weight = rs.text(visitCol::Weight);
    v.oxygen = rs.text(visitCol::Oxygen);
    v.department = rs.text(visitCol::Department);
    // The ids belong to the doctor and payment names read above. lookUp passes both on, which lets
    // a reopened visit keep its payment account after a rename.
    v.doctor.id = rs.integer(QStringLiteral("DoctorID"));
    v.payment.id = rs.integer(QStringLiteral("AccountID"));
    v.stockId = rs.integer(visitCol::Consultation);
    v.fee = plain(rs.number(QStringLiteral("BasicAmount")));
    v.discount = plain(rs.number(QStringLiteral("MarginDiscount")));
    // The list always comes back with ten entries, empty ones included, in the order visitDocument
    // writes them.
    for (int i = 0; i < 10; ++i) v.additional << rs.text(voucherColumns::additional(i));
    return v;
}

std::optional<QDate> opdDefaultVisitDate(Database& db, const QDate& today) {
    // The shared rule for entry dates goes first; what follows runs when it gives no date.
    if (const auto d = defaultEntryDate(db, {kOpdKind}, today)) return d;
    // Nothing came: either no default is chosen, or the latest date could not be read.
    try {
        // With either of these two choices the user wants a date filled in, so today stands in for
        // a latest date that was not found. Other choices give no date.
        const QString choice = db.scalar(QStringLiteral("SELECT OT15 FROM Options ORDER BY rowid LIMIT 1")).toString();
        if (choice == QLatin1String("Show Max Date") || choice == QLatin1String("Show Last Voucher Date")) return today;
    } catch (const DbError&) {
        // A failed read of the option is logged and not passed on: the caller gets no default
        // date, and the visit can still be entered.
        logCaught(QStringLiteral("the visit's default date"));
    }
    return std::nullopt;
}

} // namespace vantrel
