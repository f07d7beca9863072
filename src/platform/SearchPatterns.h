#pragma once
// Search patterns as users type them (* any run, ? one character, # one digit, [abc] / [!abc] a set) matched
// without regard to case, always against a bound value: a typed pattern never becomes SQL.

#include <QString>
#include <QVariant>

namespace vantrel {

bool searchPatternMatch(const QString& value, const QString& pattern);

struct LikeCondition {
    QString sql;      // e.g. "AccountName LIKE ? ESCAPE '\'"; holds exactly one parameter
    QVariant param;
};

// Builds the condition for `column` (a name the program chooses, never user text). Patterns with
// ? and at most one * become a plain LIKE with the rest escaped; # and [..] and several stars use
// the search_pattern() function.
LikeCondition likeCondition(const QString& column, const QString& pattern);

// Rows whose `column` begins with what the typed `start` matches as a pattern: likeCondition of
// `start` followed by a star. The search boxes that read their text as a pattern share it.
LikeCondition patternStartCondition(const QString& column, const QString& start);

// Rows whose `column` starts with `prefix`, taken literally whatever characters it holds.
LikeCondition prefixCondition(const QString& column, const QString& prefix);

// Bounds on the folded text of `column` (casefold(), the folding LIKE uses) that hold every row
// whose `column` begins with `prefix`, and few others: with an index over casefold(column) the
// engine reads just those rows; the prefix condition still decides.
struct FoldedPrefixRange {
    QString sql;
    QVariantList params;
};
FoldedPrefixRange foldedPrefixRange(const QString& column, const QString& prefix);

// Text a query works out (IFNULL, Trim, ||, CASE) loses its column's order and would sort, group and
// compare by bytes; this gives it the order every text column has: without regard to case.
inline QString caseBlindText(const QString& expression) { return QStringLiteral("(%1) COLLATE NOCASE").arg(expression); }

} // namespace vantrel
