// The OPD bill window's doctor and payment-mode lists hold keyed rows: a reopened bill moved to an
// older file's second mode of one name posts to it; a pick another desk renamed or deleted is refused,
// the lists are read again, and a row that went leaves nothing chosen, so the next save asks rather
// than post to the list's first.
#include "OpdBillFixture.h"

#include "Books.h"
#include "DialogScript.h"
#include "ScreenDriver.h"

#include "common/Screens.h"
#include "common/Session.h"
#include "opd/frmOPDBilling.h"

#include <QComboBox>

using namespace vantrel;

namespace opdBillPicks {

class OpdBillPicksTest : public OpdBillFixture {
protected:
    static constexpr qint64 kTill = 800, kTillTwin = 801;
    void SetUp() override {
        OpdBillFixture::SetUp();
        Session.LoginUserName = QStringLiteral("admin");
        Session.LoginUserID = QStringLiteral("1");
        // Two cash accounts of one name, as an older build left them.
        for (const qint64 id : {kTill, kTillTwin})
            db().exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, AccountsGroupID, AccountsGroupName, OpBal, DC)"
                                     " VALUES (?, 'Front Till', 11, 'Cash-in-hand', 0, 'D')"),
                      {id});
    }
    void TearDown() override {
        Screens::resetForTests();
        OpdBillFixture::TearDown();
    }
    static void pick(QComboBox* list, qint64 id) {
        const int at = list->findData(QVariant::fromValue(id));
        ASSERT_GE(at, 0) << id;
        list->setCurrentIndex(at);
        Q_EMIT list->activated(at);
    }
    qint64 debited(qint64 voucher) {
        return count(QStringLiteral("SELECT AccountID FROM Ledger WHERE VoucherID = ? AND DC = 'D' ORDER BY rowid LIMIT 1"), {voucher});
    }
};

// Either twin picked from the payment list is the one the reopened bill posts to.
TEST_F(OpdBillPicksTest, AReopenedBillPostsToThePaymentTwinPicked) {
    DialogScript dialogs(QMessageBox::No);
    frmOPDBilling w;
    ScreenDriver s(&w);
    ASSERT_TRUE(s.active());
    auto* mode = w.findChild<QComboBox*>(QStringLiteral("cboAccountName"));
    for (const qint64 twin : {kTillTwin, kTill}) {
        SCOPED_TRACE(twin);
        const qint64 bill = saveOpdBill(db(), OpdBillFixture::bill(), user()).voucherId;
        w.LoadOpdBillForEdit(bill);
        ASSERT_EQ(mode->currentData().toLongLong(), 1);
        pick(mode, twin);
        w.cmdSave_Click();
        EXPECT_EQ(dialogs.shown.at(dialogs.shown.size() - 2).text, QStringLiteral("OPD Billing Entry Saved"));
        EXPECT_EQ(debited(bill), twin);
    }
    expectBooksBalanced(db());
}

// A doctor or payment mode picked and then deleted or renamed at another desk: the save is refused in
// words, the lists read again offer a renamed row under its new name (the next save takes it) and
// show nothing where the row went (the next save asks for it; nothing goes to the list's first).
TEST_F(OpdBillPicksTest, AfterARefusalTheListsAreReadAgainAndNeverChooseForTheDesk) {
    const QString refused = QStringLiteral("The account \"%1\" was deleted or renamed at another desk. Nothing was saved: choose the account again.");
    const struct {
        const char* label;
        const char* list;
        bool deleted;
        const char* asked;  // the next save's words
    } cases[] = {
        {"the doctor deleted", "cboDoctorName", true, "Select Doctor Name"},
        {"the doctor renamed", "cboDoctorName", false, "OPD Billing Entry Saved"},
        {"the payment mode deleted", "cboAccountName", true, "Select Payment Mode"},
        {"the payment mode renamed", "cboAccountName", false, "OPD Billing Entry Saved"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const bool doctor = QLatin1String(c.list) == QLatin1String("cboDoctorName");
        // A fresh row of each kind, picked by this desk (not the list's first).
        const qint64 id = doctor ? saveDoctor(db(), HeldRow(), DoctorEntry{QStringLiteral("Dr. Verma %1").arg(c.label), {}, {}, {}, {}, {}, {}, {}})
                                 : count(QStringLiteral("SELECT MAX(AccountID) + 1 FROM Account"));
        if (!doctor)
            db().exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, AccountsGroupID, AccountsGroupName, OpBal, DC)"
                                     " VALUES (?, ?, 11, 'Cash-in-hand', 0, 'D')"),
                      {id, QStringLiteral("Zed Till %1").arg(c.label)});
        const QString name = text(QStringLiteral("SELECT AccountName FROM Account WHERE AccountID = ?"), {id});
        DialogScript dialogs(QMessageBox::No);
        frmOPDBilling w;
        ScreenDriver s(&w);
        ASSERT_TRUE(s.active());
        auto* list = w.findChild<QComboBox*>(QLatin1String(c.list));
        pick(list, id);
        w.findChild<QLineEdit*>(QStringLiteral("txtStudent1"))->setText(QStringLiteral("Asha Devi"));
        w.findChild<QComboBox*>(QStringLiteral("cboItemName"))->setEditText(QStringLiteral("Consultation"));
        for (const auto& [box, typed] : {std::pair{"txtQty", "1"}, {"txtPrice", "500"}, {"txtBasicAmount", "500.00"}, {"txtDiscountAmt", "0"},
                                         {"txtSubTotal", "500.00"}})
            w.findChild<QLineEdit*>(QLatin1String(box))->setText(QLatin1String(typed));
        ASSERT_TRUE(s.focus(QStringLiteral("txtSubTotal")));
        s.press(Qt::Key_Return);
        const qint64 bills = count(QStringLiteral("SELECT COUNT(*) FROM Voucher"));

        Database deskB = Database::open(db().path(), QStringLiteral("k"));
        if (c.deleted) deskB.exec(QStringLiteral("DELETE FROM Account WHERE AccountID = ?"), {id});
        else deskB.exec(QStringLiteral("UPDATE Account SET AccountName = ? WHERE AccountID = ?"), {name + QStringLiteral(" (Old)"), id});
        deskB.close();
        w.cmdSave_Click();
        EXPECT_EQ(dialogs.lastText(), refused.arg(name));
        EXPECT_EQ(list->currentText(), c.deleted ? QString() : name + QStringLiteral(" (Old)"));
        EXPECT_EQ(list->currentIndex() < 0, c.deleted);

        w.cmdSave_Click();
        const bool saved = QLatin1String(c.asked) == QLatin1String("OPD Billing Entry Saved");
        EXPECT_EQ(saved ? dialogs.shown.at(dialogs.shown.size() - 2).text : dialogs.lastText(), QLatin1String(c.asked));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), bills + (saved ? 1 : 0));
        if (saved) {
            const qint64 bill = count(QStringLiteral("SELECT MAX(VoucherID) FROM Voucher"));
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE VoucherID = ? AND (DoctorID = ? OR AccountID = ?)"), {bill, id, id}), 1);
        }
    }
    expectBooksBalanced(db());
}

} // namespace opdBillPicks
