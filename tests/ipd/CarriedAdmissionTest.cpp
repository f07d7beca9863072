// A patient admitted in one financial year and discharged in the next: the real roll-over carries
// what he owes as his account's opening, and the new year's discharge shows, bills and settles it.
#include "../company/CompanyFixture.h"
#include "../opd/BillMakers.h"
#include "Books.h"
#include "Refusal.h"
#include "ScreenDriver.h"

#include "clinic/Doctors.h"
#include "clinic/ServiceHeads.h"
#include "clinic/Wards.h"
#include "common/Session.h"
#include "company/FinancialYearRollover.h"
#include "ipd/Admission.h"
#include "ipd/Discharge.h"
#include "ipd/Treatment.h"
#include "ipd/frmDischarge.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

using namespace vantrel;

namespace {

class CarriedAdmissionTest : public CompanyHomeTest {
protected:
    static LoginUser desk() { return {QStringLiteral("admin"), QStringLiteral("1"), QStringLiteral("SUPER USER")}; }

    // Last year: package 15000 with 5000 in advance and a bill of 1000, then the roll-over into
    // 2025-26 (the advance another when given). Returns the new year's company file.
    Database rolledOver(double advance = 5000) {
        const QString oldFolder = dataRoot() + QStringLiteral("/Data 1");
        {
            Database old = placeCompany(oldFolder, QStringLiteral("Sunrise Clinic"));
            RegisterDb.exec(QStringLiteral("INSERT INTO Company (CompanyID, CompanyName, path) VALUES (1, 'Sunrise Clinic', 'Data/Data 1')"));
            old.exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, AccountsGroupID) VALUES (900, 'IPD Income', 25)"));
            saveWard(old, HeldRow(), QStringLiteral("General"));
            saveBed(old, HeldRow(), QStringLiteral("B-1"));
            DoctorEntry d;
            d.name = QStringLiteral("Dr Rao");
            saveDoctor(old, HeldRow(), d);
            saveServiceHead(old, HeldRow(), QStringLiteral("Delivery"), RowPick{0, QStringLiteral("IPD Income")}, QStringLiteral("15000"));
            AdmissionEntry e;
            e.date = QDate(2025, 3, 20);
            e.time = QStringLiteral("09:00:00");
            e.regdNoText = QStringLiteral("41");
            e.name = QStringLiteral("Asha Devi");
            e.doctor.name = QStringLiteral("Dr Rao");
            e.ward = RowPick{0, QStringLiteral("General")};
            e.bed = RowPick{0, QStringLiteral("B-1")};
            e.package.name = QStringLiteral("Delivery");
            e.amount = e.net = 15000;
            e.advance = advance;
            e.balance = 15000 - advance;
            const AdmissionIds ids = saveAdmission(old, e, desk());
            patientId = ids.accountId;
            lastYearsVoucher = ids.voucherId;
            TreatmentBillInput b;
            b.date = QDate(2025, 3, 28);
            b.patientName = patient;
            b.lines = {BillMakers::line(QStringLiteral("Delivery"), 1, 1000)};
            saveTreatmentBill(old, b, desk());
        }
        const RolledYear made = rollOverFinancialYear(RegisterDb, PackageDb, oldFolder, QDate(2025, 4, 1), QDate(2026, 3, 31));
        return Database::open(companyDatabaseFile(made.folder), commonDbPassword());
    }

    // His discharge on 05-04-2025 of the balance `b` with its running bill, `paid` taken in cash.
    DischargeInput paidInCash(Database& db, const PatientBalance& b, double paid) const {
        DischargeInput in;
        in.date = QDate(2025, 4, 5);
        in.time = QStringLiteral("12:00:00");
        in.slipNo = QStringLiteral("1");
        in.patientName = patient;
        in.debit = b.debit;
        in.credit = b.credit;
        in.balance = in.net = b.balance;
        in.pay.cash = in.receipt = paid;
        in.lines = runningBill(db, patientId);
        return in;
    }

    const QString patient = QStringLiteral("41 - Asha Devi");
    qint64 patientId = 0;
    qint64 lastYearsVoucher = 0;
};

TEST_F(CarriedAdmissionTest, TheNewYearsDischargeShowsBillsAndSettlesTheCarriedBalance) {
    Database db = rolledOver();
    ASSERT_EQ(db.scalar(QStringLiteral("SELECT Status || ' ' || OpBal || ' ' || DC FROM Account WHERE AccountID = ?"), {patientId}).toString(),
              QStringLiteral("Active 11000.0 D"));
    // Nothing of his was posted this year: what he owes is his opening.
    PatientBalance b = patientBalance(db, patientId);
    EXPECT_EQ(b.debit, 11000);
    EXPECT_EQ(b.credit, 0);
    EXPECT_EQ(b.balance, 11000);
    std::vector<RunningBillLine> bill = runningBill(db, patientId);
    ASSERT_EQ(bill.size(), 1u);
    EXPECT_EQ(bill[0].item, QStringLiteral("Opening Balance"));
    EXPECT_EQ(bill[0].date, QDate(2025, 4, 1));
    EXPECT_EQ(bill[0].amount, 11000);

    // A bill of the new year adds to it; the running bill's total is what the discharge shows owed.
    TreatmentBillInput later;
    later.date = QDate(2025, 4, 3);
    later.patientName = patient;
    later.lines = {BillMakers::line(QStringLiteral("Delivery"), 1, 500)};
    saveTreatmentBill(db, later, desk());
    CompanyDb = db;
    {
        auto* s = new frmDischarge;
        ScreenDriver d(s);
        ASSERT_TRUE(d.active());
        s->cmdNew->click();
        auto* patientBox = s->findChild<QComboBox*>(QStringLiteral("cboAccountName"));
        patientBox->setEditText(QString());
        patientBox->setEditText(patient);  // loads him
        EXPECT_EQ(s->findChild<QLineEdit*>(QStringLiteral("txtDrAmt"))->text(), QStringLiteral("11500"));
        EXPECT_EQ(s->findChild<QLineEdit*>(QStringLiteral("txtBalanceAmt"))->text(), QStringLiteral("11500.00"));
        EXPECT_EQ(s->findChild<QTreeWidget*>(QStringLiteral("Lv1"))->topLevelItemCount(), 2);
        EXPECT_EQ(s->findChild<QLabel*>(QStringLiteral("lblTotal"))->text(), QStringLiteral("Total : 11500"));
        s->close();
        delete s;
    }

    b = patientBalance(db, patientId);
    DischargeInput in = paidInCash(db, b, 11500);
    const SavedDischarge s = saveDischarge(db, in, desk());
    // Opening and lines together come to nothing: he owes nothing, and the books say so.
    EXPECT_EQ(patientBalance(db, patientId).balance, 0);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT OpBal1 + (SELECT SUM(Amount1) FROM Ledger WHERE AccountID = ?) FROM Account WHERE AccountID = ?"),
                        {patientId, patientId})
                  .toDouble(),
              0);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Status FROM Account WHERE AccountID = ?"), {patientId}).toString(), QStringLiteral("Close"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT group_concat(ItemName || ' ' || Subtotal, ', ') FROM \"Transaction\" WHERE VoucherID = ?"),
                        {s.voucherId})
                  .toString(),
              QStringLiteral("Opening Balance 11000.0, Delivery 500.0"));
    expectBooksBalanced(db);
    CompanyDb = Database();
}

// The new year holds no voucher of his admission: the roll-over leaves his account no link to last
// year's, a voucher of the new year numbered alike never passes for it, and his admission is
// changed (notes, bed) with nothing posted, while the amounts posted last year stay as they were.
TEST_F(CarriedAdmissionTest, ACarriedAdmissionNamesNoVoucherAndSavesWithoutPosting) {
    Database db = rolledOver();
    EXPECT_TRUE(db.scalar(QStringLiteral("SELECT ON7 FROM Account WHERE AccountID = ?"), {patientId}).isNull());
    TreatmentBillInput b;
    b.date = QDate(2025, 4, 3);
    b.patientName = patient;
    b.lines = {BillMakers::line(QStringLiteral("Delivery"), 1, 500)};
    saveTreatmentBill(db, b, desk());
    ASSERT_EQ(db.scalar(QStringLiteral("SELECT MAX(VoucherID) FROM Voucher")).toLongLong(), lastYearsVoucher);  // his old number, taken
    const qint64 lines = db.scalar(QStringLiteral("SELECT COUNT(*) FROM Ledger")).toLongLong();

    std::optional<AdmissionEntry> e = loadAdmission(db, patientId);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->voucherId, 0);
    e->notes = QStringLiteral("moved to B-2");
    saveBed(db, HeldRow(), QStringLiteral("B-2"));
    e->bed = RowPick{0, QStringLiteral("B-2")};
    AdmissionIds saved;
    ASSERT_NO_THROW(saved = saveAdmission(db, *e, desk()));
    EXPECT_EQ(saved.voucherId, 0);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT OM1 || ' / ' || BedName || ' / ' || IFNULL(ON7, '') FROM Account WHERE AccountID = ?"), {patientId})
                  .toString(),
              QStringLiteral("moved to B-2 / B-2 / "));
    EXPECT_FALSE(db.scalar(QStringLiteral("SELECT 1 FROM Voucher WHERE TransactionType = 'Admission'")).isValid());
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Ledger")).toLongLong(), lines);

    // What last year posted is not posted again, nor changed from here.
    e = loadAdmission(db, patientId);
    e->advance = 6000;
    e->balance = 9000;
    try {
        saveAdmission(db, *e, desk());
        ADD_FAILURE() << "a carried admission's advance was changed";
    } catch (const Refused& r) {
        EXPECT_EQ(r.text(), QStringLiteral("Patient admitted in the previous financial year : 41 - Asha Devi\r\nNet Amount and Advance can't be changed"));
    }
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT ON5 FROM Account WHERE AccountID = ?"), {patientId}).toDouble(), 5000);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Ledger")).toLongLong(), lines);
    expectBooksBalanced(db);
}

// What he owed when the year turned is his account's opening, and no voucher of this year shows
// it: deleting his admission here would drop it from the books, so it is refused and all stays.
TEST_F(CarriedAdmissionTest, ACarriedAdmissionWithAnOpeningIsNotDeleted) {
    Database db = rolledOver();
    const QString expected = QStringLiteral("Patient admitted in the previous financial year : 41 - Asha Devi\r\n"
                                            "The balance carried from the previous year can't be deleted");
    std::optional<AdmissionEntry> e = loadAdmission(db, patientId);
    ASSERT_TRUE(e);
    EXPECT_EQ(refusal([&] { checkAdmissionDeletable(db, patientId, e->voucherId); }), expected);
    EXPECT_EQ(refusal([&] { deleteAdmission(db, e->heldAccount, HeldRow(), desk()); }), expected);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT AccountName || ' ' || OpBal1 FROM Account WHERE AccountID = ?"), {patientId}).toString(),
              QStringLiteral("41 - Asha Devi 11000.0"));
    expectBooksBalanced(db);
}

// Two desks hold his carried admission; the one that saves second saved over what it never saw, so it
// is refused and the first desk's change stands.
TEST_F(CarriedAdmissionTest, ACarriedAdmissionSavedAtTwoDesksKeepsTheFirstSave) {
    Database db = rolledOver();
    Database second = Database::open(db.path(), commonDbPassword());
    std::optional<AdmissionEntry> here = loadAdmission(db, patientId), there = loadAdmission(second, patientId);
    ASSERT_TRUE(here && there);
    here->notes = QStringLiteral("first desk");
    ASSERT_NO_THROW(saveAdmission(db, *here, desk()));
    there->notes = QStringLiteral("second desk");
    EXPECT_THROW(saveAdmission(second, *there, desk()), Refused);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT OM1 FROM Account WHERE AccountID = ?"), {patientId}).toString(), QStringLiteral("first desk"));
    EXPECT_FALSE(db.scalar(QStringLiteral("SELECT 1 FROM Voucher WHERE TransactionType = 'Admission'")).isValid());
}

// Paise carried across the year: his opening, the discharge's bill and what it takes settle him to
// the paisa, and the books still balance.
TEST_F(CarriedAdmissionTest, ACarriedBalanceInPaiseSettlesToThePaisa) {
    Database db = rolledOver(4999.55);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT OpBal || ' ' || DC FROM Account WHERE AccountID = ?"), {patientId}).toString(),
              QStringLiteral("11000.45 D"));
    const PatientBalance b = patientBalance(db, patientId);
    EXPECT_EQ(b.balance, 11000.45);
    DischargeInput in = paidInCash(db, b, 11000.45);
    ASSERT_EQ(in.lines.size(), 1u);
    EXPECT_EQ(in.lines[0].amount, 11000.45);
    saveDischarge(db, in, desk());
    EXPECT_EQ(patientBalance(db, patientId).balance, 0);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT ROUND(OpBal1 * 100) + (SELECT ROUND(SUM(Amount1) * 100) FROM Ledger WHERE AccountID = ?) FROM Account"
                                       " WHERE AccountID = ?"),
                        {patientId, patientId})
                  .toLongLong(),
              0);
    expectBooksBalanced(db);
}

} // namespace

// A patient still in bed at the roll-over lies in the new year where he lay: his ward and bed came
// along with their ids, whichever the desk makes first in the new year, a new ward or a new bed, and
// the new ones stay free to delete while his own are held by his stay.
void expectHerWardAndBedKept(Database db, bool wardFirst) {
    const auto report = [&] {
        QStringList lines;
        for (const WardReportLine& l : wardReport(db)) lines << (l.group ? l.wardName + QLatin1Char(':') : l.patient + QLatin1Char(' ') + l.bedName);
        return lines;
    };
    EXPECT_EQ(report(), (QStringList{"General:", "41 - Asha Devi B-1"}));
    qint64 icu = wardFirst ? saveWard(db, HeldRow(), QStringLiteral("ICU")) : 0;
    const qint64 b7 = saveBed(db, HeldRow(), QStringLiteral("B-7"));
    if (!wardFirst) icu = saveWard(db, HeldRow(), QStringLiteral("ICU"));
    EXPECT_EQ(report(), (QStringList{"General:", "41 - Asha Devi B-1"}));
    EXPECT_NO_THROW(deleteWard(db, HeldRow::asItStands(icu)));
    EXPECT_NO_THROW(deleteBed(db, HeldRow::asItStands(b7)));
    EXPECT_THROW(deleteWard(db, HeldRow::asItStands(pickedWard(db, {0, QStringLiteral("General")})->id)), Refused);
    EXPECT_THROW(deleteBed(db, HeldRow::asItStands(pickedBed(db, {0, QStringLiteral("B-1")})->id)), Refused);
}

TEST_F(CarriedAdmissionTest, APatientInBedKeepsHisWardWhenANewWardIsMadeFirst) { expectHerWardAndBedKept(rolledOver(), true); }
TEST_F(CarriedAdmissionTest, APatientInBedKeepsHisWardWhenANewBedIsMadeFirst) { expectHerWardAndBedKept(rolledOver(), false); }
