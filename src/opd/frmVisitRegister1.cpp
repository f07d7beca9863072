/*
 * Lists the consultations whose next visit falls in a chosen period, exports that list and opens a
 * consultation from it. cmdOK_Click takes the period from the boxes and hands the rows to LV1, and
 * the window keeps no copy of its own: the export and the double-click both work from what LV1
 * holds. dueVisitCell supplies the cell text by column number, so its cases and the columns set up
 * in the constructor have to stay in the same order.
 */
#include "opd/frmVisitRegister1.h"

#include "accounts/AccountScreens.h"
#include "accounts/VoucherLoaders.h"
#include "common/ImportWork.h"
#include "common/EntryBehaviours.h"
#include "common/Globals.h"
#include "common/PeriodBoxes.h"
#include "common/RowsList.h"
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
#include <QVBoxLayout>

namespace vantrel {

namespace {

// Column 1 is dueDate, headed V.Date, and column 2 is the row's own date; both come out as typed
// dates, so a swap would not show at once.
QString dueVisitCell(const DueVisitRow& r, int column) {
    switch (column) {
    case 0: return QString::number(r.voucherId);
    case 1: return typedDate(r.dueDate);
    case 2: return typedDate(r.date);
    case 3: return QString::number(r.vchNo);
    case 4: return r.patientName;
    case 5: return r.address;
    case 6: return r.city;
    case 7: return r.mobile;
    case 8: return r.ageSex;
    case 9: return r.doctor;
    default: return {};
    }
}

} // namespace

frmVisitRegister1::frmVisitRegister1(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmVisitRegister1"));
    setWindowTitle(QStringLiteral("VISIT REGISTER"));
    const PeriodBoxes period = periodBoxes(this, {.face = PeriodFace::PickersOnly});
    dtpFromDate = period.dtpFromDate;
    dtpToDate = period.dtpToDate;
    cmdOK = named(newScreenButton(QStringLiteral("&OK"), this), "cmdOK");
    // Captioned Excel although it is named cmdPrint: it runs the export, and this window has no
    // print.
    cmdPrint = named(newScreenButton(QStringLiteral("&Excel"), this), "cmdPrint");
    cmdClose = named(newScreenButton(QStringLiteral("&Close"), this), "cmdClose");
    // The ID column has width 0, which hides it, yet it must stay first: LV1_DblClick reads the
    // voucher's key from column 0.
    LV1 = new RowsList(QStringLiteral("LV1"),
                       {{QStringLiteral("ID"), 0},
                        {QStringLiteral("V.Date"), 1420},
                        {QStringLiteral("Date"), 1420},
                        {QStringLiteral("No."), 1000},
                        {QStringLiteral("Patient"), 2800},
                        {QStringLiteral("Address"), 1500},
                        {QStringLiteral("City"), 1500},
                        {QStringLiteral("Mobile"), 1500},
                        {QStringLiteral("Age / Sex"), 1500},
                        {QStringLiteral("Doctor"), 2000}},
                       this);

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
    // A double-click (below the rows too) opens the current row; Enter opens nothing.
    LV1->setOpener([this](int) { LV1_DblClick(); }, RowsList::WhenNone::Nothing, RowsList::OpensOn::DoubleClick);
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

// Replaces the list only after the read has returned, so a read that throws leaves the earlier
// rows in place. The constructor reads no visits, so the list is empty until OK.
void frmVisitRegister1::cmdOK_Click() {
    runGuarded(this, [this] {
        const QDate from = dtpFromDate->date(), to = dtpToDate->date();
        auto rows = readCompany<std::vector<DueVisitRow>>(this, [from, to](Database& company) { return visitsDue(company, from, to); });
        LV1->setRows<DueVisitRow>(std::move(rows), dueVisitCell);
    });
}

// Column 3 is the No. column, marked to go into the sheet as a number. The index counts the hidden
// ID as 0, so it has to change if a column is added before it.
void frmVisitRegister1::cmdPrint_Click() {
    runGuarded(this, [this] { ExportListViewToExcel(*LV1, {{3, SheetCellKind::Number}}); });
}

// With no current row the number is below 0 and nothing is opened.
void frmVisitRegister1::LV1_DblClick() {
    const int row = LV1->currentRow();
    if (row < 0) return;
    // Through the voucher's own kind: a consultation deleted since the list was made opens nothing.
    runGuarded(this, [&] { OpenVoucherForEdit(CompanyDb, LV1->text(row, 0)); });
}

} // namespace vantrel
