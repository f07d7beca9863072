#include "LocalHttpServer.h"
#include "PrintingFixture.h"
#include "printing/Mail.h"
#include "printing/Prompts.h"

#include "platform/Http.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <thread>

using namespace vantrel;

namespace {

struct Shown {
    QMessageBox::Icon icon;
    QString title, text;
};

class MailTest : public PrintingTest {
protected:
    void SetUp() override {
        PrintingTest::SetUp();
        saved_ = setDialogHandler([this](const DialogCall& c) {
            shown.push_back({c.icon, c.title, c.text});
            return DialogAnswer{};
        });
    }
    void TearDown() override {
        setDialogHandler(saved_);
        PrintingTest::TearDown();
    }
    std::vector<Shown> shown;

private:
    DialogHandler saved_;
};


// A local SMTP server with TLS from the first byte and a certificate made for this test only;
// `mode` is one of the server script's (empty: it confirms every message).
class LocalSmtp {
public:
    explicit LocalSmtp(const QString& dir, const QString& mode = {}) : dir_(dir) {
        port = freeLocalPort();
        cert = dir + QStringLiteral("/cert.pem");
        const QString key = dir + QStringLiteral("/key.pem");
        QProcess openssl;
        openssl.setStandardOutputFile(QProcess::nullDevice());
        openssl.setStandardErrorFile(QProcess::nullDevice());
        openssl.start(QStringLiteral("openssl"),
                          {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                           QStringLiteral("-nodes"), QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert,
                           QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                           QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1")});
        openssl.waitForFinished(30000);
        maildir = dir + QStringLiteral("/mail");
        server_.setProcessChannelMode(QProcess::MergedChannels);
        server_.start(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral(VANTREL_SOURCE_DIR "/tests/printing/data/smtp_server.py"), QString::number(port), cert, key,
                       maildir, QStringLiteral("clinic@gmail.com"), QStringLiteral("s3cret"), mode});
        for (int i = 0; i < 100 && !output_.contains("ready"); ++i) {
            server_.waitForReadyRead(200);
            output_ += server_.readAll();
        }
    }
    ~LocalSmtp() {
        server_.kill();
        server_.waitForFinished(5000);
    }
    bool ready() const { return output_.contains("ready"); }
    QStringList messages() const {
        QStringList files;
        for (const QString& f : QDir(maildir + QStringLiteral("/new")).entryList(QDir::Files)) files << maildir + QStringLiteral("/new/") + f;
        return files;
    }
    QByteArray output() const { return output_; }

    int port = 0;
    QString cert, maildir;

private:
    QString dir_;
    QProcess server_;
    QByteArray output_;
};

QByteArray python(const QString& code, const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), code} + args);
    p.waitForFinished(20000);
    return p.readAllStandardOutput();
}

TEST_F(MailTest, AttachmentReachesTheServerIntact) {
    QTemporaryDir dir;
    LocalSmtp smtp(dir.path());
    ASSERT_TRUE(smtp.ready()) << smtp.output().constData();

    QByteArray content("%PDF-1.4\n");
    for (int i = 0; i < 5000; ++i) content.append(static_cast<char>(i % 256));
    const QString attachment = writeFile(QStringLiteral("PDFs/13122026101500.pdf"), content);

    MailTransport t{QStringLiteral("127.0.0.1"), smtp.port, QStringLiteral("clinic@gmail.com"), QStringLiteral("s3cret"), 40, smtp.cert};
    const MailMessage m = billMail(QStringLiteral("B-17"), QStringLiteral("patient@example.org"), QStringLiteral("Sunrise Clinic"),
                                   QStringLiteral("clinic@gmail.com"), attachment, QStringLiteral("https://maker.example"));
    EXPECT_TRUE(SendMailmod(m, t));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, QStringLiteral("Sucess"));
    EXPECT_EQ(shown[0].text, QStringLiteral("Email(s) sent sucessfully."));

    const QStringList received = smtp.messages();
    ASSERT_EQ(received.size(), 1);
    const QString extract = QStringLiteral(
        "import email,sys\n"
        "m=email.message_from_binary_file(open(sys.argv[1],'rb'))\n"
        "parts=[p for p in m.walk() if not p.is_multipart()]\n"
        "sys.stdout.buffer.write(parts[int(sys.argv[2])].get_payload(decode=True))\n");
    EXPECT_EQ(python(extract, {received[0], QStringLiteral("1")}), content);
    EXPECT_EQ(python(extract, {received[0], QStringLiteral("0")}),
              QByteArray("Kindly Find Attached herewith Invoice No. :\r\r......Mail Sent Via Quorvix |   A Complete Business "
                         "Solution  By https://maker.example"));
    const QByteArray headers = python(QStringLiteral("import email,sys\n"
                                                     "m=email.message_from_binary_file(open(sys.argv[1],'rb'))\n"
                                                     "print(m['To']);print(m['From']);print(m['Subject'])\n"),
                                      {received[0]});
    EXPECT_EQ(headers, QByteArray("Hello<patient@example.org>\nSunrise Clinic<clinic@gmail.com>\n"
                                  "Kindly Find Attached herewith Invoice No. :B-17\n"));

    // A refused login is the send error, and nothing more arrives.
    shown.clear();
    t.password = QStringLiteral("wrong");
    t.connectTimeoutSeconds = 5;  // the test server keeps a refused login waiting
    EXPECT_FALSE(SendMailmod(m, t));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, QStringLiteral("Error"));
    EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("An error occoured when sending email. Please try again.")));
    EXPECT_EQ(smtp.messages().size(), 1);
}

// Servers that never confirm: one that has taken the whole message (and keeps it), one that stops
// reading part way through a message too large to sit in the connection's buffers.
struct Unconfirmed {
    const char* mode;
    int attachmentBytes;
    bool serverHasIt;
};
const Unconfirmed kUnconfirmed[] = {
    {"silent-after-data", 5000, true},
    {"stall-in-data", 12 * 1024 * 1024, false},
};

QByteArray attachmentOf(int bytes) {
    QByteArray content("%PDF-1.4\n");
    content.resize(bytes);
    for (int i = 9; i < bytes; ++i) content[i] = static_cast<char>((i * 7) % 256);
    return content;
}

// The desk is told "given up" only when the server cannot have the whole message; once it may, it
// is told to look before sending again.
TEST_F(MailTest, AMailStoppedAtItsBoundSaysWhetherTheServerMayHaveIt) {
    const QString mayHave = QStringLiteral("Sending mail did not finish within 2 seconds, but the server may have the whole mail and "
                                           "deliver it. Please check the receiver's inbox before sending it again.");
    const QString givenUp =
        QStringLiteral("Sending mail did not finish within 2 seconds and was given up. Please check the connection and try again.");
    for (const Unconfirmed& c : kUnconfirmed) {
        SCOPED_TRACE(c.mode);
        QTemporaryDir dir;
        LocalSmtp smtp(dir.path(), QString::fromLatin1(c.mode));
        ASSERT_TRUE(smtp.ready()) << smtp.output().constData();
        const QString attachment = writeFile(QStringLiteral("PDFs/16122026101500.pdf"), attachmentOf(c.attachmentBytes));
        MailTransport t{QStringLiteral("127.0.0.1"), smtp.port, QStringLiteral("clinic@gmail.com"), QStringLiteral("s3cret"), 5, smtp.cert};
        t.totalTimeoutSeconds = 2;
        const MailMessage m = billMail(QStringLiteral("B-18"), QStringLiteral("patient@example.org"), QStringLiteral("Sunrise Clinic"),
                                       QStringLiteral("clinic@gmail.com"), attachment, QStringLiteral("https://maker.example"));
        shown.clear();
        EXPECT_FALSE(SendMailmod(m, t));
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].title, QStringLiteral("Error"));
        EXPECT_EQ(shown[0].text, c.serverHasIt ? mayHave : givenUp);
        EXPECT_EQ(smtp.messages().size(), c.serverHasIt ? 1 : 0);
    }
}

// Stopped by the desk long before its bound, or at its bound: the exchange ends at once, its
// connection's farewell (which a silent server never answers) not awaited, and says whether the
// server may have the message.
TEST_F(MailTest, AStoppedMailEndsAtOnceAndSaysWhetherTheServerMayHaveIt) {
    for (const Unconfirmed& c : kUnconfirmed) {
        for (const bool byDesk : {true, false}) {
            SCOPED_TRACE(std::string(c.mode) + (byDesk ? " by the desk" : " at its bound"));
            QTemporaryDir dir;
            LocalSmtp smtp(dir.path(), QString::fromLatin1(c.mode));
            ASSERT_TRUE(smtp.ready()) << smtp.output().constData();
            const QString attachment = writeFile(QStringLiteral("PDFs/16122026101600.pdf"), attachmentOf(c.attachmentBytes));
            MailTransport t{QStringLiteral("127.0.0.1"), smtp.port, QStringLiteral("clinic@gmail.com"), QStringLiteral("s3cret"), 5, smtp.cert};
            t.totalTimeoutSeconds = byDesk ? 100 : 2;
            const MailMessage m = billMail(QStringLiteral("B-19"), QStringLiteral("patient@example.org"), QStringLiteral("Sunrise Clinic"),
                                           QStringLiteral("clinic@gmail.com"), attachment, QStringLiteral("https://maker.example"));
            std::atomic<bool> stop{false};
            std::atomic<bool> ended{false};
            std::optional<MailResult> result;
            bool givenUp = false;
            QElapsedTimer since;
            since.start();
            std::thread send([&] {
                const ExchangeWatch watch(&stop);
                try {
                    result = sendMail(t, m);
                } catch (const ExchangeGivenUp&) {
                    givenUp = true;
                }
                ended = true;
            });
            if (byDesk) {
                // Once the server holds the message, or while it is stalled part way.
                for (int i = 0; i < 50 && (c.serverHasIt ? smtp.messages().isEmpty() : i < 10); ++i) QThread::msleep(100);
                EXPECT_FALSE(ended);
                since.restart();
                stop = true;
            }
            send.join();
            // Far inside the desk's 100 seconds, and the 120 a farewell may be waited for.
            EXPECT_LT(since.elapsed(), 20000);
            EXPECT_EQ(givenUp, byDesk && !c.serverHasIt);
            ASSERT_EQ(result.has_value(), !givenUp);
            if (result) {
                EXPECT_FALSE(result->ok);
                EXPECT_EQ(result->maybeSent, c.serverHasIt);
                EXPECT_EQ(result->timedOut, !c.serverHasIt);
            }
            EXPECT_EQ(smtp.messages().size(), c.serverHasIt ? 1 : 0);
        }
    }
}

// What the sending windows say of each way a send waited for can end.
TEST(MailOutcome, OnlyASendThatCannotHaveReachedTheServerIsGivenUp) {
    const QString mayHave = QStringLiteral("Sending mail did not finish within 2 seconds, but the server may have the whole mail and "
                                           "deliver it. Please check the receiver's inbox before sending it again.");
    const QString givenUp =
        QStringLiteral("Sending mail did not finish within 2 seconds and was given up. Please check the connection and try again.");
    const QString failed = QStringLiteral("An error occoured when sending email. Please try again.\r\n"
                                          "And please also check for right gmail address & password.");
    auto ended = [](std::optional<MailResult> value, bool timedOut = false, bool leftRunning = false) {
        WorkResult<MailResult> w;
        w.value = std::move(value);
        w.timedOut = timedOut;
        w.leftRunning = leftRunning;
        return w;
    };
    const struct {
        const char* how;
        WorkResult<MailResult> sent;
        QString text;
    } cases[] = {
        {"sent", ended(MailResult{true, {}}), QString()},
        {"refused", ended(MailResult{false, QStringLiteral("Login denied")}), failed},
        {"stopped before the whole message went", ended(MailResult{false, {}, true, false}), givenUp},
        {"stopped after the whole message went", ended(MailResult{false, {}, false, true}), mayHave},
        {"never begun", ended(std::nullopt, true), givenUp},
        {"under way and not stopped", ended(std::nullopt, true, true), mayHave},
        {"the task threw", ended(std::nullopt), failed},
    };
    MailTransport t;
    t.totalTimeoutSeconds = 2;
    for (const auto& c : cases) EXPECT_EQ(mailTrouble(c.sent, t), c.text) << c.how;
}

TEST_F(MailTest, ChecksComeBeforeAnySend) {
    struct Case {
        QString from, to;
        QStringList texts;  // beginnings of the messages shown, in order
    };
    const Case cases[] = {
        {QStringLiteral("clinic@gmail.com"), QString(),
         {QStringLiteral("No Email ID given for \rWould you like to define Email ID in Account master....?"),
          QStringLiteral("Receiver's email address is not a valid email address.")}},
        {QStringLiteral("clinic@example.org"), QStringLiteral("a@b.c"),
         {QStringLiteral("Email address is not a valid gmail address. Please enter correct gmail address like ")}},
        {QStringLiteral("clinic@gmail.com"), QStringLiteral("no-at-sign"),
         {QStringLiteral("Receiver's email address is not a valid email address. Please enter correct address like ")}},
    };
    // No server listens here: a case that got past its checks would show the send error.
    const MailTransport t{QStringLiteral("127.0.0.1"), freeLocalPort(), QStringLiteral("u"), QStringLiteral("p"), 5, {}};
    for (const Case& c : cases) {
        shown.clear();
        MailMessage m{QStringLiteral("Hello"), c.to, QStringLiteral("Clinic"), c.from, QStringLiteral("s"), QStringLiteral("b"), {}};
        EXPECT_FALSE(SendMailmod(m, t));
        ASSERT_EQ(shown.size(), static_cast<size_t>(c.texts.size())) << c.to.toStdString();
        for (int i = 0; i < c.texts.size(); ++i) EXPECT_TRUE(shown[static_cast<size_t>(i)].text.startsWith(c.texts[i]));
    }
}

TEST(MailCompose, LineBreaksInTypedFieldsAddNoHeaders) {
    MailMessage m{QStringLiteral("Hello"), QStringLiteral("a@b.c\r\nBcc: x@y.z"), QStringLiteral("Clinic\nX-Bad: 1"),
                  QStringLiteral("c@gmail.com"), QStringLiteral("Bill\r\nBcc: q@r.s"), QStringLiteral("body"), {}};
    const QByteArray wire = composeMail(m, "b");
    EXPECT_FALSE(wire.contains("\r\nBcc:"));
    EXPECT_FALSE(wire.contains("\nX-Bad:"));
}

} // namespace
