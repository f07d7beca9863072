#pragma once
// Whether a window fits a 1366x768 desk: shown inside the main window's client area, it stays within
// it, keeps every control inside itself, opens its lists with every column in view, and shows the
// whole text of its labels and buttons.

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStringList>
#include <QTextDocument>
#include <QTreeView>

#include <algorithm>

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
    }
    for (QTreeView* list : w->findChildren<QTreeView*>()) {
        if (!list->isVisibleTo(w)) continue;
        const QHeaderView* h = list->header();
        int wide = 0;
        for (int i = 0; i < h->count(); ++i)
            if (!h->isSectionHidden(i)) wide += h->sectionSize(i);
        if (wide > list->viewport()->width())
            faults << QStringLiteral("%1: columns %2 px wide in a view of %3").arg(name(list)).arg(wide).arg(list->viewport()->width());
    }
    for (QLabel* l : w->findChildren<QLabel*>()) {
        if (!l->isVisibleTo(w) || l->text().isEmpty() || l->wordWrap() || Qt::mightBeRichText(l->text())) continue;
        QString text = l->text();
        text.remove(QLatin1Char('&'));
        int need = 0;
        for (const QString& line : text.split(QLatin1Char('\n'))) need = std::max(need, l->fontMetrics().horizontalAdvance(line));
        if (need > l->contentsRect().width()) faults << QStringLiteral("%1 \"%2\" cut").arg(name(l), text);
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
