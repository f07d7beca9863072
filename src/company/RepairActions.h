#pragma once
// Maintenance repairs on the open company's database. Each runs in one transaction: a failure leaves
// the database as it was.

#include "platform/Database.h"

#include <QString>

namespace vantrel {

// Copies each account's groups onto its ledger lines and rebuilds the signed amounts of accounts
// (OpBal1) and ledger lines (Amount1), and the month totals with their triggers.
void repairUpdateGroups(Database& db);
// Deletes the stray account 0; returns how many rows went.
int repairDeleteZeroAccount(Database& db);
// Replaces the State table by the fixed list of 37 states with their GST codes.
void repairUpdateStates(Database& db);
// Sets every item's sale and purchase accounts and its tax percentages from its slab. Throws DbError
// for an item whose slab is missing.
void repairUpdateItems(Database& db);
// Numbers the patients of the OPD visits 1, 2, 3... in voucher order.
void repairOldPatientIds(Database& db);

} // namespace vantrel
