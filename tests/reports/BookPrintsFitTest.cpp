// Every layout of the books printed to PDF with the largest amounts a clinic has (twelve digits with
// paise) and a 200-character narration, through the routines that stage each print; the PDF's text
// is read back with pdftotext: every figure staged stands whole on the page, no narration word is
// lost, neighbouring columns do not run together, and the PDF carries its report's title.
#include "BigBooksFixture.h"
#include "PdfText.h"
#include "ScreenDriver.h"

#include "books/BalanceService.h"
#include "printing/ReportEngine.h"
#include "printing/Staging.h"
#include "reports/AccountStatement.h"
#include "reports/CashBook.h"
#include "reports/DayBook.h"
#include "reports/DayBookRegisters.h"
#include "reports/GroupBalanceList.h"
#include "reports/Outstanding.h"
#include "reports/OutstandingReminders.h"
#include "reports/SaleSummary.h"
#include "reports/SimpleInterest.h"
#include "reports/frmBalanceSheet.h"
#include "reports/frmCapitalLedger.h"
#include "reports/frmContinueLedger.h"
#include "reports/frmDepriciation.h"
#include "reports/frmGroupLedger.h"
#include "reports/frmLogBookPrints.h"
#include "reports/frmProfitLoss.h"
#include "reports/frmTradingAccount.h"
#include "reports/frmTrial.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QRegularExpression>

#include <functional>

using namespace vantrel;

namespace {

// An amount as the books stage it: "123456789012.34", "1,23,45,67,89,012.34", with " Dr."/" Cr.".
bool isFigure(const QString& text) {
    // The pattern needs exactly two decimals, so "1,23,45,67,89,012.34 Dr." is a figure while
    // "5600", "2000.000" and a date such as "02-06-2025" are not. It is static so that the
    // expression is built once.
    static const QRegularExpression figure(QStringLiteral("^-?[0-9][0-9,]*\\.[0-9]{2}( (Dr|Cr)\\.)?$"));
    return figure.match(text).hasMatch();
}

// Each test passes check a layout and a routine that stages its rows. check prints them and
// compares the PDF's text with the rows it read back, so the expected figures come from the staged
// data and are not written out here. The text stays in last for checks that concern one layout.
class BookPrintsFitTest : public BigBooksFixture {
protected:
    // Stages the rows (or runs the stager), prints the layout to PDF and checks what it shows.
    void check(const QString& file, const std::function<void()>& stage, const QStringList& extra = {}) {
        // Names the layout in failures. An ASSERT below ends this check alone, and the test goes
        // on to its next layout.
        SCOPED_TRACE(file.toStdString());
        // Staging comes first, because readStagedRows takes the report's rows from the same
        // register database.
        stage();
        Report r = Report::open(QStringLiteral(VANTREL_SOURCE_DIR "/resources/Reports/") + file);
        r.readStagedRows(RegisterDb);
        // Without rows the loops below would compare nothing.
        ASSERT_FALSE(r.rows().empty());
        const QString pdf = home.file(QStringLiteral("print.pdf"));
        r.exportPdf(pdf);
        const QString text = pdfText(pdf);
        // The figures of every row, as its columns show them, and those of its header and footer.
        QStringList figures;
        // A reference into r, so it is valid just as long as the report is.
        const ReportLayout& l = r.layout();
        for (const ReportRow& row : r.rows()) {
            for (const LayoutColumn& c : l.columns) {
                // The value goes through the column's own format and blank-zero rule, so the text
                // sought is what the column should show, not the raw number. Field names are
                // raised to capitals to match the row's keys.
                const QString t = formatReportValue(row.value(c.field.toUpper()), c.format, c.blankZero);
                if (isFigure(t)) figures << t;
                // Wrapping breaks a long text over lines, so it cannot be sought whole; its words
                // are sought one by one. Texts of 30 characters or fewer are left out of this.
                if (t.size() > 30 && !isFigure(t)) {
                    // A narration or a long name: every word of it is printed, wrapped in its column.
                    for (const QString& word : t.split(QLatin1Char(' ')))
                        EXPECT_TRUE(text.contains(word)) << "word \"" << word.toStdString() << "\" of " << c.field.toStdString();
                }
            }
            // Headers and footers mix words with amounts, so their expanded text is split at
            // spaces and the figures are picked out. " Dr." falls away here: "999.50 Dr." is
            // sought as "999.50".
            for (const LayoutBand* band : {&l.pageHeader, &l.reportFooter})
                for (const LayoutItem& it : band->items)
                    for (const QString& t : expandReportText(it.text, row).split(QLatin1Char(' ')))
                        if (isFigure(t)) figures << t;
        }
        figures += extra;
        // A figure that stands in several rows is sought, and reported, once.
        figures.removeDuplicates();
        ASSERT_FALSE(figures.isEmpty());
        for (const QString& f : figures) EXPECT_TRUE(text.contains(f)) << "figure " << f.toStdString() << " is not printed whole\n" << text.toStdString();
        // The PDF names its report.
        EXPECT_EQ(pdfTitle(pdf), r.title());
        // A title equal to the file's base name, "LogBook" for LogBook.rpt, would mean that the
        // layout was given none.
        EXPECT_NE(r.title(), QFileInfo(file).completeBaseName()) << "the layout has a title of its own";
        // Set at the end, so after a check that stopped early it still holds the print before.
        last = text;
    }
    template <class T>
    static T* child(QWidget* w, const char* name) {
        return w->findChild<T*>(QString::fromLatin1(name));
    }
    static void click(QWidget* w, const char* name) { child<QAbstractButton>(w, name)->click(); }

    QString last;  // the text of the last PDF
};

TEST_F(BookPrintsFitTest, AccountBooksPrintEveryDigitAndEveryWord) {
    // A counter-account's long name wraps in its column as the narration does.
    db().exec(QStringLiteral("UPDATE Ledger SET OT5 = 'IPD Charges Received From Corporate Panel Patients Ward B'"));
    const LedgerPeriod main{kFrom, kTo, Book::Main};
    const LedgerPeriod both{kFrom, kTo, Book::Both};
    // Ledgers are loaded once and captured by reference. That works because check runs the stager
    // before it returns.
    const AccountLedger ledger = accountLedger(db(), kPatient, main);
    check(QStringLiteral("LogBook.rpt"), [&] { stagePrintingRows(RegisterDb, ledgerPrintRows(header, ledger, main)); });
    check(QStringLiteral("AccountStatement.rpt"),
          [&] { stagePrintingRows(RegisterDb, statementPrintRows(header, accountStatement(db(), kPatient, both), both)); });
    check(QStringLiteral("TLedger.rpt"), [&] { stagePrintingRows(RegisterDb, tLedgerPrintRows(header, accountLedger(db(), kPatient, both), both)); });
    const InterestTerms terms = interestTermsFromText("18", "12", "365", "", "", false);
    const SimpleInterestCalc calc = simpleInterestCalc(db(), kPatient, kFrom, kTo, terms, false, true);
    // One flag for each line of the sheet, all set, so that the totals take in the whole sheet.
    std::vector<bool> ticked(calc.sheet.lines.size(), true);
    check(QStringLiteral("SimpleInterest.rpt"),
          [&] { stagePrintingRows(RegisterDb, simpleInterestPrintRows(header, calc, interestTotals(calc.sheet, ticked))); });
    EXPECT_TRUE(last.contains(QStringLiteral("Bal. + Interest")));
    // The account book's interest view prints through the same layout, without the balance columns
    // it does not fill.
    const AccountLedger bothLedger = accountLedger(db(), kPatient, both);
    // The same layout is printed again from rows that leave the balance columns unfilled. The
    // check above found "Bal. + Interest" in the full print, so its absence below comes from the
    // rows and not from the layout.
    check(QStringLiteral("SimpleInterest.rpt"), [&] {
        stagePrintingRows(RegisterDb, interestPrintRows(header, bothLedger, interestSheet(bothLedger, kFrom, kTo, terms), terms, both));
    });
    for (const char* empty : {"Ledger Bal", "Bal. + Interest"}) EXPECT_FALSE(last.contains(QLatin1String(empty))) << empty;
    std::vector<BalanceLine> balances;
    // Takes the accounts standing directly in group 16 and keeps the id, name and closing balance
    // of each, which is what the balance list prints.
    for (const AccountTotals& t : accountTotals(db(), groupOwnAccountIds(db(), 16), main)) balances.push_back({t.accountId, t.accountName, t.closing});
    check(QStringLiteral("Trial Balance.rpt"),
          [&] { stagePrintingRows(RegisterDb, balanceListPrintRows(header, balances, QStringLiteral("Sundry Debtors"), kTo)); });
    const std::vector<AccountLedger> all = accountLedgers(db(), {kPatient, kSupplier, kBank}, both);
    // Two layouts print the same staged rows, so each is checked against the same figures.
    for (const char* file : {"LedgerContinous.rpt", "LedgerContinous1.rpt"})
        check(QString::fromLatin1(file), [&] { stagePrintingRows(RegisterDb, continuousLedgerPrintRows(header, all, both)); });
    check(QStringLiteral("GroupLedger.rpt"), [&] {
        stagePrintingRows(RegisterDb, groupLedgerPrintRows(header, groupLedgerRows(db(), all, both), kFrom, kTo, QStringLiteral("Sundry Debtors")));
    });
    // A twelve-digit negative amount is passed in, so the minus sign needs room as well as the
    // digits.
    check(QStringLiteral("CapitalLedger.rpt"),
          [&] { stagePrintingRows(RegisterDb, capitalLedgerPrintRows(header, capitalLedgers(db(), both, -987654321098.76), both)); });
}

TEST_F(BookPrintsFitTest, FinalAccountsPrintEveryDigit) {
    auto* trial = new frmTrial;
    ScreenDriver s(trial);
    ASSERT_TRUE(s.active());
    // OK fills the window; the header and rows staged next are taken from what it loaded.
    click(trial, "cmdOK");
    check(QStringLiteral("Trial Balance - Grouped.rpt"), [&] { stagePrintingRows(RegisterDb, trial->groupedPrintHeader(), trial->groupedPrintRows()); });
    delete trial;
    // Both windows share the StatementWindow interface, so one loop serves them and the object
    // name picks the layout.
    for (StatementWindow* w : std::initializer_list<StatementWindow*>{new frmTradingAccount, new frmProfitLoss}) {
        w->show();
        click(w, "cmdOK");
        check(w->objectName() == QLatin1String("frmTradingAccount") ? QStringLiteral("TradingAccount.rpt") : QStringLiteral("ProfitLoss.rpt"),
              [&] { stagePrintingRows(RegisterDb, w->printRows()); });
        // The window must outlive check, whose stager calls printRows on it.
        delete w;
    }
    auto* bs = new frmBalanceSheet;
    bs->show();
    // As with the statements above, the window is loaded before its rows are asked for.
    click(bs, "cmdOK");
    check(QStringLiteral("BalanceSheet.rpt"), [&] { stagePrintingRows(RegisterDb, bs->printRows()); });
    delete bs;
    auto* dep = new frmDepriciation;
    dep->show();
    click(dep, "cmdOK");
    check(QStringLiteral("depriciationchart.rpt"), [&] { stagePrintingRows(RegisterDb, dep->printRows()); });
    delete dep;
}

TEST_F(BookPrintsFitTest, DayBooksRegistersAndOutstandingPrintEveryDigit) {
    DayBookFilter f;
    f.from = kFrom;
    f.to = kTo;
    // The day books below follow one path: a load function reads the books, and a stage function
    // writes the result to the register database for the layout.
    check(QStringLiteral("DayBook.rpt"), [&] { stageDayBook(db(), RegisterDb, loadDayBook(db(), f)); });
    // The kind and the account stand apart.
    EXPECT_FALSE(last.contains(QStringLiteral("OPD EntryShri"))) << last.toStdString();
    // The check before this would also pass if the kind were not printed at all, so the kind is
    // sought here by itself.
    EXPECT_TRUE(last.contains(QStringLiteral("OPD Entry"))) << last.toStdString();
    check(QStringLiteral("daybookcumcashbook.rpt"), [&] { stageDayBookDetailed(db(), RegisterDb, loadDayBookDetailed(db(), kFrom, kTo, {})); });
    // The bank account is used here, so the cash book layout is tried on a bank's figures.
    check(QStringLiteral("Cash Book.rpt"), [&] { stageCashBankBook(db(), RegisterDb, loadCashBankBook(db(), kBank, kFrom, kTo)); });
    check(QStringLiteral("CashBookSummary.rpt"), [&] { stageCashSummary(db(), RegisterDb, loadCashSummary(db(), kFrom, kTo)); });
    check(QStringLiteral("AccountMonthlySummary.rpt"),
          [&] { stageMonthlySummary(db(), RegisterDb, loadMonthlySummary(db(), kPatient, kFrom, kTo)); });
    QuickFilter q;
    q.kind = QStringLiteral("Quick Receipt");
    q.from = kFrom;
    q.to = kTo;
    check(QStringLiteral("QuickPaymentRegister.rpt"), [&] { stageQuickRegister(db(), RegisterDb, loadQuickRegister(db(), q)); });
    // No single bank is named and kAllEntries is passed, so the register is not narrowed to one
    // account.
    check(QStringLiteral("BankEntryRegister.rpt"), [&] {
        stageBankRegister(db(), RegisterDb, loadBankRegister(db(), std::nullopt, kAllEntries, kFrom, kTo), QStringLiteral("BANK ENTRY REGISTER"));
    });
    // Asks for the email and DutyType columns of the company row by name and passes them on to the
    // outstanding prints.
    const QVariantMap contacts = bookHeader(readCompanyRow(db()), {QStringLiteral("email"), QStringLiteral("DutyType")});
    const auto payable = outstandingList(db(), OutstandingSide::Payable, Book::Main, kTo, {});
    // An empty list would leave the outstanding layouts with nothing to measure, so the test stops
    // here instead.
    ASSERT_FALSE(payable.empty());
    for (const char* file : {"Outstanding.rpt", "Slips.rpt"})
        check(QString::fromLatin1(file),
              [&] { stageOutstanding(RegisterDb, contacts, OutstandingSide::Payable, kTo, payable); });
    // The grouped print reads its own list from the books, with the same side, book and date as
    // the plain one.
    check(QStringLiteral("Outstanding Grouped.rpt"), [&] {
        stageGroupedOutstanding(RegisterDb, contacts, OutstandingSide::Payable, kTo,
                                groupedOutstanding(db(), OutstandingSide::Payable, Book::Main, kTo, {}));
    });
    SaleSummaryQuery sq;
    sq.view = QStringLiteral("SALE SUMMARY");
    sq.from = kFrom;
    sq.to = kTo;
    // Both filter columns are set to the item name, and no value to filter by is set here.
    sq.first.column = sq.second.column = QStringLiteral("ItemName");
    const auto items = saleSummary(db(), sq);
    check(QStringLiteral("SaleSummaryItemWise.rpt"),
          [&] { stagePrintingRows(RegisterDb, saleSummaryPrintRows(header, saleSummaryTitle(sq.view, kFrom, kTo), items)); });
}

} // namespace
