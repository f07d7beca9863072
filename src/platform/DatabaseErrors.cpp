// The database layer's failures in the program's words: another desk busy, a damaged file, a full
// or read-only disk.
#include "platform/DatabaseConn.h"
#include "platform/DiskFull.h"
#include "platform/FileRights.h"
#include "platform/SharedFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace vantrel::dbdetail {

QString busyText(bool writing) {
    return writing ? QStringLiteral("Another desk is busy with this company and did not finish in time. "
                                    "The entry was not saved: save it again in a moment.")
                   : QStringLiteral("Another desk is busy with this company and did not finish in time. "
                                    "Try again in a moment.");
}

bool isBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY; }

QString damagedText(const QString& path) {
    return QStringLiteral("The file '%1' is damaged or is not a database of this program. It was left as it is: "
                          "restore it from a backup.").arg(QDir::toNativeSeparators(path));
}

// Under a password of the program's own nobody typed a wrong one: the file is at fault.
QString refusedKeyText(const QString& path, const QString& key) {
    if (isShippedPassword(key)) return damagedText(path);
    return QStringLiteral("Not a valid password, or ") + damagedText(path).replace(0, 1, QLatin1Char('t'));
}

// Whether the engine may write `path` (and make its log beside it): the file, when it is there, and
// its folder. Asked of the system, which also refuses the administrator a file marked unchangeable
// or a read-only disk.
bool writable(const QString& path, bool exists) {
    const auto refused = [](const QByteArray& p) {
        return ::faccessat(AT_FDCWD, p.constData(), W_OK, AT_EACCESS) != 0 && (errno == EACCES || errno == EPERM || errno == EROFS);
    };
    return !(exists && refused(QFile::encodeName(path))) && !refused(QFile::encodeName(QFileInfo(path).absolutePath()));
}

// A disk that is full or a file that cannot be written, in plain words: the engine's own ("disk I/O
// error", "unable to open database file") say neither what is wrong nor that nothing was saved.
// `os` is the system's error behind the engine's, consulted only where the engine's is that vague.
QString damagedReadText(const QString& path) {
    return QStringLiteral("The file '%1' is damaged: a part of it could not be read. Nothing was saved: restore it from a backup.")
        .arg(QDir::toNativeSeparators(path));
}

bool isDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

QString memoryText() {
    return QStringLiteral("There is not enough memory for this work, so it was stopped: the file is not damaged. "
                          "Close other windows and programs, then try again.");
}

extern "C" int vantrel_cipher_failed(sqlite3* db);  // EngineFormat.c: the cipher's own state
extern "C" const char* vantrel_cipher_failed_file(sqlite3* db);
extern "C" int vantrel_cipher_short_of_memory(sqlite3* db);

bool readFailed(sqlite3* db) { return db && vantrel_cipher_failed(db) != 0; }

bool cipherShortOfMemory(sqlite3* db) { return db && vantrel_cipher_short_of_memory(db) != 0; }

QString failedReadFile(sqlite3* db) {
    const char* file = db ? vantrel_cipher_failed_file(db) : nullptr;
    return file ? QFile::decodeName(file) : QString();
}

PlainFailure plainFailure(int rc, int os, const QString& path) {
    const int primary = rc & 0xff;
    const bool vague = primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN;
    // Short of memory, the engine stops the statement and keeps the file as it was.
    if (primary == SQLITE_NOMEM) return {SQLITE_NOMEM, memoryText()};
    if (path.isEmpty()) return {};
    const QString file = QDir::toNativeSeparators(path);
    if (isEngineDiskFull(primary) || (vague && isDiskFull(os))) return {SQLITE_FULL, diskFullText(QFileInfo(path).absolutePath())};
    // The engine also says read-only of a file moved away beneath it: only a file the system will not
    // let be written is called so.
    const bool refused = primary == SQLITE_READONLY || primary == SQLITE_PERM ? !writable(path, QFileInfo::exists(path))
                                                                              : vague && (os == EROFS || os == EACCES || os == EPERM);
    if (!refused) return {};
    // Another user's file or folder, or a log another desk left beside it, is no read-only one: its
    // owner and group are what stop the desk.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const QString whose = refusedTo(path + QLatin1String(suffix), FileUse::Write);
        if (!whose.isEmpty())
            return {SQLITE_READONLY, whose + QStringLiteral(" Nothing was saved: its owner or the machine's administrator should give "
                                                            "it and its folder to the desks' group, open to that group, then try again.")};
    }
    return {SQLITE_READONLY, QStringLiteral("'%1' cannot be written: the file or its folder is read-only. Nothing was "
                                            "saved: make both writable, then try again.").arg(file)};
}

[[noreturn]] void throwFailure(sqlite3* db, int rc, const QString& words) {
    const PlainFailure plain = plainFailure(rc, db ? sqlite3_system_errno(db) : 0,
                                            db ? QString::fromUtf8(sqlite3_db_filename(db, "main")) : QString());
    if (plain.code != SQLITE_OK) throw DbError(plain.code, plain.text);
    throw DbError(rc, words);
}

} // namespace vantrel::dbdetail
