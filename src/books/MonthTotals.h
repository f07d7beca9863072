#pragma once
// Month totals: each account's ledger lines summed per month in whole paise, kept in the company
// file beside Ledger (table LedgerMonth). A row holds one account, one month (the first seven
// characters of the lines' EntryDate), one book mark (0 the main book, 1 the second, 2 any other
// mark), one kind class (1 for the kinds the trial balances count, else 0) and the group copied onto
// the lines (Grouped 0 where they hold none), with two sums: the signed amounts (Paise, what balances
// add) and the amounts as typed, signed by their side (Typed, what the cash and bank books add); a
// row whose sums are both zero is not kept. Triggers on Ledger keep the rows in step with every writer — the posting service, the
// repairs, the roll-over, rows written by hand — so a balance over many months reads a few rows per
// account instead of every line. A line without an account, a date or an amount is in no month: no
// date bound ever counts it. The triggers call the connection's paise(), so Ledger is written by the
// program's connections only (as the indexes over namefold() already ask).

#include "books/BookRules.h"
#include "platform/Database.h"

#include <QString>

#include <optional>

namespace vantrel {

inline const QString kMonthTotalsTable = QStringLiteral("LedgerMonth");
// The totals by the group copied onto the lines, for the groups a grouped trial balance asks after.
inline const QString kMonthTotalsGroupIndex = QStringLiteral("LedgerMonth_group");

// Makes the table and its triggers and fills the table from the lines, replacing whatever month
// totals the file held. A file without a Ledger table is passed over. Writes inside the caller's
// transaction.
void buildMonthTotals(Database& db);
// buildMonthTotals where every line's amount is held in whole paise; a file with a line no integer of
// paise holds is left without month totals (its balances read the lines, which fail as before) and
// the failure goes to the log. Returns whether the file keeps them.
bool tryBuildMonthTotals(Database& db);
// Takes the table and its triggers away (a repair that rewrites every line, then builds them again).
void dropMonthTotals(Database& db);
// Whether the file keeps month totals in step: the table and every one of its triggers are there.
bool keepsMonthTotals(Database& db);
// Makes the index of the totals by group where the file keeps totals made before it.
void indexMonthTotalsByGroup(Database& db);

// SQL of a subquery with the columns AccountID and Paise: for every account with lines of `book` (of
// the kinds the trial balances count only, when `trialKinds`) dated before `bound` (ISO text), their
// sum in whole paise. With `months` it reads the totals of the months before the bound's month and
// the lines of that month alone, else every line. The values it binds are appended to `params`, in
// the order of its placeholders.
QString paiseBeforeSql(bool months, Book book, bool trialKinds, const QString& bound, Params& params);

// Which lines a sum before a bound counts, what it adds of them and what it sums them by.
struct LinesBefore {
    Book book = Book::Both;
    bool trialKinds = false;  // only the kinds the trial balances count
    bool typed = false;       // the amounts as typed, signed by their side (else the signed Amount1)
    // Only this account's lines (a bound value), and/or only those of the accounts a subquery of
    // AccountID selects (fixed SQL that binds nothing, such as a temporary id table's).
    std::optional<qint64> account;
    QString accountsIn;
    // Summed by account (the subquery's first column AccountID), or by the group copied onto each
    // line at its posting (AccountsGroupID; lines without one left out).
    enum class By { Account, Group } by = By::Account;
    // With By::Group, only these groups' sums (fixed SQL that binds nothing, such as a list of ids
    // read as integers); empty for every group.
    QString groupsIn;
};
QString paiseBeforeSql(bool months, const LinesBefore& which, const QString& bound, Params& params);

} // namespace vantrel
