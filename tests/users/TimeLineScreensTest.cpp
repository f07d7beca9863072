/*
 * Drives the activity log, document history and login summary windows through their named
 * controls, and checks the grids, the focus and the dialogs that result. Each test starts from the
 * log that fillLog() builds, opens a window through Screens, sets the dates and presses cmdOK,
 * since that is what loads a list. Row counts taken from the log grid include one header row for
 * each login listed. DialogScript answers the prompts and records what was shown, so an empty
 * record means that no message came up.
 */
#include "TimeLineFixture.h"

#include "DialogScript.h"
#include "ScreenDriver.h"
#include "common/Screens.h"
#include "platform/Settings.h"
#include "ui/EditGrid.h"
#include "users/Rights.h"
#include "users/TimeLineQueries.h"
#include "users/frmTimeline.h"
#include "users/frmTracking.h"
#include "users/frmUserDetails.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>

using namespace vantrel;

namespace {

class TimeLineScreensTest : public TimeLineFixture {
protected:
    void SetUp() override {
        TimeLineFixture::SetUp();
        Screens::setMainArea({});  // child screens stand alone, without the main window
        fillLog();
        // Logging in comes last because fillLog() writes through Session and would replace the
        // login number, user and name set here.
        logInAs(QStringLiteral("1"), SuperUserPosition);
    }
    // The screens are dropped before the base fixture is torn down, the reverse of the order in
    // SetUp().
    void TearDown() override {
        Screens::resetForTests();
        TimeLineFixture::TearDown();
    }
    // A wrong control name is reported with the name itself. The check is an EXPECT because a
    // fatal ASSERT cannot be used in a function that returns a value.
    template <class T>
    static T* child(QWidget* w, const char* name) {
        T* c = w->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    static QStringList rowText(EditGrid* g, int row) {
        QStringList s;
        for (int c = 0; c < g->Cols(); ++c) s << g->CellText(row, c);
        return s;
    }
    // Opens the log for April and loads it.
    frmTimeline* openApril() {
        // Screens::get hands back the window that is already open, so grid pointers a test took
        // earlier show the list loaded here.
        auto* w = Screens::get<frmTimeline>(false);
        child<QDateEdit>(w, "dtpFromDate")->setDate(QDate(2025, 4, 1));
        child<QDateEdit>(w, "dtpToDate")->setDate(QDate(2025, 4, 30));
        child<QAbstractButton>(w, "cmdOK")->click();
        return w;
    }
    // Counts the whole table, the May row included: 8 after fillLog(), against 7 detail rows in
    // the April grid.
    qint64 logRows() { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM TimeLine")).toLongLong(); }
    // As a member it is built before SetUp() and destroyed after TearDown(), so it outlasts every
    // screen a test opens.
    DialogScript dialogs;
};

TEST_F(TimeLineScreensTest, LogListsLoginsAsGroupsThatCollapseAndOpenHistories) {
    auto* w = Screens::get<frmTimeline>(false);
    ScreenDriver screen(w);
    ASSERT_TRUE(screen.active());
    auto* grid = child<EditGrid>(w, "Grid");
    EXPECT_EQ(grid->ItemCount(), 0);  // nothing until OK
    auto* kinds = child<QComboBox>(w, "cboTransactionType");
    // The prompt line and the three kinds found in the log; the repeated OPD rows give a single
    // entry.
    ASSERT_EQ(kinds->count(), 4);
    EXPECT_EQ(kinds->itemText(0), QStringLiteral("---Entry---"));
    EXPECT_EQ(kinds->itemText(3), QStringLiteral("Quick Payment"));

    openApril();
    // Three login headers and seven April rows. The headers stand at rows 0, 4 and 7, and the row
    // numbers used below depend on that.
    ASSERT_EQ(grid->ItemCount(), 10);
    EXPECT_TRUE(grid->RowGroupHeader(0));
    EXPECT_EQ(rowText(grid, 0).mid(0, 4), QStringList({"Asha", "05-04-2025", "08:45:00 AM", ""}));
    const QStringList first = rowText(grid, 1);
    // The cells after date and time. 13 is the document's own number and the 14 at the end is its
    // voucherId; the amount 150.5 is shown with two decimals.
    EXPECT_EQ(first.mid(2), QStringList({"OPD", "New", "13", "Raj Kumar Singh,", "150.50", "", "14"}));
    EXPECT_EQ(first[0], QStringLiteral("04-04-2025"));
    // The time is taken when the row is written, during this run, so only its form can be checked.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d [AP]M$")).match(first[1]).hasMatch());
    EXPECT_EQ(rowText(grid, 4).mid(0, 4), QStringList({"Ravi", "03-04-2025", "10:15:00 AM", "06:00:00 PM"}));
    EXPECT_EQ(rowText(grid, 6).mid(1, 4), QStringList({"", "Quick Payment", "New", "Q-4"}));
    EXPECT_EQ(grid->RowData(6), 2);
    EXPECT_EQ(rowText(grid, 7)[0], QStringLiteral("Asha"));

    QTemporaryDir shots;
    const QString shot = shots.filePath(QStringLiteral("timeline.png"));
    ASSERT_TRUE(w->grab().save(shot));
    // The temporary directory is deleted at the end of the test, so a picture to keep is saved
    // outside it.
    if (qEnvironmentVariableIsSet("VANTREL_KEEP_SHOTS")) w->grab().save(QDir::tempPath() + QStringLiteral("/timeline_grouped.png"));

    // A header collapses and expands its own group only; a detail row changes nothing.
    auto clickRow = [&](int row) {
        // Click carries no row number, so the handler has to go by the current row, which must be
        // set first.
        grid->setRow(row);
        emit grid->Click();
    };
    // One digit for each grid row, 1 when visible. "1000111111" means that rows 1 to 3, the
    // details of the first login, are hidden.
    auto visible = [&] {
        QString v;
        for (int r = 0; r < grid->ItemCount(); ++r) v += grid->RowVisible(r) ? QLatin1Char('1') : QLatin1Char('0');
        return v;
    };
    // The header shows the group's sign: minus while open, plus when collapsed.
    auto darkInSign = [&] {
        // Counts the pixels darker than 60 in the first 20 by 16 pixels of row 0. A plus has one
        // stroke more than a minus, so collapsing must raise the count. The height test stops the
        // loop if the picture ends before the area does.
        const QImage img = grid->grabGrid();
        int dark = 0;
        for (int y = grid->RowTop(0); y < grid->RowTop(0) + 16 && y < img.height(); ++y)
            for (int x = 0; x < 20; ++x) dark += qGray(img.pixel(x, y)) < 60;
        return dark;
    };
    const int minus = darkInSign();
    EXPECT_GT(minus, 0);
    clickRow(0);
    EXPECT_EQ(visible(), QStringLiteral("1000111111"));
    EXPECT_EQ(grid->RowImage(0).toInt(), frmTimeline::CollapsedImage);
    EXPECT_GT(darkInSign(), minus);
    clickRow(5);
    EXPECT_EQ(visible(), QStringLiteral("1000111111"));
    clickRow(4);
    EXPECT_EQ(visible(), QStringLiteral("1000100111"));
    // Opening the first group must leave Ravi's rows 5 and 6 hidden, since each group keeps its
    // own state.
    clickRow(0);
    EXPECT_EQ(visible(), QStringLiteral("1111100111"));
    EXPECT_EQ(grid->RowImage(0).toInt(), frmTimeline::ExpandedImage);

    // Track opens the history; a second document refills the same window; a header does nothing.
    emit grid->CellButtonClick(1, frmTimeline::ColTrack);
    // A QPointer turns null when its window is destroyed, so it cannot go on pointing at a closed
    // history.
    QPointer<frmTracking> tracking = Screens::find<frmTracking>();
    ASSERT_TRUE(tracking);
    auto* history = child<EditGrid>(tracking, "Grid");
    EXPECT_EQ(history->ItemCount(), 1);
    EXPECT_EQ(rowText(history, 0).mid(2), QStringList({"OPD", "New", "Asha", "FRONTDESK", "13", "Raj Kumar Singh,", "150.50"}));
    emit grid->CellButtonClick(2, frmTimeline::ColTrack);
    EXPECT_EQ(Screens::find<frmTracking>(), tracking.data());
    // Grid row 2 is the Print row of document 11, whose history runs over all three logins: New,
    // Modify, Print, Delete.
    ASSERT_EQ(history->ItemCount(), 4);
    EXPECT_EQ(history->CellText(3, 3), QStringLiteral("Delete"));
    // The window opens wide enough for its amounts to show whole.
    EXPECT_GE(history->ToPixelsX(history->ColWidth(8)), history->fontMetrics().horizontalAdvance(QStringLiteral("2100.00")) + 8);
    emit grid->CellButtonClick(0, frmTimeline::ColTrack);
    // Row 6 is voucher 13, which has one history row. If a click outside the track column were
    // obeyed, the count would drop from 4 to 1.
    emit grid->CellButtonClick(6, frmTimeline::ColDescription);
    EXPECT_EQ(history->ItemCount(), 4);
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.lastText().toStdString();
}

TEST_F(TimeLineScreensTest, SearchPanelFiltersAndEscapeHidesItFirst) {
    auto* w = openApril();
    ScreenDriver screen(w);
    ASSERT_TRUE(screen.active());
    auto* panel = child<QFrame>(w, "fraSearch");
    EXPECT_TRUE(panel->isHidden());
    child<QAbstractButton>(w, "cmdSearch")->click();
    ASSERT_TRUE(panel->isVisible());

    auto* grid = child<EditGrid>(w, "Grid");
    struct Case {
        const char* box;
        const char* typed;
        int rows;
    };
    // Counts include headers, and a login left without rows loses its header. "D'S" finds one row
    // under one header, 2. "*kumar" finds five rows under three headers, 8. "1" in the amount box
    // finds 150.50, 1500.00 and 100.00 under logins 3 and 1, 5.
    const Case cases[] = {
        {"txtSearch4", "D'S", 2}, {"txtSearch4", "[", 0},     {"txtSearch4", "%", 0},  {"txtSearch4", "*kumar", 8},
        {"txtSearch", "1", 5},    {"txtSearch", "*", 10},     {"txtSearch5", "FRONT", 2}, {"txtSearch1", "Q", 2},
    };
    for (const Case& c : cases) {
        // Filters work together, so text left in another box would narrow the next case as well.
        for (const char* box : {"txtSearch", "txtSearch5", "txtSearch4", "txtSearch1"}) child<QLineEdit>(w, box)->clear();
        ASSERT_TRUE(screen.type(QString::fromLatin1(c.box), QString::fromLatin1(c.typed)));
        child<QAbstractButton>(w, "cmdSearch1")->click();
        EXPECT_EQ(grid->ItemCount(), c.rows) << c.box << " " << c.typed;
    }
    for (const char* box : {"txtSearch", "txtSearch5", "txtSearch4", "txtSearch1"}) child<QLineEdit>(w, box)->clear();
    auto* users = child<QComboBox>(w, "cboUserName");
    users->setCurrentIndex(users->findText(QStringLiteral("Ravi")));
    child<QAbstractButton>(w, "cmdSearch1")->click();
    // Ravi's header and his two rows.
    EXPECT_EQ(grid->ItemCount(), 3);
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.lastText().toStdString();

    // A QLabel has no click(), so a real mouse event is sent to it.
    QTest::mouseClick(child<QLabel>(w, "lblClose1"), Qt::LeftButton);
    EXPECT_TRUE(panel->isHidden());
    child<QAbstractButton>(w, "cmdSearch")->click();
    ASSERT_TRUE(screen.focus(QStringLiteral("txtSearch4")));
    screen.press(Qt::Key_Escape);
    EXPECT_TRUE(panel->isHidden());
    EXPECT_TRUE(w->isVisible());
    screen.press(Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(TimeLineScreensTest, ClearAsksForTheCodeWhoeverIsLoggedIn) {
    auto* w = openApril();
    ScreenDriver screen(w);
    ASSERT_TRUE(screen.active());
    auto* clear = child<QLabel>(w, "lblClearTimeline");

    // Any position is asked for the code; no rights refusal comes first.
    Session.LoginUserPosition = QStringLiteral("CASHIER");
    // Differs from the code only in its last digit, so a near miss must be refused too.
    dialogs.type(QStringLiteral("864213578"));
    QTest::mouseClick(clear, Qt::LeftButton);
    ASSERT_EQ(dialogs.shown.size(), 1);  // only the question
    const DialogCall ask = dialogs.shown[0];
    EXPECT_EQ(ask.kind, DialogCall::Kind::Input);
    EXPECT_EQ(ask.title, QStringLiteral("Enter Password to Clear"));
    EXPECT_EQ(ask.text, QStringLiteral("Enter 864213579 as password if you are sure to clear\rthis timeline"));
    EXPECT_FALSE(ask.masked);
    EXPECT_EQ(logRows(), 8);

    // The prompt names the code in force.
    dialogs.shown.clear();
    Settings::set(QStringLiteral("Timeline/ClearCode"), QStringLiteral("5150"));
    dialogs.type(QStringLiteral("864213579"));
    QTest::mouseClick(clear, Qt::LeftButton);
    // Removed before the ASSERT below, which ends the test when it fails and would leave the
    // changed code in force for later tests.
    Settings::remove(QStringLiteral("Timeline/ClearCode"));
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("Enter 5150 as password if you are sure to clear\rthis timeline"));
    EXPECT_EQ(logRows(), 8);

    dialogs.shown.clear();
    dialogs.type(QStringLiteral("864213579"));
    QTest::mouseClick(clear, Qt::LeftButton);
    // The question and then the confirmation.
    EXPECT_EQ(dialogs.shown.size(), 2);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Timeline Cleared"));
    EXPECT_EQ(logRows(), 0);
    auto* grid = child<EditGrid>(w, "Grid");
    EXPECT_EQ(grid->ItemCount(), 10);  // until OK is pressed again
    child<QAbstractButton>(w, "cmdOK")->click();
    EXPECT_EQ(grid->ItemCount(), 0);
}

TEST_F(TimeLineScreensTest, FailedClearIsReportedAndNeverCalledCleared) {
    // Makes any delete from the log fail with a text the test can recognise. A SQLite trigger runs
    // for each row, so it needs the rows that fillLog() wrote.
    db().execScript(QStringLiteral("CREATE TRIGGER keep_log BEFORE DELETE ON TimeLine BEGIN SELECT RAISE(ABORT, 'log is locked'); END;"));
    auto* w = openApril();
    // The code in force is typed, so the failure can come only from the delete and not from a
    // refused code.
    dialogs.type(timeLineClearCode());
    QTest::mouseClick(child<QLabel>(w, "lblClearTimeline"), Qt::LeftButton);
    ASSERT_EQ(dialogs.shown.size(), 2);
    EXPECT_TRUE(dialogs.lastText().contains(QStringLiteral("log is locked"))) << dialogs.lastText().toStdString();
    EXPECT_NE(dialogs.lastText(), QStringLiteral("Timeline Cleared"));
    EXPECT_EQ(logRows(), 8);
}

TEST_F(TimeLineScreensTest, LoginSummaryListsAndNarrowsByTypedName) {
    auto* w = Screens::get<frmUserDetails>(false);
    ScreenDriver screen(w);
    ASSERT_TRUE(screen.active());
    auto* search = child<QLineEdit>(w, "txtSearch");
    // The prompt stands in the box only while the box is empty and without focus, so the focus is
    // moved elsewhere first.
    ASSERT_TRUE(screen.focus(QStringLiteral("dtpToDate")));
    EXPECT_EQ(search->text(), QStringLiteral("SEARCH USER NAME"));
    EXPECT_EQ(child<QDateEdit>(w, "dtpFromDate")->date(), QDate::currentDate());
    child<QDateEdit>(w, "dtpFromDate")->setDate(QDate(2025, 4, 1));
    child<QDateEdit>(w, "dtpToDate")->setDate(QDate(2025, 4, 4));
    db().exec(QStringLiteral("DELETE FROM Users WHERE UserID = 2"));  // Ravi's login stays listed
    child<QAbstractButton>(w, "cmdOK")->click();
    auto* grid = child<EditGrid>(w, "Grid");
    // Logins 1 and 2; login 3 began on the 5th at 08:45. The box still holds its prompt here, and
    // taking that for a name would match no user and leave the grid empty.
    ASSERT_EQ(grid->ItemCount(), 2);
    EXPECT_EQ(rowText(grid, 0), QStringList({"Asha", "02-04-2025", "09:00:00 AM", "05:30:00 PM", "0"}));
    EXPECT_EQ(rowText(grid, 1)[0], QString());  // a user deleted since has no name to show

    ASSERT_TRUE(screen.type(QStringLiteral("txtSearch"), QStringLiteral("Nobody")));
    screen.press(Qt::Key_Return);
    ASSERT_TRUE(screen.waitForFocus(QStringLiteral("cmdOK")));
    child<QAbstractButton>(w, "cmdOK")->click();
    EXPECT_EQ(grid->ItemCount(), 2);  // no such user: the list stays

    ASSERT_TRUE(screen.focus(QStringLiteral("txtSearch")));
    EXPECT_EQ(search->text(), QString());  // entering the box empties it
    // Typed straight into the box, which already has the focus and was emptied by it. The lower
    // case also shows that the name is matched without regard to case.
    QTest::keyClicks(search, QStringLiteral("asha"));
    child<QAbstractButton>(w, "cmdOK")->click();
    ASSERT_EQ(grid->ItemCount(), 1);
    EXPECT_EQ(grid->CellText(0, 0), QStringLiteral("Asha"));

    // Entering the box again empties it, typed name or not; leaving it empty puts the prompt back.
    ASSERT_TRUE(screen.focus(QStringLiteral("dtpToDate")));
    EXPECT_EQ(search->text(), QStringLiteral("asha"));
    ASSERT_TRUE(screen.focus(QStringLiteral("txtSearch")));
    EXPECT_EQ(search->text(), QString());
    ASSERT_TRUE(screen.focus(QStringLiteral("dtpToDate")));
    EXPECT_EQ(search->text(), QStringLiteral("SEARCH USER NAME"));
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.lastText().toStdString();
}

} // namespace
