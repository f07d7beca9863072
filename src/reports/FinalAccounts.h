#pragma once
// The year's final accounts: trial balances, trading, profit and loss and the balance sheet. One
// pass reads every account in list order with its opening (OpBal signed by DC) and the sum of its
// lines up to To (and, where a statement shows the period, before From: the lines From..To are the
// difference), taken from the month totals and the days of a month begun (books/MonthTotals.h);
// the group tree is resolved once per run by each account's current group. Each statement reads
// one moment of the file. Every account lands exactly once: under its primary group, or "(No Group)" when its
// group is unknown or the tree above it is broken (a cycle, a deleted parent).
//
// Which rows count: the trial balances leave out the second book's kinds and the older stock kinds;
// the trading and profit and loss windows count every row of both books; the balance sheet, and the
// net result it and the capital ledger share out, count every kind of the ordinary books.
//
// One gross and one net: trading heads (subtrees of 22, 24 on the debit side, 23, 26 on the credit
// side) opening + movements From..To, plus opening stock, less closing stock; the net adds the profit
// and loss heads (the rest of the subtree of 9) alike. Positive is a debit: a loss.
// Nothing here writes to the database but the gross-profit-ratio stock valuation, which leaves the
// stored balance (Account.Amount1) of every account its titles name brought up to date.
#include "platform/Database.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace vantrel::finals {

inline const QString kNoGroup = QStringLiteral("(No Group)");
inline const QString kDifferenceRow = QStringLiteral("Difference in Op. Balances");

// One account of the pass. Amounts are signed, debit positive, rounded to paise.
struct AccountLine {
    qint64 accountId = 0;
    QString name;
    QString city;
    qint64 groupId = 0;    // the account's own group (0 when unknown)
    QString groupName;     // its name, or kNoGroup
    qint64 headId = 0;     // the primary group above it (0 when the tree is broken)
    QString headName;      // its name, or kNoGroup
    double opening = 0;    // OpBal signed by DC
    double opBal = 0;      // OpBal as stored (0 when empty)
    double toBalance = 0;  // opening + lines up to To
    double period = 0;     // lines From..To
};

// Search boxes of the trial balance: each text is the start of the name, read as a pattern ("*", "?",
// "#", "[ab]"); an empty box adds no condition, and a Null value of the column matches an empty box.
struct TrialFilter {
    QString account;
    QString group;
    QString city;
    bool hideZero = false;
};

struct TrialRow {
    qint64 accountId = 0;  // 0 on group and difference rows
    QString name;
    double debit = 0;
    double credit = 0;
};

struct TrialBalance {
    std::vector<TrialRow> rows;  // the difference row last, when the sides differ
    double totalDr = 0;          // both include the difference row
    double totalCr = 0;
    double difference = 0;       // debits less credits before the difference row
};

struct TrialGroup {
    qint64 groupId = 0;
    QString name;
    std::vector<TrialRow> accounts;  // non-zero balances, by name
    double debit = 0;
    double credit = 0;
};

struct GroupedTrial {
    // Every group whose figure is not 0 (the signed openings of its accounts and the lines posted
    // under it) or whose accounts' balances do not net to 0, sub-groups too, with the accounts of
    // non-zero balance filed directly under it, by group name; "(No Group)" when an account of no
    // known group has a balance.
    std::vector<TrialGroup> groups;
    double totalDr = 0;
    double totalCr = 0;
    double difference = 0;
};

// Alphabetical closing trial balance as at `to`.
TrialBalance closingTrial(Database& db, const QDate& to, const TrialFilter& filter = {});
// Opening balances (accounts with an opening amount), filtered by all three boxes.
TrialBalance openingTrial(Database& db, const TrialFilter& filter = {});
// Closing balances under each account's own group.
GroupedTrial closingTrialGrouped(Database& db, const QDate& to);
// The accounts of group `groupId` with a closing balance other than 0, by name, whatever the group's
// figure: what the group's details list.
std::vector<TrialRow> trialGroupAccounts(Database& db, const QDate& to, qint64 groupId);

// The stock settings of the company's Options: the opening-stock source (BillFooter1), the
// closing-stock method (ClosingStockValuation) and the automatic method's price basis
// (ItemValuationPrice). A window reads them once, when it opens.
struct StockSettings {
    QString openingSource;
    QString closingMethod;
    QString priceBasis;
};
StockSettings readStockSettings(Database& db);

// Opening and closing stock by the company's Options. The opening stock of "Manual" is the openings
// of the accounts of groups 15 and 31 themselves, whatever the period. `closingValued` is false when
// no method ran.
struct StockValues {
    double opening = 0;
    double closing = 0;
    bool closingValued = false;
    bool closingGrouped = false;  // valued from items or batches: shown with digit grouping
};
StockValues stockValues(Database& db, const QDate& from, const QDate& to);

struct StatementRow {
    qint64 accountId = 0;  // 0 on stock and result rows
    QString name;
    double amount = 0;     // as shown on its side
    bool plain = false;    // "0.00" without digit grouping (the stock rows valued from settings)
};

struct TradingAccount {
    std::vector<StatementRow> debit;   // "Opening Stock", the accounts, "Gross Profit for the Period"
    std::vector<StatementRow> credit;  // the accounts, "Closing Stock", "Gross Loss for the Period"
    StockValues stock;
    double gross = 0;                  // positive a gross loss, negative a gross profit
    double totalDr = 0;
    double totalCr = 0;
};
// The statements below value the stock by `settings`, else by the Options as they stand.
TradingAccount tradingAccount(Database& db, const QDate& from, const QDate& to, const std::optional<StockSettings>& settings = {});

struct ProfitLoss {
    std::vector<StatementRow> debit;   // gross loss, expenses, "Net Profit for the Period"
    std::vector<StatementRow> credit;  // gross profit, incomes, "Net Loss for the Period"
    double gross = 0;
    double net = 0;                    // positive a net loss, negative a net profit
    double totalDr = 0;
    double totalCr = 0;
};
ProfitLoss profitLoss(Database& db, const QDate& from, const QDate& to, const std::optional<StockSettings>& settings = {});

// The net result for a period, debit positive (a profit is negative): what the capital ledger and
// the balance sheet's Final share out.
double netResult(Database& db, const QDate& from, const QDate& to);

struct CapitalShare {
    qint64 accountId = 0;
    double share = 0;
};
// The net result shared equally among the accounts of group 1 itself (not of groups under it) with a
// non-zero balance at `to` (among all of them when none has one), each share rounded to paise and
// the remainder on the last; empty when the group has no account.
std::vector<CapitalShare> capitalShares(Database& db, const QDate& to, double net);

enum class SheetRowKind { Group, Account, Other };

struct SheetRow {
    qint64 id = 0;          // group id on group rows, account id on account rows, 0 otherwise
    QString caption;
    double accountAmount = 0;  // account rows (column 2)
    double amount = 0;         // group and other rows (column 3; the only one totalled)
    SheetRowKind kind = SheetRowKind::Other;
    bool markedAmount = false; // a group placed among the liabilities by its sign: amount in the caption's colour
};

struct BalanceSheet {
    std::vector<SheetRow> liabilities;
    std::vector<SheetRow> assets;
    double liabilitiesTotal = 0;
    double assetsTotal = 0;
    double net = 0;          // year start .. To
    double difference = 0;   // Σ OpBal D − Σ OpBal C
    StockValues stock;
};
// As at `to`; the result runs from the financial year's first day to `to`. With `final` the net
// result is shared into the capital accounts instead of standing as its own row. The stock accounts
// (groups 15 and 31) show only what was posted to them, and groups 99 and 100 only their accounts
// with a balance.
BalanceSheet balanceSheet(Database& db, const QDate& to, bool final = false, const std::optional<StockSettings>& settings = {});

// The name of account `id`; empty when the chart has no such account.
std::optional<QString> accountNameOf(Database& db, qint64 id);

// The financial year's first day (the earliest date of the books when there is no year row).
QDate yearStart(Database& db);

// The pass itself, for the screens' drill-downs and the tests.
std::vector<AccountLine> accountLines(Database& db, const QDate& from, const QDate& to);

} // namespace vantrel::finals
