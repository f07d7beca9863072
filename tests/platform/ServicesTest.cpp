#include "TempHome.h"
#include "platform/Desktop.h"
#include "platform/Http.h"
#include "platform/Processes.h"
#include "platform/Settings.h"

#include <QFile>
#include <QProcess>
#include <QThread>

#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace vantrel;

namespace {
// A one-shot HTTP server on 127.0.0.1: answers the first request with `reply` (or nothing when
// `silent`), and remembers the request line.
class OneShotServer {
public:
    explicit OneShotServer(QByteArray reply, bool silent = false) : reply_(std::move(reply)), silent_(silent) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd_, 1);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] {
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            char buf[4096];
            const ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n > 0) request_ = QByteArray(buf, static_cast<int>(n));
            if (silent_) {
                for (int i = 0; i < 40 && !stop_; ++i) QThread::msleep(50);
            } else {
                ::send(c, reply_.constData(), static_cast<size_t>(reply_.size()), 0);
            }
            ::close(c);
        });
    }
    ~OneShotServer() {
        stop_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
    }
    QString url(const QString& path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path); }
    QByteArray request() const { return request_; }

private:
    QByteArray reply_;
    bool silent_;
    int fd_ = -1;
    quint16 port_ = 0;
    std::thread thread_;
    QByteArray request_;
    std::atomic<bool> stop_{false};
};
} // namespace

TEST(Http, GetReturnsTheBodyAndEncodesParameters) {
    OneShotServer server("HTTP/1.1 200 OK\r\nContent-Length: 12\r\nConnection: close\r\n\r\nMessage sent");
    const QString msg = QStringLiteral("Dear Ram & Co, pay 100%? #1");
    const HttpResult r = httpGet(server.url(QStringLiteral("/send?msg=") + percentEncode(msg)), 5000);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, QStringLiteral("Message sent"));
    EXPECT_TRUE(server.request().startsWith("GET /send?msg=Dear%20Ram%20%26%20Co%2C%20pay%20100%25%3F%20%231 HTTP/1.1"))
        << server.request().constData();
}

TEST(Http, TimeoutAndRefusedAddressesFailCleanly) {
    OneShotServer silent("", true);
    const HttpResult r = httpGet(silent.url(QStringLiteral("/")), 300);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_FALSE(httpGet(QStringLiteral("file:///etc/passwd")).ok);
    EXPECT_FALSE(httpGet(QStringLiteral("not a url")).ok);
}

TEST(Processes, FindsAndEndsThisUsersProcessesByName) {
    QProcess p;
    p.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(p.waitForStarted());
    const QList<qint64> found = processesByName(QStringLiteral("SLEEP"));
    EXPECT_TRUE(found.contains(p.processId()));
    EXPECT_GE(endProcessByName(QStringLiteral("sleep")), 1);
    EXPECT_TRUE(p.waitForFinished(5000));
    EXPECT_TRUE(processesByName(QStringLiteral("no-such-program.exe")).isEmpty());
}

TEST_F(TempHomeTest, DesktopOpensOnlyWebLinksAndExistingFiles) {
    const QString file = home.file(QStringLiteral("bill.pdf"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF");
    f.close();
    const struct { QString target; bool folder; bool want; } cases[] = {
        {QStringLiteral("https://example.org/chat?phone=91"), false, true},
        {QStringLiteral("http://example.org"), false, true},
        {QStringLiteral("ftp://example.org/x"), false, false},
        {QStringLiteral("javascript:alert(1)"), false, false},
        {QStringLiteral("file://") + file, false, true},
        {file, false, true},
        {home.file(QStringLiteral("missing.pdf")), false, false},
        {home.path(), false, false},
        {home.path(), true, true},
        {QStringLiteral("bill.pdf"), false, false},
        {QString(), false, false},
    };
    for (const auto& c : cases) EXPECT_EQ(isOpenableTarget(c.target, c.folder), c.want) << c.target.toStdString();
}

TEST(SettingsStore, KeepsValuesPerUser) {
    Settings::set(QStringLiteral("Backup/LastFolder"), QStringLiteral("/tmp/b'k"));
    EXPECT_EQ(Settings::get(QStringLiteral("Backup/LastFolder")).toString(), QStringLiteral("/tmp/b'k"));
    Settings::remove(QStringLiteral("Backup/LastFolder"));
    EXPECT_EQ(Settings::get(QStringLiteral("Backup/LastFolder"), QStringLiteral("def")).toString(), QStringLiteral("def"));
}

#include "platform/PasswordHash.h"

TEST(PasswordHashing, SaltedAndVerifiable) {
    const QString a = hashPassword(QStringLiteral("O'Neil#1"));
    EXPECT_NE(a, hashPassword(QStringLiteral("O'Neil#1"))) << "each hash carries its own salt";
    EXPECT_FALSE(a.contains(QStringLiteral("O'Neil")));
    EXPECT_TRUE(verifyPassword(a, QStringLiteral("O'Neil#1")));
    EXPECT_FALSE(verifyPassword(a, QStringLiteral("o'neil#1")));
    EXPECT_FALSE(verifyPassword(QStringLiteral("O'Neil#1"), QStringLiteral("O'Neil#1"))) << "plain text is never a match";
}
