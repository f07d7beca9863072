#include "app/Startup.h"

#include "admin/Snapshot.h"
#include "common/Globals.h"
#include "common/SharedRoutines.h"
#include "company/CompanyDeletion.h"
#include "company/CompanyFiles.h"
#include "company/CompanyRestore.h"
#include "company/FinancialYearRollover.h"
#include "company/SchemaCatalogue.h"
#include "company/SchemaUpgrade.h"
#include "platform/FileRights.h"
#include "platform/LocalDisk.h"
#include "platform/OwnFiles.h"
#include "platform/ProgramHome.h"
#include "platform/SharedFiles.h"
#include "printing/DeskStaging.h"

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

// The home keeps the helper programs where its layout has them, laid in afresh from where the
// program is installed at every start; without an installed copy at hand the home's stays. They are
// never run from there (the desks' group may write the home): what runs is a checked copy of the
// installed one in the user's own temporary folder (readyTool). So a copy another desk user laid
// from an earlier install, which this user may not replace, stops no start.
void layOutTools() {
    for (const auto& [folder, target] : {std::pair{QStringLiteral("AutoUp"), kUpdaterFile}, std::pair{QStringLiteral("wa"), QStringLiteral("wa/wa.exe")}}) {
        const QString laid = ProgramHome::file(target);
        if (installedTool(folder, QFileInfo(target).fileName()).isEmpty() || layToolAfresh(folder, laid)) continue;
        if (!QFileInfo(laid).isFile()) throw AppError(75, QStringLiteral("Path/File access error: '%1'").arg(laid));
        log(QStringLiteral("start"), QStringLiteral("the helper '%1' is kept as it is: it could not be laid afresh").arg(laid));
    }
}

// What a delivered installation carries, made in an empty home; files already there are kept.
void layOutHome() {
    if (!makeFolders(ProgramHome::path())) throw AppError(75, QStringLiteral("Path/File access error: '%1'").arg(ProgramHome::path()));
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
    // The register's first data root is "Data": the home's own Data folder, empty until a company is made.
    // "Backup" is where the automatic backup copies its archives unless the user picks another folder;
    // the bill window's PDFs are written into "PDFs", which it expects to find.
    for (const QString& folder : {QStringLiteral("Reports"), QStringLiteral("Data"), QStringLiteral("Backup"),
                                  QStringLiteral("PDFs")}) {
        if (!makeFolders(ProgramHome::file(folder)))
            throw AppError(75, QStringLiteral("Path/File access error: '%1'").arg(ProgramHome::file(folder)));
    }
}

// This desk's own print staging, and what a snapshot, a restore or a roll-over killed midway left
// behind.
void prepareDesk() {
    try {
        useDeskStaging(RegisterDb);
    } catch (const DbError&) {
        // Staging makes it at the first print.
        logCaught(QStringLiteral("start: this desk's print staging"));
    }
    removeAbandonedTemporaryFiles();
    removeAbandonedSnapshots();
    try {
        removeAbandonedRestores(RegisterDb);
        removeAbandonedYears(RegisterDb);
    } catch (const DbError&) {
    }
    try {
        finishCutShortDeletions(RegisterDb);
    } catch (const DbError&) {
        logCaught(QStringLiteral("start: deletions cut short"));
    }
}

} // namespace

StartupOutcome RunStartup(const StartupOptions& options) {
    RegisterDb = PackageDb = SmsDb = WhatsAppDb = InfoDb = Database();
    // Nothing the program makes is open to other users of the machine.
    restrictFileMask();
    if (!options.toolsFolder.isEmpty()) setToolsFolder(options.toolsFolder);
    const QString common = commonDbPassword();
    try {
        // Its files keep their logs beside them, which a network share cannot hold.
        requireLocalDisk(ProgramHome::path());
        // A home without the register has never been laid out; one this user may not reach is no
        // such home.
        if (!QFileInfo::exists(ProgramHome::file(kRegisterFile))) {
            if (const QString refused = refusedTo(ProgramHome::file(kRegisterFile), FileUse::Read); !refused.isEmpty()) throw AppError(70, refused);
            layOutHome();
        }
        layOutTools();

        RegisterDb = openChecked(ProgramHome::file(kRegisterFile), common);
        PackageDb = openChecked(ProgramHome::file(kPackageFile), common);
        if (QFileInfo::exists(ProgramHome::file(kSmsFile))) SmsDb = Database::open(ProgramHome::file(kSmsFile), common);
        if (QFileInfo::exists(ProgramHome::file(kWhatsAppFile)))
            WhatsAppDb = Database::open(ProgramHome::file(kWhatsAppFile), common);
    } catch (const std::exception& e) {
        showErrorBox(e);
        return StartupOutcome::End;
    }
    // The home and every company folder the register names are the clinic's alone.
    QStringList shared = holdSharedFolder(ProgramHome::path(), SharedFolder::Home);
    try {
        shared << holdCompanyFolders(RegisterDb, ProgramHome::path());
    } catch (const DbError&) {
        logCaught(QStringLiteral("start: the company folders"));
    }
    for (const QString& words : shared) log(QStringLiteral("start"), words);
    if (!shared.isEmpty()) showMessageBox(QMessageBox::Warning, QString(), shared.join(QStringLiteral("\r\r")));
    prepareDesk();

    // From here on a failing step is passed over. The system date format is left alone: the
    // program formats its own dates.
    const QString info = ProgramHome::file(kInfoFile);
    // A missing info database is made again as the first start makes it, under its own password.
    bool made = true;
    if (!QFileInfo::exists(info)) {
        try {
            createDatabase(info, infoDbPassword(), DbKind::Info);
        } catch (const DbError&) {
            logCaught(QStringLiteral("start: making the info database"));
            made = false;
        }
    }
    // A file that was not made is neither given a password nor opened.
    if (made) {
        ChangeDatabasePassword(info, QString(), infoDbPassword());
        try {
            InfoDb = Database::open(info, infoDbPassword());
        } catch (const DbError&) {
            logCaught(QStringLiteral("start: opening the info database"));
            InfoDb = Database();
        }
    }

    // Shared files made before text was ordered without regard to case are brought under that rule.
    for (const auto& [db, kind] : {std::pair{&SmsDb, DbKind::Sms}, std::pair{&WhatsAppDb, DbKind::WhatsApp}, std::pair{&InfoDb, DbKind::Info}}) {
        try {
            UpgradeSharedDatabase(*db, kind);
        } catch (const DbError&) {
            logCaught(QStringLiteral("start: bringing '%1' up to date").arg(db->path()));
        }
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
