#include "printing/Staging.h"

#include "common/Worker.h"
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
    const bool header = db.scalar(QStringLiteral("SELECT 1 FROM sqlite_temp_master WHERE type = 'table' AND name = 'PrintingHeader'")).isValid();
    if (own && header && tableLayout(db, QStringLiteral("temp")) == shared) return;
    // The desk's own tables only: the register's file is not written, and stays as last closed.
    dropDeskStaging(db);
    db.execTemporary(QStringLiteral("CREATE TEMP TABLE Printing (%1)").arg(shared.join(QStringLiteral(", "))));
    db.execTemporary(QStringLiteral("CREATE TEMP TABLE PrintingHeader (%1)").arg(shared.join(QStringLiteral(", "))));
}

void dropDeskStaging(Database& db) {
    db.execTemporary(QStringLiteral("DROP TABLE IF EXISTS temp.Printing"));
    db.execTemporary(QStringLiteral("DROP TABLE IF EXISTS temp.PrintingHeader"));
}

void requireHeldToPrint(Database& registerDb, Database& companyDb, const StampedTable& t, const HeldRow& held) {
    try {
        requirePrintable(companyDb, t, held);
    } catch (const RowChangedElsewhere&) {
        stagePrintingRows(registerDb, {});
        throw;
    }
}

namespace {

// Inserts rows into one staging table, each name checked once, rows of one set of columns through
// one cached statement.
class StagingInsert {
public:
    StagingInsert(Database& db, const QString& table, const QVariantMap& header) : db_(db), table_(table), header_(header) {
        for (const QString& c : db.columns(QStringLiteral("Printing"))) existing_.insert(c.toUpper());
    }
    void insert(const QVariantMap& row) {
        if (row.isEmpty()) {
            db_.exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table_));
            return;
        }
        // Rows almost always share one set of columns: the insert text is built again only when it changes.
        bool same = columns_.size() == row.size();
        qsizetype i = 0;
        for (auto it = row.constBegin(); same && it != row.constEnd(); ++it) same = it.key() == columns_.at(i++);
        if (!same) {
            columns_ = row.keys();
            for (const QString& c : columns_) check(c);
            sql_ = QStringLiteral("INSERT INTO %1 (%2) VALUES (?%3)")
                       .arg(table_, columns_.join(QLatin1Char(',')), QStringLiteral(",?").repeated(columns_.size() - 1));
        }
        params_.assign(row.constBegin(), row.constEnd());
        db_.exec(sql_, params_);
    }

private:
    // Column names come from the program, but only the staging table's own columns may form SQL.
    void check(const QString& name) {
        static const QRegularExpression allowed(QStringLiteral("^(T|N|M|C|OT|ON|OM)[0-9]{1,2}$|^FromDate$"),
                                                QRegularExpression::CaseInsensitiveOption);
        if (checked_.contains(name)) return;
        if (!allowed.match(name).hasMatch() || !existing_.contains(name.toUpper()))
            throw DbError(1, QStringLiteral("Printing has no column %1").arg(name));
        // A line's own value of a header's column would never be read.
        if (header_.contains(name)) throw DbError(1, QStringLiteral("Printing's column %1 is staged both once and on a line").arg(name));
        checked_.insert(name);
    }

    Database& db_;
    QString table_;
    const QVariantMap& header_;
    QSet<QString> existing_, checked_;
    QStringList columns_;
    QString sql_;
    Params params_;
};

} // namespace

void stagePrintingRows(Database& db, const QVariantMap& header, size_t count, const std::function<QVariantMap(size_t)>& line) {
    useDeskStaging(db);
    const bool headerApart = db.scalar(QStringLiteral("SELECT 1 FROM sqlite_temp_master WHERE type = 'table' AND name = 'PrintingHeader'")).isValid();
    std::optional<WaitingWork> wait;
    if (count >= kLongPrintLines) wait.emplace(QStringLiteral("Preparing the print..."), QStringLiteral("The print"));
    TempTablesWork tx(db);
    db.exec(QStringLiteral("DELETE FROM Printing"));
    const QVariantMap none;
    StagingInsert lines(db, QStringLiteral("Printing"), headerApart ? header : none);
    if (headerApart) {
        db.exec(QStringLiteral("DELETE FROM temp.PrintingHeader"));
        if (!header.isEmpty()) StagingInsert(db, QStringLiteral("temp.PrintingHeader"), none).insert(header);
    }
    for (size_t i = 0; i < count; ++i) {
        if (headerApart || header.isEmpty()) {
            lines.insert(line(i));
        } else {
            // Without a desk's own staging every row carries the header, as the shared table always had it.
            QVariantMap row = header;
            row.insert(line(i));
            lines.insert(row);
        }
        if (wait && i % 200 == 0) wait->step();
    }
    tx.commit();
}

void stagePrintingRows(Database& db, const QVariantMap& header, const std::vector<QVariantMap>& lines) {
    stagePrintingRows(db, header, lines.size(), [&](size_t i) { return lines[i]; });
}

void stagePrintingRows(Database& db, const std::vector<QVariantMap>& rows) { stagePrintingRows(db, {}, rows); }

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
