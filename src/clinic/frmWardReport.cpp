/*
 * Shows the ward report in a grid of ward rows, with patient rows set in beneath them. The
 * constructor only lays out the grid and buttons; the rows come when OK runs Lv1Load, which reads
 * the report again at each click. Print exports the grid as it stands, so it depends on an earlier
 * OK for its rows.
 */
#include "clinic/frmWardReport.h"

#include "accounts/AccountScreens.h"
#include "clinic/Wards.h"
#include "common/ColumnWidths.h"
#include "common/Globals.h"
#include "common/SharedRoutinesWidgets.h"
#include "ui/EditGrid.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace vantrel {

namespace {
// At 15 twips to the pixel this is 1290 pixels, or 19350 twips.
constexpr int kDeskTwips = 1290 * 15;  // the widest grid a 1366-pixel desk shows whole
}

frmWardReport::frmWardReport(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmWardReport"));
    setWindowTitle(QStringLiteral("WARD REPORT"));
    Grid = new EditGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    // The six widths add up to 16900 twips. Shared out over 19350 they grow by about 1.145, so the
    // 7400 of this column comes to roughly 8470.
    Grid->AddColumn(QStringLiteral("Ward Name"), 7400);
    Grid->AddColumn(QStringLiteral("Adm. Dt"), 1500);
    Grid->AddColumn(QStringLiteral("Reg No."), 1500, 5);
    Grid->AddColumn(QStringLiteral("Ward"), 2000, 5);
    Grid->AddColumn(QStringLiteral("Bed No."), 2000, 5);
    Grid->AddColumn(QStringLiteral("Treatment"), 2500);
    // ImageList1: the picture of the ward rows.
    auto pictures = std::make_shared<GridImageList>(QSize(16, 16));
    pictures->add(style()->standardIcon(QStyle::SP_DirIcon).pixmap(16, 16));
    Grid->setImageList(pictures);
    Grid->setRedraw(true);
    // As wide as the desk, the columns shared out in the proportions of their widths.
    fitGridColumns(Grid, kDeskTwips);
    Grid->ColForceFit();
    // The mark makes widenForListColumns pass over this grid, so the window is not widened to fit
    // its columns.
    keepDesignedWidths(Grid);
    cmdOK = newScreenButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdPrint = newScreenButton(QStringLiteral("&Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdClose = newScreenButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (FaceButton* b : {cmdOK, cmdPrint, cmdClose}) buttons->addWidget(b);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(headerLabel(this, QStringLiteral("Ward Report")));
    outer->addWidget(Grid, 1);
    outer->addLayout(buttons);
    connect(cmdOK, &FaceButton::clicked, this, &frmWardReport::Lv1Load);
    connect(cmdPrint, &FaceButton::clicked, this, &frmWardReport::cmdPrint_Click);
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);
    auto* keys = new KeyPreview(this);
    keys->setEscape([this] { close(); });
    resize(1000, 560);
    move(0, 0);
}

void frmWardReport::Lv1Load() {
    std::vector<WardReportLine> lines;
    // A failed read returns before redrawing is switched off and before the grid is cleared, so
    // the last report stays on show.
    if (!runGuarded(this, [&] { lines = wardReport(CompanyDb); }, errorBoxWithoutIcon())) return;
    // Redrawing is off while the rows go in, so the grid is not painted for each cell; it must be
    // switched on again after the loop.
    Grid->setRedraw(false);
    Grid->Clear();
    for (const WardReportLine& l : lines) {
        if (l.group) {
            const int row = Grid->AddItem(l.wardName);
            Grid->setRowBackColor(row, 0xF3E2B6);
            Grid->setRowFontBold(row, true);
            Grid->setRowForeColor(row, 0x000000);
            // Picture 1 is the folder icon, the only one the constructor put in the image list.
            Grid->setRowImage(row, 1);
            continue;
        }
        // Thirteen spaces set the patient in under the ward. The patient shares column 0 with the
        // ward names, so the other details start at column 1, in the order of the AddColumn calls.
        const int row = Grid->AddItem(QString(13, QLatin1Char(' ')) + l.patient);
        Grid->setRowBackColor(row, 0xFFFFFF);
        Grid->setRowForeColor(row, 0x000000);
        // A missing or invalid admission date leaves the cell empty.
        Grid->setCellText(row, 1, l.admitted.isValid() ? l.admitted.toString(QStringLiteral("dd-MM-yyyy")) : QString());
        Grid->setCellText(row, 2, l.regdNo);
        Grid->setCellText(row, 3, l.wardName);
        Grid->setCellText(row, 4, l.bedName);
        Grid->setCellText(row, 5, l.treatment);
    }
    Grid->setRedraw(true);
    Grid->ColForceFit();
}

void frmWardReport::cmdPrint_Click() { Grid->ExportGrid(QStringLiteral("PartySummry")); }

} // namespace vantrel
