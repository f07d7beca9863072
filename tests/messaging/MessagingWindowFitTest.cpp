// The messaging windows opened on a 1366x768 desk with long texts: nothing outside its window,
// every list column in view, no caption or list cell cut.
#include "MessagingFixture.h"
#include "WindowFit.h"

#include "common/Screens.h"
#include "messaging/MakerService.h"
#include "messaging/SmsTemplates.h"
#include "messaging/frmFeedbackRating.h"
#include "messaging/frmSMSLog.h"
#include "messaging/frmSMSTemplate.h"
#include "messaging/frmVideos.h"
#include "messaging/frmWhatsapp.h"
#include "messaging/frmYoutubeVideo.h"

#include <QAbstractButton>
#include <QFrame>
#include <QTreeWidget>

using namespace vantrel;

namespace {

class MessagingWindowFitTest : public MessagingTest {
protected:
    // The windows are dropped while the databases are still open, since the base step closes them.
    void TearDown() override {
        Screens::resetForTests();
        MessagingTest::TearDown();
    }
};

// Long texts are stored before any window is made, so that the template and video lists have
// something wide to fit when they open.
TEST_F(MessagingWindowFitTest, WindowsOpenWithEveryColumnAndControlInView) {
    saveSmsTemplate(CompanyDb, HeldRow(), kPatientAtEntry,
                    QStringLiteral("Dear {Patient Name}, your OPD No. {OPD No.} is registered at {Name of Company}. Next visit {Next Visit Date}."));
    storeHelpVideos(PackageDb, QStringLiteral(R"([{"id":1,"serialno":1,"title":"How to make an OPD entry, print the slip and send the bill by SMS and WhatsApp","videolink":"https://video.example/1"}])"));
    Desk desk;
    // Each window is given as a function, so none is created while the table is being built. An
    // opener also brings its window into the state to be measured.
    const ScreenOpeners screens = {
        {"frmSMSTemplate",
         [] {
             // These three frames are shown together by hand, so that the controls inside them are
             // measured too and not passed over as hidden.
             auto* w = Screens::get<frmSMSTemplate>();
             // With the editor, the gateway settings and their help all shown.
             for (const char* frame : {"fraMessage", "fraSMSAPI", "fraHelp"}) w->findChild<QFrame*>(QLatin1String(frame))->show();
             return w;
         }},
        {"frmSMSLog", [] { return Screens::get<frmSMSLog>(); }},
        {"frmWhatsapp",
         [] {
             auto* w = Screens::get<frmWhatsapp>();
             // A long payee and a large amount give the message text a realistic length.
             w->fill(QStringLiteral("919829012345"), QStringLiteral("Dear Shri Guru Nanak Dev Charitable Trust, Rs. 1,23,45,67,890.50 is due."));
             return w;
         }},
        {"frmVideos", [] { return Screens::get<frmVideos>(); }},
        {"frmYoutubeVideo", [] { return Screens::get<frmYoutubeVideo>(); }},
        {"frmFeedbackRating", [] { return Screens::get<frmFeedbackRating>(); }},
    };
    expectEachFits(desk, screens, true);
}

// Only the two small windows are checked for their position. The desk has to stand first, because
// the middle is that of its client area.
TEST_F(MessagingWindowFitTest, SmallWindowsOpenInTheMiddleOfTheClientArea) {
    Desk desk;
    const ScreenOpeners screens = {
        {"frmWhatsapp", [] { return Screens::get<frmWhatsapp>(); }},
        {"frmFeedbackRating", [] { return Screens::get<frmFeedbackRating>(); }},
    };
    expectEachCentred(desk, screens);
}

} // namespace
