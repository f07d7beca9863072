// The doctor reports' failure boxes and the commission report's post label.
#include "OpdBillFixture.h"

#include "DialogScript.h"

#include "common/Globals.h"
#include "common/Screens.h"
#include "opd/frmDoctorCommissionSummary.h"
#include "opd/frmShareReports.h"
#include "ui/FaceButton.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>

using namespace vantrel;

namespace doctorReports {

class DoctorReportsTest : public OpdBillFixture {
protected:
    void TearDown() override {
        Screens::resetForTests();
        OpdBillFixture::TearDown();
    }
};

// The summary's print that fails (its report file unreadable) shows the error box with its OK button
// and no icon; the commission report's post is a label's link, as the window shows it.
TEST_F(DoctorReportsTest, TheSummarysFailedPrintShowsTheErrorBoxWithoutIconAndThePostIsALabel) {
    const QString path = home.file(QStringLiteral("Reports/DoctorCommission.rpt"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile layout(path);
    ASSERT_TRUE(layout.open(QIODevice::WriteOnly | QIODevice::Truncate));
    layout.write("not a layout");
    layout.close();
    DialogScript dialogs;
    frmDoctorCommissionSummary summary;
    summary.findChild<FaceButton*>(QStringLiteral("cmdPrint"))->click();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].text.startsWith(QStringLiteral("Error "))) << dialogs.shown[0].text.toStdString();
    EXPECT_EQ(dialogs.shown[0].icon, QMessageBox::NoIcon);

    frmProfitReport commission;
    auto* post = commission.findChild<QLabel*>(QStringLiteral("lblPost"));
    ASSERT_NE(post, nullptr);
    EXPECT_TRUE(post->text().contains(QStringLiteral("Post Commission Journal Entry To Accounts")));
}

} // namespace doctorReports
