/*
 * Lists, loads, adds, changes and deletes the rows of Users. Each change first asks the rights of
 * the acting user, then works in one transaction that is committed only on success. Loading a user
 * also records the state of its row, and updateUser and deleteUser check that record before they
 * write. Both also refuse to take away the last SUPER USER, counting inside the same transaction
 * as the write.
 */
#include "users/UserAccounts.h"

#include "books/RowLinks.h"
#include "common/SharedRoutines.h"
#include "platform/PasswordHash.h"
#include "users/Positions.h"
#include "users/Rights.h"

namespace vantrel {

// The upper-casing makes letter case irrelevant: "Abc1" and "ABC1" are the same password. Whatever
// checks a password has to upper-case it in the same way. The salt makes two hashes of one
// password differ, so they cannot be compared as text.
QString storedPassword(const QString& typed) { return hashPassword(typed.toUpper()); }

std::vector<UserListItem> listUsers(Database& db, const QString& prefix) {
    const LikeCondition like = prefixCondition(QStringLiteral("UserName"), prefix);
    Recordset rs = db.query(QStringLiteral("SELECT UserID, UserName, UserPosition FROM Users WHERE ") + like.sql
                                + QStringLiteral(" ORDER BY UserName COLLATE NOCASE, UserID"),
                            {like.param});
    std::vector<UserListItem> out;
    while (rs.next())
        out.push_back({rs.integer(QStringLiteral("UserID")), rs.text(QStringLiteral("UserName")),
                       rs.text(QStringLiteral("UserPosition"))});
    return out;
}

qint64 nextUserId(Database& db) {
    return db.nextNumber(QStringLiteral("Users"), QStringLiteral("UserID"));
}

namespace {
const StampedTable kUserRows{QStringLiteral("Users"), QStringLiteral("UserID"), QStringLiteral("user")};
} // namespace

bool loadUser(Database& db, qint64 userId, UserRecord& out) {
    Recordset rs = db.query(QStringLiteral("SELECT * FROM Users WHERE UserID = ?"), {userId});
    if (!rs.next()) return false;
    // The held state comes from the same row as the fields below, so it describes exactly what the
    // caller sees.
    out.held = heldFrom(rs, kUserRows);
    out.userId = rs.integer(QStringLiteral("UserID"));
    out.userName = rs.text(QStringLiteral("UserName"));
    out.position = rs.text(QStringLiteral("UserPosition"));
    out.userCode = rs.text(QStringLiteral("OT1"));
    return true;
}

bool mayUpdateUsers(Database& db, const LoginUser& by) {
    // The position test decides first: a position with the modify right in its User row still may
    // not update users.
    return by.position == SuperUserPosition && mayDo(db, RightArea::User, by.position, RightAction::Modify);
}

bool mayDeleteUsers(Database& db, const LoginUser& by) {
    // Unlike mayDo, a missing row does not mean unrestricted here: it lets only SUPER USER delete.
    // A position that has a User row is judged by its Delete1 alone.
    const auto r = positionRights(db, RightArea::User, by.position);
    return r ? r->del : by.position == SuperUserPosition;
}

namespace {


qint64 superUserCount(Database& db) {
    // The position is "SUPER USER" exactly, as the rights read it: "super user" manages no users.
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM Users WHERE UserPosition = ? COLLATE BINARY"), {SuperUserPosition}).toLongLong();
}

} // namespace

UserChange addUser(Database& db, const LoginUser& by, UserRecord& rec, const QString& password) {
    if (!mayDo(db, RightArea::User, by.position, RightAction::Add)) return UserChange::NotAllowed;
    const QString hash = storedPassword(password);  // slow: outside the transaction
    Transaction t(db);
    // The number is taken in the same transaction as the insert that uses it. rec.userId is set
    // even if a later step throws.
    rec.userId = nextUserId(db);
    db.exec(QStringLiteral("INSERT INTO Users (UserID, UserName, UserPosition, Password, Password1, OT1) VALUES (?, ?, ?, ?, ?, ?)"),
            {rec.userId, rec.userName, rec.position, hash, hash, rec.userCode});
    // Read back after the insert, so the caller can pass the record straight to updateUser without
    // loading it again.
    rec.held = heldRow(db, kUserRows, rec.userId);
    t.commit();
    return UserChange::Done;
}

UserChange updateUser(Database& db, const LoginUser& by, const UserRecord& rec, const QString& password, HeldRow* saved) {
    if (!mayUpdateUsers(db, by)) return UserChange::NotAllowed;
    // Hashed before the transaction opens, as in addUser. An empty result stands for keeping the
    // stored password.
    const QString newHash = password.isEmpty() ? QString() : storedPassword(password);
    Transaction t(db);
    // Numbers are the highest plus one: a deleted user's number may hold another user by now.
    const HeldRow held = heldOr(rec.userId, rec.held);
    requireHeld(db, kUserRows, held, RowUse::Save);
    Recordset rs = db.query(QStringLiteral("SELECT UserPosition, Password FROM Users WHERE UserID = ?"), {rec.userId});
    if (!rs.next()) return UserChange::NotFound;
    const QString oldPosition = rs.text(QStringLiteral("UserPosition"));
    const bool hadPassword = !rs.isNull(QStringLiteral("Password"));
    const QString oldPassword = rs.text(QStringLiteral("Password"));
    // The count still includes this user, as nothing is written yet. With two SUPER USERs it is 2
    // and one may step down; at 1 the change is refused.
    if (oldPosition == SuperUserPosition && rec.position != SuperUserPosition && superUserCount(db) <= 1)
        return UserChange::LastSuperUser;
    // Both password columns end equal, as the screen always wrote them; a password still in the
    // clear is hashed on the way.
    QVariant hash;
    // If no password was typed and the stored one is NULL, `hash` stays a null value and both
    // columns are written as NULL.
    if (!newHash.isEmpty()) hash = newHash;
    else if (hadPassword) hash = isPasswordHash(oldPassword) ? oldPassword : storedPassword(oldPassword);
    db.exec(QStringLiteral("UPDATE Users SET UserName = ?, UserPosition = ?, Password = ?, Password1 = ?, OT1 = ? WHERE UserID = ?"),
            {rec.userName, rec.position, hash, hash, rec.userCode, rec.userId});
    const HeldRow now = restampHeld(db, kUserRows, held);
    t.commit();
    // Handed out only after the commit, so a failed save leaves the caller with the state it held
    // before.
    if (saved) *saved = now;
    return UserChange::Done;
}

UserChange deleteUser(Database& db, const LoginUser& by, const HeldRow& user) {
    if (!mayDeleteUsers(db, by)) return UserChange::NotAllowed;
    const qint64 userId = user.id;
    Transaction t(db);
    if (!requireHeldUnlessGone(db, kUserRows, user)) return UserChange::NotFound;
    // The position is read from the table, not taken from the caller, so the last SUPER USER test
    // judges the stored value.
    const QVariant position = db.scalar(QStringLiteral("SELECT UserPosition FROM Users WHERE UserID = ?"), {userId});
    if (!position.isValid()) return UserChange::NotFound;
    // Without a SUPER USER nobody could manage the users again; without any user nobody could log in.
    if (position.toString() == SuperUserPosition && superUserCount(db) <= 1) return UserChange::LastSuperUser;
    // Log-ins and saved rows keep the name they were written with; the id is free for the next user.
    releaseLinks(db, QStringLiteral("Users"), userId);
    db.exec(QStringLiteral("DELETE FROM Users WHERE UserID = ?"), {userId});
    t.commit();
    return UserChange::Done;
}

} // namespace vantrel
