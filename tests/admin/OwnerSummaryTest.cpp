#include "AdminFixture.h"
#include "DialogScript.h"
#include "LocalHttpServer.h"
#include "ScreenDriver.h"

#include "admin/OwnerSummary.h"
#include "admin/frmAutoBackup.h"
#include "platform/Http.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <mutex>

using namespace vantrel;

namespace {

const QDate kDay(2025, 3, 5);

class OwnerSummaryTest : public AdminFixture {
protected:
    // The machine running the tests may have no route out: the connection is what each test says.
    void SetUp() override {
        AdminFixture::SetUp();
        setInternetConnectedForTests(true);
    }
    void TearDown() override {
        setInternetConnectedForTests(std::nullopt);
        AdminFixture::TearDown();
    }
    void sale(qint64 id, const QString& terms, double amount, const QDate& day = kDay) {
        CompanyDb.exec(QStringLiteral("INSERT INTO Voucher (VoucherID, VchNo, TransactionType, EntryDate, PaymentTerms, TotalAmount)"
                                      " VALUES (?, ?, 'Sale', ?, ?, ?)"),
                       {id, id, day.toString(Qt::ISODate), terms, amount});
    }
    void cashLine(qint64 voucher, const QDate& day, double signedAmount) {
        CompanyDb.exec(QStringLiteral("INSERT INTO Ledger (VoucherID, EntryDate, AccountID, Amount, DC, Amount1) VALUES (?, ?, 1, ?, ?, ?)"),
                       {voucher, day.toString(Qt::ISODate), qAbs(signedAmount), signedAmount > 0 ? "D" : "C", signedAmount});
    }
    // The gateway parts point at `server`, with credentials in the address as real gateways have them.
    void pointGatewayAt(const LocalHttpServer& server) {
        CompanyDb.exec(QStringLiteral("UPDATE Options SET OM1 = ?, SMSPart2 = '', OT10 = '&text='"),
                       {server.url(QStringLiteral("/send?user=clinic&pass=TopSecret99&to="))});
    }
    // The text parameter of a request line, decoded.
    static QString sentText(const QString& requestLine) {
        const QString target = requestLine.section(QLatin1Char(' '), 1, 1);
        const QString raw = target.section(QStringLiteral("&text="), 1);
        return QUrl::fromPercentEncoding(raw.toLatin1());
    }
};

} // namespace

TEST_F(OwnerSummaryTest, SevenLinesOfTheDay) {
    sale(1, QStringLiteral("Cash"), 500);
    sale(2, QStringLiteral("Cash"), 500);
    sale(3, QStringLiteral("Cheque"), 70.5);             // only in the total line
    sale(4, QStringLiteral("Cash"), 999, kDay.addDays(-1));  // another day
    CompanyDb.exec(QStringLiteral("INSERT INTO Voucher (VoucherID, VchNo, TransactionType, EntryDate, PaymentTerms, TotalAmount)"
                                  " VALUES (5, 5, 'OPD', ?, 'Cash', 300)"),
                   {kDay.toString(Qt::ISODate)});
    cashLine(10, kDay.addDays(-3), 1000);
    cashLine(11, kDay, 1000);
    cashLine(12, kDay.addDays(1), 55);
    // The cash in hand counts the second book's rows too.
    cashLine(13, kDay.addDays(-1), 250);
    cashLine(14, kDay, -100);
    CompanyDb.exec(QStringLiteral("UPDATE Ledger SET ON5 = 1 WHERE VoucherID IN (13, 14)"));
    const OwnerFigures f = readOwnerFigures(CompanyDb, kDay);
    EXPECT_EQ(ownerSummaryText(QStringLiteral("City Care"), kDay, f),
              QStringLiteral("Co. Name City Care\nDate : 05-03-2025\nCash Sale (2)  Amt : 1000.00\nCredit Sale (0)  Amt : 0.00\n"
                             "Total Sale (3)  Amt : 1070.50\n Op. Bal. 1250.00\n Clo. Bal. 2150.00"));
}

TEST_F(OwnerSummaryTest, WholeTextIsEncodedAndTheAnswerChecked) {
    LocalHttpServer gateway(LocalHttpServer::response("200 OK", "queued"));
    pointGatewayAt(gateway);
    const OwnerSummaryJob job = ownerSummaryJob(CompanyDb, QStringLiteral("A & B: Care #1"), QStringLiteral("98765 43210"), kDay);
    const SmsResult r = sendSms(job.gateway, job.mobile, job.text);
    EXPECT_TRUE(r.ok) << r.message.toStdString();
    const QString line = gateway.requestLines().value(0);
    EXPECT_FALSE(line.contains(QLatin1Char('#'))) << line.toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral("to=9876543210&text="))) << line.toStdString();
    const QStringList lines = sentText(line).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0], QStringLiteral("Co. Name A & B: Care #1"));
    EXPECT_EQ(lines[5], QStringLiteral(" Op. Bal. 0.00"));
}

namespace {
std::mutex logMutex;
QStringList logged;
void keepLog(QtMsgType, const QMessageLogContext&, const QString& m) {
    std::lock_guard<std::mutex> g(logMutex);
    logged << m;
}
} // namespace

TEST_F(OwnerSummaryTest, CloseSendsAfterTheReturnAndOnlyWhenSwitchedOn) {
    // The gateway takes its time: Close comes back only once it has answered.
    LocalHttpServer gateway(LocalHttpServer::response("500 Internal Server Error", "bad login"), 0, false, 600);
    pointGatewayAt(gateway);
    sale(1, QStringLiteral("Cash"), 250, QDate::currentDate());
    QStringList order;
    Hooks::set(ReturnToCompanyListHook, [&] { order << QStringLiteral("company list"); });
    Hooks::set(hook::EndSession, [&] { order << QStringLiteral("end session"); });
    DialogScript boxes;

    struct Case { int yn3; QString mobile; bool sends; };
    const Case cases[] = {{0, QStringLiteral("9876543210"), false}, {1, QString(), false}, {1, QStringLiteral("9876543210"), true}};
    int expectedRequests = 0;
    for (const Case& c : cases) {
        CompanyDb.exec(QStringLiteral("UPDATE Options SET YN3 = ?, OT11 = ?"), {c.yn3, c.mobile});
        order.clear();
        logged.clear();
        const QtMessageHandler previous = qInstallMessageHandler(keepLog);
        auto* w = Screens::get<frmAutoBackup>();
        ScreenDriver drive(w);
        bool ticked = false;  // a timer due while the gateway is still silent
        QTimer tick;
        tick.setSingleShot(true);
        QObject::connect(&tick, &QTimer::timeout, [&] { ticked = true; });
        tick.start(150);
        w->findChild<QAbstractButton*>(QStringLiteral("cmdClose"))->click();
        EXPECT_EQ(order, (QStringList{QStringLiteral("end session"), QStringLiteral("company list")}));
        EXPECT_EQ(Screens::find<frmAutoBackup>(), nullptr);
        if (c.sends) {
            ++expectedRequests;
            // The answer is in, and the program went on running its timers (and painting) meanwhile.
            EXPECT_EQ(gateway.requestLines().size(), expectedRequests);
            std::lock_guard<std::mutex> g(logMutex);
            EXPECT_TRUE(logged.join(QLatin1Char('\n')).contains(QStringLiteral("Owner's summary")));
            EXPECT_TRUE(ticked);
        }
        qInstallMessageHandler(previous);
        if (c.sends) {
            const QString log = logged.join(QLatin1Char('\n'));
            EXPECT_TRUE(log.contains(QStringLiteral("127.0.0.1"))) << log.toStdString();
            EXPECT_TRUE(log.contains(QStringLiteral("500"))) << log.toStdString();
            EXPECT_FALSE(log.contains(QStringLiteral("TopSecret99"))) << log.toStdString();
            EXPECT_TRUE(sentText(gateway.requestLines().last()).contains(QStringLiteral("Cash Sale (1)  Amt : 250.00")));
        }
    }
    // The cases without a summary came first: had they sent, their requests would be here too.
    EXPECT_EQ(gateway.requestLines().size(), expectedRequests);
    // The gateway's refusal is no send: the owner is told, in its words.
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].text.endsWith(QStringLiteral("The SMS gateway answered with status 500 (bad login). The SMS was not sent.")))
        << boxes.shown[0].text.toStdString();
}

// Escape, or the window's own X, leads on to the company list (the work with the company ends
// there) and sends nothing.
TEST_F(OwnerSummaryTest, EscapeNeverSends) {
    LocalHttpServer gateway(LocalHttpServer::response("200 OK", "ok"), 0);
    pointGatewayAt(gateway);
    CompanyDb.exec(QStringLiteral("UPDATE Options SET YN3 = 1, OT11 = '9876543210'"));
    for (const bool byX : {false, true}) {
        SCOPED_TRACE(byX ? "X" : "Escape");
        bool returned = false;
        Hooks::set(ReturnToCompanyListHook, [&] { returned = true; });
        auto* w = Screens::get<frmAutoBackup>();
        ScreenDriver drive(w);
        ASSERT_TRUE(drive.active());
        if (byX) w->findChild<QAbstractButton*>(QStringLiteral("lblClose"))->click();
        else drive.press(Qt::Key_Escape);
        EXPECT_TRUE(returned);
        EXPECT_EQ(Screens::find<frmAutoBackup>(), nullptr);
    }
    // A Close afterwards sends; when its request arrives, one from Escape would have arrived before it.
    auto* again = Screens::get<frmAutoBackup>();
    ScreenDriver second(again);
    again->findChild<QAbstractButton*>(QStringLiteral("cmdClose"))->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !gateway.requestLines().isEmpty(); }, 10000));
    EXPECT_EQ(gateway.requestLines().size(), 1);
}

// Without an internet connection nothing is sent and nothing is shown; a send that gets no answer
// shows the error box in the sender's words, without the gateway's address.
TEST_F(OwnerSummaryTest, NoConnectionSendsNothingAndAnUnansweredOrRefusedSendShowsTheErrorBox) {
    LocalHttpServer gateway(LocalHttpServer::response("200 OK", "ok"), 0);
    LocalHttpServer refusing(LocalHttpServer::response("402 Payment Required", "No credit left"), 0);
    sale(1, QStringLiteral("Cash"), 250, QDate::currentDate());
    Hooks::set(ReturnToCompanyListHook, [] {});
    Hooks::set(hook::EndSession, [] {});
    struct Case {
        const char* name;
        bool connected;
        bool answered;  // the gateway is there to answer
        int requests;
        bool errorBox;
        bool refused = false;  // it answers with a refusal
    };
    const Case cases[] = {
        {"no connection", false, true, 0, false},
        {"connected and answered", true, true, 1, false},
        {"connected, no answer", true, false, 0, true},
        {"connected, refused", true, true, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setInternetConnectedForTests(c.connected);
        if (c.refused) {
            pointGatewayAt(refusing);
        } else if (c.answered) {
            pointGatewayAt(gateway);
        } else {
            CompanyDb.exec(QStringLiteral("UPDATE Options SET OM1 = ?, SMSPart2 = '', OT10 = '&text='"),
                           {LocalHttpServer::deadUrl() + QStringLiteral("?user=clinic&pass=TopSecret99&to=")});
        }
        CompanyDb.exec(QStringLiteral("UPDATE Options SET YN3 = 1, OT11 = '9876543210'"));
        const int before = gateway.requestLines().size();
        DialogScript boxes;
        auto* w = Screens::get<frmAutoBackup>();
        ScreenDriver drive(w);
        w->findChild<QAbstractButton*>(QStringLiteral("cmdClose"))->click();
        if (c.requests > 0) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return gateway.requestLines().size() > before; }, 10000));
        }
        if (c.errorBox) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.shown.isEmpty(); }, 30000));
        }
        QTest::qWait(300);  // a send that should not happen has had its time
        EXPECT_EQ(gateway.requestLines().size() - before, c.requests);
        ASSERT_EQ(boxes.shown.size(), c.errorBox ? 1 : 0);
        if (c.errorBox) {
            const DialogCall& box = boxes.shown.first();
            EXPECT_EQ(box.icon, QMessageBox::Information);
            EXPECT_TRUE(box.text.startsWith(QStringLiteral("Error "))) << box.text.toStdString();
            for (const char* hidden : {"127.0.0.1", "TopSecret99", "http"}) EXPECT_FALSE(box.text.contains(QLatin1String(hidden))) << box.text.toStdString();
            if (c.refused) {
                EXPECT_TRUE(box.text.endsWith(QStringLiteral("The SMS gateway answered with status 402 (No credit left). The SMS was not sent.")))
                    << box.text.toStdString();
                EXPECT_EQ(refusing.requestLines().size(), 1);
            }
        }
    }
}
