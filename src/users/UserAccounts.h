#pragma once
// The users of the open company (table Users). Passwords are kept only as salted hashes of the
// upper-cased password, which is what the login compares. Every change asks the rights of the
// logged-in user (Session) itself, not only the screen's buttons.

#include "platform/Database.h"

#include <QString>
#include <vector>

namespace vantrel {

struct UserListItem {
    qint64 userId = 0;
    QString userName;
    QString position;
};

struct UserRecord {
    qint64 userId = 0;
    QString userName;
    QString position;
    QString userCode;  // OT1
};

enum class UserChange {
    Done,
    EmptyName,
    DuplicateName,
    NotAllowed,     // the logged-in user lacks the right
    NotFound,
    LastSuperUser,  // the company would be left without a SUPER USER
    LoggedInUser,   // the user logged in cannot delete himself
};

// What a password column holds for a typed password.
QString storedPassword(const QString& typed);

// Users whose name begins with `prefix` (letter case ignored, the text taken literally), by name.
std::vector<UserListItem> listUsers(Database& db, const QString& prefix);
// Highest UserID plus 1 (1 for an empty table).
qint64 nextUserId(Database& db);
bool loadUser(Database& db, qint64 userId, UserRecord& out);

// Adds a user under a new number (set into rec.userId).
UserChange addUser(Database& db, UserRecord& rec, const QString& password);
// Changes the user in place; an empty `password` keeps the stored one. Other columns (the full
// name) are kept.
UserChange updateUser(Database& db, const UserRecord& rec, const QString& password);
UserChange deleteUser(Database& db, qint64 userId);

// Whether the logged-in user may change or delete a loaded user (the screen's button rules).
bool mayUpdateUsers(Database& db);
bool mayDeleteUsers(Database& db);

} // namespace vantrel
