// The account masters where a user meets more than one desk or more than one screen: the caller's
// list refreshed on closing by its exact tag, a changed record that another desk removed, a delete
// that finds nothing, and what the lists and hidden boxes hold.
#include "AccountsFixture.h"
#include "DialogScript.h"
#include "MasterLook.h"
#include "ScreenDriver.h"

#include "accounts/AccountGroups.h"
#include "accounts/AccountMaster.h"
#include "accounts/BillSundries.h"
#include "accounts/StdNarrations.h"
#include "accounts/frmAccounts.h"
#include "accounts/frmAccountsGroup.h"
#include "accounts/frmBankEntry.h"
#include "accounts/frmBillSundry.h"
#include "accounts/frmStdNarration.h"
#include "accounts/frmVoucherNumbering.h"
#include "ui/EditGrid.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include <functional>

using namespace vantrel;

namespace master_depths {

class MasterDepthsTest : public AccountsFixture, protected MasterLook {
protected:
    // The grid row whose hidden first column holds `id`, -1 for none.
    static int gridRow(EditGrid* grid, qint64 id) {
        for (int r = 0; r < grid->Rows(); ++r)
            if (static_cast<qint64>(grid->CellText(r, 0).toDouble()) == id) return r;
        return -1;
    }
    static void pick(EditGrid* grid, qint64 id) {
        const int row = gridRow(grid, id);
        ASSERT_GE(row, 0) << id;
        grid->RowColSet(row, 1);
        emit grid->DblClick();
    }
    // The screen with the record picked from its grid by a double-click.
    template <class Screen>
    static std::function<QWidget*()> pickedIn(const char* grid, qint64 id) {
        return [grid, id] {
            auto* w = Screens::get<Screen>(false);
            pick(child<EditGrid>(w, grid), id);
            return static_cast<QWidget*>(w);
        };
    }
    static AccountEntry accountEntry(const QString& name, const QString& group, const QString& opBal, const QString& dc) {
        AccountEntry e;
        e.name = name;
        e.group = {0, group};
        e.opBal = opBal;
        e.dc = dc;
        return e;
    }
    static GroupEntry groupEntry(const QString& name, const QString& parent, bool annexure, const QString& tag) {
        GroupEntry e;
        e.name = name;
        e.underGroup = {0, parent};
        e.annexure = annexure;
        e.tag = tag;
        return e;
    }
    static BillSundryEntry sundry(const QString& name) {
        BillSundryEntry e;
        e.name = name;
        e.account.name = QStringLiteral("Discount");
        return e;
    }
};

// Closing the account master refreshes the list that listens under exactly its tag: a tag that
// differs in letter case or by a blank names another list.
TEST_F(MasterDepthsTest, ClosingRefreshesOnlyTheListOfTheExactTag) {
    QObject opener;
    int exact = 0, small = 0, blank = 0;
    MasterRefresh::listen(QStringLiteral("PATIENTCARD"), &opener, [&] { ++exact; });
    MasterRefresh::listen(QStringLiteral("PatientCard"), &opener, [&] { ++small; });
    MasterRefresh::listen(QStringLiteral("PATIENTCARD "), &opener, [&] { ++blank; });
    auto* w = Screens::get<frmAccounts>(false);
    w->setEntryFocus(QStringLiteral("PATIENTCARD"));
    w->close();
    EXPECT_EQ(exact, 1);
    EXPECT_EQ(small, 0);
    EXPECT_EQ(blank, 0);
}

// F3 in the bank entry's remarks opens the narrations at the entry's kind; the narration saved
// there is offered in the remarks once the narrations close.
TEST_F(MasterDepthsTest, NarrationsClosedRefillTheBankEntrysRemarks) {
    DialogScript boxes;
    auto* bank = Screens::get<frmBankEntry>(false);
    ScreenDriver s(bank);
    ASSERT_TRUE(s.active());
    child<QComboBox>(bank, "cboEntryType")->setCurrentText(QStringLiteral("Cheque Issued"));
    ASSERT_TRUE(s.focus(QStringLiteral("cboShortNarration")));
    s.press(Qt::Key_F3);
    auto* narrations = Screens::find<frmStdNarration>();
    ASSERT_NE(narrations, nullptr);
    EXPECT_EQ(child<QComboBox>(narrations, "cboEntry")->currentText(), QStringLiteral("Cheque Issued"));
    EXPECT_EQ(child<QLineEdit>(narrations, "txtEntryFocus")->text(), QStringLiteral("BANKENTRY"));
    child<QLineEdit>(narrations, "txtStdNarrationName")->setText(QStringLiteral("Cheque to Mehta Agencies"));
    child<QAbstractButton>(narrations, "cmdSave")->click();
    ASSERT_EQ(boxes.lastText(), QStringLiteral("Std. Narration has been Added"));
    auto* remarks = child<QComboBox>(bank, "cboShortNarration");
    ASSERT_FALSE(items(remarks).contains(QStringLiteral("Cheque to Mehta Agencies")));
    narrations->close();
    EXPECT_EQ(items(remarks), QStringList{QStringLiteral("Cheque to Mehta Agencies")});
}

// A record opened for a change and removed at another desk meanwhile is not written again under its
// key when the change is saved: the save is refused in words and nothing is written.
TEST_F(MasterDepthsTest, AChangedRecordGoneMeanwhileIsNotWrittenAgain) {
    const AccountEntry account = accountEntry(QStringLiteral("Lab Supplies"), QStringLiteral("CUSTOMERS"), QStringLiteral("150"), QStringLiteral("C"));
    const qint64 narration = saveNarration(db(), HeldRow(), QStringLiteral("Rent"), QStringLiteral("Payment"));
    const qint64 charge = saveBillSundry(db(), HeldRow(), sundry(QStringLiteral("Packing")));
    const qint64 accountId = addAccount(db(), account);
    const qint64 group = addGroup(db(), groupEntry(QStringLiteral("Lab Deposits"), QStringLiteral("Current Assets"), true, QStringLiteral("Y")));
    struct Case {
        const char* what;
        const char* table;
        const char* key;
        qint64 id;
        std::function<void(const HeldRow&)> save;
    };
    const Case cases[] = {
        {"narration", "StdNarration", "StdNarrationID", narration,
         [&](const HeldRow& r) { saveNarration(db(), r, QStringLiteral("Rent paid"), QStringLiteral("Payment")); }},
        {"bill sundry", "BillSundry", "BillSundryID", charge, [&](const HeldRow& r) { saveBillSundry(db(), r, sundry(QStringLiteral("Cash Discount"))); }},
        {"account", "Account", "AccountID", accountId, [&](const HeldRow& r) { updateAccount(db(), r, account); }},
        {"group", "AccountsGroup", "AccountsGroupID", group,
         [&](const HeldRow& r) { updateGroup(db(), r, groupEntry(QStringLiteral("Lab Deposits 2"), QStringLiteral("Current Assets"), true, {})); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString table = QLatin1String(c.table), key = QLatin1String(c.key);
        const HeldRow loaded = heldRow(db(), {table, key, QStringLiteral("record")}, c.id);
        db().exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, key), {c.id});
        EXPECT_TRUE(refusal([&] { c.save(loaded); }).contains(QStringLiteral("deleted or changed at another desk")));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(table, key), {c.id}), 0);
    }
}

// Deleting a record that another desk removed meanwhile deletes nothing and says nothing more than
// what comes before the delete (the access word, the question).
TEST_F(MasterDepthsTest, ADeleteThatFindsNothingSaysNothing) {
    const qint64 accountId = addAccount(db(), accountEntry(QStringLiteral("Gone Traders"), QStringLiteral("CUSTOMERS"), {}, QStringLiteral("D")));
    const qint64 groupId = addGroup(db(), groupEntry(QStringLiteral("Gone Group"), QStringLiteral("Current Assets"), false, {}));
    const qint64 narrationId = saveNarration(db(), HeldRow(), QStringLiteral("Gone narration"), QStringLiteral("Payment"));
    const qint64 sundryId = saveBillSundry(db(), HeldRow(), sundry(QStringLiteral("Gone charge")));
    struct Case {
        const char* what;
        std::function<QWidget*()> load;  // the record in the boxes, ready for Delete
        const char* table;
        const char* key;
        qint64 id;
        QStringList said;
    };
    const Case cases[] = {
        {"account",
         [&] {
             auto* w = Screens::get<frmAccounts>(false);
             w->LoadAccountForEdit(accountId);
             return w;
         },
         "Account", "AccountID", accountId, {}},
        {"group", pickedIn<frmAccountsGroup>("L1", groupId), "AccountsGroup", "AccountsGroupID", groupId,
         {QStringLiteral("Enter Password : ") + groupDeleteWord()}},
        {"narration", pickedIn<frmStdNarration>("LV1", narrationId), "StdNarration", "StdNarrationID", narrationId,
         {QStringLiteral("Are You Sure To Delete Std Narration")}},
        {"bill sundry", pickedIn<frmBillSundry>("LV1", sundryId), "BillSundry", "BillSundryID", sundryId,
         {QStringLiteral("Are You Sure To Delete Bill Sundry")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget* w = c.load();
        ASSERT_TRUE(child(w, "cmdDelete")->isEnabled());
        db().exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(QLatin1String(c.table), QLatin1String(c.key)), {c.id});
        DialogScript boxes;
        if (c.table == QLatin1String("AccountsGroup")) boxes.type(groupDeleteWord());
        child<QAbstractButton>(w, "cmdDelete")->click();
        EXPECT_EQ(boxes.texts(), c.said);
        Screens::close(w);
    }
}

// The other charges' list shows each row's type as stored (a message-template row has none), and
// the never-shown frame holds the costing, kept at "N.A." and written so.
TEST_F(MasterDepthsTest, OtherChargesListTheirStoredTypeAndKeepTheirHiddenFrame) {
    DialogScript boxes;
    db().exec(QStringLiteral("INSERT INTO BillSundry (BillSundryID, BillSundryName, OM1, ON2) VALUES (5, 'OPD Entry', 'Dear {Party Name}', 1)"));
    BillSundryEntry plus = sundry(QStringLiteral("Service Charge"));
    const qint64 plusId = saveBillSundry(db(), HeldRow(), plus);
    auto* w = Screens::get<frmBillSundry>(false);
    auto* grid = child<EditGrid>(w, "LV1");
    ASSERT_GE(gridRow(grid, 5), 0);
    EXPECT_EQ(grid->CellText(gridRow(grid, 5), 3), QString());
    EXPECT_EQ(grid->CellText(gridRow(grid, plusId), 3), QStringLiteral("+"));

    auto* costing = child<QComboBox>(w, "cboCosting");
    ASSERT_NE(costing, nullptr);
    EXPECT_EQ(items(costing), (QStringList{QStringLiteral("N.A."), QStringLiteral("Our Cost"), QStringLiteral("Party Cost")}));
    EXPECT_EQ(costing->currentText(), QStringLiteral("N.A."));
    auto* inclusive = child<QComboBox>(w, "cboIE");
    ASSERT_NE(inclusive, nullptr);
    EXPECT_EQ(items(inclusive), (QStringList{QStringLiteral("Inclusive"), QStringLiteral("Exclusive")}));
    w->show();
    for (const char* hidden : {"cboCosting", "cboIE", "txtBillSundryType", "txtSymbol", "txtBillSundryID", "txtEntryFocus"})
        EXPECT_FALSE(child(w, hidden) && child(w, hidden)->isVisible()) << hidden;

    child<QAbstractButton>(w, "cmdNew")->click();
    child<QLineEdit>(w, "txtBillSundryName")->setText(QStringLiteral("Packing"));
    child<QComboBox>(w, "cboAccountName")->setCurrentText(QStringLiteral("Discount"));
    child<QAbstractButton>(w, "cmdNew")->click();
    ASSERT_EQ(boxes.lastText(), QStringLiteral("New BillSundry has been Added."));
    EXPECT_EQ(text(QStringLiteral("SELECT OT1 FROM BillSundry WHERE BillSundryName = 'Packing'")), QStringLiteral("N.A."));
}

// The numbering window shows the stored method again whenever its type list takes the focus or a key
// is let go in it, so a method stored by OK shows once the list is used again.
TEST_F(MasterDepthsTest, NumberingShowsTheStoredMethodWhenTheListIsUsedAgain) {
    DialogScript boxes;
    auto* w = Screens::get<frmVoucherNumbering>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    auto* types = child<QListWidget>(w, "lstVoucherType");
    ASSERT_TRUE(s.focus(QStringLiteral("lstVoucherType")));
    types->setCurrentRow(13);  // Receipt
    EXPECT_EQ(shownText(w, "txtVoucherNumbering"), QStringLiteral("Automatic"));
    child<QAbstractButton>(w, "cmdChange")->click();
    child<QComboBox>(w, "cboVoucherNumbering")->setCurrentText(QStringLiteral("Daily"));
    child<QAbstractButton>(w, "cmdOK")->click();
    ASSERT_EQ(boxes.lastText(), QStringLiteral("Voucher Numbering Changes Sucessfully"));
    EXPECT_EQ(shownText(w, "txtVoucherNumbering"), QStringLiteral("Automatic"));  // OK does not refresh it
    ASSERT_TRUE(s.focus(QStringLiteral("cmdOK")));
    ASSERT_TRUE(s.focus(QStringLiteral("lstVoucherType")));
    EXPECT_EQ(shownText(w, "txtVoucherNumbering"), QStringLiteral("Daily"));
    db().exec(QStringLiteral("UPDATE VoucherNumbering SET Receipt = 'Manual'"));
    s.press(Qt::Key_Shift);  // a key let go in the list, the row unchanged
    EXPECT_EQ(types->currentRow(), 13);
    EXPECT_EQ(shownText(w, "txtVoucherNumbering"), QStringLiteral("Manual"));
}

// Of accounts that share a name by the rule, a lookup by name for editing loads the one spelt as
// given; a save leaves the saved group's identifier in the hidden group box.
TEST_F(MasterDepthsTest, AccountMasterLoadsTheLastOfANameAndKeepsTheSavedGroup) {
    DialogScript boxes;
    account(600, QStringLiteral("Mehta"), 16, 0, QStringLiteral("D"), 0);
    account(601, QStringLiteral("MEHTA"), 17, 0, QStringLiteral("D"), 0);
    auto* w = Screens::get<frmAccounts>(false);
    w->LoadAccountForEditByName(QStringLiteral("MEHTA"));
    EXPECT_EQ(shownText(w, "txtAccountID"), QStringLiteral("601"));
    EXPECT_EQ(shownText(w, "cboAccountsGroupName"), text(QStringLiteral("SELECT AccountsGroupName FROM AccountsGroup WHERE AccountsGroupID = 17")));

    w->StartNewAccount();
    child<QLineEdit>(w, "txtAccountName")->setText(QStringLiteral("Lab Supplies"));
    child<QComboBox>(w, "cboAccountsGroupName")->setCurrentText(QStringLiteral("CUSTOMERS"));
    child<QAbstractButton>(w, "cmdAdd")->click();
    ASSERT_EQ(boxes.lastText(), QStringLiteral("New Account has been Added"));
    EXPECT_EQ(shownText(w, "txtAccountsGroupID"),
              text(QStringLiteral("SELECT AccountsGroupID FROM AccountsGroup WHERE AccountsGroupName = 'CUSTOMERS'")));
}

} // namespace master_depths
