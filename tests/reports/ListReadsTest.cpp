// The registers and long lists of the books read their period off the window's thread: while the
// read waits for a worker the window takes no input, stands through Escape and the window system's
// close and shows the rows it had; then it lists the fixture week as ever, to the paisa.
#include "DayBookFixture.h"
#include "FailedReads.h"
#include "ListReads.h"
#include "ScreenDriver.h"

#include "common/Screens.h"
#include "reports/DayBookScreens.h"
#include "reports/frmBalanceSheet.h"
#include "reports/frmBankEntryRegister.h"
#include "reports/frmCapitalLedger.h"
#include "reports/frmCashBankBook.h"
#include "reports/frmCashBookSummary.h"
#include "reports/frmContinueLedger.h"
#include "reports/frmDayBook.h"
#include "reports/frmDayBookDetailed.h"
#include "reports/frmDepriciation.h"
#include "reports/frmGroupLedger.h"
#include "reports/frmLogBook.h"
#include "reports/frmMonthlySummary.h"
#include "reports/frmOutstanding.h"
#include "reports/frmPaymentRegister.h"
#include "reports/frmProfitLoss.h"
#include "reports/frmQuickPaymentRegister.h"
#include "reports/frmSaleSummary.h"
#include "reports/frmSimpleInterest.h"
#include "reports/frmTradingAccount.h"
#include "reports/frmTrial.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>

#include <functional>

using namespace vantrel;

namespace listreads_test {

// Opens the windows of the books over one fixture week and checks what they show around a read.
// One test follows a read that succeeds, from the click to its rows; the other follows a good read
// by one that fails and expects the window to stay on the first. Both describe their windows as
// tables of closures: one opens the window and sets its choices, the named button starts the read,
// and shared helpers do the waiting and comparing. The ids in the expected rows, such as `payment`
// and `receipt`, come from the fixture, so the week must be stored before the tables are built.
class ListReadsTest : public DayBookFixture {
protected:
    // The screens are registered and the week is written before a test body runs, as the bodies
    // ask Screens for their windows and build expected rows from the week's ids.
    void SetUp() override {
        DayBookFixture::SetUp();
        registerDayBookScreens();
        registerBookScreens();
        week();
    }
    // The pickers of a window that is no book screen.
    static void period(QWidget* w, const QDate& from, const QDate& to) {
        // Static, so that the closures in the tables can call it without holding the fixture. It
        // finds the pickers by name and needs both to be there.
        w->findChild<QDateEdit*>(QStringLiteral("dtpFromDate"))->setDate(from);
        w->findChild<QDateEdit*>(QStringLiteral("dtpToDate"))->setDate(to);
    }
    // A window that reads the account or group `name` over the week, on the view its `view` button
    // shows (none: the window has one view).
    template <class Window>
    static QWidget* onWeek(const char* name, const char* view = nullptr) {
        // The account and the period are set before the view button is clicked, and the read
        // itself is left to the caller. The week runs from 2 to 8 June, so what came before the
        // 2nd shows as an opening balance, 100.00 Cr. for Cash. The name must match the combo's
        // text. The `template` keyword is needed because the type of `w` depends on Window.
        auto* w = Screens::get<Window>(false);
        w->template findChild<QComboBox*>(QStringLiteral("cboAccountName"))->setCurrentText(QLatin1String(name));
        period(w, day(2), day(8));
        if (view) w->template findChild<QAbstractButton*>(QLatin1String(view))->click();
        return static_cast<QWidget*>(w);
    }
};

// Each window is opened, read through its button and compared with its rows by checkListRead,
// which gets the reader as a closure so that it can look at the list at more than one moment.
TEST_F(ListReadsTest, EveryListReadsOffTheWindowsThreadStandsThroughAClosingAndShowsItsRows) {
    struct Case {
        const char* label;
        std::function<QWidget*()> open;  // the window, ready for its read
        const char* button;
        std::function<QStringList(QWidget*)> shown;
        QStringList rows;
    };
    // Sets June as the period and writes the header first where one is given. The two payment
    // registers get theirs here because this test opens them directly and not through the menu.
    const auto bookScreen = [this](BookScreen* w, const char* header = nullptr) {
        if (header) w->findChild<QLabel*>(QStringLiteral("lblHeader"))->setProperty("text", QLatin1String(header));
        w->setPeriod(day(1), day(30));
        return static_cast<QWidget*>(w);
    };
    // An expected row is its cells joined by bars. Cash runs through most of them: it opens at
    // 100.00 Cr., takes 2000.00 and 900.00 on the 2nd to stand at 2800.00 Dr., pays 300.00 on the
    // 3rd for 2500.00 and 1500.50 on the 5th for 999.50. The day-wise ledger lists the visit
    // before the receipt, so it passes through 800.00 Dr. where the statement passes through
    // 1900.00 Dr.; both reach 2800.00. Empty rows mean the fixture week has nothing for that list.
    const Case cases[] = {
        {"payment register", [&] { return bookScreen(Screens::get<frmPaymentRegister>(false), "PAYMENT REGISTER"); }, "cmdOK",
         [](QWidget* w) { return listedRows(w, "Lvw1"); },
         {QStringLiteral("%1|03-06-2025|Payment|%1|Cash||300.00|").arg(payment), QStringLiteral("%1|||%1|Rent|300.00||").arg(payment)}},
        {"quick register", [&] { return bookScreen(Screens::get<frmQuickPaymentRegister>(false), "QUICK PAYMENT REGISTER"); }, "cmdOK",
         [](QWidget* w) { return listedRows(w, "LV1"); }, {}},
        {"bank register", [&] { return bookScreen(Screens::get<frmBankEntryRegister>(false)); }, "cmdOK",
         [](QWidget* w) { return listedRows(w, "LV1"); }, {}},
        {"cash book summary", [&] { return bookScreen(Screens::get<frmCashBookSummary>(false)); }, "cmdOK",
         [](QWidget* w) { return listedRows(w, "Grid"); },
         {QStringLiteral("02-06-2025|-100.00|2900.00|0.00|2800.00"), QStringLiteral("03-06-2025|2800.00|0.00|300.00|2500.00"),
          QStringLiteral("05-06-2025|2500.00|0.00|1500.50|999.50")}},
        {"monthly summary",
         [&] {
             // The account is picked by the id kept in the combo's data, not by its text. The test
             // takes two rows from the third on, June and July: Rent's 300.00 less 50.00 leaves
             // 250.00 Dr., which July carries on with no entry of its own.
             auto* w = Screens::get<frmMonthlySummary>(false);
             auto* accounts = w->findChild<QComboBox*>(QStringLiteral("cboSearch"));
             accounts->setCurrentIndex(accounts->findData(Rent));
             return static_cast<QWidget*>(w);
         },
         "cmdOK", [](QWidget* w) { return listedRows(w, "Lv1").mid(2, 2); },
         {QStringLiteral("June - 2025|300.00|50.00|250.00 Dr."), QStringLiteral("July - 2025|0.00|0.00|250.00 Dr.")}},
        {"sale summary",
         [&] {
             // Not a book screen, so its pickers are set by name. The week has no sale, and the
             // list is expected to stay empty.
             auto* w = Screens::get<frmSaleSummary>(false);
             period(w, day(1), day(30));
             return static_cast<QWidget*>(w);
         },
         "cmdOK", [](QWidget* w) { return listedRows(w, "lv1"); }, {}},
        {"outstanding", [&] { return static_cast<QWidget*>(Screens::get<frmOutstanding>(false)); }, "cmdOK",
         [](QWidget* w) { return listedRows(w, "GridPaybleAlphabetical") + listedRows(w, "GridReceivableAlphabetical"); }, {}},
        {"capital ledger",
         [&] {
             // The period shows in the rows: the opening balance is dated its first day, 1 June,
             // and the profit and loss line its last, 30 June.
             auto* w = Screens::get<frmCapitalLedger>(false);
             period(w, day(1), day(30));
             return static_cast<QWidget*>(w);
         },
         "cmdOK", [](QWidget* w) { return listedRows(w, "Lv1"); },
         {QStringLiteral("|||A/c Name : Capital Account|||||"), QStringLiteral("01-06-2025|||Opening Balance||0.00|0.00 Cr.|Capital Account|2"),
          QStringLiteral("30-06-2025|Jrnl|0|Profit & Loss||0.00|0.00 Cr.|Capital Account|2")}},
        {"account statement", [] { return onWeek<frmLogBook>("Cash", "cmdStatement"); }, "cmdOK",
         [](QWidget* w) { return listedRows(w, "lv2"); },
         {QStringLiteral("|02-06-2025||Opening Balance|||||100.00|100.00 Cr.||"),
          QStringLiteral("%1|02-06-2025|Receipt|Ram Kumar [advance]||||2000.00||1900.00 Dr.|(+) Tax = 0|").arg(receipt),
          QStringLiteral("%1|02-06-2025|OPD Entry|Discount []||||900.00||2800.00 Dr.|(+) Tax = 0|").arg(visit),
          QStringLiteral("%1|03-06-2025|Payment|Rent []|||||300.00|2500.00 Dr.|(+) Tax = 0|").arg(payment),
          QStringLiteral("%1|05-06-2025|Contra|State Bank []|||||1500.50|999.50 Dr.|(+) Tax = 0|").arg(contra)}},
        {"T-ledger", [] { return onWeek<frmLogBook>("Cash", "cmdTLedger"); }, "cmdOK",
         [](QWidget* w) { return listedRows(w, "lvTLedger"); },
         {QStringLiteral("02-06-2025|Rect|||2000.00|||03-06-2025|Pmnt|||300.00"),
          QStringLiteral("02-06-2025|OPD Entry|||900.00|||05-06-2025|Contra|||1500.50")}},
        {"day-wise ledger", [] { return onWeek<frmLogBook>("Cash", "cmdHandyLedger"); }, "cmdOK",
         [](QWidget* w) { return listedRows(w, "lv3"); },
         {QStringLiteral("02-06-2025|OPD Entry|900.00||800.00 Dr."), QStringLiteral("02-06-2025|Receipt|2000.00||2800.00 Dr."),
          QStringLiteral("03-06-2025|Payment||300.00|2500.00 Dr."), QStringLiteral("05-06-2025|Contra||1500.50|999.50 Dr.")}},
        {"bill-wise ledger", [] { return onWeek<frmLogBook>("Ram Kumar", "cmdBillWiseLog"); }, "cmdOK",
         [](QWidget* w) { return listedRows(w, "lv15"); }, {}},
        {"interest", [] {
             // The rate has to be in its box before the read. Days count from the entry to 8 June,
             // 6 for the 2nd and 3 for the 5th, and the rate works by a month of 30 days: 2000.00
             // x 12 / 100 x 6 / 30 = 48.00, and 900.00 likewise gives 21.60. The amounts paid out
             // show 0.00.
             QWidget* w = onWeek<frmLogBook>("Cash", "cmdInterest");
             w->findChild<QLineEdit*>(QStringLiteral("txtInterestRate"))->setText(QStringLiteral("12"));
             return w;
         }, "cmdOK", [](QWidget* w) { return listedRows(w, "lvInterest"); },
         {QStringLiteral("02-06-2025|||Opening Balance||100.00|6||0.00"),
          QStringLiteral("02-06-2025|Rect|%1|Ram Kumar|2000.00||6|48.00|").arg(receipt),
          QStringLiteral("02-06-2025|OPD Entry|%1|Discount|900.00||6|21.60|").arg(visit),
          QStringLiteral("03-06-2025|Pmnt|%1|Rent||300.00|5||0.00").arg(payment),
          QStringLiteral("05-06-2025|Contra|%1|State Bank||1500.50|3||0.00").arg(contra)}},
        {"group ledger", [] { return onWeek<frmGroupLedger>("CASH-IN-HAND"); }, "cmdOK",
         [](QWidget* w) { return listedRows(w, "lv1").mid(3, 5); },
         {QStringLiteral("02-06-2025|||Opening Balance|||100.00|100.00 Cr.|1|Cash : |Y"),
          QStringLiteral("02-06-2025|Receipt||Ram Kumar|advance|2000.00||1900.00 Dr.|1|Cash : |Y"),
          QStringLiteral("02-06-2025|OPD Entry||Discount||900.00||2800.00 Dr.|1|Cash : |Y"),
          QStringLiteral("03-06-2025|Payment||Rent|||300.00|2500.00 Dr.|1|Cash : |Y"),
          QStringLiteral("05-06-2025|Contra||State Bank|||1500.50|999.50 Dr.|1|Cash : |Y")}},
    };
    // Several cases use the same window class on different views, so each window is closed before
    // the next case opens its own.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QWidget* w = c.open();
        ScreenDriver s(w);
        ASSERT_TRUE(s.active());
        checkListRead(w, c.button, [&] { return c.shown(w); }, c.rows);
        Screens::close(w);
    }
}

// Every list window of the books over a read that fails after a good one (the file's lines out of
// reach, the period or the choice moved meanwhile): the window keeps the good read whole — its rows,
// every box and label beside them, and what its print stages — and says that the read failed.
TEST_F(ListReadsTest, AReadThatFailsLeavesEveryListWindowOnItsLastRead) {
    db().exec(QStringLiteral("INSERT INTO Company (CompanyName, city) VALUES ('Sunrise Clinic', 'Pune')"));
    // A book screen over June, with its header where the menu writes one; the next read asks for
    // the first ten days.
    const auto book = [](BookScreen* w, const char* header = nullptr) {
        // `w` was already fetched while the table was being built, so these windows exist before
        // the first case runs; the closure just sets the header and the period. The helpers below
        // take a getter instead and fetch their window when the case opens it.
        return [w, header] {
            if (header) w->findChild<QLabel*>(QStringLiteral("lblHeader"))->setProperty("text", QLatin1String(header));
            w->setPeriod(day(1), day(30));
            return static_cast<QWidget*>(w);
        };
    };
    // The cast holds because this change is given to book screens alone. The period must differ
    // from June, or a window that took over the failed read's period could not be told from one
    // that kept the old.
    const auto tenDays = [](QWidget* w) { static_cast<BookScreen*>(w)->setPeriod(day(1), day(10)); };
    // Takes a getter of whatever window type and returns a closure that fetches the window, then
    // sets June.
    const auto june = [](auto get) {
        return [get] {
            QWidget* w = get();
            period(w, day(1), day(30));
            return w;
        };
    };
    // Ends on the 4th and so leaves out the contra of 1500.50 on the 5th: a list that followed the
    // failed read would lose a row the good one had.
    const auto firstDays = [](QWidget* w) { period(w, day(1), day(4)); };
    // The account book over the week on the view its button shows.
    const auto logBook = [](const char* view, const char* name = "Cash") { return [view, name] { return onWeek<frmLogBook>(name, view); }; };
    // An interest window over the week at 12 per cent.
    const auto interest = [](auto get) {
        // The account book's getter has already chosen Cash, the week and the interest view;
        // setting the first two again to the same values changes nothing. The other two interest
        // windows arrive without a choice and need all three settings.
        return [get] {
            QWidget* w = get();
            w->findChild<QComboBox*>(QStringLiteral("cboAccountName"))->setCurrentText(QStringLiteral("Cash"));
            period(w, day(2), day(8));
            w->findChild<QLineEdit*>(QStringLiteral("txtInterestRate"))->setText(QStringLiteral("12"));
            return w;
        };
    };
    // For the windows that are read as on one date and have a single picker.
    const auto asOnAnotherDay = [](QWidget* w) { w->findChild<QDateEdit*>(QStringLiteral("dtpDate"))->setDate(day(4)); };
    // Moves the account and the period together, so both the name and the dates beside the list
    // would give away a window that followed the failed read.
    const auto anotherAccount = [](QWidget* w) {
        w->findChild<QComboBox*>(QStringLiteral("cboAccountName"))->setCurrentText(QStringLiteral("Rent"));
        period(w, day(1), day(4));
    };
    // Each entry gives the window, the button of its read, the change made before the read that
    // fails, and the print button. Three entries, the payment register and the day-wise and
    // bill-wise ledgers, name no print button. The last entry also names its tables, Account and
    // AccountsGroup, because it lists accounts and groups and not entries.
    const FailedReadCase cases[] = {
        {"day book", book(Screens::get<frmDayBook>(false)), "cmdOK", tenDays, "cmdPrint"},
        {"day book cum cash book", book(Screens::get<frmDayBookDetailed>(false)), "cmdOK",
         [](QWidget* w) {
             w->findChild<QAbstractButton*>(QStringLiteral("cmdClose1"))->click();
             static_cast<BookScreen*>(w)->setPeriod(day(1), day(10));
         },
         "cmdPrint"},
        {"cash and bank book", book(Screens::get<frmCashBankBook>(false)), "cmdOK", tenDays, "cmdPrint"},
        {"cash book summary", book(Screens::get<frmCashBookSummary>(false)), "cmdOK", tenDays, "cmdPrint"},
        {"payment register", book(Screens::get<frmPaymentRegister>(false), "PAYMENT REGISTER"), "cmdOK", tenDays},
        {"quick register", book(Screens::get<frmQuickPaymentRegister>(false), "QUICK PAYMENT REGISTER"), "cmdOK", tenDays, "cmdPrint"},
        {"bank register", book(Screens::get<frmBankEntryRegister>(false)), "cmdOK", tenDays, "cmdPrint"},
        {"monthly summary",
         [] {
             auto* w = Screens::get<frmMonthlySummary>(false);
             auto* accounts = w->findChild<QComboBox*>(QStringLiteral("cboSearch"));
             accounts->setCurrentIndex(accounts->findData(Cash));
             return static_cast<QWidget*>(w);
         },
         "cmdOK",
         [](QWidget* w) {
             // Here it is the account that moves between the two reads, from Cash to Rent, as this
             // case sets no period.
             auto* accounts = w->findChild<QComboBox*>(QStringLiteral("cboSearch"));
             accounts->setCurrentIndex(accounts->findData(Rent));
         },
         "cmdPrint"},
        {"sale summary", june([] { return Screens::get<frmSaleSummary>(false); }), "cmdOK", firstDays, "cmdPrint"},
        {"outstanding", [] { return static_cast<QWidget*>(Screens::get<frmOutstanding>(false)); }, "cmdOK", asOnAnotherDay, "cmdPrint"},
        {"capital ledger", june([] { return Screens::get<frmCapitalLedger>(false); }), "cmdOK", firstDays, "cmdPrint"},
        {"ledger", logBook("cmdLedger"), "cmdOK", anotherAccount, "cmdPrint"},
        {"account statement", logBook("cmdStatement"), "cmdOK", anotherAccount, "cmdPrint"},
        {"T-ledger", logBook("cmdTLedger"), "cmdOK", anotherAccount, "cmdPrint"},
        {"day-wise ledger", logBook("cmdHandyLedger"), "cmdOK", anotherAccount},
        {"bill-wise ledger", logBook("cmdBillWiseLog", "Ram Kumar"), "cmdOK", anotherAccount},
        {"interest view", interest([] { return onWeek<frmLogBook>("Cash", "cmdInterest"); }), "cmdOK", anotherAccount, "cmdPrint"},
        {"group ledger", [] { return onWeek<frmGroupLedger>("CASH-IN-HAND"); }, "cmdOK", firstDays, "cmdPrint"},
        {"closing trial", june([] { return Screens::get<frmTrial>(false); }), "cmdOK", firstDays, "cmdPrint"},
        {"trading account", june([] { return Screens::get<frmTradingAccount>(false); }), "cmdOK", firstDays, "cmdPrint"},
        {"profit and loss", june([] { return Screens::get<frmProfitLoss>(false); }), "cmdOK", firstDays, "cmdPrint"},
        {"balance sheet", june([] { return Screens::get<frmBalanceSheet>(false); }), "cmdOK", firstDays, "cmdPrint"},
        {"depreciation chart", [] { return static_cast<QWidget*>(Screens::get<frmDepriciation>(false)); }, "cmdOK", asOnAnotherDay,
         "cmdPrint"},
        {"simple interest", interest([] { return static_cast<QWidget*>(Screens::get<frmSimpleInterest>(false)); }), "cmdOK",
         anotherAccount, "cmdPrint"},
        {"cumulative interest", interest([] { return static_cast<QWidget*>(Screens::get<frmIntrestCalculation>(false)); }), "cmdOK",
         anotherAccount, "cmdPrint"},
        // The choices' list: of accounts read, then of groups asked; the ticks name what was listed.
        {"continuous ledger's choices", [] { return static_cast<QWidget*>(Screens::get<frmContinueLedger>(false)); }, "cmdgo",
         [](QWidget* w) { w->findChild<QRadioButton*>(QStringLiteral("opgroup"))->setChecked(true); }, "cmdprint",
         {QStringLiteral("Account"), QStringLiteral("AccountsGroup")},
         [](QWidget* w) {
             // The second column holds the account's id as text, so it is compared with Cash
             // written as text, and the tick goes on the first column. If Cash is not listed,
             // nothing is ticked.
             auto* list = w->findChild<QTreeWidget*>(QStringLiteral("Lv1"));
             for (int i = 0; i < list->topLevelItemCount(); ++i)
                 if (list->topLevelItem(i)->text(1) == QString::number(Cash)) list->topLevelItem(i)->setCheckState(0, Qt::Checked);
         }},
    };
    for (const FailedReadCase& c : cases) expectFailedReadKeepsTheLastRead(db(), c);
}

} // namespace listreads_test
