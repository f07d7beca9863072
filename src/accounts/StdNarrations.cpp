/*
 * Keeps the stock narrations in the StdNarration table, each tied to one kind of entry. Saving and
 * deleting take the HeldRow the caller loaded and compare it with the table inside the same
 * transaction as the write. narrationsFor gives just the texts of one kind, while listNarrations
 * gives the whole table with keys.
 */
#include "accounts/StdNarrations.h"

#include "books/MasterChecks.h"
#include "common/SharedRoutines.h"

namespace vantrel {

namespace {
const StampedTable kNarrationRows{QStringLiteral("StdNarration"), QStringLiteral("StdNarrationID"), QStringLiteral("record")};
} // namespace

const QStringList& narrationKinds() {
    // Built once, on the first call, so the returned reference stays valid for the rest of the
    // program.
    static const QStringList kinds = {
        QStringLiteral("Payment"), QStringLiteral("Receipt"), QStringLiteral("Journal"), QStringLiteral("Contra"),
        QStringLiteral("Sale"), QStringLiteral("Purchase"), QStringLiteral("Sale Return"), QStringLiteral("Purchase Return"),
        QStringLiteral("Sale Challan"), QStringLiteral("Purchase Challan"), QStringLiteral("Cheque Issued"),
        QStringLiteral("Cheque / Draft / RTGS Received"), QStringLiteral("Deposit Cash Into Bank"),
        QStringLiteral("Withdraw Cash From Bank"), QStringLiteral("Bank Expenses"), QStringLiteral("Online Transfer"),
        QStringLiteral("Job Process Issue"), QStringLiteral("Finished Goods Receive"), QStringLiteral("Job Process Transfer")};
    return kinds;
}

// Unlike StateRow, these rows carry no HeldRow; a caller that means to save or delete one has to
// obtain it separately.
std::vector<NarrationRow> listNarrations(Database& db) {
    std::vector<NarrationRow> out;
    Recordset rs = db.query(QStringLiteral("SELECT * FROM StdNarration ORDER BY StdNarrationName COLLATE NOCASE"));
    while (rs.next())
        out.push_back({rs.integer(QStringLiteral("StdNarrationID")), rs.text(QStringLiteral("StdNarrationName")),
                       rs.text(QStringLiteral("Entry"))});
    return out;
}

qint64 saveNarration(Database& db, const HeldRow& row, const QString& text, const QString& entry, HeldRow* saved) {
    const qint64 id = row.id;
    const QString focus = QStringLiteral("txtStdNarrationName");
    // This and the length check need no database, so they refuse before a transaction is opened.
    // Every refusal that names a field here uses the same `focus`.
    if (text.isEmpty()) throw MasterRefused(QStringLiteral("Fill Up Narration Name"), {}, Refused::Information, focus);
    checkLength(text, QStringLiteral("Narration"), focus);
    // The extra condition limits the twin search to one kind: the same text may be kept for both
    // "Payment" and "Receipt", but not twice for "Payment".
    Transaction tx(db);
    // No two narrations of one text by the rule in one entry's list, new or changed.
    refuseTwin(db, {QStringLiteral("StdNarration"), QStringLiteral("StdNarrationID"), QStringLiteral("StdNarrationName"),
                    QStringLiteral("Entry = ?"), {entry}},
               text, id, QStringLiteral("Narration Already Exits"), focus);
    if (id > 0) {
        // This must come before the update, which would overwrite another desk's change if the row
        // had been saved since it was loaded.
        requireHeld(db, kNarrationRows, row, RowUse::Save);
        db.exec(QStringLiteral("UPDATE StdNarration SET StdNarrationName = ?, Entry = ? WHERE StdNarrationID = ?"), {text, entry, id});
        const HeldRow held = restampHeld(db, kNarrationRows, row);
        tx.commit();
        if (saved) *saved = held;
        return id;
    }
    // The key is taken in the transaction that inserts the row, and the held row is read back by
    // that key once the row exists.
    const qint64 key = db.nextNumber(QStringLiteral("StdNarration"), QStringLiteral("StdNarrationID"));
    db.exec(QStringLiteral("INSERT INTO StdNarration (StdNarrationID, StdNarrationName, Entry) VALUES (?, ?, ?)"), {key, text, entry});
    if (saved) *saved = heldRow(db, kNarrationRows, key);
    tx.commit();
    return key;
}

bool deleteNarration(Database& db, const HeldRow& row) {
    const qint64 id = row.id;
    Transaction tx(db);
    // False here means the row had already gone; a key that now holds another narration is refused
    // instead of returning.
    if (!requireHeldUnlessGone(db, kNarrationRows, row)) return false;
    const int n = db.exec(QStringLiteral("DELETE FROM StdNarration WHERE StdNarrationID = ?"), {id});
    tx.commit();
    return n > 0;
}

QStringList narrationsFor(Database& db, const QString& entry) {
    QStringList out;
    // voucherNarrations reads the same rows but in rowid order, so the two lists can differ in
    // sequence. Here letter case does not affect the order.
    Recordset rs = db.query(QStringLiteral("SELECT StdNarrationName FROM StdNarration WHERE Entry = ?"
                                           " ORDER BY StdNarrationName COLLATE NOCASE"),
                            {entry});
    while (rs.next()) out << rs.text(QStringLiteral("StdNarrationName"));
    return out;
}

} // namespace vantrel
