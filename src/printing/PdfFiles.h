#pragma once
// PDF copies of reports and bills, in the PDFs folder of the program home.

#include "platform/Database.h"

#include <QDateTime>
#include <QString>

namespace vantrel {

QString pdfsFolder();

// Whether a PDF's export makes the PDFs folder when it is missing: the preview's PDF and Email
// buttons do; the bill window and the preview's WhatsApp queue need it there, and fail without it.
enum class PdfsFolder { Make, MustExist };

// A new file in the PDFs folder, made empty for the PDF: the time stamp day, month, hour, minute,
// second (no year), then "_" and `suffix` when given; "_2", "_3" ... are added so that no earlier
// file is replaced (a bill link already sent names its file) and no name taken is written through.
// Characters of the suffix that a file name should not carry become "_". Where no file can be made
// (no PDFs folder), the first name, which the export then refuses.
QString newPdfPath(const QDateTime& now = QDateTime::currentDateTime(), const QString& suffix = {},
                   PdfsFolder folder = PdfsFolder::MustExist);

// A new file in the PDFs folder for a bill put on the maker's file space, which every desk of every
// clinic shares, under the same name: the time stamp with the year (day, month, year, hour, minute,
// second), "_" and 32 hexadecimal digits drawn at random, so that no other desk, clinic or year
// makes the name, and nobody finds a patient's bill by guessing it. Made as newPdfPath makes its.
QString newSharedPdfPath(const QDateTime& now = QDateTime::currentDateTime());
// Whether `fileName` is one newSharedPdfPath makes.
bool isSharedPdfName(const QString& fileName);

// Opens the report file, hands it the rows of the register's staging table as they are now and
// writes the PDF into `pdfPath` made by newPdfPath; throws ReportError or DbError, and then the file
// made for it is removed.
void exportStagedReport(Database& registerDb, const QString& reportPath, const QString& pdfPath);

} // namespace vantrel
