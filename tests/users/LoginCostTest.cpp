// The login's cost: the password check (a deliberate hash) runs once per attempt, whatever the name
// and whichever password matches, and never before the login window shows.
#include "CompanyFixture.h"

#include "platform/PasswordHash.h"
#include "users/Login.h"
#include "users/UserAccounts.h"
#include "users/frmLogin.h"

#include <gtest/gtest.h>

#include <QPointer>

#include <atomic>
#include <dlfcn.h>

using namespace vantrel;

namespace {
std::atomic<int> hashesMade{0};
std::atomic<int> hashesChecked{0};
} // namespace

// The password library's two costly calls, counted where the program calls them, then made as ever.
extern "C" int crypto_pwhash_str(char* out, const char* password, unsigned long long length, unsigned long long ops, size_t mem) {
    using Make = int (*)(char*, const char*, unsigned long long, unsigned long long, size_t);
    static const auto make = reinterpret_cast<Make>(dlsym(RTLD_NEXT, "crypto_pwhash_str"));
    ++hashesMade;
    return make(out, password, length, ops, mem);
}
extern "C" int crypto_pwhash_str_verify(const char* stored, const char* password, unsigned long long length) {
    using Check = int (*)(const char*, const char*, unsigned long long);
    static const auto check = reinterpret_cast<Check>(dlsym(RTLD_NEXT, "crypto_pwhash_str_verify"));
    ++hashesChecked;
    return check(stored, password, length);
}

class LoginCostTest : public CompanyFixture {};

TEST_F(LoginCostTest, EveryAttemptChecksOneHashAndTheWindowMakesNone) {
    const QString hash = storedPassword(QStringLiteral("Secret"));
    addPlainUser(2, QStringLiteral("Admin"), QStringLiteral("SUPER USER"), hash, hash);      // as the program saves a user
    addPlainUser(3, QStringLiteral("Asha"), QStringLiteral("Nurse"), hash);                  // as company creation does
    addPlainUser(4, QStringLiteral("Old"), QStringLiteral("Nurse"), QStringLiteral("plain"));  // kept in the clear
    addPlainUser(5, QStringLiteral("Nobody"), QStringLiteral("Nurse"), QVariant());          // no password

    hashesMade = hashesChecked = 0;
    QPointer<frmLogin> login = new frmLogin;
    EXPECT_EQ(hashesMade, 0);
    EXPECT_EQ(hashesChecked, 0);
    delete login;

    struct Case {
        const char* name;
        const char* password;
        LoginResult result;
    };
    const Case cases[] = {
        {"admin", "secret", LoginResult::Ok},
        {"admin", "wrong", LoginResult::WrongPassword},
        {"asha", "SECRET", LoginResult::Ok},
        {"asha", "wrong", LoginResult::WrongPassword},
        {"nobody", "", LoginResult::WrongPassword},
        {"old", "wrong", LoginResult::WrongPassword},
        {"no such user", "secret", LoginResult::UnknownUser},
        {"no such user", "", LoginResult::UnknownUser},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.password);
        hashesMade = hashesChecked = 0;
        EXPECT_EQ(attemptLogin(db(), QString::fromUtf8(c.name), QString::fromUtf8(c.password)).result, c.result);
        EXPECT_EQ(hashesChecked, 1);
        EXPECT_EQ(hashesMade, 0);
    }
}

// A user whose two passwords differ (left so by older data): either still logs in, the second
// checked only when the first does not match.
TEST_F(LoginCostTest, TwoDifferentPasswordsAreCheckedInTurn) {
    addPlainUser(2, QStringLiteral("Admin"), QStringLiteral("SUPER USER"), storedPassword(QStringLiteral("first")),
                 storedPassword(QStringLiteral("second")));
    for (const auto& [password, checks, result] : {std::tuple{"FIRST", 1, LoginResult::Ok}, std::tuple{"second", 2, LoginResult::Ok},
                                                   std::tuple{"third", 2, LoginResult::WrongPassword}}) {
        SCOPED_TRACE(password);
        hashesChecked = 0;
        EXPECT_EQ(attemptLogin(db(), QStringLiteral("admin"), QString::fromUtf8(password)).result, result);
        EXPECT_EQ(hashesChecked, checks);
    }
}

// The hash a name that is no user is checked against costs what a user's does: the same kind and
// limits as every stored password's, and no password matches it.
TEST_F(LoginCostTest, TheHashForNoUserCostsWhatAUsersDoes) {
    const QString made = hashPassword(QStringLiteral("X"));
    const QString none = noUsersHashForTests();
    const auto costs = [](const QString& h) { return h.left(h.lastIndexOf(QLatin1Char('$'), h.lastIndexOf(QLatin1Char('$')) - 1)); };
    EXPECT_EQ(costs(none), costs(made));
    EXPECT_TRUE(costs(made).startsWith(QStringLiteral("$argon2id$v=19$m=")));
    for (const char* typed : {"", "X", "NO USER'S PASSWORD", "ENTER PASSWORD"}) EXPECT_FALSE(verifyPassword(none, QString::fromUtf8(typed)));
}

// Older data kept both passwords in the clear, the same one (in any letter case): the login that
// hashes them gives both columns one hash, so a later wrong attempt checks one hash, as for a name
// that is no user.
TEST_F(LoginCostTest, PasswordsKeptInTheClearTakeOneHashForBoth) {
    addPlainUser(2, QStringLiteral("Old"), QStringLiteral("Nurse"), QStringLiteral("plain"), QStringLiteral("PLAIN"));
    hashesMade = 0;
    EXPECT_EQ(attemptLogin(db(), QStringLiteral("old"), QStringLiteral("plain")).result, LoginResult::Ok);
    EXPECT_EQ(hashesMade, 1);
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT Password = Password1 AND Password LIKE '$argon2%' FROM Users WHERE UserID = 2")).toBool());
    for (const auto& [password, result] : {std::pair{"wrong", LoginResult::WrongPassword}, std::pair{"Plain", LoginResult::Ok}}) {
        SCOPED_TRACE(password);
        hashesChecked = 0;
        EXPECT_EQ(attemptLogin(db(), QStringLiteral("old"), QString::fromUtf8(password)).result, result);
        EXPECT_EQ(hashesChecked, 1);
    }
}
