#pragma once
// The one reader of an account's books: every ledger view, print and group list goes through here.
// Accounts are taken by AccountID, so a renamed account keeps its postings and a name holding ' % *
// is only ever a bound value. Each call is set-based: the opening is one SUM, the rows one ordered
// statement, a list of accounts one GROUP BY plus one statement, never a query per account or row.
//
// Which rows count is the book argument, decided once per view by the caller:
//   Book::Main    the main book as the balance service counts it (ON5 0 or empty, its own opening
//                 OpBal1), so its closing is the balance service's figure;
//   Book::Second  the second book (ON5 = 1, its own opening MyOpBal1);
//   Book::Both    every row of both books (opening OpBal1, else the typed one), for the views that show both.
// The kinds of line that count are decided the same way: every kind, or (LineKinds::Trial, the ledger
// view) only those the trial balances count, none of "Stock Issue", "Stock Receive", "Simple Payment"
// and "Simple Receipt".
// Amounts are Amount1 (debit positive); a balance above 0 is a debit balance. Every sum and running
// balance is taken in whole paise (books/BookRules.h).

#include "books/BookRules.h"
#include "platform/Database.h"
#include "platform/Errors.h"
#include "platform/TextPool.h"

#include <QDate>
#include <QString>

#include <optional>
#include <unordered_map>
#include <vector>

namespace vantrel {

// A request that names no account, or a previous-year file that cannot be read.
class LedgerError : public Error {
public:
    explicit LedgerError(const QString& text) : Error(0, text) {}
};

// The kinds of line a view counts: every kind, or those the trial balances count (trialKindCondition).
enum class LineKinds { Every, Trial };

struct LedgerPeriod {
    LedgerPeriod() = default;
    LedgerPeriod(const QDate& from, const QDate& to, Book book = Book::Main, Database* previousYear = nullptr,
                 const QDate& yearStart = {})
        : from(from), to(to), book(book), previousYear(previousYear), yearStart(yearStart) {}
    QDate from;
    QDate to;
    Book book = Book::Main;
    // When set and From lies before yearStart, the part of the period before yearStart (and the
    // opening at From) is read from this file, the previous year's; the rest from the open one. An
    // account is read there only as the account it was last year (books/CarriedAccounts.h); one made
    // this year reads the open file alone. From yearStart on, the balance is the open year's own: a
    // line "Opening Balance" at yearStart takes last year's closing to it where the two differ.
    // When set and From lies in the open year, a line of words opens the ledger of an account whose
    // opening is not last year's closing, or that cannot be paired with last year.
    Database* previousYear = nullptr;
    QDate yearStart;
    LineKinds kinds = LineKinds::Every;
};

// One posting line (or, for dayWiseLedger, one day's sum of one type on one side). Its texts are
// views into the pool of the ledger's lines: a line is good while its ledger lives.
struct LedgerLine {
    qint64 accountId = 0;
    QDate date;
    QStringView tranType;
    qint64 voucherId = 0;   // 0 on a day-wise sum
    QStringView name;       // OT5, as a rule the other side's account
    QStringView remarks;    // OM6
    QStringView narration;  // ShortNarration
    QStringView postedAs;   // the account's name as the line was saved with it
    double amount = 0;      // positive; its side is isDebit
    double balance = 0;     // the account's running balance after this line
    bool isDebit = false;
    bool lastYear = false;  // read from last year's file: its VoucherID names no document of the open one
    bool step = false;      // no posting: the opening's step between the years, or words about the opening; outside the totals

    // Its texts copied into `pool`: a line added whole to a list (LedgerLines::push_back, insert).
    void keepTextsIn(TextPool& pool);
};
// A ledger's lines in blocks that never move, their texts in the list's own pool: a long ledger is
// read straight into its list, neither copied nor a text allocated per line.
using LedgerLines = PooledRows<LedgerLine>;

struct AccountLedger {
    qint64 accountId = 0;
    QString accountName;    // the account's present name
    double opening = 0;     // balance at From
    LedgerLines lines;
    double totalDebit = 0;  // the period's postings; a step line is not one
    double totalCredit = 0;
    double closing = 0;     // balance at To; equals opening when From is after To
};

struct AccountTotals {
    qint64 accountId = 0;
    QString accountName;
    qint64 groupId = 0;
    QString groupName;
    double opening = 0;
    double debit = 0;
    double credit = 0;
    double closing = 0;
    bool hasEntries = false;  // any row of the book in the period
};

// Exact name match, letter case ignored; no wildcard of any kind.
std::optional<qint64> accountIdByName(Database& db, const QString& name);
// The message a window shows for a name no account has.
QString unknownAccountText(const QString& name);
// The failure of a request for an account id that no account has.
LedgerError missingAccount(qint64 accountId);

// Throws LedgerError when the account does not exist. Lines by date, then VoucherID.
AccountLedger accountLedger(Database& db, qint64 accountId, const LedgerPeriod& period);
// The accounts in the order given (unknown ids are left out): one GROUP BY for the openings and one
// ordered statement for every row.
std::vector<AccountLedger> accountLedgers(Database& db, const std::vector<qint64>& accountIds, const LedgerPeriod& period);
// Opening, period debits and credits and closing per account in one GROUP BY, in the order given.
std::vector<AccountTotals> accountTotals(Database& db, const std::vector<qint64>& accountIds, const LedgerPeriod& period);
// A line of words about an account's opening, "Opening Balance" with no amount; the same put first
// in a ledger, at its opening. The line views `words`: keep them until the line is in a list.
LedgerLine openingWords(qint64 accountId, const QDate& date, const QString& words);
LedgerLine openingWords(qint64 accountId, const QDate& date, QString&& words) = delete;
void sayOfTheOpening(AccountLedger& ledger, const QDate& from, const QString& words);
// Words about the openings at yearStart of `ids`, beside last year's file: an opening of a carried
// account that is not last year's closing, or an account whose pairing with last year is lost or
// cannot be made (books/CarriedAccounts.h). By id; the others have none.
std::unordered_map<qint64, QString> openingWordsBesideLastYear(Database& db, Database& lastYear, const std::vector<qint64>& ids,
                                                               const QDate& yearStart, Book book = Book::Main);
// The period's lines summed per date, TranType and side (credit first), in one GROUP BY.
AccountLedger dayWiseLedger(Database& db, qint64 accountId, const LedgerPeriod& period);

// Every account of the group and of all groups under it, by name.
std::vector<qint64> groupAccountIds(Database& db, qint64 groupId);
// The accounts filed directly under the group (not its sub-groups), by name.
std::vector<qint64> groupOwnAccountIds(Database& db, qint64 groupId);
std::optional<qint64> groupIdByName(Database& db, const QString& name);
// Every account, by name.
std::vector<qint64> allAccountIds(Database& db);

// Balance text of the books: the magnitude in "0.00" and " Dr." above zero, " Cr." otherwise.
QString balanceText(double balance);
// An amount in "##0.00#": "1500.00", "12.345"; no grouping.
QString upToThreeDecimals(double amount);
// The opening box's form of a balance: as balanceText, with a third decimal when there is one.
QString openingBalanceText(double balance);

} // namespace vantrel
