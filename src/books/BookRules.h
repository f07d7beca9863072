#pragma once
// The books' rules in one place: which Ledger lines make up a book, how an account's opening is
// read, and the SQL every balance and book sum is taken with, in whole paise. A report that needs
// set-based SQL takes its fragments from here; no other file writes opening arithmetic or sums
// amounts with SUM().
//
// The data behind them (docs/ARCHITECTURE.md, "The books' data model"):
//   Ledger.Amount, DC   the line as typed: an amount and its side ("D" a debit, anything else a credit,
//                       "d" too: the side is "D" exactly, letter case counting, on a case-blind column);
//   Ledger.Amount1      the same signed (debit positive): what balances add up;
//   Ledger.ON5          1 on a line of the second book, 0 or empty on the main book;
//   Account.OpBal, DC   the opening as typed, with its side;
//   Account.OpBal1      the main book's signed opening; Account.MyOpBal1 the second book's.

#include "platform/Database.h"
#include "platform/Money.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace vantrel {

// The main book (ON5 0 or empty), the second book (ON5 = 1), or every line of both.
enum class Book { Main, Second, Both };
// Book modes as callers pass them: "1" and "0" the main book, "2" the second book. Any other text
// is no mode.
std::optional<Book> bookFromMode(const QString& mode);
// The Ledger column that marks a line of the second book (1); the main book's lines hold 0 or nothing.
inline const QString kLedgerBookColumn = QStringLiteral("ON5");
// The side of an amount (Ledger.DC, Account.DC) is a debit when it holds "D" exactly: "d", "C", an
// empty side and none at all are credits. The SQL test on the column `dcColumn` (1 or 0, never NULL)
// and the same test on a side already read.
QString debitSideSql(const QString& dcColumn);
bool isDebitSide(const QString& dc);
// `amount` when the line's side (`dcColumn`) is the one asked for by that rule, else NULL: the two
// sides of a sum, so that what is summed by side agrees with the signed figures.
QString sideAmountSql(bool debit, const QString& dcColumn, const QString& amount);

// The SQL condition that keeps the book's Ledger lines ("1 = 1" for both books); `alias` names the
// Ledger row ("l"), or none.
QString ledgerBookCondition(Book book, const QString& alias = QStringLiteral("l"));

// The SQL condition that keeps the kinds of line the trial balances count: every kind but the second
// book's simple payments and receipts and the older stock kinds. `alias` names the Ledger row.
QString trialKindCondition(const QString& alias = QStringLiteral("l"));

// How an account's opening is read, debit positive. Each report reads the variant it always has;
// a report that reads another than its book's own names it.
enum class Opening {
    OfBook,           // the book's own signed opening: OpBal1 (main book), MyOpBal1 (second book);
                      // both books together have none of their own and read SignedElseTyped
    Typed,            // OpBal as typed, signed by DC
    SignedElseTyped,  // OpBal1 where it holds a figure other than 0, else Typed (a signed opening never written)
};
// The opening a book reads unless a report names another: OfBook.
inline constexpr Opening kBookOpening = Opening::OfBook;

// The opening of the Account row `alias` in SQL, debit positive (a REAL; 0 when empty).
QString openingSql(Opening rule, Book book, const QString& alias);
// The same in whole paise (an INTEGER).
QString openingPaiseSql(Opening rule, Book book, const QString& alias);
// A typed opening already read: `opBal` signed by `dc`, to the paisa.
money::Amount typedOpening(double opBal, const QString& dc);

// A line's typed amount signed by its side: Amount by DC, debit positive (NULL when Amount is).
QString typedLineSql(const QString& alias = {});
// `expr` summed over the rows in whole paise (an INTEGER; NULL over no rows, as SUM).
QString paiseSumSql(const QString& expr);
// The signed amounts (Amount1) of the lines summed in whole paise; `alias` names the Ledger row.
QString linesPaiseSql(const QString& alias = {});
// A paise figure read from a paise_sum or an opening in paise (NULL reads 0).
money::Amount paiseAt(Recordset& rs, int column);

// ---- repairs that keep the signed figures in step with the typed ones ------------------------------

// Account.OpBal1 := the typed opening (OpBal signed by DC) for every account, so the main book's
// opening (OfBook) agrees again with the opening the masters show. MyOpBal1 is left as it is: the
// second book has no typed opening. Returns the number of accounts.
int resignOpenings(Database& db);
// Ledger.Amount1 := Amount signed by DC, to the paisa, for every line with a side and an amount (the
// others keep theirs), so every balance (which adds Amount1) agrees again with the lines as typed
// (which the day book and cash books show). `alsoSet` are further "Column = expression" assignments
// made in the same pass over the Ledger. Returns the number of lines.
int resignLedgerLines(Database& db, const QStringList& alsoSet = {});

} // namespace vantrel
