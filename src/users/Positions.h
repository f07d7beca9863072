#pragma once
// Positions (roles) and their rights: a position is its eight UserProfile rows, all carrying one
// PositionID. A position is loaded by that number but changed and deleted by its name: every row
// answering to the name (as a whole, letter case ignored) goes, whatever its number.

#include "books/HeldRows.h"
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
    HeldRow held;  // the position's rows as read: one stamp, written on them all by each save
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
// Only "SUPER USER" keeps positions: the three changes below are refused (Refused) for anyone else,
// and an empty name is refused too.
bool mayKeepPositions(const LoginUser& by);
// Writes a new position under a new number and returns the number; into `saved` the position as the
// screen now holds it.
qint64 addPosition(Database& db, const LoginUser& by, const QString& name, const QHash<QString, AreaRights>& areas,
                   HeldRow* saved = nullptr);
// Removes every row answering to `name`, then writes the eight rows of `name` under the number of
// `position` (the position last saved or loaded; 0 when none). A position renamed this way
// keeps the rows of its old name, so its users keep their rights. A held position (number above 0)
// is written only as the screen loaded it (books/HeldRows.h): one deleted meanwhile, saved again at
// another desk, or whose number now holds another position is refused, nothing written.
void updatePosition(Database& db, const LoginUser& by, const HeldRow& position, const QString& name, const QHash<QString, AreaRights>& areas,
                    HeldRow* saved = nullptr);
// Removes every row answering to `name`; returns how many went. Users holding the name are left as
// they are: with no rows for their position they are unrestricted. With a held position, nothing
// goes when it is gone already, and one saved again or replaced since it was loaded is refused.
int deletePosition(Database& db, const LoginUser& by, const HeldRow& position, const QString& name);
// Distinct position names, sorted: the choices of the users screen.
QStringList allPositionNames(Database& db);

} // namespace vantrel
