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

#include <QAbstractButton>
#include <QComboBox>
#include <QTreeWidget>

using namespace vantrel;

namespace {

const QString Long50 = QStringLiteral("Shri Guru Nanak Dev Charitable Multispeciality Hos");  // 50 characters
const QString Charges = QStringLiteral("123456789012.50");

class ClinicWindowFitTest : public ClinicFixture {};

TEST_F(ClinicWindowFitTest, MastersOpenWithEveryColumnAndControlInView) {
    ASSERT_EQ(Long50.size(), 50);
    DialogScript boxes;
    const QString income = QStringLiteral("OPD Income from Consultations and Procedures Dept");
    incomeAccount(income);
    saveSeries(db(), 0, SeriesEntry{Long50, income, Charges, true, true});
    saveServiceHead(db(), 0, Long50, income, Charges);
    DoctorEntry doctor;
    doctor.name = Long50;
    doctor.degree = QStringLiteral("MBBS, MD (General Medicine)");
    doctor.city = QStringLiteral("Sri Ganganagar");
    doctor.contactNo = QStringLiteral("+91 98290 12345");
    doctor.email = QStringLiteral("doctor.in.charge@multispeciality-hospital.example");
    saveDoctor(db(), 0, doctor);
    saveItemCompany(db(), 0, Long50);
    MedicineEntry m;
    m.name = Long50;
    m.saltName = QStringLiteral("Paracetamol 500 mg");
    m.medicineType = QStringLiteral("Injection");
    m.companyName = Long50;
    m.morning = m.evening = QStringLiteral("1");
    m.days = QStringLiteral("10");
    m.remarks = QStringLiteral("After food with warm water");
    saveMedicine(db(), 0, m);
    saveTest(db(), 0, QStringLiteral("Test") + Long50.mid(4), QStringLiteral("12"), Charges);
    saveShortCode(db(), 0, QStringLiteral("FEV"), QStringLiteral("Fever with chills since three days, no cough"));
    const qint64 ward = saveWard(db(), 0, Long50);
    const qint64 bed = saveBed(db(), 0, QStringLiteral("Bed No. 12 (Window side)"));
    saveDoctorRate(db(), 0, Long50, Long50, Charges, Charges);
    admit(901, Long50, ward, bed, 0, QStringLiteral("Active"), 12345);

    Desk desk;
    const ScreenOpeners screens = {
        {"frmSeries", [] { return Screens::get<frmSeries>(); }},
        {"frmServicesHead", [] { return Screens::get<frmServicesHead>(); }},
        {"frmDoctor", [] { return Screens::get<frmDoctor>(); }},
        {"frmDoctorList", [] { return Screens::get<frmDoctorList>(); }},
        {"frmDoctorList with its import panel",
         [] {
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
             w->findChild<QComboBox*>(QStringLiteral("cboNoOfFields"))->setCurrentIndex(10);
             return w;
         }},
        {"frmWardReport",
         [] {
             auto* w = Screens::get<frmWardReport>();
             w->findChild<QAbstractButton*>(QStringLiteral("cmdOK"))->click();
             return w;
         }},
    };
    expectEachFits(desk, screens, true);
}

} // namespace
