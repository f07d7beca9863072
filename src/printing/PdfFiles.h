#pragma once
// PDF copies of reports and bills, in the PDFs folder of the program home.

#include "platform/Database.h"

#include <QDateTime>
#include <QString>

namespace vantrel {

QString pdfsFolder();

// A new file name in the PDFs folder (made when missing): the time stamp day, month, year, hour,
// minute, second, then "_" and `suffix` when given; "_2", "_3" ... are added so that no earlier
// file is replaced. Characters of the suffix that a file name should not carry become "_".
QString newPdfPath(const QDateTime& now = QDateTime::currentDateTime(), const QString& suffix = {});

// Opens the report file, hands it the rows of the register's staging table as they are now and
// writes the PDF; throws ReportError or DbError.
void exportStagedReport(Database& registerDb, const QString& reportPath, const QString& pdfPath);

} // namespace vantrel
