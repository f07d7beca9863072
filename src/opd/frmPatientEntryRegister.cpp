#include "opd/frmPatientEntryRegister.h"

#include "accounts/AccountScreens.h"
#include "common/Documents.h"
#include "common/Globals.h"
#include "common/SharedRoutinesExport.h"
#include "opd/ConsultationRegister.h"
#include "opd/ConsultationWriter.h"
#include "platform/Dates.h"
#include "printing/Staging.h"
#include "printing/frmPrint1.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"
#include "users/DatePickers.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

namespace vantrel {

namespace {

FaceButton* button(QWidget* parent, const QString& name, const QString& caption) {
    auto* b = new FaceButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->setCaption(caption);
    b->setMinimumSize(80, 26);
    return b;
}

QTreeWidget* list(QWidget* parent, const QStringList& headers) {
    auto* t = new QTreeWidget(parent);
    t->setObjectName(QStringLiteral("LV1"));
    t->setHeaderLabels(headers);
    t->setRootIsDecorated(false);
    t->setAlternatingRowColors(true);
    return t;
}

} // namespace

frmPatientEntryRegister::frmPatientEntryRegister(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmPatientEntryRegister"));
    setWindowTitle(QStringLiteral("OPD REGISTER"));
    auto* g = new QGridLayout(this);
    dtpFromDate = new QDateEdit(this);
    dtpFromDate->setObjectName(QStringLiteral("dtpFromDate"));
    dtpToDate = new QDateEdit(this);
    dtpToDate->setObjectName(QStringLiteral("dtpToDate"));
    for (QDateEdit* d : {dtpFromDate, dtpToDate}) {
        d->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
        d->setCalendarPopup(true);
    }
    cmdOK = button(this, QStringLiteral("cmdOK"), QStringLiteral("&OK"));
    cmdPrint = button(this, QStringLiteral("cmdPrint"), QStringLiteral("&Print"));
    cmdClose = button(this, QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    auto* header = headerLabel(this, QStringLiteral("PATIENT REGISTER"));
    g->addWidget(header, 0, 0);
    g->addWidget(new QLabel(QStringLiteral("From"), this), 0, 1);
    g->addWidget(dtpFromDate, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("To "), this), 0, 3);
    g->addWidget(dtpToDate, 0, 4);
    g->addWidget(cmdOK, 0, 5);
    g->addWidget(cmdPrint, 0, 6);
    g->addWidget(cmdClose, 0, 7);
    LV1 = list(this, {QStringLiteral("ID"), QStringLiteral("Date"), QStringLiteral("Vch No."), QStringLiteral("Patient Name"),
                      QStringLiteral("Father Name"), QStringLiteral("City"), QStringLiteral("Mobile"), QStringLiteral("Doctors"),
                      QStringLiteral("Next Visit")});
    LV1->setColumnHidden(0, true);
    g->addWidget(LV1, 1, 0, 1, 8);
    txtTotal = new QLineEdit(this);
    txtTotal->setObjectName(QStringLiteral("txtTotal"));
    txtTotal->setReadOnly(true);
    g->addWidget(new QLabel(QStringLiteral("Total Visit"), this), 2, 0);
    g->addWidget(txtTotal, 2, 1);
    connect(cmdOK, &FaceButton::clicked, this, &frmPatientEntryRegister::Lv1Load);
    connect(cmdPrint, &FaceButton::clicked, this, &frmPatientEntryRegister::cmdPrint_Click);
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);
    connect(LV1, &QTreeWidget::itemDoubleClicked, this, &frmPatientEntryRegister::LV1_DblClick);
    auto* keys = new KeyPreview(this);
    keys->setEscape([this] { close(); });
    resize(900, 520);
    runMasterAction(this, [this] {
        datepickaa(CompanyDb, {dtpFromDate, dtpToDate});
        const QDate last = CompanyDb.scalar(QStringLiteral("SELECT MAX(EntryDate) FROM Voucher")).toDate();
        setPickerDate(dtpFromDate, last.isValid() ? last : QDate::currentDate());
        setPickerDate(dtpToDate, last.isValid() ? last : QDate::currentDate());
    });
}

void frmPatientEntryRegister::Lv1Load() {
    runMasterAction(this, [this] {
        LV1->clear();
        for (const RegisterRow& r : consultationRegister(CompanyDb, dtpFromDate->date(), dtpToDate->date()))
            new QTreeWidgetItem(LV1, {QString::number(r.voucherId), typedDate(r.date), QString::number(r.vchNo), r.patientName,
                                      r.fatherName, r.city, r.mobile, r.doctor, r.nextVisit.isValid() ? typedDate(r.nextVisit) : QString()});
        txtTotal->setText(QString::number(LV1->topLevelItemCount()));
    });
}

void frmPatientEntryRegister::cmdPrint_Click() {
    const bool staged = runMasterAction(this, [this] {
        stageConsultationRegister(CompanyDb, RegisterDb, consultationRegister(CompanyDb, dtpFromDate->date(), dtpToDate->date()),
                                  dtpFromDate->date(), dtpToDate->date());
    });
    if (staged) previewReport(reportsFile(QStringLiteral("PatientRegister.rpt")));
}

void frmPatientEntryRegister::LV1_DblClick() {
    if (QTreeWidgetItem* it = LV1->currentItem()) Documents::open(kPatientEntry, it->text(0).toLongLong());
}

frmPatientBook::frmPatientBook(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmPatientBook"));
    setWindowTitle(QStringLiteral("Patient Book"));
    auto* g = new QGridLayout(this);
    const char* const captions[4] = {"Name", "Gurdain Name", "City", "Mobile"};
    for (int i = 0; i < 4; ++i) {
        txtSearch[i] = new QLineEdit(this);
        txtSearch[i]->setObjectName(i == 0 ? QStringLiteral("txtSearch") : QStringLiteral("txtSearch%1").arg(i));
        g->addWidget(new QLabel(QString::fromLatin1(captions[i]), this), 0, i);
        g->addWidget(txtSearch[i], 1, i);
        connect(txtSearch[i], &QLineEdit::textChanged, this, &frmPatientBook::LvLoad);
    }
    auto* cmdExport = button(this, QStringLiteral("cmdExport"), QStringLiteral("&Export"));
    g->addWidget(cmdExport, 1, 4);
    LV1 = list(this, {QStringLiteral("Patient ID"), QStringLiteral("Patient Name"), QStringLiteral("Gurdian Name"),
                      QStringLiteral("Address"), QStringLiteral("City"), QStringLiteral("Mobile"), QStringLiteral("Gender"),
                      QStringLiteral("Age"), QStringLiteral("Blood Group"), QStringLiteral("Date")});
    g->addWidget(LV1, 2, 0, 1, 5);
    txtTotal = new QLineEdit(this);
    txtTotal->setObjectName(QStringLiteral("txtTotal"));
    txtTotal->setReadOnly(true);
    g->addWidget(txtTotal, 3, 0);
    connect(cmdExport, &FaceButton::clicked, this, &frmPatientBook::cmdExport_Click);
    auto* keys = new KeyPreview(this);
    keys->setEscape([this] { close(); });
    resize(900, 520);
    LvLoad();
}

void frmPatientBook::LvLoad() {
    runMasterAction(this, [this] {
        LV1->clear();
        for (const PatientBookRow& p : patientBook(CompanyDb, txtSearch[0]->text(), txtSearch[1]->text(), txtSearch[2]->text(),
                                                   txtSearch[3]->text()))
            new QTreeWidgetItem(LV1, {p.patientIdText, p.name, p.guardian, p.address, p.city, p.mobile, p.gender, p.age,
                                      p.bloodGroup, p.registered});
        txtTotal->setText(QString::number(LV1->topLevelItemCount()));
    });
}

void frmPatientBook::cmdExport_Click() {
    runMasterAction(this, [this] { ExportListViewToExcel(*LV1->model()); });
}

} // namespace vantrel
