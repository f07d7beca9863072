#include "AdminFixture.h"
#include "DialogScript.h"
#include "ScreenDriver.h"

#include "admin/Backups.h"
#include "admin/frmAutoBackup.h"
#include "admin/frmBackup.h"
#include "admin/frmBackupEmail.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace vantrel;

namespace {

class BackupScreensTest : public AdminFixture {
protected:
    void SetUp() override {
        AdminFixture::SetUp();
        for (int i = 1; i <= 20; ++i) saveVisit(CompanyDb, i, 10 * i);
    }
    void TearDown() override {
        Settings::remove(QStringLiteral("DateBackUp"));
        Settings::remove(QStringLiteral("BackUpLocation"));
        AdminFixture::TearDown();
    }
    static void click(QWidget* w, const char* name) { w->findChild<QAbstractButton*>(QString::fromLatin1(name))->click(); }
    QVariant lastAutoBackup() { return RegisterDb.scalar(QStringLiteral("SELECT OD1 FROM Path")); }
    // The vouchers in the database inside `archive`, or -1 when it does not open with the key.
    qint64 vouchersIn(const QString& archive) {
        const QString copy = archive + QStringLiteral(".check.mdb");
        if (!extractFirst(archive, copy)) return -1;
        Database db = Database::open(copy, commonDbPassword());
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher")).toLongLong();
    }
};

} // namespace

TEST_F(BackupScreensTest, AutoBackupMakesTheFolderAndOneArchivePerClick) {
    DialogScript boxes;
    auto* w = Screens::get<frmAutoBackup>();
    ScreenDriver drive(w);
    ASSERT_TRUE(drive.active());
    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("txtPath"))->text(), home.file(QStringLiteral("Backup/")));
    const QString folder = home.file(QStringLiteral("deep/new folder"));
    ASSERT_TRUE(drive.type(QStringLiteral("txtPath"), QString()));
    w->findChild<QLineEdit*>(QStringLiteral("txtPath"))->setText(folder);
    click(w, "cmdBackup");
    click(w, "cmdBackup");
    const QStringList archives = QDir(folder).entryList(QDir::Files);
    ASSERT_EQ(archives.size(), 2) << archives.join(QLatin1Char(' ')).toStdString();
    for (const QString& a : archives) {
        EXPECT_TRUE(a.startsWith(QStringLiteral("A_B__C_"))) << a.toStdString();
        EXPECT_EQ(vouchersIn(QDir(folder).filePath(a)), 20);
    }
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Backup Saved"));
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Backup Saved Sucessfully. . ."));
    EXPECT_FALSE(lastAutoBackup().toString().isEmpty());
    w->grab().save(QDir::tempPath() + QStringLiteral("/vantrel-frmAutoBackup.png"));
}

TEST_F(BackupScreensTest, FailedAutoBackupLeavesTheLastDateAlone) {
    RegisterDb.exec(QStringLiteral("UPDATE Path SET OD1 = '2020-01-01 10:00:00'"));
    QFile blocker(home.file(QStringLiteral("not a folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    DialogScript boxes;
    auto* w = Screens::get<frmAutoBackup>();
    ScreenDriver drive(w);
    struct Case { const char* name; QString folder; std::function<void()> before; };
    const Case cases[] = {
        {"folder is a file", blocker.fileName(), [] {}},
        {"company file gone", home.file(QStringLiteral("Backup")), [&] {
             CompanyDb.close();
             QFile::rename(companyDatabaseFile(CompanyFolder), companyDatabaseFile(CompanyFolder) + QStringLiteral(".away"));
         }},
    };
    for (const Case& c : cases) {
        boxes.shown.clear();
        c.before();
        w->findChild<QLineEdit*>(QStringLiteral("txtPath"))->setText(c.folder);
        click(w, "cmdBackup");
        ASSERT_EQ(boxes.shown.size(), 1u) << c.name;
        EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral("Error "))) << c.name << boxes.shown[0].text.toStdString();
        EXPECT_EQ(lastAutoBackup().toString(), QStringLiteral("2020-01-01 10:00:00")) << c.name;
        EXPECT_TRUE(w->lastArchive().isEmpty());
    }
    EXPECT_TRUE(QDir(home.file(QStringLiteral("Backup"))).entryList(QDir::Files).isEmpty());
}

TEST_F(BackupScreensTest, EmailBackupHandsOverTheFinishedArchive) {
    DialogScript boxes;
    auto* w = Screens::get<frmAutoBackup>();
    ScreenDriver drive(w);
    click(w, "cmdEmailBackup");
    auto* mail = Screens::find<frmBackupEmail>();
    ASSERT_NE(mail, nullptr);
    const QStringList listed = mail->attachments();
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed[0], w->lastArchive());
    EXPECT_EQ(vouchersIn(listed[0]), 20);
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_TRUE(lastAutoBackup().toString().isEmpty());
}

TEST_F(BackupScreensTest, ManualBackupByControlNames) {
    DialogScript boxes;
    QTemporaryDir target;
    auto* w = Screens::get<frmBackup>();
    ScreenDriver drive(w);
    ASSERT_TRUE(drive.active());
    auto* name = w->findChild<QLineEdit*>(QStringLiteral("Text1"));
    EXPECT_EQ(name->text(), QDate::currentDate().toString(QStringLiteral("dd_MM_yyyy")));
    w->setFolder(target.path());
    EXPECT_EQ(w->folder(), target.path());
    ASSERT_TRUE(drive.focus(QStringLiteral("Text1")));
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("day end"));
    click(w, "Command1");
    const QString file = target.filePath(QStringLiteral("day end.bkp"));
    EXPECT_EQ(vouchersIn(file), 20);
    EXPECT_EQ(boxes.lastText(), QStringLiteral("BackUp Saved Sucessfully. . ."));
    EXPECT_EQ(Settings::get(QStringLiteral("BackUpLocation/Database/Location")).toString(), target.path());
    EXPECT_EQ(Settings::get(QStringLiteral("DateBackUp/Database/Location")).toString(), QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")));

    // A second backup under the same name replaces the first.
    saveVisit(CompanyDb, 21, 5);
    click(w, "Command1");
    EXPECT_EQ(vouchersIn(file), 21);

    const QString screenshot = QDir::tempPath() + QStringLiteral("/vantrel-frmBackup.png");
    w->grab().save(screenshot);
}

TEST_F(BackupScreensTest, ManualBackupRefusesNamesThatAreNotPlainFileNames) {
    DialogScript boxes;
    QTemporaryDir target;
    auto* w = Screens::get<frmBackup>();
    ScreenDriver drive(w);
    w->setFolder(target.path());
    for (const QString& bad : {QStringLiteral("a/b"), QStringLiteral(".."), QStringLiteral("."), QString(300, QLatin1Char('n')),
                               QString(), QStringLiteral("c:d")}) {
        boxes.shown.clear();
        w->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(bad);
        click(w, "Command1");
        ASSERT_EQ(boxes.shown.size(), 1u) << bad.toStdString();
        EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Invalid Path Setting!"));
        EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Invalid Path Setting, Please Try Again"));
    }
    EXPECT_TRUE(QDir(target.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_FALSE(QFile::exists(QDir(target.path()).filePath(QStringLiteral("../.bkp"))));
    EXPECT_FALSE(Settings::store().contains(QStringLiteral("BackUpLocation/Database/Location")));

    // No company opened since start-up: nothing to copy.
    CompanyDb.close();
    CompanyDb = Database();
    CompanyFolder.clear();
    boxes.shown.clear();
    w->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("x"));
    click(w, "Command1");
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Invalid Path Setting, Please Try Again"));
}
