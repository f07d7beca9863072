// Row members, word-wrapped row heights, keyboard targets and the scroll behaviours around them.
#include "EditGridTestUtil.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QScrollBar>
#include <QSignalSpy>

using namespace vantrel;
using vantrel::testing_grid::shownGrid;

// Goes through the row properties on three rows, 0 to 2, so index 3 is the first that must throw.
TEST(EditGridRows, RowPropertiesReadBackAndRefuseOnlyWhatTheyShould) {
    EditGrid g;
    g.AddColumn(QStringLiteral("a"));
    // Only row 2 gets True for the fourth argument, the flag that RowAdded is expected to give
    // back.
    for (int i = 0; i < 3; ++i) g.AddItem(QString::number(i), -1, false, i == 2);
    g.setRowImage(0, 3);
    EXPECT_EQ(g.RowImage(0), QVariant(3));
    // A key with no image list to look it up in sets the image to 0; it does not keep the 3 from
    // before.
    g.setRowImage(0, QStringLiteral("no image list"));
    EXPECT_EQ(g.RowImage(0), QVariant(0));
    g.setRowGroupHeader(1, true);
    EXPECT_TRUE(g.RowGroupHeader(1));
    g.setRowChecked(1, true);
    EXPECT_TRUE(g.RowChecked(1));
    EXPECT_EQ(g.CheckedCount(), 1);
    EXPECT_TRUE(g.RowAdded(2));
    EXPECT_FALSE(g.RowChanged(0));
    g.setCellText(0, 0, QStringLiteral("x"));
    EXPECT_TRUE(g.RowChanged(0));
    EXPECT_THROW(g.RowAdded(3), GridIndexError);
    g.setRowHeight(0, 33.5f);
    EXPECT_FLOAT_EQ(g.RowHeight(0), 34) << "halves go to the even neighbour";
    g.setRowHeight(0, 32.5f);
    EXPECT_FLOAT_EQ(g.RowHeight(0), 32);
    g.setRowHeight(0, -1);
    EXPECT_FLOAT_EQ(g.RowHeight(0), 32) << "without word wrap -1 leaves the height alone";

    // Colour and bold set on a row are also seen through the getters of its cells.
    g.setRowBackColor(1, Rgb(9, 9, 9));
    EXPECT_EQ(g.CellBackColor(1, 0), Rgb(9, 9, 9));
    g.setRowFontBold(1, true);
    EXPECT_TRUE(g.CellFontBold(1, 0));

    g.RowColSet(1, -1);
    g.RowUnSelect();
    EXPECT_EQ(g.SelectedCount(), 0);
}

// The count is compared right after each call, without waiting for a paint event: an equal value
// starts no pass, a real change exactly one.
TEST(EditGridRows, RowVisibleSetToItsValueDoesNothing) {
    auto g = shownGrid();
    g->AddColumn(QStringLiteral("a"));
    g->AddItem(QStringLiteral("x"));
    g->setRedraw(true);
    const int before = g->PaintCount();
    g->setRowVisible(0, true);
    EXPECT_EQ(g->PaintCount(), before);
    g->setRowVisible(0, false);
    EXPECT_EQ(g->PaintCount(), before + 1);
}

// Two switches must both be on for a text to wrap, the column's and the grid's. A height of -1
// then asks for the row to be measured.
TEST(EditGridRows, WordWrappedRowHeights) {
    EditGrid g;
    g.AddColumn(QStringLiteral("wrap"), 1200, 4, 0, {}, {}, 4, true);
    g.AddColumn(QStringLiteral("plain"));
    const QString longText = QStringLiteral("one two three four five six seven eight nine ten eleven twelve thirteen fourteen "
                                            "fifteen sixteen seventeen eighteen nineteen twenty");
    g.AddItem(longText + QStringLiteral("\tshort"));
    EXPECT_EQ(g.RowHeight(0), g.DefaultRowHeight()) << "word wrap is off for the grid";

    g.setAllowWordWrap(true);
    g.setRowHeight(0, -1);
    const int offset = g.MinVerticalOffset();
    const int line = g.DefaultRowHeight() - 2 * offset - 2;
    const float grown = g.RowHeight(0);
    EXPECT_GT(grown, 3 * line);

    // The limit caps the measured height; the row is measured again so that it takes effect on a
    // row already there.
    g.setMaxLineCount(3);
    g.setRowHeight(0, -1);
    EXPECT_FLOAT_EQ(g.RowHeight(0), float(3 * line + 2 * offset));

    g.AddItem(QStringLiteral("fits\tfits"));
    EXPECT_FLOAT_EQ(g.RowHeight(1), float(g.DefaultRowHeight())) << "a wrapped cell is measured 2 pixels down";
    g.setCellWordWrap(1, 0, false);
    g.setRowHeight(1, -1);
    EXPECT_FLOAT_EQ(g.RowHeight(1), float(line + 2 * offset)) << "one unwrapped line ends 2 pixels above the default";
}

// Rows 2 and 5 are locked and 3 is hidden. Going down, row 1 leads past 2 and 3 to 4, and row 4
// past 5 to 6; going up (True), row 4 leads back to 1.
TEST(EditGridRows, KeyboardTargetsSkipLockedAndHiddenRows) {
    EditGrid g;
    g.AddColumn(QStringLiteral("a"));
    for (int i = 0; i < 7; ++i) g.AddItem(QString::number(i));
    g.setRowLocked(2, true);
    g.setRowVisible(3, false);
    g.setRowLocked(5, true);
    g.RowColSet(1, -1);
    EXPECT_EQ(g.FindUnlockedRow(false), 4);
    g.RowColSet(4, -1);
    EXPECT_EQ(g.FindUnlockedRow(false), 6);
    EXPECT_EQ(g.FindUnlockedRow(true), 1);
    g.RowColSet(6, -1);
    EXPECT_EQ(g.FindUnlockedRow(false), 6) << "the last row stays";
}

// Row 2 is current although row 3 was selected last, so the test tells the current row from the
// latest selection.
TEST(EditGridRows, MultiSelectOffReselectsTheCurrentRowOnly) {
    EditGrid g;
    g.AddColumn(QStringLiteral("a"));
    for (int i = 0; i < 4; ++i) g.AddItem(QString::number(i));
    g.setMultiSelect(-1);
    g.RowColSet(2, -1);
    g.setRowSelected(0, true);
    g.setRowSelected(3, true);
    g.setMultiSelect(0);
    EXPECT_EQ(g.SelectedCount(), 1);
    EXPECT_TRUE(g.RowSelected(2));
}

// RowsPerPage rounds to the nearest count, PageUpRow counts whole rows only. With 180 pixels and
// rows of 17, a page has 11 rows, but 10 fit, so paging up from 20 gives 10.
TEST(EditGridRows, PageUpRowAndRowsPerPage) {
    auto g = shownGrid(300, 200);
    g->AddColumn(QStringLiteral("a"));
    for (int i = 0; i < 30; ++i) g->AddItem(QString::number(i));
    g->setRedraw(true);
    const int h = g->DefaultRowHeight();
    const int header = g->Metrics().HeaderHeight;
    EXPECT_EQ(g->RowsPerPage(), int(std::nearbyint(double(200 - header) / h)));
    const int fitting = (200 - header) / h;   // rows from 20 upward that still fit
    EXPECT_EQ(g->PageUpRow(20), 20 - fitting);
    EXPECT_EQ(g->PageUpRow(1), -1) << "everything up to the top fits";
    // A negative row comes back unchanged.
    EXPECT_EQ(g->PageUpRow(-3), -3);
}

// The bar counts columns. Freezing up to column 1 makes column 2 the first that can scroll, hence
// the value 2; switching painting off and on must not take it back to 0.
TEST(EditGridRows, RedrawKeepsTheHorizontalPositionPastFrozenColumns) {
    auto g = shownGrid(250, 200);
    for (int i = 0; i < 5; ++i) g->AddColumn(QString::number(i), 1500);
    g->AddItem(QStringLiteral("a\tb\tc\td\te"));
    g->setRedraw(true);
    ASSERT_TRUE(g->SBVisible(0));
    g->setFreezeAtCol(1);
    EXPECT_EQ(g->SBValue(0), 2);
    g->setRedraw(false);
    g->setRedraw(true);
    EXPECT_EQ(g->SBValue(0), 2);
}

// Bar 0 is the horizontal one, bar 1 the vertical. A single row needs no vertical bar, so only the
// change of style brings it up, and Refresh hides it again.
TEST(EditGridRows, ScrollBarStyleAndTracking) {
    auto g = shownGrid(250, 200);
    g->AddColumn(QStringLiteral("a"));
    g->AddItem(QStringLiteral("x"));
    g->setRedraw(true);
    EXPECT_FALSE(g->SBVisible(1));
    g->setScrollBarStyle(1);
    EXPECT_TRUE(g->SBVisible(0));
    EXPECT_TRUE(g->SBVisible(1)) << "both bars show until the next refresh";
    g->Refresh();
    EXPECT_FALSE(g->SBVisible(1));
    g->setScrollTrack(false);
    EXPECT_FALSE(g->verticalScrollBar()->hasTracking());
}

// Direction 2 drags downward, 1 upward. Stopping right after the call holds the drag to a single
// step.
TEST(EditGridRows, DragBelowTheGridScrollsOneRowAStep) {
    auto g = shownGrid(250, 200);
    g->AddColumn(QStringLiteral("a"));
    for (int i = 0; i < 40; ++i) g->AddItem(QString::number(i));
    g->setRedraw(true);
    ASSERT_TRUE(g->SBVisible(1));
    g->RowColSet(0, -1);
    QSignalSpy scrolled(g.get(), &EditGrid::Scroll);
    g->DragAutoScroll(2);
    g->StopAutoScroll();
    const int n = g->RowsPerPage();
    EXPECT_EQ(g->SBValue(1), 1);
    // The current row is the last one of the page: with the top at 1 and 10 rows a page, row 10.
    EXPECT_EQ(g->Row(), 1 + n - 1);
    EXPECT_EQ(g->SelectedCount(), 1);
    EXPECT_TRUE(g->RowSelected(g->Row()));
    EXPECT_EQ(scrolled.count(), 1);

    // Moving the bar from code does not emit Scroll: the count is still 1 after this and the
    // refused step.
    g->setSBValue(1, g->SBMax(1));
    const int row = g->Row();
    g->DragAutoScroll(2);
    EXPECT_EQ(g->Row(), row) << "at the end of the bar the drag stops";
    EXPECT_EQ(scrolled.count(), 1);

    // Going up, the current row is the top row of the page, so it equals the value of the bar.
    g->DragAutoScroll(1);
    g->StopAutoScroll();
    EXPECT_EQ(g->SBValue(1), g->SBMax(1) - 1);
    EXPECT_EQ(g->Row(), g->SBMax(1) - 1);
}

TEST(EditGridRows, ResizeBringsTheCurrentRowToTheTop) {
    auto g = shownGrid(250, 200);
    g->AddColumn(QStringLiteral("a"));
    for (int i = 0; i < 60; ++i) g->AddItem(QString::number(i));
    g->setRedraw(true);
    g->RowColSet(40, -1);
    g->resize(260, 210);
    QCoreApplication::processEvents();
    // The bar cannot pass its maximum. If that is below 40, the row cannot reach the top and the
    // bar stands at its end.
    EXPECT_EQ(g->SBValue(1), std::min(40, g->SBMax(1)));
}
