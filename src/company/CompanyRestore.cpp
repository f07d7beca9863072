#include "company/CompanyRestore.h"

#include "common/Globals.h"
#include "company/CompanyFiles.h"
#include "company/SchemaUpgrade.h"
#include "platform/DiskFull.h"
#include "platform/Dates.h"
#include "platform/FileRights.h"
#include "platform/OwnFiles.h"
#include "platform/SharedFiles.h"
#include "platform/WorkLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <sqlcipher/sqlite3.h>
#include <zip.h>

#include <memory>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace vantrel {

namespace {

QString notABackup(const QString& archive) {
    return QStringLiteral("This file is not a backup of this program:\r") + QDir::toNativeSeparators(archive);
}

QString damaged(const QString& archive) {
    return QStringLiteral("This backup is damaged and cannot be restored:\r") + QDir::toNativeSeparators(archive);
}

// A file that is there but this user may not read is said as such, never as missing.
[[noreturn]] void throwMissing(const QString& file) { throwUnreadable<RestoreError>(file, 53, QStringLiteral("File not found: ") + file); }

const QString kCopyPrefix = QStringLiteral("restore-");
const QString kLockSuffix = QStringLiteral(".lock");

QString copyPathFor(const QString& folder, const QString& token) {
    return QDir(folder).filePath(kCopyPrefix + token + QStringLiteral(".part"));
}

// The copy, its page-size conversion and the engine's side files of both.
void removeCopy(const QString& copy) {
    for (const QString& file : {copy, copy + QStringLiteral(".pages")})
        for (const char* suffix : {"", "-journal", "-wal", "-shm"}) QFile::remove(file + QLatin1String(suffix));
}

// A read-out that could not be written: a full disk said as full, else the folder as unwritable.
[[noreturn]] void throwWriteFailure(const QString& target) {
    const QString folder = QFileInfo(target).absolutePath();
    throwIfDiskFull<RestoreError>(errno, folder);
    throw RestoreError(75, QStringLiteral("Path/File access error: '%1'").arg(target));
}

// The engine's full disk is no damaged backup: it is said as it is, naming the folder written in.
void rethrowDiskFull(const DbError& e, const QString& folder) {
    if (isEngineDiskFull(e.code())) throw RestoreError(e.code(), diskFullText(folder));
}

struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct EntryCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// Copies the backup, which is the database file itself, into `target`, a new file: a name taken (a
// link planted there) is refused, never written through.
void copyDatabase(const QString& backup, const QString& target) {
    QFile in;  // a pipe swapped in at the name is refused, never waited on
    if (!openToRead(in, backup)) throwMissing(backup);
    QFile out;
    if (!openNewFile(out, target)) throw RestoreError(75, QStringLiteral("Path/File access error: '%1'").arg(target));
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(buffer.data(), buffer.size());
        if (n < 0) throw RestoreError(1, damaged(backup));
        if (n == 0) break;
        if (out.write(buffer.constData(), n) != n) throwWriteFailure(target);
    }
    if (!out.flush()) throwWriteFailure(target);
}

// Whether `file` begins as a zip archive does: a local file header, or the end record of an empty
// archive. The zip library looks for the end record near the file's end instead, where the pages of
// an encrypted database file may hold those four bytes by chance.
bool startsAsZip(const QString& file) {
    QFile f;
    if (!openToRead(f, file)) throwMissing(file);
    const QByteArray head = f.read(4);
    return head == QByteArrayView("PK\x03\x04", 4) || head == QByteArrayView("PK\x05\x06", 4);
}

// Copies the backup's database into `target`: the archive's one entry, whose name only has to be the
// database's, or the whole file when it is no archive (the backup window's .bkp is the database
// file itself; what is not a database then shows when it is opened).
// `target` is made new, as by copyDatabase.
void extractDatabase(const QString& archive, const QString& target) {
    if (!startsAsZip(archive)) return copyDatabase(archive, target);
    int err = 0;
    std::unique_ptr<zip_t, ZipCloser> z(zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &err));
    if (!z && err == ZIP_ER_NOENT) throwMissing(archive);
    if (!z) throw RestoreError(1, notABackup(archive));
    if (zip_get_num_entries(z.get(), 0) != 1) throw RestoreError(1, notABackup(archive));
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(z.get(), 0, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE))
        throw RestoreError(1, notABackup(archive));
    if (QString::fromUtf8(st.name) != CompanyDatabaseName) throw RestoreError(1, notABackup(archive));
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
        throw RestoreError(1, notABackup(archive));

    std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(z.get(), 0, 0));
    if (!entry) throw RestoreError(1, damaged(archive));
    QFile out;
    if (!openNewFile(out, target)) throw RestoreError(75, QStringLiteral("Path/File access error: '%1'").arg(target));
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    zip_uint64_t total = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(entry.get(), buffer.data(), zip_uint64_t(buffer.size()));
        if (n < 0) throw RestoreError(1, damaged(archive));  // also a checksum that does not agree
        if (n == 0) break;
        if (out.write(buffer.constData(), n) != n) throwWriteFailure(target);
        total += zip_uint64_t(n);
    }
    if (!out.flush()) throwWriteFailure(target);
    if (total != st.size) throw RestoreError(1, damaged(archive));
}

} // namespace

BackupContents readBackup(const QString& archive, const QString& workFolder) {
    if (!QFileInfo(archive).isFile()) throwMissing(archive);
    std::shared_ptr<WorkLock> lock;
    try {
        lock = std::make_shared<WorkLock>(workFolder, kCopyPrefix, kLockSuffix);
    } catch (const Error&) {
        throw RestoreError(75, QStringLiteral("Path/File access error: '%1'").arg(workFolder));
    }
    const QString temp = copyPathFor(workFolder, lock->token());
    // Whoever holds the contents last removes the copy, then lets the lock go.
    std::shared_ptr<WorkLock> hold(lock.get(), [lock, temp](WorkLock*) mutable {
        removeCopy(temp);
        lock.reset();
    });
    try {
        extractDatabase(archive, temp);
        BackupContents c;
        c.databaseFile = temp;
        c.hold = hold;
        Database db;
        try {
            db = Database::open(temp, commonDbPassword());
        } catch (const DbError& e) {
            rethrowDiskFull(e, workFolder);
            // The copy waited on the folder's hold: another desk restores or deletes the company
            // (or the folder keeps no locks). That says nothing of the backup.
            const int code = e.code() & 0xff;
            if (code == SQLITE_BUSY || code == SQLITE_LOCKED || e.code() == 75) throw RestoreError(e.code(), e.message());
            throw RestoreError(1, notABackup(archive));
        }
        try {
            // A newer build's backup would leave in the company's place a file this desk refuses.
            if (ofNewerLayout(db))
                throw RestoreError(1, QStringLiteral("'%1' was made by a newer version of the program at another desk. Update the "
                                                     "program at this desk first, then restore it again; the company was left as it was.")
                                          .arg(QDir::toNativeSeparators(archive)));
            // Indexes are derived from the rows: made again here, so an index an earlier build wrote
            // wrong is no reason to refuse a backup whose rows are whole. The rows themselves are
            // only checked.
            db.execScript(QStringLiteral("REINDEX"));
            if (db.scalar(QStringLiteral("PRAGMA integrity_check")).toString() != QLatin1String("ok"))
                throw RestoreError(1, damaged(archive));
        } catch (const DbError& e) {
            rethrowDiskFull(e, workFolder);
            throw RestoreError(1, damaged(archive));
        }
        if (!db.tableExists(QStringLiteral("Company")) || !db.tableExists(QStringLiteral("FinancialYear")))
            throw RestoreError(1, notABackup(archive));
        Recordset y = db.query(QStringLiteral("SELECT StartDate, EndDate FROM FinancialYear"));
        if (!y.next()) throw RestoreError(1, notABackup(archive));
        c.financialYear = typedDate(y.date(QStringLiteral("StartDate"))) + QStringLiteral(" To ") +
                          typedDate(y.date(QStringLiteral("EndDate")));
        c.companyName = db.scalar(QStringLiteral("SELECT CompanyName FROM Company ORDER BY rowid LIMIT 1")).toString();
        return c;
    } catch (...) {
        removeCopy(temp);
        throw;
    }
}

namespace {

QString restoreFailed(const QString& words) { return QStringLiteral("The data could not be restored: %1").arg(words); }

// The company file's logs go before the restored file takes its name: the engine would read them
// as the new file's.
void removeLogsOf(const QString& file) {
    for (const char* suffix : {"-wal", "-journal", "-shm"}) {
        const QString log = file + QLatin1String(suffix);
        if (::unlink(QFile::encodeName(log).constData()) != 0 && errno != ENOENT)
            throw RestoreError(75, restoreFailed(QStringLiteral("'%1' could not be removed. Move it out of the way, then restore "
                                                                "again.").arg(QDir::toNativeSeparators(log))));
    }
}

// Every page of `src` into the new file `target`, in one step.
void copyPages(Database& src, const QString& target) {
    Database dst = createLike(target, commonDbPassword(), src);
    const int rc = copyEveryPage(src, dst, -1);
    if (rc != SQLITE_DONE) throw DbError(rc, QString::fromUtf8(sqlite3_errstr(rc)));
}

// Makes a rename in `file`'s folder last through a power cut.
void syncFolderOf(const QString& file) {
    const int fd = ::open(QFile::encodeName(QFileInfo(file).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

void restoreCompany(const QString& folder, const BackupContents& backup) {
    // Whatever the outcome the copy goes, and with it the lock that kept it.
    struct RemoveTemp {
        const BackupContents& backup;
        ~RemoveTemp() {
            removeCopy(backup.databaseFile);
            if (backup.hold) backup.hold->release();
        }
    } cleanUp{backup};
    const QString target = companyDatabaseFile(folder);
    if (!QFileInfo(target).isFile()) throwMissing(target);
    const QString opened = QStringLiteral("The company is open at another desk and cannot be restored. Close it there first.");
    // Held alone until the restored file is in place: no desk has the company open, whatever its
    // connection is doing, and none opens it meanwhile. The company file itself is never read: a
    // damaged one is what a restore is for.
    const std::shared_ptr<FolderHold> alone = holdFolderAlone(folder);
    if (!alone) throw RestoreError(70, opened);
    try {
        // A desk of an earlier build holds only the engine's lock.
        if (!holdCompanyFolderAlone(folder).isOpen()) throw RestoreError(70, opened);
    } catch (const DbError& e) {
        // A file no desk can open (damaged, or refused: a link at its name) is held by none; its name
        // takes the restored file all the same.
        const int code = e.code() & 0xff;
        if (code != SQLITE_NOTADB && code != SQLITE_CORRUPT && code != SQLITE_CANTOPEN)
            throw RestoreError(e.code(), restoreFailed(e.message()));
        logCaught(QStringLiteral("restore: '%1' is replaced unread").arg(target));
    }
    // The whole file is made new beside the company's from the backup's pages (what follows them in
    // the backup is no page), at today's pages, and checked before it takes the company file's name.
    const QString made = backup.databaseFile + QStringLiteral(".pages");
    try {
        Database src = Database::open(backup.databaseFile, commonDbPassword());
        if (filePageSize(src) != kFilePageSize) exportCopy(src, made, commonDbPassword(), kFilePageSize);
        else copyPages(src, made);
        src.close();
        Database check = Database::open(made, commonDbPassword());
        if (check.scalar(QStringLiteral("PRAGMA quick_check")).toString() != QLatin1String("ok") ||
            !check.tableExists(QStringLiteral("Company")) || !check.tableExists(QStringLiteral("FinancialYear")))
            throw RestoreError(1, restoreFailed(QStringLiteral("the copy of the backup did not pass its check; the company was left "
                                                               "as it was.")));
    } catch (const DbError& e) {
        rethrowDiskFull(e, folder);
        throw RestoreError(e.code(), restoreFailed(e.message()));
    }
    removeLogsOf(target);
    if (!moveIntoPlace(made, target))
        throw RestoreError(75, restoreFailed(QStringLiteral("'%1' could not be replaced.").arg(QDir::toNativeSeparators(target))));
    syncFolderOf(target);
}

void removeAbandonedRestores(const QString& folder) {
    sweepAbandonedWork(folder, kCopyPrefix, kLockSuffix, [&](const QString& token, const QByteArray&) { removeCopy(copyPathFor(folder, token)); });
    // A copy is made after its lock and removed before it, so a copy without a lock was abandoned
    // (also one left by a build that made no lock).
    const QDir dir(folder);
    for (const QString& name : dir.entryList({kCopyPrefix + QStringLiteral("*.part")}, QDir::Files | QDir::Hidden)) {
        const QString token = workToken(name, kCopyPrefix, QStringLiteral(".part"));
        if (!token.isEmpty() && !dir.exists(kCopyPrefix + token + kLockSuffix)) removeCopy(dir.filePath(name));
    }
}

void removeAbandonedRestores(Database& registerDb) {
    QSet<QString> folders;
    Recordset rs = registerDb.query(QStringLiteral("SELECT path FROM Company"));
    while (rs.next()) folders.insert(resolveStoredPath(rs.text(QStringLiteral("path"))));
    const QDir root(resolveDataRoot(storedDataRoot(registerDb)));
    if (!root.path().isEmpty() && root.exists())
        for (const QString& name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) folders.insert(QDir::cleanPath(root.filePath(name)));
    for (const QString& folder : folders)
        if (!folder.isEmpty() && QFileInfo(folder).isDir()) removeAbandonedRestores(folder);
}

} // namespace vantrel
