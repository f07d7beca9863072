/*
 * Drives the voucher window and the bank entry window through their named controls, then compares
 * what they show with the rows stored in Voucher and Ledger and with the message boxes raised. A
 * test opens a screen, wraps it in a ScreenDriver that gives focus and presses keys, and in most
 * cases puts a DialogScript in place first so that boxes are recorded and answered instead of
 * waiting for a user. Voucher lines go in through one shared routine that follows the window's own
 * Enter order. Reopening runs through the dispatcher, the day list or the loader itself, and
 * refusals by the database are staged with SQLite triggers that are dropped again afterwards.
 */
#include "AccountsFixture.h"
#include "Books.h"
#include "DialogScript.h"
#include "ScreenDriver.h"

#include "accounts/AccountScreens.h"
#include "accounts/BankEntry.h"
#include "accounts/VoucherEntry.h"
#include "accounts/VoucherLoaders.h"
#include "accounts/VoucherNumbering.h"
#include "accounts/frmAccounts.h"
#include "accounts/frmBankEntry.h"
#include "accounts/frmPayment.h"
#include "common/Documents.h"
#include "common/EntryBehaviours.h"
#include "common/SharedRoutines.h"
#include "common/Session.h"
#include "common/Dialogs.h"
#include "ui/EditGrid.h"
#include "ui/FaceButton.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <vector>

#include <xlsxwriter.h>

using namespace vantrel;

namespace {

// The helpers hold no state of their own: the screen or its driver is passed in, so one test can
// open several windows in turn. Account ids in the expected ledger texts come from the inherited
// fixture, where 1 is Cash and 3 is OPD Fees.
class VoucherScreensTest : public AccountScreensFixture {
protected:
    // Looks a control up by object name and type together, so a control of another class under the
    // right name is a miss too. A miss is recorded as a failure but still returns null, and
    // callers that use the result at once would then crash. The default type serves checks that
    // need no more than visibility, position or palette.
    template <class W = QWidget>
    W* child(QWidget* screen, const char* name) {
        W* w = screen->findChild<W*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // One line through the entry row, Enter by Enter, as the user types it.
    void enterLine(ScreenDriver& s, const char* dc, const QString& account, const QString& amount, const QString& narration) {
        // An ASSERT in this helper leaves the helper alone, not the test that called it: after a
        // missed focus the test runs on with the line half entered, and its later checks fail as
        // well. Look at the first failure reported. Starting from the side box also lets the
        // helper run after a refused line, wherever the focus was left.
        ASSERT_TRUE(s.focus(QStringLiteral("cboDC")));
        static_cast<QComboBox*>(s.control(QStringLiteral("cboDC")))->setCurrentText(QLatin1String(dc));
        s.press(Qt::Key_Return);
        // The account box is editable, so the focus may sit in its inner line edit and not in the
        // combo box itself. Three outcomes pass: the combo box is reported by name, no named
        // control is reported, or the focused widget is a child of the combo box. The order
        // matters, because focusWidget() is dereferenced last, once a focused control is known to
        // exist.
        ASSERT_TRUE(s.waitForFocus(QStringLiteral("cboAccountName")) || s.focused().isEmpty() ||
                    QApplication::focusWidget()->parent() == s.control(QStringLiteral("cboAccountName")));
        auto* acc = static_cast<QComboBox*>(s.control(QStringLiteral("cboAccountName")));
        // Sets the text without keystrokes, so a name that is not in the list goes in just as
        // well; the refusal tests use this to enter an unknown account.
        acc->setCurrentText(account);
        QTest::keyClick(acc, Qt::Key_Return);
        ASSERT_TRUE(s.waitForFocus(QStringLiteral("txtAmount")));
        auto* amt = static_cast<QLineEdit*>(s.control(QStringLiteral("txtAmount")));
        // On a balancing line the window has already proposed an amount here. Selecting it makes
        // the keys replace it; without this, typing 100.5 over a proposed 100 would leave a
        // mixture of both figures.
        amt->selectAll();
        QTest::keyClicks(amt, amount);
        s.press(Qt::Key_Return);
        auto* nar = static_cast<QComboBox*>(s.control(QStringLiteral("cboShortNarration")));
        // The narration box is editable like the account box, so focus on the combo box or on its
        // line edit counts. Polling runs the event loop, which gives a focus change that is still
        // pending time to arrive.
        ASSERT_TRUE(QTest::qWaitFor([&] { return nar->hasFocus() || (nar->lineEdit() && nar->lineEdit()->hasFocus()); }));
        nar->setCurrentText(narration);
        // This last Enter is the one that puts the line into the grid, or raises the box that
        // refuses it, so callers may check rows, totals and messages as soon as the helper
        // returns.
        QTest::keyClick(nar->lineEdit(), Qt::Key_Return);
    }
    // The picture goes to the directory named by VANTREL_SHOTS, or to the fixture's home directory
    // when that is unset. The directory has to exist, since a failed write fails the test. The
    // file is named after the widget, so a second picture of a widget with the same object name in
    // the same directory replaces the first.
    void shoot(QWidget* w) {
        const QString dir = qEnvironmentVariable("VANTREL_SHOTS", home.path());
        EXPECT_TRUE(w->grab().save(dir + QLatin1Char('/') + w->objectName() + QStringLiteral(".png")));
    }
};

// One receipt through its whole life in a single window: typed and saved, filled back by the
// dispatcher, changed to 300 under the same id, then deleted. Each stage uses the id and rows left
// by the one before, so the order of the blocks can't be changed.
TEST_F(VoucherScreensTest, ReceiptSavedReopenedThroughTheDispatcherModifiedAndDeleted) {
    DialogScript boxes;
    auto* w = Screens::get<frmPayment>(false);
    w->setKind(QStringLiteral("Receipt"));
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    // The number is proposed when the box receives the focus, so the focus has to come before the
    // text is read.
    ASSERT_TRUE(s.focus(QStringLiteral("txtVchNo")));
    EXPECT_EQ(child<QLineEdit>(w, "txtVchNo")->text(), QStringLiteral("1"));

    enterLine(s, "D", QStringLiteral("cash"), QStringLiteral("250"), QStringLiteral("fees"));
    // With 250 on the debit side and nothing against it, the side box has turned to C by itself
    // for the next line.
    EXPECT_EQ(child<QComboBox>(w, "cboDC")->currentText(), QStringLiteral("C"));
    EXPECT_EQ(child<QLineEdit>(w, "txtTotalDrAmount")->text(), QStringLiteral("250.00"));
    enterLine(s, "C", QStringLiteral("OPD Fees"), QStringLiteral("250"), QString());
    // The second line brings both totals to 250.00, and the Enter in its narration then leads to
    // Save. While the totals differ the same key goes back to the side box.
    ASSERT_TRUE(s.waitForFocus(QStringLiteral("cmdSave")));
    EXPECT_EQ(child<EditGrid>(w, "Lvw1")->Rows(), 2);
    EXPECT_TRUE(child<EditGrid>(w, "Lvw1")->Redraw()) << "typed lines must be painted";
    EXPECT_EQ(child<QLineEdit>(w, "txtTotalCrAmount")->text(), QStringLiteral("250.00"));
    // The blank in front is deliberate: the long narration is joined straight to a line's short
    // one, so "fees" and " June" are stored as "fees June". The credit line has no short narration
    // and is stored as " June", blank included.
    child<QLineEdit>(w, "txtLongNarration")->setText(QStringLiteral(" June"));
    shoot(w);
    child<QAbstractButton>(w, "cmdSave")->click();
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Receipt Entry Saved"));
    EXPECT_EQ(child<EditGrid>(w, "Lvw1")->Rows(), 0);
    const qint64 id = db().scalar(QStringLiteral("SELECT VoucherID FROM Voucher WHERE TransactionType = 'Receipt'")).toLongLong();
    ASSERT_GT(id, 0);
    // Each line reads as account id, side, signed amount and narration. Amount1 carries the sign,
    // plus for debit and minus for credit, so the two lines come to 250 - 250 = 0; the ".0" is how
    // SQLite turns a real number into text.
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(AccountID || DC || Amount1 || ShortNarration, '|') FROM Ledger WHERE VoucherID = ?"), {id}),
              QStringLiteral("1D250.0fees June|3C-250.0 June"));

    // The window is still open, so the dispatcher fills this same one and `w` stays valid. The
    // Update caption and the visible delete button show that the screen now stands on a stored
    // voucher.
    ASSERT_TRUE(OpenVoucherForEdit(db(), id));
    EXPECT_EQ(child<QAbstractButton>(w, "cmdSave")->text(), QStringLiteral("&Update"));
    EXPECT_TRUE(child(w, "cmDelete")->isVisible());
    EXPECT_EQ(child<EditGrid>(w, "Lvw1")->Rows(), 2);
    // The cell shows "fees" without the long narration, although the ledger row holds "fees June".
    // If the joined text came back here, the next save would add " June" a second time; the
    // narration check after the update guards this.
    EXPECT_EQ(child<EditGrid>(w, "Lvw1")->CellText(0, 5), QStringLiteral("fees"));
    EXPECT_EQ(child<QLabel>(w, "lblHeader")->text(), QStringLiteral("RECEIPT"));

    // Modify: line 2 back into the entry row, then added again for 300 against a 300 debit.
    auto* grid = child<EditGrid>(w, "Lvw1");
    // Taking a line back removes it from the grid. Row 0 is first the cash debit; once its
    // replacement has been added at the end, row 0 is the old OPD Fees credit, which is why the
    // same index is used again below.
    grid->setRow(0);
    w->Lvw1_DblClick();
    EXPECT_EQ(grid->Rows(), 1);
    enterLine(s, "D", QStringLiteral("Cash"), QStringLiteral("300"), QStringLiteral("fees"));
    grid->setRow(0);
    w->Lvw1_DblClick();
    enterLine(s, "C", QStringLiteral("OPD Fees"), QStringLiteral("300"), QString());
    child<QAbstractButton>(w, "cmdSave")->click();
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Receipt Entry Saved"));
    // Still one voucher: the second save replaced the first under its id. The debit sum of 300
    // shows in the same way that the old 250 line is gone, since a leftover would give 550.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 1);
    EXPECT_EQ(number(QStringLiteral("SELECT SUM(Amount) FROM Ledger WHERE VoucherID = ? AND DC = 'D'"), {id}), 300);
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(ShortNarration, '|') FROM Ledger WHERE VoucherID = ?"), {id}),
              QStringLiteral("fees June| June"));

    ASSERT_TRUE(OpenVoucherForEdit(db(), id));
    child<QAbstractButton>(w, "cmDelete")->click();
    // A delete raises two boxes, the question and then the confirmation, so the question is the
    // last but one in the record.
    EXPECT_EQ(boxes.shown.at(boxes.shown.size() - 2).text, QStringLiteral("Are You To Delete Entry"));
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Receipt Delete Sucessfully"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Ledger")), 0);
    expectBooksBalanced(db());
}

// A line taken back into the entry row brings its amount as its cell shows it; a save the database
// refuses shows the failure's description and a line break under an empty title, a refused delete the
// description alone without an icon under the program's title; the lines stay.
TEST_F(VoucherScreensTest, LineTakenBackAndTheFailureBoxesOfSaveAndDelete) {
    DialogScript boxes;
    auto* w = Screens::get<frmPayment>(false);
    w->setKind(QStringLiteral("Journal"));
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    enterLine(s, "D", QStringLiteral("Rent"), QStringLiteral("100"), QString());
    // The two sides differ by 0.50 on purpose. Lines may stand unbalanced in the grid, as the
    // totals are compared at Save, and the odd amount shows which line has come back.
    enterLine(s, "C", QStringLiteral("State Bank"), QStringLiteral("100.5"), QString());
    auto* grid = child<EditGrid>(w, "Lvw1");
    ASSERT_EQ(grid->Rows(), 2);
    struct Back { int row; const char* amount; const char* dc; };
    // Both cases name row 0: taking the debit back leaves the credit as the first row. The second
    // double-click also replaces the debit still lying in the entry row, so both lines have to be
    // entered afresh afterwards.
    for (const Back& b : {Back{0, "100.00", "D"}, Back{0, "100.50", "C"}}) {
        SCOPED_TRACE(b.amount);
        grid->setRow(b.row);
        w->Lvw1_DblClick();
        EXPECT_EQ(child<QLineEdit>(w, "txtAmount")->text(), QLatin1String(b.amount));
        EXPECT_EQ(child<QComboBox>(w, "cboDC")->currentText(), QLatin1String(b.dc));
    }
    enterLine(s, "D", QStringLiteral("Rent"), QStringLiteral("100"), QString());
    enterLine(s, "C", QStringLiteral("State Bank"), QStringLiteral("100"), QString());
    ASSERT_EQ(grid->Rows(), 2);

    // The trigger makes the INSERT itself fail, so the failure comes from the database after the
    // screen's own balance check has passed. The start and the end of the box text are compared
    // separately, which leaves room for whatever stands between the raised text and the closing
    // line break.
    db().exec(QStringLiteral("CREATE TRIGGER refuseVoucher BEFORE INSERT ON Voucher BEGIN SELECT RAISE(ABORT, 'no room today'); END"));
    child<QAbstractButton>(w, "cmdSave")->click();
    ASSERT_FALSE(boxes.shown.isEmpty());
    EXPECT_TRUE(boxes.lastText().startsWith(QStringLiteral("no room today"))) << boxes.lastText().toStdString();
    EXPECT_TRUE(boxes.lastText().endsWith(QStringLiteral(" \r\n"))) << boxes.lastText().toStdString();
    EXPECT_FALSE(boxes.lastText().startsWith(QStringLiteral("Error"))) << boxes.lastText().toStdString();
    EXPECT_EQ(boxes.shown.last().icon, QMessageBox::Information);
    EXPECT_TRUE(boxes.shown.last().title.isEmpty());
    EXPECT_EQ(grid->Rows(), 2);
    db().exec(QStringLiteral("DROP TRIGGER refuseVoucher"));
    // The same click succeeds once the trigger is gone, with nothing typed again, which proves
    // that the refused save left the lines usable.
    child<QAbstractButton>(w, "cmdSave")->click();
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Journal Entry Saved"));
    const qint64 id = db().scalar(QStringLiteral("SELECT MAX(VoucherID) FROM Voucher")).toLongLong();

    ASSERT_TRUE(OpenVoucherForEdit(db(), id));
    // Here the deletion of the ledger lines is refused, while the bank entry's counterpart refuses
    // at the Voucher row. After the failure the caption must still be Update, because the window
    // still stands on a stored voucher.
    db().exec(QStringLiteral("CREATE TRIGGER keepVoucher BEFORE DELETE ON Ledger BEGIN SELECT RAISE(ABORT, 'kept by the auditor'); END"));
    child<QAbstractButton>(w, "cmDelete")->click();
    EXPECT_TRUE(boxes.lastText().startsWith(QStringLiteral("kept by the auditor"))) << boxes.lastText().toStdString();
    EXPECT_FALSE(boxes.lastText().startsWith(QStringLiteral("Error"))) << boxes.lastText().toStdString();
    EXPECT_EQ(boxes.shown.last().icon, QMessageBox::NoIcon);
    EXPECT_EQ(boxes.shown.last().title, applicationTitle());
    EXPECT_EQ(grid->Rows(), 2);
    EXPECT_EQ(child<QAbstractButton>(w, "cmdSave")->text(), QStringLiteral("&Update"));
    db().exec(QStringLiteral("DROP TRIGGER keepVoucher"));
    expectBooksBalanced(db());
}

// The receipt voucher's Enter order walked with keys only, from the date to "Receipt Entry Saved": the
// side list rebuilds the accounts, the side turns after a line, the balancing amount is proposed, the
// totals take their form, and the focus is back in the date after the save.
TEST_F(VoucherScreensTest, ReceiptWalkedByKeysFromTheDateToTheSave) {
    DialogScript boxes;
    auto* w = Screens::get<frmPayment>(false);
    w->setKind(QStringLiteral("Receipt"));
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    ASSERT_TRUE(s.focus(QStringLiteral("txtDate")));
    // The whole date is selected so that the keys replace it. Day and month alone are typed; the
    // row saved at the end holds 2025-06-05, so the window supplies the year.
    child<QLineEdit>(w, "txtDate")->selectAll();
    auto* accounts = child<QComboBox>(w, "cboAccountName");
    // A step gives the box to stand in, the text to type, and the box that must have the focus
    // after Enter; the optional last pair names a box and the text it must then show. Empty braces
    // mean Enter alone, accepting what the box already holds.
    walkByKeys(w, {
                      {"txtDate", QStringLiteral("05-06"), "txtVchNo", "txtVchNo", QStringLiteral("1")},
                      {"txtVchNo", {}, "cboDC", "cboDC", QStringLiteral("D")},
                      {"cboDC", {}, "cboAccountName"},
                  });
    // A failure inside the walk does not end the test by itself. Stopping here keeps one wrong
    // focus step from causing a row of misleading failures further down.
    if (HasFailure()) return;
    EXPECT_GE(accounts->findText(QStringLiteral("State Bank")), 0);   // a receipt's debit: cash and bank
    EXPECT_LT(accounts->findText(QStringLiteral("OPD Fees")), 0);
    walkByKeys(w, {
                      // Nothing to balance yet: no amount is proposed.
                      {"cboAccountName", QStringLiteral("cash"), "txtAmount", "txtAmount", QString()},
                      {"txtAmount", QStringLiteral("250"), "cboShortNarration"},
                      {"cboShortNarration", QStringLiteral("fees"), "cboDC", "cboDC", QStringLiteral("C")},
                      {"cboDC", {}, "cboAccountName"},
                  });
    if (HasFailure()) return;
    EXPECT_EQ(shownText(w, "txtTotalDrAmount"), QStringLiteral("250.00"));
    EXPECT_EQ(shownText(w, "txtTotalCrAmount"), QStringLiteral(".00"));
    EXPECT_GE(accounts->findText(QStringLiteral("OPD Fees")), 0);   // the credit side: every other account
    EXPECT_LT(accounts->findText(QStringLiteral("State Bank")), 0);
    // The amount is left untyped in this walk: the proposed 250, the debit total less the credit
    // total so far, is accepted by Enter. The last narration leads to Save because the totals now
    // agree, while the side box has already turned back to D for the next voucher.
    walkByKeys(w, {
                      {"cboAccountName", QStringLiteral("opd fees"), "txtAmount", "txtAmount", QStringLiteral("250")},
                      {"txtAmount", {}, "cboShortNarration"},
                      {"cboShortNarration", {}, "cmdSave", "cboDC", QStringLiteral("D")},
                      {"cmdSave", {}, "txtDate"},
                  });
    if (HasFailure()) return;
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Receipt Entry Saved")});
    EXPECT_EQ(shownText(w, "txtTotalDrAmount"), QString());  // the saved voucher's totals are emptied
    EXPECT_EQ(shownText(w, "txtTotalCrAmount"), QString());
    EXPECT_EQ(text(QStringLiteral("SELECT EntryDate || '|' || VchNo || '|' || TransactionType FROM Voucher")),
              QStringLiteral("2025-06-05|1|Receipt"));
    // No long narration was given, so the debit holds "fees" alone and the credit ends right after
    // its amount.
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(AccountID || DC || Amount1 || ShortNarration, '|') FROM Ledger")),
              QStringLiteral("1D250.0fees|3C-250.0"));
    expectBooksBalanced(db());
}

// An unbalanced voucher is refused with the program's title; an account added with F3 from the
// account box is offered once the side is confirmed again.
TEST_F(VoucherScreensTest, UnbalancedIsRefusedAndAnAccountAddedWithF3IsOfferedAfterTheSide) {
    DialogScript boxes;
    auto* w = Screens::get<frmPayment>(false);
    w->setKind(QStringLiteral("Payment"));
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    // A single debit of 100 with no credit is enough to make the totals differ, and the voucher
    // count below shows that the refusal came before anything was written.
    enterLine(s, "D", QStringLiteral("Rent"), QStringLiteral("100"), QString());
    child<QAbstractButton>(w, "cmdSave")->click();
    ASSERT_FALSE(boxes.shown.isEmpty());
    EXPECT_EQ(boxes.shown.last().text, QStringLiteral("Debit & Credit Total Should be Equal"));
    EXPECT_EQ(boxes.shown.last().title, applicationTitle());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 0);

    child<QComboBox>(w, "cboDC")->setCurrentText(QStringLiteral("D"));  // a payment's debit: any account but cash and bank
    ASSERT_TRUE(s.focus(QStringLiteral("cboAccountName")));
    s.press(Qt::Key_F3);
    auto* master = Screens::find<frmAccounts>();
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(master->findChild<QLineEdit*>(QStringLiteral("txtEntryFocus"))->text(), QStringLiteral("SPAYMENT"));
    master->StartNewAccount();
    master->findChild<QLineEdit*>(QStringLiteral("txtAccountName"))->setText(QStringLiteral("Zen Printers"));
    // The group must be neither cash nor bank: a payment's debit list leaves those out, and the
    // new account would then be missing from the list for a reason that has nothing to do with the
    // refresh.
    master->findChild<QComboBox*>(QStringLiteral("cboAccountsGroupName"))->setCurrentText(QStringLiteral("SUPPLIERS"));
    master->cmdAdd_Click();
    master->close();
    // The account list is rebuilt by Enter in the side box.
    auto* accounts = child<QComboBox>(w, "cboAccountName");
    // Closing the master does not refill the list. This check also gives the later one its
    // meaning, because the name can't have been on offer before the Enter in the side box.
    EXPECT_LT(accounts->findText(QStringLiteral("Zen Printers")), 0);
    ASSERT_TRUE(s.focus(QStringLiteral("cboDC")));
    s.press(Qt::Key_Return);
    EXPECT_GE(accounts->findText(QStringLiteral("Zen Printers")), 0);
}

// The import frame shows the rows of the workbook the chooser gives; Escape hides the frame first
// and closes the window after.
TEST_F(VoucherScreensTest, ImportFrameReadsTheRowsOfTheWorkbook) {
    const QString book = home.file(QStringLiteral("rows.xlsx"));
    lxw_workbook* wb = workbook_new(book.toUtf8().constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    // The library counts rows from 0, so these are sheet rows 1 to 6. The frame below is expected
    // to propose 2 to 6, leaving out the first row and ending on the last one filled.
    for (int r = 0; r < 6; ++r) worksheet_write_string(ws, static_cast<lxw_row_t>(r), 0, "x", nullptr);
    // The file is written when the workbook is closed, so it can't be chosen before this point,
    // and the workbook and sheet pointers must not be used after it.
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    DialogScript boxes;
    auto* w = Screens::get<frmPayment>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    EXPECT_FALSE(child(w, "fraImport")->isVisible());
    emit child<QLabel>(w, "lblImport")->linkActivated(QStringLiteral("#"));
    EXPECT_TRUE(child(w, "fraImport")->isVisible());
    EXPECT_TRUE(s.waitForFocus(QStringLiteral("cmdSelectExcelFile")));
    // The chooser's answer has to be waiting before the click, since the click does not return
    // until the chooser has been answered.
    boxes.type(book);
    child<QAbstractButton>(w, "cmdSelectExcelFile")->click();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Select Only Excel File"));
    EXPECT_EQ(boxes.shown[0].filter, QStringLiteral("Apps (*.xls);;All files (*)"));
    EXPECT_EQ(shownText(w, "txtPath"), book);
    EXPECT_EQ(shownText(w, "txtFromRow"), QStringLiteral("2"));
    EXPECT_EQ(shownText(w, "txtToRow"), QStringLiteral("6"));
    s.press(Qt::Key_Escape);
    EXPECT_FALSE(child(w, "fraImport")->isVisible());
    EXPECT_TRUE(w->isVisible());
    s.press(Qt::Key_Escape);
    // The lookup comes first so that `w` is touched only while the window is still registered;
    // after the close the pointer may no longer be valid.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Screens::find<frmPayment>() || !w->isVisible(); }));
}

// The number box proposes 1; another desk saves receipt 1 before this one saves: the proposal left
// as it is takes 2 at the save and the box shows it. A number typed over the proposal is saved as
// typed.
TEST_F(VoucherScreensTest, AProposalLeftAsItIsIsTakenAtTheSaveAndATypedNumberIsKept) {
    DialogScript boxes;
    auto* w = Screens::get<frmPayment>(false);
    w->setKind(QStringLiteral("Receipt"));
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    auto* number = child<QLineEdit>(w, "txtVchNo");
    ASSERT_TRUE(s.focus(QStringLiteral("txtVchNo")));
    EXPECT_EQ(number->text(), QStringLiteral("1"));
    // This save must come after the box has proposed 1. Saved earlier, receipt 1 would already be
    // counted and the box would propose 2 from the start, with no clash left to test.
    VoucherEntry other{QStringLiteral("Receipt"), 1, QDate(2025, 6, 1), QStringLiteral("other desk"), {}};
    other.lines = {{1, QStringLiteral("D"), QStringLiteral("Cash"), 80, {}}, {3, QStringLiteral("C"), QStringLiteral("OPD Fees"), 80, {}}};
    saveVoucherEntry(db(), other, LoginUser{QStringLiteral("desk 2"), QStringLiteral("1"), QStringLiteral("SUPER USER")});

    enterLine(s, "D", QStringLiteral("Cash"), QStringLiteral("250"), QStringLiteral("fees"));
    enterLine(s, "C", QStringLiteral("OPD Fees"), QStringLiteral("250"), QString());
    child<QAbstractButton>(w, "cmdSave")->click();
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Receipt Entry Saved"));
    // The inner query puts the vouchers in order of saving before they are joined, because
    // group_concat promises no order of its own. The result "1,2" gives the other desk 1 and this
    // one 2.
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(VchNo, ',') FROM (SELECT VchNo FROM Voucher ORDER BY VoucherID)")), QStringLiteral("1,2"));
    EXPECT_EQ(number->text(), QStringLiteral("2"));

    ASSERT_TRUE(s.focus(QStringLiteral("txtVchNo")));
    EXPECT_EQ(number->text(), QStringLiteral("3"));
    // The number is set after the focus has arrived, because entering the box writes a fresh
    // proposal over what stands there. The line entry that follows starts in the side box and
    // leaves the number box alone, so 40 is still there at the save.
    number->setText(QStringLiteral("40"));
    enterLine(s, "D", QStringLiteral("Cash"), QStringLiteral("60"), QString());
    enterLine(s, "C", QStringLiteral("OPD Fees"), QStringLiteral("60"), QString());
    child<QAbstractButton>(w, "cmdSave")->click();
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(VchNo, ',') FROM (SELECT VchNo FROM Voucher ORDER BY VoucherID)")), QStringLiteral("1,2,40"));
    EXPECT_EQ(number->text(), QStringLiteral("40"));

    // A number no voucher can have is refused in words, the lines kept for another try.
    ASSERT_TRUE(s.focus(QStringLiteral("txtVchNo")));
    number->setText(QStringLiteral("1e25"));
    enterLine(s, "D", QStringLiteral("Cash"), QStringLiteral("70"), QString());
    enterLine(s, "C", QStringLiteral("OPD Fees"), QStringLiteral("70"), QString());
    child<QAbstractButton>(w, "cmdSave")->click();
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Vch No. is too large (999999999999999 at most)"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 3);
    // Neither line is entered again: the refused save kept them, so correcting the number is
    // enough, and the voucher count goes from 3 to 4.
    number->setText(QStringLiteral("41"));
    child<QAbstractButton>(w, "cmdSave")->click();
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(VchNo, ',') FROM (SELECT VchNo FROM Voucher ORDER BY VoucherID)")), QStringLiteral("1,2,40,41"));
    expectBooksBalanced(db());
}

// A journal whose number box was never entered: numbered at the save unless journals are numbered by
// hand, where the number stays the one typed (none).
TEST_F(VoucherScreensTest, AJournalNeverNumberedByHandIsNumberedAtTheSave) {
    struct Case { const char* method; const char* stored; };
    for (const Case& c : {Case{"Automatic", "1"}, Case{"Manual", "0"}}) {
        SCOPED_TRACE(c.method);
        // Each case starts with empty tables, so the automatic number is 1 again and the counts
        // and texts below see one voucher. The window is closed at the end of the round because
        // the numbering method is read when a window opens.
        db().exec(QStringLiteral("DELETE FROM Ledger"));
        db().exec(QStringLiteral("DELETE FROM Voucher"));
        ASSERT_TRUE(storeNumberingMethod(db(), QStringLiteral("Journal"), QLatin1String(c.method)));
        DialogScript boxes;
        auto* w = Screens::get<frmPayment>(false);
        w->setKind(QStringLiteral("Journal"));
        ScreenDriver s(w);
        ASSERT_TRUE(s.active());
        // The entry starts in the side box, so the number box is never given the focus and no
        // proposal is written into it. The number stored is therefore decided at the save: 1 when
        // automatic, 0 for the empty box when journals are numbered by hand.
        enterLine(s, "D", QStringLiteral("Rent"), QStringLiteral("90"), QString());
        enterLine(s, "C", QStringLiteral("Cash"), QStringLiteral("90"), QString());
        child<QAbstractButton>(w, "cmdSave")->click();
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 1) << boxes.lastText().toStdString();
        EXPECT_EQ(text(QStringLiteral("SELECT VchNo FROM Voucher")), QLatin1String(c.stored));
        Screens::close(w);
    }
}

// An older file's twins "Ravi" and "Ravi ": the name chosen as the list offers it posts to that very
// account, and "Sita  ", offered as it is stored, is found.
TEST_F(VoucherScreensTest, TheAccountChosenAsTheListOffersItIsTheOnePostedTo) {
    // The first two names differ by one blank at the end and the third ends in two. A lookup that
    // trimmed names could not tell 201 from 202, so the posting below must show 202.
    account(201, QStringLiteral("Ravi"), 26, 0, QStringLiteral("D"), 0);
    account(202, QStringLiteral("Ravi "), 26, 0, QStringLiteral("D"), 0);
    account(203, QStringLiteral("Sita  "), 26, 0, QStringLiteral("D"), 0);
    DialogScript boxes;
    auto* w = Screens::get<frmPayment>(false);
    w->setKind(QStringLiteral("Receipt"));
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    enterLine(s, "D", QStringLiteral("Cash"), QStringLiteral("300"), QString());
    enterLine(s, "C", QStringLiteral("Ravi "), QStringLiteral("100"), QString());
    // The credit entered just before has filled the list for that side. The search is exact and
    // case-sensitive, so an item that had lost its blanks would not count as a match.
    auto* list = child<QComboBox>(w, "cboAccountName");
    for (const char* offered : {"Ravi", "Ravi ", "Sita  "})
        EXPECT_GE(list->findText(QLatin1String(offered), Qt::MatchExactly | Qt::MatchCaseSensitive), 0) << offered;
    enterLine(s, "C", QStringLiteral("Sita  "), QStringLiteral("200"), QString());
    child<QAbstractButton>(w, "cmdSave")->click();
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Receipt Entry Saved")) << boxes.texts().join('/').toStdString();
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(AccountID || DC || Amount1, '|') FROM (SELECT * FROM Ledger ORDER BY rowid)")),
              QStringLiteral("1D300.0|202C-100.0|203C-200.0"));
    expectBooksBalanced(db());
}

// The journals' numbering method is the one read when the window opened: a change made in the
// numbering screen meanwhile reaches the next window, not the open one.
TEST_F(VoucherScreensTest, TheJournalsNumberingMethodIsReadWhenTheWindowOpens) {
    struct Case { const char* atOpening; const char* meanwhile; QString proposed; };
    for (const Case& c : {Case{"Automatic", "Manual", QStringLiteral("1")}, Case{"Manual", "Automatic", QStringLiteral("typed")}}) {
        SCOPED_TRACE(c.atOpening);
        ASSERT_TRUE(storeNumberingMethod(db(), QStringLiteral("Journal"), QLatin1String(c.atOpening)));
        auto* w = Screens::get<frmPayment>(false);
        w->setKind(QStringLiteral("Journal"));
        ScreenDriver s(w);
        ASSERT_TRUE(s.active());
        // The change falls between the opening of the window and the first entry into the number
        // box. A window that read the method at the focus would follow the new value, and both
        // expected texts would come out the other way round.
        ASSERT_TRUE(storeNumberingMethod(db(), QStringLiteral("Journal"), QLatin1String(c.meanwhile)));
        auto* number = child<QLineEdit>(w, "txtVchNo");
        // The placeholder tells the two outcomes apart: an automatic window overwrites it with 1
        // on focus, a manual one proposes nothing and leaves it.
        number->setText(QStringLiteral("typed"));
        ASSERT_TRUE(s.focus(QStringLiteral("txtVchNo")));
        EXPECT_EQ(number->text(), c.proposed);
        Screens::close(w);
    }
}

// Refusals met line by line in one journal: an unknown account, an amount with a comma in it, and
// an account already on the opposite side. A refused line adds no row, so at Save the grid holds
// just the valid debit of 10, and the voucher is refused as unbalanced too.
TEST_F(VoucherScreensTest, BadLinesAreRefusedOnTheScreen) {
    DialogScript boxes;
    auto* w = Screens::get<frmPayment>(false);
    w->setKind(QStringLiteral("Journal"));
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    // The helper insists on reaching the amount and the narration, so an unknown name must not
    // hold the focus in the account box.
    enterLine(s, "D", QStringLiteral("Nobody"), QStringLiteral("10"), QString());
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Account \"Nobody\" not found"));
    enterLine(s, "D", QStringLiteral("Rent"), QStringLiteral("1,000"), QString());
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Enter Valid Amount"));
    EXPECT_EQ(child<EditGrid>(w, "Lvw1")->Rows(), 0);
    enterLine(s, "D", QStringLiteral("Rent"), QStringLiteral("10"), QString());
    enterLine(s, "C", QStringLiteral("Rent"), QStringLiteral("10"), QString());
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Same account cannot be debited and credited in a single voucher"));
    EXPECT_EQ(boxes.shown.last().title, applicationTitle());
    child<QAbstractButton>(w, "cmdSave")->click();
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Debit & Credit Total Should be Equal"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 0);
}

// The entry row as the user meets it: boxes white while typed in and pale after, typed names and
// narrations kept as typed (nothing completes them), Enter in the narration on to Save whenever the
// totals agree, and the narrations read again when the window becomes active.
TEST_F(VoucherScreensTest, EntryRowColoursTypedTextAndTheNarrationEnter) {
    DialogScript boxes;
    db().exec(QStringLiteral("INSERT INTO StdNarration (StdNarrationID, StdNarrationName, Entry) VALUES (1, 'Rent for June', 'Payment')"));
    auto* w = Screens::get<frmPayment>(false);
    w->setKind(QStringLiteral("Payment"));
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    // The long narration box is the neutral place to go: moving there takes the focus from the box
    // under test, so one round covers the white colour and the return to the pale one. The side
    // box is checked apart, because its colour is read from the palette's Button role and not from
    // Base.
    for (const char* box : {"txtVchNo", "txtDate", "txtAmount", "cboAccountName", "cboShortNarration"}) {
        SCOPED_TRACE(box);
        ASSERT_TRUE(s.focus(QLatin1String(box)));
        EXPECT_EQ(child(w, box)->palette().color(QPalette::Base), kFieldFocusColour);
        ASSERT_TRUE(s.focus(QStringLiteral("txtLongNarration")));
        EXPECT_EQ(child(w, box)->palette().color(QPalette::Base), kFieldRestingColour);
    }
    ASSERT_TRUE(s.focus(QStringLiteral("cboDC")));
    ASSERT_TRUE(s.focus(QStringLiteral("txtLongNarration")));
    EXPECT_EQ(child(w, "cboDC")->palette().color(QPalette::Button), kFieldRestingColour);

    // With no line the totals agree: Enter in the narration goes to Save.
    ASSERT_TRUE(s.focus(QStringLiteral("cboShortNarration")));
    s.press(Qt::Key_Return);
    EXPECT_TRUE(s.waitForFocus(QStringLiteral("cmdSave"))) << focusName();

    ASSERT_TRUE(s.focus(QStringLiteral("cboDC")));
    s.press(Qt::Key_Return);
    auto* accounts = child<QComboBox>(w, "cboAccountName");
    ASSERT_TRUE(QTest::qWaitFor([&] { return focusIn(w, "cboAccountName"); }));
    accounts->lineEdit()->selectAll();
    // Real keystrokes are needed here, since a completer reacts to typing and not to text set by
    // the program. "re" is the start of the listed "Rent", so a box that completed would show more
    // than was typed.
    QTest::keyClicks(accounts->lineEdit(), QStringLiteral("re"));
    EXPECT_EQ(accounts->currentText(), QStringLiteral("re"));  // "Rent" is listed; nothing completes
    accounts->lineEdit()->selectAll();
    QTest::keyClicks(accounts->lineEdit(), QStringLiteral("rent"));
    s.press(Qt::Key_Return);
    ASSERT_TRUE(s.waitForFocus(QStringLiteral("txtAmount")));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("75"));
    s.press(Qt::Key_Return);
    auto* narration = child<QComboBox>(w, "cboShortNarration");
    ASSERT_TRUE(QTest::qWaitFor([&] { return focusIn(w, "cboShortNarration"); }));
    QTest::keyClicks(narration->lineEdit(), QStringLiteral("Rent"));
    EXPECT_EQ(narration->currentText(), QStringLiteral("Rent"));
    s.press(Qt::Key_Return);
    auto* grid = child<EditGrid>(w, "Lvw1");
    ASSERT_EQ(grid->Rows(), 1);
    // The grid keeps the lower-case "rent" as typed and not the account's own spelling. The
    // narration likewise stays "Rent", although "Rent for June" is on offer.
    EXPECT_EQ(grid->CellText(0, 2), QStringLiteral("rent"));
    EXPECT_EQ(grid->CellText(0, 5), QStringLiteral("Rent"));
    EXPECT_TRUE(s.waitForFocus(QStringLiteral("cboDC")));

    // A narration added elsewhere is offered once the window is active again.
    db().exec(QStringLiteral("INSERT INTO StdNarration (StdNarrationID, StdNarrationName, Entry) VALUES (2, 'Electricity', 'Payment')"));
    EXPECT_LT(narration->findText(QStringLiteral("Electricity")), 0);
    // A second top-level window is needed to take the activation away, because the narrations are
    // read again when the voucher window becomes active. Both changes are waited for, as the
    // window system may deliver them late.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    EXPECT_GE(narration->findText(QStringLiteral("Electricity")), 0);
}

// The bank entry's boxes: the typed date over its picker with the picker's button beside it, the two
// totals as plain sums of the leading numbers, the remarks offering the kind's narrations by name,
// and the cheque printing frame with its "P&rint" button and its empty list.
TEST_F(VoucherScreensTest, BankEntryDateTotalsRemarksAndPrintFrame) {
    DialogScript boxes;
    db().exec(QStringLiteral("INSERT INTO StdNarration (StdNarrationID, StdNarrationName, Entry) VALUES"
                             " (1, 'Transfer to supplier', 'Online Transfer'), (2, 'Advance', 'online transfer'),"
                             " (3, 'Cheque for rent', 'Cheque Issued')"));
    auto* w = Screens::get<frmBankEntry>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    EXPECT_FALSE(child(w, "dtpDate")->isVisible());
    EXPECT_TRUE(child(w, "dtpDateButton")->isVisible());
    EXPECT_EQ(child(w, "dtpDateButton")->x() > child(w, "txtDate")->x(), true);
    for (int i = 0; i < 4; ++i) {  // the small account buttons carry pictures, no captions
        auto* b = w->findChild<FaceButton*>(QStringLiteral("cmdEdit(%1)").arg(i));
        ASSERT_NE(b, nullptr) << i;
        EXPECT_TRUE(b->text().isEmpty()) << i;
        EXPECT_FALSE(b->Picture().isNull()) << i;
    }

    // The expenses count for the kinds that post them (drafts, transfers); for the others a value
    // left in the hidden expenses box is no part of the total.
    struct Sum { const char* kind; const char* amount; const char* expenses; const char* shown; };
    // Worked through: 1500 + 12.5 shows 1512.5, "150abc" counts as its leading 150, and two empty
    // boxes show 0. The pair 0.1 and 0.2 must show 0.3, although their sum in doubles is slightly
    // more. For the last two kinds the 50 is left out, so 1000 stands alone.
    const Sum sums[] = {{"Online Transfer", "1500", "12.5", "1512.5"}, {"Draft Issued", "150abc", "", "150"},
                        {"Online Transfer", "", "", "0"},            {"Online Transfer", "0.1", "0.2", "0.3"},
                        {"Cheque Issued", "1000", "50", "1000"},      {"Deposit Cash Into Bank", "1000", "50", "1000"}};
    for (const Sum& c : sums) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.amount);
        child<QComboBox>(w, "cboEntryType")->setCurrentText(QLatin1String(c.kind));
        child<QLineEdit>(w, "txtAmount")->setText(QLatin1String(c.amount));
        child<QLineEdit>(w, "txtDiscountAmount")->setText(QLatin1String(c.expenses));
        EXPECT_EQ(shownText(w, "txtPaymentAmount"), QLatin1String(c.shown));
        EXPECT_EQ(shownText(w, "txtTotalAmount"), QLatin1String(c.shown));
    }
    // Another kind taken after the figures were typed works the total out again.
    child<QComboBox>(w, "cboEntryType")->setCurrentText(QStringLiteral("Online Transfer"));
    // The last round left 1000 and 50 in the boxes, and neither is typed again: the change of kind
    // alone brings the 50 in, and the next change takes it out.
    EXPECT_EQ(shownText(w, "txtTotalAmount"), QStringLiteral("1050"));
    child<QComboBox>(w, "cboEntryType")->setCurrentText(QStringLiteral("Cheque Issued"));
    EXPECT_EQ(shownText(w, "txtTotalAmount"), QStringLiteral("1000"));

    child<QComboBox>(w, "cboEntryType")->setCurrentText(QStringLiteral("Online Transfer"));
    ASSERT_TRUE(s.focus(QStringLiteral("cboEntryType")));
    s.press(Qt::Key_Return);
    auto* remarks = child<QComboBox>(w, "cboShortNarration");
    QStringList offered;
    for (int i = 0; i < remarks->count(); ++i) offered << remarks->itemText(i);
    // Both transfer narrations appear although one is stored under the kind in small letters, so
    // the kind is matched without regard to case. They come by name and not by id, and the cheque
    // narration stays out.
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Advance"), QStringLiteral("Transfer to supplier")}));

    child<QAbstractButton>(w, "cmdPrint")->click();
    EXPECT_TRUE(child(w, "fraPrint")->isVisible());
    auto* print = child<QAbstractButton>(w, "cmdPrint1");
    EXPECT_EQ(print->text(), QStringLiteral("P&rint"));
    EXPECT_EQ(child<QComboBox>(w, "cboPrint")->count(), 0);
    const int shown = boxes.shown.size();
    print->click();  // no behaviour
    EXPECT_EQ(boxes.shown.size(), shown);
    EXPECT_TRUE(child(w, "fraPrint")->isVisible());
    shoot(w);
}

// A bank entry from typing to deletion with the day list as the link: the save must put the entry
// there, the double-click must bring it back into the boxes, and the delete must take it out
// again. The voucher id is read from the list's first column, so the last count looks for the very
// row shown.
TEST_F(VoucherScreensTest, BankEntrySavedReopenedFromTheDayListAndDeleted) {
    DialogScript boxes;
    auto* w = Screens::get<frmBankEntry>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    EXPECT_TRUE(boxes.shown.isEmpty()) << "at opening: " << boxes.texts().join(QStringLiteral(" / ")).toStdString();
    auto* kind = child<QComboBox>(w, "cboEntryType");
    kind->setCurrentText(QStringLiteral("Online Transfer"));
    // Choosing the text is not enough: Enter in the kind box moves on to the account, and the
    // frames are checked after it. A transfer shows the expenses frame and hides the cheque one.
    ASSERT_TRUE(s.focus(QStringLiteral("cboEntryType")));
    s.press(Qt::Key_Return);
    ASSERT_TRUE(s.waitForFocus(QStringLiteral("cboAccountName")));
    EXPECT_TRUE(boxes.shown.isEmpty()) << "after Enter: " << boxes.texts().join(QStringLiteral(" / ")).toStdString();
    EXPECT_TRUE(child(w, "fraExpenses")->isVisible());
    EXPECT_FALSE(child(w, "fraCheque")->isVisible());
    child<QComboBox>(w, "cboAccountName")->setCurrentText(QStringLiteral("Rent"));
    ASSERT_TRUE(s.type(QStringLiteral("txtAmount"), QStringLiteral("500")));
    s.press(Qt::Key_Return);
    ASSERT_TRUE(s.waitForFocus(QStringLiteral("txtDiscountAmount")));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("20"));
    EXPECT_EQ(child<QLineEdit>(w, "txtTotalAmount")->text(), QStringLiteral("520"));  // a plain sum
    // The remarks box takes what is typed as typed, whatever its list offers.
    auto* remark = child<QComboBox>(w, "cboShortNarration");
    // An item beginning with the same letters is added so that a completing box would have
    // something to complete "rent" to.
    remark->addItem(QStringLiteral("Rent for the month"));
    remark->lineEdit()->clear();
    QTest::keyClicks(remark->lineEdit(), QStringLiteral("rent"));
    EXPECT_EQ(remark->lineEdit()->text(), QStringLiteral("rent"));
    remark->lineEdit()->clear();
    child<QAbstractButton>(w, "cmdDelete")->click();   // nothing reopened: nothing to delete
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(QStringLiteral(" / ")).toStdString();
    shoot(w);
    child<QAbstractButton>(w, "cmdSave")->click();
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Online Trf Entry Saved"));
    auto* list = child<EditGrid>(w, "Lv1");
    // The list is filled again by the save itself. Its column 6 holds amount and expenses
    // together, 500 + 20 as "520.00", while the reopened amount box below must show the 500 alone.
    ASSERT_EQ(list->Rows(), 1);
    EXPECT_EQ(list->CellText(0, 6), QStringLiteral("520.00"));
    const qint64 id = list->CellText(0, 0).toLongLong();

    list->setRow(0);
    w->Lv1_DblClick();
    EXPECT_EQ(child<QAbstractButton>(w, "cmdSave")->text(), QStringLiteral("&Update"));
    EXPECT_EQ(child<QLineEdit>(w, "txtAmount")->text(), QStringLiteral("500"));
    child<QAbstractButton>(w, "cmdDelete")->click();
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Bank Entry Delete Sucessfully"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE VoucherID = ?"), {id}), 0);
    EXPECT_EQ(list->Rows(), 0);
    expectBooksBalanced(db());
}

// The day list is the bank's by its id: the save takes the ids of the names it saved with, an empty
// bank id lists nothing; a double-click with no row says so; a refused delete shows the description
// alone without an icon under the program's title.
TEST_F(VoucherScreensTest, BankEntryDayListByTheBankIdAndItsFailureBoxes) {
    DialogScript boxes;
    auto* w = Screens::get<frmBankEntry>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    auto* list = child<EditGrid>(w, "Lv1");
    // Row -1 means no row is selected. The double-click must answer with a box instead of trying
    // to open an entry.
    list->setRow(-1);
    w->Lv1_DblClick();
    EXPECT_EQ(boxes.lastText(), QStringLiteral("There is no row to open \r\n"));
    EXPECT_TRUE(boxes.shown.last().title.isEmpty());

    child<QComboBox>(w, "cboEntryType")->setCurrentText(QStringLiteral("Bank Expenses"));
    ASSERT_TRUE(s.focus(QStringLiteral("cboEntryType")));
    s.press(Qt::Key_Return);
    ASSERT_TRUE(s.waitForFocus(QStringLiteral("cboAccountName")));
    child<QComboBox>(w, "cboAccountName")->setCurrentText(QStringLiteral("Rent"));
    child<QLineEdit>(w, "txtAmount")->setText(QStringLiteral("75"));
    child<QAbstractButton>(w, "cmdSave")->click();
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Bank Exp. Entry Saved"));
    // No bank was picked in this test: the save has resolved the bank the window held to account
    // 100 and written its id to the box. The day list depends on that id, as the next block shows.
    EXPECT_EQ(child<QLineEdit>(w, "txtAccountID1")->text(), QStringLiteral("100"));
    ASSERT_EQ(list->Rows(), 1);

    // The id alone is cleared while the bank's name stays, so an empty list proves that the name
    // is not used. Putting 100 back brings the row back after the next Enter, so the entry itself
    // was untouched.
    child<QLineEdit>(w, "txtAccountID1")->clear();
    ASSERT_TRUE(s.focus(QStringLiteral("cboEntryType")));
    s.press(Qt::Key_Return);
    EXPECT_EQ(list->Rows(), 0);
    child<QLineEdit>(w, "txtAccountID1")->setText(QStringLiteral("100"));
    ASSERT_TRUE(s.focus(QStringLiteral("cboEntryType")));
    s.press(Qt::Key_Return);
    ASSERT_EQ(list->Rows(), 1);

    list->setRow(0);
    w->Lv1_DblClick();
    ASSERT_EQ(child<QAbstractButton>(w, "cmdSave")->text(), QStringLiteral("&Update"));
    db().exec(QStringLiteral("CREATE TRIGGER keepEntry BEFORE DELETE ON Voucher BEGIN SELECT RAISE(ABORT, 'kept by the auditor'); END"));
    child<QAbstractButton>(w, "cmdDelete")->click();
    EXPECT_TRUE(boxes.lastText().startsWith(QStringLiteral("kept by the auditor"))) << boxes.lastText().toStdString();
    EXPECT_FALSE(boxes.lastText().startsWith(QStringLiteral("Error"))) << boxes.lastText().toStdString();
    EXPECT_EQ(boxes.shown.last().icon, QMessageBox::NoIcon);
    EXPECT_EQ(boxes.shown.last().title, applicationTitle());
    EXPECT_EQ(child<QAbstractButton>(w, "cmdSave")->text(), QStringLiteral("&Update"));
    db().exec(QStringLiteral("DROP TRIGGER keepEntry"));
    expectBooksBalanced(db());
}

// Ledger lines whose Voucher row is gone: the loader lists them, then the error box shows; the
// screen stands on a new voucher with those lines, nothing to update or delete.
TEST_F(VoucherScreensTest, LinesWhoseVoucherRowIsGoneAreListedThenTheErrorBox) {
    VoucherEntry e;
    e.kind = QStringLiteral("Receipt");
    e.vchNo = 4;
    e.date = QDate(2025, 6, 3);
    e.lines = {{1, QStringLiteral("D"), QStringLiteral("Cash"), 150, QStringLiteral("fees")},
               {3, QStringLiteral("C"), QStringLiteral("OPD Fees"), 150, {}}};
    const qint64 id = saveVoucherEntry(db(), e, loggedInUser());
    // Removes the header and leaves both ledger lines behind, the state the loader has to cope
    // with.
    db().exec(QStringLiteral("DELETE FROM Voucher WHERE VoucherID = ?"), {id});
    auto* w = Screens::get<frmPayment>(false);
    // The window is set to another kind than the stored receipt, so the header text checked below
    // shows whether the failed load changed the kind.
    w->setKind(QStringLiteral("Payment"));
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    auto* grid = child<EditGrid>(w, "Lvw1");
    QList<DialogCall> shown;
    int linesWhenShown = -1;
    // A handler of its own is used because the order matters here: it counts the grid's rows at
    // the moment the box appears, and a record read afterwards could not tell whether the lines
    // were listed first. The starting value of -1 can't be mistaken for an empty grid.
    const DialogHandler before = setDialogHandler([&](const DialogCall& c) {
        shown.append(c);
        linesWhenShown = grid->Rows();
        return DialogAnswer{QMessageBox::Ok, std::nullopt};
    });
    w->LoadJournalVoucherForEdit(id);
    // The old handler goes back before the first ASSERT. The temporary one refers to locals of
    // this test, and an early return would leave it installed after they are gone.
    setDialogHandler(before);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].text, QStringLiteral("Error 3021\r No current record."));
    EXPECT_EQ(shown[0].icon, QMessageBox::Information);
    EXPECT_TRUE(shown[0].title.isEmpty());
    EXPECT_EQ(linesWhenShown, 2);
    ASSERT_EQ(grid->Rows(), 2);
    EXPECT_EQ(grid->CellText(0, 2) + '|' + grid->CellText(0, 3) + '|' + grid->CellText(0, 5), QStringLiteral("Cash|150.00|fees"));
    EXPECT_EQ(grid->CellText(1, 2) + '|' + grid->CellText(1, 4), QStringLiteral("OPD Fees|150.00"));
    EXPECT_EQ(child<QLineEdit>(w, "txtDate")->text(), QStringLiteral("03-06-2025"));
    EXPECT_EQ(child<QAbstractButton>(w, "cmdSave")->text(), QStringLiteral("&Save"));
    EXPECT_FALSE(child(w, "cmDelete")->isVisible());
    EXPECT_TRUE(child<QLineEdit>(w, "txtVoucherID")->text().isEmpty());
    EXPECT_EQ(child<QLabel>(w, "lblHeader")->text(), QStringLiteral("PAYMENT"));
    // The orphaned lines are removed so that the closing check looks at books without the damage
    // staged here.
    db().exec(QStringLiteral("DELETE FROM Ledger WHERE VoucherID = ?"), {id});
    expectBooksBalanced(db());
}

// A reopened bank entry shows its stored total in the grey total box, 0 when none is stored, and the
// sum of amount and expenses in the expenses frame's total.
TEST_F(VoucherScreensTest, AReopenedBankEntryShowsItsStoredTotal) {
    BankEntryInput in;
    in.caption = QStringLiteral("Online Transfer");
    in.date = QDate(2025, 6, 1);
    in.bankName = QStringLiteral("State Bank");
    in.partyName = QStringLiteral("Rent");
    in.amount = QStringLiteral("1000");
    in.expenses = QStringLiteral("25");
    in.narration = QStringLiteral("june rent");
    const qint64 id = saveBankEntry(db(), in, loggedInUser());
    struct Case {
        const char* set;  // what the stored row holds
        const char* amount;
        const char* expenses;
        const char* frameTotal;
        const char* greyTotal;
    };
    // The first case assigns the column to itself and so leaves the row as saved: 1000 + 25 = 1025
    // in both totals. The second alters the stored total alone, so the grey box shows 999 while
    // the frame still adds up to 1025. The third empties all three columns, which must read as 0
    // and not as blank. The changes build on each other, so the emptied row comes last.
    const Case cases[] = {
        {"TotalAmount = TotalAmount", "1000", "25", "1025", "1025"},
        {"TotalAmount = 999", "1000", "25", "1025", "999"},
        {"TotalAmount = NULL, BillSundryAmount = NULL, BasicAmount = NULL", "0", "0", "0", "0"},
    };
    auto* w = Screens::get<frmBankEntry>(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        // The assignment is put into the statement as text because a bound value can't stand for a
        // column; the id is bound as usual.
        db().exec(QStringLiteral("UPDATE Voucher SET %1 WHERE VoucherID = ?").arg(QLatin1String(c.set)), {id});
        w->LoadBankEntryForEdit(id);
        EXPECT_EQ(child<QAbstractButton>(w, "cmdSave")->text(), QStringLiteral("&Update"));
        EXPECT_EQ(shownText(w, "txtAmount"), QLatin1String(c.amount));
        EXPECT_EQ(shownText(w, "txtDiscountAmount"), QLatin1String(c.expenses));
        EXPECT_EQ(shownText(w, "txtPaymentAmount"), QLatin1String(c.frameTotal));
        EXPECT_EQ(shownText(w, "txtTotalAmount"), QLatin1String(c.greyTotal));
    }
    // The figures saved at the start are written back before the books are checked, since the last
    // case left the row without amounts.
    db().exec(QStringLiteral("UPDATE Voucher SET TotalAmount = 1025, BillSundryAmount = 25, BasicAmount = 1000 WHERE VoucherID = ?"), {id});
    expectBooksBalanced(db());
}

// A key in the kind box of a new bank entry offers the kind's narrations again: a remark typed stays,
// a narration of another kind's list goes; an entry reopened for change keeps its remark.
TEST_F(VoucherScreensTest, AKeyInTheKindBoxOfANewBankEntryRefillsTheRemarksKeepingATypedOne) {
    db().exec(QStringLiteral("INSERT INTO StdNarration (StdNarrationID, StdNarrationName, Entry) VALUES"
                             " (1, 'Transfer to supplier', 'Online Transfer'), (2, 'Cheque for rent', 'Cheque Issued')"));
    auto* w = Screens::get<frmBankEntry>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    auto* kind = child<QComboBox>(w, "cboEntryType");
    auto* remarks = child<QComboBox>(w, "cboShortNarration");
    // Reads the list afresh at each call, so the waits below can poll it while the refill is still
    // to come.
    const auto offered = [remarks] {
        QStringList items;
        for (int i = 0; i < remarks->count(); ++i) items << remarks->itemText(i);
        return items;
    };
    kind->setCurrentText(QStringLiteral("Online Transfer"));
    remarks->setCurrentText(QStringLiteral("paid by neft"));
    ASSERT_TRUE(s.focus(QStringLiteral("cboEntryType")));
    // End selects the last kind, which is already the one shown, so the key is pressed without
    // changing the kind. This separates the refill caused by a key from one caused by a new
    // choice.
    s.press(Qt::Key_End);  // the last kind, the one shown
    ASSERT_TRUE(QTest::qWaitFor([&] { return offered() == QStringList{QStringLiteral("Transfer to supplier")}; }, 2000)) << offered().join('|').toStdString();
    EXPECT_EQ(kind->currentText(), QStringLiteral("Online Transfer"));
    EXPECT_EQ(remarks->currentText(), QStringLiteral("paid by neft"));
    // The kind's own narration picked, then another kind: that list does not hold it.
    remarks->setCurrentIndex(0);
    ASSERT_EQ(remarks->currentText(), QStringLiteral("Transfer to supplier"));
    kind->setCurrentText(QStringLiteral("Cheque Issued"));
    ASSERT_TRUE(s.focus(QStringLiteral("cboEntryType")));
    s.press(Qt::Key_Home);
    // The wait is for a list other than the transfer one, because what matters is that the picked
    // narration has lost its place. The remark must then be empty, unlike the typed one above,
    // which belonged to no list and was kept.
    ASSERT_TRUE(QTest::qWaitFor([&] { return offered() != QStringList{QStringLiteral("Transfer to supplier")}; }, 2000));
    EXPECT_EQ(remarks->currentText(), QString());
    kind->setCurrentText(QStringLiteral("Online Transfer"));

    BankEntryInput in;
    in.caption = QStringLiteral("Online Transfer");
    in.date = QDate(2025, 6, 1);
    in.bankName = QStringLiteral("State Bank");
    in.partyName = QStringLiteral("Rent");
    in.amount = QStringLiteral("400");
    in.narration = QStringLiteral("june rent");
    w->LoadBankEntryForEdit(saveBankEntry(db(), in, loggedInUser()));
    ASSERT_TRUE(s.focus(QStringLiteral("cboEntryType")));
    s.press(Qt::Key_End);
    // The remark is expected to stay as it is, so there is no change to wait for. The short pause
    // lets a delayed refill run first; without it the check could pass before such a refill had
    // its chance to overwrite the remark.
    QTest::qWait(20);
    EXPECT_EQ(remarks->currentText(), QStringLiteral("june rent"));
    expectBooksBalanced(db());
}

} // namespace
