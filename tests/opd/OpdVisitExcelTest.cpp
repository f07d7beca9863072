#include "Books.h"
#include "OpdFixture.h"

#include "common/SharedRoutinesExport.h"
#include "opd/OpdVisitExcel.h"

#include <QStandardItemModel>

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
        return b;
    }
};

TEST_F(OpdVisitExcelTest, ExportedDayComesBackAsTheSameVisitsWithTheirOwnRows) {
    const QDate day(2025, 6, 1);
    for (const char* name : {"Asha", "Anil", "Omar"}) {
        OpdVisit v = visit(QLatin1String(name));
        v.date = day;
        v.discount = QLatin1String(name) == QLatin1String("Anil") ? QStringLiteral("20") : QString();
        saveOpdVisit(db(), v, desk());
    }
    OpdVisit other = visit(QStringLiteral("Next Day"));
    other.date = day.addDays(1);
    saveOpdVisit(db(), other, desk());

    const auto rows = opdExportRows(db(), day);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(opdExportHeaders().size(), 40);
    EXPECT_EQ(rows[1].value(0), QStringLiteral("2"));
    EXPECT_EQ(rows[1].value(1), QStringLiteral("01-Jun-25"));
    EXPECT_EQ(rows[1].value(5), QStringLiteral("Anil"));
    EXPECT_EQ(rows[1].value(20), QStringLiteral("20"));
    EXPECT_EQ(rows[1].value(39), QStringLiteral("01-06-2025"));
    EXPECT_TRUE(rows[1].value(17).isEmpty());  // no remarks: an empty cell, never "0"

    const QString path = file(QStringLiteral("day.xlsx"));
    exportOpdDay(db(), day, path);
    db().exec(QStringLiteral("DELETE FROM Voucher"));
    db().exec(QStringLiteral("DELETE FROM Ledger"));
    db().exec(QStringLiteral("DELETE FROM TimeLine"));

    const OpdImportResult r = importOpdVisits(db(), path, base(), desk());
    EXPECT_EQ(r.saved, 3);
    EXPECT_TRUE(r.refused.empty());
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(PatientName || ':' || VchNo || ':' || CAST(ON1 AS INTEGER) || ':' || StockID) FROM"
                                  " (SELECT * FROM Voucher ORDER BY VchNo)")),
              QStringLiteral("Asha:1:1:0,Anil:2:2:0,Omar:3:3:0"));
    EXPECT_EQ(number(QStringLiteral("SELECT SUM(TotalAmount) FROM Voucher")), 580);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TimeLine WHERE ActionTaken = 'New'")), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Patient")), 4);  // the patients were known already
    expectBooksBalanced(db());
}

TEST_F(OpdVisitExcelTest, BadRowsAreReportedWithTheirRowNumberAndGoodRowsSaved) {
    struct Row { const char* name; const char* fee; const char* doctor; const char* date; };
    const Row rows[] = {
        {"Good One", "200", "Dr. Rao", "01-Jun-25"},
        {"", "200", "Dr. Rao", "01-Jun-25"},
        {"Bad Fee", "1,200", "Dr. Rao", "01-Jun-25"},
        {"Bad Doctor", "200", "Dr. Who", "01-Jun-25"},
        {"Bad Date", "200", "Dr. Rao", "31-Feb-25"},
        {"Good Two", "300", "", "02-06-2025"},
    };
    QStandardItemModel model(int(std::size(rows)), 40);
    model.setHorizontalHeaderLabels(opdExportHeaders());
    for (int i = 0; i < int(std::size(rows)); ++i) {
        auto set = [&](int column, const QString& v) { model.setItem(i, column - 1, new QStandardItem(v)); };
        set(1, QString::number(i + 1));
        set(2, QLatin1String(rows[i].date));
        set(3, QString::number(10 + i));
        set(4, QString::number(i + 1));
        set(6, QLatin1String(rows[i].name));
        set(15, QStringLiteral("X-%1").arg(i));
        set(16, QLatin1String(rows[i].doctor));
        set(20, QLatin1String(rows[i].fee));
    }
    const QString path = file(QStringLiteral("import.xlsx"));
    writeListToXlsx(model, path);

    const OpdImportResult r = importOpdVisits(db(), path, base(), desk());
    EXPECT_EQ(r.saved, 2);
    // Headers in row 1, a blank row 2, the data from row 3.
    const std::vector<std::pair<int, QString>> want = {{4, QStringLiteral("Fill Up PatientName")},
                                                       {5, QStringLiteral("Enter Valid Charges")},
                                                       {6, QStringLiteral("Select a Doctor from the list")},
                                                       {7, QStringLiteral("Date not valid!!!")}};
    EXPECT_EQ(r.refused, want);
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(PatientName) FROM Voucher")), QStringLiteral("Good One,Good Two"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TimeLine")), 2);
    expectBooksBalanced(db());
}

TEST_F(OpdVisitExcelTest, ImportWithoutTheAddRightSavesNothing) {
    OpdVisit v = visit();
    saveOpdVisit(db(), v, desk());
    const QString path = file(QStringLiteral("day.xlsx"));
    exportOpdDay(db(), v.date, path);
    rights(QStringLiteral("N"), QStringLiteral("Y"), QStringLiteral("Y"));
    EXPECT_EQ(refusal([&] { importOpdVisits(db(), path, base(), desk()); }), QStringLiteral("You are not allowed to do this"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 1);
}

} // namespace
