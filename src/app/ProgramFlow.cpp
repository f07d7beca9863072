#include "app/ProgramFlow.h"

#include "accounts/AccountScreens.h"
#include "app/MDIForm1.h"
#include "app/frmCalculator.h"
#include "app/frmCalender.h"
#include "app/frmKeyBoardShortcut.h"
#include "app/frmSplash.h"
#include "common/Screens.h"
#include "company/CompanyFiles.h"
#include "company/CompanyScreens.h"
#include "company/frmChangeDataPath.h"
#include "company/frmChangeFinancialYear.h"
#include "company/frmColorPicker.h"
#include "company/frmCompany.h"
#include "company/frmCompanyList.h"
#include "company/frmCreateCompany.h"
#include "company/frmDeleteCompany.h"
#include "company/frmRemoveNull.h"
#include "company/frmResetFinancialYear.h"
#include "printing/frmDesign.h"
#include "users/frmLogin.h"
#include "users/frmPosition.h"
#include "users/frmUsers.h"

namespace vantrel {

namespace {

// Company windows that keep one instance of their own are put under the registry the first time.
template <class T>
void registerSingleton() {
    Screens::registerFactory(Screens::nameOf<T>(), [] { return static_cast<QWidget*>(T::instance()); });
}

// A good login leads to the dashboard; Escape back to the company list.
QWidget* makeLogin() {
    auto* login = new frmLogin;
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
    Screens::registerScreen<frmUpdateMasterBalance>();
    registerSingleton<frmDeleteCompany>();
    registerSingleton<frmChangeFinancialYear>();
    registerSingleton<frmChangeDataPath>();
    Screens::registerFactory(QStringLiteral("frmLogin"), makeLogin);
    Screens::registerScreen<frmUsers>();
    Screens::registerScreen<frmPosition>();
    Screens::registerScreen<frmColorPicker>();
    Screens::registerScreen<frmDesign>();
    registerAccountScreens();

    CompanyHooks::endSession = [] {
        if (MDIForm1* main = MDIForm1::existing()) main->endSession();
    };
    CompanyHooks::showLogin = [] { Screens::show(QStringLiteral("frmLogin")); };
    CompanyScreenHooks::showWindow = Screens::showChild;
    CompanyScreenHooks::closeMainWindow = [] { MDIForm1::instance()->close(); };
}

void showFirstWindows() {
    MDIForm1* main = MDIForm1::instance();
    main->showMaximized();
    Screens::get<frmSplash>(false);
}

} // namespace vantrel
