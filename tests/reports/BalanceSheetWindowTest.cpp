#include "FinalFixture.h"

#include "platform/SheetReader.h"
#include "reports/FinalAccounts.h"
#include "reports/frmBalanceSheet.h"

#include <QDateEdit>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <memory>

using namespace vantrel;

namespace {

class BalanceSheetWindowTest : public FinalFixture {
protected:
    void SetUp() override {
        FinalFixture::SetUp();
        db().exec(QStringLiteral("DELETE FROM Company"));
        db().exec(QStringLiteral("INSERT INTO Company (CompanyName, address, city) VALUES ('Sunrise Clinic', 'Station Road', 'Nashik')"));
        account(500, QStringLiteral("Owner Capital"), 1, 1000, QStringLiteral("C"));
        account(501, QStringLiteral("Bank of Pune"), 12, 1500, QStringLiteral("D"));
        account(502, QStringLiteral("Old Furniture"), 4, 500, QStringLiteral("C"));  // a fixed asset in credit
    }
};

// The sheet copies the lists as they stand: before the first OK they hold no columns, so only the
// three title lines are written; after OK the headings and the rows follow.
TEST_F(BalanceSheetWindowTest, ExcelCopyBeforeOkHoldsTheTitleLinesAlone) {
    auto w = std::make_unique<frmBalanceSheet>();
    QTemporaryDir dir;
    const Sheet before = readFirstSheet(w->exportToExcel(dir.filePath(QStringLiteral("before.xlsx"))));
    EXPECT_EQ(before.text(0, 0), QStringLiteral("Sunrise Clinic"));
    EXPECT_EQ(before.text(1, 0), QStringLiteral("Station Road, Nashik"));
    EXPECT_TRUE(before.text(2, 0).startsWith(QStringLiteral("BALANCE SHEET FROM "))) << before.text(2, 0).toStdString();
    EXPECT_EQ(before.lastRow(), 2);
    for (int c = 0; c < 6; ++c) EXPECT_EQ(before.cell(3, c), nullptr) << c;

    click(w.get(), "cmdOK");
    const Sheet after = readFirstSheet(w->exportToExcel(dir.filePath(QStringLiteral("after.xlsx"))));
    EXPECT_EQ(after.text(3, 0), QStringLiteral("Liability"));
    EXPECT_EQ(after.text(3, 3), QStringLiteral("Assets"));
    EXPECT_GT(after.lastRow(), 3);
}

// The print and the sheet say the date the lists were worked out for, not dates picked since
// without OK.
TEST_F(BalanceSheetWindowTest, PrintAndSheetSayTheDateLoaded) {
    auto w = std::make_unique<frmBalanceSheet>();
    auto* from = w->findChild<QDateEdit*>(QStringLiteral("dtpFromDate"));
    auto* to = w->findChild<QDateEdit*>(QStringLiteral("dtpToDate"));
    from->setDate(QDate(2025, 4, 1));
    to->setDate(QDate(2025, 6, 30));
    click(w.get(), "cmdOK");
    to->setDate(QDate(2026, 3, 31));
    from->setDate(QDate(2025, 5, 1));
    QTemporaryDir dir;
    const Sheet sheet = readFirstSheet(w->exportToExcel(dir.filePath(QStringLiteral("loaded.xlsx"))));
    EXPECT_EQ(sheet.text(2, 0), QStringLiteral("BALANCE SHEET FROM 01-04-2025 To 30-06-2025"));
    const std::vector<QVariantMap> rows = w->printRows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front().value(QStringLiteral("T16")).toString(), QStringLiteral("BALANCE SHEET AS ON :- 30-06-2025"));
}

// A fixed asset whose balance is in credit stays on the assets side, inside its group's amount:
// left out, the two totals would part by its balance.
TEST_F(BalanceSheetWindowTest, FixedAssetInCreditStaysOnTheSheet) {
    const finals::BalanceSheet bs = finals::balanceSheet(db(), d(2026, 3, 31), false);
    EXPECT_DOUBLE_EQ(bs.liabilitiesTotal, 1000);
    EXPECT_DOUBLE_EQ(bs.assetsTotal, bs.liabilitiesTotal);
    bool listed = false;
    for (const finals::SheetRow& r : bs.assets)
        if (r.id == 502 && r.kind == finals::SheetRowKind::Account) {
            listed = true;
            EXPECT_DOUBLE_EQ(r.accountAmount, -500);
        }
    EXPECT_TRUE(listed);
}

// Debtors split by each account's sign; a group shown by annexure lists one "(As Per Annexure)" line
// under each of its rows in place of its accounts, with the same amounts and totals.
TEST_F(BalanceSheetWindowTest, DebtorsShownByAnnexure) {
    account(510, QStringLiteral("Apex Stores"), 16, 1000, QStringLiteral("D"));
    account(511, QStringLiteral("Bharat Traders"), 16, 300, QStringLiteral("C"));
    db().exec(QStringLiteral("UPDATE Account SET OpBal = 800, OpBal1 = 800 WHERE AccountID = 501"));  // openings agree again
    auto captions = [](const std::vector<finals::SheetRow>& side) {
        QStringList out;
        for (const finals::SheetRow& r : side)
            out << r.caption.trimmed() + QLatin1Char('=') +
                       QString::number(r.kind == finals::SheetRowKind::Account ? r.accountAmount : r.amount, 'f', 2);
        return out;
    };
    const QString debtors = db().scalar(QStringLiteral("SELECT AccountsGroupName FROM AccountsGroup WHERE AccountsGroupID = 16")).toString();
    struct Case {
        const char* ot1;
        QStringList assetRows, liabilityRows;  // what follows the debtors row and the advances row
    } cases[] = {
        {"Detailed", {QStringLiteral("Apex Stores=1000.00")}, {QStringLiteral("Bharat Traders=300.00")}},
        {"Annexure", {QStringLiteral("(As Per Annexure)=0.00")}, {QStringLiteral("(As Per Annexure)=0.00")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ot1);
        db().exec(QStringLiteral("UPDATE AccountsGroup SET OT1 = ? WHERE AccountsGroupID = 16"), {QString::fromLatin1(c.ot1)});
        const finals::BalanceSheet bs = finals::balanceSheet(db(), d(2026, 3, 31), false);
        const QStringList assets = captions(bs.assets), liabilities = captions(bs.liabilities);
        const qsizetype a = assets.indexOf(debtors + QStringLiteral("=1000.00"));
        const qsizetype l = liabilities.indexOf(QStringLiteral("Advance From Customers=300.00"));
        ASSERT_GE(a, 0) << assets.join(QLatin1Char('|')).toStdString();
        ASSERT_GE(l, 0) << liabilities.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(assets.mid(a + 1, c.assetRows.size()), c.assetRows);
        EXPECT_EQ(liabilities.mid(l + 1, c.liabilityRows.size()), c.liabilityRows);
        EXPECT_DOUBLE_EQ(bs.liabilitiesTotal, 1300);
        EXPECT_DOUBLE_EQ(bs.assetsTotal, 1300);
    }
}

} // namespace
