/*
 * Checks the loading side of the day book and the day book cum cash book against a fixture week of
 * vouchers, without any screen. Filters go through loadDayBook, and the vouchers found are
 * compared by name; the detailed book is compared row by row and also with balances and sums taken
 * from the ledger by other routes. Amount conditions are tested twice, first as parsed text and
 * then through a full load, so the parser and the search have to agree. Some tests change or add
 * ledger rows before loading.
 */
#include "DayBookFixture.h"

#include "books/BalanceService.h"
#include "books/MasterChecks.h"
#include "platform/Money.h"
#include "reports/DayBook.h"
#include "platform/Errors.h"

#include <QHash>
#include <QStringList>

using namespace vantrel;

namespace {

class DayBookTest : public DayBookFixture {
protected:
    void SetUp() override {
        DayBookFixture::SetUp();
        week();
    }
    // The vouchers a day book of the week lists, in order, by the fixture's names.
    QString listed(const DayBookFilter& f) {
        // A voucher outside the map shows up as its bare number, so a stray one is visible in the
        // failed comparison instead of vanishing. The earlier voucher is named too, although it
        // lies before the week.
        const QHash<qint64, QString> names{{earlier, QStringLiteral("earlier")}, {receipt, QStringLiteral("receipt")},
                                           {visit, QStringLiteral("visit")},     {payment, QStringLiteral("payment")},
                                           {journal, QStringLiteral("journal")}, {contra, QStringLiteral("contra")}};
        QStringList out;
        // Only the first line of each voucher adds a name, so a voucher with several lines is
        // listed once and the order of the book is kept.
        for (const DayBookLine& l : loadDayBook(db(), f).lines)
            if (l.first) out << names.value(l.voucherId, QString::number(l.voucherId));
        return out.join(QLatin1Char(' '));
    }
    // A fresh filter for 2 to 8 June with all boxes empty; tests fill in just the condition they
    // are about.
    DayBookFilter weekFilter() {
        DayBookFilter f;
        f.from = day(2);
        f.to = day(8);
        return f;
    }
};

// Joins the bound values with commas so that a table row can state them as one string, such as
// 1000,2000 for a range.
QString params(const Params& p) {
    QStringList out;
    for (const QVariant& v : p) out << v.toString();
    return out.join(QLatin1Char(','));
}

TEST_F(DayBookTest, AmountBoxGrammarTable) {
    enum Verdict { Listed, EmptyRangeEnd, NoCondition };
    struct Case {
        const char* box;
        const char* sql;      // the condition; "LIKE" for the start of the digits; the unread one on NoCondition
        const char* params;
        Verdict verdict;
        const char* vouchers; // listed on the fixture week
        const char* after = nullptr;  // the amount box once read, when it changes
    };
    // The amount is compared line by line, and one matching line brings in the whole voucher. The
    // visit has lines of 100, 900 and 1,000, so it appears under "<300", under "9" and under
    // "1000-2000". The payment is 300 on both lines, so "<>300" leaves it out. Dropping ">" joins
    // what stood around it: "1>0" means more than 10. Commas separate values and do not group
    // digits, so "1,00,000" asks for 1, 0 and 0.
    const Case cases[] = {
        {"", "Amount IS NOT NULL", "", Listed, "receipt visit payment journal contra"},
        {">1000", "vround(Amount, 2) > ?", "1000", Listed, "receipt contra", "1000"},
        {"1000>", "vround(Amount, 2) > ?", "1000", Listed, "receipt contra", "1000"},  // every ">" is dropped
        {"1>0", "vround(Amount, 2) > ?", "10", Listed, "receipt visit payment journal contra", "10"},
        {"> 1000", "vround(Amount, 2) > ?", "1000", Listed, "receipt contra", " 1000"},
        {"<=300", "vround(Amount, 2) <= ?", "300", Listed, "visit payment journal"},
        {"<300", "vround(Amount, 2) < ?", "300", Listed, "visit journal"},
        {"<>300", "vround(Amount, 2) <> ?", "300", Listed, "receipt visit journal contra"},
        {"1000-2000", "vround(Amount, 2) BETWEEN ? AND ?", "1000,2000", Listed, "receipt visit contra"},
        {"1000-2000-9", "vround(Amount, 2) BETWEEN ? AND ?", "1000,2000", Listed, "receipt visit contra"},  // to the second "-"
        {"1-2-3", "vround(Amount, 2) BETWEEN ? AND ?", "1,2", Listed, ""},
        {"50,300", "vround(Amount, 2) IN (?, ?)", "50,300", Listed, "payment journal"},
        {"1,00,000", "vround(Amount, 2) IN (?, ?, ?)", "1,0,0", Listed, ""},
        {"15", "LIKE", "15%", Listed, "contra"},
        {"9", "LIKE", "9%", Listed, "visit"},
        {"1e3", "LIKE", "1e3%", Listed, ""},
        {"abc", "LIKE", "abc%", Listed, ""},
        {"'; x", "LIKE", "'; x%", Listed, ""},
        {"=500", "LIKE", "=500%", Listed, ""},
        {"1000-", "", "", EmptyRangeEnd, ""},
        {"-500", "", "", EmptyRangeEnd, ""},
        {">1000-", "", "", EmptyRangeEnd, ""},  // the range rule comes first: the box keeps its ">"
        {"1000--5", "", "", EmptyRangeEnd, ""},
        {">=500", "Amount > =500", "", NoCondition, "", "=500"},
        {">= 500", "Amount > = 500", "", NoCondition, "", "= 500"},
        {">=", "Amount > =", "", NoCondition, "", "="},
        {">x", "Amount > x", "", NoCondition, "", "x"},
        {"1000-abc", "Amount Between 1000 And  abc", "", NoCondition, ""},
        {"<>", "Amount  <>", "", NoCondition, ""},
        {"500<>", "Amount  500<>", "", NoCondition, ""},
        {"5<3", "Amount  5<3", "", NoCondition, ""},
        {"1,a", "Amount In(1,a)", "", NoCondition, ""},
        {"60,,70", "Amount In(60,,70)", "", NoCondition, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        const QString box = QString::fromUtf8(c.box);
        const AmountCondition cond = dayBookAmountCondition(box);
        // The two failures travel separately: an open range fills error, while an unreadable
        // condition sets noCondition and leaves error empty.
        EXPECT_EQ(cond.error, c.verdict == EmptyRangeEnd ? kAmountRangeMessage : QString());
        EXPECT_EQ(cond.noCondition, c.verdict == NoCondition);
        EXPECT_EQ(cond.box, c.after ? QString::fromUtf8(c.after) : box);
        // For a search on leading digits only the LIKE with its bound value is fixed; the rest of
        // the SQL is left free to change.
        if (QLatin1String(c.sql) == QLatin1String("LIKE")) EXPECT_TRUE(cond.sql.contains(QStringLiteral("LIKE ?")));
        else if (c.verdict == NoCondition) EXPECT_EQ(cond.unread, QString::fromUtf8(c.sql));
        else EXPECT_EQ(cond.sql, QString::fromUtf8(c.sql));
        // Typed values are bound as parameters and never appear in the SQL, so "'; x" is just a
        // text to look for. Both failures leave the list empty.
        EXPECT_EQ(params(cond.params), QString::fromUtf8(c.params));
        DayBookFilter f = weekFilter();
        // The load gets the raw text, not the parsed condition, so it has to reach the same
        // verdict by itself.
        f.amount = box;
        if (c.verdict == EmptyRangeEnd) {
            try {
                loadDayBook(db(), f);
                // Reached only when the load did not throw; without this line a missing refusal
                // would pass unnoticed.
                ADD_FAILURE() << "not refused";
            } catch (const MasterRefused& r) {
                EXPECT_EQ(r.text(), kAmountRangeMessage);
                EXPECT_EQ(r.title(), kAmountRangeTitle);
                // The refusal names the control that should get the focus, which the screen then
                // uses.
                EXPECT_EQ(r.focus(), QStringLiteral("txtSearch3"));
            }
        } else if (c.verdict == NoCondition) {
            try {
                loadDayBook(db(), f);
                ADD_FAILURE() << "no failure";
            } catch (const MasterRefused&) {
                // A refusal is caught ahead of the plain Error, so it cannot be taken for the
                // failure expected here.
                ADD_FAILURE() << "refused where the search fails";
            } catch (const Error& e) {
                EXPECT_EQ(e.number(), kAmountNoConditionError);
                // The description must quote the condition as it was read, for example 'Amount >
                // =500' for the box ">=500".
                EXPECT_TRUE(e.description().contains(QLatin1Char('\'') + cond.unread + QLatin1Char('\''))) << e.description().toStdString();
            }
        } else {
            EXPECT_EQ(listed(f), QString::fromUtf8(c.vouchers));
        }
    }
}

// The payment's lines as an older file keeps them, at 33.335: the book shows them at 33.34, and the
// amount box finds them by that figure in each of its forms, never by the stored one.
TEST_F(DayBookTest, AmountBoxFindsALineByTheFigureItShows) {
    // Amount holds the plain figure and Amount1 the signed one, negative for a credit, so both are
    // changed and the sign is kept; the voucher still balances.
    db().exec(QStringLiteral("UPDATE Ledger SET Amount = 33.335, Amount1 = CASE WHEN Amount1 < 0 THEN -33.335 ELSE 33.335 END"
                             " WHERE VoucherID = ?"),
              {payment});
    DayBookFilter all = weekFilter();
    // Both lines of the payment are checked: 33.335 has to round up to 33.34 in the book.
    for (const DayBookLine& l : loadDayBook(db(), all).lines)
        if (l.voucherId == payment) EXPECT_EQ(money::text(l.amount), QStringLiteral("33.34"));
    // The stored 33.335 lies below 33.34, so comparing it unrounded would list the payment under
    // "<33.34" and miss it under "33.34-50". That range also takes in the journal, since its upper
    // end of 50 counts.
    const struct {
        const char* box;
        const char* vouchers;
    } cases[] = {{"33.34", "payment"},
                 {"33.33", ""},
                 {"33.34-50", "payment journal"},
                 {"33.34,50", "payment journal"},
                 {"<>33.34", "receipt visit journal contra"},
                 {"<33.34", ""},
                 {"<=33.34", "payment"}};
    for (const auto& c : cases) {
        DayBookFilter f = weekFilter();
        f.amount = QString::fromLatin1(c.box);
        EXPECT_EQ(listed(f), QString::fromLatin1(c.vouchers)) << c.box;
    }
}

TEST_F(DayBookTest, PrefixBoxesListWholeVouchersWithTheirLines) {
    struct Case {
        const char* account;
        const char* kind;
        const char* narration;
        const char* vouchers;
    };
    // Boxes match from the start of the text and without regard to case. "%" and "_ent" would
    // match as wildcards if they reached LIKE unescaped: "_ent" would find Rent. When several
    // boxes are filled, all of them have to hold.
    const Case cases[] = {
        {"ra", "", "", "receipt journal"},       // Ram Kumar, any case
        {"RE", "", "", "payment journal"},       // Rent
        {"%", "", "", ""},                       // taken literally
        {"_ent", "", "", ""},
        {"", "Rec", "", "receipt"},
        {"", "o", "", "visit"},                  // "OPD Entry", not the short label
        {"", "", "visit", "visit"},
        {"", "", "JUNE", "payment"},
        {"cash", "pay", "", "payment"},
        {"ram", "pay", "", ""},                  // both on one line, not across lines
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.account) + "|" + c.kind + "|" + c.narration);
        DayBookFilter f = weekFilter();
        f.account = QString::fromUtf8(c.account);
        f.kind = QString::fromUtf8(c.kind);
        f.narration = QString::fromUtf8(c.narration);
        EXPECT_EQ(listed(f), QString::fromUtf8(c.vouchers));
    }
    DayBookFilter f = weekFilter();
    f.account = QStringLiteral("ra");
    const DayBookResult book = loadDayBook(db(), f);
    // A fatal check, because the lines below are read by index.
    ASSERT_EQ(book.lines.size(), 4u);
    // Credits before debits inside a voucher; date and kind on the first line only.
    EXPECT_EQ(book.lines[0].account, QStringLiteral("Ram Kumar"));
    EXPECT_FALSE(book.lines[0].debit);
    EXPECT_TRUE(book.lines[0].first);
    EXPECT_EQ(book.lines[1].account, QStringLiteral("Cash"));
    EXPECT_FALSE(book.lines[1].first);
    EXPECT_EQ(book.lines[1].narration, QStringLiteral("advance"));
    // The totals cover every listed line and not just those that matched "ra", so both sides come
    // to 2,000 + 50.
    EXPECT_EQ(book.totalDr, 2050);
    EXPECT_EQ(book.totalCr, 2050);
}

TEST_F(DayBookTest, FromAfterToListsNothing) {
    DayBookFilter f = weekFilter();
    // A reversed period is an empty result for both loaders, not an error.
    std::swap(f.from, f.to);
    EXPECT_TRUE(loadDayBook(db(), f).lines.empty());
    EXPECT_TRUE(loadDayBookDetailed(db(), f.from, f.to).rows.empty());
}

TEST_F(DayBookTest, CumCashBookWeekBalancesEveryDayAgainstTheBalanceService) {
    const DayBookDetailedResult book = loadDayBookDetailed(db(), day(2), day(8));
    // Only days with entries get a block, so a week of seven days gives three.
    ASSERT_EQ(book.days.size(), 3u);  // 2, 3 and 5 June
    for (const CashDay& d : book.days) {
        SCOPED_TRACE(d.day.toString(Qt::ISODate).toStdString());
        // The rule of each day: opening plus cash in less cash out is the closing. For 2 June that
        // is -100 + 2,900 - 0 = 2,800; then 2,800 - 300 = 2,500 on the 3rd and 2,500 - 1,500.50 =
        // 999.50 on the 5th.
        EXPECT_DOUBLE_EQ(money::round(d.opening + d.cashReceipts - d.cashPayments), d.closing);
        // Account 1 is Cash. The balance service works out both ends of the day on its own, so an
        // error carried from one day to the next would show here.
        EXPECT_DOUBLE_EQ(d.opening, *GetBalanceBefore(db(), QStringLiteral("1"), QStringLiteral("0"), d.day));
        EXPECT_DOUBLE_EQ(d.closing, *GetBalanceAsOf(db(), QStringLiteral("1"), QStringLiteral("0"), d.day));
        // Summed straight from the ledger lines, debits as receipts and credits as payments, so
        // the book is not checked against its own figures.
        const double cashDr = db().scalar(QStringLiteral("SELECT TOTAL(Amount) FROM Ledger WHERE AccountID = 1 AND DC = 'D' AND EntryDate = ?"),
                                          {d.day.toString(Qt::ISODate)}).toDouble();
        const double cashCr = db().scalar(QStringLiteral("SELECT TOTAL(Amount) FROM Ledger WHERE AccountID = 1 AND DC = 'C' AND EntryDate = ?"),
                                          {d.day.toString(Qt::ISODate)}).toDouble();
        EXPECT_DOUBLE_EQ(d.cashReceipts, cashDr);
        EXPECT_DOUBLE_EQ(d.cashPayments, cashCr);
    }
    EXPECT_DOUBLE_EQ(book.days[0].opening, -100);
    EXPECT_DOUBLE_EQ(book.days[0].cashReceipts, 2900);
    // The visit's discount of 100 moves no cash. It stands on both sides as other money, which
    // leaves the cash closing untouched.
    EXPECT_DOUBLE_EQ(book.days[0].otherReceipts, 100);
    EXPECT_DOUBLE_EQ(book.days[0].otherPayments, 100);
    EXPECT_DOUBLE_EQ(book.days[2].closing, 999.5);

    // 2 June: header, blank, the credit opening on the right, then the receipts by kind.
    const auto& r = book.rows;
    // In a row, columns 1 to 4 are the receipts side (name, short kind, cash, amount) and columns
    // 6 to 9 the payments side in the same order. The two sides fill independently, so entries
    // next to each other need not belong to one voucher.
    EXPECT_EQ(r[0][1], QStringLiteral("Date : 02-06-2025"));
    EXPECT_EQ(r[2][6], QStringLiteral("Opening Balance"));
    EXPECT_EQ(r[2][8], QStringLiteral("100.00"));
    EXPECT_EQ(r[3][1], QStringLiteral("OPD Fees"));    // "OPD Entry" sorts before "Receipt"
    EXPECT_EQ(r[3][3], QStringLiteral("900.00"));      // the visit's cash line, no more
    EXPECT_EQ(r[3][4], QStringLiteral("100.00"));      // the rest: the discount
    EXPECT_EQ(r[3][6], QStringLiteral("Discount"));    // the first payment beside the first receipt
    EXPECT_EQ(r[3][8], QString());
    EXPECT_EQ(r[3][9], QStringLiteral("100.00"));
    EXPECT_EQ(r[4][1], QStringLiteral("Ram Kumar"));
    EXPECT_EQ(r[4][2], QStringLiteral("Rect"));
    EXPECT_EQ(r[4][3], QStringLiteral("2,000.00"));
    EXPECT_EQ(r[7][2], QStringLiteral("Total :"));
    // 900 from the visit and 2,000 from the receipt.
    EXPECT_EQ(r[7][3], QStringLiteral("2,900.00"));
    EXPECT_EQ(r[7][8], QStringLiteral("100.00"));      // the credit opening counts on the payments side
    EXPECT_EQ(r[8][6], QStringLiteral("Closing Balance"));
    // The closing is the difference of the two totals above, 2,900 - 100, and stands on the
    // payments side so that both sides come out even.
    EXPECT_EQ(r[8][8], QStringLiteral("2,800.00"));
    // A line of equals signs closes the day before the next date begins.
    EXPECT_EQ(r[10][1], QString(18, QLatin1Char('=')));
    // 3 June: the journal between two other accounts stands under Amount on both sides.
    EXPECT_EQ(r[14][1], QStringLiteral("Rent"));
    EXPECT_EQ(r[14][4], QStringLiteral("50.00"));
    EXPECT_EQ(r[14][6], QStringLiteral("Ram Kumar"));
    EXPECT_EQ(r[14][9], QStringLiteral("50.00"));
    EXPECT_EQ(r[15][6], QStringLiteral("Rent"));
    // A cash payment goes under the cash column. The receipts side has run out of entries by this
    // row, so its cells stay empty.
    EXPECT_EQ(r[15][8], QStringLiteral("300.00"));
    EXPECT_EQ(r[15][1], QString());
}

TEST_F(DayBookTest, OneLineVoucherShowsNoAmountAndStaysOutOfTotals) {
    // This voucher has a single ledger line and so no opposite account to pair it with.
    db().exec(QStringLiteral("INSERT INTO Ledger (VoucherID, EntryDate, TranType, AccountID, AccountName, Amount, DC, Amount1)"
                             " VALUES (900, '2025-06-03', 'Journal', 101, 'Rent', 70, 'C', -70)"));
    const DayBookDetailedResult book = loadDayBookDetailed(db(), day(3), day(3));
    ASSERT_EQ(book.days.size(), 1u);
    // Only the journal's 50 counts; including the lone line would make it 120.
    EXPECT_DOUBLE_EQ(book.days[0].otherReceipts, 50);
    bool seen = false;
    // The lone line is still listed, recognised by its account name with both receipt figures
    // blank.
    for (const DetailedRow& row : book.rows)
        if (row[1] == QLatin1String("Rent") && row[3].isEmpty() && row[4].isEmpty()) seen = true;
    EXPECT_TRUE(seen);
}

TEST_F(DayBookTest, SalePurchaseLineAndItemsWhenAsked) {
    db().exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, EntryDate, TotalAmount) VALUES (800, 'Sale', '2025-06-02', 250)"));
    // The sale runs from the party to the fees account, 250 on each side, and touches no cash.
    db().exec(QStringLiteral("INSERT INTO Ledger (VoucherID, EntryDate, TranType, AccountID, AccountName, Amount, DC, Amount1) VALUES"
                             " (800, '2025-06-02', 'Sale', 100, 'Ram Kumar', 250, 'D', 250),"
                             " (800, '2025-06-02', 'Sale', 3, 'OPD Fees', 250, 'C', -250)"));
    // The two items, 2 x 50 and 3 x 50, add up to the 250 of the voucher.
    db().exec(QStringLiteral("INSERT INTO Inventory (VoucherID, ItemName, Qty, SelectedPrice, BasicAmount) VALUES"
                             " (800, 'Syrup', 2, 50, 100), (800, 'Tablet', 3, 50, 150)"));
    DetailedOptions o;
    // Each option adds its own content: itemDetails the item cells, dailySalePurchase the line
    // with the day's sales. Both are set before the load, which reads them.
    o.itemDetails = true;
    o.dailySalePurchase = true;
    const DayBookDetailedResult book = loadDayBookDetailed(db(), day(2), day(2), o);
    bool items = false, sales = false;
    for (const DetailedRow& row : book.rows) {
        // All items of a voucher share one cell, each ended by a carriage return. Column 13 lists
        // the calculations in the same order as the names in column 12, so the n-th entries belong
        // together.
        if (row[12] == QStringLiteral("Tablet\rSyrup\r")) {
            items = true;
            EXPECT_EQ(row[13], QStringLiteral("(3 x 50 = 150)\r(2 x 50 = 100)\r"));
        }
        if (row[1] == QStringLiteral("Sales = 250.00")) sales = true;
    }
    // The rows are looked up by content and not by index, so these flags are what proves that each
    // was found.
    EXPECT_TRUE(items);
    EXPECT_TRUE(sales);
}

} // namespace
