/*
 * Totals the sales of each item over a period, then prints or exports the list. The header holds
 * the view, which setView or F9 changes; OK gathers the view, dates, two searches, sort and
 * valuation into one query, reads the rows and totals them. The rows and their title are kept
 * together in load_, so Print and the export title describe the last load even after the header or
 * dates change. The rows on screen likewise stay as they are until the next OK.
 */
#include "reports/frmSaleSummary.h"

#include "accounts/AccountScreens.h"
#include "common/Dialogs.h"
#include "common/EntryBehaviours.h"
#include "common/Globals.h"
#include "common/GuardedAction.h"
#include "common/ImportWork.h"
#include "common/PeriodBoxes.h"
#include "common/RowsList.h"
#include "common/Screens.h"
#include "common/Session.h"
#include "common/SharedRoutines.h"
#include "common/SharedRoutinesExport.h"
#include "common/SharedRoutinesWidgets.h"
#include "messaging/SmsLog.h"
#include "platform/Dates.h"
#include "platform/Money.h"
#include "printing/Staging.h"
#include "printing/frmPrint1.h"
#include "reports/frmLogBook.h"
#include "reports/frmLogBookParts.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"
#include "ui/SpokenNames.h"
#include "users/DatePickers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <tuple>

namespace vantrel {

namespace {

QComboBox* choiceBox(QWidget* parent, const char* name, const QStringList& items) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    fillList(c, items);
    return c;
}

// An item's row; returns are not computed, so their cells stay empty and the net is the sale.
QString saleCell(const SaleSummaryRow& r, int column) {
    // The numbers are column positions in lv1. Quantity serves both columns 2 and 6 and value both
    // 3 and 7, so an item with 5 sold shows 5 under Sale Qty and again under Net Qty, while 4 and
    // 5 fall to the default and stay blank.
    switch (column) {
    case 0: return QString::number(r.itemId);
    case 1: return r.itemName;
    case 2:
    case 6: return quantityText(r.qty);
    case 3:
    case 7: return money::text(r.value);
    case 8: return r.companyName;
    case 9: return r.groupName;
    default: return {};
    }
}

} // namespace

// Builds the controls first, then the layouts that take them, then the key and button connections,
// and reads the company last to set the opening dates. The pointers are assigned along the way, so
// a control must be created before the lines that pass it on.
frmSaleSummary::frmSaleSummary(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmSaleSummary"));
    setWindowTitle(QStringLiteral("SALE SUMMARY"));
    lblHeader = headerLabel(this, saleSummaryViews().first());
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    // A date chosen in a picker reaches its box when the picker is left.
    const PeriodBoxes period = periodBoxes(this, {.follows = BoxFollows::PickerLeft});
    txtFromDate = period.txtFromDate;
    txtToDate = period.txtToDate;
    dtpFromDate = period.dtpFromDate;
    dtpToDate = period.dtpToDate;
    cboSort = choiceBox(this, "cboSort", saleSummarySorts());
    cboValuation = choiceBox(this, "cboValuation", saleSummaryValuations());
    cboSearch = choiceBox(this, "cboSearch", saleSummaryFilterColumns());
    cboSearch1 = choiceBox(this, "cboSearch1", saleSummaryFilterColumns());
    txtSearch = namedBox(this, QStringLiteral("txtSearch"));
    txtSearch1 = namedBox(this, QStringLiteral("txtSearch1"));
    for (QLineEdit* b : {txtSearch, txtSearch1}) b->setMinimumWidth(140);
    nameSearchPairs({{cboSearch, txtSearch}, {cboSearch1, txtSearch1}});
    cmdOK = newScreenButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdPrint = newScreenButton(QStringLiteral("&Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdExport = newScreenButton(QStringLiteral("E&xport"), this);
    cmdExport->setObjectName(QStringLiteral("cmdExport"));
    cmdClose = newScreenButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // Takes cmdOK as an argument, so it has to follow the button's creation.
    typedPeriod(period, cmdOK, {.messageTitle = applicationTitle()});

    auto* inputs = new QGridLayout;
    // The order here is the order across the grid, From Date in column 0 to the second search text
    // in column 7. The entries with an empty caption still get a label, which keeps a label above
    // every box.
    const std::pair<const char*, QWidget*> fields[] = {{"From Date", txtFromDate}, {"To Date", txtToDate}, {"Sort", cboSort},
                                                       {"Valuation", cboValuation}, {"Search", cboSearch}, {"", txtSearch},
                                                       {"", cboSearch1},           {"", txtSearch1}};
    int col = 0;
    for (const auto& [caption, w] : fields) {
        inputs->addWidget(namedLabel(this, QString(), QString::fromUtf8(caption)), 0, col);
        inputs->addWidget(w, 1, col++);
    }
    // The pickers sit in row 2, straight under the date boxes they belong to in columns 0 and 1.
    inputs->addWidget(dtpFromDate, 2, 0);
    inputs->addWidget(dtpToDate, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (FaceButton* b : {cmdOK, cmdPrint, cmdExport, cmdClose}) buttons->addWidget(b);

    // The item id, company and group columns have width 0 but keep their positions, 0, 8 and 9.
    // saleCell and the export formats address columns by these same positions, so inserting or
    // moving one means changing all three places.
    lv1 = logbook::reportRows(this, QStringLiteral("lv1"),
                              {QStringLiteral("ItemID"), QStringLiteral("Item Name"), QStringLiteral("Sale Qty"), QStringLiteral("Value"),
                               QStringLiteral("Ret. Qty"), QStringLiteral("Ret. Value"), QStringLiteral("Net Qty"), QStringLiteral("Net Value"),
                               QStringLiteral("CompanyName"), QStringLiteral("GroupName")},
                              {0, 367, 100, 100, 100, 100, 100, 100, 0, 0},
                              {{2, Qt::AlignRight}, {3, Qt::AlignRight}, {4, Qt::AlignRight}, {5, Qt::AlignRight}, {6, Qt::AlignRight},
                               {7, Qt::AlignRight}});

    auto* totals = new QGridLayout;
    // The table holds the addresses of the member pointers, not their values, since the boxes do
    // not exist yet. The loop creates each box and stores it in its member; cmdOK_Click writes to
    // all six.
    const std::tuple<QLineEdit**, const char*, const char*> boxes[] = {
        {&txtV1, "txtV1", "Total Qty"},    {&txtV2, "txtV2", "Total Value"}, {&txtV3, "txtV3", "Return Qty"},
        {&txtV4, "txtV4", "Return Value"}, {&txtV5, "txtV5", "Net Qty"},     {&txtV6, "txtV6", "Net Value"}};
    // Starts again from 0, as the loop over the input fields left the counter at 8.
    col = 0;
    for (const auto& [box, name, caption] : boxes) {
        totals->addWidget(namedLabel(this, QString(), QString::fromUtf8(caption)), 0, col);
        *box = readOnlyBox(this, QString::fromLatin1(name));
        (*box)->setAlignment(Qt::AlignRight);
        totals->addWidget(*box, 1, col++);
    }

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(lblHeader);
    outer->addLayout(inputs);
    outer->addLayout(buttons);
    outer->addWidget(lv1, 1);
    outer->addLayout(totals);
    resize(1050, 560);

    // F9 moves the header to the next view without loading anything; the new view takes effect at
    // the next OK. Returning false for other keys tells the preview that they were not used here.
    auto* keys = new KeyPreview(this, [this](QObject*, QKeyEvent* e) {
        if (e->key() != Qt::Key_F9) return false;
        lblHeader->setText(nextSaleSummaryView(lblHeader->text()));
        return true;
    });
    keys->setEscape([this] { close(); });
    connect(cmdOK, &FaceButton::clicked, this, &frmSaleSummary::cmdOK_Click);
    connect(cmdPrint, &FaceButton::clicked, this, &frmSaleSummary::cmdPrint_Click);
    connect(cmdExport, &FaceButton::clicked, this, &frmSaleSummary::cmdExport_Click);
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);

    // Both pickers get the same day, so the window opens on a period of one day: the latest
    // voucher day, or today when there is none. If a picker does not accept that day, it falls
    // back to the earliest date it allows.
    runGuarded([&] {
        datepickaa(CompanyDb, {dtpFromDate, dtpToDate});
        const QDate last = latestVoucherDayOrToday(CompanyDb);
        for (QDateEdit* p : {dtpFromDate, dtpToDate})
            if (!setPickerDate(p, last)) p->setDate(p->minimumDate());
    });
    // Must follow the block above, so that the text boxes show the dates the pickers have just
    // been given.
    period.showDates();
}

// A caption that is not one of the known views is ignored and the present view stays.
void frmSaleSummary::setView(const QString& caption) {
    if (saleSummaryViews().contains(caption)) lblHeader->setText(caption);
}

void frmSaleSummary::cmdOK_Click() {
    runGuarded([&] {
        // The inputs are all read here, before the load, and the lambda captures the query by
        // value, so the read does not go back to the widgets. The dates come from the pickers, not
        // from the text boxes.
        SaleSummaryQuery q;
        q.view = lblHeader->text();
        q.from = dtpFromDate->date();
        q.to = dtpToDate->date();
        q.first = {cboSearch->currentText(), txtSearch->text()};
        q.second = {cboSearch1->currentText(), txtSearch1->text()};
        q.sort = cboSort->currentText();
        q.valuation = cboValuation->currentText();
        std::vector<SaleSummaryRow> rows =
            readCompany<std::vector<SaleSummaryRow>>(this, [q](Database& company) { return saleSummary(company, q); });
        // The totals are taken before rows is moved into the load on the next line; afterwards the
        // vector could no longer be relied on to hold them.
        const SaleSummaryTotals t = saleSummaryTotals(rows);
        auto load = std::make_shared<const Load>(Load{std::move(rows), saleSummaryTitle(q.view, q.from, q.to)});
        lv1->setRowsOf(load, load->rows, saleCell);
        txtV1->setText(t.qty.text());
        txtV2->setText(money::text(t.value));
        // Returns are not computed, so both return boxes show zero and the net boxes repeat the
        // sale totals: a quantity of 12 appears in txtV1 and again in txtV5.
        txtV3->setText(QStringLiteral("0"));
        txtV4->setText(money::text(0));
        txtV5->setText(t.qty.text());
        txtV6->setText(money::text(t.value));
        // Kept for Print and Export, and done last because load is empty after the move. A failed
        // read leaves the previous load in place.
        load_ = std::move(load);
    });
}

void frmSaleSummary::cmdPrint_Click() {
    runGuarded([&] {
        std::vector<QVariantMap> rows;
        // Before the first OK there is no load, so an empty set of rows is staged and the report
        // still opens. Otherwise the stored title goes with the stored rows, whatever the header
        // says now.
        if (load_) rows = saleSummaryPrintRows(companyHeader(readCompanyRow(CompanyDb)), load_->title, load_->rows);
        stagePrintingRows(RegisterDb, rows);
        previewReport(reportsFile(QStringLiteral("SaleSummaryItemWise.rpt")));
    });
}


void frmSaleSummary::cmdExport_Click() {
    runGuarded(this, [&] {
        // The list as shown, under the company and the title of its load; quantities and values as numbers.
        const SheetTitles titles{Session.CurrentCompanyName, load_ ? load_->title : lblHeader->text(), 7};
        // The first number in each pair is a column of lv1: 2, 4 and 6 hold quantities, 3, 5 and 7
        // money. The rows come from the list itself, while the title falls back to the header when
        // nothing has been loaded.
        exportShownListToExcel(*lv1, titles, {},
                               {{2, SheetCellKind::Number}, {3, SheetCellKind::Amount}, {4, SheetCellKind::Number}, {5, SheetCellKind::Amount},
                                {6, SheetCellKind::Number}, {7, SheetCellKind::Amount}});
    });
}

} // namespace vantrel
