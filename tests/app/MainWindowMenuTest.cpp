// The main window's menus: every entry with its caption and key, the two menu states, entries that
// wait for their screen, and entries that set the kind of the screen they show.
#include "MainWindowFixture.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

using namespace vantrel;

namespace {

// One expected entry, as text to hold against the live menu. The first two fields are names to
// look up or compare, the last two are what the entry must carry.
struct Row {
    // Name of the menu that holds the entry directly, not of the top menu above it: mnuPayment
    // stands under mnuSep78232, though that submenu itself hangs in mnuTransaction.
    const char* menu;
    const char* entry;
    // The raw caption, compared with the action's storedCaption property and not with its text.
    // Icon markup, "&" marks and the trailing space in "{IMG:50}&O.P.D " therefore all count.
    const char* caption;
    // Key in the form QKeySequence reads, such as "Ctrl+Shift+F8". Empty text gives an empty
    // sequence, so such a row also requires that the entry has no shortcut.
    const char* key;
};

// Separators and submenu openers have rows of their own: mnuAccountBooks is an entry of Reportmenu
// and then the holder of the mnuAB rows. Give each entry one row here or in kBands, because the
// rows of both are counted against the program's list. Captions must match letter for letter, odd
// spellings included, so a caption changes here and in the program together. The order of rows is
// not checked.
const Row kMenuMap[] = {
    {"File", "Open", "{IMG:2}&Open", ""},
    {"File", "backup", "{IMG:3}&Backup", ""},
    {"File", "mnudelcompany", "Delete Company", ""},
    {"File", "Exit", "{IMG:6}E&xit", ""},
    {"mnuAdministration", "Account", "{IMG:6}&Account", ""},
    {"mnuAdministration", "mnuaccountgroup", "{IMG:7}Account Group", ""},
    {"mnuAdministration", "mnuline12", "-", ""},
    {"mnuAdministration", "mnuMedicine", "Medicine", "Ctrl+M"},
    {"mnuAdministration", "mnuItemCompany", "Medicine Company", ""},
    {"mnuAdministration", "mnuDoctor", "Doctor", "Ctrl+D"},
    {"mnuAdministration", "mnuTest", "{IMG:8}Test", ""},
    {"mnuAdministration", "mnuWard", "Ward Master", ""},
    {"mnuAdministration", "mnuBedMaster", "Bed Master", ""},
    {"mnuAdministration", "mnuBillSundry", "Other Charges", ""},
    {"mnuAdministration", "mnuServices", "Services", ""},
    {"mnuAdministration", "mnuSeries", "Series", ""},
    {"mnuAdministration", "mnuShortCodes", "Short Codes", ""},
    {"mnuAdministration", "mnuSep12", "-", ""},
    {"mnuAdministration", "mnuuser", "User", ""},
    {"mnuAdministration", "mnuPosition", "User Profile", ""},
    {"mnuAdministration", "mnucommpanyinfo", "Company Info.", ""},
    {"mnuAdministration", "mnuCloseCompany", "Close Company", ""},
    {"mnuAdministration", "mnumun", "-", ""},
    {"mnuTransaction", "mnuSepMultiVat", "-Clinic Management", ""},
    {"mnuTransaction", "mnuOPD", "{IMG:50}&O.P.D ", "Ctrl+O"},
    {"mnuTransaction", "mnuOPDBilling", "O.P.D Billing", ""},
    {"mnuTransaction", "mnuPatientEntry", "Patient Entry", "Ctrl+P"},
    {"mnuTransaction", "mnuSep16", "-IPD Record", ""},
    {"mnuTransaction", "mnuPatientAdmit", "Patient Admission", "Ctrl+A"},
    {"mnuTransaction", "mnuDailyCharges", "Route Treatment", "Ctrl+T"},
    {"mnuTransaction", "mnuDischarge", "Discharge Summary", "Ctrl+S"},
    {"mnuTransaction", "mnuAppointment", "Appointment", ""},
    {"mnuTransaction", "mnuSep15", "-", ""},
    {"mnuTransaction", "mnuQuickPayment", "{IMG:28}&Quick Payment", "F5"},
    {"mnuTransaction", "mnuQuickReceipt", "{IMG:26}Q&uick Receipt", "F6"},
    {"mnuTransaction", "mnuJournal", "&Journal", "F7"},
    {"mnuTransaction", "mnubankentry", "&Bank Entry", "Ctrl+N"},
    {"mnuTransaction", "mnuSep78232", "Finanacial &Accounting", ""},
    {"mnuSep78232", "mnuPayment", "Payment", ""},
    {"mnuSep78232", "mnuReceipt", "Receipt", ""},
    {"mnuSep78232", "mnuContra", "&Contra", ""},
    {"mnuTransaction", "mins", "-", ""},
    {"Reportmenu", "mnufinalreoport", "-Final Accounts", ""},
    {"Reportmenu", "mnuFinal(0)", "&Balance Sheet", ""},
    {"Reportmenu", "mnuFinal(1)", "&Profit && Loss", ""},
    {"Reportmenu", "mnuFinal(2)", "&Trading Account", ""},
    {"Reportmenu", "mnuFinal(4)", "Depriciation Chart", ""},
    {"Reportmenu", "mnuTrial", "Trial Balance", ""},
    {"Reportmenu", "mnuoutstadinh", "Outstanding Analysis", "Ctrl+Y"},
    {"Reportmenu", "Mnu12", "-Entry Registers-", ""},
    {"Reportmenu", "mnuOPDRegister", "O.P.D Register", ""},
    {"Reportmenu", "mnuOPDBillRegister", "O.P.D Billing Register", ""},
    {"Reportmenu", "mnuPatientEntryRegister", "Patient Entry Register", ""},
    {"Reportmenu", "mnuProfitReport", "Doctor Commission % Report", ""},
    {"Reportmenu", "mnuCommissionReport", "Doctor Sharing Report", ""},
    {"Reportmenu", "mnuDoctorShareSummary", "Doctor Sharing Summary", ""},
    {"Reportmenu", "mmmmm", "-Financial Accounting-", ""},
    {"Reportmenu", "mnudaybook", "Day Book", "Ctrl+E"},
    {"Reportmenu", "mnudaybookcashbook", "Day Book Cum Cash Book", "Ctrl+B"},
    {"Reportmenu", "mnuLogBook", "L&og Book", "Ctrl+L"},
    {"Reportmenu", "mnuCashBankBook", "Cash/Bank &Book", "Ctrl+K"},
    {"Reportmenu", "mnucashbooksummary", "Cash Book Summary", ""},
    {"Reportmenu", "mnuMonthlySummary", "&Monthly Summary", ""},
    {"Reportmenu", "mnuAccountBooks", "&Account Books", ""},
    {"mnuAccountBooks", "mnuAB(1)", "Quick Payment Register", ""},
    {"mnuAccountBooks", "mnuAB(2)", "Quick Receipt Register", ""},
    {"mnuAccountBooks", "mnuAB(4)", "-", ""},
    {"mnuAccountBooks", "mnuAB(5)", "Payment Register", ""},
    {"mnuAccountBooks", "mnuAB(6)", "Receipt Register", ""},
    {"mnuAccountBooks", "mnuAB(7)", "Journal Register", ""},
    {"mnuAccountBooks", "mnuAB(8)", "Contra Register", ""},
    {"mnuAccountBooks", "mnuAB(11)", "-", ""},
    {"mnuAccountBooks", "mnuAB(12)", "Continuous Ledger", ""},
    {"mnuAccountBooks", "mnuAB(13)", "Bank Entry Register", ""},
    {"mnuAccountBooks", "mnuAB(18)", "&Group Ledger", ""},
    {"Reportmenu", "mnuVisitRegister", "Visit Register", ""},
    {"Reportmenu", "mnuWardReport", "Ward Report", ""},
    {"Reportmenu", "mnuPatientBook", "Patient Book", ""},
    {"mnuUtilities", "mnuReportBuilderTool", "Report Builder Tool", ""},
    {"mnuUtilities", "mnuReminders", "Reminders", "Ctrl+Shift+F8"},
    {"mnuUtilities", "mnuSchedular", "Schedular", "Ctrl+F8"},
    {"mnuUtilities", "mnuAdditionalFields", "Additional Fields", ""},
    {"mnuUtilities", "mnuDoctorRateSetting", "Doctor Wise OPD Rate Setting", ""},
    {"mnuUtilities", "mnuOptions", "{IMG:61}&Options", ""},
    {"mnuUtilities", "mnuVoucherNumbering", "Voucher Numbering", ""},
    {"mnuUtilities", "mnuResetFinancialYear", "Reset Financial Year", ""},
    {"mnuUtilities", "mnuCalculator", "{IMG:8}&Calculator", "F11"},
    {"mnuhelp", "mnuTimeline", "Timeline - (User Activity Report)", ""},
    {"mnuhelp", "mnusmstemplate", "SMS Templates", ""},
    {"mnuhelp", "mnuremive", "{IMG:21}Remove Null", ""},
    {"mnuhelp", "mnuabout", "{IMG:22}&About", ""},
};

// The sidebar entries as holding menu, entry name and stored caption. They stand apart from
// kMenuMap because no key is compared for them. The comparison is exact, so the differing case of
// "Fsize" and "FSize" has to stay as the program stores it.
const char* const kBands[][3] = {
    {"File", "mnucomanybar", "{SIDEBAR:TEXT|CAPTION:Company|Font:Arial|BOLD|Fsize:12|Fcolor:16777215|Bcolor:155|Gradient}"},
    {"mnuAdministration", "mnumastervar", "{SIDEBAR:TEXT|CAPTION:Masters|Font:Arial|BOLD|Fsize:12|Fcolor:16777215|Bcolor:255|Gradient}"},
    {"mnuTransaction", "mnuentrybar", "{SIDEBAR:TEXT|CAPTION:Transactions|Font:Arial|BOLD|FSize:10|Fcolor:16777215|Bcolor:255|GRADIENT}"},
    {"mnuSep78232", "mnuFinAcc", "{SIDEBAR:TEXT|CAPTION:Financial|Font:Arial|BOLD|FSize:10|Fcolor:16777215|Bcolor:255|GRADIENT}"},
    {"Reportmenu", "mnurebar", "{SIDEBAR:TEXT|CAPTION:Reports|Font:Arial|BOLD|Fsize:12|Fcolor:16777215|Bcolor:255|Gradient}"},
    {"mnuAccountBooks", "mnuAB(0)", "{SIDEBAR:TEXT|CAPTION:Account Books|Font:Arial|BOLD|FSize:10|Fcolor:16777215|Bcolor:255|GRADIENT}"},
    {"mnuUtilities", "mnuSBar6", "{SIDEBAR:TEXT|CAPTION:Tool|Font:Arial|BOLD|FSize:10|Fcolor:16777215|Bcolor:255|GRADIENT}"},
    {"mnuhelp", "mnuheoc", "{SIDEBAR:TEXT|CAPTION:Help|Font:Arial|BOLD|Fsize:12|Fcolor:16777215|Bcolor:255|Gradient}"},
};

// Finds the menu an action was put into by walking the objects it is associated with. Anything
// that is not a QMenu, such as the menu bar, fails the cast and is passed over. A submenu's own
// action is never answered with the menu it opens, so mnuAccountBooks yields Reportmenu and not
// itself. The result is null when no menu holds the action.
QMenu* menuHolding(QAction* a) {
    for (QObject* o : a->associatedObjects())
        if (auto* m = qobject_cast<QMenu*>(o); m && m->menuAction() != a) return m;
    return nullptr;
}

} // namespace

// Works on a fresh main window without enabling its menus: entries can be looked up and compared
// while their menus are still off.
TEST_F(MainWindowTest, MenuMapHoldsEveryEntryWithItsCaptionAndKey) {
    MDIForm1* main = MDIForm1::instance();
    // Listed from left to right, since the index of a pair is also the position in the menu bar.
    const char* const tops[][2] = {{"File", "&Company"}, {"mnuAdministration", "M&asters"}, {"mnuTransaction", "&Entries"},
                                   {"Reportmenu", "&Display"}, {"mnuUtilities", "&Utilities"}, {"mnuhelp", "&Help"}};
    // Has to stop the test on a mismatch, because the loop below reads positions 0 to 5 without
    // checking the size again.
    ASSERT_EQ(main->menuBar()->actions().size(), 6);
    for (int i = 0; i < 6; ++i) {
        QMenu* m = main->menuBar()->actions().at(i)->menu();
        ASSERT_TRUE(m);
        EXPECT_EQ(m->objectName(), QLatin1String(tops[i][0]));
        EXPECT_EQ(m->title(), QLatin1String(tops[i][1]));
    }
    // Counts the rows of both tables. A failed ASSERT leaves the test, so the final comparison is
    // reached only when every row found its action.
    int count = 0;
    for (const Row& r : kMenuMap) {
        SCOPED_TRACE(r.entry);
        QAction* a = main->entry(QString::fromLatin1(r.entry));
        ASSERT_TRUE(a);
        EXPECT_EQ(a->property("storedCaption").toString(), QString::fromUtf8(r.caption));
        // Compares the parsed sequences and not their spelling.
        EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(r.key)));
        QMenu* holder = menuHolding(a);
        ASSERT_TRUE(holder);
        EXPECT_EQ(holder->objectName(), QLatin1String(r.menu));
        ++count;
    }
    for (const auto& b : kBands) {
        SCOPED_TRACE(b[1]);
        QAction* a = main->entry(QString::fromLatin1(b[1]));
        ASSERT_TRUE(a);
        EXPECT_EQ(a->property("storedCaption").toString(), QString::fromUtf8(b[2]));
        EXPECT_EQ(menuHolding(a)->objectName(), QLatin1String(b[0]));
        ++count;
    }
    // Catches the opposite gap: an entry that the program lists but neither table names makes the
    // two numbers differ, though every row above passed.
    EXPECT_EQ(count, static_cast<int>(mainMenuEntries().size()));
    // The plain menu shows the caption without its icon markup; "&&" shows one "&".
    EXPECT_EQ(main->entry(QStringLiteral("Open"))->text(), QStringLiteral("&Open"));
    // The action's text keeps both "&" characters; Qt reduces them to one only when the menu is
    // drawn.
    EXPECT_EQ(main->entry(QStringLiteral("mnuFinal(1)"))->text(), QStringLiteral("&Profit && Loss"));
}

// Goes through three states on one window: as created, after enableMenus and after Disale, which
// must lead back to the first.
TEST_F(MainWindowTest, OnlyTheCompanyMenuIsOnBeforeLoginAndAfterDisale) {
    MDIForm1* main = MDIForm1::instance();
    // Before login the title is the program file's name without its last suffix: a file called
    // "a.b.exe" would give "a.b".
    EXPECT_EQ(main->windowTitle(), QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
    // Reads the state from the action that opens the top menu, so it tells nothing about the
    // single entries inside.
    auto on = [main](const char* m) { return main->topMenu(QString::fromLatin1(m))->menuAction()->isEnabled(); };
    EXPECT_TRUE(on("File"));
    for (const char* m : {"mnuAdministration", "mnuTransaction", "Reportmenu", "mnuUtilities", "mnuhelp"}) EXPECT_FALSE(on(m)) << m;
    main->enableMenus();
    for (const char* m : {"mnuAdministration", "mnuTransaction", "Reportmenu", "mnuUtilities", "mnuhelp"}) EXPECT_TRUE(on(m)) << m;
    main->Disale();
    for (const char* m : {"mnuAdministration", "mnuTransaction", "Reportmenu", "mnuUtilities", "mnuhelp"}) EXPECT_FALSE(on(m)) << m;
    EXPECT_TRUE(on("File"));
    // An entry of a switched-off menu runs nothing, also through its key.
    main->runEntry(QStringLiteral("mnuCalculator"));
    EXPECT_EQ(Screens::find(QStringLiteral("frmCalculator")), nullptr);
}

TEST_F(MainWindowTest, EntryWaitsForItsScreenAndOpensOneInstance) {
    MDIForm1* main = MDIForm1::instance();
    main->enableMenus();
    QAction* outstanding = main->entry(QStringLiteral("mnuoutstadinh"));
    // The menus are on by now, so the entry is off only because no factory for frmOutstanding is
    // registered yet.
    EXPECT_FALSE(outstanding->isEnabled());
    main->runEntry(QStringLiteral("mnuoutstadinh"));
    EXPECT_TRUE(childNames().isEmpty());

    registerFake(QStringLiteral("frmOutstanding"));
    // Nothing refreshes the menu between the registration and this check, and the action is the
    // one fetched earlier: its state must follow the registration by itself.
    EXPECT_TRUE(outstanding->isEnabled());
    main->runEntry(QStringLiteral("mnuoutstadinh"));
    main->runEntry(QStringLiteral("mnuoutstadinh"));
    // The entry ran twice, and childNames lists every subwindow, so a second instance would show
    // as a repeated name.
    EXPECT_EQ(childNames(), QStringList{QStringLiteral("frmOutstanding")});

    // Screens of this area are there from the start; the Test master stays off.
    EXPECT_TRUE(main->entry(QStringLiteral("mnuCalculator"))->isEnabled());
    EXPECT_FALSE(main->entry(QStringLiteral("mnuTest"))->isEnabled());
    EXPECT_TRUE(main->entry(QStringLiteral("mnuCloseCompany"))->isEnabled());
    main->runEntry(QStringLiteral("mnuCalculator"));
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    // The names come in order of creation, hence the calculator second.
    EXPECT_EQ(childNames(), (QStringList{QStringLiteral("frmOutstanding"), QStringLiteral("frmCalculator")}));
    // "Visit Register" opens the visit register.
    registerFake(QStringLiteral("frmVisitRegister1"));
    main->runEntry(QStringLiteral("mnuVisitRegister"));
    // The newest window is last in creation order. The screen's name ends in 1, unlike the
    // entry's.
    EXPECT_EQ(childNames().last(), QStringLiteral("frmVisitRegister1"));
}

TEST_F(MainWindowTest, KindEntriesSwitchTheOpenScreen) {
    MDIForm1* main = MDIForm1::instance();
    main->enableMenus();
    registerFake(QStringLiteral("frmPayment"));
    registerFake(QStringLiteral("frmPaymentRegister"));
    struct Case {
        const char* entry;
        const char* screen;
        const char* caption;
        const char* header;
        const char* kind;
    };
    // The order matters: the first three cases meet the same frmPayment window, so "Payment" must
    // replace the "Journal" left by the case before, and "Contra" must replace "Payment" in turn.
    const Case cases[] = {
        {"mnuJournal", "frmPayment", "JOURNAL", "JOURNAL", "Journal"},
        {"mnuPayment", "frmPayment", "PAYMENT", "PAYMENT", "Payment"},
        {"mnuContra", "frmPayment", "CONTRA", "CONTRA", "Contra"},
        {"mnuAB(7)", "frmPaymentRegister", "JOURNAL REGISTER", "JOURNAL REGISTER", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        main->runEntry(QString::fromLatin1(c.entry));
        QWidget* w = Screens::find(QString::fromLatin1(c.screen));
        ASSERT_TRUE(w);
        EXPECT_EQ(w->windowTitle(), QLatin1String(c.caption));
        EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lblHeader"))->text(), QLatin1String(c.header));
        EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("txtTranType"))->text(), QLatin1String(c.kind));
    }
    // Four runs leave two windows, which proves that the later kinds reused the open frmPayment.
    EXPECT_EQ(childNames(), (QStringList{QStringLiteral("frmPayment"), QStringLiteral("frmPaymentRegister")}));
}

// Sends real key presses instead of calling runEntry, so the shortcut's own path is covered.
TEST_F(MainWindowTest, KeysRunEntriesOnlyWhileTheirMenuIsOn) {
    MDIForm1* main = MDIForm1::instance();
    main->show();
    main->activateWindow();
    QApplication::setActiveWindow(main);
    // Qt runs a window's shortcuts only while that window is active. Without this wait the first
    // check could pass merely because the key never arrived.
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    QTest::keyClick(main, Qt::Key_F11);
    EXPECT_EQ(Screens::find(QStringLiteral("frmCalculator")), nullptr);
    main->enableMenus();
    QTest::keyClick(main, Qt::Key_F11);
    // The same key on the same window now opens the screen, which shows that the earlier press
    // failed because of the menu's state alone.
    EXPECT_NE(Screens::find(QStringLiteral("frmCalculator")), nullptr);
}
