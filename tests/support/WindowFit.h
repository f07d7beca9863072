#pragma once
// Whether a window fits a 1366x768 desk: shown inside the main window's client area, it stays within
// it, keeps every control inside itself, opens its lists with every column in view, and shows the
// whole text of its labels, buttons and grid cells.

#include "app/MDIForm1.h"
#include "common/Screens.h"
#include "ui/EditGrid.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QStringList>
#include <QTextDocument>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

inline QStringList windowFitFaults(QWidget* w, QMdiArea* area) {
    QStringList faults;
    const auto name = [](const QWidget* c) { return c->objectName().isEmpty() ? QString::fromLatin1(c->metaObject()->className()) : c->objectName(); };
    QWidget* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget()) ? w->parentWidget() : w;
    if (area && (frame->width() > area->viewport()->width() || frame->height() > area->viewport()->height()))
        faults << QStringLiteral("window %1x%2 larger than the client area %3x%4")
                      .arg(frame->width()).arg(frame->height()).arg(area->viewport()->width()).arg(area->viewport()->height());
    for (QWidget* c : w->findChildren<QWidget*>()) {
        if (!c->isVisibleTo(w) || c->width() == 0) continue;
        const bool control = qobject_cast<QAbstractButton*>(c) || qobject_cast<QLineEdit*>(c) || qobject_cast<QComboBox*>(c) ||
                             qobject_cast<QAbstractScrollArea*>(c);
        if (!control) continue;
        // Controls inside a scrolled list (cell buttons) move with it.
        if (c->parentWidget() && qobject_cast<QAbstractScrollArea*>(c->parentWidget()->parentWidget())) continue;
        const QRect r(c->mapTo(w, QPoint(0, 0)), c->size());
        if (!w->rect().contains(r)) faults << QStringLiteral("%1 outside the window").arg(name(c));
        // A box or a button pressed flatter than one line of its text is cut too.
        const bool inner = c->parentWidget() && (qobject_cast<QComboBox*>(c->parentWidget()) || qobject_cast<QAbstractSpinBox*>(c->parentWidget()));
        if (!inner && !qobject_cast<QAbstractScrollArea*>(c) && c->height() < c->minimumSizeHint().height())
            faults << QStringLiteral("%1 %2 px high, needs %3").arg(name(c)).arg(c->height()).arg(c->minimumSizeHint().height());
    }
    for (QTreeView* list : w->findChildren<QTreeView*>()) {
        if (!list->isVisibleTo(w)) continue;
        const QHeaderView* h = list->header();
        int wide = 0;
        for (int i = 0; i < h->count(); ++i)
            if (!h->isSectionHidden(i)) wide += h->sectionSize(i);
        if (wide > list->viewport()->width())
            faults << QStringLiteral("%1: columns %2 px wide in a view of %3").arg(name(list)).arg(wide).arg(list->viewport()->width());
        // A figure in a cell shows whole: an amount or a number is never cut short.
        static const QRegularExpression figure(QStringLiteral("^-?[0-9][0-9,]*(\\.[0-9]+)?$"));
        const QAbstractItemModel* m = list->model();
        for (int r = 0; m && r < std::min(m->rowCount(), 50); ++r)
            for (int c = 0; c < m->columnCount(); ++c) {
                if (h->isSectionHidden(c) || h->sectionSize(c) == 0) continue;
                const QString text = m->index(r, c).data().toString();
                if (figure.match(text).hasMatch() && list->fontMetrics().horizontalAdvance(text) + 10 > h->sectionSize(c))
                    faults << QStringLiteral("%1: figure %2 cut in column %3").arg(name(list), text).arg(c);
            }
    }
    // A grid's cell shows its whole text unless the cell wraps (rows may be bold: measured bold).
    // A key column kept at width 0 is hidden on purpose.
    for (vantrel::EditGrid* g : w->findChildren<vantrel::EditGrid*>()) {
        if (!g->isVisibleTo(w)) continue;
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
        if (!l->isVisibleTo(w) || l->text().isEmpty() || l->wordWrap() || Qt::mightBeRichText(l->text())) continue;
        QString text = l->text();
        text.remove(QLatin1Char('&'));
        int need = 0;
        for (const QString& line : text.split(QLatin1Char('\n'))) need = std::max(need, l->fontMetrics().horizontalAdvance(line));
        if (need > l->contentsRect().width() || l->height() < l->fontMetrics().height())
            faults << QStringLiteral("%1 \"%2\" cut").arg(name(l), text);
    }
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(w) || b->text().isEmpty()) continue;
        QString text = b->text();
        text.remove(QLatin1Char('&'));
        int need = 0;
        for (const QString& word : text.split(QLatin1Char(' '))) need = std::max(need, b->fontMetrics().horizontalAdvance(word));
        if (need + 4 > b->width()) faults << QStringLiteral("%1 \"%2\" cut").arg(name(b), text);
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
    // The faults of `w` once shown and laid out.
    QStringList faults(QWidget* w) const {
        QCoreApplication::processEvents();
        return windowFitFaults(w, area());
    }

private:
    vantrel::MDIForm1* main_;
};

// Opens each screen on the desk, expects no fault, keeps a picture when VANTREL_SHOTS names a
// folder, and closes it again.
using ScreenOpeners = std::vector<std::pair<const char*, std::function<QWidget*()>>>;
inline void expectEachFits(const Desk& desk, const ScreenOpeners& screens) {
    for (const auto& [name, open] : screens) {
        QWidget* w = open();
        ASSERT_NE(w, nullptr) << name;
        const QStringList faults = desk.faults(w);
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
