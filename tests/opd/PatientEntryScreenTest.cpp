// The consultation screen driven by keys from a pending visit to a saved consultation, reopened and
// deleted; and its receipt rendered to PDF.
#include "ConsultationFixture.h"
#include "DialogScript.h"
#include "ScreenDriver.h"

#include "common/Documents.h"
#include "common/Globals.h"
#include "opd/ConsultationPrint.h"
#include "opd/ConsultationRegister.h"
#include "opd/ConsultationScreens.h"
#include "opd/frmPatientEntry.h"
#include "printing/PdfFiles.h"
#include "printing/Staging.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace vantrel;

namespace {

QString pdfText(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class PatientEntryScreenTest : public ConsultationFixture {
protected:
    void SetUp() override {
        ConsultationFixture::SetUp();
        createDatabase(home.file(QStringLiteral("Rirurizur12.mdb")), commonDbPassword(), DbKind::Register);
        RegisterDb = Database::open(home.file(QStringLiteral("Rirurizur12.mdb")), commonDbPassword());
        db().exec(QStringLiteral("DELETE FROM Company"));
        db().exec(QStringLiteral("INSERT INTO Company (CompanyName, address, city) VALUES ('Sunrise Clinic', 'MG Road', 'Pune')"));
        Documents::resetForTests();
        registerConsultationScreens();
    }
    void TearDown() override {
        Documents::resetForTests();
        Screens::resetForTests();
        RegisterDb.close();
        ConsultationFixture::TearDown();
    }
    QString boxText(QWidget* w, const QString& name) {
        auto* e = w->findChild<QLineEdit*>(name);
        return e ? e->text() : QStringLiteral("<no %1>").arg(name);
    }
};

TEST_F(PatientEntryScreenTest, KeysFromPendingVisitToSavedThenReopenAndDelete) {
    const qint64 v = visit(QStringLiteral("Asha Verma"), 7, QStringLiteral("P-7"));
    DialogScript dialogs;
    dialogs.answer(QMessageBox::Ok);   // "Patient Entry Saved"
    dialogs.answer(QMessageBox::No);   // "Do you want to Print"
    auto* w = Screens::get<frmPatientEntry>();
    ScreenDriver d(w);
    ASSERT_TRUE(d.active());
    auto* visits = w->findChild<QComboBox*>(QStringLiteral("cboOPDNoDetail"));
    ASSERT_EQ(visits->count(), 2);
    EXPECT_EQ(visits->itemText(1), QStringLiteral("7 ( Vch No 7 Dt : 05-06) Asha Verma"));

    ASSERT_TRUE(d.focus(QStringLiteral("cboOPDNoDetail")));
    d.press(Qt::Key_Down);
    d.press(Qt::Key_Return);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtPatientID1")));
    EXPECT_EQ(boxText(w, QStringLiteral("txtPatientDetails(2)")), QStringLiteral("Asha Verma"));
    EXPECT_EQ(boxText(w, QStringLiteral("txtPatientDetails(12)")), QStringLiteral("120/80"));
    d.press(Qt::Key_Return);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtComplaints(0)")));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Fever since two days"));

    // A prescription line: the medicine's defaults, Enter through the doses to the remarks.
    ASSERT_TRUE(d.type(QStringLiteral("cboItemName"), QStringLiteral("Paracetamol 500")));
    d.press(Qt::Key_Return);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtMorning")));
    EXPECT_EQ(boxText(w, QStringLiteral("txtDuration")), QStringLiteral("5"));
    for (int i = 0; i < 6; ++i) d.press(Qt::Key_Return);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtMedicineRemarks")));
    EXPECT_EQ(boxText(w, QStringLiteral("txtTotal")), QStringLiteral("10"));
    d.press(Qt::Key_Return);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("cboItemName")));
    ASSERT_EQ(w->findChild<QTreeWidget*>(QStringLiteral("LV1"))->topLevelItemCount(), 1);

    // A service at its price, a 10 % discount, cash with change.
    ASSERT_TRUE(d.type(QStringLiteral("cboServiceName"), QStringLiteral("Cons")));
    d.press(Qt::Key_Return);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtAmount")));
    EXPECT_EQ(boxText(w, QStringLiteral("txtAmount")), QStringLiteral("100"));
    d.press(Qt::Key_Return);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("cboServiceName")));
    ASSERT_TRUE(d.type(QStringLiteral("txtDiscountPercentage"), QStringLiteral("10")));
    EXPECT_EQ(boxText(w, QStringLiteral("txtTotalAmount")), QStringLiteral("90.00"));
    d.press(Qt::Key_Return);
    d.press(Qt::Key_Return);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("cmdPaymentOptions")));
    d.press(Qt::Key_Return);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtCashAmt")));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("100"));
    EXPECT_EQ(boxText(w, QStringLiteral("txtBalanceAmt")), QStringLiteral("-10.00"));

    QTemporaryDir shots;
    const QString shot = qEnvironmentVariableIsSet("CONSULT_SHOT") ? qEnvironmentVariable("CONSULT_SHOT")
                                                                   : shots.filePath(QStringLiteral("filled.png"));
    EXPECT_TRUE(w->grab().save(shot));

    d.press(Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.texts().contains(QStringLiteral("Patient Entry Saved")); }));
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Do you want to Print"));
    const qint64 id = count(QStringLiteral("SELECT VoucherID FROM Voucher WHERE TransactionType = 'Patient Entry'"));
    ASSERT_GT(id, 0);
    EXPECT_EQ(stockOf(v), id);
    EXPECT_EQ(visits->count(), 1);  // the visit taken drops out of the list
    EXPECT_EQ(text(QStringLiteral("SELECT OM1 FROM Voucher WHERE VoucherID = ?"), {id}), QStringLiteral("Fever since two days"));
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT SUM(Amount1) FROM Ledger WHERE VoucherID = ? AND AccountID = 1"), {id}), 90);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT SUM(Amount1) FROM Ledger WHERE VoucherID = ? AND AccountID = 42"), {id}), 10);
    expectBooksBalanced(db());

    // Reopened through the dispatcher, then deleted by keys.
    ASSERT_TRUE(Documents::open(kPatientEntry, id));
    EXPECT_EQ(w->findChild<QWidget*>(QStringLiteral("cmdSave"))->property("text").toString(), QStringLiteral("&Update"));
    EXPECT_EQ(w->findChild<QTreeWidget*>(QStringLiteral("LV1"))->topLevelItemCount(), 1);
    EXPECT_EQ(boxText(w, QStringLiteral("txtStockID")), QString::number(v));
    ASSERT_TRUE(d.focus(QStringLiteral("txtLongNarration")));
    d.press(Qt::Key_D, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.lastText() == QStringLiteral("Voucher Delete"); }));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Patient Entry'")), 0);
    EXPECT_EQ(stockOf(v), 0);
    EXPECT_EQ(visits->count(), 2);  // offered again
    expectBooksBalanced(db());
}

TEST_F(PatientEntryScreenTest, ReceiptAndRegisterRenderToPdf) {
    const qint64 v = visit(QStringLiteral("Asha Verma"), 7, QStringLiteral("P-7"));
    Consultation c = consultation(v, {{0, QStringLiteral("Consultation"), 100}, {0, QStringLiteral("Blood Test"), 50}});
    c.charges.split.cash = 150;
    c.nextVisit = QDate(2025, 6, 12);
    c.vitals = {QStringLiteral("120/80"), QStringLiteral("72")};
    c.prescription.push_back(prescriptionLine(0, QStringLiteral("Paracetamol 500"), QStringLiteral("1"), {}, {}, QStringLiteral("1"),
                                              QStringLiteral("5"), {}, QStringLiteral("after food")));
    c.prescription.push_back(prescriptionLine(0, QStringLiteral("Cetirizine 10"), {}, {}, {}, QStringLiteral("1"),
                                              QStringLiteral("3"), {}, {}));
    const qint64 id = saveConsultation(db(), c);
    stageConsultationReceipt(db(), RegisterDb, id);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("receipt.pdf"));
    exportStagedReport(RegisterDb, consultationReceiptFile(), pdf);
    const QString t = pdfText(pdf);
    for (const char* want : {"Sunrise Clinic", "Receipt No. 1", "Asha Verma", "Paracetamol 500", "1-0-0-1", "Cetirizine 10",
                             "Consultation", "Blood Test", "150.00", "Next Visit : 12-06-2025", "BP : 120/80"})
        EXPECT_TRUE(t.contains(QString::fromLatin1(want))) << want << "\n" << t.toStdString();

    stageConsultationRegister(db(), RegisterDb, consultationRegister(db(), QDate(2025, 6, 1), QDate(2025, 6, 30)),
                              QDate(2025, 6, 1), QDate(2025, 6, 30));
    const QString reg = dir.filePath(QStringLiteral("register.pdf"));
    exportStagedReport(RegisterDb, reportsFile(QStringLiteral("PatientRegister.rpt")), reg);
    const QString r = pdfText(reg);
    EXPECT_TRUE(r.contains(QStringLiteral("PATIENT REGISTER"))) << r.toStdString();
    EXPECT_TRUE(r.contains(QStringLiteral("FROM :01-06-2025 To 30-06-2025")));
    EXPECT_TRUE(r.contains(QStringLiteral("Asha Verma")));
    expectBooksBalanced(db());
}

TEST_F(PatientEntryScreenTest, PatientBookListsPatientsWithEmptyColumns) {
    db().exec(QStringLiteral("INSERT INTO Patient (PatientID, PatientID1, PatientName, City, Mobile) VALUES (1, 'P-1', 'Asha', 'Pune', NULL)"));
    db().exec(QStringLiteral("INSERT INTO Patient (PatientID, PatientID1, PatientName, City, Mobile) VALUES (2, 'P-2', 'Bina', NULL, '98')"));
    EXPECT_EQ(patientBook(db()).size(), 2u);
    EXPECT_EQ(patientBook(db(), QStringLiteral("as")).size(), 1u);
    EXPECT_EQ(patientBook(db(), {}, {}, QStringLiteral("Pu")).size(), 1u);
    EXPECT_EQ(patientBook(db(), QStringLiteral("%")).size(), 0u);  // typed text is no pattern of the engine's
}
