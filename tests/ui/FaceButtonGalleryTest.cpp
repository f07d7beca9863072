// Paints every face the screens use in each state into one picture, and checks the few pixels that
// tell the states apart. The picture is written for a person to look at.
#include "ui/FaceButton.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

using namespace vantrel;

namespace {

// Turns a 0xBBGGRR value into Qt's order: 0x733C00 becomes red 0, green 0x3C, blue 0x73. qRgb sets
// alpha to 255, so compared images must be opaque too.
QRgb rgbOf(quint32 c) { return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

enum class State { Rest, Hover, Pressed, Disabled, Focused };

// sendEvent delivers before it returns, so the state is set by the next statement and the real
// cursor plays no part.
void hover(FaceButton& b) {
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), b.mapToGlobal(QPointF(10, 10)));
    QCoreApplication::sendEvent(&b, &enter);
}

// No release follows, so the button is still held down when its picture is taken.
void press(FaceButton& b) {
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(10, 10), b.mapToGlobal(QPointF(10, 10)), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&b, &down);
}

// The event goes straight to the button, because setFocus would deliver it only once the window is
// active, which a test run can't count on.
void focus(FaceButton& b) {
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(&b, &in);
}

// Gives one button in the wanted state as a 100 by 30 image. The button fills the host, so image
// coordinates are also button coordinates. Each call builds a new host, so no hover or press
// carries over from one cell to the next.
QImage paint(int style, State state) {
    QWidget host;
    host.resize(100, 30);
    QPalette pal = host.palette();
    pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    host.setPalette(pal);
    // The host owns the button and deletes it on return.
    auto* b = new FaceButton(QStringLiteral("&Save"), &host);
    b->setGeometry(0, 0, 100, 30);
    b->setButtonStyle(style);
    switch (state) {
    case State::Rest: break;
    case State::Hover: hover(*b); break;
    // Hover comes first, as a mouse has to enter a button before it can press it.
    case State::Pressed: hover(*b); press(*b); break;
    case State::Disabled: b->setEnabled(false); break;
    case State::Focused: focus(*b); break;
    }
    host.show();
    // RGB32 makes every pixel read back with alpha 255, which the exact comparisons with rgbOf
    // need.
    return host.grab(QRect(0, 0, 100, 30)).toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

TEST(FaceButtonGallery, EveryUsedStyleInEveryState) {
    const std::vector<std::pair<int, QString>> styles = {{ButtonFace::Thin, "Thin"},
                                                         {ButtonFace::HotTrack, "HotTrack"},
                                                         {ButtonFace::Inverting, "Inverting"},
                                                         {ButtonFace::Glow, "Glow"},
                                                         {ButtonFace::Etched, "Etched"}};
    // The order here and in styles is the index the checks below use: shot(3, 0) is Glow at rest
    // and shot(1, 1) is HotTrack hovered. Add new entries at the end, or renumber those calls.
    const std::vector<State> states = {State::Rest, State::Hover, State::Pressed, State::Disabled, State::Focused};
    // A cell is 10 pixels larger each way than the 100 by 30 button, which leaves a gap. With 80
    // pixels for the style names and 20 for the headings, the sheet is 630 by 220.
    const int cw = 110, ch = 40;
    QImage sheet(80 + cw * int(states.size()), 20 + ch * int(styles.size()), QImage::Format_RGB32);
    sheet.fill(QColor(0xC0, 0xC0, 0xC0));
    QPainter p(&sheet);
    const QStringList heads = {"rest", "hover", "pressed", "disabled", "focused"};
    for (int c = 0; c < int(states.size()); ++c) p.drawText(80 + c * cw, 14, heads[c]);
    std::map<std::pair<int, int>, QImage> shots;
    // Row and column must lie inside the grid, since operator[] adds an empty image for a key it
    // doesn't hold.
    auto shot = [&](int r, int c) { return shots[std::make_pair(r, c)]; };
    for (int r = 0; r < int(styles.size()); ++r) {
        p.drawText(4, 20 + r * ch + 20, styles[size_t(r)].second);
        for (int c = 0; c < int(states.size()); ++c) {
            const QImage img = paint(styles[size_t(r)].first, states[size_t(c)]);
            // On a display scaled by 2 the grab would be 200 by 60, and the fixed pixel positions
            // below would miss their edges.
            ASSERT_EQ(img.size(), QSize(100, 30));
            shots[{r, c}] = img;
            p.drawImage(80 + c * cw, 20 + r * ch, img);
        }
    }
    // The painter must let go of the sheet before it is scaled and saved.
    p.end();
    const QString out = QStringLiteral(VANTREL_BINARY_DIR) + QStringLiteral("/facebutton-gallery.png");
    // Twice the size, so single pixels can be told apart by eye.
    ASSERT_TRUE(sheet.scaled(sheet.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation).save(out));

    // Thin: raised white/grey frame at rest, sunken when pressed.
    const QImage thinRest = shot(0, 0);
    // Columns 0 and 99 are the outermost ones of the button, and row 10 keeps clear of the
    // corners.
    EXPECT_EQ(thinRest.pixel(0, 10), rgbOf(0xFFFFFF));
    EXPECT_EQ(thinRest.pixel(99, 10), rgbOf(0x808080));
    EXPECT_EQ(thinRest.pixel(50, 15 - 10), rgbOf(0xC0C0C0));
    const QImage thinPressed = shot(0, 2);
    // Light and shadow have changed sides compared with the resting frame.
    EXPECT_EQ(thinPressed.pixel(0, 10), rgbOf(0x808080));
    EXPECT_EQ(thinPressed.pixel(99, 10), rgbOf(0xFFFFFF));
    // HotTrack: no line at rest, a raised frame while hovered.
    EXPECT_EQ(shot(1, 0).pixel(0, 10), rgbOf(0xC0C0C0));
    EXPECT_EQ(shot(1, 1).pixel(0, 10), rgbOf(0xFFFFFF));
    // Inverting: lightened face at rest, dark 0x717170 face when pressed.
    EXPECT_EQ(shot(2, 0).pixel(50, 5), rgbOf(0xE0E0DF));
    EXPECT_EQ(shot(2, 2).pixel(50, 5), rgbOf(0x717170));
    // Glow: dark blue outline at rest.
    EXPECT_EQ(shot(3, 0).pixel(0, 10), rgbOf(0x733C00));
    // Etched: the fixed pressed face.
    EXPECT_EQ(shot(4, 2).pixel(50, 5), rgbOf(0x8D8D8C));
}

// Rows are styles and columns are shapes. Cells of 90 by 45 hold buttons of 84 by 38, so the grid
// ends at x 542 and y 136, and the two extra buttons fit below it from y 145. Nearly all of this
// is for the eye; just one pixel is checked.
TEST(FaceButtonGallery, ShapesAndPictures) {
    QWidget host;
    host.resize(560, 190);
    QPalette pal = host.palette();
    pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    host.setPalette(pal);
    // A blue disc on white: the limit of 140 gives a radius of almost 12, so the loops from 4 to
    // 27 cover it whole.
    QImage pic(32, 32, QImage::Format_RGB32);
    pic.fill(Qt::white);
    for (int y = 4; y < 28; ++y)
        for (int x = 4; x < 28; ++x)
            if ((x - 16) * (x - 16) + (y - 16) * (y - 16) < 140) pic.setPixel(x, y, qRgb(0, 0, 160));
    const int shapes[] = {ShapeKind::Rectangle, ShapeKind::LeftSlant, ShapeKind::RightSlant,
                          ShapeKind::Parallelogram, ShapeKind::Oval, ShapeKind::OvalFramed};
    const int styles[] = {ButtonFace::Thin, ButtonFace::Glow, ButtonFace::Inverting};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 6; ++c) {
            auto* b = new FaceButton(QStringLiteral("Print||Bill"), &host);
            b->setGeometry(8 + c * 90, 8 + r * 45, 84, 38);
            b->setButtonStyle(styles[r]);
            b->setButtonShape(shapes[c]);
            // Only the rectangles carry the picture and a caption effect, embossed in the first
            // row and engraved in the other two.
            if (c == 0) {
                b->setPicture(pic);
                b->setPictureSize(PictureSizeMode::Size24);
                b->setCaptionStyle(r == 0 ? CaptionEffect::Embossed : CaptionEffect::Engraved);
            }
            // Columns 4 and 5 are the two ovals, shown here in their checked state.
            if (c >= 4) {
                b->setMode(ButtonMode::Check);
                b->setValue(true);
            }
        }
    auto* shaped = new FaceButton(QString(), &host);
    shaped->setGeometry(8, 145, 64, 40);
    shaped->setPicture(pic);
    shaped->setButtonShape(ShapeKind::PictureShapeShaded);
    auto* disabled = new FaceButton(QStringLiteral("&Off"), &host);
    disabled->setGeometry(98, 145, 84, 38);
    disabled->setButtonStyle(ButtonFace::Thin);
    disabled->setPicture(pic);
    disabled->setEnabled(false);
    host.show();
    const QImage sheet = host.grab().toImage();
    ASSERT_TRUE(sheet.scaled(sheet.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                    .save(QStringLiteral(VANTREL_BINARY_DIR) + QStringLiteral("/facebutton-shapes.png")));
    // Outside an oval the window shows through.
    EXPECT_EQ(sheet.pixel(8 + 4 * 90 + 1, 8 + 1), qRgb(0xC0, 0xC0, 0xC0));
}
