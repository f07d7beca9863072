// The owner-drawn menus on the real platform: walking the menu bar from popup to popup with the
// arrow keys is one menu loop, in which each popup is prepared once; closing the menus ends it.
#include "RealPlatform.h"

#include "ui/OwnerMenu.h"

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>

using namespace vantrel;

namespace menulooptest {

// Builds a main window with two owner-drawn menus, moves between them by keys and counts how often
// a popup is prepared. The counter and the set of prepared popups live in the shared menu module,
// while openPopup tells which menu is showing, or null if none is. The menus must be filled before
// InitOwnerDrawnMenus is called.
QMenu* openPopup() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

} // namespace menulooptest

using namespace menulooptest;

TEST(MenuLoop, ArrowsAlongTheMenuBarPrepareEachPopupOncePerLoop) {
    ASSERT_REAL_PLATFORM();
    // Declared before the main window and so destroyed after it: the menus under its menu bar are
    // given this address.
    OwnerMenuStyle style;
    QMainWindow main;
    main.resize(500, 300);
    auto* company = new OwnerMenu(QStringLiteral("&Company"), &style, main.menuBar());
    auto* masters = new OwnerMenu(QStringLiteral("M&asters"), &style, main.menuBar());
    for (auto [menu, captions] : {std::pair{company, QStringList{QStringLiteral("{IMG:2}&Open"), QStringLiteral("E&xit")}},
                                  std::pair{masters, QStringList{QStringLiteral("Medicine\tCtrl+M"), QStringLiteral("Doctor")}}}) {
        main.menuBar()->addMenu(menu);
        for (const QString& c : captions) menu->addAction(c)->setProperty(OwnerMenu::MarkupProperty, c);
    }
    InitOwnerDrawnMenus(&main, new MenuImageList(8, &main));
    RealWindow win(&main);
    ASSERT_TRUE(win.active());
    MenuModule& m = menuModule();
    // The counter belongs to the shared module, so the checks use the difference from here.
    const int start = m.popupsPrepared;

    // Alt+C is the mnemonic of &Company and starts the loop.
    win.key(Qt::Key_C, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return openPopup() == company; }));
    EXPECT_EQ(m.popupsPrepared - start, 1);
    win.key(Qt::Key_Right);
    ASSERT_TRUE(QTest::qWaitFor([&] { return openPopup() == masters; }));
    EXPECT_EQ(m.popupsPrepared - start, 2);
    win.key(Qt::Key_Left);
    ASSERT_TRUE(QTest::qWaitFor([&] { return openPopup() == company; }));
    EXPECT_EQ(m.popupsPrepared - start, 2) << "the same loop: Company is not prepared again";
    EXPECT_TRUE(m.PreparedPopups.has_value());
    // Drawn from its state: as wide as its panel.
    PanelInfo panel;
    QString caption;
    ASSERT_TRUE(company->panelInformation(panel, caption));
    EXPECT_EQ(company->width(), panel[0]);

    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    // Waited for, because reopening Company before the loop has ended would not count as a new
    // one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m.PreparedPopups.has_value(); })) << "the loop ended with the menus";
    win.key(Qt::Key_C, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return openPopup() == company; }));
    // A new loop prepares Company again: two from the first loop and one now make three.
    EXPECT_EQ(m.popupsPrepared - start, 3);
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
}
