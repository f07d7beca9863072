/*
 * Stages report rows in a temporary register database, renders them through the report layouts in
 * the source tree to a PDF, and looks for expected words and amounts in the text read back from
 * it. One test takes the shared parties through the list, grouped and slip layouts, then adds an
 * interest account and a sale for two further layouts. The other renders layouts with no rows at
 * all. Staging and rendering meet only in the global RegisterDb, so it must be open before a print
 * is staged and each staging must come before its report reads the rows.
 */
#include "OutstandingFixture.h"

#include "common/Globals.h"
#include "company/SchemaCatalogue.h"
#include "printing/ReportEngine.h"
#include "printing/Staging.h"
#include "reports/OutstandingReminders.h"
#include "reports/SaleSummary.h"
#include "reports/SimpleInterest.h"
#include "reports/frmLogBookPrints.h"

#include "PdfText.h"

#include <functional>

using namespace vantrel;

namespace {

// Adds a company row and a register database to the parties of OutstandingFixture; db() supplies
// the figures and RegisterDb carries the staged rows.
class OutstandingLayoutsTest : public OutstandingFixture {
protected:
    void SetUp() override {
        OutstandingFixture::SetUp();
        db().exec(QStringLiteral("INSERT INTO Company (CompanyName, city) VALUES ('Sunrise Clinic', 'Pune')"));
        createDatabase(home.file(QStringLiteral("Rirurizur12.mdb")), QStringLiteral("k"), DbKind::Register);
        RegisterDb = Database::open(home.file(QStringLiteral("Rirurizur12.mdb")), QStringLiteral("k"));
    }
    void TearDown() override {
        // RegisterDb is global and outlives the test, so it is closed and reset here, before the
        // base fixture takes down the rest; the next SetUp then assigns to an empty handle.
        RegisterDb.close();
        RegisterDb = Database();
        OutstandingFixture::TearDown();
    }
    // The rows staged, rendered by the shipped layout, as pdftotext reads the PDF.
    QString pdfText(const std::vector<QVariantMap>& rows, const char* file) {
        return stagedPdfText([&] { stagePrintingRows(RegisterDb, rows); }, file);
    }
    // The callback runs before the layout reads RegisterDb, so it can stage through any of the
    // staging functions. Each call writes the same out.pdf, and its text is returned before a
    // later call can replace it.
    QString stagedPdfText(const std::function<void()>& stage, const char* file) {
        stage();
        Report r = Report::open(QStringLiteral(VANTREL_SOURCE_DIR "/resources/Reports/") + QLatin1String(file));
        r.readStagedRows(RegisterDb);
        const QString pdf = home.file(QStringLiteral("out.pdf"));
        r.exportPdf(pdf);
        return ::pdfText(pdf);
    }
    // Looks for each part anywhere in the text, whatever the order. EXPECT rather than ASSERT lets
    // one run report all the absent parts, each with the full text.
    void expectAll(const QString& text, const QStringList& parts) {
        for (const QString& s : parts) EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
    }
};

TEST_F(OutstandingLayoutsTest, EachLayoutPrintsItsStagedRowsToPdf) {
    const QVariantMap header = bookHeader(readCompanyRow(db()), {QStringLiteral("email"), QStringLiteral("DutyType")});
    // Total by hand: Apex 500 + 200 - 300 = 400, its June line falling after the date; Bharat
    // 1000; Chandra -500 + 123956.50 = 123456.50; together 1,24,856.50.
    const auto receivable = outstandingList(db(), OutstandingSide::Receivable, Book::Main, asOn, {});
    expectAll(stagedPdfText([&] { stageOutstanding(RegisterDb, header, OutstandingSide::Receivable, asOn, receivable); }, "Outstanding.rpt"),
              {"Sunrise Clinic", "OUTSTANDING RECEIVABLE REPORT AS ON : 31-05-2025", "Chandra Medical", "O'Neil", "1,23,456.50",
               "1,24,856.50"});
    // Devi's 750 and Eastern's 2000 credit make the 2,750.00 expected below.
    const auto payable = outstandingList(db(), OutstandingSide::Payable, Book::Main, asOn, {});
    expectAll(stagedPdfText([&] { stageOutstanding(RegisterDb, header, OutstandingSide::Payable, asOn, payable); }, "Outstanding.rpt"),
              {"OUTSTANDING PAYABLE REPORT AS ON : 31-05-2025", "Devi Patient", "2,750.00"});
    const auto groups = groupedOutstanding(db(), OutstandingSide::Receivable, Book::Main, asOn, {});
    const QString grouped = stagedPdfText([&] { stageGroupedOutstanding(RegisterDb, header, OutstandingSide::Receivable, asOn, groups); },
                                    "Outstanding Grouped.rpt");
    expectAll(grouped, {"CUSTOMERS NORTH", "Total of SUPPLIERS", "1,000.00", "Grand Total", "1,24,856.50"});
    // The patients' group is in the receivable list with no party in debit. The payable print
    // before it staged "Devi Patient", so a row left over from that staging could fail this check
    // too.
    EXPECT_FALSE(grouped.contains(QStringLiteral("Patient"))) << "a group without a party staged nothing";
    expectAll(stagedPdfText([&] { stageOutstanding(RegisterDb, header, OutstandingSide::Receivable, asOn, receivable); }, "Slips.rpt"),
              {"Apex Stores", "98765 43210", "400.00"});

    // The opening 5000 debit and the 1000 debit of 20 April give the 6000.00 Dr. ledger balance.
    account(810, QStringLiteral("Kiran Traders"), 16, 5000, QStringLiteral("D"), 5000, 0);
    line(20, 810, QStringLiteral("2025-04-20"), 1000);
    const SimpleInterestCalc calc = simpleInterestCalc(db(), 810, QDate(2025, 4, 1), QDate(2025, 4, 30),
                                                       interestTermsFromText("12", "6", "365", "", "", false), false, true);
    const InterestTotals totals = interestTotals(calc.sheet, {true, false});
    expectAll(pdfText(simpleInterestPrintRows(companyHeader(readCompanyRow(db())), calc, totals), "SimpleInterest.rpt"),
              {"Kiran Traders", "Opening Balance", "Ledger Bal", "6000.00 Dr.", "6040.00 Dr.", "Net Interest :", "580"});
    // Checked on the rows themselves, since an empty field leaves no text in the PDF to look for.
    for (const QVariantMap& m : simpleInterestPrintRows(companyHeader(readCompanyRow(db())), calc, totals))
        for (const char* empty : {"T20", "T21", "T22"}) EXPECT_TRUE(m.value(QLatin1String(empty)).toString().isEmpty()) << empty;

    // The quantity expected is 1200 + 34 free = 1234. Subtotal is 0, so the 123456.50 can only
    // come from BasicAmount, and the sale lies on the first day of the period, which must
    // therefore count.
    db().exec(QStringLiteral("INSERT INTO Inventory (ItemID, ItemName, TransactionType, EntryDate, Qty, Free, BasicAmount, Subtotal)"
                             " VALUES (1, 'Paracetamol', 'Sale', '2025-05-01', 1200, 34, 123456.5, 0)"));
    SaleSummaryQuery q{QStringLiteral("SALE SUMMARY"), QDate(2025, 5, 1), QDate(2025, 5, 31), {"ItemName", ""}, {"ItemName", ""},
                       QStringLiteral("Itemname Wise (A-Z)"), QStringLiteral("Actual Amount (Basic)")};
    expectAll(pdfText(saleSummaryPrintRows(companyHeader(readCompanyRow(db())), saleSummaryTitle(q.view, q.from, q.to), saleSummary(db(), q)),
                      "SaleSummaryItemWise.rpt"),
              {"SALE SUMMARY From Date : 01-05-2025 To : 31-05-2025", "Paracetamol", "1234", "123456.50", "Net Value : 1,23,456.50"});
}

// A list printed with no rows opens without the company header, which travels on the rows: its
// captions do not print alone; the column headings stand over an empty list.
TEST_F(OutstandingLayoutsTest, AnEmptyListPrintsNoCompanyHeader) {
    for (const char* file : {"Outstanding.rpt", "Outstanding Grouped.rpt", "LogBook.rpt", "Trial Balance.rpt"}) {
        SCOPED_TRACE(file);
        const QString text = pdfText({}, file);
        for (const char* caption : {"Phone", "Mobile:", "E-mail", "GSTIN"})
            EXPECT_FALSE(text.contains(QLatin1String(caption))) << caption << "\n" << text.toStdString();
        // Also guards the checks above: a PDF that gave no text would pass every "does not
        // contain" test.
        EXPECT_TRUE(text.contains(QStringLiteral("Page 1 of 1"))) << text.toStdString();
    }
    const QString heads = pdfText({}, "Outstanding.rpt");
    EXPECT_TRUE(heads.contains(QStringLiteral("Account Head")) && heads.contains(QStringLiteral("Balance"))) << heads.toStdString();
}

} // namespace
