#pragma once
// A list window's read that fails after a good one (its tables out of reach): the window keeps the
// good read whole — every box, label and list it shows, and what its print stages — and says that
// the read failed. `expectFailedReadKeepsTheLastRead` reads once, moves what the next read asks for
// (the period, a choice), takes the tables away, presses again and puts them back.
#include "DialogScript.h"
#include "ListReads.h"
#include "ScreenDriver.h"

#include "common/Globals.h"
#include "common/Screens.h"
#include "platform/Database.h"
#include "printing/frmPrint1.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>

struct FailedReadCase {
    const char* label;
    std::function<QWidget*()> open;      // the window, ready for the good read
    const char* button;                  // the button that reads
    std::function<void(QWidget*)> move;  // what the failing read asks instead: the period, a choice
    const char* print = nullptr;         // the button whose staged rows come from the read, where there is one
    QStringList away = {QStringLiteral("Ledger"), QStringLiteral("Voucher"), QStringLiteral("Inventory")};
    std::function<void(QWidget*)> read = {};  // what the desk does on the rows read before printing them (a tick)
};

// Every text the window shows that a read may set, by name: its boxes, labels and lists (not the
// date pickers' own boxes, which are what the next read asks).
inline QStringList shownTexts(QWidget* w) {
    QStringList out;
    // Only the window's own: a wait's dialog is a window of its own.
    const auto own = [w](QWidget* c) { return c->window() == w->window(); };
    for (QLineEdit* e : w->findChildren<QLineEdit*>())
        if (own(e) && !qobject_cast<QAbstractSpinBox*>(e->parentWidget()) && !qobject_cast<QComboBox*>(e->parentWidget()))
            out << e->objectName() + QLatin1Char('=') + e->text();
    for (QLabel* l : w->findChildren<QLabel*>())
        if (own(l)) out << l->objectName() + QLatin1Char('=') + l->text();
    for (QWidget* list : w->findChildren<QWidget*>()) {
        if (!own(list) || list->objectName().isEmpty() || !(qobject_cast<QTreeView*>(list) || list->inherits("vantrel::EditGrid"))) continue;
        for (const QString& row : listedRows(w, list->objectName().toLatin1().constData())) out << list->objectName() + QLatin1Char(':') + row;
    }
    return out;
}

// What the window's print stages: the rows of the staging table, every column.
inline QStringList stagedByPrint(QWidget* w, const char* button) {
    vantrel::RegisterDb.exec(QStringLiteral("DELETE FROM Printing"));
    w->findChild<QAbstractButton*>(QLatin1String(button))->click();
    vantrel::Screens::close(vantrel::Screens::find<vantrel::frmPrint1>());
    QStringList out;
    // A print's header, staged once for all its lines, first.
    const bool header = vantrel::RegisterDb.scalar(QStringLiteral("SELECT 1 FROM sqlite_temp_master WHERE name = 'PrintingHeader'")).isValid();
    for (const QString& table : header ? QStringList{QStringLiteral("temp.PrintingHeader"), QStringLiteral("Printing")} : QStringList{QStringLiteral("Printing")}) {
        vantrel::Recordset rs = vantrel::RegisterDb.query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table));
        while (rs.next()) {
            QStringList cells;
            for (int i = 0; i < rs.columnCount(); ++i) cells << rs.value(i).toString();
            out << cells.join(QLatin1Char('|'));
        }
    }
    return out;
}

// The lines of `after` that differ from `before`, for a message that names what moved.
inline QString movedTexts(const QStringList& before, const QStringList& after) {
    QStringList out;
    for (qsizetype i = 0; i < std::max(before.size(), after.size()); ++i)
        if (before.value(i) != after.value(i)) out << before.value(i) + QStringLiteral(" -> ") + after.value(i);
    return out.join(QLatin1Char('\n'));
}

inline void expectFailedReadKeepsTheLastRead(vantrel::Database& db, const FailedReadCase& c) {
    SCOPED_TRACE(c.label);
    DialogScript boxes;
    QWidget* w = c.open();
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    auto* button = w->findChild<QAbstractButton*>(QLatin1String(c.button));
    ASSERT_NE(button, nullptr) << c.button;
    button->click();
    ASSERT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
    if (c.read) c.read(w);
    const QStringList printed = c.print ? stagedByPrint(w, c.print) : QStringList();
    ASSERT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(QLatin1Char('|')).toStdString();

    c.move(w);
    const QStringList shown = shownTexts(w);
    for (const QString& t : c.away) db.exec(QStringLiteral("ALTER TABLE \"%1\" RENAME TO \"%1Away\"").arg(t));
    button->click();
    for (const QString& t : c.away) db.exec(QStringLiteral("ALTER TABLE \"%1Away\" RENAME TO \"%1\"").arg(t));
    EXPECT_EQ(boxes.shown.size(), 1) << "the failed read says so: " << boxes.texts().join(QLatin1Char('|')).toStdString();
    const QStringList after = shownTexts(w);
    EXPECT_EQ(after, shown) << movedTexts(shown, after).toStdString();
    if (c.print) EXPECT_EQ(stagedByPrint(w, c.print), printed);
    vantrel::Screens::close(w);
}
