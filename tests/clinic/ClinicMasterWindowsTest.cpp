// The clinic masters as child windows of the main window: where they open, the list that follows
// what another child window saved, and the titles of their refusals.
#include "ClinicFixture.h"
#include "DialogScript.h"
#include "WindowFit.h"

#include "clinic/Doctors.h"
#include "clinic/Series.h"
#include "clinic/frmDoctor.h"
#include "clinic/frmDoctorList.h"
#include "clinic/frmNameMasters.h"
#include "clinic/frmSeries.h"
#include "clinic/frmServicesHead.h"
#include "clinic/frmShortCodes.h"
#include "clinic/frmTest.h"
#include "common/SharedRoutines.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTreeWidget>

using namespace vantrel;

namespace clinic_master_windows {

class ClinicMasterWindowsTest : public ClinicFixture {
protected:
    static void press(QWidget* screen, const char* button) {
        auto* b = screen->findChild<QAbstractButton*>(QLatin1String(button));
        ASSERT_NE(b, nullptr) << button;
        b->click();
    }
};

// The masters that centre themselves do so once they have widened for their lists: a series with a
// long name widens the series list as it opens.
TEST_F(ClinicMasterWindowsTest, MastersStandInTheMiddleOfTheClientArea) {
    DialogScript boxes;
    const QString longName = QStringLiteral("Shri Guru Nanak Dev Charitable Multispeciality Hos");
    const QString income = QStringLiteral("OPD Income from Consultations and Procedures Dept");
    incomeAccount(income);
    saveSeries(db(), 0, SeriesEntry{longName, income, QStringLiteral("123456789012.50"), true, true});
    Desk desk;
    const ScreenOpeners screens = {
        {"frmWard", [] { return Screens::get<frmWard>(); }},
        {"frmBed", [] { return Screens::get<frmBed>(); }},
        {"frmItemCompany", [] { return Screens::get<frmItemCompany>(); }},
        {"frmSeries", [] { return Screens::get<frmSeries>(); }},
        {"frmServicesHead", [] { return Screens::get<frmServicesHead>(); }},
        {"frmDoctor", [] { return Screens::get<frmDoctor>(); }},
        {"frmShortCodes", [] { return Screens::get<frmShortCodes>(); }},
        {"frmTest", [] { return Screens::get<frmTest>(); }},
    };
    expectEachCentred(desk, screens);
}

// The doctor list comes to the front among the main window's child windows showing the doctor the
// doctor master saved meanwhile, and no longer the one it deleted.
TEST_F(ClinicMasterWindowsTest, DoctorListRereadsTheDoctorsWhenItsChildWindowComesToTheFront) {
    DialogScript boxes;
    DoctorEntry mehta;
    mehta.name = QStringLiteral("Dr. Mehta");
    const qint64 mehtaId = saveDoctor(db(), 0, mehta);
    Desk desk;
    auto* list = Screens::get<frmDoctorList>();
    auto* frame = qobject_cast<QMdiSubWindow*>(list->parentWidget());
    ASSERT_NE(frame, nullptr);
    auto* lv1 = list->findChild<QTreeWidget*>(QStringLiteral("LV1"));
    ASSERT_EQ(lv1->topLevelItemCount(), 1);

    auto* doctor = Screens::get<frmDoctor>();
    ASSERT_NE(desk.area()->activeSubWindow(), frame);
    doctor->findChild<QLineEdit*>(QStringLiteral("txtDoctorName"))->setText(QStringLiteral("Dr. Anand"));
    press(doctor, "cmdSave");
    ASSERT_EQ(boxes.lastText(), QStringLiteral("Doctor has been Added"));
    doctor->LoadDoctorForEdit(mehtaId);
    press(doctor, "cmdDelete");
    ASSERT_EQ(boxes.lastText(), QStringLiteral("Doctor Delete"));

    desk.area()->setActiveSubWindow(frame);
    QCoreApplication::processEvents();
    QStringList names;
    for (int i = 0; i < lv1->topLevelItemCount(); ++i) names << lv1->topLevelItem(i)->text(1);
    EXPECT_EQ(names, QStringList{QStringLiteral("Dr. Anand")});
    Screens::close(doctor);
    Screens::close(list);
}

// An empty name is refused under the application's title in the masters that say so.
TEST_F(ClinicMasterWindowsTest, AnEmptyNameIsRefusedUnderTheApplicationsTitle) {
    struct Case {
        const char* label;
        std::function<QWidget*()> open;
        std::vector<const char*> presses;  // the series and test masters first turn New into Save
        const char* message;
        const char* nameBox;
    };
    const std::vector<Case> cases = {
        {"series", [] { return Screens::get<frmSeries>(); }, {"cmdAdd", "cmdAdd"}, "Enter Series Name", "txtSeriesName"},
        {"doctor", [] { return Screens::get<frmDoctor>(); }, {"cmdSave"}, "Enter Doctor Name", "txtDoctorName"},
        {"service head", [] { return Screens::get<frmServicesHead>(); }, {"cmdSave"}, "Enter Service Name", "txtServiceName"},
        {"test", [] { return Screens::get<frmTest>(); }, {"cmdAdd", "cmdAdd"}, "Enter Test Name", "txtTestName"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        DialogScript boxes;
        QWidget* w = c.open();
        for (const char* b : c.presses) press(w, b);
        ASSERT_FALSE(boxes.shown.isEmpty());
        EXPECT_EQ(boxes.shown.last().text, QLatin1String(c.message));
        EXPECT_EQ(boxes.shown.last().title, applicationTitle());
        EXPECT_EQ(boxes.shown.last().icon, QMessageBox::Information);
        w->close();
    }
}

} // namespace clinic_master_windows
