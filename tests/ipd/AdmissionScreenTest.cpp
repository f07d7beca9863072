#include "Books.h"
#include "DialogScript.h"
#include "IpdFixture.h"
#include "ScreenDriver.h"

#include "common/Documents.h"
#include "company/SchemaCatalogue.h"
#include "ipd/AdmissionPrint.h"
#include "ipd/IpdScreens.h"
#include "ipd/frmAdmission.h"
#include "ipd/frmAdmissionList.h"
#include "printing/PdfFiles.h"
#include "printing/Staging.h"
#include "ui/FaceButton.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QProcess>
#include <QTreeWidget>

using namespace vantrel;

namespace {

class AdmissionScreenTest : public IpdFixture {
protected:
    void SetUp() override {
        IpdFixture::SetUp();
        const QString path = home.file(QStringLiteral("Rirurizur12.mdb"));
        createDatabase(path, QStringLiteral("k"), DbKind::Register);
        RegisterDb = Database::open(path, QStringLiteral("k"));
    }
    void TearDown() override {
        Documents::resetForTests();
        IpdFixture::TearDown();
        RegisterDb.close();
        RegisterDb = Database();
    }
    QString boxText(frmAdmission* s, const char* name) { return s->findChild<QLineEdit*>(QLatin1String(name))->text(); }
};

TEST_F(AdmissionScreenTest, KeysAloneAdmitAPatientWithPackageDiscountAndAdvance) {
    auto* s = new frmAdmission;
    ScreenDriver d(s);
    ASSERT_TRUE(d.active());
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtDate")));
    DialogScript dialogs;
    dialogs.answer(QMessageBox::Ok);  // "New Patient Registration Saved "
    dialogs.answer(QMessageBox::No);  // "Do You Want to Print"

    const auto key = [&](Qt::Key k) { d.press(k); };
    const auto typeAndEnter = [&](const QString& text) {
        QTest::keyClicks(QApplication::focusWidget(), text);
        key(Qt::Key_Return);
    };
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("05-06-2025"));
    EXPECT_EQ(boxText(s, "txtDate"), QStringLiteral("05-06-2025"));
    key(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return s->dtpTime->hasFocus(); }))
        << d.focused().toStdString() << " " << boxText(s, "txtDate").toStdString() << " " << dialogs.texts().join(QLatin1Char('|')).toStdString();
    key(Qt::Key_Return);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtPatientRegdNo")));
    EXPECT_EQ(boxText(s, "txtPatientRegdNo"), QStringLiteral("1"));
    key(Qt::Key_Return);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtName")));
    key(Qt::Key_Return);  // an empty name keeps the focus
    EXPECT_EQ(d.focused(), QStringLiteral("txtName"));
    typeAndEnter(QStringLiteral("Asha O'Neil"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return s->cboFatherName->hasFocus(); }));
    typeAndEnter(QStringLiteral("Ram"));
    for (int i = 0; i < 4; ++i) key(Qt::Key_Return);  // mother, address, city, state
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("cboGender")));
    key(Qt::Key_Return);
    typeAndEnter(QStringLiteral("30"));  // age
    key(Qt::Key_Return);                 // mobile
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("cboMaritalStatus")));
    key(Qt::Key_Return);
    key(Qt::Key_Return);  // ref by
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("cboDoctorName")));
    key(Qt::Key_Down);  // from " N.A." to the doctor
    EXPECT_EQ(s->cboDoctorName->currentText(), QStringLiteral("Dr Rao"));
    key(Qt::Key_Return);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtBloodGroup")));
    for (int i = 0; i < 4; ++i) key(Qt::Key_Return);  // blood group, weight, B.P., card
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("cboWardName")));
    key(Qt::Key_Return);
    key(Qt::Key_Return);  // bed B-1
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("cboTreatmentBy")));
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    key(Qt::Key_Return);  // card no.
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("cboPackageName")));
    EXPECT_EQ(boxText(s, "txtAmount"), QString());  // nothing proposed while no package was chosen
    key(Qt::Key_Down);  // Observation, price 0
    key(Qt::Key_Up);    // back to Delivery: its price is proposed
    EXPECT_EQ(boxText(s, "txtAmount"), QStringLiteral("15000"));
    key(Qt::Key_Return);
    key(Qt::Key_Return);  // amount kept
    typeAndEnter(QStringLiteral("10"));
    EXPECT_EQ(boxText(s, "txtDicsountAmt"), QStringLiteral("1500.00"));
    EXPECT_EQ(boxText(s, "txtNetAmt"), QStringLiteral("13500"));
    key(Qt::Key_Return);  // discount amount
    key(Qt::Key_Return);  // net
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtAdvance")));
    typeAndEnter(QStringLiteral("5000"));
    EXPECT_EQ(boxText(s, "txtBalAmt"), QStringLiteral("8500"));
    key(Qt::Key_Return);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtNotes")));

    const QString shot = QStringLiteral("/tmp/ipd_frmAdmission.png");
    s->grab().save(shot);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.shown.size() >= 2; }));
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("New Patient Registration Saved "), QStringLiteral("Do You Want to Print")}));

    Recordset a = db().query(QStringLiteral("SELECT * FROM Account WHERE AccountsGroupID = 56"));
    ASSERT_TRUE(a.next());
    const qint64 accountId = a.integer(QStringLiteral("AccountID"));
    EXPECT_EQ(a.text(QStringLiteral("AccountName")), QStringLiteral("1 - Asha O'Neil"));
    EXPECT_EQ(a.text(QStringLiteral("CSTNo")), QStringLiteral("Ram"));
    EXPECT_EQ(a.text(QStringLiteral("OD1")), QStringLiteral("2025-06-05"));
    EXPECT_EQ(a.integer(QStringLiteral("DoctorID")), doctorId);
    EXPECT_EQ(a.integer(QStringLiteral("PayeeID")), staffId);
    EXPECT_EQ(a.number(QStringLiteral("ON4")), 13500);
    EXPECT_EQ(a.number(QStringLiteral("ON6")), 8500);
    const qint64 voucherId = a.integer(QStringLiteral("ON7"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Ledger WHERE VoucherID = ?"), {voucherId}), 4);
    EXPECT_EQ(number(QStringLiteral("SELECT SUM(Amount1) FROM Ledger WHERE AccountID = ?"), {accountId}), 8500);
    expectBooksBalanced(db());

    // The reset: a new entry with the date kept and the focus in the date box.
    EXPECT_EQ(s->cmdSave->text(), QStringLiteral("&Save"));
    EXPECT_FALSE(s->cmdDelete->isEnabled());
    EXPECT_EQ(boxText(s, "txtName"), QString());
    EXPECT_EQ(boxText(s, "txtDate"), QStringLiteral("05-06-2025"));

    // The slip staged by the save, as a PDF.
    const QString pdf = home.file(QStringLiteral("admission.pdf"));
    exportStagedReport(RegisterDb, admissionSlipFile(), pdf);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("Asha O'Neil"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Net Amount : 13500.00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Balance Amt : 8500.00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("05-Jun-25"))) << text.toStdString();
    QFile::copy(pdf, QStringLiteral("/tmp/ipd_Admission.pdf"));
    s->close();
}

TEST_F(AdmissionScreenTest, DispatcherOpensTheAdmissionOfAVoucherAndDeleteAsksThenEmptiesTheScreen) {
    DialogScript dialogs;
    registerIpdScreens();
    const AdmissionIds ids = saveAdmission(db(), entry(15000, 0), user(), today());
    EXPECT_TRUE(Documents::canOpen(QStringLiteral("Admission")));
    auto* s = new frmAdmission;
    ScreenDriver d(s);
    ASSERT_TRUE(d.active());
    const auto accountId = admissionOfVoucher(db(), ids.voucherId);
    ASSERT_EQ(accountId, ids.accountId);
    s->LoadAdmissionForEdit(*accountId);
    EXPECT_EQ(s->cmdSave->text(), QStringLiteral("&Update"));
    EXPECT_TRUE(s->cmdDelete->isEnabled());
    EXPECT_EQ(boxText(s, "txtName"), QStringLiteral("Asha Devi"));
    EXPECT_EQ(boxText(s, "txtPatientRegdNo"), QStringLiteral("007"));
    EXPECT_EQ(boxText(s, "txtAmount"), QStringLiteral("15000"));  // reopening proposes no price

    EXPECT_EQ(dialogs.texts(), QStringList());
    dialogs.answer(QMessageBox::Yes);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.shown.size() >= 2; }));
    EXPECT_TRUE(dialogs.shown[0].text.startsWith(QStringLiteral("Are you sure to Delete Voucher\r\nPatient Name  = Asha Devi Dated: 05-06-2025")));
    EXPECT_EQ(dialogs.shown[1].text, QStringLiteral("Voucher Delete"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Account WHERE AccountsGroupID = 56")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Ledger")), 0);
    EXPECT_EQ(s->cmdSave->text(), QStringLiteral("&Save"));
    expectBooksBalanced(db());
    s->close();
}

TEST_F(AdmissionScreenTest, RegisterPrintsAndExportsOnlyWithThePrintRight) {
    AdmissionEntry e = entry(15000, 5000);
    saveAdmission(db(), e, user(), today());
    e.regdNoText = QStringLiteral("8");
    e.name = QStringLiteral("Binu");
    e.date = QDate(2025, 6, 7);
    saveAdmission(db(), e, user(), today());
    const QDate from(2025, 6, 1), to(2025, 6, 30);
    const auto rows = admissionRegister(db(), from, to);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].name, QStringLiteral("Binu"));
    EXPECT_EQ(admissionRegister(db(), QDate(2025, 6, 6), to).size(), 1u);

    // The register's layout renders the staged list.
    stagePrintingRows(RegisterDb, admissionRegisterRows(rows, from, to, companyHeader(readCompanyRow(db()))));
    const QString pdf = home.file(QStringLiteral("register.pdf"));
    exportStagedReport(RegisterDb, admissionRegisterFile(), pdf);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("RESERVATION LIST FROM 01-06-2025 To 30-06-2025"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Binu"))) << text.toStdString();
    RegisterDb.exec(QStringLiteral("DELETE FROM Printing"));

    // A role whose admission rights deny printing gets neither the print nor the export.
    Session.LoginUserPosition = QStringLiteral("Clerk");
    db().exec(QStringLiteral("INSERT INTO UserProfile (PositionID, Position1, Entry, ADD1, Modify1, Delete1, View1, Print1)"
                             " VALUES (2, 'Clerk', 'Customer', 'Y', 'Y', 'Y', 'Y', 'N')"));
    auto* list = new frmAdmissionList;
    ScreenDriver d(list);
    ASSERT_TRUE(d.active());
    list->dtpFromDate->setDate(from);
    list->dtpToDate->setDate(to);
    list->LoadList();
    EXPECT_EQ(list->lvList->topLevelItemCount(), 2);
    DialogScript dialogs;
    list->cmdPrint->click();
    list->cmdSendtoExcel->click();
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("You are not authorised for this action"),
                                            QStringLiteral("You are not authorised for this action")}));
    EXPECT_EQ(RegisterDb.scalar(QStringLiteral("SELECT COUNT(*) FROM Printing")).toLongLong(), 0);
    list->close();
    expectBooksBalanced(db());
}

} // namespace
