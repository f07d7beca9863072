// The bank and quick entries store, list and print what their screens show: expenses and cheque
// details only where the kind or the payment mode shows them, a cheque date refused when it is no
// date and shown as it is typed wherever it appears, the cheque printed with its own date, and a
// cheque leaf issued once, however many desks listed it free.
#include "AccountsFixture.h"
#include "Books.h"
#include "Refusal.h"

#include "accounts/BankEntry.h"
#include "accounts/QuickEntry.h"
#include "books/Posting.h"
#include "printing/ReportEngine.h"
#include "printing/Staging.h"
#include "reports/DayBookRegisters.h"

#include <QProcess>

#include <functional>

using namespace vantrel;

namespace {

class ChequeDetailsTest : public AccountsFixture {
protected:
    void SetUp() override {
        AccountsFixture::SetUp();
        account(100, QStringLiteral("State Bank"), 12, 0, QStringLiteral("D"), 0);
        account(101, QStringLiteral("City Bank"), 12, 0, QStringLiteral("D"), 0);
        account(200, QStringLiteral("Ramesh"), 26, 0, QStringLiteral("D"), 0);
        if (count(QStringLiteral("SELECT COUNT(*) FROM Company")) == 0)
            db().exec(QStringLiteral("INSERT INTO Company (CompanyName) VALUES ('Sunrise Clinic')"));
        // Both banks keep a book called SB-1, each with its own leaves 100001 to 100003.
        db().exec(QStringLiteral("INSERT INTO ChequeBook (ChequeBookID, BookName, AccountName, AccountID) VALUES (5, 'SB-1', 'State Bank', 100),"
                                 " (6, 'SB-1', 'City Bank', 101)"));
        for (int leaf = 1; leaf <= 3; ++leaf)
            db().exec(QStringLiteral("INSERT INTO ChequeStatus (ChequeStatusID, BookName, AccountName, ChequeNumber, AccountID, ChequeBookID)"
                                     " VALUES (?, 'SB-1', 'State Bank', ?, 100, 5), (?, 'SB-1', 'City Bank', ?, 101, 6)"),
                      {10 + leaf, QStringLiteral("10000%1").arg(leaf), 20 + leaf, QStringLiteral("10000%1").arg(leaf)});
        const QString regPath = home.file(QStringLiteral("Rirurizur12.mdb"));
        createDatabase(regPath, QStringLiteral("r"), DbKind::Register);
        reg = Database::open(regPath, QStringLiteral("r"));
    }

    // Every box of the bank entry filled, as a desk leaves them after trying other kinds first.
    static BankEntryInput bankEntry(const QString& caption, const QString& party) {
        BankEntryInput in;
        in.caption = caption;
        in.date = QDate(2025, 6, 5);
        in.bankName = QStringLiteral("State Bank");
        in.partyName = party;
        in.amount = QStringLiteral("1000");
        in.expenses = QStringLiteral("50");
        in.chequeNo = QStringLiteral("445566");
        in.chequeDate = QStringLiteral("20-06-2025");
        in.bookName = QStringLiteral("SB-1");
        in.narration = QStringLiteral("rent");
        return in;
    }
    // A quick entry of 5 June with the cheque boxes filled, whatever the mode.
    static QuickEntryInput quickEntry(const QString& kind, const QString& mode) {
        QuickEntryInput in;
        in.kind = kind;
        in.date = QDate(2025, 6, 5);
        in.vchNo = QStringLiteral("7");
        in.cashName = mode;
        in.partyName = QStringLiteral("Ramesh");
        in.amount = QStringLiteral("1000");
        in.remarks = QStringLiteral("rent");
        in.chequeNo = QStringLiteral("445566");
        in.chequeDate = QStringLiteral("20-06-2025");
        in.bankName = QStringLiteral("Axis Bank");
        return in;
    }
    // The columns of one row, joined by "|"; numbers as plain numbers.
    QString columns(const QString& sql, const Params& p) {
        Recordset rs = db().query(sql, p);
        if (!rs.next()) return QStringLiteral("no row");
        QStringList out;
        for (int c = 0; c < rs.columnCount(); ++c) {
            const QVariant v = rs.value(c);
            out << (v.typeId() == QMetaType::Double ? numberText(v.toDouble()) : v.toString());
        }
        return out.join(QLatin1Char('|'));
    }
    QVariantMap stagedRow() {
        Recordset rs = reg.query(QStringLiteral("SELECT * FROM Printing ORDER BY N1"));
        QVariantMap row;
        if (rs.next())
            for (int c = 0; c < rs.columnCount(); ++c) row.insert(rs.columnName(c).toUpper(), rs.value(c));
        return row;
    }
    QString pdfText(const QString& layout) {
        Report r = Report::open(layout);
        r.readStagedRows(reg);
        const QString pdf = home.file(QStringLiteral("cheque.pdf"));
        r.exportPdf(pdf);
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    Database reg;
};

// Amount 1000, expenses 50, cheque 445566 of 20 June from book SB-1 typed into every kind: each kind
// counts the expenses only where it posts them, keeps the cheque and the book only where it shows
// them, and its cheque or voucher prints what the bank was credited.
TEST_F(ChequeDetailsTest, EachBankKindStoresAndPrintsOnlyWhatItShows) {
    struct Case {
        const char* caption;
        const char* party;
        const char* stored;  // TotalAmount|BillSundryAmount|ChequeNo|ChequeDate|ChequeBookName
        const char* lines;   // the first ledger line's cheque number and date
        double bank;         // the bank's ledger amount
        const char* words;
    };
    const Case cases[] = {
        {"Cheque Issued", "Rent", "1000|0|445566|2025-06-20|SB-1", "445566|20-06-2025", -1000, "One Thousand Only"},
        {"Draft Issued", "Rent", "1050|50|445566|2025-06-20|SB-1", "445566|20-06-2025", -1050, "One Thousand Fifty Only"},
        {"Cheque / Draft / RTGS Received", "Rent", "1000|0|445566|2025-06-20|N.A.", "445566|20-06-2025", 1000, "One Thousand Only"},
        {"Deposit Cash Into Bank", "Cash", "1000|0|||N.A.", "|", 1000, "One Thousand Only"},
        {"Withdraw Cash From Bank", "Cash", "1000|0|445566|2025-06-20|SB-1", "445566|20-06-2025", -1000, "One Thousand Only"},
        {"Bank Expenses", "Rent", "1000|0|||N.A.", "|", -1000, "One Thousand Only"},
        {"Online Transfer", "Rent", "1050|50|||N.A.", "|", -1050, "One Thousand Fifty Only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        const qint64 id = saveBankEntry(db(), bankEntry(QLatin1String(c.caption), QLatin1String(c.party)), {});
        EXPECT_EQ(columns(QStringLiteral("SELECT TotalAmount, BillSundryAmount, IFNULL(ChequeNo, ''), IFNULL(ChequeDate, ''), ChequeBookName"
                                         " FROM Voucher WHERE VoucherID = ?"),
                          {id}),
                  QLatin1String(c.stored));
        EXPECT_EQ(columns(QStringLiteral("SELECT IFNULL(OT1, ''), IFNULL(OT2, '') FROM Ledger WHERE VoucherID = ? ORDER BY rowid"), {id}),
                  QLatin1String(c.lines));
        EXPECT_EQ(number(QStringLiteral("SELECT SUM(Amount1) FROM Ledger WHERE VoucherID = ? AND AccountID = 100"), {id}), c.bank);

        const BankEntryKind* kind = bankKindByCaption(QLatin1String(c.caption));
        ASSERT_TRUE(kind);
        const auto rows = bankDayList(db(), 100, kind->code, QDate(2025, 6, 5));
        ASSERT_EQ(rows.size(), 1u);
        stageBankPrint(db(), reg, rows, {true});
        const QVariantMap staged = stagedRow();
        EXPECT_EQ(staged.value(QStringLiteral("N5")).toDouble(), qAbs(c.bank));
        EXPECT_EQ(staged.value(QStringLiteral("M1")).toString().simplified(), QLatin1String(c.words));
    }
    expectBooksBalanced(db());
}

// A cash quick entry keeps none of the cheque details its hidden boxes still hold (voucher, ledger
// lines, narration); a bank one keeps them, the date in the form the screen shows.
TEST_F(ChequeDetailsTest, AQuickEntryKeepsChequeDetailsOnlyForABankMode) {
    struct Case {
        const char* mode;
        const char* voucher;  // ChequeNo|ChequeDate|BankName
        const char* line;     // OT1|OT2|OT3|OM6 of the party's line
    };
    const Case cases[] = {
        {"Cash", "||", "|||To Rect No. 7;rent"},
        {"State Bank", "445566|2025-06-20|Axis Bank", "445566|20-06-2025|Axis Bank|Chq No. 445566,Chq Dt. 20-06-2025,rent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const qint64 id = saveQuickEntry(db(), quickEntry(QuickReceiptKind, QLatin1String(c.mode)), {});
        EXPECT_EQ(columns(QStringLiteral("SELECT IFNULL(ChequeNo, ''), IFNULL(ChequeDate, ''), IFNULL(BankName, '') FROM Voucher"
                                         " WHERE VoucherID = ?"),
                          {id}),
                  QLatin1String(c.voucher));
        EXPECT_EQ(columns(QStringLiteral("SELECT IFNULL(OT1, ''), IFNULL(OT2, ''), IFNULL(OT3, ''), OM6 FROM Ledger"
                                         " WHERE VoucherID = ? AND AccountID = 200"),
                          {id}),
                  QLatin1String(c.line));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT IFNULL(OT1, '') || IFNULL(OT2, '') || IFNULL(OT3, '')) FROM Ledger"
                                       " WHERE VoucherID = ?"),
                        {id}),
                  1);
    }
    expectBooksBalanced(db());
}

// The bills are set against only in the kinds that offer them: a list spread before the kind was
// switched to its second-book twin leaves no adjustment.
TEST_F(ChequeDetailsTest, BillsAreSetAgainstOnlyInTheKindsThatOfferThem) {
    db().exec(QStringLiteral("UPDATE Account SET BillByBill = 'True' WHERE AccountID = 200"));
    db().exec(QStringLiteral("INSERT INTO Ref (RefID, RefNo, OT1, EntryDate, TransactionType, AccountID, AccountName, Method, RefAmount, DC)"
                             " VALUES (1, '3', 'B-3', '2025-04-01', 'Sale', 200, 'Ramesh', 'New Ref', 1500, 'D')"));
    struct Case { const QString& kind; qint64 adjustments; bool billsNarrated; };
    const Case cases[] = {{SimpleReceiptKind, 0, false}, {QuickReceiptKind, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.toStdString());
        QuickEntryInput in = quickEntry(c.kind, QStringLiteral("Cash"));
        in.bills = pendingBills(db(), 200);
        spreadOverBills(in.bills, 1000);
        const qint64 id = saveQuickEntry(db(), in, {});
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Ref WHERE VoucherID = ?"), {id}), c.adjustments);
        EXPECT_EQ(!text(QStringLiteral("SELECT IFNULL(OM7, '') FROM Ledger WHERE VoucherID = ? AND AccountID = 200"), {id}).isEmpty(),
                  c.billsNarrated);
    }
    expectBooksBalanced(db());
}

// A cheque date that is no date is refused in words, the focus back in its box, in both entries;
// a date typed short is completed; a kind or mode that hides the cheque date passes its text over.
TEST_F(ChequeDetailsTest, AChequeDateThatIsNoDateIsRefused) {
    struct Entry {
        const char* name;
        std::function<qint64(const QString& chequeDate)> save;
    };
    const Entry entries[] = {
        {"bank entry", [&](const QString& d) {
             BankEntryInput in = bankEntry(QStringLiteral("Cheque Issued"), QStringLiteral("Rent"));
             in.bookName = QStringLiteral("N.A.");
             in.chequeDate = d;
             return saveBankEntry(db(), in, {});
         }},
        {"quick entry", [&](const QString& d) {
             QuickEntryInput in = quickEntry(QuickPaymentKind, QStringLiteral("State Bank"));
             in.chequeDate = d;
             return saveQuickEntry(db(), in, {});
         }},
    };
    for (const Entry& e : entries) {
        for (const char* bad : {"31-04-2025", "abc", "30-12-1899", "5-13-2025"}) {
            SCOPED_TRACE(std::string(e.name) + " " + bad);
            try {
                e.save(QLatin1String(bad));
                ADD_FAILURE() << "saved";
            } catch (const Refused& r) {
                EXPECT_EQ(r.text(), QStringLiteral("Date not valid!!!"));
                EXPECT_EQ(r.focus(), QStringLiteral("txtChequeDt"));
            }
        }
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 0) << e.name;
        for (const auto& [typed, stored] : {std::pair{"5-6", "2025-06-05"}, std::pair{"20.06.2025", "2025-06-20"}, std::pair{"", ""}}) {
            SCOPED_TRACE(std::string(e.name) + " " + typed);
            const qint64 id = e.save(QLatin1String(typed));
            EXPECT_EQ(text(QStringLiteral("SELECT IFNULL(ChequeDate, '') FROM Voucher WHERE VoucherID = ?"), {id}), QLatin1String(stored));
            db().exec(QStringLiteral("DELETE FROM Ledger"));
            db().exec(QStringLiteral("DELETE FROM Voucher"));
        }
    }
    // Where the cheque date is not shown, what its box still holds is neither checked nor kept.
    BankEntryInput deposit = bankEntry(QStringLiteral("Deposit Cash Into Bank"), QStringLiteral("Cash"));
    deposit.chequeDate = QStringLiteral("31-04-2025");
    const qint64 d = saveBankEntry(db(), deposit, {});
    QuickEntryInput cash = quickEntry(QuickReceiptKind, QStringLiteral("Cash"));
    cash.chequeDate = QStringLiteral("31-04-2025");
    const qint64 q = saveQuickEntry(db(), cash, {});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE VoucherID IN (?, ?) AND ChequeDate IS NULL"), {d, q}), 2);
    expectBooksBalanced(db());
}

// Wherever a saved cheque date is shown again, listed or printed, it reads as it was typed.
TEST_F(ChequeDetailsTest, EveryListAndPrintShowsTheChequeDateAsTyped) {
    const qint64 bankId = saveBankEntry(db(), bankEntry(QStringLiteral("Cheque Issued"), QStringLiteral("Rent")), {});
    const qint64 quickId = saveQuickEntry(db(), quickEntry(QuickPaymentKind, QStringLiteral("State Bank")), {});
    const QDate day(2025, 6, 5);
    const auto firstStaged = [&](const char* column) { return stagedRow().value(QLatin1String(column)).toString(); };
    QuickFilter payments;
    payments.kind = QuickPaymentKind;
    payments.from = payments.to = day;
    struct Shown {
        const char* where;
        std::function<QString()> text;
    };
    const Shown places[] = {
        {"bank entry reopened", [&] { return loadBankEntry(db(), bankId)->chequeDate; }},
        {"quick entry reopened", [&] { return loadQuickEntry(db(), quickId)->chequeDate; }},
        {"bank day list", [&] { return bankDayList(db(), 100, QStringLiteral("Chq Issd"), day).at(0).chequeDate; }},
        {"quick day list", [&] { return quickDayList(db(), QuickPaymentKind, day, QStringLiteral("State Bank")).at(0).chequeDate; }},
        {"bank register", [&] { return loadBankRegister(db(), std::nullopt, kAllEntries, day, day).rows.at(0).chequeDate; }},
        {"quick register", [&] { return loadQuickRegister(db(), payments).rows.at(0).chequeDate; }},
        {"bank cheque", [&] {
             stageBankPrint(db(), reg, bankDayList(db(), 100, QStringLiteral("Chq Issd"), day), {true});
             return firstStaged("T22");
         }},
        {"quick voucher and cheque", [&] {
             stageQuickPrint(db(), reg, quickDayList(db(), QuickPaymentKind, day, QStringLiteral("State Bank")), {true}, {});
             return firstStaged("T17");
         }},
        {"bank register print", [&] {
             stageBankRegister(db(), reg, loadBankRegister(db(), std::nullopt, kAllEntries, day, day), QStringLiteral("BANK"));
             return firstStaged("T6");
         }},
        {"quick register print", [&] {
             stageQuickRegister(db(), reg, loadQuickRegister(db(), payments));
             return firstStaged("T6");
         }},
    };
    for (const Shown& s : places) EXPECT_EQ(s.text(), QStringLiteral("20-06-2025")) << s.where;
}

// The cheque prints its own date, not the entry's: a cheque of 5 June dated 20 June, printed with
// the layouts the program ships (this home holds none of its own).
TEST_F(ChequeDetailsTest, AChequePrintsItsChequeDate) {
    const QDate day(2025, 6, 5);
    struct Print {
        const char* layout;
        std::function<void()> stage;
    };
    const Print prints[] = {
        {"QuickCheque.rpt", [&] {
             saveQuickEntry(db(), quickEntry(QuickPaymentKind, QStringLiteral("State Bank")), {});
             stageQuickPrint(db(), reg, quickDayList(db(), QuickPaymentKind, day, QStringLiteral("State Bank")), {true}, {});
         }},
        {"Cheque.rpt", [&] {
             saveBankEntry(db(), bankEntry(QStringLiteral("Cheque Issued"), QStringLiteral("Rent")), {});
             stageBankPrint(db(), reg, bankDayList(db(), 100, QStringLiteral("Chq Issd"), day), {true});
         }},
    };
    for (const Print& p : prints) {
        SCOPED_TRACE(p.layout);
        p.stage();
        const QString out = pdfText(programFile(QLatin1String(p.layout)));
        EXPECT_TRUE(out.contains(QStringLiteral("20-06-2025"))) << out.toStdString();
        EXPECT_FALSE(out.contains(QStringLiteral("05-06-2025"))) << out.toStdString();
    }
}

// Two desks list the book's free leaves and both take 100001: the first save issues it, the second
// is refused in words and writes nothing. The leaf of the same number in another bank's book of the
// same name is that bank's own, and an entry changed keeps its own leaf.
TEST_F(ChequeDetailsTest, TwoDesksCannotIssueOneChequeLeaf) {
    Database other = Database::open(db().path(), QStringLiteral("k"));
    const QString leaf = freeChequeLeaves(db(), 5).value(0);
    ASSERT_EQ(freeChequeLeaves(other, 5).value(0), leaf);
    BankEntryInput in = bankEntry(QStringLiteral("Cheque Issued"), QStringLiteral("Rent"));
    in.chequeNo = leaf;
    const qint64 first = saveBankEntry(db(), in, {});
    BankEntryInput second = in;
    second.partyName = QStringLiteral("Ramesh");
    try {
        saveBankEntry(other, second, {});
        ADD_FAILURE() << "the leaf was issued twice";
    } catch (const Refused& r) {
        EXPECT_EQ(r.text(), QStringLiteral("Cheque No. 100001 has been already punched\rParty : Rent\rDate : 05-06-2025"));
        EXPECT_EQ(r.focus(), QStringLiteral("txtChequeNo"));
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE ChequeStatusID = 11")), 1);

    // The entry that holds the leaf may be saved again with it.
    in.amount = QStringLiteral("1200");
    EXPECT_EQ(refusal([&] { saveBankEntry(db(), in, {}, HeldRow::asItStands(first)); }), QString());
    // City Bank's own leaf 100001 is free, and taken as its own.
    second.bankName = QStringLiteral("City Bank");
    const qint64 city = saveBankEntry(other, second, {});
    EXPECT_EQ(count(QStringLiteral("SELECT ChequeStatusID FROM Voucher WHERE VoucherID = ?"), {city}), 21);
    EXPECT_EQ(freeChequeLeaves(other, 5).value(0), QStringLiteral("100002"));
    other.close();
    expectBooksBalanced(db());
}

} // namespace
