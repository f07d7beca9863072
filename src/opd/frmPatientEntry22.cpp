#include "opd/frmPatientEntry22.h"

#include "accounts/AccountScreens.h"
#include "accounts/Posting.h"
#include "common/Dialogs.h"
#include "common/Globals.h"
#include "common/Session.h"
#include "common/SharedRoutines.h"
#include "messaging/SmsGateway.h"
#include "opd/ConsultationAttachments.h"
#include "opd/ConsultationPanels.h"
#include "opd/ConsultationPrint.h"
#include "opd/ConsultationSms.h"
#include "platform/Dates.h"
#include "platform/Numbers.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"
#include "users/DatePickers.h"
#include "users/Rights.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFileInfo>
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

const char* const kNoteCaptions[6] = {"Complaints", "Past Patient Details", "Investigations", "Findings", "Final Diagnostic", "Remarks"};
const char* const kTabCaptions[4] = {"&1. Visit ", "&2. Prescriptions", "&3. Receipt", "&4. History"};
constexpr OleColour kTabColour = 0xB18D30;  // RGB(48, 141, 177)
constexpr OleColour kWhite = 0xFFFFFF;
constexpr int kGridRows = 11;
// Attachment grid columns.
enum { ColId, ColTitle, ColAdd, ColPath, ColSee, ColDel, ColCount };

QFrame* panelFrame(QWidget* parent, const QString& name) {
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setFrameShape(QFrame::StyledPanel);
    return f;
}

QTableWidgetItem* cell(const QString& text, bool editable) {
    auto* it = new QTableWidgetItem(text);
    if (!editable) it->setFlags(it->flags() & ~Qt::ItemIsEditable);
    return it;
}

} // namespace

frmPatientEntry22::frmPatientEntry22(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmPatientEntry22"));
    setWindowTitle(QStringLiteral("PATIENT ENTRY"));
    auto* page = new QVBoxLayout(this);

    // Header bar.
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

    // Visit and patient.
    fraMain = panelFrame(this, QStringLiteral("fraMain"));
    auto* mg = new QGridLayout(fraMain);
    cboOPDNoDetail = namedPickList(fraMain, QStringLiteral("cboOPDNoDetail"));
    cboOPDNoDetail->setMinimumWidth(320);
    mg->addWidget(new QLabel(QStringLiteral("OPD No. / Patient Details : "), fraMain), 0, 0);
    mg->addWidget(cboOPDNoDetail, 0, 1, 1, 2);
    auto* cmdSearch = namedButton(fraMain, QStringLiteral("cmdEdit(4)"), QStringLiteral("Search"));
    mg->addWidget(cmdSearch, 0, 3);
    // The edit buttons that open a master; 4 to 6 have handlers of their own.
    auto editButton = [this](QWidget* parent, int index, const QString& caption) {
        FaceButton* b = namedButton(parent, QStringLiteral("cmdEdit(%1)").arg(index), caption);
        connect(b, &FaceButton::clicked, this, [this, index] { cmdEdit_Click(index); });
        return b;
    };
    mg->addWidget(editButton(fraMain, 0, QStringLiteral("New")), 0, 4);
    mg->addWidget(editButton(fraMain, 1, QStringLiteral("Edit")), 0, 5);
    // Three by three: column 1 OPD number, date, age; column 2 patient, guardian, referred by;
    // column 3 city, mobile, doctor.
    const int place[9][2] = {{1, 0}, {2, 0}, {1, 1}, {2, 1}, {1, 2}, {2, 2}, {3, 0}, {3, 1}, {3, 2}};
    for (int i = 0; i < 9; ++i) {
        lblPerson[i] = new QLabel(fraMain);
        lblPerson[i]->setObjectName(QStringLiteral("lblPerson(%1)").arg(i));
        lblPerson[i]->setMinimumWidth(220);
        mg->addWidget(lblPerson[i], place[i][0], place[i][1]);
    }
    page->addWidget(fraMain);

    // Patient search.
    fraSearch = panelFrame(this, QStringLiteral("fraSearch"));
    auto* sg = new QGridLayout(fraSearch);
    auto* lblClose = namedButton(fraSearch, QStringLiteral("lblClose"), QStringLiteral("PATIENT RECORD   X"));
    sg->addWidget(lblClose, 0, 0, 1, 6);
    const char* const searchCaptions[3] = {"Patient Name", "Gurdian Name", "Mobile No."};
    for (int i = 0; i < 3; ++i) {
        txtSearch[i] = namedBox(fraSearch, QStringLiteral("txtSearch(%1)").arg(i + 4));
        sg->addWidget(new QLabel(QString::fromLatin1(searchCaptions[i]), fraSearch), 1, i * 2);
        sg->addWidget(txtSearch[i], 1, i * 2 + 1);
    }
    LvSearch = namedLineList(fraSearch, QStringLiteral("LvSearch"),
                             {QStringLiteral("ID"), QStringLiteral("Date"), QStringLiteral("OPD No."), QStringLiteral("Patient Name"),
                              QStringLiteral("City"), QStringLiteral("Age"), QStringLiteral("Mobile"), QStringLiteral("Doctor Name")});
    LvSearch->setColumnHidden(0, true);
    sg->addWidget(LvSearch, 2, 0, 1, 6);
    sg->addWidget(new QLabel(QStringLiteral("Double Click the Select Patient Record; Use * for advance Search"), fraSearch), 3, 0, 1, 6);
    fraSearch->hide();
    page->addWidget(fraSearch);

    // Visit tabs and their areas, which share one place.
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
        txtComplaints[i]->setTabChangesFocus(true);
        vg->addWidget(new QLabel(QString::fromLatin1(kNoteCaptions[i]), fraVisit), (i / 2) * 2, i % 2);
        vg->addWidget(txtComplaints[i], (i / 2) * 2 + 1, i % 2);
    }
    fraPrescriptions = panelFrame(this, QStringLiteral("fraPrescriptions"));
    auto* pl = new QVBoxLayout(fraPrescriptions);
    rx_ = new PrescriptionPanel(fraPrescriptions);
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
    dtpNextVisitDate = new QDateEdit(fraReceipt);
    dtpNextVisitDate->setObjectName(QStringLiteral("dtpNextVisitDate"));
    dtpNextVisitDate->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    rl->addWidget(new QLabel(QStringLiteral("Visitor After Days"), fraReceipt), 1, 0);
    rl->addWidget(txtVisitDay, 1, 1);
    rl->addWidget(new QLabel(QStringLiteral("Next Visit Date"), fraReceipt), 1, 2);
    rl->addWidget(dtpNextVisitDate, 1, 3);
    auto* serviceEdits = new QHBoxLayout;
    serviceEdits->addStretch();
    serviceEdits->addWidget(editButton(fraReceipt, 8, QStringLiteral("New Service")));
    serviceEdits->addWidget(editButton(fraReceipt, 9, QStringLiteral("Edit Service")));
    rl->addLayout(serviceEdits, 2, 0, 1, 4);
    for (QFrame* f : {fraVisit, fraPrescriptions, fraReceipt}) {
        f->setStyleSheet(QStringLiteral("QFrame#%1 { background: rgb(237, 243, 243); }").arg(f->objectName()));
        stack->addWidget(f, 0, 0);
    }
    page->addLayout(stack, 1);

    // Attachments.
    fraAttachements = panelFrame(this, QStringLiteral("fraAttachements"));
    auto* al = new QGridLayout(fraAttachements);
    al->addWidget(new QLabel(QStringLiteral("Attachments with this Voucher"), fraAttachements), 0, 0);
    auto* addRow = namedButton(fraAttachements, QStringLiteral("cmdEdit(5)"), QStringLiteral("Add Row"));
    auto* done = namedButton(fraAttachements, QStringLiteral("cmdEdit(6)"), QStringLiteral("Done"));
    al->addWidget(addRow, 0, 1);
    al->addWidget(done, 0, 2);
    Grid2 = new QTableWidget(0, ColCount, fraAttachements);
    Grid2->setObjectName(QStringLiteral("Grid2"));
    Grid2->setHorizontalHeaderLabels({QStringLiteral("id"), QStringLiteral("Title"), QStringLiteral("Add"),
                                      QStringLiteral("File Name & Path"), QStringLiteral("See"), QStringLiteral("Del")});
    Grid2->setColumnHidden(ColId, true);
    Grid2->horizontalHeader()->setSectionResizeMode(ColPath, QHeaderView::Stretch);
    al->addWidget(Grid2, 1, 0, 1, 3);
    fraAttachements->hide();
    page->addWidget(fraAttachements);

    // Hidden holders.
    txtVoucherID = namedBox(this, QStringLiteral("txtVoucherID"));
    txtVchNo = namedBox(this, QStringLiteral("txtVchNo"));
    txtStockID = namedBox(this, QStringLiteral("txtStockID"));
    dtpDate = new QDateEdit(this);
    dtpDate->setObjectName(QStringLiteral("dtpDate"));
    for (QWidget* w : std::initializer_list<QWidget*>{txtVoucherID, txtVchNo, txtStockID, dtpDate}) w->hide();

    connect(cmdNew, &FaceButton::clicked, this, &frmPatientEntry22::cmdNew_Click);
    connect(cmdDelete, &FaceButton::clicked, this, &frmPatientEntry22::cmdDelete_Click);
    connect(cmdPrint, &FaceButton::clicked, this, &frmPatientEntry22::cmdPrint_Click);
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);
    connect(cmdAttach, &FaceButton::clicked, this, [this] {
        // An empty grid gets its rows; rows already filled stay, so reopening loses no file.
        if (Grid2->rowCount() == 0) Grid2Load();
        fraAttachements->show();
    });
    connect(addRow, &FaceButton::clicked, this, [this] {
        const int row = Grid2->rowCount();
        Grid2->insertRow(row);
        Grid2->setItem(row, ColAdd, cell(QStringLiteral("..."), false));
        Grid2->setItem(row, ColSee, cell(QStringLiteral("See"), false));
        Grid2->setItem(row, ColDel, cell(QStringLiteral("Del"), false));
    });
    connect(done, &FaceButton::clicked, this, &frmPatientEntry22::attachmentsDone);
    connect(Grid2, &QTableWidget::cellClicked, this, &frmPatientEntry22::onGridCell);
    for (int i = 0; i < 4; ++i) connect(cmdVisit[i], &FaceButton::clicked, this, [this, i] { showTab(i); });
    connect(cmdSearch, &FaceButton::clicked, this, [this] { fraSearch->setVisible(!fraSearch->isVisible()); });
    connect(lblClose, &FaceButton::clicked, fraSearch, &QWidget::hide);
    for (QLineEdit* e : txtSearch) connect(e, &QLineEdit::textChanged, this, &frmPatientEntry22::LvLoadSearch);
    connect(LvSearch, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* it) {
        if (!it) return;
        GetPatientDetail(it->text(0).toLongLong());
        fraSearch->hide();
    });
    connect(txtVisitDay, &QLineEdit::textEdited, this,
            [this] { dtpNextVisitDate->setDate(dtpDate->date().addDays(static_cast<qint64>(Val(txtVisitDay->text())))); });

    auto* keys = new KeyPreview(this, [this](QObject* target, QKeyEvent* e) { return onKey(target, e->key()); });
    keys->setEnterOrder(PrescriptionPanel::enterOrder());
    keys->setEscape([this] {
        if (fraSearch->isVisible()) fraSearch->hide();
        else close();
    });

    resize(1014, 680);
    runMasterAction(this, [this] {
        datepickaa(CompanyDb, {dtpDate, dtpNextVisitDate});
        rx_->LoadAllItem();
        money_->LoadAllBank();
        money_->LoadAllService();
        money_->LoadAllPaymetMode();
        const auto area = positionRights(CompanyDb, RightArea::Purchase, Session.LoginUserPosition);
        if (area && !area->add) cmdNew->hide();
    });
    setPickerDate(dtpDate, QDate::currentDate());
    CleanBox();
    // At opening the prescription shows above the notes until a tab is chosen.
    fraPrescriptions->show();
}

bool frmPatientEntry22::idleOrNew() const {
    return cmdNew->text() == QLatin1String("&New") || cmdNew->text() == QLatin1String("&Save");
}

void frmPatientEntry22::showTab(int index) {
    if (index == 3) return;  // history shows no area of its own
    QFrame* areas[] = {fraVisit, fraPrescriptions, fraReceipt};
    for (int i = 0; i < 3; ++i) areas[i]->setVisible(i == index);
    if (index == 2) fraReceipt->setEnabled(true);
    for (int i = 0; i < 4; ++i) {
        cmdVisit[i]->setBackColor(i == index ? kTabColour : kWhite);
        cmdVisit[i]->setForeColor(i == index ? kWhite : kTabColour);
    }
    if (index == 1) rx_->cboItemName->setFocus();
    if (index == 2) money_->cboServiceName->setFocus();
}

void frmPatientEntry22::LoadAllOPDRecord() {
    runMasterAction(this, [this] {
        const auto entries = idleOrNew() ? visitEntries(CompanyDb) : visitEntries(CompanyDb, static_cast<qint64>(Val(txtStockID->text())));
        cboOPDNoDetail->clear();
        for (const VisitEntry& e : entries) cboOPDNoDetail->addItem(e.line, e.voucherId);
        cboOPDNoDetail->addItem(kNoVisit, 0);
        cboOPDNoDetail->setCurrentIndex(0);
    });
}

void frmPatientEntry22::GetPatientDetail(qint64 visitId) {
    const auto d = visitDetails(CompanyDb, visitId);
    if (!d) return;
    visit_ = d;
    txtStockID->setText(QString::number(d->voucherId));
    const QStringList labels = personLabels(*d);
    for (int i = 0; i < 9; ++i) lblPerson[i]->setText(labels[i]);
}

void frmPatientEntry22::LvLoadSearch() {
    LvSearch->clear();
    runMasterAction(this, [this] {
        for (const VisitSearchRow& r : searchVisits(CompanyDb, txtSearch[0]->text(), txtSearch[1]->text(), txtSearch[2]->text()))
            new QTreeWidgetItem(LvSearch, {QString::number(r.voucherId), typedDate(r.date), QString::number(r.vchNo), r.patientName, r.city,
                                           r.age, r.mobile, r.doctorName});
    });
}

void frmPatientEntry22::Grid2Load() {
    Grid2->setRowCount(0);
    for (int i = 0; i < kGridRows; ++i) {
        Grid2->insertRow(i);
        Grid2->setItem(i, ColAdd, cell(QStringLiteral("..."), false));
        Grid2->setItem(i, ColSee, cell(QStringLiteral("See"), false));
        Grid2->setItem(i, ColDel, cell(QStringLiteral("Del"), false));
    }
}

void frmPatientEntry22::attachmentsDone() {
    fraAttachements->hide();
    int files = 0;
    for (int i = 0; i < Grid2->rowCount(); ++i)
        if (Grid2->item(i, ColPath) && !Grid2->item(i, ColPath)->text().isEmpty()) ++files;
    if (files > 0) cmdAttach->setText(QStringLiteral("Attach = %1").arg(files));
}

void frmPatientEntry22::onGridCell(int row, int column) {
    if (column == ColAdd) {
        const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Attach"), {},
                                                          QStringLiteral("Apps (*.jpg);;All files (*.*)"));
        if (path.isEmpty()) return;
        Grid2->setItem(row, ColTitle, cell(QFileInfo(path).fileName(), true));
        Grid2->setItem(row, ColPath, cell(path, true));
    } else if (column == ColSee) {
        const QString path = Grid2->item(row, ColPath) ? Grid2->item(row, ColPath)->text() : QString();
        if (const auto problem = openStoredFile(path)) showMessageBox(QMessageBox::Information, QString(), *problem);
    } else if (column == ColDel && row >= 0) {
        Grid2->removeRow(row);
    }
}

void frmPatientEntry22::CleanBox() {
    for (QPlainTextEdit* t : txtComplaints) t->clear();
    rx_->clear();
    for (QLabel* l : lblPerson) l->clear();
    cmdNew->setText(QStringLiteral("&New"));
    cmdNew->setCaption(QStringLiteral("&New"));
    cmdDelete->setEnabled(false);
    cmdPrint->setEnabled(false);
    for (QFrame* f : {fraMain, fraPrescriptions, fraVisit, fraReceipt}) f->setEnabled(false);
    showTab(0);
    Grid2->setRowCount(0);
    cmdAttach->setText(QStringLiteral("&Attach"));
    cmdAttach->setCaption(QStringLiteral("&Attach"));
    fraAttachements->hide();
    // Charges and payment start empty for each patient, so nobody's split is posted to the next one.
    money_->clear();
    txtVisitDay->clear();
    dtpNextVisitDate->setDate(dtpDate->date());
    visit_.reset();
    loaded_.reset();
    for (QLineEdit* e : {txtVoucherID, txtVchNo, txtStockID}) e->clear();
    LoadAllOPDRecord();
}

Consultation frmPatientEntry22::consultation() const {
    Consultation c = loaded_.value_or(Consultation{});
    c.vchNo = static_cast<qint64>(Val(txtVchNo->text()));
    c.date = dtpDate->date();
    c.visitId = static_cast<qint64>(Val(txtStockID->text()));
    // A visit taken up here brings its line, patient and vitals; one kept from loading keeps them as stored.
    if (!loaded_ || loaded_->visitId != c.visitId) c.visitLine = cboOPDNoDetail->currentText();
    if (visit_ && (!loaded_ || loaded_->visitId != c.visitId)) {
        c.patientId = visit_->patientId;
        c.patientIdText = visit_->patientIdText;
        c.vitals = visit_->vitals;
    }
    c.history.clear();
    for (QPlainTextEdit* t : txtComplaints) c.history << t->toPlainText();
    c.nextVisit = dtpNextVisitDate->date();
    c.remarks = money_->txtLongNarration->text();
    c.prescription = rx_->lines();
    c.charges = money_->entry();
    c.attachments.clear();
    for (int i = 0; i < Grid2->rowCount(); ++i) {
        auto text = [&](int col) { return Grid2->item(i, col) ? Grid2->item(i, col)->text() : QString(); };
        if (!text(ColTitle).isEmpty()) c.attachments.push_back({i, text(ColTitle), text(ColPath)});
    }
    c.user = loggedInUser();
    return c;
}

bool frmPatientEntry22::onKey(QObject* target, int key) {
    if (rx_->onKey(target, key) || money_->onKey(target, key)) return true;
    if (key == Qt::Key_F3 && target == cboOPDNoDetail) {
        cmdEdit_Click(0);
        return true;
    }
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
        if (visit == 0) return true;
        GetPatientDetail(visit);
        if (fraVisit->isVisible()) txtComplaints[0]->setFocus(Qt::TabFocusReason);
        return true;
    }
    return false;
}

void frmPatientEntry22::cmdNew_Click() {
    if (cmdNew->text() == QLatin1String("&New")) {
        cmdNew->setText(QStringLiteral("&Save"));
        cmdNew->setCaption(QStringLiteral("&Save"));
        for (QFrame* f : {fraMain, fraPrescriptions, fraVisit}) f->setEnabled(true);
        cboOPDNoDetail->setFocus();
        return;
    }
    save();
}

void frmPatientEntry22::save() {
    money_->TotAmt();
    money_->CalculateAllAmt();
    Consultation c = consultation();
    if (const auto problem = checkSplit(c.charges)) {
        showTab(2);
        money_->showProblem(*problem);
        return;
    }
    if (c.visitId == 0) {
        showMessageBox(QMessageBox::Information, QString(), QStringLiteral("No Record to Saved"));
        cboOPDNoDetail->setFocus();
        return;
    }
    const bool update = cmdNew->text() == QLatin1String("&Update");
    qint64 id = 0;
    const bool saved = runMasterAction(this, [&] {
        if (!update) c.vchNo = nextConsultationNo(CompanyDb);
        id = saveConsultation(CompanyDb, c, update ? static_cast<qint64>(Val(txtVoucherID->text())) : 0);
    });
    if (!saved) return;
    txtVoucherID->setText(QString::number(id));
    txtVchNo->setText(QString::number(c.vchNo));
    // What follows the commit never undoes it: a failing print staging or text message is reported
    // and the screen still starts afresh, so the consultation is not saved twice.
    const bool staged = runMasterAction(this, [&] { stageConsultationReceipt(CompanyDb, RegisterDb, id); });
    QString reply;
    if (visit_ && !visit_->mobile.trimmed().isEmpty()) {
        std::optional<QString> text;
        runMasterAction(this, [&] {
            text = consultationSms(CompanyDb, {c.date, *visit_, c.nextVisit, Session.CurrentCompanyName, QDate::currentDate()});
        });
        if (text) reply = sendSmsFromScreen(this, visit_->mobile, *text).message;
    }
    const QString saidSaved = QStringLiteral("Patient Entry Saved");
    showMessageBox(QMessageBox::Information, QString(), reply.isEmpty() ? saidSaved : reply + QStringLiteral("\r") + saidSaved);
    CleanBox();
    if (!staged) return;
    if (askQuestion(QMessageBox::Question, QStringLiteral("Receipt Preview"), QStringLiteral("Do you want to Print")) == QMessageBox::Yes)
        showConsultationReceipt(RegisterDb);
}

void frmPatientEntry22::cmdDelete_Click() {
    const QString text = QStringLiteral("Are you sure to Delete Voucher\r\nVch No. = %1 Dated: %2\r\n Patient Name : %3\r\n"
                                        "Deleting this voucher will erase all information about this voucher")
                             .arg(txtVchNo->text(), typedDate(dtpDate->date()), cboOPDNoDetail->currentText());
    if (askQuestion(QMessageBox::Critical, QString(), text) != QMessageBox::Yes) return;
    if (!runMasterAction(this, [this] { deleteConsultation(CompanyDb, static_cast<qint64>(Val(txtVoucherID->text())), loggedInUser()); }))
        return;
    showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Voucher Delete"));
    CleanBox();
}

void frmPatientEntry22::cmdPrint_Click() {
    if (runMasterAction(this, [this] { stageConsultationReceipt(CompanyDb, RegisterDb, static_cast<qint64>(Val(txtVoucherID->text()))); }))
        showConsultationReceipt(RegisterDb);
}

void frmPatientEntry22::cmdEdit_Click(int index) {
    runMasterAction(this, [&] {
        switch (index) {
        case 0: openNewVisit(); break;
        case 1:
            if (const qint64 visit = cboOPDNoDetail->currentData().toLongLong(); visit != 0) openVisit(visit);
            break;
        case 2: openNewMedicine(); break;
        case 3: openMedicine(rx_->cboItemName->currentText()); break;
        case 8: openNewServiceHead(); break;
        case 9: openServiceHead(money_->cboServiceName->currentText()); break;
        default: break;
        }
    });
}

void frmPatientEntry22::LoadPatientEntryForEdit(qint64 voucherId) {
    runMasterAction(this, [&] {
        const auto s = loadConsultation(CompanyDb, voucherId);
        if (!s) throw PostingRefused(QStringLiteral("Voucher not found (ID %1)").arg(voucherId));
        CleanBox();
        const Consultation& c = s->c;
        loaded_ = c;
        const auto area = positionRights(CompanyDb, RightArea::Purchase, Session.LoginUserPosition);
        cmdNew->setText(QStringLiteral("&Update"));
        cmdNew->setCaption(QStringLiteral("&Update"));
        if (area && !area->modify) cmdNew->hide();
        for (QFrame* f : {fraMain, fraPrescriptions, fraVisit, fraReceipt}) f->setEnabled(true);
        txtVoucherID->setText(QString::number(voucherId));
        txtVchNo->setText(QString::number(c.vchNo));
        setPickerDate(dtpDate, c.date);
        txtStockID->setText(QString::number(c.visitId));
        LoadAllOPDRecord();
        const int at = cboOPDNoDetail->findData(c.visitId);
        if (at >= 0) cboOPDNoDetail->setCurrentIndex(at);
        GetPatientDetail(c.visitId);
        for (int i = 0; i < 6; ++i) txtComplaints[i]->setPlainText(c.history.value(i));
        rx_->setLines(c.prescription);
        money_->setEntry(c.charges, s->totals);
        money_->txtLongNarration->setText(c.remarks);
        if (c.nextVisit.isValid()) dtpNextVisitDate->setDate(c.nextVisit);
        if (!c.attachments.empty()) {
            Grid2Load();
            for (const Attachment& a : c.attachments) {
                while (Grid2->rowCount() <= a.row) Grid2->insertRow(Grid2->rowCount());
                Grid2->setItem(a.row, ColTitle, cell(a.title, true));
                Grid2->setItem(a.row, ColPath, cell(a.path, true));
            }
            cmdAttach->setText(QStringLiteral("Attach = %1").arg(c.attachments.size()));
        }
        cmdDelete->setEnabled(!area || area->del);
        cmdPrint->setEnabled(!area || area->print);
    });
}

} // namespace vantrel
