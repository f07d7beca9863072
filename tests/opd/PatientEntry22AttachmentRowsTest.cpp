// The second consultation layout's attachments panel: the rows it offers when the screen opens and
// at a new entry, and the count its Done button writes on the Attach button.
#include "ConsultationScreensFixture.h"

#include "opd/frmPatientEntry22.h"
#include "ui/EditGrid.h"
#include "ui/FaceButton.h"

#include <QAbstractButton>

using namespace vantrel;

namespace entry22_attachment_rows {

class PatientEntry22AttachmentRows : public ConsultationScreensFixture {
protected:
    static void press(QWidget* w, const char* name) { w->findChild<QAbstractButton*>(QLatin1String(name))->click(); }
    static QString caption(QWidget* w, const char* name) { return w->findChild<FaceButton*>(QLatin1String(name))->Caption(); }
};

TEST_F(PatientEntry22AttachmentRows, OpeningAndNewEntryOfferElevenRowsAndDoneCountsThePaths) {
    auto* w = Screens::get<frmPatientEntry22>();
    auto* grid = w->findChild<EditGrid*>(QStringLiteral("Grid2"));
    ASSERT_NE(grid, nullptr);
    // Freshly opened, before any entry: eleven empty rows.
    press(w, "cmdAttach");
    EXPECT_EQ(grid->ItemCount(), 11);
    press(w, "cmdEdit(6)");
    EXPECT_EQ(caption(w, "cmdAttach"), QStringLiteral("&Attach"));

    // A new entry: rows without a path leave the caption; two paths count two.
    press(w, "cmdNew");
    press(w, "cmdAttach");
    ASSERT_EQ(grid->ItemCount(), 11);
    grid->setCellText(0, 1, QStringLiteral("Title only"));
    press(w, "cmdEdit(6)");
    EXPECT_EQ(caption(w, "cmdAttach"), QStringLiteral("&Attach"));
    press(w, "cmdAttach");
    grid->setCellText(1, 1, QStringLiteral("xray.jpg"));
    grid->setCellText(1, 3, QStringLiteral("/scans/xray.jpg"));
    grid->setCellText(4, 1, QStringLiteral("report.pdf"));
    grid->setCellText(4, 3, QStringLiteral("/scans/report.pdf"));
    press(w, "cmdEdit(6)");
    EXPECT_EQ(caption(w, "cmdAttach"), QStringLiteral("Attach = 2"));
}

} // namespace entry22_attachment_rows
