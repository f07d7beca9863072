// The grid's window hook: the messages of its own window it handles, 32 to a table, and what a
// table that cannot take a message, or does not hold one, reports.
#include "EditGridTestUtil.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QMessageBox>
#include <QSignalSpy>

using namespace vantrel;

namespace {

// The warning boxes the grid showed since the last call, as "title|text"; each is closed.
QStringList takeBoxes(EditGrid& g) {
    QStringList out;
    for (QMessageBox* box : g.findChildren<QMessageBox*>()) {
        if (!box->isVisible()) continue;
        out << box->windowTitle() + QLatin1Char('|') + box->text();
        EXPECT_EQ(box->icon(), QMessageBox::Warning);
        box->close();
    }
    QApplication::processEvents();
    return out;
}

// The mouse comes into the grid and leaves it again.
void passOver(EditGrid& g) {
    QEnterEvent in(QPointF(10, 10), QPointF(10, 10), g.mapToGlobal(QPointF(10, 10)));
    QApplication::sendEvent(&g, &in);
    QEvent out(QEvent::Leave);
    QApplication::sendEvent(&g, &out);
}

const QString kOverflow = QStringLiteral(
    "Error in EditGrid.zAddMsg|Message table overflow. Either increase the value of Const MSG_ENTRIES or use "
    "ALL_MESSAGES instead of specific message values.");

} // namespace

TEST(EditGridHook, ATableKeepsThirtyTwoMessagesAndRefusesAThirtyThird) {
    auto g = testing_grid::shownGrid(300, 200);
    g->AddColumn(QStringLiteral("n"), 1500);
    g->AddItem(QStringLiteral("1"));
    g->setRedraw(true);
    QSignalSpy entered(g.get(), &EditGrid::MouseEnter);
    QSignalSpy left(g.get(), &EditGrid::MouseLeave);
    passOver(*g);
    ASSERT_EQ(entered.count(), 1) << "the grid handles its own window's messages from the start";
    ASSERT_EQ(left.count(), 1);

    g->sc_UnwatchMsg(g.get(), GridMsg::MouseLeave, 2);
    passOver(*g);
    EXPECT_EQ(entered.count(), 2);
    EXPECT_EQ(left.count(), 1) << "leaving is no longer handled";

    // Nine messages were asked for at the start, the leave's place is free again: 24 more fill
    // the table to 32, the first of them taking the free place.
    for (int msg = 1000; msg < 1024; ++msg) g->sc_WatchMsg(g.get(), msg, 2);
    g->sc_WatchMsg(g.get(), 1005, 2);
    EXPECT_EQ(takeBoxes(*g), QStringList()) << "a full table takes a message it holds without a word";
    g->sc_WatchMsg(g.get(), GridMsg::MouseLeave, 2);
    EXPECT_EQ(takeBoxes(*g), QStringList{kOverflow});
    passOver(*g);
    EXPECT_EQ(left.count(), 1) << "the 33rd message was not taken";

    g->sc_UnwatchMsg(g.get(), 1000, 2);
    g->sc_WatchMsg(g.get(), GridMsg::MouseLeave, 2);
    EXPECT_EQ(takeBoxes(*g), QStringList()) << "a freed place takes the message";
    passOver(*g);
    EXPECT_EQ(left.count(), 2);

    // The before table is a table of its own, with room of its own.
    g->sc_WatchMsg(g.get(), 2000, 1);
    EXPECT_EQ(takeBoxes(*g), QStringList());
}

TEST(EditGridHook, MissingMessagesAndWindowsAreReported) {
    auto g = testing_grid::shownGrid(300, 200);
    g->sc_UnwatchMsg(g.get(), GridMsg::MouseLeave, 1);
    EXPECT_EQ(takeBoxes(*g), QStringList{QStringLiteral("Error in EditGrid.zDelMsg|Message &H2A3 not found in table.")});
    QWidget other;
    g->sc_WatchMsg(&other, GridMsg::SetFocus, 2);
    EXPECT_EQ(takeBoxes(*g), QStringList{QStringLiteral("Error in EditGrid.zMap_hWnd|Window handle isn't subclassed.")});

    // Every message, then none: the focus handling follows the table.
    g->sc_WatchMsg(g.get(), -1, 2);
    g->sc_UnwatchMsg(g.get(), -1, 2);
    EXPECT_EQ(takeBoxes(*g), QStringList());
    QSignalSpy entered(g.get(), &EditGrid::MouseEnter);
    passOver(*g);
    EXPECT_EQ(entered.count(), 0);
}

TEST(EditGridHook, HookingTwiceIsRefusedAndUnhookingLeavesTheWindowItsOwnHandling) {
    auto g = testing_grid::shownGrid(300, 200);
    g->AddColumn(QStringLiteral("n"), 1500);
    g->AddItem(QStringLiteral("1"));
    g->setRedraw(true);
    QSignalSpy entered(g.get(), &EditGrid::MouseEnter);

    EXPECT_FALSE(g->sc_Subclass(g.get()));
    EXPECT_EQ(takeBoxes(*g), QStringList{QStringLiteral("Error in EditGrid.sc_Subclass|Window handle is already subclassed.")});
    passOver(*g);
    EXPECT_EQ(entered.count(), 1) << "the first hook stays in force";

    g->sc_UnSubclass(g.get());
    EXPECT_EQ(takeBoxes(*g), QStringList());
    passOver(*g);
    EXPECT_EQ(entered.count(), 1) << "no longer handled by the grid";
    g->setRowVisible(0, false);
    EXPECT_FALSE(g->RowVisible(0)) << "the grid keeps working";
    g->sc_WatchMsg(g.get(), GridMsg::MouseMove, 2);
    EXPECT_EQ(takeBoxes(*g), QStringList{QStringLiteral("Error in EditGrid.zMap_hWnd|Window handle isn't subclassed.")});

    EXPECT_TRUE(g->sc_Subclass(g.get()));
    g->sc_WatchMsg(g.get(), GridMsg::MouseMove, 2);
    g->sc_WatchMsg(g.get(), GridMsg::MouseLeave, 2);
    passOver(*g);
    EXPECT_EQ(entered.count(), 2) << "hooked again";

    g->sc_ReleaseAllWindows();
    g->sc_UnSubclass(g.get());
    EXPECT_EQ(takeBoxes(*g),
              QStringList{QStringLiteral("Error in EditGrid.sc_UnSubclass|Window handle isn't subclassed.")});
}
