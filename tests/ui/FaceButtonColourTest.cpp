// The colour arithmetic of the push button, on the worked values the button's looks are built from.
#include "ui/FaceButton.h"

#include <gtest/gtest.h>

#include <QWidget>

using namespace vantrel;

// Colours are packed 0xBBGGRR, so 0x0000FF is pure red and 0x600000 is a blue of 96. With 0x808080
// and -16, red goes from 128 to 112, which is 0x70, while green and blue come out as 0x71. Sums
// are held within 0 to 255 per channel: black shifted down stays black and white shifted up stays
// white.
TEST(FaceButtonColour, ShiftColorWorkedValues) {
    struct Case { quint32 colour; int shift; bool scaleBlue; quint32 expected; };
    const Case cases[] = {
        {0xFFFFFF, -32, false, 0xE0E0DF}, // green and blue count one more than red (255 and 65280 divisors)
        {0x808080, -16, false, 0x717170},
        {0xC0C0C0, 48, true, 0xF1F1F0},
        {0x000000, -32, false, 0x000000},
        {0xC0C0C0, 40, false, 0xE9E9E8},  // embossed caption, light copy
        {0xC0C0C0, -40, false, 0x999998}, // embossed caption, dark copy
        {0xDFDFDF, 8, false, 0xE8E8E7},
        {0x808080, -26, false, 0x676766},
        {0x0000FF, -32, true, 0x0000DF},  // no blue stays no blue when blue is scaled
        {0x600000, -64, true, 0x400000},  // blue 96 moves by a third of -64 scaled: 96 - 32
        {0xFFFFFF, 64, false, 0xFFFFFF},  // clamped
    };
    for (const Case& c : cases)
        EXPECT_EQ(FaceButton::ShiftColor(c.colour, c.shift, c.scaleBlue), c.expected)
            << std::hex << c.colour << " shifted by " << std::dec << c.shift;
}

// The expected values tie in with the shift table above: the Glow face is 0xC0C0C0 shifted by 48
// with blue scaled, and the pressed Inverting face equals 0x808080 shifted by -16. Thin and
// HotTrack keep the back colour when pressed and only lighten when checked.
TEST(FaceButtonColour, DerivedFaceColoursOfGreyButton) {
    struct Case { int style; quint32 face, pressed, checked; };
    const Case cases[] = {
        {ButtonFace::Glow, 0xF1F1F0, 0xCAD2D0, 0xD6E0DF},
        {ButtonFace::Inverting, 0xE0E0DF, 0x717170, 0x8B9190},
        {ButtonFace::Etched, 0xC0C0C0, 0x8D8D8C, 0xADADAB},
        {ButtonFace::Thin, 0xC0C0C0, 0xC0C0C0, 0xE0E0DF},
        {ButtonFace::HotTrack, 0xC0C0C0, 0xC0C0C0, 0xE0E0DF},
    };
    // Declared before the buttons, which live on the stack: each is destroyed first and leaves its
    // parent, so the host never deletes a stack object.
    QWidget host;
    for (const Case& c : cases) {
        FaceButton b(QStringLiteral("x"), &host);
        b.setBackColor(0xC0C0C0);
        b.setButtonStyle(c.style);
        EXPECT_EQ(b.FaceColor(), c.face) << c.style;
        EXPECT_EQ(b.PressedFaceColor(), c.pressed) << c.style;
        EXPECT_EQ(b.CheckedFaceColor(), c.checked) << c.style;
    }
}

// A value with the high bit set names a system colour by its low part, so 0x80000005 is index 5.
// An index the table lacks, here 0x63, gives black, and a value without the bit comes back
// unchanged.
TEST(FaceButtonColour, SystemColoursResolveFromTheFixedTable) {
    EXPECT_EQ(resolveOleColour(SysButtonFace), 0xC0C0C0u);
    EXPECT_EQ(resolveOleColour(SysButtonText), 0x000000u);
    EXPECT_EQ(resolveOleColour(0x80000005), 0xFFFFFFu);
    EXPECT_EQ(resolveOleColour(0x80000063), 0u); // no such index
    EXPECT_EQ(resolveOleColour(0x123456), 0x123456u);
}

TEST(FaceButtonColour, GradientTableRunsFromFirstToLastColour) {
    const auto t = FaceButton::BuildGradientTable(5, 0x000000, 0xFFFFFF);
    ASSERT_EQ(t.size(), 5u);
    EXPECT_EQ(t.front(), 0x000000u);
    EXPECT_EQ(t.back(), 0xFFFFFFu);
    // Only the low byte, red, is compared. Five entries across 0 to 255 leave room for a strict
    // rise; a table of more than 256 entries would have to repeat values.
    for (size_t i = 1; i < t.size(); ++i) EXPECT_GT(t[i] & 0xFF, t[i - 1] & 0xFF);
    EXPECT_EQ(FaceButton::BuildGradientTable(1, 0x123456, 0xFFFFFF), std::vector<quint32>{0x123456});
}

// The gradient starts from the back colour, white here, and runs to the gradient colour, so
// LeftToRight is brighter at the left. On a width of 100, column 10 mirrors to column 99 - 10 =
// 89. The empty caption keeps text out of the sampled pixels.
TEST(FaceButtonColour, GradientDirectionsMirrorEachOther) {
    QWidget host;
    host.resize(120, 40);
    auto paint = [&](int mode) {
        FaceButton b(QString(), &host);
        b.setGeometry(0, 0, 100, 30);
        b.setButtonStyle(ButtonFace::Thin);
        b.setBackColor(0xFFFFFF);
        b.setGradientColor(0x000000);
        b.setGradientMode(mode);
        return b.surfaceImage();
    };
    const QImage ltr = paint(GradientDirection::LeftToRight), rtl = paint(GradientDirection::RightToLeft);
    const QImage ttb = paint(GradientDirection::TopToBottom), btt = paint(GradientDirection::BottomToTop);
    EXPECT_GT(qRed(ltr.pixel(10, 15)), qRed(ltr.pixel(90, 15)));
    EXPECT_EQ(ltr.pixel(10, 15), rtl.pixel(89, 15));
    EXPECT_GT(qRed(ttb.pixel(50, 5)), qRed(ttb.pixel(50, 25)));
    EXPECT_LT(qRed(btt.pixel(50, 5)), qRed(btt.pixel(50, 25)));
}
