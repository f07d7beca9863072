/*
 * Works out the depreciation of the fixed assets as on a date, lists it with column totals, posts
 * the ticked rows as journals and prints the chart. cmdOK_Click reads the chart into rows_ and
 * makes one list item for each row in the same order; Total then sums the list's texts.
 * lblPost_Click finds the rows behind the ticks by their position, so the list and rows_ must
 * change together and the list must not be reordered. printRows works from rows_ and asOn_, so the
 * print keeps the date of the chart it shows, while posting takes the date from the picker.
 */
#include "reports/frmDepriciation.h"

#include "accounts/AccountScreens.h"
#include "common/Dialogs.h"
#include "common/EntryBehaviours.h"
#include "common/Globals.h"
#include "common/GuardedAction.h"
#include "common/ImportWork.h"
#include "common/Session.h"
#include "common/SharedRoutinesWidgets.h"
#include "platform/Dates.h"
#include "platform/Money.h"
#include "platform/Numbers.h"
#include "printing/Staging.h"
#include "printing/frmPrint1.h"
#include "reports/FinalAccountsWindows.h"
#include "reports/frmLogBookParts.h"
#include "reports/frmLogBookPrints.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"
#include "users/DatePickers.h"

#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <optional>
#include <tuple>

namespace vantrel {

// Builds the controls, sets the dates, and only then connects the actions. No chart is read here:
// the list and rows_ stay empty, and asOn_ invalid, until OK is pressed.
frmDepriciation::frmDepriciation(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmDepriciation"));
    setWindowTitle(QStringLiteral("DEPRICIATION CHART"));
    QLabel* header = headerLabel(this, QStringLiteral("DEPRICIATION CHART"));
    txtDate = namedBox(this, QStringLiteral("txtDate"));
    dtpDate = datePicker(this, QStringLiteral("dtpDate"));
    // Never seen: it holds the date from depreciationCheckDate, set once as the window opens,
    // which cmdOK_Click passes to the chart beside the date chosen by the user.
    dtpCheckDate = new QDateEdit(this);
    dtpCheckDate->setObjectName(QStringLiteral("dtpCheckDate"));
    dtpCheckDate->hide();
    // Widths are twips divided by 15, which gives pixels at 96 dots per inch; the division is
    // whole, so 3400 / 15 is 226. Column 0 carries the account id and the tick box, and Net has
    // width 0, so it is filled but not seen.
    Lvw1 = logbook::reportList(this, QStringLiteral("Lvw1"),
                               {QString(), QStringLiteral("Account"), QStringLiteral("Op Bal"), QStringLiteral("Purchase Bef."),
                                QStringLiteral("Purchase Aft."), QStringLiteral("Total"), QStringLiteral("Sold"), QStringLiteral("Net"),
                                QStringLiteral("Dep. @"), QStringLiteral("Dep. Amt"), QStringLiteral("Balance")},
                               {280 / 15, 3400 / 15, 1600 / 15, 1500 / 15, 1500 / 15, 1500 / 15, 1400 / 15, 0, 900 / 15, 1300 / 15,
                                1500 / 15});
    cmdOK = newScreenButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdPrint = newScreenButton(QStringLiteral("&Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdExcel = newScreenButton(QStringLiteral("&Excel"), this);  // no action of its own
    cmdExcel->setObjectName(QStringLiteral("cmdExcel"));
    cmdClose = newScreenButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // The href leads nowhere; it makes the label emit linkActivated, which is what starts the
    // posting.
    lblPost = new QLabel(QStringLiteral("<a href=\"#\">Post Depriciation Journal Entry to Accounts</a>"), this);
    lblPost->setObjectName(QStringLiteral("lblPost"));

    auto* top = new QHBoxLayout;
    top->addWidget(header, 1);
    top->addWidget(new QLabel(QStringLiteral("As on Date"), this));
    // The typed box lies over its picker; the picker's drop-down button stands beside it, and a day
    // picked there leaves the box's text as it was.
    dtpDate->setFocusPolicy(Qt::NoFocus);
    top->addWidget(boxWithDropButton(txtDate, pickerDropButton(dtpDate, nullptr, this)));
    for (FaceButton* b : {cmdOK, cmdPrint, cmdExcel, cmdClose}) top->addWidget(b);
    // The totals, each box under its label.
    auto* totals = new QGridLayout;
    // The table holds the addresses of the member pointers because the boxes do not exist yet: the
    // loop creates each one and stores it through its address.
    const std::tuple<QLineEdit**, const char*, const char*> boxes[] = {
        {&txtopvalue, "txtopvalue", "Op. Value"}, {&txtaddition, "txtaddition", "Prch Before"}, {&txtAdd1, "txtAdd1", "Prch After"},
        {&txttotal, "txttotal", "Total"},         {&txtsold, "txtsold", "Sold"},                {&txtnetbalance, "txtnetbalance", "Net Balance"},
        {&txtdepriciation, "txtdepriciation", "Depriciation"}, {&txtbalance, "txtbalance", "Balance"}};
    // Counts the hidden net balance too, so it ends at 8 and the posting link below spans the full
    // width of the totals.
    int column = 0;
    for (const auto& [box, name, caption] : boxes) {
        *box = readOnlyBox(this, QString::fromLatin1(name));
        (*box)->setAlignment(Qt::AlignRight);
        // Room for twelve digits with paise.
        (*box)->setMinimumWidth((*box)->fontMetrics().horizontalAdvance(QStringLiteral("-999999999999.99")) + 12);
        QLabel* label = namedLabel(this, QString(), QString::fromUtf8(caption));
        totals->addWidget(label, 0, column);
        totals->addWidget(*box, 1, column);
        // The net balance stays out of sight, as its column does.
        if (*box == txtnetbalance) {
            label->hide();
            txtnetbalance->hide();
        }
        ++column;
    }
    totals->addWidget(lblPost, 2, 0, 1, column);
    auto* shortcuts = namedLabel(this, QStringLiteral("FraShortcut"),
                                 QStringLiteral("[Alt+ P - Print]  [F1-Edit Account]  [Alt+E - Export to Excel]"
                                                "  [F2 - Display Depriciation Chart]  [Esc-Close]"));

    // The rate chart: information only, over the list while F2 shows it.
    fraInfo = new QFrame(this);
    fraInfo->setObjectName(QStringLiteral("fraInfo"));
    fraInfo->setFrameShape(QFrame::Box);
    fraInfo->setAutoFillBackground(true);
    auto* info = new QGridLayout(fraInfo);
    info->addWidget(namedLabel(fraInfo, QString(), QStringLiteral("Deprication Ratio Chart")), 0, 0);
    info->addWidget(namedLabel(fraInfo, QString(), QStringLiteral("X")), 0, 1, Qt::AlignRight);
    const std::pair<const char*, const char*> rates[] = {
        {"10 %", "Building, Furniture"},
        {"15 %", "Plant & Machinery,Motor Car,Scooter,Motorcycle,Jeep"},
        {"30 %", "Taxi,Bus,Lori Used For Rent Income"},
        {"40 %", "Life Saving Medical Eqipment,Computer Or Any Other Software"},
        {"50 %", "Plastic or Glass Container"},
        {"60 %", "Gas Cylinder"},
        {"80 %", "Rollers in Floor Mills,Iron or Steel Industry Rolling Mills Rolls"},
        {"80 %", "Energy Saving Devices"},
        {"100 %", "Temporary Structure,Water & Air Pollution Control Equipments"}};
    // Row 0 is the title, the nine rates take rows 1 to 9, and the note on late purchases follows
    // in row 10.
    int row = 1;
    for (const auto& [rate, assets] : rates) {
        info->addWidget(namedLabel(fraInfo, QString(), QString::fromUtf8(rate)), row, 0);
        info->addWidget(namedLabel(fraInfo, QString(), QString::fromUtf8(assets)), row, 1);
        ++row;
    }
    info->addWidget(namedLabel(fraInfo, QString(), QStringLiteral("If Any Fixed Assets is Purchase Between 01-10 To 31-03,\n"
                                                                  "Then Deprication Rate is Half Allowed.")),
                    row, 0, 1, 2);
    fraInfo->hide();

    // These boxes only keep values. Their frame is hidden, and lblPost_Click writes the number and
    // id of the last posted voucher into them.
    auto* holders = new QFrame(this);
    auto* holding = new QHBoxLayout(holders);
    txtTranType = namedBox(holders, QStringLiteral("txtTranType"));
    txtTranType->setText(QStringLiteral("Journal"));
    txtVchNo = namedBox(holders, QStringLiteral("txtVchNo"));
    txtVoucherID = namedBox(holders, QStringLiteral("txtVoucherID"));
    for (QLineEdit* b : {txtTranType, txtVchNo, txtVoucherID}) holding->addWidget(b);
    holders->hide();

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    // The list and the rate chart share one grid cell, which is what lets the chart lie centred
    // over the list instead of pushing it aside.
    auto* middle = new QGridLayout;
    middle->addWidget(Lvw1, 0, 0);
    middle->addWidget(fraInfo, 0, 0, Qt::AlignCenter);
    outer->addLayout(middle, 1);
    outer->addLayout(totals);
    outer->addWidget(shortcuts);

    // The picker moves to the year's last day only when there is a financial year row; otherwise
    // it keeps the date it had.
    runGuarded([&] {
        datepickaa(CompanyDb, {dtpDate}, BoundFailures::Raise);
        if (const auto year = financialYearBounds(CompanyDb)) setPickerDate(dtpDate, year->end);
        dtpCheckDate->setDate(depreciationCheckDate(CompanyDb));
    });
    // Copied after the guarded reads, so the typed box starts with the picker's final date whether
    // or not they succeeded.
    txtDate->setText(typedDate(dtpDate->date()));
    typedDateBox(txtDate, dtpDate, {.next = cmdOK});
    connect(cmdOK, &FaceButton::clicked, this, &frmDepriciation::cmdOK_Click);
    connect(cmdPrint, &FaceButton::clicked, this, &frmDepriciation::cmdPrint_Click);
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);
    connect(lblPost, &QLabel::linkActivated, this, &frmDepriciation::lblPost_Click);
    // A row opens its asset's ledger over the whole financial year.
    connect(Lvw1, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        if (!item) return;
        // Stays empty when the read fails and when there is no year row; in both cases no ledger
        // opens. The account id and name come from the item's own texts, columns 0 and 1.
        std::optional<YearBounds> year;
        runGuarded([&] { year = financialYearBounds(CompanyDb); });
        if (year) finals::openAccountLedger(item->text(0).toLongLong(), item->text(1), year->start, year->end);
    });
    // F2 shows or hides the rate chart; Esc hides it, else closes the window.
    auto* keys = new KeyPreview(this, [this](QObject*, QKeyEvent* e) {
        if (e->key() != Qt::Key_F2) return false;
        fraInfo->setVisible(!fraInfo->isVisible());
        if (fraInfo->isVisible()) fraInfo->raise();
        return true;
    });
    keys->setEscape([this] {
        if (fraInfo->isVisible()) fraInfo->hide();
        else close();
    });
    move(0, 0);
}

// Reads the chart for the picker's date and rebuilds the list from it. Rebuilding drops the ticks,
// so rows must be ticked after the last OK to be posted.
void frmDepriciation::cmdOK_Click() {
    runGuarded([this] {
        const QDate asOn = dtpDate->date(), checkDate = dtpCheckDate->date();
        // Both dates are captured by value, so the read needs no widget. If it throws, the
        // assignment does not happen and rows_, the list and asOn_ all stay with the earlier
        // chart.
        rows_ = readCompany<std::vector<DepreciationRow>>(this, [asOn, checkDate](Database& company) {
            return depreciationChart(company, asOn, checkDate);
        });
        // Only a chart read is dated: one that fails leaves the earlier chart printing its own date.
        asOn_ = asOn;
        Lvw1->clear();
        // The items are gathered first and added in one call, which spares the list an update for
        // each row. The list owns them from then on.
        QList<QTreeWidgetItem*> items;
        for (const DepreciationRow& r : rows_) {
            // The texts must keep this order: Total sums them by column number, and opening a
            // ledger turns column 0 back into the account id.
            auto* item = new QTreeWidgetItem({QString::number(r.accountId), r.account, r.opText(), money::text(r.before), money::text(r.after),
                                              money::text(r.total), money::text(r.sold), money::text(r.net), numberText(r.rate),
                                              money::text(r.depreciation), money::text(r.balance)});
            // An item shows a tick box only once a check state has been set, so without this line
            // no row could be chosen for posting.
            item->setCheckState(0, Qt::Unchecked);
            // Figures stand to the right; column 8, the rate, is centred.
            for (int c = 2; c <= 10; ++c) item->setTextAlignment(c, c == 8 ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter);
            items << item;
        }
        Lvw1->addTopLevelItems(items);
        Total();
    }, errorBoxWithoutIcon());
}

// Works from the texts of the list, not from rows_, so it must run after the items are in. Rows
// showing 100 and 250.5 under Purchase Bef. put 350.5 in txtaddition. Column 8 is left out, since
// a sum of rates means nothing.
void frmDepriciation::Total() {
    // Each box sums its column as the list shows it; an opening adds without its side.
    const std::pair<QLineEdit*, int> sums[] = {{txtopvalue, 2}, {txtaddition, 3}, {txtAdd1, 4},         {txttotal, 5},
                                               {txtsold, 6},    {txtnetbalance, 7}, {txtdepriciation, 9}, {txtbalance, 10}};
    for (const auto& [box, column] : sums) {
        money::Total sum;
        for (int i = 0; i < Lvw1->topLevelItemCount(); ++i) sum += Val(Lvw1->topLevelItem(i)->text(column));
        // An empty list gives a plain 0 in every box, without going through the money format.
        box->setText(Lvw1->topLevelItemCount() == 0 ? QStringLiteral("0") : money::text(sum.value()));
    }
}

// Collects the rows_ entries at the positions ticked in the list: ticks on the first and third
// items take rows_[0] and rows_[2]. The loop stops at the shorter of the two, so an index can't
// run past rows_.
void frmDepriciation::lblPost_Click() {
    std::vector<DepreciationRow> ticked;
    for (int i = 0; i < Lvw1->topLevelItemCount() && i < static_cast<int>(rows_.size()); ++i)
        if (Lvw1->topLevelItem(i)->checkState(0) == Qt::Checked) ticked.push_back(rows_[static_cast<size_t>(i)]);
    // The vouchers are dated as the picker stands now; the amounts are those the chart shows.
    runGuarded([&] {
        PostedVoucher last;
        const int n = postDepreciation(CompanyDb, depreciationEntries(ticked), dtpDate->date(), loggedInUser(), &last);
        // With nothing posted the hidden boxes keep the number and id of an earlier posting. The
        // message appears either way, with a count of 0 if need be.
        if (n > 0) {
            txtVoucherID->setText(QString::number(last.voucherId));
            txtVchNo->setText(QString::number(last.vchNo));
        }
        showMessageBox(QMessageBox::Information, {}, QString::number(n) + kDepreciationPosted);
    });
}

// Makes one map for each printed row, keyed by the column names of the staging rows. It reads the
// company row from the database, so it can fail; cmdPrint_Click calls it under a guard.
std::vector<QVariantMap> frmDepriciation::printRows() const {
    // The company columns of this print: C7 the GST number.
    const QVariantMap header = bookHeader(readCompanyRow(CompanyDb), {QStringLiteral("DutyType")});
    std::vector<QVariantMap> out;
    int serial = 0;
    for (const DepreciationRow& r : rows_) {
        // Assets without a positive depreciation are left off the paper though the list shows
        // them. The serial counts printed rows only: amounts of 500, 0 and 200 give two rows,
        // numbered 1 and 2.
        if (r.depreciation <= 0) continue;
        // Each row starts as a copy of the company columns, so every staged row carries the
        // heading along with its own figures.
        QVariantMap m = header;
        // The position decides the key: the account becomes T1, the net T7, the rate T8 and the
        // balance T10. A cell inserted in the middle would move all later ones to other keys.
        const QStringList cells{r.account, r.opText(), money::text(r.before), money::text(r.after), money::text(r.total), money::text(r.sold), money::text(r.net),
                                numberText(r.rate), money::text(r.depreciation), money::text(r.balance)};
        for (int c = 0; c < cells.size(); ++c) m.insert(QStringLiteral("T%1").arg(c + 1), cells[c]);
        m.insert(QStringLiteral("T16"), QStringLiteral("DEPRICIATION CHART AS ON "));
        // The date of the chart in rows_, not the picker's, which may have been changed since OK.
        m.insert(QStringLiteral("T17"), typedDate(asOn_));
        m.insert(QStringLiteral("N1"), ++serial);
        out.push_back(m);
    }
    return out;
}

// The rows are staged before the preview opens. If building or staging them throws, no preview
// appears.
void frmDepriciation::cmdPrint_Click() {
    runGuarded([this] {
        stagePrintingRows(RegisterDb, printRows());
        previewReport(reportsFile(QStringLiteral("depriciationchart.rpt")));
    });
}

} // namespace vantrel
