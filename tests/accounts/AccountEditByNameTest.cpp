// F1 on another screen's account box, or the edit button beside it, opens the account master with the
// account of the box's name: of accounts sharing the name the last one (the series master, which finds
// the account itself, the first), and nothing for a name that no account has.
#include "AccountsFixture.h"
#include "DialogScript.h"
#include "ScreenDriver.h"

#include "accounts/frmAccounts.h"
#include "accounts/frmBankEntry.h"
#include "clinic/frmSeries.h"
#include "reports/frmLogBook.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

using namespace vantrel;

namespace account_edit_by_name {

class AccountEditByNameTest : public AccountScreensFixture {};

TEST_F(AccountEditByNameTest, F1AndTheEditButtonsOpenTheAccountOfTheBoxsName) {
    DialogScript boxes;
    // The fixture's "State Bank" is 100; a second bank and a party each share a name with an older one
    // in other letter case: the box's name opens the account spelt so.
    account(101, QStringLiteral("STATE BANK"), 12, 0, QStringLiteral("D"), 0);
    account(102, QStringLiteral("Mehta"), 16, 0, QStringLiteral("D"), 0);
    account(103, QStringLiteral("MEHTA"), 17, 0, QStringLiteral("C"), 0);
    account(104, QStringLiteral("Lab Income"), 25, 0, QStringLiteral("C"), 0);
    account(105, QStringLiteral("LAB INCOME"), 23, 0, QStringLiteral("C"), 0);

    const std::function<QWidget*()> bankEntry = [] {
        auto* w = Screens::get<frmBankEntry>(false);
        w->LoadAllAccount();  // the party box is filled once the entry's kind is chosen
        return w;
    };
    const std::function<QWidget*()> accountBook = [] { return Screens::get<frmLogBook>(false); };
    const std::function<QWidget*()> series = [] { return Screens::get<frmSeries>(false); };
    const struct Case {
        const char* what;
        const std::function<QWidget*()>& open;
        const char* box;
        QString name;
        const char* button;  // null: F1 in the box
        const char* opens;   // the account master's txtAccountID; null: no master opens
    } cases[] = {
        {"bank entry, F1 in the bank box", bankEntry, "cboAccountName1", QStringLiteral("STATE BANK"), nullptr, "101"},
        {"bank entry, F1 in the party box", bankEntry, "cboAccountName", QStringLiteral("MEHTA"), nullptr, "103"},
        {"bank entry, edit beside the bank box", bankEntry, "cboAccountName1", QStringLiteral("State Bank"), "cmdEdit(1)", "100"},
        {"bank entry, edit beside the party box", bankEntry, "cboAccountName", QStringLiteral("Mehta"), "cmdEdit(3)", "102"},
        {"bank entry, F1 in an empty party box", bankEntry, "cboAccountName", QString(), nullptr, nullptr},
        {"series master, its edit button", series, "cboAccountName", QStringLiteral("LAB INCOME"), "cmdDoctorEdit", "105"},
        {"account book, F1 in the account box", accountBook, "cboAccountName", QStringLiteral("MEHTA"), nullptr, "103"},
        {"account book, a name no account has", accountBook, "cboAccountName", QStringLiteral("Mehta & Sons"), nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (QWidget* master = Screens::find<frmAccounts>()) Screens::close(master);
        QWidget* w = c.open();
        ScreenDriver s(w);
        ASSERT_TRUE(s.active());
        auto* box = w->findChild<QComboBox*>(QLatin1String(c.box));
        ASSERT_NE(box, nullptr);
        if (box->isEditable()) box->setCurrentText(c.name);
        else box->setCurrentIndex(box->findText(c.name));
        ASSERT_EQ(box->currentText(), c.name);
        if (c.button) {
            w->findChild<QAbstractButton*>(QLatin1String(c.button))->click();
        } else {
            ASSERT_TRUE(s.focus(QLatin1String(c.box)));
            s.press(Qt::Key_F1);
        }
        auto* master = Screens::find<frmAccounts>();
        if (!c.opens) {
            EXPECT_EQ(master, nullptr);
            continue;
        }
        ASSERT_NE(master, nullptr);
        EXPECT_EQ(shownText(master, "txtAccountID"), QLatin1String(c.opens));
        EXPECT_EQ(master->findChild<QAbstractButton*>(QStringLiteral("cmdUpdate"))->isEnabled(), true);
    }
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
}

// The account book writes its tag once F1 has loaded an account, in place of the tag an earlier
// opener left; the bank entry's F1 writes none, so the earlier opener's list is still refreshed.
TEST_F(AccountEditByNameTest, OnlyTheAccountBooksF1ReplacesTheMastersCallerTag) {
    DialogScript boxes;
    account(102, QStringLiteral("Mehta"), 16, 0, QStringLiteral("D"), 0);
    const struct Case {
        const char* what;
        std::function<QWidget*()> open;
        const char* tag;
    } cases[] = {
        {"account book", [] { return Screens::get<frmLogBook>(false); }, "LOGBOOK"},
        {"bank entry", [] {
             auto* w = Screens::get<frmBankEntry>(false);
             w->LoadAllAccount();
             return w;
         }, "OPD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (QWidget* master = Screens::find<frmAccounts>()) Screens::close(master);
        Screens::get<frmAccounts>(false)->setEntryFocus(QStringLiteral("OPD"));
        QWidget* w = c.open();
        ScreenDriver s(w);
        ASSERT_TRUE(s.active());
        auto* box = w->findChild<QComboBox*>(QStringLiteral("cboAccountName"));
        if (box->isEditable()) box->setCurrentText(QStringLiteral("Mehta"));
        else box->setCurrentIndex(box->findText(QStringLiteral("Mehta")));
        ASSERT_EQ(box->currentText(), QStringLiteral("Mehta"));
        ASSERT_TRUE(s.focus(QStringLiteral("cboAccountName")));
        s.press(Qt::Key_F1);
        auto* master = Screens::find<frmAccounts>();
        ASSERT_NE(master, nullptr);
        EXPECT_EQ(shownText(master, "txtAccountID"), QStringLiteral("102"));
        EXPECT_EQ(master->findChild<QLineEdit*>(QStringLiteral("txtEntryFocus"))->text(), QLatin1String(c.tag));
        Screens::close(w);
    }
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
}

} // namespace account_edit_by_name
