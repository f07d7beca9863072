// A picture of the main window with the dashboard and a few tabs, for looking at by eye.
#include "MainWindowFixture.h"

#include "app/ReleaseCheck.h"
#include "app/TabBar.h"
#include "app/frmCalender.h"
#include "app/frmSplash.h"

#include <QDir>

using namespace vantrel;

TEST_F(MainWindowTest, ScreenshotOfTheMainWindowWithTheDashboard) {
    CompanyDb.exec(QStringLiteral("INSERT INTO Voucher (VoucherID, EntryDate) VALUES (1, '2026-12-12')"));
    RegisterDb.exec(QStringLiteral("UPDATE Path SET OD1 = '2026-12-12 19:05:00'"));
    MDIForm1* main = MDIForm1::instance();
    main->resize(1200, 760);
    main->show();
    logIn(1);
    registerFake(QStringLiteral("frmOutstanding"));
    Screens::show(QStringLiteral("frmCalculator"));
    Screens::show(QStringLiteral("frmOutstanding"));
    Screens::get<frmCalender>();
    main->tabBar()->RefreshFormTabs();
    QCoreApplication::processEvents();
    const QString out = QDir::tempPath() + QStringLiteral("/vantrel-main-window.png");
    ASSERT_TRUE(main->grab().save(out));

    frmCalender* dash = Screens::find<frmCalender>();
    dash->setPanelExpanded(true);
    ASSERT_TRUE(main->grab().save(QDir::tempPath() + QStringLiteral("/vantrel-main-window-panel.png")));

    frmSplash splash;
    ReleaseDetails d;
    d.title = QStringLiteral("Faster billing");
    d.whatsnew = QStringLiteral("Bills print in one step.\nNew discharge summary layout.");
    d.version = QStringLiteral("250501");
    d.askUpdate = true;
    splash.showRelease(d);
    ASSERT_TRUE(splash.grab().save(QDir::tempPath() + QStringLiteral("/vantrel-splash.png")));
    EXPECT_TRUE(messages().isEmpty());
}
