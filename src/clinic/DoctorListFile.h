#pragma once
// The doctor list as a workbook: the export's layout (company name, title, headers in row 3, one
// doctor per row from row 4, columns B to I) and the import that reads that layout back.

#include "clinic/Doctors.h"
#include "common/Worker.h"

#include <QStringList>

namespace vantrel {

// Writes `doctors` (in their order) to an .xlsx at `path`. Throws AppError when it cannot be written.
void exportDoctorList(const std::vector<DoctorRow>& doctors, const QString& companyName, const QString& path);

struct DoctorImportResult {
    int imported = 0;
    QStringList refused;  // "Row 6: Doctor Name is empty", one per refused row
};

// The number of the last used row of the first sheet (0 for an empty sheet): the count the import
// proposes. Throws SheetError when the file is not a workbook.
int usedSheetRows(const QString& path);

// Reads the first sheet of an .xlsx or .xls from row 4 down to row `lastRow` (row 4 at least). A row
// with no text at all is passed over; a row is refused when its name is empty or when an account (or
// an earlier row of the file) has the name already, or when its commission cell is no number
// ("12,5", "ten"; cellFigure). The commission is its cell's number (a formula cell counts by its
// value), 0 for an empty cell. The good rows are written in one
// transaction, without the master's side and tag. A file that is not a workbook or is beyond what an
// import reads (SheetError), or a range with no doctor rows (AppError), throws and writes nothing.
// `progress` hears the share done, the rows checked and then those written.
DoctorImportResult importDoctorList(Database& db, const QString& path, int lastRow, const WorkProgress& progress = {});

} // namespace vantrel
