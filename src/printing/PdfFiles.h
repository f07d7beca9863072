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

// A new file name in the PDFs folder: the time stamp day, month, hour, minute, second (no year), then
// "_" and `suffix` when given; "_2", "_3" ... are added so that no earlier file is replaced (a bill
// link already sent names its file).
// Characters of the suffix that a file name should not carry become "_".
QString newPdfPath(const QDateTime& now = QDateTime::currentDateTime(), const QString& suffix = {},
                   PdfsFolder folder = PdfsFolder::MustExist);

// Opens the report file, hands it the rows of the register's staging table as they are now and
// writes the PDF; throws ReportError or DbError.
void exportStagedReport(Database& registerDb, const QString& reportPath, const QString& pdfPath);

} // namespace vantrel
