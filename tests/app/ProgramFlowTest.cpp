// The road a user takes on a new installation: start-up, splash, company list, a new company,
// its login, the dashboard, and Close Company.
#include "DialogScript.h"
#include "TempHome.h"

#include "app/MDIForm1.h"
#include "app/ProgramFlow.h"
#include "app/Startup.h"
#include "common/Globals.h"
#include "common/Screens.h"
#include "common/Session.h"
#include "company/CompanyCreation.h"
#include "company/CompanyFiles.h"
#include "company/CompanyRegister.h"
#include "company/frmCompanyList.h"
#include "admin/Snapshot.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QTreeWidget>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

using namespace vantrel;

TEST(ProgramFlow, FromFirstStartToLoginAndCloseCompany) {
    TempHome home;
    DialogScript dialogs;
    StartupOptions options;
    options.toolsFolder = QStringLiteral(VANTREL_BINARY_DIR "/tools");
    ASSERT_EQ(RunStartup(options), StartupOutcome::GoOn) << dialogs.texts().join(" | ").toStdString();

    wireProgram();
    showFirstWindows();
    QWidget* splash = Screens::find(QStringLiteral("frmSplash"));
    ASSERT_NE(splash, nullptr);
    // The splash stands alone; the main window comes up with its first child window.
    EXPECT_TRUE(splash->isVisible());
    ASSERT_NE(MDIForm1::existing(), nullptr);
    EXPECT_FALSE(MDIForm1::existing()->isVisible());
    auto* cont = splash->findChild<QAbstractButton*>(QStringLiteral("cmdContinue"));
    ASSERT_NE(cont, nullptr);
    cont->click();
    QCoreApplication::processEvents();
    ASSERT_NE(Screens::find(QStringLiteral("frmCompanyList")), nullptr) << "Continue leads to the company list";
    EXPECT_TRUE(MDIForm1::existing()->isVisible());
    EXPECT_TRUE(MDIForm1::existing()->windowState() & Qt::WindowMaximized);
    // A new installation has an empty data folder, not a missing one: nothing is reported.
    EXPECT_EQ(dialogs.texts(), QStringList());

    NewCompany c;
    c.companyName = QStringLiteral("D'Souza Clinic");
    c.city = QStringLiteral("Pune");
    c.state = QStringLiteral("Maharashtra");
    c.stateCode = QStringLiteral("27");
    c.startDate = QDate(2026, 4, 1);
    c.endDate = QDate(2027, 3, 31);
    c.userName = QStringLiteral("Admin");
    c.password = QStringLiteral("Secret");
    CreatedCompany made = createCompany(RegisterDb, c);
    made.db.close();  // the company is the desk's from here on, as the creation window leaves it
    openCompany(made.folder, RegisterDb, PackageDb);

    auto* login = qobject_cast<QWidget*>(Screens::find(QStringLiteral("frmLogin")));
    ASSERT_NE(login, nullptr) << "opening a company shows the login";
    login->findChild<QLineEdit*>(QStringLiteral("txtUserName"))->setText(QStringLiteral("admin"));
    login->findChild<QLineEdit*>(QStringLiteral("txtPassword"))->setText(QStringLiteral("SECRET"));
    login->findChild<QAbstractButton*>(QStringLiteral("cmdLogin"))->click();
    QCoreApplication::processEvents();
    ASSERT_TRUE(Session.loggedIn) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(Session.CurrentCompanyName, c.companyName);
    EXPECT_TRUE(MDIForm1::instance()->windowTitle().contains(QStringLiteral(" #250324 [D'Souza Clinic,Pune ] [FY=01-04-2026 To 31-03-2027]")))
        << MDIForm1::instance()->windowTitle().toStdString();
    EXPECT_NE(Screens::find(QStringLiteral("frmCalender")), nullptr) << "a good login shows the dashboard";

    MDIForm1* main = MDIForm1::instance();
    EXPECT_TRUE(main->topMenu(QStringLiteral("mnuAdministration"))->menuAction()->isEnabled());
    // The login takes the Company menu away and switches Delete Company off; the first user, a
    // SUPER USER, gets User Profile.
    EXPECT_FALSE(main->topMenu(QStringLiteral("File"))->menuAction()->isVisible());
    EXPECT_FALSE(main->entry(QStringLiteral("mnudelcompany"))->isEnabled());
    EXPECT_TRUE(main->entry(QStringLiteral("mnuPosition"))->isVisible());
    const qint64 loginNo = Session.SessionLoginNo;
    const QString backup = home.file(QStringLiteral("Backup/before_close.zip"));
    QDir().mkpath(QFileInfo(backup).absolutePath());
    takeSnapshot({companyDatabaseFile(made.folder), commonDbPassword(), backup, CompanyDatabaseName, {}});
    main->closeCompany();
    EXPECT_FALSE(Session.loggedIn);
    EXPECT_FALSE(main->topMenu(QStringLiteral("mnuAdministration"))->menuAction()->isEnabled());
    EXPECT_TRUE(main->topMenu(QStringLiteral("File"))->menuAction()->isEnabled());
    EXPECT_TRUE(main->topMenu(QStringLiteral("File"))->menuAction()->isVisible());
    // Delete Company stays off until the program ends.
    EXPECT_FALSE(main->entry(QStringLiteral("mnudelcompany"))->isEnabled());
    EXPECT_FALSE(readCompanyFolder(made.folder).scalar(QStringLiteral("SELECT LogOut FROM Login WHERE LoginNo = ?"), {loginNo}).toString().isEmpty());

    // The automatic backup window, closed, leads on to the list; the company is let go there, and
    // Restore My Data on the list brings a backup back into it at this desk.
    if (QWidget* backupWindow = Screens::find(QStringLiteral("frmAutoBackup"))) {
        EXPECT_TRUE(CompanyDb.isOpen()) << "backed up from the open company";
        backupWindow->findChild<QAbstractButton*>(QStringLiteral("cmdClose"))->click();
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(CompanyDb.isOpen());
    auto* list = Screens::get<frmCompanyList>();
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->filled() && list->list()->topLevelItemCount() == 1; }));
    list->list()->setCurrentItem(list->list()->topLevelItem(0));
    list->list()->setFocus();
    dialogs.type(backup);
    dialogs.answer(QMessageBox::Yes);
    QTest::keyClick(list->list(), Qt::Key_F6);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Your data has been restored.")) << dialogs.texts().join(" | ").toStdString();
    EXPECT_TRUE(readCompanyFolder(made.folder).scalar(QStringLiteral("SELECT LogOut FROM Login WHERE LoginNo = ?"), {loginNo}).toString().isEmpty())
        << "the backup taken before the close came back";

    Screens::resetForTests();
    delete main;
}
