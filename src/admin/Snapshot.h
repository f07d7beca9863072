#pragma once
// A consistent copy of an open company database, as a zip or as a database file of its own: SQLite's
// online backup from a connection of its own under the same key, written under a temporary name and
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

// What the target is: a zip holding the copy, or the copy itself, a database file that opens under
// the source's key (one file, no write-ahead log beside it).
enum class SnapshotForm { Archive, DatabaseFile };

struct SnapshotRequest {
    QString sourcePath;   // the company database file
    QString key;          // its password
    QString targetPath;   // the file to make (an existing one is replaced at the very end)
    QString entryName;    // archive: name of the database inside it; empty: the source's file name
    QString zipPassword;  // archive: AES-256 when set
    SnapshotForm form = SnapshotForm::Archive;
    bool replace = true;  // false: a file standing at the target is kept, and the snapshot refused (kNameTakenNumber)
};

// The number of a snapshot refused because a file stands at a target it was not to replace.
constexpr int kNameTakenNumber = 58;

// Percentage done, 0 to 100; called on the thread that runs the snapshot.
using SnapshotProgress = std::function<void(int)>;

// Throws SnapshotError (with the engine's or the archive's reason); nothing is left at the target or
// under a temporary name when it fails. A target whose working names would not fit its folder (see
// snapshotNameFits) is refused before anything is made.
void takeSnapshot(const SnapshotRequest& request, const SnapshotProgress& progress = {});

// Whether every name a snapshot makes beside `targetPath` fits the file system of its folder: the
// target's, the one it is written under until it stands complete, and those the engine or the
// archiver keep beside that one, which are the longest.
bool snapshotNameFits(const QString& targetPath, SnapshotForm form);
// The longest file name, in bytes, that the file system of `folder` holds.
int longestFileName(const QString& folder);

// Removes the temporary copies and half-written archives of snapshots whose process ended before it
// could (killed midway); a snapshot still running on another desk keeps them.
void removeAbandonedSnapshots();

// Only the characters a file name can hold on every desktop: blanks, "/", "\" and ":" become "_".
QString safeFileName(const QString& name);

} // namespace vantrel
