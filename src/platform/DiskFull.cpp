/*
 * Sorts system and engine error codes into full-disk or not, and builds the message separately
 * from a folder path.
 */
#include "platform/DiskFull.h"

#include <sqlcipher/sqlite3.h>

#include <QDir>

#include <cerrno>

namespace vantrel {

bool isDiskFull(int os) { return os == ENOSPC || os == EDQUOT || os == EFBIG; }

// An extended code keeps its primary code in the low byte, so the mask matches both forms.
bool isEngineDiskFull(int rc) { return (rc & 0xff) == SQLITE_FULL; }

QString diskFullText(const QString& folder) {
    return QStringLiteral("The disk holding the folder '%1' is full. Nothing was saved: free some space on that disk, "
                          "then try again.").arg(QDir::toNativeSeparators(QDir::cleanPath(folder)));
}

} // namespace vantrel
