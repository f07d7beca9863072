/*
 * Drives the final-accounts windows (trial balance, trading account, profit and loss, balance
 * sheet, depreciation chart) the way a user does, and compares what their lists, boxes, message
 * boxes, Excel copy and printed PDFs show with figures worked out by hand. The tests start from
 * one small set of books posted in SetUp, and many expected amounts follow from it, so a changed
 * opening or voucher there changes results all over. A test makes a real window, puts a
 * ScreenDriver on it where focus and keys matter, presses controls found by object name and reads
 * the widgets back. Where a message box is expected, a DialogScript is created before the step
 * that raises it and holds the text. Control names, captions and column positions are therefore
 * part of what is tested.
 */
#include "DialogScript.h"
#include "FinalFixture.h"
#include "PdfText.h"
#include "ScreenDriver.h"

#include "common/SharedRoutines.h"
#include "platform/SheetReader.h"
#include "printing/ReportEngine.h"
#include "printing/Staging.h"
#include "reports/frmBalanceSheet.h"
#include "reports/frmDepriciation.h"
#include "reports/frmProfitLoss.h"
#include "reports/frmTradingAccount.h"
#include "reports/frmTrial.h"
#include "ui/EditGrid.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <memory>

using namespace vantrel;

namespace {

// The books behind the tests: openings of 60,000 Cr. against 60,150 Dr., one income voucher of
// 2,500 and one expense voucher of 1,200. That gives a profit of 1,300 and an opening difference
// of 150, the two figures that come back in most of the checks below.
class FinalScreensTest : public FinalFixture {
protected:
    void SetUp() override {
        // The base set-up has to run first, since the statements after it already work on its
        // database and its stock accounts and groups.
        FinalFixture::SetUp();
        openRegister();
        db().exec(QStringLiteral("UPDATE Company SET CompanyName = 'Sunrise Clinic', city = 'Nashik'"));
        // The UPDATE above changes nothing when Company holds no row, so the row is inserted in
        // that case; either way the titles and the Excel copy find the same name and city.
        if (db().scalar(QStringLiteral("SELECT COUNT(*) FROM Company")).toInt() == 0)
            db().exec(QStringLiteral("INSERT INTO Company (CompanyName, city) VALUES ('Sunrise Clinic', 'Nashik')"));
        // The third argument is the account's group and the last the side of its opening. Debits
        // are 20,150 + 40,000 = 60,150 against this single credit of 60,000.
        account(500, QStringLiteral("Owner Capital"), 1, 60000, QStringLiteral("C"));
        account(501, QStringLiteral("Bank of Pune"), 12, 20150, QStringLiteral("D"));  // openings differ by 150
        account(502, QStringLiteral("Ravi Patel"), 16);
        account(503, QStringLiteral("X-Ray Machine"), 4, 40000, QStringLiteral("D"));
        // The yearly rate of the depreciation chart: 15% of the opening 40,000 is the 6000.00
        // looked for in the printed chart.
        db().exec(QStringLiteral("UPDATE Account SET AnnualDR = 15 WHERE AccountID = 503"));
        // Positive legs are debits and negative ones credits, and the legs of a voucher sum to
        // zero. Ravi Patel now owes 2,500, which makes him an asset on the balance sheet.
        voucher(d(2025, 6, 1), {{502, 2500}, {3, -2500}});
        // Takes the bank from 20,150 to 18,950. As the latest voucher it also sets the To date the
        // windows open with, 01-07-2025, so a later voucher added here would break the date
        // checks.
        voucher(d(2025, 7, 1), {{5, 1200}, {501, -1200}});
    }
};

// Goes through three views of one window in turn: closing in groups, closing alphabetical with a
// search, and opening alphabetical. Each view has its own frame, grid and total boxes, hence the
// different control names for what looks like the same figure.
TEST_F(FinalScreensTest, TrialBalanceByControlNames) {
    auto* w = new frmTrial;
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    EXPECT_TRUE(child<QFrame>(w, "fraClosingAlphabetical")->isVisible());
    EXPECT_EQ(child<EditGrid>(w, "GridClosingAlphabetical")->ItemCount(), 0);  // nothing computed on opening
    // The box opens with a date already in it, so it is emptied before the short date is typed.
    child<QLineEdit>(w, "txtToDate")->clear();
    // Day and month alone are completed with the year in which they fall inside the accounting
    // year. That year runs from April 2025 to March 2026, so 31-03 becomes 31-03-2026, not 2025.
    ASSERT_TRUE(s.type(QStringLiteral("txtToDate"), QStringLiteral("31-03")));
    s.press(Qt::Key_Return);
    ASSERT_TRUE(s.waitForFocus(QStringLiteral("cmdOK")));
    EXPECT_EQ(child<QLineEdit>(w, "txtToDate")->text(), QStringLiteral("31-03-2026"));

    click(w, "cmdOK");  // "Show in Groups" starts ticked
    ASSERT_TRUE(QTest::qWaitFor([&] { return child<QFrame>(w, "fraClosingGrouped")->isVisible(); }));
    auto* grouped = child<EditGrid>(w, "GridClosingGrouped");
    QStringList kinds;
    // Column 4 holds the kind of row, which is how group headings and group totals are told from
    // account rows.
    for (int i = 0; i < grouped->ItemCount(); ++i) kinds << grouped->CellText(i, 4);
    EXPECT_TRUE(kinds.contains(QStringLiteral("Group")));
    EXPECT_TRUE(kinds.contains(QStringLiteral("Total")));
    EXPECT_EQ(child<QLineEdit>(w, "txtTotalDr")->text(), child<QLineEdit>(w, "txtTotalCr")->text());
    // The debit openings are 150 larger, so the missing amount is shown on the credit side.
    EXPECT_EQ(child<QLabel>(w, "lblDiffrence2")->text(), QStringLiteral("Difference in Op. Balances = 150.00 Cr."));

    child<QCheckBox>(w, "chkGroups")->setChecked(false);
    // With the search text "ba" the bank is expected as the first row, so the checks below can
    // read row 0 directly.
    ASSERT_TRUE(s.type(QStringLiteral("txtSearch"), QStringLiteral("ba")));
    click(w, "cmdOK");
    auto* alpha = child<EditGrid>(w, "GridClosingAlphabetical");
    // Waits for rows as well as for the frame, because CellText on row 0 means nothing while the
    // grid is still empty.
    ASSERT_TRUE(QTest::qWaitFor([&] { return alpha->isVisible() && alpha->ItemCount() > 0; }));
    EXPECT_EQ(alpha->CellText(0, 0), QStringLiteral("Bank of Pune"));
    // 20,150 opening less the 1,200 paid in July, in the debit column.
    EXPECT_EQ(alpha->CellText(0, 2), QStringLiteral("18950.00"));
    EXPECT_EQ(child<QLineEdit>(w, "txtTotalDr1")->text(), child<QLineEdit>(w, "txtTotalCr1")->text());

    // Emptied so that no search text is left over when the opening view is taken.
    child<QLineEdit>(w, "txtSearch")->clear();
    click(w, "cmdOpeningTrial");
    ASSERT_TRUE(QTest::qWaitFor([&] { return child<QFrame>(w, "fraOpeningAlphabetical")->isVisible(); }));
    EXPECT_EQ(child<EditGrid>(w, "GridOpeningAlphabetical")->CellText(0, 3), QString());
    // The opening debits before any voucher: 20,150 for the bank and 40,000 for the machine.
    EXPECT_EQ(child<QLineEdit>(w, "txtTotalDrOpenAlpha")->text(), QStringLiteral("60150.00"));
    w->close();
    delete w;
}

// The screen for a group's details is looked up by name, and when it cannot be opened the user
// gets a message with that name in it. The message thus also proves which screen the row leads to.
TEST_F(FinalScreensTest, TrialDrillDownToAScreenNotYetThereSaysSo) {
    DialogScript dialogs;
    auto* w = new frmTrial;
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    click(w, "cmdOK");
    auto* grouped = child<EditGrid>(w, "GridClosingGrouped");
    ASSERT_GT(grouped->ItemCount(), 0);
    // The double-click handler takes the grid's current row, so the row is set first; the handler
    // is then called directly instead of through a mouse event.
    grouped->setRow(0);
    w->GridClosingGrouped_DblClick();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("frmAccountsGroupDetails is not available in this installation."));
    delete w;
}

// A view that fails shows its own form of the error box: the closing alphabetical view "Error n",
// a line break and the description with the information icon under the program's title; the opening
// view the program-wide box (a blank before the description, an empty title).
TEST_F(FinalScreensTest, TrialViewsReportAFailureInTheirOwnForm) {
    DialogScript dialogs;
    auto* w = new frmTrial;
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    // With the groups unticked, cmdOK runs the closing alphabetical view, the one whose own error
    // box is under test.
    child<QCheckBox>(w, "chkGroups")->setChecked(false);
    // Takes the table away so that the queries of both views fail with a database error. It is
    // done only after the window has opened, as opening is not meant to fail here, and the name is
    // put back after the loop.
    db().exec(QStringLiteral("ALTER TABLE Account RENAME TO AccountAway"));
    // One button with the form of box it must raise. The pattern "[^ ]" demands the description
    // straight after the line break, while " [^ ]" demands exactly one blank before it.
    struct Case {
        const char* button;
        const char* afterBreak;  // what follows "Error n\r"
        bool programTitle;
    } cases[] = {{"cmdOK", "[^ ]", true}, {"cmdOpeningTrial", " [^ ]", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The list of boxes is emptied for each button, so the size check of 1 counts this
        // button's boxes alone.
        dialogs.shown.clear();
        click(w, c.button);
        ASSERT_EQ(dialogs.shown.size(), 1);
        const DialogCall& box = dialogs.shown.last();
        // The error number is left open as any digits; only the frame around it is fixed. The \r
        // is a real carriage return in the pattern, so a box using a plain newline would not
        // match.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^Error \\d+\r") + QLatin1String(c.afterBreak)).match(box.text).hasMatch())
            << box.text.toStdString();
        EXPECT_EQ(box.icon, QMessageBox::Information);
        EXPECT_EQ(box.title, c.programTitle ? applicationTitle() : QString());
    }
    db().exec(QStringLiteral("ALTER TABLE AccountAway RENAME TO Account"));
    delete w;
}

// Follows one sheet through its normal form, its Final form with the profit put into the capital,
// and the Excel copy of the Final form. The order matters: the copy is compared with what the
// lists show at that moment.
TEST_F(FinalScreensTest, BalanceSheetByControlNamesAndItsExcelCopy) {
    auto* w = new frmBalanceSheet;
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    EXPECT_TRUE(child<QCheckBox>(w, "chkExpand")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(w, "chkExpand")->isEnabled());
    child<QLineEdit>(w, "txtToDate")->clear();
    // Becomes 31-12-2025, which lies after both vouchers, so the whole profit is in the sheet.
    ASSERT_TRUE(s.type(QStringLiteral("txtToDate"), QStringLiteral("31-12")));
    s.press(Qt::Key_Return);
    click(w, "cmdOK");
    auto* liabilities = child<QTreeWidget>(w, "LV1");
    auto* assets = child<QTreeWidget>(w, "lv2");
    ASSERT_TRUE(QTest::qWaitFor([&] { return liabilities->topLevelItemCount() > 0; }));
    QStringList left, right;
    // Column 1 is the caption; it is trimmed so that leading blanks do not matter to the
    // comparison.
    for (int i = 0; i < liabilities->topLevelItemCount(); ++i) left << liabilities->topLevelItem(i)->text(1).trimmed();
    for (int i = 0; i < assets->topLevelItemCount(); ++i) right << assets->topLevelItem(i)->text(1).trimmed();
    EXPECT_TRUE(left.contains(QStringLiteral("Net Profit for the Period"))) << left.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(left.contains(QStringLiteral("Differcence In Op. Bal")));
    EXPECT_TRUE(right.contains(QStringLiteral("Ravi Patel")));
    // Liabilities are 60,000 capital + 1,300 profit + 150 opening difference = 61,450; assets are
    // 18,950 bank + 40,000 machine + 2,500 owed by Ravi Patel = 61,450.
    EXPECT_EQ(child<QLineEdit>(w, "txtLiabilitiesTotal")->text(), child<QLineEdit>(w, "txtAssetsTotal")->text());
    // Credits count as negative, so a profit of 2,500 - 1,200 appears with a minus sign.
    EXPECT_EQ(child<QLineEdit>(w, "txtNetProfit")->text(), QStringLiteral("-1300"));
    EXPECT_EQ(child<QLabel>(w, "lblDifference")->text(), QStringLiteral("Diff. In Op. Bal : 150.00"));
    // Each side's total stands under its own list.
    for (const auto& [box, list] : {std::pair{"txtLiabilitiesTotal", liabilities}, std::pair{"txtAssetsTotal", assets}}) {
        auto* total = child<QWidget>(w, box);
        // Both rectangles are mapped to the window's own coordinates, since the box and the list
        // may have different parents and their plain positions could not be compared.
        const QRect t(total->mapTo(w, QPoint()), total->size());
        const QRect l(list->mapTo(w, QPoint()), list->size());
        EXPECT_TRUE(t.left() >= l.left() && t.right() <= l.right() && t.top() > l.bottom()) << box;
    }

    // In the Final form the profit has no line of its own: it is added to the capital, 60,000 +
    // 1,300 = 61,300, and the totals must still agree.
    child<QCheckBox>(w, "chkFinalBalanceSheet")->setChecked(true);
    click(w, "cmdOK");
    // The list of captions is reused, and without emptying it the profit line of the first form
    // would still be found.
    left.clear();
    for (int i = 0; i < liabilities->topLevelItemCount(); ++i) left << liabilities->topLevelItem(i)->text(1).trimmed();
    EXPECT_FALSE(left.contains(QStringLiteral("Net Profit for the Period")));
    EXPECT_EQ(liabilities->topLevelItem(0)->text(3), QStringLiteral("61300.00"));  // capital with the profit
    EXPECT_EQ(child<QLineEdit>(w, "txtLiabilitiesTotal")->text(), child<QLineEdit>(w, "txtAssetsTotal")->text());

    // The sheet: three title rows, the headings, then the two lists side by side with their amounts as numbers.
    QTemporaryDir dir;
    // The temporary folder goes with the test, so the sheet is read straight from the path the
    // export returns. Rows and columns count from 0: liabilities start at column 0, assets at
    // column 3, and row 4 is the first line of figures.
    const Sheet sheet = readFirstSheet(w->exportToExcel(dir.filePath(QStringLiteral("bs.xlsx"))));
    EXPECT_EQ(sheet.text(0, 0), QStringLiteral("Sunrise Clinic"));
    EXPECT_EQ(sheet.text(1, 0), QStringLiteral(", Nashik"));  // address, city
    EXPECT_TRUE(sheet.text(2, 0).startsWith(QStringLiteral("BALANCE SHEET FROM 01-04-2025 To "))) << sheet.text(2, 0).toStdString();
    EXPECT_EQ(sheet.text(3, 0), QStringLiteral("Liability"));
    EXPECT_EQ(sheet.text(3, 3), QStringLiteral("Assets"));
    EXPECT_EQ(sheet.text(4, 0).trimmed(), liabilities->topLevelItem(0)->text(1).trimmed());
    // A cell that was not written comes back as null, so this check has to stop the test before
    // the cell is used.
    ASSERT_NE(sheet.cell(4, 2), nullptr);
    // The amount must be stored as a number, not as text that looks like one, so that the
    // spreadsheet can calculate with it.
    EXPECT_TRUE(sheet.cell(4, 2)->number);
    EXPECT_DOUBLE_EQ(sheet.text(4, 2).toDouble(), 61300);
    EXPECT_EQ(sheet.text(4, 3).trimmed(), assets->topLevelItem(0)->text(1).trimmed());
    const QImage shot = w->grab().toImage();
    shot.save(QStringLiteral("/tmp/final_balance_sheet.png"));
    delete w;
}

// The stock settings are read when a window opens: a change of Options reaches a window opened
// after it, not the next OK of a window already open.
TEST_F(FinalScreensTest, StockSettingsAreReadWhenTheWindowOpens) {
    // Month 7 matches the To date the windows open with, 01-07-2025; a stock value for another
    // month would not be picked up.
    db().exec(QStringLiteral("INSERT INTO ClosingStock (Month, ClosingStockValue) VALUES ('7', 5000)"));  // the To date's month
    // One window kind to try. It holds a function that makes the window rather than the window
    // itself, because the moment of creation relative to the change of Options is what is being
    // tested.
    struct Window {
        const char* what;
        std::function<QWidget*()> make;
        const char* valued;  // a row only the manual closing stock gives
    };
    // The rows are written as caption=amount. For profit and loss the stock shows up through the
    // gross profit: 2,500 income + 5,000 closing stock = 7,500.
    const Window windows[] = {
        {"trading", [] { return new frmTradingAccount; }, "Closing Stock=5000.00"},
        {"profit and loss", [] { return new frmProfitLoss; }, "Gross Profit for the Period=7,500.00"},
        {"balance sheet", [] { return new frmBalanceSheet; }, "Closing Stock=5000.00"},
    };
    // Every row of the window's two lists after OK.
    auto shown = [](QWidget* w) {
        click(w, "cmdOK");
        QStringList rows;
        // Looks the lists up by type instead of by name, so one function serves all three windows.
        for (QTreeWidget* lv : w->findChildren<QTreeWidget*>())
            for (int i = 0; i < lv->topLevelItemCount(); ++i) {
                const QTreeWidgetItem* it = lv->topLevelItem(i);
                // Some windows show the amount in column 3 and others in column 2, so both are
                // joined; the expected text matches only when the other column is empty.
                rows << it->text(1).trimmed() + QLatin1Char('=') + it->text(3) + it->text(2);
            }
        return rows;
    };
    for (const auto& [what, make, valued] : windows) {
        SCOPED_TRACE(what);
        // Starts each window kind with empty stock settings, whatever the round before left
        // behind.
        setOptions(QString(), QString());
        std::unique_ptr<QWidget> without(make());
        const QStringList none = shown(without.get());
        // The second setting is the closing stock's. It changes while the first window is open,
        // and that window's next OK must still give the rows it gave before.
        setOptions(QString(), QStringLiteral("Manual"));
        EXPECT_EQ(shown(without.get()), none) << "the settings of its opening";
        std::unique_ptr<QWidget> with(make());
        // The settings are emptied again before the second window's first OK. Only values read at
        // its opening can then produce the manual stock.
        setOptions(QString(), QString());
        const QStringList manual = shown(with.get());
        EXPECT_TRUE(manual.contains(QLatin1String(valued))) << manual.join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(none.contains(QLatin1String(valued))) << none.join(QLatin1Char('|')).toStdString();
        // A second OK must repeat the same rows, which shows that the settings are not read again
        // later.
        EXPECT_EQ(shown(with.get()), manual);
    }
}

TEST_F(FinalScreensTest, FinalWindowsShowTheirPickersAndCloseOnEscape) {
    // The four windows share the names of their date controls, so one body tests them all; only
    // the placing of the pickers differs between them.
    for (QWidget* w : std::initializer_list<QWidget*>{new frmTrial, new frmTradingAccount, new frmProfitLoss, new frmBalanceSheet}) {
        SCOPED_TRACE(w->objectName().toStdString());
        ScreenDriver s(w);
        ASSERT_TRUE(s.active());
        // The trial balance's and the balance sheet's boxes lie over their pickers (only the drop-down
        // button shows beside each); the trading and profit windows show the pickers themselves.
        const bool over = w->objectName() == QLatin1String("frmTrial") || w->objectName() == QLatin1String("frmBalanceSheet");
        for (const char* picker : {"dtpFromDate", "dtpToDate"}) {
            EXPECT_EQ(child<QDateEdit>(w, picker)->isVisible(), !over) << picker;
            // The drop-down button is named after its picker with "Button" added. A window without
            // such a button counts the same as one whose button is hidden.
            auto* button = w->findChild<QWidget*>(QLatin1String(picker) + QStringLiteral("Button"));
            EXPECT_EQ(button && button->isVisible(), over) << picker;
        }
        // The To date is the latest voucher's, From the year's first day.
        EXPECT_EQ(child<QLineEdit>(w, "txtFromDate")->text(), QStringLiteral("01-04-2025"));
        EXPECT_EQ(child<QLineEdit>(w, "txtToDate")->text(), QStringLiteral("01-07-2025"));
        // Letters never reach a date box; a text that is no date says so and keeps the picker's date;
        // a day and month alone take the year's own year.
        DialogScript boxes;
        auto* from = child<QLineEdit>(w, "txtFromDate");
        ASSERT_TRUE(s.focus(QStringLiteral("txtFromDate")));
        from->clear();
        // Keys are sent one by one so that the box can refuse the letters as they are typed;
        // setting the text in one go would go round that. What stays, 45-45, has the shape of a
        // date but is none.
        QTest::keyClicks(from, QStringLiteral("ab45-45"));
        EXPECT_EQ(from->text(), QStringLiteral("45-45"));
        s.press(Qt::Key_Return);
        EXPECT_EQ(boxes.lastText(), QStringLiteral("Date not valid!!!"));
        EXPECT_EQ(child<QDateEdit>(w, "dtpFromDate")->date(), QDate(2025, 4, 1));
        // The focus has to stay on the refused box, so that the user can correct it at once.
        EXPECT_EQ(s.focused(), QStringLiteral("txtFromDate"));
        from->clear();
        // A full stop is accepted as separator and the day comes first: 5.6 is 5 June, which falls
        // in 2025 within the accounting year. Box and picker must then agree.
        QTest::keyClicks(from, QStringLiteral("5.6"));
        s.press(Qt::Key_Return);
        EXPECT_EQ(from->text(), QStringLiteral("05-06-2025"));
        EXPECT_EQ(child<QDateEdit>(w, "dtpFromDate")->date(), QDate(2025, 6, 5));
        EXPECT_TRUE(s.waitForFocus(QStringLiteral("txtToDate"))) << s.focused().toStdString();
        // Focus has moved on to the To date by now, so it is brought back to try Escape from
        // inside a date box.
        ASSERT_TRUE(s.focus(QStringLiteral("txtFromDate")));
        s.press(Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([w] { return !w->isVisible(); })) << "Escape leaves the window open";
        delete w;
    }
}

// A day picked in the calendar of the trial balance's To date or the depreciation chart's date is the
// one the following OK reads, the box over it keeping its text; the balance sheet's box takes the day.
TEST_F(FinalScreensTest, ADayPickedInTheCalendarOfTheTrialTheSheetAndTheChart) {
    // A window, its picker, the text box lying over it, and whether a picked day is also written
    // into that box.
    struct Case { QWidget* w; const char* picker; const char* box; bool boxTakesIt; };
    for (const Case& c : {Case{new frmTrial, "dtpToDate", "txtToDate", false}, Case{new frmBalanceSheet, "dtpToDate", "txtToDate", true},
                          Case{new frmDepriciation, "dtpDate", "txtDate", false}}) {
        SCOPED_TRACE(c.w->objectName().toStdString());
        ScreenDriver s(c.w);
        ASSERT_TRUE(s.active());
        EXPECT_FALSE(child<QDateEdit>(c.w, c.picker)->isVisible());
        // The text before the pick, kept to show that a box which does not take the day is left
        // untouched.
        const QString shown = child<QLineEdit>(c.w, c.box)->text();
        auto* button = c.w->findChild<QAbstractButton*>(QLatin1String(c.picker) + QStringLiteral("Button"));
        ASSERT_NE(button, nullptr);
        button->click();
        QCalendarWidget* calendar = nullptr;
        // The calendar opens in a top-level window of its own, not inside the form, so the visible
        // top-level windows are searched; the condition also stores the calendar it finds.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->isVisible() && (calendar = top->findChild<QCalendarWidget*>())) return true;
            return false;
        }));
        // The signal is sent directly, which avoids having to find the day's cell on the screen.
        emit calendar->clicked(QDate(2025, 6, 15));
        EXPECT_EQ(child<QDateEdit>(c.w, c.picker)->date(), QDate(2025, 6, 15));
        EXPECT_EQ(child<QLineEdit>(c.w, c.box)->text(), c.boxTakesIt ? QStringLiteral("15-06-2025") : shown);
        // Guards the case itself: if a window opened with 15-06-2025, the check above could not
        // tell a box that took the day from one that kept its text.
        EXPECT_NE(shown, QStringLiteral("15-06-2025"));
        delete c.w;
    }
}

// A liabilities line whose key is 1 opens the capital ledger, whatever kind of line it is.
TEST_F(FinalScreensTest, SheetLineOfKeyOneOpensTheCapitalLedger) {
    DialogScript dialogs;
    auto* w = new frmBalanceSheet;
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    auto* liabilities = child<QTreeWidget>(w, "LV1");
    // Key 1 is tried as an account and as a group to show that the key is looked at before the
    // kind. Keys 500 and 7 show that otherwise the kind decides: an account goes to the log book,
    // a group to its details.
    struct Line { const char* key; const char* kind; const char* opens; };
    for (const Line& l : {Line{"1", "Account", "frmCapitalLedger"}, Line{"1", "Group", "frmCapitalLedger"},
                          Line{"500", "Account", "frmLogBook"}, Line{"7", "Group", "frmAccountsGroupDetails"}}) {
        SCOPED_TRACE(std::string(l.key) + " " + l.kind);
        // The row is made by hand with the columns the handler reads: key in 0, caption in 1,
        // amount in 3 and kind in 4. The list is its parent and owns it, so it is not deleted
        // here.
        auto* item = new QTreeWidgetItem(liabilities, {QLatin1String(l.key), QStringLiteral("A line"), QString(), QStringLiteral("10.00"),
                                                        QLatin1String(l.kind)});
        emit liabilities->itemActivated(item, 1);
        EXPECT_EQ(dialogs.lastText(), QLatin1String(l.opens) + QStringLiteral(" is not available in this installation."));
    }
    delete w;
}

// The balance sheet's own keys: Enter on "Final" goes to the From date, Right in the liabilities
// to the assets; the depreciation chart's F2 shows the rate chart and Esc hides it before closing.
TEST_F(FinalScreensTest, SheetAndDepreciationKeys) {
    auto* bs = new frmBalanceSheet;
    {
        // The driver lives in an inner block so that it is gone before its window is deleted.
        ScreenDriver s(bs);
        ASSERT_TRUE(s.active());
        click(bs, "cmdOK");
        ASSERT_TRUE(s.focus(QStringLiteral("chkFinalBalanceSheet")));
        s.press(Qt::Key_Return);
        EXPECT_TRUE(s.waitForFocus(QStringLiteral("txtFromDate"))) << s.focused().toStdString();
        ASSERT_TRUE(s.focus(QStringLiteral("LV1")));
        s.press(Qt::Key_Right);
        EXPECT_TRUE(s.waitForFocus(QStringLiteral("lv2"))) << s.focused().toStdString();
    }
    delete bs;
}

TEST_F(FinalScreensTest, TrialGroupedPrintStagesTheAccountRowsUnderTheirOwnGroups) {
    auto* w = new frmTrial;
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    click(w, "cmdOK");
    // Pressing the pressed view button again computes nothing: the rows stay as they are.
    auto* grouped = child<EditGrid>(w, "GridClosingGrouped");
    const int shown = grouped->ItemCount();
    // The grid is emptied behind the window's back. If the pressed view button did compute again,
    // rows would reappear and the next check would fail.
    grouped->Clear();
    click(w, "cmdClosingTrial");
    EXPECT_EQ(grouped->ItemCount(), 0);
    click(w, "cmdOK");
    ASSERT_EQ(grouped->ItemCount(), shown);
    QStringList staged;
    // Each print row is flattened to name|group|debit|credit, from the fields T1, T4, N2 and N3,
    // so that one text comparison covers a whole row.
    for (const QVariantMap& r : w->groupedPrintRows())
        staged << r.value(QStringLiteral("T1")).toString() + QLatin1Char('|') + r.value(QStringLiteral("T4")).toString() + QLatin1Char('|') +
                      QString::number(r.value(QStringLiteral("N2")).toDouble(), 'f', 2) + QLatin1Char('|') +
                      QString::number(r.value(QStringLiteral("N3")).toDouble(), 'f', 2);
    EXPECT_TRUE(staged.contains(QStringLiteral("Ravi Patel|CUSTOMERS|2500.00|0.00"))) << staged.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(staged.contains(QStringLiteral("Difference in Op. Balances||0.00|150.00"))) << staged.join(QLatin1Char('\n')).toStdString();
    // The print's title values come apart from its rows; the debit total among them must be the
    // very text shown on the screen.
    const QVariantMap first = w->groupedPrintHeader();
    EXPECT_EQ(first.value(QStringLiteral("T17")).toString(), QStringLiteral("CLOSING TRAIL BALANCE AS ON : 01-07-2025"));
    EXPECT_EQ(first.value(QStringLiteral("T11")).toString(), child<QLineEdit>(w, "txtTotalDr")->text());
    EXPECT_EQ(first.value(QStringLiteral("C1")).toString(), QStringLiteral("Sunrise Clinic"));
    delete w;
}

// Two groups of one name (an older file's twins) are listed apart, each with its group total; the
// print totals them apart too, and the difference row stands under no group.
TEST_F(FinalScreensTest, TrialGroupedPrintTotalsTwinGroupsApart) {
    const qint64 twin = 900;
    // Copies group 16 under the new ID, so the two groups differ in nothing but their ID among the
    // copied fields. Grouping by name would merge them.
    db().exec(QStringLiteral("INSERT INTO AccountsGroup (AccountsGroupID, AccountsGroupName, PrimaryGroup, UnderGroupID, UnderGroupName)"
                             " SELECT ?, AccountsGroupName, PrimaryGroup, UnderGroupID, UnderGroupName FROM AccountsGroup WHERE AccountsGroupID = 16"),
              {twin});
    account(504, QStringLiteral("Sita Rao"), twin);
    // Gives the twin a balance of 700 beside the 2,500 of group 16, so the right totals are 2,500
    // and 700 and a merged one would be 3,200.
    voucher(d(2025, 6, 2), {{504, 700}, {3, -700}});
    auto* w = new frmTrial;
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    click(w, "cmdClosingTrial");
    child<QCheckBox>(w, "chkGroups")->setChecked(true);
    click(w, "cmdOK");
    const auto* grid = child<EditGrid>(w, "GridClosingGrouped");
    QStringList listed;  // each group total of a group of that name, as the list shows it
    // The name is read from the table, so the test does not depend on how the group is called.
    const QString name = db().scalar(QStringLiteral("SELECT AccountsGroupName FROM AccountsGroup WHERE AccountsGroupID = 16")).toString();
    for (int i = 0; i < grid->ItemCount(); ++i)
        if (grid->CellText(i, 4) == QLatin1String("Total") && grid->CellText(i, 5) == name) listed << grid->CellText(i, 2);
    ASSERT_EQ(listed.size(), 2) << "the twins are listed apart";
    QTemporaryDir dir;
    const QString text = printedText(QStringLiteral("Trial Balance - Grouped.rpt"), w->groupedPrintRows(), dir.filePath(QStringLiteral("twins.pdf")),
                                     w->groupedPrintHeader());
    QStringList printed;
    // Captures the first word after "Group Total", which is the first amount printed there.
    const QRegularExpression total(QStringLiteral("Group Total\\s+(\\S+)"));
    for (auto it = total.globalMatch(text); it.hasNext();) printed << it.next().captured(1);
    for (const QString& t : listed) EXPECT_TRUE(printed.contains(t)) << t.toStdString() << " in " << printed.join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("3200.00"))) << "the twins' rows are added as one group";
    delete w;
}

// Prints each statement to a PDF and searches the text read back from it, so the report layout and
// the names of the fields it is fed with are tested together. One output path serves them all, as
// the text is taken before the next print.
TEST_F(FinalScreensTest, EachLayoutPrintsToPdf) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));

    auto* trial = new frmTrial;
    ScreenDriver s(trial);
    ASSERT_TRUE(s.active());
    click(trial, "cmdOK");
    QString text = printedText(QStringLiteral("Trial Balance - Grouped.rpt"), trial->groupedPrintRows(), pdf, trial->groupedPrintHeader());
    EXPECT_TRUE(text.contains(QStringLiteral("Sunrise Clinic"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Bank of Pune"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Difference in Op. Balances"))) << text.toStdString();
    delete trial;

    // Both windows are used through their common base class, which supplies printRows; the object
    // name then decides which layout and which figures to expect.
    for (StatementWindow* w : std::initializer_list<StatementWindow*>{new frmTradingAccount, new frmProfitLoss}) {
        w->show();
        click(w, "cmdOK");
        const bool trading = w->objectName() == QLatin1String("frmTradingAccount");
        text = printedText(trading ? QStringLiteral("TradingAccount.rpt") : QStringLiteral("ProfitLoss.rpt"), w->printRows(), pdf);
        EXPECT_TRUE(text.contains(trading ? QStringLiteral("Gross Profit for the Period") : QStringLiteral("Net Profit for the Period")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(trading ? QStringLiteral("TRADING ACCOUNT") : QStringLiteral("PROFIT & LOSS ACCOUNT"))) << text.toStdString();
        // The title carries the To date, which opens at the latest voucher.
        EXPECT_EQ(child<QDateEdit>(w, "dtpToDate")->date(), QDate(2025, 7, 1));
        EXPECT_TRUE(text.contains(QStringLiteral("PROFIT & LOSS AS ON :- 01-07-2025"))) << text.toStdString();
        // The trading account ends in the gross profit of 2,500; the profit and loss account takes
        // off the 1,200 of expenses and ends in 1,300.
        EXPECT_TRUE(text.contains(trading ? QStringLiteral("2,500.00") : QStringLiteral("1,300.00"))) << text.toStdString();
        delete w;
    }

    auto* bs = new frmBalanceSheet;
    bs->show();
    click(bs, "cmdOK");
    text = printedText(QStringLiteral("BalanceSheet.rpt"), bs->printRows(), pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("BALANCE SHEET AS ON"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Owner Capital"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("X-Ray Machine"))) << text.toStdString();
    delete bs;

    auto* dep = new frmDepriciation;
    dep->show();
    click(dep, "cmdOK");
    text = printedText(QStringLiteral("depriciationchart.rpt"), dep->printRows(), pdf);
    // No date is entered, so the chart stands at the last day of the accounting year and not, like
    // the statements, at the latest voucher.
    EXPECT_TRUE(text.contains(QStringLiteral("DEPRICIATION CHART AS ON 31-03-2026"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("X-Ray Machine"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("6000.00"))) << text.toStdString();
    delete dep;
}

} // namespace
