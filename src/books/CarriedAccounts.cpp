#include "books/CarriedAccounts.h"

#include "platform/Names.h"

#include <QHash>
#include <QSet>

namespace vantrel {

namespace {

// The heads a year closes into its profit and loss: the roll-over carries no balance of theirs.
bool closesIntoTheYear(qint64 groupId) { return groupId >= 22 && groupId <= 27; }

} // namespace

bool carriedAccountsRecorded(Database& db) {
    return db.scalar(QStringLiteral("SELECT 1 FROM Account WHERE %1 IS NOT NULL LIMIT 1").arg(kLastYearIdColumn)).isValid();
}

std::unordered_map<qint64, LastYearAccount> lastYearAccounts(Database& db, Database& lastYear, const std::vector<qint64>& ids) {
    const QSet<qint64> wanted(ids.begin(), ids.end());
    const bool recorded = carriedAccountsRecorded(db);
    struct Row {
        qint64 lastId;
        QString name;
        qint64 group;
    };
    QHash<qint64, Row> here;
    Recordset a = db.query(QStringLiteral("SELECT AccountID, %1, AccountName, IFNULL(AccountsGroupID, 0) FROM Account").arg(kLastYearIdColumn));
    while (a.next()) {
        const qint64 id = a.integer(0);
        if (!wanted.isEmpty() && !wanted.contains(id)) continue;
        if (recorded && a.isNull(1)) continue;  // made this year
        here.insert(id, {recorded ? a.integer(1) : id, a.text(2), a.integer(3)});
    }
    QHash<qint64, QString> there;
    Recordset b = lastYear.query(QStringLiteral("SELECT AccountID, AccountName FROM Account"));
    while (b.next()) there.insert(b.integer(0), b.text(1));
    std::unordered_map<qint64, LastYearAccount> out;
    for (auto it = here.cbegin(); it != here.cend(); ++it) {
        const auto last = there.constFind(it->lastId);
        if (last == there.cend()) continue;
        if (!recorded && !sameName(last.value(), it->name)) continue;
        out.emplace(it.key(), LastYearAccount{it->lastId, !closesIntoTheYear(it->group)});
    }
    return out;
}

void recordCarriedAccounts(Database& newYear) {
    newYear.exec(QStringLiteral("UPDATE main.Account SET %1 = AccountID").arg(kLastYearIdColumn));
}

} // namespace vantrel
