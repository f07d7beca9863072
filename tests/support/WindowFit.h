#pragma once
// Whether a window fits a 1366x768 desk: shown inside the main window's client area, it stays within
// it, keeps every control inside itself, opens its lists with every column in view, and shows the
// whole text of its labels, boxes, buttons, headings and list cells (a 50-character name and
// 12-digit amounts with paise at their longest).

#include "app/MDIForm1.h"
#include "common/ColumnWidths.h"
#include "common/Screens.h"
#include "ui/EditGrid.h"
#include "ui/FaceButton.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStringList>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

// An amount or a number as lists and boxes show it ("1,23,456.78", "-50.00", "1,500.00 Dr.").
inline bool isShownFigure(const QString& text) {
    static const QRegularExpression figure(QStringLiteral("^-?[0-9][0-9,]*(\\.[0-9]+)?( (Dr|Cr)\\.?)?$"));
    return figure.match(text.trimmed()).hasMatch();
}

// Width of the widest piece of `text` split at `separator` (lines, or words where a caption wraps).
inline int widestPiece(const QFontMetrics& fm, QString text, QChar separator) {
    text.remove(QLatin1Char('&'));
    int most = 0;
    for (const QString& piece : text.split(separator)) most = std::max(most, fm.horizontalAdvance(piece));
    return most;
}

// Where a list's columns differ from the widths given in twips (0: hidden), as
// "column: shown px / given px", or the list is not marked to keep them; empty when they agree.
inline QStringList givenWidthFaults(const QTreeView* list, const std::vector<int>& twips) {
    QStringList faults;
    if (!vantrel::keepsDesignedWidths(list)) faults << QStringLiteral("not marked as keeping its designed widths");
    if (list->header()->count() != int(twips.size()))
        faults << QStringLiteral("%1 columns, %2 given").arg(list->header()->count()).arg(twips.size());
    for (int c = 0; c < std::min(list->header()->count(), int(twips.size())); ++c) {
        const int shown = list->isColumnHidden(c) ? 0 : list->columnWidth(c);
        if (shown != twips[size_t(c)] / 15) faults << QStringLiteral("%1: %2 px / %3 px").arg(c).arg(shown).arg(twips[size_t(c)] / 15);
    }
    return faults;
}

// What does not fit in `w`, one text per fault. `desk` is the main window's client area the window
// is shown in (none for a window of its own). List cells are judged by their figures, and by every
// text with `wholeCells`.
inline QStringList windowFitFaults(QWidget* w, QMdiArea* desk, bool wholeCells = false) {
    QStringList faults;
    const auto name = [](const QWidget* c) { return c->objectName().isEmpty() ? QString::fromLatin1(c->metaObject()->className()) : c->objectName(); };
    // A list dropped open is a window of its own above the screen, not a control of it.
    const auto shown = [w](const QWidget* c) {
        for (const QWidget* p = c; p && p != w; p = p->parentWidget())
            if (p->isWindow()) return false;
        return c->isVisibleTo(w) && c->width() > 0;
    };
    QWidget* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget()) ? w->parentWidget() : w;
    if (desk && frame != w && !desk->viewport()->rect().contains(frame->geometry()))
        faults << QStringLiteral("window %1x%2 at %3,%4 outside the client area %5x%6")
                      .arg(frame->width()).arg(frame->height()).arg(frame->x()).arg(frame->y())
                      .arg(desk->viewport()->width()).arg(desk->viewport()->height());

    // Controls inside a scrolled view (cell buttons, a scrolled panel) move with it.
    const auto inScrolledView = [w](const QWidget* c) {
        for (QWidget* p = c->parentWidget(); p && p != w; p = p->parentWidget())
            if (auto* area = qobject_cast<QAbstractScrollArea*>(p->parentWidget()); area && area->viewport() == p) return true;
        return false;
    };
    for (QWidget* c : w->findChildren<QWidget*>()) {
        if (!shown(c) || c->isWindow() || inScrolledView(c)) continue;
        // A plain panel behind controls may run past the edge (a strip's background); what it
        // holds is judged on its own.
        const bool panel = c->metaObject() == &QWidget::staticMetaObject || c->metaObject() == &QFrame::staticMetaObject;
        const QRect r(c->mapTo(w, QPoint(0, 0)), c->size());
        if (!panel && !w->rect().contains(r))
            faults << QStringLiteral("%1 outside the window at %2,%3 %4x%5").arg(name(c)).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        const bool control = qobject_cast<QAbstractButton*>(c) || qobject_cast<QLineEdit*>(c) || qobject_cast<QComboBox*>(c);
        // A box or a button pressed flatter than one line of its text is cut too.
        const bool inner = c->parentWidget() && (qobject_cast<QComboBox*>(c->parentWidget()) || qobject_cast<QAbstractSpinBox*>(c->parentWidget()));
        if (control && !inner && c->height() < c->minimumSizeHint().height())
            faults << QStringLiteral("%1 %2 px high, needs %3").arg(name(c)).arg(c->height()).arg(c->minimumSizeHint().height());
    }

    // Lists and grids open with every column in view; headings and cells show whole. A list that
    // keeps its designed widths scrolls sideways and may cut a long value: its widths are tested
    // with its screen.
    for (QAbstractScrollArea* view : w->findChildren<QAbstractScrollArea*>()) {
        if (!shown(view) || vantrel::keepsDesignedWidths(view)) continue;
        const int wide = vantrel::shownColumnsWidth(view);
        if (wide > view->viewport()->width())
            faults << QStringLiteral("%1: columns %2 px wide in a view of %3").arg(name(view)).arg(wide).arg(view->viewport()->width());
    }
    for (QHeaderView* h : w->findChildren<QHeaderView*>()) {
        if (!shown(h) || h->orientation() != Qt::Horizontal || !h->model() || vantrel::keepsDesignedWidths(h->parentWidget())) continue;
        for (int i = 0; i < h->count(); ++i) {
            if (h->isSectionHidden(i) || h->sectionSize(i) == 0) continue;
            const QString text = h->model()->headerData(i, Qt::Horizontal).toString();
            if (!text.isEmpty() && widestPiece(h->fontMetrics(), text, QLatin1Char('\n')) + 8 > h->sectionSize(i))
                faults << QStringLiteral("%1: heading \"%2\" cut").arg(name(h), text);
        }
    }
    for (QTreeView* list : w->findChildren<QTreeView*>()) {
        if (!shown(list) || !list->model() || vantrel::keepsDesignedWidths(list)) continue;
        const QHeaderView* h = list->header();
        const QAbstractItemModel* m = list->model();
        for (int r = 0; r < std::min(m->rowCount(), 300); ++r)
            for (int c = 0; c < m->columnCount(); ++c) {
                if (h->isSectionHidden(c) || h->sectionSize(c) == 0) continue;
                const QString text = m->index(r, c).data().toString();
                if (!wholeCells && !isShownFigure(text)) continue;
                if (!text.isEmpty() && list->fontMetrics().horizontalAdvance(text) + 10 > h->sectionSize(c))
                    faults << QStringLiteral("%1: \"%2\" cut in column %3").arg(name(list), text).arg(c);
            }
    }
    // A grid's cell shows its whole text unless the cell wraps (rows may be bold: measured bold).
    // A key column kept at width 0 is hidden on purpose.
    for (vantrel::EditGrid* g : w->findChildren<vantrel::EditGrid*>()) {
        if (!shown(g) || vantrel::keepsDesignedWidths(g)) continue;
        QFont bold = g->Font();
        bold.setBold(true);
        const QFontMetrics fm(bold);
        for (int c = 0; c < g->Cols(); ++c) {
            const int px = int(g->ColWidth(c) / 15);
            if (!g->ColVisible(c) || px == 0 || g->ColWordWrap(c)) continue;
            for (int r = 0; r < std::min(g->Rows(), 50); ++r) {
                const QString text = g->CellText(r, c);
                if (!text.isEmpty() && !g->CellWordWrap(r, c) && fm.horizontalAdvance(text) + 6 > px)
                    faults << QStringLiteral("%1: \"%2\" cut in column %3").arg(name(g), text).arg(c);
            }
        }
    }

    for (QLabel* l : w->findChildren<QLabel*>()) {
        if (!shown(l) || l->text().isEmpty() || !l->pixmap().isNull() || Qt::mightBeRichText(l->text())) continue;
        if (l->wordWrap()) {
            if (l->heightForWidth(l->contentsRect().width()) > l->height()) faults << QStringLiteral("%1 cut in height").arg(name(l));
            continue;
        }
        if (widestPiece(l->fontMetrics(), l->text(), QLatin1Char('\n')) > l->contentsRect().width() || l->height() < l->fontMetrics().height())
            faults << QStringLiteral("%1 \"%2\" cut").arg(name(l), l->text());
    }
    // A box shows its whole value; a typed box for long texts (an address) scrolls instead.
    for (QLineEdit* e : w->findChildren<QLineEdit*>()) {
        if (!shown(e) || e->text().isEmpty() || qobject_cast<QAbstractSpinBox*>(e->parentWidget())) continue;
        if (qobject_cast<QComboBox*>(e->parentWidget())) continue;  // measured as the combo's choice
        if (!e->isReadOnly() && e->maxLength() > 60 && !isShownFigure(e->text())) continue;
        if (e->fontMetrics().horizontalAdvance(e->text()) + 8 > e->width()) faults << QStringLiteral("%1 \"%2\" cut").arg(name(e), e->text());
    }
    for (QComboBox* c : w->findChildren<QComboBox*>()) {
        if (!shown(c) || c->currentText().isEmpty()) continue;
        if (c->fontMetrics().horizontalAdvance(c->currentText()) + 28 > c->width()) faults << QStringLiteral("%1 \"%2\" cut").arg(name(c), c->currentText());
    }
    for (QDateEdit* d : w->findChildren<QDateEdit*>())
        if (shown(d) && d->minimumSizeHint().width() > d->width()) faults << QStringLiteral("%1: date cut").arg(name(d));
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
        if (!shown(b)) continue;
        const auto* face = qobject_cast<vantrel::FaceButton*>(b);
        // Face buttons wrap at blanks; other buttons keep one line.
        if (!b->text().isEmpty() && widestPiece(b->fontMetrics(), b->text(), face ? QLatin1Char(' ') : QLatin1Char('\n')) + 4 > b->width())
            faults << QStringLiteral("%1 \"%2\" cut").arg(name(b), b->text());
        if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) continue;
        const auto* tool = qobject_cast<QToolButton*>(b);
        const bool picture = face ? !face->Picture().isNull() : !b->icon().isNull() || (tool && tool->arrowType() != Qt::NoArrow);
        if (b->text().trimmed().isEmpty() && !picture) faults << QStringLiteral("%1: a blank button").arg(name(b));
    }
    return faults;
}

// While it lives, screens open inside the main window, sized as on a 1366x768 desk.
class Desk {
public:
    Desk() {
        vantrel::Screens::setMainArea([](bool create) -> QMdiArea* {
            vantrel::MDIForm1* main = create ? vantrel::MDIForm1::instance() : vantrel::MDIForm1::existing();
            return main ? main->mdiArea() : nullptr;
        });
        main_ = vantrel::MDIForm1::instance();
        main_->resize(1366, 768);
        main_->show();
        QCoreApplication::processEvents();
    }
    ~Desk() {
        vantrel::Screens::setMainArea({});
        main_->hide();
    }
    Desk(const Desk&) = delete;
    Desk& operator=(const Desk&) = delete;
    QMdiArea* area() const { return main_->mdiArea(); }
    // The faults of `w` once shown and laid out; with `wholeCells` every list cell counts, not only figures.
    QStringList faults(QWidget* w, bool wholeCells = false) const {
        QCoreApplication::processEvents();
        return windowFitFaults(w, area(), wholeCells);
    }

private:
    vantrel::MDIForm1* main_;
};

// Opens each screen on the desk, expects no fault, keeps a picture when VANTREL_SHOTS names a
// folder, and closes it again.
using ScreenOpeners = std::vector<std::pair<const char*, std::function<QWidget*()>>>;
inline void expectEachFits(const Desk& desk, const ScreenOpeners& screens, bool wholeCells = false) {
    for (const auto& [name, open] : screens) {
        QWidget* w = open();
        ASSERT_NE(w, nullptr) << name;
        const QStringList faults = desk.faults(w, wholeCells);
        EXPECT_TRUE(faults.isEmpty()) << name << ": " << faults.join(QStringLiteral("; ")).toStdString();
        if (!qEnvironmentVariableIsEmpty("VANTREL_SHOTS"))
            desk.area()->window()->grab().save(qEnvironmentVariable("VANTREL_SHOTS") + QLatin1Char('/') + QLatin1String(name) +
                                               QStringLiteral(".png"));
        vantrel::Screens::close(w);
    }
}

// Opens each screen on the desk and expects its frame in the middle of the client area (to the
// pixel that halving leaves), then closes it again.
inline void expectEachCentred(const Desk& desk, const ScreenOpeners& screens) {
    for (const auto& [name, open] : screens) {
        QWidget* w = open();
        ASSERT_NE(w, nullptr) << name;
        QCoreApplication::processEvents();
        QWidget* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget()) ? w->parentWidget() : w;
        const QSize room = desk.area()->viewport()->size();
        EXPECT_EQ(frame->pos(), QPoint((room.width() - frame->width()) / 2, (room.height() - frame->height()) / 2)) << name;
        vantrel::Screens::close(w);
    }
}
