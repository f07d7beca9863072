#pragma once
// What a PDF shows, as the PDF tools read it back: the text laid out as on the page, and the
// document's title.
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

inline QString runPdfTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The page text; the fonts join "ff", "fi" and "fl" into one glyph each: read them back as letters.
inline QString pdfText(const QString& pdf) {
    return runPdfTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
        .replace(QChar(0xFB00), QStringLiteral("ff"))
        .replace(QChar(0xFB01), QStringLiteral("fi"))
        .replace(QChar(0xFB02), QStringLiteral("fl"));
}

inline QString pdfTitle(const QString& pdf) {
    const auto m = QRegularExpression(QStringLiteral("Title:\\s+(.*)")).match(runPdfTool(QStringLiteral("pdfinfo"), {pdf}));
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}
