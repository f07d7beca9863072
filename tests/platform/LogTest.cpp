// The program's log: whole lines from every thread and every desk of a home, rotated by size with a
// few older files kept, and a caught failure written without words that may repeat typed text.
#include "TempHome.h"
#include "PlantedNames.h"
#include "platform/Database.h"
#include "platform/Log.h"
#include "platform/ProgramHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

#include <stdexcept>
#include <thread>
#include <vector>

using namespace vantrel;

namespace {

const char* const kDeskHome = "VANTREL_LOG_DESK_HOME";
const char* const kDeskName = "VANTREL_LOG_DESK_NAME";
constexpr int kLinesPerWriter = 4500;  // four writers of ~250 bytes a line: past 4 MiB, four rotations

void writeLines(const QString& who) {
    const QString filler(200, QLatin1Char('x'));
    for (int i = 0; i < kLinesPerWriter; ++i) log(who, QStringLiteral("%1 %2").arg(i, 5, 10, QLatin1Char('0')).arg(filler));
}

class LogTest : public TempHomeTest {
protected:
    // Every line of the log and its older files, oldest first.
    QStringList allLines() const {
        QStringList lines;
        for (int n = kLogKeptFiles; n >= 0; --n) {
            QFile f(n ? logFile() + QLatin1Char('.') + QString::number(n) : logFile());
            if (!f.open(QIODevice::ReadOnly)) continue;
            const QByteArray all = f.readAll();
            EXPECT_TRUE(all.isEmpty() || all.endsWith('\n')) << "a line cut short in " << f.fileName().toStdString();
            for (const QByteArray& l : all.split('\n'))
                if (!l.isEmpty()) lines << QString::fromUtf8(l);
        }
        return lines;
    }
};

} // namespace

// Another desk of the same home, started by the rotation test.
TEST(LogDesk, WritesLines) {
    const QString home = qEnvironmentVariable(kDeskHome);
    if (home.isEmpty()) GTEST_SKIP() << "started only by the rotation test";
    ProgramHome::set(home);
    writeLines(qEnvironmentVariable(kDeskName));
}

TEST_F(LogTest, ACaughtFailureIsWrittenOnOneLineWithoutTypedText) {
    try {
        throw DbError(13, QStringLiteral("database or disk is full"));
    } catch (const DbError&) {
        logCaught(QStringLiteral("company 7"));
    }
    try {
        throw std::invalid_argument("no such column");
    } catch (...) {
        logCaught(QStringLiteral("list"));
    }
    try {
        throw Error(42, QStringLiteral("'Ramesh Kumar' is no account"));
    } catch (...) {
        logCaught(QStringLiteral("party"));
    }
    log(QStringLiteral("two\nlines"), QStringLiteral("one\r\nline"));
    const QStringList lines = allLines();
    ASSERT_EQ(lines.size(), 4);
    const QRegularExpression stamp(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} \\[%1\\] ").arg(::getpid()));
    for (const QString& l : lines) EXPECT_TRUE(stamp.match(l).hasMatch()) << l.toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("company 7: Error 13 database or disk is full"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("list: std::invalid_argument: no such column"))) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("party: vantrel::Error 42"))) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].endsWith(QStringLiteral("two lines: one  line"))) << lines[3].toStdString();
    // Only the desks of the home's group read it; no other user of the machine.
    EXPECT_EQ(QFile::permissions(logFile()) & (QFile::ReadOther | QFile::WriteOther), QFile::Permissions{});
}

// The log is a fixed name in the home the desks' group can write: a link planted there is never
// written through, and a pipe planted there never holds a desk that writes a line.
TEST_F(LogTest, ALinkOrAPipeAtTheLogsNameIsNeverWrittenThroughNorHoldsTheDesk) {
    const QString outside = home.file(QStringLiteral("outside.txt"));
    planted::ownFile(outside, "outside");
    ASSERT_TRUE(QFile::link(outside, logFile()));
    log(QStringLiteral("start"), QStringLiteral("a line"));
    EXPECT_EQ(planted::contents(outside), QByteArray("outside"));
    ASSERT_TRUE(QFile::remove(logFile()));

    ASSERT_EQ(::mkfifo(QFile::encodeName(logFile()).constData(), 0660), 0);
    std::atomic<bool> ended{false};
    std::thread writing([&] {
        log(QStringLiteral("start"), QStringLiteral("a line"));
        ended = true;
    });
    for (int i = 0; i < 500 && !ended; ++i) ::usleep(10000);
    const bool endedAlone = ended;
    if (!endedAlone) {
        // Held: a reader at the other end lets it go, so that the test itself ends.
        const int reader = ::open(QFile::encodeName(logFile()).constData(), O_RDONLY | O_NONBLOCK);
        for (int i = 0; i < 500 && !ended; ++i) ::usleep(10000);
        if (reader >= 0) ::close(reader);
    }
    writing.join();
    EXPECT_TRUE(endedAlone);
}

// Threads of this desk and two other desks write at once while the log rotates several times: every
// line arrives whole, each writer's last line is kept, and no more than the kept files are left.
TEST_F(LogTest, DesksAndThreadsWritingAtOnceKeepWholeLinesAcrossRotations) {
    std::vector<std::unique_ptr<QProcess>> desks;
    for (const char* who : {"desk-a", "desk-b"}) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(kDeskHome), home.path());
        env.insert(QLatin1String(kDeskName), QLatin1String(who));
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=LogDesk.WritesLines")});
        ASSERT_TRUE(p->waitForStarted());
        desks.push_back(std::move(p));
    }
    std::thread other([] { writeLines(QStringLiteral("thread")); });
    writeLines(QStringLiteral("main"));
    other.join();
    for (auto& p : desks) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAll().toStdString();
    }

    const QStringList files = QDir(home.path()).entryList({QStringLiteral("vantrel.log*")}, QDir::Files);
    EXPECT_EQ(files.size(), kLogKeptFiles + 1) << files.join(QLatin1Char(' ')).toStdString();
    for (const QString& f : files) EXPECT_LE(QFileInfo(home.file(f)).size(), kLogRotateBytes) << f.toStdString();
    const QRegularExpression whole(QStringLiteral("\\] (desk-a|desk-b|thread|main): (\\d{5}) x{200}$"));
    QHash<QString, int> lastOf;
    const QStringList lines = allLines();
    for (const QString& l : lines) {
        const auto m = whole.match(l);
        ASSERT_TRUE(m.hasMatch()) << l.left(80).toStdString();
        lastOf[m.captured(1)] = m.captured(2).toInt();
    }
    for (const QString& who : {QStringLiteral("desk-a"), QStringLiteral("desk-b"), QStringLiteral("thread"), QStringLiteral("main")})
        EXPECT_EQ(lastOf.value(who, -1), kLinesPerWriter - 1) << who.toStdString();
    // Three full files and the current one: little more than the rotations' size was dropped.
    EXPECT_GT(lines.size(), 3 * kLogRotateBytes / 260);
}
