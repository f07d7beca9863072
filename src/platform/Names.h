#pragma once
// One rule for names, shared by every master's duplicate check and every look-up by name: a name
// is kept as typed, and it is the same name with blanks around it, with any run of blanks inside it
// (a no-break space too) as one space, in other letter case of any alphabet, and in either Unicode
// spelling of one letter (composed or as a base and its marks: NFC) ("Ravi  Kumar " is "ravi kumar",
// "ИВАН" is "иван"). C++ and SQL fold alike: the namefold() every connection has
// (platform/SqlFunctions.cpp) is nameFold itself.
// A look-up takes the row spelt exactly as given (letter case included) first, else the one row of
// that name by the rule; where the rule finds several, the caller refuses in words.

#include "platform/Database.h"

#include <QString>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {

// The name as the rule compares it: without the blanks around it (those QString::trimmed drops).
inline QString nameKey(const QString& name) { return name.trimmed(); }

// The name folded as the rule compares it: trimmed, inner runs of blanks one space, in Unicode's
// composed form (NFC), every letter in its case-folded form.
QString nameFold(const QString& name);
// The same over UTF-8, as the engine's namefold() reads a column: a name of plain ASCII, most of them,
// is folded byte by byte (it has no other spelling), so a search over a long list folds each row fast.
std::string nameFoldUtf8(const char* text, int bytes);

// Whether two names are one by the rule.
inline bool sameName(const QString& a, const QString& b) { return nameFold(a) == nameFold(b); }

// Text typed as the start of a name, folded by the rule: a blank typed at its end kept as one space
// ("Ravi " begins "Ravi Kumar", not "Ravindra").
QString nameStartFold(const QString& typed);
// Whether `name` begins with `typed` by the rule, and how many of the name's own characters the typed
// start covers (a completion keeps those and selects the rest; the fold may change the length: "José"
// typed composed over a name spelt with e and its accent, two blanks where one was typed); -1 when it
// does not begin so, and for nothing typed.
qsizetype nameBeginning(const QString& name, const QString& typed);

// Rows whose `column` (a name the program chooses) is `name` by the rule.
struct NameCondition {
    QString sql;
    Params params;
};
NameCondition sameNameCondition(const QString& column, const QString& name);
// Rows whose `column` is `name` spelt exactly so (letter case included): the column's own index
// finds the candidates, bytes decide.
NameCondition speltNameCondition(const QString& column, const QString& name);
// Rows where two name columns (names the program chooses) hold one name by the rule.
NameCondition sameNameColumns(const QString& a, const QString& b);
// A name column folded as the rule compares it: what a GROUP BY takes to count a name's spellings once.
NameCondition foldedName(const QString& column);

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

// What a look-up by name found: the row spelt exactly as given (letter case included), else the one
// row of the name by the rule; or, where the name names several, how many; none for a blank name.
struct NameMatch {
    std::optional<NamedRow> row;
    std::size_t several = 0;  // more than one row and none the only one spelt as given
};
NameMatch oneNamed(Database& db, const NameLookup& where, const QString& name);

// SQL for the key of the one row of `where` that a name column of an outer row (`nameColumn`, as the
// outer statement spells it) names: the one spelt so, else the one of the name by the rule; NULL for
// none or several. The condition of `where` reads the row looked in (it may name the outer row too).
NameCondition keyNamedBy(const NameLookup& where, const QString& nameColumn);

// The name the row of `key` has as stored (letter for letter); none when there is no such row.
std::optional<QString> storedName(Database& db, const NameLookup& where, qint64 key);

// Whether a row has `name` by the rule: the masters' duplicate check. `exceptKey` (when above 0)
// leaves out the row being renamed, so a rename of its own letter case or blanks stays allowed.
bool nameTaken(Database& db, const NameLookup& where, const QString& name, qint64 exceptKey = 0);

} // namespace vantrel
