/*
 * Opens the scheduler, call list and diary windows and works them through their own widgets,
 * comparing what they show with reminders and notes stored directly in the database. Widgets are
 * found by object name, so renaming one in a form breaks the lookup here. Several tests use the
 * real current date, because the windows take today from the clock, and their expectations are
 * worked out from it. Layout changes, activation and the panel's timer run through the event loop,
 * so those steps wait or process events before they measure.
 */
#include "AppointmentsFixture.h"
#include "DialogScript.h"
#include "ListCells.h"
#include "ScreenDriver.h"
#include "WindowFit.h"

#include "appointments/Diary.h"
#include "appointments/Reminders.h"
#include "appointments/frmAppts.h"
#include "appointments/frmCalList.h"
#include "appointments/frmCalMnth.h"
#include "appointments/frmWriteDiary.h"
#include "company/SchemaCatalogue.h"
#include "printing/PdfFiles.h"
#include "printing/Staging.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QTreeView>

using namespace vantrel;

class ReminderScreens : public AppointmentsTest {
protected:
    void TearDown() override {
        // The windows are deleted while CompanyDb is still open; the base class closes it
        // afterwards.
        delete Screens::find<frmCalMnth>();
        delete Screens::find<frmCalList>();
        delete Screens::find<frmWriteDiary>();
        AppointmentsTest::TearDown();
    }
    // Day numbers of one row of the shown month, "." for an empty cell.
    static QString row(frmCalMnth* w, int r) {
        QStringList cells;
        for (int c = 0; c < 7; ++c) {
            const QString t = w->cellNumber(r, c)->text();
            cells << (t.isEmpty() ? QStringLiteral(".") : t);
        }
        return cells.join(QLatin1Char(' '));
    }
    static int todayCells(frmCalMnth* w) {
        int n = 0;
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 7; ++c) n += w->cellNumber(r, c)->property("today").toBool();
        // A label without the "today" property yields an invalid variant, which converts to false
        // and adds nothing.
        return n;
    }
};

TEST_F(ReminderScreens, SchedulerDrawsTheMonthWithItsPendingReminders) {
    DialogScript boxes;
    const QDate today = QDate::currentDate();
    // Of these three only the first is both pending and in the current month. The third stays in
    // the next month even from a long one, as addMonths stops at the last day: 31 January becomes
    // 28 or 29 February.
    addReminder(db(), {QStringLiteral("Call Zoya"), {}, QStringLiteral("about the cheque"), today, false});
    addReminder(db(), {QStringLiteral("Done already"), {}, {}, today, true});
    addReminder(db(), {QStringLiteral("Next month"), {}, {}, today.addMonths(1), false});
    auto* w = Screens::get<frmCalMnth>();
    ScreenDriver d(w);
    ASSERT_TRUE(d.active());

    w->showMonth(2026, 2);
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lblCalHdr"))->text(), QStringLiteral("February, 2026"));
    EXPECT_EQ(row(w, 0), QStringLiteral("1 2 3 4 5 6 7"));
    EXPECT_EQ(row(w, 3), QStringLiteral("22 23 24 25 26 27 28"));
    EXPECT_EQ(row(w, 4), QStringLiteral(". . . . . . ."));
    EXPECT_EQ(row(w, 5), QStringLiteral(". . . . . . ."));
    w->showMonth(2025, 3);
    EXPECT_EQ(row(w, 5), QStringLiteral("30 31 . . . . ."));
    w->showMonth(2400, 2);
    // 1 February 2400 is a Tuesday, so the fifth row holds the 27th to the 29th.
    EXPECT_EQ(row(w, 4).split(QLatin1Char(' ')).contains(QStringLiteral("29")), true);

    // Today's style goes by the day number in any month shown; the reminders only in their own.
    const QDate other = today.addMonths(-1);
    w->showMonth(other.year(), other.month());
    // The month before may be too short to have today's number: on 31 March the month shown is
    // February, and no cell is marked.
    EXPECT_EQ(todayCells(w), today.day() <= other.daysInMonth() ? 1 : 0);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 7; ++c) EXPECT_EQ(w->cellText(r, c)->toPlainText(), QString());
    w->showMonth(today.year(), today.month());
    EXPECT_EQ(todayCells(w), 1);
    QString texts;
    QPoint at;
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 7; ++c) {
            texts += w->cellText(r, c)->toPlainText();
            // The point holds the row in x and the column in y, and is read back that way below.
            if (w->cellNumber(r, c)->text() == QString::number(today.day())) at = {r, c};
        }
    // The texts of all 42 cells joined equal one reminder, so neither the completed one nor next
    // month's appears anywhere in the grid.
    EXPECT_EQ(texts, QStringLiteral("Call Zoya\nabout the cheque"));
    EXPECT_EQ(w->cellText(at.x(), at.y())->toPlainText(), QStringLiteral("Call Zoya\nabout the cheque"));

    // The panel shows the cell's text inside the window.
    w->cellClicked(at.x(), at.y());
    QFrame* panel = w->tooltipPanel();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(w->rect().contains(panel->geometry())) << panel->geometry().x() << "," << panel->geometry().y();
    // Here the window's own timer has to hide the panel, so the wait allows up to ten seconds.
    ASSERT_TRUE(QTest::qWaitFor([panel] { return !panel->isVisible(); }, 10000));

    // A wider window: seven equal columns, the heights as they were.
    const int height = w->cellBox(0, 0)->height();
    w->resize(w->width() + 700, w->height());
    // The new width reaches the cells through the event loop; measuring at once could still find
    // the old columns.
    ASSERT_TRUE(QTest::qWaitFor([w] { return w->cellBox(0, 0)->width() > 180; }));
    int narrowest = 100000, widest = 0;
    for (int c = 0; c < 7; ++c) {
        narrowest = std::min(narrowest, w->cellBox(0, c)->width());
        widest = std::max(widest, w->cellBox(0, c)->width());
    }
    // Column edges are rounded to whole pixels, so widths may differ by one.
    EXPECT_LE(widest - narrowest, 1);
    EXPECT_EQ(w->cellBox(5, 6)->height(), height);
    const QString shot = QDir::temp().filePath(QStringLiteral("vantrel-scheduler.png"));
    EXPECT_TRUE(w->grab().save(shot));
}

// The window at its design width stands as the layout in twips says, a pixel being 15 twips; a
// wider window moves the tabs to the banner's new edge and widens every day text with its cell; a
// taller one, or a minimise and restore, changes nothing.
TEST_F(ReminderScreens, SchedulerStandsWhereItsTwipsSay) {
    DialogScript boxes;
    auto* w = Screens::get<frmCalMnth>();
    ScreenDriver d(w);
    ASSERT_TRUE(d.active());
    // 757 pixels are 11355 twips, the design width that the layout test in RemindersTest.cpp uses.
    w->resize(757, 518);
    QCoreApplication::processEvents();
    auto geometry = [w](const char* name) { return w->findChild<QWidget*>(QLatin1String(name))->geometry(); };
    // Exact comparison in twips works just for values that are multiples of 15, such as 11205 =
    // 747 * 15. The cells are not, so they are compared in pixels.
    auto inTwips = [](const QRect& r) { return QList<int>{r.x() * 15, r.y() * 15, r.width() * 15, r.height() * 15}; };
    EXPECT_EQ(geometry("Image1"), QRect(5, 5, 21, 21));
    EXPECT_EQ(geometry("lblBanner"), QRect(30, 5, 56, 16));
    EXPECT_EQ(inTwips(geometry("lblCalHdr")), (QList<int>{75, 615, 11205, 240}));
    EXPECT_EQ(geometry("lblWkDay(3)").top(), 57);
    // The first cell in twips is 75, 1109, 1593 by 990. Divided by 15 and rounded, this gives 5,
    // 74, 106 by 66.
    EXPECT_EQ(geometry("picSun(0)"), QRect(5, 74, 106, 66));
    // QRect::bottom() is the last row inside the rectangle, so one is added to get the edge: 7119
    // / 15 = 474.6, rounded to 475.
    EXPECT_EQ(geometry("picSat(5)").bottom() + 1, 475);  // 7,119 twips
    EXPECT_EQ(geometry("shpBorder"), QRect(4, 40, 749, 436));
    EXPECT_EQ(inTwips(geometry("Label1")), (QList<int>{75, 7290, 1215, 240}));
    EXPECT_EQ(geometry("lblDate").left(), geometry("Label1").right() + 1);
    const QRect tabs = geometry("tbsMain");
    EXPECT_EQ(tabs.right() + 1, w->width());
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 7; ++c) {
            // The text starts 20 pixels down, below the day number, and spans the full width of
            // its box.
            const QRect text = w->cellText(r, c)->geometry();
            EXPECT_EQ(text.left(), 0);
            EXPECT_EQ(text.width(), w->cellBox(r, c)->width());
            EXPECT_EQ(text.top(), 20);
        }

    const QRect sat = geometry("picSat(5)");
    w->resize(757 + 140, 518 + 200);
    QCoreApplication::processEvents();
    EXPECT_EQ(geometry("tbsMain").right() + 1, w->width());
    EXPECT_EQ(geometry("picSat(5)").top(), sat.top());
    EXPECT_EQ(geometry("picSat(5)").height(), sat.height());
    // 140 pixels shared by seven columns give 20 each, with one pixel allowed for rounding. The
    // 200 pixels of extra height must leave the top and height of the cell alone.
    EXPECT_NEAR(geometry("picSat(5)").width(), sat.width() + 20, 1);
    EXPECT_EQ(w->cellText(5, 6)->width(), geometry("picSat(5)").width());
    EXPECT_EQ(inTwips(geometry("Label1")).at(1), 7290);

    const QRect before = geometry("picWed(2)");
    w->showMinimized();
    QCoreApplication::processEvents();
    w->showNormal();
    QCoreApplication::processEvents();
    // Minimising and restoring may send the window through other sizes, and the cell has to come
    // back to the same place and size.
    EXPECT_EQ(geometry("picWed(2)"), before);
}

// On the main window's desk: the scheduler draws its month as it becomes the active screen, and
// coming back to it from the reminder window shows a reminder saved there meanwhile.
TEST_F(ReminderScreens, SchedulerRedrawsEachTimeItIsActivatedOnTheDesk) {
    DialogScript boxes;
    Desk desk;
    ASSERT_TRUE(QTest::qWaitForWindowActive(desk.area()->window()));
    auto* w = Screens::get<frmCalMnth>();
    QCoreApplication::processEvents();
    auto* scheduler = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_NE(scheduler, nullptr);
    // The heading has no text until a month is drawn, so waiting for it is waiting for the first
    // activation to be handled.
    ASSERT_TRUE(QTest::qWaitFor([w] { return !w->findChild<QLabel*>(QStringLiteral("lblCalHdr"))->text().isEmpty(); }));
    const QDate today = QDate::currentDate();
    // The month name is expected in English whatever the language of the machine.
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lblCalHdr"))->text(), QLocale(QLocale::English).toString(today, QStringLiteral("MMMM, yyyy")));

    // Opening another screen takes the activation away from the scheduler, so that making it
    // active again below is a real change.
    Screens::get<frmAppts>();
    QCoreApplication::processEvents();
    // Stored directly and not through the reminder window, so the scheduler gets no word of it and
    // must read the month afresh when activated.
    addReminder(db(), {QStringLiteral("Meanwhile"), {}, {}, today, false});
    desk.area()->setActiveSubWindow(scheduler);
    QString texts;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        // Cleared at each try, so the text compared afterwards comes from the last look at the
        // grid alone.
        texts.clear();
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 7; ++c) texts += w->cellText(r, c)->toPlainText();
        return !texts.isEmpty();
    }));
    EXPECT_EQ(texts, QStringLiteral("Meanwhile\n"));  // a subject, a line break, no notes
}

TEST_F(ReminderScreens, CallListPrintsTheLastLoadWithItsOwnDates) {
    DialogScript boxes;
    const QString registerPath = home.file(QStringLiteral("Rirurizur12.mdb"));
    createDatabase(registerPath, QStringLiteral("k"), DbKind::Register);
    // The fixture opens just the company file; the report is exported from the register, so this
    // test provides one.
    RegisterDb = Database::open(registerPath, QStringLiteral("k"));
    db().exec(QStringLiteral("INSERT INTO Company (CompanyName, city) VALUES ('City Clinic', 'Shimla')"));
    account(601, QStringLiteral("Zoya Traders"), 16, QStringLiteral("98100 11111"));
    const QDate day = QDate::currentDate();
    addReminder(db(), {QStringLiteral("Cheque"), {0, QStringLiteral("Zoya Traders")}, QStringLiteral("collect the cheque"), day, false});
    addReminder(db(), {QStringLiteral("Old"), {0, QStringLiteral("Zoya Traders")}, QStringLiteral("long ago"), day.addDays(-3), true});

    auto* w = Screens::get<frmCalList>();
    ScreenDriver d(w);
    ASSERT_TRUE(d.active());
    auto* from = w->findChild<QDateEdit*>(QStringLiteral("dtpFromDate"));
    auto* to = w->findChild<QDateEdit*>(QStringLiteral("dtpToDate"));
    // With both pickers on today the load takes the pending reminder and leaves out the one of
    // three days ago.
    from->setDate(day);
    to->setDate(day);
    w->findChild<QAbstractButton*>(QStringLiteral("cmdOK"))->click();
    auto* list = w->findChild<QTreeView*>(QStringLiteral("lv1"));
    ASSERT_EQ(listRows(list), 1);
    EXPECT_EQ(listCell(list, 0, 3), QStringLiteral("98100 11111"));
    // Pickers moved after the load do not change what prints.
    from->setDate(day.addDays(-3));
    // The From picker now stands on the day of the old reminder. Staging from the pickers would
    // print "long ago" and an earlier start date, and the checks below rule out both.
    w->stageCallList();
    const QString pdf = home.file(QStringLiteral("calllist.pdf"));
    exportStagedReport(RegisterDb, reportsFile(QStringLiteral("CallList.rpt")), pdf);
    QProcess p;
    // The pdftotext program must be installed: if it cannot start, the wait returns false and the
    // test fails. With -layout the words of a line stay together, and the final "-" sends the text
    // to standard output.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    const QString range = day.toString(QStringLiteral("dd-MM-yyyy"));
    EXPECT_TRUE(text.contains(QStringLiteral("REMINDER LIST FROM : ") + range + QStringLiteral(" TO : ") + range)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("City Clinic")));
    EXPECT_TRUE(text.contains(QStringLiteral("collect the cheque")));
    EXPECT_TRUE(text.contains(QStringLiteral("Pending")));
    EXPECT_FALSE(text.contains(QStringLiteral("long ago")));
    RegisterDb.close();
    // TearDown sees to CompanyDb alone, so the register global is closed and emptied here.
    RegisterDb = Database();
}

TEST_F(ReminderScreens, DiaryOpensOnTheLatestNoteAndADateChangeKeepsTypedText) {
    const QDate today = QDate::currentDate();
    // Notes stand three days back, one day back and two days ahead. The middle one is the latest
    // that is not after today, so it is the one to open with.
    saveDiaryNote(CompanyDb, today.addDays(-3), QStringLiteral("older"));
    saveDiaryNote(CompanyDb, today.addDays(-1), QStringLiteral("yesterday's note"));
    saveDiaryNote(CompanyDb, today.addDays(2), QStringLiteral("later"));
    DialogScript boxes;
    auto* w = Screens::get<frmWriteDiary>();
    ScreenDriver d(w);
    ASSERT_TRUE(d.active());
    auto* picker = w->findChild<QDateEdit*>(QStringLiteral("dtp1"));
    auto* box = w->findChild<QPlainTextEdit*>(QStringLiteral("txtDiary"));
    // No caption of its own: the heading is the title.
    EXPECT_EQ(w->windowTitle(), QString());
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lblHeader"))->text(), QStringLiteral("Write to Diary"));
    EXPECT_EQ(picker->date(), today);
    // Opening shows the latest note up to today; a note of a later day is not read.
    EXPECT_EQ(box->toPlainText(), QStringLiteral("yesterday's note"));

    box->setPlainText(QStringLiteral("typed, not saved"));
    // Both dates visited have notes of their own, and neither may replace the text being typed.
    picker->setDate(today.addDays(2));
    picker->setDate(today.addDays(-3));
    EXPECT_EQ(box->toPlainText(), QStringLiteral("typed, not saved"));

    // The save goes to the date in the picker, three days back, and replaces "older" there.
    // Yesterday's note, which filled the box at opening, must stay as it was.
    w->findChild<QAbstractButton*>(QStringLiteral("cmdnew"))->click();
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Record has been saved"));
    EXPECT_EQ(box->toPlainText(), QString());
    EXPECT_EQ(diaryNote(CompanyDb, today.addDays(-3)), QStringLiteral("typed, not saved"));
    EXPECT_EQ(diaryNote(CompanyDb, today.addDays(-1)), QStringLiteral("yesterday's note"));
    w->findChild<QCheckBox*>(QStringLiteral("Check1"))->click();
    EXPECT_EQ(text(QStringLiteral("SELECT OT40 FROM Options")), QStringLiteral("Y"));
    // The diary has no key of its own: Escape in the box neither closes it nor loses what is typed.
    box->setFocus();
    box->setPlainText(QStringLiteral("half a thought"));
    // The pointer turns null if Escape deletes the window, so it is tested before w is used again.
    const QPointer<QWidget> open(w);
    d.press(Qt::Key_Escape);
    QCoreApplication::processEvents();
    ASSERT_TRUE(open && w->isVisible());
    EXPECT_EQ(box->toPlainText(), QStringLiteral("half a thought"));
}
