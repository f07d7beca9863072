#include "admin/Backups.h"

#include "common/Globals.h"
#include "company/CompanyFiles.h"
#include "platform/Database.h"
#include "platform/ProgramHome.h"
#include "platform/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vantrel {

QString defaultBackupFolder() { return ProgramHome::file(QStringLiteral("Backup")); }

QString autoBackupName(const QString& company, const QDateTime& at) {
    return safeFileName(company) + QLatin1Char('_') + at.toString(QStringLiteral("dd-MM-yyyy_HHmmss")) + QStringLiteral(".zip");
}

QString autoBackupPath(const QString& folder, const QString& company, const QDateTime& at) {
    const QString base = QDir(folder).filePath(autoBackupName(company, at));
    QString path = base;
    for (int n = 2; QFileInfo::exists(path); ++n) path = base.chopped(4) + QStringLiteral("_%1.zip").arg(n);
    return path;
}

void stampAutoBackup(Database& registerDb, const QDateTime& at) {
    registerDb.exec(QStringLiteral("UPDATE [Path] SET OD1 = ?"), {at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
}

QString proposedManualName(const QDate& day) { return day.toString(QStringLiteral("dd_MM_yyyy")); }

QString manualBackupPath(const QString& folder, const QString& name) {
    const QString file = name + QStringLiteral(".bkp");
    const bool bad = name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
                     name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char(':')) ||
                     name.contains(QChar(0)) || QFile::encodeName(file).size() > 255;
    if (bad) throw SnapshotError(52, QStringLiteral("Bad file name or number"));
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) throw SnapshotError(76, QStringLiteral("Path not found"));
    return QDir(folder).filePath(file);
}

void rememberManualBackup(const QDate& day, const QString& folder) {
    Settings::set(QStringLiteral("DateBackUp/Database/Location"), day.toString(QStringLiteral("dd-MM-yyyy")));
    Settings::set(QStringLiteral("BackUpLocation/Database/Location"), folder);
}

SnapshotRequest companySnapshot(const QString& target) {
    const QString source = CompanyDb.isOpen() ? CompanyDb.path()
                           : CompanyFolder.isEmpty() ? QString() : companyDatabaseFile(CompanyFolder);
    return {source, commonDbPassword(), target, CompanyDatabaseName, {}};
}

} // namespace vantrel
