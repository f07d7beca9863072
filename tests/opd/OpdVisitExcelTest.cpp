#include "Books.h"
#include "OpdFixture.h"

#include "common/SharedRoutinesExport.h"
#include "opd/OpdVisitExcel.h"
#include "platform/SheetReader.h"

using namespace vantrel;

namespace {

class OpdVisitExcelTest : public OpdFixture {
protected:
    QString file(const QString& name) { return home.file(name); }
    // The screen's values for what the sheet does not carry.
    static OpdVisit base() {
        OpdVisit b;
        b.seriesName = QStringLiteral("General");
        b.paymentMode = QStringLiteral("Cash");
        b.gender = QStringLiteral("Male");
        return b;
    }
    // A sheet laid out as the export lays it out, its rows from row 4; cells by column number.
    QString sheetOf(const QString& name, const std::vector<std::map<int, QVariant>>& rows) {
        std::vector<SheetColumn> columns;
        for (const QString& h : opdExportHeaders()) columns.push_back({h, SheetCellKind::Text, QString()});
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

} // namespace
