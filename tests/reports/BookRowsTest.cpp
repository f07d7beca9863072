// The rows the group ledger and the T-ledger lay out, cell by cell, on a small company: account 810
// opens 1234.50 Dr. and has a credit of 2000.00 in May; account 811 has nothing; account 812 opens
// 300.00 Cr. and is brought to zero by a debit of 300.00, then takes debits of 10, 20, 30 and
// credits of 5 and 15.
#include "../accounts/AccountsFixture.h"
#include "PdfText.h"

#include "company/CompanyFiles.h"
#include "platform/Numbers.h"
#include "printing/ReportEngine.h"
#include "printing/Staging.h"

#include "reports/LedgerQuery.h"
#include "reports/frmContinueLedger.h"
#include "reports/frmGroupLedger.h"
#include "reports/frmLogBookPrints.h"

#include <QStringList>

using namespace vantrel;

namespace {

class BookRowsTest : public AccountsFixture {
protected:
    void SetUp() override {
        AccountsFixture::SetUp();
        account(810, QStringLiteral("Anand Clinic Supplies"), 16, 1234.5, QStringLiteral("D"), 1234.5);
        account(811, QStringLiteral("Bharat Medicals"), 16, 0, QStringLiteral("D"), 0);
        account(812, QStringLiteral("Chetan Labs"), 16, 300, QStringLiteral("C"), -300);
        line(1, QStringLiteral("2025-05-03"), 810, -2000);
        line(2, QStringLiteral("2025-05-04"), 812, 300);
        for (const auto& [v, amount] : {std::pair{3, 10.0}, {4, -5.0}, {5, 20.0}, {6, -15.0}, {7, 30.0}})
            line(v, QStringLiteral("2025-05-%1").arg(v + 2, 2, 10, QLatin1Char('0')), 812, amount);
    }
    void line(qint64 voucher, const QString& date, qint64 accountId, double signedAmount) {
        db().exec(QStringLiteral("INSERT INTO Ledger (VoucherID, EntryDate, TranType, AccountID, AccountName, Amount, DC, Amount1, ON5,"
                                 " OT5, OM6, ShortNarration) VALUES (?, ?, 'Journal', ?, (SELECT AccountName FROM Account"
                                 " WHERE AccountID = ?), ?, ?, ?, 0, 'Cash', 'note', 'short')"),
                  {voucher, date, accountId, accountId, qAbs(signedAmount), signedAmount > 0 ? "D" : "C", signedAmount});
    }
    const LedgerPeriod period{QDate(2025, 5, 1), QDate(2025, 5, 31), Book::Both};
};

TEST_F(BookRowsTest, GroupLedgerRowsByKind) {
    const auto rows = groupLedgerRows(db(), accountLedgers(db(), {810, 811, 812}, period), period);
    const QString r10(10, QLatin1Char('-')), r35(35, QLatin1Char('-'));
    // Date, Type, Voucher ID, Name, Remarks, Debit, Credit, Balance, AccountID, print mark.
    const QStringList rule{"", r10, "", r35, r35, r10, r10, r10, "", ""};
    const QStringList closingRule{r10, r10, "", r35, r35, r10, r10, r10, "", ""};
    const QString span = QStringLiteral("From 01-05-2025 To 31-05-2025");
    const std::vector<QStringList> want = {
        rule,
        {"", "", "", "Anand Clinic Supplies", span, "", "", "", "", ""},
        rule,
        {"01-05-2025", "", "", "Opening Balance", "", "1234.50", "", "1234.50 Dr.", "810", "Y"},
        {"03-05-2025", "Journal", "", "Cash", "note", "", "2000.00", "765.50 Cr.", "810", "Y"},
        closingRule,
        {"", "", "", "", "Total :", "0.000", "2000.000", "765.50 Cr.", "", ""},
        closingRule,
        // An account with nothing still gets its block; a zero opening reads Cr., a zero total Dr.
        {"", "", "", "Bharat Medicals", span, "", "", "", "", ""},
        rule,
        {"01-05-2025", "", "", "Opening Balance", "", "", "0.00", "0.00 Cr.", "811", "Y"},
        closingRule,
        {"", "", "", "", "Total :", "0.000", "0.000", "0.00 Dr.", "", ""},
        closingRule,
        {"", "", "", "Chetan Labs", span, "", "", "", "", ""},
        rule,
        {"01-05-2025", "", "", "Opening Balance", "", "", "300.00", "300.00 Cr.", "812", "Y"},
        // A posting that brings the balance to zero reads Dr.
        {"04-05-2025", "Journal", "", "Cash", "note", "300.00", "", "0.00 Dr.", "812", "Y"},
        {"05-05-2025", "Journal", "", "Cash", "note", "10.00", "", "10.00 Dr.", "812", "Y"},
        {"06-05-2025", "Journal", "", "Cash", "note", "", "5.00", "5.00 Dr.", "812", "Y"},
        {"07-05-2025", "Journal", "", "Cash", "note", "20.00", "", "25.00 Dr.", "812", "Y"},
        {"08-05-2025", "Journal", "", "Cash", "note", "", "15.00", "10.00 Dr.", "812", "Y"},
        {"09-05-2025", "Journal", "", "Cash", "note", "30.00", "", "40.00 Dr.", "812", "Y"},
        closingRule,
        {"", "", "", "", "Total :", "360.000", "20.000", "40.00 Dr.", "", ""},
        closingRule,
    };
    ASSERT_EQ(rows.size(), want.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const QStringList& r = rows[i];
        const QStringList got{r.value(0), r.value(1), r.value(2), r.value(3), r.value(4), r.value(5), r.value(6), r.value(7), r.value(8), r.value(10)};
        EXPECT_EQ(got, want[i]) << "row " << i << ": " << got.join(QStringLiteral(" | ")).toStdString();
    }
    // The print takes the opening and posting rows only, with the title and the numbers read back.
    const auto staged = groupLedgerPrintRows({}, rows, period.from, period.to, QStringLiteral("Sundry Debtors"));
    ASSERT_EQ(staged.size(), 10u);
    EXPECT_EQ(staged[1].value(QStringLiteral("N3")).toDouble(), 2000.0);
    EXPECT_EQ(staged[1].value(QStringLiteral("T7")).toString(), QStringLiteral("765.50 Cr."));
    EXPECT_EQ(staged[2].value(QStringLiteral("T16")).toString(), QStringLiteral("Ledger of Bharat Medicals : "));
    EXPECT_EQ(staged[2].value(QStringLiteral("N4")).toDouble(), 811.0);
}

// The group ledger's print totals each account as its list does: the period's postings, never the
// opening; an account with no posting totals 0.00 on both sides.
TEST_F(BookRowsTest, GroupLedgerPrintTotalsTheListsTotalRows) {
    const auto rows = groupLedgerRows(db(), accountLedgers(db(), {810, 811, 812}, period), period);
    QStringList listed;  // the list's total rows: debit and credit
    for (const QStringList& r : rows)
        if (r.value(4) == QLatin1String("Total :"))
            listed << QString::number(Val(r.value(5)), 'f', 2) + QLatin1Char(' ') + QString::number(Val(r.value(6)), 'f', 2);
    ASSERT_EQ(listed, (QStringList{"0.00 2000.00", "0.00 0.00", "360.00 20.00"}));
    const QString regPath = home.file(QStringLiteral("Rirurizur12.mdb"));
    createDatabase(regPath, QStringLiteral("r"), DbKind::Register);
    Database reg = Database::open(regPath, QStringLiteral("r"));
    stagePrintingRows(reg, groupLedgerPrintRows({}, rows, period.from, period.to, QStringLiteral("Sundry Debtors")));
    Report r = Report::open(QStringLiteral(VANTREL_SOURCE_DIR "/resources/Reports/GroupLedger.rpt"));
    r.readStagedRows(reg);
    const QString pdf = home.file(QStringLiteral("group.pdf"));
    r.exportPdf(pdf);
    QStringList printed;
    const QRegularExpression total(QStringLiteral("^\\s*Total\\s+(\\S+)\\s+(\\S+)\\s*$"));
    for (const QString& line : pdfText(pdf).split(QLatin1Char('\n')))
        if (const auto m = total.match(line); m.hasMatch()) printed << m.captured(1) + QLatin1Char(' ') + m.captured(2);
    EXPECT_EQ(printed, listed);
}

TEST_F(BookRowsTest, TLedgerSetsTheKthDebitBesideTheKthCredit) {
    // Account 812: four debits and two credits; 810: one credit alone; 811: nothing.
    struct Case {
        qint64 account;
        std::vector<std::pair<QString, QString>> rows;  // debit amount, credit amount
    };
    const Case cases[] = {
        {812, {{"300.00", "5.00"}, {"10.00", "15.00"}, {"20.00", ""}, {"30.00", ""}}},
        {810, {{"", "2000.00"}}},
        {811, {}},
    };
    for (const Case& c : cases) {
        const AccountLedger l = accountLedger(db(), c.account, period);
        const auto rows = tLedgerRows(l);
        ASSERT_EQ(rows.size(), c.rows.size()) << c.account;
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].debit ? QString::number(rows[i].debit->amount, 'f', 2) : QString(), c.rows[i].first) << c.account << " row " << i;
            EXPECT_EQ(rows[i].credit ? QString::number(rows[i].credit->amount, 'f', 2) : QString(), c.rows[i].second) << c.account << " row " << i;
        }
        // The print carries the same pairs, each row with the four totals of the view.
        const auto staged = tLedgerPrintRows({}, l, period);
        ASSERT_EQ(staged.size(), c.rows.size());
        for (size_t i = 0; i < staged.size(); ++i) {
            EXPECT_EQ(staged[i].value(QStringLiteral("T4")).toString(), c.rows[i].first);
            EXPECT_EQ(staged[i].value(QStringLiteral("T9")).toString(), c.rows[i].second);
            EXPECT_EQ(staged[i].value(QStringLiteral("T3")).toString(), c.rows[i].first.isEmpty() ? QString() : QStringLiteral("short"));
            EXPECT_EQ(staged[i].value(QStringLiteral("N1")).toLongLong(), static_cast<qint64>(i) + 1);
        }
    }
}

// A line that is no entry (words about the opening, the opening's step between the years) is a row
// of its own before the pairs, on neither side: the entries pair as before, the words are shown, and
// a step's amount stays on its side's column of that row only.
TEST_F(BookRowsTest, TLedgerKeepsStepLinesOutOfTheEntries) {
    AccountLedger l = accountLedger(db(), 812, period);
    const QString differs = QStringLiteral("Last year's closing differs");
    LedgerLine bridge = openingWords(812, period.from.addDays(3), differs);
    bridge.isDebit = true;
    bridge.amount = 7;
    l.lines.insert(l.lines.begin() + 2, bridge);
    sayOfTheOpening(l, period.from, QStringLiteral("No last year"));

    const auto rows = tLedgerRows(l);
    const auto cell = [](const LedgerLine* line) { return line ? QString::number(line->amount, 'f', 2) : QStringLiteral("-"); };
    QStringList got;
    for (const TLedgerRow& r : rows) got << (r.step ? QStringLiteral("step ") + r.step->remarks.toString() : cell(r.debit) + QLatin1Char('/') + cell(r.credit));
    EXPECT_EQ(got, (QStringList{"step No last year", "step Last year's closing differs", "300.00/5.00", "10.00/15.00", "20.00/-", "30.00/-"}));
    for (const TLedgerRow& r : rows) EXPECT_TRUE(!r.step || (!r.debit && !r.credit));

    const auto staged = tLedgerPrintRows({}, l, period);
    ASSERT_EQ(staged.size(), rows.size());
    const auto printed = [&](size_t i) {
        QStringList cells;
        for (const char* f : {"T3", "T4", "T8", "T9"}) cells << staged[i].value(QString::fromLatin1(f)).toString();
        return cells.join(QLatin1Char('|'));
    };
    EXPECT_EQ(printed(0), QStringLiteral("No last year|||"));
    EXPECT_EQ(printed(1), QStringLiteral("Last year's closing differs|7.00||"));
    EXPECT_EQ(printed(2), QStringLiteral("short|300.00|short|5.00"));
}

// The continuous ledger: the opening line names the account as it is now, each posting as it was
// saved; "Don't Select" keeps a typed opening or a posting of any date and either book.
TEST_F(BookRowsTest, ContinuousLedgerNamesAndTheSelectionRule) {
    db().exec(QStringLiteral("UPDATE Account SET AccountName = 'Chetan Labs Pvt' WHERE AccountID = 812"));
    const auto rows = continuousLedgerPrintRows({}, accountLedgers(db(), {812}, period), period);
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0].value(QStringLiteral("T16")).toString(), QStringLiteral("Account Of Chetan Labs Pvt"));
    for (size_t i = 1; i < rows.size(); ++i) EXPECT_EQ(rows[i].value(QStringLiteral("T16")).toString(), QStringLiteral("Account Of Chetan Labs")) << i;

    account(813, QStringLiteral("After the period"), 16, 0, QStringLiteral("D"), 0);
    line(20, QStringLiteral("2025-07-01"), 813, 50);
    account(814, QStringLiteral("Second book only"), 16, 0, QStringLiteral("D"), 0);
    db().exec(QStringLiteral("INSERT INTO Ledger (VoucherID, EntryDate, TranType, AccountID, AccountName, Amount, DC, Amount1, ON5)"
                             " VALUES (21, '2025-05-10', 'Simple Receipt', 814, 'Second book only', 40, 'C', -40, 1)"));
    account(815, QStringLiteral("Nothing at all"), 16, QVariant(), QVariant(), QVariant());
    // Only "Posted" lines count, which a line left to the column's default is; the bank entry's
    // "Post" lines and a line without a PostType do not.
    for (const auto& [id, postType] : {std::pair<qint64, QVariant>{816, QStringLiteral("Post")}, {817, QVariant()}}) {
        account(id, QStringLiteral("Posted as %1").arg(postType.toString()), 16, 0, QStringLiteral("D"), 0);
        db().exec(QStringLiteral("INSERT INTO Ledger (VoucherID, EntryDate, TranType, PostType, AccountID, Amount, DC, Amount1)"
                                 " VALUES (22, '2025-05-11', 'Chq Recd', ?, ?, 10, 'D', 10)"),
                  {postType, id});
    }
    EXPECT_EQ(text(QStringLiteral("SELECT PostType FROM Ledger WHERE AccountID = 814")), QStringLiteral("Posted"));
    EXPECT_EQ(accountsWithBooks(db(), {817, 816, 815, 814, 813, 812, 811, 810}), (std::vector<qint64>{814, 813, 812, 810}));
}

} // namespace
