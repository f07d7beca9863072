// Clinic masters inside the main window, on the real platform, as the menus open them: the doctor
// rate screen opens with its series list dropped and takes its picks by keys; the doctor list, back
// in front after the doctor master closes, shows the doctor just saved there.
#include "MainWindowFixture.h"

#include "clinic/frmDoctor.h"
#include "clinic/frmDoctorList.h"
#include "clinic/frmDoctorRateSetting.h"

#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTreeWidget>

using namespace vantrel;

namespace keyed_clinic_masters {

class KeyedClinicMastersTest : public MainWindowFixture {
protected:
    bool inFront(QWidget* screen) const {
        return QTest::qWaitFor([&] { return main->mdiArea()->activeSubWindow() && main->mdiArea()->activeSubWindow()->widget() == screen; });
    }
};

TEST_F(KeyedClinicMastersTest, RateSettingAndDoctorListAsChildWindows) {
    ASSERT_REAL_PLATFORM();
    RealWindow win(main);
    ASSERT_TRUE(win.active());

    // Utilities, "Doctor Wise OPD Rate Setting": the series list takes the focus dropped; typed
    // letters pick, Enter takes the pick and drops the doctor list.
    main->runEntry(QStringLiteral("mnuDoctorRateSetting"));
    QPointer<QWidget> rates = Screens::find<frmDoctorRateSetting>();
    ASSERT_TRUE(rates);
    ASSERT_TRUE(inFront(rates));
    EXPECT_TRUE(waitForFocusIn(rates, QStringLiteral("cboSaleTypeName")));
    EXPECT_TRUE(listStaysOpen(child<QComboBox>(rates, "cboSaleTypeName")));
    EXPECT_EQ(walkKeys(win, rates, {{"spe", Qt::Key_Return, Qt::NoModifier, "cboAccountName"}}), QStringList());
    EXPECT_EQ(child<QComboBox>(rates, "cboSaleTypeName")->currentText(), QStringLiteral("Special"));
    EXPECT_TRUE(listStaysOpen(child<QComboBox>(rates, "cboAccountName")));
    EXPECT_EQ(walkKeys(win, rates, {{"dr. s", Qt::Key_Return, Qt::NoModifier, "txtCost"}}), QStringList());
    EXPECT_EQ(child<QComboBox>(rates, "cboAccountName")->currentText(), QStringLiteral("Dr. Sen"));
    win.key(Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return rates.isNull(); }));

    // Masters, "Doctor" (Ctrl+D): the list; New opens the doctor master in front of it.
    win.key(Qt::Key_D, Qt::ControlModifier);
    QPointer<QWidget> list = Screens::find<frmDoctorList>();
    ASSERT_TRUE(list);
    ASSERT_TRUE(inFront(list));
    auto* lv1 = child<QTreeWidget>(list, "LV1");
    EXPECT_EQ(lv1->topLevelItemCount(), 2);
    child<QAbstractButton>(list, "cmdNew")->click();
    QPointer<QWidget> doctor = Screens::find<frmDoctor>();
    ASSERT_TRUE(doctor);
    ASSERT_TRUE(inFront(doctor));
    ASSERT_TRUE(waitForFocusIn(doctor, QStringLiteral("txtDoctorName")));
    win.type(QStringLiteral("Dr. Anand"));
    win.key(Qt::Key_Return);
    ASSERT_TRUE(waitForFocusIn(doctor, QStringLiteral("txtDegree")));
    child<QWidget>(doctor, "cmdSave")->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitForFocusIn(doctor, QStringLiteral("cmdSave")));
    dialogs.shown.clear();
    win.key(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.texts().contains(QStringLiteral("Doctor has been Added")); }));
    // Escape closes the doctor master; the list comes to the front and reads the doctors again.
    win.key(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return doctor.isNull(); }));
    ASSERT_TRUE(inFront(list));
    QStringList names;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        names.clear();
        for (int i = 0; i < lv1->topLevelItemCount(); ++i) names << lv1->topLevelItem(i)->text(1);
        return names.size() == 3;
    }));
    EXPECT_EQ(names, (QStringList{QStringLiteral("Dr. Anand"), QStringLiteral("Dr. Rao"), QStringLiteral("Dr. Sen")}));
}

} // namespace keyed_clinic_masters
