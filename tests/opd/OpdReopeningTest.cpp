// Reopening an OPD visit, a consultation (both layouts) or an OPD bill that cannot be shown whole:
// the error box, and the screen back on a new entry from which neither the document shown before
// nor the one that failed can be written over, deleted or printed.
#include "BillMakers.h"
#include "Books.h"
#include "ConsultationFixture.h"
#include "FailedLoads.h"
#include "OpdFixture.h"

#include "clinic/Doctors.h"
#include "clinic/Series.h"
#include "common/Globals.h"
#include "common/Screens.h"
#include "company/SchemaCatalogue.h"
#include "opd/ConsultationWriter.h"
#include "opd/OpdBill.h"
#include "opd/OpdVisit.h"
#include "opd/frmOPD.h"
#include "opd/frmOPDBilling.h"
#include "opd/frmPatientEntry.h"
#include "opd/frmPatientEntry22.h"

using namespace vantrel;

namespace {

class OpdFailedLoadsTest : public ConsultationFixture {
protected:
    void SetUp() override {
        ConsultationFixture::SetUp();
        const QString path = home.file(QStringLiteral("Rirurizur12.mdb"));
        createDatabase(path, QStringLiteral("k"), DbKind::Register);
        RegisterDb = Database::open(path, QStringLiteral("k"));
        saveSeries(db(), HeldRow(),
                   SeriesEntry{QStringLiteral("General"), RowPick{0, QStringLiteral("Consultation Income")}, QStringLiteral("200"), true, true});
        saveDoctor(db(), HeldRow(), DoctorEntry{QStringLiteral("Dr. Rao"), {}, {}, {}, {}, {}, {}, {}});
        sen = saveDoctor(db(), HeldRow(), DoctorEntry{QStringLiteral("Dr. Sen"), {}, {}, {}, {}, {}, {}, {}});
        Session.LoginUserName = QStringLiteral("admin");
        Session.LoginUserID = QStringLiteral("1");
        Session.LoginUserPosition = QStringLiteral("SUPER USER");
    }
    void TearDown() override {
        Screens::resetForTests();
        RegisterDb.close();
        RegisterDb = Database();
        ConsultationFixture::TearDown();
    }
    static LoginUser desk() { return {QStringLiteral("admin"), QStringLiteral("1"), QStringLiteral("SUPER USER")}; }

    // A visit as the visit screen saves one: every pick-only list holds its value.
    qint64 opdVisit(const QString& patient, const QString& fee, const QDate& date, const QString& doctor = QStringLiteral("Dr. Rao")) {
        OpdVisit v = visitAsADeskFillsIt(patient, fee);
        v.date = date;
        v.doctorName = doctor;
        v.title = QStringLiteral("Ms.");
        v.guardianTitle = QStringLiteral("W/o");
        v.marital = QStringLiteral("Married");
        v.patientType = QStringLiteral("New");
        return saveOpdVisit(db(), v, desk()).voucherId;
    }
    qint64 consultationOn(const QDate& date, qint64 opdNo) {
        Consultation c = consultation(visit(QStringLiteral("Patient %1").arg(opdNo), opdNo, QStringLiteral("P-%1").arg(opdNo)),
                                      {ServiceLine{0, QStringLiteral("Consultation"), 100}});
        c.date = date;
        c.vchNo = opdNo;
        c.charges.split.cash = 100;
        return saveConsultation(db(), c);
    }
    qint64 billOn(const QDate& date, const QString& patient, const QString& paymentMode = QStringLiteral("Cash")) {
        OpdBillInput b;
        b.date = date;
        b.series = RowPick{0, QStringLiteral("General")};
        b.patientName = patient;
        b.gender = QStringLiteral("Female");
        b.doctorName = QStringLiteral("Dr. Rao");
        b.paymentMode = paymentMode;
        b.lines.push_back(BillMakers::line(QStringLiteral("Consultation"), 2, 500, 10));
        return saveOpdBill(db(), b, desk()).voucherId;
    }
    // The year now begins after the given day's month: what was saved before it lies outside.
    void yearBeginsOn(const QDate& start) {
        db().exec(QStringLiteral("UPDATE FinancialYear SET StartDate = ?"), {start.toString(Qt::ISODate)});
    }

    qint64 sen = 0;
};

const LoadingScreen kVisitScreen{"OPD visit", [] { return static_cast<QWidget*>(new frmOPD); },
                                 [](QWidget* w, qint64 id) { static_cast<frmOPD*>(w)->LoadOpdEntryForEdit(id); },
                                 "cmdSave", "&Save", "cmdDelete", "txtVoucherID", "cmdPrint"};

// Visit A open for change, then visit B, whose doctor the list no longer holds: the Update must not
// write B with A's fee and doctor, nor may B be deleted or printed under A's boxes.
TEST_F(OpdFailedLoadsTest, AVisitWhoseDoctorLeftTheListLeavesTheScreenOnANewVisit) {
    const qint64 a = opdVisit(QStringLiteral("Asha"), QStringLiteral("250"), QDate(2025, 6, 1));
    const qint64 b = opdVisit(QStringLiteral("Ravi"), QStringLiteral("400"), QDate(2025, 6, 2), QStringLiteral("Dr. Sen"));
    // Dr. Sen is no doctor any more: the doctor list leaves him out.
    db().exec(QStringLiteral("UPDATE Account SET AccountsGroupID = 26 WHERE AccountID = ?"), {sen});
    expectFailedLoadLeavesANewEntry(db(), kVisitScreen, a, b);
    // B as it was saved.
    EXPECT_EQ(text(QStringLiteral("SELECT DoctorName || '|' || BasicAmount FROM Voucher WHERE VoucherID = ?"), {b}),
              QStringLiteral("Dr. Sen|400.0"));
    expectBooksBalanced(db());
}

// A visit row without its doctor or its patient type (written by no save of the desk) is not shown
// with whatever the lists stand on: the error box, and a new visit.
TEST_F(OpdFailedLoadsTest, AVisitWithoutItsDoctorOrPatientTypeLeavesTheScreenOnANewVisit) {
    for (const char* column : {"DoctorName", "PatientType"}) {
        SCOPED_TRACE(column);
        const qint64 a = opdVisit(QStringLiteral("Asha"), QStringLiteral("250"), QDate(2025, 6, 1));
        const qint64 b = opdVisit(QStringLiteral("Ravi"), QStringLiteral("400"), QDate(2025, 6, 2));
        db().exec(QStringLiteral("UPDATE Voucher SET %1 = NULL WHERE VoucherID = ?").arg(QLatin1String(column)), {b});
        expectFailedLoadLeavesANewEntry(db(), kVisitScreen, a, b);
    }
}

// Each screen that reopens a document dated in the picker's year, then one dated before the year's
// first day (the year's dates written again after both were saved).
TEST_F(OpdFailedLoadsTest, ADocumentDatedBeforeTheYearStopsEveryLoaderOnANewEntry) {
    struct Case {
        LoadingScreen screen;
        std::function<qint64(const QDate&, int)> save;
    };
    const Case cases[] = {
        {kVisitScreen, [this](const QDate& d, int n) { return opdVisit(QStringLiteral("Patient %1").arg(n), QStringLiteral("250"), d); }},
        {{"consultation", [] { return static_cast<QWidget*>(new frmPatientEntry); },
          [](QWidget* w, qint64 id) { static_cast<frmPatientEntry*>(w)->LoadPatientEntryForEdit(id); }, "cmdSave", "&Save", "cmdDelete",
          "txtVoucherID", "cmdPrint"},
         [this](const QDate& d, int n) { return consultationOn(d, n); }},
        {{"consultation, second layout", [] { return static_cast<QWidget*>(new frmPatientEntry22); },
          [](QWidget* w, qint64 id) { static_cast<frmPatientEntry22*>(w)->LoadPatientEntryForEdit(id); }, "cmdNew", "&New", "cmdDelete",
          "txtVoucherID", "cmdPrint"},
         [this](const QDate& d, int n) { return consultationOn(d, n); }},
        {{"OPD bill", [] { return static_cast<QWidget*>(new frmOPDBilling); },
          [](QWidget* w, qint64 id) { static_cast<frmOPDBilling*>(w)->LoadOpdBillForEdit(id); }, "cmdSave", "&Save", "cmdDelete", nullptr,
          "cmdPrint"},
         [this](const QDate& d, int n) { return billOn(d, QStringLiteral("Patient %1").arg(n)); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        yearBeginsOn(QDate(2025, 4, 1));
        const qint64 inYear = c.save(QDate(2025, 8, 1), ++n);
        const qint64 before = c.save(QDate(2025, 6, 1), ++n);
        yearBeginsOn(QDate(2025, 7, 1));
        expectFailedLoadLeavesANewEntry(db(), c.screen, inYear, before);
    }
    yearBeginsOn(QDate(2025, 4, 1));
    expectBooksBalanced(db());
}

// A consultation paid by card into an account that its list no longer offers, or that is gone: an
// Update must not move the card payment to the account the list stands on.
TEST_F(OpdFailedLoadsTest, AConsultationWhoseCardAccountIsGoneLeavesANewConsultation) {
    const LoadingScreen screen{"consultation", [] { return static_cast<QWidget*>(new frmPatientEntry); },
                               [](QWidget* w, qint64 id) { static_cast<frmPatientEntry*>(w)->LoadPatientEntryForEdit(id); },
                               "cmdSave", "&Save", "cmdDelete", "txtVoucherID", "cmdPrint"};
    qint64 opdNo = 20;
    for (const bool removed : {false, true}) {
        SCOPED_TRACE(removed ? "account removed" : "account moved out of the bank groups");
        const qint64 bank = db().nextNumber(QStringLiteral("Account"), QStringLiteral("AccountID"));
        const QString name = QStringLiteral("Union Bank %1").arg(bank);
        account(bank, name, 12, 0, QStringLiteral("D"), 0);
        const qint64 a = consultationOn(QDate(2025, 6, 1), ++opdNo);
        ++opdNo;
        Consultation c = consultation(visit(QStringLiteral("Patient %1").arg(opdNo), opdNo, QStringLiteral("P-%1").arg(opdNo)),
                                      {ServiceLine{0, QStringLiteral("Consultation"), 100}});
        c.date = QDate(2025, 6, 2);
        c.vchNo = opdNo;
        c.charges.split.card = 100;
        c.charges.split.cardAccount = RowPick{0, name};
        const qint64 b = saveConsultation(db(), c);
        if (removed) db().exec(QStringLiteral("DELETE FROM Account WHERE AccountID = ?"), {bank});
        else db().exec(QStringLiteral("UPDATE Account SET AccountsGroupID = 26 WHERE AccountID = ?"), {bank});
        expectFailedLoadLeavesANewEntry(db(), screen, a, b);
    }
}

// Number columns that hold no value reopen as empty boxes, not as "0"; numbers that are there show.
TEST_F(OpdFailedLoadsTest, AConsultationWithoutItsNumbersReopensWithThoseBoxesEmpty) {
    const qint64 numbered = consultationOn(QDate(2025, 6, 3), 31);
    const qint64 bare = consultationOn(QDate(2025, 6, 3), 32);
    db().exec(QStringLiteral("UPDATE Voucher SET VchNo = NULL, SupplierID = NULL WHERE VoucherID = ?"), {bare});
    auto* w = new frmPatientEntry;
    auto box = [w](const char* name) { return w->findChild<QLineEdit*>(QLatin1String(name))->text(); };
    DialogScript boxes;
    w->LoadPatientEntryForEdit(numbered);
    EXPECT_EQ(box("txtVchNo"), QStringLiteral("31"));
    EXPECT_FALSE(box("txtPatientID").isEmpty());
    EXPECT_NE(box("txtPatientID"), QStringLiteral("0"));
    w->LoadPatientEntryForEdit(bare);
    EXPECT_EQ(box("txtVoucherID"), QString::number(bare));
    EXPECT_EQ(box("txtVchNo"), QString());
    EXPECT_EQ(box("txtPatientID"), QString());
    EXPECT_TRUE(boxes.shown.empty()) << boxes.texts().join(QStringLiteral(" / ")).toStdString();
    w->close();
    delete w;
}

// The OPD bill's payment mode no longer offered: the bill window starts a new bill.
TEST_F(OpdFailedLoadsTest, ABillWhosePaymentModeLeftTheListLeavesANewBill) {
    const qint64 bank = db().nextNumber(QStringLiteral("Account"), QStringLiteral("AccountID"));
    account(bank, QStringLiteral("Union Bank"), 12, 0, QStringLiteral("D"), 0);
    const qint64 a = billOn(QDate(2025, 6, 1), QStringLiteral("Asha"));
    const qint64 b = billOn(QDate(2025, 6, 2), QStringLiteral("Ravi"), QStringLiteral("Union Bank"));
    db().exec(QStringLiteral("UPDATE Account SET AccountsGroupID = 26 WHERE AccountID = ?"), {bank});
    expectFailedLoadLeavesANewEntry(db(),
                                    {"OPD bill", [] { return static_cast<QWidget*>(new frmOPDBilling); },
                                     [](QWidget* w, qint64 id) { static_cast<frmOPDBilling*>(w)->LoadOpdBillForEdit(id); }, "cmdSave",
                                     "&Save", "cmdDelete", nullptr, "cmdPrint"},
                                    a, b);
    expectBooksBalanced(db());
}

// A delete the database refuses shows the failure's own words in a box of their own.
TEST_F(OpdFailedLoadsTest, ABillDeleteThatFailsShowsTheDescriptionAlone) {
    const qint64 id = billOn(QDate(2025, 6, 1), QStringLiteral("Asha"));
    db().exec(QStringLiteral("CREATE TRIGGER KeepBills BEFORE DELETE ON Inventory BEGIN SELECT RAISE(ABORT, 'the bill is held'); END"));
    DialogScript boxes;
    auto* w = new frmOPDBilling;
    w->show();
    w->LoadOpdBillForEdit(id);
    ASSERT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
    boxes.answer(QMessageBox::Yes);
    w->cmdDelete_Click();
    ASSERT_EQ(boxes.shown.size(), 2) << boxes.texts().join(QLatin1Char('|')).toStdString();
    const DialogCall& said = boxes.shown[1];
    EXPECT_TRUE(said.text.contains(QStringLiteral("the bill is held"))) << said.text.toStdString();
    EXPECT_FALSE(said.text.startsWith(QStringLiteral("Error"))) << said.text.toStdString();
    QString description;
    try {
        deleteOpdBill(db(), HeldRow::asItStands(id), desk());
    } catch (const Error& e) {
        description = e.description();
    }
    EXPECT_EQ(said.text, description);
    EXPECT_EQ(said.icon, QMessageBox::NoIcon);
    EXPECT_EQ(w->findChild<QAbstractButton*>(QStringLiteral("cmdSave"))->text(), QStringLiteral("&Update"));  // the bill stays shown
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE VoucherID = ?"), {id}), 1);
    delete w;
    expectBooksBalanced(db());
}

} // namespace
