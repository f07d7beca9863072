#pragma once
// A long report list that holds what it shows once: the screen keeps the rows it read (its own
// structs) and the list asks for a cell's text only when it paints or exports it. No per-line
// string list, no per-line item.

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <QTreeView>

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace vantrel {

struct RowsColumn {
    QString header;
    int twips = 0;  // 0 hides the column
    Qt::Alignment side = Qt::AlignLeft;  // Qt::AlignRight for amounts, Qt::AlignHCenter for short codes
};

class RowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // A cell's text from the row's index and the column.
    using Cell = std::function<QString(std::size_t row, int column)>;
    // Anything else a cell shows (Qt::FontRole for a bold line, Qt::ForegroundRole, Qt::BackgroundRole);
    // an invalid value leaves the view's own.
    using Look = std::function<QVariant(std::size_t row, int column, int role)>;
    using Id = std::function<qint64(std::size_t row)>;

    explicit RowsModel(const std::vector<RowsColumn>& columns, QObject* parent = nullptr);

    // `count` rows whose cells `cell` writes. `keep` holds what `cell` reads for as long as these
    // rows are shown: pass it. A cell that reads its window's own members is read after they are
    // gone, while the window closes; without `keep` the caller must clear the list before then and
    // before what the cell reads changes.
    void setRows(std::size_t count, Cell cell, std::shared_ptr<const void> keep = {});
    // Rows the list owns: one copy of each row, its texts written as they are shown.
    template <class Row>
    void setRows(std::vector<Row> rows, std::function<QString(const Row& row, int column)> cell) {
        auto held = std::make_shared<const std::vector<Row>>(std::move(rows));
        const std::vector<Row>* at = held.get();
        setRows(at->size(), [at, cell = std::move(cell)](std::size_t r, int c) { return cell((*at)[r], c); }, std::move(held));
    }
    // Rows already as texts (a short list, or one read as texts): held once, as given.
    void setTexts(std::vector<QStringList> rows);
    void clear();

    // A row's id (the voucher it opens); by default the first column's text as a number.
    void setId(Id id) { id_ = std::move(id); }
    void setLook(Look look);

    std::size_t count() const { return count_; }
    QString text(std::size_t row, int column) const;
    qint64 id(std::size_t row) const;
    Qt::Alignment side(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<RowsColumn> columns_;
    std::size_t count_ = 0;
    Cell cell_;
    std::shared_ptr<const void> keep_;
    Look look_;
    Id id_;
};

// The list a screen shows its rows in: a striped QTreeView over a RowsModel, with the designed
// column widths, the current row, and opening the current row on Enter and on a double-click.
class RowsList : public QTreeView {
    Q_OBJECT
public:
    // What opening does when no row is current.
    enum class WhenNone {
        SayNoRow,  // the shared "There is no row to open" box
        Nothing,
        Ask,  // the opener is called with row -1 and says what it will
    };
    // What opens: Enter and Return with a double-click, or a double-click alone.
    enum class OpensOn { EnterAndDoubleClick, DoubleClick };

    // Designed: each column keeps its width (0 hides it) and the list scrolls sideways past its view.
    // Free: the widths are where the columns start (0 still hides one); a fitter or the cells may
    // change them and the window may widen for them.
    enum class Widths { Designed, Free };

    RowsList(const QString& name, const std::vector<RowsColumn>& columns, QWidget* parent, Widths widths = Widths::Designed);

    RowsModel* rows() const { return model_; }
    // As RowsModel::setRows / setTexts; the first row becomes the current one when
    // setFirstRowCurrent(true), else none is current after a fill.
    void setRows(std::size_t count, RowsModel::Cell cell, std::shared_ptr<const void> keep = {});
    template <class Row>
    void setRows(std::vector<Row> rows, std::function<QString(const Row& row, int column)> cell) {
        model_->setRows(std::move(rows), std::move(cell));
        filled();
    }
    // The rows `rows` of a read the window also keeps (its totals and print read the same): `held` owns
    // `rows` and the list keeps it while it shows them; `cell(row, column)` writes a cell as it is shown.
    template <class Rows, class CellOf>
    void setRowsOf(std::shared_ptr<const void> held, const Rows& rows, CellOf cell) {
        const Rows* at = &rows;
        setRows(at->size(), [at, cell = std::move(cell)](std::size_t r, int c) { return cell((*at)[r], c); }, std::move(held));
    }
    void setTexts(std::vector<QStringList> rows);
    void clear();
    void setFirstRowCurrent(bool first) { firstCurrent_ = first; }

    int count() const { return static_cast<int>(model_->count()); }
    QString text(int row, int column) const { return model_->text(static_cast<std::size_t>(row), column); }
    // The current row, -1 when none; its id, 0 when none.
    int currentRow() const;
    qint64 currentId() const;
    void setCurrentRow(int row);

    // Enter, Return and a double-click open the current row (a double-click on a row makes it the
    // current one first).
    void setOpener(std::function<void(int row)> open, WhenNone none = WhenNone::SayNoRow,
                   OpensOn on = OpensOn::EnterAndDoubleClick);
    void openCurrent();

    // The widths in twips from column `first` on (0 hides a column); the list keeps them.
    void setColumnTwips(const std::vector<int>& twips, int first = 0);

signals:
    void currentRowChanged(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void filled();

    RowsModel* model_;
    std::function<void(int row)> open_;
    WhenNone none_ = WhenNone::SayNoRow;
    OpensOn on_ = OpensOn::EnterAndDoubleClick;
    bool firstCurrent_ = false;
};

} // namespace vantrel
