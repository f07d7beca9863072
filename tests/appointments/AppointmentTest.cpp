/*
 * Exercises the booking, changing, deleting and listing of appointments against a company database
 * that the fixture sets up. Most tests build an entry in memory, pass it to saveAppointment and
 * read the row back, through loadAppointment or by SQL where the stored form itself matters. Some
 * tests first rewrite rows by SQL to imitate older or damaged data that a save would not produce.
 * The two-desk test starts the desk test below it in separate runs over the same database, so
 * those two depend on each other by name and by the patient names written.
 */
#include "AppointmentsFixture.h"
#include "Desks.h"
#include "Refusal.h"
#include "../clinic/PickFields.h"

#include "books/MasterChecks.h"
#include "appointments/Appointment.h"

using namespace vantrel;

namespace {

// Builds a valid entry that tests then spoil or change one field at a time. The id stays at its
// default, which a save takes as a new appointment, and the visit is two days after the entry
// date, so the two date filters can be told apart.
AppointmentEntry entry(const QString& name, const QString& doctor = {}) {
    AppointmentEntry e;
    e.entryDate = QDate(2025, 6, 2);
    e.patientName = name;
    e.address = QStringLiteral("12 Mall Road");
    e.city = QStringLiteral("Shimla");
    e.mobile = QStringLiteral("98160 00001");
    e.purpose = QStringLiteral("Fever");
    // Id 0 stands for a name that was typed and not picked, so the save has to find the account by
    // name: "Dr. Mehta" becomes 501.
    e.doctor = {0, doctor};
    e.appointmentDate = QDate(2025, 6, 4);
    e.appointmentTime = QTime(16, 30, 0);
    // Leaves the number to be taken at the save. A test that wants its own number must set this to
    // false as well as filling in the number.
    e.numberProposed = true;
    return e;
}

} // namespace

// Adds the accounts that decide which doctor names are accepted: two directly in group 55, one
// customer in group 16 and one in group 60, which lies below 55. The tests rely on these ids, such
// as 501 and 502, in their expected values.
class AppointmentBook : public AppointmentsTest {
protected:
    void SetUp() override {
        AppointmentsTest::SetUp();
        group(60, QStringLiteral("Visiting Doctors"), 55);
        account(501, QStringLiteral("Dr. Mehta"), 55);
        account(502, QStringLiteral("O'Brien"), 55);
        account(503, QStringLiteral("Dr. Lal"), 16);    // a customer
        account(504, QStringLiteral("Dr. Anand"), 60);  // filed under a group below the doctors'
    }
    // Books a new appointment when id is 0 and otherwise rewrites the appointment with that id,
    // returning the id from the save. The patient is the same each time, so the doctor, the
    // cleared mark and the day are what a test varies.
    qint64 saveWithDoctor(qint64 id, const QString& doctor, bool cleared = false, const QDate& day = QDate(2025, 6, 4)) {
        AppointmentEntry e = entry(QStringLiteral("Meena"), doctor);
        e.id = id;
        // A new booking gets the next free number in place of the 3 set below; a rewritten one
        // counts the 3 as typed and keeps it.
        e.numberProposed = id == 0;
        e.number = 3;
        e.cleared = cleared;
        e.appointmentDate = day;
        return saveAppointment(db(), e);
    }
};

TEST_F(AppointmentBook, NewAppointmentsTakeIdsAndNumbersInTurn) {
    EXPECT_EQ(proposeAppointmentNo(db()), 1);
    const qint64 a = saveAppointment(db(), entry(QStringLiteral("Asha")));
    const qint64 b = saveAppointment(db(), entry(QStringLiteral("Bina")));
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    // The helper returns the integer the query yields, so here it reads the number itself and not
    // a tally.
    EXPECT_EQ(count(QStringLiteral("SELECT AppointmentNo FROM Appointment WHERE AppointmentID = 2")), 2);
    // Proposing a number does not use it up: 1 was proposed before the first save, yet the second
    // appointment still got 2, so the next is 3.
    EXPECT_EQ(proposeAppointmentNo(db()), 3);
    // A typed number is kept as typed.
    AppointmentEntry typed = entry(QStringLiteral("Chitra"));
    // Without this the save would take 3, the next in turn, and not the 40.
    typed.numberProposed = false;
    typed.number = 40;
    const qint64 c = saveAppointment(db(), typed);
    EXPECT_EQ(loadAppointment(db(), c)->number, 40);
    EXPECT_EQ(loadAppointment(db(), c)->status, kStatusActive);
}

// The doctor is one of the doctors' accounts, as the box lists them: any other name is refused in
// words, nothing written.
TEST_F(AppointmentBook, TheDoctorIsOneOfTheDoctorsAccounts) {
    const QString refused = QStringLiteral("Select a Doctor from the list");
    // The names cover a match in other letter case, stored in the account's own spelling, an
    // apostrophe that must not break the SQL, and an empty box. The refused ones are a customer, a
    // doctor in a subgroup, and a "%" that must not act as a wildcard.
    struct Case {
        QString typed;
        QString refused;  // empty: saved
        qint64 doctorId;  // 0: left empty
        QString doctorName;
    } cases[] = {
        {QStringLiteral("dr. mehta"), {}, 501, QStringLiteral("Dr. Mehta")},
        {QStringLiteral("O'Brien"), {}, 502, QStringLiteral("O'Brien")},
        {QString(), {}, 0, QString()},
        {QStringLiteral("Dr. Lal"), refused, 0, {}},
        {QStringLiteral("Dr. Anand"), refused, 0, {}},
        {QStringLiteral("Dr. %"), refused, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        qint64 id = 0;
        EXPECT_EQ(refusal([&] { id = saveAppointment(db(), entry(QStringLiteral("Asha"), c.typed)); }), c.refused);
        // A refused save leaves id at 0, so there is no row to read back.
        if (!c.refused.isEmpty()) continue;
        Recordset r = db().query(QStringLiteral("SELECT DoctorID, DoctorName FROM Appointment WHERE AppointmentID = ?"), {id});
        ASSERT_TRUE(r.next());
        // An empty doctor is stored as NULL, not as 0. The next line still expects 0, because
        // reading a NULL as an integer gives 0.
        EXPECT_EQ(r.isNull(QStringLiteral("DoctorID")), c.doctorId == 0);
        EXPECT_EQ(r.integer(QStringLiteral("DoctorID")), c.doctorId);
        EXPECT_EQ(r.text(QStringLiteral("DoctorName")), c.doctorName);
    }
    // Three of the six names are accepted, Dr. Mehta, O'Brien and the empty one, so a refused save
    // that still wrote a row would show here.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Appointment")), 3);
}

// A stored appointment whose doctor box still shows the doctor it was saved with keeps him as
// stored, whether he was deleted since or is no doctor at all (an older row): it can be cleared and
// moved. Another name in the box is one of the doctors.
TEST_F(AppointmentBook, AnUnchangedDoctorIsKeptAsStored) {
    const qint64 kaur = saveWithDoctor(0, QStringLiteral("Dr. Mehta"));
    // Written by SQL because a save would refuse the name: no account is called Dr. Kaur. The NULL
    // id imitates a doctor whose account is gone.
    db().exec(QStringLiteral("UPDATE Appointment SET DoctorID = NULL, DoctorName = 'Dr. Kaur' WHERE AppointmentID = ?"), {kaur});
    const qint64 lal = saveWithDoctor(0, {});
    db().exec(QStringLiteral("UPDATE Appointment SET DoctorID = 503, DoctorName = 'Dr. Lal' WHERE AppointmentID = ?"), {lal});
    // The cases share two rows and run in order. The last one replaces Dr. Kaur by O'Brien, so it
    // has to come after the case that expects Dr. Kaur to be kept.
    struct Case {
        const char* what;
        qint64 id;
        QString box;
        QString refused;
        QString stored;  // DoctorID|DoctorName after the save
    } cases[] = {
        {"a deleted doctor, cleared", kaur, QStringLiteral("Dr. Kaur"), {}, QStringLiteral("-|Dr. Kaur")},
        {"a party an older desk booked, moved", lal, QStringLiteral("Dr. Lal"), {}, QStringLiteral("503|Dr. Lal")},
        {"the same name in other letters is another choice", lal, QStringLiteral("dr. lal"), QStringLiteral("Select a Doctor from the list"),
         QStringLiteral("503|Dr. Lal")},
        {"another doctor chosen", kaur, QStringLiteral("O'Brien"), {}, QStringLiteral("502|O'Brien")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(refusal([&] { saveWithDoctor(c.id, c.box, true, QDate(2025, 6, 11)); }), c.refused);
        // Folds id and name into one text, with "-" for a NULL id, so a kept name with a changed
        // id fails too.
        EXPECT_EQ(text(QStringLiteral("SELECT IFNULL(DoctorID, '-') || '|' || DoctorName FROM Appointment WHERE AppointmentID = ?"), {c.id}),
                  c.stored);
        // The refused case is left out because its row was already cleared and moved by the case
        // before it, so these checks would pass whatever the refused save did.
        if (c.refused.isEmpty()) {
            EXPECT_EQ(loadAppointment(db(), c.id)->status, kStatusDone);
            EXPECT_EQ(loadAppointment(db(), c.id)->appointmentDate, QDate(2025, 6, 11));
        }
    }
}

TEST_F(AppointmentBook, BadPatientNamesAreRefusedOrKeptAsTyped) {
    // A name of spaces alone counts as empty.
    EXPECT_EQ(refusal([&] { saveAppointment(db(), entry(QStringLiteral("   "))); }), QStringLiteral("Fill Up Patient Name"));
    EXPECT_EQ(refusal([&] { saveAppointment(db(), entry(QString(300, QLatin1Char('x')))); }),
              QStringLiteral("Name is too long (255 characters at most)"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Appointment")), 0);
    // The blank check does not trim what is stored: the spaces at both ends and the apostrophe
    // come back as typed.
    const qint64 id = saveAppointment(db(), entry(QStringLiteral(" D'Souza ")));
    EXPECT_EQ(loadAppointment(db(), id)->patientName, QStringLiteral(" D'Souza "));
}

TEST_F(AppointmentBook, ModifyKeepsTheIdAndUpdatesInPlace) {
    const qint64 first = saveAppointment(db(), entry(QStringLiteral("Asha"), QStringLiteral("Dr. Mehta")));
    // A second row, so that the final count of 2 shows the change neither added a row nor removed
    // the other one.
    saveAppointment(db(), entry(QStringLiteral("Bina")));
    AppointmentEntry e = entry(QStringLiteral("Asha Rani"), QStringLiteral("O'Brien"));
    e.id = first;
    e.numberProposed = false;
    e.number = 7;
    e.cleared = true;
    e.appointmentDate = QDate(2025, 6, 9);
    EXPECT_EQ(saveAppointment(db(), e), first);
    const auto row = loadAppointment(db(), first);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->patientName, QStringLiteral("Asha Rani"));
    EXPECT_EQ(row->number, 7);
    EXPECT_EQ(row->doctorId, 502);
    EXPECT_EQ(row->status, kStatusDone);
    EXPECT_EQ(row->appointmentDate, QDate(2025, 6, 9));
    EXPECT_EQ(row->appointmentTime, QTime(16, 30, 0));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Appointment")), 2);
}

TEST_F(AppointmentBook, FailingModifyLeavesTheOldRow) {
    const qint64 id = saveAppointment(db(), entry(QStringLiteral("Asha"), QStringLiteral("Dr. Mehta")));
    // The disk refuses every further write to the book.
    db().execScript(QStringLiteral(
        "CREATE TRIGGER no_ins BEFORE INSERT ON Appointment BEGIN SELECT RAISE(ABORT, 'disk full'); END;"
        "CREATE TRIGGER no_upd BEFORE UPDATE ON Appointment BEGIN SELECT RAISE(ABORT, 'disk full'); END;"));
    // Both the name and the doctor differ from the stored row, so a half-done write would show in
    // one of the checks below.
    AppointmentEntry e = entry(QStringLiteral("Asha Rani"));
    e.id = id;
    EXPECT_THROW(saveAppointment(db(), e), DbError);
    const auto row = loadAppointment(db(), id);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->patientName, QStringLiteral("Asha"));
    EXPECT_EQ(row->doctorName, QStringLiteral("Dr. Mehta"));
}

// Updating an appointment deleted meanwhile is refused in words: it is not written anew under its id.
TEST_F(AppointmentBook, ModifyOfADeletedAppointmentIsRefusedAndWritesNothing) {
    saveAppointment(db(), entry(QStringLiteral("Bina")));
    const qint64 id = saveAppointment(db(), entry(QStringLiteral("Asha")));
    AppointmentEntry e = entry(QStringLiteral("Asha Rani"), QStringLiteral("Dr. Mehta"));
    e.id = id;
    // What the load returned as held identifies the row as this desk saw it. The delete takes it
    // directly, and the save carries it in the entry.
    e.held = loadAppointment(db(), id)->held;
    e.numberProposed = false;
    e.number = 9;
    EXPECT_TRUE(deleteAppointment(db(), e.held));
    EXPECT_EQ(refusal([&] { saveAppointment(db(), e); }),
              QStringLiteral("This appointment was deleted or changed at another desk after it was opened here. Nothing was saved: open it again."));
    // The refused save must not bring the row back under its old id; the one row still counted is
    // Bina's.
    EXPECT_FALSE(loadAppointment(db(), id));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Appointment")), 1);
    // Deleting it again finds nothing to delete.
    EXPECT_FALSE(deleteAppointment(db(), e.held));
}

TEST_F(AppointmentBook, ListFiltersByEitherDateAndOrdersByEntryDateAndNumber) {
    auto add = [&](const QString& name, QDate entryDate, QDate visit, qint64 no) {
        AppointmentEntry e = entry(name);
        e.entryDate = entryDate;
        e.appointmentDate = visit;
        e.numberProposed = false;
        e.number = no;
        saveAppointment(db(), e);
    };
    // Added in the order C, A, B, D, with entry dates and visit dates that sort differently, so
    // neither insertion order nor visit order can pass for the expected one.
    add(QStringLiteral("C"), QDate(2025, 6, 3), QDate(2025, 6, 1), 9);
    add(QStringLiteral("A"), QDate(2025, 6, 1), QDate(2025, 6, 10), 5);
    add(QStringLiteral("B"), QDate(2025, 6, 1), QDate(2025, 6, 2), 2);
    add(QStringLiteral("D"), QDate(2025, 6, 4), QDate(2025, 6, 30), 1);
    // C's entry date becomes "2025-06-03 10:15:00". Compared as plain text, that sorts after
    // "2025-06-03", so a range ending on 3 June would lose C unless the time part is disregarded.
    db().exec(QStringLiteral("UPDATE Appointment SET EntryDate = EntryDate || ' 10:15:00' WHERE PatientName = 'C'"));
    auto names = [&](AppointmentFilter f, QDate from, QDate to) {
        QStringList out;
        for (const AppointmentListRow& r : listAppointments(db(), f, from, to)) out << r.patientName.toString();
        return out.join(QLatin1Char(','));
    };
    // B comes before A because both were entered on 1 June and their numbers are 2 and 5. D,
    // entered on 4 June, falls outside.
    EXPECT_EQ(names(AppointmentFilter::EntryDate, QDate(2025, 6, 1), QDate(2025, 6, 3)), QStringLiteral("B,A,C"));
    // The filter picks by visit date, with both ends included (C on 1 June, A on 10 June), but the
    // order still follows entry date and number.
    EXPECT_EQ(names(AppointmentFilter::AppointmentDate, QDate(2025, 6, 1), QDate(2025, 6, 10)), QStringLiteral("B,A,C"));
    EXPECT_EQ(names(AppointmentFilter::AppointmentDate, QDate(2025, 6, 30), QDate(2025, 6, 30)), QStringLiteral("D"));
    EXPECT_EQ(latestAppointmentEntryDate(db()), QDate(2025, 6, 4));
}

// The list reads only its own columns; each must carry what the full row carries, whatever shape the
// time was stored in.
TEST_F(AppointmentBook, ListRowsCarryTheShownColumnsAsTheFullRow) {
    struct Case {
        const char* stored;  // nullptr: no time
        // A default QTime is invalid and equals any other default one, so it stands here for no
        // usable time, as with "25:00:00".
        QTime expected;
    } cases[] = {
        {"16:30:00", QTime(16, 30, 0)},          {"1899-12-30 09:05:07", QTime(9, 5, 7)},
        {"2025-06-04T23:59:59", QTime(23, 59, 59)}, {"09:30", QTime(9, 30)},
        {"25:00:00", QTime()},                   {"", QTime()},
        {nullptr, QTime()},
    };
    AppointmentEntry e = entry(QStringLiteral("O'Brien's boy"), QStringLiteral("O'Brien"));
    e.cleared = true;
    const qint64 id = saveAppointment(db(), e);
    for (const Case& c : cases) {
        // Sets the stored text directly to get shapes a save need not write. A null QVariant binds
        // NULL, which is a separate case from the empty text.
        db().exec(QStringLiteral("UPDATE Appointment SET AppointmentTime = ? WHERE AppointmentID = ?"),
                  {c.stored ? QVariant(QString::fromLatin1(c.stored)) : QVariant(), id});
        const auto rows = listAppointments(db(), AppointmentFilter::EntryDate, e.entryDate, e.entryDate);
        ASSERT_EQ(rows.size(), 1u);
        const AppointmentListRow& r = rows.front();
        const auto full = loadAppointment(db(), id);
        ASSERT_TRUE(full);
        // The list and the full load are each checked against the same expected time, so they
        // cannot drift apart in how they read a stored shape.
        EXPECT_EQ(r.appointmentTime, c.expected) << (c.stored ? c.stored : "null");
        EXPECT_EQ(full->appointmentTime, c.expected) << (c.stored ? c.stored : "null");
        EXPECT_EQ(r.id, id);
        EXPECT_EQ(r.number, full->number);
        EXPECT_EQ(r.entryDate, QDate(2025, 6, 2));
        EXPECT_EQ(r.patientName, QStringLiteral("O'Brien's boy"));
        EXPECT_EQ(r.city, QStringLiteral("Shimla"));
        EXPECT_EQ(r.mobile, QStringLiteral("98160 00001"));
        EXPECT_EQ(r.appointmentDate, QDate(2025, 6, 4));
        EXPECT_EQ(r.doctorName, QStringLiteral("O'Brien"));
        EXPECT_EQ(r.status, kStatusDone);
    }
}

TEST(AppointmentTexts, RemainingDaysAndTimeText) {
    const QDate today(2025, 3, 1);
    EXPECT_EQ(remainingDays(QDate(2025, 3, 1), today), 0);
    EXPECT_EQ(remainingDays(QDate(2025, 3, 4), today), 3);
    // Past dates count as negative: 27 February to 1 March is two days, since 2025 has no 29
    // February.
    EXPECT_EQ(remainingDays(QDate(2025, 2, 27), today), -2);
    // The text uses a twelve-hour clock with a space after each colon; the hours 0 and 12 both
    // show as 12, told apart by AM and PM.
    EXPECT_EQ(appointmentTimeText(QTime(16, 5, 9)), QStringLiteral("04: 05: 09 PM"));
    EXPECT_EQ(appointmentTimeText(QTime(0, 30, 0)), QStringLiteral("12: 30: 00 AM"));
    EXPECT_EQ(appointmentTimeText(QTime(12, 0, 0)), QStringLiteral("12: 00: 00 PM"));
}

// Two desks saving at the same time: this program run twice over one company file, each desk's
// numbers proposed and taken at the save.
TEST_F(AppointmentBook, TwoDesksSavingAtOnceGetDistinctIdsAndNumbers) {
    // The desk test is started by its full name, so renaming it means changing this text too.
    const desks::Run run = desks::runTogether(QStringLiteral("AppointmentDesk.SavesAHundred"), dbPath, 2, 100);
    // Both the numbers and the ids must come out distinct. The LIKE pattern matches the patient
    // names the desk test builds, so the two must change together.
    desks::expectNumberedApart(db(), run,
                               {.numberings = {{"appointment number", QStringLiteral("SELECT AppointmentNo FROM Appointment")},
                                               {"appointment id", QStringLiteral("SELECT AppointmentID FROM Appointment")}},
                                .ownRows = {{"appointment", QStringLiteral("SELECT COUNT(*) FROM Appointment WHERE AppointmentID = ?"
                                                                           " AND PatientName LIKE 'Desk %'")}},
                                .keysAreVouchers = false});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Appointment")), 200);
    // Two desks with 100 saves make 200 rows; with the ids distinct, a highest id of 200 also
    // shows that none was skipped.
    EXPECT_EQ(count(QStringLiteral("SELECT MAX(AppointmentID) FROM Appointment")), 200);
}

// One desk of the test above; does nothing when run on its own.
TEST(AppointmentDesk, SavesAHundred) {
    const auto desk = desks::Desk::here();
    // In an ordinary run of the test program there is no desk to act as, so the test is skipped
    // and not failed.
    if (!desk) GTEST_SKIP() << "run by TwoDesksSavingAtOnceGetDistinctIdsAndNumbers";
    Database db = desk->open();
    desk->work([&](int i) {
        // Each desk proposes its number first, as "&New" does, and saves a moment later.
        AppointmentEntry e = entry(QStringLiteral("Desk %1 patient %2").arg(desk->number() + 1).arg(i));
        // Both desks can propose the same number here. The entry still has numberProposed set, so
        // the save takes a free number if this one has gone meanwhile.
        e.number = proposeAppointmentNo(db);
        return saveAppointment(db, e);
    });
}

// The doctor picked from the list is saved by his id: another desk's rename, rename with a new
// namesake, or delete since is refused in words; an older file's twins each saved as picked.
class AppointmentPicks : public PickFieldsTest<AppointmentBook> {};

TEST_F(AppointmentPicks, TheDoctorPickedIsSavedByHisId) {
    // Describes the field to the shared check: the table, its id and name columns, the condition
    // that makes a row a doctor, and a function that saves a pick and returns the id stored for
    // it.
    expectPicksHold({{"appointment's doctor", "Account", "AccountID", "AccountName", "AccountsGroupID = 55", [this](const RowPick& p) {
                          AppointmentEntry e = entry(next("Patient"));
                          // Replaces the typed form, with id 0, by the picked row, so two accounts
                          // of the same name can still be told apart by id.
                          e.doctor = p;
                          return stored(QStringLiteral("SELECT DoctorID FROM Appointment WHERE AppointmentID = ?"), saveAppointment(db(), e));
                      }}});
}
