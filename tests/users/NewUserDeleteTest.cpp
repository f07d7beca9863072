// The users screen keeps the number of the user it last saved: Delete right after a save removes
// that new user, not the one loaded before it.
#include "CompanyFixture.h"
#include "DialogScript.h"
#include "ScreenDriver.h"

#include "users/frmUsers.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

using namespace vantrel;

namespace new_user_delete_test {

class NewUserDeleteTest : public CompanyFixture {
protected:
    // Sorted by UserID, so a comparison with a literal list also checks the order in which numbers
    // were given.
    QStringList userNames() {
        QStringList names;
        Recordset rs = db().query(QStringLiteral("SELECT UserName FROM Users ORDER BY UserID"));
        while (rs.next()) names << rs.text(QStringLiteral("UserName"));
        return names;
    }
};

TEST_F(NewUserDeleteTest, DeleteRightAfterASaveRemovesTheNewUser) {
    addPlainUser(2, QStringLiteral("Admin"), QStringLiteral("SUPER USER"), QStringLiteral("a"));
    addPlainUser(3, QStringLiteral("Ravi"), QStringLiteral("Front Office"), QStringLiteral("r"));
    // Withholds all User rights from Front Office; the login below is SUPER USER, which this row
    // does not bind, so both buttons stay usable.
    addRight(1, QStringLiteral("Front Office"), QStringLiteral("User"), QStringLiteral("NNNNN"));
    logInAs(QStringLiteral("2"), QStringLiteral("SUPER USER"));
    DialogScript dialogs;
    frmUsers users;
    ScreenDriver d(&users);
    ASSERT_TRUE(d.active());
    auto* list = users.findChild<QTreeWidget*>(QStringLiteral("LV1"));
    auto* add = users.findChild<QAbstractButton*>(QStringLiteral("cmdAdd"));
    auto* del = users.findChild<QAbstractButton*>(QStringLiteral("cmdDelete"));
    ASSERT_TRUE(list && add && del);

    // Ravi loaded, then a new user typed over him and saved.
    list->setCurrentItem(list->topLevelItem(1));
    // The signal is emitted by hand, so loading Ravi needs no mouse position; row 0 is Admin.
    emit list->itemDoubleClicked(list->topLevelItem(1), 0);
    ASSERT_EQ(users.findChild<QLineEdit*>(QStringLiteral("txtUserName"))->text(), QStringLiteral("Ravi"));
    // Loading Ravi put the screen in Modify mode, where the next click would save over him. View
    // mode turns the button back to "&New".
    users.setMode(frmUsers::Mode::View);
    add->click();  // "&New"
    users.findChild<QLineEdit*>(QStringLiteral("txtUserName"))->setText(QStringLiteral("Asha"));
    QTest::keyClicks(users.findChild<QLineEdit*>(QStringLiteral("txtPassword")), QStringLiteral("pw"));
    add->click();  // "&Save"
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("New User has been Added"));
    EXPECT_EQ(userNames(), (QStringList{"Admin", "Ravi", "Asha"}));
    // The name box is blank after the save, so the delete below cannot be finding its user by the
    // name shown.
    EXPECT_EQ(users.findChild<QLineEdit*>(QStringLiteral("txtUserName"))->text(), QString());

    // Set before the click, because the question is asked and answered while click() is still
    // running.
    dialogs.answer(QMessageBox::Yes);
    del->click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("User Delete"));
    // Had the screen still held Ravi's number, 3, the names left would be Admin and Asha.
    EXPECT_EQ(userNames(), (QStringList{"Admin", "Ravi"}));
    EXPECT_EQ(add->text(), QStringLiteral("&New"));
}

} // namespace new_user_delete_test
