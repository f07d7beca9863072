// What several desks on one file rely on: a busy file is waited for (a save longer than a read) and
// reported in plain words; searches ignore case for every letter; the shipped passwords' keys; the
// full check of a file at an open, passed over only after the program's own clean close.
#include "TempHome.h"
#include "common/Globals.h"
#include "platform/Database.h"
#include "platform/SearchPatterns.h"
#include "platform/SharedFiles.h"

#include <sodium.h>
#include <sqlcipher/sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>

#include <functional>
#include <thread>

#include <sys/stat.h>

using namespace vantrel;

namespace {

// The key a password was stretched into before the shipped passwords' keys were no longer stretched.
QByteArray stretched(const QByteArray& password) {
    const unsigned char salt[crypto_pwhash_SALTBYTES] = {'V', 'a', 'n', 't', 'r', 'e', 'l', ' ', 'd', 'a', 't', 'a', 'k', 'e', 'y', '1'};
    unsigned char key[32];
    EXPECT_EQ(sodium_init() >= 0 ? crypto_pwhash(key, sizeof key, password.constData(), static_cast<unsigned long long>(password.size()),
                                                 salt, crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                                                 crypto_pwhash_ALG_ARGON2ID13)
                                   : -1,
              0);
    return "x'" + QByteArray(reinterpret_cast<const char*>(key), sizeof key).toHex() + "'";
}

// A file as the program made it under the shipped password's stretched key: the older pages, one row.
void makeUnderStretchedKey(const QString& path) {
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
    const QByteArray key = stretched(kShippedDatabasePassword.toUtf8());
    ASSERT_EQ(sqlite3_key(h, key.constData(), int(key.size())), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(h, "CREATE TABLE T (X TEXT); INSERT INTO T VALUES ('kept');", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close_v2(h);
}

const char* const kOlderHomeEnv = "VANTREL_OLDER_HOME";
// Held until the process ends, as the program's own databases are.
Database heldToTheEnd;

class SharedUseTest : public TempHomeTest {
protected:
    QString path = home.file(QStringLiteral("t.mdb"));
    void SetUp() override {
        Database db = Database::open(path, QStringLiteral("k"), true);
        db.execScript(QStringLiteral("CREATE TABLE Patient (PatientID INTEGER PRIMARY KEY, PatientName TEXT);"));
    }
};

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& b) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(b), b.size());
}

void addPatients(const QString& path, int count) {
    Database db = Database::open(path, QStringLiteral("k"));
    Transaction tx(db);
    for (int i = 0; i < count; ++i) db.exec(QStringLiteral("INSERT INTO Patient (PatientName) VALUES (?)"), {QStringLiteral("Patient %1 of the year").arg(i)});
    tx.commit();
}

} // namespace

TEST_F(SharedUseTest, ASaveWaitsLongerThanAReadAndABusyFileIsReportedPlainly) {
    Database holder = openChecked(path, QStringLiteral("k"));
    Database desk = openChecked(path, QStringLiteral("k"));
    desk.setBusyTimeout(100);  // a save waits 600 ms
    holder.exec(QStringLiteral("BEGIN IMMEDIATE"));
    holder.exec(QStringLiteral("INSERT INTO Patient (PatientName) VALUES ('Held')"));
    // The other desk's save ends after 300 ms: longer than a read waits, shorter than a save.
    std::thread other([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        holder.exec(QStringLiteral("COMMIT"));
    });
    QElapsedTimer t;
    t.start();
    EXPECT_NO_THROW(desk.exec(QStringLiteral("INSERT INTO Patient (PatientName) VALUES ('Waited')")));
    EXPECT_GE(t.elapsed(), 200);
    other.join();
    EXPECT_EQ(desk.scalar(QStringLiteral("SELECT COUNT(*) FROM Patient")).toInt(), 2);

    // Busy past the wait: the save says in plain words that it was not saved.
    desk.setBusyTimeout(50);
    holder.exec(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        Transaction tx(desk);
        desk.exec(QStringLiteral("INSERT INTO Patient (PatientName) VALUES ('Refused')"));
        tx.commit();
        ADD_FAILURE() << "the save went through a held file";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Another desk is busy"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("not saved"))) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(QStringLiteral("locked"))) << e.message().toStdString();
    }
    holder.exec(QStringLiteral("ROLLBACK"));
    EXPECT_EQ(desk.scalar(QStringLiteral("SELECT COUNT(*) FROM Patient WHERE PatientName = 'Refused'")).toInt(), 0);
}

TEST_F(SharedUseTest, LikeIgnoresCaseForEveryLetter) {
    Database db = Database::open(path, QStringLiteral("k"));
    const struct {
        const char* value;
        const char* pattern;
        bool match;
    } cases[] = {
        {"Élodie Durand", "élo%", true},
        {"Élodie Durand", "ÉLO%", true},
        {"élodie", "ÉLODIE", true},
        {"Ωmega Ştefan", "ωMEGA ş%", true},
        {"Élodie", "elo%", false},  // an accent is a different letter
        {"Asha", "as%", true},
        {"Asha", "%SH_", true},
        {"é", "_", true},
        {"éé", "_", false},
        {"50% off", "50\\%%", true},
        {"500 off", "50\\%%", false},
        {"a_b", "a\\_b", true},
        {"axb", "a\\_b", false},
        {"Ravi Kumar", "%i%u%", true},
        {"Ravi", "%x%", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " LIKE " + c.pattern);
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT ? LIKE ? ESCAPE '\\'"), {QString::fromUtf8(c.value), QString::fromUtf8(c.pattern)}).toInt(),
                  c.match ? 1 : 0);
    }
    EXPECT_TRUE(db.scalar(QStringLiteral("SELECT NULL LIKE 'a'")).isNull());
    // The prefix search the patient panels use.
    db.exec(QStringLiteral("INSERT INTO Patient (PatientName) VALUES ('Élodie Durand'), ('Eloise Roy')"));
    const LikeCondition c = prefixCondition(QStringLiteral("PatientName"), QStringLiteral("élo"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT group_concat(PatientName) FROM Patient WHERE ") + c.sql, {c.param}).toString(),
              QStringLiteral("Élodie Durand"));
}

// Files made while the shipped password was stretched like any other still open under it, and get
// the unstretched key at an open while no other desk has them open; a password a user sets is still
// stretched.
TEST_F(SharedUseTest, ShippedPasswordKeysAndFilesMadeUnderTheStretchedKey) {
    EXPECT_EQ(rawKeyText(QStringLiteral("a user's own")), stretched("a user's own"));
    EXPECT_NE(rawKeyText(kShippedDatabasePassword), stretched(kShippedDatabasePassword.toUtf8()));

    const QString older = home.file(QStringLiteral("older.mdb"));
    makeUnderStretchedKey(older);
    // The rows a raw handle under `key` with `pageSize`-byte pages reads, or -1 when it cannot read the file.
    const auto rowsUnder = [&](sqlite3* h, const QByteArray& key, int pageSize = kOlderFilePageSize) {
        if (sqlite3_key(h, key.constData(), int(key.size())) != SQLITE_OK) return -1;
        sqlite3_exec(h, QByteArray("PRAGMA cipher_page_size = " + QByteArray::number(pageSize)).constData(), nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, "SELECT COUNT(*) FROM T", -1, &st, nullptr) != SQLITE_OK) return -1;
        const int rows = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
        sqlite3_finalize(st);
        return rows;
    };
    const auto opensUnder = [&](const QByteArray& key, int pageSize = kOlderFilePageSize) {
        sqlite3* h = nullptr;
        sqlite3_open_v2(QFile::encodeName(older).constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
        const int rows = rowsUnder(h, key, pageSize);
        sqlite3_close_v2(h);
        return rows;
    };
    const QByteArray oldKey = stretched(kShippedDatabasePassword.toUtf8()), newKey = rawKeyText(kShippedDatabasePassword);
    {
        // Another desk has the file open under the write-ahead log: it stays under the key that desk
        // reads it with, at its pages.
        sqlite3* desk = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(older).constData(), &desk, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        const auto closeDesk = qScopeGuard([&] { sqlite3_close_v2(desk); });
        ASSERT_EQ(rowsUnder(desk, oldKey), 1);
        // A read under the log: from then on the desk holds its shared lock.
        ASSERT_EQ(sqlite3_exec(desk, "PRAGMA journal_mode = WAL; SELECT COUNT(*) FROM T;", nullptr, nullptr, nullptr), SQLITE_OK);
        for (int open = 0; open < 2; ++open) {  // the second open finds the log the first left
            Database db = openChecked(older, kShippedDatabasePassword);
            EXPECT_EQ(db.scalar(QStringLiteral("SELECT X FROM T")).toString(), QStringLiteral("kept"));
            EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
        }
        Database db = openChecked(older, kShippedDatabasePassword);
        db.exec(QStringLiteral("INSERT INTO T VALUES ('added')"));
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 2);
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(desk, "SELECT COUNT(*) FROM T", -1, &st, nullptr), SQLITE_OK);
        EXPECT_EQ(sqlite3_step(st), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(st, 0), 2);
        sqlite3_finalize(st);
    }
    EXPECT_EQ(opensUnder(oldKey), 2);
    // Alone on it, the next open brings it to today's key and pages: every row kept, the stretched
    // key no longer needed.
    {
        Database db = openChecked(older, kShippedDatabasePassword);
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 2);
        db.exec(QStringLiteral("INSERT INTO T VALUES ('after')"));
    }
    EXPECT_EQ(opensUnder(newKey, kFilePageSize), 3);
    EXPECT_EQ(opensUnder(oldKey), -1);
    EXPECT_EQ(openChecked(older, kShippedDatabasePassword).scalar(QStringLiteral("PRAGMA quick_check")).toString(), QStringLiteral("ok"));
}

// The full check at an open is passed over only for a file the program checked and then closed
// cleanly, unchanged since: any change on the disk, a log left beside it or a file never checked
// brings the full check back.
TEST_F(SharedUseTest, OnlyAFileLeftAsTheProgramClosedItAfterACheckSkipsTheCheck) {
    EXPECT_FALSE(closedCleanSinceCheck(path)) << "never checked";
    openChecked(path, QStringLiteral("k")).close();
    ASSERT_TRUE(closedCleanSinceCheck(path));

    // Only read since: the stamp that stands is kept, not made again at the close.
    const QString stamp = QFileInfo(path).dir().filePath(QLatin1Char('.') + QFileInfo(path).fileName() + QStringLiteral(".checked"));
    const auto stampInode = [&stamp] {
        struct stat st {};
        return ::lstat(QFile::encodeName(stamp).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    const ino_t stamped = stampInode();
    ASSERT_NE(stamped, ino_t(0));
    openChecked(path, QStringLiteral("k")).scalar(QStringLiteral("SELECT COUNT(*) FROM Patient"));
    EXPECT_EQ(stampInode(), stamped);
    EXPECT_TRUE(closedCleanSinceCheck(path));

    // Written by the program after the check and closed cleanly: still clean.
    {
        Database db = openChecked(path, QStringLiteral("k"));
        db.exec(QStringLiteral("INSERT INTO Patient (PatientName) VALUES ('After')"));
    }
    EXPECT_TRUE(closedCleanSinceCheck(path));

    const struct {
        const char* name;
        std::function<void(const QString&)> change;
    } cases[] = {
        {"the same bytes written again", [](const QString& p) { writeBytes(p, fileBytes(p)); }},
        {"replaced by a copy", [](const QString& p) {
             const QByteArray b = fileBytes(p);
             QFile::remove(p);
             writeBytes(p, b);
         }},
        {"changed by a plain open", [](const QString& p) {
             Database::open(p, QStringLiteral("k")).exec(QStringLiteral("INSERT INTO Patient (PatientName) VALUES ('Plain')"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openChecked(path, QStringLiteral("k")).close();
        ASSERT_TRUE(closedCleanSinceCheck(path));
        c.change(path);
        EXPECT_FALSE(closedCleanSinceCheck(path));
    }

    // Another desk holds it open: its log stands beside the file.
    openChecked(path, QStringLiteral("k")).close();
    {
        Database desk = openChecked(path, QStringLiteral("k"));
        desk.exec(QStringLiteral("INSERT INTO Patient (PatientName) VALUES ('Held')"));
        EXPECT_FALSE(closedCleanSinceCheck(path));
        // The desk that opens it meanwhile is not the last to close: it leaves no stamp.
        openChecked(path, QStringLiteral("k")).close();
        EXPECT_FALSE(closedCleanSinceCheck(path));
    }
    EXPECT_TRUE(closedCleanSinceCheck(path)) << "the last desk's clean close";
}

// Written in place by another program while the desk had it open (a copy over it, a sync tool), the
// file is not stamped at the close, whether or not the desk saved after it: the next open checks it in
// full. The stamp is written as a file of its own, never through a link at its name or at any name
// beside it.
TEST_F(SharedUseTest, AFileWrittenByAnotherProgramWhileOpenIsCheckedInFullAtItsNextOpen) {
    const auto save = [](Database& db) { db.exec(QStringLiteral("INSERT INTO Patient (PatientName) VALUES ('Saved here')")); };
    const struct {
        const char* name;
        bool outside, savedAfter, stamped;
    } cases[] = {
        {"saved here only", false, true, true},
        {"written by another program", true, false, false},
        {"written by another program, then saved here", true, true, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        {
            Database db = openChecked(path, QStringLiteral("k"));
            save(db);
            if (k.outside) writeBytes(path, fileBytes(path));
            if (k.savedAfter) save(db);
        }
        EXPECT_EQ(closedCleanSinceCheck(path), k.stamped);
    }

    const QString victim = home.file(QStringLiteral("victim.txt"));
    const QString stamp = home.file(QStringLiteral(".t.mdb.checked"));
    for (const QString& link : {stamp + QStringLiteral(".part"), stamp}) {
        SCOPED_TRACE(link.toStdString());
        writeBytes(victim, "kept");
        QFile::remove(stamp);
        ASSERT_TRUE(QFile::link(victim, link));
        openChecked(path, QStringLiteral("k")).close();
        EXPECT_EQ(fileBytes(victim), QByteArray("kept"));
        EXPECT_FALSE(QFileInfo(stamp).isSymLink());
        EXPECT_TRUE(closedCleanSinceCheck(path));
        QFile::remove(link);
    }
}

// The close empties the log into the file: a log another program wrote into while the desk had the
// file open (bytes of its last frame changed, or a save of a desk that keeps no stamp, as an earlier
// build's) leaves no stamp, whether or not the desk saved after it, and the next open checks in full.
TEST_F(SharedUseTest, ALogWrittenByAnotherProgramWhileOpenLeavesNoStamp) {
    const auto save = [](Database& db) { db.exec(QStringLiteral("INSERT INTO Patient (PatientName) VALUES ('Saved here')")); };
    const QString wal = path + QStringLiteral("-wal");
    const struct {
        const char* name;
        std::function<void()> outside;
        bool savedAfter;
        bool damaged;  // the changed frame reached the file
    } cases[] = {
        {"a save of a desk that keeps no stamp", [&] {
             Database::open(path, QStringLiteral("k")).exec(QStringLiteral("INSERT INTO Patient (PatientName) VALUES ('Other desk')"));
         }, false, false},
        {"a save of a desk that keeps no stamp, then one here", [&] {
             Database::open(path, QStringLiteral("k")).exec(QStringLiteral("INSERT INTO Patient (PatientName) VALUES ('Other desk')"));
         }, true, false},
        {"bytes of the log's last frame changed", [&] {
             QByteArray b = fileBytes(wal);
             ASSERT_GT(b.size(), 4096);
             for (qsizetype i = b.size() - 600; i < b.size() - 500; ++i) b[i] = char(b[i] ^ 0x5a);
             writeBytes(wal, b);
         }, false, true},  // last: the file stays damaged
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        openChecked(path, QStringLiteral("k")).close();
        ASSERT_TRUE(closedCleanSinceCheck(path));
        {
            Database db = openChecked(path, QStringLiteral("k"));
            for (int i = 0; i < 5; ++i) save(db);
            ASSERT_TRUE(QFileInfo::exists(wal));
            k.outside();
            if (k.savedAfter) save(db);
        }
        EXPECT_FALSE(closedCleanSinceCheck(path));
        try {
            openChecked(path, QStringLiteral("k")).close();
            EXPECT_FALSE(k.damaged) << "the changed page was taken for sound";
        } catch (const DbError& e) {
            EXPECT_TRUE(k.damaged) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("damaged"))) << e.message().toStdString();
        }
    }
}

// Bytes changed right after a clean close, the size kept: the open checks in full and refuses the
// file, which stays as it was.
TEST_F(SharedUseTest, ADamagedPageRightAfterACleanCloseIsRefusedUntouched) {
    openChecked(path, QStringLiteral("k")).close();
    ASSERT_TRUE(closedCleanSinceCheck(path));
    addPatients(path, 2000);  // the middle of the file holds rows
    openChecked(path, QStringLiteral("k")).close();
    QByteArray b = fileBytes(path);
    for (qsizetype i = 0; i < 32; ++i) b[b.size() / 2 + i] = char(b[b.size() / 2 + i] ^ 0x5a);
    writeBytes(path, b);
    try {
        openChecked(path, QStringLiteral("k"));
        ADD_FAILURE() << "the damaged file was opened";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("damaged"))) << e.message().toStdString();
    }
    EXPECT_EQ(fileBytes(path), b);
    EXPECT_FALSE(closedCleanSinceCheck(path));
}

// A desk of an older home, started by the test below: opens files still under the stretched key into
// the program's database and one of its own, both held until the process ends.
TEST(OlderHomeDesk, OpensItsFilesAndEnds) {
    const QString folder = qEnvironmentVariable(kOlderHomeEnv);
    if (folder.isEmpty()) GTEST_SKIP() << "started only by the exit test";
    RegisterDb = openChecked(folder + QStringLiteral("/register.mdb"), kShippedDatabasePassword);
    heldToTheEnd = openChecked(folder + QStringLiteral("/company.mdb"), kShippedDatabasePassword);
    for (Database* db : {&RegisterDb, &heldToTheEnd}) {
        EXPECT_EQ(filePageSize(*db), kFilePageSize);
        db->exec(QStringLiteral("INSERT INTO T VALUES ('at the end')"));
    }
}

// The first start of a new build on an older home moves and re-keys its files, and the program then
// ends as any other time: no crash while its databases close.
TEST_F(SharedUseTest, AProgramThatOpenedOlderFilesEndsCleanly) {
    for (const char* name : {"register.mdb", "company.mdb"}) makeUnderStretchedKey(home.file(QLatin1String(name)));
    QProcess desk;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(kOlderHomeEnv), home.path());
    desk.setProcessEnvironment(env);
    desk.setProcessChannelMode(QProcess::MergedChannels);
    desk.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=OlderHomeDesk.OpensItsFilesAndEnds")});
    ASSERT_TRUE(desk.waitForFinished(120000));
    const QByteArray out = desk.readAll();
    EXPECT_EQ(desk.exitStatus(), QProcess::NormalExit) << out.toStdString();
    EXPECT_EQ(desk.exitCode(), 0) << out.toStdString();
    ASSERT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
    for (const char* name : {"register.mdb", "company.mdb"}) {
        Database db = Database::open(home.file(QLatin1String(name)), kShippedDatabasePassword);
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT group_concat(X, ',') FROM T")).toString(), QStringLiteral("kept,at the end")) << name;
    }
}

namespace {

QStringList keptAside(const QDir& folder) {
    return folder.entryList({QStringLiteral("t.mdb-wal.not-played-*")}, QDir::Files | QDir::Hidden);
}

} // namespace

// A log a copying or backup tool puts back after the desk closed cleanly is never played in: moved
// aside under a name of its own and said in words, the file opens as the desk closed it, whether the
// later work touched other pages or the very page the log holds. A desk's own log (one that ended
// without its close) is played as ever.
TEST_F(SharedUseTest, ALogPutBackAfterACleanCloseIsKeptAsideNotPlayed) {
    const QString wal = path + QStringLiteral("-wal");
    const QDir folder = QFileInfo(path).dir();
    const struct {
        const char* name;
        std::function<void(Database&)> later;
        QString expectedName;
        int expectedRows;
    } cases[] = {
        {"later work on other pages",
         [](Database& db) {
             Transaction tx(db);
             for (int i = 0; i < 3000; ++i) db.exec(QStringLiteral("INSERT INTO Patient (PatientName) VALUES (?)"), {QStringLiteral("Later %1 of the year").arg(i)});
             tx.commit();
         },
         QStringLiteral("Second"), 3001},
        {"the same row changed again",
         [](Database& db) { db.exec(QStringLiteral("UPDATE Patient SET PatientName = 'Third' WHERE PatientID = 1")); },
         QStringLiteral("Third"), 1},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        QFile::remove(path);
        for (const QString& f : keptAside(folder)) QFile::remove(folder.filePath(f));
        SetUp();
        QByteArray copied;
        QByteArray copiedIndex;
        {
            Database db = openChecked(path, QStringLiteral("k"));
            db.exec(QStringLiteral("INSERT INTO Patient (PatientName) VALUES ('First')"));
            db.exec(QStringLiteral("UPDATE Patient SET PatientName = 'Second' WHERE PatientID = 1"));
            copied = fileBytes(wal);  // what the tool copies while the desk works, its index with it
            copiedIndex = fileBytes(path + QStringLiteral("-shm"));
            ASSERT_FALSE(copiedIndex.isEmpty());
            ASSERT_FALSE(copied.isEmpty());
            k.later(db);
        }
        ASSERT_TRUE(closedCleanSinceCheck(path));
        ASSERT_FALSE(QFileInfo::exists(wal));
        writeBytes(wal, copied);  // put back
        writeBytes(path + QStringLiteral("-shm"), copiedIndex);

        Database db = openChecked(path, QStringLiteral("k"));
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT PatientName FROM Patient WHERE PatientID = 1")).toString(), k.expectedName);
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Patient")).toInt(), k.expectedRows);
        EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA quick_check")).toString(), QStringLiteral("ok"));
        const QStringList kept = keptAside(folder);
        ASSERT_EQ(kept.size(), 1);
        EXPECT_EQ(fileBytes(folder.filePath(kept.first())), copied) << "kept as it was put back";
        const QStringList words = takeLogsSetAside(path);
        ASSERT_EQ(words.size(), 1);
        EXPECT_TRUE(words.first().contains(kept.first()) && words.first().contains(QStringLiteral("not played"))) << words.first().toStdString();
        EXPECT_TRUE(takeLogsSetAside(path).isEmpty()) << "said once";
        QFile::remove(folder.filePath(kept.first()));
    }

    // An empty log (a reader's that ended) plays nothing: nothing is moved, nothing said.
    openChecked(path, QStringLiteral("k")).close();
    ASSERT_TRUE(closedCleanSinceCheck(path));
    writeBytes(wal, QByteArray());
    EXPECT_EQ(openChecked(path, QStringLiteral("k")).scalar(QStringLiteral("SELECT PatientName FROM Patient WHERE PatientID = 1")).toString(),
              QStringLiteral("Third"));
    EXPECT_TRUE(keptAside(folder).isEmpty());
    EXPECT_TRUE(takeLogsSetAside(path).isEmpty());

    // A desk that saved and ended without its close (its log left, no checkpoint) took the stamp
    // away at its first save: its log is its own, and played.
    openChecked(path, QStringLiteral("k")).close();
    ASSERT_TRUE(closedCleanSinceCheck(path));
    {
        Database db = openChecked(path, QStringLiteral("k"));
        db.exec(QStringLiteral("UPDATE Patient SET PatientName = 'Saved before the end' WHERE PatientID = 1"));
        ASSERT_EQ(sqlite3_db_config(db.handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr), SQLITE_OK);
    }
    ASSERT_TRUE(QFileInfo(wal).size() > 0);
    EXPECT_EQ(openChecked(path, QStringLiteral("k")).scalar(QStringLiteral("SELECT PatientName FROM Patient WHERE PatientID = 1")).toString(),
              QStringLiteral("Saved before the end"));
    EXPECT_TRUE(keptAside(folder).isEmpty());
    EXPECT_TRUE(takeLogsSetAside(path).isEmpty());

    // Another desk at work has a log of its own beside the unchanged file: it is never moved.
    openChecked(path, QStringLiteral("k")).close();
    {
        Database desk = openChecked(path, QStringLiteral("k"));
        desk.exec(QStringLiteral("UPDATE Patient SET PatientName = 'At work' WHERE PatientID = 1"));
        Database second = Database::open(path, QStringLiteral("k"));
        EXPECT_EQ(second.scalar(QStringLiteral("SELECT PatientName FROM Patient WHERE PatientID = 1")).toString(), QStringLiteral("At work"));
    }
    EXPECT_TRUE(keptAside(folder).isEmpty());
}

// A file refused at its opening is left as it stood, its log beside it: the refusing connection's
// close empties nothing into the file, so taking the log away (or a backup) can still mend it.
TEST_F(SharedUseTest, ARefusedFileAndItsLogAreLeftUntouched) {
    addPatients(path, 2000);
    const QString copy = home.file(QStringLiteral("ended.mdb"));
    {
        // A desk that ended with its saves in its log.
        Database db = openChecked(path, QStringLiteral("k"));
        db.exec(QStringLiteral("INSERT INTO Patient (PatientName) VALUES ('In the log')"));
        writeBytes(copy, fileBytes(path));
        writeBytes(copy + QStringLiteral("-wal"), fileBytes(path + QStringLiteral("-wal")));
    }
    QByteArray b = fileBytes(copy);
    for (qsizetype i = 0; i < 32; ++i) b[b.size() / 2 + i] = char(b[b.size() / 2 + i] ^ 0x5a);
    writeBytes(copy, b);
    const QByteArray log = fileBytes(copy + QStringLiteral("-wal"));
    ASSERT_FALSE(log.isEmpty());
    try {
        openChecked(copy, QStringLiteral("k"));
        ADD_FAILURE() << "the damaged file was opened";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("damaged"))) << e.message().toStdString();
    }
    EXPECT_EQ(fileBytes(copy), b) << "the refusal wrote into the file";
    EXPECT_EQ(fileBytes(copy + QStringLiteral("-wal")), log) << "the refusal took the log";
}

// A write through an attached file is a write of that file: a desk that ended after it (its log
// left, no checkpoint) left a log of its own beside it, played at the next opening, never kept aside.
TEST_F(SharedUseTest, AWriteThroughAnAttachedFileTakesItsStampAway) {
    const QString other = home.file(QStringLiteral("other.mdb"));
    Database::open(other, QStringLiteral("k"), true).execScript(QStringLiteral("CREATE TABLE Visit (VisitID INTEGER PRIMARY KEY);"));
    openChecked(path, QStringLiteral("k")).close();
    ASSERT_TRUE(closedCleanSinceCheck(path));
    {
        Database db = Database::open(other, QStringLiteral("k"));
        db.attach(path, QStringLiteral("old"), QStringLiteral("k"));
        db.exec(QStringLiteral("INSERT INTO old.Patient (PatientName) VALUES ('Written through the attach')"));
        ASSERT_EQ(sqlite3_db_config(db.handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr), SQLITE_OK);
    }
    ASSERT_TRUE(QFileInfo(path + QStringLiteral("-wal")).size() > 0);
    EXPECT_EQ(openChecked(path, QStringLiteral("k")).scalar(QStringLiteral("SELECT group_concat(PatientName) FROM Patient")).toString(),
              QStringLiteral("Written through the attach"));
    EXPECT_TRUE(keptAside(QFileInfo(path).dir()).isEmpty());
    EXPECT_TRUE(takeLogsSetAside(path).isEmpty());
}

// The desk's own temporary tables are made, filled and dropped without writing the file: the stamp
// of its clean close stands. A statement given as one that would write anything else is refused
// before it runs, and the file is as it was.
TEST_F(SharedUseTest, WorkOnTheDesksTemporaryTablesLeavesTheFileAsClosed) {
    openChecked(path, QStringLiteral("k")).close();
    ASSERT_TRUE(closedCleanSinceCheck(path));
    const QString stamp = home.file(QStringLiteral(".t.mdb.checked"));
    ASSERT_TRUE(QFileInfo::exists(stamp));
    {
        Database db = openChecked(path, QStringLiteral("k"));
        db.execTemporary(QStringLiteral("DROP TABLE IF EXISTS temp.Staged"));
        db.execTemporary(QStringLiteral("CREATE TEMP TABLE Staged (PatientName TEXT)"));
        db.execTemporary(QStringLiteral("INSERT INTO temp.Staged SELECT PatientName FROM main.Patient"));
        db.execTemporary(QStringLiteral("UPDATE temp.Staged SET PatientName = 'x'"));
        db.execTemporary(QStringLiteral("DELETE FROM temp.Staged"));
        db.execTemporary(QStringLiteral("CREATE TEMP TRIGGER Copied AFTER INSERT ON temp.Staged BEGIN DELETE FROM Staged; END"));
        EXPECT_TRUE(QFileInfo::exists(stamp)) << "the file's stamp was taken away for the desk's own tables";
        for (const char* sql : {"INSERT INTO Patient (PatientName) VALUES ('Written')",
                                "INSERT INTO main.Patient (PatientName) VALUES ('Written')",
                                "UPDATE Patient SET PatientName = 'Written'",
                                "DELETE FROM Patient",
                                "CREATE TABLE Staged2 (X TEXT)",
                                "CREATE INDEX PatientByName ON Patient (PatientName)",
                                "DROP TABLE Patient",
                                "ALTER TABLE Patient ADD COLUMN Written TEXT",
                                "PRAGMA user_version = 7",
                                "CREATE TEMP TRIGGER Written AFTER INSERT ON main.Patient BEGIN SELECT 1; END",
                                "BEGIN IMMEDIATE"}) {
            SCOPED_TRACE(sql);
            EXPECT_THROW(db.execTemporary(QString::fromLatin1(sql)), DbError);
        }
        // A temporary trigger that would write the file from the desk's own table is refused with it.
        db.execTemporary(QStringLiteral("DROP TRIGGER temp.Copied"));
        db.exec(QStringLiteral("CREATE TEMP TRIGGER Copied AFTER INSERT ON temp.Staged BEGIN INSERT INTO Patient (PatientName) "
                               "VALUES (new.PatientName); END"));
        EXPECT_THROW(db.execTemporary(QStringLiteral("INSERT INTO temp.Staged VALUES ('Through the trigger')")), DbError);
        EXPECT_FALSE(db.inTransaction());
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM main.Patient")).toInt(), 0);
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")).toInt(), 1);
        EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA user_version")).toInt(), 0);
    }
}

namespace {

// This process's descriptors on anything in `folder` (the folder itself included).
int descriptorsIn(const QString& folder) {
    const QDir fds(QStringLiteral("/proc/self/fd"));
    int n = 0;
    for (const QString& fd : fds.entryList(QDir::System | QDir::NoDotAndDotDot))
        if (QFile::symLinkTarget(fds.filePath(fd)).startsWith(folder)) ++n;
    return n;
}

} // namespace

// A week of openings, each as the desk makes one (a hold across a check and the desk's connection,
// a put-back log kept aside, a restore's hold alone), leaves no descriptor of the folder behind.
TEST_F(SharedUseTest, AWeekOfOpeningsLeavesNoDescriptorBehind) {
    const QString folder = QFileInfo(path).absolutePath();
    const QDir dir(folder);
    ASSERT_EQ(descriptorsIn(folder), 0);
    for (int day = 0; day < 7; ++day) {
        SCOPED_TRACE(day);
        {
            const DeskWait wait{QDeadlineTimer(2000), {}, {}};
            const std::shared_ptr<FolderHold> held = holdFolderShared(folder, wait);
            openChecked(path, QStringLiteral("k"), wait).close();
            Database desk = openChecked(path, QStringLiteral("k"));
            desk.exec(QStringLiteral("INSERT INTO Patient (PatientName) VALUES ('Day')"));
            EXPECT_EQ(holdFolderAlone(folder), nullptr) << "held while the desk has it";
        }
        {
            // A log put back after the clean close.
            Database db = openChecked(path, QStringLiteral("k"));
            db.exec(QStringLiteral("INSERT INTO Patient (PatientName) VALUES ('Copied')"));
            const QByteArray copied = fileBytes(path + QStringLiteral("-wal"));
            db.close();
            writeBytes(path + QStringLiteral("-wal"), copied);
        }
        openChecked(path, QStringLiteral("k")).close();
        EXPECT_FALSE(takeLogsSetAside(path).isEmpty());
        EXPECT_NE(holdFolderAlone(folder), nullptr);
        EXPECT_EQ(descriptorsIn(folder), 0);
        for (const QString& f : keptAside(dir)) QFile::remove(dir.filePath(f));
    }
}
