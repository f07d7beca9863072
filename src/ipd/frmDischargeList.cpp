#include "ipd/frmDischargeList.h"

#include "accounts/AccountScreens.h"
#include "clinic/ClinicScreens.h"
#include "common/Globals.h"
#include "common/Screens.h"
#include "common/SharedRoutinesExport.h"
#include "common/SharedRoutinesWidgets.h"
#include "ipd/DischargePrint.h"
#include "ipd/PatientLists.h"
#include "ipd/Treatment.h"
#include "ipd/frmDischarge.h"
#include "platform/Dates.h"
#include "platform/Money.h"
#include "platform/Numbers.h"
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
#include <QProgressBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <tuple>

namespace vantrel {

namespace {

// Printing or exporting the book needs the print right of the discharge area.
bool mayPrintBook() { return mayPrintPatientList(RightArea::Discharge); }

const std::vector<RegisterColumn> kColumns{{"Date", 1000, Qt::AlignLeft, Holds::ShortDate},     {"ID", 0},
                                       {"No.", 900, Qt::AlignHCenter, Holds::Number},         {"AccountID", 0},
                                       {"Pat.ID", 1000, Qt::AlignHCenter, Holds::Number},     {"Name", 3000, Qt::AlignLeft, Holds::Name},
                                       {"City", 2000},                                        {"Mobile", 1500, Qt::AlignLeft, Holds::Phone},
                                       {"DoctorName", 2000},                                  {"Balance", 1200, Qt::AlignRight, Holds::Amount},
                                       {"Receipt", 1200, Qt::AlignRight, Holds::Amount},      {"Net Bal.", 1200, Qt::AlignRight, Holds::Amount}};
constexpr int kVoucherColumn = 1;
constexpr int kAccountColumn = 3;
constexpr qint64 kWhiteColour = 16777215;

QLineEdit* totalBox(QWidget* parent, const char* name) {
    auto* b = named(new QLineEdit(parent), name);
    b->setReadOnly(true);
    b->setAlignment(Qt::AlignRight);
    b->setMinimumWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("999999999999.00")) + 14);
    return b;
}

} // namespace

frmDischargeList::frmDischargeList(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmDischargeList"));
    setWindowTitle(QStringLiteral("DISCHARGE BOOK"));
    period = periodBoxes(this);
    dtpFromDate = period.dtpFromDate;
    dtpToDate = period.dtpToDate;
    txtFromDate = period.txtFromDate;
    txtToDate = period.txtToDate;
    cmdOK = named(newScreenButton(QStringLiteral("&OK"), this), "cmdOK");
    cmdSearch = named(newScreenButton(QStringLiteral("&Search"), this), "cmdSearch");
    cmdNew = named(newScreenButton(QStringLiteral("&New"), this), "cmdNew");
    cmdPrint = named(newScreenButton(QStringLiteral("&Print"), this), "cmdPrint");
    cmdSendtoExcel = named(newScreenButton(QStringLiteral("E&xport"), this), "cmdSendtoExcel");
    cmdClose = named(newScreenButton(QStringLiteral("&Close"), this), "cmdClose");
    lblHeader = named(headerLabel(this, QStringLiteral("DISCHARGE BOOK")), "lblHeader");
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("From Date"), this));
    top->addWidget(txtFromDate);
    top->addWidget(period.fromButton);
    top->addWidget(new QLabel(QStringLiteral("To Date"), this));
    top->addWidget(txtToDate);
    top->addWidget(period.toButton);
    top->addWidget(lblHeader, 1, Qt::AlignCenter);
    for (FaceButton* b : {cmdOK, cmdSearch, cmdNew, cmdPrint, cmdSendtoExcel, cmdClose}) top->addWidget(b);

    Lv1 = named(new QTreeWidget(this), "Lv1");
    Lv1->setRootIsDecorated(false);
    Lv1->setUniformRowHeights(true);
    setListColumns(Lv1, kColumns);
    SetListViewStripes(Lv1, kWhiteColour, kListStripeColour);

    Frame2 = new PatientPanel(this);
    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->hide();
    auto* totals = new QHBoxLayout;
    txtV1 = totalBox(this, "txtV1");
    txtV2 = totalBox(this, "txtV2");
    txtV3 = totalBox(this, "txtV3");
    txtV4 = totalBox(this, "txtV4");
    const QList<QPair<QString, QLineEdit*>> sums{{QStringLiteral("Count #"), txtV1}, {QStringLiteral("Total Amount"), txtV2},
                                                 {QStringLiteral("Receipt Amt"), txtV3}, {QStringLiteral("Balance Amt"), txtV4}};
    totals->addStretch(1);
    for (const auto& [caption, box] : sums) {
        totals->addWidget(new QLabel(caption, this));
        totals->addWidget(box);
    }
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(Lv1, 1);
    outer->addWidget(Frame2);
    outer->addWidget(ProgressBar1);
    outer->addLayout(totals);

    fraSearch = named(new QFrame(this), "fraSearch");
    fraSearch->setFrameShape(QFrame::Box);
    fraSearch->setAutoFillBackground(true);
    auto* sg = new QGridLayout(fraSearch);
    auto* lblClose1 = named(new QLabel(QStringLiteral("SEARCH OPTIONS                                   X"), fraSearch), "lblClose1");
    lblClose1->installEventFilter(this);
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
    fraSearch->resize(fraSearch->sizeHint().expandedTo(QSize(420, 0)));
    fraSearch->hide();

    connect(cmdOK, &FaceButton::clicked, this, &frmDischargeList::LvLoad1);
    connect(cmdSearch, &FaceButton::clicked, this, [this] {
        fraSearch->move(width() - fraSearch->width() - 12, Lv1->y() + 24);
        fraSearch->show();
        fraSearch->raise();
        txtSearch->setFocus();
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
    connect(Lv1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { GetPatientDetails(item->text(kAccountColumn).toLongLong()); });
    connect(Lv1, &QTreeWidget::itemDoubleClicked, this, &frmDischargeList::openSelected);
    auto* keys = new KeyPreview(this, [this](QObject* target, QKeyEvent* e) {
        const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        if (enter && target == Lv1) {
            openSelected();
            return true;
        }
        return enter && period.enter(target, cmdOK);
    });
    keys->setEscape([this] { close(); });

    // Wide enough for every column of the list.
    resize(std::min(1366, listWidth(Lv1) + 24), 620);
    runMasterAction(this, [this] {
        datepickaa(CompanyDb, {dtpFromDate, dtpToDate});
        for (QDateEdit* d : {dtpToDate, dtpFromDate}) setPickerDate(d, QDate::currentDate());
        if (RegisterDb.isOpen()) designed_ = !designsOfKind(RegisterDb, QStringLiteral("Discharge Book")).empty();
    });
    period.showDates();
    LvLoad1();
}

bool frmDischargeList::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease && watched->objectName() == QLatin1String("lblClose1")) {
        fraSearch->hide();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmDischargeList::LvLoad1() {
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    runMasterAction(this, [this] {
        const auto rows = dischargeBook(CompanyDb, dtpFromDate->date(), dtpToDate->date(), {cboSearch->currentText(), txtSearch->text()},
                                        {cboSearch1->currentText(), txtSearch1->text()});
        if (!rows.empty()) ProgressBar1->setMaximum(static_cast<int>(rows.size()));
        Lv1->clear();
        for (const DischargeBookRow& r : rows) {
            auto* item = new QTreeWidgetItem(Lv1, {r.date.toString(QStringLiteral("dd-MM-yy")), QString::number(r.voucherId),
                                                   QString::number(r.vchNo), QString::number(r.accountId), r.regdNo, r.name, r.city, r.mobile,
                                                   r.doctor, money::text(r.balance), money::text(r.receipt), money::text(r.net())});
            alignRow(item);
            ProgressBar1->setValue(ProgressBar1->value() + 1);
        }
        TotAmt();
    });
    ProgressBar1->hide();
}

void frmDischargeList::TotAmt() {
    for (QLineEdit* b : {txtV1, txtV2, txtV3, txtV4}) b->setText(QStringLiteral("0"));
    // The sums of the amounts as the rows show them, so the totals always agree with the rows.
    money::Sum balance, receipt, net;
    const int n = Lv1->topLevelItemCount();
    for (int i = 0; i < n; ++i) {
        const QTreeWidgetItem* it = Lv1->topLevelItem(i);
        balance += Val(it->text(9));
        receipt += Val(it->text(10));
        net += Val(it->text(11));
    }
    if (n > 0) {
        txtV2->setText(money::text(balance.value()));
        txtV3->setText(money::text(receipt.value()));
        txtV4->setText(money::text(net.value()));
    }
    txtV1->setText(QString::number(n));
    SetListViewStripes(Lv1, kWhiteColour, kListStripeColour);
}

void frmDischargeList::GetPatientDetails(qint64 accountId) {
    std::optional<AdmittedPatient> p;
    runMasterAction(this, [&] { p = admittedPatient(CompanyDb, accountId); });
    if (p) Frame2->fill(*p);
}

void frmDischargeList::openSelected() {
    const QTreeWidgetItem* item = Lv1->currentItem();
    if (!item) return;
    Screens::get<frmDischarge>()->LoadDischargeForEdit(item->text(kVoucherColumn).toLongLong());
}

void frmDischargeList::cmdPrint_Click() {
    if (!mayPrintBook()) return;
    // The list as it shows, whatever the pickers hold now; the period of the title is the pickers'.
    std::vector<QStringList> shown;
    for (int i = 0; i < Lv1->topLevelItemCount(); ++i) {
        QStringList texts;
        for (int c = 0; c < Lv1->columnCount(); ++c) texts << Lv1->topLevelItem(i)->text(c);
        shown.push_back(texts);
    }
    runMasterAction(this, [&] {
        const QDate from = dtpFromDate->date(), to = dtpToDate->date();
        stagePrintingRows(RegisterDb, dischargeBookRows(shown, from, to, companyHeader(readCompanyRow(CompanyDb))));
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
