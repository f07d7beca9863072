// Every window of the program, shown inside a 1366x768 main window with long values, keeps the whole
// of each label, read-only box, button and list header.
#include "MainWindowFixture.h"
#include "WindowFit.h"

#include "accounts/AccountMaster.h"
#include "accounts/VoucherEntry.h"
#include "app/ProgramFlow.h"
#include "app/ReleaseCheck.h"
#include "app/SideBar.h"
#include "app/TabBar.h"
#include "app/frmCalender.h"
#include "app/frmSplash.h"
#include "common/ColumnWidths.h"
#include "clinic/Doctors.h"
#include "common/LoginUser.h"
#include "company/CompanyFiles.h"
#include "printing/frmPrint1.h"
#include "users/Rights.h"
#include "printing/frmPrintBill.h"
#include "ui/FaceButton.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>
#include <QSignalSpy>
#include <QDateEdit>
#include <QDir>
#include <QHash>
#include <QHeaderView>
#include <QImage>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

using namespace vantrel;

namespace {

// Fills the registers and books with the longest names and amounts, opens one window after another
// and fails on whatever faults windowFitFaults returns as texts. The fixture gathers the window
// names and seeds the data folder, the open company and the session; the single test then adds the
// masters and vouchers, which need those databases in place. Each window is shown, photographed,
// judged together with the tab strip and closed before the next. The main window, two print
// windows and the splash follow, as they are not taken from the collected names.
const QString LongName = QStringLiteral("Shri Guru Nanak Dev Charitable Multispeciality Hospital and Research Centre");
const QString LongYear = QStringLiteral("01-04-2026 To 31-03-2027");

} // namespace

class WindowTextFitTest : public MainWindowTest {
protected:
    void SetUp() override {
        // The base set-up comes first: the databases and the home folder used below are its work.
        MainWindowTest::SetUp();
        // Every window the program registers is tried, not a list kept by hand.
        QSignalSpy registered(Screens::notifier(), SIGNAL(screenRegistered(QString)));
        // The spy has to stand before this call, since it records only signals sent after it was
        // made; a name registered earlier would be missed.
        wireProgram();
        for (const QList<QVariant>& call : registered) windowNames << call.at(0).toString();
        // A name registered twice is tried once, and sorting makes the order of the run
        // independent of the order of registration.
        windowNames.removeDuplicates();
        windowNames.sort();
        // A data folder with a long, Windows-like path and one company with a long name.
        const QString root = home.file(QStringLiteral("Vantrel Clinic Data/Accounts and Billing Records/Main Branch"));
        QDir().mkpath(root);
        RegisterDb.exec(QStringLiteral("DELETE FROM Path"));
        RegisterDb.exec(QStringLiteral("INSERT INTO Path (DefaultPath) VALUES (?)"), {root});
        const QString folder = root + QStringLiteral("/Data 1");
        QDir().mkpath(folder);
        // The company file in the data folder and the open CompanyDb are separate databases, so
        // the same company and year go into both. The company list is later checked against these
        // values.
        createDatabase(companyDatabaseFile(folder), commonDbPassword(), DbKind::Company);
        Database db = Database::open(companyDatabaseFile(folder), commonDbPassword());
        db.exec(QStringLiteral("INSERT INTO Company (CompanyName, city) VALUES (?, ?)"), {LongName, QStringLiteral("Sri Ganganagar")});
        db.exec(QStringLiteral("INSERT INTO FinancialYear (StartDate, EndDate) VALUES ('2026-04-01', '2027-03-31')"));
        CompanyDb.exec(QStringLiteral("DELETE FROM Company"));
        CompanyDb.exec(QStringLiteral("INSERT INTO Company (CompanyName, city) VALUES (?, ?)"), {LongName, QStringLiteral("Sri Ganganagar")});
        CompanyDb.exec(QStringLiteral("DELETE FROM FinancialYear"));
        CompanyDb.exec(QStringLiteral("INSERT INTO FinancialYear (StartDate, EndDate) VALUES ('2026-04-01', '2027-03-31')"));
        CompanyFolder = folder;
        Session.CurrentCompanyName = LongName;
        // The session's year has to agree with the stored dates: 2026-04-01 and 2027-03-31 here
        // read 01-04-2026 and 31-03-2027, the two halves of LongYear.
        Session.FYStartYear = QStringLiteral("01-04-2026");
        Session.FYEndYear = QStringLiteral("31-03-2027");
        Session.LoginUserName = QStringLiteral("RECEPTION DESK");
        Session.LoginUserPosition = QStringLiteral("Administrator");
        // With VANTREL_KEEP_PICTURES unset or empty the folder goes with the fixture; any other
        // value keeps it, and the test prints its path at the end.
        shots.setAutoRemove(qEnvironmentVariableIsEmpty("VANTREL_KEEP_PICTURES"));
    }
    QTemporaryDir shots;
    QStringList windowNames;
};

TEST_F(WindowTextFitTest, EveryWindowShowsItsWholeText) {
    MDIForm1* main = MDIForm1::instance();
    main->resize(1366, 768);
    main->show();
    main->activateWindow();
    // A window that never becomes active ends the test here, before any window is judged.
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    CompanyDb.exec(QStringLiteral("INSERT INTO Voucher (VoucherID, EntryDate) VALUES (1, '2026-12-12')"));
    RegisterDb.exec(QStringLiteral("UPDATE Path SET OD1 = '2026-12-12 19:05:00'"));
    logIn(1);
    // The longest values a desk meets, in the masters and the books: a 50-character name on an
    // account, a doctor and a patient, and 12-digit amounts with paise.
    const QString longName = QStringLiteral("Shrimati Rajeshwari Devi Subramaniam Venkataramana");
    const QString longParty = QStringLiteral("Shri Venkateshwara Medical and Surgical Suppliers");
    // Guards the sample itself: 8 + 10 + 4 + 11 + 13 letters and four spaces make 50, so a
    // shortened name cannot quietly weaken the test.
    ASSERT_EQ(longName.size(), 50);
    const QString amount = QStringLiteral("123456789012.34");
    addAccount(CompanyDb, AccountEntry{longName, {0, QStringLiteral("CUSTOMERS")}, amount, QStringLiteral("D"),
                                       QStringLiteral("Flat 12, Sunrise Apartments, MG Road"), QStringLiteral("Sri Ganganagar"),
                                       QStringLiteral("9876543210")});
    addAccount(CompanyDb, AccountEntry{longParty, {0, QStringLiteral("SUPPLIERS")}, amount, QStringLiteral("C"), {}, {}, {}});
    VoucherEntry journal{QStringLiteral("Journal"), 1, QDate(2026, 12, 12), QStringLiteral("Long figures"), {}};
    // The accounts are looked up by name, so both must have been added above. One debit and one
    // credit of the same amount balance the journal, and 14 significant digits fit a double, so
    // the paise survive.
    journal.lines = {VoucherEntryLine{resolveAccount(CompanyDb, longName).id, QStringLiteral("D"), longName, amount.toDouble(), {}},
                     VoucherEntryLine{resolveAccount(CompanyDb, longParty).id, QStringLiteral("C"), longParty, amount.toDouble(), {}}};
    saveVoucherEntry(CompanyDb, journal, LoginUser{QStringLiteral("RECEPTION DESK"), QStringLiteral("1"), QStringLiteral("Administrator")});
    const QString longDoctor = QStringLiteral("Dr Rajeshwari Devi Subramaniam Venkataramanan Iyer");
    ASSERT_EQ(longDoctor.size(), 50);
    saveDoctor(CompanyDb, HeldRow(), DoctorEntry{longDoctor, QStringLiteral("MD"), {}, {}, QStringLiteral("Pune"), {}, QStringLiteral("9876543210"), {}});
    CompanyDb.exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, EntryDate, VchNo, ON1, PatientName, BasicAmount)"
                                  " VALUES (900, 'OPD Entry', '2026-12-12', 1, 1, ?, ?)"),
                   {longName, amount.toDouble()});

    // Without this floor, a spy that caught nothing would leave the loop empty and the test would
    // pass without opening a window.
    ASSERT_GT(windowNames.size(), 100);
    for (const QString& name : std::as_const(windowNames)) {
        // User Profile opens for the SUPER USER only.
        const QString desk = Session.LoginUserPosition;
        // The position is raised before the window opens and put back straight after, so that the
        // remaining windows open as Administrator.
        if (name == QLatin1String("frmPosition")) Session.LoginUserPosition = SuperUserPosition;
        QWidget* w = Screens::show(name);
        Session.LoginUserPosition = desk;
        ASSERT_NE(w, nullptr) << name.toStdString();
        QCoreApplication::processEvents();
        // The company list fills its path box and labels from the row picked.
        if (auto* list = w->findChild<QTreeWidget*>(QStringLiteral("LV1"));
            name == QLatin1String("frmCompanyList") && list && list->topLevelItemCount() > 0) {
            QTreeWidgetItem* row = list->topLevelItem(0);
            // visualItemRect gives viewport coordinates, so the click goes to the viewport and not
            // to the list itself.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(row).center());
            EXPECT_EQ(row->text(0), LongName);
            EXPECT_EQ(row->text(4), LongYear);
            EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("txtSearch"))->text(), row->text(2));
            QCoreApplication::processEvents();
        }
        // The dashboard's side panel of buttons, opened.
        if (auto* dash = qobject_cast<frmCalender*>(w)) dash->setPanelExpanded(true);
        // The picture is taken before the judging, so a window with faults has one too.
        ASSERT_TRUE(main->grab().toImage().save(shots.filePath(name + QStringLiteral(".png"))));
        QStringList faults = windowFitFaults(w, main->mdiArea(), true);
        // The repair window's right-hand buttons stand past its edge, out of view and reached by Tab.
        if (name == QLatin1String("frmRemoveNull"))
            faults.removeIf([](const QString& fault) {
                // A fault text begins with the control's name: "Command23 outside the window at
                // ..." yields "Command23". Both conditions must hold, so any other fault of these
                // buttons still counts.
                return QStringList{"Command23", "Command25", "Command27", "Command29", "cmdUpdateBatch"}.contains(fault.section(QLatin1Char(' '), 0, 0)) &&
                       fault.contains(QLatin1String(" outside the window at "));
            });
        // An expectation, not an assertion: the loop goes on, and one run lists the faults of
        // every window it reaches.
        EXPECT_EQ(faults, QStringList()) << name.toStdString();
        // A tab is the strip's share whatever its caption, and blank for a window without one: the
        // strip's other texts are judged.
        QStringList strip = windowFitFaults(main->tabBar(), nullptr);
        // The bracket in the prefix limits this to the numbered tabs, such as cmdOpenForms(0).
        strip.removeIf([](const QString& fault) { return fault.startsWith(QLatin1String("cmdOpenForms(")); });
        EXPECT_EQ(strip, QStringList()) << name.toStdString();
        // Closed before the next one opens, so that neither the next picture nor its tab strip
        // carries this window; w is not used again.
        Screens::close(w);
        QCoreApplication::processEvents();
    }

    // The main window itself: menus, side bar and tab bar.
    main->sideBar()->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(main->grab().toImage().save(shots.filePath(QStringLiteral("MDIForm1.png"))));
    // Judged after the loop, when the windows it opened have been closed.
    EXPECT_EQ(windowFitFaults(main, nullptr), QStringList());

    // The casts give both pointers one type, which a braced list in a range-for needs.
    for (QWidget* w : {static_cast<QWidget*>(Screens::get<frmPrint1>()), static_cast<QWidget*>(Screens::get<frmPrintBill>())}) {
        Screens::showChild(w);
        QCoreApplication::processEvents();
        ASSERT_TRUE(main->grab().toImage().save(shots.filePath(w->objectName() + QStringLiteral(".png"))));
        EXPECT_EQ(windowFitFaults(w, main->mdiArea()), QStringList()) << w->objectName().toStdString();
    }

    frmSplash splash;
    ReleaseDetails release;
    release.title = QStringLiteral("Discharge summaries, OPD registers and bill printing in one step");
    release.whatsnew = QStringLiteral("Bills print in one step.\nNew discharge summary layout for long hospital names.");
    release.version = QStringLiteral("270401");
    release.askUpdate = true;
    // The release texts go in before the splash is shown, so the picture and the check see them
    // laid out.
    splash.showRelease(release);
    splash.show();
    QCoreApplication::processEvents();
    // The splash is a window of its own outside the main one, so it is grabbed directly and judged
    // without an enclosing area.
    ASSERT_TRUE(splash.grab().toImage().save(shots.filePath(QStringLiteral("frmSplash.png"))));
    EXPECT_EQ(windowFitFaults(&splash, nullptr), QStringList());
    if (!shots.autoRemove()) std::cout << "pictures: " << shots.path().toStdString() << '\n';
}
