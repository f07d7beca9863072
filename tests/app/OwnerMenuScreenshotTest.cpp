// The main window's popups drawn from their captions' markup: every caption reads, and a picture
// of the window with a popup open, for looking at by eye.
#include "MainWindowFixture.h"

#include "ui/OwnerMenu.h"

#include <QDir>
#include <QMenuBar>
#include <QPainter>

using namespace vantrel;

namespace {

// The parse of a main-window caption as the menu stores it, with its key after a tab.
MenuCaption parsedEntry(const MenuEntry& e) {
    const QString caption = QString::fromUtf8(e.caption);
    const QString key = QString::fromLatin1(e.key);
    // A "-" entry is a true separator: the menu holds no text for it.
    const QString seen = caption == QLatin1String("-") ? QString() : caption;
    // The key is appended only when there is one, so an entry without a key is parsed with no tab
    // at all. For mnuQuickPayment the tab and "F5" follow the caption, and the parse gives them
    // back as hotKey "F5" beside the text "&Quick Payment".
    return MenuCaption::parse(key.isEmpty() ? seen : seen + QLatin1Char('\t') + key, 64);
}

// Exact, case-sensitive search where the first match wins. The pointer refers into the list of
// mainMenuEntries() and is null for an unknown name, so callers check it before use.
const MenuEntry* entryNamed(const char* name) {
    for (const MenuEntry& e : mainMenuEntries())
        if (qstrcmp(e.name, name) == 0) return &e;
    return nullptr;
}

} // namespace

TEST(MainWindowMenus, EveryKindOfCaptionOfTheMainWindowReads) {
    struct Case {
        const char* entry;
        int icon;
        const char* text;
        const char* hotKey;
        bool separator;
        bool titled;
    };
    // One row for each kind of caption. The text keeps its ampersands, as in "&O.P.D". A separator
    // with words of its own, such as "IPD Record", is titled; mnuline12 has none and is not.
    const Case cases[] = {
        {"Open", 2, "&Open", "", false, false},
        {"mnudelcompany", 0, "Delete Company", "", false, false},
        {"mnuMedicine", 0, "Medicine", "Ctrl+M", false, false},
        {"mnuOPD", 50, "&O.P.D", "Ctrl+O", false, false},
        {"mnuQuickPayment", 28, "&Quick Payment", "F5", false, false},
        {"mnuline12", 0, "", "", true, false},
        {"mnuSep16", 0, "IPD Record", "", true, true},
        {"Mnu12", 0, "Entry Registers-", "", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const MenuEntry* e = entryNamed(c.entry);
        ASSERT_NE(e, nullptr);
        const MenuCaption m = parsedEntry(*e);
        EXPECT_EQ(m.icon, c.icon);
        EXPECT_EQ(m.text, QString::fromUtf8(c.text));
        EXPECT_EQ(m.hotKey, QLatin1String(c.hotKey));
        EXPECT_EQ(m.separator, c.separator);
        EXPECT_EQ(m.titled, c.titled);
        EXPECT_FALSE(m.sideBar);
    }
    // Every popup's side bar, in menu order.
    QStringList bands;
    for (const MenuEntry& e : mainMenuEntries()) {
        const MenuCaption m = parsedEntry(e);
        if (!m.sideBar) {
            // Every other entry reads as plain text: no markup left over, its key found.
            EXPECT_FALSE(m.text.contains(QLatin1Char('{'))) << e.name;
            // An entry without a key must give an empty hotKey, so a key read out of plain caption
            // text fails here too.
            EXPECT_EQ(m.hotKey, QLatin1String(e.key)) << e.name;
            continue;
        }
        // The side bar is read from the raw caption, without the tab and key that parsedEntry()
        // may add.
        const SideBarDefinition d = SideBarDefinition::parse(QString::fromUtf8(e.caption));
        EXPECT_TRUE(d.isText()) << e.name;
        EXPECT_EQ(d.width, 32) << e.name;
        EXPECT_TRUE(d.bold && d.gradient) << e.name;
        EXPECT_EQ(d.foreColour, 0xFFFFFFu) << e.name;
        bands << d.caption;
    }
    // Comparing whole lists checks number and order as well as wording: a missing, extra or moved
    // side bar fails.
    EXPECT_EQ(bands, (QStringList{QStringLiteral("Company"), QStringLiteral("Masters"), QStringLiteral("Transactions"),
                                  QStringLiteral("Financial"), QStringLiteral("Reports"), QStringLiteral("Account Books"),
                                  QStringLiteral("Tool"), QStringLiteral("Help")}));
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
        // The cast gives null for a plain QMenu, so this is the check that the popup is owner
        // drawn.
        auto* popup = qobject_cast<OwnerMenu*>(main->topMenu(QString::fromLatin1(c.menu)));
        ASSERT_NE(popup, nullptr);
        // actionGeometry() is in the menu bar's coordinates while popup() takes a screen position,
        // hence the mapping.
        const QPoint at = main->menuBar()->mapToGlobal(main->menuBar()->actionGeometry(popup->menuAction()).bottomLeft());
        popup->popup(at);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
        const QImage shot = popup->grab().toImage();
        PanelInfo panel;
        QString title;
        ASSERT_TRUE(popup->panelInformation(panel, title));
        EXPECT_EQ(panel[4], 32);
        EXPECT_EQ(shot.width(), panel[0]);
        EXPECT_EQ(shot.height(), panel[1]);
        // With a side bar 32 wide, x = 0 and x = 31 are its outer columns. Equal colours there and
        // less red at the bottom show a gradient that runs downwards, not across.
        EXPECT_EQ(QColor(shot.pixel(0, 0)), c.top);
        EXPECT_EQ(QColor(shot.pixel(31, 0)), c.top);
        EXPECT_LT(QColor(shot.pixel(0, shot.height() - 1)).red(), c.top.red());

        // The window with the popup where it opened.
        QImage whole = main->grab().toImage().convertToFormat(QImage::Format_RGB32);
        {
            // The inner block ends the painter before the image is saved and copied.
            QPainter p(&whole);
            // The popup is a window of its own and is not part of main->grab(), so its picture is
            // drawn in at the place it has on screen.
            p.drawImage(main->mapFromGlobal(popup->pos()), shot);
        }
        const QString dir = QDir::temp().filePath(QStringLiteral("vantrel-menu-shots"));
        QDir().mkpath(dir);
        // These pictures stay in the temp folder after the test, one per menu, such as
        // MDIForm1-File.png; the next run overwrites them.
        ASSERT_TRUE(whole.save(QDir(dir).filePath(QStringLiteral("MDIForm1-%1.png").arg(QString::fromLatin1(c.menu)))));
        popup->hide();
        lastShot = whole;
    }
    EXPECT_FALSE(lastShot.isNull());
}
