#include "admin/Snapshot.h"

#include "platform/Database.h"
#include "platform/DiskFull.h"
#include "platform/FileRights.h"
#include "platform/OwnFiles.h"
#include "platform/SharedFiles.h"
#include "platform/WorkLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlcipher/sqlite3.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <unistd.h>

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

const QString kTempPrefix = QStringLiteral("vantrel-snapshot-");
// The engine's copy of the pages an archive is made of, beside the archive in its folder.
const QString kPagesName = QStringLiteral("pages.db");

// What the longest name written beside the target, in the folder of its own it is written in, adds
// to its name: the engine's "-journal" (a database file) or the archiver's "." and six letters of
// its own (an archive).
constexpr int kDatabaseSideSuffix = 8;
constexpr int kArchiverSuffix = 7;

// The engine's side files of a copy as well as the copy.
void removeCopy(const QString& db) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) QFile::remove(db + QLatin1String(suffix));
}

// Copies every page of the source into `tempDb` inside one read transaction, so the copy holds the
// database as it stood at one moment. The company file keeps a write-ahead log, so a desk saving
// meanwhile is not held up by the copy. The progress runs from 0 to `share` percent.
void backupInto(const SnapshotRequest& r, const QString& tempDb, const SnapshotProgress& progress, int share) {
    Database src = Database::open(r.sourcePath, r.key);
    Database dst = createLike(tempDb, r.key, src);
    src.exec(QStringLiteral("BEGIN"));
    src.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
    const int rc = copyEveryPage(src, dst, kPagesPerStep, [&](int done, int total) {
        if (progress && total > 0) progress(static_cast<int>(double(share) * done / total));
    });
    // A page of the source that fails its read is handed to the copy zeroed, and from then on the
    // source's handle fails every read: one read through it, in the same read transaction, says
    // whether every page was read whole, and says a damaged one as damage.
    src.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
    if (rc != SQLITE_DONE) {
        const int code = sqlite3_extended_errcode(dst.handle());
        if (isEngineDiskFull(rc) || isEngineDiskFull(code) || isDiskFull(sqlite3_system_errno(dst.handle())))
            throw SnapshotError(kDiskFullNumber, diskFullText(QFileInfo(r.targetPath).absolutePath()));
        throw SnapshotError(rc, QStringLiteral("The database could not be copied: %1")
                                    .arg(QString::fromUtf8(sqlite3_errstr(code ? code : rc))));
    }
    src.exec(QStringLiteral("COMMIT"));
    // The pages keep the source's log mode: the copy becomes a file that stands alone.
    dst.execScript(QStringLiteral("PRAGMA journal_mode = DELETE"));
    dst.close();
    src.close();
}

// The archive, written by the archiver in the folder staged for it.
void writeZip(const SnapshotRequest& r, const QString& tempDb, const StagedFile& staged, const SnapshotProgress& progress) {
    int err = 0;
    zip_t* z = zip_open(staged.name().constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z) {
        zip_error_t e;
        zip_error_init_with_code(&e, err);
        const QString why = QString::fromUtf8(zip_error_strerror(&e));
        zip_error_fini(&e);
        throw SnapshotError(err, QStringLiteral("The archive could not be made: %1").arg(why));
    }
    zip_source_t* s = zip_source_file(z, QFile::encodeName(tempDb).constData(), 0, -1);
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
        const int os = zip_error_system_type(zip_get_error(z)) == ZIP_ET_SYS ? zip_error_code_system(zip_get_error(z)) : 0;
        const QString why = zipErrorText(z);
        if (isDiskFull(os)) {
            zip_discard(z);
            throw SnapshotError(kDiskFullNumber, diskFullText(QFileInfo(r.targetPath).absolutePath()));
        }
        zip_discard(z);
        throw SnapshotError(1, QStringLiteral("The archive could not be written: %1").arg(why));
    }
}

// What an earlier build wrote, killed midway: the archive under "<target>.<token>.part" with the
// archiver's files beside it, and the copy of the pages in the temporary folder. Only names made for
// the token: the record in a lock file found in the temporary folder names nothing else.
void removeEarlierBuildsWork(const QString& temporary, const QString& partPath, const QString& token) {
    removeCopy(QDir(temporary).filePath(kTempPrefix + token + QStringLiteral(".db")));
    if (token.isEmpty() || !partPath.endsWith(QLatin1Char('.') + token + QStringLiteral(".part"))) return;
    const QFileInfo part(partPath);
    removeCopy(partPath);
    const QDir folder = part.dir();
    for (const QString& name : folder.entryList({part.fileName() + QStringLiteral(".*")}, QDir::Files | QDir::Hidden))
        QFile::remove(folder.filePath(name));
}

} // namespace

void removeAbandonedSnapshots() {
    for (const QString& temporary : temporaryFolders())
        sweepAbandonedWork(temporary, kTempPrefix, QStringLiteral(".lock"), [&](const QString& token, const QByteArray& record) {
            const QString recorded = QString::fromUtf8(record);
            removeStagedFolder(recorded);
            removeEarlierBuildsWork(temporary, recorded, token);
        });
}

QString safeFileName(const QString& name) {
    QString out = name;
    for (QChar& c : out)
        if (c == QLatin1Char(' ') || c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':')) c = QLatin1Char('_');
    return out;
}

int longestFileName(const QString& folder) {
    const long most = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    return most > 0 ? int(std::min<long>(most, 4096)) : 255;
}

bool snapshotNameFits(const QString& targetPath, SnapshotForm form) {
    const QFileInfo target(targetPath);
    const int side = form == SnapshotForm::DatabaseFile ? kDatabaseSideSuffix : kArchiverSuffix;
    return QFile::encodeName(target.fileName()).size() + side <= longestFileName(target.absolutePath());
}

void takeSnapshot(const SnapshotRequest& r, const SnapshotProgress& progress) {
    if (!snapshotNameFits(r.targetPath, r.form))
        throw SnapshotError(52, QStringLiteral("The backup's file name is too long for its folder: %1").arg(QFileInfo(r.targetPath).fileName()));
    if (!QFileInfo(r.sourcePath).isFile()) throwUnreadable<SnapshotError>(r.sourcePath, 53, QStringLiteral("File not found: %1").arg(r.sourcePath));
    const QFileInfo target(r.targetPath);
    if (!target.dir().exists()) throwUnreadable<SnapshotError>(target.absolutePath(), 76, QStringLiteral("Path not found: %1").arg(target.absolutePath()));

    // The lock, in this user's own temporary folder, is made first and held until the work is gone;
    // it records the folder the snapshot is written in, so that a start after this process was
    // killed removes what it left there.
    std::optional<WorkLock> lock;
    try {
        lock.emplace(temporaryFolder(), kTempPrefix, QStringLiteral(".lock"));
    } catch (const Error&) {
        throw SnapshotError(75, QStringLiteral("No temporary file could be made in %1").arg(QDir::tempPath()));
    }
    // Written in a folder of its own beside the target, which only this user may enter (the copy of
    // the pages too, encrypted under the company key), so that the closing rename stays on one file
    // system and nothing planted in a folder others share is written through.
    std::optional<StagedFile> staged;
    try {
        staged.emplace(target.absoluteFilePath());
    } catch (const Error&) {
        throwIfDiskFull<SnapshotError>(errno, target.absolutePath());
        throw SnapshotError(75, QStringLiteral("No temporary file could be made: %1").arg(target.absolutePath()));
    }
    if (!lock->record(staged->folder().toUtf8())) throw SnapshotError(75, QStringLiteral("No temporary file could be made: %1").arg(lock->path()));
    try {
        if (r.form == SnapshotForm::DatabaseFile) {
            backupInto(r, staged->path(), progress, 99);
        } else {
            backupInto(r, staged->pathOf(kPagesName), progress, 50);
            writeZip(r, staged->pathOf(kPagesName), *staged, progress);
        }
    } catch (const DbError& e) {
        if (isEngineDiskFull(e.code())) throw SnapshotError(kDiskFullNumber, diskFullText(target.absolutePath()));
        throw SnapshotError(e.number(), e.description());
    }
    // The rename puts it in place in one step, once it is whole on its disk: an earlier one stands
    // until the new one does, and only when the desk said it may be replaced.
    if (!staged->place(r.replace)) {
        if (!r.replace && errno == EEXIST) throw SnapshotError(kNameTakenNumber, QStringLiteral("File already exists: %1").arg(target.absoluteFilePath()));
        throwIfDiskFull<SnapshotError>(errno, target.absolutePath());
        throw SnapshotError(75, QStringLiteral("The backup could not be put in place: %1").arg(target.absoluteFilePath()));
    }
    if (progress) progress(100);
}

} // namespace vantrel
