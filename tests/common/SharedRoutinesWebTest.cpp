/*
 * Checks the web, computer-name and process routines against real counterparts: a local HTTP
 * server, the kernel's host name and a live child process. Each server lives in a block of its own
 * and gets one request there. The download test is one sequence over a single target file, whose
 * first content must survive the later failures and the link case.
 */
#include "LocalHttpServer.h"
#include "common/SharedRoutines.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

using namespace vantrel;

TEST(WebText, BodyWhateverTheStatusTransportFailureRaises) {
    {
        LocalHttpServer server(LocalHttpServer::response("200 OK", "null"));
        EXPECT_EQ(HttpGetText(server.url(QStringLiteral("/test/json.php?type=releasedetails"))), QStringLiteral("null"));
    }
    {
        // The 404 page comes back as text just as a 200 body does, so a caller gets no sign of the
        // status.
        LocalHttpServer server(LocalHttpServer::response("404 Not Found", "<h1>gone</h1>"));
        EXPECT_EQ(HttpGetText(server.url(QStringLiteral("/x"))), QStringLiteral("<h1>gone</h1>"));
    }
    EXPECT_THROW(HttpGetText(LocalHttpServer::deadUrl()), AppError);
}

TEST(Download, WritesTheFileOrLeavesItAsItWas) {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("picture.jpg"));
    // The length is passed because the data holds a zero byte; without it QByteArray would stop
    // there.
    const QByteArray bytes("\xFF\xD8\xFF\x00binary\x00\x01", 12);
    {
        LocalHttpServer server(LocalHttpServer::response("200 OK", bytes));
        EXPECT_TRUE(DownloadUrlToFile(server.url(QStringLiteral("/p.jpg")), target));
    }
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
    f.close();

    {
        LocalHttpServer server(LocalHttpServer::response("404 Not Found", "missing"));
        EXPECT_FALSE(DownloadUrlToFile(server.url(QStringLiteral("/p.jpg")), target));
    }
    EXPECT_FALSE(DownloadUrlToFile(LocalHttpServer::deadUrl(), target));
    // A local file URL is refused too, although that file exists on a usual Linux system.
    EXPECT_FALSE(DownloadUrlToFile(QStringLiteral("file:///etc/passwd"), target));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);

    EXPECT_FALSE(DownloadUrlToFile(LocalHttpServer::deadUrl(), dir.filePath(QStringLiteral("new.jpg"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("new.jpg"))));

    // A link planted at the name is replaced by the download, never written through.
    const QString linked = dir.filePath(QStringLiteral("linked.jpg"));
    ASSERT_TRUE(QFile::link(target, linked));
    {
        LocalHttpServer server(LocalHttpServer::response("200 OK", "other"));
        EXPECT_TRUE(DownloadUrlToFile(server.url(QStringLiteral("/q.jpg")), linked));
    }
    EXPECT_FALSE(QFileInfo(linked).isSymLink());
    // QFile refuses to open while already open, so it is closed first; reopening also reads from
    // the start again.
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
}

TEST(Machine, ComputerNameIsTheKernelsHostName) {
    QFile kernel(QStringLiteral("/proc/sys/kernel/hostname"));
    ASSERT_TRUE(kernel.open(QIODevice::ReadOnly));
    const QString name = QString::fromLocal8Bit(kernel.readAll()).trimmed();
    ASSERT_FALSE(name.isEmpty());
    EXPECT_EQ(GetComputerNameText(), name);
}

TEST(Processes, EndsRunningProgramsOfThatNameOnly) {
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("Sleeper.exe"));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), program));
    QProcess p;
    p.start(program, {QStringLiteral("30")});
    ASSERT_TRUE(p.waitForStarted());
    TerminateProcessByName(QStringLiteral("NoSuchProgram.exe"));  // nothing happens
    // Still running after 200 ms shows that a name without a match ended nothing.
    EXPECT_FALSE(p.waitForFinished(200));
    TerminateProcessByName(QStringLiteral("Sleeper.exe"));
    // The child would sleep for 30 seconds, so finishing within 5 means it was terminated.
    EXPECT_TRUE(p.waitForFinished(5000));
}
