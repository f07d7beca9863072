#pragma once
// One rule for names, shared by every master's duplicate check and every look-up by name: a name
// is kept as typed, and it is the same name with blanks around it or in other letter case ("Ravi "
// is "ravi"). A look-up prefers the rows written as given (letter case aside), so a name a list
// offers finds that row even where an older file holds twins ("Ravi" and "Ravi ").

#include "platform/Database.h"

#include <QString>
#include <vector>

namespace vantrel {

// The name as the rule compares it: without the blanks around it (those QString::trimmed drops).
inline QString nameKey(const QString& name) { return name.trimmed(); }

// Whether two names are one by the rule.
inline bool sameName(const QString& a, const QString& b) { return nameKey(a).compare(nameKey(b), Qt::CaseInsensitive) == 0; }

// Rows whose `column` (a name the program chooses) is `name` by the rule.
struct NameCondition {
    QString sql;
    Params params;
};
NameCondition sameNameCondition(const QString& column, const QString& name);

// Where a look-up by name searches: a table, its key, its name column, and a further condition of
// the program's own (never user text) with its parameters.
struct NameLookup {
    QString table;
    QString key;
    QString column;
    QString condition = {};
    Params params = {};
};

struct NamedRow {
    qint64 key = 0;
    QString name;  // as stored
};

// The rows `name` finds, in key order: those whose name is written so, letter case aside; else those
// of the same name by the rule. None for a blank name. Of several, each caller keeps its own rule
// (the first, the last, or the one spelt exactly).
std::vector<NamedRow> rowsNamed(Database& db, const NameLookup& where, const QString& name);

// Whether a row has `name` by the rule: the masters' duplicate check.
bool nameTaken(Database& db, const NameLookup& where, const QString& name);

} // namespace vantrel
