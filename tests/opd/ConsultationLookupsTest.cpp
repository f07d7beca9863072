// The consultation screen's look-ups: the patient search panel's boxes as search patterns over the
// registered patients, and the service box's hidden service number and a line taken back by its head's id.
#include "CharacterLimit.h"
#include "ConsultationScreensFixture.h"
#include "DialogScript.h"
#include "ScreenDriver.h"
#include "ServiceCharge.h"

#include "clinic/PatientSearch.h"
#include "opd/ConsultationPanels.h"
#include "opd/ConsultationVisits.h"
#include "opd/frmPatientEntry.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>

using namespace vantrel;

namespace consultation_lookups_test {

class ConsultationLookupsTest : public ConsultationScreensFixture {
};

TEST_F(ConsultationLookupsTest, PatientSearchBoxesArePatternsAndAPatientWithoutAValueIsNeverListed) {
    db().exec(QStringLiteral("INSERT INTO Patient (PatientID, PatientID1, PatientName, FName, Address, City, Mobile, Age) VALUES"
                             " (1, 'P-1', 'Bina Rao', 'Kiran', 'Camp', 'Pune', '9822', '40'),"
                             " (2, 'P-2', 'Bhola Nath', NULL, NULL, 'Nasik', '9900', '61'),"
                             " (3, 'P-3', 'Shriram', '', NULL, 'Pune', '', '12'),"
                             " (4, 'P-4', 'Arun', 'Dev', NULL, 'Pune', NULL, '30'),"
                             " (5, 'P-5', 'Bali', 'Om', NULL, NULL, '9811', '50')"));
    struct Case {
        QStringList typed;  // Name, Gurdain Name, City, OPD No., Mobile
        const char* listed;
    };
    const Case cases[] = {
        {{}, "P-1 P-3"},                      // every box empty: only patients with all four values
        {{"b"}, "P-1"},                       // Bhola has no guardian's name
        {{"*ram"}, "P-3"},                    // "*" stands for any run of characters
        {{"?ina"}, "P-1"},                    // "?" for one character
        {{"", "", "pu"}, "P-1 P-3"},
        {{"", "", "", "", "98"}, "P-1"},
        {{"", "", "", "zz"}, "P-1 P-3"},      // the "OPD No." box narrows nothing
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed.join(QLatin1Char('|')).toStdString());
        QStringList ids;
        for (const PatientHit& h : findPatients(db(), registeredPatientsForConsultation(), k.typed)) ids << h.cells.value(0);
        EXPECT_EQ(ids.join(QLatin1Char(' ')), QLatin1String(k.listed));
    }
}

TEST_F(ConsultationLookupsTest, ServiceBoxKeepsTheServiceFoundAndALineTakenBackIsItsOwnHead) {
    DialogScript dialogs;
    auto* w = Screens::get<frmPatientEntry>();
    ScreenDriver d(w);
    ASSERT_TRUE(d.active());
    w->cmdMain_Click(2);
    auto* panel = w->findChild<ChargesPanel*>();
    ASSERT_NE(panel, nullptr);
    auto* services = panel->cboServiceName;
    auto* serviceId = w->findChild<QLineEdit*>(QStringLiteral("txtServiceID"));
    ASSERT_NE(serviceId, nullptr);
    EXPECT_TRUE(serviceId->isHidden());
    const qint64 dressing = findServiceHead(db(), QStringLiteral("Dressing"))->id;
    const qint64 blood = findServiceHead(db(), QStringLiteral("Blood Test"))->id;

    auto charge = [&](const char* service) { chargeService(d, services, service); };
    charge("Blood Test");
    EXPECT_EQ(serviceId->text(), QString::number(blood));
    charge("Dressing");
    EXPECT_EQ(serviceId->text(), QString::number(dressing));
    QTreeWidget* lines = panel->LvTransaction;
    ASSERT_EQ(lines->topLevelItemCount(), 2);
    EXPECT_EQ(lines->topLevelItem(0)->text(0), QString::number(blood));
    EXPECT_EQ(lines->topLevelItem(1)->text(0), QString::number(dressing));

    // The master renames the dressing and the list is filled again: its line still comes back as its
    // own head, under its name now, and goes in again by its id.
    saveServiceHead(db(), HeldRow::asItStands(dressing), QStringLiteral("Wound Dressing"), RowPick{0, QStringLiteral("Consultation Income")}, QStringLiteral("30"));
    panel->LoadAllService();
    lines->setCurrentItem(lines->topLevelItem(1));
    emit lines->itemDoubleClicked(lines->topLevelItem(1), 1);
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.lastText().toStdString();
    ASSERT_EQ(lines->topLevelItemCount(), 1);
    EXPECT_EQ(services->currentText(), QStringLiteral("Wound Dressing"));
    ASSERT_TRUE(d.focus(QStringLiteral("txtAmount")));
    d.press(Qt::Key_Return);
    ASSERT_EQ(lines->topLevelItemCount(), 2);
    EXPECT_EQ(lines->topLevelItem(1)->text(0), QString::number(dressing));
    // A line still listed comes back into the boxes and leaves the list.
    lines->setCurrentItem(lines->topLevelItem(0));
    emit lines->itemDoubleClicked(lines->topLevelItem(0), 1);
    EXPECT_EQ(services->currentText(), QStringLiteral("Blood Test"));
    EXPECT_EQ(panel->txtAmount->text(), QStringLiteral("50"));
    EXPECT_EQ(lines->topLevelItemCount(), 1);
}

// The visit's detail boxes count the characters the desk sees.
TEST_F(ConsultationLookupsTest, DetailBoxesCountTheCharactersSeen) {
    auto* w = Screens::get<frmPatientEntry>();
    expectCharacterLimit(w->findChild<QLineEdit*>(QStringLiteral("txtPatientDetails(4)")), 50);
}

} // namespace consultation_lookups_test
