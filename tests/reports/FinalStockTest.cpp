// The stock the final accounts work with (the opening stock of the stock accounts, the
// gross-profit-ratio valuation of the trading titles) and where the period's result lands in the
// capital accounts.
#include "Books.h"
#include "FinalFixture.h"
#include "ListCells.h"
#include "ScreenDriver.h"

#include "reports/FinalAccounts.h"
#include "reports/frmCapitalLedger.h"

#include <QAbstractButton>
#include <QDateEdit>
#include <QLineEdit>
#include <QTreeWidget>

using namespace vantrel;
using namespace vantrel::finals;

namespace final_stock {

const QDate kYearStart(2025, 4, 1);
const QDate kYearEnd(2026, 3, 31);

const SheetRow* sheetLine(const std::vector<SheetRow>& rows, const QString& caption) {
    for (const SheetRow& r : rows)
        if (r.caption.trimmed() == caption) return &r;
    return nullptr;
}

class FinalStockTest : public FinalFixture {};

// A new company's capital accounts carry no balance yet: the period's result is still shared out
// among them, the whole of it to a lone account, so the capital ledger and the sheet's Final agree.
TEST_F(FinalStockTest, ResultLandsOnCapitalAccountsWithoutBalances) {
    struct Case {
        bool secondPartner;
        double share;  // each account's part of a profit of 5,000, as the sheet shows it
        const char* ledgerCredit;
        const char* ledgerBalance;
    };
    const Case cases[] = {
        {false, 5000, "5000.00", "5000.00 Cr."},
        {true, 2500, "2500.00", "2500.00 Cr."},
    };
    voucher(d(2025, 6, 1), {{1, 5000}, {3, -5000}});  // OPD fees: a profit of 5,000
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secondPartner);
        // The template's "Capital Account" (2) is the company's own capital account, at 0.
        if (c.secondPartner) account(801, QStringLiteral("Partner B"), 1);
        const auto shares = capitalShares(db(), kYearEnd, -5000);
        ASSERT_EQ(shares.size(), c.secondPartner ? 2u : 1u);
        for (const CapitalShare& s : shares) EXPECT_EQ(s.share, -c.share) << s.accountId;

        const BalanceSheet bs = balanceSheet(db(), kYearEnd, true);
        EXPECT_EQ(sheetLine(bs.liabilities, QStringLiteral("Capital Account"))->amount, 5000);  // the group row
        for (const SheetRow& r : bs.liabilities)
            if (r.kind == SheetRowKind::Account) EXPECT_EQ(r.accountAmount, c.share) << r.caption.toStdString();
        EXPECT_EQ(bs.liabilitiesTotal, bs.assetsTotal);

        auto* w = new frmCapitalLedger;
        ScreenDriver s(w);
        ASSERT_TRUE(s.active());
        w->txtGrossProfit->setText(QStringLiteral("-5000"));
        w->findChild<QDateEdit*>(QStringLiteral("dtpToDate"))->setDate(kYearEnd);
        click(w, "cmdOK");
        auto* lv = child<QTreeView>(w, "Lv1");
        int results = 0;
        for (int i = 0; i < listRows(lv); ++i) {
            if (listCell(lv, i, 3) != QLatin1String("Profit & Loss")) continue;
            ++results;
            EXPECT_EQ(listCell(lv, i, 4), QString());
            EXPECT_EQ(listCell(lv, i, 5), QLatin1String(c.ledgerCredit));
            EXPECT_EQ(listCell(lv, i, 6), QLatin1String(c.ledgerBalance));
        }
        EXPECT_EQ(results, c.secondPartner ? 2 : 1);
        delete w;
    }
}

// The opening stock of "Manual" is the openings of the accounts of groups 15 and 31 themselves, for
// any period; a group under them is an asset of its own, and what was posted to a stock account
// during the year stays on the balance sheet, which still agrees.
TEST_F(FinalStockTest, ManualOpeningStockIsTheStockAccountsOwnOpenings) {
    setOptions(QStringLiteral("Manual"), QStringLiteral("Manual"));
    db().exec(QStringLiteral("INSERT INTO AccountsGroup (AccountsGroupID, AccountsGroupName, UnderGroupID) VALUES (65, 'Lab Stock', 15)"));
    account(810, QStringLiteral("Medicine Stock"), 15, 1000);
    account(811, QStringLiteral("Reagents"), 65, 300);
    account(812, QStringLiteral("Year End Stock"), 31, 200);
    voucher(d(2025, 6, 1), {{810, 400}, {1, -400}});  // stock bought into the stock account
    struct Period {
        QDate from, to;
    };
    for (const Period& p : {Period{kYearStart, d(2025, 5, 31)}, Period{kYearStart, kYearEnd}, Period{d(2025, 9, 1), kYearEnd}}) {
        SCOPED_TRACE(p.to.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(stockValues(db(), p.from, p.to).opening, 1200);
        const TradingAccount t = tradingAccount(db(), p.from, p.to);
        ASSERT_FALSE(t.debit.empty());
        EXPECT_EQ(t.debit.front().name, QStringLiteral("Opening Stock"));
        EXPECT_EQ(t.debit.front().amount, 1200);
    }
    const BalanceSheet bs = balanceSheet(db(), kYearEnd);
    EXPECT_EQ(bs.net, 1200);  // no sales, no closing stock: the opening stock is the year's loss
    ASSERT_NE(sheetLine(bs.assets, QStringLiteral("Stock-in-hand")), nullptr);
    EXPECT_EQ(sheetLine(bs.assets, QStringLiteral("Stock-in-hand"))->amount, 400);
    EXPECT_EQ(sheetLine(bs.assets, QStringLiteral("Medicine Stock"))->accountAmount, 400);
    EXPECT_EQ(sheetLine(bs.assets, QStringLiteral("Lab Stock"))->amount, 300);
    EXPECT_EQ(sheetLine(bs.assets, QStringLiteral("Year End Stock")), nullptr);
    EXPECT_EQ(bs.liabilitiesTotal, bs.assetsTotal);
}

// The stock accounts' openings are replaced by the stock of the trading account, and groups 99 and
// 100 stay off the sheet: only what nothing else accounts for stays on it (what was posted to a
// stock account, a balance in group 99 or 100), so the sides agree when the stock accounts open
// with the items' opening stock.
TEST_F(FinalStockTest, StockAndGroups99And100ShowOnlyWhatNothingElseAccountsFor) {
    setOptions(QStringLiteral("Items Opening Value"), QString());
    db().exec(QStringLiteral("INSERT INTO Items (ItemID, ItemName, OpStockValue) VALUES (1, 'Gauze', 800)"));
    db().exec(QStringLiteral("INSERT INTO AccountsGroup (AccountsGroupID, AccountsGroupName, PrimaryGroup, UnderGroupID)"
                             " VALUES (100, 'Visiting Staff', 'Y', 0)"));
    account(820, QStringLiteral("Shelf Stock"), 15, 700);
    account(821, QStringLiteral("Counted Stock"), 31, 100);
    account(822, QStringLiteral("Nurse A"), 99);
    account(823, QStringLiteral("Nurse B"), 99);
    account(824, QStringLiteral("Dr Visiting"), 100);
    voucher(d(2025, 6, 1), {{820, 250}, {1, -250}});  // bought into the stock account
    voucher(d(2025, 6, 2), {{1, 90}, {822, -90}});    // owed to a member of staff

    const BalanceSheet bs = balanceSheet(db(), kYearEnd);
    auto groupRow = [&](qint64 id) -> const SheetRow* {
        for (const auto* side : {&bs.liabilities, &bs.assets})
            for (const SheetRow& r : *side)
                if (r.kind == SheetRowKind::Group && r.id == id) return &r;
        return nullptr;
    };
    ASSERT_NE(groupRow(15), nullptr);
    EXPECT_EQ(groupRow(15)->amount, 250);
    EXPECT_EQ(sheetLine(bs.assets, QStringLiteral("Shelf Stock"))->accountAmount, 250);
    EXPECT_EQ(groupRow(31), nullptr);
    EXPECT_EQ(groupRow(100), nullptr);
    ASSERT_NE(groupRow(99), nullptr);
    EXPECT_EQ(sheetLine(bs.liabilities, QStringLiteral("Treating Staff"))->amount, 90);
    EXPECT_EQ(sheetLine(bs.liabilities, QStringLiteral("Nurse A"))->accountAmount, 90);
    EXPECT_EQ(sheetLine(bs.liabilities, QStringLiteral("Nurse B")), nullptr);
    EXPECT_EQ(bs.difference, 800);
    EXPECT_EQ(bs.net, 800);  // the items' opening stock, with no closing stock valued
    EXPECT_EQ(bs.liabilitiesTotal, 1050);
    EXPECT_EQ(bs.assetsTotal, 1050);
    expectBooksBalanced(db());
}

struct TitleLine {
    qint64 titleId;
    const char* titleName;
    const char* side;
    double ratio;
    qint64 accountId;
    const char* accountName;
};

struct GpCase {
    const char* what;
    std::vector<TitleLine> lines;
    double closing;
};

// Purchase A 1,000 Dr., Purchase B 200 Cr., Sale A 1,500 Cr.: purchases 1,200 and sales 1,500, each
// balance counted by its size.
TEST_F(FinalStockTest, GpRatioValuationTable) {
    setOptions(QStringLiteral("Manual"), QStringLiteral("GP Ratio Wise"));
    account(180, QStringLiteral("Purchase A"), 22, 1000);
    account(181, QStringLiteral("Purchase B"), 22, 200, QStringLiteral("C"));
    account(182, QStringLiteral("Sale A"), 23, 1500, QStringLiteral("C"));
    const GpCase cases[] = {
        {"one title at 20%",
         {{1, "Drugs", "Left", 20, 180, "Purchase A"}, {1, "Drugs", "Left", 20, 181, "Purchase B"}, {1, "Drugs", "Right", 0, 182, "Sale A"}},
         0},
        {"the last purchase line's ratio, by account name",
         {{1, "Drugs", "Left", 30, 181, "Purchase B"}, {1, "Drugs", "Left", 10, 180, "Purchase A"}, {1, "Drugs", "Right", 90, 182, "Sale A"}},
         150},
        {"sales only: no ratio",
         {{2, "Lab", "Right", 40, 182, "Sale A"}},
         -1500},
        {"an ID under two names counts twice",
         {{1, "Drugs", "Left", 30, 180, "Purchase A"}, {1, "Drugs", "Left", 30, 181, "Purchase B"}, {1, "Medicines", "Right", 0, 182, "Sale A"}},
         300},
        {"a line of an account that does not exist",
         {{1, "Drugs", "Left", 30, 999, "Gone"}, {1, "Drugs", "Right", 0, 182, "Sale A"}},
         -1050},
    };
    for (const GpCase& c : cases) {
        SCOPED_TRACE(c.what);
        db().exec(QStringLiteral("DELETE FROM TradingSettings"));
        for (const TitleLine& l : c.lines)
            db().exec(QStringLiteral("INSERT INTO TradingSettings (TitleID, TitleName, Side, GPRatio, AccountID, AccountName) VALUES (?, ?, ?, ?, ?, ?)"),
                      {l.titleId, QLatin1String(l.titleName), QLatin1String(l.side), l.ratio, l.accountId, QLatin1String(l.accountName)});
        EXPECT_EQ(stockValues(db(), kYearStart, kYearEnd).closing, c.closing);
    }
}

// The ratio method reads every title account over all dates, whatever the period, and leaves its
// stored balance so; accounts no title names keep theirs.
TEST_F(FinalStockTest, GpRatioReadsAllDatesAndLeavesTheTitleBalancesStored) {
    setOptions(QStringLiteral("Manual"), QStringLiteral("GP Ratio Wise"));
    account(180, QStringLiteral("Purchase A"), 22, 1000);
    account(182, QStringLiteral("Sale A"), 23, 1500, QStringLiteral("C"));
    db().exec(QStringLiteral("INSERT INTO TradingSettings (TitleID, TitleName, Side, GPRatio, AccountID, AccountName) VALUES"
                             " (1, 'Drugs', 'Left', 20, 180, 'Purchase A'), (1, 'Drugs', 'Right', 0, 182, 'Sale A')"));
    voucher(d(2026, 2, 1), {{1, 500}, {182, -500}});         // a sale after the period
    voucher(d(2025, 5, 1), {{1, 100}, {182, -100}}, 1);       // a second-book sale: not in the stored balance
    db().exec(QStringLiteral("UPDATE Account SET Amount1 = 7"));
    // Purchases 1,000, sales 2,000: 400 + 1,000 - 2,000.
    EXPECT_EQ(stockValues(db(), kYearStart, d(2025, 9, 30)).closing, -600);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Amount1 FROM Account WHERE AccountID = 180")).toDouble(), 1000);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Amount1 FROM Account WHERE AccountID = 182")).toDouble(), -2000);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Amount1 FROM Account WHERE AccountID = 1")).toDouble(), 7);
    // Every statement that values by the ratio leaves them the same way.
    db().exec(QStringLiteral("UPDATE Account SET Amount1 = 7"));
    profitLoss(db(), kYearStart, d(2025, 9, 30));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Amount1 FROM Account WHERE AccountID = 182")).toDouble(), -2000);
    expectBooksBalanced(db());
}

} // namespace final_stock
