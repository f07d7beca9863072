#include "CompanyFixture.h"

#include "platform/PasswordHash.h"
#include "users/Login.h"
#include "users/UserAccounts.h"

using namespace vantrel;

namespace {

using UserAccountsTest = CompanyFixture;

qint64 count(Database& db, const QString& where = QStringLiteral("1")) {
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM Users WHERE ") + where).toLongLong();
}

TEST_F(UserAccountsTest, AnyUserButTheLastSuperUserMayBeDeleted) {
    addPlainUser(2, QStringLiteral("Admin"), QStringLiteral("SUPER USER"), QStringLiteral("a"));
    addPlainUser(3, QStringLiteral("Ravi"), QStringLiteral("Front Office"), QStringLiteral("r"));
    actAs(QStringLiteral("2"), QStringLiteral("SUPER USER"));
    // The last SUPER USER may not be moved to another position on an update.
    UserRecord admin{2, QStringLiteral("Admin"), QStringLiteral("Front Office"), {}, {}};
    EXPECT_EQ(updateUser(db(), by, admin, QString()), UserChange::LastSuperUser);

    EXPECT_EQ(deleteUser(db(), by, HeldRow::asItStands(3)), UserChange::Done);
    EXPECT_EQ(deleteUser(db(), by, HeldRow::asItStands(3)), UserChange::NotFound);
    // The logged-in user, but the last SUPER USER: the company would be left with nobody to log in.
    EXPECT_EQ(deleteUser(db(), by, HeldRow::asItStands(2)), UserChange::LastSuperUser);
    EXPECT_EQ(count(db()), 1);
    // A position in other letter case is no SUPER USER: it manages no users, so it leaves the last one in place.
    addPlainUser(5, QStringLiteral("Lower"), QStringLiteral("super user"), QStringLiteral("l"));
    EXPECT_EQ(updateUser(db(), by, admin, QString()), UserChange::LastSuperUser);
    EXPECT_EQ(deleteUser(db(), by, HeldRow::asItStands(2)), UserChange::LastSuperUser);
}

TEST_F(UserAccountsTest, NamesAreSavedAsTyped) {
    addPlainUser(2, QStringLiteral("Admin"), QStringLiteral("SUPER USER"), QStringLiteral("a"));
    actAs(QStringLiteral("2"), QStringLiteral("SUPER USER"));

    UserRecord u{0, QString(), QStringLiteral("Nurse"), {}, {}};
    EXPECT_EQ(addUser(db(), by, u, QStringLiteral("x")), UserChange::Done);
    u.userName = QStringLiteral("ADMIN");
    EXPECT_EQ(addUser(db(), by, u, QStringLiteral("x")), UserChange::Done);
    u.userName = QStringLiteral("O'Brien");
    ASSERT_EQ(addUser(db(), by, u, QStringLiteral("x")), UserChange::Done);
    EXPECT_EQ(u.userId, 5);
    u.userName = QStringLiteral("admin");
    EXPECT_EQ(updateUser(db(), by, u, QString()), UserChange::Done);
    EXPECT_EQ(count(db()), 4);
    EXPECT_EQ(count(db(), QStringLiteral("UserName = ''")), 1);
    EXPECT_EQ(count(db(), QStringLiteral("UserName = 'admin' COLLATE BINARY")), 1);  // as typed, letter for letter
}

TEST_F(UserAccountsTest, UpdateChangesTheRowInPlace) {
    addPlainUser(2, QStringLiteral("Admin"), QStringLiteral("SUPER USER"), QStringLiteral("a"));
    addPlainUser(3, QStringLiteral("Ravi"), QStringLiteral("Front Office"), QStringLiteral("old"), QStringLiteral("other"));
    actAs(QStringLiteral("2"), QStringLiteral("SUPER USER"));

    UserRecord r;
    ASSERT_TRUE(loadUser(db(), 3, r));
    r.userName = QStringLiteral("Ravi K");
    r.userCode = QStringLiteral("RK");
    ASSERT_EQ(updateUser(db(), by, r, QString(), &r.held), UserChange::Done);  // password left as it was
    Recordset rs = db().query(QStringLiteral("SELECT rowid, * FROM Users WHERE UserID = 3"));
    ASSERT_TRUE(rs.next());
    EXPECT_EQ(rs.integer(QStringLiteral("rowid")), 2);  // the same row, not a new one
    EXPECT_EQ(rs.text(QStringLiteral("UserFullName")), QStringLiteral("Ravi"));
    EXPECT_EQ(rs.text(QStringLiteral("OT1")), QStringLiteral("RK"));
    EXPECT_EQ(attemptLogin(db(), QStringLiteral("ravi k"), QStringLiteral("OLD")).result, LoginResult::Ok);
    EXPECT_EQ(attemptLogin(db(), QStringLiteral("ravi k"), QStringLiteral("other")).result, LoginResult::WrongPassword);

    actAs(QStringLiteral("2"), QStringLiteral("SUPER USER"));
    ASSERT_EQ(updateUser(db(), by, r, QStringLiteral("New")), UserChange::Done);
    EXPECT_TRUE(isPasswordHash(db().scalar(QStringLiteral("SELECT Password FROM Users WHERE UserID = 3")).toString()));
    EXPECT_EQ(attemptLogin(db(), QStringLiteral("Ravi K"), QStringLiteral("new")).result, LoginResult::Ok);
    EXPECT_EQ(attemptLogin(db(), QStringLiteral("Ravi K"), QStringLiteral("old")).result, LoginResult::WrongPassword);
}

TEST_F(UserAccountsTest, ChangesFollowTheRightsOfTheLoggedInPosition) {
    addPlainUser(2, QStringLiteral("Admin"), QStringLiteral("SUPER USER"), QStringLiteral("a"));
    addPlainUser(3, QStringLiteral("Ravi"), QStringLiteral("Front Office"), QStringLiteral("r"));
    addPlainUser(4, QStringLiteral("Asha"), QStringLiteral("Nurse"), QStringLiteral("n"));
    addRight(1, QStringLiteral("Front Office"), QStringLiteral("User"), QStringLiteral("NYYYY"));
    addRight(2, QStringLiteral("Nurse"), QStringLiteral("User"), QStringLiteral("YYNYY"));

    UserRecord r{4, QStringLiteral("Asha"), QStringLiteral("Nurse"), {}, {}};
    UserRecord fresh{0, QStringLiteral("New"), QStringLiteral("Nurse"), {}, {}};

    actAs(QStringLiteral("3"), QStringLiteral("Front Office"));  // may delete, may not add, never update
    EXPECT_EQ(addUser(db(), by, fresh, QStringLiteral("x")), UserChange::NotAllowed);
    EXPECT_EQ(updateUser(db(), by, r, QString()), UserChange::NotAllowed);
    actAs(QStringLiteral("4"), QStringLiteral("Nurse"));  // may add, not delete
    EXPECT_EQ(deleteUser(db(), by, HeldRow::asItStands(3)), UserChange::NotAllowed);
    EXPECT_EQ(addUser(db(), by, fresh, QStringLiteral("x")), UserChange::Done);
    actAs(QStringLiteral("9"), QStringLiteral("Lab"));  // no User row: may add only
    EXPECT_EQ(deleteUser(db(), by, HeldRow::asItStands(3)), UserChange::NotAllowed);
    EXPECT_EQ(updateUser(db(), by, r, QString()), UserChange::NotAllowed);
    actAs(QStringLiteral("3"), QStringLiteral("Front Office"));
    EXPECT_EQ(deleteUser(db(), by, HeldRow::asItStands(fresh.userId)), UserChange::Done);
    EXPECT_EQ(count(db()), 3);
}

TEST_F(UserAccountsTest, TheUserActedForDecidesNotTheOneLoggedIn) {
    addPlainUser(2, QStringLiteral("Admin"), QStringLiteral("SUPER USER"), QStringLiteral("a"));
    addPlainUser(3, QStringLiteral("Ravi"), QStringLiteral("Front Office"), QStringLiteral("r"));
    addPlainUser(4, QStringLiteral("Boss"), QStringLiteral("SUPER USER"), QStringLiteral("b"));
    addRight(1, QStringLiteral("Front Office"), QStringLiteral("User"), QStringLiteral("NNNYY"));
    logInAs(QStringLiteral("2"), QStringLiteral("SUPER USER"));  // the desk's session

    UserRecord fresh{0, QStringLiteral("New"), QStringLiteral("Nurse"), {}, {}};
    UserRecord ravi{3, QStringLiteral("Ravi"), QStringLiteral("Front Office"), {}, {}};
    actAs(QStringLiteral("3"), QStringLiteral("Front Office"));
    EXPECT_EQ(addUser(db(), by, fresh, QStringLiteral("x")), UserChange::NotAllowed);
    EXPECT_EQ(updateUser(db(), by, ravi, QString()), UserChange::NotAllowed);
    EXPECT_EQ(deleteUser(db(), by, HeldRow::asItStands(4)), UserChange::NotAllowed);
    EXPECT_FALSE(mayUpdateUsers(db(), by));
    EXPECT_FALSE(mayDeleteUsers(db(), by));

    // A SUPER USER may remove the one logged in here, but not the last SUPER USER, himself.
    actAs(QStringLiteral("4"), QStringLiteral("SUPER USER"));
    EXPECT_EQ(deleteUser(db(), by, HeldRow::asItStands(2)), UserChange::Done);
    EXPECT_EQ(deleteUser(db(), by, HeldRow::asItStands(4)), UserChange::LastSuperUser);
    EXPECT_EQ(count(db()), 2);
}

TEST_F(UserAccountsTest, ListFiltersByLiteralPrefixSortedByName) {
    addPlainUser(2, QStringLiteral("zed"), QStringLiteral("SUPER USER"), QStringLiteral("a"));
    addPlainUser(3, QStringLiteral("Ravi"), QStringLiteral("Front Office"), QStringLiteral("r"));
    addPlainUser(4, QStringLiteral("raj"), QStringLiteral("Nurse"), QStringLiteral("n"));
    addPlainUser(5, QStringLiteral("R%x"), QStringLiteral("Nurse"), QStringLiteral("n"));
    auto names = [&](const QString& prefix) {
        QStringList out;
        for (const auto& u : listUsers(db(), prefix)) out << u.userName;
        return out;
    };
    EXPECT_EQ(names(QString()), QStringList({"R%x", "raj", "Ravi", "zed"}));
    EXPECT_EQ(names(QStringLiteral("RA")), QStringList({"raj", "Ravi"}));
    EXPECT_EQ(names(QStringLiteral("R%")), QStringList({"R%x"}));
    EXPECT_EQ(names(QStringLiteral("*")), QStringList());
    EXPECT_EQ(nextUserId(db()), 6);
}

} // namespace
