#pragma once
// Brings a company database of any older layout, with the shared register and package files, to the
// layout the program reads and writes. Run at every opening of a company and on a new year's file.

#include "platform/Database.h"

namespace vantrel {

// Makes every change in a fixed order; a change the file already has is passed over, so running it
// twice changes nothing. The changes of the layout (columns, rebuilt tables, indexes) are made on a
// file whose stamped layout is behind, and a file whose every change went through is stamped. The
// repairs (the tables the upgrade makes, group 56, the patient register filled from the visits, the
// old Warning table gone) are checked at every open by reads, and only a file that needs one is
// written to: the open of a sound, up-to-date company takes no write lock. A change the engine
// refuses is undone and the rest still run; then, after the others are written, it throws one
// DbError naming each failure. A database that is not open is passed over.
void UpgradeCompanyDatabase(Database& company, Database& registerDb, Database& packageDb);

// Adds account group 56 "Patient" under group 2 when no group 56 exists. Throws on a database error.
void AddPatientGroup(Database& company);

} // namespace vantrel
