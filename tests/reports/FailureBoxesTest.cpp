/*
 * Makes the loads of the book windows fail and checks what the user is then shown and what stays
 * on the screen. A window is built and its choices are made while the books are whole; only then
 * are tables renamed or an account deleted, and the button clicked. DialogScript collects the
 * message boxes, so the tests can count them and check text, icon and title. Two tests mark the
 * limits: an unknown group is no error at all, and a failed load leaves the earlier rows standing.
 */
#include "BooksFixture.h"
#include "DialogScript.h"
#include "ListCells.h"

#include "common/SharedRoutines.h"
#include "reports/frmCashBankBook.h"
#include "reports/frmCashBookSummary.h"
#include "reports/frmDepriciation.h"
#include "reports/frmGroupInLedger.h"
#include "reports/frmGroupLedger.h"
#include "reports/frmLogBook.h"
#include "reports/frmOutstanding.h"
#include "reports/frmSimpleInterest.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <memory>

using namespace vantrel;

namespace {

class FailureBoxesTest : public BooksFixture {};

// A book whose load fails (here: the accounts and their lines cannot be read) shows the error box
// "Error n", a line break, a blank and the description, with no icon, under the program's title.
TEST_F(FailureBoxesTest, LoadsThatFailShowTheErrorBoxWithoutAnIcon) {
    struct Case {
        const char* screen;
        std::function<QWidget*()> make;
        // May be empty, for windows that can load as they open. Calling an empty std::function
        // throws, hence the test before it is used.
        std::function<void(QWidget*)> prepare;  // the view or the account chosen
        const char* button;
    } cases[] = {
        {"simple interest", [] { return static_cast<QWidget*>(new frmSimpleInterest); },
         [](QWidget* w) { w->findChild<QComboBox*>(QStringLiteral("cboAccountName"))->setCurrentText(QStringLiteral("Other")); }, "cmdOK"},
        {"cash and bank book", [] { return static_cast<QWidget*>(new frmCashBankBook); }, {}, "cmdOK"},
        {"cash book summary", [] { return static_cast<QWidget*>(new frmCashBookSummary); }, {}, "cmdOK"},
        {"outstanding list", [] { return static_cast<QWidget*>(new frmOutstanding); },
         [](QWidget* w) {
             w->findChild<QCheckBox*>(QStringLiteral("chkGroups"))->setChecked(false);
             w->findChild<QAbstractButton*>(QStringLiteral("cmdReceivable"))->click();
         },
         "cmdOK"},
        {"account book interest", [] { return static_cast<QWidget*>(new frmLogBook); },
         [](QWidget* w) {
             w->findChild<QComboBox*>(QStringLiteral("cboAccountName"))->setCurrentText(QStringLiteral("Other"));
             w->findChild<QAbstractButton*>(QStringLiteral("cmdInterest"))->click();
         },
         "cmdOK"},
        {"group ledger", [] { return static_cast<QWidget*>(new frmGroupLedger); },
         [](QWidget* w) { w->findChild<QComboBox*>(QStringLiteral("cboAccountName"))->setCurrentText(QStringLiteral("CUSTOMERS")); }, "cmdOK"},
        {"group balance list", [] { return static_cast<QWidget*>(new frmGroupInLedger); }, {}, "cmdok"},
        {"depreciation chart", [] { return static_cast<QWidget*>(new frmDepriciation); }, {}, "cmdOK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        // Declared before the window and therefore destroyed after it, so a box raised while the
        // window is torn down still meets the script.
        DialogScript boxes;
        std::unique_ptr<QWidget> w(c.make());
        if (c.prepare) c.prepare(w.get());
        // Forgets anything shown while the window was built and prepared, so the count of one
        // below belongs to the failing click alone.
        boxes.shown.clear();
        // Renaming makes each query on these tables fail without losing a row. It has to wait
        // until the window exists, because the names chosen above come from lists filled from the
        // books.
        db().exec(QStringLiteral("ALTER TABLE Account RENAME TO AccountAway"));
        db().exec(QStringLiteral("ALTER TABLE Ledger RENAME TO LedgerAway"));
        // Object names are matched with regard to case, which is why the group balance list has
        // cmdok in the table and the other windows cmdOK.
        auto* button = w->findChild<QAbstractButton*>(QLatin1String(c.button));
        ASSERT_NE(button, nullptr);
        button->click();
        // The next case builds its window from these tables, so they return before the loop goes
        // on.
        db().exec(QStringLiteral("ALTER TABLE AccountAway RENAME TO Account"));
        db().exec(QStringLiteral("ALTER TABLE LedgerAway RENAME TO Ledger"));
        ASSERT_EQ(boxes.shown.size(), 1) << boxes.texts().join(QLatin1Char('|')).toStdString();
        const DialogCall& box = boxes.shown.last();
        EXPECT_TRUE(box.text.startsWith(QStringLiteral("Error "))) << box.text.toStdString();
        // The separator is a carriage return and a blank, not a newline, as in "Error 3021\r No
        // current record." in the next test.
        EXPECT_TRUE(box.text.contains(QStringLiteral("\r "))) << box.text.toStdString();
        EXPECT_EQ(box.icon, QMessageBox::NoIcon);
        EXPECT_EQ(box.title, applicationTitle());
    }
}

// The cash and bank book of an account deleted since the list was filled fails its load the same way.
TEST_F(FailureBoxesTest, ACashBookOfAnAccountNoLongerThereFailsInTheSameBox) {
    // Has to be in the books before the window is built, or the list of accounts would not offer
    // it.
    account(700, QStringLiteral("Old Bank"), 12, 0, QStringLiteral("D"), 0);
    DialogScript boxes;
    frmCashBankBook w;
    auto* accounts = w.findChild<QComboBox*>(QStringLiteral("cboAccountName"));
    ASSERT_NE(accounts, nullptr);
    const int at = accounts->findText(QStringLiteral("Old Bank"));
    ASSERT_GE(at, 0);
    accounts->setCurrentIndex(at);
    // The tables stay readable here; only the row is gone, while the box still holds the choice.
    // An account that is not found is thus reported like a failed query and does not come out as
    // an empty book.
    db().exec(QStringLiteral("DELETE FROM Account WHERE AccountID = 700"));
    w.findChild<QAbstractButton*>(QStringLiteral("cmdOK"))->click();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Error 3021\r No current record."));
    EXPECT_EQ(boxes.shown.last().icon, QMessageBox::NoIcon);
}

// The group ledger asked for a name that is no group shows no box: its list holds the first rule alone.
TEST_F(FailureBoxesTest, GroupLedgerOfANameThatIsNoGroupListsItsFirstRuleAlone) {
    DialogScript boxes;
    frmGroupLedger w;
    w.findChild<QComboBox*>(QStringLiteral("cboAccountName"))->setCurrentText(QStringLiteral("No such group"));
    w.findChild<QAbstractButton*>(QStringLiteral("cmdOK"))->click();
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
    auto* lv1 = w.findChild<QTreeView*>(QStringLiteral("lv1"));
    ASSERT_NE(lv1, nullptr);
    // One row, the rule of dashes, shows that the load began its list and ended without an account
    // line.
    ASSERT_EQ(listRows(lv1), 1);
    EXPECT_EQ(listCell(lv1, 0, 1), QStringLiteral("----------"));
}

// A group ledger load that fails leaves the rows of the load before as they were, and the progress
// bar shown.
TEST_F(FailureBoxesTest, AGroupLedgerLoadThatFailsLeavesTheLoadBefore) {
    DialogScript boxes;
    frmGroupLedger w;
    // A child widget counts as visible only when its window is shown, so without this the check on
    // the progress bar at the end would fail whatever the load did.
    w.show();
    w.findChild<QComboBox*>(QStringLiteral("cboAccountName"))->setCurrentText(QStringLiteral("CUSTOMERS"));
    auto* ok = w.findChild<QAbstractButton*>(QStringLiteral("cmdOK"));
    auto* lv1 = w.findChild<QTreeView*>(QStringLiteral("lv1"));
    ASSERT_TRUE(ok && lv1);
    ok->click();
    ASSERT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
    const int rows = listRows(lv1);
    // More than one row means that the first load brought more than the opening rule, so an
    // unchanged count afterwards says something.
    ASSERT_GT(rows, 1);
    // Only the ledger lines go missing this time; the accounts can still be read, so the second
    // load may get part of the way before it fails.
    db().exec(QStringLiteral("ALTER TABLE Ledger RENAME TO LedgerAway"));
    ok->click();
    // Put back before the checks, since an ASSERT that fails leaves the test at once.
    db().exec(QStringLiteral("ALTER TABLE LedgerAway RENAME TO Ledger"));
    ASSERT_EQ(boxes.shown.size(), 1) << boxes.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(listRows(lv1), rows);
    auto* bar = w.findChild<QWidget*>(QStringLiteral("ProgressBar1"));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
}

} // namespace
