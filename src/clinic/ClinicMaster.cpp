/*
 * Saves, checks, lists and deletes rows of a master table, driven by a MasterShape that supplies
 * the table, the columns, the messages and the follow-up SQL. saveMasterRow runs the name checks
 * and the write in one transaction, and deleteMasterRow does the same with the in-use checks. Both
 * take a HeldRow, the row as a screen loaded it; for a save, an id of 0 or less means a new row.
 * Refusals leave as exceptions, thrown before the commit.
 */
#include "clinic/ClinicMaster.h"

#include "accounts/AccountMaster.h"
#include "books/RowLinks.h"
#include "common/SharedRoutines.h"
#include "platform/Names.h"
#include "platform/SearchPatterns.h"

namespace vantrel {

namespace {

// Table and column names go into the SQL as text, since a placeholder cannot stand for them, so
// each one must pass as an identifier first.
void requireShapeNames(const MasterShape& s) {
    for (const QString& n : {s.table, s.key, s.name}) Database::requireIdentifier(n);
}

// Where the master's names are: its own table and name column.
NameLookup shapeNames(const MasterShape& shape) { return {shape.table, shape.key, shape.name}; }

} // namespace

StampedTable stamped(const MasterShape& shape) { return {shape.table, shape.key, QStringLiteral("record")}; }

HeldRow heldMasterRow(Database& db, const MasterShape& shape, qint64 key) { return heldRow(db, stamped(shape), key); }

bool masterNameTaken(Database& db, const MasterShape& shape, const QString& name, qint64 exceptKey) {
    return nameTaken(db, shapeNames(shape), name, exceptKey);
}

bool masterNameMatches(Database& db, const MasterShape& shape, const QString& name) {
    requireShapeNames(shape);
    // The name itself counts too, by the name rule: a pattern need not match its own text ("[a]").
    const NameCondition same = sameNameCondition(shape.name, name);
    const LikeCondition like = likeCondition(shape.name, name);
    Params params = same.params;
    params.push_back(like.param);
    return db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 OR %3").arg(Database::quoteIdentifier(shape.table), same.sql, like.sql), params)
        .isValid();
}

void checkMasterName(Database& db, const MasterShape& shape, const QString& name, bool newMode) {
    // Pattern matches count against new rows alone: "Ward*" typed as a new name is refused while
    // "Ward 1" exists, but a rename to it gets past here and meets the twin check in
    // saveMasterRow.
    if (newMode && !shape.duplicate.isEmpty() && masterNameMatches(db, shape, name))
        throw MasterRefused(shape.duplicate, {}, Refused::Information, shape.nameBox);
}

qint64 saveMasterRow(Database& db, const MasterShape& shape, const HeldRow& held, const QString& name, const ColumnValues& columns) {
    qint64 id = held.id;
    requireShapeNames(shape);
    if (name.isEmpty())
        throw MasterRefused(shape.required, shape.requiredTitled ? applicationTitle() : QString(), Refused::Information, shape.nameBox);
    checkLength(name, shape.field, shape.nameBox);
    const bool newRow = id <= 0;
    // The checks below run inside the transaction, so they judge the same data the write changes.
    // The doctor import calls in with its own transaction open, so this one has to work nested.
    Transaction tx(db);
    checkMasterName(db, shape, name, newRow);
    const QString table = Database::quoteIdentifier(shape.table);
    if (!newRow) requireHeld(db, stamped(shape), held, RowUse::Save);
    if (!shape.duplicate.isEmpty()) refuseTwin(db, shapeNames(shape), name, newRow ? 0 : id, shape.duplicate, shape.nameBox);
    if (!newRow) {
        QString sets = shape.name + QStringLiteral(" = ?");
        // Values are pushed in the order of the placeholders: the name, the other columns, then
        // the key for the WHERE.
        Params params{name};
        for (const auto& [column, value] : columns) {
            Database::requireIdentifier(column);
            sets += QStringLiteral(", ") + column + QStringLiteral(" = ?");
            params.push_back(value);
        }
        params.push_back(id);
        db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(table, sets, shape.key), params);
        restampHeld(db, stamped(shape), held);
        // Both values are bound by position, so each cascade's SQL needs the new name as its first
        // placeholder and the key as its second.
        for (const QString& cascade : shape.cascades) db.exec(cascade, {name, id});
        if (shape.keepCopies) shape.keepCopies(db, id, name);
    } else {
        const qint64 key = db.nextNumber(shape.table, shape.key);
        ColumnValues row{{shape.key, key}, {shape.name, name}};
        row.insert(row.end(), columns.begin(), columns.end());
        db.insert(shape.table, row);
        id = key;
    }
    tx.commit();
    return id;
}

void checkMasterDeletable(Database& db, const MasterShape& shape, qint64 id) {
    const QString focus = shape.inUseKeepsFocus ? QString() : shape.nameBox;
    // Whatever else holds the row, in the master's own words.
    const QString message = shape.inUse.empty() ? QStringLiteral("This Master has been use in Transaction Can't be Deleted")
                                                : shape.inUse.front().message;
    // A master whose rows are accounts (the doctors) deletes by the one rule of an account.
    if (shape.table.compare(QLatin1String("Account"), Qt::CaseInsensitive) == 0) {
        // The shape's checks travel inside the rule, so the loop further down is not run for
        // accounts.
        AccountDelete rule;
        rule.ownChecks = shape.inUse;
        rule.linkedMessage = message;
        rule.focus = focus;
        return refuseAccountDelete(db, id, rule, lastYearOf(db));
    }
    for (const InUseCheck& c : shape.inUse) refuseWhenUsed(db, c.sql, {id}, c.message, focus);
    refuseWhileLinked(db, shape.table, id, message, focus);
}

void deleteMasterRow(Database& db, const MasterShape& shape, const HeldRow& held) {
    requireShapeNames(shape);
    const qint64 id = held.id;
    Transaction tx(db);
    // Leaves without a commit, as nothing has been written yet.
    if (!requireHeldUnlessGone(db, stamped(shape), held)) return;
    checkMasterDeletable(db, shape, id);
    releaseLinks(db, shape.table, id);
    db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(Database::quoteIdentifier(shape.table), shape.key), {id});
    tx.commit();
}

double typedCharge(const QString& text, const QString& field, const QString& focus) {
    const double v = typedAmount(text, field, focus);
    if (v < 0) throw MasterRefused(QStringLiteral("Enter Valid %1").arg(field), {}, Refused::Information, focus);
    return v;
}

std::vector<IdName> masterList(Database& db, const MasterShape& shape, const QString& where) {
    requireShapeNames(shape);
    // `where` is pasted in as SQL, without the word WHERE and with no parameters, so it has to be
    // built from the program's own values, as doctorList does. Equal names are ordered by key.
    Recordset rs = db.query(QStringLiteral("SELECT %1, %2 FROM %3 %4 ORDER BY %2 COLLATE NOCASE, %1")
                                .arg(shape.key, shape.name, Database::quoteIdentifier(shape.table),
                                     where.isEmpty() ? QString() : QStringLiteral("WHERE ") + where));
    std::vector<IdName> out;
    while (rs.next()) out.push_back({rs.integer(shape.key), rs.text(shape.name)});
    return out;
}

} // namespace vantrel
