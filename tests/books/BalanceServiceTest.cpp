/*
 * Checks the balance functions against a few ledger rows whose sums can be worked out by hand.
 * SetUp gives account 500 an opening and lines in two books, and accounts 501 and 502 the odd
 * openings; the tests then ask for balances by mode and date, with one voucher left out, and as
 * written back to the Amount1 column of Account. Reading and writing take the opening from
 * different columns, so a change to one path does not show in the tests of the other.
 */
#include "../accounts/AccountsFixture.h"

#include "books/BalanceService.h"
#include "platform/Numbers.h"

#include <optional>

using namespace vantrel;

namespace {

class BalanceServiceTest : public AccountsFixture {
protected:
    void SetUp() override {
        AccountsFixture::SetUp();
        // 500: opening 100 Dr in the main book, 40 Cr in the second.
        account(500, QStringLiteral("Ramesh Traders"), 16, 100, QStringLiteral("D"), 100, -40);
        // The main book of 500 runs 100, 350.25, 270.15, 280.15 and ends at -719.855, which rounds
        // to -719.86. The second book runs -40, -10, -22.5. A change to one of these lines moves
        // the expected figures in the tests below.
        line(1, 500, QStringLiteral("2025-04-10"), 250.25);
        line(2, 500, QStringLiteral("2025-05-01"), -80.10, QVariant());         // empty book flag: main book
        line(3, 500, QStringLiteral("2025-05-01 18:30:00"), 10);                // a line that carries a time
        line(4, 500, QStringLiteral("2025-06-15"), -1000.005);
        line(5, 500, QStringLiteral("2025-05-01"), 30, 1);                      // second book
        line(6, 500, QStringLiteral("2025-07-01"), -12.5, 1);
        // 501: credit opening, no postings; 502: every opening column empty.
        account(501, QStringLiteral("Supplier"), 17, 250.5, QStringLiteral("C"), -250.5);
        account(502, QStringLiteral("Blank"), 16, QVariant(), QVariant(), QVariant());
    }
};

struct Case {
    const char* what;
    const char* op;  // "asof", "before", "all"
    const char* id;
    const char* mode;
    QDate date;
    // The plain sum, not yet rounded; no value where the account is not found or the mode is not
    // one of "0", "1" and "2".
    std::optional<double> expected;
};

TEST_F(BalanceServiceTest, EveryOperationModeAndDate) {
    const QDate may1(2025, 5, 1);
    const Case cases[] = {
        {"main book, all dates", "all", "500", "1", {}, 100 + 250.25 - 80.10 + 10 - 1000.005},
        {"mode 0 is the main book", "all", "500", "0", {}, 100 + 250.25 - 80.10 + 10 - 1000.005},
        {"second book, all dates", "all", "500", "2", {}, -40 + 30 - 12.5},
        {"as of a day counts the day's lines", "asof", "500", "1", may1, 100 + 250.25 - 80.10 + 10},
        {"before a day leaves them out", "before", "500", "1", may1, 100 + 250.25},
        {"as of the day before equals before the day", "asof", "500", "1", may1.addDays(-1), 100 + 250.25},
        {"second book as of", "asof", "500", "2", may1, -40 + 30},
        {"second book before", "before", "500", "2", may1, -40},
        {"before every line: the opening", "before", "500", "1", QDate(2025, 4, 1), 100},
        {"credit opening without lines", "all", "501", "1", {}, -250.5},
        {"empty openings read as 0", "asof", "502", "2", may1, 0},
        {"id text with trailing letters", "all", "500abc", "1", {}, 100 + 250.25 - 80.10 + 10 - 1000.005},
        {"unknown account", "all", "9999", "1", {}, std::nullopt},
        {"letters only: account 0", "all", "abc", "1", {}, std::nullopt},
        {"mode 3", "all", "500", "3", {}, std::nullopt},
        {"empty mode", "asof", "500", "", may1, std::nullopt},
        {"mode with a blank", "all", "500", "1 ", {}, std::nullopt},
        {"mode 01", "all", "500", "01", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString id = QString::fromLatin1(c.id), mode = QString::fromLatin1(c.mode);
        std::optional<double> got;
        // Compared as QLatin1String because == on two const char pointers would compare addresses,
        // not the letters.
        if (QLatin1String(c.op) == QLatin1String("asof")) got = GetBalanceAsOf(db(), id, mode, c.date);
        else if (QLatin1String(c.op) == QLatin1String("before")) got = GetBalanceBefore(db(), id, mode, c.date);
        else got = GetBalance(db(), id, mode);
        // An ASSERT, since the next lines read both values: a balance returned where none is
        // expected would otherwise dereference an empty optional.
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (got) {
            // The sum of the first case is -719.855, while the service answers to the paisa, so
            // the expected figure is rounded half away from zero to -719.86 first.
            EXPECT_DOUBLE_EQ(*got, roundHalfAway(*c.expected, 2));
        }
    }
}

TEST_F(BalanceServiceTest, EachLineCountsAtThePaisaItShows) {
    // Three stored lines of 0.005 each show 0.01 in the ledger, so the balance is 0.03; a double
    // sum rounded once at its end would say 0.02, less than the lines it lists.
    account(600, QStringLiteral("Paise"), 16, 0, QStringLiteral("D"), 0);
    for (int i = 0; i < 3; ++i) line(10 + i, 600, QStringLiteral("2025-04-02"), 0.005);
    EXPECT_DOUBLE_EQ(*GetBalance(db(), QStringLiteral("600"), QStringLiteral("1")), 0.03);
    // Compared as whole paise, where no floating-point tolerance can hide a difference: 1 + 1 + 1
    // = 3.
    EXPECT_EQ(accountBalance(db(), 600, Book::Main, BalanceSpan::All)->paise(), 3);
}

TEST_F(BalanceServiceTest, APartysBalanceLeavesTheOpenEntryOut) {
    const QDate may1(2025, 5, 1);
    struct PartyCase {
        const char* what;
        Book book;
        // The voucher whose lines are left out; 0 leaves out none, as the vouchers here start at
        // 1. Without voucher 2 its -80.10 drops out and 280.15 becomes 360.25.
        qint64 except;
        double expected;
    };
    const PartyCase cases[] = {
        {"main book as of the day", Book::Main, 0, 100 + 250.25 - 80.10 + 10},
        {"without the entry open in the screen", Book::Main, 2, 100 + 250.25 + 10},
        {"second book from its own opening", Book::Second, 0, -40 + 30},
        {"second book without its entry", Book::Second, 5, -40},
    };
    for (const PartyCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<double> got = GetPartyBalance(db(), 500, c.book, may1, c.except);
        ASSERT_TRUE(got.has_value());
        EXPECT_DOUBLE_EQ(*got, roundHalfAway(c.expected, 2));
    }
    EXPECT_FALSE(GetPartyBalance(db(), 9999, Book::Main, may1).has_value());
}

TEST_F(BalanceServiceTest, UpdateAllWritesEveryAccountAsOfTheDate) {
    // OpBal signed by DC: "D" adds, "C" or empty subtracts; OpBal1 is not read here.
    db().exec(QStringLiteral("UPDATE Account SET OpBal = 500, DC = NULL, OpBal1 = 999 WHERE AccountID = 502"));
    line(20, 502, QStringLiteral("2025-05-01"), 700);
    // One day after the date asked for, so it must not count: 502 comes to -500 + 700 = 200. With
    // this line it would be 201, and with OpBal1 as the opening 1699.
    line(21, 502, QStringLiteral("2025-05-02"), 1);
    const int written = UpdateAllAccountBalances(db(), QDate(2025, 5, 1));
    // Accounts without a ledger line are counted as written too, so the number returned equals the
    // rows of Account.
    EXPECT_EQ(written, count(QStringLiteral("SELECT COUNT(*) FROM Account")));
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT Amount1 FROM Account WHERE AccountID = 500")), 280.15);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT Amount1 FROM Account WHERE AccountID = 501")), -250.5);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT Amount1 FROM Account WHERE AccountID = 502")), 200);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT Amount1 FROM Account WHERE AccountID = 1")), 0);
}

TEST_F(BalanceServiceTest, UpdateOneReadsOpBal1AndAllDates) {
    EXPECT_TRUE(UpdateAccountBalance(db(), 500));
    // The signed opening of 100 and the four main book lines, the one of June included; the update
    // as of 1 May above gives 280.15 for the same account.
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT Amount1 FROM Account WHERE AccountID = 500")), -719.86);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT Amount1 FROM Account WHERE AccountID = 501")), 0);  // untouched
    EXPECT_FALSE(UpdateAccountBalance(db(), QStringLiteral("9999")));
}

} // namespace
