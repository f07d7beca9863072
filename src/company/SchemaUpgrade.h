#pragma once
// Brings a company database of any older layout, with the shared register and package files, to the
// layout the program reads and writes. Run at every opening of a company and on a new year's file.

#include "company/SchemaCatalogue.h"
#include "platform/Database.h"

#include <functional>

namespace vantrel {

// The layout this build brings the company, register and package files to, kept in each file
// (PRAGMA user_version) beside the engine's schema counter the upgrade left it at. Bump it with every
// change added to the upgrade and with every change to the catalogue: a file stamped with it and not
// altered since is not checked change by change. SchemaUpgradeTest holds each layout's digest.
inline constexpr int kLayoutVersion = 1;

// A file whose stamp is this build's layout, and whose schema counter is still the one recorded with
// the stamp, is only read for that. Any other file goes through every change, in a fixed order, and is
// stamped once none is left due. Each change is guarded by its own check, read from the file's
// tables, columns and indexes (not its rows), so an open costs the same whatever the file's size; a
// change the file already has is passed over, and running it twice changes nothing. The catalogue's
// tables of a file made before text was ordered without regard to case are made again under that
// rule, every row, index and trigger kept. Only a file that needs a change is written to: the open of
// a sound, up-to-date company takes no write lock (one that lacks only its stamp is stamped when no
// other desk is writing it). A file stamped by a newer build is refused in words before any file is
// written. The register and package files are written first, each on its own, so that another desk
// opening another company does not wait for this company's work. A file held by another desk's write
// is waited for once, until one deadline for the whole call (the company's save wait); held still,
// the call throws the busy DbError in words of its own and the company file is left as it was. A
// change the engine refuses is undone and the rest still run; then, after the others are written, it
// throws one DbError naming each failure. A database that is not open is passed over. `pulse`, when
// given, is called while the company file is worked on and while a file is waited for, so that a
// window can show the work goes on; it must not use the company database.
void UpgradeCompanyDatabase(Database& company, Database& registerDb, Database& packageDb,
                            const std::function<void()>& pulse = {});
// The same within the wait of a whole opening, which began before the company file was opened.
void UpgradeCompanyDatabase(Database& company, Database& registerDb, Database& packageDb, const DeskWait& wait);

// Whether the company, register and package files (those open) all stand at this build's layout, as
// stamped, and the company holds the rows the upgrade gives it: UpgradeCompanyDatabase would change
// nothing. Only reads; a file stamped by a newer build is refused in words, as the upgrade refuses it.
bool CompanyUpToDate(Database& company, Database& registerDb, Database& packageDb);

// What an opening that another desk held beyond its wait says.
QString busyOpeningText();
// What an opening of a file stamped with a newer layout than this build's says.
QString newerLayoutText();
// Whether a newer build than this one stamped the file: this one neither opens nor restores it.
bool ofNewerLayout(Database& db);

// The table that keeps, beside the layout number, the schema counter the upgrade left the file at.
inline const QString kLayoutStampTable = QStringLiteral("LayoutStamp");
// Stamps a company, register or package file as standing at this build's layout, in the caller's
// transaction, after the last change to its layout: a file made in it, or one the upgrade finished.
void recordLayout(Database& db);
// What the upgrade's changes and the catalogue they build from come to: a layout's fingerprint.
QByteArray layoutDigest();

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
