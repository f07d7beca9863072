// The typed dates of the consultation register, the balance sheet and the depreciation chart, the
// chart's F2 and Escape, the SMS log's Enter order and the other charges master's Enter order, on
// the real platform.
#include "OnScreenFixture.h"

#include "accounts/frmBillSundry.h"
#include "common/Screens.h"
#include "messaging/MessagingScreens.h"
#include "messaging/frmSMSLog.h"
#include "opd/frmPatientEntryRegister.h"
#include "reports/frmBalanceSheet.h"
#include "reports/frmDepriciation.h"
#include "reports/frmTrial.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QRadioButton>
#include <QLineEdit>

using namespace vantrel;

namespace keyed_report_dates {

class KeyedReportDatesTest : public OnScreenFixture {
protected:
    void SetUp() override {
        OnScreenFixture::SetUp();
        registerFinalAccountScreens();
        registerMessagingScreens();
    }
    static bool focusOn(QWidget* screen, const char* name) {
        child(screen, name)->setFocus(Qt::MouseFocusReason);
        return waitForFocusIn(screen, QLatin1String(name));
    }
    static QString boxOf(QWidget* screen, const char* name) { return child<QLineEdit>(screen, name)->text(); }
};

TEST_F(KeyedReportDatesTest, DatesAndEnterOrdersOfReportWindowsAndTheChargesMaster) {
    ASSERT_REAL_PLATFORM();
    {
        // Day and month take the financial year's year; From, Enter, To, Enter, then OK.
        auto* w = Screens::get<frmPatientEntryRegister>(false);
        RealWindow win(w);
        ASSERT_TRUE(win.active());
        ASSERT_TRUE(focusOn(w, "txtFromDate"));
        EXPECT_EQ(walkKeys(win, w, {{"5.6", Qt::Key_Return, Qt::NoModifier, "txtToDate"}, {"15-1-2019", Qt::Key_Return, Qt::NoModifier, "cmdOK"}}),
                  QStringList());
        EXPECT_EQ(boxOf(w, "txtFromDate"), QStringLiteral("05-06-2025"));
        EXPECT_EQ(boxOf(w, "txtToDate"), QStringLiteral("15-01-2026"));
        EXPECT_EQ(child<QDateEdit>(w, "dtpFromDate")->date(), QDate(2025, 6, 5));
        EXPECT_EQ(child<QDateEdit>(w, "dtpToDate")->date(), QDate(2026, 1, 15));
        w->close();
    }
    {
        // No date, or an empty box: the message, the focus stays and the picker keeps its date.
        auto* w = Screens::get<frmBalanceSheet>(false);
        RealWindow win(w);
        ASSERT_TRUE(win.active());
        ASSERT_TRUE(focusOn(w, "txtFromDate"));
        const QDate from = child<QDateEdit>(w, "dtpFromDate")->date();
        win.key(Qt::Key_A, Qt::ControlModifier);
        win.type(QStringLiteral("45-45"));
        pressAndAnswerBoxes(win, w, Qt::Key_Return, Qt::NoModifier, {QStringLiteral("Date not valid!!!")}, {Qt::Key_Return});
        EXPECT_TRUE(waitForFocusIn(w, QStringLiteral("txtFromDate")));
        EXPECT_EQ(boxOf(w, "txtFromDate"), QStringLiteral("45-45"));
        EXPECT_EQ(child<QDateEdit>(w, "dtpFromDate")->date(), from);
        win.key(Qt::Key_A, Qt::ControlModifier);
        win.key(Qt::Key_Delete);
        pressAndAnswerBoxes(win, w, Qt::Key_Return, Qt::NoModifier, {QStringLiteral("Date not valid!!!")}, {Qt::Key_Return});
        EXPECT_TRUE(waitForFocusIn(w, QStringLiteral("txtFromDate")));
        EXPECT_EQ(walkKeys(win, w, {{"15.6", Qt::Key_Return, Qt::NoModifier, "txtToDate"}, {"10/2", Qt::Key_Return, Qt::NoModifier, "cmdOK"}}),
                  QStringList());
        EXPECT_EQ(boxOf(w, "txtFromDate"), QStringLiteral("15-06-2025"));
        EXPECT_EQ(boxOf(w, "txtToDate"), QStringLiteral("10-02-2026"));
        EXPECT_EQ(child<QDateEdit>(w, "dtpToDate")->date(), QDate(2026, 2, 10));
        w->close();
    }
    {
        // The as-on date goes to OK; F2 shows and hides the rate chart, and Escape hides the chart
        // before it closes the window.
        auto* w = Screens::get<frmDepriciation>(false);
        QPointer<QWidget> alive(w);
        RealWindow win(w);
        ASSERT_TRUE(win.active());
        ASSERT_TRUE(focusOn(w, "txtDate"));
        EXPECT_EQ(walkKeys(win, w, {{"30.9", Qt::Key_Return, Qt::NoModifier, "cmdOK"}}), QStringList());
        EXPECT_EQ(boxOf(w, "txtDate"), QStringLiteral("30-09-2025"));
        auto* chart = child(w, "fraInfo");
        EXPECT_FALSE(chart->isVisible());
        win.key(Qt::Key_F2);
        EXPECT_TRUE(chart->isVisible());
        win.key(Qt::Key_F2);
        EXPECT_FALSE(chart->isVisible());
        win.key(Qt::Key_F2);
        win.key(Qt::Key_Escape);
        EXPECT_FALSE(chart->isVisible());
        ASSERT_TRUE(alive && w->isVisible()) << "the first Escape only hides the chart";
        win.key(Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !alive || !alive->isVisible(); }));
    }
    {
        // The SMS log goes From, To, OK by Enter.
        auto* w = Screens::get<frmSMSLog>(false);
        RealWindow win(w);
        ASSERT_TRUE(win.active());
        ASSERT_TRUE(focusOn(w, "dtpFromDate"));
        EXPECT_EQ(walkKeys(win, w, {{nullptr, Qt::Key_Return, Qt::NoModifier, "dtpToDate"}, {nullptr, Qt::Key_Return, Qt::NoModifier, "cmdOK"}}),
                  QStringList());
        w->close();
    }
    // The other charges master: the absolute amount leads to the default value, a percentage to its
    // base, and the GST box to the tax slab only while it is ticked.
    auto* w = Screens::get<frmBillSundry>(false);
    RealWindow win(w);
    ASSERT_TRUE(win.active());
    child<QAbstractButton>(w, "cmdNew")->click();
    ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("txtBillSundryName")));
    EXPECT_EQ(walkEnterRows(win, w, {{"txtBillSundryName", "Discount", "txtPrintName"},
                                     {"txtPrintName", "Disc", "cboAccountName"},
                                     {"cboAccountName", nullptr, "optAdditive"},
                                     {"optAdditive", nullptr, "optAbsoluteAmount"},
                                     {"optAbsoluteAmount", nullptr, "txtPercentage"},
                                     {"txtPercentage", "5", "chkRoundOff"},
                                     {"chkRoundOff", nullptr, "chkGSTApplicable"},
                                     {"chkGSTApplicable", nullptr, "cmdNew"}}),
              QStringList());
    child<QRadioButton>(w, "optPercentage")->setChecked(true);
    child<QCheckBox>(w, "chkGSTApplicable")->setChecked(true);
    ASSERT_TRUE(focusOn(w, "optPercentage"));
    EXPECT_EQ(walkEnterRows(win, w, {{"optPercentage", nullptr, "txtApplyOnPercentage"}, {"txtApplyOnPercentage", "5", "cboApplyOn"}}),
              QStringList());
    ASSERT_TRUE(focusOn(w, "chkGSTApplicable"));
    EXPECT_EQ(walkEnterRows(win, w, {{"chkGSTApplicable", nullptr, "cboVatSlabName"}, {"cboVatSlabName", nullptr, "txtHSNCode"}}),
              QStringList());
}

} // namespace keyed_report_dates
