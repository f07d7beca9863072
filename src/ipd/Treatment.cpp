/*
 * Saves, changes, deletes and loads treatment bills, and reads the patients and the register lines
 * around them. A save passes through resolve, which checks the input and settles patient, lines,
 * charges and totals, then document, which turns the result into a voucher with balanced postings,
 * and finally writeBillRows, which stores the bill's own rows under the voucher's id. Voucher and
 * rows are written in one transaction, so neither is kept without the other. Patient lookups share
 * kPatientColumns and patientFrom, so a new field has to be added to both.
 */
#include "ipd/Treatment.h"

#include "accounts/AccountMaster.h"
#include "books/MasterChecks.h"
#include "books/Posting.h"
#include "clinic/ClinicScreens.h"
#include "common/VoucherColumns.h"
#include "ipd/Admission.h"
#include "platform/Dates.h"
#include "platform/SearchPatterns.h"
#include "platform/Money.h"
#include "platform/Numbers.h"
#include "users/Rights.h"

#include <map>

namespace vantrel {

// A treatment bill keeps its number and charges as the OPD bill does.
namespace billCol = voucherColumns::opdBill;
namespace treatmentPatientCol = voucherColumns::admittedPatient;

namespace {

// Treatment bills have no right of their own: the position's rights in the Items area decide.
// `what` is the verb of the message, so "add" gives "You have no right to add treatment bills".
void requireRight(Database& db, const LoginUser& user, RightAction action, const char* what) {
    if (!mayDo(db, RightArea::Items, user.position, action))
        throw PostingRefused(QStringLiteral("You have no right to %1 treatment bills").arg(QLatin1String(what)));
}

// OT21 and OT23 are left empty by the admission; the bill print carries them as they stand.
const QString kPatientColumns =
    QStringList{QStringLiteral("AccountID"), QStringLiteral("AccountName"), QStringLiteral("Status"), QStringLiteral("PrintName"),
                treatmentPatientCol::Father, treatmentPatientCol::Mother, QStringLiteral("address"), QStringLiteral("city"),
                QStringLiteral("State"), QStringLiteral("mobile"), QStringLiteral("RegdNo"), QStringLiteral("WardName"),
                QStringLiteral("BedName"), QStringLiteral("DoctorName"), treatmentPatientCol::Gender, treatmentPatientCol::Age,
                treatmentPatientCol::MaritalStatus, treatmentPatientCol::AdmitDate, QStringLiteral("phone"), QStringLiteral("OT21"),
                QStringLiteral("OT23"), treatmentPatientCol::RefBy, treatmentPatientCol::BloodGroup, treatmentPatientCol::CardNo,
                QStringLiteral("PayeeName"), treatmentPatientCol::Net, treatmentPatientCol::Advance, treatmentPatientCol::Balance}
        .join(QStringLiteral(", "));

// The recordset must stand on a row and hold every column of kPatientColumns.
AdmittedPatient patientFrom(const Recordset& rs) {
    AdmittedPatient p;
    p.accountId = rs.integer(QStringLiteral("AccountID"));
    p.accountName = rs.text(QStringLiteral("AccountName"));
    p.status = rs.text(QStringLiteral("Status"));
    p.name = rs.text(QStringLiteral("PrintName"));
    p.father = rs.text(treatmentPatientCol::Father);
    p.mother = rs.text(treatmentPatientCol::Mother);
    p.address = rs.text(QStringLiteral("address"));
    p.city = rs.text(QStringLiteral("city"));
    p.state = rs.text(QStringLiteral("State"));
    p.mobile = rs.text(QStringLiteral("mobile"));
    // A null number becomes empty text, which keeps it apart from a stored 0.
    p.regdNo = rs.isNull(QStringLiteral("RegdNo")) ? QString() : numberText(rs.number(QStringLiteral("RegdNo")));
    p.ward = rs.text(QStringLiteral("WardName"));
    p.bed = rs.text(QStringLiteral("BedName"));
    p.doctor = rs.text(QStringLiteral("DoctorName"));
    p.gender = rs.text(treatmentPatientCol::Gender);
    p.age = rs.text(treatmentPatientCol::Age);
    p.marital = rs.text(treatmentPatientCol::MaritalStatus);
    p.refBy = rs.text(treatmentPatientCol::RefBy);
    p.bloodGroup = rs.text(treatmentPatientCol::BloodGroup);
    p.cardNo = rs.text(treatmentPatientCol::CardNo);
    p.treatmentBy = rs.text(QStringLiteral("PayeeName"));
    p.net = rs.amount(treatmentPatientCol::Net).value();
    p.advance = rs.amount(treatmentPatientCol::Advance).value();
    p.balance = rs.amount(treatmentPatientCol::Balance).value();
    p.phone = rs.text(QStringLiteral("phone"));
    p.ot21 = rs.text(QStringLiteral("OT21"));
    p.ot23 = rs.text(QStringLiteral("OT23"));
    p.admitted = rs.date(treatmentPatientCol::AdmitDate);
    return p;
}

// The bill with the patient and every line resolved, ready to post.
struct ResolvedTreatment {
    // A copy of the caller's input, in which resolve and the save fill in the numbers and ids.
    TreatmentBillInput bill;
    BillTotals totals;
    AdmittedPatient patient;
};

// A rewrite (`voucherId`) keeps the lines and charges left as they were saved (savedBillPicks).
ResolvedTreatment resolve(Database& db, const TreatmentBillInput& in, qint64 voucherId = 0) {
    ResolvedTreatment r;
    r.bill = in;
    // A typed number is the bill's one number: the voucher's, the register's and the print's.
    if (!r.bill.billNo.isEmpty()) {
        // A typed "45" makes vchNo 45 whatever number came with the input, while billNo keeps the
        // text as typed. An empty box leaves vchNo alone, and the caller then decides whether a
        // new number may be taken.
        const auto number = treatmentBillNumber(r.bill.billNo);
        if (!number) throw PostingRefused(QStringLiteral("Enter Valid Bill No."), QStringLiteral("txtVchNo"));
        r.bill.vchNo = *number;
    }
    checkBill(r.bill.lines);
    // Only accounts of the patient group qualify, so a bill cannot be charged to some other
    // account that happens to have the same name.
    const auto patient = pickedAdmittedPatient(db, {in.patientId, in.patientName}, QStringLiteral("cboAccountName"));
    if (!patient)
        throw PostingRefused(QStringLiteral("Patient Name not found : %1").arg(in.patientName), QStringLiteral("cboAccountName"));
    r.patient = *patient;
    const SavedBillPicks saved = savedBillPicks(db, voucherId);
    // Fills the lines in place, so the loop below tests the income accounts they will really be
    // posted to.
    resolveLines(db, r.bill.lines, saved.lines);
    // Counts from 1, as the message names the line to the user.
    int n = 0;
    for (const BillLine& l : r.bill.lines) {
        ++n;
        // An id of 0 is refused without a query; an id whose account no longer exists is refused
        // as well, before anything is posted to it.
        if (l.accountId == 0 || !db.scalar(QStringLiteral("SELECT 1 FROM Account WHERE AccountID = ?"), {l.accountId}).isValid())
            throw PostingRefused(QStringLiteral("Treatment %1 has no income account (line %2)").arg(l.itemName).arg(n),
                                 QStringLiteral("cboItemName"));
    }
    // Other charges post as they stand: the sign the bill shows ("+" adds, anything else takes off),
    // a negative amount keeping its side.
    resolveCharges(db, r.bill.charges, ChargeSign::AsShown, saved.charges);
    // Comes last, because the lines and charges are settled only by the two calls above.
    r.totals = billTotals(r.bill.lines, r.bill.charges);
    return r;
}

// Works in memory only. vchNo and billNo must be final before the call, since the header and the
// narration both carry them.
VoucherDocument document(const ResolvedTreatment& r, const LoginUser& user) {
    const TreatmentBillInput& b = r.bill;
    const BillTotals& t = r.totals;
    VoucherDocument doc;
    doc.header.kind = kTreatmentKind;
    doc.header.vchNo = b.vchNo;
    doc.header.entryDate = b.date;
    doc.header.user = user;
    // The bill's user goes on the voucher and its lines; its postings keep none.
    doc.header.userOnLines = false;
    doc.header.extra = {{billCol::BillNo, b.billNo},
                        {QStringLiteral("TotalQty"), t.qty},
                        {QStringLiteral("Subtotal"), t.bill},
                        {QStringLiteral("TotalAmount"), t.bill},
                        {QStringLiteral("MarginDiscountAmount"), t.discount},
                        {QStringLiteral("ItemsAmount"), t.basic},
                        {QStringLiteral("AccountID"), r.patient.accountId},
                        {QStringLiteral("AccountName"), b.patientName},
                        {billCol::Charges, t.charges}};

    const QString narration = QStringLiteral("Vch : ") + QString::number(b.vchNo);
    // Income credits, one per account by the account's id (the lines grouped by their account); the
    // patient's debit is their sum with the charges, so the two sides come from the same numbers.
    std::map<qint64, money::Total> nets;
    // For example, nets of 300 and 200 on account 7 and 500 on account 9 give two credits of 500.
    // With a charge of 50 that adds and one of 20 that takes off, the patient's debit is 1000 + 50
    // - 20 = 1030.
    for (const BillLine& l : b.lines) nets[l.accountId] += l.net;
    money::Total debit;
    for (const auto& [id, net] : nets) debit += net.amount();
    // The sign and the amount combine: a charge that adds but holds -10 lowers the debit by 10.
    for (const BillCharge& c : b.charges) debit += c.adds() ? c.amount : -c.amount;
    // The patient's debit is the first posting and names the first line's item as its other side,
    // so the bill must have at least one line here.
    doc.lines.push_back(
        PostingLine::debit(r.patient.accountId, debit.amount()).withNarration(narration).withOtherSide(b.lines.front().itemName));
    for (const auto& [id, net] : nets)
        doc.lines.push_back(PostingLine::credit(id, net.amount()).withNarration(narration).withOtherSide(b.patientName));
    // The debit already includes the charges, so without these postings a bill with charges would
    // not balance.
    for (const PostingLine& l : chargePostings(b.charges, narration, b.patientName)) doc.lines.push_back(l);
    return doc;
}

// Call it only once the bill has its numbers, because it copies them for the rows.
BillRowsContext rowsContext(const ResolvedTreatment& r, const LoginUser& user) {
    BillRowsContext c{kTreatmentKind, r.bill.vchNo, r.bill.billNo, r.bill.date, r.patient.accountId, r.bill.patientName};
    // loadTreatmentBill and treatmentRegister read the remark from this same column; all three
    // have to name the same one.
    c.descriptionColumn = voucherColumns::billLine::TreatmentDescription;
    c.user = user;
    return c;
}

// Keeps the change and the deletion of a bill away from vouchers of another kind: an id that
// exists but is, say, a discharge counts as not found.
bool isTreatment(Database& db, qint64 voucherId) {
    return db.scalar(QStringLiteral("SELECT 1 FROM Voucher WHERE VoucherID = ? AND TransactionType = ?"), {voucherId, kTreatmentKind})
        .isValid();
}

// The patient account a saved bill charges.
qint64 billPatient(Database& db, qint64 voucherId) {
    // Gives 0 when the voucher does not exist, so callers test isTreatment first.
    return db.scalar(QStringLiteral("SELECT AccountID FROM Voucher WHERE VoucherID = ?"), {voucherId}).toLongLong();
}

// The one account of that name (namedAccount); only a patient's when `patientsOnly`.
std::optional<AdmittedPatient> accountNamed(Database& db, const QString& accountName, bool patientsOnly) {
    const std::optional<NamedRow> a = patientsOnly ? namedAccount(db, accountName, QStringLiteral("AccountsGroupID = ?"), {kPatientGroup})
                                                   : namedAccount(db, accountName);
    if (!a) return std::nullopt;
    Recordset rs = db.query(QStringLiteral("SELECT ") + kPatientColumns + QStringLiteral(" FROM Account WHERE AccountID = ?"), {a->key});
    // The name search yields only a key; an account that is gone by the second read gives an empty
    // result.
    if (!rs.next()) return std::nullopt;
    return patientFrom(rs);
}

} // namespace

// Searches the patient group only and then reads the full details by the id found. `focus` names
// the control that a refusal points to.
std::optional<AdmittedPatient> pickedAdmittedPatient(Database& db, const RowPick& pick, const QString& focus) {
    const std::optional<NamedRow> a = pickedRow(db, accountNames(QStringLiteral("AccountsGroupID = ?"), {kPatientGroup}), pick,
                                                {QStringLiteral("patient"), QStringLiteral("patients")}, focus);
    return a ? admittedPatient(db, a->key) : std::nullopt;
}

std::optional<AdmittedPatient> findAdmittedPatient(Database& db, const QString& accountName) { return accountNamed(db, accountName, true); }

// A picked row is read by its id, whatever its group; patientsOnly narrows only the search by
// name.
std::optional<AdmittedPatient> shownPatient(Database& db, const RowPick& pick, bool patientsOnly) {
    if (pick.picked()) return admittedPatient(db, pick.id);
    return accountNamed(db, pick.name, patientsOnly);
}

std::optional<AdmittedPatient> findAccountDetails(Database& db, const QString& accountName) { return accountNamed(db, accountName, false); }

// Takes the id of any account and does not test the group. The result is empty when there is no
// such account.
std::optional<AdmittedPatient> admittedPatient(Database& db, qint64 accountId) {
    Recordset rs = db.query(QStringLiteral("SELECT ") + kPatientColumns + QStringLiteral(" FROM Account WHERE AccountID = ?"), {accountId});
    if (!rs.next()) return std::nullopt;
    return patientFrom(rs);
}

// Both filters may be given, either one, or none, which lists every patient. In SQL a NULL Status
// satisfies neither condition, so such accounts appear only without filters. The id in the sort
// keeps patients of the same name in a steady order.
std::vector<IdName> admittedPatientRows(Database& db, const QString& onlyStatus, const QString& exceptStatus) {
    QString sql = QStringLiteral("SELECT AccountID, AccountName FROM Account WHERE AccountsGroupID = ?");
    Params p{kPatientGroup};
    if (!onlyStatus.isEmpty()) {
        sql += QStringLiteral(" AND Status = ?");
        p.push_back(onlyStatus);
    }
    if (!exceptStatus.isEmpty()) {
        sql += QStringLiteral(" AND Status <> ?");
        p.push_back(exceptStatus);
    }
    std::vector<IdName> out;
    Recordset rs = db.query(sql + QStringLiteral(" ORDER BY AccountName, AccountID"), p);
    while (rs.next()) out.push_back({rs.integer(QStringLiteral("AccountID")), rs.text(QStringLiteral("AccountName"))});
    return out;
}

std::optional<qint64> treatmentBillNumber(const QString& typed) {
    const QString t = typed.trimmed();
    // Compares with '0' to '9' rather than asking for any digit, so digits of other scripts do not
    // count.
    qsizetype digits = 0;
    while (digits < t.size() && t.at(digits) >= QLatin1Char('0') && t.at(digits) <= QLatin1Char('9')) ++digits;
    bool fits = false;
    // Text without leading digits, or with more than a qint64 can hold, leaves `fits` false and is
    // refused below. "12A" gives 2 digits and n = 12, which passes only if Val reads 12 as well.
    const qint64 n = t.left(digits).toLongLong(&fits);
    // The leading digits must be the whole number the text reads as: "1.5", "1e3" or "1 2" read as another.
    if (!fits || n < 1 || Val(t) != static_cast<double>(n)) return std::nullopt;
    return n;
}

// The right and the input are checked before the transaction opens, so a refused bill takes no
// number.
SavedTreatment saveTreatmentBill(Database& db, const TreatmentBillInput& bill, const LoginUser& user) {
    requireRight(db, user, RightAction::Add, "add");
    ResolvedTreatment r = resolve(db, bill);
    Transaction t(db);
    // Tested inside the transaction that also posts, so the check and the posting go together.
    requireAdmissionOpen(db, r.patient.accountId, QStringLiteral("cboAccountName"));
    // A typed number stays; only a bill without one takes the next of its kind, in the same
    // transaction as the voucher that uses it.
    if (r.bill.vchNo <= 0) r.bill.vchNo = takeNumber(db, {kTreatmentKind});
    // Has to precede document() and rowsContext(), which copy both numbers: a bill given 46 also
    // gets the text "46".
    if (r.bill.billNo.isEmpty()) r.bill.billNo = QString::number(r.bill.vchNo);
    HeldRow held;
    // The rows need the voucher's id, which exists only once the voucher is written, so they are
    // stored from the callback. `held` receives the hold on the new voucher, which the caller gets
    // back with the id and the number.
    const qint64 id = postVoucher(db, document(r, user),
                                  [&](Database& d, qint64 voucherId) { writeBillRows(d, voucherId, rowsContext(r, user), r.bill.lines, r.bill.charges); },
                                  &held);
    t.commit();
    return {id, r.bill.vchNo, held};
}

// Replaces the voucher and all of its bill rows; no new number is taken.
HeldRow rewriteTreatmentBill(Database& db, const HeldRow& voucher, const TreatmentBillInput& bill, const LoginUser& user) {
    requireRight(db, user, RightAction::Modify, "change");
    const qint64 voucherId = voucher.id;
    Transaction t(db);
    // Compares the voucher with the state it was loaded in before anything is changed. A HeldRow
    // not marked as loaded skips this and goes by its id alone.
    if (voucher.loaded) requireHeldVoucher(db, voucher, RowUse::Save);
    if (!isTreatment(db, voucherId)) throw PostingRefused(QStringLiteral("Voucher not found (ID %1)").arg(voucherId));
    // Runs inside the transaction and before the old rows are deleted, because it looks up the
    // picks saved under voucherId.
    ResolvedTreatment r = resolve(db, bill, voucherId);
    // A saved bill keeps a number: an empty box is no number to keep it under.
    if (r.bill.vchNo <= 0) throw PostingRefused(QStringLiteral("Enter Valid Bill No."), QStringLiteral("txtVchNo"));
    if (r.bill.billNo.isEmpty()) r.bill.billNo = QString::number(r.bill.vchNo);
    // Neither the patient the bill charged nor the one it charges now may be settled already.
    requireAdmissionOpen(db, billPatient(db, voucherId), QStringLiteral("cboAccountName"));
    requireAdmissionOpen(db, r.patient.accountId, QStringLiteral("cboAccountName"));
    const HeldRow held = rewriteVoucher(db, voucher, document(r, user), [&](Database& d, qint64 id) {
        // The old rows go first; otherwise the bill would hold both the old and the new lines.
        deleteBillRows(d, id);
        writeBillRows(d, id, rowsContext(r, user), r.bill.lines, r.bill.charges);
    });
    t.commit();
    return held;
}

void deleteTreatmentBill(Database& db, const HeldRow& voucher, const LoginUser& user) {
    requireRight(db, user, RightAction::Delete, "delete");
    const qint64 voucherId = voucher.id;
    Transaction t(db);
    if (voucher.loaded) requireHeldVoucher(db, voucher, RowUse::Delete);
    if (!isTreatment(db, voucherId)) throw PostingRefused(QStringLiteral("Voucher not found (ID %1)").arg(voucherId));
    // The patient is read from the voucher, so this has to come before the deletion.
    requireAdmissionOpen(db, billPatient(db, voucherId), QString());
    // The callback removes the bill's rows along with the voucher, so no lines are left in the
    // register without their bill.
    deleteVoucher(db, voucher, [](Database& d, qint64 id) { deleteBillRows(d, id); });
    t.commit();
}

std::optional<TreatmentBillInput> loadTreatmentBill(Database& db, qint64 voucherId) {
    // The patient shows under the name the account has now; the name saved on the voucher serves
    // only when the account gives none. A voucher of another kind yields no row and so an empty
    // result.
    Recordset rs = db.query(QStringLiteral("SELECT v.VoucherID, v.RowStamp, v.EntryDate, v.VchNo, v.%1, v.AccountID, IFNULL(a.AccountName, v.AccountName) AS Patient"
                                           " FROM Voucher v LEFT JOIN Account a ON a.AccountID = v.AccountID"
                                           " WHERE v.VoucherID = ? AND v.TransactionType = ?").arg(billCol::BillNo),
                            {voucherId, kTreatmentKind});
    if (!rs.next()) return std::nullopt;
    TreatmentBillInput b;
    // Pass this hold back to rewriteTreatmentBill or deleteTreatmentBill, which test it before
    // they change anything.
    b.held = heldFrom(rs, kVoucherRows);
    b.date = rs.date(QStringLiteral("EntryDate"));
    b.vchNo = rs.integer(QStringLiteral("VchNo"));
    b.billNo = rs.text(billCol::BillNo);
    b.patientName = rs.text(QStringLiteral("Patient"));
    b.patientId = rs.integer(QStringLiteral("AccountID"));
    b.lines = readBillLines(db, voucherId, voucherColumns::billLine::TreatmentDescription);
    b.charges = readBillCharges(db, voucherId);
    return b;
}

std::vector<TreatmentRegisterRow> treatmentRegister(Database& db, const QDate& from, const QDate& to, const QString& party,
                                                    const QString& item, const QString& vchNo) {
    // Each condition matches the start of the text. The number is compared as text, so a typed 12
    // finds 12, 120 and 1205.
    const LikeCondition c[] = {prefixCondition(QStringLiteral("MasterPlanName"), item), prefixCondition(QStringLiteral("AccountName"), party),
                               prefixCondition(QStringLiteral("CAST(VchNo AS TEXT)"), vchNo)};
    namespace treatmentLineCol = voucherColumns::billLine;
    QString sql = QStringLiteral("SELECT VoucherID, EntryDate, VchNo, AccountName, MasterPlanName, %1 AS Remarks, Subtotal FROM Inventory"
                                 " WHERE TransactionType = ? AND EntryDate >= ? AND EntryDate <= ?")
                      .arg(treatmentLineCol::TreatmentDescription);
    // The parameters must follow the order of the question marks: kind, from, to, then the three
    // conditions in the order of `c`. Both end dates are included.
    Params p{kTreatmentKind, isoDate(from), isoDate(to)};
    for (const LikeCondition& l : c) {
        sql += QStringLiteral(" AND ") + l.sql;
        p.push_back(l.param);
    }
    std::vector<TreatmentRegisterRow> out;
    // VoucherID is in the sort so that the lines of one bill stay together even when two bills
    // share a date and number; the loop below compares each row only with the one before.
    Recordset rs = db.query(sql + QStringLiteral(" ORDER BY EntryDate, VchNo, VoucherID, ") + treatmentLineCol::LineNo, p);
    // Stands for "no bill yet", so the first row gets its date, number and party.
    qint64 previous = -1;
    while (rs.next()) {
        TreatmentRegisterRow r;
        r.voucherId = rs.integer(QStringLiteral("VoucherID"));
        // Only the first listed line of a bill shows date, number and party: a bill of three lines
        // gives one full row and two with those cells blank. voucherId is set on every row, so
        // each can still be traced to its bill. With an item filter, the first matching line is
        // the full one.
        if (r.voucherId != previous) {
            r.date = typedDate(rs.date(QStringLiteral("EntryDate")));
            r.vchNo = QString::number(rs.integer(QStringLiteral("VchNo")));
            r.party = rs.text(QStringLiteral("AccountName"));
            previous = r.voucherId;
        }
        r.treatment = rs.text(QStringLiteral("MasterPlanName"));
        r.remarks = rs.text(QStringLiteral("Remarks"));
        r.amount = rs.amount(QStringLiteral("Subtotal"));
        out.push_back(r);
    }
    return out;
}

} // namespace vantrel
