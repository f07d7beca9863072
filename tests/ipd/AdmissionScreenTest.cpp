/*
 * Drives the patient admission screen with simulated key presses, mouse clicks and direct calls,
 * then checks what it leaves behind: box texts, dialogs, Account, Voucher and Ledger rows, the
 * print rows staged in RegisterDb, PDF text and an exported workbook. The tests usually follow one
 * path: prepare rows with saveAdmission or plain SQL, build a frmAdmission, let a ScreenDriver
 * activate it and move the focus, queue dialog answers in a DialogScript, act, and compare.
 * Rights, designs and field definitions have to be in place before the screen that reads them is
 * built or used. Several tests end by asking that the books still balance. The screen registry,
 * the session's role and RegisterDb are shared by the whole process, so steps that depend on them
 * are sensitive to order.
 */
#include "Books.h"
#include "DialogScript.h"
#include "IpdFixture.h"
#include "IpdScreenFixture.h"
#include "ScreenDriver.h"

#include "accounts/AccountScreens.h"
#include "clinic/ClinicScreens.h"
#include "clinic/PatientSearch.h"
#include "common/Documents.h"
#include "common/Pictures.h"
#include "common/Screens.h"
#include "common/SharedRoutines.h"
#include "company/SchemaCatalogue.h"
#include "ipd/AdmissionPrint.h"
#include "ipd/IpdScreens.h"
#include "CharacterLimit.h"
#include "ipd/frmAdmission.h"
#include "ipd/frmAdmissionList.h"
#include "platform/SheetReader.h"
#include "printing/BillValues.h"
#include "printing/PdfFiles.h"
#include "printing/Staging.h"
#include "ui/EditGrid.h"
#include "ui/FaceButton.h"

#include <QComboBox>
#include <QPointer>
#include <QDateEdit>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRadioButton>
#include <QTreeWidget>

using namespace vantrel;

namespace {

// Adds two helpers to the admission fixture; the names used without a declaration here, such as
// entry, user, db, count and home, are inherited or come from the included headers.
class AdmissionScreenTest : public IpdScreenFixture<IpdFixture> {
protected:
    // The result of findChild is used at once, so a misspelt object name, or a name that belongs
    // to a combo box, crashes the test instead of failing an expectation. Combo boxes are read
    // through currentText() for that reason.
    QString boxText(frmAdmission* s, const char* name) { return s->findChild<QLineEdit*>(QLatin1String(name))->text(); }
    // A picture and a file that is no picture, both named as pictures.
    std::pair<QString, QString> photoFiles() {
        // One flat colour is enough: the photo tests need an image that decodes and that differs
        // from the blank patient photo once it is scaled into the frame.
        QImage picture(40, 50, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        const QString jpg = home.file(QStringLiteral("patient.jpg"));
        EXPECT_TRUE(picture.save(jpg, "JPG"));
        // The name ends in .jpg while the bytes are plain text, so a check of the extension would
        // accept it and only an attempt to decode the contents can tell the two apart.
        const QString notPicture = home.file(QStringLiteral("notes.jpg"));
        QFile f(notPicture);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("plain text");
        // The text file is closed, and its bytes flushed, when f is destroyed on return; the
        // caller gets the paths after that.
        return {jpg, notPicture};
    }
};

// Walks the whole form with Return as a desk would, so it fixes the focus order as well as the
// figures: 15000 for the package, less 10 percent is 13500, less an advance of 5000 leaves 8500.
// The same numbers are then looked for in the account, the ledger and the printed slip.
TEST_F(AdmissionScreenTest, KeysAloneAdmitAPatientWithPackageDiscountAndAdvance) {
    auto* s = new frmAdmission;
    ScreenDriver d(s);
    ASSERT_TRUE(d.active());
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtDate")));
    // The answers are queued in the order the save asks its questions, and before the save is
    // triggered, because the dialogs appear while the key press is still being handled.
    DialogScript dialogs;
    dialogs.answer(QMessageBox::Ok);  // "New Patient Registration Saved "
    dialogs.answer(QMessageBox::No);  // "Do You Want to Print"

    const auto key = [&](Qt::Key k) { d.press(k); };
    // The text goes to whichever widget has the focus at the moment of the call. If an earlier
    // Return did not move on, the text lands in the wrong box, which is why the walk stops at
    // intervals to wait for a named box.
    const auto typeAndEnter = [&](const QString& text) {
        QTest::keyClicks(QApplication::focusWidget(), text);
        key(Qt::Key_Return);
    };
    // The date box opens filled, so its text is selected first and the typed date replaces it
    // instead of being added to it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("05-06-2025"));
    EXPECT_EQ(boxText(s, "txtDate"), QStringLiteral("05-06-2025"));
    key(Qt::Key_Return);
    // The time control is compared by pointer, not by object name. On failure the message gives
    // the focused box, the date text and any dialogs, since a refused date would also hold the
    // focus back.
    ASSERT_TRUE(QTest::qWaitFor([&] { return s->dtpTime->hasFocus(); }))
        << d.focused().toStdString() << " " << boxText(s, "txtDate").toStdString() << " " << dialogs.texts().join(QLatin1Char('|')).toStdString();
    key(Qt::Key_Return);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtPatientRegdNo")));
    // No admission exists yet, so the first number proposed is 1; it becomes the start of the
    // account name checked after the save.
    EXPECT_EQ(boxText(s, "txtPatientRegdNo"), QStringLiteral("1"));
    key(Qt::Key_Return);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtName")));
    key(Qt::Key_Return);  // an empty name keeps the focus
    EXPECT_EQ(d.focused(), QStringLiteral("txtName"));
    // The apostrophe is deliberate test data: the name has to come through the SQL of the save and
    // the printed slip unchanged.
    typeAndEnter(QStringLiteral("Asha O'Neil"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return s->cboFatherName->hasFocus(); }));
    typeAndEnter(QStringLiteral("Ram"));
    // Unlike the name, these boxes let Return pass while they are empty.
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
    // Moves off the first entry of the list to the staff member whose id is expected in PayeeID
    // below.
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    key(Qt::Key_Return);  // card no.
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("cboPackageName")));
    EXPECT_EQ(boxText(s, "txtAmount"), QString());  // the price comes when the package box is left
    // Down and Up both change the chosen package and end on Delivery again. A price filled in on a
    // change of choice would already show here; it has to wait until Return leaves the box.
    key(Qt::Key_Down);  // Observation, price 0
    key(Qt::Key_Up);    // back to Delivery: still nothing proposed
    EXPECT_EQ(boxText(s, "txtAmount"), QString());
    key(Qt::Key_Return);
    EXPECT_EQ(boxText(s, "txtAmount"), QStringLiteral("15000"));
    key(Qt::Key_Return);  // amount kept
    // The percentage is worked out on the package amount: 10 percent of 15000 is 1500, and 15000
    // less 1500 is the net 13500. The discount is shown with two decimals, the net without.
    typeAndEnter(QStringLiteral("10"));
    EXPECT_EQ(boxText(s, "txtDicsountAmt"), QStringLiteral("1500.00"));
    EXPECT_EQ(boxText(s, "txtNetAmt"), QStringLiteral("13500"));
    key(Qt::Key_Return);  // discount amount
    key(Qt::Key_Return);  // net
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtAdvance")));
    typeAndEnter(QStringLiteral("5000"));
    // The balance is the net less the advance: 13500 - 5000 = 8500.
    EXPECT_EQ(boxText(s, "txtBalAmt"), QStringLiteral("8500"));
    key(Qt::Key_Return);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtNotes")));
    // The notes take 50 characters.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Admitted for observation after a fall at home; x-ray due"));
    // The typed sentence has 56 characters. The box stops at 50, so the last six, "ay due", are
    // dropped and the text ends in "x-r"; the stored note is checked for the same length.
    EXPECT_EQ(s->findChild<QPlainTextEdit*>(QStringLiteral("txtNotes"))->toPlainText(),
              QStringLiteral("Admitted for observation after a fall at home; x-r"));

    // Alt+S is the mnemonic of the "&Save" caption, so the save too is reached without the mouse.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
    // Both dialogs must have appeared before the rows are read, since the question about printing
    // follows the message that the admission was saved.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.shown.size() >= 2; }));
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("New Patient Registration Saved "), QStringLiteral("Do You Want to Print")}));

    // An admission is stored as an Account row of group 56, and the same condition picks out
    // admissions throughout these tests.
    Recordset a = db().query(QStringLiteral("SELECT * FROM Account WHERE AccountsGroupID = 56"));
    ASSERT_TRUE(a.next());
    const qint64 accountId = a.integer(QStringLiteral("AccountID"));
    // The account name is built from the registration number and the patient's name, "1" and "Asha
    // O'Neil" joined by " - ".
    EXPECT_EQ(a.text(QStringLiteral("AccountName")), QStringLiteral("1 - Asha O'Neil"));
    EXPECT_EQ(a.text(QStringLiteral("CSTNo")), QStringLiteral("Ram"));
    // The date was typed day first and is stored year first, so 05-06-2025 has to come back as 5
    // June and not as 6 May.
    EXPECT_EQ(a.text(QStringLiteral("OD1")), QStringLiteral("2025-06-05"));
    EXPECT_EQ(a.integer(QStringLiteral("DoctorID")), doctorId);
    EXPECT_EQ(a.integer(QStringLiteral("PayeeID")), staffId);
    EXPECT_EQ(a.number(QStringLiteral("ON4")), 13500);
    EXPECT_EQ(a.number(QStringLiteral("ON6")), 8500);
    EXPECT_EQ(a.text(QStringLiteral("OM1")).size(), 50);
    // ON7 holds the id of the admission's own voucher, the link from the account to its ledger
    // rows.
    const qint64 voucherId = a.integer(QStringLiteral("ON7"));
    // The admission with an advance posts four ledger rows under its voucher. Those on the
    // patient's account add up to what is still owed, 8500, which is the 13500 charged less the
    // 5000 paid.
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
    // Reads the rows the save left staged in RegisterDb, so nothing may stage another report
    // between the save and this export.
    exportStagedReport(RegisterDb, admissionSlipFile(), pdf);
    QProcess p;
    // Needs the pdftotext program on the path. The -layout option keeps a label and its value on
    // one line, which the searches below rely on, and "-" sends the text to standard output.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // Also false when the program could not be started, so a machine without it fails here and not
    // at the text searches.
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("Asha O'Neil"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Net Amount : 13500.00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Balance Amt : 8500.00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("05-Jun-25"))) << text.toStdString();
    s->close();
}

// The registration box proposes the next number; another desk admits a patient under it before this
// one saves: the proposal left as it is takes the next number free at the save, and the slip carries
// it. A number typed over the proposal is kept; one that an account has already is refused.
TEST_F(AdmissionScreenTest, AProposalLeftAsItIsIsTakenAtTheSaveAndATypedNumberIsKept) {
    auto* s = new frmAdmission;
    ScreenDriver d(s);
    ASSERT_TRUE(d.active());
    DialogScript dialogs;
    // An empty typed text means the proposal is left alone; a null saved name marks the case in
    // which nothing may be written.
    const struct { const char* typed; const char* saved; const char* said; } cases[] = {
        {"", "2 - This Desk", "New Patient Registration Saved "},
        {"40", "40 - This Desk", "New Patient Registration Saved "},
        {"3", nullptr, "Patient ID Already Exits"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(d.focus(QStringLiteral("txtPatientRegdNo")));
        const qint64 proposed = boxText(s, "txtPatientRegdNo").toLongLong();
        // The proposal is one above the highest number in use, not one above the number of
        // admissions: after 40 has been saved the next is 41.
        EXPECT_EQ(proposed, count(QStringLiteral("SELECT MAX(RegdNo) FROM Account WHERE AccountsGroupID = 56")) + 1);
        if (*c.typed) s->txtPatientRegdNo->setText(QLatin1String(c.typed));
        // Saved straight to the database after the screen made its proposal, so the screen still
        // shows a number that is no longer free.
        AdmissionEntry other = entry(0, 0);
        other.name = QStringLiteral("Other Desk");
        other.regdNoText = QString::number(proposed);
        saveAdmission(db(), other, user());
        // Counted after the other desk's save, so a difference later on could come only from this
        // screen.
        const qint64 before = count(QStringLiteral("SELECT COUNT(*) FROM Account WHERE AccountsGroupID = 56"));
        // The name, doctor and package are filled in again in each round, because a successful
        // save clears the form for the next entry.
        s->txtName->setText(QStringLiteral("This Desk"));
        s->cboDoctorName->setCurrentText(QStringLiteral("Dr Rao"));
        s->cboPackageName->setCurrentText(QStringLiteral("Observation"));
        dialogs.answer(QMessageBox::Ok);
        dialogs.answer(QMessageBox::No);  // "Do You Want to Print"
        // The number of dialogs so far is also the index of the first one that this press brings
        // up; the assertion on the size guards that access.
        const qsizetype shown = dialogs.shown.size();
        QTest::mouseClick(s->cmdSave, Qt::LeftButton);
        ASSERT_GT(dialogs.shown.size(), shown);
        EXPECT_EQ(dialogs.shown[shown].text, QLatin1String(c.said));
        if (c.saved) {
            // The highest AccountID is the row written last, here the one this screen has just
            // saved.
            EXPECT_EQ(text(QStringLiteral("SELECT AccountName FROM Account WHERE AccountsGroupID = 56 ORDER BY AccountID DESC LIMIT 1")),
                      QLatin1String(c.saved));
            // The staged slip must carry the number finally given, not the one first proposed: "2
            // - This Desk" in the first round, although the box showed 1.
            EXPECT_EQ(RegisterDb.scalar(QStringLiteral("SELECT T1 FROM Printing")).toString(), QLatin1String(c.saved));
        } else {
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Account WHERE AccountsGroupID = 56")), before);
            // After the refusal the focus goes to the number box, where the desk can correct it.
            EXPECT_EQ(d.focused(), QStringLiteral("txtPatientRegdNo"));
        }
    }
    expectBooksBalanced(db());
    s->close();
}

// Opens the master screens from the admission screen, adds rows while they are open, and closes
// them. The new row must then be in the matching list while the other choices on the form stay as
// they were.
TEST_F(AdmissionScreenTest, MasterButtonsAndF3OpenTheMasterTaggedAndItsClosingReloadsOnlyItsList) {
    registerClinicScreens();
    registerAccountScreens();
    auto* s = new frmAdmission;
    ScreenDriver d(s);
    ASSERT_TRUE(d.active());
    // A bed and a doctor other than the first entries are chosen, so a reload that falls back to
    // the start of a list would show.
    s->cboBedName->setCurrentText(QStringLiteral("B-2"));
    s->cboDoctorName->setCurrentText(QStringLiteral("Dr Rao"));
    // The small buttons share one name and differ by index. Here 6 opens the package master for a
    // new package, 7 opens it on the package shown, and 1 opens the doctor master.
    const auto button = [&](int i) { return s->findChild<FaceButton*>(QStringLiteral("cmdEdit(%1)").arg(i)); };
    const auto closeMaster = [&](const QString& name) {
        // The QPointer turns null if closing destroys the master, so the wait accepts either a
        // destroyed or a hidden window without touching a dead pointer. The assertions leave only
        // this lambda: after a failure in it the test body still runs on.
        QPointer<QWidget> m = Screens::find(name);
        ASSERT_TRUE(m);
        Screens::close(m);
        ASSERT_TRUE(QTest::qWaitFor([&] { return m.isNull() || !m->isVisible(); }));
    };

    // The package master, for a new package: tagged for this screen, and a package another desk made
    // meanwhile is listed once it closes; every box keeps what it showed.
    const QString package = s->cboPackageName->currentText();
    QTest::mouseClick(button(6), Qt::LeftButton);
    QWidget* services = Screens::find(QStringLiteral("frmServicesHead"));
    ASSERT_NE(services, nullptr);
    EXPECT_EQ(services->findChild<QLineEdit*>(QStringLiteral("txtEntryFocus"))->text(), QStringLiteral("PatientReg"));
    saveServiceHead(db(), HeldRow(), QStringLiteral("Cardiac Care"), RowPick{0, QStringLiteral("IPD Income")}, QStringLiteral("40000"));
    // The package is in the database by now but must not be listed yet, as it is the closing of
    // the master that reloads the list. findText gives -1 when there is no match.
    EXPECT_EQ(s->cboPackageName->findText(QStringLiteral("Cardiac Care")), -1);
    closeMaster(QStringLiteral("frmServicesHead"));
    EXPECT_GE(s->cboPackageName->findText(QStringLiteral("Cardiac Care")), 0);
    EXPECT_EQ(s->cboPackageName->currentText(), package);
    EXPECT_EQ(s->cboBedName->currentText(), QStringLiteral("B-2"));
    EXPECT_EQ(s->cboDoctorName->currentText(), QStringLiteral("Dr Rao"));

    // The package shown, for editing.
    s->cboPackageName->setCurrentText(QStringLiteral("Delivery"));
    QTest::mouseClick(button(7), Qt::LeftButton);
    // Looked up afresh, because the master found earlier has been closed since and its pointer may
    // no longer be valid.
    services = Screens::find(QStringLiteral("frmServicesHead"));
    ASSERT_NE(services, nullptr);
    EXPECT_EQ(services->findChild<QLineEdit*>(QStringLiteral("txtServiceName"))->text(), QStringLiteral("Delivery"));
    EXPECT_EQ(services->findChild<QLineEdit*>(QStringLiteral("txtEntryFocus"))->text(), QStringLiteral("PatientReg"));
    closeMaster(QStringLiteral("frmServicesHead"));

    // F3 in the bed box: the bed master; a bed made there is listed when it closes.
    s->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(s));
    ASSERT_TRUE(d.focus(QStringLiteral("cboBedName")));
    d.press(Qt::Key_F3);
    QWidget* beds = Screens::find(QStringLiteral("frmBed"));
    ASSERT_NE(beds, nullptr);
    EXPECT_EQ(beds->findChild<QLineEdit*>(QStringLiteral("txtEntryFocus"))->text(), QStringLiteral("PatientReg"));
    saveBed(db(), HeldRow(), QStringLiteral("B-3"));
    closeMaster(QStringLiteral("frmBed"));
    EXPECT_GE(s->cboBedName->findText(QStringLiteral("B-3")), 0);
    EXPECT_EQ(s->cboBedName->currentText(), QStringLiteral("B-2"));  // the bed chosen, not the reloaded list's first
    EXPECT_EQ(s->cboDoctorName->currentText(), QStringLiteral("Dr Rao"));

    // The doctor shown, for editing: no tag is written.
    QTest::mouseClick(button(1), Qt::LeftButton);
    QWidget* doctors = Screens::find(QStringLiteral("frmDoctor"));
    ASSERT_NE(doctors, nullptr);
    EXPECT_EQ(doctors->findChild<QLineEdit*>(QStringLiteral("txtEntryFocus"))->text(), QString());
    closeMaster(QStringLiteral("frmDoctor"));
    s->close();
    // Screens keeps its state between tests, so it is reset here for the next one.
    Screens::resetForTests();
}

// Saves three cities with a common start and types into the city box. A suggestion fills in the
// rest of a stored entry and leaves that rest selected, so the next key replaces it.
TEST_F(AdmissionScreenTest, FamilyAndAddressBoxesCompleteFromEarlierAdmissions) {
    for (const char* city : {"Rajpura", "Ranchi", "Ramesh Nagar"}) {
        AdmissionEntry e = entry(0, 0);
        // One more than the admissions saved so far gives 1, 2 and 3, so the three saves do not
        // clash over a registration number.
        e.regdNoText = QString::number(count(QStringLiteral("SELECT COUNT(*) FROM Account WHERE AccountsGroupID = 56")) + 1);
        e.city = QLatin1String(city);
        saveAdmission(db(), e, user());
    }
    auto* s = new frmAdmission;
    ScreenDriver d(s);
    ASSERT_TRUE(d.active());
    struct Key {
        const char* typed;       // typed text, or empty for Backspace
        const char* shows;
        const char* selected;
    };
    // The keys act on one another's result. "ra" becomes "Rajpura" with "jpura" selected; "n"
    // replaces that tail, giving "Ran", which completes to "Ranchi" with "chi" selected; Backspace
    // then removes the selection and leaves "Ran". Rajpura comes first both as saved and by
    // alphabet, so the first step does not tell which order the suggestions follow.
    const Key keys[] = {
        {"ra", "Rajpura", "jpura"},
        {"n", "Ranchi", "chi"},
        {"", "Ran", ""},  // Backspace takes the suggested tail away and suggests nothing
    };
    ASSERT_TRUE(d.focus(QStringLiteral("cboCity")));
    // Keys are sent to the combo's inner line edit, since that is where the text and the selected
    // tail live.
    QLineEdit* box = s->cboCity->lineEdit();
    for (const Key& k : keys) {
        SCOPED_TRACE(k.typed);
        if (*k.typed) QTest::keyClicks(box, QLatin1String(k.typed));
        else QTest::keyClick(box, Qt::Key_Backspace);
        EXPECT_EQ(box->text(), QLatin1String(k.shows));
        EXPECT_EQ(box->selectedText(), QLatin1String(k.selected));
    }
    // Emptied between attempts so that each starts without letters or a selection left by the one
    // before.
    box->clear();
    QTest::keyClicks(box, QStringLiteral("ram"));
    EXPECT_EQ(box->text(), QStringLiteral("Ramesh Nagar"));  // the letters take the entry's case
    box->clear();
    QTest::keyClicks(box, QStringLiteral("xyz"));
    // Without a matching entry the typed text stays as it is, with nothing added and nothing
    // selected.
    EXPECT_EQ(box->text(), QStringLiteral("xyz"));
    EXPECT_EQ(box->selectedText(), QString());
    s->close();
}

// Makes the list queries fail by renaming their tables, and checks which dialog each failure
// brings up and that the doctor list is not emptied by it.
TEST_F(AdmissionScreenTest, ListsThatCannotBeReadSayInTheirOwnBox) {
    auto* s = new frmAdmission;
    ScreenDriver d(s);
    ASSERT_TRUE(d.active());
    // Taken while the table can still be read, to compare with the count after the failed reload.
    const int doctors = s->cboDoctorName->count();
    DialogScript dialogs;
    // The doctor, treatment-by and family lists: a plain box under the program's title; the
    // package list: the information box without a title. Each list keeps what it held.
    db().exec(QStringLiteral("ALTER TABLE Account RENAME TO AccountAway"));
    s->LoadAllDoctor();
    s->LoadAllTreatmentBy();
    // Giving the mother's box the focus is what loads the family list, so this step causes the
    // third dialog without a direct call.
    ASSERT_TRUE(d.focus(QStringLiteral("cboMotherName")));
    // Account is put back before ServiceHead is moved, so the fourth dialog can be traced to the
    // package list alone.
    db().exec(QStringLiteral("ALTER TABLE AccountAway RENAME TO Account"));
    db().exec(QStringLiteral("ALTER TABLE ServiceHead RENAME TO ServiceHeadAway"));
    s->LoadAllService();
    db().exec(QStringLiteral("ALTER TABLE ServiceHeadAway RENAME TO ServiceHead"));
    // The order of the calls gives the order of the dialogs: doctor, treatment-by and family at 0
    // to 2, the package list at 3.
    ASSERT_EQ(dialogs.shown.size(), 4) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(dialogs.shown[i].text.startsWith(QStringLiteral("Error "))) << dialogs.shown[i].text.toStdString();
        EXPECT_EQ(dialogs.shown[i].icon, QMessageBox::NoIcon);
        EXPECT_EQ(dialogs.shown[i].title, applicationTitle());
    }
    EXPECT_EQ(dialogs.shown[3].icon, QMessageBox::Information);
    EXPECT_EQ(dialogs.shown[3].title, QString());
    EXPECT_EQ(s->cboDoctorName->count(), doctors);
    s->close();
}

// An admission saved at 1,000 on a package priced 15,000 now: Tab through every box of it changes
// no figure and leaves nothing to ask about; a package the desk changes is priced.
TEST_F(AdmissionScreenTest, AReopenedAdmissionTabbedThroughKeepsItsFiguresAndAsksNothing) {
    DialogScript dialogs;
    const AdmissionIds ids = saveAdmission(db(), entry(1000, 0), user());
    auto* s = new frmAdmission;
    ScreenDriver d(s);
    ASSERT_TRUE(d.active());
    s->LoadAdmissionForEdit(ids.accountId);
    // These are the object names exactly as the screen spells them; boxText finds nothing under a
    // corrected spelling.
    const QStringList figures{QStringLiteral("txtAmount"), QStringLiteral("txtDsicountPercentage"), QStringLiteral("txtDicsountAmt"),
                              QStringLiteral("txtNetAmt"), QStringLiteral("txtBalAmt")};
    QStringList loaded;
    for (const QString& f : figures) loaded << boxText(s, f.toLatin1().constData());
    // Confirms that loading shows the saved 1000, so that the comparison after the tabbing has
    // something to protect.
    ASSERT_EQ(loaded.first(), QStringLiteral("1000"));
    // Each Tab goes to whatever has the focus at that moment, so the walk follows the screen's own
    // tab order without a list of boxes.
    for (int i = 0; i < 80; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QStringList after;
    for (const QString& f : figures) after << boxText(s, f.toLatin1().constData());
    EXPECT_EQ(after, loaded);
    // Having been focused must not count as typing, or closing an admission that was only looked
    // at could ask about unsaved changes.
    EXPECT_FALSE(holdsTyping(s)) << "an admission only looked at holds typing";
    EXPECT_EQ(dialogs.texts(), QStringList());
    // Another package, chosen and left: its price.
    s->cboPackageName->setFocus(Qt::TabFocusReason);
    s->cboPackageName->setCurrentText(QStringLiteral("Observation"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(boxText(s, "txtAmount"), QStringLiteral("0"));
    s->close();
}

// Goes from a voucher id to its account, opens that admission for editing, and deletes it with
// Alt+L. As it is the only admission, Account group 56 and the Ledger must both be empty
// afterwards.
TEST_F(AdmissionScreenTest, DispatcherOpensTheAdmissionOfAVoucherAndDeleteAsksThenEmptiesTheScreen) {
    DialogScript dialogs;
    // Registration is what makes "Admission" a kind that Documents can open, as the canOpen check
    // expects.
    registerIpdScreens();
    const AdmissionIds ids = saveAdmission(db(), entry(15000, 0), user());
    EXPECT_TRUE(Documents::canOpen(QStringLiteral("Admission")));
    auto* s = new frmAdmission;
    ScreenDriver d(s);
    ASSERT_TRUE(d.active());
    const auto accountId = admissionOfVoucher(db(), ids.voucherId);
    // Also stops the test when no account was found, before the result is dereferenced on the next
    // line.
    ASSERT_EQ(accountId, ids.accountId);
    s->LoadAdmissionForEdit(*accountId);
    EXPECT_EQ(s->cmdSave->text(), QStringLiteral("&Update"));
    EXPECT_TRUE(s->cmdDelete->isEnabled());
    EXPECT_EQ(boxText(s, "txtName"), QStringLiteral("Asha Devi"));
    EXPECT_EQ(boxText(s, "txtPatientRegdNo"), QStringLiteral("007"));  // the registration number as typed
    EXPECT_EQ(boxText(s, "txtAmount"), QStringLiteral("15000"));  // reopening proposes no price

    // Loading by itself must be silent, so the indexes 0 and 1 below belong to the delete.
    EXPECT_EQ(dialogs.texts(), QStringList());
    dialogs.answer(QMessageBox::Yes);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.shown.size() >= 2; }));
    // Only the start is compared, since a warning about what deleting erases follows the patient
    // and the date.
    EXPECT_TRUE(dialogs.shown[0].text.startsWith(QStringLiteral("Are you sure to Delete Voucher\r\nPatient Name  = Asha Devi Dated: 05-06-2025")));
    EXPECT_EQ(dialogs.shown[1].text, QStringLiteral("Voucher Delete"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Account WHERE AccountsGroupID = 56")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Ledger")), 0);
    // The delete leaves the screen as a new entry, with the caption back from Update to Save.
    EXPECT_EQ(s->cmdSave->text(), QStringLiteral("&Save"));
    expectBooksBalanced(db());
    s->close();
}

// Opens vouchers through the dispatcher. It has to match the voucher with the one its patient's
// account names as the admission, not just with the kind and the patient.
TEST_F(AdmissionScreenTest, TheDispatcherOpensAnAdmissionVoucherOnTheScreenAndNothingElse) {
    registerIpdScreens();
    const AdmissionIds ids = saveAdmission(db(), entry(15000, 2000), user());
    // Voucher 900 has the right kind and the right patient, but it is not the voucher saved with
    // the admission.
    db().exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, EntryDate, PartyID) VALUES (900, 'Admission', '2025-06-05', ?)"),
              {ids.accountId});
    // A voucher of the kind that is not this patient's own admission opens nothing.
    EXPECT_TRUE(Documents::open(QStringLiteral("Admission"), 900));
    EXPECT_EQ(Screens::find<frmAdmission>(), nullptr);
    ASSERT_TRUE(Documents::open(QStringLiteral("Admission"), ids.voucherId));
    auto* s = Screens::find<frmAdmission>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->cmdSave->text(), QStringLiteral("&Update"));
    EXPECT_EQ(boxText(s, "txtName"), QStringLiteral("Asha Devi"));
    EXPECT_EQ(boxText(s, "txtAdvance"), QStringLiteral("2000"));
    // The ids travel inside the entry read from the boxes, which ties a later save to the existing
    // account and voucher.
    EXPECT_EQ(s->entryFromBoxes().accountId, ids.accountId);
    EXPECT_EQ(s->entryFromBoxes().voucherId, ids.voucherId);
    expectBooksBalanced(db());
    s->close();
}

// Uses the search panel twice on one screen, first for an OPD visit and then for an earlier
// admission. Both fill in particulars of the patient but leave the form a new entry, so no id,
// amount or package may come along.
TEST_F(AdmissionScreenTest, SearchCopiesAVisitsOrAnEarlierAdmissionsParticularsAndNothingElse) {
    // An earlier admission (closed since) and an OPD visit of another patient.
    AdmissionEntry earlier = entry(15000, 0);
    earlier.father = QStringLiteral("Ram");
    earlier.mother = QStringLiteral("Sita");
    earlier.address = QStringLiteral("Lane 1");
    earlier.city = QStringLiteral("Pune");
    earlier.state = QStringLiteral("MH");
    earlier.mobile = QStringLiteral("9000");
    earlier.refBy = QStringLiteral("Self");
    earlier.bloodGroup = QStringLiteral("O+");
    earlier.bp = QStringLiteral("110/70");
    earlier.adharCardNo = QStringLiteral("1234");
    earlier.cardNo = QStringLiteral("C-9");
    earlier.age = QStringLiteral("30");
    earlier.weight = QStringLiteral("60");
    earlier.marital = QStringLiteral("Widowed");  // not an entry of the list: the box keeps its choice
    const AdmissionIds was = saveAdmission(db(), earlier, user());
    // Closing the admission checks that the patient search still finds one that is no longer
    // active.
    db().exec(QStringLiteral("UPDATE Account SET Status = 'Close' WHERE AccountID = ?"), {was.accountId});
    // The visit is written as a bare Voucher row. The checks below show where its values end up:
    // OM1 in the referrer box, OT6 in the weight and OT3 in the blood pressure. Its gender is set
    // to Male so that a copy would be noticed against the screen's Female.
    db().exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, EntryDate, VchNo, SupplierName, PatientName, FatherName,"
                             " city, Age, BloodGroup, ContactNo1, address, OM1, OT6, OT3, Gender, DoctorName)"
                             " VALUES (900, 'OPD Entry', '2025-06-01', 4, 'P-4', 'Meena O''Hara', 'Gopal', 'Nasik', '28', 'B+', '9988',"
                             " 'Lane 2', 'Dr X', '55', '120/80', 'Male', 'Dr Rao')"));

    auto* s = new frmAdmission;
    ScreenDriver d(s);
    ASSERT_TRUE(d.active());
    auto* panel = s->findChild<PatientSearchPanel*>(QStringLiteral("fraSearch"));
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(s->cmdSearch->text(), QString());  // an icon button
    QTest::mouseClick(s->cmdSearch, Qt::LeftButton);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtSearch")));
    EXPECT_TRUE(s->findChild<QRadioButton*>(QStringLiteral("optOPD"))->isChecked());
    // Lower case and an apostrophe at the end: the search ignores case, and the quote has to reach
    // the query as text. The list is already narrowed while typing, with no Return needed.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("meena o'"));
    ASSERT_EQ(panel->list()->topLevelItemCount(), 1);
    EXPECT_EQ(panel->list()->headerItem()->text(1), QStringLiteral("Date"));
    // * and ? typed in a box are patterns; the rest of the text matches as typed.
    const std::pair<const char*, int> patterns[] = {{"m?ena", 1}, {"*hara", 1}, {"meena o'*a", 1}, {"m?x", 0}, {"meena o'", 1}};
    for (const auto& [typed, rows] : patterns) {
        panel->box(0)->setText(QLatin1String(typed));
        EXPECT_EQ(panel->list()->topLevelItemCount(), rows) << typed;
    }
    s->txtWeight->setFocus();
    ASSERT_TRUE(d.focus(QStringLiteral("txtSearch")));
    // Down moves from the search box into the result list, and Return there takes the current row
    // and closes the panel.
    d.press(Qt::Key_Down);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("LvSearch")));
    d.press(Qt::Key_Return);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(boxText(s, "txtName"), QStringLiteral("Meena O'Hara"));
    EXPECT_EQ(s->cboFatherName->currentText(), QStringLiteral("Gopal"));
    EXPECT_EQ(s->cboCity->currentText(), QStringLiteral("Nasik"));
    EXPECT_EQ(s->cboAddress->currentText(), QStringLiteral("Lane 2"));
    EXPECT_EQ(boxText(s, "cboRefyBy"), QStringLiteral("Dr X"));
    EXPECT_EQ(boxText(s, "txtWeight"), QStringLiteral("55"));
    EXPECT_EQ(boxText(s, "txtBP"), QStringLiteral("120/80"));
    EXPECT_EQ(boxText(s, "txtBloodGroup"), QStringLiteral("B+"));
    EXPECT_EQ(boxText(s, "txtMobile"), QStringLiteral("9988"));
    EXPECT_EQ(s->cboGender->currentText(), QStringLiteral("Female"));  // the visit's gender is not copied
    EXPECT_EQ(s->cmdSave->text(), QStringLiteral("&Save"));

    // Patient mode: the earlier admission, found by its registration number in "Patient ID".
    s->cboMaritalStatus->setCurrentText(QStringLiteral("Unmarried"));
    QTest::mouseClick(s->cmdSearch, Qt::LeftButton);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtSearch")));
    s->findChild<QRadioButton*>(QStringLiteral("optIPD"))->setChecked(true);
    // Empties the first search box, so that the number typed into "Patient ID" is the condition
    // that finds the row.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    ASSERT_TRUE(d.focus(QStringLiteral("txtSearch4")));
    // The earlier admission was saved under "007", and a plain 7 is enough to find it.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
    ASSERT_EQ(panel->list()->topLevelItemCount(), 1);
    EXPECT_EQ(panel->list()->headerItem()->text(2), QStringLiteral("Adm. No."));
    EXPECT_EQ(panel->list()->topLevelItem(0)->text(1), QStringLiteral("Asha Devi"));
    d.press(Qt::Key_Down);
    d.press(Qt::Key_Return);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("cboFatherName")));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(boxText(s, "txtName"), QStringLiteral("Asha Devi"));
    EXPECT_EQ(s->cboMotherName->currentText(), QStringLiteral("Sita"));
    EXPECT_EQ(s->cboState->currentText(), QStringLiteral("MH"));
    EXPECT_EQ(boxText(s, "txtAdharCardNo"), QStringLiteral("1234"));
    EXPECT_EQ(boxText(s, "txtCardNo"), QStringLiteral("C-9"));
    EXPECT_EQ(boxText(s, "txtAge"), QStringLiteral("30"));
    // The 55 came from the visit copied before; the earlier admission has 60, so a copied weight
    // would show.
    EXPECT_EQ(boxText(s, "txtWeight"), QStringLiteral("55"));           // an admission's weight is not copied
    EXPECT_EQ(s->cboMaritalStatus->currentText(), QStringLiteral("Unmarried"));
    EXPECT_EQ(s->cboDoctorName->currentText(), QStringLiteral("Dr Rao"));
    EXPECT_EQ(boxText(s, "txtPatientRegdNo"), QString());                // nor its number, amounts or package
    EXPECT_EQ(boxText(s, "txtAmount"), QString());
    EXPECT_EQ(s->cmdSave->text(), QStringLiteral("&Save"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Account WHERE AccountsGroupID = 56")), 1);  // nothing saved
    expectBooksBalanced(db());
    s->close();
}

// Follows attachment rows from the grid through a save and back. A row's title decides whether it
// is stored, while the button's caption at the closing of the panel counts rows that have a file.
TEST_F(AdmissionScreenTest, AttachmentRowsAreSavedByTheirTitleAndComeBackWithTheAdmission) {
    QFile report(home.file(QStringLiteral("scan.pdf")));
    ASSERT_TRUE(report.open(QIODevice::WriteOnly));
    report.write("%PDF");
    // Closed so that its bytes are on disk before the path is attached.
    report.close();
    auto* s = new frmAdmission;
    ScreenDriver d(s);
    ASSERT_TRUE(d.active());
    const auto button = [&](int i) { return s->findChild<FaceButton*>(QStringLiteral("cmdEdit(%1)").arg(i)); };
    EXPECT_FALSE(s->fraAttachements->isVisible());
    QTest::mouseClick(s->cmdAttachment, Qt::LeftButton);
    ASSERT_TRUE(s->fraAttachements->isVisible());
    QStringList heads;
    for (int c = 0; c < s->Grid2->Cols(); ++c) heads << s->Grid2->ColHeading(c);
    EXPECT_EQ(heads, (QStringList{"id", "Title", "Add", "File Name & Path", "See", "Go", "Del"}));

    // Three rows: a file, a row never given one, a title typed without a file.
    for (int i = 0; i < 3; ++i) QTest::mouseClick(button(8), Qt::LeftButton);
    ASSERT_EQ(s->Grid2->ItemCount(), 3);
    EXPECT_EQ(s->Grid2->CellText(0, 2), QStringLiteral("Add"));  // the row's buttons carry their captions
    // Attaching a file also fills in the title with the bare file name, as none was typed; the
    // full path goes to column 3.
    s->attachFile(0, report.fileName());
    EXPECT_EQ(s->Grid2->CellText(0, 1), QStringLiteral("scan.pdf"));
    s->Grid2->setCellText(2, 1, QStringLiteral("X-ray"));
    QTest::mouseClick(button(9), Qt::LeftButton);
    EXPECT_FALSE(s->fraAttachements->isVisible());
    EXPECT_EQ(s->cmdAttachment->text(), QStringLiteral("&Attachments = 1"));  // only rows with a file count

    // The entry takes over all three grid rows, the empty one included; leaving out the untitled
    // one is up to the save.
    AdmissionEntry e = s->entryFromBoxes();
    ASSERT_EQ(e.attachments.size(), 3u);
    // Only the attachments are taken from the screen, because its other boxes were never filled
    // in. The remaining values come from the fixture's entry.
    AdmissionEntry toSave = entry(15000, 0);
    toSave.attachments = e.attachments;
    const AdmissionIds ids = saveAdmission(db(), toSave, user());
    // The row never given a file has no title and is not kept; the others keep their grid index.
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(OT1 || ':' || CAST(ON1 AS INTEGER), ',') FROM Barcode"
                                  " WHERE ItemID = ? AND OT2 = 'Admission'"),
                   {ids.accountId}),
              QStringLiteral("scan.pdf:0,X-ray:2"));

    s->LoadAdmissionForEdit(ids.accountId);
    ASSERT_EQ(s->Grid2->ItemCount(), 2);
    EXPECT_EQ(s->Grid2->CellText(0, 3), report.fileName());
    // After a load both stored rows are counted, X-ray included although it has no file; on
    // closing the panel the same rows gave 1.
    EXPECT_EQ(s->cmdAttachment->text(), QStringLiteral("&Attachments = 2"));
    s->close();
}

// The same Print button is pressed before and after rows exist in Design. Without designs it opens
// frmPrint1 on the staged report, with them it opens frmPrintBill.
TEST_F(AdmissionScreenTest, TheSlipGoesToTheDesignsWhenThereAreAnyElseToItsReport) {
    auto* plain = new frmAdmission;
    ScreenDriver d(plain);
    ASSERT_TRUE(d.active());
    plain->txtName->setText(QStringLiteral("Asha Devi"));
    QTest::mouseClick(plain->cmdPrint, Qt::LeftButton);
    // Print works on an entry that was never saved: the name in the box is staged as it stands.
    EXPECT_EQ(RegisterDb.scalar(QStringLiteral("SELECT T5 FROM Printing")).toString(), QStringLiteral("Asha Devi"));
    EXPECT_EQ(Screens::find(QStringLiteral("frmPrintBill")), nullptr);
    EXPECT_NE(Screens::find(QStringLiteral("frmPrint1")), nullptr);
    plain->close();
    // Clears away the first half's print screen, so that the lookups in the second half cannot
    // find a window left from before.
    Screens::resetForTests();

    // Designs are looked up by the document kind, which must match the text that the screen puts
    // in PrintDocumentType.
    RegisterDb.exec(QStringLiteral("INSERT INTO Design (TransactionType, DesignName) VALUES ('Patient Admission', 'B'), ('Patient Admission', 'A')"));
    auto* designed = new frmAdmission;
    ScreenDriver dd(designed);
    ASSERT_TRUE(dd.active());
    QTest::mouseClick(designed->cmdPrint, Qt::LeftButton);
    EXPECT_EQ(PrintDocumentType, QStringLiteral("Patient Admission"));
    EXPECT_NE(Screens::find(QStringLiteral("frmPrintBill")), nullptr);
    designed->close();
    Screens::resetForTests();
}

// The print right hides Print once a saved admission is shown; a new entry's Print, always shown,
// asks the right too.
TEST_F(AdmissionScreenTest, ANewEntrysPrintAsksTheRolesPrintRight) {
    const AdmissionIds ids = saveAdmission(db(), entry(15000, 0), user());
    // The role is switched before the screen is built. Its rights come from the UserProfile row
    // whose Position1 is that role and whose Entry is 'Customer'; here everything but printing is
    // granted.
    Session.LoginUserPosition = QStringLiteral("Clerk");
    db().exec(QStringLiteral("INSERT INTO UserProfile (PositionID, Position1, Entry, ADD1, Modify1, Delete1, View1, Print1)"
                             " VALUES (2, 'Clerk', 'Customer', 'Y', 'Y', 'Y', 'Y', 'N')"));
    auto* s = new frmAdmission;
    ScreenDriver d(s);
    ASSERT_TRUE(d.active());
    DialogScript dialogs;
    s->txtName->setText(QStringLiteral("Meera"));
    QTest::mouseClick(s->cmdPrint, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("You have no right to print admissions")});
    // The refusal must come before the print screen is opened, not just alongside it.
    EXPECT_EQ(Screens::find(QStringLiteral("frmPrint1")), nullptr);
    s->LoadAdmissionForEdit(ids.accountId);
    EXPECT_FALSE(s->cmdPrint->isVisible());
    s->close();
    Screens::resetForTests();
}

// The rights show or hide the buttons; pressed all the same, Save and Delete test no right
// themselves, while Print asks its own.
// A button the rights hid, pressed all the same: its action asks the right itself and writes nothing.
TEST_F(AdmissionScreenTest, TheHiddenButtonsActionsAskTheirRightsThemselves) {
    const AdmissionIds ids = saveAdmission(db(), entry(15000, 0), user());
    Session.LoginUserPosition = QStringLiteral("Clerk");
    db().exec(QStringLiteral("INSERT INTO UserProfile (PositionID, Position1, Entry, ADD1, Modify1, Delete1, View1, Print1)"
                             " VALUES (2, 'Clerk', 'Customer', 'N', 'N', 'N', 'Y', 'N')"));
    auto* s = new frmAdmission;
    ScreenDriver d(s);
    ASSERT_TRUE(d.active());
    DialogScript dialogs;  // every question answered Yes
    s->LoadAdmissionForEdit(ids.accountId);
    for (const char* button : {"cmdSave", "cmdDelete", "cmdPrint"}) EXPECT_FALSE(d.control(QLatin1String(button))->isVisible()) << button;
    // Joins names, ids and row stamps into one text as a fingerprint of the stored rows; the same
    // queries run again after the presses, and the two texts must be equal.
    const QString stored = text(QStringLiteral("SELECT group_concat(AccountName || ':' || RowStamp) FROM Account WHERE AccountID = ?"), {ids.accountId}) +
                           text(QStringLiteral("SELECT group_concat(VoucherID || ':' || RowStamp) FROM Voucher"));
    struct Case {
        const char* press;
        QStringList said;
    };
    // The order of the messages matters. Delete first asks for confirmation and tests the right
    // after a Yes, so it shows two dialogs, while Print and Save refuse at once with one.
    const Case cases[] = {
        {"cmdPrint", {QStringLiteral("You have no right to print admissions")}},
        {"cmdDelete", {QStringLiteral("Are you sure to Delete Voucher\r\nPatient Name  = Asha Devi Dated: 05-06-2025\r\n\r\n"
                                      "Deleting this voucher will erase all information about this voucher"),
                       QStringLiteral("You have no right to delete admissions")}},
        {"cmdSave", {QStringLiteral("You have no right to change admissions")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.press);
        // Loaded again in each round, so every press starts from the same saved admission whatever
        // the one before did to the form.
        s->LoadAdmissionForEdit(ids.accountId);
        // The script collects the dialogs of all rounds; mid(before) cuts out those of this press.
        const int before = dialogs.texts().size();
        s->findChild<FaceButton*>(QLatin1String(c.press))->click();  // hidden, yet pressed
        EXPECT_EQ(dialogs.texts().mid(before), c.said);
    }
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(AccountName || ':' || RowStamp) FROM Account WHERE AccountID = ?"), {ids.accountId}) +
                  text(QStringLiteral("SELECT group_concat(VoucherID || ':' || RowStamp) FROM Voucher")),
              stored);
    s->close();
    Screens::resetForTests();
    expectBooksBalanced(db());
}

// Checks the photo box directly on a screen that is never shown, so no driver is needed. A choice
// counts only if the file decodes as a picture, and what is stored is its path, not the image.
TEST_F(AdmissionScreenTest, PhotoIsTakenOnlyFromAPictureAndComesBackWithTheAdmission) {
    const auto [jpg, notPicture] = photoFiles();

    auto* s = new frmAdmission;
    auto* img = s->findChild<QLabel*>(QStringLiteral("imgPhoto"));
    ASSERT_TRUE(img);
    // Before a choice the frame shows the blank patient photo.
    const QImage blank = blankPatientPhoto().scaled(img->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation).toImage();
    EXPECT_EQ(img->pixmap().toImage(), blank);
    EXPECT_FALSE(s->choosePhoto(notPicture));
    EXPECT_EQ(boxText(s, "txtPhoto"), QString());
    ASSERT_TRUE(s->choosePhoto(jpg));
    EXPECT_EQ(boxText(s, "txtPhoto"), jpg);
    EXPECT_FALSE(img->pixmap().isNull());
    EXPECT_NE(img->pixmap().toImage(), blank);
    EXPECT_FALSE(s->choosePhoto(notPicture));  // a later bad choice keeps the photo and its path
    EXPECT_EQ(boxText(s, "txtPhoto"), jpg);

    AdmissionEntry e = entry(15000, 0);
    e.photo = s->entryFromBoxes().photo;
    const AdmissionIds ids = saveAdmission(db(), e, user());
    // The path goes into OM3 of the voucher, not into the account.
    EXPECT_EQ(text(QStringLiteral("SELECT OM3 FROM Voucher WHERE VoucherID = ?"), {ids.voucherId}), jpg);
    s->LoadAdmissionForEdit(ids.accountId);
    EXPECT_EQ(boxText(s, "txtPhoto"), jpg);
    EXPECT_FALSE(img->pixmap().isNull());
    EXPECT_EQ(s->entryFromBoxes().photo, jpg);  // saving again keeps it
    expectBooksBalanced(db());
    // The screen has no parent and was never opened or closed, so the test deletes it directly.
    delete s;
}

// A reopened admission shows its stored photo; one without a photo, or whose file is no picture,
// shows no picture at all; the next new entry starts from the screen's own picture again.
TEST_F(AdmissionScreenTest, AReopenedAdmissionWithoutAReadablePhotoShowsNoPicture) {
    const auto [jpg, notPicture] = photoFiles();
    // Each admission gets its own registration number, since a number already in use would be
    // refused.
    const auto admit = [&](const char* regd, const QString& photo) {
        AdmissionEntry e = entry(0, 0);
        e.regdNoText = QLatin1String(regd);
        e.photo = photo;
        return saveAdmission(db(), e, user()).accountId;
    };
    const qint64 withPhoto = admit("1", jpg), without = admit("2", QString()), unreadable = admit("3", notPicture);

    auto* s = new frmAdmission;
    ScreenDriver d(s);
    ASSERT_TRUE(d.active());
    const QImage blank = blankPatientPhoto().scaled(s->imgPhoto->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation).toImage();
    // The account with a photo is loaded before each one without a usable picture, so a picture
    // left standing from the previous load would be caught both times.
    const struct {
        qint64 account;
        bool picture;
    } loads[] = {{withPhoto, true}, {without, false}, {withPhoto, true}, {unreadable, false}};
    for (const auto& l : loads) {
        SCOPED_TRACE(l.account);
        s->LoadAdmissionForEdit(l.account);
        EXPECT_EQ(!s->imgPhoto->pixmap().isNull(), l.picture);
        if (l.picture) EXPECT_NE(s->imgPhoto->pixmap().toImage(), blank);
    }
    EXPECT_EQ(s->txtPhoto->text(), notPicture);  // the path is kept for the next save

    DialogScript dialogs;
    dialogs.answer(QMessageBox::Ok);
    dialogs.answer(QMessageBox::No);
    // Saves the admission loaded last, the one whose file is no picture. Its path must be stored
    // unchanged, and the form that follows must show the blank photo again and not an empty frame.
    QTest::mouseClick(s->cmdSave, Qt::LeftButton);
    // value(0) gives an empty string when no dialog appeared, so that case fails as a mismatch and
    // not as an access beyond the list.
    ASSERT_EQ(dialogs.texts().value(0), QStringLiteral("New Patient Registration Saved "));
    EXPECT_EQ(text(QStringLiteral("SELECT OM3 FROM Voucher WHERE PartyID = ?"), {unreadable}), notPicture);
    EXPECT_EQ(s->imgPhoto->pixmap().toImage(), blank);
    s->close();
    expectBooksBalanced(db());
}

// Puts two admissions, of 5 and 7 June, through the three outputs of the register: the list on
// screen, the printed PDF and the workbook. It ends by printing again under a role that may not
// print admissions.
TEST_F(AdmissionScreenTest, RegisterPrintsTheListAsShownWhateverTheRole) {
    AdmissionEntry e = entry(15000, 5000);
    saveAdmission(db(), e, user());
    e.regdNoText = QStringLiteral("8");
    e.name = QStringLiteral("Binu");
    e.date = QDate(2025, 6, 7);
    saveAdmission(db(), e, user());
    const QDate from(2025, 6, 1), to(2025, 6, 30);
    // Starting on 6 June leaves out the first admission, so a single row shows that the lower date
    // is applied.
    EXPECT_EQ(admissionRegister(db(), QDate(2025, 6, 6), to).size(), 1u);

    auto* list = new frmAdmissionList;
    ScreenDriver d(list);
    ASSERT_TRUE(d.active());
    list->dtpFromDate->setDate(from);
    list->dtpToDate->setDate(to);
    // Setting the dates is followed by an explicit load, and Print then stages the rows the list
    // holds.
    list->LvLoad1();
    ASSERT_EQ(list->Lv1->count(), 2);
    list->cmdPrint->click();
    const QString pdf = home.file(QStringLiteral("register.pdf"));
    exportStagedReport(RegisterDb, admissionRegisterFile(), pdf);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("RESERVATION LIST FROM 01-06-2025 To 30-06-2025"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Binu"))) << text.toStdString();
    EXPECT_EQ(RegisterDb.scalar(QStringLiteral("SELECT T9 FROM Printing WHERE N1 = 1")).toString(), QStringLiteral("15000.00"));
    // Empties the staging table, so that rows counted after the second print can come only from
    // that print.
    RegisterDb.exec(QStringLiteral("DELETE FROM Printing"));

    // The workbook: two title rows, the 29 headings, then the admissions by date with dates and
    // amounts the sheet can compute with; a closed admission is there too.
    db().exec(QStringLiteral("UPDATE Account SET Status = 'Close' WHERE PrintName = 'Binu'"));
    const QString book = home.file(QStringLiteral("register.xlsx"));
    exportAdmissionSheet(db(), from, to, QStringLiteral("Sunrise Clinic"), book);
    const Sheet sheet = readFirstSheet(book);
    EXPECT_EQ(sheet.text(0, 0), QStringLiteral("Sunrise Clinic"));
    EXPECT_EQ(sheet.text(1, 0), QStringLiteral("PATIENT BOOK FROM 01-06-2025 To 30-06-2025"));
    QStringList heads;
    // Reads one column more than there are headings, so the last text must be empty and an extra
    // heading would be noticed.
    for (int c = 0; c < 30; ++c) heads << sheet.text(2, c);
    EXPECT_EQ(heads.mid(0, 4), (QStringList{"Sr. No", "Date", "Regd No.", "Name"}));
    EXPECT_EQ(heads.mid(21, 9), (QStringList{"Package Name", "Package Amount", "Discount [%]", "Discount Amt", "Net Bill Amt.", "Advance",
                                             "Balance Amt", "Status", ""}));
    // Rows count from 0: two titles in 0 and 1, the headings in 2 and the admissions in 3 and 4,
    // so a last row of 4 means exactly two admissions.
    ASSERT_EQ(sheet.lastRow(), 4);
    struct Expected {
        int row;
        QDate date;
        const char* regd;
        const char* name;
        const char* status;
    };
    for (const Expected& x : {Expected{3, QDate(2025, 6, 5), "7", "Asha Devi", "Active"}, Expected{4, QDate(2025, 6, 7), "8", "Binu", "Close"}}) {
        // The serial number starts at 1 on sheet row 3, hence the row less 2.
        EXPECT_EQ(sheet.text(x.row, 0), QString::number(x.row - 2));
        EXPECT_EQ(sheet.date(x.row, 1), x.date);
        // The date must be held as a number, as spreadsheets do, and not as text that merely looks
        // like a date.
        ASSERT_TRUE(sheet.cell(x.row, 1)->number) << x.row;
        EXPECT_EQ(sheet.text(x.row, 2), QLatin1String(x.regd));
        EXPECT_EQ(sheet.text(x.row, 3), QLatin1String(x.name));
        // The registration number, package amount, net, advance and balance must be numeric cells,
        // so that the sheet can sort and add them.
        for (int c : {2, 22, 25, 26, 27}) EXPECT_TRUE(sheet.cell(x.row, c)->number) << x.row << "," << c;
        EXPECT_EQ(sheet.text(x.row, 25).toDouble(), 15000);  // net
        EXPECT_EQ(sheet.text(x.row, 26).toDouble(), 5000);   // advance
        EXPECT_EQ(sheet.text(x.row, 28), QLatin1String(x.status));
    }

    // The register checks no rights: a role whose admission rights deny printing still prints.
    Session.LoginUserPosition = QStringLiteral("Clerk");
    db().exec(QStringLiteral("INSERT INTO UserProfile (PositionID, Position1, Entry, ADD1, Modify1, Delete1, View1, Print1)"
                             " VALUES (2, 'Clerk', 'Customer', 'Y', 'Y', 'Y', 'Y', 'N')"));
    DialogScript dialogs;
    list->cmdPrint->click();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(QStringLiteral(" / ")).toStdString();
    EXPECT_GT(RegisterDb.scalar(QStringLiteral("SELECT COUNT(*) FROM Printing")).toLongLong(), 0);
    list->close();
    expectBooksBalanced(db());
}

// The additional fields' definition as the master may leave it: its count decides how many boxes
// the panel shows; a save keeps the ten values, those of hidden boxes included.
TEST_F(AdmissionScreenTest, AdditionalFieldsShowTheirCountAndKeepEveryValueThroughAChange) {
    // Deletes before inserting, so one definition exists at a time. The count is bound as text,
    // which lets values such as "2.5" be tried; the second caption is left empty on purpose.
    const auto define = [&](const QString& count) {
        db().exec(QStringLiteral("DELETE FROM Additional WHERE MasterType = 'Admission'"));
        db().exec(QStringLiteral("INSERT INTO Additional (MasterType, NoOfFields, OT1, OT2) VALUES ('Admission', ?, 'Insurer', '')"),
                  {count});
    };
    // Asks isHidden and not isVisible, because these screens are never shown and isVisible would
    // be false for all of their children.
    const auto shown = [](frmAdmission* s) {
        int n = 0;
        for (QComboBox* c : s->cboVA) n += c->isHidden() ? 0 : 1;
        return n;
    };
    struct Case {
        const char* count;
        int boxes;
        int height;  // the panel's, in twips
    };
    // A count that is not a whole number from 1 to 10, such as 2.5 or 12, gives ten boxes. Heights
    // are in twips, 15 to a pixel with the remainder dropped: 1955 gives 130 pixels, 5675 gives
    // 378 and 5655 gives 377, so the fallback panel is a pixel lower than that of a proper 10.
    const Case cases[] = {{"3", 3, 1955}, {"10", 10, 5675}, {"2.5", 10, 5655}, {"12", 10, 5655}};
    for (const Case& c : cases) {
        define(QLatin1String(c.count));
        // Built after the definition is written, since a new screen takes its fields from what the
        // table holds at that moment.
        frmAdmission s;
        EXPECT_EQ(shown(&s), c.boxes) << c.count;
        EXPECT_EQ(s.fraVoucherAdditional->height(), c.height / 15) << c.count;
        EXPECT_EQ(s.lblVA[0]->text(), QStringLiteral("Insurer")) << c.count;
        EXPECT_EQ(s.lblVA[1]->text(), QString()) << c.count;  // an empty caption beside its box
    }

    // Saved while the definition had ten fields.
    AdmissionEntry e = entry(15000, 0);
    for (int i = 1; i <= 10; ++i) e.additional << QStringLiteral("v%1").arg(i);
    const AdmissionIds ids = saveAdmission(db(), e, user());

    // Now three: Enter from the doctor walks the three boxes, then on to the blood group.
    define(QStringLiteral("3"));
    auto* s = new frmAdmission;
    ScreenDriver d(s);
    ASSERT_TRUE(d.active());
    s->LoadAdmissionForEdit(ids.accountId);
    EXPECT_FALSE(s->fraVoucherAdditional->isVisible());
    ASSERT_TRUE(d.focus(QStringLiteral("cboDoctorName")));
    // With fields defined, Return in the doctor box opens the panel and goes to its first box; in
    // the keyboard walk of the first test it led straight to the blood group.
    d.press(Qt::Key_Return);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("cboVA(0)")));
    EXPECT_TRUE(s->fraVoucherAdditional->isVisible());
    EXPECT_EQ(s->fraVoucherAdditional->pos(), QPoint(9000 / 15, 3840 / 15));  // where it was designed, in twips
    EXPECT_EQ(s->cboVA[0]->currentText(), QStringLiteral("v1"));
    // Selects the loaded "v1" so that the typing replaces it; the other two visible boxes are
    // passed with Return and keep their values.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Star Health"));
    d.press(Qt::Key_Return);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("cboVA(1)")));
    d.press(Qt::Key_Return);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("cboVA(2)")));
    d.press(Qt::Key_Return);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtBloodGroup")));
    EXPECT_FALSE(s->fraVoucherAdditional->isVisible());

    // The title's X closes the panel as well.
    ASSERT_TRUE(d.focus(QStringLiteral("cboDoctorName")));
    d.press(Qt::Key_Return);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("cboVA(0)")));
    // Closing by the X leads to the same place as Return from the last box: the panel hides and
    // the focus goes to the blood group.
    QTest::mouseClick(s->Label9_4, Qt::LeftButton);
    EXPECT_FALSE(s->fraVoucherAdditional->isVisible());
    EXPECT_TRUE(d.waitForFocus(QStringLiteral("txtBloodGroup")));

    DialogScript dialogs;
    dialogs.answer(QMessageBox::Ok);
    dialogs.answer(QMessageBox::No);
    QTest::mouseClick(s->cmdSave, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.shown.size() >= 2; })) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    QStringList stored;
    Recordset v = db().query(QStringLiteral("SELECT * FROM Voucher WHERE VoucherID = ?"), {ids.voucherId});
    ASSERT_TRUE(v.next());
    // The ten values are stored in OT11 to OT20, field i in OT(10 + i). Only the first was edited,
    // and v4 to v10 were never visible on this screen.
    for (int i = 11; i <= 20; ++i) stored << v.text(QStringLiteral("OT%1").arg(i));
    EXPECT_EQ(stored, (QStringList{"Star Health", "v2", "v3", "v4", "v5", "v6", "v7", "v8", "v9", "v10"}));
    // The cleared screen starts the next admission with ten empty fields.
    for (const QComboBox* c : s->cboVA) EXPECT_EQ(c->currentText(), QString());
    expectBooksBalanced(db());
    s->close();
}

} // namespace

// The admission's limited boxes count the characters the desk sees.
TEST_F(AdmissionScreenTest, LimitedBoxesCountTheCharactersSeen) {
    auto* s = new frmAdmission;
    // Both boxes are held to the same limit of 50.
    for (const char* name : {"txtBloodGroup", "txtBP"}) expectCharacterLimit(s->findChild<QLineEdit*>(QLatin1String(name)), 50);
    s->close();
}
