/*
 * Saves, loads, browses and deletes patient admissions, each held as an Account row in the patient
 * group, normally tied to an admission voucher, with attachments in Barcode. A save resolves the
 * picked masters, writes the account, then posts or rewrites the voucher; a callback stores the
 * voucher's id on the account. Account, voucher and attachments change inside one transaction, so
 * a thrown refusal leaves before the commit. A patient carried over from an earlier year has no
 * admission voucher here, and saving and deleting treat him separately.
 */
#include "ipd/Admission.h"

#include "accounts/AccountMaster.h"
#include "books/CarriedAccounts.h"
#include "books/CopiedNames.h"
#include "books/MasterChecks.h"
#include "books/Posting.h"
#include "books/RowLinks.h"
#include "clinic/ServiceHeads.h"
#include "clinic/Wards.h"
#include "common/VoucherColumns.h"
#include "platform/Dates.h"
#include "platform/Money.h"
#include "platform/Numbers.h"
#include "users/DatePickers.h"
#include "users/Rights.h"

namespace vantrel {

namespace admissionCol = voucherColumns::admission;
namespace admissionPatientCol = voucherColumns::admittedPatient;

namespace {

// The admission's own rights, asked by its actions as its buttons show them.
void requireAdmissionRight(Database& db, const LoginUser& user, RightAction action, const char* what) {
    // The right is looked up by the user's position in the Customer area. A refusal is thrown, so
    // returning normally means the action may go on.
    if (!mayDo(db, RightArea::Customer, user.position, action))
        throw PostingRefused(QStringLiteral("You have no right to %1 admissions").arg(QLatin1String(what)));
}

// The masters as found in the database, which may differ from the names typed. An id left unset
// means that no row stands behind the name, either because no one was named or because the row was
// deleted since.
struct Resolved {
    QVariant doctorId, doctorName, wardId, wardName, bedId, bedName, payeeId, payeeName, serviceId, serviceName;
    qint64 incomeAccount = 0;
    QString groupName;
};

// Blank text and the NotApplicable text both count as naming nobody; trimming both sides keeps
// padding from mattering.
bool namesNoOne(const QString& text) { return text.trimmed().isEmpty() || text.trimmed() == NotApplicable.trimmed(); }

// The negated form also refuses NaN, for which every ordered comparison is false; a plain "greater
// than" test would let it through. Large negative values are caught by the absolute value.
void checkAmount(double value, const QString& focus) {
    if (!(qAbs(value) <= kLargestAmount))
        throw PostingRefused(QStringLiteral("Amount too large: %1").arg(value, 0, 'g', 15), focus);
}

// Checks the entry and looks up its masters without writing anything. The first problem found is
// thrown, usually with the name of the box to focus, so the order of the checks is the order in
// which the user meets them.
Resolved resolve(Database& db, const AdmissionEntry& e) {
    if (e.name.isEmpty()) throw PostingRefused(QStringLiteral("Enter Patitent Name"), QStringLiteral("txtName"));
    if (e.doctor.name.trimmed().isEmpty()) throw PostingRefused(QStringLiteral("Select Doctor Name"), QStringLiteral("cboDoctorName"));
    if (e.ward.name.trimmed().isEmpty()) throw PostingRefused(QStringLiteral("Select Ward No."), QStringLiteral("cboWardName"));
    if (e.bed.name.trimmed().isEmpty()) throw PostingRefused(QStringLiteral("Select Bed No."), QStringLiteral("cboBedName"));
    if (e.package.name.trimmed().isEmpty()) throw PostingRefused(QStringLiteral("Select Pacakge"));

    if (!e.date.isValid()) throw PostingRefused(QStringLiteral("Date not valid!!!"), QStringLiteral("txtDate"));
    // An admission keeps the date it was saved with: a patient carried in bed from last year has his.
    const bool keptDate = e.accountId > 0 && db.scalar(QStringLiteral("SELECT 1 FROM Account WHERE AccountID = ? AND substr(%1, 1, 10) = ?")
                                                           .arg(admissionPatientCol::AdmitDate),
                                                       {e.accountId, e.date.toString(Qt::ISODate)})
                                                 .isValid();
    // Both ends of the year are included, and an invalid bound is not enforced. For a year from 1
    // April to 31 March, an admission on 31 March passes, while one on the following 1 April is
    // refused unless the account already holds that date.
    if (const auto year = financialYearBounds(db); year && !keptDate) {
        if ((year->start.isValid() && e.date < year->start) || (year->end.isValid() && e.date > year->end))
            throw PostingRefused(QStringLiteral("Date %1 is outside the financial year").arg(typedDate(e.date)),
                                 QStringLiteral("txtDate"));
    }
    checkAmount(e.amount, QStringLiteral("txtAmount"));
    checkAmount(e.discountAmount, QStringLiteral("txtDicsountAmt"));
    checkAmount(e.net, QStringLiteral("txtNetAmt"));
    checkAmount(e.advance, QStringLiteral("txtAdvance"));
    checkAmount(e.balance, QStringLiteral("txtBalAmt"));

    Resolved r;
    // What a modify's account holds: each master by its id and the name it stored; a link a master's
    // delete released since (the patient discharged) holds the name alone.
    RowPick savedDoctor, savedPayee, savedPackage;
    if (e.accountId > 0) {
        Recordset s = db.query(QStringLiteral("SELECT IFNULL(DoctorID, 0), DoctorName, IFNULL(PayeeID, 0), PayeeName, IFNULL(ServiceID, 0),"
                                              " ServiceName FROM Account WHERE AccountID = ?"),
                               {e.accountId});
        // For a new admission, or when no row is found, the saved picks keep their default values.
        if (s.next()) {
            savedDoctor = {s.integer(0), s.text(1)};
            savedPayee = {s.integer(2), s.text(3)};
            savedPackage = {s.integer(4), s.text(5)};
        }
    }
    // A modify keeps a master the admission holds by its id, however renamed since: the desk changed
    // nothing (books/MasterChecks.h keptPick). Any other pick is checked as picked.
    const auto kept = [&](const RowPick& pick, const RowPick& saved, const NameLookup& where) {
        // The saved id is paired with the name now on the screen, not with the stored one, so a
        // rename since the save does not count as a different pick.
        return keptPick(db, where, pick, {RowPick{saved.id, pick.name}});
    };
    // A master deleted since and left as loaded keeps the name stored, with no row (keptReleased).
    if (keptReleased(e.doctor, savedDoctor)) {
        // doctorId stays unset here: the name is kept for display and printing, but there is no
        // longer a row to point at.
        r.doctorName = savedDoctor.name;
    } else if (!namesNoOne(e.doctor.name)) {
        // The doctor and the treating staff as accounts of any group.
        const auto d = pickedRow(db, accountNames(), kept(e.doctor, savedDoctor, accountNames()), {QStringLiteral("doctor"), QStringLiteral("doctors")},
                                 QStringLiteral("cboDoctorName"));
        if (!d) throw PostingRefused(QStringLiteral("Doctor not found: %1").arg(e.doctor.name), QStringLiteral("cboDoctorName"));
        r.doctorId = d->key;
        r.doctorName = d->name;
    }
    // Blank is acceptable for the treating staff and leaves the payee unset. A blank doctor was
    // already refused above, though the NotApplicable text gets past that check and leaves the
    // doctor unset in the same way.
    if (keptReleased(e.treatmentBy, savedPayee)) {
        r.payeeName = savedPayee.name;
    } else if (!namesNoOne(e.treatmentBy.name)) {
        const auto p = pickedRow(db, accountNames(), kept(e.treatmentBy, savedPayee, accountNames()), accountRows(), QStringLiteral("cboTreatmentBy"));
        if (!p) throw PostingRefused(QStringLiteral("Treatment By not found: %1").arg(e.treatmentBy.name), QStringLiteral("cboTreatmentBy"));
        r.payeeId = p->key;
        r.payeeName = p->name;
    }
    // Ward and bed have no path for a released link, so both must be found at every save,
    // including a modify that did not touch them.
    const auto ward = pickedWard(db, e.ward, QStringLiteral("cboWardName"));
    if (!ward) throw PostingRefused(QStringLiteral("Ward No. not found: %1").arg(e.ward.name), QStringLiteral("cboWardName"));
    r.wardId = ward->id;
    r.wardName = ward->name;
    const auto bed = pickedBed(db, e.bed, QStringLiteral("cboBedName"));
    if (!bed) throw PostingRefused(QStringLiteral("Bed No. not found: %1").arg(e.bed.name), QStringLiteral("cboBedName"));
    r.bedId = bed->id;
    r.bedName = bed->name;
    // A package deleted since keeps posting where its admission voucher posts: the head is gone.
    bool posted = true;
    if (keptReleased(e.package, savedPackage)) {
        r.serviceName = savedPackage.name;
        // The package row can no longer name its income account, so the account is taken from what
        // this admission already has stored. posted records whether one was found.
        const std::optional<qint64> stored = storedIncomeAccount(db, HeadLineOf::AdmissionPackage, e.accountId);
        posted = stored.has_value();
        r.incomeAccount = stored.value_or(0);
    } else {
        const auto service = pickedServiceHead(db, kept(e.package, savedPackage, serviceHeadNames()), QStringLiteral("cboPackageName"));
        if (!service) throw PostingRefused(QStringLiteral("Package not found: %1").arg(e.package.name), QStringLiteral("cboPackageName"));
        r.serviceId = service->id;
        r.serviceName = service->name;
        r.incomeAccount = service->accountId;
    }
    // An income account is needed only when there is a net amount to credit. With a net of 0 and
    // an advance of 500, voucherOf() makes no income line, so a package without an account is
    // accepted.
    if (posted && money::round(e.net) > 0 &&
        (r.incomeAccount <= 0 ||
         !db.scalar(QStringLiteral("SELECT 1 FROM Account WHERE AccountID = ?"), {r.incomeAccount}).isValid()))
        throw PostingRefused(QStringLiteral("Package %1 has no income account").arg(r.serviceName.toString()), QStringLiteral("cboPackageName"));
    // The group's name is copied onto the account beside its id; if the group row is not found the
    // copy is empty.
    r.groupName = db.scalar(QStringLiteral("SELECT AccountsGroupName FROM AccountsGroup WHERE AccountsGroupID = ?"),
                            {kPatientGroup}).toString();
    return r;
}

// One list serves both the insert and the update, so a column added here reaches both. AccountID
// is left out on purpose: the insert puts it in front and the update uses it in its WHERE clause.
// RegdNo is stored as a number, while the text as typed survives inside AccountName.
ColumnValues accountColumns(const AdmissionEntry& e, const Resolved& r, const QString& accountName, const QString& status) {
    return {{QStringLiteral("AccountName"), accountName},
            {QStringLiteral("PrintName"), e.name},
            {QStringLiteral("RegdNo"), Val(e.regdNoText)},
            {admissionPatientCol::AdmitDate, isoDate(e.date)},
            {admissionPatientCol::AdmitTime, e.time},
            {QStringLiteral("address"), e.address},
            {admissionPatientCol::Mother, e.mother},
            {admissionPatientCol::Father, e.father},
            {QStringLiteral("city"), e.city},
            {QStringLiteral("State"), e.state},
            {QStringLiteral("mobile"), e.mobile},
            {admissionPatientCol::MaritalStatus, e.marital},
            {admissionPatientCol::RefBy, e.refBy},
            {admissionPatientCol::BloodGroup, e.bloodGroup},
            {admissionPatientCol::BloodPressure, e.bp},
            {admissionPatientCol::AdharCardNo, e.adharCardNo},
            {admissionPatientCol::CardNo, e.cardNo},
            {admissionPatientCol::Gender, e.gender},
            {admissionPatientCol::Age, e.age},
            {admissionPatientCol::Weight, e.weight},
            {QStringLiteral("AccountsGroupID"), kPatientGroup},
            {QStringLiteral("AccountsGroupName"), r.groupName},
            {QStringLiteral("DoctorID"), r.doctorId},
            {QStringLiteral("DoctorName"), r.doctorName},
            {QStringLiteral("WardID"), r.wardId},
            {QStringLiteral("WardName"), r.wardName},
            {QStringLiteral("BedID"), r.bedId},
            {QStringLiteral("BedName"), r.bedName},
            {QStringLiteral("PayeeID"), r.payeeId},
            {QStringLiteral("PayeeName"), r.payeeName},
            {QStringLiteral("ServiceID"), r.serviceId},
            {QStringLiteral("ServiceName"), r.serviceName},
            {admissionPatientCol::Amount, e.amount},
            {admissionPatientCol::DiscountPercent, e.discountPercent},
            {admissionPatientCol::DiscountAmount, e.discountAmount},
            {admissionPatientCol::Net, e.net},
            {admissionPatientCol::Advance, e.advance},
            {admissionPatientCol::Balance, e.balance},
            {admissionPatientCol::Notes, e.notes},
            {QStringLiteral("Status"), status}};
}

// Builds the voucher in memory and writes nothing. With a net of 1000 and an advance of 300, the
// patient is debited 1000 against the income account and credited 300 against cash, which leaves
// him owing 700.
VoucherDocument voucherOf(const AdmissionEntry& e, const Resolved& r, qint64 accountId, const QString& accountName,
                          const LoginUser& user) {
    VoucherDocument doc;
    doc.header = {AdmissionKind, leadingWhole(e.regdNoText, QStringLiteral("Patient ID"), QStringLiteral("txtPatientRegdNo")), e.date,
                  e.notes, user, {}};
    // x is a reference into the document's header, so the columns appended further down land in
    // the voucher itself.
    ColumnValues& x = doc.header.extra;
    // The party and the account are both the patient. The functions that look up an admission
    // voucher rely on PartyID holding this account id.
    x = {{QStringLiteral("SubType"), QStringLiteral("Target")},
         {admissionCol::RegdNo, e.regdNoText},
         {QStringLiteral("TotalAmount"), e.net},
         {QStringLiteral("PartyID"), accountId},
         {QStringLiteral("PartyName"), accountName},
         {QStringLiteral("AccountID"), accountId},
         {QStringLiteral("AccountName"), accountName},
         {QStringLiteral("ItemId"), r.serviceId},
         {QStringLiteral("ItemName"), r.serviceName},
         {QStringLiteral("Qty"), 1},
         {admissionCol::Amount, e.amount},
         {admissionCol::DiscountPercent, e.discountPercent},
         {admissionCol::DiscountAmount, e.discountAmount},
         {admissionCol::Net, e.net},
         {admissionCol::Advance, e.advance},
         {admissionCol::Balance, e.balance},
         {admissionCol::Photo, e.photo}};
    // All ten additional columns are written each time. A shorter list is filled up with empty
    // text, which also prevents reading past its end.
    for (int i = 0; i < 10; ++i)
        x.emplace_back(voucherColumns::additional(i), i < e.additional.size() ? e.additional[i] : QString());

    const QString deposit = QStringLiteral("By Advance Deposit");
    // Debit and credit are added as a pair with the same amount, so the voucher balances whichever
    // of the two blocks runs.
    if (money::round(e.net) > 0) {
        doc.lines.push_back(PostingLine::debit(accountId, e.net)
                                .withNarration(r.serviceName.toString() + QLatin1Char(',') + r.payeeName.toString())
                                .withOtherSide(accountName));
        doc.lines.push_back(PostingLine::credit(r.incomeAccount, e.net)
                                .withNarration(QStringLiteral("Adm. No. ") + e.regdNoText + QLatin1Char(',') + e.name)
                                .withOtherSide(accountName));
    }
    // Independent of the net amount: a deposit can be posted even when nothing is charged yet.
    if (money::round(e.advance) > 0) {
        doc.lines.push_back(PostingLine::credit(accountId, e.advance).withNarration(deposit).withOtherSide(accountName));
        doc.lines.push_back(PostingLine::debit(kCashAccount, e.advance).withNarration(deposit).withOtherSide(accountName));
    }
    return doc;
}

// Replaces the whole set, so an attachment whose title was cleared disappears: its old row is
// deleted and no new one is written. The OT2 condition confines the delete to admission rows with
// this ItemID. Deleting before inserting means the caller's transaction must cover both.
void writeAttachments(Database& db, qint64 accountId, const std::vector<AdmissionAttachment>& rows) {
    db.exec(QStringLiteral("DELETE FROM Barcode WHERE ItemID = ? AND OT2 = ?"), {accountId, AdmissionKind});
    for (const AdmissionAttachment& a : rows) {
        if (a.title.isEmpty()) continue;
        db.insert(QStringLiteral("Barcode"), {{QStringLiteral("ItemID"), accountId},
                                              {QStringLiteral("OT1"), a.title},
                                              {QStringLiteral("ON1"), a.row},
                                              {QStringLiteral("OM1"), a.path},
                                              {QStringLiteral("OT2"), AdmissionKind}});
    }
}

// The voucher must be this patient's admission: a carried-over account may name a voucher of
// another kind (or none) in the new year's database.
bool hasAdmissionVoucher(Database& db, qint64 accountId) {
    // Asks whether the patient has an admission voucher at all, whatever its id, which is how a
    // save tells a carried patient from one with a wrong voucher id.
    return db.scalar(QStringLiteral("SELECT 1 FROM Voucher WHERE TransactionType = ? AND PartyID = ? LIMIT 1"), {AdmissionKind, accountId}).isValid();
}

// Id, kind and patient must all match. An id of 0 or one belonging to another document simply
// gives false.
bool isOwnAdmissionVoucher(Database& db, qint64 accountId, qint64 voucherId) {
    return db.scalar(QStringLiteral("SELECT 1 FROM Voucher WHERE VoucherID = ? AND TransactionType = ? AND PartyID = ?"),
                     {voucherId, AdmissionKind, accountId})
        .isValid();
}

} // namespace

// Looks at the highest number in the patient group, so gaps are not filled: with 1, 2 and 5 in
// use, the next number follows 5. The result is a proposal until a save takes a number inside its
// transaction.
qint64 nextRegdNo(Database& db) {
    return numberAfter(db.scalar(QStringLiteral("SELECT MAX(RegdNo) FROM Account WHERE AccountsGroupID = ?"), {kPatientGroup}),
                       QStringLiteral("Account"), QStringLiteral("RegdNo"));
}

// Compares numbers, not text, and looks across all account groups, unlike nextRegdNo(), which
// reads the patient group alone.
bool regdNoTaken(Database& db, double regdNo) {
    return db.scalar(QStringLiteral("SELECT 1 FROM Account WHERE RegdNo = ? LIMIT 1"), {regdNo}).isValid();
}

// "007" and "Name" give "007 - Name". loadAdmission() splits on this same separator to recover the
// number, so the two must be changed together.
QString admissionAccountName(const QString& regdNoText, const QString& name) { return regdNoText + QStringLiteral(" - ") + name; }

// Handles both a new admission and a modify, told apart by whether accountId is positive. The
// returned ids carry the number actually used and the held rows, which the caller needs for its
// next save.
AdmissionIds saveAdmission(Database& db, const AdmissionEntry& typed, const LoginUser& user) {
    const bool isNew = typed.accountId <= 0;
    if (isNew) requireAdmissionRight(db, user, RightAction::Add, "add");
    else requireAdmissionRight(db, user, RightAction::Modify, "change");
    // Opened before resolve(), so the masters are checked and the rows written within the same
    // transaction. Anything thrown from here on skips the commit.
    Transaction t(db);
    const Resolved r = resolve(db, typed);

    // Under the write lock, so that two desks never register one number twice.
    AdmissionEntry e = typed;
    // The automatic number replaces the text in a copy, since the caller's entry is const. A
    // number the user typed is tested instead, and a clash stops the save.
    if (isNew && e.takeRegdNo) e.regdNoText = QString::number(nextRegdNo(db));
    else if (isNew && regdNoTaken(db, Val(e.regdNoText)))
        throw Refused(QStringLiteral("Patient ID Already Exits"), {}, Refused::Critical, QStringLiteral("txtPatientRegdNo"));
    // Must come after the number is settled, because the number is part of the name.
    const QString accountName = admissionAccountName(e.regdNoText, e.name);
    AdmissionIds ids{e.accountId, e.voucherId, e.regdNoText};
    bool carried = false;
    if (isNew) {
        // The account goes in before the voucher, as the voucher's lines and party columns need
        // its id.
        ids.accountId = db.nextNumber(QStringLiteral("Account"), QStringLiteral("AccountID"));
        ColumnValues cols = accountColumns(e, r, accountName, QStringLiteral("Active"));
        cols.emplace(cols.begin(), QStringLiteral("AccountID"), ids.accountId);
        db.insert(QStringLiteral("Account"), cols);
    } else {
        // The account and the voucher the screen loaded, not another patient's given their ids since.
        const HeldRow heldVoucher = heldOr(ids.voucherId, e.heldVoucher);
        if (heldVoucher.loaded) requireHeldVoucher(db, heldVoucher, RowUse::Save);
        const HeldRow heldAccount = heldOr(ids.accountId, e.heldAccount);
        if (heldAccount.loaded) requireHeld(db, kAccountRows, heldAccount, RowUse::Save);
        // The group condition keeps an id belonging to some other kind of account from being
        // overwritten with patient data.
        if (!db.scalar(QStringLiteral("SELECT 1 FROM Account WHERE AccountID = ? AND AccountsGroupID = ?"), {ids.accountId, kPatientGroup})
                 .isValid())
            throw PostingRefused(QStringLiteral("Admission not found (ID %1)").arg(ids.accountId));
        // Admitted in a year before this file's: his admission voucher is in last year's books, and
        // what he owed came as his account's opening.
        carried = ids.voucherId <= 0 && !hasAdmissionVoucher(db, ids.accountId);
        // A voucher id of 0 is accepted only when the patient has no admission voucher in this
        // database. If one exists and the entry still says 0, carried is false, the ownership test
        // fails and the save is refused.
        if (!carried && !isOwnAdmissionVoucher(db, ids.accountId, ids.voucherId))
            throw PostingRefused(QStringLiteral("Voucher %1 is not this patient's admission").arg(ids.voucherId));
        // The status as it stands now, not as the screen loaded it: a discharge saved meanwhile stays.
        Recordset was = db.query(QStringLiteral("SELECT AccountName, Status, %1 AS Net, %2 AS Advance FROM Account WHERE AccountID = ?")
                                     .arg(admissionPatientCol::Net, admissionPatientCol::Advance),
                                 {ids.accountId});
        // The result need not be tested: the same row was found a few lines above in this
        // transaction.
        was.next();
        const QString status = was.text(QStringLiteral("Status"));
        // Both sides are rounded before comparing, so floating-point residue, such as 0.1 + 0.2
        // against 0.3, is not taken for an edit.
        const bool amountsChanged = money::Amount::rounded(e.net) != money::Amount::rounded(was.number(QStringLiteral("Net"))) ||
                                    money::Amount::rounded(e.advance) != money::Amount::rounded(was.number(QStringLiteral("Advance")));
        // Only the net and the advance are locked, as these two are what the voucher posts. Other
        // details of a discharged or carried patient can still be corrected.
        if (amountsChanged && (carried || status.compare(kDischargedStatus, Qt::CaseInsensitive) == 0))
            throw PostingRefused(QStringLiteral("%1 : %2\r\nNet Amount and Advance can't be changed")
                                     .arg(carried ? QStringLiteral("Patient admitted in the previous financial year")
                                                  : QStringLiteral("Patient already Discharged"),
                                          was.text(QStringLiteral("AccountName"))),
                                 QStringLiteral("txtNetAmt"));
        // A stored status is written back unchanged; an empty one becomes Active.
        const ColumnValues cols = accountColumns(e, r, accountName, status.isEmpty() ? QStringLiteral("Active") : status);
        QStringList sets;
        Params params;
        // Placeholders and values are added in step, and the account id goes last to match the
        // WHERE clause. Two columns A and B give "A = ?, B = ?" with the values a, b, id. Column
        // names are joined into the SQL as text, so they must come from accountColumns() and never
        // from user input.
        for (const auto& [name, value] : cols) {
            sets << name + QStringLiteral(" = ?");
            params.push_back(value);
        }
        params.push_back(ids.accountId);
        db.exec(QStringLiteral("UPDATE Account SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE AccountID = ?"), params);
        ids.heldAccount = restampHeld(db, kAccountRows, heldAccount);
        // The patient's other documents carry the account's name.
        keepNameOnVouchers(db, ids.accountId, accountName, ids.voucherId);
        db.exec(QStringLiteral("UPDATE Inventory SET AccountName = ? WHERE AccountID = ?"), {accountName, ids.accountId});
    }
    if (carried) {  // nothing of his admission is posted in this year's books
        // Clears the id so that the caller is not handed a voucher that does not exist for this
        // patient. The attachments are written here because the callback that normally writes them
        // belongs to the posting step, which is skipped.
        ids.voucherId = 0;
        writeAttachments(db, ids.accountId, e.attachments);
        t.commit();
        return ids;
    }

    VoucherDocument doc = voucherOf(e, r, ids.accountId, accountName, user);
    doc.mayCarryNoLines = true;  // neither a net amount nor an advance: the voucher row stands alone
    // Passed to the posting routine because a new voucher's id is not known beforehand. It
    // completes the link in both directions: the voucher names the account as its party, and the
    // account now names the voucher. admissionOfVoucher() accepts nothing less.
    const auto own = [&](Database& d, qint64 voucherId) {
        ids.voucherId = voucherId;
        d.exec(QStringLiteral("UPDATE Account SET %1 = ? WHERE AccountID = ?").arg(admissionPatientCol::Admission), {voucherId, ids.accountId});
        writeAttachments(d, ids.accountId, e.attachments);
    };
    if (isNew) {
        postVoucher(db, doc, own, &ids.heldVoucher);
        // Read after posting because the callback has by then updated the account row; an earlier
        // reading would describe the row without its voucher id.
        ids.heldAccount = heldRow(db, kAccountRows, ids.accountId);
    } else {
        ids.heldVoucher = rewriteVoucher(db, heldOr(ids.voucherId, e.heldVoucher), doc, own);
    }
    t.commit();
    return ids;
}

// Returns nothing when the id is unknown or belongs to an account outside the patient group.
// Otherwise it rebuilds the entry in the form saveAdmission() expects, including the held rows
// that guard a later save.
std::optional<AdmissionEntry> loadAdmission(Database& db, qint64 accountId) {
    Recordset a = db.query(QStringLiteral("SELECT * FROM Account WHERE AccountID = ? AND AccountsGroupID = ?"), {accountId, kPatientGroup});
    if (!a.next()) return std::nullopt;
    AdmissionEntry e;
    e.accountId = accountId;
    e.heldAccount = heldFrom(a, kAccountRows);
    // A value that is not a whole number becomes 0, meaning no voucher. The id is provisional
    // until its ownership is checked further down.
    e.voucherId = wholeNumber(a.number(admissionPatientCol::Admission)).value_or(0);
    e.status = a.text(QStringLiteral("Status"));
    // Cuts off a time part if there is one, so "2024-04-01 00:00:00" is read as "2024-04-01".
    // resolve() compares the same ten characters when it looks for a kept date.
    e.date = QDate::fromString(a.text(admissionPatientCol::AdmitDate).left(10), Qt::ISODate);
    e.time = a.text(admissionPatientCol::AdmitTime);
    e.name = a.text(QStringLiteral("PrintName"));
    e.father = a.text(admissionPatientCol::Father);
    e.mother = a.text(admissionPatientCol::Mother);
    e.address = a.text(QStringLiteral("address"));
    e.city = a.text(QStringLiteral("city"));
    e.state = a.text(QStringLiteral("State"));
    e.mobile = a.text(QStringLiteral("mobile"));
    e.marital = a.text(admissionPatientCol::MaritalStatus);
    e.refBy = a.text(admissionPatientCol::RefBy);
    e.bloodGroup = a.text(admissionPatientCol::BloodGroup);
    e.bp = a.text(admissionPatientCol::BloodPressure);
    e.adharCardNo = a.text(admissionPatientCol::AdharCardNo);
    e.cardNo = a.text(admissionPatientCol::CardNo);
    e.gender = a.text(admissionPatientCol::Gender);
    e.age = a.text(admissionPatientCol::Age);
    e.weight = a.text(admissionPatientCol::Weight);
    // The masters it holds by id, under their present names; a link released by a delete keeps the
    // name it had, with no id.
    const auto held = [&](const char* idColumn, const char* nameColumn, const QString& presentSql) {
        // Three cases lead to two results. An id whose row exists gives that id with the row's
        // current name; an id whose row is gone, or no id at all, gives 0 with the stored name.
        // The zero id matters, because it stops a later save from treating a deleted master as a
        // live one.
        const RowPick stored{wholeNumber(a.number(QLatin1String(idColumn))).value_or(0), a.text(QLatin1String(nameColumn))};
        const QVariant present = stored.picked() ? db.scalar(presentSql, {stored.id}) : QVariant();
        return present.isValid() ? RowPick{stored.id, present.toString()} : RowPick{0, stored.name};
    };
    const QString accountNameSql = QStringLiteral("SELECT AccountName FROM Account WHERE AccountID = ?");
    e.doctor = held("DoctorID", "DoctorName", accountNameSql);
    e.treatmentBy = held("PayeeID", "PayeeName", accountNameSql);
    e.package = held("ServiceID", "ServiceName", QStringLiteral("SELECT ServiceHeadName FROM ServiceHead WHERE ServiceHeadID = ?"));
    // Ward and bed are taken as stored, without looking up their current names.
    e.ward = {a.integer(QStringLiteral("WardID")), a.text(QStringLiteral("WardName"))};
    e.bed = {a.integer(QStringLiteral("BedID")), a.text(QStringLiteral("BedName"))};
    e.amount = a.amount(admissionPatientCol::Amount).value();
    e.discountPercent = a.number(admissionPatientCol::DiscountPercent);
    e.discountAmount = a.amount(admissionPatientCol::DiscountAmount).value();
    e.net = a.amount(admissionPatientCol::Net).value();
    e.advance = a.amount(admissionPatientCol::Advance).value();
    e.balance = a.amount(admissionPatientCol::Balance).value();
    e.notes = a.text(admissionPatientCol::Notes);
    // The number as it was typed ("007"), so that an update with nothing changed keeps the account's
    // name: the voucher's copy, else the name's first part, else the stored number.
    const QString accountName = a.text(QStringLiteral("AccountName"));
    // Taking the first part keeps working when the patient's own name contains the separator: "007
    // - A - B" still gives "007". The stored number would give 7 and so change the account's name
    // at the next save.
    e.regdNoText = accountName.contains(QLatin1String(" - ")) ? accountName.section(QStringLiteral(" - "), 0, 0)
                   : a.isNull(QStringLiteral("RegdNo"))       ? QString()
                                                               : numberText(a.number(QStringLiteral("RegdNo")));
    // The voucher is trusted only after its kind and patient have been confirmed; then its text
    // replaces the number worked out above.
    if (isOwnAdmissionVoucher(db, accountId, e.voucherId)) {
        Recordset v = db.query(QStringLiteral("SELECT * FROM Voucher WHERE VoucherID = ?"), {e.voucherId});
        if (v.next()) {
            e.heldVoucher = heldFrom(v, kVoucherRows);
            e.regdNoText = v.text(admissionCol::RegdNo);
            e.photo = v.text(admissionCol::Photo);
            // Appended in the same order in which voucherOf() writes them, so position i means the
            // same column both ways.
            for (int i = 0; i < 10; ++i) e.additional << v.text(voucherColumns::additional(i));
        }
    } else {
        // Dropping the foreign id lets saveAdmission() recognise a carried patient, for whom it
        // expects an id of 0.
        e.voucherId = 0;
    }
    Recordset b = db.query(QStringLiteral("SELECT OT1, ON1, OM1 FROM Barcode WHERE ItemID = ? AND OT2 = ? ORDER BY ON1"),
                           {accountId, AdmissionKind});
    while (b.next())
        e.attachments.push_back({boundedInt(b.number(QStringLiteral("ON1"))), b.text(QStringLiteral("OT1")), b.text(QStringLiteral("OM1"))});
    return e;
}

// Both directions of the link must agree: the voucher's party is the account, and the account's
// admission column holds this voucher. A voucher of another kind or a one-sided link gives no
// result.
std::optional<qint64> admissionOfVoucher(Database& db, qint64 voucherId) {
    const QVariant id = db.scalar(QStringLiteral("SELECT a.AccountID FROM Voucher v JOIN Account a ON a.AccountID = v.PartyID"
                                                 " WHERE v.VoucherID = ? AND v.TransactionType = ? AND a.%1 = v.VoucherID")
                                      .arg(admissionPatientCol::Admission),
                                  {voucherId, AdmissionKind});
    if (!id.isValid() || id.isNull()) return std::nullopt;
    return id.toLongLong();
}

// Steps through patients by registration number, with the account id settling ties in the sort.
// With numbers 5, 7 and 9, Next from 7 finds 9, Previous finds 5, and Next from 9 finds nothing.
// First and Last ignore regdNo.
std::optional<qint64> browseAdmission(Database& db, Browse where, double regdNo) {
    QString sql = QStringLiteral("SELECT AccountID FROM Account WHERE AccountsGroupID = ?");
    Params p{kPatientGroup};
    switch (where) {
    case Browse::First: sql += QStringLiteral(" ORDER BY RegdNo, AccountID"); break;
    case Browse::Last: sql += QStringLiteral(" ORDER BY RegdNo DESC, AccountID DESC"); break;
    // Descending order is essential here: together with the limit of one row it gives the nearest
    // lower number instead of the lowest.
    case Browse::Previous: sql += QStringLiteral(" AND RegdNo < ? ORDER BY RegdNo DESC, AccountID DESC"); p.push_back(regdNo); break;
    case Browse::Next: sql += QStringLiteral(" AND RegdNo > ? ORDER BY RegdNo, AccountID"); p.push_back(regdNo); break;
    }
    const QVariant id = db.scalar(sql + QStringLiteral(" LIMIT 1"), p);
    if (!id.isValid() || id.isNull()) return std::nullopt;
    return id.toLongLong();
}

// Throws for a discharged patient and otherwise returns quietly, also when the account does not
// exist, since no row matches then.
void requireAdmissionOpen(Database& db, qint64 accountId, const QString& focus) {
    Recordset rs = db.query(QStringLiteral("SELECT AccountName FROM Account WHERE AccountID = ? AND Status = ?"),
                            {accountId, kDischargedStatus});
    if (rs.next()) throw PostingRefused(QStringLiteral("Patient already Discharged : %1").arg(rs.text(QStringLiteral("AccountName"))), focus);
}

void checkAdmissionDeletable(Database& db, qint64 accountId, qint64 voucherId) {
    // The one delete rule of an account, his own admission voucher aside. What a patient carried in
    // bed owed when the year turned is his opening, in no voucher of this year: deleting his account
    // would drop it from the books.
    AccountDelete rule;
    // Both messages are prepared in advance; refuseAccountDelete() receives them together with the
    // voucher to leave out of account. Without that exception the admission's own voucher would
    // count as a use of the account.
    rule.linkedMessage = QStringLiteral("This Test has been use in Transaction Can't be Deleted");
    rule.carriedMessage = QStringLiteral("Patient admitted in the previous financial year : %1\r\n"
                                         "The balance carried from the previous year can't be deleted")
                              .arg(db.scalar(QStringLiteral("SELECT AccountName FROM Account WHERE AccountID = ?"), {accountId}).toString());
    rule.ownVoucher = voucherId;
    refuseAccountDelete(db, accountId, rule, lastYearOf(db));
}

// The order is right, then unchanged rows, then the delete rule, then the removal. All but the
// right are checked inside the transaction, so they are judged on the same data that the delete
// works on.
void deleteAdmission(Database& db, const HeldRow& account, const HeldRow& voucher, const LoginUser& user) {
    requireAdmissionRight(db, user, RightAction::Delete, "delete");
    const qint64 accountId = account.id, voucherId = voucher.id;
    Transaction t(db);
    // A voucher id of 0 belongs to a carried patient, so there is no voucher row to compare.
    if (voucher.loaded && voucherId != 0) requireHeldVoucher(db, voucher, RowUse::Delete);
    if (account.loaded) requireHeld(db, kAccountRows, account, RowUse::Delete);
    checkAdmissionDeletable(db, accountId, voucherId);
    // Links to the account are released while the account still exists, then the account and its
    // attachments go. The voucher id passed in is not needed, which lets the same steps run with
    // or without a voucher.
    const auto own = [&](Database& d, qint64) {
        releaseLinks(d, QStringLiteral("Account"), accountId);
        d.exec(QStringLiteral("DELETE FROM Account WHERE AccountID = ? AND AccountsGroupID = ?"), {accountId, kPatientGroup});
        d.exec(QStringLiteral("DELETE FROM Barcode WHERE ItemID = ? AND OT2 = ?"), {accountId, AdmissionKind});
    };
    // With an own voucher the account's removal runs as part of deleting it, so the two go
    // together.
    if (isOwnAdmissionVoucher(db, accountId, voucherId))
        deleteVoucher(db, voucher, own);
    else
        own(db, 0);  // a carried-over admission: another year's voucher is left alone
    t.commit();
}

// Works on a copy and returns it. For an amount of 2000 and a discount of 10 percent, the discount
// becomes 200 and the net 1800, with the balance left as it was; passing the advance of 500
// afterwards gives a balance of 1300.
AdmissionAmounts recomputeAmounts(AdmissionAmounts a, AmountField box) {
    switch (box) {
    case AmountField::DiscountPercent:
        a.discountAmount = money::round(a.discountPercent * a.amount / 100.0);
        a.net = money::round(a.amount - a.discountAmount);
        return a;  // the balance follows when the advance or the net is passed
    // A discount typed as an amount changes the net and the balance, while the percentage stays as
    // entered.
    case AmountField::DiscountAmount: a.net = money::round(a.amount - a.discountAmount); break;
    case AmountField::Amount:
    // Leaving any of these three boxes recalculates the balance alone; a net typed by hand is
    // therefore kept and not derived again from amount and discount.
    case AmountField::Net:
    case AmountField::Advance: break;
    }
    a.balance = money::round(a.net - a.advance);
    return a;
}

} // namespace vantrel
