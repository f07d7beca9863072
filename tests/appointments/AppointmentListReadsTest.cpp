// The appointment list and the call list read their period off the window's thread: while the read
// waits the window takes no input and stands through a closing, then it lists the period as ever.
#include "AppointmentsFixture.h"
#include "DialogScript.h"
#include "FailedReads.h"
#include "ListCells.h"
#include "ListReads.h"
#include "ScreenDriver.h"

#include "appointments/Appointment.h"
#include "appointments/AppointmentScreens.h"
#include "appointments/Reminders.h"
#include "appointments/frmAppointment.h"
#include "appointments/frmCalList.h"
#include "common/Documents.h"
#include "printing/Staging.h"

#include <QAbstractButton>
#include <QBrush>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTreeView>

#include <functional>

using namespace vantrel;

namespace appointmentlistreads_test {

class AppointmentListReadsTest : public AppointmentsTest {
protected:
    void SetUp() override {
        AppointmentsTest::SetUp();
        Documents::resetForTests();
        registerAppointmentScreens();
        AppointmentEntry e;
        e.entryDate = e.appointmentDate = QDate::currentDate();
        e.patientName = QStringLiteral("Asha");
        e.numberProposed = true;
        saveAppointment(db(), e);
        addReminder(db(), ReminderEntry{QStringLiteral("Call back"), {}, QStringLiteral("reports ready"), QDate::currentDate()});
    }
    void TearDown() override {
        Documents::resetForTests();
        AppointmentsTest::TearDown();
    }
    // Today, where the fixture's entries lie.
    template <class W>
    static QWidget* today() {
        QWidget* w = Screens::get<W>(false);
        for (const char* picker : {"dtpFromDate", "dtpToDate"}) w->findChild<QDateEdit*>(QLatin1String(picker))->setDate(QDate::currentDate());
        return w;
    }
};

TEST_F(AppointmentListReadsTest, EachListReadsOffTheWindowsThreadStandsThroughAClosingAndShowsItsRows) {
    struct Case {
        const char* label;
        std::function<QWidget*()> open;
        const char* list;
        QStringList rows;
    };
    const QString day = QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"));
    const Case cases[] = {
        // Each list keeps the rows of its last read while the next one waits.
        {"appointments", today<frmAppointment>, "Lv1", {QStringLiteral("1|%1|1|Asha|||%1||0|").arg(day)}},
        {"call list", today<frmCalList>, "lv1", {QStringLiteral("Call back|%1|||reports ready|Pending|1").arg(day)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QWidget* w = c.open();
        ScreenDriver s(w);
        ASSERT_TRUE(s.active());
        checkListRead(w, "cmdOK", [&] { return listedRows(w, c.list); }, c.rows);
        Screens::close(w);
    }
}

// The list over a cleared appointment beside the fixture's open one: every text of both rows, each
// row in its status's colour; a double-click on a row opens it in the panel, one below the rows nothing.
TEST_F(AppointmentListReadsTest, TheListShowsEachAppointmentInItsStatusColourAndADoubleClickOpensTheRow) {
    const QDate day = QDate::currentDate();
    AppointmentEntry e;
    e.entryDate = day;
    e.appointmentDate = day.addDays(2);
    e.appointmentTime = QTime(16, 30);
    e.patientName = QStringLiteral("Bina");
    e.city = QStringLiteral("Pune");
    e.mobile = QStringLiteral("98220 12345");
    e.numberProposed = true;
    e.cleared = true;
    saveAppointment(db(), e);

    auto* w = static_cast<frmAppointment*>(today<frmAppointment>());
    ScreenDriver d(w);
    ASSERT_TRUE(d.active());
    QTest::mouseClick(w->findChild<QAbstractButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    const QString shown = day.toString(QStringLiteral("dd-MM-yyyy"));
    EXPECT_EQ(listedRows(w, "Lv1"), (QStringList{QStringLiteral("1|%1|1|Asha|||%1||0|").arg(shown),
                                                 QStringLiteral("2|%1|2|Bina|Pune|98220 12345|%2|04:30:00 PM|2|")
                                                     .arg(shown, day.addDays(2).toString(QStringLiteral("dd-MM-yyyy")))}));
    auto* list = w->findChild<QTreeView*>(QStringLiteral("Lv1"));
    const QColor navy(0, 0, 128), darkRed(192, 0, 0);
    for (int row = 0; row < 2; ++row)
        for (int c = 1; c < 10; ++c)
            EXPECT_EQ(list->model()->index(row, c).data(Qt::ForegroundRole).value<QBrush>().color(), row == 0 ? navy : darkRed)
                << row << "," << c;

    // A double-click as the mouse gives it: a click, then the second press.
    const auto doubleClick = [&](const QPoint& at) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    };
    setListRow(list, 1);
    const QRect last = listRowRect(list, 1);
    doubleClick(QPoint(last.center().x(), last.bottom() + 20));
    EXPECT_FALSE(w->entryShown()) << "below the rows";
    doubleClick(last.center());
    ASSERT_TRUE(w->entryShown());
    EXPECT_TRUE(w->updateMode());
    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("txtName"))->text(), QStringLiteral("Bina"));
    Screens::close(w);
}

// Another desk deletes the second appointment after the list was read: moving onto its row leaves
// nothing of the first one in the details band, and opening it says it is gone, the panel closed.
TEST_F(AppointmentListReadsTest, AnAppointmentGoneAtAnotherDeskShowsNoOtherOnesDetails) {
    AppointmentEntry e;
    e.entryDate = e.appointmentDate = QDate::currentDate();
    e.patientName = QStringLiteral("Bina");
    e.numberProposed = true;
    const qint64 bina = saveAppointment(db(), e);
    DialogScript boxes;
    auto* w = static_cast<frmAppointment*>(today<frmAppointment>());
    ScreenDriver d(w);
    ASSERT_TRUE(d.active());
    QTest::mouseClick(w->findChild<QAbstractButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    auto* list = w->findChild<QTreeView*>(QStringLiteral("Lv1"));
    ASSERT_EQ(listRows(list), 2);
    const auto bandName = [&] { return w->findChild<QLabel*>(QStringLiteral("lblDetails(0)"))->text(); };
    struct Step {
        const char* what;
        int row;
        bool deleted;
        QString name;
    };
    const Step steps[] = {
        {"the first row", 0, false, QStringLiteral("Asha")},
        {"the second row", 1, false, QStringLiteral("Bina")},
        {"back to the first", 0, false, QStringLiteral("Asha")},
        {"the second row, deleted meanwhile", 1, true, QString()},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.deleted) db().exec(QStringLiteral("DELETE FROM Appointment WHERE AppointmentID = ?"), {bina});
        setListRow(list, step.row);
        EXPECT_EQ(bandName(), step.name);
    }
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, listRowRect(list, 1).center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, listRowRect(list, 1).center());
    EXPECT_EQ(boxes.lastText(), QStringLiteral("This appointment has been deleted meanwhile"));
    EXPECT_FALSE(w->entryShown());
    Screens::close(w);
}

// A read that fails after a good one (the period moved, the file's entries out of reach) leaves each
// list on its last read: its rows and what Print stages of them.
TEST_F(AppointmentListReadsTest, AReadThatFailsLeavesEachListOnItsLastRead) {
    const QString registerPath = home.file(QStringLiteral("Rirurizur12.mdb"));
    createDatabase(registerPath, QStringLiteral("k"), DbKind::Register);
    RegisterDb = Database::open(registerPath, QStringLiteral("k"));
    db().exec(QStringLiteral("INSERT INTO Company (CompanyName, city) VALUES ('City Clinic', 'Shimla')"));
    const struct RegisterCloser {
        ~RegisterCloser() { RegisterDb = Database(); }
    } closer;
    const auto tomorrow = [](QWidget* w) { w->findChild<QDateEdit*>(QStringLiteral("dtpToDate"))->setDate(QDate::currentDate().addDays(1)); };
    const FailedReadCase cases[] = {
        {"appointments", today<frmAppointment>, "cmdOK", tomorrow, nullptr, {QStringLiteral("Appointment")}},
        {"call list", today<frmCalList>, "cmdOK", tomorrow, "cmdPrint", {QStringLiteral("Reminder")}},
    };
    for (const FailedReadCase& c : cases) expectFailedReadKeepsTheLastRead(db(), c);
}

} // namespace appointmentlistreads_test
