#include "LocalHttpServer.h"
#include "TempHome.h"
#include "platform/Desktop.h"
#include "platform/Http.h"
#include "platform/Processes.h"
#include "platform/Settings.h"

#include <QFile>
#include <QProcess>

using namespace vantrel;

TEST(Http, GetReturnsTheBodyAndEncodesParameters) {
    LocalHttpServer server("HTTP/1.1 200 OK\r\nContent-Length: 12\r\nConnection: close\r\n\r\nMessage sent");
    const QString msg = QStringLiteral("Dear Ram & Co, pay 100%? #1");
    const HttpResult r = httpGet(server.url(QStringLiteral("/send?msg=") + percentEncode(msg)), 5000);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, QStringLiteral("Message sent"));
    EXPECT_TRUE(server.request().startsWith("GET /send?msg=Dear%20Ram%20%26%20Co%2C%20pay%20100%25%3F%20%231 HTTP/1.1"))
        << server.request().constData();
}

TEST(Http, TimeoutAndRefusedAddressesFailCleanly) {
    LocalHttpServer silent("", 1, true);
    const HttpResult r = httpGet(silent.url(QStringLiteral("/")), 300);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_FALSE(httpGet(QStringLiteral("file:///etc/passwd")).ok);
    EXPECT_FALSE(httpGet(QStringLiteral("not a url")).ok);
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
