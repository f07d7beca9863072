/*
 * Computes a balance sheet for one day and shows liabilities and assets as two lists side by side.
 * OK is the step that fills the lists, the totals, the hidden net figure and the remembered
 * period; print, workbook and drill-down read those widgets back instead of computing again. Until
 * an OK has gone through, to_ is invalid, and the other paths take that as the sign to use the
 * pickers' dates. Each list row also carries its id in column 0 and its kind in column 4, both
 * given width 0, and the drill-down depends on them.
 */
#include "reports/frmBalanceSheet.h"

#include "accounts/AccountScreens.h"
#include "books/BalanceService.h"
#include "common/EntryBehaviours.h"
#include "common/Globals.h"
#include "common/GuardedAction.h"
#include "common/ImportWork.h"
#include "common/Session.h"
#include "common/SharedRoutines.h"
#include "common/SharedRoutinesExport.h"
#include "common/SharedRoutinesWidgets.h"
#include "platform/Dates.h"
#include "platform/Desktop.h"
#include "platform/Money.h"
#include "platform/Numbers.h"
#include "printing/Staging.h"
#include "printing/frmPrint1.h"
#include "reports/FinalAccountsWindows.h"
#include "reports/frmCapitalLedger.h"
#include "reports/frmLogBookParts.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"
#include "users/DatePickers.h"

#include <QCheckBox>
#include <QColor>
#include <QDateEdit>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace vantrel {


frmBalanceSheet::frmBalanceSheet(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmBalanceSheet"));
    setWindowTitle(QStringLiteral("BALANCE SHEET"));
    QLabel* header = headerLabel(this, QStringLiteral("BALANCE SHEET"));
    // Each date box lies over its picker; a day picked in the calendar is written back into the box.
    const PeriodBoxes period = periodBoxes(this, {.face = PeriodFace::HiddenPickers, .follows = BoxFollows::PickerLeft});
    txtFromDate = period.txtFromDate;
    dtpFromDate = period.dtpFromDate;
    txtToDate = period.txtToDate;
    dtpToDate = period.dtpToDate;
    chkExpand = new QCheckBox(QStringLiteral("E&xpand"), this);
    chkExpand->setObjectName(QStringLiteral("chkExpand"));
    chkExpand->setChecked(true);
    chkExpand->setEnabled(false);
    chkFinalBalanceSheet = new QCheckBox(QStringLiteral("&Final "), this);
    chkFinalBalanceSheet->setObjectName(QStringLiteral("chkFinalBalanceSheet"));
    cmdOK = newScreenButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdPrint = newScreenButton(QStringLiteral("&Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdExcel = newScreenButton(QStringLiteral("&Excel"), this);
    cmdExcel->setObjectName(QStringLiteral("cmdExcel"));
    cmdClose = newScreenButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // Both sides get the same columns, so one set of column numbers serves filling, printing and
    // export: 0 id, 1 caption, 2 an account's own amount, 3 the line's amount, 4 kind. The widths
    // are whole-number divisions: 3400 / 15 gives 226, 1700 / 15 gives 113 and 1900 / 15 gives
    // 126.
    auto list = [this](const QString& name, const QString& caption) {
        QTreeWidget* lv = logbook::reportList(this, name, {QStringLiteral("AccountID"), caption, QString(), QStringLiteral("Amount"),
                                                           QStringLiteral("Group")},
                                              {0, 3400 / 15, 1700 / 15, 1900 / 15, 0});
        QPalette pal = lv->palette();
        pal.setColor(QPalette::Text, Qt::black);
        lv->setPalette(pal);
        lv->setAccessibleName(caption);  // its heading names the side
        return lv;
    };
    LV1 = list(QStringLiteral("LV1"), QStringLiteral("Liability"));
    lv2 = list(QStringLiteral("lv2"), QStringLiteral("Assets"));
    txtLiabilitiesTotal = logbook::totalBox(this, QStringLiteral("txtLiabilitiesTotal"));
    txtAssetsTotal = logbook::totalBox(this, QStringLiteral("txtAssetsTotal"));
    // Kept hidden and in no layout: it carries the net figure from OK to the drill-down on the
    // capital line, which reads the text back as a number.
    txtNetProfit = logbook::totalBox(this, QStringLiteral("txtNetProfit"));
    txtNetProfit->hide();
    lblDifference = new QLabel(QStringLiteral("Diff. In Opening  Balances"), this);
    lblDifference->setObjectName(QStringLiteral("lblDifference"));
    lblDifference->hide();
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->hide();

    auto* top = new QHBoxLayout;
    top->addWidget(header, 1);
    top->addWidget(new QLabel(QStringLiteral("From Date"), this));
    top->addWidget(boxWithDropButton(txtFromDate, period.fromButton));
    top->addWidget(new QLabel(QStringLiteral("To Date"), this));
    top->addWidget(boxWithDropButton(txtToDate, period.toButton));
    top->addWidget(chkExpand);
    top->addWidget(chkFinalBalanceSheet);
    for (FaceButton* b : {cmdOK, cmdPrint, cmdExcel, cmdClose}) top->addWidget(b);
    // Each side's total stands under its own list.
    auto* lists = new QGridLayout;
    lists->addWidget(LV1, 0, 0);
    lists->addWidget(lv2, 0, 1);
    // Column 0 is the liabilities' side, and its row alone takes the difference label. The
    // accessible names tell the two boxes apart, as both visible captions say just "Total".
    for (const auto& [column, caption, box] : {std::tuple{0, "Total ", txtLiabilitiesTotal}, std::tuple{1, "Total", txtAssetsTotal}}) {
        auto* row = new QHBoxLayout;
        if (column == 0) row->addWidget(lblDifference);
        row->addStretch(1);
        row->addWidget(new QLabel(QLatin1String(caption), this));
        row->addWidget(box);
        box->setAccessibleName(column == 0 ? QStringLiteral("Total Liability") : QStringLiteral("Total Assets"));
        lists->addLayout(row, 1, column);
    }
    lists->addWidget(ProgressBar1, 2, 0, 1, 2);
    // The lists' row takes all spare height, and equal column stretches keep the two sides the
    // same width when the window grows.
    lists->setRowStretch(0, 1);
    lists->setColumnStretch(0, 1);
    lists->setColumnStretch(1, 1);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addLayout(lists, 1);

    // Two guarded calls instead of one, so a failure in setting the start period does not keep the
    // stock settings from being read.
    runGuarded([&] { finals::startPeriod(period, cmdOK, latestVoucherDayOrToday(CompanyDb), QDate::currentDate(), applicationTitle()); });
    runGuarded([&] { stockSettings_ = finals::readStockSettings(CompanyDb); });
    connect(cmdOK, &FaceButton::clicked, this, &frmBalanceSheet::cmdOK_Click);
    connect(cmdPrint, &FaceButton::clicked, this, &frmBalanceSheet::cmdPrint_Click);
    connect(cmdExcel, &FaceButton::clicked, this, &frmBalanceSheet::cmdExcel_Click);
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);
    // Only the liabilities list opens what stands behind a line (Enter or a double-click).
    connect(LV1, &QTreeWidget::itemActivated, this, &frmBalanceSheet::List_DblClick);
    // Right arrow in the liabilities moves to the assets; Enter on "Final" goes to the From date.
    auto* keys = new KeyPreview(this, [this](QObject* target, QKeyEvent* e) {
        // True marks the key as dealt with, so the list does not act on it as well; false lets
        // every other key or target take its usual way.
        if (target != LV1 || e->key() != Qt::Key_Right) return false;
        lv2->setFocus();
        return true;
    });
    keys->setEnterOrder({QStringLiteral("chkFinalBalanceSheet"), QStringLiteral("txtFromDate")});
    keys->setEscape([this] { close(); });
}

// Takes the dates and the Final tick from the widgets, has the sheet computed, then redraws
// everything from that one result. If the read throws, nothing after it in the block runs, so the
// lists, the totals and from_/to_ still belong together from the last good result.
void frmBalanceSheet::cmdOK_Click() {
    // With a range of 0 to 0 Qt draws a busy bar without a percentage, as there is no step count
    // to report.
    ProgressBar1->setRange(0, 0);
    ProgressBar1->show();
    runGuarded([this] {
        // The From date takes no part in the calculation, which is as at the To date; it is kept
        // for the workbook's heading and for the ledgers and group details opened from a line.
        const QDate from = dtpFromDate->date(), to = dtpToDate->date();
        const bool final = chkFinalBalanceSheet->isChecked();
        // Off the window's thread, on a connection of its own: what it writes is in the file for every screen.
        const finals::BalanceSheet bs =
            readCompany<finals::BalanceSheet>(this, [to, final, stock = stockSettings_](Database& company) {
                // Every account's stored balance is left as at the To date, as other screens read it.
                UpdateAllAccountBalances(company, to);
                // The worker has its own copies of the date, the tick and the stock settings, so
                // it touches no member or widget of the window.
                return finals::balanceSheet(company, to, final, stock);
            });
        const QColor maroon(128, 0, 0), red(255, 0, 0);
        for (auto [lv, rows] : {std::pair{LV1, &bs.liabilities}, std::pair{lv2, &bs.assets}}) {
            lv->clear();
            QFont f = lv->font();
            f.setPointSize(11);
            f.setBold(false);
            lv->setFont(f);
            for (const finals::SheetRow& r : *rows) {
                const bool account = r.kind == finals::SheetRowKind::Account;
                const bool group = r.kind == finals::SheetRowKind::Group;
                // An account with accountAmount 250 shows 250 in column 2 and nothing in column 3;
                // a group with amount 900 shows it in column 3 alone. The annexure line shows no
                // amount at all. The words in column 4 are the ones List_DblClick compares, so
                // they must change together.
                auto* item = new QTreeWidgetItem(lv, {QString::number(r.id), r.caption, account ? money::text(r.accountAmount) : QString(),
                                                      account || r.caption.trimmed() == QLatin1String("(As Per Annexure)") ? QString() : money::text(r.amount),
                                                      group ? QStringLiteral("Group") : account ? QStringLiteral("Account") : QString()});
                item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
                item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
                if (group) item->setForeground(1, maroon);
                if (r.markedAmount) item->setForeground(3, maroon);
                // The caption must match this text letter for letter, or the line is not coloured.
                // The test stands last so that red replaces a maroon set just above on the amount.
                if (r.caption == QLatin1String("Differcence In Op. Bal")) {
                    item->setForeground(1, red);
                    item->setForeground(3, red);
                }
            }
        }
        txtLiabilitiesTotal->setText(money::text(bs.liabilitiesTotal));
        txtAssetsTotal->setText(money::text(bs.assetsTotal));
        // A plain number text, since List_DblClick turns it back into a number with Val.
        txtNetProfit->setText(numberText(bs.net));
        lblDifference->setVisible(bs.difference != 0);
        // The sign is dropped: a difference of -120.5 reads the same as one of 120.5.
        if (bs.difference != 0) lblDifference->setText(QStringLiteral("Diff. In Op. Bal : ") + money::text(std::abs(bs.difference)));
        // Set after the widgets are filled, because a valid to_ tells the other methods that the
        // lists hold a result. The values are those taken before the read, so they name the period
        // computed even if a picker has moved since.
        from_ = from;
        to_ = to;
    });
    // Stands outside the guarded block, so the bar goes away after a failure too.
    ProgressBar1->hide();
}

// Hands over the list texts as displayed, so the print shows the same figures as the window. The
// numbers are list columns and the T names report fields; on the liabilities' side the middle
// column goes to T8, between T4 and T5, so the pairs cannot be renumbered in sequence.
std::vector<QVariantMap> frmBalanceSheet::printRows() const {
    QVariantMap common = companyHeader(readCompanyRow(CompanyDb));
    common.insert(QStringLiteral("T6"), txtLiabilitiesTotal->text());
    common.insert(QStringLiteral("T7"), txtAssetsTotal->text());
    common.insert(QStringLiteral("T16"), QStringLiteral("BALANCE SHEET AS ON :- ") + typedDate(to_.isValid() ? to_ : dtpToDate->date()));
    // Row n pairs the n-th assets line with the n-th liabilities line.
    return finals::sideBySideRows(common, lv2, {{1, QStringLiteral("T1")}, {2, QStringLiteral("T2")}, {3, QStringLiteral("T3")}}, LV1,
                                  {{1, QStringLiteral("T4")}, {2, QStringLiteral("T8")}, {3, QStringLiteral("T5")}});
}

// Staging and preview share one guarded block in this order, so rows that fail to stage open no
// preview.
void frmBalanceSheet::cmdPrint_Click() {
    runGuarded([this] {
        stagePrintingRows(RegisterDb, printRows());
        previewReport(reportsFile(QStringLiteral("BalanceSheet.rpt")));
    });
}

QString frmBalanceSheet::exportToExcel(const QString& path) const {
    // Rows 1 to 3: the company's name, its address and city, the period; row 4 the headings; from
    // row 5 the liabilities (A to C) beside the assets (D to F). Amounts are numbers, in "0.00".
    const QVariantMap company = readCompanyRow(CompanyDb);
    // Finds a company field whatever the letter case of its key; a field that is not there gives
    // an empty text.
    auto column = [&](const char* name) {
        for (auto it = company.constBegin(); it != company.constEnd(); ++it)
            if (it.key().compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return it.value().toString();
        return QString();
    };
    SheetTitles titles;
    // The session's company name comes first; the stored row's name is used when the session has
    // none.
    titles.company = Session.CurrentCompanyName.isEmpty() ? column("CompanyName") : Session.CurrentCompanyName;
    titles.address = column("address") + QStringLiteral(", ") + column("city");
    // The period of the lists shown (before the first OK, the pickers').
    titles.heading = QStringLiteral("BALANCE SHEET FROM ") + typedDate(to_.isValid() ? from_ : dtpFromDate->date()) + QStringLiteral(" To ") +
                     typedDate(to_.isValid() ? to_ : dtpToDate->date());
    titles.span = 6;
    SheetStyle style;
    style.headerFill = QColor(96, 73, 123);
    style.headerFont = Qt::white;
    style.headerSize = 12;
    style.bordered = true;
    const std::vector<SheetColumn> columns{{QStringLiteral("Liability"), SheetCellKind::Text}, {QString(), SheetCellKind::Amount},
                                           {QStringLiteral("Amount"), SheetCellKind::Amount},  {QStringLiteral("Assets"), SheetCellKind::Text},
                                           {QString(), SheetCellKind::Amount},                 {QStringLiteral("Amount"), SheetCellKind::Amount}};
    // One row per line of the longer list, each with six empty cells. With 12 liabilities and 9
    // assets there are 12 rows, and the last three keep D to F empty.
    std::vector<QVariantList> rows(static_cast<size_t>(std::max(LV1->topLevelItemCount(), lv2->topLevelItemCount())), QVariantList(6));
    // List column c lands in cell first + c - 1: the assets' amount, c = 3, goes to 3 + 3 - 1 = 5,
    // which is column F. The loop runs from 1 to 3 and so leaves out the id and the kind.
    for (const auto& [list, first] : {std::pair{LV1, 0}, std::pair{lv2, 3}})
        for (int r = 0; r < list->topLevelItemCount(); ++r)
            for (int c = 1; c <= 3; ++c) rows[static_cast<size_t>(r)][first + c - 1] = list->topLevelItem(r)->text(c);
    // The lists take their columns from OK: before the first OK the sheet holds the title lines alone.
    if (!to_.isValid()) writeSheet(path, {}, {}, titles, style);
    else writeSheet(path, columns, rows, titles, style);
    return path;
}

// The name carries the time down to the second, so exports made in different seconds get different
// names. The workbook is written before it is opened; a failing write opens nothing.
void frmBalanceSheet::cmdExcel_Click() {
    runGuarded([this] {
        const QString path = temporaryWorkbook(QStringLiteral("BalanceSheet_%1").arg(QDateTime::currentDateTime().toString(QStringLiteral("ddMMyyyyHHmmss"))));
        openExternal(exportToExcel(path));
    });
}

// Decides by id first and by kind second, so the capital group's line reaches the capital ledger
// and not the group details. A line with neither kind opens nothing.
void frmBalanceSheet::List_DblClick(QTreeWidgetItem* item) {
    if (!item) return;
    const qint64 id = wholeValue(item->text(0));
    const QString kind = item->text(4);
    // A line whose key is 1 (the capital group's) takes the period's result to the capital ledger,
    // whose own OK shares it.
    if (id == kCapitalGroupId) {
        // The figure travels under the property name GrossProfit, which
        // frmCapitalLedger::loadFromDrillDown reads; the two names must stay equal.
        openDrillDown(QStringLiteral("frmCapitalLedger"), {{QStringLiteral("GrossProfit"), numberText(Val(txtNetProfit->text()))}});
        return;
    }
    // The period of the lists shown, as the print says it, whatever the pickers hold now.
    const QDate from = to_.isValid() ? from_ : dtpFromDate->date(), to = to_.isValid() ? to_ : dtpToDate->date();
    if (kind == QLatin1String("Account")) {
        // An account no longer in the chart opens nothing.
        std::optional<QString> name;
        // The name stays unset both when the account is gone and when the read fails, and in
        // either case no ledger opens.
        runGuarded([&] { name = finals::accountNameOf(CompanyDb, id); });
        if (name) finals::openAccountLedger(id, *name, from, to);
        return;
    }
    if (kind == QLatin1String("Group")) finals::openGroupDetails(id, item->text(1), from, to);
}

} // namespace vantrel
