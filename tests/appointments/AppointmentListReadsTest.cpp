// The appointment list and the call list read their period off the window's thread: while the read
// waits the window takes no input and stands through a closing, then it lists the period as ever.
#include "AppointmentsFixture.h"
#include "ListReads.h"
#include "ScreenDriver.h"

#include "appointments/Appointment.h"
#include "appointments/AppointmentScreens.h"
#include "appointments/Reminders.h"
#include "appointments/frmAppointment.h"
#include "appointments/frmCalList.h"
#include "common/Documents.h"

#include <QDateEdit>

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
        addReminder(db(), ReminderEntry{QStringLiteral("Call back"), QString(), QStringLiteral("reports ready"), QDate::currentDate()});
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
        int meanwhile = -1;  // the rows shown while the read waits; -1: those shown before
    };
    const QString day = QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"));
    const Case cases[] = {
        // The appointments list is emptied as its read begins.
        {"appointments", today<frmAppointment>, "Lv1", {QStringLiteral("1|%1|1|Asha|||%1||0|").arg(day)}, 0},
        {"call list", today<frmCalList>, "lv1", {QStringLiteral("Call back|%1|||reports ready|Pending|1").arg(day)}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QWidget* w = c.open();
        ScreenDriver s(w);
        ASSERT_TRUE(s.active());
        checkListRead(w, "cmdOK", [&] { return listedRows(w, c.list); }, c.rows, c.meanwhile);
        Screens::close(w);
    }
}

} // namespace appointmentlistreads_test
