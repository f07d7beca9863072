#include "app/Startup.h"

#include "app/Globals.h"
#include "app/SharedRoutines.h"
#include "company/SchemaCatalogue.h"
#include "platform/ProgramHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vantrel {

namespace {

const QString kRegisterFile = QStringLiteral("Rirurizur12.mdb");
const QString kPackageFile = QStringLiteral("Package.mdb");
const QString kSmsFile = QStringLiteral("SMS.mdb");
const QString kWhatsAppFile = QStringLiteral("wa/waDB.mdb");
const QString kInfoFile = QStringLiteral("DBInfo.mdb");
const QString kTemplateFile = QStringLiteral("DB/Ravodurevu12_Backup.mdb");
const QString kUpdaterFile = QStringLiteral("AutoUp.exe");

QString findTool(const QString& folder, const QString& fileName) {
    const QString base = QFileInfo(fileName).completeBaseName();
    for (const QString& candidate : {folder + QLatin1Char('/') + base + QLatin1Char('/') + fileName,
                                     folder + QLatin1Char('/') + fileName}) {
        if (QFileInfo(candidate).isFile()) return candidate;
    }
    return {};
}

void installTool(const QString& toolsFolder, const QString& fileName) {
    const QString target = ProgramHome::file(fileName);
    if (QFileInfo::exists(target)) return;
    const QString source = findTool(toolsFolder, fileName);
    if (source.isEmpty()) return;  // the check for the updater below reports it
    QDir().mkpath(QFileInfo(target).absolutePath());
    if (!QFile::copy(source, target)) throw AppError(75, QStringLiteral("Could not copy '%1' into '%2'.").arg(source, target));
    QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::ExeOwner | QFileDevice::ReadOwner);
}

// What a delivered installation carries, made in an empty home; files already there are kept.
void layOutHome(const StartupOptions& options) {
    QDir().mkpath(ProgramHome::path());
    const struct {
        const QString& file;
        DbKind kind;
        bool infoPassword;
    } files[] = {
        {kRegisterFile, DbKind::Register, false}, {kPackageFile, DbKind::Package, false},
        {kInfoFile, DbKind::Info, true},          {kSmsFile, DbKind::Sms, false},
        {kWhatsAppFile, DbKind::WhatsApp, false}, {kTemplateFile, DbKind::Company, false},
    };
    for (const auto& f : files) {
        const QString path = ProgramHome::file(f.file);
        if (!QFileInfo::exists(path)) createDatabase(path, f.infoPassword ? infoDbPassword() : commonDbPassword(), f.kind);
    }
    QDir().mkpath(ProgramHome::file(QStringLiteral("Reports")));
    installTool(options.toolsFolder.isEmpty() ? defaultToolsFolder() : options.toolsFolder, kUpdaterFile);
}

} // namespace

QString defaultToolsFolder() { return QCoreApplication::applicationDirPath() + QStringLiteral("/tools"); }

StartupOutcome RunStartup(const StartupOptions& options) {
    RegisterDb = PackageDb = SmsDb = WhatsAppDb = InfoDb = Database();
    const QString common = commonDbPassword();
    try {
        // A home without the register has never been laid out.
        if (!QFileInfo::exists(ProgramHome::file(kRegisterFile))) layOutHome(options);

        RegisterDb = Database::open(ProgramHome::file(kRegisterFile), common);
        PackageDb = Database::open(ProgramHome::file(kPackageFile), common);
        if (QFileInfo::exists(ProgramHome::file(kSmsFile))) SmsDb = Database::open(ProgramHome::file(kSmsFile), common);
        if (QFileInfo::exists(ProgramHome::file(kWhatsAppFile)))
            WhatsAppDb = Database::open(ProgramHome::file(kWhatsAppFile), common);
    } catch (const std::exception& e) {
        showErrorBox(e);
        return StartupOutcome::End;
    }

    // From here on a failing step is passed over. The system date format is left alone: the
    // program formats its own dates.
    const QString info = ProgramHome::file(kInfoFile);
    if (!QFileInfo::exists(info)) QFile::copy(ProgramHome::file(kRegisterFile), info);
    ChangeDatabasePassword(info, QString(), infoDbPassword());
    try {
        InfoDb = Database::open(info, infoDbPassword());
    } catch (const DbError&) {
        InfoDb = Database();
    }

    if (!QFileInfo::exists(ProgramHome::file(kUpdaterFile))) {
        showMessageBox(QMessageBox::Warning, QString(),
                       QStringLiteral("This application failed to start because AutoUpdate.exe was not found.") +
                           QStringLiteral("\r\rPlease Contact Your Program Vendor"));
        return StartupOutcome::End;
    }
    return StartupOutcome::GoOn;
}

} // namespace vantrel
