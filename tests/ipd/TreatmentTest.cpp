/*
 * Saves, refuses, numbers, rewrites, deletes and lists treatment bills, and checks the stored rows
 * after each step. A test builds a TreatmentBillInput from small line and charge helpers, hands it
 * to the service functions, then reads Voucher, Ledger, Inventory and BillSundryTransaction back
 * with plain SQL. Refusals are compared by their exact message and by the rows that must not have
 * changed. Apart from the register test, each test ends by checking that the books still balance.
 * Within a test the steps share one database, so bill numbers and row counts depend on what was
 * saved before.
 */
#include "Books.h"
#include "Refusal.h"
#include "SettlementFixture.h"

#include "books/Posting.h"

using namespace vantrel;

namespace {

class TreatmentTest : public SettlementFixture {
protected:
    // Turns a refused save into its message, so that a table of cases can compare texts. The save
    // is wrapped in a lambda because it has to run inside refusal(), where the refusal is met.
    QString refusedWith(const TreatmentBillInput& b) {
        return refusal([&] { saveTreatmentBill(db(), b, user()); });
    }
};

// The lines and charges are the input. The bill is the expected total on the voucher, and the
// ledger lists the expected rows in their stored order.
struct TreatmentCase {
    const char* name;
    std::vector<BillLine> lines;
    std::vector<BillCharge> charges;
    double bill;
    QStringList ledger;  // "<account> DC amount | OT5" with P the patient, I the IPD income, L the lab income
};

TEST_F(TreatmentTest, PostsThePatientsDebitFromTheSameNetsThatAreCredited) {
    // Lines of one income account are credited as one sum: 2 x 200 = 400 and 200 less 10% = 180
    // make 580, and the lab line's 350 brings the patient's debit to 930. A "-" charge is debited
    // to its own account and lowers the bill, 1000 - 50 = 950; a "+" charge is credited and raises
    // it, 1000 + 100 = 1100. The sign of the amount does not swap the sides: -5 on a "+" charge
    // stays a credit of -5.
    const TreatmentCase cases[] = {
        {"two lines of one income account and one of another",
         {line("Dressing", 2, 200), line("Dressing", 1, 200, 10), line("Lab Test", 1, 350)},
         {},
         930,
         {"P D 930 | Dressing", "I C 580 | 007 - Asha Devi", "L C 350 | 007 - Asha Devi"}},
        {"a deduction", {line("Dressing", 5, 200)}, {charge("Concession", "-", 50)}, 950,
         {"P D 950 | Dressing", "I C 1000 | 007 - Asha Devi", "42 D 50 | 007 - Asha Devi"}},
        {"a charge", {line("Dressing", 5, 200)}, {charge("Room Rent", "+", 100)}, 1100,
         {"P D 1100 | Dressing", "I C 1000 | 007 - Asha Devi", "990 C 100 | 007 - Asha Devi"}},
        {"lines of no amount", {line("Dressing", 1, 0)}, {}, 0, {"P D 0 | Dressing", "I C 0 | 007 - Asha Devi"}},
        {"a negative charge", {line("Dressing", 1, 200)}, {charge("Room Rent", "+", -5)}, 195,
         {"P D 195 | Dressing", "I C 200 | 007 - Asha Devi", "990 C -5 | 007 - Asha Devi"}},
        // Lines go as typed: no quantity, or a discount above the basic amount.
        {"a line of no quantity", {line("Dressing", 0, 200)}, {}, 0, {"P D 0 | Dressing", "I C 0 | 007 - Asha Devi"}},
        {"a discount above the basic", {line("Dressing", 1, 100, 120)}, {}, -20,
         {"P D -20 | Dressing", "I C -20 | 007 - Asha Devi"}},
        {"a basic typed over qty x rate",
         {[this] {
             // 2 x 200 would give 400, but basic and net are set to 300. The expected 300 shows
             // that saving takes the amounts as given and does not work them out again from
             // quantity and rate.
             BillLine l = line("Dressing", 2, 200);
             l.basic = 300;
             l.net = 300;
             return l;
         }()},
         {},
         300,
         {"P D 300 | Dressing", "I C 300 | 007 - Asha Devi"}},
    };
    // The cases are saved one after another into the same database, so they get the numbers 1 to 8
    // in table order.
    qint64 expectedNo = 1;
    for (const TreatmentCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SavedTreatment s = saveTreatmentBill(db(), bill(c.lines, c.charges), user());
        EXPECT_EQ(s.vchNo, expectedNo++);
        QStringList expected = c.ledger;
        // The account ids are known only once the fixture has run, so the letters are swapped for
        // them here. The caret keeps each swap to the account at the start of a row and leaves the
        // narration alone.
        expected.replaceInStrings(QRegularExpression(QStringLiteral("^P ")), QString::number(ids.accountId) + QLatin1Char(' '));
        expected.replaceInStrings(QRegularExpression(QStringLiteral("^I ")), QString::number(income) + QLatin1Char(' '));
        expected.replaceInStrings(QRegularExpression(QStringLiteral("^L ")), QString::number(lab) + QLatin1Char(' '));
        EXPECT_EQ(ledger(s.voucherId), expected);
        EXPECT_EQ(text(QStringLiteral("SELECT DISTINCT ShortNarration FROM Ledger WHERE VoucherID = ?"), {s.voucherId}),
                  QStringLiteral("Vch : %1").arg(s.vchNo));
        Recordset v = db().query(QStringLiteral("SELECT * FROM Voucher WHERE VoucherID = ?"), {s.voucherId});
        ASSERT_TRUE(v.next());
        EXPECT_EQ(v.text(QStringLiteral("TransactionType")), QStringLiteral("Treatment"));
        EXPECT_EQ(v.integer(QStringLiteral("AccountID")), ids.accountId);
        // Total and subtotal both hold the sum after charges: for the bill with Room Rent both are
        // 1100, not 1000 and 1100.
        EXPECT_EQ(v.number(QStringLiteral("TotalAmount")), c.bill);
        EXPECT_EQ(v.number(QStringLiteral("Subtotal")), c.bill);
        // There is one Inventory row per typed line, under the patient's account, even where the
        // ledger merges two lines into one income row or the line has no amount.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Inventory WHERE VoucherID = ? AND AccountID = ?"), {s.voucherId, ids.accountId}),
                  static_cast<qint64>(c.lines.size()));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BillSundryTransaction WHERE VoucherID = ?"), {s.voucherId}),
                  static_cast<qint64>(c.charges.size()));
    }
    expectBooksBalanced(db());
}

TEST_F(TreatmentTest, RefusesWhatCannotBePostedAndWritesNothing) {
    TreatmentBillInput unknown = bill({line("Dressing", 1, 200)});
    // With the id at zero only the typed name is left to find the patient by, and the refusal
    // repeats that name.
    unknown.patientName = QStringLiteral("9 - Nobody");  // typed: no pick
    unknown.patientId = 0;
    TreatmentBillInput noAccount = bill({line("Observation", 1, 100)});
    TreatmentBillInput outsideYear = bill({line("Dressing", 1, 200)});
    outsideYear.date = QDate(2030, 1, 1);
    const std::pair<TreatmentBillInput, QString> cases[] = {
        {bill({}), QStringLiteral("No Item to Save")},
        {unknown, QStringLiteral("Patient Name not found : 9 - Nobody")},
        {noAccount, QStringLiteral("Treatment Observation has no income account (line 1)")},
        {outsideYear, QStringLiteral("Date 01-01-2030 is outside the financial year")},  // the posting service's own
    };
    // The voucher count is taken first and compared afterwards, while the two detail tables are
    // expected to hold no rows at all. A refusal that had already written its lines or charges
    // would show up there.
    const qint64 vouchers = rowsOf(QStringLiteral("Voucher"));
    for (const auto& [b, message] : cases) {
        SCOPED_TRACE(message.toStdString());
        EXPECT_EQ(refusedWith(b), message);
    }
    EXPECT_EQ(rowsOf(QStringLiteral("Voucher")), vouchers);
    EXPECT_EQ(rowsOf(QStringLiteral("Inventory")), 0);
    EXPECT_EQ(rowsOf(QStringLiteral("BillSundryTransaction")), 0);
    expectBooksBalanced(db());
}

// A bill is known by one number: a typed number is the voucher's number, its narration's and its
// print's; a text that is no number the bill could be known by is refused, nothing written.
TEST_F(TreatmentTest, ATypedBillNumberIsTheBillsOneNumberOrRefused) {
    // Leading digits count, so "12A" gives 12 and "007" gives 7, and blanks around the text are
    // dropped. A sign, a fraction, an exponent, a blank between digits or a hex prefix is refused,
    // and so is a run of digits too long for a 64-bit number. Zero is refused as well, so it can
    // stand for "no number" in this table. "12" and "12A" are both saved as bill 12: a number
    // already in use does not stop the save.
    const struct {
        const char* typed;
        qint64 number;  // 0: refused
    } cases[] = {
        {"12", 12},  {"007", 7}, {"12A", 12}, {" 15 ", 15},  {"abc", 0}, {"-3", 0}, {"0", 0}, {"99999999999999999999", 0},
        {"1.5", 0},  {"1e3", 0}, {"1 2", 0},  {"+5", 0},     {"&H1F", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const qint64 vouchers = rowsOf(QStringLiteral("Voucher"));
        // The parser gets the text with its blanks, while the bill below carries it trimmed; both
        // ways must lead to the same number.
        EXPECT_EQ(treatmentBillNumber(QLatin1String(c.typed)).value_or(0), c.number);
        TreatmentBillInput b = bill({line("Dressing", 1, 200)});
        b.vchNo = 99;  // whatever the screen read from the box: the typed text decides
        b.billNo = QString::fromLatin1(c.typed).trimmed();
        if (c.number == 0) {
            EXPECT_EQ(refusedWith(b), QStringLiteral("Enter Valid Bill No."));
            EXPECT_EQ(rowsOf(QStringLiteral("Voucher")), vouchers);
            continue;
        }
        const SavedTreatment s = saveTreatmentBill(db(), b, user());
        EXPECT_EQ(s.vchNo, c.number);
        // The voucher keeps the number and the typed text side by side: "007" is read back as "7
        // 007".
        EXPECT_EQ(text(QStringLiteral("SELECT VchNo || ' ' || PurchaseBillNo FROM Voucher WHERE VoucherID = ?"), {s.voucherId}),
                  QStringLiteral("%1 %2").arg(c.number).arg(b.billNo));
        EXPECT_EQ(text(QStringLiteral("SELECT DISTINCT ShortNarration FROM Ledger WHERE VoucherID = ?"), {s.voucherId}),
                  QStringLiteral("Vch : %1").arg(c.number));
    }
    // A saved bill whose box was emptied has no number to keep.
    TreatmentBillInput emptied = *loadTreatmentBill(db(), *firstTreatmentBill(db()));
    // Text and number are both cleared. The rewrite must refuse this and not fall back on the
    // number stored with the bill.
    emptied.billNo.clear();
    emptied.vchNo = 0;
    EXPECT_EQ(refusal([&] { rewriteTreatmentBill(db(), HeldRow::asItStands(*firstTreatmentBill(db())), emptied, user()); }), QStringLiteral("Enter Valid Bill No."));
    expectBooksBalanced(db());
}

// One bill is followed through its life: saved, loaded, refused a change, changed, and deleted.
// Each step relies on the rows left by the one before.
TEST_F(TreatmentTest, RewriteKeepsTheIdAndReplacesEveryRowDeleteLeavesNone) {
    const SavedTreatment s =
        saveTreatmentBill(db(), bill({line("Dressing", 1, 200), line("Lab Test", 1, 350)}, {charge("Room Rent", "+", 100)}), user());
    auto loaded = loadTreatmentBill(db(), s.voucherId);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->patientName, patient);
    ASSERT_EQ(loaded->lines.size(), 2u);
    EXPECT_EQ(loaded->lines[1].accountId, lab);
    ASSERT_EQ(loaded->charges.size(), 1u);

    // A refused change leaves the stored bill as it was.
    TreatmentBillInput refused = *loaded;
    // Observation has no income account, which makes the whole rewrite fail. The line is added to
    // a copy so that the loaded bill stays usable for the accepted rewrite below.
    refused.lines.push_back(line("Observation", 1, 100));
    EXPECT_THROW(rewriteTreatmentBill(db(), HeldRow::asItStands(s.voucherId), refused, user()), PostingRefused);
    // The four rows of the first save are the patient's debit of 650, the dressing and lab credits
    // of 200 and 350, and the Room Rent credit of 100.
    EXPECT_EQ(ledger(s.voucherId).size(), 4);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Inventory WHERE VoucherID = ?"), {s.voucherId}), 2);

    loaded->lines.pop_back();  // the lab line removed on the screen
    loaded->charges.clear();
    rewriteTreatmentBill(db(), HeldRow::asItStands(s.voucherId), *loaded, user());
    EXPECT_EQ(ledger(s.voucherId), (QStringList{QStringLiteral("%1 D 200 | Dressing").arg(ids.accountId),
                                                 QStringLiteral("%1 C 200 | 007 - Asha Devi").arg(income)}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Inventory WHERE VoucherID = ?"), {s.voucherId}), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BillSundryTransaction WHERE VoucherID = ?"), {s.voucherId}), 0);
    // Here count() reads a value instead of counting rows: the bill number must survive the
    // rewrite.
    EXPECT_EQ(count(QStringLiteral("SELECT VchNo FROM Voucher WHERE VoucherID = ?"), {s.voucherId}), s.vchNo);
    // Only a treatment bill is rewritten or deleted as one.
    EXPECT_THROW(rewriteTreatmentBill(db(), HeldRow::asItStands(ids.voucherId), *loaded, user()), PostingRefused);
    EXPECT_THROW(deleteTreatmentBill(db(), HeldRow::asItStands(ids.voucherId), user()), PostingRefused);

    deleteTreatmentBill(db(), HeldRow::asItStands(s.voucherId), user());
    // A table name cannot be bound as a query parameter, so it is put into the text, while the
    // voucher id is still bound.
    for (const char* table : {"Voucher", "Ledger", "Inventory", "BillSundryTransaction"})
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE VoucherID = ?").arg(QLatin1String(table)), {s.voucherId}), 0) << table;
    expectBooksBalanced(db());
}

TEST_F(TreatmentTest, RegisterShowsTheBillHeaderOnItsFirstLineAndSearchesByPrefix) {
    // Ten bills of one line and an eleventh of two lines give 12 register rows, so index 10 is the
    // first line of bill 11 and index 11 its second. The second line has an empty number but
    // carries the same voucher id, which ties it to its bill.
    for (int i = 0; i < 10; ++i) saveTreatmentBill(db(), bill({line("Dressing", 1, 200)}), user());
    saveTreatmentBill(db(), bill({line("Lab Test", 1, 350), line("Dressing", 1, 250.5)}), user());
    const QDate from(2025, 6, 1), to(2025, 6, 30);
    const auto all = treatmentRegister(db(), from, to, {}, {}, {});
    ASSERT_EQ(all.size(), 12u);
    EXPECT_EQ(all[10].vchNo, QStringLiteral("11"));
    EXPECT_EQ(all[10].party, patient);
    EXPECT_EQ(all[10].date, QStringLiteral("06-06-2025"));
    EXPECT_EQ(all[11].vchNo, QString());
    EXPECT_EQ(all[11].voucherId, all[10].voucherId);
    EXPECT_EQ(all[11].amount.value(), 250.5);
    // "1" finds bills 1, 10 and 11 (two lines); the service and party searches match the start.
    EXPECT_EQ(treatmentRegister(db(), from, to, {}, {}, QStringLiteral("1")).size(), 4u);
    // The search ignores case and works on lines: of bill 11 only the lab line is returned, not
    // the dressing line beside it.
    EXPECT_EQ(treatmentRegister(db(), from, to, {}, QStringLiteral("lab"), {}).size(), 1u);
    // The party is stored with its number in front, so "Asha" is not at the start and finds
    // nothing, while "007 - a" finds all 12 rows. The apostrophe in the next search must be taken
    // as text and not end a string in the SQL.
    EXPECT_EQ(treatmentRegister(db(), from, to, QStringLiteral("Asha"), {}, {}).size(), 0u);
    EXPECT_EQ(treatmentRegister(db(), from, to, QStringLiteral("007 - a"), {}, {}).size(), 12u);
    EXPECT_EQ(treatmentRegister(db(), from, to, QStringLiteral("O'Neil"), {}, {}).size(), 0u);
    // The bills are dated 6 June, so a range that starts on the 7th is empty.
    EXPECT_EQ(treatmentRegister(db(), QDate(2025, 6, 7), to, {}, {}, {}).size(), 0u);
}

} // namespace
