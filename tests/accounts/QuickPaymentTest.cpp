/*
 * Runs quick payment and receipt entries through saving, reopening, deleting, numbering, message
 * texts and workbook import, and compares the database rows with expected text. The fixture sets
 * up a few accounts and two open bills, entry() builds an input, and saveQuickEntry returns the
 * voucher id by which the helpers read the rows back. Refusal tests count rows before and after,
 * since a refused save must leave nothing behind. Most tests end by checking that the books still
 * balance. The helpers after the message test write workbooks and turn an import's stored failure
 * into text.
 */
#include "AccountsFixture.h"
#include "BadWorkbooks.h"
#include "Books.h"

#include "accounts/QuickEntry.h"
#include "common/Refused.h"
#include "platform/SheetReader.h"

#include <QTemporaryDir>

#include <xlsxwriter.h>

using namespace vantrel;

namespace {

// Nothing here adds a UserProfile row for this position, while DESK and CLERK get theirs in the
// tests about rights.
const LoginUser kAdmin{QStringLiteral("admin"), QStringLiteral("1"), QStringLiteral("SUPER USER")};

// Account numbers are fixed so that expected strings can name them: 100 the bank, 200 and 201 the
// parties, 300 the agent. Accounts 1 (Cash) and 42 (where the discount is posted) also turn up in
// expected rows, though SetUp does not add them.
class QuickPaymentTest : public AccountsFixture {
protected:
    void SetUp() override {
        // Has to come first: the account and bill rows below go into the database the base fixture
        // provides.
        AccountsFixture::SetUp();
        account(100, QStringLiteral("State Bank"), 12, 0, QStringLiteral("D"), 0);
        account(200, QStringLiteral("Ramesh"), 26, 0, QStringLiteral("D"), 0);
        account(201, QStringLiteral("Mohan Traders"), 26, 0, QStringLiteral("D"), 0);
        account(300, QStringLiteral("Agent One"), 50, 0, QStringLiteral("D"), 0);
        // Only account 201 is kept bill by bill, so Ramesh's entries can be saved without bills
        // while those of Mohan Traders can be set against them.
        db().exec(QStringLiteral("UPDATE Account SET BillByBill = 'True', mobile = '98100 00001' WHERE AccountID = 201"));
        // Two open bills of Mohan Traders: 1000 of 1 April, 500 of 1 May.
        bill(1, QStringLiteral("3"), QStringLiteral("B-3"), QStringLiteral("2025-04-01"), 1000);
        bill(2, QStringLiteral("4"), QStringLiteral("B-4"), QStringLiteral("2025-05-01"), 500);
    }
    // Inserts an open bill straight into Ref, always for account 201. No VoucherID is given, so
    // queries by a saved entry's id do not pick these rows up. Later adjustments carry the same
    // RefID, which ties them to the bill.
    void bill(qint64 refId, const QString& refNo, const QString& billNo, const QString& date, double amount) {
        db().exec(QStringLiteral("INSERT INTO Ref (RefID, RefNo, OT1, EntryDate, TransactionType, AccountID, AccountName, Method,"
                                 " RefAmount, DC) VALUES (?, ?, ?, ?, 'Sale', 201, 'Mohan Traders', 'New Ref', ?, 'D')"),
                  {refId, refNo, billNo, date, amount});
    }
    // Builds a valid input that each test then bends in one or two fields. cashAmount is left
    // alone, and the save then works it out as total less discount: 1000 with discount 50 posts
    // 950. The cheque fields are filled for the bank account only, because they change the
    // narration. It is static so that lambdas without a capture can call it.
    static QuickEntryInput entry(const QString& kind, const QString& cash, const QString& amount, const QString& discount) {
        QuickEntryInput in;
        in.kind = kind;
        in.date = QDate(2025, 6, 5);
        in.vchNo = QStringLiteral("15");
        in.cashName = cash;
        in.partyName = QStringLiteral("ramesh");   // typed in other case: taken as stored
        in.amount = amount;
        in.discount = discount;
        in.remarks = QStringLiteral("rent");
        if (cash == QLatin1String("State Bank")) {
            in.chequeNo = QStringLiteral("123");
            in.chequeDate = QStringLiteral("05-06-2025");
            in.bankName = QStringLiteral("Axis Bank");
        }
        return in;
    }
    // Turns a query's result into one string, cells joined by a bar and rows by a line break, so
    // that a single comparison covers values, row count and row order. No rows give an empty
    // string.
    QString rows(const QString& sql, const QStringList& columns, const Params& p) {
        QStringList out;
        Recordset rs = db().query(sql, p);
        while (rs.next()) {
            QStringList cells;
            for (const QString& c : columns) cells << rs.text(c);
            out << cells.join(QLatin1Char('|'));
        }
        return out.join(QStringLiteral("\n"));
    }
    // Sorting by rowid gives the order of insertion, so the expected strings also fix the order in
    // which a save writes: party first, then cash or bank, then discount.
    QString ledger(qint64 id) {
        return rows(QStringLiteral("SELECT * FROM Ledger WHERE VoucherID = ? ORDER BY rowid"),
                    {QStringLiteral("AccountID"), QStringLiteral("DC"), QStringLiteral("Amount1"), QStringLiteral("OM6"),
                     QStringLiteral("ON5"), QStringLiteral("OT5")},
                    {id});
    }
    // Every column of the entry's rows in every table it writes, for comparing two saves.
    QString everything(qint64 id) {
        QStringList out;
        for (const char* table : {"Voucher", "Ledger", "Ref", "Barcode"}) {
            // Barcode has no VoucherID to go by here; the entry's id stands in its ItemID. Other
            // kinds of record use that column too, so a row of another kind with the same number
            // would be listed as well.
            const QString key = QLatin1String(table) == QLatin1String("Barcode") ? QStringLiteral("ItemID") : QStringLiteral("VoucherID");
            Recordset rs = db().query(QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY rowid").arg(QLatin1String(table), key), {id});
            while (rs.next()) {
                // Each line opens with the table's name and then gives column=value pairs, so a
                // test can look for "Barcode|" or "BrokerName=Agent One" in the whole text.
                QStringList cells{QLatin1String(table)};
                // A save stamps its Voucher row anew (HeldRows): the stamp is no content.
                for (int c = 0; c < rs.columnCount(); ++c)
                    if (rs.columnName(c) != QLatin1String("RowStamp")) cells << rs.columnName(c) + QLatin1Char('=') + rs.value(c).toString();
                out << cells.join(QLatin1Char('|'));
            }
        }
        return out.join(QLatin1Char('\n'));
    }
    // Adds up the rows of the five tables into one number for before and after checks. It sees
    // rows added or removed but not a changed value; everything() is the helper for that. TimeLine
    // is counted here, so a stray activity row shows up too.
    qint64 writtenRows() {
        return count(QStringLiteral("SELECT (SELECT COUNT(*) FROM Voucher) + (SELECT COUNT(*) FROM Ledger) + (SELECT COUNT(*) FROM Ref)"
                                    " + (SELECT COUNT(*) FROM Barcode) + (SELECT COUNT(*) FROM TimeLine)"));
    }
};

// Goes through four kinds, cash or bank, with and without discount: 4 x 2 x 2 = 16 entries, all
// saved into the same database.
TEST_F(QuickPaymentTest, EachKindPostsPartyCashAndDiscountRows) {
    struct Case { const char* kind; const char* cash; const char* discount; const char* rows; };
    // The cells are account, side, signed amount, narration, ON5 and the name of the opposite
    // account. Debits are positive and credits negative, so each voucher sums to zero: 1000 - 950
    // - 50 = 0. ON5 is 1 for the Simple kinds and 0 for the Quick ones. A bank row's narration
    // shows the cheque in place of the receipt number, while the discount row keeps the number.
    const Case cases[] = {
        {"Quick Payment", "Cash", "", "200|D|1000|To Rect No. 15;rent|0|Cash\n1|C|-1000|To Rect No. 15;rent|0|Ramesh"},
        {"Quick Payment", "Cash", "50",
         "200|D|1000|To Rect No. 15;rent|0|Cash\n1|C|-950|To Rect No. 15;rent|0|Ramesh\n42|C|-50|By Rect No. 15;rent|0|Ramesh"},
        {"Quick Payment", "State Bank", "",
         "200|D|1000|Chq No. 123,Chq Dt. 05-06-2025,rent|0|State Bank\n100|C|-1000|Chq No. 123,Chq Dt. 05-06-2025,rent|0|Ramesh"},
        {"Quick Payment", "State Bank", "50",
         "200|D|1000|Chq No. 123,Chq Dt. 05-06-2025,rent|0|State Bank\n100|C|-950|Chq No. 123,Chq Dt. 05-06-2025,rent|0|Ramesh\n"
         "42|C|-50|By Rect No. 15;rent|0|Ramesh"},
        {"Quick Receipt", "Cash", "", "200|C|-1000|To Rect No. 15;rent|0|Cash\n1|D|1000|To Rect No. 15;rent|0|Ramesh"},
        {"Quick Receipt", "Cash", "50",
         "200|C|-1000|To Rect No. 15;rent|0|Cash\n1|D|950|To Rect No. 15;rent|0|Ramesh\n42|D|50|To Rect No. 15;rent|0|Ramesh"},
        {"Quick Receipt", "State Bank", "",
         "200|C|-1000|Chq No. 123,Chq Dt. 05-06-2025,rent|0|State Bank\n100|D|1000|Chq No. 123,Chq Dt. 05-06-2025,rent|0|Ramesh"},
        {"Quick Receipt", "State Bank", "50",
         "200|C|-1000|Chq No. 123,Chq Dt. 05-06-2025,rent|0|State Bank\n100|D|950|Chq No. 123,Chq Dt. 05-06-2025,rent|0|Ramesh\n"
         "42|D|50|To Rect No. 15;rent|0|Ramesh"},
        {"Simple Payment", "Cash", "", "200|D|1000|To Rect No. 15;rent|1|Cash\n1|C|-1000|To Rect No. 15;rent|1|Ramesh"},
        {"Simple Payment", "Cash", "50",
         "200|D|1000|To Rect No. 15;rent|1|Cash\n1|C|-950|To Rect No. 15;rent|1|Ramesh\n42|C|-50|By Rect No. 15;rent|1|Ramesh"},
        {"Simple Payment", "State Bank", "",
         "200|D|1000|Chq No. 123,Chq Dt. 05-06-2025,rent|1|State Bank\n100|C|-1000|Chq No. 123,Chq Dt. 05-06-2025,rent|1|Ramesh"},
        {"Simple Payment", "State Bank", "50",
         "200|D|1000|Chq No. 123,Chq Dt. 05-06-2025,rent|1|State Bank\n100|C|-950|Chq No. 123,Chq Dt. 05-06-2025,rent|1|Ramesh\n"
         "42|C|-50|By Rect No. 15;rent|1|Ramesh"},
        {"Simple Receipt", "Cash", "", "200|C|-1000|To Rect No. 15;rent|1|Cash\n1|D|1000|To Rect No. 15;rent|1|Ramesh"},
        {"Simple Receipt", "Cash", "50",
         "200|C|-1000|To Rect No. 15;rent|1|Cash\n1|D|950|To Rect No. 15;rent|1|Ramesh\n42|D|50|To Rect No. 15;rent|1|Ramesh"},
        {"Simple Receipt", "State Bank", "",
         "200|C|-1000|Chq No. 123,Chq Dt. 05-06-2025,rent|1|State Bank\n100|D|1000|Chq No. 123,Chq Dt. 05-06-2025,rent|1|Ramesh"},
        {"Simple Receipt", "State Bank", "50",
         "200|C|-1000|Chq No. 123,Chq Dt. 05-06-2025,rent|1|State Bank\n100|D|950|Chq No. 123,Chq Dt. 05-06-2025,rent|1|Ramesh\n"
         "42|D|50|To Rect No. 15;rent|1|Ramesh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " / " + c.cash + " / discount " + c.discount);
        // All cases use receipt number 15. That passes because entry() does not ask for a number
        // used only once, and the checks below look rows up by the returned id, not by number.
        const qint64 id = saveQuickEntry(db(), entry(QLatin1String(c.kind), QLatin1String(c.cash), QStringLiteral("1000"),
                                                     QLatin1String(c.discount)),
                                         kAdmin);
        EXPECT_EQ(ledger(id), QLatin1String(c.rows));
        // The party was typed "ramesh" and must be stored as "Ramesh". BasicAmount holds the cash
        // part, 950 when 50 is discount. SQLite joins a real number into text with its decimal,
        // hence "950.0" and not "950".
        EXPECT_EQ(text(QStringLiteral("SELECT TransactionType || '|' || SupplierID || '|' || PartyName || '|' || PurchaseBillNo"
                                      " || '|' || VchNo || '|' || BasicAmount FROM Voucher WHERE VoucherID = ?"),
                       {id}),
                  QStringLiteral("%1|%2|Ramesh|15|15|%3")
                      .arg(QLatin1String(c.kind), QLatin1String(c.kind).startsWith(QLatin1String("Simple")) ? "1" : "0",
                           *c.discount ? "950.0" : "1000.0"));
        // Every row carries the cheque and number columns and the remarks; the ledger's OM7 stays empty without bills.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Ledger WHERE VoucherID = ? AND (OT4 IS NOT '15' OR OM2 IS NOT 'rent'"
                                       " OR OM7 IS NOT NULL OR ShortNarration IS NOT 'rent')"),
                        {id}),
                  0);
    }
    // Checked once after the loop, so it covers all the vouchers together.
    expectBooksBalanced(db());
}

// Tests the two narration functions on their own first, with parts left empty, then one saved
// entry whose number is not numeric.
TEST_F(QuickPaymentTest, ReceiptNumberAndRemarksShapeTheNarrations) {
    EXPECT_EQ(quickLedgerNarration(false, QStringLiteral("15"), {}, {}, {}), QStringLiteral("To Rect No. 15;"));
    EXPECT_EQ(quickLedgerNarration(false, {}, QStringLiteral("rent"), {}, {}), QStringLiteral("rent"));
    // Without remarks the cheque text ends at the date, with no trailing comma. The receipt number
    // 15 is passed in but does not appear, since the first argument selects the bank form.
    EXPECT_EQ(quickLedgerNarration(true, QStringLiteral("15"), {}, QStringLiteral("123"), QStringLiteral("05-06-2023")),
              QStringLiteral("Chq No. 123,Chq Dt. 05-06-2023"));
    // A bank entry without cheque details falls back to the remarks alone; the receipt number is
    // still left out.
    EXPECT_EQ(quickLedgerNarration(true, QStringLiteral("15"), QStringLiteral("rent"), {}, {}), QStringLiteral("rent"));
    // The first argument selects the wording: true gives "By Rect", as on the discount rows of
    // payments, and false gives "To Rect", as on those of receipts.
    EXPECT_EQ(quickDiscountNarration(true, QStringLiteral("15"), {}), QStringLiteral("By Rect No. 15;"));
    EXPECT_EQ(quickDiscountNarration(false, {}, QStringLiteral("x")), QStringLiteral("x"));

    QuickEntryInput in = entry(QuickReceiptKind, QStringLiteral("Cash"), QStringLiteral("100"), {});
    // VchNo is numeric, so "A-7" is stored there as 0, while PurchaseBillNo keeps the text as
    // typed. A test for a used number therefore cannot rest on VchNo alone.
    in.vchNo = QStringLiteral("A-7");
    in.remarks.clear();
    const qint64 id = saveQuickEntry(db(), in, kAdmin);
    EXPECT_EQ(text(QStringLiteral("SELECT VchNo || '|' || PurchaseBillNo FROM Voucher WHERE VoucherID = ?"), {id}), QStringLiteral("0|A-7"));
    // Expects both ledger rows, party and cash, as there is no discount. Cleared remarks must be
    // stored as NULL and not as empty text, and the narration then ends at the semicolon.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Ledger WHERE VoucherID = ? AND OM2 IS NULL AND OM6 = 'To Rect No. A-7;'"), {id}), 2);
    expectBooksBalanced(db());
}

// Follows one receipt from the list of open bills, through the spreading, to the saved adjustments
// and the list as it stands afterwards.
TEST_F(QuickPaymentTest, BillsAreSpreadOldestFirstAndWrittenAsAdjustments) {
    std::vector<QuickBill> bills = pendingBills(db(), 201);
    ASSERT_EQ(bills.size(), 2u);
    // The oldest bill is filled first: 1200 puts 1000 on B-3, which settles it, and the remaining
    // 200 on B-4. The function writes the shares into the vector it is given.
    spreadOverBills(bills, 1200);
    EXPECT_EQ(bills[0].adjusted, 1000);
    EXPECT_EQ(bills[1].adjusted, 200);

    QuickEntryInput in = entry(QuickReceiptKind, QStringLiteral("Cash"), QStringLiteral("1200"), {});
    in.partyName = QStringLiteral("Mohan Traders");
    in.bills = bills;
    const qint64 id = saveQuickEntry(db(), in, kAdmin);
    // The text names each bill by its RefNo (3 and 4), not by the bill number B-3, and the date in
    // it is that of the entry, 5 June.
    EXPECT_EQ(text(QStringLiteral("SELECT OM7 FROM Ledger WHERE VoucherID = ? AND AccountID = 201"), {id}),
              QStringLiteral("Against Bills :  (Amt = 1000 #3 Dt. 05-06-2025) (Amt = 200 #4 Dt. 05-06-2025)"));
    // ON2 is what the bill had pending before this entry and ON4 what is left after it: 500 - 200
    // = 300 on the second. The side is C, against the bill's D, and DueDate carries the bill's own
    // date.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Ref WHERE VoucherID = ? ORDER BY rowid"),
                   {QStringLiteral("RefID"), QStringLiteral("Method"), QStringLiteral("RefAmount"), QStringLiteral("DC"),
                    QStringLiteral("ON2"), QStringLiteral("ON4"), QStringLiteral("DueDate")},
                   {id}),
              QStringLiteral("1|Adjustment|1000|C|1000|0|2025-04-01\n2|Adjustment|200|C|500|300|2025-05-01"));
    // Only the second bill is pending now, with 300.
    const std::vector<QuickBill> left = pendingBills(db(), 201);
    // A fully settled bill drops out of the list. The ASSERT also protects the indexing below,
    // which would run past the end of an empty vector.
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].refId, 2);
    EXPECT_EQ(left[0].pending, 300);
    expectBooksBalanced(db());
}

// Each input breaks one rule, and the exact message shows which check stopped it.
TEST_F(QuickPaymentTest, BadInputIsRefusedWithNothingWritten) {
    // A second account that differs from "Ramesh" only in case makes entry()'s default party
    // "ramesh" ambiguous. The amount cases below still use that name and expect amount messages,
    // so the amounts must be checked before the party is looked up.
    db().exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, AccountsGroupID) VALUES (202, 'RAMESH', 26)"));
    QuickEntryInput otherParty = entry(QuickReceiptKind, QStringLiteral("Cash"), QStringLiteral("600"), {});
    db().exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, AccountsGroupID, BillByBill) VALUES (203, 'Sita Stores', 26, 1)"));
    otherParty.partyName = QStringLiteral("Sita Stores");
    otherParty.bills = pendingBills(db(), 201);  // Mohan Traders' bills
    // 600 is also more than the 500 B-4 has pending, yet the expected message is about the wrong
    // party. Whose bill it is must therefore be checked before how much is left on it.
    otherParty.bills[1].adjusted = 600;
    QuickEntryInput negativeDiscount = entry(QuickReceiptKind, QStringLiteral("Cash"), QStringLiteral("100"), QStringLiteral("-5"));
    QuickEntryInput unbalanced = entry(QuickReceiptKind, QStringLiteral("Cash"), QStringLiteral("1000"), QStringLiteral("50"));
    // A cash amount given explicitly is compared with the rest and not recomputed: 900 + 50 = 950,
    // which is not 1000.
    unbalanced.cashAmount = QStringLiteral("900");
    QuickEntryInput twoByCase = entry(QuickReceiptKind, QStringLiteral("Cash"), QStringLiteral("100"), {});
    twoByCase.partyName = QStringLiteral("ramesh");  // "Ramesh" and "RAMESH"
    QuickEntryInput unknown = entry(QuickReceiptKind, QStringLiteral("Cash"), QStringLiteral("100"), {});
    unknown.partyName = QStringLiteral("Nobody");
    // The discount eats up the whole total, so the cash part is 100 - 100 = 0.
    QuickEntryInput zero = entry(QuickReceiptKind, QStringLiteral("Cash"), QStringLiteral("100"), QStringLiteral("100"));
    QuickEntryInput hugeNumber = entry(QuickReceiptKind, QStringLiteral("Cash"), QStringLiteral("100"), {});
    // Names a party with one match only, so that the doubled "ramesh" cannot be what stops this
    // entry.
    hugeNumber.partyName = QStringLiteral("Mohan Traders");
    hugeNumber.takeNumber = false;
    // Twenty digits, where the message allows fifteen at most. The value would not fit a 64-bit
    // integer either.
    hugeNumber.vchNo = QStringLiteral("99999999999999999999");
    QuickEntryInput overBill = entry(QuickReceiptKind, QStringLiteral("Cash"), QStringLiteral("600"), {});
    overBill.partyName = QStringLiteral("Mohan Traders");
    overBill.bills = pendingBills(db(), 201);
    // The total is 600 as well, so the share does not exceed the receipt; only the bill's own
    // limit of 500 is broken.
    overBill.bills[1].adjusted = 600;  // the bill of 500
    struct Case { const char* what; QuickEntryInput in; const char* message; };
    const Case cases[] = {
        {"another party's bill", otherParty, "Bill B-4 is not pending for Sita Stores"},
        {"more than a bill has pending", overBill, "Bill B-4 of Mohan Traders has only 500.00 pending now, less than the 600.00 set against it here"},
        {"a discount below 0", negativeDiscount, "Enter Valid Discount Amount"},
        {"amounts that do not add up", unbalanced, "Total 1000 is not cash 900 + discount 50"},
        {"a name matching two accounts by case", twoByCase, "\"ramesh\" matches 2 accounts; type the name as it is spelt"},
        {"a name matching none", unknown, "Account \"Nobody\" not found"},
        {"a cash amount of zero", zero, "Amount can not be zero"},
        {"a receipt number beyond every voucher number", hugeNumber, "Receipt No. is too large (999999999999999 at most)"},
    };
    // Taken after the setup above and compared once after the loop, so a row left behind by any of
    // the cases makes the final check fail.
    const qint64 before = writtenRows();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(refusal([&] { saveQuickEntry(db(), c.in, kAdmin); }), QLatin1String(c.message));
    }
    EXPECT_EQ(writtenRows(), before);
    expectBooksBalanced(db());
}

// Nothing else stops the save: a discount above the total posts a negative cash amount, and the cash
// account may be the party.
TEST_F(QuickPaymentTest, SavesWhatTheScreenDoesNotCheck) {
    // Cash is 100 - 150 = -50. The receipt credits the party with 100, posts -50 to cash and
    // debits 150 as discount, and -100 - 50 + 150 is still zero.
    const qint64 over = saveQuickEntry(db(), entry(QuickReceiptKind, QStringLiteral("Cash"), QStringLiteral("100"), QStringLiteral("150")), kAdmin);
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(AccountID || ' ' || Amount1, '; ') FROM Ledger WHERE VoucherID = ?"), {over}),
              QStringLiteral("200 -100.0; 1 -50.0; 42 150.0"));
    QuickEntryInput self = entry(QuickReceiptKind, QStringLiteral("Cash"), QStringLiteral("10"), {});
    // Cash is now both the party and the cash account, so both ledger rows fall on the same
    // account.
    self.partyName = QStringLiteral("Cash");
    EXPECT_NE(saveQuickEntry(db(), self, kAdmin), 0);
    expectBooksBalanced(db());
}

// Both desks list B-3 as pending 1000; desk B receives 600 against it, then desk A receives the 1000
// it listed: refused against what is pending now, naming the bill, nothing written. What is left
// pending can still be received, and a reopened entry may keep its own adjustment.
TEST_F(QuickPaymentTest, TwoDesksDoNotSettleOneBillBeyondItsAmount) {
    // A second connection to the same database file, so each desk reads what the other has written
    // and not a shared object in memory.
    Database deskB = Database::open(db().path(), QStringLiteral("k"));
    // Puts the whole amount on the first bill listed. That is B-3 as long as it is open, since the
    // list runs oldest first; the list passed in must not be empty.
    const auto receipt = [](const QString& amount, std::vector<QuickBill> bills, double onB3) {
        QuickEntryInput in = entry(QuickReceiptKind, QStringLiteral("Cash"), amount, {});
        in.partyName = QStringLiteral("Mohan Traders");
        in.bills = std::move(bills);
        in.bills[0].adjusted = onB3;
        return in;
    };
    // Read before desk B saves and deliberately not refreshed, so it goes on showing 1000 pending
    // for B-3.
    const std::vector<QuickBill> listedAtA = pendingBills(db(), 201);
    const qint64 atB = saveQuickEntry(deskB, receipt(QStringLiteral("600"), pendingBills(deskB, 201), 600), kAdmin);
    const qint64 before = writtenRows();
    // Desk B's 600 leaves 1000 - 600 = 400. The save has to read the pending amount afresh;
    // relying on the 1000 in the list would settle B-3 for 1600.
    EXPECT_EQ(refusal([&] { saveQuickEntry(db(), receipt(QStringLiteral("1000"), listedAtA, 1000), kAdmin); }),
              QStringLiteral("Bill B-3 of Mohan Traders has only 400.00 pending now, less than the 1000.00 set against it here"));
    EXPECT_EQ(writtenRows(), before);
    // The same old list is accepted here, because 400 fits what is pending now. An outdated list
    // is no reason to refuse by itself. An empty string from refusal() means the save went
    // through.
    EXPECT_EQ(refusal([&] { saveQuickEntry(db(), receipt(QStringLiteral("400"), listedAtA, 400), kAdmin); }), QString());
    const auto reopened = loadQuickEntry(deskB, atB);
    ASSERT_TRUE(reopened.has_value());
    // B-3 is now settled in full by 600 + 400. Saving desk B's entry again works only if its own
    // earlier 600 is not counted against it; otherwise nothing would be left to hold it.
    EXPECT_EQ(refusal([&] { saveQuickEntry(deskB, *reopened, kAdmin, reopened->held); }), QString());
    EXPECT_EQ(pendingBills(db(), 201).front().refId, 2);
    expectBooksBalanced(db());
    deskB.close();
}

// Fills as many parts of an entry as possible, so that anything lost between load and save shows
// up as a difference.
TEST_F(QuickPaymentTest, ReopenedAndSavedUnchangedWritesTheSameRows) {
    QuickEntryInput in = entry(QuickPaymentKind, QStringLiteral("State Bank"), QStringLiteral("700"), QStringLiteral("20"));
    in.partyName = QStringLiteral("Mohan Traders");
    in.recordAgent = true;
    in.agentName = QStringLiteral("Agent One");
    in.bills = pendingBills(db(), 201);
    // All 700 goes to the first bill, whose 1000 is not used up, and the second gets nothing. The
    // reopened entry must still list both.
    spreadOverBills(in.bills, 700);
    // The attachments are numbered 0 and 2 with a gap, so a save that renumbers them from zero
    // would be noticed.
    in.attachments = {{0, QStringLiteral("a.jpg"), QStringLiteral("/tmp/a.jpg")}, {2, QStringLiteral("b.jpg"), QStringLiteral("/tmp/b.jpg")}};
    const qint64 id = saveQuickEntry(db(), in, kAdmin);
    const QString first = everything(id);
    // These three checks make sure the text really holds an attachment, a bill and the agent.
    // Without them, two saves that both dropped a part would compare as equal.
    ASSERT_TRUE(first.contains(QStringLiteral("Barcode|")));
    ASSERT_TRUE(first.contains(QStringLiteral("Ref|")));
    ASSERT_TRUE(first.contains(QStringLiteral("BrokerName=Agent One")));

    const auto again = loadQuickEntry(db(), id);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->bills.size(), 2u);
    // Passing the held row makes this a change of the existing voucher; without it the same call
    // would add a new one.
    saveQuickEntry(db(), *again, kAdmin, HeldRow::asItStands(id));
    EXPECT_EQ(everything(id), first);
    // Each save by the screen's route leaves an activity row, so TimeLine grows while the entry
    // stays the same. That is why everything() does not include it.
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(ActionTaken, ',') FROM TimeLine WHERE VoucherID = ?"), {id}),
              QStringLiteral("New,Modify"));
    expectBooksBalanced(db());
}

TEST_F(QuickPaymentTest, DeleteTakesOnlyItsOwnAttachmentsAndLeavesAnActivityRow) {
    QuickEntryInput in = entry(QuickReceiptKind, QStringLiteral("Cash"), QStringLiteral("1000"), QStringLiteral("50"));
    in.attachments = {{0, QStringLiteral("a.jpg"), QStringLiteral("/tmp/a.jpg")}};
    const qint64 id = saveQuickEntry(db(), in, kAdmin);
    // An admission keeps its patient's account number in ItemID: the same number, another kind.
    db().exec(QStringLiteral("INSERT INTO Barcode (ItemID, OT1, OT2) VALUES (?, 'scan.jpg', 'Admission')"), {id});
    deleteQuickEntry(db(), HeldRow::asItStands(id));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE VoucherID = ?"), {id}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Ledger WHERE VoucherID = ?"), {id}), 0);
    // The attachment a.jpg is gone and the admission's scan remains, so the delete has to match
    // the kind in OT2 as well as the number in ItemID.
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(OT2) FROM Barcode WHERE ItemID = ?"), {id}), QStringLiteral("Admission"));
    // Takes the newest activity row, which outlives the voucher it describes. The description
    // shows total and discount, 1000+50, while TotalAmount is the cash part, 950.
    EXPECT_EQ(text(QStringLiteral("SELECT ActionTaken || '|' || Description || '|' || TotalAmount || '|' || OT2 FROM TimeLine"
                                  " WHERE VoucherID = ? ORDER BY rowid DESC LIMIT 1"),
                   {id}),
              QStringLiteral("Delete|Ramesh (1000+50)|950.0|15"));
    expectBooksBalanced(db());
}

// The entry's only right is the add right of its save button; modify and delete flags play no part.
TEST_F(QuickPaymentTest, OnlyTheAddRightGuardsTheEntry) {
    const qint64 id = saveQuickEntry(db(), entry(QuickReceiptKind, QStringLiteral("Cash"), QStringLiteral("100"), {}), kAdmin);
    // The two positions are exact opposites: DESK may only add, CLERK may only modify and delete.
    // Whichever flag the code reads, one of the two shows it.
    db().exec(QStringLiteral("INSERT INTO UserProfile (Position1, Entry, ADD1, Modify1, Delete1) VALUES ('DESK', 'Account Vouchers', 'Y', 'N', 'N'),"
                             " ('CLERK', 'Account Vouchers', 'N', 'Y', 'Y')"));
    const LoginUser desk{QStringLiteral("desk"), QStringLiteral("2"), QStringLiteral("DESK")};
    const LoginUser clerk{QStringLiteral("clerk"), QStringLiteral("3"), QStringLiteral("CLERK")};
    const QString before = everything(id);
    // Changing an existing entry needs the add right too, so CLERK is refused despite Modify1
    // being 'Y'. The next check does the same for a new entry.
    EXPECT_EQ(refusal([&] { saveQuickEntry(db(), entry(QuickReceiptKind, QStringLiteral("Cash"), QStringLiteral("900"), {}), clerk, HeldRow::asItStands(id)); }),
              QStringLiteral("You have no right to save vouchers"));
    EXPECT_EQ(refusal([&] { saveQuickEntry(db(), entry(QuickReceiptKind, QStringLiteral("Cash"), QStringLiteral("5"), {}), clerk); }),
              QStringLiteral("You have no right to save vouchers"));
    EXPECT_EQ(everything(id), before);
    // DESK has Modify1 'N' and may still save over the entry, because only ADD1 counts.
    saveQuickEntry(db(), entry(QuickReceiptKind, QStringLiteral("Cash"), QStringLiteral("900"), {}), desk, HeldRow::asItStands(id));
    EXPECT_EQ(number(QStringLiteral("SELECT TotalAmount FROM Voucher WHERE VoucherID = ?"), {id}), 900);
    // The delete takes no user at all, so it makes no check of rights itself; a caller who wants
    // one has to make it first.
    deleteQuickEntry(db(), HeldRow::asItStands(id));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE VoucherID = ?"), {id}), 0);
    expectBooksBalanced(db());
}

TEST_F(QuickPaymentTest, NumbersFollowTheNumberingModeOfTheKind) {
    // Clears whatever rows are there, so that the one inserted next is the only setting to be
    // read.
    db().exec(QStringLiteral("DELETE FROM VoucherNumbering"));
    db().exec(QStringLiteral("INSERT INTO VoucherNumbering (Payment, Receipt) VALUES ('Manual', 'Automatic')"));
    EXPECT_EQ(proposedQuickNumber(db(), QuickReceiptKind, QDate(2025, 6, 5)), QStringLiteral("1"));
    // Saved out of order on purpose. The next proposal must be the highest number plus one, 7 + 1
    // = 8; going by the entry saved last would give 4.
    for (const char* n : {"7", "3"}) {
        QuickEntryInput in = entry(QuickReceiptKind, QStringLiteral("Cash"), QStringLiteral("10"), {});
        in.vchNo = QLatin1String(n);
        saveQuickEntry(db(), in, kAdmin);
    }
    EXPECT_EQ(proposedQuickNumber(db(), QuickReceiptKind, QDate(2025, 6, 5)), QStringLiteral("8"));
    // Payments are set to Manual, where nothing is proposed and the user types the number.
    EXPECT_EQ(proposedQuickNumber(db(), QuickPaymentKind, QDate(2025, 6, 5)), QString());
    EXPECT_FALSE(quickNumberFree(db(), QuickReceiptKind, QStringLiteral("7")));
    EXPECT_TRUE(quickNumberFree(db(), QuickReceiptKind, QStringLiteral("8")));
    // Number 7 is taken by a receipt only, so it is still free for a payment.
    EXPECT_TRUE(quickNumberFree(db(), QuickPaymentKind, QStringLiteral("7")));
}

// The save checks a number typed at the screen itself, whatever the screen's keys checked: a number
// the kind has is refused with nothing written; a reopened entry keeps its own, and may not take
// another's. A workbook's row keeps the number it brings.
TEST_F(QuickPaymentTest, ATypedNumberTakenAlreadyIsRefusedByTheSave) {
    db().exec(QStringLiteral("DELETE FROM VoucherNumbering"));
    db().exec(QStringLiteral("INSERT INTO VoucherNumbering (Payment, Receipt) VALUES ('Automatic', 'Automatic')"));
    // numberOnce marks a number typed at the screen, and it is what makes the save check for a
    // number already used.
    const auto typed = [](const char* number) {
        QuickEntryInput in = entry(QuickReceiptKind, QStringLiteral("Cash"), QStringLiteral("10"), {});
        in.vchNo = QLatin1String(number);
        in.numberOnce = true;
        return in;
    };
    const qint64 one = saveQuickEntry(db(), typed("1"), kAdmin);
    const qint64 two = saveQuickEntry(db(), typed("2"), kAdmin);
    const qint64 rows = writtenRows();
    // The message is compared letter for letter, spelling included, so any change of its wording
    // has to be made here as well.
    EXPECT_EQ(refusal([&] { saveQuickEntry(db(), typed("1"), kAdmin); }), QStringLiteral("Reciept No. Already Exits"));
    EXPECT_EQ(writtenRows(), rows);
    // The other side of the books numbers apart.
    QuickEntryInput payment = typed("1");
    payment.kind = QuickPaymentKind;
    EXPECT_EQ(refusal([&] { saveQuickEntry(db(), payment, kAdmin); }), QString());
    // Voucher one already has number 1. The check must leave out the entry being saved, or no
    // entry could be saved again unchanged.
    EXPECT_EQ(refusal([&] { saveQuickEntry(db(), typed("1"), kAdmin, HeldRow::asItStands(one)); }), QString());
    // The exception covers only the entry's own number: voucher two may not take the 1 that
    // belongs to voucher one.
    EXPECT_EQ(refusal([&] { saveQuickEntry(db(), typed("1"), kAdmin, HeldRow::asItStands(two)); }), QStringLiteral("Reciept No. Already Exits"));
    QuickEntryInput imported = typed("2");
    // With the flag off, a second receipt numbered 2 is accepted, as import needs for the numbers
    // a sheet brings.
    imported.numberOnce = false;
    EXPECT_EQ(refusal([&] { saveQuickEntry(db(), imported, kAdmin); }), QString());
    expectBooksBalanced(db());
}

// Covers the filling of the text, the template chosen for cash or bank, and the switch, all
// without sending anything.
TEST_F(QuickPaymentTest, TheMessageFillsItsPlaceholders) {
    QuickSmsValues v;
    v.date = QDate(2023, 6, 5);
    v.partyName = QStringLiteral("A");
    v.vchNo = QStringLiteral("12");
    v.cash = 950;
    v.partyBalance = -1500;
    // Placeholders match by exact case, so "{party name}" stays as it is, and one that occurs
    // twice, like {Date}, is filled both times. A negative balance is shown without its sign and
    // marked Cr: -1500 becomes "1500.00 Cr.".
    EXPECT_EQ(fillQuickSms(QStringLiteral("Dear {Party Name}, received Rs {Receipt Amount} against No. {Receipt No.} on {Date}."
                                          " {party name} {Current Ledger Balance} {Date}"),
                           v),
              QStringLiteral("Dear A, received Rs 950.00 against No. 12 on 05-06-2023. {party name} 1500.00 Cr. 05-06-2023"));
    // ON2 turns a template on or off and OM1 holds its text. The last argument below picks the
    // cash or the bank row; the bank one is off, so its text is not returned.
    db().exec(QStringLiteral("INSERT INTO Material (MaterialName, ON2, OM1) VALUES ('Cash Receipt', 1, 'cash rcpt'), ('Bank Receipt', 0, 'bank')"));
    EXPECT_EQ(quickSmsTemplate(db(), QuickReceiptKind, true), QStringLiteral("cash rcpt"));
    EXPECT_EQ(quickSmsTemplate(db(), QuickReceiptKind, false), QString());
    EXPECT_FALSE(quickSmsSwitch(db()));   // the row read last is off
}

// A workbook the way the front desk keeps one: headings, then one entry a row.
void writeWorkbook(const QString& path, const std::vector<std::vector<QVariant>>& rows) {
    lxw_workbook* wb = workbook_new(path.toLocal8Bit().constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    // A workbook stores a date as a plain number, and only the cell's format marks it as a date.
    // Without this format the date column would hold bare serial numbers.
    lxw_format* dateFormat = workbook_add_format(wb);
    format_set_num_format(dateFormat, "dd-mmm-yy");
    const char* heads[] = {"Date", "Account", "Rec No", "Party", "Total", "Discount", "Cash", "Remarks"};
    for (int c = 0; c < 8; ++c) worksheet_write_string(ws, 0, static_cast<lxw_col_t>(c), heads[c], nullptr);
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const QVariant& v = rows[r][c];
            // The headings take row 0, so entry r goes one row lower. Counted from 1 as the
            // messages do, entry 0 is sheet row 2, and the third entry is row 4.
            const auto row = static_cast<lxw_row_t>(r + 1);
            const auto col = static_cast<lxw_col_t>(c);
            // The cell type follows the type of the QVariant, which lets a case put text such as
            // "1,500" where a number belongs. Empty text writes no cell at all.
            if (v.typeId() == QMetaType::QDate) {
                const QDate d = v.toDate();
                lxw_datetime dt{d.year(), d.month(), d.day(), 0, 0, 0};
                worksheet_write_datetime(ws, row, col, &dt, dateFormat);
            } else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int) {
                worksheet_write_number(ws, row, col, v.toDouble(), nullptr);
            } else if (!v.toString().isEmpty()) {
                worksheet_write_string(ws, row, col, v.toString().toUtf8().constData(), nullptr);
            }
        }
    }
    // The file is written only on closing, so the import must not be called before this. A failed
    // ASSERT leaves just this function and not the test that called it; it also requires the
    // function to return void.
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
}

// Why an import ended: a refusal in its own words, any other failure as the error box gives it.
QString failureOf(const QuickImportResult& r) {
    // An import that ran to its end has no stored exception, and rethrowing an empty one is
    // undefined, so this case has to be settled first.
    if (!r.failure) return {};
    try {
        // An exception_ptr cannot be looked into directly; it has to be thrown again and caught by
        // type. Refused is tried first so that its text comes without an error number. Any other
        // type passes on to the caller.
        std::rethrow_exception(r.failure);
    } catch (const Refused& f) {
        return f.text();
    } catch (const Error& e) {
        return QStringLiteral("Error %1 %2").arg(e.number()).arg(e.description());
    }
    // Not reached in practice, because rethrow_exception does not return and both handlers do.
    return {};
}

// Rows are saved one by one; the first row that cannot be read or saved ends the import there, the
// rows before it saved, none after it read.
TEST_F(QuickPaymentTest, ImportSavesRowByRowAndEndsAtTheFirstBadRow) {
    QTemporaryDir dir;
    const QDate d(2025, 6, 5);
    using Row = std::vector<QVariant>;
    // The remark is the number 42, which must arrive as the text "42" and not "42.0".
    const Row good1{d, QStringLiteral("Cash"), QStringLiteral("1"), QStringLiteral("Ramesh"), 1000.0, 50.0, 950.0, 42.0};
    const Row good2{d, QStringLiteral("State Bank"), QStringLiteral("2"), QStringLiteral("Mohan Traders"), 300.0, 0.0, 300.0, QStringLiteral("neft")};
    // A valid row placed after the bad one. If it were saved, the import would have gone on past
    // the failure.
    const Row after{d, QStringLiteral("Cash"), QStringLiteral("9"), QStringLiteral("Ramesh"), 99.0, 0.0, 99.0, QString()};
    struct Case {
        const char* what;
        Row bad;
        const char* failure;
    };
    // Two kinds of failure are expected. Text in the date column ends as error 13 without a row in
    // the message, while the other cases are refusals that begin with the sheet row. failedRow
    // gives the row for both.
    const Case cases[] = {
        {"a date cell that is no date", {QStringLiteral("soon"), QStringLiteral("Cash"), QStringLiteral("3"), QStringLiteral("Ramesh"), 10.0, 0.0, 10.0, QString()},
         "Error 13 Type mismatch"},
        {"an amount that is no amount",
         {d, QStringLiteral("Cash"), QStringLiteral("3"), QStringLiteral("Ramesh"), QStringLiteral("1,500"), 0.0, QStringLiteral("1,500"), QString()},
         "Row 4 : Enter Valid Amount"},
        {"a discount that is no number at all",
         {d, QStringLiteral("Cash"), QStringLiteral("3"), QStringLiteral("Ramesh"), 100.0, QStringLiteral("nil"), 100.0, QString()},
         "Row 4 : Enter Valid Discount Amount"},
        {"a cash amount with a word after it",
         {d, QStringLiteral("Cash"), QStringLiteral("3"), QStringLiteral("Ramesh"), 100.0, 0.0, QStringLiteral("100 only"), QString()},
         "Row 4 : Enter Valid Amount"},
        {"a party that is no account", {d, QStringLiteral("Cash"), QStringLiteral("3"), QStringLiteral("Nobody"), 100.0, 0.0, 100.0, QString()},
         "Row 4 : Account \"Nobody\" not found"},
        {"amounts that do not add up", {d, QStringLiteral("Cash"), QStringLiteral("3"), QStringLiteral("Ramesh"), 1000.0, 50.0, 900.0, QStringLiteral("x")},
         "Row 4 : Total 1000 is not cash 900 + discount 50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both tables are emptied for each case, so the comparison below sees only the two rows of
        // this import.
        db().exec(QStringLiteral("DELETE FROM Ledger"));
        db().exec(QStringLiteral("DELETE FROM Voucher"));
        // The case's index in the array serves as file name and gives each case its own workbook.
        // This needs c to be a reference; a copy would have an address outside the array.
        const QString path = dir.filePath(QStringLiteral("%1.xlsx").arg(&c - cases));
        writeWorkbook(path, {good1, good2, c.bad, after});
        // The 4 is the number of rows to read, sheet rows 2 to 5. The bad entry is third, in row
        // 4, so the limit does not keep the row after it from being read.
        const QuickImportResult r = importQuickEntries(db(), path, QuickReceiptKind, 4, kAdmin);
        EXPECT_EQ(r.saved, 2);
        EXPECT_EQ(r.failedRow, 4);
        EXPECT_EQ(failureOf(r), QString::fromUtf8(c.failure));
        // last holds the entry saved most recently, here good2, and not the row that failed. It
        // has to be present before it is read through.
        ASSERT_TRUE(r.last);
        EXPECT_EQ(r.last->partyName, QStringLiteral("Mohan Traders"));
        EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Voucher ORDER BY VoucherID"),
                       {QStringLiteral("PurchaseBillNo"), QStringLiteral("TotalAmount"), QStringLiteral("BillSundryAmount"),
                        QStringLiteral("BasicAmount"), QStringLiteral("LongNarration")},
                       {}),
                  QStringLiteral("1|1000|50|950|42\n2|300|0|300|neft"));
    }
    // Without a bad row every row is saved and nothing ends the import; row 6 is not read.
    const QString all = dir.filePath(QStringLiteral("all.xlsx"));
    db().exec(QStringLiteral("DELETE FROM Ledger"));
    db().exec(QStringLiteral("DELETE FROM Voucher"));
    // The bad row is fifth, in sheet row 6, beyond the four rows asked for. "after" occurs twice
    // with receipt number 9, and both are saved.
    writeWorkbook(all, {good1, good2, after, after, cases[0].bad});
    const QuickImportResult r = importQuickEntries(db(), all, QuickReceiptKind, 4, kAdmin);
    EXPECT_EQ(r.saved, 4);
    EXPECT_EQ(r.failedRow, 0);
    EXPECT_FALSE(r.failure);
    // Imported entries are set against no bill and leave no activity row.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Ref WHERE Method = 'Adjustment'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TimeLine")), 0);
    expectBooksBalanced(db());
}

TEST_F(QuickPaymentTest, ImportRefusesBadWorkbooksAndReadsOnlyTheRowsTheSheetHas) {
    QTemporaryDir dir;
    const QDate d(2025, 6, 5);
    // Files refused as a whole keep failedRow at 0, since no row was reached; the others name the
    // row where reading stopped.
    struct Case {
        QString path;
        QString message;        // the refusal of the whole file, or why the import ended
        int saved;
        int failedRow = 0;      // the sheet row that ended it
    };
    std::vector<Case> cases;
    for (const badbooks::Bad& b : badbooks::unreadableWorkbooks(dir.path(), QStringLiteral("A"))) cases.push_back({b.path, b.message, 0});
    // One entry and a count far beyond it: no row past the sheet's last is read.
    const QString one = dir.filePath(QStringLiteral("one.xlsx"));
    writeWorkbook(one, {{d, QStringLiteral("Cash"), QStringLiteral("1"), QStringLiteral("Ramesh"), 100.0, 0.0, 100.0, QString()}});
    cases.push_back({one, QString(), 1});
    // A lone cell far down, within what a workbook holds: one step, and it ends there.
    const QString lone = dir.filePath(QStringLiteral("lone.xlsx"));
    badbooks::cellsWorkbook(lone, {{QStringLiteral("B1000000"), QStringLiteral("Cash")}});
    // The cell in column B makes the row exist, but its date cell is empty, so it fails as a type
    // mismatch. The row reported is 1000000, so the empty rows above it do not end the import.
    cases.push_back({lone, QStringLiteral("Error 13 Type mismatch"), 0, 1000000});
    // The doctor list's layout: serial numbers for dates, no amounts; the first row ends it.
    const QString doctors = dir.filePath(QStringLiteral("doctors.xlsx"));
    badbooks::cellsWorkbook(doctors, {{QStringLiteral("A2"), QStringLiteral("1")}, {QStringLiteral("B2"), QStringLiteral("Dr. Rao")},
                                      {QStringLiteral("A3"), QStringLiteral("2")}, {QStringLiteral("B3"), QStringLiteral("Dr. Sen")}});
    // The serial "1" in column A gets by as a date, so the row fails only at its missing amount,
    // in sheet row 2.
    cases.push_back({doctors, QStringLiteral("Row 2 : Amount can not be zero"), 0, 2});
    // Receipt numbers are written as found: two rows of one number are two entries, each whole.
    const QString reused = dir.filePath(QStringLiteral("reused.xlsx"));
    writeWorkbook(reused, {{d, QStringLiteral("Cash"), QStringLiteral("7"), QStringLiteral("Ramesh"), 100.0, 0.0, 100.0, QString()},
                           {d, QStringLiteral("Cash"), QStringLiteral("7"), QStringLiteral("Ramesh"), 50.0, 0.0, 50.0, QString()}});
    cases.push_back({reused, QString(), 2});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // Counted anew for each file, because the entries saved by earlier cases stay in the
        // database.
        const qint64 before = count(QStringLiteral("SELECT COUNT(*) FROM Voucher"));
        QString message;
        int saved = 0, failedRow = 0;
        // Runs the import inside a measurement of memory growth. Together with the limit of 256
        // MiB below, this catches an import that reserves space for the requested count or for a
        // sheet's claimed size.
        const long grown = badbooks::peakGrowthMiB([&] {
            try {
                // Two billion rows are asked for, far more than a worksheet can hold, so the end
                // of the sheet has to stop the reading.
                const QuickImportResult r = importQuickEntries(db(), c.path, QuickReceiptKind, 2000000000, kAdmin);
                message = failureOf(r);
                saved = r.saved;
                failedRow = r.failedRow;
            } catch (const Error& e) {
                message = e.description();
            }
        });
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(saved, c.saved);
        EXPECT_EQ(failedRow, c.failedRow);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), before + c.saved);
        EXPECT_LT(grown, 256);
    }
    expectBooksBalanced(db());
}

TEST_F(QuickPaymentTest, ImportNeedsTheAddRightAndAWorkbook) {
    db().exec(QStringLiteral("INSERT INTO UserProfile (Position1, Entry, ADD1) VALUES ('DESK', 'Account Vouchers', 'N')"));
    // The path does not exist, yet the message is about the right to save, so the right is checked
    // before the file is opened.
    EXPECT_EQ(refusal([&] { importQuickEntries(db(), QStringLiteral("/nonexistent.xlsx"), QuickReceiptKind, 1,
                                               {QStringLiteral("d"), QStringLiteral("2"), QStringLiteral("DESK")}); }),
              QStringLiteral("You have no right to save vouchers"));
    // The administrator passes the check of rights, and only then does the missing file cause an
    // error, thrown and not returned in the result.
    EXPECT_THROW(importQuickEntries(db(), QStringLiteral("/nonexistent.xlsx"), QuickReceiptKind, 1, kAdmin), Error);
}

} // namespace
