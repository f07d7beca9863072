// OPD lists compared and exported as they show: the day list's OPD number filter against the number
// as the list shows it, and the registers' Excel sheets with their hidden ID column and the empty
// second row.
#include "Books.h"
#include "DialogScript.h"
#include "ListCells.h"
#include "OpdFixture.h"
#include "UrlCatcher.h"

#include "opd/OpdVisitLists.h"
#include "opd/frmPatientEntryRegister.h"
#include "opd/frmVisitRegister1.h"
#include "platform/SheetReader.h"

#include <QDateEdit>
#include <QStringList>
#include <QTreeView>

using namespace vantrel;

namespace {

class OpdListsAsShownTest : public OpdFixture {
protected:
    // A visit of the day list's day with the given OPD number.
    void visitNumbered(qint64 opdNo) {
        OpdVisit v = visit(QStringLiteral("OPD %1").arg(opdNo));
        const qint64 id = saveOpdVisit(db(), v, desk()).voucherId;
        db().exec(QStringLiteral("UPDATE Voucher SET ON1 = ? WHERE VoucherID = ?"), {double(opdNo), id});
    }
    // The workbook the screen handed to the desktop, read back.
    static Sheet opened(const UrlCatcher& urls) {
        if (urls.opened.size() != 1) return {};
        return readFirstSheet(urls.opened.front().toLocalFile());
    }
    static QStringList row(const Sheet& sheet, int r, int columns) {
        QStringList out;
        for (int c = 0; c < columns; ++c) out << (sheet.cell(r, c) ? sheet.text(r, c) : QStringLiteral("<empty>"));
        return out;
    }
};

} // namespace

TEST_F(OpdListsAsShownTest, OpdNumberFilterMatchesTheNumberAsTheListShowsIt) {
    for (qint64 n : {1, 2, 10, 21, 100}) visitNumbered(n);
    const struct {
        const char* typed;
        QStringList numbers;
    } cases[] = {
        {"", {"1", "2", "10", "21", "100"}},
        {"1", {"1", "10", "100"}},    // a prefix: 1, 10 to 19, 100 ...
        {"*0", {"10", "100"}},        // a star before the digit: the numbers holding a 0
        {"??", {"10", "21", "100"}},  // two characters and more: no ".0" behind the one-digit numbers
        {"#0", {"10", "100"}},
        {"2", {"2", "21"}},
        {"1.", {}},
    };
    for (const auto& k : cases) {
        OpdListFilter filter;
        filter.opdNo = QString::fromLatin1(k.typed);
        QStringList shown;
        for (const OpdVisitRow& r : opdDayVisits(db(), QDate(2025, 6, 1), filter)) shown << numberText(double(r.opdNo));
        shown.sort();
        QStringList want = k.numbers;
        want.sort();
        EXPECT_EQ(shown, want) << k.typed;
    }
    expectBooksBalanced(db());
}

// The visit register's and the patient book's Excel buttons copy the list whole: the hidden "ID"
// column first, row 2 empty, the rows from row 3.
TEST_F(OpdListsAsShownTest, RegisterSheetsStartWithTheHiddenIdColumnAndLeaveRowTwoEmpty) {
    db().exec(QStringLiteral("INSERT INTO Voucher (VoucherID, EntryDate, DueDate, VchNo, TransactionType, PatientName, Age, Gender)"
                             " VALUES (901, '2025-06-02', '2025-06-12', 7, 'Patient Entry', 'Asha Verma', '34', 'Female')"));
    db().exec(QStringLiteral("INSERT INTO Patient (PatientID, PatientID1, PatientName, FName, City, Mobile, Age, Gender, EntryDate)"
                             " VALUES (77, 'P-77', 'Ravi Kumar', 'Mohan', 'Pune', '9800000001', '40', 'Male', '2025-06-01')"));
    DialogScript boxes;
    {
        frmVisitRegister1 screen;
        screen.findChild<QDateEdit*>(QStringLiteral("dtpFromDate"))->setDate(QDate(2025, 6, 1));
        screen.findChild<QDateEdit*>(QStringLiteral("dtpToDate"))->setDate(QDate(2025, 6, 30));
        screen.cmdOK_Click();
        UrlCatcher urls;
        screen.cmdPrint_Click();
        const Sheet sheet = opened(urls);
        EXPECT_EQ(row(sheet, 0, 3), (QStringList{"ID", "V.Date", "Date"}));
        EXPECT_EQ(row(sheet, 1, 3), (QStringList{"<empty>", "<empty>", "<empty>"}));
        EXPECT_EQ(sheet.text(2, 0), QStringLiteral("901"));
        EXPECT_EQ(sheet.date(2, 1), QDate(2025, 6, 12));
        EXPECT_EQ(sheet.text(2, 4), QStringLiteral("Asha Verma"));
        EXPECT_EQ(sheet.lastRow(), 2);
    }
    {
        frmPatientBook screen;
        UrlCatcher urls;
        auto* list = screen.findChild<QTreeView*>(QStringLiteral("LV1"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return listRows(list) == 1; }));
        screen.cmdPrint_Click();
        const Sheet sheet = opened(urls);
        EXPECT_EQ(row(sheet, 0, 3), (QStringList{"ID", "Patient ID", "Name"}));
        EXPECT_EQ(row(sheet, 1, 3), (QStringList{"<empty>", "<empty>", "<empty>"}));
        EXPECT_EQ(row(sheet, 2, 3), (QStringList{"77", "P-77", "Ravi Kumar"}));
        EXPECT_EQ(sheet.lastRow(), 2);
    }
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
    expectBooksBalanced(db());
}
