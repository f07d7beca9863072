// A caption is drawn whole in the room it was measured for: a short last word ("&Attachments = 1")
// must not wrap onto a line the caption's room cuts off.
#include "ui/FaceButton.h"

#include <gtest/gtest.h>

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
