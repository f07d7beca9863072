// The OPD bill's number box with the platform's own message box, and the keys of the OPD bill
// register's dates and of the doctor commission report, on the real platform.
#include "OnScreenFixture.h"

#include "common/Screens.h"
#include "opd/OpdBill.h"
#include "opd/frmOPDBillRegister.h"
#include "opd/frmOPDBilling.h"
#include "opd/frmShareReports.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

using namespace vantrel;

namespace keyedBillReports {

class KeyedBillReportsTest : public OnScreenFixture {};

// A bill number another bill has: Enter shows "Vch No. Already Exits" in the platform's own box;
// once it is answered the box has the keyboard again with the number as typed, not a new proposal.
TEST_F(KeyedBillReportsTest, ABillNumberInUseKeepsWhatWasTypedThroughItsMessage) {
    ASSERT_REAL_PLATFORM();
    db().exec(QStringLiteral("UPDATE Options SET OT13 = '0000', ON30 = 0"));
    saveConsultationBill(QDate(2025, 6, 1), QStringLiteral("Asha"), 5);
    saveConsultationBill(QDate(2025, 6, 1), QStringLiteral("Asha"), 41);
    auto* w = Screens::get<frmOPDBilling>(false);
    RealWindow win(w);
    ASSERT_TRUE(win.active());
    child(w, "txtBillNo")->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("txtBillNo")));
    auto* billNo = child<QLineEdit>(w, "txtBillNo");
    EXPECT_EQ(billNo->text(), QStringLiteral("0042"));
    win.key(Qt::Key_A, Qt::ControlModifier);
    win.type(QStringLiteral("0005"));
    pressAndAnswerBoxes(win, w, Qt::Key_Return, Qt::NoModifier, {QStringLiteral("Vch No. Already Exits")}, {Qt::Key_Return});
    EXPECT_TRUE(waitForFocusIn(w, QStringLiteral("txtBillNo"))) << focusedName(w).toStdString();
    RealWindow::settle(100);
    EXPECT_EQ(billNo->text(), QStringLiteral("0005"));
    // A number no bill has goes on to the patient ID.
    win.key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(walkKeys(win, w, {{"0042", Qt::Key_Return, Qt::NoModifier, "txtPatientID"}}), QStringList());
}

// The register's typed dates take their year from the financial year and go From, To, OK; a text
// that is no date is refused and keeps the focus. The commission report takes the doctor's
// percentage on Enter in the doctor list, and only then.
TEST_F(KeyedBillReportsTest, TheRegistersDatesAndTheCommissionReportsDoctorGoByEnter) {
    ASSERT_REAL_PLATFORM();
    {
        auto* w = Screens::get<frmOPDBillRegister>(false);
        RealWindow win(w);
        ASSERT_TRUE(win.active());
        child(w, "txtFromDate")->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("txtFromDate")));
        win.key(Qt::Key_A, Qt::ControlModifier);
        win.type(QStringLiteral("32-1"));
        pressAndAnswerBoxes(win, w, Qt::Key_Return, Qt::NoModifier, {QStringLiteral("Date not valid!!!")}, {Qt::Key_Return});
        EXPECT_TRUE(waitForFocusIn(w, QStringLiteral("txtFromDate")));
        EXPECT_EQ(walkKeys(win, w, {{"5.6", Qt::Key_Return, Qt::NoModifier, "txtToDate"}, {"15-1-2019", Qt::Key_Return, Qt::NoModifier, "cmdOK"}}),
                  QStringList());
        EXPECT_EQ(child<QLineEdit>(w, "txtFromDate")->text(), QStringLiteral("05-06-2025"));
        EXPECT_EQ(child<QLineEdit>(w, "txtToDate")->text(), QStringLiteral("15-01-2026"));
        EXPECT_EQ(child<QDateEdit>(w, "dtpToDate")->date(), QDate(2026, 1, 15));
        w->close();
    }
    auto* w = Screens::get<frmProfitReport>(false);
    RealWindow win(w);
    ASSERT_TRUE(win.active());
    auto* doctor = child<QComboBox>(w, "cboDoctorName");
    auto* rate = child<QLineEdit>(w, "txtCommissionRate");
    doctor->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("cboDoctorName")));
    EXPECT_EQ(doctor->currentText(), QStringLiteral("Dr. Rao"));
    EXPECT_EQ(walkKeys(win, w,
                       {{nullptr, Qt::Key_Down, Qt::NoModifier, "cboDoctorName"},
                        {nullptr, Qt::Key_Return, Qt::NoModifier, "txtCommissionRate"},
                        {nullptr, Qt::Key_Return, Qt::NoModifier, "dtpFromDate"},
                        {nullptr, Qt::Key_Return, Qt::NoModifier, "dtpToDate"},
                        {nullptr, Qt::Key_Return, Qt::NoModifier, "cmdOK"}}),
              QStringList());
    EXPECT_EQ(doctor->currentText(), QStringLiteral("Dr. Sen"));
    EXPECT_EQ(rate->text(), QStringLiteral("20"));
    // Another doctor taken with the arrow key leaves the percentage as it stands.
    doctor->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("cboDoctorName")));
    win.key(Qt::Key_Up);
    EXPECT_EQ(doctor->currentText(), QStringLiteral("Dr. Rao"));
    EXPECT_EQ(rate->text(), QStringLiteral("20"));
}

} // namespace keyedBillReports
