#include "company/CompanyFiles.h"

#include "common/Globals.h"
#include "common/Hooks.h"
#include "common/SharedRoutines.h"
#include "company/SchemaUpgrade.h"
#include "platform/DiskFull.h"
#include "platform/FileRights.h"
#include "platform/OwnFiles.h"
#include "platform/ProgramHome.h"
#include "platform/SharedFiles.h"

#include <QDir>
#include <QFileInfo>
#include <sqlcipher/sqlite3.h>

#include <cerrno>

namespace vantrel {

void upgradeCompany(Database& db, Database& registerDb, Database& packageDb, const std::function<void()>& pulse) {
    UpgradeCompanyDatabase(db, registerDb, packageDb, pulse);
}

void upgradeCompany(Database& db, Database& registerDb, Database& packageDb, const DeskWait& wait) {
    UpgradeCompanyDatabase(db, registerDb, packageDb, wait);
}

void endCurrentSession() {
    Hooks::run(hook::EndSession);
}

QString companyTemplatePath() { return ProgramHome::file(CompanyTemplateFile); }

void copyCompanyTemplate(const QString& target) {
    const QString from = companyTemplatePath();
    if (copyAsNewFile(from, target)) return;
    throwIfDiskFull<DbError>(errno, QFileInfo(target).absolutePath(), SQLITE_FULL);
    throwUnreadable<DbError>(from, 53, QStringLiteral("File not found: '%1'").arg(from));
}

QString storedDataRoot(Database& registerDb) {
    QString root;
    Recordset rs = registerDb.query(QStringLiteral("SELECT DefaultPath FROM Path"));
    while (rs.next()) root = rs.text(QStringLiteral("DefaultPath"));
    return root;
}

QString resolveDataRoot(const QString& stored) {
    if (stored == QLatin1String("Data")) return ProgramHome::file(QStringLiteral("Data"));
    return resolveStoredPath(stored);
}

QString resolveStoredPath(const QString& stored) {
    if (stored.isEmpty()) return {};
    QString p = QDir::fromNativeSeparators(stored);
    if (QDir::isRelativePath(p)) p = ProgramHome::path() + QLatin1Char('/') + p;
    return QDir::cleanPath(p);
}

QString storedCompanyPath(const QString& storedRoot, const QString& folderName) {
    if (storedRoot.isEmpty()) return folderName;
    return storedRoot.endsWith(QLatin1Char('/')) ? storedRoot + folderName : storedRoot + QLatin1Char('/') + folderName;
}

QString companyDatabaseFile(const QString& folder) { return folder + QLatin1Char('/') + CompanyDatabaseName; }

namespace {
// A company whose folder went while its number stays marked was deleted.
bool deletedMeanwhile(const QString& folder) {
    return !QFileInfo::exists(folder) && QFileInfo(deletedFolderMark(folder)).isDir();
}

DbError deletedText(const QString& folder) {
    return DbError(3024, QStringLiteral("The company in '%1' was deleted at another desk.").arg(QDir::toNativeSeparators(folder)));
}

QString existingCompanyFile(const QString& folder) {
    const QString file = companyDatabaseFile(folder);
    // Opening a missing file would make an empty one: refuse it the way the engine would, or say
    // that the company was deleted.
    if (!QFileInfo(file).isFile()) {
        if (deletedMeanwhile(folder)) throw deletedText(folder);
        throwUnreadable<DbError>(file, 3024, QStringLiteral("Could not find file '%1'.").arg(file));
    }
    return file;
}

// Opens the company file of `folder` as `open` does; deleted while it was opened, it says so.
Database openExisting(const QString& folder, const std::function<Database(const QString& file)>& open) {
    const QString file = existingCompanyFile(folder);
    try {
        return open(file);
    } catch (const DbError&) {
        if (deletedMeanwhile(folder)) throw deletedText(folder);
        throw;
    }
}
} // namespace

Database openCompanyFolder(const QString& folder, const std::function<void()>& pulse) {
    return openExisting(folder, [&](const QString& file) { return openChecked(file, commonDbPassword(), pulse); });
}

Database openCompanyFolder(const QString& folder, const DeskWait& wait) {
    return openExisting(folder, [&](const QString& file) {
        try {
            return openChecked(file, commonDbPassword(), wait);
        } catch (const DbError& e) {
            // Held beyond the opening's wait: the other desk is converting the file or renewing its key.
            if ((e.code() & 0xff) == SQLITE_BUSY) throw DbError(e.code(), busyOpeningText());
            throw;
        }
    });
}

Database readCompanyFolder(const QString& folder) {
    return openExisting(folder, [](const QString& file) { return Database::open(file, commonDbPassword()); });
}

Database holdCompanyFolderAlone(const QString& folder) { return openAlone(existingCompanyFile(folder), commonDbPassword()); }

QString errorBoxText(const DbError& e) { return errorBoxText(e.code(), e.message()); }
QString scanErrorText(const DbError& e) { return errorBoxTextPlain(e.code(), e.message()); }
QString vendorErrorText(const DbError& e) { return errorBoxTextContactVendor(e.code(), e.message()); }

qint64 nextCompanyNumber(Database& registerDb, const QString& dataRoot) {
    qint64 n = registerDb.nextNumber(QStringLiteral("Company"), QStringLiteral("CompanyID"));
    const auto taken = [&dataRoot](qint64 k) {
        const QString folder = dataRoot + QStringLiteral("/Data ") + QString::number(k);
        return QFileInfo::exists(folder) || QFileInfo::exists(deletedFolderMark(folder));
    };
    while (taken(n)) ++n;
    return n;
}

QString deletedFolderMark(const QString& folder) {
    const QFileInfo f(QDir::cleanPath(folder));
    return f.absolutePath() + QStringLiteral("/.") + f.fileName() + QStringLiteral(".deleted");
}

namespace {
// Where a folder lies: one linked into the home (a stick's) lies outside it.
QString whereItLies(const QString& folder) {
    const QString lies = QFileInfo(folder).canonicalFilePath();
    return lies.isEmpty() ? folder : lies;
}
} // namespace

QStringList holdCompanyFolders(Database& registerDb, const QString& home) {
    // Only folders that hold the clinic's companies: a path in the register, which every desk may
    // change, never leads a start to change another folder of a user's.
    QStringList companies;
    for (Recordset rs = registerDb.query(QStringLiteral("SELECT path FROM Company")); rs.next();) {
        const QString folder = resolveStoredPath(rs.text(QStringLiteral("path")));
        if (!folder.isEmpty() && QFileInfo(companyDatabaseFile(folder)).isFile()) companies << whereItLies(folder);
    }
    companies.removeDuplicates();
    const QString root = whereItLies(resolveDataRoot(storedDataRoot(registerDb)));
    const QString inHome = whereItLies(QDir::cleanPath(home)) + QLatin1Char('/');
    QStringList words;
    // The data root is held with the company folders in it; one every user may write in (the
    // machine's temporary folder, a drop folder) is theirs too, and only its company folders are held.
    const bool rootHeld = !root.isEmpty() && !(root + QLatin1Char('/')).startsWith(inHome) &&
                          !QFileInfo(root).permission(QFileDevice::WriteOther) &&
                          std::any_of(companies.cbegin(), companies.cend(), [&root](const QString& c) { return QFileInfo(c).absolutePath() == root; });
    if (rootHeld) words << holdSharedFolder(root, SharedFolder::DataFolder);
    for (const QString& folder : companies)
        if (!folder.startsWith(inHome) && !(rootHeld && QFileInfo(folder).absolutePath() == root)) words << holdSharedFolder(folder, SharedFolder::CompanyFolder);
    return words;
}

bool removeFolder(const QString& folder) {
    // A link inside goes itself: nothing it points to is changed or removed.
    return removeTree(folder);
}

} // namespace vantrel
