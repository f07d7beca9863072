// The discharge's net balance after the patient is loaded again, by keys on the real platform: a
// discount typed first stands against whichever balance is loaded, and the slip the save stages
// carries the figures it stored.
#include "WardFixture.h"

#include "ipd/frmDischarge.h"

#include <QComboBox>

using namespace vantrel;

namespace keyedDischargeNet {

// Admits two patients, 7 with a balance of 10000 and 8 with 4000, then keys one discharge and
// swaps the patient under a discount already typed. The net on screen has to follow whichever
// balance is loaded, so the 1000 discount gives 9000 for the first patient and 3000 for the
// second. The save then has to store those last figures in the voucher and in the slip's row, with
// nothing left over from the first patient.
class KeyedDischargeNetTest : public WardFixture {
protected:
    void SetUp() override {
        WardFixture::SetUp();
        admit(QStringLiteral("7"), QStringLiteral("Asha Devi"), 10000);
        admit(QStringLiteral("8"), QStringLiteral("Binu Rao"), 4000);
    }
};

TEST_F(KeyedDischargeNetTest, AReloadedPatientsNetIsHisBalanceLessTheDiscountOnScreenAndOnTheSlip) {
    ASSERT_REAL_PLATFORM();
    auto* discharge = Screens::get<frmDischarge>(false);
    RealWindow settle(discharge);
    ASSERT_TRUE(settle.active());
    settle.key(Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(walkEnterRows(settle, discharge,
                            {{"txtDate", "9", "dtpDischargeTime"},
                             {"dtpDischargeTime", nullptr, "txtPurchaseBillNo"},
                             {"txtPurchaseBillNo", nullptr, "cboAccountName"},
                             {"cboAccountName", nullptr, "txtDiscount", true},
                             {"txtDiscount", "1000", "txtReceiptAmt"}}),
              QStringList());
    // A failed EXPECT lets the test run on, so it stops here before keys land in the wrong box.
    if (HasFailure()) return;
    ASSERT_EQ(shownText(discharge, "txtNetBal"), QStringLiteral("9000"));

    auto* patientBox = discharge->findChild<QComboBox*>(QStringLiteral("cboAccountName"));
    const struct {
        const char* reload;
        std::vector<Qt::Key> keysInList;
        const char* balance;
    } reloads[] = {
        {"another patient picked", {Qt::Key_Down, Qt::Key_Return}, "4000.00"},
        {"Enter again on the same one", {Qt::Key_Return}, "4000.00"},
    };
    // The order of the rows matters: Down and Enter move from patient 7 to 8, and the second row's
    // Enter alone then reloads 8. Both must give 4000 - 1000 = 3000; taking the discount off the
    // previous net would give 2000 the second time.
    for (const auto& r : reloads) {
        SCOPED_TRACE(r.reload);
        patientBox->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(listStaysOpen(patientBox));
        for (Qt::Key k : r.keysInList) settle.key(k);
        ASSERT_TRUE(waitForFocusIn(discharge, QStringLiteral("txtDiscount")));
        EXPECT_EQ(shownText(discharge, "cboAccountName"), QStringLiteral("8 - Binu Rao"));
        EXPECT_EQ(shownText(discharge, "txtBalanceAmt"), QLatin1String(r.balance));
        EXPECT_EQ(shownText(discharge, "txtDiscount"), QStringLiteral("1000"));
        EXPECT_EQ(shownText(discharge, "txtNetBal"), QStringLiteral("3000"));
    }

    // Return answers the saved box and N the print question, yet the slip's row is still expected
    // below.
    pressAndAnswerBoxes(settle, discharge, Qt::Key_S, Qt::AltModifier, {QStringLiteral("Discharge Saved"), QStringLiteral("Do You Want to Print")},
                        {Qt::Key_Return, Qt::Key_N});
    EXPECT_EQ(text(QStringLiteral("SELECT NetCommittedAmt || '|' || MarginDiscount || '|' || ON1 FROM Voucher WHERE TransactionType = 'Discharge'")),
              QStringLiteral("4000.0|1000.0|3000.0"));
    // The slip staged by the save: the stored balance, discount and net.
    EXPECT_EQ(RegisterDb.scalar(QStringLiteral("SELECT ON3 || '|' || ON4 || '|' || ON5 FROM Printing")).toString(),
              QStringLiteral("4000.0|1000.0|3000.0"));
    expectBooksBalanced(db());
}

} // namespace keyedDischargeNet
