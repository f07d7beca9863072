#pragma once
// The login: finds the user by name in any letter case, checks the password against the salted
// hashes (either of the user's two passwords), writes the Login row and loads the login state.

#include "platform/Database.h"

#include <QDateTime>
#include <QString>

namespace vantrel {

enum class LoginResult { Ok, UnknownUser, WrongPassword };

struct LoginOutcome {
    LoginResult result = LoginResult::UnknownUser;
    qint64 loginNo = 0;   // the Login row written (Ok only)
    QString yearText;     // "01-04-2026 To 31-03-2027", for the main window's title
    QString city;         // the company's city, for the title
};

// Runs the whole login against `db`; on success the Login row is written and Session holds the
// user's state. A password still stored in the clear is replaced by its hash on a good login.
// Throws DbError when a statement fails before the Login row is stored.
LoginOutcome attemptLogin(Database& db, const QString& userName, const QString& password,
                          const QDateTime& now = QDateTime::currentDateTime());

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
