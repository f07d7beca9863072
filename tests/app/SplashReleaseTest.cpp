// The splash window's release check: reading the service's answer, the panel, the hand-over to
// the updater.
#include "LocalHttpServer.h"
#include "MainWindowFixture.h"
#include "PlantedNames.h"

#include "app/ReleaseCheck.h"
#include "app/frmSplash.h"
#include "common/SharedRoutines.h"
#include "common/SmsGateway.h"
#include "platform/OwnFiles.h"
#include "platform/Settings.h"
#include "ui/InputHold.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QScopeGuard>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <atomic>

using namespace vantrel;

namespace {

// Answers every GET with one fixed body and keeps the request lines.
struct StubService : LocalHttpServer {
    explicit StubService(const std::string& body, const char* status = "200 OK")
        : LocalHttpServer(response(status, QByteArray::fromStdString(body), "Content-Type: text/html\r\n"), 0) {}
    QStringList requests() { return requestLines(); }
};

struct SplashTest : MainWindowTest {
    void TearDown() override {
        Settings::remove(QStringLiteral("Service/Address"));
        LatestReleaseVersion.clear();
        UpdatePictureName.clear();
        MainWindowTest::TearDown();
    }
};

} // namespace

TEST(ReleaseAnswer, OnlyAJsonObjectAnnouncesARelease) {
    EXPECT_FALSE(parseReleaseDetails(QStringLiteral("null")));
    EXPECT_FALSE(parseReleaseDetails(QString()));
    EXPECT_FALSE(parseReleaseDetails(QStringLiteral("<html><body>502 Bad Gateway</body></html>")));
    EXPECT_FALSE(parseReleaseDetails(QStringLiteral("{\"title\": \"cut off")));
    EXPECT_FALSE(parseReleaseDetails(QStringLiteral("\"just text\"")));

    const auto full = parseReleaseDetails(QStringLiteral(
        "{\"title\":\"Big Update\",\"whatsnew\":\"Faster \\\"bills\\\"\",\"version\":250401,\"askupdate\":1,\"jpgfilename\":\"u1.jpg\"}"));
    ASSERT_TRUE(full);
    EXPECT_EQ(full->title, QStringLiteral("Big Update"));
    EXPECT_EQ(full->whatsnew, QStringLiteral("Faster \"bills\""));
    EXPECT_EQ(full->version, QStringLiteral("250401"));
    EXPECT_TRUE(full->askUpdate);
    EXPECT_EQ(full->jpgfilename, QStringLiteral("u1.jpg"));

    // A one-element array, single quotes, brackets inside values dropped, missing keys empty.
    const auto wrapped = parseReleaseDetails(QStringLiteral(" [{'version':'250324','askupdate':'1','whatsnew':'Fixed [12] issues'}] "));
    ASSERT_TRUE(wrapped);
    EXPECT_EQ(wrapped->version, QStringLiteral("250324"));
    EXPECT_TRUE(wrapped->askUpdate);
    EXPECT_EQ(wrapped->whatsnew, QStringLiteral("Fixed 12 issues"));
    EXPECT_EQ(wrapped->title, QString());

    // A picture name that reaches outside the updates folder is not taken.
    for (const char* bad : {"../AutoUp.exe", "/etc/passwd", "a\\\\b.jpg", ".."}) {
        const auto d = parseReleaseDetails(QStringLiteral("{\"askupdate\":0,\"jpgfilename\":\"%1\"}").arg(QLatin1String(bad)));
        ASSERT_TRUE(d) << bad;
        EXPECT_EQ(d->jpgfilename, QString()) << bad;
        EXPECT_FALSE(d->askUpdate);
    }
}

TEST_F(SplashTest, OfflineSplashShowsNoPanelAndKeepsItsTimer) {
    frmSplash splash;
    EXPECT_EQ(ReleaseTag, QStringLiteral("250324"));
    EXPECT_TRUE(splash.findChild<QWidget*>(QStringLiteral("fraNewVersion"))->isHidden());
    EXPECT_TRUE(splash.timerRunning());
    EXPECT_EQ(splash.findChild<QLabel*>(QStringLiteral("lblCurrentVersion"))->text(), QStringLiteral("Current Version : #250324"));
}

TEST_F(SplashTest, AnnouncedReleaseShowsThePanelAndWaits) {
    struct Case {
        std::string body;
        bool panel;
        bool updateButton;
        const char* status = "200 OK";
    };
    const Case cases[] = {
        {"null", false, false},
        {"<html>Service moved</html>", true, false},  // not read as a release: the fixed captions wait
        {"<html>Bad Gateway</html>", true, false, "502 Bad Gateway"},  // an error page is an answer too
        {"{\"title\": \"cut off", true, false},
        {"[{\"title\":\"T\",\"version\":\"250324\",\"askupdate\":1}]", true, false},  // this release: no update
        {"{\"title\":\"T\",\"version\":\"250501\",\"askupdate\":0}", true, false},
        {"{\"title\":\"New\",\"whatsnew\":\"More\",\"version\":\"250501\",\"askupdate\":1}", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        StubService service(c.body, c.status);
        Settings::set(QStringLiteral("Service/Address"), service.address());
        LatestReleaseVersion.clear();
        frmSplash splash;
        ASSERT_TRUE(QTest::qWaitFor([&splash] { return !splash.checkingRelease(); }, 10000));
        EXPECT_EQ(!splash.findChild<QWidget*>(QStringLiteral("fraNewVersion"))->isHidden(), c.panel);
        EXPECT_EQ(splash.timerRunning(), !c.panel);
        EXPECT_EQ(!splash.findChild<QAbstractButton*>(QStringLiteral("cmdUpdateSoftware"))->isHidden(), c.updateButton);
        ASSERT_EQ(service.requests().size(), 1);
        EXPECT_EQ(service.requests().first(), QStringLiteral("GET /test/json.php?type=releasedetails&software=VANTREL12 HTTP/1.1"));
        if (c.panel && c.body.front() == '<') {
            EXPECT_EQ(splash.findChild<QLabel*>(QStringLiteral("lblTitle"))->text(), QStringLiteral("Real Time Benifits"));
            EXPECT_EQ(splash.findChild<QLabel*>(QStringLiteral("lblWhatsNew"))->text(), QString());
            EXPECT_EQ(LatestReleaseVersion, QString());
        }
        if (c.updateButton) {
            EXPECT_EQ(splash.findChild<QLabel*>(QStringLiteral("lblTitle"))->text(), QStringLiteral("New"));
            EXPECT_EQ(splash.findChild<QLabel*>(QStringLiteral("lblNewVersion"))->text(), QStringLiteral("Release Version : #250501"));
            EXPECT_EQ(LatestReleaseVersion, QStringLiteral("250501"));
        }
    }
}

TEST_F(SplashTest, SplashComesIntoViewOnlyOnceTheServiceHasAnswered) {
    LocalHttpServer service(LocalHttpServer::response("200 OK", "{\"title\":\"Late\",\"version\":\"250501\",\"askupdate\":1}"), 1,
                            false, 800);
    Settings::set(QStringLiteral("Service/Address"), service.address());
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(10);
    // Shown as the program shows it; the answer is still out.
    auto* splash = Screens::get<frmSplash>(false);
    EXPECT_TRUE(splash->checkingRelease());
    EXPECT_FALSE(splash->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([splash] { return !splash->checkingRelease(); }, 10000));
    // The program went on meanwhile: timers ran, nothing froze.
    EXPECT_GT(ticks, 0);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_TRUE(splash->findChild<QWidget*>(QStringLiteral("fraNewVersion"))->isVisible());
    EXPECT_EQ(splash->findChild<QLabel*>(QStringLiteral("lblTitle"))->text(), QStringLiteral("Late"));
    EXPECT_FALSE(splash->timerRunning());
}

TEST_F(SplashTest, NothingAnnouncedShowsThePictureUntilItsTimeIsUp) {
    registerFake(QStringLiteral("frmCompanyList"));
    struct Case {
        int answerMs;
        bool comesIntoView;
    };
    // Answered in time, the picture shows for the rest of its 3.5 seconds; answered later, the
    // company list follows at once and the splash never shows.
    for (const Case c : {Case{300, true}, Case{4000, false}}) {
        SCOPED_TRACE(c.answerMs);
        LocalHttpServer service(LocalHttpServer::response("200 OK", "null"), 1, false, c.answerMs);
        Settings::set(QStringLiteral("Service/Address"), service.address());
        bool shown = false;
        QPointer<frmSplash> splash = new frmSplash;
        struct ShowSpy : QObject {
            bool& seen;
            explicit ShowSpy(bool& s) : seen(s) {}
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::Show) seen = true;
                return false;
            }
        } spy(shown);
        splash->installEventFilter(&spy);
        Screens::adopt(splash, QStringLiteral("frmSplash"), false);
        EXPECT_FALSE(shown);
        ASSERT_TRUE(QTest::qWaitFor([&splash] { return !splash || !splash->checkingRelease(); }, 10000));
        EXPECT_EQ(shown, c.comesIntoView);
        if (c.comesIntoView) {
            EXPECT_TRUE(splash->timerRunning());
            EXPECT_TRUE(splash->findChild<QWidget*>(QStringLiteral("fraNewVersion"))->isHidden());
            ASSERT_TRUE(QTest::qWaitFor([&splash] { return splash.isNull(); }, 10000));
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(splash.isNull());
        EXPECT_EQ(childNames(), QStringList{QStringLiteral("frmCompanyList")});
        Screens::closeChildren();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(SplashTest, LeavingOpensTheCompanyList) {
    registerFake(QStringLiteral("frmCompanyList"));
    auto* splash = new frmSplash;
    splash->show();
    QPointer<frmSplash> alive = splash;
    QTest::keyClick(splash, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(childNames(), QStringList{QStringLiteral("frmCompanyList")});
}

TEST_F(SplashTest, UpdateHandsOverToTheUpdaterInTheHome) {
    // A program of a name of its own stands for this program, so that the copies counted are real
    // processes and no other test's.
    const QString name = QStringLiteral("Vantrel-Copy-%1.exe").arg(QCoreApplication::applicationPid());
    const QString program = home.file(name);
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), program));
    QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);

    QString started;
    bool quit = false;
    UpdaterHandOver h = programHandOver(program);
    h.home = home.path();
    h.productCode = QStringLiteral("VANTREL12");
    h.exeName = QStringLiteral("vantrel");
    h.waitMs = 0;
    h.start = [&started](const QString& p) {
        started = p;
        return true;
    };
    h.quit = [&quit] { quit = true; };

    // One other copy running: nothing is written or started.
    QProcess other;
    other.start(program, {QStringLiteral("30")});
    ASSERT_TRUE(other.waitForStarted());
    EXPECT_EQ(handOverToUpdater(h), HandOverResult::OtherCopyRunning);
    EXPECT_TRUE(started.isEmpty());
    EXPECT_FALSE(quit);
    EXPECT_FALSE(QFile::exists(home.file(QStringLiteral("software.txt"))));
    other.kill();
    ASSERT_TRUE(other.waitForFinished(5000));

    // Nothing fit to run as the updater: refused, nothing written, started or ended.
    setToolsFolder(home.file(QStringLiteral("no-tools")));
    const auto back = qScopeGuard([] { setToolsFolder({}); });
    EXPECT_THROW(handOverToUpdater(h), AppError);
    EXPECT_TRUE(started.isEmpty());
    EXPECT_FALSE(quit);
    EXPECT_FALSE(QFile::exists(home.file(QStringLiteral("software.txt"))));

    // Links planted at the hand-over files' names, and a script anyone may write as the updater.
    auto read = [](const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QString::fromUtf8(file.readAll());
    };
    const QString mine = home.file(QStringLiteral("mine.txt"));
    QFile own(mine);
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("my own words");
    own.close();
    ASSERT_TRUE(QFile::link(mine, home.file(QStringLiteral("software.txt"))));
    ASSERT_TRUE(QFile::link(home.file(QStringLiteral("nowhere.txt")), home.file(QStringLiteral("temp.txt"))));
    QFile planted(home.file(QStringLiteral("AutoUp.exe")));
    ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
    planted.write("#!/bin/sh\ntouch planted\n");
    planted.close();
    QFile::setPermissions(planted.fileName(), QFileDevice::Permissions(0x7777));

    // Alone: a checked copy of the installed updater, in the user's own temporary folder, is started
    // and the program ends; the script planted in the home is neither run nor needed.
    setToolsFolder(QStringLiteral(VANTREL_BINARY_DIR "/tools"));
    EXPECT_EQ(handOverToUpdater(h), HandOverResult::Started);
    EXPECT_TRUE(started.startsWith(temporaryFolder() + QLatin1Char('/'))) << started.toStdString();
    EXPECT_EQ(QFileInfo(started).fileName(), QStringLiteral("AutoUp.exe"));
    EXPECT_TRUE(quit);
    EXPECT_TRUE(isOwnTool(started));
    QFile installed(QStringLiteral(VANTREL_BINARY_DIR "/tools/AutoUp/AutoUp.exe"));
    ASSERT_TRUE(installed.open(QIODevice::ReadOnly));
    QFile copy(started);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), installed.readAll());
    EXPECT_TRUE(read(home.file(QStringLiteral("AutoUp.exe"))).contains(QStringLiteral("planted")));
    EXPECT_FALSE(QFileInfo::exists(home.file(QStringLiteral("planted"))));
    EXPECT_EQ(read(home.file(QStringLiteral("software.txt"))), QStringLiteral("VANTREL12\r\n"));
    EXPECT_EQ(read(home.file(QStringLiteral("temp.txt"))), QStringLiteral("vantrel\r\n"));
    EXPECT_FALSE(QFileInfo(home.file(QStringLiteral("software.txt"))).isSymLink());
    EXPECT_EQ(read(mine), QStringLiteral("my own words"));
    EXPECT_FALSE(QFile::exists(home.file(QStringLiteral("nowhere.txt"))));

    // The program's own start runs the updater in the home, where the hand-over files are.
    QTemporaryDir elsewhere;
    const QString updater = elsewhere.filePath(QStringLiteral("AutoUp.exe"));
    QFile script(updater);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\ncat software.txt > found.txt\n");
    script.close();
    QFile::setPermissions(updater, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_TRUE(programHandOver(program).start(updater));
    const QString found = home.file(QStringLiteral("found.txt"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(found).size() > 0; }, 10000));
    EXPECT_EQ(read(found), QStringLiteral("VANTREL12\r\n"));

    // An updater that does not start (a temporary folder where nothing may run): the program says
    // so and goes on, rather than ending with no update under way.
    quit = false;
    h.start = [](const QString&) { return false; };
    EXPECT_THROW(handOverToUpdater(h), AppError);
    EXPECT_FALSE(quit);
}

TEST_F(SplashTest, EmptyMobileNumberSendsNothing) {
    StubService service("{\"version\":\"250501\",\"askupdate\":1}");
    Settings::set(QStringLiteral("Service/Address"), service.address());
    dialogs.type(QString());
    frmSplash splash;
    splash.findChild<QAbstractButton*>(QStringLiteral("cmdUpdateSoftware"))->click();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].kind, DialogCall::Kind::Input);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("Enter Your Mobile No."));
    ASSERT_TRUE(QTest::qWaitFor([&splash] { return !splash.checkingRelease(); }, 10000));
    EXPECT_EQ(service.requests().size(), 1);  // only the release check
    EXPECT_TRUE(messages().isEmpty());
}

// The update is asked for on a worker while the splash waits: its thread goes on (timers, painting)
// and takes no input meanwhile, and what the service did is said when the wait ends.
TEST_F(SplashTest, TheUpdateIsAskedForOnAWorkerWhileTheSplashWaits) {
    LocalHttpServer service({}, 1, true);  // takes the request and drops it unanswered after two seconds
    frmSplash splash;                      // no service yet: no release check
    Settings::set(QStringLiteral("Service/Address"), service.address());
    dialogs.type(QStringLiteral("9876543210"));
    bool ticked = false;
    bool held = false;
    QTimer::singleShot(300, &splash, [&] {
        ticked = true;
        held = InputHold::active();
    });
    splash.findChild<QAbstractButton*>(QStringLiteral("cmdUpdateSoftware"))->click();
    EXPECT_TRUE(ticked);
    EXPECT_TRUE(held);
    ASSERT_EQ(service.requestLines().size(), 1);
    EXPECT_TRUE(service.requestLines()[0].startsWith(QStringLiteral("GET /test/json.php?type=getautoupdate&mobile=9876543210&")))
        << service.requestLines()[0].toStdString();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith(QStringLiteral("Error 0"))) << messages()[0].toStdString();
}

TEST_F(SplashTest, LoginFetchesTheAnnouncedPictureIntoTheUpdatesFolder) {
    QByteArray jpeg("\xFF\xD8\xFF\xE0 picture bytes \x00\x01\x02", 24);
    LocalHttpServer service(LocalHttpServer::response("200 OK", jpeg, "Content-Type: image/jpeg\r\n"), 0);
    Settings::set(QStringLiteral("Service/Address"), service.address());
    auto fetch = [] {
        std::optional<bool> stored;
        DownloadUpdaterFiles([&stored](bool ok) { stored = ok; });
        EXPECT_TRUE(QTest::qWaitFor([&stored] { return stored.has_value(); }, 10000));
        return stored.value_or(false);
    };

    UpdatePictureName.clear();
    EXPECT_FALSE(fetch()) << "nothing announced, nothing fetched";
    EXPECT_TRUE(service.requestLines().isEmpty());

    UpdatePictureName = QStringLiteral("news 1.jpg");
    ASSERT_TRUE(fetch());
    EXPECT_EQ(service.requestLines(), QStringList{QStringLiteral("GET /Updates/news%201.jpg HTTP/1.1")});
    QFile file(home.file(QStringLiteral("Updates/news 1.jpg")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), jpeg);

    // A link a desk user planted at the picture's name is replaced by the picture; the file of the
    // user's own it points to stays as it was.
    const QString outside = home.file(QStringLiteral("outside.txt"));
    planted::ownFile(outside, "the user's own file");
    UpdatePictureName = QStringLiteral("news 2.jpg");
    ASSERT_TRUE(QFile::link(outside, home.file(QStringLiteral("Updates/news 2.jpg"))));
    ASSERT_TRUE(fetch());
    EXPECT_FALSE(QFileInfo(home.file(QStringLiteral("Updates/news 2.jpg"))).isSymLink());
    EXPECT_EQ(planted::contents(outside), QByteArray("the user's own file"));

    // A name that would leave the folder is never used; the updater is never fetched.
    UpdatePictureName = QStringLiteral("../AutoUp.exe");
    EXPECT_FALSE(fetch());
    EXPECT_EQ(service.requestLines().size(), 2);
}

// The announced picture is read from the home, where any desk user of the clinic's group may put
// something else at its name: a pipe planted there (the download failed, say) holds no desk's start;
// no picture shows. A picture there shows.
TEST_F(SplashTest, APipeAtThePicturesNameHoldsNoStart) {
    ASSERT_TRUE(QDir().mkpath(home.file(QStringLiteral("Updates"))));
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(home.file(QStringLiteral("Updates/news 1.png"))));
    planted::Pipe pipe(home.file(QStringLiteral("Updates/news 2.jpg")));
    ASSERT_TRUE(pipe.made());
    for (const auto& [name, shows] : {std::pair{"news 1.png", true}, std::pair{"news 2.jpg", false}}) {
        SCOPED_TRACE(name);
        frmSplash splash;
        ReleaseDetails release;
        release.title = QStringLiteral("New");
        release.version = QStringLiteral("250501");
        release.jpgfilename = QString::fromUtf8(name);
        splash.showRelease(release);
        EXPECT_EQ(!splash.findChild<QLabel*>(QStringLiteral("Image1"))->pixmap().isNull(), shows);
    }
    EXPECT_FALSE(pipe.heldAReader());
}

// What the release service sends is text: markup in it names no picture, file or link.
TEST_F(SplashTest, TheServicesTextsShowAsPlainText) {
    const std::string title = "<img src='" + home.file(QStringLiteral("private.png")).toStdString() + "'>";
    StubService service("{\"title\":\"" + title + "\",\"whatsnew\":\"<a href='http://x.example'>new</a>\",\"version\":\"<b>9</b>\",\"askupdate\":0}");
    Settings::set(QStringLiteral("Service/Address"), service.address());
    frmSplash splash;
    ASSERT_TRUE(QTest::qWaitFor([&splash] { return !splash.checkingRelease(); }, 10000));
    const std::pair<const char*, QString> shown[] = {{"lblTitle", QString::fromStdString(title)},
                                                      {"lblWhatsNew", QStringLiteral("<a href='http://x.example'>new</a>")},
                                                      {"lblNewVersion", QStringLiteral("Release Version : #<b>9</b>")}};
    for (const auto& [name, text] : shown) {
        auto* label = splash.findChild<QLabel*>(QLatin1String(name));
        ASSERT_NE(label, nullptr) << name;
        EXPECT_EQ(label->text(), text) << name;
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << name;
    }
}

// A release text longer than the panel can show (a page of 200,000 characters) shows its head,
// said as cut.
TEST_F(SplashTest, AHugeReleaseTextShowsWhatThePanelCanShow) {
    const std::string whatsnew(200000, 'n');
    StubService service("{\"title\":\"New\",\"whatsnew\":\"" + whatsnew + "\",\"version\":\"250501\",\"askupdate\":0}");
    Settings::set(QStringLiteral("Service/Address"), service.address());
    frmSplash splash;
    ASSERT_TRUE(QTest::qWaitFor([&splash] { return !splash.checkingRelease(); }, 10000));
    EXPECT_EQ(splash.findChild<QLabel*>(QStringLiteral("lblWhatsNew"))->text(),
              QString(300, QLatin1Char('n')) + QStringLiteral("... (cut: 200000 characters in all)"));
    EXPECT_EQ(splash.findChild<QLabel*>(QStringLiteral("lblTitle"))->text(), QStringLiteral("New"));
}

// The release picture fetched at each login waits on a slow server apart from the desk's own
// network work: four logins' downloads do not hold up a patient's text.
TEST_F(SplashTest, PictureDownloadsNeverHoldUpTheDesksSends) {
    std::atomic<int> ended{0};
    {
        HoldingServer slow(200);  // a byte every fifth of a second, for ever
        Settings::set(QStringLiteral("Service/Address"), slow.address());
        UpdatePictureName = QStringLiteral("news.jpg");
        for (int i = 0; i < 4; ++i) DownloadUpdaterFiles([&ended](bool) { ++ended; });
        ASSERT_TRUE(QTest::qWaitFor([&slow] { return slow.connections() >= 1; }, 10000));
        LocalHttpServer gateway(LocalHttpServer::response("200 OK", "OK 55"));
        const SmsResult r = sendSmsWaiting(nullptr, {gateway.url(QStringLiteral("/push?to=")), {}, QStringLiteral("&msg=")},
                                           QStringLiteral("9876543210"), QStringLiteral("Your token is 7"));
        EXPECT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_EQ(r.answer, QStringLiteral("OK 55"));
        EXPECT_EQ(gateway.requestLines().size(), 1);
    }
    // The server gone, each download ends as failed.
    EXPECT_TRUE(QTest::qWaitFor([&ended] { return ended == 4; }, 30000));
}
