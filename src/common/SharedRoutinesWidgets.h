#pragma once
// Shared helpers for text boxes, named controls and report lists.

#include <QColor>
#include <QList>
#include <QString>

#include <functional>

class QAbstractItemView;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace vantrel {
class EditGrid;
}

namespace vantrel {

// A colour kept as one number: blue * 65536 + green * 256 + red.
QColor colorFromNumber(qint64 number);
inline constexpr qint64 kListStripeColour = 15987693;  // the second stripe of every report list

// Selects the whole text, so typing replaces it.
void SelectAllText(QLineEdit* box);
// Makes the field select its whole text each time it takes the focus, by key or by mouse, so what
// is typed replaces it: a line box, a combo box that takes typed text, a date picker.
void selectAllOnFocus(QWidget* field);

// Controls made with the object name that tests and other screens find them by.
QLabel* namedLabel(QWidget* parent, const QString& name, const QString& text);
QLineEdit* namedBox(QWidget* parent, const QString& name);
// A screen's heading ("lblHeader"): bold, three points above the window's font, centred.
QLabel* headerLabel(QWidget* parent, const QString& text);
QLineEdit* readOnlyBox(QWidget* parent, const QString& name);
// Widens a read-only box so that the whole of its text shows (frame and margins included).
void fitToText(QLineEdit* box);
// A typed date (dd-MM-yyyy) with a calendar to pick from.
QDateEdit* datePicker(QWidget* parent, const QString& name);

// Makes a report list at least as wide as its visible columns (frame and scroll bar included), so a
// window opens with every column in view. Call it once the columns have their widths. A list that
// keeps its designed widths is left as it is.
void showAllColumns(QTreeView* list);

// Makes `window` at least as large as it is with every one of `parts` shown, so that showing one
// later (a panel, a frame, more rows of fields) finds room without pressing the others flat; the
// parts keep the visibility they had.
void reserveRoomFor(QWidget* window, const QList<QWidget*>& parts);

// Makes a grid at least `widthTwips` wide (its columns' widths summed; frame and scroll bar added)
// and fits its columns to its width again whenever it is resized, so that they open at their widths.
void fitGridColumns(EditGrid* grid, int widthTwips);
// The width, in twips, that column `col` needs to show its widest cell whole (measured bold, as a
// row may be bold, with the cell's margin).
int widestCellTwips(const EditGrid* grid, int col);
// Widens each shown column of `grid` to its widest cell (never narrows one); returns the shown
// columns' total width in twips.
int widenColumnsToCells(EditGrid* grid);
// The same for a report list: each shown column at least as wide as its widest cell.
void widenColumnsToCells(QTreeView* list);

// Opens the current row of a report list with `open`. A list without one (empty, or no row chosen)
// says "There is no row to open" under an empty title and opens nothing.
void openCurrentRow(QTreeWidget* list, const std::function<void(QTreeWidgetItem*)>& open);
// The box a list shows when asked to open a row it has not got.
void sayNoRowToOpen();
// A double-click anywhere in the list does openCurrentRow (on a row, that row is the current one);
// with `sayWhenNone` false a list without a current row opens nothing and says nothing.
void openCurrentRowOnDoubleClick(QTreeWidget* list, std::function<void(QTreeWidgetItem*)> open, bool sayWhenNone = true);

// Two-colour stripes behind the rows of a report list; a list of icons or of names alone (a
// QListView) gets no stripes.
// Never fails: a list that cannot take the stripes is left plain.
void SetListViewStripes(QAbstractItemView* list, qint64 firstColour, qint64 secondColour);

} // namespace vantrel
