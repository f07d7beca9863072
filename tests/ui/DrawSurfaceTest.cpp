#include "ui/DrawSurface.h"

#include "ui/SystemColours.h"

#include <gtest/gtest.h>

using namespace vantrel;

TEST(DrawSurface, GreyWeightsOfTheIconPainting) {
    struct Case {
        quint32 colour;
        quint32 grey;
    };
    const Case cases[] = {
        {0x808080, 0x808080}, // a grey of the fixed list is kept
        {0x909090, 0x949494}, // not in the list: 1.03 x 0x90
        {0x0000FF, 0x545454}, // red weighs 0.33
        {0x00FF00, 0x969696}, // green 0.59
        {0xFF0000, 0x1C1C1C}, // blue 0.11
        {0xFEFFFF, 0xFFFFFF}, // 262.54 is limited to 255
        {0x000000, 0x000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour);
        EXPECT_EQ(DrawSurface::grayscaleColour(c.colour), c.grey);
    }

    QImage icon(2, 1, QImage::Format_ARGB32);
    icon.setPixel(0, 0, qRgba(255, 0, 0, 255));
    icon.setPixel(1, 0, qRgba(0, 0, 0, 0));
    DrawSurface target(4, 4);
    target.Cls(0xFFFFFF);
    EXPECT_FALSE(DrawSurface::PaintIconGrayscale(nullptr, icon, 0, 0, 1, 2));
    ASSERT_TRUE(DrawSurface::PaintIconGrayscale(target.painter(), icon, 1, 1, 1, 2));
    EXPECT_EQ(target.GetPixel(1, 1), 0x545454);
    EXPECT_EQ(target.GetPixel(2, 1), 0xFFFFFF); // the icon's transparent part leaves the surface
}

TEST(DrawSurface, EdgesRectanglesAndColours) {
    int l = 30, t = 40, r = 10, b = 20;
    DrawSurface::NormalizeRect(l, t, r, b);
    EXPECT_EQ(QRect(QPoint(l, t), QPoint(r, b)), QRect(QPoint(10, 20), QPoint(30, 40)));

    DrawSurface s(100, 50);
    ASSERT_TRUE(s.IsCreated());
    s.Cls(0xFFFFFF);
    s.FillRect(10, 10, -1, -1, 0x0000FF);
    EXPECT_EQ(s.GetPixel(99, 49), 0x0000FF);
    EXPECT_EQ(s.GetPixel(10, 10), 0x0000FF);
    EXPECT_EQ(s.GetPixel(9, 10), 0xFFFFFF);

    EXPECT_EQ(DrawSurface::TranslateColor(-1), -1);
    EXPECT_EQ(DrawSurface::TranslateColor(SysButtonFace), qint64(classicSystemColour(15) & 0xFFFFFF));
    EXPECT_EQ(DrawSurface::HM2Pix(2540), 96.0);

    QRect measured(5, 5, 0, 0);
    s.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    const qint64 before = s.GetPixel(6, 8);
    s.DrawText(QStringLiteral("Measure"), measured, Qt::TextSingleLine, true);
    EXPECT_EQ(measured.topLeft(), QPoint(5, 5));
    EXPECT_NEAR(measured.width(), s.TextWidth(QStringLiteral("Measure")), 2);
    EXPECT_GT(measured.height(), 8);
    EXPECT_EQ(s.GetPixel(6, 8), before); // measuring draws nothing
}

TEST(DrawSurface, MaskedAndEmbossedCopies) {
    DrawSurface src(4, 1), dest(6, 3);
    src.Cls(0xFF00FF);
    src.SetPixel(1, 0, 0x000000);
    src.SetPixel(2, 0, 0x00FF00);
    dest.Cls(0x808080);
    src.TransBlt(dest, 0, 0, 0, 0, 0, 0, 0xFF00FF);
    EXPECT_EQ(dest.GetPixel(0, 0), 0x808080); // magenta left out
    EXPECT_EQ(dest.GetPixel(1, 0), 0x000000);
    EXPECT_EQ(dest.GetPixel(2, 0), 0x00FF00);

    EXPECT_EQ(DrawSurface::embossKeyColour(0xFFFFFF, 0x808080), 0x000000u);
    EXPECT_EQ(DrawSurface::embossKeyColour(0x000000, 0x808080), 0x0000FFu);
    EXPECT_EQ(DrawSurface::embossKeyColour(0x000000, 0x0000FF), 0xFF0000u);

    // Black highlight: the key falls to red, and the highlight copy is still drawn.
    dest.Cls(0xFFFFFF);
    src.DisabledBlt(dest, 1, 1, 0, 0, 0, 0, 0xFF00FF, 0x000000, 0x808080);
    EXPECT_EQ(dest.GetPixel(2, 1), 0x808080); // shadow at the dark pixel
    EXPECT_EQ(dest.GetPixel(4, 2), 0x000000); // highlight one right and down of the green pixel
    EXPECT_EQ(dest.GetPixel(1, 1), 0xFFFFFF); // the mask colour leaves the target
}
