/*
 * Connects the program's screens to one another by name. Registration fills the Screens registry,
 * after which the login's signals and the hooks can bring up a screen by its name alone. The hooks
 * let other areas end the session, show the login or return to the company list through the main
 * window. Registration has to come before the splash is asked for, since the windows that follow
 * are looked up in that registry.
 */
#include "app/ProgramFlow.h"

#include "accounts/AccountScreens.h"
#include "admin/AdminScreens.h"
#include "admin/frmAutoBackup.h"
#include "app/MDIForm1.h"
#include "app/ReleaseCheck.h"
#include "app/SideBar.h"
#include "app/frmCalculator.h"
#include "app/frmCalender.h"
#include "app/frmKeyBoardShortcut.h"
#include "app/frmSplash.h"
#include "appointments/AppointmentScreens.h"
#include "clinic/ClinicScreens.h"
#include "common/Hooks.h"
#include "common/Screens.h"
#include "company/frmChangeDataPath.h"
#include "company/frmChangeFinancialYear.h"
#include "company/frmColorPicker.h"
#include "company/frmCompany.h"
#include "company/frmCompanyList.h"
#include "company/frmCreateCompany.h"
#include "company/frmDeleteCompany.h"
#include "company/frmRemoveNull.h"
#include "company/frmResetFinancialYear.h"
#include "ipd/IpdScreens.h"
#include "ipd/SettlementScreens.h"
#include "messaging/MessagingScreens.h"
#include "opd/ConsultationScreens.h"
#include "opd/OpdBillScreens.h"
#include "opd/OpdScreens.h"
#include "printing/frmDesign.h"
#include "reports/DayBookScreens.h"
#include "reports/OutstandingScreens.h"
#include "reports/frmLogBook.h"
#include "reports/frmTrial.h"
#include "users/frmLogin.h"
#include "users/frmPosition.h"
#include "users/frmTimeline.h"
#include "users/frmTracking.h"
#include "users/frmUserDetails.h"
#include "users/frmUsers.h"

namespace vantrel {

namespace {

// A good login leads to the dashboard; Escape back to the company list.
QWidget* makeLogin() {
    auto* login = new frmLogin;
    // Called without a callback, so a failed download is not reported here and the login goes on
    // regardless. It runs each time a login window is made.
    DownloadUpdaterFiles();
    // The login window is also the context of both connections, so they end with it.
    QObject::connect(login, &frmLogin::loggedIn, login, [] { Screens::show(QStringLiteral("frmCalender")); });
    QObject::connect(login, &frmLogin::backToCompanyList, login, [] { Screens::show(QStringLiteral("frmCompanyList")); });
    return login;
}

} // namespace

void registerShellScreens() {
    Screens::registerScreen<frmCalender>();
    Screens::registerScreen<frmCalculator>();
    Screens::registerScreen<frmKeyBoardShortcut>();
    Screens::registerScreen<frmSplash>(false);
}

void wireProgram() {
    registerShellScreens();
    Screens::registerScreen<frmCompanyList>();
    Screens::registerScreen<frmCreateCompany>();
    Screens::registerScreen<frmCompany>();
    Screens::registerScreen<frmResetFinancialYear>();
    Screens::registerScreen<frmRemoveNull>();
    Screens::registerScreen<frmDeleteCompany>();
    Screens::registerScreen<frmListCompany>();
    Screens::registerScreen<frmChangeFinancialYear>();
    Screens::registerScreen<frmChangeDataPath>();
    // Registered through a factory because the window needs its two signals connected; made as a
    // bare type, a good login would lead nowhere.
    Screens::registerFactory(QStringLiteral("frmLogin"), makeLogin);
    Screens::registerScreen<frmUsers>();
    Screens::registerScreen<frmPosition>();
    Screens::registerScreen<frmTimeline>();
    Screens::registerScreen<frmTracking>();
    Screens::registerScreen<frmUserDetails>();
    Screens::registerScreen<frmColorPicker>();
    Screens::registerScreen<frmDesign>();
    registerAccountScreens();
    registerMessagingScreens();
    registerClinicScreens();
    registerConsultationScreens();
    registerAdminScreens();
    registerAppointmentScreens();
    registerFinalAccountScreens();
    registerBookScreens();
    registerDayBookScreens();
    registerOutstandingScreens();
    registerOpdBillScreens();
    registerIpdScreens();
    registerSettlementScreens();
    registerOpdScreens();
    guardScreensByTheirMenus();

    // Uses existing() so that ending a session does not create a main window just to find nothing
    // to close.
    Hooks::set(hook::EndSession, [] {
        if (MDIForm1* main = MDIForm1::existing()) main->endSession();
    });
    Hooks::set(hook::ShowLogin, [] { Screens::show(QStringLiteral("frmLogin")); });
    Hooks::set(hook::CloseMainWindow, [] { MDIForm1::instance()->close(); });
    Hooks::set(hook::ApplySidebarTheme, [] { ApplySidebarTheme(); });
    // The company list is shown before the side bar is hidden, the menus are cut down to Company
    // and the dashboard is closed. The company is let go last, once the dashboard has been told to
    // close. The side bar is fetched with existingSideBar(), because sideBar() would make one only
    // to hide it.
    Hooks::set(ReturnToCompanyListHook, [] {
        MDIForm1* main = MDIForm1::existing();
        if (!main) return;
        main->setWindowTitle(programFileBaseName());
        Screens::show(QStringLiteral("frmCompanyList"));
        if (SideBar* bar = main->existingSideBar()) bar->hide();
        main->Disale();
        Screens::close(Screens::find(QStringLiteral("frmCalender")));
        main->companyListReached();
    });
}

void showFirstWindows() {
    // The main window shows, filling the desk, with the first child window the splash leads to.
    MDIForm1::instance()->setWindowState(Qt::WindowMaximized);
    // Setting the maximized state above does not show the main window; only the splash is asked
    // for here.
    Screens::get<frmSplash>(false);
}

} // namespace vantrel
