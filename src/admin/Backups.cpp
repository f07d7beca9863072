#include "admin/Backups.h"

#include "common/Globals.h"
#include "company/CompanyFiles.h"
#include "platform/DiskFull.h"
#include "platform/FileRights.h"
#include "platform/Database.h"
#include "platform/ProgramHome.h"
#include "platform/Settings.h"
#include "platform/OwnFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace vantrel {

QString defaultBackupFolder() { return ProgramHome::file(QStringLiteral("Backup")); }

QString autoArchiveFolder() { return ProgramHome::file(QStringLiteral("AutoBKP")); }

QString autoBackupName(const QString& company, const QDateTime& at) {
    return safeFileName(company) + QLatin1Char('_') + at.toString(QStringLiteral("dd")) + QLatin1Char('_') +
           QString::number(at.time().hour()) + QString::number(at.time().minute());
}

QString freeArchiveFileName(const QStringList& folders, const QString& name) {
    auto taken = [&](const QString& file) {
        return std::any_of(folders.begin(), folders.end(), [&](const QString& f) { return QFileInfo::exists(QDir(f).filePath(file)); });
    };
    QString file = name + QStringLiteral(".zip");
    for (int n = 2; taken(file); ++n) file = name + QStringLiteral("_%1.zip").arg(n);
    return file;
}

bool archiveCopyFits(const QString& folder, const QString& fileName) {
    return QFile::encodeName(fileName).size() + kInPlaceSuffix <= longestFileName(folder);
}

QString copyArchiveInto(const QString& archive, const QString& folder) {
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) throwUnreadable<SnapshotError>(folder, 76, QStringLiteral("Path not found: %1").arg(folder));
    const QString target = QDir(folder).filePath(QFileInfo(archive).fileName());
    // Written under a new name of its own and put in place in one step: a file of that name stands
    // until the copy does, and a link planted in a folder others share is never written through.
    if (!replaceWithCopy(archive, target)) {
        throwIfDiskFull<SnapshotError>(errno, folder);
        throw SnapshotError(75, QStringLiteral("Path/File access error: %1").arg(target));
    }
    return target;
}

void stampAutoBackup(Database& registerDb, const QDateTime& at) {
    registerDb.exec(QStringLiteral("UPDATE [Path] SET OD1 = ?"), {at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
}

namespace {
// Room left for the company in a manual backup's proposed name: the day, the years, ".bkp" and the
// engine's files beside it stay well inside the 255 bytes a file name may have.
constexpr int kProposedCompanyBytes = 160;
} // namespace

QString proposedManualName(const QDate& day, const QString& company, const QString& startYear, const QString& endYear) {
    QString name = day.toString(QStringLiteral("dd_MM_yyyy"));
    // The company's part is cut to a length every folder takes, so that the name proposed can always
    // be saved under; two names cut alike are asked about before one replaces the other.
    QString part = safeFileName(company.trimmed());
    while (QFile::encodeName(part).size() > kProposedCompanyBytes) part.chop(part.size() >= 2 && part.at(part.size() - 1).isLowSurrogate() ? 2 : 1);
    if (!part.isEmpty()) name += QLatin1Char('_') + part;
    if (!startYear.isEmpty()) name += QLatin1Char('_') + startYear + (endYear.isEmpty() || endYear == startYear ? QString() : QLatin1Char('-') + endYear);
    return name;
}

QString manualBackupPath(const QString& folder, const QString& name) {
    const QString file = name + QStringLiteral(".bkp");
    const bool bad = name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
                     name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char(':')) ||
                     name.contains(QChar(0));
    if (bad) throw SnapshotError(52, QStringLiteral("Bad file name or number"));
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) throwUnreadable<SnapshotError>(folder, 76, QStringLiteral("Path not found"));
    // A name the backup could not be written under is refused here, before anything starts.
    const QString path = QDir(folder).filePath(file);
    if (!snapshotNameFits(path, SnapshotForm::DatabaseFile)) throw SnapshotError(52, QStringLiteral("Bad file name or number"));
    return path;
}

void rememberManualBackup(const QDate& day, const QString& folder) {
    Settings::set(QStringLiteral("DateBackUp/Database/Location"), day.toString(QStringLiteral("dd-MM-yyyy")));
    Settings::set(QStringLiteral("BackUpLocation/Database/Location"), folder);
}

SnapshotRequest companySnapshot(const QString& target, SnapshotForm form) {
    const QString source = CompanyDb.isOpen() ? CompanyDb.path()
                           : CompanyFolder.isEmpty() ? QString() : companyDatabaseFile(CompanyFolder);
    return {source, commonDbPassword(), target, CompanyDatabaseName, {}, form};
}

} // namespace vantrel
