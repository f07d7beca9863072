// Column layout, metrics, point lookup, cell geometry, scroll ranges and the current cell.
#include "EditGridTestUtil.h"

#include "platform/Settings.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QLocale>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <cmath>

using namespace vantrel;
using vantrel::testing_grid::shownGrid;

namespace {

// Columns of exact pixel widths (15 twips a pixel on the test screen).
void pixelColumns(EditGrid& g, std::initializer_list<int> widths) {
    for (int w : widths) {
        // AddColumn stores the width it is given plus one twip, 501 for its default 500, so the
        // exact width is set again with setColWidth, which adds nothing. The number returned
        // serves as a column index because these columns are appended; with an Index argument
        // AddColumn answers the display position instead.
        const int c = g.AddColumn(QStringLiteral("c"));
        g.setColWidth(c, float(w) * float(g.TwipsPerPixelX()));
    }
}

} // namespace

// A twip is 1/1440 inch, so 96 dots per inch give 15 twips a pixel and 100 pixels go in as 1500.
// ScaleUnits decides how setColWidth reads its figure, so it has to be set before the second
// width: 42 is then stored as pixels without any division.
TEST(EditGridLayout, TwipsConvertAtTheScreensLogicalDpi) {
    EditGrid g;
    ASSERT_DOUBLE_EQ(g.TwipsPerPixelX(), 1440.0 / g.logicalDpiX());
    g.AddColumn(QStringLiteral("a"));
    g.setColWidth(0, float(100 * g.TwipsPerPixelX()));
    EXPECT_EQ(g.model().ColumnTable[0].WidthPx, 100);
    g.setScaleUnits(3);
    g.setColWidth(0, 42);
    EXPECT_EQ(g.model().ColumnTable[0].WidthPx, 42) << "ScaleUnits 3 gives sizes in pixels";
}

// At 15 twips a pixel the visible width is 6000 and unit is 1000. The columns are 1000, 1000 and
// 2000 wide, with a hidden one of 500. Hidden columns are left out of the sum, so the factor is
// 6000 / 4000 = 1.5, giving 1500, 1500, 3000 and 750.
TEST(EditGridLayout, ColForceFitScalesEveryColumnToTheVisibleWidth) {
    auto g = shownGrid(401, 200);   // no border, no bars: 400 pixels usable
    const double T = g->TwipsPerPixelX();
    ASSERT_EQ(g->VisibleWidth(), int(std::nearbyint(400 * T)));
    const double unit = g->VisibleWidth() / 6.0;   // 1000 "twips" at 15 twips a pixel
    // One twip is taken off because AddColumn adds one, which leaves exact multiples of unit to
    // scale.
    g->AddColumn(QStringLiteral("a"), float(unit - 1));
    g->AddColumn(QStringLiteral("b"), float(unit - 1));
    g->AddColumn(QStringLiteral("c"), float(2 * unit - 1));
    g->AddColumn(QStringLiteral("hidden"), float(unit / 2 - 1), 4, 0, {}, {}, 4, false, 0, false);
    g->ColForceFit();
    EXPECT_NEAR(g->ColWidth(0), 1.5 * unit, 0.01);
    EXPECT_NEAR(g->ColWidth(1), 1.5 * unit, 0.01);
    EXPECT_NEAR(g->ColWidth(2), 3 * unit, 0.01);
    EXPECT_NEAR(g->ColWidth(3), 0.75 * unit, 0.01) << "hidden columns scale too";

    g->setShowRowNumbers(true);
    EditGrid fresh;
    fresh.setShowRowNumbers(true);
    fresh.AddColumn(QStringLiteral("a"));
    // This grid has no rows and is not shown, yet the fit alone sets the row-number width, with no
    // Refresh or setRedraw in between.
    fresh.ColForceFit();
    EXPECT_EQ(fresh.RowNumberWidth(), 19);
}

// A screen fits its grid while it is being made, before the grid has its width on the screen: the
// fit is made again when the grid shows, so the columns fill the width they are shown in.
TEST(EditGridLayout, ColForceFitBeforeTheGridShowsFitsTheShownWidth) {
    QWidget screen;
    auto* layout = new QVBoxLayout(&screen);
    auto* g = new EditGrid(&screen);
    g->setBorderStyle(0);
    layout->addWidget(g);
    // The widths are stored with one more twip each, so the third is 2001 against 2 * 1001 = 2002.
    // The ratios below are therefore compared within one percent.
    g->AddColumn(QStringLiteral("a"), 1000);
    g->AddColumn(QStringLiteral("b"), 1000);
    g->AddColumn(QStringLiteral("c"), 2000);
    g->ColForceFit();
    screen.resize(700, 300);
    screen.show();
    ASSERT_TRUE(g->isVisible());
    // The sum checked next means something only if the layout has really given the grid most of
    // the 700 pixels.
    ASSERT_GT(g->width(), 600);
    const double sum = double(g->ColWidth(0)) + g->ColWidth(1) + g->ColWidth(2);
    // In proportion, to within the pixel each earlier fit rounded to.
    EXPECT_NEAR(sum, g->VisibleWidth(), 0.01 * g->VisibleWidth());
    EXPECT_NEAR(g->ColWidth(2), 2 * g->ColWidth(0), 0.01 * g->ColWidth(2));
    EXPECT_NEAR(g->ColWidth(0), g->ColWidth(1), 0.01 * g->ColWidth(0));

    // Once shown, a later resize keeps the widths the fit gave.
    const float before = g->ColWidth(0);
    screen.resize(900, 300);
    // Gives waiting layout and resize events their turn, so that the width is read after the grid
    // has grown.
    QCoreApplication::processEvents();
    EXPECT_FLOAT_EQ(g->ColWidth(0), before);
}

// A check-box column (type 3) gets 480 twips whatever width it had. Once there is a row, the plain
// text column is measured as well, while types 4 and 6 keep the width they were added with plus
// AddColumn's one twip.
TEST(EditGridLayout, ColWidthAutoSizeByColumnType) {
    EditGrid g;
    g.AddColumn(QStringLiteral("check"), 100, 4, 3);
    g.AddColumn(QStringLiteral("progress"), 700, 4, 4);
    g.AddColumn(QStringLiteral("button"), 800, 4, 6);
    g.AddColumn(QStringLiteral("text"), 900);
    g.ColWidthAutoSize();
    EXPECT_FLOAT_EQ(g.ColWidth(0), 480) << "on a grid without rows only check-box columns change";
    EXPECT_FLOAT_EQ(g.ColWidth(1), 701);
    EXPECT_FLOAT_EQ(g.ColWidth(3), 901);

    g.AddItem(QStringLiteral("1\t50\tgo\tsome text to measure"));
    g.ColWidthAutoSize();
    EXPECT_FLOAT_EQ(g.ColWidth(1), 701);
    EXPECT_FLOAT_EQ(g.ColWidth(2), 801);
    const double T = g.TwipsPerPixelX();
    const int w = int(std::nearbyint(QFontMetricsF(g.Font(), g.viewport()).horizontalAdvance(QStringLiteral("some text to measure"))));
    // The room added to the text is the twips-per-pixel figure used as a number of pixels: a text
    // 120 pixels wide at 15 twips a pixel gives (120 + 15) * 15 = 2025 twips.
    EXPECT_NEAR(g.ColWidth(3), (w + T) * T, 0.01);
}

TEST(EditGridLayout, ColumnOrderAndWidthsOutliveTheGrid) {
    const QString name = QStringLiteral("orderTest");
    // Drops whatever is stored under this name, so that the values loaded below can come only from
    // the saves in this test.
    Settings::store().remove(name);
    EditGrid g;
    for (int i = 0; i < 3; ++i) g.AddColumn(QString::number(i));
    // Index 1 puts the fourth column at display position 1, so the order saved is {0, 3, 1, 2}. It
    // has to differ from the natural order, or a load that did nothing would pass.
    g.AddColumn(QStringLiteral("3"), 500, 4, 0, {}, {}, 4, false, 1);
    const std::vector<int> dragged = g.model().ColumnOrder;
    g.ColOrderSave(name);
    g.setColWidth(2, 1234.5f);
    g.ColWidthsSave(name);

    EditGrid same;
    for (int i = 0; i < 4; ++i) same.AddColumn(QString::number(i));
    // One load gives one signal, although three of the four positions change.
    QSignalSpy changed(&same, &EditGrid::ColumnOrderChanged);
    same.ColOrderLoad(name);
    EXPECT_EQ(same.model().ColumnOrder, dragged);
    EXPECT_EQ(changed.count(), 1);
    same.ColWidthsLoad(name);
    EXPECT_FLOAT_EQ(same.ColWidth(2), 1234.5f);
    EXPECT_FLOAT_EQ(same.ColWidth(1), 501);
    same.ColOrderRestore(name);
    EXPECT_EQ(same.model().ColumnOrder, (std::vector<int>{0, 1, 2, 3}));

    EditGrid other;
    for (int i = 0; i < 5; ++i) other.AddColumn(QString::number(i));
    other.ColOrderLoad(name);
    EXPECT_EQ(other.model().ColumnOrder, (std::vector<int>{0, 1, 2, 3, 4})) << "another column set ignores the order";
    other.ColOrderLoad(QStringLiteral("neverSaved"));
    other.ColWidthsLoad(QStringLiteral("neverSaved"));
    EXPECT_EQ(other.model().ColumnOrder, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_FLOAT_EQ(other.ColWidth(4), 501);
}

// A stored width is a plain number with a point, on every desk, never digit grouping; text an older
// build stored with grouping, or with a desk's decimal comma, still reads as the same width.
TEST(EditGridLayout, StoredWidthsArePlainNumbersAndReadBack) {
    const QString name = QStringLiteral("widthText");
    Settings::store().remove(name);
    EditGrid g;
    for (int i = 0; i < 3; ++i) g.AddColumn(QString::number(i));
    // A float holds 5700.5 and 1234567 exactly, so the stored text can be compared to the last
    // digit. Seven digits would also bring out grouping or an exponent.
    g.setColWidth(0, 5700.5f);
    g.setColWidth(1, 1234567.f);
    g.setColWidth(2, 480.f);
    g.ColWidthsSave(name);
    const struct {
        int col;
        QString text;
    } stored[] = {{0, QStringLiteral("5700.5")}, {1, QStringLiteral("1234567")}, {2, QStringLiteral("480")}};
    for (const auto& c : stored)
        EXPECT_EQ(Settings::get(name + QStringLiteral("/W%1").arg(c.col)).toString(), c.text) << c.col;

    EditGrid same;
    for (int i = 0; i < 3; ++i) same.AddColumn(QString::number(i));
    same.ColWidthsLoad(name);
    EXPECT_FLOAT_EQ(same.ColWidth(0), 5700.5f);
    EXPECT_FLOAT_EQ(same.ColWidth(1), 1234567.f);
    EXPECT_FLOAT_EQ(same.ColWidth(2), 480.f);

    // A comma is read by what surrounds it. With a point after it, or exactly three digits, it
    // groups: "1,234" is 1234 and not 1.234. With one or two digits after it, it is the decimal
    // sign: "5700,5" is 5700.5.
    const struct { const char* text; float width; } older[] = {{"6,800.25", 6800.25f}, {"5700,5", 5700.5f}, {"6800,25", 6800.25f}, {"1,234", 1234.f}};
    for (const auto& o : older) {
        // Only the first column's text is replaced. Each case differs in width from the one
        // before, so a load that left the old width in place would show.
        Settings::set(name + QStringLiteral("/W0"), QLatin1String(o.text));
        same.ColWidthsLoad(name);
        EXPECT_FLOAT_EQ(same.ColWidth(0), o.width) << "text of an older build: " << o.text;
    }
}

TEST(EditGridLayout, AStoredOrderThatIsNoPermutationIsRefused) {
    const QString name = QStringLiteral("brokenOrder");
    Settings::set(name + QStringLiteral("/Count"), QStringLiteral("2"));
    // The order names column 2 twice and a column 7 that does not exist, while 0 and 1 are
    // missing. Used as it stands it would reach past the three columns, so the load has to keep
    // the natural order.
    Settings::set(name + QStringLiteral("/0"), QStringLiteral("2"));
    Settings::set(name + QStringLiteral("/1"), QStringLiteral("2"));
    Settings::set(name + QStringLiteral("/2"), QStringLiteral("7"));
    EditGrid g;
    for (int i = 0; i < 3; ++i) g.AddColumn(QString::number(i));
    g.ColOrderLoad(name);
    EXPECT_EQ(g.model().ColumnOrder, (std::vector<int>{0, 1, 2}));
    g.AddItem(QStringLiteral("a\tb\tc"));
    EXPECT_EQ(g.CellBackColor(0, 2), g.BackColor());
}

TEST(EditGridLayout, UpdateMetricsFigures) {
    struct Case { int offset; bool caption; bool small; int lines; };
    const Case cases[] = {{2, false, false, 1}, {0, false, false, 1}, {5, true, false, 2}, {2, false, true, 3}, {2, true, true, 1}};
    for (const Case& c : cases) {
        EditGrid g;
        g.setMinVerticalOffset(c.offset);
        if (c.caption) g.setCaption(QStringLiteral("Caption"));
        g.setColumnHeaderSmall(c.small);
        g.setColumnHeaderLines(c.lines);
        g.UpdateMetrics();
        // With a text height of 16, the case {5, true, false, 2} gives a caption of 24, a header
        // of 16 * 2 + 16 + 24 = 72 and a row of 16 + 10 + 2 = 28. The small header of three lines
        // gives 16 * 3 / 3 + 16 = 32.
        const int t = int(std::nearbyint(QFontMetricsF(g.FontHeader(), g.viewport()).height()));
        const int caption = c.caption ? int(std::nearbyint(t * 1.5)) : 0;
        EXPECT_EQ(g.Metrics().TextHeight, t);
        EXPECT_EQ(g.Metrics().CaptionHeight, caption);
        const int header = c.small ? int(std::nearbyint(double(t) * c.lines / 3 + t + caption)) : t * c.lines + t + caption;
        EXPECT_EQ(g.Metrics().HeaderHeight, header) << c.offset << c.caption << c.small;
        EXPECT_EQ(g.DefaultRowHeight(), t + 2 * c.offset + 2);
        // The check box is sized from the default row height, so it is read after a second call,
        // when that height is already the one checked above. A row of 16 gives a box of 12; from
        // 17 up the box stays 16.
        g.UpdateMetrics();
        EXPECT_EQ(g.Metrics().CheckBoxSize, g.DefaultRowHeight() < 17 ? g.DefaultRowHeight() - 4 : 16);
    }
    EditGrid g;
    g.setMinRowHeight(600);   // twips
    // 600 twips are 40 pixels at 15 twips a pixel. With a lower text the row is 40, plus an offset
    // of 2 above and below, plus 2, which makes 46.
    EXPECT_EQ(g.DefaultRowHeight(), std::max(g.ToPixelsY(600), g.Metrics().TextHeight) + 2 * 2 + 2);
    g.setColumnHeaders(false);
    EXPECT_EQ(g.Metrics().HeaderHeight, 0);
}

TEST(EditGridLayout, ColumnAtX) {
    auto g = shownGrid();
    EXPECT_EQ(g->ColumnAtX(50), 0) << "a grid without columns answers 0";
    pixelColumns(*g, {100, 100});
    // The edges lie four pixels past the plain sums of the widths: column 0 still answers at 104
    // and column 1 at 204. The pairs 104/105 and 204/205 pin both edges, and x = 0 belongs to no
    // column.
    struct Case { double x; int col; };
    for (const Case& c : {Case{0, -1}, Case{50, 0}, Case{104, 0}, Case{105, 1}, Case{204, 1}, Case{205, -1}})
        EXPECT_EQ(g->ColumnAtX(c.x), c.col) << c.x;
    // ColumnAtX answers a display position, not a column index. Index 1 puts the hidden column at
    // position 1, so the column with index 1 moves to position 2 and answers 2 from here on.
    g->AddColumn(QStringLiteral("hidden"), 1500, 4, 0, {}, {}, 4, false, 1, false);
    g->AddColumn(QStringLiteral("after"));
    g->setColWidth(3, float(100 * g->TwipsPerPixelX()));
    EXPECT_EQ(g->ColumnAtX(150), 2) << "a hidden column takes no room";
    EXPECT_EQ(g->ColumnAtX(250), 3);
}

TEST(EditGridLayout, RowAtYAndRowTop) {
    auto g = shownGrid();
    EXPECT_EQ(g->RowAtY(100), -1);
    g->AddColumn(QStringLiteral("a"));
    for (int i = 0; i < 4; ++i) {
        g->AddItem(QString::number(i));
        // Row heights are in pixels here, unlike the column widths, which are in twips by default.
        g->setRowHeight(i, 20);
    }
    g->setRowVisible(1, false);
    const int H = g->Metrics().HeaderHeight;
    ASSERT_GT(H, 0);
    struct Case { int y; int row; };
    // Row 1 is hidden, so row 2 follows row 0 directly. Each row owns the 20 pixels from one below
    // its RowTop: row 0 has H + 1 to H + 20, and H itself still counts as header.
    for (const Case& c : {Case{H, -1}, Case{H + 1, 0}, Case{H + 20, 0}, Case{H + 21, 2}, Case{H + 40, 2}, Case{H + 41, 3},
                          Case{H + 61, -1}})
        EXPECT_EQ(g->RowAtY(c.y), c.row) << c.y;
    EXPECT_EQ(g->RowTop(0, 0), H);
    EXPECT_EQ(g->RowTop(3, 0), H + 40);
    // With 1 as the second argument, row 0 comes before the row counted from and has no top, hence
    // -1.
    EXPECT_EQ(g->RowTop(0, 1), -1);
}

TEST(EditGridLayout, ColumnExtentAndCellElements) {
    auto g = shownGrid();
    pixelColumns(*g, {100, 60, 80});
    g->AddItem(QStringLiteral("a\tb\tc"));
    g->setRowHeight(0, 20);
    g->setColVisible(1, false);
    QRect ext;
    g->ColumnExtent(2, ext);
    EXPECT_EQ(ext.left(), 100) << "hidden columns before it add no width";
    g->ColumnExtent(1, ext);
    EXPECT_EQ(ext.left(), 100);
    // QRect::right() is left + width - 1, so one is added to get the edge: 100 + 60 = 160.
    EXPECT_EQ(ext.right() + 1, 160) << "the column asked for counts its own width even when hidden";

    g->setRowCheckBoxes(true);
    // Row check boxes take their room from the first column: its left edge moves to
    // FirstColTextLeft while its right edge stays at 100. The extent is read after painting is
    // switched on, with the check boxes already set.
    g->setRedraw(true);
    g->ColumnExtent(0, ext);
    EXPECT_EQ(ext.left(), g->Metrics().FirstColTextLeft);
    EXPECT_EQ(ext.right() + 1, 100);

    g->setColAlignment(0, 5);
    const int box = g->Metrics().CheckBoxSize;
    const QRect check = g->CellElementRect(0, 0, 30, 1);
    EXPECT_EQ(check.size(), QSize(box, box));
    // The box is centred in the row: with a row top of 30, a height of 20 and a box of 16 its top
    // is 30 + 10 - 8 = 32.
    EXPECT_EQ(check.top(), int(std::nearbyint(30 + 20 / 2.0 - box / 2.0)));
    g->setColAlignment(0, 3);
    EXPECT_EQ(g->CellElementRect(0, 0, 30, 1).topLeft(), QPoint(g->RowNumberWidth(), 0));
    g->setColAlignment(0, 6);
    EXPECT_EQ(g->CellElementRect(0, 0, 30, 0).left(), g->RowNumberWidth() + 100 - 100 - 1 + 0);
}

TEST(EditGridLayout, ScrollRanges) {
    // In the scroll bar members the first argument picks the bar: 0 is the horizontal one, 1 the
    // vertical one. The single column is 100 pixels wide at 15 twips a pixel, so it fits in 300.
    auto g = shownGrid(300, 200);
    g->AddColumn(QStringLiteral("a"), 1500);
    for (int i = 0; i < 3; ++i) g->AddItem(QString::number(i));
    g->setRedraw(true);
    EXPECT_FALSE(g->SBVisible(1)) << "rows that fit need no vertical bar";
    EXPECT_EQ(g->SBValue(1), 0);
    EXPECT_FALSE(g->SBVisible(0));
    EXPECT_EQ(g->SBMax(0), 0) << "columns that fit: the maximum is the last position";

    for (int i = 3; i < 40; ++i) g->AddItem(QString::number(i));
    g->Refresh();
    ASSERT_TRUE(g->SBVisible(1));
    const int plain = g->SBMax(1);
    g->setTotalsLineShow(true);
    // The range is read after Refresh each time. The totals line raises the vertical maximum by 2,
    // with the same 40 rows.
    g->Refresh();
    EXPECT_EQ(g->SBMax(1), plain + 2);

    g->setScrollBars(3);
    g->Refresh();
    EXPECT_FALSE(g->SBVisible(0));
    EXPECT_FALSE(g->SBVisible(1));

    g->Clear();
    g->Refresh();
    EXPECT_FALSE(g->SBVisible(1)) << "an empty grid hides both bars";
}

TEST(EditGridLayout, HorizontalBarCountsColumnsAndKeepsFrozenOnes) {
    auto g = shownGrid(300, 200);
    // Four columns of 120 need 480 pixels and the grid has 300, so the bar shows. The last
    // position is 3 and the maximum reported is 2.
    pixelColumns(*g, {120, 120, 120, 120});
    g->AddItem(QStringLiteral("a\tb\tc\td"));
    g->setRedraw(true);
    ASSERT_TRUE(g->SBVisible(0));
    EXPECT_EQ(g->SBMax(0), 2) << "one less than the last position when the columns do not fit";
    // Freezing up to column 0 makes position 1 the lowest scroll value, and setting 0 is raised to
    // 1. At value 2 the frozen column keeps the first 120 pixels and column 2 starts right after
    // it, which is why x = 150 finds column 2.
    g->setFreezeAtCol(0);
    EXPECT_EQ(g->SBValue(0), 1);
    g->setSBValue(0, 0);
    EXPECT_EQ(g->SBValue(0), 1) << "frozen columns are never scrolled away";
    g->setSBValue(0, 2);
    EXPECT_EQ(g->ColumnAtX(50), 0);
    EXPECT_EQ(g->ColumnAtX(150), 2) << "column 1 is scrolled out; column 2 follows the frozen one";
    QRect ext;
    g->ColumnExtent(1, ext);
    EXPECT_EQ(ext.left(), g->RowNumberWidth() - 1);
    g->setSBLargeChange(1, 10);
    EXPECT_EQ(g->SBLargeChange(1), 10);
}

TEST(EditGridLayout, SetCurrentCellRules) {
    EditGrid g;
    g.AddColumn(QStringLiteral("a"));
    g.AddColumn(QStringLiteral("locked"), 500, 4, 0, {}, {}, 4, false, 0, true, true);
    g.AddColumn(QStringLiteral("c"));
    for (int i = 0; i < 6; ++i) g.AddItem(QString::number(i));
    g.setRowLocked(4, true);
    g.setRowVisible(3, false);
    QSignalSpy moved(&g, &EditGrid::RowColChanged);

    // The calls build on one another, since a refusal stays in force and changes what later calls
    // answer. Reordering them changes the expected results.
    EXPECT_TRUE(g.SetCurrentCell(1, 0, false, true));
    EXPECT_EQ(moved.count(), 1);
    EXPECT_FALSE(g.SetCurrentCell(1, 0, false, true)) << "the current cell itself";
    EXPECT_EQ(moved.count(), 1);

    // True means that something moved, not that the target was reached: the row goes from 1 to 2
    // while the column stays 0. In the hidden-row call below it is the other way round, with the
    // column moving and the row staying.
    EXPECT_TRUE(g.SetCurrentCell(2, 1, false, true));
    EXPECT_EQ(g.CurCol(), 0) << "a locked column is refused";
    EXPECT_TRUE(g.ColLocked(2)) << "while a refusal stands every column reads locked";
    EXPECT_EQ(g.Row(), 2);

    EXPECT_FALSE(g.SetCurrentCell(4, 0, false, true)) << "a locked row";

    EXPECT_TRUE(g.SetCurrentCell(3, 2, false, true));
    EXPECT_EQ(g.Row(), 2) << "a hidden row keeps the current row";
    EXPECT_EQ(g.CurCol(), 2);
    EXPECT_FALSE(g.SetCurrentCell(5, 0, false, true)) << "after a refused row every move is refused";
    EXPECT_TRUE(g.RowLocked(0));
}

TEST(EditGridLayout, SelectionRangesAndRowColSet) {
    EditGrid g;
    g.AddColumn(QStringLiteral("a"));
    g.AddColumn(QStringLiteral("b"));
    g.AddColumn(QStringLiteral("c"));
    g.AddColumn(QStringLiteral("d"));
    for (int i = 0; i < 8; ++i) g.AddItem(QString::number(i));
    // SelectRowRange takes the range by reference and writes back the rows it used: -1, -1 becomes
    // 0, 7. Both are set to -1 again before the second call, or it would be given an explicit
    // range.
    int from = -1, to = -1;
    EXPECT_TRUE(g.SelectRowRange(true, from, to));
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 7);
    EXPECT_EQ(g.SelectedCount(), 8);
    from = -1, to = -1;
    EXPECT_FALSE(g.SelectRowRange(true, from, to)) << "nothing changed";
    // A range given backwards works too: 5 to 2 unselects rows 2, 3, 4 and 5, leaving 4 of the 8.
    from = 5, to = 2;
    EXPECT_TRUE(g.SelectRowRange(false, from, to));
    EXPECT_EQ(g.SelectedCount(), 4);
    g.SelectedClearAll();
    EXPECT_EQ(g.SelectedCount(), 0);

    g.RowColSet(2, 3);
    EXPECT_EQ(g.Col(), 3);
    QSignalSpy sel(&g, &EditGrid::SelectionChanged);
    // Moving to row 5 takes the selection away from row 2 and gives it to row 5, yet it counts as
    // one SelectionChanged. A column of -1 is kept as no current column.
    g.RowColSet(5, -1);
    EXPECT_EQ(g.Row(), 5);
    EXPECT_TRUE(g.RowSelected(5));
    EXPECT_FALSE(g.RowSelected(2));
    EXPECT_EQ(g.Col(), -1);
    EXPECT_EQ(sel.count(), 1);

    g.setColVisible(1, false);
    g.RowColSet(0, 1);
    EXPECT_EQ(g.Row(), 5) << "a hidden column changes nothing";

    EditGrid none;
    EXPECT_EQ(none.Col(), 0);
}

TEST(EditGridLayout, VisibleRowsAndEditableColumnsForNavigation) {
    EditGrid g;
    g.AddColumn(QStringLiteral("a"));
    g.AddColumn(QStringLiteral("b"), 500, 4, 0, {}, {}, 4, false, 0, true, true);
    g.AddColumn(QStringLiteral("c"));
    for (int i = 0; i < 6; ++i) g.AddItem(QString::number(i));
    g.setRowVisible(2, false);
    g.setRowLocked(3, true);
    g.RowColSet(1, 0);
    // The search starts at the current row, not at the first argument. From row 1 it passes hidden
    // row 2 and locked row 3 and stops at 4; the Locked bit lets it stop at 3. Upwards from row 4
    // it passes both again and reaches 1.
    EXPECT_EQ(g.VisibleRowBelow(1, 0), 4);
    EXPECT_EQ(g.VisibleRowBelow(1, GridBits::Locked), 3);
    g.RowColSet(4, 0);
    EXPECT_EQ(g.VisibleRowAbove(1, 0), 1);
    EXPECT_EQ(g.EditableColAfter(false), 2);
    g.RowColSet(4, 2);
    EXPECT_EQ(g.EditableColAfter(false), 0) << "wraps to the first position";
    EXPECT_EQ(g.EditableColBefore(false), 0);
    EXPECT_EQ(g.ColDisplayPos(2), 2);
    // A column that does not exist answers position 0, the same as the first column, so the result
    // cannot be used to tell whether a column exists.
    EXPECT_EQ(g.ColDisplayPos(9), 0);
}

TEST(EditGridLayout, VisibleMeasuresCountRowNumbersAndOnePixel) {
    auto g = shownGrid(301, 201);
    const double T = g->TwipsPerPixelX();
    // Height counts all 201 pixels, while width leaves one out: at 15 twips a pixel that is 3015
    // and 4500. The row numbers then take 19 pixels more, leaving 281 * 15 = 4215.
    EXPECT_EQ(g->VisibleHeight(), int(std::nearbyint(201 * T)));
    EXPECT_EQ(g->VisibleWidth(), int(std::nearbyint(300 * T)));
    g->AddColumn(QStringLiteral("a"));
    g->AddItem(QStringLiteral("1"));
    g->setShowRowNumbers(true);
    g->setRedraw(true);
    ASSERT_EQ(g->RowNumberWidth(), 19);
    EXPECT_EQ(g->VisibleWidth(), int(std::nearbyint((300 - 19) * T)));
}

TEST(EditGridLayout, WrapText) {
    EditGrid g;
    const QFontMetricsF fm(g.Font(), g.viewport());
    // This width holds "alpha be" but not "alpha beta", so the break has to fall at the space,
    // which the line break replaces. A word wider than the line is left whole, and old line breaks
    // turn into spaces when the text fits on one line.
    const int narrow = int(fm.horizontalAdvance(QStringLiteral("alpha be")));
    EXPECT_EQ(g.WrapText(QStringLiteral("alpha beta"), narrow, -1), QStringLiteral("alpha\r\nbeta"));
    EXPECT_EQ(g.WrapText(QStringLiteral("unbreakableword"), 5, -1), QStringLiteral("unbreakableword"));
    EXPECT_EQ(g.WrapText(QStringLiteral("alpha\r\nbeta"), 1000, -1), QStringLiteral("alpha beta"));
    // The last argument limits the number of lines, and -1 sets no limit. With one line allowed
    // the rest of the text is cut and marked with dots.
    const QString cut = g.WrapText(QStringLiteral("alpha beta gamma"), narrow, 1);
    EXPECT_TRUE(cut.endsWith(QStringLiteral("..."))) << cut.toStdString();
    EXPECT_FALSE(cut.contains(QStringLiteral("\r\n")));
    EXPECT_EQ(g.WrapText(QString(), 10, -1), QString());
}
