#pragma once
// The clinic's files are its own, and this is the one writer of every file the program writes
// (scripts/reach/one-writer.rule holds the rest of the program to it). A file is made new,
// exclusively and never through a link or over a name another file holds, or written under a new
// name of its own beside its place and renamed into it; a fixed name in a folder the desks' group
// can write is never opened for writing. The folder a file is written in is reached one folder at a
// time and held while the file is written: a link on the way is followed only when it is this
// user's or the system's, or stands where no one but its owner may write, so a link another desk
// user puts at a folder's name (before the write or during it) never leads a write out of the
// home. What is made is open to its owner and the group of the folder it stands in, which the
// program gives it whether or not the folder keeps its set-group-id bit (the desks of one clinic
// share a home through one group), never to other users of the machine. Temporary files
// live in a folder only their user can enter, under a name no other user can take first, and go
// when the program ends; a helper program is run only from a checked copy of the installed one that
// no one else can reach.
//
//   restrictFileMask();                                    // once, at the start
//   makeFolders(home + "/PDFs");                           // 2770 under the mask
//   const QString pdf = newFileIn(folder, "0112093000", ".pdf");   // made empty, the name taken
//   replaceWithNewFile(home + "/temp.txt", bytes);         // a new file renamed into the name's place
//   const QString sheet = newTemporaryFile("OPDRegister", ".xlsx"); // 0600, removed at the end

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <optional>

struct stat;

namespace vantrel {

// The process's file mask: nothing the program makes is open to others (007). Once at the start.
void restrictFileMask();

// Makes `path` and any missing folders above it. The program's own folders (`path` itself, and
// `top` and every folder below it: the program home, or another folder the program keeps its files
// in) are made 2770 with the set-group-id bit and the group of the folder they stand in (as
// takeFolderGroup gives it), so that what is made in them belongs to that group; the folders above
// `top` are the user's, made as the system makes a user's folders (0700). A folder that is there already is never changed. False when a
// folder cannot be made.
bool makeFolders(const QString& path, const QString& top = QString());
// Makes the one new folder `path` as makeFolders makes the program's own; false when the name is
// taken or it cannot be made.
bool makeNewFolder(const QString& path);
// Makes `path` and any missing folders above it as the user's own (0700), as the system makes a
// user's folders (the desktop folder, say); one that is there already is never changed.
bool makePrivateFolders(const QString& path);
// Closes the folder `path` to the group and others when it is this user's own (never through a link
// at its name). False when it is no folder of this user's.
bool closeFolderToOthers(const QString& path);

// Gives a file this user made at `path` (through `fd`), outside the writers here (the engine's logs),
// the group that they give what they make: the group of the folder it stands in, or, where that
// group is not one of the user's, the user's own with the group's rights taken away.
void takeFolderGroup(int fd, const QString& path);

// ---- writing -------------------------------------------------------------------------------------
// Makes `path` as a new empty file that no one else holds (an exclusive create that never follows a
// link); -1 with errno set when the name is taken or the file cannot be made.
int createNewFile(const QString& path, int mode = 0660);
// `file` opened for writing on a new file made at `path` (createNewFile). False when the name is
// taken or the file cannot be made; errno says why.
bool openNewFile(QFile& file, const QString& path, int mode = 0660);

// A new empty file in `folder` named `base` + `extension`, else `base`_2, _3 ... + `extension`:
// a name that is taken (by a file, a folder or a link) is never used. Throws Error 75.
QString newFileIn(const QString& folder, const QString& base, const QString& extension, int mode = 0660);

// Opens for writing a file the program made new a moment ago (newFileIn): a link, anything but a
// regular file, or a file of someone else at that name is refused. False when refused.
bool openMadeFile(QFile& file, const QString& path);

// Copies `source` into `target` as a new file (createNewFile): false when the name is taken or the
// copy fails, and then nothing is left at `target`.
bool copyAsNewFile(const QString& source, const QString& target, int mode = 0660);

// A file written under a new name of its own beside `path` (made exclusively, never through a link)
// that commit() renames into `path`'s place: whatever stood there (a link included) is replaced,
// never written through, and a write that fails or is never committed leaves it as it was and
// nothing beside it. The new file is `mode`, but never more open than a file of this user's it
// replaces (a file the user kept to themselves stays so).
//
//   FileInPlace out(home + "/Updates/" + name);
//   if (!out.isOpen() || !download(url, out.file()) || !out.commit()) ...
class FileInPlace {
public:
    explicit FileInPlace(const QString& path, int mode = 0660);
    ~FileInPlace();
    FileInPlace(const FileInPlace&) = delete;
    FileInPlace& operator=(const FileInPlace&) = delete;

    bool isOpen() const { return file_.isOpen(); }
    QFile& file() { return file_; }
    // Synced and renamed into place; false (and nothing left beside it) when that fails.
    bool commit();

private:
    int folder_ = -1;  // the folder it is written in, as it was reached
    QByteArray name_;
    QByteArray part_;
    QFile file_;
};
// What the name written beside a file's place adds to it while it is written (".XXXXXX").
constexpr int kInPlaceSuffix = 7;

// Writes `bytes` as a new file that takes `path`'s place in one rename (FileInPlace). False on
// failure, nothing left behind.
bool replaceWithNewFile(const QString& path, const QByteArray& bytes, int mode = 0660);
// Copies `source` as a new file that takes `path`'s place in one rename (FileInPlace).
bool replaceWithCopy(const QString& source, const QString& path, int mode = 0660);
// Moves the file `from` into `to`'s place in one rename: whatever stood at `to` (a link included) is
// replaced, never written through. False when it cannot.
bool moveIntoPlace(const QString& from, const QString& to);

// Gives the file or folder `from` the name `to`, never over anything standing there (a folder, empty
// or not, a file or a link). False when the name is taken or the move fails.
bool moveToNewName(const QString& from, const QString& to);

// A file that a library writes only by its name (the sheet writer, the archiver) and the engine's
// work files beside it: made under the target's name in a folder of its own beside `target`, made
// new (".vantrel-XXXXXX", 0700), that only this user may enter. The library is given the file's name through
// the folder's handle, so that the folder renamed or swapped meanwhile cannot lead its writes
// elsewhere; place() renames the finished file onto `target` (whatever stood there, a link too, is
// replaced, never written through), 0660 but never more open than a file of this user's it
// replaces. The folder goes with the object, with whatever is left in it.
//
//   StagedFile staged(target);
//   zip_t* z = zip_open(staged.name().constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
//   ... zip_close(z);
//   if (!staged.place()) ...
class StagedFile {
public:
    explicit StagedFile(const QString& target);  // throws Error 75 when no folder can be made beside it
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // The file, for a library: its name through the folder's handle.
    QByteArray name() const;
    // The folder itself, and a file in it by its path: for the engine, which opens no name through a
    // link (and never follows one to its files), and for the record a sweep reads.
    QString folder() const { return folder_; }
    QString path() const;
    QString pathOf(const QString& fileName) const;
    // The finished file, synced to its disk, renamed onto the target; false (errno says why) when it
    // cannot be. Not to `replace`: a name taken at the target is kept (EEXIST).
    bool place(bool replace = true);

private:
    QString target_;
    QString folder_;
    QByteArray folderName_;
    QByteArray fileName_;
    int parentFd_ = -1;  // the target's folder, as it was reached
    int folderFd_ = -1;
};
// Removes a folder a StagedFile made, left behind by a process that ended before it could (a sweep
// reads its path from a record): only a folder of this user's own with such a name is touched.
void removeStagedFolder(const QString& folder);

// The desks' shared file `path` (the program's log) opened to add at its end, made when missing:
// never through a link (a hard link neither), and only a regular file (a pipe planted at the name
// never holds the program). -1 when it cannot be opened.
int openToAppend(const QString& path);

// A new file "<folder>/<prefix>XXXXXX<suffix>" under a name no one else holds, opened to read and
// write; -1 when none can be made. `path` gets its name.
int createUniqueFile(const QString& folder, const QString& prefix, const QString& suffix, QString* path);
// An existing regular file opened to read and write, never through a link (a hard link neither) and
// without waiting on a pipe planted at its name; -1 when it is none.
int openExistingFile(const QString& path);

// ---- reaching a folder ---------------------------------------------------------------------------
// For what opens files by their names itself (the database engine): a handle (O_PATH) on the folder
// `path`, reached one folder at a time as the writers above reach theirs, following a link only
// when followableLink says so; -1 with errno set when it cannot be reached.
int reachFolderHandle(const QString& path);
// Whether the link `link` (as lstat tells it) standing in the folder `folder` (a handle) may be
// followed: it is this user's or the system's, or no one but the folder's owner may write there.
bool followableLink(int folder, const struct stat& link);

// ---- reading ------------------------------------------------------------------------------------
// A name the program reads may stand where the desks' group can write (the home, a company's folder,
// a path kept in the books): a pipe or a device planted there would hold the program for good.
// `file` opened to read the regular file at `path` (a link to one is read as it); anything else at
// the name is refused at once (one of the program's resources, ":/...", is read as it is). False when
// refused or missing.
bool openToRead(QFile& file, const QString& path);
// The whole regular file at `path` (openToRead), when it is no larger than `limit` bytes; nothing
// when it is refused, missing, larger or cannot be read.
std::optional<QByteArray> readWholeFile(const QString& path, qint64 limit);

// Removes `path` and everything under it. A link is removed itself: nothing it points to is
// changed or removed. Read-only folders inside are opened to their owner first.
bool removeTree(const QString& path);

// ---- temporary files ----------------------------------------------------------------------------
// This user's own temporary folder (0700): "vantrel" in the user's runtime folder (XDG_RUNTIME_DIR)
// when there is one of the user's own, else a folder of the user's own in the system's temporary
// folder under a name made new and unguessable ("vantrel-<uid>-XXXXXX", found again by later runs
// by its name and its owner), so that a name another user holds there is never used and never
// stops the work. Throws Error 75 when none can be made.
QString temporaryFolder();
// Every temporary folder of this user's that runs may have used and left files in: the one above,
// those in the system's temporary folder, and the "vantrel-<uid>" of earlier builds when it is the
// user's own. What the start's sweeps read.
QStringList temporaryFolders();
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
// Whether `path` is a regular file (not a link) of this user that no one else may read or write.
bool isUsersOwnFile(const QString& path);
// Whether `path` may be run as the program's own: a regular file (not a link) of this user or of
// the system, that no one else may write.
bool isOwnTool(const QString& path);
// Lays the installed helper `toolFolder`/`fileName` into `target` afresh (a new file moved into
// place), where the home's layout keeps it, unless a file there holds it already (laid by this desk
// user or another). False when none is installed or it cannot be laid in.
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
