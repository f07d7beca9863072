#pragma once
// Which account of last year's file an account of the open year's file is. Every year keeps its own
// file and gives new accounts the highest id plus one, so the two years' new accounts share ids: an
// id alone pairs an account with a stranger. Last year's own deletes and restores give its ids again
// too: after the roll-over last year's row of an id may be another account. So every account row
// keeps, from the moment it is made, a stamp no save changes (Account.MadeStamp); the roll-over
// records in each account it carries the id and that stamp the account had last year (LastYearID,
// LastYearStamp). A pairing holds while last year's row of that id still bears the stamp, whatever
// either year renamed: two stamps tell two rows apart. An account made since records none and has no
// last year, whatever id it took. Where last year bears no stamp (restored from a backup taken before
// the roll-over stamped it), the record of last year's id decides, whatever either year renamed since
// (a carried account cannot be deleted, so its id is never another account's). Where the file keeps
// no record (rolled over by an earlier build), an account is paired with last year's row of its id
// only while the two bear one name by the names rule. The first roll-over of this build stamps last year's unstamped accounts, each by its id
// and name, so that a copy of last year rolled over again gives each row the stamp it had.
// Where a pairing that was made is lost, or cannot be made, the account has no last year and the
// books say so in words (LastYearPairs::lost).
//
//   const LastYearPairs pairs = lastYearPairs(CompanyDb, lastYear, ids);
//   if (const auto it = pairs.paired.find(id); it != pairs.paired.end()) readFrom(lastYear, it->second.id);
//   else if (const auto lost = pairs.lost.find(id); lost != pairs.lost.end()) say(lost->second);

#include "platform/Database.h"

#include <QString>

#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

namespace vantrel {

inline const QString kLastYearIdColumn = QStringLiteral("LastYearID");
inline const QString kMadeStampColumn = QStringLiteral("MadeStamp");
inline const QString kLastYearStampColumn = QStringLiteral("LastYearStamp");

// The trading and profit-and-loss heads, whose balances close into the year's result and are not
// carried into the next: groups 22 to 27 and every group under one of them, at any depth. SQL that
// is true when `groupColumn` names such a group, read from the AccountsGroup tree of `schema` (empty:
// the connection's own file; "old" an attached one).
QString closesIntoTheYearSql(const QString& groupColumn, const QString& schema = {});

struct LastYearAccount {
    qint64 id = 0;                // its id in last year's file
    bool balanceCarried = true;   // false for the trading and profit-and-loss heads (closesIntoTheYearSql)
};

struct LastYearPairs {
    std::unordered_map<qint64, LastYearAccount> paired;
    // Accounts that have no last year though they may once have had one, with the words that say why.
    std::unordered_map<qint64, QString> lost;
};

// Whether the roll-over left its record in the open year's file.
bool carriedAccountsRecorded(Database& db);

// Last year's file of the open year, opened only when a rule needs it; none when the year has no
// last year.
using LastYearFile = std::function<std::optional<Database>()>;

// Whether the account came from last year's file with a balance (its opening, other than nothing):
// deleting it here would drop that balance from the books. Which accounts came from last year is
// one rule with lastYearPairs: where the open year's file keeps the roll-over's record, the accounts
// it records; where it keeps none (a year an earlier build rolled over), the accounts paired with
// last year's row of their id and name, and those whose pairing no stamp decides (last year's row of
// their id, unstamped, under a name since corrected in either year): kept rather than lose a balance
// (`lastYear` is opened for that, and only then).
bool carriesLastYearsBalance(Database& db, qint64 accountId, const LastYearFile& lastYear);

// The accounts of `ids` (every account when empty) by their id in the open year's file: those last
// year's file holds as themselves, and those whose pairing is lost or cannot be made. Reads each
// file's accounts once.
LastYearPairs lastYearPairs(Database& db, Database& lastYear, const std::vector<qint64>& ids = {});
// The pairs alone.
std::unordered_map<qint64, LastYearAccount> lastYearAccounts(Database& db, Database& lastYear, const std::vector<qint64>& ids = {});

// The roll-over's first step in last year's file (attached to the new year's as "old"), before its
// accounts are copied: every account made before the stamps were kept takes one now, worked out from
// its id and name, so that the record below pairs by stamp from the first year after an upgrade on,
// whatever either year renames.
void stampLastYearsAccounts(Database& newYear);
// The roll-over's record, in the new year's file whose Account rows it has just copied from the
// attached file "old".
void recordCarriedAccounts(Database& newYear);

// The trigger that gives an account row inserted without one its MadeStamp, and whether the file has it.
QString madeStampTriggerSql();
bool hasMadeStampTrigger(Database& db);

} // namespace vantrel
