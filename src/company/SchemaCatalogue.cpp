/*
 * Turns the plain-text lists of tables and indexes into definitions, and those into the SQL that
 * makes or extends a database file. The texts are parsed on first use and kept in statics, so
 * callers share one read-only set, and the references and pointers handed out stay good while the
 * program runs. Table and add-column statements spell a column through the same helper, so both
 * give it the same type, collation and default. createDatabase ties the parts together and commits
 * a new file's whole content as one transaction.
 */
#include "company/SchemaCatalogue.h"

#include "books/CarriedAccounts.h"
#include "books/HeldRows.h"
#include "books/MonthTotals.h"

#include "company/SchemaRows.h"
#include "company/SchemaUpgrade.h"
#include "company/SchemaText.h"
#include "platform/OwnFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <map>

namespace vantrel {

namespace {

// A bare name such as "AccountName" has no second word, so the letter arrives empty and means
// text. An unknown letter throws, with "Table.Column" in `where` to find the entry by.
ColumnKind kindOf(const QString& letter, const QString& where) {
    if (letter.isEmpty() || letter == QLatin1String("T")) return ColumnKind::Text;
    if (letter == QLatin1String("I")) return ColumnKind::Integer;
    if (letter == QLatin1String("R")) return ColumnKind::Real;
    if (letter == QLatin1String("D")) return ColumnKind::Date;
    if (letter == QLatin1String("M")) return ColumnKind::Memo;
    if (letter == QLatin1String("B")) return ColumnKind::Blob;
    throw ProgramError(QStringLiteral("unknown column kind in ") + where);
}

// Reads one data text into tables. A mistake in the text is a programming error, found by the tests.
std::vector<TableDef> parseTables(const char* text) {
    std::vector<TableDef> out;
    static const QRegularExpression family(QStringLiteral("^([A-Za-z_]+?)(\\d+)-(\\d+)$"));
    static const QRegularExpression head(QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*):(.*)$"));
    QString current;
    // Adds one line's columns to the table opened last, so a table can run over several lines. The
    // reference stays valid because `out` does not grow while a line is read.
    auto flush = [&](const QString& body) {
        TableDef& t = out.back();
        for (QString token : body.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            token = token.trimmed();
            if (token.isEmpty()) continue;
            const QStringList parts = token.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            QString name = parts.value(0);
            const ColumnKind kind = kindOf(parts.value(1), t.name + QLatin1Char('.') + name);
            // The plus is cut off before the name is stored: "id+ I" gives a column "id" and the
            // counter "id", which columnSql compares to find the key column.
            if (name.endsWith(QLatin1Char('+'))) {
                name.chop(1);
                t.counter = name;
            }
            const auto m = family.match(name);
            if (m.hasMatch()) {
                // Both ends are included: "OT1-24" gives OT1 to OT24, all of one kind. A family
                // takes no default; a third word is not read.
                for (int i = m.captured(2).toInt(); i <= m.captured(3).toInt(); ++i)
                    t.columns.push_back({m.captured(1) + QString::number(i), kind});
            } else {
                // The default is the third word, so the kind must be written out: "PostType T
                // =Posted" gives Posted, while "PostType =Posted" would be read as a kind and
                // throw. Spaces and commas split the entry, so a default can hold neither.
                const QString fallback = parts.value(2);
                t.columns.push_back({name, kind, fallback.startsWith(QLatin1Char('=')) ? fallback.mid(1) : QString()});
            }
        }
    };
    for (const QString& raw : QString::fromUtf8(text).split(QLatin1Char('\n'))) {
        if (raw.trimmed().isEmpty() || raw.trimmed().startsWith(QLatin1Char('#'))) continue;
        const auto m = head.match(raw);
        if (m.hasMatch() && !raw.front().isSpace()) {
            out.push_back(TableDef{m.captured(1), {}, {}});
            flush(m.captured(2));
        } else {
            if (out.empty()) throw ProgramError(QStringLiteral("catalogue text starts without a table"));
            flush(raw);
        }
    }
    return out;
}

std::vector<IndexDef> parseIndexes(const char* text) {
    std::vector<IndexDef> out;
    static const QRegularExpression line(QStringLiteral("^(unique\\s+)?([A-Za-z_][A-Za-z0-9_]*)\\(([^)]*)\\)$"));
    for (const QString& raw : QString::fromUtf8(text).split(QLatin1Char('\n'))) {
        const QString l = raw.trimmed();
        if (l.isEmpty()) continue;
        const auto m = line.match(l);
        if (!m.hasMatch()) throw ProgramError(QStringLiteral("bad index line: ") + l);
        IndexDef d;
        d.unique = !m.captured(1).isEmpty();
        d.table = m.captured(2);
        for (const QString& c : m.captured(3).split(QLatin1Char(','), Qt::SkipEmptyParts)) d.columns << c.trimmed();
        out.push_back(d);
    }
    return out;
}

std::vector<TableDef> join(std::vector<TableDef> a, const std::vector<TableDef>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

const ColumnDef* TableDef::column(const QString& name) const {
    for (const ColumnDef& c : columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

const std::vector<TableDef>& catalogueTables(DbKind kind) {
    // The first call parses every kind, whichever is asked for, so a mistake in one text stops
    // them all. Info gets the register's tables first, then its own.
    static const std::map<DbKind, std::vector<TableDef>> all = {
        {DbKind::Company, parseTables(schema_text::company)},
        {DbKind::Register, parseTables(schema_text::registerDb)},
        {DbKind::Info, join(parseTables(schema_text::registerDb), parseTables(schema_text::infoExtra))},
        {DbKind::Package, parseTables(schema_text::package)},
        {DbKind::Sms, parseTables(schema_text::sms)},
        {DbKind::WhatsApp, parseTables(schema_text::whatsApp)},
    };
    return all.at(kind);
}

const std::vector<IndexDef>& catalogueIndexes(DbKind kind) {
    static const std::vector<IndexDef> company = parseIndexes(schema_text::companyIndexes);
    static const std::vector<IndexDef> none;
    return kind == DbKind::Company ? company : none;
}

const TableDef* catalogueTable(DbKind kind, const QString& table) {
    for (const TableDef& t : catalogueTables(kind))
        if (t.name.compare(table, Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

QString columnSqlType(ColumnKind kind) {
    switch (kind) {
    case ColumnKind::Integer: return QStringLiteral("INTEGER");
    case ColumnKind::Real: return QStringLiteral("REAL");
    case ColumnKind::Blob: return QStringLiteral("BLOB");
    case ColumnKind::Text:
    case ColumnKind::Date:
    case ColumnKind::Memo: break;
    }
    return QStringLiteral("TEXT");
}

namespace {
QString columnSql(const TableDef& table, const ColumnDef& c) {
    const QString name = Database::quoteIdentifier(c.name);
    if (!table.counter.isEmpty() && c.name.compare(table.counter, Qt::CaseInsensitive) == 0)
        return name + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
    // Text sorts, groups and compares without regard to case, as the system has always had it.
    const QString type = columnSqlType(c.kind);
    // Dates and memos are TEXT here too, so testing the type rather than the kind gives them the
    // collation as well. "PostType T =Posted" ends as TEXT COLLATE NOCASE DEFAULT 'Posted'.
    QString s = name + QLatin1Char(' ') + type + (type == QLatin1String("TEXT") ? QStringLiteral(" COLLATE NOCASE") : QString());
    if (!c.defaultText.isEmpty())
        s += QStringLiteral(" DEFAULT '%1'").arg(QString(c.defaultText).replace(QLatin1Char('\''), QStringLiteral("''")));
    return s;
}
} // namespace

QString createTableSql(const TableDef& table) {
    QStringList cols;
    for (const ColumnDef& c : table.columns) cols << columnSql(table, c);
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(Database::quoteIdentifier(table.name), cols.join(QStringLiteral(", ")));
}

QString addColumnSql(const QString& table, const ColumnDef& column) {
    // An empty table has no counter, so the column is never spelled as a primary key, which SQLite
    // refuses in ADD COLUMN.
    return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(Database::quoteIdentifier(table), columnSql(TableDef{}, column));
}

namespace {
// An index column as the engine is told it, and as its name spells it.
QString indexColumnSql(const QString& entry) {
    const QString column = IndexDef::columnOf(entry);
    // SQLite has no namefold of its own, so a connection needs it registered before it can create
    // this index or write rows to its table.
    if (entry.startsWith(QLatin1Char('~'))) return QStringLiteral("namefold(%1)").arg(Database::quoteIdentifier(column));
    return Database::quoteIdentifier(column) + (IndexDef::caseBlind(entry) ? QStringLiteral(" COLLATE NOCASE") : QString());
}
} // namespace

// The marks go into the name to keep two indexes on one column apart: Patient(Mobile) is
// ix_Patient_Mobile, Patient(~Mobile) is ix_Patient_Mobile_namefold. Under one name, IF NOT EXISTS
// would silently skip the second. Uniqueness is not in the name, so changing only that leaves an
// index already in a file as it was.
QString indexName(const IndexDef& index) {
    QStringList nameParts;
    for (const QString& c : index.columns) {
        const QString column = IndexDef::columnOf(c);
        nameParts << (c.startsWith(QLatin1Char('~')) ? column + QStringLiteral("_namefold")
                      : IndexDef::caseBlind(c)       ? column + QStringLiteral("_nocase")
                                                     : column);
    }
    return QStringLiteral("ix_%1_%2").arg(index.table, nameParts.join(QLatin1Char('_')));
}

QString createIndexSql(const IndexDef& index) {
    QStringList cols;
    for (const QString& c : index.columns) cols << indexColumnSql(c);
    return QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3 (%4)")
        .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), Database::quoteIdentifier(indexName(index)),
             Database::quoteIdentifier(index.table), cols.join(QStringLiteral(", ")));
}

QString catalogueColumnSql(const TableDef& table, const ColumnDef& column) { return columnSql(table, column); }

QStringList stampedTables(DbKind kind) {
    QStringList out;
    for (const TableDef& t : catalogueTables(kind))
        if (t.column(kRowStamp)) out << t.name;
    return out;
}

// Only the last column counts: Voucher(TransactionType, ~city) gives true for Voucher and city. A
// folded column placed earlier in an index would not be found.
bool hasFoldedIndex(const QString& table, const QString& column) {
    const QString folded = QLatin1Char('~') + column;
    for (const IndexDef& i : catalogueIndexes(DbKind::Company))
        if (i.table.compare(table, Qt::CaseInsensitive) == 0 && !i.columns.isEmpty() &&
            i.columns.back().compare(folded, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void createDatabase(const QString& path, const QString& key, DbKind kind) {
    // This test stands outside the try block, so the cleanup there cannot delete a file that
    // existed before the call.
    if (QFileInfo::exists(path))
        throw DbError(1, QStringLiteral("The file %1 already exists.").arg(QDir::toNativeSeparators(path)));
    if (!makeFolders(QFileInfo(path).absolutePath()))
        throw DbError(75, QStringLiteral("Path/File access error: '%1'").arg(QFileInfo(path).absolutePath()));
    // The transaction and the database are local to this block, so both are destroyed before the
    // handler removes the file; Windows refuses to delete a file that is still open.
    try {
        Database db = Database::open(path, key, true);
        Transaction tx(db);
        for (const TableDef& t : catalogueTables(kind)) db.exec(createTableSql(t));
        for (const IndexDef& i : catalogueIndexes(kind)) db.exec(createIndexSql(i));
        // Triggers must come before the fixed rows: those name no RowStamp, and the trigger is
        // what stamps the Account and AccountsGroup rows as they go in.
        for (const QString& t : stampedTables(kind)) db.exec(stampTriggerSql(t));
        if (kind == DbKind::Company) db.exec(madeStampTriggerSql());
        insertFixedRows(db, kind);
        if (kind == DbKind::Company) {
            buildMonthTotals(db);
            recordFirstOpening(db);  // born in this layout: no older file's mends are due
        }
        // The files a company's opening upgrades are born at this build's layout, stamped.
        if (kind == DbKind::Company || kind == DbKind::Register || kind == DbKind::Package) recordLayout(db);
        tx.commit();
    } catch (...) {
        // A half-made file would pass for a good one at the next start.
        QFile::remove(path);
        throw;
    }
}

} // namespace vantrel
