#include "LocalHttpServer.h"
#include "PrintingFixture.h"
#include "ScriptServer.h"
#include "StageServer.h"
#include "platform/ProgramHome.h"
#include "platform/Settings.h"
#include "printing/BillSending.h"
#include "printing/PdfFiles.h"
#include "printing/ReportEngine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>

#include <optional>
#include <thread>

using namespace vantrel;

namespace {

class BillSendingTest : public PrintingTest {};

TEST_F(BillSendingTest, SenderOpensEachUnsentRowOnceAndMarksIt) {
    WhatsAppDb.exec(QStringLiteral("INSERT INTO wa (t1, wanumber, M1, Msg) VALUES "
                                   "('N/A', '9198111 22', '/x.pdf', 'File has been Generated To\\nFrom :-\\n*A & B*'),"
                                   "('Sent', '9100', '/y.pdf', 'old')"));
    QStringList opened;
    auto open = [&](const QString& url) {
        opened << url;
        return true;
    };
    EXPECT_EQ(sendQueuedWhatsapp(WhatsAppDb, open), 1);
    EXPECT_EQ(sendQueuedWhatsapp(WhatsAppDb, open), 0);
    ASSERT_EQ(opened.size(), 1);
    const QUrlQuery q(QUrl(opened[0]).query());
    EXPECT_EQ(q.queryItemValue(QStringLiteral("phone"), QUrl::FullyDecoded), QStringLiteral("9198111 22"));
    EXPECT_EQ(q.queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded),
              QStringLiteral("File has been Generated To\nFrom :-\n*A & B*"));
    EXPECT_FALSE(opened[0].contains(QLatin1Char(' ')));
    EXPECT_EQ(WhatsAppDb.scalar(QStringLiteral("SELECT COUNT(*) FROM wa WHERE t1 = 'Sent'")).toInt(), 2);

    // A row whose page could not be opened stays queued.
    WhatsAppDb.exec(QStringLiteral("INSERT INTO wa (t1, wanumber, Msg) VALUES ('N/A', '91', 'm')"));
    EXPECT_EQ(sendQueuedWhatsapp(WhatsAppDb, [](const QString&) { return false; }), 0);
    EXPECT_EQ(WhatsAppDb.scalar(QStringLiteral("SELECT COUNT(*) FROM wa WHERE t1 = 'N/A'")).toInt(), 1);
}

TEST_F(BillSendingTest, BillTextsAndAddresses) {
    EXPECT_EQ(billSmsText(QStringLiteral("B-7"), QStringLiteral("05-03-2026"), QStringLiteral("12.5"), QStringLiteral("https://s.example/x"),
                          QStringLiteral("Sunrise"), QStringLiteral("vendor.example")),
              QStringLiteral("Bill No. B-7 Dated : 05-03-2026 Amount = 12.50 Download from : https://s.example/x Thanks From : "
                             "SunriseSoftware Provied By :vendor.example"));
    EXPECT_TRUE(billSmsText({}, {}, {}, {}, {}, {}).contains(QStringLiteral("Amount = 0.00 ")));

    struct Phone {
        const char* country;
        const char* phone;
    };
    for (const Phone& p : {Phone{"India", "9198111"}, Phone{"", "9198111"}, Phone{"Pakistan", "9298111"}, Phone{"Nepal", ""}})
        EXPECT_EQ(whatsappPhone(QString::fromLatin1(p.country), QStringLiteral("98111")), QString::fromLatin1(p.phone)) << p.country;

    const QString url = whatsappChatUrl(QStringLiteral("9198111"), QStringLiteral("Invoice No. :7&x=1 #2"));
    EXPECT_EQ(QUrlQuery(QUrl(url).query()).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded),
              QStringLiteral("Invoice No. :7&x=1 #2"));

    Branding b;
    EXPECT_TRUE(vendorSmsUrl(b, QStringLiteral("98111"), QStringLiteral("hi")).isEmpty());
    b.smsPart1 = QStringLiteral("https://gw.example/send?key=k");
    b.smsPart2 = QStringLiteral("&to=");
    b.smsPart3 = QStringLiteral("&msg=");
    EXPECT_EQ(vendorSmsUrl(b, QStringLiteral("98111&x"), QStringLiteral("Bill No. 7")),
              QStringLiteral("https://gw.example/send?key=k&to=98111%26x&msg=Bill%20No.%207"));
}

TEST_F(BillSendingTest, MakersServicesSayWhenTheyAreNotConfigured) {
    QString link, error;
    EXPECT_FALSE(uploadBillPdf(home.file(QStringLiteral("x.pdf")), &link, &error, vendorServices(RegisterDb)));
    EXPECT_EQ(error, QStringLiteral("The file space for bill PDFs is not configured."));
    EXPECT_FALSE(shortenLink(QStringLiteral("https://a.example/x.pdf"), &link, &error, vendorServices(RegisterDb)));
    EXPECT_EQ(error, QStringLiteral("The link shortener is not configured."));
}

TEST_F(BillSendingTest, TheFtpPasswordMovesFromThePlainSettingsIntoTheEncryptedRegister) {
    const QString key = QStringLiteral("Vendor/FtpPassword");
    Settings::set(key, QStringLiteral("s3cr'et"));
    EXPECT_EQ(vendorServices(RegisterDb).ftpPassword, QStringLiteral("s3cr'et"));
    EXPECT_FALSE(Settings::store().contains(key));
    Settings::store().sync();
    QFile plain(Settings::store().fileName());
    if (plain.open(QIODevice::ReadOnly)) EXPECT_FALSE(plain.readAll().contains("s3cr"));
    // Read again from the register alone.
    EXPECT_EQ(vendorServices(RegisterDb).ftpPassword, QStringLiteral("s3cr'et"));
    EXPECT_EQ(RegisterDb.scalar(QStringLiteral("SELECT COUNT(*) FROM VendorSecret")).toInt(), 1);
}

TEST_F(BillSendingTest, BrandingFallsBackWithoutADevelopRow) {
    Settings::set(QStringLiteral("Vendor/Mobile"), QStringLiteral("98100 11111, 98100 22222"));
    Branding b = readBranding(PackageDb, true);
    EXPECT_EQ(b.mobileLine, QStringLiteral("Mobile : 98100 11111, 98100 22222"));
    EXPECT_TRUE(b.details.isEmpty());
    Settings::remove(QStringLiteral("Vendor/Mobile"));
    PackageDb.exec(QStringLiteral("INSERT INTO Develop (mobile, Website, OM1, OT3, OT4, OM3) VALUES ('981', 'w.example', 'a', 'b', 'c', 'd')"));
    b = readBranding(PackageDb, false);
    EXPECT_EQ(b.mobileLine, QStringLiteral("Mobile :  981"));
    EXPECT_EQ(b.smsPart1 + b.smsPart2 + b.smsPart3, QStringLiteral("abc"));
}

// A name is the day, month, hour, minute and second, ten digits; a file of the same stamp (the same
// second, or the same moment of another year) is never replaced.
TEST_F(BillSendingTest, PdfNamesAreTheTenDigitStampAndNeverReplaceAFile) {
    const QDateTime at(QDate(2026, 3, 5), QTime(21, 7, 3));
    const QString first = newPdfPath(at);
    EXPECT_EQ(first, home.file(QStringLiteral("PDFs/0503210703.pdf")));
    writeFile(QStringLiteral("PDFs/0503210703.pdf"), "x");
    EXPECT_EQ(newPdfPath(at), home.file(QStringLiteral("PDFs/0503210703_2.pdf")));
    // Each name given is taken at once: two PDFs of one second never share a file.
    EXPECT_EQ(newPdfPath(at.addYears(1)), home.file(QStringLiteral("PDFs/0503210703_3.pdf")));
    EXPECT_EQ(newPdfPath(at, QStringLiteral("../98 1")), home.file(QStringLiteral("PDFs/0503210703____98_1.pdf")));
}

// Only a web link from the shortener goes into a patient's text: an error status or an answer that
// is no http(s) address refuses the send in words.
TEST_F(BillSendingTest, AShortenerAnswerThatIsNoLinkRefusesTheSend) {
    struct Case {
        const char* status;
        QByteArray body;
        QString link;   // empty: refused
        QString error;
    };
    const QString noLink = QStringLiteral("The link shortener's answer is no web link; nothing was sent.");
    const Case cases[] = {
        {"200 OK", "https://s.example/Ab3\n", QStringLiteral("https://s.example/Ab3"), {}},
        {"500 Internal Server Error", "Internal Server Error: quota exhausted", {},
         QStringLiteral("The link shortener answered with status 500 and gave no link; nothing was sent.")},
        {"404 Not Found", "https://s.example/looks-like-a-link", {},
         QStringLiteral("The link shortener answered with status 404 and gave no link; nothing was sent.")},
        {"200 OK", "Internal Server Error: quota exhausted", {}, noLink},
        {"200 OK", "Error: https://s.example/x", {}, noLink},
        {"200 OK", "javascript:alert(1)", {}, noLink},
        {"200 OK", "file:///etc/passwd", {}, noLink},
        {"200 OK", "", {}, noLink},
        {"200 OK", "https://s.example/" + QByteArray(8000, 'a'), {}, noLink},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.status) + " " + c.body.left(60).toStdString());
        LocalHttpServer server(LocalHttpServer::response(c.status, c.body));
        VendorServices services;
        services.shortenerAddress = server.address();
        QString link, error;
        EXPECT_EQ(shortenLink(QStringLiteral("https://files.example/bill 7.pdf"), &link, &error, services), !c.link.isEmpty());
        EXPECT_EQ(link, c.link);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(server.requestLines().value(0),
                  QStringLiteral("GET /create.php?format=simple&url=https%3A%2F%2Ffiles.example%2Fbill%207.pdf HTTP/1.1"));
    }
}

// A local file space over FTP with TLS; `mode` is one of the server script's (none: nothing
// listens on the port).
class LocalFileSpace : public ScriptServer {
public:
    LocalFileSpace(const QString& dir, const char* mode)
        : ScriptServer(dir, mode ? QStringLiteral(VANTREL_SOURCE_DIR "/tests/platform/data/ftp_server.py") : QString(),
                       {dir, QString::fromLatin1(mode)}),
          folder(dir) {}

    // The maker's services with this file space.
    VendorServices services() const {
        VendorServices s;
        s.ftpHost = QStringLiteral("127.0.0.1:%1").arg(port);
        s.pdfLinkBase = QStringLiteral("https://files.example/pdfs");
        s.ftpUser = QStringLiteral("maker");
        s.ftpPassword = QStringLiteral("pw");
        s.caFile = cert;
        return s;
    }

    QString folder;
};

// The upload says how far the bill went: turned away before any of it left, it was not put there;
// once it went and the file space did not confirm it whole, it may hold it. No link comes of
// either. The file space's word that it stored the file is not enough: it says how much it holds,
// and that is the whole file. A server that sends session tickets, as real ones do, gets every
// upload whole, time after time.
TEST_F(BillSendingTest, AnUploadSaysWhetherTheFileSpaceMayHoldTheBill) {
    const QByteArray bill = QByteArray("%PDF-1.4\n") + QByteArray(200000, 'b');
    const QString name = QStringLiteral("17122026101500_0123456789abcdef0123456789abcdef.pdf");
    const QString pdf = writeFile(QStringLiteral("PDFs/") + name, bill);
    const QString notPut = QStringLiteral("The bill could not be put on the file space (");
    const QString unconfirmed = QStringLiteral("The file space did not confirm the bill (");
    struct Case {
        const char* stage;
        const char* mode;
        QString begins;  // of the error; empty: uploaded
        qint64 kept;
        int uploads = 1;
    };
    const Case cases[] = {
        {"before connecting: refused", nullptr, notPut, 0},
        {"at the login: refused", "refuse-login", notPut, 0},
        {"after the file: closed unconfirmed", "take-then-close", unconfirmed, bill.size()},
        {"confirmed, but only part kept", "keep-part", unconfirmed + QStringLiteral("it holds 100004 of the 200009 bytes)"),
         bill.size() / 2},
        {"confirmed, how much is kept unknown", "no-size", unconfirmed, bill.size()},
        {"taken whole and refused", "refuse-store",
         notPut + QStringLiteral("552 Requested file action aborted: exceeded storage allocation)"), 0},
        {"confirmed, twice", "store", QString(), bill.size(), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        QTemporaryDir dir;
        LocalFileSpace space(dir.path(), c.mode);
        if (c.mode) {
            ASSERT_TRUE(space.ready());
        }
        const VendorServices services = space.services();
        for (int i = 0; i < c.uploads; ++i) {
            SCOPED_TRACE(i);
            QFile::remove(space.folder + QLatin1Char('/') + name);
            QString link, error;
            EXPECT_EQ(uploadBillPdf(pdf, &link, &error, services), c.begins.isEmpty());
            EXPECT_TRUE(error.startsWith(c.begins)) << error.toStdString();
            if (!c.begins.isEmpty()) {
                EXPECT_TRUE(error.endsWith(c.begins.startsWith(notPut) ? QStringLiteral("; nothing was sent.")
                                                                       : QStringLiteral(": it may hold it, but nothing was sent.")))
                    << error.toStdString();
            }
            EXPECT_EQ(link, c.begins.isEmpty() ? QStringLiteral("https://files.example/pdfs/") + name : QString());
            EXPECT_EQ(QFileInfo(space.folder + QLatin1Char('/') + name).size(), c.kept);
        }
    }
}

// Two desks (two homes, or two clinics) that send a bill in the same second name their PDFs apart,
// so each patient's link is to that patient's own bill; so does the same second a year later. A
// name the file space already holds is never written over, and a name any desk could make (the
// stamp alone) never goes there.
TEST_F(BillSendingTest, TwoDesksSendingInOneSecondLinkEachPatientToTheirOwnBill) {
    const QDateTime at(QDate(2026, 3, 5), QTime(21, 7, 3));
    QDir().mkpath(home.file(QStringLiteral("PDFs")));
    const QString first = newSharedPdfPath(at);
    writeFile(QStringLiteral("PDFs/") + QFileInfo(first).fileName(), "%PDF-1.4\nFirst patient, OPD 1, Rs 500");
    // The other desk names its bill in its own home; it is uploaded from a copy kept here.
    QTemporaryDir otherDesksBills;
    QString second;
    {
        TempHome otherDesk;
        QDir().mkpath(otherDesk.file(QStringLiteral("PDFs")));
        second = otherDesksBills.path() + QLatin1Char('/') + QFileInfo(newSharedPdfPath(at)).fileName();
        ProgramHome::set(home.path());
    }
    QFile made(second);
    ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    made.write("%PDF-1.4\nSecond patient, OPD 2, Rs 900");
    made.close();

    const QRegularExpression named(QStringLiteral("^05032026210703_[0-9a-f]{32}\\.pdf$"));
    EXPECT_TRUE(named.match(QFileInfo(first).fileName()).hasMatch()) << first.toStdString();
    EXPECT_TRUE(named.match(QFileInfo(second).fileName()).hasMatch()) << second.toStdString();
    EXPECT_NE(QFileInfo(first).fileName(), QFileInfo(second).fileName());
    const QString nextYear = QFileInfo(newSharedPdfPath(at.addYears(1))).fileName();
    EXPECT_TRUE(nextYear.startsWith(QStringLiteral("05032027210703_"))) << nextYear.toStdString();

    QTemporaryDir dir;
    LocalFileSpace space(dir.path(), "store");
    ASSERT_TRUE(space.ready());
    const VendorServices services = space.services();
    // Both at once, as two desks press Send PDF SMS.
    const QString pdfs[2] = {first, second};
    const QByteArray bills[2] = {"%PDF-1.4\nFirst patient, OPD 1, Rs 500", "%PDF-1.4\nSecond patient, OPD 2, Rs 900"};
    QString links[2], errors[2];
    bool sent[2] = {false, false};
    std::thread desks[2];
    for (int i = 0; i < 2; ++i) desks[i] = std::thread([&, i] { sent[i] = uploadBillPdf(pdfs[i], &links[i], &errors[i], services); });
    for (std::thread& desk : desks) desk.join();
    auto held = [&](const QString& pdf) {
        QFile remote(space.folder + QLatin1Char('/') + QFileInfo(pdf).fileName());
        return remote.open(QIODevice::ReadOnly) ? remote.readAll() : QByteArray("(none)");
    };
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(sent[i]) << errors[i].toStdString();
        EXPECT_EQ(links[i], QStringLiteral("https://files.example/pdfs/") + QFileInfo(pdfs[i]).fileName());
        EXPECT_EQ(held(pdfs[i]), bills[i]);
    }
    EXPECT_NE(links[0], links[1]);

    // The same name again: refused before any of it leaves, the bill there kept as it was.
    writeFile(QStringLiteral("PDFs/") + QFileInfo(first).fileName(), "%PDF-1.4\nSomeone else");
    QString link, error;
    EXPECT_FALSE(uploadBillPdf(first, &link, &error, services));
    EXPECT_EQ(error, QStringLiteral("The file space already holds a file named %1: it was not replaced, and nothing was sent.")
                         .arg(QFileInfo(first).fileName()));
    EXPECT_TRUE(link.isEmpty());
    EXPECT_EQ(held(first), bills[0]);

    // The stamp alone is a name every desk makes in that second: it never goes.
    const QString stampOnly = writeFile(QStringLiteral("PDFs/0503210703.pdf"), "%PDF-1.4\nx");
    EXPECT_FALSE(uploadBillPdf(stampOnly, &link, &error, services));
    EXPECT_EQ(error, QStringLiteral("The bill's file name 0503210703.pdf could be another's on the file space; nothing was sent."));
    EXPECT_EQ(held(stampOnly), QByteArray("(none)"));
}

// The shortener's request reads how far it went too: no link comes of a broken exchange either way.
TEST_F(BillSendingTest, AShortenerThatBreaksOffGivesNoLink) {
    struct Case {
        std::optional<HttpStage> stage;
        QString begins;
    };
    const Case cases[] = {
        {std::nullopt, QStringLiteral("The link shortener could not be reached (")},
        {HttpStage::CloseAfterRequest, QStringLiteral("The link shortener gave no complete answer (")},
        {HttpStage::CutInAnswer, QStringLiteral("The link shortener gave no complete answer (")},
    };
    for (const Case& c : cases) {
        std::optional<StageServer> server;
        VendorServices services;
        services.shortenerAddress = c.stage ? server.emplace(*c.stage).address() : QStringLiteral("http://127.0.0.1:%1").arg(freeLocalPort());
        QString link, error;
        EXPECT_FALSE(shortenLink(QStringLiteral("https://files.example/bill.pdf"), &link, &error, services));
        EXPECT_TRUE(link.isEmpty());
        EXPECT_TRUE(error.startsWith(c.begins)) << error.toStdString();
        EXPECT_TRUE(error.endsWith(QStringLiteral("; nothing was sent."))) << error.toStdString();
    }
}

// A link planted at the next name, to a file or to nowhere, is passed over: the PDF never lands
// through it, and what it points to stays as it was.
TEST_F(BillSendingTest, APdfIsNeverWrittenThroughALinkAtItsName) {
    const QDateTime at(QDate(2026, 3, 5), QTime(21, 7, 3));
    const QString outside = home.file(QStringLiteral("outside.txt"));
    writeFile(QStringLiteral("outside.txt"), "kept");
    QDir().mkpath(home.file(QStringLiteral("PDFs")));
    ASSERT_TRUE(QFile::link(outside, home.file(QStringLiteral("PDFs/0503210703.pdf"))));
    ASSERT_TRUE(QFile::link(home.file(QStringLiteral("elsewhere.pdf")), home.file(QStringLiteral("PDFs/0503210703_2.pdf"))));
    const QString path = newPdfPath(at);
    EXPECT_EQ(path, home.file(QStringLiteral("PDFs/0503210703_3.pdf")));
    EXPECT_FALSE(QFileInfo(path).isSymLink());

    // A report written to a name where a link stands afterwards is refused, and writes nothing there.
    Report report = Report::open(writeFile(QStringLiteral("Reports/Tiny.rpt"), R"({"kind": "list", "page": {"size": "A4"},
        "columns": [{"field": "T1", "title": "Name", "width": 40}]})"));
    QFile::remove(path);
    ASSERT_TRUE(QFile::link(outside, path));
    EXPECT_THROW(report.exportPdf(path), ReportError);
    QFile f(outside);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("kept"));
    EXPECT_FALSE(QFileInfo::exists(home.file(QStringLiteral("elsewhere.pdf"))));
}

} // namespace
