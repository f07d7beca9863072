/*
 * Checks the column values prepared for printing a treatment bill and a discharge slip. One test
 * reads the rows treatmentBillRows returns in memory; the other runs the staging functions, which
 * take their data from db(), and reads the result back from the Printing table through RegisterDb.
 * Both first write known values into the fixture's Account row, so an expected cell can be traced
 * to its source.
 */
#include "IpdScreenFixture.h"
#include "SettlementFixture.h"

#include "ipd/DischargePrint.h"
#include "ipd/TreatmentPrint.h"

#include <functional>

using namespace vantrel;

namespace {

class TreatmentPrintTest : public IpdScreenFixture<SettlementFixture> {};

// The treatment bill stages its line values under its own columns, beside the admitted patient's
// particulars; the OPD bill uses some of those columns for its lines.
TEST_F(TreatmentPrintTest, LinesGoUnderTheTreatmentColumnsAndLeaveThePatientsOwn) {
    db().exec(QStringLiteral("DELETE FROM Company"));
    db().exec(QStringLiteral("INSERT INTO Company (CompanyName) VALUES ('Sunrise Clinic')"));
    // Account columns are staged under other names: OT6 comes out as OT10 and OT7 as OT11.
    db().exec(QStringLiteral("UPDATE Account SET OT6 = 'Female', OT7 = '31' WHERE AccountID = ?"), {ids.accountId});
    // The first line gives 2 x 200 = 400, less 10% (40) = 360; the second adds 350. With 100 added
    // and 30 taken off, the bill comes to 710 + 70 = 780.00, expected in T30.
    TreatmentBillInput b = bill({line(QStringLiteral("Dressing"), 2, 200, 10), line(QStringLiteral("Lab Test"), 1, 350)},
                                {charge(QStringLiteral("Room Rent"), QStringLiteral("+"), 100),
                                 charge(QStringLiteral("Concession"), QStringLiteral("-"), 30)});
    b.lines[0].description = QStringLiteral("left arm");
    b.vchNo = 4;
    const auto rows = treatmentBillRows(db(), b, QStringLiteral("admin"));
    ASSERT_EQ(rows.size(), 2u);
    struct Cell {
        int row;
        const char* column;
        const char* value;
    };
    // Bill-wide values are checked on either row, since the bill number and the charges appear on
    // the second line's row too. In M2 and M3 a carriage return precedes every entry, the first
    // included, which keeps names and amounts level.
    const Cell cells[] = {
        {0, "N1", "1"},          {0, "T15", "Dressing"},  {0, "OM1", "left arm"}, {0, "T16", "2"},
        {0, "T17", "200"},       {0, "T18", "400"},       {0, "T19", "10"},       {0, "T20", "40"},
        {0, "T21", "360"},       {1, "N1", "2"},          {1, "T15", "Lab Test"}, {1, "T21", "350"},
        {0, "OT10", "Female"},   {1, "OT11", "31"},       {0, "OT12", "7"},       {0, "T1", "Asha Devi"},
        {0, "OT34", "007 - Asha Devi"},                   {1, "T10", "4"},        {0, "T9", "06-06-2025"},
        {0, "T30", "780.00"},    {0, "C1", "Sunrise Clinic"},                     {0, "C11", "admin"},
        {1, "M2", "\r(+) Room Rent\r(-) Concession"},     {1, "M3", "\r100.00\r30.00"},
    };
    for (const Cell& c : cells) {
        SCOPED_TRACE(std::to_string(c.row) + " " + c.column);
        EXPECT_EQ(rows[c.row].value(QLatin1String(c.column)).toString(), QString::fromUtf8(c.value));
    }

    // A bill number takes the place of the voucher number in T10, which held 4 before.
    b.billNo = QStringLiteral("T-9");
    // Without charges the M2 key is absent from the row, not present and blank.
    b.charges.clear();
    const auto again = treatmentBillRows(db(), b, QStringLiteral("admin"));
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[0].value(QStringLiteral("T10")).toString(), QStringLiteral("T-9"));
    EXPECT_FALSE(again[0].contains(QStringLiteral("M2")));
}

// Each document stages the patient's own columns where its layout reads them: the treatment bill
// the account's OT23, OT21 and phone, the discharge slip the state and the mobile.
TEST_F(TreatmentPrintTest, EachDocumentStagesThePatientColumnsItsLayoutReads) {
    // All five values differ, so a mix-up of columns shows. Account's OT21 is expected in T7,
    // while the staged OT21 holds the phone.
    db().exec(QStringLiteral("UPDATE Account SET OT23 = 'Ward note', OT21 = 'Insured', phone = '0761-24001', State = 'M.P.',"
                             " mobile = '98260 12345' WHERE AccountID = ?"),
              {ids.accountId});
    const std::function<void()> treatment = [&] {
        stageTreatmentBill(RegisterDb, db(), bill({line(QStringLiteral("Dressing"), 1, 200)}), QStringLiteral("admin"));
    };
    const std::function<void()> slip = [&] { stageDischargeSlip(RegisterDb, db(), discharge(0, 10000), 4); };
    struct Cell {
        const std::function<void()>* stage;
        const char* document;
        const char* column;
        const char* value;
    };
    const Cell cells[] = {
        {&treatment, "treatment", "T6", "Ward note"}, {&treatment, "treatment", "T7", "Insured"},
        {&treatment, "treatment", "OT21", "0761-24001"}, {&slip, "discharge", "T6", "M.P."},
        {&slip, "discharge", "T7", "98260 12345"},
    };
    // Staging runs again before each read, because both documents fill T6 and T7 with different
    // data.
    for (const Cell& c : cells) {
        (*c.stage)();
        // The column comes from the table above.
        EXPECT_EQ(RegisterDb.scalar(QStringLiteral("SELECT %1 FROM Printing LIMIT 1").arg(QLatin1String(c.column))).toString(),
                  QLatin1String(c.value))
            << c.document << " " << c.column;
    }
}

} // namespace
