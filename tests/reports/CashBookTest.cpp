/*
 * Checks the cash book, the summary by day and the monthly summary against one small set of
 * postings, made by the base fixture before each test. The expected figures hang together: the
 * cash account stands at -100 on 2 June, takes 2900 in, pays 1800.50 out and ends at 999.50.
 * Amounts are signed, debit above zero and credit below, and balanceWithSide turns the sign into
 * Dr. or Cr.
 */
#include "DayBookFixture.h"

#include "books/BalanceService.h"
#include "reports/CashBook.h"

#include <QStringList>

using namespace vantrel;

namespace {

class CashBookTest : public DayBookFixture {
protected:
    void SetUp() override {
        DayBookFixture::SetUp();
        // Needs the base set-up first, since the postings go into the company database opened
        // there.
        week();
    }
};

TEST_F(CashBookTest, CashBookOfTheWeekRunsFromTheCreditOpening) {
    const CashBankBookResult book = loadCashBankBook(db(), Cash, day(2), day(8));
    EXPECT_DOUBLE_EQ(book.opening, -100);
    EXPECT_EQ(balanceWithSide(book.opening), QStringLiteral("100.00 Cr."));
    // Receipt, visit, payment and contra touch cash. The journal of 3 June moves 50 between party
    // and rent, so it gives no line.
    ASSERT_EQ(book.lines.size(), 4u);
    EXPECT_EQ(book.lines[0].type, QStringLiteral("Receipt"));    // this book's own short types
    EXPECT_DOUBLE_EQ(book.lines[0].before, -100);
    EXPECT_DOUBLE_EQ(book.lines[0].after, 1900);
    EXPECT_EQ(book.lines[1].type, QStringLiteral("OPD Entry"));
    EXPECT_EQ(book.lines[2].type, QStringLiteral("Payment"));
    EXPECT_DOUBLE_EQ(book.lines[2].payment, 300);
    EXPECT_DOUBLE_EQ(book.totalReceipt, 2900);
    EXPECT_DOUBLE_EQ(book.totalPayment, 1800.5);
    EXPECT_DOUBLE_EQ(book.closing, 999.5);
    EXPECT_DOUBLE_EQ(book.closing, *GetBalanceAsOf(db(), QStringLiteral("1"), QStringLiteral("0"), day(8)));
    // Zero has no side of its own and is written as a credit.
    EXPECT_EQ(balanceWithSide(0), QStringLiteral("0.00 Cr."));
}

TEST_F(CashBookTest, BookFollowsTheAccountIdNotTheStoredName) {
    db().exec(QStringLiteral("UPDATE Account SET AccountName = 'Cash In Hand' WHERE AccountID = 1"));
    EXPECT_EQ(loadCashBankBook(db(), Cash, day(2), day(8)).lines.size(), 4u);
    const auto accounts = cashBankAccounts(db());
    QStringList names;
    for (const AccountChoice& a : accounts) names << a.name;
    // The names come in alphabetical order, and the renamed cash account shows its new name beside
    // the two bank accounts; party and rent are not offered.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Bank O'Hara"), QStringLiteral("Cash In Hand"), QStringLiteral("State Bank")}));
}

TEST_F(CashBookTest, SummaryByDayMatchesTheCashBook) {
    const CashSummaryResult s = loadCashSummary(db(), day(2), day(8));
    // Rows exist for 2, 3 and 5 June; 4 June has no cash posting and gets none.
    ASSERT_EQ(s.days.size(), 3u);
    EXPECT_DOUBLE_EQ(s.opening, -100);
    EXPECT_EQ(s.days[0].day, day(2));
    EXPECT_DOUBLE_EQ(s.days[0].receipt, 2900);
    EXPECT_DOUBLE_EQ(s.days[0].payment, 0);
    EXPECT_DOUBLE_EQ(s.days[0].closing, 2800);
    EXPECT_DOUBLE_EQ(s.days[1].opening, 2800);
    EXPECT_DOUBLE_EQ(s.days[2].payment, 1500.5);
    EXPECT_DOUBLE_EQ(s.closing, loadCashBankBook(db(), Cash, day(2), day(8)).closing);
    // A range without postings: no rows, the opening carried through.
    const CashSummaryResult empty = loadCashSummary(db(), day(6), day(7));
    EXPECT_TRUE(empty.days.empty());
    EXPECT_DOUBLE_EQ(empty.closing, 999.5);
}

TEST_F(CashBookTest, MonthlySummaryRunsThroughTheYearFromTheStoredOpening) {
    const MonthlySummaryResult m = loadMonthlySummary(db(), Cash, QDate(2025, 4, 1), QDate(2026, 3, 31));
    ASSERT_EQ(m.months.size(), 12u);
    EXPECT_EQ(m.months[0].caption, QStringLiteral("April - 2025"));
    EXPECT_EQ(m.months[9].caption, QStringLiteral("January - 2026"));
    EXPECT_DOUBLE_EQ(m.opening, -500);
    // April has no postings but still has a row, which carries the stored -500. May adds 400 to
    // reach -100, and June adds 2900 and takes 1800.50 to reach 999.50.
    EXPECT_EQ(balanceWithSide(m.months[0].balance), QStringLiteral("500.00 Cr."));
    EXPECT_DOUBLE_EQ(m.months[1].debit, 400);
    EXPECT_DOUBLE_EQ(m.months[2].debit, 2900);
    EXPECT_DOUBLE_EQ(m.months[2].credit, 1800.5);
    EXPECT_EQ(balanceWithSide(m.months[2].balance), QStringLiteral("999.50 Dr."));
    EXPECT_DOUBLE_EQ(m.closing, 999.5);
    EXPECT_DOUBLE_EQ(m.totalDr, 3300);
    // A month is a month of any year: a line of June 2024 counts in June.
    db().exec(QStringLiteral("INSERT INTO Ledger (VoucherID, EntryDate, AccountID, AccountName, Amount, DC, Amount1)"
                             " VALUES (901, '2024-06-10', 1, 'Cash', 77, 'D', 77)"));
    // The 2900 of June 2025 plus the 77 just inserted.
    EXPECT_DOUBLE_EQ(loadMonthlySummary(db(), Cash, QDate(2025, 4, 1), QDate(2026, 3, 31)).months[2].debit, 2977);
}

} // namespace
