#pragma once
// Brings a company database of any older layout, with the shared register and package files, to the
// layout the program reads and writes. Run at every opening of a company and on a new year's file.

#include "company/SchemaCatalogue.h"
#include "platform/Database.h"

#include <functional>

namespace vantrel {

// Tries every change at every open, in a fixed order; nothing records which changes a file has. Each
// change is guarded by its own check, read from the file's tables, columns and indexes (not its
// rows), so an open costs the same whatever the file's size; a change the file already has is
// passed over, and running it twice changes nothing. The catalogue's tables of a file made before
// text was ordered without regard to case are made again under that rule, every row, index and
// trigger kept. Only a file that needs a change is written to: the open of a sound, up-to-date
// company takes no write lock. The register and package files are written first, each on its own,
// so that another desk opening another company does not wait for this company's work. A file held
// by another desk's write is waited for once, until one deadline for the whole call (the company's
// save wait); held still, the call throws the busy DbError in words of its own and the company file
// is left as it was. A change the engine refuses is undone and the rest still run; then, after the
// others are written, it throws one DbError naming each failure. A database that is not open is
// passed over. `pulse`, when given, is called while the company file is worked on and while a file
// is waited for, so that a window can show the work goes on; it must not use the company database.
void UpgradeCompanyDatabase(Database& company, Database& registerDb, Database& packageDb,
                            const std::function<void()>& pulse = {});
// The same within the wait of a whole opening, which began before the company file was opened.
void UpgradeCompanyDatabase(Database& company, Database& registerDb, Database& packageDb, const DeskWait& wait);

// What an opening that another desk held beyond its wait says.
QString busyOpeningText();

// The same rule for a shared file that no company opening upgrades (SMS, chat, info): its catalogue
// tables made before the rule are made again under it. Throws DbError when one cannot be.
void UpgradeSharedDatabase(Database& db, DbKind kind);

// The record, in a company file, that it had the mends an older file takes once at its first opening
// here, or that this build made it: a table of its own, which no other step or roll-over adds.
inline const QString kFirstOpeningTable = QStringLiteral("FirstOpening");
void recordFirstOpening(Database& company);

// Adds account group 56 "Patient" under group 2 when no group 56 exists. Throws on a database error.
void AddPatientGroup(Database& company);

} // namespace vantrel
