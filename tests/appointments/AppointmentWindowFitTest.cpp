// The appointment, reminder, scheduler and diary windows opened on a 1366x768 desk with long texts:
// nothing outside its window, every list column in view (a list with designed widths keeps them), no
// caption cut.
#include "AppointmentsFixture.h"
#include "DialogScript.h"
#include "ListCells.h"
#include "WindowFit.h"

#include "appointments/Appointment.h"
#include "appointments/Reminders.h"
#include "appointments/frmAppointment.h"
#include "appointments/frmAppts.h"
#include "appointments/frmCalList.h"
#include "appointments/frmCalMnth.h"
#include "appointments/frmWriteDiary.h"

#include <QAbstractButton>
#include <QScrollBar>
#include <QTreeView>

#include <algorithm>

using namespace vantrel;

namespace {

const QString Long50 = QStringLiteral("Shri Guru Nanak Dev Charitable Multispeciality Hos");

class AppointmentWindowFitTest : public AppointmentsTest {
protected:
    // A reminder and an appointment of today, with long texts.
    void seedLongValues() {
        group(160, QStringLiteral("Debtors"), 16);
        account(601, Long50, 16, QStringLiteral("98290 12345"));
        addReminder(db(), {Long50, {601, Long50}, QStringLiteral("Collect the cheque of Rs. 1,23,45,67,890.50 before noon"), QDate::currentDate(), false});
        account(602, QStringLiteral("Dr. Rajinder Singh Chauhan"), 55);
        AppointmentEntry booked;
        booked.entryDate = QDate::currentDate();
        booked.number = 12345;
        booked.patientName = Long50;
        booked.city = QStringLiteral("Kandaghat");
        booked.doctor = {0, QStringLiteral("Dr. Rajinder Singh Chauhan")};
        booked.mobile = QStringLiteral("98290 12345");
        booked.appointmentDate = QDate::currentDate().addDays(-1000);
        booked.appointmentTime = QTime(10, 30);
        saveAppointment(db(), booked);
    }
};

TEST_F(AppointmentWindowFitTest, WindowsOpenWithEveryColumnAndControlInView) {
    DialogScript boxes;
    seedLongValues();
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

// The appointment and reminder lists keep the widths designed for their columns with long values
// listed, and nothing widens their windows: the appointment window opens at its designed height, and
// at its designed width where its list bar leaves room; the reminder window at its own size.
TEST_F(AppointmentWindowFitTest, ListsKeepTheirDesignedWidthsAndTheirWindowsTheirSize) {
    DialogScript boxes;
    seedLongValues();
    Desk desk;
    auto* appointments = Screens::get<frmAppointment>();
    QCoreApplication::processEvents();
    auto* Lv1 = appointments->findChild<QTreeView*>(QStringLiteral("Lv1"));
    ASSERT_NE(Lv1, nullptr);
    ASSERT_EQ(listRows(Lv1), 1);
    EXPECT_EQ(givenWidthFaults(Lv1, {0, 1200, 1000, 2500, 2000, 2000, 1400, 1400, 1400, 2000}), QStringList());
    EXPECT_EQ(Lv1->horizontalScrollBar()->maximum(), 0);  // the window is wide enough for every column
    EXPECT_EQ(appointments->width(), std::max(15300 / 15, appointments->minimumSizeHint().width()));
    EXPECT_EQ(appointments->height(), 9795 / 15);
    Screens::close(appointments);

    auto* reminders = Screens::get<frmCalList>();
    reminders->findChild<QAbstractButton*>(QStringLiteral("cmdOK"))->click();
    QCoreApplication::processEvents();
    auto* lv1 = reminders->findChild<QTreeView*>(QStringLiteral("lv1"));
    ASSERT_NE(lv1, nullptr);
    ASSERT_EQ(listRows(lv1), 1);
    EXPECT_EQ(givenWidthFaults(lv1, {2000, 1500, 4500, 1600, 4500, 0, 0}), QStringList());
    EXPECT_EQ(lv1->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(reminders->width(), 1000);
    EXPECT_EQ(reminders->height(), 520);
}

TEST_F(AppointmentWindowFitTest, TheDiaryAndTheReminderWindowOpenInTheMiddleOfTheClientArea) {
    DialogScript boxes;
    Desk desk;
    expectEachCentred(desk, {{"frmWriteDiary", [] { return Screens::get<frmWriteDiary>(); }},
                             {"frmAppts", [] { return Screens::get<frmAppts>(); }}});
}

} // namespace
