/*
 * Runs the platform services against real counterparts on the local machine: an HTTP server with a
 * canned reply, a Python FTP server as a child process, a running copy of sleep, and files on
 * disk. The longest test moves an upload forward step by step, using the words the FTP server
 * prints, and compares snapshots of this process's sockets taken between those steps. Its upload
 * runs on a second thread, which shares the stop flag and the result with the test thread. The
 * other tests call a service and check what it returns.
 */
#include "LocalHttpServer.h"
#include "TempHome.h"
#include "platform/Desktop.h"
#include "platform/Http.h"
#include "platform/Processes.h"
#include "platform/Settings.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <curl/curl.h>

#include <atomic>
#include <map>
#include <thread>

#include <sys/socket.h>
#include <unistd.h>

using namespace vantrel;

TEST(Http, GetReturnsTheBodyAndEncodesParameters) {
    LocalHttpServer server("HTTP/1.1 200 OK\r\nContent-Length: 12\r\nConnection: close\r\n\r\nMessage sent");
    const QString msg = QStringLiteral("Dear Ram & Co, pay 100%? #1");
    const HttpResult r = httpGet(server.url(QStringLiteral("/send?msg=") + percentEncode(msg)), 5000);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, QStringLiteral("Message sent"));
    // Left unencoded, the & would end the parameter after "Dear Ram " and the # would start a
    // fragment. The message's own % has to arrive as %25.
    EXPECT_TRUE(server.request().startsWith("GET /send?msg=Dear%20Ram%20%26%20Co%2C%20pay%20100%25%3F%20%231 HTTP/1.1"))
        << server.request().constData();
}

TEST(Http, TimeoutAndRefusedAddressesFailCleanly) {
    LocalHttpServer silent("", 1, true);
    const HttpResult r = httpGet(silent.url(QStringLiteral("/")), 300);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    // libcurl can read file addresses itself, so a local file that exists must still be turned
    // down by its scheme.
    EXPECT_FALSE(httpGet(QStringLiteral("file:///etc/passwd")).ok);
    EXPECT_FALSE(httpGet(QStringLiteral("not a url")).ok);
}

namespace {

// This process's sockets: each number with the socket it stands for now.
std::map<int, QString> openSockets() {
    std::map<int, QString> out;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    // A socket's link points to no real path, and QDir lists such broken links under the System
    // filter.
    for (const QString& n : fds.entryList(QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = QFile::symLinkTarget(fds.filePath(n));
        // symLinkTarget makes the link text absolute, so "socket:" is not at the front. The number
        // inside the text tells one socket from another even when a descriptor number is used
        // again.
        if (target.contains(QLatin1String("socket:"))) out[n.toInt()] = target;
    }
    return out;
}

bool has(const std::map<int, QString>& sockets, const QString& socket) {
    return std::any_of(sockets.begin(), sockets.end(), [&socket](const auto& s) { return s.second == socket; });
}

// What an upload sends, read from the front without moving the rest.
struct Sending {
    QByteArray bytes;
    // Stays between 0 and the size of bytes, so the remainder worked out in readBytes is not
    // negative when it becomes unsigned.
    qsizetype at = 0;
};

// libcurl's read callback. With 10 bytes left and room for 16 it hands over 10; the next call
// returns 0, which libcurl takes as the end of the data.
size_t readBytes(char* buffer, size_t size, size_t n, void* user) {
    auto* sending = static_cast<Sending*>(user);
    const size_t take = std::min(size * n, static_cast<size_t>(sending->bytes.size() - sending->at));
    memcpy(buffer, sending->bytes.constData() + sending->at, take);
    sending->at += static_cast<qsizetype>(take);
    return take;
}

// Output gathers in said across calls, so a word split between two reads is still found and one
// that came early is not lost. Gives up after 100 waits of 200 ms, about 20 seconds.
bool waitFor(QProcess& p, const QByteArray& word, QByteArray& said) {
    for (int i = 0; i < 100 && !said.contains(word); ++i) {
        p.waitForReadyRead(200);
        said += p.readAllStandardOutput();
    }
    return said.contains(word);
}

} // namespace

// An upload closes its data connection before the server's last word; when the exchange is then
// given up, the socket that took the closed one's number belongs to someone else and stays whole.
TEST(Http, AGivenUpExchangeCutsOnlyTheSocketsItStillHolds) {
    const int port = freeLocalPort();
    QProcess server;
    server.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(VANTREL_SOURCE_DIR "/tests/platform/data/ftp_server.py"), QString::number(port)});
    QByteArray said;
    ASSERT_TRUE(waitFor(server, "ready", said));
    // Taken before the exchange starts, so that its connections are missing here.
    const auto before = openSockets();

    std::atomic<bool> stop{false};
    WatchedExchange x;
    std::thread exchange([&] {
        const ExchangeWatch watch(&stop);
        // Far more than the connection buffers take in: the data connection stays open until the
        // server reads.
        Sending file{QByteArray(16 * 1024 * 1024, 'b')};
        CURL* curl = curl_easy_init();
        const QByteArray url = QStringLiteral("ftp://127.0.0.1:%1/bill.pdf").arg(port).toUtf8();
        curl_easy_setopt(curl, CURLOPT_URL, url.constData());
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, readBytes);
        curl_easy_setopt(curl, CURLOPT_READDATA, &file);
        // curl_easy_setopt is variadic and converts nothing, so the size must be passed as exactly
        // curl_off_t.
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(file.bytes.size()));
        x = performWatched(curl, 60000);
    });
    // A failed ASSERT returns from the test at once, and destroying a joinable std::thread ends
    // the program. Declared after the thread, this is destroyed first and stops and joins it.
    struct Ending {
        std::thread& exchange;
        std::atomic<bool>& stop;
        ~Ending() {
            stop = true;
            if (exchange.joinable()) exchange.join();
        }
    } ending{exchange, stop};
    ASSERT_TRUE(waitFor(server, "data", said));
    const auto during = openSockets();
    server.write("go\n");
    ASSERT_TRUE(waitFor(server, "stored", said));
    const auto after = openSockets();
    // By the socket, not the number: another test's server may close one of its own meanwhile.
    std::vector<int> closed;
    // With A before, A, B and C during, and A and B after, the one picked is C.
    for (const auto& [fd, socket] : during)
        if (!has(before, socket) && !has(after, socket)) closed.push_back(fd);
    auto list = [](const std::map<int, QString>& sockets) {
        QStringList out;
        for (const auto& [fd, socket] : sockets) out << QString::number(fd) + QLatin1Char('=') + socket;
        return out.join(QLatin1Char(' ')).toStdString();
    };
    ASSERT_EQ(closed.size(), 1u) << "the exchange's data connection; before: " << list(before) << "; during: " << list(during)
                                 << "; after: " << list(after);
    // dup2 silently closes whatever holds its target number, so the number must be unused before
    // it is taken.
    ASSERT_EQ(after.count(closed[0]), 0u) << "its number is free";

    // A connection of another's under the closed one's number.
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    // socketpair may already have given out the wanted number; closing pair[0] would then close
    // the socket under test.
    if (pair[0] != closed[0]) {
        ASSERT_EQ(dup2(pair[0], closed[0]), closed[0]);
        ::close(pair[0]);
        pair[0] = closed[0];
    }
    stop = true;
    // The join also makes the thread's write to x visible to the checks below.
    exchange.join();
    EXPECT_TRUE(x.stopped);
    EXPECT_NE(x.code, CURLE_OK);
    // MSG_NOSIGNAL turns a cut connection into a failed check instead of a SIGPIPE that kills the
    // test run.
    EXPECT_EQ(send(pair[0], "x", 1, MSG_NOSIGNAL), 1);
    char c = 0;
    EXPECT_EQ(recv(pair[1], &c, 1, MSG_DONTWAIT), 1);
    ::close(pair[0]);
    ::close(pair[1]);
    server.kill();
    server.waitForFinished(5000);
}

TEST_F(TempHomeTest, ProcessesAreFoundAndEndedByName) {
    // A copy of sleep under a name of its own, so ending it touches no other process.
    const QString name = QStringLiteral("Vantrel-Sleeper-%1.exe").arg(QCoreApplication::applicationPid());
    const QString program = home.file(name);
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), program));
    QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
    QProcess p;
    p.start(program, {QStringLiteral("30")});
    ASSERT_TRUE(p.waitForStarted());
    EXPECT_TRUE(processesByName(name.toUpper()).contains(p.processId()));
    EXPECT_EQ(endProcessByName(name), 1);
    // Waiting also reaps the child, which would otherwise remain in the process table as a zombie
    // during the next lookup.
    EXPECT_TRUE(p.waitForFinished(5000));
    EXPECT_TRUE(processesByName(name).isEmpty());
    EXPECT_TRUE(processesByName(QStringLiteral("no-such-program.exe")).isEmpty());
}

TEST_F(TempHomeTest, DesktopOpensOnlyWebLinksAndExistingFiles) {
    const QString file = home.file(QStringLiteral("bill.pdf"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF");
    f.close();
    // The folder flag decides for a directory: the same home path is refused without it and
    // accepted with it. A bare relative name is refused.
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
    // The default comes back only if the key is really gone; the quote in the stored value had to
    // survive unchanged.
    EXPECT_EQ(Settings::get(QStringLiteral("Backup/LastFolder"), QStringLiteral("def")).toString(), QStringLiteral("def"));
}

#include "platform/PasswordHash.h"

TEST(PasswordHashing, SaltedAndVerifiable) {
    const QString a = hashPassword(QStringLiteral("O'Neil#1"));
    EXPECT_NE(a, hashPassword(QStringLiteral("O'Neil#1"))) << "each hash carries its own salt";
    EXPECT_FALSE(a.contains(QStringLiteral("O'Neil")));
    EXPECT_TRUE(verifyPassword(a, QStringLiteral("O'Neil#1")));
    EXPECT_FALSE(verifyPassword(a, QStringLiteral("o'neil#1")));
    // A stored value that is not a hash must fail even when it equals the password typed.
    EXPECT_FALSE(verifyPassword(QStringLiteral("O'Neil#1"), QStringLiteral("O'Neil#1"))) << "plain text is never a match";
}
