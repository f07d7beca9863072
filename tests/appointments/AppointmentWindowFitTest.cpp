// The appointment, reminder, scheduler and diary windows opened on a 1366x768 desk with long texts:
// nothing outside its window, every list column in view, no caption cut.
#include "AppointmentsFixture.h"
#include "DialogScript.h"
#include "WindowFit.h"

#include "appointments/Appointment.h"
#include "appointments/Reminders.h"
#include "appointments/frmAppointment.h"
#include "appointments/frmAppts.h"
#include "appointments/frmCalList.h"
#include "appointments/frmCalMnth.h"
#include "appointments/frmWriteDiary.h"

#include <QAbstractButton>

using namespace vantrel;

namespace {

const QString Long50 = QStringLiteral("Shri Guru Nanak Dev Charitable Multispeciality Hos");

class AppointmentWindowFitTest : public AppointmentsTest {};

TEST_F(AppointmentWindowFitTest, WindowsOpenWithEveryColumnAndControlInView) {
    DialogScript boxes;
    group(160, QStringLiteral("Debtors"), 16);
    account(601, Long50, 16, QStringLiteral("98290 12345"));
    addReminder(db(), {Long50, Long50, QStringLiteral("Collect the cheque of Rs. 1,23,45,67,890.50 before noon"), QDate::currentDate(), false});
    account(602, QStringLiteral("Dr. Rajinder Singh Chauhan"), 55);
    AppointmentEntry booked;
    booked.entryDate = QDate::currentDate();
    booked.number = 12345;
    booked.patientName = Long50;
    booked.city = QStringLiteral("Kandaghat");
    booked.doctorName = QStringLiteral("Dr. Rajinder Singh Chauhan");
    booked.mobile = QStringLiteral("98290 12345");
    booked.appointmentDate = QDate::currentDate().addDays(-1000);
    booked.appointmentTime = QTime(10, 30);
    saveAppointment(db(), booked);
    Desk desk;
    const ScreenOpeners screens = {
        {"frmAppointment",
         [] {
             auto* w = Screens::get<frmAppointment>();
             w->findChild<QAbstractButton*>(QStringLiteral("cmdNew"))->click();
             return w;
         }},
        {"frmAppts", [] { return Screens::get<frmAppts>(); }},
        {"frmCalList",
         [] {
             auto* w = Screens::get<frmCalList>();
             w->findChild<QAbstractButton*>(QStringLiteral("cmdOK"))->click();
             return w;
         }},
        {"frmCalMnth", [] { return Screens::get<frmCalMnth>(); }},
        {"frmWriteDiary", [] { return Screens::get<frmWriteDiary>(); }},
    };
    expectEachFits(desk, screens, true);
}

TEST_F(AppointmentWindowFitTest, TheDiaryAndTheReminderWindowOpenInTheMiddleOfTheClientArea) {
    DialogScript boxes;
    Desk desk;
    expectEachCentred(desk, {{"frmWriteDiary", [] { return Screens::get<frmWriteDiary>(); }},
                             {"frmAppts", [] { return Screens::get<frmAppts>(); }}});
}

} // namespace
