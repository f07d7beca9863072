/*
 * Works out compound interest on an account, prepares it for printing and posts it as a journal.
 * cumulativeInterest() reads the ledger, turns its lines into signed movements and passes them to
 * cumulativeRows(), which does the arithmetic without touching the database. The resulting struct
 * then feeds both the print rows and postCumulativeInterest(), so paper and journal show the same
 * totals. The narration ties the posting together: it is written on the journal lines and is also
 * the text by which an earlier posting of the range is found.
 */
#include "reports/CumulativeInterest.h"

#include "books/Posting.h"
#include "platform/Dates.h"
#include "platform/Money.h"
#include "platform/Numbers.h"
#include "reports/LedgerQuery.h"
#include "reports/frmLogBookPrints.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

// Fixed for leap years too: 1000 at 10 percent over 366 days bears 100.27.
constexpr int kYearDays = 365;
const QString kJournal = QStringLiteral("Journal");

} // namespace

int interestPeriodMonths(const QString& period) {
    static const std::pair<const char*, int> periods[] = {{"Monthly", 1}, {"Quarterly", 3}, {"Half Yearly", 6}, {"Yearly", 12}};
    for (const auto& [name, months] : periods)
        if (period == QLatin1String(name)) return months;
    // Not an error here: cumulativeRows() refuses a length of 0.
    return 0;
}

double CumulativeRow::interest() const { return (money::Amount::rounded(receivable) - money::Amount::rounded(payable)).value(); }

std::vector<CumulativeRow> cumulativeRows(double opening, const std::vector<InterestMovement>& movements, const QDate& from,
                                          const QDate& to, const CumulativeTerms& terms) {
    if (!from.isValid() || !to.isValid() || from > to)
        throw InterestRefused(QStringLiteral("The From Date is after the To Date: there is no period to charge."));
    // The loop below moves on by this many months; with 0 the start would never pass To and the
    // loop would not end.
    if (terms.months <= 0)
        throw InterestRefused(QStringLiteral("Choose the Interest Period: Monthly, Quarterly, Half Yearly or Yearly."));
    // The finite test is needed besides the sign test, because NaN compares false with everything
    // and would pass as "not below 0".
    if (!std::isfinite(terms.debitRate) || !std::isfinite(terms.creditRate) || terms.debitRate < 0 || terms.creditRate < 0)
        throw InterestRefused(QStringLiteral("An interest rate below 0 cannot be charged."));
    std::vector<InterestMovement> moves;
    for (const InterestMovement& m : movements)
        if (m.date >= from && m.date <= to) moves.push_back(m);
    // The walk below goes through the movements once with `next`, which never steps back, so they
    // must stand in date order.
    std::stable_sort(moves.begin(), moves.end(), [](const auto& a, const auto& b) { return a.date < b.date; });

    std::vector<CumulativeRow> rows;
    money::Amount balance = money::Amount::rounded(opening);
    size_t next = 0;
    for (int k = 0;; ++k) {
        // Counted from From each time, so a period that starts on the 31st keeps its day.
        const QDate start = from.addMonths(k * terms.months);
        if (start > to) break;
        // The day before the next period's start, so periods meet without a gap or overlap. From
        // 31 January, monthly: the first runs to 27 February, the second from 28 February to 30
        // March, the third from 31 March.
        const QDate end = std::min(from.addMonths((k + 1) * terms.months).addDays(-1), to);
        double receivable = 0, payable = 0;
        for (QDate d = start; d <= end;) {
            while (next < moves.size() && moves[next].date <= d) balance += money::Amount::rounded(moves[next++].amount);
            // The period is cut into stretches of unchanged balance. Movements dated up to `d` are
            // already in the balance, so the next one lies later and the stretch ends the day
            // before it. With 6000 debit on 1 April, 4000 more on the 11th and 12 percent, April
            // has 10 days on 6000 (19.726) and 20 days on 10000 (65.753), together 85.48.
            const QDate stop = next < moves.size() && moves[next].date <= end ? moves[next].date.addDays(-1) : end;
            const double days = d.daysTo(stop) + 1;
            // Tested for each stretch, so a balance that changes sides within a period bears both
            // kinds of interest, and a zero balance bears none.
            if (balance > money::Amount{}) receivable += balance.value() * terms.debitRate / 100.0 * days / kYearDays;
            if (balance < money::Amount{}) payable += -balance.value() * terms.creditRate / 100.0 * days / kYearDays;
            d = stop.addDays(1);
        }
        CumulativeRow row;
        row.from = start;
        row.to = end;
        row.days = static_cast<int>(start.daysTo(end)) + 1;
        row.balance = balance.value();
        // The allotment: each period's interest rounded half away from zero to the paisa.
        const money::Amount r = money::Amount::rounded(receivable), p = money::Amount::rounded(payable);
        row.receivable = r.value();
        row.payable = p.value();
        // The rounded figures are carried, not the exact ones, so each row adds up as shown:
        // 10000.00 with 85.48 gives 10085.48, on which the next period is charged.
        balance += r - p;
        row.net = balance.value();
        rows.push_back(row);
    }
    return rows;
}

CumulativeInterest cumulativeInterest(Database& db, qint64 accountId, const QDate& from, const QDate& to, const QString& period,
                                      double debitRate, double creditRate) {
    CumulativeInterest c;
    c.accountId = accountId;
    c.from = from;
    c.to = to;
    c.period = period;
    c.terms = {debitRate, creditRate, interestPeriodMonths(period)};
    // Both books count, as on the simple interest screen.
    const AccountLedger ledger = accountLedger(db, accountId, LedgerPeriod(from, to, Book::Both));
    c.accountName = ledger.accountName;
    std::vector<InterestMovement> moves;
    // Credits are negated to fit the debit-positive balance.
    for (const LedgerLine& l : ledger.lines) moves.push_back({l.date, l.isDebit ? l.amount : -l.amount});
    c.rows = cumulativeRows(ledger.opening, moves, from, to, c.terms);
    // Sums the rounded interest of the rows, so the totals agree with the list to the paisa.
    money::Total r, p;
    for (const CumulativeRow& row : c.rows) {
        r += row.receivable;
        p += row.payable;
    }
    c.receivable = r.value();
    c.payable = p.value();
    return c;
}

QString sidedText(double amount) {
    // Tested after rounding, so 0.004 also reads as nil and gets no side.
    return money::Amount::rounded(amount).isZero() ? money::text(0) : balanceText(amount);
}

std::vector<QVariantMap> cumulativeInterestPrintRows(const QVariantMap& header, const CumulativeInterest& calc) {
    std::vector<QVariantMap> out;
    qint64 n = 0;
    for (const CumulativeRow& row : calc.rows) {
        // Each row starts as a copy of the company header and repeats the totals and terms, so
        // every staged row is complete by itself.
        QVariantMap m = header;
        m.insert(QStringLiteral("T1"), sidedText(row.balance));
        m.insert(QStringLiteral("T2"), typedDate(row.from));
        m.insert(QStringLiteral("T3"), typedDate(row.to));
        m.insert(QStringLiteral("T4"), row.days);
        m.insert(QStringLiteral("T5"), sidedText(row.interest()));
        m.insert(QStringLiteral("T6"), sidedText(row.net));
        m.insert(QStringLiteral("T11"), money::text(calc.receivable));
        m.insert(QStringLiteral("T12"), money::text(calc.payable));
        m.insert(QStringLiteral("T16"), calc.accountName);
        m.insert(QStringLiteral("T17"), periodText(QStringLiteral("From : "), calc.from, calc.to));
        m.insert(QStringLiteral("T18"), numberText(calc.terms.debitRate));
        m.insert(QStringLiteral("T19"), numberText(calc.terms.creditRate));
        m.insert(QStringLiteral("T20"), calc.period);
        m.insert(QStringLiteral("N1"), ++n);
        out.push_back(std::move(m));
    }
    return out;
}

QString cumulativeInterestNarration(const CumulativeInterest& calc) {
    return periodText(QStringLiteral("Cumulative Interest "), calc.from, calc.to);
}

qint64 postCumulativeInterest(Database& db, const CumulativeInterest& calc, const LoginUser& user) {
    const double receivable = money::Amount::rounded(calc.receivable).value();
    const double payable = money::Amount::rounded(calc.payable).value();
    if (receivable <= 0 && payable <= 0) throw InterestRefused(QStringLiteral("The interest is nil: there is no journal to post."));
    // Read afresh, as the account may have been renamed or deleted since the calculation; the name
    // becomes the other side on the interest accounts' lines.
    const QString party = db.scalar(QStringLiteral("SELECT AccountName FROM Account WHERE AccountID = ?"), {calc.accountId}).toString();
    if (party.isEmpty()) throw InterestRefused(QStringLiteral("The account of the calculation no longer exists."));
    const QString narration = cumulativeInterestNarration(calc);
    VoucherDocument doc;
    doc.header.kind = kJournal;
    doc.header.vchNoAtPosting = true;
    doc.header.entryDate = calc.to;
    doc.header.longNarration = narration;
    doc.header.user = user;
    // Each side adds its own balanced pair and the two are not netted: 85.48 receivable and 10.00
    // payable give four lines, with the party debited 85.48 and credited 10.00.
    if (receivable > 0) {
        const QString income = interestAccountName(db, kInterestIncomeAccount);
        doc.lines.push_back(PostingLine::debit(calc.accountId, receivable).withNarration(narration).withOtherSide(income));
        doc.lines.push_back(PostingLine::credit(kInterestIncomeAccount, receivable).withNarration(narration).withOtherSide(party));
    }
    if (payable > 0) {
        const QString expense = interestAccountName(db, kInterestExpenseAccount);
        doc.lines.push_back(PostingLine::debit(kInterestExpenseAccount, payable).withNarration(narration).withOtherSide(party));
        doc.lines.push_back(PostingLine::credit(calc.accountId, payable).withNarration(narration).withOtherSide(expense));
    }
    // Checked inside the posting's transaction, so two desks posting the same interest at once cannot
    // both pass: the journal just written is the only one allowed.
    return postVoucher(db, doc, [&](Database& db, qint64 voucherId) {
        if (db.scalar(QStringLiteral("SELECT 1 FROM Ledger WHERE AccountID = ? AND TranType = ? AND ShortNarration = ? AND VoucherID <> ?"),
                      {calc.accountId, kJournal, narration, voucherId})
                .isValid())
            throw InterestRefused(QStringLiteral("The interest of %1 %2 is already posted.")
                                      .arg(party, periodText(QStringLiteral("from "), calc.from, calc.to)));
    });
}

} // namespace vantrel
