// What the final-accounts windows show line by line: the amount form of each trading row, the look
// of the trial balance's rows, the balance sheet's marked amounts and where each of its lines leads,
// and the depreciation journal posted from the chart window.
#include "Books.h"
#include "DialogScript.h"
#include "FinalFixture.h"
#include "ScreenDriver.h"

#include "reports/frmBalanceSheet.h"
#include "reports/frmDepriciation.h"
#include "reports/frmProfitLoss.h"
#include "reports/frmTradingAccount.h"
#include "reports/frmTrial.h"
#include "ui/EditGrid.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace vantrel;

namespace {

class FinalLinesTest : public FinalFixture {
protected:
    static QTreeWidgetItem* rowNamed(QTreeWidget* list, int column, const QString& text) {
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(column).trimmed() == text) return list->topLevelItem(i);
        return nullptr;
    }
};

struct TradingRowCase {
    const char* method;
    const char* price;
    const char* closing;  // the "Closing Stock" row as shown
};

// Stock rows valued from the settings read "0.00"; stock valued from items or batches and the gross
// result read with Indian digit grouping; the account rows in "#,##0.00" (thousands by three).
TEST_F(FinalLinesTest, TradingRowsWearTheirOwnAmountForms) {
    db().exec(QStringLiteral("INSERT INTO Items (ItemID, ItemName, OpStockValue) VALUES (1, 'Gauze', 123456.5)"));
    db().exec(QStringLiteral("INSERT INTO Batch (BatchID, ItemName, OpStockQty, OpStockValue, ConversionFactor) VALUES"
                             " (1, 'Gauze', 1000, 125000, 1)"));
    db().exec(QStringLiteral("INSERT INTO ClosingStock (Month, ClosingStockValue) VALUES ('06', 150000)"));
    account(700, QStringLiteral("Drug Purchases"), 22);
    account(701, QStringLiteral("Drug Sales"), 23);
    voucher(d(2025, 6, 1), {{700, 234567}, {1, -234567}});
    voucher(d(2025, 6, 1), {{1, 600000}, {701, -600000}});
    const TradingRowCase cases[] = {
        {"Manual", "", "150000.00"},
        {"GP Ratio Wise", "", "0.00"},
        {"Automatic", "Average Purchase Price", "1,25,000.00"},
        {"Automatic", "Last Price", "123456.50"},  // no basis of its own: items' opening value
    };
    for (const TradingRowCase& c : cases) {
        SCOPED_TRACE(c.method + std::string(" / ") + c.price);
        setOptions(QStringLiteral("Items Opening Value"), QString::fromLatin1(c.method));
        db().exec(QStringLiteral("UPDATE Options SET ItemValuationPrice = ?"), {QString::fromLatin1(c.price)});
        auto* w = new frmTradingAccount;
        ScreenDriver s(w);
        ASSERT_TRUE(s.active());
        click(w, "cmdOK");
        auto* debit = child<QTreeWidget>(w, "lv1");
        auto* credit = child<QTreeWidget>(w, "LV2");
        ASSERT_GT(debit->topLevelItemCount(), 0);
        EXPECT_EQ(debit->topLevelItem(0)->text(1), QStringLiteral("Opening Stock"));
        EXPECT_EQ(debit->topLevelItem(0)->text(2), QStringLiteral("123456.50"));
        ASSERT_NE(rowNamed(debit, 1, QStringLiteral("Drug Purchases")), nullptr);
        EXPECT_EQ(rowNamed(debit, 1, QStringLiteral("Drug Purchases"))->text(2), QStringLiteral("234,567.00"));
        ASSERT_NE(rowNamed(credit, 1, QStringLiteral("Drug Sales")), nullptr);
        EXPECT_EQ(rowNamed(credit, 1, QStringLiteral("Drug Sales"))->text(2), QStringLiteral("600,000.00"));
        const QTreeWidgetItem* closing = rowNamed(credit, 1, QStringLiteral("Closing Stock"));
        ASSERT_NE(closing, nullptr);
        EXPECT_EQ(closing->text(2), QLatin1String(c.closing));
        // The gross profit balances the two sides, grouped like the totals.
        const QTreeWidgetItem* gross = rowNamed(debit, 1, QStringLiteral("Gross Profit for the Period"));
        ASSERT_NE(gross, nullptr);
        EXPECT_TRUE(gross->text(2).contains(QLatin1Char(','))) << gross->text(2).toStdString();
        EXPECT_EQ(child<QLineEdit>(w, "txtTotalDr")->text(), child<QLineEdit>(w, "txtTotalCr")->text());
        delete w;
    }
}

struct RowLook {
    const char* kind;  // column 4 of the grouped grid
    bool bold;
    OleColor text;     // 0: the grid's own colour
    OleColor back;     // 0: the grid's own colour
};

// Group headers and group totals stand out in bold dark red on the band colour, the header with the
// image list's first picture; accounts are plain on white. The alphabetical views list every row in bold.
TEST_F(FinalLinesTest, TrialRowsLookAsTheirKind) {
    account(600, QStringLiteral("Ravi Patel"), 16);
    voucher(d(2025, 6, 1), {{600, 2500}, {3, -2500}});
    auto* w = new frmTrial;
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    click(w, "cmdOK");  // "Show in Groups" starts ticked
    auto* grouped = child<EditGrid>(w, "GridClosingGrouped");
    const OleColor maroon = Rgb(128, 0, 0), band = Rgb(237, 243, 243);
    const RowLook looks[] = {
        {"Group", true, maroon, band},
        {"Account", false, 0, Rgb(255, 255, 255)},
        {"Total", true, maroon, band},
    };
    for (const RowLook& look : looks) {
        SCOPED_TRACE(look.kind);
        int row = -1;
        for (int i = 0; i < grouped->ItemCount() && row < 0; ++i)
            if (grouped->CellText(i, 4) == QLatin1String(look.kind)) row = i;
        ASSERT_GE(row, 0);
        for (int c : {0, 2, 3}) {
            EXPECT_EQ(grouped->CellFontBold(row, c), look.bold) << c;
            if (look.text) EXPECT_EQ(grouped->CellForeColor(row, c), look.text) << c;
            else EXPECT_NE(grouped->CellForeColor(row, c), maroon) << c;
            EXPECT_EQ(grouped->CellBackColor(row, c), look.back) << c;
        }
        EXPECT_EQ(grouped->RowImage(row).toInt(), QLatin1String(look.kind) == QLatin1String("Group") ? 1 : 0);
    }
    ASSERT_NE(grouped->ImageList(), nullptr);
    EXPECT_EQ(grouped->ImageList()->count(), 1);

    child<QCheckBox>(w, "chkGroups")->setChecked(false);
    click(w, "cmdOK");
    auto* alpha = child<EditGrid>(w, "GridClosingAlphabetical");
    ASSERT_TRUE(QTest::qWaitFor([&] { return alpha->isVisible() && alpha->ItemCount() > 0; }));
    EXPECT_TRUE(alpha->Font().bold());
    for (int i = 0; i < alpha->ItemCount(); ++i) EXPECT_TRUE(alpha->CellFontBold(i, 0)) << i;
    click(w, "cmdOpeningTrial");
    EXPECT_TRUE(child<EditGrid>(w, "GridOpeningAlphabetical")->Font().bold());
    delete w;
}

struct DrillCase {
    const char* caption;  // the liabilities line, as shown without its indent
    const char* kind;
    const char* opens;    // the message of the screen it opens (none registered here), or "" for nothing
};

// A remaining group that stands among the liabilities has its amount in the caption's dark red, a
// current-liabilities group only its caption. Enter on a line opens what stands behind it: the
// capital group the capital ledger, a group its details, an account (the cash account, number 1,
// too) its ledger, a single line nothing.
TEST_F(FinalLinesTest, BalanceSheetLinesAndWhereTheyLead) {
    account(602, QStringLiteral("Ravi Patel"), 16);
    account(603, QStringLiteral("Dr. Mehta"), 55, 3000, QStringLiteral("C"));
    voucher(d(2025, 6, 1), {{602, 2000}, {3, -2000}});
    voucher(d(2025, 6, 2), {{5, 500}, {1, -500}});  // cash goes into credit: its group is a liability
    db().exec(QStringLiteral("UPDATE Account SET Amount1 = 7"));
    auto* w = new frmBalanceSheet;
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    click(w, "cmdOK");
    // The stored balances are left as at the To date.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Amount1 FROM Account WHERE AccountID = 602")).toDouble(), 2000);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Amount1 FROM Account WHERE AccountID = 603")).toDouble(), -3000);
    auto* liabilities = child<QTreeWidget>(w, "LV1");
    ASSERT_GT(liabilities->topLevelItemCount(), 0);

    const QColor maroon(128, 0, 0);
    const QTreeWidgetItem* cashGroup = rowNamed(liabilities, 1, QStringLiteral("Cash-in-hand"));
    const QTreeWidgetItem* doctors = rowNamed(liabilities, 1, QStringLiteral("Doctors"));
    ASSERT_NE(cashGroup, nullptr);
    ASSERT_NE(doctors, nullptr);
    EXPECT_EQ(cashGroup->text(3), QStringLiteral("500.00"));
    EXPECT_EQ(cashGroup->foreground(1).color(), maroon);
    EXPECT_EQ(cashGroup->foreground(3).color(), maroon);
    EXPECT_EQ(doctors->foreground(1).color(), maroon);
    EXPECT_EQ(doctors->foreground(3).color(), QColor(Qt::black));

    const DrillCase cases[] = {
        {"Capital Account", "Group", "frmCapitalLedger is not available in this installation."},
        // Cash is account 1: a line of key 1 leads to the capital ledger.
        {"Cash", "Account", "frmCapitalLedger is not available in this installation."},
        {"Cash-in-hand", "Group", "frmAccountsGroupDetails is not available in this installation."},
        {"Net Profit for the Period", "", ""},
    };
    for (const DrillCase& c : cases) {
        SCOPED_TRACE(c.caption);
        QTreeWidgetItem* row = rowNamed(liabilities, 1, QLatin1String(c.caption));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->text(4), QLatin1String(c.kind));
        DialogScript boxes;
        ASSERT_TRUE(s.focus(QStringLiteral("LV1")));
        liabilities->setCurrentItem(row);
        s.press(Qt::Key_Return);
        EXPECT_EQ(boxes.lastText(), QLatin1String(c.opens));
    }
    delete w;
}

// Posting from the chart: one journal per ticked asset, numbered on from the last journal, the
// count in the message; a second posting of the same date is refused and writes nothing.
TEST_F(FinalLinesTest, DepreciationPostedFromTheChart) {
    for (const auto& [id, name, rate] : {std::tuple{200, "Building", 10.0}, std::tuple{201, "Scanner", 7.5}, std::tuple{202, "Van", 15.0}}) {
        account(id, QLatin1String(name), 4, 30000);
        db().exec(QStringLiteral("UPDATE Account SET AnnualDR = ? WHERE AccountID = ?"), {rate, id});
    }
    voucher(d(2025, 5, 1), {{5, 100}, {1, -100}});  // journal 1
    DialogScript boxes;
    auto* w = new frmDepriciation;
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    click(w, "cmdOK");
    auto* chart = child<QTreeWidget>(w, "Lvw1");
    ASSERT_EQ(chart->topLevelItemCount(), 3);
    for (const char* name : {"Building", "Scanner"}) rowNamed(chart, 1, QLatin1String(name))->setCheckState(0, Qt::Checked);
    auto* post = child<QLabel>(w, "lblPost");
    emit post->linkActivated(QStringLiteral("#"));
    ASSERT_FALSE(boxes.shown.isEmpty());
    EXPECT_EQ(boxes.lastText(), QStringLiteral("2 Entries Posted Sucessfully"));
    EXPECT_EQ(boxes.shown.last().icon, QMessageBox::Information);
    EXPECT_EQ(boxes.shown.last().title, QString());

    struct Line {
        const char* asset;
        double amount;
        qint64 vchNo;
    };
    for (const Line& l : {Line{"Building", 3000, 2}, Line{"Scanner", 2250, 3}}) {
        SCOPED_TRACE(l.asset);
        Recordset rs = db().query(QStringLiteral("SELECT v.VchNo, v.TransactionType, l.Amount1, l.ShortNarration, l.OT5 FROM Ledger l"
                                                 " JOIN Voucher v ON v.VoucherID = l.VoucherID JOIN Account a ON a.AccountID = l.AccountID"
                                                 " WHERE a.AccountName = ?"),
                                  {QLatin1String(l.asset)});
        ASSERT_TRUE(rs.next());
        EXPECT_EQ(rs.integer(QStringLiteral("VchNo")), l.vchNo);
        EXPECT_EQ(rs.text(QStringLiteral("TransactionType")), QStringLiteral("Journal"));
        EXPECT_EQ(rs.number(QStringLiteral("Amount1")), -l.amount);
        EXPECT_EQ(rs.text(QStringLiteral("OT5")), QStringLiteral("Depriciation"));
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT ShortNarration FROM Ledger WHERE AccountID = 201")).toString(), QStringLiteral("Dep @ 7.5"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Ledger WHERE AccountID = 202")).toInt(), 0);

    const int vouchers = db().scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher")).toInt();
    emit post->linkActivated(QStringLiteral("#"));
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Depreciation of Building is already posted for 31-03-2026. No entry posted."));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher")).toInt(), vouchers);
    expectBooksBalanced(db());
    delete w;
}

struct PrintCase {
    const char* window;
    const char* titleField;
    const char* title;  // the title before its date
};

// A print shows the figures on the screen, so its title carries the date they were computed for,
// not a To date changed afterwards without OK.
TEST_F(FinalLinesTest, PrintsCarryTheDateOfTheFiguresShown) {
    account(600, QStringLiteral("Ravi Patel"), 16);
    voucher(d(2025, 7, 1), {{600, 2500}, {3, -2500}});
    const PrintCase cases[] = {
        {"frmTrial", "T17", "CLOSING TRAIL BALANCE AS ON : "},
        {"frmTradingAccount", "T16", "PROFIT & LOSS AS ON :- "},
        {"frmProfitLoss", "T16", "PROFIT & LOSS AS ON :- "},
        {"frmBalanceSheet", "T16", "BALANCE SHEET AS ON :- "},
    };
    for (const PrintCase& c : cases) {
        SCOPED_TRACE(c.window);
        const QString name = QLatin1String(c.window);
        QWidget* w = name == QLatin1String("frmTrial")            ? static_cast<QWidget*>(new frmTrial)
                     : name == QLatin1String("frmTradingAccount") ? static_cast<QWidget*>(new frmTradingAccount)
                     : name == QLatin1String("frmProfitLoss")     ? static_cast<QWidget*>(new frmProfitLoss)
                                                                  : static_cast<QWidget*>(new frmBalanceSheet);
        ScreenDriver s(w);
        ASSERT_TRUE(s.active());
        click(w, "cmdOK");  // as on the latest voucher, 01-07-2025
        child<QDateEdit>(w, "dtpToDate")->setDate(QDate(2025, 12, 31));
        std::vector<QVariantMap> rows;
        if (auto* t = qobject_cast<frmTrial*>(w)) rows = {t->groupedPrintHeader()};
        else if (auto* st = qobject_cast<StatementWindow*>(w)) rows = st->printRows();
        else rows = qobject_cast<frmBalanceSheet*>(w)->printRows();
        ASSERT_FALSE(rows.empty());
        for (const QVariantMap& r : rows)
            EXPECT_EQ(r.value(QLatin1String(c.titleField)).toString(), QLatin1String(c.title) + QStringLiteral("01-07-2025"));
        delete w;
    }
}

// The grouped trial print totals each group; the difference row, which belongs to no group, stands
// alone with no heading and no totals line of its own.
TEST_F(FinalLinesTest, GroupedTrialPrintTotalsGroupsOnly) {
    openRegister();
    account(600, QStringLiteral("Ravi Patel"), 16, 150);  // openings differ by 150
    voucher(d(2025, 6, 1), {{600, 2500}, {3, -2500}});
    auto* w = new frmTrial;
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    click(w, "cmdOK");
    QTemporaryDir dir;
    const QString text = printedText(QStringLiteral("Trial Balance - Grouped.rpt"), w->groupedPrintRows(), dir.filePath(QStringLiteral("trial.pdf")),
                                     w->groupedPrintHeader());
    EXPECT_TRUE(text.contains(QStringLiteral("Difference in Op. Balances"))) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("Group Total")), 2) << text.toStdString();  // CUSTOMERS, Sales Accounts
    delete w;
}

} // namespace
