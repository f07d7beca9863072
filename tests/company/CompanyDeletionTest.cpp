#include "CompanyFixture.h"
#include "FlippedBytes.h"
#include "HoldingDesk.h"
#include "Unchangeable.h"

#include "company/CompanyDeletion.h"
#include "platform/OwnFiles.h"

#include <QRandomGenerator>
#include <QScopeGuard>
#include <QThread>

#include <cstdio>

using namespace vantrel;

// Another desk of the tests below, in a process of its own.
TEST(HoldingDesk, FollowsOrders) { holdingdesk::follow(); }

TEST_F(CompanyHomeTest, DeletionGuardsRefuseRootOpenCompanyAndParents) {
    placeCompany(dataRoot() + "/Data 1", "One");
    placeCompany(dataRoot() + "/Data 2", "Two");
    placeCompany(dataRoot() + "/Data 2/Data 3", "Nested");
    placeCompany(home.file("Elsewhere"), "Outside");
    QDir().mkpath(dataRoot() + "/Papers");
    const QString open = dataRoot() + "/Data 1";
    struct Case {
        QString folder;
        bool refused;
    };
    const Case cases[] = {
        {dataRoot(), true},                  // the data root itself
        {home.path(), true},                 // a folder holding the data root
        {open, true},                        // the open company
        {dataRoot() + "/Data 2", true},      // holds another company
        {dataRoot() + "/Data 2/Data 3", false},
        {home.file("Elsewhere"), true},      // a company outside the data root
        {dataRoot() + "/Papers", true},      // no company database in it
        {dataRoot() + "/Data 9", true},      // not there at all
        {"", true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.folder.toStdString());
        EXPECT_EQ(!deletionRefusal(k.folder, dataRoot(), open).isEmpty(), k.refused);
        if (k.refused) {
            EXPECT_THROW(deleteCompany(RegisterDb, k.folder, dataRoot(), open), DbError);
        }
    }
    EXPECT_TRUE(QFileInfo::exists(companyDatabaseFile(open)));
    EXPECT_TRUE(QFileInfo::exists(companyDatabaseFile(dataRoot() + "/Data 2")));
    EXPECT_TRUE(QFileInfo::exists(companyDatabaseFile(home.file("Elsewhere"))));
    EXPECT_TRUE(QFileInfo(dataRoot() + "/Papers").isDir());
}

TEST_F(CompanyHomeTest, DeletionRemovesFolderAndRowsWithExactlyThatPath) {
    placeCompany(dataRoot() + "/Data 1", "One");
    placeCompany(dataRoot() + "/Data 11", "Eleven");
    QFile extra(dataRoot() + "/Data 1/notes.txt");
    ASSERT_TRUE(extra.open(QIODevice::WriteOnly));
    extra.close();
    QFile::setPermissions(extra.fileName(), QFileDevice::ReadOwner);
    RegisterDb.exec("INSERT INTO Company (CompanyID, CompanyName, path) VALUES (1, 'One', 'Data/Data 1')");
    RegisterDb.exec("INSERT INTO Company (CompanyID, CompanyName, path) VALUES (11, 'Eleven', 'Data/Data 11')");
    RegisterDb.exec("INSERT INTO Company (CompanyID, CompanyName, path) VALUES (12, 'Pattern', 'Data/Data _')");
    RegisterDb.exec("INSERT INTO Company (CompanyID, CompanyName, path) VALUES (13, 'Absolute', ?)", {dataRoot() + "/Data 1"});

    deleteCompany(RegisterDb, dataRoot() + "/Data 1", dataRoot(), QString());
    EXPECT_FALSE(QFileInfo::exists(dataRoot() + "/Data 1"));
    EXPECT_TRUE(QFileInfo::exists(companyDatabaseFile(dataRoot() + "/Data 11")));
    Recordset rs = RegisterDb.query("SELECT CompanyID FROM Company ORDER BY CompanyID");
    QList<qint64> left;
    while (rs.next()) left << rs.integer("CompanyID");
    EXPECT_EQ(left, (QList<qint64>{11, 12}));
}

// Links left in a company's folder go themselves: a read-only file and a folder outside the data
// folder behind them keep their rights and everything in them.
TEST_F(CompanyHomeTest, DeletionRemovesLinksAndNeverWhatTheyPointTo) {
    placeCompany(dataRoot() + "/Data 1", "One");
    QDir().mkpath(home.file("outside/folder/inner"));
    QFile kept(home.file("outside/kept.txt"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("kept");
    kept.close();
    QFile inner(home.file("outside/folder/inner/note.txt"));
    ASSERT_TRUE(inner.open(QIODevice::WriteOnly));
    inner.close();
    const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner;
    const QFileDevice::Permissions readOnlyFolder = readOnly | QFileDevice::ExeOwner;
    // The owner's bits as the file keeps them (what this user may do besides differs for root).
    const auto ownerBits = [](const QString& path) {
        return QFile::permissions(path) & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    };
    QFile::setPermissions(kept.fileName(), readOnly);
    QFile::setPermissions(home.file("outside/folder/inner"), readOnlyFolder);
    ASSERT_TRUE(QFile::link(kept.fileName(), dataRoot() + "/Data 1/to-file"));
    ASSERT_TRUE(QFile::link(home.file("outside/folder"), dataRoot() + "/Data 1/to-folder"));
    ASSERT_TRUE(QFile::link(home.file("outside/gone"), dataRoot() + "/Data 1/to-nothing"));
    // A read-only folder of the company's own still goes, with what it holds.
    QDir().mkpath(dataRoot() + "/Data 1/Sealed");
    QFile sealed(dataRoot() + "/Data 1/Sealed/old.txt");
    ASSERT_TRUE(sealed.open(QIODevice::WriteOnly));
    sealed.close();
    QFile::setPermissions(dataRoot() + "/Data 1/Sealed", QFileDevice::ReadOwner);
    RegisterDb.exec("INSERT INTO Company (CompanyID, CompanyName, path) VALUES (1, 'One', 'Data/Data 1')");

    deleteCompany(RegisterDb, dataRoot() + "/Data 1", dataRoot(), QString());
    EXPECT_FALSE(QFileInfo::exists(dataRoot() + "/Data 1"));
    EXPECT_EQ(ownerBits(kept.fileName()), readOnly);
    EXPECT_EQ(ownerBits(home.file("outside/folder/inner")), readOnlyFolder);
    EXPECT_TRUE(QFileInfo::exists(home.file("outside/folder/inner/note.txt")));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("kept"));
    QFile::setPermissions(home.file("outside/folder/inner"), readOnlyFolder | QFileDevice::WriteOwner);
}

TEST_F(CompanyHomeTest, PickerListsEachDatabaseFileByFolderAndName) {
    placeCompany(dataRoot() + "/Data 2", "Zeta").exec("INSERT INTO Company (CompanyName) VALUES ('Alpha')");
    placeCompany(dataRoot() + "/Data 1", "One", QDate(2023, 4, 1));
    QFile::copy(companyDatabaseFile(dataRoot() + "/Data 1"), dataRoot() + "/Data 1/Ravodurevu12.mdb.old");
    const auto rows = pickerCompanies(dataRoot());
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].name, "One");
    EXPECT_EQ(rows[0].startDate, "01-04-2023");
    EXPECT_EQ(rows[1].databaseFile, dataRoot() + "/Data 1/Ravodurevu12.mdb.old");
    EXPECT_EQ(rows[2].name, "Alpha");
    EXPECT_EQ(rows[3].name, "Zeta");
    EXPECT_EQ(rows[3].folder, dataRoot() + "/Data 2");
}

// A company whose file cannot be read is left out of the picker, and its folder is named in the log.
TEST_F(CompanyHomeTest, PickerLeavesOutADamagedCompanyWithALine) {
    placeCompany(dataRoot() + "/Data 1", "One");
    QDir().mkpath(dataRoot() + "/Data 2");
    QFile damaged(companyDatabaseFile(dataRoot() + "/Data 2"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(QByteArray(8192, 'x'));
    damaged.close();
    const auto rows = pickerCompanies(dataRoot());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "One");
    QFile log(logFile());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString lines = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(lines.contains(QStringLiteral("delete company: '%1' left out of the list: Error 26").arg(dataRoot() + "/Data 2")))
        << lines.toStdString();
}

// The folder goes aside in one rename before the register's rows, and is removed after them: a file
// in it that cannot be removed leaves the company gone from the register and the list alike (its
// remains out of sight, in the folder's mark); a folder that cannot be moved leaves the company whole,
// in the register and listed, with the error.
TEST_F(CompanyHomeTest, ADeletionThatFailsLeavesTheCompanyWholeAndListedOrGoneFromBoth) {
    const struct {
        const char* name;
        const char* unchangeable;  // from the company's folder
        bool deleted;
    } cases[] = {
        {"a file that cannot be removed", "/Sealed/old.txt", true},
        {"a folder that cannot be moved out of the data folder", "/..", false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const QString folder = dataRoot() + "/Data 1";
        placeCompany(folder, "One");
        QDir().mkpath(folder + "/Sealed");
        QFile sealed(folder + "/Sealed/old.txt");
        ASSERT_TRUE(sealed.open(QIODevice::WriteOnly));
        sealed.close();
        const QString stuck = QDir::cleanPath(folder + QLatin1String(k.unchangeable));
        if (!markUnchangeable(stuck, true)) GTEST_SKIP() << "this file system keeps no unchangeable mark";
        RegisterDb.exec("INSERT INTO Company (CompanyID, CompanyName, path) VALUES (1, 'One', 'Data/Data 1')");

        QString stuckNow = stuck;
        if (k.deleted) {
            EXPECT_NO_THROW(deleteCompany(RegisterDb, folder, dataRoot(), QString()));
            const QStringList aside = QDir(deletedFolderMark(folder)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
            ASSERT_EQ(aside.size(), 1);
            stuckNow = deletedFolderMark(folder) + "/" + aside.first() + QLatin1String(k.unchangeable);
        } else {
            EXPECT_THROW(deleteCompany(RegisterDb, folder, dataRoot(), QString()), DbError);
        }
        EXPECT_EQ(RegisterDb.scalar("SELECT COUNT(*) FROM Company").toInt(), k.deleted ? 0 : 1);
        EXPECT_EQ(QFileInfo::exists(companyDatabaseFile(folder)), !k.deleted);
        EXPECT_EQ(pickerCompanies(dataRoot()).size(), k.deleted ? 0u : 1u);
        if (!k.deleted) {
            EXPECT_NO_THROW(readCompanyFolder(folder).scalar("SELECT COUNT(*) FROM Account"));
            EXPECT_EQ(nextCompanyNumber(RegisterDb, dataRoot()), 2);
        }

        ASSERT_TRUE(markUnchangeable(stuckNow, false));
        removeFolder(folder);
        RegisterDb.exec("DELETE FROM Company");
    }
}

// A deletion cut short (the program killed, the power gone) after its folder went aside: before its
// commit the register keeps the company's row, and the next start puts the folder back, whole and
// listed, so that it can be worked in or deleted again; after its commit the row is gone, and the
// start removes what was left aside. Either way the number is not given again.
TEST_F(CompanyHomeTest, ADeletionCutShortIsMadeWholeOrFinishedAtTheNextStart) {
    const struct {
        const char* name;
        bool committed;
    } cases[] = {{"cut short before the register's commit", false}, {"cut short while the folder was removed", true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const QString folder = dataRoot() + "/Data 1";
        placeCompany(folder, "One").close();
        placeCompany(dataRoot() + "/Data 2", "Two").close();
        RegisterDb.exec("INSERT INTO Company (CompanyID, CompanyName, path) VALUES (1, 'One', 'Data/Data 1')");
        RegisterDb.exec("INSERT INTO Company (CompanyID, CompanyName, path) VALUES (2, 'Two', 'Data/Data 2')");
        // What the deletion left on the disk when it was cut short.
        ASSERT_TRUE(makeFolders(deletedFolderMark(folder)));
        ASSERT_TRUE(moveToNewName(folder, deletedFolderMark(folder) + "/0f3c9a5be2d04c7e8a1b6d9f3e2c1a07"));
        // A folder of the user's own that happens to stand there is no deletion's.
        ASSERT_TRUE(QDir().mkpath(deletedFolderMark(folder) + "/kept by hand"));
        if (k.committed) RegisterDb.exec("DELETE FROM Company WHERE CompanyID = 1");
        ASSERT_EQ(pickerCompanies(dataRoot()).size(), 1u);

        finishCutShortDeletions(RegisterDb);
        EXPECT_EQ(QFileInfo::exists(companyDatabaseFile(folder)), !k.committed);
        EXPECT_EQ(pickerCompanies(dataRoot()).size(), k.committed ? 1u : 2u);
        EXPECT_EQ(RegisterDb.scalar("SELECT COUNT(*) FROM Company").toInt(), k.committed ? 1 : 2);
        EXPECT_EQ(QDir(deletedFolderMark(folder)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("kept by hand")});
        if (!k.committed) {
            EXPECT_EQ(readCompanyFolder(folder).scalar("SELECT CompanyName FROM Company").toString(), QStringLiteral("One"));
            EXPECT_NO_THROW(deleteCompany(RegisterDb, folder, dataRoot(), QString()));
            EXPECT_EQ(pickerCompanies(dataRoot()).size(), 1u);
        }
        EXPECT_EQ(nextCompanyNumber(RegisterDb, dataRoot()), 3);
        // The other company was never touched.
        EXPECT_EQ(readCompanyFolder(dataRoot() + "/Data 2").scalar("SELECT CompanyName FROM Company").toString(), QStringLiteral("Two"));

        removeFolder(dataRoot());
        QDir().mkpath(dataRoot());
        RegisterDb.exec("DELETE FROM Company");
    }
}

// A deletion that ended leaves its mark (the folder's number is not given again, a desk that had the
// company is told it was deleted), and a mark may hold a folder of the user's own: neither is work
// left to finish, so a start takes no write lock on the register while another desk holds it.
TEST_F(CompanyHomeTest, AMarkWithNothingLeftAsideTakesNoLockOnTheRegister) {
    const QString folder = dataRoot() + "/Data 1";
    placeCompany(folder, "One").close();
    RegisterDb.exec("INSERT INTO Company (CompanyID, CompanyName, path) VALUES (1, 'One', 'Data/Data 1')");
    ASSERT_NO_THROW(deleteCompany(RegisterDb, folder, dataRoot(), QString()));
    ASSERT_TRUE(QFileInfo(deletedFolderMark(folder)).isDir());
    const QString other = dataRoot() + "/Data 2";
    ASSERT_TRUE(QDir().mkpath(deletedFolderMark(other) + "/kept by hand"));

    Database desk = Database::open(home.file(QStringLiteral("Rirurizur12.mdb")), commonDbPassword());
    desk.exec("BEGIN IMMEDIATE");
    RegisterDb.setBusyTimeout(100);
    EXPECT_NO_THROW(finishCutShortDeletions(RegisterDb));
    desk.exec("ROLLBACK");
    EXPECT_EQ(QDir(deletedFolderMark(other)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("kept by hand")});
}

// A deletion cut short before its commit whose folder cannot be put back at the start (its parent
// unchangeable for now, a share that failed the rename): the register still names the company, so
// what went aside is its only copy. It stays aside for a later start, which puts it back.
TEST_F(CompanyHomeTest, ACutShortDeletionThatCannotBePutBackIsKept) {
    const QString folder = dataRoot() + "/Data 1";
    placeCompany(folder, "One").close();
    RegisterDb.exec("INSERT INTO Company (CompanyID, CompanyName, path) VALUES (1, 'One', 'Data/Data 1')");
    ASSERT_TRUE(makeFolders(deletedFolderMark(folder)));
    const QString aside = deletedFolderMark(folder) + "/0f3c9a0f3c9a0f3c9a0f3c9a0f3c9a0f";
    ASSERT_TRUE(moveToNewName(folder, aside));
    if (!markUnchangeable(dataRoot(), true)) GTEST_SKIP() << "this file system has no unchangeable mark";
    {
        const auto unmark = qScopeGuard([&] { markUnchangeable(dataRoot(), false); });
        finishCutShortDeletions(RegisterDb);
    }
    ASSERT_TRUE(QFileInfo(companyDatabaseFile(aside)).isFile());

    finishCutShortDeletions(RegisterDb);
    EXPECT_FALSE(QFileInfo::exists(aside));
    EXPECT_EQ(readCompanyFolder(folder).scalar("SELECT CompanyName FROM Company").toString(), QStringLiteral("One"));
}

// A desk that has the company open holds it for as long as it has it open, whatever its connection
// is doing: at the message of a page that failed its read (its connection put aside), it still has
// the company, which no other desk deletes meanwhile; once it closes the company, the deletion goes.
TEST_F(CompanyHomeTest, ADeskAtItsDamageMessageStillHoldsTheCompany) {
    const QString folder = dataRoot() + "/Data 1";
    {
        Database db = placeCompany(folder, "One");
        db.execScript("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
                      " INSERT INTO Voucher (VoucherID, EntryDate, TotalAmount, LongNarration)"
                      " SELECT i, '2024-07-01', i, printf('%0500d', i) FROM n; PRAGMA wal_checkpoint(TRUNCATE);");
    }
    RegisterDb.exec("INSERT INTO Company (CompanyID, CompanyName, path) VALUES (1, 'One', 'Data/Data 1')");
    holdingdesk::Desk desk;
    ASSERT_EQ(desk.say("open " + folder), "opened");
    readCompanyFolder(folder).exec("UPDATE Company SET city = 'Ludhiana'");  // the desk reads afresh
    const QString file = companyDatabaseFile(folder);
    ASSERT_TRUE(flipBytes(file, QFileInfo(file).size() - 4 * 4096, 4 * 4096));
    const QString read = desk.say("read");
    ASSERT_TRUE(read.startsWith("failed") && read.contains("damaged")) << read.toStdString();

    try {
        deleteCompany(RegisterDb, folder, dataRoot(), QString());
        ADD_FAILURE() << "deleted under the desk";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), "The company is open at another desk and cannot be deleted. Close it there first.");
    }
    EXPECT_TRUE(QFileInfo(file).isFile());
    EXPECT_EQ(RegisterDb.scalar("SELECT COUNT(*) FROM Company").toInt(), 1);

    ASSERT_EQ(desk.say("close"), "closed");
    EXPECT_NO_THROW(deleteCompany(RegisterDb, folder, dataRoot(), QString()));
    EXPECT_FALSE(QFileInfo::exists(folder));
}

// A desk starts on a company while another desk deletes it, round after round, each side a moment
// early or late: the company is either deleted, and the desk told so, or kept because the desk has
// it open and saved in it. Never both: no save lands in a company deleted meanwhile.
TEST_F(CompanyHomeTest, ADeskStartingOnACompanyBeingDeletedIsToldSo) {
    placeCompany(home.file("model"), "Raced").close();
    holdingdesk::Desk desk;
    int deleted = 0, kept = 0;
    for (int round = 1; round <= 40; ++round) {
        SCOPED_TRACE(round);
        const QString folder = dataRoot() + QStringLiteral("/Data %1").arg(round);
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QFile::copy(companyDatabaseFile(home.file("model")), companyDatabaseFile(folder)));
        RegisterDb.exec("INSERT INTO Company (CompanyID, CompanyName, path) VALUES (?, 'Raced', ?)", {round, "Data/Data " + QString::number(round)});
        desk.tell("opensave " + folder);
        QThread::usleep(QRandomGenerator::global()->bounded(6000));
        bool gone = false;
        try {
            deleteCompany(RegisterDb, folder, dataRoot(), QString());
            gone = true;
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), "The company is open at another desk and cannot be deleted. Close it there first.");
        }
        const QString said = desk.answer();
        if (gone) {
            ++deleted;
            EXPECT_TRUE(said.startsWith("refused") && said.contains("deleted at another desk")) << said.toStdString();
            EXPECT_FALSE(QFileInfo::exists(folder));
        } else {
            ++kept;
            EXPECT_EQ(said, "saved");
            EXPECT_EQ(desk.say("close"), "closed");
            EXPECT_EQ(readCompanyFolder(folder).scalar("SELECT COUNT(*) FROM Account WHERE AccountName = 'Saved at the other desk'").toInt(), 1);
        }
    }
    std::printf("%d deleted before the desk had the company, %d kept because it had\n", deleted, kept);
    EXPECT_GT(deleted, 0);
    EXPECT_GT(kept, 0);
}
