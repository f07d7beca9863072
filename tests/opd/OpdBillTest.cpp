/*
 * Saves, reopens, rewrites and deletes outpatient bills against a test database, then reads the
 * tables back with SQL to check what was stored. A test usually takes the fixture's standard bill,
 * changes a few fields and passes it to saveOpdBill, whose returned voucher id keys the later
 * queries. That standard bill has one Consultation line of 2 at 500 less 10 percent, so 1000
 * basic, 100 discount and 900 net, and most expected figures build on it. Tests that post bills
 * generally end with expectBooksBalanced. Refusals are checked by their exact wording or a phrase
 * from it.
 */
#include "OpdBillFixture.h"

#include "Books.h"
#include "Refusal.h"

#include "opd/OpdBill.h"

using namespace vantrel;

namespace {

// GoogleTest builds a new fixture object for each TEST_F, and the tests count on starting without
// bills: several expect their first bill to be voucher 1.
class OpdBillTest : public OpdBillFixture {};

// Checks how charges change the payment debit while the income credit stays at the 900 net of the
// lines. Each ledger entry reads account, side, amount, signed amount and narration, and the
// signed amounts of a bill add up to zero.
TEST_F(OpdBillTest, PostingTable) {
    // on2 is the expected net of the charges, plus less minus, and bill is 900 plus on2. For
    // "minus outweighs" that is 20 - 120 = -100, giving 800.
    struct Case { const char* what; std::vector<BillCharge> charges; double on2; double bill; const char* ledger; };
    // The cases share one database, so voucher numbers run on from case to case. Adding, removing
    // or reordering a case changes the Vch number in the ledger texts after it. A charge of zero
    // still gets its own ledger row.
    const Case cases[] = {
        {"no charges", {}, 0, 900, "1 D 900 900 Asha Devi [Vch : 1]; 3 C 900 -900 Cash [Vch : 1]"},
        {"plus and minus",
         {charge(QStringLiteral("Service Charge"), {}, 100), charge(QStringLiteral("Rebate"), {}, 50)}, 50, 950,
         "1 D 950 950 Asha Devi [Vch : 2]; 3 C 900 -900 Cash [Vch : 2]; 990 C 100 -100 Cash [Vch : 2]; 42 D 50 50 Cash [Vch : 2]"},
        {"minus outweighs", {charge(QStringLiteral("Rebate"), {}, 120), charge(QStringLiteral("Service Charge"), {}, 20)}, -100, 800,
         "1 D 800 800 Asha Devi [Vch : 3]; 3 C 900 -900 Cash [Vch : 3]; 42 D 120 120 Cash [Vch : 3]; 990 C 20 -20 Cash [Vch : 3]"},
        {"zero charge", {charge(QStringLiteral("Service Charge"), {}, 0)}, 0, 900,
         "1 D 900 900 Asha Devi [Vch : 4]; 3 C 900 -900 Cash [Vch : 4]; 990 C 0 0 Cash [Vch : 4]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpdBillInput in = bill();
        in.charges = c.charges;
        const SavedOpdBill s = saveOpdBill(db(), in, user(), QStringLiteral("0000"));
        EXPECT_EQ(ledger(s.voucherId), QLatin1String(c.ledger));
        EXPECT_EQ(text(QStringLiteral("SELECT PurchaseBillNo FROM Voucher WHERE VoucherID = ?"), {s.voucherId}), s.billNo);
        // The bill number is the voucher number padded to the width of the mask passed to the
        // save, so voucher 3 gives "0003".
        EXPECT_EQ(s.billNo, QStringLiteral("%1").arg(s.vchNo, 4, 10, QLatin1Char('0')));
        EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT ON2 FROM Voucher WHERE VoucherID = ?"), {s.voucherId}), c.on2);
        EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT TotalAmount FROM Voucher WHERE VoucherID = ?"), {s.voucherId}), c.bill);
        EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT Subtotal FROM Voucher WHERE VoucherID = ?"), {s.voucherId}), c.bill);
        // ItemsAmount is the basic amount before discount, 2 x 500, and the discount is kept
        // apart. Charges alter neither, so both figures are the same for every case.
        EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT ItemsAmount FROM Voucher WHERE VoucherID = ?"), {s.voucherId}), 1000);
        EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT MarginDiscountAmount FROM Voucher WHERE VoucherID = ?"), {s.voucherId}), 100);
        // One row is stored per charge, the zero charge included.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BillSundryTransaction WHERE VoucherID = ?"), {s.voucherId}),
                  qint64(c.charges.size()));
        // Doctor, series, payment account and transaction type are matched in one query, so they
        // must all sit on the same voucher row.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE VoucherID = ? AND DoctorID = ? AND SaleTypeID = ?"
                                       " AND AccountID = 1 AND TransactionType = 'OPD Billing'"),
                        {s.voucherId, rao, seriesId}),
                  1);
        EXPECT_EQ(text(QStringLiteral("SELECT ActionTaken FROM TimeLine WHERE VoucherID = ?"), {s.voucherId}), QStringLiteral("New"));
        expectBooksBalanced(db());
    }
}

// ON1 numbers the lines from 1 in the order they were added. The second Consultation stays a row
// of its own and is not merged into the first. Every row carries the payment account, 1, next to
// the income account credited, 3.
TEST_F(OpdBillTest, LinesAreStoredInOrderWithThePaymentAccount) {
    OpdBillInput in = bill();
    // 2 x 150.5 = 301, less 10 percent (30.1) leaves 270.9.
    in.lines.push_back(line(QStringLiteral("Dressing"), 2, 150.5, 10));
    in.lines.push_back(line(QStringLiteral("Consultation"), 1, 300));
    const SavedOpdBill s = saveOpdBill(db(), in, user());
    EXPECT_EQ(rows(QStringLiteral("Inventory"), s.voucherId,
                   QStringLiteral("VoucherID, ON1, MasterPlanName, Qty, BasicAmount, DiscountAmt, Subtotal, AccountID, AccountName,"
                                  " TransactionAccountID")),
              QStringLiteral("1|1|Consultation|2|1000|100|900|1|Cash|3\n"
                             "1|2|Dressing|2|301|30.1|270.9|1|Cash|3\n"
                             "1|3|Consultation|1|300|0|300|1|Cash|3"));
    // The three lines share one income credit: 900 + 270.9 + 300 = 1470.9.
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT Amount FROM Ledger WHERE VoucherID = ? AND DC = 'C'"), {s.voucherId}), 1470.9);
    expectBooksBalanced(db());
}

TEST_F(OpdBillTest, TypedOverAmountPostsWhatItStoresAndReopenSaveWritesTheSameRows) {
    OpdBillInput in = bill();
    // Typing a net of 850 over the 1000 basic turns the difference into the discount, 150. The
    // ledger must credit the same 850 that the line stores, and the charge of 100 brings the debit
    // to 950.
    in.lines[0] = withTypedNet(in.lines[0], 850);
    in.charges = {charge(QStringLiteral("Service Charge"), {}, 100)};
    in.additional = {QStringLiteral("Ref: Dr. K"), QStringLiteral("Bed 4")};
    const SavedOpdBill s = saveOpdBill(db(), in, user());
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT Subtotal FROM Inventory WHERE VoucherID = ?"), {s.voucherId}), 850);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT DiscountAmt FROM Inventory WHERE VoucherID = ?"), {s.voucherId}), 150);
    EXPECT_EQ(ledger(s.voucherId), QStringLiteral("1 D 950 950 Asha Devi [Vch : 1]; 3 C 850 -850 Cash [Vch : 1]; 990 C 100 -100 Cash [Vch : 1]"));

    // Taken before the rewrite, so that reopening and saving without a change can be shown to give
    // the same voucher, line, charge and ledger rows. TimeLine is left out because the rewrite
    // adds a Modify row there.
    const QString before = rows(QStringLiteral("Voucher"), s.voucherId) + rows(QStringLiteral("Inventory"), s.voucherId) +
                           rows(QStringLiteral("BillSundryTransaction"), s.voucherId) + rows(QStringLiteral("Ledger"), s.voucherId);
    const auto loaded = loadOpdBill(db(), s.voucherId);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->billNo, s.billNo);
    EXPECT_EQ(loaded->additional.value(1), QStringLiteral("Bed 4"));
    rewriteOpdBill(db(), HeldRow::asItStands(s.voucherId), *loaded, user());
    const QString after = rows(QStringLiteral("Voucher"), s.voucherId) + rows(QStringLiteral("Inventory"), s.voucherId) +
                          rows(QStringLiteral("BillSundryTransaction"), s.voucherId) + rows(QStringLiteral("Ledger"), s.voucherId);
    EXPECT_EQ(after, before);
    EXPECT_EQ(rows(QStringLiteral("TimeLine"), s.voucherId, QStringLiteral("VoucherID, ActionTaken")), QStringLiteral("1|New\n1|Modify"));
    expectBooksBalanced(db());
}

TEST_F(OpdBillTest, BadInputIsRefusedWithNothingWritten) {
    // A good bill goes in first, so that the rewrites below have voucher 1 to work on and the
    // count of what is written has a starting point.
    saveOpdBill(db(), bill(), user());
    const qint64 before = written();
    // Returns a fresh standard bill with one change made to it, so that no case inherits another's
    // fault.
    auto with = [](const std::function<void(OpdBillInput&)>& change) {
        OpdBillInput in = bill();
        change(in);
        return in;
    };
    struct Case { const char* what; OpdBillInput in; const char* message; };
    // The bill without lines still has a charge, which shows that a charge alone does not make a
    // bill. A patient name of spaces counts as blank. The unknown charge is refused even though
    // its sign is given, and the message names it.
    const Case cases[] = {
        {"no line", with([](OpdBillInput& b) { b.lines.clear(); b.charges = {charge(QStringLiteral("Rebate"), {}, 5)}; }), "No Item to Save"},
        {"blank patient", with([](OpdBillInput& b) { b.patientName = QStringLiteral("   "); }), "Enter Patient Name"},
        {"unknown payment mode", with([](OpdBillInput& b) { b.paymentMode = QStringLiteral("Paytm"); }), "Select Payment Mode"},
        {"unknown series", with([](OpdBillInput& b) { b.series = RowPick{0, QStringLiteral("Night")}; }), "Select Series Name"},
        {"unknown doctor", with([](OpdBillInput& b) { b.doctorName = QStringLiteral("Dr. Who"); }), "Select Doctor Name"},
        {"unknown charge", with([](OpdBillInput& b) { b.charges = {charge(QStringLiteral("Tip"), QStringLiteral("+"), 5)}; }),
         "Select BillSundry : Tip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Saving and rewriting must refuse the same input with the same words, and the written
        // count must not move after either.
        EXPECT_EQ(refusal<PostingRefused>([&] { saveOpdBill(db(), c.in, user()); }), QLatin1String(c.message));
        EXPECT_EQ(refusal<PostingRefused>([&] { rewriteOpdBill(db(), HeldRow::asItStands(1), c.in, user()); }), QLatin1String(c.message));
        EXPECT_EQ(written(), before);
    }
    // Half a unit is a correct bill.
    const SavedOpdBill half = saveOpdBill(db(), with([](OpdBillInput& b) { b.lines[0] = line(QStringLiteral("Consultation"), 0.5, 500); }), user());
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT TotalAmount FROM Voucher WHERE VoucherID = ?"), {half.voucherId}), 250);
    expectBooksBalanced(db());
}

// Lines and charges are taken as listed: nothing but the bill's own postings is checked, and the
// books balance whatever was typed.
TEST_F(OpdBillTest, LinesAndChargesAreTakenAsListed) {
    auto with = [](const std::function<void(OpdBillInput&)>& change) {
        OpdBillInput in = bill();
        change(in);
        return in;
    };
    // line2 is the expected second stored line, left empty where the bill has only one. service
    // tells whether every line should carry a service id.
    struct Case { const char* what; OpdBillInput in; const char* line2; bool service; const char* ledger; };
    // A discount of 120 percent on 100 gives a line of -20, so the bill falls to 880. A negative
    // plus charge stays on the credit side as -10 with a signed amount of +10, and 890 - 900 + 10
    // is still zero.
    const Case cases[] = {
        {"an empty name of quantity 0", with([](OpdBillInput& b) { b.lines.push_back(line(QString(), 0, 0)); }), "2||0|0|0", false,
         "1 D 900 900 Asha Devi [Vch : 1]; 3 C 900 -900 Cash [Vch : 1]"},
        {"a name that is no service", with([](OpdBillInput& b) { b.lines.push_back(line(QStringLiteral("MRI"), 1, 100)); }), "2|MRI|1|100|100",
         false, "1 D 1000 1000 Asha Devi [Vch : 2]; 3 C 1000 -1000 Cash [Vch : 2]"},
        {"a discount above the basic amount", with([](OpdBillInput& b) { b.lines.push_back(line(QStringLiteral("Dressing"), 1, 100, 120)); }),
         "2|Dressing|1|100|-20", true, "1 D 880 880 Asha Devi [Vch : 3]; 3 C 880 -880 Cash [Vch : 3]"},
        {"a negative charge", with([](OpdBillInput& b) { b.charges = {charge(QStringLiteral("Service Charge"), {}, -10)}; }), "", true,
         "1 D 890 890 Asha Devi [Vch : 4]; 3 C 900 -900 Cash [Vch : 4]; 990 C -10 10 Cash [Vch : 4]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SavedOpdBill s = saveOpdBill(db(), c.in, user());
        EXPECT_EQ(ledger(s.voucherId), QLatin1String(c.ledger));
        const QString lines = rows(QStringLiteral("Inventory"), s.voucherId, QStringLiteral("ON1, MasterPlanName, Qty, BasicAmount, Subtotal"));
        // Without a service on the second line, only the opening Consultation may hold an id,
        // hence the 1.
        EXPECT_EQ(lines.section(QLatin1Char('\n'), 1, 1), QLatin1String(c.line2));
        // A name that is no service carries none, never an earlier line's.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Inventory WHERE VoucherID = ? AND MasterPlanID > 0"), {s.voucherId}),
                  c.service ? qint64(c.in.lines.size()) : 1);
        expectBooksBalanced(db());
    }
}

TEST_F(OpdBillTest, FiveHundredLinesMakeOneCorrectBill) {
    OpdBillInput in = bill();
    in.lines.clear();
    // Even lines are Consultations at 500 and odd ones Dressings at 150.5, each less 10 percent,
    // which gives 450 and 135.45.
    for (int i = 0; i < 500; ++i) in.lines.push_back(line(i % 2 ? QStringLiteral("Dressing") : QStringLiteral("Consultation"), 1, i % 2 ? 150.5 : 500, 10));
    const SavedOpdBill s = saveOpdBill(db(), in, user());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Inventory WHERE VoucherID = ?"), {s.voucherId}), 500);
    // With 500 rows stored, a highest ON1 of 500 shows that the numbering keeps pace with the
    // lines.
    EXPECT_EQ(count(QStringLiteral("SELECT MAX(ON1) FROM Inventory WHERE VoucherID = ?"), {s.voucherId}), 500);
    // 250 x 450 + 250 x 135.45
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT TotalAmount FROM Voucher WHERE VoucherID = ?"), {s.voucherId}), 146362.5);
    expectBooksBalanced(db());
}

TEST_F(OpdBillTest, DeleteLeavesNoRowsButItsLogLine) {
    OpdBillInput in = bill();
    in.charges = {charge(QStringLiteral("Rebate"), {}, 50)};
    const SavedOpdBill s = saveOpdBill(db(), in, user());
    // A second bill shows that the delete is limited to its own voucher: its line must still be
    // there afterwards.
    const SavedOpdBill other = saveOpdBill(db(), bill(), user());
    deleteOpdBill(db(), HeldRow::asItStands(s.voucherId), user());
    // A table name cannot be bound as a query parameter, so it is put into the text; the voucher
    // id is bound. The table is printed on failure to tell the rounds apart.
    for (const char* table : {"Voucher", "Ledger", "Inventory", "BillSundryTransaction"})
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE VoucherID = ?").arg(QLatin1String(table)), {s.voucherId}), 0) << table;
    // Both log rows outlive the voucher and keep its number, patient and total, 900 - 50 = 850, in
    // the Delete row as well as in the New one.
    EXPECT_EQ(rows(QStringLiteral("TimeLine"), s.voucherId, QStringLiteral("VoucherID, ActionTaken, VchNo, Description, TotalAmount")),
              QStringLiteral("1|New|1|Asha Devi,|850\n1|Delete|1|Asha Devi,|850"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Inventory WHERE VoucherID = ?"), {other.voucherId}), 1);
    expectBooksBalanced(db());
}

// Covers the next number, its formatting, the check for a number in use, and stepping between
// bills, with no bill stored at first and then with two.
TEST_F(OpdBillTest, NumberingAndPaging) {
    EXPECT_EQ(nextOpdBillVchNo(db()), 1);
    EXPECT_EQ(formatOpdBillNo(7, QStringLiteral("0000")), QStringLiteral("0007"));
    EXPECT_EQ(formatOpdBillNo(42, QString()), QStringLiteral("42"));
    EXPECT_FALSE(firstOpdBill(db()).has_value());
    const SavedOpdBill a = saveOpdBill(db(), bill(), user(), QStringLiteral("0000"));
    const SavedOpdBill b = saveOpdBill(db(), bill(), user(), QStringLiteral("0000"));
    EXPECT_EQ(b.billNo, QStringLiteral("0002"));
    EXPECT_EQ(nextOpdBillVchNo(db()), 3);
    // Bill numbers are compared as formatted text, so "2" is free while "0002" is taken. Passing a
    // voucher id leaves that bill out, so a bill does not clash with its own number.
    EXPECT_TRUE(opdBillNoTaken(db(), QStringLiteral("0002")));
    EXPECT_FALSE(opdBillNoTaken(db(), QStringLiteral("2")));
    EXPECT_FALSE(opdBillNoTaken(db(), QStringLiteral("0002"), b.voucherId));
    EXPECT_EQ(firstOpdBill(db()), a.voucherId);
    EXPECT_EQ(lastOpdBill(db()), b.voucherId);
    // Stepping leaves out the given id and need not start from a stored bill: only 1 and 2 exist,
    // yet going back from 3 finds 2.
    EXPECT_EQ(nextOpdBill(db(), 1), b.voucherId);
    EXPECT_FALSE(nextOpdBill(db(), 2).has_value());
    EXPECT_EQ(previousOpdBill(db(), 3), b.voucherId);
    expectBooksBalanced(db());
}

TEST_F(OpdBillTest, RightsAreCheckedByTheActions) {
    // Saved by the ordinary user, so that the change and the delete below are aimed at a real bill
    // and are refused for want of rights.
    const SavedOpdBill s = saveOpdBill(db(), bill(), user());
    // The profile is tied to the user through the position name, "Desk". It denies adding,
    // changing and deleting while allowing view and print, and each action must answer with its
    // own message.
    db().exec(QStringLiteral("INSERT INTO UserProfile (PositionID, Position1, Entry, ADD1, Modify1, Delete1, View1, Print1)"
                             " VALUES (1, 'Desk', 'Sales', 'N', 'N', 'N', 'Y', 'Y')"));
    const LoginUser desk{QStringLiteral("desk"), QStringLiteral("2"), QStringLiteral("Desk")};
    EXPECT_EQ(refusal<PostingRefused>([&] { saveOpdBill(db(), bill(), desk); }), QStringLiteral("You have no right to add OPD bills"));
    EXPECT_EQ(refusal<PostingRefused>([&] { rewriteOpdBill(db(), HeldRow::asItStands(s.voucherId), bill(), desk); }), QStringLiteral("You have no right to change OPD bills"));
    EXPECT_EQ(refusal<PostingRefused>([&] { deleteOpdBill(db(), HeldRow::asItStands(s.voucherId), desk); }), QStringLiteral("You have no right to delete OPD bills"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 1);
    expectBooksBalanced(db());
}

TEST_F(OpdBillTest, PaymentModesAreCashAndBankAccounts) {
    account(100, QStringLiteral("State Bank"), 12, 0, QStringLiteral("D"), 0);
    QStringList modes;
    for (const AccountRef& a : opdPaymentModes(db())) modes << a.name;
    // The whole list is compared in order, so the doctor and income accounts that share the
    // Account table must stay out of it.
    EXPECT_EQ(modes, (QStringList{QStringLiteral("Cash"), QStringLiteral("State Bank")}));
}

// A series renamed onto another's name in an older file: the bill takes the one spelt as typed and
// credits its account, never the one stored last.
TEST_F(OpdBillTest, OfTwoSeriesOfOneNameTheBillTakesTheOneSpeltAsTyped) {
    // The income account has to exist before the series that picks it by name.
    const qint64 labIncome = incomeAccount(QStringLiteral("Lab Income"));
    const qint64 later = saveSeries(db(), HeldRow(), SeriesEntry{QStringLiteral("Late"), RowPick{0, QStringLiteral("Lab Income")}, QStringLiteral("0"), true, true});
    // The name is changed directly in the table, not through saveSeries, to set up two series
    // whose names differ only in spelling.
    db().exec(QStringLiteral("UPDATE SaleType SET SaleTypeName = 'GENERAL' WHERE SaleTypeID = ?"), {later});
    const SavedOpdBill s = saveOpdBill(db(), bill(), user());
    EXPECT_NE(number(QStringLiteral("SELECT SaleTypeID FROM Voucher WHERE VoucherID = ?"), {s.voucherId}), later);
    EXPECT_NE(number(QStringLiteral("SELECT AccountID FROM Ledger WHERE VoucherID = ? AND DC = 'C'"), {s.voucherId}), labIncome);
    expectBooksBalanced(db());
}

// Another desk renames the bill's doctor and its payment mode and makes a new doctor and a new
// account of their old names: the bill, reopened and saved as it shows, stays with its own; the
// namesakes picked from the lists, whose names the boxes then show alike, it takes them.
TEST_F(OpdBillTest, AReopenedBillKeepsItsDoctorThroughARenameAndANamesake) {
    const SavedOpdBill s = saveOpdBill(db(), bill(), user());
    db().exec(QStringLiteral("UPDATE Account SET AccountName = 'Dr. Rao Kulkarni' WHERE AccountID = ?"), {rao});
    const qint64 namesake = saveDoctor(db(), HeldRow(), DoctorEntry{QStringLiteral("Dr. Rao"), {}, {}, {}, {}, {}, {}, {}});
    db().exec(QStringLiteral("UPDATE Account SET AccountName = 'Cash (Old)' WHERE AccountID = 1"));
    const qint64 newCash = db().nextNumber(QStringLiteral("Account"), QStringLiteral("AccountID"));
    account(newCash, QStringLiteral("Cash"), 11, 0, QStringLiteral("D"), 0);
    // The loaded bill still shows the old names although both accounts were renamed, so by name
    // alone it would now match the namesakes. Its held ids must decide.
    OpdBillInput again = *loadOpdBill(db(), s.voucherId);
    ASSERT_EQ(again.doctorName, QStringLiteral("Dr. Rao"));
    ASSERT_EQ(again.paymentMode, QStringLiteral("Cash"));
    rewriteOpdBill(db(), again.held, again, user());
    EXPECT_EQ(number(QStringLiteral("SELECT DoctorID FROM Voucher WHERE VoucherID = ?"), {s.voucherId}), rao);
    EXPECT_EQ(number(QStringLiteral("SELECT AccountID FROM Voucher WHERE VoucherID = ?"), {s.voucherId}), 1);
    // Loaded again after the rewrite, so that the held row matches what is now stored. Only the
    // ids change here; the names stay as they were, which shows that the id picks the account.
    again = *loadOpdBill(db(), s.voucherId);
    again.doctor.id = namesake;
    again.payment.id = newCash;
    rewriteOpdBill(db(), again.held, again, user());
    EXPECT_EQ(number(QStringLiteral("SELECT DoctorID FROM Voucher WHERE VoucherID = ?"), {s.voucherId}), namesake);
    EXPECT_EQ(number(QStringLiteral("SELECT AccountID FROM Voucher WHERE VoucherID = ?"), {s.voucherId}), newCash);
    // The payment debit moves to the new cash account along with the voucher's own AccountID.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Ledger WHERE VoucherID = ? AND AccountID = ?"), {s.voucherId, newCash}), 1);
    expectBooksBalanced(db());
}

// Reopened and saved unchanged, a bill keeps the service heads its lines hold though renamed since,
// even with a new head of the old name; one deleted since is refused in words.
TEST_F(OpdBillTest, AReopenedBillKeepsItsServiceHeadsRenamedSince) {
    OpdBillInput in = bill();
    in.lines.push_back(line(QStringLiteral("Dressing"), 1, 150.5));
    const SavedOpdBill s = saveOpdBill(db(), in, user());
    // Reads the service ids of the lines as stored now, for comparison before and after each save.
    const auto heads = [&] {
        return rows(QStringLiteral("Inventory"), s.voucherId, QStringLiteral("MasterPlanID"));
    };
    const QString before = heads();
    // Loads afresh on each call and saves without a change, handing back the refusal text if there
    // is one.
    const auto saveAsLoaded = [&] {
        const OpdBillInput b = *loadOpdBill(db(), s.voucherId);
        return refusal([&] { rewriteOpdBill(db(), b.held, b, user()); });
    };
    // Renames every head, then gives a new one the old name Consultation. A lookup by name would
    // move the first line to the new head and find nothing for Dressing.
    db().exec(QStringLiteral("UPDATE ServiceHead SET ServiceHeadName = ServiceHeadName || ' (Old)'"));
    saveServiceHead(db(), HeldRow(), QStringLiteral("Consultation"), RowPick{0, QStringLiteral("OPD Fees")}, QStringLiteral("500"));
    EXPECT_EQ(saveAsLoaded(), QString());
    EXPECT_EQ(heads(), before);
    // The second line now holds the id of a head that is gone. The save must be refused and the
    // stored lines must keep their ids.
    db().exec(QStringLiteral("DELETE FROM ServiceHead WHERE ServiceHeadName = 'Dressing (Old)'"));
    EXPECT_TRUE(saveAsLoaded().contains(QStringLiteral("deleted or renamed at another desk")));
    EXPECT_EQ(heads(), before);
}

} // namespace
