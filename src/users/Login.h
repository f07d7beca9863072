#pragma once
// The login: finds the user by name in any letter case, checks the password against the salted
// hashes (either of the user's two passwords), writes the Login row and loads the login state.

#include "platform/Database.h"

#include <QDateTime>
#include <QString>

#include <functional>

namespace vantrel {

enum class LoginResult { Ok, UnknownUser, WrongPassword };

struct LoginOutcome {
    LoginResult result = LoginResult::UnknownUser;
    qint64 loginNo = 0;   // the Login row written (Ok only)
    QString yearText;     // "01-04-2026 To 31-03-2027", for the main window's title
    QString city;         // the company's city, for the title
};

// Wrong passwords for one name in a row slow the next attempts: after a few, each waits a pause
// that doubles up to a ceiling. A good login, or a quiet spell, forgets them: a name is never locked
// out for good. The count is kept in the company file (table LoginFailures, by upper-cased name), so
// every desk of that company and a restart see the same count. The clock and the wait are handed
// in, so the pauses can be checked without waiting.
class LoginThrottle {
public:
    using Clock = std::function<qint64()>;         // milliseconds since the epoch: the desks share it
    using Sleeper = std::function<void(qint64 ms)>;

    static constexpr int kFreeAttempts = 3;
    static constexpr qint64 kFirstPauseMs = 1000;
    static constexpr qint64 kLongestPauseMs = 30000;
    static constexpr qint64 kForgetAfterMs = 15 * 60 * 1000;

    // Empty: the system clock, and a wait that keeps the windows painting while it holds input.
    explicit LoginThrottle(Clock clock = {}, Sleeper sleeper = {});
    // The one the login window uses.
    static LoginThrottle& shared();

    // What the next attempt for `name` (upper-cased) on `db` waits.
    qint64 pauseFor(Database& db, const QString& name) const;
    void waitFor(Database& db, const QString& name) const;
    void failed(Database& db, const QString& name);
    // Forgets the name's count; inside the good login's transaction.
    void succeeded(Database& db, const QString& name);

private:
    Clock clock_;
    Sleeper sleeper_;
};

// The hash a name that is no user (or passwords missing or kept in the clear) is checked against: a
// constant no password matches, so that no start or attempt pays for making one.
QString noUsersHashForTests();

// Runs the whole login against `db`; on success the Login row is written and Session holds the
// user's state. A password still stored in the clear is replaced by its hash on a good login.
// Every attempt costs one hash check (a user whose two passwords differ, two), whether the name is a
// user or not, and a name that is no user and a wrong password both count towards the name's pause
// (`throttle`). Throws DbError when a statement fails before the Login row is stored.
LoginOutcome attemptLogin(Database& db, const QString& userName, const QString& password,
                          const QDateTime& now = QDateTime::currentDateTime(), LoginThrottle& throttle = LoginThrottle::shared());

// The next login number: highest LoginNo plus 1 (1 for the first login).
qint64 nextLoginNo(Database& db);

// "Last Login Dt : ..." for the newest login of any user; empty when there is none.
QString lastLoginLine(Database& db);

// Loads the SMS gateway pieces from the company's options into Session; no row keeps them.
void loadSmsGatewayParts(Database& db);
// Whether the Display menu shows for `position`: hidden only when its Account Reports row says "N".
bool displayMenuVisible(Database& db, const QString& position);

struct TitleParts {
    QString programName;
    QString releaseTag;
    QString companyName;
    QString city;
    QString yearText;
    QString userName;
    QString position;
    QString companyFolder;
};
QString loginTitle(const TitleParts& p);

} // namespace vantrel
