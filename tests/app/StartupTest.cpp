#include "DialogScript.h"
#include "TempHome.h"
#include "app/Startup.h"
#include "common/Globals.h"
#include "UrlCatcher.h"
#include "admin/Snapshot.h"
#include "common/SharedRoutinesExport.h"
#include "company/CompanyCreation.h"
#include "company/CompanyFiles.h"
#include "platform/LocalDisk.h"
#include "platform/OwnFiles.h"
#include "platform/ProgramHome.h"
#include "printing/PdfFiles.h"
#include "printing/Staging.h"
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace vantrel;

namespace {
const QString kUpdaterMessage = QStringLiteral(
    "This application failed to start because AutoUpdate.exe was not found.\r\rPlease Contact Your Program Vendor");

bool opensWith(const QString& path, const QString& key) {
    try {
        Database::open(path, key);
        return true;
    } catch (const DbError&) {
        return false;
    }
}
} // namespace

class Startup : public TempHomeTest {
protected:
    void TearDown() override { RegisterDb = PackageDb = SmsDb = WhatsAppDb = InfoDb = Database(); }
    // The program's own tools folder, as the build lays it out next to the test program.
    StartupOptions builtTools() const { return {QStringLiteral(VANTREL_BINARY_DIR "/tools")}; }
    DialogScript messages;
};

TEST_F(Startup, FirstStartLaysOutTheHomeAndOpensEveryDatabase) {
    ASSERT_EQ(RunStartup(builtTools()), StartupOutcome::GoOn);
    EXPECT_TRUE(messages.shown.isEmpty());

    const QString common = commonDbPassword();
    const struct {
        const char* file;
        QString key;
    } files[] = {
        {"Rirurizur12.mdb", common}, {"Package.mdb", common}, {"SMS.mdb", common},
        {"wa/waDB.mdb", common},     {"DBInfo.mdb", infoDbPassword()}, {"DB/Ravodurevu12_Backup.mdb", common},
    };
    for (const auto& f : files) {
        const QString path = home.file(QString::fromUtf8(f.file));
        EXPECT_TRUE(opensWith(path, f.key)) << f.file;
        EXPECT_FALSE(opensWith(path, QStringLiteral("not the key"))) << f.file;
    }
    for (const char* folder : {"Reports", "Data", "Backup", "PDFs"}) EXPECT_TRUE(QFileInfo(home.file(QLatin1String(folder))).isDir()) << folder;
    for (const char* program : {"AutoUp.exe", "wa/wa.exe"}) {
        const QFileInfo tool(home.file(QString::fromLatin1(program)));
        EXPECT_TRUE(tool.isFile() && tool.isExecutable()) << program;
    }

    for (const Database* db : {&RegisterDb, &PackageDb, &SmsDb, &WhatsAppDb, &InfoDb}) EXPECT_TRUE(db->isOpen());
    EXPECT_EQ(RegisterDb.path(), home.file(QStringLiteral("Rirurizur12.mdb")));
    EXPECT_EQ(WhatsAppDb.path(), home.file(QStringLiteral("wa/waDB.mdb")));
    EXPECT_EQ(InfoDb.path(), home.file(QStringLiteral("DBInfo.mdb")));
}

TEST_F(Startup, LaterStartsReuseTheFiles) {
    ASSERT_EQ(RunStartup(builtTools()), StartupOutcome::GoOn);
    for (Database* db : {&RegisterDb, &PackageDb, &SmsDb, &WhatsAppDb, &InfoDb})
        db->execScript(QStringLiteral("CREATE TABLE KeptAcrossStarts (A INTEGER)"));

    // No tools at hand now: everything comes from the home.
    ASSERT_EQ(RunStartup({home.file(QStringLiteral("no-tools"))}), StartupOutcome::GoOn);
    EXPECT_TRUE(messages.shown.isEmpty());
    for (Database* db : {&RegisterDb, &PackageDb, &SmsDb, &WhatsAppDb, &InfoDb})
        EXPECT_TRUE(db->tableExists(QStringLiteral("KeptAcrossStarts"))) << db->path().toStdString();
}

// A start that finds nothing left to finish writes nothing into the register, whose clean close
// then stands as stamped; the desk still stages its prints in tables of its own.
TEST_F(Startup, AStartWithNothingToFinishLeavesTheRegisterAsLastClosed) {
    ASSERT_EQ(RunStartup(builtTools()), StartupOutcome::GoOn);
    RegisterDb.exec(QStringLiteral("INSERT INTO Company (CompanyID, CompanyName, path) VALUES (1, 'Kept', 'Data/Data 1')"));
    ASSERT_TRUE(QDir().mkpath(home.file(QStringLiteral("Data/Data 1"))));
    RegisterDb = PackageDb = SmsDb = WhatsAppDb = InfoDb = Database();
    const QString stamp = home.file(QStringLiteral(".Rirurizur12.mdb.checked"));
    ASSERT_TRUE(QFileInfo::exists(stamp));

    ASSERT_EQ(RunStartup(builtTools()), StartupOutcome::GoOn);
    EXPECT_TRUE(QFileInfo::exists(stamp)) << "the start wrote into the register";
    EXPECT_TRUE(RegisterDb.scalar(QStringLiteral("SELECT 1 FROM sqlite_temp_master WHERE name = 'Printing'")).isValid());
    EXPECT_TRUE(RegisterDb.scalar(QStringLiteral("SELECT 1 FROM sqlite_temp_master WHERE name = 'PrintingHeader'")).isValid());
}

TEST_F(Startup, AStartRemovesWhatAKilledRestoreOrRollOverLeftAndNothingElse) {
    ASSERT_EQ(RunStartup(builtTools()), StartupOutcome::GoOn);
    const QString root = home.file(QStringLiteral("Data"));
    QDir().mkpath(root + QStringLiteral("/Data 1"));
    RegisterDb.exec(QStringLiteral("INSERT INTO Company (CompanyID, CompanyName, path) VALUES (1, 'Kept', 'Data/Data 1')"));
    auto touch = [](const QString& path, const QByteArray& bytes = {}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // A restore's copy under its lock, one left by a build that made no lock, and a user's file.
    for (const char* name : {"restore-Ab12Cd.lock", "restore-Ab12Cd.part", "restore-Ab12Cd.part-wal", "restore-Qq77Rr.part",
                             "restore notes.txt", "Ravodurevu12.mdb"})
        touch(root + QStringLiteral("/Data 1/") + QLatin1String(name));
    // A roll-over's new year that never got its register row, and a folder of the user's.
    touch(root + QStringLiteral("/.new-year-Ef34Gh.lock"), (root + QStringLiteral("/Data 2")).toUtf8());
    QDir().mkpath(root + QStringLiteral("/Data 2"));
    touch(root + QStringLiteral("/Data 2/.new-year-Ef34Gh"));
    touch(root + QStringLiteral("/Data 2/Ravodurevu12.mdb"));
    QDir().mkpath(root + QStringLiteral("/Data 3"));
    touch(root + QStringLiteral("/Data 3/Ravodurevu12.mdb"));

    ASSERT_EQ(RunStartup(builtTools()), StartupOutcome::GoOn);
    EXPECT_EQ(QDir(root + QStringLiteral("/Data 1")).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("Ravodurevu12.mdb"), QStringLiteral("restore notes.txt")}));
    EXPECT_EQ(QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{QStringLiteral("Data 1"), QStringLiteral("Data 3")}));
}

TEST_F(Startup, MissingQueueDatabasesLeaveTheirHandlesUnset) {
    ASSERT_EQ(RunStartup(builtTools()), StartupOutcome::GoOn);
    ASSERT_TRUE(QFile::remove(home.file(QStringLiteral("SMS.mdb"))));

    ASSERT_EQ(RunStartup(builtTools()), StartupOutcome::GoOn);
    EXPECT_FALSE(SmsDb.isOpen());
    EXPECT_TRUE(WhatsAppDb.isOpen());
    EXPECT_FALSE(QFile::exists(home.file(QStringLiteral("SMS.mdb"))));

    ASSERT_TRUE(QFile::remove(home.file(QStringLiteral("wa/waDB.mdb"))));
    ASSERT_EQ(RunStartup(builtTools()), StartupOutcome::GoOn);
    EXPECT_FALSE(WhatsAppDb.isOpen());
    EXPECT_TRUE(RegisterDb.isOpen() && PackageDb.isOpen() && InfoDb.isOpen());
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(Startup, MissingUpdaterShowsItsMessageAndEnds) {
    ASSERT_EQ(RunStartup(builtTools()), StartupOutcome::GoOn);
    ASSERT_TRUE(QFile::remove(home.file(QStringLiteral("AutoUp.exe"))));

    // Neither in the home nor where the program is installed.
    EXPECT_EQ(RunStartup({home.file(QStringLiteral("no-tools"))}), StartupOutcome::End);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(messages.shown[0].title.isEmpty());
    EXPECT_EQ(messages.shown[0].text, kUpdaterMessage);
    EXPECT_FALSE(QFile::exists(home.file(QStringLiteral("AutoUp.exe"))));

    // With the installed copy at hand, the next start lays it in again.
    messages.shown.clear();
    EXPECT_EQ(RunStartup(builtTools()), StartupOutcome::GoOn);
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_TRUE(QFileInfo(home.file(QStringLiteral("AutoUp.exe"))).isExecutable());
}

// Whatever stands at a helper's name in the home (a link to a script anyone may write) is replaced
// at the start by the program's own copy; what the link pointed to stays as it was.
TEST_F(Startup, EveryStartLaysTheHelpersInAfresh) {
    ASSERT_EQ(RunStartup(builtTools()), StartupOutcome::GoOn);
    const QString outside = home.file(QStringLiteral("planted.sh"));
    QFile script(outside);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\ntouch planted\n");
    script.close();
    QFile::setPermissions(outside, QFileDevice::Permissions(0x7777));
    for (const char* program : {"AutoUp.exe", "wa/wa.exe"}) {
        SCOPED_TRACE(program);
        const QString path = home.file(QString::fromLatin1(program));
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(QFile::link(outside, path));
        ASSERT_EQ(RunStartup(builtTools()), StartupOutcome::GoOn);
        const QFileInfo tool(path);
        EXPECT_FALSE(tool.isSymLink());
        EXPECT_TRUE(isOwnTool(path));
        QFile laid(path);
        QFile installed(QStringLiteral(VANTREL_BINARY_DIR "/tools/") + tool.completeBaseName() + QLatin1Char('/') + tool.fileName());
        ASSERT_TRUE(laid.open(QIODevice::ReadOnly) && installed.open(QIODevice::ReadOnly));
        EXPECT_EQ(laid.readAll(), installed.readAll());
        QFile planted(outside);
        ASSERT_TRUE(planted.open(QIODevice::ReadOnly));
        EXPECT_EQ(planted.readAll(), QByteArray("#!/bin/sh\ntouch planted\n"));
    }
}

// A home left open to every user by an older start is closed to them; the desks' group keeps it.
TEST_F(Startup, AHomeOpenToOthersIsClosedAtTheStart) {
    ASSERT_EQ(::chmod(QFile::encodeName(home.path()).constData(), 0755), 0);
    ASSERT_EQ(RunStartup(builtTools()), StartupOutcome::GoOn);
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(QFileInfo(home.path()).permissions() & (QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther), 0);
    EXPECT_TRUE(QFileInfo(home.path()).permissions() & QFileDevice::ReadGroup);
}

// The first start lays out a home whose folders above it are not made yet (~/.local/share/vantrel
// of a new account): those are the user's, made as the system makes them, closed to the group; the
// home alone takes the clinic's modes. A folder of the user's that is there already is never changed.
TEST_F(Startup, TheFirstStartMakesTheFoldersAboveTheHomeAsTheUsersOwn) {
    const mode_t maskBefore = ::umask(022);  // as a desk's login leaves it
    const auto back = qScopeGuard([this, maskBefore] {
        ::umask(maskBefore);
        ProgramHome::set(home.path());
    });
    const QString account = home.file(QStringLiteral("account"));
    ASSERT_TRUE(QDir().mkpath(account + QStringLiteral("/.config")));
    ASSERT_EQ(::chmod(QFile::encodeName(account + QStringLiteral("/.config")).constData(), 0755), 0);
    for (const QString& data : {account + QStringLiteral("/.local/share"), account + QStringLiteral("/.config/clinic")}) {
        SCOPED_TRACE(data.toStdString());
        ProgramHome::set(data + QStringLiteral("/vantrel"));
        ASSERT_EQ(RunStartup(builtTools()), StartupOutcome::GoOn);
        RegisterDb = PackageDb = SmsDb = WhatsAppDb = InfoDb = Database();
        const auto modeOf = [](const QString& path) {
            struct stat st {};
            return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : mode_t(0);
        };
        EXPECT_EQ(modeOf(data + QStringLiteral("/vantrel")), mode_t(02770));
        EXPECT_EQ(modeOf(QFileInfo(data).absolutePath()), data.contains(QLatin1String(".local")) ? mode_t(0700) : mode_t(0755));
        EXPECT_EQ(modeOf(data), mode_t(0700));
    }
}

// A busy session (start, a company, a bill's PDF, list exports, backups) leaves nothing in the
// home open to other users, and nothing in the temporary folder open to anyone but its user; at
// its end its temporary files go, all but the one the spreadsheet program was handed, which the
// next start removes.
TEST_F(Startup, ABusySessionLeavesNothingOpenToOthers) {
    QTemporaryDir tmp;
    const QByteArray tmpBefore = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    const auto restoreTmp = qScopeGuard([&] {
        removeTemporaryFiles();
        qputenv("TMPDIR", tmpBefore);
    });
    const mode_t maskBefore = ::umask(022);  // as a desk's login leaves it
    const auto restoreMask = qScopeGuard([maskBefore] { ::umask(maskBefore); });
    ASSERT_EQ(RunStartup(builtTools()), StartupOutcome::GoOn);

    NewCompany c;
    c.companyName = QStringLiteral("Own Files Clinic");
    c.startDate = QDate(2026, 4, 1);
    c.endDate = QDate(2027, 3, 31);
    c.userName = QStringLiteral("Admin");
    c.password = QStringLiteral("Secret");
    CreatedCompany made = createCompany(RegisterDb, c);
    made.db.exec(QStringLiteral("UPDATE Company SET city = 'Pune'"));  // its log and index beside it

    const QString pdf = newPdfPath();
    exportStagedReport(RegisterDb, reportsFile(QStringLiteral("OPDBillRegister.rpt")), pdf);
    UrlCatcher urls;
    QStandardItemModel list(1, 2);
    list.setItem(0, 0, new QStandardItem(QStringLiteral("Asha Rao")));
    list.setItem(0, 1, new QStandardItem(QStringLiteral("9876543210")));
    const QString handed = ExportListViewToExcel(list);
    // Two time-named exports of one second never share a file.
    const QString sheet = temporaryWorkbook(QStringLiteral("BalanceSheet_16122026101500"));
    const QString again = temporaryWorkbook(QStringLiteral("BalanceSheet_16122026101500"));
    writeSheet(sheet, {{QStringLiteral("Liability"), SheetCellKind::Text, {}}}, std::vector<QVariantList>{QVariantList{QStringLiteral("Capital")}});
    writeSheet(again, {{QStringLiteral("Liability"), SheetCellKind::Text, {}}}, std::vector<QVariantList>{QVariantList{QStringLiteral("Loans")}});
    EXPECT_NE(sheet, again);
    SnapshotRequest backup;
    backup.sourcePath = companyDatabaseFile(made.folder);
    backup.key = commonDbPassword();
    backup.targetPath = home.file(QStringLiteral("Backup/own.zip"));
    takeSnapshot(backup);
    backup.form = SnapshotForm::DatabaseFile;
    backup.targetPath = home.file(QStringLiteral("Backup/own.mdb"));
    takeSnapshot(backup);

    const auto openEntries = [](const QString& root, mode_t closed) {
        QStringList open;
        for (QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
             it.hasNext();) {
            const QString path = it.next();
            struct stat st {};
            if (::lstat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISLNK(st.st_mode) && (st.st_mode & closed) != 0)
                open << QStringLiteral("%1 %2").arg(path).arg(st.st_mode & 07777, 0, 8);
        }
        return open;
    };
    const QString company = companyDatabaseFile(made.folder);
    for (const QString& f : {pdf, backup.targetPath, company, company + QStringLiteral("-wal"), company + QStringLiteral("-shm")})
        EXPECT_TRUE(QFileInfo::exists(f)) << f.toStdString();
    EXPECT_EQ(openEntries(home.path(), 0007), QStringList());
    EXPECT_EQ(openEntries(tmp.path(), 0077), QStringList());
    // The desks of the clinic share the files through the home's group.
    for (const QString& f : {home.file(QStringLiteral("PDFs")), made.folder, company, company + QStringLiteral("-wal")})
        EXPECT_TRUE(QFileInfo(f).permissions() & QFileDevice::WriteGroup) << f.toStdString();

    made.db.close();
    removeTemporaryFiles();
    EXPECT_FALSE(QFileInfo::exists(sheet));
    EXPECT_FALSE(QFileInfo::exists(again));
    EXPECT_TRUE(QFileInfo::exists(handed));
    removeAbandonedTemporaryFiles();
    EXPECT_FALSE(QFileInfo::exists(handed));
}

TEST_F(Startup, FirstStartWithoutTheUpdaterAtHandEndsAfterLayingOutTheRest) {
    EXPECT_EQ(RunStartup({home.file(QStringLiteral("no-tools"))}), StartupOutcome::End);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, kUpdaterMessage);
    EXPECT_TRUE(InfoDb.isOpen());
    EXPECT_TRUE(QFile::exists(home.file(QStringLiteral("DB/Ravodurevu12_Backup.mdb"))));
}

TEST_F(Startup, UpdaterIsTakenFromAFolderOfItsOwnOrDirectly) {
    QTemporaryDir tools;
    QFile f(tools.filePath(QStringLiteral("AutoUp.exe")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\nexit 0\n");
    f.close();
    QFile::setPermissions(f.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_EQ(RunStartup({tools.path()}), StartupOutcome::GoOn);
    QFile copied(home.file(QStringLiteral("AutoUp.exe")));
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), QByteArray("#!/bin/sh\nexit 0\n"));
}

TEST_F(Startup, UnreadableSharedDatabaseShowsTheErrorAndEnds) {
    ASSERT_EQ(RunStartup(builtTools()), StartupOutcome::GoOn);
    for (const char* file : {"Rirurizur12.mdb", "Package.mdb", "SMS.mdb", "wa/waDB.mdb"}) {
        SCOPED_TRACE(file);
        const QString path = home.file(QString::fromUtf8(file));
        const QString kept = path + QStringLiteral(".kept");
        ASSERT_TRUE(QFile::rename(path, kept));
        QFile broken(path);
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write(QByteArray(4096, 'x'));
        broken.close();

        messages.shown.clear();
        EXPECT_EQ(RunStartup(builtTools()), StartupOutcome::End);
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].icon, QMessageBox::Information);
        EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("Error 26\r "))) << messages.shown[0].text.toStdString();

        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(QFile::rename(kept, path));
    }
}

TEST_F(Startup, MissingInfoDatabaseIsMadeAgainUnderItsOwnPassword) {
    ASSERT_EQ(RunStartup(builtTools()), StartupOutcome::GoOn);
    ASSERT_TRUE(QFile::remove(home.file(QStringLiteral("DBInfo.mdb"))));
    EXPECT_EQ(RunStartup(builtTools()), StartupOutcome::GoOn);
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_TRUE(InfoDb.isOpen());
    EXPECT_TRUE(opensWith(home.file(QStringLiteral("DBInfo.mdb")), infoDbPassword()));
    EXPECT_TRUE(InfoDb.tableExists(QStringLiteral("Path")));
    EXPECT_TRUE(RegisterDb.isOpen());
}

// An info database that cannot be made again is neither given its password nor opened; the start
// goes on and the failure is in the log.
TEST_F(Startup, AnInfoDatabaseThatCannotBeMadeIsPassedOverWithALine) {
    ASSERT_EQ(RunStartup(builtTools()), StartupOutcome::GoOn);
    const QString info = home.file(QStringLiteral("DBInfo.mdb"));
    ASSERT_TRUE(QFile::remove(info));
    // A link to a folder that is not there: the file cannot be made.
    ASSERT_TRUE(QFile::link(home.file(QStringLiteral("gone/DBInfo.mdb")), info));
    EXPECT_EQ(RunStartup(builtTools()), StartupOutcome::GoOn);
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_FALSE(InfoDb.isOpen());
    EXPECT_TRUE(RegisterDb.isOpen());
    QFile log(logFile());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString lines = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(lines.contains(QStringLiteral("start: making the info database: Error 14"))) << lines.toStdString();
}

// A home on a network share is refused before anything is laid out in it, in words that say why
// and what to do instead.
TEST_F(Startup, AHomeOnANetworkShareIsRefused) {
    QFile table(home.file(QStringLiteral("mountinfo")));
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    QByteArray point = QFile::encodeName(QDir(home.path()).canonicalPath());
    point.replace(" ", "\\040");
    table.write("22 1 253:1 / / rw - ext4 /dev/vda1 rw\n51 22 0:50 / " + point + " rw - cifs //nas/clinic rw\n");
    table.close();
    useMountTable(table.fileName());
    const auto back = qScopeGuard([] { useMountTable({}); });

    EXPECT_EQ(RunStartup(builtTools()), StartupOutcome::End);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("network share (cifs)"))) << messages.shown[0].text.toStdString();
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("sessions on that machine"))) << messages.shown[0].text.toStdString();
    EXPECT_FALSE(QFile::exists(home.file(QStringLiteral("Rirurizur12.mdb"))));
    EXPECT_FALSE(RegisterDb.isOpen());
}

TEST(Updater, StandInRunsNothingAndSaysWhereUpdatesComeFrom) {
    QProcess p;
    p.start(QStringLiteral(VANTREL_BINARY_DIR "/tools/AutoUp/AutoUp.exe"), {});
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_TRUE(p.readAllStandardOutput().contains("package manager"));
}

// A company's deletion killed after its folder went aside and before the register let go of it: the
// next start puts the folder back under its name, with its register row.
TEST_F(Startup, AStartPutsBackTheFolderOfADeletionKilledBeforeItsCommit) {
    ASSERT_EQ(RunStartup(builtTools()), StartupOutcome::GoOn);
    const QString folder = home.file(QStringLiteral("Data/Data 1"));
    ASSERT_TRUE(QDir().mkpath(folder));
    {
        QFile company(companyDatabaseFile(folder));
        ASSERT_TRUE(company.open(QIODevice::WriteOnly));
        company.write("the company's pages");
    }
    RegisterDb.exec(QStringLiteral("INSERT INTO Company (CompanyID, CompanyName, path) VALUES (1, 'Kept', 'Data/Data 1')"));
    ASSERT_TRUE(makeFolders(deletedFolderMark(folder)));
    ASSERT_TRUE(moveToNewName(folder, deletedFolderMark(folder) + QStringLiteral("/5d0c2f7a9e4b41c3b8a6e1f09d7c3b25")));

    ASSERT_EQ(RunStartup(builtTools()), StartupOutcome::GoOn);
    QFile company(companyDatabaseFile(folder));
    ASSERT_TRUE(company.open(QIODevice::ReadOnly));
    EXPECT_EQ(company.readAll(), QByteArray("the company's pages"));
    EXPECT_EQ(RegisterDb.scalar(QStringLiteral("SELECT COUNT(*) FROM Company")).toInt(), 1);
}
