// Month totals kept in step with the ledger lines by every kind of writer: after each step the sums
// read through the month totals, for every book and kind and for bounds on, inside and between
// months, equal the sums of the lines themselves.
#include "../accounts/AccountsFixture.h"

#include "books/MonthTotals.h"
#include "books/Posting.h"
#include "company/RepairActions.h"
#include "platform/SharedFiles.h"
#include "reports/FinalAccounts.h"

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
    // The sums through the month totals against the lines', for every book and kind and bounds at,
    // inside and between months.
    void expectTotalsAsTheLines() {
        ASSERT_TRUE(keepsMonthTotals(db()));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LedgerMonth WHERE Paise = 0")), 0) << "a month of nothing is kept";
        const struct { Book book; bool trialKinds; } classes[] = {{Book::Main, true}, {Book::Main, false}, {Book::Second, false}, {Book::Both, false}};
        for (const char* bound : {"2025-04-01", "2025-04-16", "2025-05-01", "2025-05-04", "2025-06-01", "2025-07-20", "2026-04-01"})
            for (const auto& c : classes) {
                SCOPED_TRACE(std::string(bound) + " book " + std::to_string(static_cast<int>(c.book)) + (c.trialKinds ? " trial kinds" : ""));
                QString lines = QStringLiteral("SELECT AccountID, paise_sum(Amount1) FROM Ledger l WHERE l.EntryDate < ? AND ") +
                                ledgerBookCondition(c.book);
                if (c.trialKinds) lines += QStringLiteral(" AND ") + trialKindCondition();
                Params months;
                const QString fromMonths = paiseBeforeSql(true, c.book, c.trialKinds, QString::fromLatin1(bound), months);
                EXPECT_EQ(sums(fromMonths, months), sums(lines + QStringLiteral(" GROUP BY AccountID"), {QString::fromLatin1(bound)}));
            }
    }
    void raw(qint64 voucher, const QVariant& account, const QVariant& date, const QVariant& amount1, const QVariant& on5 = 0,
             const QString& kind = QStringLiteral("Journal")) {
        db().exec(QStringLiteral("INSERT INTO Ledger (VoucherID, AccountID, EntryDate, Amount1, ON5, TranType) VALUES (?, ?, ?, ?, ?, ?)"),
                  {voucher, account, date, amount1, on5, kind});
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
        {"a voucher rewritten into another month and account", [&] { rewriteVoucher(db(), first, receipt({2025, 5, 20}, 99.99, 7)); }},
        {"a voucher deleted", [&] { deleteVoucher(db(), first + 3); }},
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
    deleteVoucher(db(), 1);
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
