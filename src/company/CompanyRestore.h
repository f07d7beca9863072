#pragma once
// Restoring a company from the program's own backups (the .bkp of the backup window, which is the
// company database file itself; the .zip of the automatic backup and the zipped .bkp of earlier
// builds, whose one entry is that file): the database, read and checked whole into a file of its own
// before anything of the company is touched. The archive's names never become paths.

#include "platform/Database.h"
#include "platform/Errors.h"

#include <QString>

#include <memory>

namespace vantrel {

class WorkLock;

class RestoreError : public Error {
public:
    using Error::Error;
};

// What a backup holds, read and checked: the database taken out of it into `databaseFile`, a
// temporary file of ours beside the company, held under a lock until restoreCompany has put it in
// place or the last copy of these contents goes; either removes it. A process killed meanwhile leaves
// it to removeAbandonedRestores.
struct BackupContents {
    QString databaseFile;
    QString companyName;
    QString financialYear;  // "01-04-2025 To 31-03-2026"
    std::shared_ptr<WorkLock> hold;
};

// Reads `archive` whole into a temporary file in `workFolder` and checks it: a company database
// file, or a zip archive of exactly one entry named as the company database, not encrypted, holding
// one; the database opens under the common password, passes the engine's integrity check and holds
// a company and its financial year.
// Throws RestoreError with the message to show when the archive is damaged or not such a backup.
BackupContents readBackup(const QString& archive, const QString& workFolder);

// Puts the checked database in place of the company database of `folder`: made whole beside it at
// today's pages, checked again, and moved into the company file's place in one rename while the
// company is held alone, so a desk never reads half a restore and a failure leaves the company as it
// was. The company file itself is never read: a damaged one is restored like any other. Refused in
// words while a desk has the company open. Removes the temporary file and its lock.
void restoreCompany(const QString& folder, const BackupContents& backup);

// Removes from `folder` the copies of restores whose process ended before it could (killed midway);
// a restore still running on another desk keeps its copy.
void removeAbandonedRestores(const QString& folder);
// The same in every folder a restore may have worked in: the register's companies and the folders
// of the data root.
void removeAbandonedRestores(Database& registerDb);

} // namespace vantrel
