#pragma once
// The one place that knows every table and column of the system's database files, and the fixed
// rows a new company starts with. Every file of the program home is made from here.

#include "platform/Database.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace vantrel {

enum class DbKind { Company, Register, Package, Sms, WhatsApp, Info };

// Makes a new database file under `key` with every table, index and fixed row of its kind.
// Throws DbError when the file cannot be made; a file that already exists is refused.
void createDatabase(const QString& path, const QString& key, DbKind kind);

// What a column holds. Dates are ISO text; memo is long text; pictures are bytes.
enum class ColumnKind { Integer, Real, Text, Date, Memo, Blob };

struct ColumnDef {
    QString name;
    ColumnKind kind = ColumnKind::Text;
    QString defaultText;  // "Name T =Posted": what a row written without the column holds; empty for none
};

struct TableDef {
    QString name;
    std::vector<ColumnDef> columns;
    QString counter; // an auto-numbered key column, empty for none

    const ColumnDef* column(const QString& name) const; // case-insensitive, like the engine
};

struct IndexDef {
    QString table;
    // "~Name" indexes the name's folded text (namefold), as typed prefixes search it — text columns
    // only: a number's text is not the same at every read; "Name NOCASE" the name in the engine's
    // case-blind order, as lists sort it.
    QStringList columns;
    bool unique = false;

    static QString columnOf(const QString& entry) {
        const QString c = entry.startsWith(QLatin1Char('~')) ? entry.mid(1) : entry;
        return c.section(QLatin1Char(' '), 0, 0);
    }
    static bool caseBlind(const QString& entry) { return entry.endsWith(QLatin1String(" NOCASE")); }
};

// The tables and indexes of one kind of file, in creation order.
const std::vector<TableDef>& catalogueTables(DbKind kind);
const std::vector<IndexDef>& catalogueIndexes(DbKind kind);
const TableDef* catalogueTable(DbKind kind, const QString& table); // case-insensitive; null when absent

// Column type as the engine is told it, and the statements that make a table or add one column.
// Every text column (text, dates, memo) is declared COLLATE NOCASE: text is ordered, grouped and
// compared without regard to case wherever a query names the column.
QString columnSqlType(ColumnKind kind);
QString catalogueColumnSql(const TableDef& table, const ColumnDef& column); // one column of CREATE TABLE
QString createTableSql(const TableDef& table);
QString addColumnSql(const QString& table, const ColumnDef& column);
QString indexName(const IndexDef& index);
QString createIndexSql(const IndexDef& index);

// The tables whose rows carry a stamp (column RowStamp, books/HeldRows.h), each with the trigger that
// stamps a row inserted without one.
QStringList stampedTables(DbKind kind);

// Whether the company file indexes `table`'s `column` by its folded text (last in the index, after
// the columns a search fixes by equality).
bool hasFoldedIndex(const QString& table, const QString& column);

} // namespace vantrel
