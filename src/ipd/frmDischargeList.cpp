#include "ipd/frmDischargeList.h"

#include "accounts/AccountScreens.h"
#include "clinic/ClinicScreens.h"
#include "common/Globals.h"
#include "common/Screens.h"
#include "common/SharedRoutinesExport.h"
#include "ipd/DischargePrint.h"
#include "ipd/PatientLists.h"
#include "ipd/Treatment.h"
#include "ipd/frmDischarge.h"
#include "platform/Dates.h"
#include "printing/BillValues.h"
#include "printing/Designs.h"
#include "printing/Staging.h"
#include "printing/frmPrint1.h"
#include "printing/frmPrintBill.h"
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
#include <QTreeWidget>
#include <QVBoxLayout>

#include <tuple>

namespace vantrel {

namespace {

// Printing or exporting the book needs the print right of the discharge area.
bool mayPrintBook() { return mayPrintPatientList(RightArea::Discharge); }

} // namespace

frmDischargeList::frmDischargeList(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmDischargeList"));
    setWindowTitle(QStringLiteral("DISCHARGE BOOK"));
    std::tie(dtpFromDate, dtpToDate) = periodPickers(this);
    cmdOK = named(newScreenButton(QStringLiteral("&OK"), this), "cmdOK");
    cmdSearch = named(newScreenButton(QStringLiteral("&Search"), this), "cmdSearch");
    cmdNew = named(newScreenButton(QStringLiteral("&New"), this), "cmdNew");
    cmdPrint = named(newScreenButton(QStringLiteral("&Print"), this), "cmdPrint");
    cmdSendtoExcel = named(newScreenButton(QStringLiteral("E&xport"), this), "cmdSendtoExcel");
    cmdClose = named(newScreenButton(QStringLiteral("&Close"), this), "cmdClose");
    auto* header = new QLabel(QStringLiteral("DISCHARGE BOOK"), this);
    header->setObjectName(QStringLiteral("lblHeader"));
    header->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 13pt;"));
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("From Date"), this));
    top->addWidget(dtpFromDate);
    top->addWidget(new QLabel(QStringLiteral("To Date"), this));
    top->addWidget(dtpToDate);
    top->addWidget(header, 1, Qt::AlignCenter);
    for (FaceButton* b : {cmdOK, cmdSearch, cmdNew, cmdPrint, cmdSendtoExcel, cmdClose}) top->addWidget(b);

    Lv1 = named(new QTreeWidget(this), "Lv1");
    Lv1->setRootIsDecorated(false);
    Lv1->setAlternatingRowColors(true);
    Lv1->setHeaderLabels({QStringLiteral("Date"), QStringLiteral("ID"), QStringLiteral("No."), QStringLiteral("AccountID"),
                          QStringLiteral("Pat.ID"), QStringLiteral("Name"), QStringLiteral("City"), QStringLiteral("Mobile"),
                          QStringLiteral("DoctorName"), QStringLiteral("Balance"), QStringLiteral("Receipt"), QStringLiteral("Net Bal.")});
    Lv1->setColumnHidden(1, true);
    Lv1->setColumnHidden(3, true);
    Lv1->setColumnWidth(5, 200);

    auto* details = new QGridLayout;
    const auto value = [this](const char* name) {
        auto* l = named(new QLabel(this), name);
        l->setStyleSheet(QStringLiteral("background: rgb(225,245,253);"));
        return l;
    };
    lblAccountName = value("lblAccountName");
    lblRegdNo = value("lblRegdNo");
    lblAddress = value("lblAddress");
    lblCity = value("lblCity");
    lblMobile = value("lblMobile");
    lblWard = value("lblWard");
    const QList<QPair<QString, QLabel*>> cells{{QStringLiteral("Account Name :"), lblAccountName}, {QStringLiteral("Patient No. : "), lblRegdNo},
                                               {QStringLiteral("Address : "), lblAddress},         {QStringLiteral("City :"), lblCity},
                                               {QStringLiteral("Mobile No. :"), lblMobile},        {QStringLiteral("Ward / Bed"), lblWard}};
    for (int i = 0; i < cells.size(); ++i) {
        details->addWidget(new QLabel(cells[i].first, this), i / 2, (i % 2) * 2);
        details->addWidget(cells[i].second, i / 2, (i % 2) * 2 + 1);
    }
    auto* totals = new QHBoxLayout;
    txtV1 = named(new QLineEdit(this), "txtV1");
    txtV2 = named(new QLineEdit(this), "txtV2");
    txtV3 = named(new QLineEdit(this), "txtV3");
    txtV4 = named(new QLineEdit(this), "txtV4");
    const QList<QPair<QString, QLineEdit*>> sums{{QStringLiteral("Count #"), txtV1}, {QStringLiteral("Total Amount"), txtV2},
                                                 {QStringLiteral("Receipt Amt"), txtV3}, {QStringLiteral("Balance Amt"), txtV4}};
    for (const auto& [caption, box] : sums) {
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight);
        totals->addWidget(new QLabel(caption, this));
        totals->addWidget(box);
    }
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(Lv1, 1);
    outer->addLayout(details);
    outer->addLayout(totals);

    fraSearch = named(new QFrame(this), "fraSearch");
    fraSearch->setFrameShape(QFrame::Box);
    fraSearch->setAutoFillBackground(true);
    auto* sg = new QGridLayout(fraSearch);
    auto* lblClose1 = named(new QLabel(QStringLiteral("SEARCH OPTIONS                                   X"), fraSearch), "lblClose1");
    cboSearch = named(new QComboBox(fraSearch), "cboSearch");
    cboSearch1 = named(new QComboBox(fraSearch), "cboSearch1");
    txtSearch = named(new QLineEdit(fraSearch), "txtSearch");
    txtSearch1 = named(new QLineEdit(fraSearch), "txtSearch1");
    cmdSearch1 = named(newScreenButton(QStringLiteral("&Search"), fraSearch), "cmdSearch1");
    for (QComboBox* c : {cboSearch, cboSearch1}) c->addItems({QStringLiteral("PatientName"), QStringLiteral("VchNo"), QStringLiteral("DoctorName")});
    sg->addWidget(lblClose1, 0, 0, 1, 2);
    sg->addWidget(cboSearch, 1, 0);
    sg->addWidget(txtSearch, 1, 1);
    sg->addWidget(cboSearch1, 2, 0);
    sg->addWidget(txtSearch1, 2, 1);
    sg->addWidget(cmdSearch1, 3, 1);
    fraSearch->resize(420, 150);
    fraSearch->move(480, 60);
    fraSearch->hide();

    connect(cmdOK, &FaceButton::clicked, this, &frmDischargeList::LvLoad1);
    connect(cmdSearch, &FaceButton::clicked, this, [this] {
        fraSearch->show();
        fraSearch->raise();
    });
    connect(cmdSearch1, &FaceButton::clicked, this, [this] {
        LvLoad1();
        fraSearch->hide();
    });
    connect(cmdNew, &FaceButton::clicked, this, [this] {
        Screens::get<frmDischarge>();
        close();
    });
    connect(cmdPrint, &FaceButton::clicked, this, &frmDischargeList::cmdPrint_Click);
    connect(cmdSendtoExcel, &FaceButton::clicked, this, &frmDischargeList::cmdSendtoExcel_Click);
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);
    connect(Lv1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { GetPatientDetails(item->text(3).toLongLong()); });
    connect(Lv1, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        Screens::get<frmDischarge>()->LoadDischargeForEdit(item->text(1).toLongLong());
    });
    auto* keys = new KeyPreview(this);
    keys->setEscape([this] { close(); });

    resize(1100, 560);
    runMasterAction(this, [this] {
        datepickaa(CompanyDb, {dtpFromDate, dtpToDate});
        for (QDateEdit* d : {dtpToDate, dtpFromDate}) setPickerDate(d, QDate::currentDate());
        if (RegisterDb.isOpen()) designed_ = !designsOfKind(RegisterDb, QStringLiteral("Discharge Book")).empty();
    });
    LvLoad1();
}

void frmDischargeList::LvLoad1() {
    runMasterAction(this, [this] {
        const auto rows = dischargeBook(CompanyDb, dtpFromDate->date(), dtpToDate->date(), {cboSearch->currentText(), txtSearch->text()},
                                        {cboSearch1->currentText(), txtSearch1->text()});
        Lv1->clear();
        double balance = 0, receipt = 0, net = 0;
        for (const DischargeBookRow& r : rows) {
            auto* item = new QTreeWidgetItem(Lv1, {r.date.toString(QStringLiteral("dd-MM-yy")), QString::number(r.voucherId),
                                                   QString::number(r.vchNo), QString::number(r.accountId), r.regdNo, r.name, r.city, r.mobile,
                                                   r.doctor, twoDecimals(r.balance), twoDecimals(r.receipt), twoDecimals(r.net())});
            for (int c = 9; c < 12; ++c) item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
            balance += r.balance;
            receipt += r.receipt;
            net += r.net();
        }
        txtV1->setText(QString::number(rows.size()));
        txtV2->setText(rows.empty() ? QStringLiteral("0") : twoDecimals(balance));
        txtV3->setText(rows.empty() ? QStringLiteral("0") : twoDecimals(receipt));
        txtV4->setText(rows.empty() ? QStringLiteral("0") : twoDecimals(net));
    });
}

void frmDischargeList::GetPatientDetails(qint64 accountId) {
    std::optional<AdmittedPatient> p;
    runMasterAction(this, [&] { p = admittedPatient(CompanyDb, accountId); });
    if (!p) return;
    lblAccountName->setText(p->name);
    lblRegdNo->setText(p->regdNo + QLatin1Char('/') + (p->admitted.isValid() ? typedDate(p->admitted) : QString()));
    lblAddress->setText(p->address);
    lblCity->setText(p->city);
    lblMobile->setText(p->mobile);
    lblWard->setText(p->ward + QLatin1Char('-') + p->bed);
}

void frmDischargeList::cmdPrint_Click() {
    if (!mayPrintBook()) return;
    runMasterAction(this, [this] {
        const QDate from = dtpFromDate->date(), to = dtpToDate->date();
        const auto rows = dischargeBook(CompanyDb, from, to, {cboSearch->currentText(), txtSearch->text()},
                                        {cboSearch1->currentText(), txtSearch1->text()});
        stagePrintingRows(RegisterDb, dischargeBookRows(rows, from, to, companyHeader(readCompanyRow(CompanyDb))));
        if (designed_) {
            PrintDocumentType = QStringLiteral("Discharge Book");
            Screens::get<frmPrintBill>()->loadformat();
        } else {
            previewReport(dischargeBookFile(), 115);
        }
    });
}

void frmDischargeList::cmdSendtoExcel_Click() {
    if (!mayPrintBook()) return;
    runMasterAction(this, [this] { ExportListViewToExcel(*dischargeExport(CompanyDb, dtpFromDate->date(), dtpToDate->date())); });
}

} // namespace vantrel
