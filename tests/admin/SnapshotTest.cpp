#include "AdminFixture.h"

#include "admin/Snapshot.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QTemporaryDir>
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

class SnapshotTest : public AdminFixture {};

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
    const QString target = home.file(QStringLiteral("keep.zip"));
    takeSnapshot(request(target));
    const QByteArray before = fileBytes(target);
    ASSERT_FALSE(before.isEmpty());
    for (int i = 1; i <= 300; ++i) saveVisit(CompanyDb, i, i);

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
        EXPECT_FALSE(QFile::exists(target + QStringLiteral(".part"))) << c.name;
    }
    EXPECT_TRUE(QDir(QDir::tempPath()).entryList({QStringLiteral("vantrel-snapshot-*")}).isEmpty());
    EXPECT_THROW(takeSnapshot(request(home.file(QStringLiteral("no/such/folder/x.zip")))), SnapshotError);
}

TEST(SnapshotNames, OnlyFileNameCharacters) {
    EXPECT_EQ(safeFileName(QStringLiteral("A/B: C\\D")), QStringLiteral("A_B__C_D"));
}
