// Ending a session (Close Company, Open, Exit) and the rule that decides whether the main window
// may close.
#include "MainWindowFixture.h"

#include "app/ProgramFlow.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>

using namespace vantrel;

namespace {
bool menuOn(MDIForm1* main, const char* m) { return main->topMenu(QString::fromLatin1(m))->menuAction()->isEnabled(); }

// Read through a connection of its own: Close Company lets the desk's go.
QVariant logOutOf(const QString& file, qint64 loginNo) {
    Database db = Database::open(file, QStringLiteral("k"));
    return db.scalar(QStringLiteral("SELECT LogOut FROM Login WHERE LoginNo = ?"), {loginNo});
}
QVariant logOutOf(qint64 loginNo) {
    return CompanyDb.scalar(QStringLiteral("SELECT LogOut FROM Login WHERE LoginNo = ?"), {loginNo});
}
} // namespace

TEST_F(MainWindowTest, CloseCompanyEndsTheSessionAndRestrictsTheMenus) {
    MDIForm1* main = MDIForm1::instance();
    registerFake(QStringLiteral("frmOutstanding"));
    registerFake(QStringLiteral("frmCompanyList"));
    logIn(1);
    main->setWindowTitle(QStringLiteral("Shanti Clinic"));
    logIn(2);
    main->runEntry(QStringLiteral("mnuoutstadinh"));
    main->runEntry(QStringLiteral("mnuCalculator"));
    ASSERT_EQ(childNames().size(), 2);

    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    main->runEntry(QStringLiteral("mnuCloseCompany"));

    // The current login's row, and only that one, gets its log-out time.
    const QString file = home.file(QStringLiteral("Ravodurevu12.mdb"));
    const QDateTime out = QDateTime::fromString(logOutOf(file, 2).toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    ASSERT_TRUE(out.isValid()) << logOutOf(file, 2).toString().toStdString();
    EXPECT_GE(out, before);
    EXPECT_TRUE(logOutOf(file, 1).isNull());
    // Every screen of the company and its caption are gone; the user is on the company list.
    EXPECT_EQ(childNames(), QStringList{QStringLiteral("frmCompanyList")});
    EXPECT_EQ(main->windowTitle(), programFileBaseName());
    EXPECT_TRUE(menuOn(main, "File"));
    EXPECT_TRUE(main->topMenu(QStringLiteral("File"))->menuAction()->isVisible());
    for (const char* m : {"mnuAdministration", "mnuTransaction", "Reportmenu", "mnuUtilities", "mnuhelp"}) EXPECT_FALSE(menuOn(main, m)) << m;
    EXPECT_FALSE(Session.loggedIn);
    EXPECT_EQ(Session.SessionLoginNo, 2);
    // The company is let go: nothing of this desk holds it.
    EXPECT_FALSE(CompanyDb.isOpen());
}

// Open and Exit bring up the company list while the company is in use: the session, its screens and
// its menus stay until a company is opened or the program closes. Exit also closes the company
// picker's connection; Open leaves it alone.
TEST_F(MainWindowTest, OpenAndExitBringUpTheCompanyListWhileTheSessionGoesOn) {
    for (const char* entry : {"Open", "Exit"}) {
        SCOPED_TRACE(entry);
        MDIForm1* main = MDIForm1::instance();
        registerFake(QStringLiteral("frmCompanyList"));
        registerFake(QStringLiteral("frmOutstanding"));
        bool pickerClosed = false;
        Hooks::set(hook::CloseCompanyPickerConnection, [&pickerClosed] { pickerClosed = true; });
        CompanyDb.exec(QStringLiteral("DELETE FROM Login"));
        logIn(7);
        main->runEntry(QStringLiteral("mnuoutstadinh"));
        main->runEntry(QString::fromLatin1(entry));
        EXPECT_TRUE(logOutOf(7).isNull());
        EXPECT_TRUE(Session.loggedIn);
        EXPECT_EQ(childNames(), (QStringList{QStringLiteral("frmOutstanding"), QStringLiteral("frmCompanyList")}));
        EXPECT_EQ(main->mdiArea()->activeSubWindow()->widget()->objectName(), QStringLiteral("frmCompanyList"));
        EXPECT_TRUE(menuOn(main, "mnuTransaction"));
        EXPECT_EQ(pickerClosed, qstrcmp(entry, "Exit") == 0);

        // The company list is now the last window loaded: the main window closes, and the login
        // that was still on gets its log-out time first.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        EXPECT_TRUE(main->close());
        const QDateTime out = QDateTime::fromString(logOutOf(7).toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        EXPECT_TRUE(out.isValid() && out >= before) << logOutOf(7).toString().toStdString();
        EXPECT_FALSE(Session.loggedIn);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Screens::resetForTests();
        delete MDIForm1::existing();
    }
}

TEST_F(MainWindowTest, OpenWithoutASessionOnlyShowsTheCompanyList) {
    MDIForm1* main = MDIForm1::instance();
    registerFake(QStringLiteral("frmCompanyList"));
    CompanyDb.exec(QStringLiteral("INSERT INTO Login (LoginNo) VALUES (3)"));
    Session.SessionLoginNo = 3;  // a closed session keeps its number
    main->runEntry(QStringLiteral("Open"));
    EXPECT_TRUE(logOutOf(3).isNull());
    EXPECT_EQ(childNames(), QStringList{QStringLiteral("frmCompanyList")});
    // Nor does closing the main window then: no login is on.
    EXPECT_TRUE(main->close());
    EXPECT_TRUE(logOutOf(3).isNull());
}

TEST_F(MainWindowTest, ClosingIsRefusedUnlessTheCompanyListWasLoadedLast) {
    registerFake(QStringLiteral("frmCompanyList"));
    registerFake(QStringLiteral("frmOutstanding"));
    registerFake(QStringLiteral("frmAutoBackup"));
    QPointer<MDIForm1> main = MDIForm1::instance();
    main->show();
    logIn(5);
    Screens::show(QStringLiteral("frmOutstanding"));

    // Refused: the dashboard and the automatic backup window come up; the session goes on.
    EXPECT_FALSE(main->close());
    ASSERT_FALSE(main.isNull());
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(childNames(), (QStringList{QStringLiteral("frmOutstanding"), QStringLiteral("frmCalender"),
                                         QStringLiteral("frmAutoBackup")}));
    EXPECT_TRUE(Session.loggedIn);
    EXPECT_TRUE(logOutOf(5).isNull());
    EXPECT_TRUE(menuOn(main, "mnuTransaction"));

    Screens::closeChildren();
    EXPECT_FALSE(main->close());  // nothing loaded: the main window itself was loaded last
    Screens::closeChildren();
    Screens::show(QStringLiteral("frmCompanyList"));
    EXPECT_TRUE(main->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(main.isNull());
    EXPECT_TRUE(Screens::loadedNames().isEmpty());
}

// However the automatic backup window came (Close Company, the main window closed, the calendar's
// key) and however it is left, the session ends on the company list and the company is let go: a
// restore or a deletion of it at this desk finds it free.
TEST_F(MainWindowTest, TheBackupWindowLeadsOnToTheListWithTheCompanyLetGo) {
    wireProgram();
    registerFake(QStringLiteral("frmCompanyList"));
    const struct {
        const char* way;
        std::function<void(MDIForm1*)> bringUp;
    } ways[] = {
        {"Close Company", [](MDIForm1* main) { main->closeCompany(); }},
        {"the main window closed", [](MDIForm1* main) { main->close(); }},
        {"the calendar's key", [](MDIForm1*) { Screens::show(QStringLiteral("frmAutoBackup")); }},
    };
    for (const auto& w : ways) {
        for (const char* button : {"lblClose", "cmdClose"}) {
            SCOPED_TRACE(std::string(w.way) + ", " + button);
            if (!CompanyDb.isOpen()) CompanyDb = Database::open(home.file(QStringLiteral("Ravodurevu12.mdb")), QStringLiteral("k"));
            Screens::close(Screens::find(QStringLiteral("frmCompanyList")));
            MDIForm1* main = MDIForm1::instance();
            logIn(Session.SessionLoginNo + 1);
            w.bringUp(main);
            QWidget* backup = Screens::find(QStringLiteral("frmAutoBackup"));
            ASSERT_NE(backup, nullptr);
            EXPECT_TRUE(CompanyDb.isOpen()) << "backed up from the open company";
            backup->findChild<QAbstractButton*>(QLatin1String(button))->click();
            QCoreApplication::processEvents();
            EXPECT_EQ(Screens::find(QStringLiteral("frmAutoBackup")), nullptr);
            EXPECT_NE(Screens::find(QStringLiteral("frmCompanyList")), nullptr);
            EXPECT_FALSE(Session.loggedIn);
            EXPECT_FALSE(CompanyDb.isOpen());
        }
    }
}
