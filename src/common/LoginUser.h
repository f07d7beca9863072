#pragma once
// Who an action is done for. Logic that checks rights or records the user takes this value rather
// than reading the session, so it serves any user, not only the one logged in at this desk.

#include <QString>

namespace vantrel {

struct LoginUser {
    QString name;
    QString id;        // Users.UserID, as text the way the session keeps it
    QString position;
};

} // namespace vantrel
