// The menu engine's messages: registration, the menu loop, what is passed on, the draw requests.
#include "ui/OwnerMenu.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

using namespace vantrel;

namespace menuenginetest {

// A window registered with the engine, and one popup of it.
struct EngineHost {
    OwnerMenuStyle style;
    QWidget window;
    OwnerMenu* popup;
    EngineHost() : popup(new OwnerMenu(QStringLiteral("&Utilities"), &style, &window)) {
        InitOwnerDrawnMenus(&window, new MenuImageList(8, &window));
    }
    QAction* item(const QString& caption) {
        QAction* a = popup->addAction(caption);
        a->setProperty(OwnerMenu::MarkupProperty, caption);
        return a;
    }
    bool send(int message, qintptr wParam, qintptr lParam) { return MenuWindowProc(&window, message, wParam, lParam); }
    bool initPopup() { return send(WM_INITMENUPOPUP, qintptr(popup->handle()), 0); }
    bool measure(const QAction* a, MeasureItemRecord& r) {
        r.itemID = OwnerMenu::itemID(a);
        r.popup = popup->handle();
        return send(WM_MEASUREITEM, 0, qintptr(&r));
    }
};

void turnEventLoop() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

} // namespace menuenginetest

using namespace menuenginetest;

TEST(MenuEngine, AWindowRegistersOnceAndItsStateGoesWithIt) {
    auto main = std::make_unique<QMainWindow>();
    main->setCentralWidget(new QMdiArea);
    main->menuBar()->addMenu(QStringLiteral("&Company"));
    auto* first = new MenuImageList(4, main.get());
    InitOwnerDrawnMenus(main.get(), first);
    clsMyMenu* state = menuStateOf(main.get());
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->ParentForm, handleOf(main.get()));
    EXPECT_EQ(state->MainMenuID, handleOf(main->menuBar()));
    EXPECT_NE(state->OldWinProc, 0);
    EXPECT_EQ(state->TotalIcons(), 4);

    // A second registration changes nothing: the same state, its image list, its hook.
    const qint64 hook = state->OldWinProc;
    InitOwnerDrawnMenus(main.get(), new MenuImageList(9, main.get()));
    EXPECT_EQ(menuStateOf(main.get()), state);
    EXPECT_EQ(state->TotalIcons(), 4);
    EXPECT_EQ(state->OldWinProc, hook);
    EXPECT_EQ(menuModule().CurrentMenuWindow, QString::number(handleOf(main.get())));

    // Unhooked, the window's menus get the platform's handling; hooked again, the engine's.
    OwnerMenuStyle style;
    auto* popup = new OwnerMenu(QStringLiteral("&Company"), &style, main.get());
    popup->addAction(QStringLiteral("&Open"))->setProperty(OwnerMenu::MarkupProperty, QStringLiteral("{IMG:2}&Open"));
    const int prepared = menuModule().popupsPrepared;
    HookMenuWindow(false);
    EXPECT_EQ(state->OldWinProc, 0);
    MenuWindowProc(main.get(), WM_INITMENUPOPUP, qintptr(popup->handle()), 0);
    EXPECT_EQ(menuModule().popupsPrepared, prepared);
    HookMenuWindow(true);
    EXPECT_EQ(state->OldWinProc, hook);
    MenuWindowProc(main.get(), WM_INITMENUPOPUP, qintptr(popup->handle()), 0);
    EXPECT_EQ(menuModule().popupsPrepared, prepared + 1) << "one preparation: the engine is not in the chain twice";

    // Where the window stands among the open windows, an MDI main window said so.
    QWidget plainWindow;
    bool mdi = false, flag = false;
    EXPECT_NE(FindFormIndex(handleOf(main.get()), mdi), FindFormIndex(handleOf(&plainWindow), flag));
    EXPECT_TRUE(mdi);
    EXPECT_FALSE(flag);
    flag = true;
    EXPECT_EQ(FindFormIndex(12345, flag), 0) << "no such window";
    EXPECT_TRUE(flag) << "left as it was";

    // The state goes with its window.
    const QString key = QString::number(handleOf(main.get()));
    main.reset();
    EXPECT_EQ(menuModule().MenuStates.count(key), 0u);
}

TEST(MenuEngine, WhatIsPassedOnUntouched) {
    EngineHost host;
    QAction* open = host.item(QStringLiteral("{IMG:2}&Open"));
    const int prepared = menuModule().popupsPrepared;
    // The window's own system menu, and a popup handle of 0.
    EXPECT_FALSE(host.send(WM_INITMENUPOPUP, qintptr(host.popup->handle()), 0x10000));
    EXPECT_FALSE(host.send(WM_INITMENUPOPUP, 0, 0));
    EXPECT_EQ(menuModule().popupsPrepared, prepared);
    MeasureItemRecord r;
    EXPECT_FALSE(host.measure(open, r)) << "nothing prepared yet";

    // An MDI child's system menu is left alone.
    menuStateOf(&host.window)->GetSetMDIchildSysMenu(host.popup->handle(), true);
    host.initPopup();
    EXPECT_EQ(menuModule().popupsPrepared, prepared);
    menuStateOf(&host.window)->PurgeObsoleteMenus(host.popup->handle());

    EXPECT_FALSE(host.initPopup()) << "a popup's opening goes on to the platform too";
    EXPECT_EQ(menuModule().popupsPrepared, prepared + 1);
    ASSERT_TRUE(host.measure(open, r));
    EXPECT_EQ(r.itemHeight, std::max(QFontMetrics(host.popup->font()).height(), 10) + 6);

    // Items the state does not hold, and requests that are not for a menu, are passed on.
    QAction* late = host.item(QStringLiteral("Added later"));
    EXPECT_FALSE(host.measure(late, r));
    r.CtlType = 2;
    EXPECT_FALSE(host.measure(open, r));
    QImage canvas(200, 30, QImage::Format_RGB32);
    QPainter p(&canvas);
    DrawItemRecord d;
    d.hwndItem = host.popup->handle();
    d.hDC = &p;
    d.rcItem = QRect(0, 0, 200, 22);
    d.itemID = OwnerMenu::itemID(open);
    EXPECT_TRUE(host.send(WM_DRAWITEM, 0, qintptr(&d)));
    d.itemID = OwnerMenu::itemID(late);
    EXPECT_FALSE(host.send(WM_DRAWITEM, 0, qintptr(&d)));

    // A popup of a window that never registered is not served.
    QWidget stranger;
    OwnerMenu foreign(QStringLiteral("x"), &host.style, &stranger);
    EXPECT_FALSE(MenuWindowProc(&stranger, WM_INITMENUPOPUP, qintptr(foreign.handle()), 0));
    EXPECT_EQ(menuModule().popupsPrepared, prepared + 1);
}

TEST(MenuEngine, APopupIsPreparedOncePerMenuLoop) {
    EngineHost host;
    host.item(QStringLiteral("Reminders\tCtrl+Shift+F8"));
    host.item(QStringLiteral("{IMG:8}&Calculator\tF11"));
    MenuModule& m = menuModule();
    const int prepared = m.popupsPrepared, measured = m.itemsMeasured;

    host.send(WM_ENTERMENULOOP, 0, 0);
    host.initPopup();
    host.initPopup();
    EXPECT_EQ(m.popupsPrepared - prepared, 1);
    host.send(WM_EXITMENULOOP, 0, 0);
    host.initPopup();
    EXPECT_EQ(m.popupsPrepared - prepared, 2);
    EXPECT_EQ(m.itemsMeasured - measured, 2) << "unchanged items keep their sizes";

    // The popup's own openings: closed and opened again before the event loop turns is one loop.
    host.popup->popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host.popup));
    host.popup->hide();
    host.popup->popup(QPoint(10, 10));
    EXPECT_EQ(m.popupsPrepared - prepared, 3);
    host.popup->hide();
    turnEventLoop();
    EXPECT_FALSE(m.PreparedPopups.has_value()) << "the loop ended with the last popup";
    host.popup->popup(QPoint(10, 10));
    EXPECT_EQ(m.popupsPrepared - prepared, 4);
    host.popup->hide();
    turnEventLoop();
}

TEST(MenuEngine, PlatformVersionAndTheTabAllowance) {
    MenuModule& m = menuModule();
    struct Case {
        const char* version;
        qint16 from;
        qint16 allowance;
    };
    const Case cases[] = {{"1.4.10", 0, 32}, {"2.5.1", 32, 0}, {"2.5.0", 32, 0}, {"2.4.0", 32, 0},
                          {"1.4.0", 32, 32}, {"2.3.51", 0, 0}, {"", 32, 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        m.HotKeyAllowance = c.from;
        CheckPlatformVersion(QString::fromLatin1(c.version));
        EXPECT_EQ(m.HotKeyAllowance, c.allowance);
    }

    // With the allowance, a popup with a tab in a caption is that much narrower; without a tab, not.
    EngineHost tabbed, plain;
    tabbed.item(QStringLiteral("Medicine\tCtrl+M"));
    plain.item(QStringLiteral("Medicine Ctrl+M"));
    auto width = [](EngineHost& h) {
        h.initPopup();
        PanelInfo panel;
        QString caption;
        h.popup->panelInformation(panel, caption);
        return panel[0];
    };
    m.HotKeyAllowance = 0;
    const qint64 tabbedWidth = width(tabbed), plainWidth = width(plain);
    m.HotKeyAllowance = 32;
    EXPECT_EQ(width(tabbed), tabbedWidth - 32);
    EXPECT_EQ(width(plain), plainWidth);
    m.HotKeyAllowance = 0;
}

TEST(MenuEngine, WordHelpers) {
    struct Case {
        qint16 low;
        qint16 high;
        qint32 value;
    };
    for (const Case c : {Case{0, 0, 0}, Case{40, 12, 0x000C0028}, Case{-1, 0, 0x0000FFFF}, Case{0, -1, qint32(0xFFFF0000)},
                         Case{-2, -3, qint32(0xFFFDFFFE)}, Case{32767, -32768, qint32(0x80007FFF)}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(MakeLong(c.low, c.high), c.value);
        EXPECT_EQ(LoWord(c.value), c.low);
        EXPECT_EQ(HiWord(c.value), c.high);
    }
}

TEST(MenuEngine, APopupThatIsGoneLeavesTheState) {
    EngineHost host;
    host.item(QStringLiteral("&Open"));
    host.initPopup();
    auto* second = new OwnerMenu(QStringLiteral("M&asters"), &host.style, &host.window);
    second->addAction(QStringLiteral("Doctor"))->setProperty(OwnerMenu::MarkupProperty, QStringLiteral("Doctor"));
    MenuWindowProc(&host.window, WM_INITMENUPOPUP, qintptr(second->handle()), 0);
    clsMyMenu& state = *menuStateOf(&host.window);
    ASSERT_EQ(state.PanelIDcount(), 2);
    ASSERT_EQ(state.MenuIDcount(), 2);
    const MenuHandle gone = second->handle();
    delete second;
    EXPECT_EQ(state.PanelIDcount(), 1);
    EXPECT_EQ(state.MenuIDcount(), 1);
    EXPECT_EQ(state.GetPanelID(1), host.popup->handle());
    EXPECT_NE(state.GetPanelID(1), gone);
    EXPECT_EQ(menuModule().PendingPurgeWindow, 0);

    // A popup or item made after one is gone never takes its number, and so none of its records.
    auto* next = new OwnerMenu(QStringLiteral("M&asters"), &host.style, &host.window);
    EXPECT_NE(next->handle(), gone);
    QAction* first = next->addAction(QStringLiteral("Doctor"));
    const MenuHandle firstId = OwnerMenu::itemID(first);
    EXPECT_EQ(OwnerMenu::itemID(first), firstId);
    delete first;
    EXPECT_NE(OwnerMenu::itemID(next->addAction(QStringLiteral("-"))), firstId);
    delete next;
}

TEST(MenuEngine, CheckedItemsShowTheirBox) {
    EngineHost host;
    // A picture that covers nothing, so that the box shows through it.
    QPixmap clear(16, 16);
    clear.fill(Qt::transparent);
    auto* images = new MenuImageList({clear}, &host.window);
    menuStateOf(&host.window)->SetImageViewer(images);
    QAction* glyph = host.item(QStringLiteral("Plain"));
    QAction* icon = host.item(QStringLiteral("{IMG:1}Iconed"));
    for (QAction* a : {glyph, icon}) {
        a->setCheckable(true);
        a->setChecked(true);
    }
    host.popup->popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host.popup));
    const QImage shot = host.popup->grab().toImage();
    host.popup->hide();
    turnEventLoop();
    const QColor shadow(128, 128, 128), menuText(0, 0, 0);
    for (QAction* a : {glyph, icon}) {
        SCOPED_TRACE(a->text().toStdString());
        const int top = host.popup->actionGeometry(a).top();
        // The sunken box: its left edge in the shadow colour.
        EXPECT_EQ(QColor(shot.pixel(0, top + 3)), shadow);
        // The check glyph from (6, top + 6) on an item without picture only.
        const bool glyphDrawn = QColor(shot.pixel(9, top + 11)) == menuText && QColor(shot.pixel(12, top + 7)) == menuText;
        EXPECT_EQ(glyphDrawn, a == glyph);
    }
}
