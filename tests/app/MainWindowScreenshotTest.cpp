// A picture of the main window with the dashboard and a few tabs, for looking at by eye.
#include "MainWindowFixture.h"

#include "app/ReleaseCheck.h"
#include "app/TabBar.h"
#include "app/frmCalender.h"
#include "app/frmSplash.h"

#include <QImage>
#include <QSet>
#include <QTemporaryDir>

using namespace vantrel;

namespace {
// Distinct colours in a picture: a blank or one-colour grab has one or two.
int colourCount(const QImage& image) {
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) seen.insert(image.pixel(x, y));
    return static_cast<int>(seen.size());
}
} // namespace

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
    QTemporaryDir shots;
    const QImage closed = main->grab().toImage();
    ASSERT_TRUE(closed.save(shots.filePath(QStringLiteral("main-window.png"))));

    // The picture shows the window as laid out: its full size, the dashboard inside it, painted.
    EXPECT_EQ(closed.size(), main->size() * closed.devicePixelRatio());
    frmCalender* dash = Screens::find<frmCalender>();
    ASSERT_NE(dash, nullptr);
    EXPECT_TRUE(dash->isVisible());
    EXPECT_TRUE(main->rect().contains(QRect(dash->mapTo(main, QPoint(0, 0)), dash->size())));
    EXPECT_GT(colourCount(closed), 8);

    // Opening the dashboard's panel changes what is shown.
    dash->setPanelExpanded(true);
    const QImage open = main->grab().toImage();
    ASSERT_TRUE(open.save(shots.filePath(QStringLiteral("main-window-panel.png"))));
    EXPECT_NE(open, closed);

    frmSplash splash;
    ReleaseDetails d;
    d.title = QStringLiteral("Faster billing");
    d.whatsnew = QStringLiteral("Bills print in one step.\nNew discharge summary layout.");
    d.version = QStringLiteral("250501");
    d.askUpdate = true;
    splash.showRelease(d);
    const QImage release = splash.grab().toImage();
    ASSERT_TRUE(release.save(shots.filePath(QStringLiteral("splash.png"))));
    EXPECT_GT(colourCount(release), 8);
    EXPECT_TRUE(messages().isEmpty());
}
