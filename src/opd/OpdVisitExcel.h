#pragma once
// The day's visits out to a workbook and visits in from one. The workbook has a header row whose
// first cell is "Sr. No", then one row per visit in the export's columns; the import reads the rows
// under that header until the first row without a serial number.

#include "common/LoginUser.h"
#include "opd/OpdVisit.h"
#include "platform/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace vantrel {

// The export's 40 column captions, "Sr. No" to "Next Visit Date".
const QStringList& opdExportHeaders();
// One row of texts per OPD visit of `day`, by slip number; every visit of the day, unfiltered.
std::vector<QStringList> opdExportRows(Database& db, const QDate& day);
// Writes them to an .xlsx file; throws AppError when the file cannot be written.
void exportOpdDay(Database& db, const QDate& day, const QString& path);

struct OpdImportResult {
    int saved = 0;
    std::vector<std::pair<int, QString>> refused;  // the sheet's row number (from 1) and the reason
};

// Saves every valid row as a new visit (its own slip and OPD numbers, StockID 0, a "New" activity
// row), columns the sheet does not carry taken from `base` (series, payment mode, title ...). All
// saved rows are written in one transaction; a row that fails its checks is reported, not saved.
// Without the add right nothing is saved (MasterRefused).
OpdImportResult importOpdVisits(Database& db, const QString& path, const OpdVisit& base, const LoginUser& user);

} // namespace vantrel
