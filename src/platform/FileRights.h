#pragma once
// Who may use the clinic's files. The desks of one clinic share its home through one group: the
// home and every company folder are closed to other users of the machine, keep the group's
// set-group-id bit and stand in a group of the desk user's own. And a file this user may not use is
// said as such, with whose it is and which group may use it, never taken for a missing one.
//
//   for (const QString& words : holdSharedFolder(home, SharedFolder::Home)) showWarning(words);
//   if (!QFileInfo(file).isFile()) throwUnreadable<DbError>(file, 3024, "Could not find file '" + file + "'.");

#include <QString>
#include <QStringList>

#include <sys/types.h>

namespace vantrel {

// Whether this user may give a file the group `gid`: one of the user's groups (anyone's, for the
// administrator).
bool isOwnGroup(gid_t gid);
// "asha", or "number 1042" for an id this machine has no name for (a home from another machine).
QString userName(uid_t uid);
QString groupName(gid_t gid);

enum class SharedFolder { Home, DataFolder, CompanyFolder };

// Holds the folder `folder` to the home's rule: open to every user of the machine, it is closed to
// them (its owner's and group's rights stay); it and the program's folders in it (every folder of
// the home, the company folders of a data folder) that the desks' group may use get the
// set-group-id bit again, so that what other programs make there (the engine's logs) takes their
// group. What this user does not own is left as it is and said, with the command that mends it; a
// folder whose group this user is not in is said too (what the program makes there meanwhile is kept
// from that group). Empty when it keeps the rule, or cannot be reached (its opening says so).
QStringList holdSharedFolder(const QString& folder, SharedFolder kind);

enum class FileUse { Read, Write };

// Why this user may not `use` the file `path`: the folder on the way it may not pass, the file, or
// (to write, where the engine makes its logs) the file's folder, said with whose it is and which group
// may use it. Empty when no want of rights stops it: the file can be used, or is missing, or a disk
// that is read-only or a file of the user's own that is read-only stops it (the caller says those).
QString refusedTo(const QString& path, FileUse use);

// What a file that could not be opened to read is said as: number 70 and refusedTo's words when this
// user may not read it; else the caller's own number and words for a missing file.
struct FileFailure {
    int number = 0;
    QString text;
};
FileFailure unreadable(const QString& path, int missingNumber, const QString& missingText);
// Throws the failure of the family `E` (a number and words) that unreadable gives.
template <class E>
[[noreturn]] void throwUnreadable(const QString& path, int missingNumber, const QString& missingText) {
    const FileFailure failure = unreadable(path, missingNumber, missingText);
    throw E(failure.number, failure.text);
}

} // namespace vantrel
