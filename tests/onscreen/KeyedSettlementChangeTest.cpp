// A saved discharge reopened and changed by keys on the real platform: Enter walks from the date to
// the save past the patient, who stays fixed, and the update rewrites the settlement.
#include "WardFixture.h"

#include "ipd/Discharge.h"
#include "ipd/frmDischarge.h"

#include <QLineEdit>

using namespace vantrel;

namespace keyedSettlementChange {

// Stores an admission and its discharge through the data functions, with no window open, then
// loads that voucher into the discharge window and changes it from the keyboard. The ids handed
// back tie the steps together: the voucher id reopens the document and later reads it back, and
// the account id leads to the patient's balance, bill lines and status. The closing checks read
// the database, so they show what the update stored and not just what the window displays.
class KeyedSettlementChangeTest : public WardFixture {};

TEST_F(KeyedSettlementChangeTest, AReopenedDischargeIsWalkedByEnterPastItsFixedPatientAndUpdated) {
    ASSERT_REAL_PLATFORM();
    const AdmissionIds ids = admit(QStringLiteral("7"), QStringLiteral("Asha Devi"), 15000);
    DischargeInput in;
    in.date = QDate(2025, 6, 9);
    in.time = QStringLiteral("11:30:00");
    in.slipNo = QStringLiteral("1");
    in.patientName = QStringLiteral("7 - Asha Devi");
    const PatientBalance b = patientBalance(db(), ids.accountId);
    in.debit = b.debit;
    in.balance = b.balance;
    in.pay.cash = in.receipt = b.balance;
    in.lines = runningBill(db(), ids.accountId);
    const SavedDischarge saved = saveDischarge(db(), in, {QStringLiteral("admin"), QStringLiteral("1"), SuperUserPosition});

    auto* discharge = Screens::get<frmDischarge>(false);
    RealWindow settle(discharge);
    ASSERT_TRUE(settle.active());
    discharge->LoadDischargeForEdit(saved.voucherId);
    // The walk ends on this same button, so the load must have turned it to Update before any key
    // is sent.
    ASSERT_EQ(discharge->cmdNew->Caption(), QStringLiteral("&Update"));
    EXPECT_EQ(walkEnterRows(settle, discharge,
                            {{"txtDate", nullptr, "dtpDischargeTime"},
                             {"dtpDischargeTime", nullptr, "txtPurchaseBillNo"},
                             {"txtPurchaseBillNo", nullptr, "txtDiscount"},
                             {"txtDiscount", "500", "txtReceiptAmt"},
                             {"txtReceiptAmt", nullptr, "txtLongNarration"},
                             {"txtLongNarration", "settled again", "cmdNew"}}),
              QStringList());
    // After a failed walk the focus may be on another box, and the Return below would not press
    // Update.
    if (HasFailure()) return;
    pressAndAnswerBoxes(settle, discharge, Qt::Key_Return, Qt::NoModifier,  // Enter on Update
                        {QStringLiteral("Discharge Saved"), QStringLiteral("Do You Want to Print")}, {Qt::Key_Return, Qt::Key_N});
    // The slip number 1 was walked past without typing, so finding it beside the new discount and
    // narration shows that the update kept it.
    EXPECT_EQ(text(QStringLiteral("SELECT MarginDiscount || '|' || LongNarration || '|' || VchNo FROM Voucher WHERE VoucherID = ?"),
                   {saved.voucherId}),
              QStringLiteral("500.0|settled again|1"));
    EXPECT_EQ(text(QStringLiteral("SELECT Status FROM Account WHERE AccountID = ?"), {ids.accountId}), QStringLiteral("Close"));
    expectBooksBalanced(db());
}

} // namespace keyedSettlementChange
