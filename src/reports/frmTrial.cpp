#include "reports/frmTrial.h"

#include "accounts/AccountScreens.h"
#include "common/EntryBehaviours.h"
#include "common/Globals.h"
#include "common/GuardedAction.h"
#include "common/Screens.h"
#include "common/SharedRoutines.h"
#include "common/SharedRoutinesWidgets.h"
#include "platform/Dates.h"
#include "platform/Money.h"
#include "platform/Numbers.h"
#include "printing/Staging.h"
#include "printing/frmPrint1.h"
#include "reports/frmBalanceSheet.h"
#include "reports/frmDepriciation.h"
#include "reports/frmLogBookParts.h"
#include "reports/frmLogBookPrints.h"
#include "reports/frmProfitLoss.h"
#include "reports/frmTradingAccount.h"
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
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vantrel {

namespace {

QString amountText(double v) { return v == 0 ? QString() : money::text(v); }

QTreeWidget* newGrid(const QString& name, QWidget* parent, bool grouped) {
    QStringList heads{QStringLiteral("Account Head"), QStringLiteral("AccountID"), QStringLiteral("Dr. Amt."), QStringLiteral("Cr. Amt.")};
    std::vector<int> widths{7400 / 15, 0, 2270 / 15, 2270 / 15};
    if (grouped) {
        heads << QStringLiteral("Group") << QStringLiteral("GroupName");
        widths.insert(widths.end(), {0, 0});
    }
    QTreeWidget* g = logbook::reportList(parent, name, heads, widths);
    g->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    g->headerItem()->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    return g;
}

QTreeWidgetItem* addRow(QTreeWidget* grid, const QStringList& cells) {
    auto* item = new QTreeWidgetItem(grid, cells);
    item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// Group header and group total rows: bold, dark red on the window's band colour.
void bandRow(QTreeWidgetItem* item) {
    for (int c = 0; c < item->columnCount(); ++c) {
        QFont f = item->font(c);
        f.setBold(true);
        item->setFont(c, f);
        item->setForeground(c, QColor(128, 0, 0));
        item->setBackground(c, QColor(237, 243, 243));
    }
}

QString differenceText(double difference) {
    return QStringLiteral("Difference in Op. Balances = ") + money::text(std::abs(difference)) +
           (difference > 0 ? QStringLiteral(" Cr.") : QStringLiteral(" Dr."));
}

} // namespace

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
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setCheckable(true);
        b->setAutoExclusive(true);
        return b;
    };
    cmdClosingTrial = viewButton(QStringLiteral("cmdClosingTrial"), QStringLiteral("&Closing Trial"));
    cmdOpeningTrial = viewButton(QStringLiteral("cmdOpeningTrial"), QStringLiteral("&Opening Trial"));
    cmdSummary = viewButton(QStringLiteral("cmdSummary"), QStringLiteral("&Summary"));
    cmdConsolidated = viewButton(QStringLiteral("cmdConsolidated"), QStringLiteral("&Consolidated"));
    cmdClosingTrial->setChecked(true);
    buildViewFrames();
    layOut();
    showOnly(fraClosingAlphabetical);

    runGuarded([&] { finals::startPeriod(period, cmdOK, latestVoucherDayOrToday(CompanyDb), QDate::currentDate()); });
    connect(cmdOK, &FaceButton::clicked, this, &frmTrial::GetButtonValue);
    // A view button computes when it becomes the pressed one; the pressed one clicked again does nothing.
    for (QPushButton* b : {cmdClosingTrial, cmdOpeningTrial, cmdSummary, cmdConsolidated})
        connect(b, &QPushButton::toggled, this, [this](bool on) {
            if (on) GetButtonValue();
        });
    connect(cmdPrint, &FaceButton::clicked, this, [this] {
        if (cmdClosingTrial->isChecked() && chkGroups->isChecked()) GetPrintClosingGroup();
    });
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);
    connect(GridClosingGrouped, &QTreeWidget::itemActivated, this, &frmTrial::GridClosingGrouped_DblClick);
    (new KeyPreview(this))->setEscape([this] { close(); });
}

// One frame for each view the buttons and ticks choose, all in one place: a grid or a list, with
// the grids' totals under them.
void frmTrial::buildViewFrames() {
    auto frame = [this](const QString& name) {
        auto* f = new QFrame(this);
        f->setObjectName(name);
        frames << f;
        return f;
    };
    auto totals = [](QFrame* f, QTreeWidget* grid, QLineEdit* dr, QLineEdit* cr, QLabel* diff) {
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
    for (auto [f, name, heads] :
         {std::tuple{fraConsolidatedGrouped, QStringLiteral("lvConsolidatedGrouped"), consolidated},
          std::tuple{fraConsolidatedAlphabetical, QStringLiteral("lvConsolidatedAlphabetical"), consolidated},
          std::tuple{fraSummary, QStringLiteral("lv1"),
                     QStringList{QStringLiteral("Account ID"), QStringLiteral("Name"), QStringLiteral("City"), QStringLiteral("Op. Debit "),
                                 QStringLiteral("Op. Credit"), QStringLiteral("Dr. Amt."), QStringLiteral("Cr. Amt"),
                                 QStringLiteral("Cl. Debit"), QStringLiteral("Cl. Credit"), QStringLiteral("GroupName")}}}) {
        auto* lv = new QTreeWidget(f);
        lv->setObjectName(name);
        lv->setRootIsDecorated(false);
        lv->setHeaderLabels(heads);
        (new QVBoxLayout(f))->addWidget(lv);
    }
    fraOpeningAlphabetical = frame(QStringLiteral("fraOpeningAlphabetical"));
    GridOpeningAlphabetical = newGrid(QStringLiteral("GridOpeningAlphabetical"), fraOpeningAlphabetical, false);
    txtTotalDrOpenAlpha = logbook::totalBox(fraOpeningAlphabetical, QStringLiteral("txtTotalDrOpenAlpha"));
    txtTotalCrOpenAlpha = logbook::totalBox(fraOpeningAlphabetical, QStringLiteral("txtTotalCrOpenAlpha"));
    lblDiffrence1 = label(QStringLiteral("lblDiffrence1"), fraOpeningAlphabetical);
    totals(fraOpeningAlphabetical, GridOpeningAlphabetical, txtTotalDrOpenAlpha, txtTotalCrOpenAlpha, lblDiffrence1);
    fraOpeningGrouped = frame(QStringLiteral("fraOpeningGrouped"));
    GridOpeningGrouped = newGrid(QStringLiteral("GridOpeningGrouped"), fraOpeningGrouped, true);
    totals(fraOpeningGrouped, GridOpeningGrouped, logbook::totalBox(fraOpeningGrouped, QStringLiteral("txtTotalDr2")),
           logbook::totalBox(fraOpeningGrouped, QStringLiteral("txtTotalCr2")), nullptr);
    fraClosingAlphabetical = frame(QStringLiteral("fraClosingAlphabetical"));
    GridClosingAlphabetical = newGrid(QStringLiteral("GridClosingAlphabetical"), fraClosingAlphabetical, false);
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
    for (QPushButton* b : {cmdClosingTrial, cmdOpeningTrial, cmdSummary, cmdConsolidated}) left->addWidget(b);
    left->addStretch(1);
    auto* views = new QGridLayout;
    for (QFrame* f : frames) views->addWidget(f, 0, 0);
    auto* body = new QHBoxLayout;
    body->addLayout(left);
    body->addLayout(views, 1);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addLayout(body, 1);
}

void frmTrial::showOnly(QFrame* frame) {
    for (QFrame* f : frames) f->setVisible(f == frame);
}

void frmTrial::fillTrial(QTreeWidget* grid, QLineEdit* dr, QLineEdit* cr, QLabel* diff, const finals::TrialBalance& t) {
    grid->clear();
    // The alphabetical views list every row in bold.
    QFont bold = grid->font();
    bold.setBold(true);
    grid->setFont(bold);
    for (const finals::TrialRow& r : t.rows) {
        QTreeWidgetItem* item = addRow(grid, {r.name, r.accountId ? QString::number(r.accountId) : QString(),
                                              amountText(r.debit), r.accountId ? money::text(r.credit) : amountText(r.credit)});
        if (r.accountId && r.debit != 0) item->setText(3, QString());
    }
    if (t.difference != 0) {
        addRow(grid, {});
        diff->setText(differenceText(t.difference));
    } else {
        diff->clear();
    }
    dr->setText(t.rows.empty() ? QStringLiteral("0") : money::text(t.totalDr));
    cr->setText(t.rows.empty() ? QStringLiteral("0") : money::text(t.totalCr));
}

void frmTrial::GetButtonValue() {
    runGuarded([this] {
        finals::TrialFilter f{txtSearch->text(), txtSearch1->text(), txtSearch2->text(), chkHideZero->isChecked()};
        const bool grouped = chkGroups->isChecked();
        if (cmdClosingTrial->isChecked() && !grouped) {
            showOnly(fraClosingAlphabetical);
            f.city.clear();
            // This view's error box: the plain form under the program's title.
            runGuarded([&] { fillTrial(GridClosingAlphabetical, txtTotalDr1, txtTotalCr1, lblDiffrence, finals::closingTrial(CompanyDb, dtpToDate->date(), f)); },
                       ErrorBoxStyle{ErrorBoxStyle::Text::Plain, QMessageBox::Information, applicationTitle()});
        } else if (cmdClosingTrial->isChecked()) {
            showOnly(fraClosingGrouped);
            groupedTo_ = dtpToDate->date();
            const finals::GroupedTrial g = finals::closingTrialGrouped(CompanyDb, groupedTo_);
            GridClosingGrouped->clear();
            for (const finals::TrialGroup& group : g.groups) {
                QTreeWidgetItem* head = addRow(GridClosingGrouped, {group.name, QString::number(group.groupId), {}, {}, QStringLiteral("Group"), group.name});
                bandRow(head);
                for (const finals::TrialRow& r : group.accounts)
                    addRow(GridClosingGrouped, {r.name, QString::number(r.accountId), amountText(r.debit), amountText(r.credit),
                                                QStringLiteral("Account"), group.name});
                QTreeWidgetItem* total = addRow(GridClosingGrouped, {QString(39, QLatin1Char(' ')) + QStringLiteral("Group Total : "),
                                                                     QString::number(group.groupId), money::text(group.debit),
                                                                     money::text(group.credit), QStringLiteral("Total"), group.name});
                bandRow(total);
            }
            if (g.difference != 0) {
                addRow(GridClosingGrouped, {finals::kDifferenceRow, {}, g.difference < 0 ? money::text(-g.difference) : QString(),
                                            g.difference > 0 ? money::text(g.difference) : QString(), QStringLiteral("Account"), {}});
                addRow(GridClosingGrouped, {});
                lblDiffrence2->setText(differenceText(g.difference));
            } else {
                lblDiffrence2->clear();
            }
            const bool listed = !g.groups.empty() || g.difference != 0;
            txtTotalDr->setText(listed ? money::text(g.totalDr) : QStringLiteral("0"));
            txtTotalCr->setText(listed ? money::text(g.totalCr) : QStringLiteral("0"));
        } else if (cmdOpeningTrial->isChecked() && !grouped) {
            showOnly(fraOpeningAlphabetical);
            f.hideZero = false;
            fillTrial(GridOpeningAlphabetical, txtTotalDrOpenAlpha, txtTotalCrOpenAlpha, lblDiffrence1, finals::openingTrial(CompanyDb, f));
        } else if (cmdOpeningTrial->isChecked()) {
            showOnly(fraOpeningGrouped);
        } else if (cmdSummary->isChecked()) {
            showOnly(fraSummary);
        } else if (cmdConsolidated->isChecked()) {
            showOnly(grouped ? fraConsolidatedGrouped : fraConsolidatedAlphabetical);
        }
    });
}

std::vector<QVariantMap> frmTrial::groupedPrintRows() const {
    // The company columns of this print: C7 the e-mail, C8 the GST number.
    QVariantMap header = bookHeader(readCompanyRow(CompanyDb), {QStringLiteral("email"), QStringLiteral("DutyType")});
    header.insert(QStringLiteral("T11"), txtTotalDr->text());
    header.insert(QStringLiteral("T12"), txtTotalCr->text());
    header.insert(QStringLiteral("T17"), QStringLiteral("CLOSING TRAIL BALANCE AS ON : ") +
                                             typedDate(groupedTo_.isValid() ? groupedTo_ : dtpToDate->date()));
    std::vector<QVariantMap> rows;
    for (int i = 0; i < GridClosingGrouped->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = GridClosingGrouped->topLevelItem(i);
        if (it->text(4) != QLatin1String("Account")) continue;
        QVariantMap r = header;
        r.insert(QStringLiteral("T1"), it->text(0));
        r.insert(QStringLiteral("N2"), Val(it->text(2)));
        r.insert(QStringLiteral("N3"), Val(it->text(3)));
        r.insert(QStringLiteral("T4"), it->text(5));
        rows.push_back(r);
    }
    return rows;
}

void frmTrial::GetPrintClosingGroup() {
    runGuarded([this] {
        stagePrintingRows(RegisterDb, groupedPrintRows());
        previewReport(reportsFile(QStringLiteral("Trial Balance - Grouped.rpt")));
    });
}

void frmTrial::GridClosingGrouped_DblClick(QTreeWidgetItem* item) {
    if (!item) return;
    const QString kind = item->text(4);
    if (kind == QLatin1String("Group")) {
        finals::openGroupDetails(static_cast<qint64>(Val(item->text(1))), item->text(0), dtpFromDate->date(), groupedTo_);
    } else if (kind == QLatin1String("Account") && !item->text(1).isEmpty()) {
        // An account's ledger over the whole financial year.
        std::optional<YearBounds> year;
        runGuarded([&] { year = financialYearBounds(CompanyDb); });
        finals::openAccountLedger(item->text(1).toLongLong(), item->text(0), year ? year->start : dtpFromDate->date(),
                                  year ? year->end : dtpToDate->date());
    }
}

void registerFinalAccountScreens() {
    Screens::registerScreen<frmTrial>();
    Screens::registerScreen<frmTradingAccount>();
    Screens::registerScreen<frmProfitLoss>();
    Screens::registerScreen<frmBalanceSheet>();
    Screens::registerScreen<frmDepriciation>();
}

} // namespace vantrel
