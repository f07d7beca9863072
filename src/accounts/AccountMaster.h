#pragma once
// The chart of accounts: adding, changing and deleting Account rows. A save validates and resolves
// every name first and then writes in one transaction; a change rewrites only the master's own
// columns in place, so what the admission or doctor screens keep in the row survives.

#include "books/CarriedAccounts.h"
#include "books/HeldRows.h"
#include "books/MasterChecks.h"
#include "platform/Database.h"
#include "platform/Names.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace vantrel {

// What the account master's boxes hold.
struct AccountEntry {
    QString name;
    RowPick group;  // a group of groupChoices() as picked, by id
    QString opBal;  // as typed; blank is 0
    QString dc;     // "D" or "C"
    QString address;
    QString city;
    QString phone;
};

struct AccountRow {
    qint64 accountId = 0;
    QString name;
    QString address;
    QString city;
    QString phone;
    qint64 groupId = 0;
    QString groupName;
    QString dc;     // "D" or "C": the stored side as the one side rule reads it ("d" or none is "C")
    double opBal = 0;
    HeldRow held;  // the row as it was read
};

// The head an account of `groupId` rolls up to: the group's parent, or the group itself when it is
// primary, has no parent, or is debtors (16) or creditors (17).
struct GroupHead {
    qint64 id = 0;
    QString name;
};
GroupHead groupHead(Database& db, qint64 groupId);

// Refusals are MasterRefused with the master's own texts.
qint64 addAccount(Database& db, const AccountEntry& entry);
// Rewrites the held account in place and returns it as now held. An account deleted meanwhile (its
// id perhaps given to another since), or saved again at another desk, is refused and nothing written:
// it is never written again under its old id.
HeldRow updateAccount(Database& db, const HeldRow& account, const AccountEntry& entry);
// The in-use checks alone, run before the user is asked: the one delete rule of an account
// (books/RowLinks.h refuseAccountDelete) with the account master's own checks and words: postings,
// the series, service heads and rates of the account, every other row that holds it, and a balance
// carried from last year.
void checkAccountDeletable(Database& db, qint64 accountId);
// Last year's file of the open year `db` (the folder its company row names), opened when called;
// none when the year names none.
LastYearFile lastYearOf(Database& db);
// Whether there was an account to delete; refused when the held account was saved again meanwhile or
// its id holds another account now. The rows that only name it (an appointment's doctor, a
// reminder's party) let go of its id.
bool deleteAccount(Database& db, const HeldRow& account);

std::optional<AccountRow> loadAccount(Database& db, qint64 accountId);
// Accounts by name, by the one name rule (platform/Names.h): the accounts a name finds, of those
// that `condition` (program text, with its `params`) keeps.
NameLookup accountNames(const QString& condition = {}, const Params& params = {});
NameLookup groupNames();
inline RowKind groupRows() { return {QStringLiteral("group"), QStringLiteral("groups")}; }
// The one account a name names (books/MasterChecks.h namedRow): spelt as given, else the one by the
// rule, of those `condition` keeps; none when no account has it; refused in words, naming `focus`,
// when it names several.
std::optional<NamedRow> namedAccount(Database& db, const QString& name, const QString& condition = {}, const Params& params = {},
                                     const QString& focus = {});
std::optional<AccountRow> findAccountByName(Database& db, const QString& name, const QString& focus = {});

// The address book's list: accounts whose name and group name begin with the filters (typed * and ?
// keep their pattern meaning), doctors (group 55) left out, by name.
std::vector<AccountRow> addressBookRows(Database& db, const QString& nameStart, const QString& groupStart);

} // namespace vantrel
