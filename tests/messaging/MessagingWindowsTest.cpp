/*
 * Drives the messaging windows by clicks, keys and typed text, and checks what they show, which
 * boxes they raise and what reaches the databases or the online service. The service is played by
 * a local server with a canned reply that records its requests; the setting "Service/Address"
 * points a window to it, or to an address where nothing listens. Links meant for the browser are
 * caught and not opened. Steps within a test build on each other, and the list of shown boxes is
 * cleared before a later step reads its first entry.
 */
#include "UrlCatcher.h"
#include "LocalHttpServer.h"
#include "MessagingFixture.h"
#include "ScreenDriver.h"
#include "StageServer.h"
#include "common/Screens.h"
#include "messaging/MakerService.h"
#include "common/SmsGateway.h"
#include "messaging/SmsTemplates.h"
#include "messaging/frmFeedbackRating.h"
#include "messaging/frmSMSLog.h"
#include "messaging/frmSMSTemplate.h"
#include "messaging/frmVideos.h"
#include "messaging/frmWhatsapp.h"
#include "messaging/frmYoutubeVideo.h"
#include "platform/Http.h"
#include "platform/Settings.h"
#include "ui/EditGrid.h"

#include <QAbstractButton>
#include <QDateEdit>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUrlQuery>

#include <algorithm>
#include <memory>

using namespace vantrel;

namespace {

class MessagingWindowsTest : public MessagingTest {
protected:
    void TearDown() override {
        // The address is a stored setting that would carry over to the next test, and the release
        // notes test counts on starting without one. The windows are then dropped before the base
        // step closes their databases.
        Settings::remove(QStringLiteral("Service/Address"));
        Screens::resetForTests();
        MessagingTest::TearDown();
    }
    template <class T>
    T* child(QWidget* w, const char* name) {
        // GoogleTest's ASSERT macros cannot be used in a function that returns a value, so a wrong
        // name is reported here and a null pointer still goes back to the caller.
        T* c = w->findChild<T*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    void click(QWidget* w, const char* name) { child<QAbstractButton>(w, name)->click(); }
    // The row is made current before the signal is sent, as a real double click would do, so a
    // slot may go by the current row or by the item it is given. Sending the signal directly
    // avoids working out a position on screen.
    void doubleClick(QTreeWidget* list, int row) {
        QTreeWidgetItem* item = list->topLevelItem(row);
        list->setCurrentItem(item);
        emit list->itemDoubleClicked(item, 1);
    }
    // Puts the whole grid into one text, with "|" between cells and a line feed between rows, so
    // that one comparison covers the number of rows, their order and every cell. A grid without
    // rows gives an empty text.
    static QString gridRows(EditGrid* g) {
        QStringList rows;
        for (int r = 0; r < g->Rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < g->Cols(); ++c) cells << g->CellText(r, c);
            rows << cells.join(QLatin1Char('|'));
        }
        return rows.join(QLatin1Char('\n'));
    }
};

} // namespace

// Follows one template from new to saved, ticked on, edited and ticked on again. The point to keep
// is that saving a changed text switches the template off, so the new wording is not used until
// someone ticks it.
TEST_F(MessagingWindowsTest, TemplatesWindowEditsAndSavesAChangedTextSwitchedOff) {
    auto* w = new frmSMSTemplate;
    ScreenDriver d(w);
    ASSERT_TRUE(d.active());
    auto* lv1 = child<QTreeWidget>(w, "LV1");
    ASSERT_EQ(lv1->topLevelItemCount(), 4);
    EXPECT_EQ(lv1->topLevelItem(1)->text(0), QStringLiteral("Message to Doctor at Entry Time"));
    EXPECT_TRUE(child<QFrame>(w, "fraMessage")->isHidden());

    // A new template for the patient at entry time, with a field from the list.
    doubleClick(lv1, 0);
    ASSERT_TRUE(child<QFrame>(w, "fraMessage")->isVisible());
    EXPECT_EQ(child<QLabel>(w, "lblMessageType")->text(), QStringLiteral("Set SMS Template For Message to Patient at Entry Time"));
    EXPECT_EQ(child<QLineEdit>(w, "txtMessageType")->text(), QStringLiteral("New"));
    auto* lv2 = child<QListWidget>(w, "LV2");
    EXPECT_EQ(lv2->count(), 14);
    ASSERT_TRUE(d.type(QStringLiteral("txtMessage"), QStringLiteral("Dear ")));
    auto* txt = child<QPlainTextEdit>(w, "txtMessage");
    txt->moveCursor(QTextCursor::Start);  // the field goes to the end all the same
    QListWidgetItem* field = lv2->findItems(QStringLiteral("Patient Name"), Qt::MatchExactly).value(0);
    ASSERT_NE(field, nullptr);
    lv2->setCurrentItem(field);
    emit lv2->itemDoubleClicked(field);
    EXPECT_EQ(txt->toPlainText(), QStringLiteral("Dear {Patient Name}"));
    // "Dear " has 5 characters and "{Patient Name}" has 14, which makes 19. The placeholder is
    // counted as it stands, not as the name that will replace it.
    EXPECT_EQ(child<QLabel>(w, "lblLength")->text(), QStringLiteral("19"));
    EXPECT_EQ(child<QLabel>(w, "lblSMS")->text(), QStringLiteral("1"));
    click(w, "cmdOK");
    EXPECT_EQ(shown.value(0), QStringLiteral("|SMS Template Saved Sucessfully"));
    EXPECT_TRUE(child<QFrame>(w, "fraMessage")->isHidden());
    QTreeWidgetItem* row = lv1->topLevelItem(0);
    EXPECT_EQ(row->text(1), QStringLiteral("Dear {Patient Name}"));
    // The third column holds the identifier of the stored template. It is kept to prove that the
    // later save updates the same record and does not add another.
    const qint64 id = row->text(2).toLongLong();
    EXPECT_GT(id, 0);

    // Ticked on, then edited and saved again: it keeps its identifier and is off until ticked again.
    row->setCheckState(0, Qt::Checked);
    // A tick need not take effect at once, so the test waits for the database first and then for
    // the list. The item is fetched from the list again each time, because the earlier pointer may
    // no longer belong to it after a refill.
    ASSERT_TRUE(QTest::qWaitFor([&] { return activeSmsTemplate(CompanyDb, kPatientAtEntry).has_value(); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return lv1->topLevelItem(0)->checkState(0) == Qt::Checked; }));
    doubleClick(lv1, 0);
    EXPECT_EQ(child<QLineEdit>(w, "txtMessageType")->text(), QStringLiteral("Update"));
    EXPECT_TRUE(child<QWidget>(w, "cmdSaveNew")->isVisible());
    // A text of exactly 160 characters is already counted as two messages.
    txt->setPlainText(QString(160, QLatin1Char('x')));
    EXPECT_EQ(child<QLabel>(w, "lblSMS")->text(), QStringLiteral("2"));
    click(w, "cmdOK");
    // Same identifier, box unticked, and no active template in the database: the edit replaced the
    // text and switched it off in one save.
    EXPECT_EQ(lv1->topLevelItem(0)->text(2).toLongLong(), id);
    EXPECT_EQ(lv1->topLevelItem(0)->checkState(0), Qt::Unchecked);
    EXPECT_FALSE(activeSmsTemplate(CompanyDb, kPatientAtEntry).has_value());
    lv1->topLevelItem(0)->setCheckState(0, Qt::Checked);
    // The active template is optional, and comparing it with a text is true only when there is one
    // and it reads the same. This covers both the tick and the new wording.
    ASSERT_TRUE(QTest::qWaitFor([&] { return activeSmsTemplate(CompanyDb, kPatientAtEntry) == QString(160, QLatin1Char('x')); }));

    // An empty text is refused.
    shown.clear();
    // A different kind of message offers its own set of fields, 38 here against 14 for the first
    // row. Nothing is typed, so the save must be refused.
    doubleClick(lv1, 2);
    EXPECT_EQ(lv2->count(), 38);
    click(w, "cmdOK");
    EXPECT_EQ(shown.value(0), QStringLiteral("|Enter Mesaage Templates"));

    // Leaves a picture of the window on disk. The test checks that it could be written, not what
    // it looks like.
    const QString file = QStringLiteral("/tmp/messaging-frmSMSTemplate.png");
    EXPECT_TRUE(w->grab().save(file));
    delete w;
}

TEST_F(MessagingWindowsTest, GatewayFrameSavesTheCompanysGatewayAndEscapeHidesItFirst) {
    // The values are stored before the window is made, which then shows them. OT10 is the third
    // part of the gateway and OT11 the mobile number. OT9 does not belong to this frame and is
    // there to show that saving leaves it alone.
    CompanyDb.exec(QStringLiteral("UPDATE Options SET OM1 = 'http://old/?to=', SMSPart2 = '', OT10 = '&m=', OT11 = '981', OT9 = 'OPD'"));
    auto* w = new frmSMSTemplate;
    ScreenDriver d(w);
    ASSERT_TRUE(d.active());
    EXPECT_EQ(child<QLineEdit>(w, "txtSMSAPI")->text(), QStringLiteral("http://old/?to="));
    EXPECT_EQ(child<QLineEdit>(w, "txtOwnerMobile")->text(), QStringLiteral("981"));
    EXPECT_EQ(child<QLineEdit>(w, "txtPart2")->text(), QString());
    click(w, "cmdSMSAPI");
    ASSERT_TRUE(child<QFrame>(w, "fraSMSAPI")->isVisible());
    // Collects the texts of all labels in a frame, so that the captions are checked wherever they
    // stand in it.
    auto labels = [](QWidget* frame) {
        QStringList texts;
        for (QLabel* l : frame->findChildren<QLabel*>()) texts << l->text();
        return texts;
    };
    for (const char* caption : {"SMS API", "Integrate Your SMS API in This Software", "Part 1", "Part 2", "Part 3",
                                "Send Auto SMS on this Mobile No."})
        EXPECT_TRUE(labels(child<QFrame>(w, "fraSMSAPI")).contains(QLatin1String(caption))) << caption;
    for (const char* caption : {"Help :  How to Configure SMS API", "How to Decide Part 1, Part 2  & Part 3", "Example of Part 1",
                                "Part 1 = Part of SMS From \"Http\" to \"Mobile No.\" is Part 1,  Include '=' Sign  also",
                                "Part 2 = Part of SMS API After Entering Mobile No.'s to Message is Part 2",
                                "Part 3 is Optional. if there is some Part of API after entering the whole Message then you need to define it here"})
        EXPECT_TRUE(labels(child<QFrame>(w, "fraHelp")).contains(QLatin1String(caption))) << caption;
    child<QLineEdit>(w, "txtSMSAPI")->setText(QStringLiteral("http://new/?u=a&to="));
    child<QLineEdit>(w, "txtPart2")->setText(QStringLiteral("&s=CLINIC"));
    click(w, "cmdOK1");
    EXPECT_EQ(shown.value(0), QStringLiteral("|SMS API Sucessfully Integrated"));
    const SmsGateway g = currentSmsGateway();
    // The three parts are joined in order: the new first part, the new "&s=CLINIC", and "&m=",
    // which was not touched on the screen and must still be saved as it was.
    EXPECT_EQ(g.part1 + g.part2 + g.part3, QStringLiteral("http://new/?u=a&to=&s=CLINIC&m="));
    EXPECT_EQ(CompanyDb.scalar(QStringLiteral("SELECT OT9 FROM Options")).toString(), QStringLiteral("OPD"));

    click(w, "lblhelp");
    EXPECT_TRUE(child<QFrame>(w, "fraHelp")->isVisible());
    // Escape works in two steps: with the focus inside the gateway frame the first press hides
    // that frame and leaves the window open, and the second closes the window.
    ASSERT_TRUE(d.focus(QStringLiteral("txtPart3")));
    d.press(Qt::Key_Escape);
    EXPECT_TRUE(child<QFrame>(w, "fraSMSAPI")->isHidden());
    EXPECT_TRUE(w->isVisible());
    d.press(Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    delete w;
}

TEST_F(MessagingWindowsTest, SmsLogListsTheRangeWithBothEndsInDateOrder) {
    // The first part of the gateway's address holds a password. It goes into the log call, so the
    // test can check at the end that the list does not show it.
    const SmsGateway g{QStringLiteral("http://gw.test/api?pwd=topsecret&to="), {}, {}};
    SmsResult sent;
    sent.ok = true;
    sent.answer = QStringLiteral("OK 1");
    // Each day gets its own hour, day 1 at 14:05:30 and day 3 at 16:05:30. The list shows hours
    // and minutes without the seconds.
    const auto at = [](int day) { return QDateTime(QDate(2026, 4, day), QTime(13 + day, 5, 30)); };
    // The entries are logged out of order, with one after the end of the range, so that sorting
    // and limits are both tested.
    logSms(SmsDb, g, QStringLiteral("98003"), QStringLiteral("third"), sent, at(3));
    logSms(SmsDb, g, QStringLiteral("98001"), QStringLiteral("first"), sent, at(1));
    logSms(SmsDb, g, QStringLiteral("98005"), QStringLiteral("late"), sent, at(5));
    // A failed message is logged too. Its error text takes the place of the gateway's answer and
    // is listed after "Not sent: ".
    logSms(SmsDb, g, QStringLiteral("98002"), QStringLiteral("second"), SmsResult{false, QStringLiteral("The SMS gateway did not answer within 20 seconds."), {}, 0}, at(2));

    auto* w = new frmSMSLog;
    ScreenDriver d(w);
    ASSERT_TRUE(d.active());
    child<QDateEdit>(w, "dtpFromDate")->setDate(QDate(2026, 4, 1));
    child<QDateEdit>(w, "dtpToDate")->setDate(QDate(2026, 4, 3));
    auto* grid = child<EditGrid>(w, "Grid");
    // The log is not read when the window opens or when a date changes; it is listed on the click
    // of cmdOK.
    EXPECT_EQ(grid->Rows(), 0);
    // Two more pickers stand in a frame of their own.
    EXPECT_EQ(child<QFrame>(w, "fraDates")->findChildren<QDateEdit*>().size(), 2);
    click(w, "cmdOK");
    // Entries of 1 April and of 3 April are both listed, although the one on the last day was
    // logged in the afternoon. The entry of 5 April is left out.
    EXPECT_EQ(gridRows(grid), QStringLiteral("01-04-2026|14:05|98001|first|OK 1\n"
                                             "02-04-2026|15:05|98002|second|Not sent: The SMS gateway did not answer within 20 seconds.\n"
                                             "03-04-2026|16:05|98003|third|OK 1"));
    EXPECT_FALSE(gridRows(grid).contains(QStringLiteral("topsecret")));
    delete w;
}

TEST_F(MessagingWindowsTest, WhatsappSendsTheEncodedChatLinkAndKeepsTheTexts) {
    UrlCatcher browser;
    auto* w = new frmWhatsapp;
    ScreenDriver d(w);
    ASSERT_TRUE(d.active());
    EXPECT_TRUE(child<QLabel>(w, "cmdClose")->isVisible());  // a picture only
    // The ampersand, the hash and the line feed would break up the link if they went into it
    // unencoded.
    w->fill(QStringLiteral("919876543210"), QStringLiteral("Rs. 500 due & payable #7\nThanks"));
    click(w, "cmdSend");
    // The second click sends again from the same boxes, which works only if sending leaves number
    // and text in place.
    click(w, "cmdSend");
    ASSERT_EQ(browser.opened.size(), 2);
    const QUrlQuery q(browser.opened[0]);
    // The link is taken apart as a query and decoded, so the test compares what the receiver gets.
    // The message carries kWhatsappSuffix at its end, though the window was not filled with it.
    EXPECT_EQ(q.queryItemValue(QStringLiteral("phone"), QUrl::FullyDecoded), QStringLiteral("919876543210"));
    EXPECT_EQ(q.queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded),
              QStringLiteral("Rs. 500 due & payable #7\nThanks") + kWhatsappSuffix);
    EXPECT_EQ(child<QLineEdit>(w, "txtMobile")->text(), QStringLiteral("919876543210"));
    ASSERT_TRUE(d.focus(QStringLiteral("txtMobile")));
    d.press(Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    delete w;
}

TEST_F(MessagingWindowsTest, ReleaseNotesRefreshEmptiesTheStoredNotesFirst) {
    // The note is stored before the window is made, because the window lists the stored notes when
    // it opens.
    InfoDb.insert(QStringLiteral("dailyupdates"), {{QStringLiteral("releaseid"), QStringLiteral("1")},
                                                   {QStringLiteral("version"), QStringLiteral("250101")},
                                                   {QStringLiteral("title"), QStringLiteral("Old one")},
                                                   {QStringLiteral("releasedate"), QStringLiteral("2025-01-01")}});
    auto* w = new frmVideos;
    ScreenDriver d(w);
    ASSERT_TRUE(d.active());
    auto* grid = child<EditGrid>(w, "Grid");
    EXPECT_EQ(gridRows(grid), QStringLiteral("1|250101|Old one"));

    // Not set up: said so, nothing changes.
    click(w, "cmdRefresh");
    EXPECT_EQ(shown.value(0), QStringLiteral("|Error 5\r The online service is not set up."));

    // The second note is written with bare keys, single quotes and a date with the day first, and
    // it must be read just like the first one.
    const QByteArray good = R"([{"releaseid":"7","releasedate":"2026-03-24","version":"250324","title":"Faster bills","whatsnew":"Bills print 2x faster"},
                                {releaseid:'8', releasedate:'01-04-2026', version:'250401', title:'Receipts', whatsnew:''}])";
    {
        LocalHttpServer service(LocalHttpServer::response("200 OK", good));
        // The address ends in a slash here and not in the cases below. The request line checked
        // next shows that the slash is not doubled.
        Settings::set(QStringLiteral("Service/Address"), service.address() + QStringLiteral("/"));
        click(w, "cmdRefresh");
        EXPECT_TRUE(service.requestLines().value(0).startsWith(QStringLiteral("GET /test/json.php?type=dailyupdates&software=")));
        EXPECT_TRUE(service.request().contains("\r\nAccept: application/json\r\n")) << service.request().constData();
    }
    // The newest release comes first, so note 8 of 1 April 2026 stands above note 7 of 24 March. A
    // note with a "whatsnew" text takes a second row for it with the version left empty; note 8
    // has no such text and takes one row.
    EXPECT_EQ(gridRows(grid), QStringLiteral("8|250401|Receipts\n7|250324|Faster bills\n7||Bills print 2x faster"));
    EXPECT_TRUE(grid->CellFontBold(0, 1));

    // The date came as 01-04-2026 and is stored as 2026-04-01, a form that sorts correctly as
    // text.
    EXPECT_EQ(InfoDb.scalar(QStringLiteral("SELECT releasedate FROM dailyupdates WHERE releaseid = '8'")).toString(),
              QStringLiteral("2026-04-01"));

    // Every refresh empties the stored notes before it asks. A failure says so and the list on screen
    // stays until it is listed again; a status other than 200 lists them empty; "null" says nothing
    // and lists nothing.
    struct Case {
        const char* name;
        QByteArray reply;  // empty: nothing listens
        QString says;      // the start of the one box shown, empty for none
        // True where the refresh fills the list again, which then shows no rows because the table
        // was emptied before the request.
        bool relisted;
    };
    const QString unreadable = QStringLiteral("|Error 5\r The answer of the online service could not be read.");
    // The truncated reply ends after 60 characters, inside the first note. The reply with status
    // 500 has a complete and readable body, so it is the status that keeps its notes from being
    // stored.
    const Case cases[] = {
        {"truncated", LocalHttpServer::response("200 OK", good.left(60)), unreadable, false},
        {"nested too deep", LocalHttpServer::response("200 OK", QByteArray(10000, '[')), unreadable, false},
        {"no service", {}, QStringLiteral("|Error 5\r The online service could not be reached"), false},
        {"status 500", LocalHttpServer::response("500 Internal Server Error", good), QString(), true},
        {"null", LocalHttpServer::response("200 OK", "null"), QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again from one stored note that is also on the screen. Without this the
        // table would still be empty from the case before, and nothing could be seen to change.
        InfoDb.exec(QStringLiteral("DELETE FROM dailyupdates"));
        InfoDb.insert(QStringLiteral("dailyupdates"), {{QStringLiteral("releaseid"), QStringLiteral("1")},
                                                       {QStringLiteral("version"), QStringLiteral("250101")},
                                                       {QStringLiteral("title"), QStringLiteral("Old one")}});
        w->B2bload();
        ASSERT_EQ(gridRows(grid), QStringLiteral("1|250101|Old one"));
        shown.clear();
        // Declared outside the branch so that the server lives until the click and the checks are
        // done.
        std::unique_ptr<LocalHttpServer> service;
        if (c.reply.isEmpty()) {
            // The first three pieces between slashes are the scheme, an empty piece and the host
            // with its port, so the path of the dead address is dropped.
            Settings::set(QStringLiteral("Service/Address"), LocalHttpServer::deadUrl().section(QLatin1Char('/'), 0, 2));
        } else {
            service = std::make_unique<LocalHttpServer>(c.reply);
            Settings::set(QStringLiteral("Service/Address"), service->address());
        }
        click(w, "cmdRefresh");
        if (c.says.isEmpty()) {
            EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('\n')).toStdString();
        } else {
            ASSERT_EQ(shown.size(), 1);
            EXPECT_TRUE(shown[0].startsWith(c.says)) << shown[0].toStdString();
        }
        // The table is empty in every case, whatever the window still shows. Only the case with
        // status 500 also empties the list.
        EXPECT_EQ(InfoDb.scalar(QStringLiteral("SELECT COUNT(*) FROM dailyupdates")).toInt(), 0);
        EXPECT_EQ(gridRows(grid), c.relisted ? QString() : QStringLiteral("1|250101|Old one"));
    }
    // The emptied notes show as an empty list when the window opens again.
    delete w;
    auto* again = new frmVideos;
    EXPECT_EQ(gridRows(child<EditGrid>(again, "Grid")), QString());
    delete again;
}

// Counted back from 10 April, 7 days reach 3 April, so note b is just inside. 15 days reach 26
// March, which leaves out c of 20 March. "Last Month" takes in c but not d of 1 March. The notes
// come newest first.
TEST_F(MessagingWindowsTest, ReleaseNotePeriodsCountBackFromTheDate) {
    for (const auto& [id, day] : {std::pair{"a", "2026-04-10"}, {"b", "2026-04-03"}, {"c", "2026-03-20"}, {"d", "2026-03-01"}})
        InfoDb.insert(QStringLiteral("dailyupdates"), {{QStringLiteral("releaseid"), QLatin1String(id)},
                                                       {QStringLiteral("version"), QLatin1String(id)},
                                                       {QStringLiteral("releasedate"), QLatin1String(day)}});
    const QDate date(2026, 4, 10);
    const auto ids = [&](const QString& period) {
        QString out;
        for (const ReleaseNote& n : listReleaseNotes(InfoDb, period, date)) out += n.releaseid;
        return out;
    };
    EXPECT_EQ(ids(QStringLiteral("All Updates")), QStringLiteral("dcba"));
    EXPECT_EQ(ids(QStringLiteral("Today Updates")), QStringLiteral("a"));
    EXPECT_EQ(ids(QStringLiteral("Last 7 Days")), QStringLiteral("ba"));
    EXPECT_EQ(ids(QStringLiteral("Last 15 Days")), QStringLiteral("ba"));
    EXPECT_EQ(ids(QStringLiteral("Last Month")), QStringLiteral("cba"));
}

TEST_F(MessagingWindowsTest, HelpVideosRefreshAndOpenOnlyWebLinks) {
    UrlCatcher browser;
    // Replaces the check for an internet connection by a fixed answer, so the test does not depend
    // on the machine it runs on.
    setInternetConnectedForTests(true);
    // The number stored here comes back as "partnerid=42" in the request below.
    PackageDb.exec(QStringLiteral("UPDATE Develop SET ON10 = 42"));
    auto* w = new frmYoutubeVideo;
    ScreenDriver d(w);
    ASSERT_TRUE(d.active());
    auto* grid = child<EditGrid>(w, "Grid");
    EXPECT_EQ(grid->Rows(), 0);
    // The serial numbers run against the order of the answer and of the ids, so the list shows
    // that it sorts by serial number. The second link is a file address, to be stored and listed
    // but not opened.
    const QByteArray list = R"([{"id":3,"serialno":2,"title":"Billing","videolink":"https://video.example/watch?v=b"},
                                {"id":4,"serialno":1,"title":"Login","videolink":"file:///etc/passwd"}])";
    {
        LocalHttpServer service(LocalHttpServer::response("200 OK", list));
        Settings::set(QStringLiteral("Service/Address"), service.address());
        click(w, "cmdRefresh");
        EXPECT_TRUE(service.requestLines().value(0).contains(QStringLiteral("type=videolinks&software=")));
        // The blank after 42 is the one that ends the address in the request line, so a longer
        // number starting with 42 would not match.
        EXPECT_TRUE(service.requestLines().value(0).contains(QStringLiteral("&partnerid=42 ")));
    }
    EXPECT_EQ(gridRows(grid), QStringLiteral("1|Login|file:///etc/passwd|\n2|Billing|https://video.example/watch?v=b|"));

    // The button stands in column 3. The cell is made current before the signal is sent, so that
    // both agree on the row.
    grid->RowColSet(1, 3);
    emit grid->CellButtonClick(1, 3);
    ASSERT_EQ(browser.opened.size(), 1);
    EXPECT_EQ(browser.opened[0].toString(), QStringLiteral("https://video.example/watch?v=b"));
    // The row with the file link: the count of opened links must stay at one.
    grid->RowColSet(0, 3);
    emit grid->CellButtonClick(0, 3);
    EXPECT_EQ(browser.opened.size(), 1);
    // The title's cell opens nothing.
    grid->RowColSet(1, 1);
    emit grid->CellButtonClick(1, 1);
    EXPECT_EQ(browser.opened.size(), 1);

    // A refresh that fails, or has no connection or service, reports nothing and keeps the list
    // shown. Without a connection nothing is asked; a request without an answer keeps the table;
    // an answer that is no list, whatever its status, leaves it empty.
    shown.clear();
    // Counts the stored links directly, because after a failed refresh the grid and the table are
    // expected to differ.
    const auto stored = [] { return PackageDb.scalar(QStringLiteral("SELECT COUNT(*) FROM VideosLink")).toInt(); };
    {
        // The server is up and its address is set, so the missing connection is the one thing that
        // can hold the request back. The override goes back to true for the steps that follow.
        setInternetConnectedForTests(false);
        LocalHttpServer service(LocalHttpServer::response("200 OK", "null"));
        Settings::set(QStringLiteral("Service/Address"), service.address());
        click(w, "cmdRefresh");
        EXPECT_TRUE(service.requestLines().isEmpty());
        setInternetConnectedForTests(true);
    }
    EXPECT_EQ(stored(), 2);
    Settings::set(QStringLiteral("Service/Address"), LocalHttpServer::deadUrl().section(QLatin1Char('/'), 0, 2));
    click(w, "cmdRefresh");
    EXPECT_EQ(stored(), 2);
    {
        LocalHttpServer service(LocalHttpServer::response("500 Internal Server Error", "oops"));
        Settings::set(QStringLiteral("Service/Address"), service.address());
        click(w, "cmdRefresh");
    }
    EXPECT_EQ(stored(), 0);
    // The step before left the table empty. A row is put back so that the next refresh has
    // something to empty.
    PackageDb.insert(QStringLiteral("VideosLink"), {{QStringLiteral("id"), 9}, {QStringLiteral("SerialNo"), 9}});
    {
        LocalHttpServer service(LocalHttpServer::response("200 OK", "{\"not\": \"a list\"}"));
        Settings::set(QStringLiteral("Service/Address"), service.address());
        click(w, "cmdRefresh");
    }
    EXPECT_EQ(stored(), 0);
    Settings::set(QStringLiteral("Service/Address"), QString());
    click(w, "cmdRefresh");
    // The grid still shows the two rows of the first refresh, although the table behind it has
    // been emptied since.
    EXPECT_EQ(gridRows(grid), QStringLiteral("1|Login|file:///etc/passwd|\n2|Billing|https://video.example/watch?v=b|"));
    EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char(',')).toStdString();
    // Takes the fixed answer off again, so that later tests do not inherit it.
    setInternetConnectedForTests(std::nullopt);
    delete w;
}

TEST_F(MessagingWindowsTest, FeedbackChecksItsEntriesThenSendsThemEncoded) {
    // Leaves one company row with just a name and a city. The address and state are therefore sent
    // as empty values in the request checked below.
    CompanyDb.exec(QStringLiteral("DELETE FROM Company"));
    CompanyDb.insert(QStringLiteral("Company"), {{QStringLiteral("CompanyName"), QStringLiteral("Sunrise Clinic")},
                                                 {QStringLiteral("city"), QStringLiteral("Ludhiana")}});
    auto* w = new frmFeedbackRating;
    ScreenDriver d(w);
    ASSERT_TRUE(d.active());
    // The entries are checked one at a time, each with its own box: first the rating, then the
    // provider's name, then the comments. The test fills one gap after another to reach the next
    // message.
    click(w, "cmdSubmit");
    EXPECT_TRUE(shown.value(0).endsWith(QStringLiteral("|Please rating the service")));

    click(w, "ImgRate(3)");
    EXPECT_EQ(child<QLineEdit>(w, "txtRatingCount")->text(), QStringLiteral("3"));
    QStringList stars;
    // The buttons run from 0 to 5. Button 0 stays hollow, and a rating of 3 fills the buttons 1 to
    // 3.
    for (int i = 0; i <= 5; ++i) stars << w->findChild<QAbstractButton*>(QStringLiteral("ImgRate(%1)").arg(i))->text();
    EXPECT_EQ(stars.join(QString()), QStringLiteral("\u2606\u2605\u2605\u2605\u2606\u2606"));
    // A lower rating has to empty the stars filled before, so 2 and 3 turn hollow again.
    click(w, "ImgRate(1)");
    stars.clear();
    for (int i = 0; i <= 5; ++i) stars << w->findChild<QAbstractButton*>(QStringLiteral("ImgRate(%1)").arg(i))->text();
    EXPECT_EQ(stars.join(QString()), QStringLiteral("\u2606\u2605\u2606\u2606\u2606\u2606"));

    shown.clear();
    click(w, "cmdSubmit");
    EXPECT_TRUE(shown.value(0).endsWith(QStringLiteral("|Please Enter Service provider name")));
    ASSERT_TRUE(d.type(QStringLiteral("txtName"), QStringLiteral("Dr. Mehta")));
    // Return leads from the name to the mobile number and on to the city. The city stays empty,
    // which does not hold up the feedback.
    d.press(Qt::Key_Return);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtMobile")));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("98111"));
    d.press(Qt::Key_Return);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtCity")));
    shown.clear();
    click(w, "cmdSubmit");
    EXPECT_TRUE(shown.value(0).endsWith(QStringLiteral("|Please Enter ur feedback then we will improve our services")));
    child<QPlainTextEdit>(w, "txtComments")->setPlainText(QStringLiteral("Fast & easy #1"));

    // A service that does not answer: the error box, and the entries stay.
    Settings::set(QStringLiteral("Service/Address"), LocalHttpServer::deadUrl().section(QLatin1Char('/'), 0, 2));
    shown.clear();
    click(w, "cmdSubmit");
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("|Error 5\r The online service could not be reached"))) << shown[0].toStdString();
    EXPECT_EQ(child<QLineEdit>(w, "txtName")->text(), QStringLiteral("Dr. Mehta"));
    // One that read the feedback and broke off: it may have it.
    {
        // The server takes the request and closes without an answer. The window cannot know
        // whether the feedback arrived, so the box says it may have been sent.
        StageServer broken(HttpStage::CloseAfterRequest);
        Settings::set(QStringLiteral("Service/Address"), broken.address());
        shown.clear();
        click(w, "cmdSubmit");
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].startsWith(QStringLiteral("|Error 5\r The online service gave no complete answer ("))) << shown[0].toStdString();
        EXPECT_TRUE(shown[0].endsWith(QStringLiteral(". The feedback may have been sent."))) << shown[0].toStdString();
        // Exactly one request: feedback that may already have arrived is not sent a second time by
        // itself.
        EXPECT_EQ(broken.requestLines().size(), 1);
    }

    LocalHttpServer service(LocalHttpServer::response("200 OK", "FB-77"));
    Settings::set(QStringLiteral("Service/Address"), service.address());
    shown.clear();
    click(w, "cmdSubmit");
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], QStringLiteral("Thanks for Feedback......|Thanks for feedback & rating us\rYour feedback & rating will help us "
                                       "to improve services\r\rFeedback ID = FB-77"));
    // Blanks, the ampersand and the hash are sent as %20, %26 and %23, so that "Fast & easy #1"
    // stays one value. The empty city is sent too, as a name without a value.
    const QString line = service.requestLines().value(0);
    EXPECT_TRUE(line.startsWith(QStringLiteral("GET /test/tstapi.php?type=addfeedback&providername=Dr.%20Mehta&mobile=98111&city="
                                               "&remarks=Fast%20%26%20easy%20%231&rating=1&companyname=Sunrise%20Clinic&companyaddress="
                                               "&companycity=Ludhiana&companystate=")))
        << line.toStdString();
    // After a success the name is cleared, but the rating stays at 1. The next attempt below
    // therefore types the texts again and does not choose a rating.
    EXPECT_EQ(child<QLineEdit>(w, "txtName")->text(), QString());
    EXPECT_EQ(child<QLineEdit>(w, "txtRatingCount")->text(), QStringLiteral("1"));

    // An error page is the service's refusal: not sent, in its words, cut to what a box shows; the
    // entries stay for another try.
    const QByteArray page = "<html><body>" + QByteArray(700, 'x') + "</body></html>";
    LocalHttpServer errorPage(LocalHttpServer::response("404 Not Found", page));
    Settings::set(QStringLiteral("Service/Address"), errorPage.address());
    child<QLineEdit>(w, "txtName")->setText(QStringLiteral("Dr. Mehta"));
    child<QLineEdit>(w, "txtMobile")->setText(QStringLiteral("98111"));
    child<QPlainTextEdit>(w, "txtComments")->setPlainText(QStringLiteral("Again"));
    shown.clear();
    click(w, "cmdSubmit");
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], QStringLiteral("|Error 5\r The online service answered with status 404 (") + QString::fromLatin1(page.left(300)) +
                            QStringLiteral("... (cut: 726 characters in all)). The feedback was not sent."));
    EXPECT_EQ(child<QLineEdit>(w, "txtName")->text(), QStringLiteral("Dr. Mehta"));
    delete w;
}

// The service's thank-you of a megabyte (or a captive portal's page at its address) is shown as a
// box can show it, said as cut, on a real box: the window's thread never stalls for it.
TEST_F(MessagingWindowsTest, AHugeAnswerToFeedbackNeitherStallsTheWindowNorFillsTheBox) {
    // 6 characters and 1048576 more make the 1048582 named as the full length. The box shows 300
    // of them: "FB-78 " and 294 times "x".
    const QByteArray answer = "FB-78 " + QByteArray(1024 * 1024, 'x');
    LocalHttpServer service(LocalHttpServer::response("200 OK", answer));
    Settings::set(QStringLiteral("Service/Address"), service.address());
    auto* w = new frmFeedbackRating;
    ScreenDriver d(w);
    ASSERT_TRUE(d.active());
    click(w, "ImgRate(4)");
    child<QLineEdit>(w, "txtName")->setText(QStringLiteral("Dr. Mehta"));
    child<QLineEdit>(w, "txtMobile")->setText(QStringLiteral("98111"));
    child<QPlainTextEdit>(w, "txtComments")->setPlainText(QStringLiteral("Fast"));

    // The boxes are the real ones, each closed once it stands; a tick every 10 ms on the window's
    // thread measures its longest stall.
    const DialogHandler answering = setDialogHandler({});
    QString boxText;
    QTimer closer;
    // A real box runs its own event loop inside the click on cmdSubmit, and the click returns only
    // when the box is closed. Timers go on firing in that loop, so this one notes the text and
    // closes the box.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && box->isVisible()) {
            boxText = box->text();
            box->done(QMessageBox::Ok);
        }
    });
    closer.start(50);
    QElapsedTimer sinceTick;
    qint64 longest = 0;
    QTimer tick;
    // Each tick measures the time since the one before. While the window's thread is busy no tick
    // can run, so a stall appears as one long gap.
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = std::max(longest, sinceTick.restart());
    });
    sinceTick.start();
    tick.start(10);
    click(w, "cmdSubmit");
    // A stall that lasts up to the end of the click has no tick after it, so the last gap is
    // measured here.
    longest = std::max(longest, sinceTick.elapsed());
    tick.stop();
    closer.stop();
    setDialogHandler(answering);

    EXPECT_LT(longest, 2000) << "the window's thread stood still " << longest << " ms";
    // On a real box the line breaks are line feeds, while the recorded texts in the test above
    // hold carriage returns.
    EXPECT_EQ(boxText, QStringLiteral("Thanks for feedback & rating us\nYour feedback & rating will help us to improve services\n\n"
                                      "Feedback ID = FB-78 ") + QString(294, QLatin1Char('x')) +
                           QStringLiteral("... (cut: 1048582 characters in all)"));
    // The long answer was fetched with a single request.
    EXPECT_EQ(service.requestLines().size(), 1);
    delete w;
}

