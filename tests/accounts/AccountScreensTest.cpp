/*
 * Drives the accounts windows the way a user would and checks the outcome twice: in the widgets
 * and in the tables behind them. A test usually opens a window through Screens, finds its widgets
 * by object name, sends keys or clicks, and then reads the rows back with SQL through the
 * fixture's db(). A DialogScript created before the first click records the message boxes and
 * supplies the words typed into prompts, so refusals and confirmations are checked by text, icon
 * and title. Several tests also break the database on purpose, or change a row from another desk,
 * to see that a window reports it and stores nothing.
 */
#include "AccountsFixture.h"
#include "DialogScript.h"
#include "ScreenDriver.h"

#include "accounts/AccountGroups.h"
#include "accounts/AccountMaster.h"
#include "accounts/QuickEntry.h"
#include "accounts/frmAccounts.h"
#include "accounts/frmAccountsGroup.h"
#include "accounts/frmAddressBook.h"
#include "accounts/frmBankEntry.h"
#include "accounts/frmBillSundry.h"
#include "accounts/frmOpeningBalances.h"
#include "accounts/frmPayment.h"
#include "accounts/frmQuickPayment.h"
#include "accounts/frmStateList.h"
#include "accounts/frmStdNarration.h"
#include "accounts/frmUpdateMasterBalance.h"
#include "accounts/frmVoucherNumbering.h"
#include "appointments/frmAppts.h"
#include "common/SharedRoutines.h"
#include "ui/EditGrid.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <functional>

using namespace vantrel;

namespace {

// Helpers shared by the tests below. They address widgets by object name, so renaming a widget in
// a window means renaming it here too.
class AccountScreensTest : public AccountsFixture {
protected:
    // findChild matches on type as well as name, so a widget of another class under the same name
    // counts as missing. The default W is enough for checks on focus, visibility or enabled state;
    // name the class when its own methods are needed.
    template <class W = QWidget>
    W* child(QWidget* screen, const char* name) {
        W* w = screen->findChild<W*>(QLatin1String(name));
        // EXPECT and not ASSERT, because ASSERT returns without a value and can't be used in a
        // function that returns a pointer. The name is printed so that a failure tells which
        // widget is absent.
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Waits until the window is active, because hasFocus() is true only in an active window and
    // the Enter and Escape checks depend on it. The ASSERT ends this helper, not the calling test,
    // which goes on with the failure recorded.
    void activate(QWidget* w) {
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    // click() runs directly connected slots before it returns, so the tests can read the box text
    // or the table on the next line. A disabled button ignores it.
    void click(QWidget* screen, const char* button) { child<QAbstractButton>(screen, button)->click(); }
    // Replaces the box's text key by key, so handlers for single keystrokes run as they do for a
    // user. With an empty text it simply clears the box, which the address book test uses to drop
    // a filter.
    void type(QWidget* screen, const char* box, const QString& text) {
        auto* b = child<QLineEdit>(screen, box);
        b->setFocus();
        b->clear();
        QTest::keyClicks(b, text);
    }
    // A look at the screen; VANTREL_SHOTS keeps the pictures after the test.
    void shoot(QWidget* w) {
        // The picture is named after the window, so a later shot of the same window into the same
        // folder replaces the earlier one. The folder must exist already, since save() does not
        // create it and the test would fail.
        const QString dir = qEnvironmentVariable("VANTREL_SHOTS", home.path());
        EXPECT_TRUE(w->grab().save(dir + QLatin1Char('/') + w->objectName() + QStringLiteral(".png")));
    }
};

// Takes one account through add, a refused update and a good update in the same window, then
// closes it and counts the refreshes sent to the caller.
TEST_F(AccountScreensTest, AccountMasterAddsLoadsUpdatesAndRefreshesItsCaller) {
    DialogScript boxes;
    int refreshed = 0;
    QObject opener;
    MasterRefresh::listen(QStringLiteral("OPD"), &opener, [&] { ++refreshed; });
    auto* w = Screens::get<frmAccounts>();
    activate(w);
    w->setEntryFocus(QStringLiteral("OPD"));
    // cmdAdd has two roles: this click starts a new entry, and the click after the boxes are
    // filled saves it.
    click(w, "cmdAdd");
    type(w, "txtAccountName", QStringLiteral("Ramesh D'Souza"));
    child<QComboBox>(w, "cboAccountsGroupName")->setCurrentText(QStringLiteral("CUSTOMERS"));
    type(w, "txtOPBal", QStringLiteral("1000"));
    child<QComboBox>(w, "cboDC")->setCurrentText(QStringLiteral("C"));
    type(w, "txtCity", QStringLiteral("Pune"));
    // Enter in the city box must lead on to the phone box before the entry is saved.
    QTest::keyClick(child(w, "txtCity"), Qt::Key_Return);
    EXPECT_TRUE(child(w, "txtPhone")->hasFocus());
    click(w, "cmdAdd");
    EXPECT_EQ(boxes.lastText(), QStringLiteral("New Account has been Added"));
    const auto saved = findAccountByName(db(), QStringLiteral("Ramesh D'Souza"));
    ASSERT_TRUE(saved);
    // OpBal1 holds the opening with its sign: 1000 on side C is stored as -1000, while a D opening
    // is positive.
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT OpBal1 FROM Account WHERE AccountID = ?"), {saved->accountId}), -1000);
    EXPECT_EQ(saved->city, QStringLiteral("Pune"));
    // After a save the form is empty again, so the next account does not start from this one's
    // values.
    EXPECT_TRUE(child<QLineEdit>(w, "txtAccountName")->text().isEmpty());

    w->LoadAccountForEdit(saved->accountId);
    // With an existing account loaded, Add is disabled and Update does the saving, so an edit
    // can't end up as a second account.
    EXPECT_FALSE(child(w, "cmdAdd")->isEnabled());
    // A thousands separator is not accepted as a number here. The refusal puts the focus back in
    // the box, and nothing has been written when 250 is typed next.
    type(w, "txtOPBal", QStringLiteral("1,000"));
    click(w, "cmdUpdate");
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Enter Valid Opening Balance"));
    EXPECT_TRUE(child(w, "txtOPBal")->hasFocus());
    type(w, "txtOPBal", QStringLiteral("250"));
    shoot(w);
    click(w, "cmdUpdate");
    // The side was not touched in this edit; it was loaded as C, so 250 is stored as -250.
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT OpBal1 FROM Account WHERE AccountID = ?"), {saved->accountId}), -250);
    w->close();
    // Two saves went through in this visit, yet the caller is refreshed once by the time the
    // window is closed.
    EXPECT_EQ(refreshed, 1);
}

// Listeners are registered under these very tags, so a close that passed its tag on unchecked
// would be counted. "opd" shows that the comparison with "OPD" heeds case.
TEST_F(AccountScreensTest, TagsOutsideTheTableRefreshNothing) {
    int refreshed = 0;
    QObject opener;
    MasterRefresh::listen(QStringLiteral("SPAYMENT"), &opener, [&] { ++refreshed; });
    MasterRefresh::listen(QStringLiteral("opd"), &opener, [&] { ++refreshed; });
    for (const char* tag : {"SPAYMENT", "opd", ""}) {
        // A window of its own for each tag, so no tag carries over. It is never shown, which does
        // not matter: Qt delivers the close event to a hidden widget too.
        frmAccounts w;
        w.setEntryFocus(QLatin1String(tag));
        w.close();
    }
    EXPECT_EQ(refreshed, 0);
}

// Filters the address book by its two search boxes, then opens the account master from a row and
// turns that same master to a new entry.
TEST_F(AccountScreensTest, AddressBookFiltersAndOpensTheMaster) {
    DialogScript boxes;
    account(500, QStringLiteral("Cardio Lab"), 24, 1000, QStringLiteral("C"), -1000);
    // Group 55 is left out of the address book; this account makes sure there is a row to leave
    // out when the count is compared below.
    account(501, QStringLiteral("Dr. Mehta"), 55, 0, QStringLiteral("D"), 0);
    auto* w = Screens::get<frmAddressBook>();
    activate(w);
    auto* list = child<QTreeWidget>(w, "LV1");
    EXPECT_EQ(list->topLevelItemCount(), count(QStringLiteral("SELECT COUNT(*) FROM Account WHERE AccountsGroupID <> 55")));
    // Mixed case on purpose: the search finds names whatever their case. The list is in name
    // order, which puts Cardio Lab at index 1, between Capital Account and Cash.
    type(w, "txtSearch", QStringLiteral("cA"));
    ASSERT_EQ(list->topLevelItemCount(), 3);  // Capital Account, Cardio Lab, Cash
    EXPECT_EQ(list->topLevelItem(1)->text(1), QStringLiteral("Cardio Lab"));
    EXPECT_EQ(list->topLevelItem(1)->text(3), QStringLiteral("1000"));  // as stored, without its side
    EXPECT_EQ(child<QAbstractButton>(w, "cmdclose")->text(), QString());   // a picture button
    type(w, "txtSearch1", QStringLiteral("zz"));
    EXPECT_EQ(list->topLevelItemCount(), 0);
    // Emptying the second box lifts its filter; otherwise "zz" could still hide the row that the
    // next search needs.
    type(w, "txtSearch1", QString());
    shoot(w);
    type(w, "txtSearch", QStringLiteral("Cardio"));
    // The double-click signal is emitted by hand below, so the current item is set first, as a
    // real click on the row would have done.
    list->setCurrentItem(list->topLevelItem(0));
    emit list->itemDoubleClicked(list->topLevelItem(0), 0);
    // Looks the master up with find and not get, so the check shows that the double-click opened
    // it.
    auto* master = Screens::find<frmAccounts>();
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(child<QLineEdit>(master, "txtAccountName")->text(), QStringLiteral("Cardio Lab"));
    // New in the address book acts on the master already open: its Add button now reads Save and
    // its entry frame takes input.
    click(w, "cmdNew");
    EXPECT_EQ(child<QAbstractButton>(master, "cmdAdd")->text(), QStringLiteral("&Save"));
    EXPECT_TRUE(child(master, "fraCreateAccount")->isEnabled());
}

// Follows one group through add, rename, a delete refused for a wrong word, and a delete that goes
// through.
TEST_F(AccountScreensTest, GroupMasterAddsLoadsRenamesAndGuardsDelete) {
    DialogScript boxes;
    auto* w = Screens::get<frmAccountsGroup>();
    activate(w);
    click(w, "cmdAdd");
    type(w, "txtAccountsGroupName", QStringLiteral("Lab Deposits"));
    child<QComboBox>(w, "cboUnderGroup")->setCurrentText(QStringLiteral("Current Liabilities"));
    child<QRadioButton>(w, "OpAnnexure")->setChecked(true);
    click(w, "cmdAdd");
    EXPECT_EQ(boxes.lastText(), QStringLiteral("New AccountsGroup has been Added"));
    // count() reads a single number, so it serves for fetching an id as well as for COUNT(*).
    const qint64 id = count(QStringLiteral("SELECT AccountsGroupID FROM AccountsGroup WHERE AccountsGroupName = 'Lab Deposits'"));
    // Two columns joined into one text: OT1 is "Annexure", from the radio button, and UnderGroupID
    // is 3, the group chosen as parent.
    EXPECT_EQ(text(QStringLiteral("SELECT OT1 || UnderGroupID FROM AccountsGroup WHERE AccountsGroupID = ?"), {id}), QStringLiteral("Annexure3"));

    auto* grid = child<EditGrid>(w, "L1");
    int row = -1;
    // Finds the row by the id in column 0, not by position, so the groups already in the file and
    // their order don't matter.
    for (int r = 0; r < grid->Rows(); ++r)
        if (grid->CellText(r, 0).toLongLong() == id) row = r;
    ASSERT_GE(row, 0);
    // The double-click handler gets no row with the signal, so the grid's current cell must be set
    // before it is emitted.
    grid->RowColSet(row, 1);
    emit grid->DblClick();
    // Unlike the account master, this window saves changes with the same button, relabelled Update
    // while a group is loaded.
    EXPECT_EQ(child<QAbstractButton>(w, "cmdAdd")->text(), QStringLiteral("&Update"));
    type(w, "txtAccountsGroupName", QStringLiteral("Lab Advances"));
    shoot(w);
    click(w, "cmdAdd");
    EXPECT_EQ(text(QStringLiteral("SELECT AccountsGroupName FROM AccountsGroup WHERE AccountsGroupID = ?"), {id}), QStringLiteral("Lab Advances"));
    // Still one row under the same id: the rename changed the group in place.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AccountsGroup WHERE AccountsGroupID = ?"), {id}), 1);

    emit grid->DblClick();  // the same row, now renamed
    // Queues the answer to the prompt that Delete opens, so it must come before the click. Any
    // word but groupDeleteWord() leaves the group where it is.
    boxes.type(QStringLiteral("wrong"));
    click(w, "cmdDelete");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AccountsGroup WHERE AccountsGroupID = ?"), {id}), 1);
    boxes.type(groupDeleteWord());
    click(w, "cmdDelete");
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Group Deleted"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AccountsGroup WHERE AccountsGroupID = ?"), {id}), 0);
}

// A delete the database refuses shows the error box without an icon, under the program's title,
// in the account master and in the group master alike; the row stays.
TEST_F(AccountScreensTest, AccountAndGroupDeletesShowTheirFailureWithoutAnIcon) {
    // Makes both deletes fail inside SQLite, then picks the two error boxes out of everything the
    // windows showed.
    DialogScript boxes;
    account(600, QStringLiteral("Old Supplier"), 24, 0, QStringLiteral("C"), 0);
    const qint64 group = addGroup(db(), GroupEntry{QStringLiteral("Old Heads")});
    // RAISE(ABORT) undoes the delete and hands its text to the caller as the error. A TEMP trigger
    // exists for this connection alone and goes with it, so it fires for deletes made through
    // db().
    db().exec(QStringLiteral("CREATE TEMP TRIGGER keepAccount BEFORE DELETE ON Account BEGIN SELECT RAISE(ABORT, 'kept by the auditor'); END"));
    db().exec(QStringLiteral("CREATE TEMP TRIGGER keepGroup BEFORE DELETE ON AccountsGroup BEGIN SELECT RAISE(ABORT, 'kept by the auditor'); END"));

    auto* master = Screens::get<frmAccounts>();
    activate(master);
    master->LoadAccountForEdit(600);
    click(master, "cmdDelete");

    auto* groups = Screens::get<frmAccountsGroup>();
    activate(groups);
    auto* grid = child<EditGrid>(groups, "L1");
    for (int r = 0; r < grid->Rows(); ++r)
        if (grid->CellText(r, 0).toLongLong() == group) grid->RowColSet(r, 1);
    emit grid->DblClick();
    // Stops here unless the right group is loaded, because the delete below would otherwise prove
    // nothing about it.
    ASSERT_EQ(shownText(groups, "txtAccountsGroupName"), QStringLiteral("Old Heads"));
    boxes.type(groupDeleteWord());
    click(groups, "cmdDelete");

    int failures = 0;
    for (const auto& box : boxes.shown) {
        // Other boxes may have been shown along the way, so failures are recognised by the
        // trigger's words. Two are expected, one from each window.
        if (!box.text.contains(QStringLiteral("kept by the auditor"))) continue;
        ++failures;
        EXPECT_TRUE(box.text.startsWith(QStringLiteral("Error "))) << box.text.toStdString();
        EXPECT_EQ(box.icon, QMessageBox::NoIcon);
        EXPECT_EQ(box.title, applicationTitle());
    }
    EXPECT_EQ(failures, 2) << boxes.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Account WHERE AccountID = 600")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AccountsGroup WHERE AccountsGroupID = ?"), {group}), 1);
}

// Enters a debit and an equal credit in the grid and checks the totals, the signed openings and
// the grid's settings.
TEST_F(AccountScreensTest, OpeningBalanceEditorSavesTheGrid) {
    DialogScript boxes;
    // Leaves two accounts, so the row numbers used below are certain. The grid lists them by name:
    // row 0 is Capital Account with id 2, row 1 is Cash with id 1.
    db().exec(QStringLiteral("DELETE FROM Account WHERE AccountID > 2"));
    auto* w = Screens::get<frmOpeningBalances>();
    activate(w);
    auto* grid = child<EditGrid>(w, "Grid");
    ASSERT_EQ(grid->Rows(), 2);  // Capital Account, Cash
    EXPECT_EQ(grid->CellText(1, 0), QStringLiteral("Cash"));
    // Column 5 takes debits and column 6 credits. 1500 on each side makes the two totals equal.
    grid->setCellText(1, 5, QStringLiteral("1500"));
    grid->setCellText(0, 6, QStringLiteral("1500"));
    // The totals boxes are brought up to date when the mouse leaves the grid, so the signal is
    // sent before they are read.
    emit grid->MouseLeave();
    EXPECT_EQ(child<QLineEdit>(w, "txtDr")->text(), QStringLiteral("1500.00"));
    EXPECT_EQ(child<QLineEdit>(w, "txtCr")->text(), QStringLiteral("1500.00"));
    EXPECT_FALSE(child(w, "lblAutoUpdate")->isVisible());
    shoot(w);
    click(w, "cmdSave");
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Opening Balance Updated Sucessfully"));
    // The debit typed for Cash is stored as 1500, and the credit for Capital Account as -1500.
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT OpBal1 FROM Account WHERE AccountID = 1")), 1500);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT OpBal1 FROM Account WHERE AccountID = 2")), -1500);
    EXPECT_TRUE(grid->ShowRowNumbers());
    EXPECT_FALSE(grid->TotalsLineShow());
}

// An older file's openings stored with a side other than "D" exactly ("d", none): both screens show
// the credit the books read, and a save that changes nothing stores it as it was read.
TEST_F(AccountScreensTest, AnOlderSideIsShownAsTheBooksReadItAndSavedSo) {
    // Opens the same two older accounts in the account master and then in the opening balance
    // grid, and saves in each without changing a value.
    DialogScript boxes;
    db().exec(QStringLiteral("DELETE FROM Account WHERE AccountID > 2"));
    account(3, QStringLiteral("Lower d"), 16, 500, QStringLiteral("d"), -500);
    account(4, QStringLiteral("No side"), 16, 1000, QVariant(), -1000);
    // Joins amount, side and signed amount for each row, as in "500.0C-500.0". IFNULL is needed
    // because joining NULL gives NULL and group_concat skips it, so an account without a side
    // would vanish from the text.
    const auto openings = [&] { return text(QStringLiteral("SELECT group_concat(OpBal || IFNULL(DC, '-') || OpBal1, ', ') FROM Account WHERE AccountID > 2")); };

    auto* master = Screens::get<frmAccounts>();
    activate(master);
    master->LoadAccountForEdit(3);
    EXPECT_EQ(child<QComboBox>(master, "cboDC")->currentText(), QStringLiteral("C"));
    shoot(master);
    click(master, "cmdUpdate");
    // The save wrote C for account 3. Account 4 was not opened, so it still has no side: the first
    // dash in "1000.0--1000.0" stands for that and the second is the minus sign.
    EXPECT_EQ(openings(), QStringLiteral("500.0C-500.0, 1000.0--1000.0"));
    master->close();

    // Puts the older side back, since the save above has just replaced it, so the grid meets the
    // same data as the master did.
    db().exec(QStringLiteral("UPDATE Account SET DC = 'd' WHERE AccountID = 3"));
    auto* w = Screens::get<frmOpeningBalances>();
    activate(w);
    auto* grid = child<EditGrid>(w, "Grid");
    ASSERT_EQ(grid->Rows(), 4);  // Capital Account, Cash, Lower d, No side
    for (int row : {2, 3}) {
        SCOPED_TRACE(row);
        // Nothing in the debit column, the whole amount in the credit column; 500 and 1000 then
        // give the credit total of 1500.00.
        EXPECT_EQ(grid->CellText(row, 5), QStringLiteral("0"));
        EXPECT_EQ(grid->CellText(row, 6), row == 2 ? QStringLiteral("500.00") : QStringLiteral("1000.00"));
    }
    emit grid->MouseLeave();
    EXPECT_EQ(child<QLineEdit>(w, "txtCr")->text(), QStringLiteral("1500.00"));
    shoot(w);
    click(w, "cmdSave");
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Opening Balance Updated Sucessfully"));
    // The grid saves the rows it lists, so this time account 4 gets its C as well.
    EXPECT_EQ(openings(), QStringLiteral("500.0C-500.0, 1000.0C-1000.0"));
}

// The editor writes the accounts as it listed them. Its own save, saved again from the same list,
// goes through; an account another desk deleted and whose id it gave to a new account is refused in
// words, naming it, and nothing is written.
TEST_F(AccountScreensTest, OpeningBalanceEditorSavesOnlyTheAccountsItListed) {
    // Saves twice from one list, then lets another desk replace the listed account before a third
    // save.
    DialogScript boxes;
    db().exec(QStringLiteral("DELETE FROM Account WHERE AccountID > 2"));
    account(3, QStringLiteral("Old Supplier"), 17, 0, QStringLiteral("C"), 0);
    auto* w = Screens::get<frmOpeningBalances>();
    activate(w);
    auto* grid = child<EditGrid>(w, "Grid");
    ASSERT_EQ(grid->Rows(), 3);
    ASSERT_EQ(grid->CellText(2, 0), QStringLiteral("Old Supplier"));
    const auto openings = [&] { return text(QStringLiteral("SELECT group_concat(AccountName || ':' || OpBal || DC, ', ') FROM Account")); };

    grid->setCellText(2, 6, QStringLiteral("700"));
    click(w, "cmdSave");
    // The first save has changed the row since the list was read, and the second must still go
    // through: the window's own writes don't count as a change made elsewhere.
    grid->setCellText(2, 6, QStringLiteral("750"));
    click(w, "cmdSave");
    // Compares the full list of boxes, so a warning shown between the two saves would fail the
    // test as well.
    EXPECT_EQ(boxes.texts(), QStringList(2, QStringLiteral("Opening Balance Updated Sucessfully")));
    EXPECT_EQ(openings(), QStringLiteral("Capital Account:0.0C, Cash:0.0C, Old Supplier:750.0C"));

    // A second connection to the same file plays the other desk. It gives id 3 to a different
    // account, so a save that went by the id alone would put 800 on Dr. Mehta Lab.
    Database deskB = Database::open(db().path(), QStringLiteral("k"));
    deskB.exec(QStringLiteral("DELETE FROM Account WHERE AccountID = 3"));
    deskB.exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, AccountsGroupID, OpBal, DC) VALUES (3, 'Dr. Mehta Lab', 16, 2500, 'D')"));
    deskB.close();
    grid->setCellText(2, 6, QStringLiteral("800"));
    click(w, "cmdSave");
    EXPECT_EQ(boxes.lastText(), QStringLiteral("The account \"Old Supplier\" was deleted or changed after the list was opened."
                                               " Nothing was saved: open the list again."));
    // The new account keeps its own 2500.0D, and no other row has changed either.
    EXPECT_EQ(openings(), QStringLiteral("Capital Account:0.0C, Cash:0.0C, Dr. Mehta Lab:2500.0D"));
}

// The editor's list and save show a failure in the error box with the information icon, under the
// program's title.
TEST_F(AccountScreensTest, OpeningBalanceEditorFailuresCarryTheProgramsTitle) {
    // Provokes two failures, one while saving and one while reading the list, and expects exactly
    // one box for each.
    DialogScript boxes;
    auto* w = Screens::get<frmOpeningBalances>();
    activate(w);
    db().exec(QStringLiteral("CREATE TEMP TRIGGER keepOpening BEFORE UPDATE ON Account BEGIN SELECT RAISE(ABORT, 'kept by the auditor'); END"));
    click(w, "cmdSave");
    db().exec(QStringLiteral("DROP TRIGGER keepOpening"));
    // With the table renamed, the list's query has nothing to read. One letter is typed so that
    // the list is read once, and the name is put back before anything else needs the table.
    db().exec(QStringLiteral("ALTER TABLE Account RENAME TO AccountKept"));
    type(w, "txtSearch", QStringLiteral("C"));
    db().exec(QStringLiteral("ALTER TABLE AccountKept RENAME TO Account"));
    ASSERT_EQ(boxes.shown.size(), 2u) << boxes.texts().join(QLatin1Char('|')).toStdString();
    for (const auto& box : boxes.shown) {
        EXPECT_TRUE(box.text.startsWith(QStringLiteral("Error "))) << box.text.toStdString();
        EXPECT_EQ(box.icon, QMessageBox::Information);
        EXPECT_EQ(box.title, applicationTitle());
    }
    // The boxes are kept in the order shown, so the first belongs to the save that the trigger
    // stopped.
    EXPECT_TRUE(boxes.shown.front().text.contains(QStringLiteral("kept by the auditor")));
}

// Presets the kind of narration, saves one, and closes the window with Escape, after which the
// bank entry has been refreshed once.
TEST_F(AccountScreensTest, NarrationScreenSavesAndRefreshesTheBankEntry) {
    DialogScript boxes;
    int refreshed = 0;
    QObject bankEntry;
    MasterRefresh::listen(QStringLiteral("BANKENTRY"), &bankEntry, [&] { ++refreshed; });
    auto* w = Screens::get<frmStdNarration>();
    activate(w);
    w->setEntryFocus(QStringLiteral("BANKENTRY"));
    w->presetEntry(QStringLiteral("Draft Issued"));  // not a listed kind: the choice stays
    EXPECT_EQ(child<QComboBox>(w, "cboEntry")->currentText(), QStringLiteral("Payment"));
    w->presetEntry(QStringLiteral("Deposit Cash Into Bank"));
    type(w, "txtStdNarrationName", QStringLiteral("Cash deposited"));
    click(w, "cmdSave");
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Std. Narration has been Added"));
    // Id 1 joined with the kind, which shows that the preset kind was stored and not the "Payment"
    // shown before.
    EXPECT_EQ(text(QStringLiteral("SELECT StdNarrationID || Entry FROM StdNarration")), QStringLiteral("1Deposit Cash Into Bank"));
    auto* grid = child<EditGrid>(w, "LV1");
    EXPECT_EQ(grid->Rows(), 1);
    EXPECT_EQ(grid->MinRowHeight(), 200);
    EXPECT_EQ(grid->ThemeStyle(), 7);
    EXPECT_EQ(w->findChild<QWidget*>(QStringLiteral("cmdClose")), nullptr);  // Escape closes it
    shoot(w);
    QTest::keyClick(child(w, "txtStdNarrationName"), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(refreshed, 1);
}

// Changes the numbering of one voucher type, then presses OK on another type without having asked
// for a change.
TEST_F(AccountScreensTest, NumberingScreenStoresTheChosenMethod) {
    DialogScript boxes;
    auto* w = Screens::get<frmVoucherNumbering>();
    activate(w);
    auto* types = child<QListWidget>(w, "lstVoucherType");
    types->setCurrentRow(14);  // Journal
    EXPECT_EQ(child<QLineEdit>(w, "txtVoucherNumbering")->text(), QStringLiteral("Automatic"));
    // Change comes before the choice of a method; the Contra part below skips it, and OK then does
    // nothing.
    click(w, "cmdChange");
    child<QComboBox>(w, "cboVoucherNumbering")->setCurrentText(QStringLiteral("Manual"));
    click(w, "cmdOK");
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Voucher Numbering Changes Sucessfully"));
    EXPECT_EQ(text(QStringLiteral("SELECT Journal FROM VoucherNumbering")), QStringLiteral("Manual"));
    types->setCurrentRow(15);  // Contra: nothing stored, nothing said
    // The number of boxes is compared, because lastText() would still return the message from the
    // Journal save.
    const int shown = boxes.shown.size();
    click(w, "cmdOK");
    EXPECT_EQ(boxes.shown.size(), shown);
    shoot(w);
}

// Adds a percentage deduction, then renames it through the same button.
TEST_F(AccountScreensTest, BillSundryScreenSavesAndChangesInPlace) {
    DialogScript boxes;
    auto* w = Screens::get<frmBillSundry>();
    activate(w);
    click(w, "cmdNew");
    type(w, "txtBillSundryName", QStringLiteral("Discount"));
    child<QComboBox>(w, "cboAccountName")->setCurrentText(QStringLiteral("Discount"));
    child<QRadioButton>(w, "optSubtractive")->setChecked(true);
    // Choosing a percentage brings up the frame that asks what it applies to, and the rate is
    // typed there.
    child<QRadioButton>(w, "optPercentage")->setChecked(true);
    EXPECT_TRUE(child(w, "fraApplyOn")->isVisible());
    type(w, "txtApplyOnPercentage", QStringLiteral("5"));
    shoot(w);
    click(w, "cmdNew");
    EXPECT_EQ(boxes.lastText(), QStringLiteral("New BillSundry has been Added."));
    // Reads as "-" for subtractive, "%" for the symbol, 5.0 for the rate, "Net" for what it
    // applies to, which was left as offered, and 42 for the account's id.
    EXPECT_EQ(text(QStringLiteral("SELECT BillSundryType || Symbol || ON1 || ApplyOn || AccountID FROM BillSundry")),
              QStringLiteral("-%5.0Net42"));
    // The first row added has id 1. Loading it makes the next click on cmdNew change that row, and
    // the count of 1 below shows that none was added.
    w->LoadBillSundryForEdit(1);
    type(w, "txtBillSundryName", QStringLiteral("Cash Discount"));
    click(w, "cmdNew");
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) || BillSundryName FROM BillSundry")), QStringLiteral("1Cash Discount"));
}

// Here cmdAdd only starts an entry and cmdUpdate saves it, for new and changed states alike.
TEST_F(AccountScreensTest, StateListAddsSearchesAndChanges) {
    DialogScript boxes;
    auto* w = Screens::get<frmStateList>();
    activate(w);
    click(w, "cmdAdd");
    type(w, "txtStateName", QStringLiteral("Punjab"));
    type(w, "txtStateCode", QStringLiteral("03"));
    click(w, "cmdUpdate");
    EXPECT_EQ(boxes.lastText(), QStringLiteral("State Update Scuessfully"));
    click(w, "cmdAdd");
    type(w, "txtStateName", QStringLiteral("Kerala"));
    child<QComboBox>(w, "cboStateType")->setCurrentText(QStringLiteral("W"));
    click(w, "cmdUpdate");
    auto* list = child<QTreeWidget>(w, "Lvw1");
    EXPECT_EQ(list->topLevelItemCount(), 2);
    list->setFocus();
    // Letters typed on the list itself narrow it, in any case: "pu" leaves Punjab alone.
    QTest::keyClicks(list, QStringLiteral("pu"));
    ASSERT_EQ(list->topLevelItemCount(), 1);
    // No type was chosen for Punjab, so it has the one offered at first, shown here in words and
    // stored as O.
    EXPECT_EQ(list->topLevelItem(0)->text(3), QStringLiteral("Out Of State"));
    list->setCurrentItem(list->topLevelItem(0));
    emit list->itemDoubleClicked(list->topLevelItem(0), 0);
    type(w, "txtStateCode", QStringLiteral("3"));
    click(w, "cmdUpdate");
    // "13O" is one row, code 3 and type O: the code changed from 03 to 3 in place, and the type
    // survived the edit.
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) || StateCode || StateType FROM State WHERE StateName = 'Punjab'")), QStringLiteral("13O"));
    // Both states are listed after one Backspace. Kerala has no "p", so the search has been
    // dropped as a whole and not merely shortened by a letter.
    QTest::keyClick(list, Qt::Key_Backspace);
    EXPECT_EQ(list->topLevelItemCount(), 2);
    shoot(w);

    // A list that cannot be read shows the error text in a plain box (no icon, the program's title)
    // and keeps what it showed.
    db().exec(QStringLiteral("ALTER TABLE State RENAME TO StateKept"));
    type(w, "txtSearch1", QStringLiteral("K"));
    db().exec(QStringLiteral("ALTER TABLE StateKept RENAME TO State"));
    ASSERT_FALSE(boxes.shown.isEmpty());
    EXPECT_TRUE(boxes.shown.last().text.startsWith(QStringLiteral("Error "))) << boxes.shown.last().text.toStdString();
    EXPECT_EQ(boxes.shown.last().icon, QMessageBox::NoIcon);
    EXPECT_EQ(boxes.shown.last().title, applicationTitle());
    // A list read with "K" would show Kerala alone, so two rows mean that the earlier list was
    // left standing.
    EXPECT_EQ(list->topLevelItemCount(), 2);
}

// Enter in each box of a master moves the focus as the master's order says, in an active window.
TEST_F(AccountScreensTest, EnterWalksEachMasterInItsOrder) {
    // Checks the Enter order of five masters, including the places where the state of the form
    // changes the next stop.
    DialogScript boxes;
    struct Step {
        const char* from;
        const char* to;
    };
    // Each step puts the focus in its own starting box first, so one wrong turn is reported and
    // does not upset the steps after it. The ASSERTs leave this lambda only; the test goes on to
    // the next master.
    const auto walk = [&](QWidget* w, std::initializer_list<Step> steps) {
        ScreenDriver s(w);
        ASSERT_TRUE(s.active()) << w->objectName().toStdString();
        for (const Step& st : steps) {
            ASSERT_TRUE(s.focus(QLatin1String(st.from))) << st.from;
            s.press(Qt::Key_Return);
            // Waits for the focus and does not read it at once, since it may move a moment after
            // the key press.
            EXPECT_TRUE(s.waitForFocus(QLatin1String(st.to)))
                << w->objectName().toStdString() << ": Enter in " << st.from << " went to " << s.focused().toStdString()
                << ", not " << st.to;
        }
    };

    auto* master = Screens::get<frmAccounts>();
    master->StartNewAccount();
    walk(master, {{"txtAccountName", "cboAccountsGroupName"}, {"cboAccountsGroupName", "txtOPBal"}, {"txtOPBal", "cboDC"},
                  {"cboDC", "txtAddress"}, {"txtAddress", "txtCity"}, {"txtCity", "txtPhone"}, {"txtPhone", "cmdAdd"}});
    master->LoadAccountForEdit(1);
    // With an account loaded, Add is disabled and can't take the focus, so the last box leads to
    // Update.
    walk(master, {{"txtPhone", "cmdUpdate"}});
    master->close();

    auto* groups = Screens::get<frmAccountsGroup>();
    click(groups, "cmdAdd");
    walk(groups, {{"txtAccountsGroupName", "chkPrimaryGroup"}, {"chkPrimaryGroup", "cboUnderGroup"}, {"cboUnderGroup", "OpDetailed"},
                  {"OpDetailed", "cmdAdd"}, {"OpAnnexure", "cmdAdd"}});
    // A primary group's parent box is locked at "N.A.", and Enter still walks through it.
    auto* under = child<QComboBox>(groups, "cboUnderGroup");
    // Chooses a real parent first; otherwise "N.A." might have been there already and the tick
    // would prove nothing.
    under->setCurrentIndex(2);
    click(groups, "chkPrimaryGroup");
    EXPECT_EQ(under->currentText(), QStringLiteral("N.A."));
    walk(groups, {{"chkPrimaryGroup", "cboUnderGroup"}});
    // Down would move an ordinary combo box to its next entry. That the text stays shows the lock,
    // although the box still takes the focus.
    QTest::keyClick(under, Qt::Key_Down);
    EXPECT_EQ(under->currentText(), QStringLiteral("N.A."));
    walk(groups, {{"cboUnderGroup", "OpDetailed"}});
    click(groups, "chkPrimaryGroup");  // unticked: the box takes a choice again
    ASSERT_TRUE(under->isEnabled());
    QTest::keyClick(under, Qt::Key_Down);
    EXPECT_NE(under->currentText(), QStringLiteral("N.A."));
    groups->close();

    auto* sundry = Screens::get<frmBillSundry>();
    sundry->StartNew();
    // A hidden box can't take the focus, and the apply-on boxes come with the percentage choice,
    // so it is made before the walk.
    child<QRadioButton>(sundry, "optPercentage")->setChecked(true);
    walk(sundry, {{"txtBillSundryName", "txtPrintName"}, {"txtPrintName", "cboAccountName"}, {"cboAccountName", "optAdditive"},
                  {"optAdditive", "optAbsoluteAmount"}, {"optSubtractive", "optAbsoluteAmount"}, {"optAbsoluteAmount", "txtPercentage"},
                  {"optOnQty", "txtPercentage"}, {"optOnBags", "txtPercentage"}, {"optOnWeightNugs", "txtPercentage"},
                  {"optPercentage", "txtApplyOnPercentage"}, {"txtApplyOnPercentage", "cboApplyOn"}, {"txtPercentage", "chkRoundOff"},
                  {"chkRoundOff", "chkGSTApplicable"}, {"chkGSTApplicable", "cmdNew"}});
    // Ticking GST lengthens the path: Enter now goes through the tax slab to the HSN code, where
    // it went straight to the save button before.
    child<QCheckBox>(sundry, "chkGSTApplicable")->setChecked(true);
    walk(sundry, {{"chkGSTApplicable", "cboVatSlabName"}, {"cboVatSlabName", "txtHSNCode"}});
    sundry->close();

    auto* narrations = Screens::get<frmStdNarration>();
    walk(narrations, {{"txtStdNarrationName", "cboEntry"}, {"cboEntry", "cmdSave"}});
    narrations->close();

    auto* states = Screens::get<frmStateList>();
    click(states, "cmdAdd");
    walk(states, {{"txtStateName", "cboStateType"}, {"cboStateType", "txtStateCode"}, {"txtStateCode", "cmdUpdate"}});
}

// Each window of the accounts, as it opens with long values (a 50-character name, 12-digit amounts
// with paise), fits a 1366x768 desk: nothing outside it, no text cut, every list column in view.
TEST_F(AccountScreensTest, EveryWindowFitsTheDeskWithLongValues) {
    // Fills the file with one long-named account and a large quick entry, then measures the
    // windows one after another.
    DialogScript boxes;
    // The user is set before loggedInUser() is called for the quick entry and before the first
    // window opens.
    Session.LoginUserName = QStringLiteral("admin");
    Session.LoginUserPosition = QStringLiteral("SUPER USER");
    const QString longName = QStringLiteral("Shri Guru Nanak Dev Charitable Multispeciality Hos");  // 50 characters
    // Guards the sample itself, so that an edit to the name can't quietly make the test easier.
    ASSERT_EQ(longName.size(), 50);
    account(600, longName, 26, 123456789012.50, QStringLiteral("D"), 123456789012.50);
    const QString big = QStringLiteral("123456789012.50");
    QuickEntryInput in;
    in.date = QDate(2025, 6, 5);
    in.cashName = QStringLiteral("Cash");
    in.partyName = longName;
    in.amount = big;
    saveQuickEntry(db(), in, loggedInUser());

    Desk desk;
    // The voucher lines and the opening balances take their columns' designed widths.
    const auto check = [&](QWidget* w) {
        // Compared with an empty list and not just counted, so a failure prints the faults that
        // were found.
        EXPECT_EQ(desk.faults(w), QStringList())
            << w->objectName().toStdString();
        shoot(w);
        w->close();
    };
    auto* voucher = Screens::get<frmPayment>();
    // A debit and a credit of the same amount, so both sides of the voucher show a large figure
    // once DebotTotal() has run.
    voucher->addLine({600, QStringLiteral("D"), longName, 123456789012.50, QStringLiteral("advance for the year")});
    voucher->addLine({1, QStringLiteral("C"), QStringLiteral("Cash"), 123456789012.50, {}});
    voucher->DebotTotal();
    check(voucher);

    auto* bank = Screens::get<frmBankEntry>();
    bank->findChild<QLineEdit*>(QStringLiteral("txtAmount"))->setText(big);
    check(bank);

    auto* quick = Screens::get<frmQuickPayment>();
    // The list is loaded for the date in the box, so it must be the saved entry's date before
    // Lv1Load() runs, or the long row would not be there to measure.
    quick->findChild<QDateEdit*>(QStringLiteral("dtpDate"))->setDate(in.date);
    quick->Lv1Load();
    check(quick);

    check(Screens::get<frmAddressBook>());
    check(Screens::get<frmAccounts>());
    check(Screens::get<frmAccountsGroup>());
    check(Screens::get<frmBillSundry>());
    check(Screens::get<frmStdNarration>());
    check(Screens::get<frmOpeningBalances>());
    check(Screens::get<frmStateList>());
    check(Screens::get<frmVoucherNumbering>());
}

// The address book's and the voucher screen's lists keep their columns' designed widths (15 twips a
// pixel) when a long name or a large amount is listed.
TEST_F(AccountScreensTest, ListsKeepTheirColumnsDesignedWidthsWithLongValues) {
    // Longer than the name in the test above, so a list that stretched its columns to fit their
    // contents would show it.
    const QString longName = QStringLiteral("Shri Guru Nanak Dev Charitable Multispeciality Hospital Trust");
    account(600, longName, 26, 123456789012.50, QStringLiteral("D"), 123456789012.50);
    auto* book = Screens::get<frmAddressBook>();
    activate(book);
    auto* list = child<QTreeWidget>(book, "LV1");
    ASSERT_GT(list->topLevelItemCount(), 0);
    // A width of 0 marks a hidden column, whose pixel width is not compared. For the others, 5000
    // twips come to 333 whole pixels.
    const int twips[] = {0, 5000, 3000, 2000, 2000, 2200};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(list->isColumnHidden(i), twips[i] == 0) << i;
        if (twips[i] > 0) EXPECT_EQ(list->columnWidth(i), twips[i] / 15) << i;
    }

    auto* voucher = Screens::get<frmPayment>();
    voucher->addLine({600, QStringLiteral("D"), longName, 123456789012.50, QStringLiteral("advance for the year")});
    auto* lines = child<EditGrid>(voucher, "Lvw1");
    const float lineTwips[] = {0, 1399, 4999.74f, 2000, 2000, 2500};
    // Both sides are cut to whole pixels before comparing, so fractions don't matter: 1399 twips
    // give 93 and 4999.74 give 333.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(int(lines->ColWidth(i) / 15), int(lineTwips[i] / 15)) << i;  // in pixels
}

// The opening of 100 and the line of 50.255 make 150.255, stored rounded to paise as 150.26. Had
// the line of 1 April been counted, the balance would be 1000 higher.
TEST_F(AccountScreensTest, RepairWindowUpdatesTheStoredBalances) {
    DialogScript boxes;
    account(500, QStringLiteral("Party"), 16, 100, QStringLiteral("D"), 100);
    line(1, 500, QStringLiteral("2026-03-31"), 50.255);
    line(2, 500, QStringLiteral("2026-04-01"), 1000);  // after the year: not counted
    frmUpdateMasterBalance w;
    activate(&w);
    click(&w, "cmdUpdate");
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT Amount1 FROM Account WHERE AccountID = 500")), 150.26);
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Master Balances Updated Scuessfully"));
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("lblPercentage"))->text(),
              QStringLiteral("%1 Accounts as on 31-03-2026").arg(count(QStringLiteral("SELECT COUNT(*) FROM Account"))));
}

// The masters' lists that point at a row hold keyed rows: a row picked and then renamed at another desk
// is refused in words on Save, the list is read again and shows that row under its name now, and the
// next Save takes it by its id.
TEST_F(AccountScreensTest, AfterChooseAgainEachMastersListOffersTheRowUnderItsNewName) {
    // One group serves the first two cases, as an account's group and as another group's parent.
    const qint64 heads = addGroup(db(), GroupEntry{QStringLiteral("Clinic Heads"), true, {0, kNoParent}, false, {}});
    account(800, QStringLiteral("Lab Income"), 25, 0, QStringLiteral("C"), 0);
    account(801, QStringLiteral("Zoya Traders"), 16, 0, QStringLiteral("D"), 0);
    const struct {
        const char* window;
        std::function<QWidget*()> open;
        const char* save;     // clicked once to start an entry, then to save
        const char* nameBox;  // the entry's own name
        const char* list;
        const char* table;
        const char* key;
        const char* column;
        qint64 row;
        const char* savedSql;  // the row the saved entry points at
        const char* saved;     // the window's words once saved
    } windows[] = {
        {"account's group", [] { return static_cast<QWidget*>(Screens::get<frmAccounts>()); }, "cmdAdd", "txtAccountName",
         "cboAccountsGroupName", "AccountsGroup", "AccountsGroupID", "AccountsGroupName", heads,
         "SELECT AccountsGroupID FROM Account WHERE AccountName = 'Picked'", "New Account has been Added"},
        {"group's parent", [] { return static_cast<QWidget*>(Screens::get<frmAccountsGroup>()); }, "cmdAdd", "txtAccountsGroupName",
         "cboUnderGroup", "AccountsGroup", "AccountsGroupID", "AccountsGroupName", heads,
         "SELECT UnderGroupID FROM AccountsGroup WHERE AccountsGroupName = 'Picked'", "New AccountsGroup has been Added"},
        {"bill sundry's account", [] { return static_cast<QWidget*>(Screens::get<frmBillSundry>()); }, "cmdNew", "txtBillSundryName",
         "cboAccountName", "Account", "AccountID", "AccountName", 800, "SELECT AccountID FROM BillSundry WHERE BillSundryName = 'Picked'",
         "New BillSundry has been Added."},
        {"reminder's party", [] { return static_cast<QWidget*>(Screens::get<frmAppts>()); }, "cmdAdd", "txtSubject", "cboAccountName",
         "Account", "AccountID", "AccountName", 801, "SELECT AccountID FROM Reminder WHERE Subject = 'Picked'", "New Reminder has been Added"},
    };
    for (const auto& c : windows) {
        SCOPED_TRACE(c.window);
        // A fresh script for each window, so lastText() can't return a message from the case
        // before.
        DialogScript boxes;
        QWidget* w = c.open();
        ASSERT_NE(w, nullptr);
        activate(w);
        click(w, c.save);
        child<QLineEdit>(w, c.nameBox)->setText(QStringLiteral("Picked"));
        auto* list = child<QComboBox>(w, c.list);
        // Table and column names can't be bound as SQL parameters, so they are put into the text;
        // the id is bound.
        const QString was = text(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(QLatin1String(c.column), QLatin1String(c.table), QLatin1String(c.key)), {c.row});
        // Finds the row by the id kept as the item's data. findData() gives -1 when no item has
        // it, and the test stops there.
        const int at = list->findData(QVariant::fromValue(c.row));
        ASSERT_GE(at, 0);
        list->setCurrentIndex(at);

        // Another desk renames the row picked: refused in words, nothing saved.
        const QString now = was + QStringLiteral(" (Old)");
        // The window is not told of this change, so its list still shows the old name when Save is
        // clicked.
        db().exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(QLatin1String(c.table), QLatin1String(c.column), QLatin1String(c.key)),
                  {now, c.row});
        click(w, c.save);
        EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("\"%1\" was deleted or renamed at another desk").arg(was))) << boxes.lastText().toStdString();
        // An invalid value means the query found no row, so the refused entry left nothing behind.
        EXPECT_FALSE(db().scalar(QString::fromLatin1(c.savedSql)).isValid());

        // The list offers the row under its name now, still shown: the next Save takes it.
        EXPECT_EQ(list->currentText(), now);
        EXPECT_EQ(list->currentData().toLongLong(), c.row);
        // Nothing is chosen again between the two saves: the list, once read again, has kept the
        // row selected.
        click(w, c.save);
        EXPECT_EQ(boxes.lastText(), QLatin1String(c.saved));
        // The query returns the id that the saved entry points at, so this compares ids and not a
        // number of rows.
        EXPECT_EQ(count(QString::fromLatin1(c.savedSql)), c.row);
        w->close();
        // Gives the row its first name back, so a case that uses the same row again does not start
        // from "(Old)".
        db().exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(QLatin1String(c.table), QLatin1String(c.column), QLatin1String(c.key)),
                  {was, c.row});
    }
}

} // namespace
