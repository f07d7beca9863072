// A window whose work runs (a backup, a mail, a question to the maker's service) on the real
// platform: Escape, its own close button, the window system's close (Alt+F4) and Company > Close
// Company, tried from the first moment of the work, neither close it nor end the session; it stands
// until its work has ended, and then its close button closes it as ever.
#include "LocalHttpServer.h"
#include "MainWindowFixture.h"
#include "StalledWorkers.h"

#include "admin/frmAutoBackup.h"
#include "admin/frmBackup.h"
#include "admin/frmBackupEmail.h"
#include "common/Worker.h"
#include "messaging/frmFeedbackRating.h"
#include "platform/Settings.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSpontaneKeyEvent>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

using namespace vantrel;

namespace {

struct WorkCase {
    const char* label;
    std::function<QWidget*()> open;           // the window, ready to start its work
    const char* start;                        // the button that starts it
    const char* closeButton;                  // the window's own way out
    std::function<bool(QWidget*)> workDone;   // what the work leaves when it has ended
};

class HeldWindowsTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        // The fixture's company file, under the key the backups read it with.
        Settings::set(QStringLiteral("Database/Password"), QStringLiteral("k"));
        CompanyFolder = home.path();
        Session.CurrentCompanyName = QStringLiteral("Sunrise Clinic");
    }
    void TearDown() override {
        Settings::remove(QStringLiteral("Database"));
        Settings::remove(QStringLiteral("Service"));
        Settings::remove(QStringLiteral("DateBackUp"));
        Settings::remove(QStringLiteral("BackUpLocation"));
        CompanyFolder.clear();
        MainWindowFixture::TearDown();
    }

    // The window system's request to close the main window, as Alt+F4 or its close button sends it.
    void altF4() {
        QCloseEvent e;
        QSpontaneKeyEvent::setSpontaneous(&e);
        QCoreApplication::sendEvent(main->windowHandle(), &e);
    }
    // Company > Close Company with the mouse: the menu title, then the entry if its menu opened.
    bool closeCompanyByMenu() {
        QMenu* company = main->topMenu(QStringLiteral("File"));
        QMenuBar* bar = main->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(company->menuAction()).center());
        QTest::qWait(100);
        if (!company->isVisible()) return false;
        for (QAction* a : company->actions())
            if (a->objectName() == QLatin1String("mnuCloseCompany")) QTest::mouseClick(company, Qt::LeftButton, {}, company->actionGeometry(a).center());
        return true;
    }
};

} // namespace

TEST_F(HeldWindowsTest, AWindowStandsThroughEveryWayOutUntilItsWorkEnds) {
    ASSERT_REAL_PLATFORM();
    QTemporaryDir backups;
    LocalHttpServer service(LocalHttpServer::response("200 OK", "4711"), 0);
    Settings::set(QStringLiteral("Service/Address"), service.address());
    const auto named = [](QWidget* w, const char* name) { return w->findChild<QWidget*>(QLatin1String(name)); };
    const WorkCase cases[] = {
        {"the backup",
         [&] {
             auto* w = Screens::get<frmBackup>();
             w->setFolder(backups.path());
             w->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("held"));
             return static_cast<QWidget*>(w);
         },
         "Command1", "FaceButton2", [&](QWidget*) { return QFileInfo::exists(QDir(backups.path()).filePath(QStringLiteral("held.bkp"))); }},
        {"the automatic backup",
         [&] {
             auto* w = Screens::get<frmAutoBackup>();
             w->findChild<QLineEdit*>(QStringLiteral("txtPath"))->setText(backups.path());
             return static_cast<QWidget*>(w);
         },
         "cmdBackup", "lblClose", [](QWidget* w) { return !static_cast<frmAutoBackup*>(w)->lastArchive().isEmpty(); }},
        {"the e-mail backup's archive", [] { return static_cast<QWidget*>(Screens::get<frmAutoBackup>()); }, "cmdEmailBackup", "lblClose",
         [](QWidget*) { return Screens::find<frmBackupEmail>() != nullptr; }},
        {"the backup's mail",
         [] {
             auto* w = Screens::get<frmBackupEmail>();
             w->findChild<QLineEdit*>(QStringLiteral("txtToEmail"))->setText(QStringLiteral("owner@example.org"));
             w->findChild<QLineEdit*>(QStringLiteral("txtSubject"))->setText(QStringLiteral("Backup"));
             return static_cast<QWidget*>(w);
         },
         "cmdSend", "lblClose", [this](QWidget*) { return dialogs.lastText().contains(QStringLiteral("email")); }},
        {"the maker's service",
         [&] {
             auto* w = Screens::get<frmFeedbackRating>();
             static_cast<QAbstractButton*>(w->findChild<QWidget*>(QStringLiteral("ImgRate(3)")))->click();
             w->findChild<QLineEdit*>(QStringLiteral("txtName"))->setText(QStringLiteral("Ravi"));
             w->findChild<QLineEdit*>(QStringLiteral("txtMobile"))->setText(QStringLiteral("9876543210"));
             w->findChild<QPlainTextEdit*>(QStringLiteral("txtComments"))->setPlainText(QStringLiteral("Quick help"));
             return static_cast<QWidget*>(w);
         },
         "cmdSubmit", "lblClose", [this](QWidget*) { return dialogs.lastText().contains(QStringLiteral("Feedback ID = 4711")); }},
    };
    RealWindow win(main);
    ASSERT_TRUE(win.active());
    for (const WorkCase& c : cases) {
        SCOPED_TRACE(c.label);
        dialogs.shown.clear();
        QPointer<QWidget> screen = c.open();
        ASSERT_TRUE(screen);
        // The last case's progress box took the activation with it.
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return screen->isVisible() && QApplication::activeWindow() == main; }));
        // The desk is in the window: its keys go there.
        named(screen, c.start)->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() && screen->isAncestorOf(QApplication::focusWidget()); }));
        Session.loggedIn = true;

        auto stall = std::make_unique<StalledWorkers>();
        ASSERT_TRUE(stall->full());
        struct Tried {
            const char* way;
            bool stood = false;
        };
        std::vector<Tried> tried;
        bool menuOpened = false, sessionEnded = false;
        // Each way out, one after the other while the work waits, the first at once.
        const auto standing = [&] { return screen && screen->isVisible() && !screen->testAttribute(Qt::WA_WState_Hidden); };
        // What a way out does is given a moment to happen (a click may act from the event loop).
        const auto settled = [&] {
            QTest::qWait(100);
            return standing();
        };
        QTimer::singleShot(0, [&] {
            if (QWindow* keys = RealWindow::keyWindow()) QTest::keyClick(keys, Qt::Key_Escape);
            tried.push_back({"Escape", settled()});
            if (screen) QTest::mouseClick(named(screen, c.closeButton), Qt::LeftButton);
            tried.push_back({"its close button", settled()});
            altF4();
            tried.push_back({"Alt+F4", settled() && main->isVisible()});
            menuOpened = closeCompanyByMenu();
            tried.push_back({"Company > Close Company", settled()});
            sessionEnded = !Session.loggedIn;
            stall->release();
        });
        static_cast<QAbstractButton*>(named(screen, c.start))->click();

        ASSERT_EQ(tried.size(), 4u) << "the work ended before every way out was tried";
        for (const Tried& t : tried) EXPECT_TRUE(t.stood) << t.way;
        EXPECT_FALSE(menuOpened);
        EXPECT_FALSE(sessionEnded);
        ASSERT_TRUE(screen) << "the window went while its work ran";
        EXPECT_TRUE(c.workDone(screen)) << dialogs.texts().join(QStringLiteral(" | ")).toStdString();
        stall.reset();

        // Its work done, the window goes by its own way out.
        QTest::mouseClick(named(screen, c.closeButton), Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !standing(); })) << "the close button does not close the window";
        while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        if (QWidget* mail = Screens::find<frmBackupEmail>(); mail && screen != mail) Screens::close(mail);
        QTest::qWait(50);
    }
}
