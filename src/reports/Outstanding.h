#pragma once
// Who owes and who is owed on a date: every party's balance in one aggregate over Ledger grouped by
// AccountID, in the balance service's book, with the opening computed in the query (OpBal1, or
// OpBal signed by DC while OpBal1 is still empty or 0; nothing is written). A debit balance is a
// receivable, a credit balance a payable; a balance of 0.00 is neither.
//
// Filters are bound values only: typed boxes are prefixes, a popup choice is a list of ids or
// names. An empty box or an empty choice adds no condition.

#include "books/BalanceService.h"
#include "platform/Database.h"
#include "platform/Errors.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vantrel {

enum class OutstandingSide { Receivable, Payable };

// The views F9 cycles, in order, and the balance service's mode of each ("1", "2", "0").
const QStringList& outstandingViews();
QString outstandingMode(const QString& view);
QString nextOutstandingView(const QString& view);
// The book of a view; the main book for a title that is no view.
Book outstandingBook(const QString& view);

enum class ChoiceKind { None, Group, City, Area };

// The popup's choice: group ids, or city or area names (an empty name also stands for none set).
struct OutstandingChoice {
    ChoiceKind kind = ChoiceKind::None;
    std::vector<qint64> groupIds;
    QStringList names;
    bool isEmpty() const { return kind == ChoiceKind::None || (groupIds.empty() && names.isEmpty()); }
};

struct OutstandingFilter {
    QString account;   // typed prefixes
    QString group;
    QString city;
    bool customers = false;
    bool suppliers = false;
    OutstandingChoice choice;
    std::optional<double> lessThan;     // amounts strictly below
    std::optional<double> greaterThan;  // amounts strictly above
};

// A bound box, read as typedAmount reads a typed amount ("1,000" is refused, naming `field` and the
// box `focus`); 0 (empty, "abc") sets no bound.
std::optional<double> amountBound(const QString& typed, const QString& field, const QString& focus);

struct OutstandingParty {
    qint64 accountId = 0;
    QString name;
    QString city;
    QString mobile;
    QString area;        // OT20
    qint64 groupId = 0;
    QString groupName;   // as stored with the account
    double balance = 0;  // signed, debit positive, rounded to paise
    double amount() const { return balance < 0 ? -balance : balance; }
};

// The alphabetical list of one side: the party set (customers and the groups directly under 16,
// suppliers under 17, else 16, 17 and patients 56), the typed prefixes, the popup choice and the
// amount bounds (compared with the positive amount shown), by account name.
std::vector<OutstandingParty> outstandingList(Database& db, OutstandingSide side, Book book, const QDate& asOn,
                                              const OutstandingFilter& filter);

struct OutstandingGroup {
    qint64 groupId = 0;
    QString name;
    std::vector<OutstandingParty> parties;  // by name; may be empty (the header still shows)
};

// The grouped list of one side over the groups 16, 17, 56 and those directly under them, by group id.
// Receivables: the group prefix and the popup's group choice pick the groups, and without a popup
// choice a group shows only while it holds an account (one whose name begins with the typed account
// prefix, when one is typed); a city or area choice picks the accounts. Payables: every group, no
// filter. The customer and supplier boxes, the city prefix and the bounds play no part. Balances as
// in outstandingList.
std::vector<OutstandingGroup> groupedOutstanding(Database& db, OutstandingSide side, Book book, const QDate& asOn,
                                                 const OutstandingFilter& filter);

// The popup's entries: the party groups (name, id) by name, or the distinct cities or areas of
// the parties by text (a party without one gives an empty entry).
struct ChoiceEntry {
    QString text;
    qint64 groupId = 0;
};
std::vector<ChoiceEntry> choiceEntries(Database& db, ChoiceKind kind);

} // namespace vantrel
