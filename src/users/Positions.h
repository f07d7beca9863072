#pragma once
// Positions (roles) and their rights: a position is its eight UserProfile rows, all carrying one
// PositionID. Positions are loaded, changed and deleted by that number.

#include "common/LoginUser.h"
#include "platform/Database.h"
#include "platform/SearchPatterns.h"
#include "users/Rights.h"

#include <QString>
#include <array>
#include <vector>

namespace vantrel {

// The eight areas in the order a save writes them.
const std::array<QString, 8>& rightAreas();

struct PositionRights {
    qint64 positionId = 0;
    QString name;
    // By area key; "Account Reports" uses only `view`.
    QHash<QString, AreaRights> areas;
};

struct PositionListItem {
    qint64 positionId = 0;
    QString name;
};

// Positions whose name begins with `prefix` (letter case ignored, the text taken literally), one
// line per number and name, by name; "SUPER USER" is never listed.
std::vector<PositionListItem> listPositions(Database& db, const QString& prefix);
// Highest PositionID plus 1 (1 for an empty table).
qint64 nextPositionId(Database& db);
// The rows of one number; `areas` holds only the areas that have a row. False when there is none.
bool loadPosition(Database& db, qint64 positionId, PositionRights& out);
// Only "SUPER USER" keeps positions: the three changes below do nothing when `by` holds another.
bool mayKeepPositions(const LoginUser& by);
// Writes a new position under a new number and returns it (0 when not allowed). The name must not
// be empty.
qint64 addPosition(Database& db, const LoginUser& by, const QString& name, const QHash<QString, AreaRights>& areas);
// Replaces the rows of `positionId` with the name and rights given; users holding the old name move
// to the new one when no other number keeps the old name. False when the number has no rows.
bool updatePosition(Database& db, const LoginUser& by, qint64 positionId, const QString& name, const QHash<QString, AreaRights>& areas);
// Removes the rows of `positionId`; returns how many went (users holding it become unrestricted).
int deletePosition(Database& db, const LoginUser& by, qint64 positionId);
// Distinct position names, sorted: the choices of the users screen.
QStringList allPositionNames(Database& db);

} // namespace vantrel
