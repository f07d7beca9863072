#pragma once
// A consistent copy of an open company database, zipped: SQLite's online backup from a connection of
// its own into a temporary file under the same key, then a zip written under a temporary name and
// renamed onto the target only once it stands complete. Never a copy of the open file, never an
// outside archiver. Safe to run off the UI thread (it touches no widget, setting or shared handle).

#include "platform/Errors.h"

#include <QString>

#include <functional>

namespace vantrel {

class SnapshotError : public Error {
public:
    using Error::Error;
};

struct SnapshotRequest {
    QString sourcePath;   // the company database file
    QString key;          // its password
    QString targetPath;   // the archive to make (an existing one is replaced at the very end)
    QString entryName;    // name of the database inside the archive; empty: the source's file name
    QString zipPassword;  // AES-256 when set
};

// Percentage done, 0 to 100; called on the thread that runs the snapshot.
using SnapshotProgress = std::function<void(int)>;

// Throws SnapshotError (with the engine's or the archive's reason); nothing is left at the target or
// under a temporary name when it fails.
void takeSnapshot(const SnapshotRequest& request, const SnapshotProgress& progress = {});

// Removes the temporary copies and half-written archives of snapshots whose process ended before it
// could (killed midway); a snapshot still running on another desk keeps them.
void removeAbandonedSnapshots();

// Only the characters a file name can hold on every desktop: blanks, "/", "\" and ":" become "_".
QString safeFileName(const QString& name);

} // namespace vantrel
