// The voucher window of the real platform while another desk works on the same company file (a
// connection of its own): an entry open for change that the other desk deleted, its id then taken by
// a new entry, is neither updated nor deleted; a line typed to an account that the other desk deleted
// meanwhile, its id then taken by a new account, is not posted. Each is refused in words, and nothing
// is written.
#include "OnScreenFixture.h"
#include "StoredRows.h"

#include "accounts/AccountMaster.h"
#include "accounts/VoucherEntry.h"
#include "accounts/frmPayment.h"

#include <QComboBox>
#include <QLineEdit>

using namespace vantrel;

namespace {

class KeyedHeldEntryTest : public OnScreenFixture {
protected:
    void SetUp() override {
        OnScreenFixture::SetUp();
        deskB = Database::open(db().path(), QStringLiteral("k"));
    }
    void TearDown() override {
        deskB.close();
        OnScreenFixture::TearDown();
    }
    static LoginUser desk() { return {QStringLiteral("admin"), QStringLiteral("1"), SuperUserPosition}; }

    // Every voucher and ledger row, for "nothing was written".
    QString books() { return storedRows(db(), {"Voucher", "Ledger"}); }
    static VoucherEntry payment(qint64 party, const QString& name, double amount) {
        VoucherEntry e;
        e.kind = QStringLiteral("Payment");
        e.vchNo = 40;
        e.date = thisMonths(5);
        e.lines = {{party, QStringLiteral("D"), name, amount, {}}, {1, QStringLiteral("C"), QStringLiteral("Cash"), amount, {}}};
        return e;
    }

    Database deskB;
};

TEST_F(KeyedHeldEntryTest, AnEntryWhoseIdAnotherDeskGaveToANewOneIsNeitherUpdatedNorDeleted) {
    ASSERT_REAL_PLATFORM();
    const qint64 id = saveVoucherEntry(db(), payment(debtor, QStringLiteral("Ravi Traders"), 750), desk());
    auto* w = Screens::get<frmPayment>(false);
    w->LoadJournalVoucherForEdit(id);
    RealWindow win(w);
    ASSERT_TRUE(win.active());
    // The other desk deletes it and saves a payment of 500 to the wallet, which takes its id.
    deskB.exec(QStringLiteral("DELETE FROM Ledger WHERE VoucherID = ?"), {id});
    deskB.exec(QStringLiteral("DELETE FROM Voucher WHERE VoucherID = ?"), {id});
    ASSERT_EQ(saveVoucherEntry(deskB, payment(wallet, QStringLiteral("Wallet Pay"), 500), desk()), id);
    const QString before = books();

    const QString refused = QStringLiteral("This entry was deleted or changed at another desk after it was opened here. Nothing was %1: open it again.");
    pressAndAnswerBoxes(win, w, Qt::Key_U, Qt::AltModifier, {refused.arg(QStringLiteral("saved"))}, {Qt::Key_Return});
    EXPECT_EQ(books(), before);
    // The entry stays on the screen as it was opened.
    EXPECT_EQ(child<QAbstractButton>(w, "cmdSave")->text(), QStringLiteral("&Update"));
    pressAndAnswerBoxes(win, w, Qt::Key_D, Qt::AltModifier, {QStringLiteral("Are You To Delete Entry"), refused.arg(QStringLiteral("deleted"))},
                        {Qt::Key_Y, Qt::Key_Return});
    EXPECT_EQ(books(), before);
    EXPECT_EQ(text(QStringLiteral("SELECT GROUP_CONCAT(AccountName || ':' || Amount1, '|') FROM Ledger WHERE VoucherID = ?"), {id}),
              QStringLiteral("Wallet Pay:500.0|Cash:-500.0"));
    expectBooksBalanced(db());
}

TEST_F(KeyedHeldEntryTest, ALineToAnAccountAnotherDeskReplacedIsNotPosted) {
    ASSERT_REAL_PLATFORM();
    const qint64 supplier = db().nextNumber(QStringLiteral("Account"), QStringLiteral("AccountID"));
    account(supplier, QStringLiteral("Old Supplier"), 17, 0, QStringLiteral("C"), 0);
    auto* w = Screens::get<frmPayment>(false);
    w->setKind(QStringLiteral("Payment"));
    RealWindow win(w);
    ASSERT_TRUE(win.active());
    child(w, "txtDate")->setFocus(Qt::MouseFocusReason);
    const QByteArray date = QStringLiteral("5-%1").arg(QDate::currentDate().month()).toLatin1();
    {
        BoxesByKeys unexpected;
        // The supplier's line, then the cash line as the window proposes it.
        ASSERT_EQ(walkEnterRows(win, w,
                                {{"txtDate", date.constData(), "txtVchNo"},
                                 {"txtVchNo", nullptr, "cboDC"},
                                 {"cboDC", "d", "cboAccountName"},
                                 {"cboAccountName", "old supplier", "txtAmount", true},
                                 {"txtAmount", "650", "cboShortNarration"},
                                 {"cboShortNarration", nullptr, "cboDC", true},
                                 {"cboDC", nullptr, "cboAccountName"},
                                 {"cboAccountName", nullptr, "txtAmount", true},
                                 {"txtAmount", nullptr, "cboShortNarration"},
                                 {"cboShortNarration", nullptr, "cmdSave", true}}),
                  QStringList());
        EXPECT_EQ(unexpected.texts(), QStringList());
    }
    // Meanwhile the other desk deletes the supplier and adds a laboratory, which takes its id.
    ASSERT_TRUE(deleteAccount(deskB, heldRow(deskB, kAccountRows, supplier)));
    ASSERT_EQ(addAccount(deskB, AccountEntry{QStringLiteral("Dr. Mehta Lab"), {0, QStringLiteral("CUSTOMERS")}, QStringLiteral("2500"),
                                             QStringLiteral("D"), {}, {}, {}}),
              supplier);
    const QString before = books();
    pressAndAnswerBoxes(win, w, Qt::Key_Return, Qt::NoModifier,
                        {QStringLiteral("The account \"Old Supplier\" was deleted or renamed at another desk. Nothing was saved: choose the "
                                        "account again.")},
                        {Qt::Key_Return});
    EXPECT_EQ(books(), before);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Ledger WHERE AccountID = ?"), {supplier}), 0);
    // The lines stay on the screen, to be chosen again.
    EXPECT_EQ(child<QLineEdit>(w, "txtTotalDrAmount")->text(), QStringLiteral("650.00"));
}

} // namespace
