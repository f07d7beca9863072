#pragma once
// What the home dashboard reads: the status line (last automatic backup, latest entry and the
// number of documents), the receivables summary and the support links.

#include <QString>

namespace vantrel {

class Database;

// "Entry Upto: 31-03-2024,1532", or empty when the company has no voucher or cannot be read.
QString dashboardEntryText(Database& company);
// The time of the last automatic backup (the register's Path.OD1), empty when there is none.
QString dashboardBackupText(Database& registerDb);
// "|     Last Bkp: <backup>     |     <entry>"
QString dashboardStatusText(const QString& backupText, const QString& entryText);
// " , name-city Bal :-250.00" for every debtor or creditor account with a debit balance.
QString dashboardReceivablesText(Database& company);
// A link kept in the package database's Develop row (OM2 "Website", OM3 "Live Chat"); empty when
// none. Database failures reach the caller.
QString developLink(Database& package, const QString& column);
// Whether a link may be handed to the browser: only http and https addresses.
bool isWebLink(const QString& link);

} // namespace vantrel
