#include "opd/frmOPDBilling.h"

#include "accounts/AccountScreens.h"
#include "accounts/EntryDates.h"
#include "accounts/VoucherEntry.h"
#include "books/MasterChecks.h"
#include "company/FrontDeskOptions.h"
#include "clinic/ClinicScreens.h"
#include "common/EntryBehaviours.h"
#include "clinic/Doctors.h"
#include "clinic/PatientSearch.h"
#include "clinic/Series.h"
#include "clinic/AdditionalFields.h"
#include "clinic/frmServicesHead.h"
#include "accounts/frmBillSundry.h"
#include "common/MasterRefresh.h"
#include "common/Screens.h"
#include "opd/ConsultationPanels.h"
#include "opd/OpdVisitSearch.h"
#include "printing/Designs.h"
#include "printing/Staging.h"
#include "printing/BillValues.h"
#include "printing/frmPrintBill.h"
#include "common/Dialogs.h"
#include "common/Globals.h"
#include "common/Session.h"
#include "common/SharedRoutines.h"
#include "common/SharedRoutinesWidgets.h"
#include "common/GuardedAction.h"
#include "common/VoucherColumns.h"
#include "opd/OpdBillPrint.h"
#include "platform/Dates.h"
#include "platform/Log.h"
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
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace vantrel {

frmOPDBilling::frmOPDBilling(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmOPDBilling"));
    setWindowTitle(QStringLiteral("O.P.D Billing"));
    auto* root = new QVBoxLayout(this);
    buildNavigation(root);
    buildHeader(root);
    buildLines(root);
    buildCharges(root);
    buildTotals(root);
    BillLineBoxes& b = boxes_;
    lines_ = new BillLinesEditor(this, b, BillLinesEditor::EmptyAmounts::Zero, BillLinesEditor::LineAmounts::AsTyped);
    buildAdditionalPanel();
    buildSearchPanel();
    connect(fraSearch, &PatientSearchPanel::picked, this, [this](qint64 voucherId) { LvEditSearch(voucherId); });
    connect(cmdEdit2, &FaceButton::clicked, this, [this] { fraSearch->toggle(); });

    // Every box of the header and the lines is pale; fourteen of them turn light green with the focus.
    setStyleSheet(QStringLiteral("QLineEdit, QComboBox { background: rgb(237,243,243); color: darkblue; }"));
    for (QLineEdit* e : {txtDate, txtBillNo, txtPatientID, txtStudent1, txtStudent2, txtStudent3, txtAge, txtBloodGroup, b.qty, b.price,
                         b.basic, b.discountRate, b.discountAmt, b.net})
        e->setStyleSheet(QStringLiteral("QLineEdit:focus { background: rgb(192,255,192); }"));
    for (QLineEdit* e : {b.qty, b.price, b.basic, b.discountRate, b.discountAmt, b.net}) selectAllOnFocus(e);
    dropListOnFocus(b.item);

    // A pick from the doctor or payment list is the row picked, by its key, whatever name the bill saved.
    connect(cboDoctorName, &QComboBox::activated, this,
            [this](int i) { doctor_ = {cboDoctorName->itemData(i).toLongLong(), cboDoctorName->itemText(i)}; });
    connect(cboAccountName, &QComboBox::activated, this, [this](int i) {
        payment_ = {cboAccountName->itemData(i).toLongLong(), cboAccountName->itemText(i)};
    });
    connect(cmdSave, &FaceButton::clicked, this, &frmOPDBilling::cmdSave_Click);
    connect(cmdDelete, &FaceButton::clicked, this, &frmOPDBilling::cmdDelete_Click);
    connect(cmdPrint, &FaceButton::clicked, this, &frmOPDBilling::cmdPrint_Click);
    connect(cmdClose, &FaceButton::clicked, this, &frmOPDBilling::GetCloseForm);
    connectBillPaging(this, {cmdFirst, cmdPrev, cmdNext, cmdLast}, kOpdBillKind, [this] { return vchNo_; },
                      [this](qint64 id) { LoadOpdBillForEdit(id); });
    connect(b.charges, &QTreeWidget::itemDoubleClicked, lines_, [this] { lines_->takeChargeBack(); });
    auto* keys = new KeyPreview(this, [this](QObject* target, QKeyEvent* e) { return onKey(target, e->key()); });
    keys->setEscape([this] { GetCloseForm(); });
    txtBillNo->installEventFilter(this);
    // The service master opened here with F3 reloads the services when it closes (the other-charges
    // master refreshes no list of this window).
    MasterRefresh::listen(QStringLiteral("OPDBilling"), this, [this] { LoadAllItem(); }, b.item);

    resize(1120, 640);
    // Each step of the opening reports its own failure and the opening goes on.
    runGuarded(this, [this] { LoadAllItem(); });
    LoadAllDoctor();
    LoadAllPaymentMode();
    LoadAllSeries();
    runGuarded(this, [this] { LoadAllBillSundry(); });
    runGuarded(this, [this] {
        datepickaa(CompanyDb, {dtpDate});
        designedBillPrint_ = RegisterDb.isOpen() && !designsOfKind(RegisterDb, kOpdBillKind).empty();
    });
    try {
        // Without a default the box stays empty; with one it shows what the picker then holds.
        if (const auto d = defaultEntryDate(CompanyDb, {kOpdBillKind})) {
            setPickerDate(dtpDate, *d);
            txtDate->setText(typedDate(dtpDate->date()));
        }
        const FrontDeskOptions o = readFrontDeskOptions(CompanyDb);
        billNoFormat_ = o.billNoFormat;
        numberAtSave_ = o.optimizeLan;
    } catch (...) {
        logCaught(QStringLiteral("OPD bill: the default date and the bill-number settings"));
    }
    runGuarded(this, [this] { GetUserPositionAdd(CompanyDb, RightArea::Sales, Session.LoginUserPosition, {cmdSave, nullptr, nullptr}); });
    runGuarded(this, [this] { LoadNoOfAdditionalField(); });
}

// A refill keeps the entry shown by its key, under its name now; one gone (another desk) leaves
// nothing chosen, so the save asks for it: a refill never chooses for the desk.
void frmOPDBilling::LoadAllDoctor() {
    runGuarded(this, [this] {
        fillList(cboDoctorName, keyedRows(doctorList(CompanyDb)), cboDoctorName->count() ? ListStart::None : ListStart::First);
    }, errorBoxWithoutIcon());
}

void frmOPDBilling::LoadAllPaymentMode() {
    runGuarded(this, [this] {
        const bool first = cboAccountName->count() == 0;
        fillList(cboAccountName, keyedRows(opdPaymentModes(CompanyDb)), first ? ListStart::First : ListStart::None);
        if (!first) return;
        // The cash account is chosen in place of the first mode; one that is no payment mode cannot be.
        if (!CompanyDb.scalar(QStringLiteral("SELECT AccountID FROM Account WHERE AccountID = 1")).isValid()) return;
        const int at = cboAccountName->findData(QVariant::fromValue(qint64(1)));
        if (at < 0) throw AppError(380, QStringLiteral("Invalid property value"));
        cboAccountName->setCurrentIndex(at);
    }, errorBoxWithoutIcon());
}

void frmOPDBilling::LoadAllSeries(ListStart start) {
    runGuarded(this, [this, start] {
        std::vector<SeriesRow> series;
        for (const SeriesRow& s : seriesList(CompanyDb, SeriesUse::All))
            if (s.kind == QLatin1String("Both") || s.kind == QLatin1String("OPD") || s.kind == QLatin1String("IPD")) series.push_back(s);
        fillList(cboSeriesName, keyedRows(series), start);
    }, errorBoxWithoutIcon());
}

void frmOPDBilling::buildNavigation(QVBoxLayout* root) {
    auto* nav = new QHBoxLayout;
    cmdFirst = billButton(this, "cmdFirst", QStringLiteral("|<<"));
    cmdPrev = billButton(this, "cmdPrev", QStringLiteral("<"));
    cmdNext = billButton(this, "cmdNext", QStringLiteral(">"));
    cmdLast = billButton(this, "cmdLast", QStringLiteral(">>|"));
    for (FaceButton* b : {cmdFirst, cmdPrev, cmdNext, cmdLast}) {
        b->setFixedSize(40, 26);
        nav->addWidget(b);
    }
    nav->addStretch();
    auto* photo = new QLabel(this);
    photo->setObjectName(QStringLiteral("ImgPhoto"));
    photo->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(24, 24));
    nav->addWidget(photo);
    auto* header = new QLabel(QStringLiteral("OPD  BILLING"), this);
    header->setObjectName(QStringLiteral("lblHeader"));
    header->setStyleSheet(QStringLiteral("color: blue; font-weight: bold; font-size: 14pt;"));
    nav->addWidget(header);
    nav->addStretch();
    root->addLayout(nav);
}

void frmOPDBilling::buildHeader(QVBoxLayout* root) {
    txtDate = billBox(this, "txtDate");
    dtpDate = new QDateEdit(this);
    dtpDate->setObjectName(QStringLiteral("dtpDate"));
    dtpDate->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    lblDay = new QLabel(this);
    lblDay->setObjectName(QStringLiteral("lblDay"));
    lblDay->setAutoFillBackground(true);
    lblDay->setStyleSheet(QStringLiteral("background: white;"));
    lblDay->setMinimumWidth(lblDay->fontMetrics().horizontalAdvance(QStringLiteral("(Wed)")) + 6);
    cboSeriesName = billCombo(this, "cboSeriesName", false);
    txtBillNo = billBox(this, "txtBillNo");
    txtPatientID = billBox(this, "txtPatientID");
    txtStudent1 = billBox(this, "txtStudent1");
    txtStudent2 = billBox(this, "txtStudent2");
    txtStudent3 = billBox(this, "txtStudent3");
    txtAge = billBox(this, "txtAge");
    cboGender = billCombo(this, "cboGender", false);
    cboGender->addItems({QStringLiteral("Male"), QStringLiteral("Female")});
    txtBloodGroup = billBox(this, "txtBloodGroup");
    cboDoctorName = billCombo(this, "cboDoctorName", false);
    cboAccountName = billCombo(this, "cboAccountName", false);
    // Row 1: the date (its weekday above it), the series, the bill number, the patient ID with its
    // search hint and button.
    auto* row1 = new QHBoxLayout;
    auto* dateCell = new QWidget(this);
    auto* dateCol = new QGridLayout(dateCell);
    dateCol->setContentsMargins(0, 0, 0, 0);
    dateCol->setVerticalSpacing(1);
    dateCol->addWidget(new QLabel(QStringLiteral("Date"), dateCell), 0, 0);
    dateCol->addWidget(lblDay, 0, 1, Qt::AlignRight);
    // The long form of the visit screens: a day alone, a typed year kept when the year holds it.
    const DateBox date{.rules = {.dayAlone = true, .keepTypedYear = true}, .next = cboSeriesName, .weekday = lblDay,
                       .messageTitle = applicationTitle()};
    dateCol->addWidget(calendarDateBox(txtDate, dtpDate, date), 1, 0, 1, 2);
    dateCell->setFixedWidth(180);
    row1->addWidget(dateCell);
    row1->addWidget(labelledBox(this, QStringLiteral("Series Name"), cboSeriesName), 3);
    row1->addWidget(labelledBox(this, QStringLiteral("Vch No."), txtBillNo), 2);
    cmdEdit2 = billPictureButton(this, "cmdEdit(2)", ButtonPicture::Search, QStringLiteral("Search"));
    cmdEdit2->setFocusPolicy(Qt::NoFocus);
    auto* idCell = new QWidget(this);
    auto* idCol = new QGridLayout(idCell);
    idCol->setContentsMargins(0, 0, 0, 0);
    idCol->setVerticalSpacing(1);
    idCol->addWidget(new QLabel(QStringLiteral("Patient ID"), idCell), 0, 0);
    idCol->addWidget(new QLabel(QStringLiteral("{F2-Search}"), idCell), 0, 1, Qt::AlignRight);
    idCol->addWidget(txtPatientID, 1, 0, 1, 2);
    idCol->addWidget(cmdEdit2, 1, 2);
    row1->addWidget(idCell, 3);
    root->addLayout(row1);
    auto* row2 = new QHBoxLayout;
    row2->addWidget(labelledBox(this, QStringLiteral("Patient Name"), txtStudent1), 4);
    row2->addWidget(labelledBox(this, QStringLiteral("S/D/O of"), txtStudent2), 4);
    row2->addWidget(labelledBox(this, QStringLiteral("Address/City"), txtStudent3), 3);
    root->addLayout(row2);
    auto* row3 = new QHBoxLayout;
    row3->addWidget(labelledBox(this, QStringLiteral("Age"), txtAge), 2);
    row3->addWidget(labelledBox(this, QStringLiteral("Gender"), cboGender), 2);
    row3->addWidget(labelledBox(this, QStringLiteral("Blood Group"), txtBloodGroup), 2);
    row3->addWidget(labelledBox(this, QStringLiteral("Doctor Name"), cboDoctorName), 4);
    row3->addWidget(labelledBox(this, QStringLiteral("Payment Mode"), cboAccountName), 4);
    root->addLayout(row3);
}

void frmOPDBilling::buildLines(QVBoxLayout* root) {
    auto* lineRow = new QGridLayout;
    BillLineBoxes& b = boxes_;
    makeBillLineBoxes(this, b);
    addBillLineRow(lineRow, this, b, QStringLiteral("Description"));
    // Each box as wide as the list column it fills (twips / 15).
    const int widths[] = {4305, 2840, 1160, 1275, 1515, 915, 1275, 1635};
    for (int i = 0; i < 8; ++i) lineRow->setColumnStretch(i, widths[i]);
    root->addLayout(lineRow);
    b.lines = billLinesList(this);
    for (int c = 1; c < 9; ++c) b.lines->setColumnWidth(c, widths[c - 1] / 15);
    root->addWidget(b.lines, 3);
}

void frmOPDBilling::buildCharges(QVBoxLayout* root) {
    BillLineBoxes& b = boxes_;
    auto* chargeRow = new QGridLayout;
    makeBillChargeBoxes(this, b);
    b.sundryType->setAlignment(Qt::AlignCenter);
    chargeRow->addWidget(new QLabel(QStringLiteral("Other Chrages"), this), 0, 0);
    chargeRow->addWidget(new QLabel(QStringLiteral("+/-"), this), 0, 1);
    chargeRow->addWidget(new QLabel(QStringLiteral("Amount"), this), 0, 2);
    chargeRow->addWidget(b.sundry, 1, 0);
    chargeRow->addWidget(b.sundryType, 1, 1);
    chargeRow->addWidget(b.amount, 1, 2);
    chargeRow->setColumnStretch(0, 9705);
    chargeRow->setColumnStretch(1, 2520);
    chargeRow->setColumnStretch(2, 2715);
    root->addLayout(chargeRow);
    b.charges = billChargesList(this, QStringLiteral("AccountID"));
    b.charges->setColumnWidth(1, 9700 / 15);
    b.charges->setColumnWidth(2, 2500 / 15);
    b.charges->setColumnWidth(3, 2500 / 15);
    root->addWidget(b.charges, 1);
    auto* narr = new QHBoxLayout;
    narr->addWidget(new QLabel(QStringLiteral("Narration [Remarks]"), this));
    txtNarration = billBox(this, "txtNarration");
    narr->addWidget(txtNarration);
    root->addLayout(narr);
}

void frmOPDBilling::buildTotals(QVBoxLayout* root) {
    auto* totals = new QGridLayout;
    addBillTotals(totals, this, boxes_);
    cmdSave = billButton(this, "cmdSave", QStringLiteral("&Save"));
    cmdPrint = billButton(this, "cmdPrint", QStringLiteral("&Print"));
    cmdDelete = billButton(this, "cmdDelete", QStringLiteral("&Delete"));
    // A picture button without its picture shows its caption.
    cmdClose = billPictureButton(this, "cmdClose", ButtonPicture::Close, QStringLiteral("Close"));
    cmdPrint->setEnabled(false);
    cmdDelete->setEnabled(false);
    totals->addWidget(cmdSave, 1, 6);
    totals->addWidget(cmdPrint, 1, 7);
    totals->addWidget(cmdDelete, 1, 8);
    totals->addWidget(cmdClose, 1, 9);
    root->addLayout(totals);
}

void frmOPDBilling::buildAdditionalPanel() {
    // The additional fields float over the lines; their panel follows the address.
    fraVoucherAdditional = new QFrame(this);
    fraVoucherAdditional->setObjectName(QStringLiteral("fraVoucherAdditional"));
    fraVoucherAdditional->setFrameShape(QFrame::Box);
    fraVoucherAdditional->setAutoFillBackground(true);
    fraVoucherAdditional->setStyleSheet(QStringLiteral("#fraVoucherAdditional { background: rgb(202,222,238); }"));
    // Its designed place and size: a count without a height of its own opens it so, with all ten boxes.
    fraVoucherAdditional->setGeometry(9000 / 15, 2760 / 15, 6015 / 15, 5655 / 15);
    auto* close2 = new QLabel(QStringLiteral("                 Additional Information                  X"), fraVoucherAdditional);
    close2->setObjectName(QStringLiteral("lblClose2"));
    close2->setCursor(Qt::PointingHandCursor);
    close2->setStyleSheet(QStringLiteral("background: rgb(29,101,160); color: white; font-weight: bold;"));
    close2->setGeometry(0, 0, 401, 24);
    close2->installEventFilter(this);
    const int tops[10] = {600, 1080, 1590, 2085, 2565, 3060, 3555, 4050, 4545, 5040};
    for (int i = 0; i < 10; ++i) {
        auto* l = new QLabel(QStringLiteral("Additional %1").arg(i + 1), fraVoucherAdditional);
        l->setObjectName(QStringLiteral("lblVA(%1)").arg(i));
        l->setGeometry(480 / 15, tops[i] / 15, 1440 / 15, 420 / 15);
        lblVA << l;
        auto* c = new QComboBox(fraVoucherAdditional);
        c->setObjectName(QStringLiteral("cboVA(%1)").arg(i));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setCompleter(nullptr);  // free text only
        c->setGeometry(1920 / 15, tops[i] / 15, 3765 / 15, 420 / 15);
        cboVA << c;
    }
    fraVoucherAdditional->hide();
}

void frmOPDBilling::buildSearchPanel() {
    fraSearch = new PatientSearchPanel(
        CompanyDb, QStringLiteral("fraSearch"), QStringLiteral("PATIENT RECORD"),
        {{QStringLiteral("txtSearch(0)"), QStringLiteral("Patient ID")},
         {QStringLiteral("txtSearch(1)"), QStringLiteral("Patient Name")},
         {QStringLiteral("txtSearch(2)"), QStringLiteral("Gurdian Name")},
         {QStringLiteral("txtSearch(3)"), QStringLiteral("Mobile No.")}},
        {{QStringLiteral("Date"), 1200},
         {QStringLiteral("Patient ID"), 1000, Qt::AlignCenter},
         {QStringLiteral("Patient Name"), 2500},
         {QStringLiteral("City"), 1000},
         {QStringLiteral("Age"), 1000, Qt::AlignCenter},
         {QStringLiteral("Mobile"), 1200},
         {QStringLiteral("Doctor Name"), 1500}},
        this);
    fraSearch->addMode({{}, {}, opdVisitsForBill(), {}});
    fraSearch->setStyleSheet(QStringLiteral("#fraSearch { background: rgb(255,255,0); }"));
    fraSearch->titleLabel()->setAlignment(Qt::AlignCenter);
    fraSearch->titleLabel()->setText(QStringLiteral("                    PATIENT RECORD                    X"));
}

void frmOPDBilling::LoadNoOfAdditionalField() {
    const auto d = screenAdditionalFields(CompanyDb, kOpdBillKind);
    // Without a definition the labels keep "Additional 1" to "Additional 10"; with one they take its
    // ten captions, whatever its count.
    additionalCount_ = d ? d->count : QStringLiteral("0");
    if (d)
        for (int i = 0; i < 10; ++i) lblVA[i]->setText(d->captions.value(i));
    if (const auto n = shownAdditionalBoxes(additionalCount_)) {
        fraVoucherAdditional->setGeometry(9000 / 15, 2760 / 15, 6015 / 15, additionalPanelHeight(*n) / 15);
        for (int i = 0; i < 10; ++i) cboVA[i]->setVisible(i < *n);
    }
}

bool frmOPDBilling::eventFilter(QObject* watched, QEvent* event) {
    // A new bill is numbered each time the bill-number box is entered; the box taking the focus back
    // with its window (after a message) or from a popup is no entering.
    if (watched == txtBillNo && event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) proposeNumber();
    }
    if (event->type() == QEvent::MouseButtonRelease && watched->objectName() == QLatin1String("lblClose2")) {
        fraVoucherAdditional->hide();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool frmOPDBilling::updateMode() const { return cmdSave->Caption() != QLatin1String("&Save"); }

void frmOPDBilling::LoadAllItem() { lines_->loadItems(); }

void frmOPDBilling::LoadAllBillSundry() { lines_->loadBillSundries(); }

void frmOPDBilling::proposeNumber() {
    if (updateMode() || numberAtSave_) return;
    runGuarded(this, [this] {
        vchNo_ = nextOpdBillVchNo(CompanyDb);
        number_.propose(txtBillNo, formatOpdBillNo(vchNo_, billNoFormat_));
    });
}

bool frmOPDBilling::onKey(QObject* target, int key) {
    auto is = [target](QComboBox* c) { return target == c || (c->lineEdit() && target == c->lineEdit()); };
    if (key == Qt::Key_F2 && target == txtPatientID) {
        fraSearch->open();
        return true;
    }
    if (key == Qt::Key_F3 && is(boxes_.item)) {
        runGuarded(this, [] {
            if (auto* w = masterForNew<frmServicesHead>()) w->setEntryFocus(QStringLiteral("OPDBilling"));
        });
        return true;
    }
    if (key == Qt::Key_F3 && is(boxes_.sundry)) {
        runGuarded(this, [] {
            if (auto* w = masterForNew<frmBillSundry>()) {
                w->setEntryFocus(QStringLiteral("OPDBilling"));
                w->StartNew();
            }
        });
        return true;
    }
    if (key == Qt::Key_Delete) return lines_->remove(target);
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    auto go = [](QWidget* w) { w->setFocus(Qt::TabFocusReason); };
    for (int i = 0; i < cboVA.size(); ++i) {
        if (!is(cboVA[i])) continue;
        // The fields in turn; after the last one shown, the age.
        if (i + 1 < cboVA.size() && cboVA[i + 1]->isVisibleTo(fraVoucherAdditional)) {
            go(cboVA[i + 1]);
        } else {
            fraVoucherAdditional->hide();
            go(txtAge);
        }
        return true;
    }
    if (target == cboSeriesName) {
        go(txtBillNo);
    } else if (target == txtBillNo) {
        bool taken = false;
        runGuarded(this, [&] { taken = !updateMode() && opdBillNoTaken(CompanyDb, txtBillNo->text()); });
        if (taken) {
            showMessageBox(QMessageBox::Critical, QString(), QStringLiteral("Vch No. Already Exits"));
            go(txtBillNo);
        } else {
            go(txtPatientID);
        }
    } else if (target == txtPatientID) {
        getStudentInfo();
        go(txtStudent1);
    } else if (target == txtStudent1) {
        go(txtStudent2);
    } else if (target == txtStudent2) {
        go(txtStudent3);
    } else if (target == txtStudent3) {
        if (Val(additionalCount_) > 0) {
            fraVoucherAdditional->show();
            fraVoucherAdditional->raise();
            go(cboVA[0]);
        } else {
            fraVoucherAdditional->hide();
            go(txtAge);
        }
    } else if (target == txtAge) {
        go(cboGender);
    } else if (target == cboGender) {
        go(txtBloodGroup);
    } else if (target == txtBloodGroup) {
        go(cboDoctorName);
    } else if (target == cboDoctorName) {
        go(cboAccountName);
    } else if (target == cboAccountName) {
        go(boxes_.item);
    } else {
        return lines_->enter(target);
    }
    return true;
}

OpdBillInput frmOPDBilling::bill() const {
    OpdBillInput b;
    b.date = dtpDate->date();
    b.series = shownPick(cboSeriesName);
    b.vchNo = vchNo_;
    b.billNo = txtBillNo->text();
    b.patientId = txtPatientID->text();
    b.patientName = txtStudent1->text();
    b.guardian = txtStudent2->text();
    b.address = txtStudent3->text();
    b.age = txtAge->text();
    b.gender = cboGender->currentText();
    b.bloodGroup = txtBloodGroup->text();
    b.doctorName = cboDoctorName->currentText();
    b.paymentMode = cboAccountName->currentText();
    // The entries the lists show, by their keys (read again after a refusal, under their names now);
    // a name shown without a key is the row the bill was saved or picked with.
    const RowPick doctor = shownPick(cboDoctorName), payment = shownPick(cboAccountName);
    b.doctor = doctor.picked() ? AccountPick{doctor.id, doctor.name} : doctor_;
    b.payment = payment.picked() ? AccountPick{payment.id, payment.name} : payment_;
    b.narration = txtNarration->text();
    for (QComboBox* c : cboVA) b.additional << c->currentText();
    b.lines = lines_->lines();
    b.charges = lines_->charges();
    return b;
}

void frmOPDBilling::TotQtyAmt() { lines_->showTotals(); }

void frmOPDBilling::CleanBox() {
    lines_->clear();
    for (QLineEdit* e : {txtBillNo, txtAge, txtNarration, txtBloodGroup, txtPatientID, txtStudent1, txtStudent2, txtStudent3}) e->clear();
    voucherId_ = 0;
    held_ = {};
    doctor_ = payment_ = {};
    vchNo_ = 0;
    number_.forget();
    cmdSave->setCaption(QStringLiteral("&Save"));
    cmdPrint->setEnabled(false);
    cmdDelete->setEnabled(false);
    txtDate->setFocus();
    shownAsLoaded(this);
}

void frmOPDBilling::cmdSave_Click() {
    if (boxes_.lines->topLevelItemCount() == 0) {
        showMessageBox(QMessageBox::Information, QString(), QStringLiteral("No Item to Save"));
        return;
    }
    if (txtStudent1->text().trimmed().isEmpty()) {
        showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Enter Patient Name"));
        txtStudent1->setFocus();
        return;
    }
    // A doctor the lists no longer offer (deleted at another desk) left nothing chosen: the desk
    // chooses again; a reopened bill saved without a doctor stays so.
    if (cboDoctorName->count() > 0 && cboDoctorName->currentIndex() < 0 && (!updateMode() || doctor_.id > 0)) {
        showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Select Doctor Name"));
        cboDoctorName->setFocus();
        return;
    }
    OpdBillInput b = bill();
    const bool update = updateMode();
    if (!update) {
        // A new bill takes its number inside its save, so two desks never save one number; the bill
        // number is that number formatted, unless one was typed over the proposal.
        b.vchNo = 0;
        if (numberAtSave_ || number_.standsIn(txtBillNo) || b.billNo.isEmpty()) b.billNo.clear();
    }
    qint64 savedId = update ? voucherId_ : 0;
    const bool ok = runGuarded(this, [&] {
        try {
            if (update) {
                held_ = rewriteOpdBill(CompanyDb, heldForBox(voucherId_, held_), b, loggedInUser());
            } else {
                const SavedOpdBill s = saveOpdBill(CompanyDb, b, loggedInUser(), billNoFormat_);
                savedId = s.voucherId;
                b.vchNo = s.vchNo;
                b.billNo = s.billNo;
            }
        } catch (const AccountChangedElsewhere&) {
            // A doctor or payment mode another desk renamed or deleted since is refused; the lists
            // are read again, so the desk chooses again from them as they stand.
            LoadAllDoctor();
            LoadAllPaymentMode();
            throw;
        } catch (const PickChangedElsewhere&) {
            // The series, likewise; one gone leaves nothing chosen.
            LoadAllSeries(ListStart::None);
            throw;
        }
    });
    if (!ok) return;
    bool staged = false;
    if (RegisterDb.isOpen())
        staged = runGuarded(this, [&] { stageOpdBill(RegisterDb, CompanyDb, b, Session.LoginUserName); });
    showMessageBox(QMessageBox::Information, QString(), kOpdBillKind + QStringLiteral(" Entry Saved"));
    CleanBox();
    if (askYesNo(QString(), QStringLiteral("Do You Want to Print")) && staged) runGuarded(this, [this, savedId] { ShowOpdBillPrint(savedId); });
}

void frmOPDBilling::ShowOpdBillPrint(qint64 voucherId) {
    // By Print or after a save: the print right of the bills is asked here.
    requireRight(CompanyDb, RightArea::Sales, loggedInUser(), RightAction::Print, QStringLiteral("print OPD bills"));
    if (designedBillPrint_) {
        showPrintBill(storedBill(CompanyDb, kOpdBillKind, voucherId));
        return;
    }
    previewReport(opdBillReportPath(), 110);
}

void frmOPDBilling::cmdDelete_Click() {
    if (!askYesNo(QStringLiteral("Confirm Delete this entry"), QStringLiteral("Are you sure you want to Delete this Sale Transaction")))
        return;
    if (!runGuarded(this, [this] { deleteOpdBill(CompanyDb, heldForBox(voucherId_, held_), loggedInUser()); }, descriptionBoxWithoutIcon())) return;
    showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Sale Entry Delete Sucessfully"));
    CleanBox();
}

void frmOPDBilling::cmdPrint_Click() {
    const OpdBillInput b = bill();
    // The print is noted once it was made; a bill changed or gone since it was loaded is not printed.
    runGuarded(this, [&] {
        requireHeldToPrint(RegisterDb, CompanyDb, kVoucherRows, heldForBox(voucherId_, held_));
        stageOpdBill(RegisterDb, CompanyDb, b, Session.LoginUserName);
        ShowOpdBillPrint(voucherId_);
        logOpdBillPrint(CompanyDb, heldForBox(voucherId_, held_), b, loggedInUser());
    });
}

void frmOPDBilling::getStudentInfo() {
    runGuarded(this, [this] {
        const QString& idText = voucherColumns::patient::IdText;
        Recordset rs = CompanyDb.query(QStringLiteral("SELECT %1, PatientName, FatherName, address, Age, Gender, DoctorName"
                                                      " FROM Voucher WHERE %1 = ? ORDER BY VoucherID DESC LIMIT 1")
                                           .arg(idText),
                                       {txtPatientID->text()});
        if (!rs.next()) return;
        txtStudent1->setText(rs.text(QStringLiteral("PatientName")));
        txtStudent2->setText(rs.text(QStringLiteral("FatherName")));
        txtStudent3->setText(rs.text(QStringLiteral("address")));
        txtAge->setText(rs.text(QStringLiteral("Age")));
        const int g = cboGender->findText(rs.text(QStringLiteral("Gender")));
        if (g >= 0) cboGender->setCurrentIndex(g);
        txtPatientID->setText(rs.text(idText));
        const int d = cboDoctorName->findText(rs.text(QStringLiteral("DoctorName")));
        if (d >= 0) cboDoctorName->setCurrentIndex(d);
    });
}

void frmOPDBilling::LvEditSearch(qint64 voucherId) {
    runGuarded(this, [&] {
        const QVariant id =
            CompanyDb.scalar(QStringLiteral("SELECT %1 FROM Voucher WHERE VoucherID = ?").arg(voucherColumns::patient::IdText), {voucherId});
        if (!id.isValid()) return;
        // The header comes from the newest document of the chosen visit's patient.
        txtPatientID->setText(id.toString());
        getStudentInfo();
    });
    fraSearch->hide();
    boxes_.item->setFocus(Qt::OtherFocusReason);
}

void frmOPDBilling::LoadOpdBillForEdit(qint64 voucherId) {
    std::optional<OpdBillInput> b;
    if (!runGuarded(this, [&] { b = loadOpdBill(CompanyDb, voucherId); })) {
        CleanBox();
        return;
    }
    if (!b) {
        showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Voucher not found (ID %1)").arg(voucherId));
        return;
    }
    // Up to the age a value the window cannot take ends the load: a date outside the year, or a
    // payment mode the list no longer offers, which would otherwise leave the previous one standing
    // for the next Update to post to.
    const bool header = runGuarded(this, [&] {
        voucherId_ = voucherId;
        held_ = b->held;
        doctor_ = b->doctor;
        payment_ = b->payment;
        vchNo_ = b->vchNo;
        showSavedDate(dtpDate, b->date, txtDate);
        if (cboAccountName->findData(QVariant::fromValue(b->payment.id)) < 0) throw AppError(380, QStringLiteral("Invalid property value"));
        showPick(cboAccountName, {b->payment.id, b->paymentMode});
        txtBillNo->setText(b->billNo);
        txtNarration->setText(b->narration);
        txtPatientID->setText(b->patientId);
        txtStudent1->setText(b->patientName);
        txtStudent2->setText(b->guardian);
        txtStudent3->setText(b->address);
        txtAge->setText(b->age);
    });
    if (!header) {
        // Not one bill's number and date over another's lines: the window starts a new bill.
        CleanBox();
        return;
    }
    if (cboGender->findText(b->gender) >= 0) cboGender->setCurrentText(b->gender);
    txtBloodGroup->setText(b->bloodGroup);
    // The bill's doctor by his id, under his name now; a bill saved without one shows none.
    showPick(cboDoctorName, {b->doctor.id, b->doctorName});
    // The bill's series by its id, under its name now.
    showPick(cboSeriesName, b->series);
    for (int i = 0; i < cboVA.size(); ++i) cboVA[i]->setCurrentText(b->additional.value(i));
    lines_->show(b->lines, b->charges);
    cmdSave->setCaption(QStringLiteral("&Update"));
    cmdDelete->setEnabled(true);
    cmdPrint->setEnabled(true);
    runGuarded(this, [this] {
        GetUserPositionModify(CompanyDb, RightArea::Sales, Session.LoginUserPosition, {cmdSave, cmdDelete, cmdPrint});
    });
    txtDate->setFocus();
    shownAsLoaded(this);
}

void frmOPDBilling::GetCloseForm() {
    if (fraSearch->isVisible()) {
        fraSearch->hide();
        return;
    }
    if (fraVoucherAdditional->isVisible()) {
        fraVoucherAdditional->hide();
        return;
    }
    // A bill only looked at closes without asking.
    if (!holdsTyping(this) || askYesNo(QString(), QStringLiteral("Do You Want to Cancel Entry?"))) close();
}

} // namespace vantrel
