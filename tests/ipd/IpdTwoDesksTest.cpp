// Two desks on one company file: two processes (this test program run again as desks) admit, bill
// and discharge in-patients at the same time, each taking its numbers at the save under the write
// lock; every document gets its own numbers, its own rows and its ledger lines.
#include "../opd/BillMakers.h"
#include "Desks.h"
#include "IpdFixture.h"

#include "common/VoucherColumns.h"
#include "ipd/Admission.h"
#include "ipd/Discharge.h"
#include "ipd/Treatment.h"

using namespace vantrel;

namespace {

LoginUser deskUser(const desks::Desk& d) { return {QStringLiteral("desk %1").arg(d.number() + 1), QStringLiteral("1"), {}}; }

// An admission as the screen fills it, package 1000 with 400 paid in advance.
AdmissionEntry admission(const QString& name) {
    AdmissionEntry e;
    e.date = QDate(2025, 6, 5);
    e.time = QStringLiteral("10:15:00");
    e.name = name;
    e.doctor.name = QStringLiteral("Dr Rao");
    e.ward = RowPick{0, QStringLiteral("General")};
    e.bed = RowPick{0, QStringLiteral("B-1")};
    e.treatmentBy.name = QStringLiteral("Nurse Mary");
    e.package.name = QStringLiteral("Delivery");
    e.amount = e.net = 1000;
    e.advance = 400;
    e.balance = 600;
    return e;
}

QString patientName(int desk, int i) { return QStringLiteral("Desk %1 patient %2").arg(desk + 1).arg(i); }

// A desk's admissions, each registration number proposed and taken at the save.
TEST(IpdDesk, Admits) {
    const auto desk = desks::Desk::here();
    if (!desk) GTEST_SKIP() << "started by IpdTwoDesksTest only";
    Database db = desk->open();
    desk->work([&](int i) {
        AdmissionEntry e = admission(patientName(desk->number(), i));
        e.regdNoText = QString::number(nextRegdNo(db));
        e.takeRegdNo = true;
        return saveAdmission(db, e, deskUser(*desk)).voucherId;
    });
}

// A desk's treatment bills for the patients admitted before it started, numbered at the save.
TEST(IpdDesk, BillsTreatments) {
    const auto desk = desks::Desk::here();
    if (!desk) GTEST_SKIP() << "started by IpdTwoDesksTest only";
    Database db = desk->open();
    desk->work([&](int i) {
        TreatmentBillInput b;
        b.date = QDate(2025, 6, 6 + i % 3);
        const int k = i % 4;  // the four patients admitted beforehand, registration numbers 1 to 4
        b.patientName = QStringLiteral("%1 - %2").arg(1 + k).arg(patientName(k % 2, k / 2));
        b.lines.push_back(BillMakers::line(QStringLiteral("Delivery"), 1, 250));
        return saveTreatmentBill(db, b, deskUser(*desk)).voucherId;
    });
}

// A desk discharges its own admitted patients, each settled in cash, the slip numbered at the save.
TEST(IpdDesk, Discharges) {
    const auto desk = desks::Desk::here();
    if (!desk) GTEST_SKIP() << "started by IpdTwoDesksTest only";
    Database db = desk->open();
    desk->work([&](int i) {
        const QString name = db.scalar(QStringLiteral("SELECT AccountName FROM Account WHERE PrintName = ?"),
                                       {patientName(desk->number(), i)}).toString();
        const auto patient = findAdmittedPatient(db, name);
        if (!patient) throw PostingRefused(QStringLiteral("no patient ") + name);
        DischargeInput in;
        in.date = QDate(2025, 6, 9);
        in.time = QStringLiteral("11:30:00");
        in.takeNumber = true;
        in.slipNo = QString::number(nextDischargeVchNo(db));
        in.patientName = name;
        const PatientBalance b = patientBalance(db, patient->accountId);
        in.debit = b.debit;
        in.credit = b.credit;
        in.balance = b.balance;
        in.pay.cash = in.receipt = in.net = b.balance;
        in.lines = runningBill(db, patient->accountId);
        return saveDischarge(db, in, deskUser(*desk)).voucherId;
    });
}

class IpdTwoDesksTest : public IpdFixture {
protected:
    // Patients of both desks admitted beforehand, registration numbers from 1.
    void admitPatients(int perDesk) {
        for (int i = 0; i < perDesk; ++i)
            for (int d = 0; d < 2; ++d) {
                AdmissionEntry e = admission(patientName(d, i));
                e.regdNoText = QString::number(1 + i * 2 + d);
                saveAdmission(db(), e, user());
            }
    }
};

TEST_F(IpdTwoDesksTest, AdmissionsSavedAtOnceTakeTheirOwnRegistrationNumbers) {
    const desks::Run run = desks::runTogether(QStringLiteral("IpdDesk.Admits"), db().path(), 2, 100);
    desks::expectNumberedApart(
        db(), run,
        {.numberings = {{"registration number", QStringLiteral("SELECT RegdNo FROM Account WHERE AccountsGroupID = 56")},
                        {"patient account", QStringLiteral("SELECT AccountName FROM Account")},
                        {"admission number", QStringLiteral("SELECT VchNo FROM Voucher WHERE TransactionType = 'Admission'")}},
         .ownRows = {{"patient account", QStringLiteral("SELECT COUNT(*) FROM Account a JOIN Voucher v ON v.PartyID = a.AccountID"
                                                        " AND a.%1 = v.VoucherID WHERE v.VoucherID = ?")
                                             .arg(voucherColumns::admittedPatient::Admission)}}});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Account WHERE AccountsGroupID = 56")), 200);
}

TEST_F(IpdTwoDesksTest, TreatmentBillsSavedAtOnceTakeTheirOwnNumbers) {
    admitPatients(2);
    const desks::Run run = desks::runTogether(QStringLiteral("IpdDesk.BillsTreatments"), db().path(), 2, 100);
    desks::expectNumberedApart(
        db(), run,
        {.numberings = {{"bill number", QStringLiteral("SELECT VchNo FROM Voucher WHERE TransactionType = 'Treatment'")},
                        {"bill number text", QStringLiteral("SELECT PurchaseBillNo FROM Voucher WHERE TransactionType = 'Treatment'")}},
         .ownRows = {{"bill line", QStringLiteral("SELECT COUNT(*) FROM Inventory WHERE VoucherID = ?")}}});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Treatment'")), 200);
}

TEST_F(IpdTwoDesksTest, DischargesSavedAtOnceTakeTheirOwnSlipNumbers) {
    admitPatients(60);
    const desks::Run run = desks::runTogether(QStringLiteral("IpdDesk.Discharges"), db().path(), 2, 60);
    desks::expectNumberedApart(
        db(), run,
        {.numberings = {{"discharge number", QStringLiteral("SELECT VchNo FROM Voucher WHERE TransactionType = 'Discharge'")},
                        {"slip number", QStringLiteral("SELECT PurchaseBillNo FROM Voucher WHERE TransactionType = 'Discharge'")}},
         .ownRows = {{"closed patient", QStringLiteral("SELECT COUNT(*) FROM Account a JOIN Voucher v ON v.PartyID = a.AccountID"
                                                       " WHERE v.VoucherID = ? AND a.Status = 'Close'")}}});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Account WHERE AccountsGroupID = 56 AND Status = 'Close'")), 120);
}

} // namespace
