/*
 * Checks the rules beneath the appointment screens without opening a window: how reminders are
 * filed, listed, filtered and staged for the call list, how a month is laid out, and how diary
 * notes are kept. The ReminderBook tests write through the functions under test and then look at
 * the tables with plain SQL, so a stored value is checked apart from the code that reads it. The
 * month grid and row filter tests need no database and get their dates as arguments, which keeps
 * them independent of the day they run on.
 */
#include "AppointmentsFixture.h"
#include "Refusal.h"

#include "Refusal.h"
#include "appointments/Diary.h"
#include "appointments/MonthCalendar.h"
#include "appointments/Reminders.h"

using namespace vantrel;

class ReminderBook : public AppointmentsTest {
protected:
    void SetUp() override {
        // The base class creates and opens the database, so it has to run before the first group
        // or account is inserted.
        AppointmentsTest::SetUp();
        group(70, QStringLiteral("Local Customers"), 16);
        // Group 71 hangs under 70, which hangs under 16. Kiran Stores in 71 is therefore two
        // levels below 16, the case the contact list leaves out, while an account in 70 is one
        // level below and is offered.
        group(71, QStringLiteral("Town Customers"), 70);
        account(601, QStringLiteral("Zoya Traders"), 16, QStringLiteral("98100 11111"));
        account(602, QStringLiteral("Kiran Stores"), 71, QStringLiteral("98100 22222"));
        account(603, QStringLiteral("Amar Supplies"), 17);
        account(604, QStringLiteral("Dr. Mehta"), 55, QStringLiteral("98100 33333"));
    }
    qint64 remind(const QString& subject, QDate day, bool completed = false, const QString& party = QStringLiteral("Zoya Traders"),
                  const QString& notes = {}) {
        // The contact goes in with account id 0 and a typed name, so addReminder has to find the
        // account from the name. The new reminder's id is returned.
        return addReminder(db(), {subject, {0, party}, notes, day, completed});
    }
};

// Customers' and suppliers' accounts and those of the groups filed directly under them; a group two
// levels down and the doctors are not offered.
TEST_F(ReminderBook, ContactListsPartiesOfTheGroupsAndOneLevelBelowByName) {
    group(72, QStringLiteral("Wholesale Suppliers"), 17);
    account(605, QStringLiteral("Bina Chemists"), 70);
    account(606, QStringLiteral("Charu Pharma"), 72);
    QStringList names;
    for (const AccountRef& a : reminderParties(db())) names << a.name;
    // The order is by name and not by id: Zoya Traders has the lowest id, 601, and still comes
    // last.
    EXPECT_EQ(names, QStringList({QStringLiteral("Amar Supplies"), QStringLiteral("Bina Chemists"),
                                                     QStringLiteral("Charu Pharma"), QStringLiteral("Zoya Traders")}));
}

TEST_F(ReminderBook, RemindersTakeConsecutiveIdsAndThePartysAccount) {
    EXPECT_EQ(remind(QStringLiteral("Call"), QDate(2025, 5, 1)), 1);
    // Kiran Stores is not among the contacts offered, yet typing its name is enough to file
    // account 602, and the different case does not matter as no other account shares the name.
    EXPECT_EQ(remind(QString(), QDate(2031, 1, 9), true, QStringLiteral("kiran stores")), 2);  // outside the year: accepted
    EXPECT_EQ(remind(QStringLiteral("x"), QDate(2025, 5, 1), false, QString()), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT AccountID FROM Reminder WHERE ReminderID = 2")), 602);
    EXPECT_EQ(text(QStringLiteral("SELECT Completed FROM Reminder WHERE ReminderID = 2")), QStringLiteral("1"));
    EXPECT_EQ(text(QStringLiteral("SELECT ReminderDate FROM Reminder WHERE ReminderID = 2")), QStringLiteral("2031-01-09"));
    // A reminder with no contact holds NULL as its account, not 0.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Reminder WHERE ReminderID = 3 AND AccountID IS NULL")), 1);
}

// The contact is kept as its account: its id and its name as the account spells it; the list and
// the call list read the name and mobile by that id, after a rename too, and a twin's never.
TEST_F(ReminderBook, TheContactIsReadByTheAccountIdKept) {
    account(607, QStringLiteral("ZOYA TRADERS"), 16, QStringLiteral("98100 77777"));  // an older file's twin
    account(608, QStringLiteral("Ravi Kumar"), 16, QStringLiteral("98100 44444"));
    // An exact spelling wins, so each twin can be reached by its own capitals. Failing that, case
    // and outer spaces are ignored: "ravi kumar " finds the single account 608, but "zoya traders"
    // fits both 601 and 607 and is refused. A name that fits no account is kept as typed, without
    // id or mobile.
    const struct {
        const char* typed;
        qint64 accountId;  // 0: none kept
        const char* kept;
        const char* mobile;
        const char* refused;
    } cases[] = {
        {"ravi kumar ", 608, "Ravi Kumar", "98100 44444", ""},
        {"Zoya Traders", 601, "Zoya Traders", "98100 11111", ""},
        {"ZOYA TRADERS", 607, "ZOYA TRADERS", "98100 77777", ""},
        {"zoya traders", 0, "", "", "\"zoya traders\" matches 2 accounts; type the name as it is spelt"},
        {"Nobody & Co", 0, "Nobody & Co", "", ""},
    };
    const QDate day(2025, 5, 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        qint64 id = 0;
        // An empty expected text means the save must go through; id is then set inside the lambda.
        EXPECT_EQ(refusal([&] { id = remind(QStringLiteral("Call"), day, false, QString::fromUtf8(c.typed)); }), QString::fromUtf8(c.refused));
        // Nothing was saved for a refused name, so there is no row to look at.
        if (*c.refused) continue;
        // IFNULL turns a missing account into the 0 used in the table of cases.
        EXPECT_EQ(count(QStringLiteral("SELECT IFNULL(AccountID, 0) FROM Reminder WHERE ReminderID = ?"), {id}), c.accountId);
        EXPECT_EQ(text(QStringLiteral("SELECT AccountName FROM Reminder WHERE ReminderID = ?"), {id}), QString::fromUtf8(c.kept));
        const auto rows = listReminders(db(), day, day);
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.back().mobile, QString::fromUtf8(c.mobile));
        // Emptied so that the last row listed in the next pass is the one that pass added.
        db().exec(QStringLiteral("DELETE FROM Reminder"));
    }
    // Renamed since: the list shows the account as it now is.
    const qint64 id = remind(QStringLiteral("Call"), day, false, QStringLiteral("Ravi Kumar"));
    // The statement changes Account and not the reminder, so the new name and mobile can reach the
    // list only through account id 608.
    db().exec(QStringLiteral("UPDATE Account SET AccountName = 'Ravi K. Sharma', mobile = '98100 55555' WHERE AccountID = 608"));
    const auto rows = listReminders(db(), day, day);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].id, id);
    EXPECT_EQ(rows[0].accountName, QStringLiteral("Ravi K. Sharma"));
    EXPECT_EQ(rows[0].mobile, QStringLiteral("98100 55555"));
    EXPECT_EQ(callListRows(rows, day, day, {}).at(0).value(QStringLiteral("T3")).toString(), QStringLiteral("98100 55555"));
}

TEST_F(ReminderBook, ListHoldsBothEndsWithMobilesAndStatus) {
    // The four dates straddle both limits by one day: 30 April and 1 June drop out, while 1 May
    // and 31 May, the limits themselves, stay in.
    remind(QStringLiteral("Before"), QDate(2025, 4, 30));
    remind(QStringLiteral("First"), QDate(2025, 5, 1), false, QStringLiteral("zoya traders"), QStringLiteral("bring cheque"));
    remind(QStringLiteral("Last"), QDate(2025, 5, 31), true, QStringLiteral("Nobody & Co"));
    remind(QStringLiteral("After"), QDate(2025, 6, 1));
    const auto rows = listReminders(db(), QDate(2025, 5, 1), QDate(2025, 5, 31));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].subject, QStringLiteral("First"));
    EXPECT_EQ(rows[0].mobile, QStringLiteral("98100 11111"));
    EXPECT_EQ(rows[0].status, QStringLiteral("Pending"));
    EXPECT_EQ(rows[1].subject, QStringLiteral("Last"));
    // Nobody & Co is a typed name without an account, so there is no mobile to read.
    EXPECT_EQ(rows[1].mobile, QString());
    EXPECT_EQ(rows[1].status, QStringLiteral("Complete"));

    // The last argument carries company fields to be copied into the staged rows. The second row
    // is checked for C1 and for the range text in T17, so neither may stand in the first row
    // alone.
    const auto staged = callListRows(rows, QDate(2025, 5, 1), QDate(2025, 5, 31), {{QStringLiteral("C1"), QStringLiteral("City Clinic")}});
    ASSERT_EQ(staged.size(), 2u);
    EXPECT_EQ(staged[0].value(QStringLiteral("T1")).toString(), QStringLiteral("01-05-2025"));
    EXPECT_EQ(staged[0].value(QStringLiteral("T4")).toString(), QStringLiteral("bring cheque"));
    EXPECT_EQ(staged[1].value(QStringLiteral("T5")).toString(), QStringLiteral("Complete"));
    EXPECT_EQ(staged[1].value(QStringLiteral("T17")).toString(), QStringLiteral("01-05-2025 TO : 31-05-2025"));
    EXPECT_EQ(staged[1].value(QStringLiteral("C1")).toString(), QStringLiteral("City Clinic"));
}

TEST(ReminderList, ViewAndStatusBoxesChooseTheRowsShown) {
    const QDate today(2025, 5, 15);
    auto row = [](const char* subject, QDate day, bool done) {
        ReminderListRow r;
        r.subject = QString::fromLatin1(subject);
        r.reminderDate = day;
        r.status = done ? QStringLiteral("Complete") : QStringLiteral("Pending");
        return r;
    };
    // One row falls on today itself to fix the boundary: 15 May counts as upcoming, and the past
    // ends with 14 May.
    const std::vector<ReminderListRow> rows = {row("past open", QDate(2025, 5, 14), false), row("past done", QDate(2025, 5, 1), true),
                                               row("today open", today, false), row("later done", QDate(2025, 5, 20), true)};
    // A row must pass both the view and its status box. Upcoming with pending alone leaves "today
    // open", since "later done" is complete; with both boxes off nothing is shown.
    struct Case {
        ReminderView view;
        bool completed, pending;
        const char* shown;
    } cases[] = {
        {ReminderView::All, true, true, "past open,past done,today open,later done"},
        {ReminderView::Upcoming, true, true, "today open,later done"},
        {ReminderView::Past, true, true, "past open,past done"},
        {ReminderView::All, false, true, "past open,today open"},
        {ReminderView::All, true, false, "past done,later done"},
        {ReminderView::Upcoming, false, true, "today open"},
        {ReminderView::Past, false, false, ""},
    };
    for (const Case& c : cases) {
        QStringList shown;
        for (const ReminderListRow& r : shownReminders(rows, c.view, c.completed, c.pending, today)) shown << r.subject;
        EXPECT_EQ(shown.join(QLatin1Char(',')), QLatin1String(c.shown)) << int(c.view) << c.completed << c.pending;
    }
}

// A day's reminders stand in the cell the last subject first (each put in front of the text before
// it): a subject, a line break and its notes, the notes running straight into the next subject.
TEST_F(ReminderBook, MonthShowsPendingRemindersOfThatMonthLastSubjectFirst) {
    // Entered out of order on purpose. Taken by subject, S1 gives "S1\nN1", S2 goes in front to
    // make "S2\nN2S1\nN1", and S3, having no notes, puts "S3\n" before that.
    remind(QStringLiteral("S2"), QDate(2025, 3, 14), false, {}, QStringLiteral("N2"));
    remind(QStringLiteral("S3"), QDate(2025, 3, 14));
    remind(QStringLiteral("S1"), QDate(2025, 3, 14), false, {}, QStringLiteral("N1"));
    remind(QStringLiteral("Done"), QDate(2025, 3, 14), true);
    remind(QStringLiteral("April"), QDate(2025, 4, 1));
    remind(QStringLiteral("Feb"), QDate(2025, 2, 28));
    remind(QStringLiteral("End"), QDate(2025, 3, 31));
    const auto texts = dayTexts(pendingRemindersOfMonth(db(), 2025, 3));
    // The keys are day numbers, here 14 and 31. The completed reminder and those of 28 February
    // and 1 April add no entry; a leak from April would show up as day 1.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts.at(14), QStringLiteral("S3\nS2\nN2S1\nN1"));
    // The line break after the subject stays even when there are no notes.
    EXPECT_EQ(texts.at(31), QStringLiteral("End\n"));
}

TEST(MonthGrid, CellsOfAMonthAsOneTable) {
    // Rows as text: the seven cells, "." for a cell outside the month.
    auto rows = [](int year, int month) {
        QStringList out;
        for (const auto& row : monthGrid(year, month)) {
            QStringList cells;
            // The grid marks a cell outside the month with 0.
            for (int d : row) cells << (d ? QString::number(d) : QStringLiteral("."));
            out << cells.join(QLatin1Char(' '));
        }
        return out;
    };
    // February 2026 begins on a Sunday, the first column, and has 28 days, so it fills exactly
    // four rows. The grid still has six, the last two blank.
    const QStringList feb2026 = rows(2026, 2);
    EXPECT_EQ(feb2026[0], QStringLiteral("1 2 3 4 5 6 7"));
    EXPECT_EQ(feb2026[3], QStringLiteral("22 23 24 25 26 27 28"));
    EXPECT_EQ(feb2026[4], QStringLiteral(". . . . . . ."));
    EXPECT_EQ(feb2026[5], QStringLiteral(". . . . . . ."));
    // The opposite extreme: 1 March 2025 is a Saturday, so the top row holds one day, four full
    // rows reach the 29th, and the 30th and 31st need the sixth row.
    const QStringList mar2025 = rows(2025, 3);
    EXPECT_EQ(mar2025[0], QStringLiteral(". . . . . . 1"));
    EXPECT_EQ(mar2025[4], QStringLiteral("23 24 25 26 27 28 29"));
    EXPECT_EQ(mar2025[5], QStringLiteral("30 31 . . . . ."));
    // The century years test the leap rule: 2100 divides by 100 but not by 400 and has 28 days in
    // February, 2400 divides by 400 and has 29.
    struct { int year, month, days; } lengths[] = {{2100, 2, 28}, {2400, 2, 29}, {2024, 2, 29}, {2025, 4, 30}, {2025, 12, 31}};
    for (const auto& c : lengths) {
        int highest = 0;
        for (const auto& row : monthGrid(c.year, c.month))
            for (int d : row) highest = std::max(highest, d);
        EXPECT_EQ(highest, c.days) << c.year << "-" << c.month;
        EXPECT_EQ(daysPerMonth(c.month, c.year), c.days);
    }
    // A month number past 12 gives 0 days and does not roll over into the next year.
    EXPECT_EQ(daysPerMonth(13, 2025), 0);
}

// Today's style goes by the day number alone: with today 15 March, the 15th of any month shown.
TEST(MonthGrid, TodayIsTheDayNumberWhicheverMonthIsShown) {
    const QDate today(2025, 3, 15);
    EXPECT_TRUE(isTodayCell(15, today));
    EXPECT_FALSE(isTodayCell(14, today));
    // Cells outside the month carry 0 and so cannot match a day number.
    EXPECT_FALSE(isTodayCell(0, today));
}

// The arrangement at the design width, and what a wider window changes: the header by the extra
// width, each column by about a seventh of it; no height and no top moves.
TEST(MonthGrid, LayoutFollowsTheWindowWidth) {
    const SchedulerLayout l = schedulerLayout(11355, 465);
    EXPECT_EQ(l.header, (TwipsRect{75, 615, 11205, 240}));
    // A column is a seventh of the header in whole twips: 11205 / 7 gives 1600, with 5 left over
    // at the right.
    for (int c = 0; c < 7; ++c) EXPECT_EQ(l.heads[c], (TwipsRect{75 + 1600 * c, 855, 1600, 240})) << c;
    for (int r = 0; r < 6; ++r) {
        // Sunday's cell starts flush with its heading, while the others start 7 twips in. Cells
        // end 7 twips short of their column, so neighbours are 14 apart: Sunday ends at 1668 and
        // Monday starts at 1682. Rows have the same gap, 1004 less 990.
        EXPECT_EQ(l.cells[r][0], (TwipsRect{75, 1109 + 1004 * r, 1593, 990})) << r;
        for (int c = 1; c < 7; ++c) EXPECT_EQ(l.cells[r][c], (TwipsRect{75 + 1600 * c + 7, 1109 + 1004 * r, 1586, 990})) << r << "," << c;
    }
    // Top of the sixth row, 1109 + 5 * 1004 = 6129, plus the height of 990.
    EXPECT_EQ(l.cells[5][6].bottom(), 7119);
    EXPECT_EQ(l.frame, (TwipsRect{60, 600, 11235, 6540}));
    EXPECT_EQ(l.currentDateCaption, (TwipsRect{75, 7290, 1215, 240}));
    EXPECT_EQ(l.currentDate, (TwipsRect{1290, 7290, 4365, 240}));

    // With 1400 twips more, the header is 12605 wide and a column 12605 / 7 = 1800 in whole twips,
    // so a cell after the first is 1800 - 14 = 1786 wide.
    const SchedulerLayout wide = schedulerLayout(11355 + 1400, 465);
    EXPECT_EQ(wide.header.width, 11205 + 1400);
    EXPECT_EQ(wide.heads[6].width, 1800);
    EXPECT_EQ(wide.cells[5][6], (TwipsRect{75 + 1800 * 6 + 7, 1109 + 1004 * 5, 1786, 990}));
    EXPECT_EQ(wide.currentDateCaption.top, 7290);
}

TEST_F(ReminderBook, DiaryKeepsOneNotePerDay) {
    const QDate monday(2025, 6, 2), tuesday(2025, 6, 3);
    // A day without a row reads as an empty note, not as an error.
    EXPECT_EQ(diaryNote(db(), monday), QString());
    saveDiaryNote(db(), monday, QStringLiteral("first"));
    // The apostrophe has to come back unchanged, so the note may not break the SQL that stores it.
    saveDiaryNote(db(), tuesday, QStringLiteral("it's tuesday"));
    saveDiaryNote(db(), monday, QStringLiteral("second"));
    EXPECT_EQ(diaryNote(db(), monday), QStringLiteral("second"));
    EXPECT_EQ(diaryNote(db(), tuesday), QStringLiteral("it's tuesday"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Diary WHERE Date = '2025-06-02'")), 1);
    // A day that holds two rows from earlier writers is left with one.
    db().exec(QStringLiteral("INSERT INTO Diary (Date, Diary) VALUES ('2025-06-03 00:00:00', 'old')"));
    const QString big(100 * 1024, QLatin1Char('n'));
    // One save has to replace both rows of the day, the one dated with a time as well, and keep
    // 100 KiB of text whole.
    saveDiaryNote(db(), tuesday, big);
    // A range is counted because one of the rows was stored as '2025-06-03 00:00:00', which a
    // comparison with the bare date would miss.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Diary WHERE Date >= '2025-06-03' AND Date < '2025-06-04'")), 1);
    EXPECT_EQ(diaryNote(db(), tuesday), big);
    saveDiaryNote(db(), monday, QString());
    EXPECT_EQ(diaryNote(db(), monday), QString());
    // Saving empty text blanks Monday's note but keeps its row, so Monday and Tuesday make two.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Diary")), 2);
}

// Both desks open one day's diary; desk B adds its line and saves, then desk A saves its own: refused
// in words, B's line kept. Read again, A's save takes both lines.
TEST_F(ReminderBook, TheDiaryKeepsAnotherDesksLineOrRefuses) {
    // A second connection to the same file plays the other desk.
    Database deskB = Database::open(db().path(), QStringLiteral("k"));
    const QDate day(2025, 6, 2);
    saveDiaryNote(db(), day, QStringLiteral("Morning: ward round"));
    const QString readAtA = diaryNote(db(), day), readAtB = diaryNote(deskB, day);
    // The last argument is the text this desk read before editing, and the save goes through while
    // the day still holds it. B's copy is current here; A's, read at the same moment, is stale
    // once B has saved. A save without that argument replaces the note, as the Monday saves in
    // DiaryKeepsOneNotePerDay do.
    saveDiaryNote(deskB, day, readAtB + QStringLiteral("\nB: call the lab"), readAtB);
    EXPECT_EQ(refusal([&] { saveDiaryNote(db(), day, readAtA + QStringLiteral("\nA: order gauze"), readAtA); }),
              QStringLiteral("This diary note was deleted or changed at another desk after it was opened here. Nothing was saved: open it again."));
    EXPECT_EQ(diaryNote(db(), day), QStringLiteral("Morning: ward round\nB: call the lab"));
    const QString again = diaryNote(db(), day);
    EXPECT_EQ(refusal([&] { saveDiaryNote(db(), day, again + QStringLiteral("\nA: order gauze"), again); }), QString());
    EXPECT_EQ(diaryNote(deskB, day), QStringLiteral("Morning: ward round\nB: call the lab\nA: order gauze"));
    // TearDown closes CompanyDb but knows nothing of this local connection.
    deskB.close();
}

TEST_F(ReminderBook, DiaryStartupChoiceIsKeptInOptions) {
    EXPECT_FALSE(diaryShownAtStartup(db()));
    setDiaryShownAtStartup(db(), true);
    EXPECT_EQ(text(QStringLiteral("SELECT OT40 FROM Options")), QStringLiteral("Y"));
    EXPECT_TRUE(diaryShownAtStartup(db()));
    setDiaryShownAtStartup(db(), false);
    EXPECT_EQ(text(QStringLiteral("SELECT OT40 FROM Options")), QStringLiteral("N"));
    // Switching on and then off changes one Options row and does not add a row per choice.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Options")), 1);
}
