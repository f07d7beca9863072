#pragma once
// The grid as an accessible table, so a screen reader or UI automation reads any list the grid
// draws: its rows, its shown columns in the order they show (a column of no width is not shown),
// each cell's text with its column's heading as its header cell, the current cell (the focused
// child, and the cell whose state is focused; in row mode the current row's first cell), and a row's
// tick as its first cell's checked state.
//
//   QAccessible::queryAccessibleInterface(grid)->tableInterface()->cellAt(0, 1)->text(QAccessible::Name);
//   cell->tableCellInterface()->columnHeaderCells().first()->text(QAccessible::Name);   // "Debit"

namespace vantrel {

class EditGrid;

// Makes the grid's accessible table known to Qt (once) and reports, while a reader listens, the
// grid's changes of rows, the cell the keys move to and the row they select, and a row ticked or
// unticked. The grid calls it as it is made.
void installEditGridAccessibility(EditGrid* grid);

} // namespace vantrel
