// The OPD bill and the consultation typed in an active window of the real platform, key by key as
// the desk types them: the date as short as each screen takes it (a day alone on the bill, a day
// and month on the consultation), names in small letters, one Enter per step (Alt and Tab only where
// no Enter leads on), from the date to the save; then the books.
#include "OnScreenFixture.h"

#include "opd/frmOPDBilling.h"
#include "opd/frmPatientEntry.h"
#include "opd/frmPatientEntry22.h"

#include "platform/Dates.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

#include <initializer_list>
#include <vector>

using namespace vantrel;

namespace {

// One key pressed in each box in turn, nothing typed: the focus goes to the following name.
std::vector<KeyedStep> pressing(Qt::Key key, std::initializer_list<const char*> order) {
    // Each name is where the focus must be after the key, so it is also the box that gets the next
    // key. The box the walk starts in is not in the list.
    std::vector<KeyedStep> out;
    for (const char* next : order) out.push_back({nullptr, key, Qt::NoModifier, next});
    return out;
}
// Enter alone keeps what each box already holds, so these walks also run over the defaults and the
// figures the screen filled in.
std::vector<KeyedStep> enters(std::initializer_list<const char*> order) { return pressing(Qt::Key_Return, order); }

// Each test keys one document from an empty screen to its save, then reads the stored rows back.
// The answers to the message boxes are queued before any key is pressed, in the order the boxes
// come up.
class KeyedDocumentsTest : public OnScreenFixture {
protected:
    // "5" on Enter: the 5th of this month, in the year the financial year gives that month.
    static QDate dayAlone() {
        // April to December fall in 2025 and January to March in 2026, whatever year the clock
        // shows: run in February, this gives 5 February 2026.
        const int month = QDate::currentDate().month();
        return QDate(month >= 4 ? 2025 : 2026, month, 5);
    }
};

TEST_F(KeyedDocumentsTest, AnOpdBillFromTheDateToTheSave) {
    ASSERT_REAL_PLATFORM();
    DialogScript dialogs;
    dialogs.answer(QMessageBox::Ok);  // "OPD Billing Entry Saved"
    dialogs.answer(QMessageBox::No);  // "Do You Want to Print"
    auto* w = Screens::get<frmOPDBilling>(false);
    RealWindow win(w);
    ASSERT_TRUE(win.active());
    // The walk types into whichever box has the focus, so the date must hold it before the first
    // step.
    child(w, "txtDate")->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("txtDate")));
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    // A null text leaves the box as it is and only presses the key, so the series, the bill
    // number, the gender, the doctor and the account keep what the screen offers.
    EXPECT_EQ(walkKeys(win, w,
                       {{"5", Qt::Key_Return, none, "cboSeriesName"},
                        {nullptr, Qt::Key_Return, none, "txtBillNo"},
                        {nullptr, Qt::Key_Return, none, "txtPatientID"},
                        {"p-9", Qt::Key_Return, none, "txtStudent1"},
                        {"ravi kumar", Qt::Key_Return, none, "txtStudent2"},
                        {"mohan lal", Qt::Key_Return, none, "txtStudent3"},
                        {"pune", Qt::Key_Return, none, "txtAge"},
                        {"41", Qt::Key_Return, none, "cboGender"},
                        {nullptr, Qt::Key_Return, none, "txtBloodGroup"},
                        {"b+", Qt::Key_Return, none, "cboDoctorName"},
                        {nullptr, Qt::Key_Return, none, "cboAccountName"},
                        {nullptr, Qt::Key_Return, none, "cboItemName"}}),
              QStringList());
    // The steps below depend on the focus having reached the service list; after a missed step
    // they would only report errors that follow from the first.
    if (HasFailure()) return;
    // The single digit typed must have been written out as a full date in the box.
    EXPECT_EQ(child<QLineEdit>(w, "txtDate")->text(), dayAlone().toString(QStringLiteral("dd-MM-yyyy")));
    auto* services = child<QComboBox>(w, "cboItemName");
    EXPECT_TRUE(listStaysOpen(services));
    // The service typed into its open list, one Enter: the rate comes with it.
    EXPECT_EQ(walkKeys(win, w, {{"Consultation", Qt::Key_Return, none, "txtDescriptions"}}), QStringList());
    EXPECT_EQ(child<QLineEdit>(w, "txtPrice")->text(), QStringLiteral("100"));
    EXPECT_EQ(walkKeys(win, w, {{"checkup", Qt::Key_Return, none, "txtQty"}, {"2", Qt::Key_Return, none, "txtPrice"}}), QStringList());
    EXPECT_EQ(walkKeys(win, w, enters({"txtBasicAmount", "txtDiscountRate"})), QStringList());
    // Two at 100 make 200, and 10 percent off is 20, which leaves the 180 expected on the bill
    // label and in the ledger.
    EXPECT_EQ(walkKeys(win, w, {{"10", Qt::Key_Return, none, "txtDiscountAmt"}}), QStringList());
    // Enter on the subtotal leads back to the service list, ready for another line, and the bill
    // total is read only after that.
    EXPECT_EQ(walkKeys(win, w, enters({"txtSubTotal", "cboItemName"})), QStringList());
    if (HasFailure()) return;
    EXPECT_EQ(child<QLabel>(w, "lblBillAmt")->text(), QStringLiteral("180.00"));
    win.key(Qt::Key_S, Qt::AltModifier);
    // The save runs from the event loop, so the test waits for both boxes before it looks at the
    // database. On a timeout the texts that did come are printed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.texts().size() == 2; })) << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("OPD Billing Entry Saved"), QStringLiteral("Do You Want to Print")}));
    // The name is stored in small letters just as typed, and the patient number goes to OT1.
    EXPECT_EQ(text(QStringLiteral("SELECT EntryDate || '|' || PatientName || '|' || OT1 FROM Voucher WHERE TransactionType = 'OPD Billing'")),
              isoDate(dayAlone()) + QStringLiteral("|ravi kumar|p-9"));
    // The price is stored before the discount, so 100.0 stands here while the ledger carries 180.
    EXPECT_EQ(text(QStringLiteral("SELECT MasterPlanName || '|' || Qty || '|' || Price FROM Inventory")), QStringLiteral("Consultation|2.0|100.0"));
    // Only the positive amounts are added up, which takes one side of the posting.
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT SUM(Amount1) FROM Ledger WHERE Amount1 > 0")), 180);
    expectBooksBalanced(db());
}

TEST_F(KeyedDocumentsTest, AConsultationFromTheDateToTheSave) {
    ASSERT_REAL_PLATFORM();
    // The visit is made before the screen opens so that its list can offer it; the id is kept to
    // check at the end that the saved entry is tied to this visit.
    const qint64 v = visit(QStringLiteral("Asha Verma"), 7, QStringLiteral("P-7"));
    DialogScript dialogs;
    dialogs.answer(QMessageBox::Ok);  // "Patient Entry Saved"
    dialogs.answer(QMessageBox::No);  // "Do you want to Print"
    auto* w = Screens::get<frmPatientEntry>(false);
    RealWindow win(w);
    ASSERT_TRUE(win.active());
    ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("txtDate")));
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    // Down picks a visit without leaving the list, and the Enter after it takes that visit and
    // moves on. Alt+2 then leads from the complaints straight to the medicines.
    EXPECT_EQ(walkKeys(win, w,
                       {{"5-6", Qt::Key_Return, none, "dtpTime"},
                        {nullptr, Qt::Key_Return, none, "txtVchNo"},
                        {nullptr, Qt::Key_Return, none, "cboOPDNoDetail"},
                        {nullptr, Qt::Key_Down, none, "cboOPDNoDetail"},
                        {nullptr, Qt::Key_Return, none, "txtPatientID1"},
                        {nullptr, Qt::Key_Return, none, "txtComplaints(0)"},
                        {"fever since two days", Qt::Key_2, Qt::AltModifier, "cboItemName"}}),
              QStringList());
    if (HasFailure()) return;
    EXPECT_TRUE(listStaysOpen(child<QComboBox>(w, "cboItemName")));
    // The medicine typed into its open list; one Enter brings its doses.
    EXPECT_EQ(walkKeys(win, w, {{"Paracetamol 500", Qt::Key_Return, none, "txtMorning"}}), QStringList());
    // The doses are passed with Enter only, so the quantity stored later comes from what the
    // medicine brought. The last Enter returns to the list for the next medicine.
    EXPECT_EQ(walkKeys(win, w, enters({"txtAfternoon", "txtEvening", "txtNoon", "txtDuration", "txtTotal", "txtMedicineRemarks", "cboItemName"})),
              QStringList());
    // A service in view 3, Tab to the discount (no Enter leads there), and the cash paid.
    EXPECT_EQ(walkKeys(win, w,
                       {{nullptr, Qt::Key_3, Qt::AltModifier, "cboServiceName"},
                        {"Cons", Qt::Key_Return, none, "txtAmount"},
                        {nullptr, Qt::Key_Return, none, "cboServiceName"}}),
              QStringList());
    EXPECT_EQ(walkKeys(win, w, pressing(Qt::Key_Tab, {"txtAmount", "LvTransaction", "txtSubTotal", "txtDiscountPercentage"})), QStringList());
    // The discount is left as it stands, so the 100 typed as cash next covers the whole service.
    EXPECT_EQ(walkKeys(win, w, enters({"txtDiscountAmt", "cmdPaymentOptions", "txtCashAmt"})), QStringList());
    EXPECT_EQ(walkKeys(win, w, {{"100", Qt::Key_Return, none, "txtCardAmt"}}), QStringList());
    // The rest of the payment panel in its Enter order, to the remarks.
    EXPECT_EQ(walkKeys(win, w,
                       enters({"cboCardAccountName1", "txtCardTransactionNo1", "txteWalletAmt", "cboeWalletAccountName", "txteWalletTransactionNo",
                               "txtChequeAmt", "txtChequeNo", "txtBankName", "dtpChequeDate", "cboBankAccountName", "txtBankTransactionNo",
                               "txtCreditAmt", "cboPaymentMode", "cmdOK", "txtLongNarration"})),
              QStringList());
    if (HasFailure()) return;
    win.key(Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.texts().size() == 2; })) << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("Patient Entry Saved"), QStringLiteral("Do you want to Print")}));
    // count() reads the voucher's id here, not a number of rows; the check below it stops the test
    // if no entry was saved.
    const qint64 id = count(QStringLiteral("SELECT VoucherID FROM Voucher WHERE TransactionType = 'Patient Entry'"));
    ASSERT_GT(id, 0);
    EXPECT_EQ(stockOf(v), id);
    EXPECT_EQ(text(QStringLiteral("SELECT EntryDate || '|' || OM1 FROM Voucher WHERE VoucherID = ?"), {id}),
              QStringLiteral("2025-06-05|fever since two days"));
    // Five is stored although no quantity was typed.
    EXPECT_EQ(text(QStringLiteral("SELECT ItemName || '|' || Cases FROM Inventory WHERE VoucherID = ?"), {id}),
              QStringLiteral("Paracetamol 500|5.0"));
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT SUM(Amount1) FROM Ledger WHERE VoucherID = ? AND AccountID = 1"), {id}), 100);
    expectBooksBalanced(db());
}

TEST_F(KeyedDocumentsTest, ASecondLayoutConsultationByKeysWithThePaymentPanelInItsEnterOrder) {
    ASSERT_REAL_PLATFORM();
    const qint64 v = visit(QStringLiteral("Asha Verma"), 7, QStringLiteral("P-7"));
    DialogScript dialogs;
    dialogs.answer(QMessageBox::Ok);  // "Patient Entry Saved"
    dialogs.answer(QMessageBox::No);  // "Do you want to Print"
    auto* w = Screens::get<frmPatientEntry22>(false);
    // The date is set directly because this walk starts with Alt+N and never passes through the
    // date box.
    child<QDateEdit>(w, "dtpDate")->setDate(QDate(2025, 6, 5));
    RealWindow win(w);
    ASSERT_TRUE(win.active());
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    // Here Enter alone takes the visit, with no Down before it, and "par" is enough to find the
    // medicine.
    EXPECT_EQ(walkKeys(win, w,
                       {{nullptr, Qt::Key_N, Qt::AltModifier, "cboOPDNoDetail"},
                        {nullptr, Qt::Key_Return, none, "txtComplaints(0)"},
                        {"cough", Qt::Key_2, Qt::AltModifier, "cboItemName"},
                        {"par", Qt::Key_Return, none, "txtMorning"}}),
              QStringList());
    if (HasFailure()) return;
    EXPECT_EQ(walkKeys(win, w, enters({"txtAfternoon", "txtEvening", "txtNoon", "txtDuration", "txtTotal", "txtMedicineRemarks", "cboItemName"})),
              QStringList());
    EXPECT_EQ(walkKeys(win, w,
                       {{nullptr, Qt::Key_3, Qt::AltModifier, "cboServiceName"},
                        {"cons", Qt::Key_Return, none, "txtAmount"},
                        {nullptr, Qt::Key_Return, none, "cboServiceName"}}),
              QStringList());
    if (HasFailure()) return;
    // The focus is placed directly, since this test is about the payment panel and not the way to
    // the discount.
    child(w, "txtDiscountPercentage")->setFocus();
    ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("txtDiscountPercentage")));
    EXPECT_EQ(walkKeys(win, w, {{"10", Qt::Key_Return, none, "txtDiscountAmt"}}), QStringList());
    EXPECT_EQ(walkKeys(win, w, enters({"cmdPaymentOptions", "txtCashAmt"})), QStringList());
    // Ten percent off 100 leaves 90, paid as 50 in cash and 40 by card. With a card amount typed,
    // Enter goes on to the card's account.
    EXPECT_EQ(walkKeys(win, w, {{"50", Qt::Key_Return, none, "txtCardAmt"}, {"40", Qt::Key_Return, none, "cboCardAccountName1"}}),
              QStringList());
    EXPECT_EQ(walkKeys(win, w,
                       enters({"txtCardTransactionNo1", "txteWalletAmt", "cboeWalletAccountName", "txteWalletTransactionNo", "txtChequeAmt",
                               "txtChequeNo", "txtBankName", "dtpChequeDate", "cboBankAccountName", "txtBankTransactionNo", "txtCreditAmt",
                               "cboPaymentMode", "cmdOK"})),
              QStringList());
    if (HasFailure()) return;
    // The receipt must add up both ways of paying, 50 + 40 = 90, and leave nothing due.
    EXPECT_EQ(child<QLineEdit>(w, "txtReceiptAmt")->text(), QStringLiteral("90.00"));
    EXPECT_EQ(child<QLineEdit>(w, "txtBalanceAmt")->text(), QStringLiteral("0.00"));
    win.key(Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.texts().size() == 2; })) << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("Patient Entry Saved"), QStringLiteral("Do you want to Print")}));
    const qint64 id = count(QStringLiteral("SELECT VoucherID FROM Voucher WHERE TransactionType = 'Patient Entry'"));
    ASSERT_GT(id, 0);
    EXPECT_EQ(stockOf(v), id);
    // Account 1 takes the cash part only, so the 40 paid by card must not show up in it.
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT SUM(Amount1) FROM Ledger WHERE VoucherID = ? AND AccountID = 1"), {id}), 50);
    // The positive side comes to the full 100: 50 in cash, 40 by card and the 10 of discount.
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT SUM(Amount1) FROM Ledger WHERE VoucherID = ? AND Amount1 > 0"), {id}), 100);
    expectBooksBalanced(db());
}

} // namespace
