/*
 * Saves, rewrites, deletes and loads OPD bills and notes their printing. A save or rewrite first
 * checks the user's right, then opens a transaction, resolves the names on the bill to ids, builds
 * the voucher with its postings, and hands it to the posting service. The bill's own rows and its
 * time line entry are written in a callback of that service, so they are committed together with
 * the voucher. Loading returns the held row along with the bill, and the later rewrite, delete or
 * print note is checked against it.
 */
#include "opd/OpdBill.h"

#include "accounts/AccountMaster.h"
#include "books/Posting.h"
#include "accounts/VoucherEntry.h"
#include "accounts/VoucherLoaders.h"
#include "clinic/Doctors.h"
#include "clinic/Series.h"
#include "common/VoucherColumns.h"
#include "platform/Dates.h"
#include "platform/SearchPatterns.h"
#include "users/Rights.h"
#include "users/TimeLine.h"

namespace vantrel {

namespace billCol = voucherColumns::opdBill;

namespace {

// The right is looked up by the user's position in the sales area; `what` only completes the
// message. Callers ask before they open their transaction.
void requireRight(Database& db, const LoginUser& user, RightAction action, const char* what) {
    if (!mayDo(db, RightArea::Sales, user.position, action))
        throw PostingRefused(QStringLiteral("You have no right to %1 OPD bills").arg(QLatin1String(what)));
}

// The bill with every name resolved, ready to post.
struct ResolvedBill {
    // A working copy of the input: resolve completes its lines and charges, and a save fills in
    // its numbers. What is posted must be read from here, not from the caller's bill.
    OpdBillInput bill;
    BillTotals totals;
    qint64 paymentId = 0;
    QString paymentName;
    qint64 doctorId = 0;
    qint64 seriesId = 0;
    qint64 seriesAccountId = 0;
};

// A pick is the account or doctor picked; a reopened bill (`voucherId`) keeps the payment account and
// the doctor it names under the names it shows.
ResolvedBill resolve(Database& db, const OpdBillInput& in, qint64 voucherId = 0) {
    // The checks run from the lines down to the doctor and the first failure throws, so one
    // problem is reported at a time, in most cases with the box to correct.
    ResolvedBill r;
    r.bill = in;
    if (r.bill.lines.empty()) throw PostingRefused(QStringLiteral("No Item to Save"));
    if (in.patientName.trimmed().isEmpty()) throw PostingRefused(QStringLiteral("Enter Patient Name"), QStringLiteral("txtStudent1"));

    if (in.paymentMode.trimmed().isEmpty()) throw PostingRefused(QStringLiteral("Select Payment Mode"), QStringLiteral("cboAccountName"));
    const std::optional<AccountRef> pay = pickedOrTypedAccount(db, in.paymentMode, in.payment, voucherId, QStringLiteral("cboAccountName"));
    if (!pay) throw PostingRefused(QStringLiteral("Select Payment Mode"), QStringLiteral("cboAccountName"));
    r.paymentId = pay->id;
    r.paymentName = pay->name;

    const auto series = pickedSeries(db, in.series, QStringLiteral("cboSeriesName"));
    if (!series)
        throw PostingRefused(QStringLiteral("Select Series Name"), QStringLiteral("cboSeriesName"));
    // The bill's net amount is credited to the series' account, so a series without one would
    // leave that posting with nowhere to go.
    if (series->accountId == 0)
        throw PostingRefused(QStringLiteral("Series %1 has no income account").arg(series->name), QStringLiteral("cboSeriesName"));
    r.seriesId = series->id;
    r.seriesAccountId = series->accountId;

    // The doctor is optional: a blank name leaves id 0, but a name that cannot be matched is
    // refused and not stored without an id.
    if (!in.doctorName.trimmed().isEmpty()) {
        const auto doctor = documentDoctor(db, voucherId, in.doctorName, in.doctor, QStringLiteral("cboDoctorName"));
        if (!doctor) throw PostingRefused(QStringLiteral("Select Doctor Name"), QStringLiteral("cboDoctorName"));
        r.doctorId = doctor->id;
    }

    // Lines and charges are stored as listed; the charges post to the accounts they list.
    const SavedBillPicks saved = savedBillPicks(db, voucherId);
    lookUpLines(db, r.bill.lines, saved.lines);
    completeCharges(db, r.bill.charges, saved.charges);
    // Comes last because the totals are worked out from the lines and charges as completed by the
    // two calls above.
    r.totals = billTotals(r.bill.lines, r.bill.charges);
    return r;
}

// Only assembles values and touches no table. The voucher number and bill number must be final by
// now, since they go into the header, the columns and the narration as they stand.
VoucherDocument document(const ResolvedBill& r, const LoginUser& user) {
    const OpdBillInput& b = r.bill;
    const BillTotals& t = r.totals;
    VoucherDocument doc;
    doc.header.kind = kOpdBillKind;
    doc.header.vchNo = b.vchNo;
    doc.header.entryDate = b.date;
    doc.header.longNarration = b.narration;
    doc.header.user = user;
    ColumnValues& x = doc.header.extra;
    // The ids are the resolved ones, while the names are stored as the bill shows them.
    // loadOpdBill reads these pairs back, which lets a reopened bill keep its account and doctor.
    x = {{billCol::BillNo, b.billNo},
         {QStringLiteral("TotalQty"), t.qty},
         {QStringLiteral("Subtotal"), t.bill},
         {QStringLiteral("TotalAmount"), t.bill},
         {QStringLiteral("MarginDiscountAmount"), t.discount},
         {QStringLiteral("ItemsAmount"), t.basic},
         {QStringLiteral("AccountID"), r.paymentId},
         {QStringLiteral("AccountName"), b.paymentMode},
         {billCol::Charges, t.charges},
         {billCol::PatientId, b.patientId},
         {QStringLiteral("PatientName"), b.patientName},
         {billCol::Guardian, b.guardian},
         {billCol::Address, b.address},
         {QStringLiteral("Age"), b.age},
         {QStringLiteral("Gender"), b.gender},
         {QStringLiteral("BloodGroup"), b.bloodGroup},
         {QStringLiteral("DoctorID"), r.doctorId},
         {QStringLiteral("DoctorName"), b.doctorName},
         {QStringLiteral("SaleTypeID"), r.seriesId},
         {QStringLiteral("SaleTypeName"), b.series.name}};
    // All ten columns are written each time, blank where the list is shorter, so no column is left
    // out of the voucher.
    for (int i = 0; i < 10; ++i)
        x.emplace_back(voucherColumns::additional(i), i < b.additional.size() ? b.additional.at(i) : QString());

    const QString narration = QStringLiteral("Vch : ") + QString::number(b.vchNo);
    // The payment account is debited with the whole bill and the series' account credited with the
    // net; the charges then post to their own accounts. The voucher balances only if the bill
    // equals the net plus what the charges post.
    doc.lines.push_back(PostingLine::debit(r.paymentId, t.bill).withNarration(narration).withOtherSide(b.patientName));
    doc.lines.push_back(PostingLine::credit(r.seriesAccountId, t.net).withNarration(narration).withOtherSide(b.paymentMode));
    for (const PostingLine& l : chargePostings(b.charges, narration, b.paymentMode)) doc.lines.push_back(l);
    return doc;
}

// Repeats the voucher's number, date and payment account for the bill's rows, so it too must be
// called after the numbers are filled in.
BillRowsContext rowsContext(const ResolvedBill& r) {
    return {kOpdBillKind, r.bill.vchNo, r.bill.billNo, r.bill.date, r.paymentId, r.bill.paymentMode};
}

// The amount is passed in because the input carries no totals. It runs inside the caller's
// transaction, so the entry stands only if the action itself is committed.
void logAction(Database& db, qint64 voucherId, const OpdBillInput& b, double amount, const QString& action) {
    GetAddTimeLine(db, {.voucherId = voucherId,
                        .entryDate = b.date,
                        .kind = kOpdBillKind,
                        .action = action,
                        .number = QString::number(b.vchNo),
                        .description = b.patientName + QLatin1Char(','),
                        .amount = amount});
}

} // namespace

// Only the length of the format counts, not its characters. With a format of four characters, 37
// becomes 0037, and 12345 stays 12345 because padding does not cut a longer number.
QString formatOpdBillNo(qint64 vchNo, const QString& format) {
    const QString plain = QString::number(vchNo);
    if (format.isEmpty()) return plain;
    return plain.rightJustified(format.size(), QLatin1Char('0'));
}

// For a reopened bill pass its own id, otherwise its own number is reported as taken.
bool opdBillNoTaken(Database& db, const QString& billNo, qint64 exceptVoucherId) {
    return db.scalar(QStringLiteral("SELECT 1 FROM Voucher WHERE TransactionType = ? AND %1 = ? AND VoucherID <> ?").arg(billCol::BillNo),
                     {kOpdBillKind, billNo, exceptVoucherId})
        .isValid();
}

// Lists accounts in one of the four groups or in a group directly under one of them; groups nested
// deeper are not followed. The id settles the order of accounts with the same name.
std::vector<AccountRef> opdPaymentModes(Database& db) {
    return accountRows(db, QStringLiteral(
        "SELECT AccountID, AccountName FROM Account WHERE AccountsGroupID IN (11, 12, 16, 28) OR AccountsGroupID IN"
        " (SELECT AccountsGroupID FROM AccountsGroup WHERE UnderGroupID IN (11, 12, 16, 28)) ORDER BY AccountName COLLATE NOCASE, AccountID"));
}

SavedOpdBill saveOpdBill(Database& db, const OpdBillInput& bill, const LoginUser& user, const QString& billNoFormat) {
    requireRight(db, user, RightAction::Add, "add");
    // The names are resolved under the save's write lock: a pick another desk changes meanwhile is refused.
    Transaction t(db);
    ResolvedBill r = resolve(db, bill);
    // Comes after resolve, so a refused bill takes no number. A positive number from the caller is
    // kept.
    if (r.bill.vchNo <= 0) r.bill.vchNo = takeNumber(db, {kOpdBillKind});
    // Needs the voucher number from the line above: number 37 with a format of four characters
    // gives the bill number 0037.
    if (r.bill.billNo.isEmpty()) r.bill.billNo = formatOpdBillNo(r.bill.vchNo, billNoFormat);
    HeldRow held;
    // The bill's rows need the voucher's id, which exists only once the voucher is written, hence
    // the callback.
    const qint64 id = postVoucher(db, document(r, user), [&](Database& d, qint64 voucherId) {
        writeBillRows(d, voucherId, rowsContext(r), r.bill.lines, r.bill.charges);
        logAction(d, voucherId, r.bill, r.totals.bill, TimeLineAction::New);
    }, &held);
    t.commit();
    // Returns the numbers actually used, since the caller may have left both open.
    return {id, r.bill.vchNo, r.bill.billNo, held};
}

// The numbers are stored as the bill carries them; unlike a save, a rewrite neither takes nor
// formats one.
HeldRow rewriteOpdBill(Database& db, const HeldRow& voucher, const OpdBillInput& bill, const LoginUser& user) {
    requireRight(db, user, RightAction::Modify, "change");
    const qint64 voucherId = voucher.id;
    Transaction t(db);
    // Comes before resolve, so a bill changed elsewhere is refused for that reason and not for
    // some name on it. A voucher given by id alone has no loaded state to compare.
    if (voucher.loaded) requireHeldVoucher(db, voucher, RowUse::Save);
    const ResolvedBill r = resolve(db, bill, voucherId);
    // Only an OPD bill is rewritten as one; another document under that id is left alone.
    if (!db.scalar(QStringLiteral("SELECT 1 FROM Voucher WHERE VoucherID = ? AND TransactionType = ?"), {voucherId, kOpdBillKind}).isValid())
        throw PostingRefused(QStringLiteral("Voucher not found (ID %1)").arg(voucherId));
    const HeldRow held = rewriteVoucher(db, voucher, document(r, user), [&](Database& d, qint64 id) {
        // The rows are replaced as a whole, not matched line by line. The old ones must go first:
        // they are deleted by voucher id, which the new ones share.
        deleteBillRows(d, id);
        writeBillRows(d, id, rowsContext(r), r.bill.lines, r.bill.charges);
        logAction(d, id, r.bill, r.totals.bill, TimeLineAction::Modify);
    });
    t.commit();
    return held;
}

void deleteOpdBill(Database& db, const HeldRow& voucher, const LoginUser& user) {
    requireRight(db, user, RightAction::Delete, "delete");
    const qint64 voucherId = voucher.id;
    Transaction t(db);
    if (voucher.loaded) requireHeldVoucher(db, voucher, RowUse::Delete);
    // Read before anything is deleted, because the time line entry needs the patient, number and
    // date. Loading asks for the OPD bill kind, so an id that yields no such bill is refused here.
    const auto bill = loadOpdBill(db, voucherId);
    if (!bill) throw PostingRefused(QStringLiteral("Voucher not found (ID %1)").arg(voucherId));
    // Worked out from the stored lines and charges while they still exist; the callback only uses
    // the result.
    const double amount = billTotals(bill->lines, bill->charges).bill;
    deleteVoucher(db, voucher, [&](Database& d, qint64 id) {
        deleteBillRows(d, id);
        logAction(d, id, *bill, amount, TimeLineAction::Delete);
    });
    t.commit();
}

void logOpdBillPrint(Database& db, const HeldRow& held, const OpdBillInput& bill, const LoginUser&) {
    // Noted only for the bill as it was printed: one changed or gone since is not logged under its id.
    Transaction t(db);
    // Must come before the entry is written, since it is the check that the held bill is still the
    // one printed.
    requirePrintable(db, kVoucherRows, held);
    logAction(db, held.id, bill, billTotals(bill.lines, bill.charges).bill, TimeLineAction::Print);
    t.commit();
}

std::optional<OpdBillInput> loadOpdBill(Database& db, qint64 voucherId) {
    Recordset rs = documentVoucher(db, voucherId, kOpdBillKind);
    if (!rs.next()) return std::nullopt;
    OpdBillInput b;
    // Taken from the same record as the fields below, so the state checked at a later save or
    // delete is the one the screen was filled from.
    b.held = heldFrom(rs, kVoucherRows);
    b.date = rs.date(QStringLiteral("EntryDate"));
    b.series = {rs.integer(QStringLiteral("SaleTypeID")), rs.text(QStringLiteral("SaleTypeName"))};
    b.vchNo = rs.integer(QStringLiteral("VchNo"));
    b.billNo = rs.text(billCol::BillNo);
    b.patientId = rs.text(billCol::PatientId);
    b.patientName = rs.text(QStringLiteral("PatientName"));
    b.guardian = rs.text(billCol::Guardian);
    b.address = rs.text(billCol::Address);
    b.age = rs.text(QStringLiteral("Age"));
    b.gender = rs.text(QStringLiteral("Gender"));
    b.bloodGroup = rs.text(QStringLiteral("BloodGroup"));
    b.doctorName = rs.text(QStringLiteral("DoctorName"));
    b.paymentMode = rs.text(QStringLiteral("AccountName"));
    // Only the ids are set in the two picks; the names to go with them are in doctorName and
    // paymentMode.
    b.doctor.id = rs.integer(QStringLiteral("DoctorID"));
    b.payment.id = rs.integer(QStringLiteral("AccountID"));
    b.narration = rs.text(QStringLiteral("LongNarration"));
    // Same ten columns in the same order as document() writes them, so a loaded bill has ten
    // entries, blank ones included.
    for (int i = 0; i < 10; ++i) b.additional << rs.text(voucherColumns::additional(i));
    b.lines = readBillLines(db, voucherId);
    b.charges = readBillCharges(db, voucherId);
    return b;
}

} // namespace vantrel
