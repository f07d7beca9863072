/*
 * Builds an account's cash or bank book, the cash account's daily summary and an account's
 * twelve-month summary, and hands each to printing. Every load starts from the typed opening,
 * carries a signed balance (debit positive) forward line by line or period by period, and returns
 * a plain result struct. The balance is kept as Amount while it runs and becomes a double when
 * stored in the result. The stage functions take that finished struct and do not read the ledger
 * again: they take the company header from one database and write numbered or dated rows to the
 * other.
 */
#include "reports/CashBook.h"

#include "books/BookRules.h"
#include "books/MasterChecks.h"
#include "books/MonthTotals.h"
#include "platform/Dates.h"
#include "platform/Errors.h"
#include "platform/Money.h"
#include "platform/RowChunks.h"
#include "printing/Staging.h"

#include <QHash>
#include <QLocale>

namespace vantrel {

namespace {

using money::Amount;

// The statement passed in must name its columns AccountID and AccountName, and its ORDER BY is the
// order of the list, since nothing is sorted here.
std::vector<AccountChoice> choices(Database& db, const QString& sql) {
    std::vector<AccountChoice> out;
    Recordset rs = db.query(sql);
    while (rs.next()) out.push_back({rs.integer(QStringLiteral("AccountID")), rs.text(QStringLiteral("AccountName"))});
    return out;
}

QString accountName(Database& db, qint64 accountId) {
    const QVariant v = db.scalar(QStringLiteral("SELECT AccountName FROM Account WHERE AccountID = ?"), {accountId});
    // A failure of the load, as reading a row that is not there: the screen's error box shows it.
    if (!v.isValid()) throw Error(3021, QStringLiteral("No current record."));
    return v.toString();
}

// Signed sum of the account's lines as typed, dated before `from` (both books, every kind): the
// month totals of the months before From's and the lines of its month before it, where the file
// keeps them.
Amount movedBefore(Database& db, qint64 accountId, const QDate& from) {
    // The statement is built before it is run because building it also fills `params`, in the
    // order its marks stand. The sum comes back in whole paise, so 1,234.50 arrives as 123450 and
    // never passes through a floating-point figure. No value at all converts to 0, which leaves
    // the opening as typed.
    LinesBefore typed;
    typed.typed = true;
    typed.account = accountId;
    Params params;
    const QString sql = paiseBeforeSql(keepsMonthTotals(db), typed, isoDate(from), params);
    return Amount::fromPaise(db.scalar(QStringLiteral("SELECT Paise FROM (%1)").arg(sql), params).toLongLong());
}

// The account's opening as typed: the books' cash views open from it.
Amount typedOpeningOf(Database& db, qint64 accountId) {
    Recordset rs = db.query(QStringLiteral("SELECT OpBal, DC FROM Account WHERE AccountID = ?"), {accountId});
    // An unknown account opens at zero here instead of failing. The cash and bank book looks up
    // the name first, so that load stops before it gets this far.
    if (!rs.next()) return {};
    return typedOpening(rs.amount(QStringLiteral("OpBal")).value(), rs.text(QStringLiteral("DC")));
}

// Each day's or month's receipts and payments of the account as typed, in paise; `dated` keeps the
// lines between two dates (bound after the account).
QString sidesSql(const QString& period, bool dated = true) {
    // Callers read the columns by position: 0 is the period, 1 the debits, 2 the credits. The
    // period expression decides the grouping, and a caller that carries a balance must add its own
    // ORDER BY. With `dated` off there is one mark to bind, the account; with it on there are
    // three.
    return QStringLiteral("SELECT %1 AS Period, %2 AS Dr, %3 AS Cr FROM Ledger WHERE AccountID = ?%4 GROUP BY Period")
        .arg(period, paiseSumSql(sideAmountSql(true, QStringLiteral("DC"), QStringLiteral("Amount"))),
             paiseSumSql(sideAmountSql(false, QStringLiteral("DC"), QStringLiteral("Amount"))),
             dated ? QStringLiteral(" AND EntryDate >= ? AND EntryDate < ?") : QString());
}

} // namespace

QString balanceWithSide(double balance) {
    // Rounding comes before the sign test, so a residue under half a paisa cannot choose the side:
    // 0.004 becomes zero and reads "0.00 Cr.", not "0.00 Dr.". A balance of -40 is negated and
    // reads 40.00 with "Cr.".
    const Amount b = Amount::rounded(balance);
    return b > Amount{} ? money::text(b) + QStringLiteral(" Dr.") : money::text(-b) + QStringLiteral(" Cr.");
}

std::vector<AccountChoice> cashBankAccounts(Database& db) {
    // The sub-select goes down one level of UnderGroupID, so an account in a group below such a
    // sub-group is not listed.
    return choices(db, QStringLiteral("SELECT AccountID, AccountName FROM Account WHERE AccountsGroupID IN (11, 12) OR AccountsGroupID IN"
                                      " (SELECT AccountsGroupID FROM AccountsGroup WHERE UnderGroupID IN (11, 12)) ORDER BY AccountName COLLATE NOCASE"));
}

std::vector<AccountChoice> allAccounts(Database& db) {
    return choices(db, QStringLiteral("SELECT AccountID, AccountName FROM Account ORDER BY AccountName COLLATE NOCASE"));
}

double storedOpening(Database& db, qint64 accountId) { return typedOpeningOf(db, accountId).value(); }

QString cashBookShortType(const QString& kind) {
    // The table is built once, on the first call. Keys match exactly, including case and the dot
    // in "Credit.Note"; a kind that is not found is returned as its own label.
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
    // Looked up before any line is read, so an id without an account ends the load here and never
    // gives an empty book.
    out.account = accountName(db, accountId);
    out.from = from;
    out.to = to;
    // The balance brought forward: an opening of 1000 debit with 200 received and 50 paid before
    // From starts the book at 1150. This same variable then runs through the lines, so the opening
    // has to be copied out before the loop.
    Amount balance = typedOpeningOf(db, accountId) + movedBefore(db, accountId, from);
    out.opening = balance.value();
    // The lines with every column shown come from the account's own index, in its order (no sort by
    // the engine): the book reads the pages its lines fill, not the pages of every line of the file.
    // The lines of one voucher on one day are put in the order they were written as they are read.
    Recordset rs = db.query(QStringLiteral("SELECT VoucherID, EntryDate, TranType, OT5, OM6, Amount, DC, rowid AS line FROM Ledger"
                                           " WHERE AccountID = ? AND EntryDate >= ? AND EntryDate < ?"
                                           " ORDER BY EntryDate, VoucherID"),
                            {accountId, isoDate(from), isoDate(to.addDays(1))});
    // Column positions are found once, ahead of the loop, so that reading a line needs no search
    // by name.
    const int voucher = rs.columnIndex(QStringLiteral("VoucherID")), date = rs.columnIndex(QStringLiteral("EntryDate")),
              kind = rs.columnIndex(QStringLiteral("TranType")), name = rs.columnIndex(QStringLiteral("OT5")),
              narration = rs.columnIndex(QStringLiteral("OM6")), amountAt = rs.columnIndex(QStringLiteral("Amount")),
              dc = rs.columnIndex(QStringLiteral("DC")), line = rs.columnIndex(QStringLiteral("line"));
    money::Total receipts, payments;
    RowChunks<CashBookLine> read;
    WrittenOrder<std::pair<QString, qint64>> order;
    // The balance at the start of the current run, a run being the consecutive lines with one date
    // text and one voucher. It is what settle() restarts from.
    Amount before;
    // Settling may change the order of lines within a run, which makes their balances wrong from
    // the first moved line on, so they are worked out again from the run's start. Say a run starts
    // at 100 and is read as payment 30, receipt 50: the balances go 70, 120. With the receipt
    // first they go 150, 120. The end is the same either way, so the running balance and the
    // totals need no correction.
    const auto settle = [&] {
        if (const auto first = order.settle(read)) {
            Amount b = before;
            for (std::size_t g = *first; g < read.size(); ++g) {
                CashBookLine& m = read[g];
                m.before = b.value();
                b += m.debit ? Amount::rounded(m.receipt) : -Amount::rounded(m.payment);
                m.after = b.value();
            }
        }
    };
    while (rs.next()) {
        const std::pair<QString, qint64> run{rs.text(date), rs.integer(voucher)};
        // The finished run is settled while `before` still holds its own starting balance; taking
        // the new balance first would recompute the old run from the wrong figure.
        if (order.startsRun(run)) {
            settle();
            before = balance;
        }
        CashBookLine& l = read.add();
        l.voucherId = run.second;
        l.date = rs.date(date);
        l.type = cashBookShortType(rs.text(kind));
        l.name = rs.text(name);
        l.narration = rs.text(narration);
        // Each amount is rounded to the paisa before it is added, so the total equals the sum of
        // the figures shown. Two stored 33.335 count as 33.34 each and give 66.68, not 66.67.
        const Amount amount = Amount::rounded(rs.number(amountAt));
        l.debit = isDebitSide(rs.text(dc));
        l.before = balance.value();
        if (l.debit) {
            l.receipt = amount.value();
            receipts += amount;
            balance += amount;
        } else {
            l.payment = amount.value();
            payments += amount;
            balance -= amount;
        }
        l.after = balance.value();
        order.place(read, run, rs.integer(line));
    }
    // The last run has no following line to trigger its settling, so it is done here, and before
    // the lines are moved out because settle() works on `read`.
    settle();
    read.moveInto(out.lines);
    out.totalReceipt = receipts.value();
    out.totalPayment = payments.value();
    out.closing = balance.value();
    return out;
}

void stageCashBankBook(Database& companyDb, Database& registerDb, const CashBankBookResult& book) {
    QVariantMap header = companyHeader(readCompanyRow(companyDb));
    header.insert(QStringLiteral("T8"), QStringLiteral("Op. Bal : ") + money::text(qAbs(book.opening)));
    header.insert(QStringLiteral("T16"), QStringLiteral("Account of ") + book.account + QStringLiteral(" From ") +
                                             typedDate(book.from) + QStringLiteral(" To ") + typedDate(book.to));
    // Rows are made one at a time by index, so a long book is not first copied into a second list
    // of maps.
    stagePrintingRows(registerDb, header, book.lines.size(), [&](size_t i) {
        const CashBookLine& l = book.lines[i];
        QVariantMap m;
        m.insert(QStringLiteral("FromDate"), typedDate(l.date));
        m.insert(QStringLiteral("T2"), l.type);
        m.insert(QStringLiteral("T3"), l.name);
        m.insert(QStringLiteral("T4"), balanceWithSide(l.after));
        m.insert(QStringLiteral("T6"), l.narration);
        m.insert(QStringLiteral("T11"), balanceWithSide(l.before));
        m.insert(QStringLiteral("N1"), static_cast<qint64>(i + 1));
        m.insert(QStringLiteral("N2"), l.receipt);
        m.insert(QStringLiteral("N3"), l.payment);
        // The balance before the line is split by side into two columns without a sign: 250 gives
        // N4 250 and N5 0, while -40 gives N4 0 and N5 40.
        m.insert(QStringLiteral("N4"), l.before > 0 ? l.before : 0.0);
        m.insert(QStringLiteral("N5"), l.before > 0 ? 0.0 : -l.before);
        m.insert(QStringLiteral("N6"), l.after > 0 ? l.after : 0.0);
        return m;
    });
}

CashSummaryResult loadCashSummary(Database& db, const QDate& from, const QDate& to) {
    CashSummaryResult out;
    out.from = from;
    out.to = to;
    Amount balance = typedOpeningOf(db, kCashAccount) + movedBefore(db, kCashAccount, from);
    out.opening = balance.value();
    // Grouping by the first ten characters puts all lines of a date together whatever follows in
    // the stored text. The order matters, because each day opens with the closing of the day
    // before. A date without lines gives no row, and the balance passes over it unchanged.
    Recordset rs = db.query(sidesSql(QStringLiteral("substr(EntryDate, 1, 10)")) + QStringLiteral(" ORDER BY Period"),
                            {kCashAccount, isoDate(from), isoDate(to.addDays(1))});
    money::Total receipts, payments;
    while (rs.next()) {
        SummaryDay d;
        d.day = fromIsoDate(rs.text(QStringLiteral("Period")));
        d.opening = balance.value();
        const Amount receipt = paiseAt(rs, 1), payment = paiseAt(rs, 2);
        d.receipt = receipt.value();
        d.payment = payment.value();
        balance += receipt - payment;
        d.closing = balance.value();
        receipts += receipt;
        payments += payment;
        out.days.push_back(d);
    }
    out.totalReceipt = receipts.value();
    out.totalPayment = payments.value();
    out.closing = balance.value();
    return out;
}

void stageCashSummary(Database& companyDb, Database& registerDb, const CashSummaryResult& summary) {
    // Kept in a variable because two of its fields go into the header besides what companyHeader()
    // takes from it.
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
        QVariantMap m;
        m.insert(QStringLiteral("T1"), typedDate(d.day));
        m.insert(QStringLiteral("N2"), d.opening);
        m.insert(QStringLiteral("N3"), d.receipt);
        m.insert(QStringLiteral("N4"), d.payment);
        m.insert(QStringLiteral("N5"), d.closing);
        rows.push_back(std::move(m));
    }
    stagePrintingRows(registerDb, header, rows);
}

MonthlySummaryResult loadMonthlySummary(Database& db, qint64 accountId, const QDate& start, const QDate& end) {
    MonthlySummaryResult out;
    out.accountId = accountId;
    Amount balance;
    Recordset o = db.query(QStringLiteral("SELECT AccountName, OpBal, DC FROM Account WHERE AccountID = ?"), {accountId});
    // Without the account the name and opening text stay empty and the balance starts at zero, but
    // the twelve months are still produced.
    if (o.next()) {
        out.account = o.text(QStringLiteral("AccountName"));
        balance = typedOpening(o.amount(QStringLiteral("OpBal")).value(), o.text(QStringLiteral("DC")));
        // The side comes from DC and not from the sign of the balance, so a zero opening marked as
        // debit reads "0.00 Dr." here, where balanceWithSide() would give "0.00 Cr.".
        out.openingText = money::text(o.number(QStringLiteral("OpBal"))) +
                          (isDebitSide(o.text(QStringLiteral("DC"))) ? QStringLiteral(" Dr.") : QStringLiteral(" Cr."));
    }
    out.opening = balance.value();
    // Each month's sums by the month alone: a company file holds one financial year.
    QHash<int, std::pair<Amount, Amount>> sums;
    // Characters 6 and 7 of the date are the month: "2025-04-17" gives 4. The cast makes it a
    // number, matching the integer key looked up below. No order is asked for since the months are
    // fetched by key.
    Recordset rs = db.query(sidesSql(QStringLiteral("CAST(substr(EntryDate, 6, 2) AS INTEGER)"), false), {accountId});
    while (rs.next()) sums.insert(static_cast<int>(rs.integer(0)), {paiseAt(rs, 1), paiseAt(rs, 2)});
    // April to March, the first nine months under the year's first year, the last three its last.
    const QLocale english(QLocale::English);
    money::Total dr, cr;
    for (int i = 0; i < 12; ++i) {
        // Turns the position into a calendar month: 0 gives 4 (April), 8 gives 12 (December), 9
        // gives 1 (January) and 11 gives 3 (March).
        const int month = (i + 3) % 12 + 1;
        SummaryMonth s;
        s.caption = english.monthName(month) + QStringLiteral(" - ") + QString::number(month >= 4 ? start.year() : end.year());
        // A month without lines is not in the hash and yields two zero amounts, so it is still
        // listed and repeats the balance of the month before.
        const auto [debit, credit] = sums.value(month);
        s.debit = debit.value();
        s.credit = credit.value();
        balance += debit - credit;
        s.balance = balance.value();
        dr += debit;
        cr += credit;
        out.months.push_back(s);
    }
    out.totalDr = dr.value();
    out.totalCr = cr.value();
    out.closing = balance.value();
    return out;
}

void stageMonthlySummary(Database& companyDb, Database& registerDb, const MonthlySummaryResult& summary) {
    QVariantMap header = companyHeader(readCompanyRow(companyDb));
    header.insert(QStringLiteral("T16"), QStringLiteral("MONTHLY SUMMARY OF : ") + summary.account);
    std::vector<QVariantMap> rows;
    qint64 n = 0;
    for (const SummaryMonth& s : summary.months) {
        QVariantMap m;
        m.insert(QStringLiteral("T1"), s.caption);
        m.insert(QStringLiteral("T2"), money::text(s.debit));
        m.insert(QStringLiteral("T3"), money::text(s.credit));
        m.insert(QStringLiteral("T4"), balanceWithSide(s.balance));
        m.insert(QStringLiteral("N1"), ++n);
        rows.push_back(std::move(m));
    }
    stagePrintingRows(registerDb, header, rows);
}

} // namespace vantrel
