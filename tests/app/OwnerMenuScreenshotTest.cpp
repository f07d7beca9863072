// The main window's popups drawn from their captions' markup: every caption reads, and a picture
// of the window with a popup open, for looking at by eye.
#include "MainWindowFixture.h"

#include "ui/OwnerMenu.h"

#include <QDir>
#include <QMenuBar>
#include <QPainter>
#include <QRegularExpression>

using namespace vantrel;

TEST(MainWindowMenus, EveryCaptionOfTheMainWindowReads) {
    static const QRegularExpression icon(QStringLiteral("^\\{IMG:(\\d+)\\}"));
    int bands = 0;
    for (const MenuEntry& e : mainMenuEntries()) {
        const QString caption = QString::fromUtf8(e.caption);
        const QString key = QString::fromLatin1(e.key);
        SCOPED_TRACE(caption.toStdString());
        // A "-" entry is a true separator: the menu holds no text for it.
        const QString seen = caption == QLatin1String("-") ? QString() : caption;
        const MenuCaption m = MenuCaption::parse(key.isEmpty() ? seen : seen + QLatin1Char('\t') + key, 64);
        if (MenuCaption::isSideBar(caption)) {
            ++bands;
            EXPECT_TRUE(m.sideBar);
            const SideBarDefinition d = SideBarDefinition::parse(caption);
            EXPECT_TRUE(d.isText());
            EXPECT_FALSE(d.caption.isEmpty());
            EXPECT_EQ(d.width, 32);
            EXPECT_TRUE(d.bold && d.gradient);
            EXPECT_EQ(d.foreColour, 0xFFFFFFu);
            continue;
        }
        if (caption.startsWith(QLatin1Char('-'))) {
            EXPECT_TRUE(m.separator);
            EXPECT_EQ(m.titled, caption.size() > 1);
            continue;
        }
        EXPECT_FALSE(m.separator);
        const auto match = icon.match(caption);
        EXPECT_EQ(m.icon, match.hasMatch() ? match.captured(1).toInt() : 0);
        EXPECT_EQ(m.hotKey, key);
        EXPECT_EQ(m.text, QString(caption).remove(icon).trimmed());
    }
    EXPECT_EQ(bands, 8);
}

TEST_F(MainWindowTest, PopupsAreOwnerDrawnWithTheirSideBars) {
    MDIForm1* main = MDIForm1::instance();
    main->resize(1000, 700);
    main->show();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    logIn(1);

    struct Case {
        const char* menu;
        QColor top;
    };
    const Case cases[] = {{"File", QColor(155, 0, 0)}, {"mnuTransaction", QColor(255, 0, 0)}};
    QImage lastShot;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu);
        auto* popup = qobject_cast<OwnerMenu*>(main->topMenu(QString::fromLatin1(c.menu)));
        ASSERT_NE(popup, nullptr);
        const QPoint at = main->menuBar()->mapToGlobal(main->menuBar()->actionGeometry(popup->menuAction()).bottomLeft());
        popup->popup(at);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
        const QImage shot = popup->grab().toImage();
        const MenuPanel& panel = popup->ensurePrepared();
        EXPECT_EQ(panel.sideBarWidth, 32);
        EXPECT_EQ(shot.width(), panel.width + OwnerMenu::ItemMargin);
        EXPECT_EQ(shot.height(), panel.height);
        EXPECT_EQ(QColor(shot.pixel(0, 0)), c.top);
        EXPECT_EQ(QColor(shot.pixel(31, 0)), c.top);
        EXPECT_LT(QColor(shot.pixel(0, shot.height() - 1)).red(), c.top.red());

        // The window with the popup where it opened.
        QImage whole = main->grab().toImage().convertToFormat(QImage::Format_RGB32);
        {
            QPainter p(&whole);
            p.drawImage(main->mapFromGlobal(popup->pos()), shot);
        }
        const QString dir = QDir::temp().filePath(QStringLiteral("vantrel-menu-shots"));
        QDir().mkpath(dir);
        ASSERT_TRUE(whole.save(QDir(dir).filePath(QStringLiteral("MDIForm1-%1.png").arg(QString::fromLatin1(c.menu)))));
        popup->hide();
        lastShot = whole;
    }
    EXPECT_FALSE(lastShot.isNull());
}
