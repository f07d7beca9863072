#include "opd/frmVisitRegister1.h"

#include "accounts/AccountScreens.h"
#include "common/ImportWork.h"
#include "common/ColumnWidths.h"
#include "common/Documents.h"
#include "common/EntryBehaviours.h"
#include "common/Globals.h"
#include "common/PeriodBoxes.h"
#include "common/SharedRoutinesExport.h"
#include "common/SharedRoutinesWidgets.h"
#include "opd/OpdVisitLists.h"
#include "platform/Dates.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"
#include "ui/Named.h"
#include "users/DatePickers.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vantrel {

frmVisitRegister1::frmVisitRegister1(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmVisitRegister1"));
    setWindowTitle(QStringLiteral("VISIT REGISTER"));
    const PeriodBoxes period = periodBoxes(this, {.face = PeriodFace::PickersOnly});
    dtpFromDate = period.dtpFromDate;
    dtpToDate = period.dtpToDate;
    cmdOK = named(newScreenButton(QStringLiteral("&OK"), this), "cmdOK");
    cmdPrint = named(newScreenButton(QStringLiteral("&Excel"), this), "cmdPrint");
    cmdClose = named(newScreenButton(QStringLiteral("&Close"), this), "cmdClose");
    LV1 = named(new QTreeWidget(this), "LV1");
    LV1->setRootIsDecorated(false);
    LV1->setUniformRowHeights(true);
    LV1->setHeaderLabels({QStringLiteral("ID"), QStringLiteral("V.Date"), QStringLiteral("Date"), QStringLiteral("No."), QStringLiteral("Patient"),
                          QStringLiteral("Address"), QStringLiteral("City"), QStringLiteral("Mobile"), QStringLiteral("Age / Sex"),
                          QStringLiteral("Doctor")});
    setDesignedWidths(LV1, {0, 1420, 1420, 1000, 2800, 1500, 1500, 1500, 1500, 2000});
    SetListViewStripes(LV1, 16777215, kListStripeColour);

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
    openCurrentRowOnDoubleClick(LV1, [this](QTreeWidgetItem*) { LV1_DblClick(); }, false);
    auto* keys = new KeyPreview(this);
    keys->setEnterOrder({QStringLiteral("dtpFromDate"), QStringLiteral("dtpToDate"), QStringLiteral("cmdOK")});
    keys->setEscape([this] { close(); });
    resize(1000, 560);
    move(0, 0);
    datepickaa(CompanyDb, {dtpFromDate, dtpToDate});
    // The To date opens on the latest day anything was saved; the From date where the year begins.
    pickLatestVoucherDay(CompanyDb, {dtpToDate});
    dtpFromDate->setFocus();
}

void frmVisitRegister1::cmdOK_Click() {
    runGuarded(this, [this] {
        const QDate from = dtpFromDate->date(), to = dtpToDate->date();
        const auto rows = readCompany<std::vector<DueVisitRow>>(this, [from, to](Database& company) { return visitsDue(company, from, to); });
        LV1->clear();
        QList<QTreeWidgetItem*> items;
        for (const DueVisitRow& r : rows)
            items.append(new QTreeWidgetItem({QString::number(r.voucherId), typedDate(r.dueDate), typedDate(r.date), QString::number(r.vchNo),
                                              r.patientName, r.address, r.city, r.mobile, r.ageSex, r.doctor}));
        LV1->addTopLevelItems(items);
    });
}

void frmVisitRegister1::cmdPrint_Click() {
    runGuarded(this, [this] { ExportListViewToExcel(*LV1, {{3, SheetCellKind::Number}}); });
}

void frmVisitRegister1::LV1_DblClick() {
    if (LV1->topLevelItemCount() == 0) return;
    if (QTreeWidgetItem* item = LV1->currentItem()) Documents::open(QStringLiteral("Patient Entry"), item->text(0).toLongLong());
}

} // namespace vantrel
