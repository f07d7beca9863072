/*
 * Lists who logged in over a range of dates, one grid row per login, and exports that grid on
 * Print. The constructor builds the boxes, sets both dates to today and wires the buttons; nothing
 * is queried until OK runs cmdOK_Click, which reads the boxes, asks loginSummary and refills the
 * grid. The search box carries its prompt as ordinary text, so eventFilter, which swaps the prompt
 * in and out with the focus, and cmdOK_Click, which must not search for it, both depend on
 * SearchPrompt.
 */
#include "users/frmUserDetails.h"

#include "common/Globals.h"
#include "common/GuardedAction.h"
#include "common/PeriodBoxes.h"
#include "common/SharedRoutinesWidgets.h"
#include "platform/Dates.h"
#include "platform/Numbers.h"
#include "ui/EditGrid.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"
#include "users/TimeLineQueries.h"

#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vantrel {

// Real text in the box, not a placeholder, so code reading the box has to compare against it.
// Somebody who types exactly these words is treated as having typed nothing.
const QString frmUserDetails::SearchPrompt = QStringLiteral("SEARCH USER NAME");

frmUserDetails::frmUserDetails(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmUserDetails"));
    setWindowTitle(QStringLiteral("LOGIN SUMMARY"));

    auto* heading = new QLabel(QStringLiteral("LOGIN SUMMARY"), this);
    QFont hf = heading->font();
    hf.setBold(true);
    hf.setPointSize(hf.pointSize() + 3);
    heading->setFont(hf);
    heading->setAlignment(Qt::AlignCenter);

    txtSearch = namedBox(this, QStringLiteral("txtSearch"));
    txtSearch->setAccessibleName(QStringLiteral("Search User Name"));
    txtSearch->setText(SearchPrompt);
    const PeriodBoxes period = periodBoxes(this, {.face = PeriodFace::PickersOnly});
    dtpFromDate = period.dtpFromDate;
    dtpToDate = period.dtpToDate;
    cmdOK = newScreenButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdPrint = newScreenButton(QStringLiteral("Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdClose = newScreenButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    auto* top = new QHBoxLayout;
    top->addWidget(txtSearch, 1);
    top->addWidget(new QLabel(QStringLiteral("From Date"), this));
    top->addWidget(dtpFromDate);
    top->addWidget(new QLabel(QStringLiteral("To Date"), this));
    top->addWidget(dtpToDate);
    for (FaceButton* b : {cmdOK, cmdPrint, cmdClose}) top->addWidget(b);

    Grid = new EditGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    // The order of these five columns is fixed by cmdOK_Click, which gives the user name to
    // AddItem and fills cells 1 to 4 by number. A column inserted here shifts those indexes.
    Grid->AddColumn(QStringLiteral("User Name"), 3650, 4, 0, {}, {}, 4, false, 0, true, true);
    Grid->AddColumn(QStringLiteral("Dt."), 2700, 5, 0, {}, {}, 4, false, 0, true, false);
    Grid->AddColumn(QStringLiteral("Log In"), 2700, 5, 0, {}, {}, 4, false, 0, true, true);
    Grid->AddColumn(QStringLiteral("Log Out"), 2700, 5, 0, {}, {}, 4, false, 0, true, true);
    Grid->AddColumn(QStringLiteral("Sale"), 2700, 6, 0, {}, {}, 4, false, 0, true, true);
    Grid->setRedraw(true);
    Grid->setMinimumSize(980, 320);  // the columns at their own widths

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(heading);
    outer->addLayout(top);
    outer->addWidget(Grid, 1);

    txtSearch->installEventFilter(this);
    connect(cmdOK, &FaceButton::clicked, this, &frmUserDetails::cmdOK_Click);
    // Exports the rows now in the grid without a new query, so dates changed since the last OK
    // have no effect on it.
    connect(cmdPrint, &FaceButton::clicked, this, [this] { Grid->ExportGrid(QStringLiteral("User Detail")); });
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);
    // The search box is not part of the enter order below, so its Enter is handled here: both the
    // main and the keypad key jump over the dates straight to OK. Other keys return false and are
    // not consumed here.
    auto* keys = new KeyPreview(this, [this](QObject* target, QKeyEvent* e) {
        if (target != txtSearch || (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter)) return false;
        cmdOK->setFocus(Qt::TabFocusReason);
        return true;
    });
    keys->setEnterOrder({QStringLiteral("dtpFromDate"), QStringLiteral("dtpToDate"), QStringLiteral("cmdOK")});

    move(0, 0);
    resize(1020, 460);
    dtpFromDate->setDate(QDate::currentDate());
    dtpToDate->setDate(QDate::currentDate());
}

void frmUserDetails::cmdOK_Click() {
    runGuarded([this] {
        const QString typed = txtSearch->text();
        std::optional<QString> pattern;
        // The box is empty while it has the focus: nothing typed, like the prompt.
        if (!typed.isEmpty() && typed != SearchPrompt) pattern = typed;
        const auto rows = loginSummary(CompanyDb, dtpFromDate->date(), dtpToDate->date(), pattern);
        // A missing result leaves before Clear, while a result with no rows goes on and empties
        // the grid. The query also runs before the grid is touched, so a failure in it keeps the
        // old rows.
        if (!rows) return;  // no such user: the list stays as it is
        Grid->setRedraw(false);
        Grid->Clear();
        for (const LoginSummaryRow& r : *rows) {
            const int row = Grid->AddItem(r.userName);
            // Date and login time both come from loginAt. A session from 23:50 to 00:10 is
            // therefore listed under the day it began.
            Grid->setCellText(row, 1, typedDate(r.loginAt.date()));
            Grid->setCellText(row, 2, longTime(r.loginAt));
            Grid->setCellText(row, 3, longTime(r.logoutAt));
            Grid->setCellText(row, 4, numberText(r.sale));
        }
        Grid->setRedraw(true);
        Grid->Refresh();
        Grid->ColForceFit();
    });
}

// Entering the box wipes whatever it holds, including a name typed earlier: type a name, press OK,
// click back in and leave, and the prompt is there again, so the next OK searches for all users.
// Events are passed on to the base class, so the box still handles its own focus.
bool frmUserDetails::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtSearch) {
        if (event->type() == QEvent::FocusIn) txtSearch->clear();
        else if (event->type() == QEvent::FocusOut && txtSearch->text().isEmpty()) txtSearch->setText(SearchPrompt);
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vantrel
