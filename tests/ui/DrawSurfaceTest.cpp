#include "ui/DrawSurface.h"

#include "platform/Errors.h"
#include "ui/SystemColours.h"

#include <QPainter>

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

    // Black highlight: the key falls to red, and the highlight copy is still drawn, inside the
    // copied rectangle only.
    DrawSurface tall(4, 2);
    tall.Cls(0xFF00FF);
    for (const QPoint dark : {QPoint(1, 0), QPoint(3, 0), QPoint(1, 1)}) tall.SetPixel(dark.x(), dark.y(), 0x000000);
    tall.SetPixel(2, 0, 0x00FF00);
    tall.SetPixel(3, 1, 0x00FF00);
    DrawSurface target(7, 5);
    target.Cls(0xFFFFFF);
    tall.DisabledBlt(target, 1, 1, 0, 0, 0, 0, 0xFF00FF, 0x000000, 0x808080);
    EXPECT_EQ(target.GetPixel(2, 1), 0x808080); // shadow at a dark pixel
    EXPECT_EQ(target.GetPixel(4, 2), 0x808080); // the green pixel's shadow
    EXPECT_EQ(target.GetPixel(3, 2), 0x000000); // highlight one right and down of the first dark pixel
    EXPECT_EQ(target.GetPixel(1, 1), 0xFFFFFF); // the mask colour leaves the target
    EXPECT_EQ(target.GetPixel(5, 2), 0xFFFFFF); // highlights one past the right and bottom edges: left out
    EXPECT_EQ(target.GetPixel(3, 3), 0xFFFFFF);
}

TEST(DrawSurface, PicturesPaintedAndMade) {
    // A 2 x 1 bitmap: magenta, then blue.
    QImage bits(2, 1, QImage::Format_RGB32);
    bits.setPixel(0, 0, qRgb(255, 0, 255));
    bits.setPixel(1, 0, qRgb(0, 0, 255));
    const Picture bitmap = DrawSurface::BitmapToPicture(bits);
    ASSERT_EQ(bitmap.type, Picture::Bitmap);

    // A surface that is not created takes the picture's size: 2540 HIMETRIC are 96 pixels.
    QImage wide(96, 10, QImage::Format_RGB32);
    wide.fill(Qt::black);
    DrawSurface fresh;
    fresh.PaintPicture(DrawSurface::BitmapToPicture(wide), 0, 0);
    ASSERT_TRUE(fresh.IsCreated());
    EXPECT_EQ(fresh.Width(), 96);
    EXPECT_EQ(fresh.Height(), 10);
    EXPECT_EQ(fresh.GetPixel(95, 9), 0x000000);

    // A mask colour leaves the destination visible where the bitmap holds it.
    DrawSurface s(4, 2);
    s.Cls(0x00FF00);
    s.PaintPicture(bitmap, 0, 0, 0, 0, 0, 0, Rop::SrcCopy, 0xFF00FF);
    EXPECT_EQ(s.GetPixel(0, 0), 0x00FF00);
    EXPECT_EQ(s.GetPixel(1, 0), 0xFF0000);
    // Without a mask the raster operation decides: AND of blue over green is black.
    s.PaintBitmap(bits, 2, 1, 2, 1, 0, 0, Rop::SrcAnd, DrawSurface::NoColour);
    EXPECT_EQ(s.GetPixel(2, 1), 0x00FF00 & 0xFF00FF);
    EXPECT_EQ(s.GetPixel(3, 1), 0x000000);

    // An icon is scaled into its box and ignores the raster operation and the mask colour.
    QImage iconBits(1, 1, QImage::Format_ARGB32);
    iconBits.setPixel(0, 0, qRgba(255, 0, 255, 255));
    DrawSurface t(4, 4);
    t.Cls(0xFFFFFF);
    t.PaintPicture(DrawSurface::IconToPicture(iconBits), 1, 1, 2, 2, 0, 0, Rop::SrcAnd, 0xFF00FF);
    EXPECT_EQ(t.GetPixel(2, 2), 0xFF00FF);
    EXPECT_EQ(t.GetPixel(3, 3), 0xFFFFFF);
    EXPECT_TRUE(DrawSurface::IconToPicture(QImage()).isNull());

    // A recorded drawing is played into the box.
    QPicture drawing;
    {
        QPainter p(&drawing);
        p.fillRect(QRect(0, 0, 2, 2), Qt::red);
    }
    t.PaintPicture(Picture::fromDrawing(drawing, 2, 2), 0, 0, 4, 4);
    EXPECT_EQ(t.GetPixel(3, 3), 0x0000FF);

    // The disabled look: the dark pixel in the shadow colour, its highlight one right and down.
    DrawSurface d(4, 3);
    d.Cls(0xFFFFFF);
    d.PaintDisabledPicture(bitmap, 0, 0, 0, 0, 0, 0, 0xFF00FF, 0xFFFFFF, 0x808080);
    EXPECT_EQ(d.GetPixel(0, 0), 0xFFFFFF);  // magenta is the mask colour
    EXPECT_EQ(d.GetPixel(1, 0), 0x808080);
    EXPECT_EQ(d.GetPixel(2, 1), 0xFFFFFF);

    // Pictures made from the surface: a copy of the whole of it, and an icon without the mask colour.
    const Picture shot = s.Image();
    ASSERT_EQ(shot.type, Picture::Bitmap);
    EXPECT_EQ(shot.image.size(), QSize(4, 2));
    EXPECT_EQ(qColorToOle(QColor(shot.image.pixel(1, 0))), 0xFF0000u);
    const Picture icon = s.ExtractIcon(0x00FF00);
    ASSERT_EQ(icon.type, Picture::Icon);
    EXPECT_EQ(qAlpha(icon.image.pixel(0, 0)), 0);    // green was the mask colour
    EXPECT_EQ(qAlpha(icon.image.pixel(1, 0)), 255);
    // The icon's mask colour is a plain colour number: a system colour matches nothing.
    DrawSurface face(1, 1);
    face.Cls(SysButtonFace);
    EXPECT_EQ(qAlpha(face.ExtractIcon(SysButtonFace).image.pixel(0, 0)), 255);
    EXPECT_TRUE(DrawSurface().ExtractIcon(0).isNull());
    EXPECT_TRUE(DrawSurface().Image().isNull());
}

TEST(DrawSurface, LinesShapesEdgesAndCopies) {
    DrawSurface s(40, 30);
    s.Cls(0xFFFFFF);
    // A line leaves its end point out and the next one continues from there.
    s.DrawLine(0, 0, 10, 0, 0x0000FF);
    EXPECT_EQ(s.GetPixel(9, 0), 0x0000FF);
    EXPECT_EQ(s.GetPixel(10, 0), 0xFFFFFF);
    s.DrawLine(-1, 0, 10, 5);
    EXPECT_EQ(s.GetPixel(10, 4), 0x0000FF) << "the same pen goes on from (10, 0)";

    // A rectangle: outline in the outline colour, filled inside; -1 edges reach the surface's.
    s.Rectangle(20, 10, -1, -1, 0x00FF00, 0x000000);
    EXPECT_EQ(s.GetPixel(20, 10), 0x000000);
    EXPECT_EQ(s.GetPixel(39, 29), 0x000000);
    EXPECT_EQ(s.GetPixel(25, 15), 0x00FF00);
    // A frame takes its rectangle as it stands.
    s.FrameRect(2, 10, 8, 16, 0xFF0000);
    EXPECT_EQ(s.GetPixel(2, 10), 0xFF0000);
    EXPECT_EQ(s.GetPixel(7, 15), 0xFF0000);
    EXPECT_EQ(s.GetPixel(4, 12), 0xFFFFFF);

    // A raised edge: light above and left, the dark shadow below and right.
    DrawSurface e(10, 10);
    e.Cls(0x808080);
    e.DrawEdge(0, 0, -1, -1, 5, 15);
    EXPECT_EQ(e.GetPixel(0, 5), qint64(classicSystemColour(22) & 0xFFFFFF));
    EXPECT_EQ(e.GetPixel(9, 5), qint64(classicSystemColour(21) & 0xFFFFFF));
    EXPECT_EQ(e.GetPixel(1, 5), qint64(classicSystemColour(20) & 0xFFFFFF));

    // A gradient runs from the first colour to the second.
    DrawSurface g(100, 4);
    g.FillGradient(0, 0, 100, 4, 0x000000, 0xFFFFFF, false);
    EXPECT_LT(g.GetPixel(0, 1) & 0xFF, 10);
    EXPECT_GT(g.GetPixel(99, 1) & 0xFF, 245);

    // Pixels of a 24-bit bottom-up picture: the first row of the bytes is the bottom one.
    DrawSurface d(2, 2);
    QByteArray bits;
    bits += QByteArray("\x00\x00\xFF\x00\xFF\x00", 6) + QByteArray(2, '\0');  // bottom row: red, green
    bits += QByteArray("\xFF\x00\x00\xFF\xFF\xFF", 6) + QByteArray(2, '\0');  // top row: blue, white
    d.SetDIBits(0, 0, 2, 2, bits, Rop::SrcCopy);
    EXPECT_EQ(d.GetPixel(0, 1), 0x0000FF);
    EXPECT_EQ(d.GetPixel(1, 1), 0x00FF00);
    EXPECT_EQ(d.GetPixel(0, 0), 0xFF0000);
    EXPECT_THROW(d.SetDIBits(0, 0, 2, 2, QByteArray(), Rop::SrcCopy), SubscriptError);

    // Copies out and in, with clipping removed again by a left edge below 0.
    QImage target(4, 4, QImage::Format_RGB32);
    target.fill(Qt::black);
    QPainter p(&target);
    d.BitBlt(&p, 1, 1, 0, 0, 0, 0, Rop::SrcCopy);
    d.BitBlt(nullptr, 0, 0, 0, 0, 0, 0, Rop::SrcCopy);  // no target: nothing
    p.end();
    EXPECT_EQ(qColorToOle(QColor(target.pixel(1, 2))), 0x0000FFu);
    DrawSurface in(4, 4);
    in.SetClipRect(0, 0, 2, 2);
    in.LoadBlt(target, 0, 0, 0, 0, 4, 4, Rop::SrcCopy);
    EXPECT_EQ(in.GetPixel(1, 1), 0xFF0000);
    EXPECT_EQ(in.GetPixel(3, 3), 0xFFFFFF) << "outside the clip";
    in.SetClipRect(-1, 0, 0, 0);
    in.LoadBlt(target, 0, 0, 0, 0, 4, 4, Rop::SrcCopy);
    EXPECT_EQ(in.GetPixel(3, 3), 0x000000);

    // The dot brush is one brush, made once.
    EXPECT_EQ(in.DotBrush().textureImage().cacheKey(), in.DotBrush().textureImage().cacheKey());
    EXPECT_EQ(DrawSurface::CreatePen(0x0000FF, 2, 1).style(), Qt::DotLine);
    EXPECT_EQ(DrawSurface::CreateBrush(0, 1, 0).style(), Qt::NoBrush);
}

TEST(DrawSurface, GettersAnswerNothingOnceDestroyed) {
    DrawSurface never;
    DrawSurface s(100, 50);
    s.setBackColor(0x123456);
    s.setForeColor(0x654321);
    s.setBackStyle(1);
    s.setPen(DrawSurface::CreatePen(0x0000FF, 0, 3));
    s.setBrush(DrawSurface::CreateBrush(0x00FF00, 0, 0));
    s.setFont(QFont(QStringLiteral("DejaVu Sans"), 14));
    s.Cls(0x0000FF);
    ASSERT_EQ(s.BackColor(), 0x123456);
    ASSERT_GT(s.TextWidth(QStringLiteral("Total")), 0);
    s.Destroy();
    for (const DrawSurface* surface : {&never, &s}) {
        SCOPED_TRACE(surface == &s ? "destroyed" : "never made");
        EXPECT_FALSE(surface->IsCreated());
        EXPECT_EQ(surface->BackColor(), 0);
        EXPECT_EQ(surface->ForeColor(), 0);
        EXPECT_EQ(surface->BackStyle(), 0);
        EXPECT_EQ(surface->pen().style(), Qt::NoPen);
        EXPECT_EQ(surface->brush().style(), Qt::NoBrush);
        EXPECT_EQ(surface->FontHeight(), 0);
        EXPECT_EQ(surface->TextWidth(QStringLiteral("Total")), 0);
        EXPECT_EQ(surface->TextHeight(QStringLiteral("Total")), 0);
        EXPECT_EQ(surface->GetPixel(1, 1), DrawSurface::NoColour);
        EXPECT_TRUE(surface->image().isNull()) << "the surface's own picture went with it";
        EXPECT_TRUE(surface->Image().isNull());
    }
    EXPECT_EQ(s.DotBrush().style(), Qt::NoBrush);
    // The size is the one Init was given, kept as a plain field.
    EXPECT_EQ(s.Width(), 100);
    EXPECT_EQ(s.Height(), 50);
    s.Init(10, 10);
    EXPECT_TRUE(s.IsCreated());
    EXPECT_EQ(s.BackColor(), 0xFFFFFF) << "made anew with the first colours";
}
