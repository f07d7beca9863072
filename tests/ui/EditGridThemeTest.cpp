// The grid's colours following the desktop's look, and how its header band, caption bar and button
// cells are drawn in each look.
#include "EditGridTestUtil.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <memory>

using namespace vantrel;

namespace {

std::unique_ptr<QStyle> themeTestStyle(const char* name) {
    return std::unique_ptr<QStyle>(QStyleFactory::create(QString::fromLatin1(name)));
}

} // namespace

TEST(EditGridTheme, FollowingTheDesktopTakesThePresetOfItsColourScheme) {
    struct Case {
        bool themed;
        const char* scheme;
        int preset;
    };
    const Case cases[] = {
        {true, "Metallic", 1}, {true, "HomeStead", 2}, {true, "NormalColor", 0}, {true, "fusion", 0},
        {false, "Classic", 5},  {false, "Metallic", 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EditGrid::ThemePresetFor(c.themed, QString::fromLatin1(c.scheme)), c.preset) << c.scheme;

    // The classic look has no visual styles: following the desktop then changes no colour.
    auto classic = themeTestStyle("Windows");
    auto styled = themeTestStyle("Fusion");
    ASSERT_TRUE(classic && styled);
    EditGrid g;
    g.setStyle(styled.get());
    EXPECT_TRUE(g.IsThemed());
    g.setThemeColor(1);
    const OleColor silver = g.GridColor();
    g.setStyle(classic.get());
    EXPECT_FALSE(g.IsThemed());
    QSignalSpy themeChanged(&g, &EditGrid::ThemeChanged);
    g.setThemeColor(6);
    EXPECT_EQ(g.ThemeName(), QStringLiteral("Classic"));
    EXPECT_EQ(g.GridColor(), silver) << "the custom preset keeps the colours";

    // A change of look while the program runs is a theme change: the preset follows it.
    g.setStyle(styled.get());
    EXPECT_EQ(themeChanged.count(), 1);
    EXPECT_NE(g.ThemeName(), QStringLiteral("Classic"));
    EXPECT_EQ(g.GridColor(), Rgb(150, 190, 249)) << "the standard (blue) preset";
    EXPECT_EQ(g.BackColorSel(), Rgb(49, 106, 197));
    g.setStyle(nullptr);
}

TEST(EditGridTheme, ButtonCellsWithoutVisualStylesTakeTheGradientLook) {
    auto classic = themeTestStyle("Windows");
    ASSERT_TRUE(classic);
    auto g = testing_grid::shownGrid(300, 150);
    g->setStyle(classic.get());
    g->AddColumn(QStringLiteral("Name"), 1500);
    g->AddColumn(QStringLiteral("Go"), 1200, 4, GridType::Button);
    g->AddItem(QStringLiteral("Ravi\t"));
    g->AddItem(QStringLiteral("Sita\t"));
    g->setRedraw(true);
    g->Refresh();
    QRect ext;
    g->ColumnExtent(1, ext);
    const int top = g->RowTop(0);
    const int h = int(g->RowHeight(0));
    const QPoint middle(ext.left() + 4, top + h / 2);
    auto near = [](QRgb got, int r, int gr, int b) {
        return std::abs(qRed(got) - r) <= 24 && std::abs(qGreen(got) - gr) <= 24 && std::abs(qBlue(got) - b) <= 24;
    };
    // Normal: the theme's From-to-To gradient (the standard preset's blues), half way down.
    const QRgb normal = g->grabGrid().pixel(middle);
    EXPECT_TRUE(near(normal, 164, 195, 238)) << std::hex << normal;
    // Held down: the orange gradient from (232, 127, 8) to (247, 218, 124).
    QTest::mousePress(g->viewport(), Qt::LeftButton, {}, QPoint(ext.left() + ext.width() / 2, top + h / 2));
    const QRgb held = g->grabGrid().pixel(middle);
    EXPECT_TRUE(near(held, 240, 172, 66)) << std::hex << held;
    QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, QPoint(ext.left() + ext.width() / 2, top + h / 2));
    EXPECT_TRUE(near(g->grabGrid().pixel(middle), 164, 195, 238)) << "released, it is drawn normal again";
    g->setStyle(nullptr);
}

TEST(EditGridTheme, CaptionBarSpansTheViewport) {
    auto g = testing_grid::shownGrid(300, 150);
    g->setCaption(QStringLiteral("Ledger"));
    g->setThemeStyle(3);
    g->AddColumn(QStringLiteral("Name"), 1500);
    g->AddItem(QStringLiteral("Ravi"));
    g->setRedraw(true);
    g->Refresh();
    const QImage shot = g->grabGrid();
    const int y = g->Metrics().CaptionHeight / 2;
    // The gradient look's last column is the separator in the To colour two pixels before the end.
    EXPECT_EQ(QColor(shot.pixel(g->viewport()->width() - 2, y)), toQColor(TranslateColor(g->ThemeCustomColorTo())));
}

TEST(EditGridTheme, SortMarksSitAtTheHeadersRightAndPointTheirWay) {
    auto g = testing_grid::shownGrid(400, 150);
    g->setScaleUnits(3);
    g->setThemeStyle(3);
    g->AddColumn(QStringLiteral("Name"), 120);
    g->AddColumn(QStringLiteral("Fee"), 100, 6, GridType::Number);
    g->AddColumn(QStringLiteral("Tiny"), 6);
    for (const char* row : {"Ravi\t20\tx", "Anil\t10\ty", "Anil\t5\tz"}) g->AddItem(QString::fromUtf8(row));
    g->setRedraw(true);
    g->Sort(0, 2, 1, 1);
    g->Refresh();
    const QImage shot = g->grabGrid();
    const QRgb dark = g->palette().color(QPalette::Shadow).rgb();
    const int top = g->Metrics().CaptionHeight + 6;
    auto isDark = [&](int x, int y) { return shot.pixel(x, y) == dark; };
    auto markX = [&](int col) {
        const GridColumn& c = g->model().ColumnTable[size_t(col)];
        return g->RowNumberWidth() + c.LeftPx + c.WidthPx - 12;
    };
    // Primary, sort state 2: a 9 x 5 triangle with its wide side at the bottom (pointing up).
    const int x0 = markX(0);
    for (int i = 0; i < 9; ++i) EXPECT_TRUE(isDark(x0 + i, top + 4)) << "bottom run " << i;
    EXPECT_TRUE(isDark(x0 + 4, top)) << "apex";
    EXPECT_FALSE(isDark(x0, top)) << "narrow at the top";
    EXPECT_FALSE(isDark(x0 + 9, top + 4)) << "nine pixels wide";
    // Secondary, state 1: 6 x 3 with its wide side on top (pointing down).
    const int x1 = markX(1);
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(isDark(x1 + i, top)) << "top run " << i;
    EXPECT_TRUE(isDark(x1 + 2, top + 2));
    EXPECT_FALSE(isDark(x1, top + 2));
    // A column narrower than 9 pixels never shows one.
    g->Sort(2, 1);
    const QImage narrow = g->grabGrid();
    ASSERT_LT(g->model().ColumnTable[2].WidthPx, 9);
    const GridColumn& tiny = g->model().ColumnTable[2];
    for (int x = g->RowNumberWidth() + tiny.LeftPx; x < g->RowNumberWidth() + tiny.LeftPx + tiny.WidthPx; ++x)
        for (int y = top; y < top + 5; ++y) EXPECT_NE(narrow.pixel(x, y), dark) << x << "," << y;
}
