/*
 * Runs the consultation window: it builds four stacked views, fills them from a visit, a
 * registered patient or a stored consultation, and saves, copies, deletes, prints and pages
 * through consultations. On screen the record lives in the boxes: showPatient and
 * LoadPatientEntryForEdit write them, and consultation() gathers them back into one value for
 * saving and printing. Several hidden boxes carry the ids that link the visible text to its rows,
 * and the caption of cmdSave tells a new consultation from a loaded one. The medicines and the
 * money belong to two panels, rx_ and money_, which also get the first look at each key. Database
 * work mostly runs inside runGuarded, whose false result makes the caller stop. The constructor
 * builds the widgets before it connects them, and loads the lists last.
 */
#include "opd/frmPatientEntry.h"

#include "accounts/AccountScreens.h"
#include "accounts/VoucherLoaders.h"
#include "books/MasterChecks.h"
#include "books/Posting.h"
#include "clinic/PatientSearch.h"
#include "common/Dialogs.h"
#include "common/Documents.h"
#include "common/EntryBehaviours.h"
#include "common/Globals.h"
#include "common/MasterRefresh.h"
#include "common/Pictures.h"
#include "common/Screens.h"
#include "common/Session.h"
#include "common/SharedRoutines.h"
#include "opd/BillPaging.h"
#include "opd/ConsultationAttachments.h"
#include "opd/ConsultationPanels.h"
#include "opd/ConsultationVisits.h"
#include "platform/Dates.h"
#include "platform/Numbers.h"
#include "ui/EditGrid.h"
#include "printing/Staging.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"
#include "users/DatePickers.h"
#include "users/Rights.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vantrel {

namespace {

// The position of a caption is the index of its box in txtPatientDetails, and other methods use
// those numbers directly: 0 to 9 and 11 are filled in this order by showPatient, 12 to 16 are the
// vitals, and 17 is the visit's patient ID. Moving an entry means changing kDetailGrid,
// showPatient, consultation(), receipt() and LoadPatientEntryForEdit as well.
const char* const kDetailCaptions[18] = {"OPD Date :", "OPD No :", "Patient Name :", "Gurdian Name :", "City :", "Ref. By :",
                                         "Doctor Name :", "Blood Group :", "Gender :", "Age :", "Marital :", "Mobile : ",
                                         "Blood Press.", "Pulse :", "Temprature :", "Weight :", "Oxygen : ", "Patient ID :"};
// Same order as txtComplaints, and so as the history list that consultation() writes and
// LoadPatientEntryForEdit reads back by position. Reordering the captions alone would put stored
// notes under the wrong heading.
const char* const kHistoryCaptions[6] = {"Brief History", "Past Patient Details", "Investigations", "Notes", "Remarks", "Diagnosis"};
// Position i is both the button cmdMain[i] and the page index in fraFamily, so this order must
// match the order in which the views are built.
const char* const kViewCaptions[4] = {"&1. Main", "&2. Prescriptions", "&3. Receipt", "&4. History"};
// The patient boxes as they stand: six rows of three columns, the first column's boxes wide.
const int kDetailGrid[6][4] = {{0, 1, 7, 8}, {2, -1, 9, 10}, {3, -1, 12, 13}, {4, -1, 14, 15}, {5, -1, 16, 11}, {6, 17, -1, -1}};
// An OleColour keeps red in the lowest byte, the reverse of the usual RRGGBB: A0 is blue 160, 65
// is green 101 and 1D is red 29.
constexpr OleColour kTitleBlue = 0xA0651D;  // RGB(29, 101, 160)
constexpr OleColour kEntryWhite = 0xFFFFFF;
const QString kViewBack = QStringLiteral("background: rgb(207,232,248);");

// The attachment frame's 16 x 16 pictures: a white addition sign, or a white cross, on a coloured square.
QImage attachmentBadge(const QColor& back, bool cross) {
    QImage img(16, 16, QImage::Format_ARGB32_Premultiplied);
    img.fill(back);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 2.5));
    if (cross) {
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
    } else {
        p.drawLine(QPointF(8, 3), QPointF(8, 13));
        p.drawLine(QPointF(3, 8), QPointF(13, 8));
    }
    return img;
}

// A view of the screen: its frame in the view area under its title bar.
QFrame* viewFrame(QStackedWidget* family, const QString& name, const QString& title) {
    auto* f = new QFrame(family);
    f->setObjectName(name);
    // The rule names the frame's object name, so the background stays on this frame and does not
    // spread to the QFrame children inside it, labels included.
    f->setStyleSheet(QStringLiteral("QFrame#%1 { %2 }").arg(name, kViewBack));
    auto* v = new QVBoxLayout(f);
    v->setContentsMargins(2, 2, 2, 2);
    v->addWidget(titleBar(f, title));
    // Pages are numbered in the order they are added: fraMain 0, fraPrescriptions 1, fraReceipt 2,
    // fraHistory 3. cmdMain_Click relies on these numbers.
    family->addWidget(f);
    return f;
}

// Valid only for a frame made by viewFrame, which gives it a QVBoxLayout; the static cast checks
// nothing.
QVBoxLayout* viewLayout(QFrame* view) { return static_cast<QVBoxLayout*>(view->layout()); }

QLabel* label(QWidget* parent, const QString& text) { return new QLabel(text, parent); }

} // namespace

// The order of the build calls matters. The views go into fraFamily, so it is created before them;
// connectActions and setUpKeys use boxes and panels from the build methods, and loadOpening fills
// lists that must exist by then.
frmPatientEntry::frmPatientEntry(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmPatientEntry"));
    setWindowTitle(QStringLiteral("PATIENT REGISTRATION"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("frmPatientEntry { %1 }").arg(kViewBack));
    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);

    // Left panel: the photo, Copy, Attachments, Print, and the record buttons at the bottom.
    QFrame* left = buildLeftPanel();
    root->addWidget(left);

    auto* body = new QVBoxLayout;
    root->addLayout(body, 1);

    // Header: date, time, number and the commands; then the visit, the patient ID and the heading.
    buildHeader(body);
    buildViewButtons(body);
    fraFamily = new QStackedWidget(this);
    fraFamily->setObjectName(QStringLiteral("fraFamily"));
    body->addWidget(fraFamily, 1);

    // View 1: the visit and patient boxes, the next visit, the six history boxes.
    buildDetailsView();
    buildPrescriptionChargesAndHistoryViews();
    buildSearchPanel();
    buildAttachmentsPopup();
    buildHiddenHolders();
    connectActions();
    setUpKeys();
    // Laid out for the desk: it fits a maximised main window of a 1366 x 768 screen.
    resize(1240, 640);
    loadOpening();
}

// Builds the panel and hands it back; the constructor places it in the window's layout. The window
// owns the frame as its parent.
QFrame* frmPatientEntry::buildLeftPanel() {
    auto* left = new QFrame(this);
    left->setObjectName(QStringLiteral("fraLeft"));
    auto* lp = new QVBoxLayout(left);
    lp->setContentsMargins(0, 0, 0, 0);
    auto* fraPhoto = new QFrame(left);
    fraPhoto->setObjectName(QStringLiteral("fraPhoto"));
    fraPhoto->setFrameShape(QFrame::Box);
    auto* pl = new QVBoxLayout(fraPhoto);
    pl->setContentsMargins(1, 1, 1, 1);
    imgPhoto = new QLabel(fraPhoto);
    imgPhoto->setObjectName(QStringLiteral("imgPhoto"));
    imgPhoto->setFixedSize(105, 113);
    imgPhoto->setScaledContents(true);
    imgPhoto->setCursor(Qt::PointingHandCursor);
    imgPhoto->setToolTip(QStringLiteral("Select File"));
    // A QLabel has no clicked signal, so the window watches the picture's events and eventFilter
    // opens the file choice when the mouse button is released.
    imgPhoto->installEventFilter(this);
    pl->addWidget(imgPhoto);
    lp->addWidget(fraPhoto, 0, Qt::AlignHCenter);
    cmdCopy = namedButton(left, QStringLiteral("cmdCopy"), QStringLiteral("&Copy"));
    cmdAttachment = namedButton(left, QStringLiteral("cmdAttachment"), QStringLiteral("&Attachments"));
    cmdPrint = namedButton(left, QStringLiteral("cmdPrint"), QStringLiteral("&Print"));
    for (FaceButton* b : {cmdCopy, cmdAttachment, cmdPrint}) {
        b->setMinimumHeight(28);
        lp->addWidget(b);
    }
    lp->addStretch(1);
    auto* records = new QHBoxLayout;
    records->setSpacing(2);
    cmdFirst = namedButton(left, QStringLiteral("cmdFirst"), QStringLiteral("|<<"));
    cmdPrev = namedButton(left, QStringLiteral("cmdPrev"), QStringLiteral("<"));
    cmdNext = namedButton(left, QStringLiteral("cmdNext"), QStringLiteral(">"));
    cmdLast = namedButton(left, QStringLiteral("cmdLast"), QStringLiteral(">>|"));
    for (FaceButton* b : {cmdFirst, cmdPrev, cmdNext, cmdLast}) {
        b->setFixedSize(34, 26);
        records->addWidget(b);
    }
    lp->addLayout(records);
    left->setFixedWidth(148);
    return left;
}

// Builds two rows: date, time, number and commands, then visit list, patient ID and heading.
// txtPatientID1 in the second row is the box a patient is looked up by; the visit's own patient ID
// is txtPatientDetails(17) in the first view.
void frmPatientEntry::buildHeader(QVBoxLayout* body) {
    auto* fra = new QFrame(this);
    fra->setObjectName(QStringLiteral("fra"));
    auto* hg = new QGridLayout(fra);
    hg->setContentsMargins(0, 0, 0, 0);
    txtDate = namedBox(fra, QStringLiteral("txtDate"));
    dtpDate = new QDateEdit(fra);
    dtpDate->setObjectName(QStringLiteral("dtpDate"));
    dtpDate->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    txtDate->setFixedWidth(96);
    dtpTime = new QTimeEdit(fra);
    dtpTime->setObjectName(QStringLiteral("dtpTime"));
    dtpTime->setDisplayFormat(QStringLiteral("hh:mm AP"));
    txtVchNo = namedBox(fra, QStringLiteral("txtVchNo"));
    txtVchNo->setFixedWidth(90);
    cmdSave = namedButton(fra, QStringLiteral("cmdSave"), QStringLiteral("&Save"));
    cmdDelete = namedButton(fra, QStringLiteral("cmdDelete"), QStringLiteral("De&lete"));
    cmdClose = namedButton(fra, QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    auto* row1 = new QHBoxLayout;
    row1->addWidget(label(fra, QStringLiteral("Date")));
    // dtpTime is handed over here as the box that follows the date, so it has to be created before
    // this call.
    row1->addWidget(calendarDateBox(txtDate, dtpDate, {.next = dtpTime}));
    fieldColours(txtDate, QColor(192, 255, 192), Qt::white);
    row1->addWidget(label(fra, QStringLiteral("Time : ")));
    row1->addWidget(dtpTime);
    row1->addWidget(label(fra, QStringLiteral("Vch No")));
    row1->addWidget(txtVchNo);
    row1->addStretch(1);
    for (FaceButton* b : {cmdSave, cmdDelete, cmdClose}) {
        b->setFixedSize(90, 28);
        row1->addWidget(b);
    }
    hg->addLayout(row1, 0, 0);
    cboOPDNoDetail = namedPickList(fra, QStringLiteral("cboOPDNoDetail"));
    cboOPDNoDetail->setMinimumWidth(330);
    txtPatientID1 = namedBox(fra, QStringLiteral("txtPatientID1"));
    txtPatientID1->setFixedWidth(120);
    cmdSearch = newPictureButton(ButtonPicture::Search, QStringLiteral("Search"), fra);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    cmdSearch->setFixedSize(30, 26);
    // Keeps the button out of the Tab order and leaves the focus where it was on a click. F3 in
    // txtPatientID1 opens the same panel.
    cmdSearch->setFocusPolicy(Qt::NoFocus);
    lblHeader = new QLabel(QStringLiteral("PATIENT ENTRY"), fra);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    QFont bold = lblHeader->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 5);
    lblHeader->setFont(bold);
    lblHeader->setStyleSheet(QStringLiteral("color: rgb(29,101,160);"));
    lblHeader->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* row2 = new QHBoxLayout;
    row2->addWidget(label(fra, QStringLiteral("OPD Details")));
    row2->addWidget(cboOPDNoDetail, 1);
    row2->addWidget(label(fra, QStringLiteral("Patient ID")));
    row2->addWidget(txtPatientID1);
    row2->addWidget(cmdSearch);
    row2->addWidget(lblHeader);
    hg->addLayout(row2, 1, 0);
    body->addWidget(fra);
}

void frmPatientEntry::buildViewButtons(QVBoxLayout* body) {
    auto* band = new QHBoxLayout;
    band->setSpacing(2);
    for (int i = 0; i < 4; ++i) {
        cmdMain[i] = namedButton(this, QStringLiteral("cmdMain(%1)").arg(i), QString::fromLatin1(kViewCaptions[i]));
        cmdMain[i]->setFixedHeight(28);
        cmdMain[i]->setMinimumWidth(150);
        // The buttons never hold the focus themselves; the click handler below passes it on to the
        // first box of the chosen view.
        cmdMain[i]->setFocusPolicy(Qt::NoFocus);
        band->addWidget(cmdMain[i]);
        // rx_, money_ and LvHistory do not exist yet when this is connected. The handler looks
        // them up at each click, by which time the views are built.
        connect(cmdMain[i], &FaceButton::clicked, this, [this, i] {
            // The page is raised before the focus moves, so the box that gets the focus is on the
            // page in view. Only this handler moves the focus into a view; other callers of
            // cmdMain_Click just change the page.
            cmdMain_Click(i);
            // A view chosen from the keyboard takes the focus into its first box.
            QWidget* first[] = {txtComplaints[0], rx_->cboItemName, money_->cboServiceName, LvHistory};
            first[i]->setFocus(Qt::TabFocusReason);
        });
    }
    band->addStretch(1);
    body->addLayout(band);
}

// Lays out the eighteen detail boxes from kDetailGrid, with the next visit in the last row and the
// six history boxes below. All the boxes are created first, because the grid takes them by index
// and not in creation order.
void frmPatientEntry::buildDetailsView() {
    fraMain = viewFrame(fraFamily, QStringLiteral("fraMain"), QStringLiteral("  Patient O.P.D Details"));
    QVBoxLayout* mv = viewLayout(fraMain);
    auto* details = new QGridLayout;
    details->setHorizontalSpacing(6);
    details->setVerticalSpacing(3);
    for (int i = 0; i < 18; ++i) {
        txtPatientDetails[i] = namedBox(fraMain, QStringLiteral("txtPatientDetails(%1)").arg(i));
        limitLength(txtPatientDetails[i], 50);
        // The visit's patient ID, apart from the header's box that finds a patient by it.
        if (i == 17) txtPatientDetails[i]->setAccessibleName(QStringLiteral("Patient ID, Patient O.P.D Details"));
    }
    txtVisitDay = namedBox(fraMain, QStringLiteral("txtVisitDay"));
    dtpNextVisitDate = datePicker(fraMain, QStringLiteral("dtpNextVisitDate"));
    for (int r = 0; r < 6; ++r) {
        // A row holds the left box, an optional partner sharing its cell, and two boxes to the
        // right. Row 0 is {0, 1, 7, 8}: OPD date with OPD number beside it, then blood group and
        // gender. Row 1 is {2, -1, 9, 10}: the patient name alone, then age and marital.
        const int* cells = kDetailGrid[r];
        // The left column: a wide box, or the OPD date with its number (the doctor with the patient ID).
        details->addWidget(label(fraMain, QString::fromLatin1(kDetailCaptions[cells[0]])), r, 0);
        if (cells[1] >= 0) {
            auto* pair = new QHBoxLayout;
            pair->addWidget(txtPatientDetails[cells[0]], 3);
            pair->addWidget(label(fraMain, QString::fromLatin1(kDetailCaptions[cells[1]])));
            pair->addWidget(txtPatientDetails[cells[1]], 2);
            details->addLayout(pair, r, 1);
        } else {
            details->addWidget(txtPatientDetails[cells[0]], r, 1);
        }
        // The last row has -1 in its two right-hand cells and takes the next visit there instead.
        // The continue below is needed: without it the loop would index the captions and boxes
        // with -1.
        if (r == 5) {
            details->addWidget(label(fraMain, QStringLiteral("After Days")), r, 2);
            details->addWidget(txtVisitDay, r, 3);
            details->addWidget(label(fraMain, QStringLiteral("Next Date")), r, 4);
            details->addWidget(dtpNextVisitDate, r, 5);
            continue;
        }
        for (int c = 0; c < 2; ++c) {
            const int i = cells[2 + c];
            // Captions and boxes alternate across the grid: c = 0 gives columns 2 and 3, c = 1
            // gives columns 4 and 5.
            details->addWidget(label(fraMain, QString::fromLatin1(kDetailCaptions[i])), r, 2 + c * 2);
            details->addWidget(txtPatientDetails[i], r, 3 + c * 2);
        }
    }
    details->setColumnStretch(1, 5);
    details->setColumnStretch(3, 2);
    details->setColumnStretch(5, 2);
    mv->addLayout(details);
    mv->addWidget(titleBar(fraMain, QStringLiteral("  Patient Details")));
    auto* history = new QGridLayout;
    for (int i = 0; i < 6; ++i) {
        txtComplaints[i] = new QPlainTextEdit(fraMain);
        txtComplaints[i]->setObjectName(QStringLiteral("txtComplaints(%1)").arg(i));
        txtComplaints[i]->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        txtComplaints[i]->setMinimumHeight(60);
        // Three boxes to a line, each line using two grid rows, caption above box. For i = 4 the
        // caption is in row 2, column 1 and the box in row 3, column 1.
        history->addWidget(label(fraMain, QString::fromLatin1(kHistoryCaptions[i])), (i / 3) * 2, i % 3);
        history->addWidget(txtComplaints[i], (i / 3) * 2 + 1, i % 3);
    }
    // The stretch gives the spare height of the view to the notes; the detail rows above keep
    // their natural height.
    mv->addLayout(history, 1);
}

// Builds views 2 to 4 in button order, since each viewFrame call takes the next page number. The
// two panels keep their own boxes and lists, and this window reaches them through rx_ and money_.
void frmPatientEntry::buildPrescriptionChargesAndHistoryViews() {
    // View 2: the prescription.
    fraPrescriptions = viewFrame(fraFamily, QStringLiteral("fraPrescriptions"), QStringLiteral("  Prescriptions Details"));
    rx_ = new PrescriptionPanel(PrescriptionStyle::consultation(), fraPrescriptions);
    viewLayout(fraPrescriptions)->addWidget(rx_, 1);

    // View 3: services, discount and the payment split.
    fraReceipt = viewFrame(fraFamily, QStringLiteral("fraReceipt"), QStringLiteral("  Services Details"));
    money_ = new ChargesPanel(fraReceipt);
    viewLayout(fraReceipt)->addWidget(money_, 1);
    // The medicines and services listed are part of the consultation shown.
    entryLines(rx_->LV1);
    entryLines(money_->LvTransaction);

    // View 4: the patient's earlier consultations.
    fraHistory = viewFrame(fraFamily, QStringLiteral("fraHistory"), QStringLiteral("  Prescriptions Details"));
    // The first column is declared with width 0: it carries the voucher id that a double-click
    // reads with text(0). LvLoadHistory fills the nine columns by position, so a column added here
    // needs a value there too.
    LvHistory = namedLineList(fraHistory, QStringLiteral("LvHistory"),
                              {{QStringLiteral("VoucherID"), 0},
                               {QStringLiteral("Date"), 1400},
                               {QStringLiteral("Vch No."), 1500},
                               {QStringLiteral("Patient Name"), 2500},
                               {QStringLiteral("Gurdian Name"), 2000},
                               {QStringLiteral("Address"), 1500},
                               {QStringLiteral("City"), 1500},
                               {QStringLiteral("Age"), 1000, Qt::AlignCenter},
                               {QStringLiteral("Mobile"), 1200}});
    viewLayout(fraHistory)->addWidget(LvHistory, 1);
}

// Makes the floating search panel used by cmdSearch and by F3 in the patient ID box. Picking a row
// does the same work as typing an ID and pressing Enter, since both end in GetPatientIDDetail.
void frmPatientEntry::buildSearchPanel() {
    fraSearch = new PatientSearchPanel(CompanyDb, QStringLiteral("fraSearch"),
                                       QStringLiteral("   SEARCH PATIENT NAME                                                X"),
                                       {{QStringLiteral("txtSearch"), QStringLiteral("Name")},
                                        {QStringLiteral("txtSearch1"), QStringLiteral("Gurdain Name")},
                                        {QStringLiteral("txtSearch2"), QStringLiteral("City")},
                                        {QStringLiteral("txtSearch3"), QStringLiteral("OPD No.")},
                                        {QStringLiteral("txtSearch4"), QStringLiteral("Mobile")}},
                                       {{QStringLiteral("Patient ID"), 1200},
                                        {QStringLiteral("Name"), 2500},
                                        {QStringLiteral("Gurdain Name"), 2500},
                                        {QStringLiteral("City"), 1500},
                                        {QStringLiteral("Age"), 1000, Qt::AlignCenter},
                                        {QStringLiteral("Mobile"), 1200}},
                                       this);
    fraSearch->addMode({{}, {}, registeredPatientsForConsultation(), {}});
    fraSearch->titleLabel()->setStyleSheet(QStringLiteral("background: rgb(29,101,160); color: white; font-weight: bold;"));
    fraSearch->titleLabel()->setAutoFillBackground(true);
    connect(fraSearch, &PatientSearchPanel::picked, this, [this] {
        QTreeWidgetItem* row = fraSearch->list()->currentItem();
        if (!row) return;
        // GetPatientIDDetail takes its key from this box and not from an argument, so the box is
        // filled before the call.
        txtPatientID1->setText(row->text(1));
        GetPatientIDDetail();
        fraSearch->hide();
    });
}

void frmPatientEntry::buildAttachmentsPopup() {
    // The popup is a child of the window but is put in none of its layouts. It floats over the
    // views, and openAttachments gives it its place and size.
    fraAttachements = new QFrame(this);
    fraAttachements->setObjectName(QStringLiteral("fraAttachements"));
    fraAttachements->setFrameShape(QFrame::Box);
    fraAttachements->setAutoFillBackground(true);
    auto* av = new QGridLayout(fraAttachements);
    auto* addRow = newPictureButton(attachmentBadge(QColor(220, 30, 30), false), QStringLiteral("Add Row"), fraAttachements);
    addRow->setObjectName(QStringLiteral("cmdEdit(8)"));
    auto* done = newPictureButton(attachmentBadge(QColor(255, 140, 0), true), QStringLiteral("Close"), fraAttachements);
    done->setObjectName(QStringLiteral("cmdEdit(9)"));
    for (FaceButton* b : {addRow, done}) b->setFixedSize(26, 24);
    auto* title = new QLabel(QStringLiteral("Attachments with this Voucher"), fraAttachements);
    title->setObjectName(QStringLiteral("Label9(117)"));
    title->setAlignment(Qt::AlignCenter);
    av->addWidget(addRow, 0, 0);
    av->addWidget(title, 0, 1);
    av->addWidget(done, 0, 2);
    Grid2 = attachmentsGrid(fraAttachements);
    entryLines(Grid2);
    av->addWidget(Grid2, 1, 0, 1, 3);
    fraAttachements->hide();
    connect(addRow, &FaceButton::clicked, this, [this] { Grid2->AddItem(); });
    connect(done, &FaceButton::clicked, this, &frmPatientEntry::closeAttachments);
}

// These boxes are never shown; they hold ids as text. txtStockID is the visit's id, txtVoucherID
// the id of the stored consultation, txtPatientID the patient's number as opposed to the printed
// ID in txtPatientID1, and txtPhoto the path of the picture. consultation() reads the visit, the
// patient and the photo from here, so code that changes what is shown must keep them in step.
void frmPatientEntry::buildHiddenHolders() {
    txtStockID = namedBox(this, QStringLiteral("txtStockID"));
    txtVoucherID = namedBox(this, QStringLiteral("txtVoucherID"));
    txtPatientID = namedBox(this, QStringLiteral("txtPatientID"));
    txtTransactionType = namedBox(this, QStringLiteral("txtTransactionType"));
    txtTransactionType->setText(kPatientEntry);
    txtPhoto = namedBox(this, QStringLiteral("txtPhoto"));
    for (QLineEdit* e : {txtStockID, txtVoucherID, txtPatientID, txtTransactionType, txtPhoto}) e->hide();
}

// Connects buttons, lists and grids to their methods. It can run only after all the build methods,
// because it dereferences widgets made in several of them.
void frmPatientEntry::connectActions() {
    connect(cmdSave, &FaceButton::clicked, this, &frmPatientEntry::cmdSave_Click);
    connect(cmdDelete, &FaceButton::clicked, this, &frmPatientEntry::cmdDelete_Click);
    connect(cmdCopy, &FaceButton::clicked, this, &frmPatientEntry::cmdCopy_Click);
    connect(cmdPrint, &FaceButton::clicked, this, &frmPatientEntry::cmdPrint_Click);
    connect(cmdClose, &FaceButton::clicked, this, &frmPatientEntry::GetCloseFrom);
    connect(cmdSearch, &FaceButton::clicked, this, [this] { fraSearch->open(); });
    connect(cmdAttachment, &FaceButton::clicked, this, &frmPatientEntry::openAttachments);
    // The grid is passed along with the cell, so the shared routine works on this window's own
    // rows.
    connect(Grid2, &EditGrid::CellButtonClick, this, [this](int row, int col) { attachmentButton(Grid2, row, col); });
    connect(LvHistory, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* it) {
        // The consultation as it stands: one deleted at another desk since leaves this screen as it is.
        if (it) runGuarded(this, [it] { OpenVoucherForEdit(CompanyDb, it->text(0)); });
    });
    followVisitDays(txtVisitDay, dtpDate, dtpNextVisitDate);
    // The numbers 0 to 3 index the pages array in page(): first, previous, next, last.
    connect(cmdFirst, &FaceButton::clicked, this, [this] { page(0); });
    connect(cmdPrev, &FaceButton::clicked, this, [this] { page(1); });
    connect(cmdNext, &FaceButton::clicked, this, [this] { page(2); });
    connect(cmdLast, &FaceButton::clicked, this, [this] { page(3); });
    // Lets eventFilter see the focus arriving in the number box, which is when a new consultation
    // is given its proposed number.
    txtVchNo->installEventFilter(this);
}

// Routes the window's keys through onKey, gives Escape the same path as the Close button, and
// registers the lists that reload when a master record changes elsewhere in the program.
void frmPatientEntry::setUpKeys() {
    auto* keys = new KeyPreview(this, [this](QObject* target, QKeyEvent* e) { return onKey(target, e->key(), e->modifiers()); });
    keys->setEnterOrder(PrescriptionPanel::enterOrder());
    keys->setEscape([this] { GetCloseFrom(); });

    MasterRefresh::listen(QStringLiteral("PATIENT"), this, [this] { LoadAllOPDRecord(); }, cboOPDNoDetail);
    // This tag and the next differ only in letter case: the capitals reload the medicines, the
    // mixed case reloads the services. Keep both spellings exactly.
    MasterRefresh::listen(QStringLiteral("PATIENTENTRY"), this, [this] { rx_->LoadAllItem(); }, rx_->cboItemName);
    MasterRefresh::listen(QStringLiteral("PatientEntry"), this, [this] { money_->LoadAllService(); }, money_->cboServiceName);
    // The three tags run the same reload, LoadAllBank; they differ only in the list named for
    // each: card, e-wallet or bank.
    for (const auto& [tag, list] : {std::pair{"PATIENTCARD", money_->cboCardAccountName1}, std::pair{"PATIENTEWALLET", money_->cboeWalletAccountName},
                                    std::pair{"PATIENTBANK", money_->cboBankAccountName}})
        MasterRefresh::listen(QString::fromLatin1(tag), this, [this] { money_->LoadAllBank(); }, list);
    MasterRefresh::listen(QStringLiteral("PATIENTCREDIT"), this, [this] { money_->LoadAllPaymetMode(); }, money_->cboPaymentMode);
}

// Fills the lists, applies the user's rights and sets the starting values of an empty
// consultation. The defaults after the guarded block are set even when a load inside it fails.
void frmPatientEntry::loadOpening() {
    // One guard covers the whole sequence, so an exception that leaves one step skips those after
    // it. LoadAllOPDRecord has its own guard, and a failure there does not stop the rights and the
    // date limits from being applied.
    runGuarded(this, [this] {
        rx_->LoadAllItem();
        money_->LoadAllBank();
        money_->LoadAllService();
        money_->LoadAllPaymetMode();
        LoadAllOPDRecord();
        GetUserPositionAdd(CompanyDb, RightArea::Purchase, Session.LoginUserPosition, {cmdSave, nullptr, nullptr});
        datepickaa(CompanyDb, {dtpDate});
        designedPrint_ = consultationDesignsExist(RegisterDb);
    });
    setPickerDate(dtpDate, QDate::currentDate());
    txtDate->setText(typedDate(dtpDate->date()));
    dtpNextVisitDate->setDate(QDate::currentDate());
    dtpTime->setTime(QTime::currentTime());
    showPatientPhoto(imgPhoto, QString());
    // Nothing stored is on screen yet, so there is nothing to delete or copy;
    // LoadPatientEntryForEdit turns both buttons on.
    cmdDelete->setEnabled(false);
    cmdCopy->setEnabled(false);
    cmdMain_Click(0);
    txtDate->setFocus(Qt::OtherFocusReason);
    // Comes last, so that the defaults set above count as the loaded state and not as typing that
    // GetCloseFrom would ask about.
    shownAsLoaded(this);
}

// The button caption is the only record of the mode: anything but "&Save" means a stored
// consultation is being changed. CleanBox and cmdCopy_Click set "&Save", LoadPatientEntryForEdit
// sets "&Update". Rewording the caption in one place would turn inserts into updates or the
// reverse.
bool frmPatientEntry::updateMode() const { return cmdSave->Caption() != QLatin1String("&Save"); }

// Serves the two watched widgets, the number box and the photo. In update mode entering the number
// box proposes nothing, so a stored number is not replaced.
bool frmPatientEntry::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && !updateMode()) {
        // A new consultation takes its number when the number box is entered (its time is the one
        // it started at: moving through changes nothing).
        if (watched == txtVchNo) GetVchNo();
    }
    if (watched == imgPhoto && event->type() == QEvent::MouseButtonRelease) {
        choosePhoto();
        // The release is used up here and does not reach the label.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Puts the next number into the box through number_, which consultation() later asks whether the
// number is still to be taken at the save. It does not look at the mode itself; callers decide
// when a proposal is wanted.
void frmPatientEntry::GetVchNo() {
    runGuarded(this, [this] { number_.propose(txtVchNo, nextConsultationNo(CompanyDb)); });
}

// Shows one view and marks its button by swapping the two colours. Indexes outside 0 to 3 are
// ignored, and the focus is left to the caller.
void frmPatientEntry::cmdMain_Click(int index) {
    if (index < 0 || index > 3) return;
    fraFamily->setCurrentIndex(index);
    for (int i = 0; i < 4; ++i) {
        cmdMain[i]->setBackColor(i == index ? kTitleBlue : kEntryWhite);
        cmdMain[i]->setForeColor(i == index ? kEntryWhite : kTitleBlue);
    }
    // The history is read again each time its view is opened, so it follows the patient now in
    // txtPatientID.
    if (index == 3) LvLoadHistory();
}

// Refills the visit list. In update mode the query also receives the visit in txtStockID, so both
// that box and the cmdSave caption must be set before this is called, as LoadPatientEntryForEdit
// does.
void frmPatientEntry::LoadAllOPDRecord() {
    runGuarded(this, [this] {
        const auto entries = updateMode() ? visitEntries(CompanyDb, wholeValue(txtStockID->text()))
                                          : visitEntries(CompanyDb);
        // The first row stands for no visit and carries 0, the value that an id of no visit has
        // throughout this window. CleanBox selects it by its position, so it has to stay first.
        std::vector<ListRow> rows{{kNoVisit, QVariant::fromValue(qint64(0))}};
        for (const VisitEntry& e : entries) rows.push_back({e.line, e.voucherId});
        fillList(cboOPDNoDetail, rows);
    });
}

// Empties the window for the next consultation after a save or a delete. It leaves txtVoucherID
// alone; startAfresh is the variant that clears that too.
void frmPatientEntry::CleanBox() {
    for (QPlainTextEdit* t : txtComplaints) t->clear();
    for (QLineEdit* e : {txtPatientID, txtPatientID1, txtStockID, txtVchNo}) e->clear();
    showPatientPhoto(imgPhoto, QString());
    txtPhoto->clear();
    cmdAttachment->setCaption(QStringLiteral("&Attachments"));
    for (QLineEdit* e : txtPatientDetails) e->clear();
    rx_->LV1->clear();
    money_->forgetCreditAccount();
    // Switches updateMode() to false. It has to happen before LoadAllOPDRecord below, which
    // chooses its query by the mode.
    cmdSave->setCaption(QStringLiteral("&Save"));
    cmdDelete->setEnabled(false);
    cmdPrint->setEnabled(false);
    cmdCopy->setEnabled(false);
    Grid2->Clear();
    fraAttachements->hide();
    // Neither these times nor the copy source has a box on screen, so they are reset by hand;
    // otherwise consultation() would carry them into the next record.
    admission_ = discharge_ = QDateTime();
    copiedFrom_ = 0;
    cmdMain_Click(0);
    txtDate->setFocus(Qt::OtherFocusReason);
    dtpTime->setTime(QTime::currentTime());
    // A new consultation takes no visit until the desk picks one.
    cboOPDNoDetail->setCurrentIndex(0);
    LoadAllOPDRecord();
    shownAsLoaded(this);
}

// Used when a load fails: with txtVoucherID empty as well, the window no longer points at the
// consultation that was being filled in.
void frmPatientEntry::startAfresh() {
    CleanBox();
    txtVoucherID->clear();
}

// Gathers the window into one value without checking it; cmdSave_Click makes the checks. Both
// saving and printing start from here, so a new field has to be added here and in
// LoadPatientEntryForEdit to survive a round trip.
Consultation frmPatientEntry::consultation() const {
    Consultation c;
    c.vchNo = wholeValue(txtVchNo->text());
    c.takeNumber = number_.takenAtSave(txtVchNo, !updateMode());
    c.date = dtpDate->date();
    c.visitId = wholeValue(txtStockID->text());
    // Only a new consultation has a source. After copying number 40 and then paging to another
    // consultation, copiedFrom_ still holds the id of 40; an Update sends 0 in its place.
    c.copiedFrom = updateMode() ? 0 : copiedFrom_;
    c.visitLine = listedVisitLine(cboOPDNoDetail, c.visitId);
    c.patientId = wholeValue(txtPatientID->text());
    c.patientIdText = txtPatientID1->text();
    for (QPlainTextEdit* t : txtComplaints) c.history << t->toPlainText();
    // Boxes 12 to 16 become vitals 0 to 4, the same offset that showPatient and
    // LoadPatientEntryForEdit use on the way back.
    for (int i = 12; i <= 16; ++i) c.vitals << txtPatientDetails[i]->text();
    c.photo = txtPhoto->text();
    c.nextVisit = dtpNextVisitDate->date();
    c.remarks = money_->txtLongNarration->toPlainText();
    c.prescription = rx_->lines();
    c.charges = money_->entry();
    c.attachments = titledAttachments(Grid2);
    c.admission = admission_;
    c.discharge = discharge_;
    c.user = loggedInUser();
    return c;
}

// Combines the gathered consultation with the patient fields as they stand in the boxes, so the
// slip shows what the desk sees. The amounts are worked out from c.charges, so c must already hold
// the charges meant for the save.
ConsultationReceipt frmPatientEntry::receipt(const Consultation& c) const {
    ConsultationReceipt r;
    r.c = c;
    r.patientIdText = txtPatientDetails[17]->text();
    // The doctor's id has no box; it is the one showPatient kept from the details shown last.
    r.doctorId = visitDoctorId_;
    r.amounts = receiptAmounts(c.charges);
    VisitDetails shown;
    shown.patientName = txtPatientDetails[2]->text();
    shown.guardianName = txtPatientDetails[3]->text();
    shown.city = txtPatientDetails[4]->text();
    shown.doctorName = txtPatientDetails[6]->text();
    shown.bloodGroup = txtPatientDetails[7]->text();
    shown.gender = txtPatientDetails[8]->text();
    shown.age = txtPatientDetails[9]->text();
    shown.mobile = txtPatientDetails[11]->text();
    r.shown = shown;
    return r;
}

// Shows a visit when one is found; for an id without a visit the boxes stay as they are.
void frmPatientEntry::GetPatientDetail(qint64 visitId) {
    if (const auto d = visitDetails(CompanyDb, visitId)) showPatient(*d);
}

// Writes a visit, or the patient a consultation kept, into the boxes. It overwrites the visit id,
// the patient number and the vitals too, so callers with values of their own must set them
// afterwards.
void frmPatientEntry::showPatient(const VisitDetails& d) {
    txtStockID->setText(QString::number(d.voucherId));
    const QString values[] = {typedDate(d.date), d.opdNo, d.patientName, d.guardianName, d.city,
                              d.referredBy, d.doctorName, d.bloodGroup, d.gender, d.age};
    // The array follows the first ten entries of kDetailCaptions; the mobile number is box 11 and
    // is set separately.
    for (int i = 0; i < 10; ++i) txtPatientDetails[i]->setText(values[i]);
    txtPatientDetails[11]->setText(d.mobile);
    // value(i) gives empty text when the list is shorter than five, so missing vitals blank their
    // boxes.
    for (int i = 0; i < 5; ++i) txtPatientDetails[12 + i]->setText(d.vitals.value(i));
    txtPatientDetails[17]->setText(d.patientIdText);
    txtPatientID->setText(QString::number(d.patientId));
    txtPatientID1->setText(d.patientIdText);
    visitDoctorId_ = d.doctorId;
}

// Looks a patient up by the ID typed in the header and fills in two passes: first the register's
// fields, then the newest visit, whose values replace them where both exist. A patient without a
// visit keeps the register's values.
void frmPatientEntry::GetPatientIDDetail() {
    std::optional<RegisteredPatient> p;
    // A failing look-up says so in a plain box, without an icon.
    if (!runGuarded(this, [&] { p = patientByIdText(CompanyDb, txtPatientID1->text()); }, errorBoxWithoutIcon())) return;
    if (!p) {
        showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Invalid Patient ID"));
        return;
    }
    // The ID is written back as the register holds it, in place of what was typed.
    txtPatientID1->setText(p->patientIdText);
    txtPatientDetails[2]->setText(p->name);
    txtPatientDetails[3]->setText(p->guardian);
    txtPatientDetails[4]->setText(p->city);
    txtPatientDetails[11]->setText(p->mobile);
    txtPatientDetails[9]->setText(p->age);
    txtPatientDetails[8]->setText(p->gender);
    txtPatientID->setText(QString::number(p->patientId));
    // The patient's newest visit, whether a consultation has taken it or not.
    runGuarded(this, [&] {
        if (const auto visit = newestVisitOf(CompanyDb, p->patientIdText)) GetPatientDetail(*visit);
    }, errorBoxWithoutIcon());
    // View 1 comes to the front; the view buttons keep their marks.
    fraFamily->setCurrentWidget(fraMain);
    txtComplaints[0]->setFocus(Qt::TabFocusReason);
}

// Lists the consultations of the patient whose number is in txtPatientID. An invalid date is shown
// as an empty cell.
void frmPatientEntry::LvLoadHistory() {
    runGuarded(this, [this] {
        LvHistory->clear();
        for (const HistoryRow& h : consultationHistory(CompanyDb, wholeValue(txtPatientID->text())))
            addListRow(LvHistory, {QString::number(h.voucherId), h.date.isValid() ? typedDate(h.date) : QString(), h.vchNo, h.patientName,
                                   h.guardian, h.address, h.city, h.age, h.mobile});
    });
}

// Replaces a selected short code by its full text. The text goes to the end of the box, not to the
// place of the code: with "pcm" selected in "Fever pcm", and "Paracetamol" stored for it, the box
// becomes "Fever Paracetamol".
void frmPatientEntry::expandShortCode(QPlainTextEdit* box) {
    QTextCursor cursor = box->textCursor();
    const QString code = cursor.selectedText();
    cursor.removeSelectedText();
    // textCursor() returns a copy, so the changed cursor has to be handed back to the box.
    box->setTextCursor(cursor);
    std::optional<QString> text;
    if (!runGuarded(this, [&] { text = shortCodeText(CompanyDb, code); })) return;
    if (text) box->setPlainText(box->toPlainText() + *text);
    // setPlainText puts the cursor at the start of the box; it is moved to the end so that typing
    // goes on after the inserted text.
    cursor = box->textCursor();
    cursor.movePosition(QTextCursor::End);
    box->setTextCursor(cursor);
}

// Returns true once a key has been dealt with and false to leave it to the ordinary handling. The
// tests run in order, and everything after the check for Return concerns only that key.
bool frmPatientEntry::onKey(QObject* target, int key, Qt::KeyboardModifiers mods) {
    // The panels come first, as their own boxes give keys such as Enter a meaning this window does
    // not know.
    if (rx_->onKey(target, key) || money_->onKey(target, key)) return true;
    if (key == Qt::Key_F2)
        for (QPlainTextEdit* t : txtComplaints)
            if (target == t) {
                expandShortCode(t);
                return true;
            }
    if (key == Qt::Key_F3 && target == cboOPDNoDetail) {
        runGuarded(this, [] { openNewVisit(); });
        return true;
    }
    if (key == Qt::Key_F3 && target == txtPatientID1) {
        fraSearch->open();
        return true;
    }
    // In the search popup: Down goes to the list only when it has rows, Up on its first row back
    // to the name box.
    QTreeWidget* found = fraSearch->list();
    // An empty result list would take the focus and have nothing to select, so Down is used up and
    // the focus stays in the search box.
    if (key == Qt::Key_Down && fraSearch->isAncestorOf(qobject_cast<QWidget*>(target)) && target != found && found->topLevelItemCount() == 0)
        return true;
    if (key == Qt::Key_Up && target == found && found->topLevelItemCount() > 0 && found->currentItem() == found->topLevelItem(0)) {
        fraSearch->box(0)->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (key == Qt::Key_Delete && target == LvHistory) return false;
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    // Enter with Ctrl is not used for moving between boxes and is passed on.
    if (mods & Qt::ControlModifier) return false;
    auto go = [](QWidget* w) {
        w->setFocus(Qt::TabFocusReason);
        return true;
    };
    // The focus inside a time edit usually sits on its inner line edit, so the target may be a
    // child of dtpTime and not dtpTime itself.
    if (target == dtpTime || (dtpTime->isAncestorOf(qobject_cast<QWidget*>(target)))) return go(txtVchNo);
    if (target == txtVchNo) return go(cboOPDNoDetail);
    if (target == cboOPDNoDetail) {
        // Enter on the visit list is what brings the chosen visit into the boxes, by the voucher
        // id stored with the row.
        GetPatientDetail(cboOPDNoDetail->currentData().toLongLong());
        txtPatientID1->setFocus(Qt::TabFocusReason);
        txtPatientID1->selectAll();
        return true;
    }
    if (target == txtPatientID1) {
        GetPatientIDDetail();
        return true;
    }
    return false;
}

// Checks, stores, stages the slip, clears the window and then offers the print, in that order.
// Until the store has succeeded each exit leaves the boxes as typed, so the user can correct and
// save again.
void frmPatientEntry::cmdSave_Click() {
    Consultation c = consultation();
    // A problem in the payment split brings the receipt view, page 2, to the front first, so that
    // the box concerned can be seen when the problem is shown.
    if (const std::optional<SplitProblem> problem = money_->chargesToSave(c.charges)) {
        cmdMain_Click(2);
        money_->showProblem(*problem);
        return;
    }
    if (c.patientIdText.trimmed().isEmpty()) {
        showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Enter PatientID"));
        return;
    }
    // The receipt prints the figures the save stores and posts.
    ConsultationReceipt slip = receipt(c);
    qint64 id = 0;
    HeldRow held;
    const bool saved = runGuarded(this, [&] {
        // When the number is not taken at the save, the typed one is used. It is read inside the
        // guard so that an error over it stops the save and is reported.
        if (!c.takeNumber) c.vchNo = typedWhole(txtVchNo->text(), QStringLiteral("Vch No"), QStringLiteral("txtVchNo"));
        try {
            // An update hands over the row as it was loaded; a new consultation hands over an
            // empty one. The call gives back the number stored, in slip.c.vchNo, and the new held
            // row, so the slip below prints the number that was really used.
            id = saveConsultation(CompanyDb, c, updateMode() ? heldOnScreen() : HeldRow(), &slip.c.vchNo, &held);
        } catch (const PickChangedElsewhere&) {
            // A payment account renamed or deleted at another desk: offered again under its name
            // now; one gone leaves nothing chosen.
            money_->LoadAllBank(ListStart::None);
            money_->LoadAllPaymetMode();
            // Passed on so that runGuarded still reports the problem and returns false; the lists
            // have only been refreshed for the next attempt.
            throw;
        }
    });
    if (!saved) return;
    // The id and held_ are changed together, since heldOnScreen() combines the two.
    txtVoucherID->setText(QString::number(id));
    held_ = held;
    if (c.takeNumber) number_.showSaved(txtVchNo, slip.c.vchNo);
    // The receipt is staged from what was saved; once the consultation is stored a failing
    // slip is reported and the screen still starts afresh, so nothing is saved twice.
    const bool staged = runGuarded(this, [&] { stageConsultationReceipt(CompanyDb, RegisterDb, slip); });
    showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Patient Entry Saved"));
    CleanBox();
    // Without a staged receipt there is nothing to preview, so the question is not asked.
    if (!staged) return;
    // The window is already empty here, so the preview works from the saved id, captured by value,
    // and not from the boxes.
    if (askQuestion(QMessageBox::Question, QStringLiteral("Receipt Preview"), QStringLiteral("Do you want to Print")) == QMessageBox::Yes)
        runGuarded(this, [this, id] { showConsultationReceipt(CompanyDb, loggedInUser(), designedPrint_, id); });
}

// Joins the id in txtVoucherID with the row kept at the load. Whoever changes one must change the
// other, as cmdSave_Click and LoadPatientEntryForEdit do.
HeldRow frmPatientEntry::heldOnScreen() const { return heldForBox(static_cast<qint64>(Val(txtVoucherID->text())), held_); }

// Asks first, and any answer but Yes ends it. A delete that fails leaves the consultation on
// screen.
void frmPatientEntry::cmdDelete_Click() {
    // The three values are filled in by a single arg call, so a percent sign with a digit in a
    // patient's line is not taken for another place marker.
    const QString text = QStringLiteral("Are you sure to Delete Voucher\r\nVch No. = %1 Dated: %2\r\n Patient Name : %3\r\n"
                                        "Deleting this voucher will erase all information about this voucher")
                             .arg(txtVchNo->text(), typedDate(dtpDate->date()), cboOPDNoDetail->currentText());
    if (askQuestion(QMessageBox::Critical, QString(), text) != QMessageBox::Yes) return;
    if (!runGuarded(this, [this] { deleteConsultation(CompanyDb, heldOnScreen(), loggedInUser()); })) return;
    showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Voucher Delete"));
    CleanBox();
}

// Turns the loaded consultation into an unsaved new one: the boxes stay, while the number, date
// and time are renewed. Nothing is stored until cmdSave_Click.
void frmPatientEntry::cmdCopy_Click() {
    // The copy is a new consultation that takes the visit over from the one it was copied from.
    copiedFrom_ = held_.id;
    showMessageBox(QMessageBox::Warning, QString(), QStringLiteral("Voucher Copy Successfully"));
    GetVchNo();
    setPickerDate(dtpDate, QDate::currentDate());
    dtpTime->setTime(QTime::currentTime());
    txtDate->setText(typedDate(dtpDate->date()));
    // This caption makes the next save an insert and lets consultation() pass on copiedFrom_.
    cmdSave->setCaption(QStringLiteral("&Save"));
    // txtVoucherID and held_ still belong to the consultation copied from, so Delete and Print
    // would act on that one; both stay off until something is loaded.
    cmdDelete->setEnabled(false);
    cmdPrint->setEnabled(false);
    txtDate->setFocus(Qt::OtherFocusReason);
}

// Works in two guarded steps: the check and the staging, then the preview. The preview opens only
// if the first step went through, so it does not show rows left from an earlier slip.
void frmPatientEntry::cmdPrint_Click() {
    // A consultation changed or gone since it was loaded is not printed.
    if (runGuarded(this, [this] {
            requireHeldToPrint(RegisterDb, CompanyDb, kVoucherRows, heldOnScreen());
            // The slip is built from the boxes as they stand, not read again from the database.
            stageConsultationReceipt(CompanyDb, RegisterDb, receipt(consultation()));
        }))
        runGuarded(this, [this] { showConsultationReceipt(CompanyDb, loggedInUser(), designedPrint_, heldOnScreen().id); });
}

void frmPatientEntry::GetCloseFrom() {
    // A consultation only looked at closes without asking.
    if (!holdsTyping(this) || askQuestion(QMessageBox::Question, QString(), QStringLiteral("Do You Want to Cancel Entry?")) == QMessageBox::Yes) close();
}

// Moves to another consultation by the number in txtVchNo and loads it; when there is none in that
// direction the window stays as it is.
void frmPatientEntry::page(int which) {
    static const BillPage pages[] = {BillPage::First, BillPage::Previous, BillPage::Next, BillPage::Last};
    std::optional<qint64> id;
    try {
        qint64 from = wholeValue(txtVchNo->text());
        // Previous and Next need a number to start from. On a blank window the next free number is
        // proposed first: if that is 58, Previous looks back from 58. First and Last do not need
        // one.
        if ((which == 1 || which == 2) && from == 0) {
            GetVchNo();
            from = wholeValue(txtVchNo->text());
        }
        id = pageBill(CompanyDb, kPatientEntry, pages[which], from);
    } catch (...) {
        logCaught(QStringLiteral("patient entry: paging from entry %1").arg(txtVchNo->text()));
        return;  // the record buttons say nothing
    }
    if (id) LoadPatientEntryForEdit(*id);
}

// Only the path is kept, in txtPhoto, and consultation() saves that path; the picture itself is
// not copied here. A cancelled choice gives an empty path and changes nothing.
void frmPatientEntry::choosePhoto() {
    const QString path =
        chooseFile(QStringLiteral("Select File"), {}, QStringLiteral("Apps (*.jpg);;All files (*.*)")).value_or(QString());
    if (path.isEmpty()) return;
    // The path is kept only once the picture shows; a file that is no picture changes nothing.
    if (pictureFile(path).isNull()) return;
    showPatientPhoto(imgPhoto, path);
    txtPhoto->setText(path);
}

// Shows the photo of a loaded consultation. Unlike choosePhoto it keeps the path without testing
// the picture, so a later Update saves the same path again even if the file cannot be shown now.
void frmPatientEntry::showPhoto(const QString& path) {
    txtPhoto->setText(path);
    showPatientPhoto(imgPhoto, path);
}

void frmPatientEntry::openAttachments() {
    // A new consultation starts from blank rows; rows already filled stay when it is opened again.
    if (!updateMode() && attachedFiles(Grid2) == 0 && titledAttachments(Grid2).empty()) blankAttachmentRows(Grid2);
    // The place is fixed in window coordinates because no layout manages the popup; raise() below
    // puts it above the views.
    fraAttachements->setGeometry(160, 192, 409, 305);
    fraAttachements->show();
    fraAttachements->raise();
}

// Hides the popup and puts the number of files on the button, so three files read "&Attachments =
// 3" and none gives the plain caption. The rows stay in Grid2 for the save.
void frmPatientEntry::closeAttachments() {
    fraAttachements->hide();
    const int files = attachedFiles(Grid2);
    cmdAttachment->setCaption(files > 0 ? QStringLiteral("&Attachments = %1").arg(files) : QStringLiteral("&Attachments"));
}

// Loads a stored consultation in three stages: read it, fill the boxes that may fail, then the
// rest. A failed read or a failed fill clears the window; a consultation that no longer exists
// leaves it untouched, because no box is changed before the read is complete.
void frmPatientEntry::LoadPatientEntryForEdit(qint64 voucherId) {
    std::optional<StoredConsultation> s;
    if (!runGuarded(this, [&] { s = loadConsultation(CompanyDb, voucherId); })) {
        startAfresh();
        return;
    }
    if (!s) {
        // Gone since it was listed: the screen keeps what it shows.
        showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Voucher not found (ID %1)").arg(voucherId));
        return;
    }
    // Refers into s, which lives to the end of the method, so the reference stays valid
    // throughout.
    const Consultation& c = s->c;
    // Up to the payment a step that fails (a date outside the year among them) ends the load.
    const bool filled = runGuarded(this, [&] {
        txtVoucherID->setText(QString::number(voucherId));
        held_ = s->held;
        // The visit's current values first; the consultation's own patient fields and vitals win.
        for (QLineEdit* e : txtPatientDetails) e->clear();
        // Without its visit the consultation shows the patient it copied.
        if (c.visitId != 0) GetPatientDetail(c.visitId);
        else if (const auto kept = keptPatient(CompanyDb, voucherId)) showPatient(*kept);
        // Set after showPatient, which has just written the visit's patient number; the
        // consultation's own number takes its place.
        txtPatientID->setText(s->noPatientNo ? QString() : QString::number(c.patientId));
        // The ID text stored with the consultation is preferred; without one it is looked up from
        // the patient number, and if that gives nothing the visit's text stays.
        const QString idText = !c.patientIdText.isEmpty() ? c.patientIdText : patientIdTextOf(CompanyDb, c.patientId);
        if (!idText.isEmpty()) txtPatientID1->setText(idText);
        showSavedDate(dtpDate, c.date, txtDate);
        txtVchNo->setText(s->noVchNo ? QString() : QString::number(c.vchNo));
        // Replaces the vitals that showPatient put in from the visit.
        for (int i = 0; i < 5; ++i) txtPatientDetails[12 + i]->setText(c.vitals.value(i));
        for (int i = 0; i < 6; ++i) txtComplaints[i]->setPlainText(c.history.value(i));
        // Written again because showPatient set this box from the details it was given. A
        // consultation without a visit must end with 0 here, or an Update would tie it to one.
        txtStockID->setText(QString::number(c.visitId));
        money_->txtLongNarration->setPlainText(c.remarks);
        // A payment account that is gone, or that its list no longer offers, is never swapped for the
        // one the list stands on: an Update would post to it.
        if (s->accountGone) throw DbError(3021, QStringLiteral("No current record."));
        const PaymentSplit& p = c.charges.split;
        // Each of the four accounts is looked up in its own list, and one that was not picked is
        // passed over. All four are checked before setEntry, so the money panel is not filled with
        // part of a payment.
        for (const auto& [box, account] : {std::pair{money_->cboCardAccountName1, p.cardAccount}, std::pair{money_->cboeWalletAccountName, p.eWalletAccount},
                                           std::pair{money_->cboBankAccountName, p.bankAccount}, std::pair{money_->cboPaymentMode, p.creditAccount}})
            if (account.picked() && box->findData(QVariant::fromValue(account.id)) < 0) throw AppError(380, QStringLiteral("Invalid property value"));
        money_->setEntry(c.charges);
    });
    if (!filled) {
        // Not one consultation's number and date over another's notes: the screen starts a new one.
        startAfresh();
        return;
    }
    admission_ = c.admission;
    discharge_ = c.discharge;
    showPhoto(c.photo);
    // From here updateMode() is true. LoadAllOPDRecord on the next line depends on it to ask for
    // the list with this consultation's visit.
    cmdSave->setCaption(QStringLiteral("&Update"));
    LoadAllOPDRecord();
    // The visit is found by its text; if the line is not in the list the selection is left alone.
    if (const int at = cboOPDNoDetail->findText(c.visitLine); at >= 0) cboOPDNoDetail->setCurrentIndex(at);
    if (c.nextVisit.isValid()) dtpNextVisitDate->setDate(c.nextVisit);
    rx_->setLines(c.prescription);
    showAttachments(Grid2, c.attachments, voucherId);
    cmdAttachment->setCaption(Grid2->ItemCount() > 0 ? QStringLiteral("&Attachments = %1").arg(Grid2->ItemCount())
                                                     : QStringLiteral("&Attachments"));
    fraAttachements->hide();
    // The buttons are turned on first and the user's rights applied after; the other way round, a
    // button withheld by the rights would be enabled again.
    cmdDelete->setEnabled(true);
    cmdPrint->setEnabled(true);
    cmdCopy->setEnabled(true);
    runGuarded(this, [this] {
        GetUserPositionModify(CompanyDb, RightArea::Purchase, Session.LoginUserPosition, {cmdSave, cmdDelete, cmdPrint});
    });
    Screens::showChild(this);
    cmdMain_Click(0);
    txtDate->setFocus(Qt::OtherFocusReason);
    // Last, after the boxes, panels and attachments are filled, so that a consultation merely
    // looked at closes without a question.
    shownAsLoaded(this);
}

} // namespace vantrel
