/*
 * Presents an EditGrid to assistive technology as a Qt accessible table whose cells and column
 * headings are small objects without a widget or QObject behind them. Qt asks the factory for a
 * GridTable, which builds cells and headings on demand and remembers their ids, while Qt's
 * accessibility cache owns the objects. Cells store only a position and read text, state and
 * geometry from the grid at each call. Columns are addressed by their position among the shown
 * columns and translated to a column index just before the grid is asked. The install function
 * turns grid signals into accessibility events, and a change of row count makes the table drop
 * what it built.
 */
#include "ui/EditGridAccessible.h"

#include "ui/EditGrid.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

namespace vantrel {

namespace {

class GridTable;

// The focused cell's shown column: the current column, or the row's first in row mode.
int focusedColumn(const EditGrid* grid);

// A part of the grid that is no widget of its own: a heading or a cell of a shown column (its
// position among the shown columns), without children.
class GridPart : public QAccessibleInterface {
public:
    GridPart(EditGrid* grid, int shownColumn) : grid_(grid), column_(shownColumn) {}

    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return grid_ ? grid_->window()->windowHandle() : nullptr; }
    // Qt caches one interface per object, so this gives the GridTable that made the part, and null
    // once the grid is gone.
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(grid_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}

protected:
    // The column index of the shown column.
    int index() const;

    // Guarded because Qt's cache holds the part, not the grid: when the grid is destroyed this
    // turns null and isValid() fails.
    QPointer<EditGrid> grid_;
    // Not a column index: with columns 0, 1, 2 in natural order and column 0 hidden, position 0
    // stands for column 1.
    int column_;
};

// A column's heading, which a reader speaks with every cell of the column.
class HeaderCell : public GridPart {
public:
    using GridPart::GridPart;

    bool isValid() const override { return grid_ && index() >= 0; }
    QString text(QAccessible::Text t) const override {
        return isValid() && t == QAccessible::Name ? grid_->ColHeading(index()) : QString();
    }
    QRect rect() const override {
        if (!isValid()) return {};
        QRect r;
        // ColumnExtent wants a display position, hence the conversion from the column index. Only
        // the horizontal extent of its result is kept.
        grid_->ColumnExtent(grid_->ColDisplayPos(index()), r);
        // The top is set before the height: setTop leaves the bottom edge in place and so alters
        // the height, which setHeight then fixes.
        r.setTop(0);
        r.setHeight(grid_->HeaderHeightPx());
        return QRect(grid_->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::ColumnHeader; }
    QAccessible::State state() const override { return {}; }
};

// One cell: a display row and a shown column.
class AccessibleCell : public GridPart, public QAccessibleTableCellInterface {
public:
    AccessibleCell(EditGrid* grid, int row, int shownColumn) : GridPart(grid, shownColumn), row_(row) {}

    // The row has no lower check here because cellAt, which creates the cells, refuses negative
    // rows. A cell whose row has since been removed reports itself invalid.
    bool isValid() const override { return grid_ && row_ < grid_->Rows() && index() >= 0; }
    QString text(QAccessible::Text t) const override {
        if (!isValid() || (t != QAccessible::Name && t != QAccessible::Value)) return {};
        return grid_->CellText(row_, index());
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) return {};
        const int top = grid_->RowTop(row_);
        // A negative top gives an empty rectangle instead of a screen position.
        if (top < 0) return {};
        QRect r;
        grid_->ColumnExtent(grid_->ColDisplayPos(index()), r);
        r.setTop(top);
        r.setHeight(grid_->model().rowAt(row_).Height);
        return QRect(grid_->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) return s;
        s.focusable = true;
        s.selectable = true;
        // Both sides are positions among the shown columns. A current column that is hidden yields
        // -1, so then no cell of the row counts as focused.
        s.focused = grid_->Row() == row_ && focusedColumn(grid_) == column_;
        s.selected = grid_->RowSelected(row_);
        s.readOnly = true;
        // A row's tick stands in its first shown column, where the grid draws it.
        if (grid_->RowCheckBoxes() && column_ == 0) {
            s.checkable = true;
            s.checked = grid_->RowChecked(row_);
        }
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        // The cast matters: with two base classes the table cell part lies at its own address, and
        // the caller reads the void pointer as exactly that type.
        return t == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
    }

    bool isSelected() const override { return isValid() && grid_->RowSelected(row_); }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return column_; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    int row_;
};

// The grid's shown columns, left to right, as column indexes. A column of no width (a row's key)
// is not shown.
QList<int> shownColumns(const EditGrid* grid) {
    QList<int> out;
    for (int p = 0; p < grid->Cols(); ++p) {
        const int c = grid->model().ColumnOrder[size_t(p)];
        if (grid->ColVisible(c) && grid->model().ColumnTable[size_t(c)].WidthPx > 0) out << c;
    }
    return out;
}

// Gives -1 when the grid is gone or fewer columns are shown than before. The position must not be
// negative, which cellAt and headerAt ensure before they create a part.
int shownColumnAt(const EditGrid* grid, int shownColumn) {
    if (!grid) return -1;
    const QList<int> shown = shownColumns(grid);
    return shownColumn < shown.size() ? shown[shownColumn] : -1;
}

int focusedColumn(const EditGrid* grid) {
    const int shown = int(shownColumns(grid).indexOf(grid->Col()));
    // Three cases: current column 2 shown second gives 1; a current column that is hidden gives
    // -1; no current column (Col() below 0) gives 0, the first shown one.
    return shown >= 0 || grid->Col() >= 0 ? shown : 0;
}

// Worked out afresh at every call, so a part follows columns being hidden, shown or reordered and
// may come to stand for another column.
int GridPart::index() const { return shownColumnAt(grid_, column_); }

// The table itself. Its children are the cells alone, numbered row by row; headings are reached
// only through a cell's columnHeaderCells().
class GridTable : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit GridTable(QWidget* w) : QAccessibleWidget(w, QAccessible::Table) {}
    ~GridTable() override { forgetCells(); }

    // The cast relies on gridFactory, which creates a GridTable only for the EditGrid class name.
    EditGrid* grid() const { return static_cast<EditGrid*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    int childCount() const override { return rowCount() * columnCount(); }
    QAccessibleInterface* child(int i) const override {
        const int cols = columnCount();
        // With 3 shown columns, child 7 is row 2, column 1, as 7 / 3 = 2 and 7 % 3 = 1.
        // indexOfChild reverses this: 2 * 3 + 1 = 7.
        return cols > 0 && i >= 0 && i < childCount() ? cellAt(i / cols, i % cols) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // A heading offers no table cell interface and so gets -1. The const_cast is needed
        // because tableCellInterface() is not a const method.
        if (const QAccessibleTableCellInterface* c = const_cast<QAccessibleInterface*>(child)->tableCellInterface())
            return c->rowIndex() * columnCount() + c->columnIndex();
        return -1;
    }
    QAccessibleInterface* focusChild() const override {
        const int shown = focusedColumn(grid());
        // Null when there is no current row or when the current column is hidden.
        return grid()->Row() >= 0 && shown >= 0 ? cellAt(grid()->Row(), shown) : nullptr;
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        if (row < 0 || column < 0 || row >= rowCount() || column >= columnCount()) return nullptr;
        // The row fills the upper 32 bits and the column the lower, so row 2, column 1 becomes
        // 0x200000001. The range check above keeps negative numbers from spilling across the
        // halves.
        const quint64 key = (quint64(row) << 32) | quint64(column);
        // An id may outlive its object in Qt's cache. The lookup then gives null, and a new cell
        // is made whose id replaces the old one under the same key.
        if (const auto id = cells_.constFind(key); id != cells_.constEnd())
            if (QAccessibleInterface* known = QAccessible::accessibleInterface(*id)) return known;
        auto* cell = new AccessibleCell(grid(), row, column);
        // Registering hands the cell to Qt's cache, so it must be removed through its id, as
        // forgetCells does, and never deleted directly.
        cells_.insert(key, QAccessible::registerAccessibleInterface(cell));
        return cell;
    }
    QAccessibleInterface* headerAt(int column) const {
        if (column < 0 || column >= columnCount()) return nullptr;
        if (const auto id = headers_.constFind(column); id != headers_.constEnd())
            if (QAccessibleInterface* known = QAccessible::accessibleInterface(*id)) return known;
        auto* header = new HeaderCell(grid(), column);
        headers_.insert(column, QAccessible::registerAccessibleInterface(header));
        return header;
    }
    int columnCount() const override { return int(shownColumns(grid()).size()); }
    int rowCount() const override { return grid()->Rows(); }
    QString columnDescription(int column) const override {
        const QList<int> shown = shownColumns(grid());
        return column >= 0 && column < shown.size() ? grid()->ColHeading(shown[column]) : QString();
    }
    QString rowDescription(int row) const override { return row >= 0 && row < rowCount() ? QString::number(row + 1) : QString(); }
    // Selection goes by whole rows, so each selected row counts with all its shown columns.
    int selectedCellCount() const override { return selectedRowCount() * columnCount(); }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> out;
        for (int r : selectedRows())
            for (int c = 0; c < columnCount(); ++c) out << cellAt(r, c);
        return out;
    }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return int(selectedRows().size()); }
    QList<int> selectedColumns() const override { return {}; }
    // Asks the grid about every row, so the cost grows with the row count, also for
    // selectedRowCount() and selectedCells().
    QList<int> selectedRows() const override {
        QList<int> out;
        for (int r = 0; r < rowCount(); ++r)
            if (grid()->RowSelected(r)) out << r;
        return out;
    }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override { return row >= 0 && row < rowCount() && grid()->RowSelected(row); }
    // Selects by making the row current. True means only that the row number was in range.
    bool selectRow(int row) override {
        if (row < 0 || row >= rowCount()) return false;
        grid()->setRow(row);
        return true;
    }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // Qt calls this while it handles a table model change event, such as the one sent on
    // RowCountChanged below.
    void modelChange(QAccessibleTableModelChangeEvent*) override { forgetCells(); }

    // Rows or columns changed: the cells handed out so far no longer stand where they did.
    void forgetCells() {
        for (QAccessible::Id id : std::as_const(cells_)) QAccessible::deleteAccessibleInterface(id);
        cells_.clear();
        for (QAccessible::Id id : std::as_const(headers_)) QAccessible::deleteAccessibleInterface(id);
        headers_.clear();
    }

private:
    // Mutable because the const lookups fill both tables on first use.
    mutable QHash<quint64, QAccessible::Id> cells_;  // by row and shown column
    mutable QHash<int, QAccessible::Id> headers_;    // by shown column
};

QList<QAccessibleInterface*> AccessibleCell::columnHeaderCells() const {
    // parent() returns the general interface, while headerAt belongs to GridTable alone. An
    // invalid cell gets an empty list.
    auto* table = isValid() ? dynamic_cast<GridTable*>(parent()) : nullptr;
    QAccessibleInterface* header = table ? table->headerAt(column_) : nullptr;
    return header ? QList<QAccessibleInterface*>{header} : QList<QAccessibleInterface*>{};
}

QAccessibleInterface* gridFactory(const QString& className, QObject* object) {
    // Null for other classes lets Qt go on to its other factories. The name is compared with its
    // namespace, as Qt's meta-object reports it.
    if (className == QLatin1String("vantrel::EditGrid") && object && object->isWidgetType())
        return new GridTable(static_cast<QWidget*>(object));
    return nullptr;
}

QAccessibleInterface* focusedCell(EditGrid* grid) {
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
    return table ? table->focusChild() : nullptr;
}

void announce(QAccessibleInterface* cell, QAccessible::Event kind) {
    QAccessibleEvent e(cell, kind);
    QAccessible::updateAccessibility(&e);
}

} // namespace

void installEditGridAccessibility(EditGrid* grid) {
    // A local static runs its initialiser once, so the factory is installed a single time however
    // many grids call this.
    static const bool installed = [] {
        QAccessible::installFactory(gridFactory);
        return true;
    }();
    (void)installed;
    // The grid is also the context object of each connection, so the lambdas, which hold a bare
    // pointer, are disconnected when it is destroyed.
    QObject::connect(grid, &EditGrid::RowCountChanged, grid, [grid] {
        if (!QAccessible::isActive()) return;
        QAccessibleTableModelChangeEvent e(grid, QAccessibleTableModelChangeEvent::ModelReset);
        QAccessible::updateAccessibility(&e);
    });
    // The cell the arrows reach (in row mode the row's first) is announced, and the row it selects,
    // and a row ticked or unticked.
    QObject::connect(grid, &EditGrid::RowColChanged, grid, [grid] {
        // Without the focus check, a row change made by the program would pull a reader away from
        // the widget in use.
        if (!QAccessible::isActive() || !grid->hasFocus()) return;
        if (QAccessibleInterface* cell = focusedCell(grid)) announce(cell, QAccessible::Focus);
    });
    // The grid selects the row it moves to before it makes it current: the one row selected is told.
    QObject::connect(grid, &EditGrid::SelectionChanged, grid, [grid] {
        if (!QAccessible::isActive() || !grid->hasFocus()) return;
        QAccessibleTableInterface* table = QAccessible::queryAccessibleInterface(grid)->tableInterface();
        const QList<int> rows = table->selectedRows();
        // An empty or multiple selection is not announced.
        if (rows.size() != 1) return;
        // A hidden current column gives -1, which is raised to 0: the selection is then told
        // through the first shown cell, whereas the focus handler above stays silent.
        if (QAccessibleInterface* cell = table->cellAt(rows.first(), std::max(focusedColumn(grid), 0))) announce(cell, QAccessible::Selection);
    });
    QObject::connect(grid, &EditGrid::RowCheckToggled, grid, [grid](int row) {
        if (!QAccessible::isActive()) return;
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
        // Column 0 is the cell whose state() carries the tick. Keyboard focus is not required
        // here, so ticks set elsewhere are told too.
        QAccessibleInterface* cell = table && table->tableInterface() ? table->tableInterface()->cellAt(row, 0) : nullptr;
        if (!cell) return;
        QAccessible::State changed;
        // Marks which flag changed, not its new value: it is true for unticking as well, and the
        // reader takes the value from the cell's state().
        changed.checked = true;
        QAccessibleStateChangeEvent e(cell, changed);
        QAccessible::updateAccessibility(&e);
    });
}

} // namespace vantrel
