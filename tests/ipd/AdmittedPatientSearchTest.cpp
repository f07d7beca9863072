// The patient search of the treatment and discharge screens: the active admitted patients by the
// four prefix boxes, and a pick that hands back the patient's account name.
#include "IpdFixture.h"
#include "DialogScript.h"
#include "ScreenDriver.h"

#include "common/SharedRoutines.h"
#include "ipd/AdmittedPatientSearch.h"

#include <QSignalSpy>
#include <QTreeWidget>

using namespace vantrel;

namespace {

class AdmittedPatientSearchTest : public IpdFixture {
protected:
    void SetUp() override {
        IpdFixture::SetUp();
        patient(901, "Ravi", 12, "B-1", "98160 00001", "Active");
        patient(902, "Rama", 13, "B-2", "98160 00002", "Active");
        patient(903, "Raj", 14, {}, "98160 00003", "Active");     // no bed
        patient(904, "Rahul", 15, "B-3", {}, "Active");           // no mobile
        patient(905, "Radha", 16, "B-4", "98160 00005", "Close");  // discharged
        patient(906, "anil", 7, "B-5", "98160 00006", "Active");
    }
    void patient(qint64 id, const char* name, int regdNo, const QVariant& bed, const QVariant& mobile, const char* status) {
        db().exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, AccountsGroupID, PrintName, RegdNo, CSTNo, BedName, mobile,"
                                 " Status) VALUES (?, ?, 56, ?, ?, 'Father', ?, ?, ?)"),
                  {id, QStringLiteral("%1 - %2").arg(regdNo).arg(QLatin1String(name)), QLatin1String(name), regdNo, bed, mobile,
                   QLatin1String(status)});
    }
    static QList<qint64> keys(const std::vector<PatientHit>& hits) {
        QList<qint64> out;
        for (const PatientHit& h : hits) out << h.key;
        return out;
    }
};

TEST_F(AdmittedPatientSearchTest, ListsActivePatientsWithBedAndMobileByTheFourBoxes) {
    struct Case {
        QStringList typed;
        QList<qint64> listed;
    };
    const Case cases[] = {
        {{}, {906, 902, 901}},  // by name, without regard to case
        {{"ra"}, {902, 901}},
        {{"RA", "12"}, {901}},
        {{"", "", "b-2"}, {902}},
        {{"", "", "", "98160 00006"}, {906}},
        {{"Raj"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.join(QLatin1Char('|')).toStdString());
        EXPECT_EQ(keys(findPatients(db(), activeAdmittedPatients(), c.typed)), c.listed);
    }
}

TEST_F(AdmittedPatientSearchTest, TypingListsWithTheFirstRowChosenAndEnterPicksTheAccountName) {
    QWidget host;
    host.resize(900, 600);
    auto* panel = new AdmittedPatientSearch(&host, QStringLiteral("SEARCH PATIENT NAME"));
    QSignalSpy picked(panel, &AdmittedPatientSearch::picked);
    ScreenDriver s(&host);
    ASSERT_TRUE(s.active());
    EXPECT_FALSE(panel->isVisible());
    panel->open();
    ASSERT_TRUE(s.waitForFocus(QStringLiteral("txtSearch")));
    EXPECT_EQ(panel->list()->topLevelItemCount(), 0);  // nothing listed before the first change
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ra"));
    ASSERT_EQ(panel->list()->topLevelItemCount(), 2);
    const QTreeWidgetItem* first = panel->list()->topLevelItem(0);
    EXPECT_EQ(panel->list()->currentItem(), first);
    EXPECT_EQ((QStringList{first->text(1), first->text(2), first->text(3), first->text(5), first->text(6)}),
              (QStringList{"Rama", "13", "Father", "B-2", "98160 00002"}));
    // Enter walks the four boxes round; Down goes to the list.
    for (const char* next : {"txtSearch1", "txtSearch2", "txtSearch3", "txtSearch"}) {
        s.press(Qt::Key_Return);
        EXPECT_TRUE(s.waitForFocus(QLatin1String(next)));
    }
    s.press(Qt::Key_Down);
    ASSERT_TRUE(s.waitForFocus(QStringLiteral("LvSearch")));
    s.press(Qt::Key_Return);
    ASSERT_EQ(picked.size(), 1);
    EXPECT_EQ(picked.at(0).at(0).toString(), QStringLiteral("13 - Rama"));
    EXPECT_EQ(picked.at(0).at(1).toLongLong(), count(QStringLiteral("SELECT AccountID FROM Account WHERE AccountName = '13 - Rama'")));
    EXPECT_FALSE(panel->isVisible());

    // A patient whose account went meanwhile is no pick: the panel stays open.
    panel->open();
    db().exec(QStringLiteral("DELETE FROM Account WHERE AccountID = 902"));
    ASSERT_TRUE(s.focus(QStringLiteral("LvSearch")));
    s.press(Qt::Key_Return);
    EXPECT_EQ(picked.size(), 1);
    EXPECT_TRUE(panel->isVisible());

    // A pick that cannot read the account: the error text in a plain box without an icon, under the
    // program's title; the panel stays open.
    panel->list()->setCurrentItem(panel->list()->topLevelItem(1));
    db().exec(QStringLiteral("ALTER TABLE Account RENAME TO AccountKept"));
    DialogScript dialogs;
    ASSERT_TRUE(s.focus(QStringLiteral("LvSearch")));
    s.press(Qt::Key_Return);
    db().exec(QStringLiteral("ALTER TABLE AccountKept RENAME TO Account"));
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].text.startsWith(QStringLiteral("Error "))) << dialogs.shown[0].text.toStdString();
    EXPECT_EQ(dialogs.shown[0].icon, QMessageBox::NoIcon);
    EXPECT_EQ(dialogs.shown[0].title, applicationTitle());
    EXPECT_EQ(picked.size(), 1);
    EXPECT_TRUE(panel->isVisible());
}

} // namespace
