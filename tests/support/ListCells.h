#pragma once
// Reads a report list the same way whether it holds items or a model over the rows a screen read.
#include <QAbstractItemModel>
#include <QTreeView>

inline int listRows(const QTreeView* list) { return list->model()->rowCount(); }
inline QString listCell(const QTreeView* list, int row, int column) { return list->model()->index(row, column).data().toString(); }
// Makes `row` the current one (-1: none).
inline void setListRow(QTreeView* list, int row) { list->setCurrentIndex(row < 0 ? QModelIndex() : list->model()->index(row, 0)); }
// The row's place on the view across its shown columns, as an item's rectangle is.
inline QRect listRowRect(const QTreeView* list, int row) {
    QRect r;
    for (int c = 0; c < list->model()->columnCount(); ++c)
        if (!list->isColumnHidden(c)) r = r.united(list->visualRect(list->model()->index(row, c)));
    return r;
}
