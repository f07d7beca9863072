/*
 * Saves, changes, deletes and lists a patient's discharge by calling the settlement functions
 * directly, with no screen open. SetUp gives each test the same stay, whose package, advance and
 * two treatment bills leave 11000 owing. A test builds a settlement with discharge(discount, cash,
 * card), saves it, and reads the result back from the Voucher, Ledger and Transaction tables and
 * the account's status. That status links the operations: a saved discharge turns it from Active
 * to Close, and deleting the discharge turns it back, which decides whether further bills and
 * settlements are accepted. Most tests also check that the books balance.
 */
#include "Books.h"
#include "Refusal.h"
#include "SettlementFixture.h"

#include "books/Posting.h"
#include "common/SharedRoutines.h"

using namespace vantrel;

namespace {

// Adds treatment bills to the inherited stay, so that a discharge has more than the package to
// settle, and a short way to read why a save was refused.
class DischargeTest : public SettlementFixture {
protected:
    // The base SetUp must run first, because the bills are posted to the patient it admits. They
    // come to 2 x 200 + 350 = 750 and 300 - 50 = 250, which lifts the balance from 10000 to 11000;
    // change a figure here and the expected amounts in the tests below change with it.
    void SetUp() override {
        SettlementFixture::SetUp();
        saveTreatmentBill(db(), bill({line("Dressing", 2, 200), line("Lab Test", 1, 350)}), user());    // 750
        saveTreatmentBill(db(), bill({line("Dressing", 1, 300)}, {charge("Concession", "-", 50)}), user());  // 250
    }
    // Returns the refusal's text for a save that is expected to fail, so that a test can compare
    // the message directly.
    QString refusedWith(const DischargeInput& in) {
        return refusal([&] { saveDischarge(db(), in, user()); });
    }
};

// The package comes first and the bill lines follow in the order they were saved: one package
// line, two lines of the first bill and one of the second make four.
TEST_F(DischargeTest, RunningBillAndBalanceCoverThePackageAndEveryTreatmentLine) {
    const auto lines = runningBill(db(), ids.accountId);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].sourceVoucherId, ids.voucherId);
    EXPECT_EQ(lines[0].item, QStringLiteral("Delivery"));
    EXPECT_EQ(lines[0].amount, 15000);
    EXPECT_EQ(lines[2].item, QStringLiteral("Lab Test"));
    EXPECT_EQ(lines[3].vchNo, 2);
    // A line keeps its own amount, before the bill's concession. The second bill lists 300 here
    // but adds only 250 to the debit below, so the lines sum to 16050 while the patient owes
    // 16000.
    EXPECT_EQ(lines[3].amount, 300);
    // Package 15000 and bills 750 + 250 against the advance of 5000.
    const PatientBalance b = patientBalance(db(), ids.accountId);
    EXPECT_EQ(b.debit, 16000);
    EXPECT_EQ(b.credit, 5000);
    EXPECT_EQ(b.balance, 11000);
    DischargePayments pay;
    pay.cash = 1000;
    pay.card1 = 449.5;
    // The net is 1500 - 50.5 = 1449.5 and the receipt is 1000 + 449.5 = 1449.5, which leaves 0.
    // Halves are exact in binary floating point, so plain equality is enough.
    const DischargeAmounts a = dischargeAmounts(1500, 50.5, pay);
    EXPECT_EQ(a.net, 1449.5);
    EXPECT_EQ(a.receipt, 1449.5);
    EXPECT_EQ(a.finalBalance, 0);
}

// One settlement and the ledger rows it must post. Each row reads account, side (D or C) and
// amount, with letters standing in for the account ids that are known only at run time.
struct SettlementCase {
    const char* name;
    double discount, cash, card1;
    QStringList ledger;  // P the patient, K the card account
};

// The patient is credited once with discount and payments together, while the discount and each
// payment are debited to their own accounts. With a discount of 20, cash 60 and card 40, the
// credit is 120 against debits of 20, 60 and 40.
TEST_F(DischargeTest, PostsDiscountAndPaymentsAgainstThePatientAndClosesTheAccount) {
    const SettlementCase cases[] = {
        {"cash settles all", 0, 11000, 0, {"P C 11000", "1 D 11000"}},
        {"discount, cash and card", 20, 60, 40, {"42 D 20", "P C 120", "1 D 60", "K D 40"}},
        {"discount alone", 100, 0, 0, {"42 D 100", "P C 100"}},
        {"neither: the patient's credit line at 0", 0, 0, 0, {"P C 0"}},
    };
    // Each round deletes its discharge at the end, so the next one starts from an Active patient
    // who owes 11000 again. Without that delete the second save would be refused as already
    // discharged.
    for (const SettlementCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SavedDischarge s = saveDischarge(db(), discharge(c.discount, c.cash, c.card1), user());
        QStringList expected;
        // The text is taken by copy because replace changes it in place. The patterns are anchored
        // at the start, so only the leading letter becomes an id.
        for (QString l : c.ledger)
            expected << l.replace(QRegularExpression(QStringLiteral("^P ")), QString::number(ids.accountId) + QLatin1Char(' '))
                            .replace(QRegularExpression(QStringLiteral("^K ")), QString::number(card) + QLatin1Char(' ')) +
                            QStringLiteral(" | 007 - Asha Devi");
        EXPECT_EQ(ledger(s.voucherId), expected);
        if (!expected.isEmpty()) {
            EXPECT_EQ(text(QStringLiteral("SELECT DISTINCT OM6 || '/' || ShortNarration || '/' || SubType FROM Ledger WHERE VoucherID = ?"),
                           {s.voucherId}),
                      QStringLiteral("Vch No. = %1/Vch No. = %1/Quick").arg(s.vchNo));
        }
        Recordset v = db().query(QStringLiteral("SELECT * FROM Voucher WHERE VoucherID = ?"), {s.voucherId});
        ASSERT_TRUE(v.next());
        EXPECT_EQ(v.integer(QStringLiteral("PartyID")), ids.accountId);
        EXPECT_EQ(v.number(QStringLiteral("NetCommittedAmt")), 11000);
        EXPECT_EQ(v.number(QStringLiteral("ON2")), c.cash + c.card1);
        // ON12 keeps what is still owed after the save; the mixed case leaves 11000 - 20 - 60 - 40
        // = 10880.
        EXPECT_EQ(v.number(QStringLiteral("ON12")), 11000 - c.discount - c.cash - c.card1);
        // The card account is expected on the voucher only when a card amount was paid; otherwise
        // the column reads 0.
        EXPECT_EQ(v.integer(QStringLiteral("ON18")), c.card1 > 0 ? card : 0);
        // The discharge stores its own copy of the running bill, the package and three treatment
        // lines, and the delete below must remove these rows along with the ledger and the
        // voucher.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM \"Transaction\" WHERE VoucherID = ?"), {s.voucherId}), 4);
        EXPECT_EQ(status(), QStringLiteral("Close"));
        deleteDischarge(db(), HeldRow::asItStands(s.voucherId), user());
        EXPECT_EQ(status(), QStringLiteral("Active"));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM \"Transaction\" WHERE VoucherID = ?"), {s.voucherId}), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Ledger WHERE VoucherID = ?"), {s.voucherId}), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE VoucherID = ?"), {s.voucherId}), 0);
        expectBooksBalanced(db());
    }
}

// The screen's checks in its order (patient, slip, each payment's account), then what the save
// cannot post: an unknown patient, a negative amount, an account that does not exist.
TEST_F(DischargeTest, RefusesBadSettlementsInTheScreensOrderAndLeavesThePatientActiveWithNothingWritten) {
    const QString noAccount = QStringLiteral("No Account has been Selected against Card Payment\r\n"
                                             "Select Your Bank Account in which card Payment will be deposited");
    // The slip number is cleared too, yet the patient's message must win.
    DischargeInput noParty = discharge(0, 0);
    noParty.patientName.clear();
    noParty.slipNo.clear();
    // The card payment has no account either, so this one shows that the slip is checked before
    // the payments.
    DischargeInput noSlip = discharge(0, 0, 500);
    noSlip.slipNo.clear();
    noSlip.pay.card1Account = {};
    // The patient is unknown as well, but the missing account is reported first: looking the
    // patient up comes after the checks on what was entered.
    DischargeInput noCardAccount = discharge(0, 0, 500);
    noCardAccount.pay.card1Account = {};
    noCardAccount.patientName = QStringLiteral("10 - Nobody");  // typed: no pick
    noCardAccount.patientId = 0;
    DischargeInput noChequeAccount = discharge(0, 0);
    noChequeAccount.pay.cheque = 100;
    // Both the unknown patient and the negative cash are wrong here, and the patient is reported
    // first.
    DischargeInput unknown = discharge(0, -100);
    unknown.patientName = QStringLiteral("10 - Nobody");
    unknown.patientId = 0;
    // Cash of -100 and card of 100 add up to 0, so a check on the total alone would let this
    // through; each amount has to be looked at by itself.
    DischargeInput negative = discharge(0, -100, 100);
    // The account is given by name with id 0, so it must be looked up, and the name is not found.
    DischargeInput goneAccount = discharge(0, 0, 500);
    goneAccount.pay.card1Account = RowPick{0, QStringLiteral("Closed Bank")};
    DischargeInput outsideYear = discharge(0, 100);
    outsideYear.date = QDate(2030, 1, 1);
    struct Case {
        DischargeInput in;
        QString message, focus;
    };
    const Case cases[] = {
        {noParty, QStringLiteral("Party Name is not Valid"), QStringLiteral("cboAccountName")},
        {noSlip, QStringLiteral("Enter Slip No."), QStringLiteral("txtPurchaseBillNo")},
        {noCardAccount, noAccount, QStringLiteral("txtCardAmt")},
        {noChequeAccount, noAccount, QStringLiteral("cboBankAccountName")},
        {unknown, QStringLiteral("Party Name is not Valid"), QStringLiteral("cboAccountName")},
        {negative, QStringLiteral("Amount can't be Negative"), QStringLiteral("txtCashAmt")},
        {goneAccount, QStringLiteral("Account not found : Closed Bank"), QStringLiteral("cboCardAccountName1")},
        {outsideYear, QStringLiteral("Date 01-01-2030 is outside the financial year"), QStringLiteral("txtDate")},  // the posting service's
    };
    // Counted after all inputs are built and before the first attempt, so that any row left behind
    // by a refused save shows up after the loop.
    const qint64 vouchers = rowsOf(QStringLiteral("Voucher")), ledgerRows = rowsOf(QStringLiteral("Ledger"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        try {
            saveDischarge(db(), c.in, user());
            // Reached only if the save went through. It records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << "saved";
        } catch (const Refused& r) {
            EXPECT_EQ(r.text(), c.message);
            EXPECT_EQ(r.focus(), c.focus);
            // Only the payment account's message stands under the program's title.
            EXPECT_EQ(r.title(), c.message == noAccount ? applicationTitle() : QString());
        }
        EXPECT_EQ(status(), QStringLiteral("Active"));
    }
    EXPECT_EQ(rowsOf(QStringLiteral("Voucher")), vouchers);
    EXPECT_EQ(rowsOf(QStringLiteral("Ledger")), ledgerRows);
    // The treatment bills saved in SetUp put nothing in this table, so it is compared with 0 and
    // not with an earlier count.
    EXPECT_EQ(rowsOf(QStringLiteral("Transaction")), 0);
    expectBooksBalanced(db());
}

// Nothing else stops a settlement: a discount above the balance, a patient carried into the year
// without the admission voucher, a remainder typed over. A patient already discharged is settled once.
TEST_F(DischargeTest, SavesWhatTheScreenDoesNotCheck) {
    const qint64 walkIn = db().nextNumber(QStringLiteral("Account"), QStringLiteral("AccountID"));
    // The account is entered directly, with zero amounts and no admission voucher behind it.
    admit(walkIn, QStringLiteral("9 - Walk In"), 0, 0, 0, QStringLiteral("Active"), 9);
    DischargeInput carried = discharge(0, 0);
    carried.patientName = QStringLiteral("9 - Walk In");
    carried.patientId = walkIn;
    carried.debit = carried.credit = carried.balance = carried.net = 0;  // his own balance
    // Net and payments are all 0, so a recalculated remainder would be 0; finding 250 on the
    // voucher shows that the given value is stored.
    carried.finalBalance = 250;  // a remainder typed over is kept as typed
    const SavedDischarge c = saveDischarge(db(), carried, user());
    EXPECT_EQ(number(QStringLiteral("SELECT ON12 FROM Voucher WHERE VoucherID = ?"), {c.voucherId}), 250);
    EXPECT_EQ(text(QStringLiteral("SELECT Status FROM Account WHERE AccountID = ?"), {walkIn}), QStringLiteral("Close"));

    // The discount exceeds the balance by 1000, and the remainder is stored as 11000 - 12000 =
    // -1000 without being held at 0.
    const SavedDischarge over = saveDischarge(db(), discharge(12000, 0), user());
    EXPECT_EQ(ledger(over.voucherId), (QStringList{QStringLiteral("42 D 12000 | 007 - Asha Devi"),
                                                    QStringLiteral("%1 C 12000 | 007 - Asha Devi").arg(ids.accountId)}));
    EXPECT_EQ(number(QStringLiteral("SELECT ON12 FROM Voucher WHERE VoucherID = ?"), {over.voucherId}), -1000);
    const qint64 vouchers = rowsOf(QStringLiteral("Voucher"));
    // The save just above closed the account, so this second settlement is refused and must add no
    // voucher.
    EXPECT_EQ(refusedWith(discharge(0, 0)), QStringLiteral("Patient already Discharged : 007 - Asha Devi"));
    EXPECT_EQ(rowsOf(QStringLiteral("Voucher")), vouchers);
    EXPECT_EQ(status(), QStringLiteral("Close"));
    expectBooksBalanced(db());
}

TEST_F(DischargeTest, AFailureWhileWritingRollsEverythingBackAndKeepsThePatientActive) {
    // The bill lines are written after the voucher and its postings; a refusal there must undo both.
    db().exec(QStringLiteral("CREATE TRIGGER no_lines BEFORE INSERT ON \"Transaction\" BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    const qint64 vouchers = rowsOf(QStringLiteral("Voucher")), ledgerRows = rowsOf(QStringLiteral("Ledger"));
    // The amounts are valid and settle the balance exactly, 100 + 10900 = 11000, so the trigger is
    // the only thing that stops this save.
    EXPECT_ANY_THROW(saveDischarge(db(), discharge(100, 10900), user()));
    EXPECT_EQ(status(), QStringLiteral("Active"));
    EXPECT_EQ(rowsOf(QStringLiteral("Voucher")), vouchers);
    EXPECT_EQ(rowsOf(QStringLiteral("Ledger")), ledgerRows);
    // A transaction left open would take in whatever the connection writes next, so the failed
    // save must have ended it.
    EXPECT_FALSE(db().inTransaction());
    expectBooksBalanced(db());
}

// Changes a part payment of 5000 into a full settlement and checks that the old rows are replaced,
// not added to.
TEST_F(DischargeTest, RewriteReplacesRowsUnderTheSameIdAndSettlesTheAccountToZero) {
    const SavedDischarge s = saveDischarge(db(), discharge(0, 5000), user());
    auto in = loadDischarge(db(), s.voucherId);
    ASSERT_TRUE(in);
    EXPECT_EQ(in->patientName, patient);
    EXPECT_EQ(in->lines.size(), 4u);
    EXPECT_EQ(in->pay.cash, 5000);
    // The balance shown for a change leaves out the discharge's own postings.
    EXPECT_EQ(patientBalance(db(), ids.accountId, s.voucherId).balance, 11000);
    // The new figures clear the balance: 500 + 8000 + 2500 = 11000. The receipt is set again by
    // hand below because changing the payments does not update it.
    in->discount = 500;
    in->pay.cash = 8000;
    in->pay.card1 = 2500;
    in->pay.card1Account = RowPick{0, QStringLiteral("Card Bank")};
    in->receipt = in->pay.total();
    rewriteDischarge(db(), HeldRow::asItStands(s.voucherId), *in, user());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Discharge'")), 1);
    // Four rows are the discount, the patient's credit, the cash and the card. Rows left over from
    // the first save would raise the count.
    EXPECT_EQ(ledger(s.voucherId).size(), 4);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM \"Transaction\" WHERE VoucherID = ?"), {s.voucherId}), 4);
    // Amount1 carries a sign, so the patient's debits of 16000 cancel against the advance of 5000
    // and the settlement of 11000.
    EXPECT_EQ(number(QStringLiteral("SELECT SUM(Amount1) FROM Ledger WHERE AccountID = ?"), {ids.accountId}), 0);
    EXPECT_EQ(status(), QStringLiteral("Close"));
    // Only this patient's discharge is rewritten as one.
    EXPECT_THROW(rewriteDischarge(db(), HeldRow::asItStands(ids.voucherId), *in, user()), PostingRefused);
    expectBooksBalanced(db());
}

TEST_F(DischargeTest, BookListsDischargesOfThePeriodByTwoConditions) {
    saveDischarge(db(), discharge(0, 11000), user());
    AdmissionEntry other = entry(2000, 0);
    other.regdNoText = QStringLiteral("12");
    other.name = QStringLiteral("Binu");
    other.doctor.name = NotApplicable;  // no doctor named
    saveAdmission(db(), other, user());
    // The discharge helper builds its input from these two values, so they must point at the
    // second patient before the next save; otherwise it would try to settle the first patient
    // again.
    patient = QStringLiteral("12 - Binu");
    ids.accountId = text(QStringLiteral("SELECT AccountID FROM Account WHERE AccountName = ?"), {patient}).toLongLong();
    saveDischarge(db(), discharge(0, 500), user());
    const QDate from(2025, 6, 1), to(2025, 6, 30);
    // A condition with an empty text filters nothing, whichever column it names.
    const DischargeBookCondition none{QStringLiteral("PatientName"), QString()};
    const auto all = dischargeBook(db(), from, to, none, none);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].name, QStringLiteral("Asha Devi"));
    EXPECT_EQ(all[0].regdNo, QStringLiteral("7"));
    EXPECT_EQ(all[1].balance.value(), 2000);
    EXPECT_EQ(all[1].receipt.value(), 500);
    // The book's net is the balance less the receipt, 2000 - 500 = 1500.
    EXPECT_EQ(all[1].net().value(), 1500);
    // Part of a name is enough and case does not matter: "bi" finds Binu.
    EXPECT_EQ(dischargeBook(db(), from, to, {QStringLiteral("PatientName"), QStringLiteral("bi")}, none).size(), 1u);
    EXPECT_EQ(dischargeBook(db(), from, to, none, {QStringLiteral("VchNo"), QStringLiteral("2")}).size(), 1u);
    // Only the first patient has a doctor whose name matches, since the second was admitted with
    // none.
    EXPECT_EQ(dischargeBook(db(), from, to, {QStringLiteral("DoctorName"), QStringLiteral("Dr")}, none).size(), 1u);
    // The same patients are on file, but the period ends before either discharge, so the book is
    // empty.
    EXPECT_EQ(dischargeBook(db(), from, QDate(2025, 6, 8), none, none).size(), 0u);
}

// A discharged stay takes no more bills; once its discharge is deleted a later bill, a change or a
// delete posts to the patient again.
TEST_F(DischargeTest, TreatmentBillsOfADischargedStayWaitForTheDischargeToGo) {
    const qint64 first = *firstTreatmentBill(db());
    const SavedDischarge settled = saveDischarge(db(), discharge(0, 11000, 0), user());
    ASSERT_EQ(status(), QStringLiteral("Close"));
    // The check is on the patient's status, so even a small new bill is refused while the account
    // stands at Close.
    EXPECT_EQ(refusal([&] { saveTreatmentBill(db(), bill({line("Dressing", 1, 10)}), user()); }),
              QStringLiteral("Patient already Discharged : 007 - Asha Devi"));
    deleteDischarge(db(), HeldRow::asItStands(settled.voucherId), user());
    ASSERT_EQ(status(), QStringLiteral("Active"));
    const SavedTreatment late = saveTreatmentBill(db(), bill({line("Dressing", 1, 10)}), user());
    EXPECT_EQ(ledger(late.voucherId).first(), QStringLiteral("%1 D 10 | Dressing").arg(ids.accountId));
    TreatmentBillInput changed = bill({line("Dressing", 1, 20)});
    // The change keeps the first bill's own voucher number. Its patient posting then falls from
    // 750 to 20 under the same voucher id.
    changed.vchNo = 1;
    rewriteTreatmentBill(db(), HeldRow::asItStands(first), changed, user());
    EXPECT_EQ(ledger(first).first(), QStringLiteral("%1 D 20 | Dressing").arg(ids.accountId));
    deleteTreatmentBill(db(), HeldRow::asItStands(late.voucherId), user());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE VoucherID = ?"), {late.voucherId}), 0);
    expectBooksBalanced(db());
}

} // namespace
