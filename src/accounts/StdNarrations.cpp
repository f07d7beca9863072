#include "accounts/StdNarrations.h"

#include "books/MasterChecks.h"
#include "common/SharedRoutines.h"

namespace vantrel {

const QStringList& narrationKinds() {
    static const QStringList kinds = {
        QStringLiteral("Payment"), QStringLiteral("Receipt"), QStringLiteral("Journal"), QStringLiteral("Contra"),
        QStringLiteral("Sale"), QStringLiteral("Purchase"), QStringLiteral("Sale Return"), QStringLiteral("Purchase Return"),
        QStringLiteral("Sale Challan"), QStringLiteral("Purchase Challan"), QStringLiteral("Cheque Issued"),
        QStringLiteral("Cheque / Draft / RTGS Received"), QStringLiteral("Deposit Cash Into Bank"),
        QStringLiteral("Withdraw Cash From Bank"), QStringLiteral("Bank Expenses"), QStringLiteral("Online Transfer"),
        QStringLiteral("Job Process Issue"), QStringLiteral("Finished Goods Receive"), QStringLiteral("Job Process Transfer")};
    return kinds;
}

std::vector<NarrationRow> listNarrations(Database& db) {
    std::vector<NarrationRow> out;
    Recordset rs = db.query(QStringLiteral("SELECT * FROM StdNarration ORDER BY StdNarrationName COLLATE NOCASE"));
    while (rs.next())
        out.push_back({rs.integer(QStringLiteral("StdNarrationID")), rs.text(QStringLiteral("StdNarrationName")),
                       rs.text(QStringLiteral("Entry"))});
    return out;
}

qint64 saveNarration(Database& db, qint64 id, const QString& text, const QString& entry) {
    const QString focus = QStringLiteral("txtStdNarrationName");
    if (text.isEmpty()) throw MasterRefused(QStringLiteral("Fill Up Narration Name"), {}, Refused::Information, focus);
    checkLength(text, QStringLiteral("Narration"), focus);
    Transaction tx(db);
    if (id > 0 && db.exec(QStringLiteral("UPDATE StdNarration SET StdNarrationName = ?, Entry = ? WHERE StdNarrationID = ?"),
                          {text, entry, id}) > 0) {
        tx.commit();
        return id;
    }
    // A kept narration that is gone meanwhile is written again under its own key.
    const qint64 key = id > 0 ? id : db.nextNumber(QStringLiteral("StdNarration"), QStringLiteral("StdNarrationID"));
    db.exec(QStringLiteral("INSERT INTO StdNarration (StdNarrationID, StdNarrationName, Entry) VALUES (?, ?, ?)"), {key, text, entry});
    tx.commit();
    return key;
}

bool deleteNarration(Database& db, qint64 id) {
    Transaction tx(db);
    const int n = db.exec(QStringLiteral("DELETE FROM StdNarration WHERE StdNarrationID = ?"), {id});
    tx.commit();
    return n > 0;
}

QStringList narrationsFor(Database& db, const QString& entry) {
    QStringList out;
    Recordset rs = db.query(QStringLiteral("SELECT StdNarrationName FROM StdNarration WHERE Entry = ? COLLATE NOCASE"
                                           " ORDER BY StdNarrationName COLLATE NOCASE"),
                            {entry});
    while (rs.next()) out << rs.text(QStringLiteral("StdNarrationName"));
    return out;
}

} // namespace vantrel
