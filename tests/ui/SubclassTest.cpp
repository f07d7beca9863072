/*
 * Sends real Qt events to small objects and checks how cSubclass routes them around the receiver's
 * own handling. Target and Owner mostly append to one shared list, so the joined log gives the
 * order in which the before call, the own handling and the after call ran. Events go through
 * QCoreApplication::sendEvent, which returns after delivery, so the log and lastResult can be read
 * straight away. Later tests cover the capacity of MessageTable, an object living in another
 * thread, and MDIChildWindow reporting a widget's events through a signal.
 */
#include "ui/Subclass.h"

#include <QCoreApplication>
#include <QStringList>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

using namespace vantrel;

namespace {

const QEvent::Type kPing = QEvent::Type(QEvent::User + 1);
const QEvent::Type kPong = QEvent::Type(QEvent::User + 2);

// The object's own handling: notes what it saw.
struct Target : QObject {
    QStringList* log;
    explicit Target(QStringList* l) : log(l) {}
    // Ping and pong return true, which is where the 1 expected from lastResult comes from. Other
    // events go to QObject::event and leave no own entry in the log.
    bool event(QEvent* e) override {
        if (e->type() == kPing || e->type() == kPong) {
            log->append(e->type() == kPing ? QStringLiteral("own:ping") : QStringLiteral("own:pong"));
            return true;
        }
        return QObject::event(e);
    }
};

// Scripted listener: a test sets the fields before sending, and Proc acts on them through its
// reference parameters. The replacement and redirect pointers are borrowed, so what they point to
// must outlive the delivery.
struct Owner : ISubclass {
    QStringList* log;
    bool handleBefore = false;
    qintptr beforeResult = 0;
    QEvent* replacement = nullptr;
    qintptr afterResult = -1; // -1: leave the result
    // Stays -100 when no after call came, a value none of the expected results uses.
    qintptr seenAfter = -100;
    explicit Owner(QStringList* l) : log(l) {}
    QObject* redirect = nullptr;
    void Proc(bool before, bool& handled, qintptr& result, QObject*& target, QEvent*& e) override {
        log->append(before ? QStringLiteral("before") : QStringLiteral("after"));
        if (before) {
            if (handleBefore) {
                handled = true;
                result = beforeResult;
            }
            if (replacement) e = replacement;
            if (redirect) target = redirect;
        } else {
            seenAfter = result;
            if (afterResult >= 0) result = afterResult;
        }
    }
};

} // namespace

TEST(Subclass, RoutesBeforeAfterAndBothAsTheTablesSay) {
    struct Case {
        const char* name;
        int when;
        bool handle;
        qintptr handledResult;
        bool replace;
        qintptr afterResult;
        const char* calls;
        qintptr result;
        qintptr seenAfter;
    };
    // Row "handled with result 5" registers for both calls, but the before call sets handled, so
    // the own handling and the after call are skipped: the log is just "before", lastResult is 5
    // and seenAfter keeps -100. In "after replaces the result" the after call sees 1 from the own
    // handling and leaves 9.
    const Case cases[] = {
        {"before", cSubclass::Before, false, 0, false, -1, "before,own:ping", 0, -100},
        {"after", cSubclass::After, false, 0, false, -1, "own:ping,after", 1, 1},
        {"both", cSubclass::Both, false, 0, false, -1, "before,own:ping,after", 1, 1},
        {"handled with result 5", cSubclass::Both, true, 5, false, -1, "before", 5, -100},
        {"changed parameter", cSubclass::Before, false, 0, true, -1, "before,own:pong", 1, -100},
        {"after replaces the result", cSubclass::After, false, 0, false, 9, "own:ping,after", 9, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList log;
        Target target(&log);
        Owner owner(&log);
        QEvent pong(kPong);
        owner.handleBefore = c.handle;
        owner.beforeResult = c.handledResult;
        owner.replacement = c.replace ? &pong : nullptr;
        owner.afterResult = c.afterResult;
        cSubclass sub;
        sub.AddMsg(int(kPing), c.when);
        ASSERT_TRUE(sub.Subclass(&target, &owner));
        QEvent ping(kPing);
        QCoreApplication::sendEvent(&target, &ping);
        EXPECT_EQ(log.join(QLatin1Char(',')), QString::fromLatin1(c.calls));
        EXPECT_EQ(sub.lastResult(), c.result);
        EXPECT_EQ(owner.seenAfter, c.seenAfter);
    }
}

TEST(Subclass, TablesGrowNarrowAndEmpty) {
    QStringList log;
    Target target(&log);
    Owner owner(&log);
    cSubclass sub;
    ASSERT_TRUE(sub.Subclass(&target, &owner));
    // Clears the log and builds a fresh event each time, so the returned string describes one
    // delivery.
    auto send = [&](QEvent::Type t) {
        log.clear();
        QEvent e(t);
        QCoreApplication::sendEvent(&target, &e);
        return log.join(QLatin1Char(','));
    };
    // Every event after the object's own handling, then only pong.
    sub.AddMsg(cSubclass::AllMessages, cSubclass::After);
    EXPECT_EQ(send(kPing), QStringLiteral("own:ping,after"));
    // Adding a single type after AllMessages narrows the table to that type, so ping loses its
    // after call.
    sub.AddMsg(int(kPong), cSubclass::After);
    EXPECT_EQ(send(kPing), QStringLiteral("own:ping"));
    EXPECT_EQ(send(kPong), QStringLiteral("own:pong,after"));
    // Deleting AllMessages empties the whole after table, including the separately added pong.
    sub.DelMsg(cSubclass::AllMessages, cSubclass::After);
    EXPECT_EQ(send(kPong), QStringLiteral("own:pong"));

    // A freed entry is reused; adding twice keeps one entry.
    sub.AddMsg(int(kPing), cSubclass::Before);
    sub.AddMsg(int(kPing), cSubclass::Before);
    EXPECT_EQ(send(kPing), QStringLiteral("before,own:ping"));
    sub.DelMsg(int(kPing), cSubclass::Before);
    EXPECT_EQ(send(kPing), QStringLiteral("own:ping"));
    sub.AddMsg(int(kPong), cSubclass::Before);
    EXPECT_EQ(send(kPong), QStringLiteral("before,own:pong"));
    EXPECT_EQ(send(kPing), QStringLiteral("own:ping"));
}

TEST(Subclass, UnSubclassTwiceAndSubclassWhileActive) {
    QStringList log;
    Target a(&log), b(&log);
    Owner owner(&log);
    cSubclass sub;
    sub.AddMsg(int(kPing), cSubclass::Both);
    ASSERT_TRUE(sub.Subclass(&a, &owner));
    // A second object is refused while the first is held, and the first stays held, as the
    // successful UnSubclass shows.
    EXPECT_FALSE(sub.Subclass(&b, &owner));
    EXPECT_TRUE(sub.UnSubclass());
    EXPECT_FALSE(sub.UnSubclass());
    QEvent ping(kPing);
    QCoreApplication::sendEvent(&a, &ping);
    EXPECT_EQ(log, QStringList{QStringLiteral("own:ping")});
    EXPECT_EQ(sub.CallOrigWndProc(&ping), 0);
    // The tables were emptied: a new object gets nothing routed until messages are added again.
    ASSERT_TRUE(sub.Subclass(&b, &owner));
    log.clear();
    QCoreApplication::sendEvent(&b, &ping);
    EXPECT_EQ(log, QStringList{QStringLiteral("own:ping")});
}

TEST(Subclass, TablesGrowPastThirtyTwoEvents) {
    QStringList log;
    Target target(&log);
    Owner owner(&log);
    cSubclass sub;
    ASSERT_TRUE(sub.Subclass(&target, &owner));
    // Forty types before the one the test sends: the table has no fixed size.
    for (int i = 0; i < 40; ++i) sub.AddMsg(int(QEvent::User) + 100 + i, cSubclass::Before);
    // The loop used types User + 100 to User + 139, clear of kPing at User + 1, so ping is the
    // forty-first entry.
    sub.AddMsg(int(kPing), cSubclass::Before);
    QEvent e(kPing);
    QCoreApplication::sendEvent(&target, &e);
    EXPECT_EQ(log.join(QLatin1Char(',')), QStringLiteral("before,own:ping"));

    MessageTable limited(2);
    EXPECT_TRUE(limited.add(1));
    EXPECT_TRUE(limited.add(2));
    // Adding a held type succeeds even in a full table because it needs no new entry.
    EXPECT_TRUE(limited.add(1)) << "held already";
    EXPECT_FALSE(limited.add(3));
    EXPECT_FALSE(limited.matches(3));
    EXPECT_TRUE(limited.del(2));
    EXPECT_FALSE(limited.del(2));
    EXPECT_TRUE(limited.add(3)) << "the freed entry";
    EXPECT_TRUE(limited.matches(3));
}

TEST(Subclass, ABeforeCallMayHandTheEventToAnotherObject) {
    QStringList ownLog, otherLog, calls;
    Target target(&ownLog), other(&otherLog);
    Owner owner(&calls);
    owner.redirect = &other;
    cSubclass sub;
    sub.AddMsg(int(kPing), cSubclass::Before);
    ASSERT_TRUE(sub.Subclass(&target, &owner));
    QEvent ping(kPing);
    QCoreApplication::sendEvent(&target, &ping);
    EXPECT_TRUE(ownLog.isEmpty());
    EXPECT_EQ(otherLog, QStringList{QStringLiteral("own:ping")});
    EXPECT_EQ(sub.lastResult(), 1);
}

TEST(Subclass, AnObjectOfAnotherThreadIsRefusedButKept) {
    QStringList log;
    Target target(&log);
    Owner owner(&log);
    QThread elsewhere;
    elsewhere.start();
    // Taken here because the lambda below runs in the other thread, where currentThread would give
    // that thread instead.
    QThread* here = QThread::currentThread();
    target.moveToThread(&elsewhere);
    cSubclass sub;
    EXPECT_FALSE(sub.Subclass(&target, &owner));
    QStringList other;
    Target second(&other);
    EXPECT_FALSE(sub.Subclass(&second, &owner)) << "the refused object is still named";
    // Succeeds although Subclass returned false, because the refused object was still held; this
    // frees sub for second.
    EXPECT_TRUE(sub.UnSubclass());
    EXPECT_TRUE(sub.Subclass(&second, &owner));
    // Back home before it ends, pushed by its own thread.
    QMetaObject::invokeMethod(&target, [&] { target.moveToThread(here); }, Qt::BlockingQueuedConnection);
    // Quit comes after the blocking call, which needs the other thread's event loop to run.
    // Waiting matters because destroying a QThread that is still running aborts the program.
    elsewhere.quit();
    elsewhere.wait();
}

TEST(Subclass, AnMdiChildWindowReportsItsChangesAfterItsOwnHandling) {
    QWidget first, second;
    MDIChildWindow child;
    QList<QPair<int, qintptr>> seen;
    QObject::connect(&child, &MDIChildWindow::watched, &child,
                     [&](int type, qintptr ptr) { seen.append({type, ptr}); });
    child.Attach(&first, 7);
    EXPECT_EQ(child.hWnd(), &first);
    first.setWindowTitle(QStringLiteral("Patient Entry"));
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen.at(0), qMakePair(int(QEvent::WindowTitleChange), qintptr(7)));
    EXPECT_EQ(first.windowTitle(), QStringLiteral("Patient Entry"));

    // Attaching again lets go of the first window; detaching keeps the handle but reports nothing.
    child.Attach(&second, 9);
    first.setWindowTitle(QStringLiteral("OPD"));
    second.setWindowTitle(QStringLiteral("OPD"));
    // The new title of the first window is not reported, so the count rises by one, from the
    // second.
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen.at(1).second, qintptr(9));
    child.Detach();
    EXPECT_EQ(child.hWnd(), &second);
    second.setWindowTitle(QStringLiteral("Day Book"));
    EXPECT_EQ(seen.size(), 2);
}
