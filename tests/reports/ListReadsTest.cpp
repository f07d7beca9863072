// The registers and long lists of the books read their period off the window's thread: while the
// read waits for a worker the window takes no input, stands through Escape and the window system's
// close and shows the rows it had; then it lists the fixture week as ever, to the paisa.
#include "DayBookFixture.h"
#include "ScreenDriver.h"
#include "ListReads.h"

#include "common/Screens.h"
#include "reports/DayBookScreens.h"
#include "reports/frmBankEntryRegister.h"
#include "reports/frmCapitalLedger.h"
#include "reports/frmCashBookSummary.h"
#include "reports/frmGroupLedger.h"
#include "reports/frmLogBook.h"
#include "reports/frmMonthlySummary.h"
#include "reports/frmOutstanding.h"
#include "reports/frmPaymentRegister.h"
#include "reports/frmQuickPaymentRegister.h"
#include "reports/frmSaleSummary.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

#include <functional>

using namespace vantrel;

namespace listreads_test {

class ListReadsTest : public DayBookFixture {
protected:
    void SetUp() override {
        DayBookFixture::SetUp();
        registerDayBookScreens();
        registerBookScreens();
        week();
    }
    // The pickers of a window that is no book screen.
    static void period(QWidget* w, const QDate& from, const QDate& to) {
        w->findChild<QDateEdit*>(QStringLiteral("dtpFromDate"))->setDate(from);
        w->findChild<QDateEdit*>(QStringLiteral("dtpToDate"))->setDate(to);
    }
    // A window that reads the account or group `name` over the week, on the view its `view` button
    // shows (none: the window has one view).
    template <class Window>
    static QWidget* onWeek(const char* name, const char* view = nullptr) {
        auto* w = Screens::get<Window>(false);
        w->template findChild<QComboBox*>(QStringLiteral("cboAccountName"))->setCurrentText(QLatin1String(name));
        period(w, day(2), day(8));
        if (view) w->template findChild<QAbstractButton*>(QLatin1String(view))->click();
        return static_cast<QWidget*>(w);
    }
};

TEST_F(ListReadsTest, EveryListReadsOffTheWindowsThreadStandsThroughAClosingAndShowsItsRows) {
    struct Case {
        const char* label;
        std::function<QWidget*()> open;  // the window, ready for its read
        const char* button;
        std::function<QStringList(QWidget*)> shown;
        QStringList rows;
    };
    const auto bookScreen = [this](BookScreen* w, const char* header = nullptr) {
        if (header) w->findChild<QLabel*>(QStringLiteral("lblHeader"))->setProperty("text", QLatin1String(header));
        w->setPeriod(day(1), day(30));
        return static_cast<QWidget*>(w);
    };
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
             auto* w = Screens::get<frmMonthlySummary>(false);
             auto* accounts = w->findChild<QComboBox*>(QStringLiteral("cboSearch"));
             accounts->setCurrentIndex(accounts->findData(Rent));
             return static_cast<QWidget*>(w);
         },
         "cmdOK", [](QWidget* w) { return listedRows(w, "Lv1").mid(2, 2); },
         {QStringLiteral("June - 2025|300.00|50.00|250.00 Dr."), QStringLiteral("July - 2025|0.00|0.00|250.00 Dr.")}},
        {"sale summary",
         [&] {
             auto* w = Screens::get<frmSaleSummary>(false);
             period(w, day(1), day(30));
             return static_cast<QWidget*>(w);
         },
         "cmdOK", [](QWidget* w) { return listedRows(w, "lv1"); }, {}},
        {"outstanding", [&] { return static_cast<QWidget*>(Screens::get<frmOutstanding>(false)); }, "cmdOK",
         [](QWidget* w) { return listedRows(w, "GridPaybleAlphabetical") + listedRows(w, "GridReceivableAlphabetical"); }, {}},
        {"capital ledger",
         [&] {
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QWidget* w = c.open();
        ScreenDriver s(w);
        ASSERT_TRUE(s.active());
        checkListRead(w, c.button, [&] { return c.shown(w); }, c.rows);
        Screens::close(w);
    }
}

} // namespace listreads_test
