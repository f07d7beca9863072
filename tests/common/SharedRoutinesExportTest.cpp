#include "common/SharedRoutines.h"
#include "common/SharedRoutinesExport.h"

#include <gtest/gtest.h>

#include <QStandardItemModel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <zip.h>

using namespace vantrel;

namespace {
QByteArray readZipEntry(const QString& archive, const char* entry) {
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &err);
    if (!z) return {};
    QByteArray out;
    if (zip_file_t* f = zip_fopen(z, entry, 0)) {
        char buf[8192];
        zip_int64_t n;
        while ((n = zip_fread(f, buf, sizeof buf)) > 0) out.append(buf, static_cast<qsizetype>(n));
        zip_fclose(f);
    }
    zip_close(z);
    return out;
}

// Cell reference -> text, resolving the shared strings of the workbook.
QMap<QString, QString> readCells(const QString& path) {
    QStringList shared;
    QXmlStreamReader s(readZipEntry(path, "xl/sharedStrings.xml"));
    while (!s.atEnd())
        if (s.readNext() == QXmlStreamReader::StartElement && s.name() == QLatin1String("t")) shared << s.readElementText();
    QMap<QString, QString> cells;
    QXmlStreamReader x(readZipEntry(path, "xl/worksheets/sheet1.xml"));
    QString ref;
    bool isShared = false;
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement) continue;
        if (x.name() == QLatin1String("c")) {
            ref = x.attributes().value(QLatin1String("r")).toString();
            isShared = x.attributes().value(QLatin1String("t")) == QLatin1String("s");
        } else if (x.name() == QLatin1String("v")) {
            const QString v = x.readElementText();
            cells[ref] = isShared ? shared.value(v.toInt()) : v;
        }
    }
    return cells;
}
} // namespace

TEST(ListExport, HeadersInRowOneRowsFromRowThreeBeyondColumnZ) {
    const int columns = 30;
    QStandardItemModel list(2, columns);
    for (int c = 0; c < columns; ++c) {
        list.setHorizontalHeaderItem(c, new QStandardItem(QStringLiteral("Head %1").arg(c + 1)));
        list.setItem(0, c, new QStandardItem(QStringLiteral("r1c%1").arg(c + 1)));
    }
    list.setItem(1, 0, new QStandardItem(QStringLiteral("0012")));  // stays text, leading zeros kept
    list.setItem(1, 27, new QStandardItem(QStringLiteral("1,250.00")));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.xlsx"));
    writeListToXlsx(list, path);
    const QMap<QString, QString> cells = readCells(path);

    EXPECT_EQ(cells.value(QStringLiteral("A1")), QStringLiteral("Head 1"));
    EXPECT_EQ(cells.value(QStringLiteral("Z1")), QStringLiteral("Head 26"));
    EXPECT_EQ(cells.value(QStringLiteral("AA1")), QStringLiteral("Head 27"));
    EXPECT_EQ(cells.value(QStringLiteral("AD1")), QStringLiteral("Head 30"));
    EXPECT_EQ(cells.value(QStringLiteral("A3")), QStringLiteral("r1c1"));
    EXPECT_EQ(cells.value(QStringLiteral("AD3")), QStringLiteral("r1c30"));
    EXPECT_EQ(cells.value(QStringLiteral("A4")), QStringLiteral("0012"));
    EXPECT_EQ(cells.value(QStringLiteral("AB4")), QStringLiteral("1,250.00"));
    const QRegularExpression rowTwo(QStringLiteral("^[A-Z]+2$"));
    for (const QString& ref : cells.keys()) EXPECT_FALSE(rowTwo.match(ref).hasMatch()) << ref.toStdString();
    EXPECT_EQ(cells.size(), 30 + 30 + 2);
}

TEST(ListExport, EmptyListGivesTheHeaderRowOnly) {
    QStandardItemModel list(0, 3);
    list.setHorizontalHeaderLabels({QStringLiteral("Date"), QStringLiteral("Particulars"), QStringLiteral("Amount")});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("empty.xlsx"));
    writeListToXlsx(list, path);
    const QMap<QString, QString> cells = readCells(path);
    EXPECT_EQ(cells.keys(), QStringList({QStringLiteral("A1"), QStringLiteral("B1"), QStringLiteral("C1")}));
}

TEST(ListExport, UnwritablePlaceRaisesAnError) {
    QStandardItemModel list(1, 1);
    EXPECT_THROW(writeListToXlsx(list, QStringLiteral("/nonexistent-folder/x/list.xlsx")), AppError);
}
