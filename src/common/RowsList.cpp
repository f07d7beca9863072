/*
 * Shows rows by asking a callback for each cell's text when a view needs it. RowsModel holds the
 * row count, the callback and a shared pointer that keeps the callback's data alive; data checks
 * the index and then calls it. RowsList's own fill methods hand the rows to the model and then
 * call filled, which settles the current row and tells listeners. Filling through rows() directly
 * skips that last step.
 */
#include "common/RowsList.h"

#include "common/ColumnWidths.h"
#include "common/SharedRoutinesWidgets.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <climits>

namespace vantrel {

RowsModel::RowsModel(const std::vector<RowsColumn>& columns, QObject* parent) : QAbstractTableModel(parent), columns_(columns) {}

void RowsModel::setRows(std::size_t count, Cell cell, std::shared_ptr<const void> keep) {
    // What a borrowed cell reads may have changed already: nothing is read of the old rows while
    // the views hear of the reset.
    count_ = 0;
    beginResetModel();
    // data and text call cell_ without testing it, so an empty function must mean no rows.
    count_ = cell ? count : 0;
    // The old cell is dropped before the keep it may read from, and both new ones are in place
    // before endResetModel, when views start asking for the new rows.
    cell_ = std::move(cell);
    keep_ = std::move(keep);
    endResetModel();
}

void RowsModel::setTexts(std::vector<QStringList> rows) {
    // value gives an empty text where a row has fewer entries than there are columns.
    setRows<QStringList>(std::move(rows), [](const QStringList& row, int column) { return row.value(column); });
}

void RowsModel::clear() { setRows(0, {}); }

void RowsModel::setLook(Look look) {
    look_ = std::move(look);
    if (count_ > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

QString RowsModel::text(std::size_t row, int column) const {
    // Also catches a row of -1 passed through RowsList::text, which becomes a huge number when
    // cast to size_t.
    if (row >= count_ || column < 0 || column >= columnCount()) return {};
    return cell_(row, column);
}

qint64 RowsModel::id(std::size_t row) const {
    if (row >= count_) return 0;
    // Without an id function, a first column that isn't a plain number, such as "A12", gives 0,
    // the same as no row.
    return id_ ? id_(row) : text(row, 0).toLongLong();
}

Qt::Alignment RowsModel::side(int column) const {
    if (column < 0 || column >= columnCount()) return Qt::AlignLeft;
    return columns_[static_cast<std::size_t>(column)].side & Qt::AlignHorizontal_Mask;
}

int RowsModel::rowCount(const QModelIndex& parent) const {
    // Rows have no children: a valid parent must report 0, or the tree view would find the whole
    // list again under each row. The cap keeps a larger count from overflowing int.
    return parent.isValid() ? 0 : static_cast<int>(std::min<std::size_t>(count_, std::size_t(INT_MAX)));
}

int RowsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : static_cast<int>(columns_.size()); }

QVariant RowsModel::data(const QModelIndex& index, int role) const {
    // With count_ at 0 during a reset, this test turns away reads of the old rows before the
    // callback is reached.
    if (!index.isValid() || index.row() < 0 || static_cast<std::size_t>(index.row()) >= count_) return {};
    const auto row = static_cast<std::size_t>(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return cell_(row, index.column());
    case Qt::TextAlignmentRole:
        // Left is the view's own side: only the other sides are said.
        if (const Qt::Alignment s = side(index.column()); s != Qt::AlignLeft) return int(s | Qt::AlignVCenter);
        return {};
    default:
        // The look function isn't asked for display text or alignment; those are answered above.
        return look_ ? look_(row, index.column(), role) : QVariant();
    }
}

QVariant RowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    if (role == Qt::DisplayRole) return columns_[static_cast<std::size_t>(section)].header;
    if (role == Qt::TextAlignmentRole)
        if (const Qt::Alignment s = side(section); s != Qt::AlignLeft) return int(s | Qt::AlignVCenter);
    return {};
}

RowsList::RowsList(const QString& name, const std::vector<RowsColumn>& columns, QWidget* parent, Widths widths)
    : QTreeView(parent), model_(new RowsModel(columns, this)) {
    setObjectName(name);
    setModel(model_);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    // Lets the view take one row's height for all; otherwise it would measure row after row and
    // ask for their cells.
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    std::vector<int> twips;
    for (const RowsColumn& c : columns) twips.push_back(c.twips);
    if (widths == Widths::Designed) {
        setColumnTwips(twips);
    } else {
        header()->setStretchLastSection(false);
        for (int i = 0; i < int(twips.size()); ++i) {
            setColumnHidden(i, twips[size_t(i)] == 0);
            // 15 twips make a pixel at 96 dpi, so 1500 twips give 100 pixels. A negative width
            // neither hides nor sizes its column.
            if (twips[size_t(i)] > 0) setColumnWidth(i, twips[size_t(i)] / 15);
        }
    }
    SetListViewStripes(this, 16777215, kListStripeColour);
    // Must follow setModel, which creates the selection model connected here.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& now) { emit currentRowChanged(now.isValid() ? now.row() : -1); });
}

void RowsList::setRows(std::size_t count, RowsModel::Cell cell, std::shared_ptr<const void> keep) {
    model_->setRows(count, std::move(cell), std::move(keep));
    filled();
}

void RowsList::setTexts(std::vector<QStringList> rows) {
    model_->setTexts(std::move(rows));
    filled();
}

void RowsList::clear() {
    model_->clear();
    filled();
}

// After a reset, going to row 0 is a change, so the selection model's signal reports it. The other
// branch changes nothing and has to emit by hand, with -1 when no row is current.
void RowsList::filled() {
    // A reset drops the current row without a word: say what is current now.
    if (firstCurrent_ && model_->count() > 0) setCurrentRow(0);
    else emit currentRowChanged(currentRow());
}

int RowsList::currentRow() const {
    const QModelIndex at = currentIndex();
    return at.isValid() ? at.row() : -1;
}

qint64 RowsList::currentId() const {
    const int row = currentRow();
    return row < 0 ? 0 : model_->id(static_cast<std::size_t>(row));
}

void RowsList::setCurrentRow(int row) {
    // Any row out of range, such as -1, clears the current row.
    if (row < 0 || row >= count()) {
        setCurrentIndex({});
        return;
    }
    setCurrentIndex(model_->index(row, 0));
}

void RowsList::setOpener(std::function<void(int row)> open, WhenNone none, OpensOn on) {
    open_ = std::move(open);
    none_ = none;
    on_ = on;
}

void RowsList::openCurrent() {
    // Without an opener nothing happens, not even the box saying there is no row.
    if (!open_) return;
    const int row = currentRow();
    if (row >= 0 || none_ == WhenNone::Ask) return open_(row);
    if (none_ == WhenNone::SayNoRow) sayNoRowToOpen();
}

void RowsList::setColumnTwips(const std::vector<int>& twips, int first) { setDesignedWidths(this, twips, first); }

void RowsList::keyPressEvent(QKeyEvent* event) {
    // Accepted even when no row is current, so Enter doesn't travel on to the parent, where a
    // dialog would press its default button. With DoubleClick the key goes to the tree view as
    // usual.
    if (open_ && on_ == OpensOn::EnterAndDoubleClick && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        openCurrent();
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void RowsList::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!open_) return QTreeView::mouseDoubleClickEvent(event);
    // A double-click below the last row hits no index, so the row already current is the one
    // opened.
    if (const QModelIndex hit = indexAt(event->position().toPoint()); hit.isValid()) setCurrentIndex(hit);
    openCurrent();
    event->accept();
}

} // namespace vantrel
