/*
 * Runs the year-end reports (trading account, profit and loss, trial balances, balance sheet,
 * stock values) on small books built inside the tests and compares rows, sides and totals. A test
 * usually inserts accounts with their group and opening, posts vouchers whose lines add up to
 * zero, sets the stock options where they matter, and then calls the report functions on the same
 * database. Debits are positive and credits negative, in voucher lines as in the results, so a
 * profit is a negative figure. Rows carry absolute amounts, and the side they stand on gives the
 * sign. The table-driven tests keep one database for all their cases, so each case must first undo
 * or overwrite what the last one wrote.
 */
#include "FinalFixture.h"

#include "Books.h"

#include "books/MonthTotals.h"
#include "company/SchemaUpgrade.h"
#include "platform/Money.h"
#include "reports/FinalAccounts.h"
#include "reports/frmTrial.h"
#include "ui/EditGrid.h"

#include <QLineEdit>

#include <algorithm>

using namespace vantrel;
using namespace vantrel::finals;

namespace {

// The accounting year runs from 1 April to 31 March, so a closing stock stored for month 3 belongs
// to kTo.
const QDate kFrom(2025, 4, 1);
const QDate kTo(2026, 3, 31);

// Returns the first row with exactly this name, or null when there is none. The pointer leads into
// the vector passed in, so that vector must outlive it; the tests keep the report in a local for
// this reason.
template <class Row>
const Row* rowNamed(const std::vector<Row>& rows, const QString& name) {
    for (const Row& r : rows)
        if (r.name == name) return &r;
    return nullptr;
}

// Captions are compared without their surrounding blanks, so a caption padded with spaces is still
// found. Heads and single accounts stand in the same list: a head's figure is read from amount, an
// account's from accountAmount.
const SheetRow* sheetRow(const std::vector<SheetRow>& rows, const QString& caption) {
    for (const SheetRow& r : rows)
        if (r.caption.trimmed() == caption) return &r;
    return nullptr;
}

class FinalAccountsTest : public FinalFixture {};

// Opening stock 1,000 and closing stock 2,000, purchases 5,000, sales as the case says.
struct TradingCase {
    double sales;
    double gross;          // debit positive
    const char* grossRow;  // the row that balances, or "" for none
    // Not read when grossRow is empty, because no side is picked then.
    bool onDebit;
    double total;
};

TEST_F(FinalAccountsTest, TradingGrossResultTable) {
    // Gross is opening stock + purchases - sales - closing stock, here 1,000 + 5,000 - sales -
    // 2,000. Sales of 8,000 give -4,000, and both sides reach 10,000: 1,000 + 5,000 + 4,000
    // against 8,000 + 2,000. Sales of 3,000 give a loss of 1,000, which lifts the credit side from
    // 5,000 to 6,000.
    const TradingCase cases[] = {
        {8000, -4000, "Gross Profit for the Period", true, 10000},
        {4000, 0, "", true, 6000},
        {3000, 1000, "Gross Loss for the Period", false, 6000},
    };
    // The first option takes the opening stock from the items' own opening values, the second
    // takes the closing stock from the ClosingStock table. Other values would leave the two
    // inserts below unread.
    setOptions(QStringLiteral("Items Opening Value"), QStringLiteral("Manual"));
    db().exec(QStringLiteral("INSERT INTO Items (ItemID, ItemName, OpStockValue) VALUES (1, 'Gauze', 1000)"));
    db().exec(QStringLiteral("INSERT INTO ClosingStock (Month, ClosingStockValue) VALUES ('03', 2000)"));
    account(100, QStringLiteral("Purchases"), 22);
    account(101, QStringLiteral("Medicine Sales"), 23);
    // Posted once and shared by all the cases, so the cleanup inside the loop must leave both of
    // its lines alone.
    voucher(d(2025, 5, 1), {{100, 5000}, {1, -5000}});
    for (const TradingCase& c : cases) {
        SCOPED_TRACE(c.sales);
        // Removes both lines of the previous case's sale. The test on Amount1 spares the
        // purchase's credit line, which is also on account 1. Without this step sales would pile
        // up, and the second case would see 12,000 instead of 4,000.
        db().exec(QStringLiteral("DELETE FROM Ledger WHERE AccountID = 101 OR (AccountID = 1 AND Amount1 > 0)"));
        voucher(d(2025, 6, 1), {{1, c.sales}, {101, -c.sales}});
        const TradingAccount t = tradingAccount(db(), kFrom, kTo);
        EXPECT_EQ(t.gross, c.gross);
        EXPECT_EQ(t.debit.front().name, QStringLiteral("Opening Stock"));
        EXPECT_EQ(t.debit.front().amount, 1000);
        // The assertion ends the test on a missing row, before the next line reads through the
        // pointer.
        ASSERT_NE(rowNamed(t.credit, QStringLiteral("Closing Stock")), nullptr);
        EXPECT_EQ(rowNamed(t.credit, QStringLiteral("Closing Stock"))->amount, 2000);
        EXPECT_EQ(rowNamed(t.credit, QStringLiteral("Medicine Sales"))->amount, c.sales);
        const QString grossRow = QString::fromLatin1(c.grossRow);
        // When the sides are even without help, as with sales of 4,000 (6,000 each), neither
        // balancing row may appear.
        if (grossRow.isEmpty()) {
            EXPECT_EQ(rowNamed(t.debit, QStringLiteral("Gross Profit for the Period")), nullptr);
            EXPECT_EQ(rowNamed(t.credit, QStringLiteral("Gross Loss for the Period")), nullptr);
        } else {
            const auto& side = c.onDebit ? t.debit : t.credit;
            ASSERT_NE(rowNamed(side, grossRow), nullptr);
            // The balancing row closes its side, and its amount is absolute because the side
            // already tells profit from loss.
            EXPECT_EQ(side.back().name, grossRow);
            EXPECT_EQ(side.back().amount, std::abs(c.gross));
        }
        EXPECT_EQ(t.totalDr, c.total);
        EXPECT_EQ(t.totalCr, c.total);
    }
}

// The last argument of voucher, 1, posts to the second book. The trading account and the profit
// and loss add both books up, while the balance sheet and netResult leave the second one out.
TEST_F(FinalAccountsTest, TradingAndProfitLossCountBothBooksTheSheetTheOrdinaryOnes) {
    account(105, QStringLiteral("Medicine Sales"), 23);
    account(106, QStringLiteral("Rent Received"), 25);
    voucher(d(2025, 6, 1), {{1, 800}, {105, -800}});
    voucher(d(2025, 6, 2), {{1, 200}, {105, -200}}, 1);  // a second-book sale
    voucher(d(2025, 6, 3), {{1, 50}, {106, -50}}, 1);    // a second-book income
    const TradingAccount t = tradingAccount(db(), kFrom, kTo);
    // 800 from the ordinary book and 200 from the second one.
    EXPECT_EQ(rowNamed(t.credit, QStringLiteral("Medicine Sales"))->amount, 1000);
    const ProfitLoss p = profitLoss(db(), kFrom, kTo);
    // Sales of 1,000 and income of 50, both credits, so the net is -1,050.
    EXPECT_EQ(p.net, -1050);
    // The balance sheet and the figure it shares into capital keep to the ordinary books.
    const BalanceSheet bs = balanceSheet(db(), kTo);
    // Of the three vouchers just the first is in the ordinary book, so the 200 and the 50 are
    // missing here. Using profitLoss for the sheet's result would put it 250 off and its two sides
    // would no longer meet.
    EXPECT_EQ(bs.net, -800);
    EXPECT_EQ(netResult(db(), kFrom, kTo), -800);
    EXPECT_EQ(bs.liabilitiesTotal, bs.assetsTotal);
}

TEST_F(FinalAccountsTest, TradingTakesWholeSubtreesAndTheOpeningWhateverFrom) {
    // No stock account and no batch exist in this test, so neither stock figure adds to the gross
    // result.
    setOptions(QStringLiteral("Manual"), QStringLiteral("Automatic"));
    // Two levels below 24: a one-level query would drop it.
    db().exec(QStringLiteral("INSERT INTO AccountsGroup (AccountsGroupID, AccountsGroupName, UnderGroupID) VALUES (60, 'Lab', 24), (61, 'Lab Kits', 60)"));
    account(110, QStringLiteral("Kits"), 61, 300, QStringLiteral("D"));
    // Dated before the From of 1 June used below, so this 200 must not be counted.
    voucher(d(2025, 4, 10), {{110, 200}, {1, -200}});
    voucher(d(2025, 9, 10), {{110, 50}, {1, -50}});
    const TradingAccount t = tradingAccount(db(), d(2025, 6, 1), kTo);
    ASSERT_NE(rowNamed(t.debit, QStringLiteral("Kits")), nullptr);
    // 300 of opening plus the 50 posted in September. The opening counts in full although From
    // lies two months into the year; the 200 posted in April does not.
    EXPECT_EQ(rowNamed(t.debit, QStringLiteral("Kits"))->amount, 350);  // opening + movements From..To
    // With no sales the whole 350 is a debit, that is, a gross loss.
    EXPECT_EQ(t.gross, 350);
}

struct PlCase {
    double sales;   // with purchases 5,000, stock 1,000 / 2,000: gross = 4,000 - sales
    double gross;
    const char* grossRow;
    // The gross result changes sides on its way from the trading account: a profit closes the
    // debit side there and opens the credit side here.
    bool grossOnDebit;
    const char* netRow;
    bool netOnDebit;
    double net;
    double total;
};

TEST_F(FinalAccountsTest, ProfitAndLossRowsTable) {
    // Net is gross plus 1,500 of expense less 500 of income, so gross + 1,000. A gross of -4,000
    // gives -3,000, with sides of 1,500 + 3,000 and 4,000 + 500, both 4,500. A gross of 2,000
    // gives 3,000, with sides of 2,000 + 1,500 and 500 + 3,000, both 3,500.
    const PlCase cases[] = {
        {8000, -4000, "Gross Profit for the Period", false, "Net Profit for the Period", true, -3000, 4500},
        {2000, 2000, "Gross Loss for the Period", true, "Net Loss for the Period", false, 3000, 3500},
    };
    setOptions(QStringLiteral("Items Opening Value"), QStringLiteral("Manual"));
    db().exec(QStringLiteral("INSERT INTO Items (ItemID, ItemName, OpStockValue) VALUES (1, 'Gauze', 1000)"));
    // The month is written '3' here and '03' in the trading test; both spellings must be found for
    // a period ending in March.
    db().exec(QStringLiteral("INSERT INTO ClosingStock (Month, ClosingStockValue) VALUES ('3', 2000)"));
    account(100, QStringLiteral("Purchases"), 22);
    account(101, QStringLiteral("Medicine Sales"), 23);
    account(102, QStringLiteral("Electricity"), 27);
    account(103, QStringLiteral("Rent Received"), 25);
    voucher(d(2025, 5, 1), {{100, 5000}, {1, -5000}});
    voucher(d(2025, 5, 2), {{102, 1500}, {1, -1500}});
    voucher(d(2025, 5, 3), {{1, 500}, {103, -500}});
    for (const PlCase& c : cases) {
        SCOPED_TRACE(c.sales);
        // Removes the last case's sale by its voucher, so the cash line goes along with the sales
        // line. The rent voucher also debits account 1 but has no line on account 101, so it
        // stays. On the first pass nothing matches.
        db().exec(QStringLiteral("DELETE FROM Ledger WHERE VoucherID IN (SELECT VoucherID FROM Ledger WHERE AccountID = 101)"));
        voucher(d(2025, 6, 1), {{1, c.sales}, {101, -c.sales}});
        const ProfitLoss p = profitLoss(db(), kFrom, kTo);
        EXPECT_EQ(p.gross, c.gross);
        const auto& grossSide = c.grossOnDebit ? p.debit : p.credit;
        // The gross result is the first row of its side and the net result the last row of its
        // own, which may be the other side.
        EXPECT_EQ(grossSide.front().name, QString::fromLatin1(c.grossRow));
        EXPECT_EQ(grossSide.front().amount, std::abs(c.gross));
        EXPECT_EQ(rowNamed(p.debit, QStringLiteral("Electricity"))->amount, 1500);
        EXPECT_EQ(rowNamed(p.credit, QStringLiteral("Rent Received"))->amount, 500);
        const auto& netSide = c.netOnDebit ? p.debit : p.credit;
        EXPECT_EQ(netSide.back().name, QString::fromLatin1(c.netRow));
        EXPECT_EQ(netSide.back().amount, std::abs(c.net));
        EXPECT_EQ(p.net, c.net);
        // Both figures agree here because nothing is posted to the second book.
        EXPECT_EQ(netResult(db(), kFrom, kTo), c.net);
        EXPECT_EQ(p.totalDr, c.total);
        EXPECT_EQ(p.totalCr, c.total);
    }
}

// Fixes where a result of exactly 0 goes when nothing is posted. A zero gross counts as a profit
// and a zero net as a loss, and both of those belong on the credit side, so that side has two
// rows. Changing either comparison between strict and non-strict would move or rename a row.
TEST_F(FinalAccountsTest, ZeroGrossAndZeroNetStandOnTheCreditSide) {
    const ProfitLoss p = profitLoss(db(), kFrom, kTo);
    ASSERT_EQ(p.credit.size(), 2u);
    EXPECT_EQ(p.credit.front().name, QStringLiteral("Gross Profit for the Period"));
    EXPECT_EQ(p.credit.back().name, QStringLiteral("Net Loss for the Period"));
    EXPECT_EQ(p.totalDr, p.totalCr);
}

// The row fills up the smaller side of the openings. 1,150 debit against 1,000 credit puts 150 on
// the credit side and under the sheet's liabilities; 1,000 against 1,250 puts 250 on the debit
// side and under the assets.
struct DifferenceCase {
    double debitOpening;
    double creditOpening;
    double rowDebit;
    double rowCredit;
    bool sheetLiability;
};

TEST_F(FinalAccountsTest, DifferenceRowsOnEachSide) {
    const DifferenceCase cases[] = {
        {1150, 1000, 0, 150, true},
        {1000, 1250, 250, 0, false},
    };
    account(120, QStringLiteral("Old Debtor"), 14);
    account(121, QStringLiteral("Old Loan"), 29);
    for (const DifferenceCase& c : cases) {
        SCOPED_TRACE(c.debitOpening);
        // The signed opening in step, as the account master writes it: the grouped view lists a group by it.
        db().exec(QStringLiteral("UPDATE Account SET OpBal = ?, DC = 'D', OpBal1 = ? WHERE AccountID = 120"), {c.debitOpening, c.debitOpening});
        // A credit opening is stored positive in OpBal, with its side in DC, and negative in
        // OpBal1. The two must agree, or the grouped view and the plain one would work from
        // different openings.
        db().exec(QStringLiteral("UPDATE Account SET OpBal = ?, DC = 'C', OpBal1 = ? WHERE AccountID = 121"), {c.creditOpening, -c.creditOpening});
        // No voucher is posted, so the closing and the opening trial balance must give the same
        // rows and totals. The difference row comes last, and the total equals the larger of the
        // two openings.
        for (const TrialBalance& t : {closingTrial(db(), kTo), openingTrial(db())}) {
            ASSERT_FALSE(t.rows.empty());
            EXPECT_EQ(t.rows.back().name, kDifferenceRow);
            EXPECT_EQ(t.rows.back().debit, c.rowDebit);
            EXPECT_EQ(t.rows.back().credit, c.rowCredit);
            EXPECT_EQ(t.totalDr, t.totalCr);
            EXPECT_EQ(t.totalDr, std::max(c.debitOpening, c.creditOpening));
        }
        const GroupedTrial g = closingTrialGrouped(db(), kTo);
        // Signed, debit less credit: 150 in the first case and -250 in the second.
        EXPECT_EQ(g.difference, c.debitOpening - c.creditOpening);
        EXPECT_EQ(g.totalDr, g.totalCr);
        const BalanceSheet bs = balanceSheet(db(), kTo);
        const auto& side = c.sheetLiability ? bs.liabilities : bs.assets;
        ASSERT_NE(sheetRow(side, QStringLiteral("Differcence In Op. Bal")), nullptr);
        // One of the two expected columns is 0 in each case, so their sum is the amount on the
        // sheet whichever side it is on.
        EXPECT_EQ(sheetRow(side, QStringLiteral("Differcence In Op. Bal"))->amount, c.rowDebit + c.rowCredit);
        EXPECT_EQ(bs.liabilitiesTotal, bs.assetsTotal);
    }
}

// Customers (group 16) and suppliers (group 17) are sorted by the sign of each balance and not
// netted within the group. Ravi's debit of 1,000 stays with the customers while Meena's credit of
// 300 becomes an advance among the liabilities; netting them would show a single 700. Suppliers
// work the same way with the signs reversed.
TEST_F(FinalAccountsTest, DebtorsAndCreditorsSplitIntoAdvances) {
    account(130, QStringLiteral("Ravi"), 16);
    account(131, QStringLiteral("Meena"), 16);
    account(132, QStringLiteral("Pharma Co"), 17);
    account(133, QStringLiteral("Lab Co"), 17);
    voucher(d(2025, 5, 1), {{130, 1000}, {3, -1000}});
    voucher(d(2025, 5, 2), {{1, 300}, {131, -300}});
    voucher(d(2025, 5, 3), {{5, 700}, {132, -700}});
    voucher(d(2025, 5, 4), {{133, 200}, {1, -200}});
    const BalanceSheet bs = balanceSheet(db(), kTo);
    const SheetRow* debtors = sheetRow(bs.assets, QStringLiteral("CUSTOMERS"));
    const SheetRow* advanceFrom = sheetRow(bs.liabilities, QStringLiteral("Advance From Customers"));
    const SheetRow* creditors = sheetRow(bs.liabilities, QStringLiteral("SUPPLIERS"));
    const SheetRow* advanceTo = sheetRow(bs.assets, QStringLiteral("Advance to Suplliers"));
    // All four heads are checked together before any of the pointers is read.
    ASSERT_TRUE(debtors && advanceFrom && creditors && advanceTo);
    EXPECT_EQ(debtors->amount, 1000);
    EXPECT_EQ(advanceFrom->amount, 300);
    EXPECT_EQ(creditors->amount, 700);
    EXPECT_EQ(advanceTo->amount, 200);
    EXPECT_EQ(sheetRow(bs.liabilities, QStringLiteral("Meena"))->accountAmount, 300);
    EXPECT_EQ(sheetRow(bs.assets, QStringLiteral("Lab Co"))->accountAmount, 200);
    // An account moved to the advances must be gone from its usual side, or it would be counted
    // twice.
    EXPECT_EQ(sheetRow(bs.assets, QStringLiteral("Meena")), nullptr);
    EXPECT_EQ(bs.liabilitiesTotal, bs.assetsTotal);
}

// The net result is shared among the accounts of the capital group itself that have a balance; an
// account of a group under it (reserves) stands in the capital section with its own balance only.
TEST_F(FinalAccountsTest, FinalSharesTheNetAmongCapitalAccountsWithBalances) {
    // The three partners and the reserve hold 18,000 of credit openings against the bank's 18,000
    // of debit, so no difference row enters the sheet.
    account(140, QStringLiteral("Partner A"), 1, 5000, QStringLiteral("C"));
    account(141, QStringLiteral("Partner B"), 1, 5000, QStringLiteral("C"));
    account(142, QStringLiteral("Partner C"), 1, 5000, QStringLiteral("C"));
    account(144, QStringLiteral("General Reserve"), 10, 3000, QStringLiteral("C"));  // Reserves & Surplus, under capital
    account(143, QStringLiteral("Bank"), 12, 18000, QStringLiteral("D"));
    voucher(d(2025, 7, 1), {{143, 1000}, {3, -1000}});  // a profit of 1,000
    // The third argument asks for the final sheet, in which the net result is already shared into
    // capital.
    const BalanceSheet bs = balanceSheet(db(), kTo, true);
    EXPECT_EQ(bs.net, -1000);
    // 15,000 of partners' openings, 1,000 of profit and 3,000 of reserves.
    EXPECT_EQ(sheetRow(bs.liabilities, QStringLiteral("Capital Account"))->amount, 19000);
    // 1,000 split three ways is 333.33 each, which leaves 0.01 over. The last account takes it and
    // gets 333.34, so the shares add up to the whole profit again.
    EXPECT_EQ(sheetRow(bs.liabilities, QStringLiteral("Partner A"))->accountAmount, 5333.33);
    EXPECT_EQ(sheetRow(bs.liabilities, QStringLiteral("Partner C"))->accountAmount, 5333.34);
    EXPECT_EQ(sheetRow(bs.liabilities, QStringLiteral("General Reserve"))->accountAmount, 3000);
    // Once shared, the profit may not stand on a line of its own as well, or the liabilities would
    // exceed the assets by 1,000.
    EXPECT_EQ(sheetRow(bs.liabilities, QStringLiteral("Net Profit for the Period")), nullptr);
    EXPECT_EQ(bs.liabilitiesTotal, bs.assetsTotal);
    const auto shares = capitalShares(db(), kTo, -1000);
    // Three shares, not four: the reserve belongs to a group under capital and takes no part.
    ASSERT_EQ(shares.size(), 3u);
    EXPECT_EQ(money::sum({shares[0].share, shares[1].share, shares[2].share}), -1000);
    expectBooksBalanced(db());
}

TEST_F(FinalAccountsTest, BrokenTreeAndUnknownGroupLandOnceUnderNoGroup) {
    // Loop A and Loop B each name the other as parent, so a walk upwards that does not watch for
    // repeats would never end. Orphan's parent, 999, does not exist.
    db().exec(QStringLiteral("INSERT INTO AccountsGroup (AccountsGroupID, AccountsGroupName, UnderGroupID) VALUES"
                             " (70, 'Loop A', 71), (71, 'Loop B', 70), (72, 'Orphan', 999)"));
    account(150, QStringLiteral("In Loop"), 70);
    account(151, QStringLiteral("Orphaned"), 72);
    account(152, QStringLiteral("Nowhere"), 998);
    // Inserted directly so that the group stays null, a different case from the unknown group 998
    // of the account before it.
    db().exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName) VALUES (153, 'Null Group')"));
    voucher(d(2025, 5, 1), {{150, 100}, {151, 200}, {152, 300}, {153, 400}, {2, -1000}});
    // The grouped trial lists an account under its own group, whatever lies above it; only the
    // accounts of no known group stand under "(No Group)".
    const GroupedTrial g = closingTrialGrouped(db(), kTo);
    // Returns the end iterator when the name is not listed, which is why the lookups are checked
    // against end before the first use.
    const auto named = [&g](const QString& name) {
        return std::find_if(g.groups.begin(), g.groups.end(), [&](const TrialGroup& x) { return x.name == name; });
    };
    ASSERT_NE(named(kNoGroup), g.groups.end());
    EXPECT_EQ(named(kNoGroup)->accounts.size(), 2u);
    // 300 from the account of an unknown group and 400 from the one with a null group. The looped
    // and orphaned accounts stay out because their own groups exist.
    EXPECT_EQ(named(kNoGroup)->debit, 700);
    ASSERT_NE(named(QStringLiteral("Loop A")), g.groups.end());
    EXPECT_EQ(named(QStringLiteral("Loop A"))->groupId, 70);
    EXPECT_EQ(named(QStringLiteral("Orphan"))->debit, 200);
    EXPECT_EQ(g.difference, 0);
    EXPECT_EQ(closingTrial(db(), kTo).difference, 0);
    const BalanceSheet bs = balanceSheet(db(), kTo);
    EXPECT_EQ(bs.liabilitiesTotal, bs.assetsTotal);
    EXPECT_EQ(sheetRow(bs.assets, kNoGroup)->amount, 700);  // the two of unknown groups
}

TEST_F(FinalAccountsTest, SearchBoxesBindNothingWhenEmptyAndNullCityHidesNothing) {
    account(160, QStringLiteral("O'Brien Clinic"), 14, 100);
    account(161, QStringLiteral("Other"), 14, 50);
    db().exec(QStringLiteral("UPDATE Account SET city = 'Pune' WHERE AccountID = 161"));
    // Neither account has been given a credit to match it, so a difference of 150 makes the third
    // row. Account 160 has no city and must still be listed while the city box is empty.
    EXPECT_EQ(openingTrial(db()).rows.size(), 3u);  // two accounts and the difference
    TrialFilter f;
    // The apostrophe would end a quoted literal if the text were pasted into the statement; it has
    // to match as an ordinary character.
    f.account = QStringLiteral("O'B");
    const TrialBalance t = closingTrial(db(), kTo, f);
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_EQ(t.rows.front().name, QStringLiteral("O'Brien Clinic"));
    f = {};
    // Finds Pune in spite of the small letters. Account 160, which has no city, drops out as soon
    // as a city is asked for, leaving one account and the difference row.
    f.city = QStringLiteral("pu");
    ASSERT_EQ(openingTrial(db(), f).rows.size(), 2u);
    f = {};
    f.hideZero = true;
    // The two accounts and the difference row. Without hideZero the accounts of no balance that
    // the test did not create are listed too, hence more than 3 below.
    EXPECT_EQ(closingTrial(db(), kTo, f).rows.size(), 3u);
    EXPECT_GT(closingTrial(db(), kTo).rows.size(), 3u);
}

// The lists that leave out the accounts of no balance name every account they show, each beside its
// own figure: the trial balance with zeros hidden (with and without a box), the grouped one and a
// group's details.
TEST_F(FinalAccountsTest, ListsWithoutZeroBalancesNameEachAccountTheyShow) {
    account(170, QStringLiteral("Zq Alpha"), 14, 100);
    account(171, QStringLiteral("Zq Beta"), 14, 0);
    account(172, QStringLiteral("Zq Gamma"), 14, 60, QStringLiteral("C"));
    account(173, QStringLiteral("Zq Delta"), 14, 30, QStringLiteral("C"));
    // Picks rows by name or by ID, so a row that carries a wrong or empty name beside the right ID
    // still comes out and fails the comparison.
    const auto listed = [](const std::vector<TrialRow>& rows) {
        QStringList out;
        for (const TrialRow& r : rows)
            if (r.name.startsWith(QLatin1String("Zq")) || r.accountId >= 170)
                out << QStringLiteral("%1 %2 %3 %4").arg(r.accountId).arg(r.name).arg(r.debit).arg(r.credit);
        return out;
    };
    // Ordered by name, so Delta (173) comes before Gamma (172). Beta has no balance and is
    // missing.
    const QStringList nonZero{QStringLiteral("170 Zq Alpha 100 0"), QStringLiteral("173 Zq Delta 0 30"), QStringLiteral("172 Zq Gamma 0 60")};
    TrialFilter f;
    f.hideZero = true;
    EXPECT_EQ(listed(closingTrial(db(), kTo, f).rows), nonZero);
    f.account = QStringLiteral("zq");
    const TrialBalance boxed = closingTrial(db(), kTo, f);
    EXPECT_EQ(listed(boxed.rows), nonZero);
    // 100 of debit less 60 and 30 of credit. The difference is worked out over the accounts the
    // box lets through.
    EXPECT_EQ(boxed.difference, 10);
    f.hideZero = false;
    // With zeros allowed Beta joins the other three.
    EXPECT_EQ(listed(closingTrial(db(), kTo, f).rows).size(), 4u);
    // A group's details leave out zero balances without being asked to.
    EXPECT_EQ(listed(trialGroupAccounts(db(), kTo, 14)), nonZero);
    const GroupedTrial g = closingTrialGrouped(db(), kTo);
    const auto group = std::find_if(g.groups.begin(), g.groups.end(), [](const TrialGroup& x) { return x.groupId == 14; });
    ASSERT_NE(group, g.groups.end());
    EXPECT_EQ(listed(group->accounts), nonZero);
}

// The search boxes hold the start of the value as the other lists read theirs: "*", "?", "#" and
// "[ab]" act as patterns, letter case does not count.
TEST_F(FinalAccountsTest, SearchBoxesArePatterns) {
    account(190, QStringLiteral("Alpha Stores"), 16, 10);
    account(191, QStringLiteral("Bank Two"), 12, 20);
    account(192, QStringLiteral("B2B Traders"), 17, 30, QStringLiteral("C"));
    account(193, QStringLiteral("Bx One"), 16, 40);
    account(194, QStringLiteral("Cx Ltd"), 16, 50, QStringLiteral("C"));
    db().exec(QStringLiteral("UPDATE Account SET city = CASE AccountID WHEN 190 THEN 'Agra' WHEN 191 THEN 'Pune' WHEN 192 THEN 'Pune'"
                             " WHEN 193 THEN 'Patna' END WHERE AccountID BETWEEN 190 AND 194"));
    struct Case {
        const char* account;
        const char* group;
        const char* city;
        QStringList listed;
    };
    // A box matches from the start of the value and need not cover all of it. "B#" wants a digit
    // in second place, "[!ab]" a first letter other than a or b, and "P?t" takes Patna but not
    // Pune, whose third letter is n. Filled boxes must all match: in the last case the one city in
    // A belongs to Alpha Stores, which does not start with B, so nothing is left.
    const Case cases[] = {
        {"B*Two", "", "", {"Bank Two"}},
        {"?x", "", "", {"Bx One", "Cx Ltd"}},
        {"B#", "", "", {"B2B Traders"}},
        {"[ab]", "", "", {"Alpha Stores", "B2B Traders", "Bank Two", "Bx One"}},
        {"[!ab]", "", "", {"Cx Ltd"}},
        {"b", "", "", {"B2B Traders", "Bank Two", "Bx One"}},
        {"", "Bank*s", "", {"Bank Two"}},
        {"", "", "P?t", {"Bx One"}},
        {"", "", "p", {"B2B Traders", "Bank Two", "Bx One"}},
        {"B", "", "[a]", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.account) + " | " + c.group + " | " + c.city);
        // Filled by position, in the order account, group, city and then the flag, so a new field
        // in the middle of TrialFilter would shift the values here.
        TrialFilter f{QString::fromLatin1(c.account), QString::fromLatin1(c.group), QString::fromLatin1(c.city), false};
        QStringList listed;
        // The difference row has account ID 0 and is skipped, so a case that matches nothing gives
        // an empty list.
        for (const TrialRow& r : openingTrial(db(), f).rows)
            if (r.accountId != 0) listed << r.name;
        EXPECT_EQ(listed, c.listed);
    }
    // The closing view reads its account and group boxes the same way.
    TrialFilter f;
    f.account = QStringLiteral("B*Two");
    const TrialBalance closing = closingTrial(db(), kTo, f);
    ASSERT_FALSE(closing.rows.empty());
    EXPECT_EQ(closing.rows.front().name, QStringLiteral("Bank Two"));
    EXPECT_EQ(closing.rows.size(), 2u);  // and the difference row
}

// A group is listed by its figure, the signed openings of its accounts and the lines posted under it:
// a figure of 0 leaves the group out with its accounts; a figure other than 0 lists the group even
// when none of its accounts has a balance. An account of no known group stands under "(No Group)".
TEST_F(FinalAccountsTest, GroupedTrialListsAGroupByItsFigure) {
    db().exec(QStringLiteral("INSERT INTO AccountsGroup (AccountsGroupID, AccountsGroupName, UnderGroupID) VALUES"
                             " (80, 'Even Group', 2), (81, 'Moved From', 2), (82, 'Moved To', 2), (83, 'Other From', 2), (84, 'Kept', 2)"));
    // 500 debit and 500 credit cancel and nothing is posted under group 80, so its figure is 0 and
    // it is left out together with two accounts that do have balances.
    account(200, QStringLiteral("Even Dr"), 80, 500, QStringLiteral("D"));
    account(201, QStringLiteral("Even Cr"), 80, 500, QStringLiteral("C"));
    account(202, QStringLiteral("Moving Dr"), 81);
    account(203, QStringLiteral("Moving Cr"), 83);
    // Must come before the move below: the lines are posted under groups 81 and 83 and keep
    // counting there after their accounts have gone to 82.
    voucher(d(2025, 5, 1), {{202, 300}, {203, -300}});
    // In group 82 the two balances, 300 and -300, net to 0, and no line was posted under it, so it
    // is not listed. Groups 81 and 83 have figures of 300 and -300 but no accounts left.
    db().exec(QStringLiteral("UPDATE Account SET AccountsGroupID = 82, AccountsGroupName = 'Moved To' WHERE AccountID IN (202, 203)"));
    // Runs the report anew on each call, so it also shows the accounts added further down.
    const auto names = [this] {
        QStringList out;
        for (const TrialGroup& g : closingTrialGrouped(db(), kTo).groups) {
            out << g.name;
            for (const TrialRow& r : g.accounts) out << QStringLiteral("  ") + r.name;
        }
        return out;
    };
    // Nothing but the two groups the lines were posted under, with no account to show.
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Moved From"), QStringLiteral("Other From")}));
    const GroupedTrial g = closingTrialGrouped(db(), kTo);
    ASSERT_EQ(g.groups.size(), 2u);
    // A group's debit and credit come from the accounts it shows, not from the figure that gets it
    // listed, so they are 0 here.
    EXPECT_EQ(g.groups[0].debit, 0);
    EXPECT_EQ(g.groups[0].credit, 0);
    EXPECT_EQ(g.difference, 0);
    EXPECT_EQ(g.totalDr, 0);

    // The window shows the headers and zero totals, and its total boxes read "0": no account rows.
    auto* w = new frmTrial;
    click(w, "cmdOK");
    auto* grid = child<EditGrid>(w, "GridClosingGrouped");
    QStringList rows;
    // Column 4 holds the kind of row, Group or Total. A group's name row has blank amounts, and
    // its sums stand on the total row that follows.
    for (int i = 0; i < grid->ItemCount(); ++i)
        rows << QStringList{grid->CellText(i, 0).trimmed(), grid->CellText(i, 2), grid->CellText(i, 3), grid->CellText(i, 4)}.join(QLatin1Char('|'));
    EXPECT_EQ(rows, (QStringList{QStringLiteral("Moved From|||Group"), QStringLiteral("Group Total :|0.00|0.00|Total"),
                                 QStringLiteral("Other From|||Group"), QStringLiteral("Group Total :|0.00|0.00|Total")}));
    EXPECT_EQ(child<QLineEdit>(w, "txtTotalDr")->text(), QStringLiteral("0"));
    EXPECT_EQ(child<QLineEdit>(w, "txtTotalCr")->text(), QStringLiteral("0"));
    delete w;

    // A group with a figure lists its accounts with a balance; an account of no known group stands
    // under "(No Group)" whatever figure.
    account(204, QStringLiteral("Kept One"), 84, 120, QStringLiteral("D"));
    account(205, QStringLiteral("Lost One"), 99999, 80, QStringLiteral("C"));
    // Groups come in order of name with "(No Group)" in front. The two groups without accounts are
    // still there because their posted lines have not changed.
    EXPECT_EQ(names(), (QStringList{kNoGroup, QStringLiteral("  Lost One"), QStringLiteral("Kept"), QStringLiteral("  Kept One"),
                                    QStringLiteral("Moved From"), QStringLiteral("Other From")}));
    // 120 of debit opening less 80 of credit opening; the voucher balances and adds nothing.
    EXPECT_EQ(closingTrialGrouped(db(), kTo).difference, 40);
    expectBooksBalanced(db());
}

// A group's figure counts its accounts' signed openings (OpBal1, whatever the typed one says) and
// the lines posted under it up to the day asked for, a day inside a month too; a file made before
// the accounts' list index carried the signed openings and before the month totals were indexed by
// group lists the same groups once brought up to date, and so does one without month totals.
TEST_F(FinalAccountsTest, GroupedTrialFiguresHoldInsideAMonthAndInAnOlderFile) {
    db().exec(QStringLiteral("INSERT INTO AccountsGroup (AccountsGroupID, AccountsGroupName, UnderGroupID) VALUES"
                             " (85, 'Moved Out', 2), (86, 'Now Here', 2), (87, 'Signed Only', 2)"));
    account(220, QStringLiteral("Walker"), 85);
    account(221, QStringLiteral("Counter"), 86);
    account(222, QStringLiteral("Signed"), 87);
    // Sets the signed opening alone and leaves the typed one as it was. The group gets a figure of
    // 250 and is listed, but has no account with a balance to show beneath it.
    db().exec(QStringLiteral("UPDATE Account SET OpBal1 = 250 WHERE AccountID = 222"));
    voucher(d(2025, 6, 10), {{220, 700}, {221, -700}});
    // Walker now shares group 86 with Counter, and their 700 and -700 net to 0. The group is
    // listed all the same, because the -700 posted under it gives it a figure.
    db().exec(QStringLiteral("UPDATE Account SET AccountsGroupID = 86, AccountsGroupName = 'Now Here' WHERE AccountID = 220"));
    const auto names = [this](const QDate& to) {
        QStringList out;
        for (const TrialGroup& g : closingTrialGrouped(db(), to).groups) {
            out << g.name;
            for (const TrialRow& r : g.accounts) out << QStringLiteral("  ") + r.name;
        }
        return out;
    };
    // Moved Out shows no account since Walker has left it, yet the 700 posted there keeps it in
    // the list.
    const QStringList posted{QStringLiteral("Moved Out"), QStringLiteral("Now Here"), QStringLiteral("  Counter"),
                             QStringLiteral("  Walker"), QStringLiteral("Signed Only")};
    const struct {
        QDate to;
        QStringList listed;
    } cases[] = {
        {d(2025, 6, 9), {QStringLiteral("Signed Only")}},
        {d(2025, 6, 10), posted},
        {d(2025, 6, 30), posted},
        {kTo, posted},
    };
    // The label tells which state of the file failed, as the same four dates are checked again
    // after every change to it.
    const auto check = [&](const char* file) {
        for (const auto& c : cases) EXPECT_EQ(names(c.to), c.listed) << file << " to " << c.to.toString(Qt::ISODate).toStdString();
    };
    check("new");

    // Takes the file back to its older form: an account index without OpBal1 and month totals
    // without an index by group. The lists must be right before the upgrade as well as after it,
    // so the order of the checks matters.
    db().execScript(QStringLiteral("DROP INDEX ix_Account_AccountName_nocase_AccountID_city_AccountsGroupID_OpBal_DC_OpBal1;"
                                   "CREATE INDEX ix_Account_AccountName_nocase_AccountID_city_AccountsGroupID_OpBal_DC"
                                   " ON Account (AccountName COLLATE NOCASE, AccountID, city, AccountsGroupID, OpBal, DC);"
                                   "DROP INDEX LedgerMonth_group;"));
    check("older");
    Database none;
    // Upgrades the company database alone; the other two arguments are databases that were never
    // opened.
    UpgradeCompanyDatabase(db(), none, none);
    check("upgraded");
    // The groups' posted lines are found through the totals' index by group, not by reading every total.
    LinesBefore byGroup;
    byGroup.book = Book::Main;
    byGroup.trialKinds = true;
    byGroup.by = LinesBefore::By::Group;
    byGroup.groupsIn = QStringLiteral("85,86");
    Params params;
    const QString sql = paiseBeforeSql(true, byGroup, QStringLiteral("2025-06-11"), params);
    QStringList plan;
    {
        // The text of a plan step is the fourth column of SQLite's EXPLAIN QUERY PLAN. The inner
        // block closes the recordset before the month totals are dropped below.
        Recordset rs = db().query(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, params);
        while (rs.next()) plan << rs.text(3);
    }
    // Compares part of SQLite's own wording, so another library release or a renamed index can
    // fail this without any change in the report. The plan is printed on failure.
    EXPECT_TRUE(plan.join(QLatin1Char('\n')).contains(QStringLiteral("LedgerMonth USING INDEX LedgerMonth_group (GroupID=?"))) << plan.join(QLatin1Char('\n')).toStdString();

    // Comes last because the plan check above needs the totals and their index.
    dropMonthTotals(db());
    check("without month totals");
}

// A group is listed too while the accounts it holds now do not net to 0: an account moved in since
// its lines were posted keeps its balance in the list, and no difference appears where the books
// balance. The group it left still shows its header and a total of 0.00 and 0.00.
TEST_F(FinalAccountsTest, GroupedTrialListsAGroupWhoseAccountsHoldABalance) {
    db().exec(QStringLiteral("INSERT INTO AccountsGroup (AccountsGroupID, AccountsGroupName, UnderGroupID) VALUES"
                             " (90, 'Loans & Advances', 2), (91, 'Deposits', 2), (92, 'New Group', 2), (93, 'Cash Box', 2)"));
    account(210, QStringLiteral("Lab Advance"), 90);
    account(211, QStringLiteral("Till"), 93);
    account(212, QStringLiteral("Deposit Dr"), 91, 500, QStringLiteral("D"));
    account(213, QStringLiteral("Deposit Cr"), 91, 500, QStringLiteral("C"));
    voucher(d(2025, 5, 1), {{210, 5000}, {211, -5000}});
    // Changes the account's group ID and the group name stored beside it, and touches no ledger
    // line, so earlier postings still count for the old group. The group is bound twice, once as
    // the new ID and once to look up the name.
    const auto move = [this](qint64 account, qint64 group) {
        db().exec(QStringLiteral("UPDATE Account SET AccountsGroupID = ?, AccountsGroupName = (SELECT AccountsGroupName FROM AccountsGroup"
                                 " WHERE AccountsGroupID = ?) WHERE AccountID = ?"),
                  {group, group, account});
    };
    const auto listed = [this] {
        QStringList out;
        const GroupedTrial g = closingTrialGrouped(db(), kTo);
        for (const TrialGroup& x : g.groups) {
            out << QStringLiteral("%1 %2/%3").arg(x.name, money::text(x.debit), money::text(x.credit));
            for (const TrialRow& r : x.accounts) out << QStringLiteral("  %1 %2/%3").arg(r.name, money::text(r.debit), money::text(r.credit));
        }
        out << QStringLiteral("difference %1, totals %2/%3").arg(money::text(g.difference), money::text(g.totalDr), money::text(g.totalCr));
        return out;
    };
    // Deposits' openings net to 0 and no line was posted under it: its figure is 0, but it holds the advance now.
    move(210, 91);
    // Deposits shows 500 + 5,000 of debit against 500 of credit. Loans & Advances has lost its
    // account, but the 5,000 posted under it keeps its header. The totals are 5,500 on the debit
    // side and 5,000 + 500 on the credit side.
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("Cash Box 0.00/5000.00"), QStringLiteral("  Till 0.00/5000.00"),
                                     QStringLiteral("Deposits 5500.00/500.00"), QStringLiteral("  Deposit Cr 0.00/500.00"),
                                     QStringLiteral("  Deposit Dr 500.00/0.00"), QStringLiteral("  Lab Advance 5000.00/0.00"),
                                     QStringLiteral("Loans & Advances 0.00/0.00"), QStringLiteral("difference 0.00, totals 5500.00/5500.00")}));
    // An account moved into a group that is new: the group is listed with it.
    move(211, 92);
    // Cash Box keeps its header for the line posted under it, while its 5,000 of credit now shows
    // under New Group. The totals do not change, since a move shifts balances between groups and
    // creates none.
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("Cash Box 0.00/0.00"), QStringLiteral("Deposits 5500.00/500.00"),
                                     QStringLiteral("  Deposit Cr 0.00/500.00"), QStringLiteral("  Deposit Dr 500.00/0.00"),
                                     QStringLiteral("  Lab Advance 5000.00/0.00"), QStringLiteral("Loans & Advances 0.00/0.00"),
                                     QStringLiteral("New Group 0.00/5000.00"), QStringLiteral("  Till 0.00/5000.00"),
                                     QStringLiteral("difference 0.00, totals 5500.00/5500.00")}));
    // The advance moved back: Deposits holds two openings that cancel and nothing else, and is left out.
    move(210, 90);
    // The shortened word covers the group's header and both of its accounts at once.
    EXPECT_FALSE(listed().join(QLatin1Char('|')).contains(QStringLiteral("Deposit")));
    expectBooksBalanced(db());
}

// An opening stored as a negative number is left out whichever side it is marked with, so -250 on
// debit is not turned into a credit of 250. The 300 credit is the one account listed, and the
// difference row brings the debit side up to it.
TEST_F(FinalAccountsTest, OpeningTrialListsOnlyPositiveStoredOpenings) {
    account(180, QStringLiteral("Plus Credit"), 14, 300, QStringLiteral("C"));
    account(181, QStringLiteral("Minus Debit"), 14, -250, QStringLiteral("D"));
    account(182, QStringLiteral("Minus Credit"), 14, -40, QStringLiteral("C"));
    const TrialBalance t = openingTrial(db());
    std::vector<QString> names;
    for (const TrialRow& r : t.rows) names.push_back(r.name);
    EXPECT_NE(std::find(names.begin(), names.end(), QStringLiteral("Plus Credit")), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), QStringLiteral("Minus Debit")), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), QStringLiteral("Minus Credit")), names.end());
    EXPECT_EQ(t.totalCr, 300);  // balanced by the difference row
}

struct StockCase {
    const char* source;
    const char* method;
    double opening;
    double closing;
};

TEST_F(FinalAccountsTest, StockValuationTable) {
    db().exec(QStringLiteral("INSERT INTO Items (ItemID, ItemName, OpStockValue) VALUES (1, 'Gauze', 400)"));
    // Two months are stored, so the report has to pick March for a period ending on 31 March: 900
    // and not 800.
    db().exec(QStringLiteral("INSERT INTO ClosingStock (Month, ClosingStockValue) VALUES ('03', 900), ('02', 800)"));
    account(170, QStringLiteral("Stock"), 15, 250);
    // A batch with value and no quantity: worth 0, no division error.
    db().exec(QStringLiteral("INSERT INTO Batch (BatchID, ItemName, OpStockQty, OpStockValue, ConversionFactor) VALUES"
                             " (1, 'Gauze', 10, 250, 1), (2, 'Swab', 0, 90, 1)"));
    // At the average purchase price the first batch is worth 250 / 10 x 10 = 250 and the second,
    // with no quantity, 0. That is the 250 expected of the Automatic method.
    db().exec(QStringLiteral("UPDATE Options SET ItemValuationPrice = 'Average Purchase Price'"));
    // The opening comes from the stock account (250) for Manual or from the items (400) for Items
    // Opening Value. Option texts must match exactly: "manual" in small letters gives 0 for the
    // opening as well as for the closing, and so does an empty method for the closing.
    const StockCase cases[] = {
        {"Manual", "Manual", 250, 900},
        {"Items Opening Value", "Manual", 400, 900},
        {"Manual", "", 250, 0},
        {"Manual", "manual", 250, 0},
        {"manual", "Automatic", 0, 250},
    };
    for (const StockCase& c : cases) {
        SCOPED_TRACE(c.method);
        setOptions(QString::fromLatin1(c.source), QString::fromLatin1(c.method));
        const StockValues s = stockValues(db(), kFrom, kTo);
        EXPECT_EQ(s.opening, c.opening);
        EXPECT_EQ(s.closing, c.closing);
    }
}

// A year of mixed vouchers over every kind of head, an account that changes group mid-year: every
// report agrees with every other.
TEST_F(FinalAccountsTest, BusyYearAgreesAcrossReports) {
    setOptions(QStringLiteral("Manual"), QStringLiteral("Manual"));
    db().exec(QStringLiteral("INSERT INTO ClosingStock (Month, ClosingStockValue) VALUES ('12', 4321.5)"));
    // Twenty groups for sixty accounts, so three accounts fall to each group.
    const qint64 groups[] = {11, 12, 14, 15, 16, 17, 18, 19, 21, 22, 23, 24, 25, 26, 27, 29, 4, 1, 10, 99};
    qint64 id = 1000;
    std::vector<qint64> ids;
    for (int i = 0; i < 60; ++i) {
        const qint64 g = groups[i % std::size(groups)];
        // Every third account opens on the credit side. The openings are not meant to balance; the
        // test needs a difference to follow through the reports and asserts below that there is
        // one.
        account(id, QStringLiteral("Acc %1").arg(id), g, (i * 137) % 900, i % 3 ? QStringLiteral("D") : QStringLiteral("C"));
        ids.push_back(id++);
    }
    Transaction tx(db());  // one commit for the year's vouchers
    // A fixed seed gives the same vouchers on every run, so a failure can be repeated. The
    // multiplication relies on unsigned overflow, which wraps by definition.
    unsigned seed = 7;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int v = 0; v < 1500; ++v) {
        const QDate date = kFrom.addDays(static_cast<int>(next() % 365));
        // Whole hundredths from 0.00 to 9,999.99, so no amount has a fraction below the smallest
        // unit.
        const double amount = (next() % 1000000) / 100.0;
        const qint64 a = ids[next() % ids.size()], b = ids[next() % ids.size()];
        if (a == b) continue;
        voucher(date, {{a, amount}, {b, -amount}});
        // The tenth account goes from group 22, used above for purchases, to group 27, used for
        // expenses. Its earlier lines were posted under the old group and its later ones under the
        // new, and the reports must still agree on it.
        if (v == 700) db().exec(QStringLiteral("UPDATE Account SET AccountsGroupID = 27 WHERE AccountID = ?"), {ids[9]});
    }
    // Both accounts are in balance sheet groups (11 and 12). The profit and loss counts the second
    // book and the sheet does not, so a line on an income or expense account here would pull p.net
    // away from bs.net.
    voucher(d(2025, 8, 1), {{ids[0], 50}, {ids[1], -50}}, 1);  // second book: outside every figure
    tx.commit();
    // Ends the reports in the month the closing stock was stored for, and leaves the vouchers of
    // January to March outside.
    const QDate to(2025, 12, 31);
    const TrialBalance alpha = closingTrial(db(), to);
    const GroupedTrial grouped = closingTrialGrouped(db(), to);
    // Every voucher adds up to zero, so the difference in each report can come from the openings
    // alone.
    const double openingDiff = db().scalar(QStringLiteral("SELECT ROUND(SUM(CASE WHEN DC = 'D' THEN OpBal ELSE -OpBal END), 2) FROM Account")).toDouble();
    ASSERT_NE(openingDiff, 0);
    EXPECT_EQ(alpha.difference, openingDiff);
    EXPECT_EQ(grouped.difference, openingDiff);
    EXPECT_EQ(alpha.totalDr, alpha.totalCr);
    EXPECT_EQ(grouped.totalDr, grouped.totalCr);
    EXPECT_EQ(alpha.totalDr, grouped.totalDr);
    // The grouped view leaves out accounts without a balance and the plain one lists them, so the
    // plain rows are counted without the zeros and without the difference row, whose account ID is
    // 0.
    size_t listed = 0;
    for (const TrialGroup& g : grouped.groups) listed += g.accounts.size();
    const auto nonZero = std::count_if(alpha.rows.begin(), alpha.rows.end(),
                                       [](const TrialRow& r) { return r.accountId != 0 && (r.debit != 0 || r.credit != 0); });
    EXPECT_EQ(listed, static_cast<size_t>(nonZero));

    const TradingAccount t = tradingAccount(db(), kFrom, to);
    const ProfitLoss p = profitLoss(db(), kFrom, to);
    const BalanceSheet bs = balanceSheet(db(), to);
    EXPECT_EQ(t.totalDr, t.totalCr);
    EXPECT_EQ(p.totalDr, p.totalCr);
    EXPECT_EQ(t.gross, p.gross);
    // The sheet is given no From date, so this holds because kFrom is the start of the year that
    // contains the closing day.
    EXPECT_EQ(p.net, bs.net);
    EXPECT_EQ(netResult(db(), kFrom, to), bs.net);
    EXPECT_EQ(bs.liabilitiesTotal, bs.assetsTotal);
    EXPECT_EQ(bs.difference, openingDiff);
    const BalanceSheet fin = balanceSheet(db(), to, true);
    EXPECT_EQ(fin.liabilitiesTotal, fin.assetsTotal);
    // A later From changes the period's trading, never the sheet's result.
    EXPECT_EQ(balanceSheet(db(), to).net, bs.net);
}

} // namespace
