#pragma once
// Where and under which names the backups go, and what is remembered about them.

#include "admin/Snapshot.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace vantrel {

class Database;

// The program home's "Backup" folder, the default target of the automatic backup.
QString defaultBackupFolder();
// The home's "AutoBKP" folder, where every automatic archive is made first.
QString autoArchiveFolder();

// The automatic archive's name without its extension: the company (made file-safe), "_", the day of
// the month in two digits, "_", then hour and minute without leading zeros ("City_Care_Main_07_95"
// at 9:05 on the 7th).
QString autoBackupName(const QString& company, const QDateTime& at);
// `name`.zip, or `name`_2.zip, `name`_3.zip, ...: the first file name none of `folders` holds, so that
// no archive ever replaces an earlier one that happens to get the same name.
QString freeArchiveFileName(const QStringList& folders, const QString& name);
// Copies `archive` into `folder` under its own file name, replacing a file of that name only once the
// copy stands complete; returns the copy's path. Throws SnapshotError when the folder does not exist
// (it is not made) or the copy cannot be written.
QString copyArchiveInto(const QString& archive, const QString& folder);
// Whether copyArchiveInto can write an archive named `fileName` into `folder` (its name while it is
// copied is the longer one).
bool archiveCopyFits(const QString& folder, const QString& fileName);

// Path.OD1 := now, after an archive stands complete.
void stampAutoBackup(Database& registerDb, const QDateTime& at);

// The manual backup's proposed name: the day, then the company (made file-safe) and its year, so
// that one day's backups of several companies or years never share a name (a long company name cut
// to fit):
// "07_03_2025_City_Care_Main_2024-2025".
QString proposedManualName(const QDate& day, const QString& company, const QString& startYear, const QString& endYear);
// The target of a manual backup, `folder`/`name`.bkp (the company's database file itself); throws SnapshotError when the name cannot be a
// plain file name in that folder (empty, ".", "..", a separator or ":", or too long for the backup to be
// written under it there: see snapshotNameFits).
QString manualBackupPath(const QString& folder, const QString& name);
// The two per-user settings a manual backup leaves: the day and the folder.
void rememberManualBackup(const QDate& day, const QString& folder);

// The request for the open company's database (CompanyDb's file, the common password).
SnapshotRequest companySnapshot(const QString& target, SnapshotForm form = SnapshotForm::Archive);

} // namespace vantrel
