/*
 * Builds the trial balance window, where dates, search boxes, ticks and four view buttons choose
 * one of seven frames stacked in the same place. OK or a newly pressed view button runs
 * GetButtonValue, which shows the frame and, for the closing views and the alphabetical opening
 * view, reads the trial off the window's thread and hands it to fillTrial or fillGrouped. The
 * grouped closing grid then serves as data: the print rows and the drill-downs are read back from
 * its hidden kind and ID columns, so those methods must agree on the layout. groupedTo_ keeps the
 * date of its rows, because the picker may have moved since.
 */
#include "reports/frmTrial.h"

#include "accounts/AccountScreens.h"
#include "common/EntryBehaviours.h"
#include "common/Globals.h"
#include "common/GuardedAction.h"
#include "common/ImportWork.h"
#include "common/Screens.h"
#include "common/SharedRoutines.h"
#include "common/SharedRoutinesWidgets.h"
#include "platform/Dates.h"
#include "platform/Money.h"
#include "platform/Numbers.h"
#include "printing/Staging.h"
#include "printing/frmPrint1.h"
#include "reports/OpeningWords.h"
#include "reports/frmBalanceSheet.h"
#include "reports/frmDepriciation.h"
#include "reports/frmLogBookParts.h"
#include "reports/frmLogBookPrints.h"
#include "reports/frmProfitLoss.h"
#include "reports/frmTradingAccount.h"
#include "ui/EditGrid.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"
#include "users/DatePickers.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vantrel {

namespace {

// A zero gives blank text, so an account row shows a figure on one side and nothing on the other.
// Callers that want a zero written out call money::text themselves.
QString amountText(double v) { return v == 0 ? QString() : money::text(v); }

constexpr OleColor kWindowColour = Rgb(237, 243, 243);  // the window's, its frames' and the group bands'
constexpr OleColor kGroupText = Rgb(128, 0, 0);

// A trial grid: "Account Head", the hidden account ID and the two amounts (right-aligned; numbers
// in the grouped grids), then in the grouped grids the hidden row kind and group name.
EditGrid* newGrid(const QString& name, QWidget* parent, bool grouped) {
    // The columns are addressed by number elsewhere: 0 name, 1 ID, 2 debit, 3 credit, 4 row kind,
    // 5 group name. Inserting one here shifts the cells that addRow fills and that the print and
    // the double-click read. The columns meant to stay hidden are given a width of 0.
    auto* g = new EditGrid(parent);
    g->setObjectName(name);
    g->AddColumn(QStringLiteral("Account Head"), 7400);
    g->AddColumn(QStringLiteral("AccountID"), 0);
    const int type = grouped ? 1 : 0;
    g->AddColumn(QStringLiteral("Dr. Amt."), 2270, 6, type);
    g->AddColumn(QStringLiteral("Cr. Amt."), 2270, 6, type);
    if (grouped) {
        g->AddColumn(QStringLiteral("Group"), 0);
        g->AddColumn(QStringLiteral("GroupName"), 0);
    }
    g->setRedraw(true);
    g->ColForceFit();
    return g;
}

// ImageList1: picture 1, a folder, marks a group's header row.
std::shared_ptr<const GridImageList> trialGroupPictures(const QWidget* w) {
    auto list = std::make_shared<GridImageList>(QSize(16, 16));
    list->add(w->style()->standardIcon(QStyle::SP_DirIcon).pixmap(16, 16));
    return list;
}

// A row of `cells`, column by column.
int addRow(EditGrid* grid, const QStringList& cells) {
    // `cells` may be shorter than the grid's columns: those past its end stay as AddItem left
    // them, and an empty list gives the blank row put after a difference. The row's number is
    // returned for the styling that follows.
    const int row = grid->AddItem();
    for (int c = 0; c < cells.size(); ++c) grid->setCellText(row, c, cells[c]);
    return row;
}

// Group header and group total rows: bold, dark red on the window's band colour.
void bandRow(EditGrid* grid, int row) {
    grid->setRowFontBold(row, true);
    grid->setRowBackColor(row, kWindowColour);
    grid->setRowForeColor(row, kGroupText);
}

// The sign becomes the side and the text shows the size: 250 reads as that figure with " Cr.",
// -250 as the same figure with " Dr.". Zero would come out as Dr., so the callers clear their
// label instead of calling this.
QString differenceText(double difference) {
    return QStringLiteral("Difference in Op. Balances = ") + money::text(std::abs(difference)) +
           (difference > 0 ? QStringLiteral(" Cr.") : QStringLiteral(" Dr."));
}

// A child widget paints no background of its own by default, so the fill must be switched on for
// the palette's Window colour to show.
void paintWindowColour(QWidget* w) {
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, toQColor(kWindowColour));
    w->setPalette(p);
}

} // namespace

// The order of the steps matters: buildViewFrames fills `frames` before layOut and showOnly go
// through it, and layOut makes lblOpeningWords, which GetButtonValue writes to. The signals are
// connected after the first view is pressed and the period set, so neither step starts a read.
frmTrial::frmTrial(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmTrial"));
    setWindowTitle(QStringLiteral("TRIAL BALANCE"));
    lblHeader = headerLabel(this, QStringLiteral("TRIAL BALANCE"));
    lblHeader->setObjectName(QStringLiteral("lblHeader"));

    // Each date box lies over its picker; a day picked in the calendar leaves the box's text as it was.
    const PeriodBoxes period = periodBoxes(this, {.face = PeriodFace::HiddenPickers, .follows = BoxFollows::Never, .calendarWritesBox = false});
    txtFromDate = period.txtFromDate;
    dtpFromDate = period.dtpFromDate;
    txtToDate = period.txtToDate;
    dtpToDate = period.dtpToDate;
    fromButton_ = period.fromButton;
    toButton_ = period.toButton;
    cmdOK = newScreenButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdPrint = newScreenButton(QStringLiteral("&Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdClose = newPictureButton(ButtonPicture::Close, QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    auto lineEdit = [this](const QString& name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        return e;
    };
    txtSearch = lineEdit(QStringLiteral("txtSearch"));
    txtSearch1 = lineEdit(QStringLiteral("txtSearch1"));
    txtSearch2 = lineEdit(QStringLiteral("txtSearch2"));
    chkHideZero = new QCheckBox(QStringLiteral("Hide &Zero Balance Accounts"), this);
    chkHideZero->setObjectName(QStringLiteral("chkHideZero"));
    chkHideZero->setChecked(true);
    chkGroups = new QCheckBox(QStringLiteral("Show in Groups"), this);
    chkGroups->setObjectName(QStringLiteral("chkGroups"));
    chkGroups->setChecked(true);
    auto viewButton = [this](const QString& name, const QString& caption) {
        FaceButton* b = newScreenButton(caption, this);
        b->setObjectName(name);
        b->setMode(ButtonMode::Option);
        return b;
    };
    cmdClosingTrial = viewButton(QStringLiteral("cmdClosingTrial"), QStringLiteral("&Closing Trial"));
    cmdOpeningTrial = viewButton(QStringLiteral("cmdOpeningTrial"), QStringLiteral("&Opening Trial"));
    cmdSummary = viewButton(QStringLiteral("cmdSummary"), QStringLiteral("&Summary"));
    cmdConsolidated = viewButton(QStringLiteral("cmdConsolidated"), QStringLiteral("&Consolidated"));
    cmdClosingTrial->setValue(true);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // The bar is 315 pixels wide (4725 / 15) and stays hidden until fillTrial is called with
    // `progress` set.
    ProgressBar1->setFixedWidth(4725 / 15);
    ProgressBar1->hide();
    paintWindowColour(this);
    buildViewFrames();
    layOut();
    // The alphabetical frame stands empty at first, although Show in Groups starts ticked; the
    // first computation brings up the frame that the button and the tick call for.
    showOnly(fraClosingAlphabetical);

    // The starting period depends on a database read, so it is guarded: if it fails, the
    // constructor still goes on to make the connections below.
    runGuarded([&] { finals::startPeriod(period, cmdOK, latestVoucherDayOrToday(CompanyDb), QDate::currentDate()); });
    connect(cmdOK, &FaceButton::clicked, this, &frmTrial::GetButtonValue);
    // A view button computes when it becomes the pressed one; the pressed one clicked again does nothing.
    for (FaceButton* b : {cmdClosingTrial, cmdOpeningTrial, cmdSummary, cmdConsolidated})
        connect(b, &FaceButton::Click, this, &frmTrial::GetButtonValue);
    connect(cmdPrint, &FaceButton::clicked, this, [this] {
        // Print acts for the grouped closing view; with another view button pressed or the groups
        // unticked, the click does nothing. The test looks at the button and the tick as they
        // stand now, not at the frame on show.
        if (cmdClosingTrial->value() && chkGroups->isChecked()) GetPrintClosingGroup();
    });
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);
    connect(GridClosingGrouped, &EditGrid::DblClick, this, &frmTrial::GridClosingGrouped_DblClick);
    // 13 is the Enter key, so the keyboard opens the same drill-down as the mouse.
    connect(GridClosingGrouped, &EditGrid::KeyDown, this, [this](int& key, int) {
        if (key == 13) GridClosingGrouped_DblClick();
    });
    (new KeyPreview(this))->setEscape([this] { close(); });
}

// One frame for each view the buttons and ticks choose, all in one place: a grid or a list, with
// the grids' totals under them.
void frmTrial::buildViewFrames() {
    // A view frame must be made through this helper: `frames` is the list that layOut places and
    // showOnly switches, so a frame missing from it would get no place in the window and would not
    // be hidden with the others.
    auto frame = [this](const QString& name) {
        auto* f = new QFrame(this);
        f->setObjectName(name);
        paintWindowColour(f);
        frames << f;
        return f;
    };
    // `diff` may be null, and then the row holds just the two totals. When given, its stretch of 1
    // takes the spare width and pushes the totals to the right, as the grid's stretch takes the
    // spare height.
    auto totals = [](QFrame* f, EditGrid* grid, QLineEdit* dr, QLineEdit* cr, QLabel* diff) {
        auto* v = new QVBoxLayout(f);
        v->addWidget(grid, 1);
        auto* h = new QHBoxLayout;
        if (diff) h->addWidget(diff, 1);
        h->addWidget(new QLabel(QStringLiteral("Total Dr."), f));
        h->addWidget(dr);
        h->addWidget(new QLabel(QStringLiteral("Total Cr."), f));
        h->addWidget(cr);
        v->addLayout(h);
    };
    auto label = [](const QString& name, QWidget* parent) {
        auto* l = new QLabel(parent);
        l->setObjectName(name);
        return l;
    };
    fraClosingGrouped = frame(QStringLiteral("fraClosingGrouped"));
    GridClosingGrouped = newGrid(QStringLiteral("GridClosingGrouped"), fraClosingGrouped, true);
    GridClosingGrouped->setAccessibleName(QStringLiteral("Closing Trial List in Groups"));
    GridClosingGrouped->setImageList(trialGroupPictures(this));
    txtTotalDr = logbook::totalBox(fraClosingGrouped, QStringLiteral("txtTotalDr"));
    txtTotalCr = logbook::totalBox(fraClosingGrouped, QStringLiteral("txtTotalCr"));
    lblDiffrence2 = label(QStringLiteral("lblDiffrence2"), fraClosingGrouped);
    totals(fraClosingGrouped, GridClosingGrouped, txtTotalDr, txtTotalCr, lblDiffrence2);
    fraConsolidatedGrouped = frame(QStringLiteral("fraConsolidatedGrouped"));
    fraConsolidatedAlphabetical = frame(QStringLiteral("fraConsolidatedAlphabetical"));
    fraSummary = frame(QStringLiteral("fraSummary"));
    const QStringList consolidated{QStringLiteral("Account ID"), QStringLiteral("Name"), QStringLiteral("City"),
                                   QStringLiteral("Op. Debit "), QStringLiteral("Op. Credit"), QStringLiteral("Cl. Debit"),
                                   QStringLiteral("Cl. Credit")};
    // The lists nothing fills, each with its total boxes under it: (box, caption) in a row.
    using Boxes = std::vector<std::pair<const char*, const char*>>;
    const Boxes consolidatedBoxes1{{"txtOpDebit1", "Op. Debit"}, {"txtOpCredit1", "Op. Credit"}, {"txtClDebit1", "Cl. Debit"}, {"txtClCredit1", "Cl. Credit"}};
    const Boxes consolidatedBoxes2{{"txtOpDebit2", "Op. Debit"}, {"txtOpCredit2", "Op. Credit"}, {"txtClDebit2", "Cl. Debit"}, {"txtClCredit2", "Cl. Credit"}};
    const Boxes summaryBoxes{{"txtOpDebit", "Op. Debit"}, {"txtOpCredit", "Op. Credit"}, {"txtDr", "Total Dr."},
                             {"txtCr", "Total Cr."}, {"txtClDebit", "Cl. Debit"}, {"txtClCredit", "Cl. Credit"}};
    // The three lists are built alike and differ in frame, object name, headings and boxes, so one
    // loop makes them. No member keeps the lists or their boxes, so the object name is the way to
    // find them; that is why the sets use distinct names such as txtOpDebit1, txtOpDebit2 and
    // txtOpDebit.
    for (auto [f, name, heads, boxes] :
         {std::tuple{fraConsolidatedGrouped, QStringLiteral("lvConsolidatedGrouped"), consolidated, &consolidatedBoxes1},
          std::tuple{fraConsolidatedAlphabetical, QStringLiteral("lvConsolidatedAlphabetical"), consolidated, &consolidatedBoxes2},
          std::tuple{fraSummary, QStringLiteral("lv1"),
                     QStringList{QStringLiteral("Account ID"), QStringLiteral("Name"), QStringLiteral("City"), QStringLiteral("Op. Debit "),
                                 QStringLiteral("Op. Credit"), QStringLiteral("Dr. Amt."), QStringLiteral("Cr. Amt"),
                                 QStringLiteral("Cl. Debit"), QStringLiteral("Cl. Credit"), QStringLiteral("GroupName")},
                     &summaryBoxes}}) {
        auto* lv = new QTreeWidget(f);
        lv->setObjectName(name);
        lv->setAccessibleName(f == fraSummary ? QStringLiteral("Summary List") : QStringLiteral("Consolidated List"));
        lv->setRootIsDecorated(false);
        lv->setHeaderLabels(heads);
        SetListViewStripes(lv, 0xFFFFFF, kListStripeColour);  // white rows first, then the window's colour
        auto* v = new QVBoxLayout(f);
        v->addWidget(lv, 1);
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        for (const auto& [box, caption] : *boxes) {
            QLineEdit* total = readOnlyBox(f, QLatin1String(box));
            total->setAlignment(Qt::AlignRight);
            row->addWidget(new QLabel(QLatin1String(caption), f));
            row->addWidget(total);
        }
        v->addLayout(row);
    }
    fraOpeningAlphabetical = frame(QStringLiteral("fraOpeningAlphabetical"));
    GridOpeningAlphabetical = newGrid(QStringLiteral("GridOpeningAlphabetical"), fraOpeningAlphabetical, false);
    GridOpeningAlphabetical->setAccessibleName(QStringLiteral("Opening Trial List"));
    GridOpeningAlphabetical->setShowRowNumbers(true);
    txtTotalDrOpenAlpha = logbook::totalBox(fraOpeningAlphabetical, QStringLiteral("txtTotalDrOpenAlpha"));
    txtTotalCrOpenAlpha = logbook::totalBox(fraOpeningAlphabetical, QStringLiteral("txtTotalCrOpenAlpha"));
    lblDiffrence1 = label(QStringLiteral("lblDiffrence1"), fraOpeningAlphabetical);
    totals(fraOpeningAlphabetical, GridOpeningAlphabetical, txtTotalDrOpenAlpha, txtTotalCrOpenAlpha, lblDiffrence1);
    fraOpeningGrouped = frame(QStringLiteral("fraOpeningGrouped"));
    GridOpeningGrouped = newGrid(QStringLiteral("GridOpeningGrouped"), fraOpeningGrouped, true);
    GridOpeningGrouped->setAccessibleName(QStringLiteral("Opening Trial List in Groups"));
    GridOpeningGrouped->setImageList(trialGroupPictures(this));
    // This view has no difference label, hence the nullptr. Its total boxes have no member either
    // and are reached by the object names txtTotalDr2 and txtTotalCr2.
    totals(fraOpeningGrouped, GridOpeningGrouped, logbook::totalBox(fraOpeningGrouped, QStringLiteral("txtTotalDr2")),
           logbook::totalBox(fraOpeningGrouped, QStringLiteral("txtTotalCr2")), nullptr);
    fraClosingAlphabetical = frame(QStringLiteral("fraClosingAlphabetical"));
    GridClosingAlphabetical = newGrid(QStringLiteral("GridClosingAlphabetical"), fraClosingAlphabetical, false);
    GridClosingAlphabetical->setAccessibleName(QStringLiteral("Closing Trial List"));
    txtTotalDr1 = logbook::totalBox(fraClosingAlphabetical, QStringLiteral("txtTotalDr1"));
    txtTotalCr1 = logbook::totalBox(fraClosingAlphabetical, QStringLiteral("txtTotalCr1"));
    lblDiffrence = label(QStringLiteral("lblDiffrence"), fraClosingAlphabetical);
    totals(fraClosingAlphabetical, GridClosingAlphabetical, txtTotalDr1, txtTotalCr1, lblDiffrence);
}

// The period and buttons along the top, the search and view choices down the left, the views beside.
void frmTrial::layOut() {
    auto* top = new QHBoxLayout;
    top->addWidget(lblHeader, 1);
    top->addWidget(new QLabel(QStringLiteral("From"), this));
    top->addWidget(boxWithDropButton(txtFromDate, fromButton_));
    top->addWidget(new QLabel(QStringLiteral("To"), this));
    top->addWidget(boxWithDropButton(txtToDate, toButton_));
    for (QWidget* w : {static_cast<QWidget*>(cmdOK), static_cast<QWidget*>(cmdPrint), static_cast<QWidget*>(cmdClose)}) top->addWidget(w);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Search Account"), this));
    left->addWidget(txtSearch);
    left->addWidget(new QLabel(QStringLiteral("Group"), this));
    left->addWidget(txtSearch1);
    left->addWidget(new QLabel(QStringLiteral("City"), this));
    left->addWidget(txtSearch2);
    left->addWidget(chkHideZero);
    left->addWidget(chkGroups);
    for (FaceButton* b : {cmdClosingTrial, cmdOpeningTrial, cmdSummary, cmdConsolidated}) left->addWidget(b);
    left->addStretch(1);
    auto* views = new QGridLayout;
    // Every frame goes into cell (0, 0), so the views lie on top of each other and get the same
    // space; showOnly is what leaves one of them visible.
    for (QFrame* f : frames) views->addWidget(f, 0, 0);
    // The progress bar lies over the lower right of the views.
    views->addWidget(ProgressBar1, 0, 0, Qt::AlignRight | Qt::AlignBottom);
    auto* body = new QHBoxLayout;
    body->addLayout(left);
    body->addLayout(views, 1);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addLayout(body, 1);
    lblOpeningWords = openingWordsLabel(this);
    outer->addWidget(lblOpeningWords);
}

// The whole list is gone through on each call, so the view that was up before is hidden without
// having to be remembered.
void frmTrial::showOnly(QFrame* frame) {
    for (QFrame* f : frames) f->setVisible(f == frame);
}

void frmTrial::fillTrial(EditGrid* grid, QLineEdit* dr, QLineEdit* cr, QLabel* diff, const finals::TrialBalance& t, bool progress) {
    // A non-zero difference comes with a row of its own at the end of t.rows, which is held back
    // from the loop and added last. With 41 rows and a difference of 250, 40 accounts are counted
    // and listed first. Such a trial must hold at least that one row, since the count is unsigned
    // and would wrap below zero.
    const size_t accounts = t.difference != 0 ? t.rows.size() - 1 : t.rows.size();
    if (progress) {
        // A QProgressBar whose range is 0 to 0 turns into a busy indicator, so a trial without
        // accounts takes 100 as its maximum.
        ProgressBar1->setRange(0, accounts ? static_cast<int>(accounts) : 100);
        ProgressBar1->setValue(0);
        ProgressBar1->show();
        // The bar shares its layout cell with the frames and was created before them, so without
        // being raised it would lie beneath the view.
        ProgressBar1->raise();
    }
    // Redrawing is off while the rows go in, so the grid need not repaint for each of them; it is
    // put back before Refresh shows the result.
    grid->setRedraw(false);
    grid->Clear();
    // The alphabetical views list every row in bold.
    QFont bold = grid->Font();
    bold.setBold(true);
    grid->setFont(bold);
    for (size_t i = 0; i < accounts; ++i) {
        const finals::TrialRow& r = t.rows[i];
        // A balance of nothing stands under "Cr. Amt.".
        const int row = addRow(grid, {r.name, QString::number(r.accountId), amountText(r.debit), r.debit != 0 ? QString() : money::text(r.credit)});
        grid->setRowFontBold(row, true);
        if (progress) ProgressBar1->setValue(ProgressBar1->value() + 1);
    }
    if (progress) ProgressBar1->hide();
    grid->setRedraw(true);
    grid->Refresh();
    grid->ColForceFit();
    // The difference row follows the accounts with no ID, then a blank row, and the label repeats
    // the figure with its side. When the openings agree the label is cleared, which also removes
    // the text of an earlier run.
    if (t.difference != 0) {
        const finals::TrialRow& d = t.rows.back();
        grid->setRowFontBold(addRow(grid, {d.name, QString(), amountText(d.debit), amountText(d.credit)}), true);
        grid->setRowFontBold(addRow(grid, {}), true);
        diff->setText(differenceText(t.difference));
    } else {
        diff->clear();
    }
    // A trial without rows shows a plain "0" in both boxes instead of passing its totals through
    // money::text.
    dr->setText(t.rows.empty() ? QStringLiteral("0") : money::text(t.totalDr));
    cr->setText(t.rows.empty() ? QStringLiteral("0") : money::text(t.totalCr));
}

// Each group becomes a header row, its accounts and a total row. Column 4 tells the kind of a row;
// column 1 holds the group's ID in header and total rows but the account's ID in account rows, so
// code reading the ID must test the kind first.
void frmTrial::fillGrouped(const finals::GroupedTrial& g) {
    EditGrid* grid = GridClosingGrouped;
    grid->setRedraw(false);
    grid->Clear();
    for (const finals::TrialGroup& group : g.groups) {
        const QString id = QString::number(group.groupId);
        const int head = addRow(grid, {group.name, id, {}, {}, QStringLiteral("Group"), group.name});
        bandRow(grid, head);
        grid->setRowImage(head, 1);
        for (const finals::TrialRow& r : group.accounts) {
            const int row = addRow(grid, {r.name, QString::number(r.accountId), amountText(r.debit), amountText(r.credit), QStringLiteral("Account"), group.name});
            grid->setRowBackColor(row, Rgb(255, 255, 255));
        }
        // The 39 spaces move the caption to the right within the name column. The kind "Total"
        // keeps this row out of the print and the drill-down, and a zero total is written out
        // because money::text is called directly.
        bandRow(grid, addRow(grid, {QString(39, QLatin1Char(' ')) + QStringLiteral("Group Total : "), id, money::text(group.debit),
                                    money::text(group.credit), QStringLiteral("Total"), group.name}));
    }
    grid->setRedraw(true);
    grid->Refresh();
    grid->ColForceFit();
    if (g.difference != 0) {
        // The sign picks the column: a difference of -250 puts 250 under "Dr. Amt.", one of 250
        // puts it under "Cr. Amt.". The row counts as "Account", so it prints with the accounts,
        // but having no ID it opens no ledger on a double-click.
        addRow(grid, {finals::kDifferenceRow, {}, g.difference < 0 ? money::text(-g.difference) : QString(),
                      g.difference > 0 ? money::text(g.difference) : QString(), QStringLiteral("Account"), {}});
        // With no kind in column 4, this blank row is passed over by the print and the
        // double-click.
        addRow(grid, {});
        lblDiffrence2->setText(differenceText(g.difference));
    } else {
        lblDiffrence2->clear();
    }
    // The boxes add the rows of kind "Account": none listed leaves them at "0".
    const bool listed = g.difference != 0 || std::any_of(g.groups.begin(), g.groups.end(), [](const finals::TrialGroup& x) { return !x.accounts.empty(); });
    txtTotalDr->setText(listed ? money::text(g.totalDr) : QStringLiteral("0"));
    txtTotalCr->setText(listed ? money::text(g.totalCr) : QStringLiteral("0"));
    grid->ColForceFit();
}

// The pressed view button and the groups tick pick one branch. The frame is shown before the read,
// so if the read fails it is already up with whatever rows it had. Widget values are taken here
// and captured by copy, because the lambdas given to readCompany run off the window's thread,
// where widgets must not be touched.
void frmTrial::GetButtonValue() {
    runGuarded([this] {
        finals::TrialFilter f{txtSearch->text(), txtSearch1->text(), txtSearch2->text(), chkHideZero->isChecked()};
        const bool grouped = chkGroups->isChecked();
        // Each view reads the whole file off the window's thread; the grids fill from what it brings.
        if (cmdClosingTrial->value() && !grouped) {
            showOnly(fraClosingAlphabetical);
            // The City box has no say in this view: its text is dropped before the filter is
            // copied into the read.
            f.city.clear();
            const QDate to = dtpToDate->date();
            // This view's error box: the plain form under the program's title.
            if (!runGuarded(
                    [&] {
                        const finals::TrialBalance t =
                            readCompany<finals::TrialBalance>(this, [to, f](Database& company) { return finals::closingTrial(company, to, f); });
                        // fillTrial shows the progress bar and hides it again after the last
                        // account. If something throws in between, that step is missed, so the
                        // failed guard hides the bar instead.
                        fillTrial(GridClosingAlphabetical, txtTotalDr1, txtTotalCr1, lblDiffrence, t, true);
                    },
                    ErrorBoxStyle{ErrorBoxStyle::Text::Plain, QMessageBox::Information, applicationTitle()}))
                ProgressBar1->hide();
        } else if (cmdClosingTrial->value()) {
            showOnly(fraClosingGrouped);
            // The filter is not passed on here: of the window's inputs the grouped rows depend on
            // the To date alone, not on the search boxes or the Hide Zero tick.
            const QDate to = dtpToDate->date();
            const finals::GroupedTrial g =
                readCompany<finals::GroupedTrial>(this, [to](Database& company) { return finals::closingTrialGrouped(company, to); });
            // The date of the rows shown: a read that fails leaves the earlier rows under their own date.
            groupedTo_ = to;
            fillGrouped(g);
        } else if (cmdOpeningTrial->value() && !grouped) {
            showOnly(fraOpeningAlphabetical);
            // The Hide Zero tick is set aside for the opening list, while the three search texts
            // still go along.
            f.hideZero = false;
            fillTrial(GridOpeningAlphabetical, txtTotalDrOpenAlpha, txtTotalCrOpenAlpha, lblDiffrence1,
                      readCompany<finals::TrialBalance>(this, [f](Database& company) { return finals::openingTrial(company, f); }), false);
        } else if (cmdOpeningTrial->value()) {
            showOnly(fraOpeningGrouped);
        } else if (cmdSummary->value()) {
            showOnly(fraSummary);
        } else if (cmdConsolidated->value()) {
            showOnly(grouped ? fraConsolidatedGrouped : fraConsolidatedAlphabetical);
        }
        // Every view but the summary stands on the accounts' openings.
        showOpeningWords(lblOpeningWords, cmdSummary->value() ? QString() : openingWordsLine(CompanyDb, {}));
    });
}

// The totals are taken as text from the boxes, so the print carries the figures on screen. The
// date is that of the rows shown; before the first grouped computation groupedTo_ is invalid and
// the To picker stands in for it.
QVariantMap frmTrial::groupedPrintHeader() const {
    // The company columns of this print: C7 the e-mail, C8 the GST number.
    QVariantMap header = bookHeader(readCompanyRow(CompanyDb), {QStringLiteral("email"), QStringLiteral("DutyType")});
    header.insert(QStringLiteral("T11"), txtTotalDr->text());
    header.insert(QStringLiteral("T12"), txtTotalCr->text());
    header.insert(QStringLiteral("T17"), QStringLiteral("CLOSING TRAIL BALANCE AS ON : ") +
                                             typedDate(groupedTo_.isValid() ? groupedTo_ : dtpToDate->date()));
    return header;
}

// Works from the grid and not from a new read, so what prints is what is listed. Account rows
// don't hold their group's ID, so the last header passed supplies it: after a header with ID 7,
// the accounts below get "7" in T5 until the next header. This relies on fillGrouped putting a
// header before its accounts.
std::vector<QVariantMap> frmTrial::groupedPrintRows() const {
    std::vector<QVariantMap> rows;
    const EditGrid* g = GridClosingGrouped;
    QString group;  // the id of the group the rows below are listed under
    for (int i = 0; i < g->ItemCount(); ++i) {
        if (g->CellText(i, 4) == QLatin1String("Group")) group = g->CellText(i, 1);
        // Headers, totals and the blank row stop here; the account rows and the difference row go
        // on to the print.
        if (g->CellText(i, 4) != QLatin1String("Account")) continue;
        QVariantMap r;
        r.insert(QStringLiteral("T1"), g->CellText(i, 0));
        r.insert(QStringLiteral("N2"), Val(g->CellText(i, 2)));
        r.insert(QStringLiteral("N3"), Val(g->CellText(i, 3)));
        r.insert(QStringLiteral("T4"), g->CellText(i, 5));
        // The print groups by it, so two groups of one name are totalled apart as listed; the
        // difference row belongs to none.
        r.insert(QStringLiteral("T5"), g->CellText(i, 5).isEmpty() ? QString() : group);
        rows.push_back(std::move(r));
    }
    return rows;
}

void frmTrial::GetPrintClosingGroup() {
    runGuarded([this] {
        // Staging comes first because the report is made from the staged rows. With both steps
        // under one guard, a failed staging opens no preview.
        stagePrintingRows(RegisterDb, groupedPrintHeader(), groupedPrintRows());
        previewReport(reportsFile(QStringLiteral("Trial Balance - Grouped.rpt")));
    });
}

void frmTrial::GridClosingGrouped_DblClick() {
    const EditGrid* g = GridClosingGrouped;
    const int row = g->Row();
    // The grid may have no current row, or a number outside its rows, so the number is checked
    // before a cell is read. Total and blank rows pass this test but match neither kind below.
    if (row < 0 || row >= g->ItemCount()) return;
    const QString kind = g->CellText(row, 4);
    if (kind == QLatin1String("Group")) {
        // The group's details as on the To date of the rows shown.
        finals::openGroupDetails(wholeValue(g->CellText(row, 1)), g->CellText(row, 0), dtpFromDate->date(), groupedTo_);
    } else if (kind == QLatin1String("Account") && !g->CellText(row, 1).isEmpty()) {
        // An account's ledger over the whole financial year.
        std::optional<YearBounds> year;
        // If the bounds can't be read, `year` stays empty and the ledger still opens, over the
        // period in the two pickers.
        runGuarded([&] { year = financialYearBounds(CompanyDb); });
        finals::openAccountLedger(g->CellText(row, 1).toLongLong(), g->CellText(row, 0), year ? year->start : dtpFromDate->date(),
                                  year ? year->end : dtpToDate->date());
    }
}

void registerFinalAccountScreens() {
    // Screens knows a window by name once it is registered, so this must run before the first
    // lookup, and a further final-accounts window needs a line of its own here.
    Screens::registerScreen<frmTrial>();
    Screens::registerScreen<frmTradingAccount>();
    Screens::registerScreen<frmProfitLoss>();
    Screens::registerScreen<frmBalanceSheet>();
    Screens::registerScreen<frmDepriciation>();
}

} // namespace vantrel
