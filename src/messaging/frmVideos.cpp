/*
 * Lists the stored release notes of a chosen period and date, and fetches them again from an
 * online service on request. B2bload reads the database and fills the grid; the constructor calls
 * it once its widgets are ready, and cmdRefresh_Click calls it after storing a new answer. The
 * grid is filled from the database and not straight from the service's answer, so both ways in
 * show the same kind of list.
 */
#include "messaging/frmVideos.h"

#include "common/CentredScreen.h"
#include "common/Dialogs.h"
#include "common/EntryBehaviours.h"
#include "common/Globals.h"
#include "common/GuardedAction.h"
#include "common/SharedRoutines.h"
#include "common/SharedRoutinesWidgets.h"
#include "messaging/MakerService.h"
#include "platform/Http.h"
#include "platform/Log.h"
#include "ui/EditGrid.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vantrel {

frmVideos::frmVideos(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmVideos"));
    setWindowTitle(QStringLiteral("   See Whats New Updates"));

    cboDays = new QComboBox(this);
    cboDays->setObjectName(QStringLiteral("cboDays"));
    fillList(cboDays, releaseNotePeriods());
    dtpDate = datePicker(this, QStringLiteral("dtpDate"));
    Grid = new EditGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    // The width of 0 keeps the id out of view; B2bload hands it to AddItem and sets only columns 1
    // and 2 itself.
    Grid->AddColumn(QStringLiteral("ID"), 0, 4);
    Grid->AddColumn(QStringLiteral("Version"), 1200, 4, 0, {}, {}, 4, false, 0, true, true);
    Grid->AddColumn(QString(), 6500, 4, 0, {}, {}, 4, true);
    Grid->setThemeStyle(5);
    Grid->setGridLines(0);
    Grid->setCacheIncrement(50);
    Grid->setMinRowHeight(30);
    Grid->setMinVerticalOffset(4);
    Grid->setColumnHeaders(false);
    Grid->ColForceFit();
    cmdRefresh = newScreenButton(QStringLiteral("Refresh Now"), this);
    cmdRefresh->setObjectName(QStringLiteral("cmdRefresh"));
    cmdClose = newScreenButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));

    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Search : "), this));
    search->addWidget(cboDays);
    search->addWidget(dtpDate);
    search->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdRefresh);
    buttons->addWidget(cmdClose);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(search);
    outer->addWidget(new QLabel(QStringLiteral("All Updates Release List"), this));
    outer->addWidget(Grid, 1);
    outer->addLayout(buttons);

    connect(cmdRefresh, &FaceButton::clicked, this, &frmVideos::cmdRefresh_Click);
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);
    auto* keys = new KeyPreview(this);
    keys->setEscape([this] { close(); });
    resize(640, 520);
    centreOnShow(this);

    // Both choices are set before the first listing, because B2bload reads its period and date
    // from these controls.
    cboDays->setCurrentIndex(0);
    dtpDate->setDate(QDate::currentDate());
    B2bload();
}

// A note takes a bold row with version and title, then a second row for its text if it has one.
// Three notes, one of them without text, give five rows, and both rows of a note carry the same
// release id.
void frmVideos::B2bload() {
    runGuarded([this] {
        // Read before the grid is cleared: if the query throws, the rows already on screen stay.
        const auto notes = listReleaseNotes(InfoDb, cboDays->currentText(), dtpDate->date());
        Grid->Clear();
        Grid->setRedraw(false);
        for (const ReleaseNote& n : notes) {
            const int row = Grid->AddItem(n.releaseid);
            Grid->setRowFontBold(row, true);
            // The service's texts, as much of each as a cell can show: a page of them would stall every paint.
            Grid->setCellText(row, 1, serviceWords(n.version));
            Grid->setCellText(row, 2, serviceWords(n.title));
            if (n.whatsnew.isEmpty()) continue;
            const int more = Grid->AddItem(n.releaseid);
            Grid->setRowBackColor(more, 0xFFFFFF);
            Grid->setCellText(more, 2, serviceWords(n.whatsnew));
        }
        Grid->setRedraw(true);
        Grid->Refresh();
        Grid->ColForceFit();
    }, ErrorBoxStyle{.title = applicationTitle()});
}

void frmVideos::cmdRefresh_Click() {
    const QString address = makerServiceAddress();
    // Tested before anything is deleted, so an installation without an address keeps its stored
    // notes.
    if (address.isEmpty()) {
        showErrorBox(kServiceFailure, kServiceNotSetUp);
        return;
    }
    // The stored notes go first: the service hands them out again.
    if (!runGuarded([] { clearReleaseNotes(InfoDb); }, ErrorBoxStyle{})) return;
    const HttpResult r = askService(this, releaseNotesUrl(address, makerProductCode()), QStringLiteral("Fetching the release notes..."),
                                    {QStringLiteral("Accept: application/json")});
    // A failed refresh leaves the list on screen until it is listed again.
    if (!r.ok) {
        showErrorBox(kServiceFailure, serviceFailure(r));
        return;
    }
    // A body of just the JSON word null ends the refresh quietly, whatever the status, and the
    // grid is not filled again.
    if (r.body.trimmed() == QLatin1String("null")) return;
    // r.ok tells only that an answer came, so the status is tested separately: 200 goes on to be
    // stored, while a 500 is logged and still reaches B2bload.
    if (r.status == 200) {
        // Storing can fail in two ways: an exception makes runGuarded return false, while an
        // unreadable answer leaves added false and gets its own message.
        bool added = false;
        if (!runGuarded([&] { added = addReleaseNotes(InfoDb, r.body); }, ErrorBoxStyle{})) return;
        if (!added) {
            showErrorBox(kServiceFailure, QStringLiteral("The answer of the online service could not be read."));
            return;
        }
    } else {
        // Listed empty: the notes come again with a later refresh.
        log(QStringLiteral("release notes"), QStringLiteral("the service answered with status %1").arg(r.status));
    }
    B2bload();
}

} // namespace vantrel
