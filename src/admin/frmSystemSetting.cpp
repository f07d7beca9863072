/*
 * Lists folder shortcuts in a grid and opens the one whose button is clicked. B2bload fills the
 * grid from systemShortcuts; go asks target for the folder of the current row and starts the file
 * manager. The grid keeps captions only, and folders are looked up again by row index at the
 * click, so systemShortcuts must give its rows in the same order each time.
 */
#include "admin/frmSystemSetting.h"
#include "admin/SystemShortcuts.h"
#include "common/Globals.h"
#include "common/GuardedAction.h"
#include "common/Screens.h"
#include "common/Session.h"
#include "common/SharedRoutines.h"
#include "common/SharedRoutinesWidgets.h"
#include "platform/FileRights.h"
#include "platform/Desktop.h"
#include "ui/EditGrid.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"

#include <QDate>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vantrel {

frmSystemSetting::frmSystemSetting(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmSystemSetting"));
    setWindowTitle(QStringLiteral("SYSTEM SETTINGS"));
    L1 = new EditGrid(this);
    L1->setObjectName(QStringLiteral("L1"));
    // The widths 1000, 7500 and 800 appear again in the sum in fitGridToRows and must change
    // together with it.
    L1->AddColumn(QStringLiteral("S.R"), 1000, 5);
    L1->AddColumn(QStringLiteral("Choose your Setting according to need"), 7500, 4, 0, {}, {}, 4, false, 0, true, true);
    L1->AddColumn(QStringLiteral("GO"), 800, 5, GridType::Button);
    L1->setRedraw(true);
    L1->setThemeStyle(5);
    L1->setCacheIncrement(20);
    L1->setMinRowHeight(2);
    L1->setMinVerticalOffset(2);
    cmdClose = newScreenButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(namedLabel(this, QStringLiteral("lblHeader"), QStringLiteral("SYSTEM SETTINGS")));
    outer->addWidget(L1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdClose);
    outer->addLayout(buttons);
    connect(cmdClose, &FaceButton::clicked, this, [this] { Screens::close(this); });
    // GO acts on the grid's current row.
    connect(L1, &EditGrid::CellButtonClick, this, &frmSystemSetting::go);
    (new KeyPreview(this))->setEscape([this] { Screens::close(this); });
    move(0, 0);
    // The rows must be in before fitGridToRows, which adds up their heights.
    B2bload();
    fitGridToRows();
}

void frmSystemSetting::fitGridToRows() {
    // The grid opens with its three columns at their own widths and every shortcut in view.
    fitGridColumns(L1, 1000 + 7500 + 800);
    int rows = 0;
    for (int r = 0; r < L1->Rows(); ++r) rows += int(L1->RowHeight(r));
    // Header, rows, the frame on both edges and 4 pixels to spare: a header of 24, ten rows of 20
    // and a frame of 1 give 24 + 200 + 2 + 4 = 230.
    L1->setMinimumHeight(L1->HeaderHeightPx() + rows + 2 * L1->frameWidth() + 4);
}

QString frmSystemSetting::target(int row) const {
    // Read when the row is started: the company opened since, and the day it is by then.
    const auto rows = systemShortcuts(CompanyFolder, Session.CurrentCompanyName, QDate::currentDate());
    // Both bounds are tested before indexing, so -1 or a row past the end yields an empty text,
    // which go takes as nothing to do.
    return row >= 0 && row < int(rows.size()) ? rows[size_t(row)].folder : QString();
}

// Clears before filling, so a second call does not double the rows.
void frmSystemSetting::B2bload() {
    runGuarded([this] {
        L1->Clear();
        // Drawing is held off while rows are added and switched on again before the refresh.
        L1->setRedraw(false);
        const auto rows = systemShortcuts(CompanyFolder, Session.CurrentCompanyName, QDate::currentDate());
        for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
            // The number shown starts at 1 and the index at 0: the shortcut labelled 1 is the one
            // target(0) finds.
            const int row = L1->AddItem(QString::number(r + 1));
            L1->setRowFontBold(row, true);
            L1->setCellText(row, 1, rows[size_t(r)].caption);
        }
        L1->setRedraw(true);
        L1->Refresh();
        L1->ColForceFit();
    });
}

void frmSystemSetting::go() {
    // Rows without a counterpart on this desktop (drive letters, Control Panel pages) start nothing.
    const QString folder = target(L1->Row());
    if (folder.isEmpty()) return;
    runGuarded([&] {
        // Tested before the start, so a missing folder and a file manager that will not start give
        // different errors, 76 and 53. Both are thrown and left to runGuarded.
        if (!QFileInfo(folder).isDir()) throwUnreadable<AppError>(folder, 76, QStringLiteral("Path not found: ") + folder + QLatin1Char(' '));
        if (!openExternal(folder, true)) throw AppError(53, QStringLiteral("The file manager could not be started: ") + folder + QLatin1Char(' '));
    });
}

} // namespace vantrel
