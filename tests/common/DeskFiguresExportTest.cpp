// A list exported to a sheet on every desk's locale holds its figures as the sheet format writes
// them: with a point, as numbers.
#include "DeskLocale.h"
#include "SheetLook.h"

#include "common/SharedRoutinesExport.h"
#include "platform/SheetReader.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTemporaryDir>

using namespace vantrel;
using namespace vantrel::test;

// Model row 0 is read back as sheet row 2, while columns keep their index from 0, so the amount in
// item (0, 1) is cell (2, 1).
TEST(DeskFiguresExport, CellsWidthsAndMarginsAreWrittenWithAPoint) {
    QStandardItemModel list(1, 3);
    const char* heads[] = {"Party", "Amount", "Qty"};
    for (int c = 0; c < 3; ++c) list.setHorizontalHeaderItem(c, new QStandardItem(QLatin1String(heads[c])));
    list.setItem(0, 0, new QStandardItem(QStringLiteral("Ramesh")));
    list.setItem(0, 1, new QStandardItem(QStringLiteral("950.25")));
    list.setItem(0, 2, new QStandardItem(QStringLiteral("1234.50")));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.xlsx"));
    {
        // Lives only for the write: it is gone before the sheet is read back and checked.
        const DeskNumbers desk;
        writeListToXlsx(list, path);
    }
    const Sheet sheet = readFirstSheet(path);
    ASSERT_TRUE(sheet.cell(2, 1) && sheet.cell(2, 1)->number);
    EXPECT_EQ(sheet.text(2, 1), QStringLiteral("950.25"));
    ASSERT_TRUE(sheet.cell(2, 2) && sheet.cell(2, 2)->number);
    // The trailing zero of "1234.50" is gone because the cell holds a number; kept as text it
    // would still read 1234.50.
    EXPECT_EQ(sheet.text(2, 2), QStringLiteral("1234.5"));
    // Every figure of the sheet's own text: values, column widths, margins.
    const QString xml = QString::fromUtf8(readZipEntry(path, "xl/worksheets/sheet1.xml"));
    ASSERT_FALSE(xml.isEmpty());
    // Captures what follows <v> or one of the named attributes, up to the next < or quote:
    // left="0.7" gives 0.7.
    const QRegularExpression figure(QStringLiteral(R"((?:<v>|(?:width|left|right|top|bottom|header|footer)=")([^<"]*))"));
    int figures = 0;
    for (const QRegularExpressionMatch& m : figure.globalMatch(xml)) {
        ++figures;
        EXPECT_FALSE(m.captured(1).contains(QLatin1Char(','))) << m.captured(0).toStdString();
    }
    // Without this count the loop would pass on a sheet where the pattern found nothing.
    EXPECT_GT(figures, 4);
    EXPECT_TRUE(xml.contains(QLatin1String("<v>950.25</v>")));
}

// The dot right after DeskFiguresExport keeps this test out of the pattern, so it does not name
// itself.
TEST(DeskFiguresExportTable, EveryDesk) { runUnderDeskLocales(QStringLiteral("DeskFiguresExport.*")); }
