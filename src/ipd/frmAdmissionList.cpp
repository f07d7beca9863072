#include "ipd/frmAdmissionList.h"

#include "accounts/AccountScreens.h"
#include "clinic/ClinicScreens.h"
#include "common/Globals.h"
#include "common/Screens.h"
#include "common/SharedRoutinesExport.h"
#include "common/SharedRoutinesWidgets.h"
#include "ipd/AdmissionPrint.h"
#include "ipd/Treatment.h"
#include "ipd/frmAdmission.h"
#include "platform/Money.h"
#include "platform/Numbers.h"
#include "printing/Staging.h"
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
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vantrel {

namespace {

const std::vector<RegisterColumn> kColumns{{"Date", 900, Qt::AlignLeft, Holds::ShortDate},  {"ID", 0},
                                       {"No.", 700, Qt::AlignHCenter, Holds::Number},     {"Name", 3000, Qt::AlignLeft, Holds::Name},
                                       {"City", 1500},                                    {"Mobile", 1500, Qt::AlignLeft, Holds::Phone},
                                       {"Package", 1800},                                 {"Ward", 1000, Qt::AlignHCenter},
                                       {"Bed", 1000, Qt::AlignHCenter},                   {"Amount", 1200, Qt::AlignRight, Holds::Amount},
                                       {"Advance", 1200, Qt::AlignRight, Holds::Amount},  {"Balance", 1200, Qt::AlignRight, Holds::Amount}};
constexpr int kIdColumn = 1;
constexpr qint64 kWhiteColour = 16777215;

bool mayPrintRegister() { return mayPrintPatientList(RightArea::Customer); }

QLineEdit* totalBox(QWidget* parent, const char* name) {
    auto* b = named(new QLineEdit(parent), name);
    b->setReadOnly(true);
    b->setAlignment(Qt::AlignRight);
    // 12-digit totals with paise.
    b->setMinimumWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("999999999999.00")) + 14);
    return b;
}

} // namespace

frmAdmissionList::frmAdmissionList(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmAdmissionList"));
    setWindowTitle(QStringLiteral("PATIENT BOOK"));
    lblHeader = named(headerLabel(this, QStringLiteral("PATIENT BOOK")), "lblHeader");
    period = periodBoxes(this);
    dtpFromDate = period.dtpFromDate;
    dtpToDate = period.dtpToDate;
    txtFromDate = period.txtFromDate;
    txtToDate = period.txtToDate;
    cmdOK = named(newScreenButton(QStringLiteral("&OK"), this), "cmdOK");
    cmdNew = named(newScreenButton(QStringLiteral("&New"), this), "cmdNew");
    cmdPrint = named(newScreenButton(QStringLiteral("&Print"), this), "cmdPrint");
    cmdSendtoExcel = named(newScreenButton(QStringLiteral("E&xport"), this), "cmdSendtoExcel");
    cmdSearch = named(newScreenButton(QStringLiteral("&Search"), this), "cmdSearch");
    cmdClose = named(newScreenButton(QStringLiteral("&Close"), this), "cmdClose");

    auto* frame5 = named(new QFrame(this), "Frame5");
    auto* top = new QHBoxLayout(frame5);
    top->addWidget(lblHeader);
    top->addStretch(1);
    top->addWidget(new QLabel(QStringLiteral("From Date"), frame5));
    top->addWidget(txtFromDate);
    top->addWidget(period.fromButton);
    top->addWidget(new QLabel(QStringLiteral("To Date"), frame5));
    top->addWidget(txtToDate);
    top->addWidget(period.toButton);
    for (FaceButton* b : {cmdOK, cmdNew, cmdPrint, cmdSendtoExcel, cmdSearch, cmdClose}) top->addWidget(b);

    Lv1 = named(new QTreeWidget(this), "Lv1");
    Lv1->setRootIsDecorated(false);
    Lv1->setUniformRowHeights(true);
    setListColumns(Lv1, kColumns);
    SetListViewStripes(Lv1, kListStripeColour, kWhiteColour);

    Frame2 = new PatientPanel(this);
    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->hide();

    auto* frame3 = named(new QFrame(this), "Frame3");
    auto* totals = new QHBoxLayout(frame3);
    optOrderDate = named(new QRadioButton(QStringLiteral("Order By Date"), frame3), "optOrderDate");
    optOrderNo = named(new QRadioButton(QStringLiteral("Order By Regd No."), frame3), "optOrderNo");
    optOrderNo->setChecked(true);
    txtV6 = totalBox(frame3, "txtV6");
    txtV8 = totalBox(frame3, "txtV8");
    txtV9 = totalBox(frame3, "txtV9");
    txtV10 = totalBox(frame3, "txtV10");
    totals->addWidget(optOrderDate);
    totals->addWidget(optOrderNo);
    totals->addStretch(1);
    const QList<QPair<QString, QLineEdit*>> sums{{QStringLiteral("Count #"), txtV6},
                                                 {QStringLiteral("Total Amount"), txtV8},
                                                 {QStringLiteral("Advance"), txtV9},
                                                 {QStringLiteral("Balance Amt"), txtV10}};
    for (const auto& [caption, box] : sums) {
        totals->addWidget(new QLabel(caption, frame3));
        totals->addWidget(box);
    }

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(frame5);
    outer->addWidget(Lv1, 1);
    outer->addWidget(Frame2);
    outer->addWidget(ProgressBar1);
    outer->addWidget(frame3);

    // The search panel lies over the right part of the list.
    fraSearch = named(new QFrame(this), "fraSearch");
    fraSearch->setFrameShape(QFrame::Box);
    fraSearch->setAutoFillBackground(true);
    auto* sg = new QGridLayout(fraSearch);
    auto* lblClose1 = named(new QLabel(QStringLiteral("      SEARCH OPTIONS                                   X"), fraSearch), "lblClose1");
    lblClose1->installEventFilter(this);
    cboSearch = named(new QComboBox(fraSearch), "cboSearch");
    cboSearch1 = named(new QComboBox(fraSearch), "cboSearch1");
    for (QComboBox* c : {cboSearch, cboSearch1}) c->addItems(admissionSearchFields());
    txtSearch = named(new QLineEdit(fraSearch), "txtSearch");
    txtSearch1 = named(new QLineEdit(fraSearch), "txtSearch1");
    cmdSearch1 = named(newScreenButton(QStringLiteral("&Search"), fraSearch), "cmdSearch1");
    sg->addWidget(lblClose1, 0, 0, 1, 2);
    sg->addWidget(cboSearch, 1, 0);
    sg->addWidget(txtSearch, 1, 1);
    sg->addWidget(cboSearch1, 2, 0);
    sg->addWidget(txtSearch1, 2, 1);
    sg->addWidget(cmdSearch1, 3, 1);
    fraSearch->resize(fraSearch->sizeHint().expandedTo(QSize(460, 0)));
    fraSearch->hide();

    connect(cmdOK, &FaceButton::clicked, this, &frmAdmissionList::LvLoad1);
    connect(cmdNew, &FaceButton::clicked, this, [this] {
        Screens::get<frmAdmission>();
        close();
    });
    connect(cmdPrint, &FaceButton::clicked, this, &frmAdmissionList::cmdPrint_Click);
    connect(cmdSendtoExcel, &FaceButton::clicked, this, &frmAdmissionList::cmdSendtoExcel_Click);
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
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);
    connect(Lv1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { GetPatientDetails(item->text(kIdColumn).toLongLong()); });
    connect(Lv1, &QTreeWidget::itemDoubleClicked, this, &frmAdmissionList::openSelected);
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
    resize(std::min(1366, listWidth(Lv1) + 24), 640);
    runMasterAction(this, [this] {
        datepickaa(CompanyDb, {dtpFromDate, dtpToDate});
        for (QDateEdit* d : {dtpFromDate, dtpToDate}) setPickerDate(d, QDate::currentDate());
    });
    period.showDates();
    LvLoad1();
}

bool frmAdmissionList::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease && watched->objectName() == QLatin1String("lblClose1")) {
        fraSearch->hide();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmAdmissionList::LvLoad1() {
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    runMasterAction(this, [this] {
        const auto rows = admissionRegister(CompanyDb, dtpFromDate->date(), dtpToDate->date(),
                                            optOrderNo->isChecked() ? AdmissionOrder::ByRegdNo : AdmissionOrder::ByDate,
                                            {{cboSearch->currentText(), txtSearch->text()}, {cboSearch1->currentText(), txtSearch1->text()}});
        if (!rows.empty()) ProgressBar1->setMaximum(static_cast<int>(rows.size()));
        Lv1->clear();
        for (const AdmissionListRow& r : rows) {
            auto* item = new QTreeWidgetItem(Lv1, {r.date.toString(QStringLiteral("dd-MM-yy")), QString::number(r.accountId),
                                                   numberText(r.regdNo), r.name, r.city, r.mobile, r.package, r.ward, r.bed,
                                                   money::text(r.net), money::text(r.advance), money::text(r.balance)});
            alignRow(item);
            ProgressBar1->setValue(ProgressBar1->value() + 1);
        }
        ProgressBar1->hide();
        TotAmt();
    });
}

void frmAdmissionList::TotAmt() {
    for (QLineEdit* b : {txtV6, txtV8, txtV9, txtV10}) b->setText(QStringLiteral("0"));
    // The sums of the amounts as the rows show them, so the totals always agree with the rows.
    money::Sum net, advance, balance;
    const int n = Lv1->topLevelItemCount();
    for (int i = 0; i < n; ++i) {
        const QTreeWidgetItem* it = Lv1->topLevelItem(i);
        net += Val(it->text(9));
        advance += Val(it->text(10));
        balance += Val(it->text(11));
    }
    if (n > 0) {
        txtV8->setText(money::text(net.value()));
        txtV9->setText(money::text(advance.value()));
        txtV10->setText(money::text(balance.value()));
    }
    txtV6->setText(QString::number(n));
    SetListViewStripes(Lv1, kListStripeColour, kWhiteColour);
}

void frmAdmissionList::GetPatientDetails(qint64 accountId) {
    std::optional<AdmittedPatient> p;
    runMasterAction(this, [&] { p = admittedPatient(CompanyDb, accountId); });
    if (p) Frame2->fill(*p);
}

void frmAdmissionList::openSelected() {
    const QTreeWidgetItem* item = Lv1->currentItem();
    if (!item) return;
    Screens::get<frmAdmission>()->LoadAdmissionForEdit(item->text(kIdColumn).toLongLong());
}

void frmAdmissionList::cmdPrint_Click() {
    if (!mayPrintRegister()) return;
    std::vector<QStringList> shown;
    for (int i = 0; i < Lv1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = Lv1->topLevelItem(i);
        QStringList texts;
        for (int c = 0; c < Lv1->columnCount(); ++c)
            if (c != kIdColumn) texts << it->text(c);
        shown.push_back(texts);
    }
    runMasterAction(this, [&] {
        stagePrintingRows(RegisterDb, admissionRegisterRows(shown, dtpFromDate->date(), dtpToDate->date(),
                                                            companyHeader(readCompanyRow(CompanyDb))));
        previewReport(admissionRegisterFile(), 115);
    });
}

void frmAdmissionList::cmdSendtoExcel_Click() {
    if (!mayPrintRegister()) return;
    runMasterAction(this, [this] { ExportListViewToExcel(*admissionExport(CompanyDb, dtpFromDate->date(), dtpToDate->date())); });
}

} // namespace vantrel
