/*
 * Shows one grid row per day of the cash summary, with totals for the period beneath. OK loads the
 * summary on another thread, rebuilds the grid from it and keeps it in last_; Print stages last_
 * and not the grid or the dates on the window, so it follows the last successful OK.
 */
#include "reports/frmCashBookSummary.h"

#include "common/Globals.h"
#include "common/SharedRoutinesWidgets.h"
#include "platform/Dates.h"
#include "platform/Money.h"
#include "ui/EditGrid.h"
#include "ui/FaceButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QVBoxLayout>

namespace vantrel {

frmCashBookSummary::frmCashBookSummary(QWidget* parent)
    : BookScreen(QStringLiteral("frmCashBookSummary"), QStringLiteral("CASH BOOK SUMMARY"), QStringLiteral("CASH BOOK SUMMARY"),
                 parent) {
    addDates();
    addButtons();
    Grid = new EditGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->AddColumn(QStringLiteral("Date"), 2500);
    for (const char* c : {"Opening", "Receipt", "Payment", "Closing"}) Grid->AddColumn(QLatin1String(c), 2800, 6, 1);
    Grid->setRedraw(true);
    Grid->setRowCheckBoxes(false);
    Grid->setThemeStyle(5);
    Grid->setCacheIncrement(20);
    Grid->setMinRowHeight(2);
    Grid->setMinVerticalOffset(2);
    body->addWidget(Grid, 1);
    addProgressBar();
    auto* totals = new QHBoxLayout;
    t1 = readOnlyBox(this, QStringLiteral("t1"));
    t2 = readOnlyBox(this, QStringLiteral("t2"));
    t3 = readOnlyBox(this, QStringLiteral("t3"));
    t4 = readOnlyBox(this, QStringLiteral("t4"));
    const std::pair<const char*, QLineEdit*> boxes[] = {
        {"Opening Balance", t1}, {"Total Receipts", t2}, {"Total Payments", t3}, {"Closing Balance", t4}};
    for (const auto& [label, box] : boxes) {
        totals->addWidget(new QLabel(QLatin1String(label), this));
        totals->addWidget(box);
    }
    body->addLayout(totals);
    connect(cmdOK, &FaceButton::clicked, this, &frmCashBookSummary::cmdOK_Click);
    connect(cmdPrint, &FaceButton::clicked, this, &frmCashBookSummary::cmdPrint_Click);
    boxesTake(BoxTakes::CloseUp, BoxTakes::CloseUp);
    pickersWalkOnEnter();
    setDefaultDates(true);
    Grid->ColForceFit();
}

void frmCashBookSummary::cmdOK_Click() {
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    // A failure leaves the grid, the boxes and the print of the last read, and the bar shown.
    guarded([this] {
        // The dates are read on the window's thread and copied into the lambda, which must not
        // touch widgets. Nothing on show but the bar has changed until the read returns.
        const QDate from = fromDate(), to = toDate();
        CashSummaryResult s = readOffThread<CashSummaryResult>([from, to](Database& company) { return loadCashSummary(company, from, to); });
        t1->setText(money::text(s.opening));
        // Redrawing is held off until the rows are in, so the grid is not painted once for each
        // day.
        Grid->setRedraw(false);
        Grid->Clear();
        for (const SummaryDay& d : s.days) {
            // A row is passed as one string with tabs between its cells, so the values must stand
            // in the order in which the constructor added the columns.
            const int row = Grid->AddItem(QStringList{typedDate(d.day), money::text(d.opening), money::text(d.receipt), money::text(d.payment),
                                                      money::text(d.closing)}
                                              .join(QLatin1Char('\t')));
            // Only the closing balance decides the colour. A day that opens at 200 and pays out
            // 300 closes at -100 and is marked; one that opens at -100 and receives 300 closes at
            // 200 and is not.
            if (d.closing < 0) Grid->setRowBackColor(row, NegativeRowColour);
        }
        ProgressBar1->hide();
        // Without days both totals show a plain 0, while the opening and closing balances still
        // come from the result.
        t2->setText(s.days.empty() ? QStringLiteral("0") : money::text(s.totalReceipt));
        t3->setText(s.days.empty() ? QStringLiteral("0") : money::text(s.totalPayment));
        t4->setText(money::text(s.closing));
        Grid->setRedraw(true);
        Grid->Refresh();
        Grid->ColForceFit();
        // The move comes last because the boxes and rows above still read s.
        last_ = std::move(s);
    }, errorBoxWithoutIcon());
}

void frmCashBookSummary::cmdPrint_Click() {
    guarded([this] {
        // Before the first OK this is a default-made result.
        stageCashSummary(CompanyDb, RegisterDb, last_);
        preview(QStringLiteral("CashBookSummary.rpt"));
    });
}

} // namespace vantrel
