#pragma once
// The clinic's files are its own. Every file and folder the program makes is open to its owner and
// to the group of the folder it stands in (the desks of one clinic share a home through one group),
// never to other users of the machine; a file is made new, never through a link or over a name
// another file holds; temporary files live in a folder only their user can enter and go when the
// program ends; and a helper program is run only from a checked copy of the installed one that no
// one else can reach.
//
//   restrictFileMask();                                    // once, at the start
//   makeFolders(home + "/PDFs");                           // 2770 under the mask
//   const QString pdf = newFileIn(folder, "0112093000", ".pdf");   // made empty, the name taken
//   const QString sheet = newTemporaryFile("OPDRegister", ".xlsx"); // 0600, removed at the end

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

namespace vantrel {

// The process's file mask: nothing the program makes is open to others (007). Once at the start.
void restrictFileMask();

// Makes `path` and any missing folders above it; each folder made gets the set-group-id bit, so
// that what is made in it belongs to its group. False when a folder cannot be made.
bool makeFolders(const QString& path);

// A home open to other users of the machine is closed to them (its group keeps what it has).
// Empty when the home is closed or was closed now; otherwise the words that say it is open.
QString closeHomeToOthers(const QString& home);

// Makes `path` as a new empty file that no one else holds (an exclusive create that never follows a
// link); -1 with errno set when the name is taken or the file cannot be made.
int createNewFile(const QString& path, int mode = 0660);

// A new empty file in `folder` named `base` + `extension`, else `base`_2, _3 ... + `extension`:
// a name that is taken (by a file, a folder or a link) is never used. Throws Error 75.
QString newFileIn(const QString& folder, const QString& base, const QString& extension, int mode = 0660);

// Opens for writing a file the program made new a moment ago (newFileIn): a link, anything but a
// regular file, or a file of someone else at that name is refused. False when refused.
bool openMadeFile(QFile& file, const QString& path);

// Copies `source` into `target` as a new file (createNewFile): false when the name is taken or the
// copy fails, and then nothing is left at `target`.
bool copyAsNewFile(const QString& source, const QString& target, int mode = 0660);

// Writes `bytes` as a new file that takes `path`'s place in one rename: whatever stood there (a
// link included) is replaced, never written through. False on failure, nothing left behind.
bool replaceWithNewFile(const QString& path, const QByteArray& bytes, int mode = 0660);

// Removes `path` and everything under it. A link is removed itself: nothing it points to is
// changed or removed. Read-only folders inside are opened to their owner first.
bool removeTree(const QString& path);

// ---- temporary files ----------------------------------------------------------------------------
// This user's own temporary folder ("vantrel-<uid>" in the system's temporary folder, 0700).
// Throws Error 75 when it cannot be made or is not this user's alone.
QString temporaryFolder();
// A new file of this run in the temporary folder, `base` + `extension` (or _2, _3 ...), 0600. The
// run keeps its name: only the files it made are ever removed.
QString newTemporaryFile(const QString& base, const QString& extension);
// A temporary file handed to another program (which may not have read it yet): it stays when
// this run ends, and the next start removes it.
void keepUntilNextStart(const QString& path);
// At the end: the files this run made go, but those kept for the next start; what another program
// put beside them stays.
void removeTemporaryFiles();
// At the start: the files that runs of this user which have ended made and left go, but one that a
// spreadsheet program still holds open (its lock file beside it), which a later start removes.
void removeAbandonedTemporaryFiles();

// ---- helper programs ----------------------------------------------------------------------------
// Where the program's own helper programs are installed (each in a folder of its own name, or
// directly in it). Default: the "tools" folder beside the running program.
void setToolsFolder(const QString& folder);
QString toolsFolder();
// The installed copy of a helper program (its file name), or empty when none fit is at hand: a
// regular file, not a link, of this user or of the system, that no one else (its group included)
// may write.
QString installedTool(const QString& toolFolder, const QString& fileName);
// Whether `path` may be run as the program's own: a regular file (not a link) of this user or of
// the system, that no one else may write.
bool isOwnTool(const QString& path);
// Lays the installed helper `toolFolder`/`fileName` into `target` afresh (a new file moved into
// place), where the home's layout keeps it. False when none is installed or it cannot be laid in.
bool layToolAfresh(const QString& toolFolder, const QString& target);
// A copy of the installed helper that is safe to run: made in this run's own temporary folder
// (which no one else can enter, so nothing can be swapped in between its check and its start),
// from the installed copy as checked, then checked itself (isOwnTool). It stays until the next
// start. Empty when none fit is installed.
QString readyTool(const QString& toolFolder, const QString& fileName);
// Starts the helper (readyTool) with `arguments` in `workingFolder`, without waiting; false when
// none fit to run is at hand or it does not start.
bool startOwnTool(const QString& toolFolder, const QString& fileName, const QStringList& arguments, const QString& workingFolder);

} // namespace vantrel
