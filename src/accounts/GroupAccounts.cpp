/*
 * Finds the accounts that sit in given groups or anywhere beneath them in the group tree. Both
 * lookups share one recursive query and differ in its tail: one orders the whole list by name, the
 * other adds a name condition and keeps a single row.
 */
#include "accounts/GroupAccounts.h"

#include "platform/SearchPatterns.h"

#include <QStringList>

namespace vantrel {

namespace {

// The group ids are the program's own numbers; they go in as bound parameters all the same.
QString subtreeSql(std::size_t groupCount, const QString& tail) {
    QStringList marks;
    for (std::size_t i = 0; i < groupCount; ++i) marks << QStringLiteral("?");
    // Three groups give IN (?,?,?). UNION, unlike UNION ALL, drops ids already found, which ends
    // the recursion even if groups refer to each other in a circle.
    return QStringLiteral("WITH RECURSIVE g(id) AS (SELECT AccountsGroupID FROM AccountsGroup WHERE AccountsGroupID IN (%1)"
                          " UNION SELECT c.AccountsGroupID FROM AccountsGroup c JOIN g ON c.UnderGroupID = g.id)"
                          " SELECT AccountID, AccountName, mobile FROM Account WHERE AccountsGroupID IN (SELECT id FROM g)")
               .arg(marks.join(QLatin1Char(','))) +
           tail;
}

GroupAccount rowOf(const Recordset& r) { return {r.integer(QStringLiteral("AccountID")), r.text(QStringLiteral("AccountName")), r.text(QStringLiteral("mobile"))}; }

} // namespace

std::vector<GroupAccount> accountsUnderGroups(Database& db, std::initializer_list<qint64> groups) {
    Params p(groups.begin(), groups.end());
    Recordset r = db.query(subtreeSql(groups.size(), QStringLiteral(" ORDER BY AccountName")), p);
    std::vector<GroupAccount> out;
    while (r.next()) out.push_back(rowOf(r));
    return out;
}

std::optional<GroupAccount> findAccountUnderGroups(Database& db, std::initializer_list<qint64> groups, const QString& name) {
    Params p(groups.begin(), groups.end());
    // Bound after the group ids because the name condition stands in the tail, behind their
    // placeholders. Of several matches the lowest AccountID wins.
    p.push_back(name);
    Recordset r = db.query(subtreeSql(groups.size(), QStringLiteral(" AND ") + exactNameCondition(QStringLiteral("AccountName")) +
                                                         QStringLiteral(" ORDER BY AccountID LIMIT 1")),
                           p);
    if (!r.next()) return std::nullopt;
    return rowOf(r);
}

} // namespace vantrel
