#pragma once
// Every stored row of the given tables, one line each ("Table|cell|cell…"), in the order written: two
// readings compare equal when nothing was written between them.
#include "platform/Database.h"

#include <QString>
#include <QStringList>

#include <initializer_list>

inline QString storedRows(vantrel::Database& db, std::initializer_list<const char*> tables) {
    QStringList out;
    for (const char* table : tables) {
        vantrel::Recordset rs = db.query(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(QLatin1String(table)));
        while (rs.next()) {
            QStringList cells{QLatin1String(table)};
            for (int i = 0; i < rs.columnCount(); ++i) cells << rs.value(i).toString();
            out << cells.join(QLatin1Char('|'));
        }
    }
    return out.join(QLatin1Char('\n'));
}
