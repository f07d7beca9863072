// The user's temporary folder lies in the system's, which every user of the machine can write: a
// name another user holds there (the one earlier builds used, "vantrel-<uid>") stops no backup,
// sheet export or helper start. And a backup written where the desks' group can write never writes
// through a link planted at its names.
#include "AdminFixture.h"
#include "PlantedNames.h"

#include "admin/Backups.h"
#include "admin/Snapshot.h"
#include "common/SharedRoutinesExport.h"
#include "platform/OwnFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

#include <unistd.h>

using namespace vantrel;

class TemporaryNameTakenTest : public AdminFixture {
protected:
    void SetUp() override {
        AdminFixture::SetUp();
        tmpBefore_ = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(tmp_.path()));
        for (int i = 1; i <= 20; ++i) saveVisit(CompanyDb, i, i);
        QDir().mkpath(home.file(QStringLiteral("Backup")));
    }
    void TearDown() override {
        removeTemporaryFiles();
        setToolsFolder({});
        qputenv("TMPDIR", tmpBefore_);
        AdminFixture::TearDown();
    }
    QString heldName() const { return tmp_.path() + QStringLiteral("/vantrel-") + QString::number(::geteuid()); }
    SnapshotRequest backupTo(const QString& target, SnapshotForm form = SnapshotForm::Archive) const {
        SnapshotRequest r{companyDatabaseFile(CompanyFolder), commonDbPassword(), target, CompanyDatabaseName, {}};
        r.form = form;
        return r;
    }

    QTemporaryDir tmp_;
    QByteArray tmpBefore_;
};

TEST_F(TemporaryNameTakenTest, BackupSheetExportAndHelperWorkWhateverHoldsTheOldName) {
    // Outside the temporary folder, which each case makes afresh.
    const QString elsewhere = home.file(QStringLiteral("elsewhere")), installed = home.file(QStringLiteral("installed"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const QString tool = installed + QStringLiteral("/wa/wa.exe");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(tool).absolutePath()));
    planted::ownFile(tool, "#!/bin/sh\nexit 0\n");
    ASSERT_TRUE(QFile::setPermissions(tool, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    setToolsFolder(installed);

    struct Case {
        const char* what;
        std::function<bool(const QString&)> plant;  // false: the test cannot make it here
    };
    const Case cases[] = {
        // As root the test can make a folder another user holds; as anyone, a link or a file.
        {"another user's folder", [](const QString& p) { return planted::heldByAnotherUser(p, 0777); }},
        {"a link to another folder", [&](const QString& p) { return QFile::link(elsewhere, p); }},
        {"a file", [](const QString& p) {
             planted::ownFile(p, "x");
             return true;
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        removeTemporaryFiles();
        QDir(tmp_.path()).removeRecursively();
        QDir().mkpath(tmp_.path());
        if (!c.plant(heldName())) continue;
        ++n;
        const QString archive = home.file(QStringLiteral("Backup/taken%1.zip").arg(n));
        EXPECT_NO_THROW(takeSnapshot(backupTo(archive)));
        EXPECT_EQ(archiveEntries(archive), QStringList{CompanyDatabaseName});
        const QString file = home.file(QStringLiteral("Backup/taken%1.bkp").arg(n));
        EXPECT_NO_THROW(takeSnapshot(backupTo(file, SnapshotForm::DatabaseFile)));
        EXPECT_EQ(Database::open(file, commonDbPassword()).scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher")).toInt(), 20);

        QString sheet;
        EXPECT_NO_THROW(sheet = temporaryWorkbook(QStringLiteral("OPDRegister")));
        EXPECT_NO_THROW(writeSheet(sheet, {{QStringLiteral("Patient"), SheetCellKind::Text, {}}},
                                   std::vector<QVariantList>{QVariantList{QStringLiteral("Asha Rao")}}));
        EXPECT_TRUE(planted::contents(sheet).startsWith(QByteArray("PK\x03\x04", 4)));
        EXPECT_FALSE(readyTool(QStringLiteral("wa"), QStringLiteral("wa.exe")).isEmpty());
        EXPECT_TRUE(startOwnTool(QStringLiteral("wa"), QStringLiteral("wa.exe"), {}, home.path()));

        EXPECT_TRUE(QFileInfo::exists(heldName()) || QFileInfo(heldName()).isSymLink());
        EXPECT_EQ(QDir(elsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }
    EXPECT_GE(n, 2);
}

// A link a desk user planted at a backup's name, or at the name its copy goes to, is replaced by the
// backup; the file of the user's own it points to stays as it was, and nothing is left beside it.
TEST_F(TemporaryNameTakenTest, ALinkPlantedAtABackupsNameIsNeverWrittenThrough) {
    const QString outside = home.file(QStringLiteral("outside.txt"));
    planted::ownFile(outside, "the user's own file");
    const QString archive = home.file(QStringLiteral("Backup/linked.zip"));
    const QString file = home.file(QStringLiteral("Backup/linked.bkp"));
    const QString copyFolder = home.file(QStringLiteral("Copies"));
    ASSERT_TRUE(QDir().mkpath(copyFolder));
    for (const QString& name : {archive, file, copyFolder + QStringLiteral("/linked.zip")}) ASSERT_TRUE(QFile::link(outside, name));

    takeSnapshot(backupTo(archive));
    takeSnapshot(backupTo(file, SnapshotForm::DatabaseFile));
    EXPECT_EQ(copyArchiveInto(archive, copyFolder), copyFolder + QStringLiteral("/linked.zip"));
    for (const QString& name : {archive, file, copyFolder + QStringLiteral("/linked.zip")}) {
        EXPECT_FALSE(QFileInfo(name).isSymLink()) << name.toStdString();
        EXPECT_TRUE(QFileInfo(name).size() > 0) << name.toStdString();
    }
    EXPECT_EQ(archiveEntries(archive), QStringList{CompanyDatabaseName});
    EXPECT_EQ(planted::contents(outside), QByteArray("the user's own file"));
    EXPECT_EQ(QDir(home.file(QStringLiteral("Backup"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{QStringLiteral("linked.bkp"), QStringLiteral("linked.zip")}));
    EXPECT_EQ(QDir(copyFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{QStringLiteral("linked.zip")});
}
