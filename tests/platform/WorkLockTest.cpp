/*
 * Tests the work lock against a real second process. The test program starts itself again with a
 * filter that runs the holder test alone, reads the holder's token from its output, and sweeps a
 * shared temporary folder once while the holder lives and once after it is killed. The folder
 * reaches the child in an environment variable; with the variable unset, as in an ordinary run,
 * the holder test skips itself. A separate test puts a symbolic link where a lock file would be.
 */
#include "platform/WorkLock.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <csignal>
#include <optional>

using namespace vantrel;

namespace {

const char* const kHolderFolder = "VANTREL_WORKLOCK_FOLDER";

void touch(const QString& path) {
    QFile f(path);
    // A fatal assertion needs a function that returns void, and it leaves this helper alone: the
    // calling test is marked failed but runs on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

} // namespace

// The other process: holds a lock with a copy beside it until it is killed.
TEST(WorkLockHolder, HoldsUntilKilled) {
    const QString folder = qEnvironmentVariable(kHolderFolder);
    if (folder.isEmpty()) GTEST_SKIP() << "started only by the lock tests";
    WorkLock lock(folder, QStringLiteral("job-"), QStringLiteral(".lock"));
    touch(folder + QStringLiteral("/job-") + lock.token() + QStringLiteral(".part"));
    ASSERT_TRUE(lock.record("held"));
    // Printed last, so a parent that has read the token knows the copy and the record are already
    // in place.
    std::printf("token %s\n", qPrintable(lock.token()));
    // Output to a pipe is held in a buffer and this process never exits normally, so without the
    // flush the parent would wait in vain.
    std::fflush(stdout);
    for (;;) ::pause();
}

TEST(WorkLock, OnlyTheWorkOfAProcessThatEndedIsSweptAndOnlyWhatItsTokenNames) {
    QTemporaryDir dir;
    const QString folder = dir.path();
    QProcess holder;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kHolderFolder), folder);
    holder.setProcessEnvironment(env);
    holder.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=WorkLockHolder.HoldsUntilKilled")});
    QString running;
    // One read can bring several lines, so buffered lines are used up before waiting again.
    // Silence for 30 seconds, or the child's end, leaves `running` empty.
    while (running.isEmpty() && (holder.canReadLine() || holder.waitForReadyRead(30000))) {
        const QByteArray line = holder.readLine();
        if (line.startsWith("token ")) running = QString::fromUtf8(line.mid(6)).trimmed();
    }
    ASSERT_FALSE(running.isEmpty());

    // A user's file that only looks like a copy, and a lock of a process long gone.
    touch(folder + QStringLiteral("/job-notes.txt"));
    touch(folder + QStringLiteral("/job-Zz9Yy8.lock"));
    touch(folder + QStringLiteral("/job-Zz9Yy8.part"));
    QStringList swept;
    QByteArray recorded;
    auto sweep = [&] {
        sweepAbandonedWork(folder, QStringLiteral("job-"), QStringLiteral(".lock"), [&](const QString& token, const QByteArray& record) {
            swept << token;
            recorded = record;
            QFile::remove(folder + QStringLiteral("/job-") + token + QStringLiteral(".part"));
        });
    };
    sweep();
    EXPECT_EQ(swept, QStringList{QStringLiteral("Zz9Yy8")});
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/job-") + running + QStringLiteral(".lock")));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/job-") + running + QStringLiteral(".part")));

    ::kill(pid_t(holder.processId()), SIGKILL);
    // SIGKILL lets no destructor run, so the lock file and its copy stay behind for the next
    // sweep.
    ASSERT_TRUE(holder.waitForFinished(10000));
    swept.clear();
    sweep();
    EXPECT_EQ(swept, QStringList{running});
    EXPECT_EQ(recorded, QByteArray("held"));
    // The callback removes just the .part files, so the missing .lock files were removed by the
    // sweep itself.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("job-notes.txt")});

    // A lock of this process's own is held, and its file goes with it.
    {
        WorkLock own(folder, QStringLiteral("job-"), QStringLiteral(".lock"));
        swept.clear();
        sweep();
        EXPECT_TRUE(swept.isEmpty());
        EXPECT_TRUE(QFile::exists(own.path()));
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("job-notes.txt")});
}

// A link planted at a lock's name is no work to sweep: the file it reaches is never read as a
// record, nor written with what is left.
TEST(WorkLock, ASweepPassesOverALinkAtALocksName) {
    QTemporaryDir dir, elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("ledger.txt"));
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Gone.part\nKept.part\n");
    }
    ASSERT_TRUE(QFile::link(target, dir.filePath(QStringLiteral("job-Pl4nt3.lock"))));
    QStringList swept;
    sweepAbandonedWorkInPart(dir.path(), QStringLiteral("job-"), QStringLiteral(".lock"), [&](const QString& token, const QByteArray&) {
        swept << token;
        // Differs from the target's contents, so a sweep that wrote through the link would show in
        // the comparison below.
        return std::optional<QByteArray>("Kept.part");
    });
    EXPECT_TRUE(swept.isEmpty());
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("Gone.part\nKept.part\n"));
}
