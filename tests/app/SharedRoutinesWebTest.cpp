/*
 * Checks the shared routines for fetching text, downloading to a file, reading the computer name
 * and ending processes, against real sockets, files and processes. The web tests start a fresh
 * loopback server for each reply, since its thread accepts a single connection, and pass its
 * address to the routine under test. Failed connections come from a port that was bound and then
 * closed. The process test runs a renamed copy of the sleep program.
 */
#include "app/SharedRoutines.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace vantrel;

namespace {
// Answers one request on 127.0.0.1 with a fixed reply.
class OneReplyServer {
public:
    explicit OneReplyServer(QByteArray reply) : reply_(std::move(reply)) {
        // The zeroed address leaves the port at 0, so the system picks a free one and getsockname
        // reads it back. Listening starts before the thread does, so a client may connect before
        // accept is reached.
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd_, 1);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] {
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            char buf[4096];
            (void)::recv(c, buf, sizeof buf, 0);
            (void)::send(c, reply_.constData(), static_cast<size_t>(reply_.size()), 0);
            ::close(c);
        });
    }
    ~OneReplyServer() {
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        // The thread reads reply_ through this, so it must end before the members are destroyed.
        // The shutdown above wakes an accept that no client ever reached; without it the join
        // could wait for ever.
        thread_.join();
    }
    QString url(const char* path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(QLatin1String(path)); }

private:
    QByteArray reply_;
    int fd_ = -1;
    quint16 port_ = 0;
    std::thread thread_;
};

// The length is taken from the body, so "null" is announced as 4 bytes.
QByteArray reply(const char* status, const QByteArray& body) {
    return QByteArray("HTTP/1.1 ") + status + "\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

// An address where nothing listens.
QString deadAddress() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return QStringLiteral("http://127.0.0.1:%1/x").arg(ntohs(addr.sin_port));
}
} // namespace

TEST(WebText, BodyWhateverTheStatusTransportFailureRaises) {
    {
        OneReplyServer server(reply("200 OK", "null"));
        EXPECT_EQ(HttpGetText(server.url("/test/json.php?type=releasedetails")), QStringLiteral("null"));
    }
    {
        // An error status still yields its page as text; only the missing connection below throws.
        OneReplyServer server(reply("404 Not Found", "<h1>gone</h1>"));
        EXPECT_EQ(HttpGetText(server.url("/x")), QStringLiteral("<h1>gone</h1>"));
    }
    EXPECT_THROW(HttpGetText(deadAddress()), AppError);
}

TEST(Download, WritesTheFileOrLeavesItAsItWas) {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("picture.jpg"));
    // The explicit length keeps what follows the embedded zero, where a plain C string would stop.
    const QByteArray bytes("\xFF\xD8\xFF\x00binary\x00\x01", 12);
    {
        OneReplyServer server(reply("200 OK", bytes));
        EXPECT_TRUE(DownloadUrlToFile(server.url("/p.jpg"), target));
    }
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
    f.close();

    {
        OneReplyServer server(reply("404 Not Found", "missing"));
        EXPECT_FALSE(DownloadUrlToFile(server.url("/p.jpg"), target));
    }
    EXPECT_FALSE(DownloadUrlToFile(deadAddress(), target));
    EXPECT_FALSE(DownloadUrlToFile(QStringLiteral("file:///etc/passwd"), target));
    // Three failures have passed since the good download: an error status, a refused connection
    // and a non-web address. The first bytes must still be there.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);

    EXPECT_FALSE(DownloadUrlToFile(deadAddress(), dir.filePath(QStringLiteral("new.jpg"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("new.jpg"))));
}

TEST(Machine, ComputerName) { EXPECT_EQ(GetComputerNameText(), QSysInfo::machineHostName()); }

TEST(Processes, EndsRunningProgramsOfThatNameOnly) {
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("Sleeper.exe"));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), program));
    QProcess p;
    p.start(program, {QStringLiteral("30")});
    ASSERT_TRUE(p.waitForStarted());
    TerminateProcessByName(QStringLiteral("NoSuchProgram.exe"));  // nothing happens
    // False means the wait ran out with the program still running, so the other name did not touch
    // it.
    EXPECT_FALSE(p.waitForFinished(200));
    TerminateProcessByName(QStringLiteral("Sleeper.exe"));
    // The sleep lasts 30 seconds, so an end within 5 comes from the call above.
    EXPECT_TRUE(p.waitForFinished(5000));
}
