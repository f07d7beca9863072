#include "printing/PdfFiles.h"

#include "platform/OwnFiles.h"
#include "platform/ProgramHome.h"
#include "printing/ReportEngine.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace vantrel {

QString pdfsFolder() { return ProgramHome::file(QStringLiteral("PDFs")); }

namespace {

QString newPdfNamed(const QString& base) {
    // Made new under its name: a name taken by anything (a link too) is passed over, never written through.
    try {
        return newFileIn(pdfsFolder(), base, QStringLiteral(".pdf"));
    } catch (const Error&) {
        // No file can be made there (no PDFs folder): the export refuses the name in its own words.
        return pdfsFolder() + QLatin1Char('/') + base + QStringLiteral(".pdf");
    }
}

} // namespace

QString newPdfPath(const QDateTime& now, const QString& suffix, PdfsFolder folder) {
    if (folder == PdfsFolder::Make) makeFolders(pdfsFolder());
    QString base = now.toString(QStringLiteral("ddMMHHmmss"));
    if (!suffix.isEmpty()) {
        QString safe = suffix;
        safe.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9+-]")), QStringLiteral("_"));
        base += QLatin1Char('_') + safe;
    }
    return newPdfNamed(base);
}

QString newSharedPdfPath(const QDateTime& now) {
    quint32 drawn[4];
    QRandomGenerator::system()->fillRange(drawn);
    const QByteArray hex = QByteArray(reinterpret_cast<const char*>(drawn), sizeof drawn).toHex();
    return newPdfNamed(now.toString(QStringLiteral("ddMMyyyyHHmmss")) + QLatin1Char('_') + QString::fromLatin1(hex));
}

bool isSharedPdfName(const QString& fileName) {
    static const QRegularExpression shared(QStringLiteral("^\\d{14}_[0-9a-f]{32}\\.pdf$"));
    return shared.match(fileName).hasMatch();
}

void exportStagedReport(Database& registerDb, const QString& reportPath, const QString& pdfPath) {
    try {
        Report report = Report::open(reportPath);
        report.readStagedRows(registerDb);
        report.exportPdf(pdfPath);
    } catch (...) {
        QFile::remove(pdfPath);  // the name made for it stays no empty file
        throw;
    }
}

} // namespace vantrel
