// F6 "Restore My Data" on the company list: a backup of this program comes back into the selected
// company; anything else is refused before the company is touched.
#include "CompanyWindowFixture.h"
#include "FlippedBytes.h"
#include "HoldingDesk.h"
#include "PlantedNames.h"

#include "admin/Snapshot.h"
#include "company/CompanyFiles.h"
#include "company/CompanyRestore.h"
#include "company/SchemaUpgrade.h"
#include "company/frmCompanyList.h"
#include "platform/SharedFiles.h"

#include <QCryptographicHash>
#include <QScopeGuard>
#include <QTest>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

using namespace vantrel;

namespace {

QByteArray fileHash(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// A zip of the given entries, each (name, bytes), stored as they are.
void writeZip(const QString& path, const QList<std::pair<QString, QByteArray>>& entries) {
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    std::vector<QByteArray> keep;
    for (const auto& [name, bytes] : entries) {
        keep.push_back(bytes);
        zip_source_t* s = zip_source_buffer(z, keep.back().constData(), zip_uint64_t(keep.back().size()), 0);
        const zip_int64_t i = zip_file_add(z, name.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(i, 0);
        zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_STORE, 0);
    }
    ASSERT_EQ(zip_close(z), 0);
}

} // namespace

class CompanyRestoreTest : public CompanyWindowFixture {
protected:
    void SetUp() override {
        CompanyWindowFixture::SetUp();
        folder = dataRoot() + "/Data 1";
        Database db = placeCompany(folder, "Anand Hospital");
        db.exec("INSERT INTO Voucher (VoucherID, EntryDate, TotalAmount) VALUES (1, '2024-05-01', 250.5)");
        db.close();
        QDir().mkpath(home.file("Backup"));
        backup = home.file("Backup/Anand_Hospital_01-05-2024_101500.zip");
        takeSnapshot({companyDatabaseFile(folder), commonDbPassword(), backup, CompanyDatabaseName, {}});
        // Work goes on after the backup.
        Database later = openCompanyFolder(folder);
        later.exec("DELETE FROM Voucher");
        later.exec("INSERT INTO Voucher (VoucherID, EntryDate, TotalAmount) VALUES (7, '2024-06-01', 99)");
    }

    frmCompanyList* openList() {
        auto* w = Screens::get<frmCompanyList>();
        EXPECT_TRUE(QTest::qWaitFor([w] { return w->filled(); }));
        w->list()->setCurrentItem(w->list()->topLevelItem(0));
        w->list()->setFocus();
        return w;
    }
    QStringList vouchers() {
        QStringList out;
        Recordset rs = openCompanyFolder(folder).query("SELECT VoucherID FROM Voucher ORDER BY VoucherID");
        while (rs.next()) out << rs.text("VoucherID");
        return out;
    }
    QStringList leftovers() const { return QDir(folder).entryList({"restore-*"}, QDir::Files); }

    QString folder;
    QString backup;
};

TEST_F(CompanyRestoreTest, F6BringsTheBackupBackIntoTheSelectedCompany) {
    frmCompanyList* w = openList();
    dialogs.type(backup);                  // the file picked
    dialogs.answer(QMessageBox::Yes);      // the question
    QTest::keyClick(w->list(), Qt::Key_F6);
    ASSERT_GE(dialogs.shown.size(), 3) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(dialogs.shown[0].kind, DialogCall::Kind::File);
    EXPECT_EQ(dialogs.shown[0].proposed, home.file("Backup"));
    const QString question = dialogs.shown[1].text;
    EXPECT_TRUE(question.contains("Anand Hospital   F.Y : 01-04-2024 To 31-03-2025")) << question.toStdString();
    EXPECT_EQ(dialogs.lastText(), "Your data has been restored.");
    EXPECT_EQ(vouchers(), QStringList{"1"});
    EXPECT_TRUE(leftovers().isEmpty());
    // The list shows the restored company again.
    ASSERT_TRUE(QTest::qWaitFor([w] { return w->filled() && w->list()->topLevelItemCount() == 1; }));
}

TEST_F(CompanyRestoreTest, AnsweringNoOrCancellingLeavesTheCompanyAsItWas) {
    frmCompanyList* w = openList();
    const QByteArray before = fileHash(companyDatabaseFile(folder));
    dialogs.type(backup);
    dialogs.answer(QMessageBox::No);
    QTest::keyClick(w->list(), Qt::Key_F6);
    dialogs.cancel();  // no file picked
    QTest::keyClick(w->list(), Qt::Key_F6);
    EXPECT_EQ(vouchers(), QStringList{"7"});
    EXPECT_EQ(fileHash(companyDatabaseFile(folder)), before);
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(CompanyRestoreTest, DamagedAndForeignArchivesAreRefusedBeforeAnythingIsWritten) {
    QFile real(backup);
    ASSERT_TRUE(real.open(QIODevice::ReadOnly));
    QByteArray damaged = real.readAll();
    real.close();
    // Bytes in the middle of the stored database changed: its checksum no longer agrees.
    for (int i = damaged.size() / 2; i < damaged.size() / 2 + 64; ++i) damaged[i] = char(damaged[i] ^ 0x5A);
    QByteArray database;
    {
        QFile f(companyDatabaseFile(folder));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        database = f.readAll();
    }
    QByteArray plain(8192, '\0');
    plain.replace(0, 16, "SQLite format 3");
    QByteArray newer;  // the company as a newer build left it, at a layout this one does not know
    {
        const QString copy = home.file("newer.mdb");
        ASSERT_TRUE(QFile::copy(companyDatabaseFile(folder), copy));
        Database::open(copy, commonDbPassword()).exec(QStringLiteral("PRAGMA user_version = %1").arg(kLayoutVersion + 1));
        QFile f(copy);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        newer = f.readAll();
    }

    struct Case {
        const char* what;
        std::function<void(const QString&)> make;
        const char* message;
    };
    const Case cases[] = {
        {"not a zip", [&](const QString& p) { QFile f(p); f.open(QIODevice::WriteOnly); f.write("just some text"); }, "not a backup"},
        {"an empty zip", [&](const QString& p) { QFile f(p); f.open(QIODevice::WriteOnly); f.write(QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0')); }, "not a backup"},
        {"two entries", [&](const QString& p) { writeZip(p, {{CompanyDatabaseName, database}, {"notes.txt", "x"}}); }, "not a backup"},
        {"a name that leaves the folder", [&](const QString& p) { writeZip(p, {{"../../Ravodurevu12.mdb", database}}); }, "not a backup"},
        {"another name", [&](const QString& p) { writeZip(p, {{"Other.mdb", database}}); }, "not a backup"},
        {"a database of someone else", [&](const QString& p) { writeZip(p, {{CompanyDatabaseName, plain}}); }, "not a backup"},
        {"a changed byte", [&](const QString& p) { QFile f(p); f.open(QIODevice::WriteOnly); f.write(damaged); }, "damaged"},
        {"cut short", [&](const QString& p) { QFile f(p); f.open(QIODevice::WriteOnly); f.write(damaged.left(damaged.size() / 3)); }, "not a backup"},
        {"a backup of a newer layout", [&](const QString& p) { writeZip(p, {{CompanyDatabaseName, newer}}); }, "Update the program at this desk first"},
    };
    frmCompanyList* w = openList();
    const QByteArray before = fileHash(companyDatabaseFile(folder));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString archive = home.file(QStringLiteral("Backup/bad.zip"));
        QFile::remove(archive);
        c.make(archive);
        dialogs.shown.clear();
        dialogs.type(archive);
        QTest::keyClick(w->list(), Qt::Key_F6);
        ASSERT_EQ(dialogs.shown.size(), 2) << dialogs.texts().join(" | ").toStdString();
        EXPECT_TRUE(dialogs.lastText().contains(QString::fromLatin1(c.message))) << dialogs.lastText().toStdString();
        EXPECT_EQ(fileHash(companyDatabaseFile(folder)), before);
        EXPECT_TRUE(leftovers().isEmpty());
        EXPECT_FALSE(QFile::exists(home.file("Ravodurevu12.mdb")));
        EXPECT_FALSE(QFile::exists(dataRoot() + "/Ravodurevu12.mdb"));
    }
}

// Backups and company files made with the older 1 KiB pages: a backup of one restores into a company
// with today's pages, and a backup with today's pages into a company file still at the older ones.
TEST_F(CompanyRestoreTest, BackupsAndCompanyFilesWithTheOlderPagesRestoreEitherWay) {
    const QString file = companyDatabaseFile(folder);
    const QString olderFile = home.file("older.mdb");
    exportCopy(Database::open(file, commonDbPassword()), olderFile, commonDbPassword(), kOlderFilePageSize);
    const QString olderBackup = home.file("Backup/older.zip");
    takeSnapshot({olderFile, commonDbPassword(), olderBackup, CompanyDatabaseName, {}});
    openCompanyFolder(folder).exec("INSERT INTO Voucher (VoucherID, EntryDate, TotalAmount) VALUES (8, '2024-06-02', 5)");

    BackupContents older = readBackup(olderBackup, folder);
    EXPECT_EQ(filePageSize(Database::open(older.databaseFile, commonDbPassword())), kOlderFilePageSize) << "the backup keeps its file's pages";
    restoreCompany(folder, older);
    EXPECT_EQ(vouchers(), QStringList{"7"});
    EXPECT_EQ(filePageSize(Database::open(file, commonDbPassword())), kFilePageSize);

    // The company file itself at the older pages, the backup at today's.
    for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(file + suffix);
    ASSERT_TRUE(QFile::copy(olderFile, file));
    restoreCompany(folder, readBackup(backup, folder));
    {
        Database db = Database::open(file, commonDbPassword());
        EXPECT_EQ(db.scalar("SELECT group_concat(VoucherID) FROM Voucher").toString(), "1");
        EXPECT_EQ(db.scalar("PRAGMA quick_check").toString(), "ok");
    }
    EXPECT_TRUE(leftovers().isEmpty());
    EXPECT_TRUE(QDir(folder).entryList({"*.pages*"}, QDir::Files).isEmpty());
}

// The backup window's .bkp is the company database file itself: F6 brings it back like an archive;
// such a file damaged or cut short is refused before the company is touched.
TEST_F(CompanyRestoreTest, TheBackupWindowsDatabaseFileRestoresAndADamagedOneIsRefused) {
    const QString bkp = home.file("Backup/01_06_2024.bkp");
    SnapshotRequest r{companyDatabaseFile(folder), commonDbPassword(), bkp, {}, {}, SnapshotForm::DatabaseFile};
    takeSnapshot(r);
    openCompanyFolder(folder).exec("INSERT INTO Voucher (VoucherID, EntryDate, TotalAmount) VALUES (8, '2024-06-02', 5)");

    QFile real(bkp);
    ASSERT_TRUE(real.open(QIODevice::ReadOnly));
    const QByteArray whole = real.readAll();
    real.close();
    QByteArray changed = whole;
    for (int i = changed.size() / 2; i < changed.size() / 2 + 64; ++i) changed[i] = char(changed[i] ^ 0x5A);
    const struct {
        const char* what;
        QByteArray bytes;
        const char* message;
    } bad[] = {{"a changed byte", changed, "damaged"}, {"cut short", whole.left(whole.size() / 2), "not a backup"}};
    frmCompanyList* w = openList();
    const QByteArray before = fileHash(companyDatabaseFile(folder));
    for (const auto& c : bad) {
        SCOPED_TRACE(c.what);
        const QString file = home.file("Backup/bad.bkp");
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(c.bytes);
        out.close();
        dialogs.shown.clear();
        dialogs.type(file);
        QTest::keyClick(w->list(), Qt::Key_F6);
        ASSERT_EQ(dialogs.shown.size(), 2) << dialogs.texts().join(" | ").toStdString();
        EXPECT_TRUE(dialogs.lastText().contains(c.message)) << dialogs.lastText().toStdString();
        EXPECT_EQ(fileHash(companyDatabaseFile(folder)), before);
        EXPECT_TRUE(leftovers().isEmpty());
    }

    dialogs.shown.clear();
    dialogs.type(bkp);
    dialogs.answer(QMessageBox::Yes);
    QTest::keyClick(w->list(), Qt::Key_F6);
    EXPECT_EQ(dialogs.lastText(), "Your data has been restored.");
    EXPECT_EQ(vouchers(), QStringList{"7"});
    EXPECT_TRUE(leftovers().isEmpty());
    EXPECT_EQ(fileHash(bkp), QCryptographicHash::hash(whole, QCryptographicHash::Sha256)) << "the backup itself stays as it was";
}

// A .bkp is told from a zip by how it begins, not by a zip's end record found near its end: the
// encrypted pages of a database file may hold those bytes by chance (about one backup in 65,000),
// and such a backup restores like any other.
TEST_F(CompanyRestoreTest, ABkpWhoseTailHoldsAZipsEndRecordRestores) {
    const QString bkp = home.file("Backup/tail.bkp");
    SnapshotRequest r{companyDatabaseFile(folder), commonDbPassword(), bkp, {}, {}, SnapshotForm::DatabaseFile};
    Database db = openCompanyFolder(folder);
    db.exec("INSERT INTO Voucher (VoucherID, EntryDate, TotalAmount) VALUES (9, '2024-06-03', 12)");
    db.close();
    takeSnapshot(r);
    QFile f(bkp);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray whole = f.readAll();
    f.close();
    ASSERT_FALSE(whole.startsWith("PK"));
    // An end record, as an empty archive's, and one that names a directory of one entry inside the file.
    QByteArray emptyEnd = QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0');
    QByteArray oneEntryEnd = QByteArray("PK\x05\x06", 4) + QByteArray(4, '\0') + QByteArray("\x01\x00\x01\x00\x2e\x00\x00\x00", 8) +
                             QByteArray("\x00\x10\x00\x00", 4) + QByteArray(2, '\0');
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {{"an empty archive's end record", whole + emptyEnd},
                 {"an end record within the last pages", whole + QByteArray(3000, '\x7f') + oneEntryEnd + QByteArray(900, '\x11')}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        frmCompanyList* w = openList();
        QFile out(bkp);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(c.bytes);
        out.close();
        openCompanyFolder(folder).exec("DELETE FROM Voucher WHERE VoucherID = 9");
        dialogs.shown.clear();
        dialogs.type(bkp);
        dialogs.answer(QMessageBox::Yes);
        QTest::keyClick(w->list(), Qt::Key_F6);
        EXPECT_EQ(dialogs.lastText(), "Your data has been restored.");
        EXPECT_EQ(vouchers(), (QStringList{"7", "9"}));
        EXPECT_TRUE(leftovers().isEmpty());
    }
}

// A desk user of the clinic's group watching the company's folder plants a link to a file of the
// restoring user's own at the name the restore copies the backup to, as soon as its lock names it:
// the restore never writes through the link (it refuses the name), and the file stays as it was.
TEST_F(CompanyRestoreTest, ALinkPlantedAtTheCopysNameIsNeverWrittenThrough) {
    QTemporaryDir own;
    const QString outside = own.filePath(QStringLiteral("notes.txt"));
    planted::ownFile(outside, "the user's own notes");
    for (const QString& archive : {backup, home.file(QStringLiteral("Backup/Anand.bkp"))}) {
        SCOPED_TRACE(archive.toStdString());
        if (!archive.endsWith(QLatin1String(".zip")))
            takeSnapshot({companyDatabaseFile(folder), commonDbPassword(), archive, CompanyDatabaseName, {}, SnapshotForm::DatabaseFile});
        LinkPlanter planter(folder, QRegularExpression(QStringLiteral("^restore-(\\w+)\\.lock$")), QStringLiteral("restore-\\1.part"), outside);
        ASSERT_TRUE(planter.watching());
        int refused = 0;
        for (int round = 0; round < 500 && planter.won() < 3; ++round) {
            try {
                BackupContents contents = readBackup(archive, folder);
            } catch (const RestoreError& e) {
                EXPECT_EQ(e.number(), 75) << e.description().toStdString();
                ++refused;
            }
            EXPECT_EQ(planted::contents(outside), QByteArray("the user's own notes")) << "round " << round;
        }
        std::printf("%d links planted first, %d restores refused their name\n", planter.won(), refused);
        EXPECT_GE(planter.won(), 1) << "no link was ever planted first: the test proved nothing";
        EXPECT_GE(refused, 1);
    }
    EXPECT_TRUE(QFileInfo(outside).isFile() && !QFileInfo(outside).isSymLink());
}

// A company whose file failed a read (a page of its vouchers, or its first page) is mended by
// Restore My Data: the restored file is made whole beside it and moved into its place, the damaged
// file never read. A desk still at its damage message has the company open, and holds it: the
// restore is refused in words until that desk closes it, and then it restores.
TEST_F(CompanyRestoreTest, ARestoreMendsADamagedCompanyOnceNoDeskHasItOpen) {
    const QString file = companyDatabaseFile(folder);
    frmCompanyList* w = openList();  // filled while the file was whole
    // F6 on the company, the morning's backup picked and the question answered Yes: what is said last.
    const auto restoreByF6 = [&] {
        dialogs.shown.clear();
        dialogs.type(backup);
        dialogs.answer(QMessageBox::Yes);
        QTest::keyClick(w->list(), Qt::Key_F6);
        return dialogs.lastText();
    };
    const struct {
        const char* what;
        bool firstPage;
        bool desk;
    } cases[] = {
        {"a page of the vouchers", false, false},
        {"a page of the vouchers, a desk at its message", false, true},
        {"the first page", true, false},
        {"the first page, a desk at its message", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // A season of vouchers after the backup fills the file's last pages.
            Database db = openCompanyFolder(folder);
            db.execScript(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 2100)"
                                         " INSERT INTO Voucher (VoucherID, EntryDate, TotalAmount, LongNarration)"
                                         " SELECT i, '2024-07-01', i, printf('%0500d', i) FROM n; PRAGMA wal_checkpoint(TRUNCATE);"));
        }
        std::unique_ptr<holdingdesk::Desk> desk;
        if (c.desk) {
            desk = std::make_unique<holdingdesk::Desk>();
            ASSERT_EQ(desk->say("open " + folder), "opened");
            // Another desk saves: the desk reads its pages afresh from then on.
            readCompanyFolder(folder).exec(QStringLiteral("UPDATE Company SET city = 'Ludhiana'"));
        }
        const qint64 size = QFileInfo(file).size();
        ASSERT_TRUE(c.firstPage ? flipBytes(file, 1024, 64) : flipBytes(file, size - 4 * kFilePageSize, 4 * kFilePageSize));
        EXPECT_THROW(openCompanyFolder(folder), DbError);
        if (desk) {
            const QString read = desk->say("read");
            EXPECT_TRUE(read.startsWith("failed") && read.contains("damaged")) << read.toStdString();
            const QByteArray damaged = fileHash(file);
            EXPECT_EQ(restoreByF6(), "The company is open at another desk and cannot be restored. Close it there first.");
            EXPECT_EQ(fileHash(file), damaged);
            EXPECT_TRUE(leftovers().isEmpty());
            ASSERT_EQ(desk->say("close"), "closed");
        }
        EXPECT_EQ(restoreByF6(), "Your data has been restored.");
        EXPECT_EQ(vouchers(), QStringList{"1"});
        EXPECT_EQ(openCompanyFolder(folder).scalar("PRAGMA quick_check").toString(), "ok");
        EXPECT_TRUE(leftovers().isEmpty());
        EXPECT_TRUE(QDir(folder).entryList({"*.pages*"}, QDir::Files).isEmpty());
        ASSERT_TRUE(QTest::qWaitFor([w] { return w->filled() && w->list()->topLevelItemCount() == 1; }));
        w->list()->setCurrentItem(w->list()->topLevelItem(0));
    }
}

// The desk's own open company is in use: its restore is refused in words, nothing touched.
TEST_F(CompanyRestoreTest, TheCompanyInUseAtThisDeskIsNotRestored) {
    frmCompanyList* w = openList();
    CompanyDb = openCompanyFolder(folder);
    CompanyFolder = folder;
    const QByteArray before = fileHash(companyDatabaseFile(folder));
    QTest::keyClick(w->list(), Qt::Key_F6);
    ASSERT_EQ(dialogs.shown.size(), 1) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(dialogs.lastText(), "The company in use cannot be restored. Close it first.");
    EXPECT_EQ(fileHash(companyDatabaseFile(folder)), before);
    EXPECT_EQ(vouchers(), QStringList{"7"});
}

// A desk user of the clinic's group puts a link at the company file's name to a company of another
// desk user's own, kept outside the home: the company does not open through it, and a restore puts
// the restored file in the link's place, never writing the file it points to.
TEST_F(CompanyRestoreTest, ALinkAtTheCompanyFilesNameLeadsNoOpeningOrRestoreToItsTarget) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can plant a link as another user";
    QTemporaryDir own;
    ASSERT_EQ(::chmod(QFile::encodeName(own.path()).constData(), 0700), 0);
    const QString privateFile = own.filePath(CompanyDatabaseName);
    ASSERT_TRUE(QFile::copy(companyDatabaseFile(folder), privateFile));
    const QByteArray kept = fileHash(privateFile);
    const QString file = companyDatabaseFile(folder);
    for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(file + suffix);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 02770), 0);
    ASSERT_TRUE(planted::anotherUsersLink(privateFile, file));

    try {
        openCompanyFolder(folder).exec("INSERT INTO Voucher (VoucherID, EntryDate, TotalAmount) VALUES (8, '2024-06-02', 5)");
        ADD_FAILURE() << "opened through the link";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains("was made by another user") && e.message().contains(file)) << e.message().toStdString();
    }
    restoreCompany(folder, readBackup(backup, folder));
    EXPECT_FALSE(QFileInfo(file).isSymLink());
    EXPECT_EQ(vouchers(), QStringList{"1"});
    EXPECT_EQ(fileHash(privateFile), kept);
    EXPECT_EQ(QDir(own.path()).entryList(QDir::Files), QStringList{CompanyDatabaseName});
}

// A good backup read while another desk restores the company (the folder held alone, beyond the
// read's wait) is said as that wait: never as "not a backup", which would have the desk throw away
// its good backup. Once the other desk is done, the same backup reads.
TEST_F(CompanyRestoreTest, AWaitOnAnotherDesksRestoreIsSaidAsSuchNotAsABadBackup) {
    const int other = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    const auto closeOther = qScopeGuard([other] { ::close(other); });
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);  // another desk's restore
    try {
        readBackup(backup, folder);
        ADD_FAILURE() << "read through another desk's restore";
    } catch (const Error& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("Another desk is restoring or deleting the company"))) << e.description().toStdString();
        EXPECT_FALSE(e.description().contains(QStringLiteral("not a backup"), Qt::CaseInsensitive)) << e.description().toStdString();
    }
    ::flock(other, LOCK_UN);
    EXPECT_NO_THROW(readBackup(backup, folder));
    EXPECT_TRUE(leftovers().isEmpty());
}

// The engine's page copy (a backup, a restore) counts the copy's schema changes on from the copy's
// own count, not the file's: a company restored, stamped when opened, then altered, and backed up
// and restored again, is checked in full at its opening and given back what it lost.
TEST_F(CompanyRestoreTest, ARestoredCompanyStandsToItsLayoutStampAsTheBackedUpFileDid) {
    const QString file = companyDatabaseFile(folder);
    const auto open = [this] {
        Database db = openCompanyFolder(folder), none, noPackage;
        upgradeCompany(db, none, noPackage);
        return db;
    };
    const auto holdsIndex = [](Database& db) {
        return db.scalar("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = 'ix_Voucher_EntryDate'").isValid();
    };
    restoreCompany(folder, readBackup(backup, folder));
    {
        Database db = open();
        ASSERT_TRUE(holdsIndex(db));
        ASSERT_EQ(db.scalar("PRAGMA user_version").toInt(), kLayoutVersion);
        ASSERT_EQ(db.scalar("SELECT SchemaVersion FROM LayoutStamp"), db.scalar("PRAGMA schema_version")) << "stamped at its opening";
        db.exec("DROP INDEX ix_Voucher_EntryDate");  // lost after its stamp: the counter moves past it
    }
    const QString again = home.file("Backup/again.zip");
    takeSnapshot({file, commonDbPassword(), again, CompanyDatabaseName, {}});
    restoreCompany(folder, readBackup(again, folder));
    Database db = open();
    EXPECT_TRUE(holdsIndex(db)) << "the restored file passed for the layout its stamp records";
}
