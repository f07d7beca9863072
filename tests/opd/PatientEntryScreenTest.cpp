// The consultation screen as a user meets it: its opening state, a consultation typed by keys alone
// from a pending visit to a saved one (a medicine, a service, paid part cash part card), a visit
// taken meanwhile, the patient look-up and search, the prescription aids, reopening and
// deleting; its receipt and register rendered to PDF, the register's typed period and the patient book.
#include "ConsultationFixture.h"
#include "DialogScript.h"
#include "ListCells.h"
#include "ScreenDriver.h"
#include "ServiceCharge.h"

#include "clinic/PatientSearch.h"
#include "common/Documents.h"
#include "common/Globals.h"
#include "opd/ConsultationPrint.h"
#include "opd/ConsultationRegister.h"
#include "opd/ConsultationScreens.h"
#include "opd/OpdVisit.h"
#include "opd/frmPatientEntry.h"
#include "opd/frmPatientEntry22.h"
#include "opd/frmOPD.h"
#include "opd/frmPatientEntryRegister.h"
#include "platform/Money.h"
#include "printing/PdfFiles.h"
#include "printing/Staging.h"
#include "ui/EditGrid.h"
#include "ui/FaceButton.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimeEdit>
#include <QProcess>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <functional>

using namespace vantrel;

namespace {

// Drives the consultation screens through their widgets and checks each result in up to three
// places: what the boxes show, what the company database holds, and what lies staged in the
// Printing table of RegisterDb. The fixture builds both databases and registers the screens before
// a test asks Screens for a window. A test usually sets up its rows, creates a DialogScript, opens
// the screen, wraps it in a ScreenDriver, and only then presses keys. Answers to message boxes are
// queued before the key that raises them. Tests that save finish by checking that the ledger
// balances.
QString pdfText(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// One keystroke of a walk: optionally replace the focused box's text, press a key, and where the
// focus must be then.
struct WalkStep {
    const char* typed;  // nullptr: type nothing
    // Pressed once the text is in. A step without text is a bare key on whatever box the step
    // before left focused.
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    // Object name of the box that must hold the focus after the key. It may be the box the key was
    // pressed in: Down in cboOPDNoDetail changes the choice and stays there.
    const char* focusAfter;
};

} // namespace

// Adds to the shared fixture the register database that receipts and registers are staged in, and
// look-ups that find widgets by object name. Object names such as "txtPatientDetails(2)" are
// therefore part of what these tests rely on: renaming a widget breaks them though the screen
// looks the same.
class PatientEntryScreenTest : public ConsultationFixture {
protected:
    // The base class goes first, because the home folder and db() are used straight away here.
    // Documents is emptied before the screens are registered, so each test starts from its own
    // registrations, whatever ran before it.
    void SetUp() override {
        ConsultationFixture::SetUp();
        // The register is a database of its own, apart from the company's. The screens reach it
        // through the global RegisterDb, so it has to be open before a test saves a consultation,
        // which stages its receipt there.
        createDatabase(home.file(QStringLiteral("Rirurizur12.mdb")), commonDbPassword(), DbKind::Register);
        RegisterDb = Database::open(home.file(QStringLiteral("Rirurizur12.mdb")), commonDbPassword());
        // The company rows are replaced by a single one, so that the clinic name looked for in the
        // receipt's PDF can only be this one.
        db().exec(QStringLiteral("DELETE FROM Company"));
        db().exec(QStringLiteral("INSERT INTO Company (CompanyName, address, city) VALUES ('Sunrise Clinic', 'MG Road', 'Pune')"));
        // OM3 of an item is where the screen takes the proposed remark from: the walk by keys
        // finds "After food" in txtMedicineRemarks without typing it, and finds it again in the
        // saved Inventory row.
        db().exec(QStringLiteral("UPDATE Items SET OM3 = 'After food' WHERE ItemName = 'Paracetamol 500'"));
        Documents::resetForTests();
        registerConsultationScreens();
    }
    // Takes things down in the reverse order: the screens go while both databases are still open,
    // then the register database is closed, and the base class clears up last.
    void TearDown() override {
        Documents::resetForTests();
        Screens::resetForTests();
        RegisterDb.close();
        ConsultationFixture::TearDown();
    }
    // Reads the text of a named widget whatever its kind, trying line edit, combo box, label and
    // plain text in turn. A name that matches none gives "<no name>" instead of a null pointer, so
    // the comparison fails with the missing name in its message and the rest of the test still
    // runs.
    static QString boxText(QWidget* w, const QString& name) {
        if (auto* e = w->findChild<QLineEdit*>(name)) return e->text();
        if (auto* c = w->findChild<QComboBox*>(name)) return c->currentText();
        if (auto* l = w->findChild<QLabel*>(name)) return l->text();
        if (auto* t = w->findChild<QPlainTextEdit*>(name)) return t->toPlainText();
        return QStringLiteral("<no %1>").arg(name);
    }
    // The caption comes back with its ampersand, so a comparison covers the Alt key of the button
    // as well as its words.
    static QString caption(QWidget* w, const QString& name) {
        auto* b = w->findChild<FaceButton*>(name);
        return b ? b->Caption() : QStringLiteral("<no %1>").arg(name);
    }
    // Walks `steps`; false (with the step named) at the first focus that is not where it must be.
    static void walk(ScreenDriver& d, const std::vector<WalkStep>& steps) {
        // Runs the steps strictly in order, each one starting from the focus the one before it
        // reached. The assertion below leaves only this function, not the test that called it,
        // which is why callers look at HasFatalFailure() after each walk.
        for (size_t i = 0; i < steps.size(); ++i) {
            const WalkStep& s = steps[i];
            SCOPED_TRACE(testing::Message() << "step " << i << " to " << s.focusAfter);
            if (s.typed) {
                // A box's text is replaced; a pick-only list is searched by the letters typed.
                QWidget* f = QApplication::focusWidget();
                auto* combo = qobject_cast<QComboBox*>(f);
                if (qobject_cast<QLineEdit*>(f) || (combo && combo->isEditable())) QTest::keyClick(f, Qt::Key_A, Qt::ControlModifier);
                // The letters go in as separate key presses and releases, so whatever the screen
                // does on each key happens here as it would at the desk.
                QTest::keyClicks(f, QString::fromUtf8(s.typed));
            }
            d.press(s.key, s.mods);
            // Waits for the focus instead of reading it at once, since a screen may move it only
            // when events are next handled. On failure the message names the box that has the
            // focus, and the trace above names the step.
            ASSERT_TRUE(d.waitForFocus(QString::fromLatin1(s.focusAfter))) << "focus is in " << d.focused().toStdString();
        }
    }
};

TEST_F(PatientEntryScreenTest, OpensOnANewConsultationInViewOne) {
    // A pending visit exists on purpose: the list has something to offer, and still the screen
    // must open on " N.A." without choosing it.
    visit(QStringLiteral("Asha Verma"), 7, QStringLiteral("P-7"));
    DialogScript dialogs;
    auto* w = Screens::get<frmPatientEntry>();
    ScreenDriver d(w);
    ASSERT_TRUE(d.active());
    EXPECT_EQ(d.focused(), QStringLiteral("txtDate"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("PATIENT REGISTRATION"));
    const std::pair<const char*, const char*> texts[] = {
        {"lblHeader", "PATIENT ENTRY"}, {"cboOPDNoDetail", " N.A."}, {"txtVchNo", ""}, {"lblCount", ""}, {"lblTotalCharges", ""}};
    for (const auto& [name, want] : texts)
        EXPECT_EQ(boxText(w, QString::fromLatin1(name)).toStdString(), std::string(want)) << name;
    // Today when the year holds it; the picker's date and the box agree.
    EXPECT_EQ(boxText(w, QStringLiteral("txtDate")), w->findChild<QDateEdit*>(QStringLiteral("dtpDate"))->date().toString(QStringLiteral("dd-MM-yyyy")));
    // The ampersands are checked because the other tests work by them: Alt+1 to Alt+4 change the
    // view, Alt+S saves, and Alt+L deletes, since the mark in "De&lete" stands before the l.
    const std::pair<const char*, const char*> buttons[] = {{"cmdSave", "&Save"},  {"cmdDelete", "De&lete"},     {"cmdClose", "&Close"},
                                                           {"cmdCopy", "&Copy"},  {"cmdAttachment", "&Attachments"},
                                                           {"cmdPrint", "&Print"}, {"cmdMain(0)", "&1. Main"}, {"cmdMain(1)", "&2. Prescriptions"},
                                                           {"cmdMain(2)", "&3. Receipt"}, {"cmdMain(3)", "&4. History"},
                                                           {"cmdFirst", "|<<"},   {"cmdPrev", "<"},          {"cmdNext", ">"},
                                                           {"cmdLast", ">>|"}};
    for (const auto& [name, want] : buttons) EXPECT_EQ(caption(w, QString::fromLatin1(name)), QString::fromLatin1(want)) << name;
    // Delete and Copy need a saved consultation to act on, and a new one is not saved yet. Print
    // is open from the start.
    EXPECT_FALSE(w->findChild<QWidget*>(QStringLiteral("cmdDelete"))->isEnabled());
    EXPECT_FALSE(w->findChild<QWidget*>(QStringLiteral("cmdCopy"))->isEnabled());
    EXPECT_TRUE(w->findChild<QWidget*>(QStringLiteral("cmdPrint"))->isEnabled());
    EXPECT_TRUE(w->findChild<QWidget*>(QStringLiteral("fraMain"))->isVisible());
    // isVisible() is also false for a widget that lies in a hidden parent, so this says that none
    // of these can be seen, not that each one was hidden by itself.
    for (const char* hidden : {"fraPrescriptions", "fraReceipt", "fraHistory", "fraSearch", "fraAttachements", "fraPayment"})
        EXPECT_FALSE(w->findChild<QWidget*>(QLatin1String(hidden))->isVisible()) << hidden;
    // The lists' columns, hidden ones included.
    const std::pair<const char*, QStringList> lists[] = {
        {"LV1", {"ID", "Medicine Name", "Type", "Company", "Dosage", "Days", "Total", "Remarks", "M", "A", "E", "N"}},
        {"LvTransaction", {"ID", "Service Name", "Amount"}},
        {"LvHistory", {"VoucherID", "Date", "Vch No.", "Patient Name", "Gurdian Name", "Address", "City", "Age", "Mobile"}}};
    // Hidden columns count in the numbering. Tests that read a cell by number depend on this
    // order: in LV1 column 4 is the dosage and column 6 the total, though the user sees fewer
    // columns before them.
    for (const auto& [name, heads] : lists) {
        auto* l = w->findChild<QTreeWidget*>(QLatin1String(name));
        ASSERT_TRUE(l) << name;
        QStringList got;
        for (int c = 0; c < l->columnCount(); ++c) got << l->headerItem()->text(c);
        EXPECT_EQ(got, heads) << name;
        EXPECT_TRUE(l->isColumnHidden(0)) << name;
    }
    auto* lv1 = w->findChild<QTreeWidget*>(QStringLiteral("LV1"));
    // The company and the four separate doses are carried in the line but not shown. The user sees
    // the doses joined in the Dosage column, as in "1-0-0-1" for M, A, E and N.
    for (int c : {3, 8, 9, 10, 11}) EXPECT_TRUE(lv1->isColumnHidden(c)) << c;
    auto* grid = w->findChild<EditGrid*>(QStringLiteral("Grid2"));
    ASSERT_TRUE(grid);
    QStringList gridHeads;
    // The order matters to the attachment test, which presses column 2 for Add and reads the title
    // from column 1 and the path from column 3.
    for (int c = 0; c < grid->Cols(); ++c) gridHeads << grid->ColHeading(c);
    EXPECT_EQ(gridHeads, (QStringList{"id", "Title", "Add", "File Name & Path", "See", "Go", "Del"}));
    // The window and its buttons fit a maximised main window of a 1366 x 768 desk.
    EXPECT_LE(w->minimumSizeHint().height(), 690);
    EXPECT_LE(w->minimumSizeHint().width(), 1360);
    // Escape on a consultation typed into asks before closing; No keeps the screen.
    ASSERT_TRUE(d.type(QStringLiteral("txtComplaints(0)"), QStringLiteral("fever")));
    // The answer is queued before Escape is pressed, because the question comes up and is answered
    // while the key is still being handled.
    dialogs.answer(QMessageBox::No);
    d.press(Qt::Key_Escape);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Do You Want to Cancel Entry?"));
    EXPECT_TRUE(w->isVisible());
    // One with nothing typed closes without asking.
    dialogs.shown.clear();
    w->findChild<QPlainTextEdit*>(QStringLiteral("txtComplaints(0)"))->clear();
    d.press(Qt::Key_Escape);
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.lastText().toStdString();
    EXPECT_FALSE(w->isVisible());
}

// An attachment's Add takes the file the chooser gives: its name becomes the title, its path is
// kept, and a cancelled choice leaves the row blank; the button then counts the files. A click on
// the photo takes a chosen picture.
// The date box is pale green while it has the focus and white again once the date is taken.
// A new consultation moved through by Tab, its time box among the rest, holds nothing the desk
// typed: the time shown is the one it started with, and Escape closes without asking.
TEST_F(PatientEntryScreenTest, ANewConsultationOnlyTabbedThroughClosesWithoutAsking) {
    DialogScript dialogs;
    auto* w = Screens::get<frmPatientEntry>();
    ScreenDriver d(w);
    ASSERT_TRUE(d.active());
    auto* time = w->findChild<QTimeEdit*>(QStringLiteral("dtpTime"));
    // Kept before any key is pressed. Later the box is compared with this value and not with the
    // clock, which may have moved on by then.
    const QTime started = time->time();
    // Two minutes of slack allow for a slow start of the window, while a box left at midnight or
    // at some fixed hour would normally still be caught.
    EXPECT_LE(qAbs(started.secsTo(QTime::currentTime())), 120);  // the time the consultation started
    ASSERT_TRUE(d.focus(QStringLiteral("txtDate")));
    QStringList passed;
    // Tabs until the number box is reached, but four times at most, so that a broken tab order
    // ends in a failed assertion instead of an endless loop. The boxes passed are noted for the
    // check below.
    for (int i = 0; i < 4 && d.focused() != QLatin1String("txtVchNo"); ++i) {
        d.press(Qt::Key_Tab);
        passed << d.focused();
    }
    // Without this the test could pass by never touching the time box, and that is the box whose
    // value a mere visit might change.
    ASSERT_TRUE(passed.contains(QStringLiteral("dtpTime"))) << passed.join(QLatin1Char(' ')).toStdString();
    ASSERT_EQ(d.focused(), QStringLiteral("txtVchNo"));
    EXPECT_EQ(time->time(), started);
    d.press(Qt::Key_Escape);
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.lastText().toStdString();
    EXPECT_FALSE(w->isVisible());
}

// Reads the colour from the Base role of the box's palette, the background behind its text, first
// with the focus inside and then after Return has taken the date and moved on to the time.
TEST_F(PatientEntryScreenTest, TheDateBoxIsGreenWhileItHasTheFocus) {
    DialogScript dialogs;
    auto* w = Screens::get<frmPatientEntry>();
    ScreenDriver d(w);
    ASSERT_TRUE(d.active());
    auto* date = w->findChild<QLineEdit*>(QStringLiteral("txtDate"));
    ASSERT_TRUE(d.focus(QStringLiteral("txtDate")));
    EXPECT_EQ(date->palette().color(QPalette::Base), QColor(192, 255, 192));
    d.press(Qt::Key_Return);
    // The white is looked for only once the focus has arrived in the next box, because the colour
    // belongs to the box losing it.
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("dtpTime"))) << d.focused().toStdString();
    EXPECT_EQ(date->palette().color(QPalette::Base), QColor(Qt::white));
}

// The service amount is selected whole however the focus reaches it, a click included, so that a
// typed amount replaces the price that stands there.
TEST_F(PatientEntryScreenTest, AClickIntoTheServiceAmountSelectsItWhole) {
    DialogScript dialogs;
    auto* w = Screens::get<frmPatientEntry>();
    ScreenDriver d(w);
    ASSERT_TRUE(d.active());
    // Views are counted from 0 in the code and from 1 on the buttons, so 2 is the receipt view.
    // The amount box must be visible there before it can take a mouse click.
    w->cmdMain_Click(2);
    auto* amount = w->findChild<QLineEdit*>(QStringLiteral("txtAmount"));
    ASSERT_TRUE(amount && amount->isVisible());
    amount->setText(QStringLiteral("150"));
    // Puts the focus somewhere else first, so that it is the click that brings it into the amount
    // box.
    ASSERT_TRUE(d.focus(QStringLiteral("cboServiceName")));
    // Clicks near the right edge, 4 pixels in, away from the digits. A line edit normally answers
    // a press by placing the cursor and dropping any selection, so selecting on focus alone would
    // not be enough: the selection has to outlast the click.
    QTest::mouseClick(amount, Qt::LeftButton, Qt::NoModifier, QPoint(amount->width() - 4, amount->height() / 2));
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtAmount"))) << d.focused().toStdString();
    EXPECT_EQ(amount->selectedText(), QStringLiteral("150"));
    // With the 150 selected, the typed 90 takes its place. With only a cursor at the end, the box
    // would read "15090".
    QTest::keyClicks(amount, QStringLiteral("90"));
    EXPECT_EQ(amount->text(), QStringLiteral("90"));
}

TEST_F(PatientEntryScreenTest, AttachmentAddAndThePhotoTakeTheChosenFile) {
    const QString report = home.file(QStringLiteral("blood report.jpg"));
    {
        // The inner block closes the file, and so writes it out, before the chooser hands its path
        // to the screen. The three bytes are no real picture: for an attachment only the name and
        // the path are checked.
        QFile f(report);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("jpg");
    }
    DialogScript dialogs;
    auto* w = Screens::get<frmPatientEntry>();
    ScreenDriver d(w);
    ASSERT_TRUE(d.active());
    w->findChild<FaceButton*>(QStringLiteral("cmdAttachment"))->click();
    auto* grid = w->findChild<EditGrid*>(QStringLiteral("Grid2"));
    ASSERT_TRUE(grid);
    // Two rows are needed: one that gets a file and one whose choice is cancelled.
    ASSERT_GE(grid->ItemCount(), 2);
    // Queues the path the file chooser will return. The cancel queued further down belongs to the
    // second chooser, so each answer stands just before the signal that uses it.
    dialogs.type(report);
    // Sends the grid's own signal for row 0, column 2, so the test does not depend on where the
    // button is drawn.
    emit grid->CellButtonClick(0, 2);  // Add
    dialogs.cancel();
    emit grid->CellButtonClick(1, 2);
    ASSERT_EQ(dialogs.shown.size(), 2);
    EXPECT_EQ(dialogs.shown[0].kind, DialogCall::Kind::File);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("Select File"));
    EXPECT_EQ(dialogs.shown[0].filter, QStringLiteral("Apps (*.jpg);;All files (*.*)"));
    EXPECT_EQ(grid->CellText(0, 1), QStringLiteral("blood report.jpg"));
    EXPECT_EQ(grid->CellText(0, 3), report);
    // The cancelled row must stay blank in both columns, since a title without a path would look
    // like an attachment that has no file.
    EXPECT_TRUE(grid->CellText(1, 1).isEmpty());
    EXPECT_TRUE(grid->CellText(1, 3).isEmpty());
    w->findChild<FaceButton*>(QStringLiteral("cmdEdit(9)"))->click();
    // Only row 0 holds a path, so the count is 1 although two choosers were opened.
    EXPECT_EQ(caption(w, QStringLiteral("cmdAttachment")), QStringLiteral("&Attachments = 1"));

    const QString face = home.file(QStringLiteral("face.png"));
    // The photo gets a true image file, unlike the attachment above, as it is meant to be shown in
    // the label.
    QImage picture(30, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(face));
    dialogs.type(face);
    QTest::mouseClick(w->findChild<QLabel*>(QStringLiteral("imgPhoto")), Qt::LeftButton);
    ASSERT_EQ(dialogs.shown.size(), 3);
    EXPECT_EQ(dialogs.shown[2].text, QStringLiteral("Select File"));
    EXPECT_EQ(dialogs.shown[2].filter, QStringLiteral("Apps (*.jpg);;All files (*.*)"));
    // The path is kept in txtPhoto, and that box is what shows the choice was taken up.
    EXPECT_EQ(boxText(w, QStringLiteral("txtPhoto")), face);
}

// One consultation is followed through its whole life: picked from the visit list, filled in,
// paid, saved, reopened, copied, and both copies deleted. At each stage the visit's link, read by
// stockOf, must name the consultation that holds the visit, or 0 when none does.
TEST_F(PatientEntryScreenTest, KeysAloneMakeAConsultationPaidPartCashPartCard) {
    const qint64 v = visit(QStringLiteral("Asha Verma"), 7, QStringLiteral("P-7"));
    DialogScript dialogs;
    // Answers are used in the order the boxes appear, so the one for the saved message has to be
    // queued before the one for the print question.
    dialogs.answer(QMessageBox::Ok);  // "Patient Entry Saved"
    dialogs.answer(QMessageBox::No);  // "Do you want to Print"
    auto* w = Screens::get<frmPatientEntry>();
    ScreenDriver d(w);
    ASSERT_TRUE(d.active());
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtDate")));
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    // The visit is chosen by Down, which moves the list from " N.A." to the first pending visit
    // and keeps the focus. The Return after it takes the visit up, and the patient's boxes are
    // full by the time the complaints are reached.
    walk(d, {{"05-06-2025", Qt::Key_Return, none, "dtpTime"},
             {nullptr, Qt::Key_Return, none, "txtVchNo"},
             {nullptr, Qt::Key_Return, none, "cboOPDNoDetail"},
             {nullptr, Qt::Key_Down, none, "cboOPDNoDetail"},
             {nullptr, Qt::Key_Return, none, "txtPatientID1"},
             {nullptr, Qt::Key_Return, none, "txtComplaints(0)"}});
    // A failed assertion inside walk only ended the walk. Going on from the wrong box would type
    // into other fields and bury the real failure under later ones.
    if (HasFatalFailure()) return;
    EXPECT_EQ(boxText(w, QStringLiteral("txtVchNo")), QStringLiteral("1"));
    EXPECT_EQ(boxText(w, QStringLiteral("txtPatientDetails(2)")), QStringLiteral("Asha Verma"));
    // Nothing was typed here or into the name box: the values come from the visit just chosen.
    EXPECT_EQ(boxText(w, QStringLiteral("txtPatientDetails(12)")), QStringLiteral("120/80"));
    // txtStockID carries the key of the chosen visit. It is the consultation's side of the link,
    // and stockOf(v) reads the visit's side, which is filled at the save.
    EXPECT_EQ(boxText(w, QStringLiteral("txtStockID")), QString::number(v));
    // Alt+2 is pressed from inside the complaints box: the text stays there, the prescription view
    // opens and the focus lands on the medicine. Return on the medicine fills in its usual doses
    // and days, so the steps after it only confirm them.
    walk(d, {{"Fever since two days", Qt::Key_2, Qt::AltModifier, "cboItemName"},
             {"Paracetamol 500", Qt::Key_Return, none, "txtMorning"},
             {nullptr, Qt::Key_Return, none, "txtAfternoon"},
             {nullptr, Qt::Key_Return, none, "txtEvening"},
             {nullptr, Qt::Key_Return, none, "txtNoon"},
             {nullptr, Qt::Key_Return, none, "txtDuration"},
             {nullptr, Qt::Key_Return, none, "txtTotal"},
             {nullptr, Qt::Key_Return, none, "txtMedicineRemarks"}});
    if (HasFatalFailure()) return;
    EXPECT_TRUE(w->findChild<QWidget*>(QStringLiteral("fraPrescriptions"))->isVisible());
    // The medicine's defaults, and Total = doses a day x days.
    const std::pair<const char*, const char*> defaults[] = {{"txtMorning", "1"}, {"txtAfternoon", "0"}, {"txtEvening", "0"}, {"txtNoon", "1"},
                                                            {"txtDuration", "5"}, {"txtTotal", "10"}, {"txtMedicineRemarks", "After food"}};
    // The total follows from the doses and the days: 1 + 0 + 0 + 1 makes 2 a day, and 2 times 5
    // days gives 10.
    for (const auto& [name, want] : defaults) EXPECT_EQ(boxText(w, QString::fromLatin1(name)), QString::fromLatin1(want)) << name;
    // Return in the remarks adds the medicine and goes back for the next one, and Return in the
    // amount does the same for a service. Tab passes through without adding. In the payment panel
    // 60 in cash and 40 by card cover the 100, so the remaining boxes are passed empty, and OK
    // closes the panel.
    walk(d, {{nullptr, Qt::Key_Return, none, "cboItemName"},
             {nullptr, Qt::Key_3, Qt::AltModifier, "cboServiceName"},
             {"Cons", Qt::Key_Return, none, "txtAmount"},
             {nullptr, Qt::Key_Return, none, "cboServiceName"},
             {nullptr, Qt::Key_Tab, none, "txtAmount"},
             {nullptr, Qt::Key_Tab, none, "LvTransaction"},
             {nullptr, Qt::Key_Tab, none, "txtSubTotal"},
             {nullptr, Qt::Key_Tab, none, "txtDiscountPercentage"},
             {nullptr, Qt::Key_Return, none, "txtDiscountAmt"},
             {nullptr, Qt::Key_Return, none, "cmdPaymentOptions"},
             {nullptr, Qt::Key_Return, none, "txtCashAmt"},
             {"60", Qt::Key_Return, none, "txtCardAmt"},
             {"40", Qt::Key_Return, none, "cboCardAccountName1"},
             {nullptr, Qt::Key_Return, none, "txtCardTransactionNo1"},
             {"REF123", Qt::Key_Return, none, "txteWalletAmt"},
             {nullptr, Qt::Key_Return, none, "cboeWalletAccountName"},
             {nullptr, Qt::Key_Return, none, "txteWalletTransactionNo"},
             {nullptr, Qt::Key_Return, none, "txtChequeAmt"},
             {nullptr, Qt::Key_Return, none, "txtChequeNo"},
             {nullptr, Qt::Key_Return, none, "txtBankName"},
             {nullptr, Qt::Key_Return, none, "dtpChequeDate"},
             {nullptr, Qt::Key_Return, none, "cboBankAccountName"},
             {nullptr, Qt::Key_Return, none, "txtBankTransactionNo"},
             {nullptr, Qt::Key_Return, none, "txtCreditAmt"},
             {nullptr, Qt::Key_Return, none, "cboPaymentMode"},
             {nullptr, Qt::Key_Return, none, "cmdOK"},
             {nullptr, Qt::Key_Return, none, "txtLongNarration"}});
    if (HasFatalFailure()) return;
    EXPECT_FALSE(w->findChild<QWidget*>(QStringLiteral("fraPayment"))->isVisible());
    // One service of 100.00, no discount, and 60 + 40 received: the adjusted amount is 100.00 and
    // the balance 0.00.
    const std::pair<const char*, const char*> totals[] = {{"lblCount", "Count : 1"}, {"lblTotalCharges", "100.00"},
                                                          {"txtSubTotal", "100.00"}, {"txtTotalAmount", "100.00"},
                                                          {"txtReceiptAmt", "100.00"}, {"txtBalanceAmt", "0.00"}};
    for (const auto& [name, want] : totals) EXPECT_EQ(boxText(w, QString::fromLatin1(name)), QString::fromLatin1(want)) << name;

    // Pictures of the four views, filled, to look at (CONSULT_SHOTS names a folder for them).
    QTemporaryDir shots;
    // Without the variable the pictures go into the temporary folder, which is removed with the
    // object when the test ends.
    const QString folder = qEnvironmentVariableIsSet("CONSULT_SHOTS") ? qEnvironmentVariable("CONSULT_SHOTS") : shots.path();
    // View 3, index 2, comes last, so that the receipt view lies in front again and its narration
    // box can take the focus for the save. The file names count from 1 like the buttons.
    for (int view : {0, 1, 3, 2}) {
        w->cmdMain_Click(view);
        EXPECT_TRUE(w->grab().save(folder + QStringLiteral("/frmPatientEntry-view%1.png").arg(view + 1)));
    }
    ASSERT_TRUE(d.focus(QStringLiteral("txtLongNarration")));

    d.press(Qt::Key_S, Qt::AltModifier);
    // The print question is the last box of a save, so waiting for it means that the saved message
    // has already been answered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.lastText() == QStringLiteral("Do you want to Print"); })) << dialogs.texts().join('/').toStdString();
    EXPECT_TRUE(dialogs.texts().contains(QStringLiteral("Patient Entry Saved")));
    // count returns the number its query yields, so here it gives the key of the only consultation
    // there is, not a number of rows.
    const qint64 id = count(QStringLiteral("SELECT VoucherID FROM Voucher WHERE TransactionType = 'Patient Entry'"));
    ASSERT_GT(id, 0);
    // The visit now points at the consultation, which is what takes it out of the pending list.
    EXPECT_EQ(stockOf(v), id);
    // Four values are read in one string: the complaint, the card reference, the cash and the card
    // amount. The engine joins real numbers into text with a decimal, hence 60.0 and not 60.
    EXPECT_EQ(text(QStringLiteral("SELECT OM1 || '|' || OT10 || '|' || ON14 || '|' || ON15 FROM Voucher WHERE VoucherID = ?"), {id}).toStdString(),
              "Fever since two days|REF123|60.0|40.0");
    // The walk passed the card account with Return alone, so the account stored is the one the
    // list itself proposed.
    EXPECT_EQ(count(QStringLiteral("SELECT ON18 FROM Voucher WHERE VoucherID = ?"), {id}), bank);
    // The column names do not tell what they hold here: Cases carries the 5 days and OurPrice the
    // total of 10, while ON2 and ON5 hold the two doses of 1 and OM1 the remark.
    EXPECT_EQ(text(QStringLiteral("SELECT ItemName || '|' || ON2 || '|' || ON5 || '|' || Cases || '|' || OurPrice || '|' || OM1 FROM Inventory"
                                  " WHERE VoucherID = ?"),
                   {id}),
              QStringLiteral("Paracetamol 500|1.0|1.0|5.0|10.0|After food"));
    // Account 1 is the cash account. Its 60 and the bank's 40 are entered as positive amounts and
    // the income as -100, so the entry adds up to nothing.
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT SUM(Amount1) FROM Ledger WHERE VoucherID = ? AND AccountID = 1"), {id}), 60);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT SUM(Amount1) FROM Ledger WHERE VoucherID = ? AND AccountID = ?"), {id, bank}), 40);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT SUM(Amount1) FROM Ledger WHERE VoucherID = ? AND AccountID = ?"), {id, consultIncome}), -100);
    // The receipt was staged from the screen before it was cleared.
    EXPECT_EQ(RegisterDb.scalar(QStringLiteral("SELECT T2 || '|' || OM1 FROM Printing")).toString(), QStringLiteral("Asha Verma|\r\rParacetamol 500"));
    // Cleared for the next patient: the focus in the date, view 1, the visit gone from the list; view
    // 3 keeps its service lines and split.
    EXPECT_TRUE(d.waitForFocus(QStringLiteral("txtDate")));
    EXPECT_TRUE(w->findChild<QWidget*>(QStringLiteral("fraMain"))->isVisible());
    // Only " N.A." is left, because the one visit is now taken.
    EXPECT_EQ(w->findChild<QComboBox*>(QStringLiteral("cboOPDNoDetail"))->count(), 1);
    EXPECT_EQ(boxText(w, QStringLiteral("txtPatientDetails(2)")), QString());
    EXPECT_EQ(w->findChild<QTreeWidget*>(QStringLiteral("LV1"))->topLevelItemCount(), 0);
    // The service line and the cash amount stay for the next patient, unlike the medicines. A test
    // that needs an empty receipt view after a save must therefore build a new screen.
    EXPECT_EQ(w->findChild<QTreeWidget*>(QStringLiteral("LvTransaction"))->topLevelItemCount(), 1);
    EXPECT_EQ(boxText(w, QStringLiteral("txtCashAmt")), QStringLiteral("60"));
    EXPECT_EQ(caption(w, QStringLiteral("cmdSave")), QStringLiteral("&Save"));
    expectBooksBalanced(db());

    // Reopened through the dispatcher with its card reference, then deleted by keys.
    ASSERT_TRUE(Documents::open(kPatientEntry, id));
    // The caption tells a new consultation from a stored one, and its Alt key changes with it,
    // from S to U.
    EXPECT_EQ(caption(w, QStringLiteral("cmdSave")), QStringLiteral("&Update"));
    EXPECT_EQ(boxText(w, QStringLiteral("txtCardTransactionNo1")), QStringLiteral("REF123"));
    // The visit is shown although it is taken: a consultation being changed must still name its
    // own visit, while a new one is offered only those still pending.
    EXPECT_EQ(boxText(w, QStringLiteral("cboOPDNoDetail")), QStringLiteral("7 ( Vch No 7 Dt : 05-06) Asha Verma"));
    EXPECT_EQ(w->findChild<QTreeWidget*>(QStringLiteral("LV1"))->topLevelItemCount(), 1);
    EXPECT_TRUE(d.waitForFocus(QStringLiteral("txtDate")));
    // A copy is a new consultation with the next number and today's date; everything else stays as
    // shown, the visit too, and its Save writes a second consultation that takes the visit over.
    qobject_cast<QAbstractButton*>(d.control(QStringLiteral("cmdCopy")))->click();
    // This also replaces the print question as the last text, so the wait after the second save
    // cannot be met by the box of the first.
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Voucher Copy Successfully"));
    EXPECT_EQ(caption(w, QStringLiteral("cmdSave")), QStringLiteral("&Save"));
    EXPECT_EQ(boxText(w, QStringLiteral("txtVchNo")), QStringLiteral("2"));
    EXPECT_FALSE(d.control(QStringLiteral("cmdDelete"))->isEnabled());
    EXPECT_EQ(boxText(w, QStringLiteral("cboOPDNoDetail")), QStringLiteral("7 ( Vch No 7 Dt : 05-06) Asha Verma"));
    EXPECT_EQ(boxText(w, QStringLiteral("txtStockID")), QString::number(v));
    EXPECT_EQ(w->findChild<QTreeWidget*>(QStringLiteral("LV1"))->topLevelItemCount(), 1);  // the content stays
    d.press(Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.lastText() == QStringLiteral("Do you want to Print"); })) << dialogs.texts().join('/').toStdString();
    // The highest key is the newest consultation, since the source with its lower key is still
    // there.
    const qint64 copy = count(QStringLiteral("SELECT MAX(VoucherID) FROM Voucher WHERE TransactionType = 'Patient Entry'"));
    EXPECT_NE(copy, id);
    EXPECT_EQ(text(QStringLiteral("SELECT VchNo || '|' || StockID || '|' || OM7 FROM Voucher WHERE VoucherID = ?"), {copy}),
              QStringLiteral("2|%1|7 ( Vch No 7 Dt : 05-06) Asha Verma").arg(v));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Inventory WHERE VoucherID = ?"), {copy}), 1);
    // The link on the visit holds a single consultation, so the copy's save moves it from the
    // source to the copy.
    EXPECT_EQ(stockOf(v), copy);
    expectBooksBalanced(db());
    // Deleting the source leaves the visit with the copy that holds it now.
    ASSERT_TRUE(Documents::open(kPatientEntry, id));
    // The source still names the visit, but the visit no longer names the source. Freeing the
    // visit on the strength of the source's side alone would offer it again while the copy holds
    // it.
    d.press(Qt::Key_L, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.lastText() == QStringLiteral("Voucher Delete"); }));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Patient Entry'")), 1);
    EXPECT_EQ(stockOf(v), copy);
    ASSERT_TRUE(Documents::open(kPatientEntry, copy));
    d.press(Qt::Key_L, Qt::AltModifier);
    // Waits for the row to disappear and not for the message, because "Voucher Delete" is still
    // the last text from the first deletion and such a wait would end at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Patient Entry'")) == 0; }));
    // The consultation deleted now is the one the visit points at, so the link goes back to 0 and
    // the visit is pending again: the list holds " N.A." and this visit.
    EXPECT_EQ(stockOf(v), 0);
    EXPECT_EQ(w->findChild<QComboBox*>(QStringLiteral("cboOPDNoDetail"))->count(), 2);  // offered again
    expectBooksBalanced(db());
}

TEST_F(PatientEntryScreenTest, AVisitTakenMeanwhileIsRefusedInWordsAndTheEntryKept) {
    // Asha's older visit is pending, her newer one already taken: the list offers the pending one,
    // the look-up by her patient ID her newest visit, taken or not.
    const qint64 older = visit(QStringLiteral("Asha Verma"), 7, QStringLiteral("P-7"), QDate(2025, 6, 4));
    // The newer visit has the smaller number, 3 against 7, so a look-up that took the highest
    // visit number for the newest would pick the wrong one.
    const qint64 newer = visit(QStringLiteral("Asha Verma"), 3, QStringLiteral("P-7"), QDate(2025, 6, 5));
    db().exec(QStringLiteral("INSERT INTO Patient (PatientID, PatientID1, PatientName) VALUES (1, 'P-7', 'Asha Verma')"));
    Consultation first = consultation(newer);
    first.patientIdText = QStringLiteral("P-7");
    // Saved straight through the store, without a screen, as another desk would do it. The visit
    // is taken before this screen opens.
    const qint64 taken = saveConsultation(db(), first);
    EXPECT_EQ(stockOf(newer), taken);

    DialogScript dialogs;
    auto* w = Screens::get<frmPatientEntry>();
    ScreenDriver d(w);
    ASSERT_TRUE(d.active());
    auto* visits = w->findChild<QComboBox*>(QStringLiteral("cboOPDNoDetail"));
    ASSERT_EQ(visits->count(), 2);  // " N.A." and the pending visit only
    // The item data carries the visit's key, which tells the two visits of the same patient apart.
    EXPECT_EQ(visits->itemData(1).toLongLong(), older);
    ASSERT_TRUE(d.type(QStringLiteral("txtPatientID1"), QStringLiteral("P-7")));
    d.press(Qt::Key_Return);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtComplaints(0)")));
    // The list leaves out a taken visit but the look-up does not, so the screen can hold a visit
    // it may not have. Only the save finds that out.
    EXPECT_EQ(boxText(w, QStringLiteral("txtStockID")), QString::number(newer));

    // The look-up offers her newest visit though a consultation holds it: the save is refused in
    // words, nothing written, the entry kept on the screen. Another desk taking her pending visit
    // after this screen picked it is refused alike.
    const qint64 before = count(QStringLiteral("SELECT (SELECT COUNT(*) FROM Voucher) + (SELECT COUNT(*) FROM Ledger)"));
    d.press(Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.lastText() == QStringLiteral("This visit was taken by another consultation (Vch No. 1)"); }))
        << dialogs.texts().join('/').toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT (SELECT COUNT(*) FROM Voucher) + (SELECT COUNT(*) FROM Ledger)")), before);
    EXPECT_EQ(stockOf(newer), taken);
    // The refusal leaves the screen as it was, visit included, so the user can choose another
    // visit without typing the entry again.
    EXPECT_EQ(boxText(w, QStringLiteral("txtStockID")), QString::number(newer));
    EXPECT_EQ(caption(w, QStringLiteral("cmdSave")), QStringLiteral("&Save"));

    visits->setCurrentIndex(1);  // her pending visit, taken up from the list
    ASSERT_TRUE(d.focus(QStringLiteral("cboOPDNoDetail")));
    d.press(Qt::Key_Return);
    // The screen must hold the older visit before the other desk saves, otherwise the refusal
    // below would not concern a visit lost after it was picked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxText(w, QStringLiteral("txtStockID")) == QString::number(older); }));
    Consultation other = consultation(older);
    // A number of its own lets the message be told from the first refusal: it must name the
    // consultation that holds this visit, 2, and not 1 again.
    other.vchNo = 2;
    const qint64 atOtherDesk = saveConsultation(db(), other);
    d.press(Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.lastText() == QStringLiteral("This visit was taken by another consultation (Vch No. 2)"); }))
        << dialogs.texts().join('/').toStdString();
    EXPECT_EQ(stockOf(older), atOtherDesk);
    // Both consultations were saved by the other desks. The two refused saves added none.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Patient Entry'")), 2);
    expectBooksBalanced(db());
}

// The number box proposes 1; another desk saves consultation 1 before this one saves: the proposal
// left as it is takes 2 at the save and the receipt carries 2. A number typed over it is kept.
TEST_F(PatientEntryScreenTest, AProposalLeftAsItIsIsTakenAtTheSaveAndATypedNumberIsKept) {
    // The inner query sorts by key before the numbers are joined, so the text lists them in the
    // order they were saved.
    const QString numbers = QStringLiteral("SELECT group_concat(VchNo, ',') FROM (SELECT VchNo FROM Voucher"
                                           " WHERE TransactionType = 'Patient Entry' ORDER BY VoucherID)");
    // T12 of the staged receipt is the number that gets printed. It is read apart from the stored
    // one, because a receipt staged with the old proposal would carry the wrong number.
    const auto receiptNumber = [] { return RegisterDb.scalar(QStringLiteral("SELECT T12 FROM Printing")).toString(); };
    DialogScript dialogs;
    auto* w = Screens::get<frmPatientEntry>();
    ScreenDriver d(w);
    ASSERT_TRUE(d.active());
    // In the first pass the box proposes 1, the other desk saves 1 and this save takes 2. In the
    // second it proposes 3, 40 is typed over it, the other desk saves 3 and this save keeps 40.
    // Together that gives 1,2,3,40.
    for (const char* typed : {"", "40"}) {
        SCOPED_TRACE(typed);
        dialogs.answer(QMessageBox::Ok);
        dialogs.answer(QMessageBox::No);  // "Do you want to Print"
        w->findChild<QLineEdit*>(QStringLiteral("txtPatientID1"))->setText(QStringLiteral("P-7"));
        ASSERT_TRUE(d.focus(QStringLiteral("txtVchNo")));
        auto* number = w->findChild<QLineEdit*>(QStringLiteral("txtVchNo"));
        const qint64 proposed = static_cast<qint64>(number->text().toLongLong());
        // The count plus one equals the proposal only while the numbers run without a gap, as they
        // do at the start of both passes: 0 + 1 and 2 + 1. After 40 is saved this sum no longer
        // describes them.
        EXPECT_EQ(proposed, count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Patient Entry'")) + 1);
        if (*typed) number->setText(QLatin1String(typed));
        Consultation other = consultation(0);
        other.vchNo = proposed;
        // Saved after the screen has made its proposal and before its own save. That order is what
        // makes the proposal out of date.
        saveConsultation(db(), other);
        d.press(Qt::Key_S, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.lastText() == QStringLiteral("Do you want to Print"); })) << dialogs.texts().join('/').toStdString();
        const QString saved = *typed ? QLatin1String(typed) : QString::number(proposed + 1);
        EXPECT_EQ(receiptNumber(), saved);
    }
    EXPECT_EQ(text(numbers), QStringLiteral("1,2,3,40"));

    // A number no consultation can have is refused in words, never wrapped round.
    w->findChild<QLineEdit*>(QStringLiteral("txtPatientID1"))->setText(QStringLiteral("P-7"));
    ASSERT_TRUE(d.focus(QStringLiteral("txtVchNo")));
    // Twenty digits do not fit a 64-bit integer, whose largest value has nineteen. The text
    // therefore has to be refused as text, before a converted number could be stored.
    w->findChild<QLineEdit*>(QStringLiteral("txtVchNo"))->setText(QStringLiteral("99999999999999999999"));
    d.press(Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.lastText() == QStringLiteral("Vch No is too large (999999999999999 at most)"); }))
        << dialogs.texts().join('/').toStdString();
    EXPECT_EQ(text(numbers), QStringLiteral("1,2,3,40"));
    expectBooksBalanced(db());
}

// Save's checks in their order, each leaving nothing written; a negative amount needs no account
// and nothing else is checked.
TEST_F(PatientEntryScreenTest, SaveChecksTheSplitAndThePatientIdOnly) {
    // One message serves the card, the e-wallet and the cheque alike, so the cases tell these
    // three apart by where the focus goes.
    const QString noCard = QStringLiteral(
        "No Account has been Selected against Card Payment\r\nSelect Your Bank Account in which card Payment will be deposited");
    const QString noCredit = QStringLiteral("No Account has been Selected against credit amount");
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> boxes;  // box, text
        QString message;                                         // empty: saved
        // The box that must have the focus after the refusal. With nullptr the focus is not
        // checked.
        const char* focus;
    };
    // The first case lacks two accounts, for the card and for the credit, and the card's message
    // must win, which fixes the order of the checks. In the last case -10 by card asks for no
    // account, and a discount of 150 with no charges at all is saved just the same.
    const std::vector<Case> cases = {
        {"card without its account", {{"txtCardAmt", "50"}, {"txtCreditAmt", "20"}}, noCard, "txtCardAmt"},
        {"e-wallet without its account", {{"txteWalletAmt", "20"}}, noCard, "cboeWalletAccountName"},
        {"cheque without its account", {{"txtChequeAmt", "20"}}, noCard, "cboBankAccountName"},
        {"credit without its account", {{"txtCreditAmt", "20"}}, noCredit, "cboPaymentMode"},
        {"a patient ID of blanks", {{"txtPatientID1", "   "}}, QStringLiteral("Enter PatientID"), nullptr},
        {"a negative card amount and a discount above the charges", {{"txtCardAmt", "-10"}, {"txtDiscountAmt", "150"}}, QString(),
         nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // A new screen for each case. The receipt view keeps its amounts after a save and after a
        // refusal, so an old screen would carry one case's amounts into the next.
        Screens::resetForTests();
        registerConsultationScreens();
        DialogScript dialogs;
        // Both answers are queued for every case. A refusal shows fewer boxes, and what is left
        // over goes with this DialogScript at the end of the pass.
        dialogs.answer(QMessageBox::Ok);
        dialogs.answer(QMessageBox::No);  // "Do you want to Print"
        auto* w = Screens::get<frmPatientEntry>();
        ScreenDriver d(w);
        ASSERT_TRUE(d.active());
        // A valid patient ID is put in first, so that only the case about blanks, which overwrites
        // it below, can fail on it.
        w->findChild<QLineEdit*>(QStringLiteral("txtPatientID1"))->setText(QStringLiteral("P-7"));
        // Clears the account lists, as a list may open with an account proposed, and then an
        // amount without an account could never arise.
        for (const char* account : {"cboCardAccountName1", "cboeWalletAccountName", "cboBankAccountName", "cboPaymentMode"})
            w->findChild<QComboBox*>(QLatin1String(account))->setCurrentIndex(-1);
        for (const auto& [box, typed] : k.boxes) w->findChild<QLineEdit*>(QLatin1String(box))->setText(QLatin1String(typed));
        const qint64 before = count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Patient Entry'"));
        d.press(Qt::Key_S, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.shown.isEmpty(); }));
        if (k.message.isEmpty()) {
            // Looks at the first box, because the print question may already have followed it.
            // value(0) gives an empty text where there is no entry.
            EXPECT_EQ(dialogs.texts().value(0), QStringLiteral("Patient Entry Saved"));
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Patient Entry'")), before + 1);
        } else {
            EXPECT_EQ(dialogs.lastText(), k.message);
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Patient Entry'")), before);
            if (k.focus) EXPECT_TRUE(d.waitForFocus(QLatin1String(k.focus)));
        }
    }
    expectBooksBalanced(db());
}

// View 3's figures follow every change that moves them: a line added or removed, the discount, a
// payment typed or put into its box any other way. A line added after a percentage keeps the discount
// amount; a key released in the percentage box works it out again.
TEST_F(PatientEntryScreenTest, EveryChangeWorksTheFiguresOutAgain) {
    DialogScript dialogs;
    auto* w = Screens::get<frmPatientEntry>();
    ScreenDriver d(w);
    ASSERT_TRUE(d.active());
    w->cmdMain_Click(2);
    auto* services = w->findChild<QComboBox*>(QStringLiteral("cboServiceName"));
    auto charge = [&](const char* service) { chargeService(d, services, service); };
    // Six figures in one string, so each comparison covers them together: the count, the sum of
    // the services, the discount, the total, the amount received and the balance.
    auto shown = [&] {
        QStringList out;
        for (const char* box : {"lblCount", "txtSubTotal", "txtDiscountAmt", "txtTotalAmount", "txtReceiptAmt", "txtBalanceAmt"})
            out << boxText(w, QLatin1String(box));
        return out.join(QLatin1Char('|'));
    };
    charge("Consultation");
    ASSERT_TRUE(d.type(QStringLiteral("txtDiscountPercentage"), QStringLiteral("10")));
    // 10 percent of 100.00 is 10.00, which leaves 90.00 to pay. Nothing has been received, so the
    // balance is the same 90.00.
    EXPECT_EQ(shown(), QStringLiteral("Count : 1|100.00|10.00|90.00|0.00|90.00"));
    w->findChild<FaceButton*>(QStringLiteral("cmdPaymentOptions"))->click();
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtCashAmt")));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("60"));
    EXPECT_EQ(shown(), QStringLiteral("Count : 1|100.00|10.00|90.00|60.00|30.00"));
    charge("Dressing");
    // The new line of 30 brings the sum to 130.00, but the discount stays at 10.00 and does not
    // become 13.00. The total is 120.00, and 60.00 paid leaves 60.00.
    EXPECT_EQ(shown(), QStringLiteral("Count : 2|130.00|10.00|120.00|60.00|60.00"));
    ASSERT_TRUE(d.focus(QStringLiteral("txtDiscountPercentage")));
    // End changes no text, yet its release works out 10 percent of the present 130.00: a discount
    // of 13.00, a total of 117.00 and a balance of 57.00.
    d.press(Qt::Key_End);
    EXPECT_EQ(shown(), QStringLiteral("Count : 2|130.00|13.00|117.00|60.00|57.00"));
    // The first line removed by Delete, then the cash replaced as a paste by the mouse would.
    auto* lines = w->findChild<QTreeWidget*>(QStringLiteral("LvTransaction"));
    lines->setCurrentItem(lines->topLevelItem(0));
    ASSERT_TRUE(d.focus(QStringLiteral("LvTransaction")));
    d.press(Qt::Key_Delete);
    // Taking out the 100 leaves 30.00, and the discount amount again stays as it is: 30.00 less
    // 13.00 is 17.00. Against 60.00 received the balance is -43.00, a negative balance being
    // change owed to the patient.
    EXPECT_EQ(shown(), QStringLiteral("Count : 1|30.00|13.00|17.00|60.00|-43.00"));
    // setText sends no key events, so the figures must follow the change of the text itself and
    // not only a released key.
    w->findChild<QLineEdit*>(QStringLiteral("txtCashAmt"))->setText(QStringLiteral("17"));
    EXPECT_EQ(shown(), QStringLiteral("Count : 1|30.00|13.00|17.00|17.00|0.00"));
    // The worked-out boxes take no typing.
    for (const char* box : {"txtSubTotal", "txtTotalAmount", "txtReceiptAmt", "txtBalanceAmt"})
        EXPECT_TRUE(w->findChild<QLineEdit*>(QLatin1String(box))->isReadOnly()) << box;
}

// What view 3 shows, whatever the order of the changes, is what the save stores, posts and stages
// for the receipt. A rest left unpaid is refused until the desk chooses a credit account (the list
// offers none chosen), and then stands on that account; change comes out of the cash.
TEST_F(PatientEntryScreenTest, TheFiguresShownAreThoseStoredPostedAndPrinted) {
    const qint64 v = visit(QStringLiteral("Asha Verma"), 7, QStringLiteral("P-7"));
    const QString noCredit = QStringLiteral("No Account has been Selected against credit amount");
    struct Case {
        const char* what;
        bool reopened;                                           // an Update of a saved consultation (100, all cash)
        // Runs once the patient is on the screen and the receipt view is in front.
        std::function<void(ScreenDriver&, frmPatientEntry*)> changes;
        const char* shown;                                       // total|adjusted|balance
        // What must stand on each account after the save. The cash is net of change: 100 taken for
        // a total of 90 is posted as 90.
        double cashPosted, creditPosted;
    };
    // Hands back a function instead of charging at once, because the screen does not exist yet
    // when the table of cases is built.
    auto charge = [](const char* service) {
        return [service](ScreenDriver& d, frmPatientEntry* w) { chargeService(d, w->findChild<QComboBox*>(QStringLiteral("cboServiceName")), service); };
    };
    auto pay = [](const char* cash) {
        return [cash](ScreenDriver& d, frmPatientEntry* w) {
            w->findChild<FaceButton*>(QStringLiteral("cmdPaymentOptions"))->click();
            ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtCashAmt")));
            // Selects what the box holds, so that the typed amount replaces it and is not added
            // behind it.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(QApplication::focusWidget(), QLatin1String(cash));
            w->findChild<FaceButton*>(QStringLiteral("cmdOK"))->click();
        };
    };
    auto steps = [](std::vector<std::function<void(ScreenDriver&, frmPatientEntry*)>> all) {
        // The list of steps is copied into the function, since the caller's list is gone by the
        // time a case runs.
        return [all](ScreenDriver& d, frmPatientEntry* w) {
            for (const auto& step : all) step(d, w);
        };
    };
    // Each shown text follows from the steps. 100 + 30 charged and 100 paid leaves 30.00 for the
    // credit account; 100 less a discount of 10 with 100 paid gives 10.00 back; 130 paid with the
    // 30 line then removed gives 30.00 back.
    const std::vector<Case> cases = {
        {"a service added by Enter after the cash", false, steps({charge("Consultation"), pay("100"), charge("Dressing")}),
         "130.00|100.00|30.00", 100, 30},
        {"a discount typed after the cash", false,
         steps({charge("Consultation"), pay("100"), [](ScreenDriver& d, frmPatientEntry*) { ASSERT_TRUE(d.type(QStringLiteral("txtDiscountAmt"), QStringLiteral("10"))); }}),
         "90.00|100.00|-10.00", 90, 0},
        {"a service removed after the cash", false,
         steps({charge("Consultation"), charge("Dressing"), pay("130"),
                [](ScreenDriver& d, frmPatientEntry* w) {
                    // Row 1 is the dressing, the second service added, so the consultation of 100
                    // is the line that remains.
                    auto* lines = w->findChild<QTreeWidget*>(QStringLiteral("LvTransaction"));
                    lines->setCurrentItem(lines->topLevelItem(1));
                    ASSERT_TRUE(d.focus(QStringLiteral("LvTransaction")));
                    d.press(Qt::Key_Delete);
                }}),
         "100.00|130.00|-30.00", 100, 0},
        {"a saved consultation reopened and a service added", true, charge("Dressing"), "130.00|100.00|30.00", 100, 30},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Screens::resetForTests();
        registerConsultationScreens();
        // Every case ends with the visit held by the consultation it saved. Without freeing it
        // here, the next case would be refused because its visit is taken.
        db().exec(QStringLiteral("UPDATE Voucher SET StockID = 0 WHERE VoucherID = ?"), {v});
        qint64 saved = 0;
        // The consultation to be changed is saved directly and before the DialogScript exists. It
        // has one service of 100 and 100 in cash, so the service added on the screen is all that
        // is unpaid.
        if (k.reopened) {
            PaymentSplit cash;
            cash.cash = 100;
            Consultation c = consultation(v, {{0, QStringLiteral("Consultation"), 100}}, cash);
            c.patientIdText = QStringLiteral("P-7");
            saved = saveConsultation(db(), c);
        }
        DialogScript dialogs;
        auto* w = Screens::get<frmPatientEntry>();
        ScreenDriver d(w);
        ASSERT_TRUE(d.active());
        if (k.reopened) {
            ASSERT_TRUE(Documents::open(kPatientEntry, saved));
        } else {
            ASSERT_TRUE(d.type(QStringLiteral("txtPatientID1"), QStringLiteral("P-7")));
            d.press(Qt::Key_Return);
            ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtComplaints(0)")));
        }
        w->cmdMain_Click(2);
        k.changes(d, w);
        // The steps assert inside their own functions, which ends only the step. The test has to
        // stop here itself.
        if (HasFatalFailure()) return;
        const QString shown = QStringList{boxText(w, QStringLiteral("txtTotalAmount")), boxText(w, QStringLiteral("txtReceiptAmt")),
                                          boxText(w, QStringLiteral("txtBalanceAmt"))}
                                  .join(QLatin1Char('|'));
        EXPECT_EQ(shown, QLatin1String(k.shown));
        const qint64 before = count(QStringLiteral("SELECT COUNT(*) FROM Ledger"));
        auto* credit = w->findChild<QComboBox*>(QStringLiteral("cboPaymentMode"));
        // No credit account may be proposed, not even for a reopened consultation. A proposed one
        // would let an unpaid rest be booked to somebody the desk never chose.
        EXPECT_EQ(credit->currentText(), QString());
        const Qt::Key save = k.reopened ? Qt::Key_U : Qt::Key_S;  // "&Update" or "&Save"
        if (k.creditPosted > 0) {
            d.press(save, Qt::AltModifier);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.shown.isEmpty(); }));
            EXPECT_EQ(dialogs.texts(), QStringList{noCredit});
            EXPECT_TRUE(d.waitForFocus(QStringLiteral("cboPaymentMode")));
            // The refused save must leave the ledger as it was, also for the reopened
            // consultation, whose earlier entries would otherwise be replaced half way.
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Ledger")), before);
            credit->setCurrentIndex(credit->findText(QStringLiteral("Ravi Traders")));
        }
        // Queued only now: had these answers been there earlier, the refusal box above would have
        // used up the first of them.
        dialogs.answer(QMessageBox::Ok);  // "Patient Entry Saved"
        dialogs.answer(QMessageBox::No);  // "Do you want to Print"
        d.press(save, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.lastText() == QStringLiteral("Do you want to Print"); })) << dialogs.texts().join('/').toStdString();
        const qint64 id = count(QStringLiteral("SELECT MAX(VoucherID) FROM Voucher WHERE TransactionType = 'Patient Entry'"));
        // Saving a reopened consultation must change its own row. A new key here would mean that
        // it had been stored twice.
        if (k.reopened) EXPECT_EQ(id, saved);
        // Formats the raw numbers the way the screen does, so the stored and the staged figures
        // can be compared with the same text, sign and two decimals included.
        const auto figures = [](const QVariant& total, const QVariant& adjusted, const QVariant& balance) {
            return QStringList{money::text(total.toDouble()), money::text(adjusted.toDouble()), money::text(balance.toDouble())}.join(QLatin1Char('|'));
        };
        // ON19 holds the amount received and ON20 the balance beside the total. In the staged
        // receipt the same three figures are ON4, ON5 and ON6.
        Recordset stored = db().query(QStringLiteral("SELECT TotalAmount, ON19, ON20 FROM Voucher WHERE VoucherID = ?"), {id});
        ASSERT_TRUE(stored.next());
        EXPECT_EQ(figures(stored.value(0), stored.value(1), stored.value(2)), QLatin1String(k.shown)) << "stored";
        Recordset printed = RegisterDb.query(QStringLiteral("SELECT ON4, ON5, ON6 FROM Printing"));
        ASSERT_TRUE(printed.next());
        EXPECT_EQ(figures(printed.value(0), printed.value(1), printed.value(2)), QLatin1String(k.shown)) << "printed";
        // A sum over no rows is NULL in SQL, so IFNULL turns it into the 0 expected where nothing
        // was posted, as on the credit account in the two cases with change.
        EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT IFNULL(SUM(Amount1), 0) FROM Ledger WHERE VoucherID = ? AND AccountID = 1"), {id}),
                         k.cashPosted);
        EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT IFNULL(SUM(Amount1), 0) FROM Ledger WHERE VoucherID = ? AND AccountID = ?"), {id, debtor}),
                         k.creditPosted);
        expectBooksBalanced(db());
    }
}

// A patient look-up that cannot be read says so in a plain box without an icon, and the focus
// stays in the patient-ID box.
TEST_F(PatientEntryScreenTest, AFailingPatientLookupShowsTheErrorWithoutAnIcon) {
    DialogScript dialogs;
    auto* w = Screens::get<frmPatientEntry>();
    ScreenDriver d(w);
    ASSERT_TRUE(d.active());
    // The table goes only after the screen is open and working, so the error can come from nothing
    // but the look-up that follows.
    db().exec(QStringLiteral("DROP TABLE Patient"));
    ASSERT_TRUE(d.type(QStringLiteral("txtPatientID1"), QStringLiteral("P-1")));
    d.press(Qt::Key_Return);
    ASSERT_EQ(dialogs.shown.size(), 1) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(dialogs.shown[0].text.startsWith(QStringLiteral("Error "))) << dialogs.shown[0].text.toStdString();
    EXPECT_EQ(dialogs.shown[0].icon, QMessageBox::NoIcon);
    EXPECT_EQ(d.focused(), QStringLiteral("txtPatientID1"));
}

TEST_F(PatientEntryScreenTest, PatientLookupSearchAndHistory) {
    // A registered patient without any visit fills from the Patient row alone.
    db().exec(QStringLiteral("INSERT INTO Patient (PatientID, PatientID1, PatientName, FName, Address, City, Mobile, Age, Gender)"
                             " VALUES (4, 'P-4', 'Bina Rao', 'Kiran', 'Camp', 'Pune', '9822', '40', 'Female'),"
                             " (5, 'P-5', 'Bhola Nath', 'Hari', NULL, 'Nasik', '9900', '61', 'Male')"));
    DialogScript dialogs;
    auto* w = Screens::get<frmPatientEntry>();
    ScreenDriver d(w);
    ASSERT_TRUE(d.active());
    ASSERT_TRUE(d.type(QStringLiteral("txtPatientID1"), QStringLiteral("P-9")));
    d.press(Qt::Key_Return);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Invalid Patient ID"));
    EXPECT_EQ(d.focused(), QStringLiteral("txtPatientID1"));

    // An ID typed in other letters is found and shown as stored; view 1 comes to the front while
    // the view buttons keep their marks.
    w->cmdMain_Click(2);
    w->findChild<QLineEdit*>(QStringLiteral("txtPatientID1"))->clear();
    ASSERT_TRUE(d.type(QStringLiteral("txtPatientID1"), QStringLiteral("p-5")));
    d.press(Qt::Key_Return);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtComplaints(0)")));
    EXPECT_EQ(boxText(w, QStringLiteral("txtPatientID1")), QStringLiteral("P-5"));
    EXPECT_EQ(boxText(w, QStringLiteral("txtPatientDetails(2)")), QStringLiteral("Bhola Nath"));
    // The look-up turns the stack back to the first view, but the button of view 3 keeps the
    // colour of the chosen one and button 1 stays white. The marks follow clicks on the view
    // buttons, not the page in front.
    EXPECT_EQ(w->findChild<QStackedWidget*>(QStringLiteral("fraFamily"))->currentWidget()->objectName(), QStringLiteral("fraMain"));
    EXPECT_EQ(w->findChild<FaceButton*>(QStringLiteral("cmdMain(2)"))->BackColor(), OleColour(0xA0651D));
    EXPECT_EQ(w->findChild<FaceButton*>(QStringLiteral("cmdMain(0)"))->BackColor(), OleColour(0xFFFFFF));
    ASSERT_TRUE(d.focus(QStringLiteral("txtPatientID1")));

    // F3 opens the search; the boxes narrow the list; Enter on a row takes the patient.
    d.press(Qt::Key_F3);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtSearch")));
    auto* panel = w->findChild<PatientSearchPanel*>(QStringLiteral("fraSearch"));
    ASSERT_TRUE(panel && panel->isVisible());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("bh"));
    // "bh" fits only Bhola. Taking one letter away leaves "b", which also fits Bina, so the list
    // grows again as well as shrinks.
    ASSERT_EQ(panel->list()->topLevelItemCount(), 1);
    // Address and city are joined with a comma even when there is no address, so the text starts
    // with the comma.
    EXPECT_EQ(panel->list()->topLevelItem(0)->text(4), QStringLiteral(",Nasik"));  // address, city
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    ASSERT_EQ(panel->list()->topLevelItemCount(), 2);
    EXPECT_EQ(panel->list()->topLevelItem(0)->text(4), QStringLiteral("Camp,Pune"));
    d.press(Qt::Key_Down);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("LvSearch")));
    d.press(Qt::Key_Up);  // on the first row: back to the name box
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtSearch")));
    d.press(Qt::Key_Down);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("LvSearch")));
    // Takes the row the list stands on, the first one, and that is Bina.
    d.press(Qt::Key_Return);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtComplaints(0)")));
    EXPECT_FALSE(panel->isVisible());
    // Bina's values must replace all that was left from Bhola. txtStockID is empty because she has
    // no visit to link. The same table is used again at the end, to show that nothing on the
    // screen moved.
    const std::pair<const char*, const char*> filled[] = {{"txtPatientID1", "P-4"},        {"txtPatientID", "4"},
                                                          {"txtPatientDetails(2)", "Bina Rao"}, {"txtPatientDetails(3)", "Kiran"},
                                                          {"txtPatientDetails(4)", "Pune"}, {"txtPatientDetails(11)", "9822"},
                                                          {"txtPatientDetails(9)", "40"},   {"txtPatientDetails(8)", "Female"},
                                                          {"txtStockID", ""}};
    for (const auto& [name, want] : filled) EXPECT_EQ(boxText(w, QString::fromLatin1(name)), QString::fromLatin1(want)) << name;

    // The history view lists the consultations saved for the patient number.
    Consultation c = consultation(0);
    // The history goes by the patient's key, so that is set as well as the ID text. The
    // consultation is saved before the history view is opened and is found when it opens.
    c.patientId = 4;
    c.patientIdText = QStringLiteral("P-4");
    saveConsultation(db(), c);
    d.press(Qt::Key_4, Qt::AltModifier);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("LvHistory")));
    auto* history = w->findChild<QTreeWidget*>(QStringLiteral("LvHistory"));
    ASSERT_EQ(history->topLevelItemCount(), 1);
    EXPECT_EQ(history->topLevelItem(0)->text(1), QStringLiteral("05-06-2025"));
    // Checked before the delete below, which takes the voucher row alone, past the store and its
    // ledger entries.
    expectBooksBalanced(db());
    // A consultation another desk deleted since opens nothing and says nothing, as every list that
    // opens a document does: the screen keeps what it holds.
    db().exec(QStringLiteral("DELETE FROM Voucher WHERE VoucherID = ?"), {history->topLevelItem(0)->text(0).toLongLong()});
    // The boxes are counted before and after, because the list already holds the one about the
    // invalid patient ID.
    const qsizetype boxes = dialogs.shown.size();
    emit history->itemDoubleClicked(history->topLevelItem(0), 0);
    EXPECT_EQ(dialogs.shown.size(), boxes) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    for (const auto& [name, want] : filled) EXPECT_EQ(boxText(w, QString::fromLatin1(name)), QString::fromLatin1(want)) << name;
}

TEST_F(PatientEntryScreenTest, PrescriptionAidsAndShortCodes) {
    // The short codes live in the Pack table: PackName is the code and OM1 the words it stands
    // for.
    db().exec(QStringLiteral("INSERT INTO Pack (PackID, PackName, OM1) VALUES (1, 'BP', 'High blood pressure')"));
    DialogScript dialogs;
    auto* w = Screens::get<frmPatientEntry>();
    ScreenDriver d(w);
    ASSERT_TRUE(d.active());
    // F2 expands the selected short code at the end of the box.
    struct Case {
        const char* text;
        int from, length;
        const char* after;
    };
    // The selected code is cut out and its meaning is added at the end of the box, not where the
    // code stood: "bp" at the front leaves " since 2 days" with the words directly behind it. "bp"
    // finds "BP", so case does not matter. An unknown code such as "xy" is cut out too, with
    // nothing added.
    const Case codes[] = {{"bp since 2 days", 0, 2, " since 2 daysHigh blood pressure"},
                          {"c/o bp", 4, 2, "c/o High blood pressure"},
                          {"c/o xy", 4, 2, "c/o "}};
    auto* box = w->findChild<QPlainTextEdit*>(QStringLiteral("txtComplaints(4)"));
    for (const Case& k : codes) {
        box->setPlainText(QString::fromLatin1(k.text));
        QTextCursor cur = box->textCursor();
        cur.setPosition(k.from);
        // Keeping the anchor where the first setPosition put it makes the second one select the
        // letters between.
        cur.setPosition(k.from + k.length, QTextCursor::KeepAnchor);
        box->setTextCursor(cur);
        ASSERT_TRUE(d.focus(QStringLiteral("txtComplaints(4)")));
        // Selects again after the focus has moved, so that F2 finds the selection whatever the
        // change of focus did to it.
        box->setTextCursor(cur);
        d.press(Qt::Key_F2);
        EXPECT_EQ(box->toPlainText(), QString::fromLatin1(k.after)) << k.text;
    }
    // A medicine name left empty is refused; Delete and a double-click take lines out.
    d.press(Qt::Key_2, Qt::AltModifier);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("cboItemName")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    // Return in the remarks is what adds a medicine line, so the empty name is noticed there and
    // not on leaving the name box.
    ASSERT_TRUE(d.focus(QStringLiteral("txtMedicineRemarks")));
    d.press(Qt::Key_Return);
    ASSERT_FALSE(dialogs.shown.isEmpty());
    EXPECT_EQ(dialogs.shown.last().title, QStringLiteral("Can't be Blank"));
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Fill Up Medicine Name"));
    auto* lv1 = w->findChild<QTreeWidget*>(QStringLiteral("LV1"));
    for (const char* name : {"Vitamin C", "Cetirizine 10"}) {
        ASSERT_TRUE(d.type(QStringLiteral("cboItemName"), QString::fromLatin1(name)));
        d.press(Qt::Key_Return);
        ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtMorning")));
        // Jumps from the doses to the remarks. The name's Return has already filled in the doses
        // and the days, but the total box has not been entered, and the line takes it as it
        // stands.
        ASSERT_TRUE(d.focus(QStringLiteral("txtMedicineRemarks")));
        d.press(Qt::Key_Return);
    }
    ASSERT_EQ(lv1->topLevelItemCount(), 2);
    EXPECT_EQ(lv1->topLevelItem(0)->text(4), QStringLiteral("1-0-0-1"));
    // The total box was passed over, not entered: empty, a total of 0.
    EXPECT_EQ(lv1->topLevelItem(0)->text(6), QStringLiteral("0"));
    lv1->setCurrentItem(lv1->topLevelItem(1));
    ASSERT_TRUE(d.focus(QStringLiteral("LV1")));
    d.press(Qt::Key_Delete);
    ASSERT_EQ(lv1->topLevelItemCount(), 1);
    // A double-click takes the line out of the list and puts its values back into the boxes for
    // correction, so the name and the 5 days must reappear there.
    emit lv1->itemDoubleClicked(lv1->topLevelItem(0), 0);
    EXPECT_EQ(lv1->topLevelItemCount(), 0);
    EXPECT_EQ(boxText(w, QStringLiteral("cboItemName")), QStringLiteral("Vitamin C"));
    EXPECT_EQ(boxText(w, QStringLiteral("txtDuration")), QStringLiteral("5"));

    // The next visit follows every key released in the days box, from the consultation date.
    auto* date = w->findChild<QDateEdit*>(QStringLiteral("dtpDate"));
    auto* next = w->findChild<QDateEdit*>(QStringLiteral("dtpNextVisitDate"));
    // A fixed date, so that the expected next visits do not depend on the day the test runs.
    date->setDate(QDate(2025, 6, 10));
    d.press(Qt::Key_1, Qt::AltModifier);
    ASSERT_TRUE(d.focus(QStringLiteral("txtVisitDay")));
    // The days are rounded down to a whole number: 1.5 adds one day, while -0.5 becomes -1 and
    // gives the 9th. An empty box counts as 0, and from "3 days" the number in front is taken.
    const std::pair<const char*, QDate> days[] = {{"7", QDate(2025, 6, 17)},   {"", QDate(2025, 6, 10)}, {"1.5", QDate(2025, 6, 11)},
                                                  {"-0.5", QDate(2025, 6, 9)}, {"3 days", QDate(2025, 6, 13)}};
    for (const auto& [typed, want] : days) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        // Deleting the old text is itself a released key. It is the only one in the pass that
        // types nothing, and there it brings the date back to the 10th.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(typed));
        EXPECT_EQ(next->date(), want) << typed;
    }
    // A key that changes nothing still works the date out anew from a date changed meanwhile.
    date->setDate(QDate(2025, 6, 20));
    d.press(Qt::Key_End);
    // The box still reads "3 days", so the 20th becomes the 23rd. Moving the consultation date
    // alone is not what is tested; the key makes the new sum.
    EXPECT_EQ(next->date(), QDate(2025, 6, 23));
}

TEST_F(PatientEntryScreenTest, ReceiptAndRegisterRenderToPdf) {
    const qint64 v = visit(QStringLiteral("Asha Verma"), 7, QStringLiteral("P-7"));
    Consultation c = consultation(v, {{0, QStringLiteral("Consultation"), 100}, {0, QStringLiteral("Blood Test"), 50}});
    // Covers both services in full, 100 + 50, so the receipt carries no balance.
    c.charges.split.cash = 150;
    c.nextVisit = QDate(2025, 6, 12);
    c.vitals = {QStringLiteral("120/80"), QStringLiteral("72")};
    // The four doses stand after the name in the order M, A, E, N. The two left empty are printed
    // as 0, which gives the "1-0-0-1" looked for below.
    c.prescription.push_back(prescriptionLine(0, QStringLiteral("Paracetamol 500"), QStringLiteral("1"), {}, {}, QStringLiteral("1"),
                                              QStringLiteral("5"), {}, QStringLiteral("after food")));
    c.prescription.push_back(prescriptionLine(0, QStringLiteral("Cetirizine 10"), {}, {}, {}, QStringLiteral("1"),
                                              QStringLiteral("3"), {}, {}));
    const qint64 id = saveConsultation(db(), c);
    // Printing takes two steps: the receipt is read back from the company database and staged in
    // the register database, and the export then renders whatever is staged. The export has to
    // come second.
    stageConsultationReceipt(db(), RegisterDb, storedReceipt(db(), id));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("receipt.pdf"));
    exportStagedReport(RegisterDb, consultationReceiptFile(), pdf);
    const QString t = pdfText(pdf);
    for (const char* want : {"Sunrise Clinic", "Receipt No. 1", "Asha Verma", "Paracetamol 500", "1-0-0-1", "Cetirizine 10",
                             "Consultation", "Blood Test", "150.00", "Next Visit : 12-06-2025", "BP : 120/80"})
        EXPECT_TRUE(t.contains(QString::fromLatin1(want))) << want << "\n" << t.toStdString();

    // The register is staged in the same database as the receipt, so the receipt's PDF has to be
    // finished before this line.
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

// The register prints the rows as listed: a consultation without a number shows an empty "Vch No."
// and stages it empty, beside one that has its number and one numbered 0, which shows its 0.
TEST_F(PatientEntryScreenTest, RegisterPrintStagesTheNumberAsListed) {
    const qint64 numbered = saveConsultation(db(), consultation(visit(QStringLiteral("Asha Verma"), 7, QStringLiteral("P-7"))));
    const qint64 bare = saveConsultation(db(), consultation(visit(QStringLiteral("Ravi Kumar"), 8, QStringLiteral("P-8"))));
    // The number is removed after the save, directly in the row, and the zero further down is set
    // in the same way, so the test does not depend on what number a save gives.
    db().exec(QStringLiteral("UPDATE Voucher SET VchNo = NULL WHERE VoucherID = ?"), {bare});
    const qint64 zero = saveConsultation(db(), consultation(visit(QStringLiteral("Meena Rao"), 9, QStringLiteral("P-9"))));
    db().exec(QStringLiteral("UPDATE Voucher SET VchNo = 0 WHERE VoucherID = ?"), {zero});
    DialogScript dialogs;
    auto* r = Screens::get<frmPatientEntryRegister>();
    ScreenDriver d(r);
    ASSERT_TRUE(d.active());
    r->Lv1Load();
    auto* list = r->findChild<QTreeView*>(QStringLiteral("LV1"));
    ASSERT_EQ(listRows(list), 3);
    QStringList listed;
    // Pairs each row's key with its number as listed. The staged rows are paired by patient name
    // instead, with T3 for the name and T2 for the number.
    for (int i = 0; i < 3; ++i) listed << listCell(list, i, 0) + QLatin1Char('=') + listCell(list, i, 2);
    r->cmdPrint_Click();
    QStringList staged;
    Recordset rs = RegisterDb.query(QStringLiteral("SELECT T2, T3 FROM Printing ORDER BY N1"));
    while (rs.next()) staged << rs.text(QStringLiteral("T3")) + QLatin1Char('=') + rs.text(QStringLiteral("T2"));
    // contains compares whole entries, so a text ending in "=" matches only a row whose number is
    // empty. A row showing 0 would read "=0" and not be mistaken for it.
    EXPECT_TRUE(listed.contains(QString::number(bare) + QStringLiteral("="))) << listed.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(listed.contains(QString::number(numbered) + QStringLiteral("=1"))) << listed.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(staged.contains(QStringLiteral("Ravi Kumar="))) << staged.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(staged.contains(QStringLiteral("Asha Verma=1"))) << staged.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(listed.contains(QString::number(zero) + QStringLiteral("=0"))) << listed.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(staged.contains(QStringLiteral("Meena Rao=0"))) << staged.join(QLatin1Char(' ')).toStdString();
    expectBooksBalanced(db());
}

TEST_F(PatientEntryScreenTest, RegisterTypedPeriodAndPatientBook) {
    const qint64 v = visit(QStringLiteral("Asha Verma"), 7, QStringLiteral("P-7"));
    saveConsultation(db(), consultation(v));
    DialogScript dialogs;
    auto* r = Screens::get<frmPatientEntryRegister>();
    ScreenDriver d(r);
    ASSERT_TRUE(d.active());
    EXPECT_EQ(boxText(r, QStringLiteral("txtFromDate")), QStringLiteral("05-06-2025"));  // the latest voucher date
    EXPECT_EQ(boxText(r, QStringLiteral("cboSearch1")), QStringLiteral("City"));
    ASSERT_TRUE(d.focus(QStringLiteral("txtFromDate")));
    // Selects the proposed date so that the typed one replaces it. Return then takes it and moves
    // on, and the same is done for the end date until the focus rests on OK.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("01-06-2025"));
    d.press(Qt::Key_Return);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtToDate")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("30-06-2025"));
    d.press(Qt::Key_Return);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("cmdOK")));
    d.press(Qt::Key_Return);
    auto* list = r->findChild<QTreeView*>(QStringLiteral("LV1"));
    // Waits for the rows, as the list may be filled only after the key has been handled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return listRows(list) == 1; }));
    EXPECT_EQ(boxText(r, QStringLiteral("txtTotal")), QStringLiteral("1"));
    EXPECT_EQ(listCell(list, 0, 3), QStringLiteral("Asha Verma"));
    // The typed text must also reach the date picker beside it, otherwise the two could stand for
    // different periods.
    EXPECT_EQ(r->findChild<QDateEdit*>(QStringLiteral("dtpFromDate"))->date(), QDate(2025, 6, 1));

    // The patient book: its columns, a begins-with search, Age / Sex; a patient whose mobile holds no
    // value is never listed, one whose mobile is an empty text is.
    db().exec(QStringLiteral("DELETE FROM Patient"));
    db().exec(QStringLiteral("INSERT INTO Patient (PatientID, PatientID1, PatientName, FName, City, Mobile, Age, Gender, EntryDate) VALUES"
                             " (1, 'P-1', 'Ravi', 'Mohan', 'Pune', '9876', '35', 'Male', '2025-06-05'),"
                             " (3, 'P-3', 'Rani', 'Ram', 'Pune', NULL, '28', 'Female', NULL),"
                             " (2, 'P-2', 'Bharat', 'Hari', 'Pune', '', '40', NULL, NULL)"));
    auto* book = Screens::get<frmPatientBook>();
    ScreenDriver b(book);
    ASSERT_TRUE(b.active());
    EXPECT_EQ(book->windowTitle(), QStringLiteral("PATIENT BOOK"));
    auto* rows = book->findChild<QTreeView*>(QStringLiteral("LV1"));
    QStringList heads;
    for (int c = 0; c < rows->model()->columnCount(); ++c) heads << rows->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(heads, (QStringList{"ID", "Patient ID", "Name", "Gurdian Name", "City", "Mobile", "Age / Sex", "DOB", "Visit Dt."}));
    // The book searches off the window's thread: its rows come a moment after it opens.
    ASSERT_TRUE(QTest::qWaitFor([&] { return listRows(rows) == 2; }));
    EXPECT_EQ(listCell(rows, 0, 6), QStringLiteral("35/Male"));
    EXPECT_EQ(listCell(rows, 0, 8), QStringLiteral("05-06-2025"));
    EXPECT_EQ(listCell(rows, 1, 2), QStringLiteral("Bharat"));
    // Bharat has no gender stored, so the slash stands with nothing behind it.
    EXPECT_EQ(listCell(rows, 1, 6), QStringLiteral("40/"));
    ASSERT_TRUE(b.type(QStringLiteral("txtSearch1"), QStringLiteral("ra")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return listRows(rows) == 1; }));  // "Bharat" holds "ra" only further in
    EXPECT_EQ(listCell(rows, 0, 2), QStringLiteral("Ravi"));
    // Were the sign treated as a wildcard, every listed patient would match. Taken as plain text
    // it finds nobody, as no name begins with it.
    EXPECT_EQ(patientBook(db(), {}, QStringLiteral("%")).size(), 0u);  // typed text is no pattern of the engine's
}

TEST_F(PatientEntryScreenTest, F3OpensTheMasterOfEachList) {
    DialogScript dialogs;
    auto* w = Screens::get<frmPatientEntry>();
    ScreenDriver d(w);
    ASSERT_TRUE(d.active());
    struct Case {
        int view;           // the view the list lies on
        const char* list;
        const char* master;
        // The text the opened master must show in txtEntryFocus. It differs for each list, also
        // where several lists open the same master.
        const char* tag;
        const char* group;  // the account master's proposed group, or nullptr
    };
    // Four lists share frmAccounts, and three of them even propose the same group, so only the tag
    // shows that the master was opened for the right list and not left over from the case before.
    const Case cases[] = {
        {0, "cboOPDNoDetail", "frmOPD", "PATIENT", nullptr},
        {1, "cboItemName", "frmItems", "PATIENTENTRY", nullptr},
        {2, "cboServiceName", "frmServicesHead", "PatientEntry", nullptr},
        {2, "cboCardAccountName1", "frmAccounts", "PATIENTCARD", "Bank Accounts"},
        {2, "cboeWalletAccountName", "frmAccounts", "PATIENTEWALLET", "Bank Accounts"},
        {2, "cboBankAccountName", "frmAccounts", "PATIENTBANK", "Bank Accounts"},
        {2, "cboPaymentMode", "frmAccounts", "PATIENTCREDIT", "CUSTOMERS"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.list);
        // The master opened in the pass before has taken the activation, and keys reach only the
        // active window, so this screen is brought back first.
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        w->cmdMain_Click(k.view);
        // The account lists lie in the payment panel, which starts hidden, and a hidden list
        // cannot take the focus. The panel is shown directly, as the way through its button is
        // tested elsewhere.
        if (QLatin1String(k.list).startsWith(QLatin1String("cboCard")) || QLatin1String(k.list).startsWith(QLatin1String("cboe")) ||
            QLatin1String(k.list).startsWith(QLatin1String("cboBank")) || QLatin1String(k.list).startsWith(QLatin1String("cboPay")))
            w->findChild<QWidget*>(QStringLiteral("fraPayment"))->show();
        ASSERT_TRUE(d.focus(QString::fromLatin1(k.list)));
        d.press(Qt::Key_F3);
        // The master is looked up, not created: if F3 opened nothing the pointer is null, which
        // the wait below checks before using it.
        QWidget* m = Screens::find(QString::fromLatin1(k.master));
        ASSERT_TRUE(QTest::qWaitFor([m] { return m && m->isVisible(); }));
        EXPECT_EQ(m->findChild<QLineEdit*>(QStringLiteral("txtEntryFocus"))->text().toStdString(), std::string(k.tag));
        if (k.group) EXPECT_EQ(m->findChild<QComboBox*>(QStringLiteral("cboAccountsGroupName"))->currentText().toStdString(), std::string(k.group));
    }
    // F3 on the visits asks before it gives up a visit half typed on the visit screen (No leaves it as
    // it is), and turns a saved visit shown there into a new entry.
    auto* opd = Screens::get<frmOPD>();
    auto* opdName = opd->findChild<QLineEdit*>(QStringLiteral("txtPatientName"));
    auto* opdSave = opd->findChild<FaceButton*>(QStringLiteral("cmdSave"));
    auto f3OnVisits = [&] {
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        w->cmdMain_Click(0);
        ASSERT_TRUE(d.focus(QStringLiteral("cboOPDNoDetail")));
        d.press(Qt::Key_F3);
    };
    // Typed by keys, which marks the box as changed by the user. That mark is what makes the
    // question come up.
    QTest::keyClicks(opdName, QStringLiteral("Half Typed"));
    dialogs.answer(QMessageBox::No);
    f3OnVisits();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Do You Want to Cancel Entry?"));
    EXPECT_EQ(opdName->text(), QStringLiteral("Half Typed"));
    // setText resets the line edit's modified mark even when the text is the same, so the second
    // F3 finds nothing typed and needs no answer.
    opdName->setText(opdName->text());  // as a saved visit shown for change: loaded, not typed
    opdSave->setCaption(QStringLiteral("&Update"));
    f3OnVisits();
    // The caption back at "&Save" and the empty name show that the visit screen now holds a new
    // entry, so a visit typed there cannot overwrite the saved one.
    EXPECT_EQ(opdSave->Caption(), QStringLiteral("&Save"));
    EXPECT_EQ(opdName->text(), QString());
    EXPECT_EQ(opd->findChild<QLineEdit*>(QStringLiteral("txtEntryFocus"))->text(), QStringLiteral("PATIENT"));

    // F3 in the patient ID opens the patient search.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    ASSERT_TRUE(d.focus(QStringLiteral("txtPatientID1")));
    d.press(Qt::Key_F3);
    EXPECT_TRUE(d.waitForFocus(QStringLiteral("txtSearch")));
}

// The record buttons say nothing when paging fails, as they always did; the failure is in the log.
TEST_F(PatientEntryScreenTest, AFailedPageIsSilentOnScreenButLogged) {
    DialogScript dialogs;
    auto* w = Screens::get<frmPatientEntry>();
    ScreenDriver d(w);
    ASSERT_TRUE(d.active());
    // The path is noted while the database is still open, since it is needed to open the same file
    // again.
    const QString path = db().path();
    CompanyDb.close();  // every read of the page fails
    qobject_cast<FaceButton*>(d.control(QStringLiteral("cmdFirst")))->click();
    // Opened again right after the click, so that the rest of the test and the teardown have a
    // working database.
    CompanyDb = Database::open(path, QStringLiteral("k"));
    EXPECT_TRUE(dialogs.shown.isEmpty());
    QFile log(logFile());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString lines = QString::fromUtf8(log.readAll());
    // Only the beginning of the entry is compared. The number of the entry and the engine's own
    // words may differ from run to run.
    EXPECT_TRUE(lines.contains(QStringLiteral("patient entry: paging from entry "))) << lines.toStdString();
}

// A consultation whose visit was deleted shows, in both layouts, the patient it copied from that
// visit, not an empty one.
TEST_F(PatientEntryScreenTest, AConsultationWithoutItsVisitShowsThePatientItCopied) {
    const qint64 v = visit(QStringLiteral("Asha Verma"), 7);
    const qint64 id = saveConsultation(db(), consultation(v));
    // The visit is deleted after the consultation was saved, so from here on the patient's
    // particulars survive only in the consultation's own copy.
    deleteOpdVisit(db(), HeldRow::asItStands(v), OpdVisit{}, LoginUser{QStringLiteral("admin"), QStringLiteral("1"), QStringLiteral("SUPER USER")});
    DialogScript dialogs;
    auto* w = Screens::get<frmPatientEntry>();
    w->LoadPatientEntryForEdit(id);
    // The deletion also cleared the consultation's link, so no key of a missing visit is left
    // behind to be followed.
    EXPECT_EQ(boxText(w, QStringLiteral("txtStockID")), QStringLiteral("0"));
    EXPECT_EQ(boxText(w, QStringLiteral("txtPatientDetails(2)")) + QLatin1Char('|') + boxText(w, QStringLiteral("txtPatientDetails(3)")) +
                  QLatin1Char('|') + boxText(w, QStringLiteral("txtPatientDetails(4)")),
              QStringLiteral("Asha Verma|Mohan|Pune"));
    // The second layout loads the same consultation by the same call but shows the patient in
    // labels, with the heading and the name in one text.
    auto* second = Screens::get<frmPatientEntry22>();
    second->LoadPatientEntryForEdit(id);
    EXPECT_EQ(boxText(second, QStringLiteral("lblPerson(2)")), QStringLiteral("Patient Name : Asha Verma"));
}
