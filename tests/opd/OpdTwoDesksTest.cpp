// Two desks on one company file: two processes (this test program run again as desks) save the
// front desk's numbered documents at the same time, each taking its numbers at the save under the
// write lock; every document gets its own numbers, its own rows and its ledger lines.
#include "../opd/BillMakers.h"
#include "Desks.h"
#include "OpdFixture.h"

#include "clinic/ServiceHeads.h"
#include "opd/ConsultationWriter.h"
#include "opd/OpdBill.h"
#include "opd/OpdVisit.h"

using namespace vantrel;

namespace {

// The desk's number plus one goes into the user name, so number 0 saves as "desk 1" and the two
// processes never save under the same user.
LoginUser deskUser(const desks::Desk& d) { return {QStringLiteral("desk %1").arg(d.number() + 1), QStringLiteral("1"), {}}; }

// A desk's visits: three days, both series, one in five paid into the bank; numbers and patient ID
// taken at the save.
TEST(OpdDesk, SavesVisits) {
    // Desk::here() gives a desk only in a process started as one. In an ordinary run of the test
    // program it is empty and the test skips, so nothing is saved outside a two-desk run.
    const auto desk = desks::Desk::here();
    if (!desk) GTEST_SKIP() << "started by OpdTwoDesksTest only";
    Database db = desk->open();
    desk->work([&](int i) {
        OpdVisit v;
        v.date = QDate(2025, 6, 1 + i % 3);
        // Day and series depend on i alone, so both desks compete for the same numbers: i = 4 is 2
        // June, Special, on either desk. The pairs repeat every six visits, so 150 visits put 25
        // in each day and series per desk.
        v.series = RowPick{0, i % 2 ? QStringLiteral("General") : QStringLiteral("Special")};
        v.doctorName = QStringLiteral("Dr. Rao");
        v.paymentMode = i % 5 ? QStringLiteral("Cash") : QStringLiteral("HDFC Bank");
        // Desk and i together make the name unique in the run. The patient check below joins on
        // this name, so a visit linked to the other desk's patient would not be counted.
        v.patientName = QStringLiteral("Desk %1 patient %2").arg(desk->number() + 1).arg(i);
        v.fee = QStringLiteral("150");
        v.takeNumbers = true;
        v.takePatientId = true;
        return saveOpdVisit(db, v, deskUser(*desk)).voucherId;
    });
}

// A desk's consultations, numbered at the save, each paid in cash.
TEST(OpdDesk, SavesConsultations) {
    const auto desk = desks::Desk::here();
    if (!desk) GTEST_SKIP() << "started by OpdTwoDesksTest only";
    Database db = desk->open();
    desk->work([&](int i) {
        Consultation c;
        c.takeNumber = true;
        c.date = QDate(2025, 6, 1 + i % 3);
        // Both desks use the same ID texts, P-%1 with the same i, so here only the consultation
        // numbers have to differ between them.
        c.patientIdText = QStringLiteral("P-%1").arg(i);
        c.history = {QStringLiteral("Fever"), {}, {}, {}, {}, {}};
        c.charges.services = {{0, QStringLiteral("Consultation"), 100}};
        // The cash equals the single service's 100, so the split covers the whole charge.
        c.charges.split.cash = 100;
        c.user = deskUser(*desk);
        return saveConsultation(db, c);
    });
}

// A desk's OPD bills, numbered at the save as the bill window does with "Optimize Lan" on.
TEST(OpdDesk, SavesBills) {
    const auto desk = desks::Desk::here();
    if (!desk) GTEST_SKIP() << "started by OpdTwoDesksTest only";
    Database db = desk->open();
    desk->work([&](int i) {
        OpdBillInput b;
        b.date = QDate(2025, 6, 1 + i % 3);
        b.series = RowPick{0, QStringLiteral("General")};
        b.patientName = QStringLiteral("Desk %1 patient %2").arg(desk->number() + 1).arg(i);
        b.doctorName = QStringLiteral("Dr. Rao");
        b.paymentMode = QStringLiteral("Cash");
        b.lines.push_back(BillMakers::line(QStringLiteral("Consultation"), 1, 300));
        return saveOpdBill(db, b, deskUser(*desk), QStringLiteral("0000")).voucherId;
    });
}

class OpdTwoDesksTest : public OpdFixture {
protected:
    // The base SetUp comes first because db() is used right after it. The service head is stored
    // before any desk process starts, so both desks find "Consultation" already in the shared
    // file.
    void SetUp() override {
        OpdFixture::SetUp();
        saveServiceHead(db(), HeldRow(), QStringLiteral("Consultation"), RowPick{0, QStringLiteral("OPD Income")}, QStringLiteral("100"));
    }
};

TEST_F(OpdTwoDesksTest, VisitsSavedAtOnceTakeTheirOwnSlipOpdAndPatientNumbers) {
    // The desk test is picked by this text, so renaming the suite or the test means changing it
    // here too. Two desks with 150 saves each give the 300 counted at the end.
    const desks::Run run = desks::runTogether(QStringLiteral("OpdDesk.SavesVisits"), db().path(), 2, 150);
    // Each numbering selects the columns that must be unique together. A slip number may recur in
    // another series, and an OPD number on another day or in another series, while patient numbers
    // must differ across the whole table.
    desks::expectNumberedApart(
        db(), run,
        {.numberings = {{"slip number", QStringLiteral("SELECT SaleTypeName, VchNo FROM Voucher WHERE TransactionType = 'OPD Entry'")},
                        {"OPD number of a day", QStringLiteral("SELECT SaleTypeName, EntryDate, ON1 FROM Voucher WHERE TransactionType = 'OPD Entry'")},
                        {"patient ID", QStringLiteral("SELECT PatientID FROM Patient")},
                        {"patient number", QStringLiteral("SELECT PatientID1 FROM Patient")}},
         .ownRows = {{"activity row", QStringLiteral("SELECT COUNT(*) FROM TimeLine WHERE VoucherID = ?")},
                     {"patient", QStringLiteral("SELECT COUNT(*) FROM Patient p JOIN Voucher v ON v.SupplierID = p.PatientID"
                                                " AND p.PatientName = v.PatientName WHERE v.VoucherID = ?")}}});
    // Distinct numbers alone would not reveal a lost save, so the total is checked as well.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'OPD Entry'")), 300);
}

TEST_F(OpdTwoDesksTest, ConsultationsSavedAtOnceTakeTheirOwnNumbers) {
    const desks::Run run = desks::runTogether(QStringLiteral("OpdDesk.SavesConsultations"), db().path(), 2, 150);
    // Consultations are compared by VchNo alone, so their numbers must differ across all three
    // days. Transaction is an SQL keyword, hence the quotes around the table name.
    desks::expectNumberedApart(
        db(), run,
        {.numberings = {{"consultation number", QStringLiteral("SELECT VchNo FROM Voucher WHERE TransactionType = 'Patient Entry'")}},
         .ownRows = {{"service row", QStringLiteral("SELECT COUNT(*) FROM \"Transaction\" WHERE VoucherID = ?")}}});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Patient Entry'")), 300);
}

TEST_F(OpdTwoDesksTest, BillsSavedAtOnceTakeTheirOwnNumbers) {
    const desks::Run run = desks::runTogether(QStringLiteral("OpdDesk.SavesBills"), db().path(), 2, 150);
    // Number and printed text are separate columns, so each is checked for repeats. Every bill
    // here is in the General series, so the series need not be selected.
    desks::expectNumberedApart(
        db(), run,
        {.numberings = {{"bill number", QStringLiteral("SELECT VchNo FROM Voucher WHERE TransactionType = 'OPD Billing'")},
                        {"bill number text", QStringLiteral("SELECT PurchaseBillNo FROM Voucher WHERE TransactionType = 'OPD Billing'")}},
         .ownRows = {{"service row", QStringLiteral("SELECT COUNT(*) FROM Inventory WHERE VoucherID = ?")},
                     {"activity row", QStringLiteral("SELECT COUNT(*) FROM TimeLine WHERE VoucherID = ?")}}});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'OPD Billing'")), 300);
}

} // namespace
