#pragma once
// Copying a list into a spreadsheet the user can work on.

#include <QString>

class QAbstractItemModel;

namespace vantrel {

// Writes the list as a workbook: column headers in row 1, row 2 empty, each list row from row 3,
// every value as text. Throws AppError when the file cannot be written.
void writeListToXlsx(const QAbstractItemModel& list, const QString& path);

// Writes the list to a new workbook in the temporary folder and opens it with the desktop's
// spreadsheet program; returns the workbook's path.
QString ExportListViewToExcel(const QAbstractItemModel& list);

} // namespace vantrel
