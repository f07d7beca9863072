#pragma once
// The states with their GST codes, "O" out of the firm's state, "W" within it.

#include "platform/Database.h"

#include <QString>
#include <vector>

namespace vantrel {

struct StateRow {
    qint64 id = 0;
    QString name;
    QString type;
    QString code;
};

// States whose name contains `search` (letter case ignored; typed * and ? keep their pattern meaning).
std::vector<StateRow> listStates(Database& db, const QString& search);
// id 0 adds with the next key; otherwise the row is changed in place. Returns the key.
qint64 saveState(Database& db, qint64 id, const QString& name, const QString& type, const QString& code);
// Accounts keep a state by its name, so nothing refers to the row.
void deleteState(Database& db, qint64 id);

} // namespace vantrel
