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
#include "reports/frmMonthlySummary.h"
#include "reports/frmOutstanding.h"
#include "reports/frmPaymentRegister.h"
#include "reports/frmQuickPaymentRegister.h"
#include "reports/frmSaleSummary.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QTreeWidget>

#include <functional>

using namespace vantrel;

namespace listreads_test {

class ListReadsTest : public DayBookFixture {
protected:
    void SetUp() override {
        DayBookFixture::SetUp();
        registerDayBookScreens();
        week();
    }
    // The pickers of a window that is no book screen.
    static void period(QWidget* w, const QDate& from, const QDate& to) {
        w->findChild<QDateEdit*>(QStringLiteral("dtpFromDate"))->setDate(from);
        w->findChild<QDateEdit*>(QStringLiteral("dtpToDate"))->setDate(to);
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
