/*
 * Lists, saves and deletes the rows of the State table. Listing gives each row together with its
 * HeldRow, which the caller hands back to saveState or deleteState so that the row can be compared
 * with what was loaded. Both do that comparison and the write in one transaction.
 */
#include "accounts/States.h"

#include "books/MasterChecks.h"
#include "common/SharedRoutines.h"
#include "platform/SearchPatterns.h"

namespace vantrel {

namespace {
const StampedTable kStateRows{QStringLiteral("State"), QStringLiteral("StateID"), QStringLiteral("record")};
} // namespace

std::vector<StateRow> listStates(Database& db, const QString& search) {
    // Stars around the typed text make the pattern match anywhere in the name: "guj" is searched
    // as "*guj*".
    const LikeCondition c = likeCondition(QStringLiteral("StateName"), QLatin1Char('*') + search + QLatin1Char('*'));
    Recordset rs = db.query(QStringLiteral("SELECT * FROM State WHERE %1 ORDER BY StateName COLLATE NOCASE").arg(c.sql), {c.param});
    std::vector<StateRow> out;
    while (rs.next())
        out.push_back({rs.integer(QStringLiteral("StateID")), rs.text(QStringLiteral("StateName")), rs.text(QStringLiteral("StateType")),
                       rs.text(QStringLiteral("StateCode")), heldFrom(rs, kStateRows)});
    return out;
}

qint64 saveState(Database& db, const HeldRow& row, const QString& name, const QString& type, const QString& code, HeldRow* saved) {
    const qint64 id = row.id;
    checkLength(name, QStringLiteral("State Name"), QStringLiteral("txtStateName"));
    checkLength(code, QStringLiteral("State Code"), QStringLiteral("txtStateCode"));
    // The twin check runs inside the transaction, together with the write that relies on its
    // answer.
    Transaction tx(db);
    // No two states of one name by the rule, new or renamed.
    refuseTwin(db, {QStringLiteral("State"), QStringLiteral("StateID"), QStringLiteral("StateName")}, name, id,
               QStringLiteral("State Already Exits"), QStringLiteral("txtStateName"));
    if (id > 0) {
        requireHeld(db, kStateRows, row, RowUse::Save);
        db.exec(QStringLiteral("UPDATE State SET StateName = ?, StateType = ?, StateCode = ? WHERE StateID = ?"), {name, type, code, id});
        // The update makes the caller's held row out of date, so a fresh one is taken before the
        // commit. It reaches `saved` only after the commit, so a failed commit leaves the caller's
        // copy alone.
        const HeldRow held = restampHeld(db, kStateRows, row);
        tx.commit();
        if (saved) *saved = held;
        return id;
    }
    const qint64 key = db.nextNumber(QStringLiteral("State"), QStringLiteral("StateID"));
    db.exec(QStringLiteral("INSERT INTO State (StateID, StateName, StateType, StateCode) VALUES (?, ?, ?, ?)"), {key, name, type, code});
    if (saved) *saved = heldRow(db, kStateRows, key);
    tx.commit();
    return key;
}

void deleteState(Database& db, const HeldRow& row) {
    const qint64 id = row.id;
    Transaction tx(db);
    // A row already gone ends the call quietly, before any delete or commit.
    if (!requireHeldUnlessGone(db, kStateRows, row)) return;
    db.exec(QStringLiteral("DELETE FROM State WHERE StateID = ?"), {id});
    tx.commit();
}

} // namespace vantrel
