#include "BooksFixture.h"
#include "Books.h"

#include "books/BalanceService.h"
#include "platform/Money.h"
#include "reports/AccountStatement.h"
#include "reports/CashBook.h"
#include "reports/Interest.h"
#include "reports/LedgerQuery.h"

#include <algorithm>
#include <random>

using namespace vantrel;

namespace {

class LedgerQueryTest : public BooksFixture {};

struct LedgerCase {
    const char* what;
    QDate from, to;
    Book book;
    double opening;
    std::vector<double> balances;  // after each line
    double debit, credit, closing;
};

TEST_F(LedgerQueryTest, LedgerViewCases) {
    const QDate apr1(2025, 4, 1), apr10(2025, 4, 10), may1(2025, 5, 1), may31(2025, 5, 31);
    const LedgerCase cases[] = {
        {"postings on From and To, credit opening, empty DC", may1, may31, Book::Main, -200, {0, -100, -150}, 200, 150, -150},
        {"both books take the second-book row", may1, may31, Book::Both, -200, {0, -100, 900, 850}, 1200, 150, 850},
        {"second book alone opens at its own opening", may1, may31, Book::Second, 0, {1000}, 1000, 0, 1000},
        {"before every line: the credit opening", apr1, apr10, Book::Main, -500, {}, 0, 0, -500},
        {"From after To: empty, closing = opening", may31, may1, Book::Main, -100, {}, 0, 0, -100},
        {"a day's lines with a time of day count on that day", may31, may31, Book::Main, -100, {-150}, 0, 50, -150},
    };
    for (const LedgerCase& c : cases) {
        SCOPED_TRACE(c.what);
        const AccountLedger l = accountLedger(db(), 600, {c.from, c.to, c.book});
        EXPECT_EQ(l.accountName, QStringLiteral("Renamed & Co"));
        EXPECT_DOUBLE_EQ(l.opening, c.opening);
        ASSERT_EQ(l.lines.size(), c.balances.size());
        for (size_t i = 0; i < c.balances.size(); ++i) EXPECT_DOUBLE_EQ(l.lines[i].balance, c.balances[i]) << i;
        EXPECT_DOUBLE_EQ(l.totalDebit, c.debit);
        EXPECT_DOUBLE_EQ(l.totalCredit, c.credit);
        EXPECT_DOUBLE_EQ(l.closing, c.closing);
    }
}

TEST_F(LedgerQueryTest, LinesComeInDateOrderWithTheirSides) {
    const AccountLedger l = accountLedger(db(), 600, {QDate(2025, 5, 1), QDate(2025, 5, 31), Book::Main});
    ASSERT_EQ(l.lines.size(), 3u);
    EXPECT_EQ(l.lines[0].date, QDate(2025, 5, 1));
    EXPECT_TRUE(l.lines[0].isDebit);
    EXPECT_FALSE(l.lines[1].isDebit);  // empty DC
    EXPECT_DOUBLE_EQ(l.lines[1].amount, 100);
    EXPECT_EQ(l.lines[2].voucherId, 5);
    EXPECT_EQ(balanceText(l.lines[0].balance), QStringLiteral("0.00 Cr."));
    EXPECT_EQ(balanceText(-150), QStringLiteral("150.00 Cr."));
    EXPECT_EQ(balanceText(12.345), QStringLiteral("12.35 Dr."));
}

// The lines of one voucher on one day stand in the order they were written, whatever order their
// sides and amounts sort in, and each carries the balance after it; for each account of a call.
TEST_F(LedgerQueryTest, TheLinesOfOneVoucherAndDayStandInTheOrderTheyWereWritten) {
    for (qint64 account : {701, 702}) {
        this->account(account, QStringLiteral("Written %1").arg(account), 25, 0, QStringLiteral("D"), 0);
        line(8, account, QStringLiteral("2025-05-09"), 1000);
        // Sorted by side and amount they would read 100 Cr., 50 Dr., 300 Dr.
        line(9, account, QStringLiteral("2025-05-10"), 300);
        line(9, account, QStringLiteral("2025-05-10"), -100);
        line(9, account, QStringLiteral("2025-05-10"), 50);
        line(10, account, QStringLiteral("2025-05-10"), -25);
    }
    const auto ledgers = accountLedgers(db(), {702, 701}, {QDate(2025, 5, 1), QDate(2025, 5, 31), Book::Main});
    ASSERT_EQ(ledgers.size(), 2u);
    for (const AccountLedger& l : ledgers) {
        SCOPED_TRACE(l.accountId);
        QStringList shown;
        for (const LedgerLine& line : l.lines)
            shown << QStringLiteral("%1 %2%3 = %4").arg(line.voucherId).arg(line.amount).arg(line.isDebit ? "Dr" : "Cr").arg(line.balance);
        EXPECT_EQ(shown.join(QStringLiteral(", ")),
                  QStringLiteral("8 1000Dr = 1000, 9 300Dr = 1300, 9 100Cr = 1200, 9 50Dr = 1250, 10 25Cr = 1225"));
        EXPECT_DOUBLE_EQ(l.closing, 1225);
    }
    EXPECT_EQ(ledgers[0].accountId, 702);
    // The cash and bank book of the same lines: each line between the balances before and after it.
    QStringList cash;
    for (const CashBookLine& line : loadCashBankBook(db(), 701, QDate(2025, 5, 1), QDate(2025, 5, 31)).lines)
        cash << QStringLiteral("%1 %2 %3/%4 %5").arg(line.voucherId).arg(line.before).arg(line.receipt).arg(line.payment).arg(line.after);
    EXPECT_EQ(cash.join(QStringLiteral(", ")), QStringLiteral("8 0 1000/0 1000, 9 1000 300/0 1300, 9 1300 0/100 1200, 9 1200 50/0 1250, "
                                                             "10 1250 0/25 1225"));
}

// A line's side is "D" exactly: a "d" line is a credit in the period's totals as in its rows.
TEST_F(LedgerQueryTest, ALowerCaseDLineIsACreditInTheTotalsAsInTheRows) {
    post(7, QStringLiteral("2025-05-20"), -30, QStringLiteral("d"));
    const LedgerPeriod p{QDate(2025, 5, 1), QDate(2025, 5, 31), Book::Main};
    const AccountLedger l = accountLedger(db(), 600, p);
    const auto totals = accountTotals(db(), {600}, p);
    ASSERT_EQ(totals.size(), 1u);
    EXPECT_DOUBLE_EQ(l.totalCredit, 180);
    EXPECT_DOUBLE_EQ(totals[0].debit, l.totalDebit);
    EXPECT_DOUBLE_EQ(totals[0].credit, l.totalCredit);
    EXPECT_DOUBLE_EQ(totals[0].closing, l.closing);
    expectBooksBalanced(db());
}

TEST(LedgerTexts, OpeningBoxShowsTwoOrThreeDecimalsWithoutGrouping) {
    const std::pair<double, const char*> cases[] = {
        {1234567.5, "1234567.50 Dr."}, {-12.345, "12.345 Cr."}, {0, "0.00 Cr."}, {7.1239, "7.124 Dr."}, {-0.0004, "0.00 Cr."},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(openingBalanceText(value), QString::fromLatin1(text)) << value;
}

TEST_F(LedgerQueryTest, NamesAreMatchedExactlyAndRenamedAccountsKeepTheirLines) {
    EXPECT_EQ(accountIdByName(db(), QStringLiteral("renamed & co")), 600);
    EXPECT_EQ(accountIdByName(db(), QStringLiteral("Ram's 100% *Store")), std::nullopt);  // the old name
    EXPECT_EQ(accountIdByName(db(), QStringLiteral("%")), std::nullopt);
    EXPECT_EQ(accountIdByName(db(), QStringLiteral("Oth*")), std::nullopt);
    db().exec(QStringLiteral("UPDATE Account SET AccountName = ? WHERE AccountID = 601"), {QStringLiteral("O'Brien 50% *")});
    EXPECT_EQ(accountIdByName(db(), QStringLiteral("o'brien 50% *")), 601);
    EXPECT_THROW(accountLedger(db(), 9999, {QDate(2025, 5, 1), QDate(2025, 5, 31)}), LedgerError);
}

// Every reader closes the fixture at the balance the ledger view shows, and the main book at the
// balance service's (trial balance) figure.
TEST_F(LedgerQueryTest, EveryViewClosesAtTheSameBalance) {
    const QDate from(2025, 5, 1), to(2025, 5, 31);
    for (Book book : {Book::Main, Book::Both, Book::Second}) {
        const LedgerPeriod p{from, to, book};
        const double closing = accountLedger(db(), 600, p).closing;
        EXPECT_DOUBLE_EQ(dayWiseLedger(db(), 600, p).closing, closing);
        const auto totals = accountTotals(db(), {601, 600}, p);
        ASSERT_EQ(totals.size(), 2u);
        EXPECT_EQ(totals[1].accountId, 600);
        EXPECT_DOUBLE_EQ(totals[1].closing, closing);
        const auto group = accountLedgers(db(), groupAccountIds(db(), 16), p);
        const auto it = std::find_if(group.begin(), group.end(), [](const AccountLedger& l) { return l.accountId == 600; });
        ASSERT_NE(it, group.end());
        EXPECT_DOUBLE_EQ(it->closing, closing);
        const auto all = accountLedgers(db(), allAccountIds(db()), p);
        EXPECT_TRUE(std::any_of(all.begin(), all.end(), [&](const AccountLedger& l) { return l.accountId == 600 && l.closing == closing; }));
        if (book == Book::Both) {
            EXPECT_DOUBLE_EQ(accountStatement(db(), 600, from, to).closing, closing);
        }
    }
    EXPECT_DOUBLE_EQ(accountLedger(db(), 600, {from, to, Book::Main}).closing,
                     *GetBalanceAsOf(db(), QStringLiteral("600"), QStringLiteral("1"), to));
    EXPECT_DOUBLE_EQ(accountLedger(db(), 600, {from, to, Book::Second}).closing,
                     *GetBalanceAsOf(db(), QStringLiteral("600"), QStringLiteral("2"), to));
}

// The ledger reads only the openings and sums its own lines; the totals read both sums: the two agree
// to the paisa, whatever the period's bounds (a month's first day, inside a month, across months,
// From after To) and book.
TEST_F(LedgerQueryTest, TheLedgerAndTheTotalsAgreeOverEveryPeriod) {
    post(7, QStringLiteral("2025-04-20"), 33.35, QStringLiteral("D"));
    post(8, QStringLiteral("2025-05-10"), -20.05, QStringLiteral("C"));
    const std::pair<QDate, QDate> periods[] = {{QDate(2025, 4, 1), QDate(2025, 4, 30)}, {QDate(2025, 4, 21), QDate(2025, 5, 9)},
                                               {QDate(2025, 5, 1), QDate(2025, 5, 31)}, {QDate(2025, 5, 11), QDate(2025, 6, 30)},
                                               {QDate(2025, 5, 31), QDate(2025, 5, 1)}};
    for (const auto& [from, to] : periods)
        for (Book book : {Book::Main, Book::Both, Book::Second}) {
            SCOPED_TRACE(from.toString(Qt::ISODate).toStdString() + " " + to.toString(Qt::ISODate).toStdString() + " book " +
                         std::to_string(static_cast<int>(book)));
            const LedgerPeriod p{from, to, book};
            const AccountLedger l = accountLedger(db(), 600, p);
            const auto t = accountTotals(db(), {600}, p);
            ASSERT_EQ(t.size(), 1u);
            EXPECT_EQ(money::Amount::rounded(l.opening), money::Amount::rounded(t[0].opening));
            EXPECT_EQ(money::Amount::rounded(l.totalDebit), money::Amount::rounded(t[0].debit));
            EXPECT_EQ(money::Amount::rounded(l.totalCredit), money::Amount::rounded(t[0].credit));
            EXPECT_EQ(money::Amount::rounded(l.closing), money::Amount::rounded(t[0].closing));
            EXPECT_EQ(money::Amount::rounded(dayWiseLedger(db(), 600, p).opening), money::Amount::rounded(t[0].opening));
        }
}

TEST_F(LedgerQueryTest, DayWiseSumsPerDateTypeAndSide) {
    post(7, QStringLiteral("2025-05-10"), -20, QStringLiteral("C"));
    post(8, QStringLiteral("2025-05-10"), 5, QStringLiteral("D"));
    const AccountLedger d = dayWiseLedger(db(), 600, {QDate(2025, 5, 1), QDate(2025, 5, 31), Book::Main});
    ASSERT_EQ(d.lines.size(), 4u);
    EXPECT_EQ(d.lines[1].date, QDate(2025, 5, 10));
    EXPECT_FALSE(d.lines[1].isDebit);  // credit first
    EXPECT_DOUBLE_EQ(d.lines[1].amount, 120);
    EXPECT_TRUE(d.lines[2].isDebit);
    EXPECT_DOUBLE_EQ(d.lines[2].amount, 5);
    EXPECT_DOUBLE_EQ(d.closing, -165);
}

TEST_F(LedgerQueryTest, GroupTakesItsWholeSubtree) {
    const qint64 sub = db().nextNumber(QStringLiteral("AccountsGroup"), QStringLiteral("AccountsGroupID"));
    db().exec(QStringLiteral("INSERT INTO AccountsGroup (AccountsGroupID, AccountsGroupName, UnderGroupID) VALUES (?, 'Sub', 16)"), {sub});
    db().exec(QStringLiteral("INSERT INTO AccountsGroup (AccountsGroupID, AccountsGroupName, UnderGroupID) VALUES (?, 'SubSub', ?)"),
              {sub + 1, sub});
    account(700, QStringLiteral("Deep"), sub + 1, 10, QStringLiteral("D"), 10, 0);
    const auto ids = groupAccountIds(db(), 16);
    EXPECT_NE(std::find(ids.begin(), ids.end(), 700), ids.end());
    EXPECT_NE(std::find(ids.begin(), ids.end(), 600), ids.end());
    const auto subIds = groupAccountIds(db(), sub);
    EXPECT_EQ(subIds, std::vector<qint64>{700});
}

// A period reaching back reads the part before the open year from the previous year's file, for
// an account the roll-over carried (renamed since); from the open year's first day the open year's
// own opening stands, the step to it a line of its own.
TEST_F(LedgerQueryTest, PreviousYearFileGivesTheEarlierPart) {
    const QString path = home.file(QStringLiteral("prev.mdb"));
    createDatabase(path, QStringLiteral("p"), DbKind::Company);
    Database prev = Database::open(path, QStringLiteral("p"));
    prev.exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, OpBal1, MadeStamp) VALUES (600, 'Old name', -40, 6001)"));
    prev.exec(QStringLiteral("INSERT INTO Ledger (VoucherID, EntryDate, AccountID, Amount, DC, Amount1) VALUES (1, '2025-03-01', 600, 60, 'D', 60)"));
    prev.exec(QStringLiteral("INSERT INTO Ledger (VoucherID, EntryDate, AccountID, Amount, DC, Amount1) VALUES (2, '2025-03-20', 600, 10, 'C', -10)"));
    db().exec(QStringLiteral("UPDATE Account SET LastYearID = AccountID, LastYearStamp = 6001 WHERE AccountID = 600"));
    LedgerPeriod p{QDate(2025, 3, 10), QDate(2025, 4, 30), Book::Main, &prev, QDate(2025, 4, 1)};
    const AccountLedger l = accountLedger(db(), 600, p);
    EXPECT_DOUBLE_EQ(l.opening, 20);  // -40 + 60 at 10 March, from the previous file
    ASSERT_EQ(l.lines.size(), 3u);    // 20 March from the previous file, the opening's step, 20 April from the open one
    EXPECT_EQ(l.lines[0].date, QDate(2025, 3, 20));
    EXPECT_TRUE(l.lines[0].lastYear);
    EXPECT_EQ(l.lines[1].date, QDate(2025, 4, 1));
    EXPECT_DOUBLE_EQ(l.lines[1].balance, -500);  // the open year's opening, not last year's 10 Dr.
    EXPECT_EQ(l.lines[2].date, QDate(2025, 4, 20));
    EXPECT_FALSE(l.lines[2].lastYear);
    EXPECT_DOUBLE_EQ(l.closing, -200);
    EXPECT_EQ(l.accountName, QStringLiteral("Renamed & Co"));
    prev.close();
    EXPECT_THROW(Database::open(path, QStringLiteral("not it")), DbError);
}

// The ledger view's kinds hold in both files: a stock line of the previous year, before From or
// after it, and a simple receipt of the open year are neither lines nor part of the opening.
TEST_F(LedgerQueryTest, TheTrialKindsHoldAcrossBothYearsFiles) {
    const QString path = home.file(QStringLiteral("prev.mdb"));
    createDatabase(path, QStringLiteral("p"), DbKind::Company);
    Database prev = Database::open(path, QStringLiteral("p"));
    prev.exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, OpBal1, MadeStamp) VALUES (600, 'Old name', -40, 6001)"));
    const char* prevLines[] = {"(1, '2025-03-01', 'Journal', 600, 60, 'D', 60)", "(2, '2025-03-05', 'Stock Issue', 600, 7, 'D', 7)",
                               "(3, '2025-03-20', 'Stock Receive', 600, 9, 'C', -9)"};
    for (const char* values : prevLines)
        prev.exec(QStringLiteral("INSERT INTO Ledger (VoucherID, EntryDate, TranType, AccountID, Amount, DC, Amount1) VALUES ") +
                  QLatin1String(values));
    db().exec(QStringLiteral("UPDATE Ledger SET TranType = 'Simple Receipt' WHERE VoucherID = 3"));  // 10 May, 100 Cr.
    db().exec(QStringLiteral("UPDATE Account SET LastYearID = AccountID, LastYearStamp = 6001 WHERE AccountID = 600"));
    LedgerPeriod p{QDate(2025, 3, 10), QDate(2025, 5, 31), Book::Main, &prev, QDate(2025, 4, 1)};
    p.kinds = LineKinds::Trial;
    const AccountLedger l = accountLedger(db(), 600, p);
    EXPECT_DOUBLE_EQ(l.opening, 20);  // -40 + 60; the 5 March stock line does not count
    std::vector<qint64> vouchers;
    for (const LedgerLine& line : l.lines) vouchers.push_back(line.voucherId);
    EXPECT_EQ(vouchers, (std::vector<qint64>{0, 1, 2, 5}));  // the opening's step, the open year's 20 April, 1 May and 31 May lines
    EXPECT_DOUBLE_EQ(l.closing, -500 + 300 + 200 - 50);
    EXPECT_DOUBLE_EQ(accountTotals(db(), {600}, p).front().closing, l.closing);
    p.kinds = LineKinds::Every;
    EXPECT_DOUBLE_EQ(accountLedger(db(), 600, p).closing, -500 + 300 + 200 - 100 - 50);
    prev.close();
}

// A generated stretch of books: the continuous ledger of every account (main book) closes each
// account at the balance service's figure, the trial balance's source.
TEST_F(LedgerQueryTest, ContinuousLedgerClosesEveryAccountAtTheTrialBalance) {
    std::mt19937 rng(11);
    for (qint64 a = 0; a < 40; ++a)
        account(800 + a, QStringLiteral("Party %1").arg(a), 16, a * 3, a % 2 ? "D" : "C", a % 2 ? a * 3.0 : -a * 3.0, a);
    Transaction tx(db());
    for (int v = 0; v < 1500; ++v) {
        const qint64 dr = 800 + rng() % 40, cr = 800 + rng() % 40;
        const double amount = (rng() % 100000) / 100.0;
        const QString date = QDate(2025, 4, 1).addDays(static_cast<int>(rng() % 365)).toString(Qt::ISODate);
        const int on5 = v % 9 == 0 ? 1 : 0;
        line(1000 + v, dr, date, amount, on5);
        line(1000 + v, cr, date, -amount, on5);
    }
    tx.commit();
    const QDate from(2025, 7, 1), to(2025, 12, 31);
    const auto ledgers = accountLedgers(db(), allAccountIds(db()), {from, to, Book::Main});
    int checked = 0;
    for (const AccountLedger& l : ledgers) {
        const auto tb = GetBalanceAsOf(db(), QString::number(l.accountId), QStringLiteral("1"), to);
        ASSERT_TRUE(tb.has_value());
        EXPECT_DOUBLE_EQ(l.closing, *tb) << l.accountId;
        EXPECT_DOUBLE_EQ(l.opening, *GetBalanceBefore(db(), QString::number(l.accountId), QStringLiteral("1"), from)) << l.accountId;
        checked += l.accountId >= 800 && l.accountId < 840 ? 1 : 0;
    }
    EXPECT_EQ(checked, 40);
}

struct InterestCase {
    const char* what;
    const char* yearDays;
    double openingInterest, postingInterest, net;
};

// Opening 3000 Dr on 1 April, a credit of 1500 on the 11th, To 30 April, 18% Dr and 12% Cr.
TEST(Interest, WorkedCaseUnderBothYearDays) {
    AccountLedger l;
    l.opening = 3000;
    LedgerLine credit;
    credit.date = QDate(2025, 4, 11);
    credit.amount = 1500;
    l.lines.push_back(credit);
    const InterestCase cases[] = {
        {"365 days", "365", 42.90, 9.37, 33.53},  // 18/100*3000*29/365, 12/100*1500*19/365
        {"360 days", "360", 43.50, 9.50, 34.00},
        {"anything else counts 365", "abc", 42.90, 9.37, 33.53},
    };
    for (const InterestCase& c : cases) {
        SCOPED_TRACE(c.what);
        const InterestTerms t = interestTermsFromText("18", "12%", c.yearDays, "", "", false);
        const InterestSheet s = interestSheet(l, QDate(2025, 4, 1), QDate(2025, 4, 30), t);
        ASSERT_EQ(s.lines.size(), 2u);
        EXPECT_EQ(s.lines[0].days, 29);
        EXPECT_TRUE(s.lines[0].isDebit);
        EXPECT_DOUBLE_EQ(s.lines[0].interest, c.openingInterest);
        EXPECT_EQ(s.lines[1].days, 19);
        EXPECT_DOUBLE_EQ(s.lines[1].interest, c.postingInterest);
        EXPECT_DOUBLE_EQ(s.net, c.net);
        EXPECT_DOUBLE_EQ(s.totalDebit, 3000);
        EXPECT_DOUBLE_EQ(s.totalCredit, 1500);
    }
}

struct DaysCase {
    const char* what;
    const char* grace;
    bool endDay;
    int days;
    double interest;
};

TEST(Interest, GraceDaysAndTheEndDay) {
    // A debit of 3650 dated on To at 12% a year.
    const DaysCase cases[] = {
        {"on To, no grace", "", false, 0, 0},
        {"5 grace days go negative", "5", false, -5, -6.00},
        {"the end day adds one", "5", true, -4, -4.80},
        {"a negative grace adds days", "-5", false, 5, 6.00},
        {"letters count as none", "abc", true, 1, 1.20},
    };
    for (const DaysCase& c : cases) {
        SCOPED_TRACE(c.what);
        AccountLedger l;
        LedgerLine d;
        d.date = QDate(2025, 4, 30);
        d.isDebit = true;
        d.amount = 3650;
        l.lines.push_back(d);
        const InterestTerms t = interestTermsFromText("12", "", "365", c.grace, "", c.endDay);
        const InterestSheet s = interestSheet(l, QDate(2025, 4, 1), QDate(2025, 4, 30), t);
        EXPECT_EQ(s.lines[1].days, c.days);
        EXPECT_DOUBLE_EQ(s.lines[1].interest, c.interest);
    }
    // A zero opening stands on the credit side with no interest.
    const InterestSheet empty = interestSheet(AccountLedger{}, QDate(2025, 4, 1), QDate(2025, 4, 30), InterestTerms{});
    ASSERT_EQ(empty.lines.size(), 1u);
    EXPECT_FALSE(empty.lines[0].isDebit);
    EXPECT_DOUBLE_EQ(empty.net, 0);
}

} // namespace

// A report takes no write lock on the company file: it runs to the end while another desk reads.
TEST_F(LedgerQueryTest, ALedgerRunsWhileAnotherConnectionHoldsARead) {
    Database reader = Database::open(db().path(), QStringLiteral("k"));
    reader.exec(QStringLiteral("BEGIN"));
    reader.scalar(QStringLiteral("SELECT COUNT(*) FROM Ledger"));
    db().setBusyTimeout(200);
    AccountLedger l;
    EXPECT_NO_THROW(l = accountLedger(db(), 600, {QDate(2025, 5, 1), QDate(2025, 5, 31), Book::Both}));
    EXPECT_DOUBLE_EQ(l.closing, 850);
    std::vector<AccountLedger> many;
    EXPECT_NO_THROW(many = accountLedgers(db(), {600, 600}, {QDate(2025, 5, 1), QDate(2025, 5, 31), Book::Main}));
    EXPECT_EQ(many.size(), 2u);
    reader.exec(QStringLiteral("COMMIT"));
}

// A ledger's texts live in a pool of its own: over lines filling several blocks of the list, each
// reads back its texts as written (none, empty, plain, beyond ASCII, longer than a block of the
// pool); the words put before the opening from a passing text, a copy and a moved ledger keep
// theirs after their source is gone and its memory taken by the next ledger read.
TEST_F(LedgerQueryTest, EveryLineKeepsItsTextsInTheLedgersOwnPool) {
    this->account(704, QStringLiteral("Pooled"), 25, 0, QStringLiteral("D"), 0);
    constexpr int n = 1500;
    const QString longText(40000, QLatin1Char('x'));
    db().exec(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?) "
                             "INSERT INTO Ledger (VoucherID, EntryDate, AccountID, Amount, DC, Amount1, ON5, TranType, AccountName, OT5, OM6,"
                             " ShortNarration) SELECT 100 + i, date('2025-05-01', '+' || i || ' days'), 704, i, 'D', i, 0, 'Journal',"
                             " 'Pooled', 'party ' || i, CASE WHEN i = ? THEN ? WHEN i % 4 = 0 THEN NULL WHEN i % 4 = 1 THEN ''"
                             " WHEN i % 4 = 2 THEN 'plain ' || i ELSE 'दवा ' || i END, 'n' || i FROM k"),
              {n, n, longText});
    struct Remark {
        const char* what;
        int i;
        QString remarks;  // null for a NULL OM6
    };
    const Remark remarks[] = {
        {"NULL stays none", 4, QString()},         {"empty stays empty", 1, QStringLiteral("")},
        {"plain", 2, QStringLiteral("plain 2")},   {"beyond ASCII", 3, QStringLiteral("दवा 3")},
        {"in the last block", 1499, QStringLiteral("दवा 1499")}, {"longer than a block", n, longText},
    };
    const LedgerPeriod period{QDate(2025, 5, 1), QDate(2030, 1, 1), Book::Main};
    const auto expectLines = [&](const AccountLedger& l, size_t first) {
        ASSERT_EQ(l.lines.size(), first + n);
        double balance = 0;
        for (int i = 1; i <= n; ++i) {
            const LedgerLine& line = l.lines[first + size_t(i) - 1];
            balance += i;
            ASSERT_EQ(line.name, QStringLiteral("party %1").arg(i)) << i;
            ASSERT_EQ(line.narration, QStringLiteral("n%1").arg(i)) << i;
            ASSERT_EQ(line.postedAs, QStringLiteral("Pooled")) << i;
            ASSERT_EQ(line.tranType, QStringLiteral("Journal")) << i;
            ASSERT_DOUBLE_EQ(line.balance, balance) << i;
        }
        for (const Remark& r : remarks) {
            SCOPED_TRACE(r.what);
            const QStringView got = l.lines[first + size_t(r.i) - 1].remarks;
            EXPECT_EQ(got.isNull(), r.remarks.isNull());
            EXPECT_TRUE(got == r.remarks);
        }
        EXPECT_DOUBLE_EQ(l.closing, balance);
    };
    std::vector<AccountLedger> read;
    read.push_back(accountLedger(db(), 704, period));
    sayOfTheOpening(read.front(), period.from, QStringLiteral("no last year for %1").arg(n));
    read.push_back(read.front());  // moves the ledger as the list grows
    const AccountLedger copy = read.front();
    read.clear();
    // Ledgers read next from a month later take more memory than was freed: it holds other texts
    // where these were.
    std::vector<AccountLedger> next;
    for (int k = 0; k < 3; ++k) next.push_back(accountLedger(db(), 704, {QDate(2025, 6, 1), period.to, Book::Main}));
    ASSERT_EQ(next.back().lines.size(), size_t(n - 30));
    EXPECT_EQ(next.back().lines.front().name, QStringLiteral("party 31"));
    ASSERT_FALSE(copy.lines.empty());
    EXPECT_TRUE(copy.lines[0].step);
    EXPECT_EQ(copy.lines[0].name, QStringLiteral("Opening Balance"));
    EXPECT_EQ(copy.lines[0].remarks, QStringLiteral("no last year for 1500"));
    expectLines(copy, 1);
}

// A list whose lines or pool were moved away (a ledger handed to its window, this year's pool taken
// over by the merged list) is empty, and lines added to it again keep their texts to themselves: the
// list that took its pool goes on adding its own texts where it left off.
TEST(LedgerLines, AListMovedFromIsEmptyAndItsNextTextsAreItsOwn) {
    const QString first = QStringLiteral("first"), other = QStringLiteral("other"), third = QStringLiteral("third");
    const auto lineOf = [](const QString& name) {
        LedgerLine l;
        l.name = name;
        return l;
    };
    for (const bool wholeList : {false, true}) {
        SCOPED_TRACE(wholeList ? "the list moved" : "its pool taken over");
        LedgerLines from;
        from.push_back(lineOf(first));
        LedgerLines to;
        if (wholeList) {
            to = std::move(from);
            ASSERT_TRUE(from.empty());
            EXPECT_EQ(from.size(), 0u);
            EXPECT_TRUE(from.begin() == from.end());
        } else {
            to.texts() = std::move(from.texts());
            to.add() = from[0];
        }
        from.push_back(lineOf(other));
        to.push_back(lineOf(third));
        ASSERT_EQ(to.size(), 2u);
        EXPECT_EQ(from.back().name, other);
        EXPECT_EQ(to[0].name, first);
        EXPECT_EQ(to[1].name, third);
    }
}

// A line of words about the opening views its words until it is put in a list: a passing text
// would be gone by then, so none is taken.
template <class Words>
constexpr bool openingWordsTake = requires(Words w) { openingWords(0, QDate(), std::forward<Words>(w)); };

TEST(LedgerLines, OpeningWordsTakeNoPassingText) {
    EXPECT_TRUE(openingWordsTake<const QString&>);
    EXPECT_FALSE(openingWordsTake<QString>);
    EXPECT_FALSE(openingWordsTake<const char*>);
}

// A voucher's run of lines on one day longer than a chunk of the read, its lines held by the account's
// index in the reverse of the order they were written and a line of the account before it: each
// stands in the order it was written with the balance after it, in the ledger and in the cash book,
// and the run is sorted once, whatever its length (bench: the books of one long voucher).
TEST_F(LedgerQueryTest, ALongRunOfOneVouchersLinesStandsInWrittenOrderAcrossTheReadsChunks) {
    this->account(703, QStringLiteral("Collections"), 25, 0, QStringLiteral("D"), 0);
    line(76, 703, QStringLiteral("2025-05-10"), 7);
    constexpr int n = 4100;
    db().exec(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?) "
                             "INSERT INTO Ledger (VoucherID, EntryDate, AccountID, Amount, DC, Amount1, ON5, TranType, AccountName) "
                             "SELECT 77, '2025-05-10', 703, ? - i, CASE WHEN i % 3 = 0 THEN 'C' ELSE 'D' END,"
                             " CASE WHEN i % 3 = 0 THEN i - ? ELSE ? - i END, 0, 'Journal', 'Collections' FROM k"),
              {n, n + 1, n + 1, n + 1});
    line(78, 703, QStringLiteral("2025-05-10"), -5);
    // As written: 7, then n, n - 1, ... 1 (every third a credit), then 5 Cr.
    std::vector<double> written{7};
    for (int i = 1; i <= n; ++i) written.push_back(i % 3 == 0 ? -(n + 1 - i) : n + 1 - i);
    written.push_back(-5);
    const AccountLedger l = accountLedger(db(), 703, {QDate(2025, 5, 1), QDate(2025, 5, 31), Book::Main});
    ASSERT_EQ(l.lines.size(), written.size());
    double balance = 0;
    for (size_t k = 0; k < written.size(); ++k) {
        balance += written[k];
        ASSERT_DOUBLE_EQ(l.lines[k].isDebit ? l.lines[k].amount : -l.lines[k].amount, written[k]) << k;
        ASSERT_DOUBLE_EQ(l.lines[k].balance, balance) << k;
    }
    EXPECT_DOUBLE_EQ(l.closing, balance);
    const CashBankBookResult cash = loadCashBankBook(db(), 703, QDate(2025, 5, 1), QDate(2025, 5, 31));
    ASSERT_EQ(cash.lines.size(), written.size());
    double before = 0;
    for (size_t k = 0; k < written.size(); ++k) {
        const CashBookLine& c = cash.lines[k];
        ASSERT_DOUBLE_EQ(c.debit ? c.receipt : -c.payment, written[k]) << k;
        ASSERT_DOUBLE_EQ(c.before, before) << k;
        before += written[k];
        ASSERT_DOUBLE_EQ(c.after, before) << k;
    }
    EXPECT_DOUBLE_EQ(cash.closing, balance);
}
