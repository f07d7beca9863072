/*
 * Tells whether a row is still the one a screen read, by comparing the stamp read then with the
 * one stored now. The id and stamp are taken by heldFrom or heldRow; requireHeld compares them
 * inside a transaction, and the delete, print and restamp checks go through it. A save calls
 * restampHeld before its own writes and keeps the result, since the old stamp no longer matches.
 * The trigger functions cover rows inserted without a stamp.
 */
#include "books/HeldRows.h"

#include "platform/SharedFiles.h"

#include <QRandomGenerator>

namespace vantrel {

namespace {

QString whatWasNot(RowUse use) {
    switch (use) {
    case RowUse::Delete: return QStringLiteral("deleted");
    case RowUse::Print: return QStringLiteral("printed");
    case RowUse::Save: break;
    }
    return QStringLiteral("saved");
}

bool sameStamp(const QVariant& a, const QVariant& b) {
    const bool aNull = a.isNull() || !a.isValid();
    const bool bNull = b.isNull() || !b.isValid();
    // Two missing stamps agree, so a row from before stamping can still be saved; a missing one
    // against 5 means the row was written since.
    if (aNull || bNull) return aNull == bNull;
    return a.toLongLong() == b.toLongLong();
}

void requireNames(const StampedTable& t) {
    // These names go into the SQL as text, since a ? can stand only for a value; the noun goes
    // only into messages.
    Database::requireIdentifier(t.table);
    Database::requireIdentifier(t.key);
}

} // namespace

RowChangedElsewhere::RowChangedElsewhere(const QString& noun, RowUse use)
    : Refused(QStringLiteral("This %1 was deleted or changed at another desk after it was opened here. "
                             "Nothing was %2: open it again.")
                  .arg(noun, whatWasNot(use)),
              {}, Refused::Information) {}

qint64 newRowStamp() { return static_cast<qint64>(QRandomGenerator::global()->generate64()); }

HeldRow heldForBox(qint64 shownId, const HeldRow& held) {
    if (shownId <= 0) return HeldRow::asItStands(shownId);
    // A null stamp marked as loaded differs from the stamp a stamped row carries, so requireHeld
    // refuses it; asItStands would let it through.
    return shownId == held.id ? held : HeldRow(shownId, QVariant());
}

HeldRow heldFrom(const Recordset& rs, const StampedTable& t) {
    return {rs.integer(t.key), rs.value(kRowStamp)};
}

HeldRow heldRow(Database& db, const StampedTable& t, qint64 id) {
    requireNames(t);
    Recordset rs = db.query(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 = ? LIMIT 1")
                                .arg(t.key, kRowStamp, Database::quoteIdentifier(t.table)),
                            {id});
    if (!rs.next()) return {0, {}};
    return heldFrom(rs, t);
}

void requireHeld(Database& db, const StampedTable& t, const HeldRow& held, RowUse use) {
    requireNames(t);
    // Outside a transaction another desk could write between this check and the caller's own
    // update.
    if (!db.inTransaction())
        throw ProgramError(QStringLiteral("a held %1 row is checked only inside the save's transaction").arg(t.table));
    Recordset rs = db.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? LIMIT 1")
                                .arg(kRowStamp, Database::quoteIdentifier(t.table), t.key),
                            {held.id});
    if (held.id <= 0 || !rs.next() || (held.loaded && !sameStamp(rs.value(0), held.stamp))) throw RowChangedElsewhere(t.noun, use);
}

bool requireHeldUnlessGone(Database& db, const StampedTable& t, const HeldRow& held, RowUse use) {
    requireNames(t);
    // Asked first because requireHeld refuses a missing row, which here is no error.
    if (!db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(Database::quoteIdentifier(t.table), t.key), {held.id}).isValid())
        return false;
    requireHeld(db, t, held, use);
    return true;
}

void requirePrintable(Database& db, const StampedTable& t, const HeldRow& held) {
    if (held.id <= 0) return;
    if (db.inTransaction()) return requireHeld(db, t, held, RowUse::Print);
    TempTablesWork read(db);  // a read: no desk's save waits for it
    requireHeld(db, t, held, RowUse::Print);
}

HeldRow restampHeld(Database& db, const StampedTable& t, const HeldRow& held, RowUse use) {
    requireHeld(db, t, held, use);
    const qint64 stamp = newRowStamp();
    db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(Database::quoteIdentifier(t.table), kRowStamp, t.key),
            {stamp, held.id});
    // Holds only if the caller commits: a rollback puts the old stamp back, and this one would
    // then be refused.
    return {held.id, stamp};
}

QString stampTriggerName(const QString& table) { return QStringLiteral("stamp_") + table; }

QString stampTriggerSql(const QString& table) {
    Database::requireIdentifier(table);
    const QString t = Database::quoteIdentifier(table);
    return QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER INSERT ON %2 WHEN NEW.%3 IS NULL BEGIN"
                          " UPDATE %2 SET %3 = random() WHERE rowid = NEW.rowid; END")
        .arg(Database::quoteIdentifier(stampTriggerName(table)), t, kRowStamp);
}

bool hasStampTrigger(Database& db, const QString& table) {
    // SQLite matches trigger names without regard to case, so this look-up does too; only the name
    // is checked, not the trigger's body.
    return db.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'trigger' AND name = ? COLLATE NOCASE"),
                     {stampTriggerName(table)})
        .isValid();
}

} // namespace vantrel
