#include "ui/OwnerMenu.h"
#include "ui/SystemColours.h"

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QPainter>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

using namespace vantrel;

namespace ownermenutest {

const char* kCompanyBar =
    "{SIDEBAR:TEXT|CAPTION:Company|Font:Arial|BOLD|Fsize:12|Fcolor:16777215|Bcolor:155|Gradient}";

// A window registered with the menu engine, as the main window registers at its start.
struct Registered {
    OwnerMenuStyle style; // outlives the popups of the window
    QWidget window;
    MenuImageList* images;
    explicit Registered(MenuImageList* list = nullptr) : images(list ? list : new MenuImageList(64)) {
        images->setParent(&window);
        InitOwnerDrawnMenus(&window, images);
    }
    clsMyMenu& state() { return *menuStateOf(&window); }
    // The popup's panel as the engine reads it back; all 0 when it has none.
    static PanelInfo panel(const OwnerMenu& menu, QString* caption = nullptr) {
        PanelInfo info(PanelSlots, 0);
        QString c;
        menu.panelInformation(info, c);
        if (caption) *caption = c;
        return info;
    }
    // Prepares a popup as its opening does, outside a menu loop.
    bool prepare(OwnerMenu& menu) { return MenuWindowProc(&window, WM_INITMENUPOPUP, qintptr(menu.handle()), 0); }
};

// Adds an item as the main window does: the plain text on the action, the markup beside it.
QAction* add(QMenu& menu, const QString& caption) {
    QAction* a = nullptr;
    if (caption.startsWith(QLatin1Char('-'))) {
        a = caption.size() > 1 ? menu.addSection(caption.mid(1)) : menu.addSeparator();
    } else {
        a = menu.addAction(QString(caption).remove(QRegularExpression(QStringLiteral("^\\{IMG:\\d+(\\|.)?\\}"))));
        if (MenuCaption::isSideBar(caption)) a->setVisible(false);
    }
    a->setProperty(OwnerMenu::MarkupProperty, caption);
    return a;
}

void fill(QMenu& menu, const QStringList& captions) {
    for (const QString& c : captions) add(menu, c);
}

// Lets a menu loop that ended run out: the engine notes its end once the event loop turns.
void endMenuLoop() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

QImage shoot(OwnerMenu& menu) {
    menu.popup(QPoint(10, 10));
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&menu));
    const QImage img = menu.grab().toImage();
    menu.hide();
    endMenuLoop();
    return img;
}

// Leftmost dark pixel of the rows of `a`, from column `from` on.
int textLeft(const QImage& img, const QMenu& menu, QAction* a, int from) {
    const QRect r = menu.actionGeometry(a);
    int best = img.width();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = from; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 90) {
                best = std::min(best, x);
                break;
            }
    return best;
}

} // namespace ownermenutest

using namespace ownermenutest;

TEST(OwnerMenu, CompanyPopupHasItsSideBarAndShiftedText) {
    Registered host;
    const QStringList items = {QStringLiteral("{IMG:2}&Open"), QStringLiteral("{IMG:3}&Backup"),
                               QStringLiteral("Delete Company"), QStringLiteral("{IMG:6}E&xit")};
    OwnerMenu withBar(QStringLiteral("&Company"), &host.style, &host.window);
    add(withBar, QString::fromLatin1(kCompanyBar));
    fill(withBar, items);
    OwnerMenu plain(QStringLiteral("&Company"), &host.style, &host.window);
    fill(plain, items);

    const QImage a = shoot(withBar);
    const QImage b = shoot(plain);
    ASSERT_FALSE(a.isNull());
    EXPECT_EQ(a.width() - b.width(), 32);
    EXPECT_EQ(a.height(), b.height());

    // The band: 32 columns, dark red on the top row, darker further down, never below 0.
    for (int x = 0; x < 32; ++x) EXPECT_EQ(QColor(a.pixel(x, 0)), QColor(155, 0, 0)) << x;
    EXPECT_NE(QColor(a.pixel(32, 0)), QColor(155, 0, 0));
    int last = 155;
    for (int y = 1; y < a.height(); ++y) {
        const QColor c(a.pixel(1, y));
        EXPECT_LE(c.red(), last);
        EXPECT_EQ(c.green(), 0);
        last = c.red();
    }
    EXPECT_LT(last, 155);
    // Its white title.
    int white = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < 32; ++x) white += QColor(a.pixel(x, y)) == QColor(Qt::white);
    EXPECT_GT(white, 20);
    QString title;
    const PanelInfo panel = Registered::panel(withBar, &title);
    EXPECT_EQ(title, QStringLiteral("Company"));
    EXPECT_EQ(panel[9], 4 | 32);
    const QFont font = menuFonts().value(panel[10]);
    EXPECT_EQ(font.pixelSize(), 16); // 12 points
    EXPECT_TRUE(font.bold());
    EXPECT_EQ(panel[1], a.height());
    EXPECT_EQ(panel[0], a.width()) << "the panel and the platform's room for a submenu arrow";

    // Text 35 pixels further right (32 band + 3 gap), on the row without an icon.
    QAction* delA = withBar.actions().at(3);
    QAction* delB = plain.actions().at(2);
    const int withLeft = textLeft(a, withBar, delA, 32);
    const int plainLeft = textLeft(b, plain, delB, 0);
    EXPECT_EQ(withLeft - plainLeft, 35);
}

TEST(OwnerMenu, PicturesDrawnOnFirstUseLookAsTheListDrawnAhead) {
    QList<QPixmap> drawn;
    for (int i = 0; i < 64; ++i) drawn.append(MenuImageList::plainPicture(i));
    Registered ahead(new MenuImageList(drawn)), onUse(new MenuImageList(64));
    const QStringList items = {QStringLiteral("{IMG:2}&Open"), QStringLiteral("{IMG:64}&Backup"), QStringLiteral("Plain"),
                               QStringLiteral("{IMG:65}Beyond the list")};
    OwnerMenu a(QStringLiteral("&Company"), &ahead.style, &ahead.window), b(QStringLiteral("&Company"), &onUse.style, &onUse.window);
    fill(a, items);
    fill(b, items);
    const QImage drawnAhead = shoot(a);
    ASSERT_FALSE(drawnAhead.isNull());
    EXPECT_EQ(drawnAhead, shoot(b));
    EXPECT_EQ(onUse.images->count(), 64);
    EXPECT_EQ(onUse.images->picture(64).toImage(), ahead.images->picture(64).toImage());
    EXPECT_TRUE(onUse.images->picture(65).isNull());
}

TEST(OwnerMenu, IconColumnItemHeightsAndOneWidth) {
    Registered host(new MenuImageList(4));
    OwnerMenu noIcon(QStringLiteral("a"), &host.style, &host.window), oneIcon(QStringLiteral("b"), &host.style, &host.window);
    fill(noIcon, {QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("-"),
                  QStringLiteral("-IPD Record"), QStringLiteral("Gamma\tCtrl+G")});
    fill(oneIcon, {QStringLiteral("{IMG:1}Alpha"), QStringLiteral("Beta"), QStringLiteral("-"),
                   QStringLiteral("-IPD Record"), QStringLiteral("Gamma\tCtrl+G")});
    const QImage a = shoot(noIcon);
    const QImage b = shoot(oneIcon);
    EXPECT_EQ(b.width() - a.width(), 18);
    EXPECT_EQ(textLeft(b, oneIcon, oneIcon.actions().at(1), 0) - textLeft(a, noIcon, noIcon.actions().at(1), 0), 18);
    EXPECT_EQ(Registered::panel(noIcon)[3], 5);
    EXPECT_EQ(Registered::panel(oneIcon)[3], 23);

    const int textH = std::max(QFontMetrics(noIcon.font()).height(), 10) + 6;
    EXPECT_GE(textH, 16);
    EXPECT_EQ(noIcon.actionGeometry(noIcon.actions().at(0)).height(), textH);
    EXPECT_EQ(noIcon.actionGeometry(noIcon.actions().at(2)).height(), 5);
    EXPECT_EQ(noIcon.actionGeometry(noIcon.actions().at(3)).height(),
              QFontMetrics(OwnerMenuStyle::titleFont()).height() + 6);
    // Every item answers a measure with the panel's width, and is drawn that wide.
    const int panelWidth = int(Registered::panel(noIcon)[0]) - 16;
    for (QAction* act : noIcon.actions()) {
        MeasureItemRecord m;
        m.itemID = OwnerMenu::itemID(act);
        m.popup = noIcon.handle();
        ASSERT_TRUE(MenuWindowProc(&host.window, WM_MEASUREITEM, 0, qintptr(&m)));
        EXPECT_EQ(m.itemWidth, panelWidth);
        EXPECT_EQ(noIcon.actionGeometry(act).width(), a.width());
    }
    // The titled separator is measured with two blanks behind its title, and stores the title.
    host.state().SetMenuID(OwnerMenu::itemID(noIcon.actions().at(3)), noIcon.handle(), false, false);
    EXPECT_EQ(host.state().Caption(), QStringLiteral("IPD Record"));
    const QFontMetrics title(OwnerMenuStyle::titleFont());
    auto width = [&](const char* text) {
        return title.boundingRect(QRect(), Qt::TextSingleLine | Qt::TextShowMnemonic, QString::fromLatin1(text)).width();
    };
    ASSERT_GT(width("IPD Record  "), width("IPD Record"));
    EXPECT_EQ(LoWord(host.state().ItemWidth()), width("IPD Record  "));
}

TEST(OwnerMenu, SideBarFitsDownToFourPointsOrIsLeftOut) {
    Registered host;
    struct Case {
        const char* bar;
        int items;
        int pixelSize; // 0: no side bar; -1: smaller than 12 points, at least 4
    };
    const Case cases[] = {
        {kCompanyBar, 4, 16},
        {"{SIDEBAR:TEXT|CAPTION:Transactions|Font:Arial|BOLD|Fsize:12|Bcolor:255}", 3, -1},
        {"{SIDEBAR:TEXT|CAPTION:A side bar title far longer than this popup is tall|Bcolor:255}", 1, 0},
        {"{SIDEBAR:TEXT|WIDTH:1|CAPTION:Company|Bcolor:255}", 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bar);
        OwnerMenu menu(QStringLiteral("m"), &host.style, &host.window);
        add(menu, QString::fromLatin1(c.bar));
        for (int k = 0; k < c.items; ++k) add(menu, QStringLiteral("Item %1").arg(k));
        host.prepare(menu);
        const PanelInfo panel = Registered::panel(menu);
        EXPECT_EQ(panel[4], c.pixelSize ? 32 : 0);
        if (!c.pixelSize) {
            EXPECT_EQ(panel[10], 0);
            continue;
        }
        const QFont font = menuFonts().value(panel[10]);
        const int textWidth = HiWord(qint32(panel[5]));
        EXPECT_LE(textWidth, panel[1]);
        if (c.pixelSize > 0) {
            EXPECT_EQ(font.pixelSize(), c.pixelSize);
            continue;
        }
        // Too tall at 12 points for three rows, so a smaller size, still at least 4 points.
        QFont full(OwnerMenuStyle::fontFamily(QStringLiteral("Arial")));
        full.setBold(true);
        full.setPixelSize(16);
        ASSERT_GT(QFontMetrics(full).horizontalAdvance(QStringLiteral("Transactions")), panel[1]);
        EXPECT_LT(font.pixelSize(), 16);
        EXPECT_GE(font.pixelSize(), 5);
    }
}

TEST(OwnerMenu, RecordsAreKeptUntilACaptionOrTheItemSetChanges) {
    Registered host;
    MenuModule& m = menuModule();
    OwnerMenu menu(QStringLiteral("m"), &host.style, &host.window);
    add(menu, QString::fromLatin1(kCompanyBar));
    fill(menu, {QStringLiteral("&Open"), QStringLiteral("&Backup"), QStringLiteral("Delete Company")});
    const int measured = m.itemsMeasured, built = m.sideBarsBuilt;
    shoot(menu);
    EXPECT_EQ(m.itemsMeasured - measured, 4);
    EXPECT_EQ(m.sideBarsBuilt - built, 1);
    const MenuHandle font = Registered::panel(menu)[10];
    // The side-bar item is measured 0 high, as wide as the panel.
    MeasureItemRecord band;
    band.itemID = OwnerMenu::itemID(menu.actions().at(0));
    band.popup = menu.handle();
    ASSERT_TRUE(MenuWindowProc(&host.window, WM_MEASUREITEM, 0, qintptr(&band)));
    EXPECT_EQ(band.itemHeight, 0);
    EXPECT_EQ(band.itemWidth, Registered::panel(menu)[0] - 16);

    shoot(menu); // unchanged: nothing read again, the same font
    EXPECT_EQ(m.itemsMeasured - measured, 4);
    EXPECT_EQ(m.sideBarsBuilt - built, 1);
    EXPECT_EQ(Registered::panel(menu)[10], font);

    // A caption with a hot key, then without one: no hot key is left behind.
    QAction* backup = menu.actions().at(2);
    backup->setProperty(OwnerMenu::MarkupProperty, QStringLiteral("&Backup\tF9"));
    shoot(menu);
    EXPECT_EQ(m.itemsMeasured - measured, 5);
    clsMyMenu& s = host.state();
    ASSERT_TRUE(s.SetMenuID(OwnerMenu::itemID(backup), menu.handle(), false, false));
    EXPECT_EQ(s.Caption(), QStringLiteral("&Backup F9"));
    EXPECT_EQ(s.HotKeyPos(), 8);
    backup->setProperty(OwnerMenu::MarkupProperty, QStringLiteral("&Backup"));
    shoot(menu);
    ASSERT_TRUE(s.SetMenuID(OwnerMenu::itemID(backup), menu.handle(), false, false));
    EXPECT_EQ(s.Caption(), QStringLiteral("&Backup"));
    EXPECT_EQ(s.HotKeyPos(), 0);
    EXPECT_EQ(HiWord(s.ItemWidth()), 0);

    // An item hidden: the side bar is made again to the new height, the old font deleted, and the
    // width counts the side bar once.
    const PanelInfo before = Registered::panel(menu);
    const int builtBefore = m.sideBarsBuilt;
    menu.actions().at(1)->setVisible(false);
    const QImage img = shoot(menu);
    const PanelInfo after = Registered::panel(menu);
    EXPECT_LT(after[1], before[1]);
    EXPECT_EQ(m.sideBarsBuilt - builtBefore, 1);
    EXPECT_FALSE(menuFonts().contains(before[10]));
    EXPECT_TRUE(menuFonts().contains(after[10]));
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(img.height(), after[1]);
}

TEST(OwnerMenu, PictureSideBarsByNumberOrByControl) {
    Registered host;
    QPixmap tall(64, 400);
    tall.fill(QColor(10, 120, 200));
    QPixmap small(16, 16);
    small.fill(QColor(200, 30, 40));
    menuPictures().put(7, tall);

    // A picture box of the window, as a screen names one of a control array.
    auto* pictureBox = new QLabel(&host.window);
    pictureBox->setObjectName(QStringLiteral("picSide(2)"));
    pictureBox->setPixmap(small);

    struct Case {
        const char* bar;
        QSize drawn; // empty: no side bar
        QPoint at;
        QColor back;
    };
    const Case cases[] = {
        // 64 x 400 in a band 32 wide and 100 high: scaled by the smaller factor, 0.25.
        {"{SIDEBAR:7|BCOLOR:255}", QSize(16, 100), QPoint(8, 0), QColor(255, 0, 0)},
        // A small picture stands unscaled in the middle; BACK takes its corner colour.
        {"{SIDEBAR:picSide(2)|BCOLOR:BACK}", QSize(16, 16), QPoint(8, 42), QColor(200, 30, 40)},
        {"{SIDEBAR:picSide(9)|BCOLOR:255}", QSize(), QPoint(), QColor()}, // no such control
        {"{SIDEBAR:8|BCOLOR:255}", QSize(), QPoint(), QColor()},          // no such picture
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bar);
        OwnerMenu menu(QStringLiteral("m"), &host.style, &host.window);
        add(menu, QString::fromLatin1(c.bar));
        for (int k = 0; k < 20; ++k) add(menu, QStringLiteral("-")); // plain separators, 5 high each
        host.prepare(menu);
        QString caption = QStringLiteral("x");
        const PanelInfo panel = Registered::panel(menu, &caption);
        ASSERT_EQ(panel[1], 100);
        EXPECT_EQ(panel[4], c.drawn.isEmpty() ? 0 : 32);
        if (c.drawn.isEmpty()) continue;
        EXPECT_EQ(panel[9] & 2, 2);
        EXPECT_TRUE(caption.isEmpty());
        EXPECT_EQ(QSize(LoWord(qint32(panel[7])), HiWord(qint32(panel[7]))), c.drawn);
        EXPECT_EQ(QPoint(LoWord(qint32(panel[5])), HiWord(qint32(panel[5]))), c.at);
        EXPECT_EQ(oleToQColor(quint32(panel[6])), c.back);
        // Painted: the band in its colour, the picture over it.
        QImage band(32, 100, QImage::Format_RGB32);
        QPainter p(&band);
        PaintSideBar(p, panel, caption);
        p.end();
        EXPECT_EQ(QColor(band.pixel(0, 0)), c.back);
        EXPECT_EQ(QColor(band.pixel(c.at + QPoint(1, 1))),
                  QColor(c.drawn == QSize(16, 16) ? small.toImage().pixel(0, 0) : tall.toImage().pixel(0, 0)));
    }
}

TEST(OwnerMenu, BitmapPicturesLeaveTheirCornerColourOutUnlessDrawnPlain) {
    // A bitmap (no alpha): magenta ground, a black square in the middle.
    QImage bitmap(16, 16, QImage::Format_RGB32);
    bitmap.fill(QColor(255, 0, 255));
    for (int y = 5; y < 11; ++y)
        for (int x = 5; x < 11; ++x) bitmap.setPixel(x, y, qRgb(0, 0, 0));
    Registered host(new MenuImageList({QPixmap::fromImage(bitmap), MenuImageList::plainPicture(1)}));
    OwnerMenu menu(QStringLiteral("&Utilities"), &host.style, &host.window);
    fill(menu, {QStringLiteral("{IMG:1}Mode nought"), QStringLiteral("{IMG:1|Y}Mode one"), QStringLiteral("{IMG:1|N}Mode two"),
                QStringLiteral("{IMG:1}Disabled nought"), QStringLiteral("{IMG:1|N}Disabled two"),
                QStringLiteral("{IMG:2|N}Own mask")});
    menu.actions().at(3)->setEnabled(false);
    menu.actions().at(4)->setEnabled(false);
    const QImage shot = shoot(menu);
    ASSERT_FALSE(shot.isNull());
    const QColor magenta(255, 0, 255);
    auto cell = [&](int i) {
        const QRect r = menu.actionGeometry(menu.actions().at(i));
        return QPoint(4, r.top() + (r.height() - 16) / 2); // the picture's top-left pixel
    };
    auto at = [&](int i, int dx, int dy) { return QColor(shot.pixel(cell(i) + QPoint(dx, dy))); };
    const QColor menuColour = at(5, 0, 0); // the plain picture's transparent corner shows the menu
    struct Case {
        int item;
        bool cornerDrawn;
    };
    for (const Case c : {Case{0, false}, Case{1, false}, Case{2, true}}) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(at(c.item, 0, 0) == magenta, c.cornerDrawn);
        EXPECT_EQ(at(c.item, 1, 1) == magenta, c.cornerDrawn);
        if (!c.cornerDrawn) {
            EXPECT_EQ(at(c.item, 1, 1), menuColour);
        }
        EXPECT_EQ(at(c.item, 7, 7), QColor(Qt::black)) << "the picture itself is drawn";
    }
    // Embossed: with mode 0 only the square casts the look, with mode 2 the whole block does.
    EXPECT_EQ(at(3, 1, 1), menuColour);
    EXPECT_NE(at(4, 1, 1), menuColour);
}
