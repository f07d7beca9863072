// The backup, options and system settings windows opened on a 1366x768 desk with a long company name
// and paths: nothing outside its window, no caption or path cut.
#include "AdminFixture.h"
#include "DialogScript.h"
#include "WindowFit.h"

#include "admin/frmAutoBackup.h"
#include "admin/frmBackup.h"
#include "admin/frmBackupEmail.h"
#include "admin/frmOptions.h"
#include "admin/frmSystemSetting.h"

#include <QLineEdit>

using namespace vantrel;

namespace {

class AdminWindowFitTest : public AdminFixture {};

TEST_F(AdminWindowFitTest, WindowsOpenWithEveryControlAndPathInView) {
    DialogScript boxes;
    Session.CurrentCompanyName = QStringLiteral("Shri Guru Nanak Dev Charitable Multispeciality Hos");
    Desk desk;
    const ScreenOpeners screens = {
        {"frmAutoBackup", [] { return Screens::get<frmAutoBackup>(); }},
        {"frmBackup", [] { return Screens::get<frmBackup>(); }},
        {"frmBackupEmail",
         [this] {
             auto* w = Screens::get<frmBackupEmail>();
             w->addAttachment(home.file(QStringLiteral("Backup/Shri_Guru_Nanak_Dev_Charitable_Multispeciality_Hos_07-03-2025_090502.zip")));
             return w;
         }},
        {"frmOptions", [] { return Screens::get<frmOptions>(); }},
        {"frmSystemSetting", [] { return Screens::get<frmSystemSetting>(); }},
    };
    expectEachFits(desk, screens);
    // The automatic backup's path box shows the whole default path.
    auto* backup = Screens::get<frmAutoBackup>();
    QCoreApplication::processEvents();
    auto* path = backup->findChild<QLineEdit*>(QStringLiteral("txtPath"));
    EXPECT_GE(path->width(), path->fontMetrics().horizontalAdvance(path->text()) + 8) << path->text().toStdString();
}

TEST_F(AdminWindowFitTest, BackupWindowsOpenInTheMiddleOfTheClientArea) {
    DialogScript boxes;
    Desk desk;
    const ScreenOpeners screens = {
        {"frmAutoBackup", [] { return Screens::get<frmAutoBackup>(); }},
        {"frmBackupEmail", [] { return Screens::get<frmBackupEmail>(); }},
    };
    expectEachCentred(desk, screens);
}

} // namespace
