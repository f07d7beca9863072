#include "CompanyFixture.h"

#include "company/SchemaCatalogue.h"
#include "platform/PasswordHash.h"
#include "users/Login.h"
#include "users/UserAccounts.h"

using namespace vantrel;

namespace {

class LoginTest : public CompanyFixture {
protected:
    void addHashedUser(qint64 id, const QString& name, const QString& position, const QVariant& p, const QVariant& p1) {
        auto h = [](const QVariant& v) { return v.isNull() ? QVariant() : QVariant(storedPassword(v.toString())); };
        addPlainUser(id, name, position, h(p), h(p1));
    }
    qint64 loginRows() { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM Login")).toLongLong(); }
};

TEST_F(LoginTest, MatchesNameAndEitherPasswordWithoutRegardToCase) {
    addHashedUser(2, QStringLiteral("D'Souza"), QStringLiteral("SUPER USER"), QStringLiteral("Secret1"), QVariant());
    addHashedUser(3, QStringLiteral("ASHA"), QStringLiteral("Front Office"), QStringLiteral("first"), QStringLiteral("second"));
    addHashedUser(4, QStringLiteral("Empty"), QStringLiteral("Nurse"), QString(""), QVariant());
    addHashedUser(5, QStringLiteral("Nobody"), QStringLiteral("Nurse"), QVariant(), QVariant());

    struct Case { const char* name; const char* password; LoginResult expected; };
    const Case cases[] = {
        {"d'souza", "secret1", LoginResult::Ok},            // apostrophe in the name, password in small letters
        {"D'SOUZA", "SECRET1", LoginResult::Ok},
        {"D'Souza", "Secret2", LoginResult::WrongPassword},
        {"D'Souza", "", LoginResult::WrongPassword},        // no second password to fall back on
        {"asha", "FIRST", LoginResult::Ok},
        {"asha", "Second", LoginResult::Ok},                // the second password is accepted too
        {"asha", "third", LoginResult::WrongPassword},
        {"empty", "", LoginResult::Ok},                     // an empty stored password matches an empty box
        {"nobody", "", LoginResult::WrongPassword},         // a missing password never matches
        {"D'Souza ", "secret1", LoginResult::UnknownUser},  // the typed name is not trimmed
        {"' OR '1'='1", "x", LoginResult::UnknownUser},
        {"Enter User Name", "Enter Password", LoginResult::UnknownUser},
    };
    qint64 expectedRows = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.password);
        const LoginOutcome out = attemptLogin(db(), QString::fromUtf8(c.name), QString::fromUtf8(c.password));
        EXPECT_EQ(out.result, c.expected);
        if (c.expected == LoginResult::Ok) ++expectedRows;
        EXPECT_EQ(loginRows(), expectedRows);  // only a good login writes a row
    }
}

TEST_F(LoginTest, GoodLoginWritesNumberedRowAndLoadsState) {
    addHashedUser(2, QStringLiteral("Admin"), QStringLiteral("SUPER USER"), QStringLiteral("pw"), QVariant());
    addHashedUser(3, QStringLiteral("Ravi"), QStringLiteral("Front Office"), QStringLiteral("pw"), QVariant());
    db().exec(QStringLiteral("UPDATE Options SET OM1 = 'http://sms.test/send?', OT9 = '&to=', OT10 = '&msg='"));

    const QDateTime at(QDate(2025, 5, 2), QTime(9, 30));
    const LoginOutcome first = attemptLogin(db(), QStringLiteral("admin"), QStringLiteral("PW"), at);
    ASSERT_EQ(first.result, LoginResult::Ok);
    EXPECT_EQ(first.loginNo, 1);
    const LoginOutcome second = attemptLogin(db(), QStringLiteral("ravi"), QStringLiteral("pw"), at.addSecs(60));
    EXPECT_EQ(second.loginNo, 2);

    Recordset rs = db().query(QStringLiteral("SELECT * FROM Login WHERE LoginNo = 2"));
    ASSERT_TRUE(rs.next());
    EXPECT_EQ(rs.integer(QStringLiteral("UserID")), 3);
    EXPECT_EQ(rs.text(QStringLiteral("LoginDateTime")), QStringLiteral("2025-05-02 09:31:00"));
    EXPECT_TRUE(rs.isNull(QStringLiteral("LogOut")));

    EXPECT_EQ(Session.SessionLoginNo, 2);
    EXPECT_EQ(Session.LoginUserName, QStringLiteral("Ravi"));
    EXPECT_EQ(Session.LoginUserID, QStringLiteral("3"));
    EXPECT_EQ(Session.LoginUserPosition, QStringLiteral("Front Office"));
    EXPECT_EQ(Session.FYStartYear, QStringLiteral("2025"));
    EXPECT_EQ(Session.FYEndYear, QStringLiteral("2026"));
    EXPECT_EQ(Session.CurrentCompanyName, QStringLiteral("Shanti Clinic"));
    EXPECT_EQ(Session.CurrentCompanyCity, QStringLiteral("Pune"));
    EXPECT_EQ(Session.CurrentCompanySubName, QStringLiteral("27"));
    EXPECT_EQ(Session.CurrentCompanyCountry, QStringLiteral("India"));
    EXPECT_EQ(Session.MailSender, QStringLiteral("desk@clinic.test"));
    EXPECT_EQ(Session.MailPassword, QStringLiteral("mailpw"));
    EXPECT_EQ(second.yearText, QStringLiteral("01-04-2025 To 31-03-2026"));

    EXPECT_EQ(lastLoginLine(db()),
              QStringLiteral("Last Login Dt : 02-May-25 09:31:00 AM\n User : Ravi Position : Front Office"));
    EXPECT_EQ(loginTitle({QStringLiteral("vantrel"), QStringLiteral("12.0"), Session.CurrentCompanyName, second.city,
                          second.yearText, Session.LoginUserName, Session.LoginUserPosition, QStringLiteral("/data/Data 7")}),
              QStringLiteral("vantrel #12.0 [Shanti Clinic,Pune ] [FY=01-04-2025 To 31-03-2026] User =  Ravi [Front Office] @/data/Data 7"));

    // The general date format leaves out a time of midnight.
    attemptLogin(db(), QStringLiteral("admin"), QStringLiteral("pw"), QDateTime(QDate(2025, 5, 3), QTime(0, 0)));
    EXPECT_EQ(lastLoginLine(db()), QStringLiteral("Last Login Dt : 03-May-25\n User : Admin Position : SUPER USER"));
}

TEST_F(LoginTest, LogsInOnTheDatabaseGivenNotTheOpenCompany) {
    addHashedUser(2, QStringLiteral("Admin"), QStringLiteral("SUPER USER"), QStringLiteral("pw"), QVariant());
    const QString path = home.file(QStringLiteral("Other.mdb"));
    createDatabase(path, QStringLiteral("k2"), DbKind::Company);
    Database other = Database::open(path, QStringLiteral("k2"));
    other.exec(QStringLiteral("INSERT INTO Company (CompanyName, city) VALUES ('Other Clinic', 'Nashik')"));
    other.exec(QStringLiteral("INSERT INTO Users (UserID, UserName, UserPosition, Password) VALUES (7, 'Meera', 'Nurse', ?)"),
               {storedPassword(QStringLiteral("m"))});

    EXPECT_EQ(attemptLogin(other, QStringLiteral("admin"), QStringLiteral("pw")).result, LoginResult::UnknownUser);
    const LoginOutcome out = attemptLogin(other, QStringLiteral("meera"), QStringLiteral("M"));
    ASSERT_EQ(out.result, LoginResult::Ok);
    EXPECT_EQ(out.city, QStringLiteral("Nashik"));
    EXPECT_EQ(Session.LoginUserID, QStringLiteral("7"));
    EXPECT_EQ(Session.CurrentCompanyName, QStringLiteral("Other Clinic"));
    EXPECT_EQ(other.scalar(QStringLiteral("SELECT UserID FROM Login")).toLongLong(), 7);
    EXPECT_EQ(loginRows(), 0);  // the open company's book of logins is untouched
    other.close();
}

TEST_F(LoginTest, LastLoginLineEmptyWithoutLoginOrUser) {
    EXPECT_EQ(lastLoginLine(db()), QString());
    db().exec(QStringLiteral("INSERT INTO Login (LoginNo, UserID, LoginDateTime) VALUES (1, 99, '2025-05-02 09:00:00')"));
    EXPECT_EQ(lastLoginLine(db()), QString());
}

TEST_F(LoginTest, ClearTextPasswordsAreHashedAtTheFirstGoodLogin) {
    addPlainUser(2, QStringLiteral("Admin"), QStringLiteral("SUPER USER"), QStringLiteral("Secret"), QStringLiteral("Other"));
    addPlainUser(3, QStringLiteral("Asha"), QStringLiteral("Nurse"), QStringLiteral("plain"));

    EXPECT_EQ(attemptLogin(db(), QStringLiteral("admin"), QStringLiteral("wrong")).result, LoginResult::WrongPassword);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Password FROM Users WHERE UserID = 2")).toString(), QStringLiteral("Secret"));

    ASSERT_EQ(attemptLogin(db(), QStringLiteral("admin"), QStringLiteral("SECRET")).result, LoginResult::Ok);
    Recordset rs = db().query(QStringLiteral("SELECT Password, Password1 FROM Users WHERE UserID = 2"));
    ASSERT_TRUE(rs.next());
    EXPECT_TRUE(isPasswordHash(rs.text(QStringLiteral("Password"))));
    EXPECT_TRUE(isPasswordHash(rs.text(QStringLiteral("Password1"))));
    // Another user's clear text waits for that user's own login.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Password FROM Users WHERE UserID = 3")).toString(), QStringLiteral("plain"));

    // Both passwords still work, in any case, after the change.
    EXPECT_EQ(attemptLogin(db(), QStringLiteral("Admin"), QStringLiteral("secret")).result, LoginResult::Ok);
    EXPECT_EQ(attemptLogin(db(), QStringLiteral("Admin"), QStringLiteral("oTHER")).result, LoginResult::Ok);
    EXPECT_EQ(attemptLogin(db(), QStringLiteral("Admin"), QStringLiteral("Secrets")).result, LoginResult::WrongPassword);
}

// Wrong passwords for one name in a row: after three, each attempt waits, the pause doubling to its
// ceiling; a name that is no user counts alike; another name is not held up; a good password still
// gets in (after its wait) and forgets the count, and so does a quiet spell. No name is locked out.
TEST_F(LoginTest, RepeatedWrongPasswordsForANameAreSlowedButNeverLockedOut) {
    addHashedUser(2, QStringLiteral("Admin"), QStringLiteral("SUPER USER"), QStringLiteral("pw"), QVariant());
    qint64 clock = 0;
    QList<qint64> waits;
    LoginThrottle throttle([&clock] { return clock; }, [&](qint64 ms) {
        waits << ms;
        clock += ms;
    });
    const QDateTime at(QDate(2025, 5, 2), QTime(9, 0));
    auto attempt = [&](const char* name, const char* password) {
        return attemptLogin(db(), QString::fromUtf8(name), QString::fromUtf8(password), at, throttle).result;
    };

    for (int i = 0; i < 10; ++i) EXPECT_EQ(attempt("admin", "wrong"), LoginResult::WrongPassword);
    EXPECT_EQ(waits, (QList<qint64>{1000, 2000, 4000, 8000, 16000, 30000, 30000}));
    waits.clear();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(attempt("nobody", "wrong"), LoginResult::UnknownUser);
    EXPECT_EQ(waits, (QList<qint64>{1000, 2000}));  // as a user's name is slowed
    waits.clear();
    EXPECT_EQ(attempt("ADMIN", "PW"), LoginResult::Ok);  // the same name in other letters: waits, then gets in
    EXPECT_EQ(waits, QList<qint64>{30000});
    waits.clear();
    for (int i = 0; i < 3; ++i) attempt("admin", "wrong");
    EXPECT_TRUE(waits.isEmpty());  // the good login forgot the count
    clock += LoginThrottle::kForgetAfterMs + 1;
    attempt("admin", "wrong");
    EXPECT_TRUE(waits.isEmpty());  // and so does a quiet spell
    for (int i = 0; i < 2; ++i) attempt("admin", "wrong");  // three in a row now
    clock -= 2 * LoginThrottle::kForgetAfterMs;  // a clock set back: no count outlives its spell
    attempt("admin", "wrong");
    EXPECT_TRUE(waits.isEmpty());
    EXPECT_EQ(loginRows(), 1);
}

// The count is the company file's: two desks (two connections, each with its own throttle, as two
// programs have) add to one count, a restart finds it, a good login at one desk clears it for the
// other, and the same name in another company file is counted apart.
TEST_F(LoginTest, WrongPasswordsAreCountedPerCompanyFileAcrossDesksAndRestarts) {
    addHashedUser(2, QStringLiteral("Admin"), QStringLiteral("SUPER USER"), QStringLiteral("pw"), QVariant());
    const qint64 clock = 1'765'000'000'000;
    QList<qint64> waits;
    auto desk = [&] { return LoginThrottle([clock] { return clock; }, [&waits](qint64 ms) { waits << ms; }); };
    auto attempt = [](Database& file, LoginThrottle& throttle, const char* password) {
        return attemptLogin(file, QStringLiteral("admin"), QString::fromUtf8(password), QDateTime::currentDateTime(), throttle).result;
    };
    LoginThrottle first = desk();
    Database second = Database::open(db().path(), QStringLiteral("k"));
    LoginThrottle secondThrottle = desk();

    EXPECT_EQ(attempt(db(), first, "wrong"), LoginResult::WrongPassword);
    EXPECT_EQ(attempt(second, secondThrottle, "wrong"), LoginResult::WrongPassword);
    EXPECT_EQ(attempt(db(), first, "wrong"), LoginResult::WrongPassword);
    EXPECT_TRUE(waits.isEmpty());
    EXPECT_EQ(attempt(second, secondThrottle, "wrong"), LoginResult::WrongPassword);  // the fourth of the name
    EXPECT_EQ(waits, QList<qint64>{1000});

    // A restart: a new connection and a new throttle find the count.
    second.close();
    Database restarted = Database::open(db().path(), QStringLiteral("k"));
    LoginThrottle restartedThrottle = desk();
    waits.clear();
    EXPECT_EQ(restartedThrottle.pauseFor(restarted, QStringLiteral("ADMIN")), 2000);

    // Another company file keeps its own count for the same name.
    const QString otherPath = home.file(QStringLiteral("Other.mdb"));
    createDatabase(otherPath, QStringLiteral("k"), DbKind::Company);
    Database other = Database::open(otherPath, QStringLiteral("k"));
    EXPECT_EQ(first.pauseFor(other, QStringLiteral("ADMIN")), 0);

    // A good login at the first desk clears the count for the others.
    EXPECT_EQ(attempt(db(), first, "pw"), LoginResult::Ok);
    EXPECT_EQ(restartedThrottle.pauseFor(restarted, QStringLiteral("ADMIN")), 0);
    other.close();
    restarted.close();
}

} // namespace
