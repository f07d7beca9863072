#include "opd/frmTransactionRegister.h"

#include "accounts/AccountScreens.h"
#include "common/Documents.h"
#include "common/Globals.h"
#include "common/SharedRoutinesExport.h"
#include "opd/OpdVisitLists.h"
#include "opd/OpdVisitSlip.h"
#include "platform/Dates.h"
#include "printing/Staging.h"
#include "printing/frmPrint1.h"
#include "ui/FaceButton.h"
#include "ui/Named.h"
#include "users/DatePickers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vantrel {

namespace {

const QStringList kSearchColumns = {QStringLiteral("Patient Name"), QStringLiteral("Doctor Name"), QStringLiteral("Series"),
                                    QStringLiteral("OPD No.")};

void applySearch(OpdListFilter& f, const QString& column, const QString& text) {
    if (text.isEmpty()) return;
    if (column == kSearchColumns[0]) f.patientName = text;
    else if (column == kSearchColumns[1]) f.doctor = text;
    else if (column == kSearchColumns[2]) f.series = text;
    else if (column == kSearchColumns[3]) f.opdNo = text;
}

} // namespace

frmTransactionRegister::frmTransactionRegister(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmTransactionRegister"));
    setWindowTitle(QStringLiteral("OPD REGISTER"));
    dtpFromDate = named(new QDateEdit(QDate::currentDate(), this), "dtpFromDate");
    dtpToDate = named(new QDateEdit(QDate::currentDate(), this), "dtpToDate");
    for (QDateEdit* d : {dtpFromDate, dtpToDate}) d->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    cboSearch = named(new QComboBox(this), "cboSearch");
    cboSearch1 = named(new QComboBox(this), "cboSearch1");
    for (QComboBox* c : {cboSearch, cboSearch1}) c->addItems(kSearchColumns);
    cboSearch1->setCurrentIndex(1);
    txtSearch = named(new QLineEdit(this), "txtSearch");
    txtSearch1 = named(new QLineEdit(this), "txtSearch1");
    cmdOK = named(newScreenButton(QStringLiteral("&OK"), this), "cmdOK");
    cmdPrint = named(newScreenButton(QStringLiteral("&Print"), this), "cmdPrint");
    cmdExport = named(newScreenButton(QStringLiteral("&Export"), this), "cmdExport");
    cmdClose = named(newScreenButton(QStringLiteral("&Close"), this), "cmdClose");
    LV1 = named(new QTreeWidget(this), "LV1");
    LV1->setRootIsDecorated(false);
    LV1->setAlternatingRowColors(true);
    LV1->setHeaderLabels({QStringLiteral("ID"), QStringLiteral("Date"), QStringLiteral("Vch No."), QStringLiteral("Series"),
                          QStringLiteral("Patient Name"), QStringLiteral("Address"), QStringLiteral("Mobile"), QStringLiteral("Doctor Name"),
                          QStringLiteral("Amount"), QStringLiteral("Mode")});
    LV1->setColumnHidden(0, true);
    txtTotal = named(new QLineEdit(this), "txtTotal");
    txtTotal->setReadOnly(true);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("From"), this));
    top->addWidget(dtpFromDate);
    top->addWidget(new QLabel(QStringLiteral("To "), this));
    top->addWidget(dtpToDate);
    top->addWidget(cboSearch);
    top->addWidget(txtSearch);
    top->addWidget(cboSearch1);
    top->addWidget(txtSearch1);
    for (FaceButton* b : {cmdOK, cmdPrint, cmdExport, cmdClose}) top->addWidget(b);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(new QLabel(QStringLiteral("Total Amt"), this));
    bottom->addWidget(txtTotal);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(headerLabel(this, QStringLiteral("OPD REGISTER")));
    outer->addLayout(top);
    outer->addWidget(LV1, 1);
    outer->addLayout(bottom);

    connect(cmdOK, &FaceButton::clicked, this, &frmTransactionRegister::cmdOK_Click);
    connect(cmdPrint, &FaceButton::clicked, this, &frmTransactionRegister::cmdPrint_Click);
    connect(cmdExport, &FaceButton::clicked, this, &frmTransactionRegister::cmdExport_Click);
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);
    connect(LV1, &QTreeWidget::itemActivated, this, &frmTransactionRegister::LV1_DblClick);
    runMasterAction(this, [this] { datepickaa(CompanyDb, {dtpFromDate, dtpToDate}); });
    resize(980, 600);
}

OpdListFilter frmTransactionRegister::filter() const {
    OpdListFilter f;
    applySearch(f, cboSearch->currentText(), txtSearch->text());
    applySearch(f, cboSearch1->currentText(), txtSearch1->text());
    return f;
}

void frmTransactionRegister::cmdOK_Click() {
    runMasterAction(this, [this] {
        const auto rows = opdVisits(CompanyDb, dtpFromDate->date(), dtpToDate->date(), filter());
        QList<QTreeWidgetItem*> items;
        items.reserve(qsizetype(rows.size()));
        for (const OpdVisitRow& r : rows)
            items.append(new QTreeWidgetItem({QString::number(r.voucherId), typedDate(r.date), QString::number(r.vchNo), r.series.toString(),
                                              r.patientName.toString(), r.address.toString(), r.mobile.toString(), r.doctor.toString(),
                                              QString::number(r.amount), r.paymentMode.toString()}));
        // A year's rows go in at once, painted once.
        LV1->setUpdatesEnabled(false);
        LV1->clear();
        LV1->addTopLevelItems(items);
        LV1->setUpdatesEnabled(true);
        txtTotal->setText(QString::number(totalCollection(rows), 'f', 2));
    });
}

void frmTransactionRegister::LV1_DblClick() {
    if (QTreeWidgetItem* item = LV1->currentItem()) Documents::open(kOpdKind, item->text(0).toLongLong());
}

void frmTransactionRegister::cmdPrint_Click() {
    runMasterAction(this, [this] {
        stageOpdRegister(CompanyDb, RegisterDb, dtpFromDate->date(), dtpToDate->date(), filter());
        previewReport(reportsFile(kOpdRegisterReport), frmPrint1::ZoomRegister);
    });
}

void frmTransactionRegister::cmdExport_Click() {
    runMasterAction(this, [this] { ExportListViewToExcel(*LV1->model()); });
}

} // namespace vantrel
