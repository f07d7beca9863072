#include "printing/Designs.h"

#include "platform/Database.h"
#include "platform/SearchPatterns.h"
#include "platform/ProgramHome.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vantrel {

namespace {

DesignRow rowOf(const Recordset& rs) {
    return {rs.integer(QStringLiteral("DesignID")), rs.text(QStringLiteral("DesignName")), rs.text(QStringLiteral("TransactionType")),
            rs.text(QStringLiteral("SetDefault")), rs.text(QStringLiteral("path"))};
}

QByteArray digest(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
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
    QString sql = QStringLiteral("SELECT * FROM Design WHERE %1 AND %2 AND %3").arg(a.sql, b.sql, c.sql);
    Params params{a.param, b.param, c.param};
    if (!pathPrefix.isEmpty()) {
        const LikeCondition d = prefixCondition(QStringLiteral("path"), pathPrefix);
        sql += QStringLiteral(" AND ") + d.sql;
        params.push_back(d.param);
    }
    std::vector<DesignRow> rows;
    Recordset rs = db.query(sql + QStringLiteral(" ORDER BY DesignName COLLATE NOCASE, DesignID"), params);
    while (rs.next()) rows.push_back(rowOf(rs));
    return rows;
}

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

std::optional<DesignRow> designByTitle(Database& db, const QString& title) {
    Recordset rs = db.query(QStringLiteral("SELECT * FROM Design WHERE ") + exactNameCondition(QStringLiteral("DesignName")) +
                                QStringLiteral(" ORDER BY rowid LIMIT 1"),
                            {title});
    if (!rs.next()) return std::nullopt;
    return rowOf(rs);
}

qint64 nextDesignId(Database& db) {
    return db.scalar(QStringLiteral("SELECT COALESCE(MAX(DesignID), 0) FROM Design")).toLongLong() + 1;
}

qint64 saveDesign(Database& db, const DesignRow& d) {
    Transaction tx(db);
    qint64 id = d.id;
    // A new design takes its key inside the transaction, so two windows saving at once get two designs;
    // an update writes the design again under its key, also after it was deleted.
    if (id == 0) id = nextDesignId(db);
    else db.exec(QStringLiteral("DELETE FROM Design WHERE DesignID = ?"), {id});
    db.exec(QStringLiteral("INSERT INTO Design (DesignID, DesignName, TransactionType, SetDefault, path) VALUES (?, ?, ?, ?, ?)"),
            {id, d.name, d.kind, d.setDefault, d.path});
    tx.commit();
    return id;
}

bool deleteDesign(Database& db, qint64 id) {
    return db.exec(QStringLiteral("DELETE FROM Design WHERE DesignID = ?"), {id}) > 0;
}

QString designReportPath(const QString& storedPath) {
    const QString home = QDir::cleanPath(ProgramHome::path());
    QString stored = storedPath;
    stored.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString full = QDir::cleanPath(home + QLatin1Char('/') + stored);
    if (full.startsWith(home + QLatin1Char('/')) && !QFileInfo(stored).isAbsolute()) return full;
    return home + QLatin1Char('/') + QFileInfo(stored).fileName();
}

QString adoptReportFile(const QString& chosenPath, QString* error) {
    const QFileInfo chosen(chosenPath);
    const QString name = chosen.fileName();
    const QString target = ProgramHome::file(name);
    if (chosen.absoluteFilePath() == QFileInfo(target).absoluteFilePath()) return name;
    if (QFileInfo::exists(target)) {
        if (digest(target) == digest(chosenPath)) return name;
        *error = QStringLiteral("A different report file named %1 is already in the program folder.").arg(name);
        return {};
    }
    if (!QFile::copy(chosenPath, target)) {
        *error = QStringLiteral("The report file could not be copied into the program folder: %1").arg(name);
        return {};
    }
    return name;
}

} // namespace vantrel
