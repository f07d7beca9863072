// Enter orders of the simple interest screen and the cumulative interest form, and the balance
// sheet's keys (Enter on Final to the From date, Right arrow from the liabilities to the assets), on
// the real platform.
#include "OnScreenFixture.h"

#include "common/Screens.h"
#include "reports/frmTrial.h"
#include "reports/OutstandingScreens.h"
#include "reports/frmBalanceSheet.h"
#include "reports/frmSimpleInterest.h"

#include <QAbstractButton>

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPointer>
#include <QTreeWidget>

using namespace vantrel;

namespace keyed_sheet_interest {

// Drives three report windows by real key presses, one window at a time, each closed before the
// next is opened. Every walk starts from a box that focusOn has confirmed as focused, and then
// compares where each key leads; an empty list from walkKeys means that no step went astray. The
// interest walks also type dates without a year, and the balance sheet has to be listed before its
// arrow key can be tried.
class KeyedSheetAndInterestTest : public OnScreenFixture {
protected:
    // The base set-up runs first, and both groups of screens are registered before a test asks
    // Screens for one of their windows.
    void SetUp() override {
        OnScreenFixture::SetUp();
        registerFinalAccountScreens();
        registerOutstandingScreens();
    }
    // Returns whether the focus arrived, so that a test can stop before sending keys to the wrong
    // box.
    static bool focusOn(QWidget* screen, const char* name) {
        child(screen, name)->setFocus(Qt::MouseFocusReason);
        return waitForFocusIn(screen, QLatin1String(name));
    }
};

TEST_F(KeyedSheetAndInterestTest, InterestInputsGoByEnter) {
    ASSERT_REAL_PLATFORM();
    {
        SCOPED_TRACE("simple interest");
        auto* w = Screens::get<frmSimpleInterest>(false);
        RealWindow win(w);
        ASSERT_TRUE(win.active());
        ASSERT_TRUE(focusOn(w, "cboAccountName"));
        EXPECT_EQ(walkKeys(win, w,
                           {{nullptr, Qt::Key_Return, {}, "txtInterestRate"},
                            {"12", Qt::Key_Return, {}, "txtInterestRate1"},
                            {"6", Qt::Key_Return, {}, "cboYearDays"},
                            {nullptr, Qt::Key_Return, {}, "txtGraceDays"},
                            {"0", Qt::Key_Return, {}, "txtGraceDays1"},
                            {"0", Qt::Key_Return, {}, "txtFromDate"},
                            {"1.4", Qt::Key_Return, {}, "txtToDate"},
                            {"30.4", Qt::Key_Return, {}, "cmdOK"}}),
                  QStringList());
        // The year comes from the window: 1.4 typed alone has to reach the picker as 1 April 2025,
        // and 30.4 as 30 April 2025.
        EXPECT_EQ(child<QDateEdit>(w, "dtpFromDate")->date(), QDate(2025, 4, 1));
        EXPECT_EQ(child<QDateEdit>(w, "dtpToDate")->date(), QDate(2025, 4, 30));
        Screens::close(w);
    }
    {
        SCOPED_TRACE("cumulative interest");
        auto* w = Screens::get<frmIntrestCalculation>(false);
        RealWindow win(w);
        ASSERT_TRUE(win.active());
        ASSERT_TRUE(focusOn(w, "cboAccountName"));
        EXPECT_EQ(walkKeys(win, w, {{nullptr, Qt::Key_Return, {}, "txtInterestRate"}}), QStringList());
        // The focus is set by hand here, so the boxes between the rate and the From date are not
        // part of this check.
        ASSERT_TRUE(focusOn(w, "txtFromDate"));
        EXPECT_EQ(walkKeys(win, w, {{"1.4", Qt::Key_Return, {}, "txtToDate"}, {"30.4", Qt::Key_Return, {}, "cmdOK"}}), QStringList());
        Screens::close(w);
    }
}

TEST_F(KeyedSheetAndInterestTest, BalanceSheetFinalAndRightArrow) {
    ASSERT_REAL_PLATFORM();
    auto* w = Screens::get<frmBalanceSheet>(false);
    RealWindow win(w);
    ASSERT_TRUE(win.active());
    ASSERT_TRUE(focusOn(w, "chkFinalBalanceSheet"));
    EXPECT_EQ(walkKeys(win, w, {{nullptr, Qt::Key_Return, {}, "txtFromDate"}}), QStringList());
    EXPECT_FALSE(child<QCheckBox>(w, "chkFinalBalanceSheet")->isChecked()) << "Enter moves on, it does not tick";

    child<QAbstractButton>(w, "cmdOK")->click();
    auto* liabilities = child<QTreeWidget>(w, "LV1");
    // The wait ends once a row is there, because topLevelItem(0) on an empty tree is null and the
    // steps below need a real row.
    ASSERT_TRUE(QTest::qWaitFor([&] { return liabilities->topLevelItemCount() > 0; }));
    // Makes the first liability current before the list is focused, so the Right arrow is pressed
    // from a known row.
    liabilities->setCurrentItem(liabilities->topLevelItem(0));
    ASSERT_TRUE(focusOn(w, "LV1"));
    EXPECT_EQ(walkKeys(win, w, {{nullptr, Qt::Key_Right, {}, "lv2"}}), QStringList());
    Screens::close(w);
}

} // namespace keyed_sheet_interest
