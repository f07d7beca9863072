/*
 * Runs the patient registration screen: it builds the boxes, fills the pick lists, leads the focus
 * from box to box and carries an admission between the screen and the database. The caption of
 * cmdSave tells a new entry from an update; hidden boxes with the ids and two held rows identify
 * the admission loaded. LoadAdmissionForEdit sets this state, CleanBox drops it, and
 * entryFromBoxes reads the screen for saving and for printing a new entry. Work that can fail goes
 * through runGuarded, and a false result stops the steps that depend on it.
 */
#include "ipd/frmAdmission.h"

#include "accounts/AccountMaster.h"
#include "accounts/AccountScreens.h"
#include "books/MasterChecks.h"
#include "clinic/ClinicScreens.h"
#include "clinic/AdditionalFields.h"
#include "clinic/Doctors.h"
#include "clinic/PatientSearch.h"
#include "clinic/ServiceHeads.h"
#include "clinic/Wards.h"
#include "clinic/frmDoctor.h"
#include "clinic/frmNameMasters.h"
#include "clinic/frmServicesHead.h"
#include "common/Dialogs.h"
#include "common/EntryBehaviours.h"
#include "common/Globals.h"
#include "common/Pictures.h"
#include "common/Screens.h"
#include "common/Session.h"
#include "common/SharedRoutines.h"
#include "common/SharedRoutinesWidgets.h"
#include "ipd/AdmissionPrint.h"
#include "ipd/AdmittedPatientSearch.h"
#include "ipd/IpdDates.h"
#include "opd/OpdVisitSearch.h"
#include "opd/OpdVisit.h"
#include "platform/FileRights.h"
#include "platform/Dates.h"
#include "platform/Desktop.h"
#include "platform/Money.h"
#include "platform/Numbers.h"
#include "printing/BillValues.h"
#include "printing/Designs.h"
#include "printing/frmPrint1.h"
#include "printing/frmPrintBill.h"
#include "ui/EditGrid.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"
#include "ui/Named.h"
#include "users/DatePickers.h"
#include "users/Rights.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace vantrel {

namespace {

QComboBox* pickList(QWidget* parent, const char* name) {
    auto* c = named(new QComboBox(parent), name);
    c->setMinimumWidth(120);
    return c;
}

// A box that completes what the user types from earlier admissions' values (the combo's own inline
// completer reacts to typing only, never to text set by code).
QComboBox* completionBox(QWidget* parent, const char* name) {
    auto* c = pickList(parent, name);
    c->setEditable(true);
    // Without this an Enter in the editable box would add the typed text to its list; the entries
    // are to come from LoadCompletionList.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setCompleter(nullptr);  // the screen completes, in the entry's own letters
    return c;
}

const QColor kFocusColour(192, 255, 192);
// The attachment grid's columns and cell kinds.
constexpr int kTitle = 1;
// These numbers follow the order of the AddColumn calls in buildAttachmentFrame: 0 id, 1 title, 2
// Add, 3 path, 4 See, 5 Go, 6 Del. The button columns are written as plain numbers in
// addAttachmentRow and Grid2_CellButtonClick, so a column put in or moved has to be followed there
// too.
constexpr int kPath = 3;
constexpr int kGridNumber = 1;
constexpr int kGridButton = 6;
const QString kPictureFiles = QStringLiteral("Apps (*.jpg);;All files (*.*)");

// A fixed-list box takes a copied value only when it is one of its entries.
void chooseListed(QComboBox* box, const QString& text) {
    // findText compares the whole text with its letter case by default, so "female" does not find
    // the entry "Female" and the box keeps its present choice.
    const int at = box->findText(text);
    if (at >= 0) box->setCurrentIndex(at);
}

// The braces fill the struct by position, so the order save, delete, print matters. loadLists and
// LoadAdmissionForEdit hand these buttons to the rights routines.
RightButtons rightButtons(frmAdmission* s) { return {s->cmdSave, s->cmdDelete, s->cmdPrint}; }

const QString kCallerTag = QStringLiteral("PatientReg");

// A pick list with its two small master buttons: a new entry, then the chosen entry for editing.
QWidget* withMasterButtons(QWidget* parent, QComboBox* list, FaceButton* add, FaceButton* edit) {
    // Adding the list and the buttons to this layout makes w their parent, although buildFields
    // created them on the screen itself. That is why buildFields has to have run before a box asks
    // for such a row.
    auto* w = new QWidget(parent);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    h->addWidget(list, 1);
    h->addWidget(add);
    h->addWidget(edit);
    return w;
}

} // namespace

frmAdmission::frmAdmission(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmAdmission"));
    setWindowTitle(QStringLiteral("PATIENT REGISTRATION"));
    // The order of the build steps counts. buildFields makes the widgets that the rows and boxes
    // below only place. setUpKeys looks through the children that exist by then and asks fraSearch
    // which ones belong to it, so the frames and the search panel come before it. loadLists is
    // last because it fills the boxes, applies the rights and sets the focus.
    QWidget* dateButton = buildFields();
    QHBoxLayout* head = buildHeaderRow(dateButton);
    QGroupBox* contact = buildContactBox();
    QGroupBox* treatment = buildTreatmentBox();
    auto* notes = new QGroupBox(QStringLiteral("  Notes"), this);
    (new QVBoxLayout(notes))->addWidget(txtNotes);
    buildAdditionalFrame();
    buildAttachmentFrame();
    layOut(head, contact, treatment, notes);
    buildSearchPanel();
    setTabOrders();
    connectActions();
    setUpKeys();
    resize(1300, 660);
    loadLists();
}

// Returns the drop button of the date picker, which is no member of the screen; the constructor
// passes it on to buildHeaderRow for its place beside txtDate.
QWidget* frmAdmission::buildFields() {
    lblHeader = headerLabel(this, QStringLiteral("New Patient Registration"));

    txtDate = named(new QLineEdit(this), "txtDate");
    dtpDate = named(new QDateEdit(this), "dtpDate");
    dtpDate->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    dtpDate->setDate(QDate::currentDate());
    // The picker holds the date that entryFromBoxes reads, while txtDate carries the text the desk
    // types. The picker takes no focus, so the keyboard goes to the text box.
    dtpDate->setFocusPolicy(Qt::NoFocus);
    auto* dtpDateButton = pickerDropButton(dtpDate, txtDate, this);
    dtpTime = named(new QTimeEdit(QTime::currentTime(), this), "dtpTime");
    dtpTime->setDisplayFormat(QStringLiteral("hh:mm:ss"));
    txtPatientRegdNo = named(new QLineEdit(this), "txtPatientRegdNo");
    txtName = named(new QLineEdit(this), "txtName");
    cboFatherName = completionBox(this, "cboFatherName");
    cboMotherName = completionBox(this, "cboMotherName");
    cboAddress = completionBox(this, "cboAddress");
    cboCity = completionBox(this, "cboCity");
    cboState = completionBox(this, "cboState");
    txtBloodGroup = named(new QLineEdit(this), "txtBloodGroup");
    txtWeight = named(new QLineEdit(this), "txtWeight");
    txtBP = named(new QLineEdit(this), "txtBP");
    txtAdharCardNo = named(new QLineEdit(this), "txtAdharCardNo");
    cboWardName = pickList(this, "cboWardName");
    cboGender = pickList(this, "cboGender");
    cboGender->addItems({QStringLiteral("Female"), QStringLiteral("Male")});
    txtAge = named(new QLineEdit(this), "txtAge");
    cboBedName = pickList(this, "cboBedName");
    txtMobile = named(new QLineEdit(this), "txtMobile");
    cboMaritalStatus = pickList(this, "cboMaritalStatus");
    cboMaritalStatus->addItems({QStringLiteral("Married"), QStringLiteral("Unmarried")});
    cboTreatmentBy = pickList(this, "cboTreatmentBy");
    cboRefyBy = named(new QLineEdit(this), "cboRefyBy");
    txtCardNo = named(new QLineEdit(this), "txtCardNo");
    cboDoctorName = pickList(this, "cboDoctorName");
    cboPackageName = pickList(this, "cboPackageName");
    txtAmount = named(new QLineEdit(this), "txtAmount");
    txtDsicountPercentage = named(new QLineEdit(this), "txtDsicountPercentage");
    txtDicsountAmt = named(new QLineEdit(this), "txtDicsountAmt");
    txtNetAmt = named(new QLineEdit(this), "txtNetAmt");
    txtAdvance = named(new QLineEdit(this), "txtAdvance");
    txtBalAmt = named(new QLineEdit(this), "txtBalAmt");
    txtNotes = named(new QPlainTextEdit(this), "txtNotes");
    txtNotes->setMaximumHeight(60);
    // The notes take 50 characters, as the typed boxes do; what goes past them is not taken.
    connect(txtNotes, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = txtNotes->toPlainText();
        if (t.size() <= 50) return;
        // The texts are cut by setting the whole text again, which fires textChanged once more;
        // that inner call finds 50 characters and returns above, so it ends there. setPlainText
        // also resets the cursor and the modified mark, so both are noted first and put back. With
        // the cursor at 51 after one letter too many, it goes back to 50.
        QTextCursor c = txtNotes->textCursor();
        const int at = std::min(c.position(), 50);
        const bool typed = txtNotes->document()->isModified();
        txtNotes->setPlainText(t.left(50));
        txtNotes->document()->setModified(typed);  // what the desk typed stays typing
        c = txtNotes->textCursor();
        c.setPosition(at);
        txtNotes->setTextCursor(c);
    });
    txtAccountID = named(new QLineEdit(this), "txtAccountID");
    txtVoucherID = named(new QLineEdit(this), "txtVoucherID");
    txtStatus = named(new QLineEdit(this), "txtStatus");
    txtPhoto = named(new QLineEdit(this), "txtPhoto");
    // These boxes are not for the desk: they carry the ids, the status and the photo path of what
    // is shown. entryFromBoxes reads them and CleanBox clears them with the visible boxes.
    for (QLineEdit* h : {txtAccountID, txtVoucherID, txtStatus, txtPhoto}) h->hide();
    for (QLineEdit* b : {txtPatientRegdNo, txtBloodGroup, txtWeight, txtBP, txtAdharCardNo, txtAge, txtMobile, cboRefyBy,
                         txtCardNo, txtAmount, txtDsicountPercentage, txtDicsountAmt, txtNetAmt, txtAdvance, txtBalAmt})
        limitLength(b, 50);

    cmdSave = named(newScreenButton(QStringLiteral("&Save"), this), "cmdSave");
    cmdDelete = named(newScreenButton(QStringLiteral("De&lete"), this), "cmdDelete");
    // Delete stays off until LoadAdmissionForEdit has an admission on the screen; CleanBox
    // switches it off again.
    cmdDelete->setEnabled(false);
    cmdClose = named(newScreenButton(QStringLiteral("&Close"), this), "cmdClose");
    cmdFirst = named(newScreenButton(QStringLiteral("|<<"), this), "cmdFirst");
    cmdPrev = named(newScreenButton(QStringLiteral("<"), this), "cmdPrev");
    cmdNext = named(newScreenButton(QStringLiteral(">"), this), "cmdNext");
    cmdLast = named(newScreenButton(QStringLiteral(">>|"), this), "cmdLast");
    cmdPrint = named(newScreenButton(QStringLiteral("&Print"), this), "cmdPrint");
    cmdAttachment = named(newScreenButton(QStringLiteral("&Attachments"), this), "cmdAttachment");
    cmdSearch = named(newPictureButton(QStyle::SP_FileDialogContentsView, QStringLiteral("Search"), this), "cmdSearch");
    cmdSearch->setFocusPolicy(Qt::NoFocus);
    const char* masters[] = {"Doctor", "Ward", "Bed", "Package"};
    // The index carries two facts: half of it names the master, and an odd number means Edit. So 5
    // is masters[2], the button that edits a bed, and 4 the one for a new bed. cmdEdit_Click
    // switches on the same numbers; 8 and 9 belong to the attachments and are made in
    // buildAttachmentFrame.
    for (int i = 0; i < 8; ++i) {
        cmdEdit[i] = newScreenButton(i % 2 ? QStringLiteral("Edit") : QStringLiteral("New"), this);
        cmdEdit[i]->setObjectName(QStringLiteral("cmdEdit(%1)").arg(i));
        cmdEdit[i]->setFocusPolicy(Qt::NoFocus);
        cmdEdit[i]->setToolTip((i % 2 ? QStringLiteral("Edit ") : QStringLiteral("New ")) + QLatin1String(masters[i / 2]));
        // The width is measured on "Edit" whatever the button says, so a New and an Edit button
        // come out equally wide.
        cmdEdit[i]->setFixedWidth(cmdEdit[i]->fontMetrics().horizontalAdvance(QStringLiteral("Edit")) + 20);
    }
    for (FaceButton* b : {cmdFirst, cmdPrev, cmdNext, cmdLast}) b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral(">>|")) + 20);
    fraPhoto = named(new QFrame(this), "fraPhoto");
    fraPhoto->setFrameShape(QFrame::Box);
    imgPhoto = named(new QLabel(fraPhoto), "imgPhoto");
    imgPhoto->setAlignment(Qt::AlignCenter);
    imgPhoto->setFixedSize(120, 140);
    showPatientPhoto(imgPhoto, QString());
    imgPhoto->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so the screen's eventFilter catches the mouse release on the
    // picture and opens the file choice.
    imgPhoto->installEventFilter(this);
    (new QVBoxLayout(fraPhoto))->addWidget(imgPhoto);
    return dtpDateButton;
}

QHBoxLayout* frmAdmission::buildHeaderRow(QWidget* dateButton) {
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("Admit Date"), this));
    head->addWidget(txtDate);
    head->addWidget(dateButton);
    head->addWidget(new QLabel(QStringLiteral("Time : "), this));
    head->addWidget(dtpTime);
    head->addWidget(new QLabel(QStringLiteral("Patient ID : "), this));
    head->addWidget(txtPatientRegdNo);
    head->addWidget(new QLabel(QStringLiteral("Patient Name"), this));
    head->addWidget(txtName, 1);
    head->addWidget(cmdSearch);
    return head;
}

QGroupBox* frmAdmission::buildContactBox() {
    auto* contact = new QGroupBox(QStringLiteral("  Main Contact Address"), this);
    auto* g = new QGridLayout(contact);
    // Each field takes two grid columns, the caption and then its box: logical column 1 puts the
    // caption in grid column 2 and the box in 3. The stretches set at the end are therefore on the
    // odd columns, where the boxes are.
    const auto put = [&](int row, int col, const QString& caption, QWidget* w) {
        g->addWidget(new QLabel(caption, contact), row, col * 2);
        g->addWidget(w, row, col * 2 + 1);
    };
    put(0, 0, QStringLiteral("Father Name : "), cboFatherName);
    put(0, 1, QStringLiteral("Blood Group : "), txtBloodGroup);
    put(0, 2, QStringLiteral("Weight : "), txtWeight);
    put(1, 0, QStringLiteral("Mother Name : "), cboMotherName);
    put(1, 1, QStringLiteral("Blood Pressure (B.P) : "), txtBP);
    put(2, 0, QStringLiteral("Address Line 2 :"), cboAddress);
    put(2, 1, QStringLiteral("Adhar Card No. : "), txtAdharCardNo);
    put(3, 0, QStringLiteral("City :"), cboCity);
    put(3, 1, QStringLiteral("State :"), cboState);
    put(3, 2, QStringLiteral("Ward No. : "), withMasterButtons(contact, cboWardName, cmdEdit[2], cmdEdit[3]));
    put(4, 0, QStringLiteral("Gender :"), cboGender);
    put(4, 1, QStringLiteral("Age :"), txtAge);
    put(4, 2, QStringLiteral("Bed No. : "), withMasterButtons(contact, cboBedName, cmdEdit[4], cmdEdit[5]));
    put(5, 0, QStringLiteral("Mobile :"), txtMobile);
    put(5, 1, QStringLiteral("Marital : "), cboMaritalStatus);
    put(5, 2, QStringLiteral("Treatment By : "), cboTreatmentBy);
    put(6, 0, QStringLiteral("Ref By : "), cboRefyBy);
    put(6, 1, QStringLiteral("Card No. : "), txtCardNo);
    put(7, 0, QStringLiteral("Doctor Name : "), withMasterButtons(contact, cboDoctorName, cmdEdit[0], cmdEdit[1]));
    // The family and address boxes take the room: their texts are the longest.
    g->setColumnStretch(1, 3);
    g->setColumnStretch(3, 2);
    g->setColumnStretch(5, 2);
    return contact;
}

QGroupBox* frmAdmission::buildTreatmentBox() {
    auto* treatment = new QGroupBox(QStringLiteral("  Treatment Process"), this);
    auto* t = new QGridLayout(treatment);
    t->addWidget(new QLabel(QStringLiteral("Package Name : "), treatment), 0, 0);
    t->addWidget(withMasterButtons(treatment, cboPackageName, cmdEdit[6], cmdEdit[7]), 0, 1, 1, 3);
    const QList<QPair<QString, QLineEdit*>> amounts{{QStringLiteral("Package Amt : "), txtAmount},
                                                    {QStringLiteral("Discount (%)"), txtDsicountPercentage},
                                                    {QStringLiteral("Dis. Amt"), txtDicsountAmt},
                                                    {QStringLiteral("Net Amount : "), txtNetAmt},
                                                    {QStringLiteral("Advance : "), txtAdvance},
                                                    {QStringLiteral("Balance Amt : "), txtBalAmt}};
    // Two amounts go on a row below the package row. The fourth one, i = 3, lands in row 2 with
    // its caption in column 2 and its box in column 3; the fifth starts row 3 at the left.
    for (int i = 0; i < amounts.size(); ++i) {
        t->addWidget(new QLabel(amounts[i].first, treatment), 1 + i / 2, (i % 2) * 2);
        t->addWidget(amounts[i].second, 1 + i / 2, (i % 2) * 2 + 1);
        amounts[i].second->setAlignment(Qt::AlignRight);
    }
    return treatment;
}

void frmAdmission::buildAttachmentFrame() {
    fraAttachements = named(new QFrame(this), "fraAttachements");
    Grid2 = named(new EditGrid(fraAttachements), "Grid2");
    entryLines(Grid2);
    // Widths in twips act as proportions once the columns are fitted to the grid.
    Grid2->AddColumn(QStringLiteral("id"), 0, 4, kGridNumber);
    Grid2->AddColumn(QStringLiteral("Title"), 1300, 4);
    Grid2->AddColumn(QStringLiteral("Add"), 600, 5, kGridButton);
    Grid2->AddColumn(QStringLiteral("File Name & Path"), 2500, 4);
    Grid2->AddColumn(QStringLiteral("See"), 600, 5, kGridButton);
    Grid2->AddColumn(QStringLiteral("Go"), 600, 5, kGridButton);
    Grid2->AddColumn(QStringLiteral("Del"), 600, 5, kGridButton);
    Grid2->setRedraw(true);
    Grid2->setAllowEdit(true);
    Grid2->ColForceFit();
    Grid2->setMinimumHeight(110);
    // These two buttons are children of the attachment frame and so show and hide with it, but
    // they keep the numbering of cmdEdit and share cmdEdit_Click.
    for (int i = 8; i < 10; ++i) {
        cmdEdit[i] = newScreenButton(i == 8 ? QStringLiteral("Add") : QStringLiteral("Close"), fraAttachements);
        cmdEdit[i]->setObjectName(QStringLiteral("cmdEdit(%1)").arg(i));
    }
    auto* al = new QGridLayout(fraAttachements);
    al->addWidget(new QLabel(QStringLiteral("Attachments with this Voucher"), fraAttachements), 0, 0);
    al->addWidget(cmdEdit[8], 0, 1);
    al->addWidget(cmdEdit[9], 0, 2);
    al->addWidget(Grid2, 1, 0, 1, 3);
    al->setColumnStretch(0, 1);
    fraAttachements->hide();
}

// Places what the build methods made. The attachment frame has its place below the notes, but a
// hidden widget takes no room in a layout, so the column closes up until cmdAttachment_Click shows
// it. The additional information frame is not placed here: it has fixed coordinates and lies over
// the other boxes.
void frmAdmission::layOut(QLayout* head, QWidget* contact, QWidget* treatment, QWidget* notes) {
    auto* side = new QVBoxLayout;
    auto* nav = new QHBoxLayout;
    for (FaceButton* b : {cmdFirst, cmdPrev, cmdNext, cmdLast}) nav->addWidget(b);
    side->addLayout(nav);
    side->addWidget(fraPhoto);
    side->addWidget(cmdPrint);
    side->addWidget(cmdAttachment);
    side->addStretch(1);

    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(contact);
    left->addWidget(treatment);
    left->addWidget(notes);
    left->addWidget(fraAttachements);
    body->addLayout(left, 1);
    body->addLayout(side);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (FaceButton* b : {cmdSave, cmdDelete, cmdClose}) buttons->addWidget(b);

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(lblHeader);
    outer->addLayout(head);
    outer->addLayout(body, 1);
    outer->addLayout(buttons);
}

void frmAdmission::buildSearchPanel() {
    fraSearch = new PatientSearchPanel(CompanyDb, QStringLiteral("fraSearch"), QStringLiteral("SEARCH PATIENT NAME   X"),
                                       {{QStringLiteral("txtSearch"), QStringLiteral("Name")},
                                        {QStringLiteral("txtSearch1"), QStringLiteral("Patient No.")},
                                        {QStringLiteral("txtSearch2"), QStringLiteral("Bed No")},
                                        {QStringLiteral("txtSearch3"), QStringLiteral("Mobile")},
                                        {QStringLiteral("txtSearch4"), QStringLiteral("Patient ID")}},
                                       {{QStringLiteral("Name"), 3200},
                                        {QStringLiteral("Adm. No."), 1000, Qt::AlignCenter},
                                        {QStringLiteral("Father"), 1800},
                                        {QStringLiteral("City"), 0},
                                        {QStringLiteral("Bed No."), 1000},
                                        {QStringLiteral("Mobile"), 1300},
                                        {QStringLiteral("TransactionType"), 0}},
                                       this);
    // Both searches read * and ? in a box as patterns.
    const auto patterns = [](PatientSource source) {
        source.wildcards = true;
        return source;
    };
    fraSearch->addMode({QStringLiteral("optOPD"), QStringLiteral("Search O.P.D Entry Record"), patterns(opdVisitsForAdmission()),
                        {QStringLiteral("Date"), QStringLiteral("Vch No"), QStringLiteral("Name"), QStringLiteral("City"),
                         QStringLiteral("Age")}});
    fraSearch->addMode({QStringLiteral("optIPD"), QStringLiteral("Search Patient Entry Record"), patterns(admittedPatientsForAdmission()),
                        {QStringLiteral("Name"), QStringLiteral("Adm. No."), QStringLiteral("Father"), QStringLiteral("City"),
                         QStringLiteral("Bed No.")}});
    fraSearch->setHideOnEmptyEnter(true);
    fraSearch->setEnterStaysInBox(true);
    // The kind tells what the key is: for an O.P.D. visit it is a voucher id, otherwise the
    // account id of an earlier admission. Both ways only copy details into the boxes. The ids, the
    // held rows and the Save caption stay, so a new entry remains new and a loaded admission
    // remains the one to be updated.
    connect(fraSearch, &PatientSearchPanel::picked, this, [this](qint64 key, const QString& kind) {
        if (kind == kOpdKind) {
            GetOPDDetail(key);
        } else {
            GetPatientDetail(key);
            cboFatherName->setFocus();
        }
        fraSearch->hide();
    });
    connect(cmdSearch, &FaceButton::clicked, fraSearch, &PatientSearchPanel::open);
}

void frmAdmission::setTabOrders() {
    setTabOrder(txtDate, dtpTime);
    QWidget* prev = dtpTime;
    // Each call puts one box behind the one before it, so the list must run from first to last.
    // The Enter key follows a list of its own in onKey; a box added here needs its place there as
    // well, or Enter will not move on from it.
    for (QWidget* w : std::initializer_list<QWidget*>{
             txtPatientRegdNo, txtName, cboFatherName, cboMotherName, cboAddress, cboCity, cboState, cboGender, txtAge,
             txtMobile, cboMaritalStatus, cboRefyBy, cboDoctorName, txtBloodGroup, txtWeight, txtBP, txtAdharCardNo,
             cboWardName, cboBedName, cboTreatmentBy, txtCardNo, cboPackageName, txtAmount, txtDsicountPercentage,
             txtDicsountAmt, txtNetAmt, txtAdvance, txtBalAmt, txtNotes}) {
        setTabOrder(prev, w);
        prev = w;
    }
}

void frmAdmission::connectActions() {
    connect(cmdSave, &FaceButton::clicked, this, &frmAdmission::cmdSave_Click);
    connect(cmdDelete, &FaceButton::clicked, this, &frmAdmission::cmdDelete_Click);
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);
    connect(cmdPrint, &FaceButton::clicked, this, &frmAdmission::cmdPrint_Click);
    connect(cmdAttachment, &FaceButton::clicked, this, &frmAdmission::cmdAttachment_Click);
    connect(cmdEdit[8], &FaceButton::clicked, this, [this] { cmdEdit_Click(8); });
    connect(cmdEdit[9], &FaceButton::clicked, this, [this] { cmdEdit_Click(9); });
    connect(Grid2, &EditGrid::CellButtonClick, this, [this] { Grid2_CellButtonClick(); });
    connect(cmdFirst, &FaceButton::clicked, this, [this] { browse(Browse::First); });
    connect(cmdPrev, &FaceButton::clicked, this, [this] { browse(Browse::Previous); });
    connect(cmdNext, &FaceButton::clicked, this, [this] { browse(Browse::Next); });
    connect(cmdLast, &FaceButton::clicked, this, [this] { browse(Browse::Last); });
    // QDateEdit sends dateChanged only when the date really changes. loadLists and
    // LoadAdmissionForEdit therefore write txtDate themselves as well, for the case that the
    // picker already stood on that date.
    connect(dtpDate, &QDateEdit::dateChanged, this, [this](const QDate& d) { txtDate->setText(typedDate(d)); });
    // textEdited comes from typing only, not from setText, so the figures amountKey writes into
    // the other boxes do not start a further calculation. The field is copied into the lambda
    // because the pair it comes from is gone after the loop.
    for (const auto& [box, field] : amountBoxes())
        connect(box, &QLineEdit::textEdited, this, [this, f = field] { amountKey(f); });
    for (int i = 0; i < 8; ++i) connect(cmdEdit[i], &FaceButton::clicked, this, [this, i] { cmdEdit_Click(i); });
    for (const auto& [box, column] : completionBoxes()) completeFromList(box);
}

void frmAdmission::setUpKeys() {
    auto* keys = new KeyPreview(this, [this](QObject* target, QKeyEvent* e) { return onKey(target, e->key()); });
    keys->setEscape([this] { close(); });
    // The search goes through all levels and so also finds the line edits inside editable combos
    // and date or time boxes. That is why eventFilter and onKey have to match an inner line edit
    // to its owner. A box created after this point gets no filter. The search panel is left out,
    // so its boxes neither change colour here nor reach this screen's focus rules.
    for (QWidget* w : findChildren<QWidget*>()) {
        if (fraSearch->isAncestorOf(w)) continue;
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QPlainTextEdit*>(w)) {
            w->setAutoFillBackground(true);
            w->installEventFilter(this);
        }
    }
    // A time box is none of the three classes tested above, so its filter is installed by hand;
    // eventFilter needs it to set the current time.
    dtpTime->installEventFilter(this);
    for (QComboBox* c : {cboDoctorName, cboWardName, cboTreatmentBy, cboPackageName, cboGender}) dropListOnFocus(c);
    // The amount follows the package only when the desk changes the package.
    figureFrom(cboPackageName, txtAmount, [this] { GetServiceRate(); });
    DateBox date;
    date.rules = kIpdDateRules;
    date.next = dtpTime;
    date.messageTitle = applicationTitle();
    typedDateBox(txtDate, dtpDate, date);
    for (QLineEdit* b : {txtAmount, txtDsicountPercentage, txtDicsountAmt, txtNetAmt, txtAdvance, txtBalAmt}) selectAllOnFocus(b);
}

void frmAdmission::loadLists() {
    LoadAllBedName();
    LoadAllWardName();
    LoadAllDoctor();
    LoadAllTreatmentBy();
    LoadAllService();
    runGuarded(this, [this] {
        datepickaa(CompanyDb, {dtpDate});
        setPickerDate(dtpDate, QDate::currentDate());
        GetUserPositionAdd(CompanyDb, RightArea::Customer, Session.LoginUserPosition, rightButtons(this));
    });
    // Designs of the slip are looked for once; when they cannot be read the design window decides.
    try {
        // False only when the register database is open and holds no design of the slip;
        // printStagedSlip then previews the report file. With the register closed, or the designs
        // unreadable, it stays true and the printing goes by way of the design window.
        designedPrint_ = !RegisterDb.isOpen() || !designsOfKind(RegisterDb, AdmissionDesignKind).empty();
    } catch (const std::exception&) {
        logCaught(QStringLiteral("admission: the slip's designs"));
        designedPrint_ = true;
    }
    txtDate->setText(typedDate(dtpDate->date()));
    txtDate->setFocus();
    // Comes last, once the boxes have their starting values. CleanBox and LoadAdmissionForEdit end
    // with the same call, so a box filled by code has to be filled before it.
    shownAsLoaded(this);
}

// Builds the panel of ten captioned boxes that opens from the doctor box. It stays hidden until
// onKey shows it; LoadNoOfAdditionalField, called at the end, puts in the captions and cuts the
// panel down to the boxes in use.
void frmAdmission::buildAdditionalFrame() {
    // Laid out in twips as designed: the frame's height cuts off the rows past the count.
    constexpr auto px = [](int twips) { return twips / 15; };
    // The figures below are twips, and px divides them by 15 in whole numbers: the width 6015
    // gives 401 pixels and the top 3840 gives 256.
    fraVoucherAdditional = named(new QFrame(this), "fraVoucherAdditional");
    fraVoucherAdditional->setFrameShape(QFrame::Box);
    fraVoucherAdditional->setAutoFillBackground(true);
    fraVoucherAdditional->setGeometry(px(9000), px(3840), px(6015), px(5655));
    Label9_4 = named(new QLabel(QStringLiteral("Additional Information"), fraVoucherAdditional), "Label9(4)");
    auto* x = new QLabel(QStringLiteral("X"), Label9_4);
    auto* bar = new QHBoxLayout(Label9_4);
    bar->setContentsMargins(8, 0, 8, 0);
    bar->addStretch(1);
    bar->addWidget(x);
    Label9_4->setAlignment(Qt::AlignCenter);
    Label9_4->setGeometry(px(60), px(60), px(5835), px(345));
    Label9_4->setAutoFillBackground(true);
    for (QLabel* l : {Label9_4, x}) l->setStyleSheet(QStringLiteral("background: rgb(48,141,177); color: white; font-weight: bold;"));
    Label9_4->setCursor(Qt::PointingHandCursor);
    // The bar closes the panel through eventFilter. A QLabel does not take mouse clicks itself, so
    // one on the X passes up to this bar and has the same effect.
    Label9_4->installEventFilter(this);
    const int labelTops[] = {735, 1200, 1710, 2205, 2700, 3195, 3690, 4185, 4665, 5175};
    const int boxTops[] = {600, 1080, 1590, 2085, 2565, 3060, 3555, 4050, 4545, 5040};
    for (int i = 0; i < 10; ++i) {
        lblVA[i] = new QLabel(QStringLiteral("Additional %1").arg(i + 1), fraVoucherAdditional);
        lblVA[i]->setObjectName(QStringLiteral("lblVA(%1)").arg(i));
        // A caption may take the room up to its box.
        lblVA[i]->setGeometry(px(480), px(labelTops[i]) - 3, px(1920 - 480), 20);
        cboVA[i] = typedList(fraVoucherAdditional, "");
        cboVA[i]->setObjectName(QStringLiteral("cboVA(%1)").arg(i));
        cboVA[i]->setGeometry(px(1920), px(boxTops[i]), px(3765), 26);
    }
    fraVoucherAdditional->hide();
    LoadNoOfAdditionalField();
}

void frmAdmission::LoadNoOfAdditionalField() {
    runGuarded(this, [this] {
        // Without settings for this kind of voucher the count becomes "0" and the captions keep
        // their "Additional 1" to "Additional 10". onKey reads the count to decide whether the
        // panel opens at all.
        const auto a = screenAdditionalFields(CompanyDb, AdmissionKind);
        AdditionalFieldCount = a ? a->count : QStringLiteral("0");
        if (a)
            for (int i = 0; i < 10; ++i) lblVA[i]->setText(a->captions.value(i));
        // A whole count of 1 to 10 shows that many boxes; any other count above 0 all ten.
        if (const auto n = shownAdditionalBoxes(AdditionalFieldCount)) {
            fraVoucherAdditional->resize(fraVoucherAdditional->width(), additionalPanelHeight(*n) / 15);
            // Boxes past the count are hidden one by one, as well as cut off by the height,
            // because onKey asks isHidden to find where the Enter key has to leave the panel. With
            // a count of 3 the boxes 0 to 2 stay.
            for (int i = 0; i < 10; ++i) cboVA[i]->setVisible(i < *n);
        }
    });
}

// The way out of the panel for Enter as well as for a click on its bar. onKey also calls it when
// there are no additional fields; hiding the hidden panel does nothing then, and the focus still
// goes on to the blood group. The Tab reason makes the line edit select its text, as it does when
// reached by the Tab key.
void frmAdmission::leaveAdditional() {
    fraVoucherAdditional->hide();
    txtBloodGroup->setFocus(Qt::TabFocusReason);
}

// The caption itself is the state: CleanBox writes "&Save" and LoadAdmissionForEdit "&Update". The
// comparison takes in the ampersand, so whoever changes the wording of the new-entry caption has
// to change it here, in buildFields and in CleanBox together.
bool frmAdmission::updateMode() const { return cmdSave->text() != QLatin1String("&Save"); }

// Shows a stored value. In an editable box it is simply the text; a fixed list goes through
// selectOrAdd. GetPatientDetail, which only copies details from another admission, uses
// chooseListed instead, and there a value outside the list is dropped.
void frmAdmission::setComboText(QComboBox* box, const QString& text) {
    if (box->isEditable()) {
        box->setEditText(text);
        return;
    }
    selectOrAdd(box, text);
}

// The list begins with the NotApplicable entry under id 0, ahead of the doctors.
// LoadAdmissionForEdit relies on it: an admission saved without a doctor is shown as that entry.
// The same holds for the treatment staff in LoadAllTreatmentBy.
void frmAdmission::LoadAllDoctor(ListStart start) {
    runGuarded(this, [this, start] {
        // The statement first: a list that cannot be read keeps its entries.
        std::vector<ListRow> rows{{NotApplicable, QVariant::fromValue(qint64(0))}};
        for (const ListRow& d : keyedRows(doctorList(CompanyDb))) rows.push_back(d);
        fillList(cboDoctorName, rows, start);
    }, errorBoxWithoutIcon());
}

void frmAdmission::LoadAllTreatmentBy(ListStart start) {
    runGuarded(this, [this, start] {
        Recordset rs = CompanyDb.query(
            QStringLiteral("SELECT AccountID, AccountName FROM Account WHERE AccountsGroupID = ? ORDER BY AccountName"),
            {kTreatmentStaffGroup});
        // The rows are gathered completely before fillList touches the box, so an error while
        // reading leaves the old entries in place.
        std::vector<ListRow> rows{{NotApplicable, QVariant::fromValue(qint64(0))}};
        while (rs.next()) rows.push_back({rs.text(QStringLiteral("AccountName")), rs.integer(QStringLiteral("AccountID"))});
        fillList(cboTreatmentBy, rows, start);
    }, errorBoxWithoutIcon());
}

// The ward list holds the wards alone, with no NotApplicable entry in front; the bed and package
// lists are filled the same way.
void frmAdmission::LoadAllWardName(ListStart start) {
    runGuarded(this, [this, start] {
        fillList(cboWardName, keyedRows(wardList(CompanyDb)), start);
    });
}

void frmAdmission::LoadAllBedName(ListStart start) {
    runGuarded(this, [this, start] {
        fillList(cboBedName, keyedRows(bedList(CompanyDb)), start);
    });
}

void frmAdmission::LoadAllService(ListStart start) {
    runGuarded(this, [this, start] {
        fillList(cboPackageName, keyedRows(serviceHeadList(CompanyDb)), start);
    });
}

// Pairs each completing box with the Account column its values are read from. The column names do
// not tell the content: the father's name is in CSTNo and the mother's in Address2.
// LoadCompletionList puts the name straight into its SQL text, so only fixed names may stand here.
// The boxes in this list are also the ones eventFilter fills when they get the focus.
QList<QPair<QComboBox*, QString>> frmAdmission::completionBoxes() const {
    return {{cboFatherName, QStringLiteral("CSTNo")},
            {cboMotherName, QStringLiteral("Address2")},
            {cboAddress, QStringLiteral("address")},
            {cboCity, QStringLiteral("city")},
            {cboState, QStringLiteral("State")}};
}

// Called by eventFilter whenever one of these boxes gets the focus empty on a new admission, so
// the query runs anew each time and includes patients saved a moment ago. A box that is not in
// completionBoxes matches nothing and is left alone.
void frmAdmission::LoadCompletionList(QComboBox* box) {
    runGuarded(this, [&] {
        for (const auto& [b, column] : completionBoxes()) {
            if (b != box) continue;
            // The column comes from the fixed list above, never from the user.
            Recordset rs = CompanyDb.query(QStringLiteral("SELECT DISTINCT %1 AS V FROM Account WHERE AccountsGroupID = ?"
                                                          " AND IFNULL(%1, '') <> '' ORDER BY 1")
                                               .arg(column),
                                           {kPatientGroup});
            QStringList earlier;
            while (rs.next()) earlier << rs.text(QStringLiteral("V"));
            fillList(box, earlier, ListStart::None);
        }
    }, errorBoxWithoutIcon());
}

void frmAdmission::GetServiceRate() {
    runGuarded(this, [this] {
        // A name that is no package keeps the amount as it is; nothing else is recomputed here. The
        // list offers only packages and names with no row (one a deleted package's link kept): such a
        // name's namesake is another package.
        const RowPick package = shownPick(cboPackageName);
        if (!package.picked()) return;
        // setText does not send textEdited, so the net and the balance still show the figures from
        // before. They follow when the focus next comes into an amount box by keyboard, where
        // eventFilter calls amountKey.
        if (const auto sh = shownServiceHead(CompanyDb, package)) txtAmount->setText(numberText(sh->price));
    });
}

// The boxes a calculation can start from. The balance is missing because it is a result: typing in
// it changes no other box.
QList<QPair<QLineEdit*, AmountField>> frmAdmission::amountBoxes() const {
    return {{txtAmount, AmountField::Amount},
            {txtDsicountPercentage, AmountField::DiscountPercent},
            {txtDicsountAmt, AmountField::DiscountAmount},
            {txtNetAmt, AmountField::Net},
            {txtAdvance, AmountField::Advance}};
}

// Recalculates after typing in an amount box or entering it by keyboard. The boxes are read with
// Val and not with typedAmount, so half-typed text raises no refusal while the desk is still at
// it; the strict reading happens in entryFromBoxes. The argument names the box the change comes
// from, and it decides which of the others are written.
void frmAdmission::amountKey(AmountField box) {
    const AdmissionAmounts a = recomputeAmounts({Val(txtAmount->text()), Val(txtDsicountPercentage->text()), Val(txtDicsountAmt->text()),
                                                 Val(txtNetAmt->text()), Val(txtAdvance->text()), Val(txtBalAmt->text())},
                                                box);
    // A box whose figure stands is left as written: "0" is not rewritten "0.00" when the desk only
    // passes through.
    const auto show = [](QLineEdit* b, const QString& figure) {
        // Figures are compared as numbers, not as text: a box with "500" stays when the result is
        // "500.00". An empty box is filled even when the result is zero, which a comparison of
        // numbers alone would miss.
        if (b->text().trimmed().isEmpty() || Val(b->text()) != Val(figure)) b->setText(figure);
    };
    // A changed percentage writes the discount amount and the net but leaves the balance. The
    // Enter key leads on to the discount amount box, and entering that runs this method again for
    // DiscountAmount, which brings net and balance up to date.
    if (box == AmountField::DiscountPercent) {
        show(txtDicsountAmt, money::text(a.discountAmount));
        show(txtNetAmt, numberText(a.net));
        return;
    }
    if (box == AmountField::DiscountAmount) show(txtNetAmt, numberText(a.net));
    show(txtBalAmt, numberText(a.balance));
}

void frmAdmission::cmdEdit_Click(int index) {
    // Even buttons open the master for a new entry, odd ones the entry the list names; the master
    // reloads its own list here when it closes (the doctor opened for editing excepted).
    runGuarded(this, [&] {
        switch (index) {
        case 0: openMaster(cboDoctorName, QStringLiteral("frmDoctor"), kCallerTag, [this] { LoadAllDoctor(); }); break;
        case 1:
            // A doctor or package kept by the name a deleted row's link left has no master to open:
            // its namesake is another row.
            if (const RowPick d = shownPick(cboDoctorName); d.picked())
                if (const auto a = pickedRow(CompanyDb, accountNames(), d, {QStringLiteral("doctor"), QStringLiteral("doctors")},
                                             QStringLiteral("cboDoctorName")))
                    Screens::get<frmDoctor>()->LoadDoctorForEdit(a->key);
            break;
        case 2: openMaster(cboWardName, QStringLiteral("frmWard"), kCallerTag, [this] { LoadAllWardName(); }); break;
        case 3:
            // The chosen ward is looked up in the database first, and only when that gives a row
            // is the master fetched. The row is loaded into the master before openMaster shows it.
            // If either step gives nothing, no window opens. Bed and package follow the same
            // steps.
            if (const auto w = pickedWard(CompanyDb, shownPick(cboWardName), QStringLiteral("cboWardName")))
                if (auto* m = masterForEdit<frmWard>()) {
                    m->LoadWardForEdit(w->id);
                    openMaster(cboWardName, m, kCallerTag, [this] { LoadAllWardName(); });
                }
            break;
        case 4: openMaster(cboBedName, QStringLiteral("frmBed"), kCallerTag, [this] { LoadAllBedName(); }); break;
        case 5:
            if (const auto b = pickedBed(CompanyDb, shownPick(cboBedName), QStringLiteral("cboBedName")))
                if (auto* m = masterForEdit<frmBed>()) {
                    m->LoadBedForEdit(b->id);
                    openMaster(cboBedName, m, kCallerTag, [this] { LoadAllBedName(); });
                }
            break;
        case 6: openMaster(cboPackageName, QStringLiteral("frmServicesHead"), kCallerTag, [this] { LoadAllService(); }); break;
        case 7:
            if (const RowPick p = shownPick(cboPackageName); p.picked())
                if (const auto sh = pickedServiceHead(CompanyDb, p, QStringLiteral("cboPackageName")))
                    if (auto* m = masterForEdit<frmServicesHead>()) {
                        m->LoadServiceHeadForEdit(sh->id);
                        openMaster(cboPackageName, m, kCallerTag, [this] { LoadAllService(); });
                    }
            break;
        case 8: addAttachmentRow(); break;
        case 9: closeAttachments(); break;
        default: break;
        }
    });
}

// The number is proposed through regdNo_, the same object that entryFromBoxes asks at saving
// whether to take a number and that cmdSave_Click tells which one was saved. Writing the box
// directly would go past it.
void frmAdmission::GetRegdNo() {
    runGuarded(this, [this] { regdNo_.propose(txtPatientRegdNo, nextRegdNo(CompanyDb)); });
}

// True means the desk may go on, that is, the number is free; the name suggests the opposite. An
// update is not checked, since the admission's own number would be found as taken. When the lookup
// itself fails, runGuarded reports it and the answer is still true. Enter in the number box is
// what calls this.
bool frmAdmission::alreadyVchNo() {
    if (updateMode()) return true;
    bool taken = false;
    runGuarded(this, [&] { taken = regdNoTaken(CompanyDb, Val(txtPatientRegdNo->text())); });
    if (!taken) return true;
    showMessageBox(QMessageBox::Critical, QString(), QStringLiteral("Patient ID Already Exits"));
    txtPatientRegdNo->setFocus();
    return false;
}

// Sees events before the widgets do. Clicks on the photo and on the bar of the additional panel
// are used up here. Focus changes are only accompanied, with colour, lists, number, time and
// amounts, and then passed on, because the box itself still has to handle them.
bool frmAdmission::eventFilter(QObject* watched, QEvent* event) {
    if (watched == imgPhoto && event->type() == QEvent::MouseButtonRelease) {
        // A cancelled file dialog gives no path, and the photo stays as it is.
        if (const auto path = chooseFile(QStringLiteral("Select File"), QString(), kPictureFiles)) choosePhoto(*path);
        return true;
    }
    if (watched == Label9_4 && event->type() == QEvent::MouseButtonRelease) {
        leaveAdditional();
        return true;
    }
    auto* w = qobject_cast<QWidget*>(watched);
    // A list dropping open, open, or closing again leaves the focus in its box.
    const bool in = event->type() == QEvent::FocusIn && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason;
    if (w && (in || leavesField(w, event))) {
        if (w != dtpTime) {
            // Only the base colour of the box's own palette is changed, green on entry and white
            // on leaving. The time box is passed over and keeps its own colours.
            QPalette p = w->palette();
            p.setColor(QPalette::Base, in ? kFocusColour : QColor(Qt::white));
            w->setPalette(p);
        }
        if (in) {
            // A new admission's empty family or address box offers what earlier admissions used.
            for (const auto& [box, column] : completionBoxes())
                if ((w == box || w == box->lineEdit()) && !updateMode() && box->currentText().isEmpty()) LoadCompletionList(box);
            // On a new admission the number is proposed each time the focus comes in, not just
            // once, since another desk may have saved in the meantime. An admission being updated
            // keeps its own number.
            if (w == txtPatientRegdNo && !updateMode()) GetRegdNo();
            // A new admission gets the time at which the desk reaches this box, not the time the
            // screen was opened. On an update the stored time stays.
            if (w == dtpTime && !updateMode()) dtpTime->setTime(QTime::currentTime());
            // The release of the Enter that brought the focus here recomputes, as a key in the box does.
            if (static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason)
                for (const auto& [box, field] : amountBoxes())
                    if (w == box) amountKey(field);
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Returns true for a key it has dealt with and false for one it leaves to the box. The order of
// the tests matters: the boxes with a rule of their own come first, and the general chain at the
// end takes the rest.
bool frmAdmission::onKey(QObject* target, int key) {
    QWidget* w = qobject_cast<QWidget*>(target);
    // The line edit inside a combo or a time picker stands for its owner.
    if (w && w->parentWidget() &&
        (qobject_cast<QComboBox*>(w->parentWidget()) || qobject_cast<QAbstractSpinBox*>(w->parentWidget())))
        w = w->parentWidget();
    // F3 opens the master behind the list that has the focus. The treatment list opens the
    // accounts window, because its entries are accounts of the treatment staff group. In any other
    // box F3 is left alone.
    if (key == Qt::Key_F3) {
        if (w == cboWardName) openMaster(cboWardName, QStringLiteral("frmWard"), kCallerTag, [this] { LoadAllWardName(); });
        else if (w == cboBedName) openMaster(cboBedName, QStringLiteral("frmBed"), kCallerTag, [this] { LoadAllBedName(); });
        else if (w == cboTreatmentBy)
            openMaster(cboTreatmentBy, QStringLiteral("frmAccounts"), kCallerTag, [this] { LoadAllTreatmentBy(); });
        else return false;
        return true;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    // In the notes Enter starts a new line, so the key has to reach the text box.
    if (w == txtNotes) return false;
    if (w == txtPatientRegdNo) {
        if (alreadyVchNo()) txtName->setFocus();
        return true;
    }
    if (w == txtName) {
        // With no name typed the key is still used up, but the focus stays: Enter does not pass an
        // empty name.
        if (!txtName->text().isEmpty()) cboFatherName->setFocus();
        return true;
    }
    if (w == cboDoctorName) {
        // The additional panel is a detour on the way from the doctor to the blood group. It opens
        // only with a count above 0; leaveAdditional then leads to the box that comes after the
        // doctor in the chain, so both ways meet again.
        if (Val(AdditionalFieldCount) > 0) {
            fraVoucherAdditional->show();
            fraVoucherAdditional->raise();
            cboVA[0]->setFocus(Qt::TabFocusReason);
        } else {
            leaveAdditional();
        }
        return true;
    }
    for (int i = 0; i < 10; ++i) {
        if (w != cboVA[i]) continue;
        // With three fields in use, Enter in the third box finds the fourth hidden and leaves the
        // panel. The tenth box has no successor, and the test i < 9 keeps the index inside the
        // array.
        if (i < 9 && !cboVA[i + 1]->isHidden()) cboVA[i + 1]->setFocus(Qt::TabFocusReason);
        else leaveAdditional();
        return true;
    }
    const QList<QWidget*> chain{dtpTime,     txtPatientRegdNo, txtName,     cboFatherName, cboMotherName,
                                cboAddress,  cboCity,          cboState,    cboGender,     txtAge,
                                txtMobile,   cboMaritalStatus, cboRefyBy,   cboDoctorName, txtBloodGroup,
                                txtWeight,   txtBP,            txtAdharCardNo, cboWardName, cboBedName,
                                cboTreatmentBy, txtCardNo,     cboPackageName, txtAmount,  txtDsicountPercentage,
                                txtDicsountAmt, txtNetAmt,     txtAdvance,  txtBalAmt,     txtNotes};
    // Boxes that are not in the chain give -1 and the key goes on to them. The date box is one of
    // these: its way to the time box is set in setUpKeys. The number, name and doctor boxes are in
    // the list only to keep the order whole, as their Enter was handled above.
    const int at = chain.indexOf(w);
    if (at < 0 || at + 1 >= chain.size()) return false;
    chain[at + 1]->setFocus(Qt::TabFocusReason);
    return true;
}

// Collects the whole screen into one entry, for the save and for printing a new admission. It can
// throw, because typedAmount refuses unclear amounts, so it has to be called inside runGuarded, as
// both callers do. It changes nothing on the screen.
AdmissionEntry frmAdmission::entryFromBoxes() const {
    AdmissionEntry e;
    // Outside update mode both ids are 0, whatever the hidden boxes hold, and the held rows are
    // looked up by these same ids. A new entry can therefore not be taken for the admission shown
    // before.
    e.accountId = updateMode() ? wholeValue(txtAccountID->text()) : 0;
    e.voucherId = updateMode() ? wholeValue(txtVoucherID->text()) : 0;
    e.heldAccount = heldForBox(e.accountId, heldAccount_);
    e.heldVoucher = heldForBox(e.voucherId, heldVoucher_);
    e.status = txtStatus->text();
    // The date comes from the picker and not from the typed text, so the text box and the picker
    // have to be kept in step.
    e.date = dtpDate->date();
    e.time = dtpTime->time().toString(QStringLiteral("hh:mm:ss"));
    e.regdNoText = txtPatientRegdNo->text();
    e.takeRegdNo = regdNo_.takenAtSave(txtPatientRegdNo, !updateMode());
    e.name = txtName->text();
    e.father = cboFatherName->currentText();
    e.mother = cboMotherName->currentText();
    e.address = cboAddress->currentText();
    e.city = cboCity->currentText();
    e.state = cboState->currentText();
    e.mobile = txtMobile->text();
    e.marital = cboMaritalStatus->currentText();
    e.refBy = cboRefyBy->text();
    e.bloodGroup = txtBloodGroup->text();
    e.bp = txtBP->text();
    e.adharCardNo = txtAdharCardNo->text();
    e.cardNo = txtCardNo->text();
    e.gender = cboGender->currentText();
    e.age = txtAge->text();
    e.weight = txtWeight->text();
    e.doctor = shownPick(cboDoctorName);
    e.ward = shownPick(cboWardName);
    e.bed = shownPick(cboBedName);
    e.treatmentBy = shownPick(cboTreatmentBy);
    e.package = shownPick(cboPackageName);
    // Read as every typed amount is: a text that would be read as another amount is refused.
    e.amount = typedAmount(txtAmount->text(), QStringLiteral("Package Amt"), QStringLiteral("txtAmount"));
    e.discountPercent = typedAmount(txtDsicountPercentage->text(), QStringLiteral("Discount (%)"), QStringLiteral("txtDsicountPercentage"),
                                    Figure::Rate);
    e.discountAmount = typedAmount(txtDicsountAmt->text(), QStringLiteral("Dis. Amt"), QStringLiteral("txtDicsountAmt"));
    e.net = typedAmount(txtNetAmt->text(), QStringLiteral("Net Amount"), QStringLiteral("txtNetAmt"));
    e.advance = typedAmount(txtAdvance->text(), QStringLiteral("Advance"), QStringLiteral("txtAdvance"));
    e.balance = typedAmount(txtBalAmt->text(), QStringLiteral("Balance Amt"), QStringLiteral("txtBalAmt"));
    e.notes = txtNotes->toPlainText();
    e.photo = txtPhoto->text();
    // All ten boxes are sent, hidden ones too, so that a value keeps its position:
    // LoadAdmissionForEdit puts entry i back into box i.
    for (const QComboBox* c : cboVA) e.additional << c->currentText();
    // Rows are numbered from 0 in the order of the grid. A row without a file goes along as well,
    // with an empty path.
    for (int i = 0; i < Grid2->ItemCount(); ++i) e.attachments.push_back({i, Grid2->CellText(i, kTitle), Grid2->CellText(i, kPath)});
    return e;
}

void frmAdmission::cmdSave_Click() {
    // The rights show or hide the button; the save itself tests none.
    AdmissionEntry e;
    AdmissionIds ids;
    if (!runGuarded(this, [&] {
            e = entryFromBoxes();
            try {
                ids = saveAdmission(CompanyDb, e, loggedInUser());
            } catch (const PickChangedElsewhere&) {
                // A row picked renamed or deleted at another desk: offered again under its name now;
                // one gone leaves nothing chosen.
                LoadAllWardName(ListStart::None);
                LoadAllBedName(ListStart::None);
                LoadAllDoctor(ListStart::None);
                LoadAllTreatmentBy(ListStart::None);
                LoadAllService(ListStart::None);
                // Thrown again after the lists are reloaded, so that runGuarded shows the message
                // and the save ends here. Without it the method would carry on as if the admission
                // had been saved, with empty ids.
                throw;
            }
        }))
        return;
    e.accountId = ids.accountId;
    e.voucherId = ids.voucherId;
    e.regdNoText = ids.regdNoText;
    // The number may have been given only by the save, so the box shows it while the message below
    // is open.
    regdNo_.showSaved(txtPatientRegdNo, ids.regdNoText);
    // The slip is staged from the stored rows, with the held rows the save returned. A failure
    // here does not undo the admission: the saved message still comes, and only the question about
    // printing is left out.
    const bool staged = runGuarded(this, [&] { stageSavedAdmissionSlip(RegisterDb, CompanyDb, ids.heldAccount, ids.heldVoucher); });
    showMessageBox(QMessageBox::Information, QString(), QStringLiteral("New Patient Registration Saved "));
    CleanBox();
    // The screen is already cleared at this point, so printing uses what was staged and the
    // voucher id kept in ids, not the boxes.
    if (staged && askYesNo(QString(), QStringLiteral("Do You Want to Print"))) printSlip(ids.voucherId);
}

// Makes the screen ready for the next new admission. What is not named here stays: the date, the
// city, the gender, the marital status and the choices in the doctor, ward, bed, treatment and
// package lists. A new box has to be added here if its value must not pass to the next patient.
void frmAdmission::CleanBox() {
    for (QLineEdit* b : {txtName, txtVoucherID, txtPhoto, txtWeight, txtPatientRegdNo, txtAge, txtMobile, cboRefyBy, txtBloodGroup,
                         txtBP, txtAdharCardNo, txtCardNo, txtAccountID, txtAmount, txtDicsountAmt, txtDsicountPercentage,
                         txtNetAmt, txtAdvance, txtBalAmt, txtStatus})
        b->clear();
    for (QComboBox* c : {cboFatherName, cboMotherName, cboAddress, cboState}) c->setEditText(QString());
    txtNotes->clear();
    // The held rows belong to the ids cleared above and go with them, so nothing of the former
    // admission is left to be compared at the next save.
    heldAccount_ = heldVoucher_ = {};
    showPhoto(QString());
    for (QComboBox* c : cboVA) c->setEditText(QString());
    setButtonCaption(cmdAttachment, QStringLiteral("&Attachments"));
    Grid2->Clear();
    // This line is what ends update mode, since updateMode reads the caption.
    setButtonCaption(cmdSave, QStringLiteral("&Save"));
    cmdDelete->setEnabled(false);
    txtDate->setFocus();
    shownAsLoaded(this);
}

void frmAdmission::startNewEntry() { CleanBox(); }

// Shows a stored admission and turns the screen to update mode. The entry is read completely
// before the first box is touched, so a failed read or a missing admission leaves the screen as it
// was. The ids and the held rows are taken from the same read: the later update and delete compare
// with exactly what is shown here.
void frmAdmission::LoadAdmissionForEdit(qint64 accountId) {
    std::optional<AdmissionEntry> found;
    if (!runGuarded(this, [&] { found = loadAdmission(CompanyDb, accountId); })) return;
    if (!found) {
        showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Admission not found"));
        return;
    }
    const AdmissionEntry& e = *found;
    txtAccountID->setText(QString::number(e.accountId));
    txtVoucherID->setText(QString::number(e.voucherId));
    heldAccount_ = e.heldAccount;
    heldVoucher_ = e.heldVoucher;
    txtStatus->setText(e.status);
    if (e.date.isValid()) {
        setPickerDate(dtpDate, e.date);
        txtDate->setText(typedDate(e.date));
    }
    // A stored time of another form gives an invalid QTime, which the time box ignores; it then
    // keeps the time it had.
    dtpTime->setTime(QTime::fromString(e.time, QStringLiteral("hh:mm:ss")));
    // As typed ("007"): an update with nothing changed keeps the number and the account's name.
    txtPatientRegdNo->setText(e.regdNoText);
    txtName->setText(e.name);
    cboFatherName->setEditText(e.father);
    cboMotherName->setEditText(e.mother);
    cboAddress->setEditText(e.address);
    cboCity->setEditText(e.city);
    cboState->setEditText(e.state);
    txtMobile->setText(e.mobile);
    setComboText(cboMaritalStatus, e.marital);
    cboRefyBy->setText(e.refBy);
    txtBloodGroup->setText(e.bloodGroup);
    txtBP->setText(e.bp);
    txtAdharCardNo->setText(e.adharCardNo);
    txtCardNo->setText(e.cardNo);
    setComboText(cboGender, e.gender);
    txtAge->setText(e.age);
    txtWeight->setText(e.weight);
    // An empty name stands for no doctor and is shown as the list's first entry, NotApplicable
    // with id 0. Without this the box would be asked to show a nameless choice.
    showPick(cboDoctorName, e.doctor.name.isEmpty() ? RowPick{0, NotApplicable} : e.doctor);
    showPick(cboWardName, e.ward);
    showPick(cboBedName, e.bed);
    showPick(cboTreatmentBy, e.treatmentBy.name.isEmpty() ? RowPick{0, NotApplicable} : e.treatmentBy);
    showPick(cboPackageName, e.package);
    // The amounts are set after the package, so the stored figures stand last. setText starts no
    // calculation, and a price that has changed since the admission does not alter what was agreed
    // then.
    txtAmount->setText(numberText(e.amount));
    txtDsicountPercentage->setText(numberText(e.discountPercent));
    txtDicsountAmt->setText(numberText(e.discountAmount));
    txtNetAmt->setText(numberText(e.net));
    txtAdvance->setText(numberText(e.advance));
    txtBalAmt->setText(numberText(e.balance));
    txtNotes->setPlainText(e.notes);
    txtPhoto->setText(e.photo);
    // No path, or one that is no picture: the frame shows no picture.
    if (!showPhoto(e.photo)) imgPhoto->clear();
    // value(i) gives an empty text past the end of the list, so an admission with fewer stored
    // fields empties the remaining boxes instead of leaving the former patient's texts.
    for (int i = 0; i < 10; ++i) cboVA[i]->setEditText(e.additional.value(i));
    // Drawing is held back while the rows are replaced and switched on again below; both calls
    // have to stay as a pair.
    Grid2->setRedraw(false);
    Grid2->Clear();
    for (const AdmissionAttachment& a : e.attachments) {
        const int row = addAttachmentRow();
        Grid2->setCellText(row, 0, QString::number(e.accountId));
        Grid2->setCellText(row, kTitle, a.title);
        Grid2->setCellText(row, kPath, a.path);
    }
    Grid2->setRedraw(true);
    Grid2->ColForceFit();
    setButtonCaption(cmdAttachment, e.attachments.empty() ? QStringLiteral("&Attachments")
                                                          : QStringLiteral("&Attachments = %1").arg(e.attachments.size()));
    // From here on updateMode is true. Delete is enabled next, and the rights are applied after
    // that, so that they have the last word on the buttons.
    setButtonCaption(cmdSave, QStringLiteral("&Update"));
    cmdDelete->setEnabled(true);
    runGuarded(this, [this] {
        GetUserPositionModify(CompanyDb, RightArea::Customer, Session.LoginUserPosition, rightButtons(this));
    });
    txtDate->setFocus();
    shownAsLoaded(this);
}

void frmAdmission::browse(Browse where) {
    // Next and Previous on a box that reads 0 (empty, as on a new admission) first show there the
    // number a new admission would get, and step from it.
    if ((where == Browse::Next || where == Browse::Previous) && Val(txtPatientRegdNo->text()) == 0) GetRegdNo();
    std::optional<qint64> id;
    runGuarded(this, [&] { id = browseAdmission(CompanyDb, where, Val(txtPatientRegdNo->text())); });
    // No id means there is nothing to go to, or the read failed; the screen keeps the admission it
    // shows.
    if (id) LoadAdmissionForEdit(*id);
}

void frmAdmission::cmdDelete_Click() {
    if (!updateMode()) return;
    const qint64 accountId = wholeValue(txtAccountID->text());
    const qint64 voucherId = wholeValue(txtVoucherID->text());
    // Checked before the question, so the desk is not asked to confirm a deletion that would be
    // refused anyway. The ids are read once above and used for the check and for the deletion
    // alike.
    if (!runGuarded(this, [&] { checkAdmissionDeletable(CompanyDb, accountId, voucherId); })) return;
    const QString question = QStringLiteral("Are you sure to Delete Voucher\r\nPatient Name  = ") + txtName->text() +
                             QStringLiteral(" Dated: ") + typedDate(dtpDate->date()) +
                             QStringLiteral("\r\n\r\nDeleting this voucher will erase all information about this voucher");
    if (askQuestion(QMessageBox::Critical, QString(), question) != QMessageBox::Yes)
        return;
    if (!runGuarded(this, [&] {
            // The held rows go along, so the deletion is tied to the admission as this screen read
            // it and not just to its ids.
            deleteAdmission(CompanyDb, heldForBox(accountId, heldAccount_), heldForBox(voucherId, heldVoucher_), loggedInUser());
        }))
        return;
    showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Voucher Delete"));
    CleanBox();
}

void frmAdmission::cmdPrint_Click() {
    // Whatever the screen holds is printed, given the print right. A failure shows the error box
    // without an icon.
    runGuarded(
        this,
        [&] {
            // A saved admission prints as it is stored; a new entry as it is typed.
            if (updateMode())
                stageSavedAdmissionSlip(RegisterDb, CompanyDb, heldForBox(wholeValue(txtAccountID->text()), heldAccount_),
                                        heldForBox(wholeValue(txtVoucherID->text()), heldVoucher_));
            else stageAdmissionSlip(RegisterDb, CompanyDb, entryFromBoxes());
            // A new entry has no voucher yet and is passed on as 0.
            printStagedSlip(updateMode() ? wholeValue(txtVoucherID->text()) : 0);
        },
        errorBoxWithoutIcon());
}

// The way to print after a save, when cmdSave_Click has no guard open any more. cmdPrint_Click
// calls printStagedSlip directly, as it has a guard of its own with a different error box.
void frmAdmission::printSlip(qint64 voucherId) {
    runGuarded(this, [this, voucherId] { printStagedSlip(voucherId); });
}

// Prints what is already staged, so one of the staging routines must have run before. A refused
// right leaves as an exception, which is why both callers guard the call.
void frmAdmission::printStagedSlip(qint64 voucherId) {
    // By Print or after a save: the print right of the admissions is asked here.
    requireRight(CompanyDb, RightArea::Customer, loggedInUser(), RightAction::Print, QStringLiteral("print admissions"));
    // designedPrint_ is settled once, in loadLists; a design added while this screen is open does
    // not change the way chosen here.
    if (designedPrint_) {
        showPrintBill(storedBill(CompanyDb, AdmissionDesignKind, voucherId));
    } else {
        previewReport(admissionSlipFile(), frmPrint1::ZoomDocument);
    }
}

void frmAdmission::cmdAttachment_Click() {
    fraAttachements->show();
    Grid2->setFocus();
}

int frmAdmission::addAttachmentRow() {
    // The row's buttons carry their captions.
    const int row = Grid2->AddItem();
    // Returns the row's index so that LoadAdmissionForEdit can fill in the id, title and path. The
    // captions written here stand in the columns that Grid2_CellButtonClick switches on.
    Grid2->setCellText(row, 2, QStringLiteral("Add"));
    Grid2->setCellText(row, 4, QStringLiteral("See"));
    Grid2->setCellText(row, 5, QStringLiteral("Go"));
    Grid2->setCellText(row, 6, QStringLiteral("Del"));
    return row;
}

// Only rows with a path count for the caption: of three rows with one still empty, it reads
// "&Attachments = 2". Closing hides the frame and keeps its rows; they are stored with the next
// save.
void frmAdmission::closeAttachments() {
    fraAttachements->hide();
    int files = 0;
    for (int i = 0; i < Grid2->ItemCount(); ++i)
        if (!Grid2->CellText(i, kPath).isEmpty()) ++files;
    if (files > 0) setButtonCaption(cmdAttachment, QStringLiteral("&Attachments = %1").arg(files));
}

void frmAdmission::attachFile(int row, const QString& path) {
    // An index outside the grid or an empty path changes nothing, so a caller needs no check of
    // its own.
    if (row < 0 || row >= Grid2->ItemCount() || path.isEmpty()) return;
    // The title becomes the file's name without its folder and replaces what stood there: a path
    // ending in "/scan.jpg" gives "scan.jpg". The desk can type over it, as the grid allows
    // editing.
    Grid2->setCellText(row, kTitle, QFileInfo(path).fileName());
    Grid2->setCellText(row, kPath, path);
}

void frmAdmission::Grid2_CellButtonClick() {
    const int row = Grid2->Row();
    // The grid can have no current row, and the cell reads below need one that exists.
    if (row < 0 || row >= Grid2->ItemCount()) return;
    const QString path = Grid2->CellText(row, kPath);
    switch (Grid2->Col()) {
    case 2:
        if (const auto chosen = chooseFile(QString(), QString(), kPictureFiles)) attachFile(row, *chosen);
        break;
    // A stored path opens only while it is still an existing file, and a failed open is not
    // reported; "Go" opens the file's folder.
    case 4: openExternal(path); break;
    case 5:
        if (!openExternal(QFileInfo(path).absolutePath(), true))
            showMessageBox(QMessageBox::Information, QString(),
                           unreadable(QFileInfo(path).absolutePath(), 76, QStringLiteral("Folder not found: %1").arg(QFileInfo(path).absolutePath())).text);
        break;
    // Takes the row off the screen only. The stored list follows when the admission is saved,
    // since entryFromBoxes sends the rows that are left; the file on disk is not touched.
    case 6: Grid2->RemoveItem(row); break;
    default: break;
    }
}

} // namespace vantrel

namespace vantrel {

// The result says whether the path gave a picture. LoadAdmissionForEdit uses it to empty the
// frame, while CleanBox, which passes no path, ignores it.
bool frmAdmission::showPhoto(const QString& path) { return showPatientPhoto(imgPhoto, path); }

bool frmAdmission::choosePhoto(const QString& path) {
    // The picture is read first: a file that is not one changes neither the photo nor its path.
    if (pictureFile(path).isNull()) return false;
    showPhoto(path);
    // The hidden box is what gets saved; the label only shows the picture. Both have to change
    // together, or the saved path would differ from the photo on the screen.
    txtPhoto->setText(path);
    return true;
}

// Copies a visit's details into the boxes for an admission. Nothing is touched unless the visit
// was read. Boxes the visit does not fill, such as the mother's name, the state and the gender,
// keep what they had.
void frmAdmission::GetOPDDetail(qint64 voucherId) {
    std::optional<OpdVisit> v;
    if (!runGuarded(this, [&] { v = loadOpdVisit(CompanyDb, voucherId); }) || !v) return;
    txtName->setText(v->patientName);
    cboFatherName->setEditText(v->fatherName);
    cboCity->setEditText(v->city);
    txtAge->setText(v->age);
    txtBloodGroup->setText(v->bloodGroup);
    txtMobile->setText(v->mobile);
    cboAddress->setEditText(v->address);
    cboRefyBy->setText(v->refBy);
    txtWeight->setText(v->weight);
    txtBP->setText(v->bloodPressure);
}

// Copies the personal details of an earlier admission, for a patient who comes again. The ids,
// held rows, number, date, ward, bed, package and amounts are not taken over, so the former
// admission is not what a new entry saves to. A doctor no longer in the list leaves the present
// choice, and the test for a real pick keeps id 0 from matching the NotApplicable entry.
void frmAdmission::GetPatientDetail(qint64 accountId) {
    std::optional<AdmissionEntry> a;
    if (!runGuarded(this, [&] { a = loadAdmission(CompanyDb, accountId); }) || !a) return;
    txtName->setText(a->name);
    cboAddress->setEditText(a->address);
    cboMotherName->setEditText(a->mother);
    cboFatherName->setEditText(a->father);
    cboCity->setEditText(a->city);
    cboState->setEditText(a->state);
    txtMobile->setText(a->mobile);
    chooseListed(cboMaritalStatus, a->marital);
    cboRefyBy->setText(a->refBy);
    // The doctor by his id: a namesake made since is another doctor.
    if (const int at = cboDoctorName->findData(QVariant::fromValue(a->doctor.id)); a->doctor.picked() && at >= 0) cboDoctorName->setCurrentIndex(at);
    txtBloodGroup->setText(a->bloodGroup);
    txtBP->setText(a->bp);
    txtAdharCardNo->setText(a->adharCardNo);
    txtCardNo->setText(a->cardNo);
    chooseListed(cboGender, a->gender);
    txtAge->setText(a->age);
}

} // namespace vantrel
