#pragma once
// Brings a company database of any older layout, with the shared register and package files, to the
// layout the program reads and writes. Run at every opening of a company and on a new year's file.

#include "common/Globals.h"
#include "platform/Database.h"

namespace vantrel {

// Tries every change in a fixed order; a change the file already has, or one the engine refuses, is
// skipped without a word. Nothing is reported and nothing is thrown: running it twice changes nothing.
// A database that is not open is passed over.
void UpgradeCompanyDatabase(Database& company, Database& registerDb = RegisterDb, Database& packageDb = PackageDb);
// The same on the program-wide handles CompanyDb, RegisterDb and PackageDb.
void UpgradeCompanyDatabase();

// Adds account group 56 "Patient" under group 2 when no group 56 exists. Throws on a database error.
void AddPatientGroup(Database& company);

} // namespace vantrel
