#pragma once
// Files as they were made before text was ordered without regard to case: every catalogue table of
// the file rebuilt with its text in byte order, rows and indexes kept.

#include "company/SchemaCatalogue.h"
#include "platform/Database.h"

namespace vantrel {

inline void toByteOrder(Database& db, DbKind kind) {
    for (const TableDef& t : catalogueTables(kind)) {
        if (!db.tableExists(t.name)) continue;
        db.rebuildTable(t.name, {}, {}, [](ColumnInfo& c) { c.collation = QStringLiteral("BINARY"); });
    }
}

// The text columns of the file's catalogue tables that order their text by bytes.
inline QStringList byteOrderColumns(Database& db, DbKind kind) {
    QStringList out;
    for (const TableDef& t : catalogueTables(kind)) {
        if (!db.tableExists(t.name)) continue;
        for (const ColumnInfo& c : db.columnInfo(t.name))
            if (c.textAffinity() && c.collation != QLatin1String("NOCASE")) out << t.name + QLatin1Char('.') + c.name;
    }
    return out;
}

} // namespace vantrel
