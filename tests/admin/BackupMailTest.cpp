/*
 * Drives the backup mail window against a local SMTP server, checking both what the desk is told
 * and what arrives. The fixture puts the sender into the session and sendThrough points the mail
 * settings at the server; both must stand before a mail can go out. DialogScript records the
 * boxes, so a send is judged by them and by the messages the server kept, which Python reads back
 * independently of the program.
 */
#include "AdminFixture.h"
#include "DialogScript.h"
#include "ScreenDriver.h"
#include "ScriptServer.h"

#include "admin/frmBackupEmail.h"
#include "common/SharedRoutines.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextEdit>

using namespace vantrel;

namespace {

// The attachment names and the base64-decoded size of each, as Python's mail parser reads them.
QByteArray attachmentsOf(const QString& message) {
    QProcess p;
    // The path goes in as an argument of its own, with no shell to split it at blanks. Parts
    // without a file name, such as the text, are passed over.
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import email,sys\n"
                            "m=email.message_from_binary_file(open(sys.argv[1],'rb'))\n"
                            "print(m['To']);print(m['Subject'])\n"
                            "for p in m.walk():\n"
                            "  if p.get_filename(): print(p.get_filename(), len(p.get_payload(decode=True)))\n"),
             message});
    // Without Python, or past 20 seconds, the output is empty or cut short and the caller's
    // comparison fails.
    p.waitForFinished(20000);
    return p.readAllStandardOutput();
}

class BackupMailTest : public AdminFixture {
protected:
    void SetUp() override {
        AdminFixture::SetUp();
        // Set after the base SetUp, which resets the session.
        Session.MailSender = QStringLiteral("clinic@gmail.com");
        Session.MailPassword = QStringLiteral("s3cret");
    }
    void TearDown() override {
        // The keys sendThrough writes; AdminFixture does not remove them, so they would reach the
        // next test.
        for (const char* k : {"Mail/SmtpServer", "Mail/SmtpPort", "Mail/CaFile"}) Settings::remove(QString::fromLatin1(k));
        AdminFixture::TearDown();
    }
    QString writeFile(const QString& name, int size) {
        QFile f(home.file(name));
        f.open(QIODevice::WriteOnly);
        QByteArray data(size, '\0');
        // 7 is odd, so 256 bytes in a row hold every byte value once (0, 7 ... 252, then 3):
        // zeros, line ends and high bytes all have to survive the mail's encoding.
        for (int i = 0; i < size; ++i) data[i] = static_cast<char>((i * 7) % 256);
        f.write(data);
        return f.fileName();
    }
    static void fill(frmBackupEmail* w, const QString& to, const QString& subject) {
        w->findChild<QLineEdit*>(QStringLiteral("txtToEmail"))->setText(to);
        w->findChild<QLineEdit*>(QStringLiteral("txtSubject"))->setText(subject);
    }
    // click() runs the window's handler before it returns, so the boxes can be read on the next
    // line.
    static void send(frmBackupEmail* w) { w->findChild<QAbstractButton*>(QStringLiteral("cmdSend"))->click(); }
    // The mail settings of a local server, once it is ready.
    static ::testing::AssertionResult sendThrough(const LocalSmtp& smtp) {
        // A server that did not start fails here with its own output, not later as a send error.
        if (!smtp.ready()) return ::testing::AssertionFailure() << smtp.output().constData();
        Settings::set(QStringLiteral("Mail/SmtpServer"), QStringLiteral("127.0.0.1"));
        Settings::set(QStringLiteral("Mail/SmtpPort"), smtp.port);
        Settings::set(QStringLiteral("Mail/CaFile"), smtp.cert);
        return ::testing::AssertionSuccess();
    }
};

} // namespace

TEST_F(BackupMailTest, EveryListedFileArrivesOverTls) {
    QTemporaryDir dir;
    // Declared after its folder, so it is destroyed before the folder is removed.
    LocalSmtp smtp(dir.path());
    ASSERT_TRUE(sendThrough(smtp));

    DialogScript boxes;
    auto* w = Screens::get<frmBackupEmail>();
    ScreenDriver drive(w);
    ASSERT_TRUE(drive.active());
    w->addAttachment(writeFile(QStringLiteral("A_B__C_05-03-2025_090502.zip"), 70000));
    // One picked in the Add button's file chooser.
    boxes.type(writeFile(QStringLiteral("notes.txt"), 12));
    // The chooser opens inside this click, so its answer had to be scripted first.
    w->findChild<QAbstractButton*>(QStringLiteral("cmdAdd"))->click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].filter, QStringLiteral("All files (*.*)"));
    // The chooser counts as a box; cleared, the count after the send is the send's alone.
    boxes.shown.clear();
    w->addAttachment(writeFile(QStringLiteral("ledger.pdf"), 3000));
    ASSERT_TRUE(drive.type(QStringLiteral("txtToEmail"), QStringLiteral("owner@example.org")));
    drive.press(Qt::Key_Return);
    // Keys go to whichever field has the focus, so each move is awaited before the next key.
    ASSERT_TRUE(drive.waitForFocus(QStringLiteral("txtCcEmail")));
    drive.press(Qt::Key_Return);
    ASSERT_TRUE(drive.waitForFocus(QStringLiteral("txtSubject")));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Day end backup"));
    send(w);
    ASSERT_EQ(boxes.shown.size(), 1u) << boxes.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Sucess"));
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Email(s) sent sucessfully."));
    const QStringList received = smtp.messages();
    ASSERT_EQ(received.size(), 1);
    // Sizes are of the decoded files: 70000 bytes travel as 93336 base64 characters, yet must read
    // back as 70000. The order is that of the list, the chosen file in the middle.
    EXPECT_EQ(QString::fromUtf8(attachmentsOf(received[0])),
              QStringLiteral("BACKUP<owner@example.org>\nDay end backup\n"
                             "A_B__C_05-03-2025_090502.zip 70000\nnotes.txt 12\nledger.pdf 3000\n"));

    // A refused login, and a listed file gone before sending: the send error, nothing more arrives.
    const QString failure = QStringLiteral("An error occoured when sending email. Please try again.\r\n"
                                           "And please also check for right gmail address & password.");
    // The same window sends again with its fields and list still filled, so only the password
    // differs.
    Session.MailPassword = QStringLiteral("wrong");
    boxes.shown.clear();
    send(w);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Error"));
    EXPECT_EQ(boxes.shown[0].text, failure);
    // Put back first, leaving the missing file as the only cause of the next failure.
    Session.MailPassword = QStringLiteral("s3cret");
    QFile::remove(home.file(QStringLiteral("notes.txt")));
    boxes.shown.clear();
    send(w);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, failure);
    // Still the first mail alone: the files that remained were not sent without the missing one.
    EXPECT_EQ(smtp.messages().size(), 1);
}

TEST_F(BackupMailTest, ChecksComeInTheirOrder) {
    DialogScript boxes;
    auto* w = Screens::get<frmBackupEmail>();
    ScreenDriver drive(w);
    struct Case { QString to, subject, title, text; };
    const QString invalid = QStringLiteral("Receiver's email address is not a valid email address. Please enter correct address like yourname@gmail.com.");
    // Both fields empty brings only the address box, so that check comes first. The malformed
    // address has a subject, so the empty-subject check cannot answer for it.
    const Case cases[] = {
        {QString(), QString(), QString(), QStringLiteral("Enter Email ID")},
        {QStringLiteral("owner@example.org"), QString(), QString(), QStringLiteral("Enter Subject")},
        {QStringLiteral("owner.example.org"), QStringLiteral("s"), applicationTitle(), invalid},
    };
    for (const Case& c : cases) {
        boxes.shown.clear();
        fill(w, c.to, c.subject);
        send(w);
        ASSERT_EQ(boxes.shown.size(), 1u) << c.text.toStdString();
        EXPECT_EQ(boxes.shown[0].text, c.text);
        EXPECT_EQ(boxes.shown[0].title, c.title);
    }
    // Neither setText nor click() moves the focus, so this is where the window itself left it.
    EXPECT_EQ(QApplication::focusWidget(), w->findChild<QLineEdit*>(QStringLiteral("txtSubject")));
}

// A backup the server refuses at the message's end never left: the window says so in the server's
// words, never that the server may have it.
TEST_F(BackupMailTest, ABackupTheServerRefusesIsToldNotSent) {
    QTemporaryDir dir;
    LocalSmtp smtp(dir.path(), QStringLiteral("refuse-552"));
    ASSERT_TRUE(sendThrough(smtp));
    DialogScript boxes;
    auto* w = Screens::get<frmBackupEmail>();
    ScreenDriver drive(w);
    ASSERT_TRUE(drive.active());
    fill(w, QStringLiteral("owner@example.org"), QStringLiteral("Day end backup"));
    w->addAttachment(writeFile(QStringLiteral("A_B__C_06-03-2025_090502.zip"), 70000));
    send(w);
    ASSERT_EQ(boxes.shown.size(), 1u) << boxes.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Error"));
    // A 5xx reply is a final refusal, so the text can say the mail was not sent; the general send
    // error would point to the address and password instead.
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("The mail server refused the mail (552 5.3.4 Message size exceeds fixed maximum "
                                                  "message size). It was not sent."));
    EXPECT_TRUE(smtp.messages().isEmpty());
}
