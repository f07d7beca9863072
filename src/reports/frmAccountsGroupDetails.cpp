/*
 * Shows the accounts of one group with their balances at a date, prints them, and opens an
 * account's ledger from its row. setGroup puts the group into hidden boxes, and Lv1Load reads it
 * from there and fills the list; loadFromDrillDown does both from properties set on the window.
 * The last load that succeeded is kept with its heading and date, and the print and the ledger use
 * those, not the boxes. A balance is debit less credit, so its sign picks the column.
 */
#include "reports/frmAccountsGroupDetails.h"

#include "accounts/AccountScreens.h"
#include "common/Globals.h"
#include "common/GuardedAction.h"
#include "common/ImportWork.h"
#include "common/RowsList.h"
#include "common/Screens.h"
#include "common/SharedRoutinesWidgets.h"
#include "platform/Dates.h"
#include "platform/Money.h"
#include "printing/Staging.h"
#include "printing/frmPrint1.h"
#include "reports/FinalAccounts.h"
#include "reports/LedgerQuery.h"
#include "reports/frmLogBook.h"
#include "reports/frmLogBookParts.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"
#include "users/DatePickers.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

namespace vantrel {

namespace {

// A zero balance gets no row.
std::vector<BalanceLine> linesWithABalance(std::vector<BalanceLine> lines) {
    std::erase_if(lines, [](const BalanceLine& l) { return l.balance == 0; });
    return lines;
}

// A balance of -250 leaves Debit empty and shows 250.00 under Credit. Nil would fall under Credit
// too, but both lists drop such lines before they ask for cells.
QString balanceCell(const BalanceLine& l, int column) {
    switch (column) {
    case 0: return QString::number(l.accountId);
    case 1: return l.name;
    case 2: return l.balance > 0 ? money::text(std::fabs(l.balance)) : QString();
    case 3: return l.balance > 0 ? QString() : money::text(std::fabs(l.balance));
    default: return {};
    }
}

// The totals of the lines a list shows; with no row they read "0".
void showBalanceTotals(QLineEdit* totalDr, QLineEdit* totalCr, QLineEdit* balance, const std::vector<BalanceLine>& shown) {
    // Balances of 300 and -120 give a debit total of 300, a credit total of 120 and a balance made
    // from 180.
    money::Total dr, cr;
    for (const BalanceLine& l : shown) (l.balance > 0 ? dr : cr) += std::fabs(l.balance);
    totalDr->setText(shown.empty() ? QStringLiteral("0") : money::text(dr.value()));
    totalCr->setText(shown.empty() ? QStringLiteral("0") : money::text(cr.value()));
    balance->setText(balanceText(dr.value() - cr.value()));
}

} // namespace

frmAccountsGroupDetails::frmAccountsGroupDetails(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmAccountsGroupDetails"));
    setWindowTitle(QStringLiteral("GROUP WISE"));
    lblHeader = headerLabel(this, QStringLiteral("GROUP DETAILS"));
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    txtAccountsGroupID = namedBox(this, QStringLiteral("txtAccountsGroupID"));
    txtAccountsGroupName = namedBox(this, QStringLiteral("txtAccountsGroupName"));
    // The two hidden boxes are storage: they carry the group's id and name from setGroup to
    // Lv1Load.
    txtAccountsGroupID->hide();
    txtAccountsGroupName->hide();
    dtpToDate = datePicker(this, QStringLiteral("dtpToDate"));
    lv1 = logbook::reportRows(this, QStringLiteral("lv1"),
                              {QStringLiteral("Account ID"), QStringLiteral("Name"), QStringLiteral("Debit "), QStringLiteral("Credit")},
                              {0, 18168 / 15, 3528 / 15, 3528 / 15}, {{2, Qt::AlignRight}, {3, Qt::AlignRight}});
    txtTotalDr = readOnlyBox(this, QStringLiteral("txtTotalDr"));
    txtTotalCr = readOnlyBox(this, QStringLiteral("txtTotalCr"));
    txtBalance = readOnlyBox(this, QStringLiteral("txtBalance"));
    cmdOK = newScreenButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdPrint = newScreenButton(QStringLiteral("Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdClose = newPictureButton(ButtonPicture::Close, QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));

    auto* top = new QHBoxLayout;
    top->addWidget(namedLabel(this, QString(), QStringLiteral("To Date")));
    top->addWidget(dtpToDate);
    top->addStretch();
    top->addWidget(cmdOK);
    top->addWidget(cmdPrint);
    top->addWidget(cmdClose);
    auto* totals = new QHBoxLayout;
    totals->addWidget(namedLabel(this, QString(), QStringLiteral("Total Dr.")));
    totals->addWidget(txtTotalDr);
    totals->addWidget(namedLabel(this, QString(), QStringLiteral("Total Cr.")));
    totals->addWidget(txtTotalCr);
    totals->addWidget(namedLabel(this, QString(), QStringLiteral("Balance")));
    totals->addWidget(txtBalance);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(lblHeader);
    outer->addLayout(top);
    outer->addWidget(lv1, 1);
    outer->addLayout(totals);
    resize(900, 560);

    // OK has no action: the list is loaded only by the caller that carries the group in.
    connect(cmdPrint, &FaceButton::clicked, this, &frmAccountsGroupDetails::cmdPrint_Click);
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);
    // The account's ledger from the year's first day to the date of the balances, on Enter or a
    // double-click on a row; one in the room below the rows opens nothing, whatever row is current.
    connect(lv1, &QAbstractItemView::activated, this, [this](const QModelIndex& at) {
        if (!at.isValid()) return;
        const qint64 id = lv1->rows()->id(static_cast<std::size_t>(at.row()));
        // Stays empty when the year cannot be read; the ledger then starts and ends on loadedTo_,
        // a single day.
        std::optional<YearBounds> year;
        runGuarded([&] { year = financialYearBounds(CompanyDb); });
        // The date of the load is used and not the picker's, which may have been moved since, so
        // the ledger ends on the day of the balance shown in the row.
        if (auto* book = Screens::get<frmLogBook>()) book->openLedger(id, year ? year->start : loadedTo_, loadedTo_);
    });
    runGuarded([&] {
        datepickaa(CompanyDb, {dtpToDate});
        // Set after datepickaa so that the latest voucher day is the date that stays. Without a
        // valid day the picker is left as it is.
        const QDate last = latestVoucherDay(CompanyDb);
        if (last.isValid()) setPickerDate(dtpToDate, last);
    });
    (new KeyPreview(this))->setEscape([this] { close(); });
}

// Reads no accounts. Until Lv1Load has run, the rows, the heading and loadedTo_ still belong to
// the group loaded before.
void frmAccountsGroupDetails::setGroup(qint64 groupId, const QString& groupName, const QDate& toDate) {
    // The group asked for; the heading names it once its accounts are read.
    txtAccountsGroupID->setText(QString::number(groupId));
    txtAccountsGroupName->setText(groupName);
    setPickerDate(dtpToDate, toDate);
}

// GroupID, GroupName and ToDate must be set as properties of the window before this call. Qt
// returns an invalid value for a property that is not set, so a missing or misspelt GroupID reads
// as 0 and the list comes up empty, with no error.
void frmAccountsGroupDetails::loadFromDrillDown() {
    setGroup(property("GroupID").toLongLong(), property("GroupName").toString(), property("ToDate").toDate());
    Lv1Load();
    lv1->setFocus();
}

void frmAccountsGroupDetails::Lv1Load() {
    // A read that fails leaves the heading, the rows, the totals and the print of the group shown.
    runGuarded([&] {
        // Taken once, before the read, so that the rows, the heading and loadedTo_ describe the
        // same request. The read works on copies of the date and the id and touches no widget.
        const QDate to = dtpToDate->date();
        const qint64 group = txtAccountsGroupID->text().toLongLong();
        const QString heading = txtAccountsGroupName->text();
        // The accounts filed directly under the group (its sub-groups have rows of their own),
        // counted as the trial balance counts them.
        auto lines = std::make_shared<const std::vector<BalanceLine>>(
            readCompany<std::vector<BalanceLine>>(this, [to, group](Database& company) {
                std::vector<BalanceLine> read;
                // An id of 0, which toLongLong also gives for text that is no number, skips the
                // query and leaves an empty list.
                if (group > 0)
                    for (const finals::TrialRow& r : finals::trialGroupAccounts(company, to, group))
                        read.push_back({r.accountId, r.name, r.debit - r.credit});
                return linesWithABalance(std::move(read));
            }));
        // The window is changed from here on, after the read has returned, and not before: an
        // exception in the read skips all of these lines.
        lblHeader->setText(heading);
        showBalanceTotals(txtTotalDr, txtTotalCr, txtBalance, *lines);
        lv1->setRowsOf(lines, *lines, balanceCell);
        // Keeps for the print the same list that the rows were given. The move leaves `lines`
        // null, so it has to come after the last use of it above.
        loaded_ = std::move(lines);
        loadedHeading_ = heading;
        loadedTo_ = to;
    });
}

// Gives a plain tree the cells and totals that lv1 gets. Nil balances are dropped first, and the
// totals are taken from the lines that remain, so they match the rows on show.
void showBalanceList(QTreeWidget* list, QLineEdit* totalDr, QLineEdit* totalCr, QLineEdit* balance,
                     const std::vector<BalanceLine>& lines) {
    // Deletes the items of the previous fill; the new ones belong to the tree once they are added
    // to it.
    list->clear();
    const std::vector<BalanceLine> shown = linesWithABalance(lines);
    QList<QTreeWidgetItem*> items;
    for (const BalanceLine& l : shown) {
        QStringList cells;
        for (int c = 0; c < 4; ++c) cells << balanceCell(l, c);
        auto* it = new QTreeWidgetItem(cells);
        it->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        it->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        items << it;
    }
    list->addTopLevelItems(items);
    showBalanceTotals(totalDr, totalCr, balance, shown);
}

// Prints the kept load, so a picker moved since then changes neither the rows nor the date. The
// rows are staged before the preview is opened, and an exception while staging means that no
// preview opens.
void frmAccountsGroupDetails::cmdPrint_Click() {
    runGuarded([&] {
        stagePrintingRows(RegisterDb, balanceListPrintRows(companyHeader(readCompanyRow(CompanyDb)), *loaded_, loadedHeading_, loadedTo_));
        previewReport(reportsFile(QStringLiteral("Trial Balance.rpt")));
    });
}

} // namespace vantrel
