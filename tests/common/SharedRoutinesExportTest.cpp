/*
 * Writes lists and tables to xlsx files in a temporary folder, then reads them back to check where
 * each cell landed and what type it has. Values come back through readFirstSheet, with rows and
 * columns counted from 0, while number formats and merged ranges come from readLook under sheet
 * names such as "AB4". Two layouts are covered: a plain list export leaves the second row empty,
 * and a titled one puts its headings straight under the titles with the rows following at once.
 * The remaining tests cover rounding, hidden columns, an empty list and a path that cannot be
 * written.
 */
#include "common/SharedRoutines.h"
#include "common/SharedRoutinesExport.h"
#include "platform/SheetReader.h"
#include "SheetLook.h"

#include <gtest/gtest.h>

#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace vantrel;

namespace {
// Day number of a date as spreadsheets store it, counted from 30 December 1899. 1 June 2025 gives
// 45809.
double serial(const QDate& d) { return double(QDate(1899, 12, 30).daysTo(d)); }

} // namespace

TEST(ListExport, HeadingsInRowOneRowTwoEmptyAmountsAndDatesTypedTheRestText) {
    // Thirty columns run past Z, so the two-letter column names are exercised too: index 26 is AA,
    // 27 is AB and 29 is AD.
    const int columns = 30;
    QStandardItemModel list(2, columns);
    for (int c = 0; c < columns; ++c) {
        list.setHorizontalHeaderItem(c, new QStandardItem(QStringLiteral("Head %1").arg(c + 1)));
        list.setItem(0, c, new QStandardItem(QStringLiteral("r1c%1").arg(c + 1)));
    }
    list.setItem(1, 0, new QStandardItem(QStringLiteral("0012")));        // stays text, leading zeros kept
    list.setItem(1, 1, new QStandardItem(QStringLiteral("9800000001")));  // a mobile number is no amount
    // The same day in two spellings. Both must become the same day number, and each keeps its own
    // spelling as the cell's format.
    list.setItem(1, 2, new QStandardItem(QStringLiteral("01-06-2025")));
    list.setItem(1, 3, new QStandardItem(QStringLiteral("01-Jun-25")));
    // Commas in Indian grouping are dropped for the stored number, giving 123250.5. Column index
    // 27 in sheet row index 3 is the cell AB4, whose format is checked below.
    list.setItem(1, 27, new QStandardItem(QStringLiteral("1,23,250.50")));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.xlsx"));
    writeListToXlsx(list, path);
    const Sheet sheet = readFirstSheet(path);
    const SheetLook look = readLook(path);

    EXPECT_EQ(sheet.text(0, 0), QStringLiteral("Head 1"));
    EXPECT_EQ(sheet.text(0, 26), QStringLiteral("Head 27"));
    EXPECT_EQ(sheet.text(0, 29), QStringLiteral("Head 30"));
    for (int c = 0; c < columns; ++c) EXPECT_EQ(sheet.cell(1, c), nullptr) << c;  // row 2 stays empty
    EXPECT_EQ(sheet.text(2, 0), QStringLiteral("r1c1"));  // the first row in row 3
    EXPECT_EQ(sheet.text(2, 29), QStringLiteral("r1c30"));
    EXPECT_EQ(sheet.text(3, 0), QStringLiteral("0012"));
    EXPECT_FALSE(sheet.cell(3, 0)->number);
    EXPECT_FALSE(sheet.cell(3, 1)->number);
    ASSERT_TRUE(sheet.cell(3, 27)->number);
    EXPECT_EQ(sheet.text(3, 27).toDouble(), 123250.5);
    EXPECT_EQ(look.formats.value(QStringLiteral("AB4")), QStringLiteral("0.00"));
    for (int c : {2, 3}) {
        ASSERT_TRUE(sheet.cell(3, c)->number) << c;
        EXPECT_EQ(sheet.text(3, c).toDouble(), serial(QDate(2025, 6, 1))) << c;
        EXPECT_EQ(sheet.date(3, c), QDate(2025, 6, 1)) << c;
    }
    EXPECT_EQ(look.formats.value(QStringLiteral("C4")), QStringLiteral("dd-mm-yyyy"));
    EXPECT_EQ(look.formats.value(QStringLiteral("D4")), QStringLiteral("dd-mmm-yy"));
    // Headings, the empty row and two list rows take the indexes 0 to 3, so nothing may be written
    // below.
    EXPECT_EQ(sheet.lastRow(), 3);
}

TEST(ListExport, TitleRowsThenHeadingsThenRowsEachColumnAsItsKindSays) {
    // The kind decides the cell's type, not the type of the value handed in: the text "7" in a
    // Number column and the text "12.5" in an Amount column both have to arrive as numbers. The
    // third field is the date format wanted for that column.
    const std::vector<SheetColumn> columns = {{QStringLiteral("Sr. No"), SheetCellKind::Number, QString()},
                                              {QStringLiteral("Date"), SheetCellKind::Date, QStringLiteral("dd-mmm-yy")},
                                              {QStringLiteral("Vch No."), SheetCellKind::Number, QString()},
                                              {QStringLiteral("Patient Name"), SheetCellKind::Text, QString()},
                                              {QStringLiteral("Amount"), SheetCellKind::Amount, QString()}};
    const std::vector<QVariantList> rows = {{1, QDate(2025, 6, 1), QStringLiteral("7"), QStringLiteral("Asha"), 250.0},
                                            {2, QDate(2025, 6, 1), QStringLiteral("8"), QString(), QStringLiteral("12.5")}};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("titled.xlsx"));
    // The 17 is how many columns the title rows are merged across, A to Q, although the table
    // itself has only five. Two titles and the headings fill the indexes 0 to 2, so the first row
    // is at index 3, which is row 4 in names such as B4.
    writeSheet(path, columns, rows, {QStringLiteral("Sunrise Clinic"), QStringLiteral("OPD ENTRY LIST Date : 01-06-2025"), 17},
               SheetStyle{QColor(255, 255, 192), Qt::black, 11, false, {{1, 11}}});
    const Sheet sheet = readFirstSheet(path);
    const SheetLook look = readLook(path);
    EXPECT_EQ(sheet.text(0, 0), QStringLiteral("Sunrise Clinic"));
    EXPECT_EQ(sheet.text(1, 0), QStringLiteral("OPD ENTRY LIST Date : 01-06-2025"));
    EXPECT_TRUE(look.merged.contains(QStringLiteral("A1:Q1")));
    EXPECT_TRUE(look.merged.contains(QStringLiteral("A2:Q2")));
    EXPECT_EQ(sheet.text(2, 0), QStringLiteral("Sr. No"));
    EXPECT_EQ(sheet.text(2, 4), QStringLiteral("Amount"));
    EXPECT_EQ(sheet.text(3, 0), QStringLiteral("1"));
    EXPECT_EQ(sheet.date(3, 1), QDate(2025, 6, 1));
    EXPECT_EQ(look.formats.value(QStringLiteral("B4")), QStringLiteral("dd-mmm-yy"));
    EXPECT_TRUE(sheet.cell(3, 2)->number);
    EXPECT_EQ(sheet.text(3, 3), QStringLiteral("Asha"));
    EXPECT_EQ(sheet.cell(4, 3), nullptr);  // an empty name leaves the cell empty
    EXPECT_EQ(sheet.text(3, 4).toDouble(), 250);
    EXPECT_EQ(sheet.text(4, 4).toDouble(), 12.5);
    EXPECT_EQ(look.formats.value(QStringLiteral("E5")), QStringLiteral("0.00"));
}

// An amount cell holds the figure its two decimals show, whether it came as a number or as text, so
// the sheet's own sum is the list's; a number of another kind (a rate, a quantity) keeps its own.
TEST(ListExport, AnAmountCellHoldsTheFigureItShows) {
    const std::vector<SheetColumn> columns = {{QStringLiteral("Amount"), SheetCellKind::Amount, QString()},
                                              {QStringLiteral("Rate"), SheetCellKind::Number, QString()}};
    // The same 33.335 stands in both columns to show the difference: the Amount becomes 33.34, the
    // Rate stays 33.335. The negative one is given as text and rounds away from zero to -33.34.
    const std::vector<QVariantList> rows = {{33.335, 33.335}, {QStringLiteral("-33.335"), 0.125}, {2.675, 1.0}};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("amounts.xlsx"));
    // Without titles the headings take row 0 and the first row follows at index 1. The empty
    // second row belongs to writeListToXlsx, not to this function.
    writeSheet(path, columns, rows);
    const Sheet sheet = readFirstSheet(path);
    EXPECT_EQ(sheet.text(1, 0).toDouble(), 33.34);
    EXPECT_EQ(sheet.text(2, 0).toDouble(), -33.34);
    EXPECT_EQ(sheet.text(3, 0).toDouble(), 2.68);  // a decimal half stored a little below it
    EXPECT_EQ(sheet.text(1, 1).toDouble(), 33.335);
    EXPECT_EQ(sheet.text(2, 1).toDouble(), 0.125);
}

// The Excel button of a list copies it whole: the hidden ID first, the rows from row 3.
TEST(ListExport, AListExportsWholeWithItsHiddenIdColumn) {
    QTreeWidget list;
    list.setHeaderLabels({QStringLiteral("ID"), QStringLiteral("Date"), QStringLiteral("Patient"), QStringLiteral("Amount")});
    list.setColumnHidden(0, true);
    // Squeezed to no width but not hidden, the date column must be exported like the others.
    list.setColumnWidth(1, 0);
    list.addTopLevelItem(new QTreeWidgetItem({QStringLiteral("41"), QStringLiteral("01-06-2025"), QStringLiteral("Asha"), QStringLiteral("200")}));
    list.addTopLevelItem(new QTreeWidgetItem({QStringLiteral("42"), QStringLiteral("02-06-2025"), QStringLiteral("Anil"), QStringLiteral("150")}));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("whole.xlsx"));
    // Kinds are keyed by model column. A plain "200" needs this hint to become an amount.
    writeListToXlsx(list, path, {{3, SheetCellKind::Amount}});
    const Sheet sheet = readFirstSheet(path);
    QStringList headings;
    for (int c = 0; c < 4; ++c) headings << sheet.text(0, c);
    EXPECT_EQ(headings, (QStringList{QStringLiteral("ID"), QStringLiteral("Date"), QStringLiteral("Patient"), QStringLiteral("Amount")}));
    for (int c = 0; c < 4; ++c) EXPECT_EQ(sheet.cell(1, c), nullptr) << c;
    EXPECT_EQ(sheet.text(2, 0), QStringLiteral("41"));
    EXPECT_EQ(sheet.date(2, 1), QDate(2025, 6, 1));
    EXPECT_EQ(sheet.text(2, 2), QStringLiteral("Asha"));
    ASSERT_TRUE(sheet.cell(2, 3)->number);  // "200" as the Amount kind of its model column says
    EXPECT_EQ(sheet.text(2, 3).toDouble(), 200);
    EXPECT_EQ(sheet.text(3, 0), QStringLiteral("42"));
    EXPECT_EQ(sheet.lastRow(), 3);
}

// A list exported as it shows, under its titles: hidden columns left out, rows under the headings.
TEST(ListExport, AListExportedAsItShowsLeavesItsHiddenColumnsOut) {
    QTreeWidget list;
    list.setHeaderLabels({QStringLiteral("ID"), QStringLiteral("Date"), QStringLiteral("Patient"), QStringLiteral("Amount")});
    list.setColumnHidden(0, true);
    list.addTopLevelItem(new QTreeWidgetItem({QStringLiteral("41"), QStringLiteral("01-06-2025"), QStringLiteral("Asha"), QStringLiteral("200")}));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("view.xlsx"));
    // The key stays the model column even when hidden ones are left out: Amount is model column 3
    // but lands in sheet column 2, since ID is skipped and the others move one to the left.
    writeShownListToXlsx(list, path, {QStringLiteral("Sunrise Clinic"), QStringLiteral("SALE SUMMARY"), 3}, {}, {{3, SheetCellKind::Amount}});
    const Sheet sheet = readFirstSheet(path);
    EXPECT_EQ(sheet.text(0, 0), QStringLiteral("Sunrise Clinic"));
    EXPECT_EQ(sheet.text(2, 0), QStringLiteral("Date"));
    EXPECT_EQ(sheet.text(2, 2), QStringLiteral("Amount"));
    EXPECT_EQ(sheet.date(3, 0), QDate(2025, 6, 1));
    ASSERT_TRUE(sheet.cell(3, 2)->number);  // "200" as the Amount kind says
    EXPECT_EQ(sheet.text(3, 2).toDouble(), 200);
    // Three columns are shown, so a fourth heading would mean the hidden ID had still taken a
    // place.
    EXPECT_EQ(sheet.cell(2, 3), nullptr);
}

TEST(ListExport, EmptyListGivesTheHeaderRowOnly) {
    // With no rows the empty second row is not written either, so the last row is the heading row,
    // index 0.
    QStandardItemModel list(0, 3);
    list.setHorizontalHeaderLabels({QStringLiteral("Date"), QStringLiteral("Particulars"), QStringLiteral("Amount")});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("empty.xlsx"));
    writeListToXlsx(list, path);
    const Sheet sheet = readFirstSheet(path);
    EXPECT_EQ(sheet.lastRow(), 0);
    EXPECT_EQ(sheet.text(0, 2), QStringLiteral("Amount"));
}

TEST(ListExport, UnwritablePlaceRaisesAnError) {
    QStandardItemModel list(1, 1);
    // The folder does not exist, so the file cannot be created. The caller has to hear of it as an
    // AppError, the kind that carries a number for the error box.
    EXPECT_THROW(writeListToXlsx(list, QStringLiteral("/nonexistent-folder/x/list.xlsx")), AppError);
}
