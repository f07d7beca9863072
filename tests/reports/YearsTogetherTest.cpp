// Two years' files made by the roll-over, each giving its own new accounts the next ids: the books
// that reach back into last year pair an account only with itself.
#include "TwoYearsFixture.h"

#include "accounts/AccountMaster.h"
#include "accounts/OpeningBalances.h"
#include "books/BalanceService.h"
#include "books/CarriedAccounts.h"
#include "company/FinancialYearRollover.h"
#include "reports/AccountStatement.h"
#include "reports/LedgerQuery.h"

using namespace vantrel;

namespace {

class YearsTogetherTest : public TwoYearsTest {
protected:
    qint64 carried = 5001, fresh = 0, newLab = 0;

    // Last year (2024-25): "Cash Party" opens 100 Dr. and takes 200 Dr.; the roll-over carries it
    // at 300 Dr. Then each year makes an account of its own, which take the same id: last year's
    // "Supplier A" with a March bill of 450 and a cash sale of 75, this year's "Fresh Patient"
    // (1,000 Dr., a visit of 75). This year also makes "New Lab" (640 Dr.). Last year's books then
    // change: a 660 Cr. on 30 March, after the roll-over.
    void SetUp() override {
        TwoYearsTest::SetUp();
        const QString oldFolder = dataRoot() + QStringLiteral("/Data 1");
        {
            Database old = placeCompany(oldFolder, QStringLiteral("Years Co"));
            RegisterDb.exec(QStringLiteral("INSERT INTO Company (CompanyID, CompanyName, path) VALUES (1, 'Years Co', 'Data/Data 1')"));
            old.exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, AccountsGroupID, OpBal, DC, OpBal1) VALUES (?, 'Cash Party', 16, 100, 'D', 100)"),
                     {carried});
            line(old, 1, carried, QStringLiteral("2025-01-10"), 200);
        }
        const RolledYear made = rollOverFinancialYear(RegisterDb, PackageDb, oldFolder, QDate(2025, 4, 1), QDate(2026, 3, 31));
        lastYear = Database::open(companyDatabaseFile(oldFolder), commonDbPassword());
        thisYear = Database::open(companyDatabaseFile(made.folder), commonDbPassword());

        const qint64 supplier = lastYear.nextNumber(QStringLiteral("Account"), QStringLiteral("AccountID"));
        lastYear.exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, AccountsGroupID, OpBal, DC, OpBal1) VALUES (?, 'Supplier A', 16, 0, 'D', 0)"),
                      {supplier});
        line(lastYear, 2, supplier, QStringLiteral("2025-03-15"), 450);
        lastYear.exec(QStringLiteral("INSERT INTO Voucher (VoucherID, EntryDate, TransactionType, PartyID, PaymentTerms, PurchaseBillNo, TotalAmount)"
                                     " VALUES (3, '2025-03-16', 'Sale', ?, 'Cash', 'C-9', 75)"),
                      {supplier});
        line(lastYear, 4, carried, QStringLiteral("2025-03-30"), -660);

        fresh = addAccount(thisYear, AccountEntry{QStringLiteral("Fresh Patient"), {0, QStringLiteral("CUSTOMERS")}, QStringLiteral("1000"),
                                                  QStringLiteral("D"), {}, {}, {}});
        EXPECT_EQ(fresh, supplier);  // each file gave its next id
        line(thisYear, 1, fresh, QStringLiteral("2025-04-05"), 75);
        newLab = addAccount(thisYear, AccountEntry{QStringLiteral("New Lab"), {0, QStringLiteral("CUSTOMERS")}, QStringLiteral("640"),
                                                   QStringLiteral("D"), {}, {}, {}});
        line(thisYear, 2, carried, QStringLiteral("2025-04-30"), 50);
    }
    LedgerPeriod reachingBack(Book book = Book::Main) {
        return {QDate(2025, 3, 1), QDate(2025, 4, 30), book, &lastYear, QDate(2025, 4, 1)};
    }
};

} // namespace

// The roll-over records what it carried; an account made since in this year's file has no last
// year, though last year's file gave its id to another account.
TEST_F(YearsTogetherTest, OnlyTheAccountsTheRollOverCarriedHaveALastYear) {
    const auto pairs = lastYearAccounts(thisYear, lastYear);
    ASSERT_TRUE(pairs.count(carried));
    EXPECT_EQ(pairs.at(carried).id, carried);
    EXPECT_FALSE(pairs.count(fresh));
    EXPECT_FALSE(pairs.count(newLab));
    EXPECT_TRUE(pairs.count(1));  // the template's cash account came along too
}

// The ledger reaching back: an account new this year keeps its own opening and entries; a carried
// one shows last year's entries, then this year's days at this year's books' figure, the step
// between the two said in words where last year changed after the roll-over.
TEST_F(YearsTogetherTest, TheLedgerReachingBackPairsAnAccountOnlyWithItself) {
    const std::vector<AccountLedger> ledgers = accountLedgers(thisYear, {fresh, newLab, carried}, reachingBack());
    ASSERT_EQ(ledgers.size(), 3u);
    const AccountLedger& f = ledgers[0];
    EXPECT_DOUBLE_EQ(f.opening, 1000);
    ASSERT_EQ(f.lines.size(), 1u);
    EXPECT_EQ(f.lines[0].date, QDate(2025, 4, 5));
    EXPECT_DOUBLE_EQ(f.closing, 1075);
    EXPECT_DOUBLE_EQ(ledgers[1].opening, 640);
    EXPECT_DOUBLE_EQ(ledgers[1].closing, 640);

    const AccountLedger& c = ledgers[2];
    EXPECT_DOUBLE_EQ(c.opening, 300);
    ASSERT_EQ(c.lines.size(), 3u);
    EXPECT_TRUE(c.lines[0].lastYear);
    EXPECT_DOUBLE_EQ(c.lines[0].balance, -360);
    const LedgerLine& step = c.lines[1];
    EXPECT_EQ(step.date, QDate(2025, 4, 1));
    EXPECT_EQ(step.voucherId, 0);
    EXPECT_EQ(step.name, QStringLiteral("Opening Balance"));
    EXPECT_EQ(step.remarks, QStringLiteral("Openings out of date: last year closed at 360.00 Cr."));
    EXPECT_TRUE(step.isDebit);
    EXPECT_DOUBLE_EQ(step.amount, 660);
    // One figure for one day: 30 April as this year's books hold it.
    EXPECT_DOUBLE_EQ(c.lines[2].balance, *GetBalanceAsOf(thisYear, QString::number(carried), QStringLiteral("1"), QDate(2025, 4, 30)));
    EXPECT_DOUBLE_EQ(c.closing, 350);
    EXPECT_DOUBLE_EQ(accountTotals(thisYear, {carried}, reachingBack()).front().closing, 350);

    // The statement reads last year's cash bills and details of the account's own last year only.
    const AccountStatement s = accountStatement(thisYear, fresh, reachingBack(Book::Both));
    EXPECT_DOUBLE_EQ(s.opening, 1000);
    EXPECT_DOUBLE_EQ(s.closing, 1075);
    EXPECT_DOUBLE_EQ(s.totalCash, 0);
}

// The opening balances screen's pick of last year's closing reaches only the carried accounts: an
// account new this year keeps the opening typed for it.
TEST_F(YearsTogetherTest, LastYearsClosingIsPickedOnlyForTheAccountsItCarried) {
    const QHash<qint64, double> closing = carriedClosing(thisYear, lastYear).closing;
    EXPECT_DOUBLE_EQ(closing.value(carried), -360);
    EXPECT_FALSE(closing.contains(fresh));
    EXPECT_FALSE(closing.contains(newLab));
}

// A file rolled over before the roll-over kept its record pairs an account with last year's row of
// its id only while both bear one name.
TEST_F(YearsTogetherTest, AnOlderRollOverPairsByIdAndName) {
    thisYear.exec(QStringLiteral("UPDATE Account SET LastYearID = NULL"));
    thisYear.exec(QStringLiteral("UPDATE Account SET AccountName = ' cash party ' WHERE AccountID = ?"), {carried});
    const auto pairs = lastYearAccounts(thisYear, lastYear);
    EXPECT_TRUE(pairs.count(carried));
    EXPECT_FALSE(pairs.count(fresh));
    const std::vector<AccountLedger> ledgers = accountLedgers(thisYear, {fresh, carried}, reachingBack());
    EXPECT_DOUBLE_EQ(ledgers[0].closing, 1075);
    EXPECT_DOUBLE_EQ(ledgers[1].closing, 350);
    EXPECT_FALSE(carriedClosing(thisYear, lastYear).closing.contains(fresh));
}
