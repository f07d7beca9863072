// The account lists of the entry windows are filled with keyed rows: a pick is the entry's key, so an
// older file's twins ("Ravi Kumar" twice) are each taken as themselves; a refill keeps the desk's entry
// by its key under its name now and never chooses one for the desk; after "choose the account again"
// the lists are read again and offer the row under its new name; the account master opened from the
// window's own New buttons and F3 refreshes the list it was opened for.
#include "AccountsFixture.h"
#include "Books.h"
#include "DialogScript.h"
#include "ScreenDriver.h"

#include "accounts/AccountMaster.h"
#include "accounts/BankEntry.h"
#include "accounts/QuickEntry.h"
#include "accounts/frmAccounts.h"
#include "accounts/frmBankEntry.h"
#include "accounts/frmPayment.h"
#include "accounts/frmQuickPayment.h"
#include "common/LoginUser.h"
#include "common/MasterRefresh.h"
#include "common/Screens.h"
#include "ui/EditGrid.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <functional>

using namespace vantrel;

namespace {

class KeyedAccountListsTest : public AccountScreensFixture {
protected:
    // An older build's file: a second "State Bank" and two "Ravi Kumar" written as it left them.
    static constexpr qint64 kBankTwin = 101, kRavi = 700, kRaviTwin = 701, kAarti = 702;

    void SetUp() override {
        AccountScreensFixture::SetUp();
        account(kBankTwin, QStringLiteral("State Bank"), 12, 0, QStringLiteral("D"), 0);
        account(kRavi, QStringLiteral("Ravi Kumar"), 16, 0, QStringLiteral("D"), 0);
        account(kRaviTwin, QStringLiteral("Ravi Kumar"), 16, 0, QStringLiteral("D"), 0);
        account(kAarti, QStringLiteral("Aarti Stores"), 16, 0, QStringLiteral("D"), 0);
    }
    qint64 onAccount(qint64 voucher, qint64 account) {
        return count(QStringLiteral("SELECT COUNT(*) FROM Ledger WHERE VoucherID = ? AND AccountID = ?"), {voucher, account});
    }
    qint64 lastVoucher() { return count(QStringLiteral("SELECT MAX(VoucherID) FROM Voucher")); }
    qint64 savedBankPayment() {
        BankEntryInput in;
        in.caption = QStringLiteral("Online Transfer");
        in.date = QDate(2025, 6, 2);
        in.bankName = QStringLiteral("State Bank");
        in.bank = {100, QStringLiteral("State Bank")};
        in.partyName = QStringLiteral("Ravi Kumar");
        in.party = {kRavi, QStringLiteral("Ravi Kumar")};
        in.amount = QStringLiteral("500");
        return saveBankEntry(db(), in, loggedInUser());
    }
    // Another desk: renames an account, or deletes it.
    void renameElsewhere(qint64 id, const QString& name) {
        Database deskB = Database::open(db().path(), QStringLiteral("k"));
        const std::optional<AccountRow> a = loadAccount(deskB, id);
        ASSERT_TRUE(a);
        updateAccount(deskB, a->held, {name, {a->groupId, a->groupName}, {}, a->dc, {}, {}, {}});
    }
    void deleteElsewhere(qint64 id) {
        Database deskB = Database::open(db().path(), QStringLiteral("k"));
        deskB.exec(QStringLiteral("DELETE FROM Account WHERE AccountID = ?"), {id});
    }
    static void pick(QComboBox* list, qint64 id) {
        const int at = list->findData(QVariant::fromValue(id));
        ASSERT_GE(at, 0) << id;
        list->setCurrentIndex(at);
        Q_EMIT list->activated(at);
    }
};

// A reopened bank payment moved to an older file's second bank and second party of one name posts to
// the twins picked, each by its key; either twin picked again from the lists posts to it.
TEST_F(KeyedAccountListsTest, TheBankEntryPostsToTheTwinPickedFromEachList) {
    DialogScript boxes;
    auto* w = Screens::get<frmBankEntry>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    auto* bank = w->findChild<QComboBox*>(QStringLiteral("cboAccountName1"));
    auto* party = w->findChild<QComboBox*>(QStringLiteral("cboAccountName"));
    const struct {
        const char* label;
        qint64 bank, party;
    } cases[] = {{"both twins", kBankTwin, kRaviTwin}, {"the first bank, the party twin", 100, kRaviTwin}, {"back to the first ones", 100, kRavi}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const qint64 entry = savedBankPayment();
        w->LoadBankEntryForEdit(entry);
        ASSERT_EQ(party->currentData().toLongLong(), kRavi);
        pick(bank, c.bank);
        pick(party, c.party);
        ASSERT_TRUE(s.focus(QStringLiteral("txtAmount")));
        w->cmdSave_Click();
        EXPECT_EQ(boxes.lastText(), QStringLiteral("Online Trf Entry Saved"));
        EXPECT_EQ(onAccount(entry, c.bank), 1);
        EXPECT_EQ(onAccount(entry, c.party), 1);
        EXPECT_EQ(onAccount(entry, c.bank == 100 ? kBankTwin : 100) + onAccount(entry, c.party == kRavi ? kRaviTwin : kRavi), 0);
    }
    expectBooksBalanced(db());
}

// A voucher line's account typed as two accounts of an older file are spelt is no pick of the first: the line is refused in words and nothing is taken.
TEST_F(KeyedAccountListsTest, ALineAccountTypedAsTwoAccountsAreSpeltIsRefusedInWords) {
    DialogScript boxes;
    auto* w = Screens::get<frmPayment>(false);
    w->findChild<QLabel*>(QStringLiteral("lblHeader"))->setText(QStringLiteral("Journal"));
    w->cboLoadAccount();
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    auto* account = w->findChild<QComboBox*>(QStringLiteral("cboAccountName"));
    auto* lines = w->findChild<EditGrid*>(QStringLiteral("Lvw1"));
    ASSERT_GE(account->findData(QVariant::fromValue(kRaviTwin)), 0);
    ASSERT_TRUE(s.type(QStringLiteral("cboAccountName"), QStringLiteral("Ravi Kumar")));
    ASSERT_TRUE(s.focus(QStringLiteral("txtAmount")));
    ASSERT_EQ(account->currentText(), QStringLiteral("Ravi Kumar"));
    w->findChild<QLineEdit*>(QStringLiteral("txtAmount"))->setText(QStringLiteral("500"));
    w->Add();
    EXPECT_EQ(boxes.lastText(), QStringLiteral("\"Ravi Kumar\" matches 2 accounts; type the name as it is spelt"));
    EXPECT_EQ(lines->Rows(), 0);
}

// Enter in the kind box reads the party list again: the party picked stays picked under its name now
// (renamed, re-cased, renamed beside a new namesake), and one deleted leaves nothing chosen, so the
// save asks for a party rather than debit the list's first.
TEST_F(KeyedAccountListsTest, EnterInTheKindBoxNeverChoosesAPartyForTheDesk) {
    enum Change { Renamed, Recased, RenamedBesideANamesake, Deleted };
    const struct {
        const char* label;
        Change change;
        const char* name;   // the party picked, made for the case
        const char* shown;  // after Enter in the kind box
        const char* said;
    } cases[] = {
        {"renamed", Renamed, "Mohan Lal", "Mohan Lal & Sons", "Online Trf Entry Saved"},
        {"re-cased", Recased, "Gita Rao", "GITA RAO", "Online Trf Entry Saved"},
        {"renamed beside a new namesake", RenamedBesideANamesake, "Kiran Das", "Kiran Das (Old)", "Online Trf Entry Saved"},
        {"deleted", Deleted, "Uma Shah", "", "Fill Up Party Name"},
    };
    qint64 id = 720;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString name = QLatin1String(c.name);
        account(++id, name, 16, 0, QStringLiteral("D"), 0);
        DialogScript boxes;
        auto* w = new frmBankEntry;
        ScreenDriver s(w);
        ASSERT_TRUE(s.active());
        auto* kind = w->findChild<QComboBox*>(QStringLiteral("cboEntryType"));
        auto* party = w->findChild<QComboBox*>(QStringLiteral("cboAccountName"));
        kind->setCurrentText(QStringLiteral("Online Transfer"));
        ASSERT_TRUE(s.focus(QStringLiteral("cboEntryType")));
        s.press(Qt::Key_Return);
        // The list's first is Aarti; the desk picks Ravi's twin, then the case's party, and goes back to the kind.
        ASSERT_EQ(party->currentData().toLongLong(), kAarti);
        pick(party, kRaviTwin);
        pick(party, id);
        switch (c.change) {
        case Renamed: renameElsewhere(id, QLatin1String(c.shown)); break;
        case Recased: renameElsewhere(id, name.toUpper()); break;
        case RenamedBesideANamesake:
            renameElsewhere(id, QLatin1String(c.shown));
            addAccount(db(), {name, {0, QStringLiteral("CUSTOMERS")}, {}, QStringLiteral("D"), {}, {}, {}});
            break;
        case Deleted: deleteElsewhere(id); break;
        }
        ASSERT_TRUE(s.focus(QStringLiteral("cboEntryType")));
        s.press(Qt::Key_Return);
        EXPECT_EQ(party->currentText(), QLatin1String(c.shown));
        EXPECT_EQ(party->currentIndex() >= 0 ? party->currentData().toLongLong() : 0, c.change == Deleted ? 0 : id);
        const qint64 before = lastVoucher();
        s.type(QStringLiteral("txtAmount"), QStringLiteral("120"));
        w->cmdSave_Click();
        EXPECT_EQ(boxes.lastText(), QLatin1String(c.said));
        if (c.change == Deleted) EXPECT_EQ(lastVoucher(), before);
        else EXPECT_EQ(onAccount(lastVoucher(), id), 1);
        w->close();
        delete w;
    }
    expectBooksBalanced(db());
}

// A pick another desk renamed or deleted before the save is refused in words; the bank and party
// lists are then read again: a renamed account is offered, and kept, under its new name, so the next
// save posts to it; a deleted one leaves nothing chosen and the save asks.
TEST_F(KeyedAccountListsTest, AfterChooseAgainTheListsOfferTheRowUnderItsNewName) {
    const QString refused = QStringLiteral("The account \"%1\" was deleted or renamed at another desk. Nothing was saved: choose the account again.");
    const struct {
        const char* label;
        const char* box;
        qint64 id, group;
        const char* name;
        const char* renamed;  // null: deleted
        const char* asked;    // the next save's words, when it does not save
    } cases[] = {
        {"the party renamed", "cboAccountName", 730, 16, "Mohan Lal", "Mohan Lal (Pune)", nullptr},
        {"the bank renamed", "cboAccountName1", 731, 12, "Axis Bank", "Axis Bank (Old)", nullptr},
        {"the party deleted", "cboAccountName", 732, 16, "Gita Rao", nullptr, "Fill Up Party Name"},
        {"the bank deleted", "cboAccountName1", 733, 12, "Canara Bank", nullptr, "Select Bank Name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        account(c.id, QLatin1String(c.name), c.group, 0, QStringLiteral("D"), 0);
        const qint64 entry = savedBankPayment();
        DialogScript boxes;
        auto* w = new frmBankEntry;
        ScreenDriver s(w);
        ASSERT_TRUE(s.active());
        auto* box = w->findChild<QComboBox*>(QLatin1String(c.box));
        w->LoadBankEntryForEdit(entry);
        pick(box, c.id);
        if (c.renamed) renameElsewhere(c.id, QLatin1String(c.renamed));
        else deleteElsewhere(c.id);
        w->cmdSave_Click();
        EXPECT_EQ(boxes.lastText(), refused.arg(QLatin1String(c.name)));
        EXPECT_EQ(onAccount(entry, 100) + onAccount(entry, kRavi), 2);
        // Read again: the renamed row under its new name, by its key; nothing where it went.
        EXPECT_EQ(box->currentText(), c.renamed ? QLatin1String(c.renamed) : QString());
        w->cmdSave_Click();
        if (c.renamed) {
            EXPECT_EQ(boxes.lastText(), QStringLiteral("Online Trf Entry Saved"));
            EXPECT_EQ(onAccount(entry, c.id), 1);
        } else {
            EXPECT_EQ(boxes.lastText(), QLatin1String(c.asked));
            EXPECT_EQ(onAccount(entry, 100) + onAccount(entry, kRavi), 2);
        }
        w->close();
        delete w;
    }
    expectBooksBalanced(db());
}

// A reopened quick receipt moved to an older file's second payment mode of one name posts to it; the
// mode renamed at another desk before the save is refused, and the list read again offers it under its
// new name, which the next save takes.
TEST_F(KeyedAccountListsTest, AReopenedQuickReceiptTakesThePaymentModeByItsKey) {
    for (const qint64 id : {750, 751}) account(id, QStringLiteral("Front Till"), 11, 0, QStringLiteral("D"), 0);
    const auto receipt = [this](int number) {
        QuickEntryInput q;
        q.kind = QuickReceiptKind;
        q.date = QDate(2025, 6, 3);
        q.vchNo = QString::number(number);
        q.cashName = QStringLiteral("Cash");
        q.partyName = QStringLiteral("Aarti Stores");
        q.amount = QStringLiteral("250");
        return saveQuickEntry(db(), q, loggedInUser());
    };
    const qint64 moved = receipt(1), refused = receipt(2);
    DialogScript boxes;
    auto* w = Screens::get<frmQuickPayment>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    auto* mode = w->findChild<QComboBox*>(QStringLiteral("cboAccountName1"));

    w->LoadQuickPaymentForEdit(moved);
    ASSERT_EQ(mode->currentData().toLongLong(), 1);
    pick(mode, 751);
    w->cmdSave_Click();
    EXPECT_TRUE(boxes.texts().contains(QStringLiteral("Quick Receipt Entry Saved")));
    EXPECT_EQ(onAccount(moved, 751), 1);
    EXPECT_EQ(onAccount(moved, 750) + onAccount(moved, 1), 0);
    // The day list after the save is the twin's own, by its key: never "matches 2 accounts".
    auto* day = w->findChild<EditGrid*>(QStringLiteral("Lv1"));
    ASSERT_TRUE(day);
    ASSERT_EQ(day->Rows(), 1);
    EXPECT_EQ(day->CellText(0, 0).toLongLong(), moved);
    for (const QString& t : boxes.texts()) EXPECT_FALSE(t.contains(QStringLiteral("matches"))) << t.toStdString();

    w->LoadQuickPaymentForEdit(refused);
    pick(mode, 750);
    renameElsewhere(750, QStringLiteral("Front Till (Old)"));
    w->cmdSave_Click();
    EXPECT_EQ(boxes.lastText(),
              QStringLiteral("The account \"Front Till\" was deleted or renamed at another desk. Nothing was saved: choose the account again."));
    EXPECT_EQ(onAccount(refused, 1), 1);
    EXPECT_EQ(mode->currentText(), QStringLiteral("Front Till (Old)"));
    boxes.shown.clear();
    w->cmdSave_Click();
    EXPECT_TRUE(boxes.texts().contains(QStringLiteral("Quick Receipt Entry Saved")));
    EXPECT_EQ(onAccount(refused, 750), 1);
    expectBooksBalanced(db());
}

// The account master opened from the bank entry's and the quick entry's own New buttons and F3 keys
// refreshes the list it was opened for, which shows the account added.
TEST_F(KeyedAccountListsTest, AnAccountAddedFromTheWindowsOwnNewButtonsIsOffered) {
    auto* bankEntry = new frmBankEntry;
    auto* quick = Screens::get<frmQuickPayment>(false);
    const struct {
        const char* tag;
        QWidget* window;
        const char* list;
        qint64 group;
    } cases[] = {
        {"BANKENTRYBANK", bankEntry, "cboAccountName1", 12},
        {"BANKENTRYACCOUNT", bankEntry, "cboAccountName", 16},
        {"QUICKENTRYCASH", quick, "cboAccountName1", 11},
        {"QUICKENTRYBROKER", quick, "cboBrokerName", 50},
    };
    bankEntry->findChild<QComboBox*>(QStringLiteral("cboEntryType"))->setCurrentText(QStringLiteral("Online Transfer"));
    bankEntry->LoadAllAccount();
    qint64 id = 900;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        EXPECT_TRUE(frmAccounts::tagTable().contains(QLatin1String(c.tag)));
        const QString name = QStringLiteral("New %1").arg(QLatin1String(c.tag));
        account(++id, name, c.group, 0, QStringLiteral("D"), 0);
        auto* list = c.window->findChild<QComboBox*>(QLatin1String(c.list));
        ASSERT_LT(list->findText(name), 0);
        EXPECT_EQ(MasterRefresh::notify(QLatin1String(c.tag), {name, QVariant::fromValue(id)}), 1);
        EXPECT_EQ(list->currentText(), name);
    }
    delete bankEntry;
}

} // namespace
