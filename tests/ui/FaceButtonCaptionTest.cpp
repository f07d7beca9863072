// The caption a button paints: drawn whole in the room it was measured for (a short last word of
// "&Attachments = 1" must not wrap onto a line the room cuts off), and the same by every road it
// is set.
#include "FaceLook.h"
#include "ui/FaceButton.h"

#include <gtest/gtest.h>

#include <QAbstractButton>

#include <QWidget>

using namespace vantrel;

namespace faceButtonCaptionTest {

// The width of the caption's ink: from its leftmost to its rightmost dark pixel inside the rings.
int inkWidth(const QString& caption) {
    QWidget host;
    host.resize(260, 60);
    auto* b = newScreenButton(caption, &host);
    b->setGeometry(0, 0, 220, 30);
    host.show();
    const QImage face = b->surfaceImage();
    int left = face.width(), right = -1;
    for (int y = 3; y < face.height() - 3; ++y)
        for (int x = 3; x < face.width() - 3; ++x)
            if (qGray(face.pixel(x, y)) < 100) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return right < 0 ? 0 : right - left + 1;
}

} // namespace faceButtonCaptionTest

TEST(FaceButtonCaption, AShortLastWordStaysOnTheCaptionsLine) {
    using faceButtonCaptionTest::inkWidth;
    // Each caption against the same caption without its last word: the word must add its ink.
    const std::pair<const char*, const char*> cases[] = {
        {"&Attachments = 1", "&Attachments ="},
        {"&Attachments = 12", "&Attachments ="},
        {"Total = 5", "Total ="},
    };
    for (const auto& [whole, stem] : cases) {
        SCOPED_TRACE(whole);
        EXPECT_GT(inkWidth(QLatin1String(whole)), inkWidth(QLatin1String(stem)) + 3);
    }
}

// A caption given by any road is the one painted and keyed: the screens switch their modes with
// setText as well as setCaption, and code holding a plain QAbstractButton* reaches Qt's setText.
TEST(FaceButtonCaption, ACaptionSetByAnyRoadIsPaintedAndTakesItsKey) {
    using Road = void (*)(FaceButton*, const QString&);
    const std::pair<const char*, Road> roads[] = {
        {"setCaption", [](FaceButton* b, const QString& c) { b->setCaption(c); }},
        {"setText", [](FaceButton* b, const QString& c) { b->setText(c); }},
        {"QAbstractButton::setText", [](FaceButton* b, const QString& c) { static_cast<QAbstractButton*>(b)->setText(c); }},
        {"text property", [](FaceButton* b, const QString& c) { b->setProperty("text", c); }},
    };
    for (const auto& [name, set] : roads) {
        SCOPED_TRACE(name);
        QWidget host;
        host.resize(200, 60);
        auto* b = newScreenButton(QStringLiteral("&Save"), &host);
        b->setGeometry(10, 10, 100, 30);
        host.show();
        const QImage saveFace = b->surfaceImage();

        set(b, QStringLiteral("&Update"));
        EXPECT_EQ(b->Caption(), QStringLiteral("&Update"));
        EXPECT_EQ(b->text(), QStringLiteral("&Update"));
        EXPECT_TRUE(showsCaption(b, QStringLiteral("&Update")));
        EXPECT_NE(b->surfaceImage(), saveFace);
        EXPECT_EQ(b->accessKey(), QLatin1Char('U'));

        // A caption without an access key keeps the one the button had.
        set(b, QStringLiteral("Close"));
        EXPECT_EQ(b->accessKey(), QLatin1Char('U'));
        EXPECT_EQ(b->shortcut(), QKeySequence(Qt::ALT | Qt::Key_U));
        EXPECT_EQ(b->savedKeys().value(QStringLiteral("Caption")).toString(), QStringLiteral("Close"));
    }
}
