#include "admin/Snapshot.h"

#include "platform/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryFile>
#include <sqlcipher/sqlite3.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace vantrel {

namespace {

// Pages copied per step: small enough for a steady progress, large enough to stay cheap.
constexpr int kPagesPerStep = 1024;

struct ZipProgress {
    const SnapshotProgress* progress;
};

void zipProgress(zip_t*, double done, void* user) {
    const auto* p = static_cast<ZipProgress*>(user);
    if (*p->progress) (*p->progress)(50 + static_cast<int>(done * 49));
}

QString zipErrorText(zip_t* z) { return QString::fromUtf8(zip_strerror(z)); }

// The copy is made in this process's memory through a file system of its own, so that its pages,
// encrypted on the way like any file's, reach the disk once: inside the archive.
constexpr const char* kMemoryVfs = "vantrel-snapshot-memory";

struct MemoryFile {
    sqlite3_file base;
    std::vector<char>* bytes;
};

int memClose(sqlite3_file*) { return SQLITE_OK; }
int memRead(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
    const std::vector<char>& b = *reinterpret_cast<MemoryFile*>(f)->bytes;
    const auto size = static_cast<sqlite3_int64>(b.size());
    const sqlite3_int64 have = offset < size ? std::min<sqlite3_int64>(amount, size - offset) : 0;
    if (have > 0) std::memcpy(out, b.data() + offset, static_cast<size_t>(have));
    if (have == amount) return SQLITE_OK;
    std::memset(static_cast<char*>(out) + have, 0, static_cast<size_t>(amount - have));
    return SQLITE_IOERR_SHORT_READ;
}
int memWrite(sqlite3_file* f, const void* in, int amount, sqlite3_int64 offset) {
    std::vector<char>& b = *reinterpret_cast<MemoryFile*>(f)->bytes;
    const auto end = static_cast<size_t>(offset + amount);
    try {
        if (end > b.size()) b.resize(end);
    } catch (const std::bad_alloc&) {
        return SQLITE_NOMEM;
    }
    std::memcpy(b.data() + offset, in, static_cast<size_t>(amount));
    return SQLITE_OK;
}
int memTruncate(sqlite3_file* f, sqlite3_int64 size) {
    std::vector<char>& b = *reinterpret_cast<MemoryFile*>(f)->bytes;
    if (static_cast<size_t>(size) < b.size()) b.resize(static_cast<size_t>(size));
    return SQLITE_OK;
}
int memSync(sqlite3_file*, int) { return SQLITE_OK; }
int memFileSize(sqlite3_file* f, sqlite3_int64* size) {
    *size = static_cast<sqlite3_int64>(reinterpret_cast<MemoryFile*>(f)->bytes->size());
    return SQLITE_OK;
}
int memLock(sqlite3_file*, int) { return SQLITE_OK; }
int memCheckReservedLock(sqlite3_file*, int* out) {
    *out = 0;
    return SQLITE_OK;
}
int memFileControl(sqlite3_file*, int, void*) { return SQLITE_NOTFOUND; }
int memSectorSize(sqlite3_file*) { return 4096; }
int memDeviceCharacteristics(sqlite3_file*) { return 0; }

const sqlite3_io_methods kMemoryMethods = {1, memClose, memRead, memWrite, memTruncate, memSync, memFileSize, memLock, memLock,
                                           memCheckReservedLock, memFileControl, memSectorSize, memDeviceCharacteristics,
                                           nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

// The file name carries the address of the buffer it stands for; only the main file is ever opened
// (the copy runs without a journal).
int memOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    f->pMethods = nullptr;
    if (!name || !(flags & SQLITE_OPEN_MAIN_DB)) return SQLITE_CANTOPEN;
    auto* file = reinterpret_cast<MemoryFile*>(f);
    file->bytes = reinterpret_cast<std::vector<char>*>(std::strtoull(name, nullptr, 16));
    if (!file->bytes) return SQLITE_CANTOPEN;
    f->pMethods = &kMemoryMethods;
    if (outFlags) *outFlags = flags;
    return SQLITE_OK;
}
int memDelete(sqlite3_vfs*, const char*, int) { return SQLITE_OK; }
int memAccess(sqlite3_vfs*, const char*, int, int* out) {
    *out = 0;
    return SQLITE_OK;
}
int memFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    sqlite3_snprintf(size, out, "%s", name);
    return SQLITE_OK;
}
int memRandomness(sqlite3_vfs*, int n, char* out) { return sqlite3_vfs_find(nullptr)->xRandomness(sqlite3_vfs_find(nullptr), n, out); }
int memSleep(sqlite3_vfs*, int us) { return sqlite3_vfs_find(nullptr)->xSleep(sqlite3_vfs_find(nullptr), us); }
int memCurrentTime(sqlite3_vfs*, double* now) { return sqlite3_vfs_find(nullptr)->xCurrentTime(sqlite3_vfs_find(nullptr), now); }
int memLastError(sqlite3_vfs*, int, char*) { return 0; }

void registerMemoryVfs() {
    static sqlite3_vfs vfs = {1,       sizeof(MemoryFile), 64,           nullptr,         kMemoryVfs,      nullptr,
                              memOpen, memDelete,          memAccess,    memFullPathname, nullptr,         nullptr,
                              nullptr, nullptr,            memRandomness, memSleep,       memCurrentTime, memLastError,
                              nullptr, nullptr,            nullptr,      nullptr};
    static const int rc = sqlite3_vfs_register(&vfs, 0);
    if (rc != SQLITE_OK) throw SnapshotError(rc, QStringLiteral("The database could not be copied: %1").arg(QString::fromUtf8(sqlite3_errstr(rc))));
}

// Copies every page of the source into `dst` inside one read transaction, so the copy holds the
// database as it stood at one moment: a writer elsewhere waits for its commit until the copy is done.
void copyPages(const SnapshotRequest& r, sqlite3* dst, const SnapshotProgress& progress) {
    Database src = Database::open(r.sourcePath, r.key);
    src.exec(QStringLiteral("BEGIN"));
    src.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
    sqlite3_backup* b = sqlite3_backup_init(dst, "main", src.handle(), "main");
    if (!b) throw SnapshotError(sqlite3_errcode(dst), QString::fromUtf8(sqlite3_errmsg(dst)));
    int rc = SQLITE_OK;
    while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
        rc = sqlite3_backup_step(b, kPagesPerStep);
        const int total = sqlite3_backup_pagecount(b);
        if (progress && total > 0) progress(static_cast<int>(50.0 * (total - sqlite3_backup_remaining(b)) / total));
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) sqlite3_sleep(20);
    }
    sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE) {
        const int code = sqlite3_extended_errcode(dst);
        throw SnapshotError(rc, QStringLiteral("The database could not be copied: %1")
                                    .arg(QString::fromUtf8(sqlite3_errstr(code ? code : rc))));
    }
    src.exec(QStringLiteral("COMMIT"));
}

void backupInto(const SnapshotRequest& r, const QString& tempDb, const SnapshotProgress& progress) {
    Database dst = Database::open(tempDb, r.key, true);
    copyPages(r, dst.handle(), progress);
}

// The encrypted file, whole, in `bytes`.
void backupIntoMemory(const SnapshotRequest& r, std::vector<char>& bytes, const SnapshotProgress& progress) {
    registerMemoryVfs();
    bytes.reserve(static_cast<size_t>(QFileInfo(r.sourcePath).size()));
    const QByteArray name = QByteArray::number(reinterpret_cast<quintptr>(&bytes), 16);
    sqlite3* dst = nullptr;
    int rc = sqlite3_open_v2(name.constData(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, kMemoryVfs);
    const auto closeDst = qScopeGuard([&] { sqlite3_close(dst); });
    const QByteArray key = rawKeyText(r.key);
    if (rc == SQLITE_OK) rc = sqlite3_key(dst, key.constData(), static_cast<int>(key.size()));
    if (rc == SQLITE_OK) rc = sqlite3_exec(dst, "PRAGMA journal_mode = OFF", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw SnapshotError(rc, QStringLiteral("The database could not be copied: %1").arg(QString::fromUtf8(sqlite3_errmsg(dst))));
    copyPages(r, dst, progress);
}

// A free name in the system's temporary folder: the copy stays encrypted under the company key.
QString makeTempDbName() {
    QTemporaryFile t(QDir::tempPath() + QStringLiteral("/vantrel-snapshot-XXXXXX.db"));
    t.setAutoRemove(false);
    if (!t.open()) throw SnapshotError(75, QStringLiteral("No temporary file could be made: %1").arg(t.errorString()));
    const QString name = t.fileName();
    t.close();
    QFile::remove(name);  // the engine makes it afresh
    return name;
}

// `content` makes the entry's source: the temporary file or the copy in memory.
void writeZip(const SnapshotRequest& r, const std::function<zip_source_t*(zip_t*)>& content, const QString& partPath,
              const SnapshotProgress& progress) {
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(partPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z) {
        zip_error_t e;
        zip_error_init_with_code(&e, err);
        const QString why = QString::fromUtf8(zip_error_strerror(&e));
        zip_error_fini(&e);
        throw SnapshotError(err, QStringLiteral("The archive could not be made: %1").arg(why));
    }
    zip_source_t* s = content(z);
    const QString entry = r.entryName.isEmpty() ? QFileInfo(r.sourcePath).fileName() : r.entryName;
    const zip_int64_t index = s ? zip_file_add(z, entry.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
    bool ok = index >= 0;
    if (!ok && s) zip_source_free(s);
    // The pages are encrypted already: deflating them would cost time and save nothing.
    if (ok) ok = zip_set_file_compression(z, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0) == 0;
    if (ok && !r.zipPassword.isEmpty())
        ok = zip_file_set_encryption(z, static_cast<zip_uint64_t>(index), ZIP_EM_AES_256, r.zipPassword.toUtf8().constData()) == 0;
    if (!ok) {
        const QString why = zipErrorText(z);
        zip_discard(z);
        throw SnapshotError(1, QStringLiteral("The archive could not be made: %1").arg(why));
    }
    ZipProgress zp{&progress};
    zip_register_progress_callback_with_state(z, 0.02, zipProgress, nullptr, &zp);
    if (zip_close(z) != 0) {
        const QString why = zipErrorText(z);
        zip_discard(z);
        throw SnapshotError(1, QStringLiteral("The archive could not be written: %1").arg(why));
    }
}

} // namespace

QString safeFileName(const QString& name) {
    QString out = name;
    for (QChar& c : out)
        if (c == QLatin1Char(' ') || c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':')) c = QLatin1Char('_');
    return out;
}

void takeSnapshot(const SnapshotRequest& r, const SnapshotProgress& progress) {
    if (!QFileInfo(r.sourcePath).isFile())
        throw SnapshotError(53, QStringLiteral("File not found: %1").arg(r.sourcePath));
    const QFileInfo target(r.targetPath);
    if (!target.dir().exists())
        throw SnapshotError(76, QStringLiteral("Path not found: %1").arg(target.absolutePath()));

    // Written beside the target, so that the closing rename stays on one file system.
    const QString partPath = target.absoluteFilePath() + QStringLiteral(".part");
    QString tempDb;
    auto cleanUp = [&] {
        if (!tempDb.isEmpty()) QFile::remove(tempDb);
        QFile::remove(partPath);
    };
    try {
        if (QFileInfo(r.sourcePath).size() <= r.memoryLimit) {
            std::vector<char> bytes;
            backupIntoMemory(r, bytes, progress);
            writeZip(r, [&](zip_t* z) { return zip_source_buffer(z, bytes.data(), bytes.size(), 0); }, partPath, progress);
        } else {
            tempDb = makeTempDbName();
            backupInto(r, tempDb, progress);
            writeZip(r, [&](zip_t* z) { return zip_source_file(z, QFile::encodeName(tempDb).constData(), 0, -1); }, partPath,
                     progress);
        }
    } catch (const DbError& e) {
        cleanUp();
        throw SnapshotError(e.number(), e.description());
    } catch (...) {
        cleanUp();
        throw;
    }
    if (!tempDb.isEmpty()) QFile::remove(tempDb);
    // rename() replaces an existing archive in one step: the old one stands until the new one does.
    if (std::rename(QFile::encodeName(partPath).constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        cleanUp();
        throw SnapshotError(75, QStringLiteral("The archive could not be put in place: %1").arg(target.absoluteFilePath()));
    }
    if (progress) progress(100);
}

} // namespace vantrel
