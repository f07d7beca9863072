#include "BooksFixture.h"
#include "DialogScript.h"
#include "ListCells.h"
#include "ListReads.h"
#include "PdfText.h"
#include "ScreenDriver.h"
#include "StagedRows.h"
#include "StalledWorkers.h"

#include "books/BalanceService.h"
#include "clinic/PatientSearch.h"
#include "common/Documents.h"
#include "common/Globals.h"
#include "common/Session.h"
#include "company/CompanyFiles.h"
#include "company/SchemaCatalogue.h"
#include "platform/Dates.h"
#include "printing/ReportEngine.h"
#include "printing/ReportViewer.h"
#include "printing/Staging.h"
#include "printing/frmPrint1.h"
#include "reports/frmAccountsGroupDetails.h"
#include "reports/FinalAccounts.h"
#include "reports/frmCapitalLedger.h"
#include "reports/frmCashBankBook.h"
#include "reports/frmContinueLedger.h"
#include "reports/DayBookScreens.h"
#include "reports/frmDayBook.h"
#include "reports/frmGroupInLedger.h"
#include "reports/frmGroupLedger.h"
#include "reports/frmLogBook.h"
#include "reports/frmLogBookPrints.h"
#include "reports/SimpleInterest.h"
#include "reports/frmSimpleInterest.h"
#include "reports/frmTrial.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <memory>

using namespace vantrel;

namespace {

class BookScreensTest : public BooksFixture {
protected:
    void SetUp() override {
        BooksFixture::SetUp();
        Documents::resetForTests();
        registerBookScreens();
    }
    void TearDown() override {
        Documents::resetForTests();
        BooksFixture::TearDown();
        RegisterDb.close();
        RegisterDb = Database();
    }
    // The register with its staging table, and a company row for the prints' header.
    void openRegister() {
        const QString path = home.file(QStringLiteral("Rirurizur12.mdb"));
        createDatabase(path, QStringLiteral("r"), DbKind::Register);
        RegisterDb = Database::open(path, QStringLiteral("r"));
        db().exec(QStringLiteral("DELETE FROM Company"));
        db().exec(QStringLiteral("INSERT INTO Company (CompanyName, city) VALUES ('Sunrise Clinic', 'Pune')"));
    }
    // The previous year's company file: 2024-25, account 600 opening 400 Cr. under an older name, a
    // 60 debit on 1 March in voucher 1 (tax 5) and a cash bill of 75 to it on 10 March in voucher 2;
    // both numbers are taken again by the open year's own vouchers. The roll-over carried account 600
    // (at 500 Cr., so last year's 340 Cr. closing is out of date).
    void writePreviousYear(const QString& folder) {
        db().exec(QStringLiteral("UPDATE Account SET LastYearID = AccountID, LastYearStamp = 6001 WHERE AccountID = 600"));
        ASSERT_TRUE(QDir().mkpath(folder));
        createDatabase(companyDatabaseFile(folder), commonDbPassword(), DbKind::Company);
        Database prev = openCompanyFolder(folder);
        prev.exec(QStringLiteral("INSERT INTO FinancialYear (StartDate, EndDate) VALUES ('2024-04-01', '2025-03-31')"));
        prev.exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, OpBal1, MadeStamp) VALUES (600, 'Old name', -400, 6001)"));
        prev.exec(QStringLiteral("INSERT INTO Ledger (VoucherID, EntryDate, TranType, AccountID, Amount, DC, Amount1)"
                                 " VALUES (1, '2025-03-01', 'Journal', 600, 60, 'D', 60)"));
        prev.exec(QStringLiteral("INSERT INTO Voucher (VoucherID, EntryDate, TransactionType, VatAmount) VALUES (1, '2025-03-01', 'Journal', 5)"));
        prev.exec(QStringLiteral("INSERT INTO Voucher (VoucherID, EntryDate, TransactionType, PartyID, PaymentTerms, PurchaseBillNo,"
                                 " TotalAmount) VALUES (2, '2025-03-10', 'Sale', 600, 'Cash', 'C-7', 75)"));
    }
    QStringList staged(const char* columns) {
        viewStagedRows(RegisterDb);
        Recordset rs = RegisterDb.query(QStringLiteral("SELECT %1 FROM Staged ORDER BY rowid").arg(QLatin1String(columns)));
        QStringList out;
        while (rs.next()) {
            QStringList cells;
            for (int i = 0; i < rs.columnCount(); ++i) cells << rs.value(i).toString();
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    // The account book of a company whose previous year's file is there (2024-25).
    frmLogBook* logBookWithAPreviousYear() {
        const QString folder = home.file(QStringLiteral("Previous"));
        writePreviousYear(folder);
        Session.PreviousYearFolder = folder;
        Session.FYStartYear = QStringLiteral("2025");
        return Screens::get<frmLogBook>(false);
    }
    template <class W = QWidget>
    W* child(QWidget* screen, const char* name) {
        W* w = screen->findChild<W*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString boxText(QWidget* screen, const char* name) { return child<QLineEdit>(screen, name)->text(); }
    // Types a date into the box and completes it with Enter.
    void typeDate(ScreenDriver& s, const QString& box, const QString& text) {
        ASSERT_TRUE(s.focus(box));
        static_cast<QLineEdit*>(s.control(box))->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), text);
        s.press(Qt::Key_Return);
    }
};

TEST_F(BookScreensTest, LogBookLoadsTheTypedAccountAndOpensAVoucherOnEnter) {
    std::vector<std::pair<QString, qint64>> opened;
    Documents::registerOpener(QStringLiteral("Journal"), [&](qint64 id) { opened.emplace_back(QStringLiteral("Journal"), id); });
    auto* w = Screens::get<frmLogBook>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    auto* account = child<QComboBox>(w, "cboAccountName");
    ASSERT_TRUE(s.focus(QStringLiteral("cboAccountName")));
    account->lineEdit()->selectAll();
    QTest::keyClicks(account->lineEdit(), QStringLiteral("renam"));
    EXPECT_EQ(account->lineEdit()->text(), QStringLiteral("renam")) << "a typed name is not completed";
    account->lineEdit()->selectAll();
    QTest::keyClicks(account->lineEdit(), QStringLiteral("RENAMED & co"));
    QTest::keyClick(account->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(s.waitForFocus(QStringLiteral("txtFromDate")));
    // A text that is no date says so and leaves the picker as it was; letters never reach the box;
    // the typed day and month take the year of the financial year that holds them.
    DialogScript boxes;
    const QDate before = child<QDateEdit>(w, "dtpFromDate")->date();
    typeDate(s, QStringLiteral("txtFromDate"), QStringLiteral("45-45"));
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Date not valid!!!"));
    EXPECT_EQ(child<QDateEdit>(w, "dtpFromDate")->date(), before);
    EXPECT_EQ(s.focused(), QStringLiteral("txtFromDate"));
    struct Typed {
        const char* keys;
        QDate date;
    };
    for (const Typed& t : {Typed{"15.6", QDate(2025, 6, 15)}, Typed{"15/2", QDate(2026, 2, 15)}, Typed{"15-06-2030", QDate(2025, 6, 15)},
                           Typed{"1a5b.c6", QDate(2025, 6, 15)}}) {
        typeDate(s, QStringLiteral("txtFromDate"), QLatin1String(t.keys));
        EXPECT_EQ(child<QDateEdit>(w, "dtpFromDate")->date(), t.date) << t.keys;
        EXPECT_EQ(boxText(w, "txtFromDate"), typedDate(t.date)) << t.keys;
        ASSERT_TRUE(s.waitForFocus(QStringLiteral("txtToDate"))) << t.keys;
    }
    EXPECT_EQ(boxes.shown.size(), 1);
    typeDate(s, QStringLiteral("txtFromDate"), QStringLiteral("01-05-2025"));
    ASSERT_TRUE(s.waitForFocus(QStringLiteral("txtToDate")));
    typeDate(s, QStringLiteral("txtToDate"), QStringLiteral("31-05-2025"));
    EXPECT_EQ(child<QDateEdit>(w, "dtpFromDate")->date(), QDate(2025, 5, 1));
    EXPECT_EQ(child<QDateEdit>(w, "dtpToDate")->date(), QDate(2025, 5, 31));
    child<QAbstractButton>(w, "cmdOK")->click();

    auto* lv1 = child<QTreeView>(w, "lv1");
    ASSERT_TRUE(QTest::qWaitFor([&] { return listRows(lv1) == 3; }));
    EXPECT_EQ(boxText(w, "txtOpBal"), QStringLiteral("200.00 Cr."));
    EXPECT_EQ(boxText(w, "txtTotalDr"), QStringLiteral("200.00"));
    EXPECT_EQ(boxText(w, "txtTotalCr"), QStringLiteral("150.00"));
    EXPECT_EQ(boxText(w, "txtBalance"), QStringLiteral("150.00 Cr."));
    EXPECT_EQ(listCell(lv1, 0, 7), QStringLiteral("0.00 Cr."));
    EXPECT_EQ(listCell(lv1, 1, 6), QStringLiteral("100.00"));

    lv1->setFocus();
    setListRow(lv1, 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return lv1->hasFocus(); }));
    QTest::keyClick(lv1, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.empty(); }));
    EXPECT_EQ(opened.front().second, 5);

    const QString shots = qEnvironmentVariable("VANTREL_SHOTS", home.path());
    EXPECT_TRUE(w->grab().save(shots + QStringLiteral("/frmLogBook.png")));
}

// Enter or a double-click on the account book's ledger and on the day book with no row to open (an
// empty list, or none chosen) says so under an empty title and opens nothing; on a row it opens it.
TEST_F(BookScreensTest, ListsWithNoRowToOpenSaySoAndOpenNothing) {
    registerDayBookScreens();
    std::vector<qint64> opened;
    for (const char* kind : {"Journal", "Receipt", "Payment"})
        Documents::registerOpener(QLatin1String(kind), [&](qint64 id) { opened.push_back(id); });
    struct Case {
        const char* screen;
        std::function<QWidget*()> open;
        const char* list;
    } cases[] = {{"account book", [] { return static_cast<QWidget*>(Screens::get<frmLogBook>(false)); }, "lv1"},
                 {"day book", [] { return static_cast<QWidget*>(Screens::get<frmDayBook>(false)); }, "Lv1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        DialogScript boxes;
        QWidget* w = c.open();
        ScreenDriver s(w);
        ASSERT_TRUE(s.active());
        auto* list = child<QTreeView>(w, c.list);
        ASSERT_EQ(listRows(list), 0);
        if (QLatin1String(c.list) == QLatin1String("lv1")) {
            // The account book's picture buttons; its date boxes lie over their pickers, whose buttons show.
            for (const char* button : {"cmdclose", "cmdSearch"}) EXPECT_EQ(child<QAbstractButton>(w, button)->text(), QString()) << button;
            for (const char* picker : {"dtpFromDate", "dtpToDate"}) {
                EXPECT_FALSE(child<QWidget>(w, picker)->isVisible()) << picker;
                EXPECT_TRUE(child<QWidget>(w, (std::string(picker) + "Button").c_str())->isVisible()) << picker;
            }
        }
        const auto expectNoRow = [&](const char* how) {
            SCOPED_TRACE(how);
            ASSERT_EQ(boxes.shown.size(), 1);
            EXPECT_EQ(boxes.lastText().trimmed(), QStringLiteral("There is no row to open"));
            EXPECT_EQ(boxes.shown.last().title, QString());
            EXPECT_EQ(boxes.shown.last().icon, QMessageBox::Information);
            EXPECT_TRUE(opened.empty());
            boxes.shown.clear();
        };
        list->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->hasFocus(); }));
        QTest::keyClick(list, Qt::Key_Return);
        expectNoRow("Enter on the empty list");
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
        expectNoRow("double-click on the empty list");

        // Rows listed, none chosen.
        if (QLatin1String(c.list) == QLatin1String("lv1")) child<QComboBox>(w, "cboAccountName")->setCurrentText(QStringLiteral("Renamed & Co"));
        child<QAbstractButton>(w, "cmdOK")->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return listRows(list) > 0; }));
        boxes.shown.clear();
        setListRow(list, -1);
        QTest::keyClick(list, Qt::Key_Return);
        expectNoRow("Enter with no row chosen");

        // A double-click on a row opens that row's voucher.
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, listRowRect(list, listRows(list) - 1).center());
        EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(opened.size(), 1u);
        opened.clear();
        Screens::close(w);
    }
}

TEST_F(BookScreensTest, EveryAmountBoxOfTheAccountBookStandsRight) {
    auto* w = Screens::get<frmLogBook>(false);
    QStringList left;
    for (const char* name : {"txtOpBal", "txtTotalDr", "txtTotalCr", "txtBalance", "txtOpBalTL", "txtTotalDrTL", "txtOpBal3", "txtTotalDr3",
                             "txtTotalDr2", "txtTotalCr2", "txtBalance2", "txtTotalDr15", "txtTotalCr15", "txtBalance15", "txtTotalDrInt",
                             "txtTotalCrInt", "txtIntDr", "txtIntCr", "txtNetInterest"}) {
        auto* box = child<QLineEdit>(w, name);
        if (box && !(box->alignment() & Qt::AlignRight)) left << QLatin1String(name);
    }
    EXPECT_EQ(left, QStringList());
}

TEST_F(BookScreensTest, LogBookNamesAnUnknownAccountAndKeepsItsList) {
    DialogScript boxes;
    auto* w = Screens::get<frmLogBook>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    child<QComboBox>(w, "cboAccountName")->setCurrentText(QStringLiteral("Ram's 100% *Store"));  // the old name
    child<QAbstractButton>(w, "cmdOK")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.shown.isEmpty(); }));
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("Ram's 100% *Store"))) << boxes.lastText().toStdString();
    EXPECT_EQ(listRows(child<QTreeView>(w, "lv1")), 0);
}

// A T-ledger load for a name that is no account shows the error box and leaves the rows of the load
// before with their own figures.
TEST_F(BookScreensTest, TLedgerLoadOfAnUnknownAccountLeavesTheLoadBefore) {
    DialogScript boxes;
    auto* w = Screens::get<frmLogBook>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    child<QAbstractButton>(w, "cmdTLedger")->click();
    child<QDateEdit>(w, "dtpFromDate")->setDate(QDate(2025, 4, 1));
    child<QDateEdit>(w, "dtpToDate")->setDate(QDate(2025, 5, 31));
    child<QComboBox>(w, "cboAccountName")->setCurrentText(QStringLiteral("Renamed & Co"));
    child<QAbstractButton>(w, "cmdOK")->click();
    auto* tLedger = child<QTreeView>(w, "lvTLedger");
    ASSERT_EQ(listRows(tLedger), 3);
    const QString closing = boxText(w, "txtBalanceTL");
    ASSERT_NE(closing, QStringLiteral("0"));
    child<QComboBox>(w, "cboAccountName")->setCurrentText(QStringLiteral("No Such Party"));
    child<QAbstractButton>(w, "cmdOK")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.shown.isEmpty(); }));
    EXPECT_EQ(boxText(w, "txtBalanceTL"), closing);
    EXPECT_EQ(listRows(tLedger), 3);
    EXPECT_EQ(boxText(w, "txtOpBalTL"), QStringLiteral("500.00 Cr."));
}

// The last-year box: a missing previous year shows the error box and keeps the open year's dates;
// with the file there, the pickers reach back to its first day and the ledger reads that part from it;
// unticked, the window is back on the open year.
TEST_F(BookScreensTest, LastYearBoxReachesBackIntoThePreviousYearsFile) {
    const QString folder = home.file(QStringLiteral("Previous"));
    Session.PreviousYearFolder = folder;
    Session.FYStartYear = QStringLiteral("2025");
    DialogScript boxes;
    auto* w = Screens::get<frmLogBook>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    auto* box = child<QCheckBox>(w, "chkLastYear");
    auto* from = child<QDateEdit>(w, "dtpFromDate");
    auto* to = child<QDateEdit>(w, "dtpToDate");
    EXPECT_TRUE(box->isVisible());
    box->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.shown.isEmpty(); }));
    EXPECT_EQ(from->minimumDate(), QDate(2025, 4, 1));
    EXPECT_EQ(Session.FYStartYear, QStringLiteral("2025"));
    box->click();  // untick

    writePreviousYear(folder);
    box->click();
    EXPECT_EQ(from->minimumDate(), QDate(2024, 4, 1));
    EXPECT_EQ(to->minimumDate(), QDate(2024, 4, 1));
    EXPECT_EQ(w->startYear(), QStringLiteral("2024"));
    EXPECT_EQ(Session.FYStartYear, QStringLiteral("2025"));  // the program's own year stays
    // Typed dates now start in the previous year; the To box keeps a typed year.
    for (const auto& [box, date] : {std::pair{"txtFromDate", QDate(2024, 6, 15)}, std::pair{"txtToDate", QDate(2025, 6, 15)}}) {
        typeDate(s, QLatin1String(box), QStringLiteral("15-06-2025"));
        EXPECT_EQ((QLatin1String(box) == QLatin1String("txtFromDate") ? from : to)->date(), date) << box;
    }
    child<QComboBox>(w, "cboAccountName")->setCurrentText(QStringLiteral("Renamed & Co"));
    from->setDate(QDate(2025, 2, 1));
    to->setDate(QDate(2025, 5, 31));
    child<QAbstractButton>(w, "cmdOK")->click();
    auto* lv1 = child<QTreeView>(w, "lv1");
    // 1 March from the previous file, the step to the open year's opening, then its four main-book lines.
    ASSERT_TRUE(QTest::qWaitFor([&] { return listRows(lv1) == 6; }));
    EXPECT_EQ(boxText(w, "txtOpBal"), QStringLiteral("400.00 Cr."));
    EXPECT_EQ(listCell(lv1, 0, 5), QStringLiteral("60.00"));
    EXPECT_EQ(listCell(lv1, 1, 3), QStringLiteral("Opening Balance"));
    EXPECT_EQ(listCell(lv1, 1, 4), QStringLiteral("Openings out of date: last year closed at 340.00 Cr."));
    EXPECT_EQ(listCell(lv1, 1, 7), QStringLiteral("500.00 Cr."));
    EXPECT_EQ(boxText(w, "txtBalance"), QStringLiteral("150.00 Cr."));
    EXPECT_TRUE(w->grab().save(qEnvironmentVariable("VANTREL_SHOTS", home.path()) + QStringLiteral("/frmLogBook-lastyear.png")));
    // Last year's voucher 1 is no document of this file, whose own voucher 1 is the 20 April line.
    std::vector<qint64> opened;
    Documents::registerOpener(QStringLiteral("Journal"), [&](qint64 id) { opened.push_back(id); });
    for (int row : {0, 1, 2}) {
        lv1->setFocus();
        setListRow(lv1, row);
        ASSERT_TRUE(QTest::qWaitFor([&] { return lv1->hasFocus(); }));
        QTest::keyClick(lv1, Qt::Key_Return);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.empty(); }));
    EXPECT_EQ(opened, std::vector<qint64>{1});

    box->click();  // untick: the open year's bounds, the years from the pickers as they now stand
    EXPECT_EQ(from->minimumDate(), QDate(2025, 4, 1));
    EXPECT_EQ(w->startYear(), QStringLiteral("2025"));
    EXPECT_EQ(Session.FYStartYear, QStringLiteral("2025"));
}

// The ledger's and the statement's last-year boxes reach back into the previous year's file for
// their own view (the ledger in the main book, the statement in both); the statement's moves only the
// From picker. Without the box the pickers stop at 1 April 2025, so the openings and rows below
// cannot appear.
TEST_F(BookScreensTest, TheLedgerAndStatementLastYearBoxesReadThePreviousYearForTheirView) {
    auto* w = logBookWithAPreviousYear();
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    child<QComboBox>(w, "cboAccountName")->setCurrentText(QStringLiteral("Renamed & Co"));
    auto* from = child<QDateEdit>(w, "dtpFromDate");
    auto* to = child<QDateEdit>(w, "dtpToDate");
    struct Case {
        const char* view;
        const char* box;
        const char* list;
        QDate toPickerFloor;
        int rows;
        int firstLastYearRow;  // the 1 March line
        std::vector<std::pair<const char*, const char*>> boxes;
    };
    const Case cases[] = {
        {"cmdLedger", "chkLastYear", "lv1", QDate(2024, 4, 1), 6, 0, {{"txtOpBal", "400.00 Cr."}, {"txtBalance", "150.00 Cr."}}},
        // The opening, 1 March, the 10 March cash bill (its voucher number is a posting's this year),
        // the step to the open year's opening, five lines.
        {"cmdStatement", "chkLastYear2", "lv2", QDate(2025, 4, 1), 9, 1, {{"txtBalance2", "850.00 Dr."}, {"txtTotalCash", "75.00"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        child<QAbstractButton>(w, c.view)->click();
        auto* box = child<QCheckBox>(w, c.box);
        ASSERT_TRUE(box->isVisible());
        box->click();
        EXPECT_EQ(from->minimumDate(), QDate(2024, 4, 1));
        EXPECT_EQ(to->minimumDate(), c.toPickerFloor);
        EXPECT_EQ(w->startYear(), QStringLiteral("2024"));
        from->setDate(QDate(2025, 2, 1));
        to->setDate(QDate(2025, 5, 31));
        child<QAbstractButton>(w, "cmdOK")->click();
        auto* lv = child<QTreeView>(w, c.list);
        ASSERT_TRUE(QTest::qWaitFor([&] { return listRows(lv) == c.rows; })) << listRows(lv);
        const int dateColumn = QLatin1String(c.list) == QLatin1String("lv2") ? 1 : 0;
        EXPECT_EQ(listCell(lv, c.firstLastYearRow, dateColumn), QStringLiteral("01-03-2025"));
        for (const auto& [name, text] : c.boxes) EXPECT_EQ(boxText(w, name), QLatin1String(text)) << name;
        if (QLatin1String(c.list) == QLatin1String("lv2")) {
            // The detail and the cash bill are the previous file's, not those of this year's vouchers 1 and 2.
            EXPECT_EQ(listCell(lv, 1, 10), QStringLiteral("(+) Tax = 5"));
            EXPECT_EQ(listCell(lv, 2, 3), QStringLiteral("Cash  [Bill No.: C-7]"));
            EXPECT_TRUE(listCell(lv, 3, 3).startsWith(QStringLiteral("Opening Balance [Openings out of date")));
            EXPECT_EQ(listCell(lv, 4, 10), QStringLiteral("(+) Tax = 0"));
            EXPECT_TRUE(w->grab().save(qEnvironmentVariable("VANTREL_SHOTS", home.path()) + QStringLiteral("/frmLogBook-statement-lastyear.png")));
        }
        box->click();  // untick: back on the open year
        EXPECT_EQ(from->minimumDate(), QDate(2025, 4, 1));
        EXPECT_EQ(w->startYear(), QStringLiteral("2025"));
    }
    EXPECT_EQ(Session.FYStartYear, QStringLiteral("2025"));
}

// The T-ledger's last-year box shows with the others but does nothing; the interest frame's stays
// hidden. Neither view reads the previous year's file, also while the ledger's box lets the dates
// reach back into that year: what the open file holds is all they show.
TEST_F(BookScreensTest, TheTLedgerAndInterestLastYearBoxesDoNothing) {
    auto* w = logBookWithAPreviousYear();
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    child<QComboBox>(w, "cboAccountName")->setCurrentText(QStringLiteral("Renamed & Co"));
    auto* from = child<QDateEdit>(w, "dtpFromDate");
    auto* to = child<QDateEdit>(w, "dtpToDate");
    child<QAbstractButton>(w, "cmdInterest")->click();
    EXPECT_FALSE(child<QCheckBox>(w, "chkLastYearInterest")->isVisible());
    child<QAbstractButton>(w, "cmdTLedger")->click();
    auto* box = child<QCheckBox>(w, "chkLastYear3");
    ASSERT_TRUE(box->isVisible());
    box->click();
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(from->minimumDate(), QDate(2025, 4, 1));
    EXPECT_EQ(to->minimumDate(), QDate(2025, 4, 1));
    EXPECT_EQ(w->startYear(), QStringLiteral("2025"));

    child<QCheckBox>(w, "chkLastYear")->click();
    ASSERT_EQ(from->minimumDate(), QDate(2024, 4, 1));
    from->setDate(QDate(2025, 2, 1));
    to->setDate(QDate(2025, 5, 31));
    // The open file's lines from 20 April on: three debits beside two credits, from its 500 Cr. opening.
    child<QAbstractButton>(w, "cmdOK")->click();
    auto* tLedger = child<QTreeView>(w, "lvTLedger");
    ASSERT_TRUE(QTest::qWaitFor([&] { return listRows(tLedger) == 3; })) << listRows(tLedger);
    EXPECT_EQ(listCell(tLedger, 0, 0), QStringLiteral("20-04-2025"));
    EXPECT_EQ(boxText(w, "txtOpBalTL"), QStringLiteral("500.00 Cr."));
    EXPECT_EQ(boxText(w, "txtBalanceTL"), QStringLiteral("850.00 Dr."));
    child<QAbstractButton>(w, "cmdInterest")->click();
    child<QAbstractButton>(w, "cmdOK")->click();
    auto* interest = child<QTreeWidget>(w, "lvInterest");
    ASSERT_TRUE(QTest::qWaitFor([&] { return interest->topLevelItemCount() == 6; })) << interest->topLevelItemCount();
    EXPECT_EQ(interest->topLevelItem(0)->text(5), QStringLiteral("500.00"));  // the opening, on the credit side
    EXPECT_EQ(interest->topLevelItem(1)->text(0), QStringLiteral("20-04-2025"));
}

// The interest prints stage their numbers as plain number texts, as a text column takes a number:
// an amount of 1000.00 as 1000, a rate of 12 as 12, so the page reads "12% p.a.".
TEST_F(BookScreensTest, InterestPrintsStageTheirNumbersAsPlainTexts) {
    openRegister();
    const LedgerPeriod both{QDate(2025, 5, 1), QDate(2025, 5, 31), Book::Both};
    const InterestTerms terms = interestTermsFromText(QStringLiteral("12"), QStringLiteral("6.5"), QStringLiteral("365"), {}, {}, false);
    const AccountLedger l = accountLedger(db(), 600, both);
    const SimpleInterestCalc calc = simpleInterestCalc(db(), 600, both.from, both.to, terms, false, true);
    const std::pair<const char*, std::vector<QVariantMap>> prints[] = {
        {"account book", interestPrintRows({}, l, interestSheet(l, both.from, both.to, terms), terms, both)},
        {"simple interest window", simpleInterestPrintRows({}, calc, interestTotals(calc.sheet, std::vector<bool>(calc.sheet.lines.size(), true)))},
    };
    for (const auto& [what, rows] : prints) {
        SCOPED_TRACE(what);
        stagePrintingRows(RegisterDb, rows);
        EXPECT_EQ(staged("DISTINCT T18, T19"), QStringList{QStringLiteral("12|6.5")});
        // Each a number's plain text: no trailing zero after the point, no point without a decimal.
        static const QRegularExpression plain(QStringLiteral("^-?[0-9]+(\\.[0-9]*[1-9])?$"));
        for (const QString& r : staged("T4, T5, T11, T12, T13, T14, T15"))
            for (const QString& n : r.split(QLatin1Char('|'))) EXPECT_TRUE(plain.match(n).hasMatch()) << n.toStdString();
        if (QLatin1String(what) == QLatin1String("account book")) {
            // The 200 Cr. opening, then 200 Dr., 100 Cr., 1000 Dr. (the second book's) and 50 Cr.
            EXPECT_EQ(staged("T4, T5"), (QStringList{QStringLiteral("0|200"), QStringLiteral("200|0"), QStringLiteral("0|100"),
                                                     QStringLiteral("1000|0"), QStringLiteral("0|50")}));
            EXPECT_EQ(staged("DISTINCT T11, T12"), QStringList{QStringLiteral("1200|350")});
        }
        Report r = Report::open(QStringLiteral(VANTREL_SOURCE_DIR "/resources/Reports/SimpleInterest.rpt"));
        r.readStagedRows(RegisterDb);
        const QString pdf = home.file(QStringLiteral("interest.pdf"));
        r.exportPdf(pdf);
        const QString text = pdfText(pdf);
        EXPECT_TRUE(text.simplified().contains(QStringLiteral("Dr. 12% p.a. Cr. 6.5% p.a."))) << text.toStdString();
    }
}

// The statement and bill-wise views by their buttons; a button without a view of its own leaves the
// frame and the lists as they were.
TEST_F(BookScreensTest, StatementAndBillWiseViewsByControlNames) {
    db().exec(QStringLiteral("INSERT INTO Ref (RefID, RefNo, VoucherID, TransactionType, EntryDate, DueDate, AccountID, Method, RefAmount,"
                             " DC, OT1) VALUES (1, 'B1', 2, 'Sale', '2025-05-01', '2025-05-21', 600, 'New Ref', 1000, 'D', 'INV-1')"));
    auto* w = Screens::get<frmLogBook>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    child<QComboBox>(w, "cboAccountName")->setCurrentText(QStringLiteral("Renamed & Co"));
    child<QDateEdit>(w, "dtpFromDate")->setDate(QDate(2025, 5, 1));
    child<QDateEdit>(w, "dtpToDate")->setDate(QDate(2025, 5, 31));
    auto shown = [&](const char* frame) { return child<QWidget>(w, frame)->isVisible(); };
    child<QAbstractButton>(w, "cmdStatement")->click();
    EXPECT_TRUE(shown("fraStatement"));
    child<QAbstractButton>(w, "cmdOK")->click();
    auto* lv2 = child<QTreeView>(w, "lv2");
    ASSERT_TRUE(QTest::qWaitFor([&] { return listRows(lv2) == 5; }));  // the opening and both books' lines
    EXPECT_EQ(listCell(lv2, 0, 3), QStringLiteral("Opening Balance"));
    EXPECT_EQ(listCell(lv2, 3, 7), QStringLiteral("1000.00"));
    EXPECT_EQ(boxText(w, "txtTotalDr2"), QStringLiteral("1200.00"));
    EXPECT_EQ(boxText(w, "txtTotalCr2"), QStringLiteral("350.00"));
    EXPECT_EQ(boxText(w, "txtBalance2"), QStringLiteral("850.00 Dr."));
    const QString shots = qEnvironmentVariable("VANTREL_SHOTS", home.path());
    EXPECT_TRUE(w->grab().save(shots + QStringLiteral("/frmLogBook-statement.png")));

    child<QAbstractButton>(w, "cmdDailyBalance")->click();
    child<QComboBox>(w, "cboAccountName")->setCurrentText(QStringLiteral("Other"));
    child<QAbstractButton>(w, "cmdOK")->click();
    EXPECT_TRUE(shown("fraStatement"));
    EXPECT_EQ(listCell(lv2, 0, 3), QStringLiteral("Opening Balance"));
    EXPECT_EQ(boxText(w, "txtBalance2"), QStringLiteral("850.00 Dr."));

    child<QComboBox>(w, "cboAccountName")->setCurrentText(QStringLiteral("Renamed & Co"));
    child<QAbstractButton>(w, "cmdBillWiseLog")->click();
    EXPECT_TRUE(shown("fraBillWiseLog"));
    EXPECT_FALSE(shown("fraStatement"));
    EXPECT_FALSE(shown("fraBillWiseWithInterest"));
    child<QAbstractButton>(w, "cmdOK")->click();
    auto* lv15 = child<QTreeWidget>(w, "lv15");
    ASSERT_TRUE(QTest::qWaitFor([&] { return lv15->topLevelItemCount() == 1; }));
    EXPECT_EQ(lv15->topLevelItem(0)->text(3), QStringLiteral("INV-1"));
    EXPECT_EQ(lv15->topLevelItem(0)->text(8), QStringLiteral("1000.00"));
    EXPECT_EQ(lv15->topLevelItem(0)->text(10), QStringLiteral("10"));
    EXPECT_EQ(listRows(lv2), 5);  // the statement keeps its rows behind
}

// Two bank accounts under one heading: one with an opening balance, one with two credits a month apart.
void addTwoBanks(Database& db) {
    db.exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, AccountsGroupID, AccountsGroupName, OpBal, DC, OpBal1) VALUES"
                           " (610, 'Zeta Bank', 12, 'Bank Accounts', 100, 'D', 100), (611, 'Alpha Bank', 12, 'Bank Accounts', 0, 'D', 0)"));
    db.exec(QStringLiteral("INSERT INTO Ledger (VoucherID, EntryDate, TranType, AccountID, Amount, DC, Amount1, ON5) VALUES"
                           " (900, '2025-05-01', 'Journal', 611, 30, 'C', -30, 0), (901, '2025-06-01', 'Journal', 611, 1000, 'C', -1000, 0)"));
}

// The older group list opens by name, lists the group of its heading and totals it.
TEST_F(BookScreensTest, GroupInLedgerListsTheHeadingsGroupFromTheBooks) {
    addTwoBanks(db());
    auto* w = qobject_cast<frmGroupInLedger*>(Screens::show(QStringLiteral("frmGroupInLedger")));
    ASSERT_NE(w, nullptr);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    auto* lv = child<QTreeWidget>(w, "Lvw1");
    EXPECT_EQ(boxText(w, "txttotalcr"), QStringLiteral("1030.00"));  // opened at the year's end
    child<QDateEdit>(w, "dtp2")->setDate(QDate(2025, 5, 31));
    child<QAbstractButton>(w, "cmdok")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxText(w, "txttotalcr") == QStringLiteral("30.00"); }));
    ASSERT_EQ(lv->topLevelItemCount(), 2);
    EXPECT_EQ(lv->topLevelItem(0)->text(1), QStringLiteral("Alpha Bank"));
    EXPECT_EQ(lv->topLevelItem(0)->text(3), QStringLiteral("30.00"));
    EXPECT_EQ(lv->topLevelItem(1)->text(2), QStringLiteral("100.00"));
    EXPECT_EQ(boxText(w, "txttotdr"), QStringLiteral("100.00"));
    EXPECT_EQ(boxText(w, "txtbalance"), QStringLiteral("70.00 Dr."));
}

// Print stages the list as last loaded, with its heading and date (not a date picked since), and
// previews it through the group list layout.
TEST_F(BookScreensTest, GroupInLedgerPrintsItsLastLoad) {
    openRegister();
    addTwoBanks(db());
    auto* w = qobject_cast<frmGroupInLedger*>(Screens::show(QStringLiteral("frmGroupInLedger")));
    ASSERT_NE(w, nullptr);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    child<QDateEdit>(w, "dtp2")->setDate(QDate(2025, 5, 31));
    child<QAbstractButton>(w, "cmdok")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxText(w, "txttotalcr") == QStringLiteral("30.00"); }));
    child<QDateEdit>(w, "dtp2")->setDate(QDate(2025, 6, 30));  // not loaded: not the print's
    child<QAbstractButton>(w, "cmdprint")->click();
    EXPECT_EQ(staged("T1, printf('%.2f', N2), printf('%.2f', N3), CAST(N1 AS INTEGER), T17, C1"),
              (QStringList{"Alpha Bank|0.00|30.00|1|BANK ACCOUNTS AS ON Date : 31-05-2025|Sunrise Clinic",
                           "Zeta Bank|100.00|0.00|2|BANK ACCOUNTS AS ON Date : 31-05-2025|Sunrise Clinic"}));
    frmPrint1* preview = Screens::find<frmPrint1>();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->lblRPTFileName->text().endsWith(QStringLiteral("Trial Balance.rpt"))) << preview->lblRPTFileName->text().toStdString();
    const QString pdf = home.file(QStringLiteral("group.pdf"));
    preview->CRViewer1->report().exportPdf(pdf);
    const QString text = pdfText(pdf);
    for (const char* e : {"Sunrise Clinic", "BANK ACCOUNTS AS ON Date : 31-05-2025", "Alpha Bank", "Zeta Bank", "100.00"})
        EXPECT_TRUE(text.contains(QLatin1String(e))) << e << "\n" << text.toStdString();
}

TEST_F(BookScreensTest, LogBookPatientSearchPutsThePickedAdmittedPatientsAccountNameInTheBox) {
    db().exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, PrintName, AccountsGroupID, RegdNo, BedName, mobile, Status)"
                             " VALUES (801, '12 - Ravi Kumar', 'Ravi Kumar', 56, 12, 'B-1', '9000', 'Close'),"
                             " (802, '13 - Rani', 'Rani', 56, 13, NULL, '9100', 'Active'), (803, 'Ravi Traders', 'Ravi', 16, 0, 'B-1', '9', NULL)"));
    DialogScript boxes;
    auto* w = Screens::get<frmLogBook>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    auto* panel = child<PatientSearchPanel>(w, "fraSearch");
    EXPECT_FALSE(panel->isVisible());
    ASSERT_TRUE(s.focus(QStringLiteral("cboAccountName")));
    s.press(Qt::Key_F3);
    ASSERT_TRUE(s.waitForFocus(QStringLiteral("txtSearch")));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("RA"));
    ASSERT_EQ(panel->list()->topLevelItemCount(), 2);  // closed or not, by name; the party of group 16 never
    EXPECT_EQ(panel->list()->topLevelItem(0)->text(1), QStringLiteral("Rani"));
    EXPECT_EQ(panel->list()->topLevelItem(0)->text(5), QString());  // no bed: an empty cell
    for (int i = 0; i < 3; ++i) s.press(Qt::Key_Return);
    ASSERT_TRUE(s.waitForFocus(QStringLiteral("txtSearch3")));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("90"));
    ASSERT_EQ(panel->list()->topLevelItemCount(), 1);
    EXPECT_EQ(panel->list()->topLevelItem(0)->text(2), QStringLiteral("12"));
    s.press(Qt::Key_Return);
    ASSERT_TRUE(s.waitForFocus(QStringLiteral("txtSearch")));
    s.press(Qt::Key_Down);
    ASSERT_TRUE(s.waitForFocus(QStringLiteral("LvSearch")));
    s.press(Qt::Key_Return);
    ASSERT_TRUE(s.waitForFocus(QStringLiteral("cboAccountName")));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(child<QComboBox>(w, "cboAccountName")->currentText(), QStringLiteral("12 - Ravi Kumar"));
    EXPECT_TRUE(listRows(child<QTreeView>(w, "lv1")) == 0);  // picking loads no view

    // Escape hides a shown panel and closes the window only when it is hidden; the button toggles it.
    child<QAbstractButton>(w, "cmdSearch")->click();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->box(3)->text(), QStringLiteral("90"));
    s.press(Qt::Key_Escape);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(boxes.shown.isEmpty());
}

// Enter walks the interest terms to OK; Esc in a list closes each book window.
TEST_F(BookScreensTest, InterestTermsEnterOrderAndEscapeClosesTheBookWindows) {
    auto* w = Screens::get<frmLogBook>(false);
    {
        ScreenDriver s(w);
        ASSERT_TRUE(s.active());
        child<QAbstractButton>(w, "cmdInterest")->click();
        const std::pair<const char*, const char*> order[] = {{"txtInterestRate", "txtInterestRate1"}, {"txtInterestRate1", "cboYearDays"},
                                                             {"cboYearDays", "txtGraceDays"},         {"txtGraceDays", "txtGraceDays1"},
                                                             {"txtGraceDays1", "cmdOK"}};
        for (const auto& [from, to] : order) {
            SCOPED_TRACE(from);
            ASSERT_TRUE(s.focus(QString::fromLatin1(from)));
            s.press(Qt::Key_Return);
            EXPECT_TRUE(s.waitForFocus(QString::fromLatin1(to))) << s.focused().toStdString();
        }
    }
    for (QWidget* book : std::initializer_list<QWidget*>{w, new frmGroupLedger, new frmCapitalLedger, new frmGroupInLedger,
                                                         new frmAccountsGroupDetails}) {
        SCOPED_TRACE(book->objectName().toStdString());
        ScreenDriver s(book);
        ASSERT_TRUE(s.active());
        auto* list = book->findChild<QTreeView*>();
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(s.focus(list->objectName()));
        s.press(Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([book] { return !book->isVisible(); })) << "Escape leaves the window open";
        if (book != w) delete book;
    }
}

TEST_F(BookScreensTest, InterestViewShowsTheNetWithItsSide) {
    auto* w = Screens::get<frmLogBook>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    child<QComboBox>(w, "cboAccountName")->setCurrentText(QStringLiteral("Renamed & Co"));
    child<QDateEdit>(w, "dtpFromDate")->setDate(QDate(2025, 5, 1));
    child<QDateEdit>(w, "dtpToDate")->setDate(QDate(2025, 5, 31));
    child<QAbstractButton>(w, "cmdInterest")->click();
    child<QLineEdit>(w, "txtInterestRate")->setText(QStringLiteral("12%"));
    child<QLineEdit>(w, "txtInterestRate1")->setText(QStringLiteral("abc"));
    child<QAbstractButton>(w, "cmdOK")->click();
    auto* lv = child<QTreeWidget>(w, "lvInterest");
    // Opening, and every row of both books in the period.
    ASSERT_TRUE(QTest::qWaitFor([&] { return lv->topLevelItemCount() == 5; }));
    EXPECT_EQ(lv->topLevelItem(0)->text(3), QStringLiteral("Opening Balance"));
    EXPECT_EQ(lv->topLevelItem(0)->text(6), QStringLiteral("30"));
    // Debits: 200 for 30 days, 1000 for 16 days at 12% per 30 days: 24.00 + 64.00.
    EXPECT_EQ(boxText(w, "txtIntDr"), QStringLiteral("88.00"));
    EXPECT_EQ(boxText(w, "txtIntCr"), QStringLiteral("0.00"));
    EXPECT_EQ(boxText(w, "txtNetInterest"), QStringLiteral("88.00 Dr."));
}

TEST_F(BookScreensTest, GroupDetailsListsTheGroupsOwnAccountsAndOpensALedgerNamingWhatItShows) {
    const qint64 sub = db().nextNumber(QStringLiteral("AccountsGroup"), QStringLiteral("AccountsGroupID"));
    db().exec(QStringLiteral("INSERT INTO AccountsGroup (AccountsGroupID, AccountsGroupName, UnderGroupID) VALUES (?, 'Sub', 16)"), {sub});
    account(700, QStringLiteral("Deep"), sub, 10, QStringLiteral("D"), 10, 0);
    auto* w = Screens::get<frmAccountsGroupDetails>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    w->setGroup(16, QStringLiteral("Sundry Debtors"), QDate(2025, 5, 31));
    w->Lv1Load();
    auto* lv = child<QTreeView>(w, "lv1");
    // 600 and 601 are filed under group 16 itself; the sub-group's account has a row of its own there.
    // By 31 May in the first book: 600 is 500 Cr + 300 + 200 - 100 - 50 = 150 Cr, 601 the other
    // side of those lines, 350 Cr.
    EXPECT_EQ(boxText(w, "txtBalance"), QStringLiteral("500.00 Cr."));
    QStringList names;
    for (int i = 0; i < listRows(lv); ++i) names << listCell(lv, i, 1);
    EXPECT_EQ(names, (QStringList{QStringLiteral("Other"), QStringLiteral("Renamed & Co")}));

    // A drill-down into the account book puts the account and the dates into its boxes before the
    // load, so the window names what it shows and OK loads the same again.
    auto* book = Screens::get<frmLogBook>(false);
    child<QComboBox>(book, "cboAccountName")->setCurrentText(QStringLiteral("Other"));
    w->activateWindow();
    lv->setFocus();
    setListRow(lv, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return lv->hasFocus(); }));
    QTest::keyClick(lv, Qt::Key_Return);
    EXPECT_EQ(child<QComboBox>(book, "cboAccountName")->currentText(), QStringLiteral("Renamed & Co"));
    EXPECT_EQ(child<QDateEdit>(book, "dtpFromDate")->date(), QDate(2025, 4, 1));
    EXPECT_EQ(child<QDateEdit>(book, "dtpToDate")->date(), QDate(2025, 5, 31));
    auto* ledger = child<QTreeView>(book, "lv1");
    const int shown = listRows(ledger);
    ASSERT_GT(shown, 0);
    EXPECT_EQ(listCell(ledger, 0, 3), QStringLiteral("Other"));  // the other side of 600's first line
    child<QAbstractButton>(book, "cmdOK")->click();
    EXPECT_EQ(listRows(ledger), shown);
    EXPECT_EQ(boxText(book, "txtBalance"), QStringLiteral("150.00 Cr."));
}

// The group's balances are read off the window's thread: while the read waits the window holds
// input, stands through Escape and a close and shows the rows it had; then it lists the accounts
// with their balances and totals to the paisa. Enter and a double-click open the row's ledger.
TEST_F(BookScreensTest, GroupDetailsReadsOffTheWindowsThreadAndOpensTheRowOnEnterOrADoubleClick) {
    auto* w = Screens::get<frmAccountsGroupDetails>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    w->setGroup(16, QStringLiteral("Sundry Debtors"), QDate(2025, 5, 31));
    auto* lv = child<QTreeView>(w, "lv1");
    const StalledRead read = readWhileStalled(w, [&] { w->Lv1Load(); }, [&] { return listRows(lv); });
    EXPECT_TRUE(read.waited) << "the window's thread went on while the read waited";
    EXPECT_TRUE(read.held) << "input is held while the read runs";
    EXPECT_EQ(read.rowsMeanwhile, 0);
    EXPECT_TRUE(read.stood) << "the window stands until its read has ended";
    QStringList shown;
    for (int i = 0; i < listRows(lv); ++i)
        shown << QStringList{listCell(lv, i, 0), listCell(lv, i, 1), listCell(lv, i, 2), listCell(lv, i, 3)}.join(QLatin1Char('|'));
    for (const char* box : {"txtTotalDr", "txtTotalCr", "txtBalance"}) shown << boxText(w, box);
    EXPECT_EQ(shown, (QStringList{"601|Other||350.00", "600|Renamed & Co||150.00", "0.00", "500.00", "500.00 Cr."}));

    // A double-click in the room below the rows opens nothing, not even the row that is current.
    enum class How { Enter, DoubleClickOnTheRow, DoubleClickBelowTheRows };
    struct Opening {
        const char* label;
        How how;
        int row;  // the row current before, or the one double-clicked
        const char* account;
    };
    const Opening openings[] = {
        {"Enter", How::Enter, 0, "Other"},
        {"double-click", How::DoubleClickOnTheRow, 1, "Renamed & Co"},
        {"double-click below the rows", How::DoubleClickBelowTheRows, 1, "Cash"},
    };
    // A double-click as the mouse gives it: a click, then the second press.
    const auto doubleClick = [&](const QPoint& at) {
        QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(lv->viewport(), Qt::LeftButton, {}, at);
    };
    for (const Opening& o : openings) {
        SCOPED_TRACE(o.label);
        auto* book = Screens::get<frmLogBook>(false);
        child<QComboBox>(book, "cboAccountName")->setCurrentText(QStringLiteral("Cash"));
        if (o.how == How::Enter) {
            w->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(w));
            lv->setFocus();
            ASSERT_TRUE(QTest::qWaitFor([&] { return lv->hasFocus(); }));
            setListRow(lv, o.row);
            QTest::keyClick(lv, Qt::Key_Return);
        } else if (o.how == How::DoubleClickOnTheRow) {
            setListRow(lv, -1);
            doubleClick(listRowRect(lv, o.row).center());
        } else {
            setListRow(lv, o.row);
            const QRect last = listRowRect(lv, listRows(lv) - 1);
            doubleClick(QPoint(last.center().x(), last.bottom() + 20));
        }
        EXPECT_EQ(child<QComboBox>(book, "cboAccountName")->currentText(), QLatin1String(o.account));
        if (o.how != How::DoubleClickBelowTheRows) {
            EXPECT_EQ(child<QDateEdit>(book, "dtpToDate")->date(), QDate(2025, 5, 31));
        }
    }
}

// OK loads nothing: the list changes only when a caller loads it; Print stages that last load.
TEST_F(BookScreensTest, GroupDetailsOkLoadsNothingAndPrintStagesTheLastLoad) {
    openRegister();
    auto* w = Screens::get<frmAccountsGroupDetails>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    w->setGroup(16, QStringLiteral("Sundry Debtors"), QDate(2025, 5, 31));
    w->Lv1Load();
    auto* lv = child<QTreeView>(w, "lv1");
    auto creditOf = [&](const QString& name) {
        for (int i = 0; i < listRows(lv); ++i)
            if (listCell(lv, i, 1) == name) return listCell(lv, i, 3);
        return QStringLiteral("(none)");
    };
    EXPECT_EQ(creditOf(QStringLiteral("Renamed & Co")), QStringLiteral("150.00"));
    // 30 April: the opening 500 Cr. less the 20 April debit of 300, once loaded; OK leaves the list.
    child<QDateEdit>(w, "dtpToDate")->setDate(QDate(2025, 4, 30));
    child<QAbstractButton>(w, "cmdOK")->click();
    QTest::qWait(50);
    EXPECT_EQ(creditOf(QStringLiteral("Renamed & Co")), QStringLiteral("150.00"));
    w->Lv1Load();
    ASSERT_TRUE(QTest::qWaitFor([&] { return creditOf(QStringLiteral("Renamed & Co")) == QStringLiteral("200.00"); }))
        << creditOf(QStringLiteral("Renamed & Co")).toStdString();
    EXPECT_EQ(creditOf(QStringLiteral("Other")), QStringLiteral("300.00"));
    child<QDateEdit>(w, "dtpToDate")->setDate(QDate(2025, 5, 15));  // not loaded: not the print's
    child<QAbstractButton>(w, "cmdPrint")->click();
    const QStringList rows = staged("T1, printf('%.2f', N3), T17");
    EXPECT_TRUE(rows.contains(QStringLiteral("Renamed & Co|200.00|Sundry Debtors AS ON Date : 30-04-2025"))) << rows.join('\n').toStdString();
    EXPECT_EQ(rows.size(), listRows(lv));
}

// A drill-down whose read fails (the file's lines out of reach) leaves the group shown whole: its
// heading, rows, totals and print; the next good read shows the group it asks for.
TEST_F(BookScreensTest, GroupDetailsReadThatFailsKeepsTheGroupShownWhole) {
    openRegister();
    DialogScript boxes;
    auto* w = Screens::get<frmAccountsGroupDetails>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    auto* lv = child<QTreeView>(w, "lv1");
    const auto shown = [&] {
        QStringList out{child<QLabel>(w, "lblHeader")->text()};
        for (int i = 0; i < listRows(lv); ++i) out << listCell(lv, i, 1);
        for (const char* box : {"txtTotalDr", "txtTotalCr", "txtBalance"}) out << boxText(w, box);
        child<QAbstractButton>(w, "cmdPrint")->click();
        out << QString::number(staged("T1").size());
        return out;
    };
    struct Load {
        const char* label;
        qint64 group;
        const char* name;
        bool readable;
        QStringList shown;
    };
    const Load loads[] = {
        {"a good read", 16, "Sundry Debtors", true,
         {"Sundry Debtors", "Other", "Renamed & Co", "0.00", "500.00", "500.00 Cr.", "2"}},
        {"a read that fails", 12, "Bank Accounts", false,
         {"Sundry Debtors", "Other", "Renamed & Co", "0.00", "500.00", "500.00 Cr.", "2"}},
        {"a good read again", 16, "Sundry Debtors", true,
         {"Sundry Debtors", "Other", "Renamed & Co", "0.00", "500.00", "500.00 Cr.", "2"}},
    };
    for (const Load& l : loads) {
        SCOPED_TRACE(l.label);
        w->setGroup(l.group, QLatin1String(l.name), QDate(2025, 5, 31));
        if (!l.readable) db().exec(QStringLiteral("ALTER TABLE Ledger RENAME TO LedgerAway"));
        w->Lv1Load();
        if (!l.readable) db().exec(QStringLiteral("ALTER TABLE LedgerAway RENAME TO Ledger"));
        EXPECT_EQ(shown(), l.shown);
    }
    EXPECT_EQ(boxes.shown.size(), 1) << boxes.texts().join(QLatin1Char('|')).toStdString();
}

// The capital ledger lists the accounts of the capital group itself, not those of groups under it,
// and shares the balance sheet's figure among them as the balance sheet's Final does.
TEST_F(BookScreensTest, CapitalLedgerTakesTheCapitalGroupOnlyAndSharesTheFigureAsTheFinalDoes) {
    const qint64 sub = db().nextNumber(QStringLiteral("AccountsGroup"), QStringLiteral("AccountsGroupID"));
    db().exec(QStringLiteral("INSERT INTO AccountsGroup (AccountsGroupID, AccountsGroupName, UnderGroupID) VALUES (?, 'Partners', 1)"), {sub});
    account(900, QStringLiteral("Capital A"), kCapitalGroupId, 1000, QStringLiteral("C"), -1000, 0);
    account(901, QStringLiteral("Capital B"), kCapitalGroupId, 500, QStringLiteral("C"), -500, 0);
    account(902, QStringLiteral("Capital Nil"), kCapitalGroupId, 0, QStringLiteral("C"), 0, 0);
    account(903, QStringLiteral("Partner C"), sub, 200, QStringLiteral("C"), -200, 0);
    auto* w = Screens::get<frmCapitalLedger>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    // The balance sheet's capital line hands over its result; OK shares it.
    w->setProperty("GrossProfit", QStringLiteral("-301"));
    w->loadFromDrillDown();
    EXPECT_EQ(boxText(w, "txtGrossProfit"), QStringLiteral("-301"));
    child<QDateEdit>(w, "dtpFromDate")->setDate(QDate(2025, 5, 1));
    child<QDateEdit>(w, "dtpToDate")->setDate(QDate(2025, 6, 30));
    child<QAbstractButton>(w, "cmdOK")->click();
    auto* lv = child<QTreeView>(w, "Lv1");
    // Per account: heading, opening, and the "Profit & Loss" journal dated To with its share.
    QStringList headings, shares;
    for (int i = 0; i < listRows(lv); ++i) {
        if (listCell(lv, i, 8).isEmpty()) headings << listCell(lv, i, 3);
        if (listCell(lv, i, 3) != QLatin1String("Profit & Loss")) continue;
        EXPECT_EQ(listCell(lv, i, 0), QStringLiteral("30-06-2025"));
        EXPECT_EQ(listCell(lv, i, 1), QStringLiteral("Jrnl"));
        shares << listCell(lv, i, 7) + QLatin1Char('=') + listCell(lv, i, 5) + QLatin1Char('/') + listCell(lv, i, 6);
    }
    EXPECT_EQ(headings, (QStringList{QStringLiteral("A/c Name : Capital A"), QStringLiteral("A/c Name : Capital Account"),
                                     QStringLiteral("A/c Name : Capital B"), QStringLiteral("A/c Name : Capital Nil")}));
    // The two balances share the profit of 301.00, the remainder on the last; the nil accounts (the
    // company's own "Capital Account" too) take none.
    EXPECT_EQ(shares, (QStringList{QStringLiteral("Capital A=150.50/1150.50 Cr."), QStringLiteral("Capital Account=0.00/0.00 Cr."),
                                   QStringLiteral("Capital B=150.50/650.50 Cr."), QStringLiteral("Capital Nil=0.00/0.00 Cr.")}));
    // The same shares as the balance sheet's Final, none to the account of the group under capital.
    double given = 0;
    for (const finals::CapitalShare& c : finals::capitalShares(db(), QDate(2025, 6, 30), -301)) {
        EXPECT_NE(c.accountId, 903);
        given += c.share;
    }
    EXPECT_DOUBLE_EQ(given, -301);
    EXPECT_EQ(boxText(w, "txtBalance"), QStringLiteral("0.00 Cr."));
    // The totals are plain number texts.
    EXPECT_EQ(boxText(w, "txtTotalDr"), QStringLiteral("0"));
    EXPECT_EQ(boxText(w, "txtTotalCr"), QStringLiteral("1801"));
}

// The capital ledger lists each capital account's heading, opening, postings of both books and
// profit-and-loss row to the paisa, read off the window's thread; Print stages those rows but the
// headings, as loaded, whatever the pickers say since.
TEST_F(BookScreensTest, CapitalLedgerListsEveryLineAndPrintsTheRowsItShows) {
    openRegister();
    db().exec(QStringLiteral("UPDATE Account SET AccountsGroupID = ? WHERE AccountID = 600"), {kCapitalGroupId});
    auto* w = Screens::get<frmCapitalLedger>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    w->txtGrossProfit->setText(QStringLiteral("-301"));
    child<QDateEdit>(w, "dtpFromDate")->setDate(QDate(2025, 5, 1));
    child<QDateEdit>(w, "dtpToDate")->setDate(QDate(2025, 5, 31));
    const QStringList rows{
        QStringLiteral("|||A/c Name : Capital Account|||||"),
        QStringLiteral("01-05-2025|||Opening Balance||0.00|0.00 Cr.|Capital Account|2"),
        QStringLiteral("31-05-2025|Jrnl|0|Profit & Loss||0.00|0.00 Cr.|Capital Account|2"),
        QStringLiteral("|||A/c Name : Renamed & Co|||||"),
        QStringLiteral("01-05-2025|||Opening Balance||200.00|200.00 Cr.|Renamed & Co|600"),
        QStringLiteral("01-05-2025|Jrnl|2|fixture line|200.00||0.00 Cr.|Renamed & Co|600"),
        QStringLiteral("10-05-2025|Jrnl|3|fixture line||100.00|100.00 Cr.|Renamed & Co|600"),
        QStringLiteral("15-05-2025|Jrnl|4|fixture line|1000.00||900.00 Dr.|Renamed & Co|600"),
        QStringLiteral("31-05-2025|Jrnl|5|fixture line||50.00|850.00 Dr.|Renamed & Co|600"),
        QStringLiteral("31-05-2025|Jrnl|0|Profit & Loss||301.00|549.00 Dr.|Renamed & Co|600"),
    };
    checkListRead(w, "cmdOK", [w] { return listedRows(w, "Lv1"); }, rows);
    EXPECT_EQ(boxText(w, "txtTotalDr"), QStringLiteral("1200"));
    EXPECT_EQ(boxText(w, "txtTotalCr"), QStringLiteral("651"));
    EXPECT_EQ(boxText(w, "txtBalance"), QStringLiteral("549.00 Dr."));

    // The print's columns of each listed row but the headings: date, type, particulars, debit,
    // credit, balance, ID and name.
    QStringList shown;
    const auto amount = [](const QString& cell) { return QString::number(cell.toDouble(), 'f', 2); };
    for (const QString& row : rows) {
        const QStringList c = row.split(QLatin1Char('|'));
        if (c[8].isEmpty()) continue;
        shown << QStringList{c[0], c[1], c[3], amount(c[4]), amount(c[5]), c[6], c[8], c[7]}.join(QLatin1Char('|'));
    }
    child<QDateEdit>(w, "dtpToDate")->setDate(QDate(2025, 5, 15));  // not loaded: not the print's
    child<QAbstractButton>(w, "cmdPrint")->click();
    EXPECT_EQ(staged("T1, T2, T6, printf('%.2f', N2), printf('%.2f', N3), T7, T8, T16"), shown);
    EXPECT_EQ(staged("DISTINCT T17"), QStringList{QStringLiteral("01-05-2025 To 31-05-2025")});
}

// The continuous ledger reads the file off the window's thread: the accounts Go lists, those the
// no-entries box leaves ticked, and the ledgers Print stages.
TEST_F(BookScreensTest, ContinuousLedgerReadsOffTheWindowsThread) {
    openRegister();
    account(602, QStringLiteral("Idle Traders"), 16, 0, QStringLiteral("D"), 0, 0);
    auto* w = Screens::get<frmContinueLedger>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    auto* lv = child<QTreeWidget>(w, "Lv1");
    // The fixture's accounts as listed (ticked ones alone when asked), name and ID.
    const auto listed = [lv](bool tickedOnly) {
        QStringList out;
        for (int i = 0; i < lv->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* it = lv->topLevelItem(i);
            const bool ours = QStringList{QStringLiteral("600"), QStringLiteral("601"), QStringLiteral("602")}.contains(it->text(1));
            if (ours && (!tickedOnly || it->checkState(0) == Qt::Checked)) out << it->text(0) + QLatin1Char('|') + it->text(1);
        }
        return out;
    };
    checkListRead(w, "cmdgo", [&] { return listed(false); },
                  {QStringLiteral("Idle Traders|602"), QStringLiteral("Other|601"), QStringLiteral("Renamed & Co|600")});
    child<QAbstractButton>(w, "chkselect")->click();
    checkListRead(w, "chkdontselect", [&] { return listed(true); }, {QStringLiteral("Other|601"), QStringLiteral("Renamed & Co|600")});

    for (int i = 0; i < lv->topLevelItemCount(); ++i)
        lv->topLevelItem(i)->setCheckState(0, lv->topLevelItem(i)->text(1) == QLatin1String("600") ? Qt::Checked : Qt::Unchecked);
    child<QDateEdit>(w, "dtpFromDate")->setDate(QDate(2025, 5, 1));
    child<QDateEdit>(w, "dtpToDate")->setDate(QDate(2025, 5, 31));
    checkListRead(w, "cmdprint", [this] { return staged("T1, T3, T7"); },
                  {QStringLiteral("01-05-2025|Opening Balance|200.00 Cr."), QStringLiteral("01-05-2025|Other|0.00 Dr."),
                   QStringLiteral("10-05-2025|Other|100.00 Cr."), QStringLiteral("15-05-2025|Other|900.00 Dr."),
                   QStringLiteral("31-05-2025|Other|850.00 Dr.")});
}

// A date chosen in a picker is the date the list or print takes; the box beside it keeps its text.
TEST_F(BookScreensTest, ADateChosenInAPickerIsTheDateUsedAndLeavesItsBox) {
    openRegister();
    DialogScript boxes;
    auto click = [this](QWidget* w, const char* name) { child<QAbstractButton>(w, name)->click(); };
    // The first row whose column `col` passes `take`, as the screen listed it.
    auto cell = [](QTreeWidget* lv, int col, const std::function<bool(const QTreeWidgetItem*)>& take) {
        for (int i = 0; i < lv->topLevelItemCount(); ++i)
            if (take(lv->topLevelItem(i))) return lv->topLevelItem(i)->text(col);
        return QStringLiteral("(none)");
    };
    struct Case {
        const char* screen;
        std::function<QWidget*()> make;
        const char* fromBox;
        const char* toBox;
        bool readsFrom;                           // the trial's figures take the To date alone
        std::function<QString(QWidget*)> used;    // loads or prints; the dates the result names
    };
    const Case cases[] = {
        {"capital ledger", [] { return new frmCapitalLedger; }, "txtFromDate", "txtToDate", true,
         [&](QWidget* w) -> QString {
             click(w, "cmdOK");
             auto* lv = child<QTreeView>(w, "Lv1");
             // The first row of each kind, as the screen listed it.
             const auto dateOf = [lv](const char* particulars) {
                 for (int i = 0; i < listRows(lv); ++i)
                     if (listCell(lv, i, 3) == QLatin1String(particulars)) return listCell(lv, i, 0);
                 return QStringLiteral("(none)");
             };
             return dateOf("Opening Balance") + QLatin1Char(' ') + dateOf("Profit & Loss");
         }},
        {"group ledger", [] { return new frmGroupLedger; }, "txtFromDate", "txtToDate", true,
         [&](QWidget* w) -> QString {
             const QString group = db().scalar(QStringLiteral("SELECT AccountsGroupName FROM AccountsGroup WHERE AccountsGroupID = 16")).toString();
             child<QComboBox>(w, "cboAccountName")->setCurrentText(group);
             click(w, "cmdOK");
             auto* lv = child<QTreeView>(w, "lv1");
             for (int i = 0; i < listRows(lv); ++i)
                 if (listCell(lv, i, 4).startsWith(QLatin1String("From "))) return listCell(lv, i, 4);
             return QStringLiteral("(none)");
         }},
        {"continuous ledger", [] { return new frmContinueLedger; }, "txtfromdate", "txttodate", true,
         [&](QWidget* w) -> QString {
             click(w, "cmdgo");
             child<QTreeWidget>(w, "Lv1")->topLevelItem(0)->setCheckState(0, Qt::Checked);
             click(w, "cmdprint");
             return staged("T17").value(0);
         }},
        {"trial balance", [] { return new frmTrial; }, "txtFromDate", "txtToDate", false,
         [&](QWidget* w) -> QString {
             click(w, "cmdOK");
             const auto* trial = static_cast<frmTrial*>(w);
             return trial->groupedPrintRows().empty() ? QString() : trial->groupedPrintHeader().value(QStringLiteral("T17")).toString();
         }},
        {"cumulative interest", [] { return new frmIntrestCalculation; }, "txtFromDate", "txtToDate", true,
         [&](QWidget* w) -> QString {
             click(w, "cmdOK");
             auto* lv = child<QTreeWidget>(w, "lv1");
             return cell(lv, 1, [](auto*) { return true; }) + QLatin1Char(' ') +
                    (lv->topLevelItemCount() ? lv->topLevelItem(lv->topLevelItemCount() - 1)->text(2) : QString());
         }},
    };
    // Neither date is one a screen opens on.
    const QDate from(2025, 5, 2), to(2025, 5, 30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        std::unique_ptr<QWidget> w(c.make());
        ScreenDriver s(w.get());
        ASSERT_TRUE(s.active());
        const QString fromShown = boxText(w.get(), c.fromBox), toShown = boxText(w.get(), c.toBox);
        child<QDateEdit>(w.get(), "dtpFromDate")->setDate(from);
        child<QDateEdit>(w.get(), "dtpToDate")->setDate(to);
        EXPECT_EQ(boxText(w.get(), c.fromBox), fromShown);
        EXPECT_EQ(boxText(w.get(), c.toBox), toShown);
        EXPECT_NE(toShown, QStringLiteral("30-05-2025"));
        const QString used = c.used(w.get());
        EXPECT_TRUE(used.contains(QStringLiteral("30-05-2025"))) << used.toStdString();
        EXPECT_EQ(used.contains(QStringLiteral("02-05-2025")), c.readsFrom) << used.toStdString();
    }
    EXPECT_EQ(boxes.texts(), QStringList());
}

// Captions the windows carry and none they do not: the capital ledger's figure box and the cash
// book's account list stand under no caption; the interest screens post by a label, not a button.
TEST_F(BookScreensTest, CaptionsAndThePostingLabels) {
    auto labels = [](QWidget* w) {
        QStringList out;
        for (QLabel* l : w->findChildren<QLabel*>()) out << l->text();
        return out;
    };
    struct Case { std::function<QWidget*()> make; const char* absent; };
    const Case cases[] = {{[] { return new frmCapitalLedger; }, "Profit & Loss"},
                          {[] { return new frmCashBankBook; }, "Account"}};
    for (const Case& c : cases) {
        std::unique_ptr<QWidget> w(c.make());
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_FALSE(labels(w.get()).contains(QLatin1String(c.absent))) << labels(w.get()).join(QLatin1Char('|')).toStdString();
    }
    for (QWidget* raw : std::initializer_list<QWidget*>{new frmSimpleInterest, new frmIntrestCalculation}) {
        std::unique_ptr<QWidget> w(raw);
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_EQ(w->findChild<QAbstractButton*>(QStringLiteral("lblPost")), nullptr);
        auto* post = w->findChild<QLabel*>(QStringLiteral("lblPost"));
        ASSERT_NE(post, nullptr);
        EXPECT_TRUE(post->text().contains(QStringLiteral("Post Interest Journal Entry To Accounts")));
    }
}

// The simple interest screen writes a date chosen in a picker into its box once the picker is left.
TEST_F(BookScreensTest, SimpleInterestPickerLeftWritesItsBox) {
    auto* w = new frmSimpleInterest;
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    auto* picker = child<QDateEdit>(w, "dtpToDate");
    const QString before = boxText(w, "txtToDate");
    picker->setDate(QDate(2025, 5, 30));
    EXPECT_EQ(boxText(w, "txtToDate"), before);
    picker->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker->hasFocus(); }));
    ASSERT_TRUE(s.focus(QStringLiteral("txtFromDate")));
    EXPECT_EQ(boxText(w, "txtToDate"), QStringLiteral("30-05-2025"));
    delete w;
}

// The Enter orders of the continuous and group ledgers, walked as a user does; Esc closes each.
TEST_F(BookScreensTest, LedgerWindowsEnterOrder) {
    using Steps = std::vector<std::pair<const char*, const char*>>;
    struct Case {
        std::function<QWidget*()> make;
        const char* first;  // the control the window opens on; empty: not checked
        Steps order;
    };
    const Case cases[] = {
        {[] { return new frmContinueLedger; }, "opaccount",
         {{"opaccount", "cmdgo"}, {"Lv1", "txtfromdate"}, {"chkPrintNewPage", "cmdprint"}, {"chkselect", "chkdontselect"},
          {"chkdontselect", "Lv1"}}},
        {[] { return new frmGroupLedger; }, "", {{"cboAccountName", "txtFromDate"}, {"txtFromDate", "txtToDate"}, {"txtToDate", "cmdOK"}}},
    };
    for (const Case& c : cases) {
        QWidget* w = c.make();
        SCOPED_TRACE(w->objectName().toStdString());
        ScreenDriver s(w);
        ASSERT_TRUE(s.active());
        if (*c.first) EXPECT_EQ(s.focused(), QLatin1String(c.first));
        for (const auto& [from, to] : c.order) {
            SCOPED_TRACE(from);
            ASSERT_TRUE(s.focus(QString::fromLatin1(from)));
            s.press(Qt::Key_Return);
            EXPECT_TRUE(s.waitForFocus(QString::fromLatin1(to))) << s.focused().toStdString();
        }
        s.press(Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([w] { return !w->isVisible(); }));
        delete w;
    }
}

// Every layout of the books renders the rows its print stages; the text is read back from the PDF.
TEST_F(BookScreensTest, EveryLayoutPrintsItsStagedRowsToPdf) {
    db().exec(QStringLiteral("DELETE FROM Company"));
    db().exec(QStringLiteral("INSERT INTO Company (CompanyName, city) VALUES ('Sunrise Clinic', 'Pune')"));
    const QString regPath = home.file(QStringLiteral("Rirurizur12.mdb"));
    createDatabase(regPath, QStringLiteral("r"), DbKind::Register);
    Database reg = Database::open(regPath, QStringLiteral("r"));
    const QVariantMap header = companyHeader(readCompanyRow(db()));
    const LedgerPeriod main{QDate(2025, 5, 1), QDate(2025, 5, 31), Book::Main};
    const LedgerPeriod both{QDate(2025, 5, 1), QDate(2025, 5, 31), Book::Both};
    const AccountLedger l = accountLedger(db(), 600, main);
    const AccountLedger lb = accountLedger(db(), 600, both);
    const InterestTerms terms = interestTermsFromText("12", "10", "365", "", "", false);
    const InterestSheet sheet = interestSheet(lb, both.from, both.to, terms);
    const std::vector<AccountLedger> manyBoth = accountLedgers(db(), {600, 601}, both);
    std::vector<QVariantMap> group;
    QVariantMap g = header;
    g.insert(QStringLiteral("T1"), QStringLiteral("Renamed & Co"));
    g.insert(QStringLiteral("N3"), 150.0);
    g.insert(QStringLiteral("N1"), 1);
    g.insert(QStringLiteral("T17"), QStringLiteral("Sundry Debtors AS ON Date : 31-05-2025"));
    group.push_back(g);
    struct Case {
        const char* file;
        std::vector<QVariantMap> rows;
        QStringList expected;
    };
    const Case cases[] = {
        {"LogBook.rpt", ledgerPrintRows(header, l, main), {"Account of Renamed & Co", "150.00 Cr.", "From 01-05-2025 To 31-05-2025"}},
        {"AccountStatement.rpt", statementPrintRows(header, accountStatement(db(), 600, both.from, both.to), both),
         {"Account of Renamed & Co", "Opening Balance", "(+) Tax = 0", "Closing Balance :", "850.00 Dr."}},
        {"TLedger.rpt", tLedgerPrintRows(header, lb, both), {"Account of Renamed & Co", "1000.00", "850.00 Dr."}},
        {"SimpleInterest.rpt", interestPrintRows(header, lb, sheet, terms, both), {"Opening Balance", "Net Interest", "Dr."}},
        {"Trial Balance.rpt", group, {"Renamed & Co", "150.00", "AS ON Date"}},
        {"LedgerContinous.rpt", continuousLedgerPrintRows(header, manyBoth, both), {"Account Of Renamed & Co", "Account Of Other", "850.00 Dr."}},
        {"LedgerContinous1.rpt", continuousLedgerPrintRows(header, manyBoth, both), {"Account Of Renamed & Co", "Account Of Other"}},
        {"GroupLedger.rpt",
         groupLedgerPrintRows(header, groupLedgerRows(db(), manyBoth, both), both.from, both.to, QStringLiteral("Sundry Debtors")),
         {"Ledger of Renamed & Co :", "Ledger of Other :", "350.00 Cr.", "Sundry Debtors"}},
        {"CapitalLedger.rpt", capitalLedgerPrintRows(header, {CapitalBlock{lb, -25}}, both),
         {"Renamed & Co", "Opening Balance", "Profit & Loss", "01-05-2025 To 31-05-2025"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        stagePrintingRows(reg, c.rows);
        Report r = Report::open(QStringLiteral(VANTREL_SOURCE_DIR "/resources/Reports/") + QLatin1String(c.file));
        r.readStagedRows(reg);
        const QString pdf = home.file(QStringLiteral("out.pdf"));
        r.exportPdf(pdf);
        const QString text = pdfText(pdf);
        EXPECT_TRUE(text.contains(QStringLiteral("Sunrise Clinic"))) << text.toStdString();
        for (const QString& e : c.expected) EXPECT_TRUE(text.contains(e)) << e.toStdString() << "\n" << text.toStdString();
    }
    // The print of the last load, not of the boxes: the period staged is the load's.
    const auto rows = ledgerPrintRows(header, l, main);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].value(QStringLiteral("T17")).toString(), QStringLiteral("From 01-05-2025 To 31-05-2025"));
    EXPECT_EQ(rows[2].value(QStringLiteral("N1")).toLongLong(), 3);
}

} // namespace
