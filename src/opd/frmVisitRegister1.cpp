#include "opd/frmVisitRegister1.h"

#include "accounts/AccountScreens.h"
#include "common/Documents.h"
#include "common/Globals.h"
#include "common/SharedRoutinesExport.h"
#include "opd/OpdVisitLists.h"
#include "platform/Dates.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vantrel {

frmVisitRegister1::frmVisitRegister1(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmVisitRegister1"));
    setWindowTitle(QStringLiteral("VISIT REGISTER"));
    dtpFromDate = new QDateEdit(this);
    dtpFromDate->setObjectName(QStringLiteral("dtpFromDate"));
    dtpToDate = new QDateEdit(this);
    dtpToDate->setObjectName(QStringLiteral("dtpToDate"));
    for (QDateEdit* d : {dtpFromDate, dtpToDate}) d->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    cmdOK = newScreenButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdPrint = newScreenButton(QStringLiteral("&Excel"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdClose = newScreenButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    LV1 = new QTreeWidget(this);
    LV1->setObjectName(QStringLiteral("LV1"));
    LV1->setRootIsDecorated(false);
    LV1->setAlternatingRowColors(true);
    LV1->setHeaderLabels({QStringLiteral("ID"), QStringLiteral("V.Date"), QStringLiteral("Date"), QStringLiteral("No."), QStringLiteral("Patient"),
                          QStringLiteral("Address"), QStringLiteral("City"), QStringLiteral("Mobile"), QStringLiteral("Age / Sex"),
                          QStringLiteral("Doctor")});
    LV1->setColumnHidden(0, true);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("From"), this));
    top->addWidget(dtpFromDate);
    top->addWidget(new QLabel(QStringLiteral("To"), this));
    top->addWidget(dtpToDate);
    top->addStretch(1);
    for (FaceButton* b : {cmdOK, cmdPrint, cmdClose}) top->addWidget(b);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(headerLabel(this, QStringLiteral("VISIT REGISTER")));
    outer->addLayout(top);
    outer->addWidget(LV1, 1);

    connect(cmdOK, &FaceButton::clicked, this, &frmVisitRegister1::cmdOK_Click);
    connect(cmdPrint, &FaceButton::clicked, this, &frmVisitRegister1::cmdPrint_Click);
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);
    connect(LV1, &QTreeWidget::itemDoubleClicked, this, &frmVisitRegister1::LV1_DblClick);
    auto* keys = new KeyPreview(this, [this](QObject* target, QKeyEvent* e) {
        if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
        if (target == dtpFromDate) dtpToDate->setFocus();
        else if (target == dtpToDate) cmdOK->setFocus();
        else return false;
        return true;
    });
    keys->setEscape([this] { close(); });
    // Both dates start at the latest date any voucher carries.
    runMasterAction(this, [this] {
        const QDate last = fromIsoDate(CompanyDb.scalar(QStringLiteral("SELECT MAX(EntryDate) FROM Voucher")).toString());
        const QDate start = last.isValid() ? last : QDate::currentDate();
        dtpFromDate->setDate(start);
        dtpToDate->setDate(start);
    });
    resize(900, 560);
}

void frmVisitRegister1::cmdOK_Click() {
    runMasterAction(this, [this] {
        LV1->clear();
        QList<QTreeWidgetItem*> items;
        for (const DueVisitRow& r : visitsDue(CompanyDb, dtpFromDate->date(), dtpToDate->date()))
            items.append(new QTreeWidgetItem({QString::number(r.voucherId), typedDate(r.dueDate), typedDate(r.date), QString::number(r.vchNo),
                                              r.patientName, r.address, r.city, r.mobile, r.ageSex, r.doctor}));
        LV1->addTopLevelItems(items);
    });
}

void frmVisitRegister1::cmdPrint_Click() {
    runMasterAction(this, [this] { ExportListViewToExcel(*LV1->model()); });
}

void frmVisitRegister1::LV1_DblClick() {
    if (QTreeWidgetItem* item = LV1->currentItem()) Documents::open(QStringLiteral("Patient Entry"), item->text(0).toLongLong());
}

} // namespace vantrel
