// "Ravi Kumar" is renamed "Ravi Kumar (Delhi)" and a new "Ravi Kumar" is made. An entry saved earlier
// to him and reopened still shows "Ravi Kumar": saved as it shows, it stays his; the desk picking
// "Ravi Kumar" from the list moves it to the new account, in every document that resolves its boxes
// so (a bank entry, quick receipts and payments, the voucher screen's line). A pick is the id picked:
// the document's copied name never outranks it.
#include "AccountsFixture.h"
#include "Books.h"
#include "DialogScript.h"
#include "ScreenDriver.h"

#include "accounts/AccountMaster.h"
#include "accounts/BankEntry.h"
#include "accounts/QuickEntry.h"
#include "accounts/VoucherEntry.h"
#include "accounts/frmBankEntry.h"
#include "common/LoginUser.h"
#include "common/Screens.h"

#include <QComboBox>
#include <QLineEdit>

#include <utility>
#include <vector>

using namespace vantrel;

namespace {

class PickedAccountTest : public AccountScreensFixture {
protected:
    static constexpr qint64 kRavi = 700;
    qint64 namesake = 0;

    void SetUp() override {
        AccountScreensFixture::SetUp();
        account(kRavi, QStringLiteral("Ravi Kumar"), 16, 0, QStringLiteral("D"), 0);
    }
    // Another desk renames Ravi and makes a new account of his old name.
    void renameAndAddNamesake() {
        const std::optional<AccountRow> ravi = loadAccount(db(), kRavi);
        ASSERT_TRUE(ravi);
        updateAccount(db(), ravi->held, {QStringLiteral("Ravi Kumar (Delhi)"), {0, QStringLiteral("CUSTOMERS")}, {}, QStringLiteral("D"), {}, {}, {}});
        namesake = addAccount(db(), {QStringLiteral("Ravi Kumar"), {0, QStringLiteral("CUSTOMERS")}, {}, QStringLiteral("D"), {}, {}, {}});
        ASSERT_NE(namesake, kRavi);
    }
    qint64 onAccount(qint64 voucher, qint64 account) {
        return count(QStringLiteral("SELECT COUNT(*) FROM Ledger WHERE VoucherID = ? AND AccountID = ?"), {voucher, account});
    }
    qint64 savedBankPayment() {
        BankEntryInput in;
        in.caption = QStringLiteral("Online Transfer");
        in.date = QDate(2025, 6, 2);
        in.bankName = QStringLiteral("State Bank");
        in.partyName = QStringLiteral("Ravi Kumar");
        in.amount = QStringLiteral("500");
        return saveBankEntry(db(), in, loggedInUser());
    }
};

TEST_F(PickedAccountTest, AReopenedEntryPostsToTheAccountPickedNotToItsCopiedName) {
    const LoginUser desk = loggedInUser();
    // Each document twice: one saved again as it shows, one given the namesake picked.
    const qint64 banks[2] = {savedBankPayment(), savedBankPayment()};
    std::vector<std::pair<qint64, qint64>> quick;  // kept, picked
    int n = 0;
    for (const QString& kind : {QuickReceiptKind, QuickPaymentKind}) {
        qint64 made[2] = {};
        for (qint64& id : made) {
            QuickEntryInput q;
            q.kind = kind;
            q.date = QDate(2025, 6, 3);
            q.vchNo = QString::number(++n);
            q.cashName = QStringLiteral("Cash");
            q.partyName = QStringLiteral("Ravi Kumar");
            q.amount = QStringLiteral("250");
            id = saveQuickEntry(db(), q, desk);
        }
        quick.emplace_back(made[0], made[1]);
    }
    VoucherEntry v;
    v.kind = QStringLiteral("Payment");
    v.vchNo = 1;
    v.date = QDate(2025, 6, 4);
    v.lines = {{kRavi, QStringLiteral("D"), QStringLiteral("Ravi Kumar"), 300, {}}, {1, QStringLiteral("C"), QStringLiteral("Cash"), 300, {}}};
    const qint64 voucher = saveVoucherEntry(db(), v, desk);
    renameAndAddNamesake();

    // The bank payment: saved as it shows, it stays Ravi's; the namesake picked, it is his.
    for (const qint64 entry : banks) {
        BankEntryInput again = *loadBankEntry(db(), entry);
        ASSERT_EQ(again.partyName, QStringLiteral("Ravi Kumar"));
        ASSERT_EQ(again.party.id, kRavi);
        if (entry == banks[1]) again.party = {namesake, QStringLiteral("Ravi Kumar")};
        saveBankEntry(db(), again, desk, again.held);
    }
    EXPECT_EQ(onAccount(banks[0], kRavi), 1);
    EXPECT_EQ(onAccount(banks[1], namesake), 1);
    EXPECT_EQ(onAccount(banks[1], kRavi), 0);
    EXPECT_EQ(loadBankEntry(db(), banks[1])->party.id, namesake);

    // Quick receipts and payments alike.
    for (const auto& [kept, picked] : quick) {
        for (const qint64 entry : {kept, picked}) {
            QuickEntryInput q = *loadQuickEntry(db(), entry);
            ASSERT_EQ(q.partyName, QStringLiteral("Ravi Kumar"));
            ASSERT_EQ(q.party.id, kRavi);
            if (entry == picked) q.party = {namesake, QStringLiteral("Ravi Kumar")};
            saveQuickEntry(db(), q, desk, q.held);
        }
        EXPECT_EQ(onAccount(kept, kRavi), 1);
        EXPECT_EQ(onAccount(picked, namesake), 1);
        EXPECT_EQ(onAccount(picked, kRavi), 0);
    }

    // The voucher screen's line: the account its box holds, while the box shows its name or the
    // name the voucher saved it under; a name typed without a pick still means the document's own.
    const QString ravi = QStringLiteral("Ravi Kumar");
    EXPECT_EQ(resolveAccountOf(db(), ravi, {kRavi, {}}, voucher).id, kRavi);
    EXPECT_EQ(resolveAccountOf(db(), ravi, {namesake, {}}, voucher).id, namesake);
    EXPECT_EQ(resolveAccountOf(db(), ravi, {namesake, ravi}, voucher).id, namesake);
    EXPECT_EQ(resolveAccountOf(db(), ravi, {}, voucher).id, kRavi);
    EXPECT_EQ(resolveAccountOf(db(), QStringLiteral("Ravi Kumar (Delhi)"), {namesake, {}}, voucher).id, kRavi);
    EXPECT_EQ(resolveAccountOf(db(), QStringLiteral("Ravi Kumar (Delhi)"), {namesake, ravi}, voucher).id, kRavi);
    // A box that held a line's account and was then typed over with the name of another line of the
    // document: that line's account, picked or not (the pick is of a name the box no longer shows).
    EXPECT_EQ(resolveAccountOf(db(), QStringLiteral("Cash"), {kRavi, {}}, voucher).id, 1);
    EXPECT_EQ(resolveAccountOf(db(), QStringLiteral("Cash"), {namesake, ravi}, voucher).id, 1);
    expectBooksBalanced(db());
}

// On the bank entry screen: the reopened entry shows its own account by its id, under its name now, and
// passing through the party box keeps it; picking "Ravi Kumar" from the list takes the new one, which
// the save posts to while the box shows the same name. Picked, and renamed at another desk before the
// save, he is refused in words naming him: the list is read again and shows him under his new name, and
// nothing is posted, to him or to the entry's own account.
TEST_F(PickedAccountTest, TheBankEntryScreenTakesThePickAndKeepsAPassThrough) {
    const qint64 passed = savedBankPayment(), picked = savedBankPayment(), renamed = savedBankPayment();
    renameAndAddNamesake();
    DialogScript boxes;
    auto* w = Screens::get<frmBankEntry>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    auto* party = w->findChild<QComboBox*>(QStringLiteral("cboAccountName"));
    auto* partyId = w->findChild<QLineEdit*>(QStringLiteral("txtAccountID"));

    const auto pickRavi = [party] {
        const int at = party->findText(QStringLiteral("Ravi Kumar"));
        party->setCurrentIndex(at);
        Q_EMIT party->activated(at);
    };
    w->LoadBankEntryForEdit(passed);
    ASSERT_EQ(party->currentText(), QStringLiteral("Ravi Kumar (Delhi)"));
    ASSERT_TRUE(s.focus(QStringLiteral("cboAccountName")));
    ASSERT_TRUE(s.focus(QStringLiteral("txtAmount")));
    EXPECT_EQ(partyId->text().toLongLong(), kRavi);
    w->cmdSave_Click();
    EXPECT_EQ(onAccount(passed, kRavi), 1);

    w->LoadBankEntryForEdit(picked);
    ASSERT_EQ(party->currentText(), QStringLiteral("Ravi Kumar (Delhi)"));
    ASSERT_TRUE(s.focus(QStringLiteral("cboAccountName")));
    pickRavi();
    ASSERT_TRUE(s.focus(QStringLiteral("txtAmount")));
    EXPECT_EQ(partyId->text().toLongLong(), namesake);
    EXPECT_EQ(party->currentText(), QStringLiteral("Ravi Kumar"));
    w->cmdSave_Click();
    EXPECT_EQ(onAccount(picked, namesake), 1);
    EXPECT_EQ(onAccount(picked, kRavi), 0);
    EXPECT_EQ(boxes.texts(), (QStringList{QStringLiteral("Online Trf Entry Saved"), QStringLiteral("Online Trf Entry Saved")}));

    w->LoadBankEntryForEdit(renamed);
    ASSERT_TRUE(s.focus(QStringLiteral("cboAccountName")));
    pickRavi();
    ASSERT_TRUE(s.focus(QStringLiteral("txtAmount")));
    Database deskB = Database::open(db().path(), QStringLiteral("k"));
    updateAccount(deskB, heldRow(deskB, kAccountRows, namesake),
                  {QStringLiteral("Ravi Kumar (Pune)"), {0, QStringLiteral("CUSTOMERS")}, {}, QStringLiteral("D"), {}, {}, {}});
    deskB.close();
    w->cmdSave_Click();
    EXPECT_EQ(boxes.lastText(),
              QStringLiteral("The account \"Ravi Kumar\" was deleted or renamed at another desk. Nothing was saved: choose the account again."));
    EXPECT_EQ(party->currentText(), QStringLiteral("Ravi Kumar (Pune)"));
    EXPECT_EQ(party->currentData().toLongLong(), namesake);
    EXPECT_EQ(onAccount(renamed, kRavi), 1);
    EXPECT_EQ(onAccount(renamed, namesake), 0);
    expectBooksBalanced(db());
}

} // namespace
