// Every clinic master opened on a 1366x768 desk with long names and twelve-digit charges: nothing
// outside its window, every list column in view, no caption cut.
#include "ClinicFixture.h"
#include "DialogScript.h"
#include "WindowFit.h"

#include "clinic/AdditionalFields.h"
#include "clinic/Doctors.h"
#include "clinic/Medicines.h"
#include "clinic/Series.h"
#include "clinic/ServiceHeads.h"
#include "clinic/ShortCodes.h"
#include "clinic/Wards.h"
#include "clinic/frmAdditional.h"
#include "clinic/frmDoctor.h"
#include "clinic/frmDoctorList.h"
#include "clinic/frmDoctorRateSetting.h"
#include "clinic/frmItems.h"
#include "clinic/frmNameMasters.h"
#include "clinic/frmSeries.h"
#include "clinic/frmServicesHead.h"
#include "clinic/frmShortCodes.h"
#include "clinic/frmTest.h"
#include "clinic/frmWardReport.h"
#include "ui/EditGrid.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QTreeWidget>

#include <functional>
#include <vector>

using namespace vantrel;

namespace {

const QString Long50 = QStringLiteral("Shri Guru Nanak Dev Charitable Multispeciality Hos");  // 50 characters
// Twelve digits before the decimal point plus two after it, 15 characters in all. It is passed as
// text, so it reaches the save calls exactly as typed here.
const QString Charges = QStringLiteral("123456789012.50");

// Both tests call longValues() before they open a screen, so the lists load the long rows rather
// than showing empty columns. The rows build on one another, which fixes the order of the saves.
class ClinicWindowFitTest : public ClinicFixture {
protected:
    // A row of each master with a 50-character name and twelve-digit charges.
    void longValues() {
        // Editing Long50 to another length stops the setup here. A fatal assertion only returns
        // from longValues(), so callers wrap the call in ASSERT_NO_FATAL_FAILURE to end the test
        // as well.
        ASSERT_EQ(Long50.size(), 50);
        const QString income = QStringLiteral("OPD Income from Consultations and Procedures Dept");
        // The income account comes first because the series and the service head below both pick
        // it by this same text, with 0 as the number in the pick.
        incomeAccount(income);
        saveSeries(db(), HeldRow(), SeriesEntry{Long50, {0, income}, Charges, true, true});
        saveServiceHead(db(), HeldRow(), Long50, {0, income}, Charges);
        DoctorEntry doctor;
        doctor.name = Long50;
        doctor.degree = QStringLiteral("MBBS, MD (General Medicine)");
        doctor.city = QStringLiteral("Sri Ganganagar");
        doctor.contactNo = QStringLiteral("+91 98290 12345");
        doctor.email = QStringLiteral("doctor.in.charge@multispeciality-hospital.example");
        saveDoctor(db(), HeldRow(), doctor);
        // Saved ahead of the medicine, whose company pick carries this same name.
        saveItemCompany(db(), HeldRow(), Long50);
        MedicineEntry m;
        m.name = Long50;
        m.saltName = QStringLiteral("Paracetamol 500 mg");
        m.medicineType = QStringLiteral("Injection");
        m.company = RowPick{0, Long50};
        m.morning = m.evening = QStringLiteral("1");
        m.days = QStringLiteral("10");
        m.remarks = QStringLiteral("After food with warm water");
        saveMedicine(db(), HeldRow(), m);
        // Swapping the first four characters keeps the length at 50: "Shri" gives way to "Test"
        // and mid(4) supplies the other 46, starting with the space before "Guru".
        saveTest(db(), HeldRow(), QStringLiteral("Test") + Long50.mid(4), QStringLiteral("12"), Charges);
        saveShortCode(db(), HeldRow(), QStringLiteral("FEV"), QStringLiteral("Fever with chills since three days, no cough"));
        const qint64 ward = saveWard(db(), HeldRow(), Long50);
        const qint64 bed = saveBed(db(), HeldRow(), QStringLiteral("Bed No. 12 (Window side)"));
        // Both picks carry Long50, which by now has been saved as the name of several masters, so
        // this row has to follow them.
        saveDoctorRate(db(), HeldRow(), {0, Long50}, {0, Long50}, Charges, Charges);
        // The admission needs the ids returned by saveWard and saveBed, so it comes last. It puts
        // a patient with a long name into the ward that the ward report covers.
        admit(901, Long50, ward, bed, 0, QStringLiteral("Active"), 12345);
    }
};

TEST_F(ClinicWindowFitTest, MastersOpenWithEveryColumnAndControlInView) {
    DialogScript boxes;
    ASSERT_NO_FATAL_FAILURE(longValues());
    Desk desk;
    // Each entry pairs a label with a function that opens the screen and returns its window.
    // Building the list opens nothing; a screen appears only when its function is called. Where a
    // screen has a wider or fuller state, the function brings it into that state before returning,
    // so that state is the one measured.
    const ScreenOpeners screens = {
        {"frmSeries", [] { return Screens::get<frmSeries>(); }},
        {"frmServicesHead", [] { return Screens::get<frmServicesHead>(); }},
        {"frmDoctor", [] { return Screens::get<frmDoctor>(); }},
        {"frmDoctorList", [] { return Screens::get<frmDoctorList>(); }},
        {"frmDoctorList with its import panel",
         [] {
             // The same window as the entry before, this time with the import button clicked
             // before it is handed back.
             auto* w = Screens::get<frmDoctorList>();
             w->findChild<QAbstractButton*>(QStringLiteral("cmdImport"))->click();
             return w;
         }},
        {"frmItems", [] { return Screens::get<frmItems>(); }},
        {"frmItemCompany", [] { return Screens::get<frmItemCompany>(); }},
        {"frmWard", [] { return Screens::get<frmWard>(); }},
        {"frmBed", [] { return Screens::get<frmBed>(); }},
        {"frmTest", [] { return Screens::get<frmTest>(); }},
        {"frmShortCodes", [] { return Screens::get<frmShortCodes>(); }},
        {"frmDoctorRateSetting", [] { return Screens::get<frmDoctorRateSetting>(); }},
        {"frmAdditional with ten fields",
         [] {
             auto* w = Screens::get<frmAdditional>();
             // Combo indexes start at 0, so 10 selects the eleventh entry.
             w->findChild<QComboBox*>(QStringLiteral("cboNoOfFields"))->setCurrentIndex(10);
             return w;
         }},
        {"frmWardReport",
         [] {
             auto* w = Screens::get<frmWardReport>();
             // The report is run before the window is returned, so the fit is judged after the
             // click.
             w->findChild<QAbstractButton*>(QStringLiteral("cmdOK"))->click();
             return w;
         }},
    };
    expectEachFits(desk, screens, true);
}

// Each master's list keeps its given widths, long values loaded and all: a long name is
// cut, not widened for. The ward report's grid keeps their proportions across its width.
TEST_F(ClinicWindowFitTest, MasterListsKeepTheirGivenWidths) {
    DialogScript boxes;
    ASSERT_NO_FATAL_FAILURE(longValues());
    const struct {
        const char* list;
        std::function<QWidget*()> open;
        // Expected widths in column order, one per column, with 0 for a column given no width. For
        // example, frmServicesHead expects 4200 for its second column and 0 for its third.
        std::vector<int> twips;
    } lists[] = {
        {"Lvw1", [] { return Screens::get<frmSeries>(); }, {0, 3000, 2000, 1500}},
        {"Lv1", [] { return Screens::get<frmServicesHead>(); }, {0, 4200, 0, 2000}},
        {"LV1", [] { return Screens::get<frmDoctorList>(); }, {0, 5000, 2500, 2500, 2000, 2500}},
        {"LV1", [] { return Screens::get<frmItems>(); }, {0, 4000, 2000, 1500, 1500, 1500, 1000, 2500}},
        {"Lvw1", [] { return Screens::get<frmTest>(); }, {0, 900, 4300, 1300}},
        {"LV1", [] { return Screens::get<frmDoctorRateSetting>(); }, {1000, 4500, 4500, 2000, 2000, 0}},
        {"Lvw1", [] { return Screens::get<frmShortCodes>(); }, {0, 2000, 4000}},
    };
    for (const auto& l : lists) {
        QWidget* w = l.open();
        // The loop runs the same checks on every window, so a failure message needs the window's
        // name to show which one it came from.
        SCOPED_TRACE(w->objectName().toStdString());
        // The lookup is case-sensitive and limited to this window: "Lv1" and "LV1" are different
        // names, and three of the screens each have their own "LV1".
        auto* list = w->findChild<QTreeWidget*>(QLatin1String(l.list));
        ASSERT_NE(list, nullptr);
        // An empty list would prove nothing about long values, so at least one row must be loaded
        // before the widths are compared.
        ASSERT_GT(list->topLevelItemCount(), 0);
        // Comparing with an empty list, rather than testing a flag, makes a failure print the
        // faults found.
        EXPECT_EQ(givenWidthFaults(list, l.twips), QStringList());
        Screens::close(w);
    }
    auto* report = Screens::get<frmWardReport>();
    report->findChild<QAbstractButton*>(QStringLiteral("cmdOK"))->click();
    auto* grid = report->findChild<EditGrid*>(QStringLiteral("Grid"));
    ASSERT_GT(grid->Rows(), 0);
    // Declared as double so that given[c] / given[0] keeps its fraction; with integers 1500 / 7400
    // would be 0.
    const double given[] = {7400, 1500, 1500, 2000, 2000, 2500};
    // Column 0 is the yardstick, so the loop starts at 1. For column 1 the expected ratio is 1500
    // / 7400, about 0.203, and anything from about 0.183 to 0.223 passes. The tolerance leaves
    // room for rounding to whole pixels.
    for (int c = 1; c < 6; ++c) EXPECT_NEAR(grid->ColWidth(c) / grid->ColWidth(0), given[c] / given[0], 0.02) << c;
    Screens::close(report);
}

} // namespace
