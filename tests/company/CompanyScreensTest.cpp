/*
 * Company windows are driven here through real key presses and clicks, and the results are read
 * back from their widgets, from the collected message texts and from the register and company
 * databases. Company files are placed under the data root before the list opens, because the list
 * is filled from that folder. Where a test lets an opening reach the login, it first puts its own
 * handlers in the hooks, so that arriving there is just counted or flagged. Messages pile up in
 * one shared collection during a test, so checks on the number or the last of them depend on what
 * ran earlier.
 */
#include "CompanyWindowFixture.h"
#include "ScreenDriver.h"

#include "common/SharedRoutines.h"
#include "company/frmChangeFinancialYear.h"
#include "company/frmCompanyList.h"
#include "company/frmCreateCompany.h"
#include "company/SchemaUpgrade.h"
#include "platform/SharedFiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QCloseEvent>
#include <QPointer>
#include <QSpontaneKeyEvent>
#include <QTreeWidget>

using namespace vantrel;

class CompanyScreenTest : public CompanyWindowFixture {
protected:
    // Polls filled() while events are processed, so callers can rely on the rows being there. A
    // time-out marks the test failed but still returns the window, because EXPECT does not stop
    // the test.
    frmCompanyList* openList() {
        auto* w = Screens::get<frmCompanyList>();
        EXPECT_TRUE(QTest::qWaitFor([w] { return w->filled(); }));
        return w;
    }
    // Message texts in the order they appeared. They are not reset between steps, so a test that
    // repeats itself has to clear dialogs.shown.
    QStringList shown() const { return dialogs.texts(); }
    // F8 on the list's first row, clicked as a user clicks it.
    void newYearOfFirstRow() {
        // Needs at least one company placed beforehand, since row 0 is taken without a check.
        frmCompanyList* w = openList();
        QTreeWidget* lv = w->list();
        lv->setFocus();
        // The click goes to the viewport because visualItemRect gives viewport coordinates; the
        // key below goes to the tree itself. The click cannot be replaced by focus alone: F8
        // without a clicked row only brings up a message.
        QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, lv->visualItemRect(lv->topLevelItem(0)).center());
        QTest::keyClick(lv, Qt::Key_F8);
    }
};

TEST_F(CompanyScreenTest, ListShowsCompaniesAndDetailsOfTheClickedRow) {
    // The company expected second is placed first, so the order in the list cannot come from the
    // order of creation. The values go into columns whose names do not match their use: DutyType
    // comes back below as the GST number and Stockist as the bank details.
    placeCompany(dataRoot() + "/Data 2", "Zenith Care").exec(
        "UPDATE Company SET DutyType = '03AAAAA0000A1Z5', EnableSED = 'Punjab', SubName = '03', Stockist = 'State Bank'");
    placeCompany(dataRoot() + "/Data 1", "Anand Hospital");
    frmCompanyList* w = openList();
    QTreeWidget* lv = w->list();
    ASSERT_EQ(lv->topLevelItemCount(), 2);
    EXPECT_EQ(lv->topLevelItem(0)->text(0), "Anand Hospital");
    // No dates were passed to placeCompany, so this is its default year, 1 April 2024 to 31 March
    // 2025.
    EXPECT_EQ(lv->topLevelItem(1)->text(4), "01-04-2024 To 31-03-2025");
    EXPECT_TRUE(lv->isColumnHidden(2));

    QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, lv->visualItemRect(lv->topLevelItem(1)).center());
    // After a click this box holds the full folder path of the row, not a search text.
    EXPECT_EQ(w->findChild<QLineEdit*>("txtSearch")->text(), dataRoot() + "/Data 2");
    EXPECT_EQ(w->findChild<QLabel*>("lblGSTNo")->text(), "GST No. :   03AAAAA0000A1Z5");
    EXPECT_EQ(w->findChild<QLabel*>("lblBankName")->text(), "Bank Details :   State Bank");

    // F7 opens the status panel, Escape hides it again.
    lv->setFocus();
    QTest::keyClick(lv, Qt::Key_F7);
    EXPECT_TRUE(w->findChild<QWidget*>("fraCompanyAnother")->isVisible());
    EXPECT_EQ(w->findChild<QLabel*>("lblCompanyName")->text(), "Zenith Care");
    // The panel must be open at this point: Escape then only hides it, while on the bare list the
    // same key leads to closing the program.
    QTest::keyClick(lv, Qt::Key_Escape);
    EXPECT_FALSE(w->findChild<QWidget*>("fraCompanyAnother")->isVisible());

    // Checks that the window can be drawn and saved as an image. The folder and the picture vanish
    // when the test ends.
    QTemporaryDir shots;
    EXPECT_TRUE(w->grab().save(shots.filePath("frmCompanyList.png")));
}

// A company file that cannot be read, before, between or after readable ones: each readable company
// is listed once, in order, and the unreadable file is said once.
TEST_F(CompanyScreenTest, AnUnreadableFileAmongTheFoldersIsSaidOnceAndTheOthersListedOnce) {
    // The bad file takes each position in turn. With bad = 2 the list must read Clinic 1, Clinic
    // 3, and the single message must mention Data 2.
    for (const int bad : {1, 2, 3}) {
        SCOPED_TRACE(bad);
        QStringList expected;
        for (int i = 1; i <= 3; ++i) {
            const QString folder = dataRoot() + QStringLiteral("/Data %1").arg(i);
            if (i == bad) {
                ASSERT_TRUE(QDir().mkpath(folder));
                QFile junk(companyDatabaseFile(folder));
                ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
                // Real bytes are needed because SQLite takes a zero-length file for an empty
                // database. The file is flushed and closed when junk leaves this branch, before
                // the list reads it.
                junk.write(QByteArray(8192, 'x'));
            } else {
                const QString name = QStringLiteral("Clinic %1").arg(i);
                placeCompany(folder, name);
                expected << name;
            }
        }
        frmCompanyList* w = openList();
        QStringList listed;
        for (int i = 0; i < w->list()->topLevelItemCount(); ++i) listed << w->list()->topLevelItem(i)->text(0);
        EXPECT_EQ(listed, expected);
        ASSERT_EQ(shown().size(), 1) << shown().join("|").toStdString();
        EXPECT_TRUE(shown()[0].contains(QStringLiteral("Data %1").arg(bad))) << shown()[0].toStdString();
        // Each round has to start clean: a message left over would break the count of one, and
        // folders left over would add rows to the next list.
        w->close();
        dialogs.shown.clear();
        // removeRecursively deletes the data root itself too, so it is made again for the next
        // round.
        ASSERT_TRUE(QDir(dataRoot()).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(dataRoot()));
    }
}

TEST_F(CompanyScreenTest, F8FillsTheNewYearWindowOnlyAfterARowWasClicked) {
    placeCompany(dataRoot() + "/Data 1", "Anand Hospital");
    frmCompanyList* w = openList();
    QTreeWidget* lv = w->list();
    lv->setFocus();
    // The list is filled and has the focus, yet no row was clicked, so F8 must answer with exactly
    // this one message.
    QTest::keyClick(lv, Qt::Key_F8);
    EXPECT_EQ(shown(), QStringList{"Select Firm Name which u want to change Financial Year"});

    QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, lv->visualItemRect(lv->topLevelItem(0)).center());
    QTest::keyClick(lv, Qt::Key_F8);
    frmChangeFinancialYear* y = Screens::find<frmChangeFinancialYear>();
    ASSERT_TRUE(y);
    EXPECT_EQ(y->findChild<QLineEdit*>("txtCompanyName")->text(), "Anand Hospital");
    EXPECT_EQ(y->findChild<QLineEdit*>("txtFY")->text(), "From : 01-04-2024 To 31-03-2025");
    // The proposed year starts the day after the old one ends: 31-03-2025 gives 01-04-2025, and it
    // runs to 31-03-2026.
    EXPECT_EQ(y->findChild<QDateEdit*>("dtpStartDate")->date(), QDate(2025, 4, 1));
    EXPECT_EQ(y->findChild<QDateEdit*>("dtpEndDate")->date(), QDate(2026, 3, 31));
    // The read-only boxes show the whole year and the whole path.
    ASSERT_TRUE(QTest::qWaitFor([y] { return y->isVisible(); }));
    for (const char* name : {"txtCompanyName", "txtFY", "txtCompany"}) {
        auto* box = y->findChild<QLineEdit*>(name);
        // The text width plus 8 pixels must fit the box, so a text of 200 pixels needs a box of at
        // least 208. It is polled because the layout may still be settling after the window shows.
        EXPECT_TRUE(QTest::qWaitFor([box] { return box->fontMetrics().horizontalAdvance(box->text()) + 8 <= box->width(); }))
            << name << ": " << box->width() << " px for " << box->text().toStdString();
    }

    ASSERT_TRUE(y->changeFinancialYear());
    EXPECT_EQ(shown().last(), "Financial Year Changed Sucessfully");
    // The list refreshes by itself after the roll-over. The old year keeps its row and the new one
    // is added below it, hence two rows.
    ASSERT_TRUE(QTest::qWaitFor([lv] { return lv->topLevelItemCount() == 2; }));
    EXPECT_EQ(lv->topLevelItem(1)->text(4), "01-04-2025 To 31-03-2026");
}

TEST_F(CompanyScreenTest, F8OnAYearEndingOnTheTwentyNinthOfFebruaryOpensTheNewYearAndRollsOver) {
    // The year ends on a leap day. The next starts on 01-03-2024 and must end on 28-02-2025, as
    // February 2025 has no 29th.
    placeCompany(dataRoot() + "/Data 1", "Leap Clinic", QDate(2023, 3, 1), QDate(2024, 2, 29));
    // Registers the old year as CompanyID 1, with a path relative to the program's data; the
    // rolled-over year is then looked up as CompanyID 2.
    RegisterDb.exec("INSERT INTO Company (CompanyID, CompanyName, path) VALUES (1, 'Leap Clinic', 'Data/Data 1')");
    newYearOfFirstRow();
    EXPECT_TRUE(shown().isEmpty()) << shown().join("|").toStdString();
    frmChangeFinancialYear* y = Screens::find<frmChangeFinancialYear>();
    ASSERT_TRUE(y);
    EXPECT_EQ(y->findChild<QLineEdit*>("txtFY")->text(), "From : 01-03-2023 To 29-02-2024");
    EXPECT_EQ(y->findChild<QDateEdit*>("dtpStartDate")->date(), QDate(2024, 3, 1));
    EXPECT_EQ(y->findChild<QDateEdit*>("dtpEndDate")->date(), QDate(2025, 2, 28));
    ASSERT_TRUE(y->changeFinancialYear());
    EXPECT_EQ(shown().last(), "Financial Year Changed Sucessfully");
    // The register keeps dates as year-month-day text, unlike the day-first form shown in the
    // window.
    EXPECT_EQ(RegisterDb.scalar("SELECT StartDate || ' ' || EndDate FROM Company WHERE CompanyID = 2").toString(), "2024-03-01 2025-02-28");
}

TEST_F(CompanyScreenTest, AFailedRollOverLeavesTheWindowOpenOnTheStepItReached) {
    {
        // The inner block ends the life of this handle before the list and the roll-over work on
        // the same file.
        Database old = placeCompany(dataRoot() + "/Data 1", "Broken Clinic", QDate(2024, 4, 1), QDate(2025, 3, 31));
        // Without the Account table the roll-over starts normally and fails partway, which is the
        // situation wanted here.
        old.exec("DROP TABLE Account");
    }
    RegisterDb.exec("INSERT INTO Company (CompanyID, CompanyName, path) VALUES (1, 'Broken Clinic', 'Data/Data 1')");
    newYearOfFirstRow();
    frmChangeFinancialYear* y = Screens::find<frmChangeFinancialYear>();
    ASSERT_TRUE(y);
    EXPECT_FALSE(y->changeFinancialYear());
    ASSERT_EQ(shown().size(), 1) << shown().join("|").toStdString();
    EXPECT_TRUE(shown()[0].endsWith("Please Contact Your Programvendor"));
    EXPECT_TRUE(Screens::find<frmChangeFinancialYear>());
    // The label still names the step that was running when the failure came, so the user can
    // report where it stopped.
    EXPECT_EQ(y->findChild<QLabel*>("lblMessage")->text(), "Checking New Masters");
}

TEST_F(CompanyScreenTest, EnterOnAnEmptyListAsksToContactTheVendor) {
    // No company was placed, so the list is filled but has no rows and Enter has nothing to open.
    frmCompanyList* w = openList();
    w->list()->setFocus();
    QTest::keyClick(w->list(), Qt::Key_Return);
    ASSERT_EQ(shown().size(), 1) << shown().join("|").toStdString();
    EXPECT_TRUE(shown()[0].endsWith("Please Contact Your Programvendor"));
}

// Opening an older company from the list: while it is checked and brought up to date the wait
// cursor shows and the windows go on with their work (a timer still fires); afterwards the cursor is
// the usual one again.
TEST_F(CompanyScreenTest, OpeningAnOlderCompanyShowsItIsWorking) {
    // Rebuilds Login with LoginDateTime under the name LoginTime, so the opening finds an older
    // layout and has an update to do. The column check near the end proves that the update
    // happened.
    placeCompany(dataRoot() + "/Data 1", "Anand Hospital").rebuildTable("Login", {}, {{"LoginDateTime", "LoginTime"}});
    Hooks::set(hook::RegisterDataSource, [](const QVariant&) {});
    bool loggingIn = false;
    Hooks::set(hook::ShowLogin, [&] { loggingIn = true; });
    frmCompanyList* w = openList();
    QTreeWidget* lv = w->list();
    QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, lv->visualItemRect(lv->topLevelItem(0)).center());

    QList<int> cursors;  // the cursor each time the timer fired while the list was being opened
    QTimer beat;
    // An interval of 0 makes the timer fire whenever the event loop turns. Since Enter is handled
    // inside keyClick, a recorded wait cursor shows that the opening itself let events through
    // while it worked.
    beat.setInterval(0);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        // -1 stands for no override cursor, so it cannot be confused with a cursor shape.
        cursors << (QApplication::overrideCursor() ? int(QApplication::overrideCursor()->shape()) : -1);
    });
    beat.start();
    lv->setFocus();
    QTest::keyClick(lv, Qt::Key_Return);
    beat.stop();
    EXPECT_TRUE(loggingIn) << shown().join("|").toStdString();
    EXPECT_TRUE(CompanyDb.columns("Login").contains("LoginDateTime"));
    EXPECT_TRUE(cursors.contains(int(Qt::WaitCursor))) << cursors.size();
    // A null override cursor means that each wait cursor set was also taken off again; one left on
    // the stack would stay over the whole program.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// While an opening waits for another desk that holds the company file, the list takes no key, click
// or close: Escape (which would close the program), Enter again (a second opening inside the first),
// F5 (the backup window), a click on its close button and the window system's close all do nothing;
// the opening goes on to the login once the other desk lets go.
TEST_F(CompanyScreenTest, AnOpeningThatWaitsForAnotherDeskTakesNoKeyClickOrClose) {
    const QString folder = dataRoot() + "/Data 1";
    // The older Login layout gives the opening something to write, so it runs into the lock taken
    // below.
    placeCompany(folder, "Anand Hospital").rebuildTable("Login", {}, {{"LoginDateTime", "LoginTime"}});
    Hooks::set(hook::RegisterDataSource, [](const QVariant&) {});
    int logins = 0, closings = 0, backups = 0;
    Hooks::set(hook::ShowLogin, [&] { ++logins; });
    Hooks::set(hook::CloseMainWindow, [&] { ++closings; });
    Hooks::set(hook::ShowBackup, [&] { ++backups; });
    // A QPointer turns null if the window is destroyed, which lets the checks below notice a close
    // that deletes it.
    QPointer<frmCompanyList> w = openList();
    QTreeWidget* lv = w->list();
    lv->setCurrentItem(lv->topLevelItem(0));
    lv->setFocus();
    Database desk = openChecked(companyDatabaseFile(folder), commonDbPassword());
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without waiting for a first write. Other
    // connections cannot write to the file until the ROLLBACK.
    desk.exec("BEGIN IMMEDIATE");

    QStringList acted;
    // Queued before Enter is pressed, this runs from the event loop that turns while the opening
    // waits, so the attempts below fall in the middle of it. The locals captured by reference are
    // still alive then.
    QTimer::singleShot(0, [&] {
        const auto tryWay = [&](const char* way, const std::function<void()>& act) {
            act();
            QTest::qWait(50);
            // The counters are not reset between attempts, so once one has risen the later ways
            // are listed as well. The first name in acted is the one that got through.
            if (!w || !w->isVisible() || logins + closings + backups > 0) acted << way;
        };
        tryWay("Escape", [&] { QTest::keyClick(lv, Qt::Key_Escape); });
        tryWay("Enter", [&] { QTest::keyClick(lv, Qt::Key_Return); });
        tryWay("F5", [&] { QTest::keyClick(lv, Qt::Key_F5); });
        tryWay("its close button", [&] { QTest::mouseClick(w->findChild<QWidget*>("cmdclose"), Qt::LeftButton); });
        tryWay("the window system's close", [&] {
            QCloseEvent e;
            // Marks the event as coming from outside the program, and it is sent to the native
            // window handle, the route a close from the title bar takes. Calling close() would not
            // test the same path.
            QSpontaneKeyEvent::setSpontaneous(&e);
            QCoreApplication::sendEvent(w->window()->windowHandle(), &e);
        });
        // Must come after the last attempt: it frees the write lock and lets the waiting opening
        // go on.
        desk.exec("ROLLBACK");
    });
    QTest::keyClick(lv, Qt::Key_Return);
    EXPECT_TRUE(acted.isEmpty()) << acted.join(", ").toStdString();
    // Exactly one login shows both that the opening finished and that the second Enter did not
    // start another.
    EXPECT_EQ(logins, 1) << shown().join("|").toStdString();
    EXPECT_EQ(closings + backups, 0);
    EXPECT_EQ(CompanyFolder, folder);
    EXPECT_TRUE(CompanyDb.columns("Login").contains("LoginDateTime"));
}

TEST_F(CompanyScreenTest, CreationWindowCompletesStatesAndCreates) {
    // A fixed date keeps the proposal independent of the day the test runs: 10 May 2026 falls in
    // the year starting 1 April 2026.
    auto* w = new frmCreateCompany(nullptr, QDate(2026, 5, 10));
    ScreenDriver screen(w);
    ASSERT_TRUE(screen.active());
    EXPECT_EQ(w->findChild<QDateEdit*>("dtpStartDate")->date(), QDate(2026, 4, 1));
    auto* state = w->findChild<QComboBox*>("cboState");
    auto* code = w->findChild<QLineEdit*>("txtStateCode");
    ASSERT_TRUE(screen.type("cboStateText", "utt"));
    // Matching ignores case, and the completed text takes the spelling of the state: "utt" becomes
    // "Uttar Pradesh". Backspace then removes the proposed rest and leaves "Utt".
    EXPECT_EQ(state->currentText(), "Uttar Pradesh");
    screen.press(Qt::Key_Backspace);
    EXPECT_EQ(state->currentText(), "Utt");  // no new proposal after Backspace

    // The code follows the state however the box is left: Tab, Enter or a click elsewhere.
    struct Leave {
        const char* how;
        const char* typed;
        const char* code;
    };
    // Three different states are used, so a code left from the case before cannot pass for the
    // right one.
    const Leave cases[] = {{"Tab", "Punj", "03"}, {"Enter", "Kera", "32"}, {"click", "Bih", "10"}};
    for (const Leave& k : cases) {
        SCOPED_TRACE(k.how);
        code->clear();
        state->setEditText(QString());
        ASSERT_TRUE(screen.type("cboStateText", k.typed));
        // qstrcmp compares the characters; == on these pointers would compare addresses.
        if (qstrcmp(k.how, "Tab") == 0) screen.press(Qt::Key_Tab);
        else if (qstrcmp(k.how, "Enter") == 0) screen.press(Qt::Key_Return);
        else ASSERT_TRUE(screen.focus("txtCity"));
        // Polled because the code may be filled in only after the focus has moved on.
        EXPECT_TRUE(QTest::qWaitFor([&] { return code->text() == QString::fromLatin1(k.code); })) << code->text().toStdString();
        EXPECT_NE(screen.focused(), "cboState");
    }

    // Other Territory has no code: the code stays.
    ASSERT_TRUE(screen.focus("cboStateText"));
    state->setEditText("Other Territory");
    ASSERT_TRUE(screen.focus("txtCity"));
    // "10" is what the last case above, "Bih", left in the box.
    EXPECT_EQ(code->text(), "10");
    // Puts back a matching state and code for the creation at the end of this test.
    state->setEditText("Punjab");
    code->setText("03");

    // The password is typed unseen; the one proposed is a setting, "1" unless set.
    EXPECT_EQ(w->findChild<QLineEdit*>("txtPassword")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(w->findChild<QLineEdit*>("txtPassword")->text(), "1");
    Settings::set("Company/FirstUserPassword", "Clinic-7");
    // The setting is read when a window is built, so a second window is needed to see it. The
    // setting is removed afterwards so that it does not stay behind.
    auto* again = new frmCreateCompany(nullptr, QDate(2026, 5, 10));
    EXPECT_EQ(again->findChild<QLineEdit*>("txtPassword")->text(), "Clinic-7");
    delete again;
    Settings::remove("Company/FirstUserPassword");
    w->findChild<QLineEdit*>("txtUserName")->setText("Desk");
    w->findChild<QLineEdit*>("txtPassword")->setText("Sesame-42");

    w->findChild<QLineEdit*>("txtMobile")->setText("9876543210");
    QTemporaryDir shots;
    EXPECT_TRUE(w->grab().save(shots.filePath("frmCreateCompany.png")));
    // The name is still empty here, so the press is refused; the same window is then completed and
    // pressed again, which shows that a refusal leaves it usable.
    EXPECT_FALSE(w->createCompany());
    EXPECT_EQ(shown().last(), "Pls Enter CompanyName First");
    w->findChild<QLineEdit*>("txtCompanyName")->setText("Window Clinic");
    ASSERT_TRUE(w->createCompany());
    EXPECT_TRUE(shown().last().startsWith("New Company has been sucessfully created"));
    // The success message must not repeat the password in readable form.
    EXPECT_FALSE(shown().last().contains("Sesame-42"));
    EXPECT_EQ(RegisterDb.scalar("SELECT CompanyName FROM Company").toString(), "Window Clinic");
    // With no company folders yet, the new company takes the first number. Creation also leaves it
    // as the open company.
    EXPECT_EQ(CompanyFolder, dataRoot() + "/Data 1");
    EXPECT_TRUE(CompanyDb.isOpen());
}

// Every press first brings the template's company columns up to date, before any check: a press that
// is refused for an empty name still leaves the template prepared, and a template that cannot be
// prepared does not stand in the way of the checks.
TEST_F(CompanyScreenTest, EveryPressPreparesTheTemplateBeforeItsChecks) {
    // Takes three columns out of the template, so that their return can only be the work of the
    // press. The temporary handle closes at the end of the statement.
    Database::open(companyTemplatePath(), commonDbPassword()).rebuildTable("Company", {"Distt", "Country", "CountryIndex"});
    auto* w = new frmCreateCompany(nullptr, QDate(2026, 5, 10));
    EXPECT_FALSE(w->createCompany());
    EXPECT_EQ(shown(), QStringList{"Pls Enter CompanyName First"});
    const QStringList columns = Database::open(companyTemplatePath(), commonDbPassword()).columns("Company");
    for (const char* c : {"Distt", "Country", "CountryIndex"}) EXPECT_TRUE(columns.contains(c)) << c;

    // With the table gone there is nothing to bring up to date. The exact list compared below
    // shows that the failed preparation adds no message of its own.
    Database::open(companyTemplatePath(), commonDbPassword()).exec("DROP TABLE Company");
    EXPECT_FALSE(w->createCompany());
    EXPECT_EQ(shown(), (QStringList{"Pls Enter CompanyName First", "Pls Enter CompanyName First"}));
    delete w;
}

// Creation reads neither "Copy Masters From An Existing Company" nor the picker beside it: ticked,
// the new company still starts from the template's masters alone.
TEST_F(CompanyScreenTest, TheCopyMastersBoxIsNotReadByCreation) {
    // The free function makes the first company without a window, so there is an existing company
    // whose masters could be copied.
    CreatedCompany first = vantrel::createCompany(RegisterDb, sampleCompany("Anand Hospital"));
    // This item exists only in the first company, so finding number 9001 in the new one would mean
    // that masters had been copied.
    first.db.exec("INSERT INTO Items (ItemID, ItemName) VALUES (9001, 'Paracetamol 500')");
    auto* w = new frmCreateCompany(nullptr, QDate(2026, 5, 10));
    ScreenDriver screen(w);
    ASSERT_TRUE(screen.active());
    w->findChild<QCheckBox*>("chkCopyMasters")->setChecked(true);
    // Even with the box ticked the picker stays hidden.
    EXPECT_FALSE(w->findChild<QComboBox*>("cboCopyFrom")->isVisible());
    w->findChild<QLineEdit*>("txtCompanyName")->setText("Branch Clinic");
    w->findChild<QComboBox*>("cboState")->setEditText("Punjab");
    w->findChild<QLineEdit*>("txtStateCode")->setText("03");
    w->findChild<QLineEdit*>("txtMobile")->setText("9876543210");
    ASSERT_TRUE(w->createCompany()) << shown().join("|").toStdString();
    EXPECT_TRUE(shown().last().startsWith("New Company has been sucessfully created"));
    EXPECT_EQ(CompanyDb.scalar("SELECT CompanyName FROM Company").toString(), "Branch Clinic");
    EXPECT_EQ(CompanyDb.scalar("SELECT COUNT(*) FROM Items WHERE ItemID = 9001").toInt(), 0);
}

// A company a newer build brought to a newer layout is refused at its opening from the list in
// words, its file left as it was; the list stays, and another company opens from it.
TEST_F(CompanyScreenTest, ACompanyOfANewerLayoutIsRefusedInWordsAndTheListGoesOn) {
    const QString newer = dataRoot() + "/Data 1";
    const auto layoutOf = [](const QString& folder) {
        Database db = Database::open(companyDatabaseFile(folder), commonDbPassword());
        // Gathers the name and SQL of each schema object, in name order so that two snapshots can
        // be compared as text. Indexes that SQLite makes itself have no SQL; without ifnull their
        // entry would become NULL and group_concat would skip it. The layout version is appended
        // at the end.
        return db.scalar("SELECT group_concat(name || ':' || ifnull(sql, ''), '|') FROM (SELECT * FROM sqlite_master ORDER BY name)").toString() +
               db.scalar("PRAGMA user_version").toString();
    };
    {
        Database db = placeCompany(newer, "Anand Hospital");
        // With a column still to be brought up to date, an opening that upgraded first and looked
        // at the version afterwards would change the file, and the snapshots would differ.
        db.rebuildTable("Login", {}, {{"LoginDateTime", "LoginTime"}});  // an older layout besides
        db.exec(QStringLiteral("PRAGMA user_version = %1").arg(kLayoutVersion + 1));
    }
    placeCompany(dataRoot() + "/Data 2", "Bharat Clinic").close();
    // Taken before the list opens, so that changes made by filling the list would show up as well.
    const QString before = layoutOf(newer);
    Hooks::set(hook::RegisterDataSource, [](const QVariant&) {});
    int logins = 0;
    Hooks::set(hook::ShowLogin, [&] { ++logins; });
    frmCompanyList* w = openList();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTreeWidget* lv = w->list();
    lv->setCurrentItem(lv->topLevelItem(0));
    // Makes sure the current row is the newer company, since Enter acts on the current row.
    ASSERT_EQ(lv->currentItem()->text(0), "Anand Hospital");
    lv->setFocus();
    QTest::keyClick(lv, Qt::Key_Return);
    ASSERT_EQ(shown().size(), 1) << shown().join("|").toStdString();
    EXPECT_TRUE(shown()[0].contains(newerLayoutText())) << shown()[0].toStdString();
    EXPECT_EQ(logins, 0);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(layoutOf(newer), before);

    // Enter on the other row brings the count from 0 to 1, so the refusal before it left nothing
    // behind that blocks a later opening.
    lv->setCurrentItem(lv->topLevelItem(1));
    QTest::keyClick(lv, Qt::Key_Return);
    EXPECT_EQ(logins, 1) << shown().join("|").toStdString();
    EXPECT_EQ(CompanyFolder, dataRoot() + "/Data 2");
}
