// The outstanding screen's grouped lists and the pieces around its panels: which group headers a
// grouped list shows, the tick boxes each grid opens with, the SMS panel's close label, what a
// failed alphabetical load leaves of a popup choice, and the reminder texts.
#include "DialogScript.h"
#include "OutstandingFixture.h"
#include "ScreenDriver.h"

#include "common/Globals.h"
#include "common/Screens.h"
#include "company/SchemaCatalogue.h"
#include "platform/Dates.h"
#include "reports/Outstanding.h"
#include "reports/OutstandingReminders.h"
#include "reports/frmOutstanding.h"
#include "ui/EditGrid.h"
#include "ui/FaceButton.h"

#include <QLabel>
#include <QTest>
#include <QTreeWidget>

using namespace vantrel;

namespace outstandinggroups_test {

class OutstandingGroupsTest : public OutstandingFixture {
protected:
    void SetUp() override {
        OutstandingFixture::SetUp();
        // A group under the creditors that holds no account.
        db().exec(QStringLiteral("INSERT INTO AccountsGroup (AccountsGroupID, AccountsGroupName, UnderGroupID, DC)"
                                 " VALUES (201, 'SUPPLIERS WEST', 17, 'C')"));
        db().exec(QStringLiteral("INSERT INTO Voucher (VoucherID, EntryDate, TransactionType) VALUES (1, '2025-05-31', 'Journal')"));
    }
    static QStringList shown(const std::vector<OutstandingGroup>& groups) {
        QStringList out;
        for (const OutstandingGroup& g : groups) {
            QStringList parties;
            for (const OutstandingParty& p : g.parties) parties << p.name;
            out << g.name + QLatin1Char(':') + parties.join(QLatin1Char(','));
        }
        return out;
    }
    template <class W = QWidget>
    static W* child(QWidget* w, const char* name) {
        W* c = w->findChild<W*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
};

// The receivable list shows a group only while it holds an account (one beginning with the typed
// account text, when one is typed), with its header even when none of them is in debit; the
// payable list shows every group.
TEST_F(OutstandingGroupsTest, GroupedListsShowTheGroupsTheirSideAsks) {
    struct Case {
        const char* label;
        OutstandingSide side;
        OutstandingFilter filter;
        QStringList groups;
    };
    OutstandingFilter bharat;
    bharat.account = QStringLiteral("bha");
    OutstandingFilter sun;
    sun.group = QStringLiteral("Sup");
    const Case cases[] = {
        {"receivable", OutstandingSide::Receivable, {},
         {"CUSTOMERS:Apex Stores", "SUPPLIERS:Bharat Traders", "Patient:", "CUSTOMERS NORTH:Chandra Medical"}},
        {"receivable, account text", OutstandingSide::Receivable, bharat, {"SUPPLIERS:Bharat Traders"}},
        {"receivable, group text", OutstandingSide::Receivable, sun, {"SUPPLIERS:Bharat Traders"}},
        {"payable", OutstandingSide::Payable, bharat,
         {"CUSTOMERS:", "SUPPLIERS:Eastern Supplies", "Patient:Devi Patient", "CUSTOMERS NORTH:", "SUPPLIERS WEST:"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(shown(groupedOutstanding(db(), c.side, Book::Main, asOn, c.filter)), c.groups);
    }
}

TEST_F(OutstandingGroupsTest, PanelsOpenWithTheirTickBoxesAndTheSmsLabelRecoloursItsButton) {
    DialogScript boxes;
    auto* w = Screens::get<frmOutstanding>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    // Tick boxes: the alphabetical lists and, until its first load, the grouped payable list.
    struct Ticks {
        const char* grid;
        bool atOpening;
    };
    for (const Ticks& t : {Ticks{"GridReceivableAlphabetical", true}, Ticks{"GridRecivableGroup", false},
                           Ticks{"GridPaybleAlphabetical", true}, Ticks{"GridPaybleGrouped", true}}) {
        auto* g = child<EditGrid>(w, t.grid);
        EXPECT_EQ(g->RowCheckBoxes(), t.atOpening) << t.grid;
        EXPECT_NE(g->ImageList(), nullptr) << t.grid;
    }
    w->findChild<QAbstractButton*>(QStringLiteral("cmdPayable"))->click();
    w->findChild<QAbstractButton*>(QStringLiteral("chkGroups"))->click();
    w->findChild<QAbstractButton*>(QStringLiteral("cmdOK"))->click();
    EXPECT_FALSE(child<EditGrid>(w, "GridPaybleGrouped")->RowCheckBoxes());

    // The close button is a picture without a caption.
    EXPECT_TRUE(child<FaceButton>(w, "cmdclose")->text().isEmpty());

    // The SMS panel's "X" hides it and paints the SMS button in the panels' colour.
    auto* sms = child<FaceButton>(w, "cmdSMS");
    sms->click();
    auto* panel = child<QWidget>(w, "fraSMS");
    ASSERT_TRUE(panel->isVisible());
    auto* x = child<QLabel>(w, "lblClose");
    EXPECT_EQ(x->text(), QStringLiteral("X"));
    QTest::mouseClick(x, Qt::LeftButton, {}, x->rect().center());
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(sms->BackColor(), 0xF3F3EDu);  // red 237, green 243, blue 243
    EXPECT_TRUE(boxes.shown.isEmpty());
}

// An alphabetical receivable load reports its own failure, and OK then forgets the popup choice
// all the same; the grouped load that fails keeps it (tested with the screen's popup).
TEST_F(OutstandingGroupsTest, AFailedAlphabeticalReceivableLoadStillUsesUpThePopupChoice) {
    DialogScript boxes;
    auto* w = Screens::get<frmOutstanding>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    w->findChild<QAbstractButton*>(QStringLiteral("cmdEdit(1)"))->click();
    auto* lv = child<QTreeWidget>(w, "lv1");
    for (int i = 0; i < lv->topLevelItemCount(); ++i)
        if (lv->topLevelItem(i)->text(0) == QLatin1String("SUPPLIERS")) lv->topLevelItem(i)->setCheckState(0, Qt::Checked);
    ASSERT_FALSE(w->choice().isEmpty());
    db().exec(QStringLiteral("ALTER TABLE Ledger RENAME TO LedgerAway"));
    w->findChild<QAbstractButton*>(QStringLiteral("cmdContine"))->click();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown.last().icon, QMessageBox::NoIcon);
    EXPECT_TRUE(boxes.lastText().startsWith(QStringLiteral("Error "))) << boxes.lastText().toStdString();
    EXPECT_TRUE(w->choice().isEmpty());
    EXPECT_TRUE(child<QLineEdit>(w, "txtIndex")->text().isEmpty());
    db().exec(QStringLiteral("ALTER TABLE LedgerAway RENAME TO Ledger"));
}

// Placeholders are filled one after the other in their fixed order, letter case counting; a value
// holding a later placeholder is filled again; a party without a mobile number is counted out.
TEST_F(OutstandingGroupsTest, ReminderTextFillsThePlaceholdersInTheirOrder) {
    party(720, QStringLiteral("Ravi {City}"), 16, 0, QStringLiteral("D"), {}, {}, QStringLiteral("Pune"), QStringLiteral("9000000720"), {});
    const QDate today(2025, 6, 9);
    struct Case {
        qint64 party;
        double amount;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {Apex, 1250.5, "{Party Name} {Balance as on Date}", "Apex Stores 1250.50"},
        {Apex, 400, "{Date}/{Current Date}/{date}", "31-05-2025/09-06-2025/{date}"},
        {Apex, 400, "{Email}|{City}|{Mobile}", "|North|98765 43210"},
        {720, 10, "Dear {Party Name}", "Dear Ravi Pune"},
        {Apex, 400, "{Name of Company}: {Party Name}", "Sunrise Clinic: Apex Stores"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ReminderBatch b = outstandingReminders(db(), QString::fromUtf8(c.text), {{c.party, c.amount}}, asOn,
                                                     QStringLiteral("Sunrise Clinic"), today);
        ASSERT_EQ(b.messages.size(), 1u);
        EXPECT_EQ(b.messages[0].message, QString::fromUtf8(c.message));
    }
    const ReminderBatch none = outstandingReminders(db(), QStringLiteral("x"), {{Bharat, 1000}, {Apex, 400}}, asOn, {}, today);
    EXPECT_EQ(none.withoutMobile, 1);
    ASSERT_EQ(none.messages.size(), 1u);
    EXPECT_EQ(none.messages[0].mobile, QStringLiteral("9876543210"));
}

} // namespace outstandinggroups_test
