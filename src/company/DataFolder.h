#pragma once
// The register's data settings: the data root, the backup folder and the automatic-backup switch.

#include "platform/Database.h"

#include <QString>

namespace vantrel {

struct DataFolderSettings {
    QString dataRoot;
    QString backupFolder;
    bool automaticBackup = true;
};

// Reads the Path row; the switch is off only for "N" or empty text.
DataFolderSettings readDataFolderSettings(Database& registerDb);
// Stores the three settings into the Path row (made when the register has none). Throws DbError, and
// Refused (back to `txtpath`) for a data root on a network share, whose files would be damaged there.
void storeDataFolderSettings(Database& registerDb, const DataFolderSettings& s);

} // namespace vantrel
