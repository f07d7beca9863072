#include "common/SharedRoutinesWidgets.h"

#include "common/ColumnWidths.h"
#include "common/Dialogs.h"

#include "ui/EditGrid.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QDateEdit>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStyle>
#include <QTimer>
#include <QMouseEvent>
#include <QTreeView>
#include <QTreeWidget>

namespace vantrel {

QColor colorFromNumber(qint64 number) {
    return QColor(static_cast<int>(number & 0xFF), static_cast<int>((number >> 8) & 0xFF),
                  static_cast<int>((number >> 16) & 0xFF));
}

void SelectAllText(QLineEdit* box) {
    if (box) box->selectAll();
}

namespace {
// The text box a field types into: the box itself, or the inner box of a combo or a date picker.
QLineEdit* typingBox(QObject* field) {
    if (auto* box = qobject_cast<QLineEdit*>(field)) return box;
    if (auto* list = qobject_cast<QComboBox*>(field)) return list->lineEdit();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(field)) return spin->findChild<QLineEdit*>();
    return nullptr;
}

void selectWhole(QObject* field) {
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(field)) spin->selectAll();
    else SelectAllText(typingBox(field));
}

// Selects at once when the field takes the focus, so a key typed straight after the move replaces
// the text. A click that gave the focus places the cursor after that, so the selection is made again
// when the button comes up; a date picker picks its first part itself after the focus arrives, so
// it is selected again once the focus has settled. Neither happens once a key has been typed: what
// was typed stays.
class SelectAllOnFocus : public QObject {
public:
    explicit SelectAllOnFocus(QWidget* field) : QObject(field), field_(field) {
        if (QLineEdit* inner = typingBox(field); inner && inner != field) inner->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::FocusIn: {
            // Coming back from its own dropped list is not a new arrival.
            if (watched != field_ || static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason) break;
            typed_ = false;
            clicked_ = static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason;
            selectWhole(field_);
            if (!clicked_ && qobject_cast<QAbstractSpinBox*>(field_))
                QTimer::singleShot(0, this, [this] {
                    if (!typed_ && field_->hasFocus()) selectWhole(field_);
                });
            break;
        }
        case QEvent::KeyPress:
            typed_ = true;
            clicked_ = false;
            break;
        case QEvent::MouseButtonRelease:
            // A drag that chose part of the text keeps it.
            if (QLineEdit* box = typingBox(field_); clicked_ && box && !box->hasSelectedText()) selectWhole(field_);
            clicked_ = false;
            break;
        default:
            break;
        }
        return false;
    }

private:
    QWidget* field_;
    bool typed_ = false;
    bool clicked_ = false;
};
} // namespace

void selectAllOnFocus(QWidget* field) {
    static const char* const kMarker = "selectAllOnFocus";
    if (!field || field->property(kMarker).toBool()) return;
    field->setProperty(kMarker, true);
    field->installEventFilter(new SelectAllOnFocus(field));
}

void showAllColumns(QTreeView* list) {
    if (keepsDesignedWidths(list)) return;  // such a list scrolls instead
    const int wide = shownColumnsWidth(list);
    const int scrollBar = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    list->setMinimumWidth(wide + 2 * list->frameWidth() + scrollBar + 2);
}

void reserveRoomFor(QWidget* window, const QList<QWidget*>& parts) {
    QList<bool> hidden;
    for (QWidget* p : parts) {
        hidden << p->isHidden();
        p->show();
    }
    window->setMinimumSize(window->minimumSize().expandedTo(window->sizeHint()));
    for (int i = 0; i < parts.size(); ++i) parts[i]->setHidden(hidden[i]);
}

namespace {

class RefitOnResize : public QObject {
public:
    explicit RefitOnResize(EditGrid* grid) : QObject(grid), grid_(grid) { setObjectName(QStringLiteral("refitOnResize")); }
    bool eventFilter(QObject* watched, QEvent* e) override {
        // The viewport's own resize: by then the grid knows its new visible width.
        if (watched == grid_->viewport() && e->type() == QEvent::Resize) grid_->ColForceFit();
        return false;
    }

private:
    EditGrid* grid_;
};

} // namespace

void fitGridColumns(EditGrid* grid, int widthTwips) {
    const int bar = grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
    grid->setMinimumWidth(widthTwips / 15 + 2 * grid->frameWidth() + bar + 2);
    if (!grid->findChild<QObject*>(QStringLiteral("refitOnResize"), Qt::FindDirectChildrenOnly)) grid->viewport()->installEventFilter(new RefitOnResize(grid));
}

int widestCellTwips(const EditGrid* grid, int col) {
    QFont bold = grid->Font();
    bold.setBold(true);
    const QFontMetrics fm(bold);
    // The heading counts as a cell: a column never ends narrower than its caption.
    int widest = fm.horizontalAdvance(grid->ColHeading(col));
    for (int r = 0; r < grid->Rows(); ++r) widest = std::max(widest, fm.horizontalAdvance(grid->CellText(r, col)));
    return (widest + 12) * 15;
}

int widenColumnsToCells(EditGrid* grid) {
    int total = 0;
    for (int c = 0; c < grid->Cols(); ++c) {
        if (!grid->ColVisible(c) || grid->ColWidth(c) < 15) continue;  // a key column kept at width 0
        const int need = std::max(int(grid->ColWidth(c)), widestCellTwips(grid, c));
        if (need > grid->ColWidth(c)) grid->setColWidth(c, float(need));
        total += need;
    }
    return total;
}

void widenColumnsToCells(QTreeView* list) {
    const QAbstractItemModel* m = list->model();
    if (!m) return;
    const QFontMetrics fm = list->fontMetrics();
    const int rows = std::min(m->rowCount(), 1000);  // the first screens of a long list decide
    for (int c = 0; c < m->columnCount(); ++c) {
        if (list->isColumnHidden(c) || list->columnWidth(c) == 0) continue;
        int need = 0;
        for (int r = 0; r < rows; ++r) need = std::max(need, fm.horizontalAdvance(m->index(r, c).data().toString()));
        // The cell's margin as a figure's fit is judged: its text and ten pixels.
        if (need > 0) list->setColumnWidth(c, std::max(list->columnWidth(c), need + 10));
    }
}

void SetListViewStripes(QAbstractItemView* list, qint64 firstColour, qint64 secondColour) {
    if (!list) return;
    // Only a list of rows and columns is striped: one of icons or of names alone stays plain.
    if (qobject_cast<QListView*>(list)) {
        list->setAlternatingRowColors(false);
        list->viewport()->update();
        return;
    }
    QPalette p = list->palette();
    p.setColor(QPalette::Base, colorFromNumber(firstColour));
    p.setColor(QPalette::AlternateBase, colorFromNumber(secondColour));
    list->setPalette(p);
    list->setAlternatingRowColors(true);
    list->viewport()->update();
}

QLabel* namedLabel(QWidget* parent, const QString& name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

QLabel* headerLabel(QWidget* parent, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QStringLiteral("lblHeader"));
    QFont f = l->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    l->setFont(f);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

QLineEdit* namedBox(QWidget* parent, const QString& name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

QLineEdit* readOnlyBox(QWidget* parent, const QString& name) {
    QLineEdit* e = namedBox(parent, name);
    e->setReadOnly(true);
    return e;
}

void fitToText(QLineEdit* box) {
    const int wanted = box->fontMetrics().horizontalAdvance(box->text()) + 16;
    if (box->minimumWidth() < wanted) box->setMinimumWidth(wanted);
}

QDateEdit* datePicker(QWidget* parent, const QString& name) {
    auto* d = new QDateEdit(parent);
    d->setObjectName(name);
    d->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    d->setCalendarPopup(true);
    return d;
}

void openCurrentRow(QTreeWidget* list, const std::function<void(QTreeWidgetItem*)>& open) {
    QTreeWidgetItem* item = list ? list->currentItem() : nullptr;
    if (!item) return sayNoRowToOpen();
    open(item);
}

void sayNoRowToOpen() { showMessageBox(QMessageBox::Information, QString(), QStringLiteral("There is no row to open \r\n")); }

namespace {
class DoubleClickOpens : public QObject {
public:
    DoubleClickOpens(QTreeWidget* list, std::function<void(QTreeWidgetItem*)> open, bool sayWhenNone)
        : QObject(list), list_(list), open_(std::move(open)), sayWhenNone_(sayWhenNone) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::MouseButtonDblClick) return false;
        // A double-click on a row makes it the current one first, as a click does.
        if (QTreeWidgetItem* hit = list_->itemAt(static_cast<QMouseEvent*>(e)->position().toPoint())) list_->setCurrentItem(hit);
        if (sayWhenNone_ || list_->currentItem()) openCurrentRow(list_, open_);
        return true;
    }

private:
    QTreeWidget* list_;
    std::function<void(QTreeWidgetItem*)> open_;
    bool sayWhenNone_;
};
} // namespace

void openCurrentRowOnDoubleClick(QTreeWidget* list, std::function<void(QTreeWidgetItem*)> open, bool sayWhenNone) {
    if (list) list->viewport()->installEventFilter(new DoubleClickOpens(list, std::move(open), sayWhenNone));
}

} // namespace vantrel
