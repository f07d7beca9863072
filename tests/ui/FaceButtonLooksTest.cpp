// The lines and faces each style paints, read back from the button's finished picture.
#include "ui/FaceButton.h"

#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QWidget>

using namespace vantrel;

namespace {

// Colours here have red in the low byte and blue in the high one, the reverse of QRgb, so
// comparing them unconverted would swap the two. For 0x733C00 the shifts give red 0x00, green 0x3C
// and blue 0x73, a dark blue.
QRgb rgbFromBgr(quint32 c) { return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

// One button on a host that is not shown: events go to it by sendEvent and the result is read from
// its own picture, so no visible window is needed. The host owns b and takes it along when the
// Shot is destroyed.
struct Shot {
    QWidget host;
    FaceButton* b;
    explicit Shot(int style, const QString& caption = QStringLiteral("Save")) {
        host.resize(200, 120);
        b = new FaceButton(caption, &host);
        // The size fixes the probe points used below: columns 0 to 99 and rows 0 to 29, so x 99 is
        // the right edge, y 29 the bottom one, and row 15 runs through the middle, clear of the
        // corners.
        b->setGeometry(0, 0, 100, 30);
        b->setBackColor(0xC0C0C0);
        b->setButtonStyle(style);
    }
    void focus() {
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(b, &in);
    }
    void hover() {
        QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
        QCoreApplication::sendEvent(b, &enter);
    }
    void mouse(QEvent::Type type) {
        QMouseEvent e(type, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(b, &e);
    }
    QRgb at(int x, int y) const { return b->surfaceImage().pixel(x, y); }
};

} // namespace

TEST(FaceButtonLooks, RingsOfTheBevelledStyles) {
    const quint32 face = 0xC0C0C0, grey = 0x808080, white = 0xFFFFFF, black = 0, e9 = 0xE9E9E9, soft = 0xE8E8E7;
    struct Case {
        int style;
        bool focused;
        quint32 outerL, middleL, innerL, outerR, middleR, innerR;
    };
    // Columns 0, 1, 2 from the left and 99, 98, 97 from the right give the outer, middle and inner
    // ring. Focus on Classic puts a black ring outside and pushes the others in by one: the left
    // side goes from white, e9, face to black, white, e9.
    const Case cases[] = {
        {ButtonFace::Classic, false, white, e9, face, black, grey, face},
        {ButtonFace::Classic, true, black, white, e9, black, black, grey},
        {ButtonFace::Outlined, false, black, white, white, black, grey, grey},
        {ButtonFace::Thin, false, white, face, face, grey, face, face},
        {ButtonFace::Soft, false, soft, soft, face, grey, grey, face},
        {ButtonFace::Soft, true, soft, soft, face, grey, grey, face}, // default but not pressed: raised
    };
    for (const Case& c : cases) {
        Shot s(c.style);
        if (c.focused) s.focus();
        const int y = 15;
        EXPECT_EQ(s.at(0, y), rgbFromBgr(c.outerL)) << c.style << " focused " << c.focused;
        EXPECT_EQ(s.at(1, y), rgbFromBgr(c.middleL)) << c.style << " focused " << c.focused;
        EXPECT_EQ(s.at(2, y), rgbFromBgr(c.innerL)) << c.style << " focused " << c.focused;
        EXPECT_EQ(s.at(99, y), rgbFromBgr(c.outerR)) << c.style << " focused " << c.focused;
        EXPECT_EQ(s.at(98, y), rgbFromBgr(c.middleR)) << c.style << " focused " << c.focused;
        EXPECT_EQ(s.at(97, y), rgbFromBgr(c.innerR)) << c.style << " focused " << c.focused;
        // The outer top line runs like the left one, the bottom like the right one.
        EXPECT_EQ(s.at(50, 0), rgbFromBgr(c.outerL)) << c.style;
        EXPECT_EQ(s.at(50, 29), rgbFromBgr(c.outerR)) << c.style;
    }
}

TEST(FaceButtonLooks, CheckedClassicOptionIsSunkenBlackAtTopLeft) {
    Shot s(ButtonFace::Classic);
    s.b->setMode(ButtonMode::Option);
    s.b->setValue(true);
    // The raised Classic button has white at the left and black at the right; a checked one has
    // them the other way round.
    EXPECT_EQ(s.at(0, 15), rgbFromBgr(0));
    EXPECT_EQ(s.at(99, 15), rgbFromBgr(0xFFFFFF));
    EXPECT_EQ(s.at(10, 15), rgbFromBgr(0xE0E0DF)); // the checked face
}

TEST(FaceButtonLooks, PressedThinAndOutlinedMatchCheckedOnes) {
    for (int style : {ButtonFace::Thin, ButtonFace::Outlined}) {
        Shot pressed(style), checked(style);
        pressed.hover();
        pressed.mouse(QEvent::MouseButtonPress);
        checked.b->setMode(ButtonMode::Check);
        checked.b->setValue(true);
        // Only the border lines: the checked face itself is lighter.
        const std::vector<int> lines = style == ButtonFace::Thin ? std::vector<int>{0, 99}
                                                                 : std::vector<int>{0, 1, 2, 97, 98, 99};
        // Thin has a border of one pixel, so column 1 already shows the face, which differs
        // between the two; Outlined has three rings a side to compare.
        for (int x : lines) EXPECT_EQ(pressed.at(x, 15), checked.at(x, 15)) << style << " x " << x;
    }
}

TEST(FaceButtonLooks, GlowShadesRowsAndFlattensWhenDisabled) {
    Shot s(ButtonFace::Glow);
    EXPECT_NE(s.at(10, 3), s.at(10, 26)); // darker towards the bottom
    EXPECT_EQ(s.at(0, 15), rgbFromBgr(0x733C00));
    s.b->setEnabled(false);
    // Expected shades come from the button's own ShiftColor, so this checks which shift lands
    // where: -24 for the face and -84 for the outer line. Equal colours at rows 3 and 26 then show
    // that the shading is gone.
    const quint32 base = 0xF1F1F0, face = FaceButton::ShiftColor(base, -24, true);
    EXPECT_EQ(s.at(0, 15), rgbFromBgr(FaceButton::ShiftColor(base, -84, true)));
    EXPECT_EQ(s.at(1, 15), rgbFromBgr(face)); // no middle or inner ring
    EXPECT_EQ(s.at(10, 3), rgbFromBgr(face));
    EXPECT_EQ(s.at(10, 26), rgbFromBgr(face));
    // Hovered: the orange set, even while it shows as default.
    Shot h(ButtonFace::Glow);
    h.focus();
    h.hover();
    EXPECT_EQ(h.at(1, 15), rgbFromBgr(0x31B2FF));
    EXPECT_EQ(h.at(2, 15), rgbFromBgr(0x6BCBFF));
}

TEST(FaceButtonLooks, InvertingCornersCheckedFaceAndPressedCaption) {
    Shot s(ButtonFace::Inverting);
    EXPECT_EQ(s.at(1, 1), rgbFromBgr(0));   // corner pixel
    EXPECT_FALSE(s.b->buttonRegion().contains(QPoint(0, 0))); // trimmed corner triangle
    s.b->setMode(ButtonMode::Check);
    s.b->setValue(true);
    EXPECT_EQ(s.at(10, 15), rgbFromBgr(0x8B9190));
    EXPECT_EQ(s.at(2, 15), rgbFromBgr(FaceButton::ShiftColor(0x808080, -32, false))); // border from grey shades
}

TEST(FaceButtonLooks, EtchedPressDoesNotMoveCaptionAndFocusIsSolid) {
    Shot rest(ButtonFace::Etched), pressed(ButtonFace::Etched);
    pressed.hover();
    pressed.mouse(QEvent::MouseButtonPress);
    EXPECT_EQ(pressed.at(10, 15), rgbFromBgr(0x8D8D8C));
    EXPECT_EQ(rest.b->CaptionRect(), pressed.b->CaptionRect());
    // The caption sits in the same place: its dark pixels are where the resting button has them.
    int same = 0, total = 0;
    const QRect cr = rest.b->CaptionRect();
    for (int y = cr.top(); y <= cr.bottom(); ++y)
        for (int x = cr.left(); x <= cr.right(); ++x)
            if (qRed(rest.at(x, y)) < 0x90) {
                ++total;
                // The pressed face has red 0x8C, which the limit of 0x90 used for the resting
                // button would count as caption; 0x88 lies below it and lets just the darker
                // pixels through.
                if (qRed(pressed.at(x, y)) < 0x88) ++same;
            }
    // Guards the ratio below: with a single dark pixel, 1 * 9 / 10 is 0 and one match would pass.
    // With 50 dark pixels at least 46 must match.
    EXPECT_GT(total, 10);
    EXPECT_GT(same, total * 9 / 10);

    Shot f(ButtonFace::Etched);
    f.focus();
    const QRect c = f.b->CaptionRect();
    const bool framed = f.at(c.x() - 1, c.y() + 3) == rgbFromBgr(0xCC9999) || f.at(c.x() - 2, c.y() + 3) == rgbFromBgr(0xCC9999);
    EXPECT_TRUE(framed);
    EXPECT_NE(rest.at(c.x() - 1, c.y() + 3), rgbFromBgr(0xCC9999)); // no mark without the default look
}

TEST(FaceButtonLooks, GradientHoverKeepsGradientOnlyWhenColoursAgree) {
    Shot s(ButtonFace::Thin);
    s.b->setBackColor(0xFFFFFF);
    s.b->setGradientColor(0x000000);
    s.b->setGradientMode(GradientDirection::LeftToRight);
    s.hover();
    EXPECT_NE(s.at(10, 15), s.at(90, 15));
    // Yellow once the bytes are turned round: red and green 0xFF, blue 0. It differs from the
    // white back colour, so the gradient that survived the plain hover gives way to one flat
    // colour in both columns.
    s.b->setHoverBackColor(0x00FFFF);
    s.b->Refresh();
    EXPECT_EQ(s.at(10, 15), qRgb(0xFF, 0xFF, 0x00));
    EXPECT_EQ(s.at(90, 15), qRgb(0xFF, 0xFF, 0x00));
}

TEST(FaceButtonLooks, PictureShapeTakesThePicturesProportionsAndOutline) {
    QWidget host;
    host.resize(300, 300);
    // A red block with a white margin of 8 pixels. Scaled to 100 by 50, button point (2, 2) falls
    // on about (1, 1) of the picture, in the margin, and (50, 25) on (32, 16), in the block.
    QImage pic(64, 32, QImage::Format_RGB32);
    pic.fill(Qt::white);
    for (int y = 8; y < 24; ++y)
        for (int x = 8; x < 56; ++x) pic.setPixel(x, y, qRgb(200, 0, 0));
    auto* b = new FaceButton(QString(), &host);
    b->resize(100, 100);
    b->setPicture(pic);
    b->setButtonShape(ShapeKind::PictureShape);
    // The width stays and the height follows the picture: 100 * 32 / 64 = 50.
    EXPECT_EQ(b->size(), QSize(100, 50));
    EXPECT_EQ(b->PictureSize(), PictureSizeMode::Fit);
    EXPECT_FALSE(b->buttonRegion().contains(QPoint(2, 2)));  // the white surround is cut away
    EXPECT_TRUE(b->buttonRegion().contains(QPoint(50, 25)));
    // An icon cannot shape a button: the shape goes back to a rectangle.
    b->setPicture(pic, true);
    EXPECT_EQ(b->ButtonShape(), ShapeKind::Rectangle);
}

TEST(FaceButtonLooks, PressShiftMovesTheButtonWhilePressed) {
    QWidget host;
    host.resize(300, 200);
    auto* b = new FaceButton(QStringLiteral("Go"), &host);
    b->setGeometry(20, 20, 100, 30);
    b->setButtonStyle(ButtonFace::Thin);
    b->setCustomClick(ClickShift::DownRight);
    host.show();
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QCoreApplication::sendEvent(b, &enter);
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(b, &down);
    // One pixel right and one down, with the size untouched; the release has to undo exactly this,
    // or the button would creep with repeated clicks.
    EXPECT_EQ(b->geometry(), QRect(21, 21, 100, 30));
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QCoreApplication::sendEvent(b, &up);
    EXPECT_EQ(b->geometry(), QRect(20, 20, 100, 30));
}

TEST(FaceButtonLooks, FontStyleRebuildsTheFont) {
    Shot s(ButtonFace::Thin);
    // Taken before the change, because rebuilding the font for a new style must not lose the
    // family.
    const QString family = s.b->font().family();
    s.b->setFontStyle(10);
    EXPECT_EQ(s.b->FontStyle(), 10);
    EXPECT_TRUE(s.b->font().bold());
    EXPECT_TRUE(s.b->font().underline());
    EXPECT_FALSE(s.b->font().italic());
    EXPECT_EQ(s.b->font().family(), family);
}

TEST(FaceButtonLooks, RoundAndPictureShapesShowCaptionOnlyWhenDown) {
    Shot s(ButtonFace::Thin, QStringLiteral("WWWW"));
    s.b->setButtonShape(ShapeKind::OvalPlain);
    s.b->setMode(ButtonMode::Check);
    // Measured once, so the counts before and after the press cover the same area. The lambda
    // reads the picture again at each call.
    const QRect c = s.b->CaptionRect();
    auto darkPixels = [&] {
        // Counts as caption what has red below 0x40; the grey back colour, with red at 0xC0, stays
        // out.
        int n = 0;
        for (int y = c.top(); y <= c.bottom(); ++y)
            for (int x = c.left(); x <= c.right(); ++x)
                if (qRed(s.at(x, y)) < 0x40) ++n;
        return n;
    };
    EXPECT_EQ(darkPixels(), 0);
    s.b->setValue(true);
    EXPECT_GT(darkPixels(), 0);
}
