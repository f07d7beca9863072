#include "EditGridTestUtil.h"

#include <QAccessible>
#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::testing_grid;

namespace {

QAccessibleTableInterface* tableOf(EditGrid* g) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(g);
    return iface ? iface->tableInterface() : nullptr;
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
    EXPECT_EQ(table->columnCount(), 3);
    EXPECT_EQ(table->columnDescription(0), QStringLiteral("Patient Name"));
    EXPECT_EQ(table->columnDescription(2), QStringLiteral("Amount"));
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
        EXPECT_EQ(iface->indexOfChild(cell), c.row * 3 + c.column);
        EXPECT_EQ(cell->parent(), iface);
    }
    EXPECT_EQ(table->cellAt(2, 0), nullptr);

    // The current cell is the focused child, and only it has the focused state.
    g->RowColSet(1, 2);
    QAccessibleInterface* current = iface->focusChild();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->text(QAccessible::Name), QStringLiteral("Nashik"));
    EXPECT_TRUE(current->state().focused);
    EXPECT_FALSE(table->cellAt(0, 1)->state().focused);
    EXPECT_FALSE(table->cellAt(1, 2)->rect().isEmpty());

    // Rows added later are read as they stand.
    g->AddItem(QStringLiteral("11\tKiran\tPune\t90.00"));
    EXPECT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->cellAt(2, 0)->text(QAccessible::Name), QStringLiteral("Kiran"));
    g->setColVisible(0, true);
    EXPECT_EQ(table->columnCount(), 4);
    EXPECT_EQ(tableOf(g.get())->cellAt(2, 0)->text(QAccessible::Name), QStringLiteral("11"));
}
