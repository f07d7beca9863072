/*
 * Builds a window that lists doctors with their visits and commission over a chosen period. OK
 * runs Lv1Load, which reads the figures through doctorProfitSummary, keeps them in doctors_ with
 * the dates they were read for, and refills the grid with one header row per doctor followed by
 * his visits. A click on a header then shows or hides the visit rows carrying the same account id.
 * Printing works from doctors_ and the kept dates, so a load has to come first for it to have
 * visits; the export works from the grid.
 */
#include "opd/frmDoctorCommissionSummary.h"

#include "accounts/AccountScreens.h"
#include "common/ImportWork.h"
#include "common/Globals.h"
#include "common/GuardedAction.h"
#include "common/PeriodBoxes.h"
#include "opd/ConsultationPanels.h"
#include "platform/Dates.h"
#include "platform/Money.h"
#include "printing/Staging.h"
#include "printing/frmPrint1.h"
#include "ui/EditGrid.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"
#include "users/DatePickers.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace vantrel {

namespace {

// Column positions in the grid. The order must match the AddColumn calls in the constructor,
// because Lv1Load writes cells by these values; a column inserted in one place only would shift
// the texts after it under the wrong headings.
enum Column { ColDate, ColVoucher, ColVchNo, ColPatient, ColSeries, ColAmount, ColCommission, ColDoctor, ColType };
// The low byte is red: in 0xC5D2FF, FF is red (255), D2 green (210) and C5 blue (197), the reverse
// of the usual RRGGBB reading.
constexpr OleColor kGroupBack = 0xC5D2FF;   // RGB(255, 210, 197)
constexpr OleColor kDetailBack = 0xDCE9FF;  // RGB(255, 233, 220)

// The two marks of a doctor's row: picture 1 (his visits show on the next click), picture 2 (they
// fold away on the next click).
QPixmap groupMark(int picture) {
    QPixmap p(12, 12);
    // A new pixmap starts with undefined contents, so it is cleared first; transparent lets the
    // row's colour show around the triangle.
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(QColor(29, 101, 160));
    g.setPen(Qt::NoPen);
    const QPolygon right{{2, 1}, {10, 6}, {2, 11}};
    const QPolygon down{{1, 2}, {11, 2}, {6, 10}};
    g.drawPolygon(picture == 1 ? right : down);
    return p;
}

} // namespace

frmDoctorCommissionSummary::frmDoctorCommissionSummary(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmDoctorCommissionSummary"));
    setWindowTitle(QStringLiteral("DOCTOR PROFIT REPORT"));
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* header = headerLabel(this, QStringLiteral("DOCTOR PROFIT SUMMARY"));
    top->addWidget(header, 1);
    const PeriodBoxes period = periodBoxes(this, {.face = PeriodFace::PickersOnly});
    dtpFromDate = period.dtpFromDate;
    dtpToDate = period.dtpToDate;
    top->addWidget(new QLabel(QStringLiteral("From"), this));
    top->addWidget(dtpFromDate);
    top->addWidget(new QLabel(QStringLiteral("To "), this));
    top->addWidget(dtpToDate);
    cmdOK = namedButton(this, QStringLiteral("cmdOK"), QStringLiteral("&OK"));
    cmdPrint = namedButton(this, QStringLiteral("cmdPrint"), QStringLiteral("&Print"));
    cmdSelect = namedButton(this, QStringLiteral("cmdSelect"), QStringLiteral("&Export To Excel"));
    cmdClose = namedButton(this, QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    for (FaceButton* b : {cmdOK, cmdPrint, cmdSelect, cmdClose}) {
        b->setMinimumSize(b == cmdSelect ? 130 : 80, 28);
        top->addWidget(b);
    }
    root->addLayout(top);
    Grid = new EditGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->AddColumn(QStringLiteral("Date"), 3500);
    // Given a width of 0, like DoctorName and Type below: these columns carry values for the row
    // without taking up room.
    Grid->AddColumn(QStringLiteral("VoucherID"), 0, 4, 0, {}, {}, 4, false, 0, false);
    Grid->AddColumn(QStringLiteral("Vch No."), 1500);
    Grid->AddColumn(QStringLiteral("Patient Name"), 2500);
    Grid->AddColumn(QStringLiteral("Test Name"), 1500);
    Grid->AddColumn(QStringLiteral("Total Amt"), 1200, 6, 1);
    Grid->AddColumn(QStringLiteral("Comm. Amt"), 1200, 6, 1);
    Grid->AddColumn(QStringLiteral("DoctorName"), 0);
    Grid->AddColumn(QStringLiteral("Type"), 0);
    Grid->setRedraw(true);
    Grid->setShowRowNumbers(true);
    Grid->ColForceFit();
    root->addWidget(Grid, 1);

    connect(cmdOK, &FaceButton::clicked, this, &frmDoctorCommissionSummary::Lv1Load);
    connect(cmdPrint, &FaceButton::clicked, this, &frmDoctorCommissionSummary::cmdPrint_Click);
    connect(cmdSelect, &FaceButton::clicked, this, &frmDoctorCommissionSummary::cmdSelect_Click);
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);
    connect(Grid, &EditGrid::Click, this, &frmDoctorCommissionSummary::Grid_Click);
    // Enter walks from the first date to the second and then to OK. Returning true marks the key
    // as handled; false leaves it to the control that has it. The isAncestorOf tests are needed
    // because a date box's inner editor can be the target instead of the box itself.
    auto* keys = new KeyPreview(this, [this](QObject* target, QKeyEvent* e) {
        if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
        QWidget* from = qobject_cast<QWidget*>(target);
        if (from && (from == dtpFromDate || dtpFromDate->isAncestorOf(from))) {
            dtpToDate->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (from && (from == dtpToDate || dtpToDate->isAncestorOf(from))) {
            cmdOK->setFocus(Qt::TabFocusReason);
            return true;
        }
        return false;
    });
    keys->setEscape([this] { close(); });
    resize(1000, 560);
    latestVoucherPeriod(dtpFromDate, dtpToDate);
    // Copied only after latestVoucherPeriod has had the pickers, so a print made before the first
    // load still has a period to state.
    loadedFrom_ = dtpFromDate->date();
    loadedTo_ = dtpToDate->date();
}

void frmDoctorCommissionSummary::Lv1Load() {
    std::vector<SummaryDoctor> doctors;
    // The dates are taken once, before the read, and captured by value: the query uses no widgets,
    // and the period stored below is exactly the one queried. The result goes into a local, so a
    // failed read returns with the old list, dates and grid untouched.
    const QDate from = dtpFromDate->date(), to = dtpToDate->date();
    if (!runGuarded(this, [&] {
            doctors = readCompany<std::vector<SummaryDoctor>>(this, [from, to](Database& company) { return doctorProfitSummary(company, from, to); });
        }))
        return;
    // The list and its two dates change together. Moving a picker without pressing OK therefore
    // does not alter the period printed over the old figures.
    doctors_ = std::move(doctors);
    loadedFrom_ = from;
    loadedTo_ = to;
    Grid->setRedraw(false);
    Grid->Clear();
    for (const SummaryDoctor& d : doctors_) {
        const int g = Grid->AddItem(d.name);
        Grid->setRowGroupHeader(g, true);
        // The account id ties a header to its visits, which get the same row data below. Two
        // doctors with the same name still fold separately.
        Grid->setRowData(g, int(d.accountId));
        // This number is the state Grid_Click reads; the picture set below only draws it, so both
        // have to change together.
        Grid->setRowImage(g, 1);
        Grid->setRowHeight(g, 30);
        Grid->setRowBackColor(g, kGroupBack);
        Grid->setCellFontBold(g, ColDate, true);
        Grid->CellPicture(groupMark(1), g, ColDate);
        // On a header this column holds the account id, on a visit row the voucher id.
        Grid->setCellText(g, ColVoucher, QString::number(d.accountId));
        for (const SummaryVisit& v : d.visits) {
            // Visit dates share the first column with the doctors' names; the leading spaces set
            // them in beneath the name.
            const int r = Grid->AddItem(QStringLiteral("          ") + typedDate(v.date));
            Grid->setRowData(r, int(d.accountId));
            Grid->setRowBackColor(r, kDetailBack);
            Grid->setCellText(r, ColVoucher, QString::number(v.voucherId));
            Grid->setCellText(r, ColVchNo, QString::number(v.vchNo));
            Grid->setCellText(r, ColPatient, v.patient);
            Grid->setCellText(r, ColSeries, v.series);
            Grid->setCellText(r, ColAmount, money::plain(v.amount));
            Grid->setCellText(r, ColCommission, money::text(v.commission));
            Grid->setCellText(r, ColDoctor, d.name);
            Grid->setCellText(r, ColType, QStringLiteral("Details"));
        }
    }
    Grid->setRedraw(true);
    Grid->ColForceFit();
    Grid->Refresh();
}

void frmDoctorCommissionSummary::Grid_Click() {
    const int row = Grid->Row();
    // Clicks outside the rows, or on a visit row, do nothing.
    if (row < 0 || row >= Grid->ItemCount() || !Grid->RowGroupHeader(row)) return;
    Grid->setRedraw(false);
    const int key = Grid->RowData(row);
    // Image 1 shows the visits and becomes 2; image 2 hides them and becomes 1.
    const bool show = Grid->RowImage(row).toInt() == 1;
    // The whole grid is scanned and matched by key, so visits need not sit directly under their
    // header. Headers are skipped, which keeps every doctor clickable while his visits are hidden.
    for (int r = 0; r < Grid->ItemCount(); ++r)
        if (!Grid->RowGroupHeader(r) && Grid->RowData(r) == key) Grid->setRowVisible(r, show);
    const int next = show ? 2 : 1;
    Grid->setRowImage(row, next);
    Grid->CellPicture(groupMark(next), row, ColDate);
    Grid->setRedraw(true);
}

void frmDoctorCommissionSummary::cmdPrint_Click() {
    runGuarded(this, [this] {
        // Every visit is printed, folded doctors included.
        stagePrintingRows(RegisterDb, doctorProfitPrintRows(CompanyDb, doctors_, QStringLiteral("DOCTOR PROFIT SUMMARY"), loadedFrom_, loadedTo_));
        // Comes after the staging, inside the same guard: if staging throws, no preview opens.
        previewReport(reportsFile(QStringLiteral("DoctorCommission.rpt")), 115);
    }, errorBoxWithoutIcon());
}

void frmDoctorCommissionSummary::cmdSelect_Click() { Grid->ExportGrid(QStringLiteral("DoctorProfit")); }

} // namespace vantrel
