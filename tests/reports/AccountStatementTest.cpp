#include "BooksFixture.h"

#include "printing/ReportEngine.h"
#include "reports/AccountStatement.h"
#include "reports/GroupBalanceList.h"
#include "reports/LedgerQuery.h"
#include "reports/frmLogBookPrints.h"

#include "PdfText.h"

#include <algorithm>

using namespace vantrel;

namespace {

// The books fixture with the documents behind its postings: voucher 2 has two item lines, a tax
// amount and a bill sundry; cash bills of the party fall around the postings.
class AccountStatementTest : public BooksFixture {
protected:
    void SetUp() override {
        BooksFixture::SetUp();
        db().exec(QStringLiteral("UPDATE Voucher SET VatAmount = 18 WHERE VoucherID = 2"));
        item(2, QStringLiteral("Syringe"), 2, QStringLiteral("Box"), 20, 5, 100);
        item(2, QStringLiteral("Gloves"), {}, QStringLiteral("Pair"), 1, 2.5, 2.5);
        db().exec(QStringLiteral("INSERT INTO BillSundryTransaction (VoucherID, BillSundryName, BillSundryType, OnValue, Percentage,"
                                 " Amount) VALUES (2, 'Freight', 'Additive', 102.5, 10, 10.25)"));
        // A cash sale, a cash purchase matched by the party's present name, a credit sale, a cash
        // sale after To and a cash payment (no bill kind): only the first two are the period's bills.
        bill(20, QStringLiteral("2025-05-12"), QStringLiteral("Sale"), QStringLiteral("Cash"), 600, QStringLiteral("S-7"), 450);
        bill(22, QStringLiteral("2025-05-02"), QStringLiteral("Purchase"), QStringLiteral("cash"), {}, QStringLiteral("P-1"), 75.5);
        bill(23, QStringLiteral("2025-05-03"), QStringLiteral("Sale"), QStringLiteral("Credit"), 600, QStringLiteral("S-8"), 10);
        bill(24, QStringLiteral("2025-06-05"), QStringLiteral("Sale"), QStringLiteral("Cash"), 600, QStringLiteral("S-9"), 10);
        bill(25, QStringLiteral("2025-05-04"), QStringLiteral("Payment"), QStringLiteral("Cash"), 600, QStringLiteral("X"), 10);
        // Voucher 5 posts to the account after the first posting and is also a cash bill of the
        // party: it stands twice, as a bill and as a posting.
        db().exec(QStringLiteral("UPDATE Voucher SET PaymentTerms = 'Cash', PartyID = 600, TransactionType = 'Sale',"
                                 " TotalAmount = 50 WHERE VoucherID = 5"));
    }
    void item(qint64 voucher, const QString& name, const QVariant& altQty, const QString& unit, double qty, double price, double amount) {
        db().exec(QStringLiteral("INSERT INTO Inventory (VoucherID, ItemName, AltQty, PerUnitName, Qty, SelectedPrice, BasicAmount)"
                                 " VALUES (?, ?, ?, ?, ?, ?, ?)"),
                  {voucher, name, altQty, unit, qty, price, amount});
    }
    void bill(qint64 voucher, const QString& date, const QString& kind, const QString& terms, const QVariant& partyId,
              const QString& billNo, double total) {
        db().exec(QStringLiteral("INSERT INTO Voucher (VoucherID, EntryDate, TransactionType, PaymentTerms, PartyID, PartyName,"
                                 " PurchaseBillNo, TotalAmount, OT11, OT12) VALUES (?, ?, ?, ?, ?, 'Renamed & Co', ?, ?, 'Field one', 'Field two')"),
                  {voucher, date, kind, terms, partyId, billNo, total});
    }
    const QDate may1{2025, 5, 1}, may31{2025, 5, 31};
};

TEST_F(AccountStatementTest, PostingsOfBothBooksWithTheirDocumentsAndTheCashBillsAfterTheFirstPosting) {
    const AccountStatement st = accountStatement(db(), 600, may1, may31);
    struct Row {
        qint64 voucher;
        const char* type;
        const char* name;
        const char* debit;
        const char* credit;
        const char* balance;
    };
    const Row expected[] = {
        {0, "", "Opening Balance", "", "200.00", "200.00 Cr."},
        {2, "Journal", "Other [fixture line]", "200.00", "", "0.00 Cr."},
        {22, "Purchase", "Cash  [Bill No.: P-1]", "", "", ""},
        {20, "Sale", "Cash  [Bill No.: S-7]", "", "", ""},
        {5, "Sale", "Cash  [Bill No.: ]", "", "", ""},
        {3, "Journal", "Other [fixture line]", "", "100.00", "100.00 Cr."},
        {4, "Journal", "Other [fixture line]", "1000.00", "", "900.00 Dr."},  // the second book counts
        {5, "Journal", "Other [fixture line]", "", "50.00", "850.00 Dr."},
    };
    ASSERT_EQ(st.lines.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const StatementLine& l = st.lines[i];
        EXPECT_EQ(l.voucherId, expected[i].voucher);
        EXPECT_EQ(l.type, QLatin1String(expected[i].type));
        EXPECT_EQ(l.name, QLatin1String(expected[i].name));
        EXPECT_EQ(statementDebitText(l), QLatin1String(expected[i].debit));
        EXPECT_EQ(statementCreditText(l), QLatin1String(expected[i].credit));
        EXPECT_EQ(statementBalanceText(l), QLatin1String(expected[i].balance));
    }
    EXPECT_EQ(st.lines[0].date, may1);
    // The document's lines, the last entered first; a document without tax reads 0.
    EXPECT_EQ(st.lines[1].items, QStringLiteral("Gloves\nSyringe\n"));
    EXPECT_EQ(st.lines[1].quantities, QStringLiteral(" Pair(1 x 2.5 = 2.5)\n2 Box(20 x 5 = 100)\n"));
    EXPECT_EQ(st.lines[1].narration, QStringLiteral("(+) Tax = 18\n(Additive) Freight (102.5 x 10)  = 10.25"));
    EXPECT_EQ(st.lines[5].narration, QStringLiteral("(+) Tax = 0"));
    EXPECT_TRUE(st.lines[5].items.isEmpty());
    EXPECT_EQ(st.lines[3].saleFields.value(0), QStringLiteral("Field one"));
    EXPECT_TRUE(st.lines[2].saleFields.isEmpty());  // a purchase carries no sale fields
    // Totals take the opening line; cash bills count only in the cash total.
    EXPECT_DOUBLE_EQ(st.totalDebit, 1200);
    EXPECT_DOUBLE_EQ(st.totalCredit, 350);
    EXPECT_DOUBLE_EQ(st.totalCash, 575.5);
    EXPECT_DOUBLE_EQ(st.closing, 850);
    EXPECT_DOUBLE_EQ(st.closing, accountLedger(db(), 600, {may1, may31, Book::Both}).closing);
}

// A cash bill that keeps no party id names its party: an older file's twin accounts ("Ravi Kumar",
// "RAVI KUMAR") each take the bills spelt as they are, another spelling neither; an account alone of
// its name takes the bills of any spelling of it.
TEST_F(AccountStatementTest, CashBillsByNameGoToTheTwinTheyAreSpeltAs) {
    account(700, QStringLiteral("Ravi Kumar"), 16, 0, QStringLiteral("D"), 0, 0);
    account(701, QStringLiteral("RAVI KUMAR"), 16, 0, QStringLiteral("D"), 0, 0);
    account(702, QStringLiteral("Sita Ram"), 16, 0, QStringLiteral("D"), 0, 0);
    const auto bill = [&](qint64 voucher, const QString& party, double total) {
        db().exec(QStringLiteral("INSERT INTO Voucher (VoucherID, EntryDate, TransactionType, PaymentTerms, PartyName, PurchaseBillNo, TotalAmount)"
                                 " VALUES (?, '2025-05-10', 'Sale', 'Cash', ?, ?, ?)"),
                  {voucher, party, QStringLiteral("B-%1").arg(voucher), total});
    };
    bill(70, QStringLiteral("Ravi Kumar"), 10);
    bill(71, QStringLiteral("RAVI KUMAR"), 20);
    bill(72, QStringLiteral("ravi kumar"), 40);
    bill(73, QStringLiteral("SITA RAM "), 80);
    for (const auto& [account, cash] : {std::pair<qint64, double>{700, 10}, {701, 20}, {702, 80}}) {
        SCOPED_TRACE(account);
        line(80 + account, account, QStringLiteral("2025-05-05"), 1);  // the bills follow the first posting
        EXPECT_DOUBLE_EQ(accountStatement(db(), account, may1, may31).totalCash, cash);
    }
}

TEST_F(AccountStatementTest, EmptyPeriodsHoldTheOpeningAlone) {
    struct Case {
        const char* what;
        QDate from, to;
        double opening;
        const char* debit;
        const char* credit;
    };
    const Case cases[] = {
        {"before every line", QDate(2025, 4, 1), QDate(2025, 4, 10), -500, "", "500.00"},
        {"From after To: both books up to From", may31, may1, 900, "900.00", ""},
        {"a cash bill without a posting in the period", QDate(2025, 5, 2), QDate(2025, 5, 9), 0, "", "0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AccountStatement st = accountStatement(db(), 600, c.from, c.to);
        ASSERT_EQ(st.lines.size(), 1u);
        EXPECT_DOUBLE_EQ(st.closing, c.opening);
        EXPECT_EQ(statementDebitText(st.lines[0]), QLatin1String(c.debit));
        EXPECT_EQ(statementCreditText(st.lines[0]), QLatin1String(c.credit));
        EXPECT_DOUBLE_EQ(st.totalDebit - st.totalCredit, c.opening);
    }
    // A zero opening stands under Credit as 0.00 Cr.
    const AccountStatement zero = accountStatement(db(), 601, QDate(2025, 4, 1), QDate(2025, 4, 10));
    EXPECT_EQ(statementCreditText(zero.lines[0]), QStringLiteral("0.00"));
    EXPECT_EQ(statementBalanceText(zero.lines[0]), QStringLiteral("0.00 Cr."));
    EXPECT_THROW(accountStatement(db(), 9999, may1, may31), LedgerError);
}

TEST_F(AccountStatementTest, KindLabels) {
    const std::pair<const char*, const char*> cases[] = {
        {"Quick Receipt", "Rect"}, {"Quick Payment", "Pmnt"}, {"AMC Bill", "Bill"},     {"Chq Issd", "Chq Issd"},
        {"Credit.Note", "Cr.Note"}, {"Purchase Return", "Pr Rt"}, {"Payment", "Payment"}, {"Journal", "Journal"},
        {"Sale", "Sale"},           {"quick receipt", "quick receipt"},
    };
    for (const auto& [kind, label] : cases) EXPECT_EQ(statementTypeLabel(QLatin1String(kind)), QLatin1String(label)) << kind;
}

// The print stages the load: the opening line first, item and detail lines as memo columns, the
// sale fields on a sale line, and a layout whose lines grow with their memo lines.
TEST_F(AccountStatementTest, PrintRowsAndTheGrowingLayout) {
    const AccountStatement st = accountStatement(db(), 600, may1, may31);
    const auto rows = statementPrintRows({{QStringLiteral("C1"), QStringLiteral("Sunrise Clinic")}}, st, {may1, may31, Book::Both});
    ASSERT_EQ(rows.size(), st.lines.size());
    EXPECT_EQ(rows[0].value(QStringLiteral("T3")).toString(), QStringLiteral("Opening Balance"));
    EXPECT_EQ(rows[0].value(QStringLiteral("T5")).toString(), QStringLiteral("200.00"));
    EXPECT_EQ(rows[1].value(QStringLiteral("M2")).toString(), QStringLiteral("Gloves\nSyringe\n"));
    EXPECT_EQ(rows[1].value(QStringLiteral("M3")).toString(),
              QStringLiteral(" Pair(1 x 2.5 = 2.5)\n2 Box(20 x 5 = 100)\n\n(+) Tax = 18\n(Additive) Freight (102.5 x 10)  = 10.25"));
    EXPECT_EQ(rows[5].value(QStringLiteral("M3")).toString(), QStringLiteral("\n(+) Tax = 0"));
    EXPECT_EQ(rows[3].value(QStringLiteral("T20")).toString(), QStringLiteral("Field one"));
    EXPECT_EQ(rows[3].value(QStringLiteral("T21")).toString(), QStringLiteral("Field two"));
    EXPECT_FALSE(rows[2].contains(QStringLiteral("T20")));
    EXPECT_DOUBLE_EQ(rows[7].value(QStringLiteral("T8")).toDouble(), 1200);
    EXPECT_EQ(rows[7].value(QStringLiteral("T10")).toString(), QStringLiteral("850.00 Dr."));
    EXPECT_EQ(rows[7].value(QStringLiteral("M1")).toString(), QStringLiteral("Account of Renamed & Co"));
    EXPECT_EQ(rows[7].value(QStringLiteral("T17")).toString(), QStringLiteral("From 01-05-2025 To 31-05-2025"));
    EXPECT_EQ(rows[7].value(QStringLiteral("N1")).toLongLong(), 8);

    // Forty lines of six memo lines each take several times the pages of one-line rows.
    Report report = Report::open(QStringLiteral(VANTREL_SOURCE_DIR "/resources/Reports/AccountStatement.rpt"));
    std::vector<ReportRow> staged;
    for (const QVariantMap& r : rows) {
        ReportRow row;
        for (auto it = r.cbegin(); it != r.cend(); ++it) row.insert(it.key(), it.value());
        staged.push_back(std::move(row));
    }
    report.setRows(staged);
    // Every memo line of a document prints, each on a line of its own.
    const QString pdf = qEnvironmentVariable("VANTREL_SHOTS", home.path()) + QStringLiteral("/AccountStatement.pdf");
    report.exportPdf(pdf);
    const QStringList lines = pdfText(pdf).split(QLatin1Char('\n'));
    for (const char* expected : {"Gloves", "Pair(1 x 2.5 = 2.5)", "(Additive) Freight (102.5 x 10) = 10.25"}) {
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.simplified().contains(QLatin1String(expected)); }))
            << expected << "\n" << lines.join(QLatin1Char('\n')).toStdString();
    }

    std::vector<ReportRow> tall, flat;
    for (int i = 0; i < 40; ++i) {
        tall.push_back({{QStringLiteral("T1"), QStringLiteral("01-05-2025")}, {QStringLiteral("M2"), QStringLiteral("a\nb\nc\nd\ne\nf")}});
        flat.push_back({{QStringLiteral("T1"), QStringLiteral("01-05-2025")}, {QStringLiteral("M2"), QStringLiteral("a")}});
    }
    report.setRows(flat);
    const int flatPages = report.pageCount();
    report.setRows(tall);
    EXPECT_GE(report.pageCount(), 4 * flatPages) << flatPages;
}

TEST_F(AccountStatementTest, BillWiseListsDebitBillsWithTheirAdjustments) {
    auto ref = [&](qint64 refId, const char* refNo, qint64 voucher, const char* method, const char* dc, double amount,
                   const QVariant& due, qint64 account = 600) {
        db().exec(QStringLiteral("INSERT INTO Ref (RefID, RefNo, VoucherID, TransactionType, EntryDate, DueDate, AccountID, Method,"
                                 " RefAmount, DC, OT1) VALUES (?, ?, ?, 'Sale', '2025-05-01', ?, ?, ?, ?, ?, ?)"),
                  {refId, refNo, voucher, due, account, method, amount, dc, QStringLiteral("INV-%1").arg(refId)});
    };
    ref(1, "B1", 10, "New Ref", "D", 1000, QStringLiteral("2025-05-21"));
    ref(1, "B1", 30, "Adjustment", "C", 400, {});
    ref(1, "B1", 31, "adjustment", "c", 600, {});
    ref(1, "B9", 32, "Adjustment", "C", 50, {});   // another bill number: not this bill's
    ref(1, "B1", 33, "Adjustment", "D", 70, {});   // a debit adjustment counts against no bill
    ref(2, "B2", 11, "New Ref", "D", 300, QStringLiteral("2025-06-10"));
    ref(3, "B3", 12, "New Ref", "C", 500, QStringLiteral("2025-05-10"));  // a credit bill is not listed
    ref(4, "B4", 13, "New Ref", "D", 800, QStringLiteral("2025-05-10"), 601);
    ref(5, "B5", 9, "new ref", "d", 120, QStringLiteral("2025-05-31"));
    ref(6, "B6", 14, "New Ref", "D", 40, {});
    struct Row {
        qint64 refId;
        double amount, adjusted, pending;
        std::optional<qint64> days;
    };
    const Row expected[] = {{5, 120, 0, 120, 0}, {1, 1000, 1000, 0, 10}, {2, 300, 0, 300, -10}, {6, 40, 0, 40, std::nullopt}};
    const auto bills = billWiseLedger(db(), 600, may31);
    ASSERT_EQ(bills.size(), std::size(expected));
    for (size_t i = 0; i < bills.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bills[i].refId, expected[i].refId);
        EXPECT_DOUBLE_EQ(bills[i].amount, expected[i].amount);
        EXPECT_DOUBLE_EQ(bills[i].adjusted, expected[i].adjusted);
        EXPECT_DOUBLE_EQ(bills[i].pending, expected[i].pending);
        EXPECT_EQ(bills[i].days, expected[i].days);
    }
    EXPECT_EQ(bills[1].billNo, QStringLiteral("INV-1"));
    EXPECT_EQ(bills[1].dueDate, QDate(2025, 5, 21));
    // To moves only the days.
    EXPECT_EQ(billWiseLedger(db(), 600, QDate(2025, 6, 10))[2].days, 0);
}

TEST_F(AccountStatementTest, GroupBalanceListReadsTheBooksUpToTheDate) {
    // The accounts of a group are those of its id, whatever spelling of its name they carry.
    auto acc = [&](qint64 id, const char* name, const char* group, const QVariant& opBal1) {
        const qint64 groupId = QString::fromLatin1(group).compare(QLatin1String("Bank Accounts"), Qt::CaseInsensitive) == 0 ? 12 : 11;
        db().exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, AccountsGroupID, AccountsGroupName, OpBal1) VALUES (?, ?, ?, ?, ?)"),
                  {id, name, groupId, group, opBal1});
    };
    auto line = [&](qint64 account, const char* date, double signedAmount, int on5 = 0) {
        db().exec(QStringLiteral("INSERT INTO Ledger (VoucherID, EntryDate, TranType, AccountID, Amount, DC, Amount1, ON5)"
                                 " VALUES (900, ?, 'Journal', ?, ?, ?, ?, ?)"),
                  {date, account, qAbs(signedAmount), signedAmount > 0 ? "D" : "C", signedAmount, on5});
    };
    acc(610, "Zeta Bank", "BANK ACCOUNTS", 100);   // its opening alone
    acc(611, "Alpha Bank", "Bank Accounts", -50);  // cancels out: left out
    acc(612, "Mid Bank", "bank accounts", 0);
    acc(613, "Credit Bank", "Bank Accounts", {});
    acc(614, "Cash Box", "Cash-in-hand", 10);
    line(611, "2025-05-31", 50);
    line(612, "2025-05-31 10:00:00", 500);  // on the date: counts
    line(612, "2025-05-01", -200);
    line(612, "2025-05-02", 999, 1);  // the second book: not in this list
    line(612, "2025-06-01", 777);     // after the date
    line(613, "2025-04-01", -80);
    line(614, "2025-04-01", 5);
    const auto lines = groupNameBalances(db(), QStringLiteral("BANK ACCOUNTS"), may31);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].name, QStringLiteral("Credit Bank"));
    EXPECT_DOUBLE_EQ(lines[0].balance, -80);
    EXPECT_EQ(lines[1].accountId, 612);
    EXPECT_DOUBLE_EQ(lines[1].balance, 300);
    EXPECT_DOUBLE_EQ(lines[2].balance, 100);
    EXPECT_TRUE(groupNameBalances(db(), QStringLiteral("Nobody's 100%"), may31).empty());
}

} // namespace
