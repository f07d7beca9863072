/*
 * Lists a doctor's vouchers of a period, puts a share on each, and turns the result into report
 * rows, print rows or a journal entry. The two reports for one doctor use the same query and the
 * same totalling step; they differ in the kinds of document they list and in whether the share is
 * a fixed sum or a percentage. The summary has its own query, which covers the doctors together
 * and takes each rate from the doctor's account. The print functions work from a finished result
 * and fetch only the company's details. The journal is handed back as an entry for the caller to
 * post.
 */
#include "opd/DoctorSharing.h"

#include "books/Posting.h"
#include "clinic/Doctors.h"
#include "common/VoucherColumns.h"
#include "opd/BillLines.h"
#include "platform/Dates.h"
#include "platform/Money.h"
#include "printing/Staging.h"

namespace vantrel {

namespace {

// Takes exactly two kinds, one for each placeholder of the IN list. Both dates are included. The
// rows come back without a share: the caller sets it and then calls total().
ShareReport documents(Database& db, const QStringList& kinds, qint64 doctorId, const QDate& from, const QDate& to) {
    // By the doctor's id alone: a name passes to another doctor with a rename (rows of older files were
    // given their doctor's id when the file was opened).
    Recordset rs = db.query(QStringLiteral("SELECT VoucherID, EntryDate, VchNo, PatientName, Gender, SaleTypeName, %1, TotalAmount"
                                           " FROM Voucher WHERE TransactionType IN (?, ?) AND EntryDate BETWEEN ? AND ?"
                                           " AND DoctorID = ?"
                                           " ORDER BY EntryDate, VchNo")
                                .arg(voucherColumns::patient::BloodPressure),
                            {kinds.at(0), kinds.at(1), isoDate(from), isoDate(to), doctorId});
    ShareReport r;
    while (rs.next()) {
        ShareRow row;
        row.voucherId = rs.integer(QStringLiteral("VoucherID"));
        row.date = rs.date(QStringLiteral("EntryDate"));
        row.vchNo = rs.integer(QStringLiteral("VchNo"));
        row.patient = rs.text(QStringLiteral("PatientName"));
        row.gender = rs.text(QStringLiteral("Gender"));
        row.series = rs.text(QStringLiteral("SaleTypeName"));
        // Read under the same constant that the query splices in as %1, so the two stay in step if
        // the column changes.
        row.guardian = rs.text(voucherColumns::patient::BloodPressure);
        row.amount = rs.amount(QStringLiteral("TotalAmount")).value();
        r.rows.push_back(row);
    }
    return r;
}

// Must run after the shares are set. It adds shares already rounded, so the total agrees with the
// listed rows: at 10 percent, two amounts of 10.04 give 1.00 each and a total of 2.00, where 10
// percent of 20.08 would round to 2.01. A row without a share counts as 0.
void total(ShareReport& r) {
    money::Total cost, share;
    for (const ShareRow& row : r.rows) {
        cost += row.amount;
        share += row.share.value_or(0);
    }
    r.totalCost = cost.value();
    r.totalShare = share.value();
}

} // namespace

// The share does not depend on a document's amount: a share of 150 over four documents totals 600.
ShareReport doctorSharingReport(Database& db, qint64 doctorId, const QDate& from, const QDate& to) {
    ShareReport r = documents(db, {QStringLiteral("OPD Entry"), QStringLiteral("OPD Billing")}, doctorId, from, to);
    const std::optional<double> share = doctorShare(db, doctorId);
    // A doctor without a rate keeps an empty share on each row, so the caller can tell that from a
    // rate of 0; the total is 0 in both cases.
    for (ShareRow& row : r.rows) row.share = share ? std::optional<double>(money::round(*share)) : std::nullopt;
    total(r);
    return r;
}

ShareReport doctorCommissionReport(Database& db, qint64 doctorId, double ratePercent, const QDate& from, const QDate& to) {
    ShareReport r = documents(db, {QStringLiteral("OPD Entry"), QStringLiteral("Patient Entry")}, doctorId, from, to);
    for (ShareRow& row : r.rows) row.share = money::round(ratePercent * row.amount / 100.0);
    total(r);
    return r;
}

// Company columns, title, period and doctor are repeated on each row, so a report without rows
// stages nothing, not even its heading.
std::vector<QVariantMap> shareReportPrintRows(Database& companyDb, const ShareReport& report, const QString& doctorName,
                                              const QDate& from, const QDate& to, const std::optional<QString>& ratePercent) {
    const QVariantMap company = companyHeader(readCompanyRow(companyDb));
    std::vector<QVariantMap> rows;
    int n = 0;
    for (const ShareRow& s : report.rows) {
        QVariantMap r;
        // companyHeader has already keyed its values C1, C2 and so on, so they are copied across
        // under the same names.
        for (int c = 1; c <= 6; ++c) r[QStringLiteral("C%1").arg(c)] = company.value(QStringLiteral("C%1").arg(c));
        r[QStringLiteral("T1")] = typedDate(s.date);
        r[QStringLiteral("T2")] = QString::number(s.vchNo);
        r[QStringLiteral("T3")] = s.patient;
        r[QStringLiteral("T4")] = s.gender;
        r[QStringLiteral("T5")] = s.series;
        r[QStringLiteral("T6")] = QString();
        r[QStringLiteral("T7")] = s.guardian;
        r[QStringLiteral("N8")] = s.amount;
        // The staged column is a number, so a missing share becomes 0 here and no longer differs
        // from a real 0.
        r[QStringLiteral("N9")] = s.share.value_or(0);
        r[QStringLiteral("T16")] = QStringLiteral("Doctor Commission Report");
        r[QStringLiteral("T17")] = QStringLiteral("From ") + typedDate(from) + QStringLiteral(" To ") + typedDate(to);
        r[QStringLiteral("M1")] = QStringLiteral("Doctor Name : ") + doctorName;
        // Without a percentage the key T18 is left out of the row altogether, not staged as 0.
        if (ratePercent) r[QStringLiteral("T18")] = numberText(Val(*ratePercent));
        r[QStringLiteral("N1")] = ++n;
        rows.push_back(r);
    }
    return rows;
}

// The inner join leaves out visits whose DoctorID matches no account, and a doctor without visits
// in the period does not appear.
std::vector<SummaryDoctor> doctorProfitSummary(Database& db, const QDate& from, const QDate& to) {
    // One query: the visits of the period with their doctor's account, doctor by doctor.
    Recordset rs = db.query(QStringLiteral("SELECT a.AccountID, a.AccountName, a.InterestRate, v.VoucherID, v.EntryDate, v.VchNo,"
                                           " v.PatientName, v.SaleTypeName, v.TotalAmount FROM Voucher v JOIN Account a ON a.AccountID = v.DoctorID"
                                           " WHERE v.TransactionType = 'OPD Entry' AND v.EntryDate BETWEEN ? AND ?"
                                           " ORDER BY a.AccountName, a.AccountID, v.EntryDate, v.VchNo, v.VoucherID"),
                            {isoDate(from), isoDate(to)});
    std::vector<SummaryDoctor> out;
    while (rs.next()) {
        const qint64 account = rs.integer(QStringLiteral("AccountID"));
        // A new doctor starts whenever the account id changes, which works only because the query
        // sorts by id within a name. Rows for accounts 7, 7, 9 make two entries; without the id in
        // the sort, two doctors of one name could arrive as 7, 9, 7 and make three.
        if (out.empty() || out.back().accountId != account) out.push_back({account, rs.text(QStringLiteral("AccountName")), {}});
        SummaryVisit v;
        v.voucherId = rs.integer(QStringLiteral("VoucherID"));
        v.date = rs.date(QStringLiteral("EntryDate"));
        v.vchNo = rs.integer(QStringLiteral("VchNo"));
        v.patient = rs.text(QStringLiteral("PatientName"));
        v.series = rs.text(QStringLiteral("SaleTypeName"));
        v.amount = rs.amount(QStringLiteral("TotalAmount"));
        // The join repeats the doctor's rate on each visit. A rate of 20 on 750 gives 150.00,
        // rounded per visit as in the commission report.
        v.commission = money::round(rs.number(QStringLiteral("InterestRate")) * v.amount.value() / 100.0);
        out.back().visits.push_back(v);
    }
    return out;
}

std::vector<QVariantMap> doctorProfitPrintRows(Database& companyDb, const std::vector<SummaryDoctor>& doctors, const QString& heading,
                                               const QDate& from, const QDate& to) {
    const QVariantMap company = readCompanyRow(companyDb);
    // The position decides the print column: the first name fills C1, the last C8. A name that the
    // company row lacks gives an empty text.
    const char* const header[8] = {"CompanyName", "address", "Address2", "city", "phone", "mobile", "email", "DutyType"};
    std::vector<QVariantMap> rows;
    // The nesting is flattened to one row per visit, so a doctor with an empty visit list leaves
    // no trace in the print.
    for (const SummaryDoctor& d : doctors)
        for (const SummaryVisit& v : d.visits) {
            QVariantMap r;
            r[QStringLiteral("T1")] = QStringLiteral("          ") + typedDate(v.date);
            r[QStringLiteral("T2")] = QString::number(v.voucherId);
            r[QStringLiteral("T3")] = v.patient;
            r[QStringLiteral("T4")] = v.series;
            r[QStringLiteral("T5")] = money::plain(v.amount);
            r[QStringLiteral("T6")] = money::text(v.commission);
            r[QStringLiteral("T7")] = d.name;
            // The print groups by the doctor's account: two doctors of one name stay apart, as listed.
            r[QStringLiteral("T8")] = QString::number(d.accountId);
            r[QStringLiteral("T16")] = heading;
            r[QStringLiteral("T17")] = QStringLiteral("From : ") + typedDate(from) + QStringLiteral(" To ") + typedDate(to);
            for (int c = 0; c < 8; ++c) r[QStringLiteral("C%1").arg(c + 1)] = company.value(QString::fromLatin1(header[c])).toString();
            rows.push_back(r);
        }
    return rows;
}

std::optional<VoucherEntry> commissionJournal(Database& db, qint64 doctorId, double totalShare, const QDate& to) {
    // Rounding comes before the tests, so a total that rounds to nothing, such as 0.004, makes no
    // journal at all.
    const double s = money::round(totalShare);
    if (s == 0) return std::nullopt;
    VoucherEntry e;
    e.kind = QStringLiteral("Journal");
    e.date = to;
    // Returns ahead of the account lookups, so a negative total is not refused for a missing
    // account.
    if (s < 0) return e;  // a journal of that date, with no line to post
    Recordset doctor = db.query(QStringLiteral("SELECT AccountID, AccountName FROM Account WHERE AccountID = ?"), {doctorId});
    if (!doctor.next()) throw PostingRefused(QStringLiteral("Account not found (ID %1)").arg(doctorId), QStringLiteral("cboDoctorName"));
    Recordset expense = db.query(QStringLiteral("SELECT AccountID, AccountName FROM Account WHERE AccountID = ?"), {kDoctorShareAccount});
    // This account is fixed by a constant and not picked on the screen, so the refusal names no
    // box, unlike the doctor's above.
    if (!expense.next()) throw PostingRefused(QStringLiteral("Account not found (ID %1)").arg(kDoctorShareAccount));
    // Both lines carry the same rounded amount, so the journal balances: a total of 1250.50
    // credits the doctor 1250.50 and debits the expense account 1250.50.
    e.lines.push_back({doctorId, QStringLiteral("C"), doctor.text(QStringLiteral("AccountName")), s, {}});
    e.lines.push_back({kDoctorShareAccount, QStringLiteral("D"), expense.text(QStringLiteral("AccountName")), s, {}});
    return e;
}

} // namespace vantrel
