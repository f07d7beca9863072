/*
 * Posts, rewrites and deletes vouchers against a database and reads the stored Voucher and Ledger
 * rows back with plain SQL, so the checks do not lean on the code that wrote them. A test builds a
 * document with doc(), hands it to postVoucher, rewriteVoucher or deleteVoucher, and compares the
 * rows or the words of the refusal. Refusals and throws are followed by a comparison of row counts
 * or dumps, which shows that nothing was left half written. Number rules are tried both as a
 * proposal and as a number taken inside a transaction. Most scenarios end in expectBooksBalanced,
 * and the last test puts faults into the rows to prove that this helper reports them.
 */
#include "../accounts/AccountsFixture.h"
#include "Refusal.h"
#include "Books.h"

#include "books/MonthTotals.h"
#include "books/Posting.h"
#include "platform/Money.h"

#include <gtest/gtest-spi.h>

#include <cmath>
#include <limits>
#include <stdexcept>

using namespace vantrel;

namespace {

// The tests name accounts by fixed ids that the fixture has to supply: 1 is Cash, 5 is Salary and
// 6 is Rent, and the names are asserted through AccountName and OT5. Changing those accounts in
// the fixture breaks expectations here that show only the number.
class PostingTest : public AccountsFixture {
protected:
    // Gives a document that is complete apart from its kind and lines, so a test changes only the
    // field it is about. The number is fixed at 3 and is written as given; a test that wants it
    // chosen at posting must set vchNo to 0 and vchNoAtPosting to true. The default date lies
    // inside the financial year the refusal cases expect, 1 April 2025 to 31 March 2026.
    static VoucherDocument doc(const QString& kind, std::vector<PostingLine> lines, const QDate& date = {2025, 6, 1}) {
        VoucherDocument d;
        d.header.kind = kind;
        d.header.entryDate = date;
        d.header.vchNo = 3;
        d.header.longNarration = QStringLiteral("March");
        d.header.user = {QStringLiteral("admin"), QStringLiteral("4"), {}};
        d.lines = std::move(lines);
        return d;
    }
    // Every column of the voucher's rows, in the order written: equal dumps mean untouched rows.
    QString dump(qint64 id) {
        QString out;
        for (const char* table : {"Voucher", "Ledger"}) {
            // A table name cannot be bound as a parameter, so it is put into the text, while the
            // id is bound. Ordering by rowid makes the dump depend on the order of the lines as
            // well as their contents.
            Recordset rs = db().query(QStringLiteral("SELECT * FROM %1 WHERE VoucherID = ? ORDER BY rowid").arg(QLatin1String(table)), {id});
            while (rs.next()) {
                // Columns are read by position, so a column added to either table is compared
                // without a change here.
                for (int i = 0; i < rs.columnCount(); ++i) out += rs.value(i).toString() + QLatin1Char('|');
                out += QLatin1Char('\n');
            }
        }
        return out;
    }
    // Counts both tables in one number: a two-line voucher adds 3, a one-line voucher adds 2. A
    // refused save must leave it as it was.
    qint64 rows() { return count(QStringLiteral("SELECT (SELECT COUNT(*) FROM Voucher) + (SELECT COUNT(*) FROM Ledger)")); }
};

TEST_F(PostingTest, WritesOneVoucherAndSignedLinesWithGroupsCopied) {
    const qint64 id = postVoucher(db(), doc(QStringLiteral("Receipt"),
                                            {PostingLine::debit(1, 100).withNarration(QStringLiteral("Rent")),
                                             PostingLine::credit(6, 100)}));
    // With no voucher stored before it, the first id is 1.
    EXPECT_EQ(id, 1);
    Recordset v = db().query(QStringLiteral("SELECT * FROM Voucher"));
    ASSERT_TRUE(v.next());
    EXPECT_EQ(v.text(QStringLiteral("TransactionType")), QStringLiteral("Receipt"));
    EXPECT_EQ(v.integer(QStringLiteral("VchNo")), 3);
    EXPECT_EQ(v.text(QStringLiteral("EntryDate")), QStringLiteral("2025-06-01"));
    EXPECT_EQ(v.text(QStringLiteral("LongNarration")), QStringLiteral("March"));
    EXPECT_EQ(v.integer(QStringLiteral("UserID")), 4);
    EXPECT_EQ(v.text(QStringLiteral("UserName")), QStringLiteral("admin"));
    EXPECT_FALSE(v.next());

    // The account's own group columns are selected beside the ledger line's under short aliases,
    // because both tables use the same column names and a lookup by name could not tell them
    // apart.
    Recordset l = db().query(QStringLiteral(
        "SELECT l.*, a.AccountsGroupID AS G, a.AccountsGroupName AS GN, a.UnderGroupID AS U, a.UnderGroupName AS UN"
        " FROM Ledger l JOIN Account a ON a.AccountID = l.AccountID ORDER BY l.rowid"));
    struct Want { qint64 account; const char* name; const char* dc; double amount1; const char* narration; const char* ot5; };
    // Amount stays positive on both sides and Amount1 carries the sign: 100 for the debit, -100
    // for the credit. The first line reads "Rent" twice for different reasons: once as its typed
    // narration, once as the name of the account on line two. The second line has no narration,
    // which separates the two columns.
    const Want want[] = {{1, "Cash", "D", 100, "Rent", "Rent"}, {6, "Rent", "C", -100, "", "Cash"}};
    for (const Want& w : want) {
        ASSERT_TRUE(l.next());
        EXPECT_EQ(l.integer(QStringLiteral("VoucherID")), id);
        EXPECT_EQ(l.text(QStringLiteral("TranType")), QStringLiteral("Receipt"));
        EXPECT_EQ(l.integer(QStringLiteral("AccountID")), w.account);
        EXPECT_EQ(l.text(QStringLiteral("AccountName")), QLatin1String(w.name));
        EXPECT_EQ(l.text(QStringLiteral("DC")), QLatin1String(w.dc));
        EXPECT_EQ(l.number(QStringLiteral("Amount")), 100);
        EXPECT_EQ(l.number(QStringLiteral("Amount1")), w.amount1);
        EXPECT_EQ(l.text(QStringLiteral("ShortNarration")), QLatin1String(w.narration));
        EXPECT_EQ(l.text(QStringLiteral("OM6")), QLatin1String(w.narration));
        EXPECT_EQ(l.text(QStringLiteral("OT5")), QLatin1String(w.ot5));
        EXPECT_EQ(l.integer(QStringLiteral("UserID")), 4);
        // Without this check the group comparisons below would also pass if the ledger line and
        // the account were both NULL.
        EXPECT_FALSE(l.isNull(QStringLiteral("AccountsGroupID")));
        EXPECT_EQ(l.value(QStringLiteral("AccountsGroupID")), l.value(QStringLiteral("G")));
        EXPECT_EQ(l.value(QStringLiteral("AccountsGroupName")), l.value(QStringLiteral("GN")));
        EXPECT_EQ(l.value(QStringLiteral("UnderGroupID")), l.value(QStringLiteral("U")));
        EXPECT_EQ(l.value(QStringLiteral("UnderGroupName")), l.value(QStringLiteral("UN")));
    }
    EXPECT_FALSE(l.next());
    expectBooksBalanced(db());
}

TEST_F(PostingTest, OtherSideDefaultsToLineTwoForLineOneAndLineOneForTheRest) {
    const qint64 id = postVoucher(db(), doc(QStringLiteral("Journal"),
                                            {PostingLine::debit(5, 100), PostingLine::credit(6, 60),
                                             PostingLine::credit(7, 40).withOtherSide(QStringLiteral("own"))}));
    Recordset l = db().query(QStringLiteral("SELECT OT5 FROM Ledger WHERE VoucherID = ? ORDER BY rowid"), {id});
    QStringList ot5;
    while (l.next()) ot5 << l.text(QStringLiteral("OT5"));
    // Line one (Salary) takes the name of line two, Rent. Line two takes the name of line one,
    // Salary. Line three would also have taken Salary, but a side given by withOtherSide is kept.
    EXPECT_EQ(ot5, (QStringList{QStringLiteral("Rent"), QStringLiteral("Salary"), QStringLiteral("own")}));
    expectBooksBalanced(db());
}

TEST_F(PostingTest, NewIdFollowsTheHighestOfEveryKindAndExtraColumnsAreWritten) {
    // The row is of another kind and is written directly, so the 42 expected below shows that ids
    // run across all kinds, unlike voucher numbers, which run within one.
    db().exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType) VALUES (41, 'OPD Entry')"));
    VoucherDocument d = doc(QStringLiteral("Payment"), {PostingLine::debit(6, 10).withColumns({{QStringLiteral("ON5"), 1}}),
                                                        PostingLine::credit(1, 10)});
    d.header.extra = {{QStringLiteral("PostType"), QStringLiteral("Post")}};
    qint64 seen = 0;
    // The callback receives the id already assigned and the database being written, so rows that
    // belong to the voucher can be stored along with it. Both the id it saw and the row it wrote
    // are checked.
    const qint64 id = postVoucher(db(), d, [&](Database& inner, qint64 voucherId) {
        seen = voucherId;
        inner.insert(QStringLiteral("TimeLine"), {{QStringLiteral("VoucherID"), voucherId}});
    });
    EXPECT_EQ(id, 42);
    EXPECT_EQ(seen, 42);
    EXPECT_EQ(text(QStringLiteral("SELECT PostType FROM Voucher WHERE VoucherID = 42")), QStringLiteral("Post"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Ledger WHERE VoucherID = 42 AND ON5 = 1")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TimeLine WHERE VoucherID = 42")), 1);
}

TEST_F(PostingTest, ANumberTakenAtPostingFollowsTheHighestOfItsKind) {
    postVoucher(db(), doc(QStringLiteral("Receipt"), {PostingLine::debit(1, 10), PostingLine::credit(6, 10)}));  // VchNo 3
    VoucherDocument journal = doc(QStringLiteral("Journal"), {PostingLine::debit(6, 10), PostingLine::credit(7, 10)});
    // A Journal number above the Receipt's 3 keeps the two sequences apart: if they were shared,
    // the next Receipt would be 8 and not 4.
    journal.header.vchNo = 7;
    postVoucher(db(), journal);
    // Receipt appears twice on purpose. The first pass stores 4 after the 3 above, Journal stores
    // 8 after 7, and the second Receipt must then see the stored 4 and get 5.
    for (const auto& [kind, expected] : {std::pair{QStringLiteral("Receipt"), 4}, {QStringLiteral("Journal"), 8}, {QStringLiteral("Receipt"), 5}}) {
        VoucherDocument d = doc(kind, {PostingLine::debit(1, 10), PostingLine::credit(6, 10)});
        d.header.vchNo = 0;
        d.header.vchNoAtPosting = true;
        const qint64 id = postVoucher(db(), d);
        EXPECT_EQ(count(QStringLiteral("SELECT VchNo FROM Voucher WHERE VoucherID = %1").arg(id)), expected) << kind.toStdString();
    }
}

// Each rule reads the highest number of its own scope: the kind, then the series (by its id: an
// older file's twin series "GENERAL" numbers apart from "General") and the day where the rule names
// them, in VchNo or the column it names.
TEST_F(PostingTest, NumberRulesReadTheHighestOfTheirOwnScope) {
    // The two numbers are QVariants so that a row can hold an integer, a real such as 6.0, or
    // NULL, all of which the rules have to read.
    struct Row { const char* kind; qint64 series; const char* seriesName; QDate day; QVariant vchNo; QVariant on1; };
    const QDate d1(2025, 6, 1), d2(2025, 6, 2);
    // The twin has an id of its own and differs from the first series only in the letter case of
    // its name. A rule that matched by name without regard to case would give 31 for General,
    // where 10 is expected.
    const qint64 general = 1, special = 2, twin = 3;
    const Row stored[] = {
        {"OPD Entry", general, "General", d1, 4, 2},  {"OPD Entry", general, "General", d1, 5, 3},  {"OPD Entry", general, "General", d2, 9, 1},
        {"OPD Entry", special, "Special", d1, 12, 7}, {"OPD Entry", special, "Special", d2, 2, 11}, {"OPD Entry", twin, "GENERAL", d1, 30, 20},
        {"Quick Payment", 0, "", d1, 3, {}},          {"Quick Payment", 0, "", d2, 6.0, {}},        {"Quick Payment", 0, "", d2, QVariant(), {}},
        {"Receipt", 0, "", d1, 20, {}},
    };
    qint64 id = 0;
    // A series of 0 in the table stands for no series and is stored as NULL in SaleTypeID.
    for (const Row& r : stored)
        db().insert(QStringLiteral("Voucher"), {{QStringLiteral("VoucherID"), ++id},
                                                {QStringLiteral("TransactionType"), QLatin1String(r.kind)},
                                                {QStringLiteral("SaleTypeID"), r.series ? QVariant(r.series) : QVariant()},
                                                {QStringLiteral("SaleTypeName"), QLatin1String(r.seriesName)},
                                                {QStringLiteral("EntryDate"), r.day},
                                                {QStringLiteral("VchNo"), r.vchNo},
                                                {QStringLiteral("ON1"), r.on1}});
    const QString opd = QStringLiteral("OPD Entry"), quick = QStringLiteral("Quick Payment"), on1 = QStringLiteral("ON1");
    // Each case narrows the scope of the one highest number read, and the answer is that number
    // plus 1. For General the series holds 4, 5 and 9, so the next is 10; on the first day alone
    // it holds 4 and 5, so the next is 6; and by ON1 on that day it holds 2 and 3, so the next is
    // 4. An empty scope starts at 1. Quick Payment holds 6.0 and a NULL on its second day, and the
    // NULL is passed over to give 7.
    const struct { const char* what; NumberRule rule; qint64 next; } cases[] = {
        {"the kind", {opd}, 31},
        {"the series", {opd, general}, 10},
        {"another series", {opd, special}, 13},
        {"the twin series", {opd, twin}, 31},
        {"a series' day", {opd, general, d1}, 6},
        {"the OPD number of a series' day", {opd, general, d1, on1}, 4},
        {"the OPD number of another day", {opd, special, d2, on1}, 12},
        {"a day with nothing of the series", {opd, general, QDate(2025, 6, 3), on1}, 1},
        {"a series no visit has", {opd, 4}, 1},
        {"the day of another kind", {quick, std::nullopt, d2}, 7},
        {"that kind throughout", {quick}, 7},
        {"a kind with no voucher", {QStringLiteral("Journal")}, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(proposedNumber(db(), c.rule), c.next) << c.what;
        // takeNumber refuses to run without an open transaction, so each pass opens its own, which
        // ends with the loop body. No voucher is written here, so the stored numbers stay as they
        // were for the next case.
        Transaction t(db());
        EXPECT_EQ(takeNumber(db(), c.rule), c.next) << c.what;
    }
    // The column is an identifier and cannot be bound like a value, so text that is not a column's
    // name has to end in DbError and not in a number.
    EXPECT_THROW(proposedNumber(db(), {opd, std::nullopt, std::nullopt, QStringLiteral("VchNo) FROM Voucher; --")}), DbError);
}

// A number for a save is read under the save's write lock; outside a transaction nothing keeps
// another desk off it, so asking for one there is the program's own fault.
TEST_F(PostingTest, ANumberIsTakenOnlyInsideTheSavesTransaction) {
    // Caught by hand because the error's number and the start of its text are checked too, which
    // EXPECT_THROW cannot do. The ADD_FAILURE covers the case where nothing is thrown.
    try {
        takeNumber(db(), {QStringLiteral("Receipt")});
        ADD_FAILURE() << "a number was taken outside a transaction";
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.number(), 51);
        EXPECT_TRUE(e.description().startsWith(QStringLiteral("Internal error: "))) << e.description().toStdString();
    }
    // The same call succeeds once a transaction is open, and the 1 shows that the failed attempt
    // used up no number.
    Transaction t(db());
    EXPECT_EQ(takeNumber(db(), {QStringLiteral("Receipt")}), 1);
}

TEST_F(PostingTest, CoreColumnsCannotBeSetAsExtras) {
    // The name is given in lower case to show that the match with Amount1 ignores case. A line's
    // extras are refused as soon as they are attached, whereas the header's extras, a plain field,
    // are only checked when the voucher is posted.
    EXPECT_THROW(PostingLine::debit(1, 5).withColumns({{QStringLiteral("amount1"), 5}}), ProgramError);
    VoucherDocument d = doc(QStringLiteral("Payment"), {PostingLine::debit(6, 10), PostingLine::credit(1, 10)});
    d.header.extra = {{QStringLiteral("VoucherID"), 9}};
    EXPECT_THROW(postVoucher(db(), d), ProgramError);
    EXPECT_EQ(rows(), 0);
}

TEST_F(PostingTest, RefusalsWriteNothingAndLeaveAnOldVoucherAsItWas) {
    const qint64 old = postVoucher(db(), doc(QStringLiteral("Receipt"), {PostingLine::debit(1, 75), PostingLine::credit(6, 75)}));
    const QString before = dump(old);
    const qint64 rowsBefore = rows();
    struct Case { const char* what; VoucherDocument d; const char* message; };
    // Each document breaks one rule, so the message identifies the check that stopped it. The
    // single line is 0 so that it balances and can only fail on the number of lines. The two dates
    // lie one day outside the year at either end.
    const Case cases[] = {
        {"no lines", doc(QStringLiteral("Receipt"), {}), "No Entry To Save"},
        {"one line", doc(QStringLiteral("Receipt"), {PostingLine::debit(1, 0)}), "A voucher needs at least two lines"},
        {"unbalanced by a paisa", doc(QStringLiteral("Receipt"), {PostingLine::debit(1, 100), PostingLine::credit(6, 100.01)}),
         "Debit & Credit Total Should be Equal"},
        {"unknown account", doc(QStringLiteral("Receipt"), {PostingLine::debit(1, 5), PostingLine::credit(9999, 5)}),
         "Account not found (ID 9999)"},
        {"before the year", doc(QStringLiteral("Receipt"), {PostingLine::debit(1, 5), PostingLine::credit(6, 5)}, {2025, 3, 31}),
         "Date 31-03-2025 is outside the financial year"},
        {"after the year", doc(QStringLiteral("Receipt"), {PostingLine::debit(1, 5), PostingLine::credit(6, 5)}, {2026, 4, 1}),
         "Date 01-04-2026 is outside the financial year"},
        {"no date", doc(QStringLiteral("Receipt"), {PostingLine::debit(1, 5), PostingLine::credit(6, 5)}, QDate()),
         "Date not valid!!!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(refusal<PostingRefused>([&] { postVoucher(db(), c.d); }), QLatin1String(c.message));
        // The rewrite must refuse in the same words as the post, and before it touches the old
        // rows, since the dump is compared right after.
        EXPECT_EQ(refusal<PostingRefused>([&] { rewriteVoucher(db(), HeldRow::asItStands(old), c.d); }), QLatin1String(c.message));
        EXPECT_EQ(rows(), rowsBefore);
        EXPECT_EQ(dump(old), before);
    }
    expectBooksBalanced(db());
}

// A document that may keep a lone line of 0 writes it, with its own account as the other side when
// it names none; a lone line of any other amount, or without the leave, is still refused.
TEST_F(PostingTest, ALoneNilLineIsWrittenOnlyWhereTheDocumentKeepsIt) {
    VoucherDocument nil = doc(QStringLiteral("Discharge"), {PostingLine::credit(6, 0)});
    nil.mayCarryOneNilLine = true;
    const qint64 id = postVoucher(db(), nil);
    // In SQL a NULL operand makes the whole joined text NULL, hence the IFNULL around OT5; a NULL
    // and an empty OT5 both read as []. The amounts read 0.0 because they are stored as reals.
    EXPECT_EQ(text(QStringLiteral("SELECT AccountID || ' ' || DC || ' ' || Amount || ' ' || Amount1 || ' [' || IFNULL(OT5, '') || ']'"
                                  " FROM Ledger WHERE VoucherID = ?"),
                   {id}),
              QStringLiteral("6 C 0.0 0.0 []"));
    // The rewrite is given the same leave through the document, and the count of 1 shows that the
    // old line was replaced and not joined by a second.
    rewriteVoucher(db(), HeldRow::asItStands(id), nil);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Ledger WHERE VoucherID = ?"), {id}), 1);
    expectBooksBalanced(db());
    const qint64 rowsBefore = rows();
    // One paisa is enough to lose the exception, even with the leave set, so the general rule on
    // the number of lines applies again.
    VoucherDocument paisa = doc(QStringLiteral("Discharge"), {PostingLine::credit(6, 0.01)});
    paisa.mayCarryOneNilLine = true;
    EXPECT_EQ(refusal<PostingRefused>([&] { postVoucher(db(), paisa); }), QStringLiteral("A voucher needs at least two lines"));
    nil.mayCarryOneNilLine = false;
    EXPECT_EQ(refusal<PostingRefused>([&] { postVoucher(db(), nil); }), QStringLiteral("A voucher needs at least two lines"));
    EXPECT_EQ(rows(), rowsBefore);
    deleteVoucher(db(), HeldRow::asItStands(id));
    // The two rows gone are the voucher and its single ledger line.
    EXPECT_EQ(rows(), rowsBefore - 2);
    expectBooksBalanced(db());
}

// Each line is taken in whole paise (half away from zero) and a voucher balances when its paise sum
// to exactly 0. Cases the rounded totals used to get wrong come first.
TEST_F(PostingTest, LinesAreWholePaiseAndBalanceExactly) {
    const double inf = std::numeric_limits<double>::infinity();
    using L = PostingLine;
    struct Case {
        const char* what;
        std::vector<PostingLine> lines;
        const char* refusal;         // nullptr: posted
        std::vector<double> amount1; // as stored, in line order
    };
    // Rounding is done on each line before anything is added. In the first case 75.005 becomes
    // 75.01 and 74.999 becomes 75.00, so the credits are 150.01 against 150.00 and the voucher is
    // refused; in the second, 150.004 becomes 150.00 and is posted. 1.005 is held in binary
    // slightly below the half and must still give 1.01. On the negative lines -2.345 becomes
    // -2.35, and a credit of -2.35 is stored with Amount1 of +2.35.
    const Case cases[] = {
        {"150.004 against 150.00, in paise 150.01", {L::debit(5, 150), L::credit(6, 75.005), L::credit(7, 74.999)},
         "Debit & Credit Total Should be Equal", {}},
        {"150.004 against 150.00 on one line each", {L::debit(5, 150), L::credit(6, 150.004)}, nullptr, {150, -150}},
        {"0.1 + 0.2 against 0.3", {L::debit(5, 0.1), L::debit(6, 0.2), L::credit(7, 0.3)}, nullptr, {0.1, 0.2, -0.3}},
        {"a fee of 99.995 credited as typed, debited rounded", {L::credit(6, 99.995), L::debit(1, 100)}, nullptr, {-100, 100}},
        {"12.345 against 12.35", {L::credit(6, 12.345), L::debit(1, 12.35)}, nullptr, {-12.35, 12.35}},
        {"0.005 against 0.01", {L::credit(6, 0.005), L::debit(1, 0.01)}, nullptr, {-0.01, 0.01}},
        {"1.005, stored in binary just below the half", {L::debit(5, 1.005), L::credit(6, 1.01)}, nullptr, {1.01, -1.01}},
        {"negative lines round away from zero", {L::debit(5, -2.345), L::credit(6, -2.35)}, nullptr, {-2.35, 2.35}},
        {"a paisa apart", {L::debit(1, 100), L::credit(6, 100.01)}, "Debit & Credit Total Should be Equal", {}},
        {"the largest amount", {L::debit(5, money::kMaxAmount), L::credit(6, money::kMaxAmount)}, nullptr,
         {999999999999.99, -999999999999.99}},
        {"a paisa above the largest", {L::debit(5, 1e12), L::credit(6, 1e12)},
         "Amount 1000000000000 is too large (999999999999.99 at most)", {}},
        {"1e308", {L::debit(5, 1e308), L::credit(6, 1e308)}, "Amount 1e+308 is too large (999999999999.99 at most)", {}},
        {"infinite on both sides", {L::debit(5, inf), L::credit(6, inf)}, "Amount not valid!!!", {}},
        {"not a number", {L::debit(5, std::nan("")), L::credit(6, 5)}, "Amount not valid!!!", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 before = rows();
        const QString refused = refusal<PostingRefused>([&] {
            const qint64 id = postVoucher(db(), doc(QStringLiteral("Journal"), c.lines));
            Recordset l = db().query(QStringLiteral("SELECT Amount, DC, Amount1 FROM Ledger WHERE VoucherID = ? ORDER BY rowid"), {id});
            for (const double want : c.amount1) {
                // An ASSERT inside a lambda leaves only the lambda, so a missing row ends this
                // case and the loop goes on to the next.
                ASSERT_TRUE(l.next());
                EXPECT_EQ(l.number(2), want);
                // Amount keeps the sign the line was given, and only Amount1 is turned round for a
                // credit. A credit of -2.35 thus has Amount -2.35 and Amount1 2.35.
                EXPECT_EQ(l.number(0), l.text(1) == QLatin1String("D") ? want : -want);
            }
            EXPECT_FALSE(l.next());
        });
        // An empty text from refusal() stands for a voucher that was posted.
        EXPECT_EQ(refused, QLatin1String(c.refusal ? c.refusal : ""));
        // The row count is compared for refused cases only, since a posted case adds its rows and
        // leaves them for the balance check at the end.
        if (c.refusal) {
            EXPECT_EQ(rows(), before);
        }
    }
    expectBooksBalanced(db());
}

TEST_F(PostingTest, AVoucherOfAClosedYearIsNeitherRewrittenNorDeleted) {
    // The year is moved back so that a voucher of March 2025 can be posted in the ordinary way,
    // then moved on below to close that year behind it.
    db().exec(QStringLiteral("UPDATE FinancialYear SET StartDate = '2024-04-01', EndDate = '2025-03-31'"));
    const qint64 last = postVoucher(db(), doc(QStringLiteral("Receipt"), {PostingLine::debit(1, 75), PostingLine::credit(6, 75)},
                                              {2025, 3, 15}));
    db().exec(QStringLiteral("UPDATE FinancialYear SET StartDate = '2025-04-01', EndDate = '2026-03-31'"));
    const QString before = dump(last);
    const QString message = QStringLiteral("Date 15-03-2025 is outside the financial year");
    // The new document is dated 1 June 2025, inside the current year, so the refusal can only come
    // from the date of the stored voucher. A check of the new date alone would let a closed year's
    // voucher be moved into this one.
    const VoucherDocument thisYear = doc(QStringLiteral("Receipt"), {PostingLine::debit(1, 80), PostingLine::credit(6, 80)});
    EXPECT_EQ(refusal<PostingRefused>([&] { rewriteVoucher(db(), HeldRow::asItStands(last), thisYear); }), message);
    EXPECT_EQ(refusal<PostingRefused>([&] { deleteVoucher(db(), HeldRow::asItStands(last)); }), message);
    EXPECT_EQ(dump(last), before);
    expectBooksBalanced(db());
}

TEST_F(PostingTest, AThrowBetweenTwoRowsLeavesNoPartialVoucher) {
    const qint64 old = postVoucher(db(), doc(QStringLiteral("Receipt"), {PostingLine::debit(1, 75), PostingLine::credit(6, 75)}));
    const QString before = dump(old);
    // The callback writes a row of its own before it throws, so the tests below can show that its
    // writes are undone together with the voucher's.
    const auto crash = [](Database& inner, qint64 id) {
        inner.insert(QStringLiteral("TimeLine"), {{QStringLiteral("VoucherID"), id}});
        throw std::runtime_error("crash");
    };
    const VoucherDocument d = doc(QStringLiteral("Receipt"), {PostingLine::debit(1, 20), PostingLine::credit(7, 20)});
    EXPECT_THROW(postVoucher(db(), d, crash), std::runtime_error);
    EXPECT_THROW(rewriteVoucher(db(), HeldRow::asItStands(old), d, crash), std::runtime_error);
    EXPECT_THROW(deleteVoucher(db(), HeldRow::asItStands(old), crash), std::runtime_error);
    // What remains is the first voucher and its two lines: the failed post added none, and the
    // failed rewrite and delete removed none.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Ledger")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TimeLine")), 0);
    EXPECT_EQ(dump(old), before);
}

TEST_F(PostingTest, RewriteKeepsTheIdAndDeleteRemovesEverything) {
    const qint64 first = postVoucher(db(), doc(QStringLiteral("Receipt"), {PostingLine::debit(1, 75), PostingLine::credit(6, 75)}));
    const qint64 second = postVoucher(db(), doc(QStringLiteral("Receipt"), {PostingLine::debit(1, 5), PostingLine::credit(6, 5)}));
    const QString untouched = dump(second);
    // Two lines are replaced by three, so lines updated in place or added to the old ones would
    // show in the count. The debit of 30 equals the credits of 20 and 10, and the second voucher's
    // dump must not change.
    rewriteVoucher(db(), HeldRow::asItStands(first), doc(QStringLiteral("Receipt"), {PostingLine::debit(1, 30), PostingLine::credit(6, 20),
                                                                 PostingLine::credit(42, 10)}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE VoucherID = ?"), {first}), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Ledger WHERE VoucherID = ?"), {first}), 3);
    EXPECT_EQ(number(QStringLiteral("SELECT SUM(Amount) FROM Ledger WHERE VoucherID = ? AND DC = 'D'"), {first}), 30);
    EXPECT_EQ(dump(second), untouched);
    expectBooksBalanced(db());

    qint64 seen = 0;
    // The delete's callback is given the id of the voucher being removed, so that rows kept
    // elsewhere for it can be removed too.
    deleteVoucher(db(), HeldRow::asItStands(first), [&](Database&, qint64 id) { seen = id; });
    EXPECT_EQ(seen, first);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Ledger WHERE VoucherID = ?"), {first}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE VoucherID = ?"), {first}), 0);
    EXPECT_EQ(dump(second), untouched);
    // A voucher that is already gone is refused by name of its id, and a rewrite does not create
    // it afresh.
    EXPECT_EQ(refusal<PostingRefused>([&] { deleteVoucher(db(), HeldRow::asItStands(first)); }), QStringLiteral("Voucher not found (ID 1)"));
    EXPECT_EQ(refusal<PostingRefused>([&] {
                  rewriteVoucher(db(), HeldRow::asItStands(first), doc(QStringLiteral("Receipt"), {PostingLine::debit(1, 5), PostingLine::credit(6, 5)}));
              }),
              QStringLiteral("Voucher not found (ID 1)"));
}

// Rows a voucher's delete takes with it, left behind by an earlier build or a hand repair with
// their voucher gone, under the id the next voucher would take: it is numbered above them, so its rewrite and its delete take only
// its own rows, and Rent keeps the 500.00 its orphan lines hold.
TEST_F(PostingTest, ANewVoucherTakesNoRowsLeftWithoutTheirVoucher) {
    const struct {
        const char* name;
        const char* orphans;
    } cases[] = {
        {"ledger lines", "INSERT INTO Ledger (VoucherID, EntryDate, AccountID, AccountName, Amount, DC, Amount1) VALUES"
                         " (2, '2025-05-02', 6, 'Rent', 500, 'D', 500), (2, '2025-05-02', 1, 'Cash', 500, 'C', -500)"},
        {"bill lines", "INSERT INTO Inventory (VoucherID) VALUES (2)"},
        {"references", "INSERT INTO Ref (VoucherID, AccountID) VALUES (2, 6)"},
        // A hand repair's blank cell beside them: no number, and above every number in the engine's order.
        {"bill lines and a line with a blank id", "INSERT INTO Inventory (VoucherID) VALUES (2), ('')"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // Emptying both tables makes the receipt posted next take id 1 again, so the orphans under
        // id 2 sit where the following voucher would go.
        db().exec(QStringLiteral("DELETE FROM Ledger"));
        db().exec(QStringLiteral("DELETE FROM Voucher"));
        postVoucher(db(), doc(QStringLiteral("Receipt"), {PostingLine::debit(1, 10), PostingLine::credit(6, 10)}));
        db().exec(QString::fromLatin1(k.orphans));
        const QString orphans = QStringLiteral("SELECT (SELECT COUNT(*) FROM Ledger WHERE VoucherID = 2) + (SELECT COUNT(*) FROM Inventory WHERE"
                                               " VoucherID = 2) + (SELECT COUNT(*) FROM Ref WHERE VoucherID = 2)");
        // This is 2 for the ledger lines and 1 for the other cases; the row with the blank id is
        // not counted, as it does not equal 2.
        const qint64 left = count(orphans);
        // The receipt credits Rent with 10, so the sum is 490 where the orphan debit of 500 is
        // present and -10 elsewhere. The payment's own lines must be gone from it after the
        // delete.
        const double rent = number(QStringLiteral("SELECT SUM(Amount1) FROM Ledger WHERE AccountID = 6"));

        const qint64 id = postVoucher(db(), doc(QStringLiteral("Payment"), {PostingLine::debit(6, 40), PostingLine::credit(1, 40)}));
        EXPECT_EQ(id, 3);
        // The rewrite changes the amount from 40 to 30 so that it really replaces lines. Had the
        // voucher been given id 2, the orphans would have been cleared here.
        rewriteVoucher(db(), HeldRow::asItStands(id), doc(QStringLiteral("Payment"), {PostingLine::debit(6, 30), PostingLine::credit(1, 30)}));
        EXPECT_EQ(count(orphans), left);
        deleteVoucher(db(), HeldRow::asItStands(id));
        EXPECT_EQ(count(orphans), left);
        EXPECT_EQ(number(QStringLiteral("SELECT SUM(Amount1) FROM Ledger WHERE AccountID = 6")), rent);
        // The start of the loop does not empty Inventory and Ref, so the orphans, the blank id
        // included, have to be removed here or they would count in the next case.
        for (const char* t : {"Ledger", "Inventory", "Ref"}) db().exec(QStringLiteral("DELETE FROM %1 WHERE VoucherID IN (2, '')").arg(QLatin1String(t)));
    }
}

// Set at the start of the test below and read by its failure expectations. It points to a database
// owned by the running test, so another test must set it again before using it.
vantrel::Database* booksDb = nullptr;

// EXPECT_NONFATAL_FAILURE wants exactly one failure containing the given text. Each fault
// therefore overwrites or undoes the one before it, so that two are never present together.
TEST_F(PostingTest, BooksHelperFindsEachKindOfFault) {
    booksDb = &db();
    postVoucher(db(), doc(QStringLiteral("Receipt"), {PostingLine::debit(1, 75), PostingLine::credit(6, 75)}));
    expectBooksBalanced(db());
    // Rows written around the service, one fault at a time, into a file without month totals (whose
    // triggers refuse an amount no integer of paise holds), as an older program left it.
    dropMonthTotals(db());
    // The voucher has -75 on its credit line, so 74.99 on the debit leaves a sum of -0.01.
    db().exec(QStringLiteral("UPDATE Ledger SET Amount1 = 74.99 WHERE AccountID = 1"));
    EXPECT_NONFATAL_FAILURE(expectBooksBalanced(*booksDb), "Ledger rows of voucher 1 sum to -0.01");
    // 75.004 would round to the right 75.00, so it has to be reported as a broken amount and not
    // as a wrong sum.
    db().exec(QStringLiteral("UPDATE Ledger SET Amount1 = 75.004 WHERE AccountID = 1"));
    EXPECT_NONFATAL_FAILURE(expectBooksBalanced(*booksDb), "voucher 1 posts 75.004 to account 1, which is not an amount in whole paise");
    db().exec(QStringLiteral("UPDATE Ledger SET Amount1 = ? WHERE AccountID = 1"), {std::numeric_limits<double>::infinity()});
    EXPECT_NONFATAL_FAILURE(expectBooksBalanced(*booksDb), "voucher 1 posts inf to account 1");
    db().exec(QStringLiteral("UPDATE Ledger SET Amount1 = NULL WHERE AccountID = 1"));
    EXPECT_NONFATAL_FAILURE(expectBooksBalanced(*booksDb), "voucher 1 posts no amount to account 1");
    db().exec(QStringLiteral("UPDATE Ledger SET Amount1 = 75 WHERE AccountID = 1"));
    // With the amount put right the helper must be silent again, which shows that the faults to
    // come start from sound books.
    expectBooksBalanced(db());
    // Only the absent Voucher row may be reported for 77, since a second complaint would fail the
    // expectation.
    line(77, 1, QStringLiteral("2025-06-01"), 0);
    EXPECT_NONFATAL_FAILURE(expectBooksBalanced(*booksDb), "voucher 77 have no Voucher row");
    db().exec(QStringLiteral("DELETE FROM Ledger WHERE VoucherID = 77"));
    // The account goes while the credit line of voucher 1 still names it, which leaves the sum at
    // 0 and only the reference broken.
    db().exec(QStringLiteral("DELETE FROM Account WHERE AccountID = 6"));
    EXPECT_NONFATAL_FAILURE(expectBooksBalanced(*booksDb), "posts to account '6', which does not exist");
}

} // namespace
