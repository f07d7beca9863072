// The second consultation layout shows its mode on its first button, as painted: New when the
// screen waits, Save once an entry is open, Update for a consultation opened from its list.
#include "ConsultationScreensFixture.h"
#include "FaceLook.h"

#include "opd/frmPatientEntry22.h"
#include "ui/FaceButton.h"

using namespace vantrel;

namespace entry22_mode_captions {

class PatientEntry22ModeCaptions : public ConsultationScreensFixture {};

TEST_F(PatientEntry22ModeCaptions, TheFirstButtonPaintsEachMode) {
    const qint64 id = saveConsultation(db(), consultation(visit(QStringLiteral("Asha Verma"), 7)));
    auto* w = Screens::get<frmPatientEntry22>();
    auto* cmdNew = w->findChild<FaceButton*>(QStringLiteral("cmdNew"));
    ASSERT_NE(cmdNew, nullptr);
    EXPECT_TRUE(showsCaption(cmdNew, QStringLiteral("&New")));
    cmdNew->click();
    EXPECT_TRUE(showsCaption(cmdNew, QStringLiteral("&Save")));
    w->LoadPatientEntryForEdit(id);
    EXPECT_TRUE(showsCaption(cmdNew, QStringLiteral("&Update")));
    w->CleanBox();
    EXPECT_TRUE(showsCaption(cmdNew, QStringLiteral("&New")));
    expectBooksBalanced(db());
}

} // namespace entry22_mode_captions
