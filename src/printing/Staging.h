#pragma once
// The report staging table `Printing` of the register database: every printing screen empties it,
// writes its report's rows (each with the company header) and opens a report file over it.

#include <QString>
#include <QVariantMap>
#include <vector>

namespace vantrel {

class Database;

// Empties `Printing` and writes `rows` (column name -> value) in one transaction: either every row
// is staged or the table is left as it was. A name that is not a staging column throws DbError.
void stagePrintingRows(Database& registerDb, const std::vector<QVariantMap>& rows);

// The first row of "Select * From [Company]" of a company database, by column name; empty when the
// table has no row.
QVariantMap readCompanyRow(Database& companyDb);

// The company header most reports carry: C1 name, C2 and C3 address lines, C4 city, C5 phone,
// C6 mobile, C7 tax number. Reports with another C7..C12 set those columns themselves.
QVariantMap companyHeader(const QVariantMap& company);

// Full path of a report file of the Reports folder ("DayBook.rpt") and of the program folder itself
// ("OPDSlip.rpt").
QString reportsFile(const QString& name);
QString programFile(const QString& name);

} // namespace vantrel
