#include "AdminFixture.h"
#include "DialogScript.h"
#include "ScreenDriver.h"
#include "SmallDisk.h"

#include "admin/Backups.h"
#include "admin/frmAutoBackup.h"
#include "admin/frmBackup.h"
#include "admin/frmBackupEmail.h"
#include "platform/DiskFull.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QRegularExpression>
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
    // Counts the showings of a window's backup bar: it shows once a backup has started.
    struct Started : QObject {
        explicit Started(QWidget* w) { w->findChild<QProgressBar*>(QStringLiteral("prgBackup"))->installEventFilter(this); }
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Show) ++count;
            return false;
        }
        int count = 0;
    };
    QVariant lastAutoBackup() { return RegisterDb.scalar(QStringLiteral("SELECT OD1 FROM Path")); }
    // The vouchers in the database inside `archive`, or -1 when it does not open with the key.
    qint64 vouchersIn(const QString& archive) {
        const QString copy = archive + QStringLiteral(".check.mdb");
        if (!extractFirst(archive, copy)) return -1;
        Database db = Database::open(copy, commonDbPassword());
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher")).toLongLong();
    }
    // The vouchers in the database file `file`, opened as it is, in rollback-journal mode (a file
    // that stands alone).
    qint64 vouchersInFile(const QString& file) {
        Database db = Database::open(file, commonDbPassword());
        EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("delete"));
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher")).toLongLong();
    }
};

} // namespace

// The archive's name: the company with blanks and slashes (and the other characters no file name may
// hold somewhere) as "_", the day, then hour and minute without leading zeros.
TEST(AutoBackupNames, CompanyDayHourAndMinute) {
    struct Case { const char* company; QDateTime at; const char* name; } cases[] = {
        {"City Care/Main", QDateTime(QDate(2025, 3, 7), QTime(9, 5)), "City_Care_Main_07_95"},
        {"City Care", QDateTime(QDate(2025, 3, 17), QTime(14, 30)), "City_Care_17_1430"},
        {"A/B: C", QDateTime(QDate(2025, 12, 1), QTime(0, 0)), "A_B__C_01_00"},
        {"Sunrise", QDateTime(QDate(2025, 4, 7), QTime(9, 5, 59)), "Sunrise_07_95"},
    };
    for (const Case& c : cases) EXPECT_EQ(autoBackupName(QLatin1String(c.company), c.at), QLatin1String(c.name)) << c.company;
}

// A name another archive already has, in the archive folder or in the chosen one, takes a number.
TEST_F(BackupScreensTest, AnArchiveNeverReplacesAnEarlierOneOfTheSameName) {
    const QString a = home.file(QStringLiteral("a")), b = home.file(QStringLiteral("b"));
    QDir().mkpath(a);
    QDir().mkpath(b);
    EXPECT_EQ(freeArchiveFileName({a, b}, QStringLiteral("X_07_95")), QStringLiteral("X_07_95.zip"));
    QFile(QDir(a).filePath(QStringLiteral("X_07_95.zip"))).open(QIODevice::WriteOnly);
    QFile(QDir(b).filePath(QStringLiteral("X_07_95_2.zip"))).open(QIODevice::WriteOnly);
    EXPECT_EQ(freeArchiveFileName({a, b}, QStringLiteral("X_07_95")), QStringLiteral("X_07_95_3.zip"));
    EXPECT_EQ(freeArchiveFileName({b}, QStringLiteral("X_07_95")), QStringLiteral("X_07_95.zip"));
}

// Backup: the archive is made in the archive folder, the date of the last backup set, the message
// shown, then a copy goes into the chosen folder.
TEST_F(BackupScreensTest, AutoBackupArchivesThenCopiesIntoTheChosenFolder) {
    DialogScript boxes;
    auto* w = Screens::get<frmAutoBackup>();
    ScreenDriver drive(w);
    ASSERT_TRUE(drive.active());
    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("txtPath"))->text(), home.file(QStringLiteral("Backup/")));
    const QString folder = home.file(QStringLiteral("pen drive"));
    ASSERT_TRUE(QDir().mkpath(folder));
    w->findChild<QLineEdit*>(QStringLiteral("txtPath"))->setText(folder);
    click(w, "cmdBackup");
    click(w, "cmdBackup");
    const QStringList archives = QDir(folder).entryList(QDir::Files);
    ASSERT_EQ(archives.size(), 2) << archives.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(QDir(autoArchiveFolder()).entryList(QDir::Files), archives);
    const QRegularExpression named(QStringLiteral("^A_B__C_%1_\\d{2,4}(_2)?\\.zip$").arg(QDate::currentDate().toString(QStringLiteral("dd"))));
    for (const QString& a : archives) {
        EXPECT_TRUE(named.match(a).hasMatch()) << a.toStdString();
        EXPECT_EQ(vouchersIn(QDir(folder).filePath(a)), 20);
    }
    EXPECT_EQ(QFileInfo(w->lastArchive()).absolutePath(), autoArchiveFolder());
    EXPECT_TRUE(archives.contains(QFileInfo(w->lastArchive()).fileName()));
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Backup Saved"));
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Backup Saved Sucessfully. . ."));
    EXPECT_FALSE(lastAutoBackup().toString().isEmpty());
    w->grab().save(QDir::tempPath() + QStringLiteral("/vantrel-frmAutoBackup.png"));
}

// A chosen folder that does not exist is not made: the archive stands in the archive folder, but
// the copy fails with the error box alone: nothing is said saved and the date of the last backup
// stays. A company file that cannot be read leaves no archive and the date alone.
TEST_F(BackupScreensTest, FailedCopyOrArchiveSayWhatStands) {
    RegisterDb.exec(QStringLiteral("UPDATE Path SET OD1 = '2020-01-01 10:00:00'"));
    DialogScript boxes;
    auto* w = Screens::get<frmAutoBackup>();
    ScreenDriver drive(w);
    const QString missing = home.file(QStringLiteral("Backup"));
    ASSERT_FALSE(QFileInfo::exists(missing));
    click(w, "cmdBackup");
    ASSERT_EQ(boxes.shown.size(), 1u) << boxes.texts().join('/').toStdString();
    EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral("Error 76\r Path not found"))) << boxes.shown[0].text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_EQ(vouchersIn(w->lastArchive()), 20);
    EXPECT_EQ(lastAutoBackup().toString(), QStringLiteral("2020-01-01 10:00:00"));

    RegisterDb.exec(QStringLiteral("UPDATE Path SET OD1 = '2020-01-01 10:00:00'"));
    const QString made = w->lastArchive();
    CompanyDb.close();
    QFile::rename(companyDatabaseFile(CompanyFolder), companyDatabaseFile(CompanyFolder) + QStringLiteral(".away"));
    boxes.shown.clear();
    click(w, "cmdBackup");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral("Error "))) << boxes.shown[0].text.toStdString();
    EXPECT_EQ(lastAutoBackup().toString(), QStringLiteral("2020-01-01 10:00:00"));
    EXPECT_EQ(w->lastArchive(), made);
    EXPECT_EQ(QDir(autoArchiveFolder()).entryList({QStringLiteral("*.zip")}, QDir::Files).size(), 1);
}

// E-mail backup: the archive of the archive folder goes to the mail window; no date, no message and
// no copy into the chosen folder.
TEST_F(BackupScreensTest, EmailBackupHandsOverTheFinishedArchive) {
    DialogScript boxes;
    auto* w = Screens::get<frmAutoBackup>();
    ScreenDriver drive(w);
    const QString folder = home.file(QStringLiteral("pen drive"));
    ASSERT_TRUE(QDir().mkpath(folder));
    w->findChild<QLineEdit*>(QStringLiteral("txtPath"))->setText(folder);
    click(w, "cmdEmailBackup");
    auto* mail = Screens::find<frmBackupEmail>();
    ASSERT_NE(mail, nullptr);
    const QStringList listed = mail->attachments();
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed[0], w->lastArchive());
    EXPECT_EQ(QFileInfo(listed[0]).absolutePath(), autoArchiveFolder());
    EXPECT_EQ(vouchersIn(listed[0]), 20);
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_TRUE(lastAutoBackup().toString().isEmpty());
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
}

TEST_F(BackupScreensTest, ManualBackupByControlNames) {
    // The company file keeps its write-ahead log, as the program opens it.
    CompanyDb.execScript(QStringLiteral("PRAGMA journal_mode = WAL"));
    DialogScript boxes;
    QTemporaryDir target;
    auto* w = Screens::get<frmBackup>();
    ScreenDriver drive(w);
    ASSERT_TRUE(drive.active());
    auto* name = w->findChild<QLineEdit*>(QStringLiteral("Text1"));
    EXPECT_EQ(name->text(), QDate::currentDate().toString(QStringLiteral("dd_MM_yyyy")) + QStringLiteral("_A_B__C"));
    w->setFolder(target.path());
    EXPECT_EQ(w->folder(), target.path());
    ASSERT_TRUE(drive.focus(QStringLiteral("Text1")));
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("day end"));
    click(w, "Command1");
    const QString file = target.filePath(QStringLiteral("day end.bkp"));
    // The file is the company's database itself: encrypted, it opens under the company's key alone,
    // as one file with no log beside it.
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_NE(f.read(16), QByteArray("SQLite format 3\0", 16));
    }
    EXPECT_THROW(Database::open(file, QStringLiteral("wrong")), DbError);
    EXPECT_EQ(vouchersInFile(file), 20);
    EXPECT_EQ(QDir(target.path()).entryList(QDir::Files), QStringList{QStringLiteral("day end.bkp")});
    EXPECT_EQ(boxes.lastText(), QStringLiteral("BackUp Saved Sucessfully. . ."));
    EXPECT_EQ(Settings::get(QStringLiteral("BackUpLocation/Database/Location")).toString(), target.path());
    EXPECT_EQ(Settings::get(QStringLiteral("DateBackUp/Database/Location")).toString(), QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")));

    // A second backup under the same name replaces the first once the desk said yes.
    saveVisit(CompanyDb, 21, 5);
    boxes.shown.clear();
    click(w, "Command1");
    ASSERT_EQ(boxes.shown.size(), 2u) << boxes.texts().join('/').toStdString();
    EXPECT_EQ(boxes.shown[0].kind, DialogCall::Kind::Question);
    EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("'day end.bkp' already stands"))) << boxes.shown[0].text.toStdString();
    EXPECT_EQ(vouchersInFile(file), 21);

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

// Every name the backup window takes is saved, however long; a name too long for the backup to be
// written under it (the folder it is written in beside its place has a longer name) is refused with
// the window's path message before the backup starts, and nothing is left.
TEST_F(BackupScreensTest, ManualBackupSavesEveryNameItTakesAndRefusesALongerOneBeforeStarting) {
    DialogScript boxes;
    QTemporaryDir target;
    ASSERT_EQ(longestFileName(target.path()), 255) << "the names below are measured against a 255-byte limit";
    auto* w = Screens::get<frmBackup>();
    ScreenDriver drive(w);
    w->setFolder(target.path());
    Started started(w);
    const QString ka(QChar(0x0915));  // three bytes
    const struct {
        const char* what;
        QString name;
        bool saved;
    } cases[] = {
        {"243 letters", QString(243, QLatin1Char('n')), true},
        {"244 letters", QString(244, QLatin1Char('n')), false},
        {"251 letters, the longest .bkp a folder holds", QString(251, QLatin1Char('n')), false},
        {"81 Devanagari letters", ka.repeated(81), true},
        {"82 Devanagari letters", ka.repeated(82), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.shown.clear();
        started.count = 0;
        for (const QString& f : QDir(target.path()).entryList(QDir::Files)) QFile::remove(target.filePath(f));
        w->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(c.name);
        click(w, "Command1");
        ASSERT_EQ(boxes.shown.size(), 1u);
        if (c.saved) {
            EXPECT_EQ(boxes.lastText(), QStringLiteral("BackUp Saved Sucessfully. . ."));
            EXPECT_EQ(QDir(target.path()).entryList(QDir::Files), QStringList{c.name + QStringLiteral(".bkp")});
            EXPECT_EQ(vouchersInFile(target.filePath(c.name + QStringLiteral(".bkp"))), 20);
        } else {
            EXPECT_EQ(boxes.lastText(), QStringLiteral("Invalid Path Setting, Please Try Again"));
            EXPECT_EQ(started.count, 0) << "the backup started before the name was refused";
            EXPECT_TRUE(QDir(target.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
        }
    }
}

// The automatic archive is named after the company: a name too long for the archive to be written
// under it is refused in words before anything starts, for the backup and the e-mail backup alike:
// no archive, no date of a last backup, no mail window.
TEST_F(BackupScreensTest, AnAutomaticArchiveNameTooLongIsRefusedBeforeStarting) {
    Session.CurrentCompanyName = QString(240, QLatin1Char('C'));
    DialogScript boxes;
    auto* w = Screens::get<frmAutoBackup>();
    ScreenDriver drive(w);
    const QString folder = home.file(QStringLiteral("pen drive"));
    ASSERT_TRUE(QDir().mkpath(folder));
    w->findChild<QLineEdit*>(QStringLiteral("txtPath"))->setText(folder);
    Started started(w);
    for (const char* button : {"cmdBackup", "cmdEmailBackup"}) {
        SCOPED_TRACE(button);
        boxes.shown.clear();
        click(w, button);
        ASSERT_EQ(boxes.shown.size(), 1u) << boxes.texts().join('/').toStdString();
        EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("The backup's file name is too long for its folder"))) << boxes.lastText().toStdString();
        EXPECT_EQ(started.count, 0);
        EXPECT_TRUE(QDir(autoArchiveFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
        EXPECT_TRUE(lastAutoBackup().toString().isEmpty());
        EXPECT_EQ(Screens::find<frmBackupEmail>(), nullptr);
    }
}

// The proposed name keeps the day and adds the company and its year: one day's backups of several
// companies, or of two years of one company, each keep their own file; a name that stands is asked
// about, and on a no nothing is written and nothing said saved.
TEST_F(BackupScreensTest, OneDaysManualBackupsOfSeveralCompaniesAndYearsKeepEachOther) {
    const QString day = QDate::currentDate().toString(QStringLiteral("dd_MM_yyyy"));
    EXPECT_EQ(proposedManualName(QDate(2025, 3, 7), QStringLiteral("City Care/Main"), QStringLiteral("2024"), QStringLiteral("2025")),
              QStringLiteral("07_03_2025_City_Care_Main_2024-2025"));
    EXPECT_EQ(proposedManualName(QDate(2025, 3, 7), QString(), QString(), QString()), QStringLiteral("07_03_2025"));
    struct Desk {
        const char* company;
        const char* from;
        const char* to;
        int visits;
    } desks[] = {{"City Care", "2024", "2025", 20}, {"Sunrise", "2024", "2025", 21}, {"City Care", "2025", "2026", 22}};
    DialogScript boxes(QMessageBox::No);
    QTemporaryDir target;
    QStringList names;
    for (const Desk& d : desks) {
        SCOPED_TRACE(d.company);
        Session.CurrentCompanyName = QLatin1String(d.company);
        Session.FYStartYear = QLatin1String(d.from);
        Session.FYEndYear = QLatin1String(d.to);
        while (CompanyDb.scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher")).toInt() < d.visits)
            saveVisit(CompanyDb, CompanyDb.scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher")).toInt() + 1, 5);
        auto* w = Screens::get<frmBackup>();
        ScreenDriver drive(w);
        w->setFolder(target.path());
        boxes.shown.clear();
        click(w, "Command1");
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("BackUp Saved Sucessfully. . .")});
        names << w->findChild<QLineEdit*>(QStringLiteral("Text1"))->text() + QStringLiteral(".bkp");
        EXPECT_TRUE(names.last().startsWith(day)) << names.last().toStdString();
        Screens::close(w);
    }
    names.sort();
    EXPECT_EQ(QDir(target.path()).entryList(QDir::Files), names);
    EXPECT_EQ(names.removeDuplicates(), 0);
    for (const Desk& d : desks)
        EXPECT_EQ(vouchersInFile(target.filePath(proposedManualName(QDate::currentDate(), QLatin1String(d.company), QLatin1String(d.from),
                                                                    QLatin1String(d.to)) + QStringLiteral(".bkp"))),
                  d.visits);

    // The last desk's name again, the desk saying no: the backup there stays as it was.
    saveVisit(CompanyDb, 23, 5);
    auto* w = Screens::get<frmBackup>();
    ScreenDriver drive(w);
    w->setFolder(target.path());
    boxes.shown.clear();
    click(w, "Command1");
    ASSERT_EQ(boxes.shown.size(), 1u) << boxes.texts().join('/').toStdString();
    EXPECT_EQ(boxes.shown[0].kind, DialogCall::Kind::Question);
    EXPECT_EQ(vouchersInFile(target.filePath(w->findChild<QLineEdit*>(QStringLiteral("Text1"))->text() + QStringLiteral(".bkp"))), 22);
    EXPECT_EQ(QDir(target.path()).entryList(QDir::Files).size(), 3);
}

// A company named at length, in any script, or two whose names are made file-safe alike ("A/B" and
// "A_B"): the proposed name is one the backup saves under, and a name that stands is replaced only
// on a yes; a no or Escape keeps it and says nothing saved.
TEST_F(BackupScreensTest, TheProposedNameAlwaysSavesAndReplacesOnlyOnAYes) {
    QTemporaryDir target;
    const auto backUp = [&](const QString& company, QMessageBox::StandardButton answer) {
        Session.CurrentCompanyName = company;
        Session.FYStartYear = QStringLiteral("2024");
        Session.FYEndYear = QStringLiteral("2025");
        DialogScript boxes(answer);
        auto* w = Screens::get<frmBackup>();
        ScreenDriver drive(w);
        w->setFolder(target.path());
        click(w, "Command1");
        const QString file = target.filePath(w->findChild<QLineEdit*>(QStringLiteral("Text1"))->text() + QStringLiteral(".bkp"));
        Screens::close(w);
        return std::pair{boxes.texts(), file};
    };
    const QStringList saved{QStringLiteral("BackUp Saved Sucessfully. . .")};
    for (const QString& company : {QString(200, QChar(0x0915)), QString(300, QLatin1Char('C')), QStringLiteral("../.."),
                                   QStringLiteral("क्लिनिक/दक्षिण")}) {
        SCOPED_TRACE(company.left(20).toStdString());
        const auto [said, file] = backUp(company, QMessageBox::No);
        EXPECT_EQ(said, saved);
        EXPECT_EQ(QFileInfo(file).absolutePath(), QFileInfo(target.path()).absoluteFilePath());
        EXPECT_EQ(vouchersInFile(file), 20);
    }

    const auto [first, file] = backUp(QStringLiteral("A/B"), QMessageBox::No);
    ASSERT_EQ(first, saved);
    saveVisit(CompanyDb, 21, 5);
    const struct {
        QMessageBox::StandardButton answer;
        int vouchers;
    } answers[] = {{QMessageBox::No, 20}, {QMessageBox::Cancel, 20}, {QMessageBox::Yes, 21}};
    for (const auto& a : answers) {
        SCOPED_TRACE(a.answer);
        const auto [said, same] = backUp(QStringLiteral("A_B"), a.answer);
        EXPECT_EQ(same, file);
        ASSERT_GE(said.size(), 1);
        EXPECT_EQ(said.size() == 2 && said[1] == saved[0], a.answer == QMessageBox::Yes) << said.join('/').toStdString();
        EXPECT_EQ(vouchersInFile(file), a.vouchers);
    }
}

// A snapshot told not to replace keeps a file made at its name meanwhile, and says so.
TEST_F(BackupScreensTest, ASnapshotNotToReplaceKeepsWhatStands) {
    QTemporaryDir target;
    const QString file = target.filePath(QStringLiteral("x.bkp"));
    SnapshotRequest r = companySnapshot(file, SnapshotForm::DatabaseFile);
    r.replace = false;
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("kept");
    }
    try {
        takeSnapshot(r);
        ADD_FAILURE() << "replaced";
    } catch (const SnapshotError& e) {
        EXPECT_EQ(e.number(), kNameTakenNumber);
    }
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("kept"));
    EXPECT_EQ(QDir(target.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{QStringLiteral("x.bkp")});
}

// The automatic backup onto a full stick: one box saying the stick's folder is full, nothing said
// saved and the date of the last backup left as it was; with room, the same backup is saved.
TEST_F(BackupScreensTest, AutoBackupOntoAFullStickSaysItIsFullAndNothingSaved) {
    SmallDisk stick(home.file(QStringLiteral("stick")));
    if (!stick.mounted()) GTEST_SKIP() << "no memory disk can be mounted here";
    RegisterDb.exec(QStringLiteral("UPDATE Path SET OD1 = '2020-01-01 10:00:00'"));
    DialogScript boxes;
    auto* w = Screens::get<frmAutoBackup>();
    ScreenDriver drive(w);
    w->findChild<QLineEdit*>(QStringLiteral("txtPath"))->setText(stick.folder());
    stick.leave(8 * 1024);
    click(w, "cmdBackup");
    ASSERT_EQ(boxes.shown.size(), 1u) << boxes.texts().join('/').toStdString();
    EXPECT_TRUE(boxes.shown[0].text.contains(diskFullText(stick.folder()))) << boxes.shown[0].text.toStdString();
    EXPECT_EQ(lastAutoBackup().toString(), QStringLiteral("2020-01-01 10:00:00"));
    EXPECT_EQ(QDir(stick.folder()).entryList(QDir::Files), QStringList{QStringLiteral("filler")});
    stick.unfill();
    boxes.shown.clear();
    click(w, "cmdBackup");
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Backup Saved Sucessfully. . .")});
    EXPECT_NE(lastAutoBackup().toString(), QStringLiteral("2020-01-01 10:00:00"));
}
