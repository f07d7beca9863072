#include "OpdBillFixture.h"

#include "Books.h"
#include "DialogScript.h"
#include "ScreenDriver.h"

#include "clinic/PatientSearch.h"
#include "opd/OpdVisit.h"
#include "opd/frmOPDBilling.h"
#include "ui/FaceButton.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

using namespace vantrel;

namespace {

class OpdBillScreenTest : public OpdBillFixture {
protected:
    void SetUp() override {
        OpdBillFixture::SetUp();
        Session.LoginUserName = QStringLiteral("admin");
        Session.LoginUserID = QStringLiteral("1");
    }
    static QString textOf(QWidget* w, const char* name) {
        if (auto* l = w->findChild<QLabel*>(QLatin1String(name))) return l->text();
        if (auto* e = w->findChild<QLineEdit*>(QLatin1String(name))) return e->text();
        return {};
    }
};

TEST_F(OpdBillScreenTest, KeysAloneMakeASavedBill) {
    DialogScript dialogs;
    dialogs.answer(QMessageBox::Ok);  // "OPD Billing Entry Saved"
    dialogs.answer(QMessageBox::No);  // "Do You Want to Print"
    frmOPDBilling w;
    ScreenDriver s(&w);
    ASSERT_TRUE(s.active());
    auto enter = [&](const char* next) {
        s.press(Qt::Key_Return);
        return s.waitForFocus(QLatin1String(next));
    };
    ASSERT_TRUE(s.focus(QStringLiteral("txtDate")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("01-06-2025"));
    ASSERT_TRUE(enter("cboSeriesName"));
    ASSERT_TRUE(enter("txtBillNo"));
    EXPECT_EQ(textOf(&w, "txtBillNo"), QStringLiteral("1"));
    ASSERT_TRUE(enter("txtPatientID"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("P-9"));
    ASSERT_TRUE(enter("txtStudent1"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Ravi Kumar"));
    ASSERT_TRUE(enter("txtStudent2"));
    ASSERT_TRUE(enter("txtStudent3"));
    ASSERT_TRUE(enter("txtAge"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("41"));
    ASSERT_TRUE(enter("cboGender"));
    ASSERT_TRUE(enter("txtBloodGroup"));
    ASSERT_TRUE(enter("cboDoctorName"));
    ASSERT_TRUE(enter("cboAccountName"));
    ASSERT_TRUE(s.waitForFocus(QStringLiteral("cboAccountName")));
    s.press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.findChild<QComboBox*>(QStringLiteral("cboItemName"))->hasFocus(); }));
    // First line: two consultations at the head's price, 10 % off.
    ASSERT_TRUE(enter("txtDescriptions"));
    EXPECT_EQ(textOf(&w, "txtPrice"), QStringLiteral("500"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("checkup"));
    ASSERT_TRUE(enter("txtQty"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2"));
    ASSERT_TRUE(enter("txtPrice"));
    ASSERT_TRUE(enter("txtBasicAmount"));
    EXPECT_EQ(textOf(&w, "txtBasicAmount"), QStringLiteral("1000.00"));
    ASSERT_TRUE(enter("txtDiscountRate"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("10"));
    ASSERT_TRUE(enter("txtDiscountAmt"));
    EXPECT_EQ(textOf(&w, "txtDiscountAmt"), QStringLiteral("100.00"));
    ASSERT_TRUE(enter("txtSubTotal"));
    // The net typed over: the discount follows it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("850"));
    s.press(Qt::Key_Return);
    auto* Lv1 = w.findChild<QTreeWidget*>(QStringLiteral("Lv1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Lv1->topLevelItemCount() == 1; }));
    EXPECT_EQ(Lv1->topLevelItem(0)->text(7), QStringLiteral("150"));
    EXPECT_EQ(Lv1->topLevelItem(0)->text(8), QStringLiteral("850.00"));
    // An other charge: Tab from the line editor is not needed, the charge box takes the focus by click.
    ASSERT_TRUE(s.focus(QStringLiteral("cboBillSundryName")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Service Charge"));
    ASSERT_TRUE(enter("txtAmount"));
    EXPECT_EQ(textOf(&w, "txtBillSundryType"), QStringLiteral("+"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("100"));
    s.press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return textOf(&w, "lblBillAmt") == QStringLiteral("950.00"); }));
    EXPECT_EQ(textOf(&w, "lblTotalAmount"), QStringLiteral("850.00"));
    EXPECT_EQ(textOf(&w, "lblCharges"), QStringLiteral("100.00"));
    const QString shot = QDir::temp().filePath(QStringLiteral("frmOPDBilling.png"));
    w.grab().save(shot);

    s.press(Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return count(QStringLiteral("SELECT COUNT(*) FROM Voucher")) == 1; }));
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("OPD Billing Entry Saved"), QStringLiteral("Do You Want to Print")}));
    EXPECT_EQ(ledger(1), QStringLiteral("1 D 950 950 Ravi Kumar [Vch : 1]; 3 C 850 -850 Cash [Vch : 1]; 990 C 100 -100 Cash [Vch : 1]"));
    EXPECT_EQ(text(QStringLiteral("SELECT OT1 || '|' || PatientName || '|' || Age || '|' || PurchaseBillNo FROM Voucher")),
              QStringLiteral("P-9|Ravi Kumar|41|1"));
    EXPECT_EQ(Lv1->topLevelItemCount(), 0);
    expectBooksBalanced(db());

    // Reopened through its number, saved unchanged: the same rows again.
    const QString before = rows(QStringLiteral("Ledger"), 1) + rows(QStringLiteral("Inventory"), 1);
    w.LoadOpdBillForEdit(1);
    EXPECT_EQ(textOf(&w, "lblBillAmt"), QStringLiteral("950.00"));
    dialogs.answer(QMessageBox::Ok);
    dialogs.answer(QMessageBox::No);
    s.press(Qt::Key_U, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return count(QStringLiteral("SELECT COUNT(*) FROM TimeLine WHERE ActionTaken = 'Modify'")) == 1; }));
    EXPECT_EQ(rows(QStringLiteral("Ledger"), 1) + rows(QStringLiteral("Inventory"), 1), before);
    expectBooksBalanced(db());
}

TEST_F(OpdBillScreenTest, F2SearchTakesAVisitAndFillsTheHeaderFromThePatientsNewestDocument) {
    // Asha's first visit with Dr. Rao, her second with Dr. Sen; Ravi's visit; a bill never lists.
    OpdVisit v;
    v.date = QDate(2025, 6, 1);
    v.seriesName = QStringLiteral("General");
    v.doctorName = QStringLiteral("Dr. Rao");
    v.paymentMode = QStringLiteral("Cash");
    v.patientName = QStringLiteral("Asha");
    v.fatherName = QStringLiteral("Ram");
    v.address = QStringLiteral("MG Road");
    v.age = QStringLiteral("34");
    v.gender = QStringLiteral("Female");
    v.fee = QStringLiteral("100");
    v.takeNumbers = v.takePatientId = true;
    const SavedVisit first = saveOpdVisit(db(), v, user());
    v.date = QDate(2025, 6, 2);
    v.takePatientId = false;
    v.patientId = first.patientId;
    v.patientId1 = first.patientId1;
    v.doctorName = QStringLiteral("Dr. Sen");
    v.age = QStringLiteral("35");
    saveOpdVisit(db(), v, user());
    v.patientId = 0;
    v.takePatientId = true;
    v.patientName = QStringLiteral("Ravi");
    saveOpdVisit(db(), v, user());
    saveOpdBill(db(), bill(), user(), QString());

    DialogScript dialogs;
    frmOPDBilling w;
    ScreenDriver s(&w);
    ASSERT_TRUE(s.active());
    auto* panel = w.findChild<PatientSearchPanel*>(QStringLiteral("fraSearch"));
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->isVisible());
    ASSERT_TRUE(s.focus(QStringLiteral("txtPatientID")));
    s.press(Qt::Key_F2);
    ASSERT_TRUE(s.waitForFocus(QStringLiteral("txtSearch(0)")));
    EXPECT_TRUE(panel->isVisible());
    s.press(Qt::Key_Return);
    ASSERT_TRUE(s.waitForFocus(QStringLiteral("txtSearch(1)")));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("as"));
    ASSERT_EQ(panel->list()->topLevelItemCount(), 2);  // one row per visit
    EXPECT_EQ(panel->list()->topLevelItem(0)->text(1), QStringLiteral("01-06-2025"));
    EXPECT_EQ(panel->list()->topLevelItem(0)->text(7), QStringLiteral("Dr. Rao"));
    const QString shot = QDir::temp().filePath(QStringLiteral("frmOPDBilling_search.png"));
    w.grab().save(shot);
    s.press(Qt::Key_Down);
    ASSERT_TRUE(s.waitForFocus(QStringLiteral("LvSearch")));
    s.press(Qt::Key_Return);  // the older visit
    ASSERT_TRUE(s.waitForFocus(QStringLiteral("cboItemName")));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(textOf(&w, "txtPatientID"), first.patientId1);
    EXPECT_EQ(textOf(&w, "txtStudent1"), QStringLiteral("Asha"));
    EXPECT_EQ(textOf(&w, "txtStudent2"), QStringLiteral("Ram"));
    EXPECT_EQ(textOf(&w, "txtStudent3"), QStringLiteral("MG Road"));
    EXPECT_EQ(textOf(&w, "txtAge"), QStringLiteral("35"));  // from the newer visit, its doctor too
    EXPECT_EQ(w.findChild<QComboBox*>(QStringLiteral("cboDoctorName"))->currentText(), QStringLiteral("Dr. Sen"));
    EXPECT_EQ(w.findChild<QComboBox*>(QStringLiteral("cboGender"))->currentText(), QStringLiteral("Female"));

    // Escape hides a shown panel without asking to close; the picture button toggles it.
    ASSERT_TRUE(s.focus(QStringLiteral("txtPatientID")));
    s.press(Qt::Key_F2);
    ASSERT_TRUE(s.waitForFocus(QStringLiteral("txtSearch(0)")));
    EXPECT_EQ(panel->box(1)->text(), QStringLiteral("as"));
    EXPECT_EQ(panel->list()->topLevelItemCount(), 2);
    s.press(Qt::Key_Escape);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_TRUE(w.isVisible());
    auto* picture = w.findChild<FaceButton*>(QStringLiteral("cmdEdit(2)"));
    QTest::mouseClick(picture, Qt::LeftButton);
    EXPECT_TRUE(panel->isVisible());
    QTest::mouseClick(picture, Qt::LeftButton);
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(OpdBillScreenTest, ChargeWithoutAmountOrSundryIsNotAdded) {
    DialogScript dialogs;
    frmOPDBilling w;
    ScreenDriver s(&w);
    ASSERT_TRUE(s.active());
    ASSERT_TRUE(s.focus(QStringLiteral("txtAmount")));
    s.press(Qt::Key_Return);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Select BillSundry"));
    ASSERT_TRUE(s.focus(QStringLiteral("cboBillSundryName")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Rebate"));
    s.press(Qt::Key_Return);
    ASSERT_TRUE(s.waitForFocus(QStringLiteral("txtAmount")));
    s.press(Qt::Key_Return);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Enter Amount"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("-5"));
    s.press(Qt::Key_Return);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Enter Valid Amount in charge 1"));
    EXPECT_EQ(w.findChild<QTreeWidget*>(QStringLiteral("Lv2"))->topLevelItemCount(), 0);
    // Saving with no line refuses before anything else.
    s.press(Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("No Item to Save"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 0);
}

} // namespace
