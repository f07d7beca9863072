// The in-patient road typed key by key on the real platform, each screen along its Enter order, the
// program's own message boxes answered by keys: an admission with a package, a discount and an
// advance; a treatment bill of two lines; the discharge, which settles the patient to exactly zero.
// After every save the window that asked has the keyboard again, and its boxes belong to it.
#include "OnScreenFixture.h"

#include "clinic/Wards.h"
#include "ipd/Admission.h"
#include "ipd/frmAdmission.h"
#include "ipd/frmDischarge.h"
#include "ipd/frmTreatment.h"

#include "platform/Dates.h"

#include <QLineEdit>

using namespace vantrel;

namespace {

// Follows one patient account through three screens on one database, with the ledger as the thread
// between them. SetUp stores the ward, bed, nurse and package that the admission picks from; the
// admission creates the account, and its id, read back by query, keys the later checks. The signed
// sum of that account's ledger rows must go 11500 after the admission, 11610 after the bill and 0
// after the discharge. The steps depend on that order, so the test returns early where a failed
// key walk would make the later figures meaningless.
class KeyedInPatientRoadTest : public OnScreenFixture {
protected:
    // The admission walk rests on these rows: it types nothing for the ward and bed and still
    // expects General and B-1, and types only "n" for Nurse Mary and "de" for Delivery. Another
    // ward, or a second name with the same first letters, could change what the walk picks.
    void SetUp() override {
        OnScreenFixture::SetUp();
        saveWard(db(), HeldRow(), QStringLiteral("General"));
        saveBed(db(), HeldRow(), QStringLiteral("B-1"));
        account(db().nextNumber(QStringLiteral("Account"), QStringLiteral("AccountID")), QStringLiteral("Nurse Mary"), kTreatmentStaffGroup, 0,
                QStringLiteral("D"), 0);
        // The price given here is the start of the arithmetic below: 15000 less discount and
        // advance is what the patient owes after admission.
        saveServiceHead(db(), HeldRow(), QStringLiteral("Delivery"), RowPick{0, QStringLiteral("IPD Charges")}, QStringLiteral("15000"));
    }


    QString shown(QWidget* screen, const char* box) { return child<QLineEdit>(screen, box)->text(); }
};

TEST_F(KeyedInPatientRoadTest, AdmissionTreatmentBillAndDischargeSettleThePatientToZero) {
    ASSERT_REAL_PLATFORM();

    // ---- the admission: its Enter chain from the date to the notes, then Save ---------------
    auto* admission = Screens::get<frmAdmission>(false);
    RealWindow admit(admission);
    ASSERT_TRUE(admit.active());
    // On the real platform focus arrives through the event loop, so the walk must not start typing
    // before the date box has it.
    ASSERT_TRUE(waitForFocusIn(admission, QStringLiteral("txtDate")));
    // A row names the box that must hold the keyboard, the text typed there (nullptr types
    // nothing) and the box Enter must lead to. The comparison with an empty list means that no
    // step went astray. This walk stops after the package so that the price it brings can be
    // checked before the discount is typed over it.
    EXPECT_EQ(walkEnterRows(admit, admission,
                            {{"txtDate", "5", "dtpTime"},
                             {"dtpTime", nullptr, "txtPatientRegdNo"},
                             {"txtPatientRegdNo", nullptr, "txtName"},
                             {"txtName", "asha devi", "cboFatherName"},
                             {"cboFatherName", "ram lal", "cboMotherName"},
                             {"cboMotherName", nullptr, "cboAddress"},
                             {"cboAddress", "mg road", "cboCity"},
                             {"cboCity", "pune", "cboState"},
                             {"cboState", nullptr, "cboGender"},
                             {"cboGender", nullptr, "txtAge", true},
                             {"txtAge", "30", "txtMobile"},
                             {"txtMobile", "9876543210", "cboMaritalStatus"},
                             {"cboMaritalStatus", nullptr, "cboRefyBy"},
                             {"cboRefyBy", nullptr, "cboDoctorName"},
                             {"cboDoctorName", "d", "txtBloodGroup", true},
                             {"txtBloodGroup", "b+", "txtWeight"},
                             {"txtWeight", "55", "txtBP"},
                             {"txtBP", "120/80", "txtAdharCardNo"},
                             {"txtAdharCardNo", nullptr, "cboWardName"},
                             {"cboWardName", nullptr, "cboBedName", true},
                             {"cboBedName", nullptr, "cboTreatmentBy"},
                             {"cboTreatmentBy", "n", "txtCardNo", true},
                             {"txtCardNo", nullptr, "cboPackageName"},
                             {"cboPackageName", "de", "txtAmount", true}}),
              QStringList());
    // EXPECT does not stop a test. After a walk that went wrong the keys would land in other
    // boxes, so the test ends here instead of reporting a string of follow-on errors.
    if (HasFailure()) return;
    // Only "5" was typed; the box completes it to the fifth of the current month.
    EXPECT_EQ(shown(admission, "txtDate"), typedDate(thisMonths(5)));
    EXPECT_EQ(shown(admission, "txtAmount"), QStringLiteral("15000"));  // the package's price, once its box is left
    EXPECT_EQ(walkEnterRows(admit, admission,
                            {{"txtAmount", nullptr, "txtDsicountPercentage"},
                             {"txtDsicountPercentage", "10", "txtDicsountAmt"},
                             {"txtDicsountAmt", nullptr, "txtNetAmt"},
                             {"txtNetAmt", nullptr, "txtAdvance"},
                             {"txtAdvance", "2000", "txtBalAmt"},
                             {"txtBalAmt", nullptr, "txtNotes"}}),
              QStringList());
    // 10 percent of 15000 is 1500, which leaves 13500.
    EXPECT_EQ(shown(admission, "txtNetAmt"), QStringLiteral("13500"));
    // 13500 less the advance of 2000 is 11500, the amount the ledger must show once the admission
    // is saved.
    EXPECT_EQ(shown(admission, "txtBalAmt"), QStringLiteral("11500"));
    // Saved: OK; print: No. The reset leaves the keyboard in the date for the following admission.
    pressAndAnswerBoxes(admit, admission, Qt::Key_S, Qt::AltModifier,
                        {QStringLiteral("New Patient Registration Saved "), QStringLiteral("Do You Want to Print")}, {Qt::Key_Return, Qt::Key_N});
    EXPECT_TRUE(waitForFocusIn(admission, QStringLiteral("txtDate")));
    // The count helper returns the number the query yields, here an account id and not a tally.
    // The query has no ordering, so it counts on the new patient being the one account in this
    // group.
    const qint64 patient = count(QStringLiteral("SELECT AccountID FROM Account WHERE AccountsGroupID = 56"));
    ASSERT_GT(patient, 0);
    // In SQL, joining NULL to a text gives NULL, so a single empty field would wipe out the whole
    // line. IFNULL puts a dash in its place, and a failure then shows which field was not saved.
    EXPECT_EQ(text(QStringLiteral("SELECT IFNULL(ServiceName, '-') || '|' || IFNULL(WardName, '-') || '|' || IFNULL(BedName, '-') || '|' ||"
                                  " IFNULL(DoctorName, '-') || '|' || IFNULL(PayeeName, '-') FROM Account WHERE AccountID = ?"),
                   {patient}),
              QStringLiteral("Delivery|General|B-1|Dr. Rao|Nurse Mary"));
    // Debits are stored as positive amounts and credits as negative, so the plain sum is what the
    // patient owes: the same 11500 the screen showed as the balance.
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT SUM(Amount1) FROM Ledger WHERE AccountID = ?"), {patient}), 11500);
    Screens::close(admission);

    // ---- a treatment bill of two lines ---------------------------------------------------------
    auto* treatment = Screens::get<frmTreatment>(false);
    RealWindow treat(treatment);
    ASSERT_TRUE(treat.active());
    // Alt+N opens a new bill; the walk below expects to start in its date box.
    treat.key(Qt::Key_N, Qt::AltModifier);
    // Builds the rows for one bill line. The last row leads back to cboItemName, where the first
    // one starts, so the walk can be repeated for as many lines as wanted. The price is not typed:
    // it has to come from the service picked.
    const auto line = [](const char* service, const char* description, const char* qty) {
        return std::vector<EnterRow>{{"cboItemName", service, "txtDescriptions", true},
                                     {"txtDescriptions", description, "txtQty"},
                                     {"txtQty", qty, "txtPrice"},
                                     {"txtPrice", nullptr, "txtBasicAmount"},
                                     {"txtBasicAmount", nullptr, "txtDiscountRate"},
                                     {"txtDiscountRate", nullptr, "txtDiscountAmt"},
                                     {"txtDiscountAmt", nullptr, "txtSubTotal"},
                                     {"txtSubTotal", nullptr, "cboItemName"}};
    };
    // Nothing is typed for the account, so the bill goes to the patient the box proposes. The
    // ledger sum by patient id further down proves it was the admitted one.
    EXPECT_EQ(walkEnterRows(treat, treatment, {{"txtDate", "6", "txtVchNo"}, {"txtVchNo", nullptr, "cboAccountName"},
                                               {"cboAccountName", nullptr, "cboItemName"}}),
              QStringList());
    EXPECT_EQ(walkEnterRows(treat, treatment, line("dressing", "morning and evening", "2")), QStringList());
    EXPECT_EQ(walkEnterRows(treat, treatment, line("blood test", nullptr, "1")), QStringList());
    if (HasFailure()) return;
    // Two dressings at 30 make 60, one blood test at 50 brings the bill to 110.
    EXPECT_EQ(child<QLabel>(treatment, "lblBillAmt")->text(), QStringLiteral("110.00"));
    pressAndAnswerBoxes(treat, treatment, Qt::Key_S, Qt::AltModifier,
                        {QStringLiteral("Treatment Entry Saved"), QStringLiteral("Do You Want to Print")}, {Qt::Key_Return, Qt::Key_N});
    // Unlike the admission, which returns to its date box, this screen gives the keyboard to
    // cmdNew after a save.
    EXPECT_TRUE(waitForFocusIn(treatment, QStringLiteral("cmdNew")));
    EXPECT_EQ(text(QStringLiteral("SELECT GROUP_CONCAT(MasterPlanName || ':' || Qty || ':' || Price, '|') FROM Inventory WHERE AccountID = ?"),
                   {patient}),
              QStringLiteral("Dressing:2.0:30.0|Blood Test:1.0:50.0"));  // the services as their list writes them
    // The bill is added to the same account: 11500 + 110 = 11610.
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT SUM(Amount1) FROM Ledger WHERE AccountID = ?"), {patient}), 11610);
    Screens::close(treatment);

    // ---- the discharge: a discount, the rest in cash, nothing left ------------------------------
    auto* discharge = Screens::get<frmDischarge>(false);
    RealWindow settle(discharge);
    ASSERT_TRUE(settle.active());
    settle.key(Qt::Key_N, Qt::AltModifier);
    // The walk pauses at the discount, because the balance checked next must be there once the
    // account box has been left and before a discount changes it.
    EXPECT_EQ(walkEnterRows(settle, discharge,
                            {{"txtDate", "9", "dtpDischargeTime"},
                             {"dtpDischargeTime", nullptr, "txtPurchaseBillNo"},
                             {"txtPurchaseBillNo", nullptr, "cboAccountName"},
                             {"cboAccountName", nullptr, "txtDiscount", true}}),
              QStringList());
    if (HasFailure()) return;
    EXPECT_EQ(shown(discharge, "txtBalanceAmt"), QStringLiteral("11610.00"));
    // The receipt is passed by Enter untouched; the cash is entered later in the payment panel.
    // Enter in the narration goes straight to cmdNew.
    EXPECT_EQ(walkEnterRows(settle, discharge,
                            {{"txtDiscount", "110", "txtReceiptAmt"},
                             {"txtReceiptAmt", nullptr, "txtLongNarration"},
                             {"txtLongNarration", "normal delivery", "cmdNew"}}),
              QStringList());
    // 11610 less the discount of 110 is 11500. The comparison is by text, so the format counts
    // too: no decimals here, two in the balance boxes.
    EXPECT_EQ(shown(discharge, "txtNetBal"), QStringLiteral("11500"));
    // The payment panel is off the Enter path: back by Shift+Tab to its button, pressed by Space.
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    // These rows read differently from the Enter rows: text, key, modifiers, then the box expected
    // to have the keyboard afterwards. Qt reports Shift+Tab as Key_Backtab with the Shift
    // modifier.
    EXPECT_EQ(walkKeys(settle, discharge,
                       {{nullptr, Qt::Key_Backtab, Qt::ShiftModifier, "Lv1"},
                        {nullptr, Qt::Key_Backtab, Qt::ShiftModifier, "txtLongNarration"},
                        {nullptr, Qt::Key_Backtab, Qt::ShiftModifier, "txtBalanceAmt1"},
                        {nullptr, Qt::Key_Backtab, Qt::ShiftModifier, "cmdPaymentOptions"},
                        {nullptr, Qt::Key_Space, none, "txtCashAmt"}}),
              QStringList());
    // Only cash is typed; card, wallet and cheque are passed empty, so the whole 11500 is cash.
    // Enter on cmdOK must bring the keyboard back to cmdNew, where the saving key is pressed.
    EXPECT_EQ(walkEnterRows(settle, discharge,
                            {{"txtCashAmt", "11500", "txtCardAmt"},
                             {"txtCardAmt", nullptr, "cboCardAccountName1"},
                             {"cboCardAccountName1", nullptr, "txtCardAmt2"},
                             {"txtCardAmt2", nullptr, "cboCardAccountName2"},
                             {"cboCardAccountName2", nullptr, "txteWalletAmt"},
                             {"txteWalletAmt", nullptr, "cboeWalletAccountName"},
                             {"cboeWalletAccountName", nullptr, "txtChequeAmt"},
                             {"txtChequeAmt", nullptr, "cboBankAccountName"},
                             {"cboBankAccountName", nullptr, "txtChequeNo"},
                             {"txtChequeNo", nullptr, "txtBankName"},
                             {"txtBankName", nullptr, "dtpChequeDate"},
                             {"dtpChequeDate", nullptr, "cmdOK"},
                             {"cmdOK", nullptr, "cmdNew"}}),
              QStringList());
    if (HasFailure()) return;
    // The panel's total has to come back into the receipt box, and 11500 received against 11500
    // due leaves 0.00.
    EXPECT_EQ(shown(discharge, "txtReceiptAmt"), QStringLiteral("11500.00"));
    EXPECT_EQ(shown(discharge, "txtBalanceAmt1"), QStringLiteral("0.00"));
    pressAndAnswerBoxes(settle, discharge, Qt::Key_Return, Qt::NoModifier,  // Enter on Save
                        {QStringLiteral("Discharge Saved"), QStringLiteral("Do You Want to Print")}, {Qt::Key_Return, Qt::Key_N});
    // The amounts are floating point and EXPECT_DOUBLE_EQ allows next to nothing around zero, so
    // the sum is rounded to two decimals first.
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT ROUND(SUM(Amount1), 2) FROM Ledger WHERE AccountID = ?"), {patient}), 0);
    EXPECT_EQ(text(QStringLiteral("SELECT Status FROM Account WHERE AccountID = ?"), {patient}), QStringLiteral("Close"));
    EXPECT_EQ(text(QStringLiteral("SELECT EntryDate || '|' || LongNarration FROM Voucher WHERE TransactionType = 'Discharge'")),
              isoDate(thisMonths(9)) + QStringLiteral("|normal delivery"));
    // Account 1 is the cash account. The filter on the transaction type limits the sum to the
    // money taken at discharge.
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT SUM(Amount1) FROM Ledger WHERE AccountID = 1 AND TranType = 'Discharge'")), 11500);
    expectBooksBalanced(db());
}

} // namespace
