#include "Books.h"
#include "DialogScript.h"
#include "OpdFixture.h"
#include "ScreenDriver.h"

#include "accounts/frmAccounts.h"
#include "clinic/frmDoctor.h"
#include "clinic/frmSeries.h"
#include "common/Documents.h"
#include "common/Globals.h"
#include "common/Screens.h"
#include "opd/ConsultationScreens.h"
#include "opd/OpdVisitSlip.h"
#include "opd/frmOPD.h"
#include "opd/frmPatientEntry.h"
#include "opd/frmTransactionRegister.h"
#include "printing/PdfFiles.h"
#include "printing/ReportEngine.h"
#include "printing/Staging.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace vantrel;

namespace {

class OpdScreenTest : public OpdFixture {
protected:
    void SetUp() override {
        OpdFixture::SetUp();
        const QString path = home.file(QStringLiteral("Rirurizur12.mdb"));
        createDatabase(path, QStringLiteral("k"), DbKind::Register);
        RegisterDb = Database::open(path, QStringLiteral("k"));
        db().exec(QStringLiteral("UPDATE Company SET CompanyName = 'Sunrise Clinic', city = 'Pune'"));
        if (count(QStringLiteral("SELECT COUNT(*) FROM Company")) == 0)
            db().exec(QStringLiteral("INSERT INTO Company (CompanyName, city) VALUES ('Sunrise Clinic', 'Pune')"));
    }
    void TearDown() override {
        RegisterDb.close();
        RegisterDb = Database();
        OpdFixture::TearDown();
    }
    static QString shotsFolder() {
        const QString dir = QDir::temp().filePath(QStringLiteral("vantrel-opd-shots"));
        QDir().mkpath(dir);
        return dir;
    }
    // Enter in the focused field, then the focus must reach `next`.
    static bool enterTo(ScreenDriver& d, const char* next) {
        d.press(Qt::Key_Return);
        const bool ok = d.waitForFocus(QLatin1String(next));
        if (!ok) ADD_FAILURE() << "Enter did not reach " << next << ", focus is on " << d.focused().toStdString();
        return ok;
    }
    static void typeHere(ScreenDriver&, const QString& text) {
        if (auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget())) box->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), text);
    }
};

TEST_F(OpdScreenTest, KeysAloneWalkTheScreenToASavedVisitAndTheSlipRendersToPdf) {
    DialogScript boxes;
    frmOPD screen;
    ScreenDriver d(&screen);
    ASSERT_TRUE(d.active());
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtDate")));
    typeHere(d, QStringLiteral("01-06-2025"));
    ASSERT_TRUE(enterTo(d, "cboSaleTypeName"));
    ASSERT_TRUE(enterTo(d, "txtVchNo"));
    EXPECT_EQ(qobject_cast<QLineEdit*>(d.control(QStringLiteral("txtVchNo")))->text(), QStringLiteral("1"));
    EXPECT_EQ(qobject_cast<QLineEdit*>(d.control(QStringLiteral("txtAmount")))->text(), QStringLiteral("200.00"));
    ASSERT_TRUE(enterTo(d, "txtOPDNo"));
    ASSERT_TRUE(enterTo(d, "cboPatientType"));
    ASSERT_TRUE(enterTo(d, "txtPatientID1"));
    ASSERT_TRUE(enterTo(d, "cboTitle"));
    ASSERT_TRUE(enterTo(d, "txtPatientName"));
    typeHere(d, QStringLiteral("Asha Rao"));
    ASSERT_TRUE(enterTo(d, "cboGurdianTitle"));
    ASSERT_TRUE(enterTo(d, "txtFatherName"));
    typeHere(d, QStringLiteral("Ram Rao"));
    ASSERT_TRUE(enterTo(d, "txtAddress"));
    typeHere(d, QStringLiteral("12 Hill Road"));
    ASSERT_TRUE(enterTo(d, "txtCity"));
    ASSERT_TRUE(enterTo(d, "txtMobile"));
    typeHere(d, QStringLiteral("9800000001"));
    ASSERT_TRUE(enterTo(d, "dtpDOB"));
    ASSERT_TRUE(enterTo(d, "cboGender"));
    ASSERT_TRUE(enterTo(d, "txtAge"));
    typeHere(d, QStringLiteral("34"));
    for (const char* next : {"cboAgetype", "txtBloodPressure", "txtPulse", "cboDepartment", "cboBloodGroup", "cboMarital", "txtRefBy",
                             "cboDoctorName", "txtAmount"})
        ASSERT_TRUE(enterTo(d, next));
    typeHere(d, QStringLiteral("250"));
    ASSERT_TRUE(enterTo(d, "txtDiscount"));
    typeHere(d, QStringLiteral("50"));
    for (const char* next : {"cboPartyName", "cboRemarks", "txtTemprature", "txtWeight", "txtOxygen", "dtpNextVisitDate", "cmdSave"})
        ASSERT_TRUE(enterTo(d, next));
    EXPECT_TRUE(screen.grab().save(QDir(shotsFolder()).filePath(QStringLiteral("frmOPD-filled.png"))));

    d.press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.texts().contains(QStringLiteral("O.P.D Entry Saved")); }));
    Recordset v = db().query(QStringLiteral("SELECT * FROM Voucher"));
    ASSERT_TRUE(v.next());
    const qint64 id = v.integer(QStringLiteral("VoucherID"));
    EXPECT_EQ(v.text(QStringLiteral("PatientName")), QStringLiteral("Asha Rao"));
    EXPECT_EQ(v.date(QStringLiteral("EntryDate")), QDate(2025, 6, 1));
    EXPECT_EQ(v.integer(QStringLiteral("VchNo")), 1);
    EXPECT_EQ(v.integer(QStringLiteral("ON1")), 1);
    EXPECT_EQ(v.text(QStringLiteral("Age")), QStringLiteral("34"));
    EXPECT_EQ(v.number(QStringLiteral("BasicAmount")), 250);
    EXPECT_EQ(v.number(QStringLiteral("TotalAmount")), 200);
    EXPECT_EQ(v.text(QStringLiteral("DoctorName")), QStringLiteral("Dr. Rao"));
    EXPECT_EQ(v.text(QStringLiteral("AccountName")), QStringLiteral("Cash"));
    EXPECT_EQ(v.date(QStringLiteral("DueDate")), QDate(2025, 6, 1));
    EXPECT_FALSE(v.next());
    expectBooksBalanced(db());
    // Clean for the next patient, the day list showing this one.
    EXPECT_TRUE(d.waitForFocus(QStringLiteral("txtDate")));
    EXPECT_TRUE(qobject_cast<QLineEdit*>(d.control(QStringLiteral("txtPatientName")))->text().isEmpty());
    auto* list = qobject_cast<QTreeWidget*>(d.control(QStringLiteral("Lv1")));
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(5), QStringLiteral("Asha Rao"));
    EXPECT_EQ(qobject_cast<QLineEdit*>(d.control(QStringLiteral("txt1")))->text(), QStringLiteral("200.00"));

    // The staged slip renders.
    const QString pdf = QDir(shotsFolder()).filePath(QStringLiteral("OPDSlip.pdf"));
    QFile::remove(pdf);
    exportStagedReport(RegisterDb, reportsFile(kOpdSlipReport), pdf);
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    Report slip = Report::open(reportsFile(kOpdSlipReport));
    slip.readStagedRows(RegisterDb);
    ASSERT_EQ(slip.rows().size(), 1u);
    EXPECT_EQ(slip.rows().front().value(QStringLiteral("T5")).toString(), QStringLiteral("Asha Rao"));
    EXPECT_EQ(slip.rows().front().value(QStringLiteral("N1")).toDouble(), 1);
    EXPECT_TRUE(slip.pageImage(0, 100).save(QDir(shotsFolder()).filePath(QStringLiteral("OPDSlip.png"))));
    (void)id;
}

TEST_F(OpdScreenTest, DateOfBirthGivesTheAgeInCalendarYearsAndF2SetsItFromATypedAge) {
    DialogScript boxes;
    frmOPD screen;
    ScreenDriver d(&screen);
    ASSERT_TRUE(d.active());
    auto* dob = qobject_cast<QDateEdit*>(d.control(QStringLiteral("dtpDOB")));
    auto* age = qobject_cast<QLineEdit*>(d.control(QStringLiteral("txtAge")));
    auto* unit = qobject_cast<QComboBox*>(d.control(QStringLiteral("cboAgetype")));
    unit->setCurrentText(QStringLiteral("Month"));
    const struct {
        const char* visit;
        QDate birth;
        const char* age;
    } cases[] = {
        {"01-01-2026", {1990, 12, 31}, "36"},  // the birthday is not looked at
        {"10-12-2025", {2025, 6, 15}, "0"},
        {"01-06-2025", {2026, 1, 1}, "-1"},    // a later year gives a negative age (the save refuses it)
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(d.focus(QStringLiteral("txtDate")));
        typeHere(d, QLatin1String(c.visit));
        ASSERT_TRUE(enterTo(d, "cboSaleTypeName"));
        age->setText(QStringLiteral("5"));
        ASSERT_TRUE(d.focus(QStringLiteral("dtpDOB")));
        dob->setDate(c.birth);
        ASSERT_TRUE(enterTo(d, "cboGender"));
        EXPECT_EQ(age->text(), QLatin1String(c.age)) << c.visit;
    }
    EXPECT_EQ(unit->currentText(), QStringLiteral("Month"));  // the unit stays the user's

    // F2 asks for the age and sets a birth date that gives it back; a cancel changes nothing.
    ASSERT_TRUE(d.focus(QStringLiteral("dtpDOB")));
    boxes.type(QStringLiteral("7"));
    d.press(Qt::Key_F2);
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Enter Age"));
    EXPECT_EQ(dob->date().year(), 2018);
    EXPECT_EQ(age->text(), QStringLiteral("7"));
    for (const char* answer : {"", "abc", "-3"}) {
        boxes.type(QLatin1String(answer));
        d.press(Qt::Key_F2);
        EXPECT_EQ(dob->date().year(), 2018) << answer;
    }
    boxes.cancel();
    d.press(Qt::Key_F2);
    EXPECT_EQ(dob->date().year(), 2018);
    // Leaving the picker by the mouse computes it as well.
    age->setText(QStringLiteral("40"));
    ASSERT_TRUE(d.focus(QStringLiteral("txtCity")));
    EXPECT_EQ(age->text(), QStringLiteral("7"));
}

TEST_F(OpdScreenTest, F3OpensTheMasterOfItsListAndClosingItReloadsTheList) {
    Screens::registerScreen<frmDoctor>();
    Screens::registerScreen<frmSeries>();
    Screens::registerScreen<frmAccounts>();
    frmOPD screen;
    ScreenDriver d(&screen);
    ASSERT_TRUE(d.active());
    const struct {
        const char* list;
        const char* master;
        std::function<void()> addEntry;
        const char* added;
    } cases[] = {
        {"cboDoctorName", "frmDoctor",
         [&] { saveDoctor(db(), 0, DoctorEntry{QStringLiteral("Dr. Iyer"), {}, {}, {}, {}, {}, {}, {}}); }, "Dr. Iyer"},
        {"cboSaleTypeName", "frmSeries",
         [&] { saveSeries(db(), 0, SeriesEntry{QStringLiteral("Night"), QStringLiteral("OPD Income"), QStringLiteral("300"), true, false}); },
         "Night"},
        {"cboPartyName", "frmAccounts",
         [&] { account(db().nextNumber(QStringLiteral("Account"), QStringLiteral("AccountID")), QStringLiteral("ICICI Bank"), 12, 0,
                       QStringLiteral("D"), 0); },
         "ICICI Bank"},
    };
    for (const auto& c : cases) {
        auto* list = qobject_cast<QComboBox*>(d.control(QLatin1String(c.list)));
        ASSERT_TRUE(d.focus(QLatin1String(c.list)));
        d.press(Qt::Key_F3);
        QWidget* master = Screens::find(QLatin1String(c.master));
        ASSERT_NE(master, nullptr) << c.master;
        EXPECT_EQ(master->findChild<QLineEdit*>(QStringLiteral("txtEntryFocus"))->text(), QStringLiteral("OPD"));
        if (QLatin1String(c.master) == QLatin1String("frmAccounts"))
            EXPECT_EQ(master->findChild<QComboBox*>(QStringLiteral("cboAccountsGroupName"))->currentText(), QStringLiteral("CUSTOMERS"));
        c.addEntry();
        EXPECT_EQ(list->findText(QLatin1String(c.added)), -1);
        master->close();
        EXPECT_GE(list->findText(QLatin1String(c.added)), 0) << c.master;
    }
}

TEST_F(OpdScreenTest, ARecalledPatientKeepsTheIdWhenTheBoxIsEnteredAgain) {
    OpdVisit first = visit(QStringLiteral("Meera"));
    first.city = QStringLiteral("Nashik");
    const SavedVisit s = saveOpdVisit(db(), first, desk());
    DialogScript boxes;
    frmOPD screen;
    ScreenDriver d(&screen);
    ASSERT_TRUE(d.active());
    ASSERT_TRUE(d.focus(QStringLiteral("txtPatientID1")));
    auto* id1 = qobject_cast<QLineEdit*>(d.control(QStringLiteral("txtPatientID1")));
    EXPECT_EQ(id1->text(), QStringLiteral("2"));  // a new patient's proposal
    typeHere(d, s.patientId1);
    ASSERT_TRUE(enterTo(d, "cboTitle"));
    EXPECT_EQ(qobject_cast<QLineEdit*>(d.control(QStringLiteral("txtPatientName")))->text(), QStringLiteral("Meera"));
    EXPECT_EQ(qobject_cast<QLineEdit*>(d.control(QStringLiteral("txtCity")))->text(), QStringLiteral("Nashik"));
    ASSERT_TRUE(d.focus(QStringLiteral("txtPatientName")));
    ASSERT_TRUE(d.focus(QStringLiteral("txtPatientID1")));
    EXPECT_EQ(id1->text(), s.patientId1);
    EXPECT_EQ(screen.visitFromScreen().patientId, s.patientId);
    EXPECT_FALSE(screen.visitFromScreen().takePatientId);
}

TEST_F(OpdScreenTest, AFailedCheckShowsItsMessageAndMovesTheFocus) {
    DialogScript boxes;
    frmOPD screen;
    ScreenDriver d(&screen);
    ASSERT_TRUE(d.active());
    ASSERT_TRUE(d.type(QStringLiteral("txtPatientName"), QStringLiteral("Kiran")));
    QMetaObject::invokeMethod(&screen, "cmdSave_Click");
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Fill Up Charges"));
    EXPECT_TRUE(d.waitForFocus(QStringLiteral("txtAmount")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 0);
}

TEST_F(OpdScreenTest, RegisterListsThePeriodUnderItsSearchAndOpensAVisitThroughTheDispatcher) {
    for (const char* name : {"Asha", "Anil", "Omar"}) saveOpdVisit(db(), visit(QLatin1String(name)), desk());
    OpdVisit late = visit(QStringLiteral("Asha Late"));
    late.date = QDate(2025, 8, 1);
    saveOpdVisit(db(), late, desk());
    qint64 opened = 0;
    Documents::resetForTests();
    Documents::registerOpener(kOpdKind, [&](qint64 id) { opened = id; });

    DialogScript boxes;
    frmTransactionRegister screen;
    ScreenDriver d(&screen);
    ASSERT_TRUE(d.active());
    qobject_cast<QDateEdit*>(d.control(QStringLiteral("dtpFromDate")))->setDate(QDate(2025, 6, 1));
    qobject_cast<QDateEdit*>(d.control(QStringLiteral("dtpToDate")))->setDate(QDate(2025, 6, 30));
    ASSERT_TRUE(d.type(QStringLiteral("txtSearch"), QStringLiteral("A")));
    QMetaObject::invokeMethod(&screen, "cmdOK_Click");
    auto* list = qobject_cast<QTreeWidget*>(d.control(QStringLiteral("LV1")));
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(4), QStringLiteral("Asha"));
    EXPECT_EQ(list->topLevelItem(1)->text(4), QStringLiteral("Anil"));
    EXPECT_EQ(qobject_cast<QLineEdit*>(d.control(QStringLiteral("txtTotal")))->text(), QStringLiteral("400.00"));
    list->setCurrentItem(list->topLevelItem(1));
    list->setFocus();
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("LV1")));
    d.press(Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return opened != 0; }));
    EXPECT_EQ(opened, list->topLevelItem(1)->text(0).toLongLong());
    Documents::resetForTests();
}

TEST_F(OpdScreenTest, PatientSearchListRecallsThePatientByKeys) {
    OpdVisit first = visit(QStringLiteral("Meera"));
    first.city = QStringLiteral("Nashik");
    saveOpdVisit(db(), first, desk());
    saveOpdVisit(db(), visit(QStringLiteral("Kiran")), desk());
    DialogScript boxes;
    frmOPD screen;
    ScreenDriver d(&screen);
    ASSERT_TRUE(d.active());
    QMetaObject::invokeMethod(&screen, "cmdSearch_Click");
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtSearch_1")));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("me"));
    auto* list = qobject_cast<QTreeWidget*>(d.control(QStringLiteral("LvSearch")));
    ASSERT_EQ(list->topLevelItemCount(), 1);
    d.press(Qt::Key_Down);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("LvSearch")));
    d.press(Qt::Key_Return);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("cboTitle")));
    EXPECT_EQ(qobject_cast<QLineEdit*>(d.control(QStringLiteral("txtPatientName")))->text(), QStringLiteral("Meera"));
    EXPECT_EQ(qobject_cast<QLineEdit*>(d.control(QStringLiteral("txtCity")))->text(), QStringLiteral("Nashik"));
    EXPECT_EQ(screen.visitFromScreen().patientId, 1);
    EXPECT_FALSE(d.control(QStringLiteral("fraSearch"))->isVisible());
}

TEST_F(OpdScreenTest, ClosingTheScreenReloadsThePendingVisitsOfTheConsultationThatOpenedIt) {
    registerConsultationScreens();
    DialogScript boxes;
    auto* consult = Screens::get<frmPatientEntry>();
    ScreenDriver c(consult);
    ASSERT_TRUE(c.active());
    auto* pending = consult->findChild<QComboBox*>(QStringLiteral("cboOPDNoDetail"));
    ASSERT_EQ(pending->count(), 1);  // only the "no visit" entry
    // A visit typed on the screen and saved by its button.
    auto saveOn = [&](frmOPD* opd, const QString& name) {
        ScreenDriver d(opd);
        ASSERT_TRUE(d.active());
        ASSERT_TRUE(d.focus(QStringLiteral("txtDate")));
        typeHere(d, QStringLiteral("01-06-2025"));
        ASSERT_TRUE(enterTo(d, "cboSaleTypeName"));
        for (const char* box : {"txtVchNo", "txtOPDNo", "txtPatientID1"}) ASSERT_TRUE(d.focus(QLatin1String(box)));
        ASSERT_TRUE(d.type(QStringLiteral("txtPatientName"), name));
        const int said = boxes.texts().count(QStringLiteral("O.P.D Entry Saved"));
        QMetaObject::invokeMethod(opd, "cmdSave_Click");
        ASSERT_EQ(boxes.texts().count(QStringLiteral("O.P.D Entry Saved")), said + 1) << boxes.lastText().toStdString();
    };

    // Opened from the menu (no tag): closing leaves the consultation's list alone.
    auto* plain = Screens::get<frmOPD>();
    saveOn(plain, QStringLiteral("Omar Khan"));
    if (HasFatalFailure()) return;
    plain->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(pending->count(), 1);

    // F3 on the pending visits opens the screen tagged "PATIENT"; its visit shows there once it closes.
    ScreenDriver back(consult);
    ASSERT_TRUE(back.active());
    ASSERT_TRUE(back.focus(QStringLiteral("cboOPDNoDetail")));
    back.press(Qt::Key_F3);
    auto* opd = qobject_cast<frmOPD*>(Screens::find(QStringLiteral("frmOPD")));
    ASSERT_NE(opd, nullptr);
    EXPECT_EQ(opd->findChild<QLineEdit*>(QStringLiteral("txtEntryFocus"))->text(), QStringLiteral("PATIENT"));
    saveOn(opd, QStringLiteral("Asha Rao"));
    if (HasFatalFailure()) return;
    EXPECT_EQ(pending->count(), 1);
    opd->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pending->count() == 3; }));
    EXPECT_TRUE(pending->itemText(1).endsWith(QStringLiteral("Omar Khan"))) << pending->itemText(1).toStdString();
    EXPECT_TRUE(pending->itemText(2).endsWith(QStringLiteral("Asha Rao"))) << pending->itemText(2).toStdString();
    expectBooksBalanced(db());
    Documents::resetForTests();
    Screens::resetForTests();
}

} // namespace
