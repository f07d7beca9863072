// The grid's colours following the desktop's look, and how its header band, caption bar and button
// cells are drawn in each look.
#include "EditGridTestUtil.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>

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
