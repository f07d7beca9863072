#pragma once
// The one place that knows every table and column of the system's database files, and the fixed
// rows a new company starts with. Every file of the program home is made from here.

#include "platform/Database.h"

#include <QString>

namespace vantrel {

enum class DbKind { Company, Register, Package, Sms, WhatsApp, Info };

// Makes a new database file under `key` with every table, index and fixed row of its kind.
// Throws DbError when the file cannot be made; a file that already exists is refused.
void createDatabase(const QString& path, const QString& key, DbKind kind);

} // namespace vantrel
