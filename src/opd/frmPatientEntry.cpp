#include "opd/frmPatientEntry.h"

#include "accounts/AccountScreens.h"
#include "accounts/Posting.h"
#include "clinic/ServiceHeads.h"
#include "common/Dialogs.h"
#include "common/Globals.h"
#include "common/MasterRefresh.h"
#include "common/Screens.h"
#include "common/Session.h"
#include "common/SharedRoutines.h"
#include "opd/ConsultationAttachments.h"
#include "opd/ConsultationPrint.h"
#include "opd/ConsultationVisits.h"
#include "platform/Dates.h"
#include "platform/Numbers.h"
#include "printing/frmPrint1.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"
#include "users/DatePickers.h"
#include "users/Rights.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTreeWidget>

namespace vantrel {

namespace {

const char* const kDetailCaptions[18] = {"OPD Date :", "OPD No :", "Patient Name :", "Gurdian Name :", "City :", "Ref. By :",
                                         "Doctor Name :", "Blood Group :", "Gender :", "Age :", "Marital :", "Mobile : ",
                                         "Blood Press.", "Pulse :", "Temprature :", "Weight :", "Oxygen : ", "Patient ID :"};
const char* const kHistoryCaptions[6] = {"Brief History", "Past Patient Details", "Investigations", "Notes", "Remarks", "Diagnosis"};

QLineEdit* box(QWidget* parent, const QString& name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

QComboBox* pickList(QWidget* parent, const QString& name, bool editable = false) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(editable);
    if (editable) c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

FaceButton* button(QWidget* parent, const QString& name, const QString& caption) {
    auto* b = new FaceButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->setCaption(caption);
    return b;
}

QTreeWidget* lineList(QWidget* parent, const QString& name, const QStringList& headers) {
    auto* t = new QTreeWidget(parent);
    t->setObjectName(name);
    t->setHeaderLabels(headers);
    t->setRootIsDecorated(false);
    t->setAlternatingRowColors(true);
    return t;
}

void fill(QComboBox* c, const QStringList& names) {
    c->clear();
    c->addItems(names);
    if (c->count() > 0) c->setCurrentIndex(0);
}

QString num(double v) { return plainNumber(v); }

} // namespace

frmPatientEntry::frmPatientEntry(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmPatientEntry"));
    setWindowTitle(QStringLiteral("PATIENT REGISTRATION"));
    setStyleSheet(QStringLiteral("frmPatientEntry { background: rgb(207, 232, 248); }"));
    setAttribute(Qt::WA_StyledBackground);
    auto* g = new QGridLayout(this);

    // Visit, number and date.
    cboOPDNoDetail = pickList(this, QStringLiteral("cboOPDNoDetail"));
    cboOPDNoDetail->setMinimumWidth(260);
    txtStockID = box(this, QStringLiteral("txtStockID"));
    txtStockID->hide();
    txtVoucherID = box(this, QStringLiteral("txtVoucherID"));
    txtVoucherID->hide();
    txtPatientID = box(this, QStringLiteral("txtPatientID"));
    txtPatientID->hide();
    txtVchNo = box(this, QStringLiteral("txtVchNo"));
    dtpDate = new QDateEdit(this);
    dtpDate->setObjectName(QStringLiteral("dtpDate"));
    dtpDate->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    txtPatientID1 = box(this, QStringLiteral("txtPatientID1"));
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("OPD No."), this));
    top->addWidget(cboOPDNoDetail, 2);
    top->addWidget(new QLabel(QStringLiteral("Patient ID"), this));
    top->addWidget(txtPatientID1, 1);
    top->addWidget(new QLabel(QStringLiteral("Vch No."), this));
    top->addWidget(txtVchNo);
    top->addWidget(new QLabel(QStringLiteral("Date"), this));
    top->addWidget(dtpDate);
    g->addLayout(top, 0, 0, 1, 4);

    // Patient details and vitals.
    auto* details = new QGridLayout;
    for (int i = 0; i < 18; ++i) {
        txtPatientDetails[i] = box(this, QStringLiteral("txtPatientDetails(%1)").arg(i));
        details->addWidget(new QLabel(QString::fromLatin1(kDetailCaptions[i]), this), i / 3, (i % 3) * 2);
        details->addWidget(txtPatientDetails[i], i / 3, (i % 3) * 2 + 1);
    }
    g->addLayout(details, 1, 0, 1, 2);

    // History texts.
    auto* history = new QGridLayout;
    for (int i = 0; i < 6; ++i) {
        txtComplaints[i] = new QPlainTextEdit(this);
        txtComplaints[i]->setObjectName(QStringLiteral("txtComplaints(%1)").arg(i));
        txtComplaints[i]->setTabChangesFocus(true);
        txtComplaints[i]->setMaximumHeight(54);
        history->addWidget(new QLabel(QString::fromLatin1(kHistoryCaptions[i]), this), (i / 2) * 2, i % 2);
        history->addWidget(txtComplaints[i], (i / 2) * 2 + 1, i % 2);
    }
    g->addLayout(history, 1, 2, 1, 2);

    // Prescription.
    cboItemName = pickList(this, QStringLiteral("cboItemName"), true);
    txtMorning = box(this, QStringLiteral("txtMorning"));
    txtAfternoon = box(this, QStringLiteral("txtAfternoon"));
    txtEvening = box(this, QStringLiteral("txtEvening"));
    txtNoon = box(this, QStringLiteral("txtNoon"));
    txtDuration = box(this, QStringLiteral("txtDuration"));
    txtTotal = box(this, QStringLiteral("txtTotal"));
    txtMedicineRemarks = box(this, QStringLiteral("txtMedicineRemarks"));
    auto* rx = new QGridLayout;
    const QStringList rxCaptions{QStringLiteral("Medicine Name"), QStringLiteral("M"), QStringLiteral("A"), QStringLiteral("E"),
                                 QStringLiteral("N"), QStringLiteral("Days"), QStringLiteral("Total"), QStringLiteral("Remarks")};
    QWidget* rxBoxes[] = {cboItemName, txtMorning, txtAfternoon, txtEvening, txtNoon, txtDuration, txtTotal, txtMedicineRemarks};
    for (int i = 0; i < 8; ++i) {
        rx->addWidget(new QLabel(rxCaptions[i], this), 0, i);
        rx->addWidget(rxBoxes[i], 1, i);
    }
    rx->setColumnStretch(0, 3);
    rx->setColumnStretch(7, 2);
    LV1 = lineList(this, QStringLiteral("LV1"),
                   {QStringLiteral("ID"), QStringLiteral("Medicine Name"), QStringLiteral("Type"), QStringLiteral("Company"),
                    QStringLiteral("Dosage"), QStringLiteral("Days"), QStringLiteral("Total"), QStringLiteral("Remarks")});
    LV1->setColumnHidden(0, true);
    rx->addWidget(LV1, 2, 0, 1, 8);
    g->addLayout(rx, 2, 0, 1, 2);

    // Services, discount and payment.
    cboServiceName = pickList(this, QStringLiteral("cboServiceName"));
    txtAmount = box(this, QStringLiteral("txtAmount"));
    LvTransaction = lineList(this, QStringLiteral("LvTransaction"), {QStringLiteral("ID"), QStringLiteral("Service"), QStringLiteral("Amount")});
    LvTransaction->setColumnHidden(0, true);
    lblCount = new QLabel(this);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    lblTotalCharges = new QLabel(this);
    lblTotalCharges->setObjectName(QStringLiteral("lblTotalCharges"));
    txtSubTotal = box(this, QStringLiteral("txtSubTotal"));
    txtDiscountPercentage = box(this, QStringLiteral("txtDiscountPercentage"));
    txtDiscountAmt = box(this, QStringLiteral("txtDiscountAmt"));
    txtTotalAmount = box(this, QStringLiteral("txtTotalAmount"));
    cmdPaymentOptions = button(this, QStringLiteral("cmdPaymentOptions"), QStringLiteral("Payment Options"));
    txtReceiptAmt = box(this, QStringLiteral("txtReceiptAmt"));
    txtBalanceAmt = box(this, QStringLiteral("txtBalanceAmt"));
    txtLongNarration = box(this, QStringLiteral("txtLongNarration"));
    auto* sv = new QGridLayout;
    sv->addWidget(new QLabel(QStringLiteral("Service Name"), this), 0, 0);
    sv->addWidget(cboServiceName, 0, 1);
    sv->addWidget(new QLabel(QStringLiteral("Amount"), this), 0, 2);
    sv->addWidget(txtAmount, 0, 3);
    sv->addWidget(LvTransaction, 1, 0, 1, 4);
    sv->addWidget(lblCount, 2, 0);
    sv->addWidget(lblTotalCharges, 2, 3);
    const std::pair<const char*, QWidget*> rows[] = {
        {"Sub Total", txtSubTotal},        {"Discount %", txtDiscountPercentage}, {"Discount Amt", txtDiscountAmt},
        {"Total Amount", txtTotalAmount},  {"Amount Adjusted", txtReceiptAmt},    {"Bal./ (-) Change", txtBalanceAmt},
        {"Remarks", txtLongNarration}};
    int r = 3;
    for (const auto& [caption, w] : rows) {
        sv->addWidget(new QLabel(QString::fromLatin1(caption), this), r, 0, 1, 2);
        sv->addWidget(w, r++, 2, 1, 2);
    }
    sv->addWidget(cmdPaymentOptions, r++, 0, 1, 4);

    fraPayment = new QFrame(this);
    fraPayment->setObjectName(QStringLiteral("fraPayment"));
    fraPayment->setFrameShape(QFrame::Box);
    auto* pg = new QGridLayout(fraPayment);
    txtCashAmt = box(fraPayment, QStringLiteral("txtCashAmt"));
    txtCardAmt = box(fraPayment, QStringLiteral("txtCardAmt"));
    cboCardAccountName1 = pickList(fraPayment, QStringLiteral("cboCardAccountName1"));
    txtCardTransactionNo1 = box(fraPayment, QStringLiteral("txtCardTransactionNo1"));
    txteWalletAmt = box(fraPayment, QStringLiteral("txteWalletAmt"));
    cboeWalletAccountName = pickList(fraPayment, QStringLiteral("cboeWalletAccountName"));
    txteWalletTransactionNo = box(fraPayment, QStringLiteral("txteWalletTransactionNo"));
    txtChequeAmt = box(fraPayment, QStringLiteral("txtChequeAmt"));
    cboBankAccountName = pickList(fraPayment, QStringLiteral("cboBankAccountName"));
    txtBankTransactionNo = box(fraPayment, QStringLiteral("txtBankTransactionNo"));
    txtCreditAmt = box(fraPayment, QStringLiteral("txtCreditAmt"));
    cboPaymentMode = pickList(fraPayment, QStringLiteral("cboPaymentMode"));
    cmdOK = button(fraPayment, QStringLiteral("cmdOK"), QStringLiteral("OK"));
    const std::pair<const char*, QWidget*> pay[] = {
        {"Cash Amt", txtCashAmt},          {"Card Amt", txtCardAmt},
        {"Card Account", cboCardAccountName1}, {"Card Trans. No.", txtCardTransactionNo1},
        {"eWallet Amt", txteWalletAmt},    {"eWallet Account", cboeWalletAccountName},
        {"eWallet Trans. No.", txteWalletTransactionNo}, {"Cheque Amt", txtChequeAmt},
        {"Bank Account", cboBankAccountName}, {"Transaction Ref. No.", txtBankTransactionNo},
        {"Credit Amt", txtCreditAmt},      {"To Account of", cboPaymentMode}};
    int pr = 0;
    for (const auto& [caption, w] : pay) {
        pg->addWidget(new QLabel(QString::fromLatin1(caption), fraPayment), pr, 0);
        pg->addWidget(w, pr++, 1);
    }
    pg->addWidget(cmdOK, pr, 1);
    fraPayment->hide();
    sv->addWidget(fraPayment, r, 0, 1, 4);
    g->addLayout(sv, 2, 2, 1, 2);

    // Next visit, photo, attachments, commands.
    txtVisitDay = box(this, QStringLiteral("txtVisitDay"));
    dtpNextVisitDate = new QDateEdit(this);
    dtpNextVisitDate->setObjectName(QStringLiteral("dtpNextVisitDate"));
    dtpNextVisitDate->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    txtPhoto = box(this, QStringLiteral("txtPhoto"));
    Grid2 = new QTableWidget(0, 3, this);
    Grid2->setObjectName(QStringLiteral("Grid2"));
    Grid2->setHorizontalHeaderLabels({QStringLiteral("Title"), QStringLiteral("File Name & Path"), QStringLiteral("See")});
    Grid2->horizontalHeader()->setStretchLastSection(true);
    Grid2->setMaximumHeight(90);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("After Days"), this));
    bottom->addWidget(txtVisitDay);
    bottom->addWidget(new QLabel(QStringLiteral("Next Visit"), this));
    bottom->addWidget(dtpNextVisitDate);
    bottom->addWidget(new QLabel(QStringLiteral("Photo"), this));
    bottom->addWidget(txtPhoto, 1);
    auto* cmdPhoto = button(this, QStringLiteral("cmdPhoto"), QStringLiteral("..."));
    auto* cmdSeePhoto = button(this, QStringLiteral("cmdSeePhoto"), QStringLiteral("See"));
    bottom->addWidget(cmdPhoto);
    bottom->addWidget(cmdSeePhoto);
    g->addLayout(bottom, 3, 0, 1, 2);
    g->addWidget(Grid2, 3, 2, 1, 2);
    cmdSave = button(this, QStringLiteral("cmdSave"), QStringLiteral("&Save"));
    cmdDelete = button(this, QStringLiteral("cmdDelete"), QStringLiteral("&Delete"));
    cmdCopy = button(this, QStringLiteral("cmdCopy"), QStringLiteral("C&opy"));
    cmdPrint = button(this, QStringLiteral("cmdPrint"), QStringLiteral("&Print"));
    cmdClose = button(this, QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    auto* cmds = new QHBoxLayout;
    for (FaceButton* b : {cmdSave, cmdDelete, cmdCopy, cmdPrint, cmdClose}) {
        b->setMinimumSize(90, 28);
        cmds->addWidget(b);
    }
    g->addLayout(cmds, 4, 0, 1, 4);

    connect(cmdSave, &FaceButton::clicked, this, &frmPatientEntry::cmdSave_Click);
    connect(cmdDelete, &FaceButton::clicked, this, &frmPatientEntry::cmdDelete_Click);
    connect(cmdCopy, &FaceButton::clicked, this, &frmPatientEntry::cmdCopy_Click);
    connect(cmdPrint, &FaceButton::clicked, this, &frmPatientEntry::cmdPrint_Click);
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);
    connect(cmdPaymentOptions, &FaceButton::clicked, this, &frmPatientEntry::togglePayment);
    connect(cmdOK, &FaceButton::clicked, this, [this] {
        fraPayment->hide();
        txtLongNarration->setFocus();
    });
    connect(txtDiscountPercentage, &QLineEdit::textEdited, this, [this] {
        txtDiscountAmt->setText(amountText(discountForPercentage(Val(txtSubTotal->text()), Val(txtDiscountPercentage->text()))));
        txtTotalAmount->setText(amountText(Val(txtSubTotal->text()) - Val(txtDiscountAmt->text())));
    });
    connect(txtDiscountAmt, &QLineEdit::textEdited, this,
            [this] { txtTotalAmount->setText(amountText(Val(txtSubTotal->text()) - Val(txtDiscountAmt->text()))); });
    for (QLineEdit* e : {txtCashAmt, txtCardAmt, txteWalletAmt, txtChequeAmt, txtCreditAmt})
        connect(e, &QLineEdit::textEdited, this, &frmPatientEntry::CalculateAllAmt);
    connect(txtVisitDay, &QLineEdit::textEdited, this,
            [this] { dtpNextVisitDate->setDate(dtpDate->date().addDays(static_cast<qint64>(Val(txtVisitDay->text())))); });
    connect(cmdPhoto, &FaceButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Photo"));
        if (path.isEmpty()) return;
        if (const auto problem = photoProblem(path)) showMessageBox(QMessageBox::Information, QString(), *problem);
        else txtPhoto->setText(path);
    });
    connect(cmdSeePhoto, &FaceButton::clicked, this, [this] {
        if (const auto problem = openStoredFile(txtPhoto->text())) showMessageBox(QMessageBox::Information, QString(), *problem);
    });
    connect(Grid2, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { openAttachment(row); });

    auto* keys = new KeyPreview(this, [this](QObject* target, QKeyEvent* e) { return onKey(target, e->key(), e->modifiers()); });
    keys->setEnterOrder({QStringLiteral("txtMorning"), QStringLiteral("txtAfternoon"), QStringLiteral("txtEvening"),
                         QStringLiteral("txtNoon"), QStringLiteral("txtDuration"), QStringLiteral("txtTotal"),
                         QStringLiteral("txtMedicineRemarks")});
    keys->setEscape([this] {
        if (askYesNo(QString(), QStringLiteral("Do you want to close this window?"))) close();
    });

    MasterRefresh::listen(QStringLiteral("PATIENT"), this, [this] { LoadAllOPDRecord(); });
    MasterRefresh::listen(QStringLiteral("PATIENTENTRY"), this, [this] { LoadAllItem(); });
    MasterRefresh::listen(QStringLiteral("PatientEntry"), this, [this] { LoadAllService(); });
    for (const char* tag : {"PATIENTCARD", "PATIENTEWALLET", "PATIENTBANK"})
        MasterRefresh::listen(QString::fromLatin1(tag), this, [this] { LoadAllBank(); });
    MasterRefresh::listen(QStringLiteral("PATIENTCREDIT"), this, [this] { LoadAllPaymetMode(); });

    resize(1014, 653);
    runMasterAction(this, [this] {
        datepickaa(CompanyDb, {dtpDate, dtpNextVisitDate});
        setPickerDate(dtpDate, QDate::currentDate());
        LoadAllBank();
        LoadAllService();
        LoadAllPaymetMode();
        LoadAllItem();
        const auto area = positionRights(CompanyDb, RightArea::Purchase, Session.LoginUserPosition);
        if (area && !area->add && !area->modify) cmdSave->hide();
        if (area && !area->del) cmdDelete->hide();
    });
    CleanBox();
}

bool frmPatientEntry::updateMode() const { return cmdSave->text() != QLatin1String("&Save"); }

void frmPatientEntry::LoadAllOPDRecord() {
    runMasterAction(this, [this] {
        const auto entries = updateMode() ? visitEntries(CompanyDb, static_cast<qint64>(Val(txtStockID->text())))
                                          : visitEntries(CompanyDb);
        cboOPDNoDetail->clear();
        cboOPDNoDetail->addItem(kNoVisit, 0);
        for (const VisitEntry& e : entries) cboOPDNoDetail->addItem(e.line, e.voucherId);
        cboOPDNoDetail->setCurrentIndex(0);
    });
}

void frmPatientEntry::LoadAllItem() {
    cboItemName->clear();
    for (const auto& [id, name] : medicineNames(CompanyDb)) cboItemName->addItem(name, id);
    cboItemName->setCurrentIndex(-1);
}
void frmPatientEntry::LoadAllService() {
    cboServiceName->clear();
    for (const ServiceHeadRow& s : serviceHeadList(CompanyDb)) cboServiceName->addItem(s.name, s.id);
    if (cboServiceName->count() > 0) cboServiceName->setCurrentIndex(0);
}
void frmPatientEntry::LoadAllBank() {
    const QStringList names = bankTypeAccountNames(CompanyDb);
    for (QComboBox* c : {cboCardAccountName1, cboeWalletAccountName, cboBankAccountName}) fill(c, names);
}
void frmPatientEntry::LoadAllPaymetMode() { fill(cboPaymentMode, creditAccountNames(CompanyDb)); }

void frmPatientEntry::CleanBox() {
    cmdSave->setText(QStringLiteral("&Save"));
    cmdDelete->setEnabled(false);
    cmdCopy->setEnabled(false);
    cmdPrint->setEnabled(false);
    // The boxes of the screen, not the editors inside its lists and date pickers.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        if (!qobject_cast<QComboBox*>(e->parentWidget()) && !qobject_cast<QAbstractSpinBox*>(e->parentWidget())) e->clear();
    for (QPlainTextEdit* t : txtComplaints) t->clear();
    LV1->clear();
    // Charges and payment start empty for each patient, so nobody's split is posted to the next one.
    LvTransaction->clear();
    cboItemName->setCurrentIndex(-1);
    cboItemName->setEditText({});
    Grid2->setRowCount(0);
    fraPayment->hide();
    runMasterAction(this, [this] { txtVchNo->setText(QString::number(nextConsultationNo(CompanyDb))); });
    dtpNextVisitDate->setDate(dtpDate->date());
    TotAmt();
    CalculateAllAmt();
    LoadAllOPDRecord();
}

void frmPatientEntry::TotAmt() {
    const ChargeTotals t = chargeTotals(charges());
    lblTotalCharges->setText(amountText(t.subtotal));
    lblCount->setText(QStringLiteral("Count : %1").arg(t.count));
    txtSubTotal->setText(amountText(t.subtotal));
    txtTotalAmount->setText(amountText(t.total));
}

void frmPatientEntry::CalculateAllAmt() {
    const ChargeTotals t = chargeTotals(charges());
    txtReceiptAmt->setText(amountText(t.adjusted));
    txtBalanceAmt->setText(amountText(t.balance));
}

ChargesEntry frmPatientEntry::charges() const {
    ChargesEntry e;
    for (int i = 0; i < LvTransaction->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = LvTransaction->topLevelItem(i);
        e.services.push_back({static_cast<qint64>(Val(it->text(0))), it->text(1), Val(it->text(2))});
    }
    e.discountPercentage = Val(txtDiscountPercentage->text());
    e.discount = Val(txtDiscountAmt->text());
    PaymentSplit& s = e.split;
    s.cash = Val(txtCashAmt->text());
    s.card = Val(txtCardAmt->text());
    s.cardAccount = cboCardAccountName1->currentText();
    s.cardReference = txtCardTransactionNo1->text();
    s.eWallet = Val(txteWalletAmt->text());
    s.eWalletAccount = cboeWalletAccountName->currentText();
    s.eWalletReference = txteWalletTransactionNo->text();
    s.cheque = Val(txtChequeAmt->text());
    s.bankAccount = cboBankAccountName->currentText();
    s.bankReference = txtBankTransactionNo->text();
    s.credit = Val(txtCreditAmt->text());
    s.creditAccount = cboPaymentMode->currentText();
    return e;
}

Consultation frmPatientEntry::consultation() const {
    Consultation c;
    c.vchNo = static_cast<qint64>(Val(txtVchNo->text()));
    c.date = dtpDate->date();
    c.visitId = static_cast<qint64>(Val(txtStockID->text()));
    c.visitLine = cboOPDNoDetail->currentText();
    c.patientId = static_cast<qint64>(Val(txtPatientID->text()));
    c.patientIdText = txtPatientID1->text();
    for (QPlainTextEdit* t : txtComplaints) c.history << t->toPlainText();
    for (int i = 12; i <= 16; ++i) c.vitals << txtPatientDetails[i]->text();
    c.photo = txtPhoto->text();
    c.nextVisit = dtpNextVisitDate->date();
    c.remarks = txtLongNarration->text();
    for (int i = 0; i < LV1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = LV1->topLevelItem(i);
        PrescriptionLine l = it->data(0, Qt::UserRole).value<PrescriptionLine>();
        c.prescription.push_back(l);
    }
    c.charges = charges();
    for (int i = 0; i < Grid2->rowCount(); ++i) {
        auto text = [&](int col) { return Grid2->item(i, col) ? Grid2->item(i, col)->text() : QString(); };
        c.attachments.push_back({i, text(0), text(1)});
    }
    c.user = loggedInUser();
    return c;
}

void frmPatientEntry::GetPatientDetail(qint64 visitId) {
    const auto d = visitDetails(CompanyDb, visitId);
    if (!d) return;
    txtStockID->setText(QString::number(d->voucherId));
    const QString values[] = {typedDate(d->date), d->opdNo, d->patientName, d->guardianName, d->city, d->referredBy,
                              d->doctorName, d->bloodGroup, d->gender, d->age};
    for (int i = 0; i < 10; ++i) txtPatientDetails[i]->setText(values[i]);
    txtPatientDetails[11]->setText(d->mobile);
    for (int i = 0; i < 5; ++i) txtPatientDetails[12 + i]->setText(d->vitals.value(i));
    txtPatientDetails[17]->setText(d->patientIdText);
    txtPatientID->setText(QString::number(d->patientId));
    txtPatientID1->setText(d->patientIdText);
}

void frmPatientEntry::GetPatientIDDetail() {
    const QString id = txtPatientID1->text();
    if (!patientExists(CompanyDb, id)) {
        showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Invalid Patient ID"));
        return;
    }
    if (const auto visit = newestVisitOf(CompanyDb, id)) GetPatientDetail(*visit);
    txtComplaints[0]->setFocus();
}

void frmPatientEntry::GetItemDetail() {
    const auto m = medicineDefaults(CompanyDb, cboItemName->currentText());
    if (!m) return;
    txtMorning->setText(num(m->morning));
    txtAfternoon->setText(num(m->afternoon));
    txtEvening->setText(num(m->evening));
    txtNoon->setText(num(m->night));
    txtDuration->setText(num(m->days));
    txtMedicineRemarks->setText(m->remarks);
}

void frmPatientEntry::addPrescriptionLine() {
    runMasterAction(this, [this] {
        const auto m = medicineDefaults(CompanyDb, cboItemName->currentText());
        if (!cboItemName->currentText().isEmpty() && !m)
            throw PostingRefused(QStringLiteral("Medicine not found: %1").arg(cboItemName->currentText()), QStringLiteral("cboItemName"));
        PrescriptionLine l = prescriptionLine(m ? m->itemId : 0, cboItemName->currentText(), txtMorning->text(), txtAfternoon->text(),
                                              txtEvening->text(), txtNoon->text(), txtDuration->text(), txtTotal->text(),
                                              txtMedicineRemarks->text());
        if (m) {
            l.medicine = cboItemName->currentText();
            l.type = m->type;
            l.company = m->company;
        }
        auto* it = new QTreeWidgetItem(LV1, {QString::number(l.itemId), l.medicine, l.type, l.company, l.dosage(), num(l.days),
                                             num(l.total), l.remarks});
        it->setData(0, Qt::UserRole, QVariant::fromValue(l));
        for (QLineEdit* e : {txtMorning, txtAfternoon, txtEvening, txtNoon, txtDuration, txtTotal, txtMedicineRemarks}) e->clear();
        cboItemName->setFocus();
    });
}

void frmPatientEntry::addServiceLine() {
    if (cboServiceName->currentText().isEmpty()) {
        showMessageBox(QMessageBox::Information, applicationTitle(), QStringLiteral("Fill Up ServiceName"));
        return;
    }
    new QTreeWidgetItem(LvTransaction, {cboServiceName->currentData().toString(), cboServiceName->currentText(),
                                        num(Val(txtAmount->text()))});
    txtAmount->clear();
    cboServiceName->setFocus();
    TotAmt();
}

void frmPatientEntry::togglePayment() {
    if (fraPayment->isVisible()) {
        fraPayment->hide();
        return;
    }
    fraPayment->show();
    txtCashAmt->setFocus();
}

bool frmPatientEntry::onKey(QObject* target, int key, Qt::KeyboardModifiers mods) {
    if (key == Qt::Key_Delete && (target == LV1 || target == LvTransaction)) {
        auto* list = static_cast<QTreeWidget*>(target);
        delete list->currentItem();
        TotAmt();
        return true;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    if (mods & Qt::ControlModifier) return false;
    const QString name = target->objectName();
    auto focusTo = [](QWidget* w) {
        w->setFocus(Qt::TabFocusReason);
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
        return true;
    };
    if (target == cboOPDNoDetail) {
        GetPatientDetail(cboOPDNoDetail->currentData().toLongLong());
        return focusTo(txtPatientID1);
    }
    if (target == txtPatientID1) {
        if (txtPatientID1->text() == txtPatientDetails[17]->text() && !txtStockID->text().isEmpty()) return focusTo(txtComplaints[0]);
        GetPatientIDDetail();
        return true;
    }
    if (target == cboItemName || target == cboItemName->lineEdit()) {
        GetItemDetail();
        return focusTo(txtMorning);
    }
    if (target == txtTotal && txtTotal->text().isEmpty()) {
        txtTotal->setText(num(lineTotal(Val(txtMorning->text()), Val(txtAfternoon->text()), Val(txtEvening->text()),
                                        Val(txtNoon->text()), Val(txtDuration->text()))));
        return focusTo(txtMedicineRemarks);
    }
    if (target == txtMedicineRemarks) {
        addPrescriptionLine();
        return true;
    }
    if (target == cboServiceName) {
        if (const auto s = findServiceHead(CompanyDb, cboServiceName->currentText())) txtAmount->setText(num(s->price));
        return focusTo(txtAmount);
    }
    if (target == txtAmount) {
        addServiceLine();
        return true;
    }
    if (target == txtDiscountPercentage) return focusTo(txtDiscountAmt);
    if (target == txtDiscountAmt) return focusTo(cmdPaymentOptions);
    if (target == cmdPaymentOptions) {
        togglePayment();
        return true;
    }
    QWidget* order[] = {txtCashAmt, txtCardAmt, cboCardAccountName1, txtCardTransactionNo1, txteWalletAmt, cboeWalletAccountName,
                        txteWalletTransactionNo, txtChequeAmt, cboBankAccountName, txtBankTransactionNo, txtCreditAmt,
                        cboPaymentMode, cmdOK};
    for (int i = 0; i + 1 < 13; ++i)
        if (target == order[i]) return focusTo(order[i + 1]);
    if (target == cmdOK) {
        cmdOK->click();
        return true;
    }
    Q_UNUSED(name);
    return false;
}

void frmPatientEntry::cmdSave_Click() {
    TotAmt();
    CalculateAllAmt();
    const Consultation c = consultation();
    if (const auto problem = checkSplit(c.charges)) {
        showMessageBox(QMessageBox::Information, applicationTitle(), problem->text);
        if (problem->panel) fraPayment->show();
        if (auto* w = findChild<QWidget*>(problem->focus)) w->setFocus();
        return;
    }
    qint64 id = 0;
    const bool saved = runMasterAction(this, [&] {
        id = saveConsultation(CompanyDb, c, updateMode() ? static_cast<qint64>(Val(txtVoucherID->text())) : 0);
        stageConsultationReceipt(CompanyDb, RegisterDb, id);
    });
    if (!saved) return;
    showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Patient Entry Saved"));
    CleanBox();
    if (askQuestion(QMessageBox::Question, QStringLiteral("Receipt Preview"), QStringLiteral("Do you want to Print")) == QMessageBox::Yes)
        showReceipt();
}

void frmPatientEntry::cmdDelete_Click() {
    const QString text = QStringLiteral("Are you sure to Delete Voucher\r\nVch No. = %1 Dated: %2\r\n Patient Name : %3\r\n"
                                        "Deleting this voucher will erase all information about this voucher")
                             .arg(txtVchNo->text(), typedDate(dtpDate->date()), cboOPDNoDetail->currentText());
    if (askQuestion(QMessageBox::Critical, QString(), text) != QMessageBox::Yes) return;
    if (!runMasterAction(this, [this] { deleteConsultation(CompanyDb, static_cast<qint64>(Val(txtVoucherID->text())), loggedInUser()); })) return;
    showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Voucher Delete"));
    CleanBox();
}

void frmPatientEntry::cmdCopy_Click() {
    showMessageBox(QMessageBox::Warning, QString(), QStringLiteral("Voucher Copy Successfully"));
    runMasterAction(this, [this] { txtVchNo->setText(QString::number(nextConsultationNo(CompanyDb))); });
    setPickerDate(dtpDate, QDate::currentDate());
    cmdSave->setText(QStringLiteral("&Save"));
    cmdDelete->setEnabled(false);
    cmdPrint->setEnabled(false);
}

void frmPatientEntry::cmdPrint_Click() {
    if (runMasterAction(this, [this] { stageConsultationReceipt(CompanyDb, RegisterDb, static_cast<qint64>(Val(txtVoucherID->text()))); }))
        showReceipt();
}

void frmPatientEntry::showReceipt() { previewReport(consultationReceiptFile()); }

void frmPatientEntry::openAttachment(int row) {
    const QString path = Grid2->item(row, 1) ? Grid2->item(row, 1)->text() : QString();
    if (const auto problem = openStoredFile(path)) showMessageBox(QMessageBox::Information, QString(), *problem);
}

void frmPatientEntry::LoadPatientEntryForEdit(qint64 voucherId) {
    runMasterAction(this, [&] {
        const auto s = loadConsultation(CompanyDb, voucherId);
        if (!s) throw PostingRefused(QStringLiteral("Voucher not found (ID %1)").arg(voucherId));
        CleanBox();
        const Consultation& c = s->c;
        cmdSave->setText(QStringLiteral("&Update"));
        txtVoucherID->setText(QString::number(voucherId));
        txtVchNo->setText(QString::number(c.vchNo));
        setPickerDate(dtpDate, c.date);
        txtStockID->setText(QString::number(c.visitId));
        LoadAllOPDRecord();
        const int at = cboOPDNoDetail->findText(c.visitLine);
        if (at >= 0) cboOPDNoDetail->setCurrentIndex(at);
        else cboOPDNoDetail->setEditText(c.visitLine);
        GetPatientDetail(c.visitId);
        txtPatientID->setText(QString::number(c.patientId));
        txtPatientID1->setText(c.patientIdText);
        for (int i = 0; i < 6; ++i) txtComplaints[i]->setPlainText(c.history.value(i));
        for (int i = 0; i < 5; ++i) txtPatientDetails[12 + i]->setText(c.vitals.value(i));
        for (const PrescriptionLine& l : c.prescription) {
            auto* it = new QTreeWidgetItem(LV1, {QString::number(l.itemId), l.medicine, l.type, l.company, l.dosage(), num(l.days),
                                                 num(l.total), l.remarks});
            it->setData(0, Qt::UserRole, QVariant::fromValue(l));
        }
        for (const ServiceLine& sv : c.charges.services)
            new QTreeWidgetItem(LvTransaction, {QString::number(sv.serviceId), sv.name, num(sv.amount)});
        txtDiscountPercentage->setText(num(c.charges.discountPercentage));
        txtDiscountAmt->setText(num(c.charges.discount));
        const PaymentSplit& p = c.charges.split;
        txtCashAmt->setText(num(p.cash));
        txtCardAmt->setText(num(p.card));
        cboCardAccountName1->setCurrentText(p.cardAccount);
        txteWalletAmt->setText(num(p.eWallet));
        cboeWalletAccountName->setCurrentText(p.eWalletAccount);
        txteWalletTransactionNo->setText(p.eWalletReference);
        txtChequeAmt->setText(num(p.cheque));
        cboBankAccountName->setCurrentText(p.bankAccount);
        txtBankTransactionNo->setText(p.bankReference);
        txtCreditAmt->setText(num(p.credit));
        cboPaymentMode->setCurrentText(p.creditAccount);
        txtLongNarration->setText(c.remarks);
        txtPhoto->setText(c.photo);
        if (c.nextVisit.isValid()) dtpNextVisitDate->setDate(c.nextVisit);
        Grid2->setRowCount(0);
        for (const Attachment& a : c.attachments) {
            if (Grid2->rowCount() <= a.row) Grid2->setRowCount(a.row + 1);
            Grid2->setItem(a.row, 0, new QTableWidgetItem(a.title));
            Grid2->setItem(a.row, 1, new QTableWidgetItem(a.path));
        }
        TotAmt();
        txtReceiptAmt->setText(amountText(s->totals.adjusted));
        txtBalanceAmt->setText(amountText(s->totals.balance));
        cmdDelete->setEnabled(true);
        cmdCopy->setEnabled(true);
        cmdPrint->setEnabled(true);
    });
    Screens::get<frmPatientEntry>();
}

} // namespace vantrel
