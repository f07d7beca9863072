#include "company/CompanyRestore.h"

#include "common/Globals.h"
#include "company/CompanyFiles.h"
#include "platform/Dates.h"
#include "platform/SharedFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <sqlcipher/sqlite3.h>
#include <zip.h>

#include <memory>

namespace vantrel {

namespace {

QString notABackup(const QString& archive) {
    return QStringLiteral("This file is not a backup of this program:\r") + QDir::toNativeSeparators(archive);
}

QString damaged(const QString& archive) {
    return QStringLiteral("This backup is damaged and cannot be restored:\r") + QDir::toNativeSeparators(archive);
}

struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct EntryCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// Copies the archive's one entry into `target`; the entry's name only has to be the database's.
void extractDatabase(const QString& archive, const QString& target) {
    int err = 0;
    std::unique_ptr<zip_t, ZipCloser> z(zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &err));
    if (!z) throw RestoreError(err == ZIP_ER_NOENT ? 53 : 1, err == ZIP_ER_NOENT ? QStringLiteral("File not found: ") + archive
                                                                                 : notABackup(archive));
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
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw RestoreError(75, QStringLiteral("Path/File access error: '%1'").arg(target));
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    zip_uint64_t total = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(entry.get(), buffer.data(), zip_uint64_t(buffer.size()));
        if (n < 0) throw RestoreError(1, damaged(archive));  // also a checksum that does not agree
        if (n == 0) break;
        if (out.write(buffer.constData(), n) != n)
            throw RestoreError(61, QStringLiteral("Disk full: the backup could not be read out into '%1'").arg(target));
        total += zip_uint64_t(n);
    }
    if (total != st.size || !out.flush()) throw RestoreError(1, damaged(archive));
}

} // namespace

BackupContents readBackup(const QString& archive, const QString& workFolder) {
    if (!QFileInfo(archive).isFile()) throw RestoreError(53, QStringLiteral("File not found: ") + archive);
    QString temp;
    {
        QTemporaryFile t(QDir(workFolder).filePath(QStringLiteral("restore-XXXXXX.part")));
        t.setAutoRemove(false);
        if (!t.open()) throw RestoreError(75, QStringLiteral("Path/File access error: '%1'").arg(workFolder));
        temp = t.fileName();
    }
    try {
        extractDatabase(archive, temp);
        BackupContents c;
        c.databaseFile = temp;
        Database db;
        try {
            db = Database::open(temp, commonDbPassword());
        } catch (const DbError&) {
            throw RestoreError(1, notABackup(archive));
        }
        try {
            if (db.scalar(QStringLiteral("PRAGMA integrity_check")).toString() != QLatin1String("ok"))
                throw RestoreError(1, damaged(archive));
        } catch (const DbError&) {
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
        QFile::remove(temp);
        throw;
    }
}

void restoreCompany(const QString& folder, const BackupContents& backup) {
    struct RemoveTemp {
        QString file;
        ~RemoveTemp() { QFile::remove(file); }
    } cleanUp{backup.databaseFile};
    const QString target = companyDatabaseFile(folder);
    if (!QFileInfo(target).isFile()) throw RestoreError(53, QStringLiteral("File not found: ") + target);
    RemoveTemp resized{backup.databaseFile + QStringLiteral(".pages")};
    Database src = Database::open(backup.databaseFile, commonDbPassword());
    Database dst = Database::open(target, commonDbPassword());
    // The engine copies page by page: a backup with pages of another size is copied to the
    // company file's size first.
    if (filePageSize(src) != filePageSize(dst)) {
        try {
            exportCopy(src, resized.file, commonDbPassword(), filePageSize(dst));
            src = Database::open(resized.file, commonDbPassword());
        } catch (const DbError& e) {
            throw RestoreError(e.code(), QStringLiteral("The data could not be restored: %1").arg(e.message()));
        }
    }
    sqlite3_backup* b = sqlite3_backup_init(dst.handle(), "main", src.handle(), "main");
    if (!b) throw RestoreError(sqlite3_errcode(dst.handle()), QString::fromUtf8(sqlite3_errmsg(dst.handle())));
    // All pages in one step, under the company file's write lock: no desk ever reads half a restore.
    const int rc = sqlite3_backup_step(b, -1);
    sqlite3_backup_finish(b);
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
        throw RestoreError(rc, QStringLiteral("The company is being written on another desk; nothing was restored. Try again."));
    if (rc != SQLITE_DONE)
        throw RestoreError(rc, QStringLiteral("The data could not be restored: %1").arg(QString::fromUtf8(sqlite3_errstr(rc))));
}

} // namespace vantrel
