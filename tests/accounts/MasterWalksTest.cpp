// The account, narration, numbering and state masters as a user meets them: what each shows when it
// opens, its Enter order walked by keys to its save, its keys and prompts, and what is written.
#include "AccountsFixture.h"
#include "DialogScript.h"
#include "MasterLook.h"
#include "EnterWalk.h"
#include "ScreenDriver.h"
#include "WindowFit.h"

#include "accounts/AccountScreens.h"
#include "accounts/frmAccounts.h"
#include "accounts/frmAccountsGroup.h"
#include "accounts/frmBillSundry.h"
#include "accounts/frmStateList.h"
#include "accounts/frmStdNarration.h"
#include "accounts/frmVoucherNumbering.h"
#include "accounts/States.h"
#include "accounts/StdNarrations.h"
#include "ui/EditGrid.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPalette>
#include <QTreeWidget>

using namespace vantrel;

namespace {

// Drives real windows through their named controls, then compares what the controls show with what
// the database holds. Screens::get supplies a window, ScreenDriver moves the focus and sends keys,
// and DialogScript collects the message boxes and supplies scripted answers, so tests that expect
// a box create it before the click that raises it. The results are read back with SQL through
// text() and count(). Rows that a window must list are saved before that window is fetched. Tests
// that depend on the focus first assert that the driver's window is active.
class MasterWalksTest : public AccountsFixture, protected MasterLook {
protected:
    // Reads hidden columns too, so the positions match the column numbers used elsewhere: the
    // state list's hidden StateID is entry 0.
    static QStringList headers(QTreeWidget* list) {
        QStringList out;
        for (int i = 0; i < list->columnCount(); ++i) out << list->headerItem()->text(i);
        return out;
    }
    // Gives the cells of one column in the rows' present order, so after a sort the first entry is
    // the topmost row.
    static QStringList column(QTreeWidget* list, int c) {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i) out << list->topLevelItem(i)->text(c);
        return out;
    }
};

// The windows stay open side by side through this test. What is pinned is the state before any
// record is chosen: which choice is preset, what is disabled or out of view, and the exact order
// of the lists.
TEST_F(MasterWalksTest, EachMasterOpensWithItsCaptionsListsAndDefaults) {
    auto* account = Screens::get<frmAccounts>(false);
    EXPECT_EQ(account->windowTitle(), QStringLiteral("Create Account"));
    EXPECT_EQ(shownText(account, "lblHeader"), QStringLiteral("ACCOUNT ENTRY FORM"));
    EXPECT_EQ(items(child<QComboBox>(account, "cboDC")), (QStringList{QStringLiteral("D"), QStringLiteral("C")}));
    EXPECT_EQ(shownText(account, "cboDC"), QStringLiteral("D"));
    auto* groups = child<QComboBox>(account, "cboAccountsGroupName");
    QStringList sorted = items(groups);
    // The expected order is made from the list's own entries, sorted without regard to letter
    // case, so no group names have to be spelt out here.
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(items(groups), sorted);
    EXPECT_EQ(groups->currentIndex(), 0);
    // The entry boxes sit in this frame and stay disabled until an account is started;
    // StartNewAccount, used in the tests below, leaves it enabled.
    EXPECT_FALSE(child(account, "fraCreateAccount")->isEnabled());
    EXPECT_EQ(child<QAbstractButton>(account, "cmdAdd")->text(), QStringLiteral("&Add"));

    auto* narration = Screens::get<frmStdNarration>(false);
    EXPECT_EQ(narration->windowTitle(), QStringLiteral("Standard Narration"));
    EXPECT_EQ(shownText(narration, "lblHeader"), QStringLiteral("STANDARD NARRATION"));
    auto* kinds = child<QComboBox>(narration, "cboEntry");
    EXPECT_FALSE(kinds->isEditable());
    // The comparison covers the order as well as the texts. Since the list is not editable, a
    // typed letter selects an entry: the walk below types D and gets "Deposit Cash Into Bank", the
    // one kind that begins with it.
    EXPECT_EQ(items(kinds), (QStringList{"Payment", "Receipt", "Journal", "Contra", "Sale", "Purchase", "Sale Return",
                                         "Purchase Return", "Sale Challan", "Purchase Challan", "Cheque Issued",
                                         "Cheque / Draft / RTGS Received", "Deposit Cash Into Bank", "Withdraw Cash From Bank",
                                         "Bank Expenses", "Online Transfer", "Job Process Issue", "Finished Goods Receive",
                                         "Job Process Transfer"}));
    EXPECT_EQ(kinds->currentText(), QStringLiteral("Payment"));
    auto* grid = child<EditGrid>(narration, "LV1");
    EXPECT_EQ(grid->Cols(), 3);
    EXPECT_EQ(child<QAbstractButton>(narration, "cmdSave")->text(), QStringLiteral("&Save"));
    EXPECT_TRUE(child(narration, "cmdDelete")->isEnabled());
    EXPECT_NE(child(narration, "txtSearch"), nullptr);
    EXPECT_NE(child(narration, "txtSearch1"), nullptr);

    auto* numbering = Screens::get<frmVoucherNumbering>(false);
    ScreenDriver active(numbering);  // the list takes the focus by Tab: still no type is chosen
    ASSERT_TRUE(active.active());
    child(numbering, "lstVoucherType")->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(numbering->windowTitle(), QStringLiteral("VOUCHER NUMBERING"));
    auto* types = child<QListWidget>(numbering, "lstVoucherType");
    QStringList typeNames;
    for (int i = 0; i < types->count(); ++i) typeNames << types->item(i)->text();
    // The positions matter to other tests, which choose Receipt by its row number, 13, counted
    // from 0.
    EXPECT_EQ(typeNames, (QStringList{"Purchase", "Sale", "PurchaseReturn", "SaleReturn", "SaleChallan", "PurchaseChallan",
                                      "Sale Return Challan", "Sale Order", "Stock Issue", "Purchase Order", "Stock Receive",
                                      "Purchase Return Challan", "Payment", "Receipt", "Journal", "Contra", "DebitNote",
                                      "CreditNote", "Call Recorder", "POS"}));
    // A Qt item view without a current item can make its first one current when it takes the
    // focus. Here that would choose Purchase, so -1 shows that merely tabbing into the list
    // chooses nothing.
    EXPECT_EQ(types->currentRow(), -1);
    auto* methods = child<QComboBox>(numbering, "cboVoucherNumbering");
    EXPECT_EQ(items(methods), (QStringList{"Automatic", "Manual", "Not Required", "Daily", "TypeWise", "Continuous", "Daily Continuous"}));
    // With no type chosen there is no method to show or change: the method list is disabled and
    // the box for the stored method is empty.
    EXPECT_FALSE(methods->isEnabled());
    EXPECT_TRUE(shownText(numbering, "txtVoucherNumbering").isEmpty());

    // Saved before the window is fetched, so that the list has a row to show and the heading
    // counts 1. The empty HeldRow stands for no record being changed, which makes this an
    // addition.
    saveState(db(), HeldRow(), QStringLiteral("Punjab"), QStringLiteral("O"), QStringLiteral("03"));
    auto* states = Screens::get<frmStateList>(false);
    EXPECT_EQ(states->windowTitle(), QStringLiteral("STATE LIST"));
    EXPECT_EQ(shownText(states, "lblHeader"), QStringLiteral("LIST OF STATES (1)"));
    auto* list = child<QTreeWidget>(states, "Lvw1");
    EXPECT_EQ(headers(list), (QStringList{"StateID", "S.N", "State Name", "State Type", "State Code"}));
    EXPECT_TRUE(list->isColumnHidden(0));
    // The table stores the letter O; the list spells it out, while the entry box further down
    // offers the bare letters O and W.
    EXPECT_EQ(column(list, 3), QStringList{QStringLiteral("Out Of State")});
    // isVisibleTo asks whether the panel would be seen if its window were shown. Plain isVisible
    // is false for any control of a window that is not shown, so it would prove nothing about the
    // panel itself.
    EXPECT_FALSE(child(states, "fraState")->isVisibleTo(states));
    EXPECT_EQ(items(child<QComboBox>(states, "cboStateType")), (QStringList{"O", "W"}));
    EXPECT_EQ(shownText(states, "cboStateType"), QStringLiteral("O"));
    EXPECT_EQ(shownText(states, "lblState"), QStringLiteral("MODIFY STATE NAME : "));
    EXPECT_EQ(child<QAbstractButton>(states, "cmdUpdate")->text(), QStringLiteral("&Update"));
}

// Typed as a user types, from the first box to the save button, Enter pressed there.
TEST_F(MasterWalksTest, EachMasterIsWalkedByKeysToItsSave) {
    // A row holds a label, the window, the button that opens the entry boxes (null for the
    // narrations, whose boxes are ready at once), the boxes in Enter order with the text typed
    // into them, the button that saves, and the message expected after it.
    const std::vector<ScreenWalk> walks = {
        {"account master", [] { return Screens::get<frmAccounts>(false); }, "cmdAdd",
         {{"txtAccountName", "Mehta Traders"}, {"cboAccountsGroupName", "CUSTOMERS"}, {"txtOPBal", "1000.505"}, {"cboDC", "C"},
          {"txtAddress", "12 MG Road"}, {"txtCity", "Pune"}, {"txtPhone", "9822012345"}},
         "cmdAdd", "New Account has been Added"},
        {"standard narration", [] { return Screens::get<frmStdNarration>(false); }, nullptr,
         {{"txtStdNarrationName", "Cash deposited by hand"}, {"cboEntry", "D"}},
         "cmdSave", "Std. Narration has been Added"},
        {"state list", [] { return Screens::get<frmStateList>(false); }, "cmdAdd",
         {{"txtStateName", "Punjab"}, {"cboStateType", "W"}, {"txtStateCode", "03"}},
         "cmdUpdate", "State Update Scuessfully"},
    };
    expectEachWalkSaves(walks);

    // The typed 1000.505 is stored as 1000.51, half a paisa going up, and OpBal1 holds the same
    // amount with a sign: the credit side C makes it -1000.51. Joining with || gives NULL if any
    // part is NULL, so a single column left unset fails the whole comparison.
    EXPECT_EQ(text(QStringLiteral("SELECT AccountsGroupName || '/' || OpBal || '/' || DC || '/' || OpBal1 || '/' || city || '/' || phone"
                                  " FROM Account WHERE AccountName = 'Mehta Traders'")),
              QStringLiteral("CUSTOMERS/1000.51/C/-1000.51/Pune/9822012345"));
    // The single typed D has become the full name of the kind, and the first narration takes key
    // 1.
    EXPECT_EQ(text(QStringLiteral("SELECT StdNarrationID || '/' || Entry FROM StdNarration WHERE StdNarrationName = 'Cash deposited by hand'")),
              QStringLiteral("1/Deposit Cash Into Bank"));
    // The state type is stored as its letter, and the code as typed, with its leading zero: 03,
    // not 3.
    EXPECT_EQ(text(QStringLiteral("SELECT StateID || '/' || StateType || '/' || StateCode FROM State WHERE StateName = 'Punjab'")),
              QStringLiteral("1/W/03"));
}

// The reset after a save empties the five boxes only: the group, the side and the key stay.
TEST_F(MasterWalksTest, AccountMasterResetKeepsGroupSideAndKey) {
    DialogScript boxes;
    auto* w = Screens::get<frmAccounts>(false);
    ScreenDriver d(w);
    ASSERT_TRUE(d.active());
    w->StartNewAccount();
    ASSERT_TRUE(d.type(QStringLiteral("txtAccountName"), QStringLiteral("Lab Supplies")));
    child<QComboBox>(w, "cboAccountsGroupName")->setCurrentText(QStringLiteral("CUSTOMERS"));
    child<QComboBox>(w, "cboDC")->setCurrentText(QStringLiteral("C"));
    ASSERT_TRUE(d.type(QStringLiteral("txtOPBal"), QStringLiteral("2.345")));
    d.press(Qt::Key_Tab);  // leaving the amount rounds it to paise
    EXPECT_EQ(shownText(w, "txtOPBal"), QStringLiteral("2.35"));
    child<QAbstractButton>(w, "cmdAdd")->click();
    ASSERT_EQ(boxes.lastText(), QStringLiteral("New Account has been Added"));
    for (const char* box : {"txtAccountName", "txtOPBal", "txtAddress", "txtCity", "txtPhone"}) EXPECT_TRUE(shownText(w, box).isEmpty()) << box;
    EXPECT_EQ(shownText(w, "cboAccountsGroupName"), QStringLiteral("CUSTOMERS"));
    EXPECT_EQ(shownText(w, "cboDC"), QStringLiteral("C"));
    // The key box now holds the identifier given to the new row, although the name it belongs to
    // has been emptied from the screen.
    EXPECT_EQ(shownText(w, "txtAccountID"), text(QStringLiteral("SELECT AccountID FROM Account WHERE AccountName = 'Lab Supplies'")));
    // The frame stays enabled, so another account can be typed straight after a save without
    // starting one again.
    EXPECT_TRUE(child(w, "fraCreateAccount")->isEnabled());
}

// The tag tells the group master who opened it. Another caller's tag, BANKENTRY, is carried by a
// box of the same name when the bank entry opens the narrations.
TEST_F(MasterWalksTest, F3InTheGroupListOpensTheGroupMasterWithItsTag) {
    registerAccountScreens();
    auto* w = Screens::get<frmAccounts>(false);
    ScreenDriver d(w);
    ASSERT_TRUE(d.active());
    w->StartNewAccount();
    ASSERT_TRUE(d.focus(QStringLiteral("cboAccountsGroupName")));
    d.press(Qt::Key_F3);
    // find looks for a window that is already there and gives null otherwise, so the test fails if
    // F3 opened nothing; get would supply the window itself and hide that.
    auto* groups = Screens::find<frmAccountsGroup>();
    ASSERT_NE(groups, nullptr);
    EXPECT_EQ(shownText(groups, "txtEntryFocus"), QStringLiteral("Account"));
}

// The account master, the groups and the narrations open in the middle of the client area, the other
// charges at a third of it, the numbering and the state list at its top-left corner.
TEST_F(MasterWalksTest, MastersOpenWhereTheirWindowsBelong) {
    DialogScript boxes;  // a main window made without the package file reports its missing picture
    Desk desk;
    // The free room is worked out from the viewport, the part of the area in which the windows are
    // placed, not from the outer size of the area.
    const QSize client = desk.area()->viewport()->size();
    struct Case {
        const char* name;
        std::function<QWidget*()> open;
        int part;  // the share of the free room left of and above the window; 0 for none
    } cases[] = {{"frmAccounts", [] { return Screens::get<frmAccounts>(); }, 2},
                 {"frmAccountsGroup", [] { return Screens::get<frmAccountsGroup>(); }, 2},
                 {"frmStdNarration", [] { return Screens::get<frmStdNarration>(); }, 2},
                 {"frmBillSundry", [] { return Screens::get<frmBillSundry>(); }, 3},
                 {"frmVoucherNumbering", [] { return Screens::get<frmVoucherNumbering>(); }, 0},
                 {"frmStateList", [] { return Screens::get<frmStateList>(); }, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* w = c.open();
        // Lets pending layout and move events run first, so that the frame's size and position are
        // final when they are read below.
        QCoreApplication::processEvents();
        auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        ASSERT_NE(frame, nullptr);
        const QSize room = client - frame->size();
        // For a free room of 600 by 300, part 2 expects (300, 150) and part 3 expects (200, 100).
        // Part 0 means the top-left corner and must be tested before the division.
        EXPECT_EQ(frame->pos(), c.part ? QPoint(room.width() / c.part, room.height() / c.part) : QPoint(0, 0));
        EXPECT_EQ(desk.faults(w), QStringList());
        // Closed before the next case, so that a window is not placed while the previous one is
        // still open.
        Screens::close(w);
    }
}

// A pick makes the next save rewrite the picked row, and that save lets go of the record, so the
// save after it adds a new row. If the window kept hold of the key, the second text would
// overwrite the first.
TEST_F(MasterWalksTest, NarrationPickedThenSavedTwiceRewritesThenAdds) {
    DialogScript boxes;
    const qint64 id = saveNarration(db(), HeldRow(), QStringLiteral("Rent paid"), QStringLiteral("Payment"));
    auto* w = Screens::get<frmStdNarration>(false);
    ScreenDriver d(w);
    ASSERT_TRUE(d.active());
    auto* grid = child<EditGrid>(w, "LV1");
    // The double-click signal carries no position, so the current cell has to be set first; the
    // window takes the record from there.
    grid->RowColSet(0, 1);
    emit grid->DblClick();
    EXPECT_EQ(child<QAbstractButton>(w, "cmdSave")->text(), QStringLiteral("&Update"));
    // Typing adds to the text that the pick loaded: "Rent paid" becomes "Rent paid by cheque", as
    // the rows compared at the end show.
    ASSERT_TRUE(d.type(QStringLiteral("txtStdNarrationName"), QStringLiteral(" by cheque")));
    child<QAbstractButton>(w, "cmdSave")->click();
    // A rewrite reports the same words as an addition, so the message cannot tell the two apart;
    // the button's caption and the stored rows do.
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Std. Narration has been Added"));
    EXPECT_EQ(child<QAbstractButton>(w, "cmdSave")->text(), QStringLiteral("&Save"));
    EXPECT_TRUE(shownText(w, "txtStdNarrationName").isEmpty());
    ASSERT_TRUE(d.type(QStringLiteral("txtStdNarrationName"), QStringLiteral("Rent paid in cash")));
    child<QAbstractButton>(w, "cmdSave")->click();
    // The inner SELECT puts the rows in key order before they are joined, since group_concat by
    // itself promises no order. With a first key of 1 the text is "1:Rent paid by cheque|2:Rent
    // paid in cash".
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(StdNarrationID || ':' || StdNarrationName, '|') FROM"
                                  " (SELECT * FROM StdNarration ORDER BY StdNarrationID)")),
              QStringLiteral("%1:Rent paid by cheque|%2:Rent paid in cash").arg(id).arg(id + 1));
}

// OK with a type chosen but no method picked after Change would store an empty method and still
// report success: nothing is stored and nothing is said.
TEST_F(MasterWalksTest, NumberingOkWithoutAMethodStoresNothing) {
    DialogScript boxes;
    auto* w = Screens::get<frmVoucherNumbering>(false);
    child<QListWidget>(w, "lstVoucherType")->setCurrentRow(13);  // Receipt
    EXPECT_EQ(shownText(w, "txtVoucherNumbering"), QStringLiteral("Automatic"));
    child<QAbstractButton>(w, "cmdOK")->click();
    // Neither a success message nor a refusal may appear, so the whole record of boxes is checked
    // rather than just the last text.
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_EQ(text(QStringLiteral("SELECT Receipt FROM VoucherNumbering")), QStringLiteral("Automatic"));
    // Change copies the stored method into the list of methods, so an OK from here on has a method
    // to store.
    child<QAbstractButton>(w, "cmdChange")->click();
    EXPECT_EQ(shownText(w, "cboVoucherNumbering"), QStringLiteral("Automatic"));
    child<QComboBox>(w, "cboVoucherNumbering")->setCurrentText(QStringLiteral("Daily"));
    child<QAbstractButton>(w, "cmdOK")->click();
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Voucher Numbering Changes Sucessfully"));
    // VoucherNumbering has a column for a voucher type, here Receipt, so the query names the type
    // as a column and needs no WHERE.
    EXPECT_EQ(text(QStringLiteral("SELECT Receipt FROM VoucherNumbering")), QStringLiteral("Daily"));
    EXPECT_EQ(shownText(w, "txtVoucherNumbering"), QStringLiteral("Automatic"));  // shown again once the list is used
}

// Each entry box of the state panel prompts on the focus and is white only while it has it.
TEST_F(MasterWalksTest, StatePanelPromptsAndColoursFollowTheFocus) {
    auto* w = Screens::get<frmStateList>(false);
    ScreenDriver d(w);
    ASSERT_TRUE(d.active());
    // The panel is out of view when the window opens, and a hidden box cannot take the focus, so
    // Add comes first.
    child<QAbstractButton>(w, "cmdAdd")->click();
    const QColor white(255, 255, 255), pale(237, 243, 243);
    const struct {
        const char* box;
        const char* prompt;
    } cases[] = {{"txtStateName", "Enter State Name"},
                 {"cboStateType", "O - Out of State   W - Within State"},
                 {"txtStateCode", "Enter State Code"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        ASSERT_TRUE(d.focus(QLatin1String(c.box)));
        EXPECT_EQ(shownText(w, "lblCaption"), QLatin1String(c.prompt));
        // The three boxes are checked after each move of the focus, which also catches a box that
        // stays white after the focus has left it.
        for (const auto& other : cases) {
            const QWidget* box = child(w, other.box);
            // This compares pointers, not texts. It works because both loops walk the same array,
            // so the focused box's case meets its own pointer again. Base is the palette role that
            // paints the background of entry boxes.
            EXPECT_EQ(box->palette().color(QPalette::Base), other.box == c.box ? white : pale) << other.box;
        }
    }
}

// The search text grows letter by letter and narrows the list at once, while sorting is done by
// clicking the header.
TEST_F(MasterWalksTest, StateListKeysSearchAndHeadersSort) {
    // Four named states and seven zones make 11 rows, enough for the serial numbers 10 and 11 that
    // the text sort below relies on.
    for (const char* name : {"Punjab", "Puducherry", "Kerala", "Uttar Pradesh"}) saveState(db(), HeldRow(), QLatin1String(name), "W", "09");
    for (int i = 0; i < 7; ++i) saveState(db(), HeldRow(), QStringLiteral("Zone %1").arg(i), QStringLiteral("O"), QString());
    auto* w = Screens::get<frmStateList>(false);
    ScreenDriver d(w);
    ASSERT_TRUE(d.active());
    auto* list = child<QTreeWidget>(w, "Lvw1");
    ASSERT_TRUE(d.focus(QStringLiteral("Lvw1")));
    // Typed characters other than letters are swallowed: they neither search nor move along the list.
    list->setCurrentItem(list->topLevelItem(0));
    QTest::keyClicks(list, QStringLiteral("1 ."));
    EXPECT_EQ(list->currentItem(), list->topLevelItem(0));
    EXPECT_TRUE(shownText(w, "txtSearch1").isEmpty());
    // The rows build on each other: u is added to the p already typed. "p" also finds Uttar
    // Pradesh, so a match need not stand at the start of the name and letter case does not count.
    // Backspace empties the whole search rather than taking off one letter, which brings back the
    // 11 rows.
    struct Key {
        QString typed;
        Qt::Key key;
        const char* search;
        int rows;
    } keys[] = {{QStringLiteral("p"), Qt::Key_P, "p", 3},  // Punjab, Puducherry, Uttar Pradesh
                {QStringLiteral("u"), Qt::Key_U, "pu", 2},
                {QString(), Qt::Key_Backspace, "", 11}};
    for (const Key& k : keys) {
        SCOPED_TRACE(k.search);
        // An empty text marks a key that types nothing, such as Backspace; letters are sent as
        // text and their key field is not used.
        if (k.typed.isEmpty()) d.press(k.key);
        else QTest::keyClicks(list, k.typed);
        EXPECT_EQ(shownText(w, "txtSearch1"), QLatin1String(k.search));
        EXPECT_EQ(list->topLevelItemCount(), k.rows);
    }
    EXPECT_EQ(shownText(w, "lblHeader"), QStringLiteral("LIST OF STATES (11)"));

    // A first click sorts ascending, a second one descending; serial numbers sort as texts.
    QHeaderView* header = list->header();
    // The header paints and takes clicks in its viewport, so the click goes there, at a point just
    // inside the wanted section.
    const auto clickHeader = [&](int section) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(section) + 5, 5));
    };
    clickHeader(2);
    EXPECT_EQ(column(list, 2).first(), QStringLiteral("Kerala"));
    clickHeader(2);
    EXPECT_EQ(column(list, 2).first(), QStringLiteral("Zone 6"));
    clickHeader(1);
    // A newly clicked column starts ascending again. Compared as texts, 10 and 11 come before 2.
    EXPECT_EQ(column(list, 1).mid(0, 3), (QStringList{"1", "10", "11"}));

    // Esc in the list closes the window, as from every other control.
    ASSERT_TRUE(d.focus(QStringLiteral("Lvw1")));
    d.press(Qt::Key_Escape);
    // Closing may finish only as events run, so the test waits for it. The lookup comes first
    // because w must not be touched once the window is gone; the second half covers a window that
    // is hidden but kept.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Screens::find<frmStateList>() || !w->isVisible(); }));
}

// The account holds the state by its name, not by its key, so deleting the state neither is
// refused nor empties the name on the account.
TEST_F(MasterWalksTest, StateDeletedByNameOnAnAccountLeavesTheAccountItsName) {
    DialogScript boxes;
    const qint64 id = saveState(db(), HeldRow(), QStringLiteral("Maharashtra"), QStringLiteral("W"), QStringLiteral("27"));
    db().exec(QStringLiteral("UPDATE Account SET State = 'Maharashtra' WHERE AccountID = 1"));
    auto* w = Screens::get<frmStateList>(false);
    auto* list = child<QTreeWidget>(w, "Lvw1");
    list->setCurrentItem(list->topLevelItem(0));
    // The double-click loads the state for editing. It is emitted directly, so the current row is
    // set by hand just before it.
    emit list->itemDoubleClicked(list->topLevelItem(0), 0);
    // Lined up before the click, because the question is raised and answered while the click is
    // still being handled.
    boxes.answer(QMessageBox::No);
    child<QAbstractButton>(w, "cmdDelete")->click();
    EXPECT_FALSE(child(w, "cmdDelete")->isEnabled());  // a No disables it for good
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM State WHERE StateID = ?"), {id}), 1);
    Screens::close(w);

    // Delete stays disabled after the No, so a new window is fetched; w and list must both be
    // taken again, since the old pointers belong to the closed one.
    w = Screens::get<frmStateList>(false);
    list = child<QTreeWidget>(w, "Lvw1");
    list->setCurrentItem(list->topLevelItem(0));
    emit list->itemDoubleClicked(list->topLevelItem(0), 0);
    child<QAbstractButton>(w, "cmdDelete")->click();
    EXPECT_EQ(boxes.lastText(), QStringLiteral("State Delete Scuessfully"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM State")), 0);
    EXPECT_EQ(text(QStringLiteral("SELECT State FROM Account WHERE AccountID = 1")), QStringLiteral("Maharashtra"));
    EXPECT_EQ(list->topLevelItemCount(), 0);
}

} // namespace
