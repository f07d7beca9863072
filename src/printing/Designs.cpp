/*
 * Keeps the rows of the `Design` table and the report files they name. Each row read becomes a
 * DesignRow with a held stamp; saving and deleting check such a stamp inside their transaction, so
 * a row changed since it was read is refused, not overwritten. The two path functions tie designs
 * to the program home: one brings a chosen file in and gives the bare name to store, the other
 * turns a stored name back into a full path.
 */
#include "printing/Designs.h"

#include "platform/Database.h"
#include "platform/Names.h"
#include "platform/OwnFiles.h"
#include "platform/SearchPatterns.h"
#include "platform/ProgramHome.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vantrel {

namespace {

const StampedTable kDesignRows{QStringLiteral("Design"), QStringLiteral("DesignID"), QStringLiteral("design")};

// The held stamp is taken from the same record as the fields, so both describe one reading of the
// row.
DesignRow rowOf(const Recordset& rs) {
    return {rs.integer(QStringLiteral("DesignID")), rs.text(QStringLiteral("DesignName")), rs.text(QStringLiteral("TransactionType")),
            rs.text(QStringLiteral("SetDefault")), rs.text(QStringLiteral("path")), heldFrom(rs, kDesignRows)};
}

// Feeds the file through SHA-256 from the device, so a large report is not loaded whole; empty
// when it cannot be opened.
QByteArray digest(const QString& path) {
    QFile f;  // the home's: a pipe planted at the name is refused, never waited on
    if (!openToRead(f, path)) return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result();
}

} // namespace

const QStringList& designKinds() {
    static const QStringList kinds{QStringLiteral("OPD"),           QStringLiteral("Patient Entry"),
                                   QStringLiteral("OPD Register"),  QStringLiteral("OPD Billing"),
                                   QStringLiteral("Discharge Entry"), QStringLiteral("Patient Admission"),
                                   QStringLiteral("Discharge Book"), QStringLiteral("OPD Bill Register"),
                                   // The quick payment's cheque print offers the designs of this kind.
                                   QStringLiteral("Cheque")};
    return kinds;
}

std::vector<DesignRow> listDesigns(Database& db, const QString& titlePrefix, const QString& defaultPrefix,
                                   const QString& kindPrefix, const QString& pathPrefix) {
    // Typed prefixes are matched literally, whatever characters they hold.
    const LikeCondition a = prefixCondition(QStringLiteral("DesignName"), titlePrefix);
    const LikeCondition b = prefixCondition(QStringLiteral("SetDefault"), defaultPrefix);
    const LikeCondition c = prefixCondition(QStringLiteral("TransactionType"), kindPrefix);
    // The parameters must follow the order of the conditions: title, default mark, kind, and the
    // file last when it is asked for.
    QString sql = QStringLiteral("SELECT * FROM Design WHERE %1 AND %2 AND %3").arg(a.sql, b.sql, c.sql);
    Params params{a.param, b.param, c.param};
    if (!pathPrefix.isEmpty()) {
        const LikeCondition d = prefixCondition(QStringLiteral("path"), pathPrefix);
        sql += QStringLiteral(" AND ") + d.sql;
        params.push_back(d.param);
    }
    std::vector<DesignRow> rows;
    // The id settles the order of designs whose titles differ only in case or not at all.
    Recordset rs = db.query(sql + QStringLiteral(" ORDER BY DesignName COLLATE NOCASE, DesignID"), params);
    while (rs.next()) rows.push_back(rowOf(rs));
    return rows;
}

// The whole kind must match: "OPD" does not bring "OPD Register" along, as the prefix search of
// listDesigns would.
std::vector<DesignRow> designsOfKind(Database& db, const QString& kind) {
    std::vector<DesignRow> rows;
    Recordset rs = db.query(QStringLiteral("SELECT * FROM Design WHERE TransactionType = ? ORDER BY DesignName COLLATE NOCASE, DesignID"),
                            {kind});
    while (rs.next()) rows.push_back(rowOf(rs));
    return rows;
}

std::optional<DesignRow> loadDesign(Database& db, qint64 id) {
    Recordset rs = db.query(QStringLiteral("SELECT * FROM Design WHERE DesignID = ?"), {id});
    if (!rs.next()) return std::nullopt;
    return rowOf(rs);
}

// One above the highest id: 1, 2 and 7 give 8, and an empty table gives 1. Nothing is reserved, so
// the number holds only within the transaction that also inserts it, as in saveDesign.
qint64 nextDesignId(Database& db) {
    return db.scalar(QStringLiteral("SELECT COALESCE(MAX(DesignID), 0) FROM Design")).toLongLong() + 1;
}

qint64 saveDesign(Database& db, const DesignRow& d, HeldRow* saved) {
    Transaction tx(db);
    qint64 id = d.id;
    // A new design takes its key inside the transaction, so two windows saving at once get two designs;
    // an update changes the design its window loaded, never one that took its key since.
    if (id == 0) {
        id = nextDesignId(db);
        db.exec(QStringLiteral("INSERT INTO Design (DesignID, DesignName, TransactionType, SetDefault, path) VALUES (?, ?, ?, ?, ?)"),
                {id, d.name, d.kind, d.setDefault, d.path});
        if (saved) *saved = heldRow(db, kDesignRows, id);
    } else {
        const HeldRow held = heldOr(id, d.held);
        // Checked before the UPDATE and in the same transaction, so the row that is compared is
        // the row that is changed.
        requireHeld(db, kDesignRows, held, RowUse::Save);
        db.exec(QStringLiteral("UPDATE Design SET DesignName = ?, TransactionType = ?, SetDefault = ?, path = ? WHERE DesignID = ?"),
                {d.name, d.kind, d.setDefault, d.path, id});
        // The update has changed the row, so the window needs a fresh stamp to be able to save or
        // delete it again.
        const HeldRow now = restampHeld(db, kDesignRows, held);
        if (saved) *saved = now;
    }
    tx.commit();
    return id;
}

bool deleteDesign(Database& db, const HeldRow& design) {
    Transaction tx(db);
    // Leaves without a commit; nothing has been written by then.
    if (!requireHeldUnlessGone(db, kDesignRows, design)) return false;
    const bool deleted = db.exec(QStringLiteral("DELETE FROM Design WHERE DesignID = ?"), {design.id}) > 0;
    tx.commit();
    return deleted;
}

// With the home /srv/app, "forms\bill.rpt" gives /srv/app/forms/bill.rpt, while "../x/bill.rpt"
// and "/tmp/bill.rpt" both fall back to /srv/app/bill.rpt.
QString designReportPath(const QString& storedPath) {
    const QString home = QDir::cleanPath(ProgramHome::path());
    QString stored = storedPath;
    stored.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString full = QDir::cleanPath(home + QLatin1Char('/') + stored);
    // The slash after the home matters: without it a neighbour such as /srv/app2 would count as
    // inside.
    if (full.startsWith(home + QLatin1Char('/')) && !QFileInfo(stored).isAbsolute()) return full;
    return home + QLatin1Char('/') + QFileInfo(stored).fileName();
}

QString adoptReportFile(const QString& chosenPath, QString* error) {
    const QFileInfo chosen(chosenPath);
    const QString name = chosen.fileName();
    const QString target = ProgramHome::file(name);
    // A file chosen from the home itself is used where it stands.
    if (chosen.absoluteFilePath() == QFileInfo(target).absoluteFilePath()) return name;
    if (QFileInfo::exists(target)) {
        // The same contents under the same name need no second copy; several designs can share one
        // file.
        if (digest(target) == digest(chosenPath)) return name;
        *error = QStringLiteral("A different report file named %1 is already in the program folder.").arg(name);
        return {};
    }
    if (!copyAsNewFile(chosenPath, target)) {
        *error = QStringLiteral("The report file could not be copied into the program folder: %1").arg(name);
        return {};
    }
    return name;
}

} // namespace vantrel
