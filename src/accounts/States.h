#pragma once
// The states with their GST codes, "O" out of the firm's state, "W" within it.

#include "books/HeldRows.h"
#include "platform/Database.h"

#include <QString>
#include <vector>

namespace vantrel {

struct StateRow {
    qint64 id = 0;
    QString name;
    QString type;
    QString code;
    HeldRow held;  // the row as the list read it
};

// States whose name contains `search` (letter case ignored; typed * and ? keep their pattern meaning).
std::vector<StateRow> listStates(Database& db, const QString& search);
// id 0 adds with the next key; otherwise the row is changed in place, only as it was loaded
// (books/HeldRows.h): one gone or saved again meanwhile is refused. Returns the key, and into `saved`
// the row as the screen now holds it.
qint64 saveState(Database& db, const HeldRow& row, const QString& name, const QString& type, const QString& code,
                 HeldRow* saved = nullptr);
// Accounts keep a state by its name, so nothing refers to the row. One gone deletes nothing; one whose
// key holds another since it was loaded is refused.
void deleteState(Database& db, const HeldRow& row);

} // namespace vantrel
