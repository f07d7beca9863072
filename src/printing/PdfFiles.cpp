#include "printing/PdfFiles.h"

#include "platform/ProgramHome.h"
#include "printing/ReportEngine.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace vantrel {

QString pdfsFolder() { return ProgramHome::file(QStringLiteral("PDFs")); }

QString newPdfPath(const QDateTime& now, const QString& suffix, PdfsFolder folder) {
    if (folder == PdfsFolder::Make) QDir().mkpath(pdfsFolder());
    QString base = now.toString(QStringLiteral("ddMMHHmmss"));
    if (!suffix.isEmpty()) {
        QString safe = suffix;
        safe.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9+-]")), QStringLiteral("_"));
        base += QLatin1Char('_') + safe;
    }
    QString path = pdfsFolder() + QLatin1Char('/') + base + QStringLiteral(".pdf");
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = pdfsFolder() + QLatin1Char('/') + base + QLatin1Char('_') + QString::number(n) + QStringLiteral(".pdf");
    return path;
}

void exportStagedReport(Database& registerDb, const QString& reportPath, const QString& pdfPath) {
    Report report = Report::open(reportPath);
    report.readStagedRows(registerDb);
    report.exportPdf(pdfPath);
}

} // namespace vantrel
