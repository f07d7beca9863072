// The second consultation layout: driven by keys to a saved consultation with the patient's text
// message, the message's outcomes after the commit, consultations moving between both layouts
// unchanged, and the masters its edit buttons and F3 open.
#include "ConsultationFixture.h"
#include "DialogScript.h"
#include "LocalHttpServer.h"
#include "ScreenDriver.h"
#include "ServiceCharge.h"

#include "accounts/GroupAccounts.h"
#include "clinic/frmItems.h"
#include "clinic/frmServicesHead.h"
#include "common/Documents.h"
#include "common/Globals.h"
#include "common/Session.h"
#include "common/SharedRoutines.h"
#include "common/SmsGateway.h"
#include "messaging/SmsTemplates.h"
#include "opd/ConsultationScreens.h"
#include "opd/ConsultationSms.h"
#include "opd/frmOPD.h"
#include "opd/frmPatientEntry.h"
#include "opd/frmPatientEntry22.h"
#include "platform/Http.h"
#include "ui/FaceButton.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QUrl>

using namespace vantrel;

namespace {

// The query value after `key=` in a request line, decoded.
QString requestValue(const QString& requestLine, const QString& key) {
    const QString query = requestLine.section(QLatin1Char(' '), 1, 1).section(QLatin1Char('?'), 1);
    for (const QString& pair : query.split(QLatin1Char('&')))
        if (pair.section(QLatin1Char('='), 0, 0) == key) return QUrl::fromPercentEncoding(pair.section(QLatin1Char('='), 1).toUtf8());
    return QStringLiteral("<missing>");
}

// Every row a consultation owns, column by column, for comparing two stored states.
QStringList storedRows(Database& db, qint64 id) {
    QStringList out;
    const std::pair<const char*, const char*> tables[] = {
        {"Voucher", "SELECT * FROM Voucher WHERE VoucherID = ?"},
        {"Inventory", "SELECT * FROM Inventory WHERE VoucherID = ? ORDER BY rowid"},
        {"Transaction", "SELECT * FROM \"Transaction\" WHERE VoucherID = ? ORDER BY rowid"},
        {"Ledger", "SELECT * FROM Ledger WHERE VoucherID = ? ORDER BY rowid"},
        {"Barcode", "SELECT * FROM Barcode WHERE ItemID = ? AND OT2 = 'Patient Entry' ORDER BY ON1"}};
    for (const auto& [table, sql] : tables) {
        Recordset rs = db.query(QString::fromLatin1(sql), {id});
        while (rs.next()) {
            QStringList row;
            // A save stamps its Voucher row anew (HeldRows): the stamp is no content.
            for (int i = 0; i < rs.columnCount(); ++i)
                if (rs.columnName(i) != QLatin1String("RowStamp")) row << rs.value(i).toString();
            out << QString::fromLatin1(table) + QLatin1Char(':') + row.join(QLatin1Char('|'));
        }
    }
    return out;
}

} // namespace

class PatientEntry22Test : public ConsultationFixture {
protected:
    void SetUp() override {
        ConsultationFixture::SetUp();
        createDatabase(home.file(QStringLiteral("Rirurizur12.mdb")), commonDbPassword(), DbKind::Register);
        RegisterDb = Database::open(home.file(QStringLiteral("Rirurizur12.mdb")), commonDbPassword());
        db().exec(QStringLiteral("DELETE FROM Company"));
        db().exec(QStringLiteral("INSERT INTO Company (CompanyName, address, city) VALUES ('Sunrise Clinic', 'MG Road', 'Pune')"));
        Session.CurrentCompanyName = QStringLiteral("Sunrise Clinic");
        freshScreens();
    }
    void TearDown() override {
        Documents::resetForTests();
        Screens::resetForTests();
        RegisterDb.close();
        ConsultationFixture::TearDown();
    }
    void freshScreens() {
        Screens::resetForTests();
        Documents::resetForTests();
        registerConsultationScreens();
    }
    qint64 visitWithMobile(const QString& patient, qint64 opdNo, const QString& mobile) {
        const qint64 v = visit(patient, opdNo, QStringLiteral("P-%1").arg(opdNo));
        db().exec(QStringLiteral("UPDATE Voucher SET ContactNo1 = ? WHERE VoucherID = ?"), {mobile, v});
        return v;
    }
    void templateOn(const QString& text) {
        switchSmsTemplate(db(), HeldRow::asItStands(saveSmsTemplate(db(), HeldRow(), kPatientAtEntry, text)), true);
    }
    // The screen opened on the consultation day (its hidden date holder, not a box the user types in).
    frmPatientEntry22* screen() {
        auto* w = Screens::get<frmPatientEntry22>();
        auto* date = w->findChild<QDateEdit*>(QStringLiteral("dtpDate"));
        date->setDate(QDate(2025, 6, 5));
        return w;
    }
    QString caption(QWidget* w, const QString& name) { return w->findChild<QWidget*>(name)->property("text").toString(); }
    qint64 consultations() { return count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Patient Entry'")); }
};

TEST_F(PatientEntry22Test, KeysFromPendingVisitToSavedWithTheText) {
    db().exec(QStringLiteral("UPDATE Items SET OM2 = 'At bedtime' WHERE ItemName = 'Cetirizine 10'"));
    const qint64 v = visitWithMobile(QStringLiteral("Asha Verma"), 7, QStringLiteral("98765 43210"));
    LocalHttpServer server(LocalHttpServer::response("200 OK", "OK 55"));
    saveSmsGateway(db(), {server.url(QStringLiteral("/push?to=")), {}, QStringLiteral("&msg=")}, {});
    templateOn(QStringLiteral("Dear {Patient Name}, {OPD No.} {Age} on {Date}, next {Next Visit Date} - {Name of Company} {patient name}"));
    DialogScript dialogs;
    dialogs.answer(QMessageBox::Ok);  // saved
    dialogs.answer(QMessageBox::No);  // "Do you want to Print"
    auto* w = screen();
    ScreenDriver d(w);
    ASSERT_TRUE(d.active());
    auto* visits = w->findChild<QComboBox*>(QStringLiteral("cboOPDNoDetail"));
    ASSERT_EQ(visits->count(), 2);
    EXPECT_EQ(visits->itemText(1), kNoVisit22);  // N.A. comes after the entries that begin with a digit; the first is selected
    EXPECT_FALSE(w->findChild<QWidget*>(QStringLiteral("fraMain"))->isEnabled());

    d.press(Qt::Key_N, Qt::AltModifier);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("cboOPDNoDetail")));
    EXPECT_EQ(caption(w, QStringLiteral("cmdNew")), QStringLiteral("&Save"));
    d.press(Qt::Key_Return);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtComplaints(0)")));
    EXPECT_EQ(caption(w, QStringLiteral("lblPerson(2)")), QStringLiteral("Patient Name : Asha Verma"));
    EXPECT_EQ(caption(w, QStringLiteral("lblPerson(6)")), QStringLiteral("Age : 34 (Male)"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Cough for a week"));

    d.press(Qt::Key_2, Qt::AltModifier);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("cboItemName")));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Cet"));  // a pick-only list: its letters search it
    d.press(Qt::Key_Return);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtMorning")));
    for (int i = 0; i < 6; ++i) d.press(Qt::Key_Return);
    // The remarks box entered shows the doses in words, over the medicine's own dosage remark.
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtMedicineRemarks")));
    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("txtMedicineRemarks"))->text().toStdString(), "1 Morning - 1 Night");
    d.press(Qt::Key_Return);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("cboItemName")));
    auto* lines = w->findChild<QTreeWidget*>(QStringLiteral("LV1"));
    ASSERT_EQ(lines->topLevelItemCount(), 1);
    EXPECT_EQ(lines->headerItem()->text(7), QStringLiteral("Disease"));
    EXPECT_EQ(lines->topLevelItem(0)->text(7).toStdString(), "1 Morning - 1 Night");
    // A line without days is refused.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Vit"));
    d.press(Qt::Key_Return);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtMorning")));
    ASSERT_TRUE(d.focus(QStringLiteral("txtDuration")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    ASSERT_TRUE(d.focus(QStringLiteral("txtMedicineRemarks")));
    d.press(Qt::Key_Return);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Enter Days"));
    EXPECT_EQ(lines->topLevelItemCount(), 1);
    dialogs.shown.clear();
    ASSERT_TRUE(d.focus(QStringLiteral("cboItemName")));

    d.press(Qt::Key_3, Qt::AltModifier);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("cboServiceName")));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Cons"));
    d.press(Qt::Key_Return);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtAmount")));
    d.press(Qt::Key_Return);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("cboServiceName")));
    ASSERT_TRUE(d.type(QStringLiteral("txtDiscountPercentage"), QStringLiteral("10")));
    d.press(Qt::Key_Return);
    d.press(Qt::Key_Return);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("cmdPaymentOptions")));
    d.press(Qt::Key_Return);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtCashAmt")));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("90"));
    ASSERT_TRUE(d.type(QStringLiteral("txtVisitDay"), QStringLiteral("7")));

    QTemporaryDir shots;
    const QString shot = qEnvironmentVariableIsSet("CONSULT22_SHOT") ? qEnvironmentVariable("CONSULT22_SHOT")
                                                                     : shots.filePath(QStringLiteral("filled22.png"));
    EXPECT_TRUE(w->grab().save(shot));

    d.press(Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.lastText() == QStringLiteral("Do you want to Print"); }));
    EXPECT_TRUE(dialogs.texts().contains(QStringLiteral("OK 55\rPatient Entry Saved"))) << dialogs.texts().join(QLatin1Char('/')).toStdString();
    ASSERT_EQ(server.requestLines().size(), 1);
    EXPECT_EQ(requestValue(server.requestLines()[0], QStringLiteral("to")), QStringLiteral("9876543210"));
    EXPECT_EQ(requestValue(server.requestLines()[0], QStringLiteral("msg")),
              QStringLiteral("Dear Patient Name : Asha Verma, OPD No. : 7 Age : 34 (Male) on 05-06-2025, next 12-06-2025 - Sunrise Clinic"
                             " {patient name}"));

    ASSERT_EQ(consultations(), 1);
    const qint64 id = count(QStringLiteral("SELECT VoucherID FROM Voucher WHERE TransactionType = 'Patient Entry'"));
    EXPECT_EQ(stockOf(v), id);
    EXPECT_EQ(caption(w, QStringLiteral("cmdNew")), QStringLiteral("&New"));  // the screen starts afresh
    EXPECT_EQ(visits->count(), 1);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT SUM(Amount1) FROM Ledger WHERE VoucherID = ? AND AccountID = 1"), {id}), 90);
    // The admission and discharge pickers are stored with it, and staged for its print.
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    EXPECT_EQ(text(QStringLiteral("SELECT OD1 || '|' || OD3 FROM Voucher WHERE VoucherID = ?"), {id}).toStdString(),
              (today + QLatin1Char('|') + today).toStdString());
    EXPECT_TRUE(text(QStringLiteral("SELECT OD2 FROM Voucher WHERE VoucherID = ?"), {id}).startsWith(today));
    EXPECT_EQ(RegisterDb.scalar(QStringLiteral("SELECT T22 FROM Printing")).toString(), QDate::currentDate().toString(QStringLiteral("dd-MMM-yy")));
    expectBooksBalanced(db());

    // The first layout opens what was saved here.
    auto* first = Screens::get<frmPatientEntry>();
    first->LoadPatientEntryForEdit(id);
    const Consultation shown = first->consultation();
    EXPECT_EQ(shown.history.value(0), QStringLiteral("Cough for a week"));
    EXPECT_EQ(shown.prescription.size(), 1u);
    EXPECT_EQ(shown.charges.services.size(), 1u);
    EXPECT_EQ(shown.nextVisit, QDate(2025, 6, 12));
    EXPECT_EQ(shown.patientIdText, QStringLiteral("P-7"));
}

// After the commit the text is sent, skipped or fails; the consultation stands in every case, one
// box tells the outcome, and the screen starts afresh.
TEST_F(PatientEntry22Test, TheTextAfterTheSave) {
    enum Switch { Off, On, OffAfterOpening, OnAfterOpening };
    struct Case {
        const char* name;
        bool gatewayUp;
        std::optional<QString> templateText;  // nothing: no template row
        Switch sw;
        QString mobile;
        const char* message;  // the text sent (the request's last field), or nullptr when none is sent
        QString box;  // the box's text; "*" marks the sender's own reason in front of the saved line
        bool connected = true;  // what the system reports of the internet connection
    };
    const QString saved = QStringLiteral("Patient Entry Saved");
    const QString answered = QStringLiteral("OK 55\rPatient Entry Saved");
    const QString hello = QStringLiteral("Hello {Patient Name}");
    const std::vector<Case> cases = {
        {"sent", true, hello, On, QStringLiteral("98111"), "Hello%20Patient%20Name%20%3A%20Asha", answered},
        {"gateway down", false, hello, On, QStringLiteral("98111"), nullptr, QStringLiteral("*")},
        {"no template", true, std::nullopt, Off, QStringLiteral("98111"), nullptr, saved},
        {"switched off", true, hello, Off, QStringLiteral("98111"), nullptr, saved},
        // The switch is read as the screen opens; the template at each sending while it is on, so a
        // switch turned off afterwards sends the template read before: none yet, an empty text.
        {"switched on after opening", true, hello, OnAfterOpening, QStringLiteral("98111"), nullptr, saved},
        {"switched off after opening", true, hello, OffAfterOpening, QStringLiteral("98111"), "", answered},
        {"no mobile", true, hello, On, {}, nullptr, saved},
        {"a template of blanks is sent as typed", true, QStringLiteral("   "), On, QStringLiteral("98111"), "%20%20%20", answered},
        {"an empty template sends an empty text", true, QString(), On, QStringLiteral("98111"), "", answered},
        {"no internet connection: nothing is tried", true, hello, On, QStringLiteral("98111"), nullptr, saved, false},
    };
    // The SMS log is there, and the patient's text writes no row into it.
    createDatabase(home.file(QStringLiteral("SMS.mdb")), commonDbPassword(), DbKind::Sms);
    SmsDb = Database::open(home.file(QStringLiteral("SMS.mdb")), commonDbPassword());
    int opdNo = 1;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        setInternetConnectedForTests(k.connected);
        db().exec(QStringLiteral("DELETE FROM BillSundry"));
        auto switchTo = [&](bool on) { db().exec(QStringLiteral("UPDATE BillSundry SET ON2 = ?"), {on ? 1 : 0}); };
        if (k.templateText) {
            templateOn(*k.templateText);
            switchTo(k.sw == On || k.sw == OffAfterOpening);
        }
        LocalHttpServer server(LocalHttpServer::response("200 OK", "OK 55"), 0);
        saveSmsGateway(db(), {k.gatewayUp ? server.url(QStringLiteral("/push?to=")) : LocalHttpServer::deadUrl(), {}, QStringLiteral("&msg=")},
                       {});
        const qint64 v = visitWithMobile(QStringLiteral("Asha"), opdNo++, k.mobile);
        const qint64 before = consultations();
        DialogScript dialogs;
        dialogs.answer(QMessageBox::Ok);
        dialogs.answer(QMessageBox::No);
        auto* w = screen();
        if (k.sw == OffAfterOpening) switchTo(false);
        if (k.sw == OnAfterOpening) switchTo(true);
        ScreenDriver d(w);
        ASSERT_TRUE(d.active());
        d.press(Qt::Key_N, Qt::AltModifier);
        ASSERT_TRUE(d.waitForFocus(QStringLiteral("cboOPDNoDetail")));
        d.press(Qt::Key_Return);
        d.press(Qt::Key_S, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.lastText() == QStringLiteral("Do you want to Print"); }));
        const QStringList boxes = dialogs.texts();
        ASSERT_EQ(boxes.size(), 2) << boxes.join(QLatin1Char('/')).toStdString();
        if (k.box == QStringLiteral("*")) {
            EXPECT_TRUE(boxes[0].endsWith(QStringLiteral("\rPatient Entry Saved"))) << boxes[0].toStdString();
            EXPECT_GT(boxes[0].size(), saved.size() + 1);
        } else {
            EXPECT_EQ(boxes[0], k.box);
        }
        const QStringList requests = server.requestLines();
        ASSERT_EQ(requests.size(), k.message ? 1 : 0) << requests.join(QLatin1Char('/')).toStdString();
        if (k.message) {
            const QString target = requests[0].section(QLatin1Char(' '), 1, 1);
            EXPECT_EQ(target.section(QStringLiteral("&msg="), 1), QString::fromUtf8(k.message)) << target.toStdString();
        }
        EXPECT_EQ(consultations(), before + 1);
        EXPECT_NE(stockOf(v), 0);
        EXPECT_EQ(caption(w, QStringLiteral("cmdNew")), QStringLiteral("&New"));
        freshScreens();
    }
    setInternetConnectedForTests(std::nullopt);
    EXPECT_EQ(SmsDb.scalar(QStringLiteral("SELECT COUNT(*) FROM Printing1")).toInt(), 0);
    SmsDb.close();
    SmsDb = Database();
    expectBooksBalanced(db());
}

// This layout reads no modify rights: a consultation opened on it keeps its buttons whatever they say.
// An opened consultation shows Delete and Print by the rights, as the first consultation screen
// does, and its Print asks the right however it is pressed; New, which also saves, stays.
TEST_F(PatientEntry22Test, AnOpenedConsultationShowsDeleteAndPrintByTheRights) {
    const qint64 id = saveConsultation(db(), consultation(visitWithMobile(QStringLiteral("Asha Verma"), 7, QStringLiteral("98111"))));
    db().exec(QStringLiteral("INSERT INTO UserProfile (Position1, Entry, ADD1, Modify1, Delete1, Print1) VALUES ('CLERK', 'Purchase', 'Y', 'N', 'N', 'N')"));
    Session.LoginUserPosition = QStringLiteral("CLERK");
    DialogScript dialogs;
    auto* s = Screens::get<frmPatientEntry22>();
    s->LoadPatientEntryForEdit(id);
    EXPECT_EQ(caption(s, QStringLiteral("cmdNew")), QStringLiteral("&Update"));
    EXPECT_FALSE(s->findChild<QWidget*>(QStringLiteral("cmdNew"))->isHidden());
    for (const char* name : {"cmdDelete", "cmdPrint"}) EXPECT_TRUE(s->findChild<QWidget*>(QLatin1String(name))->isHidden()) << name;
    s->findChild<FaceButton*>(QStringLiteral("cmdPrint"))->click();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("You have no right to print consultations")});
    EXPECT_EQ(Screens::find(QStringLiteral("frmPrint1")), nullptr);
    Session.LoginUserPosition.clear();
    expectBooksBalanced(db());
}

// A consultation opened on either layout and saved again there stores exactly what it stored.
TEST_F(PatientEntry22Test, EitherLayoutRewritesAConsultationUnchanged) {
    const qint64 v = visitWithMobile(QStringLiteral("Asha Verma"), 7, QStringLiteral("98111"));
    Consultation c = consultation(v, {{0, QStringLiteral("Consultation"), 100}, {0, QStringLiteral("Blood Test"), 50}});
    c.patientIdText = QStringLiteral("P-7 typed");
    c.visitLine = QStringLiteral("7 ( Vch No 7 Dt : 05-06) Asha Verma");
    c.vitals = {QStringLiteral("120/80"), QStringLiteral("72"), {}, QStringLiteral("61"), {}};
    c.photo = QStringLiteral("/tmp/asha.png");
    c.nextVisit = QDate(2025, 6, 12);
    c.remarks = QStringLiteral("review");
    c.charges.discount = 15;
    c.charges.discountPercentage = 10;
    c.charges.split.cash = 100;
    c.charges.split.credit = 35;
    c.charges.split.creditAccount = RowPick{0, QStringLiteral("Ravi Traders")};
    // The account lists of both layouts always hold a choice, as a consultation saved on them keeps it.
    c.charges.split.cardAccount = c.charges.split.eWalletAccount = c.charges.split.bankAccount = RowPick{0, QStringLiteral("City Bank")};
    c.prescription.push_back(prescriptionLine(0, QStringLiteral("Paracetamol 500"), QStringLiteral("1/2"), {}, {}, QStringLiteral("1"),
                                              QStringLiteral("5"), {}, QStringLiteral("after food")));
    // The grid shows the stored rows one under the other, so rows kept without gaps come back as they were.
    c.attachments = {{0, QStringLiteral("X-ray"), QStringLiteral("/tmp/x.png")}, {1, QStringLiteral("Report"), QStringLiteral("/tmp/r.pdf")}};
    c.admission = QDateTime(QDate(2025, 6, 5), QTime(10, 30));
    c.discharge = QDateTime(QDate(2025, 6, 6), QTime(18, 0));
    const qint64 id = saveConsultation(db(), c);
    const QStringList stored = storedRows(db(), id);
    ASSERT_FALSE(stored.isEmpty());

    for (const char* layout : {"frmPatientEntry22", "frmPatientEntry"}) {
        SCOPED_TRACE(layout);
        DialogScript dialogs;
        dialogs.answer(QMessageBox::Ok);
        dialogs.answer(QMessageBox::No);
        QWidget* w = nullptr;
        if (QLatin1String(layout) == QLatin1String("frmPatientEntry22")) {
            auto* s = Screens::get<frmPatientEntry22>();
            s->LoadPatientEntryForEdit(id);
            EXPECT_EQ(caption(s, QStringLiteral("cmdNew")), QStringLiteral("&Update"));
            EXPECT_TRUE(s->findChild<QWidget*>(QStringLiteral("cmdDelete"))->isEnabled());
            w = s;
        } else {
            auto* s = Screens::get<frmPatientEntry>();
            s->LoadPatientEntryForEdit(id);
            w = s;
        }
        ScreenDriver d(w);
        ASSERT_TRUE(d.active());
        d.press(Qt::Key_U, Qt::AltModifier);  // "&Update"
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.lastText() == QStringLiteral("Do you want to Print"); }))
            << dialogs.texts().join(QLatin1Char('/')).toStdString();
        const QStringList again = storedRows(db(), id);
        EXPECT_EQ(again.size(), stored.size());
        for (int i = 0; i < std::min(again.size(), stored.size()); ++i)
            EXPECT_EQ(again[i].toStdString(), stored[i].toStdString());
        EXPECT_EQ(stockOf(v), id);
        freshScreens();
    }
    expectBooksBalanced(db());
}

// The second layout's figures come from the same routine as the first's: a service added to a
// reopened consultation moves the balance at once; the rest is refused until a credit account is
// chosen, then stored, posted and printed as shown; the next consultation starts with none chosen.
TEST_F(PatientEntry22Test, ARestShownIsTheRestStoredPostedAndPrinted) {
    const qint64 v = visitWithMobile(QStringLiteral("Asha Verma"), 7, QStringLiteral("98111"));
    Consultation c = consultation(v, {{0, QStringLiteral("Consultation"), 100}});
    c.charges.split.cash = 100;
    const qint64 id = saveConsultation(db(), c);
    DialogScript dialogs;
    auto* w = Screens::get<frmPatientEntry22>();
    w->LoadPatientEntryForEdit(id);
    ScreenDriver d(w);
    ASSERT_TRUE(d.active());
    d.press(Qt::Key_3, Qt::AltModifier);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("cboServiceName")));
    chargeService(d, w->findChild<QComboBox*>(QStringLiteral("cboServiceName")), "Dressing");
    if (HasFatalFailure()) return;
    const auto shown = [w] {
        return w->findChild<QLineEdit*>(QStringLiteral("txtReceiptAmt"))->text() + QLatin1Char('|') +
               w->findChild<QLineEdit*>(QStringLiteral("txtBalanceAmt"))->text();
    };
    EXPECT_EQ(shown(), QStringLiteral("100.00|30.00"));
    auto* credit = w->findChild<QComboBox*>(QStringLiteral("cboPaymentMode"));
    EXPECT_EQ(credit->currentText(), QString());
    d.press(Qt::Key_U, Qt::AltModifier);  // "&Update"
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.shown.isEmpty(); }));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("No Account has been Selected against credit amount")});
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT ON20 FROM Voucher WHERE VoucherID = ?"), {id}), 0);
    credit->setCurrentIndex(credit->findText(QStringLiteral("Ravi Traders")));
    dialogs.answer(QMessageBox::Ok);
    dialogs.answer(QMessageBox::No);
    d.press(Qt::Key_U, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.lastText() == QStringLiteral("Do you want to Print"); }))
        << dialogs.texts().join(QLatin1Char('/')).toStdString();
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT ON20 FROM Voucher WHERE VoucherID = ?"), {id}), 30);
    EXPECT_DOUBLE_EQ(RegisterDb.scalar(QStringLiteral("SELECT ON6 FROM Printing")).toDouble(), 30);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT SUM(Amount1) FROM Ledger WHERE VoucherID = ? AND AccountID = ?"), {id, debtor}), 30);
    EXPECT_EQ(credit->currentText(), QString());
    expectBooksBalanced(db());
}

TEST_F(PatientEntry22Test, TextFieldsAndPatientSearch) {
    VisitDetails visit;
    visit.opdNo = QStringLiteral("12");
    visit.patientName = QStringLiteral("Test Patient");
    visit.age = QStringLiteral("30");
    visit.gender = QStringLiteral("Male");
    const ConsultationSmsFields f{QDate(2024, 3, 1), visit, QDate(2024, 3, 5), QStringLiteral("Sunrise"), QDate(2024, 3, 2)};
    struct Case {
        QString text;
        QString sent;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("Dear {Patient Name}, {Next Visit Date}"), QStringLiteral("Dear Patient Name : Test Patient, 05-03-2024")},
        {QStringLiteral("{OPD No.} {Age}"), QStringLiteral("OPD No. : 12 Age : 30 (Male)")},
        {QStringLiteral("{Date}/{Current Date} {Name of Company} {Bill No.}"), QStringLiteral("01-03-2024/02-03-2024 Sunrise {Bill No.}")},
        {QStringLiteral("{patient name}"), QStringLiteral("{patient name}")},
        {QStringLiteral("No fields"), QStringLiteral("No fields")},
        {QString(), QString()},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text.toStdString());
        EXPECT_EQ(consultationSms(k.text, f), k.sent);
    }
    // A sending reads the template while it is switched on, else keeps the one read before.
    db().exec(QStringLiteral("DELETE FROM BillSundry"));
    EXPECT_FALSE(consultationSmsSwitchedOn(db()));
    EXPECT_EQ(consultationSmsTemplate(db(), QStringLiteral("earlier")), QStringLiteral("earlier"));
    templateOn(QStringLiteral("Now {Age}"));
    EXPECT_TRUE(consultationSmsSwitchedOn(db()));
    EXPECT_EQ(consultationSmsTemplate(db(), QStringLiteral("earlier")), QStringLiteral("Now {Age}"));
    db().exec(QStringLiteral("UPDATE BillSundry SET ON2 = 0"));
    EXPECT_FALSE(consultationSmsSwitchedOn(db()));
    EXPECT_EQ(consultationSmsTemplate(db(), QStringLiteral("earlier")), QStringLiteral("earlier"));
    // An older file's second row of the event, switched off: the first row, which the template
    // window shows, decides the switch and gives the text.
    db().exec(QStringLiteral("UPDATE BillSundry SET ON2 = 1"));
    db().exec(QStringLiteral("INSERT INTO BillSundry (BillSundryID, BillSundryName, OM1, ON2)"
                             " SELECT MAX(BillSundryID) + 1, ?, 'Later {Date}', 0 FROM BillSundry"),
              {kPatientAtEntry});
    EXPECT_TRUE(consultationSmsSwitchedOn(db()));
    EXPECT_EQ(consultationSmsTemplate(db(), QStringLiteral("earlier")), QStringLiteral("Now {Age}"));

    // The search lists any visit, taken up or not, by the typed beginnings.
    const qint64 ravi = visitWithMobile(QStringLiteral("Ravi Kumar"), 1, QStringLiteral("98100"));
    visitWithMobile(QStringLiteral("Rajesh"), 2, QStringLiteral("97200"));
    visitWithMobile(QStringLiteral("Bina"), 3, QStringLiteral("98300"));
    saveConsultation(db(), consultation(ravi));
    auto names = [&](const QString& n, const QString& g, const QString& m) {
        QStringList out;
        for (const VisitSearchRow& r : searchVisits(db(), n, g, m)) out << r.patientName;
        return out;
    };
    EXPECT_EQ(names({}, {}, {}), (QStringList{"Ravi Kumar", "Rajesh", "Bina"}));
    EXPECT_EQ(names(QStringLiteral("ra"), {}, {}), (QStringList{"Ravi Kumar", "Rajesh"}));
    EXPECT_EQ(names(QStringLiteral("r*sh"), {}, {}), (QStringList{"Rajesh"}));
    EXPECT_EQ(names({}, {}, QStringLiteral("98")), (QStringList{"Ravi Kumar", "Bina"}));
    EXPECT_EQ(names(QStringLiteral("%"), {}, {}), QStringList());  // no pattern of the engine's
    EXPECT_EQ(names({}, QStringLiteral("Moh"), {}).size(), 3);
}

// Edit opens the chosen record in its master; F3 (or New) then starts that master afresh with the
// caller tag it answers on closing.
// A delete that the database refuses ends in the error box under the program's title; the
// consultation and its visit's link stay.
TEST_F(PatientEntry22Test, AFailedDeleteShowsTheErrorBoxUnderTheProgramsTitle) {
    const qint64 v = visitWithMobile(QStringLiteral("Asha Verma"), 7, QStringLiteral("98111"));
    const qint64 id = saveConsultation(db(), consultation(v));
    auto* s = Screens::get<frmPatientEntry22>();
    s->LoadPatientEntryForEdit(id);
    db().exec(QStringLiteral("CREATE TEMP TRIGGER keepVoucher BEFORE DELETE ON Voucher BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    DialogScript dialogs;
    dialogs.answer(QMessageBox::Yes);
    s->findChild<QAbstractButton*>(QStringLiteral("cmdDelete"))->click();
    ASSERT_EQ(dialogs.shown.size(), 2) << dialogs.texts().join(QLatin1Char('/')).toStdString();
    EXPECT_EQ(dialogs.shown[0].title, QString());
    EXPECT_TRUE(dialogs.shown[1].text.startsWith(QStringLiteral("Error "))) << dialogs.shown[1].text.toStdString();
    EXPECT_EQ(dialogs.shown[1].title, applicationTitle());
    db().exec(QStringLiteral("DROP TRIGGER keepVoucher"));
    EXPECT_EQ(consultations(), 1);
    EXPECT_EQ(stockOf(v), id);
    expectBooksBalanced(db());
}

// At opening each list says its own failure and the lists after it are still filled: the medicines
// and banks in the error box, the payment modes without an icon under the program's title.
TEST_F(PatientEntry22Test, EachOpeningListReportsItsOwnFailureAndTheOthersFill) {
    visitWithMobile(QStringLiteral("Asha Verma"), 7, QStringLiteral("98111"));
    // Tables of the connection's own that stand in front of the company's and lack their columns.
    db().exec(QStringLiteral("CREATE TEMP TABLE Items (x)"));
    db().exec(QStringLiteral("CREATE TEMP TABLE Account (x)"));
    DialogScript dialogs;
    auto* s = Screens::get<frmPatientEntry22>();
    db().exec(QStringLiteral("DROP TABLE temp.Items"));
    db().exec(QStringLiteral("DROP TABLE temp.Account"));
    ASSERT_EQ(dialogs.shown.size(), 3) << dialogs.texts().join(QLatin1Char('/')).toStdString();
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(dialogs.shown[i].text.startsWith(QStringLiteral("Error "))) << i;
        EXPECT_EQ(dialogs.shown[i].icon, QMessageBox::Information) << i;
        EXPECT_EQ(dialogs.shown[i].title, QString()) << i;
    }
    EXPECT_TRUE(dialogs.shown[2].text.startsWith(QStringLiteral("Error ")));
    EXPECT_EQ(dialogs.shown[2].icon, QMessageBox::NoIcon);
    EXPECT_EQ(dialogs.shown[2].title, applicationTitle());
    const qint64 heads = count(QStringLiteral("SELECT COUNT(*) FROM ServiceHead"));
    ASSERT_GT(heads, 0);
    EXPECT_EQ(s->findChild<QComboBox*>(QStringLiteral("cboServiceName"))->count(), heads);
    EXPECT_EQ(s->findChild<QComboBox*>(QStringLiteral("cboOPDNoDetail"))->count(), 2);
    EXPECT_FALSE(s->findChild<QWidget*>(QStringLiteral("cmdNew"))->isHidden());
}

// A register whose designs cannot be read still opens the screen, and its prints go to the designed
// formats, as when designs of the kind are there.
TEST_F(PatientEntry22Test, AnUnreadableDesignTableLeavesTheDesignedPrint) {
    const qint64 id = saveConsultation(db(), consultation(visitWithMobile(QStringLiteral("Asha Verma"), 7, QStringLiteral("98111"))));
    RegisterDb.exec(QStringLiteral("CREATE TEMP TABLE Design (x)"));
    DialogScript dialogs;
    frmPatientEntry22* s = nullptr;
    EXPECT_NO_THROW(s = Screens::get<frmPatientEntry22>());
    RegisterDb.exec(QStringLiteral("DROP TABLE temp.Design"));
    ASSERT_TRUE(s);
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join(QLatin1Char('/')).toStdString();
    s->LoadPatientEntryForEdit(id);
    s->findChild<QAbstractButton*>(QStringLiteral("cmdPrint"))->click();
    EXPECT_TRUE(Screens::find(QStringLiteral("frmPrintBill")));
    EXPECT_FALSE(Screens::find(QStringLiteral("frmPrint1")));
}

TEST_F(PatientEntry22Test, EditButtonsAndF3OpenTheMasters) {
    // The visit screen opens a visit only when its doctor is in the doctor list.
    db().exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, AccountsGroupID) VALUES (?, ?, ?)"),
              {db().nextNumber(QStringLiteral("Account"), QStringLiteral("AccountID")), QStringLiteral("Dr. Rao"), vantrel::kDoctorsGroup});
    visit(QStringLiteral("Asha Verma"), 7);
    auto* w = screen();
    ScreenDriver d(w);
    ASSERT_TRUE(d.active());
    d.press(Qt::Key_N, Qt::AltModifier);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("cboOPDNoDetail")));
    auto* medicine = w->findChild<QComboBox*>(QStringLiteral("cboItemName"));
    auto* service = w->findChild<QComboBox*>(QStringLiteral("cboServiceName"));

    struct Step {
        const char* tab;      // tab button to press first, or nullptr
        const char* trigger;  // an edit button to click, or the list to press F3 in
        bool f3;
        const char* master;
        const char* nameBox;
        const char* name;     // what the master's name box then shows
        const char* save;     // its Save caption
        const char* tag;      // its caller tag, or nullptr when it keeps no tag box
    };
    const Step steps[] = {
        {nullptr, "cmdEdit(1)", false, "frmOPD", "txtPatientName", "Asha Verma", "&Update", nullptr},
        {nullptr, "cboOPDNoDetail", true, "frmOPD", "txtPatientName", "", "&Save", nullptr},
        {"cmdVisit(1)", "cmdEdit(3)", false, "frmItems", "txtItemName", "Vitamin C", "&Update", ""},
        {nullptr, "cboItemName", true, "frmItems", "txtItemName", "", "&Save", "PATIENTENTRY"},
        {"cmdVisit(2)", "cmdEdit(9)", false, "frmServicesHead", "txtServiceName", "Blood Test", "&Update", ""},
        {nullptr, "cboServiceName", true, "frmServicesHead", "txtServiceName", "", "&Save", "PatientEntry"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.trigger);
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        if (s.tab) qobject_cast<QAbstractButton*>(d.control(QString::fromLatin1(s.tab)))->click();
        medicine->setCurrentIndex(medicine->findText(QStringLiteral("Vitamin C")));
        service->setCurrentText(QStringLiteral("Blood Test"));
        if (s.f3) {
            ASSERT_TRUE(d.focus(QString::fromLatin1(s.trigger)));
            d.press(Qt::Key_F3);
        } else {
            qobject_cast<QAbstractButton*>(d.control(QString::fromLatin1(s.trigger)))->click();
        }
        QWidget* m = Screens::find(QString::fromLatin1(s.master));
        ASSERT_TRUE(QTest::qWaitFor([m] { return m && m->isVisible(); }));
        EXPECT_EQ(m->findChild<QLineEdit*>(QString::fromLatin1(s.nameBox))->text(), QString::fromLatin1(s.name));
        EXPECT_EQ(m->findChild<QAbstractButton*>(QStringLiteral("cmdSave"))->text(), QString::fromLatin1(s.save));
        if (s.tag) {
            EXPECT_EQ(m->findChild<QLineEdit*>(QStringLiteral("txtEntryFocus"))->text(), QString::fromLatin1(s.tag));
        }
    }
    EXPECT_FALSE(Screens::find<frmServicesHead>()->findChild<QWidget*>(QStringLiteral("cmdDelete"))->isEnabled());
}

// The visit taken by Enter is the one stored, whichever line the list shows at the save; the
// patient's text goes with the first save, and a correction texts nobody.
TEST_F(PatientEntry22Test, TheTakenVisitsLineIsStoredAndACorrectionTextsNobody) {
    visitWithMobile(QStringLiteral("Asha Verma"), 7, QStringLiteral("98111"));
    visitWithMobile(QStringLiteral("Ravi Kumar"), 8, QStringLiteral("98222"));
    LocalHttpServer server(LocalHttpServer::response("200 OK", "OK 55"), 0);
    saveSmsGateway(db(), {server.url(QStringLiteral("/push?to=")), {}, QStringLiteral("&msg=")}, {});
    templateOn(QStringLiteral("Dear {Patient Name}"));
    setInternetConnectedForTests(true);
    const auto online = qScopeGuard([] { setInternetConnectedForTests(std::nullopt); });
    DialogScript dialogs;
    for (int i = 0; i < 2; ++i) {
        dialogs.answer(QMessageBox::Ok);  // saved
        dialogs.answer(QMessageBox::No);  // "Do you want to Print"
    }
    auto* w = screen();
    ScreenDriver d(w);
    ASSERT_TRUE(d.active());
    auto* visits = w->findChild<QComboBox*>(QStringLiteral("cboOPDNoDetail"));
    d.press(Qt::Key_N, Qt::AltModifier);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("cboOPDNoDetail")));
    const QString ashasLine = visits->currentText();
    ASSERT_TRUE(ashasLine.endsWith(QStringLiteral("Asha Verma"))) << ashasLine.toStdString();
    d.press(Qt::Key_Return);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtComplaints(0)")));
    EXPECT_EQ(caption(w, QStringLiteral("lblPerson(2)")), QStringLiteral("Patient Name : Asha Verma"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Cough"));
    // Down in the list moves its line to the next patient; nothing takes that visit.
    ASSERT_TRUE(d.focus(QStringLiteral("cboOPDNoDetail")));
    d.press(Qt::Key_Down);
    ASSERT_TRUE(visits->currentText().endsWith(QStringLiteral("Ravi Kumar"))) << visits->currentText().toStdString();
    d.press(Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.lastText() == QStringLiteral("Do you want to Print"); }))
        << dialogs.texts().join(QLatin1Char('/')).toStdString();
    ASSERT_EQ(consultations(), 1);
    const qint64 id = count(QStringLiteral("SELECT VoucherID FROM Voucher WHERE TransactionType = 'Patient Entry'"));
    EXPECT_EQ(text(QStringLiteral("SELECT OM7 FROM Voucher WHERE VoucherID = ?"), {id}), ashasLine);
    EXPECT_EQ(text(QStringLiteral("SELECT PatientName FROM Voucher WHERE VoucherID = ?"), {id}), QStringLiteral("Asha Verma"));
    ASSERT_EQ(server.requestLines().size(), 1);
    EXPECT_EQ(requestValue(server.requestLines()[0], QStringLiteral("to")), QStringLiteral("98111"));

    // Reopened, corrected and updated: stored again, and no second text.
    dialogs.shown.clear();
    w->LoadPatientEntryForEdit(id);
    ASSERT_TRUE(d.focus(QStringLiteral("txtComplaints(0)")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" since Monday"));
    d.press(Qt::Key_U, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.lastText() == QStringLiteral("Do you want to Print"); }))
        << dialogs.texts().join(QLatin1Char('/')).toStdString();
    EXPECT_TRUE(dialogs.texts().contains(QStringLiteral("Patient Entry Saved"))) << dialogs.texts().join(QLatin1Char('/')).toStdString();
    EXPECT_EQ(text(QStringLiteral("SELECT OM1 FROM Voucher WHERE VoucherID = ?"), {id}), QStringLiteral("Cough since Monday"));
    EXPECT_EQ(text(QStringLiteral("SELECT OM7 FROM Voucher WHERE VoucherID = ?"), {id}), ashasLine);
    EXPECT_EQ(server.requestLines().size(), 1) << "a correction texted the patient again";
}
