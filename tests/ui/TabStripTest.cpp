#include "ui/TabStrip.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace vantrel;

namespace {

// A host that paints the strip on its own surface and forwards its mouse.
struct StripHost : QWidget {
    TabStrip strip{this};
    StripHost() {
        resize(420, 70);
        strip.Create(40, 20, 300, 25);
        strip.attachMouse();
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        strip.paint(p);
    }
};

struct TabStripTest : ::testing::Test {
    StripHost host;
    void SetUp() override {
        host.show();
        host.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    }
    QPoint centreOf(const QString& key) { return host.strip.tabRect(key).center(); }
};

} // namespace

TEST_F(TabStripTest, AddingActivatesWithoutAClick) {
    QSignalSpy clicks(&host.strip, &TabStrip::ItemClick);
    host.strip.AddItem(QStringLiteral("a"), QStringLiteral("Alpha"));
    EXPECT_EQ(host.strip.activeKey(), QStringLiteral("a"));
    host.strip.AddItem(QStringLiteral("b"), QStringLiteral("Beta"));
    EXPECT_TRUE(host.strip.Item(QStringLiteral("b"))->Active);
    EXPECT_FALSE(host.strip.Item(QStringLiteral("a"))->Active);
    EXPECT_EQ(clicks.count(), 0);
    // Keys are found without regard to case; a duplicate raises the collection's error and changes
    // nothing, as does a tab for a strip not yet made.
    try {
        host.strip.AddItem(QStringLiteral("A"), QStringLiteral("Again"));
        ADD_FAILURE() << "a key already used was taken";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), 457);
        EXPECT_EQ(e.description(), QStringLiteral("This key is already associated with an element of this collection"));
    }
    EXPECT_EQ(host.strip.TabCount(), 2);
    EXPECT_EQ(host.strip.Item(1)->Text, QStringLiteral("Alpha"));
    EXPECT_EQ(host.strip.activeKey(), QStringLiteral("b"));
    TabStrip unmade(&host);
    EXPECT_THROW(unmade.AddItem(QStringLiteral("a"), QStringLiteral("Alpha")), ProgramError);
    EXPECT_EQ(unmade.TabCount(), 0);
    // An unknown key changes nothing.
    host.strip.ActivateItem(QStringLiteral("zz"));
    EXPECT_EQ(host.strip.activeKey(), QStringLiteral("b"));
    EXPECT_TRUE(host.strip.Item(QStringLiteral("b"))->Active);
}

TEST_F(TabStripTest, PressesOnTabsAndEmptySpace) {
    host.strip.AddItem(QStringLiteral("a"), QStringLiteral("Alpha"));
    host.strip.AddItem(QStringLiteral("b"), QStringLiteral("Beta"));
    const QRect b = host.strip.tabRect(QStringLiteral("b"));
    const QPoint empty(b.right() + 40, b.center().y());
    struct Case {
        const char* name;
        Qt::MouseButton button;
        QPoint at;
        const char* key;
        const char* previous;
        int number;       // 0: no click
        const char* activeAfter;
    };
    const Case cases[] = {
        {"left on the inactive tab", Qt::LeftButton, centreOf(QStringLiteral("a")), "a", "b", 1, "a"},
        {"left on the active tab", Qt::LeftButton, centreOf(QStringLiteral("a")), "", "", 0, "a"},
        {"right on an inactive tab", Qt::RightButton, centreOf(QStringLiteral("b")), "b", "", 2, "a"},
        {"right on empty space", Qt::RightButton, empty, "", "", 2, "a"},
        {"left on empty space", Qt::LeftButton, empty, "", "", 0, "a"},
        {"left above the strip", Qt::LeftButton, QPoint(centreOf(QStringLiteral("b")).x(), 5), "", "", 0, "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QSignalSpy clicks(&host.strip, &TabStrip::ItemClick);
        QTest::mousePress(&host, c.button, {}, c.at);
        QTest::mouseRelease(&host, c.button, {}, c.at);
        ASSERT_EQ(clicks.count(), c.number ? 1 : 0);
        if (c.number) {
            EXPECT_EQ(clicks.at(0).at(0).toString(), QString::fromLatin1(c.key));
            EXPECT_EQ(clicks.at(0).at(1).toString(), QString::fromLatin1(c.previous));
            EXPECT_EQ(clicks.at(0).at(2).toInt(), c.number);
        }
        EXPECT_EQ(host.strip.activeKey(), QString::fromLatin1(c.activeAfter));
    }
}

TEST_F(TabStripTest, CloseButtonPressDragOutAndRelease) {
    host.strip.AddItem(QStringLiteral("a"), QStringLiteral("Alpha"));
    host.strip.AddItem(QStringLiteral("b"), QStringLiteral("Beta"));
    host.strip.setShowCloseButton(true);
    const QRect close = host.strip.closeRect();
    ASSERT_EQ(close.size(), QSize(16, 16));
    // 4 pixels in from the active tab's right edge, 4 below its top.
    EXPECT_EQ(host.strip.tabRect(QStringLiteral("b")).right() - close.right(), 4);
    EXPECT_EQ(close.top() - host.strip.tabRect(QStringLiteral("b")).top(), 4);
    QSignalSpy closes(&host.strip, &TabStrip::ItemClose);

    // Press inside, drag out, release outside: nothing.
    QTest::mousePress(&host, Qt::LeftButton, {}, close.center());
    QTest::mouseMove(&host, close.center() + QPoint(0, 30));
    QTest::mouseRelease(&host, Qt::LeftButton, {}, close.center() + QPoint(0, 30));
    EXPECT_EQ(closes.count(), 0);

    // Press and release inside: one close of the active tab.
    QTest::mousePress(&host, Qt::LeftButton, {}, close.center());
    QTest::mouseRelease(&host, Qt::LeftButton, {}, close.center());
    ASSERT_EQ(closes.count(), 1);
    EXPECT_EQ(closes.at(0).at(0).toString(), QStringLiteral("b"));

    // Hovering inside repaints the button once, however often the mouse moves.
    QTest::mouseMove(&host, close.center() + QPoint(0, 30));
    const int before = host.strip.paintRequests();
    QTest::mouseMove(&host, close.center());
    QTest::mouseMove(&host, close.center() + QPoint(1, 0));
    QTest::mouseMove(&host, close.center() + QPoint(2, 1));
    EXPECT_EQ(host.strip.paintRequests() - before, 1);
}

TEST_F(TabStripTest, PaintingAndTheMouseShareOnePlace) {
    host.strip.AddItem(QStringLiteral("a"), QStringLiteral("Alpha"));
    host.strip.AddItem(QStringLiteral("b"), QStringLiteral("Beta"));
    const QRect a = host.strip.tabRect(QStringLiteral("a"));
    // The first tab sits 3 pixels in from the strip's left at (40, 20).
    EXPECT_EQ(a.left(), 43);
    EXPECT_EQ(a.top(), 20);
    QImage shot = host.grab().toImage();
    const QRect b = host.strip.tabRect(QStringLiteral("b"));
    // The active tab is filled with the band colour exactly where a press finds it.
    EXPECT_EQ(QColor(shot.pixel(b.left() + 1, b.top() + 4)), QColor(158, 207, 239));
    EXPECT_NE(QColor(shot.pixel(b.left() - 2, b.top() + 4)), QColor(158, 207, 239));
    QSignalSpy clicks(&host.strip, &TabStrip::ItemClick);
    QTest::mousePress(&host, Qt::LeftButton, {}, QPoint(a.left() + 1, a.top() + 4));
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toString(), QStringLiteral("a"));
    shot = host.grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(a.left() + 1, a.top() + 4)), QColor(158, 207, 239));
    // Nothing is painted outside the strip.
    EXPECT_EQ(QColor(shot.pixel(39, 30)), QColor(Qt::white));
    EXPECT_EQ(QColor(shot.pixel(200, 19)), QColor(Qt::white));
}

TEST_F(TabStripTest, ScrollingWithManyTabsAndMove) {
    for (int i = 0; i < 500; ++i) host.strip.AddItem(QStringLiteral("k%1").arg(i), QStringLiteral("Tab %1").arg(i));
    EXPECT_EQ(host.strip.TabCount(), 500);
    host.strip.Redraw();
    ASSERT_FALSE(host.strip.arrowRect().isEmpty());
    // The strip shows the end of the row: the last tab ends 28 pixels before the strip's right edge.
    host.strip.Move(40, 20, 300, 25);
    EXPECT_EQ(host.strip.tabRect(QStringLiteral("k499")).right() + 1, 40 + 300 - 28);
    // The left arrow scrolls back by the first tab's width.
    const int before = host.strip.scrollOffset();
    const QRect arrows = host.strip.arrowRect();
    QTest::mousePress(&host, Qt::LeftButton, {}, QPoint(arrows.left() + 2, arrows.center().y()));
    EXPECT_EQ(host.strip.scrollOffset(), before + host.strip.Item(1)->TabRect.width());
    EXPECT_EQ(host.strip.activeKey(), QStringLiteral("k499"));

    // Few tabs fit again: 3 pixels from the left; exactly the total width gives offset 0.
    for (int i = 2; i < 500; ++i) host.strip.DeleteItem(QStringLiteral("k%1").arg(i));
    host.strip.Move(40, 20, 300, 25);
    host.strip.Move(40, 20, 300, 25);
    EXPECT_EQ(host.strip.tabRect(QStringLiteral("k0")).left(), 43);
    EXPECT_TRUE(host.strip.arrowRect().isEmpty());
    const int total = host.strip.totalWidth();
    host.strip.Move(40, 20, total, 25);
    EXPECT_EQ(host.strip.scrollOffset(), 0);
}

TEST_F(TabStripTest, LockCountAndAnEmptyStrip) {
    const int start = host.strip.paintRequests();
    host.strip.LockUpdate(true);
    host.strip.LockUpdate(true);
    host.strip.LockUpdate(false);
    host.strip.Redraw();
    EXPECT_EQ(host.strip.paintRequests(), start);
    host.strip.ResetLockCount();
    host.strip.Redraw();
    EXPECT_EQ(host.strip.paintRequests(), start + 1);

    // No tab: presses raise nothing but the right-button click on empty space.
    QSignalSpy clicks(&host.strip, &TabStrip::ItemClick);
    QTest::mousePress(&host, Qt::LeftButton, {}, QPoint(60, 30));
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_FALSE(host.strip.EnsureVisible(QStringLiteral("none")));
    EXPECT_EQ(host.strip.Item(1), nullptr);
    const QImage shot = host.grab().toImage();
    EXPECT_FALSE(shot.isNull());

    // Deleting the active tab leaves none active; a later press activates the one pressed.
    host.strip.AddItem(QStringLiteral("a"), QStringLiteral("Alpha"));
    host.strip.AddItem(QStringLiteral("b"), QStringLiteral("Beta"));
    host.strip.DeleteItem(QStringLiteral("b"));
    EXPECT_FALSE(host.strip.Item(QStringLiteral("a"))->Active);
    host.strip.Redraw();
    QTest::mousePress(&host, Qt::LeftButton, {}, centreOf(QStringLiteral("a")));
    EXPECT_EQ(host.strip.activeKey(), QStringLiteral("a"));
    EXPECT_TRUE(host.strip.Item(QStringLiteral("a"))->Active);
}
