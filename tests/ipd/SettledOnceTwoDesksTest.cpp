// Two desks on one company file (two connections): what one desk prepared while the patient was
// admitted is refused once the other desk has discharged him, and nothing of it is written; a
// discharge settles the balance its desk was shown, or nothing.
#include "Books.h"
#include "Refusal.h"
#include "SettlementFixture.h"

#include "ipd/Admission.h"
#include "ipd/Discharge.h"
#include "ipd/Treatment.h"

#include <functional>

using namespace vantrel;

namespace {

class SettledOnceTest : public SettlementFixture {
protected:
    void SetUp() override {
        SettlementFixture::SetUp();
        firstBill = saveTreatmentBill(db(), bill({line("Dressing", 1, 200)}), user()).voucherId;
        other = Database::open(db().path(), QStringLiteral("k"));
        other.setBusyTimeout(5000);
    }
    void TearDown() override {
        other.close();
        SettlementFixture::TearDown();
    }
    // What the patient's documents have written, row by row.
    QString written() {
        return QStringLiteral("%1 vouchers, %2 lines, %3 bill lines, %4 settled lines, balance %5")
            .arg(rowsOf(QStringLiteral("Voucher")))
            .arg(rowsOf(QStringLiteral("Ledger")))
            .arg(rowsOf(QStringLiteral("Inventory")))
            .arg(rowsOf(QStringLiteral("Transaction")))
            .arg(patientBalance(db(), ids.accountId).balance);
    }

    Database other;  // the second desk
    qint64 firstBill = 0;
};

TEST_F(SettledOnceTest, WhatAnotherDeskPreparedForAPatientDischargedMeanwhileIsRefused) {
    const QString discharged = QStringLiteral("Patient already Discharged : 007 - Asha Devi");
    // Desk B: each document as its screen held it while the patient was still admitted.
    const DischargeInput secondSettlement = discharge(0, 10200);
    TreatmentBillInput changedBill = *loadTreatmentBill(other, firstBill);
    changedBill.lines.front().qty = 3;
    AdmissionEntry repriced = *loadAdmission(other, ids.accountId);
    repriced.net = repriced.amount = 16000;
    repriced.balance = 11000;

    // Desk A settles him.
    saveDischarge(db(), discharge(0, 10200), user());
    ASSERT_EQ(status(), QStringLiteral("Close"));
    const QString settled = written();

    const struct {
        const char* what;
        std::function<void()> save;
        QString refusedWith;
    } cases[] = {
        {"a second discharge", [&] { saveDischarge(other, secondSettlement, user()); }, discharged},
        {"a new treatment bill", [&] { saveTreatmentBill(other, bill({line("Lab Test", 1, 350)}), user()); }, discharged},
        {"a changed treatment bill", [&] { rewriteTreatmentBill(other, HeldRow::asItStands(firstBill), changedBill, user()); }, discharged},
        {"a treatment bill deleted", [&] { deleteTreatmentBill(other, HeldRow::asItStands(firstBill), user()); }, discharged},
        {"the admission's package changed", [&] { saveAdmission(other, repriced, user()); },
         discharged + QStringLiteral("\r\nNet Amount and Advance can't be changed")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(refusal(c.save), c.refusedWith);
        EXPECT_EQ(written(), settled);
        EXPECT_FALSE(other.inTransaction());
    }
    EXPECT_EQ(status(), QStringLiteral("Close"));
    EXPECT_EQ(patientBalance(db(), ids.accountId).balance, 0);
    expectBooksBalanced(db());
}

// Desk B had the admission open while desk A discharged the patient: B's update of his details
// keeps him discharged, so that no desk can settle him again.
TEST_F(SettledOnceTest, AnAdmissionUpdatedAtAnotherDeskKeepsItsDischarge) {
    AdmissionEntry e = *loadAdmission(other, ids.accountId);
    ASSERT_EQ(e.status, QStringLiteral("Active"));
    saveDischarge(db(), discharge(0, 10200), user());
    e.mobile = QStringLiteral("98200 00001");
    saveAdmission(other, e, user());
    EXPECT_EQ(status(), QStringLiteral("Close"));
    EXPECT_EQ(text(QStringLiteral("SELECT mobile FROM Account WHERE AccountID = ?"), {ids.accountId}), QStringLiteral("98200 00001"));
    for (const IdName& r : admittedPatientRows(db(), {}, QStringLiteral("Close"))) EXPECT_NE(r.name, patient);
    expectBooksBalanced(db());
}

// Desk A shows the patient's balance; desk B bills him meanwhile: A's settlement of the old balance is
// refused with the balance as it now stands, and taken again from the patient it settles in full.
TEST_F(SettledOnceTest, ADischargeSettlesTheBalanceItsDeskWasShownOrNothing) {
    const DischargeInput shown = discharge(0, 10200);
    saveTreatmentBill(other, bill({line("Lab Test", 1, 350)}), user());
    const QString before = written();
    EXPECT_EQ(refusal([&] { saveDischarge(db(), shown, user()); }),
              QStringLiteral("Balance of 007 - Asha Devi is now 10550.00\r\nSelect the patient again to settle it"));
    EXPECT_EQ(written(), before);
    EXPECT_EQ(status(), QStringLiteral("Active"));
    saveDischarge(db(), discharge(0, 10550), user());
    EXPECT_EQ(patientBalance(db(), ids.accountId).balance, 0);
    EXPECT_EQ(status(), QStringLiteral("Close"));
    expectBooksBalanced(db());
}

} // namespace
