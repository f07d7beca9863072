#include "ipd/frmAdmissionList.h"

#include "accounts/AccountScreens.h"
#include "clinic/ClinicScreens.h"
#include "common/Globals.h"
#include "common/Screens.h"
#include "common/SharedRoutinesExport.h"
#include "ipd/AdmissionPrint.h"
#include "ipd/PatientLists.h"
#include "ipd/frmAdmission.h"
#include "platform/Dates.h"
#include "printing/Staging.h"
#include "printing/frmPrint1.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"
#include "users/DatePickers.h"
#include "users/Rights.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <tuple>

namespace vantrel {

namespace {

// Printing or exporting the register needs the print right of the admission area.
bool mayPrintRegister() { return mayPrintPatientList(RightArea::Customer); }

} // namespace

frmAdmissionList::frmAdmissionList(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmAdmissionList"));
    setWindowTitle(QStringLiteral("PATIENT ADMISSION LIST"));
    std::tie(dtpFromDate, dtpToDate) = periodPickers(this);
    lvList = named(new QTreeWidget(this), "lvList");
    lvList->setHeaderLabels({QStringLiteral("ID"), QStringLiteral("Date"), QStringLiteral("No."), QStringLiteral("Name"),
                             QStringLiteral("City"), QStringLiteral("Mobile"), QStringLiteral("Package"), QStringLiteral("Ward"),
                             QStringLiteral("Bed"), QStringLiteral("Amount"), QStringLiteral("Advance"), QStringLiteral("Balance"),
                             QStringLiteral("Status")});
    lvList->setColumnHidden(0, true);
    lvList->setRootIsDecorated(false);
    lblTotal = named(new QLabel(this), "lblTotal");
    cmdShow = named(newScreenButton(QStringLiteral("&Show"), this), "cmdShow");
    cmdNew = named(newScreenButton(QStringLiteral("&New"), this), "cmdNew");
    cmdPrint = named(newScreenButton(QStringLiteral("&Print"), this), "cmdPrint");
    cmdSendtoExcel = named(newScreenButton(QStringLiteral("E&xport"), this), "cmdSendtoExcel");
    cmdClose = named(newScreenButton(QStringLiteral("&Close"), this), "cmdClose");

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("From"), this));
    top->addWidget(dtpFromDate);
    top->addWidget(new QLabel(QStringLiteral("To"), this));
    top->addWidget(dtpToDate);
    top->addWidget(cmdShow);
    top->addStretch(1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblTotal, 1);
    for (FaceButton* b : {cmdNew, cmdPrint, cmdSendtoExcel, cmdClose}) bottom->addWidget(b);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(lvList, 1);
    outer->addLayout(bottom);

    connect(cmdShow, &FaceButton::clicked, this, &frmAdmissionList::LoadList);
    connect(cmdNew, &FaceButton::clicked, this, [this] {
        Screens::get<frmAdmission>();
        close();
    });
    connect(cmdPrint, &FaceButton::clicked, this, &frmAdmissionList::cmdPrint_Click);
    connect(cmdSendtoExcel, &FaceButton::clicked, this, &frmAdmissionList::cmdSendtoExcel_Click);
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);
    connect(lvList, &QTreeWidget::itemActivated, this, [this] { openSelected(); });
    auto* keys = new KeyPreview(this);
    keys->setEscape([this] { close(); });

    resize(900, 500);
    runMasterAction(this, [this] { datepickaa(CompanyDb, {dtpFromDate, dtpToDate}); });
    LoadList();
}

void frmAdmissionList::LoadList() {
    runMasterAction(this, [this] {
        lvList->clear();
        double net = 0, advance = 0, balance = 0;
        for (const AdmissionListRow& r : admissionRegister(CompanyDb, dtpFromDate->date(), dtpToDate->date())) {
            lvList->addTopLevelItem(new QTreeWidgetItem(
                QStringList{QString::number(r.accountId), r.date.toString(QStringLiteral("dd-MM-yy")),
                            QString::number(static_cast<qint64>(r.regdNo)), r.name, r.city, r.mobile, r.package, r.ward, r.bed,
                            twoDecimals(r.net), twoDecimals(r.advance), twoDecimals(r.balance), r.status}));
            net += r.net;
            advance += r.advance;
            balance += r.balance;
        }
        lblTotal->setText(QStringLiteral("Total : %1   Advance : %2   Balance : %3")
                              .arg(twoDecimals(net), twoDecimals(advance), twoDecimals(balance)));
    });
}

void frmAdmissionList::openSelected() {
    const qint64 id = selectedKey(lvList);
    if (id > 0) Screens::get<frmAdmission>()->LoadAdmissionForEdit(id);
}

void frmAdmissionList::cmdPrint_Click() {
    if (!mayPrintRegister()) return;
    runMasterAction(this, [this] {
        const QDate from = dtpFromDate->date(), to = dtpToDate->date();
        stagePrintingRows(RegisterDb, admissionRegisterRows(admissionRegister(CompanyDb, from, to), from, to,
                                                            companyHeader(readCompanyRow(CompanyDb))));
        previewReport(admissionRegisterFile(), 115);
    });
}

void frmAdmissionList::cmdSendtoExcel_Click() {
    if (!mayPrintRegister()) return;
    runMasterAction(this, [this] { ExportListViewToExcel(*lvList->model()); });
}

} // namespace vantrel
