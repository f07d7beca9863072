/*
 * Runs one patient consultation from picking an OPD visit to a saved, printed and texted voucher.
 * The caption of cmdNew is the screen's mode: "&New" is idle, "&Save" is a new entry, "&Update" is
 * a loaded one, and save, LoadAllOPDRecord and idleOrNew branch on it. GetPatientDetail takes up a
 * visit into visit_ and txtStockID, consultation() gathers the boxes over whatever loaded_ holds,
 * and save hands the result to the writer. Hidden boxes carry the voucher, number and visit
 * between these steps. CleanBox returns the screen to idle, so anything needed from visit_ or
 * those boxes must be read before it runs.
 */
#include "opd/frmPatientEntry22.h"

#include "accounts/AccountScreens.h"
#include "books/Posting.h"
#include "common/Dialogs.h"
#include "common/Globals.h"
#include "common/Session.h"
#include "common/SharedRoutines.h"
#include "common/SmsGateway.h"
#include "opd/ConsultationAttachments.h"
#include "opd/ConsultationPanels.h"
#include "opd/ConsultationPrint.h"
#include "opd/ConsultationSms.h"
#include "platform/Dates.h"
#include "platform/Http.h"
#include "platform/Log.h"
#include "platform/Numbers.h"
#include "ui/EditGrid.h"
#include "printing/Staging.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"
#include "users/DatePickers.h"
#include "users/Rights.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimeEdit>
#include <QTreeWidget>

namespace vantrel {

namespace {

// The order is the storage order: the box with index i is read into and filled from entry i of the
// consultation's history, so moving a caption here relabels notes that are already saved.
const char* const kNoteCaptions[6] = {"Complaints", "Past Patient Details", "Investigations", "Findings", "Final Diagnostic", "Remarks"};
const char* const kTabCaptions[4] = {"&1. Visit ", "&2. Prescriptions", "&3. Receipt", "&4. History"};
// The red part sits in the lowest byte: 0x30 is 48, 0x8D is 141 and 0xB1 is 177. A colour copied
// from the usual red-first hex notation would come out with red and blue exchanged.
constexpr OleColour kTabColour = 0xB18D30;  // RGB(48, 141, 177)
constexpr OleColour kPlainWhite = 0xFFFFFF;

// The object name is more than a label here: the style sheets set in buildVisitTabs select a frame
// by it.
QFrame* panelFrame(QWidget* parent, const QString& name) {
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setFrameShape(QFrame::StyledPanel);
    return f;
}


} // namespace

// The order matters. connectActions uses widgets made by every build step, among them dtpDate from
// buildHiddenHolders, and loadOpening comes last because it ends in CleanBox, which touches nearly
// all of them.
frmPatientEntry22::frmPatientEntry22(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmPatientEntry22"));
    setWindowTitle(QStringLiteral("PATIENT ENTRY"));
    auto* page = new QVBoxLayout(this);

    buildHeaderBar(page);
    buildVisitPanel(page);
    buildSearchPanel();
    // Visit tabs and their areas, which share one place.
    buildVisitTabs(page);
    buildAttachmentsPopup();
    buildHiddenHolders();
    connectActions();
    setUpKeys();
    resize(1180, 640);
    loadOpening();
}

// The buttons are kept in members because their state changes later: cmdNew and cmdAttach change
// caption with the state of the entry, while cmdDelete and cmdPrint are switched on only for a
// loaded consultation.
void frmPatientEntry22::buildHeaderBar(QVBoxLayout* page) {
    auto* header = new QFrame(this);
    header->setObjectName(QStringLiteral("fraHeader"));
    auto* hb = new QHBoxLayout(header);
    auto* lblHeader = new QLabel(QStringLiteral("PATIENT ENTRY"), header);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    QFont bold = lblHeader->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 4);
    lblHeader->setFont(bold);
    hb->addWidget(lblHeader);
    hb->addStretch();
    cmdNew = namedButton(header, QStringLiteral("cmdNew"), QStringLiteral("&New"));
    cmdPrint = namedButton(header, QStringLiteral("cmdPrint"), QStringLiteral("&Print"));
    cmdDelete = namedButton(header, QStringLiteral("cmdDelete"), QStringLiteral("De&lete"));
    cmdClose = namedButton(header, QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    cmdAttach = namedButton(header, QStringLiteral("cmdAttach"), QStringLiteral("&Attach"));
    for (FaceButton* b : {cmdNew, cmdPrint, cmdDelete, cmdClose, cmdAttach}) {
        b->setMinimumSize(90, 28);
        hb->addWidget(b);
    }
    page->addWidget(header);
}

// The edit buttons that open a master; 4 to 6 have handlers of their own.
FaceButton* frmPatientEntry22::editButton(QWidget* parent, int index, const QString& caption) {
    // The index is captured by value and becomes the case chosen in cmdEdit_Click, so a new button
    // needs a matching case there; an index without one does nothing.
    FaceButton* b = namedButton(parent, QStringLiteral("cmdEdit(%1)").arg(index), caption);
    connect(b, &FaceButton::clicked, this, [this, index] { cmdEdit_Click(index); });
    return b;
}

void frmPatientEntry22::buildVisitPanel(QVBoxLayout* page) {
    fraMain = panelFrame(this, QStringLiteral("fraMain"));
    auto* mg = new QGridLayout(fraMain);
    cboOPDNoDetail = namedPickList(fraMain, QStringLiteral("cboOPDNoDetail"));
    cboOPDNoDetail->setMinimumWidth(320);
    mg->addWidget(new QLabel(QStringLiteral("OPD No. / Patient Details : "), fraMain), 0, 0);
    mg->addWidget(cboOPDNoDetail, 0, 1, 1, 2);
    auto* cmdSearch = namedButton(fraMain, QStringLiteral("cmdEdit(4)"), QStringLiteral("Search"));
    mg->addWidget(cmdSearch, 0, 3);
    // The same button opens and closes the panel.
    connect(cmdSearch, &FaceButton::clicked, this, [this] {
        if (fraSearch->isVisible()) {
            fraSearch->hide();
            return;
        }
        // The panel is in no layout, so its place is worked out at each opening: a window 1180
        // wide gives a panel 1100 wide, with 40 left on both sides. It has to be raised because
        // the tab areas are created after it and would otherwise cover it.
        fraSearch->setGeometry(40, 150, width() - 80, 300);
        fraSearch->show();
        fraSearch->raise();
    });
    FaceButton* newVisit = editButton(fraMain, 0, QStringLiteral("New"));
    FaceButton* editVisit = editButton(fraMain, 1, QStringLiteral("Edit"));
    newVisit->setAccessibleName(QStringLiteral("New OPD Visit"));
    editVisit->setAccessibleName(QStringLiteral("Edit OPD Visit"));
    mg->addWidget(newVisit, 0, 4);
    mg->addWidget(editVisit, 0, 5);
    // Three by three: column 1 OPD number, date, age; column 2 patient, guardian, referred by;
    // column 3 city, mobile, doctor.
    const int place[9][2] = {{1, 0}, {2, 0}, {1, 1}, {2, 1}, {1, 2}, {2, 2}, {3, 0}, {3, 1}, {3, 2}};
    // Each label's index is its position in the list from personLabels, and the table turns it
    // into a grid cell: label 4 goes to row 1, column 2, and labels 6 to 8 fill row 3. Row 0 is
    // taken by the visit list and its buttons.
    for (int i = 0; i < 9; ++i) {
        lblPerson[i] = new QLabel(fraMain);
        lblPerson[i]->setObjectName(QStringLiteral("lblPerson(%1)").arg(i));
        lblPerson[i]->setMinimumWidth(220);
        mg->addWidget(lblPerson[i], place[i][0], place[i][1]);
    }
    page->addWidget(fraMain);
}

void frmPatientEntry22::buildSearchPanel() {
    fraSearch = panelFrame(this, QStringLiteral("fraSearch"));
    auto* sg = new QGridLayout(fraSearch);
    auto* lblClose = namedButton(fraSearch, QStringLiteral("lblClose"), QStringLiteral("PATIENT RECORD   X"));
    sg->addWidget(lblClose, 0, 0, 1, 6);
    const char* const searchCaptions[3] = {"Patient Name", "Gurdian Name", "Mobile No."};
    for (int i = 0; i < 3; ++i) {
        // The object names run from 4 to 6 while the array runs from 0 to 2. The caption takes
        // column i * 2 and its box the next one, so the third pair stands in columns 4 and 5.
        txtSearch[i] = namedBox(fraSearch, QStringLiteral("txtSearch(%1)").arg(i + 4));
        sg->addWidget(new QLabel(QString::fromLatin1(searchCaptions[i]), fraSearch), 1, i * 2);
        sg->addWidget(txtSearch[i], 1, i * 2 + 1);
    }
    // The first column has no width but is not spare: it carries the voucher ID that the
    // activation handler reads back with text(0). Keep it first, and in step with the order of
    // values added in LvLoadSearch.
    LvSearch = namedLineList(fraSearch, QStringLiteral("LvSearch"),
                             {{QStringLiteral("ID"), 0},
                              {QStringLiteral("Date"), 1200},
                              {QStringLiteral("OPD No."), 1000, Qt::AlignCenter},
                              {QStringLiteral("Patient Name"), 2500},
                              {QStringLiteral("City"), 1500},
                              {QStringLiteral("Age"), 1000, Qt::AlignCenter},
                              {QStringLiteral("Mobile"), 1200},
                              {QStringLiteral("Doctor Name"), 1500}});
    LvSearch->setAccessibleName(QStringLiteral("Search Results"));
    sg->addWidget(LvSearch, 2, 0, 1, 6);
    sg->addWidget(new QLabel(QStringLiteral("Double Click the Select Patient Record"), fraSearch), 3, 0, 1, 3);
    sg->addWidget(new QLabel(QStringLiteral("Use * for advance Search"), fraSearch), 3, 3, 1, 3, Qt::AlignRight);
    fraSearch->setAutoFillBackground(true);
    fraSearch->hide();
    connect(lblClose, &FaceButton::clicked, fraSearch, &QWidget::hide);
}

// Builds the four tab buttons and the three areas they switch between. The rows of buttons and
// areas match by index: 0 notes, 1 prescription, 2 receipt; the fourth button has no area.
void frmPatientEntry22::buildVisitTabs(QVBoxLayout* page) {
    auto* tabs = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        cmdVisit[i] = namedButton(this, QStringLiteral("cmdVisit(%1)").arg(i), QString::fromLatin1(kTabCaptions[i]));
        cmdVisit[i]->setMinimumSize(130, 28);
        tabs->addWidget(cmdVisit[i]);
    }
    tabs->addStretch();
    page->addLayout(tabs);
    auto* stack = new QGridLayout;
    fraVisit = panelFrame(this, QStringLiteral("fraVisit"));
    auto* vg = new QGridLayout(fraVisit);
    for (int i = 0; i < 6; ++i) {
        txtComplaints[i] = new QPlainTextEdit(fraVisit);
        txtComplaints[i]->setObjectName(QStringLiteral("txtComplaints(%1)").arg(i));
        // Two notes stand side by side, each caption above its box. For note 5 the caption goes to
        // row 4, column 1, and the box to row 5, column 1; the integer division pairs the notes.
        vg->addWidget(new QLabel(QString::fromLatin1(kNoteCaptions[i]), fraVisit), (i / 2) * 2, i % 2);
        vg->addWidget(txtComplaints[i], (i / 2) * 2 + 1, i % 2);
    }
    fraPrescriptions = panelFrame(this, QStringLiteral("fraPrescriptions"));
    auto* pl = new QVBoxLayout(fraPrescriptions);
    rx_ = new PrescriptionPanel(PrescriptionStyle::tabs(), fraPrescriptions);
    rx_->txtMedicineRemarks->setAccessibleName(QStringLiteral("Medicine Remarks"));  // the notes have a "Remarks" too
    auto* rxEdits = new QHBoxLayout;
    rxEdits->addStretch();
    rxEdits->addWidget(editButton(fraPrescriptions, 2, QStringLiteral("New Medicine")));
    rxEdits->addWidget(editButton(fraPrescriptions, 3, QStringLiteral("Edit Medicine")));
    pl->addLayout(rxEdits);
    pl->addWidget(rx_);
    fraReceipt = panelFrame(this, QStringLiteral("fraReceipt"));
    auto* rl = new QGridLayout(fraReceipt);
    money_ = new ChargesPanel(fraReceipt);
    rl->addWidget(money_, 0, 0, 1, 4);
    txtVisitDay = namedBox(fraReceipt, QStringLiteral("txtVisitDay"));
    dtpNextVisitDate = datePicker(fraReceipt, QStringLiteral("dtpNextVisitDate"));
    dtpAdmissionDate = datePicker(fraReceipt, QStringLiteral("dtpAdmissionDate"));
    dtpDischargeDate = datePicker(fraReceipt, QStringLiteral("dtpDischargeDate"));
    dtpAdmissionTime = new QTimeEdit(fraReceipt);
    dtpAdmissionTime->setObjectName(QStringLiteral("dtpAdmissionTime"));
    dtpDischargeTime = new QTimeEdit(fraReceipt);
    dtpDischargeTime->setObjectName(QStringLiteral("dtpDischargeTime"));
    for (QTimeEdit* t : {dtpAdmissionTime, dtpDischargeTime}) t->setDisplayFormat(QStringLiteral("hh:mm AP"));
    auto* dates = new QGridLayout;
    const std::pair<const char*, QWidget*> pickers[] = {{"Visitor After Days", txtVisitDay},  {"Next Visit Date", dtpNextVisitDate},
                                                        {"Admission Date", dtpAdmissionDate}, {"Admission Time", dtpAdmissionTime},
                                                        {"Discharge Date", dtpDischargeDate}, {"Discharge Time", dtpDischargeTime}};
    // Two pickers share a row, each as caption and field: the fourth, i = 3, has its caption in
    // row 1, column 2, and its field in column 3. Column 4 stays free for the service buttons.
    for (int i = 0; i < 6; ++i) {
        dates->addWidget(new QLabel(QString::fromLatin1(pickers[i].first), fraReceipt), i / 2, (i % 2) * 2);
        dates->addWidget(pickers[i].second, i / 2, (i % 2) * 2 + 1);
    }
    dates->addWidget(editButton(fraReceipt, 8, QStringLiteral("New Service")), 0, 4);
    dates->addWidget(editButton(fraReceipt, 9, QStringLiteral("Edit Service")), 1, 4);
    dates->setColumnStretch(5, 1);
    rl->addLayout(dates, 1, 0, 1, 4);
    // All three areas go into the same grid cell, so they overlap, and what is seen depends on
    // which are visible. The selector names the one frame, so the background does not spread to
    // frames inside it.
    for (QFrame* f : {fraVisit, fraPrescriptions, fraReceipt}) {
        f->setStyleSheet(QStringLiteral("QFrame#%1 { background: rgb(237, 243, 243); }").arg(f->objectName()));
        stack->addWidget(f, 0, 0);
    }
    page->addLayout(stack, 1);
}

// Like the search panel, this popup belongs to no layout; it is placed and raised when the Attach
// button is pressed.
void frmPatientEntry22::buildAttachmentsPopup() {
    fraAttachements = panelFrame(this, QStringLiteral("fraAttachements"));
    fraAttachements->setAutoFillBackground(true);
    auto* al = new QGridLayout(fraAttachements);
    al->addWidget(new QLabel(QStringLiteral("Attachments with this Voucher"), fraAttachements), 0, 0);
    auto* addRow = namedButton(fraAttachements, QStringLiteral("cmdEdit(5)"), QStringLiteral("Add Row"));
    auto* done = namedButton(fraAttachements, QStringLiteral("cmdEdit(6)"), QStringLiteral("Done"));
    al->addWidget(addRow, 0, 1);
    al->addWidget(done, 0, 2);
    Grid2 = attachmentsGrid(fraAttachements);
    al->addWidget(Grid2, 1, 0, 1, 3);
    fraAttachements->hide();
    connect(addRow, &FaceButton::clicked, this, [this] { Grid2->AddItem(); });
    connect(done, &FaceButton::clicked, this, &frmPatientEntry22::attachmentsDone);
}

// These boxes are never shown but are working state. txtVoucherID names the loaded consultation,
// txtStockID the visit taken up, txtVchNo the number, and dtpDate the voucher date from which the
// next visit is reckoned. An empty txtStockID reads as 0, which save treats as no visit.
void frmPatientEntry22::buildHiddenHolders() {
    txtVoucherID = namedBox(this, QStringLiteral("txtVoucherID"));
    txtVchNo = namedBox(this, QStringLiteral("txtVchNo"));
    txtStockID = namedBox(this, QStringLiteral("txtStockID"));
    dtpDate = new QDateEdit(this);
    dtpDate->setObjectName(QStringLiteral("dtpDate"));
    for (QWidget* w : std::initializer_list<QWidget*>{txtVoucherID, txtVchNo, txtStockID, dtpDate}) w->hide();
}

void frmPatientEntry22::connectActions() {
    connect(cmdNew, &FaceButton::clicked, this, &frmPatientEntry22::cmdNew_Click);
    connect(cmdDelete, &FaceButton::clicked, this, &frmPatientEntry22::cmdDelete_Click);
    connect(cmdPrint, &FaceButton::clicked, this, &frmPatientEntry22::cmdPrint_Click);
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);
    connect(cmdAttach, &FaceButton::clicked, this, [this] {
        // A new entry's grid gets its blank rows; rows already filled stay, so reopening loses no file.
        if (cmdNew->Caption() == QLatin1String("&Save") && attachedFiles(Grid2) == 0 && titledAttachments(Grid2).empty())
            blankAttachmentRows(Grid2);
        fraAttachements->setGeometry(160, 192, 409, 305);
        fraAttachements->show();
        fraAttachements->raise();
    });
    connect(Grid2, &EditGrid::CellButtonClick, this, [this](int row, int col) { attachmentButton(Grid2, row, col); });
    // The lambda must copy i, since the loop variable is gone by the time a button is pressed.
    for (int i = 0; i < 4; ++i) connect(cmdVisit[i], &FaceButton::clicked, this, [this, i] { showTab(i); });
    // The search runs again at each change of any of the three boxes, and each run reads all
    // three, so the list reflects them together.
    for (QLineEdit* e : txtSearch) connect(e, &QLineEdit::textChanged, this, &frmPatientEntry22::LvLoadSearch);
    // Activation takes the visit up in the same way as Enter on the visit list does. The list's
    // own selection is not moved; only txtStockID, visit_ and the labels change.
    connect(LvSearch, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* it) {
        if (!it) return;
        GetPatientDetail(it->text(0).toLongLong());
        fraSearch->hide();
    });
    followVisitDays(txtVisitDay, dtpDate, dtpNextVisitDate);
}

void frmPatientEntry22::setUpKeys() {
    auto* keys = new KeyPreview(this, [this](QObject* target, QKeyEvent* e) { return onKey(target, e->key()); });
    keys->setEnterOrder(PrescriptionPanel::enterOrder());
    // Escape first closes an open search panel and closes the screen only when there is none, so
    // leaving a search does not drop the entry.
    keys->setEscape([this] {
        if (fraSearch->isVisible()) fraSearch->hide();
        else close();
    });
}

void frmPatientEntry22::loadOpening() {
    // Each list reports its own failure and the following ones are still filled; the payment modes
    // say theirs without an icon under the program's title.
    runGuarded(this, [this] { datepickaa(CompanyDb, {dtpDate}); });
    runGuarded(this, [this] { rx_->LoadAllItem(); });
    runGuarded(this, [this] { money_->LoadAllBank(); });
    runGuarded(this, [this] { money_->LoadAllService(); });
    runGuarded(this, [this] { money_->LoadAllPaymetMode(); }, errorBoxWithoutIcon());
    // Only cmdNew is subject to the right to add. CleanBox changes its caption and never its
    // enabled state, so what is settled here holds for as long as the screen is open.
    runGuarded(this, [this] { GetUserPositionAdd(CompanyDb, RightArea::Purchase, Session.LoginUserPosition, {cmdNew, nullptr, nullptr}); });
    // The date is set after datepickaa has handled the picker, and before CleanBox, which leaves
    // the dates as they are.
    setPickerDate(dtpDate, QDate::currentDate());
    dtpNextVisitDate->setDate(QDate::currentDate());
    // Read once at the opening; save goes by this value, so a switch changed while the screen is
    // open takes effect the next time it is opened.
    smsOnEntry_ = consultationSmsSwitchedOn(CompanyDb);
    // The opening settings: the admission and discharge pickers at today and now, and whether the
    // register holds print designs of the kind.
    dtpAdmissionDate->setDate(QDate::currentDate());
    dtpDischargeDate->setDate(QDate::currentDate());
    dtpAdmissionTime->setTime(QTime::currentTime());
    dtpDischargeTime->setTime(QTime::currentTime());
    // A failure in reading the designs is passed over, as every opening setting, and leaves the
    // designed print on.
    designedPrint_ = true;
    try {
        designedPrint_ = consultationDesignsExist(RegisterDb);
    } catch (...) {
        logCaught(QStringLiteral("second consultation layout: print designs"));
    }
    CleanBox();
    // The opening offers the attachments grid its blank rows (a clearing leaves it without any), and
    // the prescription shows above the notes until a tab is chosen.
    blankAttachmentRows(Grid2);
    fraPrescriptions->show();
}

// True for the idle screen and for a new entry, false once a saved consultation is loaded and the
// caption is "&Update".
bool frmPatientEntry22::idleOrNew() const {
    return cmdNew->text() == QLatin1String("&New") || cmdNew->text() == QLatin1String("&Save");
}

// Shows one area and hides the other two, then colours the buttons to match: the chosen one is
// white on blue, the others blue on white.
void frmPatientEntry22::showTab(int index) {
    // Returning before any change leaves the former area on view and its button coloured.
    if (index == 3) return;  // history shows no area of its own
    QFrame* areas[] = {fraVisit, fraPrescriptions, fraReceipt};
    for (int i = 0; i < 3; ++i) areas[i]->setVisible(i == index);
    // cmdNew_Click does not enable the receipt area, so after CleanBox it stays disabled until its
    // tab is opened. It must be enabled before the focus is set below, because a disabled box
    // cannot take it.
    if (index == 2) fraReceipt->setEnabled(true);
    for (int i = 0; i < 4; ++i) {
        cmdVisit[i]->setBackColor(i == index ? kTabColour : kPlainWhite);
        cmdVisit[i]->setForeColor(i == index ? kPlainWhite : kTabColour);
    }
    if (index == 1) rx_->cboItemName->setFocus();
    if (index == 2) money_->cboServiceName->setFocus();
}

// Refills the visit list for the current mode. An idle or new screen asks without a particular
// visit; a loaded consultation passes its own from txtStockID, so both the caption and that box
// must be set before this is called.
void frmPatientEntry22::LoadAllOPDRecord() {
    runGuarded(this, [this] {
        auto entries = idleOrNew() ? visitEntries(CompanyDb, std::nullopt, VisitLineNumber::VchNo)
                                   : visitEntries(CompanyDb, wholeValue(txtStockID->text()), VisitLineNumber::VchNo);
        // The line for no visit carries the ID 0. It is sorted among the others by its text, so
        // nothing may count on its position.
        entries.push_back({0, kNoVisit22});
        // The list keeps its entries in the order of their text, letter case ignored.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const VisitEntry& a, const VisitEntry& b) { return a.line.compare(b.line, Qt::CaseInsensitive) < 0; });
        std::vector<ListRow> rows;
        for (const VisitEntry& e : entries) rows.push_back({e.line, e.voucherId});
        fillList(cboOPDNoDetail, rows);
    });
}

// Takes up a visit: keeps its details for the patient, doctor and text message, and puts its ID in
// txtStockID, from which consultation() reads it. When the visit is not found everything stays as
// it was, including a visit taken up earlier.
void frmPatientEntry22::GetPatientDetail(qint64 visitId) {
    const auto d = visitDetails(CompanyDb, visitId);
    if (!d) return;
    visit_ = d;
    txtStockID->setText(QString::number(d->voucherId));
    const QStringList labels = personLabels(*d);
    for (int i = 0; i < 9; ++i) lblPerson[i]->setText(labels[i]);
}

// The old rows go before the query runs, so a failed search leaves an empty list and not the
// results of earlier text.
void frmPatientEntry22::LvLoadSearch() {
    LvSearch->clear();
    runGuarded(this, [this] {
        for (const VisitSearchRow& r : searchVisits(CompanyDb, txtSearch[0]->text(), txtSearch[1]->text(), txtSearch[2]->text()))
            addListRow(LvSearch, {QString::number(r.voucherId), typedDate(r.date), QString::number(r.vchNo), r.patientName, r.city,
                                           r.age, r.mobile, r.doctorName});
    });
}

void frmPatientEntry22::attachmentsDone() {
    fraAttachements->hide();
    // The caption is more than a count: consultation() reads attachments from the grid only when
    // it is no longer "&Attach". With three files it becomes "Attach = 3" and the rows are saved.
    if (const int files = attachedFiles(Grid2); files > 0) cmdAttach->setCaption(QStringLiteral("Attach = %1").arg(files));
}

// Returns the screen to idle: empty notes, no consultation loaded, and all areas disabled until
// New is pressed or a consultation is loaded.
void frmPatientEntry22::CleanBox() {
    for (QPlainTextEdit* t : txtComplaints) t->clear();
    rx_->LV1->clear();
    for (QLabel* l : lblPerson) l->clear();
    // The caption must be reset before LoadAllOPDRecord below, which would otherwise still list
    // the visits for the consultation just left.
    cmdNew->setCaption(QStringLiteral("&New"));
    cmdDelete->setEnabled(false);
    cmdPrint->setEnabled(false);
    for (QFrame* f : {fraMain, fraPrescriptions, fraVisit, fraReceipt}) f->setEnabled(false);
    showTab(0);
    Grid2->Clear();
    cmdAttach->setCaption(QStringLiteral("&Attach"));
    fraAttachements->hide();
    // The services, totals and split stay for the following consultation; the visit taken and the
    // credit account chosen for it do not.
    money_->forgetCreditAccount();
    visit_.reset();
    loaded_.reset();
    // Clearing txtVoucherID is what ends the hold on a loaded consultation. held_ itself is not
    // reset, so code that needs it goes through heldOnScreen, which starts from this box.
    for (QLineEdit* e : {txtVoucherID, txtVchNo, txtStockID}) e->clear();
    LoadAllOPDRecord();
    cboOPDNoDetail->setCurrentIndex(0);
}

Consultation frmPatientEntry22::consultation() const {
    // Starting from the loaded consultation carries over the fields that this screen does not show
    // or change. For a new entry the start is an empty one.
    Consultation c = loaded_.value_or(Consultation{});
    c.vchNo = wholeValue(txtVchNo->text());
    c.date = dtpDate->date();
    c.visitId = wholeValue(txtStockID->text());
    // A visit taken up here brings its line, patient and vitals; one kept from loading keeps them as stored.
    if (!loaded_ || loaded_->visitId != c.visitId) c.visitLine = listedVisitLine(cboOPDNoDetail, c.visitId);
    // An example: a consultation loaded with visit 12 and saved with 12 keeps its stored patient
    // and vitals, even though loading also filled visit_. If visit 15 is taken up instead, all
    // three come from visit 15.
    if (visit_ && (!loaded_ || loaded_->visitId != c.visitId)) {
        c.patientId = visit_->patientId;
        c.patientIdText = visit_->patientIdText;
        c.vitals = visit_->vitals;
    }
    c.history.clear();
    for (QPlainTextEdit* t : txtComplaints) c.history << t->toPlainText();
    c.nextVisit = dtpNextVisitDate->date();
    c.remarks = money_->txtLongNarration->toPlainText();
    c.prescription = rx_->lines();
    c.charges = money_->entry();
    // The grid's rows are kept once the attachments panel was closed with a file in it.
    c.attachments = cmdAttach->Caption() == QLatin1String("&Attach") ? std::vector<Attachment>{} : titledAttachments(Grid2);
    c.admission = QDateTime(dtpAdmissionDate->date(), dtpAdmissionTime->time());
    c.discharge = QDateTime(dtpDischargeDate->date(), dtpDischargeTime->time());
    c.user = loggedInUser();
    return c;
}

// The amounts are worked out from the charges passed in, but the doctor comes from visit_ on the
// screen. Call it while that visit is still taken up, before CleanBox; without one the doctor
// keeps its default.
ConsultationReceipt frmPatientEntry22::receipt(const Consultation& c) const {
    ConsultationReceipt r;
    r.form = ReceiptForm::PatientEntry22;
    r.c = c;
    if (visit_) r.doctorId = visit_->doctorId;
    r.amounts = receiptAmounts(c.charges);
    return r;
}

// Returns true when the key has been dealt with. The prescription panel is asked first, then the
// charges panel, and only a key both decline reaches the rules below.
bool frmPatientEntry22::onKey(QObject* target, int key) {
    if (rx_->onKey(target, key) || money_->onKey(target, key)) return true;
    if (key == Qt::Key_F3 && target == cboOPDNoDetail) {
        cmdEdit_Click(0);
        return true;
    }
    // Up in a search box moves into the results. When no row is current the first is chosen, so
    // the arrow keys and Enter have a row to work on; an empty list just takes the focus.
    if (key == Qt::Key_Up) {
        for (QLineEdit* e : txtSearch)
            if (target == e) {
                LvSearch->setFocus();
                if (!LvSearch->currentItem() && LvSearch->topLevelItemCount() > 0) LvSearch->setCurrentItem(LvSearch->topLevelItem(0));
                return true;
            }
        return false;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    if (target == cboOPDNoDetail) {
        const qint64 visit = cboOPDNoDetail->currentData().toLongLong();
        // Enter on the line for no visit counts as handled, so it neither loads anything nor moves
        // the focus on.
        if (visit == 0) return true;
        GetPatientDetail(visit);
        if (fraVisit->isVisible()) txtComplaints[0]->setFocus(Qt::TabFocusReason);
        return true;
    }
    return false;
}

// One button, two steps: the first press opens the areas for a new entry, and the next one saves.
// With "&Update" showing, the first press already saves.
void frmPatientEntry22::cmdNew_Click() {
    if (cmdNew->text() == QLatin1String("&New")) {
        cmdNew->setCaption(QStringLiteral("&Save"));
        for (QFrame* f : {fraMain, fraPrescriptions, fraVisit}) f->setEnabled(true);
        cboOPDNoDetail->setFocus();
        return;
    }
    save();
}

void frmPatientEntry22::save() {
    Consultation c = consultation();
    // The charges are checked before the visit. On a problem the receipt tab is opened first,
    // because showProblem needs its boxes visible and enabled to point to them.
    if (const std::optional<SplitProblem> problem = money_->chargesToSave(c.charges)) {
        showTab(2);
        money_->showProblem(*problem);
        return;
    }
    // Picking a line in the list is not enough: the visit counts only once Enter or the search has
    // put its ID in txtStockID. Until then c.visitId is 0 and nothing is saved.
    if (cboOPDNoDetail->currentText() == kNoVisit22 || c.visitId == 0) {
        showMessageBox(QMessageBox::Information, QString(), QStringLiteral("No Record to Saved"));
        cboOPDNoDetail->setFocus();
        return;
    }
    const bool update = cmdNew->text() == QLatin1String("&Update");
    qint64 id = 0;
    // A new consultation of this layout is numbered at the save.
    c.takeNumber = !update;
    // The new state is received in a local and copied to held_ only after success, so a failed
    // save leaves the old one in place for another try.
    HeldRow held;
    const bool saved = runGuarded(this, [&] {
        // An update passes the state the consultation was loaded with, a new entry an empty one.
        // The number comes back into c.vchNo, so the receipt built from c below carries the number
        // actually given.
        id = saveConsultation(CompanyDb, c, update ? heldOnScreen() : HeldRow(), &c.vchNo, &held);
    });
    if (!saved) return;
    txtVoucherID->setText(QString::number(id));
    held_ = held;
    txtVchNo->setText(QString::number(c.vchNo));
    // What follows the commit never undoes it: a failing print staging or text message is reported
    // and the screen still starts afresh, so the consultation is not saved twice.
    const bool staged = runGuarded(this, [&] { stageConsultationReceipt(CompanyDb, RegisterDb, receipt(c)); });
    QString reply;
    // Without an internet connection no text is tried and nothing is said; the patient's text
    // leaves no row in the SMS log. The text goes with the first save only: a correction is no news.
    if (!update && smsOnEntry_ && visit_ && !visit_->mobile.trimmed().isEmpty() && internetConnected()) {
        QString text;
        const bool read = runGuarded(this, [&] {
            smsTemplate_ = consultationSmsTemplate(CompanyDb, smsTemplate_);
            text = consultationSms(smsTemplate_, {c.date, *visit_, c.nextVisit, Session.CurrentCompanyName, QDate::currentDate()});
        });
        // Nothing is sent when the template or the text could not be made; reply then stays empty
        // and the message reports only the save.
        if (read) reply = sendSmsWaiting(this, currentSmsGateway(), visit_->mobile, text).message;
    }
    const QString saidSaved = QStringLiteral("Patient Entry Saved");
    showMessageBox(QMessageBox::Information, QString(), reply.isEmpty() ? saidSaved : reply + QStringLiteral("\r") + saidSaved);
    // The staging and the text message above depend on visit_, so the clearing has to follow them.
    // The preview below can come later because it uses only id, which was copied before
    // txtVoucherID was emptied.
    CleanBox();
    // Without a staged receipt there is nothing to preview, so the question is not asked.
    if (!staged) return;
    if (askQuestion(QMessageBox::Question, QStringLiteral("Receipt Preview"), QStringLiteral("Do you want to Print")) == QMessageBox::Yes)
        runGuarded(this, [this, id] { showConsultationReceipt(CompanyDb, loggedInUser(), designedPrint_, id); });
}

// The ID is taken from the box at each call, so after CleanBox has emptied it the ID passed is 0,
// whatever held_ still contains.
HeldRow frmPatientEntry22::heldOnScreen() const { return heldForBox(static_cast<qint64>(Val(txtVoucherID->text())), held_); }

// Asks first, then deletes the consultation in the state in which it was loaded. On refusal or
// failure the screen keeps its contents; it is cleared only after the delete has gone through.
void frmPatientEntry22::cmdDelete_Click() {
    const QString text = QStringLiteral("Are you sure to Delete Voucher\r\nVch No. = %1 Dated: %2\r\n Patient Name : %3\r\n"
                                        "Deleting this voucher will erase all information about this voucher")
                             .arg(txtVchNo->text(), typedDate(dtpDate->date()), cboOPDNoDetail->currentText());
    if (askQuestion(QMessageBox::Critical, QString(), text) != QMessageBox::Yes) return;
    // A failed delete says so under the program's title.
    if (!runGuarded(this, [this] { deleteConsultation(CompanyDb, heldOnScreen(), loggedInUser()); },
                    ErrorBoxStyle{.title = applicationTitle()}))
        return;
    showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Voucher Delete"));
    CleanBox();
}

void frmPatientEntry22::cmdPrint_Click() {
    // A consultation changed or gone since it was loaded is not printed.
    if (runGuarded(this, [this] {
            // This check must stay ahead of the staging: when it throws, runGuarded reports it and
            // returns false, and neither the staging nor the preview takes place.
            requireHeldToPrint(RegisterDb, CompanyDb, kVoucherRows, heldOnScreen());
            stageConsultationReceipt(CompanyDb, RegisterDb, receipt(consultation()));
        }))
        runGuarded(this, [this] { showConsultationReceipt(CompanyDb, loggedInUser(), designedPrint_, heldOnScreen().id); });
}

// Opens the screens for adding or changing a visit, medicine or service. The guard around the
// whole switch means a failure in any of them is reported here and not passed on to the caller.
void frmPatientEntry22::cmdEdit_Click(int index) {
    runGuarded(this, [&] {
        switch (index) {
        case 0: openNewVisit(); break;
        case 1:
            if (const qint64 visit = cboOPDNoDetail->currentData().toLongLong(); visit != 0) openVisit(visit);
            break;
        case 2: openNewMedicine(); break;
        case 3: openMedicine(shownPick(rx_->cboItemName)); break;
        case 8: openNewServiceHead(); break;
        case 9: openServiceHead(shownPick(money_->cboServiceName)); break;
        default: break;
        }
    });
}

// Fills the screen from a saved consultation. Reading, clearing and filling share one guard, so a
// failure at any point ends in the CleanBox at the bottom and not in a half-filled entry ready to
// be saved.
void frmPatientEntry22::LoadPatientEntryForEdit(qint64 voucherId) {
    const bool loaded = runGuarded(this, [&] {
        const auto s = loadConsultation(CompanyDb, voucherId);
        if (!s) throw PostingRefused(QStringLiteral("Voucher not found (ID %1)").arg(voucherId));
        // Clearing comes before any filling, because CleanBox also resets loaded_, the caption and
        // the hidden boxes that the next lines set.
        CleanBox();
        const Consultation& c = s->c;
        loaded_ = c;
        cmdNew->setCaption(QStringLiteral("&Update"));
        for (QFrame* f : {fraMain, fraPrescriptions, fraVisit, fraReceipt}) f->setEnabled(true);
        txtVoucherID->setText(QString::number(voucherId));
        held_ = s->held;
        txtVchNo->setText(QString::number(c.vchNo));
        showSavedDate(dtpDate, c.date);
        // The visit's ID and the "&Update" caption are both in place before the list is refilled,
        // since LoadAllOPDRecord reads them to decide which visits to ask for.
        txtStockID->setText(QString::number(c.visitId));
        LoadAllOPDRecord();
        const int at = cboOPDNoDetail->findData(c.visitId);
        // When the list does not contain the visit the selection stays where the refill left it;
        // the visit still counts through txtStockID.
        if (at >= 0) cboOPDNoDetail->setCurrentIndex(at);
        GetPatientDetail(c.visitId);
        // Without its visit the consultation shows the patient it copied.
        if (c.visitId == 0)
            if (const auto kept = keptPatient(CompanyDb, voucherId)) {
                const QStringList labels = personLabels(*kept);
                for (int i = 0; i < 9; ++i) lblPerson[i]->setText(labels[i]);
            }
        // value(i) gives an empty text past the end of the list, so a consultation stored with
        // four notes leaves the last two boxes blank.
        for (int i = 0; i < 6; ++i) txtComplaints[i]->setPlainText(c.history.value(i));
        rx_->setLines(c.prescription);
        money_->setEntry(c.charges);
        money_->txtLongNarration->setPlainText(c.remarks);
        if (c.nextVisit.isValid()) dtpNextVisitDate->setDate(c.nextVisit);
        if (c.admission.isValid()) {
            dtpAdmissionDate->setDate(c.admission.date());
            dtpAdmissionTime->setTime(c.admission.time());
        }
        if (c.discharge.isValid()) {
            dtpDischargeDate->setDate(c.discharge.date());
            dtpDischargeTime->setTime(c.discharge.time());
        }
        if (!c.attachments.empty()) {
            showAttachments(Grid2, c.attachments, voucherId);
            // Without this caption the next save would take the attachments as none, even though
            // the grid shows them and the popup was never opened.
            cmdAttach->setCaption(QStringLiteral("Attach = %1").arg(c.attachments.size()));
        }
        cmdDelete->setEnabled(true);
        cmdPrint->setEnabled(true);
        // Delete and Print follow the rights as on the first consultation screen; its New, which
        // also saves, stays as the add right left it.
        GetUserPositionModify(CompanyDb, RightArea::Purchase, Session.LoginUserPosition, {nullptr, cmdDelete, cmdPrint});
    });
    // A load that stopped part way leaves no consultation open for change: the screen starts afresh.
    if (!loaded) CleanBox();
}

} // namespace vantrel
