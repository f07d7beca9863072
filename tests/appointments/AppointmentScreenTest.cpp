#include "AppointmentsFixture.h"
#include "DialogScript.h"
#include "EnterWalk.h"
#include "ListCells.h"
#include "ScreenDriver.h"

#include "appointments/Appointment.h"
#include "appointments/AppointmentScreens.h"
#include "appointments/frmAppointment.h"
#include "appointments/frmAppts.h"
#include "common/Documents.h"
#include "ui/FaceButton.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTreeView>

using namespace vantrel;

class AppointmentScreen : public AppointmentsTest {
protected:
    void SetUp() override {
        AppointmentsTest::SetUp();
        account(501, QStringLiteral("Dr. Mehta"), 55);
        account(502, QStringLiteral("O'Brien"), 55);
        Documents::resetForTests();
        registerAppointmentScreens();
    }
    void TearDown() override {
        delete Screens::find<frmAppointment>();
        Documents::resetForTests();
        AppointmentsTest::TearDown();
    }
    template <class T>
    T* at(QWidget* w, const char* name) {
        T* c = w->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    void click(QWidget* w, const char* name) { at<QAbstractButton>(w, name)->click(); }
};

// The doctor box lists the doctors' group alone, by name: a group filed under it is not the doctors'.
TEST_F(AppointmentScreen, DoctorBoxListsTheDoctorsGroupOnly) {
    group(80, QStringLiteral("Visiting Doctors"), 55);
    account(503, QStringLiteral("Dr. Anand"), 80);
    account(504, QStringLiteral("City Chemist"), 16);
    auto* w = Screens::get<frmAppointment>();
    auto* doctors = at<QComboBox>(w, "cboDoctorName");
    QStringList listed;
    for (int i = 0; i < doctors->count(); ++i) listed << doctors->itemText(i);
    EXPECT_EQ(listed, QStringList({QStringLiteral("Dr. Mehta"), QStringLiteral("O'Brien")}));
    EXPECT_EQ(doctors->currentText(), QStringLiteral("Dr. Mehta"));
}

// The details band holds its eleven value labels and an idle progress bar.
TEST_F(AppointmentScreen, DetailsBandHoldsItsLabelsAndAnIdleProgressBar) {
    auto* w = Screens::get<frmAppointment>();
    auto* band = at<QWidget>(w, "fraDetails");
    for (int i = 0; i < 11; ++i)
        EXPECT_NE(band->findChild<QLabel*>(QStringLiteral("lblDetails(%1)").arg(i)), nullptr) << i;
    const auto bars = band->findChildren<QProgressBar*>();
    ASSERT_EQ(bars.size(), 1);
    EXPECT_EQ(bars.front()->value(), bars.front()->minimum());
}

// The panel updates and deletes only the appointment it loaded: one another desk deleted, giving its
// id to a new appointment, is refused in words and left alone; one gone altogether is not reported
// deleted.
TEST_F(AppointmentScreen, UpdateAndDeleteActOnlyOnTheAppointmentLoaded) {
    DialogScript boxes;
    const auto booked = [](Database& d, const QString& name) {
        AppointmentEntry e;
        e.entryDate = e.appointmentDate = QDate(2025, 6, 2);
        e.patientName = name;
        e.numberProposed = true;
        return saveAppointment(d, e);
    };
    const qint64 id = booked(db(), QStringLiteral("Asha"));
    auto* w = Screens::get<frmAppointment>();
    ASSERT_TRUE(w->loadForEdit(id));
    Database deskB = Database::open(db().path(), QStringLiteral("k"));
    deskB.exec(QStringLiteral("DELETE FROM Appointment WHERE AppointmentID = ?"), {id});
    ASSERT_EQ(booked(deskB, QStringLiteral("Bina")), id);
    const QString refused = QStringLiteral("This appointment was deleted or changed at another desk after it was opened here. Nothing was %1: open it again.");

    at<QLineEdit>(w, "txtName")->setText(QStringLiteral("Asha Rani"));
    click(w, "cmdSave");
    EXPECT_EQ(boxes.lastText(), refused.arg(QStringLiteral("saved")));
    click(w, "cmdDelete");
    EXPECT_EQ(boxes.lastText(), refused.arg(QStringLiteral("deleted")));
    EXPECT_EQ(loadAppointment(db(), id)->patientName, QStringLiteral("Bina"));

    ASSERT_TRUE(w->loadForEdit(id));
    deskB.exec(QStringLiteral("DELETE FROM Appointment WHERE AppointmentID = ?"), {id});
    boxes.shown.clear();
    click(w, "cmdDelete");
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Are you sure you want to Delete this Fees Transaction")});
    deskB.close();
}

TEST_F(AppointmentScreen, NewSaveReopenModifyDelete) {
    DialogScript boxes;
    auto* w = Screens::get<frmAppointment>();
    ScreenDriver d(w);
    ASSERT_TRUE(d.active());

    // New: the panel opens on the entry date; the number is proposed as its box takes the focus, and
    // again over a typed number each time it is entered.
    click(w, "cmdNew");
    ASSERT_TRUE(w->entryShown());
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("dtpDate")));
    EXPECT_EQ(at<QLineEdit>(w, "txtVchNo")->text(), QString());
    d.press(Qt::Key_Return);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtVchNo")));
    EXPECT_EQ(at<QLineEdit>(w, "txtVchNo")->text(), QStringLiteral("1"));
    at<QLineEdit>(w, "txtVchNo")->setText(QStringLiteral("9"));
    ASSERT_TRUE(d.focus(QStringLiteral("dtpDate")));
    ASSERT_TRUE(d.focus(QStringLiteral("txtVchNo")));
    EXPECT_EQ(at<QLineEdit>(w, "txtVchNo")->text(), QStringLiteral("1"));
    d.press(Qt::Key_Return);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtName")));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Asha D'Souza"));
    ASSERT_TRUE(d.type(QStringLiteral("cboCity"), QStringLiteral("Shimla")));
    ASSERT_TRUE(d.type(QStringLiteral("txtContactNo"), QStringLiteral("98160 00001")));
    ASSERT_TRUE(d.focus(QStringLiteral("cboDoctorName")));
    d.press(Qt::Key_Down);
    click(w, "cmdSave");
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Appointment has been Added"));
    EXPECT_FALSE(w->entryShown());
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Appointment")), 1);
    const auto saved = loadAppointment(db(), 1);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->patientName, QStringLiteral("Asha D'Souza"));
    EXPECT_EQ(saved->number, 1);
    EXPECT_EQ(saved->doctorId, 502);
    EXPECT_EQ(saved->status, kStatusActive);

    // Reopen: Enter on the list row fills the panel in update mode.
    auto* list = at<QTreeView>(w, "Lv1");
    const auto colour = [&](int row, int column) { return list->model()->index(row, column).data(Qt::ForegroundRole).value<QBrush>().color(); };
    ASSERT_EQ(listRows(list), 1);
    EXPECT_EQ(listCell(list, 0, 3), QStringLiteral("Asha D'Souza"));
    EXPECT_EQ(colour(0, 3), QColor(0, 0, 128));
    setListRow(list, 0);
    EXPECT_EQ(at<QLabel>(w, "lblDetails(7)")->text(), QStringLiteral("O'Brien"));
    ASSERT_TRUE(d.focus(QStringLiteral("Lv1")));
    d.press(Qt::Key_Return);
    ASSERT_TRUE(w->entryShown());
    EXPECT_TRUE(w->updateMode());
    EXPECT_FALSE(at<QCheckBox>(w, "chkStatus")->isHidden());
    EXPECT_TRUE(at<QWidget>(w, "cmdDelete")->isEnabled());
    EXPECT_EQ(at<QLineEdit>(w, "txtName")->text(), QStringLiteral("Asha D'Souza"));
    EXPECT_EQ(at<QComboBox>(w, "cboDoctorName")->currentText(), QStringLiteral("O'Brien"));

    // Modify: same id, cleared.
    ASSERT_TRUE(d.focus(QStringLiteral("txtName")));
    d.press(Qt::Key_End);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" Rani"));
    at<QCheckBox>(w, "chkStatus")->setChecked(true);
    click(w, "cmdSave");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Appointment")), 1);
    EXPECT_EQ(loadAppointment(db(), 1)->patientName, QStringLiteral("Asha D'Souza Rani"));
    EXPECT_EQ(loadAppointment(db(), 1)->status, kStatusDone);
    EXPECT_EQ(colour(0, 3), QColor(192, 0, 0));

    // Delete, after the loader opened it; No first keeps the row.
    LoadAppointmentForEdit(1);
    ASSERT_TRUE(w->updateMode());
    boxes.answer(QMessageBox::No);
    click(w, "cmdDelete");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Appointment")), 1);
    EXPECT_EQ(boxes.shown.last().title, QStringLiteral("Confirm Delete this entry"));
    EXPECT_EQ(boxes.shown.last().icon, QMessageBox::Question);
    // A delete the database refuses shows the description alone, without an icon; row and panel stay.
    db().exec(QStringLiteral("CREATE TRIGGER no_del BEFORE DELETE ON Appointment BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    click(w, "cmdDelete");
    EXPECT_TRUE(boxes.lastText().startsWith(QStringLiteral("disk full"))) << boxes.lastText().toStdString();
    EXPECT_EQ(boxes.shown.last().icon, QMessageBox::NoIcon);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Appointment")), 1);
    EXPECT_TRUE(w->entryShown() && w->updateMode());
    db().exec(QStringLiteral("DROP TRIGGER no_del"));
    click(w, "cmdDelete");
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Appointment Delete Sucessfully"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Appointment")), 0);
    EXPECT_EQ(listRows(list), 0);

    // A new entry after the cleared one is saved "Active".
    click(w, "cmdNew");
    EXPECT_FALSE(w->updateMode());
    EXPECT_TRUE(at<QCheckBox>(w, "chkStatus")->isHidden());
    at<QLineEdit>(w, "txtName")->setText(QStringLiteral("Bina"));
    click(w, "cmdSave");
    EXPECT_EQ(text(QStringLiteral("SELECT Status FROM Appointment WHERE PatientName = 'Bina'")), kStatusActive);
}

TEST_F(AppointmentScreen, ASavedRowOpensEachColumnInItsOwnControlAndSavesBackUnchanged) {
    // Rows as an older desk left them: empty texts as NULL, any status but "Active" means cleared.
    struct Row { qint64 id; const char* mobile; const char* status; bool cleared; };
    const Row rows[] = {{7, "98160 00002", "Done", true}, {8, nullptr, "Active", false}, {9, "1", "Closed", true}};
    for (const Row& r : rows)
        db().exec(QStringLiteral("INSERT INTO Appointment (AppointmentID, AppointmentNo, EntryDate, PatientName, Address, City, Mobile,"
                                 " Purpose, DoctorID, DoctorName, AppointmentDate, AppointmentTime, Status)"
                                 " VALUES (?, ?, '2025-06-02', NULL, NULL, NULL, ?, NULL, 501, 'Dr. Mehta', '2025-06-09', '16:30:00', ?)"),
                  {r.id, r.id, r.mobile ? QVariant(QLatin1String(r.mobile)) : QVariant(), QLatin1String(r.status)});
    DialogScript boxes;
    auto* w = Screens::get<frmAppointment>();
    ScreenDriver d(w);
    ASSERT_TRUE(d.active());
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        LoadAppointmentForEdit(r.id);
        EXPECT_TRUE(w->entryShown());
        EXPECT_EQ(at<QLineEdit>(w, "txtAppointmentID")->text(), QString::number(r.id));
        EXPECT_EQ(at<QLineEdit>(w, "txtVchNo")->text(), QString::number(r.id));
        EXPECT_EQ(at<QLineEdit>(w, "txtName")->text(), QString());
        for (const char* empty : {"cboAddress", "cboCity", "cboPurpose"}) EXPECT_EQ(at<QComboBox>(w, empty)->currentText(), QString()) << empty;
        EXPECT_EQ(at<QLineEdit>(w, "txtContactNo")->text(), QString::fromLatin1(r.mobile ? r.mobile : ""));
        EXPECT_EQ(at<QComboBox>(w, "cboDoctorName")->currentText(), QStringLiteral("Dr. Mehta"));
        EXPECT_EQ(at<QCheckBox>(w, "chkStatus")->isChecked(), r.cleared);
        EXPECT_FALSE(at<QCheckBox>(w, "chkStatus")->isHidden());
        EXPECT_EQ(at<QAbstractButton>(w, "cmdSave")->text(), QStringLiteral("&Update"));
        EXPECT_TRUE(at<QWidget>(w, "cmdDelete")->isEnabled());
        EXPECT_TRUE(d.waitForFocus(QStringLiteral("dtpDate")));
    }
    // Saved back unchanged: the same mobile number and doctor, and a cleared row stays cleared.
    at<QLineEdit>(w, "txtName")->setText(QStringLiteral("Kiran"));
    click(w, "cmdSave");
    const auto saved = loadAppointment(db(), 9);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->mobile, QStringLiteral("1"));
    EXPECT_EQ(saved->doctorName, QStringLiteral("Dr. Mehta"));
    EXPECT_EQ(saved->doctorId, 501);
    EXPECT_EQ(saved->status, kStatusDone);
}

TEST_F(AppointmentScreen, OpeningIgnoresAFailedLatestDayAndOnlyTheListReportsItsFailure) {
    // Without the table both the latest day and the list fail: the filter starts on today, and only
    // the list's failure is shown.
    db().exec(QStringLiteral("DROP TABLE Appointment"));
    DialogScript boxes;
    auto* w = Screens::get<frmAppointment>();
    ScreenDriver d(w);
    ASSERT_TRUE(d.active());
    EXPECT_EQ(boxes.shown.size(), 1) << boxes.texts().join('/').toStdString();
    for (const char* picker : {"dtpFromDate", "dtpToDate"}) EXPECT_EQ(at<QDateEdit>(w, picker)->date(), QDate::currentDate()) << picker;
    EXPECT_EQ(listRows(at<QTreeView>(w, "Lv1")), 0);
}

TEST_F(AppointmentScreen, RefusalsKeepThePanelAndStaleIdsChangeNothing) {
    DialogScript boxes;
    auto* w = Screens::get<frmAppointment>();
    ScreenDriver d(w);
    ASSERT_TRUE(d.active());
    click(w, "cmdNew");
    at<QLineEdit>(w, "txtName")->setText(QStringLiteral("   "));
    click(w, "cmdSave");
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Fill Up Patient Name"));
    EXPECT_TRUE(w->entryShown());
    at<QLineEdit>(w, "txtName")->setText(QStringLiteral("Asha"));
    // The doctor is chosen from the doctors' list, never typed.
    EXPECT_FALSE(at<QComboBox>(w, "cboDoctorName")->isEditable());

    // The loader asked for an appointment deleted meanwhile: a message, the mode stays "new".
    LoadAppointmentForEdit(77);
    EXPECT_EQ(boxes.lastText(), QStringLiteral("This appointment has been deleted meanwhile"));
    EXPECT_FALSE(w->updateMode());
    EXPECT_EQ(at<QLineEdit>(w, "txtName")->text(), QStringLiteral("Asha"));

    // A number beyond what a number box takes is refused, never wrapped round.
    at<QLineEdit>(w, "txtVchNo")->setText(QStringLiteral("99999999999999999999"));
    click(w, "cmdSave");
    EXPECT_EQ(boxes.lastText(), QStringLiteral("No. is too large (999999999999999 at most)"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Appointment")), 0);

    // A number typed over the proposal is kept.
    at<QLineEdit>(w, "txtVchNo")->setText(QStringLiteral("25"));
    click(w, "cmdSave");
    EXPECT_EQ(count(QStringLiteral("SELECT AppointmentNo FROM Appointment")), 25);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Appointment WHERE DoctorID = 501 AND DoctorName = 'Dr. Mehta'")), 1);
}

// New, a click into Name, Save, twice: the number box never took the focus, and each appointment
// still gets its own number at the save.
TEST_F(AppointmentScreen, ANewAppointmentWhoseBoxHoldsNoNumberIsNumberedAtTheSave) {
    DialogScript boxes;
    auto* w = Screens::get<frmAppointment>();
    ScreenDriver d(w);
    ASSERT_TRUE(d.active());
    for (const char* name : {"Asha", "Bina"}) {
        click(w, "cmdNew");
        ASSERT_TRUE(d.focus(QStringLiteral("txtName")));
        EXPECT_EQ(at<QLineEdit>(w, "txtVchNo")->text(), QString());
        QTest::keyClicks(QApplication::focusWidget(), QLatin1String(name));
        click(w, "cmdSave");
        EXPECT_EQ(boxes.lastText(), QStringLiteral("Appointment has been Added"));
    }
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(n, ',') FROM (SELECT AppointmentNo || ' ' || PatientName AS n FROM Appointment"
                                  " ORDER BY AppointmentID)")),
              QStringLiteral("1 Asha,2 Bina"));
}

// An appointment of a doctor deleted since shows his name in the choose-only box and can be cleared
// and moved with him kept; the next new entry offers the doctors again, the last one chosen first.
TEST_F(AppointmentScreen, AnAppointmentOfADeletedDoctorIsClearedAndMovedWithHimKept) {
    db().exec(QStringLiteral("INSERT INTO Appointment (AppointmentID, AppointmentNo, EntryDate, PatientName, DoctorID, DoctorName,"
                             " AppointmentDate, Status) VALUES (4, 4, '2025-06-02', 'Meena', NULL, 'Dr. Kaur', '2025-06-09', 'Active')"));
    DialogScript boxes;
    auto* w = Screens::get<frmAppointment>();
    ScreenDriver d(w);
    ASSERT_TRUE(d.active());
    auto* doctor = at<QComboBox>(w, "cboDoctorName");
    doctor->setCurrentIndex(doctor->findText(QStringLiteral("O'Brien")));
    LoadAppointmentForEdit(4);
    EXPECT_EQ(doctor->currentText(), QStringLiteral("Dr. Kaur"));
    at<QCheckBox>(w, "chkStatus")->setChecked(true);
    at<QDateEdit>(w, "dtpAppointmentDate")->setDate(QDate(2025, 6, 12));
    click(w, "cmdSave");
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Appointment has been Added"));
    EXPECT_EQ(text(QStringLiteral("SELECT IFNULL(DoctorID, '-') || '|' || DoctorName || '|' || Status || '|' || AppointmentDate"
                                  " FROM Appointment WHERE AppointmentID = 4")),
              QStringLiteral("-|Dr. Kaur|Done|2025-06-12"));
    click(w, "cmdNew");
    QStringList listed;
    for (int i = 0; i < doctor->count(); ++i) listed << doctor->itemText(i);
    EXPECT_EQ(listed, QStringList({QStringLiteral("Dr. Mehta"), QStringLiteral("O'Brien")}));
    EXPECT_EQ(doctor->currentText(), QStringLiteral("O'Brien"));
}

// The number box proposes 1 when it takes the focus; another desk saves appointment 1 before this one
// saves: the proposal left as it is takes 2 at the save. A number typed over the proposal is kept,
// even one another desk has.
TEST_F(AppointmentScreen, AProposalLeftAsItIsIsTakenAtTheSaveAndATypedNumberIsKept) {
    DialogScript boxes;
    auto* w = Screens::get<frmAppointment>();
    ScreenDriver d(w);
    ASSERT_TRUE(d.active());
    for (const char* typed : {"", "2"}) {
        SCOPED_TRACE(typed);
        click(w, "cmdNew");
        auto* number = at<QLineEdit>(w, "txtVchNo");
        ASSERT_TRUE(d.focus(QStringLiteral("txtVchNo")));
        const qint64 proposed = number->text().toLongLong();
        if (*typed) number->setText(QLatin1String(typed));
        AppointmentEntry other;
        other.entryDate = QDate(2025, 6, 2);
        other.patientName = QStringLiteral("Other Desk");
        other.number = proposed;
        saveAppointment(db(), other);
        at<QLineEdit>(w, "txtName")->setText(QStringLiteral("This Desk"));
        click(w, "cmdSave");
        EXPECT_EQ(boxes.lastText(), QStringLiteral("Appointment has been Added"));
        EXPECT_EQ(proposed, count(QStringLiteral("SELECT COUNT(*) FROM Appointment")) - 1);
    }
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(n, ',') FROM (SELECT AppointmentNo || ' ' || PatientName AS n FROM Appointment"
                                  " ORDER BY AppointmentID)")),
              QStringLiteral("1 Other Desk,2 This Desk,3 Other Desk,2 This Desk"));
}

TEST_F(AppointmentScreen, EnterWalksTheEntryPanelAndTheReminderWindowToSave) {
    const std::vector<ScreenWalk> walks = {
        {"appointment", [] { return Screens::get<frmAppointment>(); }, "cmdNew",
         {{"dtpDate", ""}, {"txtVchNo", ""}, {"txtName", "Walk In"}, {"cboAddress", "12 Mall Road"}, {"cboCity", "Shimla"},
          {"txtContactNo", "98160"}, {"cboPurpose", "Review"}, {"cboDoctorName", ""}, {"dtpAppointmentDate", ""},
          {"dtpAppointmentTime", ""}},
         "cmdSave", "Appointment has been Added"},
        {"reminder", [] { return Screens::get<frmAppts>(); }, "cmdAdd",
         {{"txtSubject", "Call back"}, {"cboAccountName", ""}, {"txtNotes", "about the bill"}, {"dtpReminderDate", ""},
          {"chkCompleted", ""}},
         "cmdAdd", "New Reminder has been Added"},
    };
    expectEachWalkSaves(walks);
    EXPECT_EQ(text(QStringLiteral("SELECT PatientName || '/' || City || '/' || Purpose FROM Appointment")), QStringLiteral("Walk In/Shimla/Review"));
    EXPECT_EQ(text(QStringLiteral("SELECT Subject || '/' || Notes FROM Reminder")), QStringLiteral("Call back/about the bill"));
}

// A reopened appointment whose doctor another desk renamed, adding a new doctor of the old name,
// shows and keeps its own by his id; a doctor picked and then renamed elsewhere is refused in words and
// offered again under his new name, then saved.
TEST_F(AppointmentScreen, AReopenedAppointmentKeepsItsDoctorByIdAndOffersARenamedPickAgain) {
    db().exec(QStringLiteral("INSERT INTO Appointment (AppointmentID, AppointmentNo, EntryDate, PatientName, DoctorID, DoctorName,"
                             " AppointmentDate, Status) VALUES (4, 4, '2025-06-02', 'Meena', 501, 'Dr. Mehta', '2025-06-09', 'Active')"));
    db().exec(QStringLiteral("UPDATE Account SET AccountName = 'Dr. Mehta (Old)' WHERE AccountID = 501"));
    account(503, QStringLiteral("Dr. Mehta"), 55);
    DialogScript boxes;
    auto* w = Screens::get<frmAppointment>();
    ScreenDriver d(w);
    ASSERT_TRUE(d.active());
    auto* doctor = at<QComboBox>(w, "cboDoctorName");
    const auto doctorOf = [this] { return count(QStringLiteral("SELECT DoctorID FROM Appointment WHERE AppointmentID = 4")); };
    LoadAppointmentForEdit(4);
    EXPECT_EQ(doctor->currentData().toLongLong(), 501);
    click(w, "cmdSave");
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Appointment has been Added"));
    EXPECT_EQ(doctorOf(), 501);

    LoadAppointmentForEdit(4);
    doctor->setCurrentIndex(doctor->findData(QVariant::fromValue(qint64(503))));
    db().exec(QStringLiteral("UPDATE Account SET AccountName = 'Dr. Mehta Jr' WHERE AccountID = 503"));
    click(w, "cmdSave");
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("at another desk"))) << boxes.lastText().toStdString();
    EXPECT_EQ(doctorOf(), 501);
    EXPECT_EQ(doctor->currentText(), QStringLiteral("Dr. Mehta Jr"));
    click(w, "cmdSave");
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Appointment has been Added"));
    EXPECT_EQ(doctorOf(), 503);
}
