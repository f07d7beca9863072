#pragma once
// A list window's read as a desk meets it: `checkListRead` presses the window's button with the
// workers stalled and checks that the read waits off the window's thread (input held, the earlier
// rows shown, the window standing through Escape and the window system's close), then that the
// list shows `rows`. `listedRows` gives a list's or grid's rows, each row's cells joined by "|".
#include "ScreenDriver.h"
#include "StalledWorkers.h"

#include "common/Screens.h"
#include "ui/EditGrid.h"

#include <QAbstractButton>
#include <QDate>
#include <QDateEdit>
#include <QStringList>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

inline QStringList listedRows(QWidget* w, const char* name) {
    QStringList out;
    if (auto* list = w->findChild<QTreeWidget*>(QLatin1String(name))) {
        for (int r = 0; r < list->topLevelItemCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < list->columnCount(); ++c) cells << list->topLevelItem(r)->text(c);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    // A list over the rows a window read (QTreeWidget brings QTreeView and its model).
    if (auto* view = w->findChild<QTreeView*>(QLatin1String(name))) {
        const QAbstractItemModel* m = view->model();
        for (int r = 0; m && r < m->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < m->columnCount(); ++c) cells << m->index(r, c).data().toString();
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    if (auto* grid = w->findChild<vantrel::EditGrid*>(QLatin1String(name))) {
        for (int r = 0; r < grid->Rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < grid->Cols(); ++c) cells << grid->CellText(r, c);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    return {QStringLiteral("no list ") + QLatin1String(name)};
}

// `meanwhile`: the rows shown while the read waits where the window empties its list first (-1: the
// rows it showed before).
inline void checkListRead(QWidget* w, const char* button, const std::function<QStringList()>& shown, const QStringList& rows,
                          int meanwhile = -1) {
    const qsizetype before = meanwhile >= 0 ? meanwhile : shown().size();
    auto* b = w->findChild<QAbstractButton*>(QLatin1String(button));
    ASSERT_NE(b, nullptr) << button;
    const StalledRead read = readWhileStalled(w, [&] { b->click(); }, [&] { return int(shown().size()); });
    EXPECT_TRUE(read.waited) << "the window's thread went on while the read waited";
    EXPECT_TRUE(read.held) << "input is held while the read runs";
    EXPECT_EQ(read.rowsMeanwhile, before);
    EXPECT_TRUE(read.stood) << "the window stands until its read has ended";
    EXPECT_EQ(shown(), rows);
}

// A period window of the fixtures' month, June 2025.
template <class W>
QWidget* openForJune2025() {
    QWidget* w = vantrel::Screens::get<W>(false);
    w->findChild<QDateEdit*>(QStringLiteral("dtpFromDate"))->setDate(QDate(2025, 6, 1));
    w->findChild<QDateEdit*>(QStringLiteral("dtpToDate"))->setDate(QDate(2025, 6, 30));
    return w;
}

struct ListReadCase {
    const char* label;
    std::function<QWidget*()> open;
    const char* list;
    QStringList rows;
};

// Each window shown and active, its OK pressed as `checkListRead` does, then closed.
inline void checkListReads(const std::vector<ListReadCase>& cases) {
    for (const ListReadCase& c : cases) {
        SCOPED_TRACE(c.label);
        QWidget* w = c.open();
        ScreenDriver s(w);
        ASSERT_TRUE(s.active());
        checkListRead(w, "cmdOK", [&] { return listedRows(w, c.list); }, c.rows);
        vantrel::Screens::close(w);
    }
}
