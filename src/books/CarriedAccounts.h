#pragma once
// Which account of last year's file an account of the open year's file is. Every year keeps its own
// file and gives new accounts the highest id plus one, so the two years' new accounts share ids: an
// id alone pairs an account with a stranger. The roll-over records in each account it carries the id
// the account had last year (Account.LastYearID); an account made since records none and has no
// last year, whatever id it took. A file rolled over before the record was kept pairs an account
// with last year's row of its id only while the two bear one name (letter case and outer blanks aside).
//
//   const auto carried = lastYearAccounts(CompanyDb, lastYear, ids);
//   if (const auto it = carried.find(id); it != carried.end()) readFrom(lastYear, it->second.id);

#include "platform/Database.h"

#include <unordered_map>
#include <vector>

namespace vantrel {

inline const QString kLastYearIdColumn = QStringLiteral("LastYearID");

struct LastYearAccount {
    qint64 id = 0;                // its id in last year's file
    bool balanceCarried = true;   // false for the trading and profit and loss heads (groups 22 to 27)
};

// Whether the roll-over left its record in the open year's file.
bool carriedAccountsRecorded(Database& db);

// The accounts of `ids` (every account when empty) that last year's file holds, by their id in the
// open year's file. Reads each file's accounts once.
std::unordered_map<qint64, LastYearAccount> lastYearAccounts(Database& db, Database& lastYear, const std::vector<qint64>& ids = {});

// The roll-over's record, in the new year's file whose Account rows it has just copied.
void recordCarriedAccounts(Database& newYear);

} // namespace vantrel
