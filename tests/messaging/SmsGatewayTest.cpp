#include "LocalHttpServer.h"
#include "MessagingFixture.h"
#include "StageServer.h"
#include "company/SchemaUpgrade.h"
#include "common/SmsGateway.h"
#include "platform/Http.h"
#include "reports/OutstandingReminders.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>
#include <QUrl>

#include <atomic>
#include <optional>
#include <thread>

using namespace vantrel;

namespace {

const QString kUser = QStringLiteral("clinicuser");
const QString kPassword = QStringLiteral("s3cretPw");

SmsGateway gatewayAt(const LocalHttpServer& server) {
    return {server.url(QStringLiteral("/api/push?usr=%1&pwd=%2&Mobile=").arg(kUser, kPassword)),
            QString(), QStringLiteral("&type=4&message=")};
}

// The query value after `key=` in a request line, decoded.
QString requestValue(const QString& requestLine, const QString& key) {
    const QString target = requestLine.section(QLatin1Char(' '), 1, 1);
    const QString query = target.section(QLatin1Char('?'), 1);
    for (const QString& pair : query.split(QLatin1Char('&')))
        if (pair.section(QLatin1Char('='), 0, 0) == key)
            return QUrl::fromPercentEncoding(pair.section(QLatin1Char('='), 1).toUtf8());
    return QStringLiteral("<missing>");
}

// Every column of every SMS log row, joined.
QString wholeLog() {
    QStringList out;
    Recordset rs = SmsDb.query(QStringLiteral("SELECT * FROM Printing1"));
    while (rs.next())
        for (int i = 0; i < rs.columnCount(); ++i) out << rs.value(i).toString();
    return out.join(QLatin1Char('|'));
}

class SmsGatewayTest : public MessagingTest {};

} // namespace

TEST(SmsRequest, PartsNumberAndMessageInTheirOrder) {
    EXPECT_EQ(smsRequestUrl({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, QStringLiteral("9"), QStringLiteral("hi")),
              QStringLiteral("AB9Chi"));
    EXPECT_EQ(smsRequestUrl({QStringLiteral("http://g/?to="), {}, {}}, QStringLiteral("98"), QStringLiteral("a b&c")),
              QStringLiteral("http://g/?to=98a%20b%26c"));
}

TEST(SmsRequest, MobileNumbersAreCleanedOrRefused) {
    struct Case {
        const char* typed;
        const char* sent;
    };
    const Case cases[] = {
        {"98765 43210", "9876543210"}, {" +91-98765-43210 ", "+919876543210"}, {"(0161) 2.345", "01612345"},
        {"98111, 98222", "98111,98222"}, {"98abc10", ""},   {"", ""},        {"call me", ""}, {"98,,99", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(smsMobile(QString::fromUtf8(c.typed)), QString::fromUtf8(c.sent)) << c.typed;
}

TEST_F(SmsGatewayTest, AwkwardMessageReachesTheGatewayIntact) {
    LocalHttpServer server(LocalHttpServer::response("200 OK", "Message Submitted 1234"));
    const QString message = QStringLiteral("Bill & Co #7: +50% paid\nधन्यवाद, फिर मिलेंगे");
    const SmsResult r = sendSms(gatewayAt(server), QStringLiteral("98765 43210"), message);
    EXPECT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.message, QStringLiteral("Message Submitted 1234"));
    const QStringList lines = server.requestLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("GET /api/push?usr=clinicuser&pwd=s3cretPw&Mobile=9876543210&type=4&message=")))
        << lines[0].toStdString();
    EXPECT_EQ(requestValue(lines[0], QStringLiteral("message")), message);
    EXPECT_EQ(requestValue(lines[0], QStringLiteral("Mobile")), QStringLiteral("9876543210"));

    // An address typed with a blank before it is the address all the same: taken, so sent.
    LocalHttpServer second(LocalHttpServer::response("200 OK", "Message Submitted 1235"));
    SmsGateway typed = gatewayAt(second);
    typed.part1.prepend(QStringLiteral("  "));
    const SmsResult again = sendSms(typed, QStringLiteral("98765 43210"), QStringLiteral("hi"));
    EXPECT_TRUE(again.ok) << again.message.toStdString();
    EXPECT_EQ(second.requestLines().size(), 1);
}

TEST_F(SmsGatewayTest, FailuresAreReportedAndLoggedWithoutCredentials) {
    struct Case {
        QByteArray reply;
        bool silent;
        QString mobile;
        QString expected;  // the start of the result's message
        bool reachesGateway;
        QString logged = QStringLiteral("Not sent: ");
    };
    const Case cases[] = {
        // The gateway took the request and stayed silent: it may still send the SMS.
        {{}, true, QStringLiteral("9876543210"),
         QStringLiteral("The SMS gateway did not answer within 1 second. The SMS may have been sent: please check before sending it again."),
         true, QStringLiteral("Not confirmed: ")},
        // It answered whole, and not with success: it said no, in its own words.
        {LocalHttpServer::response("500 Internal Server Error", "oops"), false, QStringLiteral("9876543210"),
         QStringLiteral("The SMS gateway answered with status 500 (oops). The SMS was not sent."), true},
        {LocalHttpServer::response("200 OK", "never asked"), false, QStringLiteral("98 76x 54"),
         QStringLiteral("The mobile number \"98 76x 54\" is not valid."), false},
    };
    for (const Case& c : cases) {
        LocalHttpServer server(c.reply, 1, c.silent);
        const SmsGateway g = gatewayAt(server);
        const SmsResult r = sendSms(g, c.mobile, QStringLiteral("hello"), 800);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, c.expected);
        EXPECT_FALSE(r.message.contains(kPassword));
        EXPECT_EQ(server.requestLines().size(), c.reachesGateway ? 1 : 0) << c.expected.toStdString();
        SmsDb.exec(QStringLiteral("DELETE FROM Printing1"));
        logSms(SmsDb, g, c.mobile, QStringLiteral("hello"), r, QDateTime(QDate(2026, 4, 2), QTime(15, 7, 9)));
        Recordset rs = SmsDb.query(QStringLiteral("SELECT * FROM Printing1"));
        ASSERT_TRUE(rs.next());
        EXPECT_EQ(rs.text(QStringLiteral("FromDate")), QStringLiteral("2026-04-02"));
        EXPECT_EQ(rs.text(QStringLiteral("ToDate")), QStringLiteral("15:07"));
        EXPECT_EQ(rs.text(QStringLiteral("M1")), server.address());
        EXPECT_EQ(rs.text(QStringLiteral("M2")), c.logged + c.expected);
        EXPECT_EQ(rs.text(QStringLiteral("M3")), c.mobile);
        EXPECT_EQ(rs.text(QStringLiteral("M4")), QStringLiteral("hello"));
        EXPECT_FALSE(wholeLog().contains(kPassword));
        EXPECT_FALSE(wholeLog().contains(kUser));
    }
}

TEST_F(SmsGatewayTest, OnlyARequestThatNeverLeftIsCertainlyNotSent) {
    // Nobody listens on the port: the request never left.
    const SmsResult none = sendSmsUrl(QStringLiteral("http://127.0.0.1:1/api?to=98&msg=hi"), {}, 800);
    EXPECT_FALSE(none.ok);
    EXPECT_FALSE(none.maybeSent);
    EXPECT_TRUE(none.message.startsWith(QStringLiteral("The SMS gateway could not be reached"))) << none.message.toStdString();
    // A gateway that reads the request and never answers may have acted on it.
    LocalHttpServer silent({}, 1, true);
    const SmsResult unanswered = sendSms(gatewayAt(silent), QStringLiteral("9876543210"), QStringLiteral("hi"), 800);
    EXPECT_TRUE(unanswered.maybeSent);
    EXPECT_EQ(silent.requestLines().size(), 1);
}

TEST_F(SmsGatewayTest, ABatchGivenUpMidSendSaysTheSmsUnderWayMayHaveGone) {
    // The batch is given up while the gateway holds the first request: that SMS may still go out,
    // the second never left.
    LocalHttpServer silent({}, 2, true);
    std::atomic<bool> stop{false};
    const std::vector<SmsReminder> messages = {{QStringLiteral("9876543210"), QStringLiteral("first")},
                                               {QStringLiteral("9876543211"), QStringLiteral("second")}};
    std::vector<SmsResult> results;
    std::thread batch([&] {
        const ExchangeWatch watch(&stop);
        results = sendReminders(gatewayAt(silent), messages);
    });
    for (int i = 0; i < 200 && silent.requestLines().isEmpty(); ++i) QThread::msleep(10);
    stop = true;
    batch.join();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(results[0].maybeSent);
    EXPECT_TRUE(results[0].message.contains(QStringLiteral("The SMS may have been sent"))) << results[0].message.toStdString();
    EXPECT_FALSE(results[1].maybeSent);
    EXPECT_EQ(results[1].message, QStringLiteral("The batch was given up before this message was sent."));
    EXPECT_EQ(silent.requestLines().size(), 1);
}

TEST_F(SmsGatewayTest, AnEchoedRequestAndAHugeAnswerAreKeptShortAndBlanked) {
    // A gateway that echoes what it was asked, credentials included, then 2 MB of text.
    const QByteArray echo = "Accepted usr=" + kUser.toUtf8() + "&pwd=" + kPassword.toUtf8() + " " + QByteArray(2 * 1024 * 1024, 'x');
    LocalHttpServer server(LocalHttpServer::response("200 OK", echo));
    const SmsGateway g = gatewayAt(server);
    const SmsResult r = sendSms(g, QStringLiteral("9876543210"), QStringLiteral("hi"));
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_TRUE(r.answer.startsWith(QStringLiteral("Accepted usr=****&pwd=**** xxx")));
    EXPECT_LT(r.answer.size(), kSmsAnswerKept + 60);
    EXPECT_TRUE(r.answer.endsWith(QStringLiteral("characters in all)")));
    logSms(SmsDb, g, QStringLiteral("9876543210"), QStringLiteral("hi"), r);
    EXPECT_FALSE(wholeLog().contains(kPassword));
    EXPECT_FALSE(wholeLog().contains(kUser));
    EXPECT_TRUE(wholeLog().contains(QStringLiteral("Accepted usr=****")));
}

TEST_F(SmsGatewayTest, AGatewayNotSetUpOrNotAWebAddressSendsNothing) {
    EXPECT_EQ(sendSms({}, QStringLiteral("98"), QStringLiteral("x")).message,
              QStringLiteral("The SMS gateway is not set up (SMS Templates, Configure SMS API)."));
    const SmsResult r = sendSms({QStringLiteral("sms.example/api?pwd=") + kPassword, {}, {}}, QStringLiteral("98"), QStringLiteral("x"));
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.message.contains(kPassword));
    EXPECT_TRUE(r.message.startsWith(QStringLiteral("The first part of the SMS API must begin with http://")));
}

TEST_F(SmsGatewayTest, GatewaySettingsAreTheCompanysAndApartFromThePatientPrefix) {
    CompanyDb.exec(QStringLiteral("UPDATE Options SET OT9 = 'OPD-'"));
    saveSmsGateway(CompanyDb, {QStringLiteral("http://g/?u=1&to="), QStringLiteral("&x="), QStringLiteral("&msg=")}, QStringLiteral("98111"));
    EXPECT_EQ(CompanyDb.scalar(QStringLiteral("SELECT OT9 FROM Options")).toString(), QStringLiteral("OPD-"));
    const SmsGateway g = readSmsGateway(CompanyDb);
    EXPECT_EQ(g.part1 + g.part2 + g.part3, QStringLiteral("http://g/?u=1&to=&x=&msg="));
    EXPECT_EQ(readOwnerMobile(CompanyDb), QStringLiteral("98111"));
    EXPECT_EQ(Session.SmsUrlPart2, QStringLiteral("&x="));
    EXPECT_EQ(currentSmsGateway().part2, QStringLiteral("&x="));

    // A company whose Options row is missing gets one, so the save is not lost.
    CompanyDb.exec(QStringLiteral("DELETE FROM Options"));
    saveSmsGateway(CompanyDb, {QStringLiteral("http://h/?to="), {}, {}}, {});
    EXPECT_EQ(readSmsGateway(CompanyDb).part1, QStringLiteral("http://h/?to="));
}

TEST_F(SmsGatewayTest, UpgradeCopiesTheOldSharedColumnIntoTheGatewaysOwn) {
    CompanyDb.rebuildTable(QStringLiteral("Options"), {QStringLiteral("SMSPart2")});
    CompanyDb.exec(QStringLiteral("UPDATE Options SET OT9 = '&sender=CLINIC&to='"));
    UpgradeCompanyDatabase(CompanyDb, RegisterDb, PackageDb);
    EXPECT_EQ(readSmsGateway(CompanyDb).part2, QStringLiteral("&sender=CLINIC&to="));
    // Once split, the prefix and the gateway part go their own ways.
    CompanyDb.exec(QStringLiteral("UPDATE Options SET OT9 = 'P'"));
    UpgradeCompanyDatabase(CompanyDb, RegisterDb, PackageDb);
    EXPECT_EQ(readSmsGateway(CompanyDb).part2, QStringLiteral("&sender=CLINIC&to="));
}

TEST_F(SmsGatewayTest, SendingFromAScreenLogsTheOutcome) {
    LocalHttpServer server(LocalHttpServer::response("200 OK", "OK 55"));
    saveSmsGateway(CompanyDb, gatewayAt(server), {});
    const SmsResult r = sendSmsFromScreen(nullptr, QStringLiteral("98765-43210"), QStringLiteral("Your token is 7"));
    EXPECT_TRUE(r.ok) << r.message.toStdString();
    Recordset rs = SmsDb.query(QStringLiteral("SELECT * FROM Printing1"));
    ASSERT_TRUE(rs.next());
    EXPECT_EQ(rs.text(QStringLiteral("M2")), QStringLiteral("OK 55"));
    EXPECT_EQ(rs.text(QStringLiteral("M3")), QStringLiteral("98765-43210"));
    EXPECT_EQ(rs.text(QStringLiteral("M4")), QStringLiteral("Your token is 7"));
    EXPECT_EQ(rs.date(QStringLiteral("FromDate")), QDate::currentDate());
    // Hours and minutes on the 24-hour clock.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^([01]\\d|2[0-3]):[0-5]\\d$")).match(rs.text(QStringLiteral("ToDate"))).hasMatch())
        << rs.text(QStringLiteral("ToDate")).toStdString();
    EXPECT_FALSE(rs.next());
}

// A key written into the address itself (a path segment, the second part, a query value) is blanked
// wherever the gateway's answer repeats it: neither the log nor the box shows it; the host stays.
TEST_F(SmsGatewayTest, NothingOfTheAddressBeyondItsHostReachesTheLogOrTheBox) {
    struct Case {
        QString part1, part2, secret;
        const char* status;
    };
    const Case cases[] = {
        {QStringLiteral("/api/K3yInPath9/send?to="), QString(), QStringLiteral("K3yInPath9"), "200 OK"},
        {QStringLiteral("/api/K3yInPath9/send?to="), QString(), QStringLiteral("K3yInPath9"), "401 Unauthorized"},
        {QStringLiteral("/v2/"), QStringLiteral("T0kenPart2/send?to="), QStringLiteral("T0kenPart2"), "200 OK"},
        {QStringLiteral("/send?key=Q5ecret%2Bx&to="), QString(), QStringLiteral("Q5ecret+x"), "200 OK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secret.toStdString() + " " + c.status);
        // The gateway repeats the request it was sent, as some do, decoded and as it came.
        const QString request = c.part1 + c.part2 + QStringLiteral("9876543210&msg=hi");
        const QByteArray body = "Request " + request.toUtf8() + " for " + QUrl::fromPercentEncoding(request.toUtf8()).toUtf8();
        LocalHttpServer server(LocalHttpServer::response(c.status, body));
        const SmsGateway g{server.address() + c.part1, c.part2, QStringLiteral("&msg=")};
        const SmsResult r = sendSms(g, QStringLiteral("9876543210"), QStringLiteral("hi"));
        ASSERT_EQ(server.requestLines().size(), 1);
        EXPECT_TRUE(server.requestLines()[0].contains(c.part2.isEmpty() ? c.part1.section(QLatin1Char('?'), 0, 0) : c.part2.left(10)));
        EXPECT_FALSE(r.message.contains(c.secret)) << r.message.toStdString();
        EXPECT_FALSE(r.answer.contains(c.secret)) << r.answer.toStdString();
        SmsDb.exec(QStringLiteral("DELETE FROM Printing1"));
        logSms(SmsDb, g, QStringLiteral("9876543210"), QStringLiteral("hi"), r);
        EXPECT_FALSE(wholeLog().contains(c.secret)) << wholeLog().toStdString();
        EXPECT_TRUE(wholeLog().contains(server.address()));
    }
}

// Each stage a gateway can fail at: "not sent" only while none of the request has left; once any
// of it has and no whole answer came, "may have been sent" whatever the failure, in the message
// and in the log; "sent" on the gateway's success, told as soon as its answer is whole.
TEST_F(SmsGatewayTest, WhatTheDeskIsToldFollowsHowFarTheRequestWent) {
    const QString may = QStringLiteral(" The SMS may have been sent: please check before sending it again.");
    enum class Told { NotSent, MaybeSent, Sent };
    struct Case {
        const char* stage;
        std::optional<HttpStage> server;  // none: nothing listens; a holding server for "https"
        bool https;
        QString begins;  // the message, or its start when it quotes the client's words
        Told told;
    };
    const Case cases[] = {
        {"before connecting: refused", std::nullopt, false, QStringLiteral("The SMS gateway could not be reached ("), Told::NotSent},
        {"connected, given up before the request left", std::nullopt, true,
         QStringLiteral("The SMS gateway did not answer within 1 second."), Told::NotSent},
        {"after the request: closed", HttpStage::CloseAfterRequest, false, QStringLiteral("The SMS gateway gave no complete answer ("),
         Told::MaybeSent},
        {"after the request: reset", HttpStage::ResetAfterRequest, false, QStringLiteral("The SMS gateway gave no complete answer ("),
         Told::MaybeSent},
        {"after the request: silent", HttpStage::SilentAfterRequest, false,
         QStringLiteral("The SMS gateway did not answer within 1 second."), Told::MaybeSent},
        {"in the answer", HttpStage::CutInAnswer, false, QStringLiteral("The SMS gateway gave no complete answer ("), Told::MaybeSent},
        {"after the answer", HttpStage::Answer, false, QStringLiteral("Message Submitted"), Told::Sent},
        {"after the answer, the connection kept", HttpStage::AnswerThenHold, false, QStringLiteral("Message Submitted"), Told::Sent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        std::optional<StageServer> server;
        std::optional<HoldingServer> holding;
        QString address = QStringLiteral("http://127.0.0.1:%1").arg(freeLocalPort());
        if (c.server) address = server.emplace(*c.server).address();
        if (c.https) address = holding.emplace().address().replace(QStringLiteral("http:"), QStringLiteral("https:"));
        const SmsGateway g{address + QStringLiteral("/api/push?usr=%1&pwd=%2&Mobile=").arg(kUser, kPassword), QString(),
                           QStringLiteral("&type=4&message=")};
        QElapsedTimer took;
        took.start();
        const bool silent = c.https || c.server == HttpStage::SilentAfterRequest;
        const SmsResult r = sendSms(g, QStringLiteral("9876543210"), QStringLiteral("hello"), silent ? 800 : 15000);
        EXPECT_LT(took.elapsed(), 5000);
        EXPECT_EQ(r.ok, c.told == Told::Sent);
        EXPECT_EQ(r.maybeSent, c.told == Told::MaybeSent);
        EXPECT_TRUE(r.message.startsWith(c.begins)) << r.message.toStdString();
        EXPECT_EQ(r.message.endsWith(may), c.told == Told::MaybeSent) << r.message.toStdString();
        if (server) {
            EXPECT_EQ(server->requestLines().size(), 1);
        }

        SmsDb.exec(QStringLiteral("DELETE FROM Printing1"));
        logSms(SmsDb, g, QStringLiteral("9876543210"), QStringLiteral("hello"), r);
        const QString logged = SmsDb.scalar(QStringLiteral("SELECT M2 FROM Printing1")).toString();
        const QString kept = c.told == Told::Sent        ? r.answer
                             : c.told == Told::MaybeSent ? QStringLiteral("Not confirmed: ") + r.message
                                                         : QStringLiteral("Not sent: ") + r.message;
        EXPECT_EQ(logged, kept);
        EXPECT_FALSE(wholeLog().contains(kPassword)) << wholeLog().toStdString();
    }
}

// A gateway that answers whole and says no (a bad key, no credit, a sender not approved, too many
// requests) did nothing: "not sent" with its words, the key it echoes blanked however it spells
// it, in the box and in the log, for one SMS and for each of a batch. Only a gateway in between
// that got no answer from the service in time (502, 504) cannot say what became of it.
TEST_F(SmsGatewayTest, AGatewaysRefusalIsNotSentInItsOwnWords) {
    const QString key = QStringLiteral("sk_live.Ab12%2FCd34Ef56Gh78");
    const QByteArray echoed = "<p>Invalid key sk&lowbar;live&period;Ab12&sol;Cd34Ef56Gh78</p>";
    const QString may = QStringLiteral(" The SMS may have been sent: please check before sending it again.");
    struct Case {
        const char* status;
        bool maybeSent;
    };
    const Case cases[] = {
        {"401 Unauthorized", false},     {"402 Payment Required", false}, {"403 Forbidden", false},
        {"429 Too Many Requests", false}, {"503 Service Unavailable", false}, {"502 Bad Gateway", true},
        {"504 Gateway Timeout", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        LocalHttpServer server(LocalHttpServer::response(c.status, echoed), 0);
        const SmsGateway g{server.url(QStringLiteral("/send?apikey=%1&to=").arg(key)), QString(), QStringLiteral("&msg=")};
        const QString told = QStringLiteral("The SMS gateway answered with status %1 (<p>Invalid key ****</p>).")
                                 .arg(QString::fromLatin1(c.status).left(3)) +
                             (c.maybeSent ? may : QStringLiteral(" The SMS was not sent."));
        std::vector<SmsResult> results{sendSms(g, QStringLiteral("9876543210"), QStringLiteral("hello"))};
        for (const SmsResult& r : sendReminders(g, {{QStringLiteral("9876543211"), QStringLiteral("first")},
                                                    {QStringLiteral("9876543212"), QStringLiteral("second")}}))
            results.push_back(r);
        EXPECT_EQ(server.requestLines().size(), 3);
        SmsDb.exec(QStringLiteral("DELETE FROM Printing1"));
        for (const SmsResult& r : results) {
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.maybeSent, c.maybeSent);
            EXPECT_EQ(r.message, told);
            logSms(SmsDb, g, QStringLiteral("9876543210"), QStringLiteral("hello"), r);
        }
        Recordset rs = SmsDb.query(QStringLiteral("SELECT M2 FROM Printing1"));
        int rows = 0;
        for (; rs.next(); ++rows) EXPECT_EQ(rs.text(QStringLiteral("M2")), (c.maybeSent ? QStringLiteral("Not confirmed: ") : QStringLiteral("Not sent: ")) + told);
        EXPECT_EQ(rows, 3);
        for (const char* spelling : {"Cd34Ef56Gh78", "Ab12", "sk_live", "sk&lowbar;"})
            EXPECT_FALSE(wholeLog().contains(QLatin1String(spelling))) << spelling;
    }
}

// A secret of the address is blanked in whatever spelling the gateway's answer holds it (a key
// written with the names or numbers of HTML's characters is the key a browser shows); ordinary
// words of the answer stay, even when a short value of the address is such a word, and so does
// text that only looks like a name of HTML's.
TEST(SmsCredentials, EverySpellingOfASecretIsBlanked) {
    const QString address = QStringLiteral("https://clinic.user:Ab12%2FCd34%2BE%3F@sms.example/v2/K3yInPath9/send"
                                           "?apikey=Ab12%2FCd34Ef56%2FGh78&route=sms&sig=Zx9+Yw8+Vu7&pin=x+y&code=4821"
                                           "&key=sk_live.Ab12%2FXy34Ef56Gh78&reg=ab12&to=");
    struct Case {
        const char* spelling;
        QString answer, kept;
    };
    const Case cases[] = {
        {"as typed", QStringLiteral("key Ab12%2FCd34Ef56%2FGh78 refused"), QStringLiteral("key **** refused")},
        {"decoded", QStringLiteral("key Ab12/Cd34Ef56/Gh78 refused"), QStringLiteral("key **** refused")},
        {"percent-encoded in small letters", QStringLiteral("key Ab12%2fCd34Ef56%2fGh78 refused"), QStringLiteral("key **** refused")},
        {"every character percent-encoded", QStringLiteral("key %41%62%31%32%2F%43%64%33%34%45%66%35%36%2F%47%68%37%38 refused"),
         QStringLiteral("key **** refused")},
        {"JSON-escaped", QStringLiteral(R"({"error":"Invalid key Ab12\/Cd34Ef56\/Gh78"})"), QStringLiteral(R"({"error":"Invalid key ****"})")},
        {"JSON \\u escapes", QStringLiteral(R"({"key":"Ab12\u002fCd34Ef56\u002FGh78"})"), QStringLiteral(R"({"key":"****"})")},
        {"HTML entities", QStringLiteral("<p>key Ab12&#47;Cd34Ef56&#x2F;Gh78</p>"), QStringLiteral("<p>key ****</p>")},
        {"HTML names", QStringLiteral("<p>Invalid key sk&lowbar;live&period;Ab12&sol;Xy34Ef56Gh78</p>"), QStringLiteral("<p>Invalid key ****</p>")},
        {"other HTML names of the same characters", QStringLiteral("sk&UnderBar;live&period;Ab12&sol;Xy34Ef56Gh78"), QStringLiteral("****")},
        {"HTML numbers without their ;", QStringLiteral("key sk&#95live&#x2e;Ab12&#47Xy34Ef56Gh78."), QStringLiteral("key ****.")},
        {"an HTML name among percent-encoding", QStringLiteral("sk&lowbar;live.Ab12%2fXy34Ef56Gh78"), QStringLiteral("****")},
        {"an HTML number and a JSON escape", QStringLiteral(R"("sk&#x5F;live&period;Ab12\/Xy34Ef56Gh78")"), QStringLiteral(R"("****")")},
        {"in an attribute, its quotes HTML names too", QStringLiteral("<input value=&quot;sk&lowbar;live&period;Ab12&sol;Xy34Ef56Gh78&quot;>"),
         QStringLiteral("<input value=&quot;****&quot;>")},
        {"no name of HTML's", QStringLiteral("sk_live.Ab12&SOL;Xy34Ef56Gh78"), QStringLiteral("sk_live.Ab12&SOL;Xy34Ef56Gh78")},
        {"an HTML name of another character", QStringLiteral("sk&lowbar;live&period;Ab12&bsol;Xy34Ef56Gh78"),
         QStringLiteral("sk&lowbar;live&period;Ab12&bsol;Xy34Ef56Gh78")},
        {"the password, form-encoded", QStringLiteral("pass=Ab12%2FCd34%2BE%3F"), QStringLiteral("pass=****")},
        {"the password in HTML", QStringLiteral("pass Ab12&#x2f;Cd34+E&#63;"), QStringLiteral("pass ****")},
        {"base64 of user:password", QStringLiteral("Authorization: Basic ") +
                                        QString::fromLatin1(QByteArray("clinic.user:Ab12/Cd34+E?").toBase64()),
         QStringLiteral("Authorization: Basic ****")},
        {"base64 of user:password, JSON-escaped",
         QStringLiteral(R"({"auth":"%1"})").arg(QString::fromLatin1(QByteArray("clinic.user:Ab12/Cd34+E?").toBase64()).replace(
             QStringLiteral("/"), QStringLiteral("\\/"))),
         QStringLiteral(R"({"auth":"****"})")},
        // A gateway that reads its query as a form takes a '+' for a blank, and may show it so.
        {"a '+' of the query as a blank", QStringLiteral("sig Zx9 Yw8 Vu7 refused"), QStringLiteral("sig **** refused")},
        {"a '+' of the query as a blank, encoded", QStringLiteral("sig=Zx9%20Yw8%20Vu7"), QStringLiteral("sig=****")},
        {"a short value with a '+' as a blank", QStringLiteral("pin=x y&to=98"), QStringLiteral("pin=****&to=98")},
        {"a key in the path", QStringLiteral("no route /v2/K3yInPath9/send"), QStringLiteral("no route ****")},
        {"the whole address", address + QStringLiteral("98"), QStringLiteral("****98")},
        // A short value is blanked as the value of its name only, never as a word of the answer.
        {"a short value as its name's", QStringLiteral("Error at route=sms&to=98"), QStringLiteral("Error at route=****&to=98")},
        {"a short value in words", QStringLiteral("sms not sent: send again later"), QStringLiteral("sms not sent: send again later")},
        {"a short value only whole", QStringLiteral("route=smsc"), QStringLiteral("route=smsc")},
        // "&reg" is an old name an HTML reader takes without its ";": the value is blanked as its name's all the same.
        {"a short value after a name of HTML's", QStringLiteral("sent to=98&reg=ab12"), QStringLiteral("sent to=98&reg=****")},
        // A gateway that gives its parameters back as JSON or XML.
        {"a short value as its name's, in JSON", QStringLiteral(R"({"route":"sms","pin":"x y","to":"98"})"),
         QStringLiteral(R"({"route":"****","pin":"****","to":"98"})")},
        {"a short number as its name's, in JSON", QStringLiteral(R"({"code": 4821, "count": 48210})"),
         QStringLiteral(R"({"code": ****, "count": 48210})")},
        {"a short value as its name's, in XML", QStringLiteral("<route>sms</route><code>4821</code>"),
         QStringLiteral("<route>****</route><code>****</code>")},
        // The same given back inside a JSON string, as HTML entities, or as an XML attribute.
        {"a short value as its name's, in escaped JSON", QStringLiteral(R"({"sent":"{\"code\":\"4821\",\"to\":\"98\"}"})"),
         QStringLiteral(R"({"sent":"{\"code\":\"****\",\"to\":\"98\"}"})")},
        {"a short value as its name's, in JSON as HTML", QStringLiteral("{&quot;code&quot;: &quot;4821&quot;}"),
         QStringLiteral("{&quot;code&quot;: &quot;****&quot;}")},
        {"a short value as its name's, in XML as HTML", QStringLiteral("&lt;code&gt;4821&lt;/code&gt;"),
         QStringLiteral("&lt;code&gt;****&lt;/code&gt;")},
        {"a short value as its name's, an XML attribute", QStringLiteral(R"(<sms route="sms" code='4821' count="48210"/>)"),
         QStringLiteral(R"(<sms route="****" code='****' count="48210"/>)")},
    };
    for (const Case& c : cases) EXPECT_EQ(blankCredentials(c.answer, {address}), c.kept) << c.spelling;
}
