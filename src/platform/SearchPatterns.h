#pragma once
// Search patterns as users type them (* any run, ? one character, # one digit, [abc] / [!abc] a set) matched
// without regard to case, always against a bound value: a typed pattern never becomes SQL. A search box
// in SQL compares by the names rule (platform/Names.h): the column's namefold() against the typed text
// folded alike, a blank typed at its end kept as one space ("Ravi " begins "Ravi Kumar", not
// "Ravindra"), so "José" typed composed or as e and its accent, and "Ravi  Kumar" with a
// no-break space or two blanks inside, find the same rows.

#include <QString>
#include <QVariant>

namespace vantrel {

bool searchPatternMatch(const QString& value, const QString& pattern);

struct LikeCondition {
    QString sql;      // e.g. "AccountName LIKE ? ESCAPE '\'"; holds exactly one parameter
    QVariant param;
};

// Builds the condition for `column` (a name the program chooses, never user text), both sides folded by
// the names rule. Patterns with
// ? and at most one * become a plain LIKE with the rest escaped; # and [..] and several stars use
// the search_pattern() function.
LikeCondition likeCondition(const QString& column, const QString& pattern);

// Rows whose `column` begins with what the typed `start` matches as a pattern: likeCondition of
// `start` followed by a star. The search boxes that read their text as a pattern share it.
LikeCondition patternStartCondition(const QString& column, const QString& start);
// The same in C++, for a list searched in memory: whether `value` begins with what `start` matches as
// a pattern, both folded by the names rule.
bool patternStartMatch(const QString& value, const QString& start);

// Rows whose `column` starts with `prefix` by the names rule, taken literally whatever characters it holds.
LikeCondition prefixCondition(const QString& column, const QString& prefix);

// Bounds on the folded text of `column` (namefold(), the names rule the search conditions compare by)
// that hold exactly the rows whose `column` begins with `prefix` by that rule: with an index over
// namefold(column) the engine reads just those rows.
struct FoldedPrefixRange {
    QString sql;
    QVariantList params;
};
FoldedPrefixRange foldedPrefixRange(const QString& column, const QString& prefix);

// Text a query works out (IFNULL, Trim, ||, CASE) loses its column's order and would sort, group and
// compare by bytes; this gives it the order every text column has: without regard to case.
inline QString caseBlindText(const QString& expression) { return QStringLiteral("(%1) COLLATE NOCASE").arg(expression); }

} // namespace vantrel
