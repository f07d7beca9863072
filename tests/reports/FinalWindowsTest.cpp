// The final-accounts windows as controls: the trial balance's grids, view buttons, progress bar and
// colour; the keys of the trading and profit and loss lists; the balance sheet's lists and lines.
#include "DialogScript.h"
#include "FinalFixture.h"
#include "ScreenDriver.h"

#include "reports/frmBalanceSheet.h"
#include "reports/frmProfitLoss.h"
#include "reports/frmTradingAccount.h"
#include "reports/frmTrial.h"
#include "ui/EditGrid.h"
#include "ui/FaceButton.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <memory>

using namespace vantrel;

namespace final_windows {

// Counts the times a widget is shown.
class ShowCounter : public QObject {
public:
    explicit ShowCounter(QWidget* w) { w->installEventFilter(this); }
    int shown = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Show) ++shown;
        return false;
    }
};

class FinalWindowsTest : public FinalFixture {
protected:
    void SetUp() override {
        FinalFixture::SetUp();
        account(500, QStringLiteral("Owner Capital"), 1, 60000, QStringLiteral("C"));
        account(501, QStringLiteral("Bank of Pune"), 12, 60150, QStringLiteral("D"));  // openings differ by 150
        account(502, QStringLiteral("Ravi Patel"), 16);
        voucher(d(2025, 6, 1), {{502, 2500}, {3, -2500}});
        voucher(d(2025, 7, 1), {{5, 1200}, {501, -1200}});
    }
};

struct GridShape {
    const char* name;
    int columns;
    int amountType;   // the data type of the two amount columns
    bool rowNumbers;
};

// The four grids of the trial balance are the program's grid control: "Account Head", the hidden
// account ID, two right-aligned amounts (numbers in the grouped grids, which also carry the hidden
// row kind and group name); only the opening grid numbers its rows. One view button is pressed at a
// time, and the window, its panels and frames wear one colour.
TEST_F(FinalWindowsTest, TrialGridsButtonsAndColour) {
    auto* w = new frmTrial;
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    const GridShape shapes[] = {
        {"GridClosingAlphabetical", 4, 0, false},
        {"GridOpeningAlphabetical", 4, 0, true},
        {"GridClosingGrouped", 6, 1, false},
        {"GridOpeningGrouped", 6, 1, false},
    };
    for (const GridShape& g : shapes) {
        SCOPED_TRACE(g.name);
        auto* grid = child<EditGrid>(w, g.name);
        ASSERT_NE(grid, nullptr);
        ASSERT_EQ(grid->Cols(), g.columns);
        const QStringList heads{QStringLiteral("Account Head"), QStringLiteral("AccountID"), QStringLiteral("Dr. Amt."),
                                QStringLiteral("Cr. Amt."), QStringLiteral("Group"), QStringLiteral("GroupName")};
        for (int c = 0; c < g.columns; ++c) {
            EXPECT_EQ(grid->ColHeading(c), heads[c]) << c;
            EXPECT_EQ(grid->ColWidth(c) > 1, c == 0 || c == 2 || c == 3) << c;  // a width of 0 (kept as 1 twip) hides a column
        }
        for (int c : {2, 3}) {
            EXPECT_EQ(grid->ColAlignment(c), 6) << c;
            EXPECT_EQ(grid->ColType(c), g.amountType) << c;
        }
        EXPECT_EQ(grid->ShowRowNumbers(), g.rowNumbers);
    }

    auto* closing = child<FaceButton>(w, "cmdClosingTrial");
    auto* opening = child<FaceButton>(w, "cmdOpeningTrial");
    EXPECT_TRUE(closing->value());
    click(w, "cmdOpeningTrial");
    EXPECT_TRUE(opening->value());
    for (const char* other : {"cmdClosingTrial", "cmdSummary", "cmdConsolidated"}) EXPECT_FALSE(child<FaceButton>(w, other)->value()) << other;

    // The views nothing fills still carry their total boxes under their lists.
    const std::pair<const char*, std::vector<const char*>> boxes[] = {
        {"fraSummary", {"txtOpDebit", "txtOpCredit", "txtDr", "txtCr", "txtClDebit", "txtClCredit"}},
        {"fraConsolidatedAlphabetical", {"txtOpDebit2", "txtOpCredit2", "txtClDebit2", "txtClCredit2"}},
        {"fraConsolidatedGrouped", {"txtOpDebit1", "txtOpCredit1", "txtClDebit1", "txtClCredit1"}},
    };
    for (const auto& [frame, names] : boxes)
        for (const char* name : names) EXPECT_NE(child<QFrame>(w, frame)->findChild<QLineEdit*>(QLatin1String(name)), nullptr) << name;

    const QColor colour(237, 243, 243);
    EXPECT_EQ(w->palette().color(QPalette::Window), colour);
    for (QFrame* f : w->findChildren<QFrame*>(QRegularExpression(QStringLiteral("^fra"))))
        EXPECT_EQ(f->palette().color(QPalette::Window), colour) << f->objectName().toStdString();
    delete w;
}

// The progress bar is shown while the closing alphabetical view fills, counting to the accounts
// listed, and hidden again; the other views fill without it.
TEST_F(FinalWindowsTest, TrialProgressBarWhileTheAlphabeticalViewFills) {
    auto* w = new frmTrial;
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    auto* bar = child<QProgressBar>(w, "ProgressBar1");
    ShowCounter counter(bar);
    EXPECT_FALSE(bar->isVisible());
    click(w, "cmdOK");  // the grouped view
    EXPECT_EQ(counter.shown, 0);
    child<QCheckBox>(w, "chkGroups")->setChecked(false);
    click(w, "cmdOK");
    auto* grid = child<EditGrid>(w, "GridClosingAlphabetical");
    int accounts = 0;
    for (int i = 0; i < grid->ItemCount(); ++i)
        if (!grid->CellText(i, 1).isEmpty()) ++accounts;
    ASSERT_GT(accounts, 0);
    EXPECT_EQ(counter.shown, 1);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(bar->maximum(), accounts);
    EXPECT_EQ(bar->value(), accounts);
    click(w, "cmdOpeningTrial");
    EXPECT_EQ(counter.shown, 1);
    delete w;
}

// Enter and a double-click on the grouped grid open a group header's details; a group total row,
// which carries the group's ID too, opens nothing.
TEST_F(FinalWindowsTest, TrialGroupedGridKeys) {
    auto* w = new frmTrial;
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    click(w, "cmdOK");
    auto* grid = child<EditGrid>(w, "GridClosingGrouped");
    auto rowOf = [grid](const char* kind) {
        for (int i = 0; i < grid->ItemCount(); ++i)
            if (grid->CellText(i, 4) == QLatin1String(kind)) return i;
        return -1;
    };
    ASSERT_GE(rowOf("Group"), 0);
    ASSERT_GE(rowOf("Total"), 0);
    DialogScript boxes;
    ASSERT_TRUE(s.focus(QStringLiteral("GridClosingGrouped")));
    grid->setRow(rowOf("Total"));
    s.press(Qt::Key_Return);
    EXPECT_EQ(boxes.texts(), QStringList());
    grid->setRow(rowOf("Group"));
    s.press(Qt::Key_Return);
    EXPECT_EQ(boxes.lastText(), QStringLiteral("frmAccountsGroupDetails is not available in this installation."));
    boxes.shown.clear();
    emit grid->DblClick();
    EXPECT_EQ(boxes.lastText(), QStringLiteral("frmAccountsGroupDetails is not available in this installation."));
    delete w;
}

// The two statement windows are headed in their own labels. In their lists Enter on an account row
// opens the account's ledger, Enter on a stock or result row nothing; a double-click opens nothing.
TEST_F(FinalWindowsTest, StatementWindowsHeadingAndListKeys) {
    const std::function<StatementWindow*()> windows[] = {[] { return new frmTradingAccount; }, [] { return new frmProfitLoss; }};
    for (const auto& make : windows) {
        std::unique_ptr<StatementWindow> w(make());
        SCOPED_TRACE(w->objectName().toStdString());
        ScreenDriver s(w.get());
        ASSERT_TRUE(s.active());
        click(w.get(), "cmdOK");
        // The sales account (OPD Fees) on the trading side, the salary on the expenses' side.
        const bool trading = w->objectName() == QLatin1String("frmTradingAccount");
        EXPECT_EQ(child<QLabel>(w.get(), trading ? "lblHeader" : "Label1")->text(),
                  trading ? QStringLiteral("TRADING ACCOUNT") : QStringLiteral("PROFIT & LOSS"));
        auto* list = child<QTreeWidget>(w.get(), trading ? "LV2" : "lv1");
        QTreeWidgetItem *accountRow = nullptr, *fixedRow = nullptr;
        for (QTreeWidget* lv : {child<QTreeWidget>(w.get(), "lv1"), child<QTreeWidget>(w.get(), "LV2")})
            for (int i = 0; i < lv->topLevelItemCount(); ++i)
                if (lv->topLevelItem(i)->text(0) == QLatin1String("0") && !fixedRow) fixedRow = lv->topLevelItem(i);
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(0) != QLatin1String("0")) accountRow = list->topLevelItem(i);
        ASSERT_NE(accountRow, nullptr);
        ASSERT_NE(fixedRow, nullptr);

        DialogScript boxes;
        list->setCurrentItem(accountRow);
        const QRect cell = list->visualItemRect(accountRow);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        EXPECT_EQ(boxes.texts(), QStringList());
        ASSERT_TRUE(s.focus(list->objectName()));
        list->setCurrentItem(accountRow);
        s.press(Qt::Key_Return);
        EXPECT_EQ(boxes.lastText(), QStringLiteral("frmLogBook is not available in this installation."));
        boxes.shown.clear();
        QTreeWidget* fixedList = fixedRow->treeWidget();
        ASSERT_TRUE(s.focus(fixedList->objectName()));
        fixedList->setCurrentItem(fixedRow);
        s.press(Qt::Key_Return);
        EXPECT_EQ(boxes.texts(), QStringList());
    }
}

// After OK the balance sheet's lists read in size 11, not bold, and the progress bar is put away;
// an account line whose account has left the chart opens nothing.
TEST_F(FinalWindowsTest, BalanceSheetListsAndAnAccountGone) {
    auto* w = new frmBalanceSheet;
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    auto* bar = child<QProgressBar>(w, "ProgressBar1");
    ShowCounter counter(bar);
    click(w, "cmdOK");
    EXPECT_EQ(counter.shown, 1);
    EXPECT_FALSE(bar->isVisible());
    auto* liabilities = child<QTreeWidget>(w, "LV1");
    for (QTreeWidget* lv : {liabilities, child<QTreeWidget>(w, "lv2")}) {
        EXPECT_EQ(lv->font().pointSize(), 11) << lv->objectName().toStdString();
        EXPECT_FALSE(lv->font().bold()) << lv->objectName().toStdString();
    }
    QTreeWidgetItem* owner = nullptr;
    for (int i = 0; i < liabilities->topLevelItemCount(); ++i)
        if (liabilities->topLevelItem(i)->text(1).trimmed() == QLatin1String("Owner Capital")) owner = liabilities->topLevelItem(i);
    ASSERT_NE(owner, nullptr);
    DialogScript boxes;
    emit liabilities->itemActivated(owner, 1);
    EXPECT_EQ(boxes.lastText(), QStringLiteral("frmLogBook is not available in this installation."));
    boxes.shown.clear();
    db().exec(QStringLiteral("DELETE FROM Account WHERE AccountID = 500"));
    emit liabilities->itemActivated(owner, 1);
    EXPECT_EQ(boxes.texts(), QStringList());
    delete w;
}

} // namespace final_windows
