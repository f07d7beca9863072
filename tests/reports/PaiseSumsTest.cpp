// Sums exact to the paisa in every book: a party debited once with 300,000,000,000.00 and then 2,500
// times each with 0.10 and 0.70 owes 300,000,002,000.00 in its balance, its ledger, the trial
// balance, the outstanding list, the day book and the month summary, and the sales account
// credited with the same shows it in the trading account. Added up as doubles the same lines give
// another figure.
#include "TempHome.h"

#include "books/BalanceService.h"
#include "books/Posting.h"
#include "company/SchemaCatalogue.h"
#include "platform/Database.h"
#include "platform/Money.h"
#include "reports/CashBook.h"
#include "reports/DayBook.h"
#include "reports/FinalAccounts.h"
#include "reports/GroupBalanceList.h"
#include "reports/LedgerQuery.h"
#include "reports/Outstanding.h"

#include <functional>

using namespace vantrel;

namespace {

constexpr qint64 kParty = 700;
constexpr qint64 kSales = 701;
const QDate kYearStart(2025, 4, 1), kYearEnd(2026, 3, 31);

class PaiseSumsTest : public TempHomeTest {
protected:
    void SetUp() override {
        const QString path = home.file(QStringLiteral("big.mdb"));
        createDatabase(path, QStringLiteral("k"), DbKind::Company);
        db = Database::open(path, QStringLiteral("k"));
        db.exec(QStringLiteral("INSERT INTO FinancialYear (StartDate, EndDate) VALUES ('2025-04-01', '2026-03-31')"));
        db.exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, AccountsGroupID, AccountsGroupName, OpBal, DC, OpBal1)"
                               " VALUES (700, 'Big Party', 16, 'CUSTOMERS', 0, 'D', 0), (701, 'Big Sales', 23, 'Sales Accounts', 0, 'C', 0)"));
        Transaction tx(db);
        sell(QDate(2025, 4, 2), 300000000000.00);
        for (int i = 0; i < 2500; ++i) {
            sell(kYearStart.addDays(2 + i % 300), 0.10);
            sell(kYearStart.addDays(2 + i % 300), 0.70);
        }
        tx.commit();
    }
    void TearDown() override { db.close(); }
    void sell(const QDate& date, double amount) {
        VoucherDocument doc;
        doc.header.kind = QStringLiteral("Journal");
        doc.header.vchNo = ++n;
        doc.header.entryDate = date;
        doc.lines = {PostingLine::debit(kParty, amount), PostingLine::credit(kSales, amount)};
        postVoucher(db, doc);
    }
    Database db;
    qint64 n = 0;
};

} // namespace

TEST_F(PaiseSumsTest, EveryBookGivesTheExactFigure) {
    const QString exact = QStringLiteral("300000002000.00");
    // The same lines added one after another as doubles (the engine's own SUM() now compensates for
    // its rounding, but a running double total does not).
    double doubled = 0;
    Recordset lines = db.query(QStringLiteral("SELECT Amount1 FROM Ledger WHERE AccountID = ? ORDER BY rowid"), {kParty});
    while (lines.next()) doubled += lines.number(0);
    ASSERT_NE(money::text(doubled), exact);

    struct Figure {
        const char* report;
        std::function<double()> read;
    };
    const Figure figures[] = {
        {"balance", [&] { return *GetBalance(db, QString::number(kParty), QStringLiteral("1")); }},
        {"balance as an amount", [&] { return accountBalance(db, kParty, Book::Main, BalanceSpan::AsOf, kYearEnd)->value(); }},
        {"ledger closing", [&] { return accountLedger(db, kParty, LedgerPeriod(kYearStart, kYearEnd)).closing; }},
        {"ledger debits", [&] { return accountLedger(db, kParty, LedgerPeriod(kYearStart, kYearEnd)).totalDebit; }},
        {"ledger of both books", [&] { return accountLedger(db, kParty, LedgerPeriod(kYearStart, kYearEnd, Book::Both)).closing; }},
        {"account totals", [&] { return accountTotals(db, {kParty}, LedgerPeriod(kYearEnd, kYearEnd)).front().closing; }},
        {"day-wise ledger", [&] { return dayWiseLedger(db, kParty, LedgerPeriod(kYearStart, kYearEnd)).totalDebit; }},
        {"trial balance row",
         [&] {
             for (const auto& r : finals::closingTrial(db, kYearEnd).rows)
                 if (r.accountId == kParty) return r.debit;
             return 0.0;
         }},
        {"trial balance total", [&] { return finals::closingTrial(db, kYearEnd).totalDr; }},
        {"trading account",
         [&] {
             for (const auto& r : finals::tradingAccount(db, kYearStart, kYearEnd).credit)
                 if (r.accountId == kSales) return r.amount;
             return 0.0;
         }},
        {"outstanding list",
         [&] { return outstandingList(db, OutstandingSide::Receivable, Book::Main, kYearEnd, {}).front().balance; }},
        {"group balances", [&] { return groupNameBalances(db, QStringLiteral("CUSTOMERS"), kYearEnd).front().balance; }},
        {"day book", [&] { return loadDayBook(db, {kYearStart, kYearEnd, {}, {}, {}, {}}).totalDr; }},
        {"month summary", [&] { return loadMonthlySummary(db, kParty, kYearStart, kYearEnd).closing; }},
    };
    for (const Figure& f : figures) EXPECT_EQ(money::text(f.read()), exact) << f.report;
}
