// The books' rules: which lines make up each book, each way of reading an opening over every kind of
// opening an account may hold, and the repairs that put the signed figures back in step with the
// typed ones.
#include "../accounts/AccountsFixture.h"

#include "books/BalanceService.h"
#include "books/BookRules.h"

using namespace vantrel;

namespace {

class BookRulesTest : public AccountsFixture {
protected:
    // Each kind of opening an account may carry: OpBal, DC, OpBal1, MyOpBal1.
    void SetUp() override {
        AccountsFixture::SetUp();
        account(600, QStringLiteral("Typed and signed Dr"), 16, 150.25, QStringLiteral("D"), 150.25, 0);
        account(601, QStringLiteral("Typed and signed Cr"), 16, 80.10, QStringLiteral("C"), -80.10, 0);
        account(602, QStringLiteral("Typed only"), 16, 99.99, QStringLiteral("D"), QVariant(), QVariant());
        account(603, QStringLiteral("Signed apart"), 16, 50, QStringLiteral("D"), -12.34, 7.5);
        account(604, QStringLiteral("No side"), 16, 20, QVariant(), 0, -3.05);
        account(605, QStringLiteral("Second book only"), 16, 0, QStringLiteral("D"), 0, 44.44);
    }
    double opening(Opening rule, Book book, qint64 id) {
        return number(QStringLiteral("SELECT %1 FROM Account a WHERE a.AccountID = ?").arg(openingSql(rule, book, QStringLiteral("a"))), {id});
    }
    qint64 openingPaise(Opening rule, Book book, qint64 id) {
        return count(QStringLiteral("SELECT %1 FROM Account WHERE AccountID = ?").arg(openingPaiseSql(rule, book, {})), {id});
    }
};

} // namespace

TEST_F(BookRulesTest, EachOpeningRuleReadsItsColumns) {
    struct Case {
        qint64 id;
        double ofMain, ofSecond, typed, signedElseTyped;
    };
    const Case cases[] = {
        {600, 150.25, 0, 150.25, 150.25},
        {601, -80.10, 0, -80.10, -80.10},
        {602, 0, 0, 99.99, 99.99},        // a signed opening never written
        {603, -12.34, 7.5, 50, -12.34},   // the signed one wins where it holds a figure
        {604, 0, -3.05, -20, -20},        // no side reads as a credit
        {605, 0, 44.44, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_DOUBLE_EQ(opening(Opening::OfBook, Book::Main, c.id), c.ofMain);
        EXPECT_DOUBLE_EQ(opening(Opening::OfBook, Book::Second, c.id), c.ofSecond);
        EXPECT_DOUBLE_EQ(opening(Opening::Typed, Book::Main, c.id), c.typed);
        EXPECT_DOUBLE_EQ(opening(Opening::SignedElseTyped, Book::Main, c.id), c.signedElseTyped);
        // Both books have no opening of their own.
        EXPECT_DOUBLE_EQ(opening(Opening::OfBook, Book::Both, c.id), c.signedElseTyped);
        EXPECT_EQ(openingPaise(Opening::Typed, Book::Main, c.id), money::Amount::rounded(c.typed).paise());
        EXPECT_EQ(openingPaise(Opening::SignedElseTyped, Book::Main, c.id), money::Amount::rounded(c.signedElseTyped).paise());
    }
    // Read back by C++ from the typed columns.
    EXPECT_EQ(typedOpening(80.10, QStringLiteral("C")).paise(), -8010);
    EXPECT_EQ(typedOpening(20, QString()).paise(), -2000);
    EXPECT_EQ(typedOpening(99.995, QStringLiteral("D")).paise(), 10000);
}

TEST_F(BookRulesTest, BooksModesAndLineSums) {
    const struct { const char* mode; std::optional<Book> book; } modes[] = {
        {"1", Book::Main}, {"0", Book::Main}, {"2", Book::Second}, {"3", std::nullopt}, {"", std::nullopt}, {" 1", std::nullopt}};
    for (const auto& m : modes) EXPECT_EQ(bookFromMode(QString::fromLatin1(m.mode)), m.book) << m.mode;

    line(1, 600, QStringLiteral("2025-04-02"), 10.10, 0);
    line(1, 601, QStringLiteral("2025-04-02"), -10.10, 0);
    line(2, 600, QStringLiteral("2025-04-03"), 0.70, QVariant());
    line(2, 601, QStringLiteral("2025-04-03"), -0.70, QVariant());
    line(3, 600, QStringLiteral("2025-04-04"), 5.05, 1);
    line(3, 601, QStringLiteral("2025-04-04"), -5.05, 1);
    const struct { Book book; qint64 lines, paise600; } books[] = {{Book::Main, 4, 1080}, {Book::Second, 2, 505}, {Book::Both, 6, 1585}};
    for (const auto& b : books) {
        SCOPED_TRACE(static_cast<int>(b.book));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Ledger l WHERE ") + ledgerBookCondition(b.book)), b.lines);
        EXPECT_EQ(count(QStringLiteral("SELECT %1 FROM Ledger l WHERE l.AccountID = 600 AND %2")
                            .arg(linesPaiseSql(QStringLiteral("l")), ledgerBookCondition(b.book))),
                  b.paise600);
    }
    // The typed lines signed by their side add up to the signed ones.
    EXPECT_EQ(count(QStringLiteral("SELECT %1 FROM Ledger WHERE AccountID = 601").arg(paiseSumSql(typedLineSql()))), -1585);
}

TEST_F(BookRulesTest, TheRepairsPutTheSignedFiguresInStepWithTheTypedOnes) {
    line(1, 600, QStringLiteral("2025-04-02"), 10.10, 0);
    line(1, 601, QStringLiteral("2025-04-02"), -10.10, 0);
    // Signed amounts gone astray: a sign lost, a line off by a fraction, a line with no side.
    db().exec(QStringLiteral("UPDATE Ledger SET Amount1 = 10.10 WHERE AccountID = 601"));
    db().exec(QStringLiteral("UPDATE Ledger SET Amount1 = 10.104 WHERE AccountID = 600"));
    db().exec(QStringLiteral("INSERT INTO Ledger (VoucherID, AccountID, Amount, DC, Amount1) VALUES (2, 602, 3, NULL, 7)"));

    Transaction tx(db());
    EXPECT_EQ(resignOpenings(db()), count(QStringLiteral("SELECT COUNT(*) FROM Account")));
    EXPECT_EQ(resignLedgerLines(db(), {QStringLiteral("OT5 = 'seen'")}), 3);
    tx.commit();

    // Every opening of the main book is now the typed one; the second book keeps its own.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Account WHERE %1 <> %2")
                        .arg(openingPaiseSql(Opening::OfBook, Book::Main, {}), openingPaiseSql(Opening::Typed, Book::Main, {}))),
              0);
    EXPECT_DOUBLE_EQ(opening(Opening::OfBook, Book::Second, 603), 7.5);
    EXPECT_DOUBLE_EQ(opening(Opening::OfBook, Book::Main, 604), -20);
    // Each line with a side is its typed amount signed; the one without keeps its own.
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT Amount1 FROM Ledger WHERE AccountID = 600")), 10.10);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT Amount1 FROM Ledger WHERE AccountID = 601")), -10.10);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT Amount1 FROM Ledger WHERE AccountID = 602")), 7);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Ledger WHERE OT5 = 'seen'")), 3);
    EXPECT_DOUBLE_EQ(*GetBalance(db(), QStringLiteral("601"), QStringLiteral("1")), -90.20);
}
