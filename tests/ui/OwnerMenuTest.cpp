#include "ui/OwnerMenu.h"

#include <QAction>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

using namespace vantrel;

namespace {

const char* kCompanyBar =
    "{SIDEBAR:TEXT|CAPTION:Company|Font:Arial|BOLD|Fsize:12|Fcolor:16777215|Bcolor:155|Gradient}";

// Adds an item as the main window does: the plain text on the action, the markup beside it.
QAction* add(QMenu& menu, const QString& caption) {
    QAction* a = nullptr;
    if (caption.startsWith(QLatin1Char('-'))) {
        a = caption.size() > 1 ? menu.addSection(caption.mid(1)) : menu.addSeparator();
    } else {
        a = menu.addAction(QString(caption).remove(QRegularExpression(QStringLiteral("^\\{IMG:\\d+\\}"))));
        if (MenuCaption::isSideBar(caption)) a->setVisible(false);
    }
    a->setProperty(OwnerMenu::MarkupProperty, caption);
    return a;
}

void fill(QMenu& menu, const QStringList& captions) {
    for (const QString& c : captions) add(menu, c);
}

QImage shoot(OwnerMenu& menu) {
    menu.popup(QPoint(10, 10));
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&menu));
    const QImage img = menu.grab().toImage();
    menu.hide();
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

} // namespace

TEST(OwnerMenu, CompanyPopupHasItsSideBarAndShiftedText) {
    OwnerMenuStyle style(OwnerMenuStyle::plainPictures(64));
    const QStringList items = {QStringLiteral("{IMG:2}&Open"), QStringLiteral("{IMG:3}&Backup"),
                               QStringLiteral("Delete Company"), QStringLiteral("{IMG:6}E&xit")};
    OwnerMenu withBar(QStringLiteral("&Company"), &style);
    add(withBar, QString::fromLatin1(kCompanyBar));
    fill(withBar, items);
    OwnerMenu plain(QStringLiteral("&Company"), &style);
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
    const MenuPanel* panel = style.state().panel(&withBar);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->sideBarFont.pixelSize(), 16); // 12 points
    EXPECT_TRUE(panel->sideBarFont.bold());
    EXPECT_EQ(panel->height, a.height());

    // Text 35 pixels further right (32 band + 3 gap), on the row without an icon.
    QAction* delA = withBar.actions().at(3);
    QAction* delB = plain.actions().at(2);
    const int withLeft = textLeft(a, withBar, delA, 32);
    const int plainLeft = textLeft(b, plain, delB, 0);
    EXPECT_EQ(withLeft - plainLeft, 35);
}

TEST(OwnerMenu, PicturesDrawnOnFirstUseLookAsTheListDrawnAhead) {
    OwnerMenuStyle ahead(OwnerMenuStyle::plainPictures(64)), onUse(OwnerMenuStyle::PlainPictures{64});
    const QStringList items = {QStringLiteral("{IMG:2}&Open"), QStringLiteral("{IMG:64}&Backup"), QStringLiteral("Plain"),
                               QStringLiteral("{IMG:65}Beyond the list")};
    OwnerMenu a(QStringLiteral("&Company"), &ahead), b(QStringLiteral("&Company"), &onUse);
    fill(a, items);
    fill(b, items);
    const QImage drawnAhead = shoot(a);
    ASSERT_FALSE(drawnAhead.isNull());
    EXPECT_EQ(drawnAhead, shoot(b));
    EXPECT_EQ(onUse.imageCount(), 64);
    EXPECT_EQ(onUse.images().size(), 64);
    EXPECT_EQ(onUse.images().at(63).toImage(), ahead.images().at(63).toImage());
}

TEST(OwnerMenu, IconColumnAndItemHeights) {
    OwnerMenuStyle style(OwnerMenuStyle::plainPictures(4));
    OwnerMenu noIcon(QStringLiteral("a"), &style), oneIcon(QStringLiteral("b"), &style);
    fill(noIcon, {QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("-"),
                  QStringLiteral("-IPD Record"), QStringLiteral("Gamma\tCtrl+G")});
    fill(oneIcon, {QStringLiteral("{IMG:1}Alpha"), QStringLiteral("Beta"), QStringLiteral("-"),
                   QStringLiteral("-IPD Record"), QStringLiteral("Gamma\tCtrl+G")});
    const QImage a = shoot(noIcon);
    const QImage b = shoot(oneIcon);
    EXPECT_EQ(b.width() - a.width(), 18);
    EXPECT_EQ(textLeft(b, oneIcon, oneIcon.actions().at(1), 0) - textLeft(a, noIcon, noIcon.actions().at(1), 0), 18);
    EXPECT_EQ(style.state().panel(&noIcon)->textLeft(), 10);
    EXPECT_EQ(style.state().panel(&oneIcon)->textLeft(), 28);

    const int textH = std::max(QFontMetrics(noIcon.font()).height(), 10) + 6;
    EXPECT_GE(textH, 16);
    EXPECT_EQ(noIcon.actionGeometry(noIcon.actions().at(0)).height(), textH);
    EXPECT_EQ(noIcon.actionGeometry(noIcon.actions().at(2)).height(), 5);
    EXPECT_EQ(noIcon.actionGeometry(noIcon.actions().at(3)).height(),
              QFontMetrics(OwnerMenuStyle::titleFont()).height() + 6);
    // One width for every item.
    for (QAction* act : noIcon.actions()) EXPECT_EQ(noIcon.actionGeometry(act).width(), a.width());
}

TEST(OwnerMenu, SideBarFitsDownToFourPointsOrIsLeftOut) {
    OwnerMenuStyle style;
    struct Case {
        const char* bar;
        int items;
        int pixelSize; // 0: no side bar
    };
    const Case cases[] = {
        {kCompanyBar, 4, 16},
        {"{SIDEBAR:TEXT|CAPTION:Transactions|Font:Arial|BOLD|Fsize:12|Bcolor:255}", 3, 0}, // set below
        {"{SIDEBAR:TEXT|CAPTION:A side bar title far longer than this popup is tall|Bcolor:255}", 1, 0},
        {"{SIDEBAR:TEXT|WIDTH:1|CAPTION:Company|Bcolor:255}", 4, 0},
    };
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.bar);
        OwnerMenu menu(QStringLiteral("m"), &style);
        add(menu, QString::fromLatin1(c.bar));
        for (int k = 0; k < c.items; ++k) add(menu, QStringLiteral("Item %1").arg(k));
        const MenuPanel& panel = menu.ensurePrepared();
        if (i == 1) {
            // Too tall at 12 points for three rows, so a smaller size, still at least 4 points.
            const int full = QFontMetrics([] {
                QFont f(QStringLiteral("Liberation Sans"));
                f.setBold(true);
                f.setPixelSize(16);
                return f;
            }()).horizontalAdvance(QStringLiteral("Transactions"));
            ASSERT_GT(full, panel.height);
            EXPECT_EQ(panel.sideBarWidth, 32);
            EXPECT_LT(panel.sideBarFont.pixelSize(), 16);
            EXPECT_GE(panel.sideBarFont.pixelSize(), 5);
            EXPECT_LE(panel.sideBarTextWidth, panel.height);
            continue;
        }
        EXPECT_EQ(panel.sideBarWidth, c.pixelSize ? 32 : 0);
        if (c.pixelSize) EXPECT_EQ(panel.sideBarFont.pixelSize(), c.pixelSize);
    }
}

TEST(OwnerMenu, RecordsAreKeptUntilACaptionOrTheItemSetChanges) {
    OwnerMenuStyle style;
    OwnerMenu menu(QStringLiteral("m"), &style);
    add(menu, QString::fromLatin1(kCompanyBar));
    fill(menu, {QStringLiteral("&Open"), QStringLiteral("&Backup"), QStringLiteral("Delete Company")});
    shoot(menu);
    const int measured = style.state().measured();
    const int built = style.state().sideBarsBuilt();
    EXPECT_EQ(measured, 4);
    EXPECT_EQ(built, 1);

    shoot(menu); // unchanged: nothing read again
    EXPECT_EQ(style.state().measured(), measured);
    EXPECT_EQ(style.state().sideBarsBuilt(), built);

    QAction* backup = menu.actions().at(2);
    backup->setProperty(OwnerMenu::MarkupProperty, QStringLiteral("&Backup\tF9"));
    shoot(menu);
    EXPECT_EQ(style.state().measured(), measured + 1);
    EXPECT_EQ(style.state().item(&menu, backup)->parsed.hotKey, QStringLiteral("F9"));

    const int heightBefore = style.state().panel(&menu)->height;
    menu.actions().at(3)->setVisible(false);
    const QImage img = shoot(menu);
    EXPECT_LT(style.state().panel(&menu)->height, heightBefore);
    EXPECT_EQ(style.state().sideBarsBuilt(), built + 2); // once for the caption after it, once for the height
    EXPECT_EQ(img.height(), style.state().panel(&menu)->height);
}

TEST(OwnerMenu, PictureSideBarsByNumberOrByControl) {
    OwnerMenuStyle style;
    QPixmap tall(64, 400);
    tall.fill(QColor(10, 120, 200));
    QPixmap small(16, 16);
    small.fill(QColor(200, 30, 40));
    style.setPicture(7, tall);

    // A window with a label holding a picture, as a screen names its picture box.
    QWidget window;
    auto* pictureBox = new QLabel(&window);
    pictureBox->setObjectName(QStringLiteral("picSide(2)"));
    pictureBox->setPixmap(small);

    struct Case {
        const char* bar;
        QSize drawn;  // empty: no side bar
        QPoint at;
        QColor back;
    };
    const Case cases[] = {
        // 64 x 400 in a band 32 wide and 100 high: scaled by the smaller factor, 0.25.
        {"{SIDEBAR:7|BCOLOR:255}", QSize(16, 100), QPoint(8, 0), QColor(255, 0, 0)},
        // A small picture stands unscaled in the middle; BACK takes its corner colour.
        {"{SIDEBAR:picSide(2)|BCOLOR:BACK}", QSize(16, 16), QPoint(8, 42), QColor(200, 30, 40)},
        {"{SIDEBAR:picSide(9)|BCOLOR:255}", QSize(), QPoint(), QColor()},  // no such control
        {"{SIDEBAR:8|BCOLOR:255}", QSize(), QPoint(), QColor()},           // no such picture
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bar);
        OwnerMenu menu(QStringLiteral("m"), &style, &window);
        add(menu, QString::fromLatin1(c.bar));
        for (int k = 0; k < 20; ++k) add(menu, QStringLiteral("-"));  // plain separators, 5 high each
        const MenuPanel& panel = menu.ensurePrepared();
        ASSERT_EQ(panel.height, 100);
        EXPECT_EQ(panel.sideBarWidth, c.drawn.isEmpty() ? 0 : 32);
        if (c.drawn.isEmpty()) continue;
        EXPECT_EQ(panel.sideBarPicture.size(), c.drawn);
        EXPECT_EQ(panel.sideBarPictureAt, c.at);
        EXPECT_EQ(panel.sideBarBack, c.back);
        // Painted: the band in its colour, the picture over it.
        QImage band(32, 100, QImage::Format_RGB32);
        QPainter p(&band);
        OwnerMenuStyle::paintSideBar(p, panel);
        p.end();
        EXPECT_EQ(QColor(band.pixel(c.at + QPoint(1, 1))), QColor(c.drawn == QSize(16, 16) ? small.toImage().pixel(0, 0) : tall.toImage().pixel(0, 0)));
    }
}

TEST(OwnerMenu, BitmapPicturesLeaveTheirCornerColourOutUnlessDrawnPlain) {
    // A bitmap (no alpha): magenta ground, a black square in the middle.
    QImage bitmap(16, 16, QImage::Format_RGB32);
    bitmap.fill(QColor(255, 0, 255));
    for (int y = 5; y < 11; ++y)
        for (int x = 5; x < 11; ++x) bitmap.setPixel(x, y, qRgb(0, 0, 0));
    OwnerMenuStyle style({QPixmap::fromImage(bitmap), OwnerMenuStyle::plainPicture(1)});
    OwnerMenu menu(QStringLiteral("&Utilities"), &style);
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
        return QPoint(4, r.top() + (r.height() - 16) / 2);   // the picture's top-left pixel
    };
    auto at = [&](int i, int dx, int dy) { return QColor(shot.pixel(cell(i) + QPoint(dx, dy))); };
    const QColor menuColour = at(5, 0, 0);   // the plain picture's transparent corner shows the menu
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
