#include "opd/frmOPDBillRegister.h"

#include "accounts/AccountScreens.h"
#include "accounts/EntryDates.h"
#include "common/Documents.h"
#include "common/Globals.h"
#include "common/Screens.h"
#include "common/Session.h"
#include "opd/OpdBill.h"
#include "platform/Dates.h"
#include "platform/Desktop.h"
#include "printing/BillValues.h"
#include "printing/Designs.h"
#include "printing/Staging.h"
#include "printing/frmPrint1.h"
#include "printing/frmPrintBill.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"
#include "users/DatePickers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vantrel {

namespace {
QString num(double v) { return QString::number(v, 'g', 15); }
} // namespace

frmOPDBillRegister::frmOPDBillRegister(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmOPDBillRegister"));
    setWindowTitle(QStringLiteral("OPD BILL"));
    auto* root = new QVBoxLayout(this);
    root->addWidget(headerLabel(this, QStringLiteral("O.P.D BILLING REGISTER")));
    auto* top = new QGridLayout;
    dtpFromDate = new QDateEdit(this);
    dtpFromDate->setObjectName(QStringLiteral("dtpFromDate"));
    dtpToDate = new QDateEdit(this);
    dtpToDate->setObjectName(QStringLiteral("dtpToDate"));
    for (QDateEdit* d : {dtpFromDate, dtpToDate}) {
        d->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
        d->setCalendarPopup(true);
    }
    cboSearch = new QComboBox(this);
    cboSearch->setObjectName(QStringLiteral("cboSearch"));
    cboSearch1 = new QComboBox(this);
    cboSearch1->setObjectName(QStringLiteral("cboSearch1"));
    cboSearch->addItems(opdRegisterSearchChoices());
    cboSearch1->addItems(opdRegisterSearchChoices());
    cboSearch1->setCurrentIndex(1);
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch1 = new QLineEdit(this);
    txtSearch1->setObjectName(QStringLiteral("txtSearch1"));
    cmdOK = new FaceButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdPrint = new FaceButton(QStringLiteral("&Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdExcel = new FaceButton(QStringLiteral("&Excel"), this);
    cmdExcel->setObjectName(QStringLiteral("cmdExcel"));
    cmdClose = new FaceButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    top->addWidget(new QLabel(QStringLiteral("From"), this), 0, 0);
    top->addWidget(dtpFromDate, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("To"), this), 0, 2);
    top->addWidget(dtpToDate, 0, 3);
    top->addWidget(cboSearch, 1, 0);
    top->addWidget(txtSearch, 1, 1);
    top->addWidget(cboSearch1, 1, 2);
    top->addWidget(txtSearch1, 1, 3);
    top->addWidget(cmdOK, 0, 4);
    top->addWidget(cmdPrint, 0, 5);
    top->addWidget(cmdExcel, 1, 4);
    top->addWidget(cmdClose, 1, 5);
    root->addLayout(top);
    lv1 = new QTreeWidget(this);
    lv1->setObjectName(QStringLiteral("lv1"));
    lv1->setRootIsDecorated(false);
    lv1->setAlternatingRowColors(true);
    lv1->setHeaderLabels({QStringLiteral("ID"), QStringLiteral("Date"), QStringLiteral("Vch No."), QStringLiteral("Patient ID"),
                          QStringLiteral("Name"), QStringLiteral("S/D/O"), QStringLiteral("Doctor"), QStringLiteral("Item"),
                          QStringLiteral("Qty"), QStringLiteral("Rate"), QStringLiteral("Basic"), QStringLiteral("Discount"),
                          QStringLiteral("SubTotal"), QStringLiteral("Total Amount"), QStringLiteral("Charges"), QStringLiteral("Net Amt")});
    lv1->setColumnHidden(0, true);
    root->addWidget(lv1, 1);
    auto* bottom = new QGridLayout;
    const QStringList caps{QStringLiteral("Basic Amt"), QStringLiteral("Discount"), QStringLiteral("SubTotal"),
                           QStringLiteral("Total Amt"), QStringLiteral("Charges"), QStringLiteral("Net Amount")};
    for (int i = 0; i < 6; ++i) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("txtV%1").arg(i + 1));
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
        bottom->addWidget(new QLabel(caps.at(i), this), 0, i);
        bottom->addWidget(e, 1, i);
        txtV << e;
    }
    root->addLayout(bottom);

    connect(cmdOK, &FaceButton::clicked, this, &frmOPDBillRegister::Lv1Load);
    connect(cmdPrint, &FaceButton::clicked, this, &frmOPDBillRegister::cmdPrint_Click);
    connect(cmdExcel, &FaceButton::clicked, this, &frmOPDBillRegister::cmdExcel_Click);
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);
    connect(lv1, &QTreeWidget::itemDoubleClicked, this, &frmOPDBillRegister::openSelected);
    auto* keys = new KeyPreview(this, [this](QObject* target, QKeyEvent* e) {
        if (target == lv1 && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
            openSelected();
            return true;
        }
        return false;
    });
    keys->setEscape([this] { close(); });
    resize(1000, 600);
    runMasterAction(this, [this] {
        datepickaa(CompanyDb, {dtpFromDate, dtpToDate});
        const QDate d = defaultEntryDate(CompanyDb, {}).value_or(QDate::currentDate());
        setPickerDate(dtpFromDate, d);
        setPickerDate(dtpToDate, d);
        if (RegisterDb.isOpen()) designed_ = !designsOfKind(RegisterDb, QStringLiteral("OPD Bill Register")).empty();
    });
}

void frmOPDBillRegister::Lv1Load() {
    std::vector<OpdRegisterLine> lines;
    const bool ok = runMasterAction(this, [&] {
        lines = opdBillRegister(CompanyDb, dtpFromDate->date(), dtpToDate->date(), {cboSearch->currentText(), txtSearch->text()},
                                {cboSearch1->currentText(), txtSearch1->text()});
    });
    if (!ok) return;
    lines_ = std::move(lines);
    QList<QTreeWidgetItem*> items;
    items.reserve(int(lines_.size()));
    for (const OpdRegisterLine& l : lines_) {
        const bool f = l.firstOfBill;
        auto* item = new QTreeWidgetItem(QStringList{
            QString::number(l.voucherId), f ? typedDate(l.date) : QString(), f ? QString::number(l.vchNo) : QString(), l.patientId,
            l.patientName, l.guardian, l.doctor, l.item, num(l.qty), num(l.rate), num(l.basic), num(l.discount), num(l.subtotal),
            f ? num(l.billTotal) : QString(), f ? num(l.charges) : QString(), f ? num(l.net) : QString()});
        for (int c = 8; c <= 15; ++c) item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        items << item;
    }
    // A year's lines go in at once, painted once.
    lv1->setUpdatesEnabled(false);
    lv1->clear();
    lv1->addTopLevelItems(items);
    lv1->setUpdatesEnabled(true);
    const OpdRegisterTotals t = opdRegisterTotals(lines_);
    const double v[6] = {t.basic, t.discount, t.subtotal, t.billTotal, t.charges, t.net};
    for (int i = 0; i < 6; ++i) txtV[i]->setText(num(v[i]));
}

void frmOPDBillRegister::openSelected() {
    QTreeWidgetItem* item = lv1->currentItem();
    if (!item) return;
    Documents::open(kOpdBillKind, item->text(0).toLongLong());
}

void frmOPDBillRegister::cmdPrint_Click() {
    runMasterAction(this, [this] {
        stagePrintingRows(RegisterDb, opdRegisterPrintRows(CompanyDb, lines_, dtpFromDate->date(), dtpToDate->date()));
        if (designed_) {
            PrintDocumentType = QStringLiteral("OPD Bill Register");
            Screens::get<frmPrintBill>()->loadformat();
        } else {
            previewReport(reportsFile(QStringLiteral("OPDBillRegister.rpt")), 115);
        }
    });
}

void frmOPDBillRegister::cmdExcel_Click() {
    runMasterAction(this, [this] {
        const QString path = QDir::temp().filePath(QStringLiteral("OPDBillRegister-%1.xlsx")
                                                       .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"))));
        const QString company = CompanyDb.scalar(QStringLiteral("SELECT CompanyName FROM Company LIMIT 1")).toString();
        exportOpdRegister(path, company, lines_, dtpFromDate->date(), dtpToDate->date());
        openExternal(path);
    });
}

} // namespace vantrel
