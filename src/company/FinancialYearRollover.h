#pragma once
// Rolling a company over into a new financial year: a new company number, folder and database made
// from the template, the old year's masters copied in, and each account's closing balance carried
// as its new opening balance (the trading and profit-and-loss heads, books/CarriedAccounts.h, keep
// their old opening).

#include "platform/Database.h"

#include <QDate>
#include <QString>
#include <functional>

namespace vantrel {

struct RolledYear {
    qint64 companyId = 0;
    QString registeredPath;
    QString folder;
};

// The master tables that pass into the new year, in the order they are replaced.
const QStringList& rolloverMasterTables();

// Progress text shown while the roll-over runs ("Switching to New Financial Year", ...).
using RolloverProgress = std::function<void(const QString& message, int done, int total)>;

// Rolls the company in `oldFolder` over to the year `start`..`end` (taken as they stand), recorded in
// `registerDb`; the new file, and first the old one, are upgraded together with `registerDb` and
// `packageDb`. Ends the session first. All or nothing: on any failure (it throws) neither the new
// register row nor the new folder stays, and the old year keeps its balances and documents as they
// were; a process killed midway leaves it to removeAbandonedYears.
RolledYear rollOverFinancialYear(Database& registerDb, Database& packageDb, const QString& oldFolder, const QDate& start,
                                 const QDate& end, const RolloverProgress& progress = {});

// Removes from the data root the folders of roll-overs whose process ended before they could finish
// (killed midway) and that the register never got: only a folder such a roll-over made, never
// another. A roll-over still running on another desk keeps its folder. Runs at the start and before
// every roll-over.
void removeAbandonedYears(Database& registerDb);

// Fills table `table` of `db` with the rows of the same table of the attached file `old`; a column
// only the old file has is added first. Names read from the old file are quoted, never run.
void copyMasterTable(Database& db, const QString& table);

// Carries the balances of the attached old year (schema `old`) into the accounts of `db`.
void carryBalances(Database& db, const RolloverProgress& progress = {});

} // namespace vantrel
