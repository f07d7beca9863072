#include "reports/CashBook.h"

#include "platform/Dates.h"
#include "platform/Errors.h"
#include "platform/Money.h"
#include "printing/Staging.h"

#include <QHash>
#include <QLocale>

namespace vantrel {

namespace {

std::vector<AccountChoice> choices(Database& db, const QString& sql) {
    std::vector<AccountChoice> out;
    Recordset rs = db.query(sql);
    while (rs.next()) out.push_back({rs.integer(QStringLiteral("AccountID")), rs.text(QStringLiteral("AccountName"))});
    return out;
}

QString accountName(Database& db, qint64 accountId) {
    const QVariant v = db.scalar(QStringLiteral("SELECT AccountName FROM Account WHERE AccountID = ?"), {accountId});
    // A failure of the load: the screen's error box shows it.
    if (!v.isValid()) throw Error(0, QStringLiteral("Account not found"));
    return v.toString();
}

// Signed sum of the account's lines dated before `from` (both books, every kind).
double movedBefore(Database& db, qint64 accountId, const QDate& from) {
    return db.scalar(QStringLiteral("SELECT SUM(CASE WHEN DC = 'D' THEN Amount ELSE -Amount END) FROM Ledger"
                                    " WHERE AccountID = ? AND EntryDate < ?"),
                     {accountId, isoDate(from)})
        .toDouble();
}

} // namespace

QString balanceWithSide(double balance) {
    const double b = money::round(balance);
    return b > 0 ? money::text(b) + QStringLiteral(" Dr.") : money::text(-b) + QStringLiteral(" Cr.");
}

std::vector<AccountChoice> cashBankAccounts(Database& db) {
    return choices(db, QStringLiteral("SELECT AccountID, AccountName FROM Account WHERE AccountsGroupID IN (11, 12) OR AccountsGroupID IN"
                                      " (SELECT AccountsGroupID FROM AccountsGroup WHERE UnderGroupID IN (11, 12)) ORDER BY AccountName COLLATE NOCASE"));
}

std::vector<AccountChoice> allAccounts(Database& db) {
    return choices(db, QStringLiteral("SELECT AccountID, AccountName FROM Account ORDER BY AccountName COLLATE NOCASE"));
}

double storedOpening(Database& db, qint64 accountId) {
    Recordset rs = db.query(QStringLiteral("SELECT OpBal, DC FROM Account WHERE AccountID = ?"), {accountId});
    if (!rs.next()) return 0;
    const double op = rs.number(QStringLiteral("OpBal"));
    return rs.text(QStringLiteral("DC")) == QLatin1String("D") ? op : -op;
}

QString cashBookShortType(const QString& kind) {
    static const QHash<QString, QString> labels = {
        {QStringLiteral("Quick Receipt"), QStringLiteral("Rect")},   {QStringLiteral("Quick Payment"), QStringLiteral("Pmnt")},
        {QStringLiteral("Purchase"), QStringLiteral("Prch")},        {QStringLiteral("Credit.Note"), QStringLiteral("Cr. Note")},
        {QStringLiteral("Purchase Return"), QStringLiteral("Pr Rt")}, {QStringLiteral("Sale Return"), QStringLiteral("Sl Rt")},
    };
    return labels.value(kind, kind);
}

CashBankBookResult loadCashBankBook(Database& db, qint64 accountId, const QDate& from, const QDate& to) {
    CashBankBookResult out;
    out.accountId = accountId;
    out.account = accountName(db, accountId);
    out.from = from;
    out.to = to;
    double balance = money::round(storedOpening(db, accountId) + movedBefore(db, accountId, from));
    out.opening = balance;
    Recordset rs = db.query(QStringLiteral("SELECT VoucherID, EntryDate, TranType, OT5, OM6, Amount, DC FROM Ledger"
                                           " WHERE AccountID = ? AND EntryDate >= ? AND EntryDate < ?"
                                           " ORDER BY EntryDate, VoucherID, rowid"),
                            {accountId, isoDate(from), isoDate(to.addDays(1))});
    const int voucher = rs.columnIndex(QStringLiteral("VoucherID")), date = rs.columnIndex(QStringLiteral("EntryDate")),
              kind = rs.columnIndex(QStringLiteral("TranType")), name = rs.columnIndex(QStringLiteral("OT5")),
              narration = rs.columnIndex(QStringLiteral("OM6")), amountAt = rs.columnIndex(QStringLiteral("Amount")),
              dc = rs.columnIndex(QStringLiteral("DC"));
    double receipts = 0, payments = 0;
    while (rs.next()) {
        CashBookLine l;
        l.voucherId = rs.integer(voucher);
        l.date = rs.date(date);
        l.type = cashBookShortType(rs.text(kind));
        l.name = rs.text(name);
        l.narration = rs.text(narration);
        const double amount = money::round(rs.number(amountAt));
        l.debit = rs.text(dc) == QLatin1String("D");
        l.before = balance;
        if (l.debit) {
            l.receipt = amount;
            receipts += amount;
            balance = money::round(balance + amount);
        } else {
            l.payment = amount;
            payments += amount;
            balance = money::round(balance - amount);
        }
        l.after = balance;
        out.lines.push_back(std::move(l));
    }
    out.totalReceipt = money::round(receipts);
    out.totalPayment = money::round(payments);
    out.closing = balance;
    return out;
}

void stageCashBankBook(Database& companyDb, Database& registerDb, const CashBankBookResult& book) {
    QVariantMap header = companyHeader(readCompanyRow(companyDb));
    header.insert(QStringLiteral("T8"), QStringLiteral("Op. Bal : ") + money::text(qAbs(book.opening)));
    header.insert(QStringLiteral("T16"), QStringLiteral("Account of ") + book.account + QStringLiteral(" From ") +
                                             typedDate(book.from) + QStringLiteral(" To ") + typedDate(book.to));
    std::vector<QVariantMap> rows;
    rows.reserve(book.lines.size());
    qint64 n = 0;
    for (const CashBookLine& l : book.lines) {
        QVariantMap m = header;
        m.insert(QStringLiteral("FromDate"), typedDate(l.date));
        m.insert(QStringLiteral("T2"), l.type);
        m.insert(QStringLiteral("T3"), l.name);
        m.insert(QStringLiteral("T4"), balanceWithSide(l.after));
        m.insert(QStringLiteral("T6"), l.narration);
        m.insert(QStringLiteral("T11"), balanceWithSide(l.before));
        m.insert(QStringLiteral("N1"), ++n);
        m.insert(QStringLiteral("N2"), l.receipt);
        m.insert(QStringLiteral("N3"), l.payment);
        m.insert(QStringLiteral("N4"), l.before > 0 ? l.before : 0.0);
        m.insert(QStringLiteral("N5"), l.before > 0 ? 0.0 : -l.before);
        m.insert(QStringLiteral("N6"), l.after > 0 ? l.after : 0.0);
        rows.push_back(std::move(m));
    }
    stagePrintingRows(registerDb, rows);
}

CashSummaryResult loadCashSummary(Database& db, const QDate& from, const QDate& to) {
    CashSummaryResult out;
    out.from = from;
    out.to = to;
    double balance = money::round(storedOpening(db, kCashAccount) + movedBefore(db, kCashAccount, from));
    out.opening = balance;
    Recordset rs = db.query(QStringLiteral("SELECT substr(EntryDate, 1, 10) AS Day,"
                                           " SUM(CASE WHEN DC = 'D' THEN Amount ELSE 0 END) AS Dr,"
                                           " SUM(CASE WHEN DC = 'C' THEN Amount ELSE 0 END) AS Cr FROM Ledger"
                                           " WHERE AccountID = ? AND EntryDate >= ? AND EntryDate < ? GROUP BY Day ORDER BY Day"),
                            {kCashAccount, isoDate(from), isoDate(to.addDays(1))});
    double receipts = 0, payments = 0;
    while (rs.next()) {
        SummaryDay d;
        d.day = fromIsoDate(rs.text(QStringLiteral("Day")));
        d.opening = balance;
        d.receipt = money::round(rs.number(QStringLiteral("Dr")));
        d.payment = money::round(rs.number(QStringLiteral("Cr")));
        balance = money::round(balance + d.receipt - d.payment);
        d.closing = balance;
        receipts += d.receipt;
        payments += d.payment;
        out.days.push_back(d);
    }
    out.totalReceipt = money::round(receipts);
    out.totalPayment = money::round(payments);
    out.closing = balance;
    return out;
}

void stageCashSummary(Database& companyDb, Database& registerDb, const CashSummaryResult& summary) {
    const QVariantMap company = readCompanyRow(companyDb);
    QVariantMap header = companyHeader(company);
    header.insert(QStringLiteral("C7"), company.value(QStringLiteral("email")));
    header.insert(QStringLiteral("C8"), company.value(QStringLiteral("DutyType")));
    header.insert(QStringLiteral("T16"), QStringLiteral("CASH BOOK SUMMARY"));
    header.insert(QStringLiteral("T17"), QStringLiteral("From : ") + typedDate(summary.from) + QStringLiteral(" To : ") +
                                             typedDate(summary.to));
    header.insert(QStringLiteral("N6"), summary.opening);
    std::vector<QVariantMap> rows;
    for (const SummaryDay& d : summary.days) {
        QVariantMap m = header;
        m.insert(QStringLiteral("T1"), typedDate(d.day));
        m.insert(QStringLiteral("N2"), d.opening);
        m.insert(QStringLiteral("N3"), d.receipt);
        m.insert(QStringLiteral("N4"), d.payment);
        m.insert(QStringLiteral("N5"), d.closing);
        rows.push_back(std::move(m));
    }
    stagePrintingRows(registerDb, rows);
}

MonthlySummaryResult loadMonthlySummary(Database& db, qint64 accountId, const QDate& start, const QDate& end) {
    MonthlySummaryResult out;
    out.accountId = accountId;
    out.account = accountName(db, accountId);
    out.opening = money::round(storedOpening(db, accountId));
    QHash<QString, std::pair<double, double>> sums;
    Recordset rs = db.query(QStringLiteral("SELECT substr(EntryDate, 1, 7) AS Month,"
                                           " SUM(CASE WHEN DC = 'D' THEN Amount ELSE 0 END) AS Dr,"
                                           " SUM(CASE WHEN DC = 'C' THEN Amount ELSE 0 END) AS Cr FROM Ledger"
                                           " WHERE AccountID = ? AND EntryDate >= ? AND EntryDate < ? GROUP BY Month"),
                            {accountId, isoDate(start), isoDate(end.addDays(1))});
    while (rs.next())
        sums.insert(rs.text(QStringLiteral("Month")), {rs.number(QStringLiteral("Dr")), rs.number(QStringLiteral("Cr"))});
    const QLocale english(QLocale::English);
    double balance = out.opening, dr = 0, cr = 0;
    for (QDate m(start.year(), start.month(), 1); m <= end; m = m.addMonths(1)) {
        SummaryMonth s;
        s.caption = english.monthName(m.month()) + QStringLiteral(" - ") + QString::number(m.year());
        const auto v = sums.value(m.toString(QStringLiteral("yyyy-MM")));
        s.debit = money::round(v.first);
        s.credit = money::round(v.second);
        balance = money::round(balance + s.debit - s.credit);
        s.balance = balance;
        dr += s.debit;
        cr += s.credit;
        out.months.push_back(s);
    }
    out.totalDr = money::round(dr);
    out.totalCr = money::round(cr);
    out.closing = balance;
    return out;
}

void stageMonthlySummary(Database& companyDb, Database& registerDb, const MonthlySummaryResult& summary) {
    QVariantMap header = companyHeader(readCompanyRow(companyDb));
    header.insert(QStringLiteral("T16"), QStringLiteral("MONTHLY SUMMARY OF : ") + summary.account);
    std::vector<QVariantMap> rows;
    qint64 n = 0;
    for (const SummaryMonth& s : summary.months) {
        QVariantMap m = header;
        m.insert(QStringLiteral("T1"), s.caption);
        m.insert(QStringLiteral("T2"), money::text(s.debit));
        m.insert(QStringLiteral("T3"), money::text(s.credit));
        m.insert(QStringLiteral("T4"), balanceWithSide(s.balance));
        m.insert(QStringLiteral("N1"), ++n);
        rows.push_back(std::move(m));
    }
    stagePrintingRows(registerDb, rows);
}

} // namespace vantrel
