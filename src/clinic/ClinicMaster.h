#pragma once
// What every clinic master shares, on top of the account masters' checks (MasterChecks): a master is
// described once as a shape (table, key, name, its messages, its in-use checks and its rename
// cascades) and one routine saves, checks and deletes any of them. A save validates first, then
// writes in one transaction: a new row takes the highest key + 1 inside it; a modify changes the row
// in place (columns the screen does not show survive) and rewrites the copied names by key.

#include "books/HeldRows.h"
#include "books/MasterChecks.h"
#include "platform/Database.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace vantrel {

// A master row as the pick-lists of other screens offer it.
struct IdName {
    qint64 id = 0;
    QString name;
    bool operator==(const IdName&) const = default;
};

struct MasterShape {
    QString table;
    QString key;
    QString name;
    QString nameBox;           // the box a refusal puts the focus back on
    QString field;             // the name as a length refusal calls it
    QString required;          // message for an empty name
    bool requiredTitled = false;  // that message under the application's title (else an empty one)
    QString duplicate;         // message for a name taken (new or renamed); empty: no duplicate check
    QStringList cascades;      // "UPDATE T SET Copy = ? WHERE CopyID = ?": new name, key
    // The copies on Voucher rows, kept in step through the books engine (books/CopiedNames).
    std::function<void(Database& db, qint64 key, const QString& name)> keepCopies;
    std::vector<InUseCheck> inUse;
    bool inUseKeepsFocus = false;  // an in-use refusal leaves the focus where it was, not on the name box
};

// The save button's caption tells the mode: "&Save" adds a row, anything else modifies the open one.
inline bool isNewCaption(const QString& caption) { return caption == QLatin1String("&Save"); }

// Adds (id 0) or modifies (id > 0) the row: the name check, the duplicate check (refuseTwin: a row
// saved under its own stored name passes beside an older file's twin, a new name another row has by
// the rule is refused; in new mode also a name the typed text matches as a pattern), then in one
// transaction the row itself and the cascades. `columns` are the master's other columns. A modify
// acts only on the row as its screen loaded it (books/HeldRows.h): a row deleted meanwhile (its key
// perhaps given to another since) or saved again at another desk is refused, nothing written, and
// never added again under its old key. Returns the key.
qint64 saveMasterRow(Database& db, const MasterShape& shape, const HeldRow& row, const QString& name, const ColumnValues& columns);
// Refuses (MasterRefused) while the row is in use, with the first check that finds a row; then while
// any other row holds it (books/RowLinks.h), in the words of the shape's first check.
void checkMasterDeletable(Database& db, const MasterShape& shape, qint64 id);
// The in-use checks again, the links other rows keep to it released, then the delete, in one
// transaction. A row gone meanwhile deletes nothing;
// one whose key now holds another row, or saved again since it was loaded, is refused.
void deleteMasterRow(Database& db, const MasterShape& shape, const HeldRow& row);
// The master's table as its rows are held (a refusal calls a row a "record").
StampedTable stamped(const MasterShape& shape);
// The row of `key` as a screen that loads it holds it; read before the row's own values.
HeldRow heldMasterRow(Database& db, const MasterShape& shape, qint64 key);
// True when `name` is taken in the shape's table by the name rule (platform/Names.h), the row of
// `exceptKey` left out.
bool masterNameTaken(Database& db, const MasterShape& shape, const QString& name, qint64 exceptKey = 0);
// True when `name`, read as a search pattern (* ? # [..]), matches a taken name, or is one in other letters.
bool masterNameMatches(Database& db, const MasterShape& shape, const QString& name);
// Refuses a new name that matches a taken one (masterNameMatches) in new mode with the shape's message
// (the check Enter in the name box runs).
void checkMasterName(Database& db, const MasterShape& shape, const QString& name, bool newMode);

// A typed charge or discount that may not be below 0: typedAmount, and a negative figure refused
// with "Enter Valid <field>".
double typedCharge(const QString& text, const QString& field, const QString& focus);

// "Select * From T Order By name": every row's key and name, by name.
std::vector<IdName> masterList(Database& db, const MasterShape& shape, const QString& where = {});

} // namespace vantrel
