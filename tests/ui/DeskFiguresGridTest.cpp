// The grid's number cells and stored widths read and write the point notation on every desk.
#include "DeskLocale.h"

#include "platform/Settings.h"
#include "ui/EditGrid.h"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::test;

// The comma only groups thousands, so "1,234.50" is 1234.5, and &H marks hexadecimal: 1F is 16 +
// 15 = 31.
TEST(DeskFiguresGrid, NumberCellsReadWithAPoint) {
    const struct { const char* text; double want; } cases[] = {
        {"950.00", 950}, {"950.25", 950.25}, {"1,234.50", 1234.5}, {"-12.5", -12.5}, {"0.05", 0.05}, {"&H1F", 31},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(GridModel::rVal(QString::fromLatin1(c.text)), c.want) << c.text;
    EditGrid g;
    g.AddColumn(QStringLiteral("Amount"), 900, 7, GridType::Number, QStringLiteral("0.00"));
    g.AddItem(QStringLiteral("950.25"));
    EXPECT_DOUBLE_EQ(g.CellValue(0, 0).toDouble(), 950.25);
    g.setCellValue(0, 0, 1000.5);
    // The text keeps one decimal despite the column's "0.00" format.
    EXPECT_EQ(g.CellText(0, 0), QStringLiteral("1000.5"));
}

TEST(DeskFiguresGrid, StoredWidthsReadBackTheSame) {
    const QString name = QStringLiteral("deskWidths");
    // Clears widths left by an earlier run, which could otherwise pass for saved ones.
    Settings::store().remove(name);
    EditGrid g;
    for (int i = 0; i < 2; ++i) g.AddColumn(QString::number(i));
    // The half matters: a whole number would show no decimal sign to get wrong.
    g.setColWidth(0, 5700.5f);
    g.ColWidthsSave(name);
    EXPECT_EQ(Settings::get(name + QStringLiteral("/W0")).toString(), QStringLiteral("5700.5"));
    EditGrid same;
    for (int i = 0; i < 2; ++i) same.AddColumn(QString::number(i));
    same.ColWidthsLoad(name);
    EXPECT_FLOAT_EQ(same.ColWidth(0), 5700.5f);
}

// The pattern wants a dot right after DeskFiguresGrid, so this suite's longer name does not match
// and the test does not run itself again.
TEST(DeskFiguresGridTable, EveryDesk) { runUnderDeskLocales(QStringLiteral("DeskFiguresGrid.*")); }
