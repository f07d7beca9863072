#pragma once
// How wide a list or grid must be to show all of its columns.

#include <vector>

class QAbstractScrollArea;
class QMdiSubWindow;
class QTreeView;
class QWidget;

namespace vantrel {

// Pixels the shown columns of a tree list or an edit grid take; 0 for any other view.
int shownColumnsWidth(const QAbstractScrollArea* view);

// Marks a list or grid whose columns take the widths designed for them: it keeps them, nothing
// widens its window for it, and it scrolls sideways when they run past its view.
void keepDesignedWidths(QAbstractScrollArea* view);
bool keepsDesignedWidths(const QWidget* view);
// Gives a list the widths designed for it, in twips from column `first` on (0 hides a column), the
// last column included, and marks it so.
void setDesignedWidths(QTreeView* list, const std::vector<int>& twips, int first = 0);

// A list opens showing every column it has: a list or grid whose columns are wider than its view
// takes the width they need and its window widens with it, as far as the desk allows; beyond that
// the list scrolls sideways. A list that keeps its designed widths is passed over.
void widenForListColumns(QMdiSubWindow* sub, const QWidget* desk);
// The same for the child window that holds `screen`, after a long value has widened its lists.
void widenForListColumns(QWidget* screen);
// After a list is loaded: each shown column as wide as its widest cell, and the list's child window
// wider for them as far as the desk allows (a screen not yet in the main window widens on arrival).
void widenToCells(QTreeView* list);

} // namespace vantrel
