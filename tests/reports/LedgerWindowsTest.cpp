// The account book's window, its ledger and interest views, and the continuous and group ledgers:
// what each shows after a load or a failure, and the keys and order of their controls.
#include "BooksFixture.h"
#include "DialogScript.h"
#include "ListCells.h"
#include "ScreenDriver.h"

#include "common/Documents.h"
#include "common/Globals.h"
#include "common/RowsList.h"
#include "common/Session.h"
#include "company/CompanyFiles.h"
#include "company/SchemaCatalogue.h"
#include "printing/frmPrint1.h"
#include "reports/frmContinueLedger.h"
#include "reports/frmGroupLedger.h"
#include "reports/frmLogBook.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>
#include <QTreeWidget>

using namespace vantrel;

namespace ledger_windows_test {

class LedgerWindowsTest : public BooksFixture {
protected:
    void SetUp() override {
        BooksFixture::SetUp();
        Documents::resetForTests();
        registerBookScreens();
        Session.FYStartYear = QStringLiteral("2025");
        Session.FYEndYear = QStringLiteral("2026");
    }
    void TearDown() override {
        Documents::resetForTests();
        BooksFixture::TearDown();
    }
    template <class W = QWidget>
    W* named(QWidget* screen, const char* name) {
        W* w = screen->findChild<W*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString shown(QWidget* screen, const char* name) {
        auto* box = named<QLineEdit>(screen, name);
        return box ? box->text() : QString();
    }
    bool visible(QWidget* screen, const char* name) {
        QWidget* w = named(screen, name);
        return w && w->isVisible();
    }
    void click(QWidget* screen, const char* name) { named<QAbstractButton>(screen, name)->click(); }
    void typeDate(ScreenDriver& s, const char* box, const QString& text) {
        ASSERT_TRUE(s.focus(QLatin1String(box)));
        static_cast<QLineEdit*>(s.control(QLatin1String(box)))->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), text);
        s.press(Qt::Key_Return);
    }
};

// A ledger that cannot be loaded says why in its own box (the description and a line break, no
// title), from OK as from another screen's call, and leaves the list, the boxes and the progress bar
// as they stood; a load that runs through hides the bar.
TEST_F(LedgerWindowsTest, ALedgerThatFailsSaysWhyInItsOwnBoxAndKeepsWhatItShowed) {
    DialogScript boxes;
    auto* w = Screens::get<frmLogBook>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    auto* bar = named<QProgressBar>(w, "ProgressBar1");
    ASSERT_NE(bar, nullptr);
    auto* account = named<QComboBox>(w, "cboAccountName");
    auto* lv1 = named<QTreeView>(w, "lv1");
    account->setCurrentText(QStringLiteral("Renamed & Co"));
    click(w, "cmdOK");
    ASSERT_EQ(listRows(lv1), 5);
    EXPECT_FALSE(bar->isVisible());
    ASSERT_TRUE(boxes.shown.isEmpty());

    const QString before = shown(w, "txtBalance");
    for (const char* how : {"OK", "another screen"}) {
        SCOPED_TRACE(how);
        account->setCurrentText(QStringLiteral("Nobody"));
        if (QLatin1String(how) == QLatin1String("OK")) click(w, "cmdOK");
        else EXPECT_NO_THROW(w->GetLedgerLoad());
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown.last().text, QStringLiteral("Account \"Nobody\" does not exist. \r\n"));
        EXPECT_EQ(boxes.shown.last().title, QString());
        EXPECT_EQ(boxes.shown.last().icon, QMessageBox::Information);
        EXPECT_EQ(listRows(lv1), 5);
        EXPECT_EQ(shown(w, "txtBalance"), before);
        EXPECT_TRUE(bar->isVisible());
        boxes.shown.clear();
    }
    account->setCurrentText(QStringLiteral("Other"));
    click(w, "cmdOK");
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_FALSE(bar->isVisible());
}

// The window and its frames stand on the light colour; the box starts with the first account by
// name, letter case ignored; the frames of Daily Balance, Monthly Summary and Nutshell are laid out
// and never shown, and their buttons leave the frame that was showing.
TEST_F(LedgerWindowsTest, TheWindowsColourFirstAccountAndTheFramesNeverShown) {
    account(602, QStringLiteral("aardvark"), 16, 0, QStringLiteral("D"), 0);
    auto* w = Screens::get<frmLogBook>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    EXPECT_EQ(named<QComboBox>(w, "cboAccountName")->currentText(), QStringLiteral("aardvark"));
    const QImage look = w->grab().toImage();
    // Beside the view buttons, under the last of them.
    const QWidget* nutshell = named(w, "cmdNutshell");
    const QPoint spot = nutshell->mapTo(w, QPoint(4, nutshell->height() + 40));
    EXPECT_EQ(look.pixelColor(spot * w->devicePixelRatioF()), QColor(237, 243, 243));

    auto* fraNutshell = named<QGroupBox>(w, "fraNutshell");
    ASSERT_NE(fraNutshell, nullptr);
    EXPECT_EQ(fraNutshell->title(), QStringLiteral("Sales Overview"));
    for (const char* list : {"lv5", "lv6", "lv8", "lv9", "lv10", "lv11", "lv12", "lv13", "lv14"}) named<QTreeWidget>(w, list);
    for (const char* button : {"cmdDailyBalance", "cmdMonthlySummary", "cmdNutshell"}) {
        SCOPED_TRACE(button);
        click(w, button);
        EXPECT_TRUE(visible(w, "fraLedger"));
        for (const char* frame : {"fraDailyBalance", "fraMonthlySummary", "fraNutshell"}) EXPECT_FALSE(visible(w, frame)) << frame;
    }
}

// The interest view charges each row its side's rate per 30 days, whatever Year Days shows: the
// opening at From and every posting, for the days to To less the side's grace days, one more with
// the end-day option.
TEST_F(LedgerWindowsTest, InterestIsChargedPer30DaysFromEachRowToTo) {
    account(700, QStringLiteral("Interest Party"), 16, 3000, QStringLiteral("D"), 3000);
    auto post = [&](qint64 voucher, const char* date, double signedAmount) {
        db().exec(QStringLiteral("INSERT INTO Ledger (VoucherID, EntryDate, TranType, AccountID, AccountName, Amount, DC, Amount1, OT5)"
                                 " VALUES (?, ?, 'Journal', 700, 'Interest Party', ?, ?, ?, 'Other')"),
                  {voucher, QLatin1String(date), qAbs(signedAmount), signedAmount > 0 ? "D" : "C", signedAmount});
    };
    post(20, "2025-04-11", -1500);
    post(21, "2025-04-30", 600);
    struct Case {
        const char* drRate;
        const char* drGrace;
        const char* yearDays;
        bool endDay;
        QStringList days, drInterest, crInterest;  // the opening, 11 April, 30 April
        const char *intDr, *intCr, *net;
    };
    const Case cases[] = {
        {"18", "", "360", false, {"29", "19", "0"}, {"522.00", "", "0.00"}, {"", "114.00", ""}, "522.00", "114.00", "408.00 Dr."},
        {"18", "5", "365", false, {"24", "19", "-5"}, {"432.00", "", "-18.00"}, {"", "114.00", ""}, "414.00", "114.00", "300.00 Dr."},
        {"18", "5", "365", true, {"25", "20", "-4"}, {"450.00", "", "-14.40"}, {"", "120.00", ""}, "435.60", "120.00", "315.60 Dr."},
        {"", "", "365", false, {"29", "19", "0"}, {"0.00", "", "0.00"}, {"", "0.00", ""}, "0.00", "0.00", "0.00 Cr."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.drRate) + " grace " + c.drGrace + (c.endDay ? " end day" : ""));
        db().exec(QStringLiteral("DELETE FROM Options"));
        db().exec(QStringLiteral("INSERT INTO Options (ON19) VALUES (?)"), {c.endDay ? 1 : 0});
        auto* w = Screens::get<frmLogBook>(false);  // the end-day option is read as the window opens
        ScreenDriver s(w);
        ASSERT_TRUE(s.active());
        named<QComboBox>(w, "cboAccountName")->setCurrentText(QStringLiteral("Interest Party"));
        named<QDateEdit>(w, "dtpFromDate")->setDate(QDate(2025, 4, 1));
        named<QDateEdit>(w, "dtpToDate")->setDate(QDate(2025, 4, 30));
        click(w, "cmdInterest");
        named<QLineEdit>(w, "txtInterestRate")->setText(QLatin1String(c.drRate));
        named<QLineEdit>(w, "txtInterestRate1")->setText(*c.drRate ? QStringLiteral("12") : QString());
        named<QLineEdit>(w, "txtGraceDays")->setText(QLatin1String(c.drGrace));
        named<QComboBox>(w, "cboYearDays")->setCurrentText(QLatin1String(c.yearDays));
        click(w, "cmdOK");
        auto* lv = named<QTreeWidget>(w, "lvInterest");
        ASSERT_EQ(lv->topLevelItemCount(), 3);
        EXPECT_EQ(lv->topLevelItem(0)->text(4), QStringLiteral("3000.00"));
        EXPECT_EQ(lv->topLevelItem(1)->text(5), QStringLiteral("1500.00"));
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(lv->topLevelItem(r)->text(6), c.days[r]) << r;
            EXPECT_EQ(lv->topLevelItem(r)->text(7), c.drInterest[r]) << r;
            EXPECT_EQ(lv->topLevelItem(r)->text(8), c.crInterest[r]) << r;
        }
        EXPECT_EQ(shown(w, "txtIntDr"), QLatin1String(c.intDr));
        EXPECT_EQ(shown(w, "txtIntCr"), QLatin1String(c.intCr));
        EXPECT_EQ(shown(w, "txtNetInterest"), QLatin1String(c.net));
        Screens::close(w);
    }
}

// Unticking a last-year box puts the pickers back on the open year and completes typed dates with
// the years of the dates the pickers then hold.
TEST_F(LedgerWindowsTest, UntickingTheLastYearBoxTakesTheYearsOfThePickersDates) {
    const QString folder = home.file(QStringLiteral("Previous"));
    ASSERT_TRUE(QDir().mkpath(folder));
    createDatabase(companyDatabaseFile(folder), commonDbPassword(), DbKind::Company);
    openCompanyFolder(folder).exec(QStringLiteral("INSERT INTO FinancialYear (StartDate, EndDate) VALUES ('2024-04-01', '2025-03-31')"));
    Session.PreviousYearFolder = folder;
    auto* w = Screens::get<frmLogBook>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    auto* box = named<QCheckBox>(w, "chkLastYear");
    auto* from = named<QDateEdit>(w, "dtpFromDate");
    auto* to = named<QDateEdit>(w, "dtpToDate");
    struct Case {
        QDate fromBefore;
        const char* startYear;
        QDate fromAfterTyping;  // "15.6" typed into the From box
    };
    const Case cases[] = {{QDate(2026, 1, 15), "2026", QDate(2026, 1, 15)}, {QDate(2025, 4, 1), "2025", QDate(2025, 6, 15)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startYear);
        box->click();
        ASSERT_EQ(from->minimumDate(), QDate(2024, 4, 1));
        from->setDate(c.fromBefore);
        to->setDate(QDate(2026, 3, 31));
        box->click();
        EXPECT_EQ(from->minimumDate(), QDate(2025, 4, 1));
        EXPECT_EQ(w->startYear(), QLatin1String(c.startYear));
        EXPECT_EQ(w->endYear(), QStringLiteral("2026"));
        typeDate(s, "txtFromDate", QStringLiteral("15.6"));
        EXPECT_EQ(from->date(), c.fromAfterTyping);
    }
    EXPECT_EQ(Session.FYStartYear, QStringLiteral("2025"));
}

// The continuous ledger lists the accounts by name, letter case ignored; its focus order runs down
// the window as it is worked, the pickers last; a ticked account deleted since the list was made stops the print
// with the error box and no preview.
TEST_F(LedgerWindowsTest, ContinuousLedgerOrderTabsAndAnAccountGoneSinceTheList) {
    account(602, QStringLiteral("aardvark"), 16, 0, QStringLiteral("D"), 0);
    DialogScript boxes;
    auto* w = Screens::get<frmContinueLedger>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    click(w, "cmdgo");
    auto* lv = named<QTreeWidget>(w, "Lv1");
    ASSERT_GT(lv->topLevelItemCount(), 2);
    EXPECT_EQ(lv->topLevelItem(0)->text(0), QStringLiteral("aardvark"));

    QStringList chain;
    QWidget* at = named(w, "opaccount");
    for (int i = 0; i < 200 && chain.size() < 13; ++i, at = at->nextInFocusChain()) {
        const QString name = at->objectName();
        // (An unchosen option of a group takes no Tab of its own; it still has its place.)
        if (at->focusPolicy() != Qt::NoFocus && !name.isEmpty() && !name.startsWith(QLatin1String("qt_")) && !chain.contains(name))
            chain << name;
    }
    EXPECT_EQ(chain, (QStringList{"opaccount", "opgroup", "cmdgo", "Lv1", "txtfromdate", "txttodate", "chkPrintNewPage", "cmdprint",
                                  "FaceButton3", "chkselect", "chkdontselect", "dtpFromDate", "dtpToDate"}));

    lv->topLevelItem(0)->setCheckState(0, Qt::Checked);
    db().exec(QStringLiteral("DELETE FROM Account WHERE AccountID = 602"));
    click(w, "cmdprint");
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("Account 602 does not exist."))) << boxes.lastText().toStdString();
    const frmPrint1* preview = Screens::find<frmPrint1>();
    EXPECT_TRUE(!preview || !preview->isVisible());
    EXPECT_TRUE(visible(w, "ProgressBar1"));
}

// The group ledger shows its progress bar while the list loads: hidden after a load that runs
// through, left showing by one that fails.
TEST_F(LedgerWindowsTest, GroupLedgerProgressBarStaysAfterAFailedLoad) {
    DialogScript boxes;
    auto* w = Screens::get<frmGroupLedger>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    auto* bar = named<QProgressBar>(w, "ProgressBar1");
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->isVisible());
    named<QComboBox>(w, "cboAccountName")->setCurrentText(QStringLiteral("CUSTOMERS"));
    click(w, "cmdOK");
    EXPECT_GT(listRows(named<QTreeView>(w, "lv1")), 1);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(boxes.shown.isEmpty());
    db().exec(QStringLiteral("DROP TABLE Ledger"));
    click(w, "cmdOK");
    EXPECT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(bar->isVisible());
}

// A ledger line whose voucher another desk deleted since the load opens nothing and says nothing,
// as the registers do; while the voucher stands, the line opens it.
TEST_F(LedgerWindowsTest, ALineWhoseVoucherIsGoneSinceOpensNothing) {
    DialogScript boxes;
    std::vector<qint64> opened;
    Documents::registerOpener(QStringLiteral("Journal"), [&opened](qint64 id) { opened.push_back(id); });
    auto* w = Screens::get<frmLogBook>(false);
    named<QComboBox>(w, "cboAccountName")->setCurrentText(QStringLiteral("Renamed & Co"));
    click(w, "cmdOK");
    auto* lv1 = named<RowsList>(w, "lv1");
    ASSERT_GT(listRows(lv1), 1);
    lv1->setCurrentRow(1);
    lv1->openCurrent();
    ASSERT_EQ(opened.size(), 1u);
    const qint64 id = opened.front();
    db().exec(QStringLiteral("DELETE FROM Voucher WHERE VoucherID = ?"), {id});
    lv1->openCurrent();
    EXPECT_EQ(opened.size(), 1u) << "opened again: " << opened.back();
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
}

} // namespace ledger_windows_test
