// Two desks on one company: a desk opens the company while another one is in the middle of a save.
#include "CompanyFixture.h"
#include "Leases.h"

#include "company/CompanyRegister.h"
#include "company/SchemaUpgrade.h"
#include "common/Worker.h"
#include "platform/SharedFiles.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProgressDialog>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QScopeGuard>

#include <functional>
#include <utility>
#include <vector>

#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <unistd.h>

using namespace vantrel;

namespace {

const char* const kDeskEnv = "VANTREL_WRITING_DESK_DB";
const char* const kConvertingEnv = "VANTREL_CONVERTING_DESK_DB";

// The other desk: holds a write transaction on the company for three seconds. Runs only when the
// test below starts it.
TEST(WritingDesk, HoldsAWriteTransaction) {
    const QString path = qEnvironmentVariable(kDeskEnv);
    if (path.isEmpty()) GTEST_SKIP() << "started by CompanyOpenTwoDesksTest only";
    Database db = openChecked(path, commonDbPassword());
    Transaction tx(db);
    db.exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, AccountsGroupID) VALUES (9001, 'Saved by the other desk', 25)"));
    std::fputs("holding\n", stdout);
    std::fflush(stdout);
    QThread::msleep(3000);
    tx.commit();
}

// The other desk: the first to open an older company, it moves the file to today's pages (holding it
// alone meanwhile), then saves into it and keeps it open until told. Runs only when a test below
// starts it.
TEST(ConvertingDesk, OpensAnOlderCompany) {
    const QString path = qEnvironmentVariable(kConvertingEnv);
    if (path.isEmpty()) GTEST_SKIP() << "started by CompanyOpenTwoDesksTest only";
    std::fputs("opening\n", stdout);
    std::fflush(stdout);
    Database db = openChecked(path, commonDbPassword());
    ASSERT_EQ(filePageSize(db), kFilePageSize) << "the desk was not alone on the file";
    db.exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, AccountsGroupID) VALUES (9002, 'Saved after the move', 25)"));
    std::fputs("saved\n", stdout);
    std::fflush(stdout);
    char line[16] = {};
    ASSERT_NE(std::fgets(line, sizeof line, stdin), nullptr);
}

// Whether another process holds `path` alone (the engine's exclusive lock), asked without taking a lock.
bool heldAlone(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct flock probe{};
    probe.l_type = F_RDLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = 0x40000002;  // the engine's shared-lock bytes
    probe.l_len = 510;
    const bool held = ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

// A company file as an older build left it: 1 KiB pages, and a year's worth of ledger lines.
void makeOlderCompany(const QString& file, int lines) {
    {
        Database db = Database::open(file, commonDbPassword());
        Transaction tx(db);
        db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                               "INSERT INTO Ledger (VoucherID, EntryDate, AccountID, Amount, DC, Amount1, ShortNarration) "
                               "SELECT i, '2024-06-01', 1, i, 'D', i, printf('line %07d of a busy year', i) FROM n"),
                {lines});
        tx.commit();
    }
    const QString older = file + QStringLiteral(".older");
    exportCopy(Database::open(file, commonDbPassword()), older, commonDbPassword(), kOlderFilePageSize);
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QFile::rename(older, file));
}

// What the shared wait's dialog says while it shows.
class WaitWatch {
public:
    WaitWatch() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QProgressDialog*>(w); d && d->isVisible() && !said.contains(d->labelText())) said << d->labelText();
        });
        timer_.start(50);
    }
    QStringList said;

private:
    QTimer timer_;
};

// Counts the opens of one file by any connection, of this process or another, from its making on. Its
// closes are watched too: the kernel merges an open into the one before it when nothing came between.
class OpenCount {
public:
    explicit OpenCount(const QString& file) {
        fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ >= 0 && ::inotify_add_watch(fd_, QFile::encodeName(file).constData(), IN_OPEN | IN_CLOSE) < 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~OpenCount() {
        if (fd_ >= 0) ::close(fd_);
    }
    OpenCount(const OpenCount&) = delete;
    OpenCount& operator=(const OpenCount&) = delete;
    bool watching() const { return fd_ >= 0; }
    int opens() {
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;)
            for (ssize_t at = 0; at < n; at += ssize_t(sizeof(inotify_event)) + reinterpret_cast<const inotify_event*>(buffer + at)->len)
                if (reinterpret_cast<const inotify_event*>(buffer + at)->mask & IN_OPEN) ++opens_;
        return opens_;
    }

private:
    int fd_ = -1;
    int opens_ = 0;
};

// The company of `folder` opened once by the desk and closed cleanly: up to date, its files stamped.
void closeCleanlyOnceOpened(const QString& folder) {
    openCompany(folder, RegisterDb, PackageDb);
    CompanyDb = Database();
    ASSERT_TRUE(closedCleanSinceCheck(companyDatabaseFile(folder)));
}

} // namespace

// Another program holds a lease on the company file: the opening waits for it to let go in the
// program's shared wait, which says what it waits for, and opens the company for writing once it
// has; one that does not let go within the opening's wait is given up, and the opening says so,
// nothing opened (not even to read).
TEST_F(CompanyHomeTest, AnotherProgramsLeaseIsWaitedForInASharedWaitThatSaysSo) {
    Hooks::set(hook::RegisterDataSource, [](const QVariant&) {});
    const QString folder = dataRoot() + QStringLiteral("/Data 1");
    placeCompany(folder, QStringLiteral("Leased Clinic")).close();
    const QString file = companyDatabaseFile(folder);
    const QString waiting = QStringLiteral("Waiting for another program (a file server or a sync tool) to let go of %1...").arg(file);
    // Met by the worker's opening, and by the desk's own opening of a company closed cleanly, up to date.
    for (const bool cleanly : {false, true}) {
        SCOPED_TRACE(cleanly ? "closed cleanly" : "never opened");
        if (cleanly) closeCleanlyOnceOpened(folder);
        const pid_t holder = leases::hold(file, 1500);
        if (holder < 0) GTEST_SKIP() << "this file system takes no lease";
        const WaitWatch watch;
        EXPECT_NO_THROW(openCompany(folder, RegisterDb, PackageDb));
        EXPECT_EQ(watch.said, QStringList{waiting});
        EXPECT_TRUE(leases::letGoWhenAsked(holder)) << "the holder was never asked to let go";
        ASSERT_TRUE(CompanyDb.isOpen());
        CompanyDb.exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, AccountsGroupID) VALUES (?, 'Saved once let go', 25)"),
                       {9004 + int(cleanly)});
        CompanyDb = Database();
    }
    {
        const pid_t holder = leases::hold(file, -1);
        ASSERT_GE(holder, 0);
        const WaitWatch watch;
        QElapsedTimer waited;
        waited.start();
        try {
            openCompanyFolder(folder, DeskWait{QDeadlineTimer(1500), {}, &Worker::waitUntil});
            ADD_FAILURE() << "opened a file another program holds";
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Could not open '%1': another program (a file server or a sync tool) holds it and did not "
                                                  "let it go in time. Nothing was opened: try again once that program has let go of it.")
                                       .arg(file));
        }
        EXPECT_LT(waited.elapsed(), 5000);
        EXPECT_EQ(watch.said, QStringList{waiting});
        leases::end(holder);
    }
    EXPECT_EQ(openCompanyFolder(folder).scalar(QStringLiteral("SELECT AccountName FROM Account WHERE AccountID = 9004")).toString(),
              QStringLiteral("Saved once let go"));
}

// A desk opens an older company while another desk, the first to open it, moves the file to today's
// pages and holds it alone meanwhile: the opening waits for it with the window painting (not the
// engine's frozen wait and its "database is locked"), then works in the file the other desk moved
// into place, never in the one it replaced, so the other desk's save is there.
TEST_F(CompanyHomeTest, ADeskOpensAnOlderCompanyWhileAnotherMovesItToTodaysPages) {
    Hooks::set(hook::RegisterDataSource, [](const QVariant&) {});
    const QString folder = dataRoot() + QStringLiteral("/Data 1");
    placeCompany(folder, QStringLiteral("Older Clinic")).close();
    // Brought up to date once, so that only the pages are left to change.
    openCompany(folder, RegisterDb, PackageDb);
    CompanyDb = Database();
    const QString file = companyDatabaseFile(folder);
    makeOlderCompany(file, 400000);

    QProcess desk;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(kConvertingEnv), file);
    desk.setProcessEnvironment(env);
    desk.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ConvertingDesk.OpensAnOlderCompany")});
    QByteArray out;
    const auto said = [&](const char* what) {
        return QTest::qWaitFor([&] { out += desk.readAllStandardOutput(); return out.contains(what) || desk.state() == QProcess::NotRunning; }, 60000) &&
               out.contains(what);
    };
    ASSERT_TRUE(said("opening")) << out.toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return heldAlone(file) || out.contains("saved") || (out += desk.readAllStandardOutput()).contains("saved"); }, 60000));
    ASSERT_FALSE(out.contains("saved")) << "the other desk's move ended before this desk could meet it: make the file larger";

    int pulses = 0;
    qint64 longestStill = 0;
    QElapsedTimer sincePulse, waited;
    sincePulse.start();
    waited.start();
    EXPECT_NO_THROW(openCompany(folder, RegisterDb, PackageDb, [&] {
        ++pulses;
        longestStill = std::max(longestStill, sincePulse.restart());
    }));
    EXPECT_GT(pulses, 0);
    EXPECT_LT(longestStill, 1000) << "the window stood still while the other desk held the file";
    std::printf("The opening waited %lld ms for the other desk's move, %d pulses\n", static_cast<long long>(waited.elapsed()), pulses);

    ASSERT_TRUE(said("saved")) << out.toStdString();
    ASSERT_TRUE(CompanyDb.isOpen());
    EXPECT_EQ(filePageSize(CompanyDb), kFilePageSize);
    EXPECT_EQ(CompanyDb.scalar(QStringLiteral("SELECT AccountName FROM Account WHERE AccountID = 9002")).toString(),
              QStringLiteral("Saved after the move"));
    CompanyDb.exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, AccountsGroupID) VALUES (9003, 'Saved by this desk', 25)"));
    desk.write("done\n");
    ASSERT_TRUE(desk.waitForFinished(60000));
    EXPECT_EQ(desk.exitCode(), 0) << desk.readAll().toStdString();
    CompanyDb = Database();
    Database again = openChecked(file, commonDbPassword());
    EXPECT_EQ(again.scalar(QStringLiteral("SELECT COUNT(*) FROM Account WHERE AccountID IN (9002, 9003)")).toInt(), 2);
    EXPECT_EQ(again.scalar(QStringLiteral("SELECT COUNT(*) FROM Ledger")).toInt(), 400000);
    EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral(".pages")));
}

// Held alone beyond the opening's one wait: the opening says so in its own words, not the engine's,
// the window painting until then, and the file is as it was.
TEST_F(CompanyHomeTest, AnOpeningHeldAloneBeyondItsWaitSaysSoAndLeavesTheFile) {
    const QString folder = dataRoot() + QStringLiteral("/Data 1");
    placeCompany(folder, QStringLiteral("Held Clinic")).close();
    const QString file = companyDatabaseFile(folder);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();

    Database desk = Database::open(file, commonDbPassword());
    desk.execScript(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE"));
    int pulses = 0;
    QElapsedTimer waited;
    waited.start();
    try {
        openCompanyFolder(folder, DeskWait{QDeadlineTimer(800), [&] { ++pulses; }});
        ADD_FAILURE() << "opened a file another desk holds alone";
    } catch (const DbError& e) {
        EXPECT_EQ(e.code() & 0xff, 5);
        EXPECT_EQ(e.message(), busyOpeningText());
    }
    EXPECT_GE(waited.elapsed(), 800);
    EXPECT_LT(waited.elapsed(), 4000) << "waited beyond the opening's deadline";
    EXPECT_GT(pulses, 5);
    desk.exec(QStringLiteral("ROLLBACK"));
    desk.close();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

TEST_F(CompanyHomeTest, ADeskOpensTheCompanyWhileAnotherHoldsAWriteTransaction) {
    Hooks::set(hook::RegisterDataSource, [](const QVariant&) {});
    const QString folder = dataRoot() + QStringLiteral("/Data 1");
    placeCompany(folder, QStringLiteral("Two Desks")).close();
    // The first open brings the files up to date, as the desks' first start after an update does.
    openCompany(folder, RegisterDb, PackageDb);
    CompanyDb = Database();

    QProcess desk;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(kDeskEnv), companyDatabaseFile(folder));
    desk.setProcessEnvironment(env);
    desk.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=WritingDesk.HoldsAWriteTransaction")});
    QByteArray out;
    ASSERT_TRUE(QTest::qWaitFor([&] { out += desk.readAllStandardOutput(); return out.contains("holding") || desk.state() == QProcess::NotRunning; }, 60000));
    ASSERT_TRUE(out.contains("holding")) << out.toStdString();

    EXPECT_NO_THROW(openCompany(folder, RegisterDb, PackageDb));
    // It did not wait for the other desk's save to end.
    EXPECT_EQ(desk.state(), QProcess::Running);
    EXPECT_EQ(CompanyDb.scalar(QStringLiteral("SELECT CompanyName FROM Company")).toString(), QStringLiteral("Two Desks"));
    ASSERT_TRUE(desk.waitForFinished(60000));
    EXPECT_EQ(desk.exitCode(), 0) << desk.readAll().toStdString();
    EXPECT_EQ(CompanyDb.scalar(QStringLiteral("SELECT COUNT(*) FROM Account WHERE AccountID = 9001")).toInt(), 1);
}

// An older company whose file another desk holds: the opening waits for it, the window kept going
// meanwhile, and brings the company up to date once the other desk is done.
TEST_F(CompanyHomeTest, AnOlderCompanyOpensOnceAnotherDeskLetsGoOfIt) {
    Hooks::set(hook::RegisterDataSource, [](const QVariant&) {});
    const QString folder = dataRoot() + QStringLiteral("/Data 1");
    placeCompany(folder, QStringLiteral("Held Clinic")).rebuildTable(QStringLiteral("Login"), {}, {{QStringLiteral("LoginDateTime"), QStringLiteral("LoginTime")}});
    Database desk = openChecked(companyDatabaseFile(folder), commonDbPassword());
    desk.exec(QStringLiteral("BEGIN IMMEDIATE"));
    int pulses = 0;
    openCompany(folder, RegisterDb, PackageDb, [&] {
        // The other desk ends its save while this one waits.
        if (++pulses == 3) desk.exec(QStringLiteral("ROLLBACK"));
    });
    EXPECT_GE(pulses, 3);
    EXPECT_FALSE(desk.inTransaction());
    EXPECT_EQ(CompanyFolder, folder);
    EXPECT_TRUE(CompanyDb.columns(QStringLiteral("Login")).contains(QStringLiteral("LoginDateTime")));
}

// A restore at another desk lies in wait for a moment when no desk holds the company, once the
// opening has begun, and puts an older build's backup (its Login without LoginDateTime) in place.
// The moment is widened on purpose: the opening's first pulse on the window's thread does not
// return until the folder can be had alone (or a second has passed). The opening holds the folder
// from its check and upgrade to the desk's own connection: there is no such moment, and the desk
// works in the file it brought up to date.
TEST_F(CompanyHomeTest, NoRestoreComesBetweenTheOpeningsCheckAndTheDesksOwnConnection) {
    Hooks::set(hook::RegisterDataSource, [](const QVariant&) {});
    const QString folder = dataRoot() + QStringLiteral("/Data 1");
    const QString olderFolder = dataRoot() + QStringLiteral("/Data 2");
    placeCompany(folder, QStringLiteral("Gap Clinic")).close();
    placeCompany(olderFolder, QStringLiteral("Gap Clinic"))
        .rebuildTable(QStringLiteral("Login"), {}, {{QStringLiteral("LoginDateTime"), QStringLiteral("LoginTime")}});
    QByteArray older;
    {
        QFile f(companyDatabaseFile(olderFolder));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        older = f.readAll();
    }
    const QString file = companyDatabaseFile(folder);
    // The folder's lock taken as another desk's restore takes it.
    const int dirFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(dirFd, 0);
    const auto closeDir = qScopeGuard([dirFd] { ::close(dirFd); });
    bool waited = false, replaced = false;
    const auto restoreInTheGap = [&] {
        if (std::exchange(waited, true)) return;
        QElapsedTimer since;
        since.start();
        while (since.elapsed() < 1000) {
            if (::flock(dirFd, LOCK_EX | LOCK_NB) != 0) continue;
            QFile part(file + QStringLiteral(".restore"));
            if (part.open(QIODevice::WriteOnly) && part.write(older) == older.size()) {
                part.close();
                replaced = ::rename(QFile::encodeName(part.fileName()).constData(), QFile::encodeName(file).constData()) == 0;
            }
            ::flock(dirFd, LOCK_UN);
            return;
        }
    };
    // An opening quicker than its first pulse leaves no moment to widen: it is tried again.
    for (int tries = 0; tries < 5 && !waited; ++tries) {
        CompanyDb = Database();
        QFile::remove(QFileInfo(file).dir().filePath(QLatin1Char('.') + QFileInfo(file).fileName() + QStringLiteral(".checked")));
        openCompany(folder, RegisterDb, PackageDb, restoreInTheGap);
    }
    if (!waited) GTEST_SKIP() << "the opening gave no pulse";
    EXPECT_FALSE(replaced) << "a restore came between the opening's check and the desk's own connection";
    EXPECT_TRUE(CompanyDb.columns(QStringLiteral("Login")).contains(QStringLiteral("LoginDateTime"), Qt::CaseInsensitive));
    CompanyDb = Database();
}

// A company closed cleanly, up to date and stamped so, has nothing for the worker to check or bring up
// to date: the desk opens its file once, on its own connection. One whose full check is due after an
// unclean end, or that a change of layout reached since its clean close, still goes through the worker
// first, and the desk works in the file brought up to date.
TEST_F(CompanyHomeTest, AnUpToDateCompanyClosedCleanlyIsOpenedOnceByTheDeskAlone) {
    Hooks::set(hook::RegisterDataSource, [](const QVariant&) {});
    const QString folder = dataRoot() + QStringLiteral("/Data 1");
    placeCompany(folder, QStringLiteral("Once Clinic")).close();
    const QString file = companyDatabaseFile(folder);
    struct Case {
        const char* what;
        std::function<void()> since;
        int opens;
    };
    const std::vector<Case> cases{
        {"closed cleanly, up to date", [] {}, 1},
        {"closed without its clean close",
         [&] { QFile::remove(QFileInfo(file).dir().filePath(QLatin1Char('.') + QFileInfo(file).fileName() + QStringLiteral(".checked"))); }, 2},
        {"closed cleanly, a change due",
         [&] {
             Database db = openChecked(file, commonDbPassword());
             db.rebuildTable(QStringLiteral("Login"), {}, {{QStringLiteral("LoginDateTime"), QStringLiteral("LoginTime")}});
         },
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        closeCleanlyOnceOpened(folder);
        c.since();
        OpenCount count(file);
        if (!count.watching()) GTEST_SKIP() << "no watch on the file's opens";
        openCompany(folder, RegisterDb, PackageDb);
        EXPECT_EQ(count.opens(), c.opens);
        EXPECT_EQ(CompanyFolder, folder);
        EXPECT_TRUE(CompanyDb.columns(QStringLiteral("Login")).contains(QStringLiteral("LoginDateTime"), Qt::CaseInsensitive));
        CompanyDb = Database();
    }
}

// The desk's own opening of a company closed cleanly still refuses, in words and with nothing opened,
// a file a newer build stamped.
TEST_F(CompanyHomeTest, ACompanyClosedCleanlyThatANewerBuildStampedIsRefusedInWords) {
    Hooks::set(hook::RegisterDataSource, [](const QVariant&) {});
    const QString folder = dataRoot() + QStringLiteral("/Data 1");
    placeCompany(folder, QStringLiteral("Newer Clinic")).close();
    const QString file = companyDatabaseFile(folder);
    closeCleanlyOnceOpened(folder);
    {
        Database db = openChecked(file, commonDbPassword());
        db.exec(QStringLiteral("PRAGMA user_version = %1").arg(kLayoutVersion + 1));
    }
    ASSERT_TRUE(closedCleanSinceCheck(file));
    CompanyFolder.clear();
    try {
        openCompany(folder, RegisterDb, PackageDb);
        ADD_FAILURE() << "a company of a newer layout was opened";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), newerLayoutText());
    }
    EXPECT_TRUE(CompanyFolder.isEmpty());
    EXPECT_FALSE(CompanyDb.isOpen());
}
