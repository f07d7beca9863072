#pragma once
// The rows a new file of each kind starts with: the template company's chart, settings and
// message templates, the register's settings row, the package's branding row.

#include "company/SchemaCatalogue.h"

#include <QVariant>
#include <vector>

namespace vantrel {

struct FixedRows {
    QString table;
    QStringList columns;
    std::vector<std::vector<QVariant>> rows;
};

const std::vector<FixedRows>& fixedRows(DbKind kind);
void insertFixedRows(Database& db, DbKind kind);

} // namespace vantrel
