/*
 * Lists the logged SMS of a date range in a grid and exports that grid. The constructor builds the
 * window and sets up the two dates but loads nothing; pressing OK runs the query through GridLoad.
 * The export works on the grid and not on the database, so it gives what was last loaded, even if
 * the dates have been changed since.
 */
#include "messaging/frmSMSLog.h"

#include "common/Dialogs.h"
#include "common/Globals.h"
#include "common/GuardedAction.h"
#include "common/PeriodBoxes.h"
#include "common/SharedRoutinesWidgets.h"
#include "messaging/SmsLog.h"
#include "platform/Dates.h"
#include "ui/EditGrid.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"
#include "users/DatePickers.h"

#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vantrel {

frmSMSLog::frmSMSLog(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmSMSLog"));
    setWindowTitle(QStringLiteral("SMS LOG"));

    const PeriodBoxes period = periodBoxes(this, {.face = PeriodFace::PickersOnly});
    dtpFromDate = period.dtpFromDate;
    dtpToDate = period.dtpToDate;
    cmdOK = newScreenButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdPrint = newScreenButton(QStringLiteral("Excel"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdClose = newScreenButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    auto* range = new QHBoxLayout;
    range->addWidget(new QLabel(QStringLiteral("From"), this));
    range->addWidget(dtpFromDate);
    range->addWidget(new QLabel(QStringLiteral("To"), this));
    range->addWidget(dtpToDate);
    range->addWidget(cmdOK);
    range->addStretch(1);
    range->addWidget(cmdPrint);
    range->addWidget(cmdClose);

    // Search boxes under their captions; they filter nothing.
    auto* search = new QGridLayout;
    const std::pair<const char*, const char*> boxes[] = {{"Send To", "txtSearch"}, {"SMS Content", "txtSearch1"}, {"Result", "txtSearch2"}};
    int c = 0;
    for (const auto& [caption, name] : boxes) {
        search->addWidget(new QLabel(QLatin1String(caption), this), 0, c);
        // The column moves on only after the box is placed, so caption (row 0) and box (row 1)
        // share a column.
        search->addWidget(namedBox(this, QLatin1String(name)), 1, c++);
    }

    Grid = new EditGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    // The order of these columns is what GridLoad relies on: it writes time, receiver, text and
    // result to cells 1 to 4 by number. A column moved or inserted here needs the same change
    // there.
    Grid->AddColumn(QStringLiteral("Date"), 1300);
    Grid->AddColumn(QStringLiteral("Time"), 1200);
    Grid->AddColumn(QStringLiteral("Send To"), 1500);
    Grid->AddColumn(QStringLiteral("SMS Content"), 5000);
    Grid->AddColumn(QStringLiteral("Result"), 3000);
    Grid->setRowCheckBoxes(true);
    Grid->setRedraw(true);
    Grid->ColForceFit();
    Grid->setMinRowHeight(20);
    Grid->setThemeStyle(2);

    // Two more date pickers in a frame of their own, which nothing reads.
    auto* fraDates = new QFrame(this);
    fraDates->setObjectName(QStringLiteral("fraDates"));
    auto* dates = new QHBoxLayout(fraDates);
    dates->setContentsMargins(0, 0, 0, 0);
    for (int i = 1; i <= 2; ++i) {
        QDateEdit* picker = datePicker(fraDates, QStringLiteral("DTPicker%1").arg(i));
        picker->setAccessibleName(QStringLiteral("Date picker %1").arg(i));
        dates->addWidget(picker);
    }
    dates->addStretch(1);

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(headerLabel(this, QStringLiteral("SMS LOG")));
    outer->addLayout(range);
    outer->addWidget(fraDates);
    outer->addLayout(search);
    outer->addWidget(Grid, 1);

    connect(cmdOK, &FaceButton::clicked, this, &frmSMSLog::GridLoad);
    connect(cmdPrint, &FaceButton::clicked, this, &frmSMSLog::cmdPrint_Click);
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);
    auto* keys = new KeyPreview(this);
    keys->setEnterOrder({QStringLiteral("dtpFromDate"), QStringLiteral("dtpToDate"), QStringLiteral("cmdOK")});
    keys->setEscape([this] { close(); });
    resize(900, 480);

    datepickaa(CompanyDb, {dtpFromDate, dtpToDate});
    pickLatestVoucherDay(CompanyDb, {dtpFromDate, dtpToDate});
}

// The log has a database of its own, which may not be open. In that case the user gets a message
// and the grid keeps what it showed.
void frmSMSLog::GridLoad() {
    if (!SmsDb.isOpen()) {
        showMessageBox(QMessageBox::Information, QString(), QStringLiteral("The SMS log (SMS.mdb) is not there: no message has been logged."));
        return;
    }
    runGuarded([this] {
        // The rows are fetched before the grid is touched, so a failing query leaves the earlier
        // rows in place and drawing switched on.
        const auto rows = listSmsLog(SmsDb, dtpFromDate->date(), dtpToDate->date());
        // Drawing is off while the rows go in, so the grid is not repainted for each cell. It has
        // to be switched on again before the refresh below.
        Grid->setRedraw(false);
        Grid->Clear();
        for (const SmsLogRow& r : rows) {
            // AddItem fills the first column and returns the new row's number, which the other
            // four cells need.
            const int row = Grid->AddItem(typedDate(r.day));
            Grid->setCellText(row, 1, r.time);
            Grid->setCellText(row, 2, r.sentTo);
            Grid->setCellText(row, 3, r.message);
            Grid->setCellText(row, 4, r.result);
        }
        Grid->setRedraw(true);
        Grid->Refresh();
        // Fitted again after each load, because the constructor's call ran on an empty grid.
        Grid->ColForceFit();
    });
}

// Exports the grid as it stands, so before the first OK it holds no messages.
void frmSMSLog::cmdPrint_Click() { Grid->ExportGrid(QStringLiteral("SMSLOG")); }

} // namespace vantrel
