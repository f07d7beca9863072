// The grid's window hook: the messages of its own window it handles, 32 to a table, and what a
// table that cannot take a message, or does not hold one, reports.
#include "EditGridTestUtil.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QWheelEvent>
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
    // Letting go of a window never hooked, while the grid's own window is.
    g->sc_UnSubclass(&other);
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

namespace {

// A handler of its own: notes every call as "B" or "A", the message, the user value it was given and,
// after, the window's result; counts the user value up; handles the messages it is told to before.
class Recorder : public WindowMessageHandler {
public:
    QStringList calls;
    QList<int> handleBefore;
    void OnWindowMessage(bool bBefore, bool& bHandled, qintptr& lReturn, QObject*, int uMsg, QEvent*, qintptr& userValue) override {
        calls << QStringLiteral("%1 %2 u%3").arg(bBefore ? "B" : "A").arg(uMsg).arg(userValue) +
                     (bBefore ? QString() : QStringLiteral(" r%1").arg(lReturn));
        ++userValue;
        if (bBefore && handleBefore.contains(uMsg)) {
            bHandled = true;
            lReturn = 99;
        }
    }
};

// A window that notes the keys it handled itself, and may end its grid's hook while handling one.
class KeyWindow : public QWidget {
public:
    QStringList handled;
    EditGrid* unhookOnKey = nullptr;

protected:
    bool event(QEvent* e) override {
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) return QWidget::event(e);
        handled << QStringLiteral("%1 %2").arg(e->type() == QEvent::KeyPress ? "down" : "up").arg(static_cast<QKeyEvent*>(e)->key());
        if (unhookOnKey && e->type() == QEvent::KeyPress) unhookOnKey->sc_UnSubclass(this);
        return true;
    }
};

void key(QWidget& w, QEvent::Type type, int k) {
    QKeyEvent e(type, k, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

} // namespace

// Another window's watched messages reach the grid's own handler as its own window's do: the mouse
// coming into that window and leaving it, and its wheel, which scrolls the grid.
TEST(EditGridHook, AnotherWindowsWatchedMessagesReachTheGridsHandler) {
    auto g = testing_grid::shownGrid(300, 150);
    g->AddColumn(QStringLiteral("n"), 1500);
    for (int i = 0; i < 40; ++i) g->AddItem(QString::number(i));
    g->setRedraw(true);
    g->setSBValue(1, 10);
    QWidget other;
    other.resize(100, 100);
    other.show();
    QSignalSpy entered(g.get(), &EditGrid::MouseEnter);
    QSignalSpy left(g.get(), &EditGrid::MouseLeave);
    QSignalSpy scrolled(g.get(), &EditGrid::Scroll);

    ASSERT_TRUE(g->sc_Subclass(&other));
    for (int msg : {GridMsg::MouseMove, GridMsg::MouseLeave, GridMsg::MouseWheel}) g->sc_WatchMsg(&other, msg, 2);
    EXPECT_EQ(takeBoxes(*g), QStringList());
    QEnterEvent in(QPointF(5, 5), QPointF(5, 5), other.mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(&other, &in);
    EXPECT_EQ(entered.count(), 1);
    QEvent out(QEvent::Leave);
    QApplication::sendEvent(&other, &out);
    EXPECT_EQ(left.count(), 1);
    QWheelEvent forward(QPointF(20, 20), other.mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, 120), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&other, &forward);
    EXPECT_EQ(g->SBValue(1), 7);
    EXPECT_EQ(scrolled.count(), 1);

    g->sc_UnwatchMsg(&other, GridMsg::MouseWheel, 2);
    QApplication::sendEvent(&other, &forward);
    EXPECT_EQ(g->SBValue(1), 7) << "a message no longer watched";
    g->sc_UnSubclass(&other);
    QApplication::sendEvent(&other, &in);
    EXPECT_EQ(entered.count(), 1) << "unhooked";
    EXPECT_EQ(takeBoxes(*g), QStringList());
}

// An owner's handler: before and after the window's own handling as the tables ask, a message it
// handles before never reaching the window, the user value handed along and kept, the window's own
// handling alone through sc_CallOriginal, and an unhook in the middle of a message.
TEST(EditGridHook, AnOwnersHandlerSeesTheMessagesAroundTheWindowsOwnHandling) {
    auto g = testing_grid::shownGrid(300, 150);
    KeyWindow w;
    Recorder rec;
    ASSERT_TRUE(g->sc_Subclass(&w, 41, 1, &rec));
    g->sc_WatchMsg(&w, 256, 3);   // key down, before and after
    g->sc_WatchMsg(&w, 257, 1);   // key up, before only
    rec.handleBefore << 257;

    key(w, QEvent::KeyPress, Qt::Key_A);
    EXPECT_EQ(rec.calls, (QStringList{"B 256 u41", "A 256 u42 r1"}));
    EXPECT_EQ(w.handled, QStringList{"down 65"});
    key(w, QEvent::KeyRelease, Qt::Key_A);
    EXPECT_EQ(rec.calls.mid(2), QStringList{"B 257 u43"});
    EXPECT_EQ(w.handled, QStringList{"down 65"}) << "handled before: the window never sees it";
    EXPECT_EQ(g->sc_UserValue(&w), 44);

    QResizeEvent resized(QSize(50, 50), QSize(10, 10));
    QApplication::sendEvent(&w, &resized);
    EXPECT_EQ(rec.calls.size(), 3) << "a message in neither table";

    g->setSc_UserValue(&w, 7);
    QKeyEvent b(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier);
    EXPECT_EQ(g->sc_CallOriginal(&w, &b), 1);
    EXPECT_EQ(w.handled.last(), QStringLiteral("down 66"));
    EXPECT_EQ(rec.calls.size(), 3) << "the window's own handling alone";
    key(w, QEvent::KeyPress, Qt::Key_C);
    EXPECT_EQ(rec.calls.mid(3), (QStringList{"B 256 u7", "A 256 u8 r1"}));

    // Unhooked while the window handles the message: that message ends there, the next one goes to
    // the window alone.
    w.unhookOnKey = g.get();
    key(w, QEvent::KeyPress, Qt::Key_D);
    w.unhookOnKey = nullptr;
    key(w, QEvent::KeyPress, Qt::Key_E);
    EXPECT_EQ(rec.calls.mid(5), QStringList{"B 256 u9"});
    EXPECT_EQ(w.handled.mid(2), (QStringList{"down 67", "down 68", "down 69"}));
    EXPECT_EQ(takeBoxes(*g), QStringList());
    EXPECT_EQ(g->sc_UserValue(&w), 0);
    EXPECT_EQ(g->sc_CallOriginal(&w, &b), 0);
    EXPECT_EQ(takeBoxes(*g), (QStringList{QStringLiteral("Error in EditGrid.zMap_hWnd|Window handle isn't subclassed."),
                                          QStringLiteral("Error in EditGrid.zMap_hWnd|Window handle isn't subclassed.")}));
}

// The grid's own window: sc_CallOriginal runs the window's own handling without the grid's handler.
TEST(EditGridHook, TheGridsOwnWindowsOriginalHandlingLeavesTheHandlerOut) {
    auto g = testing_grid::shownGrid(300, 150);
    QSignalSpy entered(g.get(), &EditGrid::MouseEnter);
    QEnterEvent in(QPointF(10, 10), QPointF(10, 10), g->mapToGlobal(QPointF(10, 10)));
    g->sc_CallOriginal(g.get(), &in);
    EXPECT_EQ(entered.count(), 0);
    QApplication::sendEvent(g.get(), &in);
    EXPECT_EQ(entered.count(), 1);
}

TEST(EditGridHook, WhatCannotBeHookedIsReported) {
    auto g = testing_grid::shownGrid(300, 150);
    QObject notAWindow;
    QWidget w;
    Recorder rec;
    EXPECT_FALSE(g->sc_Subclass(&notAWindow));
    EXPECT_FALSE(g->sc_Subclass(nullptr));
    EXPECT_FALSE(g->sc_Subclass(&w, 0, 2, &rec));
    EXPECT_EQ(takeBoxes(*g), (QStringList{QStringLiteral("Error in EditGrid.sc_Subclass|Invalid window handle."),
                                          QStringLiteral("Error in EditGrid.sc_Subclass|Invalid window handle."),
                                          QStringLiteral("Error in EditGrid.sc_Subclass|Callback method not found.")}));
    ASSERT_TRUE(g->sc_Subclass(&w, 0, 1, &rec));
    EXPECT_FALSE(g->sc_Subclass(&w));
    EXPECT_EQ(takeBoxes(*g), QStringList{QStringLiteral("Error in EditGrid.sc_Subclass|Window handle is already subclassed.")});
}
