#pragma once
// The one place that turns an account's opening balance and its ledger lines into a balance: the
// book's opening (BookRules) and one sum of the book's lines over Ledger by (AccountID, EntryDate),
// both in whole paise, so a balance is exact however many lines it adds. A balance above 0 is a
// debit balance, below 0 a credit one.

#include "books/BookRules.h"
#include "platform/Database.h"
#include "platform/Money.h"

#include <QDate>
#include <QString>
#include <optional>

namespace vantrel {

// The account identifier as callers pass it (a field value or typed text): its leading number.
qint64 accountIdFromText(const QString& id);

// Which of the book's lines a balance adds: those up to and including `date`, those before it, or
// those of every date.
enum class BalanceSpan { AsOf, Before, All };
// The account's opening in the book (its own: OpBal1, or MyOpBal1 for the second book; both books
// read the main book's) plus the book's lines in the span, leaving out the lines of
// `exceptVoucherId` (0 leaves none out). Empty for an unknown account.
std::optional<money::Amount> accountBalance(Database& db, qint64 accountId, Book book, BalanceSpan span, const QDate& date = {},
                                            qint64 exceptVoucherId = 0);

// The routines the screens call by name, with the book given as its mode text: accountBalance as a
// two-decimal figure. Empty for an unrecognised mode or an unknown account; callers read empty as 0.
std::optional<double> GetBalanceAsOf(Database& db, const QString& accountId, const QString& mode, const QDate& date);
std::optional<double> GetBalanceBefore(Database& db, const QString& accountId, const QString& mode, const QDate& date);
std::optional<double> GetBalance(Database& db, const QString& accountId, const QString& mode);

// A party's balance as an entry open in a screen shows it: the book's own opening (OpBal1, or MyOpBal1
// for the second book), then the book's lines up to and including `date`, leaving out the lines of `exceptVoucherId`
// (the entry itself; 0 leaves none out). Empty for an unknown account.
std::optional<double> GetPartyBalance(Database& db, qint64 accountId, Book book, const QDate& date, qint64 exceptVoucherId = 0);
// The balance beside an entry screen's account box, of the one account the name names (namedRow;
// twins are refused in words, never summed): the typed opening (OpBal by DC) and every line (Amount
// by DC) of all dates and both books, shown as "(Bal = 1500.00 Dr.)"; 0, and a name that is no
// account, show "(Bal = 0.00 Cr.)".
QString partyBalanceText(Database& db, const QString& accountName);
// `before` + the balance's amount without its sign + " Dr." above 0, " Cr." otherwise + `after`.
QString balanceText(double balance, const QString& before, const QString& after);
QString balanceText(money::Amount balance, const QString& before, const QString& after);

// Account.Amount1 := opening signed by DC + main-book lines up to and including `date`, for every
// account, in one statement inside one transaction. Returns the number of accounts written.
int UpdateAllAccountBalances(Database& db, const QDate& date);
// Account.Amount1 := OpBal1 + main-book lines of all dates, for one account. Returns whether the
// account exists.
bool UpdateAccountBalance(Database& db, const QVariant& accountId);

} // namespace vantrel

