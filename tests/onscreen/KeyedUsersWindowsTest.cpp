// Key tables of the login, the user accounts, positions, activity log and login summary windows on
// the real platform.
#include "OnScreenFixture.h"

#include "users/UserAccounts.h"
#include "users/frmLogin.h"
#include "users/frmPosition.h"
#include "users/frmTimeline.h"
#include "users/frmUserDetails.h"
#include "users/frmUsers.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>

using namespace vantrel;

namespace {

// Types through the login, user, position, activity log and login summary windows, checking the
// focus after each Enter and then what reached the database or the session. The login test follows
// one user from a seeded row to a new Login row and the session's user id. The second test opens
// four windows one after another, each in its own block so that one is done with before the next
// opens. They share one record of message boxes, which is counted at the end.
class KeyedUsersWindowsTest : public OnScreenFixture {
protected:
    // The table name is joined into the statement because SQL cannot bind a table name as a
    // parameter; pass literals only.
    qint64 count(const char* table) { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).toLongLong(); }
    DialogScript dialogs;
};

TEST_F(KeyedUsersWindowsTest, LoginIsTypedOverThePlaceholdersAndEnterLogsIn) {
    ASSERT_REAL_PLATFORM();
    // Id 7 differs from the 1 that the fixture puts in the session, so finding 7 there later
    // proves that this login set it. Name and password are stored as Admin and Secret but typed as
    // admin and sEcret, so the login must accept either case.
    db().exec(QStringLiteral("INSERT INTO Users (UserID, UserName, UserPosition, Password) VALUES (7, 'Admin', 'SUPER USER', ?)"),
              {storedPassword(QStringLiteral("Secret"))});
    // Taken beforehand, so the check is for one added row whatever the table already holds.
    const qint64 logins = count("Login");
    QPointer<frmLogin> w = new frmLogin;
    QSignalSpy in(w.data(), &frmLogin::loggedIn);
    RealWindow win(w);
    ASSERT_TRUE(win.active());
    auto* name = child<QLineEdit>(w, "txtUserName");
    auto* password = child<QLineEdit>(w, "txtPassword");
    ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("txtUserName")));
    // Lets the selection made on entry take effect; a key typed before it could join the
    // placeholder instead of replacing it.
    RealWindow::settle();

    // Each box selects its placeholder on entry, so the first key replaces it.
    win.type(QStringLiteral("admin"));
    EXPECT_EQ(name->text(), QStringLiteral("admin"));
    win.key(Qt::Key_Return);
    ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("txtPassword")));
    RealWindow::settle();
    // displayText gives what is seen on screen, so the placeholder must be readable here; the box
    // masks its text only once a password is typed.
    EXPECT_EQ(password->displayText(), QStringLiteral("Enter Password"));
    win.type(QStringLiteral("sEcret"));
    EXPECT_EQ(password->text(), QStringLiteral("sEcret"));
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    win.key(Qt::Key_Return);
    // Enter in the password box only moves to the button; it takes a second Enter to log in.
    ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("cmdLogin")));
    win.key(Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return in.count() == 1; }));
    EXPECT_EQ(count("Login"), logins + 1);
    EXPECT_EQ(Session.LoginUserID, QStringLiteral("7"));
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.lastText().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.isNull() || !w->isVisible(); }));
}

TEST_F(KeyedUsersWindowsTest, MasterAndLogWindowsTakeEnterInTheirOrder) {
    ASSERT_REAL_PLATFORM();
    // Gives the position box an entry to offer. The walk types nothing there, so the saved user
    // must carry Front Office as proposed.
    db().exec(QStringLiteral("INSERT INTO UserProfile (PositionID, Position1, Entry, ADD1, Modify1, Delete1, View1, Print1)"
                             " VALUES (1, 'Front Office', 'Sales', 'Y', 'Y', 'Y', 'Y', 'Y')"));

    // Users: New opens the boxes; Enter goes name, position, password, code, then the save button.
    {
        QPointer<frmUsers> w = new frmUsers;
        w->setAttribute(Qt::WA_DeleteOnClose);
        RealWindow win(w);
        ASSERT_TRUE(win.active());
        child<QAbstractButton>(w, "cmdAdd")->click();
        ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("txtUserName")));
        EXPECT_EQ(walkKeys(win, w, {{"Asha", Qt::Key_Return, {}, "cboPosition"},
                                    {nullptr, Qt::Key_Return, {}, "txtPassword"},
                                    {"pw", Qt::Key_Return, {}, "txtUserCode"},
                                    {"A1", Qt::Key_Return, {}, "cmdAdd"}}),
                  QStringList());
        // The same cmdAdd button that opened the boxes now saves them.
        win.key(Qt::Key_Return);
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("New User has been Added"));
        // Joins both columns so that one comparison covers them: the position, and the code A1,
        // which is stored in OT1.
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT UserPosition || '/' || OT1 FROM Users WHERE UserName = 'Asha'")).toString(),
                  QStringLiteral("Front Office/A1"));
        win.key(Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.isNull() || !w->isVisible(); }));
    }
    // Positions: Enter in the name goes to the first right.
    {
        QPointer<frmPosition> w = new frmPosition;
        w->setAttribute(Qt::WA_DeleteOnClose);
        RealWindow win(w);
        ASSERT_TRUE(win.active());
        child<QAbstractButton>(w, "cmdAdd")->click();
        ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("txtPositionName")));
        EXPECT_EQ(walkKeys(win, w, {{"Lab", Qt::Key_Return, {}, "chkSalesAdd"}}), QStringList());
        // Lab has not been saved, yet Escape must close the window without a question; the count
        // at the end would show one.
        win.key(Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.isNull() || !w->isVisible(); }));
    }
    // The activity log and the login summary: From, To, then OK.
    {
        QPointer<frmTimeline> w = new frmTimeline;
        w->setAttribute(Qt::WA_DeleteOnClose);
        RealWindow win(w);
        ASSERT_TRUE(win.active());
        child(w, "dtpFromDate")->setFocus();
        ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("dtpFromDate")));
        EXPECT_EQ(walkKeys(win, w, {{nullptr, Qt::Key_Return, {}, "dtpToDate"}, {nullptr, Qt::Key_Return, {}, "cmdOK"}}),
                  QStringList());
        win.key(Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.isNull() || !w->isVisible(); }));
    }
    {
        QPointer<frmUserDetails> w = new frmUserDetails;
        w->setAttribute(Qt::WA_DeleteOnClose);
        RealWindow win(w);
        ASSERT_TRUE(win.active());
        child(w, "txtSearch")->setFocus();
        ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("txtSearch")));
        // Enter in the search box goes straight to OK and passes over the dates, so those are
        // walked separately below.
        EXPECT_EQ(walkKeys(win, w, {{"admin", Qt::Key_Return, {}, "cmdOK"}}), QStringList());
        child(w, "dtpFromDate")->setFocus();
        ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("dtpFromDate")));
        EXPECT_EQ(walkKeys(win, w, {{nullptr, Qt::Key_Return, {}, "dtpToDate"}, {nullptr, Qt::Key_Return, {}, "cmdOK"}}),
                  QStringList());
        delete w.data();
    }
    // The one box is the message that the user was added. A box from any of the other windows
    // would raise the count.
    EXPECT_EQ(dialogs.shown.size(), 1) << dialogs.lastText().toStdString();
}

} // namespace
