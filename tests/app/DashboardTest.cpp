// The home dashboard: its status line, receivables, support links and keys; the side-bar theme.
#include "MainWindowFixture.h"
#include "UrlCatcher.h"

#include "app/SideBar.h"
#include "app/frmCalender.h"
#include "app/frmCalenderStatus.h"

#include <QMenu>
#include <QAbstractButton>
#include <QTest>
#include <QUrl>

using namespace vantrel;

// The three text functions are checked on their own first, then once more through the label of the
// open dashboard. The status text only sets its two arguments into a fixed frame, so an empty
// backup or entry text leaves the bars and spaces standing.
TEST_F(MainWindowTest, StatusLineShowsLastBackupAndLatestEntry) {
    const QString five(5, QLatin1Char(' '));
    // No voucher and no backup: nothing but the frame of the line.
    EXPECT_EQ(dashboardEntryText(CompanyDb), QString());
    EXPECT_EQ(dashboardBackupText(RegisterDb), QString());
    EXPECT_EQ(dashboardStatusText(QString(), QString()), QStringLiteral("|") + five + QStringLiteral("Last Bkp: ") + five + QStringLiteral("|") + five);

    {
        Transaction t(CompanyDb);
        // Row 700, in the middle, carries the newest date, so the date shown must be the latest
        // EntryDate and not that of the row added last.
        for (int i = 1; i <= 1532; ++i)
            CompanyDb.exec(QStringLiteral("INSERT INTO Voucher (VoucherID, EntryDate) VALUES (?, ?)"),
                           {i, i == 700 ? QStringLiteral("2024-03-31") : QStringLiteral("2023-06-01")});
        t.commit();
    }
    // OD1 holds the time of the last backup as text on a 24-hour clock; the dashboard shows it on
    // a 12-hour one, so 18:30:05 becomes 06:30:05 PM.
    RegisterDb.exec(QStringLiteral("UPDATE Path SET OD1 = ?"), {QStringLiteral("2024-04-05 18:30:05")});
    EXPECT_EQ(dashboardEntryText(CompanyDb), QStringLiteral("Entry Upto: 31-03-2024,1532"));
    // A row without a voucher id is no entry in the count (its date still counts).
    CompanyDb.exec(QStringLiteral("INSERT INTO Voucher (EntryDate) VALUES ('2023-07-01')"));
    // The added row is dated 2023-07-01, earlier than 2024-03-31, so the date stays too, and the
    // figure is 1532 rather than 1533.
    EXPECT_EQ(dashboardEntryText(CompanyDb), QStringLiteral("Entry Upto: 31-03-2024,1532"));
    CompanyDb.exec(QStringLiteral("DELETE FROM Voucher WHERE VoucherID IS NULL"));
    EXPECT_EQ(dashboardBackupText(RegisterDb), QStringLiteral("05-Apr-24 06:30:05 PM"));

    // The window and the dashboard come up only now, with the vouchers and the backup time already
    // in the databases, so the label has both to show.
    MDIForm1::instance()->show();
    auto* dash = Screens::get<frmCalender>();
    EXPECT_EQ(dash->findChild<QLabel*>(QStringLiteral("lblPrinter"))->text(),
              QStringLiteral("|") + five + QStringLiteral("Last Bkp: 05-Apr-24 06:30:05 PM") + five + QStringLiteral("|") + five +
                  QStringLiteral("Entry Upto: 31-03-2024,1532"));
    EXPECT_EQ(dash->findChild<QLabel*>(QStringLiteral("lblDate"))->text(), QDate::currentDate().toString(QStringLiteral("dd")));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('|')).toStdString();
}

// A balance is the ledger's debits less its credits, with the opening balance added when its DC is
// D and taken off when it is C. Accounts whose result is a credit are left out, and so are those
// outside the wanted groups.
TEST_F(MainWindowTest, ReceivablesListOnlyDebitBalances) {
    // Taken before the accounts below are added, so the check at the end holds whatever the
    // template brings. The zy and zz names sort behind the template's accounts, which keeps this
    // text an unbroken beginning of the later one.
    const QString before = dashboardReceivablesText(CompanyDb);  // the template's own accounts
    auto account = [](int id, const char* name, const char* dc, double opening, int group, const char* city) {
        CompanyDb.exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, DC, OpBal, AccountsGroupID, city) "
                                      "VALUES (?, ?, ?, ?, ?, ?)"),
                       {id, QString::fromUtf8(name), QString::fromLatin1(dc), opening, group, QString::fromUtf8(city)});
    };
    // Ledger rows carry no sign: the amount is positive and DC tells the side it counts on.
    auto post = [](int id, const char* dc, double amount) {
        CompanyDb.exec(QStringLiteral("INSERT INTO Ledger (AccountID, DC, Amount) VALUES (?, ?, ?)"), {id, QString::fromLatin1(dc), amount});
    };
    account(9010, "zz Ravi", "C", 100, 16, "Pune");   // 500 - 150 - 100 = 250
    account(9011, "zz Asha", "C", 100, 16, "Agra");   // 500 - 450 - 100 = -50: left out
    account(9012, "zz Cash", "D", 900, 1, "Pune");    // not a debtor or creditor group
    account(9013, "zy Mohan", "D", 20.5, 99, "Goa");
    post(9010, "D", 500);
    post(9010, "C", 150);
    post(9011, "D", 500);
    post(9011, "C", 450);
    post(9012, "D", 10);
    // The list goes by name and not by id: Mohan, added last as 9013, stands before Ravi, 9010.
    // Mohan has no ledger rows at all, so the opening balance of 20.50 alone brings the account
    // in. Amounts show two decimals.
    EXPECT_EQ(dashboardReceivablesText(CompanyDb), before + QStringLiteral(" , zy Mohan-Goa Bal :-20.50 , zz Ravi-Pune Bal :-250.00"));
}

// The same dashboard stays open while the links in Develop change beneath it, so the clicks also
// show that a button reads its link when pressed and not when the screen is made.
TEST_F(MainWindowTest, SupportButtonsOpenOnlyWebLinks) {
    UrlCatcher urls;
    MDIForm1::instance()->show();
    // Button 3 opens this screen instead of a link; the fake must be registered before the click
    // so that there is something to find.
    registerFake(QStringLiteral("frmFeedbackRating"));
    auto* dash = Screens::get<frmCalender>();
    auto click = [dash](int i) { dash->findChild<QAbstractButton*>(QStringLiteral("cmdSupport(%1)").arg(i))->click(); };

    click(0);  // no link kept: nothing, and no message
    EXPECT_TRUE(urls.opened.isEmpty());
    // OM2 feeds button 0 and OM3 feeds button 2. The second value is a bare path without a scheme.
    PackageDb.exec(QStringLiteral("UPDATE Develop SET OM2 = ?, OM3 = ?"),
                   {QStringLiteral("https://maker.example/site?a=1"), QStringLiteral("/bin/sh")});
    click(0);
    click(2);  // a file is never handed over
    click(1);
    click(4);
    // Four clicks, one address: buttons 2, 1 and 4 added nothing. The assertion stops the test
    // here if the list is empty, since first() on an empty list is not allowed.
    ASSERT_EQ(urls.opened.size(), 1);
    EXPECT_EQ(urls.opened.first(), QUrl(QStringLiteral("https://maker.example/site?a=1")));
    // Now the file is written as a well-formed URL, so it can't be turned away merely for lacking
    // a scheme. The count must stay at 1.
    PackageDb.exec(QStringLiteral("UPDATE Develop SET OM3 = ?"), {QStringLiteral("file:///etc/passwd")});
    click(2);
    EXPECT_EQ(urls.opened.size(), 1);
    click(3);
    EXPECT_NE(Screens::find(QStringLiteral("frmFeedbackRating")), nullptr);
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(MainWindowTest, DashboardKeys) {
    MDIForm1* main = MDIForm1::instance();
    main->show();
    registerFake(QStringLiteral("frmLogBook"));
    registerFake(QStringLiteral("frmCompanyList"));
    registerFake(QStringLiteral("frmUpdateMasterBalance"));
    // Login 4 is the session whose LogOut is looked up at the end of the test.
    logIn(4);
    auto* dash = Screens::get<frmCalender>();
    // The L keys go to a button inside the dashboard, not to the dashboard itself, because the
    // focus normally rests on a child; the shortcut has to work from there.
    QWidget* button = dash->findChild<QAbstractButton*>(QStringLiteral("cmdSupport(0)"));

    // The wrong modifiers come first, while the log book is still closed; after Alt+L has opened
    // it, a stray opening could no longer be told apart.
    QTest::keyClick(button, Qt::Key_L, Qt::ControlModifier);
    QTest::keyClick(button, Qt::Key_L, Qt::ShiftModifier);
    EXPECT_EQ(Screens::find(QStringLiteral("frmLogBook")), nullptr);
    QTest::keyClick(button, Qt::Key_L, Qt::AltModifier);
    EXPECT_NE(Screens::find(QStringLiteral("frmLogBook")), nullptr);
    QTest::keyClick(dash, Qt::Key_F12);
    EXPECT_NE(Screens::find(QStringLiteral("frmUpdateMasterBalance")), nullptr);

    // F1: the backup window comes up over the dashboard and only the Company menu stays on; the
    // session goes on until that window closes.
    registerFake(QStringLiteral("frmAutoBackup"));
    QTest::keyClick(dash, Qt::Key_F1);
    QCoreApplication::processEvents();
    EXPECT_NE(Screens::find(QStringLiteral("frmAutoBackup")), nullptr);
    // Comparing with the earlier pointer shows that it is the same dashboard, not one closed and
    // made again.
    EXPECT_EQ(Screens::find(QStringLiteral("frmCalender")), dash);
    EXPECT_FALSE(main->topMenu(QStringLiteral("mnuTransaction"))->menuAction()->isEnabled());
    EXPECT_TRUE(main->topMenu(QStringLiteral("File"))->menuAction()->isVisible());
    // An empty LogOut means the login is still running; a logout on F1 would have put a time
    // there.
    EXPECT_TRUE(CompanyDb.scalar(QStringLiteral("SELECT LogOut FROM Login WHERE LoginNo = 4")).toString().isEmpty());
}

TEST_F(MainWindowTest, DashboardFollowsTheMainWindowAndKeepsItsKeysToItself) {
    MDIForm1* main = MDIForm1::instance();
    main->resize(900, 600);
    main->show();
    registerFake(QStringLiteral("frmLogBook"));
    auto* dash = Screens::get<frmCalender>();
    // The dashboard's parent is its frame in the MDI area. It is the frame that must fill the
    // viewport, which is smaller than the main window by whatever menus and bars take.
    QWidget* frame = dash->parentWidget();
    EXPECT_EQ(frame->pos(), QPoint(0, 0));
    EXPECT_EQ(frame->size(), main->mdiArea()->viewport()->size());
    main->resize(1100, 700);
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->size(), main->mdiArea()->viewport()->size());

    // Alt+L typed into another screen is not the dashboard's.
    registerFake(QStringLiteral("frmOutstanding"));
    QWidget* other = Screens::show(QStringLiteral("frmOutstanding"));
    QTest::keyClick(other, Qt::Key_L, Qt::AltModifier);
    EXPECT_EQ(Screens::find(QStringLiteral("frmLogBook")), nullptr);
}

// One side bar goes through four themes in turn, and each step leans on what the one before left:
// the second on the bold text of the first, the third on the back colour of the second. The steps
// can't be reordered.
TEST_F(MainWindowTest, SideBarThemeFromTheRegister) {
    SideBar* bar = MDIForm1::instance()->sideBar();
    EXPECT_FALSE(bar->isVisible());
    auto fore = [bar](int i) { return bar->shortcut(i)->palette().color(QPalette::WindowText); };
    auto bold = [bar](int i) { return bar->shortcut(i)->font().bold(); };
    // The values go in column order: ON11 switches the custom theme on, OM10 to OM12 are the red,
    // green and blue of the back, OM13 to OM15 those of the text, and ON10 is bold. An empty
    // QVariant clears its column.
    auto setPath = [](const QVariantList& v) {
        RegisterDb.exec(QStringLiteral("UPDATE Path SET ON11 = ?, OM10 = ?, OM11 = ?, OM12 = ?, OM13 = ?, OM14 = ?, OM15 = ?, ON10 = ?"),
                        Params(v.begin(), v.end()));
    };

    // A custom theme with bold text.
    setPath({1, QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30"), QStringLiteral("200"), QStringLiteral("100"),
             QStringLiteral("50"), 1});
    ASSERT_TRUE(bar->applyTheme(RegisterDb));
    EXPECT_EQ(bar->backColor(), QColor(10, 20, 30));
    EXPECT_EQ(bar->clock()->palette().color(QPalette::Window), QColor(10, 20, 30));
    EXPECT_EQ(fore(5), QColor(200, 100, 50));
    EXPECT_EQ(fore(0), QColor(200, 100, 50));
    EXPECT_TRUE(bold(5));

    // Custom without text colours or bold: black text, weight left as it was.
    setPath({1, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QVariant(), QVariant(), QVariant(), QVariant()});
    ASSERT_TRUE(bar->applyTheme(RegisterDb));
    EXPECT_EQ(fore(5), QColor(Qt::black));
    EXPECT_TRUE(bold(5));

    // A custom theme without its back colour: the error box, the earlier colours stay.
    setPath({1, QVariant(), QStringLiteral("2"), QStringLiteral("3"), QVariant(), QVariant(), QVariant(), QVariant()});
    EXPECT_FALSE(bar->applyTheme(RegisterDb));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Error 13\r Type mismatch")});
    // OM11 and OM12 were present, yet nothing was applied in part: the back is still 1, 2, 3 from
    // the second theme.
    EXPECT_EQ(bar->backColor(), QColor(1, 2, 3));

    // Anything but 1 in ON11: the default colours, whatever the others hold.
    setPath({QVariant(), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("9"), QStringLiteral("9"),
             QStringLiteral("9"), 1});
    ASSERT_TRUE(bar->applyTheme(RegisterDb));
    EXPECT_EQ(bar->backColor(), QColor(243, 240, 240));
    EXPECT_EQ(fore(5), QColor(Qt::black));
    // Under the default theme the shortcuts differ in colour, 5 being black and 20 blue, whereas a
    // custom text colour went to both 0 and 5.
    EXPECT_EQ(fore(20), QColor(0, 64, 128));
    // ON10 is 1 here but counts only in a custom theme. The default also takes the bold away,
    // unlike a custom theme that leaves ON10 empty.
    EXPECT_FALSE(bold(5));
    EXPECT_TRUE(bar->clock()->text().startsWith(QStringLiteral("Time : ")));
}

TEST_F(MainWindowTest, SideBarMadeLateTakesTheThemesGivenBefore) {
    MDIForm1* main = MDIForm1::instance();
    // existingSideBar only looks, while sideBar makes the bar at its first call. The test means
    // nothing if a bar is already there, so it stops at once in that case.
    ASSERT_EQ(main->existingSideBar(), nullptr);
    auto setPath = [](const QVariantList& v) {
        RegisterDb.exec(QStringLiteral("UPDATE Path SET ON11 = ?, OM10 = ?, OM11 = ?, OM12 = ?, OM13 = ?, OM14 = ?, OM15 = ?, ON10 = ?"),
                        Params(v.begin(), v.end()));
    };
    // Bold from the first theme stays through the second, which says nothing of the weight.
    setPath({1, QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30"), QStringLiteral("200"), QStringLiteral("100"),
             QStringLiteral("50"), 1});
    ApplySidebarTheme();
    setPath({1, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QVariant(), QVariant(), QVariant(), QVariant()});
    ApplySidebarTheme();
    SideBar* bar = main->sideBar();
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(bar->backColor(), QColor(1, 2, 3));
    EXPECT_EQ(bar->shortcut(5)->palette().color(QPalette::WindowText), QColor(Qt::black));
    // Path holds only the second theme by now, with ON10 empty, so bold can come only from what
    // the first ApplySidebarTheme left to be applied. Keeping just the latest theme would lose it.
    EXPECT_TRUE(bar->shortcut(5)->font().bold());
    EXPECT_EQ(main->sideBar(), bar);
}
