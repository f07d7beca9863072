#include "PrintingFixture.h"
#include "ScriptServer.h"
#include "printing/Mail.h"
#include "printing/Prompts.h"

#include "platform/Http.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <optional>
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


// What the sending windows say, of a mail bounded to 2 seconds.
const QString kTryAgain = QStringLiteral("An error occoured when sending email. Please try again.\r\n"
                                         "And please also check for right gmail address & password.");
const QString kGivenUp =
    QStringLiteral("Sending mail did not finish within 2 seconds and was given up. Please check the connection and try again.");
const QString kOverdueMayHave = QStringLiteral("Sending mail did not finish within 2 seconds, but the server may have the whole mail and "
                                               "deliver it. Please check the receiver's inbox before sending it again.");
const QString kNotConfirmed = QStringLiteral("The mail server did not confirm the mail, but it may have the whole mail and deliver it. "
                                             "Please check the receiver's inbox before sending it again.");
const QString kTooBig = QStringLiteral("The mail server refused the mail (552 5.3.4 Message size exceeds fixed maximum message size). "
                                       "It was not sent.");
// A reply of two lines, the second repeating the login: the password is blanked.
const QString kSpam = QStringLiteral("The mail server refused the mail (554-5.7.1 Message rejected as spam 554 5.7.1 Sent with the login "
                                     "clinic@gmail.com:****). It was not sent.");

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

// The transport to a local server whose certificate is `cert`, bounded to `boundSeconds`.
MailTransport localTransport(int port, const QString& cert, int boundSeconds) {
    MailTransport t{QStringLiteral("127.0.0.1"), port, QStringLiteral("clinic@gmail.com"), QStringLiteral("s3cret"), 5, cert};
    t.totalTimeoutSeconds = boundSeconds;
    return t;
}

MailMessage billMailWith(const QString& attachment) {
    return billMail(QStringLiteral("B-18"), QStringLiteral("patient@example.org"), QStringLiteral("Sunrise Clinic"),
                    QStringLiteral("clinic@gmail.com"), attachment, QStringLiteral("https://maker.example"));
}

// The desk is told "given up" only when the server cannot have the whole message; once it may, it
// is told to look before sending again.
TEST_F(MailTest, AMailStoppedAtItsBoundSaysWhetherTheServerMayHaveIt) {
    for (const Unconfirmed& c : kUnconfirmed) {
        SCOPED_TRACE(c.mode);
        QTemporaryDir dir;
        LocalSmtp smtp(dir.path(), QString::fromLatin1(c.mode));
        ASSERT_TRUE(smtp.ready()) << smtp.output().constData();
        const MailTransport t = localTransport(smtp.port, smtp.cert, 2);
        const MailMessage m = billMailWith(writeFile(QStringLiteral("PDFs/16122026101500.pdf"), attachmentOf(c.attachmentBytes)));
        shown.clear();
        EXPECT_FALSE(SendMailmod(m, t));
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].title, QStringLiteral("Error"));
        EXPECT_EQ(shown[0].text, c.serverHasIt ? kOverdueMayHave : kGivenUp);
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
            const MailTransport t = localTransport(smtp.port, smtp.cert, byDesk ? 100 : 2);
            const MailMessage m = billMailWith(writeFile(QStringLiteral("PDFs/16122026101600.pdf"), attachmentOf(c.attachmentBytes)));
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
                EXPECT_TRUE(result->timedOut);
            }
            EXPECT_EQ(smtp.messages().size(), c.serverHasIt ? 1 : 0);
        }
    }
}

// What the sending windows say of each way a send waited for can end.
TEST(MailOutcome, OnlyASendThatCannotHaveReachedTheServerIsGivenUp) {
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
        {"refused", ended(MailResult{false, QStringLiteral("Login denied")}), kTryAgain},
        {"stopped before the whole message went", ended(MailResult{false, {}, true, false}), kGivenUp},
        {"stopped after the whole message went", ended(MailResult{false, {}, true, true}), kOverdueMayHave},
        {"broken off after the whole message went", ended(MailResult{false, QStringLiteral("Failure when receiving data"), false, true}),
         kNotConfirmed},
        {"refused at its end", ended(MailResult{false, QStringLiteral("552 5.3.4 Message size exceeds fixed maximum message size"),
                                                false, false, true}),
         kTooBig},
        {"never begun", ended(std::nullopt, true), kGivenUp},
        {"under way and not stopped", ended(std::nullopt, true, true), kOverdueMayHave},
        {"the task threw", ended(std::nullopt), kTryAgain},
    };
    MailTransport t;
    t.totalTimeoutSeconds = 2;
    for (const auto& c : cases) EXPECT_EQ(mailTrouble(c.sent, t), c.text) << c.how;
}

// Each stage a mail server can fail at. Only a message whose end (the final dot) went can be
// delivered: until then the desk is told to try again; from then on, that the server may have it,
// whatever the failure, unless it answered the end with a refusal: then it was not sent, in the
// server's words; once the server confirmed it, that it was sent, at once, however its farewell
// goes.
TEST_F(MailTest, WhatTheDeskIsToldFollowsHowFarTheMailWent) {
    const QString sent = QStringLiteral("Email(s) sent sucessfully.");
    struct Case {
        const char* stage;
        const char* mode;  // nullptr: sent where nothing listens
        int attachmentBytes;
        int boundSeconds;
        QString told;
        int kept;  // messages the server keeps
    };
    const int big = 12 * 1024 * 1024;  // more than the connection's buffers hold: the server reads it or it stays here
    const Case cases[] = {
        {"before connecting: refused", nullptr, 5000, 20, kTryAgain, 0},
        {"after the envelope: closed at the message's start", "close-at-data", 5000, 20, kTryAgain, 0},
        {"in the body: closed", "break-in-data", big, 20, kTryAgain, 0},
        {"in the body: stalled to the bound", "stall-in-data", big, 2, kGivenUp, 0},
        {"after the final dot: closed", "close-after-data", 5000, 20, kNotConfirmed, 1},
        {"after the final dot: reset", "reset-after-data", 5000, 20, kNotConfirmed, 1},
        {"after the final dot: silent to the bound", "silent-after-data", 5000, 2, kOverdueMayHave, 1},
        {"after the final dot: refused, too big", "refuse-552", 5000, 20, kTooBig, 0},
        {"after the final dot: refused as spam", "refuse-554", 5000, 20, kSpam, 0},
        {"after the answer", "", 5000, 20, sent, 1},
        {"in the farewell: closed", "close-at-quit", 5000, 20, sent, 1},
        {"in the farewell: silent", "silent-at-quit", 5000, 20, sent, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        QTemporaryDir dir;
        LocalSmtp smtp(dir.path(), QString::fromLatin1(c.mode ? c.mode : ""));
        ASSERT_TRUE(smtp.ready()) << smtp.output().constData();
        // Refused: a port nothing listens on.
        const MailTransport t = localTransport(c.mode ? smtp.port : freeLocalPort(), smtp.cert, c.boundSeconds);
        const MailMessage m = billMailWith(writeFile(QStringLiteral("PDFs/17122026101500.pdf"), attachmentOf(c.attachmentBytes)));
        shown.clear();
        QElapsedTimer took;
        took.start();
        EXPECT_EQ(SendMailmod(m, t), c.told == sent);
        // Told as soon as it is known: a bound of 20 seconds is never waited out.
        EXPECT_LT(took.elapsed(), c.boundSeconds == 20 ? 10000 : 8000);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, c.told);
        EXPECT_EQ(shown[0].title, c.told == sent ? QStringLiteral("Sucess") : QStringLiteral("Error"));
        EXPECT_EQ(smtp.messages().size(), c.kept);
    }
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
