#pragma once
// The users of the open company (table Users). Passwords are kept only as salted hashes of the
// upper-cased password, which is what the login compares. Every change asks the rights of the user
// it is made for (`by`) itself, not only the screen's buttons.

#include "books/HeldRows.h"
#include "common/LoginUser.h"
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
    HeldRow held;      // the row as the screen loaded or last saved it
};

enum class UserChange {
    Done,
    NotAllowed,     // the acting user lacks the right
    NotFound,
    LastSuperUser,  // a change would leave the company without a SUPER USER
};

// What a password column holds for a typed password.
QString storedPassword(const QString& typed);

// Users whose name begins with `prefix` (letter case ignored, the text taken literally), by name.
std::vector<UserListItem> listUsers(Database& db, const QString& prefix);
// Highest UserID plus 1 (1 for an empty table).
qint64 nextUserId(Database& db);
bool loadUser(Database& db, qint64 userId, UserRecord& out);

// Adds a user under a new number (set into rec.userId, the row as saved into rec.held).
UserChange addUser(Database& db, const LoginUser& by, UserRecord& rec, const QString& password);
// Changes the user in place; an empty `password` keeps the stored one. Other columns (the full
// name) are kept. Only the user as the screen loaded it (rec.held, books/HeldRows.h): one deleted
// meanwhile, saved again at another desk, or whose number now holds another user is refused
// (RowChangedElsewhere), nothing written. Into `saved` the row as the screen now holds it.
UserChange updateUser(Database& db, const LoginUser& by, const UserRecord& rec, const QString& password, HeldRow* saved = nullptr);
// NotFound when the user is gone already; one saved again or replaced since it was loaded is refused.
UserChange deleteUser(Database& db, const LoginUser& by, const HeldRow& user);

// Whether `by` may change or delete a loaded user (the screen's button rules).
bool mayUpdateUsers(Database& db, const LoginUser& by);
bool mayDeleteUsers(Database& db, const LoginUser& by);

} // namespace vantrel
