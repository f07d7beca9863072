/*
 * Drives the login, users and positions windows through their own child widgets, on the database
 * that the company fixture opens. A test fills the tables, logs in, builds a window and clicks; it
 * then compares the boxes shown, the rows written and the state of the buttons. The login has to
 * come before the window, since what a window offers depends on the position logged in. Some tests
 * open a second connection or drop tables behind an open window, to see how it answers when the
 * data has moved under it.
 */
#include "CompanyFixture.h"

#include "DialogScript.h"
#include "ScreenDriver.h"
#include "common/SharedRoutines.h"
#include "users/Login.h"
#include "users/Positions.h"
#include "users/UserAccounts.h"
#include "users/frmLogin.h"
#include "users/frmPosition.h"
#include "users/frmUsers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QAbstractButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace vantrel;

namespace {

class ScreensTest : public CompanyFixture {
protected:
    void SetUp() override {
        CompanyFixture::SetUp();
    }
    // Finds a child by object name at any depth. A missing child is recorded as a failure but null
    // is still returned, so a caller that uses the result at once will crash just after the
    // message.
    template <class T>
    static T* child(QWidget* w, const char* name) {
        T* c = w->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // The row is an index into the list as it is filled at this moment, not a user or position
    // number, so it shifts when rows are added, deleted or sorted differently.
    static void doubleClickRow(QTreeWidget* list, int row) {
        list->setCurrentItem(list->topLevelItem(row));
        emit list->itemDoubleClicked(list->topLevelItem(row), 0);
    }
    // The table name is joined into the statement as it stands, because SQL cannot bind a table
    // name as a parameter. Pass literals, as the tests here do.
    qint64 rows(const char* table) {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).toLongLong();
    }
    // Every box shown, as "title|text".
    QStringList shown() const {
        // The record keeps growing until a test clears dialogs.shown, so clear it before the step
        // whose boxes are to be compared.
        QStringList s;
        for (const auto& c : dialogs.shown) s << c.title + QLatin1Char('|') + c.text;
        return s;
    }
    // Being a member, it exists before the test body starts and outlives the windows that the body
    // creates on its stack.
    DialogScript dialogs;
};

TEST_F(ScreensTest, LoginWindowRefusesThenAdmitsAndSetsTheMainWindow) {
    // The apostrophe would end a quoted SQL string early if the login joined the name into its
    // query as text.
    addPlainUser(2, QStringLiteral("D'Souza"), QStringLiteral("SUPER USER"), storedPassword(QStringLiteral("Secret")));
    CompanyFolder = home.file(QStringLiteral("Data 7"));
    QMainWindow main;
    // The login window is built without a pointer to this one, so the window and its menus carry
    // object names, which differ from the captions shown.
    main.setObjectName(QStringLiteral("MDIForm1"));
    QMenu* file = main.menuBar()->addMenu(QStringLiteral("&Company"));
    file->setObjectName(QStringLiteral("File"));
    QMenu* masters = main.menuBar()->addMenu(QStringLiteral("M&asters"));
    masters->setObjectName(QStringLiteral("mnuAdministration"));
    // Turned off here so that the check after the login can tell that the login itself enabled it.
    masters->menuAction()->setEnabled(false);

    QTemporaryDir shots;
    // The login window deletes itself once it is done. The guarded pointer then turns null, where
    // a plain one would be left dangling.
    QPointer<frmLogin> login = new frmLogin;
    QSignalSpy in(login.data(), &frmLogin::loggedIn);
    ScreenDriver screen(login);
    ASSERT_TRUE(screen.active());
    auto* name = child<QLineEdit>(login, "txtUserName");
    auto* password = child<QLineEdit>(login, "txtPassword");
    EXPECT_EQ(name->text(), QStringLiteral("Enter User Name"));
    EXPECT_EQ(password->displayText(), QStringLiteral("Enter Password"));  // readable until typed over

    // Unknown name, empty password: two messages.
    name->setText(QStringLiteral("nobody"));
    password->clear();
    child<QAbstractButton>(login, "cmdLogin")->click();
    EXPECT_EQ(shown(), QStringList({"Login Info|Invalid Password", "ok|Complete Information"}));
    // A user's name with the same empty password is answered alike: nothing tells the names apart.
    dialogs.shown.clear();
    name->setText(QStringLiteral("d'souza"));
    child<QAbstractButton>(login, "cmdLogin")->click();
    EXPECT_EQ(shown(), QStringList({"Login Info|Invalid Password", "ok|Complete Information"}));

    dialogs.shown.clear();
    name->setText(QStringLiteral("d'souza"));
    // Sent as key events rather than with setText, so that the box has to react to typing and be
    // masked by the next line.
    QTest::keyClicks(password, QStringLiteral("wrong"));
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    child<QAbstractButton>(login, "cmdLogin")->click();
    EXPECT_EQ(shown(), QStringList({"Login Info|Invalid Password"}));
    // Three attempts have been refused by now, and none of them has left a row in Login.
    EXPECT_EQ(rows("Login"), 0);

    // The picture is not compared with anything; this checks that the window can be painted and
    // written to a file.
    EXPECT_TRUE(login->grab().save(shots.filePath(QStringLiteral("frmLogin.png"))));

    dialogs.shown.clear();
    password->clear();
    // The stored password was made from "Secret". This spelling is admitted too, so letter case
    // does not count in passwords.
    ASSERT_TRUE(screen.type(QStringLiteral("txtPassword"), QStringLiteral("sEcReT")));
    screen.press(Qt::Key_Return);  // to the LOGIN button
    ASSERT_TRUE(screen.waitForFocus(QStringLiteral("cmdLogin"))) << screen.focused().toStdString();
    screen.press(Qt::Key_Return);
    // A successful login shows no box at all; the joined texts are printed if one does appear.
    EXPECT_TRUE(shown().isEmpty()) << shown().join(QLatin1Char(';')).toStdString();
    EXPECT_EQ(in.count(), 1);
    EXPECT_EQ(rows("Login"), 1);
    // The session takes the name as the table spells it, not the "d'souza" that was typed.
    EXPECT_EQ(Session.LoginUserName, QStringLiteral("D'Souza"));
    EXPECT_TRUE(masters->menuAction()->isEnabled());
    EXPECT_FALSE(file->menuAction()->isVisible());
    // Compares the end of the title only, so whatever stands before the company's name is left
    // open. The folder at the end is the one set at the top of this test.
    EXPECT_TRUE(main.windowTitle().endsWith(QStringLiteral(" [Shanti Clinic,Pune ] [FY=01-04-2025 To 31-03-2026] User =  D'Souza [SUPER USER] @")
                                            + CompanyFolder))
        << main.windowTitle().toStdString();
    // A deferred delete waits for an event loop, and none is running here. Without sending these
    // events by hand the window would still exist at the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(login.isNull());

    // A new login window shows that login; Escape leaves without writing.
    QPointer<frmLogin> again = new frmLogin;
    QSignalSpy back(again.data(), &frmLogin::backToCompanyList);
    // Read before show(), so the label must already be filled when the window is constructed.
    EXPECT_TRUE(child<QLabel>(again, "lblLastLogin")->text().contains(QStringLiteral(" User : D'Souza Position : SUPER USER")));
    again->show();
    EXPECT_TRUE(again->grab().save(shots.filePath(QStringLiteral("frmLogin2.png"))));
    QTest::keyClick(again, Qt::Key_Escape);
    EXPECT_EQ(back.count(), 1);
    // Still the one row from the first login: leaving with Escape adds none.
    EXPECT_EQ(rows("Login"), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(again.isNull());
}

// Every password box shows "*" for each character: the login's, the user accounts', an input box
// asking for an access word, and one under a window that has a style sheet of its own.
TEST_F(ScreensTest, PasswordBoxesShowAStarForEachCharacter) {
    logInAs(QStringLiteral("2"), QStringLiteral("SUPER USER"));
    QPointer<frmLogin> login = new frmLogin;
    login->show();
    // Removes the readable "Enter Password" that the box opens with, so that only the typed
    // characters are left to be masked.
    child<QLineEdit>(login, "txtPassword")->clear();
    QTest::keyClicks(child<QLineEdit>(login, "txtPassword"), QStringLiteral("abc"));  // masked from the first keystroke
    frmUsers users;
    QInputDialog ask;
    ask.setTextEchoMode(QLineEdit::Password);
    QWidget styled;
    // The mask character is a hint taken from the widget's style, and a style sheet puts another
    // style in front of it. This box shows whether the star survives that.
    styled.setStyleSheet(QStringLiteral("QLineEdit { background: white; color: #006400; font-weight: bold; }"));
    auto* styledBox = new QLineEdit(&styled);
    styledBox->setEchoMode(QLineEdit::Password);
    styled.show();
    const std::pair<const char*, QLineEdit*> boxes[] = {
        {"login", child<QLineEdit>(login, "txtPassword")},
        {"users", child<QLineEdit>(&users, "txtPassword")},
        {"input box", ask.findChild<QLineEdit*>()},
        {"styled window", styledBox},
    };
    for (const auto& [where, box] : boxes) {
        ASSERT_NE(box, nullptr) << where;
        // The login box already holds "abc" from the key events and is left alone; replacing its
        // text would lose the check on masking while typing.
        if (box->text().isEmpty()) box->setText(QStringLiteral("abc"));
        EXPECT_EQ(box->displayText(), QStringLiteral("***")) << where;
    }

    // What a box paints is what a plain box holding the stars paints.
    QLineEdit masked, plain;
    // displayText() tells what the box would show, not what reaches the screen, so the painted
    // pictures are compared as well: four hidden characters against four literal stars.
    masked.setEchoMode(QLineEdit::Password);
    masked.setText(QStringLiteral("pa55"));
    plain.setText(QStringLiteral("****"));
    // Both need the same size, since images of different sizes never compare equal.
    for (QLineEdit* box : {&masked, &plain}) box->resize(160, 24);
    EXPECT_TRUE(masked.grab().toImage() == plain.grab().toImage()) << "the box paints something other than stars";
    login->close();
}

TEST_F(ScreensTest, UsersScreenKeepsTheLastSuperUserAndFollowsRights) {
    addPlainUser(2, QStringLiteral("Admin"), QStringLiteral("SUPER USER"), QStringLiteral("a"));
    addPlainUser(3, QStringLiteral("Ravi"), QStringLiteral("Front Office"), QStringLiteral("r"));
    // Only the third letter is Y, which grants delete; add and change are withheld. The limited
    // screen at the end of this test depends on it.
    addRight(1, QStringLiteral("Front Office"), QStringLiteral("User"), QStringLiteral("NNYNN"));
    addRight(4, QStringLiteral("clerk"), QStringLiteral("User"), QStringLiteral("NNNNN"));
    addRight(5, QStringLiteral("Accounts"), QStringLiteral("User"), QStringLiteral("NNNNN"));
    // User 9 has no row in Users, so the two people listed are both others and the count stays 2.
    logInAs(QStringLiteral("9"), QStringLiteral("SUPER USER"));

    frmUsers users;
    ScreenDriver driver(&users);
    ASSERT_TRUE(driver.active());
    // Positions are offered as the roles list sorts them, without regard to letter case.
    QStringList offered;
    for (int i = 0; i < child<QComboBox>(&users, "cboPosition")->count(); ++i) offered << child<QComboBox>(&users, "cboPosition")->itemText(i);
    // A byte-wise sort would put "clerk" last, because small letters come after capitals. The
    // names come from the rows added above, and SUPER USER is not among them.
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Accounts"), QStringLiteral("clerk"), QStringLiteral("Front Office")}));
    auto* list = child<QTreeWidget>(&users, "LV1");
    EXPECT_EQ(child<QLabel>(&users, "lblCount")->text(), QStringLiteral("#Count : 2"));
    EXPECT_FALSE(child<QLabel>(&users, "lblShow")->isHidden());
    QTemporaryDir shots;
    EXPECT_TRUE(users.grab().save(shots.filePath(QStringLiteral("frmUsers.png"))));

    doubleClickRow(list, 0);  // Admin
    // The loaded user's position is shown although the list of offered positions does not contain
    // it.
    EXPECT_EQ(child<QComboBox>(&users, "cboPosition")->currentText(), QStringLiteral("SUPER USER"));
    // The stored password never reaches the box; "Show Password" shows only what is typed.
    auto* password = child<QLineEdit>(&users, "txtPassword");
    EXPECT_TRUE(password->text().isEmpty());
    QTest::keyClicks(password, QStringLiteral("abc"));
    EXPECT_NE(password->displayText(), QStringLiteral("abc"));
    QTest::mouseClick(child<QLabel>(&users, "lblShow"), Qt::LeftButton);
    EXPECT_EQ(password->displayText(), QStringLiteral("abc"));
    // Going back into the box hides the text again, so the label's effect lasts only until the
    // next visit to the box.
    password->setFocus();
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    password->clear();
    EXPECT_EQ(child<QAbstractButton>(&users, "cmdAdd")->text(), QStringLiteral("&Update"));
    // Admin's row stays because the question is answered No: one box is shown, and no message
    // follows it.
    dialogs.answer(QMessageBox::No);
    child<QAbstractButton>(&users, "cmdDelete")->click();
    EXPECT_EQ(shown(), QStringList({"|Are You Sure To Delete User"}));
    EXPECT_EQ(rows("Users"), 2);

    // A new user through the screen, then one of a name already taken: saved as typed.
    dialogs.shown.clear();
    auto* add = child<QAbstractButton>(&users, "cmdAdd");
    // Admin is still loaded for changing. Without this step the click would update him instead of
    // starting a new user.
    users.setMode(frmUsers::Mode::View);
    EXPECT_EQ(add->text(), QStringLiteral("&New"));
    add->click();
    child<QLineEdit>(&users, "txtUserName")->setText(QStringLiteral("Asha"));
    child<QComboBox>(&users, "cboPosition")->setCurrentText(QStringLiteral("Front Office"));
    QTest::keyClicks(child<QLineEdit>(&users, "txtPassword"), QStringLiteral("pw"));
    // The same button does both jobs: the first click opened the entry, and this one saves it.
    add->click();
    EXPECT_EQ(shown(), QStringList({"|New User has been Added"}));
    EXPECT_EQ(child<QLabel>(&users, "lblCount")->text(), QStringLiteral("#Count : 3"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT UserPosition FROM Users WHERE UserName = 'Asha'")).toString(),
              QStringLiteral("Front Office"));
    dialogs.shown.clear();
    add->click();  // "&New"
    child<QLineEdit>(&users, "txtUserName")->setText(QStringLiteral("ravi"));
    add->click();
    EXPECT_EQ(shown(), QStringList({"|New User has been Added"}));
    // Admin, Ravi, Asha and "ravi": the name that differs from Ravi only in letter case got a row
    // of its own.
    EXPECT_EQ(rows("Users"), 4);

    // A position with a User row: no add, no change; delete as its row says.
    logInAs(QStringLiteral("3"), QStringLiteral("Front Office"));
    // Built after the login has changed, so that it opens with Front Office's rights; the earlier
    // screen was opened by a SUPER USER.
    frmUsers limited;
    limited.show();
    EXPECT_TRUE(child<QAbstractButton>(&limited, "cmdAdd")->isHidden());
    EXPECT_TRUE(child<QLabel>(&limited, "lblShow")->isHidden());
    doubleClickRow(child<QTreeWidget>(&limited, "LV1"), 0);
    // Loading a user is the moment when the button would come back as "&Update" for a position
    // allowed to change users. With that right withheld it must stay hidden.
    EXPECT_TRUE(child<QAbstractButton>(&limited, "cmdAdd")->isHidden());
    EXPECT_FALSE(child<QAbstractButton>(&limited, "cmdDelete")->isHidden());
}

TEST_F(ScreensTest, PositionsScreenSavesByNumberAndChangesAndDeletesByName) {
    logInAs(QStringLiteral("2"), QStringLiteral("SUPER USER"));
    frmPosition screen;
    screen.show();
    auto* add = child<QAbstractButton>(&screen, "cmdAdd");
    auto* update = child<QAbstractButton>(&screen, "cmdUpdate");
    auto* del = child<QAbstractButton>(&screen, "cmdDelete");
    auto* name = child<QLineEdit>(&screen, "txtPositionName");
    auto* list = child<QTreeWidget>(&screen, "Lv1");
    auto listed = [&] {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(0) + QLatin1Char(' ') + list->topLevelItem(i)->text(1);
        return out;
    };

    add->click();
    // The first click only switches the screen to adding. This second one tries to save, and the
    // empty name is refused.
    add->click();
    EXPECT_EQ(shown(), QStringList({QCoreApplication::applicationName() + QStringLiteral("|Enter Position Name")}));
    dialogs.shown.clear();
    name->setText(QStringLiteral("Front Office"));
    child<QCheckBox>(&screen, "chkSalesAdd")->setChecked(true);
    // Ticked so that loading the position further down can show that a tick survives the way into
    // the table and back.
    child<QCheckBox>(&screen, "chkDoctorDelete")->setChecked(true);
    add->click();
    EXPECT_EQ(shown(), QStringList({"|New Position has been Added"}));
    // A position is stored as eight rows, one for each area of rights, so row counts here move in
    // steps of eight.
    EXPECT_EQ(rows("UserProfile"), 8);
    QTemporaryDir shots;
    EXPECT_TRUE(screen.grab().save(shots.filePath(QStringLiteral("frmPosition.png"))));

    // A new name typed over a loaded position is saved beside it, under the same number.
    doubleClickRow(list, 0);
    EXPECT_EQ(name->text(), QStringLiteral("Front Office"));
    EXPECT_TRUE(child<QCheckBox>(&screen, "chkDoctorDelete")->isChecked());
    // While a position is loaded, Add is off and Update is the button that saves.
    EXPECT_FALSE(add->isEnabled());
    name->setText(QStringLiteral("Reception"));
    dialogs.shown.clear();
    update->click();
    // The message speaks of a new position even though Update was clicked, because no stored
    // position answers to "Reception".
    EXPECT_EQ(shown(), QStringList({"|New Position has been Added"}));
    EXPECT_EQ(listed(), QStringList({"1 Front Office", "1 Reception"}));
    // Two names of eight rows each. Both carry number 1, so the number alone does not identify a
    // position.
    EXPECT_EQ(rows("UserProfile"), 16);
    EXPECT_TRUE(add->isEnabled());
    EXPECT_FALSE(update->isEnabled());
    EXPECT_FALSE(del->isEnabled());

    // Delete by the name in the box: a No keeps it and turns Delete off.
    doubleClickRow(list, 1);
    EXPECT_EQ(name->text(), QStringLiteral("Reception"));
    // click() does nothing on a disabled button, so the tests turn a button on themselves when
    // they need its action whatever the screen's state.
    del->setEnabled(true);
    dialogs.answer(QMessageBox::No);
    dialogs.shown.clear();
    del->click();
    EXPECT_EQ(shown(), QStringList({"|Position Name : Reception\r\nAre you sure you want to Delete this Position?"}));
    EXPECT_FALSE(del->isEnabled());
    EXPECT_EQ(rows("UserProfile"), 16);
    // The refusal switched the button off. The No served for that one question only: none is set
    // again, and this time the delete goes through.
    del->setEnabled(true);
    dialogs.shown.clear();
    del->click();
    // The question comes first and the report after it, so only the last box is compared.
    EXPECT_EQ(shown().last(), QStringLiteral("|Position Delete"));
    EXPECT_EQ(listed(), QStringList({"1 Front Office"}));
    EXPECT_EQ(name->text(), QString());

    // A name no position has deletes nothing and reports nothing deleted.
    del->setEnabled(true);
    name->setText(QStringLiteral("Nobody"));
    dialogs.shown.clear();
    del->click();
    EXPECT_EQ(shown().size(), 1);  // the question only
    // The eight rows of Front Office are untouched.
    EXPECT_EQ(rows("UserProfile"), 8);

    // Update without a load writes under the number the screen last held.
    update->setEnabled(true);
    name->setText(QStringLiteral("Lab"));
    update->click();
    // Number 1 came with Reception, the last position loaded, and the screen still uses it after
    // that position was deleted.
    EXPECT_EQ(listed(), QStringList({"1 Front Office", "1 Lab"}));
}

// The users and roles screens change and delete only the user or position they hold. One another desk
// deleted, giving its number to another, or saved again, is refused in words and nothing is written;
// loaded again, it is changed; a Delete right after a save deletes what was saved.
TEST_F(ScreensTest, UsersAndPositionsScreensActOnlyOnTheRowTheyHold) {
    addPlainUser(2, QStringLiteral("Admin"), QStringLiteral("SUPER USER"), QStringLiteral("a"));
    addPlainUser(3, QStringLiteral("Ravi"), QStringLiteral("Nurse"), QStringLiteral("r"));
    logInAs(QStringLiteral("2"), QStringLiteral("SUPER USER"));
    // The identity under which the other desk's changes are made; those routines ask who is acting
    // and refuse anyone who may not.
    const LoginUser super{QStringLiteral("Admin"), QStringLiteral("2"), SuperUserPosition};
    // A second connection to the same file plays the other desk. Its writes bypass the open
    // windows, which therefore keep what they read earlier.
    Database deskB = Database::open(db().path(), QStringLiteral("k"));
    const auto usersNamed = [&] { return db().scalar(QStringLiteral("SELECT group_concat(UserID || ' ' || UserName, ', ') FROM Users")).toString(); };

    frmUsers users;
    users.show();
    auto* userList = child<QTreeWidget>(&users, "LV1");
    doubleClickRow(userList, 1);  // Ravi
    deskB.exec(QStringLiteral("DELETE FROM Users WHERE UserID = 3"));
    UserRecord meena{0, QStringLiteral("Meena"), QStringLiteral("Nurse"), {}, {}};
    // The new record starts with 0 and is given its number by the call. With user 3 gone, 3 is
    // handed out again, which is the case this test needs.
    ASSERT_EQ(addUser(deskB, super, meena, QStringLiteral("m")), UserChange::Done);
    ASSERT_EQ(meena.userId, 3);
    // The screen still holds Ravi under number 3. A save that went by number alone would rename
    // Meena to "Ravi K".
    child<QLineEdit>(&users, "txtUserName")->setText(QStringLiteral("Ravi K"));
    dialogs.shown.clear();
    child<QAbstractButton>(&users, "cmdAdd")->click();
    EXPECT_EQ(shown(), QStringList({"|This user was deleted or changed at another desk after it was opened here. Nothing was saved: open it again."}));
    EXPECT_EQ(usersNamed(), QStringLiteral("2 Admin, 3 Meena"));
    // The list was filled before Meena existed; reading it again puts her in row 1, where Ravi
    // was.
    users.Lv1Load();
    doubleClickRow(userList, 1);  // Meena
    child<QLineEdit>(&users, "txtUserName")->setText(QStringLiteral("Meena K"));
    child<QAbstractButton>(&users, "cmdAdd")->click();
    EXPECT_EQ(usersNamed(), QStringLiteral("2 Admin, 3 Meena K"));
    dialogs.shown.clear();
    // Follows the save without a new load. The screen has to hold the row as its own save left it,
    // or its own change would look like one made at another desk.
    child<QAbstractButton>(&users, "cmdDelete")->click();
    EXPECT_EQ(shown().last(), QStringLiteral("|User Delete"));
    EXPECT_EQ(usersNamed(), QStringLiteral("2 Admin"));

    frmPosition positions;
    positions.show();
    auto* add = child<QAbstractButton>(&positions, "cmdAdd");
    auto* update = child<QAbstractButton>(&positions, "cmdUpdate");
    auto* name = child<QLineEdit>(&positions, "txtPositionName");
    // Restricted to the Sales rows, which gives one entry per position and ends it with the add
    // right: "1 Desk Y" means that adding is granted.
    const auto rights = [&] {
        return db().scalar(QStringLiteral("SELECT group_concat(PositionID || ' ' || Position1 || ' ' || ADD1, ', ') FROM UserProfile"
                                          " WHERE Entry = 'Sales'")).toString();
    };
    add->click();
    name->setText(QStringLiteral("Desk"));
    add->click();
    PositionRights atB;
    // Desk B has to load the position first, because its update is checked against the row it
    // holds in the same way as the screen's.
    ASSERT_TRUE(loadPosition(deskB, 1, atB));
    QHash<QString, AreaRights> sales;
    sales.insert(RightArea::Sales, AreaRights{true, true, true, true, true});
    updatePosition(deskB, super, atB.held, QStringLiteral("Desk"), sales);
    // Update right after Add writes under the number saved, as the screen saved it: saved again since.
    update->setEnabled(true);
    name->setText(QStringLiteral("Desk"));
    dialogs.shown.clear();
    update->click();
    EXPECT_EQ(shown(), QStringList({"|This position was deleted or changed at another desk after it was opened here. Nothing was saved: open it again."}));
    // The Y is desk B's. No box was ticked on this screen, so had its update gone through, the
    // letter would be N.
    EXPECT_EQ(rights(), QStringLiteral("1 Desk Y"));
    // Loading again takes over the row as desk B left it, and from then on a change from this
    // screen is accepted.
    doubleClickRow(child<QTreeWidget>(&positions, "Lv1"), 0);
    child<QCheckBox>(&positions, "chkSalesAdd")->setChecked(false);
    update->click();
    EXPECT_EQ(rights(), QStringLiteral("1 Desk N"));
    deskB.close();
}

// The roles screen says in words that the first user's position is no name to take, on a new
// position and on a loaded one, and writes nothing.
TEST_F(ScreensTest, PositionsScreenRefusesTheFirstUsersPosition) {
    logInAs(QStringLiteral("2"), QStringLiteral("SUPER USER"));
    frmPosition screen;
    screen.show();
    auto* add = child<QAbstractButton>(&screen, "cmdAdd");
    auto* update = child<QAbstractButton>(&screen, "cmdUpdate");
    auto* name = child<QLineEdit>(&screen, "txtPositionName");
    const QString said = QStringLiteral("|SUPER USER is the position of the first user, Enter another Position Name");
    // Switches to adding once, before the loop. A refused save leaves the screen in that mode, so
    // the click in the second round saves again instead of opening a new entry.
    add->click();
    for (const char* typed : {"Super User", "SUPER USER"}) {
        SCOPED_TRACE(typed);
        name->setText(QString::fromUtf8(typed));
        dialogs.shown.clear();
        add->click();
        EXPECT_EQ(shown(), QStringList{said});
        // Nothing has been loaded, so Update is turned on by hand to send the same name down the
        // other way of saving.
        update->setEnabled(true);
        dialogs.shown.clear();
        update->click();
        EXPECT_EQ(shown(), QStringList{said});
    }
    EXPECT_EQ(rows("UserProfile"), 0);
}

} // namespace

// The unnamed namespace is closed above, but its names stay visible in the rest of the file, so
// the fixture can still be used here.
TEST_F(ScreensTest, SaveButtonsFollowTheModeNotTheCaption) {
    addPlainUser(2, QStringLiteral("Admin"), QStringLiteral("SUPER USER"), QStringLiteral("a"));
    addPlainUser(3, QStringLiteral("Ravi"), QStringLiteral("SUPER USER"), QStringLiteral("r"));
    logInAs(QStringLiteral("2"), QStringLiteral("SUPER USER"));

    // Users: each mode shows its caption; a caption that says otherwise changes nothing.
    frmUsers users;
    users.show();
    auto* addUser = child<QAbstractButton>(&users, "cmdAdd");
    struct Case {
        frmUsers::Mode mode;
        const char* caption;
    };
    for (const Case& c : {Case{frmUsers::Mode::View, "&New"}, Case{frmUsers::Mode::Add, "&Save"}, Case{frmUsers::Mode::Modify, "&Update"}}) {
        // Setting the mode sets the caption too, so a test that wants the two to disagree must
        // change the caption afterwards.
        users.setMode(c.mode);
        EXPECT_EQ(users.mode(), c.mode);
        EXPECT_EQ(addUser->text(), QLatin1String(c.caption));
    }
    doubleClickRow(child<QTreeWidget>(&users, "LV1"), 1);  // Ravi, to modify
    ASSERT_EQ(users.mode(), frmUsers::Mode::Modify);
    // The caption now says save while the mode is still Modify. If the caption decided, the click
    // would add a third user; the row count stays 2 and Ravi is renamed.
    addUser->setText(QStringLiteral("&Save"));
    child<QLineEdit>(&users, "txtUserName")->setText(QStringLiteral("Ravi K"));
    addUser->click();
    EXPECT_EQ(rows("Users"), 2);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT UserName FROM Users WHERE UserID = 3")).toString(), QStringLiteral("Ravi K"));
    EXPECT_EQ(users.mode(), frmUsers::Mode::View);
    EXPECT_EQ(addUser->text(), QStringLiteral("&New"));

    // Positions: in Add mode the button saves whatever its caption says.
    frmPosition positions;
    positions.show();
    auto* addPosition = child<QAbstractButton>(&positions, "cmdAdd");
    EXPECT_EQ(addPosition->text(), QStringLiteral("&Add"));
    positions.setMode(frmPosition::Mode::Add);
    EXPECT_EQ(addPosition->text(), QStringLiteral("&Save"));
    // The opposite disagreement: going by this caption, the click would only open a new entry and
    // write nothing.
    addPosition->setText(QStringLiteral("&Add"));
    child<QLineEdit>(&positions, "txtPositionName")->setText(QStringLiteral("Billing"));
    // Counted before the click, so the check needs only that rows were added, not how many.
    const qint64 before = rows("UserProfile");
    addPosition->click();
    EXPECT_GT(rows("UserProfile"), before);
    EXPECT_EQ(positions.mode(), frmPosition::Mode::View);
    EXPECT_EQ(addPosition->text(), QStringLiteral("&Add"));
}

TEST_F(ScreensTest, PositionsAndUsersScreensFailInTheProgramWideErrorBox) {
    addPlainUser(2, QStringLiteral("Admin"), QStringLiteral("SUPER USER"), QStringLiteral("a"));
    logInAs(QStringLiteral("2"), QStringLiteral("SUPER USER"));
    frmPosition positions;
    frmUsers users;
    // Dropped after both windows are built, so that they open normally and fail only when they
    // next read.
    db().exec(QStringLiteral("DROP TABLE UserProfile"));
    db().exec(QStringLiteral("DROP TABLE Users"));

    // "Error", the number, a carriage return, a blank and the description, under an empty title.
    child<QLineEdit>(&positions, "txtSearch")->setText(QStringLiteral("F"));
    doubleClickRow(child<QTreeWidget>(&users, "LV1"), 0);
    // One box for each failure. The count is asserted first, because the loop below would pass
    // without checking anything if no box had been shown.
    ASSERT_EQ(dialogs.shown.size(), 2);
    for (const auto& box : dialogs.shown) {
        EXPECT_EQ(box.title, QString());
        EXPECT_TRUE(box.text.startsWith(QStringLiteral("Error "))) << box.text.toStdString();
        // "no such table" is SQLite's own wording, so the box passes on the database's
        // description. The error number before it is left open.
        EXPECT_TRUE(box.text.contains(QStringLiteral("\r no such table"))) << box.text.toStdString();
    }
}
