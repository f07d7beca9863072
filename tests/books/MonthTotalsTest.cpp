// Month totals kept in step with the ledger lines by every kind of writer: after each step the sums
// read through the month totals, for every book and kind and for bounds on, inside and between
// months, equal the sums of the lines themselves.
#include "../accounts/AccountsFixture.h"

#include "books/MonthTotals.h"
#include "books/Posting.h"
#include "company/RepairActions.h"
#include "platform/SharedFiles.h"
#include "books/BalanceService.h"
#include "reports/CashBook.h"
#include "reports/FinalAccounts.h"
#include "reports/LedgerQuery.h"
#include "reports/Outstanding.h"

#include <functional>
#include <map>

using namespace vantrel;

namespace {

class MonthTotalsTest : public AccountsFixture {
protected:
    static VoucherDocument receipt(const QDate& date, double amount, qint64 from = 6) {
        VoucherDocument d;
        d.header.kind = QStringLiteral("Receipt");
        d.header.entryDate = date;
        d.header.vchNo = 1;
        d.lines = {PostingLine::debit(kCashAccount, amount), PostingLine::credit(from, amount)};
        return d;
    }
    // Each account's sum in paise; lines without an account (which no account's balance reads) and
    // accounts whose lines add up to nothing left out.
    std::map<QString, qint64> sums(const QString& sql, const Params& params) {
        std::map<QString, qint64> out;
        Recordset rs = db().query(sql, params);
        while (rs.next())
            if (!rs.isNull(0) && rs.integer(1) != 0) out[rs.text(0)] = rs.integer(1);
        return out;
    }
    // The sums through the month totals against the lines', for every book and kind, signed and as
    // typed, by account, for one account and by the group copied onto the lines, and bounds at,
    // inside and between months.
    void expectTotalsAsTheLines() {
        ASSERT_TRUE(keepsMonthTotals(db()));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LedgerMonth WHERE Paise = 0 AND Typed = 0")), 0) << "a month of nothing is kept";
        const auto one = [](Book book, bool trialKinds, bool typed = false, LinesBefore::By by = LinesBefore::By::Account,
                            std::optional<qint64> account = {}) {
            LinesBefore w;
            w.book = book;
            w.trialKinds = trialKinds;
            w.typed = typed;
            w.by = by;
            w.account = account;
            return w;
        };
        const LinesBefore classes[] = {one(Book::Main, true), one(Book::Main, false), one(Book::Second, false), one(Book::Both, false),
                                       one(Book::Both, false, true), one(Book::Both, false, true, LinesBefore::By::Account, 6),
                                       one(Book::Main, true, false, LinesBefore::By::Group), one(Book::Both, false, true, LinesBefore::By::Group)};
        for (const char* bound : {"2025-04-01", "2025-04-16", "2025-05-01", "2025-05-04", "2025-06-01", "2025-07-20", "2026-04-01"})
            for (const LinesBefore& c : classes) {
                SCOPED_TRACE(std::string(bound) + " book " + std::to_string(static_cast<int>(c.book)) + (c.trialKinds ? " trial kinds" : "") +
                             (c.typed ? " typed" : "") + (c.account ? " one account" : "") + (c.by == LinesBefore::By::Group ? " by group" : ""));
                const bool byGroup = c.by == LinesBefore::By::Group;
                QString lines = QStringLiteral("SELECT %1, paise_sum(%2) FROM Ledger l WHERE l.EntryDate < ? AND %3")
                                    .arg(byGroup ? QStringLiteral("AccountsGroupID") : QStringLiteral("AccountID"),
                                         c.typed ? typedLineSql(QStringLiteral("l")) : QStringLiteral("Amount1"), ledgerBookCondition(c.book));
                if (c.trialKinds) lines += QStringLiteral(" AND ") + trialKindCondition();
                // A line without an account is in no account's total, so in no group's either.
                if (byGroup) lines += QStringLiteral(" AND AccountID IS NOT NULL");
                if (c.account) lines += QStringLiteral(" AND AccountID = %1").arg(*c.account);
                lines += byGroup ? QStringLiteral(" GROUP BY AccountsGroupID") : QStringLiteral(" GROUP BY AccountID");
                Params months;
                const QString fromMonths = paiseBeforeSql(true, c, QString::fromLatin1(bound), months);
                EXPECT_EQ(sums(fromMonths, months), sums(lines, {QString::fromLatin1(bound)}));
            }
    }
    void raw(qint64 voucher, const QVariant& account, const QVariant& date, const QVariant& amount1, const QVariant& on5 = 0,
             const QString& kind = QStringLiteral("Journal")) {
        db().exec(QStringLiteral("INSERT INTO Ledger (VoucherID, AccountID, EntryDate, Amount1, ON5, TranType) VALUES (?, ?, ?, ?, ?, ?)"),
                  {voucher, account, date, amount1, on5, kind});
    }
    // A line with its typed pair and the group copied onto it, as a posting or an older file leaves it.
    void typed(qint64 voucher, const QVariant& account, const QString& date, const QVariant& amount, const QVariant& dc,
               const QVariant& amount1, const QVariant& group, const QVariant& on5 = 0, const QString& kind = QStringLiteral("Journal")) {
        db().exec(QStringLiteral("INSERT INTO Ledger (VoucherID, AccountID, EntryDate, Amount, DC, Amount1, AccountsGroupID, ON5, TranType)"
                                 " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {voucher, account, date, amount, dc, amount1, group, on5, kind});
    }
};

} // namespace

TEST_F(MonthTotalsTest, EveryWriterKeepsTheTotalsAsTheLines) {
    qint64 first = 0;
    const struct Step {
        const char* what;
        std::function<void()> run;
    } steps[] = {
        {"vouchers posted over three months", [&] {
             first = postVoucher(db(), receipt({2025, 4, 3}, 100.10));
             postVoucher(db(), receipt({2025, 4, 30}, 0.70, 7));
             postVoucher(db(), receipt({2025, 5, 2}, 250));
             postVoucher(db(), receipt({2025, 6, 15}, 1.05));
         }},
        {"a voucher rewritten into another month and account", [&] { rewriteVoucher(db(), HeldRow::asItStands(first), receipt({2025, 5, 20}, 99.99, 7)); }},
        {"a voucher deleted", [&] { deleteVoucher(db(), HeldRow::asItStands(first + 3)); }},
        {"raw rows of each book and kind", [&] {
             raw(50, 6, QStringLiteral("2025-04-10"), 10.10, QVariant());
             raw(50, 6, QStringLiteral("2025-04-10"), -3.03, 1);
             raw(50, 6, QStringLiteral("2025-04-11"), 7.77, 2);
             raw(50, 6, QStringLiteral("2025-04-12"), 5.55, QStringLiteral("x"));
             raw(51, 7, QStringLiteral("2025-05-03"), 40, 0, QStringLiteral("Stock Issue"));
             raw(51, 7, QStringLiteral("2025-05-03"), -40, 0, QStringLiteral("Simple Payment"));
             raw(51, 7, QStringLiteral("2025-05-03"), 12, 0, QString());
         }},
        {"rows a date bound reads oddly", [&] {
             raw(52, 6, QStringLiteral("2025-05-03 18:30:00"), 1.005);  // a time of day, half a paisa
             raw(52, 6, QStringLiteral("2025-05"), 2.675);              // before the month's first day
             raw(52, 6, QVariant(), 9);                                  // no date: never counted
             raw(52, 6, QByteArray("\x01\x02", 2), 8);                   // bytes sort after every date
             raw(52, QVariant(), QStringLiteral("2025-05-05"), 6);       // no account
             raw(52, 6, QStringLiteral("2025-05-05"), QVariant());       // no amount
             raw(52, 6, QStringLiteral("2025-05-05"), QStringLiteral("12.345"));  // an amount kept as text
             raw(52, QStringLiteral("A7"), QStringLiteral("2025-05-05"), 4.4);    // an account id kept as text
         }},
        {"hand edits of each column the totals read", [&] {
             db().exec(QStringLiteral("UPDATE Ledger SET Amount1 = Amount1 * 2 WHERE VoucherID = 50"));
             db().exec(QStringLiteral("UPDATE Ledger SET EntryDate = '2025-07-01' WHERE VoucherID = 51 AND TranType = 'Stock Issue'"));
             db().exec(QStringLiteral("UPDATE Ledger SET AccountID = 7 WHERE VoucherID = 50 AND ON5 = 2"));
             db().exec(QStringLiteral("UPDATE Ledger SET ON5 = 1 WHERE VoucherID = 50 AND ON5 IS NULL"));
             db().exec(QStringLiteral("UPDATE Ledger SET TranType = 'Stock Receive' WHERE VoucherID = 51 AND TranType = ''"));
             db().exec(QStringLiteral("UPDATE Ledger SET EntryDate = NULL WHERE VoucherID = 52 AND Amount1 = 1.005"));
             db().exec(QStringLiteral("UPDATE Ledger SET EntryDate = '2025-06-09' WHERE VoucherID = 52 AND EntryDate IS NULL"));
             db().exec(QStringLiteral("UPDATE Ledger SET ShortNarration = 'noted', Amount1 = Amount1"));
         }},
        {"typed pairs out of step with the signed amounts, and copied groups", [&] {
             typed(70, 6, QStringLiteral("2025-04-20"), 12.5, QStringLiteral("D"), 12.5, 16);
             typed(70, 6, QStringLiteral("2025-04-21"), 3.25, QStringLiteral("d"), 3.25, 16);  // "d" is a credit
             typed(70, 7, QStringLiteral("2025-05-09"), 8, QVariant(), -8, 55);
             typed(70, 7, QStringLiteral("2025-05-09"), QVariant(), QStringLiteral("D"), -4.4, QVariant());
             typed(70, 5, QStringLiteral("2025-06-30 10:00:00"), 1.015, QStringLiteral("C"), 7, 16, 1);
             typed(70, 5, QStringLiteral("2025-06-30"), 2, QStringLiteral("D"), QVariant(), 0, 0, QStringLiteral("Simple Payment"));
             typed(70, 3, QStringLiteral("2025-05-10"), 6, QStringLiteral("C"), -6, QStringLiteral("16"));
         }},
        {"hand edits of the typed pair and the group", [&] {
             db().exec(QStringLiteral("UPDATE Ledger SET DC = 'C' WHERE VoucherID = 70 AND DC = 'd'"));
             db().exec(QStringLiteral("UPDATE Ledger SET Amount = Amount + 1 WHERE VoucherID = 70 AND AccountID = 5"));
             db().exec(QStringLiteral("UPDATE Ledger SET AccountsGroupID = 55 WHERE VoucherID = 70 AND AccountsGroupID = 16"));
             db().exec(QStringLiteral("UPDATE Ledger SET AccountsGroupID = NULL WHERE VoucherID = 70 AND AccountID = 3"));
             db().exec(QStringLiteral("UPDATE Ledger SET AccountsGroupID = 11 WHERE VoucherID = 70 AND AccountsGroupID IS NULL"));
         }},
        {"a month that adds up to nothing, then a line taken out of it", [&] {
             raw(60, 8, QStringLiteral("2025-06-02"), 5);
             raw(60, 8, QStringLiteral("2025-06-20"), -5);
             ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LedgerMonth WHERE AccountID = 8")), 0);
             db().exec(QStringLiteral("DELETE FROM Ledger WHERE VoucherID = 60 AND Amount1 > 0"));
         }},
        {"every line of an account deleted", [&] { db().exec(QStringLiteral("DELETE FROM Ledger WHERE AccountID = 6")); }},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.run();
        expectTotalsAsTheLines();
    }
    // The line taken out of the month that had added up to nothing is there.
    EXPECT_EQ(count(QStringLiteral("SELECT Paise FROM LedgerMonth WHERE AccountID = 8")), -500);
}

TEST_F(MonthTotalsTest, ALineTooLargeForPaiseIsRefusedAndTheTotalsStayWhole) {
    raw(1, 6, QStringLiteral("2025-04-10"), 10);
    EXPECT_THROW(raw(1, 6, QStringLiteral("2025-04-10"), 1e17), DbError);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Ledger")), 1);
    expectTotalsAsTheLines();
}

// The copy the program makes of a file (an older file moved to today's pages) holds the totals and
// their triggers, each total once: the copy's saves keep them in step.
TEST_F(MonthTotalsTest, ACopyOfTheFileKeepsTheTotalsInStep) {
    postVoucher(db(), receipt({2025, 4, 3}, 100.10));
    postVoucher(db(), receipt({2025, 5, 9}, 20.05, 7));
    const QString copy = home.file(QStringLiteral("copy.mdb"));
    exportCopy(db(), copy, QStringLiteral("k"), kOlderFilePageSize);
    CompanyDb = Database::open(copy, QStringLiteral("k"));
    EXPECT_EQ(count(QStringLiteral("SELECT Paise FROM LedgerMonth WHERE AccountID = 6 AND Month = '2025-04'")), -10010);
    expectTotalsAsTheLines();
    postVoucher(db(), receipt({2025, 5, 20}, 5, 7));
    deleteVoucher(db(), HeldRow::asItStands(1));
    expectTotalsAsTheLines();
}

// A dropped trigger: the reports read the lines, not totals that fell behind, until the repair makes
// the totals and their triggers again.
TEST_F(MonthTotalsTest, WithoutItsTriggersTheReportsReadTheLinesUntilTheRepair) {
    postVoucher(db(), receipt({2025, 4, 3}, 100));
    const QDate to(2026, 3, 31);
    db().exec(QStringLiteral("DROP TRIGGER LedgerMonth_add"));
    EXPECT_FALSE(keepsMonthTotals(db()));
    postVoucher(db(), receipt({2025, 5, 3}, 60));
    const finals::TrialBalance trial = finals::closingTrial(db(), to);
    EXPECT_EQ(trial.totalDr, 160);
    EXPECT_EQ(trial.difference, 0);

    repairUpdateGroups(db());
    expectTotalsAsTheLines();
    EXPECT_EQ(finals::closingTrial(db(), to).totalDr, 160);
    postVoucher(db(), receipt({2025, 6, 3}, 40));
    expectTotalsAsTheLines();
    EXPECT_EQ(finals::closingTrial(db(), to).totalDr, 200);
}

// Whether the file keeps its totals is known per connection; another desk taking a trigger away, or
// making the totals again, is seen at this desk's next report.
TEST_F(MonthTotalsTest, AnotherDesksChangeOfTheTotalsIsSeenAtTheNextReport) {
    postVoucher(db(), receipt({2025, 4, 3}, 100));
    const QDate to(2026, 3, 31);
    ASSERT_TRUE(keepsMonthTotals(db()));
    EXPECT_EQ(finals::closingTrial(db(), to).totalDr, 100);
    Database other = db().opener()();
    other.exec(QStringLiteral("DROP TRIGGER LedgerMonth_add"));
    EXPECT_FALSE(keepsMonthTotals(db()));
    // Totals that fall behind now are not read.
    postVoucher(db(), receipt({2025, 5, 3}, 60));
    EXPECT_EQ(finals::closingTrial(db(), to).totalDr, 160);
    {
        Transaction tx(other);
        buildMonthTotals(other);
        tx.commit();
    }
    expectTotalsAsTheLines();
    EXPECT_EQ(finals::closingTrial(db(), to).totalDr, 160);
}

// The final accounts give the same figures from the month totals as from the lines, for closing
// days at a month's end, inside a month and on its first day, and for a period that starts inside
// a month.
TEST_F(MonthTotalsTest, TheFinalAccountsAreTheSameFromTheTotalsAsFromTheLines) {
    for (int d = 0; d < 120; d += 3)
        postVoucher(db(), receipt(QDate(2025, 4, 1).addDays(d), 10 + d * 0.37, d % 2 ? 3 : 7));
    raw(90, 6, QStringLiteral("2025-05-07"), 3.5, 1);
    raw(90, 7, QStringLiteral("2025-05-07"), -3.5, 1);
    raw(91, 6, QStringLiteral("2025-06-09"), 8.25, 0, QStringLiteral("Stock Issue"));
    raw(91, 7, QStringLiteral("2025-06-09"), -8.25, 0, QStringLiteral("Stock Issue"));
    const auto figures = [&](const QDate& from, const QDate& to) {
        QStringList out;
        for (const finals::TrialRow& r : finals::closingTrial(db(), to).rows)
            out << QStringLiteral("%1 %2 %3").arg(r.name).arg(r.debit).arg(r.credit);
        const finals::BalanceSheet bs = finals::balanceSheet(db(), to);
        out << QStringLiteral("sheet %1 %2 %3").arg(bs.liabilitiesTotal).arg(bs.assetsTotal).arg(bs.net);
        for (const finals::StatementRow& r : finals::tradingAccount(db(), from, to).credit) out << r.name + QString::number(r.amount);
        for (const finals::AccountLine& l : finals::accountLines(db(), from, to))
            out << QStringLiteral("%1 %2 %3").arg(l.accountId).arg(l.toBalance).arg(l.period);
        return out;
    };
    const std::pair<QDate, QDate> periods[] = {{{2025, 4, 1}, {2025, 5, 31}}, {{2025, 4, 17}, {2025, 6, 14}},
                                               {{2025, 5, 1}, {2025, 7, 1}}, {{2025, 6, 10}, {2025, 6, 9}}};
    for (const auto& [from, to] : periods) {
        SCOPED_TRACE(from.toString(Qt::ISODate).toStdString() + " to " + to.toString(Qt::ISODate).toStdString());
        ASSERT_TRUE(keepsMonthTotals(db()));
        const QStringList fromTotals = figures(from, to);
        db().exec(QStringLiteral("DROP TRIGGER LedgerMonth_take"));
        const QStringList fromLines = figures(from, to);
        EXPECT_EQ(fromTotals, fromLines);
        buildMonthTotals(db());
    }
}

// Every report that opens a period reads the same opening, to the paisa, as the straightforward sum
// of every earlier line, over several months of several years: the cash book (the lines as typed,
// both books), the ledgers and the balance service (each book's signed lines), for a From on a
// month's first day, inside a month, at a year's turn, before the first line and after the last;
// the outstanding list and the grouped trial balance give the same lists from the totals as from
// the lines.
TEST_F(MonthTotalsTest, EveryOpeningIsTheSumOfEveryEarlierLine) {
    db().exec(QStringLiteral("UPDATE Account SET OpBal = 250.5, DC = 'D', OpBal1 = 250.5, MyOpBal1 = -40 WHERE AccountID = 1"));
    db().exec(QStringLiteral("UPDATE Account SET OpBal = 75, DC = 'C', OpBal1 = -75 WHERE AccountID = 6"));
    // Three and a half years of lines, a few a month on each account, in both books and of every kind.
    const QString kinds[] = {QStringLiteral("Receipt"), QStringLiteral("Payment"), QStringLiteral("Simple Receipt"), QStringLiteral("Stock Issue")};
    int n = 0;
    for (QDate d(2022, 10, 3); d < QDate(2026, 4, 1); d = d.addDays(11)) {
        ++n;
        const double amount = 10 + (n * 37 % 1000) / 100.0;
        const QVariant on5 = n % 5 == 0 ? QVariant(1) : (n % 7 == 0 ? QVariant() : QVariant(0));
        const QString kind = kinds[n % 4];
        const QString day = n % 6 == 0 ? d.toString(Qt::ISODate) + QStringLiteral(" 17:45:00") : d.toString(Qt::ISODate);
        typed(1000 + n, 1, day, amount, QStringLiteral("D"), amount, 11, on5, kind);
        typed(1000 + n, n % 2 ? 6 : 7, day, amount, QStringLiteral("C"), -amount, n % 3 ? 16 : 55, on5, kind);
        typed(2000 + n, 7, day, 1.01, QStringLiteral("D"), 1.01, 55, 0, kind);
        typed(2000 + n, 1, day, 1.01, QStringLiteral("C"), -1.01, 11, 0, kind);
    }
    // Posted vouchers of the open year too.
    for (int d = 0; d < 300; d += 17) postVoucher(db(), receipt(QDate(2025, 4, 1).addDays(d), 5 + d * 0.13, d % 2 ? 6 : 7));
    ASSERT_TRUE(keepsMonthTotals(db()));
    const auto paise = [&](const QString& sql, const Params& p) { return money::Amount::fromPaise(count(sql, p)).value(); };
    const QDate froms[] = {{2022, 1, 1}, {2022, 10, 3}, {2023, 1, 1}, {2023, 4, 1}, {2024, 2, 29}, {2025, 3, 31},
                           {2025, 4, 1},  {2025, 4, 17}, {2025, 12, 15}, {2026, 3, 1}, {2026, 7, 1}};
    for (const QDate& from : froms) {
        SCOPED_TRACE(from.toString(Qt::ISODate).toStdString());
        const QDate to = from.addMonths(1).addDays(-1);
        const Params before{from.toString(Qt::ISODate)};
        // The cash book: the typed opening and every earlier line as typed.
        const CashBankBookResult cash = loadCashBankBook(db(), kCashAccount, from, to);
        EXPECT_EQ(cash.opening, paise(QStringLiteral("SELECT 25050 + IFNULL(paise_sum(%1), 0) FROM Ledger WHERE AccountID = 1 AND EntryDate < ?")
                                          .arg(typedLineSql()), before));
        for (const Book book : {Book::Main, Book::Second, Book::Both}) {
            SCOPED_TRACE("book " + std::to_string(static_cast<int>(book)));
            const std::vector<AccountTotals> totals = accountTotals(db(), {1, 6, 7, 1}, LedgerPeriod(from, to, book));
            ASSERT_EQ(totals.size(), 4u);
            for (const AccountTotals& t : totals) {
                SCOPED_TRACE(t.accountId);
                const QString opening = QStringLiteral("(SELECT %1 FROM Account a WHERE a.AccountID = ?)").arg(openingPaiseSql(kBookOpening, book, QStringLiteral("a")));
                const QString lines = QStringLiteral("SELECT %1 + IFNULL(paise_sum(Amount1), 0) FROM Ledger l WHERE AccountID = ? AND %2 AND EntryDate < ?")
                                          .arg(opening, ledgerBookCondition(book));
                const double expected = paise(lines, {t.accountId, t.accountId, from.toString(Qt::ISODate)});
                EXPECT_EQ(t.opening, expected);
                EXPECT_EQ(accountBalance(db(), t.accountId, book, BalanceSpan::Before, from)->value(), expected);
                const QString period = QStringLiteral("SELECT IFNULL(paise_sum(CASE WHEN %1 THEN Amount1 END), 0) FROM Ledger l WHERE AccountID = ?"
                                                      " AND %2 AND EntryDate >= ? AND EntryDate < ?")
                                           .arg(debitSideSql(QStringLiteral("DC")), ledgerBookCondition(book));
                EXPECT_EQ(t.debit, paise(period, {t.accountId, from.toString(Qt::ISODate), to.addDays(1).toString(Qt::ISODate)}));
                EXPECT_EQ(t.closing, paise(lines, {t.accountId, t.accountId, to.addDays(1).toString(Qt::ISODate)}));
            }
        }
    }
    // The lists over many accounts, from the totals and from the lines (a trigger gone: the reports
    // read the lines). An account moved to another group since its lines were posted keeps its lines
    // filed under the old group, which the grouped trial balance still lists by them.
    db().exec(QStringLiteral("UPDATE Account SET AccountsGroupID = 12 WHERE AccountID = 7"));
    const auto lists = [&](const QDate& to) {
        QStringList out;
        for (const finals::TrialGroup& g : finals::closingTrialGrouped(db(), to).groups) {
            out << QStringLiteral("group %1 %2 %3").arg(g.groupId).arg(g.debit).arg(g.credit);
            for (const finals::TrialRow& r : g.accounts) out << QStringLiteral("  %1 %2 %3").arg(r.accountId).arg(r.debit).arg(r.credit);
        }
        for (const Book book : {Book::Main, Book::Second})
            for (const OutstandingSide side : {OutstandingSide::Receivable, OutstandingSide::Payable})
                for (const OutstandingParty& p : outstandingList(db(), side, book, to, {}))
                    out << QStringLiteral("party %1 %2").arg(p.accountId).arg(p.balance);
        return out;
    };
    for (const QDate& to : {QDate(2023, 6, 30), QDate(2024, 12, 14), QDate(2026, 3, 31)}) {
        SCOPED_TRACE(to.toString(Qt::ISODate).toStdString());
        ASSERT_TRUE(keepsMonthTotals(db()));
        const QStringList fromTotals = lists(to);
        EXPECT_GT(fromTotals.size(), 3);
        db().exec(QStringLiteral("DROP TRIGGER LedgerMonth_take"));
        EXPECT_EQ(fromTotals, lists(to));
        buildMonthTotals(db());
    }
}
