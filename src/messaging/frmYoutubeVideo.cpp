#include "messaging/frmYoutubeVideo.h"

#include "common/Dialogs.h"
#include "common/Globals.h"
#include "common/GuardedAction.h"
#include "common/SharedRoutinesWidgets.h"
#include "messaging/MakerService.h"
#include "platform/Desktop.h"
#include "platform/Http.h"
#include "ui/EditGrid.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"
#include "ui/grid/GridModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace vantrel {

frmYoutubeVideo::frmYoutubeVideo(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmYoutubeVideo"));
    setWindowTitle(QStringLiteral("YOUTUBE VIDEO LINK"));

    Grid = new EditGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->AddColumn(QStringLiteral("S.R"), 1000, 5);
    Grid->AddColumn(QStringLiteral("Title"), 7500, 4, 0, {}, {}, 4, false, 0, true, true);
    Grid->AddColumn(QStringLiteral("Link"), 0, 4, 0, {}, {}, 4, false, 0, false);
    Grid->AddColumn(QStringLiteral("View"), 800, 5, GridType::Button);
    Grid->setThemeStyle(5);
    Grid->setCacheIncrement(20);
    Grid->setMinRowHeight(2);
    Grid->setMinVerticalOffset(2);
    Grid->ColForceFit();
    cmdRefresh = newScreenButton(QStringLiteral("Refresh"), this);
    cmdRefresh->setObjectName(QStringLiteral("cmdRefresh"));
    cmdClose = newScreenButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdRefresh);
    buttons->addWidget(cmdClose);
    auto* outer = new QVBoxLayout(this);
    // A picture beside the header that nothing uses.
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Picture1"));
    picture->setPixmap(style()->standardIcon(QStyle::SP_MediaPlay).pixmap(24, 24));
    auto* head = new QHBoxLayout;
    head->addWidget(picture);
    head->addWidget(headerLabel(this, QStringLiteral("YOUTUBE VIDEO LINKS")), 1);
    outer->addLayout(head);
    outer->addWidget(Grid, 1);
    outer->addLayout(buttons);

    connect(cmdRefresh, &FaceButton::clicked, this, &frmYoutubeVideo::cmdRefresh_Click);
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);
    connect(Grid, &EditGrid::CellButtonClick, this, &frmYoutubeVideo::Grid_CellButtonClick);
    auto* keys = new KeyPreview(this);
    keys->setEscape([this] { close(); });
    resize(640, 480);

    GridLoad();
    runGuarded([this] { partner_ = partnerNumber(PackageDb); });
}

void frmYoutubeVideo::GridLoad() {
    runGuarded([this] {
        const auto videos = listHelpVideos(PackageDb);
        Grid->setRedraw(false);
        Grid->Clear();
        for (const HelpVideo& v : videos) {
            const int row = Grid->AddItem(v.serialNo);
            // The service's title, as much of it as a cell can show; the link stays whole, as it is opened.
            Grid->setCellText(row, 1, serviceWords(v.title));
            Grid->setCellText(row, 2, v.link);
        }
        Grid->setRedraw(true);
        Grid->Refresh();
        fitTitles();
    });
}

void frmYoutubeVideo::fitTitles() {
    // The title column keeps its share of the grid; the grid grows until the longest title shows whole.
    const int total = 1000 + 7500 + 800;
    fitGridColumns(Grid, std::min(std::max(total, widestCellTwips(Grid, 1) * total / 7500), 1240 * 15));
    Grid->ColForceFit();
}

void frmYoutubeVideo::cmdRefresh_Click() {
    // The refresh reports nothing: without a connection or the service nothing happens, and when it
    // fails the list stays as shown.
    if (!internetConnected()) return;
    const QString address = makerServiceAddress();
    if (address.isEmpty()) return;
    const HttpResult r = askService(this, helpVideosUrl(address, makerProductCode(), partner_), QStringLiteral("Fetching the video list..."));
    // A request without an answer leaves the stored list; any answer, whatever its status, replaces it.
    if (!r.ok) return;
    bool stored = false;
    try {
        stored = storeHelpVideos(PackageDb, r.body);
    } catch (const Error&) {
        stored = false;
    }
    if (stored) GridLoad();
}

void frmYoutubeVideo::Grid_CellButtonClick() {
    // The grid's current cell decides, as with a click on the View button.
    if (Grid->Col() != 3 || Grid->Row() < 0) return;
    const QString link = Grid->CellText(Grid->Row(), 2).trimmed();
    const QString scheme = QUrl(link).scheme().toLower();
    // Only web links go to the browser; anything else is not run.
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) openExternal(link);
}

} // namespace vantrel
