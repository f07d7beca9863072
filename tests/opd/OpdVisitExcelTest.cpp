#include "BadWorkbooks.h"
#include "Books.h"
#include "Desks.h"
#include "OpdFixture.h"

#include "common/SharedRoutinesExport.h"
#include "opd/OpdVisitExcel.h"
#include "platform/SheetReader.h"

#include <QTemporaryDir>

#include <set>

using namespace vantrel;

namespace {

class OpdVisitExcelTest : public OpdFixture {
protected:
    QString file(const QString& name) { return home.file(name); }
    // The screen's values for what the sheet does not carry.
    static OpdVisit base() {
        OpdVisit b;
        b.series = RowPick{0, QStringLiteral("General")};
        b.paymentMode = QStringLiteral("Cash");
        b.gender = QStringLiteral("Male");
        return b;
    }
    // A sheet laid out as the export lays it out, its rows from row 4; cells by column number, text
    // but in `numberColumns`, whose numbers are number cells.
    QString sheetOf(const QString& name, const std::vector<std::map<int, QVariant>>& rows, const std::set<int>& numberColumns = {}) {
        std::vector<SheetColumn> columns;
        for (const QString& h : opdExportHeaders())
            columns.push_back({h, numberColumns.count(int(columns.size()) + 1) ? SheetCellKind::Number : SheetCellKind::Text, QString()});
        std::vector<QVariantList> values;
        for (const auto& r : rows) {
            QVariantList v;
            for (int c = 1; c <= 40; ++c) v << (r.count(c) ? r.at(c) : QVariant());
            values.push_back(v);
        }
        const QString path = file(name);
        writeSheet(path, columns, values, {QStringLiteral("Clinic"), QStringLiteral("OPD ENTRY LIST Date : 01-06-2025"), 17});
        return path;
    }
};

TEST_F(OpdVisitExcelTest, TheDaySheetHasItsTitlesHeadingsAndTypedCellsAndComesBackAsNewVisits) {
    const QDate day(2025, 6, 1);
    for (const char* name : {"Asha", "Anil", "Omar"}) {
        OpdVisit v = visit(QLatin1String(name));
        v.date = day;
        v.discount = QLatin1String(name) == QLatin1String("Anil") ? QStringLiteral("20.5") : QString();
        v.dob = QDate(1990, 2, 3);
        saveOpdVisit(db(), v, desk());
    }
    OpdVisit other = visit(QStringLiteral("Next Day"));
    other.date = day.addDays(1);
    saveOpdVisit(db(), other, desk());

    const QString path = file(QStringLiteral("day.xlsx"));
    exportOpdDay(db(), day, QStringLiteral("Sunrise Clinic"), path);
    const Sheet sheet = readFirstSheet(path);
    EXPECT_EQ(sheet.text(0, 0), QStringLiteral("Sunrise Clinic"));
    EXPECT_EQ(sheet.text(1, 0), QStringLiteral("OPD ENTRY LIST Date : 01-06-2025"));
    EXPECT_EQ(sheet.text(2, 0), QStringLiteral("Sr. No"));
    EXPECT_EQ(sheet.text(2, 39), QStringLiteral("Next Visit Date"));
    ASSERT_EQ(sheet.lastRow(), 5);  // three visits from row 4, the next day's left out
    EXPECT_EQ(sheet.text(4, 0), QStringLiteral("2"));
    EXPECT_TRUE(sheet.cell(4, 0)->number);
    EXPECT_EQ(sheet.text(4, 5), QStringLiteral("Anil"));
    EXPECT_TRUE(sheet.cell(4, 1)->number);  // dates are dates
    EXPECT_EQ(sheet.date(4, 1), day);
    EXPECT_EQ(sheet.date(4, 18), QDate(1990, 2, 3));
    EXPECT_EQ(sheet.date(4, 39), day);
    EXPECT_TRUE(sheet.cell(4, 19)->number);  // amounts are numbers
    EXPECT_EQ(sheet.text(4, 19).toDouble(), 200);
    EXPECT_EQ(sheet.text(4, 20).toDouble(), 20.5);
    EXPECT_EQ(sheet.cell(4, 17), nullptr);   // no remarks: an empty cell, never "0"

    db().exec(QStringLiteral("DELETE FROM Voucher"));
    db().exec(QStringLiteral("DELETE FROM Ledger"));
    db().exec(QStringLiteral("DELETE FROM TimeLine"));
    const OpdImportResult r = importOpdVisits(db(), path, base(), desk());
    EXPECT_EQ(r.saved, 3);
    EXPECT_EQ(r.failedRow, 0);
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(PatientName || ':' || VchNo || ':' || CAST(ON1 AS INTEGER) || ':' || StockID) FROM"
                                  " (SELECT * FROM Voucher ORDER BY VchNo)")),
              QStringLiteral("Asha:1:1:0,Anil:2:2:0,Omar:3:3:0"));
    EXPECT_EQ(number(QStringLiteral("SELECT SUM(TotalAmount) FROM Voucher")), 579.5);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TimeLine")), 0);  // imported visits leave no activity rows
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Patient")), 4);   // the patients were known already
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(DISTINCT Gender) FROM Voucher")), QStringLiteral("Male"));  // the screen's
    expectBooksBalanced(db());
}

TEST_F(OpdVisitExcelTest, ImportSavesRowsUntilOneCannotBeSavedAndStopsAtAnEmptySerial) {
    auto row = [](int serial, const char* name, const char* doctor, QVariant date = QDate(2025, 6, 1)) {
        return std::map<int, QVariant>{{1, serial}, {2, date}, {3, 10 + serial}, {4, serial}, {6, QLatin1String(name)},
                                       {15, QStringLiteral("X-%1").arg(serial)}, {16, QLatin1String(doctor)}, {20, QStringLiteral("200")}};
    };
    // The desk's checks do not apply: a row without a name is saved; a doctor the list lacks stops.
    const QString stops = sheetOf(QStringLiteral("stops.xlsx"), {row(1, "Good One", "Dr. Rao"), row(2, "", "Dr. Rao"),
                                                                 row(3, "Bad Doctor", "Dr. Who"), row(4, "Never Read", "Dr. Rao")});
    OpdImportResult r = importOpdVisits(db(), stops, base(), desk());
    EXPECT_EQ(r.saved, 2);
    EXPECT_EQ(r.failedRow, 6);
    EXPECT_EQ(r.failure, QStringLiteral("Select a Doctor from the list"));
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(PatientName, '|') FROM Voucher")), QStringLiteral("Good One|"));

    // A gap in the serial numbers ends the rows read; a date outside the year stops the import.
    db().exec(QStringLiteral("DELETE FROM Voucher"));
    db().exec(QStringLiteral("DELETE FROM Ledger"));
    std::vector<std::map<int, QVariant>> gap = {row(1, "First", "Dr. Rao"), row(2, "Second", "Dr. Rao"), {}, row(4, "After Gap", "Dr. Rao")};
    r = importOpdVisits(db(), sheetOf(QStringLiteral("gap.xlsx"), gap), base(), desk());
    EXPECT_EQ(r.saved, 2);
    EXPECT_EQ(r.failedRow, 0);
    r = importOpdVisits(db(), sheetOf(QStringLiteral("year.xlsx"), {row(1, "Later Year", "Dr. Rao", QDate(2027, 1, 1))}), base(), desk());
    EXPECT_EQ(r.saved, 0);
    EXPECT_EQ(r.failedRow, 4);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 2);
    expectBooksBalanced(db());
}

TEST_F(OpdVisitExcelTest, ImportWithoutTheAddRightSavesNothing) {
    OpdVisit v = visit();
    saveOpdVisit(db(), v, desk());
    const QString path = file(QStringLiteral("day.xlsx"));
    exportOpdDay(db(), v.date, QStringLiteral("Clinic"), path);
    rights(QStringLiteral("N"), QStringLiteral("Y"), QStringLiteral("Y"));
    EXPECT_EQ(refusal([&] { importOpdVisits(db(), path, base(), desk()); }), QStringLiteral("You are not allowed to do this"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 1);
}

TEST_F(OpdVisitExcelTest, ImportRefusesBadWorkbooksWithAMessageAndSavesNothingOfThem) {
    QTemporaryDir dir;
    struct Case {
        QString path;
        QString message;
        int failedRow;
    };
    std::vector<Case> cases;
    for (const badbooks::Bad& b : badbooks::unreadableWorkbooks(dir.path(), QStringLiteral("A"))) cases.push_back({b.path, b.message, 0});
    // The doctor list's layout: its serial number in column 1, a name where the date belongs.
    const QString doctors = dir.filePath(QStringLiteral("doctors.xlsx"));
    badbooks::cellsWorkbook(doctors, {{QStringLiteral("A4"), QStringLiteral("1")}, {QStringLiteral("B4"), QStringLiteral("Dr. Rao")}});
    cases.push_back({doctors, QStringLiteral("Date not valid!!!"), 4});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QString message;
        int failedRow = 0;
        const long grown = badbooks::peakGrowthMiB([&] {
            try {
                const OpdImportResult r = importOpdVisits(db(), c.path, base(), desk());
                EXPECT_EQ(r.saved, 0);
                message = r.failure;
                failedRow = r.failedRow;
            } catch (const Error& e) {
                message = e.description();
            }
        });
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(failedRow, c.failedRow);
        EXPECT_EQ(rows(), 0);
        EXPECT_LT(grown, 256);
    }
}

TEST_F(OpdVisitExcelTest, ARowWhoseNumbersAreTakenIsRefusedByItsRowAndTheRowsBeforeItStay) {
    OpdVisit stored = visit(QStringLiteral("Stored"));
    stored.takeNumbers = false;
    stored.vchNo = QStringLiteral("9003");
    stored.opdNo = QStringLiteral("40");
    saveOpdVisit(db(), stored, desk());
    auto row = [](int serial, int vchNo, int opdNo, const QDate& date = QDate(2025, 6, 1)) {
        return std::map<int, QVariant>{{1, serial}, {2, date}, {3, vchNo}, {4, opdNo}, {6, QStringLiteral("Row %1").arg(serial)},
                                       {15, QStringLiteral("X-%1").arg(serial)}, {16, QStringLiteral("Dr. Rao")}, {20, QStringLiteral("200")}};
    };
    struct Case {
        const char* what;
        std::vector<std::map<int, QVariant>> rows;
        int saved;
        int failedRow;
        const char* failure;
    };
    const Case cases[] = {
        {"a slip number the series has", {row(1, 9001, 1), row(2, 9003, 2), row(3, 9004, 3)}, 1, 5,
         "Vch No. 9003 is already used in the series General"},
        {"an OPD number the day has", {row(1, 9011, 40)}, 0, 4, "OPD No. 40 is already used on 01-06-2025"},
        {"a slip number an earlier row took", {row(1, 9021, 5), row(2, 9021, 6)}, 1, 5,
         "Vch No. 9021 is already used in the series General"},
        {"the OPD number of another day", {row(1, 9031, 40, QDate(2025, 6, 2)), row(2, 9032, 41)}, 2, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 before = count(QStringLiteral("SELECT COUNT(*) FROM Voucher"));
        const OpdImportResult r = importOpdVisits(db(), sheetOf(QStringLiteral("numbers.xlsx"), c.rows), base(), desk());
        EXPECT_EQ(r.saved, c.saved);
        EXPECT_EQ(r.failedRow, c.failedRow);
        EXPECT_EQ(r.failure, QLatin1String(c.failure));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), before + c.saved);
    }
    // No slip number, and no OPD number of a day, is stored twice in the series.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM (SELECT VchNo FROM Voucher GROUP BY SaleTypeName, VchNo HAVING COUNT(*) > 1)")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM (SELECT ON1 FROM Voucher GROUP BY SaleTypeName, EntryDate, ON1 HAVING COUNT(*) > 1)")), 0);
    // Another series counts its own numbers.
    OpdVisit special = base();
    special.series = RowPick{0, QStringLiteral("Special")};
    const OpdImportResult other = importOpdVisits(db(), sheetOf(QStringLiteral("special.xlsx"), {row(1, 9003, 40)}), special, desk());
    EXPECT_EQ(other.saved, 1);
    EXPECT_EQ(other.failedRow, 0);
    expectBooksBalanced(db());
}

// A number column's cell that is not the number it shows ends the import at its row, in words; the
// rows before it stay saved. An empty amount is 0; a figure with blanks around it is that figure.
TEST_F(OpdVisitExcelTest, ANumberCellThatIsNoSuchNumberIsRefusedByItsRow) {
    auto row = [](int serial, std::map<int, QVariant> cells = {}) {
        std::map<int, QVariant> r{{1, serial}, {2, QDate(2025, 6, 1)}, {3, 100 + serial}, {4, 100 + serial}, {6, QStringLiteral("Row %1").arg(serial)},
                                  {15, QStringLiteral("X-%1").arg(serial)}, {16, QStringLiteral("Dr. Rao")}, {20, QStringLiteral("200")}};
        for (const auto& [c, v] : cells) r[c] = v;
        return r;
    };
    struct Case {
        const char* what;
        std::map<int, QVariant> cells;
        const char* failure;
    };
    const Case cases[] = {
        {"a fee in words", {{20, QStringLiteral("abc")}}, "Enter Valid Charges"},
        {"a fee with a word after it", {{20, QStringLiteral("150 Rs")}}, "Enter Valid Charges"},
        {"a fee with a comma", {{20, QStringLiteral("1,500")}}, "Enter Valid Charges"},
        {"a discount in words", {{21, QStringLiteral("nil")}}, "Enter Valid Discount"},
        {"a slip number in words", {{3, QStringLiteral("abc")}}, "Enter Valid Vch No."},
        {"no slip number", {{3, QVariant()}}, "Enter Valid Vch No."},
        {"a slip number with a fraction", {{3, 12.7}}, "Enter Valid Vch No."},
        {"OPD number 0", {{4, 0}}, "Enter Valid OPD No."},
        {"a negative OPD number", {{4, -3}}, "Enter Valid OPD No."},
        {"a patient number in words", {{14, QStringLiteral("abc")}}, "Enter Valid Patient ID Numberic"},
        {"a patient number with a fraction", {{14, 2.5}}, "Enter Valid Patient ID Numberic"},
    };
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 before = count(QStringLiteral("SELECT COUNT(*) FROM Voucher"));
        const int good = ++serial, bad = ++serial, after = ++serial;
        const OpdImportResult r =
            importOpdVisits(db(), sheetOf(QStringLiteral("cells.xlsx"), {row(good), row(bad, c.cells), row(after)}, {1, 3, 4, 14}), base(),
                            desk());
        EXPECT_EQ(r.saved, 1);
        EXPECT_EQ(r.failedRow, 5);
        EXPECT_EQ(r.failure, QLatin1String(c.failure));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), before + 1);
    }
    // Number cells and texts that are numbers are taken as they show.
    const OpdImportResult r = importOpdVisits(
        db(),
        sheetOf(QStringLiteral("fine.xlsx"),
                {row(90, {{3, QStringLiteral(" 0900 ")}, {20, QStringLiteral(" 250.5 ")}, {21, QVariant()}}), row(91, {{3, 901.0}, {20, QVariant()}})},
                {1, 3, 4, 14}),
        base(), desk());
    EXPECT_EQ(r.failure, QString());
    EXPECT_EQ(r.saved, 2);
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(VchNo || ':' || TotalAmount, ' ') FROM (SELECT * FROM Voucher WHERE VchNo >= 900 ORDER BY VchNo)")),
              QStringLiteral("900:250.5 901:0.0"));
    expectBooksBalanced(db());
}

// A hand-made sheet without patient numbers or IDs: each row is a new patient with an ID of his own,
// as the screen gives one. A row with an ID text only is that patient's (or a new one under it); a
// number alone gives the ID the screen forms from it; a number that is another patient's ends the
// import at its row.
TEST_F(OpdVisitExcelTest, RowsWithoutAPatientIdAreNewPatientsEachWithAnIdOfHisOwn) {
    db().exec(QStringLiteral("UPDATE Options SET OT9 = 'P-'"));
    if (count(QStringLiteral("SELECT COUNT(*) FROM Options")) == 0) db().exec(QStringLiteral("INSERT INTO Options (OT9) VALUES ('P-')"));
    auto row = [](int serial, const char* name, QVariant number = {}, QVariant id = {}) {
        return std::map<int, QVariant>{{1, serial}, {2, QDate(2025, 6, 1)}, {3, serial}, {4, serial}, {6, QLatin1String(name)},
                                       {14, number}, {15, id}, {16, QStringLiteral("Dr. Rao")}, {20, QStringLiteral("200")}};
    };
    OpdImportResult r = importOpdVisits(
        db(), sheetOf(QStringLiteral("hand.xlsx"), {row(1, "Asha Verma"), row(2, "Ravi Kumar"), row(3, "Meena Shah")}), base(), desk());
    EXPECT_EQ(r.failure, QString());
    EXPECT_EQ(r.saved, 3);
    r = importOpdVisits(db(),
                        sheetOf(QStringLiteral("ids.xlsx"), {row(4, "Ravi Again", {}, QStringLiteral("p-2")), row(5, "Card Holder", {}, QStringLiteral("C-9")),
                                                              row(6, "Meena Again", 3), row(7, "Not Asha", 1, QStringLiteral("C-10"))},
                                {14}),
                        base(), desk());
    EXPECT_EQ(r.saved, 3);
    EXPECT_EQ(r.failedRow, 7);
    EXPECT_EQ(r.failure, QStringLiteral("Patient No. 1 is already used by Patient ID P-1"));
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(PatientName || '=' || SupplierID || '/' || SupplierName, ', ') FROM"
                                  " (SELECT * FROM Voucher ORDER BY VoucherID)")),
              QStringLiteral("Asha Verma=1/P-1, Ravi Kumar=2/P-2, Meena Shah=3/P-3, Ravi Again=2/p-2, Card Holder=4/C-9, Meena Again=3/P-3"));
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(PatientID || '/' || PatientID1 || '/' || PatientName, ', ') FROM"
                                  " (SELECT * FROM Patient ORDER BY PatientID)")),
              QStringLiteral("1/P-1/Asha Verma, 2/P-2/Ravi Kumar, 3/P-3/Meena Shah, 4/C-9/Card Holder"));
    expectBooksBalanced(db());
}

// One desk of the test below: imports the program home's shared sheets one after another as soon as it
// is told to go, and reports the visits each import stored. Runs only when that test starts it.
TEST(ImportDesk, ImportsTheSheets) {
    const auto desk = desks::Desk::here();
    if (!desk) GTEST_SKIP() << "started by the two-desk import test only";
    Database company = desk->open();
    const LoginUser user{QStringLiteral("desk %1").arg(desk->number() + 1), QStringLiteral("1"), {}};
    qint64 last = 0;
    desk->workInBatches([&](int i) {
        OpdVisit b;
        b.series = RowPick{0, QStringLiteral("General")};
        b.paymentMode = QStringLiteral("Cash");
        importOpdVisits(company, desk->folder() + QStringLiteral("/shared-%1.xlsx").arg(i), b, user);
        std::vector<qint64> stored;
        Recordset rs = company.query(QStringLiteral("SELECT VoucherID FROM Voucher WHERE UserName = ? AND VoucherID > ? ORDER BY VoucherID"),
                                     {user.name, last});
        while (rs.next()) stored.push_back(last = rs.integer(0));
        return stored;
    });
}

// Both desks import the same sheets, one row each, at the same moments: a row's numbers are checked
// and the row written under one write lock, so each row is stored once, by one desk or the other,
// and the other desk's import of it is refused. Which desk stores a row is a race, so the desks need
// not take turns.
TEST_F(OpdVisitExcelTest, TwoDesksImportingOneSheetAtOnceStoreEachOfItsNumbersOnce) {
    constexpr int sheets = 100, rows = 1;
    for (int s = 0; s < sheets; ++s) {
        std::vector<std::map<int, QVariant>> rowsOfSheet;
        for (int i = s * rows + 1; i <= (s + 1) * rows; ++i)
            rowsOfSheet.push_back({{1, i}, {2, QDate(2025, 6, 1)}, {3, 500 + i}, {4, i}, {6, QStringLiteral("Patient %1").arg(i)},
                                   {15, QStringLiteral("S-%1").arg(i)}, {16, QStringLiteral("Dr. Rao")}, {20, QStringLiteral("200")}});
        sheetOf(QStringLiteral("shared-%1.xlsx").arg(s), rowsOfSheet);
    }
    const desks::Run run = desks::runTogether(QStringLiteral("ImportDesk.ImportsTheSheets"), db().path(), 2, sheets);
    desks::expectNumberedApart(
        db(), run,
        {.numberings = {{"slip number", QStringLiteral("SELECT SaleTypeName, VchNo FROM Voucher WHERE TransactionType = 'OPD Entry'")},
                        {"OPD number of a day", QStringLiteral("SELECT SaleTypeName, EntryDate, ON1 FROM Voucher WHERE TransactionType = 'OPD Entry'")}},
         .takeTurns = false});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), sheets * rows);
}

} // namespace
