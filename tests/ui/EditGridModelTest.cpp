// Filling and emptying the grid: placement of rows and columns, cells, totals, shared formats,
// the lenient number reader and removing rows.
#include "EditGridTestUtil.h"

#include <gtest/gtest.h>

#include <QPixmap>
#include <QSignalSpy>

#include <functional>
#include <vector>

using namespace vantrel;
using vantrel::testing_grid::columnTexts;
using vantrel::testing_grid::shownGrid;

namespace {

// The rows get row indexes 0, 1 and 2, so the next row added has index 3 wherever it is placed.
std::unique_ptr<EditGrid> threeRows() {
    auto g = std::make_unique<EditGrid>();
    g->AddColumn(QStringLiteral("Name"), 1000);
    for (const char* t : {"A", "B", "C"}) g->AddItem(QString::fromLatin1(t));
    return g;
}

} // namespace

// The answer is the display position the row got. -1 and positions past the end both append.
// Inserting at 1 leaves the row table in the order of adding and changes only RowOrder, to {0, 3,
// 1, 2}, so a row index must not be mistaken for a position.
TEST(EditGridModel, AddRowPlacesByDisplayPosition) {
    struct Case { int vRow; int result; const char* order; };
    const Case cases[] = {
        {0, 0, "N,A,B,C"}, {1, 1, "A,N,B,C"}, {2, 2, "A,B,N,C"}, {3, 3, "A,B,C,N"}, {-1, 3, "A,B,C,N"}, {99, 3, "A,B,C,N"},
    };
    for (const Case& c : cases) {
        auto g = threeRows();
        EXPECT_EQ(g->AddRow(QStringLiteral("N"), c.vRow), c.result) << c.vRow;
        EXPECT_EQ(columnTexts(*g, 0).join(QLatin1Char(',')), QString::fromLatin1(c.order)) << c.vRow;
        EXPECT_EQ(g->model().RowOrder[size_t(c.result)], 3) << "the new row keeps the next row index";
    }
}

TEST(EditGridModel, AddRowSplitsTabsOverTheColumns) {
    EditGrid g;
    g.AddColumn(QStringLiteral("a"));
    g.AddColumn(QStringLiteral("b"));
    // Three parts meet two columns: the third is dropped and the row keeps exactly two cells. A
    // row with fewer parts, or an empty text, still gets all its cells, with the rest empty.
    g.AddItem(QStringLiteral("x\ty\tz"));
    g.AddItem(QStringLiteral("only"));
    g.AddItem(QString());
    EXPECT_EQ(g.CellText(0, 0), QStringLiteral("x"));
    EXPECT_EQ(g.CellText(0, 1), QStringLiteral("y"));
    EXPECT_EQ(g.CellText(1, 1), QString());
    EXPECT_EQ(g.CellText(2, 0), QString());
    EXPECT_EQ(g.model().RowTable[0].Cells.size(), 2u);
}

TEST(EditGridModel, AddRowOnAGridWithoutColumnsMakesOneFullWidthColumn) {
    auto g = shownGrid(401, 200);
    // Read before the row is added, while the grid has no columns. The new column is that wide
    // plus AddColumn's one twip, 6001 for 400 pixels at 15 twips.
    const int visible = g->VisibleWidth();
    EXPECT_EQ(g->AddItem(QStringLiteral("alone")), 0);
    ASSERT_EQ(g->Cols(), 1);
    EXPECT_EQ(g->ColAlignment(0), 4);
    EXPECT_FLOAT_EQ(g->ColWidth(0), float(visible + 1));
    EXPECT_EQ(g->CellText(0, 0), QStringLiteral("alone"));
}

TEST(EditGridModel, AddColumnPlacementWidthAndFilters) {
    EditGrid g;
    EXPECT_EQ(g.AddColumn(QStringLiteral("0"), 1000), 0);
    EXPECT_EQ(g.AddColumn(QStringLiteral("1")), 1);
    // The answer is display position 1, but the new column's index is 2, as ColumnOrder {0, 2, 1}
    // shows. ColInputFilter goes by the index, so its filter is found under 2.
    EXPECT_EQ(g.AddColumn(QStringLiteral("2"), 500, 4, 1, {}, {}, 4, false, 1), 1);
    EXPECT_EQ(g.model().ColumnOrder, (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(g.AddColumn(QStringLiteral("3"), 500, 4, 2, {}, {}, 4, false, 0), 3) << "Index 0 appends";
    EXPECT_EQ(g.AddColumn(QStringLiteral("4"), 500, 4, 0, {}, {}, 4, false, 9), 4) << "an Index past the end appends";
    EXPECT_FLOAT_EQ(g.ColWidth(0), 1001);
    EXPECT_EQ(g.ColInputFilter(2), QStringLiteral("1234567890.-,"));
    EXPECT_EQ(g.ColInputFilter(3), QStringLiteral("1234567890./-"));
    EXPECT_EQ(g.ColInputFilter(0), QString());
    for (int c = 0; c < 5; ++c) EXPECT_DOUBLE_EQ(g.model().columnTotal(c), 0) << c;
    EXPECT_EQ(g.model().TotalsLineCols.size(), 5u);
}

// The rows already there get a cell for the new column, empty and with the column's alignment of
// 6, so no row is shorter than the column list.
TEST(EditGridModel, AddColumnToAFilledGridExtendsEveryRow) {
    auto g = threeRows();
    g->AddColumn(QStringLiteral("late"), 800, 6);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(g->CellText(r, 1), QString());
        EXPECT_EQ(g->CellAlignment(r, 1), 6);
        EXPECT_EQ(g->CellBackColor(r, 1), g->BackColor());
    }
}

TEST(EditGridModel, EditingACellLeavesEveryOtherCellAsItWas) {
    // Rows as added (exact, short, long, empty), a column added later, then edits that grow,
    // shrink, empty and refill cells; every cell is read back after every step.
    const QString longPaste(10000, QLatin1Char('w'));
    // The steps include traps: a text that differs only in case must still be stored, a tab set
    // through setCellText stays in its cell instead of splitting, and 10000 characters shrink
    // again to "short".
    struct Step { int row; int col; QString text; };
    const Step steps[] = {
        {0, 1, QStringLiteral("a much longer middle")}, {0, 0, QString()}, {0, 2, QStringLiteral("x")},
        {0, 0, QStringLiteral("back")}, {1, 2, QStringLiteral("filled late")}, {1, 1, QStringLiteral("mid")},
        {1, 0, QString()}, {2, 3, QStringLiteral("new column")}, {2, 0, QStringLiteral("tab\tinside")},
        {2, 1, QString()}, {2, 2, QString()}, {2, 1, QStringLiteral("again")}, {3, 2, longPaste},
        {3, 0, QStringLiteral("first")}, {3, 2, QStringLiteral("short")}, {0, 1, QStringLiteral("same")},
        {0, 1, QStringLiteral("SAME")}, {1, 3, QStringLiteral("end")}, {1, 3, QString()},
    };
    EditGrid g;
    for (const char* c : {"a", "b", "c"}) g.AddColumn(QString::fromLatin1(c));
    // The third item has one part more than there are columns. It is dropped on adding and must
    // not turn up when column d is added afterwards.
    const QString items[] = {QStringLiteral("one\ttwo\tthree"), QStringLiteral("lonely"),
                             QStringLiteral("p\tq\tr\tnot a cell"), QString()};
    for (const QString& item : items) g.AddItem(item);
    g.AddColumn(QStringLiteral("d"));
    QList<QStringList> expected = {{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three"), {}},
                                   {QStringLiteral("lonely"), {}, {}, {}},
                                   {QStringLiteral("p"), QStringLiteral("q"), QStringLiteral("r"), {}},
                                   {{}, {}, {}, {}}};
    // Reads all 16 cells, not just the edited one, so an edit that spills into a neighbour is
    // caught at the step that did it.
    auto check = [&](const QString& when) {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) EXPECT_EQ(g.CellText(r, c), expected[r][c]) << when.toStdString() << " cell " << r << "," << c;
    };
    check(QStringLiteral("as added"));
    int n = 0;
    for (const Step& s : steps) {
        g.setCellText(s.row, s.col, s.text);
        expected[s.row][s.col] = s.text;
        check(QStringLiteral("step %1").arg(n++));
    }
}

// Amount goes 10 + 2.5 = 12.5, then 4 + 2.5 = 6.5 after the edit. "3 kg" set as a value in a
// number column is stored as "3", so the total is 7, and removing the row with 4 leaves 3.
TEST(EditGridModel, TotalsFollowAddsEditsAndRemovals) {
    EditGrid g;
    g.AddColumn(QStringLiteral("Amount"), 1000, 6, 1);
    g.AddColumn(QStringLiteral("Note"));
    g.AddItem(QStringLiteral("10\tten"));
    g.AddItem(QStringLiteral("2.5\tsome words"));
    EXPECT_DOUBLE_EQ(g.TotalsCol(0), 12.5);
    EXPECT_DOUBLE_EQ(g.TotalsCol(1), 0);
    g.setCellText(0, 0, QStringLiteral("4"));
    EXPECT_DOUBLE_EQ(g.TotalsCol(0), 6.5);
    g.setCellValue(1, 0, QStringLiteral("3 kg"));
    EXPECT_EQ(g.CellText(1, 0), QStringLiteral("3"));
    EXPECT_DOUBLE_EQ(g.TotalsCol(0), 7);
    g.RemoveItem(0);
    EXPECT_DOUBLE_EQ(g.TotalsCol(0), 3);
    EXPECT_EQ(g.TotalsCol(7), 0.0) << "a column that does not exist totals 0";
    EXPECT_TRUE(g.CellsChanged());
}

TEST(EditGridModel, TotalsFirstAskedForAfterChangesCountTheRowsThereAre) {
    // Each case changes the rows before any total is read: the totals are those of the cells left,
    // and from then on they follow every change.
    struct Case { const char* what; std::function<void(EditGrid&)> change; double amount; double note; };
    // Note is a text column, but its total still counts leading numbers: "5 kg" and "7 days" give
    // 12, while "none" and "later" count 0. Each change runs on a fresh grid with the same four
    // rows.
    const std::vector<Case> cases = {
        {"rows added", [](EditGrid&) {}, 1 + 20 + 300 + 4000, 5 + 7},
        {"a cell replaced", [](EditGrid& g) { g.setCellText(1, 0, QStringLiteral("2.5")); }, 1 + 2.5 + 300 + 4000, 5 + 7},
        {"a row removed", [](EditGrid& g) { g.RemoveItem(2); }, 1 + 20 + 4000, 5},
        {"rows deleted",
         [](EditGrid& g) {
             g.setMultiSelect(1);
             g.setRowSelected(0, true);
             g.setRowSelected(3, true);
             g.DeleteSelected();
         },
         20 + 300, 7},
        {"a row inserted", [](EditGrid& g) { g.AddRow(QStringLiteral("0.5\t1 kg"), 0); }, 0.5 + 1 + 20 + 300 + 4000, 1 + 5 + 7},
    };
    for (const Case& c : cases) {
        EditGrid g;
        g.AddColumn(QStringLiteral("Amount"), 1000, 6, GridType::Number);
        g.AddColumn(QStringLiteral("Note"));
        for (const char* t : {"1\t5 kg", "20\tnone", "300\t7 days", "4000\tlater"}) g.AddItem(QString::fromLatin1(t));
        c.change(g);
        // This is the first time a total is asked for, after the change. The edits further down
        // then run with the totals already worked out, so both ways of getting them are tested.
        EXPECT_DOUBLE_EQ(g.TotalsCol(0), c.amount) << c.what;
        EXPECT_DOUBLE_EQ(g.TotalsCol(1), c.note) << c.what;
        // The first row differs from case to case, so its amount is read before it is overwritten.
        // After "rows deleted" it is 20, and the total goes 320 - 20 - 1 + 10000 = 10299.
        const double replaced = g.CellValue(0, 0).toDouble();
        g.setCellText(0, 0, QStringLiteral("-1"));
        g.AddItem(QStringLiteral("10000\t100 ml"));
        EXPECT_DOUBLE_EQ(g.TotalsCol(0), c.amount - replaced - 1 + 10000) << c.what << ", then changed";
        EXPECT_DOUBLE_EQ(g.TotalsCol(1), c.note + 100) << c.what << ", then changed";
    }
}

TEST(EditGridModel, CheckBoxColumnFollowsTheNumberOfItsText) {
    struct Case { const char* text; bool checked; };
    // Any number but 0 counts as checked. "True" reads as -1 and is checked; "yes" reads as 0 and
    // is not.
    const Case cases[] = {{"1", true}, {"True", true}, {"-2", true}, {"0", false}, {"", false}, {"False", false}, {"yes", false}};
    EditGrid g;
    g.AddColumn(QStringLiteral("Pick"), 480, 5, 3);
    for (const Case& c : cases) g.AddItem(QString::fromLatin1(c.text));
    for (int i = 0; i < int(std::size(cases)); ++i) EXPECT_EQ(g.CellChecked(i, 0), cases[i].checked) << cases[i].text;

    g.setCellChecked(3, 0, true);
    EXPECT_EQ(g.CellText(3, 0), QStringLiteral("True"));
    // The texts added up to 1 - 1 - 2 = -2. Row 3 now holds "True", worth -1, but the total stays
    // at -2 and does not become -3.
    EXPECT_DOUBLE_EQ(g.TotalsCol(0), 1 - 1 - 2) << "checking a cell leaves the column total alone";
    EXPECT_EQ(g.CellValue(3, 0), QVariant(true));
    // An empty text reads as False, whereas "yes" below gives an invalid QVariant, so callers have
    // to tell the two apart.
    EXPECT_EQ(g.CellValue(4, 0), QVariant(false));
    EXPECT_FALSE(g.CellValue(6, 0).isValid()) << "a word that is no Boolean gives an empty value";
}

TEST(EditGridModel, EmptyGridGettersGiveNothingAndSettersDoNothing) {
    EditGrid g;
    g.AddColumn(QStringLiteral("a"));
    EXPECT_EQ(g.RowData(0), 0);
    EXPECT_EQ(g.RowData(5), 0);
    EXPECT_EQ(g.RowTag(0), QString());
    EXPECT_FALSE(g.RowChecked(3));
    EXPECT_FALSE(g.RowVisible(0));
    // A row that does not exist reads as locked and not visible, so code that asks before editing
    // is turned away on an empty grid.
    EXPECT_TRUE(g.RowLocked(0));
    EXPECT_FALSE(g.RowImage(0).isValid());
    EXPECT_EQ(g.CellText(0, 0), QString());
    EXPECT_FALSE(g.CellValue(2, 0).isValid());
    g.setRowData(0, 5);
    g.setCellText(0, 0, QStringLiteral("x"));
    EXPECT_EQ(g.Rows(), 0);
}

TEST(EditGridModel, CellMembersNormaliseTheirRow) {
    EditGrid g;
    g.AddColumn(QStringLiteral("a"));
    for (int i = 0; i < 5; ++i) g.AddItem(QString::number(i));
    // Row 2 is made current so that it can be told from the last row, 4: rows below 0 lead to the
    // first, rows past the end to the second. The same rule holds for setters, so a wrong row
    // number writes to a real row.
    g.RowColSet(2, -1);
    EXPECT_EQ(g.CellText(-1, 0), QStringLiteral("2")) << "-1 is the current row";
    EXPECT_EQ(g.CellText(-5, 0), QStringLiteral("2")) << "any row below 0 is the current row";
    EXPECT_EQ(g.CellText(99, 0), QStringLiteral("4")) << "a row past the end is the last row";
    // Columns are not normalised as rows are: writing to a column past the last does nothing and
    // reading it gives an empty text.
    g.setCellText(0, 5, QStringLiteral("x"));
    EXPECT_EQ(g.CellText(0, 0), QStringLiteral("0")) << "a column past the last is not written";
    EXPECT_EQ(g.CellText(0, 5), QString());
    g.setRowTag(9999, QStringLiteral("last"));
    EXPECT_EQ(g.RowTag(4), QStringLiteral("last"));
    g.setRowData(-5, 77);
    EXPECT_EQ(g.RowData(2), 77);
    g.setRowChecked(9999, true);
    EXPECT_TRUE(g.RowChecked(4));
    EXPECT_FALSE(g.RowChecked(3));
    // Some getters check the index instead of adjusting it: they throw GridIndexError for row 7 or
    // column 3, so callers must pass one that exists.
    EXPECT_THROW(g.CellFontBold(7, 0), GridIndexError) << "a getter without normalising";
    EXPECT_THROW(g.ColWidth(3), GridIndexError);
}

TEST(EditGridModel, RowTagsAndCellTagsStayWithTheirRows) {
    EditGrid g;
    g.AddColumn(QStringLiteral("n"), 1000, 4, GridType::Number);
    g.AddColumn(QStringLiteral("b"));
    for (const char* t : {"3\tc", "1\ta", "2\tb"}) g.AddItem(QString::fromLatin1(t));
    // The picture is recognised by its size of 2 x 2 after the rows have moved.
    QPixmap dot(2, 2);
    dot.fill(Qt::red);
    g.setRowTag(0, QStringLiteral("row c"));
    g.setCellTag(0, 1, QStringLiteral("cell c"));
    g.CellPicture(dot, 0, 1);
    g.setCellTag(2, 0, QStringLiteral("cell b"));
    EXPECT_EQ(g.RowTag(2), QString()) << "a cell tag is no row tag";
    g.setRowTag(2, QStringLiteral("row b"));
    g.setRowTag(1, QString());
    EXPECT_EQ(g.RowTag(1), QString());

    // Sorting on column 0 gives 1, 2, 3, so the row added first ends last. Removing position 0
    // then moves b to 0 and c to 1. Tags and picture have to be found at the new positions, and
    // cells without a tag must not inherit one.
    g.Sort(0, 2);   // smaller first: a, b, c
    ASSERT_EQ(columnTexts(g, 1).join(QLatin1Char(',')), QStringLiteral("a,b,c"));
    g.RemoveItem(0);
    EXPECT_EQ(g.RowTag(0), QStringLiteral("row b"));
    EXPECT_EQ(g.CellTag(0, 0), QStringLiteral("cell b"));
    EXPECT_EQ(g.CellTag(0, 1), QString());
    EXPECT_EQ(g.RowTag(1), QStringLiteral("row c"));
    EXPECT_EQ(g.CellTag(1, 1), QStringLiteral("cell c"));
    EXPECT_EQ(g.CellTag(1, 0), QString());
    ASSERT_TRUE(g.CellPictureGet(1, 1));
    EXPECT_EQ(g.CellPictureGet(1, 1)->size(), QSize(2, 2));
    EXPECT_FALSE(g.CellPictureGet(0, 1));
}

TEST(EditGridModel, EqualFormatsAreSharedAndCounted) {
    EditGrid g;
    g.AddColumn(QStringLiteral("a"));
    g.AddColumn(QStringLiteral("b"));
    g.AddItem(QStringLiteral("1\t2"));
    g.AddItem(QStringLiteral("3\t4"));
    const auto& m = g.model();
    // Formats are remembered by index, since later edits add entries to the table. The four
    // untouched cells share one entry, so its UseCount is 4.
    const int plain = m.RowTable[0].Cells[0].FormatIndex;
    EXPECT_EQ(m.CellFormats[size_t(plain)].UseCount, 4);

    g.setCellBackColor(0, 0, Rgb(255, 0, 0));
    // Two cells given the same colour separately end up on one entry: red is used twice and plain
    // falls from 4 to 2. Each change takes one use from the old entry and adds one to the new, so
    // the counts still add up to the number of cells.
    g.setCellBackColor(1, 1, Rgb(255, 0, 0));
    const int red = m.RowTable[0].Cells[0].FormatIndex;
    EXPECT_EQ(m.RowTable[1].Cells[1].FormatIndex, red);
    EXPECT_EQ(m.CellFormats[size_t(red)].UseCount, 2);
    EXPECT_EQ(m.CellFormats[size_t(plain)].UseCount, 2);

    g.setCellBackColor(0, 0, Rgb(0, 0, 255));
    EXPECT_NE(m.RowTable[0].Cells[0].FormatIndex, red);
    EXPECT_EQ(m.CellFormats[size_t(red)].UseCount, 1);

    // Row 1 holds the last red cell. Its removal brings the count to 0, and the entry can still be
    // read at its index.
    g.RemoveItem(1);
    EXPECT_EQ(m.CellFormats[size_t(red)].UseCount, 0) << "removing a row releases its formats";
}

TEST(EditGridModel, ClearKeepsColumnsAndHoldsPainting) {
    auto g = threeRows();
    g->setRedraw(true);
    g->Clear();
    EXPECT_EQ(g->Rows(), 0);
    EXPECT_EQ(g->Cols(), 1);
    // Clear switches painting off, so setRedraw(true) is needed after refilling the grid. The
    // columns stay until ClearAll, after which numbering starts again at 0.
    EXPECT_FALSE(g->Redraw());
    EXPECT_EQ(g->Row(), -1);
    EXPECT_EQ(g->CheckedCount(), 0);
    EXPECT_FALSE(g->CellsChanged());
    g->ClearAll();
    EXPECT_EQ(g->Cols(), 0);
    EXPECT_EQ(g->AddColumn(QStringLiteral("again")), 0);
}

TEST(EditGridModel, DeleteSelectedUnderMultiSelect) {
    EditGrid g;
    g.DeleteSelected();   // empty grid: nothing to do
    g.AddColumn(QStringLiteral("a"));
    for (const char* t : {"r0", "r1", "r2", "r3"}) g.AddItem(QString::fromLatin1(t));
    g.setMultiSelect(1);
    g.setRowSelected(1, true);
    g.setRowSelected(2, true);
    // Both selected rows go in one call. The positions shift as rows are removed, so r3 remaining
    // shows that the second removal hit r2, and row 0 ends up current.
    g.DeleteSelected();
    EXPECT_EQ(columnTexts(g, 0), (QStringList{QStringLiteral("r0"), QStringLiteral("r3")}));
    EXPECT_EQ(g.Row(), 0);
}

TEST(EditGridModel, RemovingRows) {
    {
        EditGrid g;
        g.AddColumn(QStringLiteral("a"));
        g.AddItem(QStringLiteral("only"));
        QSignalSpy counted(&g, &EditGrid::RowCountChanged);
        g.RemoveItem(0);
        EXPECT_EQ(g.Rows(), 0);
        EXPECT_EQ(counted.count(), 1);
    }
    {
        // Removing the last row in display order moves the current row up by one.
        EditGrid g;
        g.AddColumn(QStringLiteral("a"));
        for (int i = 0; i < 5; ++i) g.AddItem(QString::number(i));
        g.RowColSet(2, -1);
        g.RemoveItem(4);
        // The current row goes from 2 to 1 although row 2 is still there; callers that hold on to
        // a row have to read Row() again after removing one.
        EXPECT_EQ(g.Row(), 1);
    }
    {
        // Single selection: the row moving into the place of a removed selected row is selected.
        EditGrid g;
        g.AddColumn(QStringLiteral("a"));
        for (int i = 0; i < 4; ++i) g.AddItem(QString::number(i));
        g.RowColSet(1, -1);
        QSignalSpy sel(&g, &EditGrid::SelectionChanged);
        g.RemoveItem(1);
        EXPECT_TRUE(g.RowSelected(1));
        EXPECT_EQ(g.CellText(1, 0), QStringLiteral("2"));
        // The place stays selected, only with another row in it, so no SelectionChanged is raised
        // under single selection.
        EXPECT_EQ(sel.count(), 0);
        g.setMultiSelect(1);
        g.setRowSelected(0, true);
        g.RemoveItem(0);
        // The count was still 0 before multiple selection was switched on, so selecting row 0 and
        // removing it raise one signal between them.
        EXPECT_EQ(sel.count(), 1);
    }
    {
        // Totals drop by the removed values whatever the column order.
        EditGrid g;
        g.AddColumn(QStringLiteral("a"), 500, 4, 1);
        g.AddColumn(QStringLiteral("b"), 500, 4, 1, {}, {}, 4, false, 0);
        // Index 1 makes the display order {0, 2, 1}. The totals 11, 22 and 33 must drop by 10, 20
        // and 30; taking the values by display position would subtract 30 from the 22.
        g.AddColumn(QStringLiteral("c"), 500, 4, 1, {}, {}, 4, false, 1);
        g.AddItem(QStringLiteral("1\t2\t3"));
        g.AddItem(QStringLiteral("10\t20\t30"));
        g.RemoveItem(1);
        EXPECT_DOUBLE_EQ(g.TotalsCol(0), 1);
        EXPECT_DOUBLE_EQ(g.TotalsCol(1), 2);
        EXPECT_DOUBLE_EQ(g.TotalsCol(2), 3);
    }
}

TEST(EditGridModel, RemovingTheOnlyRowKeepsTheGridPainting) {
    // Emptying the grid by removing its last row must not freeze it: a row added next is shown.
    auto g = shownGrid();
    g->AddColumn(QStringLiteral("a"));
    g->AddItem(QStringLiteral("x"));
    g->setRedraw(true);
    g->RemoveItem(0);
    EXPECT_TRUE(g->Redraw());
    // No event loop runs between this line and the check, so the new row has to be painted by the
    // time AddItem returns.
    const int before = g->PaintCount();
    g->AddItem(QStringLiteral("y"));
    EXPECT_GT(g->PaintCount(), before);
}

TEST(EditGridModel, RowTablesGrowAndShrinkInCacheSteps) {
    EditGrid g;
    g.AddColumn(QStringLiteral("a"));
    for (int i = 0; i < 25; ++i) g.AddItem(QString::number(i));
    const auto& m = g.model();
    // The tables hold at least one entry more than there are rows, and up to ten spare ones: 26 to
    // 36 for 25 rows. Their size is therefore not the row count; use Rows() for that.
    EXPECT_GE(m.RowTable.size(), 26u);
    EXPECT_LE(m.RowTable.size(), 26u + 10u);
    EXPECT_EQ(m.RowTable.size(), m.RowOrder.size());
    for (int i = 0; i < 20; ++i) g.RemoveItem(0);
    // Five rows are left, so the tables must have shrunk to 16 entries at most. Position 0 was
    // removed twenty times, which leaves "20" first.
    EXPECT_LE(m.RowTable.size(), 5u + 10u + 1u);
    EXPECT_EQ(columnTexts(g, 0).first(), QStringLiteral("20"));
}

TEST(EditGridModel, RValReadsTextLeniently) {
    struct Case { const char* text; double value; };
    // Reading starts at the front: "12 kg" gives 12, but a leading letter gives 0, as in "x12".
    // Slashes and surplus points drop out, so "12/05" is 1205 and "1.2.3" is 123, while a minus
    // sign between digits makes the whole text 0. &H reads as hexadecimal and &O as octal: FF is
    // 255 and 17 is 15. Some literals are split because a hex escape would otherwise take in the
    // digit after it.
    const Case cases[] = {
        {"", 0}, {"   ", 0}, {" 1,234.50 ", 1234.5}, {"$ 12", 12}, {"12 kg", 12}, {"&HFF", 255}, {"&O17", 15},
        {"True", -1}, {"true", -1}, {"False", 0}, {"abc", 0}, {"12/05", 1205}, {"-7.25", -7.25}, {"1E3", 1000},
        {"\xc2\xa3" "5", 5}, {"1234.50", 1234.5}, {"007", 7}, {"-0.25", -0.25}, {"1.2.3", 123}, {"12-34", 0},
        {"-", 0}, {"5.", 5},
        // Words, spaces round the text and letters a number may hold.
        {"\t12\t", 12}, {"\xc2\xa0" "12", 12}, {"12\xc2\xa0", 12}, {" TRUE ", -1}, {"truex", 0}, {"tru", 0},
        {"x12", 0}, {"Zebra 5", 0}, {"e5", 0}, {"E", 0}, {"&h1F", 31}, {"&x", 0}, {"\xc3\x9f" "1", 0}, {"$", 0},
        {".5", 0.5}, {"Patient 12", 0}, {"01-04-2026", 0}, {"2026-04-01", 0}, {"OPD visit", 0},
    };
    // The table holds characters of more than one byte, so the text has to be read as UTF-8; as
    // Latin-1 each would become two characters.
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(EditGrid::rVal(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(EditGridModel, RowMembersOnAnEmptyGrid) {
    // This grid has no columns either, and the members are called without a row, so there is no
    // current row to fall back on. The getters answer their empty values and the last three calls
    // return without doing anything.
    EditGrid g;
    EXPECT_EQ(g.RowData(), 0);
    EXPECT_EQ(g.RowTag(), QString());
    EXPECT_TRUE(g.RowLocked());
    EXPECT_FALSE(g.RowImage().isValid());
    EXPECT_EQ(g.SelectedCount(), 0);
    g.RowUnSelect();
    g.SelectedClearAll();
    g.RemoveItem();
    EXPECT_EQ(g.Rows(), 0);
}
