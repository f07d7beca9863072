#include "ui/Subclass.h"

#include <QCoreApplication>
#include <QStringList>

#include <gtest/gtest.h>

using namespace vantrel;

namespace {

const QEvent::Type kPing = QEvent::Type(QEvent::User + 1);
const QEvent::Type kPong = QEvent::Type(QEvent::User + 2);

// The object's own handling: notes what it saw.
struct Target : QObject {
    QStringList* log;
    explicit Target(QStringList* l) : log(l) {}
    bool event(QEvent* e) override {
        if (e->type() == kPing || e->type() == kPong) {
            log->append(e->type() == kPing ? QStringLiteral("own:ping") : QStringLiteral("own:pong"));
            return true;
        }
        return QObject::event(e);
    }
};

struct Owner : ISubclass {
    QStringList* log;
    bool handleBefore = false;
    qintptr beforeResult = 0;
    QEvent* replacement = nullptr;
    qintptr afterResult = -1; // -1: leave the result
    qintptr seenAfter = -100;
    explicit Owner(QStringList* l) : log(l) {}
    void Proc(bool before, bool& handled, qintptr& result, QObject*, QEvent*& e) override {
        log->append(before ? QStringLiteral("before") : QStringLiteral("after"));
        if (before) {
            if (handleBefore) {
                handled = true;
                result = beforeResult;
            }
            if (replacement) e = replacement;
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
    const Case cases[] = {
        {"before", Subclass::Before, false, 0, false, -1, "before,own:ping", 0, -100},
        {"after", Subclass::After, false, 0, false, -1, "own:ping,after", 1, 1},
        {"both", Subclass::Both, false, 0, false, -1, "before,own:ping,after", 1, 1},
        {"handled with result 5", Subclass::Both, true, 5, false, -1, "before", 5, -100},
        {"changed parameter", Subclass::Before, false, 0, true, -1, "before,own:pong", 1, -100},
        {"after replaces the result", Subclass::After, false, 0, false, 9, "own:ping,after", 9, 1},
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
        Subclass sub;
        sub.AddMsg(int(kPing), c.when);
        ASSERT_TRUE(sub.route(&target, &owner));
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
    Subclass sub;
    ASSERT_TRUE(sub.route(&target, &owner));
    auto send = [&](QEvent::Type t) {
        log.clear();
        QEvent e(t);
        QCoreApplication::sendEvent(&target, &e);
        return log.join(QLatin1Char(','));
    };
    // Every event after the object's own handling, then only pong.
    sub.AddMsg(Subclass::AllMessages, Subclass::After);
    EXPECT_EQ(send(kPing), QStringLiteral("own:ping,after"));
    sub.AddMsg(int(kPong), Subclass::After);
    EXPECT_EQ(send(kPing), QStringLiteral("own:ping"));
    EXPECT_EQ(send(kPong), QStringLiteral("own:pong,after"));
    sub.DelMsg(Subclass::AllMessages, Subclass::After);
    EXPECT_EQ(send(kPong), QStringLiteral("own:pong"));

    // A freed entry is reused; adding twice keeps one entry.
    sub.AddMsg(int(kPing), Subclass::Before);
    sub.AddMsg(int(kPing), Subclass::Before);
    EXPECT_EQ(send(kPing), QStringLiteral("before,own:ping"));
    sub.DelMsg(int(kPing), Subclass::Before);
    EXPECT_EQ(send(kPing), QStringLiteral("own:ping"));
    sub.AddMsg(int(kPong), Subclass::Before);
    EXPECT_EQ(send(kPong), QStringLiteral("before,own:pong"));
    EXPECT_EQ(send(kPing), QStringLiteral("own:ping"));
}

TEST(Subclass, UnSubclassTwiceAndSubclassWhileActive) {
    QStringList log;
    Target a(&log), b(&log);
    Owner owner(&log);
    Subclass sub;
    sub.AddMsg(int(kPing), Subclass::Both);
    ASSERT_TRUE(sub.route(&a, &owner));
    EXPECT_FALSE(sub.route(&b, &owner));
    EXPECT_TRUE(sub.UnSubclass());
    EXPECT_FALSE(sub.UnSubclass());
    QEvent ping(kPing);
    QCoreApplication::sendEvent(&a, &ping);
    EXPECT_EQ(log, QStringList{QStringLiteral("own:ping")});
    EXPECT_EQ(sub.CallOrigWndProc(&ping), 0);
    // The tables were emptied: a new object gets nothing routed until messages are added again.
    ASSERT_TRUE(sub.route(&b, &owner));
    log.clear();
    QCoreApplication::sendEvent(&b, &ping);
    EXPECT_EQ(log, QStringList{QStringLiteral("own:ping")});
}

TEST(Subclass, TablesGrowPastThirtyTwoEvents) {
    QStringList log;
    Target target(&log);
    Owner owner(&log);
    Subclass sub;
    ASSERT_TRUE(sub.route(&target, &owner));
    // Forty types before the one the test sends: the table has no fixed size.
    for (int i = 0; i < 40; ++i) sub.AddMsg(int(QEvent::User) + 100 + i, Subclass::Before);
    sub.AddMsg(int(kPing), Subclass::Before);
    QEvent e(kPing);
    QCoreApplication::sendEvent(&target, &e);
    EXPECT_EQ(log.join(QLatin1Char(',')), QStringLiteral("before,own:ping"));

    MessageTable limited(2);
    EXPECT_TRUE(limited.add(1));
    EXPECT_TRUE(limited.add(2));
    EXPECT_TRUE(limited.add(1)) << "held already";
    EXPECT_FALSE(limited.add(3));
    EXPECT_FALSE(limited.matches(3));
    EXPECT_TRUE(limited.del(2));
    EXPECT_FALSE(limited.del(2));
    EXPECT_TRUE(limited.add(3)) << "the freed entry";
    EXPECT_TRUE(limited.matches(3));
}
