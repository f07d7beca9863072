// Keys at the edges of the grid's state: inserting and deleting rows, paging and selecting, the
// column keys, and the arrows at the edges of an open editor.
#include "EditGridTestUtil.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

using namespace vantrel;

namespace edge_keys_test {

// An active, editable grid of three columns (item, dose, note) holding the given rows.
std::unique_ptr<EditGrid> doseGrid(int height, const QStringList& rows) {
    auto g = testing_grid::shownGrid(500, height);
    g->AddColumn(QStringLiteral("Item"), 1800);
    g->AddColumn(QStringLiteral("Dose"), 1200);
    g->AddColumn(QStringLiteral("Note"), 1200);
    for (const QString& r : rows) g->AddItem(r);
    EXPECT_TRUE(testing_grid::activeForKeys(*g));
    return g;
}

std::unique_ptr<EditGrid> twoColumnGrid() {
    return doseGrid(300, {QStringLiteral("Paracetamol\t1-0-1"), QStringLiteral("Amoxicillin\t1-1-1")});
}

} // namespace edge_keys_test

using edge_keys_test::twoColumnGrid;

// Insert without a current row puts the new row first; with a current row the new row takes that
// place and the former row moves down. Either way the new row is current and selected.
TEST(EditGridEdgeKeys, InsertPutsTheNewRowAtTheCurrentPlaceOrFirst) {
    auto g = twoColumnGrid();
    g->setAllowInsert(true);
    ASSERT_EQ(g->Row(), -1);
    EXPECT_TRUE(g->GridKeyDown(45, 0));
    EXPECT_EQ(g->Rows(), 3);
    EXPECT_EQ(g->CellText(0, 0), QString());
    EXPECT_EQ(g->CellText(1, 0), QStringLiteral("Paracetamol"));
    EXPECT_EQ(g->Row(), 0);
    EXPECT_TRUE(g->RowSelected(0));

    g->RowColSet(2, 0);
    EXPECT_TRUE(g->GridKeyDown(45, 0));
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(g->CellText(3, 0), QStringLiteral("Amoxicillin"));
    EXPECT_TRUE(g->RowSelected(2)) << "the row that takes the current place is selected";
}

// An editor opened by Enter holds its whole text selected, the selection starting at 0: Left
// closes it at once, Right first lets the caret go to the end of the text and closes it from there.
// One opened by F2 keeps the arrows for the caret.
TEST(EditGridEdgeKeys, ArrowsAtTheEdgesOfAnOpenEditor) {
    auto g = twoColumnGrid();
    const auto focused = [] { return QApplication::focusWidget(); };
    g->RowColSet(0, 0);
    QTest::keyClick(focused(), Qt::Key_Return);
    ASSERT_TRUE(g->EditPending());
    ASSERT_EQ(g->EditBox()->selectedText(), QStringLiteral("Paracetamol"));
    QTest::keyClick(focused(), Qt::Key_Right);
    EXPECT_TRUE(g->EditPending()) << "the selection starts at 0, not at the end of the text";
    EXPECT_EQ(g->EditBox()->cursorPosition(), 11);
    EXPECT_FALSE(g->EditBox()->hasSelectedText());
    QTest::keyClick(focused(), Qt::Key_Right);
    EXPECT_FALSE(g->EditPending()) << "from the end of the text Right closes the editor";
    EXPECT_EQ(g->Col(), 0) << "closing the editor does not move the column";

    QTest::keyClick(focused(), Qt::Key_Return);
    ASSERT_TRUE(g->EditPending());
    QTest::keyClick(focused(), Qt::Key_Left);
    EXPECT_FALSE(g->EditPending()) << "Left from a selection that starts at 0 closes the editor";

    // An editor opened by F2 lets the arrows move the caret freely, past either end of the text;
    // once Home or End was pressed in it, the arrows close it from the edges again.
    g->RowColSet(0, 0);
    QTest::keyClick(focused(), Qt::Key_F2);
    ASSERT_TRUE(g->EditPending());
    for (int i = 0; i < 14; ++i) QTest::keyClick(focused(), Qt::Key_Left);
    EXPECT_TRUE(g->EditPending());
    EXPECT_EQ(g->EditBox()->cursorPosition(), 0);
    for (int i = 0; i < 14; ++i) QTest::keyClick(focused(), Qt::Key_Right);
    EXPECT_TRUE(g->EditPending());
    EXPECT_EQ(g->EditBox()->cursorPosition(), 11);
    QTest::keyClick(focused(), Qt::Key_Home);
    QTest::keyClick(focused(), Qt::Key_Left);
    EXPECT_FALSE(g->EditPending()) << "Home is a key the grid acted on: the F2 freedom ends";
}

// Delete with the focus on one cell clears that cell; on a locked or check-box column there is
// nothing to clear and the row stays, though the key is taken.
TEST(EditGridEdgeKeys, DeleteInCellFocusClearsTheCellAndNeverTheRow) {
    auto g = twoColumnGrid();
    g->setAllowDelete(true);
    g->setFocusRectMode(2);
    int deletes = 0;
    QObject::connect(g.get(), &EditGrid::AfterDelete, [&] { ++deletes; });

    g->RowColSet(0, 1);
    EXPECT_TRUE(g->GridKeyDown(46, 0));
    EXPECT_EQ(g->Rows(), 2);
    EXPECT_EQ(g->CellText(0, 1), QString()) << "the dose is cleared";
    EXPECT_EQ(g->CellText(0, 0), QStringLiteral("Paracetamol"));

    g->setColLocked(0, true);
    g->RowColSet(0, 0);
    EXPECT_TRUE(g->GridKeyDown(46, 0)) << "the key is still taken";
    EXPECT_EQ(g->Rows(), 2) << "a locked cell has nothing to clear: the row stays";
    EXPECT_EQ(g->CellText(0, 0), QStringLiteral("Paracetamol"));
    EXPECT_EQ(deletes, 1);
}

namespace edge_keys_test {

// Thirty rows "Row 00" .. "Row 29" in a grid that shows about ten of them.
std::unique_ptr<EditGrid> tallGrid() {
    QStringList rows;
    for (int i = 0; i < 30; ++i) rows << QStringLiteral("Row %1\t%2\tx").arg(i, 2, 10, QLatin1Char('0')).arg(i);
    return doseGrid(260, rows);
}

} // namespace edge_keys_test

// Paging scrolls without moving the current row; Shift+Home and Shift+End select from the current
// row to either end with multi-select on; Ctrl+A selects every row; Home, End and the arrows at the
// edges move among the columns, wrapping round.
TEST(EditGridEdgeKeys, PagingSelectingAndColumnKeys) {
    auto g = edge_keys_test::tallGrid();
    g->setMultiSelect(1);
    g->RowColSet(5, 1);
    const int first = g->RowFirstVisible();
    EXPECT_TRUE(g->GridKeyDown(34, 0));
    EXPECT_EQ(g->Row(), 5) << "Page Down leaves the current row";
    EXPECT_GT(g->RowFirstVisible(), first);
    EXPECT_TRUE(g->GridKeyDown(33, 0));
    EXPECT_EQ(g->Row(), 5);
    EXPECT_EQ(g->RowFirstVisible(), first);

    EXPECT_TRUE(g->GridKeyDown(35, 1));
    EXPECT_EQ(g->Row(), 29);
    EXPECT_EQ(g->SelectedCount(), 25) << "rows 5 to 29";
    EXPECT_TRUE(g->RowSelected(5));
    EXPECT_FALSE(g->RowSelected(4));
    g->RowColSet(3, 1);
    EXPECT_TRUE(g->GridKeyDown(36, 1));
    EXPECT_EQ(g->Row(), 0);
    EXPECT_EQ(g->SelectedCount(), 4) << "rows 0 to 3";
    EXPECT_FALSE(g->RowSelected(4));
    EXPECT_TRUE(g->GridKeyDown(65, 2));
    EXPECT_EQ(g->SelectedCount(), 30);

    const struct {
        int key;
        int fromCol;
        int toCol;
    } columns[] = {{36, 2, 0}, {35, 0, 2}, {39, 2, 0}, {37, 0, 2}, {39, 0, 1}};
    for (const auto& c : columns) {
        g->RowColSet(g->Row(), c.fromCol);
        EXPECT_TRUE(g->GridKeyDown(c.key, 0));
        EXPECT_EQ(g->Col(), c.toCol) << "key " << c.key << " from column " << c.fromCol;
    }
}

// Delete with row focus removes the current row; the row that takes its place is current, and
// after the last row is removed no row is current.
TEST(EditGridEdgeKeys, DeleteWithRowFocusRemovesTheRow) {
    auto g = twoColumnGrid();
    g->setAllowDelete(true);
    g->setFocusRectMode(0);  // editing turned cell focus on
    g->RowColSet(0, 0);
    EXPECT_TRUE(g->GridKeyDown(46, 0));
    ASSERT_EQ(g->Rows(), 1);
    EXPECT_EQ(g->Row(), 0);
    EXPECT_TRUE(g->RowSelected(0));
    EXPECT_EQ(g->CellText(0, 0), QStringLiteral("Amoxicillin"));
    EXPECT_TRUE(g->GridKeyDown(46, 0));
    EXPECT_EQ(g->Rows(), 0);
    EXPECT_EQ(g->Row(), -1);
    EXPECT_TRUE(g->GridKeyDown(46, 0)) << "with no rows the key is taken and nothing happens";
}

