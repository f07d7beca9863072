// The account masters' lists that point at a row hold keyed rows: a row picked and then renamed at
// another desk is refused in words on Save, the list is read again and shows that row under its name
// now, and the next Save takes it by its id.
#include "AccountsFixture.h"
#include "DialogScript.h"

#include "accounts/AccountGroups.h"
#include "accounts/frmAccounts.h"
#include "accounts/frmAccountsGroup.h"
#include "accounts/frmBillSundry.h"
#include "appointments/frmAppts.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <functional>

using namespace vantrel;

namespace {

class AccountPickScreensTest : public AccountScreensFixture {
protected:
    template <class W = QWidget>
    W* child(QWidget* screen, const char* name) {
        W* w = screen->findChild<W*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
};

TEST_F(AccountPickScreensTest, AfterChooseAgainEachMastersListOffersTheRowUnderItsNewName) {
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
        DialogScript boxes;
        QWidget* w = c.open();
        ASSERT_NE(w, nullptr);
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        child<QAbstractButton>(w, c.save)->click();
        child<QLineEdit>(w, c.nameBox)->setText(QStringLiteral("Picked"));
        auto* list = child<QComboBox>(w, c.list);
        const QString was = text(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(QLatin1String(c.column), QLatin1String(c.table), QLatin1String(c.key)), {c.row});
        const int at = list->findData(QVariant::fromValue(c.row));
        ASSERT_GE(at, 0);
        list->setCurrentIndex(at);

        // Another desk renames the row picked: refused in words, nothing saved.
        const QString now = was + QStringLiteral(" (Old)");
        db().exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(QLatin1String(c.table), QLatin1String(c.column), QLatin1String(c.key)),
                  {now, c.row});
        child<QAbstractButton>(w, c.save)->click();
        EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("\"%1\" was deleted or renamed at another desk").arg(was))) << boxes.lastText().toStdString();
        EXPECT_FALSE(db().scalar(QString::fromLatin1(c.savedSql)).isValid());

        // The list offers the row under its name now, still shown: the next Save takes it.
        EXPECT_EQ(list->currentText(), now);
        EXPECT_EQ(list->currentData().toLongLong(), c.row);
        child<QAbstractButton>(w, c.save)->click();
        EXPECT_EQ(boxes.lastText(), QLatin1String(c.saved));
        EXPECT_EQ(count(QString::fromLatin1(c.savedSql)), c.row);
        w->close();
        db().exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(QLatin1String(c.table), QLatin1String(c.column), QLatin1String(c.key)),
                  {was, c.row});
    }
}

} // namespace
