/*
 * Saves bank entries (cheques, deposits, withdrawals, bank expenses, transfers and drafts) into a
 * fresh company database and reads back what landed in Voucher and Ledger. Most tests build an
 * input with the fixture's helper, pass it to saveBankEntry, and use the returned voucher id to
 * query the rows. Passing a HeldRow for that id turns a later save into a change of the same
 * entry. The last two tests take the saved entries further, through the day list and the staging
 * table in a register database to a printed PDF. GoogleTest builds the fixture anew for each test,
 * so no test sees another's entries.
 */
#include "AccountsFixture.h"
#include "Refusal.h"
#include "Books.h"

#include "accounts/BankEntry.h"
#include "accounts/VoucherEntry.h"
#include "printing/ReportEngine.h"

#include <QProcess>

using namespace vantrel;

namespace {

// Adds two banks and one cheque book to the fixed accounts, so that a rule about one bank can be
// tried against the other. The expected texts name accounts by id: 100 is State Bank, 101 is City
// Bank, and 1, 6 and 42 are the catalogue's Cash, Rent and Discount.
class BankEntryTest : public AccountsFixture {
protected:
    // The base SetUp has to run first, since it creates and opens the database that the inserts
    // below write to.
    void SetUp() override {
        AccountsFixture::SetUp();
        account(100, QStringLiteral("State Bank"), 12, 0, QStringLiteral("D"), 0);
        account(101, QStringLiteral("City Bank"), 12, 0, QStringLiteral("D"), 0);
        db().exec(QStringLiteral("INSERT INTO ChequeBook (ChequeBookID, BookName, AccountName, AccountID) VALUES (5, 'SB-1', 'State Bank', 100)"));
        // Leaves 1 to 3 become ChequeStatusID 11 to 13 with the numbers 000101 to 000103, so a
        // test that uses 000102 expects leaf id 12.
        for (int leaf = 1; leaf <= 3; ++leaf)
            db().exec(QStringLiteral("INSERT INTO ChequeStatus (ChequeStatusID, BookName, AccountName, ChequeNumber, AccountID, ChequeBookID)"
                                     " VALUES (?, 'SB-1', 'State Bank', ?, 100, 5)"),
                      {10 + leaf, QStringLiteral("00010%1").arg(leaf)});
    }
    // Fills a complete input that can be saved as it is, so a test changes just the field it is
    // about. The cheque number is set for every kind, even those that do not keep one, while
    // bookName stays empty, so no cheque book is named unless the test sets one.
    static BankEntryInput entry(const QString& caption, const QString& party, const QString& amount, const QString& expenses = {}) {
        BankEntryInput in;
        in.caption = caption;
        in.date = QDate(2025, 6, 1);
        in.bankName = QStringLiteral("State Bank");
        in.partyName = party;
        in.amount = amount;
        in.expenses = expenses;
        in.chequeNo = QStringLiteral("000101");
        in.narration = QStringLiteral("rent");
        return in;
    }
    // Flattens an entry's ledger lines into one comparable string, in the order they were
    // inserted. Each line reads account, side, Amount, signed Amount1 and OT5, as in "100 C 500
    // -500 Discount". The order by rowid matters: without it SQLite promises no order and the
    // comparison could fail by chance.
    QString ledgerRows(qint64 id) {
        QStringList out;
        Recordset rs = db().query(QStringLiteral("SELECT AccountID, DC, Amount, Amount1, OT5, TranType, PostType, OT1 FROM Ledger"
                                                 " WHERE VoucherID = ? ORDER BY rowid"),
                                  {id});
        while (rs.next())
            out << QStringLiteral("%1 %2 %3 %4 %5").arg(rs.text(QStringLiteral("AccountID")), rs.text(QStringLiteral("DC")),
                                                     rs.text(QStringLiteral("Amount")), rs.text(QStringLiteral("Amount1")),
                                                     rs.text(QStringLiteral("OT5")));
        return out.join(QStringLiteral("; "));
    }
};

// Runs every listed kind through the same save and compares its full set of ledger lines, so a
// swapped side, a missing line or a wrong opposite name shows up as a plain text difference.
TEST_F(BankEntryTest, EachKindPostsItsRows) {
    struct Case { const char* caption; const char* party; const char* expenses; const char* code; const char* rows; };
    // Expenses are added to what the bank pays and get a line of their own on account 7. For the
    // transfer of 500 with 20 expenses, the party is debited 500, the bank credited 520 and
    // account 7 debited 20, so Amount1 sums to 500 - 520 + 20 = 0. With expenses of "0" there is
    // no third line and the bank is credited 500.
    const Case cases[] = {
        {"Cheque Issued", "Discount", "", "Chq Issd", "100 C 500 -500 Discount; 42 D 500 500 State Bank"},
        {"Cheque / Draft / RTGS Received", "Discount", "", "Chq Recd", "100 D 500 500 Discount; 42 C 500 -500 State Bank"},
        {"Deposit Cash Into Bank", "Cash", "", "Deposit", "100 D 500 500 Cash; 1 C 500 -500 State Bank"},
        {"Withdraw Cash From Bank", "Cash", "", "Withdrawl", "100 C 500 -500 Cash; 1 D 500 500 State Bank"},
        {"Bank Expenses", "Discount", "", "Bank Exp.", "100 C 500 -500 Discount; 42 D 500 500 Discount"},
        {"Online Transfer", "Discount", "20", "Online Trf", "42 D 500 500 Discount; 100 C 520 -520 Discount; 7 D 20 20 Discount"},
        {"Online Transfer", "Discount", "0", "Online Trf", "42 D 500 500 Discount; 100 C 500 -500 Discount"},
        {"Draft Issued", "Discount", "25", "DD Issd", "42 D 500 500 Discount; 100 C 525 -525 Discount; 7 D 25 25 Discount"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        const qint64 id = saveBankEntry(db(), entry(QLatin1String(c.caption), QLatin1String(c.party), QStringLiteral("500"),
                                                    QLatin1String(c.expenses)),
                                        {QStringLiteral("admin"), QStringLiteral("1"), {}});
        EXPECT_EQ(ledgerRows(id), QLatin1String(c.rows));
        EXPECT_EQ(text(QStringLiteral("SELECT TransactionType FROM Voucher WHERE VoucherID = ?"), {id}), QLatin1String(c.code));
        // The cheque number only where the kind shows it.
        const QString chequeNo = bankKindByCode(QLatin1String(c.code))->chequeFrame ? QStringLiteral("000101") : QString();
        // Counts the lines that break any of the rules, so 0 means they all hold. IS NOT is used
        // because it treats null as a value: with <> a null TranType would give null and the bad
        // line would go uncounted. The input always carries 000101, so a kind without the cheque
        // frame must have dropped it.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Ledger WHERE VoucherID = ? AND (TranType IS NOT ? OR PostType IS NOT 'Post'"
                                       " OR IFNULL(OT1, '') IS NOT ? OR AccountsGroupID IS NULL)"),
                        {id, QLatin1String(c.code), chequeNo}),
                  0);
        // A null VchNo also converts to 0 here, so this accepts either an empty number or a stored
        // zero.
        EXPECT_EQ(count(QStringLiteral("SELECT VchNo FROM Voucher WHERE VoucherID = ?"), {id}), 0);
    }
    expectBooksBalanced(db());
}

// Follows one cheque through its whole life: saved with a leaf of the book, loaded back, saved
// again unchanged and deleted. The count of free leaves tracks it, going 3, 2, 2 and back to 3.
TEST_F(BankEntryTest, VoucherRowCarriesBankPartyAmountsAndTheIssuedLeaf) {
    BankEntryInput in = entry(QStringLiteral("Cheque Issued"), QStringLiteral("Discount"), QStringLiteral("500"));
    in.bookName = QStringLiteral("SB-1");
    in.chequeNo = QStringLiteral("000102");
    in.chequeDate = QStringLiteral("05-06-2025");
    EXPECT_EQ(freeChequeLeaves(db(), 5).size(), 3);
    const qint64 id = saveBankEntry(db(), in, {});
    Recordset v = db().query(QStringLiteral("SELECT * FROM Voucher WHERE VoucherID = ?"), {id});
    ASSERT_TRUE(v.next());
    EXPECT_EQ(v.integer(QStringLiteral("AccountID")), 100);
    EXPECT_EQ(v.integer(QStringLiteral("PartyID")), 42);
    // The input gives only the book's name and the cheque number; the save has to find book 5 and
    // leaf 12 from them.
    EXPECT_EQ(v.integer(QStringLiteral("ChequeBookID")), 5);
    EXPECT_EQ(v.integer(QStringLiteral("ChequeStatusID")), 12);
    // Typed as day-month-year, stored as year-month-day. The reload further down must turn it back
    // into the typed form.
    EXPECT_EQ(v.text(QStringLiteral("ChequeDate")), QStringLiteral("2025-06-05"));
    EXPECT_EQ(v.number(QStringLiteral("BasicAmount")), 500);
    EXPECT_EQ(v.number(QStringLiteral("TotalAmount")), 500);
    EXPECT_EQ(v.text(QStringLiteral("LongNarration")), QStringLiteral("rent"));
    EXPECT_EQ(text(QStringLiteral("SELECT OM6 FROM Ledger WHERE VoucherID = ? LIMIT 1"), {id}), QStringLiteral("Chq No. 000102,rent"));
    EXPECT_EQ(freeChequeLeaves(db(), 5),
              (QStringList{QStringLiteral("000101"), QStringLiteral("000103")}));
    // The date in the warning is the entry's, 01-06-2025, and not the cheque's own date of
    // 05-06-2025. The lines are parted by a bare carriage return, which the comparison needs
    // exactly.
    EXPECT_EQ(duplicateChequeWarning(db(), 100, QStringLiteral("000102")),
              QStringLiteral("Cheque No. 000102 has been already punched\rParty : Discount\rDate : 01-06-2025"));
    EXPECT_EQ(duplicateChequeWarning(db(), 101, QStringLiteral("000102")), QString());

    const auto loaded = loadBankEntry(db(), id);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->caption, QStringLiteral("Cheque Issued"));
    EXPECT_EQ(loaded->chequeDate, QStringLiteral("05-06-2025"));
    EXPECT_EQ(loaded->bookName, QStringLiteral("SB-1"));
    saveBankEntry(db(), *loaded, {}, HeldRow::asItStands(id));  // a resave unchanged keeps the leaf and the rows
    EXPECT_EQ(freeChequeLeaves(db(), 5).size(), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Ledger WHERE VoucherID = ?"), {id}), 2);
    // Deleting the entry must also give its leaf back to the book, otherwise 000102 could not be
    // offered again.
    deleteBankEntry(db(), HeldRow::asItStands(id));
    EXPECT_EQ(freeChequeLeaves(db(), 5).size(), 3);
    expectBooksBalanced(db());
}

// The save checks the cheque number itself, whatever the screen's keys checked: a number the bank
// issued is refused (with or without a book), another bank's is not; a reopened cheque keeps its own.
TEST_F(BankEntryTest, AChequeNumberTheBankIssuedIsRefusedByTheSave) {
    BankEntryInput first = entry(QStringLiteral("Cheque Issued"), QStringLiteral("Rent"), QStringLiteral("500"));
    first.chequeNo = QStringLiteral("778899");
    const qint64 id = saveBankEntry(db(), first, {});
    const qint64 vouchers = count(QStringLiteral("SELECT COUNT(*) FROM Voucher"));
    // Only the party differs from the first entry, which shows that the refusal rests on the bank
    // and the cheque number and not on the party.
    BankEntryInput again = first;
    again.partyName = QStringLiteral("Discount");
    EXPECT_TRUE(refusal([&] { saveBankEntry(db(), again, {}); }).startsWith(QStringLiteral("Cheque No. 778899 has been already punched")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), vouchers);
    BankEntryInput otherBank = first;
    otherBank.bankName = QStringLiteral("City Bank");
    EXPECT_EQ(refusal([&] { saveBankEntry(db(), otherBank, {}); }), QString());
    // The same input that would be refused as a new entry passes as a change of its own voucher,
    // because the check must leave out the row being changed.
    EXPECT_EQ(refusal([&] { saveBankEntry(db(), first, {}, HeldRow::asItStands(id)); }), QString());
    // A deposit names no cheque of its own.
    BankEntryInput received = entry(QStringLiteral("Cheque / Draft / RTGS Received"), QStringLiteral("Rent"), QStringLiteral("50"));
    received.chequeNo = QStringLiteral("778899");
    EXPECT_EQ(refusal([&] { saveBankEntry(db(), received, {}); }), QString());
    expectBooksBalanced(db());
}

// OM6 is built differently for each kind: a received cheque puts its number straight before the
// narration ("77rent"), a deposit ignores the number, and a withdrawal without one keeps a leading
// space. These spaces and joins are part of the expected text.
TEST_F(BankEntryTest, NarrationColumnFollowsTheKind) {
    struct Case { const char* caption; const char* party; const char* chq; const char* om6; };
    const Case cases[] = {
        {"Cheque Issued", "Discount", "", "rent"},
        {"Cheque / Draft / RTGS Received", "Discount", "77", "77rent"},
        {"Deposit Cash Into Bank", "Cash", "77", "rent"},
        {"Withdraw Cash From Bank", "Cash", "", " rent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        BankEntryInput in = entry(QLatin1String(c.caption), QLatin1String(c.party), QStringLiteral("10"));
        in.chequeNo = QLatin1String(c.chq);
        const qint64 id = saveBankEntry(db(), in, {});
        // Both ledger lines must carry the same narration, so the expected text is repeated on
        // each side of the bar.
        EXPECT_EQ(text(QStringLiteral("SELECT group_concat(OM6, '|') FROM Ledger WHERE VoucherID = ?"), {id}),
                  QStringLiteral("%1|%1").arg(QLatin1String(c.om6)));
    }
}

// Tries each bad input both as a change of a saved entry and as a new one, then compares the saved
// entry with a snapshot taken beforehand. A save that removed the old lines before checking its
// input would fail here.
TEST_F(BankEntryTest, BadInputIsRefusedAndAFailedModifyKeepsTheOldEntry) {
    const qint64 id = saveBankEntry(db(), entry(QStringLiteral("Cheque Issued"), QStringLiteral("Discount"), QStringLiteral("500")), {});
    const QString before = ledgerRows(id) + text(QStringLiteral("SELECT PartyName || BasicAmount FROM Voucher WHERE VoucherID = ?"), {id});
    // Two accounts that differ only in case. "Ram" fits both and equals neither, so it is refused,
    // while "RAM" is an exact match and finds 103.
    account(102, QStringLiteral("ram"), 27, 0, QStringLiteral("D"), 0);
    account(103, QStringLiteral("RAM"), 27, 0, QStringLiteral("D"), 0);
    struct Case { const char* amount; const char* party; const char* message; };
    const Case cases[] = {
        {"1,000", "Discount", "Enter Valid Amount"},  // its leading number would post 1
        {"1e13", "Discount", "Amount is too large (999999999999.99 at most)"},
        {"Rs 500", "Discount", "Enter Valid Amount"},  // its leading number would post 0
        {"abc", "Discount", "Enter Amount First"},     // no leading number: 0
        {"", "Discount", "Enter Amount First"},
        {"0", "Discount", "Enter Amount First"},
        {"10", "", "Fill Up Party Name"},
        {"10", "Nobody", "Account \"Nobody\" not found"},
        {"10", "Ram", "\"Ram\" matches 2 accounts; type the name as it is spelt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount + std::string("/") + c.party);
        const BankEntryInput in = entry(QStringLiteral("Cheque Issued"), QLatin1String(c.party), QLatin1String(c.amount));
        EXPECT_EQ(refusal([&] { saveBankEntry(db(), in, {}, HeldRow::asItStands(id)); }), QLatin1String(c.message));
        // This new entry repeats cheque 000101, which the first entry already issued, yet the
        // amount or party message is expected. The cheque number must therefore be checked after
        // those two.
        EXPECT_EQ(refusal([&] { saveBankEntry(db(), in, {}); }), QLatin1String(c.message));
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 1);
    EXPECT_EQ(ledgerRows(id) + text(QStringLiteral("SELECT PartyName || BasicAmount FROM Voucher WHERE VoucherID = ?"), {id}), before);
    // A negative amount is taken as typed; the exact-case name of two look-alikes is found.
    BankEntryInput negative = entry(QStringLiteral("Cheque Issued"), QStringLiteral("RAM"), QStringLiteral("-50"));
    negative.chequeNo = QStringLiteral("000201");  // a cheque of its own: the bank issued 000101 above
    const qint64 neg = saveBankEntry(db(), negative, {});
    // The sides stay those of the kind and the sign goes into the amounts. The bank's credit of
    // -50 has Amount1 +50 and the party's debit of -50 has Amount1 -50, so the two still cancel.
    EXPECT_EQ(ledgerRows(neg), QStringLiteral("100 C -50 50 RAM; 103 D -50 -50 State Bank"));
    // Amounts are read by their leading number.
    BankEntryInput lead = entry(QStringLiteral("Online Transfer"), QStringLiteral("Rent"), QStringLiteral("150abc"), QStringLiteral("2.5 Rs"));
    const qint64 led = saveBankEntry(db(), lead, {});
    // "150abc" is read as 150 and "2.5 Rs" as 2.5, giving a total of 152.5. SQLite writes a real
    // number with its decimal point when joining text, hence "150.0".
    EXPECT_EQ(text(QStringLiteral("SELECT BasicAmount || '/' || BillSundryAmount || '/' || TotalAmount FROM Voucher WHERE VoucherID = ?"), {led}),
              QStringLiteral("150.0/2.5/152.5"));
    expectBooksBalanced(db());
}

// The checks in their order: the amount, the party, the bank, then the expenses; an empty party or
// bank leaves the focus where it was.
TEST_F(BankEntryTest, ChecksComeInTheirOrderAndAnEmptyNameKeepsTheFocus) {
    struct Case { const char* amount; const char* expenses; const char* party; const char* bank; const char* message; const char* focus; };
    // Each row puts right one more field and leaves the later ones wrong, so the message shows
    // which check comes first. The bad expenses "1,5" are there from the first row but are
    // reported only once amount, party and bank are all good.
    const Case cases[] = {
        {"", "1,5", "", "", "Enter Amount First", "txtAmount"},
        {"10", "1,5", "", "", "Fill Up Party Name", ""},
        {"10", "1,5", "Rent", "", "Select Bank Name", ""},
        {"10", "1,5", "Rent", "State Bank", "Enter Valid Expenses", "txtDiscountAmount"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        BankEntryInput in = entry(QStringLiteral("Online Transfer"), QLatin1String(c.party), QLatin1String(c.amount), QLatin1String(c.expenses));
        in.bankName = QLatin1String(c.bank);
        // Caught by hand because the focus is checked along with the text. ADD_FAILURE marks the
        // case as failed if the save goes through without throwing.
        try {
            saveBankEntry(db(), in, {});
            ADD_FAILURE() << "saved";
        } catch (const Refused& r) {
            EXPECT_EQ(r.text(), QLatin1String(c.message));
            EXPECT_EQ(r.focus(), QLatin1String(c.focus));
        }
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 0);
}

// Who saved a bank entry is kept on its Voucher row; its ledger lines carry no user, where the lines
// of a general voucher do.
TEST_F(BankEntryTest, TheUserIsKeptOnTheBankEntrysVoucherRowOnly) {
    const LoginUser clerk{QStringLiteral("meena"), QStringLiteral("4"), {}};
    const qint64 bank = saveBankEntry(db(), entry(QStringLiteral("Draft Issued"), QStringLiteral("Rent"), QStringLiteral("500"), QStringLiteral("25")), clerk);
    VoucherEntry v{QStringLiteral("Payment"), 1, QDate(2025, 6, 1), {}, {}};
    v.lines = {{6, QStringLiteral("D"), QStringLiteral("Rent"), 80, {}}, {1, QStringLiteral("C"), QStringLiteral("Cash"), 80, {}}};
    const qint64 voucher = saveVoucherEntry(db(), v, clerk);
    // The table name is put in with arg because SQL cannot bind one as a parameter. IFNULL keeps
    // lines without a user visible as "-:-"; otherwise the joined value would be null and
    // group_concat would skip it. A draft with expenses has three lines, so three such marks are
    // expected.
    const QString users = QStringLiteral("SELECT group_concat(IFNULL(UserID, '-') || ':' || IFNULL(UserName, '-'), '|') FROM %1 WHERE VoucherID = ?");
    EXPECT_EQ(text(users.arg(QStringLiteral("Voucher")), {bank}), QStringLiteral("4:meena"));
    EXPECT_EQ(text(users.arg(QStringLiteral("Ledger")), {bank}), QStringLiteral("-:-|-:-|-:-"));
    EXPECT_EQ(text(users.arg(QStringLiteral("Ledger")), {voucher}), QStringLiteral("4:meena|4:meena"));
    expectBooksBalanced(db());
}

// The day list is narrowed by bank, kind and date, so the cheque saved on the same day stays out
// and two transfers remain. The ticked rows of that list are then staged for printing.
TEST_F(BankEntryTest, DayListAndPrintStaging) {
    saveBankEntry(db(), entry(QStringLiteral("Online Transfer"), QStringLiteral("Discount"), QStringLiteral("500"), QStringLiteral("20")), {});
    saveBankEntry(db(), entry(QStringLiteral("Online Transfer"), QStringLiteral("Rent"), QStringLiteral("1000")), {});
    saveBankEntry(db(), entry(QStringLiteral("Cheque Issued"), QStringLiteral("Rent"), QStringLiteral("9")), {});
    const auto rows = bankDayList(db(), 100, QStringLiteral("Online Trf"), QDate(2025, 6, 1));
    ASSERT_EQ(rows.size(), 2u);
    // The bank by its id: another bank's, or none, lists nothing.
    EXPECT_TRUE(bankDayList(db(), 101, QStringLiteral("Online Trf"), QDate(2025, 6, 1)).empty());
    EXPECT_TRUE(bankDayList(db(), 0, QStringLiteral("Online Trf"), QDate(2025, 6, 1)).empty());
    EXPECT_EQ(rows[0].partyName, QStringLiteral("Discount"));
    EXPECT_EQ(rows[0].total, 520);
    EXPECT_EQ(rows[1].expenses, 0);

    // The staged rows go to a register database, a file apart from the company's, so one is
    // created here under its own name and key.
    const QString regPath = home.file(QStringLiteral("Rirurizur12.mdb"));
    createDatabase(regPath, QStringLiteral("r"), DbKind::Register);
    Database reg = Database::open(regPath, QStringLiteral("r"));
    // The flags run parallel to the rows: the first is left out and the second staged. That is why
    // the single Printing row holds Rent and 1000, and why a second p.next() must fail.
    stageBankPrint(db(), reg, rows, {false, true});
    Recordset p = reg.query(QStringLiteral("SELECT * FROM Printing"));
    ASSERT_TRUE(p.next());
    EXPECT_EQ(p.integer(QStringLiteral("N1")), 2);
    EXPECT_EQ(p.text(QStringLiteral("T16")), QStringLiteral("Rent"));
    EXPECT_EQ(p.text(QStringLiteral("T17")), QStringLiteral("1000.00"));
    EXPECT_EQ(p.text(QStringLiteral("T21")), QStringLiteral("01-06-2025"));  // the entry's own date
    EXPECT_EQ(p.number(QStringLiteral("N5")), 1000);
    EXPECT_TRUE(p.text(QStringLiteral("M1")).contains(QStringLiteral("Thousand"), Qt::CaseInsensitive));
    EXPECT_FALSE(p.next());
}

// Takes a cheque from save to finished PDF and reads the text back out, covering the layouts and
// the staged columns together.
TEST_F(BankEntryTest, ChequeLayoutPrintsTheStagedChequeToPdf) {
    db().exec(QStringLiteral("UPDATE Company SET CompanyName = 'Sunrise Clinic'"));
    // The update changes nothing if the Company table is empty, so a row is inserted in that case;
    // the cheque layout needs the name for its "For ..." line.
    if (count(QStringLiteral("SELECT COUNT(*) FROM Company")) == 0)
        db().exec(QStringLiteral("INSERT INTO Company (CompanyName) VALUES ('Sunrise Clinic')"));
    BankEntryInput in = entry(QStringLiteral("Cheque Issued"), QStringLiteral("Rent"), QStringLiteral("1250.50"));
    in.chequeDate = QStringLiteral("05-06-2025");
    saveBankEntry(db(), in, {});
    const QString regPath = home.file(QStringLiteral("Rirurizur12.mdb"));
    createDatabase(regPath, QStringLiteral("r"), DbKind::Register);
    Database reg = Database::open(regPath, QStringLiteral("r"));
    stageBankPrint(db(), reg, bankDayList(db(), 100, QStringLiteral("Chq Issd"), QDate(2025, 6, 1)), {true});
    for (const char* file : {"Cheque.rpt", "Tran.rpt"}) {
        SCOPED_TRACE(file);
        Report r = Report::open(QStringLiteral(VANTREL_SOURCE_DIR "/resources/Reports/") + QLatin1String(file));
        r.readStagedRows(reg);
        const QString pdf = home.file(QStringLiteral("out.pdf"));
        r.exportPdf(pdf);
        QProcess p;
        // Needs the pdftotext program on the path; the final "-" sends the text to standard
        // output. If the program cannot be started or runs past 30 seconds, waitForFinished
        // returns false and the test stops here.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        ASSERT_TRUE(p.waitForFinished(30000));
        // This local hides the fixture's text() query helper for the rest of the loop body.
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_TRUE(text.contains(QStringLiteral("Rent"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("1250.50"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("05-06-2025"))) << text.toStdString();
        // The amount in words and the company line are looked for on the cheque layout alone.
        // Either wording of 1250 is accepted, by hundreds or by thousands.
        if (QLatin1String(file) == QLatin1String("Cheque.rpt")) {
            EXPECT_TRUE(text.contains(QStringLiteral("Twelve Hundred"), Qt::CaseInsensitive) ||
                        text.contains(QStringLiteral("Thousand"), Qt::CaseInsensitive)) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("For Sunrise Clinic"))) << text.toStdString();
        }
    }
}

} // namespace
