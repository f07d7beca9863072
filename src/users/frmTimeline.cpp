/*
 * Shows the activity log of a date range as a grid with a header row per login and that login's
 * entries beneath it. Lv1Load gathers the dates and the search panel's values into one filter,
 * runs the query and rebuilds the grid. Each row it adds carries a group number, by which
 * Grid_Click folds and unfolds a login, and each entry carries its voucher number in a zero-width
 * column, which the Track button hands to frmTracking. The constructor fills the filter lists and
 * sets the dates but loads no entries; that waits for OK or the panel's Search button.
 */
#include "users/frmTimeline.h"

#include "common/Dialogs.h"
#include "common/EntryBehaviours.h"
#include "common/Globals.h"
#include "common/GuardedAction.h"
#include "common/PeriodBoxes.h"
#include "common/Screens.h"
#include "common/Session.h"
#include "common/SharedRoutinesWidgets.h"
#include "platform/Dates.h"
#include "platform/Money.h"
#include "ui/EditGrid.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"
#include "users/DatePickers.h"
#include "users/Rights.h"
#include "users/TimeLineQueries.h"
#include "users/frmTracking.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace vantrel {

namespace {
// First items of the three filter lists. They mean "no filter" by their place at index 0; Lv1Load
// never compares their text.
const QString kAnyEntry = QStringLiteral("---Entry---");
const QString kAnyUser = QStringLiteral("---Select User---");
const QString kAnyAction = QStringLiteral("---Action Taken---");

// A cell of an AddItem line: a tab would split it.
QString cell(const QString& text) {
    // replace() changes the string in place, so it works on a copy. Without it, a tab in a
    // description would push the voucher number out of its column.
    QString t = text;
    return t.replace(QLatin1Char('\t'), QLatin1Char(' '));
}

// ImageList1: picture 1 a collapsed group (plus), picture 2 an expanded one (minus).
std::shared_ptr<GridImageList> groupPictures() {
    auto list = std::make_shared<GridImageList>(QSize(13, 13));
    // The order of the two passes fixes the picture numbers, which must agree with CollapsedImage
    // (1) and ExpandedImage (2).
    for (bool collapsed : {true, false}) {
        QPixmap pic(13, 13);
        pic.fill(Qt::transparent);
        QPainter p(&pic);
        p.setPen(QColor(128, 128, 128));
        p.setBrush(Qt::white);
        p.drawRect(2, 2, 8, 8);
        p.setPen(Qt::black);
        p.drawLine(4, 6, 8, 6);
        // Both pictures get the horizontal stroke; the vertical one makes the plus.
        if (collapsed) p.drawLine(6, 4, 6, 8);
        // Painting must be finished before the pixmap is handed to the list.
        p.end();
        list->add(pic);
    }
    return list;
}

// A QLabel has no clicked signal. This only gives the look of a link; the click itself is caught
// in eventFilter, which the constructor installs on both labels.
QLabel* clickableLabel(QWidget* parent, const QString& name, const QString& text) {
    QLabel* l = namedLabel(parent, name, text);
    l->setCursor(Qt::PointingHandCursor);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 192));
    l->setPalette(p);
    return l;
}
} // namespace

frmTimeline::frmTimeline(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmTimeline"));
    setWindowTitle(QStringLiteral("TIMELINE"));

    auto* heading = new QLabel(QStringLiteral("TIMELINE (Audit Trail)"), this);
    QFont hf = heading->font();
    hf.setBold(true);
    hf.setPointSize(hf.pointSize() + 3);
    heading->setFont(hf);
    heading->setAlignment(Qt::AlignCenter);

    const PeriodBoxes period = periodBoxes(this, {.face = PeriodFace::PickersOnly});
    dtpFromDate = period.dtpFromDate;
    dtpToDate = period.dtpToDate;
    cmdOK = newScreenButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdExcel = newScreenButton(QStringLiteral("E&xcel"), this);
    cmdExcel->setObjectName(QStringLiteral("cmdExcel"));
    cmdSearch = newScreenButton(QStringLiteral("Search"), this);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    cmdClose = newScreenButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("From"), this));
    top->addWidget(dtpFromDate);
    top->addWidget(new QLabel(QStringLiteral("To"), this));
    top->addWidget(dtpToDate);
    for (FaceButton* b : {cmdOK, cmdExcel, cmdSearch, cmdClose}) top->addWidget(b);
    top->addStretch(1);

    fraSearch = new QFrame(this);
    fraSearch->setObjectName(QStringLiteral("fraSearch"));
    fraSearch->setFrameShape(QFrame::StyledPanel);
    auto combo = [this](const char* name) {
        auto* c = new QComboBox(fraSearch);  // pick-only: the values come from the log
        c->setObjectName(QString::fromLatin1(name));
        c->setMinimumWidth(140);
        return c;
    };
    cboTransactionType = combo("cboTransactionType");
    cboUserName = combo("cboUserName");
    cboActionTaken = combo("cboActionTaken");
    txtSearch = namedBox(fraSearch, QStringLiteral("txtSearch"));
    txtSearch5 = namedBox(fraSearch, QStringLiteral("txtSearch5"));
    txtSearch4 = namedBox(fraSearch, QStringLiteral("txtSearch4"));
    txtSearch1 = namedBox(fraSearch, QStringLiteral("txtSearch1"));
    cmdSearch1 = newScreenButton(QStringLiteral("Search"), fraSearch);
    cmdSearch1->setObjectName(QStringLiteral("cmdSearch1"));
    lblClearTimeline = clickableLabel(fraSearch, QStringLiteral("lblClearTimeline"), QStringLiteral("Clear Timeline"));
    lblClose1 = clickableLabel(fraSearch, QStringLiteral("lblClose1"), QStringLiteral("X"));
    auto* panel = new QGridLayout(fraSearch);
    const std::pair<const char*, QWidget*> fields[] = {
        {"Entry", cboTransactionType}, {"User Name", cboUserName}, {"Action", cboActionTaken},  {"Value", txtSearch},
        {"Machine Name", txtSearch5},  {"Description", txtSearch4}, {"No.", txtSearch1}};
    // Each field takes one column, label in row 0 and box in row 1. After the seven fields it is
    // 7, the column shared by the Search button and the closing X.
    int at = 0;
    for (const auto& [label, w] : fields) {
        panel->addWidget(new QLabel(QString::fromLatin1(label), fraSearch), 0, at);
        panel->addWidget(w, 1, at++);
    }
    panel->addWidget(cmdSearch1, 1, at);
    panel->addWidget(lblClose1, 0, at, Qt::AlignRight);
    panel->addWidget(lblClearTimeline, 2, 0, 1, 2);

    Grid = new EditGrid(this);
    Grid->setImageList(groupPictures());
    Grid->setObjectName(QStringLiteral("Grid"));
    // The columns must be added in the order of the Column enum: Lv1Load fills them by position in
    // a tab-separated line, and Grid_CellButtonClick looks them up by enum value.
    Grid->AddColumn(QStringLiteral("Date"), 1600, 5, 0, {}, {}, 4, false, 0, true, true);
    Grid->AddColumn(QStringLiteral("Time"), 1600, 5, 0, {}, {}, 4, false, 0, true, true);
    Grid->AddColumn(QStringLiteral("Entry"), 1800, 5, 0, {}, {}, 4, false, 0, true, true);
    Grid->AddColumn(QStringLiteral("Action"), 2000, 5, 0, {}, {}, 4, false, 0, true, true);
    Grid->AddColumn(QStringLiteral("Vch No."), 1300, 5, 0, {}, {}, 4, false, 0, true, true);
    Grid->AddColumn(QStringLiteral("Description"), 4200, 4, 0, {}, {}, 4, true);
    Grid->AddColumn(QStringLiteral("Value"), 2000, 6, 1, QStringLiteral("0.00"));
    Grid->AddColumn(QStringLiteral("Track"), 1000, 5, 6);
    // Zero width: the number is there for Grid_CellButtonClick, not for the user.
    Grid->AddColumn(QStringLiteral("VoucherID"), 0, 4, 0, {}, {}, 4, false, 0, false);
    // Detail rows are white; only the login headers carry a colour of their own.
    Grid->setBackColorEvenRowsEnabled(false);
    Grid->setRedraw(true);
    Grid->setMinVerticalOffset(4);
    Grid->setThemeStyle(2);
    Grid->setMinimumSize(900, 360);

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(heading);
    outer->addLayout(top);
    outer->addWidget(fraSearch);
    outer->addWidget(Grid, 1);

    connect(cmdOK, &FaceButton::clicked, this, &frmTimeline::Lv1Load);
    connect(cmdSearch1, &FaceButton::clicked, this, &frmTimeline::Lv1Load);
    // Toggles the panel. isHidden() reports the panel's own state, even while the window itself
    // isn't on screen.
    connect(cmdSearch, &FaceButton::clicked, this, [this] { fraSearch->setVisible(fraSearch->isHidden()); });
    connect(cmdExcel, &FaceButton::clicked, this, [this] { Grid->ExportGrid(QStringLiteral("TimeLine")); });
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);
    connect(Grid, &EditGrid::Click, this, &frmTimeline::Grid_Click);
    connect(Grid, &EditGrid::CellButtonClick, this, &frmTimeline::Grid_CellButtonClick);
    for (QLabel* l : {lblClearTimeline, lblClose1}) l->installEventFilter(this);
    auto* keys = new KeyPreview(this);
    keys->setEnterOrder({QStringLiteral("dtpFromDate"), QStringLiteral("dtpToDate"), QStringLiteral("cmdOK")});
    // The first Escape closes an open search panel, and only the next one closes the window.
    keys->setEscape([this] {
        if (fraSearch->isVisible()) fraSearch->hide();
        else close();
    });

    fraSearch->hide();
    move(0, 0);
    resize(1000, 560);
    Grid->ColForceFit();
    // One guard covers all five steps, so if one throws, those after it don't run. maxdaterecord
    // comes last and so decides the dates first shown.
    runGuarded([this] {
        LoadAllTransactionType();
        LoadAllUserName();
        LoadAllActionTaken();
        datepickaa();
        maxdaterecord();
    });
}

// Fills a list with the "no filter" item followed by the log's values for one column. The column
// travels as an int because the header doesn't know TimeLineColumn; callers must pass one of its
// values.
void frmTimeline::loadChoices(QComboBox* box, const QString& first, int column) {
    fillList(box, QStringList{first} + timeLineValues(CompanyDb, static_cast<TimeLineColumn>(column)));
    box->setCurrentIndex(0);
}

void frmTimeline::LoadAllTransactionType() { loadChoices(cboTransactionType, kAnyEntry, int(TimeLineColumn::Kind)); }
void frmTimeline::LoadAllUserName() { loadChoices(cboUserName, kAnyUser, int(TimeLineColumn::User)); }
void frmTimeline::LoadAllActionTaken() { loadChoices(cboActionTaken, kAnyAction, int(TimeLineColumn::Action)); }

// The qualifier is needed: a plain call would find this member, which takes no arguments, instead
// of the function in the namespace.
void frmTimeline::datepickaa() { vantrel::datepickaa(CompanyDb, {dtpFromDate, dtpToDate}); }

// Sets both ends of the period to today; no date is looked up in the log.
void frmTimeline::maxdaterecord() {
    const QDate today = QDate::currentDate();
    setPickerDate(dtpFromDate, today);
    setPickerDate(dtpToDate, today);
}

// Reads the filter from the screen, queries, then replaces the whole grid. Hiding the search panel
// doesn't reset its fields, so values entered there also apply when OK is pressed.
void frmTimeline::Lv1Load() {
    runGuarded([this] {
        TimeLineFilter f;
        f.from = dtpFromDate->date();
        f.to = dtpToDate->date();
        // Index 0 is the "no filter" item and -1 an empty list; both give a null string.
        auto chosen = [](QComboBox* box) { return box->currentIndex() > 0 ? box->currentText() : QString(); };
        f.kind = chosen(cboTransactionType);
        f.user = chosen(cboUserName);
        f.action = chosen(cboActionTaken);
        f.amount = txtSearch->text();
        f.machine = txtSearch5->text();
        f.description = txtSearch4->text();
        f.number = txtSearch1->text();
        // Queried before the grid is cleared, so if the query throws, the rows already shown stay.
        const std::vector<TimeLineGroup> groups = loadTimeLine(CompanyDb, f);

        Grid->setRedraw(false);
        Grid->Clear();
        int group = 0;
        // Rows come in runs of one date: write each date once per run.
        QDate lastDate;
        // Null until the first date has been written. The test below needs it, because a first
        // entry without a valid date would equal the default lastDate and look like part of a run.
        QString lastDateText;
        for (const TimeLineGroup& g : groups) {
            ++group;
            // Fills only the first four columns: user, login date, login time and logout time,
            // under the captions Date, Time, Entry and Action.
            const QString header = cell(g.userName) + QLatin1Char('\t') + typedDate(g.loginAt.date()) + QLatin1Char('\t')
                                   + longTime(g.loginAt) + QLatin1Char('\t') + longTime(g.logoutAt);
            // The header and its entries get the same group number, counted from 1, which
            // Grid_Click reads back with RowData.
            const int h = Grid->AddItem(header, -1, false, false, false, true, group);
            Grid->setRowGroupHeader(h, true);
            // Groups start unfolded, so the picture must be the minus; Grid_Click takes the state
            // from it.
            Grid->setRowImage(h, ExpandedImage);
            Grid->setRowBackColor(h, SystemColor(22));
            for (const TimeLineRow& r : g.rows) {
                if (r.entryDate != lastDate || lastDateText.isNull()) {
                    lastDate = r.entryDate;
                    lastDateText = typedDate(r.entryDate);
                }
                // Nine cells in Column order. The empty one belongs to Track and keeps the voucher
                // number at index 8.
                const QStringList cells{lastDateText,           cell(r.entryTime),   cell(r.kind),
                                        cell(r.action),         cell(r.number),      cell(r.description),
                                        money::text(r.amount), QString(), QString::number(r.voucherId)};
                Grid->AddItem(cells.join(QLatin1Char('\t')), -1, false, false, false, true, group);
            }
        }
        Grid->setRedraw(true);
        Grid->Refresh();
        Grid->ColForceFit();
    });
}

// Folds or unfolds the login whose header was clicked. The header's picture is the only record of
// the state, so rows and picture must change together.
void frmTimeline::Grid_Click() {
    runGuarded([this] {
        const int row = Grid->Row();
        // Clicks outside the rows or on an entry do nothing.
        if (row < 0 || row >= Grid->ItemCount() || !Grid->RowGroupHeader(row)) return;
        const int group = Grid->RowData(row);
        const bool wasCollapsed = Grid->RowImage(row).toInt() == CollapsedImage;
        Grid->setRedraw(false);
        // With header 2 collapsed, a click shows each entry whose number is 2. Headers are passed
        // over and so never hide.
        for (int r = 0; r < Grid->ItemCount(); ++r)
            if (!Grid->RowGroupHeader(r) && Grid->RowData(r) == group) Grid->setRowVisible(r, wasCollapsed);
        Grid->setRowImage(row, wasCollapsed ? ExpandedImage : CollapsedImage);
        Grid->setRedraw(true);
        Grid->Refresh();
    });
}

void frmTimeline::Grid_CellButtonClick(int row, int col) {
    runGuarded([this, row, col] {
        if (col != ColTrack || Grid->ItemCount() <= 0 || row < 0 || row >= Grid->ItemCount()) return;
        // toLongLong gives 0 for text that isn't a number, so a row without a voucher number ends
        // at the next test.
        const qint64 voucherId = Grid->CellText(row, ColVoucherID).toLongLong();
        if (voucherId == 0) return;
        Screens::get<frmTracking>()->Lv1Load(voucherId);
    });
}

void frmTimeline::lblClearTimeline_Click() {
    const std::optional<QString> typed =
        inputBox(QStringLiteral("Enter ") + timeLineClearCode() + QStringLiteral(" as password if you are sure to clear\rthis timeline"),
                 QStringLiteral("Enter Password to Clear"));
    // No value means the prompt was cancelled, which differs from an empty entry: that still goes
    // to clearTimeLine.
    if (!typed) return;
    // Starts as a refusal, so success is reported only if clearTimeLine says so. Any other outcome
    // brings no message here.
    ClearOutcome outcome = ClearOutcome::WrongCode;
    if (!runGuarded([&] { outcome = clearTimeLine(CompanyDb, *typed); })) return;
    if (outcome == ClearOutcome::Cleared)
        showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Timeline Cleared"));
}

// Stands in for the click signal the two labels lack, acting when the left button is released.
// Returning true stops the event there; everything else goes on to QWidget.
bool frmTimeline::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == lblClearTimeline) {
            lblClearTimeline_Click();
            return true;
        }
        if (watched == lblClose1) {
            fraSearch->hide();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vantrel
