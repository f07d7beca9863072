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

// The automatic archive's name: company (made file-safe), date and zero-padded time to the second,
// e.g. "A_B__C_07-03-2025_090502.zip".
QString autoBackupName(const QString& company, const QDateTime& at);
// The full path in `folder` under that name; a suffix "_2", "_3", ... when the name is taken, so
// that no archive ever replaces another.
QString autoBackupPath(const QString& folder, const QString& company, const QDateTime& at);

// Path.OD1 := now, after an archive stands complete.
void stampAutoBackup(Database& registerDb, const QDateTime& at);

// The manual backup's proposed name: the day alone, "07_03_2025".
QString proposedManualName(const QDate& day);
// The target of a manual backup, `folder`/`name`.bkp; throws SnapshotError when the name cannot be a
// plain file name in that folder (empty, ".", "..", a separator or ":", longer than a file name may be).
QString manualBackupPath(const QString& folder, const QString& name);
// The two per-user settings a manual backup leaves: the day and the folder.
void rememberManualBackup(const QDate& day, const QString& folder);

// The request for the open company's database (CompanyDb's file, the common password).
SnapshotRequest companySnapshot(const QString& target);

} // namespace vantrel
