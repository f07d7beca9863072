/*
 * Renders staged report rows through the layout files to PDF and checks the text that comes out.
 * SetUp leaves a single company and posts a week of vouchers; each step then loads a result,
 * stages it into RegisterDb and exports one layout, while the second test reads the staged tables
 * directly. The steps share RegisterDb and one output file, so a layout has to be exported before
 * the next result is staged.
 */
#include "DayBookFixture.h"

#include "printing/ReportEngine.h"
#include "reports/CashBook.h"
#include "reports/DayBook.h"
#include "reports/DayBookRegisters.h"

#include "PdfText.h"
#include "StagedRows.h"

using namespace vantrel;

namespace {

class DayBookLayoutsTest : public DayBookFixture {
protected:
    void SetUp() override {
        DayBookFixture::SetUp();
        // The company rows are replaced so that one known name is left for the layouts to print;
        // expectAll looks for it in every PDF.
        db().exec(QStringLiteral("DELETE FROM Company"));
        db().exec(QStringLiteral("INSERT INTO Company (CompanyName, city) VALUES ('Sunrise Clinic', 'Nagpur')"));
        week();
    }
    // The staged rows rendered by the layout, as pdftotext reads the PDF.
    QString pdfText(const char* file) {
        Report r = Report::open(QStringLiteral(VANTREL_SOURCE_DIR "/resources/Reports/") + QLatin1String(file));
        r.readStagedRows(RegisterDb);
        // Each export goes to the same out.pdf, so its text is read back before the next layout is
        // printed.
        const QString pdf = home.file(QStringLiteral("out.pdf"));
        r.exportPdf(pdf);
        // The leading :: picks the free function; without it the name would find this member,
        // which takes a layout name.
        return ::pdfText(pdf);
    }
    void expectAll(const QString& text, const QStringList& parts) {
        EXPECT_TRUE(text.contains(QStringLiteral("Sunrise Clinic"))) << text.toStdString();
        // EXPECT rather than ASSERT lets one run report each missing part, with the whole page
        // text beside it.
        for (const QString& s : parts) EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
    }
};

TEST_F(DayBookLayoutsTest, EachLayoutPrintsItsStagedRowsToPdf) {
    DayBookFilter f;
    f.from = day(2);
    f.to = day(8);
    stageDayBook(db(), RegisterDb, loadDayBook(db(), f));
    // 4,850.50 is the week's total: 2,000 + 1,000 + 300 + 50 + 1,500.50.
    expectAll(pdfText("DayBook.rpt"), {QStringLiteral("DAY BOOK"), QStringLiteral("02-06-2025 To 08-06-2025"),
                                       QStringLiteral("Ram Kumar"), QStringLiteral("visit fee"), QStringLiteral("4,850.50")});

    stageDayBookDetailed(db(), RegisterDb, loadDayBookDetailed(db(), day(2), day(8)));
    expectAll(pdfText("daybookcumcashbook.rpt"), {QStringLiteral("DAY BOOK CUM CASH BOOK From"), QStringLiteral("08-06-2025"),
                                                  QStringLiteral("Opening Balance"), QStringLiteral("2,900.00"),
                                                  QStringLiteral("Closing Balance")});

    stageCashBankBook(db(), RegisterDb, loadCashBankBook(db(), Cash, day(2), day(8)));
    // Cash opens at 100.00 credit, takes in 2,900 and pays out 1,800.50, which leaves 999.50
    // debit. This layout prints 2900.00 without the comma that the cum cash book puts in.
    expectAll(pdfText("Cash Book.rpt"), {QStringLiteral("Account of Cash From 02-06-2025 To 08-06-2025"),
                                         QStringLiteral("Op. Bal : 100.00 Cr."), QStringLiteral("999.50 Dr."),
                                         QStringLiteral("2900.00")});

    stageCashSummary(db(), RegisterDb, loadCashSummary(db(), day(2), day(8)));
    // Here the sign carries the side: the same credit opening prints as -100.00, not as 100.00 Cr.
    expectAll(pdfText("CashBookSummary.rpt"), {QStringLiteral("CASH BOOK SUMMARY"), QStringLiteral("From : 02-06-2025 To : 08-06-2025"),
                                               QStringLiteral("-100.00"), QStringLiteral("999.50")});

    stageMonthlySummary(db(), RegisterDb, loadMonthlySummary(db(), Cash, QDate(2025, 4, 1), QDate(2026, 3, 31)));
    expectAll(pdfText("AccountMonthlySummary.rpt"), {QStringLiteral("MONTHLY SUMMARY OF : Cash"), QStringLiteral("March - 2026"),
                                                     QStringLiteral("999.50 Dr.")});

    // Posted only now because it debits Cash by 450 inside the week; placed before the cash
    // layouts it would lift their closing from 999.50 to 1,449.50.
    post(QStringLiteral("Quick Receipt"), day(4), {PostingLine::debit(Cash, 450), PostingLine::credit(Party, 450)},
         {{QStringLiteral("AccountName"), QStringLiteral("Cash")}, {QStringLiteral("PartyID"), Party},
          {QStringLiteral("PartyName"), QStringLiteral("Ram Kumar")}, {QStringLiteral("TotalAmount"), 450},
          {QStringLiteral("BasicAmount"), 450}});
    stageQuickRegister(db(), RegisterDb, loadQuickRegister(db(), {QStringLiteral("Quick Receipt"), day(1), day(30), {}, {}, {}, {}, {}}));
    expectAll(pdfText("QuickPaymentRegister.rpt"), {QStringLiteral("QUICK RECEIPT REGISTER"), QStringLiteral("Ram Kumar"),
                                                    QStringLiteral("450.00")});

    // The bank's name holds an apostrophe, so posting, staging and printing must each carry it
    // through as plain text.
    post(QStringLiteral("Chq Issd"), day(4), {PostingLine::debit(Rent, 1250.5), PostingLine::credit(QuoteBank, 1250.5)},
         {{QStringLiteral("AccountID"), QuoteBank}, {QStringLiteral("AccountName"), QStringLiteral("Bank O'Hara")},
          {QStringLiteral("PartyName"), QStringLiteral("Rent")}, {QStringLiteral("TotalAmount"), 1250.5},
          {QStringLiteral("BasicAmount"), 1250.5}, {QStringLiteral("ChequeNo"), QStringLiteral("4711")}});
    stageBankRegister(db(), RegisterDb, loadBankRegister(db(), std::nullopt, kAllEntries, day(1), day(30)),
                      QStringLiteral("BANK ENTRY REGISTER"));
    expectAll(pdfText("BankEntryRegister.rpt"), {QStringLiteral("BANK ENTRY REGISTER"), QStringLiteral("Bank O'Hara"),
                                                 QStringLiteral("4711"), QStringLiteral("1250.50")});
}

TEST_F(DayBookLayoutsTest, PrintStagesTheLastLoadWithItsOwnPeriod) {
    DayBookFilter f;
    f.from = day(3);
    f.to = day(3);
    stageDayBook(db(), RegisterDb, loadDayBook(db(), f));
    // 3 June holds the payment and the journal, with two ledger lines each.
    EXPECT_EQ(RegisterDb.scalar(QStringLiteral("SELECT COUNT(*) FROM Printing")).toInt(), 4);
    viewStagedRows(RegisterDb);
    EXPECT_EQ(RegisterDb.scalar(QStringLiteral("SELECT DISTINCT T17 FROM Staged")).toString(), QStringLiteral("03-06-2025 To 03-06-2025"));
    // N1 numbers the staged lines from 1; the cast keeps a value stored as a real from reading as
    // 1.0.
    EXPECT_EQ(RegisterDb.scalar(QStringLiteral("SELECT group_concat(CAST(N1 AS INTEGER)) FROM Printing")).toString(), QStringLiteral("1,2,3,4"));
    // An empty result still clears the table, so rows of an earlier load cannot be printed under a
    // search that found nothing.
    stageDayBook(db(), RegisterDb, DayBookResult{});
    EXPECT_EQ(RegisterDb.scalar(QStringLiteral("SELECT COUNT(*) FROM Printing")).toInt(), 0);
}

} // namespace
