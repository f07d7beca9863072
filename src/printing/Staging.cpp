#include "printing/Staging.h"

#include "platform/Database.h"
#include "platform/ProgramHome.h"
#include "platform/SharedFiles.h"
#include "printing/DeskStaging.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

// The built-in layouts are linked from a static library, so their resource is registered by hand.
static void initReportLayouts() {
    static const bool registered = [] {
        Q_INIT_RESOURCE(vantrel_reports);
        return true;
    }();
    (void)registered;
}

namespace vantrel {

namespace {

QStringList tableLayout(Database& db, const QString& schema) {
    QStringList out;
    Recordset rs = db.query(QStringLiteral("PRAGMA %1.table_info(Printing)").arg(schema));
    while (rs.next()) out << Database::quoteIdentifier(rs.text(QStringLiteral("name"))) + QLatin1Char(' ') + rs.text(QStringLiteral("type"));
    return out;
}

} // namespace

void useDeskStaging(Database& db) {
    const QStringList shared = tableLayout(db, QStringLiteral("main"));
    if (shared.isEmpty()) return;
    // The layout of a table that is not there is never asked for: the engine would keep that
    // statement without columns.
    const bool own = db.scalar(QStringLiteral("SELECT 1 FROM sqlite_temp_master WHERE type = 'table' AND name = 'Printing'")).isValid();
    if (own && tableLayout(db, QStringLiteral("temp")) == shared) return;
    db.exec(QStringLiteral("DROP TABLE IF EXISTS temp.Printing"));
    db.exec(QStringLiteral("CREATE TEMP TABLE Printing (%1)").arg(shared.join(QStringLiteral(", "))));
}

void dropDeskStaging(Database& db) { db.exec(QStringLiteral("DROP TABLE IF EXISTS temp.Printing")); }

void requireHeldToPrint(Database& registerDb, Database& companyDb, const StampedTable& t, const HeldRow& held) {
    try {
        requirePrintable(companyDb, t, held);
    } catch (const RowChangedElsewhere&) {
        stagePrintingRows(registerDb, {});
        throw;
    }
}

void stagePrintingRows(Database& db, const std::vector<QVariantMap>& rows) {
    useDeskStaging(db);
    // Column names come from the program, but only the staging table's own columns may form SQL:
    // each name is checked once; rows with the same columns reuse one cached statement.
    static const QRegularExpression allowed(QStringLiteral("^(T|N|M|C|OT|ON|OM)[0-9]{1,2}$|^FromDate$"),
                                            QRegularExpression::CaseInsensitiveOption);
    QSet<QString> existing;
    for (const QString& c : db.columns(QStringLiteral("Printing"))) existing.insert(c.toUpper());
    QSet<QString> checked;
    auto check = [&](const QString& name) {
        if (checked.contains(name)) return;
        if (!allowed.match(name).hasMatch() || !existing.contains(name.toUpper()))
            throw DbError(1, QStringLiteral("Printing has no column %1").arg(name));
        checked.insert(name);
    };

    TempTablesWork tx(db);
    db.exec(QStringLiteral("DELETE FROM Printing"));
    // Rows almost always share one set of columns: the insert text is built again only when it changes.
    QStringList columns;
    QString sql;
    Params params;
    for (const QVariantMap& row : rows) {
        if (row.isEmpty()) {
            db.exec(QStringLiteral("INSERT INTO Printing DEFAULT VALUES"));
            continue;
        }
        bool same = columns.size() == row.size();
        qsizetype i = 0;
        for (auto it = row.constBegin(); same && it != row.constEnd(); ++it) same = it.key() == columns.at(i++);
        if (!same) {
            columns = row.keys();
            for (const QString& c : columns) check(c);
            sql = QStringLiteral("INSERT INTO Printing (%1) VALUES (?%2)")
                      .arg(columns.join(QLatin1Char(',')), QStringLiteral(",?").repeated(columns.size() - 1));
        }
        params.assign(row.constBegin(), row.constEnd());
        db.exec(sql, params);
    }
    tx.commit();
}

QVariantMap readCompanyRow(Database& companyDb) {
    QVariantMap row;
    Recordset rs = companyDb.query(QStringLiteral("SELECT * FROM Company"));
    if (rs.next())
        for (int i = 0; i < rs.columnCount(); ++i) row.insert(rs.columnName(i), rs.value(i));
    return row;
}

QVariantMap companyHeader(const QVariantMap& company) {
    auto text = [&](const char* column) {
        for (auto it = company.constBegin(); it != company.constEnd(); ++it)
            if (it.key().compare(QLatin1String(column), Qt::CaseInsensitive) == 0) return it.value().toString();
        return QString();
    };
    return {{QStringLiteral("C1"), text("CompanyName")}, {QStringLiteral("C2"), text("address")},
            {QStringLiteral("C3"), text("Address2")},    {QStringLiteral("C4"), text("city")},
            {QStringLiteral("C5"), text("phone")},       {QStringLiteral("C6"), text("mobile")},
            {QStringLiteral("C7"), text("TINNo")}};
}

QString reportsFile(const QString& name) {
    const QString own = ProgramHome::file(QStringLiteral("Reports/") + name);
    if (QFileInfo::exists(own)) return own;
    initReportLayouts();
    const QString builtIn = QStringLiteral(":/Reports/") + name;
    // A missing layout is reported under the home's name, where the user would put it.
    return QFileInfo::exists(builtIn) ? builtIn : own;
}
std::optional<QString> ownProgramFile(const QString& name) {
    const QString own = ProgramHome::file(name);
    if (QFileInfo::exists(own)) return own;
    return std::nullopt;
}

QString programFile(const QString& name) {
    if (const auto own = ownProgramFile(name)) return *own;
    const QString shipped = reportsFile(name);
    return QFileInfo::exists(shipped) ? shipped : ProgramHome::file(name);
}

} // namespace vantrel
