#include "opd/frmPatientEntry.h"

#include "accounts/AccountScreens.h"
#include "accounts/Posting.h"
#include "common/Dialogs.h"
#include "common/Globals.h"
#include "common/MasterRefresh.h"
#include "common/Screens.h"
#include "common/Session.h"
#include "common/SharedRoutines.h"
#include "opd/ConsultationAttachments.h"
#include "opd/ConsultationPanels.h"
#include "opd/ConsultationPrint.h"
#include "opd/ConsultationVisits.h"
#include "platform/Dates.h"
#include "platform/Numbers.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"
#include "users/DatePickers.h"
#include "users/Rights.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>

namespace vantrel {

namespace {

const char* const kDetailCaptions[18] = {"OPD Date :", "OPD No :", "Patient Name :", "Gurdian Name :", "City :", "Ref. By :",
                                         "Doctor Name :", "Blood Group :", "Gender :", "Age :", "Marital :", "Mobile : ",
                                         "Blood Press.", "Pulse :", "Temprature :", "Weight :", "Oxygen : ", "Patient ID :"};
const char* const kHistoryCaptions[6] = {"Brief History", "Past Patient Details", "Investigations", "Notes", "Remarks", "Diagnosis"};

} // namespace

frmPatientEntry::frmPatientEntry(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmPatientEntry"));
    setWindowTitle(QStringLiteral("PATIENT REGISTRATION"));
    setStyleSheet(QStringLiteral("frmPatientEntry { background: rgb(207, 232, 248); }"));
    setAttribute(Qt::WA_StyledBackground);
    auto* g = new QGridLayout(this);

    // Visit, number and date.
    cboOPDNoDetail = namedPickList(this, QStringLiteral("cboOPDNoDetail"));
    cboOPDNoDetail->setMinimumWidth(260);
    txtStockID = namedBox(this, QStringLiteral("txtStockID"));
    txtStockID->hide();
    txtVoucherID = namedBox(this, QStringLiteral("txtVoucherID"));
    txtVoucherID->hide();
    txtPatientID = namedBox(this, QStringLiteral("txtPatientID"));
    txtPatientID->hide();
    txtVchNo = namedBox(this, QStringLiteral("txtVchNo"));
    dtpDate = new QDateEdit(this);
    dtpDate->setObjectName(QStringLiteral("dtpDate"));
    dtpDate->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    txtPatientID1 = namedBox(this, QStringLiteral("txtPatientID1"));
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
        txtPatientDetails[i] = namedBox(this, QStringLiteral("txtPatientDetails(%1)").arg(i));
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

    // Prescription; services, discount and payment.
    rx_ = new PrescriptionPanel(this);
    g->addWidget(rx_, 2, 0, 1, 2);
    money_ = new ChargesPanel(this);
    g->addWidget(money_, 2, 2, 1, 2);

    // Next visit, photo, attachments, commands.
    txtVisitDay = namedBox(this, QStringLiteral("txtVisitDay"));
    dtpNextVisitDate = new QDateEdit(this);
    dtpNextVisitDate->setObjectName(QStringLiteral("dtpNextVisitDate"));
    dtpNextVisitDate->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    txtPhoto = namedBox(this, QStringLiteral("txtPhoto"));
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
    auto* cmdPhoto = namedButton(this, QStringLiteral("cmdPhoto"), QStringLiteral("..."));
    auto* cmdSeePhoto = namedButton(this, QStringLiteral("cmdSeePhoto"), QStringLiteral("See"));
    bottom->addWidget(cmdPhoto);
    bottom->addWidget(cmdSeePhoto);
    g->addLayout(bottom, 3, 0, 1, 2);
    g->addWidget(Grid2, 3, 2, 1, 2);
    cmdSave = namedButton(this, QStringLiteral("cmdSave"), QStringLiteral("&Save"));
    cmdDelete = namedButton(this, QStringLiteral("cmdDelete"), QStringLiteral("&Delete"));
    cmdCopy = namedButton(this, QStringLiteral("cmdCopy"), QStringLiteral("C&opy"));
    cmdPrint = namedButton(this, QStringLiteral("cmdPrint"), QStringLiteral("&Print"));
    cmdClose = namedButton(this, QStringLiteral("cmdClose"), QStringLiteral("&Close"));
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
    keys->setEnterOrder(PrescriptionPanel::enterOrder());
    keys->setEscape([this] {
        if (askYesNo(QString(), QStringLiteral("Do you want to close this window?"))) close();
    });

    MasterRefresh::listen(QStringLiteral("PATIENT"), this, [this] { LoadAllOPDRecord(); });
    MasterRefresh::listen(QStringLiteral("PATIENTENTRY"), this, [this] { rx_->LoadAllItem(); });
    MasterRefresh::listen(QStringLiteral("PatientEntry"), this, [this] { money_->LoadAllService(); });
    for (const char* tag : {"PATIENTCARD", "PATIENTEWALLET", "PATIENTBANK"})
        MasterRefresh::listen(QString::fromLatin1(tag), this, [this] { money_->LoadAllBank(); });
    MasterRefresh::listen(QStringLiteral("PATIENTCREDIT"), this, [this] { money_->LoadAllPaymetMode(); });

    resize(1014, 653);
    runMasterAction(this, [this] {
        datepickaa(CompanyDb, {dtpDate, dtpNextVisitDate});
        setPickerDate(dtpDate, QDate::currentDate());
        money_->LoadAllBank();
        money_->LoadAllService();
        money_->LoadAllPaymetMode();
        rx_->LoadAllItem();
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

void frmPatientEntry::CleanBox() {
    cmdSave->setText(QStringLiteral("&Save"));
    cmdDelete->setEnabled(false);
    cmdCopy->setEnabled(false);
    cmdPrint->setEnabled(false);
    // The boxes of the screen, not the editors inside its lists and date pickers.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        if (!qobject_cast<QComboBox*>(e->parentWidget()) && !qobject_cast<QAbstractSpinBox*>(e->parentWidget())) e->clear();
    for (QPlainTextEdit* t : txtComplaints) t->clear();
    rx_->clear();
    money_->clear();
    Grid2->setRowCount(0);
    runMasterAction(this, [this] { txtVchNo->setText(QString::number(nextConsultationNo(CompanyDb))); });
    dtpNextVisitDate->setDate(dtpDate->date());
    LoadAllOPDRecord();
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
    c.remarks = money_->txtLongNarration->text();
    c.prescription = rx_->lines();
    c.charges = money_->entry();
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

bool frmPatientEntry::onKey(QObject* target, int key, Qt::KeyboardModifiers mods) {
    if (rx_->onKey(target, key) || money_->onKey(target, key)) return true;
    if (key == Qt::Key_F3 && target == cboOPDNoDetail) {
        runMasterAction(this, [] { openNewVisit(); });
        return true;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    if (mods & Qt::ControlModifier) return false;
    if (target == cboOPDNoDetail) {
        GetPatientDetail(cboOPDNoDetail->currentData().toLongLong());
        txtPatientID1->setFocus(Qt::TabFocusReason);
        txtPatientID1->selectAll();
        return true;
    }
    if (target == txtPatientID1) {
        if (txtPatientID1->text() == txtPatientDetails[17]->text() && !txtStockID->text().isEmpty()) {
            txtComplaints[0]->setFocus(Qt::TabFocusReason);
            return true;
        }
        GetPatientIDDetail();
        return true;
    }
    return false;
}

void frmPatientEntry::cmdSave_Click() {
    money_->TotAmt();
    money_->CalculateAllAmt();
    const Consultation c = consultation();
    if (const auto problem = checkSplit(c.charges)) {
        money_->showProblem(*problem);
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

void frmPatientEntry::showReceipt() { showConsultationReceipt(RegisterDb); }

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
        rx_->setLines(c.prescription);
        money_->setEntry(c.charges, s->totals);
        money_->txtLongNarration->setText(c.remarks);
        txtPhoto->setText(c.photo);
        if (c.nextVisit.isValid()) dtpNextVisitDate->setDate(c.nextVisit);
        Grid2->setRowCount(0);
        for (const Attachment& a : c.attachments) {
            if (Grid2->rowCount() <= a.row) Grid2->setRowCount(a.row + 1);
            Grid2->setItem(a.row, 0, new QTableWidgetItem(a.title));
            Grid2->setItem(a.row, 1, new QTableWidgetItem(a.path));
        }
        cmdDelete->setEnabled(true);
        cmdCopy->setEnabled(true);
        cmdPrint->setEnabled(true);
    });
    Screens::get<frmPatientEntry>();
}

} // namespace vantrel
