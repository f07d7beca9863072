#pragma once
// The report staging table `Printing` of the register database: every printing screen empties it,
// writes its report's rows (each with the company header) and opens a report file over it.

#include "books/HeldRows.h"

#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <vector>

namespace vantrel {

class Database;

// A print of this many lines or more is staged, read and laid out in the shared wait.
inline constexpr size_t kLongPrintLines = 2000;

// Empties `Printing` and stages one print in one transaction: either all of it is staged or the
// table is left as it was. `header`'s columns (the company header, a title, a period) are staged once
// for the whole print and every line reads them as its own; `line(i)` gives the i-th of `count`
// lines its own columns, none of the header's. A name that is not a staging column throws DbError. A
// long print is staged in the shared wait, where Escape gives it up (WorkGivenUp).
void stagePrintingRows(Database& registerDb, const QVariantMap& header, size_t count,
                       const std::function<QVariantMap(size_t)>& line);
void stagePrintingRows(Database& registerDb, const QVariantMap& header, const std::vector<QVariantMap>& lines);
// The same, each row whole (column name -> value).
void stagePrintingRows(Database& registerDb, const std::vector<QVariantMap>& rows);

// A print from a held screen or list (requirePrintable): a row gone or saved again since it was read
// empties `Printing`, so no stale copy is left to print, and the refusal goes on.
void requireHeldToPrint(Database& registerDb, Database& companyDb, const StampedTable& t, const HeldRow& held);

// The first row of "Select * From [Company]" of a company database, by column name; empty when the
// table has no row.
QVariantMap readCompanyRow(Database& companyDb);

// The company header most reports carry: C1 name, C2 and C3 address lines, C4 city, C5 phone,
// C6 mobile, C7 tax number. Reports with another C7..C12 set those columns themselves.
QVariantMap companyHeader(const QVariantMap& company);

// Where every print finds its layout. A report of the Reports folder ("DayBook.rpt"): the user's own
// file in the home's Reports folder, else the layout the program ships. A document's layout of the
// program folder itself ("Cheque.rpt", "OPDSlip.rpt"): the user's own file in the home, else as a
// report of the Reports folder. A layout found nowhere is named by its place in the home.
QString reportsFile(const QString& name);
QString programFile(const QString& name);
// The user's own file of that name in the home itself, when there is one.
std::optional<QString> ownProgramFile(const QString& name);

} // namespace vantrel
