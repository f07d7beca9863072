// When a screen counts as activated: as a child window, each time its frame comes to the front among
// the main window's others; standing alone, each time the window itself is activated.
#include "common/Activation.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

using namespace vantrel;

namespace activation_test {

TEST(Activation, AChildWindowReactsWhenItsFrameComesToTheFrontAndAWindowStandingAloneWhenActivated) {
    QMdiArea area;
    area.resize(800, 600);
    area.show();
    area.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    int reactions = 0;
    auto* screen = new QWidget;
    onActivation(screen, [&] { ++reactions; });
    QMdiSubWindow* frame = area.addSubWindow(screen);
    frame->show();
    QMdiSubWindow* other = area.addSubWindow(new QLabel(QStringLiteral("another screen")));
    other->show();
    area.setActiveSubWindow(other);
    const int before = reactions;
    area.setActiveSubWindow(frame);
    EXPECT_EQ(reactions, before + 1);
    area.setActiveSubWindow(frame);  // already in front
    EXPECT_EQ(reactions, before + 1);
    area.setActiveSubWindow(other);
    area.setActiveSubWindow(frame);
    EXPECT_EQ(reactions, before + 2);
    // The main window's own activation reaches every widget in it; in front already, the screen was not
    // activated anew.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(screen, &activate);
    EXPECT_EQ(reactions, before + 2);

    int alone = 0;
    QWidget window;
    onActivation(&window, [&] { ++alone; });
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(alone, 1);
}

} // namespace activation_test
