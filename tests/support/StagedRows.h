#pragma once
// The staging table as a print reads it: every line with the header its print staged once, as the
// temporary view `Staged` of the register connection (made again at each call, after a staging).

#include "platform/Database.h"

#include <QStringList>

inline void viewStagedRows(vantrel::Database& registerDb) {
    using vantrel::Database;
    const bool header = registerDb.scalar(QStringLiteral("SELECT 1 FROM sqlite_temp_master WHERE name = 'PrintingHeader'")).isValid();
    QStringList columns{QStringLiteral("p.rowid AS rowid")};
    for (const QString& c : registerDb.columns(QStringLiteral("Printing"))) {
        const QString q = Database::quoteIdentifier(c);
        columns << (header ? QStringLiteral("coalesce(p.%1, h.%1) AS %1").arg(q) : QStringLiteral("p.%1").arg(q));
    }
    registerDb.exec(QStringLiteral("DROP VIEW IF EXISTS temp.Staged"));
    registerDb.exec(QStringLiteral("CREATE TEMP VIEW Staged AS SELECT %1 FROM Printing p%2")
                        .arg(columns.join(QStringLiteral(", ")), header ? QStringLiteral(" LEFT JOIN temp.PrintingHeader h") : QString()));
}
