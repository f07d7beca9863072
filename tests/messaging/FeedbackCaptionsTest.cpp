/*
 * Opens the feedback window, finds the label that belongs to each of three entry boxes, and
 * compares the text as it is shown on screen. The raw label text would not do, because Qt can take
 * an ampersand in it as a shortcut mark.
 */
#include "MessagingFixture.h"
#include "ShownText.h"

#include "messaging/frmFeedbackRating.h"

#include <QAbstractButton>
#include <QLineEdit>

using namespace vantrel;

namespace feedback_captions {

class FeedbackCaptions : public MessagingTest {};

// The labels of the entry boxes read as written, ampersand included.
TEST_F(FeedbackCaptions, EntryBoxesAreLabelledAsWritten) {
    frmFeedbackRating w;
    w.show();
    const struct {
        const char* box;
        const char* caption;
    } cases[] = {{"txtName", "Service Provider Name"}, {"txtMobile", "Contact No."}, {"txtCity", "City & State"}};
    for (const auto& c : cases) {
        const QWidget* box = w.findChild<QLineEdit*>(QLatin1String(c.box));
        ASSERT_NE(box, nullptr) << c.box;
        const QLabel* label = labelNaming(&w, box);
        ASSERT_NE(label, nullptr) << c.box;
        EXPECT_EQ(shownLabelText(label), QLatin1String(c.caption)) << c.box;
    }
}

} // namespace feedback_captions
