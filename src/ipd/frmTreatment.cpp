#include "ipd/frmTreatment.h"

#include "accounts/AccountScreens.h"
#include "accounts/EntryDates.h"
#include "accounts/frmBillSundry.h"
#include "books/MasterChecks.h"
#include "clinic/ClinicScreens.h"
#include "clinic/frmServicesHead.h"
#include "common/Dialogs.h"
#include "common/EntryBehaviours.h"
#include "common/Globals.h"
#include "common/Screens.h"
#include "common/Session.h"
#include "common/SharedRoutinesWidgets.h"
#include "ipd/AdmittedPatientSearch.h"
#include "ipd/IpdDates.h"
#include "ipd/PatientLists.h"
#include "ipd/TreatmentPrint.h"
#include "platform/Dates.h"
#include "platform/Numbers.h"
#include "printing/frmPrint1.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"
#include "users/DatePickers.h"
#include "users/Rights.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vantrel {

namespace {

// A panel with its caption on its border.
QGroupBox* panel(QWidget* parent, const char* name, const QString& caption) {
    auto* f = new QGroupBox(caption, parent);
    f->setObjectName(QLatin1String(name));
    return f;
}

const QString kNew = QStringLiteral("&New");
const QString kSave = QStringLiteral("&Save");
const QString kUpdate = QStringLiteral("&Update");
const QString kVoucherTip = QStringLiteral("Show Voucher No");
const QString kAmountTip = QStringLiteral("Amount Without  (Margin/Discount , Vat)");
const QString kMasterTag = QStringLiteral("Treatment");  // the caller tag the masters refresh

} // namespace

frmTreatment::frmTreatment(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmTreatment"));
    setWindowTitle(QStringLiteral("TREATMENT"));
    setStyleSheet(QStringLiteral("#frmTreatment { background: white; }"));
    auto* root = new QVBoxLayout(this);
    buildHead(root);
    buildItems(root);
    buildTotals(root);
    BillLineBoxes& b = boxes_;
    // An empty bill shows its basic and discount totals as a plain 0.
    lines_ = new BillLinesEditor(this, b, BillLinesEditor::EmptyAmounts::Zero, BillLinesEditor::LineAmounts::Consistent);
    // A rate or sundry that cannot be looked up says so in a plain box here.
    lines_->setLookupErrors(errorBoxWithoutIcon());
    buildButtons(root);

    fraSearch = new AdmittedPatientSearch(this, QStringLiteral("   SEARCH PATIENT NAME                                       X"));
    fraSearch->move(200, 140);

    // The entry boxes rest pale; those that count light up green while they have the focus.
    for (QLineEdit* e : {txtDate, txtVchNo, b.qty, b.price, b.basic, b.discountRate, b.discountAmt, b.net})
        e->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(237,243,243); } QLineEdit:focus { background: rgb(192,255,192); }"));
    for (QLineEdit* e : {b.description, b.sundryType, b.amount, txtStudent1, txtStudent2, txtStudent3})
        e->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(237,243,243); }"));
    for (QTreeWidget* list : {b.lines, b.charges}) SetListViewStripes(list, 16777215, kListStripeColour);

    connect(cmdNew, &FaceButton::clicked, this, &frmTreatment::cmdNew_Click);
    connect(cmdDelete, &FaceButton::clicked, this, &frmTreatment::cmdDelete_Click);
    connect(cmdPrint, &FaceButton::clicked, this, &frmTreatment::cmdPrint_Click);
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);
    // The button only shows or hides the panel; F2 is the way that also puts the focus in it.
    connect(cmdEdit2, &FaceButton::clicked, this, [this] {
        if (fraSearch->isVisible()) {
            fraSearch->hide();
        } else {
            fraSearch->show();
            fraSearch->raise();
        }
    });
    connect(fraSearch, &AdmittedPatientSearch::picked, this, [this](const QString& name, qint64 accountId) {
        showPick(cboAccountName, {accountId, name});
        cboAccountName->setFocus(Qt::OtherFocusReason);
    });
    // Next and Previous from a box reading 0 first put the number a new bill would get into it.
    connectBillPaging(
        this, {cmdFirst, cmdPrev, cmdNext, cmdLast}, kTreatmentKind,
        [this] {
            qint64 n = treatmentBillNumber(txtVchNo->text()).value_or(0);
            if (n == 0) {
                n = nextTreatmentVchNo(CompanyDb);
                txtVchNo->setText(QString::number(n));
            }
            return n;
        },
        [this](qint64 id) { LoadTreatmentForEdit(id); });
    auto* keys = new KeyPreview(this, [this](QObject* target, QKeyEvent* e) { return onKey(target, e->key()); });
    keys->setEscape([this] { escape(); });
    txtVchNo->installEventFilter(this);
    dropListOnFocus(b.item);
    // Names are taken as typed: these boxes complete nothing.
    for (QComboBox* c : {cboAccountName, b.item, b.sundry}) c->setCompleter(nullptr);
    DateBox date;
    date.rules = kIpdDateRules;
    date.next = txtVchNo;
    // A date typed for another year is moved into this one: the weekday shown stays.
    date.weekday = lblDay;
    date.weekdayOnlyInYear = true;
    typedDateBox(txtDate, dtpDate, date);

    // Wide enough for every column of the lines and for a patient's account name.
    resize(std::min(1366, listWidth(b.lines) + 40), 653);
    runGuarded(this, [this] {
        LoadAllItem();
        LoadAllBillSundry();
        LoadAllAccount();
        datepickaa(CompanyDb, {dtpDate});
        if (const auto d = defaultEntryDate(CompanyDb, {kTreatmentKind})) {
            setPickerDate(dtpDate, *d);
            txtDate->setText(typedDate(dtpDate->date()));
        }
        GetUserPositionAdd(CompanyDb, RightArea::Items, Session.LoginUserPosition, {cmdNew, nullptr, nullptr});
    });
    setPanels(false);
}

void frmTreatment::buildHead(QVBoxLayout* root) {
    fraMain = panel(this, "fraMain", QStringLiteral("Item Entry"));
    auto* head = new QGridLayout(fraMain);
    cmdFirst = billButton(fraMain, "cmdFirst", QStringLiteral("|<<"));
    cmdPrev = billButton(fraMain, "cmdPrev", QStringLiteral("<"));
    cmdNext = billButton(fraMain, "cmdNext", QStringLiteral(">"));
    cmdLast = billButton(fraMain, "cmdLast", QStringLiteral(">>|"));
    auto* nav = new QHBoxLayout;
    for (FaceButton* b : {cmdFirst, cmdPrev, cmdNext, cmdLast}) nav->addWidget(b);
    auto* header = new QLabel(QStringLiteral("Routine Treatment"), fraMain);
    header->setObjectName(QStringLiteral("lblHeader"));
    header->setStyleSheet(QStringLiteral("color: rgb(0,0,192); font-weight: bold; font-size: 14pt;"));
    nav->addStretch();
    nav->addWidget(header);
    nav->addStretch();
    head->addLayout(nav, 0, 0, 1, 4);
    txtDate = billBox(fraMain, "txtDate");
    dtpDate = new QDateEdit(fraMain);
    dtpDate->setObjectName(QStringLiteral("dtpDate"));
    dtpDate->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    dtpDate->setFocusPolicy(Qt::NoFocus);
    auto* dtpDateButton = pickerDropButton(dtpDate, txtDate, fraMain);
    lblDay = new QLabel(fraMain);
    lblDay->setObjectName(QStringLiteral("lblDay"));
    lblDay->setStyleSheet(QStringLiteral("background: white;"));
    lblDay->setMinimumWidth(44);
    txtVchNo = billBox(fraMain, "txtVchNo", kVoucherTip);
    cboAccountName = billCombo(fraMain, "cboAccountName");
    cboAccountName->setMinimumWidth(cboAccountName->fontMetrics().horizontalAdvance(
                                        QStringLiteral("123456 - Shrimati Venkatalakshmi Ramasubramanian Iyengar Ji")) + 40);
    cmdEdit2 = billPictureButton(fraMain, "cmdEdit(2)", ButtonPicture::Search, QStringLiteral("Search"));
    txtStudent1 = billBox(fraMain, "txtStudent1", kVoucherTip);
    // The second row repeats the caption of the patient list above it.
    txtStudent1->setAccessibleName(QStringLiteral("Patient Name, details"));
    txtStudent2 = billBox(fraMain, "txtStudent2", kVoucherTip);
    txtStudent3 = billBox(fraMain, "txtStudent3", kVoucherTip);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(txtDate, 1);
    dateRow->addWidget(dtpDateButton);
    dateRow->addWidget(lblDay);
    auto* patientRow = new QHBoxLayout;
    patientRow->addWidget(cboAccountName, 1);
    patientRow->addWidget(cmdEdit2);
    patientRow->addWidget(new QLabel(QStringLiteral("{F2-Search Patient}"), fraMain));
    head->addWidget(new QLabel(QStringLiteral("Date"), fraMain), 1, 0);
    head->addLayout(dateRow, 2, 0);
    head->addWidget(new QLabel(QStringLiteral("Bill No."), fraMain), 1, 1);
    head->addWidget(txtVchNo, 2, 1);
    head->addWidget(new QLabel(QStringLiteral("Patient Name"), fraMain), 1, 2, 1, 2);
    head->addLayout(patientRow, 2, 2, 1, 2);
    head->addWidget(new QLabel(QStringLiteral("Patient Name"), fraMain), 3, 0);
    head->addWidget(txtStudent1, 4, 0);
    head->addWidget(new QLabel(QStringLiteral("Father"), fraMain), 3, 1);
    head->addWidget(txtStudent2, 4, 1);
    head->addWidget(new QLabel(QStringLiteral("Ward - Bed No."), fraMain), 3, 2);
    head->addWidget(txtStudent3, 4, 2);
    root->addWidget(fraMain);
}

void frmTreatment::buildItems(QVBoxLayout* root) {
    fraItems = panel(this, "fraItems", QStringLiteral("Frame1"));
    auto* items = new QGridLayout(fraItems);
    BillLineBoxes& b = boxes_;
    makeBillLineBoxes(fraItems, b);
    b.qty->setToolTip(QStringLiteral("Fill Pack Qty "));
    b.price->setToolTip(QStringLiteral("This Show the Selected Price of Items "));
    for (QLineEdit* e : {b.basic, b.discountRate, b.discountAmt, b.net}) e->setToolTip(kAmountTip);
    addBillLineRow(items, fraItems, b, QStringLiteral("Descriptions"));
    items->setColumnStretch(0, 3);
    items->setColumnStretch(1, 3);
    b.lines = billLinesList(fraItems);
    setListColumns(b.lines, {{"ItemID", 0},
                         {"Item Name", 3900},
                         {"Descriptions", 3190},
                         {"Qty", 1000, Qt::AlignRight},
                         {"Price", 1150, Qt::AlignRight},
                         {"Basic Amt", 1300, Qt::AlignRight},
                         {"Dis. %", 900, Qt::AlignRight},
                         {"Dis. Amt.", 1390, Qt::AlignRight},
                         {"Net Amt.", 1850, Qt::AlignRight},
                         {"ServiceAccountID", 0},
                         {"ServiceAccountName", 0}});
    items->addWidget(b.lines, 2, 0, 1, 8);
    makeBillChargeBoxes(fraItems, b);
    // The sign is typed over the sundry's own: "+" adds the charge, anything else takes it off.
    b.sundryType->setReadOnly(false);
    b.sundryType->setToolTip(QStringLiteral("Fill Pack Qty "));
    b.amount->setToolTip(QStringLiteral("Fill Pack Qty "));
    items->addWidget(new QLabel(QStringLiteral("Other Chrages"), fraItems), 3, 0, 1, 2);
    items->addWidget(new QLabel(QStringLiteral("+/-"), fraItems), 3, 2);
    items->addWidget(new QLabel(QStringLiteral("Amount"), fraItems), 3, 3);
    items->addWidget(b.sundry, 4, 0, 1, 2);
    items->addWidget(b.sundryType, 4, 2);
    items->addWidget(b.amount, 4, 3);
    b.charges = billChargesList(fraItems, QStringLiteral("ID"));
    // The other charges' list has no widths of its own: it opens showing its amounts whole.
    setListColumns(b.charges, {{"ID", 0}, {"Charges", 3000}, {"+/-", 500, Qt::AlignHCenter}, {"Amount", 1200, Qt::AlignRight, Holds::Amount},
                               {"ID", 0}, {"Name", 0}});
    b.charges->setMaximumHeight(110);
    items->addWidget(b.charges, 5, 0, 1, 4);
    root->addWidget(fraItems, 1);
}

void frmTreatment::buildTotals(QVBoxLayout* root) {
    fraTotal = panel(this, "fraTotal", QStringLiteral("Information Section"));
    addBillTotals(new QGridLayout(fraTotal), fraTotal, boxes_);
    root->addWidget(fraTotal);
}

void frmTreatment::buildButtons(QVBoxLayout* root) {
    auto* buttons = new QHBoxLayout;
    cmdNew = billButton(this, "cmdNew", kNew);
    cmdPrint = billButton(this, "cmdPrint", QStringLiteral("&Print"));
    cmdDelete = billButton(this, "cmdDelete", QStringLiteral("&Delete"));
    cmdClose = billPictureButton(this, "cmdClose", ButtonPicture::Close, QStringLiteral("Close"));
    cmdPrint->setEnabled(false);
    cmdDelete->setEnabled(false);
    buttons->addStretch();
    for (FaceButton* b : {cmdNew, cmdPrint, cmdDelete, cmdClose}) buttons->addWidget(b);
    root->addLayout(buttons);
    auto* strip = new QFrame(this);
    strip->setObjectName(QStringLiteral("FraShortcut"));
    strip->setFixedHeight(14);
    strip->setStyleSheet(QStringLiteral("background: rgb(0,64,128);"));
    root->addWidget(strip);
}

bool frmTreatment::eventFilter(QObject* watched, QEvent* event) {
    // A new bill is numbered each time the number box is entered.
    if (watched == txtVchNo && event->type() == QEvent::FocusIn && cmdNew->Caption() == kSave)
        runGuarded(this, [this] { number_.propose(txtVchNo, nextTreatmentVchNo(CompanyDb)); });
    return QWidget::eventFilter(watched, event);
}

bool frmTreatment::updateMode() const { return cmdNew->Caption() == kUpdate; }

void frmTreatment::setPanels(bool enabled) {
    for (QGroupBox* f : {fraMain, fraItems, fraTotal}) f->setEnabled(enabled);
}

void frmTreatment::LoadAllItem() { lines_->loadItems(); }

void frmTreatment::LoadAllBillSundry() { lines_->loadBillSundries(); }

void frmTreatment::LoadAllAccount() {
    // A reopened bill may belong to a discharged patient; a new one only to a patient still admitted.
    fillList(cboAccountName, keyedRows(admittedPatientRows(CompanyDb, updateMode() ? QString() : QStringLiteral("Active"))));
}

void frmTreatment::beginNewBill() {
    setPanels(true);
    cmdNew->setCaption(kSave);
    txtDate->setFocus(Qt::OtherFocusReason);
}

void frmTreatment::escape() {
    if (fraSearch->isVisible()) {
        fraSearch->hide();
        cboAccountName->setFocus();
        return;
    }
    // A bill only looked at closes without asking.
    if (!holdsTyping(this) || askYesNo(QString(), QStringLiteral("Do You Want to Cancel Entry?"))) close();
}

bool frmTreatment::onKey(QObject* target, int key) {
    if (key == Qt::Key_F2 && (target == cboAccountName || target == cboAccountName->lineEdit())) {
        fraSearch->open();
        return true;
    }
    // Each master reloads only its own list here when it closes.
    if (key == Qt::Key_F3 && (target == boxes_.item || target == boxes_.item->lineEdit())) {
        openMasterForNew<frmServicesHead>(boxes_.item, kMasterTag, [this] { LoadAllItem(); });
        return true;
    }
    if (key == Qt::Key_F3 && (target == boxes_.sundry || target == boxes_.sundry->lineEdit())) {
        // Straight into Save mode, as a bill's F3 always opened it.
        if (QWidget* m = openMasterForNew<frmBillSundry>(boxes_.sundry, kMasterTag, [this] { LoadAllBillSundry(); }))
            static_cast<frmBillSundry*>(m)->StartNew();
        return true;
    }
    if (key == Qt::Key_Delete) return lines_->remove(target);
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    auto go = [](QWidget* w) { w->setFocus(Qt::TabFocusReason); };
    if (target == txtVchNo) {
        go(cboAccountName);
    } else if (target == cboAccountName || target == cboAccountName->lineEdit()) {
        go(boxes_.item);
        GetPatientDetail();
    } else {
        return lines_->enter(target);
    }
    return true;
}

TreatmentBillInput frmTreatment::bill() const {
    TreatmentBillInput b;
    b.date = dtpDate->date();
    b.vchNo = treatmentBillNumber(txtVchNo->text()).value_or(0);
    b.billNo = txtVchNo->text().trimmed();
    // The patient the list shows, by his key; text typed over it is a name with no pick.
    const RowPick patient = shownPick(cboAccountName);
    b.patientName = patient.name;
    b.patientId = patient.id;
    b.lines = lines_->lines();
    b.charges = lines_->charges();
    return b;
}

void frmTreatment::TotQtyAmt() { lines_->showTotals(); }

void frmTreatment::CleanBox() {
    lines_->clear();
    for (QLineEdit* e : {txtVchNo, txtStudent1, txtStudent2, txtStudent3}) e->clear();
    voucherId_ = 0;
    held_ = {};
    setPanels(false);
    cmdNew->setCaption(kNew);
    cmdPrint->setEnabled(false);
    cmdDelete->setEnabled(false);
    cmdNew->setFocus();
    shownAsLoaded(this);
}

void frmTreatment::startNewEntry() { CleanBox(); }

void frmTreatment::cmdNew_Click() {
    if (cmdNew->Caption() == kNew) {
        beginNewBill();
        return;
    }
    if (boxes_.lines->topLevelItemCount() == 0) {
        showMessageBox(QMessageBox::Information, QString(), QStringLiteral("No Item to Save"));
        return;
    }
    TreatmentBillInput b = bill();
    const bool update = updateMode();
    // A proposal left as it is: the bill takes its number at the save.
    if (number_.takenAtSave(txtVchNo, !update)) {
        b.vchNo = 0;
        b.billNo.clear();
    }
    HeldRow saved;
    const bool ok = runGuarded(this, [&] {
        try {
            if (update) {
                held_ = rewriteTreatmentBill(CompanyDb, heldForBox(voucherId_, held_), b, loggedInUser());
                saved = held_;
            } else {
                const SavedTreatment s = saveTreatmentBill(CompanyDb, b, loggedInUser());
                saved = s.held;
                b.vchNo = s.vchNo;
                if (b.billNo.isEmpty()) b.billNo = QString::number(s.vchNo);
                number_.showSaved(txtVchNo, b.billNo);
            }
        } catch (const PickChangedElsewhere&) {
            // The patient renamed or deleted at another desk: the list offers him again under his name now.
            LoadAllAccount();
            throw;
        }
    });
    if (!ok) return;
    bool staged = false;
    if (RegisterDb.isOpen())
        staged = runGuarded(this, [&] { stageSavedTreatmentBill(RegisterDb, CompanyDb, saved, Session.LoginUserName); });
    showMessageBox(QMessageBox::Information, QString(), kTreatmentKind + QStringLiteral(" Entry Saved"));
    CleanBox();
    if (askYesNo(QString(), QStringLiteral("Do You Want to Print")) && staged) runGuarded(this, [this] { showBill(); });
}

void frmTreatment::cmdDelete_Click() {
    if (!askYesNo(QStringLiteral("Confirm Delete this entry"), QStringLiteral("Are you sure you want to Delete this Sale Transaction"))) return;
    // A failure shows its description alone.
    if (!runGuarded(this, [this] { deleteTreatmentBill(CompanyDb, heldForBox(voucherId_, held_), loggedInUser()); }, descriptionBoxWithoutIcon())) return;
    showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Sale Entry Delete Sucessfully"));
    CleanBox();
}

void frmTreatment::cmdPrint_Click() {
    // A click prints what the screen holds (a reopened bill as it is stored), given the print right.
    runGuarded(this, [&] {
        if (voucherId_ != 0) {
            stageSavedTreatmentBill(RegisterDb, CompanyDb, heldForBox(voucherId_, held_), Session.LoginUserName);
        } else {
            // A bill not saved yet: the patient the box shows, as picked or as typed.
            TreatmentBillInput b = bill();
            if (const auto p = shownPatient(CompanyDb, {b.patientId, b.patientName}, true)) b.patientId = p->accountId;
            stageTreatmentBill(RegisterDb, CompanyDb, b, Session.LoginUserName);
        }
        showBill();
    });
}

void frmTreatment::showBill() {
    // By Print or after a save: the print right of the treatment bills is asked here.
    requireRight(CompanyDb, RightArea::Items, loggedInUser(), RightAction::Print, QStringLiteral("print treatment bills"));
    previewReport(treatmentBillFile(), 110);
}

void frmTreatment::GetPatientDetail() {
    std::optional<AdmittedPatient> p;
    // The account the box names, whatever its group; nothing found leaves the boxes as they are.
    runGuarded(this, [&] { p = shownPatient(CompanyDb, shownPick(cboAccountName), false); });
    if (!p) return;
    txtStudent1->setText(p->name);
    txtStudent2->setText(p->father);
    txtStudent3->setText(p->ward + QLatin1Char('-') + p->bed);
}

void frmTreatment::LoadTreatmentForEdit(qint64 voucherId) {
    std::optional<TreatmentBillInput> b;
    // A bill that cannot be read, or dated outside the year the picker allows, ends the load; the
    // screen starts afresh, so nothing of another bill is left to update under this one's number.
    if (!runGuarded(this, [&] {
            b = loadTreatmentBill(CompanyDb, voucherId);
            if (b) showSavedDate(dtpDate, b->date, txtDate);
        })) {
        CleanBox();
        return;
    }
    if (!b) {
        showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Voucher not found (ID %1)").arg(voucherId));
        return;
    }
    voucherId_ = voucherId;
    held_ = b->held;
    cmdNew->setCaption(kUpdate);
    runGuarded(this, [this] { LoadAllAccount(); });
    // The bill's patient by his id, under his name now.
    showPick(cboAccountName, {b->patientId, b->patientName});
    // The number as it was typed ("012", "12A"): an update with nothing changed keeps it.
    txtVchNo->setText(treatmentBillNumber(b->billNo) == b->vchNo ? b->billNo : QString::number(b->vchNo));
    lines_->show(b->lines, b->charges);
    setPanels(true);
    cmdDelete->setEnabled(true);
    cmdPrint->setEnabled(true);
    runGuarded(this, [this] {
        GetUserPositionModify(CompanyDb, RightArea::Items, Session.LoginUserPosition, {cmdNew, cmdDelete, cmdPrint});
    });
    txtDate->setFocus();
    shownAsLoaded(this);
}

} // namespace vantrel
