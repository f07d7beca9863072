// Every window of the program as it opens, read the way a screen reader reads it, through the
// toolkit's accessibility interfaces: every control a desk types into, picks from or presses has a
// name of its own (a caption tied to it, or a name it was given; the title of the panel it sits in is
// no name), no two controls of a window share one, and Tab reaches each of them, in a group of
// options the chosen one only. A grid with rows gives each cell its column's heading, its current
// row a focused cell, and a row's tick. On the real platform, every question answered No.
#include "EveryWindowFixture.h"

#include "ui/EditGrid.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QScrollBar>

#include <iostream>
#include <set>

using namespace vantrel;

namespace {

constexpr int kShards = 4;

QString controlLabel(const QWidget* c) {
    return c->objectName().isEmpty() ? QString::fromLatin1(c->metaObject()->className()) : c->objectName();
}

// The controls of `w` shown, that take the focus or are pressed (a list's own typing part is the list).
QList<QWidget*> readerControls(QWidget* w) {
    QList<QWidget*> out;
    for (QWidget* c : w->findChildren<QWidget*>()) {
        if (!c->isVisible() || c->focusProxy() || qobject_cast<QScrollBar*>(c)) continue;
        if (qobject_cast<QComboBox*>(c->parentWidget()) || qobject_cast<QAbstractSpinBox*>(c->parentWidget())) continue;
        if ((c->focusPolicy() & Qt::TabFocus) || qobject_cast<QAbstractButton*>(c)) out << c;
    }
    return out;
}

// What a reader hears `c` called; empty when only the title of the panel it sits in speaks for it.
QString heardName(QWidget* c) {
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(c);
    if (!i) return {};
    const QString name = i->text(QAccessible::Name).simplified();
    if (qobject_cast<QAbstractButton*>(c) || !c->accessibleName().isEmpty()) return name;
    for (const auto& related : i->relations(QAccessible::Label))
        if (qobject_cast<QLabel*>(related.first->object())) return name;
    return {};
}

// Names as the ear takes them: no access-key mark, no colon after a caption, any letter case.
QString asHeard(QString name) {
    name.remove(QLatin1Char('&'));
    name = name.simplified();
    while (name.endsWith(QLatin1Char(':')) || name.endsWith(QLatin1Char(' '))) name.chop(1);
    return name.toCaseFolded();
}

// Whether `b` is an option of a group whose chosen option is another.
bool unchosenOption(const QAbstractButton* b) {
    if (!b->isCheckable() || b->isChecked()) return false;
    const bool exclusive = b->group() ? b->group()->exclusive() : b->autoExclusive();
    if (!exclusive) return false;
    const QList<QAbstractButton*> group =
        b->group() ? b->group()->buttons() : b->parentWidget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly);
    for (const QAbstractButton* o : group)
        if (o != b && o->isChecked() && (b->group() || o->autoExclusive())) return true;
    return false;
}

class ScreenReaderEveryWindowTest : public EveryWindowFixture, public ::testing::WithParamInterface<int> {
protected:
    // Every control has a name of its own, unique in its window; a list speaks its caption, not its entry.
    void checkNames(QWidget* w) {
        std::map<QString, QStringList> byName;
        for (QWidget* c : readerControls(w)) {
            const QString name = heardName(c);
            EXPECT_FALSE(name.isEmpty()) << controlLabel(c).toStdString() << " has no name of its own";
            if (name.isEmpty()) continue;
            // A button called by a sign or a single letter says nothing of what it does.
            if (qobject_cast<QAbstractButton*>(c))
                EXPECT_GE(std::count_if(name.begin(), name.end(), [](QChar ch) { return ch.isLetter(); }), 2)
                    << controlLabel(c).toStdString() << " is called \"" << name.toStdString() << '"';
            byName[asHeard(name)] << controlLabel(c);
            if (auto* list = qobject_cast<QComboBox*>(c); list && !list->currentText().isEmpty())
                EXPECT_NE(name, list->currentText()) << controlLabel(c).toStdString() << " speaks its entry as its name";
            ++named;
        }
        for (const auto& [name, holders] : byName)
            EXPECT_EQ(holders.size(), 1) << '"' << name.toStdString() << "\" is said of " << holders.join(QLatin1Char(' ')).toStdString();
    }

    // Tab from the focus goes round every control that takes it, and past the options not chosen.
    void checkTab(QWidget* w, const QString& name) {
        QList<QWidget*> stops;
        for (QWidget* c : readerControls(w)) {
            if (!c->isEnabled() || c->focusPolicy() == Qt::NoFocus) continue;
            // The chosen option of a group is a stop, whatever the toolkit left it.
            auto* b = qobject_cast<QAbstractButton*>(c);
            const bool chosen = b && b->isChecked() && (b->group() ? b->group()->exclusive() : b->autoExclusive());
            if ((c->focusPolicy() & Qt::TabFocus) || chosen) stops << c;
        }
        std::set<QWidget*> reached;
        if (QWidget* f = QApplication::focusWidget()) reached.insert(f);
        const auto watch = QObject::connect(qApp, &QApplication::focusChanged, [&reached](QWidget*, QWidget* now) {
            if (now) reached.insert(now);
        });
        for (qsizetype k = 0; k < stops.size() * 2 + 4 && Screens::find(name) == w; ++k) {
            QTest::keyClick(RealWindow::keyWindow(), Qt::Key_Tab);
            QTest::qWait(15);
        }
        QObject::disconnect(watch);
        if (Screens::find(name) != w) return;  // a box's leaving work closed it: nothing more to see
        for (QWidget* c : stops)
            EXPECT_TRUE(reached.count(c)) << "Tab never reaches " << controlLabel(c).toStdString();
        for (QWidget* c : reached)
            if (auto* b = qobject_cast<QAbstractButton*>(c); b && w->isAncestorOf(b))
                EXPECT_FALSE(unchosenOption(b)) << "Tab stops on " << controlLabel(b).toStdString() << ", an option not chosen";
    }

    // A grid with rows: each cell's column heading, the focused cell of the current row, a row's tick.
    void checkGrids(QWidget* w) {
        for (EditGrid* g : w->findChildren<EditGrid*>()) {
            if (!g->isVisible() || g->Rows() == 0) continue;
            QAccessibleTableInterface* table = QAccessible::queryAccessibleInterface(g)->tableInterface();
            ASSERT_NE(table, nullptr);
            for (int c = 0; c < table->columnCount(); ++c) {
                const QList<QAccessibleInterface*> headers = table->cellAt(0, c)->tableCellInterface()->columnHeaderCells();
                ASSERT_EQ(headers.size(), 1) << controlLabel(g).toStdString();
                EXPECT_EQ(headers.first()->text(QAccessible::Name), table->columnDescription(c));
            }
            if (g->Row() >= 0) {
                QAccessibleInterface* current = QAccessible::queryAccessibleInterface(g)->focusChild();
                ASSERT_NE(current, nullptr) << controlLabel(g).toStdString() << " has no focused cell";
                EXPECT_EQ(current->tableCellInterface()->rowIndex(), g->Row());
                EXPECT_TRUE(current->state().focused);
            }
            if (g->RowCheckBoxes())
                for (int r = 0; r < g->Rows(); ++r) {
                    EXPECT_TRUE(table->cellAt(r, 0)->state().checkable) << controlLabel(g).toStdString();
                    EXPECT_EQ(bool(table->cellAt(r, 0)->state().checked), g->RowChecked(r)) << controlLabel(g).toStdString();
                }
            ++grids;
        }
    }

    int named = 0, grids = 0;
};

TEST_P(ScreenReaderEveryWindowTest, EveryControlHasANameOfItsOwnAndTabReachesIt) {
    ASSERT_REAL_PLATFORM();
    const int windows = sweep(GetParam(), kShards, [this](const QString& name, QWidget* w) {
        checkNames(w);
        checkGrids(w);
        checkTab(w, name);
    });
    std::cout << "shard " << GetParam() << ": " << windows << " windows, " << named << " controls named, " << grids << " grids with rows\n";
    EXPECT_GT(named, 100);
}

INSTANTIATE_TEST_SUITE_P(Shards, ScreenReaderEveryWindowTest, ::testing::Range(0, kShards));

} // namespace
