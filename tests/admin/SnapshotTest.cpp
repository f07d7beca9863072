#include "AdminFixture.h"
#include "KillLoop.h"

#include "admin/Snapshot.h"
#include "platform/OwnFiles.h"
#include "platform/SharedFiles.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <csignal>
#include <sys/resource.h>

using namespace vantrel;

namespace {

const char* const kWriterDb = "VANTREL_SNAPSHOT_WRITER_DB";

SnapshotRequest request(const QString& target) {
    return {companyDatabaseFile(CompanyFolder), commonDbPassword(), target, QStringLiteral("Ravodurevu12.mdb"), {}};
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The other process of the busy-writer test: saves 200 visits into the file it is given, one
// transaction each. Skipped unless that test starts it.
TEST(SnapshotWriter, SavesVisits) {
    const QString path = qEnvironmentVariable(kWriterDb);
    if (path.isEmpty()) GTEST_SKIP() << "started only by the busy-writer test";
    Database db = Database::open(path, commonDbPassword());
    db.setBusyTimeout(30000);
    for (int i = 1; i <= 200; ++i) AdminFixture::saveVisitInto(db, i, 100.0 + i);
}

const char* const kKilledDb = "VANTREL_SNAPSHOT_KILLED_DB";
const char* const kKilledAt = "VANTREL_SNAPSHOT_KILLED_AT";
const char* const kKilledAsFile = "VANTREL_SNAPSHOT_KILLED_AS_FILE";

// A snapshot killed midway: the process ends at the first progress of at least the percentage it
// is given (0 while the pages are copied, above 50 while the archive is written). With the
// database-file form, into "<file>.bkp" (the pages are copied up to 99). Skipped unless the
// abandoned-copy tests start it.
TEST(SnapshotKilled, EndsMidway) {
    const QString path = qEnvironmentVariable(kKilledDb);
    if (path.isEmpty()) GTEST_SKIP() << "started only by the abandoned-copy tests";
    const int at = qEnvironmentVariableIntValue(kKilledAt);
    const bool asFile = !qEnvironmentVariable(kKilledAsFile).isEmpty();
    SnapshotRequest r{path, commonDbPassword(), path + QStringLiteral(".zip"), {}, {}};
    if (asFile) {
        r.targetPath = path + QStringLiteral(".bkp");
        r.form = SnapshotForm::DatabaseFile;
    }
    takeSnapshot(r, [at](int percent) {
        if (percent >= at) std::_Exit(3);
    });
}

const char* const kWholeDb = "VANTREL_SNAPSHOT_WHOLE_DB";
const char* const kNextStart = "VANTREL_SNAPSHOT_NEXT_START";

// A whole snapshot of the file it is given into "<file>.zip", saying when it begins; the kill loop
// kills it at a random moment. Skipped unless that test starts it.
TEST(SnapshotKilled, RunsUntilKilled) {
    const QString path = qEnvironmentVariable(kWholeDb);
    if (path.isEmpty()) GTEST_SKIP() << "started only by the kill loop";
    std::fputs("begins\n", stdout);
    std::fflush(stdout);
    takeSnapshot({path, commonDbPassword(), path + QStringLiteral(".zip"), {}, {}});
}

// The next start's tidying after a killed snapshot, run as the program runs it.
TEST(SnapshotKilled, NextStartTidies) {
    if (qEnvironmentVariable(kNextStart).isEmpty()) GTEST_SKIP() << "started only by the kill loop";
    removeAbandonedSnapshots();
}

class SnapshotTest : public AdminFixture {
protected:
    // A temporary folder of its own: other tests running beside this one leave theirs in /tmp.
    QString ownTempFolder() {
        const QByteArray before = qgetenv("TMPDIR");
        restoreTmp_ = [before] { qputenv("TMPDIR", before); };
        QDir().mkpath(home.file(QStringLiteral("tmp")));
        qputenv("TMPDIR", home.file(QStringLiteral("tmp")).toLocal8Bit());
        return temporaryFolder();  // the user's own folder within it
    }
    void TearDown() override {
        if (restoreTmp_) restoreTmp_();
        AdminFixture::TearDown();
    }
    std::function<void()> restoreTmp_;

    // A snapshot of the company into "<file>.zip" (or "<file>.bkp", the database file itself), in a
    // process killed at `percent`.
    void killSnapshotAt(int percent, bool asFile = false) {
        QProcess killed;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kKilledDb), companyDatabaseFile(CompanyFolder));
        env.insert(QString::fromLatin1(kKilledAt), QString::number(percent));
        if (asFile) env.insert(QString::fromLatin1(kKilledAsFile), QStringLiteral("1"));
        killed.setProcessEnvironment(env);
        killed.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=SnapshotKilled.EndsMidway")});
        ASSERT_TRUE(killed.waitForFinished(60000));
        ASSERT_EQ(killed.exitCode(), 3) << killed.readAll().toStdString();
    }
};

// The company file as the program opens it: a desk saves while a snapshot copies it.
TEST_F(SnapshotTest, ASaveFromAnotherDeskDuringASnapshotCompletes) {
    CompanyDb = openCompanyFolder(CompanyFolder);
    for (int i = 1; i <= 50; ++i) saveVisit(CompanyDb, i, i);
    Database desk = openCompanyFolder(CompanyFolder);
    desk.setBusyTimeout(250);  // a save waits 1.5 s
    bool tried = false;
    QString failure;
    takeSnapshot(request(home.file(QStringLiteral("during.zip"))), [&](int percent) {
        if (tried || percent > 50) return;  // still copying pages, the read transaction open
        tried = true;
        try {
            saveVisit(desk, 51, 51);
        } catch (const DbError& e) {
            failure = e.message();
        }
    });
    ASSERT_TRUE(tried);
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_EQ(CompanyDb.scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher")).toInt(), 51);
    // The copy holds the file as it stood when the copy began.
    const QString copy = home.file(QStringLiteral("during.mdb"));
    ASSERT_TRUE(extractFirst(home.file(QStringLiteral("during.zip")), copy));
    Database db = Database::open(copy, commonDbPassword());
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher")).toInt(), 50);
    expectBooksBalanced(db);
}

// A snapshot is written in a folder of its own beside its target; killed while it copies the pages,
// that folder and the copy in it are removed at the next start, and a snapshot running meanwhile
// keeps its own.
TEST_F(SnapshotTest, ACopyLeftByAKilledSnapshotIsRemovedAtTheNextStart) {
    const QString tmp = ownTempFolder();
    for (int i = 1; i <= 300; ++i) saveVisit(CompanyDb, i, i);
    CompanyDb.close();
    killSnapshotAt(0);
    const QDir folder(CompanyFolder);
    const QStringList staged = {QStringLiteral(".vantrel-*")};
    const QStringList left = folder.entryList(staged, QDir::Dirs | QDir::Hidden);
    ASSERT_EQ(left.size(), 1);
    EXPECT_GT(QFileInfo(folder.filePath(left.front() + QStringLiteral("/pages.db"))).size(), 0);
    EXPECT_EQ(QDir(tmp).entryList({QStringLiteral("vantrel-snapshot-*")}, QDir::Files).size(), 1);  // its lock

    bool tidied = false;
    takeSnapshot(request(home.file(QStringLiteral("meanwhile.zip"))), [&](int) {
        if (tidied) return;
        tidied = true;
        removeAbandonedSnapshots();
    });
    ASSERT_TRUE(tidied);
    EXPECT_EQ(archiveEntries(home.file(QStringLiteral("meanwhile.zip"))), QStringList{QStringLiteral("Ravodurevu12.mdb")});
    EXPECT_TRUE(folder.entryList(staged, QDir::Dirs | QDir::Hidden).isEmpty());
    EXPECT_TRUE(QDir(tmp).entryList({QStringLiteral("vantrel-snapshot-*")}).isEmpty());
    EXPECT_TRUE(QDir(home.path()).entryList(staged, QDir::AllEntries | QDir::Hidden).isEmpty());
}

// An archive, or a database file, half written: killed while it is written, it is removed at the
// next start with whatever the engine or the archiver kept beside it, in the folder of its own it
// was written in.
TEST_F(SnapshotTest, AnArchiveHalfWrittenByAKilledSnapshotIsRemovedAtTheNextStart) {
    const QString tmp = ownTempFolder();
    for (int i = 1; i <= 300; ++i) saveVisit(CompanyDb, i, i);
    CompanyDb.close();
    const QString file = companyDatabaseFile(CompanyFolder);
    const QDir folder = QFileInfo(file).dir();
    const QStringList before = folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const bool asFile : {false, true}) {
        const QString archive = QFileInfo(file).fileName() + (asFile ? QStringLiteral(".bkp") : QStringLiteral(".zip"));
        SCOPED_TRACE(archive.toStdString());
        killSnapshotAt(asFile ? 50 : 75, asFile);
        // Beside the company: no archive, only the folder of its own it is being written in.
        EXPECT_FALSE(folder.exists(archive));
        const QStringList written = folder.entryList({QStringLiteral(".vantrel-*")}, QDir::Dirs | QDir::Hidden);
        ASSERT_EQ(written.size(), 1);
        EXPECT_FALSE(QDir(folder.filePath(written.front())).entryList({archive + QLatin1Char('*')}, QDir::Files).isEmpty());

        removeAbandonedSnapshots();
        EXPECT_EQ(folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
        EXPECT_TRUE(QDir(tmp).entryList({QStringLiteral("vantrel-snapshot-*")}).isEmpty());
    }
}

// Snapshots killed at random moments: the archive is always whole, the one before or the new one,
// never between; the next start leaves nothing of the killed one behind and ends cleanly.
TEST_F(SnapshotTest, AKilledSnapshotLeavesTheArchiveWholeAndNothingBehind) {
    const QString tmp = ownTempFolder();
    {
        Transaction all(CompanyDb);
        for (int i = 1; i <= 3000; ++i) saveVisit(CompanyDb, i, i);
        all.commit();
    }
    CompanyDb.close();
    const QString file = companyDatabaseFile(CompanyFolder);
    const QString archive = file + QStringLiteral(".zip");
    const QDir folder = QFileInfo(file).dir();
    QElapsedTimer took;
    took.start();
    takeSnapshot(request(archive));
    const int snapshotMs = static_cast<int>(took.elapsed());
    const QStringList whole = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    QByteArray previous = fileBytes(archive);

    int kills = 0, late = 0, replaced = 0, broken = 0, leftovers = 0, crashes = 0;
    const int rounds = killloop::rounds();
    // Rounds until the kills that found the snapshot still running are as many as asked.
    killloop::Moment moment(snapshotMs * 3 / 2);
    for (int round = 0; kills < rounds && round < 3 * rounds; ++round) {
        ++(killloop::killDuringWork(QStringLiteral("SnapshotKilled.RunsUntilKilled"), {{QLatin1String(kWholeDb), file}}, "begins", moment)
               ? kills
               : late);
        if (!killloop::runToTheEnd(QStringLiteral("SnapshotKilled.NextStartTidies"), {{QLatin1String(kNextStart), QStringLiteral("1")}}))
            ++crashes;

        // The archive is the one before or a new one, whole either way.
        const QByteArray now = fileBytes(archive);
        if (now != previous) ++replaced;
        previous = now;
        const QString copy = home.file(QStringLiteral("round.mdb"));
        QFile::remove(copy);
        if (!extractFirst(archive, copy)) {
            ++broken;
            ADD_FAILURE() << "round " << round << ": the archive cannot be read";
        } else {
            Database db = Database::open(copy, commonDbPassword());
            EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA quick_check")).toString(), QStringLiteral("ok")) << "round " << round;
            EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher")).toInt(), 3000) << "round " << round;
        }
        const QStringList beside = folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        const QStringList inTmp = QDir(tmp).entryList(QDir::Files | QDir::Hidden);
        if (beside != whole || !inTmp.isEmpty()) {
            ++leftovers;
            ADD_FAILURE() << "round " << round << " left " << beside.join(QLatin1Char(' ')).toStdString() << " | "
                          << inTmp.join(QLatin1Char(' ')).toStdString();
        }
    }
    QFile::remove(home.file(QStringLiteral("round.mdb")));
    Database db = openCompanyFolder(CompanyFolder);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher")).toInt(), 3000);
    expectBooksBalanced(db);
    std::printf("Snapshots: %d kills (%d after a new archive took the old one's place; %d more found it ended), %d archives not "
                "whole, %d rounds with leftovers, %d unclean next starts\n",
                kills, replaced, late, broken, leftovers, crashes);
    EXPECT_EQ(kills, rounds);
}

TEST_F(SnapshotTest, CopyTakenWhileAnotherProcessSavesHoldsWholeDocuments) {
    CompanyDb.close();
    QProcess writer;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kWriterDb), companyDatabaseFile(CompanyFolder));
    writer.setProcessEnvironment(env);
    writer.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=SnapshotWriter.SavesVisits")});
    ASSERT_TRUE(writer.waitForStarted());
    QStringList archives;
    int n = 0;
    while (writer.state() != QProcess::NotRunning || n == 0) {
        const QString target = home.file(QStringLiteral("busy%1.zip").arg(++n));
        takeSnapshot(request(target));
        archives << target;
        writer.waitForFinished(30);
    }
    ASSERT_EQ(writer.exitCode(), 0) << writer.readAllStandardOutput().toStdString();
    archives << home.file(QStringLiteral("after.zip"));
    takeSnapshot(request(archives.last()));

    QSet<qint64> counts;
    for (const QString& a : archives) {
        EXPECT_EQ(archiveEntries(a), QStringList{QStringLiteral("Ravodurevu12.mdb")});
        const QString copy = a + QStringLiteral(".mdb");
        ASSERT_TRUE(extractFirst(a, copy));
        Database db = Database::open(copy, commonDbPassword());
        expectBooksBalanced(db);
        counts.insert(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher")).toLongLong());
        db.close();
        EXPECT_THROW(Database::open(copy, QStringLiteral("not the key")).scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher")), DbError);
    }
    EXPECT_TRUE(counts.contains(200));
    std::printf("%lld archives taken during the writes, %lld distinct states\n", static_cast<long long>(archives.size()),
                static_cast<long long>(counts.size()));
}

TEST_F(SnapshotTest, PasswordGivesAesEntryAndProgressReachesHundred) {
    saveVisit(CompanyDb, 1, 50);
    SnapshotRequest r = request(home.file(QStringLiteral("p.zip")));
    r.zipPassword = QStringLiteral("s3cret");
    std::vector<int> seen;
    takeSnapshot(r, [&](int p) { seen.push_back(p); });
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 100);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_FALSE(extractFirst(r.targetPath, home.file(QStringLiteral("nopw.mdb"))));
    ASSERT_TRUE(extractFirst(r.targetPath, home.file(QStringLiteral("pw.mdb")), "s3cret"));
    Database db = Database::open(home.file(QStringLiteral("pw.mdb")), commonDbPassword());
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher")).toLongLong(), 1);
}

TEST_F(SnapshotTest, FailedSnapshotLeavesThePreviousArchiveAndNoLeftovers) {
    // A temporary folder of its own: other tests running beside this one leave theirs in /tmp.
    const QByteArray tmpBefore = qgetenv("TMPDIR");
    QDir().mkpath(home.file(QStringLiteral("tmp")));
    qputenv("TMPDIR", home.file(QStringLiteral("tmp")).toLocal8Bit());
    const auto restoreTmp = qScopeGuard([&] { qputenv("TMPDIR", tmpBefore); });
    // Either form: a zip, or the database file itself.
    for (const SnapshotForm form : {SnapshotForm::Archive, SnapshotForm::DatabaseFile}) {
        const QString name = form == SnapshotForm::Archive ? QStringLiteral("keep.zip") : QStringLiteral("keep.bkp");
        SCOPED_TRACE(name.toStdString());
        const QString target = home.file(name);
        auto request = [&](const QString& t) {
            SnapshotRequest r = ::request(t);
            r.form = form;
            return r;
        };
        takeSnapshot(request(target));
        const QByteArray before = fileBytes(target);
        ASSERT_FALSE(before.isEmpty());
        const int first = form == SnapshotForm::Archive ? 1 : 301;
        for (int i = first; i < first + 300; ++i) saveVisit(CompanyDb, i, i);

        struct Case { const char* name; std::function<void()> run; };
        const Case cases[] = {
            {"wrong key", [&] { SnapshotRequest r = request(target); r.key = QStringLiteral("x"); takeSnapshot(r); }},
            {"missing source", [&] { SnapshotRequest r = request(target); r.sourcePath += QStringLiteral(".gone"); takeSnapshot(r); }},
            {"full disk", [&] {
                 // A file-size limit stands in for a full disk: every write past it fails.
                 rlimit old{};
                 getrlimit(RLIMIT_FSIZE, &old);
                 const auto previous = std::signal(SIGXFSZ, SIG_IGN);
                 rlimit small = old;
                 small.rlim_cur = before.size() + 4096;
                 setrlimit(RLIMIT_FSIZE, &small);
                 try {
                     takeSnapshot(request(target));
                 } catch (...) {
                     setrlimit(RLIMIT_FSIZE, &old);
                     std::signal(SIGXFSZ, previous);
                     throw;
                 }
                 setrlimit(RLIMIT_FSIZE, &old);
                 std::signal(SIGXFSZ, previous);
             }},
        };
        for (const Case& c : cases) {
            EXPECT_THROW(c.run(), SnapshotError) << c.name;
            EXPECT_EQ(fileBytes(target), before) << c.name;
            EXPECT_TRUE(QDir(home.path())
                            .entryList({name + QStringLiteral(".*"), QStringLiteral(".vantrel-*")},
                                       QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                            .isEmpty())
                << c.name;
        }
        EXPECT_TRUE(QDir(temporaryFolder()).entryList({QStringLiteral("vantrel-snapshot-*")}).isEmpty());
        EXPECT_THROW(takeSnapshot(request(home.file(QStringLiteral("no/such/folder/x.zip")))), SnapshotError);
    }
}

TEST(SnapshotNames, OnlyFileNameCharacters) {
    EXPECT_EQ(safeFileName(QStringLiteral("A/B: C\\D")), QStringLiteral("A_B__C_D"));
}

// A page of the company's file that fails its read (a bad sector, bytes changed on the disk): the
// backup says the file is damaged in the program's words, as every screen does, and the earlier
// backup stays as it was.
TEST_F(SnapshotTest, ABackupOfAFileWithADamagedPageSaysItIsDamaged) {
    CompanyDb = openCompanyFolder(CompanyFolder);
    const QString target = home.file(QStringLiteral("keep.zip"));
    takeSnapshot(request(target));
    const QByteArray before = fileBytes(target);
    ASSERT_FALSE(before.isEmpty());
    for (int i = 1; i <= 300; ++i) saveVisit(CompanyDb, i, i);
    CompanyDb.execScript(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    const QString file = companyDatabaseFile(CompanyFolder);
    const qint64 pageSize = CompanyDb.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
    const qint64 at = (CompanyDb.scalar(QStringLiteral("PRAGMA page_count")).toLongLong() - 1) * pageSize + pageSize / 2;
    CompanyDb.close();
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(at));
        QByteArray b = f.read(16);
        for (char& c : b) c = char(c ^ 0x5a);
        ASSERT_TRUE(f.seek(at));
        ASSERT_EQ(f.write(b), 16);
    }
    try {
        takeSnapshot(request(target));
        ADD_FAILURE() << "a damaged file was backed up";
    } catch (const SnapshotError& e) {
        EXPECT_EQ(e.description(), QStringLiteral("The file '%1' is damaged: a part of it could not be read. Nothing was saved: "
                                                  "restore it from a backup.")
                                       .arg(QDir::toNativeSeparators(file)));
    }
    EXPECT_EQ(fileBytes(target), before);
}
