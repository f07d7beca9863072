#include "books/CarriedAccounts.h"

#include "books/BookRules.h"
#include "platform/Names.h"

#include <QCryptographicHash>
#include <QHash>
#include <QSet>
#include <QVariant>
#include <QtEndian>

namespace vantrel {

namespace {

const QString kMadeTrigger = QStringLiteral("made_Account");

QString prefixed(const QString& schema) { return schema.isEmpty() ? QString() : Database::quoteIdentifier(schema) + QLatin1Char('.'); }

bool hasColumn(Database& db, const QString& column) { return db.columns(QStringLiteral("Account")).contains(column, Qt::CaseInsensitive); }

QString quotedName(const QString& name) { return QLatin1Char('"') + name.trimmed() + QLatin1Char('"'); }

// Whether last year's file, attached as "old", keeps the stamps.
bool oldKeepsStamps(Database& newYear) {
    Recordset old = newYear.query(QStringLiteral("PRAGMA old.table_info(Account)"));
    while (old.next())
        if (old.text(QStringLiteral("name")).compare(kMadeStampColumn, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// The stamp an account made before the stamps takes at its first roll-over: worked out from its id
// and its name in last year's file, so that every copy of that file (a backup from before the
// roll-over restored, then rolled over again) gives the same row the same stamp again.
qint64 stampOf(qint64 id, const QString& name) {
    // The fold is the stamp's own and never changes, whatever the names rule comes to compare: a
    // copy stamped by any build gives the same row the same stamp.
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(QByteArray::number(id) + '\n' + name.trimmed().toCaseFolded().toUtf8());
    return qFromLittleEndian<qint64>(h.result().constData());
}

} // namespace

QString closesIntoTheYearSql(const QString& groupColumn, const QString& schema) {
    // UNION drops repeats, so a group filed under itself, or a ring of groups, ends the walk.
    return QStringLiteral("(IFNULL(%1, -1) IN (WITH RECURSIVE pl(id) AS (VALUES (22), (23), (24), (25), (26), (27)"
                          " UNION SELECT g.AccountsGroupID FROM %2AccountsGroup g JOIN pl ON g.UnderGroupID = pl.id)"
                          " SELECT id FROM pl))")
        .arg(groupColumn, prefixed(schema));
}

bool carriedAccountsRecorded(Database& db) {
    return db.scalar(QStringLiteral("SELECT 1 FROM Account WHERE %1 IS NOT NULL LIMIT 1").arg(kLastYearIdColumn)).isValid();
}

bool carriesLastYearsBalance(Database& db, qint64 accountId, const LastYearFile& lastYear) {
    const QVariant recorded = db.scalar(QStringLiteral("SELECT %1 IS NOT NULL FROM Account a WHERE AccountID = ? AND %2 <> 0")
                                            .arg(kLastYearIdColumn, openingPaiseSql(Opening::SignedElseTyped, Book::Main, QStringLiteral("a"))),
                                        {accountId});
    if (!recorded.isValid()) return false;  // no opening: nothing carried
    if (carriedAccountsRecorded(db)) return recorded.toBool();
    // No record: the account is last year's where the pairing by id and name holds (lastYearPairs),
    // and may be wherever last year's row of its id bears no stamp to say otherwise: a spelling fixed
    // in either year since the roll-over parts the names, and the opening is still last year's closing.
    std::optional<Database> last = lastYear ? lastYear() : std::nullopt;
    if (!last) return false;
    const QString unstamped = hasColumn(*last, kMadeStampColumn) ? QStringLiteral(" AND %1 IS NULL").arg(kMadeStampColumn) : QString();
    if (last->scalar(QStringLiteral("SELECT 1 FROM Account WHERE AccountID = ?") + unstamped, {accountId}).isValid()) return true;
    return lastYearPairs(db, *last, {accountId}).paired.count(accountId) > 0;
}

LastYearPairs lastYearPairs(Database& db, Database& lastYear, const std::vector<qint64>& ids) {
    const QSet<qint64> wanted(ids.begin(), ids.end());
    const bool recorded = carriedAccountsRecorded(db);
    struct Row {
        qint64 lastId;
        QVariant stamp;  // last year's MadeStamp as the roll-over recorded it
        QString name;
        bool carried;
    };
    QHash<qint64, Row> here;
    const QString stampHere = hasColumn(db, kLastYearStampColumn) ? kLastYearStampColumn : QStringLiteral("NULL");
    Recordset a = db.query(QStringLiteral("SELECT AccountID, %1, %2, AccountName, NOT %3 FROM Account")
                               .arg(kLastYearIdColumn, stampHere, closesIntoTheYearSql(QStringLiteral("AccountsGroupID"))));
    while (a.next()) {
        const qint64 id = a.integer(0);
        if (!wanted.isEmpty() && !wanted.contains(id)) continue;
        if (recorded && a.isNull(1)) continue;  // made this year
        here.insert(id, {recorded ? a.integer(1) : id, a.value(2), a.text(3), a.integer(4) != 0});
    }
    struct There {
        QString name;
        QVariant stamp;
    };
    QHash<qint64, There> there;
    const QString stampThere = hasColumn(lastYear, kMadeStampColumn) ? kMadeStampColumn : QStringLiteral("NULL");
    Recordset b = lastYear.query(QStringLiteral("SELECT AccountID, AccountName, %1 FROM Account").arg(stampThere));
    while (b.next()) there.insert(b.integer(0), {b.text(1), b.value(2)});

    LastYearPairs out;
    for (auto it = here.cbegin(); it != here.cend(); ++it) {
        const auto last = there.constFind(it->lastId);
        if (last == there.cend()) {
            // An older file's account of an id last year never had was made this year.
            if (recorded) out.lost.emplace(it.key(), QStringLiteral("Not paired with last year: its account is no longer in last year's file"));
            continue;
        }
        const bool stampHere = !it->stamp.isNull(), stampThere = !last->stamp.isNull();
        // Two stamps tell two rows apart. Where one side has none (last year restored from a backup
        // taken before the roll-over stamped it), the roll-over's record of last year's id decides,
        // whatever either year renamed since: a carried account cannot be deleted, so its id is never
        // another account's. Without a record (a year an earlier build rolled over) the id pairs while
        // the two bear one name.
        const bool same = stampHere && stampThere ? it->stamp.toLongLong() == last->stamp.toLongLong()
                                                  : recorded || sameName(last->name, it->name);
        if (same) {
            out.paired.emplace(it.key(), LastYearAccount{it->lastId, it->carried});
        } else if (stampHere && stampThere) {
            out.lost.emplace(it.key(), QStringLiteral("Not paired with last year: last year's file gives its id to %1").arg(quotedName(last->name)));
        } else {
            out.lost.emplace(it.key(), QStringLiteral("Cannot be paired with last year: last year's account of its id is %1, and no record "
                                                      "says whether it is this one")
                                           .arg(quotedName(last->name)));
        }
    }
    return out;
}

std::unordered_map<qint64, LastYearAccount> lastYearAccounts(Database& db, Database& lastYear, const std::vector<qint64>& ids) {
    return lastYearPairs(db, lastYear, ids).paired;
}

void stampLastYearsAccounts(Database& newYear) {
    if (!oldKeepsStamps(newYear)) newYear.exec(QStringLiteral("ALTER TABLE old.Account ADD COLUMN %1 INTEGER").arg(kMadeStampColumn));
    std::vector<std::pair<qint64, qint64>> stamps;  // rowid, stamp
    Recordset rs = newYear.query(QStringLiteral("SELECT rowid, AccountID, AccountName FROM old.Account WHERE %1 IS NULL").arg(kMadeStampColumn));
    while (rs.next()) stamps.emplace_back(rs.integer(0), stampOf(rs.integer(1), rs.text(2)));
    for (const auto& [row, stamp] : stamps)
        newYear.exec(QStringLiteral("UPDATE old.Account SET %1 = ? WHERE rowid = ?").arg(kMadeStampColumn), {stamp, row});
}

void recordCarriedAccounts(Database& newYear) {
    // Last year's own stamp, read there: a row copied without one took a new one here on its insert.
    const QString stamp = oldKeepsStamps(newYear) ? QStringLiteral("(SELECT o.%1 FROM old.Account o WHERE o.AccountID = Account.AccountID LIMIT 1)").arg(kMadeStampColumn)
                                  : QStringLiteral("NULL");
    newYear.exec(QStringLiteral("UPDATE main.Account SET %1 = AccountID, %2 = %3").arg(kLastYearIdColumn, kLastYearStampColumn, stamp));
}

QString madeStampTriggerSql() {
    return QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER INSERT ON Account WHEN NEW.%2 IS NULL BEGIN"
                          " UPDATE Account SET %2 = random() WHERE rowid = NEW.rowid; END")
        .arg(Database::quoteIdentifier(kMadeTrigger), kMadeStampColumn);
}

bool hasMadeStampTrigger(Database& db) {
    return db.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'trigger' AND name = ? COLLATE NOCASE"), {kMadeTrigger}).isValid();
}

} // namespace vantrel
