/*
 * Shows the log entries of one voucher in a grid that can be exported. The constructor builds the
 * grid empty, and Lv1Load fills it for a given voucher number; it can be called again on the same
 * window, each time replacing the rows.
 */
#include "users/frmTracking.h"

#include "common/Globals.h"
#include "common/GuardedAction.h"
#include "platform/Dates.h"
#include "platform/Money.h"
#include "ui/EditGrid.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"
#include "users/TimeLineQueries.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vantrel {

frmTracking::frmTracking(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmTracking"));
    setWindowTitle(QStringLiteral("TRACKING"));

    auto* heading = new QLabel(QStringLiteral("VOUCHER TRACKING"), this);
    QFont hf = heading->font();
    hf.setBold(true);
    hf.setPointSize(hf.pointSize() + 3);
    heading->setFont(hf);
    heading->setAlignment(Qt::AlignCenter);

    Grid = new EditGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    // These seven columns come before Description and Value, nine in all. Lv1Load writes by column
    // number, so the order here must match its cells array.
    for (const auto& [caption, width] : {std::pair{"Date", 1600}, {"Time", 1600}, {"Entry", 2000}, {"Action", 1800},
                                         {"User", 2000}, {"Computer", 1300}, {"Vch No", 1300}})
        Grid->AddColumn(QString::fromLatin1(caption), float(width), 5, 0, {}, {}, 4, false, 0, true, true);
    Grid->AddColumn(QStringLiteral("Description"), 4200, 4, 0, {}, {}, 4, true);
    Grid->AddColumn(QStringLiteral("Value"), 1000, 6, 1, QStringLiteral("0.00"));
    Grid->setRedraw(true);
    Grid->setMinVerticalOffset(4);
    Grid->setThemeStyle(2);
    Grid->setMinimumSize(1100, 300);  // the columns at their own widths: the amounts show whole

    cmdExport = newScreenButton(QStringLiteral("&Export"), this);
    cmdExport->setObjectName(QStringLiteral("cmdExport"));
    cmdClose = newScreenButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdExport);
    buttons->addWidget(cmdClose);

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(heading);
    outer->addWidget(Grid, 1);
    outer->addLayout(buttons);

    connect(cmdExport, &FaceButton::clicked, this, [this] { Grid->ExportGrid(QStringLiteral("Tracking")); });
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);
    auto* keys = new KeyPreview(this);
    keys->setEscape([this] { close(); });

    move(0, 0);
    resize(1160, 420);
    Grid->ColForceFit();
}

// Called by the timeline's Track button with the voucher number of the clicked row.
void frmTracking::Lv1Load(qint64 voucherId) {
    runGuarded([this, voucherId] {
        // Fetched before the grid is cleared, so if the query throws, the previous history stays
        // on screen.
        const std::vector<TimeLineRow> rows = documentHistory(CompanyDb, voucherId);
        Grid->setRedraw(false);
        Grid->Clear();
        for (const TimeLineRow& r : rows) {
            // Adds the row with only the date, in column 0, and keeps its index for the other
            // cells. As those are set one by one, their text is never joined into a tab-separated
            // line.
            const int row = Grid->AddItem(typedDate(r.entryDate));
            const QString cells[] = {r.entryTime, r.kind,   r.action,      r.userName,
                                     r.machine,   r.vchNo,  r.description, money::text(r.amount)};
            // Shifted by one because the date holds column 0: cells[0], the time, goes to column 1
            // and cells[7], the amount, to column 8.
            for (int c = 0; c < 8; ++c) Grid->setCellText(row, c + 1, cells[c]);
        }
        Grid->setRedraw(true);
        Grid->Refresh();
        Grid->ColForceFit();
    });
}

} // namespace vantrel
