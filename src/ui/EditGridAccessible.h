#pragma once
// The grid as an accessible table, so a screen reader or UI automation reads any list the grid
// draws: its rows, its shown columns in the order they show (headings as column descriptions), each
// cell's text, and the current cell (the focused child, and the cell whose state is focused).
//
//   QAccessibleInterface* list = QAccessible::queryAccessibleInterface(grid);
//   list->tableInterface()->cellAt(0, 1)->text(QAccessible::Name);

namespace vantrel {

class EditGrid;

// Makes the grid's accessible table known to Qt (once) and reports the grid's changes of rows and of
// the current cell while a reader listens. The grid calls it as it is made.
void installEditGridAccessibility(EditGrid* grid);

} // namespace vantrel
