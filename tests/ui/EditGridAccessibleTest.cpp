/*
 * Checks what a screen reader gets from an EditGrid through Qt's accessibility interfaces: table
 * size, cell texts, headings, focus and tick states. Each test builds a shown grid, asks
 * QAccessible for its interface, then changes the grid and reads the same facts again. Table
 * columns count the shown columns, while grid calls such as RowColSet count hidden ones too, so
 * with the key column hidden the two numbers differ by one. Tests that send keys must first make
 * the grid active.
 */
#include "EditGridTestUtil.h"

#include <QAccessible>
#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::testing_grid;

namespace {

// Gives null both when the grid has no accessible interface and when that interface is no table,
// so a caller can check the result once. The interface belongs to Qt's accessibility cache and is
// not deleted here.
QAccessibleTableInterface* tableOf(EditGrid* g) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(g);
    return iface ? iface->tableInterface() : nullptr;
}

// Three rows of a journal: an internal key and the lines' columns, the key hidden.
std::unique_ptr<EditGrid> journalGrid() {
    auto g = shownGrid(600, 200);
    for (const char* heading : {"ID", "DC", "Account Name", "Debit", "Credit"}) g->AddColumn(QLatin1String(heading), 1200);
    g->setRedraw(false);
    // Four tabs make five cells, so the trailing tab leaves Credit empty. In the second row the
    // two tabs together leave Debit empty instead.
    g->AddItem(QStringLiteral("1\tD\tRavi Traders\t500.00\t"));
    g->AddItem(QStringLiteral("2\tC\tCash\t\t500.00"));
    g->AddItem(QStringLiteral("3\tD\tBank\t20.00\t"));
    g->setRedraw(true);
    // From here table column 0 is DC, which is grid column 1, and table column 3 is Credit, which
    // is grid column 4.
    g->setColVisible(0, false);
    return g;
}

} // namespace

TEST(EditGridAccessible, AReaderSeesTheRowsTheShownColumnsTheirTextsAndTheCurrentCell) {
    auto g = shownGrid(500, 200);
    for (const char* heading : {"ID", "Patient Name", "City", "Amount"}) g->AddColumn(QLatin1String(heading), 1200);
    g->setRedraw(false);
    g->AddItem(QStringLiteral("7\tAsha Rao\tPune\t200.00"));
    g->AddItem(QStringLiteral("9\tOmar Khan\tNashik\t150.50"));
    g->setRedraw(true);
    g->setColVisible(0, false);  // the internal key is not read out

    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(g.get());
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Table);
    QAccessibleTableInterface* table = iface->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 2);
    // Four columns less the hidden key leave three, so table column 0 is Patient Name.
    EXPECT_EQ(table->columnCount(), 3);
    EXPECT_EQ(table->columnDescription(0), QStringLiteral("Patient Name"));
    EXPECT_EQ(table->columnDescription(2), QStringLiteral("Amount"));
    // Two rows of three shown columns: the children are the cells alone, without the headings.
    EXPECT_EQ(iface->childCount(), 6);
    const struct { int row, column; const char* text; } cells[] = {
        {0, 0, "Asha Rao"}, {0, 2, "200.00"}, {1, 1, "Nashik"}, {1, 2, "150.50"}};
    for (const auto& c : cells) {
        QAccessibleInterface* cell = table->cellAt(c.row, c.column);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->role(), QAccessible::Cell);
        EXPECT_EQ(cell->text(QAccessible::Name), QLatin1String(c.text)) << c.row << "," << c.column;
        EXPECT_EQ(cell->tableCellInterface()->rowIndex(), c.row);
        EXPECT_EQ(cell->tableCellInterface()->columnIndex(), c.column);
        // Children run row by row over the shown columns: the cell at row 1, column 2 is child 1 *
        // 3 + 2 = 5, the last of the six.
        EXPECT_EQ(iface->indexOfChild(cell), c.row * 3 + c.column);
        EXPECT_EQ(cell->parent(), iface);
    }
    // Row 2 is one past the last row, and the answer there is null, not an empty cell.
    EXPECT_EQ(table->cellAt(2, 0), nullptr);

    // The current cell is the focused child, and only it has the focused state.
    g->RowColSet(1, 2);
    // Grid column 2 is City, table column 1 while the key is hidden, so the focused text is Nashik
    // and not 150.50.
    QAccessibleInterface* current = iface->focusChild();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->text(QAccessible::Name), QStringLiteral("Nashik"));
    EXPECT_TRUE(current->state().focused);
    EXPECT_FALSE(table->cellAt(0, 1)->state().focused);
    EXPECT_FALSE(table->cellAt(1, 2)->rect().isEmpty());

    // Rows added later are read as they stand.
    g->AddItem(QStringLiteral("11\tKiran\tPune\t90.00"));
    // The table pointer was fetched before the row was added, so its counts must come from the
    // grid at each call and not from a copy.
    EXPECT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->cellAt(2, 0)->text(QAccessible::Name), QStringLiteral("Kiran"));
    g->setColVisible(0, true);
    EXPECT_EQ(table->columnCount(), 4);
    // With the key shown again table column 0 is the ID, so the cell that read Kiran a moment ago
    // now reads 11.
    EXPECT_EQ(tableOf(g.get())->cellAt(2, 0)->text(QAccessible::Name), QStringLiteral("11"));
}

TEST(EditGridAccessible, EveryCellSpeaksWithItsColumnsHeading) {
    auto g = journalGrid();
    QAccessibleTableInterface* table = tableOf(g.get());
    ASSERT_NE(table, nullptr);
    // Indexed by table column, so the list starts at DC: the hidden ID has no entry.
    const char* headings[] = {"DC", "Account Name", "Debit", "Credit"};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column) {
            const QList<QAccessibleInterface*> headers = table->cellAt(row, column)->tableCellInterface()->columnHeaderCells();
            ASSERT_EQ(headers.size(), 1) << row << "," << column;
            EXPECT_EQ(headers.first()->role(), QAccessible::ColumnHeader);
            EXPECT_EQ(headers.first()->text(QAccessible::Name), QLatin1String(headings[column])) << row << "," << column;
            // Comparing pointers works because Qt keeps one interface for each object and hands
            // out the same one at every query.
            EXPECT_EQ(headers.first()->parent(), QAccessible::queryAccessibleInterface(g.get()));
        }
    // A column shown again, or a heading changed, is what the cells say from then on.
    g->setColVisible(0, true);
    EXPECT_EQ(tableOf(g.get())->cellAt(1, 0)->tableCellInterface()->columnHeaderCells().first()->text(QAccessible::Name), QStringLiteral("ID"));
    // All five columns are shown by now, so grid column 4 and table column 4 are the same column,
    // Credit.
    g->setColHeading(4, QStringLiteral("Cr. Amt"));
    EXPECT_EQ(tableOf(g.get())->cellAt(1, 4)->tableCellInterface()->columnHeaderCells().first()->text(QAccessible::Name), QStringLiteral("Cr. Amt"));
}

TEST(EditGridAccessible, InRowModeTheFocusedCellIsTheCurrentRowsFirst) {
    auto g = journalGrid();
    ASSERT_TRUE(activeForKeys(*g));
    g->setRow(0);  // row mode: no current column
    ASSERT_EQ(g->Col(), -1);
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(g.get());
    for (int row : {0, 1, 2, 1}) {
        // The first step sends no key, since row 0 is already current. The others go Down to 1,
        // Down to 2 and Up to 1, so the focus is followed in both directions.
        if (row > 0 || g->Row() != 0) QTest::keyClick(g.get(), row > g->Row() ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_EQ(g->Row(), row);
        QAccessibleInterface* current = table->focusChild();
        ASSERT_NE(current, nullptr) << row;
        EXPECT_EQ(current->tableCellInterface()->rowIndex(), row);
        EXPECT_EQ(current->tableCellInterface()->columnIndex(), 0);
        EXPECT_TRUE(current->state().focused);
        EXPECT_FALSE(table->tableInterface()->cellAt(row, 1)->state().focused);
        // Looks at the first cell of another row: row 1 while row 0 is current, otherwise row 0. A
        // focus left behind on the row just quitted would show here on the first step down.
        EXPECT_FALSE(table->tableInterface()->cellAt(row == 0 ? 1 : 0, 0)->state().focused);
    }
    // With a current column, that column's cell is the focused one.
    g->RowColSet(2, 3);
    // Grid column 3 is Debit, which is table column 2 beside the hidden key.
    EXPECT_EQ(table->focusChild()->tableCellInterface()->columnIndex(), 2);
}

TEST(EditGridAccessible, ARowsTickIsCheckableAndCheckedAsTheGridShowsIt) {
    auto g = journalGrid();
    g->setRowCheckBoxes(true);
    ASSERT_TRUE(activeForKeys(*g));
    // Makes row 2 current with no column chosen, so Space below acts on the tick of that row.
    g->setRow(2);
    QAccessibleTableInterface* table = tableOf(g.get());
    for (int row = 0; row < 3; ++row) {
        EXPECT_TRUE(table->cellAt(row, 0)->state().checkable);
        EXPECT_FALSE(table->cellAt(row, 0)->state().checked);
        EXPECT_FALSE(table->cellAt(row, 1)->state().checkable);  // the tick stands in the first column
    }
    QTest::keyClick(g.get(), Qt::Key_Space);
    ASSERT_TRUE(g->RowChecked(2));
    EXPECT_TRUE(table->cellAt(2, 0)->state().checked);
    EXPECT_FALSE(table->cellAt(1, 0)->state().checked);
    // A second Space takes the tick away again, and the table fetched before both presses has to
    // follow it.
    QTest::keyClick(g.get(), Qt::Key_Space);
    EXPECT_FALSE(table->cellAt(2, 0)->state().checked);
    g->setRowCheckBoxes(false);
    EXPECT_FALSE(table->cellAt(2, 0)->state().checkable);
}

TEST(EditGridAccessible, TheBoxACellIsTypedInSpeaksItsColumnsHeading) {
    auto g = journalGrid();
    ASSERT_TRUE(activeForKeys(*g));
    // Debit, then Credit of the same row, then Debit again: the box the desk types in is one for all.
    for (const auto& [column, heading] : {std::pair{3, "Debit"}, std::pair{4, "Credit"}, std::pair{3, "Debit"}}) {
        // StartEdit takes a display position, not a column index, hence the conversion through
        // ColDisplayPos.
        g->StartEdit(1, g->ColDisplayPos(column));
        QWidget* typing = QApplication::focusWidget();
        ASSERT_NE(typing, nullptr);
        // Makes sure the focus went to a box inside the grid before its name is read and a key is
        // sent to it.
        ASSERT_TRUE(g->isAncestorOf(typing)) << heading;
        EXPECT_EQ(QAccessible::queryAccessibleInterface(typing)->text(QAccessible::Name), QLatin1String(heading));
        // Escape closes the box without a commit, so the next round opens it afresh on another
        // column and a name kept from the last one would be noticed.
        QTest::keyClick(typing, Qt::Key_Escape);
    }
}
