// How a button draws its caption — whole on a button of its own size, with its line breaks and
// text effects — and that a paint request ends a suspended drawing.
#include "ui/FaceButton.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <algorithm>
#include <climits>

using namespace vantrel;

namespace face_button_drawing {

struct DrawnButton {
    QWidget host;
    FaceButton* b;
    explicit DrawnButton(const QString& caption) {
        host.resize(400, 100);
        b = newScreenButton(caption, &host);
        b->setBackColor(0xC0C0C0);
    }
};

// The columns, inside the caption's rectangle, that hold a pixel of the black caption.
std::pair<int, int> darkColumns(const FaceButton& b) {
    const QImage img = b.surfaceImage();
    const QRect c = b.CaptionRect();
    int first = INT_MAX, last = INT_MIN;
    for (int y = c.top(); y <= c.bottom(); ++y)
        for (int x = c.left(); x <= c.right(); ++x)
            if (qRed(img.pixel(x, y)) < 0x60) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

// The topmost row of the caption's rectangle holding exactly this colour, or -1.
int topRowOf(const FaceButton& b, QRgb colour) {
    const QImage img = b.surfaceImage();
    const QRect c = b.CaptionRect().adjusted(-2, -2, 2, 2);
    for (int y = std::max(0, c.top()); y <= std::min(img.height() - 1, c.bottom()); ++y)
        for (int x = std::max(0, c.left()); x <= std::min(img.width() - 1, c.right()); ++x)
            if (img.pixel(x, y) == colour) return y;
    return -1;
}

QRgb rgbOf(quint32 c) { return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

} // namespace face_button_drawing


TEST(FaceButtonDrawing, CaptionsDrawWholeOnButtonsOfTheirOwnSize) {
    // Screens' captions, an access key in the middle of a line among them: sized to fit, each is
    // drawn on one line across its whole measured width, its last word never wrapped away.
    const QString captions[] = {"PDF &File", "Printer Setup", "&Background Color", "&Font Color",
                                "De&lete", "Save && &Close", "&Update", "Show &All Patients"};
    for (const QString& caption : captions) {
        face_button_drawing::DrawnButton d(caption);
        d.b->resize(d.b->sizeHint());
        d.host.show();
        const QRect c = d.b->CaptionRect();
        const auto [first, last] = face_button_drawing::darkColumns(*d.b);
        ASSERT_NE(first, INT_MAX) << caption.toStdString();
        EXPECT_GE(last - first + 1, c.width() - 4) << caption.toStdString() << " drawn " << first << ".." << last
                                                    << " in " << c.left() << ".." << c.right();
    }
}

TEST(FaceButtonDrawing, BarsBreakTheCaptionIntoLines) {
    face_button_drawing::DrawnButton one(QStringLiteral("Print Bill")), two(QStringLiteral("Print||Bill"));
    for (face_button_drawing::DrawnButton* d : {&one, &two}) {
        d->b->setGeometry(0, 0, 120, 50);
        d->host.show();
    }
    const int lineHeight = one.b->CaptionRect().height();
    EXPECT_GE(two.b->CaptionRect().height(), 2 * lineHeight - 1);
    // The two words stand above each other, so the drawn caption is narrower than one line of both.
    const auto [oneFirst, oneLast] = face_button_drawing::darkColumns(*one.b);
    const auto [twoFirst, twoLast] = face_button_drawing::darkColumns(*two.b);
    EXPECT_LT(twoLast - twoFirst, (oneLast - oneFirst) * 3 / 4);
}

TEST(FaceButtonDrawing, CaptionEffectsAndDisabledCaptions) {
    // A font without smoothing, so every pixel of a copy of the caption has that copy's colour.
    const quint32 light = 0xE9E9E8, dark = 0x999998, grey = 0x808080, white = 0xFFFFFF;
    struct Case {
        const char* name;
        int effect;
        int mode;
        bool enabled;
        quint32 upper, lower; // the copy that reaches higher, and the one lower down; lower 0: none
    };
    const Case cases[] = {
        {"embossed", CaptionEffect::Embossed, ButtonMode::Command, true, light, dark},
        {"engraved", CaptionEffect::Engraved, ButtonMode::Command, true, dark, light},
        {"disabled command", CaptionEffect::Plain, ButtonMode::Command, false, grey, white},
        {"disabled check", CaptionEffect::Plain, ButtonMode::Check, false, grey, 0},
    };
    for (const Case& c : cases) {
        face_button_drawing::DrawnButton d(QStringLiteral("lIll"));
        QFont f = d.b->font();
        f.setStyleStrategy(QFont::NoAntialias);
        d.b->setFont(f);
        d.b->setGeometry(0, 0, 100, 30);
        d.b->setMode(c.mode);
        d.b->setCaptionStyle(c.effect);
        d.b->setEnabled(c.enabled);
        d.host.show();
        const int upper = face_button_drawing::topRowOf(*d.b, face_button_drawing::rgbOf(c.upper));
        ASSERT_GE(upper, 0) << c.name;
        if (c.lower == 0) {
            EXPECT_EQ(face_button_drawing::topRowOf(*d.b, face_button_drawing::rgbOf(white)), -1) << c.name << ": drawn once, flat grey";
            continue;
        }
        const int lower = face_button_drawing::topRowOf(*d.b, face_button_drawing::rgbOf(c.lower));
        ASSERT_GE(lower, 0) << c.name;
        EXPECT_LT(upper, lower) << c.name;
    }
}

TEST(FaceButtonDrawing, PaintRequestEndsASuspendedDrawing) {
    face_button_drawing::DrawnButton d(QStringLiteral("&Save"));
    d.b->setGeometry(0, 0, 100, 30);
    d.host.show();
    d.b->DelayDrawing(true); // and never False: the window's next paint draws the button again
    d.b->setBackColor(0x0000FF);
    const QImage shown = d.host.grab(QRect(0, 0, 100, 30)).toImage();
    EXPECT_EQ(shown.pixel(50, 4), qRgb(0xFF, 0, 0));
}
